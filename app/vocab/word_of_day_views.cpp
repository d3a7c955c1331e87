/*
 * Draws the parts of the puzzle screen by hand: the scrolling column, word tiles, letter keyboard,
 * sort switch, leaderboard rows and the small cards around them. Data comes in through the
 * constructors and taps go out through callbacks. Keys and the sort switch also take the look
 * shown before, so that a newly built widget can start from it and animate to the present one.
 * Tiles and keyboard work out their geometry from the width through the shared layout rules, and
 * raise their own minimum height when they are resized.
 */
#include "vocab/word_of_day_views.h"

#include "ui/kit/avatars.h"
#include "ui/kit/cards.h"
#include "ui/kit/elements.h"
#include "ui/kit/kit_style.h"
#include "ui/texts/text_lookup.h"
#include "ui/theme/palette.h"
#include "ui/values/digits.h"
#include "ui/values/json_values.h"

#include <QFontMetricsF>
#include <QHBoxLayout>
#include <QLabel>
#include <QMouseEvent>
#include <QPainter>
#include <QPainterPath>
#include <QScrollArea>
#include <QVBoxLayout>
#include <QVariantAnimation>
#include <cmath>

namespace {

struct WotdKeyLook {
    QColor fill;
    QColor border;
    QColor text;
};

WotdKeyLook wotdKeyLook(WotdLetterResult result)
{
    const Palette &pal = appPalette();
    switch (result) {
    case WotdLetterResult::right:
        return { kit::alpha(pal.success, 0.14), kit::alpha(pal.success, 0.60), pal.success };
    case WotdLetterResult::wrong:
        return { kit::alpha(pal.wrong, 0.07), kit::alpha(pal.wrong, 0.30), kit::alpha(pal.wrong, 0.55) };
    case WotdLetterResult::notGuessed:
        break;
    }
    // Reached only for a letter not guessed yet. The switch names each result and has no default,
    // so a compiler can warn when a new one is added.
    return { pal.surfaceAlt, pal.border, pal.text };
}

// Mixes each channel, alpha included, so a translucent look can fade into an opaque one. At t = 0
// the result is a, at 1 it is b; callers keep t within that range.
QColor wotdMix(const QColor &a, const QColor &b, qreal t)
{
    return QColor::fromRgbF(a.redF() + (b.redF() - a.redF()) * t, a.greenF() + (b.greenF() - a.greenF()) * t,
        a.blueF() + (b.blueF() - a.blueF()) * t, a.alphaF() + (b.alphaF() - a.alphaF()) * t);
}

// The kit's own icon wins when the name is known there; any other name is drawn as a Material
// icon. Callers can therefore pass either kind of name.
void wotdPaintIcon(QPainter &p, const QRectF &r, const QString &icon, const QColor &c)
{
    if (kit::hasIcon(icon))
        kit::paintIcon(p, r, icon, c);
    else
        kit::paintMaterialIcon(p, r, icon, c);
}

// A missing key and a null both come back as an empty string, so callers need only one isEmpty()
// test for "no value".
QString wotdRowText(const QJsonObject &row, const char *key)
{
    const QJsonValue v = row.value(QLatin1String(key));
    return v.isNull() || v.isUndefined() ? QString() : asText(v);
}

} // namespace

namespace {

// Reports no minimum height. The layout's own minimum belongs to a narrow column, where wrapped
// text is taller, and would leave empty space below the items on a wide screen.
class WotdColumnBox : public QWidget {
public:
    QSize minimumSizeHint() const override { return QSize(QWidget::minimumSizeHint().width(), 0); }
};

} // namespace

