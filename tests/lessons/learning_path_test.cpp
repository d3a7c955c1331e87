/*
 * Runs the learning path page, its state object and its exams tab against a fake API server, and
 * checks a few text lookups with plain data rows. A test first registers the server's answers,
 * since opening the page starts a load, then waits for the state to hold data, acts on the
 * widgets, and compares tiles, state and logged requests. Tests of late answers hold one reply
 * back, let a newer one win, then release the old one and check that nothing changes. AppState,
 * LocalDb and ApiClient are singletons that the page and the tests both reach, so a test steers
 * the page by changing them.
 */
#include "state/app_state.h"
#include "db/local_db.h"
#include "exams/exams_pages.h"
#include "ui/values/localized_field.h"
#include "lessons/path/learning_path_page.h"
#include "lessons/path/learning_path_page_state.h"
#include "lessons/path/path_exams_tab.h"
#include "quiz/quiz_page_state.h"
#include "quiz/quiz_pages.h"
#include "quiz/result_fixture.h"
#include "support/qv_test.h"
#include "support/reply_watch.h"
#include "api/api_client.h"
#include "support/widget_steps.h"
#include "ui/kit/app_button.h"
#include "ui/kit/elements.h"
#include "ui/kit/error_views.h"
#include "ui/texts/text_lookup.h"

#include <QJsonArray>
#include <QLineEdit>

using namespace resulttest;
using Reply = qvtest::FakeApiServer::Reply;

namespace {

// The index appears in every topic name, so a tile label such as "Topic 7" tells which entry it
// shows. The Persian name under "subcategory" is also the one that local questions are matched by.
QJsonObject pathTopic(int index, const QString &level = QStringLiteral("A1"), int crowns = 0)
{
    return QJsonObject { { "index", index }, { "level", level }, { "category_id", 3 },
        { "subcategory", QStringLiteral("موضوع %1").arg(index) },
        { "subcategory_en", QStringLiteral("Topic %1").arg(index) },
        { "subcategory_de", QStringLiteral("Thema %1").arg(index) }, { "category_name_fa", "دسته" },
        { "color", "#3366FF" }, { "crowns", crowns } };
}

// Topics get the indexes 1 to n and crowns that cycle from 0 to 3. The two level entries are
// fixed, whatever level is passed, so the strip shows the same counts in every test. currentIndex
// may be a number that no topic has.
QJsonObject unitsAnswer(int topics, const QString &level = QStringLiteral("A1"), QJsonValue currentIndex = 1)
{
    QJsonArray items;
    for (int i = 0; i < topics; ++i)
        items << pathTopic(i + 1, level, i % 4);
    return QJsonObject { { "current_level", level }, { "current_index", currentIndex },
        { "levels",
            QJsonArray { QJsonObject { { "level", "A1" }, { "total", 20 }, { "mastered", 5 } },
                QJsonObject { { "level", "A2" }, { "total", 0 }, { "mastered", 0 } } } },
        { "items", items } };
}

// The search delay is static and would outlast a test, so the constructor shortens it to 30 ms and
// the destructor sets 350 ms again. A test that wants another delay sets it after creating the
// fixture.
struct PathFixture : ResultFixture {
    PathFixture() { LearningPathPageState::setSearchDelay(std::chrono::milliseconds(30)); }
    ~PathFixture() { LearningPathPageState::setSearchDelay(std::chrono::milliseconds(350)); }
    LearningPathPage *open()
    {
        page = new LearningPathPage;
        stack.push(page);
        return page;
    }
    // Dereferences the page, so open() has to come first and the page must not have been closed;
    // the helpers below rely on the same.
    LearningPathPageState *state() const { return page->state(); }
    // Keeps to tiles that are on screen, so the counts match what the learner sees. Callers take
    // the first entry as the first topic of the current page.
    QList<PathTopicTile *> tiles() const
    {
        QList<PathTopicTile *> out;
        for (PathTopicTile *t : page->findChildren<PathTopicTile *>())
            if (t->isVisible())
                out << t;
        return out;
    }
    QStringList tileLabels() const
    {
        QStringList out;
        for (PathTopicTile *t : tiles())
            out << t->label();
        return out;
    }
    QString pageOf() const
    {
        auto *l = page->findChild<QLabel *>(QStringLiteral("pathPageOf"));
        return l ? l->text() : QStringLiteral("<none>");
    }
    // Taps the first tile once the current rebuild shows it.
    bool tapFirstTile()
    {
        // The QTRY macros leave the function with a bare return and cannot be used in one that
        // returns bool. On a timeout nothing is tapped and the caller gets false.
        if (!QTest::qWaitFor([&] { return !tiles().isEmpty(); }))
            return false;
        qvtest::tap(tiles().first());
        return true;
    }
    // Replaces the whole text at once, so typing letter by letter takes one call for each stage,
    // as in "a" and then "ab".
    void type(const QString &text) { page->searchField()->edit()->setText(text); }
    // Only registers the level as downloaded. No questions are added, so a test that needs some
    // inserts them itself.
    void addPack(const QString &level)
    {
        LocalDb::instance().execute(
            QStringLiteral("INSERT INTO packs (level, version, count) VALUES (?, '1', 0)"), { level });
    }
    // Turns null by itself when the page is deleted. Tests that open a second page wait for this
    // first, because open() overwrites the pointer.
    QPointer<LearningPathPage> page;
};

} // namespace

