// The review queue against the fake server: which work each scope and tab lists and in which
// order, the empty panels, failures, crossing loads and the reload after a review closes.
#include "support/qv_test.h"
#include "support/widget_steps.h"
#include "teacher/review_queue_page.h"
#include "teacher/submission_review_pages.h"
#include "teacher/teacher_course_page.h"
#include "teacher/teacher_fixture.h"
#include "teacher/teacher_pages.h"
#include "ui/kit/cards.h"
#include "ui/kit/elements.h"
#include "ui/kit/error_views.h"
#include "ui/texts/text_lookup.h"

#include <QLabel>
#include <algorithm>

using namespace teachertest;

namespace {

// Feeds a queue page three canned lists (speaking, writing, open homework answers) through the
// fake server and checks what its state and cards make of them. The environment sets the replies
// first, because the page starts loading once it is pushed; a test that needs other data replaces
// a reply before opening or reloading. Once loaded() is true, scope and tab only pick from what
// was fetched, and people() gives the names in the order of the current pick. Widgets and loads
// follow through the event loop, so they are waited for with the QTRY macros.
QJsonObject queueSubmission(int id, const char *name, const char *course, const char *status, const char *submittedAt,
    const QJsonArray &feedback = {})
{
    // An empty course leaves the homework title empty too, and such a submission counts as mock
    // work; with a course it is listed under "courses".
    return {{"id", id}, {"user_name", name}, {"title_fa", "آزمون B1"}, {"title_en", "Mock B1"}, {"title_de", "Modelltest B1"},
        {"course_title", course}, {"homework_title", *course ? "Hausaufgabe 3" : ""}, {"status", status},
        {"submitted_at", submittedAt}, {"feedback", feedback}};
}

// The skill decides the tab here, since there is no separate list per skill. An open answer
// carries no id of its own: the queue opens it through course_id, so 12 is the number the target
// checks expect.
QJsonObject openAnswer(const char *name, const char *skill, const char *status, const char *submittedAt)
{
    return {{"user_name", name}, {"skill", skill}, {"status", status}, {"submitted_at", submittedAt},
        {"homework_title", "Über mich"}, {"course_title", "Deutsch A2"}, {"course_id", 12}};
}

// The order differs on purpose from the one expected on screen: Sara comes before Nika although
// Nika's work is a day newer.
QJsonArray queueSpeaking()
{
    // Mina's three feedback dates are out of order: taking the first would give 03-04 and the last
    // 03-03, so only a search for the latest gives 03-05. Ali is reviewed without feedback; his
    // submission date of 03-09 must not stand in for the missing one, or he would move ahead of
    // Mina.
    return {queueSubmission(1, "Sara", "", "submitted", "2025-03-01 09:00:00"),
        queueSubmission(2, "Reza", "Deutsch A2", "submitted", "2025-03-02 08:00:00"),
        queueSubmission(3, "Mina", "Deutsch A2", "reviewed", "2025-02-20 08:00:00",
            {QJsonObject {{"created_at", "2025-03-04 10:00:00"}}, QJsonObject {{"created_at", "2025-03-05 10:00:00"}},
                QJsonObject {{"created_at", "2025-03-03 10:00:00"}}}),
        queueSubmission(4, "Ali", "Deutsch A2", "reviewed", "2025-03-09 08:00:00"),
        queueSubmission(5, "Nika", "", "submitted", "2025-03-02 08:00:00")};
}

// One entry per scope: Lena has no course and so belongs to mock, Omid to courses. Omid was
// submitted on 02-01 but sorts by his feedback of 03-03.
QJsonArray queueWriting()
{
    return {queueSubmission(11, "Lena", "", "submitted", "2025-03-01 07:00:00"),
        queueSubmission(12, "Omid", "Deutsch B1", "reviewed", "2025-02-01 07:00:00",
            {QJsonObject {{"created_at", "2025-03-03 10:00:00"}}})};
}

// Covers both skills that have a tab, one that has none (Xena) and a status that is neither
// waiting nor reviewed (Yas). Xena would be the newest waiting entry, so a missing skill filter
// would put her at the top.
QJsonArray queueOpen()
{
    return {openAnswer("Tara", "sprechen", "submitted", "2025-03-01 12:00:00"),
        openAnswer("Kian", "schreiben", "reviewed", "2025-03-06 09:00:00"),
        openAnswer("Xena", "lesen", "submitted", "2025-03-07 09:00:00"),
        openAnswer("Yas", "sprechen", "draft", "2025-03-08 09:00:00")};
}

// The default replies are set in the constructor; a later on() for the same name replaces them,
// which the tests use for empty, failing or changed lists.
struct QueueEnv : TeacherEnv {
    explicit QueueEnv(const QString &role = QStringLiteral("teacher")) : TeacherEnv(role)
    {
        api.server.on("sprechen_submissions", Reply::ok(queueSpeaking()));
        api.server.on("writing_submissions", Reply::ok(queueWriting()));
        api.server.on("homework_open_review_queue", Reply::ok(queueOpen()));
    }
    // Call this before people() or any use of page, which is null until then. Replies meant for
    // the first load have to be in place by now.
    ReviewQueuePage *open()
    {
        page = push(new ReviewQueuePage);
        return page;
    }
    // Names in list order for the current scope and tab, so one comparison checks both the filter
    // and the sorting.
    QStringList people() const
    {
        QStringList out;
        for (const ReviewQueueItem &item : page->state()->items())
            out << item.person;
        return out;
    }
    ReviewQueuePage *page = nullptr;
};

// Fills only the person, status and date; the person serves as a label to recognise the entry by
// after sorting. A missing date is nullopt, not an empty string.
ReviewQueueItem entry(const char *person, const char *status, std::optional<QString> date)
{
    ReviewQueueItem item;
    item.person = QString::fromLatin1(person);
    item.status = QString::fromLatin1(status);
    item.date = std::move(date);
    return item;
}

} // namespace

