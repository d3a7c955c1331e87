/*
 * Runs the reading exam view, its quiz and review pages and the exam term card against a fake
 * server, and checks the widgets, the view state, the requests sent and the outbox. A test builds
 * an ExamFixture, sets the server's replies, then makes the widget, because the widget or a click
 * on it may send a request at once. Starting gives an attempt id, answers fill the view state, and
 * the hand-in either comes back graded, fails, or is queued and sent later by the outbox. Replies
 * arrive through the event loop, so their effects are awaited with the QTRY macros before the
 * plain checks run.
 */
#include "ui/values/exam_text.h"
#include "exams/lesen_pages.h"
#include "lesen_fixture.h"
#include "support/qv_test.h"
#include "support/reply_watch.h"
#include "api/api_client.h"
#include "ui/kit/future_loader.h"
#include "ui/texts/text_lookup.h"
#include "ui/values/server_time.h"

#include <QDir>
#include <QFile>
#include <QScrollArea>

using namespace examtest;

namespace {

// Turns each label that has a hint into one string, such as "11 task*" for a locked hint of task
// 11, so that path, lock and order can be compared in one go. The star is missing once the hint is
// open.
QStringList lesenHintPaths(QWidget *view)
{
    QStringList out;
    for (TaskHintLabel *h : view->findChildren<TaskHintLabel *>())
        if (h->hasHint())
            out << QString::number(h->taskId()) + QLatin1Char(' ') + h->itemPath() + (h->isLocked() ? "*" : "");
    return out;
}

// The attempt openings and hand-ins the server saw, in order.
QStringList lesenExamCalls(const qvtest::FakeApiServer &server)
{
    // Other actions are left out, so a sync may send further requests without upsetting the
    // comparison of the order.
    QStringList order;
    for (const auto &r : server.requests())
        if (r.action == QLatin1String("exam_pay") || r.action == QLatin1String("lesen_submit"))
            order << r.action;
    return order;
}

// True as soon as one widget of that name counts as shown. A name that does not exist gives false,
// so a negated check passes both for a removed widget and for a hidden one.
bool lesenShows(QWidget *view, const QString &objectName)
{
    // Shown, or about to be (a widget added to a shown layout is shown on the next event round);
    // not one that was hidden on purpose.
    for (QWidget *w : view->findChildren<QWidget *>(objectName))
        if (!(w->testAttribute(Qt::WA_WState_ExplicitShowHide) && w->isHidden()))
            return true;
    return false;
}

} // namespace

// Qt Test runs the private slots in the order declared here. A slot ending in _data fills the rows
// for the slot with the same name without that ending, so the two must be renamed together.
class LesenExamTest : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void lockedUntilStarted();
    void answersReplaceAndGateSubmit();
    void handInInFirstAnsweredOrder_data();
    void handInInFirstAnsweredOrder();
    void handInFailures_data();
    void handInFailures();
    void queuedWithAttemptReplaysWithoutPay();
    void unstoredQueueIsNotCalledSaved();
    void reviewShowsDateAndMarks();
    void hintPaths();
    void otherTaskTypeShowsHeaderOnly();
    void noTasksSubmitsAtOnce();
    void cachedDetailOffersStartOffline();
    void handInQueuedForWhoOpenedIt();
    void handInSuccessAfterASwitchIsNotShown();
    void syncSendsPayThenHandIn();
    void reviewPageLoads_data();
    void reviewPageLoads();
    void termCardLoadsAndRetries();
};

// Without active_payment_id in the detail there is no attempt, and the exam stays locked until the
// start button has brought one.
void LesenExamTest::lockedUntilStarted()
{
    ExamFixture f;
    QVERIFY(f.started);
    f.signIn();
    auto *view = f.put(new LesenExamView(lesenDetail(), false, false));
    LesenExamViewState *s = view->state();
    QVERIFY(!s->attemptId());
    QVERIFY(s->isLocked());
    QVERIFY(lesenShows(view, "examStartCard"));
    QVERIFY(!view->submitButton());
    for (AnswerTile *t : view->findChildren<AnswerTile *>())
        QVERIFY(!t->isTappable());
    // A tap on a tile does nothing, and an answer arriving while locked is ignored.
    qvtest::tap(lesenTiles(view, 0).first());
    // This call goes past the tiles, so it shows that the state itself refuses answers while
    // locked, not just the widgets.
    s->answer(11, "1", "a");
    QVERIFY(s->answers().isEmpty());
    // Of the three titles in the detail, the header takes title_en here.
    QCOMPARE(view->findChild<PageHeader *>()->title(), QStringLiteral("Reading A1 – test 1"));
    QCOMPARE(view->findChild<PageHeader *>()->subtitle(), QStringLiteral("Level A1"));
    // Start: the attempt-opening call, then the controls unlock.
    f.server.on("exam_pay", Reply::ok(QJsonObject { { "payment_id", 41 } }));
    // The click merely sends the request; the id comes with the reply, hence the waiting compare
    // on the next line.
    view->findChild<ExamStartCard *>()->startButton()->click();
    QTRY_COMPARE(s->attemptId(), std::optional<qint64>(41));
    // The exam is named by its type and the id of the detail, 5.
    QCOMPARE(f.server.last("exam_pay").json(), (QJsonObject { { "exam_type", "lesen" }, { "exam_id", 5 } }));
    QTRY_VERIFY(!lesenShows(view, "examStartCard"));
    // The button was null while locked, so it has to be fetched again after the unlock; the same
    // goes for the tiles.
    QVERIFY(view->submitButton());
    QVERIFY(lesenTiles(view, 0).first()->isTappable());
}

