/*
 * Cuts a text into pieces, joins the pieces into boxes that must not be split, and places the
 * boxes in lines for the current width. rebuild chooses the mode from the script, the options and
 * the guessed language; buildLatin or buildChinese then fills m_pieces and m_boxes, while plain
 * text goes to a child label instead. Boxes refer to pieces by index, so the two lists are cleared
 * and filled together. Painting and hit-testing read the rectangles that layoutFor stores in the
 * pieces, and m_laidOutWidth records the width these belong to, with -1 for none. A press and
 * release on the same tappable piece ends in tapPiece, which opens the word popup.
 */
#include "ui/learning/word_views/tappable_text.h"

#include "ui/kit/content_mark.h"

#include "ui/kit/kit_style.h"
#include "ui/theme/palette.h"
#include "ui/values/text_alignment.h"
#include "ui/learning/word_views/word_popup.h"

#include <QEvent>
#include <QFontInfo>
#include <QFontMetricsF>
#include <QLabel>
#include <QMouseEvent>
#include <QPainter>
#include <QPainterPath>
#include <QPointer>
#include <QRegularExpression>
#include <QVBoxLayout>
#include <algorithm>
#include <cmath>
#include <limits>
#include <utility>

namespace {

// A letter of German or Turkish text: basic Latin, Latin-1 letters but × and ÷, capital sharp s
// and the Turkish ğ Ğ ı İ ş Ş; inside a word also apostrophes and hyphens.
const QRegularExpression &tappableWordPattern()
{
    // The first character must be a letter, so an opening quote stays outside the word: 'Haus
    // gives the word Haus with the quote before it.
    static const QRegularExpression re(QStringLiteral("[A-Za-zÀ-ÖØ-öø-ÿẞğĞıİşŞ][A-Za-zÀ-ÖØ-öø-ÿẞğĞıİşŞ'’-]*"));
    return re;
}

QString tappableFold(const QString &word)
{
    // Lower case comes first because it turns the capital sharp s into ß, which the next step then
    // replaces. "Straße" and "STRASSE" both become "strasse".
    QString folded = word.toLower();
    folded.replace(QStringLiteral("ß"), QStringLiteral("ss"));
    return folded;
}

// The start a word needs to count as a form of the highlight word: all of a word of 3 to 5
// letters, a longer one without its last two; none for fewer than 3.
QString tappableHighlightPrefix(const std::optional<QString> &highlight)
{
    const QString h = tappableFold(highlight.value_or(QString()));
    // The length is counted after folding, so "Fuß" counts as the four letters of "fuss" and is
    // used whole. "arbeiten" has eight and gives "arbeit", which also finds "arbeitet".
    const qsizetype n = h.size();
    const qsizetype p = n <= 5 ? n : n - 2;
    // An empty result stands for no highlight. The caller has to test for it, since any word
    // starts with an empty string.
    return p >= 3 ? h.left(p) : QString();
}

} // namespace

TappableText::TappableText(QString text, QFont font, QColor color, TappableTextOptions options, QWidget *parent)
    : QWidget(parent)
    , m_text(std::move(text))
    , m_font(std::move(font))
    , m_color(std::move(color))
    , m_options(std::move(options))
{
    setObjectName(QStringLiteral("tappableText"));
    // Learned-language text as written: the UI's digit rules do not apply to it.
    kit::markContent(this);
    setFont(m_font);
    // The pieces are painted and are no widgets of their own, so assistive tools get the text from
    // here.
    setAccessibleName(m_text);
    // Without tracking, move events would come only while a button is held, and the hand cursor
    // would not appear on hovering.
    setMouseTracking(true);
    QSizePolicy policy(QSizePolicy::Preferred, QSizePolicy::Preferred);
    policy.setHeightForWidth(true);
    setSizePolicy(policy);
    rebuild();
}

// Passes on to the constructor above; options that have no parameter here, such as the clip, the
// look-up language and the underline, keep their defaults.
TappableText::TappableText(QString text, QFont font, QColor color, Qt::Alignment alignment, bool tappable,
    Qt::LayoutDirection direction, std::optional<QString> highlightWord, qreal lineHeight, QWidget *parent)
    : TappableText(std::move(text), std::move(font), std::move(color),
        TappableTextOptions { .alignment = alignment,
            .tappable = tappable,
            .direction = direction,
            .highlightWord = std::move(highlightWord),
            .lineHeight = lineHeight },
        parent)
{ }

