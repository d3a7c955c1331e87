/*
 * Checks the theme colours: the exact values of the light and dark sets, the switch between them,
 * the contrast of text colours on their grounds, and the helpers that derive or look up a shade.
 * Most checks take a table of rows from the matching _data slot and name the set or brightness
 * directly, so they don't depend on the current theme. The exception is the brightness test, which
 * changes the global theme, and the cleanup slot puts light back afterwards.
 */
#include "support/qv_test.h"
#include "ui/theme/palette.h"

// Qt Test finds the private slots through the meta-object and runs X_data before X to build its
// rows. A data slot must therefore keep the exact name of its test plus _data.
class PaletteTest : public QObject {
    Q_OBJECT
private Q_SLOTS:
    // Runs after every test function and every data row, even a failed one, so a dark theme can't
    // leak into the next test.
    void cleanup() { setThemeBrightness(ThemeBrightness::light); }
    void setsHaveTheirValues_data();
    void setsHaveTheirValues();
    void brightnessPicksTheSet();
    void lightThemeTone_data();
    void lightThemeTone();
    void levelAndGradeShades_data();
    void levelAndGradeShades();
    void textRolesReadAtAA_data();
    void textRolesReadAtAA();
    void readableInkReachesAA_data();
    void readableInkReachesAA();
};

// Values are 0xAARRGGBB. The tints carry their alpha in the top byte: 0x2465C466 has alpha 0x24,
// 36 of 255 or about 14%.
void PaletteTest::setsHaveTheirValues_data()
{
    QTest::addColumn<bool>("dark");
    QTest::addColumn<QList<quint32>>("colors");
    // In field order, background to shadowB.
    QTest::newRow("light") << false
                           << QList<quint32>{0xFFF2F1F6, 0xFFFFFFFF, 0xFFEBEAF3, 0xFFE3E2ED, 0xFFE3E2ED, 0xFF3A3189,
                                  0xFF5A5470, 0xFF66666B, 0xFF3A3189, 0xFF5A4FC0, 0xFFFFFFFF, 0xFF1F7263, 0xFF8F5006,
                                  0xFF28772F, 0xFFC4271E, 0xFF9E5700, 0xFFC4271E, 0xFF9E5700, 0x2465C466, 0x1FFF3B30,
                                  0x143A3189, 0x00000000, 0x00000000};
    QTest::newRow("dark") << true
                          << QList<quint32>{0xFF111114, 0xFF1B1B20, 0xFF25252B, 0xFF2B2B32, 0xFF3A3A43, 0xFFF3F1EC,
                                 0xFFCFCBC1, 0xFF9C998F, 0xFFF6F4EF, 0xFFFFFFFF, 0xFF16161A, 0xFFD4B26E, 0xFFD4B26E,
                                 0xFF34B8A5, 0xFFF0605A, 0xFFE0A24A, 0xFFF2636B, 0xFFE0A24A, 0x1F34B8A5, 0x1FF0605A,
                                 0x1AF6F4EF, 0x00000000, 0x00000000};
}

void PaletteTest::setsHaveTheirValues()
{
    QFETCH(bool, dark);
    QFETCH(QList<quint32>, colors);
    const Palette &p = dark ? Palette::dark() : Palette::light();
    QCOMPARE(p.isDark, dark);
    // Must list the fields in the same order as the rows, since they are matched by index only.
    const QColor fields[] = {p.background, p.surface, p.surfaceAlt, p.border, p.borderStrong, p.text,
        p.textSecondary, p.textMuted, p.accent, p.accentAlt, p.onAccent, p.accent2, p.gold, p.success, p.wrong,
        p.warning, p.danger2, p.streak, p.successTint, p.wrongTint, p.accentTint, p.shadowA, p.shadowB};
    // A failed QCOMPARE returns from the slot, so the loop below can't index past the array when a
    // row has too many colours.
    QCOMPARE(qsizetype(std::size(fields)), colors.size());
    for (qsizetype i = 0; i < colors.size(); ++i)
        QVERIFY2(fields[i].rgba() == colors[i], qPrintable(QStringLiteral("field %1: %2").arg(i).arg(fields[i].rgba(), 8, 16)));
}

