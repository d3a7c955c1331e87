/*
 * Shows one floating look-up card at a time and draws the synonym and antonym chips that open it.
 * Opening maps the tapped box into window coordinates, chooses a side and a room for the card,
 * closes the previous card and then wraps a new look-up sheet in a frame. A single holder keeps
 * the open card and the identity of its opener, and filters the application's events to close the
 * card on a press or wheel turn elsewhere. Chips call the same opening function, also from within
 * an open card, so closing must not destroy the card at once.
 */
#include "ui/learning/word_views/word_popup.h"

#include "ui/kit/cards.h"
#include "ui/kit/flow_layout.h"
#include "ui/kit/kit_style.h"
#include "ui/texts/text_lookup.h"
#include "ui/theme/palette.h"
#include "ui/learning/word_views/dictionary_lookup_sheet.h"
#include "ui/values/word_text.h"

#include <QApplication>
#include <QEvent>
#include <QGraphicsDropShadowEffect>
#include <QMouseEvent>
#include <QPainter>
#include <QPainterPath>
#include <QRegularExpression>
#include <QScrollArea>
#include <QTimer>
#include <QVBoxLayout>
#include <QWheelEvent>

namespace {

// Widths, heights and distances are in widget pixels. The margin is kept to the window's sides,
// the gap between the word and the card.
constexpr int kPopupMaxWidth = 360;
constexpr int kPopupMargin = 8;
constexpr int kPopupGap = 6;
// A floor for the room handed to the card, applied even when the free space is smaller. It also
// keeps the upper bound of the clamp in fit() above its lower one.
constexpr int kPopupMinHeight = 140;
// With less than this free below the word, the space above is considered.
constexpr int kPopupRoomWanted = 180;

// The floating card: the look-up sheet in a scroll area, as tall as its content up to the room
// it was given, growing downward below the word and upward above it.
class WordPopupFrame : public QWidget {
public:
    // The sheet comes without a parent; the scroll area takes ownership in setWidget, so m_sheet
    // stays valid as long as the frame's scroll area holds it.
    WordPopupFrame(QWidget *window, const WordPopupGeometry &geometry, QWidget *sheet)
        : QWidget(window)
        , m_geometry(geometry)
        , m_sheet(sheet)
    {
        setObjectName(QStringLiteral("wordPopup"));
        setAttribute(Qt::WA_StyledBackground, false);
        auto *box = new QVBoxLayout(this);
        // Inside the rounded corners, so the filled viewport never covers them.
        box->setContentsMargins(1, 10, 1, 10);
        m_scroll = new QScrollArea(this);
        m_scroll->setObjectName(QStringLiteral("wordPopupScroll"));
        m_scroll->setFrameShape(QFrame::NoFrame);
        m_scroll->setWidgetResizable(true);
        m_scroll->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
        QPalette surface = m_scroll->viewport()->palette();
        surface.setColor(QPalette::Window, appPalette().surface);
        m_scroll->viewport()->setPalette(surface);
        m_scroll->viewport()->setAutoFillBackground(true);
        sheet->setAutoFillBackground(false);
        m_scroll->setWidget(sheet);
        // Raised above the page (elevation 10).
        auto *shadow = new QGraphicsDropShadowEffect(this);
        shadow->setBlurRadius(24);
        shadow->setOffset(0, 6);
        shadow->setColor(QColor(0, 0, 0, 50));
        setGraphicsEffect(shadow);
        box->addWidget(m_scroll);
        // The sheet's height can change while it is open, so its layout requests are watched to
        // size the card again.
        sheet->installEventFilter(this);
        fit();
    }

