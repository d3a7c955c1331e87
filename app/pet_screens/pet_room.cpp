#include "pet_screens/pet_room.h"

#include <QPainter>

void PetRoomPainter::paint(QPainter &, const QRectF &) const {}

PetRoomLayer::PetRoomLayer(QString room, QWidget *parent) : QWidget(parent)
{
    setObjectName(QStringLiteral("petRoomLayer"));
    setAttribute(Qt::WA_TransparentForMouseEvents);
    setRoom(room);
}

void PetRoomLayer::setRoom(const QString &room)
{
    const bool first = m_room.isNull();
    if (!first && room == m_room)
        return;
    m_room = room.isNull() ? QString(QLatin1String("")) : room;
    if (m_room == QLatin1String("home")) {
        setMaximumSize(0, 0);
        setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Fixed);
    } else {
        setMaximumSize(QWIDGETSIZE_MAX, QWIDGETSIZE_MAX);
        setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Expanding);
    }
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
