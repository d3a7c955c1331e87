// Screenshots of the race screen in fa and en (de where the keyboard differs), light and dark:
// each board mid-race, the rain countdown and its error overlay, a Connections reveal and every
// row of the result table, written to build/screens/race_<screen>[_dark]_<lang>.png.
#include "race_fixture.h"

#include "duels/race_rain.h"
#include "duels/race_word_guess.h"
#include "duels/race_word_search.h"
#include "shell/app_theme.h"
#include "support/qv_test.h"
#include "ui/theme/palette.h"

#include <QApplication>
#include <QFileInfo>

using namespace racetest;

// Drives one data row through a fresh fixture: theme first, then canned server replies and a game,
// then steps on a hand-advanced clock, and last the grab. Each branch stops its board at a chosen
// moment, so the picture depends on simulated time and not on how fast the machine runs.
// Brightness, palette, layout direction and interface language belong to the whole process. They
// are therefore put back after the inner block, once the fixture and its widgets are gone.
class RaceGalleryTest : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void screens_data();
    void screens();
};

// Fourteen screens in two languages and two brightnesses give 56 rows, and the two German ones
// make 58. The screen name also steers screens(), which branches on its prefix, so a new name
// needs a branch there or it lands in the result table.
void RaceGalleryTest::screens_data()
{
    QTest::addColumn<QString>("screen");
    QTest::addColumn<QString>("lang");
    QTest::addColumn<bool>("dark");
    for (const char *screen : {"connections", "connections_reveal", "pairs", "search", "wod", "rain", "rain_countdown",
                               "rain_error", "pairs_error", "result_won", "result_lost", "result_waiting", "result_failed",
                               "result_rain"})
        for (const char *lang : {"fa", "en"})
            for (bool dark : {false, true})
                QTest::addRow("%s %s%s", screen, lang, dark ? " dark" : "") << QString(screen) << QString(lang) << dark;
    // German is worth a picture just for this board, because its game language changes the
    // keyboard; the fa and en rows both use a Turkish game.
    QTest::addRow("wod de") << "wod" << "de" << false;
    QTest::addRow("wod de dark") << "wod" << "de" << true;
}

