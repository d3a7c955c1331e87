/*
 * Drives the review queue page and its state against a fake API server. A test registers its
 * srs_overview replies first, then signs in and pushes the page through openQueue, because the
 * page asks for its list without further prompting. Replies given with enqueue are used up before
 * the standing one given with on, and a held back reply waits for releaseHeld, which lets a test
 * fix the order of answers. Results arrive through the event loop, so widgets, state and recorded
 * requests are polled with the QTRY macros before the plain checks read them.
 */
#include "practice_review_fixture.h"
#include "quiz/practice/srs_queue_page.h"
#include "quiz/practice/srs_queue_page_state.h"
#include "ui/learning/quiz_controls/quiz_help_controls.h"
#include "support/qv_test.h"
#include "ui/kit/app_button.h"
#include "ui/kit/error_views.h"
#include "ui/ui_language.h"

using reviewtest::queueItem;
using reviewtest::queueItems;
using reviewtest::queuePage;
using reviewtest::Reply;
using reviewtest::ReviewFixture;

namespace {

// Pages of 40 out of total items for every filter, ids counting from the filter's base.
Reply pagedQueue(const qvtest::FakeApiServer::Request &r, int total)
{
    // A request without an offset converts to 0 and so gets the first page.
    const int offset = r.queryValue(QStringLiteral("offset")).toInt();
    // With a total of 95, offsets 0 and 40 give 40 items and offset 80 gives 15. An offset beyond
    // the end would make the difference negative, and the lower bound turns that into an empty
    // page.
    const int n = qBound(0, total - offset, 40);
    // The flag tells the page whether more can be asked for: 0 + 40 < 95 is true, 80 + 15 < 95 is
    // false.
    return Reply::ok(queuePage(queueItems(1000 + offset, n), offset + n < total));
}

// Signs in before the page is built, and returns without waiting for the list. The caller must
// have registered its replies already and must wait for the result itself.
SrsQueuePage *openQueue(ReviewFixture &f)
{
    f.signIn();
    auto *page = new SrsQueuePage;
    f.stack.push(page);
    return page;
}

// Looks at the state alone. The widgets follow a little later, so a check on cards still needs its
// own wait.
bool queueSettled(SrsQueuePage *page)
{
    return !page->state()->loading();
}

} // namespace

// Qt Test runs a slot once for each row that the slot of the same name with _data has added. Apart
// from metaLines, which calls a static function, the tests build their own ReviewFixture and share
// nothing through members.
class PracticeReviewQueueTest : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void firstLoadShowsLoadingThenTheList();
    void firstFailureShowsTheErrorViewWithRetry();
    void showMorePagesByForty();
    void chipsSumAndSendTheirFilter();
    void countsWithoutDue();
    void metaLines_data();
    void metaLines();
    void persianDigitsInPersian();
    void olderRepliesAreDropped_data();
    void olderRepliesAreDropped();
    void failedFilterChangeShowsErrorUnderTheNewChip();
    void failedRefreshKeepsTheItems_data();
    void failedRefreshKeepsTheItems();
    void practiseTheseTakesTheFirstThirtyOnTheDevice();
    void practiseNothingOnTheDeviceShowsTheToast();
    void startReviewPractisesTheDueQuestions();
    void anotherUserStartsTheQueueAfresh();
};

