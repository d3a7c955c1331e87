/*
 * Keeps the flashcard settings in one process-wide struct, filled from the preference store once
 * and written through by the setters. Loading has to come first: getters and setters do not load
 * by themselves, and until then the getters give the defaults (classic, autoplay on, nothing
 * hidden).
 */
#include "core/flashcard_prefs.h"

#include "core/pref_store.h"

#include <QStringList>
#include <algorithm>

namespace {

const QString kFcStyleKey = QStringLiteral("fc_style");
const QString kFcAutoplayKey = QStringLiteral("fc_autoplay");
const QString kFcSuspendedKey = QStringLiteral("fc_suspended");

struct FlashcardPrefValues {
    bool loaded = false;
    QString style = QStringLiteral("classic");
    bool autoplay = true;
    QSet<qint64> suspended;
};

FlashcardPrefValues &flashcardPrefValues()
{
    static FlashcardPrefValues values;
    return values;
}

// Applied on reading and on writing, so an unknown style such as "cards" becomes "classic" both in
// memory and in the store.
QString flashcardStyleOf(const std::optional<QString> &stored)
{
    if (stored && (*stored == QLatin1String("type") || *stored == QLatin1String("listen")))
        return *stored;
    return QStringLiteral("classic");
}

} // namespace

QCoro::Task<void> loadFlashcardPrefs()
{
    ensureFlashcardPrefsLoaded();
    co_return;
}

void ensureFlashcardPrefsLoaded()
{
    FlashcardPrefValues &v = flashcardPrefValues();
    if (v.loaded)
        return;
    v.loaded = true;
    const PrefStore &prefs = PrefStore::instance();
    v.style = flashcardStyleOf(prefs.getString(kFcStyleKey));
    v.autoplay = prefs.getBool(kFcAutoplayKey).value_or(true);
    v.suspended.clear();
    for (const QString &text : prefs.getStringList(kFcSuspendedKey).value_or(QStringList())) {
        bool ok = false;
        // " 42 " is trimmed and gives 42, while "4x" fails and is skipped without losing the rest
        // of the list.
        const qint64 id = text.trimmed().toLongLong(&ok);
        if (ok)
            v.suspended.insert(id);
    }
}

QString flashcardStyle()
{
    return flashcardPrefValues().style;
}

bool flashcardAutoplay()
{
    return flashcardPrefValues().autoplay;
}

const QSet<qint64> &suspendedVocabIds()
{
    return flashcardPrefValues().suspended;
}

void setFlashcardStyle(const QString &style)
{
    flashcardPrefValues().style = flashcardStyleOf(style);
    PrefStore::instance().setString(kFcStyleKey, flashcardPrefValues().style);
}

void setFlashcardAutoplay(bool on)
{
    flashcardPrefValues().autoplay = on;
    PrefStore::instance().setBool(kFcAutoplayKey, on);
}

// Call it after loading: the stored list is replaced by the set in memory, so ids not yet read
// would be lost. Hiding the same id twice stores the same list again.
bool suspendVocabLocally(qint64 wordId)
{
    FlashcardPrefValues &v = flashcardPrefValues();
    v.suspended.insert(wordId);
    QList<qint64> ids(v.suspended.begin(), v.suspended.end());
    // A QSet has no fixed order; sorting keeps the stored list the same for the same ids.
    std::sort(ids.begin(), ids.end());
    QStringList texts;
    for (const qint64 id : ids)
        texts << QString::number(id);
    return PrefStore::instance().setStringList(kFcSuspendedKey, texts);
}

void resetFlashcardPrefsForTest()
{
    flashcardPrefValues() = FlashcardPrefValues();
}
