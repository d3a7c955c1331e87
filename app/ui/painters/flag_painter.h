#pragma once

#include <QPainterPath>
#include <QRectF>
#include <QString>

class QPainter;

// The closed path through ten points around centre, the first straight up, alternating the outer
// radius and innerRatio times it.
QPainterPath fivePointStar(QPointF centre, qreal outer, qreal innerRatio);

// The flag of a UI or learned language filling its box: "de", "fa", "hi", "zh", "ar", "tr", and
// the British flag for "en" and any other code. Banded flags let each band reach half a unit into
// the next so no seam shows at any size.
class FlagPainter {
public:
    explicit FlagPainter(QString language)
        : m_language(std::move(language))
    { }
    void paint(QPainter &p, const QRectF &rect) const;
    bool shouldRepaint(const FlagPainter &previous) const { return previous.m_language != m_language; }
    QString language() const { return m_language; }

private:
    QString m_language;
};