void PracticeReviewQueueTest::firstLoadShowsLoadingThenTheList()
{
    ReviewFixture f;
    // QVERIFY leaves the test on failure, so nothing below runs against a server that did not
    // start.
    QVERIFY(f.started);
    // The reply is held back so that the loading view can be looked at. An immediate answer could
    // replace it before the checks run.
    f.server.on(QStringLiteral("srs_overview"), Reply::ok(queuePage(queueItems(7, 3), false)).heldBack());
    SrsQueuePage *page = openQueue(f);
    QCOMPARE(page->appBar()->title(), QStringLiteral("Question review"));
    QVERIFY(qobject_cast<LoadingView *>(page->content()));
    // The request has to reach the server before releaseHeld is called, otherwise there would be
    // no held reply to let go and the count of 1 would not match.
    QTRY_COMPARE(f.server.count(QStringLiteral("srs_overview")), 1);
    const auto request = f.server.last(QStringLiteral("srs_overview"));
    QCOMPARE(request.queryValue(QStringLiteral("filter")), QStringLiteral("all"));
    QCOMPARE(request.queryValue(QStringLiteral("offset")), QStringLiteral("0"));
    QCOMPARE(request.queryValue(QStringLiteral("limit")), QStringLiteral("40"));
    QCOMPARE(f.server.releaseHeld(), 1);
    QTRY_COMPARE(page->itemCards().size(), 3);
    // Each row's bookmark is keyed by its question.
    auto *bookmark = page->findChild<QuestionBookmarkButton *>(QStringLiteral("rowbm8"));
    QVERIFY(bookmark);
    // The ids count up from 7, so the three rows are 7, 8 and 9 and this is the middle one.
    QCOMPARE(bookmark->questionId(), 8);
    QVERIFY(page->startButton());
    // The 4 comes from the due count in the reply, not from the three rows listed.
    QCOMPARE(page->startButton()->shownText(), QStringLiteral("Start review (4)"));
    // A widget without the property yields an invalid QVariant, which converts to false and adds
    // 0, so the sum is the number of outlined widgets.
    int outlined = 0;
    for (QWidget *w : page->content()->findChildren<QWidget *>())
        outlined += w->property("srsQueueOutlined").toBool();
    QCOMPARE(outlined, 1);
    QVERIFY(!page->moreButton());
}

void PracticeReviewQueueTest::firstFailureShowsTheErrorViewWithRetry()
{
    ReviewFixture f;
    QVERIFY(f.started);
    // The failure is queued for one request, and the standing reply below answers the retry.
    f.server.enqueue(QStringLiteral("srs_overview"), Reply::fail(QStringLiteral("kaputt"), 500));
    f.server.on(QStringLiteral("srs_overview"), Reply::ok(queuePage(queueItems(1, 2), false)));
    SrsQueuePage *page = openQueue(f);
    QTRY_VERIFY(qobject_cast<ErrorView *>(page->content()));
    auto *retry = page->content()->findChild<AppButton *>();
    QVERIFY(retry);
    QTest::mouseClick(retry, Qt::LeftButton);
    QTRY_COMPARE(page->itemCards().size(), 2);
    // One failed request and one retry: the click must send a single new request, and the page
    // must not have tried again by itself.
    QCOMPARE(f.server.count(QStringLiteral("srs_overview")), 2);
}

void PracticeReviewQueueTest::showMorePagesByForty()
{
    ReviewFixture f;
    QVERIFY(f.started);
    // The reply is a function here because the answer depends on the offset that the page sends.
    f.server.on(QStringLiteral("srs_overview"), [](const auto &r) { return pagedQueue(r, 95); });
    SrsQueuePage *page = openQueue(f);
    QTRY_COMPARE(page->itemCards().size(), 40);
    QVERIFY(page->moreButton());
    QCOMPARE(page->moreButton()->shownText(), QStringLiteral("Show more"));
    QTest::mouseClick(page->moreButton(), Qt::LeftButton);
    QTRY_COMPARE(page->itemCards().size(), 80);
    // The button is asked for again instead of being kept from the first click, as the list has
    // been redrawn in between.
    QTest::mouseClick(page->moreButton(), Qt::LeftButton);
    QTRY_COMPARE(page->itemCards().size(), 95);
    QTRY_VERIFY(!page->moreButton());
    QStringList offsets;
    for (const auto &r : f.server.requests(QStringLiteral("srs_overview")))
        offsets << r.queryValue(QStringLiteral("offset"));
    // The offset grows by the 40 items already loaded, and the short last page of 15 leads to no
    // fourth request.
    QCOMPARE(offsets, (QStringList { "0", "40", "80" }));
    // The last page starts at id 1000 + 80 and holds 15 items, so it ends at 1094. This shows that
    // the pages were appended in order.
    QCOMPARE(page->state()->items().last().value(QStringLiteral("id")).toInt(), 1094);
}

