/*
 * Builds and paints the shared pieces of a page: headings, pills, cards, rows, rings and the
 * scrolling column that holds them. Larger pieces are put together in constructors and hand
 * colours to their children once; small ones paint themselves, ask appPalette at each paint and
 * mirror by hand for right-to-left. Where a piece measures its text in sizeHint and draws it in
 * paintEvent, both name the same font and paddings and must change together. Taps return through
 * the function given at construction. PageList also keeps state: setItems matches new children
 * against the items already in its column.
 */
#include "ui/kit/elements.h"

#include "ui/learn_lang_flag.h"
#include "ui/painters/flag_painter.h"
#include "ui/painters/social_logo_painter.h"

#include "state/app_state.h"
#include "ui/kit/kit_style.h"
#include "ui/kit/levels.h"
#include "ui/kit/press_controls.h"
#include "ui/kit/small_controls.h"
#include "ui/texts/text_lookup.h"
#include "ui/theme/palette.h"
#include "ui/ui_language.h"
#include "ui/values/digits.h"

#include <QGridLayout>
#include <QHash>
#include <QHBoxLayout>
#include <QLineEdit>
#include <QMouseEvent>
#include <QPainter>
#include <QPainterPath>
#include <QResizeEvent>
#include <QScrollArea>
#include <QToolButton>
#include <QVBoxLayout>
#include <QtMath>
#include <cmath>

namespace kit {

namespace {
// Sets the field's spacing for what it is about to show, the typed text or the placeholder; the
// last look before each paint, as text set with signals blocked and a later placeholder tell no one.
class TypedTextSpacing : public QObject {
public:
    TypedTextSpacing(QLineEdit *field, qreal px) : QObject(field), m_field(field), m_px(px) { apply(); }
    bool eventFilter(QObject *watched, QEvent *event) override
    {
        // The filter runs before the field handles the event, so the paint that follows already
        // uses the new spacing.
        if (watched == m_field && event->type() == QEvent::Paint)
            apply();
        return false;
    }

private:
    void apply()
    {
        const QString shown = m_field->text().isEmpty() ? m_field->placeholderText() : m_field->text();
        const QFont f = spacedFont(m_field->font(), m_px, shown);
        // setFont asks for another repaint. Called without this test, every paint would bring on
        // the next one.
        if (f != m_field->font())
            m_field->setFont(f);
    }
    QLineEdit *m_field;
    qreal m_px;
};
} // namespace

// The filter is a child of the field and is freed with it, so the caller has nothing to keep.
void spaceTypedText(QLineEdit *field, qreal px) { field->installEventFilter(new TypedTextSpacing(field, px)); }

} // namespace kit

namespace {
// Gives the host a layout without margins, which Qt would otherwise take from the style. The host
// must not have a layout yet, as a widget takes only one. Callers may still set margins on the
// column they get back.
QVBoxLayout *column(QWidget *host, int spacing = 0)
{
    auto *col = new QVBoxLayout(host);
    col->setContentsMargins(0, 0, 0, 0);
    col->setSpacing(spacing);
    return col;
}

void fillWith(QWidget *host, QWidget *child)
{
    column(host)->addWidget(child);
}

// A radius of half the height turns the rectangle into a capsule, as the tags, chips and tab bar
// use it.
QPainterPath rounded(const QRectF &r, qreal radius)
{
    QPainterPath p;
    p.addRoundedRect(r, radius, radius);
    return p;
}
} // namespace

// The tint shows on dark only, mixed at a tenth into the surface at the gradient's start; the far
// end takes a little accent2 whatever the tint is. On light the card is the plain surface.
AppCard *makeTintCard(QWidget *child, QMargins padding, std::optional<QColor> tint)
{
    const Palette &pal = appPalette();
    auto *card = new AppCard(child, padding, 26);
    if (pal.isDark) {
        const QColor t = tint.value_or(pal.accent);
        card->setGradient(
            kit::blend(kit::alpha(t, 0.10), pal.surface), kit::blend(kit::alpha(pal.accent2, 0.07), pal.surface));
    } else {
        card->setColor(pal.surface);
    }
    return card;
}

// ---------------------------------------------------------------- headings

PageHeading::PageHeading(QString title, QString subtitle, QWidget *parent)
    : QWidget(parent)
{
    const Palette &pal = appPalette();
    auto *col = column(this);
    col->setContentsMargins(0, 0, 0, 14);
    auto *t = new ClampedText(title, kit::font(20, 900), pal.text);
    t->setObjectName(QStringLiteral("title"));
    col->addWidget(t);
    // An empty subtitle adds neither the text nor its gap, so a lookup of "subtitle" under this
    // heading finds nothing.
    if (!subtitle.isEmpty()) {
        col->addSpacing(2);
        auto *s = new ClampedText(subtitle, kit::font(13), pal.textMuted);
        s->setObjectName(QStringLiteral("subtitle"));
        col->addWidget(s);
    }
}

namespace {
class AccentBar : public QWidget {
public:
    explicit AccentBar(QWidget *parent)
        : QWidget(parent)
    {
        setFixedSize(4, 18);
    }

protected:
    void paintEvent(QPaintEvent *) override
    {
        QPainter p(this);
        p.setRenderHint(QPainter::Antialiasing);
        // The radius of 2 is half the bar's width of 4, which makes its ends fully round.
        p.fillPath(rounded(rect(), 2), appPalette().accent);
    }
};

// A sheet's scroll area that asks for the whole height of its content: the sheet grows with what
// it shows (up to the cap its overlay sets) and scrolls only what does not fit, rather than
// stopping at a plain scroll area's small hint and hiding an answer's verdict below the fold.
class SheetScroll : public QScrollArea {
public:
    explicit SheetScroll(QWidget *body)
    {
        setFrameShape(QFrame::NoFrame);
        setWidgetResizable(true);
        setWidget(body);
        body->installEventFilter(this);
    }

    QSize sizeHint() const override
    {
        QSize hint = QScrollArea::sizeHint();
        const QWidget *body = widget();
        if (!body)
            return hint;
        const int frame = 2 * frameWidth();
        // Text wraps to the width inside the frame, so the body is measured there: an area 360
        // wide with no frame asks for the height at 360. If the area is no wider than its frame,
        // the body's own preferred width stands in.
        const int width = this->width() > frame ? this->width() - frame : body->sizeHint().width();
        const int height = body->hasHeightForWidth() ? body->heightForWidth(width) : body->sizeHint().height();
        // heightForWidth answers -1 when a widget has no such height, and the hint must not go
        // below the frame.
        hint.setHeight(std::max(height, 0) + frame);
        return hint;
    }

protected:
    bool eventFilter(QObject *watched, QEvent *event) override
    {
        // The content changed what it holds: the sheet measures it again.
        if (watched == widget() && event->type() == QEvent::LayoutRequest)
            updateGeometry();
        // The base class has to see the event as well: QScrollArea follows its widget's resizing
        // through this same filter to keep the scroll bars right.
        return QScrollArea::eventFilter(watched, event);
    }
    // Asks for a new measure on a change of width only. A change of height alone leaves the
    // wrapping as it was, and answering it would send the layout round again for the same hint.
    void resizeEvent(QResizeEvent *event) override
    {
        QScrollArea::resizeEvent(event);
        // Wrapped text is as tall as the width it gets.
        if (event->oldSize().width() != width() && widget() && widget()->hasHeightForWidth())
            updateGeometry();
    }
};
} // namespace

