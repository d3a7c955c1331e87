/*
 * Draws the decorative pieces of the playful screens, mostly as painting functions that work on
 * any QPainter, with thin widgets calling them from paintEvent. Costly results are kept between
 * repaints: sky images in a short list behind a mutex, owl pictures in a hash, and a tile's
 * blurred glow in the tile itself. One static function composes the owl for both the owl widget
 * and the tile, and hands the cap's flag to its own painter. The reacting mascot paints nothing
 * itself but hosts a child made by an installed factory.
 */
#include "ui/painters/arcade.h"

#include "core/app_paths.h"
#include "ui/kit/cards.h"
#include "ui/kit/kit_style.h"
#include "ui/painters/flag_painter.h"
#include "ui/theme/palette.h"

#include <QEvent>
#include <QFontMetricsF>
#include <QHBoxLayout>
#include <QHash>
#include <QLinearGradient>
#include <QMouseEvent>
#include <QMutex>
#include <QPainter>
#include <QPainterPath>
#include <QRadialGradient>
#include <QVBoxLayout>
#include <algorithm>
#include <cmath>
#include <functional>
#include <vector>

namespace {
// The pixels per logical pixel a cached frame needs: the screen's ratio, or more when the widget
// is drawn scaled (rendered into a finer image).
qreal arcadePaintScale(const QPainter &p, const QWidget *w)
{
    const QTransform t = p.deviceTransform();
    return std::max({ w->devicePixelRatioF(), std::abs(t.m11()), std::abs(t.m22()) });
}

// The kept skies: a few sizes at once (a window and a resized one, two pixel ratios), the least
// recently drawn dropped first.
QImage arcadeSkyImage(QSize pixels, qreal dpr, QColor glow, const std::function<void(QPainter &)> &draw)
{
    // The ratio belongs to the key beside the pixel size, because 400 pixels are 400 logical units
    // at ratio 1 but 200 at ratio 2, and the glass cards have fixed logical sizes.
    struct Kept {
        QSize pixels;
        qreal dpr;
        QRgb glow;
        QImage image;
    };
    constexpr std::size_t kKeptSkies = 3;
    static QMutex mutex;
    static std::vector<Kept> kept;
    // The lock is held while draw runs as well, so draw must not come back into this function: the
    // mutex is not recursive and would block forever.
    const QMutexLocker lock(&mutex);
    for (auto it = kept.begin(); it != kept.end(); ++it) {
        if (it->pixels == pixels && it->dpr == dpr && it->glow == glow.rgba()) {
            // Moves the hit to the front and shifts the entries before it back by one, which keeps
            // the list ordered by last use: a hit on C in A, B, C leaves C, A, B.
            std::rotate(kept.begin(), it, it + 1);
            return kept.front().image;
        }
    }
    QImage image(pixels, QImage::Format_RGB32);
    image.setDevicePixelRatio(dpr);
    {
        QPainter f(&image);
        draw(f);
    }
    if (kept.size() == kKeptSkies)
        kept.pop_back();
    kept.insert(kept.begin(), Kept { pixels, dpr, glow.rgba(), image });
    return image;
}
} // namespace

// ---------------------------------------------------------------- ArcadeBackground

const std::array<ArcadeBackgroundPainter::GlassCard, 6> &ArcadeBackgroundPainter::glassCards()
{
    static const std::array<GlassCard, 6> cards = { { { 0.04, 0.14, 50, -0.30 }, { 0.84, 0.08, 44, 0.25 },
        { 0.90, 0.46, 56, -0.17 }, { 0.02, 0.60, 48, 0.28 }, { 0.76, 0.84, 42, -0.38 }, { 0.16, 0.90, 54, 0.15 } } };
    return cards;
}

