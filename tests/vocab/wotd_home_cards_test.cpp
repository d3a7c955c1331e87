// The word-of-the-day cards of the home tab: the cached summary with its age, the server's answer
// replacing it, what each card shows of a word, and the time of the next word.
#include "db/local_db.h"
#include "ui/learning/course_home/home_card_kit.h"
#include "support/qv_test.h"
#include "support/test_env.h"
#include "ui/texts/text_lookup.h"
#include "ui/values/json_values.h"
#include "ui/values/server_time.h"
#include "vocab/word_of_day_history_page.h"
#include "vocab/word_of_day_home_cards.h"
#include "wotd_fixture.h"

#include <QJsonArray>
#include <QLabel>

using namespace wotdtest;

namespace {

// Takes any QJsonValue rather than an object, so that a test can also send an array or a string
// where the cards expect a map.
Reply wotdHomeReply(const QJsonValue &puzzle)
{
    return Reply::ok(QJsonObject { { "puzzle", puzzle } });
}

QString wotdHomeText(QWidget *root, const char *name)
{
    auto *l = root->findChild<QLabel *>(QLatin1String(name));
    return l ? l->text() : QStringLiteral("<none>");
}

} // namespace

// The widget tests share one path: build the fixture, prepare the "word_of_day" answer, make the
// card the navigator's home, then let the QTRY macros run the event loop until the answer has
// reached the widgets. The answer has to be in place before setHome(), because showing the card is
// what sends the request. Where time matters, the fake clock is created before the fixture, so
// everything stored later carries the faked time.
class WotdHomeCardsTest : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void cacheTimestamp_data();
    void cacheTimestamp();
    void cachedWordShownWithItsAge();
    void puzzleThatIsNotAMapIsNotCached();
    void fullCard_data();
    void fullCard();
    void fullCardLinks();
    void miniCard_data();
    void miniCard();
    void nextWordInPersianDigits();
};

void WotdHomeCardsTest::cacheTimestamp_data()
{
    QTest::addColumn<QString>("stored");
    QTest::addColumn<QString>("text");
    QTest::newRow("local time") << "2025-03-03T09:05:00"
                                << "2025-03-03 09:05";
    // Seconds and milliseconds are cut off, not rounded into the minute.
    QTest::newRow("with milliseconds") << "2025-03-03T09:05:07.250"
                                       << "2025-03-03 09:05";
    QTest::newRow("unreadable") << "yesterday"
                                << "";
    QTest::newRow("no row") << ""
                            << "";
}

// The row is written with plain SQL because updated_at must hold exactly the text of the data row.
// An empty text inserts nothing, which makes the last data row the case of a missing key.
void WotdHomeCardsTest::cacheTimestamp()
{
    QFETCH(QString, stored);
    QFETCH(QString, text);
    dbtest::OpenDb db;
    if (!stored.isEmpty())
        LocalDb::instance().execute("INSERT INTO cache (key, json, updated_at) VALUES (?, ?, ?)",
            { QStringLiteral("home_wod"), QStringLiteral("{}"), stored });
    const auto age = cacheTimestampText("home_wod");
    QCOMPARE(age.value_or(QString()), text);
    // value_or() above turns "no value" into an empty string, so this second check is the one that
    // demands an empty optional, not an optional holding "", for an unreadable or missing time.
    QCOMPARE(bool(age), !text.isEmpty());
}