void PaletteTest::brightnessPicksTheSet()
{
    QVERIFY(isLightTheme());
    // Compares addresses, so appPalette() has to return the shared set itself; an equal copy would
    // fail.
    QCOMPARE(&appPalette(), &Palette::light());
    setThemeBrightness(ThemeBrightness::dark);
    QVERIFY(!isLightTheme());
    QCOMPARE(&appPalette(), &Palette::dark());
    // The tone helper follows the theme too.
    const QColor white(255, 255, 255, 255);
    // The leading :: is needed because the test slot of the same name hides the free function
    // inside this class.
    QCOMPARE(::lightThemeTone(white), white);
}

// Builds 37 rows per theme: 12 inks on 3 grounds, plus onAccent on accent.
void PaletteTest::textRolesReadAtAA_data()
{
    QTest::addColumn<bool>("dark");
    QTest::addColumn<QString>("pair");
    QTest::addColumn<QColor>("ink");
    QTest::addColumn<QColor>("ground");
    // The roles the kit writes text in, on each ground it writes them on.
    for (const bool dark : {false, true}) {
        const Palette &p = dark ? Palette::dark() : Palette::light();
        const std::pair<const char *, QColor> inks[] = {{"text", p.text}, {"textSecondary", p.textSecondary},
            {"textMuted", p.textMuted}, {"accent", p.accent}, {"accentAlt", p.accentAlt}, {"accent2", p.accent2},
            {"gold", p.gold}, {"success", p.success}, {"wrong", p.wrong}, {"warning", p.warning},
            {"danger2", p.danger2}, {"streak", p.streak}};
        const std::pair<const char *, QColor> grounds[] = {
            {"background", p.background}, {"surface", p.surface}, {"surfaceAlt", p.surfaceAlt}};
        for (const auto &[inkName, ink] : inks) {
            for (const auto &[groundName, ground] : grounds) {
                const QString pair = QStringLiteral("%1 on %2").arg(QLatin1String(inkName), QLatin1String(groundName));
                QTest::addRow("%s %s", dark ? "dark" : "light", qPrintable(pair)) << dark << pair << ink << ground;
            }
        }
        // onAccent is tested on accent alone, as in the light set it is white and would vanish on
        // the white surface.
        QTest::addRow("%s onAccent on accent", dark ? "dark" : "light")
            << dark << QStringLiteral("onAccent on accent") << p.onAccent << p.accent;
    }
}

void PaletteTest::textRolesReadAtAA()
{
    QFETCH(QString, pair);
    QFETCH(QColor, ink);
    QFETCH(QColor, ground);
    const double ratio = contrastRatio(ink, ground);
    // 4.5:1 is the WCAG AA minimum for normal-size text.
    QVERIFY2(ratio >= 4.5, qPrintable(QStringLiteral("%1: %2:1").arg(pair).arg(ratio, 0, 'f', 2)));
}

void PaletteTest::readableInkReachesAA_data()
{
    QTest::addColumn<QColor>("ink");
    QTest::addColumn<bool>("dark");
    const std::pair<const char *, QColor> inks[] = {{"amber", QColor(0xFB, 0xBF, 0x24)}, {"lime", QColor(0xA3E635)},
        {"white", QColor(Qt::white)}, {"black", QColor(Qt::black)}, {"deep blue", QColor(0x3A3189)}};
    for (const auto &[name, ink] : inks) {
        QTest::addRow("%s light", name) << ink << false;
        QTest::addRow("%s dark", name) << ink << true;
    }
}

// Amber shows both outcomes. On the light surfaceAlt it reaches only about 1.4:1, so it has to
// change; on the dark one it has about 9:1 and must come back as it was.
void PaletteTest::readableInkReachesAA()
{
    QFETCH(QColor, ink);
    QFETCH(bool, dark);
    const ThemeBrightness brightness = dark ? ThemeBrightness::dark : ThemeBrightness::light;
    const QColor out = readableInk(ink, brightness);
    const Palette &p = paletteFor(brightness);
    for (const QColor &ground : {p.background, p.surface, p.surfaceAlt})
        QVERIFY2(contrastRatio(out, ground) >= 4.5, qPrintable(out.name()));
    // A colour that already reads stays as it is.
    if (contrastRatio(ink, p.surfaceAlt) >= 4.5)
        QCOMPARE(out.rgb(), ink.rgb());
}

