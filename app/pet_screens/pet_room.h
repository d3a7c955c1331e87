#pragma once

#include <QRectF>
#include <QString>
#include <QWidget>

class QPainter;

// Draws the furniture of a pet room; the rooms' art comes with the pet's own screens.
class PetRoomPainter {
public:
    explicit PetRoomPainter(QString room) : m_room(std::move(room)) {}
    QString room() const { return m_room; }
    void paint(QPainter &p, const QRectF &rect) const;

private:
    QString m_room;
};

// The room behind the pet: nothing for "home", else the full width and the lower 70 % of the height.
// Pointer events go through it.
class PetRoomLayer : public QWidget {
    Q_OBJECT
public:
    explicit PetRoomLayer(QString room, QWidget *parent = nullptr);
    QString room() const { return m_room; }
    void setRoom(const QString &room);
    // Where the room is drawn inside the layer's area.
    QRectF roomRect() const;
    QSize sizeHint() const override;

protected:
    void paintEvent(QPaintEvent *) override;

private:
    QString m_room;
};