TappableText::~TappableText()
{
    // tapPiece names this widget as the owner of the popup it asks for; the same pointer is handed
    // over here while the widget still exists.
    closeWordPopupIfOwner(this);
}

qreal TappableText::advanceOf(const QString &text, const QFont &font)
{
    // The cache key is the text alone, so it may hold widths in m_font only. A highlighted or
    // restyled word is measured afresh.
    if (font != m_font)
        return QFontMetricsF(font).horizontalAdvance(text);
    const auto it = m_advances.constFind(text);
    if (it != m_advances.constEnd())
        return *it;
    const qreal width = QFontMetricsF(m_font).horizontalAdvance(text);
    m_advances.insert(text, width);
    return width;
}

void TappableText::rebuild()
{
    m_pieces.clear();
    m_boxes.clear();
    m_advances.clear();
    m_fontHeight = QFontMetricsF(m_font).height();
    // No widget has the width -1, so the next paint or hit test lays the text out again.
    m_laidOutWidth = -1;
    if (m_plain) {
        delete m_plain;
        m_plain = nullptr;
        // A widget keeps the layout it has and does not take a second one. The old one must go
        // before showPlain can install its own, and before Chinese text changes from the label to
        // pieces.
        delete layout();
    }
    if (m_text.isEmpty()) {
        m_mode = Mode::empty;
        setFixedSize(0, 0);
        return;
    }
    const bool han = containsHan(m_text);
    const bool arabic = containsArabicScript(m_text);
    if (m_options.tappable && m_options.segmentChinese && han && !arabic) {
        // The mode is already chinese while the label stands in for the missing lexicon. Other
        // methods therefore test m_plain, not the mode alone, to learn whether the label does the
        // work.
        m_mode = Mode::chinese;
        if (!m_lexicon)
            m_lexicon = keptZhLexicon();
        if (m_lexicon) {
            buildChinese(*m_lexicon);
        } else {
            showPlain(false);
            awaitLexicon();
        }
        return;
    }
    if (han && !arabic) {
        m_mode = Mode::plain;
        showPlain(false);
        return;
    }
    // This default stays when a look-up language is given: then neither the English nor the
    // unknown case below can apply, and only Arabic script still makes the text plain.
    GuessedLanguage lang = GuessedLanguage::de;
    if (m_options.tappable && !m_options.lookupLanguage)
        lang = guessTextLanguage(m_text);
    if (!m_options.tappable || arabic || lang == GuessedLanguage::en
        || (lang == GuessedLanguage::unknown && m_options.plainIfUnknown)) {
        m_mode = Mode::plain;
        showPlain(arabic);
        return;
    }
    // Set before building, because addPiece applies highlight, styleFor and underline only in this
    // mode.
    m_mode = Mode::latin;
    // About a word and a blank for every six characters: room for them at once, not by growing.
    m_pieces.reserve(m_text.size() / 3 + 8);
    m_boxes.reserve(m_text.size() / 3 + 8);
    buildLatin();
}

QCoro::Task<void> TappableText::awaitLexicon()
{
    // The widget may be destroyed while the lexicon loads, so after the wait no member may be
    // touched before this pointer is checked.
    QPointer<TappableText> self(this);
    const std::optional<ZhLexicon> lexicon = co_await loadZhLexicon();
    // A failed load leaves the plain label in place; a lexicon that is already set needs no second
    // rebuild.
    if (!self || !lexicon || m_lexicon)
        co_return;
    m_lexicon = lexicon;
    rebuild();
}

void TappableText::showPlain(bool rightToLeftAllowed)
{
    auto *box = new QVBoxLayout(this);
    box->setContentsMargins(0, 0, 0, 0);
    m_plain = new QLabel(m_text, this);
    m_plain->setObjectName(QStringLiteral("tappablePlain"));
    // Otherwise the label would guess the format itself and could read tags in the text as markup.
    m_plain->setTextFormat(Qt::PlainText);
    m_plain->setWordWrap(true);
    m_plain->setFont(m_font);
    m_plain->setAlignment(m_options.alignment);
    m_plain->setLayoutDirection(rightToLeftAllowed ? m_options.direction : Qt::LeftToRight);
    m_plain->setTextInteractionFlags(Qt::TextSelectableByMouse);
    QPalette pal = m_plain->palette();
    pal.setColor(QPalette::WindowText, m_color);
    m_plain->setPalette(pal);
    box->addWidget(m_plain);
    updateGeometry();
}