class LearningPathTest : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void labels_data();
    void labels();
    void pager_data();
    void pager();
    void pagerButtonsMove();
    void cachedAnswerWhenTheServerFails();
    void clientCachedReplyIsMarkedCached();
    void errorWithoutCacheOrData();
    void searchSendsOneRequestForTheLastText();
    void spacesAreNoSearch();
    void failedSearchFiltersTheLoadedTopics();
    void lateSearchAnswerIsDropped();
    void lateLoadAnswerIsDropped();
    void chosenLevelReloads();
    void learnedLanguageSwitchReloads();
    void openTopicSignedInWithPack();
    void openTopicOfflineWithoutPack();
    void openTopicAsGuestGoesOnline();
    void examsTabRequests_data();
    void examsTabRequests();
    void examsTabFiltersByLevel();
    void examsTabQuickSkillTaps();
    void examsTabLevelOutsideTheChips();
    void examsTabReloadsAfterAnExam();
    void localizedFieldOrder_data();
    void localizedFieldOrder();
};

// The label follows the interface language and then falls back, while the art name ignores that
// language: it takes German, then English, then Persian.
void LearningPathTest::labels_data()
{
    QTest::addColumn<QJsonObject>("entry");
    QTest::addColumn<QString>("ui");
    QTest::addColumn<QString>("label");
    QTest::addColumn<QString>("art");
    // The three names differ, so a lookup that takes the wrong field cannot pass by chance.
    const QJsonObject all { { "subcategory", "فا" }, { "subcategory_en", "En" }, { "subcategory_de", "De" } };
    const QJsonObject faOnly { { "subcategory", "فا" } };
    QTest::newRow("fa") << all << "fa"
                        << "فا"
                        << "De";
    QTest::newRow("en") << all << "en"
                        << "En"
                        << "De";
    QTest::newRow("de") << all << "de"
                        << "De"
                        << "De";
    // No Chinese field exists among the names, so the label comes from the English one.
    QTest::newRow("overlay reads English") << all << "zh"
                                           << "En"
                                           << "De";
    QTest::newRow("en falls back to Persian") << faOnly << "en"
                                              << "فا"
                                              << "فا";
    QTest::newRow("de falls back to Persian") << faOnly << "de"
                                              << "فا"
                                              << "فا";
    QTest::newRow("nothing") << QJsonObject {} << "en"
                             << ""
                             << "";
    // Tells the two orders apart: in Persian the label is the Persian name, but the art name
    // prefers English to it.
    QTest::newRow("art without German") << QJsonObject { { "subcategory", "فا" }, { "subcategory_en", "En" } } << "fa"
                                        << "فا"
                                        << "En";
}

void LearningPathTest::labels()
{
    QFETCH(QJsonObject, entry);
    QFETCH(QString, ui);
    QFETCH(QString, label);
    QFETCH(QString, art);
    QCOMPARE(topicLabel(entry, ui), label);
    QCOMPARE(topicArtName(entry), art);
}

// A page holds 20 topics, so 50 topics make pages of 20, 20 and 10. The page opens where the
// current topic lies, found by its position from 0: position 44 divided by 20 gives 2, the third
// page, whose first tile is topic 41.
void LearningPathTest::pager_data()
{
    QTest::addColumn<int>("topics");
    QTest::addColumn<QJsonValue>("currentIndex");
    QTest::addColumn<int>("firstShown"); // index of the first tile, 0: no tiles
    QTest::addColumn<int>("shown");
    QTest::addColumn<QString>("pageOf"); // "<none>": no pager row
    QTest::addColumn<bool>("badge");
    // The current index is 1, but without topics there is no tile to carry the badge.
    QTest::newRow("0 topics") << 0 << QJsonValue(1) << 0 << 0 << "<none>" << false;
    QTest::newRow("20 topics: one page") << 20 << QJsonValue(1) << 1 << 20 << "<none>" << true;
    QTest::newRow("21 topics: two pages") << 21 << QJsonValue(1) << 1 << 20 << "Page 1 of 2" << true;
    // Index 21 sits at position 20, just past the first page, so it stands alone on the second.
    QTest::newRow("21 topics, current on the second") << 21 << QJsonValue(21) << 21 << 1 << "Page 2 of 2" << true;
    // The entry at position 44 (index 45) opens the third page.
    QTest::newRow("50 topics, current at position 44") << 50 << QJsonValue(45) << 41 << 10 << "Page 3 of 3" << true;
    QTest::newRow("no entry matches: first page, no badge")
        << 50 << QJsonValue(99) << 1 << 20 << "Page 1 of 3" << false;
}

