/*
 * Checks how the state behind the lesson page loads a lesson from the server: what it sends, what
 * it holds while a load runs, what a failure leaves behind and which of two overlapping loads
 * counts. Each test lines up answers on the fake server, calls load(), which returns before the
 * answer is there, and waits for the returned run to be ready. An answer that is held back keeps a
 * load open until releaseHeld(), so a test first waits for the request to be counted and then
 * releases it.
 */
#include "db/sync_fixture.h"
#include "lessons/courses/hsk_lesson_page_state.h"
#include "state/app_state.h"
#include "support/qv_test.h"

#include <QJsonArray>
#include <QSignalSpy>
#include <memory>

using synctest::Reply;

namespace {

QJsonObject hskLesson(const char *title)
{
    return QJsonObject { { "title", QString::fromUtf8(title) } };
}

// An empty text stands for no lesson here, as each lesson these tests serve has a title.
QString hskTitle(const HskLessonPageState &s)
{
    return s.lessonData() ? s.lessonData()->value(QStringLiteral("title")).toString() : QString();
}

// AppState is a single shared instance. The constructor's reset runs when the server and database
// base is already up, and the destructor's before that base goes, so no app state is carried from
// one test to the next or outlives its database.
struct HskFixture : synctest::ServerDb {
    HskFixture() { AppState::resetInstance(); }
    ~HskFixture() { AppState::resetInstance(); }
};

} // namespace

class PracticeReviewHskLessonTest : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void firstLoadSetsTheLesson();
    void failures_data();
    void failures();
    void reloadFailureKeepsTheLessonUnderTheError();
    void olderOverlappingLoadNeverWins_data();
    void olderOverlappingLoadNeverWins();
    void answerAfterTheStateIsGoneIsDropped();
};

void PracticeReviewHskLessonTest::firstLoadSetsTheLesson()
{
    HskFixture f;
    QVERIFY(f.started);
    // Held back, so that the state can be looked at between the request and the answer.
    f.server.on(QStringLiteral("hsk_lesson"), Reply::ok(hskLesson("你好")).heldBack());
    HskLessonPageState s(3, 12);
    QVERIFY(s.showPinyin());
    QVERIFY(s.showTranslation());
    // The spy is attached before load(), which signals once before it returns.
    QSignalSpy changed(&s, &HskLessonPageState::changed);
    auto run = s.load();
    // Loading: no lesson and no error yet, drawn at once.
    QCOMPARE(changed.count(), 1);
    QVERIFY(!s.lessonData());
    QVERIFY(!s.error());
    QTRY_COMPARE(f.server.count(QStringLiteral("hsk_lesson")), 1);
    // The first constructor argument goes out as the lesson and the second as the course; 3 and 12
    // differ so that a swap would show.
    const auto r = f.server.last(QStringLiteral("hsk_lesson"));
    QCOMPARE(r.queryValue(QStringLiteral("lesson")), QStringLiteral("3"));
    QCOMPARE(r.queryValue(QStringLiteral("course")), QStringLiteral("12"));
    f.server.releaseHeld();
    QTRY_VERIFY(run.isReady());
    QCOMPARE(hskTitle(s), QStringLiteral("你好"));
    QVERIFY(!s.error());
    // One signal for the start of the load and one for its end.
    QCOMPARE(changed.count(), 2);
    // The display switches keep their values across loads.
    s.setShowPinyin(false);
    auto again = s.load();
    // The second request is held back too; releasing before it has arrived would leave it waiting.
    QTRY_COMPARE(f.server.count(QStringLiteral("hsk_lesson")), 2);
    f.server.releaseHeld();
    QTRY_VERIFY(again.isReady());
    QVERIFY(!s.showPinyin());
}

void PracticeReviewHskLessonTest::failures_data()
{
    QTest::addColumn<int>("kind");
    QTest::newRow("list instead of a map") << 0;
    QTest::newRow("server error") << 1;
    QTest::newRow("no connection") << 2;
}

void PracticeReviewHskLessonTest::failures()
{
    QFETCH(int, kind);
    HskFixture f;
    QVERIFY(f.started);
    // Kind 0 is a successful answer of the wrong shape, kind 1 an error from the server and kind 2
    // a connection that is cut. All three must end the load with an error and no lesson.
    const Reply reply = kind == 0 ? Reply::ok(QJsonArray { 1, 2 })
        : kind == 1               ? Reply::fail(QStringLiteral("kaputt"), 500)
                                  : Reply::drop();
    f.server.on(QStringLiteral("hsk_lesson"), reply);
    HskLessonPageState s(1, 2);
    auto run = s.load();
    QTRY_VERIFY(run.isReady());
    QVERIFY(s.error());
    QVERIFY(!s.lessonData());
}

