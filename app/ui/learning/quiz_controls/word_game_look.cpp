/*
 * Draws the pieces the word-game screens share: page and card colours, small labels, icons, the
 * star row, the quota badge and banner art. Backgrounds and borders that depend on the theme are
 * looked up while painting, so wgCardDecoration reaches the screen through WordGameCard::look() on
 * each repaint. What a badge says and how full its bar is are worked out once in its constructor,
 * then read by sizeHint and paintEvent, whose measures have to agree. The one changing state
 * shared between widgets is the pixmap cache in gameIconPixmap, which GameIcon draws from. The
 * time formatter and the guess key depend on their arguments alone.
 */
#include "ui/learning/quiz_controls/word_game_look.h"

#include "core/app_enums.h"
#include "ui/kit/cards.h"
#include "ui/kit/kit_style.h"
#include "ui/painters/arcade.h"
#include "ui/texts/text_lookup.h"
#include "ui/ui_language.h"
#include "ui/values/digits.h"
#include "ui/values/json_values.h"

#include <QFontMetrics>
#include <QHash>
#include <QPainter>
#include <QLinearGradient>
#include <QPainterPath>
#include <QRadialGradient>
#include <QVBoxLayout>
#include <algorithm>
#include <cmath>

namespace {

// The quota badge's warning colour once nothing is left, the same on both themes.
QColor wgRose()
{
    return QColor(0xFB7185);
}

} // namespace

// Walks ten points 36 degrees apart, with the outer radius on even steps and the inner one on odd
// steps. It starts at -90 degrees, which is the top because y grows downwards in Qt. For outer 10
// the first two points lie at (0, -10) and about (2.6, -3.6) from the centre.
QPainterPath wgStarPath(QPointF centre, qreal outer)
{
    QPainterPath path;
    for (int j = 0; j < 10; ++j) {
        const qreal angle = j * M_PI / 5 - M_PI / 2;
        const qreal r = (j % 2 == 0) ? outer : outer * 0.45;
        const QPointF pt(centre.x() + r * std::cos(angle), centre.y() + r * std::sin(angle));
        // A new path begins at (0, 0), so the first point must be a move, or a line from the
        // origin would be drawn.
        if (j == 0)
            path.moveTo(pt);
        else
            path.lineTo(pt);
    }
    path.closeSubpath();
    return path;
}

QColor wgAccentColor(ThemeBrightness brightness)
{
    return brightness == ThemeBrightness::light ? QColor(0x9A5B0B) : QColor(0xFDE68A);
}

QColor wgBackgroundColor(ThemeBrightness brightness)
{
    return brightness == ThemeBrightness::light ? QColor(0xF2F1F6) : QColor(0x0C0D2B);
}

// Radius and border width keep the defaults of the struct; just the two colours are computed. An
// invalid colour, such as a default QColor, falls back to the palette's accent, so a card can be
// made without choosing a tint.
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
    // Adding the child to the installed layout also makes this card its parent, so the card
    // deletes it.
    box->addWidget(child);
}

void WordGameCard::paintEvent(QPaintEvent *)
{
    const WordGameCardLook l = look();
    QPainter p(this);
    p.setRenderHint(QPainter::Antialiasing);
    // A pen is centred on the outline it follows. Moving the rectangle in by half the border, 1
    // for a width of 2, keeps the whole stroke inside the widget instead of clipping its outer
    // half.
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
    // This stretch and the equal one at the end share the spare height, which keeps the mascot and
    // text in the middle.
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
    QPainter p(this);
    p.fillRect(rect(), wgBackgroundColor(themeBrightness()));
    // The glow is centred a little above the middle, at 0.42 of the height. Its radius is 0.45 of
    // the shorter side but at least 120: a 400 by 800 page gets 180, and a 200 by 200 one gets 120
    // rather than 90.
    const QPointF centre(width() / 2.0, height() * 0.42);
    QRadialGradient glow(centre, std::max(120.0, std::min(width(), height()) * 0.45));
    glow.setColorAt(0, kit::alpha(m_glow, 0.35));
    // Beyond its radius the gradient repeats this last stop. Being fully transparent, it lets the
    // page colour show through although the whole rectangle is filled.
    glow.setColorAt(1, kit::alpha(m_glow, 0));
    p.fillRect(rect(), glow);
}