void ArcadeBackgroundPainter::paint(QPainter &p, const QRectF &rect) const
{
    if (m_light) {
        p.fillRect(rect, QColor(0xF2F1F6));
        return;
    }
    // The sky does not change between frames: its gradient, glows and glass cards are drawn once per
    // size, pixel ratio and glow colour, and later paints copy that image. A rotated or sheared
    // painter gets the sky drawn directly.
    const QTransform t = p.deviceTransform();
    // Transform types are ordered, so anything above TxScale is a rotation, shear or perspective.
    // An empty rect also takes this way, since an image without pixels cannot be painted on.
    if (t.type() > QTransform::TxScale || rect.isEmpty()) {
        paintSky(p, rect);
        return;
    }
    const qreal dpr = std::max({ p.device() ? p.device()->devicePixelRatioF() : 1.0, std::abs(t.m11()),
        std::abs(t.m22()) });
    const QSize pixels(int(std::ceil(rect.width() * dpr)), int(std::ceil(rect.height() * dpr)));
    // The callback paints at the origin instead of at rect's position, so one kept image serves a
    // sky of this size wherever it is placed. Capturing rect by reference is enough because the
    // callback runs, if at all, before arcadeSkyImage returns.
    p.drawImage(rect, arcadeSkyImage(pixels, dpr, m_glow, [this, &rect](QPainter &f) {
        paintSky(f, QRectF(QPointF(0, 0), rect.size()));
    }));
}

void ArcadeBackgroundPainter::paintSky(QPainter &p, const QRectF &rect) const
{
    p.save();
    p.setRenderHint(QPainter::Antialiasing);
    p.translate(rect.topLeft());
    const qreal w = rect.width(), h = rect.height(), shorter = std::min(w, h);
    const QRectF area(0, 0, w, h);
    p.setPen(Qt::NoPen);

    QLinearGradient sky(0, 0, 0, h);
    sky.setColorAt(0, QColor(0x0C0D2B));
    sky.setColorAt(0.5, QColor(0x120B2E));
    sky.setColorAt(1, QColor(0x0A0A1C));
    p.fillRect(area, sky);

    // Alignment (x, y) runs from -1 to 1 across the area.
    auto glow = [&](qreal ax, qreal ay, qreal radius, QColor colour, qreal opacity) {
        const QPointF centre(w / 2 + ax * w / 2, h / 2 + ay * h / 2);
        QRadialGradient g(centre, radius);
        g.setColorAt(0, kit::alpha(colour, opacity));
        g.setColorAt(1, kit::alpha(colour, 0));
        // Only the glow's own circle needs filling.
        p.fillRect(QRectF(centre - QPointF(radius, radius), QSizeF(2 * radius, 2 * radius)).intersected(area), g);
    };
    glow(0, -1.1, shorter, m_glow, 0.33);
    glow(1.2, 1.0, 0.9 * shorter, QColor(0x38BDF8), 0.20);

    const QPen edge(QColor::fromRgba(0x1AFFFFFF), 1);
    for (const GlassCard &c : glassCards()) {
        const QRectF card(0, 0, c.side, 1.25 * c.side);
        p.save();
        // Moves the origin to the card's centre, turns, and moves back by half the card, so the
        // card tilts about its centre. On a 400 by 800 area the first card's untilted corner is at
        // (16, 112), and its -0.30 radians are about -17.2 degrees.
        p.translate(c.x * w + card.width() / 2, c.y * h + card.height() / 2);
        p.rotate(c.angle * 180 / M_PI);
        p.translate(-card.width() / 2, -card.height() / 2);
        QLinearGradient glass(card.topLeft(), card.bottomRight());
        glass.setColorAt(0, QColor(255, 255, 255, int(std::lround(0.09 * 255))));
        glass.setColorAt(1, QColor(255, 255, 255, int(std::lround(0.02 * 255))));
        p.setBrush(glass);
        p.setPen(edge);
        p.drawRoundedRect(card.adjusted(0.5, 0.5, -0.5, -0.5), 10, 10);
        p.restore();
    }
    p.restore();
}

ArcadeBackground::ArcadeBackground(QColor glowColour, QWidget *parent)
    : QWidget(parent)
    , m_glow(glowColour)
{
    // Promises Qt that a paint covers the whole widget, so it is not erased first. Both themes
    // fill the full rect; a new look has to do so too.
    setAttribute(Qt::WA_OpaquePaintEvent);
    if (parent) {
        // No layout is needed to size the backdrop: it watches the parent and follows its resizes.
        // lower() puts it under the siblings that exist now; those created later are stacked on
        // top by default.
        parent->installEventFilter(this);
        setGeometry(parent->rect());
        lower();
    }
}

bool ArcadeBackground::eventFilter(QObject *watched, QEvent *event)
{
    if (watched == parentWidget() && event->type() == QEvent::Resize)
        setGeometry(parentWidget()->rect());
    return QWidget::eventFilter(watched, event);
}

