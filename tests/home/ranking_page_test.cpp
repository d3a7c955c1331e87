// The ranking page and the home's ranking cards against the fake server: queries, stale answers,
// friend requests, paging, and the cards' lists, caches and taps.
#include "courses/courses_pages.h"
#include "db/local_db.h"
#include "ui/kit/error_views.h"
#include "ui/learning/course_home/home_card_kit.h"
#include "home/home_ranking_cards.h"
#include "home/ranking_controls.h"
#include "home/ranking_page.h"
#include "home_fixture.h"
#include "support/qv_test.h"
#include "ui/kit/app_button.h"
#include "ui/kit/cards.h"
#include "ui/kit/navigator.h"
#include "ui/texts/text_lookup.h"

#include <QJsonArray>

using namespace hometest;

namespace {

// Drives the real ranking page and home cards through their state methods and mouse clicks, while
// a fake server answers, fails, drops or holds back each request. Most tests set the server's
// replies first, then open the widget, wait for its lists and compare what is shown with what was
// requested. Held answers make the order of arrival a choice of the test, which is how stale
// answers, busy buttons and saved lists are checked. The QTRY macros keep the event loop running
// until a condition holds; a plain QVERIFY or QCOMPARE marks something that must already be true
// at that moment.
QJsonArray entries(int n, const QString &name = QStringLiteral("P"), int firstId = 100)
{
    QJsonArray list;
    // Ids count up from firstId and the name carries the rank, so entry four is user 103, "P4",
    // with 97 points. Everyone starts with the relation "none", which the friend tests need to get
    // an add button.
    for (int i = 0; i < n; ++i)
        list.append(QJsonObject { { "rank", i + 1 }, { "user_id", firstId + i }, { "name", name + QString::number(i + 1) },
            { "points", 100 - i }, { "streak_count", 50 - i }, { "overall_rating", 90 - i }, { "relation", "none" } });
    return list;
}

// The ranking query pairs of a request, in their order.
QStringList rankingPairs(const qvtest::FakeApiServer::Request &r)
{
    QStringList out;
    // Other query items are dropped, so the comparisons stay on the four keys that choose a
    // ranking. The order is kept on purpose: the expected lists fail if the pairs are sent in
    // another order.
    for (const auto &[k, v] : r.query.queryItems(QUrl::FullyDecoded))
        if (k == QLatin1String("level") || k == QLatin1String("scope") || k == QLatin1String("sort")
            || k == QLatin1String("lang"))
            out << k + u'=' + v;
    return out;
}

QStringList tabKeys(QWidget *page)
{
    QStringList out;
    // The prefix sets the tabs apart from other chips of the same type; "tab_B1" gives "B1". The
    // keys come out in the order findChildren meets the chips.
    for (RankChip *c : page->findChildren<RankChip *>())
        if (c->objectName().startsWith(QLatin1String("tab_")))
            out << c->objectName().mid(4);
    return out;
}

} // namespace

class RankingPageTest : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void query_data();
    void query();
    void levelTabs();
    void laterTabAnswerWins();
    void addFriend();
    void addFriendFails();
    void twoAddsEachBusyUntilItsAnswer();
    void paging();
    void emptyAnswer();
    void rankingCardOnlyStreak();
    void rankingCardRowsAndEmpty();
    void rankingCardUnderRating();
    void topTeachers();
    void leaderboardCardCache();
    void leaderboardCardOldScope();
    void leaderboardCardResponseCache();
    void leaderboardCardEndsWithoutServer();
};

void RankingPageTest::query_data()
{
    QTest::addColumn<QString>("scope");
    QTest::addColumn<QString>("tab");
    QTest::addColumn<QString>("sort");
    QTest::addColumn<QStringList>("pairs");
    // A level tab sends level, the friends tab sends scope, and the all tab sends neither, which
    // is why the last row expects two pairs instead of three.
    QTest::newRow("level") << "zh" << "B1" << "streak" << QStringList { "level=B1", "sort=streak", "lang=zh" };
    QTest::newRow("friends") << "de" << "friends" << "rating" << QStringList { "scope=friends", "sort=rating", "lang=de" };
    QTest::newRow("all languages") << "all" << "all" << "league" << QStringList { "sort=league", "lang=all" };
}

