/*
 * Paints the small widgets the race boards are made of: a tile drawn from its look and texts, and
 * a row of dots for an allowance. A tile stores its final look from the start; during a change it
 * also holds the look it came from and a progress function, and each paint mixes the two. Whoever
 * builds a tile supplies the tap callback and decides when taps count.
 */
#include "duels/race_board_parts.h"

#include "ui/kit/kit_style.h"
#include "ui/kit/look_changes.h"
#include "ui/learning/quiz_controls/word_game_look.h"
#include "ui/texts/text_lookup.h"

#include <QFontMetricsF>
#include <QMouseEvent>
#include <QPainter>
#include <QTextLayout>
#include <cmath>

RaceTapTile::RaceTapTile(QString objectName, QString text, QString sub, Look look, std::function<void()> onTap, QWidget *parent)
    : QWidget(parent)
    , m_text(std::move(text))
    , m_sub(std::move(sub))
    , m_look(std::move(look))
    , m_onTap(std::move(onTap))
{
    setObjectName(objectName);
    setCursor(m_onTap ? Qt::PointingHandCursor : Qt::ArrowCursor);
    setAccessibleName(m_text);
}

void RaceTapTile::setTappable(bool tappable)
{
    m_tappable = tappable;
    setEnabled(tappable);
}

void RaceTapTile::setLook(Look look)
{
    m_look = std::move(look);
    // Without these two the next paint uses the look as it stands. A caller that wants a fade
    // therefore calls setChange after setLook, not before.
    m_from.reset();
    m_progress = {};
    update();
}

void RaceTapTile::setChange(Look from, std::function<qreal()> progress)
{
    m_from = std::move(from);
    m_progress = std::move(progress);
    repaintUntilSettled(this, [this] { return m_progress() >= 1.0; });
}

void RaceTapTile::mouseReleaseEvent(QMouseEvent *event)
{
    // A release outside the tile is no tap, so a press can be called off by sliding away.
    if (m_tappable && m_onTap && rect().contains(event->position().toPoint()))
        m_onTap();
}

void RaceTapTile::paintEvent(QPaintEvent *)
{
    QPainter p(this);
    p.setRenderHint(QPainter::Antialiasing);
    Look look = m_look;
    if (m_from && m_progress) {
        const qreal t = m_progress();
        look.fill = mixColours(m_from->fill, m_look.fill, t);
        look.ink = mixColours(m_from->ink, m_look.ink, t);
        // A lift going from 0 to 2 is 1 at half progress. Radius, text size, border and shadow are
        // not mixed and take their final values at once.
        look.lift = m_from->lift + (m_look.lift - m_from->lift) * t;
    }
    // The top keeps 3 pixels free, so a tile lifted by 2 still starts 1 pixel inside the widget.
    // With a shadow the bottom gives up 3 more, the distance the shadow is drawn below.
    QRectF r = QRectF(rect()).adjusted(1, 1 + 2, -1, -1 - (look.shadow ? 3 : 0));
    r.translate(0, -look.lift);
    if (look.shadow) {
        p.setPen(Qt::NoPen);
        p.setBrush(*look.shadow);
        p.drawRoundedRect(r.translated(0, 3), look.radius, look.radius);
    }
    if (look.fillBottom) {
        QLinearGradient g(r.topLeft(), r.bottomLeft());
        g.setColorAt(0, look.fill);
        g.setColorAt(1, *look.fillBottom);
        p.setBrush(g);
    } else {
        p.setBrush(look.fill);
    }
    p.setPen(look.border ? QPen(*look.border, 1.5) : QPen(Qt::NoPen));
    p.drawRoundedRect(r, look.radius, look.radius);
    // The server's words read left to right whatever the screen's direction.
    p.setLayoutDirection(Qt::LeftToRight);
    QFont f = kit::font(look.textSize, look.textWeight);
    QFont sf = kit::font(look.subSize, 600);
    const QFontMetricsF fm(f);
    const QFontMetricsF sfm(sf);
    const QRectF inner = r.adjusted(4, 3, -4, -3);
    const qreal subHeight = m_sub.isEmpty() ? 0 : sfm.height();
    QRectF textRect = inner.adjusted(0, 0, 0, -subHeight);
    int flags = Qt::AlignCenter;
    QString shown = m_text;
    if (look.maxLines <= 1) {
        shown = fm.elidedText(m_text, Qt::ElideRight, textRect.width());
        flags |= Qt::TextSingleLine;
    } else {
        flags |= Qt::TextWordWrap;
        // Shrinks the text area to whole lines and keeps it centred: 70 high with a line spacing
        // of 20 and three lines leaves 60, taking 5 off each end. The clip below then cuts longer
        // text.
        const qreal room = fm.lineSpacing() * look.maxLines;
        if (textRect.height() > room)
            textRect.adjust(0, (textRect.height() - room) / 2, 0, -(textRect.height() - room) / 2);
    }
    p.setFont(f);
    p.setPen(look.ink);
    p.save();
    p.setClipRect(textRect.adjusted(-1, -1, 1, 1));
    p.drawText(textRect, flags, shown);
    // The clip has to end here, since the second text lies below the area it allows.
    p.restore();
    if (!m_sub.isEmpty()) {
        p.setFont(sf);
        QColor subInk = look.ink;
        subInk.setAlphaF(0.75);
        p.setPen(subInk);
        p.drawText(QRectF(inner.left(), textRect.bottom(), inner.width(), subHeight), Qt::AlignCenter | Qt::TextSingleLine,
            sfm.elidedText(m_sub, Qt::ElideRight, inner.width()));
    }
}

QString raceTimeText(double raceTimeMs)
{
    return textFor(QStringLiteral("match_race_time")) + QStringLiteral(": ") + gameTimeLabel(qint64(std::llround(raceTimeMs)));
}

RaceAllowanceDots::RaceAllowanceDots(int total, int left, QWidget *parent)
    : QWidget(parent)
    , m_total(qMax(0, total))
    , m_left(qBound(0, left, qMax(0, total)))
{
    setObjectName(QStringLiteral("raceAllowanceDots"));
    setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Fixed);
}

void RaceAllowanceDots::setCounts(int total, int left)
{
    total = qMax(0, total);
    // Bounded by the new total, so that one is settled first: a total of 4 with 6 left becomes 4.
    left = qBound(0, left, total);
    if (total == m_total && left == m_left)
        return;
    const bool wider = total != m_total;
    m_total = total;
    m_left = left;
    if (wider)
        updateGeometry();
    update();
}

QSize RaceAllowanceDots::sizeHint() const
{
    // Each dot has a slot of 16, so four dots ask for 64; a total of 0 still asks for a width of
    // 1.
    return QSize(qMax(1, m_total * 16), 14);
}

void RaceAllowanceDots::paintEvent(QPaintEvent *)
{
    QPainter p(this);
    p.setRenderHint(QPainter::Antialiasing);
    for (int k = 0; k < m_total; ++k) {
        // Dots count from the reading start.
        const int slot = layoutDirection() == Qt::RightToLeft ? m_total - 1 - k : k;
        const QRectF dot(slot * 16 + 1, 1, 12, 12);
        if (k < m_left) {
            p.setPen(Qt::NoPen);
            p.setBrush(raceAllowedPink());
        } else {
            p.setPen(QPen(QColor(0x94A3B8), 1.6));
            p.setBrush(Qt::NoBrush);
        }
        p.drawEllipse(dot);
    }
}