void ArcadeBackground::paintEvent(QPaintEvent *)
{
    // The dark sky is large and its glows are costly to fill: the painter keeps it per size and
    // pixel ratio, so a repaint only copies it.
    QPainter p(this);
    ArcadeBackgroundPainter(m_glow, isLightTheme()).paint(p, QRectF(rect()));
}

// ---------------------------------------------------------------- ArcadeTitle

ArcadeTitle::ArcadeTitle(QString text, qreal size, QWidget *parent)
    : QWidget(parent)
    , m_text(std::move(text))
    , m_size(size)
{
    setAccessibleName(m_text);
    setSizePolicy(QSizePolicy::Preferred, QSizePolicy::Fixed);
}

QFont ArcadeTitle::titleFont() const
{
    QFont f = kit::font(m_size, 900);
    f.setItalic(true);
    return kit::spacedFont(f, -0.5, m_text);
}

std::array<QColor, 3> ArcadeTitle::gradientColours(bool light)
{
    if (light)
        return { QColor(0xF59E0B), QColor(0xE08A26), QColor(0xB45309) };
    return { QColor(0xFFFFFF), QColor(0xFDE68A), QColor(0xF59E0B) };
}

QSize ArcadeTitle::sizeHint() const
{
    // A text 200 wide and 40 high asks for 200 + 12 by 40 + 3. paintEvent takes the same 12 off
    // again as 6 on each side, so the 0.3 here has to stay twice its 0.15.
    const QFontMetricsF fm(titleFont());
    // Room on both sides for the slanted glyphs, and for the shadow below.
    return QSize(
        int(std::ceil(fm.horizontalAdvance(m_text) + fm.height() * 0.3)), int(std::ceil(fm.height() + kShadowDrop)));
}

void ArcadeTitle::paintEvent(QPaintEvent *)
{
    QPainter p(this);
    p.setRenderHint(QPainter::Antialiasing);
    p.setRenderHint(QPainter::TextAntialiasing);
    const QFont f = titleFont();
    p.setFont(f);
    const QFontMetricsF fm(f);
    const qreal slant = fm.height() * 0.15;
    const QRectF box(slant, 0, width() - 2 * slant, fm.height());
    const int flags = Qt::AlignVCenter | (layoutDirection() == Qt::RightToLeft ? Qt::AlignRight : Qt::AlignLeft);
    paintTitle(p, box, flags, m_text, isLightTheme());
}

// Draws the text twice, shadow first so that the gradient glyphs lie over it. It relies on the
// font already set on the painter, and puts back the pen, the one setting it changes.
void ArcadeTitle::paintTitle(QPainter &p, const QRectF &box, int flags, const QString &text, bool light)
{
    const QPen before = p.pen();
    p.setPen(shadowColour());
    p.drawText(box.translated(0, kShadowDrop), flags, text);
    const QRectF bounds = p.boundingRect(box, flags, text);
    const auto colours = gradientColours(light);
    QLinearGradient g(0, bounds.top(), 0, bounds.bottom());
    g.setColorAt(0.1, colours[0]);
    g.setColorAt(0.55, colours[1]);
    g.setColorAt(1.0, colours[2]);
    p.setPen(QPen(QBrush(g), 1));
    p.drawText(box, flags, text);
    p.setPen(before);
}

// ---------------------------------------------------------------- ReactionMascot

namespace {
ReactionMascotFactory &reactionMascotFactory()
{
    static ReactionMascotFactory factory;
    return factory;
}
} // namespace

// Mascots that already exist are not told; they use the new factory at their next rebuild, which a
// changed width or reaction triggers.
void setReactionMascotFactory(ReactionMascotFactory factory)
{
    reactionMascotFactory() = std::move(factory);
}

ReactionMascot::ReactionMascot(QuoriReaction reaction, QWidget *parent)
    : QWidget(parent)
    , m_reaction(reaction)
{
    QSizePolicy policy(QSizePolicy::Preferred, QSizePolicy::Preferred);
    policy.setHeightForWidth(true);
    setSizePolicy(policy);
    rebuild();
}

void ReactionMascot::setReaction(QuoriReaction reaction)
{
    if (reaction == m_reaction)
        return;
    m_reaction = reaction;
    rebuild();
}

void ReactionMascot::resizeEvent(QResizeEvent *)
{
    if (width() != m_builtSide)
        rebuild();
    if (m_mascot)
        m_mascot->setGeometry(0, 0, width(), width());
}

