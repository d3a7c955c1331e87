/*
 * Paints an on/off switch over a checkable QAbstractButton, which holds the state and reports
 * changes through toggled.
 */
#include "ui/kit/row_switch.h"

#include "ui/theme/palette.h"

#include <QPainter>

RowSwitch::RowSwitch(bool on, std::function<void(bool)> onChange, QWidget *parent) : QAbstractButton(parent)
{
    setCheckable(true);
    setChecked(on);
    setCursor(Qt::PointingHandCursor);
    setFixedSize(46, 28);
    // Connected after setChecked, so the starting state does not call onChange. Later setChecked
    // calls that change the state do, just as taps do.
    connect(this, &QAbstractButton::toggled, this, [onChange](bool value) {
        if (onChange)
            onChange(value);
    });
}

void RowSwitch::paintEvent(QPaintEvent *)
{
    const Palette &pal = appPalette();
    QPainter p(this);
    p.setRenderHint(QPainter::Antialiasing);
    const QRectF track = QRectF(rect()).adjusted(1, 3, -1, -3);
    p.setPen(Qt::NoPen);
    p.setBrush(isChecked() ? pal.accent : pal.borderStrong);
    p.drawRoundedRect(track, track.height() / 2, track.height() / 2);
    const qreal d = track.height() - 4;
    // On and right-to-left cancel out: on is right in LTR and left in RTL. The track spans 1 to 45
    // with a knob of 18, so x is 25 at the right and 3 at the left.
    const bool atEnd = isChecked() != (layoutDirection() == Qt::RightToLeft);
    const qreal x = atEnd ? track.right() - 2 - d : track.left() + 2;
    p.setBrush(Qt::white);
    p.drawEllipse(QRectF(x, track.top() + 2, d, d));
}

