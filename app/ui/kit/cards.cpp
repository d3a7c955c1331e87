/*
 * Supplies the text, icon and card widgets that pages are put together from, painted by hand in
 * the colours of the current palette. The text widgets answer height questions many times during
 * layout, so TextLabel and ClampedText keep recent results in small rings and lay text out anew
 * only when an input differs. ClampedText uses the same lines for its height and its painting,
 * which keeps the two in step. IconBadge and AppCard read the palette when they paint, while
 * label() and MessagePanel fix their text colours when they are built. MessagePanel combines the
 * other pieces into a centred notice.
 */
#include "ui/kit/cards.h"

#include "ui/kit/kit_style.h"
#include "ui/kit/levels.h"
#include "ui/kit/press_controls.h"
#include "ui/theme/palette.h"
#include "ui/ui_language.h"

#include <QPainter>
#include <QPainterPath>
#include <QRegularExpression>
#include <QTextLayout>
#include <QtMath>
#include <QVBoxLayout>
#include <algorithm>

namespace kit {
QLabel *label(const QString &text, qreal size, int weight, const QColor &color, QWidget *parent)
{
    // A Persian line that opens with a Latin letter or symbol ("ⓘ  …") still reads right to left.
    auto *l = new TextLabel(rtlParagraph(text), parent);
    // Markup in the text is shown as typed. TextLabel also remembers heights for this format only.
    l->setTextFormat(Qt::PlainText);
    l->setFont(font(size, weight));
    QPalette pal = l->palette();
    pal.setColor(QPalette::WindowText, color);
    l->setPalette(pal);
    // Inside a button (a tappable row, a link) a label would take the button's text role, the
    // dark ink of filled buttons, instead of the colour given here.
    l->setForegroundRole(QPalette::WindowText);
    return l;
}

// Turns on wrapping and, for right-to-left text, keeps at least one space's width free on the
// left, where its lines end. Text and font are read once, so call it after both are set.
void wrapWords(QLabel *label)
{
    label->setWordWrap(true);
    // Its direction may still come from a parent it has not got yet: Persian text counts too.
    const QString text = label->text();
    const bool arabicScript = std::any_of(text.begin(), text.end(), [](QChar c) { return c.script() == QChar::Script_Arabic; });
    if (label->layoutDirection() != Qt::RightToLeft && !arabicScript)
        return;
    label->ensurePolished(); // a style sheet may set the font
    const int space = qCeil(QFontMetricsF(label->font()).horizontalAdvance(QLatin1Char(' ')));
    QMargins m = label->contentsMargins();
    // Takes the larger value instead of adding, so a second call changes nothing: with a 4 px
    // space, a margin of 0 becomes 4 and one of 10 stays 10.
    m.setLeft(qMax(m.left(), space));
    label->setContentsMargins(m);
}
} // namespace kit

int TextLabel::heightForWidth(int width) const
{
    // Rich text is laid out by a document of the label's own that keeps its layout already.
    if (textFormat() != Qt::PlainText)
        return QLabel::heightForWidth(width);
    const QString shown = text();
    const QFont shownFont = font();
    const QMargins contents = contentsMargins();
    // An entry carries the inputs its height came from, so a changed text, font or margin simply
    // misses and nothing has to be cleared. The numbers are compared before the costlier text and
    // font.
    for (const Remembered &r : m_heights) {
        if (r.width == width && r.wrap == wordWrap() && r.margin == margin() && r.indent == indent() && r.contents == contents
            && r.text == shown && r.font == shownFont)
            return r.height;
    }
    // The slots are refilled in turn, the oldest first.
    Remembered &slot = m_heights[m_nextSlot];
    m_nextSlot = (m_nextSlot + 1) % kRemembered;
    slot = {width, QLabel::heightForWidth(width), shown, shownFont, wordWrap(), margin(), indent(), contents};
    return slot.height;
}

// ---------------------------------------------------------------- ClampedText

