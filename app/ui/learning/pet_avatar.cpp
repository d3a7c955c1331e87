#include "ui/learning/pet_avatar.h"

#include "ui/kit/kit_style.h"

#include <QPainter>

PetAvatar::PetAvatar(PetAvatarLook look, QWidget *parent)
    : QWidget(parent)
    , m_look(std::move(look))
{
    setObjectName(QStringLiteral("petAvatar"));
    setAttribute(Qt::WA_TransparentForMouseEvents);
}

void PetAvatar::paintEvent(QPaintEvent *)
{
    QPainter p(this);
    p.setRenderHint(QPainter::Antialiasing);
    const qreal side = qMin(qMin(width(), height()) * 0.6, 60.0);
    const QRectF box((width() - side) / 2, (height() - side) / 2, side, side);
    kit::paintMaterialIcon(p, box, QStringLiteral("pets"), m_look.tint.isValid() ? m_look.tint : QColor(0xF2A65A));
}