void TappableText::addPiece(const QString &text, bool tappable, bool highlighted)
{
    Piece p;
    p.text = text;
    p.tappable = tappable;
    p.highlighted = highlighted;
    p.style = TappableStyle { m_font, m_color };
    if (tappable && m_mode == Mode::latin) {
        const Palette &pal = appPalette();
        if (highlighted) {
            p.style.font.setWeight(QFont::Black);
            p.style.color = pal.accent;
        }
        if (m_options.styleFor) {
            // The callback sees the style with the highlight already applied and may replace it.
            // The underline below still follows the highlight flag, whatever style was chosen.
            if (const auto chosen = m_options.styleFor(text, p.style))
                p.style = *chosen;
        }
        if (m_options.underline) {
            p.underline = true;
            p.underlineColor = kit::alpha(highlighted ? pal.accent : pal.textMuted, 0.5);
        }
    }
    // Measured last, in the final font: a heavier weight is wider, and a width from the base font
    // would let the next piece overlap.
    p.width = advanceOf(text, p.style.font);
    p.height = p.style.font == m_font ? m_fontHeight : QFontMetricsF(p.style.font).height();
    m_pieces.append(std::move(p));
    // The first piece after a closed group opens the next one; -1 means that no group is open.
    if (m_groupStart < 0)
        m_groupStart = int(m_pieces.size()) - 1;
}

void TappableText::closeGroup()
{
    // Nothing is open at the start of the text or right after a blank, so no empty box is made.
    if (m_groupStart < 0)
        return;
    Box b;
    b.first = m_groupStart;
    b.count = int(m_pieces.size()) - m_groupStart;
    for (int i = b.first; i < b.first + b.count; ++i) {
        b.width += m_pieces.at(i).width;
        b.height = std::max(b.height, m_pieces.at(i).height);
    }
    m_boxes << b;
    m_groupStart = -1;
}

void TappableText::buildLatin()
{
    const QString prefix = tappableHighlightPrefix(m_options.highlightWord);
    // A character is either white space or not, so the runs cover the whole stretch and no text is
    // lost between words.
    static const QRegularExpression runs(QStringLiteral("\\s+|\\S+"));
    auto stretch = [this](const QString &between) {
        for (auto it = runs.globalMatch(between); it.hasNext();) {
            const QString run = it.next().captured();
            if (!run.trimmed().isEmpty()) {
                addPiece(run, false, false);
                continue;
            }
            // Lines break only here: the group before ends, the blank stands on its own.
            closeGroup();
            Piece blank;
            blank.text = run;
            blank.style = TappableStyle { m_font, m_color };
            // A run of blanks takes the width of one space, however long it is, while its text is
            // kept unchanged for shownText.
            blank.width = advanceOf(QStringLiteral(" "), m_font);
            blank.height = m_fontHeight;
            Box b;
            b.first = int(m_pieces.size());
            b.count = 1;
            b.blank = true;
            // The run counts as one break even when it holds several newlines, so "a\n\nb" gives
            // two lines with no empty one between.
            b.lineBreak = run.contains(QLatin1Char('\n'));
            b.width = blank.width;
            b.height = blank.height;
            m_pieces.append(std::move(blank));
            m_boxes << b;
        }
    };
    // at is the end of the last word. In "Hallo, Welt!" the word Hallo ends at 5, ", " adds the
    // comma to its group and then a blank box, Welt ends at 11, and "!" is left for the final
    // stretch. The boxes are "Hallo,", the blank and "Welt!".
    qsizetype at = 0;
    for (auto it = tappableWordPattern().globalMatch(m_text); it.hasNext();) {
        const QRegularExpressionMatch m = it.next();
        stretch(m_text.mid(at, m.capturedStart() - at));
        const QString word = m.captured();
        if (word.size() >= 2) {
            const bool highlighted = !prefix.isEmpty() && tappableFold(word).startsWith(prefix);
            addPiece(word, true, highlighted);
        } else {
            // A single letter cannot be tapped but still joins the open group, so it stays with
            // its punctuation.
            addPiece(word, false, false);
        }
        at = m.capturedEnd();
    }
    stretch(m_text.mid(at));
    // Pieces that are in no box are never placed, so the last group must be closed here.
    closeGroup();
    updateGeometry();
    update();
}