    // Follows the sheet's height, within the room of the geometry.
    void fit()
    {
        // The 2 and the 20 are the layout margins of this frame, 1 at each side and 10 at top and
        // bottom, and must change with them. In a room 400 high, a sheet of 250 gives a card of
        // 270, while one of 600 is held at 400 and scrolls.
        const QRect room = m_geometry.rect;
        const int contentWidth = room.width() - 2;
        // A sheet with wrapped text needs its height for the real width; a negative answer means
        // there is none, and the size hint is used.
        int wanted = m_sheet->hasHeightForWidth() ? m_sheet->heightForWidth(contentWidth) : -1;
        if (wanted < 0)
            wanted = m_sheet->sizeHint().height();
        wanted = std::clamp(wanted + 20, 1, room.height());
        // QRect's bottom() is top + height - 1, hence the 1. A room from 100 with height 200 has
        // its bottom at 299; a card of 150 then starts at 150 and ends at 299, so its lower edge
        // stays put by the word while the height changes.
        if (m_geometry.above)
            setGeometry(room.left(), room.bottom() + 1 - wanted, room.width(), wanted);
        else
            setGeometry(room.left(), room.top(), room.width(), wanted);
    }

protected:
    bool eventFilter(QObject *watched, QEvent *event) override
    {
        // Measuring waits for the next turn of the event loop, because the filter runs before the
        // sheet has handled the request itself. With this as the context, the call is dropped if
        // the frame is deleted first.
        if (watched == m_sheet && event->type() == QEvent::LayoutRequest)
            QTimer::singleShot(0, this, [this] { fit(); });
        return QWidget::eventFilter(watched, event);
    }

    void paintEvent(QPaintEvent *) override
    {
        const Palette &pal = appPalette();
        QPainter p(this);
        p.setRenderHint(QPainter::Antialiasing);
        const QRectF r = QRectF(rect()).adjusted(0.5, 0.5, -0.5, -0.5);
        p.setPen(QPen(pal.border, 1));
        p.setBrush(pal.surface);
        p.drawRoundedRect(r, 14, 14);
    }

private:
    WordPopupGeometry m_geometry;
    QWidget *m_sheet;
    QScrollArea *m_scroll = nullptr;
};

// The popup, its owner, and the watcher that closes it on a press or wheel turn outside it.
class WordPopupHolder : public QObject {
public:
    static WordPopupHolder &instance()
    {
        static WordPopupHolder holder;
        return holder;
    }

    // The frame is a child of the window and can be destroyed with it; the guarded pointer then
    // turns null by itself.
    QPointer<QWidget> popup;
    QPointer<QObject> owner;
    // Serves as an identity: it is compared and handed out here but not dereferenced. It still
    // matches an owner that is already being destroyed, when a QPointer to it may have been
    // cleared.
    const QObject *ownerKey = nullptr;

    void watch()
    {
        // The filter is installed with the first popup and stays; while no popup is open it lets
        // events pass without acting.
        if (!m_watching) {
            qApp->installEventFilter(this);
            m_watching = true;
        }
    }

protected:
    bool eventFilter(QObject *watched, QEvent *event) override
    {
        const QEvent::Type type = event->type();
        // An application filter also sees events sent to objects that are not widgets, such as
        // native window objects; the type check makes the cast below valid.
        if ((type == QEvent::MouseButtonPress || type == QEvent::Wheel) && popup && watched->isWidgetType()) {
            auto *w = static_cast<QWidget *>(watched);
            // A press inside the popup also travels up to the window when nobody takes it: only
            // where it happened counts.
            const QPointF global = type == QEvent::Wheel ? static_cast<QWheelEvent *>(event)->globalPosition()
                                                         : static_cast<QMouseEvent *>(event)->globalPosition();
            const bool inside = popup->rect().contains(popup->mapFromGlobal(global).toPoint());
            // Presses in another top-level window leave the popup open. After closing, popup is
            // null, so the same press does nothing more as it travels up through the parents.
            if (w->window() == popup->window() && !inside)
                hideWordPopup();
        }
        // The press or the scroll still reaches what lies below.
        return false;
    }

private:
    bool m_watching = false;
};

} // namespace

QString popupWord(const QString &word)
{
    // Both ends are handled by one pattern, and marks within the word stay: "-geht's'" becomes
    // "geht's". A word made of nothing but these marks comes out empty.
    static const QRegularExpression edges(QStringLiteral("^['’-]+|['’-]+$"));
    QString out = word;
    out.remove(edges);
    return out;
}

