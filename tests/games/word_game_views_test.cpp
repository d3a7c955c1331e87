// The shared word-game pieces: time text, group colours, the lobby card, the result view and the
// leaderboard sheet.
#include "game_screen_fixture.h"
#include "games/word_game_leaderboard_page.h"
#include "games/word_game_views.h"
#include "games/word_packs_page.h"
#include "support/qv_test.h"
#include "ui/kit/press_controls.h"
#include "ui/learning/quiz_controls/word_game_look.h"
#include "ui/painters/arcade.h"
#include "ui/texts/text_lookup.h"
#include "ui/values/digits.h"

#include <QJsonArray>
#include <QLabel>

using namespace gamestest;

namespace {

// Only the lobby object varies between tests; the rest is fixed. lobbyCard() looks up wgPlay_daily
// and wgPlay_classic and expects onPlay to receive "classic", so the ids here and the names there
// have to change together.
WordGameLobbyArgs lobbyArgs(const QJsonObject &lobby)
{
    WordGameLobbyArgs a;
    a.title = "Rain";
    a.subtitle = "sub";
    a.level = "A1";
    a.lobby = lobby;
    a.daily = { "daily", QColor(0xFBBF24), QColor(0xB45309), QColor(0x7C2D12), "local_fire_department" };
    a.dailyTitle = "Daily";
    // The open and done texts differ so that a test can tell which of the two the card picked.
    a.dailyText = "not done";
    a.dailyDoneText = "done";
    a.bannerColours = { QColor(0x2563EB), QColor(0x7C3AED) };
    a.modes << WordGameModeEntry { { "classic", QColor(0x3B82F6), QColor(0x1D4ED8), QColor(0x1E3A8A), "water_drop" }, "s", "Classic" };
    return a;
}

// Ranks count from 1 and scores fall from 99, so the rows arrive best first. Rank 2 is the
// learner's own row, and each name carries markup so that a label which renders rich text can be
// caught.
QJsonArray boardRows(int n)
{
    QJsonArray rows;
    for (int k = 1; k <= n; ++k)
        rows.append(QJsonObject { { "rank", k }, { "name", QStringLiteral("<b>P%1</b>").arg(k) }, { "stars", 2 }, { "score", 100 - k },
            { "is_me", k == 2 } });
    return rows;
}

} // namespace

class WordGameViewsTest : public QObject {
    Q_OBJECT
private Q_SLOTS:
    // QtTest calls this after every test function and every data row. resultStarsAndBoard()
    // switches to Persian, and without the reset later comparisons with English digits and texts
    // would fail.
    void cleanup() { setUiLanguageCode("en"); }
    void gameTime_data();
    void gameTime();
    void groupColours_data();
    void groupColours();
    void lobbyCard_data();
    void lobbyCard();
    void guestHasNoPacksPanel();
    void resultPills_data();
    void resultPills();
    void resultStarsAndBoard();
    void mascotFollowsTheStars_data();
    void mascotFollowsTheStars();
    void leaderboardSize_data();
    void leaderboardSize();
    void leaderboardFailureIsEmpty();
};

void WordGameViewsTest::gameTime_data()
{
    QTest::addColumn<qint64>("ms");
    QTest::addColumn<QString>("text");
    QTest::newRow("zero") << qint64(0) << "0.0";
    // 12340 ms is 12.34 s, shown with one decimal as 12.3.
    QTest::newRow("tenths") << qint64(12340) << "12.3";
    // The raw milliseconds choose the format, not the rounded text: 59999 is under 60000, so it
    // stays in seconds, where 59.999 rounds up to 60.0.
    QTest::newRow("just below a minute") << qint64(59999) << "60.0";
    QTest::newRow("a minute") << qint64(60000) << "1:00";
    // 125400 ms is 2 min 5.4 s. From a minute on the tenths are dropped and the seconds are padded
    // to two digits.
    QTest::newRow("minutes") << qint64(125400) << "2:05";
    QTest::newRow("negative") << qint64(-5) << "0.0";
}

void WordGameViewsTest::gameTime()
{
    QFETCH(qint64, ms);
    QFETCH(QString, text);
    QCOMPARE(formatGameTime(ms), text);
}