// An active_payment_id in the detail resumes that attempt: no start card and no exam_pay are
// needed, and the submit button exists from the beginning but stays off until all items have an
// answer.
void LesenExamTest::answersReplaceAndGateSubmit()
{
    ExamFixture f;
    f.signIn();
    auto *view = f.put(new LesenExamView(lesenDetail({ { "active_payment_id", 41 } }), false, false));
    LesenExamViewState *s = view->state();
    QCOMPARE(s->attemptId(), std::optional<qint64>(41));
    QVERIFY(!lesenShows(view, "examStartCard"));
    QVERIFY(view->submitButton() && !view->submitButton()->isEnabled());
    QVERIFY(lesenShows(view, "examAnswerAll"));
    // Situation 1: key a, then b by a tap: b replaces a.
    s->answer(11, "1", "a");
    // Two texts give two tiles per situation, so tiles 0 and 1 belong to situation 1 and tiles 2
    // and 3 to situation 2. tiles[1] is therefore key b of situation 1.
    QList<AnswerTile *> tiles = lesenTiles(view, 0);
    QCOMPARE(lesenTileStates(view, 0), (QStringList { "a:picked", "b:none", "a:none", "b:none" }));
    qvtest::tap(tiles[1]);
    // Answers are held by item label, so a second choice for label "1" replaces the first and the
    // count stays 1.
    QCOMPARE(s->answersFor(11).size(), 1);
    QCOMPARE(*s->answersFor(11).value("1"), QJsonValue("b"));
    QCOMPARE(lesenTileStates(view, 0), (QStringList { "a:none", "b:picked", "a:none", "b:none" }));
    // Sets situation 1 back to a along with the rest; with 2 + 4 + 2 items answered the gate
    // opens.
    answerAllLesen(s);
    QVERIFY(s->fullyAnswered());
    QVERIFY(view->submitButton()->isEnabled());
    QTRY_VERIFY(!lesenShows(view, "examAnswerAll"));
    QCOMPARE(view->submitButton()->shownText(), textFor("w_lesen_submit_finish"));
    // Ja / Nein and the option tiles show the stored choices.
    QCOMPARE(lesenTileStates(view, 1).mid(0, 4), (QStringList { "Ja:picked", "Nein:none", "Ja:none", "Nein:picked" }));
    // The null option still takes a tile, with an empty label, so tile positions keep matching the
    // option indices: index 1 is Dienstag for question 0, index 0 is Anna for question 1.
    QCOMPARE(lesenTileStates(view, 2),
        (QStringList { "Montag:none", "Dienstag:picked", ":none", "Anna:picked", "Eva:none" }));
}

// When the reply has no total the card shows 0 in its place; it does not fall back on the eight
// items of the exam.
void LesenExamTest::handInInFirstAnsweredOrder_data()
{
    QTest::addColumn<bool>("withTotal");
    QTest::addColumn<QString>("score");
    QTest::newRow("graded") << true << "4 of 8";
    QTest::newRow("graded without total") << false << "4 of 0";
}

