#include "ui/painters/spotlight_art_painter.h"

#include "ui/kit/kit_style.h"

#include <QPainter>

SpotlightArtPainter::SpotlightArtPainter(QString icon, QColor colour)
    : m_icon(std::move(icon))
    , m_colour(std::move(colour))
{ }

void SpotlightArtPainter::paint(QPainter &p, const QRectF &rect) const
{
    const qreal side = qMin(qMin(rect.width(), rect.height()) * 0.55, 56.0);
    const QRectF box(rect.center().x() - side / 2, rect.center().y() - side / 2, side, side);
    kit::paintIcon(p, box, m_icon, m_colour);
}