// The layouts and the scroll area take over the items and the boxes around them, so the returned
// scroll area owns them all. It has no parent itself: the caller must place it.
QScrollArea *wotdScrollColumn(const QList<QWidget *> &items, int spacing)
{
    auto *column = new QWidget;
    auto *col = new QVBoxLayout(column);
    col->setContentsMargins(16, 12, 16, 32);
    col->setSpacing(spacing);
    for (QWidget *item : items)
        col->addWidget(item);
    // Takes the spare height when the items are shorter than the viewport, so they stay at the top
    // instead of spreading out.
    col->addStretch();
    auto *scroll = new QScrollArea;
    scroll->setObjectName(QStringLiteral("wotdColumn"));
    scroll->setFrameShape(QFrame::NoFrame);
    scroll->setWidgetResizable(true);
    scroll->viewport()->setAutoFillBackground(false);
    // The column takes the width up to 760; the sides take what is left.
    column->setMaximumWidth(760);
    column->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Preferred);
    auto *box = new WotdColumnBox;
    auto *row = new QHBoxLayout(box);
    // Its height is the column's height at the width it gets, not the height at its narrowest.
    row->setSizeConstraint(QLayout::SetNoConstraint);
    row->setContentsMargins(0, 0, 0, 0);
    row->setSpacing(0);
    row->addStretch(1);
    // With 1000 against 1 on each side, the stretches get about a five-hundredth of the width
    // while the column can still grow. Once it stops at 760 they share the rest: at 1000 each side
    // gets 120.
    row->addWidget(column, 1000);
    row->addStretch(1);
    // Comes after the layout is set, because QScrollArea does not show a widget whose layout is
    // added later.
    scroll->setWidget(box);
    return scroll;
}

// ---- box

WotdBox::WotdBox(QWidget *child, QColor fill, QColor border, qreal radius, std::function<void()> onTap, QWidget *parent)
    : QWidget(parent)
    , m_fill(std::move(fill))
    , m_border(std::move(border))
    , m_radius(radius)
    , m_onTap(std::move(onTap))
{
    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(16, 14, 16, 14);
    if (child)
        layout->addWidget(child);
    if (m_onTap)
        setCursor(Qt::PointingHandCursor);
}

void WotdBox::paintEvent(QPaintEvent *)
{
    QPainter p(this);
    p.setRenderHint(QPainter::Antialiasing);
    QPainterPath path;
    // The half pixel inset puts the middle of the 1 px pen on pixel centres: the line stays sharp
    // and is not cut off at the widget's edge.
    path.addRoundedRect(QRectF(rect()).adjusted(0.5, 0.5, -0.5, -0.5), m_radius, m_radius);
    p.fillPath(path, m_fill);
    p.strokePath(path, QPen(m_border, 1));
}

// A widget keeps receiving the mouse between press and release, even outside its area, so the
// position is tested: dragging off the box before letting go cancels the tap. Without a handler
// the event goes to QWidget, which ignores it, and the parent gets its turn.
void WotdBox::mouseReleaseEvent(QMouseEvent *event)
{
    if (m_onTap && event->button() == Qt::LeftButton && rect().contains(event->position().toPoint()))
        m_onTap();
    else
        QWidget::mouseReleaseEvent(event);
}

// ---- tiles

WotdTilesView::WotdTilesView(QJsonArray pattern, QWidget *parent)
    : QWidget(parent)
{
    setObjectName(QStringLiteral("wotdTiles"));
    setLayoutDirection(Qt::LeftToRight);
    for (const QJsonValue &v : pattern) {
        const QString letter = v.isString() ? v.toString() : (v.isDouble() ? QString::number(v.toDouble()) : QString());
        // One entry is kept for each item of the pattern, hidden ones as an empty string, because
        // paintEvent() looks letters up by tile index. Null and other values that are neither text
        // nor number count as hidden.
        m_letters << (letter.isEmpty() ? QString() : wotdNormalizedLetter(letter));
    }
    QSizePolicy policy(QSizePolicy::Preferred, QSizePolicy::Preferred);
    policy.setHeightForWidth(true);
    setSizePolicy(policy);
}

// Rounded up so the last row is not cut: 7 letters in 300 give tiles 36.86 wide and 44.23 high, so
// the widget asks for 45.
int WotdTilesView::heightForWidth(int w) const
{
    return int(std::ceil(wotdTileLayout(w, int(m_letters.size())).height()));
}

QSize WotdTilesView::sizeHint() const
{
    return QSize(320, heightForWidth(320));
}

void WotdTilesView::resizeEvent(QResizeEvent *)
{
    // Not every layout above asks for the height at the width it gives: the rows need it.
    const int h = heightForWidth(width());
    // The height depends on the width alone, so the resize that follows a new minimum finds the
    // same value here and the cycle ends.
    if (minimumHeight() != h)
        setMinimumHeight(h);
}