void ReactionMascot::rebuild()
{
    // Noted before the early return, so that resizeEvent does not try again at the same width.
    // Deleting the child clears the QPointer, so mascot() is null when nothing new is made.
    m_builtSide = width();
    delete m_mascot;
    const ReactionMascotFactory &make = reactionMascotFactory();
    if (!make || m_builtSide <= 0)
        return;
    m_mascot = make(m_reaction, m_builtSide);
    if (m_mascot) {
        // Takes ownership of the child. setParent hides a widget, so show() has to come after it.
        m_mascot->setParent(this);
        m_mascot->setGeometry(0, 0, m_builtSide, m_builtSide);
        m_mascot->show();
    }
}

// ---------------------------------------------------------------- OwlCapFlagPainter

QPolygonF OwlCapFlagPainter::bandOutline()
{
    // The corners lie within x 124 to 392 and y 180 to 293, a box of 268 by 113. paint uses these
    // same numbers to fit the flag, so they have to change together.
    return QPolygonF({ { 124, 180 }, { 258, 229 }, { 392, 180 }, { 392, 242 }, { 300, 242 }, { 255, 293 }, { 210, 242 },
        { 124, 242 } });
}

void OwlCapFlagPainter::paint(QPainter &p, const QRectF &rect) const
{
    p.save();
    p.setRenderHint(QPainter::Antialiasing);
    p.translate(rect.topLeft());
    const qreal u = std::min(rect.width(), rect.height()) / 512;
    QPolygonF band = bandOutline();
    for (QPointF &pt : band)
        pt *= u;
    QPainterPath outline;
    outline.addPolygon(band);
    // addPolygon leaves the shape open, as the last point differs from the first; without closing,
    // the white stroke would miss the left edge from (124, 242) to (124, 180).
    outline.closeSubpath();

    p.save();
    p.setClipPath(outline, Qt::IntersectClip);
    p.translate(124 * u, 180 * u);
    // The flags below are drawn on a 30 by 20 field that is stretched over the band's box. In a
    // 512 square a unit becomes about 8.93 wide but 5.65 high, so circles and stars come out
    // flattened.
    p.scale(268 * u / 30, 113 * u / 20);
    p.setPen(Qt::NoPen);
    if (m_language == QLatin1String("zh")) {
        const QColor yellow(0xFFDE00);
        p.fillRect(QRectF(0, 0, 30, 20), QColor(0xDE2910));
        p.setBrush(yellow);
        p.drawPath(fivePointStar({ 7, 8.5 }, 4.2, 0.382));
        const QPointF small[] = { { 12.5, 4 }, { 14.5, 6.6 }, { 14.5, 9.8 }, { 12.5, 12.4 } };
        for (const QPointF &c : small)
            p.drawPath(fivePointStar(c, 1.15, 0.382));
    } else if (m_language == QLatin1String("en")) {
        const QColor red(0xC8102E);
        p.fillRect(QRectF(0, 0, 30, 20), QColor(0x012169));
        for (const auto &[colour, width] : { std::pair<QColor, qreal> { Qt::white, 4 }, { red, 1.6 } }) {
            p.setPen(QPen(colour, width, Qt::SolidLine, Qt::FlatCap));
            p.drawLine(QPointF(0, 0), QPointF(30, 20));
            p.drawLine(QPointF(30, 0), QPointF(0, 20));
        }
        p.setPen(Qt::NoPen);
        p.fillRect(QRectF(QPointF(12.2, 0), QPointF(17.8, 20)), Qt::white);
        p.fillRect(QRectF(QPointF(0, 7.2), QPointF(30, 12.8)), Qt::white);
        p.fillRect(QRectF(QPointF(13.1, 0), QPointF(16.9, 20)), red);
        p.fillRect(QRectF(QPointF(0, 8.1), QPointF(30, 11.9)), red);
    } else if (m_language == QLatin1String("tr")) {
        const QColor red(0xE30A17);
        p.fillRect(QRectF(0, 0, 30, 20), red);
        p.setBrush(Qt::white);
        p.drawEllipse(QPointF(11, 10), 5.2, 5.2);
        p.setBrush(red);
        // A smaller disc in the field's red, shifted right, cuts a crescent out of the white one.
        // White spans x 5.8 to 16.2 and red 8.2 to 16.6, so 2.4 of white is left at the left and
        // the right side is open.
        p.drawEllipse(QPointF(12.4, 10), 4.2, 4.2);
        p.setBrush(Qt::white);
        p.drawPath(fivePointStar({ 18.6, 10 }, 2.2, 0.382));
    } else {
        p.fillRect(QRectF(QPointF(0, 0), QPointF(30, 6.7)), Qt::black);
        p.fillRect(QRectF(QPointF(0, 6.7), QPointF(30, 13.4)), QColor(0xDD0000));
        p.fillRect(QRectF(QPointF(0, 13.3), QPointF(30, 20)), QColor(0xFFCE00));
    }
    p.restore();

    p.setBrush(Qt::NoBrush);
    // Set after the inner restore, so the stroke is neither clipped to the band nor stretched with
    // the flag, and it covers the clipped edge.
    p.setPen(QPen(Qt::white, 3 * u, Qt::SolidLine, Qt::FlatCap, Qt::RoundJoin));
    p.drawPath(outline);
    p.restore();
}