void PracticeReviewQueueTest::chipsSumAndSendTheirFilter()
{
    ReviewFixture f;
    QVERIFY(f.started);
    f.server.on(QStringLiteral("srs_overview"), Reply::ok(queuePage(queueItems(1, 2), false)));
    SrsQueuePage *page = openQueue(f);
    QTRY_COMPARE(page->itemCards().size(), 2);
    // The labels use the counts that queuePage supplies by default. They describe the whole queue,
    // which is why they do not match the two items in the list.
    QCOMPARE(page->chipLabels(), (QStringList { "All 95", "Due 4", "Next 7 days 8", "Missed 6", "Saved 2" }));
    QVERIFY(page->practiseTheseButton());
    // A chip is tapped by the key sent to the server, not by its translated label.
    QVERIFY(page->tapChip(QStringLiteral("soon")));
    QTRY_COMPARE(f.server.count(QStringLiteral("srs_overview")), 2);
    QCOMPARE(
        f.server.last(QStringLiteral("srs_overview")).queryValue(QStringLiteral("filter")), QStringLiteral("soon"));
    QCOMPARE(f.server.last(QStringLiteral("srs_overview")).queryValue(QStringLiteral("offset")), QStringLiteral("0"));
    // The server counts a request on arrival, before the page has handled the answer, so the state
    // is read after it has settled.
    QTRY_VERIFY(queueSettled(page));
    QCOMPARE(page->state()->filter(), QStringLiteral("soon"));
}

void PracticeReviewQueueTest::countsWithoutDue()
{
    ReviewFixture f;
    QVERIFY(f.started);
    // The counts object carries just two keys. Those left out must read as 0 in the chips, and
    // tomorrow alone must show up under the next seven days.
    f.server.on(QStringLiteral("srs_overview"),
        Reply::ok(queuePage({}, false, QJsonObject { { "total", 3 }, { "tomorrow", 1 } })));
    SrsQueuePage *page = openQueue(f);
    QTRY_VERIFY(page->state()->counts());
    QTRY_VERIFY(page->findChild<MessagePanel *>());
    // Without due questions there is neither a start button nor an outlined element, whereas a due
    // count of 4 brings one of each.
    QVERIFY(!page->startButton());
    for (QWidget *w : page->content()->findChildren<QWidget *>())
        QVERIFY(!w->property("srsQueueOutlined").toBool());
    QCOMPARE(page->chipLabels(), (QStringList { "All 3", "Due 0", "Next 7 days 1", "Missed 0", "Saved 0" }));
    // Nothing to practise without items.
    QVERIFY(!page->practiseTheseButton());
    QCOMPARE(page->findChild<MessagePanel *>()->title(), QStringLiteral("No questions here yet"));
}

void PracticeReviewQueueTest::metaLines_data()
{
    QTest::addColumn<QJsonValue>("days");
    QTest::addColumn<QString>("line");
    QTest::newRow("today") << QJsonValue(0) << "A2 · Comes back: today";
    QTest::newRow("one day") << QJsonValue(1) << "A2 · Comes back: 1 day";
    QTest::newRow("days") << QJsonValue(12) << "A2 · Comes back: 12 days";
    // Null has to be told apart from 0. QJsonValue::toInt gives 0 for both, so a plain conversion
    // would print "today" for a question that has no date.
    QTest::newRow("not scheduled") << QJsonValue(QJsonValue::Null) << "A2 · Not in your review yet";
}

void PracticeReviewQueueTest::metaLines()
{
    QFETCH(QJsonValue, days);
    QFETCH(QString, line);
    // The language is global and no fixture is built here, so the row sets it instead of relying
    // on what an earlier test left behind.
    setUiLanguageCode(QStringLiteral("en"));
    QCOMPARE(SrsQueuePage::metaLine(queueItem(1, days)), line);
}

void PracticeReviewQueueTest::persianDigitsInPersian()
{
    ReviewFixture f;
    QVERIFY(f.started);
    // Set before the page is opened, so that its texts are built in Persian from the start.
    setUiLanguageCode(QStringLiteral("fa"));
    f.server.on(QStringLiteral("srs_overview"), Reply::ok(queuePage({ queueItem(5, 12) }, false)));
    SrsQueuePage *page = openQueue(f);
    QTRY_COMPARE(page->itemCards().size(), 1);
    QVERIFY(page->startButton()->shownText().endsWith(QStringLiteral("(۴)")));
    QVERIFY(page->chipLabels().value(0).endsWith(QStringLiteral(" ۹۵")));
    const QString meta = SrsQueuePage::metaLine(queueItem(5, 12));
    QVERIFY2(meta.contains(QStringLiteral("۱۲")), qPrintable(meta));
    // The previous check would also pass for a line that showed the number in both scripts, so the
    // Latin digits are ruled out separately.
    QVERIFY2(!meta.contains(QStringLiteral("12")), qPrintable(meta));
}

