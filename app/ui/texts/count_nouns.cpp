/*
 * Picks the noun to stand after a count, from the text tables or from the caller's own singular.
 */
#include "ui/texts/count_nouns.h"

#include "core/ui_language_state.h"
#include "ui/texts/text_lookup.h"

QString nounForCount(qint64 n, const QString &key, const char *oneEn, const char *oneDe)
{
    const UiLanguageState &ui = UiLanguageState::instance();
    // An active overlay goes to textFor even for 1, so the given singulars never mix into it; 0
    // also takes the key's text.
    if (n != 1 || !ui.overlayCode().isEmpty())
        return textFor(key);
    switch (ui.lang()) {
    case Lang::en:
        return QString::fromUtf8(oneEn);
    case Lang::de:
        return QString::fromUtf8(oneDe);
    case Lang::fa:
        break;
    }
    return textFor(key);
}
