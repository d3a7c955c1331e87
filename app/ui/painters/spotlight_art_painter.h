#pragma once

#include <QColor>
#include <QRectF>
#include <QString>

class QPainter;

// The picture of a home spotlight icon, filling its box in the given colour. Until the painted
// pictures land it draws the icon itself, centred.
class SpotlightArtPainter {
public:
    SpotlightArtPainter(QString icon, QColor colour);
    void paint(QPainter &p, const QRectF &rect) const;

private:
    QString m_icon;
    QColor m_colour;
};
using SpotIconPainter = SpotlightArtPainter;