// Qt Test runs the private slots as tests and takes the rows for a test from the slot of the same
// name ending in _data, so the two names must change together.
class ReviewQueueTest : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void entries_data();
    void entries();
    void entryFields();
    void orderWhateverTheInput();
    void laterTimestamps_data();
    void laterTimestamps();
    void emptyPanels_data();
    void emptyPanels();
    void cards();
    void detailLinesUseTheCardsWidth();
    void oneFailingLoad();
    void failedReloadKeepsTheList();
    void olderLoadIsDropped();
    void switchingFetchesNothing();
    void reviewCloseReloads();
    void openAnswerOpensTheHomeworkTab();
    void notForLearners();
    void longQueueShowsPages();
    void hubLink();
};

// The four rows are every pairing of the two scopes with the two tabs.
void ReviewQueueTest::entries_data()
{
    QTest::addColumn<QString>("scope");
    QTest::addColumn<QString>("tab");
    QTest::addColumn<QStringList>("people");
    QTest::newRow("mock speaking: no course work, no open answers")
        << "mock" << "sprechen" << QStringList {"Nika", "Sara"};
    // Reza (03-02) and Tara (03-01) wait, so they lead although Mina's review of 03-05 is newer.
    // Ali follows without a date, and Yas comes last because a draft ranks below both groups, even
    // with 03-08 as its date.
    QTest::newRow("courses speaking: waiting newest first, dated reviews, undated, other status")
        << "courses" << "sprechen" << QStringList {"Reza", "Tara", "Mina", "Ali", "Yas"};
    QTest::newRow("mock writing") << "mock" << "schreiben" << QStringList {"Lena"};
    QTest::newRow("courses writing: reviewed by their latest date")
        << "courses" << "schreiben" << QStringList {"Kian", "Omid"};
}

// Each row loads once and then switches the loaded state, so the list is right straight after the
// setters, without another wait.
void ReviewQueueTest::entries()
{
    QFETCH(QString, scope);
    QFETCH(QString, tab);
    QFETCH(QStringList, people);
    QueueEnv env;
    env.open();
    QTRY_VERIFY(env.page->state()->loaded());
    env.page->state()->setScope(scope);
    env.page->state()->setTab(tab);
    QCOMPARE(env.people(), people);
    // "lesen" is in no tab.
    QVERIFY(!env.people().contains(QStringLiteral("Xena")));
    // The cards are rebuilt after the state has changed, so their number is retried where the
    // names could be compared directly.
    QTRY_COMPARE(int(env.page->findChildren<QWidget *>(QStringLiteral("queueCard")).size()), int(people.size()));
}