// The size is held to at least 4 so that a zero or negative one still gives a drawable row. The
// count is kept as given: above 3 it lights all the stars, and at 0 or below it lights none.
StarRow::StarRow(int count, int size, QWidget *parent)
    : QWidget(parent)
    , m_count(count)
    , m_size(std::max(4, size))
{
    setObjectName(QStringLiteral("starRow"));
    // Clicks pass through to what lies beneath, so the stars can sit on a tappable card.
    setAttribute(Qt::WA_TransparentForMouseEvents);
}

QColor StarRow::starColour(int k) const
{
    return m_count >= k ? QColor(0xFBBF24) : (isLightTheme() ? QColor(0xCBD5E1) : QColor(0x475569));
}

// Three stars and the two gaps of 4 between them, so size 20 asks for 68 by 20. paintEvent centres
// the row by this width, so the gap there and the 8 here must change together.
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
        // The first star sits on the reading side: the right in right-to-left.
        const int slot = layoutDirection() == Qt::RightToLeft ? 3 - k : k - 1;
        // With size 20 in a widget 68 wide the centres fall at x = 10, 34 and 58; in right-to-left
        // star 1 takes 58. The small shift down balances the star's shape, which reaches a full
        // radius up but only about 0.81 of it down.
        const QPointF centre(x0 + slot * (m_size + 4) + m_size / 2.0, height() / 2.0 + m_size * 0.04);
        p.setBrush(starColour(k));
        p.drawPath(wgStarPath(centre, m_size * 0.5));
    }
}

// The row has no parent yet; the caller has to put it in a layout or give it one.
StarRow *starRow(int count, int size)
{
    return new StarRow(count, size);
}

WordGameQuotaBadge::WordGameQuotaBadge(QJsonObject quota, QWidget *parent)
    : QWidget(parent)
{
    setObjectName(QStringLiteral("wordGameQuotaBadge"));
    const QJsonValue cap = quota.value(QStringLiteral("cap"));
    // A missing or null cap means unlimited play, whereas a cap of 0 is still a cap and shows an
    // empty bar.
    m_hasCap = !cap.isUndefined() && !cap.isNull();
    const qint64 left = asInt(quota.value(QStringLiteral("left")));
    if (!m_hasCap) {
        m_text = textFor(QStringLiteral("wg_quota_unlimited"));
        // Leaving here keeps m_out false and the share at 0, so an unlimited badge is not drawn in
        // rose whatever "left" holds.
        return;
    }
    const qint64 capValue = asInt(cap);
    // The casts keep the division fractional: 3 left of 5 gives 0.6, where whole numbers would
    // give 0. The check avoids dividing by a zero cap, and the clamp holds 7 left of 5 at a full
    // bar.
    m_fraction = capValue > 0 ? std::clamp(double(left) / double(capValue), 0.0, 1.0) : 0.0;
    m_out = left == 0;
    m_text = m_out ? textFor(QStringLiteral("wg_quota_out"))
                   : textFor(QStringLiteral("wg_quota_label"),
                       { { QStringLiteral("left"), left }, { QStringLiteral("cap"), capValue },
                           { QStringLiteral("used"), asInt(quota.value(QStringLiteral("used"))) } });
}

QSize WordGameQuotaBadge::sizeHint() const
{
    const QFontMetrics fm(kit::font(13, 800));
    // Measured with the same font as paintEvent, or the text might not fit. The 32 covers the 13
    // pixels paintEvent leaves on either side of the text, with a little spare. The extra 12 with
    // a cap makes room for the gap of 5 and the bar of 6.
    return QSize(std::max(180, fm.horizontalAdvance(m_text) + 32), fm.height() + 16 + (m_hasCap ? 12 : 0));
}

