/*
 * Paints four fixed furniture sets from rectangles, circles and SVG path strings in one 400 × 220
 * coordinate system. roomDraw turns the room name into a drawing function, and its null answer is
 * what makes paint do nothing. paint rounds the area up to whole logical pixels, asks picture for
 * a pixmap and copies it at the offset that comes with it. Parsed paths and finished pictures sit
 * in function-local statics without a lock, shared by all painters, so painting has to stay on one
 * thread. PetRoomLayer turns the name into a size policy and gives the lower part of its area to a
 * short-lived painter.
 */
#include "pet_screens/pet_room.h"

#include "ui/painters/svg_path.h"

#include <QHash>
#include <QPainter>
#include <QPixmap>
#include <cmath>

namespace {

// The reference points into the hash, and a later insert may move the entries: use it before
// asking for another path, as shape does.
const QPainterPath &roomPath(const QString &data)
{
    static QHash<QString, QPainterPath> paths; // parsed once for the process
    auto it = paths.find(data);
    if (it == paths.end())
        it = paths.insert(data, svgPathToPath(data));
    return *it;
}

// The opacity multiplies the alpha the colour already has: 0xFFEF4444 at 0.85 ends at 0.85, a
// half-transparent colour at 0.5 ends near a quarter.
QColor argb(quint32 c, double opacity = 1)
{
    QColor colour = QColor::fromRgba(c);
    colour.setAlphaF(float(colour.alphaF() * std::clamp(opacity, 0.0, 1.0)));
    return colour;
}

// An outlineColour of 0 means no outline. The stroke is centred on the edge, so an outline of 3
// reaches 1.5 units outside the box; opacity applies to the fill alone.
void box(QPainter &p, quint32 colour, double x, double y, double w, double h, double opacity = 1, double outline = 0,
    quint32 outlineColour = 0, double radius = 0)
{
    QPainterPath path;
    path.addRoundedRect(QRectF(x, y, w, h), radius, radius);
    p.fillPath(path, argb(colour, opacity));
    if (outlineColour)
        p.strokePath(path, QPen(argb(outlineColour), outline));
}

void disc(QPainter &p, double cx, double cy, double r, quint32 colour, double opacity = 1, double outline = 0,
    quint32 outlineColour = 0)
{
    QPainterPath path;
    path.addEllipse(QPointF(cx, cy), r, r);
    p.fillPath(path, argb(colour, opacity));
    if (outlineColour)
        p.strokePath(path, QPen(argb(outlineColour), outline));
}

void shape(QPainter &p, const QString &data, quint32 colour, double outline = 0, quint32 outlineColour = 0)
{
    const QPainterPath &path = roomPath(data);
    p.fillPath(path, argb(colour));
    if (outlineColour) {
        QPen pen(argb(outlineColour), outline);
        pen.setJoinStyle(Qt::RoundJoin);
        p.strokePath(path, pen);
    }
}

void kitchen(QPainter &p)
{
    box(p, 0xFFF1E3C8, 0, 150, 400, 70);
    box(p, 0xFFC9A77A, 0, 146, 400, 8);
    box(p, 0xFFE8F1F7, 296, 40, 74, 114, 1, 3, 0xFF9FB3C4, 8);
    // drawLine uses the painter's pen, unlike fillPath and strokePath in the helpers, so a pen is
    // set for this one line and dropped again.
    p.setPen(QPen(argb(0xFF9FB3C4), 3));
    p.drawLine(QPointF(296, 86), QPointF(370, 86));
    p.setPen(Qt::NoPen);
    box(p, 0xFF9FB3C4, 356, 56, 5, 20, 1, 0, 0, 2);
    box(p, 0xFF9FB3C4, 356, 98, 5, 26, 1, 0, 0, 2);
    box(p, 0xFFB5835A, 20, 96, 120, 54, 1, 0, 0, 6);
    box(p, 0xFFC99A70, 28, 104, 50, 40, 1, 0, 0, 4);
    box(p, 0xFFC99A70, 84, 104, 50, 40, 1, 0, 0, 4);
    disc(p, 50, 86, 10, 0xFF475569);
    box(p, 0xFF475569, 58, 83, 18, 4, 1, 0, 0, 2);
    disc(p, 104, 88, 8, 0xFFEF4444, 0.85);
}

void bath(QPainter &p)
{
    // The tiles go on one layer at about 35 %, so the joints do not add up where tiles overlap.
    {
        QImage tiles(QSize(400, 220) * 2, QImage::Format_ARGB32_Premultiplied);
        tiles.setDevicePixelRatio(2);
        tiles.fill(Qt::transparent);
        QPainter tp(&tiles);
        for (int y = 0; y < 220; y += 26)
            for (int x = 0; x < 400; x += 26) {
                // The full 26-unit square goes down first and a lighter 25-unit one over it, which
                // leaves a joint one unit wide at the right and bottom. The last column starts at
                // 390 and the last row at 208, so both run past the image and are cut there.
                box(tp, 0xFFD6F0FB, x, y, 26, 26);
                box(tp, 0xFFE9F8FE, x, y, 25, 25);
            }
        // Painting on the image has to end before the image is read as a source below.
        tp.end();
        p.save();
        p.setOpacity(p.opacity() * (0x59 / 255.0));
        p.drawImage(QRectF(0, 0, 400, 220), tiles);
        p.restore();
    }
    box(p, 0xFFB8E1F2, 0, 168, 400, 52);
    shape(p, QStringLiteral("M228 120 h150 v30 q0 34 -40 34 h-70 q-40 0 -40 -34 Z"), 0xFFFFFFFF, 4, 0xFF9CC9DE);
    p.setPen(Qt::NoPen);
    p.setBrush(argb(0xFFA5DCF3));
    // The two numbers are radii: the water spans 231 to 375 across, just inside the tub's rim from
    // 228 to 378.
    p.drawEllipse(QPointF(303, 122), 72, 8);
    for (const auto &[x, y, r] : { std::tuple { 262.0, 112.0, 9.0 }, { 290.0, 106.0, 12.0 }, { 320.0, 110.0, 10.0 },
             { 344.0, 104.0, 8.0 } })
        disc(p, x, y, r, 0xFFFFFFFF, 1, 2, 0xFFCDEAF7);
    box(p, 0xFFE6F6FD, 40, 60, 54, 70, 1, 3, 0xFF9CC9DE, 27);
}

void bed(QPainter &p)
{
    box(p, 0xFF3B2F6B, 0, 160, 400, 60, 0.55);
    box(p, 0xFF1E1B4B, 250, 34, 90, 70, 1, 4, 0xFFA5B4FC, 8);
    disc(p, 314, 56, 10, 0xFFFEF3C7);
    // This disc has the window's own fill colour and sits 5 right and 4 up of the pale one, so it
    // cuts a crescent out of it. If the window's colour changes, this one must follow.
    disc(p, 319, 52, 9, 0xFF1E1B4B);
    disc(p, 270, 50, 1.6, 0xFFFFFFFF);
    disc(p, 290, 78, 1.4, 0xFFFFFFFF);
    disc(p, 326, 88, 1.2, 0xFFFFFFFF);
    box(p, 0xFF7C6BD9, 230, 120, 160, 44, 1, 0, 0, 10);
    box(p, 0xFFEDE9FE, 236, 104, 46, 24, 1, 0, 0, 10);
    box(p, 0xFF5B4BB5, 222, 98, 12, 70, 1, 0, 0, 5);
    box(p, 0xFFA78BFA, 40, 110, 40, 54, 1, 0, 0, 6);
    shape(p, QStringLiteral("M48 80 h24 l8 30 h-40 Z"), 0xFFFDE68A);
    box(p, 0xFF78716C, 58, 110, 4, 10);
}

void garden(QPainter &p)
{
    shape(p, QStringLiteral("M0 170 Q100 150 200 166 T400 160 V220 H0 Z"), 0xFF7CCF6A);
    shape(p, QStringLiteral("M0 186 Q120 172 230 186 T400 180 V220 H0 Z"), 0xFF5FB653);
    box(p, 0xFF8B5A2B, 300, 70, 14, 100, 1, 0, 0, 5);
    disc(p, 307, 66, 40, 0xFF4CAF50);
    disc(p, 282, 82, 26, 0xFF43A047);
    disc(p, 334, 84, 24, 0xFF43A047);
    disc(p, 294, 60, 5, 0xFFEF4444);
    disc(p, 322, 74, 5, 0xFFEF4444);
    // The slats start at 14, 22 apart, so the ninth runs from 190 to 200, within the rail from 10
    // to 210 that is drawn over them next.
    for (int j = 0; j < 9; ++j)
        box(p, 0xFFFEF3C7, 14 + 22 * j, 132, 10, 44, 1, 1.5, 0xFFD6C38C, 3);
    box(p, 0xFFFEF3C7, 10, 146, 200, 6, 1, 1.5, 0xFFD6C38C, 3);
    for (const auto &[x, y, c] : { std::tuple { 60.0, 192.0, 0xFFF472B6u }, { 120.0, 198.0, 0xFFFBBF24u },
             { 180.0, 190.0, 0xFFA78BFAu }, { 240.0, 200.0, 0xFFF472B6u } }) {
        disc(p, x, y, 5, c);
        disc(p, x, y, 2, 0xFFFDE047);
    }
}

using RoomDraw = void (*)(QPainter &);

// The match is exact and case-sensitive. A new room needs its function and a branch here;
// drawsSomething and picture then follow by themselves.
RoomDraw roomDraw(const QString &room)
{
    if (room == QLatin1String("kitchen"))
        return kitchen;
    if (room == QLatin1String("bath"))
        return bath;
    if (room == QLatin1String("bed"))
        return bed;
    if (room == QLatin1String("garden"))
        return garden;
    return nullptr;
}

} // namespace