void PracticeReviewQueueTest::olderRepliesAreDropped_data()
{
    QTest::addColumn<bool>("olderPage");
    QTest::newRow("another filter") << false;
    QTest::newRow("an older offset") << true;
}

void PracticeReviewQueueTest::olderRepliesAreDropped()
{
    QFETCH(bool, olderPage);
    ReviewFixture f;
    QVERIFY(f.started);
    f.server.enqueue(QStringLiteral("srs_overview"), Reply::ok(queuePage(queueItems(1, 40), true)));
    SrsQueuePage *page = openQueue(f);
    QTRY_COMPARE(page->itemCards().size(), 40);
    SrsQueuePageState *s = page->state();
    // The older request: the next page of "all", or the first page of "due"; its answer is late.
    f.server.enqueue(QStringLiteral("srs_overview"), Reply::ok(queuePage(queueItems(500, 40), true)).heldBack());
    // Both calls return a task that is kept and polled below, which lets two loads be under way at
    // the same time.
    auto older = olderPage ? s->load(40) : s->setFilter(QStringLiteral("due"));
    // The older request must have taken the held reply before the next one is queued. Otherwise
    // the newer request could be given the held answer.
    QTRY_COMPARE(f.server.count(QStringLiteral("srs_overview")), 2);
    // The newer one: "again" from its first page.
    f.server.enqueue(QStringLiteral("srs_overview"),
        Reply::ok(queuePage(queueItems(900, 2), false, QJsonObject { { "total", 9 }, { "again", 2 } })));
    auto newer = s->setFilter(QStringLiteral("again"));
    QTRY_VERIFY(newer.isReady());
    QCOMPARE(s->items().size(), 2);
    QCOMPARE(f.server.releaseHeld(), 1);
    // The dropped load must still finish. A task left hanging would keep its caller waiting.
    QTRY_VERIFY(older.isReady());
    QCOMPARE(s->filter(), QStringLiteral("again"));
    QCOMPARE(s->itemsFilter(), QStringLiteral("again"));
    QCOMPARE(s->items().size(), 2);
    // The late answer carried ids from 500, a further page and the default counts. Had any of it
    // been taken over, the ids, the total of 9 or the missing next page would differ.
    QCOMPARE(s->items().first().value(QStringLiteral("id")).toInt(), 900);
    QCOMPARE(s->count(QStringLiteral("total")), 9);
    QVERIFY(!s->hasMore());
    QVERIFY(!s->loading());
}

void PracticeReviewQueueTest::failedFilterChangeShowsErrorUnderTheNewChip()
{
    ReviewFixture f;
    QVERIFY(f.started);
    f.server.enqueue(QStringLiteral("srs_overview"), Reply::ok(queuePage(queueItems(1, 40), true)));
    SrsQueuePage *page = openQueue(f);
    QTRY_COMPARE(page->itemCards().size(), 40);
    // Just the next request fails. The reply for the retry is queued after the error has been
    // seen.
    f.server.enqueue(QStringLiteral("srs_overview"), Reply::fail(QStringLiteral("kaputt"), 500));
    QVERIFY(page->tapChip(QStringLiteral("due")));
    QTRY_VERIFY(page->state()->error());
    QTRY_VERIFY(page->listErrorView());
    // Nothing of "all" is left under "due", and there is no next page to ask for.
    QVERIFY(page->state()->items().isEmpty());
    QCOMPARE(page->state()->filter(), QStringLiteral("due"));
    QCOMPARE(page->itemCards().size(), 0);
    QVERIFY(!page->moreButton());
    // The header and the chips stay.
    QCOMPARE(page->chipLabels().size(), 5);
    f.server.enqueue(QStringLiteral("srs_overview"), Reply::ok(queuePage(queueItems(300, 3), false)));
    // The button is looked up inside the list's error view, because the rest of the page stays in
    // place on this failure.
    auto *retry = page->listErrorView()->findChild<AppButton *>();
    QVERIFY(retry);
    QTest::mouseClick(retry, Qt::LeftButton);
    QTRY_COMPARE(page->itemCards().size(), 3);
    // The retry must ask for the filter that failed, from its start, and not fall back to the last
    // one that loaded.
    const auto last = f.server.last(QStringLiteral("srs_overview"));
    QCOMPARE(last.queryValue(QStringLiteral("filter")), QStringLiteral("due"));
    QCOMPARE(last.queryValue(QStringLiteral("offset")), QStringLiteral("0"));
    QVERIFY(!page->listErrorView());
}