void LearningPathTest::pager()
{
    QFETCH(int, topics);
    QFETCH(QJsonValue, currentIndex);
    QFETCH(int, firstShown);
    QFETCH(int, shown);
    QFETCH(QString, pageOf);
    QFETCH(bool, badge);
    PathFixture f;
    f.server.on("units", Reply::ok(unitsAnswer(topics, "A1", currentIndex)));
    f.open();
    QTRY_VERIFY(f.state()->data());
    // The state can hold its data before the tiles are built, so the tile count is awaited
    // separately.
    QTRY_COMPARE(f.tileLabels().size(), shown);
    if (shown > 0)
        QCOMPARE(f.tileLabels().first(), QStringLiteral("Topic %1").arg(firstShown));
    QCOMPARE(f.pageOf(), pageOf);
    const bool hasBadge = bool(f.page->findChild<QLabel *>(QStringLiteral("pathStartHere")));
    QCOMPARE(hasBadge, badge);
    // The badge and the current tile go together: either one visible tile is current or, with an
    // empty list or the unmatched index 99, none is.
    int current = 0;
    for (PathTopicTile *t : f.tiles())
        current += t->isCurrent();
    QCOMPARE(current, badge ? 1 : 0);
    if (topics == 0) {
        auto *panel = f.page->findChild<MessagePanel *>(QStringLiteral("pathEmpty"));
        QVERIFY(panel);
        // Compares with the text looked up by key, so a new wording does not break the test.
        QCOMPARE(panel->title(), textFor(QStringLiteral("w_path_page_empty_title")));
        QVERIFY(panel->body().isEmpty());
    }
    // True only for the row with current index 21; the other row with 21 topics shows 20 tiles.
    if (topics == 21 && shown == 1) {
        // An odd last tile leaves the right half of its row empty: it stands in the first column.
        auto *grid = f.page->findChild<QWidget *>(QStringLiteral("pathGrid"));
        // Adding 1 allows for rounding of the half width. A tile stretched over the whole row
        // would fail.
        QVERIFY(f.tiles().first()->width() < grid->width() / 2 + 1);
    }
    // The level strip: a level with total 0 shows zero over zero.
    QStringList counts;
    for (QLabel *l : f.page->findChildren<QLabel *>(QStringLiteral("pathLevelCount")))
        counts << l->text();
    // These are the fixed level entries from unitsAnswer(), and they show even in the row without
    // topics.
    QCOMPARE(counts, (QStringList { "5 of 20", "0 of 0" }));
    // No chip was tapped: A1 is selected because the answer names it as the current level.
    QCOMPARE(f.page->findChild<QWidget *>(QStringLiteral("pathLevel_A1"))->property("selected").toBool(), true);
}

void LearningPathTest::pagerButtonsMove()
{
    PathFixture f;
    f.server.on("units", Reply::ok(unitsAnswer(50, "A1", 1)));
    f.open();
    AppButton *next = nullptr;
    // The inner parentheses make the assignment one expression, which the macro repeats until the
    // button exists.
    QTRY_VERIFY((next = f.page->findChild<AppButton *>(QStringLiteral("pathNext"))));
    QVERIFY(!f.page->findChild<AppButton *>(QStringLiteral("pathPrev"))->isEnabled());
    next->click();
    QTRY_COMPARE(f.pageOf(), QStringLiteral("Page 2 of 3"));
    // value(0) gives an empty string for an empty list, so a poll that finds no tiles goes on
    // waiting instead of reading past the end.
    QTRY_COMPARE(f.tileLabels().value(0), QStringLiteral("Topic 21"));
    // Rebuilds for other reasons keep the page.
    f.state()->selectTab(LearningPathPageState::Tab::topics);
    QTRY_COMPARE(f.pageOf(), QStringLiteral("Page 2 of 3"));
    // Looks the button up again rather than using the earlier pointer, since turning the page may
    // have replaced it.
    f.page->findChild<AppButton *>(QStringLiteral("pathNext"))->click();
    QTRY_COMPARE(f.pageOf(), QStringLiteral("Page 3 of 3"));
    QVERIFY(!f.page->findChild<AppButton *>(QStringLiteral("pathNext"))->isEnabled());
}

void LearningPathTest::cachedAnswerWhenTheServerFails()
{
    PathFixture f;
    // A first load stores the answer under its key and under the answer's level.
    f.server.on("units", Reply::ok(unitsAnswer(3, "A2")));
    f.open();
    QTRY_VERIFY(f.state()->data());
    QCOMPARE(f.state()->shownLevel(), std::optional<QString>(QStringLiteral("A2")));
    // The first load asks for no particular level, which is what "units_current" stands for. The
    // second row, under A2, comes from the level named in the answer.
    QVERIFY(readApiCache(QStringLiteral("units_current")));
    QVERIFY(readApiCache(QStringLiteral("units_A2")));
    QVERIFY(!f.state()->fromCache());
    QVERIFY(!f.page->findChild<QWidget *>(QStringLiteral("pathCached")));
    f.stack.closePage(f.page);
    // Waits until the first page is really deleted, so the second one starts with no data of its
    // own and has to read the stored rows.
    QTRY_VERIFY(!f.page);
    // Refused by the server now (not cached by the client), the page falls back to its own rows.
    f.server.on("units", Reply::fail(QStringLiteral("Kaputt"), 500));
    f.open();
    QTRY_VERIFY(f.state()->data());
    QVERIFY(f.state()->fromCache());
    QTRY_VERIFY(f.page->findChild<QWidget *>(QStringLiteral("pathCached")));
    QTRY_COMPARE(f.tileLabels().size(), 3);
    // Stored rows replace the failure: with something to show, the page reports the cached state
    // and no error.
    QVERIFY(!f.state()->error());
}