SectionHeader::SectionHeader(QString title, QString subtitle, QWidget *trailing, QWidget *parent)
    : QWidget(parent)
{
    const Palette &pal = appPalette();
    auto *row = new QHBoxLayout(this);
    row->setContentsMargins(0, 22, 0, 12);
    row->setSpacing(0);
    auto *bar = new AccentBar(this);
    row->addWidget(bar, 0, Qt::AlignTop);
    row->addSpacing(8);
    auto *col = new QVBoxLayout;
    col->setSpacing(2);
    const QFont tf = kit::spacedFont(kit::font(18, 900), -0.3, title);
    auto *t = new ClampedText(title, tf, pal.text, 2);
    t->setObjectName(QStringLiteral("title"));
    col->addWidget(t);
    if (!subtitle.isEmpty()) {
        auto *s = new ClampedText(subtitle, kit::font(12.5), pal.textMuted);
        s->setObjectName(QStringLiteral("subtitle"));
        col->addWidget(s);
    }
    // The stretch gives the texts all the width that the bar and the trailing widget leave, so a
    // long title wraps before it pushes the trailing widget out.
    row->addLayout(col, 1);
    if (trailing)
        row->addWidget(trailing, 0, Qt::AlignBottom);
}

SheetHeader::SheetHeader(
    QString title, QList<QWidget *> children, QWidget *footer, std::function<void()> onClose, QWidget *parent)
    : QWidget(parent)
{
    const Palette &pal = appPalette();
    auto *col = column(this);
    auto *head = new QHBoxLayout;
    auto *t = new ClampedText(title, kit::font(16, 900), pal.text, 2);
    t->setObjectName(QStringLiteral("title"));
    head->addWidget(t, 1);
    auto *close = new AppButton(QString(), onClose, BtnKind::ghost);
    close->setIconName(QStringLiteral("close"));
    close->setSmall(true);
    close->setObjectName(QStringLiteral("close"));
    // The button shows an icon and no text, so the tooltip's words serve as its accessible name
    // too.
    close->setToolTip(textFor(QStringLiteral("pet_q_close")));
    close->setAccessibleName(close->toolTip());
    head->addWidget(close);
    col->addLayout(head);
    col->addSpacing(8);
    auto *body = new QWidget;
    auto *bodyCol = column(body, 12);
    for (QWidget *c : children)
        bodyCol->addWidget(c);
    // Only the children go into the scroll area. The title row above and the footer below stay in
    // the outer column and remain in view while the content scrolls.
    auto *scroll = new SheetScroll(body);
    scroll->viewport()->setAutoFillBackground(false);
    // QScrollArea::setWidget, called in SheetScroll's constructor, turns on the body's background
    // filling. This line has to come after it; set earlier, it would be undone and the body would
    // cover the sheet's own surface.
    body->setAutoFillBackground(false);
    col->addWidget(scroll, 1);
    if (footer) {
        col->addSpacing(12);
        col->addWidget(footer);
    }
}

// ---------------------------------------------------------------- pills

StatPill::StatPill(QString text, std::optional<QColor> color, QString icon, QWidget *parent)
    : QWidget(parent)
    , m_text(std::move(text))
    , m_color(color)
    , m_icon(std::move(icon))
{
    // Maximum keeps a row from stretching the pill past its hint, and minimumSizeHint keeps it
    // from shrinking below it: together they hold the width at the hint.
    setSizePolicy(QSizePolicy::Maximum, QSizePolicy::Fixed);
    setAccessibleName(m_text);
}

QColor StatPill::color() const
{
    return m_color.value_or(appPalette().accent);
}

QSize StatPill::sizeHint() const
{
    // The 19 covers the insets of 0.75 and 8 on both sides, 17.5 in all, and a little room; the 17
    // is the icon's 13 and a gap of 4. Text 40 wide with an icon gives 76, and paintEvent is left
    // with 76 - 17.5 - 17 = 41.5 for it, so nothing is cut.
    const QFontMetricsF fm(kit::font(11.5, 800));
    return QSize(int(std::ceil(fm.horizontalAdvance(m_text))) + 19 + (m_icon.isEmpty() ? 0 : 17), int(std::ceil(fm.height())) + 8);
}

// A pill never shrinks below its text: a squeezed row would cut the figure off.
QSize StatPill::minimumSizeHint() const { return sizeHint(); }

void StatPill::paintEvent(QPaintEvent *)
{
    QPainter p(this);
    p.setRenderHint(QPainter::Antialiasing);
    const QColor c = color();
    // Half of the 1.5 stroke falls outside its path, so the path is set in by 0.75; otherwise the
    // widget's edge would cut the border.
    const QRectF box = QRectF(rect()).adjusted(0.75, 0.75, -0.75, -0.75);
    const QPainterPath path = rounded(box, 10);
    p.fillPath(path, kit::alpha(c, 0.12));
    p.strokePath(path, QPen(kit::alpha(c, 0.55), 1.5));
    const bool rtl = layoutDirection() == Qt::RightToLeft;
    QRectF content = box.adjusted(8, 0, -8, 0);
    if (!m_icon.isEmpty()) {
        const QRectF ir(rtl ? content.right() - 13 : content.left(), box.center().y() - 6.5, 13, 13);
        kit::paintIcon(p, ir, m_icon, c);
        // The icon sits at the reading start, so its 17 pixels come off the right side in a
        // right-to-left layout and off the left side otherwise.
        content = rtl ? content.adjusted(0, 0, -17, 0) : content.adjusted(17, 0, 0, 0);
    }
    const QFont f = kit::font(11.5, 800);
    p.setFont(f);
    p.setPen(c);
    // Eliding matters only when the pill is made narrower than its hint. The spare pixel makes up
    // for the fraction that int() drops.
    p.drawText(content, Qt::AlignCenter | Qt::TextSingleLine,
        QFontMetrics(f).elidedText(m_text, Qt::ElideRight, int(content.width()) + 1));
}

LevelBadge::LevelBadge(QString level, std::optional<QString> learnLang, QWidget *parent)
    : QWidget(parent)
    , m_level(level)
    , m_text(learnLang ? hskLevelName(level, *learnLang) : level)
{
    setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Fixed);
    setAccessibleName(m_text);
}

QSize LevelBadge::sizeHint() const
{
    const QFontMetrics fm(kit::font(11, 900));
    return QSize(fm.horizontalAdvance(m_text) + 14, fm.height() + 6);
}

