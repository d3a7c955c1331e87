/*
 * Draws small flags from plain shapes scaled to a target rectangle, and shows one in a fixed-size
 * rounded box. The language code selects the branch in the painter, with any unlisted code falling
 * through to the last one. The widget clips to its rounded box while the painter fills it, then
 * strokes the border on top without the clip.
 */
#include "ui/learn_lang_flag.h"

#include <QPainter>
#include <QPainterPath>
#include <cmath>

namespace {

// Ten points 36 degrees apart, starting straight up because y grows downwards. Even points lie on
// the outer radius and odd ones at 0.4 of it: with outer 10 the first is 10 above the centre and
// the next is 4 away from it.
QPainterPath star(QPointF centre, double outer)
{
    QPainterPath path;
    for (int j = 0; j < 10; ++j) {
        const double angle = j * M_PI / 5 - M_PI / 2;
        const double r = (j % 2 == 0) ? outer : outer * 0.4;
        const QPointF pt(centre.x() + r * std::cos(angle), centre.y() + r * std::sin(angle));
        if (j == 0)
            path.moveTo(pt);
        else
            path.lineTo(pt);
    }
    path.closeSubpath();
    return path;
}

void line(QPainter &p, QPointF a, QPointF b, const QColor &c, double width)
{
    p.setPen(QPen(c, width, Qt::SolidLine, Qt::FlatCap));
    p.drawLine(a, b);
}

} // namespace

void LearnLangFlagPainter::paint(QPainter &p, const QRectF &rect) const
{
    // The branches draw from (0, 0) and change pen and brush freely; the restore at the end undoes
    // all of it for the caller.
    p.save();
    p.translate(rect.topLeft());
    const double w = rect.width();
    const double h = rect.height();
    p.setRenderHint(QPainter::Antialiasing, true);
    p.setPen(Qt::NoPen);
    if (m_code == QLatin1String("de")) {
        p.fillRect(QRectF(0, 0, w, h / 3), Qt::black);
        p.fillRect(QRectF(0, h / 3, w, h / 3), QColor(0xDD, 0x00, 0x00));
        p.fillRect(QRectF(0, 2 * h / 3, w, h - 2 * h / 3), QColor(0xFF, 0xCE, 0x00));
    } else if (m_code == QLatin1String("zh")) {
        p.fillRect(QRectF(0, 0, w, h), QColor(0xDE, 0x29, 0x10));
        p.setBrush(QColor(0xFF, 0xDE, 0x00));
        p.drawPath(star({0.17 * w, 0.27 * h}, 0.2 * h));
        const QPointF small[] = {{0.34 * w, 0.1 * h + 0.04 * h},
                                 {0.4 * w, 0.2 * h + 0.04 * h},
                                 {0.4 * w, 0.34 * h + 0.04 * h},
                                 {0.34 * w, 0.44 * h + 0.04 * h}};
        for (const QPointF &c : small)
            p.drawPath(star(c, 0.07 * h));
    } else if (m_code == QLatin1String("tr")) {
        const QColor red(0xE3, 0x0A, 0x17);
        p.fillRect(QRectF(0, 0, w, h), red);
        // The crescent is a white disc partly covered by a red one. The red disc spans from -0.55r
        // to 1.05r around the white centre, so it passes the white edge on the right and leaves
        // 0.45r of white at the left.
        const double r = 0.3 * h;
        p.setBrush(Qt::white);
        p.drawEllipse(QPointF(0.4 * w, h / 2), r, r);
        p.setBrush(red);
        p.drawEllipse(QPointF(0.4 * w + 0.25 * r, h / 2), 0.8 * r, 0.8 * r);
        p.setBrush(Qt::white);
        p.drawEllipse(QPointF(0.58 * w, h / 2), 0.3 * r, 0.3 * r);
    } else {
        const QColor red(0xC8, 0x10, 0x2E);
        p.fillRect(QRectF(0, 0, w, h), QColor(0x01, 0x21, 0x69));
        // The order matters: red goes over the white diagonals, then the upright cross covers
        // both. The white cross is 0.34h wide and the red one 0.2h, which leaves a white edge of
        // 0.07h on each side.
        line(p, {0, 0}, {w, h}, Qt::white, 0.2 * h);
        line(p, {w, 0}, {0, h}, Qt::white, 0.2 * h);
        line(p, {0, 0}, {w, h}, red, 0.07 * h);
        line(p, {w, 0}, {0, h}, red, 0.07 * h);
        line(p, {w / 2, 0}, {w / 2, h}, Qt::white, 0.34 * h);
        line(p, {0, h / 2}, {w, h / 2}, Qt::white, 0.34 * h);
        line(p, {w / 2, 0}, {w / 2, h}, red, 0.2 * h);
        line(p, {0, h / 2}, {w, h / 2}, red, 0.2 * h);
    }
    p.restore();
}

LearnLangFlag::LearnLangFlag(QString code, QWidget *parent) : QWidget(parent), m_painter(std::move(code))
{
    setFixedSize(40, 28);
}

void LearnLangFlag::setCode(const QString &code)
{
    LearnLangFlagPainter next(code);
    // Compared before m_painter is overwritten, as afterwards the codes would always match.
    const bool repaint = next.shouldRepaint(m_painter);
    m_painter = next;
    if (repaint)
        update();
}

void LearnLangFlag::paintEvent(QPaintEvent *)
{
    QPainter p(this);
    p.setRenderHint(QPainter::Antialiasing, true);
    // Inset by half the 0.8 border width, so the outer edge of the stroke falls exactly on the
    // widget's edge.
    const QRectF box(0.4, 0.4, width() - 0.8, height() - 0.8);
    {
        p.save();
        QPainterPath clip;
        clip.addRoundedRect(box, 5, 5);
        p.setClipPath(clip);
        m_painter.paint(p, box);
        p.restore();
    }
    p.setPen(QPen(QColor(0, 0, 0, int(0.18 * 255)), 0.8));
    p.setBrush(Qt::NoBrush);
    p.drawRoundedRect(box, 6, 6);
}