void LearningPathTest::clientCachedReplyIsMarkedCached()
{
    PathFixture f;
    f.server.on("units", Reply::ok(unitsAnswer(2)));
    f.open();
    QTRY_VERIFY(f.state()->data());
    QVERIFY(!f.state()->fromCache());
    f.stack.closePage(f.page);
    QTRY_VERIFY(!f.page);
    // Unreachable: the client answers from its response cache; the page says so.
    f.server.on("units", Reply::drop());
    f.open();
    // Waits for the load to end as well as for data, so that fromCache() is not read halfway
    // through.
    QTRY_VERIFY(f.state()->data() && !f.state()->loading());
    QVERIFY(f.state()->fromCache());
    QTRY_VERIFY(f.page->findChild<QWidget *>(QStringLiteral("pathCached")));
}

// No load has succeeded in this test, so there is no earlier answer to fall back on. The lost
// connection then shows as the online-only form of the error view.
void LearningPathTest::errorWithoutCacheOrData()
{
    PathFixture f;
    f.server.on("units", Reply::drop());
    f.open();
    QTRY_VERIFY(f.state()->error());
    auto *view = f.page->findChild<ErrorView *>();
    QVERIFY(view);
    QCOMPARE(view->shown(), ErrorView::Shown::onlineOnly);
}

void LearningPathTest::searchSendsOneRequestForTheLastText()
{
    PathFixture f;
    // Longer than the fixture's 30 ms, so both texts fall within one delay and the change to
    // search mode can be seen before the answer comes.
    LearningPathPageState::setSearchDelay(std::chrono::milliseconds(300));
    // The same endpoint serves both uses, and the presence of "q" tells a search from a load.
    f.server.on("units", [](const qvtest::FakeApiServer::Request &r) {
        if (!r.queryValue("q").isEmpty())
            return Reply::ok(QJsonObject { { "items", QJsonArray { pathTopic(7) } } });
        return Reply::ok(unitsAnswer(5));
    });
    f.open();
    QTRY_VERIFY(f.state()->data());
    // Drops the first load from the log, so the count of 1 below covers searches only.
    f.server.clearLog();
    f.type("a");
    f.type("ab");
    // The switch to search mode comes at once: no level strip, the results line.
    QTRY_VERIFY(!qvtest::shown(f.page, QStringLiteral("pathLevelStrip")));
    QTRY_VERIFY(qvtest::shown(f.page, QStringLiteral("pathResultCount")));
    QTRY_VERIFY(f.state()->searchResults());
    QCOMPARE(f.server.count("units"), 1);
    QCOMPARE(f.server.last("units").queryValue("q"), QStringLiteral("ab"));
    // A search is not limited to the chosen level.
    QVERIFY(!f.server.last("units").query.hasQueryItem("level"));
    // The loaded topics run from 1 to 5, so Topic 7 can only come from the search answer.
    QTRY_COMPARE(f.tileLabels(), QStringList { QStringLiteral("Topic 7") });
    // The search box keeps its text and focus through the rebuilds.
    QCOMPARE(f.page->searchField()->edit()->text(), QStringLiteral("ab"));
    // The clear button leaves search mode.
    auto *clear = f.page->findChild<QAbstractButton *>(QStringLiteral("pathSearchClear"));
    QVERIFY(clear && clear->isVisible());
    clear->click();
    QTRY_VERIFY(!f.state()->searching());
    QVERIFY(!f.state()->searchResults());
    // Leaving the search brings back the five topics of the loaded path.
    QTRY_COMPARE(f.tileLabels().size(), 5);
}

void LearningPathTest::spacesAreNoSearch()
{
    PathFixture f;
    f.server.on("units", Reply::ok(unitsAnswer(5)));
    f.open();
    QTRY_VERIFY(f.state()->data());
    f.server.clearLog();
    f.type("   ");
    QVERIFY(!f.state()->searching());
    // No delayed request is waiting either, so the zero count below is not just a matter of
    // looking too early.
    QVERIFY(!f.state()->searchPending());
    QTRY_VERIFY(qvtest::shown(f.page, QStringLiteral("pathLevelStrip")));
    QVERIFY(f.server.waitDelivered());
    QCOMPARE(f.server.count("units"), 0);
}