// ---------------------------------------------------------------- OwlMascot

namespace {
// Loads a picture on its first use and keeps it, also when loading fails: a null image is stored
// and not tried again. A later insert may move the entries, so the returned reference is to be
// used before the next call.
const QImage &owlImage(const QString &name)
{
    static QHash<QString, QImage> images;
    auto it = images.find(name);
    if (it == images.end())
        it = images.insert(name, QImage(AppPaths::assetPath(QStringLiteral("owl/") + name + QStringLiteral(".png"))));
    return *it;
}
} // namespace

OwlMascot::OwlMascot(QString language, QWidget *parent)
    : QWidget(parent)
    , m_language(std::move(language))
{
    QSizePolicy policy(QSizePolicy::Preferred, QSizePolicy::Preferred);
    policy.setHeightForWidth(true);
    setSizePolicy(policy);
}

void OwlMascot::setLanguage(const QString &language)
{
    // Compared before the member is overwritten; afterwards both painters would hold the new code
    // and no repaint would follow.
    const bool again = OwlCapFlagPainter(language).shouldRepaint(OwlCapFlagPainter(m_language));
    m_language = language;
    if (again)
        update();
}

QRectF OwlMascot::eyeRect(int eye, qreal a)
{
    const QImage &img = owlImage(QStringLiteral("eye%1").arg(eye));
    const qreal w = 0.2307 * a;
    // An image that failed to load gives a square instead of a division by zero. At a = 200 the
    // width is 46.14 and eye 0 starts at (46.39, 108.43).
    const qreal h = img.isNull() || img.width() == 0 ? w : w * img.height() / img.width();
    const QPointF centre(eye == 0 ? 0.3473 * a : 0.639 * a, 0.6575 * a);
    // The top left corner is the centre minus half the width in both directions.
    return QRectF(centre - QPointF(w / 2, w / 2), QSizeF(w, h));
}

void OwlMascot::paintOwl(QPainter &p, const QRectF &square, const QString &language)
{
    p.save();
    p.setRenderHint(QPainter::Antialiasing);
    p.setRenderHint(QPainter::SmoothPixmapTransform);
    p.translate(square.topLeft());
    const qreal a = std::min(square.width(), square.height());
    const QRectF whole(0, 0, a, a);
    // Later layers cover earlier ones: body, eyes, cap, then the flag on the cap.
    p.drawImage(whole, owlImage(QStringLiteral("body")));
    for (int eye : { 0, 1 })
        p.drawImage(eyeRect(eye, a), owlImage(QStringLiteral("eye%1").arg(eye)));
    p.drawImage(whole, owlImage(QStringLiteral("cap")));
    OwlCapFlagPainter(language).paint(p, whole);
    p.restore();
}

void OwlMascot::paintEvent(QPaintEvent *)
{
    QPainter p(this);
    const qreal a = std::min(width(), height());
    paintOwl(p, QRectF((width() - a) / 2, 0, a, a), m_language);
}

// ---------------------------------------------------------------- MascotTile