void WordGameQuotaBadge::paintEvent(QPaintEvent *)
{
    QPainter p(this);
    p.setRenderHint(QPainter::Antialiasing);
    const bool light = isLightTheme();
    const QColor ink = m_out ? wgRose() : (light ? QColor(0x3A3189) : QColor(Qt::white));
    // Pulled in by 1 so that the outline, 1.5 wide and centred on the edge, stays within the
    // widget.
    const QRectF box = QRectF(rect()).adjusted(1, 1, -1, -1);
    p.setPen(QPen(kit::alpha(m_out ? wgRose() : QColor(0xF472B6), 0.5), 1.5));
    p.setBrush(light ? QColor(Qt::white) : QColor(255, 255, 255, 20));
    p.drawRoundedRect(box, 14, 14);
    p.setFont(kit::font(13, 800));
    p.setPen(ink);
    const QFontMetrics fm(p.font());
    const QRectF textRect(box.left() + 12, box.top() + 6, box.width() - 24, fm.height());
    p.drawText(textRect, Qt::AlignCenter, m_text);
    if (!m_hasCap)
        return;
    const QRectF track(box.left() + 14, textRect.bottom() + 5, box.width() - 28, 6);
    p.setPen(Qt::NoPen);
    p.setBrush(light ? QColor(0xE5E7EB) : QColor(255, 255, 255, 40));
    p.drawRoundedRect(track, 3, 3);
    // The track stays visible when the share is 0. In a badge 180 wide the track is 150, so a
    // share of 0.6 fills 90.
    if (m_fraction > 0) {
        QRectF fill = track;
        fill.setWidth(track.width() * m_fraction);
        // In right-to-left the filled part keeps its width but is anchored at the right end, so
        // the bar empties towards the reading side.
        if (layoutDirection() == Qt::RightToLeft)
            fill.moveRight(track.right());
        p.setBrush(m_out ? wgRose() : QColor(0xF472B6));
        p.drawRoundedRect(fill, 3, 3);
    }
}

WordGameQuotaBadge *wordGameQuotaBadge(const QJsonObject &quota)
{
    return new WordGameQuotaBadge(quota);
}

// On the light theme the dark argument is ignored; on the dark one it comes back unchanged,
// opacity included. wgBorderColor and softSurfaceColor work the same way.
QColor wgCardColor(ThemeBrightness brightness, const QColor &dark)
{
    return brightness == ThemeBrightness::light ? QColor(Qt::white) : dark;
}

QColor wgBorderColor(ThemeBrightness brightness, const QColor &dark)
{
    return brightness == ThemeBrightness::light ? QColor(0xE3E2ED) : dark;
}

QColor softSurfaceColor(ThemeBrightness brightness, const QColor &dark)
{
    return brightness == ThemeBrightness::light ? QColor(0xEBEAF3) : dark;
}

ConnectionsGroupColour ConnectionsGroupColour::of(const QString &name)
{
    if (name == QLatin1String("yellow"))
        return { QColor(0xFDE047), QColor(0xF59E0B), QColor(0x92400E), QColor(0x422006) };
    if (name == QLatin1String("green"))
        return { QColor(0x86EFAC), QColor(0x22C55E), QColor(0x14532D), QColor(0x052E16) };
    if (name == QLatin1String("purple"))
        return { QColor(0xD8B4FE), QColor(0xA855F7), QColor(0x581C87), QColor(0x2E1065) };
    return { QColor(0x93C5FD), QColor(0x3B82F6), QColor(0x1E3A8A), QColor(0x0B1A3A) };
}

// The first entry with the id wins and is returned as a copy. A fallback outside the list is not
// an error: QList::value then gives a default mode with empty texts and invalid colours.
WordGameMode wordGameModeOf(const QList<WordGameMode> &modes, const QString &id, qsizetype fallback)
{
    for (const WordGameMode &m : modes) {
        if (m.id == id)
            return m;
    }
    return modes.value(fallback);
}

QString formatGameTime(qint64 ms)
{
    ms = std::max<qint64>(0, ms);
    if (ms < 60000) {
        // Tenths rounded half up, so 59 999 ms reads 60.0 like the clock it stands for.
        const qint64 tenths = (ms + 50) / 100;
        return QStringLiteral("%1.%2").arg(tenths / 10).arg(tenths % 10);
    }
    // From a minute on, parts of a second are dropped, not rounded: 65999 ms reads 1:05. There is
    // no hour field, so an hour reads 60:00.
    const qint64 seconds = ms / 1000;
    return QStringLiteral("%1:%2").arg(seconds / 60).arg(seconds % 60, 2, 10, QLatin1Char('0'));
}

// The list is taken by value, so sorting leaves the caller's order alone. Sorting numbers rather
// than texts puts 3 before 12: 12, 3, 10, 7 becomes "3,7,10,12". Repeated ids are kept, and an
// empty list gives an empty key.
QString connectionsGuessKey(QList<qint64> ids)
{
    std::sort(ids.begin(), ids.end());
    QStringList parts;
    for (qint64 id : ids)
        parts << QString::number(id);
    return parts.join(QLatin1Char(','));
}

