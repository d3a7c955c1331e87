/*
 * Drives the HSK, English and Turkish course lists against a fake API server and checks what the
 * pages or their states show for a given answer. A test sets the reply for the list action first,
 * then opens the page, waits until its state holds data and only then looks up cards by their
 * widget properties. The small helpers hide that HSK has its own page class while the other two
 * courses share one, so the same test body can run for each course row. Pages replace their
 * content widget when a load starts, ends or fails, so content must be fetched again after such a
 * step.
 */
#include "course_fixture.h"
#include "lessons/courses/course_lesson_page.h"
#include "lessons/courses/course_lessons_page.h"
#include "lessons/courses/hsk_course_page.h"
#include "lessons/courses/hsk_lesson_page.h"
#include "lessons/courses/turkish_guide_page.h"
#include "support/qv_test.h"
#include "ui/kit/error_views.h"
#include "ui/kit/small_controls.h"

#include "ui/values/json_values.h"
#include <QJsonArray>
#include <QSignalSpy>

using coursetest::CourseFixture;
using coursetest::courseNamed;
using Reply = qvtest::FakeApiServer::Reply;
using coursetest::courseRoleText;
using coursetest::courseWithProperty;

namespace {

// The titles all carry the lesson number but differ in wording, so a check can tell both which
// lesson and which language a card took its text from.
QJsonObject listLesson(int lesson, bool unlocked, int mastered, int questions)
{
    return { { "lesson", lesson }, { "title_zh", QStringLiteral("课%1").arg(lesson) },
        { "title_tr", QStringLiteral("Ders %1").arg(lesson) },
        { "title_en", QStringLiteral("Lesson title %1").arg(lesson) }, { "unlocked", unlocked },
        { "mastered", mastered }, { "question_count", questions }, { "word_count", 20 } };
}

// Entries of extra go in last and replace a default with the same key. The level is A2 by default,
// which differs from the A1 the course pages ask for first, so tests can tell the answered level
// from the requested one.
QJsonObject listAnswer(bool loggedIn, QJsonArray lessons, QJsonObject extra = {})
{
    QJsonObject a { { "logged_in", loggedIn }, { "lessons", lessons }, { "level", "A2" } };
    for (auto it = extra.begin(); it != extra.end(); ++it)
        a.insert(it.key(), it.value());
    return a;
}

// The four lessons of the card checks: done, next, locked, no questions.
QJsonArray fourLessons()
{
    // Lesson 1 stands at 8 of 10 = 80% and lesson 2 at 7 of 10 = 70%, one on each side of the
    // default completion limit. Lesson 4 is unlocked but has 0 questions, so no percentage can be
    // worked out for it.
    return { listLesson(1, true, 8, 10), listLesson(2, true, 7, 10), listLesson(3, false, 0, 10),
        listLesson(4, true, 0, 0) };
}

// Returns null when no card carries this lesson number. The content passed in must be the current
// one, because the loading view holds no cards.
QWidget *cardOf(QWidget *content, int lesson)
{
    const auto found = courseWithProperty(content, "lessonCard", lesson);
    return found.isEmpty() ? nullptr : found.first();
}

bool cardHas(QWidget *content, int lesson, const QString &name)
{
    return courseNamed(cardOf(content, lesson), name) != nullptr;
}

// A missing label and a label without text both give an empty string, so comparing with QString()
// passes in either case. Use cardHas where the difference matters.
QString cardText(QWidget *content, int lesson, const QString &name)
{
    auto *l = courseNamed<QLabel>(cardOf(content, lesson), name);
    return l ? l->text() : QString();
}

// Sends a real mouse click to the middle of the widget. The rectangle starts at (0, 0) because the
// position is in the widget's own coordinates: a 100 by 40 widget is hit at (49, 19).
void courseListTap(QWidget *w)
{
    QTest::mouseClick(w, Qt::LeftButton, Qt::NoModifier, QRect(QPoint(), w->size()).center());
}

// A course list page ("hsk", "en" or "tr").
QWidget *openList(CourseFixture &f, const QString &course)
{
    if (course == QLatin1String("hsk"))
        return f.open(new HskCoursePage);
    return f.open(new CourseLessonsPage(course));
}

// Only pages made by openList may be passed: whatever is not an HskCoursePage is cast to
// CourseLessonsPage without a check. The same holds for listLoaded.
QWidget *listContent(QWidget *page)
{
    if (auto *h = qobject_cast<HskCoursePage *>(page))
        return h->content();
    return static_cast<CourseLessonsPage *>(page)->content();
}

// True as soon as the state holds an answer, whether it came from the server or from the cache. An
// empty list counts as loaded too, while a failed first load leaves this false.
bool listLoaded(QWidget *page)
{
    if (auto *h = qobject_cast<HskCoursePage *>(page))
        return bool(h->state()->data());
    return bool(static_cast<CourseLessonsPage *>(page)->state()->data());
}

// The name is used both to set the reply and to count requests, for example "tr" gives
// "tr_lessons".
QString listAction(const QString &course)
{
    return course == QLatin1String("hsk") ? QStringLiteral("hsk_lessons") : course + QStringLiteral("_lessons");
}

} // namespace

