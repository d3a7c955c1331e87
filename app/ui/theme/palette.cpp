/*
 * Holds the colours of the light and dark theme and derives further colours from them. One
 * process-wide brightness selects the palette for appPalette and for the overloads that take no
 * brightness; the others work for whichever theme is passed in. Setting the brightness only
 * changes that variable and announces nothing, so a colour fetched earlier keeps its old value
 * until it is asked for again.
 */
#include "ui/theme/palette.h"

#include <QtMath>

namespace {

ThemeBrightness g_brightness = ThemeBrightness::light;

// The value is 0xAARRGGBB. fromRgba keeps the alpha byte, which the QColor constructor for a QRgb
// ignores; the tints rely on it, 0x24 being 36 of 255 or about 14 %.
QColor argb(quint32 value) { return QColor::fromRgba(value); }

} // namespace

// Every role that carries text reads at 4.5:1 or more on background, surface and surfaceAlt.
const Palette &Palette::light()
{
    // The values are matched to the fields by position alone. Two swapped lines still compile and
    // give two roles the wrong colour, so a new field needs its value at the same place in both
    // palettes.
    static const Palette p{
        false,
        argb(0xFFF2F1F6), // background
        argb(0xFFFFFFFF), // surface
        argb(0xFFEBEAF3), // surfaceAlt
        argb(0xFFE3E2ED), // border
        argb(0xFFE3E2ED), // borderStrong
        argb(0xFF3A3189), // text
        argb(0xFF5A5470), // textSecondary
        argb(0xFF66666B), // textMuted
        argb(0xFF3A3189), // accent
        argb(0xFF5A4FC0), // accentAlt
        argb(0xFFFFFFFF), // onAccent
        argb(0xFF1F7263), // accent2
        argb(0xFF8F5006), // gold
        argb(0xFF28772F), // success
        argb(0xFFC4271E), // wrong
        argb(0xFF9E5700), // warning
        argb(0xFFC4271E), // danger2
        argb(0xFF9E5700), // streak
        argb(0x2465C466), // successTint
        argb(0x1FFF3B30), // wrongTint
        argb(0x143A3189), // accentTint
        argb(0x00000000), // shadowA
        argb(0x00000000), // shadowB
    };
    return p;
}

const Palette &Palette::dark()
{
    // Same field order as in light(). Here border and borderStrong differ, while the light theme
    // gives both one colour.
    static const Palette p{
        true,
        argb(0xFF111114), // background
        argb(0xFF1B1B20), // surface
        argb(0xFF25252B), // surfaceAlt
        argb(0xFF2B2B32), // border
        argb(0xFF3A3A43), // borderStrong
        argb(0xFFF3F1EC), // text
        argb(0xFFCFCBC1), // textSecondary
        argb(0xFF9C998F), // textMuted
        argb(0xFFF6F4EF), // accent
        argb(0xFFFFFFFF), // accentAlt
        argb(0xFF16161A), // onAccent
        argb(0xFFD4B26E), // accent2
        argb(0xFFD4B26E), // gold
        argb(0xFF34B8A5), // success
        argb(0xFFF0605A), // wrong
        argb(0xFFE0A24A), // warning
        argb(0xFFF2636B), // danger2
        argb(0xFFE0A24A), // streak
        argb(0x1F34B8A5), // successTint
        argb(0x1FF0605A), // wrongTint
        argb(0x1AF6F4EF), // accentTint
        argb(0x00000000), // shadowA
        argb(0x00000000), // shadowB
    };
    return p;
}

QColor Palette::levelShade(const QString &level) const
{
    // The comparison is exact, so "C2", "a1" and an empty level all end at textMuted.
    if (level == QLatin1String("A1"))
        return success;
    if (level == QLatin1String("A2"))
        return accent;
    if (level == QLatin1String("B1"))
        return accent2;
    if (level == QLatin1String("B2"))
        return streak;
    if (level == QLatin1String("C1"))
        return danger2;
    return textMuted;
}