// Fills the rows in reading order of the word and centres each by itself. 11 letters in 320 make
// rows of 6 and 5 with tiles of 47.5: the first row starts at 0, the second is 265.5 wide and
// starts at 27.25.
QList<QRectF> WotdTilesView::tileRects() const
{
    QList<QRectF> out;
    const WotdTileLayout l = tileLayout();
    for (int r = 0; r < l.rows; ++r) {
        const int inRow = qMin(l.perRow, l.count - r * l.perRow);
        const double rowWidth = inRow * l.tileWidth + (inRow - 1) * WotdTileLayout::gap;
        const double x0 = (width() - rowWidth) / 2.0;
        const double y = r * (l.tileHeight + WotdTileLayout::gap);
        for (int i = 0; i < inRow; ++i)
            out << QRectF(x0 + i * (l.tileWidth + WotdTileLayout::gap), y, l.tileWidth, l.tileHeight);
    }
    return out;
}

void WotdTilesView::paintEvent(QPaintEvent *)
{
    QPainter p(this);
    p.setRenderHint(QPainter::Antialiasing);
    const Palette &pal = appPalette();
    const QList<QRectF> rects = tileRects();
    for (int i = 0; i < rects.size(); ++i) {
        const QRectF r = rects.at(i).adjusted(0.5, 0.5, -0.5, -0.5);
        const QString &letter = m_letters.at(i);
        QPainterPath path;
        path.addRoundedRect(r, 10, 10);
        // A hidden letter gets a neutral tile and no text, then the loop moves on; the accent
        // colours below are for revealed letters only.
        if (letter.isEmpty()) {
            p.fillPath(path, pal.surface);
            p.strokePath(path, QPen(pal.borderStrong, 1.5));
            continue;
        }
        p.fillPath(path, kit::alpha(pal.accent, 0.12));
        p.strokePath(path, QPen(pal.accent, 1.5));
        p.setPen(pal.accent);
        QFont f = kit::font(12, 900);
        // Half the tile's width, so letters shrink along with the tiles. The lower bound matters
        // because QFont refuses a pixel size of 0.
        f.setPixelSize(qMax(1, int(r.width() / 2)));
        p.setFont(f);
        p.drawText(r, Qt::AlignCenter, letter);
    }
}

// ---- keys

WotdKey::WotdKey(QString letter, WotdLetterResult from, WotdLetterResult to, QWidget *parent)
    : QAbstractButton(parent)
    , m_from(from)
    , m_to(to)
{
    setObjectName(QStringLiteral("wotdKey"));
    setText(letter);
    setAccessibleName(letter);
    setCursor(Qt::PointingHandCursor);
    setFocusPolicy(Qt::NoFocus);
    // Fades only when the result differs from the one shown before. m_mix is set to 0 ahead of the
    // start, so a first paint already shows the old look rather than flashing the new one.
    if (m_from != m_to && !kit::animationsOff()) {
        m_mix = 0;
        m_fade = new QVariantAnimation(this);
        m_fade->setDuration(200);
        m_fade->setStartValue(0.0);
        m_fade->setEndValue(1.0);
        connect(m_fade, &QVariantAnimation::valueChanged, this, [this](const QVariant &v) {
            m_mix = v.toReal();
            update();
        });
        m_fade->start();
    }
}

void WotdKey::paintEvent(QPaintEvent *)
{
    QPainter p(this);
    p.setRenderHint(QPainter::Antialiasing);
    // Both looks are taken from the palette at each paint and mixed by m_mix, so fill, border and
    // ink move together through the fade.
    const WotdKeyLook a = wotdKeyLook(m_from);
    const WotdKeyLook b = wotdKeyLook(m_to);
    const QColor fill = wotdMix(a.fill, b.fill, m_mix);
    const QColor border = wotdMix(a.border, b.border, m_mix);
    const QColor ink = wotdMix(a.text, b.text, m_mix);
    const QRectF r = QRectF(rect()).adjusted(0.75, 0.75, -0.75, -0.75);
    QPainterPath path;
    path.addRoundedRect(r, 12, 12);
    p.fillPath(path, fill);
    p.strokePath(path, QPen(border, 1.5));
    p.setPen(ink);
    QFont f = kit::font(16, 900);
    // 42 % of the key's inner height, held between 10 and 22: a key of 54 reaches the upper limit,
    // one of 30 gets 11.
    f.setPixelSize(qMax(10, qMin(22, int(r.height() * 0.42))));
    p.setFont(f);
    p.drawText(r, Qt::AlignCenter, text());
    if (m_to != WotdLetterResult::notGuessed) {
        const QRectF mark(r.right() - 15, r.top() + 3, 12, 12);
        // Set after the letter is drawn, so only the check or cross fades in while the letter
        // stays fully visible.
        p.setOpacity(m_mix);
        wotdPaintIcon(
            p, mark, m_to == WotdLetterResult::right ? QStringLiteral("check") : QStringLiteral("close"), ink);
    }
}