// Each segment becomes a box of its own, so a line may break between any two segments without a
// blank. addPiece sets no underline in this mode, which is why known phrases get theirs here.
void TappableText::buildChinese(const ZhLexicon &lexicon)
{
    const QColor line = kit::alpha(appPalette().textMuted, 0.5);
    for (const PhraseSegment &segment : groupKnownPhrases(m_text, lexicon)) {
        addPiece(segment.text, segment.known, false);
        if (segment.known) {
            m_pieces.last().underline = true;
            m_pieces.last().underlineColor = line;
        }
        closeGroup();
    }
    updateGeometry();
    update();
}

qreal TappableText::lineHeightFloor() const
{
    // QFontInfo gives the pixel size in real use, also for a font set in points, where QFont
    // itself reports -1. A factor of 1.5 at 16 pixels gives at least 24 per line.
    return m_options.lineHeight * QFontInfo(m_font).pixelSize();
}

// Boxes are first shared out into lines, then the lines are stacked. The size hints call it
// without apply, so measuring for another width leaves the painted rectangles alone.
qreal TappableText::layoutFor(qreal width, bool apply) const
{
    struct Line {
        QList<int> boxes;
        qreal width = 0;
        qreal height = 0;
    };
    // Starts with one line so that lines.last() is valid from the first box on.
    QList<Line> lines(1);
    const qreal floor = lineHeightFloor();
    const qreal wrapAt = m_wordWrap ? width : std::numeric_limits<qreal>::max() / 4;
    for (int i = 0; i < m_boxes.size(); ++i) {
        const Box &b = m_boxes.at(i);
        Line *line = &lines.last();
        if (b.blank) {
            // A newline starts a new line even with wrapping off. The blank itself joins no line.
            if (b.lineBreak) {
                lines.append(Line());
                continue;
            }
            if (line->boxes.isEmpty())
                continue; // no blank at the start of a line
            if (line->width + b.width > wrapAt) {
                lines.append(Line());
                // The first box of a line is accepted whatever its width, so a very long word
                // overflows instead of producing empty lines. With a limit of 100, a line of 40
                // plus a blank of 4 and a word of 60 makes 104: the blank is taken off and the
                // word opens the next line. The 0.01 absorbs rounding.
                continue;
            }
        } else if (!line->boxes.isEmpty() && line->width + b.width > wrapAt + 0.01) {
            // A blank that ended the line does not count.
            if (m_boxes.at(line->boxes.last()).blank) {
                line->width -= m_boxes.at(line->boxes.last()).width;
                line->boxes.removeLast();
            }
            lines.append(Line());
            // Appending can move the list's storage, so the pointer is fetched again.
            line = &lines.last();
        }
        line->boxes << i;
        line->width += b.width;
        line->height = std::max(line->height, b.height);
    }
    qreal y = 0;
    const Qt::Alignment h = m_options.alignment & Qt::AlignHorizontal_Mask;
    for (Line &line : lines) {
        // A blank left at the end would shift centred and right-aligned lines.
        if (!line.boxes.isEmpty() && m_boxes.at(line.boxes.last()).blank) {
            line.width -= m_boxes.at(line.boxes.last()).width;
            line.boxes.removeLast();
        }
        // A line without boxes, as after a closing newline, has no height of its own and takes
        // that of the font.
        const qreal lineHeight
            = std::max({ line.height, floor, line.boxes.isEmpty() ? QFontMetricsF(m_font).height() : 0.0 });
        if (apply) {
            qreal x = 0;
            if (h & Qt::AlignHCenter)
                x = std::max<qreal>(0, (width - line.width) / 2);
            else if (h & (Qt::AlignRight | Qt::AlignTrailing))
                x = std::max<qreal>(0, width - line.width);
            for (int bi : line.boxes) {
                const Box &b = m_boxes.at(bi);
                for (int p = b.first; p < b.first + b.count; ++p) {
                    Piece &piece = m_pieces[p];
                    // Pieces lower than the line are centred in it, so fonts of different heights
                    // share a middle.
                    piece.rect = QRectF(x, y + (lineHeight - piece.height) / 2, piece.width, piece.height);
                    x += piece.width;
                }
            }
        }
        y += lineHeight;
    }
    return y;
}

