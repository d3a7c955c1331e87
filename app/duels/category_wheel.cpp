/*
 * Draws a round dial of topics and turns a click on a segment into a call of the pick callback
 * with that topic. Hit testing and label placing rest on the same geometry: the side m_side, an
 * outer margin of 6 and segments counted clockwise from the top. The side comes from the parent's
 * width, which the widget watches through an event filter that moves along when its parent
 * changes.
 */
#include "duels/category_wheel.h"

#include "ui/kit/kit_style.h"
#include "ui/theme/palette.h"
#include "ui/values/json_values.h"
#include "ui/values/practice_category_rules.h"

#include <QEvent>
#include <QFontMetricsF>
#include <QMouseEvent>
#include <QPainter>
#include <QTextLayout>
#include <QtMath>
#include <cmath>

namespace {

constexpr int kUnbounded = 320;
constexpr int kMaxSide = 330;
constexpr qreal kHubRadius = 22;

// A missing colour, or one that is not a string, is passed on as none, with the accent as the
// fallback.
QColor topicColour(const QJsonObject &topic)
{
    const QJsonValue c = topic.value(QStringLiteral("color"));
    return parseHexColor(c.isString() ? std::optional<QString>(c.toString()) : std::nullopt, appPalette().accent);
}

// At most two lines of the name in the width, the second cut with an ellipsis.
QStringList twoLines(const QString &text, const QFont &font, qreal width)
{
    QStringList lines;
    QTextLayout layout(text, font);
    layout.beginLayout();
    int lastStart = 0;
    int end = 0;
    for (int i = 0; i < 2; ++i) {
        QTextLine line = layout.createLine();
        if (!line.isValid())
            break;
        line.setLineWidth(width);
        lastStart = line.textStart();
        end = line.textStart() + line.textLength();
        lines << text.mid(lastStart, line.textLength()).trimmed();
    }
    layout.endLayout();
    // When text is left over, the last line is taken anew from its start to the end of the whole
    // name and then elided, so the ellipsis stands for everything cut off.
    if (end < text.size() && !lines.isEmpty())
        lines.last() = QFontMetricsF(font).elidedText(text.mid(lastStart), Qt::ElideRight, width);
    return lines;
}

} // namespace

CategoryWheel::CategoryWheel(QList<QJsonObject> topics, Lang lang, std::function<void(const QJsonObject &)> onPick,
                             QWidget *parent)
    : QWidget(parent)
    , m_topics(std::move(topics))
    , m_lang(lang)
    , m_onPick(std::move(onPick))
{
    setObjectName(QStringLiteral("categoryWheel"));
    // One colour per topic in the same order, since paintWheel reads both lists with one index.
    auto colours = std::make_shared<QList<QColor>>();
    for (const QJsonObject &t : m_topics)
        colours->append(topicColour(t));
    m_colours = colours;
    // Needed besides followParent, which sets a size only when the side differs from the starting
    // value.
    setFixedSize(m_side, m_side);
    // A parent given to the base constructor is set before this class's event override can run, so
    // the first link is made by hand.
    followParent();
}

// Widths of 280 and 500 give 280 and 330; no width, zero or Qt's unlimited maximum gives 320.
int CategoryWheel::sideFor(std::optional<int> availableWidth)
{
    if (!availableWidth || *availableWidth <= 0 || *availableWidth >= QWIDGETSIZE_MAX)
        return kUnbounded;
    return std::min(*availableWidth, kMaxSide);
}

// With side 320 and 4 topics the ring reaches from 22 to 154 around (160, 160). The point (260,
// 260) lies 141.4 away at 135 degrees; segments span 90 degrees, so 1.5 is floored to index 1.
std::optional<int> CategoryWheel::segmentAt(const QPointF &point, int side, int count)
{
    if (count <= 0)
        return std::nullopt;
    const qreal e = side / 2.0;
    const qreal dx = point.x() - e;
    const qreal dy = point.y() - e;
    const qreal distance = std::sqrt(dx * dx + dy * dy);
    if (distance > e - 6 || distance < kHubRadius)
        return std::nullopt;
    // With the arguments in this order the angle is zero at the top and grows clockwise. The left
    // half comes out negative and is moved up by a full turn.
    qreal angle = std::atan2(dx, -dy);
    if (angle < 0)
        angle += 2 * M_PI;
    const qreal g = 2 * M_PI / count;
    // The clamp keeps an angle that rounds to a full turn in the last segment.
    return std::clamp(int(std::floor(angle / g)), 0, count - 1);
}

void CategoryWheel::setTapsEnabled(bool on)
{
    m_tapsEnabled = on;
    update();
}

// True means the callback has run; a point in the hub or outside the ring leaves it uncalled.
bool CategoryWheel::tapAt(const QPointF &point)
{
    if (!m_tapsEnabled || !m_onPick)
        return false;
    const auto j = segmentAt(point, m_side, int(m_topics.size()));
    if (!j)
        return false;
    m_onPick(m_topics.at(*j));
    return true;
}