WotdKeyboard::WotdKeyboard(const QStringList &keys, const QHash<QString, WotdLetterResult> &before,
    const QHash<QString, WotdLetterResult> &now, bool busy, std::function<void(const QString &)> onKey, QWidget *parent)
    : QWidget(parent)
{
    setObjectName(QStringLiteral("wotdKeyboard"));
    setLayoutDirection(Qt::LeftToRight);
    QSizePolicy policy(QSizePolicy::Preferred, QSizePolicy::Preferred);
    policy.setHeightForWidth(true);
    setSizePolicy(policy);
    for (const QString &letter : keys) {
        const WotdLetterResult result = now.value(letter, WotdLetterResult::notGuessed);
        // A letter absent from before takes its present result as the old one, which makes both
        // ends equal and skips the fade. With an empty map, as on a first build, no key animates.
        auto *key = new WotdKey(letter, before.value(letter, result), result, this);
        // A key can be pressed once, and none can be while a request is running. A disabled button
        // emits no clicked(), so onKey needs no test of its own for this.
        key->setEnabled(result == WotdLetterResult::notGuessed && !busy);
        connect(key, &QAbstractButton::clicked, this, [onKey, letter] {
            if (onKey)
                onKey(letter);
        });
        m_keys << key;
    }
}

// Compares exactly, without normalising: the letter must be written as in the list of keys.
// Returns null when there is no such key.
WotdKey *WotdKeyboard::key(const QString &letter) const
{
    for (WotdKey *k : m_keys)
        if (k->letter() == letter)
            return k;
    return nullptr;
}

// A row of n keys has n - 1 gaps, so one gap is added to the width before dividing by key plus
// gap. At 500 the side is 54 and 508 / 62 gives 8 keys.
int WotdKeyboard::perRow(double width) const
{
    const double side = wotdKeySide(width);
    return qMax(1, int(std::floor((width + kWotdKeyGap) / (side + kWotdKeyGap))));
}

int WotdKeyboard::heightForWidth(int w) const
{
    if (m_keys.isEmpty())
        return 0;
    const int per = perRow(w);
    // Division rounded up, so a partly filled last row counts: 30 keys at 8 in a row need 4 rows,
    // and 4 * 54 + 3 * 8 = 240 is the height.
    const int rows = int((m_keys.size() + per - 1) / per);
    return int(std::ceil(rows * wotdKeySide(w) + (rows - 1) * kWotdKeyGap));
}

QSize WotdKeyboard::sizeHint() const
{
    return QSize(400, heightForWidth(400));
}

// The keys sit in no layout; this is the one place that positions them. It must use the same side
// and row length as heightForWidth(), or the last row would fall outside the widget.
void WotdKeyboard::resizeEvent(QResizeEvent *)
{
    const int h = heightForWidth(width());
    if (minimumHeight() != h)
        setMinimumHeight(h);
    const double w = width();
    const double side = wotdKeySide(w);
    const int per = perRow(w);
    const int n = int(m_keys.size());
    for (int i = 0; i < n; ++i) {
        const int row = i / per;
        const int inRow = qMin(per, n - row * per);
        const double rowWidth = inRow * side + (inRow - 1) * kWotdKeyGap;
        // Centres each row by its own number of keys. At 500 with 30 keys, a full row of 8 is 488
        // wide and starts at 6; the last one holds 6, is 364 wide and starts at 68.
        const double x0 = (w - rowWidth) / 2.0;
        const int col = i % per;
        m_keys.at(i)->setGeometry(
            QRectF(x0 + col * (side + kWotdKeyGap), row * (side + kWotdKeyGap), side, side).toRect());
    }
}

// ---- sort switch