QColor Palette::gradeColor(const QString &grade) const
{
    // Any grade not named here, the empty one included, takes the success colour.
    if (grade == QLatin1String("again"))
        return danger2;
    if (grade == QLatin1String("hard"))
        return warning;
    if (grade == QLatin1String("easy"))
        return text;
    return success;
}

QColor Palette::ticketStatusColor(const QString &status) const
{
    // Any status other than these two is shown in the streak colour.
    if (status == QLatin1String("closed"))
        return textMuted;
    if (status == QLatin1String("answered"))
        return success;
    return streak;
}

ThemeBrightness themeBrightness() { return g_brightness; }
void setThemeBrightness(ThemeBrightness brightness) { g_brightness = brightness; }

const Palette &paletteFor(ThemeBrightness brightness)
{
    return brightness == ThemeBrightness::dark ? Palette::dark() : Palette::light();
}

const Palette &appPalette() { return paletteFor(g_brightness); }

// Tests against dark, as paletteFor does, so both agree on which theme is in use.
bool isLightTheme() { return g_brightness != ThemeBrightness::dark; }

QColor lightThemeTone(const QColor &color, ThemeBrightness brightness)
{
    // On the light theme only the alpha of the colour counts: it picks one of three opaque tones,
    // and the red, green and blue given are dropped.
    if (brightness == ThemeBrightness::dark)
        return color;
    // Compared in QColor's own 16-bit alpha, so setAlphaF(0.85) counts as exactly 0.85.
    const quint16 alpha = color.rgba64().alpha();
    // The limits themselves belong to the weaker tone: 0.85 becomes 55705, is not greater than the
    // limit and takes the second tone, just as exactly 0.5 takes the third.
    if (alpha > quint16(qRound(0.85 * 65535)))
        return argb(0xFF3A3189);
    if (alpha > quint16(qRound(0.5 * 65535)))
        return argb(0xFF5A5470);
    return argb(0xFF9A98AE);
}

QColor lightThemeTone(const QColor &color) { return lightThemeTone(color, g_brightness); }

double contrastRatio(const QColor &a, const QColor &b)
{
    // Alpha is left out, so the ratio holds for opaque colours. The order of the arguments does
    // not matter: the lighter one is always divided by the darker, from 1 for equal colours to 21
    // for black on white.
    const auto luminance = [](const QColor &c) {
        const auto channel = [](qreal v) { return v <= 0.03928 ? v / 12.92 : qPow((v + 0.055) / 1.055, 2.4); };
        return 0.2126 * channel(c.redF()) + 0.7152 * channel(c.greenF()) + 0.0722 * channel(c.blueF());
    };
    const qreal la = luminance(a);
    const qreal lb = luminance(b);
    return (qMax(la, lb) + 0.05) / (qMin(la, lb) + 0.05);
}

QColor readableInk(const QColor &ink, ThemeBrightness brightness)
{
    const Palette &p = paletteFor(brightness);
    // The ground text sits on that is nearest the ink: surfaceAlt on both themes.
    const QColor ground = p.surfaceAlt;
    QColor out = ink.toHsl();
    out.setAlpha(255);
    // Only lightness moves, up on the dark theme and down on the light one, so the hue stays
    // recognisable. Forty steps of 0.025 span the whole range from 0 to 1, so even the worst start
    // can reach white or black. An ink that already reads well skips the loop and merely becomes
    // opaque.
    for (int step = 0; step < 40 && contrastRatio(out, ground) < 4.5; ++step) {
        const float l = out.lightnessF();
        out.setHslF(out.hslHueF(), out.hslSaturationF(), p.isDark ? qMin(1.0f, l + 0.025f) : qMax(0.0f, l - 0.025f));
    }
    return out.toRgb();
}

QColor readableInk(const QColor &ink) { return readableInk(ink, g_brightness); }