// The centre lies at 0.6 of the ring's radius on the segment's middle direction. With side 320 and
// 4 topics, topic 0 points to 45 degrees and its box is centred near (225, 95). The lower bound of
// 1 avoids a division by zero.
QRectF CategoryWheel::labelBox(int j) const
{
    const qreal e = m_side / 2.0;
    const qreal v = 0.6 * (e - 6);
    const qreal g = 2 * M_PI / std::max<qsizetype>(1, m_topics.size());
    const qreal a = (j + 0.5) * g;
    return QRectF(e + v * std::sin(a) - 46, e - v * std::cos(a) - 40, 92, 80);
}

void CategoryWheel::paintWheel(QPainter &p) const
{
    const Palette &pal = appPalette();
    p.save();
    p.setRenderHint(QPainter::Antialiasing);
    // Set before anything is drawn, so it dims the hub as well; the restore at the end gives the
    // painter back unchanged.
    if (!m_tapsEnabled)
        p.setOpacity(0.5);
    const QRectF square(0, 0, m_side, m_side);
    CategoryWheelPainter(m_colours, pal.isDark ? QColor(0x12131C) : QColor(0xF1F3F9), pal.border).paint(p, square);
    const QFont nameFont = kit::font(11, 700);
    for (int j = 0; j < m_topics.size(); ++j) {
        const QColor c = m_colours->at(j);
        const QRectF box = labelBox(j);
        // The tile takes 2 to 40 of the box's 80 in height and the name starts at 42, which leaves
        // 38 for its two lines.
        const QRectF tile(box.center().x() - 19, box.top() + 2, 38, 38);
        QLinearGradient grad(tile.topLeft(), tile.bottomRight());
        grad.setColorAt(0, kit::alpha(c, 0.35));
        grad.setColorAt(1, kit::alpha(c, 0.15));
        p.setBrush(grad);
        p.setPen(QPen(kit::alpha(c, 0.6), 1.2));
        p.drawRoundedRect(tile, 11, 11);
        const QJsonValue slug = m_topics.at(j).value(QStringLiteral("slug"));
        kit::paintIcon(p, tile.adjusted(8, 8, -8, -8),
                       categoryIcon(slug.isString() ? std::optional<QString>(slug.toString()) : std::nullopt), c);
        p.setFont(nameFont);
        p.setPen(pal.text);
        const QStringList lines = twoLines(categoryName(m_topics.at(j), m_lang), nameFont, box.width());
        const qreal lineHeight = QFontMetricsF(nameFont).height();
        qreal y = tile.bottom() + 2;
        for (const QString &line : lines) {
            p.drawText(QRectF(box.left(), y, box.width(), lineHeight), Qt::AlignHCenter | Qt::AlignVCenter, line);
            y += lineHeight;
        }
    }
    // The hub.
    const QPointF centre = square.center();
    p.setPen(QPen(pal.border, 1));
    p.setBrush(pal.isDark ? QColor(0x0F1018) : QColor(Qt::white));
    p.drawEllipse(centre, kHubRadius, kHubRadius);
    QRadialGradient glow(centre, 12);
    glow.setColorAt(0, kit::alpha(pal.accent2, 0.55));
    glow.setColorAt(1, kit::alpha(pal.accent2, 0));
    p.setPen(Qt::NoPen);
    p.setBrush(glow);
    p.drawEllipse(centre, 12, 12);
    p.setBrush(pal.accent2);
    p.drawEllipse(centre, 5, 5);
    p.restore();
}

void CategoryWheel::paintEvent(QPaintEvent *)
{
    QPainter p(this);
    paintWheel(p);
}

void CategoryWheel::mouseReleaseEvent(QMouseEvent *e)
{
    if (e->button() == Qt::LeftButton)
        tapAt(e->position());
}

bool CategoryWheel::event(QEvent *e)
{
    // At this event parentWidget already returns the new parent, so the filter can move over to
    // it.
    if (e->type() == QEvent::ParentChange)
        followParent();
    return QWidget::event(e);
}

bool CategoryWheel::eventFilter(QObject *watched, QEvent *e)
{
    if (watched == m_watched && e->type() == QEvent::Resize)
        followParent();
    return QWidget::eventFilter(watched, e);
}

void CategoryWheel::followParent()
{
    QWidget *parent = parentWidget();
    if (parent != m_watched) {
        if (m_watched)
            m_watched->removeEventFilter(this);
        m_watched = parent;
        if (m_watched)
            m_watched->installEventFilter(this);
    }
    std::optional<int> width;
    // Until a widget has been given a size its width is only a default, so it counts as none. The
    // contents rectangle leaves out the margins: a parent 300 wide with margins of 16 gives 268.
    if (parent && parent->width() > 0 && parent->testAttribute(Qt::WA_Resized))
        width = parent->contentsRect().width();
    const int side = sideFor(width);
    // An unchanged side sets nothing, so a parent that is laid out again because of the new size
    // does not start another round.
    if (side != m_side) {
        m_side = side;
        setFixedSize(side, side);
        update();
    }
}