ClampedText::ClampedText(QString text, QFont font, QColor color, int maxLines, qreal lineHeight, Qt::Alignment align,
                         QWidget *parent)
    : QWidget(parent), m_text(std::move(text)), m_givenFont(std::move(font)), m_color(color), m_maxLines(maxLines),
      m_lineHeight(lineHeight), m_align(align)
{
    m_font = kit::fontForText(m_givenFont, m_text);
    setSizePolicy(QSizePolicy::Preferred, QSizePolicy::Preferred);
    setAccessibleName(m_text);
}

void ClampedText::setText(const QString &text)
{
    m_text = text;
    // Chosen from the font first given, not from the current one, so a font picked for the
    // previous text does not stick.
    m_font = kit::fontForText(m_givenFont, m_text);
    // The kept lines are keyed by width and direction but not by text, so they have to be dropped
    // here.
    for (Laid &laid : m_laid)
        laid = Laid();
    // A negative value means not measured yet; naturalWidth() fills it in on demand.
    m_natural = -1;
    setAccessibleName(text);
    updateGeometry();
    update();
}

// Text whose letters all run one way takes that direction; mixed text, or text with no letters
// such as "123", follows the widget. In a right-to-left widget "Hello" runs left to right, but the
// same word next to a Persian one runs right to left.
Qt::LayoutDirection ClampedText::textDirection() const
{
    bool ltr = false;
    bool rtl = false;
    // Goes by whole code points, so letters stored as surrogate pairs are classed correctly.
    for (const char32_t c : QStringView(m_text).toUcs4()) {
        const QChar::Direction d = QChar::direction(c);
        ltr = ltr || d == QChar::DirL;
        rtl = rtl || d == QChar::DirR || d == QChar::DirAL;
    }
    if (layoutDirection() == Qt::RightToLeft)
        return ltr && !rtl ? Qt::LeftToRight : Qt::RightToLeft;
    return rtl && !ltr ? Qt::RightToLeft : Qt::LeftToRight;
}

qreal ClampedText::naturalWidth() const
{
    if (m_natural < 0) {
        const QFontMetricsF fm(m_font);
        qreal w = 0;
        // The widest of the lines between line feeds; an empty text measures 0.
        for (const QString &part : m_text.split(QLatin1Char('\n')))
            w = qMax(w, fm.horizontalAdvance(part));
        m_natural = w;
    }
    return m_natural;
}

QStringList ClampedText::linesFor(qreal width) const
{
    const Qt::LayoutDirection direction = layoutDirection();
    // The direction belongs to the key because textDirection() depends on the widget's direction,
    // which can change while the width stays the same.
    for (const Laid &laid : m_laid)
        if (laid.width == width && laid.direction == direction)
            return laid.lines;
    Laid &slot = m_laid[m_nextLaid];
    m_nextLaid = (m_nextLaid + 1) % int(std::size(m_laid));
    slot = {width, direction, layOut(width)};
    return slot.lines;
}

QStringList ClampedText::layOut(qreal width) const
{
    QStringList out;
    // No lines at all; heightForWidth() still reserves the height of one.
    if (m_text.isEmpty() || width <= 0)
        return out;
    // A text that fits on one line (with a pixel to spare for rounding) is that line, as the
    // layout below would make it, without shaping it again.
    static const QRegularExpression breaks(QStringLiteral("[\n\x{2028}\x{2029}]"));
    // The two forms match the paths below: a one-line text goes through simplified(), as the
    // elided last line does, and other texts are just trimmed.
    if (width >= naturalWidth() + 1 && !m_text.contains(breaks))
        return {m_maxLines == 1 ? m_text.simplified() : m_text.trimmed()};
    const QFontMetricsF fm(m_font);
    QTextLayout layout(m_text, m_font);
    QTextOption opt;
    opt.setWrapMode(QTextOption::WrapAtWordBoundaryOrAnywhere);
    opt.setTextDirection(textDirection());
    layout.setTextOption(opt);
    layout.beginLayout();
    while (true) {
        QTextLine line = layout.createLine();
        if (!line.isValid())
            break;
        line.setLineWidth(width);
        // The last line allowed takes the whole remainder, not just its own share, so the ellipsis
        // appears when something is left over. With m_maxLines 2 this happens once one line is
        // out. A limit of 0 or less never gets here, and the text runs to its end.
        if (m_maxLines > 0 && out.size() == m_maxLines - 1) {
            const QString rest = m_text.mid(line.textStart()).simplified();
            out << fm.elidedText(rest, Qt::ElideRight, width);
            break;
        }
        out << m_text.mid(line.textStart(), line.textLength()).trimmed();
    }
    layout.endLayout();
    return out;
}