namespace {
// Room kept around a mascot tile's box for its shadows.
constexpr qreal kTileSideRoom = 8, kTileTopRoom = 2, kTileBottomRoom = 14;

// A premultiplied image blurred by three box passes (close to a Gaussian of sigma).
void tileBlur(QImage &img, qreal sigma)
{
    // Three box passes of width n add up to a variance of (n * n - 1) / 4, so n is sqrt(4 * sigma
    // * sigma + 1), and half of it, rounded, is the radius. A sigma of 10.89 gives an n of about
    // 21.8, a radius of 11 and a window of 23.
    const int r = std::max(1, int(std::lround(std::sqrt(4 * sigma * sigma + 1) / 2)));
    const int w = img.width(), h = img.height();
    QList<quint32> line(std::max(w, h));
    auto pass = [&](bool horizontal) {
        const int len = horizontal ? w : h, lines = horizontal ? h : w;
        for (int l = 0; l < lines; ++l) {
            auto at = [&](int i) -> quint32 & {
                return horizontal ? reinterpret_cast<quint32 *>(img.scanLine(l))[i]
                                  : reinterpret_cast<quint32 *>(img.scanLine(i))[l];
            };
            // The pass writes its results back into the image, while the moving window still has
            // to subtract original values behind it, so each line is copied first.
            for (int i = 0; i < len; ++i)
                line[i] = at(i);
            int sum[4] = { 0, 0, 0, 0 };
            auto add = [&](quint32 px, int sign) {
                for (int c = 0; c < 4; ++c)
                    sum[c] += sign * int((px >> (8 * c)) & 0xFF);
            };
            for (int i = -r; i <= r; ++i)
                if (i >= 0 && i < len)
                    add(line[i], 1);
            // The divisor stays the full window even at the ends of a line, so pixels outside
            // count as transparent: with r = 1, a line beginning 255, 255 gives (0 + 255 + 255) /
            // 3 = 170 at its first pixel.
            const int span = 2 * r + 1;
            for (int i = 0; i < len; ++i) {
                quint32 out = 0;
                for (int c = 0; c < 4; ++c)
                    out |= quint32(std::clamp(sum[c] / span, 0, 255)) << (8 * c);
                at(i) = out;
                // Slides the window on for the next pixel: one value enters ahead and one leaves
                // behind, so the cost per pixel does not grow with the radius.
                if (i + r + 1 < len)
                    add(line[i + r + 1], 1);
                if (i - r >= 0)
                    add(line[i - r], -1);
            }
        }
    };
    for (int k = 0; k < 3; ++k) {
        pass(true);
        pass(false);
    }
}
} // namespace

MascotTile::MascotTile(int variant, QString language, bool dimmed, QWidget *parent)
    : QWidget(parent)
    , m_variant(variant)
    , m_language(std::move(language))
    , m_dimmed(dimmed)
{ }

MascotTile::Colours MascotTile::coloursFor(int variant)
{
    static const Colours table[6] = { { QColor(0x4F8CFF), QColor(0x8B5CF6) }, { QColor(0xFB923C), QColor(0xF43F5E) },
        { QColor(0x22D3EE), QColor(0x34D399) }, { QColor(0x6366F1), QColor(0x0F172A) },
        { QColor(0xFBBF24), QColor(0xB45309) }, { QColor(0xF472B6), QColor(0x8B5CF6) } };
    // The clamp keeps the index inside the table: -1 gives the first pair and 9 the last.
    return table[std::clamp(variant, 0, 5)];
}

QRectF MascotTile::boxIn(const QRectF &rect)
{
    return rect.adjusted(kTileSideRoom, kTileTopRoom, -kTileSideRoom, -kTileBottomRoom);
}