void RankingPageTest::query()
{
    QFETCH(QString, scope);
    QFETCH(QString, tab);
    QFETCH(QString, sort);
    QFETCH(QStringList, pairs);
    HomeFixture f;
    f.server.on("ranking", Reply::ok(entries(2)));
    auto *page = f.open(new RankingPage);
    RankingPageState *s = page->state();
    QTRY_VERIFY(s->rows().has_value());
    // Before anything is selected the page asks for points in the fixture's language, and the all
    // tab adds no pair.
    QCOMPARE(rankingPairs(f.server.requests("ranking").last()), (QStringList { "sort=points", "lang=de" }));
    // The tab has to be chosen last, because a change of scope puts it back to "all" and the level
    // or friends pair would be lost.
    s->selectScope(scope);
    s->selectSort(sort);
    s->selectTab(tab);
    QCOMPARE(s->query().size(), pairs.size());
    // Each selection may send a request of its own, so the check waits until the latest one
    // carries the expected pairs.
    QTRY_COMPARE(rankingPairs(f.server.last("ranking")), pairs);
    // A new scope starts over on the all tab.
    s->selectScope(scope == QLatin1String("en") ? QStringLiteral("tr") : QStringLiteral("en"));
    // Read without waiting: the reset of tab and page belongs to selectScope itself and does not
    // depend on the new answer. Pages count from 0.
    QCOMPARE(s->tab(), QStringLiteral("all"));
    QCOMPARE(s->page(), 0);
}

void RankingPageTest::levelTabs()
{
    HomeFixture f;
    f.server.on("ranking", Reply::ok(entries(2)));
    auto *page = f.open(new RankingPage);
    QTRY_VERIFY(page->state()->rows().has_value());
    // Across all languages the five levels are offered after the two fixed tabs.
    page->state()->selectScope(QStringLiteral("all"));
    QTRY_VERIFY(page->state()->rows().has_value());
    QCOMPARE(tabKeys(page), (QStringList { "friends", "all", "A1", "A2", "B1", "B2", "C1" }));
    // Turkish has a single level by default: no level tabs.
    page->state()->selectScope(QStringLiteral("tr"));
    QTRY_VERIFY(page->state()->rows().has_value());
    QCOMPARE(tabKeys(page), (QStringList { "friends", "all" }));
}

void RankingPageTest::laterTabAnswerWins()
{
    HomeFixture f;
    f.server.on("ranking", [](const qvtest::FakeApiServer::Request &r) {
        // The level is written into the names, so each row tells which request it came from. Only
        // the answer for A1 is held back.
        const QString level = r.queryValue(QStringLiteral("level"));
        const Reply reply = Reply::ok(entries(2, level.isEmpty() ? QStringLiteral("all") : level));
        return level == QLatin1String("A1") ? reply.heldBack() : reply;
    });
    auto *page = f.open(new RankingPage);
    RankingPageState *s = page->state();
    QTRY_VERIFY(s->rows().has_value());
    s->selectTab(QStringLiteral("A1"));
    s->selectTab(QStringLiteral("A2"));
    QTRY_VERIFY(s->rows().has_value());
    // "A21" is the level A2 followed by rank 1. The comparison does not wait for the name, so it
    // also needs the rows of the earlier tab to be gone once A2 is selected; otherwise "all1"
    // would still be read here.
    QCOMPARE(s->rows()->first().value("name").toString(), QStringLiteral("A21"));
    const int before = f.server.count("ranking");
    // Exactly one answer was held, the one for A1. It is delivered now, after the rows for A2 are
    // already in place, and must not replace them.
    QCOMPARE(f.server.releaseHeld(), 1);
    QVERIFY(f.server.waitDelivered());
    // A further answer for the shown tab changes nothing either.
    qvtest::awaitTask(s->load());
    // The explicit load accounts for one request, so the late answer has not set off another.
    QCOMPARE(f.server.count("ranking"), before + 1);
    QCOMPARE(s->rows()->first().value("name").toString(), QStringLiteral("A21"));
}