void LevelBadge::paintEvent(QPaintEvent *)
{
    QPainter p(this);
    p.setRenderHint(QPainter::Antialiasing);
    // The colour follows the level as given, not the shown text, which hskLevelName may have
    // turned into another name.
    const QColor c = levelColorWarm(m_level);
    const QPainterPath path = rounded(QRectF(rect()).adjusted(0.5, 0.5, -0.5, -0.5), 7);
    p.fillPath(path, kit::alpha(c, 0.09));
    p.strokePath(path, QPen(kit::alpha(c, 0.19), 1));
    p.setFont(kit::font(11, 900));
    p.setPen(readableInk(c)); // A1's and A2's light greens do not read on their own tint
    p.drawText(rect(), Qt::AlignCenter, m_text);
}

// The colour is taken from the palette now and kept, unlike a pill made without a colour, which
// asks for the accent at each paint.
StatPill *makeLevelStatPill(const QString &level, const QString &learnLang)
{
    return new StatPill(hskLevelName(level, learnLang), levelShadeGold(appPalette(), level));
}

LevelTag::LevelTag(
    QString label, bool selected, std::optional<QColor> color, std::function<void()> onTap, QWidget *parent)
    : QWidget(parent)
    , m_label(std::move(label))
    , m_selected(selected)
    , m_color(color)
    , m_onTap(std::move(onTap))
{
    // Without a tap function the tag is a plain label: the pointer keeps its shape and releases do
    // nothing.
    setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Fixed);
    if (m_onTap)
        setCursor(Qt::PointingHandCursor);
    setAccessibleName(m_label);
}

QSize LevelTag::sizeHint() const
{
    const QFontMetrics fm(kit::font(12, 800));
    return QSize(fm.horizontalAdvance(m_label) + 26, fm.height() + 12);
}

void LevelTag::paintEvent(QPaintEvent *)
{
    QPainter p(this);
    p.setRenderHint(QPainter::Antialiasing);
    const Palette &pal = appPalette();
    const QColor c = m_color.value_or(pal.accent);
    const QRectF box = QRectF(rect()).adjusted(0.5, 0.5, -0.5, -0.5);
    const QPainterPath path = rounded(box, box.height() / 2);
    // Only the selected tag is filled; the others show the outline and muted text, whatever colour
    // they were given.
    if (m_selected)
        p.fillPath(path, kit::alpha(c, 0.09));
    p.strokePath(path, QPen(m_selected ? kit::alpha(c, 0.19) : pal.border, 1));
    p.setFont(kit::font(12, 800));
    // A light level colour (A1's green) on its own tint does not read: its ink is darkened to it.
    p.setPen(m_selected ? readableInk(c) : pal.textMuted);
    p.drawText(rect(), Qt::AlignCenter, m_label);
}

// The tap counts on release and only inside the tag, so sliding off before letting go takes it
// back.
void LevelTag::mouseReleaseEvent(QMouseEvent *e)
{
    if (m_onTap && rect().contains(e->position().toPoint()))
        m_onTap();
}

// ---------------------------------------------------------------- LearnLangChip

LearnLangChip::LearnLangChip(QString code, QWidget *parent)
    : QWidget(parent)
{
    // An unlisted or empty code becomes "de", so the text key and the flag are built from one of
    // four known codes.
    const QStringList kept = { QStringLiteral("zh"), QStringLiteral("en"), QStringLiteral("tr") };
    m_code = kept.contains(code) ? code : QStringLiteral("de");
    setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Fixed);
    setAccessibleName(text());
}

QString LearnLangChip::text() const
{
    return textFor(QStringLiteral("learnlang_") + m_code);
}
QSize LearnLangChip::flagSize() const
{
    return m_code == QLatin1String("en") ? QSize(22, 11) : QSize(20, 13);
}

// From the start edge: 10 of padding, a flag slot of 22, a gap of 6, the text, and 12 at the end.
// The slot is the widest flag's, so chips with a 20 wide flag have 2 to spare. A height of 14 is
// kept for the flag even if the font is lower.
QSize LearnLangChip::sizeHint() const
{
    const QFontMetrics fm(kit::font(11, 800));
    return QSize(10 + 22 + 6 + fm.horizontalAdvance(text()) + 12, qMax(fm.height(), 14) + 10);
}

void LearnLangChip::paintFlag(QPainter &p, const QRectF &b, const QString &code)
{
    LearnLangFlagPainter(code).paint(p, b);
}

void LearnLangChip::paintEvent(QPaintEvent *)
{
    QPainter p(this);
    p.setRenderHint(QPainter::Antialiasing);
    const Palette &pal = appPalette();
    const QRectF box = QRectF(rect()).adjusted(0.5, 0.5, -0.5, -0.5);
    const QPainterPath path = rounded(box, box.height() / 2);
    p.fillPath(path, pal.surfaceAlt);
    p.strokePath(path, QPen(pal.border, 1));
    const bool rtl = layoutDirection() == Qt::RightToLeft;
    const QSizeF fs = m_code == QLatin1String("en") ? QSizeF(22, 11) : QSizeF(20, 13.4);
    // The painter does not mirror by itself: right to left, the flag is placed 10 from the right
    // edge and the text gets the space on its left.
    const qreal fx = rtl ? box.right() - 10 - fs.width() : box.left() + 10;
    const QRectF flag(QPointF(fx, box.center().y() - fs.height() / 2), fs);
    // The clip rounds the flag's corners and must be undone before the text is drawn, which lies
    // outside the flag and would vanish.
    p.save();
    p.setClipPath(rounded(flag, 3));
    paintFlag(p, flag, m_code);
    p.restore();
    const QRectF textRect = rtl ? QRectF(box.left(), box.top(), flag.left() - 6 - box.left(), box.height())
                                : QRectF(flag.right() + 6, box.top(), box.right() - flag.right() - 6, box.height());
    p.setFont(kit::font(11, 800));
    p.setPen(pal.textSecondary);
    p.drawText(textRect, (rtl ? Qt::AlignRight : Qt::AlignLeft) | Qt::AlignVCenter, text());
}

// ---------------------------------------------------------------- PillTabBar

PillTabBar::PillTabBar(
    QList<Item> items, QString selected, std::function<void(const QString &)> onChanged, QWidget *parent)
    : QWidget(parent)
    , m_items(std::move(items))
    , m_selected(std::move(selected))
    , m_onChanged(std::move(onChanged))
{
    setSizePolicy(QSizePolicy::Maximum, QSizePolicy::Fixed);
    setCursor(Qt::PointingHandCursor);
}