// Follows a hand-in from click to score. Task 12 is answered first, yet the body lists the tasks
// as 11, 12, 13: the tasks keep the exam's order, and the answers inside a task follow the order
// in which they were first given.
void LesenExamTest::handInInFirstAnsweredOrder()
{
    QFETCH(bool, withTotal);
    QFETCH(QString, score);
    ExamFixture f;
    QVERIFY(f.started);
    f.signIn();
    // The reply is held until releaseHeld, which leaves time to look at the submitting state; an
    // immediate reply could end it before the checks.
    f.server.on("lesen_submit", Reply::ok(lesenGraded(withTotal)).heldBack());
    auto *view = f.put(new LesenExamView(lesenDetail({ { "active_payment_id", 41 } }), false, false));
    LesenExamViewState *s = view->state();
    answerAllLesen(s);
    view->submitButton()->click();
    QVERIFY(s->submitting());
    QVERIFY(!view->submitButton()->isEnabled());
    QCOMPARE(view->submitButton()->shownText(), textFor("w_lesen_submitting"));
    // The request has to have reached the server before its body can be read and its reply
    // released.
    QTRY_COMPARE(f.server.count("lesen_submit"), 1);
    QCOMPARE(
        f.server.last("lesen_submit").json(), (QJsonObject { { "payment_id", 41 }, { "tasks", lesenBodyTasks() } }));
    f.server.releaseHeld();
    QTRY_VERIFY(s->graded());
    QVERIFY(!s->submitting());
    // Grading closes the attempt: the id is cleared and the exam locks, but unlike an exam not yet
    // started it offers neither the start card nor a submit button.
    QVERIFY(!s->attemptId());
    QVERIFY(s->isLocked());
    QVERIFY(!view->submitButton());
    QVERIFY(!lesenShows(view, "examStartCard"));
    auto *card = view->findChild<ScoreCard *>();
    QVERIFY(card);
    QCOMPARE(card->scoreText(), score);
    QCOMPARE(card->subtitle(), textFor("w_lesen_result_submitted"));
    // In situation 2 the learner chose b and the right key is a, so both tiles are marked: a as
    // correct, b as wrong.
    QCOMPARE(lesenTileStates(view, 0), (QStringList { "a:correct", "b:none", "a:correct", "b:wrong" }));
    // Items the answer did not grade keep the learner's choice.
    QCOMPARE(lesenTileStates(view, 1).mid(0, 6),
        (QStringList { "Ja:correct", "Nein:none", "Ja:correct", "Nein:wrong", "Ja:none", "Nein:picked" }));
    QCOMPARE(lesenTileStates(view, 2),
        (QStringList { "Montag:correct", "Dienstag:wrong", ":none", "Anna:picked", "Eva:none" }));
    // Marks stand at the five graded items: situation 1 and yes/no item 0 are right; situation 2,
    // yes/no item 1 and question 0 are wrong. The score of 4 is the server's own number and is not
    // counted from these marks.
    QCOMPARE(view->findChildren<QWidget *>("resultRight").size(), 2);
    QCOMPARE(view->findChildren<QWidget *>("resultWrong").size(), 3);
    QVERIFY(f.outbox().isEmpty());
}

// The rows separate a hand-in that could not be delivered, which is queued, from one the server
// refused, which is not. In submits, -1 means at least one request; an empty toast means that none
// may appear.
void LesenExamTest::handInFailures_data()
{
    QTest::addColumn<bool>("offlineAttempt");
    QTest::addColumn<Reply>("reply");
    QTest::addColumn<int>("submits");
    QTest::addColumn<bool>("queued");
    QTest::addColumn<QString>("toast");
    QTest::newRow("offline attempt: queued, nothing sent") << true << Reply::ok() << 0 << true << QString();
    QTest::newRow("unreachable: queued") << false << Reply::drop() << -1 << true << QString();
    QTest::newRow("server error: shown, kept") << false << Reply::fail("Kaputt", 500) << 1 << false << "Kaputt";
}