// The page starts on courses and speaking, so the positions below are those of that list: Reza 0,
// Tara 1, Mina 2, Ali 3, Yas 4.
void ReviewQueueTest::entryFields()
{
    QueueEnv env;
    env.open();
    QTRY_VERIFY(env.page->state()->loaded());
    const QList<ReviewQueueItem> items = env.page->state()->items();
    QCOMPARE(items.size(), 5);
    const ReviewQueueItem &mina = items.at(2);
    QCOMPARE(mina.status, QStringLiteral("reviewed"));
    QCOMPARE(mina.date, std::optional<QString>(QStringLiteral("2025-03-05 10:00:00")));
    QCOMPARE(mina.title, QStringLiteral("Mock B1"));
    QCOMPARE(mina.courseTitle, std::optional<QString>(QStringLiteral("Deutsch A2")));
    QCOMPARE(mina.target, ReviewQueueItem::Target::speakingReview);
    QCOMPARE(mina.targetId, 3);
    // A reviewed submission without feedback has no date.
    QCOMPARE(items.at(3).person, QStringLiteral("Ali"));
    QVERIFY(!items.at(3).date);
    const ReviewQueueItem &tara = items.at(1);
    // An open answer is titled by its skill; the homework's own name, "Über mich", goes into
    // homeworkTitle instead.
    QCOMPARE(tara.title, trWeb(QStringLiteral("teacher_hw_review_tab_sprechen")));
    QCOMPARE(tara.target, ReviewQueueItem::Target::courseHomework);
    QCOMPARE(tara.targetId, 12);
    QCOMPARE(tara.homeworkTitle, std::optional<QString>(QStringLiteral("Über mich")));
    env.page->state()->setScope(QStringLiteral("mock"));
    const QList<ReviewQueueItem> mock = env.page->state()->items();
    // The server sends empty strings for mock work; the state turns them into absent values, so
    // the card has no origin to show.
    QVERIFY(!mock.first().courseTitle && !mock.first().homeworkTitle);
}

// Sorts all 720 orders of six entries and expects the same result each time. The letters are
// already in the right order: waiting (a, b), reviewed (c, then undated d), then other statuses by
// date (e on 03-10, f on 03-01).
void ReviewQueueTest::orderWhateverTheInput()
{
    QList<ReviewQueueItem> items {entry("a", "submitted", QStringLiteral("2025-03-02 08:00:00")),
        entry("b", "submitted", QStringLiteral("2025-03-01 09:00:00")), entry("c", "reviewed", QStringLiteral("2025-03-09")),
        entry("d", "reviewed", std::nullopt), entry("e", "draft", QStringLiteral("2025-03-10")),
        entry("f", "late", QStringLiteral("2025-03-01"))};
    const QStringList expected {"a", "b", "c", "d", "e", "f"};
    // next_permutation stops after the highest order, so it visits all of them only when it starts
    // from the ascending one.
    std::vector<int> order(items.size());
    std::iota(order.begin(), order.end(), 0);
    do {
        QList<ReviewQueueItem> shuffled;
        for (int i : order)
            shuffled << items.at(i);
        // A stable sort leaves ties in their input order. If the comparison treated two of these
        // entries as equal, some permutation would therefore come out wrong, and the test would
        // show it.
        std::stable_sort(shuffled.begin(), shuffled.end(), reviewQueueBefore);
        QStringList got;
        for (const auto &item : shuffled)
            got << item.person;
        QCOMPARE(got, expected);
    } while (std::next_permutation(order.begin(), order.end()));
    // Irreflexive, as a strict weak ordering must be.
    for (const auto &item : items)
        QVERIFY(!reviewQueueBefore(item, item));
}

// The rows separate the day from the hour: in the first the later day has the smaller hour, in the
// second only the hour differs. An empty text loses even to a value that is just a date.
void ReviewQueueTest::laterTimestamps_data()
{
    QTest::addColumn<QString>("a");
    QTest::addColumn<QString>("b");
    QTest::addColumn<QString>("later");
    QTest::newRow("next day") << "2025-03-01 09:00:00" << "2025-03-02 08:00:00" << "2025-03-02 08:00:00";
    QTest::newRow("same day, later hour first") << "2025-03-01 19:00:00" << "2025-03-01 09:00:00" << "2025-03-01 19:00:00";
    QTest::newRow("empty loses") << "" << "2025-01-01" << "2025-01-01";
}