// Qt Test runs a slot once for each row of its _data partner. Tests that talk to the server build
// their own CourseFixture inside the slot, so replies and request counts start afresh for every
// row.
class CourseListsTest : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void hskCourseChoice_data();
    void hskCourseChoice();
    void cards_data();
    void cards();
    void guestSeesLocksOnly_data();
    void guestSeesLocksOnly();
    void overFullPercent();
    void emptyList_data();
    void emptyList();
    void lateAnswerOfTheEarlierChoiceIsDropped_data();
    void lateAnswerOfTheEarlierChoiceIsDropped();
    void levelChipsAndGuideLink_data();
    void levelChipsAndGuideLink();
    void cachedListShowsOffline_data();
    void cachedListShowsOffline();
    void lockedLessonOpens_data();
    void lockedLessonOpens();
    void failedLoad_data();
    void failedLoad();
    void reloadsAfterAChainOfNeighbourMoves_data();
    void reloadsAfterAChainOfNeighbourMoves();
    void learnedTitleOfTheCourse_data();
    void learnedTitleOfTheCourse();
};

void CourseListsTest::hskCourseChoice_data()
{
    QTest::addColumn<QString>("lang");
    QTest::addColumn<QString>("title1");
    QTest::addColumn<QString>("title2");
    QTest::newRow("en") << "en"
                        << "HSK 1 course"
                        << "HSK 2 course";
    QTest::newRow("de") << "de"
                        << "HSK-1-Kurs"
                        << "HSK-2-Kurs";
}

void CourseListsTest::hskCourseChoice()
{
    QFETCH(QString, lang);
    QFETCH(QString, title1);
    QFETCH(QString, title2);
    CourseFixture f(lang);
    QVERIFY(f.started);
    // The answer repeats the requested course as its lesson number, so a card for lesson 2 proves
    // that the list of course 2 is on screen.
    f.server.on(QStringLiteral("hsk_lessons"), [](const qvtest::FakeApiServer::Request &r) {
        return Reply::ok(listAnswer(true, { listLesson(r.queryValue(QStringLiteral("course")).toInt(), true, 0, 5) }));
    });
    auto *page = f.open(new HskCoursePage);
    QCOMPARE(page->objectName(), QStringLiteral("hskCoursePage"));
    QTRY_VERIFY(page->state()->data());
    // Course 1 is requested without any tap, so it is the starting choice.
    QCOMPARE(f.server.last(QStringLiteral("hsk_lessons")).queryValue(QStringLiteral("course")), QStringLiteral("1"));
    QCOMPARE(page->appBar()->title(), title1);
    courseListTap(courseNamed(page->content(), QStringLiteral("hskCourseChip2")));
    // The list of the other course is cleared: the loading view shows until it arrives.
    QVERIFY(qobject_cast<LoadingView *>(page->content()));
    // The title follows the choice at once; it is checked before the new answer has been waited
    // for.
    QCOMPARE(page->appBar()->title(), title2);
    QTRY_VERIFY(page->state()->data());
    QCOMPARE(f.server.last(QStringLiteral("hsk_lessons")).queryValue(QStringLiteral("course")), QStringLiteral("2"));
    QVERIFY(cardOf(page->content(), 2));
    // The chip of the shown course changes nothing: no load starts.
    QSignalSpy changed(page->state(), &HskCoursePageState::changed);
    courseListTap(courseNamed(page->content(), QStringLiteral("hskCourseChip2")));
    // A real change of course clears the data first, as the tap above did, so data that is still
    // present here means the choice was ignored.
    QVERIFY(page->state()->data());
    QCOMPARE(changed.count(), 0);
}