WotdSortSwitch::WotdSortSwitch(
    const QString &shownBefore, QString selected, std::function<void(const QString &)> onChange, QWidget *parent)
    : QWidget(parent)
    , m_selected(std::move(selected))
    , m_onChange(std::move(onChange))
{
    setObjectName(QStringLiteral("wotdSortSwitch"));
    setFixedHeight(44);
    setCursor(Qt::PointingHandCursor);
    // Position 0 is the mistakes side and 1 the time side; any value other than "time" counts as
    // mistakes, here and in segmentRect().
    const qreal target = m_selected == QLatin1String("time") ? 1 : 0;
    const qreal start = shownBefore == QLatin1String("time") ? 1 : 0;
    m_position = target;
    // m_position already holds the target, which is what shows without animation. Only a real
    // change of side moves it back to the old one and slides from there.
    if (start != target && !kit::animationsOff()) {
        m_position = start;
        m_slide = new QVariantAnimation(this);
        m_slide->setDuration(160);
        m_slide->setStartValue(start);
        m_slide->setEndValue(target);
        // This curve slows down without overshooting, so m_position stays within 0 and 1, as the
        // colour mix in paintEvent() needs.
        m_slide->setEasingCurve(QEasingCurve::OutCubic);
        connect(m_slide, &QVariantAnimation::valueChanged, this, [this](const QVariant &v) {
            m_position = v.toReal();
            update();
        });
        m_slide->start();
    }
}

QRectF WotdSortSwitch::segmentRect(const QString &sort) const
{
    const qreal half = width() / 2.0;
    // The mistakes segment at the reading start.
    const bool first = sort != QLatin1String("time");
    const bool rtl = layoutDirection() == Qt::RightToLeft;
    // The comparison swaps the sides in right-to-left layouts: mistakes is left when rtl is false
    // and right when it is true, with time on the opposite half.
    const bool left = first != rtl;
    return QRectF(left ? 0 : half, 0, half, height());
}

void WotdSortSwitch::paintEvent(QPaintEvent *)
{
    QPainter p(this);
    p.setRenderHint(QPainter::Antialiasing);
    const Palette &pal = appPalette();
    const QRectF box = QRectF(rect()).adjusted(0.5, 0.5, -0.5, -0.5);
    QPainterPath outer;
    outer.addRoundedRect(box, 14, 14);
    p.fillPath(outer, pal.surfaceAlt);
    p.strokePath(outer, QPen(pal.border, 1));
    const QRectF a = segmentRect(QStringLiteral("fehler"));
    const QRectF b = segmentRect(QStringLiteral("time"));
    // Moves between the two segments' real positions, so the slide runs the right way in both
    // directions. In a right-to-left switch 200 wide, a.x is 100 and b.x is 0, so position 0.25
    // puts the thumb at 75.
    const QRectF thumb(a.x() + (b.x() - a.x()) * m_position, 0, a.width(), a.height());
    const QColor thumbColour = wotdMix(pal.wrong, pal.accent, m_position);
    QPainterPath tp;
    tp.addRoundedRect(thumb.adjusted(3, 3, -3, -3), 11, 11);
    p.fillPath(tp, thumbColour);
    struct Segment {
        QString sort;
        QString icon;
        QString key;
    };
    const Segment segments[]
        = { { QStringLiteral("fehler"), QStringLiteral("local_fire_department"), QStringLiteral("wotd_sort_fehler") },
              { QStringLiteral("time"), QStringLiteral("timer"), QStringLiteral("wotd_sort_time") } };
    for (const Segment &s : segments) {
        const QRectF r = segmentRect(s.sort);
        // The white ink follows the thumb rather than the selection, changing over once the slide
        // has passed the middle; exactly 0.5 still counts as mistakes.
        const bool on = (s.sort == QLatin1String("time")) == (m_position > 0.5);
        const QColor ink = on ? QColor(Qt::white) : pal.textMuted;
        const QString label = textFor(s.key);
        const QFont f = kit::font(12.5, 800);
        const QFontMetricsF fm(f);
        // Icon, gap and label are measured as one block and centred in the segment. The 24 used
        // below is the same 18 + 6, so these numbers have to change together.
        const qreal w = 18 + 6 + fm.horizontalAdvance(label);
        const bool rtl = layoutDirection() == Qt::RightToLeft;
        const qreal x = r.center().x() - w / 2;
        const QRectF icon(rtl ? x + w - 18 : x, r.center().y() - 9, 18, 18);
        const QRectF text(rtl ? x : x + 24, r.top(), w - 24, r.height());
        wotdPaintIcon(p, icon, s.icon, ink);
        p.setPen(ink);
        p.setFont(f);
        p.drawText(text, Qt::AlignVCenter | Qt::AlignHCenter | Qt::TextSingleLine, label);
    }
}