QString gameTimeLabel(qint64 ms, const QString &suffixKey)
{
    // The digits are localized before the time is isolated, and the suffix stays outside the
    // isolated part, so it follows the direction of the surrounding line.
    return isolated(localizeDigits(formatGameTime(ms))) + textFor(suffixKey);
}

QLabel *resultPill(const QString &text, const QColor &fill, const QColor &textColour)
{
    auto *pill = new QLabel(text);
    pill->setObjectName(QStringLiteral("resultPill"));
    // Without this QLabel guesses the format and could render a text that looks like markup as
    // rich text.
    pill->setTextFormat(Qt::PlainText);
    pill->setFont(kit::font(11.5, 800));
    pill->setAlignment(Qt::AlignCenter);
    pill->setContentsMargins(10, 4, 10, 4);
    // HexArgb writes the opacity into the colour; the default name format would drop it and make a
    // translucent fill solid.
    pill->setStyleSheet(QStringLiteral("QLabel{background:%1;color:%2;border-radius:12px;}")
                            .arg(fill.name(QColor::HexArgb), textColour.name(QColor::HexArgb)));
    return pill;
}

QLabel *darkPillLabel(const QString &text)
{
    auto *pill = new QLabel(text);
    pill->setObjectName(QStringLiteral("darkPillLabel"));
    pill->setTextFormat(Qt::PlainText);
    pill->setFont(kit::font(12, 900));
    pill->setAlignment(Qt::AlignCenter);
    pill->setContentsMargins(12, 5, 12, 5);
    pill->setStyleSheet(QStringLiteral("QLabel{background:rgba(0,0,0,66);color:white;border-radius:13px;}"));
    return pill;
}

GameIcon::GameIcon(QString name, QColor colour, int side, QWidget *parent)
    : QWidget(parent)
    , m_name(std::move(name))
    , m_colour(std::move(colour))
{
    setFixedSize(side, side);
    setAttribute(Qt::WA_TransparentForMouseEvents);
}

// The cache has no eviction and no lock: it grows with each new combination of name, colour, side
// and ratio, and must be used from the GUI thread, as QPixmap must. Callers should keep to a small
// set of sizes and colours.
QPixmap gameIconPixmap(const QString &name, const QColor &colour, int side, qreal dpr)
{
    static QHash<QString, QPixmap> cache;
    const QString key = QStringLiteral("%1|%2|%3|%4").arg(name, colour.name(QColor::HexArgb)).arg(side).arg(dpr);
    auto it = cache.find(key);
    if (it != cache.end())
        return *it;
    // Allocated in device pixels but painted in logical ones: side 24 at ratio 2 gives a 48 by 48
    // pixmap, still drawn as 24 by 24. The ratio must be set before the painter opens, and the
    // fill clears memory that starts out undefined.
    QPixmap pixmap(QSize(side, side) * dpr);
    pixmap.setDevicePixelRatio(dpr);
    pixmap.fill(Qt::transparent);
    {
        // The inner block ends the painter before the pixmap is put in the cache, so no copy is
        // taken while it is still being painted on.
        QPainter p(&pixmap);
        p.setRenderHint(QPainter::Antialiasing);
        kit::paintIcon(p, QRectF(0, 0, side, side), name, colour);
    }
    return *cache.insert(key, pixmap);
}

void GameIcon::paintEvent(QPaintEvent *)
{
    QPainter p(this);
    // The pixel ratio is read at each paint, so after a move to a screen with another ratio the
    // next repaint picks a matching pixmap.
    p.drawPixmap(0, 0, gameIconPixmap(m_name, m_colour, std::min(width(), height()), devicePixelRatioF()));
}

GameMessagePill::GameMessagePill(QWidget *parent)
    : QLabel(parent)
{
    setObjectName(QStringLiteral("gameMessagePill"));
    setTextFormat(Qt::PlainText);
    setFont(kit::font(14, 900));
    setAlignment(Qt::AlignCenter);
    setContentsMargins(18, 8, 18, 8);
    setStyleSheet(QStringLiteral("QLabel{background:#FBBF24;color:#422006;border-radius:17px;}"));
    // An explicit hide keeps the empty pill out of sight when its parent is shown; setMessage
    // brings it up.
    hide();
}