void WordGameViewsTest::groupColours_data()
{
    QTest::addColumn<QString>("name");
    QTest::addColumn<QColor>("face");
    QTest::addColumn<QColor>("text");
    QTest::newRow("yellow") << "yellow" << QColor(0xFDE047) << QColor(0x422006);
    QTest::newRow("purple") << "purple" << QColor(0xD8B4FE) << QColor(0x2E1065);
    // An unknown name and an empty one share a single fallback pair, so a new colour from the
    // server still gives readable tiles.
    QTest::newRow("unknown") << "teal" << QColor(0x93C5FD) << QColor(0x0B1A3A);
    QTest::newRow("missing") << "" << QColor(0x93C5FD) << QColor(0x0B1A3A);
}

void WordGameViewsTest::groupColours()
{
    QFETCH(QString, name);
    QFETCH(QColor, face);
    QFETCH(QColor, text);
    QCOMPARE(ConnectionsGroupColour::of(name).face, face);
    QCOMPARE(ConnectionsGroupColour::of(name).text, text);
}

// Rows with play set to false leave dailyText empty, because lobbyCard() returns before it reads
// that column.
void WordGameViewsTest::lobbyCard_data()
{
    QTest::addColumn<QJsonObject>("lobby");
    QTest::addColumn<bool>("play");
    QTest::addColumn<int>("flames");
    QTest::addColumn<QString>("dailyText");
    QTest::addColumn<bool>("stars");
    QTest::newRow("no enough_words") << QJsonObject {} << false << 0 << QString() << false;
    // The flag has to be a JSON boolean; the text "true" counts as not enough words.
    QTest::newRow("enough_words not true") << QJsonObject { { "enough_words", "true" } } << false << 0 << QString() << false;
    // The flames stop at five: a streak of 12 shows 5, while the streak of 3 further down shows 3.
    QTest::newRow("streak 12") << QJsonObject { { "enough_words", true }, { "streak", QJsonObject { { "current", 12 } } } } << true << 5
                               << "not done" << false;
    // Without a streak object the count is 0. A finished daily without a stars value gets the done
    // text but no star row.
    QTest::newRow("streak 0, done without stars")
        << QJsonObject { { "enough_words", true }, { "daily", QJsonObject { { "done", true } } } } << true << 0 << "done" << false;
    QTest::newRow("done with stars")
        << QJsonObject { { "enough_words", true }, { "streak", QJsonObject { { "current", 3 } } },
               { "daily", QJsonObject { { "done", true }, { "stars", 2 } } } }
        << true << 3 << "done" << true;
}

void WordGameViewsTest::lobbyCard()
{
    QFETCH(QJsonObject, lobby);
    QFETCH(bool, play);
    QFETCH(int, flames);
    QFETCH(QString, dailyText);
    QFETCH(bool, stars);
    // Locals are destroyed in reverse order, so the fixture declared first outlives the card. The
    // same holds for the list that onPlay captures by reference.
    EngineFixture f;
    QStringList played;
    WordGameLobbyArgs args = lobbyArgs(lobby);
    args.onPlay = [&](const QString &mode) { played << mode; };
    WordGameLobbyCard card(args);
    // The daily play button and the "not enough" label exclude each other, so each row checks that
    // exactly one of them exists.
    QCOMPARE(card.findChild<QWidget *>("wgPlay_daily") != nullptr, play);
    QCOMPARE(card.findChild<QLabel *>("wgNotEnough") != nullptr, !play);
    QCOMPARE(int(card.findChildren<QWidget *>("wgStreakFlame").size()), flames);
    if (!play)
        return;
    QCOMPARE(card.findChild<QLabel *>("wgDailyText")->text(), dailyText);
    // The search starts at the banner, so a star row elsewhere on the card would not count.
    QCOMPARE(card.findChild<QWidget *>("wgDailyBanner")->findChild<StarRow *>() != nullptr, stars);
    auto *classic = card.findChild<GameButton *>("wgPlay_classic");
    QVERIFY(classic);
    // The card is never shown, so the button is given its preferred size by hand; the click then
    // lands at the centre of a sensible area.
    classic->resize(classic->sizeHint());
    QTest::mouseClick(classic, Qt::LeftButton, {}, classic->rect().center());
    QCOMPARE(played, QStringList({ "classic" }));
}