void CourseListsTest::cards_data()
{
    QTest::addColumn<QString>("course");
    QTest::newRow("hsk") << "hsk";
    QTest::newRow("en") << "en";
    QTest::newRow("tr") << "tr";
}

void CourseListsTest::cards()
{
    QFETCH(QString, course);
    CourseFixture f;
    QVERIFY(f.started);
    f.server.on(listAction(course), Reply::ok(listAnswer(true, fourLessons())));
    QWidget *page = openList(f, course);
    QTRY_VERIFY(listLoaded(page));
    QWidget *c = listContent(page);
    QVERIFY(!courseRoleText(c, QStringLiteral("lessonRule")).isEmpty());
    // 8 of 10 without complete_pct is completed: the check instead of the number.
    QVERIFY(courseWithProperty(cardOf(c, 1), "completed", true).size() == 1);
    // The card draws a check for a completed lesson, so it has no number text to find.
    QCOMPARE(cardText(c, 1, QStringLiteral("lessonBadgeNumber")), QString());
    QCOMPARE(cardText(c, 1, QStringLiteral("lessonPercent")), QStringLiteral("80%"));
    // 7 of 10 shows its number and is the next lesson.
    QCOMPARE(cardText(c, 2, QStringLiteral("lessonBadgeNumber")), QStringLiteral("2"));
    QCOMPARE(cardText(c, 2, QStringLiteral("lessonNextMark")), QStringLiteral("Your next lesson"));
    QVERIFY(!cardHas(c, 1, QStringLiteral("lessonNextMark")));
    QCOMPARE(cardText(c, 3, QStringLiteral("lessonLockLabel")), QStringLiteral("Locked"));
    QVERIFY(!cardHas(c, 2, QStringLiteral("lessonLockLabel")));
    // No questions: neither progress nor lock, never the next lesson.
    QVERIFY(!cardHas(c, 4, QStringLiteral("lessonProgressRow")));
    // Lesson 4 counts as unlocked in the answer.
    QVERIFY(!cardHas(c, 4, QStringLiteral("lessonLockLabel")));
    QVERIFY(!cardHas(c, 4, QStringLiteral("lessonNextMark")));
    // The learned title is the course's own language; in the English course under an English UI
    // it is the UI title too, which then is not shown twice.
    const QString learned = course == QLatin1String("hsk") ? QStringLiteral("课2")
        : course == QLatin1String("en")                    ? QStringLiteral("Lesson title 2")
                                                           : QStringLiteral("Ders 2");
    QCOMPARE(cardText(c, 2, QStringLiteral("lessonLearnedTitle")), learned);
    if (course != QLatin1String("en"))
        QCOMPARE(cardText(c, 2, QStringLiteral("lessonUiTitle")), QStringLiteral("Lesson title 2"));
}

void CourseListsTest::guestSeesLocksOnly_data()
{
    cards_data();
}

// Uses the same lessons as the cards test with only logged_in turned off, so each difference comes
// from the login. The 8 of 10 in the answer must leave no trace, while the lock of lesson 3 still
// shows.
void CourseListsTest::guestSeesLocksOnly()
{
    QFETCH(QString, course);
    CourseFixture f;
    QVERIFY(f.started);
    f.server.on(listAction(course), Reply::ok(listAnswer(false, fourLessons())));
    QWidget *page = openList(f, course);
    QTRY_VERIFY(listLoaded(page));
    QWidget *c = listContent(page);
    QVERIFY(courseRoleText(c, QStringLiteral("lessonRule")).isEmpty());
    // Searches the whole list and not one card, so a progress row on any lesson fails the test.
    QVERIFY(courseWithProperty(c, "objectName", QStringLiteral("lessonProgressRow")).isEmpty());
    QVERIFY(courseWithProperty(c, "objectName", QStringLiteral("lessonNextMark")).isEmpty());
    QCOMPARE(cardText(c, 3, QStringLiteral("lessonLockLabel")), QStringLiteral("Locked"));
}