void LearningPathTest::failedSearchFiltersTheLoadedTopics()
{
    PathFixture f;
    // Loads succeed with topics 1, 2, 3 and 12, while every search is refused, which leaves the
    // page with its own topics to search.
    f.server.on("units", [](const qvtest::FakeApiServer::Request &r) {
        if (!r.queryValue("q").isEmpty())
            return Reply::fail(QStringLiteral("nope"), 500);
        QJsonObject answer = unitsAnswer(3);
        QJsonArray items = answer.value("items").toArray();
        items << pathTopic(12);
        answer.insert("items", items);
        return Reply::ok(answer);
    });
    f.open();
    QTRY_VERIFY(f.state()->data());
    // The local filter ignores case and accepts part of a name: "TOPIC 1" finds Topic 1 and Topic
    // 12 but not 2 or 3.
    f.type("TOPIC 1");
    // The refused search still ends with a result list, filled from the loaded topics.
    QTRY_VERIFY(f.state()->searchResults());
    QTRY_COMPARE(f.tileLabels(), (QStringList { "Topic 1", "Topic 12" }));
    // A failed search is no reason to mark the app offline.
    QVERIFY(AppState::instance().online());
}

void LearningPathTest::lateSearchAnswerIsDropped()
{
    PathFixture f;
    f.server.on("units", Reply::ok(unitsAnswer(4)));
    f.open();
    QTRY_VERIFY(f.state()->data());
    // A queued answer is used up by the next request and goes before the one set with on(), so the
    // search for "zz" gets the held reply.
    f.server.enqueue("units", Reply::ok(QJsonObject { { "items", QJsonArray { pathTopic(9) } } }).heldBack());
    f.type("zz");
    // One load and one search. Waiting here makes sure that "zz" was sent; otherwise the next text
    // would replace it within the delay and no late answer would exist.
    QTRY_COMPARE(f.server.count("units"), 2);
    // The text changed while the answer was on its way: it is not applied.
    f.type("zzz");
    // type() only starts the delay, and no events run before this line, so the search for "zzz"
    // already meets the new answer.
    f.server.on("units", Reply::ok(QJsonObject { { "items", QJsonArray { pathTopic(3) } } }));
    QTRY_COMPARE(f.server.count("units"), 3);
    QTRY_VERIFY(f.state()->searchResults());
    QTRY_COMPARE(f.tileLabels(), QStringList { QStringLiteral("Topic 3") });
    // Created before the release, so it sees the late reply finish. Without that wait, unchanged
    // tiles could simply mean that the reply had not arrived yet.
    qvtest::ReplyWatch replies(ApiClient::instance().network());
    QCOMPARE(f.server.releaseHeld(), 1);
    QTRY_COMPARE(replies.finished("units"), 1);
    // Compares at once instead of waiting: the old answer has been received by now, and its Topic
    // 9 must not show.
    QCOMPARE(f.tileLabels(), QStringList { QStringLiteral("Topic 3") });
}

void LearningPathTest::lateLoadAnswerIsDropped()
{
    PathFixture f;
    f.server.enqueue("units", Reply::ok(unitsAnswer(2, "A1")).heldBack());
    f.server.on("units", Reply::ok(unitsAnswer(6, "A2")));
    f.open();
    // The first request has to reach the server before the level changes, so that the held A1
    // answer belongs to the older load.
    QTRY_COMPARE(f.server.count("units"), 1);
    // A newer load (the learner picks A2) answers first; the older one arrives later.
    AppState::instance().setCurrentLevel(QStringLiteral("A2"));
    QTRY_VERIFY(f.state()->data());
    QCOMPARE(f.state()->shownLevel(), std::optional<QString>(QStringLiteral("A2")));
    qvtest::ReplyWatch replies(ApiClient::instance().network());
    QCOMPARE(f.server.releaseHeld(), 1);
    // After this the client has the old answer in hand, so a level that is still A2 shows that it
    // was dropped.
    QTRY_COMPARE(replies.finished("units"), 1);
    QCOMPARE(f.state()->shownLevel(), std::optional<QString>(QStringLiteral("A2")));
    // The A2 answer has six topics and the held one two, so the count also tells which of them is
    // shown.
    QTRY_COMPARE(f.tileLabels().size(), 6);
}

void LearningPathTest::chosenLevelReloads()
{
    PathFixture f;
    // Echoes the level asked for, or A1 when none is, so the level shown reveals what the page
    // requested.
    f.server.on("units", [](const qvtest::FakeApiServer::Request &r) {
        const QString level = r.queryValue("level");
        return Reply::ok(unitsAnswer(2, level.isEmpty() ? QStringLiteral("A1") : level));
    });
    f.open();
    QTRY_VERIFY(f.state()->data());
    // The first load names no level and leaves the choice to the server.
    QVERIFY(!f.server.last("units").query.hasQueryItem("level"));
    auto *chip = f.page->findChild<QWidget *>(QStringLiteral("pathLevel_A2"));
    QVERIFY(chip);
    qvtest::tap(chip);
    QTRY_COMPARE(f.state()->shownLevel(), std::optional<QString>(QStringLiteral("A2")));
    QCOMPARE(f.server.last("units").queryValue("level"), QStringLiteral("A2"));
    // Kept after the reload for A2, so that the second tap is measured on its own.
    const int requests = f.server.count("units");
    // The chip of the level already chosen changes nothing.
    qvtest::tap(f.page->findChild<QWidget *>(QStringLiteral("pathLevel_A2")));
    // A reload would have begun with the tap.
    QVERIFY(!f.state()->loading());
    QCOMPARE(f.server.count("units"), requests);
}

