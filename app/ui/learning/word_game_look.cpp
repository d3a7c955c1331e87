/*
 * Builds the word-game look out of theme colours and four painted widgets: a card, a get-ready
 * page, a star row and a quota badge. The card and the page ask for the current theme inside
 * paintEvent, so a repaint is enough to pick up new colours there. The badge turns its JSON into a
 * text, a bar share and two flags in the constructor, and later calls just read them. The star
 * path and the rose colour are local helpers of this file.
 */
#include "ui/learning/word_game_look.h"

#include "core/app_enums.h"
#include "ui/kit/cards.h"
#include "ui/kit/kit_style.h"
#include "ui/painters/arcade.h"
#include "ui/texts/text_lookup.h"
#include "ui/values/json_values.h"

#include <QFontMetrics>
#include <QPainter>
#include <QPainterPath>
#include <QRadialGradient>
#include <QVBoxLayout>
#include <algorithm>
#include <cmath>

namespace {

// Alternates between the outer radius and 0.45 of it over ten steps of 36 degrees, starting
// straight up. With outer 20 the tips lie 20 from the centre and the notches 9.
QPainterPath wgStarPath(QPointF centre, qreal outer)
{
    QPainterPath path;
    for (int j = 0; j < 10; ++j) {
        const qreal angle = j * M_PI / 5 - M_PI / 2;
        const qreal r = (j % 2 == 0) ? outer : outer * 0.45;
        const QPointF pt(centre.x() + r * std::cos(angle), centre.y() + r * std::sin(angle));
        if (j == 0)
            path.moveTo(pt);
        else
            path.lineTo(pt);
    }
    path.closeSubpath();
    return path;
}

QColor wgRose()
{
    return QColor(0xFB7185);
}

} // namespace

QColor wgAccentColor(ThemeBrightness brightness)
{
    return brightness == ThemeBrightness::light ? QColor(0x9A5B0B) : QColor(0xFDE68A);
}

QColor wgBackgroundColor(ThemeBrightness brightness)
{
    return brightness == ThemeBrightness::light ? QColor(0xF2F1F6) : QColor(0x0C0D2B);
}

WordGameCardLook wgCardDecoration(ThemeBrightness brightness, const QColor &colour)
{
    const Palette &pal = paletteFor(brightness);
    const bool light = brightness == ThemeBrightness::light;
    WordGameCardLook look;
    const QColor accent = colour.isValid() ? colour : pal.accent;
    // A faint wash of the card's colour over the theme's card colour, and a border of it.
    const QColor base = light ? QColor(Qt::white) : QColor(0x16173D);
    look.fill = kit::blend(kit::alpha(accent, light ? 0.06 : 0.10), base);
    look.border = kit::blend(kit::alpha(accent, light ? 0.35 : 0.45), light ? pal.border : QColor(0x2A2C5C));
    return look;
}

WordGameCard::WordGameCard(QWidget *child, QColor colour, QMargins padding, QWidget *parent)
    : QWidget(parent)
    , m_colour(colour)
{
    auto *box = new QVBoxLayout(this);
    box->setContentsMargins(padding);
    // The layout hands the child to this card as its parent, so callers must not delete it
    // separately.
    box->addWidget(child);
}

void WordGameCard::paintEvent(QPaintEvent *)
{
    const WordGameCardLook l = look();
    QPainter p(this);
    p.setRenderHint(QPainter::Antialiasing);
    // Half the stroke lies on either side of the outline, so the inset of half the border width
    // keeps it from being cut off at the widget's edge.
    const qreal half = l.borderWidth / 2;
    p.setPen(QPen(l.border, l.borderWidth));
    p.setBrush(l.fill);
    p.drawRoundedRect(QRectF(rect()).adjusted(half, half, -half, -half), l.radius, l.radius);
}

WordGameGetReady::WordGameGetReady(QColor glow, QWidget *parent)
    : QWidget(parent)
    , m_glow(glow)
{
    setObjectName(QStringLiteral("wordGameGetReady"));
    auto *col = new QVBoxLayout(this);
    col->addStretch(1);
    auto *mascot = new ReactionMascot(QuoriReaction::calm);
    mascot->setFixedSize(110, 110);
    col->addWidget(mascot, 0, Qt::AlignHCenter);
    QLabel *text = kit::label(
        textFor(QStringLiteral("wg_get_ready")), 22, 900, isLightTheme() ? QColor(0x3A3189) : QColor(Qt::white));
    text->setObjectName(QStringLiteral("wgGetReadyText"));
    text->setAlignment(Qt::AlignCenter);
    col->addSpacing(12);
    col->addWidget(text);
    col->addStretch(1);
}

void WordGameGetReady::paintEvent(QPaintEvent *)
{
    // The opaque page colour goes down first because the glow is translucent, at most 0.35 at its
    // centre, and fades to nothing at its radius. On a 600 by 500 page that radius is 225; the
    // floor of 120 applies once the shorter side is under about 267.
    QPainter p(this);
    p.fillRect(rect(), wgBackgroundColor(themeBrightness()));
    const QPointF centre(width() / 2.0, height() * 0.42);
    QRadialGradient glow(centre, std::max(120.0, std::min(width(), height()) * 0.45));
    glow.setColorAt(0, kit::alpha(m_glow, 0.35));
    glow.setColorAt(1, kit::alpha(m_glow, 0));
    p.fillRect(rect(), glow);
}