// More mastered than asked gives 12 * 100 / 10 = 120%. The text shows that number as it is, while
// the bar stops at a full 1.0.
void CourseListsTest::overFullPercent()
{
    CourseFixture f(QStringLiteral("fa"));
    QVERIFY(f.started);
    f.server.on(QStringLiteral("hsk_lessons"),
        Reply::ok(listAnswer(true, { listLesson(1, true, 12, 10), listLesson(2, true, 9, 10) },
            QJsonObject { { "complete_pct", 95 } })));
    auto *page = f.open(new HskCoursePage);
    QTRY_VERIFY(page->state()->data());
    QCOMPARE(cardText(page->content(), 1, QStringLiteral("lessonPercent")), QString::fromUtf16(u"۱۲۰٪"));
    const auto bars = cardOf(page->content(), 1)->findChildren<CourseProgressBar *>();
    // Checked before first() is called, which must not be used on an empty list.
    QCOMPARE(bars.size(), 1);
    QCOMPARE(bars.first()->fillFraction(), 1.0);
    // 90 below a threshold of 95: not completed, the next lesson, the number in Persian digits.
    QCOMPARE(cardText(page->content(), 2, QStringLiteral("lessonBadgeNumber")), QString::fromUtf16(u"۲"));
    QVERIFY(cardHas(page->content(), 2, QStringLiteral("lessonNextMark")));
}

void CourseListsTest::emptyList_data()
{
    QTest::addColumn<QString>("course");
    QTest::addColumn<QString>("empty");
    QTest::newRow("hsk") << "hsk"
                         << "No lessons found.";
    QTest::newRow("tr") << "tr"
                        << "No lessons yet.";
}

void CourseListsTest::emptyList()
{
    QFETCH(QString, course);
    QFETCH(QString, empty);
    CourseFixture f;
    QVERIFY(f.started);
    // The answer has no "lessons" key at all. That is treated as an empty list and not as a
    // failure, so the page still reaches the loaded state.
    f.server.on(listAction(course), Reply::ok(QJsonObject { { "logged_in", true } }));
    QWidget *page = openList(f, course);
    QTRY_VERIFY(listLoaded(page));
    QCOMPARE(courseRoleText(listContent(page), QStringLiteral("lessonEmpty")), empty);
    // Without "levels" in the answer there are no chips to choose from.
    QVERIFY(courseWithProperty(listContent(page), "courseLevelChip").isEmpty());
}

void CourseListsTest::lateAnswerOfTheEarlierChoiceIsDropped_data()
{
    cards_data();
}

// Works on the page states directly, without a page. The first choice is requested and its reply
// held back, the second choice is made and answered, then the held reply is let go and must not
// overwrite the newer list.
void CourseListsTest::lateAnswerOfTheEarlierChoiceIsDropped()
{
    QFETCH(QString, course);
    CourseFixture f;
    QVERIFY(f.started);
    const bool hsk = course == QLatin1String("hsk");
    const QString key = hsk ? QStringLiteral("course") : QStringLiteral("level");
    const QString first = hsk ? QStringLiteral("1") : QStringLiteral("A1");
    // The reply depends on the requested choice: lesson 1 for the first, held until releaseHeld,
    // and lesson 2 for the other, sent at once.
    f.server.on(listAction(course), [key, first](const qvtest::FakeApiServer::Request &r) {
        const bool early = r.queryValue(key) == first;
        const Reply reply = Reply::ok(listAnswer(true, { listLesson(early ? 1 : 2, true, 0, 5) }));
        return early ? reply.heldBack() : reply;
    });
    HskCoursePageState hskState;
    CourseLessonsPageState courseState(course);
    // The two states are different classes, so the shared pointer is a plain QObject. That is also
    // why the spy below names its signal by text and not by a member pointer.
    QObject *state = hsk ? static_cast<QObject *>(&hskState) : &courseState;
    auto data = [&] { return hsk ? hskState.data() : courseState.data(); };
    auto early = hsk ? hskState.load() : courseState.load();
    // The choice may change only after the first request has reached the server; otherwise there
    // might be no held reply to release.
    QTRY_COMPARE(f.server.count(listAction(course)), 1);
    if (hsk)
        hskState.setCourse(2);
    else
        courseState.setLevel(QStringLiteral("A2"));
    QTRY_VERIFY(data());
    // Exactly one reply was held, which shows that the data seen so far came from the second
    // request.
    QCOMPARE(f.server.releaseHeld(), 1);
    QSignalSpy changed(state, SIGNAL(changed()));
    // Waiting for the first load to finish makes the check below meaningful: before that, zero
    // signals could just mean that the late answer had not arrived yet.
    QTRY_VERIFY(early.isReady());
    // The earlier choice's answer came last and was dropped.
    QCOMPARE(changed.count(), 0);
    // Lesson 2 belongs to the second choice; a 1 here would mean that the late answer had won.
    QCOMPARE(asInt(asMapList(data()->value(QStringLiteral("lessons"))).value(0).value(QStringLiteral("lesson"))), 2);
}

