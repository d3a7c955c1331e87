/*
 * Builds a tinted card around a column of icon, title, optional subtitle and optional action.
 * IconCircle paints the round mark, and StatusPanel assembles it with the texts once, in its
 * constructor. Colours are read from the palette at that moment, so a panel already built keeps
 * them until it is replaced.
 */
#include "ui/kit/status_panel.h"

#include "ui/kit/cards.h"
#include "ui/kit/elements.h"
#include "ui/kit/kit_style.h"
#include "ui/theme/palette.h"

#include <QPainter>
#include <QVBoxLayout>

IconCircle::IconCircle(QString icon, QColor color, int side, int iconSide, QWidget *parent)
    : QWidget(parent), m_icon(std::move(icon)), m_color(color), m_iconSide(iconSide)
{
    setFixedSize(side, side);
}

void IconCircle::paintEvent(QPaintEvent *)
{
    QPainter p(this);
    p.setRenderHint(QPainter::Antialiasing);
    p.setPen(Qt::NoPen);
    p.setBrush(kit::alpha(m_color, 0.16));
    p.drawEllipse(QRectF(rect()));
    // The icon square is moved to the circle's centre, so side and iconSide can be chosen apart:
    // 28 in a circle of 64 leaves 18 on each side.
    QRectF icon(0, 0, m_iconSide, m_iconSide);
    icon.moveCenter(QRectF(rect()).center());
    kit::paintIcon(p, icon, m_icon, m_color);
}

// The string parameters are moved into the members, so the body must read the members and not the
// emptied parameters.
StatusPanel::StatusPanel(QString icon, std::optional<QColor> color, QString title, QString subtitle, QWidget *action,
                         QWidget *parent)
    : QWidget(parent)
    , m_icon(std::move(icon))
    , m_color(color.value_or(appPalette().accent))
    , m_title(std::move(title))
    , m_subtitle(std::move(subtitle))
    , m_action(action)
{
    setObjectName(QStringLiteral("statusPanel"));
    const Palette &pal = appPalette();
    auto *content = new QWidget;
    auto *col = new QVBoxLayout(content);
    col->setContentsMargins(0, 0, 0, 0);
    col->setSpacing(10);
    col->addWidget(new IconCircle(m_icon, m_color, 64, 28), 0, Qt::AlignHCenter);
    auto *t = new ClampedText(m_title, kit::font(18, 800), pal.text, 0, 1.2, Qt::AlignHCenter);
    t->setObjectName(QStringLiteral("statusTitle"));
    col->addWidget(t);
    if (!m_subtitle.isEmpty()) {
        auto *s = new ClampedText(m_subtitle, kit::font(14), pal.textMuted, 0, 1.35, Qt::AlignHCenter);
        s->setObjectName(QStringLiteral("statusSubtitle"));
        col->addWidget(s);
    }
    // Adding the action to the layout makes it a child of the card's content, which then owns it.
    // A null action adds neither the widget nor the extra gap.
    if (m_action) {
        col->addSpacing(6);
        col->addWidget(m_action);
    }
    auto *card = new AppCard(content, QMargins(20, 22, 20, 20), 22);
    card->setColor(kit::blend(kit::alpha(m_color, pal.isDark ? 0.12 : 0.08), pal.surface));
    card->setBorderColor(kit::alpha(m_color, 0.35));
    auto *outer = new QVBoxLayout(this);
    outer->setContentsMargins(0, 0, 0, 0);
    outer->addWidget(card);
}
