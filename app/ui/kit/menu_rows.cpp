/*
 * Adds keyboard activation to an action row and gathers such rows into a card that remembers them
 * by their own type.
 */
#include "ui/kit/menu_rows.h"

#include <QKeyEvent>

// The base gets a copy of onTap before the member takes the original by move, so mouse and
// keyboard each hold a callable.
MenuRow::MenuRow(QString icon, std::optional<QColor> tint, QString title, QString subtitle,
                 std::function<void()> onTap, QWidget *parent)
    : ActionRow(icon, tint, title, subtitle, nullptr, onTap, false, parent), m_icon(icon), m_title(title),
      m_subtitle(subtitle), m_tint(tint), m_onTap(std::move(onTap))
{
    setAccessibleName(m_title);
    setAccessibleDescription(m_subtitle);
    if (m_onTap)
        setFocusPolicy(Qt::TabFocus);
}

void MenuRow::activate()
{
    if (m_onTap)
        m_onTap();
}

void MenuRow::keyPressEvent(QKeyEvent *e)
{
    if (e->key() == Qt::Key_Return || e->key() == Qt::Key_Enter || e->key() == Qt::Key_Space) {
        activate();
        return;
    }
    ActionRow::keyPressEvent(e);
}

QList<QWidget *> MenuRowCard::widgets(const QList<MenuRow *> &rows)
{
    QList<QWidget *> out;
    for (MenuRow *r : rows)
        out << r;
    return out;
}

// The base is initialised first, so the converted list is built before rows is moved from.
MenuRowCard::MenuRowCard(QList<MenuRow *> rows, QWidget *parent)
    : ActionRowGroup(widgets(rows), parent), m_rows(std::move(rows))
{
}