void CourseListsTest::levelChipsAndGuideLink_data()
{
    QTest::addColumn<QString>("course");
    QTest::addColumn<QString>("title");
    QTest::addColumn<bool>("guide");
    QTest::newRow("tr") << "tr"
                        << "Turkish course" << true;
    QTest::newRow("en") << "en"
                        << "English course" << false;
}

void CourseListsTest::levelChipsAndGuideLink()
{
    QFETCH(QString, course);
    QFETCH(QString, title);
    QFETCH(bool, guide);
    CourseFixture f;
    QVERIFY(f.started);
    // Level chips are built from "levels", which the plain list answer does not contain.
    f.server.on(listAction(course),
        Reply::ok(listAnswer(
            true, { listLesson(1, true, 0, 5) }, QJsonObject { { "levels", QJsonArray { "A1", "A2", "B1" } } })));
    auto *page = f.open(new CourseLessonsPage(course));
    QCOMPARE(page->objectName(), QStringLiteral("courseLessonsPage"));
    QCOMPARE(page->course(), course);
    QTRY_VERIFY(page->state()->data());
    QCOMPARE(page->appBar()->title(), title);
    // The first request asks for A1, although the answer then names A2 as its level.
    QCOMPARE(f.server.last(listAction(course)).queryValue(QStringLiteral("level")), QStringLiteral("A1"));
    QStringList chips;
    for (QWidget *w : courseWithProperty(page->content(), "courseLevelChip"))
        chips << w->property("courseLevelChip").toString();
    QCOMPARE(chips, QStringList({ "A1", "A2", "B1" }));
    auto *link = courseNamed<QAbstractButton>(page->content(), QStringLiteral("courseGuideLink"));
    // Only the Turkish course has a guide link, so the block below runs for the "tr" row alone.
    QCOMPARE(bool(link), guide);
    if (link) {
        // The link ends the row of chips and opens the guide; closing it loads nothing.
        QWidget *chipRow
            = courseWithProperty(page->content(), "courseRole", QStringLiteral("courseLevelChips")).value(0);
        QVERIFY(chipRow);
        // The last item of the layout must be the link, after all level chips.
        QCOMPARE(chipRow->layout()->itemAt(chipRow->layout()->count() - 1)->widget(), link);
        link->click();
        QTRY_VERIFY(qobject_cast<TurkishGuidePage *>(f.nav->top()));
        QSignalSpy changed(page->state(), &CourseLessonsPageState::changed);
        f.nav->pop();
        QCOMPARE(changed.count(), 0);
        // Still the single request from opening the page.
        QCOMPARE(f.server.count(listAction(course)), 1);
    }
    // B1 is neither the level requested first nor the one the answer names, so the tap is a true
    // change and starts a second load.
    courseListTap(courseWithProperty(page->content(), "courseLevelChip", QStringLiteral("B1")).first());
    QVERIFY(qobject_cast<LoadingView *>(page->content()));
    QTRY_COMPARE(f.server.count(listAction(course)), 2);
    QCOMPARE(f.server.last(listAction(course)).queryValue(QStringLiteral("level")), QStringLiteral("B1"));
    QTRY_VERIFY(page->state()->data());
    QSignalSpy changed(page->state(), &CourseLessonsPageState::changed);
    // The chip is looked up again because the loading view took the place of the earlier content,
    // chips included.
    courseListTap(courseWithProperty(page->content(), "courseLevelChip", QStringLiteral("B1")).first());
    QCOMPARE(changed.count(), 0);
    QVERIFY(page->state()->data());
}

void CourseListsTest::cachedListShowsOffline_data()
{
    cards_data();
}