QSize ClampedText::sizeHint() const
{
    // The 2 px outlast the cut to whole pixels: a natural width of 100.6 gives 102, still above
    // the 101.6 that layOut() needs to keep the text on one line. Wider texts are held to 360 and
    // wrap.
    const qreal w = qMin<qreal>(naturalWidth() + 2, 360);
    return QSize(int(w), heightForWidth(int(w)));
}

QSize ClampedText::minimumSizeHint() const { return QSize(40, heightForWidth(40)); }

int ClampedText::heightForWidth(int w) const
{
    const QFontMetricsF fm(m_font);
    const int lines = qMax(1, int(linesFor(w).size()));
    // Rounded up once for the whole block: 3 lines of 17.5 px at a line height of 1.3 make 68.25,
    // so 69.
    return int(qCeil(lines * fm.height() * m_lineHeight));
}

void ClampedText::paintEvent(QPaintEvent *)
{
    QPainter p(this);
    p.setFont(m_font);
    p.setPen(m_color);
    // Sets the reading order within a line; the side it sits on is settled separately below. An
    // English line in a right-to-left widget therefore reads left to right but is placed at the
    // right edge.
    p.setLayoutDirection(textDirection());
    const QFontMetricsF fm(m_font);
    const qreal lh = fm.height() * m_lineHeight;
    const QStringList lines = linesFor(width());
    Qt::Alignment h = m_align & Qt::AlignHorizontal_Mask;
    // Resolved to a side here, so absolute: the painter would otherwise mirror it a second time.
    if (h == Qt::AlignLeading || h == Qt::AlignLeft || h == 0)
        h = (layoutDirection() == Qt::RightToLeft ? Qt::AlignRight : Qt::AlignLeft) | Qt::AlignAbsolute;
    for (int i = 0; i < lines.size(); ++i)
        p.drawText(QRectF(0, i * lh, width(), lh), h | Qt::AlignVCenter | Qt::TextSingleLine, lines[i]);
}

// ---------------------------------------------------------------- IconView

IconView::IconView(QString icon, QColor color, int side, bool mirrored, QWidget *parent)
    : QWidget(parent), m_icon(std::move(icon)), m_color(color), m_mirrored(mirrored)
{
    setFixedSize(side, side);
    setAttribute(Qt::WA_TransparentForMouseEvents);
}

void IconView::setIcon(QString icon, QColor color)
{
    m_icon = std::move(icon);
    m_color = color;
    update();
}

void IconView::paintEvent(QPaintEvent *)
{
    QPainter p(this);
    p.setRenderHint(QPainter::Antialiasing);
    // Flips icons that have no direction of their own. Directional ones are left to paintIcon,
    // which is given the layout direction.
    if (m_mirrored && !kit::isDirectionalIcon(m_icon) && layoutDirection() == Qt::RightToLeft) {
        // Shift, then mirror: x lands on width - x, so the flipped icon stays inside the widget.
        p.translate(width(), 0);
        p.scale(-1, 1);
    }
    kit::paintIcon(p, rect(), m_icon, m_color, layoutDirection());
}

// ---------------------------------------------------------------- IconBadge

