/*
 * Draws an animal face that can hop and smile, and animates it in a widget. MascotView holds the
 * animal, language and cheer level, and its paintEvent builds a new MascotPainter from them on
 * every repaint. The painter derives all positions from the centre and half the shorter side of
 * the box, and layers glow, ears, head, face, sparkles and flag in that order. The cheer level
 * alone drives the movement: cheer() changes it over time and asks for a repaint after each
 * change.
 */
#include "ui/painters/onboarding_mascot.h"

#include "ui/kit/kit_style.h"
#include "ui/learn_lang_flag.h"
#include "ui/theme/palette.h"

#include <QPainter>
#include <QPainterPath>
#include <QRadialGradient>
#include <QVariantAnimation>
#include <cmath>

namespace {

struct Coat {
    QColor fur, face, ears, eyePatch, nose;
};

Coat coatOf(MascotAnimal animal)
{
    switch (animal) {
    case MascotAnimal::panda:
        return {QColor(0xF5, 0xF5, 0xF4), QColor(0xFF, 0xFF, 0xFF), QColor(0x29, 0x25, 0x24), QColor(0x29, 0x25, 0x24),
                QColor(0x29, 0x25, 0x24)};
    case MascotAnimal::fox:
        // The invalid eyePatch colour means no patch; paint tests it with isValid and then also
        // picks the dark pupil.
        return {QColor(0xF9, 0x73, 0x16), QColor(0xFF, 0xF7, 0xED), QColor(0xEA, 0x58, 0x0C), QColor(), QColor(0x29, 0x25, 0x24)};
    case MascotAnimal::otter:
        return {QColor(0x92, 0x60, 0x3A), QColor(0xE7, 0xC9, 0xA9), QColor(0x78, 0x4A, 0x2A), QColor(), QColor(0x3F, 0x2A, 0x1D)};
    }
    // Reached only for a value without a case above, and then all five colours are invalid, so a
    // new animal needs its own case.
    return {};
}

} // namespace