void LearningPathTest::learnedLanguageSwitchReloads()
{
    PathFixture f;
    f.signIn();
    // Requests take these in turn: the first load gets A1 with 2 topics, the reload for B1 is held
    // back, and everything later gets A2 with 4 topics. Level and tile count thus both name the
    // answer in use.
    f.server.enqueue("units", Reply::ok(unitsAnswer(2, "A1")));
    f.server.enqueue("units", Reply::ok(unitsAnswer(7, "B1")).heldBack());
    f.server.on("units", Reply::ok(unitsAnswer(4, "A2")));
    f.open();
    QTRY_VERIFY(f.state()->data());
    // A reload on its way for the old language...
    AppState::instance().setCurrentLevel(QStringLiteral("B1"));
    // The reload must be on its way before the language changes, or the held answer would go to
    // the load for English.
    QTRY_COMPARE(f.server.count("units"), 2);
    // ...then the learner switches to English: the page forgets the German path and loads anew.
    AppState::instance().setUserAndNotify(QJsonObject { { "id", 7 }, { "level", "A1" }, { "learn_lang", "en" } });
    QCOMPARE(AppState::instance().currentLearnLang(), LearnLang::en);
    QTRY_COMPARE(f.server.count("units"), 3);
    QTRY_VERIFY(f.state()->data());
    QCOMPARE(f.state()->shownLevel(), std::optional<QString>(QStringLiteral("A2")));
    qvtest::ReplyWatch replies(ApiClient::instance().network());
    // The held answer belongs to the German path. If it were applied now, the learner of English
    // would see B1 with seven topics.
    QCOMPARE(f.server.releaseHeld(), 1);
    QTRY_COMPARE(replies.finished("units"), 1);
    QCOMPARE(f.state()->shownLevel(), std::optional<QString>(QStringLiteral("A2")));
    QTRY_COMPARE(f.tileLabels().size(), 4);
}

void LearningPathTest::openTopicSignedInWithPack()
{
    PathFixture f;
    f.signIn();
    f.addPack(QStringLiteral("A1"));
    // Questions 1 and 2 carry the Persian name of topic 1 and question 3 another one. All share
    // level and category, so only the subcategory can bring the quiz down to two.
    for (int id = 1; id <= 3; ++id)
        LocalDb::instance().execute(
            QStringLiteral("INSERT INTO questions (id, level, category_id, subcategory, q_type, "
                           "prompt_de, options, correct_index) VALUES (?, 'A1', 3, ?, 'choice', "
                           "'Frage', '[\"a\",\"b\"]', 1)"),
            { id, id == 3 ? QStringLiteral("anders") : QStringLiteral("موضوع 1") });
    f.server.on("units", Reply::ok(unitsAnswer(2)));
    f.open();
    QTRY_VERIFY(!f.tiles().isEmpty());
    QVERIFY(f.tapFirstTile());
    QuizPage *quiz = nullptr;
    QTRY_VERIFY((quiz = qobject_cast<QuizPage *>(f.stack.currentWidget())));
    // The local bank of the topic: its level, category and subcategory.
    QTRY_COMPARE(quiz->state()->questions().size(), 2);
    // The quiz was filled from the local database without asking the server.
    QCOMPARE(f.server.count("questions"), 0);
}

void LearningPathTest::openTopicOfflineWithoutPack()
{
    PathFixture f;
    f.signIn();
    f.server.on("units", Reply::ok(unitsAnswer(2)));
    f.open();
    QTRY_VERIFY(!f.tiles().isEmpty());
    // Goes offline only after the path has loaded, so the tiles are there to be tapped.
    AppState::instance().setOnline(false);
    // Offline without the pack: the card offering the download, and the toast on a tap.
    QTRY_VERIFY(qvtest::shown(f.page, QStringLiteral("pathPackCard")));
    QVERIFY(f.tapFirstTile());
    const QString expected
        = textFor(QStringLiteral("path_need_pack"), { { QStringLiteral("level"), QStringLiteral("A1") } });
    QTRY_COMPARE(f.toasts(), QStringList { expected });
    // The tap opened nothing: the path page is still on top of the stack.
    QCOMPARE(f.stack.currentWidget(), f.page.data());
}

void LearningPathTest::openTopicAsGuestGoesOnline()
{
    PathFixture f;
    // For a signed-in learner this pack would be enough to open the local questions. A guest is
    // asked first, even with the pack present and the app offline.
    f.addPack(QStringLiteral("A1"));
    f.server.on("units", Reply::ok(unitsAnswer(2)));
    f.open();
    QTRY_VERIFY(!f.tiles().isEmpty());
    AppState::instance().setOnline(false);
    QVERIFY(f.tapFirstTile());
    // A guest always takes the topic practice, which first asks guest or sign-in.
    AppButton *guest = nullptr;
    // Searches from the window down, because the question need not be a child of the path page.
    QTRY_VERIFY((guest = f.stack.window()->findChild<AppButton *>(QStringLiteral("guest"))));
    QVERIFY(f.toasts().isEmpty());
}

