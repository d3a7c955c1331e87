#pragma once

#include <QFont>
#include <QStringList>

// The theme's fonts: Vazirmatn from the assets, with fallbacks for Arabic, simplified Chinese
// and Devanagari so no script falls back to a font that draws it wrongly.
class AppFonts {
public:
    // Registers the shipped font files once and sets the application font; safe to call again.
    static void load();
    static QString family() { return QStringLiteral("Vazirmatn"); }
    static QStringList families();
    // A font of the theme at a point size and weight.
    static QFont font(qreal pointSize, QFont::Weight weight = QFont::Normal);
};