// Painting and tapping both take their rectangles from here, so a tap hits the pill that is seen.
// Each is at least 52 wide. Texts of 40 and 10 give pills of 68 and 52 in a bar of 128: left to
// right they start at 4 and 72, right to left at 56 and 4.
QList<QRectF> PillTabBar::pillRects() const
{
    QList<QRectF> out;
    const QFontMetrics fm(kit::font(13, 800));
    const bool rtl = layoutDirection() == Qt::RightToLeft;
    qreal x = 4;
    const qreal h = height() - 8;
    for (const Item &item : m_items) {
        const qreal w = qMax<qreal>(52, fm.horizontalAdvance(item.second) + 28);
        QRectF r(x, 4, w, h);
        if (rtl)
            r.moveLeft(width() - x - w);
        out << r;
        x += w;
    }
    return out;
}

QSize PillTabBar::sizeHint() const
{
    const QFontMetrics fm(kit::font(13, 800));
    // This sum must follow the widths in pillRects: 8 for both ends plus each pill, so texts of 40
    // and 10 ask for 8 + 68 + 52 = 128. With another rule here the pills would run past the track
    // or leave a gap.
    int w = 8;
    for (const Item &item : m_items)
        w += qMax(52, fm.horizontalAdvance(item.second) + 28);
    return QSize(w, fm.height() + 16 + 8);
}

void PillTabBar::paintEvent(QPaintEvent *)
{
    QPainter p(this);
    p.setRenderHint(QPainter::Antialiasing);
    const Palette &pal = appPalette();
    const QRectF track = QRectF(rect()).adjusted(0.5, 0.5, -0.5, -0.5);
    const QPainterPath tp = rounded(track, track.height() / 2);
    // fromRgba takes the number's first byte as the opacity, here 10 of 255. QColor's constructor
    // for such a number ignores that byte and would paint the track solid.
    p.fillPath(tp, pal.isDark ? QColor::fromRgba(0x0AFFFFFF) : QColor::fromRgba(0x0A0F172A));
    p.strokePath(tp, QPen(pal.border, 1));
    const QList<QRectF> rects = pillRects();
    p.setFont(kit::font(13, 800));
    for (int i = 0; i < rects.size(); ++i) {
        // The selection is matched by key, not by position. A key that no item has leaves every
        // pill unlit.
        const bool on = m_items[i].first == m_selected;
        if (on)
            p.fillPath(rounded(rects[i], rects[i].height() / 2), pal.accent);
        p.setPen(on ? pal.onAccent : pal.textSecondary);
        p.drawText(rects[i], Qt::AlignCenter, m_items[i].second);
    }
}

void PillTabBar::mouseReleaseEvent(QMouseEvent *e)
{
    const QList<QRectF> rects = pillRects();
    for (int i = 0; i < rects.size(); ++i)
        if (rects[i].contains(e->position())) {
            // The new selection is stored before the callback, so the bar already agrees with what
            // the callback hears. A tap on the pill that is selected calls it again; a tap on the
            // rim around the pills does nothing.
            m_selected = m_items[i].first;
            update();
            if (m_onChanged)
                m_onChanged(m_items[i].first);
            return;
        }
}

// ---------------------------------------------------------------- cards

QWidget *makeBannerCard(const QString &icon, const QString &title, const QString &subtitle, std::function<void()> onTap,
    std::optional<QColor> color)
{
    const Palette &pal = appPalette();
    auto *content = new QWidget;
    auto *row = new QHBoxLayout(content);
    row->setContentsMargins(0, 0, 0, 0);
    row->setSpacing(13);
    row->addWidget(new IconBadge(icon, color, 42));
    auto *col = new QVBoxLayout;
    col->setSpacing(2);
    auto *t = new ClampedText(title, kit::font(14.5, 800), pal.text, 2);
    t->setObjectName(QStringLiteral("title"));
    col->addWidget(t);
    // Unlike in the headings, an empty subtitle still makes its text widget, so a lookup of
    // "subtitle" succeeds. The text takes up to three lines.
    auto *s = new ClampedText(subtitle, kit::font(12.5), pal.textMuted, 3, 1.4);
    s->setObjectName(QStringLiteral("subtitle"));
    col->addWidget(s);
    row->addLayout(col, 1);
    // The chevron is made as a mirrored icon, so it points towards the end of the line in both
    // directions.
    row->addWidget(new IconView(QStringLiteral("chevron_right"), pal.textMuted, 20, true));
    return tappableCard(new AppCard(content, QMargins(16, 14, 16, 14), 22), std::move(onTap));
}

namespace {
class GridTileBody : public QWidget {
public:
    GridTileBody(QString icon, QColor c, QWidget *parent)
        : QWidget(parent)
        , m_icon(std::move(icon))
        , m_c(c)
    { }

protected:
    void paintEvent(QPaintEvent *) override
    {
        if (!appPalette().isDark)
            return;
        // The large faint icon behind the tile, reaching past the end and bottom edges.
        QPainter p(this);
        p.setRenderHint(QPainter::Antialiasing);
        const bool rtl = layoutDirection() == Qt::RightToLeft;
        // In a tile 160 wide and 120 high the icon starts at 76 and 40 and would end at 172 and
        // 136: 12 past the side and 16 past the bottom, where the widget's edge cuts it. Right to
        // left it starts at -12 and runs out on the left.
        const qreal x = rtl ? -12 : width() - 96 + 12;
        kit::paintIcon(p, QRectF(x, height() - 96 + 16, 96, 96), m_icon, QColor(255, 255, 255, 11));
    }

private:
    QString m_icon;
    QColor m_c;
};

class TileIconBox : public QWidget {
public:
    TileIconBox(QString icon, QColor c, QWidget *parent)
        : QWidget(parent)
        , m_icon(std::move(icon))
        , m_c(c)
    {
        setFixedSize(46, 46);
    }

protected:
    void paintEvent(QPaintEvent *) override
    {
        QPainter p(this);
        p.setRenderHint(QPainter::Antialiasing);
        const Palette &pal = appPalette();
        const QRectF box = QRectF(rect()).adjusted(0.5, 0.5, -0.5, -0.5);
        if (pal.isDark) {
            const QPainterPath path = rounded(box, 16);
            QLinearGradient g(box.topLeft(), box.bottomRight());
            g.setColorAt(0, kit::alpha(m_c, 0.38));
            g.setColorAt(1, kit::alpha(m_c, 0.14));
            p.fillPath(path, g);
            p.strokePath(path, QPen(kit::alpha(m_c, 0.45), 1));
        } else {
            p.fillPath(rounded(box, 14), kit::alpha(m_c, 0.14));
        }
        QRectF ir(0, 0, 23, 23);
        ir.moveCenter(box.center());
        // The ink goes through readableOnLight with the palette, as the raw colour already serves
        // for the tint behind the icon.
        kit::paintIcon(p, ir, m_icon, readableOnLight(pal, m_c));
    }

private:
    QString m_icon;
    QColor m_c;
};
} // namespace

