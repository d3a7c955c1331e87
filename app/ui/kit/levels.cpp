/*
 * Turns a level text into a display name or a colour. These lookups share one slot search, and
 * each has a fallback for a text that search does not find. The contrast adjustment at the end
 * works on a plain colour and knows nothing of levels.
 */
#include "ui/kit/levels.h"

#include "ui/theme/palette.h"

#include <QtMath>

namespace {
// The match is exact and case-sensitive, so "a1" gives -1. Callers must handle -1 before using the
// slot as an array index.
int levelSlot(const QString &level)
{
    static const QString levels[] = {QStringLiteral("A1"), QStringLiteral("A2"), QStringLiteral("B1"),
        QStringLiteral("B2"), QStringLiteral("C1"), QStringLiteral("C2")};
    for (int i = 0; i < 6; ++i)
        if (level == levels[i])
            return i;
    return -1;
}

qreal channelLum(qreal c) { return c <= 0.03928 ? c / 12.92 : qPow((c + 0.055) / 1.055, 2.4); }

qreal luminance(const QColor &c)
{
    return 0.2126 * channelLum(c.redF()) + 0.7152 * channelLum(c.greenF()) + 0.0722 * channelLum(c.blueF());
}
} // namespace

QString hskLevelName(const QString &level, const QString &learnLang)
{
    const int i = levelSlot(level);
    if (learnLang != QLatin1String("zh") || i < 0)
        return level;
    // Slots start at 0 and HSK numbers at 1: "B1" is slot 2 and becomes "HSK 3".
    return QStringLiteral("HSK %1").arg(i + 1);
}

QString hskLevelName(const QString &level, LearnLang learnLang) { return hskLevelName(level, learnLangCode(learnLang)); }

QColor levelColor(const QString &level)
{
    static const QRgb colors[] = {0xFF88CAEC, 0xFF38D3E8, 0xFFA78BFA, 0xFFFB923C, 0xFFFB7185, 0xFFFB7185};
    const int i = levelSlot(level);
    return QColor::fromRgba(i < 0 ? 0xFF8A8A9A : colors[i]);
}

QColor levelColorWarm(const QString &level)
{
    static const QRgb colors[] = {0xFF58CC02, 0xFFA3E635, 0xFFD97706, 0xFFFB923C, 0xFFFB7185, 0xFFFB7185};
    const int i = levelSlot(level);
    return QColor::fromRgba(i < 0 ? 0xFF8A8A9A : colors[i]);
}

QColor levelShadeGold(const Palette &p, const QString &level)
{
    switch (levelSlot(level)) {
    case 0: return p.success;
    case 1: return p.accent;
    case 2: return p.accent2;
    case 3: return p.gold;
    case 4: return p.danger2;
    default: return p.textMuted;
    }
}

QColor readableOnLight(const Palette &palette, const QColor &color)
{
    if (palette.isDark)
        return color;
    float h, s, l, a;
    color.getHslF(&h, &s, &l, &a);
    QColor out = color;
    for (int step = 0; step < 20; ++step) {
        // White has luminance 1, hence 1.05 on top; the test passes once the colour's luminance is
        // about 0.183 or less. It runs before the first darkening, so a colour that already passes
        // comes back unchanged.
        if (1.05 / (luminance(out) + 0.05) >= 4.5)
            break;
        l = qMax(0.0f, l - 0.04f);
        out = QColor::fromHslF(h, s, l, a);
    }
    return out;
}
