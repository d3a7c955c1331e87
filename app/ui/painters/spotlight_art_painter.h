#pragma once

#include <QColor>
#include <QRectF>
#include <QString>

class QPainter;

// The small flat illustration of a home spotlight card, by its icon: a camera (videocam),
// headphones, speech bubbles (mic), a microphone with waves (podcasts), a game pad
// (sports_esports), a moon with a pill (nightlight) and a lightning bolt for any other icon. It
// keeps its size, centred in the box; the card colour fills some of its shapes.
class SpotlightArtPainter {
public:
    SpotlightArtPainter(QString icon, QColor colour);
    void paint(QPainter &p, const QRectF &rect) const;
    // The illustration an icon gets: the icon itself when it has one, else "bolt".
    static QString illustration(const QString &icon);

private:
    QString m_icon;
    QColor m_colour;
};
using SpotIconPainter = SpotlightArtPainter;
