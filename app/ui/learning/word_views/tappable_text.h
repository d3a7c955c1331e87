#pragma once

#include "ui/values/word_text.h"
#include "state/zh_lexicon.h"

#include <QColor>
#include <QFont>
#include <QHash>
#include <QList>
#include <QRectF>
#include <QString>
#include <QWidget>
#include <functional>
#include <optional>

class QLabel;

// The look of one piece of a tappable text.
struct TappableStyle {
    QFont font;
    QColor color;
    // A wavy line under the piece in this colour (a doubtful word).
    std::optional<QColor> wavyUnderline = std::nullopt;
};

// Everything a screen can ask of a tappable text besides its text, font and colour.
struct TappableTextOptions {
    Qt::Alignment alignment = Qt::AlignLeading;
    // False: the text is always plain.
    bool tappable = true;
    // Plain when the language guess finds neither German nor English.
    bool plainIfUnknown = false;
    // The sentence handed to the look-up; none: the whole text.
    std::optional<QString> contextSentence;
    // Tappable Latin words get a thin line under them.
    bool underline = false;
    // Direction of plain text in Persian or Arabic script (any other text is left to right).
    Qt::LayoutDirection direction = Qt::LeftToRight;
    // False: Chinese text stays plain.
    bool segmentChinese = true;
    // Words beginning like this one stand out (heaviest weight, accent colour).
    std::optional<QString> highlightWord;
    // The clip the text belongs to, passed to the look-up.
    std::optional<int> clipId;
    // The text's language; when set no guess is made and the look-up is told.
    std::optional<QString> lookupLanguage;
    // A style it returns replaces the computed one of that word.
    std::function<std::optional<TappableStyle>(const QString &word, const TappableStyle &computed)> styleFor;
    // Line height as a multiple of the font size (at least the font's own line spacing).
    qreal lineHeight = 1.0;
};

// A text of the learned language whose words open the word popup when tapped. German and Turkish
// are cut into words by their letters, Chinese into the phrases of the Chinese lexicon (plain
// until the lexicon is there); Persian or Arabic script and English stay plain text. The widget
// lays out and hit-tests its pieces itself and keeps punctuation on the line of its word; lines
// break only at white space. Nothing (zero size) for an empty text. Closing it closes the popup
// it opened.
class TappableText : public QWidget {
    Q_OBJECT
public:
    enum class Mode { empty, plain, latin, chinese };

    TappableText(QString text, QFont font, QColor color, TappableTextOptions options, QWidget *parent = nullptr);
    TappableText(QString text, QFont font, QColor color, Qt::Alignment alignment = Qt::AlignLeading,
        bool tappable = true, Qt::LayoutDirection direction = Qt::LeftToRight,
        std::optional<QString> highlightWord = std::nullopt, qreal lineHeight = 1.0, QWidget *parent = nullptr);
    ~TappableText() override;

    QString sourceText() const { return m_text; }
    bool isTappable() const { return m_options.tappable; }
    std::optional<QString> highlightWord() const { return m_options.highlightWord; }
    const TappableTextOptions &options() const { return m_options; }
    Mode mode() const { return m_mode; }
    // The words shown highlighted, in text order.
    QStringList highlightedForms() const;
    // The pieces that open the popup, in text order.
    QStringList tappableWords() const;
    // The texts that stay on one line together (blanks left out), in order.
    QStringList groups() const;
    // All pieces' texts joined: what the widget shows.
    QString shownText() const;
    // The box of the n-th tappable piece in widget coordinates (after a layout at the current width).
    QRectF tappableRect(int n) const;
    // The style a piece is drawn in (for the n-th tappable piece).
    TappableStyle tappableStyle(int n) const;
    bool tappableUnderlined(int n) const;
    // Off: one line that does not wrap (chips).
    void setWordWrap(bool on);
    bool wordWrap() const { return m_wordWrap; }

    bool hasHeightForWidth() const override;
    int heightForWidth(int width) const override;
    QSize sizeHint() const override;
    QSize minimumSizeHint() const override;

protected:
    void paintEvent(QPaintEvent *) override;
    void resizeEvent(QResizeEvent *) override;
    void mousePressEvent(QMouseEvent *) override;
    void mouseReleaseEvent(QMouseEvent *) override;
    void mouseMoveEvent(QMouseEvent *) override;
    void changeEvent(QEvent *) override;

private:
    struct Piece {
        QString text;
        TappableStyle style;
        bool tappable = false;
        bool highlighted = false;
        bool underline = false;
        QColor underlineColor;
        qreal width = 0;
        qreal height = 0;
        QRectF rect;
    };
    // Pieces that stay on one line, or one blank run.
    struct Box {
        int first = 0;
        int count = 0;
        bool blank = false;
        bool lineBreak = false;
        qreal width = 0;
        qreal height = 0;
    };

    void rebuild();
    QCoro::Task<void> awaitLexicon();
    void buildLatin();
    void buildChinese(const ZhLexicon &lexicon);
    void showPlain(bool rightToLeftAllowed);
    void addPiece(const QString &text, bool tappable, bool highlighted);
    qreal advanceOf(const QString &text, const QFont &font);
    void closeGroup();
    // Lays the boxes out for a width; returns the height. Stores the rectangles when apply is set.
    qreal layoutFor(qreal width, bool apply) const;
    int pieceAt(const QPointF &pos) const;
    void tapPiece(int index);
    qreal lineHeightFloor() const;

    QString m_text;
    QFont m_font;
    QColor m_color;
    TappableTextOptions m_options;
    Mode m_mode = Mode::empty;
    std::optional<ZhLexicon> m_lexicon;
    mutable QList<Piece> m_pieces;
    QList<Box> m_boxes;
    int m_groupStart = -1;
    // The widths of the texts measured in the text's own font during one build: a passage repeats
    // its words, and each measure shapes the text again.
    QHash<QString, qreal> m_advances;
    qreal m_fontHeight = 0;
    QLabel *m_plain = nullptr;
    int m_pressed = -1;
    mutable int m_laidOutWidth = -1;
    bool m_wordWrap = true;
};