// Both argument orders are tried, so a function that simply returned one side would fail.
void ReviewQueueTest::laterTimestamps()
{
    QFETCH(QString, a);
    QFETCH(QString, b);
    QFETCH(QString, later);
    QCOMPARE(laterTimestamp(a, b), later);
    QCOMPARE(laterTimestamp(b, a), later);
}

// The icon follows the tab alone. The title depends on the scope first: courses has one for both
// tabs, mock has a different one for each.
void ReviewQueueTest::emptyPanels_data()
{
    QTest::addColumn<QString>("scope");
    QTest::addColumn<QString>("tab");
    QTest::addColumn<QString>("titleKey");
    QTest::addColumn<QString>("icon");
    QTest::newRow("courses speaking") << "courses" << "sprechen" << "teacher_hw_courses_empty_title" << "mic";
    QTest::newRow("courses writing") << "courses" << "schreiben" << "teacher_hw_courses_empty_title" << "edit";
    QTest::newRow("mock speaking") << "mock" << "sprechen" << "sprechen_review_empty_title" << "mic";
    QTest::newRow("mock writing") << "mock" << "schreiben" << "writing_no_exams" << "edit";
}

// The panel has to appear when nothing is left to list, not just when the server sent nothing.
void ReviewQueueTest::emptyPanels()
{
    QFETCH(QString, scope);
    QFETCH(QString, tab);
    QFETCH(QString, titleKey);
    QFETCH(QString, icon);
    QueueEnv env;
    env.api.server.on("sprechen_submissions", Reply::ok(QJsonArray()));
    env.api.server.on("writing_submissions", Reply::ok(QJsonArray()));
    // This answer is fetched but its skill has no tab, so the list is empty although one of the
    // three replies is not.
    env.api.server.on("homework_open_review_queue", Reply::ok(QJsonArray {openAnswer("Xena", "lesen", "submitted", "")}));
    env.open();
    QTRY_VERIFY(env.page->state()->loaded());
    env.page->state()->setScope(scope);
    env.page->state()->setTab(tab);
    auto *panel = qvtest::shown<MessagePanel>(env.page, QStringLiteral("queueEmpty"));
    QVERIFY(panel);
    QCOMPARE(panel->title(), trWeb(titleKey));
    QVERIFY(panel->badge());
    QCOMPARE(panel->badge()->iconName(), icon);
    QVERIFY(!qvtest::shown<QWidget>(env.page, QStringLiteral("queueCard")));
}

// Reads the cards of the starting list by position, so they must be children in list order: Reza
// first, Mina third, Ali fourth.
void ReviewQueueTest::cards()
{
    QueueEnv env;
    env.open();
    QTRY_VERIFY(qvtest::shown<QWidget>(env.page, QStringLiteral("queueCard")));
    const QList<QWidget *> cards = env.page->findChildren<QWidget *>(QStringLiteral("queueCard"));
    QCOMPARE(cards.size(), 5);
    QWidget *reza = cards.first();
    QCOMPARE(reza->findChild<QLabel *>(QStringLiteral("queuePerson"))->text(), QStringLiteral("Reza"));
    QCOMPARE(reza->findChild<QLabel *>(QStringLiteral("queueTitle"))->text(), QStringLiteral("— Mock B1"));
    // The origin line joins course and homework with a middle dot; the title label above it
    // carries its own leading dash.
    QCOMPARE(reza->findChild<ClampedText *>(QStringLiteral("queueOrigin"))->text(), QStringLiteral("Deutsch A2 · Hausaufgabe 3"));
    QCOMPARE(reza->findChild<StatPill *>(QStringLiteral("queueStatus"))->text(), textFor(QStringLiteral("w_teacher_hw_review_status_waiting")));
    QVERIFY(reza->findChild<QLabel *>(QStringLiteral("queueWhen")));
    QWidget *mina = cards.at(2);
    QCOMPARE(mina->findChild<StatPill *>(QStringLiteral("queueStatus"))->text(), textFor(QStringLiteral("w_teacher_hw_review_status_done")));
    // No date, no time line.
    QVERIFY(!cards.at(3)->findChild<QLabel *>(QStringLiteral("queueWhen")));
}