void MascotTile::paintEvent(QPaintEvent *)
{
    QPainter p(this);
    p.setRenderHint(QPainter::Antialiasing);
    const Colours c = coloursFor(m_variant);
    const QRectF box = boxIn(QRectF(rect()));
    if (box.width() <= 0 || box.height() <= 0)
        return;

    // The soft glow: the main colour at 35 %, 10 down, blur 18, drawn 8 inside the box.
    const qreal dpr = arcadePaintScale(p, this);
    const QSize pixels = (QSizeF(size()) * dpr).toSize();
    // Size and ratio are enough as a key, because the variant, and with it the colour, is fixed at
    // construction. A setter for it would have to drop this image.
    if (m_glow.size() != pixels || m_glow.devicePixelRatio() != dpr) {
        m_glow = QImage(pixels, QImage::Format_ARGB32_Premultiplied);
        m_glow.fill(Qt::transparent);
        m_glow.setDevicePixelRatio(dpr);
        QPainter g(&m_glow);
        g.setRenderHint(QPainter::Antialiasing);
        g.setPen(Qt::NoPen);
        g.setBrush(kit::alpha(c.main, 0.35));
        g.drawRoundedRect(box.adjusted(8, 8, -8, -8).translated(0, 10), 8, 8);
        g.end();
        // tileBlur counts in image pixels, hence the factor: the sigma is about 10.9 at ratio 1
        // and 21.8 at ratio 2. The painter has to have ended by now, as the blur writes to the
        // pixels directly.
        tileBlur(m_glow, (18 * 0.57735 + 0.5) * dpr);
    }
    // The hard side colour 5 below the box, then the glow.
    p.setPen(Qt::NoPen);
    p.setBrush(c.side);
    p.drawRoundedRect(box.translated(0, 5), 16, 16);
    p.drawImage(QPointF(0, 0), m_glow);

    QLinearGradient fill(box.topLeft(), box.bottomLeft());
    fill.setColorAt(0, kit::blend(kit::alpha(c.main, 0.28), QColor(0x1B2036)));
    fill.setColorAt(1, QColor(0x0F1322));
    p.setBrush(fill);
    p.setPen(QPen(kit::alpha(c.main, 0.6), 2));
    // The 2 wide pen reaches 1 beyond its path, so the inset of 1 and the radius of 15 put its
    // outer edge on the box with radius 16.
    p.drawRoundedRect(box.adjusted(1, 1, -1, -1), 15, 15);

    const qreal side = 0.58 * box.width();
    p.setOpacity(m_dimmed ? 0.3 : 1.0);
    OwlMascot::paintOwl(p, QRectF(box.center() - QPointF(side / 2, side / 2), QSizeF(side, side)), m_language);
}

// ---------------------------------------------------------------- SpotlightCard

SpotlightCard::SpotlightCard(
    QWidget *leading, QString title, QWidget *subtitle, QWidget *trailing, std::function<void()> onTap, QWidget *parent)
    : QWidget(parent)
    , m_title(std::move(title))
    , m_onTap(std::move(onTap))
{
    const Palette &pal = appPalette();
    auto *row = new QHBoxLayout(this);
    row->setContentsMargins(8, 8, 8, 8);
    row->setSpacing(0);
    // leading, subtitle and trailing may be null. The gap of 12 is added either way, so a title
    // without a leading element starts 20 from the edge. The layout makes the widgets it is given
    // children of the card.
    if (leading)
        row->addWidget(leading, 0, Qt::AlignVCenter);
    row->addSpacing(12);
    auto *col = new QVBoxLayout;
    col->setContentsMargins(0, 0, 0, 0);
    col->setSpacing(0);
    auto *titleText = new ClampedText(m_title, kit::font(14, 700), pal.text, 1);
    titleText->setObjectName(QStringLiteral("spotlight_title"));
    col->addWidget(titleText);
    if (subtitle) {
        col->addSpacing(2);
        col->addWidget(subtitle);
    }
    row->addLayout(col, 1);
    if (trailing) {
        row->addSpacing(8);
        row->addWidget(trailing, 0, Qt::AlignVCenter);
    }
    setCursor(Qt::PointingHandCursor);
}

void SpotlightCard::paintEvent(QPaintEvent *)
{
    if (!m_press.pressed())
        return;
    QPainter p(this);
    p.setRenderHint(QPainter::Antialiasing);
    p.setPen(Qt::NoPen);
    p.setBrush(kit::alpha(appPalette().text, 0.10));
    p.drawRoundedRect(QRectF(rect()), 14, 14);
}

void SpotlightCard::mousePressEvent(QMouseEvent *e)
{
    if (e->button() == Qt::LeftButton && m_press.down())
        update();
}

void SpotlightCard::mouseMoveEvent(QMouseEvent *e)
{
    if (m_press.moved(rect().contains(e->position().toPoint())))
        update();
}

void SpotlightCard::mouseReleaseEvent(QMouseEvent *e)
{
    if (e->button() != Qt::LeftButton)
        return;
    bool tapped = false;
    if (m_press.up(rect().contains(e->position().toPoint()), &tapped))
        update();
    if (tapped && m_onTap) {
        // Runs a copy, because the callback may delete the card and m_onTap with it. For the same
        // reason update() comes earlier and no member is touched afterwards.
        auto tap = m_onTap;
        tap();
    }
}