// Hands in a fully answered exam under each kind of failure, then checks either that the learner
// can try again or that the outbox holds a complete item.
void LesenExamTest::handInFailures()
{
    QFETCH(bool, offlineAttempt);
    QFETCH(Reply, reply);
    QFETCH(int, submits);
    QFETCH(bool, queued);
    QFETCH(QString, toast);
    ExamFixture f;
    QVERIFY(f.started);
    f.signIn();
    f.server.on("lesen_submit", reply);
    f.server.on("exam_pay", Reply::drop());
    auto *view = f.put(new LesenExamView(
        lesenDetail(offlineAttempt ? QJsonObject() : QJsonObject { { "active_payment_id", 41 } }), false, false));
    LesenExamViewState *s = view->state();
    if (offlineAttempt) {
        view->findChild<ExamStartCard *>()->startButton()->click();
        QTRY_COMPARE(s->attemptId(), std::optional<qint64>(-1));
        QVERIFY(f.toasts().isEmpty());
    }
    answerAllLesen(s);
    view->submitButton()->click();
    // Submitting ends in all three rows, whether the hand-in was queued or refused, so it is the
    // common point to wait for before looking at the outcome.
    QTRY_VERIFY(!s->submitting());
    // Unreachable: tried at least once (the client sends once more on a fresh connection).
    if (submits < 0)
        QVERIFY(f.server.count("lesen_submit") >= 1);
    else
        QCOMPARE(f.server.count("lesen_submit"), submits);
    QCOMPARE(s->queued(), queued);
    QCOMPARE(f.toasts(), toast.isEmpty() ? QStringList() : QStringList { toast });
    const QList<QJsonObject> items = f.outbox();
    // After a server error nothing is lost: attempt 41 and both answers of task 11 remain and the
    // button is on again, so the learner can repeat the hand-in.
    if (!queued) {
        QVERIFY(items.isEmpty());
        QVERIFY(view->submitButton()->isEnabled());
        QCOMPARE(s->attemptId(), std::optional<qint64>(41));
        QCOMPARE(s->answersFor(11).size(), 2);
        return;
    }
    QVERIFY(!view->submitButton());
    QVERIFY(s->isLocked());
    InfoNote *note = nullptr;
    // The note may be created after submitting has ended, so the lookup is repeated inside the
    // wait; the && keeps a null result from being used.
    QTRY_VERIFY((note = view->findChild<InfoNote *>("examOfflineNotice")) && note->isVisibleTo(view));
    QCOMPARE(note->text(), examOfflineNotice());
    QVERIFY(!lesenShows(view, "examStartCard"));
    QCOMPARE(items.size(), 1);
    const QJsonObject item = items.first();
    QCOMPARE(item.value("kind").toString(), QStringLiteral("exam"));
    QCOMPARE(item.value("exam_type").toString(), QStringLiteral("lesen"));
    QCOMPARE(item.value("exam_id").toInt(), 5);
    // The stored body carries payment_id 0 even when attempt 41 is known. The real id is put in
    // when the item is sent: from attempt_id if the item has one, otherwise from a fresh exam_pay
    // reply.
    QCOMPARE(item.value("steps").toArray(),
        (QJsonArray { QJsonObject { { "endpoint", "lesen_submit" },
            { "body", QJsonObject { { "payment_id", 0 }, { "tasks", lesenBodyTasks() } } } } }));
    QVERIFY(!item.contains("pay_endpoint"));
    QVERIFY(!item.contains("pay_body"));
    // The item records who handed in, here user 7, so that a later flush under another account can
    // leave it alone.
    QCOMPARE(item.value("owner").toString(), QStringLiteral("u:7"));
    // Only a known attempt travels with the item.
    QCOMPARE(item.contains("attempt_id"), !offlineAttempt);
    if (!offlineAttempt)
        QCOMPARE(item.value("attempt_id").toInt(), 41);
}

// Queued and stored are two different things. If the item cannot be written, the view still locks
// and drops its button, but it shows the general error and must not show the notice that belongs
// to a stored hand-in.
void LesenExamTest::unstoredQueueIsNotCalledSaved()
{
    ExamFixture f;
    QVERIFY(f.started);
    f.signIn();
    f.server.on("lesen_submit", Reply::drop());
    // The preference file cannot be written: a folder stands where it belongs.
    const QString prefs = PrefStore::instance().filePath();
    // The path is read before this reset because it comes from the instance. The reset drops the
    // live store, so that the next use has to deal with the folder now standing at that path.
    PrefStore::resetInstance();
    QFile::remove(prefs);
    QVERIFY(QDir().mkpath(prefs));
    auto *view = f.put(new LesenExamView(lesenDetail({ { "active_payment_id", 41 } }), false, false));
    LesenExamViewState *s = view->state();
    answerAllLesen(s);
    view->submitButton()->click();
    QTRY_VERIFY(s->queued());
    QVERIFY(!s->queueStored());
    QTRY_COMPARE(f.toasts(), QStringList { textFor(QStringLiteral("error_generic")) });
    QVERIFY(!view->findChild<InfoNote *>("examOfflineNotice"));
    QVERIFY(!view->submitButton());
    QVERIFY(s->isLocked());
    // Clears the blocked path and resets the store again, so that neither outlasts this test.
    QDir(prefs).removeRecursively();
    PrefStore::resetInstance();
}

