/*
 * Checks pure functions against tables: level names per learning language, the colours of a level
 * under several rules, and the darkening of icon colours on a light palette. No widget or server
 * is involved, and the rows do not depend on one another. Most rows give the expected value
 * directly. The contrast test instead works out the result's contrast against white itself and
 * accepts any colour that meets the limit.
 */
#include "support/qv_test.h"
#include "ui/kit/levels.h"
#include "ui/theme/palette.h"

#include <QColor>

// The level names and the three level colour rules, and the icon colour on light tints.
class KitLevelsTest : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void hskNames_data();
    void hskNames();
    void levelColours_data();
    void levelColours();
    void paletteShades_data();
    void paletteShades();
    void readableOnLight_data();
    void readableOnLight();
};

void KitLevelsTest::hskNames_data()
{
    QTest::addColumn<QString>("level");
    QTest::addColumn<QString>("lang");
    QTest::addColumn<QString>("shown");
    const char *levels[] = {"A1", "A2", "B1", "B2", "C1", "C2"};
    for (int i = 0; i < 6; ++i) {
        // The position in the list gives the number, so A1 becomes "HSK 1" and C2 becomes "HSK 6".
        // For German the same code comes back as it went in.
        QTest::addRow("zh %s", levels[i]) << levels[i] << "zh" << QStringLiteral("HSK %1").arg(i + 1);
        QTest::addRow("de %s", levels[i]) << levels[i] << "de" << levels[i];
    }
    QTest::newRow("zh A0 stays") << "A0" << "zh" << "A0";
    // Codes are matched with their case; what is not one of the six comes back unchanged even for
    // Chinese.
    QTest::newRow("zh lower case is no level") << "b2" << "zh" << "b2";
    QTest::newRow("en B2") << "B2" << "en" << "B2";
    QTest::newRow("tr C1") << "C1" << "tr" << "C1";
    QTest::newRow("zh empty") << "" << "zh" << "";
}

void KitLevelsTest::hskNames()
{
    QFETCH(QString, level);
    QFETCH(QString, lang);
    QFETCH(QString, shown);
    QCOMPARE(hskLevelName(level, lang), shown);
    // The overload that takes the language value must agree with the one that takes its code.
    QCOMPARE(hskLevelName(level, learnLangFromCode(lang)), shown);
}

// The two rules part only for A1, A2 and B1. From B2 up they give the same colour, C1 and C2 share
// one, and an unknown or empty level is grey under both.
void KitLevelsTest::levelColours_data()
{
    QTest::addColumn<QString>("level");
    QTest::addColumn<uint>("chip");
    QTest::addColumn<uint>("warm");
    QTest::newRow("A1") << "A1" << 0xFF88CAECu << 0xFF58CC02u;
    QTest::newRow("A2") << "A2" << 0xFF38D3E8u << 0xFFA3E635u;
    QTest::newRow("B1") << "B1" << 0xFFA78BFAu << 0xFFD97706u;
    QTest::newRow("B2") << "B2" << 0xFFFB923Cu << 0xFFFB923Cu;
    QTest::newRow("C1") << "C1" << 0xFFFB7185u << 0xFFFB7185u;
    QTest::newRow("C2") << "C2" << 0xFFFB7185u << 0xFFFB7185u;
    QTest::newRow("other") << "X9" << 0xFF8A8A9Au << 0xFF8A8A9Au;
    QTest::newRow("empty") << "" << 0xFF8A8A9Au << 0xFF8A8A9Au;
}

void KitLevelsTest::levelColours()
{
    QFETCH(QString, level);
    QFETCH(uint, chip);
    QFETCH(uint, warm);
    // rgba() includes the alpha byte, so the table's values must carry their leading FF.
    QCOMPARE(levelColor(level).rgba(), QRgb(chip));
    QCOMPARE(levelColorWarm(level).rgba(), QRgb(warm));
}

