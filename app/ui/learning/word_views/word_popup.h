#pragma once

#include <QPointer>
#include <QRect>
#include <QString>
#include <QStringList>
#include <QWidget>
#include <optional>

// The one word popup of the app: a small floating card beside a tapped word with the look-up
// sheet for it. Opening it for another word replaces the open one; a press or a wheel turn
// anywhere outside it closes it and still reaches what lies below.

struct WordPopupRequest {
    // The sentence the word was taken from, for the look-up.
    std::optional<QString> contextSentence;
    // Whoever opened it (a screen or a text), so that it can close it when it goes away.
    QObject *owner = nullptr;
    std::optional<int> clipId;
    std::optional<QString> lookupLanguage;
};

// Opens the popup for word beside anchor (a rectangle in context's coordinates; the whole of
// context when none). Leading and trailing apostrophes and hyphens are stripped from the word.
// Nothing happens without a window or when the anchor has no size.
void showWordPopup(QWidget *context, const QString &word, const WordPopupRequest &request = {},
    std::optional<QRect> anchor = std::nullopt);
// Closes the open popup, if any, and forgets its owner.
void hideWordPopup();
// Closes the popup when owner opened it; a screen calls it when it goes away.
void closeWordPopupIfOwner(const QObject *owner);

// The open popup (none when closed) and its owner; for tests and the screens that ask.
QWidget *openWordPopup();
const QObject *wordPopupOwner();

// The word shown for a tapped one: leading and trailing runs of ' ’ and - removed.
QString popupWord(const QString &word);

// Where the popup goes in a window of size (W, H) for a word box: width min(W − 16, 360), left
// edge clamped to 8 … max(W − width − 8, 8); above the word when under 180 are free below and
// more above, else below; at least 140 high. bottomInset is an on-screen keyboard's height.
struct WordPopupGeometry {
    QRect rect;
    bool above = false;
};
WordPopupGeometry wordPopupGeometry(const QSize &window, const QRect &wordBox, int bottomInset = 0);

// The synonym and antonym chips of a word, under "syn_label" and "ant_label"; blank words are
// left out and nothing is shown for two empty lists. A chip opens the popup for its word without
// a leading der, die or das. Compact in the look-up sheet.
class SynonymsView : public QWidget {
    Q_OBJECT
public:
    SynonymsView(
        const QStringList &synonyms, const QStringList &antonyms, bool compact = false, QWidget *parent = nullptr);
    QStringList shownSynonyms() const { return m_synonyms; }
    QStringList shownAntonyms() const { return m_antonyms; }

private:
    QStringList m_synonyms;
    QStringList m_antonyms;
};

// The word a chip looks up: without a leading article and the blank after it, any letter case.
QString chipLookupWord(const QString &chip);
