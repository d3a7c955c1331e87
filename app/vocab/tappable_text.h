#pragma once

#include <QColor>
#include <QFont>
#include <QLabel>
#include <QList>
#include <QString>
#include <optional>
#include <utility>

// Where a word's forms stand in a text, as (start, length) in UTF-16 units: the word itself,
// whole, in any letter case, and for a word of three letters or more also the longer words it
// begins (Hund: Hunde, Hundes); a word of Han characters wherever it stands.
QList<std::pair<qsizetype, qsizetype>> highlightRanges(const QString &text, const QString &word);

// A text of the learned language to be read word by word. Its words are plain selectable text for
// now, and the forms of the highlighted word stand out in bold in the second accent colour; the text itself is
// always shown as plain text. Nothing (zero size) for an empty text.
class TappableText : public QLabel {
    Q_OBJECT
public:
    TappableText(QString text, QFont font, QColor color, Qt::Alignment alignment = Qt::AlignLeading,
        bool tappable = true, Qt::LayoutDirection direction = Qt::LeftToRight,
        std::optional<QString> highlightWord = std::nullopt, qreal lineHeight = 1.0, QWidget *parent = nullptr);

    QString sourceText() const { return m_text; }
    bool isTappable() const { return m_tappable; }
    std::optional<QString> highlightWord() const { return m_highlight; }
    // The stretches shown highlighted.
    QStringList highlightedForms() const;

private:
    QString m_text;
    bool m_tappable;
    std::optional<QString> m_highlight;
};