void WotdSortSwitch::mouseReleaseEvent(QMouseEvent *event)
{
    if (event->button() != Qt::LeftButton)
        return;
    const QPointF at = event->position();
    // The two rectangles share their middle edge, so a point on it lies in both; the test against
    // m_selected then picks the side that is not chosen yet. A tap on the chosen side calls
    // nothing.
    for (const QString &sort : { QStringLiteral("fehler"), QStringLiteral("time") })
        if (segmentRect(sort).contains(at) && sort != m_selected && m_onChange) {
            m_onChange(sort);
            return;
        }
}

// ---- leaderboard rows

WotdRankBadge::WotdRankBadge(int rank, QWidget *parent)
    : QWidget(parent)
    , m_rank(rank)
{
    setObjectName(QStringLiteral("wotdRank"));
    // Room for the medal's glow.
    setFixedSize(44, 44);
}

void WotdRankBadge::paintEvent(QPaintEvent *)
{
    QPainter p(this);
    p.setRenderHint(QPainter::Antialiasing);
    const Palette &pal = appPalette();
    const qreal d = circle();
    const QRectF c(width() / 2.0 - d / 2, height() / 2.0 - d / 2, d, d);
    QColor ink = pal.textMuted;
    if (const auto m = medal()) {
        // The glow: rings of the medal colour fading out over 12 px.
        for (int i = 12; i > 0; i -= 2) {
            // Rings are drawn from wide to narrow and overlap, so the glow grows denser towards
            // the circle. The alpha factor is 0 for i = 12 and about 0.13 for i = 2; each ring
            // reaches i / 2 px beyond the circle.
            QColor g = kit::alpha(*m, 0.45 * (1.0 - i / 12.0) * 0.35);
            p.setPen(Qt::NoPen);
            p.setBrush(g);
            p.drawEllipse(c.adjusted(-i / 2.0, -i / 2.0, i / 2.0, i / 2.0));
        }
        QLinearGradient grad(c.topLeft(), c.bottomRight());
        grad.setColorAt(0, *m);
        grad.setColorAt(1, kit::alpha(*m, 0.60));
        p.setBrush(grad);
        p.setPen(Qt::NoPen);
        p.drawEllipse(c);
        // Dark ink in place of the muted text colour, so that the number stands out on the medal's
        // gradient.
        ink = QColor(0x0A0B14);
    } else {
        p.setBrush(kit::alpha(pal.text, 0.05));
        p.setPen(QPen(pal.border, 1));
        p.drawEllipse(c);
    }
    p.setPen(ink);
    p.setFont(kit::font(13, 900));
    p.drawText(c, Qt::AlignCenter, localizeDigits(m_rank));
}

WotdStatChip::WotdStatChip(QString icon, QString text, QColor colour, bool emphasised, QWidget *parent)
    : QWidget(parent)
    , m_icon(std::move(icon))
    , m_text(std::move(text))
    , m_colour(std::move(colour))
    , m_emphasised(emphasised)
{
    setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Fixed);
    setAccessibleName(m_text);
}

// The icon sizes, the gap of 4 and both fonts are repeated in paintEvent() and must match there.
// The fixed size policy makes this hint the real size, so a wider font in the painter alone would
// cut the text.
QSize WotdStatChip::sizeHint() const
{
    const QFontMetrics fm(kit::font(m_emphasised ? 14 : 12, m_emphasised ? 900 : 600));
    const int icon = m_emphasised ? 16 : 13;
    return QSize(icon + 4 + fm.horizontalAdvance(m_text) + 2, qMax(icon, fm.height()) + 2);
}

void WotdStatChip::paintEvent(QPaintEvent *)
{
    QPainter p(this);
    p.setRenderHint(QPainter::Antialiasing);
    const int icon = m_emphasised ? 16 : 13;
    const bool rtl = layoutDirection() == Qt::RightToLeft;
    // In right-to-left layouts the icon moves to the right edge and the text takes the space from
    // 0, leaving the same gap of 4 between them.
    const QRectF iconRect(rtl ? width() - icon : 0, (height() - icon) / 2.0, icon, icon);
    wotdPaintIcon(p, iconRect, m_icon, m_colour);
    p.setPen(m_colour);
    p.setFont(kit::font(m_emphasised ? 14 : 12, m_emphasised ? 900 : 600));
    const QRectF text(rtl ? 0 : icon + 4, 0, width() - icon - 4, height());
    p.drawText(text, Qt::AlignVCenter | (rtl ? Qt::AlignRight : Qt::AlignLeft) | Qt::TextSingleLine, m_text);
}