void WotdHomeCardsTest::cachedWordShownWithItsAge()
{
    qvtest::FakeClock clock(QDateTime(QDate(2025, 3, 3), QTime(9, 5), Qt::LocalTime));
    WotdFixture f;
    dbCachePut("home_wod",
        QJsonObject { { "id", 4 }, { "solved_count", 3 },
            { "reveal", QJsonObject { { "word_de", "Baum" }, { "translation_en", "tree" } } } });
    // An hour passes between storing and showing. The age must still read 09:05, the time of the
    // write; 10:05 would mean the time of display was used.
    clock.advanceSecs(3600);
    // Held back so that the cached word stays on screen while it is checked. Otherwise the answer
    // could replace it before the first look.
    f.server.enqueue("word_of_day", wotdHomeReply(QJsonObject { { "id", 5 }, { "solved_count", 8 } }).heldBack());
    auto *card = new WordOfDayHomeCard;
    f.navigator->setHome(card);
    QTRY_VERIFY(card->state()->puzzle());
    QCOMPARE(card->state()->cacheAge(), std::optional<QString>("2025-03-03 09:05"));
    QTRY_VERIFY(card->findChild<HomeOptionalCard *>());
    QCOMPARE(card->findChild<HomeOptionalCard *>()->text(),
        textFor("cache_updated", { { "when", localDateTimeText(QStringLiteral("2025-03-03 09:05")) } }));
    QCOMPARE(card->findChild<QWidget *>("wodWord")->accessibleName(), QStringLiteral("Baum"));
    // The server's answer replaces it, is stored, and the age line goes.
    QTRY_COMPARE(f.server.count("word_of_day"), 1);
    // The wait above makes sure the request has arrived, so there is exactly one held answer to
    // let go.
    QCOMPARE(f.server.releaseHeld(), 1);
    QTRY_VERIFY(!card->state()->cacheAge());
    QTRY_VERIFY(!card->findChild<HomeOptionalCard *>());
    // Id 5 in place of the stored 4 shows that the row under the same key was overwritten.
    QCOMPARE(asInt(dbCacheGet("home_wod")->toObject().value("id")), 5);
    // The new puzzle has no reveal, so the card changes from the word "Baum" to the solved count,
    // with 8 from the server and not the cached 3.
    QTRY_COMPARE(wotdHomeText(card, "wodSolvedCount"), QStringLiteral("8 ") + textFor("wod_solved_count_suffix"));
}

void WotdHomeCardsTest::puzzleThatIsNotAMapIsNotCached()
{
    WotdFixture f;
    f.server.enqueue("word_of_day", wotdHomeReply(QJsonArray { 1, 2 }));
    auto *card = new WordOfDayHomeCard;
    f.navigator->setHome(card);
    QTRY_COMPARE(f.server.count("word_of_day"), 1);
    // The checks below all ask for something to be absent and would pass trivially before the
    // answer came in, so delivery is awaited first.
    QVERIFY(f.server.waitDelivered());
    QVERIFY(!card->state()->puzzle());
    QVERIFY(!dbCacheGet("home_wod"));
    QVERIFY(!card->findChild<QWidget *>("wodWordCard"));
}

// The reveal decides the layout: with it a row expects an explanation and perhaps an example,
// without it at most the solved count.
void WotdHomeCardsTest::fullCard_data()
{
    QTest::addColumn<QString>("ui");
    QTest::addColumn<QJsonObject>("puzzle");
    QTest::addColumn<QString>("explanation");
    QTest::addColumn<QString>("example");
    QTest::addColumn<QString>("count");
    const QJsonObject reveal { { "article", "das" }, { "word_de", "Haus" }, { "explanation_de", "Ein Gebäude" },
        { "translation_en", "house" }, { "translation_fa", QString::fromUtf8("خانه") },
        { "example_de", "Das Haus ist alt." }, { "example_en", "The house is old." } };
    // The two variants differ in kind: this one lacks the translation key altogether, while the
    // next keeps the translation but empties the German sentence. A translation without its
    // sentence must not be shown.
    QJsonObject noTranslation = reveal;
    noTranslation.remove("example_en");
    QJsonObject noExample = reveal;
    noExample.insert("example_de", "");
    // U+2068 and U+2069 isolate the German sentence, so that its direction does not mix with the
    // text around it. The dash and the translation follow outside the isolate.
    const QString iso = QString(QChar(0x2068)) + "Das Haus ist alt." + QChar(0x2069);
    QTest::newRow("en") << "en" << QJsonObject { { "id", 5 }, { "reveal", reveal } } << "house"
                        << iso + QString::fromUtf8(" — The house is old.") << "<none>";
    QTest::newRow("en, example without translation")
        << "en" << QJsonObject { { "id", 5 }, { "reveal", noTranslation } } << "house" << iso << "<none>";
    QTest::newRow("de: explanation, never a translation") << "de" << QJsonObject { { "id", 5 }, { "reveal", reveal } }
                                                          << QString::fromUtf8("Ein Gebäude") << iso << "<none>";
    QTest::newRow("no example") << "en" << QJsonObject { { "id", 5 }, { "reveal", noExample } } << "house"
                                << "<none>"
                                << "<none>";
    // A count of 0 hides the line instead of reading "0 learners"; 17 in the next row shows it.
    QTest::newRow("not shown yet, solved by 0")
        << "en" << QJsonObject { { "id", 5 }, { "solved_count", 0 } } << "<none>"
        << "<none>"
        << "<none>";
    QTest::newRow("not shown yet, solved by 17")
        << "en" << QJsonObject { { "id", 5 }, { "solved_count", 17 } } << "<none>"
        << "<none>"
        << "17 learners solved it";
}