// Both rules name the same role except at B2, which is gold in one and streak in the other. The
// rows hold role names, not colours, so they stay right when a palette's colours change.
void KitLevelsTest::paletteShades_data()
{
    QTest::addColumn<bool>("dark");
    QTest::addColumn<QString>("level");
    QTest::addColumn<QString>("gold");  // role name of levelShadeGold
    QTest::addColumn<QString>("shade"); // role name of Palette::levelShade
    for (bool dark : {false, true}) {
        const char *p = dark ? "dark" : "light";
        QTest::addRow("%s A1", p) << dark << "A1" << "success" << "success";
        QTest::addRow("%s A2", p) << dark << "A2" << "accent" << "accent";
        QTest::addRow("%s B1", p) << dark << "B1" << "accent2" << "accent2";
        QTest::addRow("%s B2", p) << dark << "B2" << "gold" << "streak";
        QTest::addRow("%s C1", p) << dark << "C1" << "danger2" << "danger2";
        QTest::addRow("%s C2", p) << dark << "C2" << "textMuted" << "textMuted";
        QTest::addRow("%s other", p) << dark << "Z" << "textMuted" << "textMuted";
    }
}

void KitLevelsTest::paletteShades()
{
    QFETCH(bool, dark);
    QFETCH(QString, level);
    QFETCH(QString, gold);
    QFETCH(QString, shade);
    const Palette &p = dark ? Palette::dark() : Palette::light();
    // Turns a role name into this palette's colour. Names without a branch end as textMuted, so a
    // row with a new role needs a branch here too.
    auto role = [&](const QString &name) {
        if (name == QLatin1String("success")) return p.success;
        if (name == QLatin1String("accent")) return p.accent;
        if (name == QLatin1String("accent2")) return p.accent2;
        if (name == QLatin1String("gold")) return p.gold;
        if (name == QLatin1String("streak")) return p.streak;
        if (name == QLatin1String("danger2")) return p.danger2;
        return p.textMuted;
    };
    QCOMPARE(levelShadeGold(p, level), role(gold));
    QCOMPARE(p.levelShade(level), role(shade));
}

void KitLevelsTest::readableOnLight_data()
{
    QTest::addColumn<QColor>("color");
    QTest::newRow("white") << QColor(Qt::white);
    QTest::newRow("light level blue") << QColor(0xFF88CAEC);
    QTest::newRow("yellow") << QColor(0xFFFDE047);
    QTest::newRow("already dark") << QColor(0xFF1E293B);
    // The constructor that takes one number ignores its alpha, so this row gives the four
    // components separately.
    QTest::newRow("half transparent cyan") << QColor(0x80, 0xF0, 0xF0, 0x80);
}

void KitLevelsTest::readableOnLight()
{
    QFETCH(QColor, color);
    // The leading colons reach the free function, which the test method of the same name would
    // otherwise hide. On a dark palette the colour must come back untouched.
    QCOMPARE(::readableOnLight(Palette::dark(), color), color);
    const QColor out = ::readableOnLight(Palette::light(), color);
    QCOMPARE(out.alpha(), color.alpha());
    // Undoes the sRGB curve for one channel, as the WCAG luminance formula needs.
    auto lin = [](qreal c) { return c <= 0.03928 ? c / 12.92 : std::pow((c + 0.055) / 1.055, 2.4); };
    const qreal lum = 0.2126 * lin(out.redF()) + 0.7152 * lin(out.greenF()) + 0.0722 * lin(out.blueF());
    // Contrast against white, whose luminance is 1: white itself gives 1.05 / 1.05 = 1. A contrast
    // of 4.5 needs a luminance of about 0.183 or less.
    const qreal contrast = 1.05 / (lum + 0.05);
    // Either readable, or the 20 steps (0.8 of lightness) ran out first.
    float h, s, l0, l1, a;
    color.getHslF(&h, &s, &l0, &a);
    out.getHslF(&h, &s, &l1, &a);
    // 0.79 instead of 0.8 leaves room for rounding on the way through HSL.
    QVERIFY2(contrast >= 4.5 || l0 - l1 >= 0.79, qPrintable(out.name()));
    // This colour has a contrast of about 14.6 already, so no darkening step may be taken.
    if (color == QColor(0xFF1E293B))
        QCOMPARE(out, color);
}

QV_TEST(KitLevelsTest)
#include "kit_levels_test.moc"