// An item queued with a known attempt is sent under that attempt. Opening another one would hand
// the answers in under the wrong id.
void LesenExamTest::queuedWithAttemptReplaysWithoutPay()
{
    ExamFixture f;
    QVERIFY(f.started);
    f.signIn();
    f.server.on("lesen_submit", Reply::drop());
    auto *view = f.put(new LesenExamView(lesenDetail({ { "active_payment_id", 41 } }), false, false));
    answerAllLesen(view->state());
    view->submitButton()->click();
    QTRY_VERIFY(view->state()->queued());
    // The failed hand-in is already in the log; without clearing it the count of 1 below would not
    // hold.
    f.server.clearLog();
    f.server.on("lesen_submit", Reply::ok(lesenGraded()));
    // The reply offers a different id, 99, so a needless exam_pay would show both in the count and
    // in the body, which must carry 41.
    f.server.on("exam_pay", Reply::ok(QJsonObject { { "payment_id", 99 } }));
    // flush gives back the number of items it delivered.
    QCOMPARE(QCoro::waitFor(Outbox::instance().flush()), 1);
    QCOMPARE(f.server.count("exam_pay"), 0);
    QCOMPARE(f.server.count("lesen_submit"), 1);
    QCOMPARE(
        f.server.last("lesen_submit").json(), (QJsonObject { { "payment_id", 41 }, { "tasks", lesenBodyTasks() } }));
    QVERIFY(f.outbox().isEmpty());
}

// Review data is the detail with the graded reply merged in. It stays locked even though it also
// names an active attempt: in review mode active_payment_id is ignored.
void LesenExamTest::reviewShowsDateAndMarks()
{
    ExamFixture f;
    QJsonObject review = lesenDetail(lesenGraded());
    review.insert("submitted_at", "2024-05-01 12:30:00");
    review.insert("active_payment_id", 41);
    auto *view = f.put(new LesenExamView(review, true, false));
    LesenExamViewState *s = view->state();
    QVERIFY(s->isLocked());
    QVERIFY(!s->attemptId());
    QVERIFY(!lesenShows(view, "examStartCard"));
    QVERIFY(!view->submitButton());
    QCOMPARE(view->findChild<PageHeader *>()->subtitle(),
        QStringLiteral("Level A1 - ") + textFor("w_lesen_review_subtitle_suffix"));
    auto *card = view->findChild<ScoreCard *>();
    QVERIFY(card);
    QCOMPARE(card->scoreText(), QStringLiteral("4 of 8"));
    // The time of day is dropped and just the date is shown. U+2066 and U+2069 isolate the date as
    // left-to-right text, so it keeps its order inside a right-to-left sentence.
    QCOMPARE(card->subtitle(), textFor("w_lesen_submitted_prefix") + QStringLiteral(" \u2066") + localDateText(QDate(2024, 5, 1)) + QStringLiteral("\u2069"));
    QCOMPARE(lesenTileStates(view, 0), (QStringList { "a:correct", "b:none", "a:correct", "b:wrong" }));
    // Items without a result have no stored choice here, so their tiles stay unmarked; picked
    // belongs to an exam being answered or just handed in.
    for (AnswerTile *t : view->findChildren<AnswerTile *>()) {
        QVERIFY(t->state() != AnswerTileState::picked);
        QVERIFY(!t->isTappable());
    }
}

// A hint path names the position in the task's JSON. Entries whose hint flag is false or absent
// give no label, so texts[1], items[1], context_hints_fa[1] and questions[1] are not in the lists.
void LesenExamTest::hintPaths()
{
    ExamFixture f;
    f.signIn();
    auto *view = f.put(new LesenExamView(lesenDetail(), false, false));
    // Locked (no attempt): every hint label is locked.
    const QStringList locked { "11 task*", "11 texts[0].hint_fa*", "11 situations[0].hint_fa*",
        "11 situations[1].hint_fa*", "12 context_hints_fa[0]*", "12 items[0].hint_fa*", "12 items[2].hint_fa*",
        "12 context_hints_fa[2]*", "12 items[3].hint_fa*", "13 passage_hint_fa*", "13 questions[0].hint_fa*" };
    QCOMPARE(lesenHintPaths(view), locked);
    // Graded: the hints of graded items open; those of the task, texts and contexts stay locked.
    auto *graded = f.put(new LesenExamView(lesenDetail(lesenGraded()), true, false));
    // The reply grades yes/no items 0 and 1 but not 2 and 3, so the hints of items[2] and items[3]
    // keep their star.
    QCOMPARE(lesenHintPaths(graded),
        (QStringList { "11 task*", "11 texts[0].hint_fa*", "11 situations[0].hint_fa", "11 situations[1].hint_fa",
            "12 context_hints_fa[0]*", "12 items[0].hint_fa", "12 items[2].hint_fa*", "12 context_hints_fa[2]*",
            "12 items[3].hint_fa*", "13 passage_hint_fa*", "13 questions[0].hint_fa" }));
    // One context block for the two park items, then blocks 1 and 2.
    QStringList contexts;
    for (QLabel *l : view->findChildren<QLabel *>("lesenContext"))
        contexts << l->text();
    QCOMPARE(contexts, (QStringList { "Im Park", "Im Bus", "Im Zug" }));
}