IconBadge::IconBadge(QString icon, std::optional<QColor> color, int side, QWidget *parent)
    : QWidget(parent), m_icon(std::move(icon)), m_color(color), m_side(side)
{
    setFixedSize(side, side);
}

QColor IconBadge::color() const
{
    const Palette &p = appPalette();
    // Worked out at each call, so a badge without a colour of its own follows a change of palette.
    return m_color ? *m_color : (p.isDark ? p.accent : p.accent2);
}

QSize IconBadge::sizeHint() const { return QSize(m_side, m_side); }

void IconBadge::paintEvent(QPaintEvent *)
{
    QPainter p(this);
    p.setRenderHint(QPainter::Antialiasing);
    const Palette &pal = appPalette();
    const QColor c = color();
    const qreal s = m_side;
    QRectF box(0, 0, s, s);
    QColor iconColor = c;
    if (pal.isDark) {
        const qreal r = 0.36 * s;
        if (s >= 36) {
            // The soft drop shadow, a few growing translucent layers in place of a blur.
            const QRectF sh = box.translated(0, 0.08 * s).adjusted(2, 2, -2, -2);
            // Each layer is 1 px larger all round than the one before, and the stack sits 1 px
            // lower. Where the four overlap, their 0.045 opacities build up to about 0.17, and the
            // edge fades outwards.
            for (int i = 0; i < 4; ++i) {
                p.setPen(Qt::NoPen);
                p.setBrush(kit::alpha(c, 0.18 / 4));
                p.drawRoundedRect(sh.adjusted(-i, -i + 1, i, i + 1), r + i, r + i);
            }
        }
        // Half a pixel inwards, so the 1 px outline falls on whole pixels and is not cut at the
        // widget's edge.
        box.adjust(0.5, 0.5, -0.5, -0.5);
        QLinearGradient g(box.topLeft(), box.bottomRight());
        g.setColorAt(0, kit::alpha(c, 0.34));
        g.setColorAt(1, kit::alpha(c, 0.12));
        // Composite over the surface so the shadow layers do not show through the tint.
        QPainterPath path;
        path.addRoundedRect(box, r, r);
        p.fillPath(path, pal.surface);
        p.fillPath(path, g);
        p.strokePath(path, QPen(kit::alpha(c, 0.4), 1));
    } else {
        const qreal r = 0.3 * s;
        QPainterPath path;
        path.addRoundedRect(box, r, r);
        p.fillPath(path, kit::alpha(c, 0.14));
        iconColor = readableOnLight(pal, c);
    }
    // The icon takes half the side, centred: 31 px in a badge of 62.
    QRectF ir(0, 0, 0.5 * s, 0.5 * s);
    ir.moveCenter(QRectF(0, 0, s, s).center());
    kit::paintIcon(p, ir, m_icon, iconColor, layoutDirection());
}

// ---------------------------------------------------------------- AppCard

AppCard::AppCard(QWidget *child, QMargins padding, qreal radius, QWidget *parent)
    : QWidget(parent), m_child(child), m_radius(radius)
{
    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(padding);
    if (child)
        layout->addWidget(child);
}

// Both ends are set together because paintEvent tests only the first before it reads both. The
// gradient shows in the dark palette alone; the light one paints the plain fill.
AppCard &AppCard::setGradient(QColor from, QColor to)
{
    m_gradFrom = from;
    m_gradTo = to;
    update();
    return *this;
}

qreal AppCard::effectiveRadius() const
{
    if (appPalette().isDark)
        return m_radius;
    // The light palette lifts radii of 16 or less to 22: 12 becomes 22, while 18 stays 18.
    return m_radius > 16 ? m_radius : 22;
}

