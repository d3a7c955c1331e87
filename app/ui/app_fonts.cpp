/*
 * Registers the bundled .ttf files with Qt once and builds the theme's fonts from one ordered
 * family list, so the application font and fonts made by font() share the same fallbacks.
 */
#include "ui/app_fonts.h"

#include "core/app_paths.h"

#include <QApplication>
#include <QDir>
#include <QFontDatabase>

void AppFonts::load()
{
    static bool loaded = false;
    if (!loaded) {
        loaded = true;
        const QDir dir(AppPaths::assetPath(QStringLiteral("fonts")));
        for (const QString &file : dir.entryList({QStringLiteral("*.ttf")}, QDir::Files))
            QFontDatabase::addApplicationFont(dir.filePath(file));
    }
    // Calls after the first skip the registration but still reach this line; the cast keeps
    // setFont from running when the application object is not a QApplication.
    if (qobject_cast<QApplication *>(QCoreApplication::instance()))
        QApplication::setFont(font(10));
}

QStringList AppFonts::families()
{
    return {family(), QStringLiteral("Noto Sans Arabic"), QStringLiteral("Noto Sans CJK SC"),
            QStringLiteral("Noto Sans Devanagari"), QStringLiteral("Noto Sans")};
}

QFont AppFonts::font(qreal pointSize, QFont::Weight weight)
{
    QFont f;
    f.setFamilies(families());
    f.setPointSizeF(pointSize);
    f.setWeight(weight);
    f.setStyleStrategy(QFont::PreferAntialias);
    return f;
}