void RankingPageTest::addFriend()
{
    HomeFixture f;
    f.server.on("ranking", Reply::ok(entries(6)));
    f.server.on("friend_add", Reply::ok(QJsonObject()));
    auto *page = f.open(new RankingPage);
    RankingPageState *s = page->state();
    QTRY_VERIFY(s->rows().has_value());
    // Remembered to show at the end that the new relation appears without the ranking being
    // fetched again.
    const int loads = f.server.count("ranking");
    auto rows = page->findChildren<LeaderboardRow *>();
    // Of six entries the first three stand on the podium, which leaves rows for users 103, 104 and
    // 105.
    QCOMPARE(rows.size(), 3);
    QVERIFY(rows.first()->addButton());
    QTest::mouseClick(rows.first()->addButton(), Qt::LeftButton);
    QTRY_VERIFY(f.toasts().contains(textFor("w_friends_toast_request_sent")));
    // The first row below the podium is the fourth entry, 100 + 3, so a request with another id
    // would mean that rows and entries are out of step.
    QCOMPARE(f.server.requests("friend_add").first().json().value("to_user_id").toInt(), 103);
    // The rows are looked up anew on each try, so the check does not depend on the earlier row
    // pointers outliving a rebuild.
    QTRY_VERIFY(!page->findChildren<LeaderboardRow *>().isEmpty()
        && page->findChildren<LeaderboardRow *>().first()->relationText() == textFor("w_friends_relation_pending"));
    QCOMPARE(f.server.count("ranking"), loads);
}

void RankingPageTest::addFriendFails()
{
    HomeFixture f;
    // Four entries leave a single row below the podium, user 103, so findChild cannot pick the
    // wrong one.
    f.server.on("ranking", Reply::ok(entries(4)));
    f.server.on("friend_add", Reply::fail(QStringLiteral("Nope"), 200));
    auto *page = f.open(new RankingPage);
    QTRY_VERIFY(page->state()->rows().has_value());
    QTest::mouseClick(page->findChild<LeaderboardRow *>()->addButton(), Qt::LeftButton);
    QTRY_VERIFY(f.toasts().contains(QStringLiteral("Nope")));
    // The busy mark is waited for separately, as the toast alone does not prove that the add has
    // ended.
    QTRY_VERIFY(!page->state()->isAdding(103));
    // After a failure the row is back where it began: a button that can be pressed again and no
    // relation text. It is fetched again because the row may have been rebuilt meanwhile.
    auto *row = page->findChild<LeaderboardRow *>();
    QVERIFY(row->addButton() && !row->isAddBusy());
    QVERIFY(row->relationText().isEmpty());
}

void RankingPageTest::twoAddsEachBusyUntilItsAnswer()
{
    HomeFixture f;
    f.server.on("ranking", Reply::ok(entries(6)));
    // Only the request for user 103 is held, so the add started second is the first to finish.
    f.server.on("friend_add", [](const qvtest::FakeApiServer::Request &r) {
        return r.json().value("to_user_id").toInt() == 103 ? Reply::ok(QJsonObject()).heldBack() : Reply::ok(QJsonObject());
    });
    auto *page = f.open(new RankingPage);
    RankingPageState *s = page->state();
    QTRY_VERIFY(s->rows().has_value());
    auto first = s->addFriend(103);
    auto second = s->addFriend(104);
    // Waiting for the second add alone shows that the busy state is kept per user: 104 is free
    // again while 103 still waits.
    qvtest::awaitTask(std::move(second));
    QVERIFY(s->isAdding(103));
    QVERIFY(!s->isAdding(104));
    // The first row is still busy: a second tap sends nothing.
    auto rows = page->findChildren<LeaderboardRow *>();
    QVERIFY(rows.at(0)->isAddBusy());
    QTest::mouseClick(rows.at(0)->addButton(), Qt::LeftButton);
    // The direct call checks the state's own guard, beside the one behind the button. It has to
    // finish while the first add is still unanswered, or this wait would not end.
    qvtest::awaitTask(s->addFriend(103));
    // One request for 103 and one for 104; neither the tap nor the repeated call has added a
    // third.
    QCOMPARE(f.server.count("friend_add"), 2);
    QCOMPARE(f.server.releaseHeld(), 1);
    // The first add can only complete after the release above, and its end clears the busy mark.
    qvtest::awaitTask(std::move(first));
    QVERIFY(!s->isAdding(103));
}