void AppCard::paintEvent(QPaintEvent *)
{
    QPainter p(this);
    p.setRenderHint(QPainter::Antialiasing);
    const Palette &pal = appPalette();
    const qreal r = effectiveRadius();
    // 0.65 is half of the 1.3 px dark outline, which therefore stays inside the widget.
    const QRectF box = QRectF(rect()).adjusted(0.65, 0.65, -0.65, -0.65);
    QPainterPath path;
    path.addRoundedRect(box, r, r);
    if (pal.isDark && m_gradFrom) {
        QLinearGradient g(box.topLeft(), box.bottomRight());
        g.setColorAt(0, *m_gradFrom);
        g.setColorAt(1, *m_gradTo);
        p.fillPath(path, g);
    } else {
        p.fillPath(path, m_color ? *m_color : pal.surface);
    }
    if (pal.isDark)
        p.strokePath(path, QPen(m_border ? *m_border : QColor(0xFF3A3A43), 1.3));
    else
        // A faint edge keeps white cards apart from a white page.
        p.strokePath(path, QPen(kit::alpha(pal.border, 0.6), 1));
}

QWidget *tappableCard(AppCard *card, std::function<void()> onTap)
{
    // Returns either the card itself or a wrapper around it, so callers should place the returned
    // widget and not the card.
    if (!onTap)
        return card;
    return new PressScale(card, std::move(onTap));
}

// ---------------------------------------------------------------- MessagePanel

namespace {
class GlowCircle : public QWidget {
public:
    GlowCircle(QColor c, QWidget *parent) : QWidget(parent), m_c(c) { setFixedSize(96, 96); }

protected:
    void paintEvent(QPaintEvent *) override
    {
        QPainter p(this);
        p.setRenderHint(QPainter::Antialiasing);
        // Centre and radius are half of the fixed 96 px side and have to change with it. The glow
        // has faded out at half the radius.
        QRadialGradient g(QPointF(48, 48), 48);
        g.setColorAt(0, kit::alpha(m_c, 0.22));
        g.setColorAt(0.5, kit::alpha(m_c, 0.0));
        p.setPen(Qt::NoPen);
        p.setBrush(g);
        p.drawEllipse(rect());
    }

private:
    QColor m_c;
};
} // namespace

MessagePanel::MessagePanel(QString icon, QString title, QString body, QWidget *action, std::optional<QColor> color,
                           QWidget *parent)
    : QWidget(parent), m_title(std::move(title)), m_body(std::move(body)), m_action(action)
{
    const Palette &pal = appPalette();
    const QColor c = color ? *color : pal.accent;
    auto *col = new QVBoxLayout(this);
    col->setContentsMargins(28, 28, 28, 28);
    col->setSpacing(0);
    // This stretch and the one at the end share the spare height, which keeps the content in the
    // middle.
    col->addStretch();
    auto *glow = new GlowCircle(c, this);
    auto *glowLayout = new QVBoxLayout(glow);
    glowLayout->setContentsMargins(0, 0, 0, 0);
    // The badge is a child of the glow, so it is painted on top of it, and the layout centres it
    // there.
    m_badge = new IconBadge(icon, c, 62, glow);
    glowLayout->addWidget(m_badge, 0, Qt::AlignCenter);
    col->addWidget(glow, 0, Qt::AlignHCenter);
    col->addSpacing(14);
    auto *t = kit::label(m_title, 17, 900, pal.text, this);
    t->setAlignment(Qt::AlignCenter);
    t->setWordWrap(true);
    t->setObjectName(QStringLiteral("title"));
    col->addWidget(t);
    // An empty body adds neither a label nor its gap, so no child named "body" exists then.
    if (!m_body.isEmpty()) {
        col->addSpacing(6);
        auto *b = kit::label(m_body, 13.5, 400, pal.textSecondary, this);
        b->setAlignment(Qt::AlignCenter);
        b->setWordWrap(true);
        b->setObjectName(QStringLiteral("body"));
        col->addWidget(b);
    }
    if (action) {
        col->addSpacing(18);
        // The layout makes the panel the action's parent, so the action is deleted along with the
        // panel.
        col->addWidget(action, 0, Qt::AlignHCenter);
    }
    col->addStretch();
}