void LearningPathTest::examsTabRequests_data()
{
    QTest::addColumn<QString>("family");
    QTest::addColumn<QString>("skill");
    QTest::addColumn<QString>("action");
    // The two values are joined into one string: "osd|lesen" means family osd and section lesen,
    // and "|" alone means that both read as empty.
    QTest::addColumn<QString>("query"); // family|section
    QTest::newRow("listening, osd") << "osd"
                                    << "listening"
                                    << "listening_exams"
                                    << "|";
    // The listening request carries no family, so both families get the same list.
    QTest::newRow("listening, netzwerk: the same request") << "netzwerk_a1"
                                                           << "listening"
                                                           << "listening_exams"
                                                           << "|";
    QTest::newRow("reading") << "osd"
                             << "reading"
                             << "lesen_quizzes"
                             << "osd|lesen";
    QTest::newRow("writing") << "netzwerk_a1"
                             << "writing"
                             << "writing_exams"
                             << "netzwerk_a1|";
    // Speaking passes the family but no section; among these rows only reading sends both.
    QTest::newRow("speaking") << "osd"
                              << "speaking"
                              << "sprechen_exams"
                              << "osd|";
}

void LearningPathTest::examsTabRequests()
{
    QFETCH(QString, family);
    QFETCH(QString, skill);
    QFETCH(QString, action);
    QFETCH(QString, query);
    PathFixture f;
    f.server.on(
        action, Reply::ok(QJsonArray { QJsonObject { { "id", 5 }, { "level", "A1" }, { "title_en", "Mock 5" } } }));
    // The tab runs on its own here, without the path page around it.
    PathExamsTab tab;
    tab.show();
    PathExamsTabState *s = tab.state();
    qvtest::tap(tab.findChild<QWidget *>(QStringLiteral("examsFamily_") + family));
    QCOMPARE(s->family(), std::optional<QString>(family));
    QCOMPARE(s->level(), std::optional<QString>(QStringLiteral("A1")));
    // No request before a skill is chosen.
    QVERIFY(tab.findChild<QLabel *>(QStringLiteral("path_exams_pick_skill")));
    // Counts requests of every kind, so choosing a family alone must not reach the server at all.
    QCOMPARE(f.server.requests().size(), 0);
    qvtest::tap(tab.findChild<QWidget *>(QStringLiteral("examsSkill_") + skill));
    QTRY_VERIFY(s->exams());
    QCOMPARE(f.server.count(action), 1);
    const auto req = f.server.last(action);
    QCOMPARE(req.queryValue("family") + QLatin1Char('|') + req.queryValue("section"), query);
    QTRY_VERIFY(tab.findChild<QWidget *>(QStringLiteral("examsEntry_5")));
}

void LearningPathTest::examsTabFiltersByLevel()
{
    PathFixture f;
    // Four entries for three cases: two levels, an object without a level, and a value that is no
    // object.
    f.server.on("writing_exams",
        Reply::ok(QJsonArray { QJsonObject { { "id", 1 }, { "level", "A1" }, { "title_en", "One" } },
            QJsonObject { { "id", 2 }, { "title_en", "No level" } },
            QJsonObject { { "id", 3 }, { "level", "B1" }, { "title_en", "Three" }, { "has_completed_before", true } },
            QJsonValue("not an object") }));
    // The state works without a widget, so the filter is tested directly.
    PathExamsTabState s(nullptr);
    s.chooseFamily(QStringLiteral("osd"));
    QVERIFY(synctest::run(s.chooseSkill(QStringLiteral("writing"))).value);
    // The plain string is dropped on arrival, while the entry without a level is kept and only
    // left out of the list.
    QCOMPARE(s.exams()->size(), 3);
    const auto ids = [&s] {
        QList<qint64> out;
        for (const QJsonObject &e : s.listedExams())
            out << e.value("id").toInteger();
        return out;
    };
    QCOMPARE(ids(), QList<qint64> { 1 });
    // Another level filters again without a request; an entry without a level is never listed.
    s.chooseLevel(QStringLiteral("B1"));
    QCOMPARE(ids(), QList<qint64> { 3 });
    s.chooseLevel(QStringLiteral("C1"));
    QVERIFY(ids().isEmpty());
    // The three levels were served from one loaded list.
    QCOMPARE(f.server.count("writing_exams"), 1);
    // Back keeps the level and forgets skill and list.
    s.back();
    QVERIFY(!s.family() && !s.skill() && !s.exams());
    QCOMPARE(s.level(), std::optional<QString>(QStringLiteral("C1")));
}