void RankingPageTest::paging()
{
    HomeFixture f;
    f.server.on("ranking", Reply::ok(entries(14)));
    auto *page = f.open(new RankingPage);
    RankingPageState *s = page->state();
    QTRY_VERIFY(s->rows().has_value());
    // Three of the 14 entries go to the podium and the other 11 are split into pages of ten, hence
    // two pages.
    QCOMPARE(labelText(page, "rankPageLabel"), QStringLiteral("1 of 2"));
    QCOMPARE(page->findChildren<LeaderboardRow *>().size(), 10);
    QTest::mouseClick(page->findChild<QWidget *>(QStringLiteral("rankNext")), Qt::LeftButton);
    QTRY_COMPARE(labelText(page, "rankPageLabel"), QStringLiteral("2 of 2"));
    // Ten rows were on the first page, so one of the eleven is left for the second.
    QCOMPARE(page->findChildren<LeaderboardRow *>().size(), 1);
    // A refresh with fewer entries shows the last page there is.
    f.server.on("ranking", Reply::ok(entries(5)));
    qvtest::awaitTask(s->load());
    // The state still holds page index 1 although five entries fill just one page. The view falls
    // back by itself: it shows the two entries after the podium and no page count.
    QCOMPARE(s->page(), 1);
    QCOMPARE(labelText(page, "rankPageLabel"), QStringLiteral("<none>"));
    QCOMPARE(page->findChildren<LeaderboardRow *>().size(), 2);
    f.server.on("ranking", Reply::ok(entries(3)));
    qvtest::awaitTask(s->load());
    // With three entries the podium takes them all, so it stands alone without any row.
    QVERIFY(page->findChild<LeaderboardPodium *>());
    QCOMPARE(page->findChildren<LeaderboardRow *>().size(), 0);
}

void RankingPageTest::emptyAnswer()
{
    HomeFixture f;
    f.server.on("ranking", Reply::ok(QJsonArray()));
    auto *page = f.open(new RankingPage);
    // Waiting for either outcome lets a failed load show up in the next check instead of as a
    // timeout.
    QTRY_VERIFY(page->state()->rows().has_value() || page->state()->error());
    QVERIFY(!page->state()->error());
    // An empty answer is a value of size 0, distinct from rows() having no value while nothing has
    // loaded. The page answers it with a message panel in place of the podium.
    QCOMPARE(page->state()->rows()->size(), 0);
    QVERIFY(page->findChild<MessagePanel *>());
    QVERIFY(!page->findChild<LeaderboardPodium *>());
    // Pushed, the page has its own bar and refresh.
    QVERIFY(page->appBar()->isVisible());
}

void RankingPageTest::rankingCardOnlyStreak()
{
    HomeFixture f;
    // Only the streak sort succeeds, which shows that one sort's list does not depend on the
    // others.
    f.server.on("ranking", [](const qvtest::FakeApiServer::Request &r) {
        return r.queryValue(QStringLiteral("sort")) == QLatin1String("streak") ? Reply::ok(entries(3))
                                                                                 : Reply::fail(QStringLiteral("no"), 500);
    });
    auto *card = new HomeRankingCard;
    f.navigator->setHome(card);
    QTRY_VERIFY(card->hasList("streak"));
    QCOMPARE(f.server.requests("ranking").first().queryValue("lang"), QStringLiteral("de"));
    // Streak has not been selected yet, so the card still spins for its current sort instead of
    // showing the one list it has.
    QVERIFY(card->findChild<QWidget *>(QStringLiteral("rankSpinnerArea")));
    card->selectSort(QStringLiteral("streak"));
    QTRY_VERIFY(card->findChild<DividedCard *>(QStringLiteral("rankCardRows")));
    // One spot card for each of the three entries.
    QCOMPARE(card->findChildren<HomeSpotCard *>().size(), 3);
}