// Guards against the origin line being squeezed into a narrow column and wrapping early while
// there is still room on the card.
void ReviewQueueTest::detailLinesUseTheCardsWidth()
{
    QueueEnv env;
    QJsonObject longOne = queueSubmission(2, "Reza", "Deutsch A2 – Alltag und Beruf, Abendkurs am Dienstag", "submitted",
        "2025-03-02 08:00:00");
    // Replaces the short homework title, so that course and homework together are too long for one
    // line.
    longOne.insert("homework_title", "Hausaufgabe 3: ein Brief an die Vermieterin über die kaputte Heizung");
    env.api.server.on("sprechen_submissions", Reply::ok(QJsonArray {longOne}));
    env.open();
    // Tara's open answer is listed here too, but Reza's is newer (03-02 against 03-01), so the
    // long entry heads the list.
    env.page->state()->setScope(QStringLiteral("courses"));
    QWidget *card = nullptr;
    QTRY_VERIFY((card = qvtest::shown<QWidget>(env.page, QStringLiteral("queueCard"))));
    auto *origin = card->findChild<ClampedText *>(QStringLiteral("queueOrigin"));
    QVERIFY(origin);
    // The line runs on to the chevron before it wraps: all but the badge, the chevron and the
    // card's padding is its own.
    QTRY_VERIFY2(origin->width() >= card->width() - 140,
        qPrintable(QStringLiteral("%1 of %2").arg(origin->width()).arg(card->width())));
    // The width alone is not enough: the whole text must also fit into two lines at that width.
    QVERIFY(origin->linesFor(origin->width()).size() <= 2);
}

// A first load is all or nothing: when one of the three lists fails, the two that arrived are not
// kept either, and the page shows the error in place of a partial queue.
void ReviewQueueTest::oneFailingLoad()
{
    QueueEnv env;
    env.api.server.on("writing_submissions", Reply::fail(QStringLiteral("Serverfehler"), 500));
    env.open();
    QTRY_VERIFY(env.page->state()->error);
    // The failure does not keep the other lists from being requested; each was asked for exactly
    // once.
    QCOMPARE(env.api.server.count("sprechen_submissions"), 1);
    QCOMPARE(env.api.server.count("homework_open_review_queue"), 1);
    QVERIFY(!env.page->state()->speaking);
    QVERIFY(!env.page->state()->writing);
    QVERIFY(!env.page->state()->openQueue);
    QTRY_VERIFY(qvtest::shown<ErrorView>(env.page, QStringLiteral("queueError")));
    env.api.server.on("writing_submissions", Reply::ok(queueWriting()));
    // A second load with a working reply must both fill the lists and clear the earlier error.
    auto again = env.page->state()->load();
    QTRY_VERIFY(env.page->state()->loaded());
    QVERIFY(!env.page->state()->error);
}

// Unlike a failed first load, a failed reload sets the error but leaves the old lists alone, so
// loaded() stays true and the five cards remain without an error view.
void ReviewQueueTest::failedReloadKeepsTheList()
{
    QueueEnv env;
    env.open();
    QTRY_VERIFY(env.page->state()->loaded());
    env.api.server.on("homework_open_review_queue", Reply::fail(QStringLiteral("Serverfehler"), 500));
    auto again = env.page->state()->load();
    QTRY_VERIFY(env.page->state()->error);
    QVERIFY(env.page->state()->loaded());
    QTRY_COMPARE(int(env.page->findChildren<QWidget *>(QStringLiteral("queueCard")).size()), 5);
    QVERIFY(!qvtest::shown<ErrorView>(env.page));
}

