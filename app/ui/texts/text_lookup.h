#pragma once

#include "ui/ui_language.h"

#include <QList>
#include <QString>
#include <QStringList>
#include <QVariant>
#include <optional>
#include <utility>

// Named arguments of a text, filled into its {name} placeholders in one pass over the text: what an
// argument puts in is never searched for placeholders again. A name given twice fills with its
// first value.
using TextArgs = QList<std::pair<QString, QVariant>>;

// The text of a key in the current UI language. Screens rebuild on UiLanguageState::changed().
QString textFor(const QString &key, const TextArgs &args = {});
// textFor of "w_" + key, without arguments.
QString trWeb(const QString &key);
// The core lookup: the overlay first when one is active, else the row of the main tables (a
// learned-language variant "<key>__<code>" before the plain key) in that Lang's slot, English when
// the slot is empty, the key itself when no table has it; the learned language named where the row
// says "German"; number arguments in Persian digits for fa; placeholders filled.
QString lookupText(Lang lang, const QString &key, const TextArgs &args = {});

// Texts of the miscellaneous part, which is searched alone before the general lookup.
QString miscText(const QString &key, const TextArgs &args = {});
QString lookupMiscText(Lang lang, const QString &key, const TextArgs &args = {});

// The text of a chat key: the overlay's when one is active and has it, else the chat table's row
// in the UI language (English when that slot is empty), else textFor. Only argument values that
// are numbers, or texts of digits, points and commas, get Persian digits in Persian; digits
// written in the table stay as they are. Friends and profiles read their chat_ keys here too.
QString chatText(const QString &key, const TextArgs &args = {});
QString lookupChatText(Lang lang, const QString &key, const TextArgs &args = {});

// The active overlay's text for a key with the learned language swapped in and the placeholders
// filled (no digit conversion), or none when the overlay has no entry.
std::optional<QString> overlayText(const QString &key, const TextArgs &args = {});

// Replaces the word for "German" in a text of that Lang by the learned language's name, unless
// German is learned or the key is one that names languages on purpose.
QString swapLearnLangName(const QString &text, const QString &key, Lang lang);
// Keys that are never swapped (language pickers, rankings by language, narrator settings).
bool isLearnLangExemptKey(const QString &key);

// One of three texts from the server in the order fa, en, de, by the UI language; English when that
// one is missing or empty; the first entry when the list has no English either, "" when it is empty.
QString pickByUiLanguage(const QStringList &texts);

// A screen's own text given in Persian, English and German (UTF-8), in the UI language; an overlay
// language reads the English one.
QString uiText(const char *fa, const char *en, const char *de);
