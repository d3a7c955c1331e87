// The home cards' blank tiles before the word is shown: one per letter when the server gives
// the word's length, the cards' own row otherwise.
#include "support/qv_test.h"
#include "vocab/word_of_day_home_cards.h"
#include "wotd_fixture.h"

using namespace wotdtest;

// Checks how many blank tiles the full and the mini home card draw for the puzzle the server
// sends. tiles() runs both cards through a table of queued replies, while the last test lets the
// fake server answer from a registered puzzle. In both, the answer is arranged before setHome()
// puts the card on screen, and the count is then read from the WotdBlankTiles child.
class WotdBlankTilesTest : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void tiles_data();
    void tiles();
    void oneTilePerLetterOfTheServersWord();
};

void WotdBlankTilesTest::tiles_data()
{
    QTest::addColumn<bool>("mini");
    QTest::addColumn<QJsonObject>("puzzle");
    QTest::addColumn<int>("count");
    for (const bool mini : { false, true }) {
        const char *card = mini ? "compact" : "full";
        // The card's own row, expected when the length is missing, 0 or text. The full card's row
        // is also 6, so there the 13 row is the one that proves the server's length is used; 5000
        // is cut to 30.
        const int fallback = mini ? 7 : 6;
        QTest::addRow("%s: six letters", card) << mini << QJsonObject { { "id", 1 }, { "word_length", 6 } } << 6;
        QTest::addRow("%s: a long word", card) << mini << QJsonObject { { "id", 1 }, { "word_length", 13 } } << 13;
        QTest::addRow("%s: no length", card) << mini << QJsonObject { { "id", 1 } } << fallback;
        QTest::addRow("%s: a length of 0", card) << mini << QJsonObject { { "id", 1 }, { "word_length", 0 } } << fallback;
        QTest::addRow("%s: a length of text", card) << mini << QJsonObject { { "id", 1 }, { "word_length", "six" } } << fallback;
        QTest::addRow("%s: an absurd length", card) << mini << QJsonObject { { "id", 1 }, { "word_length", 5000 } } << 30;
    }
}

void WotdBlankTilesTest::tiles()
{
    QFETCH(bool, mini);
    QFETCH(QJsonObject, puzzle);
    QFETCH(int, count);
    WotdFixture f;
    f.server.enqueue("word_of_day", Reply::ok(QJsonObject { { "puzzle", puzzle } }));
    QWidget *card = mini ? static_cast<QWidget *>(new WordOfDayMiniCard) : new WordOfDayHomeCard;
    f.navigator->setHome(card);
    QTRY_COMPARE(f.server.count("word_of_day"), 1);
    QTRY_VERIFY(card->findChild<WotdBlankTiles *>());
    // Looked up anew on each retry, because tiles can already be there before the reply changes
    // their number.
    QTRY_COMPARE(card->findChild<WotdBlankTiles *>()->count(), count);
}

void WotdBlankTilesTest::oneTilePerLetterOfTheServersWord()
{
    WotdFixture f;
    Puzzle garden;
    garden.id = 3;
    garden.word = QStringLiteral("Garten");
    f.wotd.addPuzzle(garden);
    auto *full = new WordOfDayHomeCard;
    f.navigator->setHome(full);
    QTRY_VERIFY(full->findChild<WotdBlankTiles *>());
    QCOMPARE(full->findChild<WotdBlankTiles *>()->count(), 6);
    auto *mini = new WordOfDayMiniCard;
    f.navigator->push(mini);
    QTRY_VERIFY(mini->findChild<WotdBlankTiles *>());
    // The mini card's own row has 7 tiles, so 6 can only come from the length of "Garten".
    QTRY_COMPARE(mini->findChild<WotdBlankTiles *>()->count(), 6);
}

QV_TEST(WotdBlankTilesTest)
#include "wotd_blank_tiles_test.moc"