WordPopupGeometry wordPopupGeometry(const QSize &window, const QRect &wordBox, int bottomInset)
{
    const int W = window.width();
    const int H = window.height();
    const int x = wordBox.left();
    const int y = wordBox.top();
    const int h = wordBox.height();
    // In a window 400 wide the card is 360 wide and its left edge can lie between 8 and 32, so a
    // word at 300 gets a card at 32. In one 300 wide the card is 284 wide and starts at 8.
    const int width = std::min(W - 2 * kPopupMargin, kPopupMaxWidth);
    const int left = std::clamp(x, kPopupMargin, std::max(W - width - kPopupMargin, kPopupMargin));
    // The 12 keeps the card that far from the window's top or bottom edge when there is enough
    // room.
    const int below = H - (y + h) - 12;
    const int aboveRoom = y - 12;
    WordPopupGeometry g;
    // Both conditions must hold. For a word at y 600, 30 high, in a window 800 high, 158 are free
    // below and 588 above, so the card goes above. Were 100 free above, it would stay below.
    g.above = below < kPopupRoomWanted && aboveRoom > below;
    if (g.above) {
        // Continuing that example, the room is 582 high, ends at 594, a gap of 6 before the word,
        // and starts at 12.
        const int maxHeight = std::max(aboveRoom - kPopupGap, kPopupMinHeight);
        const int bottom = y - kPopupGap;
        g.rect = QRect(left, bottom - maxHeight, width, maxHeight);
    } else {
        // The inset shortens the card but plays no part in choosing the side.
        const int maxHeight = std::max(below - bottomInset - kPopupGap, kPopupMinHeight);
        g.rect = QRect(left, y + h + kPopupGap, width, maxHeight);
    }
    return g;
}

void showWordPopup(QWidget *context, const QString &word, const WordPopupRequest &request, std::optional<QRect> anchor)
{
    if (!context)
        return;
    QWidget *window = context->window();
    // These checks come before the old popup is closed, so a call that cannot open anything leaves
    // it standing.
    const QRect box = anchor.value_or(context->rect());
    if (!window || box.isEmpty())
        return;
    const QRect inWindow(context->mapTo(window, box.topLeft()), box.size());
    const WordPopupGeometry geometry = wordPopupGeometry(window->size(), inWindow);
    const QString shown = popupWord(word);

    // Closing clears the holder, so it must come before the new owner is stored. It also comes
    // after the mapping above, as context may be a chip inside the popup being closed.
    hideWordPopup();
    WordPopupHolder &holder = WordPopupHolder::instance();
    holder.owner = request.owner;
    holder.ownerKey = request.owner;
    // The last argument lets the sheet close the popup; it captures nothing and acts on whatever
    // popup is open at that time.
    auto *sheet = new DictionaryLookupSheet(
        shown, request.contextSentence, request.clipId, request.lookupLanguage, [] { hideWordPopup(); });
    auto *frame = new WordPopupFrame(window, geometry, sheet);
    holder.popup = frame;
    holder.watch();
    // A child added to a window that is already visible stays hidden until it is shown; raising
    // puts it over its siblings.
    frame->show();
    frame->raise();
}

void hideWordPopup()
{
    WordPopupHolder &holder = WordPopupHolder::instance();
    // The popup vanishes at once but is deleted later, since the call can come from a handler of
    // the sheet or of a chip inside it. Calling this with nothing open is harmless, and
    // openWordPopup reports none as soon as it returns.
    if (QWidget *popup = holder.popup) {
        popup->hide();
        popup->deleteLater();
    }
    holder.popup = nullptr;
    holder.owner = nullptr;
    holder.ownerKey = nullptr;
}

void closeWordPopupIfOwner(const QObject *owner)
{
    WordPopupHolder &holder = WordPopupHolder::instance();
    // A null owner closes nothing, even though a popup opened without an owner has a null key.
    if (owner && holder.popup && holder.ownerKey == owner)
        hideWordPopup();
}

QWidget *openWordPopup()
{
    return WordPopupHolder::instance().popup;
}

const QObject *wordPopupOwner()
{
    WordPopupHolder &holder = WordPopupHolder::instance();
    // The key can outlast a popup that was destroyed with its window, so it is reported just while
    // a popup exists.
    return holder.popup ? holder.ownerKey : nullptr;
}

// ---------------------------------------------------------------- synonym chips