// The first visit fills the cache. The second uses a new page while the server drops connections
// and the app is set offline, so the card of lesson 5 can come only from what was stored.
void CourseListsTest::cachedListShowsOffline()
{
    QFETCH(QString, course);
    CourseFixture f;
    QVERIFY(f.started);
    f.server.on(listAction(course), Reply::ok(listAnswer(true, { listLesson(5, true, 0, 5) })));
    {
        QWidget *first = openList(f, course);
        QTRY_VERIFY(listLoaded(first));
        f.nav->pop();
    }
    f.server.on(listAction(course), Reply::drop());
    AppState::instance().setOnline(false);
    QWidget *page = openList(f, course);
    QTRY_VERIFY(listLoaded(page));
    QVERIFY(cardOf(listContent(page), 5));
    const auto banners = listContent(page)->findChildren<NeedsInternetBanner *>();
    QCOMPARE(banners.size(), 1);
    // The cached list and the banner about the missing connection appear together; neither
    // replaces the other.
    QVERIFY(banners.first()->isShowing());
}

void CourseListsTest::lockedLessonOpens_data()
{
    cards_data();
}

// A lock is a mark on the card and does not stop a tap: lesson 3 is locked, yet its page opens
// with the right number, course and level.
void CourseListsTest::lockedLessonOpens()
{
    QFETCH(QString, course);
    CourseFixture f;
    QVERIFY(f.started);
    f.server.on(listAction(course), Reply::ok(listAnswer(true, fourLessons())));
    QWidget *page = openList(f, course);
    QTRY_VERIFY(listLoaded(page));
    courseListTap(cardOf(listContent(page), 3));
    if (course == QLatin1String("hsk")) {
        QTRY_VERIFY(qobject_cast<HskLessonPage *>(f.nav->top()));
        auto *lesson = static_cast<HskLessonPage *>(f.nav->top());
        QCOMPARE(lesson->lessonNumber(), 3);
        // No chip was tapped, so the lesson gets the starting course 1.
        QCOMPARE(lesson->course(), 1);
        QCOMPARE(lesson->level(), QStringLiteral("A2"));
    } else {
        QTRY_VERIFY(qobject_cast<CourseLessonPage *>(f.nav->top()));
        auto *lesson = static_cast<CourseLessonPage *>(f.nav->top());
        QCOMPARE(lesson->lessonNumber(), 3);
        QCOMPARE(lesson->course(), course);
        // The list was requested with A1, so A2 shows that the level handed to the lesson page
        // comes from the answer.
        QCOMPARE(lesson->level(), QStringLiteral("A2"));
    }
}

// The fault number selects the bad reply in failedLoad: 0 is a successful answer of the wrong
// shape, 1 a server error, 2 a dropped connection. The first two show the general failure, while
// the last one, with nothing cached, shows the view for content that needs a connection. Enum
// values travel as int to fit the column type.
void CourseListsTest::failedLoad_data()
{
    QTest::addColumn<QString>("course");
    QTest::addColumn<int>("fault");
    QTest::addColumn<int>("shown");
    for (const char *course : { "hsk", "tr" }) {
        QTest::addRow("%s list instead of a map", course) << course << 0 << int(ErrorView::Shown::failure);
        QTest::addRow("%s server error", course) << course << 1 << int(ErrorView::Shown::failure);
        QTest::addRow("%s no connection, nothing cached", course) << course << 2 << int(ErrorView::Shown::onlineOnly);
    }
}

void CourseListsTest::failedLoad()
{
    QFETCH(QString, course);
    QFETCH(int, fault);
    QFETCH(int, shown);
    CourseFixture f;
    QVERIFY(f.started);
    const Reply bad = fault == 0 ? Reply::ok(QJsonArray { 1, 2 })
        : fault == 1             ? Reply::fail(QStringLiteral("kaputt"), 500)
                                 : Reply::drop();
    f.server.on(listAction(course), bad);
    QWidget *page = openList(f, course);
    ErrorView *error = nullptr;
    // The assignment sits inside the condition so that each retry of the macro fetches the content
    // anew; the error view does not exist until the load has failed.
    QTRY_VERIFY((error = qobject_cast<ErrorView *>(listContent(page))));
    QCOMPARE(int(error->shown()), shown);
    // The good reply must be in place before the retry starts. If the error view has no button
    // named "retry", the load is started on the page's state instead.
    f.server.on(listAction(course), Reply::ok(listAnswer(true, { listLesson(1, true, 0, 5) })));
    // The retry loads again and the list replaces the error view.
    if (auto *retry = courseNamed<QAbstractButton>(error, QStringLiteral("retry")))
        retry->click();
    else if (auto *h = qobject_cast<HskCoursePage *>(page))
        auto again = h->state()->load();
    else
        auto again = static_cast<CourseLessonsPage *>(page)->state()->load();
    QTRY_VERIFY(listLoaded(page));
    QVERIFY(cardOf(listContent(page), 1));
}