// Sizes below 4 are raised to 4, while the count is stored unchecked because starColour just
// compares it with 1, 2 and 3.
StarRow::StarRow(int count, int size, QWidget *parent)
    : QWidget(parent)
    , m_count(count)
    , m_size(std::max(4, size))
{
    setObjectName(QStringLiteral("starRow"));
    setAttribute(Qt::WA_TransparentForMouseEvents);
}

QColor StarRow::starColour(int k) const
{
    return m_count >= k ? QColor(0xFBBF24) : (isLightTheme() ? QColor(0xCBD5E1) : QColor(0x475569));
}

// The 8 is two gaps of 4, the same gap paintEvent steps by. Changing one without the other would
// put the row off centre.
QSize StarRow::sizeHint() const
{
    return QSize(m_size * 3 + 8, m_size);
}

void StarRow::paintEvent(QPaintEvent *)
{
    QPainter p(this);
    p.setRenderHint(QPainter::Antialiasing);
    p.setPen(Qt::NoPen);
    const qreal x0 = (width() - sizeHint().width()) / 2.0;
    for (int k = 1; k <= 3; ++k) {
        // For size 30 the hint is 98 wide, and at that width the centres are x = 15, 49 and 83.
        // The slight drop makes up for a star reaching further above its centre than below it.
        const QPointF centre(x0 + (k - 1) * (m_size + 4) + m_size / 2.0, height() / 2.0 + m_size * 0.04);
        p.setBrush(starColour(k));
        p.drawPath(wgStarPath(centre, m_size * 0.5));
    }
}

StarRow *starRow(int count, int size)
{
    return new StarRow(count, size);
}

WordGameQuotaBadge::WordGameQuotaBadge(QJsonObject quota, QWidget *parent)
    : QWidget(parent)
{
    setObjectName(QStringLiteral("wordGameQuotaBadge"));
    const QJsonValue cap = quota.value(QStringLiteral("cap"));
    // Absent and null both mean no limit; a cap of 0 counts as a limit.
    m_hasCap = !cap.isUndefined() && !cap.isNull();
    const qint64 left = asInt(quota.value(QStringLiteral("left")));
    if (!m_hasCap) {
        m_text = textFor(QStringLiteral("wg_quota_unlimited"));
        return;
    }
    const qint64 capValue = asInt(cap);
    // Computed in doubles, so 2 left of 8 gives 0.25. A cap of 0 or less skips the division, and
    // 10 left of 8 is held to 1.
    m_fraction = capValue > 0 ? std::clamp(double(left) / double(capValue), 0.0, 1.0) : 0.0;
    m_out = left == 0;
    m_text = m_out ? textFor(QStringLiteral("wg_quota_out"))
                   : textFor(QStringLiteral("wg_quota_label"),
                       { { QStringLiteral("left"), left }, { QStringLiteral("cap"), capValue },
                           { QStringLiteral("used"), asInt(quota.value(QStringLiteral("used"))) } });
}

// The font and margins mirror paintEvent, which starts the text 13 from each side. A badge with a
// cap is 12 taller to hold the bar, and a short text still gets a width of 180.
QSize WordGameQuotaBadge::sizeHint() const
{
    const QFontMetrics fm(kit::font(13, 800));
    return QSize(std::max(180, fm.horizontalAdvance(m_text) + 32), fm.height() + 16 + (m_hasCap ? 12 : 0));
}

void WordGameQuotaBadge::paintEvent(QPaintEvent *)
{
    QPainter p(this);
    p.setRenderHint(QPainter::Antialiasing);
    const bool light = isLightTheme();
    const QColor ink = m_out ? wgRose() : (light ? QColor(0x3A3189) : QColor(Qt::white));
    const QRectF box = QRectF(rect()).adjusted(1, 1, -1, -1);
    p.setPen(QPen(kit::alpha(m_out ? wgRose() : QColor(0xF472B6), 0.5), 1.5));
    p.setBrush(light ? QColor(Qt::white) : QColor(255, 255, 255, 20));
    p.drawRoundedRect(box, 14, 14);
    p.setFont(kit::font(13, 800));
    p.setPen(ink);
    const QFontMetrics fm(p.font());
    const QRectF textRect(box.left() + 12, box.top() + 6, box.width() - 24, fm.height());
    p.drawText(textRect, Qt::AlignCenter, m_text);
    // Without a cap there is no share to show, so neither the track nor its fill is drawn.
    if (!m_hasCap)
        return;
    const QRectF track(box.left() + 14, textRect.bottom() + 5, box.width() - 28, 6);
    p.setPen(Qt::NoPen);
    p.setBrush(light ? QColor(0xE5E7EB) : QColor(255, 255, 255, 40));
    p.drawRoundedRect(track, 3, 3);
    if (m_fraction > 0) {
        QRectF fill = track;
        // In a badge 210 wide the track is 180, so a share of 0.25 fills 45. Right-to-left layouts
        // keep that width but start it at the right end.
        fill.setWidth(track.width() * m_fraction);
        if (layoutDirection() == Qt::RightToLeft)
            fill.moveRight(track.right());
        p.setBrush(m_out ? wgRose() : QColor(0xF472B6));
        p.drawRoundedRect(fill, 3, 3);
    }
}

// Returned without a parent, so it belongs to the caller until a layout or parent takes it.
WordGameQuotaBadge *wordGameQuotaBadge(const QJsonObject &quota)
{
    return new WordGameQuotaBadge(quota);
}