// A task type the view has no controls for still gets a card with heading, general instruction and
// task hint, but no tiles.
void LesenExamTest::otherTaskTypeShowsHeaderOnly()
{
    ExamFixture f;
    f.signIn();
    const QJsonObject odd { { "id", 21 }, { "task_number", 4 }, { "title_de", "Neu" }, { "task_type", "cloze" },
        { "has_task_hint", true },
        { "content", QJsonObject { { "questions", QJsonArray { QJsonObject { { "prompt_de", "x" } } } } } } };
    auto *view = f.put(new LesenExamView(
        QJsonObject { { "id", 5 }, { "tasks", QJsonArray { odd } }, { "active_payment_id", 3 } }, false, false));
    auto *card = view->findChild<LesenTaskCard *>();
    QVERIFY(card);
    QCOMPARE(card->findChildren<AnswerTile *>().size(), 0);
    QCOMPARE(card->findChild<TaskHeading *>()->subtitle(), QStringLiteral("Wählen Sie die richtige Antwort."));
    // No star here: attempt 3 is open and the exam is not locked.
    QCOMPARE(lesenHintPaths(view), QStringList { "21 task" });
    // Its items count from questions: one unanswered question keeps the button off.
    QCOMPARE(LesenExamViewState::itemCount(odd), 1);
    QVERIFY(!view->submitButton()->isEnabled());
}

// With no tasks there is no item left to wait for, so the button is on from the start. The detail
// also lacks the level, which must not keep the header from being built.
void LesenExamTest::noTasksSubmitsAtOnce()
{
    ExamFixture f;
    f.signIn();
    auto *view = f.put(new LesenExamView(
        QJsonObject { { "id", 5 }, { "title_de", "Leer" }, { "active_payment_id", 3 } }, false, false));
    QVERIFY(view->findChild<PageHeader *>());
    QVERIFY(view->submitButton()->isEnabled());
}

// Goes through the whole offline path: read the stored exam, start, answer, hand in, queue.
void LesenExamTest::cachedDetailOffersStartOffline()
{
    ExamFixture f;
    QVERIFY(f.started);
    f.signIn();
    // Downloaded while an attempt was open; by now that attempt may be finished.
    f.server.on("lesen_quiz_detail", Reply::ok(lesenDetail({ { "active_payment_id", 41 } })));
    // The download has to finish while the server still answers; the replies are switched to drop
    // afterwards, so the page has just this copy to show.
    QVERIFY(QCoro::waitFor(OfflineExams::instance().touch("lesen_quiz_detail", 5)));
    // The server is gone and the app knows it.
    f.server.on("lesen_quiz_detail", Reply::drop());
    f.server.on("exam_pay", Reply::drop());
    f.server.on("lesen_submit", Reply::drop());
    AppState::instance().setOnline(false);
    auto *page = f.put(new LesenQuizPage(5));
    QCOMPARE(page->objectName(), QStringLiteral("lesenQuizPage"));
    QCOMPARE(page->examId(), 5);
    QTRY_COMPARE(page->loader()->showing(), LoaderView::Showing::content);
    auto *view = page->findChild<LesenExamView *>();
    QVERIFY(view);
    LesenExamViewState *s = view->state();
    // The stored copy names attempt 41, but offline nobody can tell whether it is still open. It
    // is therefore not resumed, and the learner starts a new local attempt.
    QVERIFY(!s->attemptId());
    QVERIFY(lesenShows(view, "examStartCard"));
    view->findChild<ExamStartCard *>()->startButton()->click();
    QTRY_COMPARE(s->attemptId(), std::optional<qint64>(-1));
    answerAllLesen(s);
    view->submitButton()->click();
    QTRY_VERIFY(s->queued());
    QTRY_VERIFY(lesenShows(view, "examOfflineNotice"));
    // An attempt of -1 is unknown to the server, so its hand-in is queued without being tried.
    QCOMPARE(f.server.count("lesen_submit"), 0);
    QCOMPARE(f.outbox().size(), 1);
    // The missing attempt_id is what makes the later replay open an attempt first.
    QVERIFY(!f.outbox().first().contains("attempt_id"));
    QVERIFY(f.toasts().isEmpty());
    qvtest::saveScreenshot(page, "lesen_offline_queued", "en", QSize(820, 900));
}