void RankingPageTest::rankingCardRowsAndEmpty()
{
    HomeFixture f;
    QList<int> tabs;
    // The selector keeps a reference to the local list, so it is replaced by an empty one further
    // down, before that list goes out of scope.
    setShellTabSelector([&tabs](int t) { tabs << t; });
    f.server.on("ranking", [](const qvtest::FakeApiServer::Request &r) {
        return r.queryValue(QStringLiteral("sort")) == QLatin1String("points") ? Reply::ok(entries(7))
                                                                                 : Reply::ok(QJsonArray());
    });
    auto *card = new HomeRankingCard;
    f.navigator->setHome(card);
    QTRY_VERIFY(card->hasList("points"));
    // Seven entries arrive but the card stops at the first five.
    QTRY_COMPARE(card->findChildren<HomeSpotCard *>().size(), 5);
    card->selectSort(QStringLiteral("league"));
    // hasList is true for an empty answer as well; that is what separates the empty card from the
    // spinner.
    QTRY_VERIFY(card->hasList("league"));
    QVERIFY(card->findChild<QWidget *>(QStringLiteral("rankEmptyCard")));
    QTest::mouseClick(card->findChild<AppButton *>(QStringLiteral("rankEmptyPlay")), Qt::LeftButton);
    QTest::mouseClick(card->findChild<AppButton *>(QStringLiteral("rankEmptyPractice")), Qt::LeftButton);
    // The play button asks for shell tab 1 and the practice button for tab 2, in the order they
    // were clicked.
    QCOMPARE(tabs, (QList<int> { 1, 2 }));
    setShellTabSelector({});
    // The header opens the full ranking.
    QTest::mouseClick(card->findChild<QWidget *>(QStringLiteral("rankCardLink")), Qt::LeftButton);
    QTRY_VERIFY(qobject_cast<RankingPage *>(f.navigator->top()));
}

void RankingPageTest::rankingCardUnderRating()
{
    HomeFixture f;
    f.server.on("ranking", Reply::ok(entries(2)));
    auto *card = new HomeRankingCard;
    f.navigator->setHome(card);
    // The rating list has to be there before its sort is selected, because the checks after
    // selectSort do not wait.
    QTRY_VERIFY(card->hasList("rating"));
    QVERIFY(!card->findChildren<QWidget *>(QStringLiteral("rankRatingChip")).isEmpty());
    card->selectSort(QStringLiteral("rating"));
    // While sorting by rating the value itself is the rating, so the extra chip goes away. The
    // first entry then shows 90 - 0 = 90.
    QVERIFY(card->findChildren<QWidget *>(QStringLiteral("rankRatingChip")).isEmpty());
    QCOMPARE(labelText(card, "rankValue"), QStringLiteral("90"));
}

