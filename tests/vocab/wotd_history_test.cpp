// The past words of the day: dots until a word is shown, the today badge, the solved counts, the
// empty panel, and an entry opening its puzzle.
#include "support/qv_test.h"
#include "ui/kit/cards.h"
#include "ui/kit/error_views.h"
#include "ui/texts/text_lookup.h"
#include "vocab/word_of_day_history_page.h"
#include "wotd_fixture.h"

#include <QJsonArray>
#include <QLabel>

using namespace wotdtest;

namespace {

// Covers the list of past puzzles on two levels. The static helpers dotsFor() and explanationFor()
// are called directly with JSON, without a server or a window. The other tests push a
// WordOfDayHistoryPage onto the fixture's navigator, wait for its "wotdHistoryItem" widgets or a
// panel, and inspect those. Replies come either from a queued answer or from puzzles registered
// with the fake server, and both have to be set up before the page is pushed.
Reply wotdHistoryReply(const QJsonArray &items)
{
    return Reply::ok(QJsonObject { { "items", items } });
}

// Reads the title through its accessible name, so the check does not depend on the widget class
// that draws it. The item must contain a "wotdHistoryTitle" child.
QString wotdHistoryTitleOf(QWidget *item)
{
    return item->findChild<QWidget *>("wotdHistoryTitle")->accessibleName();
}

} // namespace

class WotdHistoryTest : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void dots_data();
    void dots();
    void explanation_data();
    void explanation();
    void entries();
    void emptyList_data();
    void emptyList();
    void failedLoadOffersRetry();
    void entryOpensItsPuzzle();
    void lastListShownOffline();
};

// A length may arrive as a number or as numeric text. A missing or negative one gives an empty
// string, and a huge one stops at 64 dots, so a bad reply cannot build an enormous title.
void WotdHistoryTest::dots_data()
{
    QTest::addColumn<QJsonValue>("length");
    QTest::addColumn<QString>("dots");
    QTest::newRow("5") << QJsonValue(5) << QString::fromUtf8("• • • • •");
    QTest::newRow("as text") << QJsonValue("3") << QString::fromUtf8("• • •");
    QTest::newRow("missing") << QJsonValue() << QString();
    QTest::newRow("negative") << QJsonValue(-3) << QString();
    QTest::newRow("huge: cut to 64") << QJsonValue(100000000) << QStringList(64, QString::fromUtf8("•")).join(' ');
}

void WotdHistoryTest::dots()
{
    QFETCH(QJsonValue, length);
    QFETCH(QString, dots);
    QJsonObject item { { "id", 1 } };
    // A null value in the table stands for "missing": the key is left out altogether instead of
    // being sent as null.
    if (!length.isNull())
        item.insert("word_length", length);
    QCOMPARE(WordOfDayHistoryPageState::dotsFor(item), dots);
}

void WotdHistoryTest::explanation_data()
{
    QTest::addColumn<QString>("ui");
    QTest::addColumn<QJsonObject>("reveal");
    QTest::addColumn<QString>("text");
    const QJsonObject full { { "explanation_de", "Gebäude" }, { "translation_en", "house" },
        { "translation_fa", QString::fromUtf8("خانه") } };
    QTest::newRow("de") << "de" << full << QString::fromUtf8("Gebäude");
    // Only German has a fallback here: without a German explanation it takes the English
    // translation, while Persian without its own translation stays empty.
    QTest::newRow("de without explanation") << "de" << QJsonObject { { "translation_en", "house" } } << "house";
    QTest::newRow("en") << "en" << full << "house";
    QTest::newRow("fa") << "fa" << full << QString::fromUtf8("خانه");
    QTest::newRow("fa missing") << "fa" << QJsonObject { { "translation_en", "house" } } << "";
    QTest::newRow("not text") << "en" << QJsonObject { { "translation_en", 5 } } << "";
}

void WotdHistoryTest::explanation()
{
    QFETCH(QString, ui);
    QFETCH(QJsonObject, reveal);
    QFETCH(QString, text);
    setUiLanguageCode(ui);
    QCOMPARE(WordOfDayHistoryPageState::explanationFor(QJsonObject { { "reveal", reveal } }), text);
    // The language is process-wide, and this test has no fixture that would set it back.
    setUiLanguageCode("en");
}