void CourseListsTest::reloadsAfterAChainOfNeighbourMoves_data()
{
    cards_data();
}

// Opens lesson 2 from the list, moves on to 3 and 4 from within the lesson pages, then closes. The
// list must reload even though the page being closed is not the one the list opened.
void CourseListsTest::reloadsAfterAChainOfNeighbourMoves()
{
    QFETCH(QString, course);
    CourseFixture f;
    QVERIFY(f.started);
    const bool hsk = course == QLatin1String("hsk");
    const QString lessonAction = hsk ? QStringLiteral("hsk_lesson") : course + QStringLiteral("_lesson");
    f.server.on(listAction(course), Reply::ok(listAnswer(true, fourLessons())));
    f.server.on(lessonAction, Reply::ok(QJsonObject { { "total_lessons", 10 } }));
    QWidget *page = openList(f, course);
    QTRY_VERIFY(listLoaded(page));
    courseListTap(cardOf(listContent(page), 2));
    for (int n = 3; n <= 4; ++n) {
        // Each move waits for the load of the lesson before it: 1 request before moving to lesson
        // 3, 2 before moving to lesson 4, and 3 after the loop.
        QTRY_COMPARE(f.server.count(lessonAction), n - 2);
        // The top page is fetched in each round, since a move can put another page there.
        QWidget *top = f.nav->top();
        if (hsk)
            static_cast<HskLessonPage *>(top)->moveToLesson(n);
        else
            static_cast<CourseLessonPage *>(top)->moveToLesson(n);
    }
    QTRY_COMPARE(f.server.count(lessonAction), 3);
    // Taken before closing, so the check below counts only the reload caused by the return.
    const int listLoads = f.server.count(listAction(course));
    // A move replaces the lesson page and does not stack a new one. With stacking, the two moves
    // would have made the depth 5, and one pop would not lead back to the list.
    QCOMPARE(f.nav->depth(), 3);
    // Closing the last lesson of the chain brings the list back with fresh progress.
    f.nav->pop();
    QTRY_COMPARE(f.server.count(listAction(course)), listLoads + 1);
    QCOMPARE(f.nav->top(), page);
}

void CourseListsTest::learnedTitleOfTheCourse_data()
{
    QTest::addColumn<QString>("course");
    QTest::addColumn<QJsonObject>("lesson");
    QTest::addColumn<QString>("title");
    // The Persian title is present but expected in no row, so it must not be picked for either
    // course.
    const QJsonObject both { { "title_tr", "Merhaba" }, { "title_en", "Hello" }, { "title_fa", QStringLiteral("سلام") } };
    QTest::newRow("English course") << "en" << both << "Hello";
    QTest::newRow("Turkish course") << "tr" << both << "Merhaba";
    // Without an English title the English course falls back to the Turkish one and does not stay
    // blank.
    QTest::newRow("no title of the course") << "en" << QJsonObject { { "title_tr", "Merhaba" } } << "Merhaba";
    QTest::newRow("none") << "en" << QJsonObject {} << "";
}

// Calls the title choice directly, so it needs neither fixture nor server. An empty lesson object
// gives an empty title.
void CourseListsTest::learnedTitleOfTheCourse()
{
    QFETCH(QString, course);
    QFETCH(QJsonObject, lesson);
    QFETCH(QString, title);
    QCOMPARE(courseLearnedTitle(lesson, course), title);
}

// The moc include that follows is needed because the Q_OBJECT class is defined in this source file
// and not in a header; without it the class would lack its meta-object code and fail to link.
QV_TEST(CourseListsTest)
#include "course_lists_test.moc"
