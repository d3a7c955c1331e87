/*
 * Draws an analog clock with a value-like painter that can work on a given QPainter and square,
 * and wraps it in a fixed-size widget. The widget keeps just the time and makes a fresh painter on
 * each paint event, so it picks up the palette current at that moment.
 */
#include "duels/match_clock_face.h"

#include "ui/kit/kit_style.h"
#include "ui/learning/quiz_controls/quiz_help_controls.h"
#include "ui/theme/palette.h"

#include <QPainter>

// Keeps a pointer to the palette, not a copy, so the palette must outlive the painter.
MatchClockFacePainter::MatchClockFacePainter(int hour, int minute, const Palette &palette)
    : m_hour(hour)
    , m_minute(minute)
    , m_palette(&palette)
{ }

void MatchClockFacePainter::paint(QPainter &p, const QRectF &square) const
{
    const Palette &pal = *m_palette;
    // The margin of 4 leaves room for the rim's pen: a 150 square gives r = 71, while a side of 8
    // or less leaves nothing to draw.
    const qreal r = std::min(square.width(), square.height()) / 2 - 4;
    if (r <= 0)
        return;
    const QPointF c = square.center();
    const auto along = [&c](qreal degrees, qreal distance) { return ClockFacePainter::along(c, degrees, distance); };
    p.save();
    p.setRenderHint(QPainter::Antialiasing);
    p.setPen(Qt::NoPen);
    p.setBrush(pal.isDark ? QColor::fromRgba(0x14FFFFFF) : QColor::fromRgba(0x140F172A));
    p.drawEllipse(c, r, r);
    p.setBrush(Qt::NoBrush);
    p.setPen(QPen(kit::alpha(pal.accent, 0.5), 2));
    p.drawEllipse(c, r, r);
    p.setPen(QPen(pal.textMuted, 2));
    // At r = 71 the ticks run from 62 to 68, just inside the rim.
    for (int j = 0; j < 12; ++j)
        p.drawLine(along(j * 30.0, r - 9), along(j * 30.0, r - 3));
    p.setPen(QPen(pal.text, 4.5, Qt::SolidLine, Qt::RoundCap));
    p.drawLine(c, along(ClockFacePainter::hourHandAngle(m_hour, m_minute), 0.5 * r));
    p.setPen(QPen(pal.accent, 3, Qt::SolidLine, Qt::RoundCap));
    p.drawLine(c, along(ClockFacePainter::minuteHandAngle(m_minute), 0.8 * r));
    p.setPen(Qt::NoPen);
    p.setBrush(pal.text);
    p.drawEllipse(c, 3.5, 3.5);
    p.restore();
}

bool MatchClockFacePainter::shouldRepaint(const MatchClockFacePainter &old) const
{
    return old.m_hour != m_hour || old.m_minute != m_minute || old.m_palette->isDark != m_palette->isDark;
}

MatchClockFace::MatchClockFace(int hour, int minute, QWidget *parent)
    : QWidget(parent)
    , m_hour(hour)
    , m_minute(minute)
{
    setObjectName(QStringLiteral("matchClockFace"));
    setFixedSize(150, 150);
    // The minute is padded to two digits, so 7 and 5 read as "7:05".
    setAccessibleName(QStringLiteral("%1:%2").arg(hour).arg(minute, 2, 10, QLatin1Char('0')));
}

void MatchClockFace::paintEvent(QPaintEvent *)
{
    QPainter p(this);
    MatchClockFacePainter(m_hour, m_minute, appPalette()).paint(p, QRectF(rect()));
}