void PracticeReviewHskLessonTest::reloadFailureKeepsTheLessonUnderTheError()
{
    HskFixture f;
    QVERIFY(f.started);
    // Queued answers are used up in order, one for each load: a lesson, a failure, then a lesson
    // held back.
    f.server.enqueue(QStringLiteral("hsk_lesson"), Reply::ok(hskLesson("一")));
    f.server.enqueue(QStringLiteral("hsk_lesson"), Reply::fail(QStringLiteral("kaputt"), 500));
    f.server.enqueue(QStringLiteral("hsk_lesson"), Reply::ok(hskLesson("二")).heldBack());
    HskLessonPageState s(1, 2);
    auto first = s.load();
    QTRY_VERIFY(first.isReady());
    auto second = s.load();
    QTRY_VERIFY(second.isReady());
    // Error and lesson are held side by side; a failed reload does not empty the page.
    QVERIFY(s.error());
    QCOMPARE(hskTitle(s), QStringLiteral("一"));
    // The retry clears the error at once and the old lesson shows until the answer.
    auto retry = s.load();
    QVERIFY(!s.error());
    QCOMPARE(hskTitle(s), QStringLiteral("一"));
    QTRY_COMPARE(f.server.count(QStringLiteral("hsk_lesson")), 3);
    f.server.releaseHeld();
    QTRY_VERIFY(retry.isReady());
    QCOMPARE(hskTitle(s), QStringLiteral("二"));
}

void PracticeReviewHskLessonTest::olderOverlappingLoadNeverWins_data()
{
    QTest::addColumn<bool>("olderFails");
    QTest::addColumn<bool>("newerFails");
    QTest::newRow("late error over a newer lesson") << true << false;
    QTest::newRow("late lesson over a newer lesson") << false << false;
    QTest::newRow("late lesson over a newer error") << false << true;
}

void PracticeReviewHskLessonTest::olderOverlappingLoadNeverWins()
{
    QFETCH(bool, olderFails);
    QFETCH(bool, newerFails);
    HskFixture f;
    QVERIFY(f.started);
    // The older load gets the held answer, so the newer one finishes first and the older one
    // arrives late.
    f.server.enqueue(QStringLiteral("hsk_lesson"),
        (olderFails ? Reply::fail(QStringLiteral("alt"), 500) : Reply::ok(hskLesson("旧"))).heldBack());
    f.server.enqueue(QStringLiteral("hsk_lesson"),
        newerFails ? Reply::fail(QStringLiteral("neu"), 500) : Reply::ok(hskLesson("新")));
    HskLessonPageState s(1, 2);
    auto older = s.load();
    // The older request must have reached the server before the newer one starts, or the two could
    // take each other's answers.
    QTRY_COMPARE(f.server.count(QStringLiteral("hsk_lesson")), 1);
    auto newer = s.load();
    QTRY_VERIFY(newer.isReady());
    QCOMPARE(bool(s.error()), newerFails);
    // If the newer load fails there is no lesson to keep, since the older one has not been
    // answered yet.
    QCOMPARE(hskTitle(s), newerFails ? QString() : QStringLiteral("新"));
    f.server.releaseHeld();
    QTRY_VERIFY(older.isReady());
    // The late answer changes neither the error nor the lesson, whichever way it turned out.
    QCOMPARE(bool(s.error()), newerFails);
    QCOMPARE(hskTitle(s), newerFails ? QString() : QStringLiteral("新"));
}

void PracticeReviewHskLessonTest::answerAfterTheStateIsGoneIsDropped()
{
    HskFixture f;
    QVERIFY(f.started);
    f.server.on(QStringLiteral("hsk_lesson"), Reply::ok(hskLesson("一")).heldBack());
    // Held by pointer so that the test can destroy the state in the middle of a load.
    auto s = std::make_unique<HskLessonPageState>(1, 2);
    auto run = s->load();
    QTRY_COMPARE(f.server.count(QStringLiteral("hsk_lesson")), 1);
    s.reset();
    f.server.releaseHeld();
    // The run outlives the state and must still finish, or whoever waits for it would wait
    // forever.
    QTRY_VERIFY(run.isReady());
}

QV_TEST(PracticeReviewHskLessonTest)
#include "practice_review_hsk_lesson_test.moc"
