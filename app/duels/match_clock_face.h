#pragma once

#include <QRectF>
#include <QWidget>

class QPainter;
struct Palette;

// The analog clock of a match's clock question, in the colours of a palette: a faint face, an
// accent rim, twelve ticks, the hour and minute hands and a centre dot, in a fixed geometry
// (radius s/2 − 4 for a square of side s).
class MatchClockFacePainter {
public:
    MatchClockFacePainter(int hour, int minute, const Palette &palette);
    void paint(QPainter &painter, const QRectF &square) const;
    // Only the hour, the minute or the theme's brightness change the picture.
    bool shouldRepaint(const MatchClockFacePainter &old) const;
    int hour() const { return m_hour; }
    int minute() const { return m_minute; }

private:
    int m_hour, m_minute;
    const Palette *m_palette;
};

// A 150 × 150 clock face painted by MatchClockFacePainter in the current palette.
class MatchClockFace : public QWidget {
    Q_OBJECT
public:
    MatchClockFace(int hour, int minute, QWidget *parent = nullptr);
    int hour() const { return m_hour; }
    int minute() const { return m_minute; }

protected:
    void paintEvent(QPaintEvent *) override;

private:
    int m_hour, m_minute;
};