void MascotPainter::paint(QPainter &p, const QRectF &rect) const
{
    p.save();
    p.setRenderHint(QPainter::Antialiasing);
    const QPointF c = rect.center();
    const qreal r = qMin(rect.width(), rect.height()) / 2;

    QRadialGradient glow(c, r);
    QColor inner = m_glow;
    inner.setAlphaF(0.20);
    QColor outer = m_glow;
    outer.setAlphaF(0.0);
    glow.setColorAt(0, inner);
    glow.setColorAt(1, outer);
    p.setPen(Qt::NoPen);
    p.setBrush(glow);
    p.drawEllipse(c, r, r);

    const Coat coat = coatOf(m_animal);
    // Negative is upwards. At r = 95 a full cheer lifts the head, and the flag with it, by 11.4,
    // while the glow and sparkles stay put.
    const qreal hop = -m_cheer * r * 0.12;
    const QPointF head(c.x(), c.y() + r * 0.08 + hop);
    const qreal hr = r * 0.52;

    // Ears.
    p.setBrush(coat.ears);
    if (m_animal == MascotAnimal::fox) {
        for (int side : {-1, 1}) {
            QPainterPath ear;
            // Both base points lie inside the head's ellipse, so the head drawn next hides the
            // base and only the tip stands out.
            ear.moveTo(head + QPointF(side * hr * 0.95, -hr * 0.25));
            ear.lineTo(head + QPointF(side * hr * 0.75, -hr * 1.25));
            ear.lineTo(head + QPointF(side * hr * 0.20, -hr * 0.80));
            ear.closeSubpath();
            p.drawPath(ear);
        }
    } else {
        const qreal er = m_animal == MascotAnimal::panda ? hr * 0.34 : hr * 0.24;
        for (int side : {-1, 1})
            p.drawEllipse(head + QPointF(side * hr * 0.72, -hr * 0.72), er, er);
    }

    // Head and muzzle.
    p.setBrush(coat.fur);
    p.setPen(QPen(kit::alpha(QColor(0, 0, 0), 0.10), 1.5));
    p.drawEllipse(head, hr, hr * 0.92);
    p.setPen(Qt::NoPen);
    p.setBrush(coat.face);
    p.drawEllipse(head + QPointF(0, hr * 0.32), hr * 0.55, hr * 0.42);

    // Eyes: happy arcs while cheering, round eyes otherwise.
    for (int side : {-1, 1}) {
        const QPointF eye = head + QPointF(side * hr * 0.38, -hr * 0.08);
        if (coat.eyePatch.isValid()) {
            p.setBrush(coat.eyePatch);
            p.save();
            p.translate(eye);
            p.rotate(side * -25);
            p.drawEllipse(QPointF(0, 0), hr * 0.22, hr * 0.16);
            p.restore();
        }
        // A patch has the same dark colour as the normal pupil, which would vanish on it, so the
        // pupil turns white.
        const QColor pupil = coat.eyePatch.isValid() ? QColor(Qt::white) : QColor(0x29, 0x25, 0x24);
        if (m_cheer > 0.05) {
            p.setPen(QPen(pupil, hr * 0.07, Qt::SolidLine, Qt::RoundCap));
            p.setBrush(Qt::NoBrush);
            // Qt counts arc angles in sixteenths of a degree, anticlockwise from three o'clock: 0
            // to 180 is the upper half, an arch. The mouth below spans 200 to 340, the lower part.
            p.drawArc(QRectF(eye.x() - hr * 0.1, eye.y() - hr * 0.06, hr * 0.2, hr * 0.16), 0, 180 * 16);
            p.setPen(Qt::NoPen);
        } else {
            p.setBrush(pupil);
            p.drawEllipse(eye, hr * 0.07, hr * 0.08);
        }
    }

    // Nose, smile and cheeks.
    p.setBrush(coat.nose);
    p.drawEllipse(head + QPointF(0, hr * 0.18), hr * 0.09, hr * 0.065);
    p.setPen(QPen(coat.nose, hr * 0.05, Qt::SolidLine, Qt::RoundCap));
    p.setBrush(Qt::NoBrush);
    const qreal smile = hr * (0.16 + 0.06 * m_cheer);
    p.drawArc(QRectF(head.x() - smile, head.y() + hr * 0.14, smile * 2, smile * 1.5), 200 * 16, 140 * 16);
    p.setPen(Qt::NoPen);
    p.setBrush(QColor(0xFB, 0x71, 0x85, 90));
    for (int side : {-1, 1})
        p.drawEllipse(head + QPointF(side * hr * 0.58, hr * 0.22), hr * 0.12, hr * 0.08);

    // Sparkles while cheering.
    if (m_cheer > 0.05) {
        p.setPen(QPen(kit::alpha(m_glow, 0.9), 3, Qt::SolidLine, Qt::RoundCap));
        for (int side : {-1, 1}) {
            const QPointF s = c + QPointF(side * r * 0.72, -r * 0.55);
            const qreal len = r * 0.08 * m_cheer;
            p.drawLine(s - QPointF(len, 0), s + QPointF(len, 0));
            p.drawLine(s - QPointF(0, len), s + QPointF(0, len));
        }
    }

    // The learned language, as a small flag by the chin.
    const QSizeF flag(r * 0.36, r * 0.25);
    LearnLangFlagPainter(m_learnLang).paint(p, QRectF(QPointF(c.x() + r * 0.34, c.y() + r * 0.42 + hop), flag));
    p.restore();
}

MascotView::MascotView(QWidget *parent) : QWidget(parent)
{
    setObjectName(QStringLiteral("mascot"));
    setFixedSize(190, 190);
}

void MascotView::setAnimal(MascotAnimal animal)
{
    m_animal = animal;
    update();
}

void MascotView::setLearnLang(const QString &code)
{
    m_learnLang = code;
    update();
}

void MascotView::cheer()
{
    // Counted before the animation check, so a cheer without animation counts too. In that case
    // the face stays at the full cheer level.
    ++m_cheers;
    if (kit::animationsOff()) {
        m_cheer = 1;
        update();
        return;
    }
    if (!m_anim) {
        m_anim = new QVariantAnimation(this);
        // Created once and owned by the widget. The end values must stay doubles, as integers
        // would be interpolated in whole steps.
        m_anim->setDuration(700);
        m_anim->setStartValue(0.0);
        m_anim->setEndValue(1.0);
        connect(m_anim, &QVariantAnimation::valueChanged, this, [this](const QVariant &v) {
            // Up and down twice, ending with a smile.
            const qreal t = v.toReal();
            // The level peaks at a quarter and three quarters of the run, 175 and 525 ms, and
            // touches 0 halfway. The sine would also end at 0, so the last step sets 0.4, which is
            // above the 0.05 limit in paint and keeps the happy eyes and small sparkles.
            m_cheer = t >= 1.0 ? 0.4 : std::abs(std::sin(t * M_PI * 2));
            update();
        });
    }
    // Starting a running animation does nothing in Qt, so it is stopped first to let a second
    // cheer begin again from 0.
    m_anim->stop();
    m_anim->start();
}

void MascotView::paintEvent(QPaintEvent *)
{
    QPainter p(this);
    MascotPainter(m_animal, appPalette().accent, m_learnLang, m_cheer).paint(p, QRectF(rect()));
}