// Two loads overlap and the one started first finishes last. Its answers must not overwrite the
// newer ones.
void ReviewQueueTest::olderLoadIsDropped()
{
    QueueEnv env;
    env.open();
    QTRY_VERIFY(env.page->state()->loaded());
    // The older load's answers are held back; the newer one's list has only Reza.
    env.api.server.enqueue("sprechen_submissions", Reply::ok(queueSpeaking()).heldBack());
    env.api.server.enqueue("writing_submissions", Reply::ok(queueWriting()).heldBack());
    env.api.server.enqueue("homework_open_review_queue", Reply::ok(queueOpen()).heldBack());
    auto older = env.page->state()->load();
    // The count is 2 with the opening load. Waiting for it makes sure the older load has used up
    // the queued replies; otherwise the newer one could be given them and hang.
    QTRY_COMPARE(env.api.server.count("homework_open_review_queue"), 2);
    env.api.server.on("sprechen_submissions", Reply::ok(QJsonArray {queueSubmission(2, "Reza", "Deutsch A2", "reviewed", "")}));
    env.api.server.on("homework_open_review_queue", Reply::ok(QJsonArray()));
    auto newer = env.page->state()->load();
    // The newer load gets the standing replies, which are not held back, so it completes while the
    // older one is still waiting.
    QTRY_VERIFY(newer.isReady());
    QCOMPARE(env.people(), QStringList {"Reza"});
    // All three lists of the older load were still held, so the next check really sees its
    // complete result arrive late.
    QCOMPARE(env.api.server.releaseHeld(), 3);
    QTRY_VERIFY(older.isReady());
    QCOMPARE(env.people(), QStringList {"Reza"});
}

// Clicks the pill bars as a user would, and expects the total number of requests to stay as it was
// after loading.
void ReviewQueueTest::switchingFetchesNothing()
{
    QueueEnv env;
    env.open();
    QTRY_VERIFY(env.page->state()->loaded());
    const int before = int(env.api.server.requests().size());
    auto *scopes = qvtest::shown<PillTabBar>(env.page, QStringLiteral("queueScopes"));
    QVERIFY(scopes);
    // The first scope pill is mock, and further down the last tab pill is writing. The click needs
    // whole pixels, hence toPoint().
    QTest::mouseClick(scopes, Qt::LeftButton, {}, scopes->pillRects().first().center().toPoint());
    QTRY_COMPARE(env.page->state()->scope, QStringLiteral("mock"));
    auto *tabs = qvtest::shown<PillTabBar>(env.page, QStringLiteral("queueTabs"));
    QTRY_VERIFY((tabs = qvtest::shown<PillTabBar>(env.page, QStringLiteral("queueTabs"))));
    QTest::mouseClick(tabs, Qt::LeftButton, {}, tabs->pillRects().last().center().toPoint());
    QTRY_COMPARE(env.page->state()->tab, QStringLiteral("schreiben"));
    QCOMPARE(env.people(), QStringList {"Lena"});
    QCOMPARE(int(env.api.server.requests().size()), before);
}

// Follows a review from the card to the review page and back. Closing that page must fetch the
// queue again, because feedback may have changed the entry's status.
void ReviewQueueTest::reviewCloseReloads()
{
    QueueEnv env;
    // Lena gets a course here, so she shows in the starting scope. As the only waiting entry of
    // the writing tab she comes before Kian, so hers is the first card to tap.
    env.api.server.on("writing_submissions", Reply::ok(QJsonArray {queueSubmission(11, "Lena", "Deutsch A2", "submitted", "2025-03-01 07:00:00")}));
    env.open();
    QTRY_VERIFY(env.page->state()->loaded());
    env.page->state()->setTab(QStringLiteral("schreiben"));
    qvtest::reachAndTapNamed(env.page, QStringLiteral("queueCardFace"));
    QTRY_VERIFY(qobject_cast<WritingReviewPage *>(env.stack->currentWidget()));
    // The teacher sent feedback meanwhile: the server now has it as reviewed.
    env.api.server.on("writing_submissions", Reply::ok(QJsonArray {queueSubmission(11, "Lena", "Deutsch A2", "reviewed", "2025-03-01 07:00:00",
        {QJsonObject {{"created_at", "2026-03-01 13:00:00"}}})}));
    // Counted before the page closes, so that exactly one further load has to follow. With
    // feedback dated 2026 Lena still sorts before Kian (2025-03-06) and stays at position 0.
    const int loadsBefore = env.api.server.count("homework_open_review_queue");
    env.stack->pop();
    QTRY_COMPARE(env.api.server.count("homework_open_review_queue"), loadsBefore + 1);
    // value(0) gives an empty item when the list is empty, where at(0) would assert while the
    // check is being retried.
    QTRY_COMPARE(env.page->state()->items().value(0).status, QStringLiteral("reviewed"));
    QTRY_VERIFY(qvtest::shown<StatPill>(env.page, QStringLiteral("queueStatus")));
    QCOMPARE(qvtest::shown<StatPill>(env.page, QStringLiteral("queueStatus"))->text(),
        textFor(QStringLiteral("w_teacher_hw_review_status_done")));
    // The reload replaces the data only; the teacher comes back to the tab they left.
    QCOMPARE(env.page->state()->tab, QStringLiteral("schreiben"));
}