bool TappableText::hasHeightForWidth() const
{
    if (m_plain || m_mode == Mode::empty)
        return QWidget::hasHeightForWidth();
    return true;
}

int TappableText::heightForWidth(int width) const
{
    if (m_plain || m_mode == Mode::empty)
        return QWidget::heightForWidth(width);
    // Rounded up, since a fraction cut off would clip the last line.
    return int(std::ceil(layoutFor(width, false)));
}

QSize TappableText::sizeHint() const
{
    if (m_plain || m_mode == Mode::empty)
        return QWidget::sizeHint();
    qreal w = 0;
    for (const Box &b : m_boxes)
        w += b.lineBreak ? 0 : b.width;
    // The wish is the whole text on one line, but at most 640 wide when it may wrap: a sum of 900
    // gives 640 and the height of the wrapped lines.
    const int width = int(std::ceil(m_wordWrap ? std::min<qreal>(w, 640) : w));
    return QSize(width, heightForWidth(width));
}

QSize TappableText::minimumSizeHint() const
{
    if (m_plain || m_mode == Mode::empty)
        return QWidget::minimumSizeHint();
    if (!m_wordWrap)
        return sizeHint();
    qreal widest = 0;
    for (const Box &b : m_boxes)
        widest = std::max(widest, b.blank ? 0 : b.width);
    // The widest unbreakable box sets the minimum, capped at 160 so that one long word cannot
    // force its container wide.
    const int width = int(std::ceil(std::min<qreal>(widest, 160)));
    return QSize(width, heightForWidth(width));
}

void TappableText::resizeEvent(QResizeEvent *event)
{
    QWidget::resizeEvent(event);
    m_laidOutWidth = -1;
}

void TappableText::paintEvent(QPaintEvent *)
{
    if (m_plain || m_mode == Mode::empty)
        return;
    // Layout waits until the rectangles are needed and is done once per width, so several resizes
    // in a row cost only one pass.
    if (m_laidOutWidth != width()) {
        layoutFor(width(), true);
        m_laidOutWidth = width();
    }
    QPainter p(this);
    p.setRenderHint(QPainter::TextAntialiasing);
    // The pieces are Latin or Han words laid out left to right: drawn in a right-to-left page's
    // direction, "Ecke." would show its full stop first.
    p.setLayoutDirection(Qt::LeftToRight);
    for (const Piece &piece : std::as_const(m_pieces)) {
        if (piece.text.trimmed().isEmpty())
            continue;
        p.setFont(piece.style.font);
        p.setPen(piece.style.color);
        p.drawText(piece.rect, Qt::AlignLeft | Qt::AlignVCenter | Qt::TextSingleLine, piece.text);
        if (piece.style.wavyUnderline) {
            // A small zigzag under the word, two pixels high.
            QPainterPath wave;
            // The wave runs between 2 and 4 pixels above the bottom of the piece. A word 10 wide
            // gets four strokes of 2.5; the 0.01 keeps the last one despite rounding. The wave
            // takes the place of the thin underline.
            const qreal y = piece.rect.bottom() - 2;
            const qreal step = 2.5;
            wave.moveTo(piece.rect.left(), y);
            bool up = true;
            for (qreal x = piece.rect.left() + step; x <= piece.rect.right() + 0.01; x += step) {
                wave.lineTo(x, up ? y - 2 : y);
                up = !up;
            }
            // Saved so that the pen and the antialiasing of the wave do not carry over to the next
            // pieces.
            p.save();
            p.setRenderHint(QPainter::Antialiasing);
            p.setPen(QPen(*piece.style.wavyUnderline, 1.2));
            p.setBrush(Qt::NoBrush);
            p.drawPath(wave);
            p.restore();
        } else if (piece.underline) {
            p.fillRect(QRectF(piece.rect.left(), piece.rect.bottom() - 1, piece.rect.width(), 1), piece.underlineColor);
        }
    }
}