void WotdHistoryTest::entries()
{
    WotdFixture f;
    // Three kinds of entry: today's with only a length, a solved one with its word revealed, and
    // one with nothing but an id.
    f.server.enqueue("word_of_day_history",
        wotdHistoryReply(QJsonArray {
            QJsonObject { { "id", 9 }, { "is_today", true }, { "word_length", 5 }, { "solved_count", 12 } },
            QJsonObject { { "id", 8 }, { "my_solved", true },
                { "reveal",
                    QJsonObject { { "article", "der" }, { "word_de", "Tisch" }, { "translation_en", "table" } } } },
            QJsonObject { { "id", 7 } } }));
    auto *page = new WordOfDayHistoryPage;
    f.navigator->push(page);
    QTRY_COMPARE(page->findChildren<QWidget *>("wotdHistoryItem").size(), 3);
    const QList<QWidget *> items = page->findChildren<QWidget *>("wotdHistoryItem");
    // Despite its name this takes the position in the list, not the puzzle's id: byId(0) is the
    // entry with id 9.
    auto byId = [&](int n) { return items.at(n); };
    QCOMPARE(wotdHistoryTitleOf(byId(0)), QString::fromUtf8("• • • • •"));
    QCOMPARE(wotdHistoryTitleOf(byId(1)), QStringLiteral("der Tisch"));
    QCOMPARE(wotdHistoryTitleOf(byId(2)), QString());
    // Today: the badge and no solved count; earlier ones: the count, "0" when missing.
    QVERIFY(byId(0)->findChild<QLabel *>("wotdHistoryToday"));
    // The reply does contain a count of 12 for today, so its absence shows that the page hides it.
    QVERIFY(!byId(0)->findChild<QLabel *>("wotdHistorySolvedCount"));
    QVERIFY(!byId(2)->findChild<QLabel *>("wotdHistoryToday"));
    QCOMPARE(byId(2)->findChild<QLabel *>("wotdHistorySolvedCount")->text(),
        QStringLiteral("0 ") + textFor("w_wod_solved_count_suffix"));
    QVERIFY(byId(1)->findChild<QWidget *>("wotdHistorySolved"));
    // Entries without a reveal, the first and the last, carry the mark for a puzzle that is still
    // open.
    QVERIFY(byId(0)->findChild<QWidget *>("wotdHistoryOpen"));
    QVERIFY(byId(2)->findChild<QWidget *>("wotdHistoryOpen"));
    // The fixture runs in English, so the meaning is the reveal's "translation_en".
    QCOMPARE(byId(1)->findChild<ClampedText *>("wotdHistoryMeaning")->text(), QStringLiteral("table"));
}

void WotdHistoryTest::emptyList_data()
{
    QTest::addColumn<QJsonObject>("data");
    QTest::newRow("empty list") << QJsonObject { { "items", QJsonArray() } };
    // A reply without "items" is treated like an empty list and not as a failed load.
    QTest::newRow("no list") << QJsonObject();
}

void WotdHistoryTest::emptyList()
{
    QFETCH(QJsonObject, data);
    WotdFixture f;
    f.server.enqueue("word_of_day_history", Reply::ok(data));
    auto *page = new WordOfDayHistoryPage;
    f.navigator->push(page);
    QTRY_VERIFY(qvtest::shown<MessagePanel>(page, "wotdHistoryEmpty"));
    QCOMPARE(qvtest::shown<MessagePanel>(page, "wotdHistoryEmpty")->title(), textFor("w_wod_leaderboard_empty"));
}

void WotdHistoryTest::failedLoadOffersRetry()
{
    WotdFixture f;
    f.wotd.addPuzzle(hausPuzzle());
    // Used up by the page's first load; the load() below then reaches the registered puzzle and
    // lists one entry.
    f.server.enqueue("word_of_day_history", Reply::fail("Broken", 500));
    auto *page = new WordOfDayHistoryPage;
    f.navigator->push(page);
    QTRY_VERIFY(qvtest::shown<ErrorView>(page));
    // Loads again through the state directly, without tapping anything in the error view.
    auto again = page->state()->load();
    QTRY_COMPARE(page->findChildren<QWidget *>("wotdHistoryItem").size(), 1);
}

void WotdHistoryTest::entryOpensItsPuzzle()
{
    WotdFixture f;
    Puzzle old = hausPuzzle();
    old.id = 3;
    old.isToday = false;
    Puzzle today = hausPuzzle();
    today.word = "Baum";
    f.wotd.addPuzzle(today);
    f.wotd.addPuzzle(old);
    auto *page = new WordOfDayHistoryPage;
    f.navigator->push(page);
    QTRY_COMPARE(page->findChildren<QWidget *>("wotdHistoryItem").size(), 2);
    // Today's puzzle (id 5) comes first, so the older one (id 3) is at position 1.
    QWidget *item = page->findChildren<QWidget *>("wotdHistoryItem").at(1);
    qvtest::tap(item);
    WordOfDayPage *puzzle = nullptr;
    // The assignment runs on every retry and keeps the page for the checks below; the inner
    // parentheses mark it as intended. The cast gives null while another page is still on top.
    QTRY_VERIFY((puzzle = qobject_cast<WordOfDayPage *>(f.navigator->top())));
    QCOMPARE(puzzle->puzzleId(), std::optional<int>(3));
    // No letter was ever guessed, so the phase follows from the puzzle being a past one.
    QTRY_COMPARE(puzzle->shownPhase(), QStringLiteral("finished"));
    QCOMPARE(f.server.last("word_of_day_state").queryValue("id"), QStringLiteral("3"));
    // An earlier puzzle takes no guesses.
    QVERIFY(!WotdFixture::keyboard(puzzle));
}

void WotdHistoryTest::lastListShownOffline()
{
    WotdFixture f;
    f.wotd.addPuzzle(hausPuzzle());
    auto *page = new WordOfDayHistoryPage;
    f.navigator->push(page);
    QTRY_COMPARE(page->findChildren<QWidget *>("wotdHistoryItem").size(), 1);
    // From here requests no longer reach the fake server. This has to wait until the first page
    // has its list, since that load leaves behind what the second page shows.
    ApiClient::instance().setBaseUrl(QStringLiteral("http://127.0.0.1:9/api"));
    auto *again = new WordOfDayHistoryPage;
    f.navigator->push(again);
    // Searched below the second page only, so the entry of the first page, still on the stack, is
    // not counted.
    QTRY_COMPARE(again->findChildren<QWidget *>("wotdHistoryItem").size(), 1);
    QVERIFY(!again->state()->loadError());
}

QV_TEST(WotdHistoryTest)
#include "wotd_history_test.moc"