WotdLeaderRow::WotdLeaderRow(const QJsonObject &row, int rank, const QString &sort, QWidget *parent)
    : QWidget(parent)
{
    setObjectName(QStringLiteral("wotdLeaderRow"));
    const QJsonValue me = row.value(QLatin1String("is_me"));
    // Only a real JSON true marks the learner's own row; a missing key, a number or a text leaves
    // it plain.
    m_me = me.isBool() && me.toBool();
    const Palette &pal = appPalette();
    auto *layout = new QHBoxLayout(this);
    layout->setContentsMargins(10, 8, 14, 8);
    layout->setSpacing(10);
    auto *badge = new WotdRankBadge(rank);
    layout->addWidget(badge);
    const auto medal = wotdMedalColor(rank);
    bool idOk = false;
    // A missing id or one that is no whole number leaves idOk false, and the avatar then gets no
    // id at all instead of a misleading 0.
    const qint64 userId = wotdRowText(row, "user_id").toLongLong(&idOk);
    // Turns missing, null and empty fields into "none", so the avatar is not given an empty string
    // as if it were a value. It holds row by reference and is used only inside this constructor.
    auto opt = [&row](const char *key) -> std::optional<QString> {
        const QString t = wotdRowText(row, key);
        return t.isEmpty() ? std::nullopt : std::optional<QString>(t);
    };
    const QString name = wotdRowText(row, "name");
    auto *avatar = new UserAvatar(name, opt("photo_thumb_url"), medal ? 40 : 34,
        medal ? std::optional<QColor>(kit::alpha(*medal, 0.5)) : std::nullopt, opt("avatar"), opt("frame"),
        idOk ? std::optional<qint64>(userId) : std::nullopt);
    avatar->setObjectName(QStringLiteral("wotdAvatar"));
    layout->addWidget(avatar);
    auto *nameText = new ClampedText(name, kit::font(14, 800), pal.text, 2);
    nameText->setObjectName(QStringLiteral("wotdLeaderName"));
    // The stretch of 1 gives the name all the width that badge, avatar and chips leave over, which
    // pushes the chips to the row's end.
    layout->addWidget(nameText, 1, Qt::AlignVCenter);
    m_mistakes = localizeDigits(asInt(row.value(QLatin1String("fehler_count"))));
    m_time = secondsText(asInt(row.value(QLatin1String("solve_seconds"))));
    // The value the list is sorted by gets the large chip in its own colour, the other a small
    // muted one. Any sort except "time" emphasises the mistakes.
    const bool byTime = sort == QLatin1String("time");
    auto *chips = new QVBoxLayout;
    chips->setSpacing(2);
    auto *mistakes = new WotdStatChip(
        QStringLiteral("local_fire_department"), m_mistakes, byTime ? pal.textMuted : pal.wrong, !byTime);
    mistakes->setObjectName(QStringLiteral("wotdRowMistakes"));
    auto *time = new WotdStatChip(QStringLiteral("timer"), m_time, byTime ? pal.accent : pal.textMuted, byTime);
    time->setObjectName(QStringLiteral("wotdRowTime"));
    // Trailing alignment lines up chips of different widths at the row's end and follows the
    // layout direction.
    chips->addWidget(mistakes, 0, Qt::AlignTrailing);
    chips->addWidget(time, 0, Qt::AlignTrailing);
    layout->addLayout(chips);
}

void WotdLeaderRow::paintEvent(QPaintEvent *)
{
    QPainter p(this);
    p.setRenderHint(QPainter::Antialiasing);
    const Palette &pal = appPalette();
    QPainterPath path;
    path.addRoundedRect(QRectF(rect()).adjusted(0.5, 0.5, -0.5, -0.5), 18, 18);
    // The learner's own row differs only by its accent tint and border; size and contents are laid
    // out like the others.
    p.fillPath(path, m_me ? kit::alpha(pal.accent, 0.08) : pal.surface);
    p.strokePath(path, QPen(m_me ? kit::alpha(pal.accent, 0.45) : pal.border, 1));
}

// ---- snake link