void WordGameViewsTest::guestHasNoPacksPanel()
{
    EngineFixture f;
    // The offline flag plays no part in whether the panel exists; it is there for the last check,
    // where the learner's panel has to report it.
    const QJsonObject lobby { { "enough_words", true }, { "offline", true } };
    {
        // The inner block destroys the guest's card before signIn(), so the two cards never exist
        // under the same session.
        WordGameLobbyCard guest(lobbyArgs(lobby));
        QVERIFY(!guest.packsPanel());
        QVERIFY(!guest.findChild<WordPacksPage *>());
    }
    f.signIn();
    WordGameLobbyCard learner(lobbyArgs(lobby));
    QVERIFY(learner.packsPanel());
    QVERIFY(learner.packsPanel()->state()->offline());
}

void WordGameViewsTest::resultPills_data()
{
    QTest::addColumn<QJsonObject>("result");
    QTest::addColumn<bool>("daily");
    QTest::addColumn<QStringList>("pills");
    // Expected pills go through textFor() like the view's own texts, so a reworded entry in the
    // text table does not break these rows.
    const QString points = textFor("wg_points", { { "n", "40" } });
    const QString streak = "🔥 " + textFor("wg_streak_label", { { "n", "4" } });
    QTest::newRow("no points pill at 0") << QJsonObject { { "stars", 1 }, { "points", 0 } } << false << QStringList();
    // The new-best pill comes before the points pill, whatever the order of the keys in the
    // result. The comparison is on whole lists, so order matters.
    QTest::newRow("points and best") << QJsonObject { { "points", 40 }, { "new_best", true } } << false
                                     << QStringList({ textFor("wg_new_best"), points });
    // A streak of 1 earns no pill, a streak of 4 does, and then only when the run is the daily
    // one.
    QTest::newRow("streak 1 in daily") << QJsonObject { { "streak", QJsonObject { { "current", 1 } } } } << true << QStringList();
    QTest::newRow("streak 4 in daily") << QJsonObject { { "streak", QJsonObject { { "current", 4 } } } } << true << QStringList({ streak });
    QTest::newRow("streak 4 outside daily") << QJsonObject { { "streak", QJsonObject { { "current", 4 } } } } << false << QStringList();
    QTest::newRow("a device result without pending") << QJsonObject { { "stars", 2 }, { "points", 0 } } << false << QStringList();
    QTest::newRow("pending") << QJsonObject { { "pending", true } } << false << QStringList({ textFor("wg_pending_sync") });
    // As with enough_words, only a real boolean counts; the text "true" gives no pending pill.
    QTest::newRow("pending as text") << QJsonObject { { "pending", "true" } } << false << QStringList();
}

void WordGameViewsTest::resultPills()
{
    QFETCH(QJsonObject, result);
    QFETCH(bool, daily);
    QFETCH(QStringList, pills);
    EngineFixture f;
    WordGameResultArgs args;
    args.accent = QColor(0x3B82F6);
    args.result = result;
    args.daily = daily;
    WordGameResultView view(args);
    QCOMPARE(view.pillTexts(), pills);
    // The daily run offers no second go, so the button exists exactly when daily is false.
    QCOMPARE(view.hasPlayAgain(), !daily);
}

void WordGameViewsTest::resultStarsAndBoard()
{
    EngineFixture f;
    // The language is set before the view is built, so that its rank texts come out in Persian
    // digits.
    setUiLanguageCode("fa");
    WordGameResultArgs args;
    args.accent = QColor(0x3B82F6);
    args.result = QJsonObject { { "stars", 2 }, { "board", QJsonObject { { "rows", boardRows(12) } } } };
    // Starting from 0 shown stars leaves star 1 at scale 0 until setShownStars() is called.
    args.shownStars = 0;
    WordGameResultView view(args);
    QCOMPARE(view.starScale(1), 0.0);
    // Shown and earned stars are separate: all 3 reach full scale, but with a result of 2 only the
    // first two turn gold.
    view.setShownStars(3);
    QVERIFY(view.starGold(1));
    QVERIFY(view.starGold(2));
    QVERIFY(!view.starGold(3));
    for (int k = 1; k <= 3; ++k)
        QCOMPARE(view.starScale(k), 1.0);
    // Twelve rows go in and the view shows at most eight. The first three ranks become medals, and
    // the fourth is the first to show a digit.
    QCOMPARE(view.boardRowCount(), 8);
    QCOMPARE(view.rankTexts().mid(0, 4), QStringList({ "🥇", "🥈", "🥉", "۴" }));
    // Names are plain text.
    bool plain = false;
    // The flag starts as false and P5 lies within the eight visible rows, so the test also fails
    // if that label is missing altogether.
    for (QLabel *l : view.findChildren<QLabel *>()) {
        if (l->text() == "<b>P5</b>")
            plain = l->textFormat() == Qt::PlainText;
    }
    QVERIFY(plain);
}