void RankingPageTest::topTeachers()
{
    HomeFixture f;
    QJsonArray list;
    const int counts[] = { 0, 3, 9, 3, 1 };
    // The names run from T0 to T4 and the ids are i + 1, except for T1, whose id is null.
    for (int i = 0; i < 5; ++i)
        list.append(QJsonObject { { "id", i == 1 ? QJsonValue() : QJsonValue(i + 1) }, { "name", QString("T%1").arg(i) },
            { "student_count", counts[i] } });
    f.server.on("teachers", Reply::ok(list));
    auto *card = new HomeTopTeachersCard;
    f.navigator->setHome(card);
    // Sorted by students the counts are 9, 3, 3, 1, 0 and the card keeps the top three: T2, then
    // T1 and T3, which tie.
    QTRY_COMPARE(card->teachers().size(), 3);
    QCOMPARE(card->teachers().at(0).value("student_count").toInt(), 9);
    QCOMPARE(card->teachers().at(1).value("student_count").toInt(), 3);
    QCOMPARE(card->teachers().at(2).value("student_count").toInt(), 3);
    auto rows = card->findChildren<HomeSpotCard *>(QStringLiteral("teacherRow"));
    QCOMPARE(rows.size(), 3);
    // None of the teachers carries a rating, and the card shows 50 in that case.
    QCOMPARE(labelText(card, "teacherRating"), QStringLiteral("50"));
    // T1 has no id: its row opens nothing; the others open the teacher.
    int noId = card->teachers().at(1).value("id").isNull() ? 1 : 2;
    QTest::mouseClick(rows.at(noId), Qt::LeftButton, {}, QPoint(200, 20));
    // Gives a wrongly started navigation the chance to happen before the depth is checked.
    QCoreApplication::processEvents();
    QCOMPARE(f.navigator->depth(), 1);
    QTest::mouseClick(rows.at(0), Qt::LeftButton, {}, QPoint(200, 20));
    QTRY_VERIFY(qobject_cast<TeacherProfilePage *>(f.navigator->top()));
    // The leading teacher is T2, whose id is 2 + 1 = 3.
    QCOMPARE(qobject_cast<TeacherProfilePage *>(f.navigator->top())->teacherId(), 3);
}

void RankingPageTest::leaderboardCardCache()
{
    HomeFixture f;
    // The key is made of the language and the sort. It has to be filled before the card is set as
    // home, since the saved list is expected right after that.
    dbCachePut(QStringLiteral("home_rank_de_points"), entries(2, QStringLiteral("cached")));
    f.server.on("ranking", Reply::ok(entries(4, QStringLiteral("fresh"))).heldBack());
    f.server.on("teachers", Reply::ok(QJsonArray()));
    auto *card = new HomeLeaderboardCard;
    f.navigator->setHome(card);
    // No waiting here: the saved rows and their age are on screen while every ranking answer is
    // still held.
    QVERIFY(card->hasList("points"));
    QCOMPARE(card->list("points").first().value("name").toString(), QStringLiteral("cached1"));
    QVERIFY(card->cacheTime().has_value());
    QVERIFY(card->findChild<CacheAgeNote *>());
    // One request for each of the four sorts, points included, although points already has a saved
    // list.
    QTRY_COMPARE(f.server.count("ranking"), 4);
    QCOMPARE(f.server.releaseHeld(), 4);
    // The age goes away once a fresh answer has replaced the saved rows, and the note goes with
    // it.
    QTRY_VERIFY(!card->cacheTime().has_value());
    QTRY_COMPARE(card->list("points").first().value("name").toString(), QStringLiteral("fresh1"));
    QVERIFY(!card->findChild<CacheAgeNote *>());
    QTRY_VERIFY(card->hasList("league"));
}

void RankingPageTest::leaderboardCardOldScope()
{
    HomeFixture f;
    f.server.on("ranking", [](const qvtest::FakeApiServer::Request &r) {
        // The language becomes the name prefix, so "de1" and "all1" tell which scope a row belongs
        // to.
        const QString lang = r.queryValue(QStringLiteral("lang"));
        const Reply reply = Reply::ok(entries(3, lang));
        return lang == QLatin1String("de") ? reply.heldBack() : reply;
    });
    auto *card = new HomeLeaderboardCard;
    f.navigator->setHome(card);
    // All four German requests must have reached the server before the scope changes, or fewer
    // than four answers would be held.
    QTRY_COMPARE(f.server.count("ranking"), 4);
    card->selectScope(QStringLiteral("all"));
    QTRY_VERIFY(card->hasList("points") && card->hasList("streak") && card->hasList("rating") && card->hasList("league"));
    QCOMPARE(f.server.releaseHeld(), 4);
    // The saved entries prove that the late German answers were handled, so the lists are compared
    // after they had their chance to interfere.
    QTRY_VERIFY(dbCacheGet(QStringLiteral("home_rank_de_league")).has_value());
    QTRY_VERIFY(dbCacheGet(QStringLiteral("home_rank_de_points")).has_value());
    for (const QString &sort : { "points", "streak", "rating", "league" })
        QCOMPARE(card->list(sort).first().value("name").toString(), QStringLiteral("all1"));
    // A late answer is still worth keeping: it is saved under the key of the scope it was asked
    // for, but the lists on screen stay with the scope now selected.
    QCOMPARE(dbCacheGet(QStringLiteral("home_rank_de_points"))->toArray().first().toObject().value("name").toString(),
        QStringLiteral("de1"));
}

