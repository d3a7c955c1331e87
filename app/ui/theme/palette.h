#pragma once

#include <QColor>
#include <QString>

// One of the app's two fixed colour sets. Screens take role colours from appPalette() at build
// time and never keep them, so a theme switch shows on the next rebuild.
struct Palette {
    bool isDark;
    QColor background;
    QColor surface;
    QColor surfaceAlt;
    QColor border;
    QColor borderStrong;
    QColor text;
    QColor textSecondary;
    QColor textMuted;
    QColor accent;
    QColor accentAlt;
    QColor onAccent;
    QColor accent2;
    QColor gold;
    QColor success;
    QColor wrong;
    QColor warning;
    QColor danger2;
    QColor streak;
    QColor successTint;
    QColor wrongTint;
    QColor accentTint;
    QColor shadowA;
    QColor shadowB;

    static const Palette &light();
    static const Palette &dark();

    // A1 success, A2 accent, B1 accent2, B2 streak, C1 danger2, other levels textMuted.
    QColor levelShade(const QString &level) const;
    // The colour of a spaced-repetition grade button: again danger2, hard warning, good success, easy
    // text; any other grade text counts as good.
    QColor gradeColor(const QString &grade) const;
    // The colour of a support ticket's state: closed textMuted, answered success, any other streak.
    QColor ticketStatusColor(const QString &status) const;
};

// The theme's brightness, which picks the palette. Set by the app state from its theme setting.
enum class ThemeBrightness { light, dark };
ThemeBrightness themeBrightness();
void setThemeBrightness(ThemeBrightness brightness);

// The palette of the current theme brightness.
const Palette &appPalette();
const Palette &paletteFor(ThemeBrightness brightness);
bool isLightTheme();

// The WCAG contrast ratio of two opaque colours (1 … 21); text needs 4.5 to read at AA.
double contrastRatio(const QColor &a, const QColor &b);
// A feature's own colour made fit for text: darkened on the light theme (lightened on the dark one),
// keeping its hue, until it reads at 4.5:1 on the theme's darkest (lightest) ground.
QColor readableInk(const QColor &ink, ThemeBrightness brightness);
QColor readableInk(const QColor &ink);

// For white-on-dark artwork on a light theme: by opacity above 0.85, above 0.5, or less, one of
// three opaque ink tones. The dark theme keeps the colour.
QColor lightThemeTone(const QColor &color);
QColor lightThemeTone(const QColor &color, ThemeBrightness brightness);