bool PetRoomPainter::drawsSomething() const { return roomDraw(m_room) != nullptr; }

QRectF PetRoomPainter::roomBox(const QRectF &rect)
{
    // The smaller ratio wins, so the set fits both ways. An area of 800 × 600 gives min(2, 2.73) =
    // 2: a box of 800 × 440 whose top is at 160.
    const double s = std::min(rect.width() / 400, rect.height() / 220);
    return QRectF(rect.left() + (rect.width() - 400 * s) / 2, rect.bottom() - 220 * s, 400 * s, 220 * s);
}

PetRoomPainter::Picture PetRoomPainter::picture(QSize size, qreal dpr) const
{
    // The set is static: one picture per room, size and pixel ratio, the last few kept.
    struct Key {
        QString room;
        QSize size;
        // The pixel ratio in hundredths (1.25 becomes 125), so that keys compare as integers and
        // not as floating-point values.
        int dpr100;
        bool operator==(const Key &o) const = default;
    };
    static QList<std::pair<Key, Picture>> cache;
    const Key key { m_room, size, int(std::lround(dpr * 100)) };
    // A hit keeps its place in the list, so the entry dropped below is the one drawn longest ago,
    // even if it was used recently.
    for (const auto &[k, pic] : std::as_const(cache))
        if (k == key)
            return pic;
    Picture pic;
    if (const RoomDraw draw = roomDraw(m_room)) {
        // Only the box the set stands in (and a little for its outlines) is drawn and copied:
        // in a wide or tall area most of it is empty. Its corner sits on a whole device pixel, so
        // every shape covers the same pixels as in a picture of the whole area.
        const QRectF r = roomBox(QRectF(QPointF(0, 0), QSizeF(size)));
        // The two-point QRect counts its bottom-right corner as inside, hence the - 1. For 1000 ×
        // 220 at ratio 1 the box runs from 300 to 700, so columns 296 to 703 are kept: 408 pixels
        // instead of 1000.
        const QRect device = QRect(QPoint(0, 0), size * dpr)
                                 .intersected(QRect(QPoint(int(std::floor((r.left() - 4) * dpr)), int(std::floor((r.top() - 4) * dpr))),
                                     QPoint(int(std::ceil((r.right() + 4) * dpr)) - 1, int(std::ceil((r.bottom() + 4) * dpr)) - 1)));
        pic.offset = QPointF(device.topLeft()) / dpr;
        // At least one pixel, because a painter cannot open a null pixmap.
        pic.pixmap = QPixmap(device.size().expandedTo(QSize(1, 1)));
        pic.pixmap.setDevicePixelRatio(dpr);
        pic.pixmap.fill(Qt::transparent);
        QPainter p(&pic.pixmap);
        p.setRenderHint(QPainter::Antialiasing);
        p.setPen(Qt::NoPen);
        // Moves first and scales second, so design point (0, 0) lands on the box's corner inside
        // the cropped pixmap. One factor serves both axes because roomBox keeps the proportions.
        p.translate(r.topLeft() - pic.offset);
        p.scale(r.width() / 400, r.width() / 400);
        draw(p);
    }
    cache.prepend({ key, pic });
    if (cache.size() > 12)
        cache.removeLast();
    return pic;
}