void RankingPageTest::leaderboardCardResponseCache()
{
    HomeFixture f;
    // The client keeps an answer for points and streak, then the server cannot be reached.
    f.server.on("ranking", Reply::ok(entries(3, QStringLiteral("stored"))));
    // Sort and language must match what the card asks for later, otherwise the client would have
    // no earlier answer to fall back on.
    for (const char *sort : { "points", "streak" })
        qvtest::awaitTask(ApiClient::instance().get(QStringLiteral("ranking"),
            { { QStringLiteral("sort"), QString::fromLatin1(sort) }, { QStringLiteral("lang"), QStringLiteral("de") } }));
    // Points now has two old sources, told apart by name: "stored" from the client's kept answer
    // and "saved" from the card's own list.
    dbCachePut(QStringLiteral("home_rank_de_points"), entries(2, QStringLiteral("saved")));
    f.server.on("ranking", Reply::drop());
    f.server.on("teachers", Reply::drop());
    auto *card = new HomeLeaderboardCard;
    f.navigator->setHome(card);
    QVERIFY(card->cacheTime().has_value());
    // The streak sort had no list: the old answer fills it, without touching the saved rows.
    QTRY_VERIFY(card->hasList("streak"));
    // At least one request per sort must have gone out; further ones do no harm to the test.
    QTRY_VERIFY(f.server.count("ranking") >= 4);
    // Sees one more dropped request through to its end, which gives the card's own failures time
    // to arrive. Both handlers are empty because the result does not matter here.
    qvtest::awaitTask(ApiClient::instance().get(QStringLiteral("teachers")).then([](QJsonValue) {}, [](const std::exception &) {}));
    // The saved rows win over the client's kept answer, and their age stays because nothing fresh
    // has come in.
    QCOMPARE(card->list("points").first().value("name").toString(), QStringLiteral("saved1"));
    QVERIFY(card->cacheTime().has_value());
    // A list filled from an old answer is not written back, as it would otherwise pass for a newly
    // saved one.
    QVERIFY(!dbCacheGet(QStringLiteral("home_rank_de_streak")).has_value());
}

void RankingPageTest::leaderboardCardEndsWithoutServer()
{
    HomeFixture f;
    // No saved list and no server: the card ends in its error view instead of spinning on.
    f.server.on("ranking", Reply::drop());
    f.server.on("teachers", Reply::drop());
    auto *card = new HomeLeaderboardCard;
    f.navigator->setHome(card);
    // At first the card cannot know that the load will fail, so it starts with the spinner.
    QVERIFY(card->findChild<QWidget *>(QStringLiteral("rankSpinnerArea")));
    QTRY_VERIFY(card->loadFailed("points"));
    QTRY_VERIFY(card->findChild<ErrorView *>());
    QTRY_VERIFY(!card->findChild<QWidget *>(QStringLiteral("rankSpinnerArea")));
    // A saved list is kept over a failed load.
    dbCachePut(QStringLiteral("home_rank_de_points"), entries(2, QStringLiteral("saved")));
    // Leaving the German scope and coming back makes the card read its saved list again; the entry
    // was added after the first read.
    card->selectScope(QStringLiteral("all"));
    card->selectScope(QStringLiteral("de"));
    QVERIFY(card->hasList("points"));
    // Streak has nothing saved and does fail, which shows that the new round of requests has run
    // into the missing server. Points, with its saved rows, does not count as failed.
    QTRY_VERIFY(card->loadFailed("streak"));
    QVERIFY(!card->loadFailed("points"));
}

QV_TEST(RankingPageTest)
#include "ranking_page_test.moc"