void WotdHomeCardsTest::fullCard()
{
    QFETCH(QString, ui);
    QFETCH(QJsonObject, puzzle);
    QFETCH(QString, explanation);
    QFETCH(QString, example);
    QFETCH(QString, count);
    WotdFixture f;
    setUiLanguageCode(ui);
    f.server.enqueue("word_of_day", wotdHomeReply(puzzle));
    auto *card = new WordOfDayHomeCard;
    f.navigator->setHome(card);
    QTRY_VERIFY(card->findChild<QWidget *>("wodWordCard"));
    QCOMPARE(wotdHomeText(card, "wodExplanation"), explanation);
    QCOMPARE(wotdHomeText(card, "wodExample"), example);
    QCOMPARE(wotdHomeText(card, "wodSolvedCount"), count);
    // The blank tiles and the snake link exclude each other: a revealed word brings the link, a
    // hidden one the tiles.
    const bool shown = puzzle.value("reveal").isObject();
    QCOMPARE(bool(card->findChild<WotdBlankTiles *>()), !shown);
    QCOMPARE(bool(card->findChild<WotdSnakeLink *>()), shown);
}

void WotdHomeCardsTest::fullCardLinks()
{
    WotdFixture f;
    f.wotd.addPuzzle(hausPuzzle());
    auto *card = new WordOfDayHomeCard;
    f.navigator->setHome(card);
    QTRY_VERIFY(card->findChild<QWidget *>("wodWordCard"));
    qvtest::tap(card->findChild<QWidget *>("wodWordCard"));
    WordOfDayPage *page = nullptr;
    QTRY_VERIFY((page = qobject_cast<WordOfDayPage *>(f.navigator->top())));
    // The page is opened without a puzzle id, although the card has a puzzle loaded.
    QVERIFY(!page->puzzleId());
    f.navigator->pop();
    // The card must be on top again before the second tap, which is aimed at a link inside it.
    QTRY_COMPARE(f.navigator->top(), card);
    qvtest::tap(card->findChild<QWidget *>("wodHistoryLink"));
    QTRY_VERIFY(qobject_cast<WordOfDayHistoryPage *>(f.navigator->top()));
}