GridTileCard::GridTileCard(QString icon, QString title, QString subtitle, QColor color, std::function<void()> onTap,
    int badgeCount, QWidget *parent)
    : QWidget(parent)
{
    const Palette &pal = appPalette();
    auto *body = new GridTileBody(icon, color, nullptr);
    auto *col = new QVBoxLayout(body);
    col->setContentsMargins(14, 14, 14, 14);
    col->setSpacing(0);
    auto *top = new QHBoxLayout;
    top->addWidget(new TileIconBox(icon, color, body));
    top->addStretch();
    // Zero and negative counts make no pill, so a lookup of "count" finds one only when there is
    // something to count.
    if (badgeCount > 0) {
        auto *pill = new StatPill(localizeDigits(badgeCount), pal.danger2);
        pill->setObjectName(QStringLiteral("count"));
        top->addWidget(pill, 0, Qt::AlignTop);
    }
    col->addLayout(top);
    col->addSpacing(12);
    const QFont tf = kit::spacedFont(kit::font(14.5, 900), -0.1, title);
    auto *t = new ClampedText(title, tf, pal.text, 2);
    t->setObjectName(QStringLiteral("title"));
    col->addWidget(t);
    if (!subtitle.isEmpty()) {
        col->addSpacing(3);
        auto *s = new ClampedText(subtitle, kit::font(11.5), pal.textMuted, 2);
        s->setObjectName(QStringLiteral("subtitle"));
        col->addWidget(s);
    }
    // A tile made taller than its content keeps icon and texts at the top; the spare height goes
    // below them.
    col->addStretch();
    // The card has no padding because the body brings its own margins of 14. Padding here would
    // move the body's edges inward, and the faint icon would be cut short of the card's rim.
    auto *card = new AppCard(body, QMargins(0, 0, 0, 0), 22);
    if (pal.isDark) {
        card->setColor(kit::blend(kit::alpha(color, 0.10), pal.surface));
        card->setBorderColor(kit::blend(kit::alpha(color, 0.22), QColor(0xFF3A3A43)));
    }
    fillWith(this, tappableCard(card, std::move(onTap)));
}

namespace {
class Divider : public QWidget {
public:
    Divider(int startIndent, QWidget *parent)
        : QWidget(parent)
        , m_indent(startIndent)
    {
        setFixedHeight(1);
    }

protected:
    void paintEvent(QPaintEvent *) override
    {
        QPainter p(this);
        const bool rtl = layoutDirection() == Qt::RightToLeft;
        p.fillRect(
            rtl ? QRect(0, 0, width() - m_indent, 1) : QRect(m_indent, 0, width() - m_indent, 1), appPalette().border);
    }

private:
    int m_indent;
};
} // namespace

HeaderCard::HeaderCard(std::optional<QColor> tint, QWidget *header, QList<QWidget *> items, QWidget *parent)
    : QWidget(parent)
{
    // With nothing to show, no card is built and the widget takes no room, so callers can add it
    // without asking first.
    if (!header && items.isEmpty()) {
        setFixedSize(0, 0);
        return;
    }
    auto *content = new QWidget;
    auto *col = column(content);
    if (header)
        col->addWidget(header);
    if (!items.isEmpty()) {
        // The line separates two parts, so it exists only when both are there; a header or items
        // alone get neither the line nor its gaps.
        if (header) {
            m_divider = true;
            col->addSpacing(16);
            auto *line = new Divider(0, content);
            line->setObjectName(QStringLiteral("divider"));
            col->addWidget(line);
            col->addSpacing(14);
        }
        auto *row = new QHBoxLayout;
        row->setSpacing(8);
        // Equal stretch shares the row's width among the items by weight, not by the length of
        // their texts.
        for (QWidget *item : items)
            row->addWidget(item, 1);
        col->addLayout(row);
    }
    fillWith(this, makeTintCard(content, QMargins(18, 18, 18, 18), tint));
}

ActionRow::ActionRow(QString icon, std::optional<QColor> color, QString title, QString subtitle, QWidget *trailing,
    std::function<void()> onTap, bool danger, QWidget *parent)
    : QWidget(parent)
    , m_onTap(std::move(onTap))
{
    const Palette &pal = appPalette();
    // A danger row takes the danger colour for badge and title even if the caller gave another
    // colour.
    const QColor c = danger ? pal.danger2 : color.value_or(pal.accent);
    auto *row = new QHBoxLayout(this);
    row->setContentsMargins(14, 12, 14, 12);
    row->setSpacing(14);
    row->addWidget(new IconBadge(icon, c, 36));
    auto *col = new QVBoxLayout;
    col->setSpacing(2);
    auto *t = new ClampedText(title, kit::font(14.5, 800), danger ? pal.danger2 : pal.text, 2);
    t->setObjectName(QStringLiteral("title"));
    col->addWidget(t);
    if (!subtitle.isEmpty())
        col->addWidget(new ClampedText(subtitle, kit::font(12.5), pal.textMuted, 3, 1.4));
    row->addLayout(col, 1);
    // The end of the row holds one thing: the caller's widget if there is one, else the chevron if
    // the row can be tapped. A tappable row with its own trailing widget therefore has no chevron.
    if (trailing)
        row->addWidget(trailing);
    else if (m_onTap)
        row->addWidget(new IconView(QStringLiteral("chevron_right"), pal.textMuted, 20, true));
    if (m_onTap)
        setCursor(Qt::PointingHandCursor);
    // With this attribute Qt repaints the row when the pointer comes and goes. paintEvent looks at
    // underMouse, and without those repaints the tint would appear or stay at the wrong time.
    setAttribute(Qt::WA_Hover);
}

void ActionRow::paintEvent(QPaintEvent *)
{
    if (!m_onTap || !underMouse())
        return;
    QPainter p(this);
    p.fillRect(rect(), kit::alpha(appPalette().accent, 0.04));
}

void ActionRow::mouseReleaseEvent(QMouseEvent *e)
{
    if (m_onTap && e->button() == Qt::LeftButton && rect().contains(e->position().toPoint()))
        m_onTap();
}

ActionRowGroup::ActionRowGroup(QList<QWidget *> rows, QWidget *parent)
    : QWidget(parent)
{
    auto *content = new QWidget;
    auto *col = column(content);
    for (int i = 0; i < rows.size(); ++i) {
        // The line goes before each row but the first, so three rows have two lines. Its indent of
        // 64 is the row's margin of 14, the badge of 36 and the spacing of 14, which starts it
        // under the texts; a change to ActionRow's measures needs the same change here.
        if (i > 0)
            col->addWidget(new Divider(64, content));
        col->addWidget(rows[i]);
    }
    fillWith(this, new AppCard(content, QMargins(0, 0, 0, 0), 22));
}