// The hand-in belongs to user 7 and did succeed, so it is neither shown to user 8 nor put in the
// outbox.
void LesenExamTest::handInSuccessAfterASwitchIsNotShown()
{
    ExamFixture f;
    QVERIFY(f.started);
    f.signIn(7);
    f.server.on("lesen_submit", Reply::ok(lesenGraded(true)).heldBack());
    auto *view = f.put(new LesenExamView(lesenDetail({ { "active_payment_id", 41 } }), false, false));
    LesenExamViewState *s = view->state();
    answerAllLesen(s);
    view->submitButton()->click();
    QTRY_COMPARE(f.server.count("lesen_submit"), 1);
    // Another learner signs in before user 7's score arrives: the page does not show it to them.
    f.signIn(8);
    // The watch must exist before the reply is released or it could miss it. Waiting for the reply
    // to finish gives the checks below their worth: before it arrives there is no score to show in
    // any case.
    qvtest::ReplyWatch replies(ApiClient::instance().network());
    QCOMPARE(f.server.releaseHeld(), 1);
    QTRY_COMPARE(replies.finished(QStringLiteral("lesen_submit")), 1);
    QVERIFY(!s->graded());
    // The hand-in still ends for the view; dropping the score must not leave it submitting.
    QVERIFY(!s->submitting());
    QVERIFY(!view->findChild<ScoreCard *>());
    QVERIFY(f.outbox().isEmpty());
}

// The owner of a queued item is the user who was signed in at the hand-in, not the one signed in
// when the failure becomes known.
void LesenExamTest::handInQueuedForWhoOpenedIt()
{
    ExamFixture f;
    QVERIFY(f.started);
    f.signIn(7);
    // The hand-in is under way when another user signs in; then the server turns out unreachable.
    f.server.on("lesen_submit", [](const qvtest::FakeApiServer::Request &) { return Reply::drop().heldBack(); });
    auto *view = f.put(new LesenExamView(lesenDetail({ { "active_payment_id", 41 } }), false, false));
    LesenExamViewState *s = view->state();
    answerAllLesen(s);
    view->submitButton()->click();
    QTRY_COMPARE(f.server.count("lesen_submit"), 1);
    f.signIn(8);
    // Releasing is part of the polled condition because the second request arrives after the first
    // was dropped. A single release would leave that one held and the hand-in would not come to an
    // end.
    QTRY_VERIFY([&] {
        f.server.releaseHeld();
        return s->queued();
    }());
    const QList<QJsonObject> items = f.outbox();
    QCOMPARE(items.size(), 1);
    QCOMPARE(items.first().value("owner").toString(), QStringLiteral("u:7"));
    // User 8's flush sends nothing of it.
    f.server.clearLog();
    f.server.on("lesen_submit", Reply::ok(lesenGraded()));
    QCOMPARE(QCoro::waitFor(Outbox::instance().flush()), 0);
    QCOMPARE(f.server.count("lesen_submit"), 0);
    // The item is kept for user 7, not thrown away because somebody else flushed.
    QCOMPARE(f.outbox().size(), 1);
}

// An exam started and handed in offline has no server id. On sync, exam_pay has to go first,
// because its reply supplies the payment_id of the hand-in: 77 takes the place of the stored 0.
void LesenExamTest::syncSendsPayThenHandIn()
{
    ExamFixture f;
    QVERIFY(f.started);
    f.signIn();
    f.server.on("exam_pay", Reply::drop());
    auto *view = f.put(new LesenExamView(lesenDetail(), false, false));
    view->findChild<ExamStartCard *>()->startButton()->click();
    QTRY_COMPARE(view->state()->attemptId(), std::optional<qint64>(-1));
    answerAllLesen(view->state());
    view->submitButton()->click();
    QTRY_VERIFY(view->state()->queued());
    QCOMPARE(f.outbox().size(), 1);
    // The server is back.
    f.server.clearLog();
    // Answers whatever else the sync may ask for, so that just the two exam calls need replies of
    // their own.
    f.server.setDefault(Reply::ok());
    f.server.on("exam_pay", Reply::ok(QJsonObject { { "payment_id", 77 } }));
    f.server.on("lesen_submit", Reply::ok(lesenGraded()));
    QCoro::waitFor(AppState::instance().sync());
    // The sync starts the Outbox's flush and leaves it running.
    QTRY_COMPARE(lesenExamCalls(f.server), (QStringList { "exam_pay", "lesen_submit" }));
    QCOMPARE(f.server.last("exam_pay").json(), (QJsonObject { { "exam_type", "lesen" }, { "exam_id", 5 } }));
    QCOMPARE(
        f.server.last("lesen_submit").json(), (QJsonObject { { "payment_id", 77 }, { "tasks", lesenBodyTasks() } }));
    // The hand-in is logged when it reaches the server, but the item goes away after the reply has
    // been handled, hence another wait.
    QTRY_VERIFY(f.outbox().isEmpty());
}