void WotdHomeCardsTest::miniCard_data()
{
    QTest::addColumn<QString>("ui");
    QTest::addColumn<QJsonValue>("puzzle");
    QTest::addColumn<bool>("tiles");
    QTest::addColumn<QString>("explanation");
    QTest::addColumn<QString>("count");
    const QJsonObject reveal { { "word_de", "Baum" }, { "translation_en", "tree" },
        { "translation_fa", QString::fromUtf8("درخت") } };
    // A string in place of the map leaves the state without a puzzle, yet the card still draws its
    // blank tiles.
    QTest::newRow("no answer") << "en" << QJsonValue("x") << true << "<none>"
                               << "<none>";
    QTest::newRow("solved by 1") << "en" << QJsonValue(QJsonObject { { "solved_count", 1 } }) << true << "<none>"
                                 << "1 learners solved it";
    QTest::newRow("fa word") << "fa" << QJsonValue(QJsonObject { { "reveal", reveal } }) << false
                             << QString::fromUtf8("درخت") << "<none>";
    // With no German explanation in the reveal the English translation steps in, even though a
    // Persian one is there too.
    QTest::newRow("de without explanation")
        << "de" << QJsonValue(QJsonObject { { "reveal", reveal } }) << false << "tree"
        << "<none>";
}

void WotdHomeCardsTest::miniCard()
{
    QFETCH(QString, ui);
    QFETCH(QJsonValue, puzzle);
    QFETCH(bool, tiles);
    QFETCH(QString, explanation);
    QFETCH(QString, count);
    WotdFixture f;
    setUiLanguageCode(ui);
    f.server.enqueue("word_of_day", wotdHomeReply(puzzle));
    auto *card = new WordOfDayMiniCard;
    f.navigator->setHome(card);
    QTRY_COMPARE(f.server.count("word_of_day"), 1);
    QVERIFY(f.server.waitDelivered());
    QCOMPARE(bool(card->state()->puzzle()), puzzle.isObject());
    QCOMPARE(card->findChild<TitledHomeCard *>()->title(), textFor("wod_page_title"));
    QCOMPARE(bool(card->findChild<WotdBlankTiles *>()), tiles);
    // Seven tiles are drawn whatever the word; neither of the rows with tiles tells the card a
    // word or its length.
    if (tiles)
        QCOMPARE(card->findChild<WotdBlankTiles *>()->count(), 7);
    QCOMPARE(wotdHomeText(card, "wodExplanation"), explanation);
    // Zero-width non-joiners (U+200C) are removed from the label first, so that the plain expected
    // text can match.
    QCOMPARE(wotdHomeText(card, "wodSolvedCount").remove(QChar(0x200C)), count);
    // No cache row of its own.
    QVERIFY(!dbCacheGet("home_wod"));
    qvtest::tap(card->findChild<TitledHomeCard *>());
    QTRY_VERIFY(qobject_cast<WordOfDayPage *>(f.navigator->top()));
}

// 22:00 in Tehran (UTC+3:30) and 19:30 in Berlin (UTC+1 in January) are the same moment, 18:30
// UTC. Only the zone it is written in changes between the two checks.
void WotdHomeCardsTest::nextWordInPersianDigits()
{
    qvtest::FakeClock clock(QDateTime(QDate(2026, 1, 15), QTime(9, 0), Qt::UTC));
    setNextWordTimeZone(QTimeZone("Asia/Tehran"));
    QCOMPARE(nextWordTimeText(), QStringLiteral("22:00"));
    WotdFixture f;
    setUiLanguageCode("fa");
    f.server.enqueue("word_of_day", wotdHomeReply(QJsonObject { { "id", 5 } }));
    auto *card = new WordOfDayHomeCard;
    f.navigator->setHome(card);
    QTRY_VERIFY(card->findChild<QLabel *>("wodNextWord"));
    QVERIFY2(wotdHomeText(card, "wodNextWord").contains(QString::fromUtf8("۲۲:۰۰")),
        qPrintable(wotdHomeText(card, "wodNextWord")));
    // The interface is still Persian here, yet the function returns Latin digits: the Persian ones
    // belong to the label's text, not to nextWordTimeText().
    setNextWordTimeZone(QTimeZone("Europe/Berlin"));
    QCOMPARE(nextWordTimeText(), QStringLiteral("19:30"));
    // The zone is set through a free function and outlives the card, so it is cleared for whatever
    // runs next.
    setNextWordTimeZone(std::nullopt);
}

QV_TEST(WotdHomeCardsTest)
#include "wotd_home_cards_test.moc"