// Returns an index into m_pieces, or -1 for blanks, punctuation and empty space. A mouse event may
// come before the first paint at a new width, hence the layout here too.
int TappableText::pieceAt(const QPointF &pos) const
{
    if (m_laidOutWidth != width()) {
        layoutFor(width(), true);
        m_laidOutWidth = width();
    }
    for (int i = 0; i < m_pieces.size(); ++i) {
        if (m_pieces.at(i).tappable && m_pieces.at(i).rect.contains(pos))
            return i;
    }
    return -1;
}

void TappableText::mousePressEvent(QMouseEvent *event)
{
    m_pressed = m_plain ? -1 : pieceAt(event->position());
    // A press beside the words goes to the base class, which ignores it, so a parent widget can
    // react.
    if (m_pressed < 0)
        QWidget::mousePressEvent(event);
}

void TappableText::mouseReleaseEvent(QMouseEvent *event)
{
    // Read and cleared in one step, so a press leads to at most one tap. Sliding to another word
    // before letting go, or using another button, opens nothing.
    const int pressed = std::exchange(m_pressed, -1);
    if (pressed >= 0 && event->button() == Qt::LeftButton && pieceAt(event->position()) == pressed) {
        tapPiece(pressed);
        return;
    }
    QWidget::mouseReleaseEvent(event);
}

void TappableText::mouseMoveEvent(QMouseEvent *event)
{
    if (!m_plain)
        setCursor(pieceAt(event->position()) >= 0 ? Qt::PointingHandCursor : Qt::ArrowCursor);
    QWidget::mouseMoveEvent(event);
}

void TappableText::changeEvent(QEvent *event)
{
    QWidget::changeEvent(event);
    if (event->type() == QEvent::PaletteChange && !m_plain)
        update();
}

void TappableText::tapPiece(int index)
{
    const Piece &piece = m_pieces.at(index);
    WordPopupRequest request;
    request.contextSentence = m_options.contextSentence.value_or(m_text);
    request.owner = this;
    // The clip and the look-up language go along for Latin words only; a Chinese phrase is asked
    // for without them.
    if (m_mode == Mode::latin) {
        request.clipId = m_options.clipId;
        request.lookupLanguage = m_options.lookupLanguage;
    }
    showWordPopup(this, piece.text, request, piece.rect.toAlignedRect());
}

void TappableText::setWordWrap(bool on)
{
    m_wordWrap = on;
    if (m_plain)
        m_plain->setWordWrap(on);
    // Wrapping changes neither pieces nor their widths, so a new layout is enough and no rebuild
    // is needed.
    m_laidOutWidth = -1;
    updateGeometry();
    update();
}

QStringList TappableText::highlightedForms() const
{
    QStringList out;
    for (const Piece &p : m_pieces) {
        if (p.highlighted)
            out << p.text;
    }
    return out;
}

QStringList TappableText::tappableWords() const
{
    QStringList out;
    for (const Piece &p : m_pieces) {
        if (p.tappable)
            out << p.text;
    }
    return out;
}

QStringList TappableText::groups() const
{
    QStringList out;
    for (const Box &b : m_boxes) {
        // Blanks are boxes too but no groups. While the label shows the text there are no boxes,
        // and the list is empty.
        if (b.blank)
            continue;
        QString text;
        for (int i = b.first; i < b.first + b.count; ++i)
            text += m_pieces.at(i).text;
        out << text;
    }
    return out;
}

QString TappableText::shownText() const
{
    if (m_plain)
        return m_plain->text();
    QString out;
    for (const Piece &p : m_pieces)
        out += p.text;
    return out;
}

QRectF TappableText::tappableRect(int n) const
{
    if (m_laidOutWidth != width()) {
        layoutFor(width(), true);
        m_laidOutWidth = width();
    }
    int seen = 0;
    for (const Piece &p : m_pieces) {
        // n counts from 0, and seen grows at tappable pieces only. An n out of range falls through
        // to an empty rectangle.
        if (p.tappable && seen++ == n)
            return p.rect;
    }
    return {};
}

TappableStyle TappableText::tappableStyle(int n) const
{
    int seen = 0;
    for (const Piece &p : m_pieces) {
        if (p.tappable && seen++ == n)
            return p.style;
    }
    return {};
}

bool TappableText::tappableUnderlined(int n) const
{
    int seen = 0;
    for (const Piece &p : m_pieces) {
        // Tells of the thin underline only, and stays true where a wavy line is painted in its
        // place.
        if (p.tappable && seen++ == n)
            return p.underline;
    }
    return false;
}
