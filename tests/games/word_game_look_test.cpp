// The shared word-game look: page colours, the card look, the star row and the get-ready view.
#include "ui/learning/quiz_controls/word_game_look.h"
#include "support/qv_test.h"
#include "ui/texts/text_lookup.h"
#include "ui/ui_language.h"

#include <QLabel>

// Compares the look helpers with fixed colours and measures, then paints a real star row to see
// where its gold lands. A function with a _data partner runs once per row of it. The theme
// brightness is shared by the whole process, so cleanup sets it back to light after each run.
class WordGameLookTest : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void cleanup() { setThemeBrightness(ThemeBrightness::light); }
    void pageColours_data();
    void pageColours();
    void cardLook();
    void stars_data();
    void stars();
    void firstStarOnTheReadingSide_data();
    void firstStarOnTheReadingSide();
    void getReady();
};

void WordGameLookTest::pageColours_data()
{
    QTest::addColumn<bool>("light");
    QTest::addColumn<QColor>("colour");
    QTest::newRow("light") << true << QColor(0xF2F1F6);
    QTest::newRow("dark") << false << QColor(0x0C0D2B);
}

void WordGameLookTest::pageColours()
{
    QFETCH(bool, light);
    QFETCH(QColor, colour);
    QCOMPARE(wgBackgroundColor(light ? ThemeBrightness::light : ThemeBrightness::dark), colour);
}

void WordGameLookTest::cardLook()
{
    const WordGameCardLook light = wgCardDecoration(ThemeBrightness::light, QColor(0xF472B6));
    const WordGameCardLook dark = wgCardDecoration(ThemeBrightness::dark, QColor(0xF472B6));
    QCOMPARE(light.radius, 18.0);
    QCOMPARE(light.borderWidth, 2.0);
    // A faint fill: close to the card colour of each theme, tinted towards the colour.
    QVERIFY(light.fill.lightness() > 230);
    // The tint must already be mixed into the card colour, as lightness() ignores alpha: the plain
    // colour has (244 + 114) / 2 = 179, which would fail both bounds.
    QVERIFY(dark.fill.lightness() < 60);
    QVERIFY(light.fill.red() > light.fill.green());
    QVERIFY(light.border != light.fill);
}

void WordGameLookTest::stars_data()
{
    QTest::addColumn<int>("count");
    QTest::addColumn<int>("gold");
    QTest::newRow("none") << 0 << 0;
    QTest::newRow("two") << 2 << 2;
    QTest::newRow("three") << 3 << 3;
    // Counts outside 0 to 3 are clamped: 7 paints three stars gold and -1 none.
    QTest::newRow("above three") << 7 << 3;
    QTest::newRow("negative") << -1 << 0;
}

void WordGameLookTest::stars()
{
    QFETCH(int, count);
    QFETCH(int, gold);
    // The test owns the returned row and frees it through the pointer.
    std::unique_ptr<StarRow> row(starRow(count, 44));
    int golden = 0;
    for (int k = 1; k <= 3; ++k)
        golden += row->starColour(k) == QColor(0xFBBF24);
    QCOMPARE(golden, gold);
    QCOMPARE(row->sizeHint().height(), 44);
}

void WordGameLookTest::firstStarOnTheReadingSide_data()
{
    QTest::addColumn<Qt::LayoutDirection>("direction");
    QTest::addColumn<bool>("onTheRight");
    QTest::newRow("left to right") << Qt::LeftToRight << false;
    QTest::newRow("right to left") << Qt::RightToLeft << true;
}

// One star of three: the gold one is the first in reading order.
void WordGameLookTest::firstStarOnTheReadingSide()
{
    QFETCH(Qt::LayoutDirection, direction);
    QFETCH(bool, onTheRight);
    std::unique_ptr<StarRow> row(starRow(1, 20));
    row->setLayoutDirection(direction);
    row->resize(row->sizeHint());
    const QImage shot = row->grab().toImage();
    double sum = 0, weighted = 0;
    for (int y = 0; y < shot.height(); ++y)
        for (int x = 0; x < shot.width(); ++x)
            if (shot.pixelColor(x, y) == QColor(0xFBBF24)) {
                // Only exact gold counts, so blended edge pixels are left out. sum is the number
                // of gold pixels, weighted the total of their x values.
                sum += 1;
                weighted += x;
            }
    QVERIFY(sum > 0);
    // The mean x tells the side: with three equal stars the first centre lies near a sixth of the
    // width, or five sixths when mirrored.
    QCOMPARE(weighted / sum > shot.width() / 2.0, onTheRight);
}

void WordGameLookTest::getReady()
{
    // Set before the view is built, so that its label and the expected text use the same language.
    applyUiLanguageCode(QStringLiteral("de"));
    WordGameGetReady view(QColor(0xF472B6));
    auto *text = view.findChild<QLabel *>("wgGetReadyText");
    QVERIFY(text);
    QCOMPARE(text->text(), textFor(QStringLiteral("wg_get_ready")));
    QCOMPARE(view.glow(), QColor(0xF472B6));
}

QV_TEST(WordGameLookTest)
#include "word_game_look_test.moc"