void PracticeReviewQueueTest::failedRefreshKeepsTheItems_data()
{
    // Offset 0 reloads what is shown and offset 40 asks for more, so the same failure is tried on
    // a replacing and on an appending load.
    QTest::addColumn<int>("offset");
    QTest::newRow("first page again") << 0;
    QTest::newRow("next page") << 40;
}

void PracticeReviewQueueTest::failedRefreshKeepsTheItems()
{
    QFETCH(int, offset);
    ReviewFixture f;
    QVERIFY(f.started);
    f.server.enqueue(QStringLiteral("srs_overview"), Reply::ok(queuePage(queueItems(1, 40), true)));
    SrsQueuePage *page = openQueue(f);
    QTRY_COMPARE(page->itemCards().size(), 40);
    QVERIFY(!page->refreshFailedLine());
    // The server fails the refresh. (Dropped connections counted in a queue made this depend on
    // how often the network library resent the request; and a first page that cannot be reached
    // is answered from the response cache, which is no failure.)
    f.server.on(QStringLiteral("srs_overview"), Reply::fail(QStringLiteral("busy"), 503));
    auto refresh = page->state()->load(offset);
    QTRY_VERIFY(refresh.isReady());
    QTRY_VERIFY(page->refreshFailedLine());
    QCOMPARE(page->itemCards().size(), 40);
    // The counts survive as well: 95 is the default total of the first, successful reply.
    QCOMPARE(page->state()->count(QStringLiteral("total")), 95);
    QVERIFY(page->moreButton());
    // This takes the place of the standing failure, so the retry succeeds.
    f.server.on(QStringLiteral("srs_overview"), Reply::ok(queuePage(queueItems(100, 40), false)));
    QVERIFY(page->refreshRetryButton());
    QTest::mouseClick(page->refreshRetryButton(), Qt::LeftButton);
    QTRY_VERIFY(!page->refreshFailedLine());
    QTRY_VERIFY(queueSettled(page));
    QCOMPARE(
        f.server.last(QStringLiteral("srs_overview")).queryValue(QStringLiteral("offset")), QString::number(offset));
    // The page redraws on the next turn of the event loop after the state settles.
    QTRY_COMPARE(page->itemCards().size(), offset == 0 ? 40 : 80);
}

void PracticeReviewQueueTest::practiseTheseTakesTheFirstThirtyOnTheDevice()
{
    ReviewFixture f;
    QVERIFY(f.started);
    // Of 50 items the device holds 28 and 29 (inside the first 30) and 45 (outside).
    for (qint64 id : { 1028, 1029, 1045 })
        f.question(id, QStringLiteral("A2"));
    // Ids run from 1000, so 1029 is the thirtieth item and the last one that counts, and 1045 is
    // the forty-sixth.
    f.server.on(QStringLiteral("srs_overview"), Reply::ok(queuePage(queueItems(1000, 50), false)));
    SrsQueuePage *page = openQueue(f);
    QTRY_COMPARE(page->itemCards().size(), 50);
    QTest::mouseClick(page->practiseTheseButton(), Qt::LeftButton);
    QTRY_VERIFY(f.practice());
    QCOMPARE(f.practice()->kind(), QStringLiteral("srs"));
    QCOMPARE(f.practice()->title(), QStringLiteral("Question review"));
    QList<qint64> ids;
    for (const Question &q : f.practice()->questionList())
        ids << q.id;
    // The list is cut to 30 first and then reduced to what the device holds. The other way round,
    // 1045 would have slipped into the round.
    QCOMPARE(ids, (QList<qint64> { 1028, 1029 }));
    // Counted before the pop, so that just the reload caused by coming back is measured.
    const int before = f.server.count(QStringLiteral("srs_overview"));
    f.stack.pop();
    // Back from the round the list is loaded again from its first page.
    QTRY_COMPARE(f.server.count(QStringLiteral("srs_overview")), before + 1);
    QCOMPARE(f.server.last(QStringLiteral("srs_overview")).queryValue(QStringLiteral("offset")), QStringLiteral("0"));
}

