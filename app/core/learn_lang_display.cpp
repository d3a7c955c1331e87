/*
 * Maps a learned language to its native name and colour; the switches have no default, so a
 * compiler can warn about an enumerator left out.
 */
#include "core/learn_lang_display.h"

QString learnLangNativeName(LearnLang lang)
{
    switch (lang) {
    case LearnLang::de:
        return QStringLiteral("Deutsch");
    case LearnLang::zh:
        return QStringLiteral("中文");
    case LearnLang::en:
        return QStringLiteral("English");
    case LearnLang::tr:
        return QStringLiteral("Türkçe");
    }
    // A value outside the cases gives an empty name, and below an invalid colour.
    return QString();
}

QColor learnLangColour(LearnLang lang)
{
    switch (lang) {
    case LearnLang::de:
        return QColor(0xD9, 0x77, 0x06);
    case LearnLang::zh:
        return QColor(0xFB, 0x71, 0x85);
    case LearnLang::en:
        return QColor(0x1C, 0xB0, 0xF6);
    case LearnLang::tr:
        return QColor(0xEF, 0x44, 0x44);
    }
    return QColor();
}