void RaceGalleryTest::screens()
{
    QFETCH(QString, screen);
    QFETCH(QString, lang);
    QFETCH(bool, dark);
    // Saved before anything is themed, since both values outlive the fixture.
    const ThemeBrightness before = themeBrightness();
    const QPalette palette = QGuiApplication::palette();
    setThemeBrightness(dark ? ThemeBrightness::dark : ThemeBrightness::light);
    QApplication::setLayoutDirection(lang == "fa" ? Qt::RightToLeft : Qt::LeftToRight);
    {
        RaceFixture f(lang);
        QVERIFY(f.started);
        const AppTheme theme = buildAppTheme();
        QGuiApplication::setPalette(theme.palette);
        // The stack gets the palette, style sheet and direction itself as well as through the
        // application, because it is the widget that is grabbed. Filling its background keeps the
        // area behind the page in the theme's colour.
        f.stack.setPalette(theme.palette);
        f.stack.setAutoFillBackground(true);
        f.stack.setStyleSheet(theme.styleSheet);
        f.stack.setLayoutDirection(lang == "fa" ? Qt::RightToLeft : Qt::LeftToRight);

        if (screen.startsWith("connections")) {
            // Registered before the guess is sent. The wrong guess ends the race and names the
            // three groups left over from the one already solved, so tiles 5 to 16 are all
            // accounted for.
            f.on("guess", Reply::ok(QJsonObject {{"mistakes", 3}, {"correct", false}, {"done", true},
                                                 {"reveal", QJsonArray {group("Farben", "green", {5, 6, 7, 8}),
                                                                        group("Tiere", "purple", {9, 10, 11, 12}),
                                                                        group("Essen", "blue", {13, 14, 15, 16})}},
                                                 {"result", QJsonObject {{"failed", true}, {"mistakes", 3}}}}));
            f.open(connectionsGame({group(lang == "fa" ? "حیوان‌ها" : "Animals", "yellow", {1, 2, 3, 4})}, 2));
            f.time.advance(23400);
            if (screen == "connections") {
                for (qint64 id : {5, 9, 14})
                    f.st()->toggleTile(id);
            } else {
                // Tiles 5 and 6 are from one group, 9 and 13 from two others, so this is a full
                // selection of four that matches the wrong answer above.
                for (qint64 id : {5, 9, 13, 6})
                    f.st()->toggleTile(id);
                QCoro::waitFor(f.st()->guess());
                // The first group is revealed 400 ms after the reply and the second 500 ms later,
                // so this stops with one of the three turned over and the result still to come.
                f.time.advance(400);
            }
        } else if (screen.startsWith("pairs")) {
            f.on("finish", Reply::fail("Kaputt", 500));
            f.open(pairsGame());
            f.time.advance(8200);
            // The plain screen matches one pair and then leaves card 5 face up. The error screen
            // matches all four pairs, which sends the finish request that the server refuses.
            const QList<std::pair<int, int>> matched = screen == "pairs" ? QList<std::pair<int, int>> {{0, 2}}
                                                                          : QList<std::pair<int, int>> {{0, 2}, {1, 3}, {4, 6}, {5, 7}};
            for (auto [a, b] : matched) {
                f.st()->tapCard(a);
                f.st()->tapCard(b);
                f.time.advance(350);
            }
            if (screen == "pairs")
                f.st()->tapCard(5);
            else
                QTRY_VERIFY(f.st()->finishFailed());
        } else if (screen == "search") {
            f.on("find", Reply::ok(QJsonObject {{"mistakes", 1}, {"correct", false}}));
            f.open(searchGame({placement(0, 0, 0, 0, 1, 4, "HUND")}));
            f.time.advance(14800);
            auto *board = f.named<RaceWordSearchPage>("raceWordSearchPage");
            QCoro::waitFor(board->state()->onCellTap(3, 1));
        } else if (screen == "wod") {
            QJsonObject game = guessGame(lang == "de" ? "de" : "tr", 6, 2);
            game.insert("clue", lang == "fa" ? "سگ" : "dog");
            // The pattern and the guessed letters must agree: U and D are marked correct and stand
            // in the pattern, E and S are marked wrong and do not.
            game.insert("pattern", QJsonArray {QJsonValue::Null, "U", QJsonValue::Null, "D"});
            game.insert("guessed", QJsonArray {QJsonObject {{"letter", "U"}, {"correct", true}}, QJsonObject {{"letter", "D"}, {"correct", true}},
                                               QJsonObject {{"letter", "E"}, {"correct", false}}, QJsonObject {{"letter", "S"}, {"correct", false}}});
            f.open(game);
            f.time.advance(9300);
        } else if (screen.startsWith("rain")) {
            f.on("answers", Reply::fail("Kaputt", 500));
            QJsonObject game = rainGame(screen == "rain_countdown" ? 1200 : 4000, 30000, 6, 4000);
            f.open(game);
            auto *rain = f.named<RaceRainPage>("raceRainPage");
            // With the frame driver off, the rain moves just when tick() is called, so the drops
            // stand at the same height in every run.
            rain->state()->setFrameDriverEnabled(false);
            if (screen == "rain") {
                // Answers items 101, 102 and 103, 600 ms apart, with a tick before each so that
                // the board has caught up with the clock. The 1500 ms afterwards bring the total
                // to 3300 ms, well inside the 30000 ms round.
                for (int k = 0; k < 3; ++k) {
                    rain->state()->tick();
                    rain->state()->answer(101 + k);
                    f.time.advance(600);
                }
                rain->state()->tick();
                f.time.advance(1500);
                rain->state()->tick();
            } else if (screen == "rain_error") {
                rain->state()->tick();
                rain->state()->answer(101);
                // Jumps over the whole length of the round, so the next tick finds it over and
                // sends the answers. The reply arrives through the event loop, hence the waiting
                // check.
                f.time.advance(30000);
                rain->state()->tick();
                QTRY_VERIFY(rain->state()->error());
            } else {
                rain->state()->tick();
            }
        } else {
            // Cuts the seven characters of "result_", which turns "result_won" into "won". The
            // waiting row matches none of the cases below and keeps a result without an outcome,
            // which is shown as waiting.
            const QString row = screen.mid(7);
            QJsonObject result {{"ms", 48230}, {"mistakes", 2}, {"score", 132}};
            if (row == "won")
                result.insert("outcome", "won");
            else if (row == "lost")
                result.insert("outcome", "lost");
            else if (row == "failed")
                result.insert("failed", true);
            else if (row == "rain")
                result.insert("outcome", "pending");
            // The kind of game matters because the wording follows it: a failed Connections race
            // has its own message, and a rain race speaks of scores instead of times.
            f.open(row == "rain" ? rainGame(4000, 8000) : row == "won" ? pairsGame() : row == "failed" ? connectionsGame() : searchGame());
            finishRaceWithResult(*f.st(), result);
        }
        // One tick of the race clock, so the time pills show the time moved on.
        f.st()->tick();
        settle();
        // Pending layout requests are delivered by hand before the grab, so that widgets built by
        // the last rebuild have their final geometry.
        QCoreApplication::sendPostedEvents(nullptr, QEvent::LayoutRequest);
        QCoreApplication::processEvents();
        const QString path = qvtest::saveScreenshot(&f.stack, QString("race_%1%2").arg(screen, dark ? "_dark" : ""), lang, QSize(820, 1000));
        QVERIFY(QFileInfo(path).size() > 0);
    }
    setThemeBrightness(before);
    QGuiApplication::setPalette(palette);
    QApplication::setLayoutDirection(Qt::LeftToRight);
    setUiLanguageCode("en");
}

QV_TEST(RaceGalleryTest)
#include "race_gallery_test.moc"