void PracticeReviewQueueTest::practiseNothingOnTheDeviceShowsTheToast()
{
    ReviewFixture f;
    QVERIFY(f.started);
    f.server.on(QStringLiteral("srs_overview"), Reply::ok(queuePage(queueItems(1, 3), false)));
    SrsQueuePage *page = openQueue(f);
    QTRY_COMPARE(page->itemCards().size(), 3);
    // Id 2 is in the server's list, but no question was stored for it on the device, so there is
    // nothing to practise.
    auto run = page->state()->practiseIds(page, { 2 });
    QTRY_VERIFY(run.isReady());
    QVERIFY(!f.practice());
    QCOMPARE(f.toasts(), (QStringList { "This question is not on the device - download the offline data." }));
}

void PracticeReviewQueueTest::startReviewPractisesTheDueQuestions()
{
    ReviewFixture f;
    QVERIFY(f.started);
    // The listed ids 1 to 3 differ from the due questions 11 and 12 on purpose: the round has to
    // come from the local srs table, not from the rows shown.
    f.server.on(QStringLiteral("srs_overview"), Reply::ok(queuePage(queueItems(1, 3), false)));
    // Taken from the repository, so that the due date below has the same form and the same idea of
    // "today" as the code that reads it.
    const QString today = ContentRepository::instance().practiceDay();
    for (qint64 id : { 11, 12 }) {
        f.question(id, QStringLiteral("A1"));
        LocalDb::instance().execute(QStringLiteral("INSERT INTO srs (question_id, due_at) VALUES (?, ?)"),
            { id, id == 11 ? today : QStringLiteral("2000-01-01") });
    }
    SrsQueuePage *page = openQueue(f);
    QTRY_VERIFY(page->startButton());
    QTest::mouseClick(page->startButton(), Qt::LeftButton);
    QTRY_VERIFY(f.practice());
    QList<qint64> ids;
    for (const Question &q : f.practice()->questionList())
        ids << q.id;
    // The longest overdue question comes first. Sorting by id or by insertion would give 11 before
    // 12.
    QCOMPARE(ids, (QList<qint64> { 12, 11 }));
    QCOMPARE(f.practice()->kind(), QStringLiteral("srs"));
}

void PracticeReviewQueueTest::anotherUserStartsTheQueueAfresh()
{
    ReviewFixture f;
    QVERIFY(f.started);
    // The first user's reply is held and the standing one below serves the second user, so the two
    // lists can be told apart by id and by size.
    f.server.enqueue(QStringLiteral("srs_overview"), Reply::ok(queuePage(queueItems(1, 5), false)).heldBack());
    f.server.on(QStringLiteral("srs_overview"), Reply::ok(queuePage(queueItems(70, 2), false)));
    SrsQueuePage *page = openQueue(f);
    QTRY_COMPARE(f.server.count(QStringLiteral("srs_overview")), 1);
    // Another account signs in while the first user's list is on its way: that answer is dropped
    // and the new user's list is asked for.
    AppState::instance().setUserAndNotify(QJsonObject { { "id", 8 }, { "level", "A1" }, { "learn_lang", "de" } });
    QTRY_COMPARE(page->itemCards().size(), 2);
    // The old answer is let go when the new list is already showing, which is the moment at which
    // it could overwrite it.
    f.server.releaseHeld();
    QTRY_VERIFY(queueSettled(page));
    QCOMPARE(page->state()->items().first().value(QStringLiteral("id")).toInt(), 70);
    QCOMPARE(page->itemCards().size(), 2);
}

// The .moc file is included below because a Q_OBJECT class defined in a .cpp needs its generated
// code in the same unit.
QV_TEST(PracticeReviewQueueTest)
#include "practice_review_queue_test.moc"