WotdSnakeLink::WotdSnakeLink(std::function<void()> onTap, QWidget *parent)
    : QWidget(parent)
    , m_onTap(std::move(onTap))
{
    setObjectName(QStringLiteral("wotdSnakeLink"));
    setCursor(Qt::PointingHandCursor);
    const Palette &pal = appPalette();
    auto *row = new QHBoxLayout(this);
    row->setContentsMargins(14, 12, 12, 12);
    row->setSpacing(12);
    QLabel *emoji = kit::label(QStringLiteral("🐍"), 22, 400, pal.text);
    row->addWidget(emoji);
    auto *col = new QVBoxLayout;
    col->setSpacing(2);
    col->addWidget(kit::label(textFor(QStringLiteral("snake_cta_title")), 14, 800, pal.text));
    QLabel *sub = kit::label(textFor(QStringLiteral("snake_cta_sub")), 12, 500, pal.textMuted);
    // Without wrapping, a long translation would force the whole card to the width of one line.
    sub->setWordWrap(true);
    col->addWidget(sub);
    row->addLayout(col, 1);
    row->addWidget(new IconView(QStringLiteral("chevron_right"), pal.textMuted, 20, true));
    setAccessibleName(textFor(QStringLiteral("snake_cta_title")));
}

void WotdSnakeLink::paintEvent(QPaintEvent *)
{
    QPainter p(this);
    p.setRenderHint(QPainter::Antialiasing);
    const Palette &pal = appPalette();
    QPainterPath path;
    path.addRoundedRect(QRectF(rect()).adjusted(0.5, 0.5, -0.5, -0.5), 16, 16);
    p.fillPath(path, kit::alpha(pal.success, 0.08));
    p.strokePath(path, QPen(kit::alpha(pal.success, 0.35), 1));
}

// Taps on the texts arrive here too, because a plain QLabel ignores mouse events and they pass to
// the parent. As with WotdBox, letting go outside cancels the tap, but releases that do not count
// are not passed on.
void WotdSnakeLink::mouseReleaseEvent(QMouseEvent *event)
{
    if (m_onTap && event->button() == Qt::LeftButton && rect().contains(event->position().toPoint()))
        m_onTap();
}

// ---- blank tiles

WotdBlankTiles::WotdBlankTiles(int count, int side, int gap, QColor fill, QColor border, qreal radius, QWidget *parent)
    : QWidget(parent)
    , m_count(count)
    , m_side(side)
    , m_gap(gap)
    , m_fill(std::move(fill))
    , m_border(std::move(border))
    , m_radius(radius)
{
    setObjectName(QStringLiteral("wotdBlankTiles"));
    // Maximum lets the row become narrower than its hint but not wider, which is the case
    // paintEvent() shrinks the tiles for; the height stays at the hint.
    setSizePolicy(QSizePolicy::Maximum, QSizePolicy::Fixed);
    setMinimumHeight(m_side);
}

QSize WotdBlankTiles::sizeHint() const
{
    return QSize(m_count * m_side + (m_count - 1) * m_gap, m_side);
}

void WotdBlankTiles::paintEvent(QPaintEvent *)
{
    QPainter p(this);
    p.setRenderHint(QPainter::Antialiasing);
    // Shrinks the tiles when the card is narrower than their natural row.
    const qreal side = qMin<qreal>(m_side, (width() - (m_count - 1) * m_gap) / qreal(qMax(1, m_count)));
    const bool rtl = layoutDirection() == Qt::RightToLeft;
    for (int i = 0; i < m_count; ++i) {
        // Five tiles of 30 with gaps of 6 want 174; in 144 each becomes (144 - 24) / 5 = 24 while
        // the gaps keep their size. Read from the right, tile 0 then starts at 120 and tile 1 at
        // 90; from the left, at 0 and 30.
        const qreal x = rtl ? width() - (i + 1) * side - i * m_gap : i * (side + m_gap);
        QPainterPath path;
        // Smaller tiles are centred in the unchanged height, and the radius is held to a third of
        // the side so that they still look like rounded squares: at 24 it is at most 8.
        path.addRoundedRect(QRectF(x, (height() - side) / 2, side, side).adjusted(0.5, 0.5, -0.5, -0.5),
            qMin(m_radius, side / 3), qMin(m_radius, side / 3));
        p.fillPath(path, m_fill);
        p.strokePath(path, QPen(m_border, 1));
    }
}