// Open answers have no review page of their own: opening one leads to its course (12), already on
// the homework tab.
void ReviewQueueTest::openAnswerOpensTheHomeworkTab()
{
    QueueEnv env;
    env.open();
    QTRY_VERIFY(env.page->state()->loaded());
    ReviewQueueItem tara = env.page->state()->items().at(1);
    auto opening = env.page->open(tara);
    QTRY_VERIFY(qobject_cast<TeacherCoursePage *>(env.stack->currentWidget()));
    auto *course = qobject_cast<TeacherCoursePage *>(env.stack->currentWidget());
    QCOMPARE(course->state()->courseId(), 12);
    QCOMPARE(course->state()->tab, QStringLiteral("homework"));
}

// A student gets the notice, and the page must not ask for the lists at all.
void ReviewQueueTest::notForLearners()
{
    QueueEnv env(QStringLiteral("student"));
    env.open();
    QTRY_VERIFY(qvtest::shown<QWidget>(env.page, QStringLiteral("notTeacherNotice")));
    // Lets outstanding traffic finish first, so that a count of 0 is not just a count taken too
    // early.
    QVERIFY(env.api.server.waitDelivered());
    QCOMPARE(env.api.server.count("sprechen_submissions"), 0);
    QCOMPARE(env.api.server.count("homework_open_review_queue"), 0);
}

// The 120 submissions plus Tara and Yas make 122 entries. They appear in steps of 50: 50, 100,
// then the last 22, after which the button goes away.
void ReviewQueueTest::longQueueShowsPages()
{
    QueueEnv env;
    QJsonArray many;
    for (int i = 0; i < 120; ++i)
        many.append(queueSubmission(i + 1, "Lerner", "Deutsch A2", "submitted", "2025-03-01 09:00:00"));
    env.api.server.on("sprechen_submissions", Reply::ok(many));
    env.open();
    QTRY_VERIFY(env.page->state()->loaded());
    // Layouts settle before counting, so cards that are about to be added or removed do not
    // distort the number.
    auto cardCount = [&] {
        qvtest::settleEventsAndLayouts();
        return int(env.page->findChildren<QWidget *>(QStringLiteral("queueCard")).size());
    };
    QCOMPARE(env.people().size(), 122);
    QCOMPARE(cardCount(), 50);
    qvtest::reachAndTapNamed(env.page, QStringLiteral("queueShowMore"));
    QTRY_COMPARE(cardCount(), 100);
    qvtest::reachAndTapNamed(env.page, QStringLiteral("queueShowMore"));
    QTRY_COMPARE(cardCount(), 122);
    QVERIFY(!qvtest::shown<QWidget>(env.page, QStringLiteral("queueShowMore")));
    // A switch starts again at the first page.
    env.page->state()->setTab(QStringLiteral("schreiben"));
    env.page->state()->setTab(QStringLiteral("sprechen"));
    QCOMPARE(cardCount(), 50);
}

// The queue is reached from the hub here, not through open(), so env.page stays null and the stack
// is asked for the page.
void ReviewQueueTest::hubLink()
{
    QueueEnv env;
    auto *hub = env.push(new TeacherHubPage);
    qvtest::reachAndTapNamed(hub, QStringLiteral("hubReviewsLink"));
    QTRY_VERIFY(qobject_cast<ReviewQueuePage *>(env.stack->currentWidget()));
}

// The class with Q_OBJECT is defined in this source file, so its generated moc code has to be
// included below; without it the test does not link.
QV_TEST(ReviewQueueTest)
#include "review_queue_test.moc"