void GameMessagePill::setMessage(const QString &text)
{
    setText(text);
    setVisible(!text.isEmpty());
    // Raised on each message so that siblings added or raised since then do not cover it.
    if (!text.isEmpty())
        raise();
}

ConnectionsColourBars::ConnectionsColourBars(QWidget *parent)
    : QWidget(parent)
{
    setAttribute(Qt::WA_TransparentForMouseEvents);
}

void ConnectionsColourBars::paintEvent(QPaintEvent *)
{
    QPainter p(this);
    p.setRenderHint(QPainter::Antialiasing);
    p.setPen(Qt::NoPen);
    static const char *names[] = { "yellow", "green", "blue", "purple" };
    const qreal gap = 4;
    // Four bars share the height left by three gaps. At the hinted 76 by 64 each is 13 high and
    // they start at y = 0, 17, 34 and 51, with the second and fourth indented by about 9.
    const qreal barH = (height() - 3 * gap) / 4.0;
    for (int i = 0; i < 4; ++i) {
        const ConnectionsGroupColour c = ConnectionsGroupColour::of(QString::fromLatin1(names[i]));
        const qreal inset = (i % 2) * width() * 0.12;
        const QRectF bar(inset, i * (barH + gap), width() - inset, barH);
        // The shadow is the same bar 2 lower, painted first so that just its lower edge shows.
        p.setBrush(c.shadow);
        p.drawRoundedRect(bar.translated(0, 2), barH / 2, barH / 2);
        QLinearGradient g(bar.topLeft(), bar.bottomLeft());
        g.setColorAt(0, c.face);
        g.setColorAt(1, c.side);
        p.setBrush(g);
        p.drawRoundedRect(bar, barH / 2, barH / 2);
    }
}

RainHeaderArt::RainHeaderArt(QWidget *parent)
    : QWidget(parent)
{
    setAttribute(Qt::WA_TransparentForMouseEvents);
}

void RainHeaderArt::paintEvent(QPaintEvent *)
{
    QPainter p(this);
    p.setRenderHint(QPainter::Antialiasing);
    struct Card {
        qreal x, y, w;
        QColor colour;
    };
    const Card cards[] = { { 0.05, 0.08, 0.5, QColor(0x93C5FD) }, { 0.45, 0.36, 0.5, QColor(0xD8B4FE) },
        { 0.12, 0.66, 0.46, QColor(0xFDE68A) } };
    for (const Card &c : cards) {
        // Places and widths are shares of the widget, so the art scales: at 96 by 84 the first
        // card starts near (4.8, 6.7) and is 48 wide and about 18 high.
        const QRectF r(c.x * width(), c.y * height(), c.w * width(), height() * 0.22);
        // A faint trail above each falling card.
        QLinearGradient trail(r.center().x(), r.top() - r.height() * 1.2, r.center().x(), r.top());
        trail.setColorAt(0, kit::alpha(Qt::white, 0));
        trail.setColorAt(1, kit::alpha(Qt::white, 0.35));
        p.setPen(Qt::NoPen);
        p.setBrush(trail);
        p.drawRoundedRect(QRectF(r.center().x() - 2, r.top() - r.height() * 1.2, 4, r.height() * 1.2), 2, 2);
        p.setBrush(kit::alpha(Qt::white, 0.92));
        p.setPen(QPen(c.colour, 2));
        p.drawRoundedRect(r, 6, 6);
        // The outline pen is dropped again for the text strip, and the drops after the loop rely
        // on it still being off.
        p.setPen(Qt::NoPen);
        p.setBrush(c.colour);
        p.drawRoundedRect(QRectF(r.left() + 6, r.center().y() - 2, r.width() * 0.55, 4), 2, 2);
    }
    p.setBrush(kit::alpha(QColor(0x7DD3FC), 0.85));
    for (const QPointF &d : { QPointF(0.8, 0.12), QPointF(0.88, 0.7), QPointF(0.62, 0.9) }) {
        const QPointF c(d.x() * width(), d.y() * height());
        QPainterPath drop;
        // Two curves meet in a point 6 above the centre and close 4 below it. These offsets are
        // fixed pixels, so the drops move with the widget's size but do not grow.
        drop.moveTo(c.x(), c.y() - 6);
        drop.quadTo(c.x() + 5, c.y() + 1, c.x(), c.y() + 4);
        drop.quadTo(c.x() - 5, c.y() + 1, c.x(), c.y() - 6);
        p.drawPath(drop);
    }
}