// Both limits belong to the lower band: above 0.85 gives the first tone, above 0.5 the second,
// anything else the third. QColor stores 16-bit alpha, so 0.85 becomes 55705 and 8-bit 217 becomes
// 55769. Both read back as 217 from alpha(), yet they expect different tones, so 8-bit alpha is
// too coarse to choose by.
void PaletteTest::lightThemeTone_data()
{
    QTest::addColumn<double>("opacity");
    QTest::addColumn<int>("alpha8"); // -1: use the opacity
    QTest::addColumn<quint32>("expected");
    QTest::newRow("opaque") << 1.0 << -1 << quint32(0xFF3A3189);
    QTest::newRow("0.86") << 0.86 << -1 << quint32(0xFF3A3189);
    QTest::newRow("exactly 0.85") << 0.85 << -1 << quint32(0xFF5A5470);
    QTest::newRow("0.6") << 0.6 << -1 << quint32(0xFF5A5470);
    QTest::newRow("exactly 0.5") << 0.5 << -1 << quint32(0xFF9A98AE);
    QTest::newRow("transparent") << 0.0 << -1 << quint32(0xFF9A98AE);
    QTest::newRow("8-bit 217 (0.851)") << 0.0 << 217 << quint32(0xFF3A3189);
    QTest::newRow("8-bit 216 (0.847)") << 0.0 << 216 << quint32(0xFF5A5470);
    QTest::newRow("8-bit 128 (0.502)") << 0.0 << 128 << quint32(0xFF5A5470);
    QTest::newRow("8-bit 127 (0.498)") << 0.0 << 127 << quint32(0xFF9A98AE);
}

void PaletteTest::lightThemeTone()
{
    QFETCH(double, opacity);
    QFETCH(int, alpha8);
    QFETCH(quint32, expected);
    QColor c(255, 255, 255);
    if (alpha8 >= 0)
        c.setAlpha(alpha8);
    else
        c.setAlphaF(float(opacity));
    // The light tone is opaque whatever alpha came in, while dark returns the colour with its
    // alpha untouched.
    QCOMPARE(::lightThemeTone(c, ThemeBrightness::light).rgba(), expected);
    QCOMPARE(::lightThemeTone(c, ThemeBrightness::dark), c);
}

void PaletteTest::levelAndGradeShades_data()
{
    QTest::addColumn<bool>("dark");
    for (bool dark : {false, true}) {
        QTest::newRow(dark ? "dark" : "light") << dark;
    }
}

// Both sets are needed to tell roles apart. Light has the same value for accent and text, and for
// danger2 and wrong; dark has the same value for accent2 and gold.
void PaletteTest::levelAndGradeShades()
{
    QFETCH(bool, dark);
    const Palette &p = dark ? Palette::dark() : Palette::light();
    QCOMPARE(p.levelShade(QStringLiteral("A1")), p.success);
    QCOMPARE(p.levelShade(QStringLiteral("A2")), p.accent);
    QCOMPARE(p.levelShade(QStringLiteral("B1")), p.accent2);
    QCOMPARE(p.levelShade(QStringLiteral("B2")), p.streak);
    QCOMPARE(p.levelShade(QStringLiteral("C1")), p.danger2);
    QCOMPARE(p.levelShade(QStringLiteral("C2")), p.textMuted);
    QCOMPARE(p.gradeColor(QStringLiteral("again")), p.danger2);
    QCOMPARE(p.gradeColor(QStringLiteral("hard")), p.warning);
    QCOMPARE(p.gradeColor(QStringLiteral("good")), p.success);
    QCOMPARE(p.gradeColor(QStringLiteral("easy")), p.text);
}

// The class with Q_OBJECT is defined in a .cpp file, so the moc output has to be included here,
// after the class, or its meta-object code would be missing at link time.
QV_TEST(PaletteTest)
#include "palette_test.moc"