StatTile::StatTile(QString icon, QString value, QString label, std::optional<QColor> color, QWidget *parent)
    : QWidget(parent)
{
    const Palette &pal = appPalette();
    auto *col = new QVBoxLayout(this);
    col->setContentsMargins(10, 12, 10, 12);
    col->setSpacing(4);
    col->addWidget(new IconView(icon, color.value_or(pal.accent), 17), 0, Qt::AlignHCenter);
    // One line at most: a value or label too long for the tile ends in an ellipsis, so the height
    // does not grow with the text.
    auto *v = new ClampedText(value, kit::font(16, 900), pal.text, 1, 1.0, Qt::AlignHCenter);
    v->setObjectName(QStringLiteral("value"));
    col->addWidget(v);
    auto *l = new ClampedText(label, kit::font(10.5), pal.textMuted, 1, 1.0, Qt::AlignHCenter);
    l->setObjectName(QStringLiteral("label"));
    col->addWidget(l);
}

void StatTile::paintEvent(QPaintEvent *)
{
    QPainter p(this);
    p.setRenderHint(QPainter::Antialiasing);
    const Palette &pal = appPalette();
    const QPainterPath path = rounded(QRectF(rect()).adjusted(0.5, 0.5, -0.5, -0.5), 16);
    p.fillPath(path, pal.isDark ? QColor::fromRgba(0x0DFFFFFF) : QColor::fromRgba(0x0B0F172A));
    p.strokePath(path, QPen(pal.border, 1));
}

QWidget *makeEmptyStateCard(
    const QString &icon, std::optional<QColor> color, const QString &title, const QString &body, QWidget *action)
{
    const Palette &pal = appPalette();
    const QColor c = color.value_or(pal.accent);
    auto *content = new QWidget;
    auto *col = column(content);
    col->addWidget(new IconBadge(icon, c, 64), 0, Qt::AlignHCenter);
    col->addSpacing(14);
    // A limit of 0 lines means none, so title and body wrap as far as they need; the card has to
    // be allowed to grow.
    auto *t = new ClampedText(title, kit::font(18, 900), pal.text, 0, 1.4, Qt::AlignHCenter);
    t->setObjectName(QStringLiteral("title"));
    col->addWidget(t);
    col->addSpacing(6);
    auto *b = new ClampedText(body, kit::font(13.5), pal.textMuted, 0, 1.6, Qt::AlignHCenter);
    b->setObjectName(QStringLiteral("body"));
    col->addWidget(b);
    if (action) {
        col->addSpacing(18);
        col->addWidget(action, 0, Qt::AlignHCenter);
    }
    return makeTintCard(content, QMargins(20, 22, 20, 22), c);
}

// ---------------------------------------------------------------- bars and rings

ProgressBar::ProgressBar(qreal value, std::optional<QColor> color, qreal height, QWidget *parent)
    : QWidget(parent)
    , m_value(qBound(0.0, value, 1.0))
    , m_color(color)
    , m_height(height)
{
    // Widgets are whole pixels high, so a height of 6.5 takes 7. paintEvent still draws 6.5 from
    // the top.
    setFixedHeight(int(qCeil(height)));
    setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
}

void ProgressBar::paintEvent(QPaintEvent *)
{
    QPainter p(this);
    p.setRenderHint(QPainter::Antialiasing);
    const Palette &pal = appPalette();
    const QRectF track(0, 0, width(), m_height);
    const QPainterPath tp = rounded(track, m_height / 2);
    p.fillPath(tp, pal.isDark ? QColor::fromRgba(0x14FFFFFF) : QColor::fromRgba(0x140F172A));
    if (m_value <= 0)
        return;
    const bool rtl = layoutDirection() == Qt::RightToLeft;
    const qreal w = track.width() * m_value;
    // The fill grows from the reading start: at 0.25 a bar 200 wide fills 0 to 50 left to right
    // and 150 to 200 right to left. The gradient is turned the same way, so its first colour stays
    // at the start.
    const QRectF fill(rtl ? track.right() - w : 0, 0, w, m_height);
    QLinearGradient g(rtl ? fill.topRight() : fill.topLeft(), rtl ? fill.topLeft() : fill.topRight());
    const QColor from = m_color.value_or(pal.accent);
    g.setColorAt(0, from);
    // A colour from the caller fades to three quarters of itself; without one the bar runs from
    // accent to accent2.
    g.setColorAt(1, m_color ? kit::alpha(*m_color, 0.75) : pal.accent2);
    p.save();
    // A small value makes a fill narrower than its round ends: 0.01 of 200 is 2 pixels. The clip
    // keeps such a sliver inside the track's curve.
    p.setClipPath(tp);
    p.fillPath(rounded(fill, m_height / 2), g);
    p.restore();
}

AnswerRatioRing::AnswerRatioRing(int correct, int wrong, int open, QWidget *parent)
    : QWidget(parent)
    , m_correct(qMax(0, correct))
    , m_wrong(qMax(0, wrong))
    , m_open(qMax(0, open))
{
    setFixedSize(88, 88);
    // The centre text is worked out from the counts, which the initialisers above have already set
    // and raised to zero where negative.
    setAccessibleName(centreText());
}

// This can be called without a ring, so it raises negative counts to zero itself. No answers at
// all give 0 and avoid a division by zero.
int AnswerRatioRing::percent(int correct, int wrong, int open)
{
    const int sum = qMax(0, correct) + qMax(0, wrong) + qMax(0, open);
    if (sum <= 0)
        return 0;
    // 100.0 makes the division a real one, and lround takes halves up: 2 of 3 gives 67, 1 of 8 is
    // 12.5 and gives 13.
    return int(std::lround(qMax(0, correct) * 100.0 / sum));
}

QString AnswerRatioRing::centreText() const
{
    return percentText(percent(m_correct, m_wrong, m_open));
}

void AnswerRatioRing::paintEvent(QPaintEvent *)
{
    QPainter p(this);
    p.setRenderHint(QPainter::Antialiasing);
    const Palette &pal = appPalette();
    SplitRingPainter(m_correct, m_wrong, m_correct + m_wrong + m_open, pal.success, pal.danger2, pal.border)
        .paint(p, QRectF(rect()));
    p.setFont(kit::font(19.36, 900));
    p.setPen(pal.success);
    p.drawText(rect(), Qt::AlignCenter, centreText());
}

// ---------------------------------------------------------------- flag chip and service mark

LanguageFlagChip::LanguageFlagChip(QString language, QWidget *parent)
    : QWidget(parent)
    , m_language(std::move(language))
{
    setFixedSize(40, 28);
}

void LanguageFlagChip::paintEvent(QPaintEvent *)
{
    QPainter p(this);
    p.setRenderHint(QPainter::Antialiasing);
    const QRectF box(rect());
    p.save();
    p.setClipPath(rounded(box, 6));
    FlagPainter(m_language).paint(p, box);
    // The clip ends here so that the edge drawn next is not cut by it.
    p.restore();
    // A faint edge keeps the white bands of a flag apart from a white card.
    p.setPen(QPen(QColor(0, 0, 0, int(0.18 * 255)), 0.8));
    p.setBrush(Qt::NoBrush);
    // The rectangle is set in by 0.4, half the pen, so the line stays inside the chip; the radius
    // shrinks by as much, from 6 to 5.6, to run along the flag's corners.
    p.drawRoundedRect(box.adjusted(0.4, 0.4, -0.4, -0.4), 5.6, 5.6);
}

