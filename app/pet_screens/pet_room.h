#pragma once

#include <QPixmap>
#include <QRectF>
#include <QString>
#include <QWidget>

class QPainter;

// Draws the furniture of a pet room (kitchen, bath, bed, garden; home and any other name draw
// nothing) in a 400 × 220 design space that keeps its proportions, centred across and standing on
// the bottom edge. The set is static, so it is drawn once per room, size and pixel ratio into a
// pixmap of the design box alone (the rest of the area is empty) that later paints copy.
class PetRoomPainter {
public:
    explicit PetRoomPainter(QString room) : m_room(std::move(room)) {}
    QString room() const { return m_room; }
    void paint(QPainter &p, const QRectF &rect) const;
    bool shouldRepaint(const PetRoomPainter &old) const { return m_room != old.m_room; }
    bool drawsSomething() const;
    // Where the design space lands in an area.
    static QRectF roomBox(const QRectF &rect);
    // The picture for an area of size at dpr and where its top-left lies in the area (on whole
    // device pixels, so it is the same as drawing the set there).
    struct Picture {
        QPixmap pixmap;
        QPointF offset;
    };
    Picture picture(QSize size, qreal dpr) const;
    QPixmap pixmap(QSize size, qreal dpr) const { return picture(size, dpr).pixmap; }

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
