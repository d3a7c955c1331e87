/*
 * Lays items out in rows that wrap like words in a paragraph. One routine, arrange, does the work:
 * heightForWidth runs it to measure and setGeometry runs it to place, so the height reported and
 * the rows shown follow the same rules. The layout owns its items until takeAt hands one to the
 * caller.
 */
#include "ui/kit/flow_layout.h"

#include <QWidget>
#include <algorithm>

FlowLayout::FlowLayout(QWidget *parent, int hSpacing, int vSpacing)
    : QLayout(parent)
    , m_hSpacing(hSpacing)
    , m_vSpacing(vSpacing)
{
    setContentsMargins(0, 0, 0, 0);
}

FlowLayout::~FlowLayout()
{
    // Deleting an item leaves its widget alone; that belongs to its parent widget.
    while (QLayoutItem *item = takeAt(0))
        delete item;
}

void FlowLayout::addItem(QLayoutItem *item)
{
    m_items << item;
}

QLayoutItem *FlowLayout::takeAt(int index)
{
    if (index < 0 || index >= m_items.size())
        return nullptr;
    return m_items.takeAt(index);
}

void FlowLayout::clear()
{
    while (QLayoutItem *item = takeAt(0)) {
        if (QWidget *w = item->widget()) {
            // Deletion waits for the event loop, as clear may run inside a signal of one of these
            // widgets; hiding takes the widget off the screen at once.
            w->hide();
            w->deleteLater();
        }
        delete item;
    }
    invalidate();
}

int FlowLayout::heightForWidth(int width) const
{
    return arrange(QRect(0, 0, width, 0), false);
}

QSize FlowLayout::minimumSize() const
{
    QSize size;
    for (const QLayoutItem *item : m_items)
        size = size.expandedTo(item->minimumSize());
    const QMargins m = contentsMargins();
    return size + QSize(m.left() + m.right(), m.top() + m.bottom());
}

// Asks for all visible items in one row: widths 40, 40 and 40 with spacing 8 give 136.
QSize FlowLayout::sizeHint() const
{
    int width = 0;
    int height = 0;
    for (const QLayoutItem *item : m_items) {
        if (item->isEmpty())
            continue;
        width += item->sizeHint().width() + (width ? m_hSpacing : 0);
        height = std::max(height, item->sizeHint().height());
    }
    const QMargins m = contentsMargins();
    return QSize(width, height) + QSize(m.left() + m.right(), m.top() + m.bottom());
}

void FlowLayout::setGeometry(const QRect &rect)
{
    QLayout::setGeometry(rect);
    arrange(rect, true);
}

int FlowLayout::arrange(const QRect &rect, bool apply) const
{
    const QRect area = rect.marginsRemoved(contentsMargins());
    const bool mirrored = !m_leftToRight && parentWidget() && parentWidget()->layoutDirection() == Qt::RightToLeft;
    QList<QList<QLayoutItem *>> rows(1);
    int rowWidth = 0;
    for (QLayoutItem *item : m_items) {
        if (item->isEmpty())
            continue;
        const int w = std::min(item->sizeHint().width(), std::max(area.width(), 1));
        const int needed = rowWidth ? rowWidth + m_hSpacing + w : w;
        // In 100 px with spacing 8, widths 40 and 40 reach 88 and a third would need 136, so it
        // opens a new row. The first item of a row is accepted without this test, as its width is
        // already capped.
        if (rowWidth && needed > area.width()) {
            rows.append(QList<QLayoutItem *>());
            rowWidth = w;
        } else {
            rowWidth = needed;
        }
        rows.last() << item;
    }
    int y = area.top();
    bool firstRow = true;
    for (const auto &row : rows) {
        if (row.isEmpty())
            continue;
        if (!firstRow)
            y += m_vSpacing;
        firstRow = false;
        int width = 0;
        int height = 0;
        for (QLayoutItem *item : row) {
            width += std::min(item->sizeHint().width(), std::max(area.width(), 1)) + (width ? m_hSpacing : 0);
            height = std::max(height, item->sizeHint().height());
        }
        int x = m_centered ? area.left() + std::max(0, (area.width() - width) / 2) : area.left();
        // QRect::right() is left + width - 1, hence the + 1: a row 88 wide in an area from 0 to 99
        // starts at 12.
        if (mirrored && !m_centered)
            x = area.right() + 1 - width;
        if (apply) {
            QList<QLayoutItem *> ordered = row;
            // x still runs from left to right, so the order is turned round to put the first item
            // at the right.
            if (mirrored)
                std::reverse(ordered.begin(), ordered.end());
            for (QLayoutItem *item : ordered) {
                const QSize hint(
                    std::min(item->sizeHint().width(), std::max(area.width(), 1)), item->sizeHint().height());
                item->setGeometry(QRect(QPoint(x, m_topAligned ? y : y + (height - hint.height()) / 2), hint));
                x += hint.width() + m_hSpacing;
            }
        }
        y += height;
    }
    // y already includes the top margin; without visible items only the two margins remain.
    return y - rect.top() + contentsMargins().bottom();
}