SocialLogo::SocialLogo(QString service, int side, QWidget *parent)
    : QWidget(parent)
    , m_service(std::move(service))
{
    setFixedSize(side, side);
    setAccessibleName(m_service);
}

void SocialLogo::paintEvent(QPaintEvent *)
{
    QPainter p(this);
    SocialLogoPainter(m_service).paint(p, QRectF(rect()));
}

// ---------------------------------------------------------------- layout boxes

TwoColumnGrid::TwoColumnGrid(QList<QWidget *> children, QWidget *parent)
    : QWidget(parent)
{
    auto *grid = new QGridLayout(this);
    grid->setContentsMargins(0, 0, 0, 0);
    grid->setSpacing(10);
    // Fills row by row: child 3 lands in row 1, column 1. With five children the last stands alone
    // in row 2 and the place beside it stays empty. Aligned to the top, a short child keeps its
    // height beside a taller one.
    for (int i = 0; i < children.size(); ++i)
        grid->addWidget(children[i], i / 2, i % 2, Qt::AlignTop);
    // Equal stretch on both columns shares the width between them, where the children's size hints
    // would otherwise weigh in.
    grid->setColumnStretch(0, 1);
    grid->setColumnStretch(1, 1);
}

namespace {
// One item of a PageList, centred at most maxWidth wide. A box layout asks an item's height for
// the width of the whole column, not for the narrower width the item gets, so wrapped text in
// a wide window lost its last lines; here the height is asked for the width the item is given.
class PageListItem : public QWidget {
public:
    PageListItem(QWidget *child, int maxWidth)
        : m_child(child)
        , m_max(maxWidth)
    {
        // An item that hides itself (the offline banner while online) takes no space.
        const bool hidden = child->testAttribute(Qt::WA_WState_ExplicitShowHide) && child->isHidden();
        // The hidden state is read before this call because a new parent hides the child by
        // itself. A widget not shown yet also counts as hidden, so the flag for an explicit show
        // or hide is what marks a deliberate hide().
        child->setParent(this);
        if (hidden)
            hide();
        else
            child->show();
        // The watch starts after show(). The child's ShowToParent event would otherwise reach the
        // filter and show this item, which has no parent yet and would open as a window of its
        // own.
        child->installEventFilter(this);
        setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Preferred);
    }
    // The height belongs to the capped width: a child that would like 900 under a cap of 640 is
    // reported as 640 wide and as high as it is at 640.
    QSize sizeHint() const override
    {
        const int w = qMin(m_child->sizeHint().width(), m_max);
        return QSize(w, heightForWidth(w));
    }
    // The height follows from the width (heightForWidth); a minimum height taken from the
    // child's narrowest form would make the list scroll far past its end.
    QSize minimumSizeHint() const override { return QSize(qMin(m_child->minimumSizeHint().width(), m_max), 0); }
    bool hasHeightForWidth() const override { return true; }
    QWidget *child() const { return m_child; }
    // In a column 1000 wide with a cap of 640, the child is asked for its height at 640, the width
    // that place() gives it. A child without a height for width, or with a negative answer, counts
    // with its size hint.
    int heightForWidth(int w) const override
    {
        const int inner = qMin(w, m_max);
        const int h = m_child->hasHeightForWidth() ? m_child->heightForWidth(inner) : -1;
        return h >= 0 ? h : m_child->sizeHint().height();
    }

protected:
    void resizeEvent(QResizeEvent *) override { place(); }
    bool eventFilter(QObject *watched, QEvent *event) override
    {
        if (watched != m_child)
            return false;
        // These events tell of the child's own show() and hide(), even while the page is not on
        // screen. isHidden is asked because isVisible is false for as long as this item is hidden,
        // and the item could then not come back.
        if (event->type() == QEvent::ShowToParent || event->type() == QEvent::HideToParent)
            setVisible(!m_child->isHidden());
        // The item's contents changed size: ask the column again.
        if (event->type() == QEvent::LayoutRequest)
            updateGeometry();
        return false;
    }
    bool event(QEvent *event) override
    {
        // The item has no layout, so Qt sends it this request when the child's size hint changes.
        // It is passed up to the column, which decides the new height.
        if (event->type() == QEvent::LayoutRequest) {
            updateGeometry();
            // A child that needs another height gets it when the column gives the item that
            // height (resizeEvent): placed now, it would be squeezed into the old one and lay
            // out all it holds twice.
            if (heightForWidth(width()) == height())
                place();
        }
        return QWidget::event(event);
    }

private:
    void place()
    {
        // An item 1000 wide with a cap of 640 puts the child at x 180; at 400 the child starts at
        // 0 and takes the whole width.
        const int inner = qMin(width(), m_max);
        m_child->setGeometry((width() - inner) / 2, 0, inner, height());
    }
    QWidget *m_child;
    int m_max;
};
} // namespace

PageList::PageList(
    QList<QWidget *> children, int maxWidth, QMargins outer, int itemSpacing, bool offlineBanner, QWidget *parent)
    : QWidget(parent)
    , m_maxWidth(maxWidth)
    , m_itemSpacing(itemSpacing)
{
    m_scroll = new QScrollArea(this);
    m_scroll->setFrameShape(QFrame::NoFrame);
    m_scroll->setWidgetResizable(true);
    m_scroll->viewport()->setAutoFillBackground(false);
    auto *body = new QWidget;
    body->setAutoFillBackground(false);
    m_column = new QVBoxLayout(body);
    m_column->setContentsMargins(outer);
    m_column->setSpacing(0);
    if (offlineBanner) {
        // The index of -1 keeps wrap from naming the banner as an item. setItems knows it by
        // m_banner and leaves it in front of the items.
        m_banner = wrap(new NeedsInternetBanner(false), -1);
        m_column->addWidget(m_banner);
    }
    for (int i = 0; i < children.size(); ++i) {
        m_column->addWidget(wrap(children[i], i));
        // The gap stands between items, so three items have two and none follows the last. It is
        // an entry of the column with no widget, which setItems has to step over.
        if (itemSpacing > 0 && i + 1 < children.size())
            m_column->addSpacing(itemSpacing);
    }
    // The stretch takes the height a short list leaves over, so the items stay together at the top
    // and are not pulled apart.
    m_column->addStretch();
    m_scroll->setWidget(body);
    fillWith(this, m_scroll);
}

QWidget *PageList::wrap(QWidget *child, int index)
{
    // A name the caller gave is kept: tests and screens find their items by it.
    if (index >= 0 && child->objectName().isEmpty())
        child->setObjectName(QStringLiteral("pl%1").arg(index));
    // The cap is set on the child as well as in its item. Of the child's size policy only the
    // horizontal part is replaced; how it behaves in height stays its own affair.
    child->setMaximumWidth(m_maxWidth);
    child->setSizePolicy(QSizePolicy::Expanding, child->sizePolicy().verticalPolicy());
    return new PageListItem(child, m_maxWidth);
}