// The expected loader view is carried as an int and compared as one.
void LesenExamTest::reviewPageLoads_data()
{
    QTest::addColumn<bool>("cached");
    QTest::addColumn<int>("showing");
    QTest::newRow("from the server") << false << int(LoaderView::Showing::content);
    // Offline with a stored session: the cached review, else the online-only view.
    QTest::newRow("offline, cached") << true << int(LoaderView::Showing::content);
    QTest::newRow("offline, nothing cached") << false << int(LoaderView::Showing::onlineOnly);
}

void LesenExamTest::reviewPageLoads()
{
    QFETCH(bool, cached);
    QFETCH(int, showing);
    // Derived from the row: cached means offline, and so does the online-only view. The first row,
    // false with content, gives false and stays online.
    const bool offline = cached || showing == int(LoaderView::Showing::onlineOnly);
    ExamFixture f;
    QVERIFY(f.started);
    f.signIn();
    QJsonObject review = lesenDetail(lesenGraded());
    review.insert("submitted_at", "2024-05-01");
    f.server.on("lesen_review", Reply::ok(review));
    // Fetching the review once with the page's own query fills the cache. It must happen before
    // the reply is changed to drop.
    if (cached)
        QCoro::waitFor(ApiClient::instance().get("lesen_review", ApiQuery { { "payment_id", 41 } }));
    if (offline) {
        f.server.on("lesen_review", Reply::drop());
        AppState::instance().setOnline(false);
    }
    auto *page = f.put(new LesenReviewPage(41));
    QCOMPARE(page->attemptId(), 41);
    QTRY_COMPARE(int(page->loader()->showing()), showing);
    // Where nothing is cached the page's request is the sole source of this entry, so the page
    // asks the server even when the app counts as offline.
    QCOMPARE(f.server.last("lesen_review").queryValue("payment_id"), QStringLiteral("41"));
    if (showing != int(LoaderView::Showing::content))
        return;
    auto *view = page->findChild<LesenExamView *>();
    QVERIFY(view);
    QVERIFY(view->state()->review());
    // A date without a time gives the same text as one with a time.
    QCOMPARE(view->findChild<ScoreCard *>()->subtitle(),
        textFor("w_lesen_submitted_prefix") + QStringLiteral(" \u2066") + localDateText(QDate(2024, 5, 1)) + QStringLiteral("\u2069"));
}

// Takes the card through loading, error and content. Holding the first reply keeps the loading
// state in place long enough to be checked.
void LesenExamTest::termCardLoadsAndRetries()
{
    ExamFixture f;
    QVERIFY(f.started);
    f.signIn();
    f.server.on("lesen_quiz_detail", Reply::fail("nope", 500).heldBack());
    auto *card = f.put(new ExamTermCard("lesen_quiz_detail", 5, ExamTermCard::lesenBuilder()));
    QCOMPARE(card->showing(), ExamTermCard::Showing::loading);
    // current() is a different widget in each state, a label while loading and the exam view at
    // the end, so it is cast to the type the state calls for.
    QCOMPARE(qobject_cast<QLabel *>(card->current())->text(), textFor("w_lesen_loading_quizzes"));
    QTRY_COMPARE(f.server.count("lesen_quiz_detail"), 1);
    QCOMPARE(f.server.last("lesen_quiz_detail").queryValue("id"), QStringLiteral("5"));
    f.server.releaseHeld();
    QTRY_COMPARE(card->showing(), ExamTermCard::Showing::error);
    // The learner sees the general error text, not the server's own "nope".
    QCOMPARE(card->findChild<QLabel *>("examTermError")->text(), textFor("w_common_error"));
    auto *retry = card->findChild<AppButton *>("examTermRetry");
    QVERIFY(retry);
    QCOMPARE(retry->kind(), BtnKind::ghost);
    // The new reply has to be in place before the click, which sends the request again.
    f.server.on("lesen_quiz_detail", Reply::ok(lesenDetail({ { "active_payment_id", 41 } })));
    retry->click();
    QTRY_COMPARE(card->showing(), ExamTermCard::Showing::content);
    auto *view = qobject_cast<LesenExamView *>(card->current());
    QVERIFY(view);
    // Inside the card the view is embedded and brings no scroll area of its own.
    QVERIFY(view->embedded());
    QVERIFY(!view->findChild<QScrollArea *>());
    QCOMPARE(view->state()->attemptId(), std::optional<qint64>(41));
}

// The class is declared in a .cpp file, so the moc output has to be included here, after the full
// declaration.
QV_TEST(LesenExamTest)
#include "lesen_exam_test.moc"