void WordGameViewsTest::mascotFollowsTheStars_data()
{
    QTest::addColumn<int>("stars");
    QTest::addColumn<int>("face");
    QTest::newRow("none") << 0 << int(QuoriReaction::sorry);
    QTest::newRow("one") << 1 << int(QuoriReaction::calm);
    QTest::newRow("two") << 2 << int(QuoriReaction::calm);
    QTest::newRow("three") << 3 << int(QuoriReaction::cheer);
}

void WordGameViewsTest::mascotFollowsTheStars()
{
    QFETCH(int, stars);
    QFETCH(int, face);
    EngineFixture f;
    WordGameResultArgs args;
    args.accent = QColor(0x3B82F6);
    args.result = QJsonObject { { "stars", stars } };
    // The result view opens before its stars pop in, one after another.
    WordGameResultView view(args);
    // shownStars is left at its default, so even a three-star result opens with the sorry face.
    QCOMPARE(view.reaction(), QuoriReaction::sorry);
    // The stars are raised one by one as on screen. With 0 stars the loop does not run and the
    // opening face has to stay.
    for (int k = 1; k <= stars; ++k)
        view.setShownStars(k);
    QCOMPARE(int(view.reaction()), face);
    // The view's own value and the mascot widget are checked separately, so that a change that
    // never reaches the widget is noticed.
    QCOMPARE(int(view.findChild<ReactionMascot *>()->reaction()), face);
}

void WordGameViewsTest::leaderboardSize_data()
{
    QTest::addColumn<QList<int>>("sizes");
    QTest::addColumn<QString>("size");
    // Given 6, 8, 10 and 12 the page starts with 8, the second entry. A single size is used as it
    // is, and an empty list sends 0.
    QTest::newRow("four sizes") << QList<int>({ 6, 8, 10, 12 }) << "8";
    QTest::newRow("one size") << QList<int>({ 10 }) << "10";
    QTest::newRow("none") << QList<int>() << "0";
}

void WordGameViewsTest::leaderboardSize()
{
    QFETCH(QList<int>, sizes);
    QFETCH(QString, size);
    EngineFixture f;
    f.signIn();
    f.server.on("search", Reply::ok(QJsonObject { { "rows", boardRows(5) } }));
    WordGameLeaderboardArgs args;
    args.game = "search";
    args.mode = "classic";
    args.level = "B1";
    args.sizes = sizes;
    args.valueLabel = [](const QJsonObject &row) { return localizeDigits(row.value("score").toInt()); };
    WordGameLeaderboardPage page(args);
    // The reply arrives through the event loop, so the test waits for the board before it looks at
    // the request or the rows.
    QTRY_VERIFY(page.state()->board());
    const auto r = f.server.last("search");
    QCOMPARE(r.queryValue("action"), QString("board"));
    QCOMPARE(r.queryValue("mode"), QString("classic"));
    QCOMPARE(r.queryValue("size"), size);
    QCOMPARE(r.queryValue("level"), QString("B1"));
    QCOMPARE(int(page.findChildren<QWidget *>("wgLeaderRow").size()), 5);
    // Indexes count from 0, so at(3) is the row with rank 4.
    QCOMPARE(page.findChildren<QLabel *>("wgLeaderRank").at(3)->text(), QString("4"));
}

void WordGameViewsTest::leaderboardFailureIsEmpty()
{
    EngineFixture f;
    f.signIn();
    f.server.on("rain", Reply::fail("down", 500));
    WordGameLeaderboardArgs args;
    args.game = "rain";
    args.mode = "daily";
    args.level = "A1";
    WordGameLeaderboardPage page(args);
    // A failed request still has to set the board. If it stayed null this wait would time out, and
    // the page would never get to its empty text.
    QTRY_VERIFY(page.state()->board());
    QVERIFY(page.findChild<QLabel *>("wgBoardEmpty"));
    QCOMPARE(page.findChild<QLabel *>("wgBoardEmpty")->text(), textFor("wg_board_empty"));
}

// The class with Q_OBJECT is defined in a .cpp file, so moc's output has to be included after it.
QV_TEST(WordGameViewsTest)
#include "word_game_views_test.moc"