namespace {

// A pill of a word that opens the popup for it.
class SynonymChip : public QWidget {
public:
    SynonymChip(QString word, QColor fill, bool compact, QWidget *parent)
        : QWidget(parent)
        , m_word(std::move(word))
        , m_fill(std::move(fill))
        , m_compact(compact)
    {
        setObjectName(QStringLiteral("synonymChip"));
        setAccessibleName(m_word);
        setCursor(Qt::PointingHandCursor);
        setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Fixed);
    }
    QSize sizeHint() const override
    {
        const QFontMetrics fm(chipFont());
        // Measured with the same font that paintEvent uses. A word 40 wide gives a chip 56 wide
        // when compact and 62 otherwise.
        return QSize(fm.horizontalAdvance(m_word) + (m_compact ? 16 : 22), fm.height() + (m_compact ? 6 : 10));
    }

protected:
    QFont chipFont() const { return kit::font(m_compact ? 11.5 : 12.5, 600); }
    void paintEvent(QPaintEvent *) override
    {
        const Palette &pal = appPalette();
        QPainter p(this);
        p.setRenderHint(QPainter::Antialiasing);
        const QRectF r = QRectF(rect()).adjusted(0.5, 0.5, -0.5, -0.5);
        p.setPen(QPen(pal.border, 1));
        p.setBrush(kit::alpha(m_fill, 0.07));
        p.drawRoundedRect(r, r.height() / 2, r.height() / 2);
        p.setPen(pal.textSecondary);
        p.setFont(chipFont());
        p.drawText(rect(), Qt::AlignCenter | Qt::TextSingleLine, m_word);
    }
    void mouseReleaseEvent(QMouseEvent *event) override
    {
        // The chip still shows the article that is removed for the look-up. Its whole area is the
        // anchor, and the request is empty, so a popup opened from here has no owner and
        // closeWordPopupIfOwner leaves it open.
        if (event->button() == Qt::LeftButton && rect().contains(event->position().toPoint()))
            showWordPopup(this, chipLookupWord(m_word));
    }

private:
    QString m_word;
    QColor m_fill;
    bool m_compact;
};

QWidget *synonymLine(
    const QString &labelKey, const QStringList &words, const QColor &colour, bool compact, QWidget *parent)
{
    auto *line = new QWidget(parent);
    // Any key other than syn_label names the line as antonyms.
    line->setObjectName(
        labelKey == QLatin1String("syn_label") ? QStringLiteral("synonymsLine") : QStringLiteral("antonymsLine"));
    auto *flow = new FlowLayout(line, compact ? 4 : 6, compact ? 4 : 6);
    auto *label = kit::label(textFor(labelKey) + QLatin1Char(':'), compact ? 11.5 : 12.5, 700, colour, line);
    flow->addWidget(label);
    for (const QString &w : words)
        flow->addWidget(new SynonymChip(w, colour, compact, line));
    return line;
}

} // namespace

QString chipLookupWord(const QString &chip)
{
    // The blank is part of the pattern, so "Die Katze" becomes "Katze" while "dieser" and a lone
    // "das" stay whole. The anchor limits the removal to one article at the start.
    static const QRegularExpression article(
        QStringLiteral("^(der|die|das)\\s+"), QRegularExpression::CaseInsensitiveOption);
    QString out = chip;
    out.remove(article);
    return out;
}

SynonymsView::SynonymsView(const QStringList &synonyms, const QStringList &antonyms, bool compact, QWidget *parent)
    : QWidget(parent)
{
    setObjectName(QStringLiteral("synonymsView"));
    // Blank entries are dropped before the lists are tested, so a list of nothing but blanks
    // counts as empty and gets no label. Kept words are stored as they came, not trimmed.
    for (const QString &s : synonyms) {
        if (isNotBlank(s))
            m_synonyms << s;
    }
    for (const QString &a : antonyms) {
        if (isNotBlank(a))
            m_antonyms << a;
    }
    auto *col = new QVBoxLayout(this);
    col->setContentsMargins(0, 0, 0, 0);
    col->setSpacing(compact ? 4 : 8);
    const Palette &pal = appPalette();
    if (!m_synonyms.isEmpty())
        col->addWidget(synonymLine(QStringLiteral("syn_label"), m_synonyms, pal.success, compact, this));
    if (!m_antonyms.isEmpty())
        col->addWidget(synonymLine(QStringLiteral("ant_label"), m_antonyms, pal.wrong, compact, this));
    // With both lists empty the view takes no space, so a caller can add it without checking.
    if (m_synonyms.isEmpty() && m_antonyms.isEmpty())
        setFixedSize(0, 0);
}