void LearningPathTest::examsTabQuickSkillTaps()
{
    PathFixture f;
    f.server.enqueue(
        "listening_exams", Reply::ok(QJsonArray { QJsonObject { { "id", 1 }, { "level", "A1" } } }).heldBack());
    f.server.on("sprechen_exams", Reply::ok(QJsonArray { QJsonObject { { "id", 2 }, { "level", "A1" } } }));
    PathExamsTabState s(nullptr);
    s.chooseFamily(QStringLiteral("osd"));
    // The future is kept but not awaited, because its answer is held back until the second choice
    // is done.
    auto first = s.chooseSkill(QStringLiteral("listening"));
    QTRY_COMPARE(f.server.count("listening_exams"), 1);
    QVERIFY(synctest::run(s.chooseSkill(QStringLiteral("speaking"))).value);
    // The number grows with each choice of a skill, so the second request is the current one.
    QCOMPARE(s.requestNumber(), 2);
    QCOMPARE(s.exams()->first().value("id").toInt(), 2);
    QCOMPARE(f.server.releaseHeld(), 1);
    // The outdated call still completes, so whoever awaits it is not left hanging; its list is
    // just not taken over.
    QTRY_VERIFY(first.isReady());
    // Only the second request's answer is shown.
    QCOMPARE(s.exams()->size(), 1);
    QCOMPARE(s.exams()->first().value("id").toInt(), 2);
}

void LearningPathTest::examsTabLevelOutsideTheChips()
{
    PathFixture f;
    f.signIn();
    // German is given levels up to C2 before C2 becomes the current level.
    AppState::instance().applyLangLevels(QJsonObject { { "de", QJsonArray { "A1", "A2", "B1", "B2", "C1", "C2" } } });
    AppState::instance().setCurrentLevel(QStringLiteral("C2"));
    f.server.on("listening_exams", Reply::ok(QJsonArray { QJsonObject { { "id", 1 }, { "level", "C1" } } }));
    PathExamsTab tab;
    tab.show();
    qvtest::tap(tab.findChild<QWidget *>(QStringLiteral("examsFamily_osd")));
    QCOMPARE(tab.state()->level(), std::optional<QString>(QStringLiteral("C2")));
    // C2 is taken over as the tab's level, yet none of the offered chips may appear selected in
    // its place.
    for (const QString &level : PathExamsTabState::levels())
        QVERIFY(!tab.findChild<LevelTag *>(QStringLiteral("examsLevel_") + level)->property("selected").toBool());
    QVERIFY(synctest::run(tab.state()->chooseSkill(QStringLiteral("listening"))).value);
    // The loaded exam is for C1, so the filter for C2 leaves nothing and the tab shows its message
    // for an empty list.
    QVERIFY(tab.state()->listedExams().isEmpty());
    QTRY_VERIFY(tab.findChild<QLabel *>(QStringLiteral("path_exams_none")));
}

void LearningPathTest::examsTabReloadsAfterAnExam()
{
    PathFixture f;
    f.server.on("lesen_quizzes", Reply::ok(QJsonArray { QJsonObject { { "id", 8 }, { "level", "A1" } } }));
    auto *tab = new PathExamsTab;
    f.stack.push(tab);
    // Family and skill are chosen through the state, which is enough for the tab to build its
    // entries.
    tab->state()->chooseFamily(QStringLiteral("netzwerk_a1"));
    QVERIFY(synctest::run(tab->state()->chooseSkill(QStringLiteral("reading"))).value);
    QWidget *entry = nullptr;
    QTRY_VERIFY((entry = tab->findChild<QWidget *>(QStringLiteral("examsEntry_8"))));
    qvtest::tap(entry);
    LesenQuizPage *exam = nullptr;
    // A reading entry opens its exam as a new page on the same stack, with the id taken from the
    // entry.
    QTRY_VERIFY((exam = qobject_cast<LesenQuizPage *>(f.stack.currentWidget())));
    QCOMPARE(exam->examId(), qint64(8));
    QCOMPARE(f.server.count("lesen_quizzes"), 1);
    f.stack.closePage(exam);
    // Closing the exam brings the tab back and makes it ask for the list again, without any tap.
    QTRY_COMPARE(f.server.count("lesen_quizzes"), 2);
}

// The field of the interface language comes first, then a fallback that differs by language:
// German goes to English, Persian goes to German before English.
void LearningPathTest::localizedFieldOrder_data()
{
    QTest::addColumn<QJsonObject>("map");
    QTest::addColumn<QString>("ui");
    QTest::addColumn<QString>("expected");
    const QJsonObject all { { "title_fa", "F" }, { "title_en", "E" }, { "title_de", "D" } };
    QTest::newRow("de") << all << "de"
                        << "D";
    QTest::newRow("en") << all << "en"
                        << "E";
    QTest::newRow("fa") << all << "fa"
                        << "F";
    QTest::newRow("de without German: English") << QJsonObject { { "title_fa", "F" }, { "title_en", "E" } } << "de"
                                                << "E";
    QTest::newRow("fa without Persian: German") << QJsonObject { { "title_en", "E" }, { "title_de", "D" } } << "fa"
                                                << "D";
    // The English title is present but empty, and it counts as missing, so the Persian one is
    // used.
    QTest::newRow("en with only Persian") << QJsonObject { { "title_fa", "F" }, { "title_en", "" } } << "en"
                                          << "F";
    // Without any title the result is an empty string.
    QTest::newRow("none") << QJsonObject {} << "en"
                          << "";
}

void LearningPathTest::localizedFieldOrder()
{
    QFETCH(QJsonObject, map);
    QFETCH(QString, ui);
    QFETCH(QString, expected);
    QCOMPARE(localizedField(map, ui), expected);
}

QV_TEST(LearningPathTest)
#include "learning_path_test.moc"