void PetRoomPainter::paint(QPainter &p, const QRectF &rect) const
{
    if (!drawsSomething() || rect.width() < 1 || rect.height() < 1)
        return;
    const qreal dpr = p.device() ? p.device()->devicePixelRatioF() : 1.0;
    const QSize size(int(std::ceil(rect.width())), int(std::ceil(rect.height())));
    const Picture pic = picture(size, dpr);
    p.drawPixmap(rect.topLeft() + pic.offset, pic.pixmap);
}

PetRoomLayer::PetRoomLayer(QString room, QWidget *parent) : QWidget(parent)
{
    setObjectName(QStringLiteral("petRoomLayer"));
    setAttribute(Qt::WA_TransparentForMouseEvents);
    setRoom(room);
}

void PetRoomLayer::setRoom(const QString &room)
{
    // A null name marks a layer that has no room yet, so the constructor's call gets past the
    // equality test below whatever name it brings.
    const bool first = m_room.isNull();
    if (!first && room == m_room)
        return;
    // Stores a non-null string even for a null name, so that the "no room yet" state cannot come
    // back.
    m_room = room.isNull() ? QString(QLatin1String("")) : room;
    if (m_room == QLatin1String("home")) {
        setMaximumSize(0, 0);
        setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Fixed);
    } else {
        setMaximumSize(QWIDGETSIZE_MAX, QWIDGETSIZE_MAX);
        setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Expanding);
    }
    // sizeHint and the size policy depend on the room, so the layout has to ask for them again.
    updateGeometry();
    update();
}

QRectF PetRoomLayer::roomRect() const
{
    if (m_room == QLatin1String("home"))
        return QRectF();
    return QRectF(0, height() * 0.3, width(), height() * 0.7);
}

QSize PetRoomLayer::sizeHint() const { return m_room == QLatin1String("home") ? QSize(0, 0) : QSize(100, 100); }

void PetRoomLayer::paintEvent(QPaintEvent *)
{
    if (m_room == QLatin1String("home"))
        return;
    QPainter p(this);
    PetRoomPainter(m_room).paint(p, roomRect());
}