void PageList::setItems(const QList<QWidget *> &children)
{
    QHash<QWidget *, QWidget *> itemOf;
    QList<QWidget *> items;
    for (int i = 0; i < m_column->count(); ++i) {
        // Gaps and the stretch have no widget and give null here. What else the column holds, the
        // banner apart, came from wrap as a PageListItem, which is what makes the casts in this
        // function valid; put nothing else into the column.
        QWidget *item = m_column->itemAt(i)->widget();
        if (item && item != m_banner) {
            itemOf.insert(static_cast<PageListItem *>(item)->child(), item);
            items << item;
        }
    }
    // The same children in the same places but for a few made anew: only those items are
    // swapped. Taking every item out and putting it back would queue a show for each and lay
    // the whole column out again.
    bool inPlace = items.size() == children.size();
    for (qsizetype i = 0; inPlace && i < children.size(); ++i) {
        QWidget *was = static_cast<PageListItem *>(items[i])->child();
        // A place may keep its child or swap it for a new one, if the old child is wanted nowhere
        // else. A, B, C to A, X, C passes. B, A, C fails since B was already there, and going from
        // A, B to X, A fails at the first place, since A is still wanted.
        inPlace = children[i] == was || (!itemOf.contains(children[i]) && !children.contains(was));
    }
    if (inPlace) {
        for (qsizetype i = 0; i < children.size(); ++i) {
            if (static_cast<PageListItem *>(items[i])->child() == children[i])
                continue;
            QWidget *item = wrap(children[i], int(i));
            // replaceWidget hands back the old layout entry, which the caller has to free. The
            // entry does not own its widget, so the old item still exists and is dropped below.
            delete m_column->replaceWidget(items[i], item);
            if (!(item->testAttribute(Qt::WA_WState_ExplicitShowHide) && item->isHidden()))
                item->show();
            items[i]->hide();
            // The item goes later, not now, as this call may come from a control inside it. It
            // takes its child along, since wrap made the child its own: a widget left out of the
            // new list must not be used again.
            items[i]->deleteLater();
        }
        return;
    }
    // The column is laid out anew; the items it keeps are moved, not made again.
    while (QLayoutItem *entry = m_column->takeAt(0))
        delete entry;
    // Deleting the entries freed the layout's records, not the widgets, which are still children
    // of the body. The banner and the kept items go back in as they are.
    if (m_banner)
        m_column->addWidget(m_banner);
    for (int i = 0; i < children.size(); ++i) {
        // take() removes the match from the map, so after the loop the map holds just the items
        // whose child is no longer wanted.
        QWidget *item = itemOf.take(children[i]);
        const bool fresh = !item;
        if (fresh)
            item = wrap(children[i], i);
        m_column->addWidget(item);
        // Added to a shown list, a new item would show only after the next event.
        if (fresh && !(item->testAttribute(Qt::WA_WState_ExplicitShowHide) && item->isHidden()))
            item->show();
        if (m_itemSpacing > 0 && i + 1 < children.size())
            m_column->addSpacing(m_itemSpacing);
    }
    m_column->addStretch();
    for (QWidget *gone : std::as_const(itemOf)) {
        gone->hide();
        gone->deleteLater();
    }
}

MaxWidthBox::MaxWidthBox(QWidget *child, int maxWidth, QWidget *parent)
    : QWidget(parent)
{
    auto *col = column(this);
    child->setMaximumWidth(maxWidth);
    child->setSizePolicy(QSizePolicy::Expanding, child->sizePolicy().verticalPolicy());
    col->addWidget(child, 0, Qt::AlignHCenter | Qt::AlignTop);
    col->addStretch();
}

PageBackground::PageBackground(QWidget *child, QWidget *parent)
    : QWidget(parent)
{
    // A null child is allowed and leaves a page that only paints its background.
    if (child)
        fillWith(this, child);
}

void PageBackground::paintEvent(QPaintEvent *)
{
    QPainter p(this);
    p.fillRect(rect(), appPalette().background);
}

SearchField::SearchField(QString hint, std::function<void(const QString &)> onChanged, QWidget *parent)
    : QWidget(parent)
{
    const Palette &pal = appPalette();
    auto *row = new QHBoxLayout(this);
    row->setContentsMargins(14, 4, 14, 4);
    row->setSpacing(8);
    row->addWidget(new IconView(QStringLiteral("search"), pal.textMuted, 20));
    m_edit = new QLineEdit(this);
    m_edit->setPlaceholderText(hint);
    m_edit->setFrame(false);
    m_edit->setFont(kit::font(14));
    QPalette ep = m_edit->palette();
    ep.setColor(QPalette::Base, Qt::transparent);
    ep.setColor(QPalette::Text, pal.text);
    ep.setColor(QPalette::PlaceholderText, pal.textMuted);
    m_edit->setPalette(ep);
    // The app's style sheet gives every text field its own filled box; this one sits in the
    // field's painted box instead.
    m_edit->setStyleSheet(QStringLiteral("QLineEdit, QLineEdit:focus { background: transparent; border: none; "
                                         "padding: 0; color: %1; }")
                              .arg(pal.text.name()));
    row->addWidget(m_edit, 1);
    setMinimumHeight(48);
    setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
    // textChanged also fires when the program sets the text, so onChanged hears that as well as
    // typing. An empty function is accepted.
    QObject::connect(m_edit, &QLineEdit::textChanged, this, [onChanged](const QString &t) {
        if (onChanged)
            onChanged(t);
    });
}

void SearchField::paintEvent(QPaintEvent *)
{
    QPainter p(this);
    p.setRenderHint(QPainter::Antialiasing);
    const Palette &pal = appPalette();
    const QPainterPath path = rounded(QRectF(rect()).adjusted(0.5, 0.5, -0.5, -0.5), 14);
    p.fillPath(path, pal.surfaceAlt);
    p.strokePath(path, QPen(m_edit->hasFocus() ? pal.accent : pal.border, m_edit->hasFocus() ? 1.5 : 1));
}

QScrollArea *centredScrollColumn(QWidget *column, int left, int top, int right, int bottom)
{
    auto *holder = new QWidget;
    auto *centre = new QHBoxLayout(holder);
    centre->setContentsMargins(left, top, right, bottom);
    // The stretches are 1, 100 and 1. A column without a width limit gets nearly everything: 1000
    // of 1020, with 10 on either side. One capped at 640 in 1000 leaves 180 on both sides and so
    // stands centred.
    centre->addStretch(1);
    centre->addWidget(column, 100);
    centre->addStretch(1);
    auto *scroll = new QScrollArea;
    scroll->setWidgetResizable(true);
    scroll->setFrameShape(QFrame::NoFrame);
    // There is no sideways bar, so the column has to be able to shrink to the width it gets.
    scroll->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    scroll->setWidget(holder);
    return scroll;
}
