/*
 * Builds small parentless box widgets for pages and swaps a page's body while keeping its scroll
 * position. Each returned box owns the items put in it and belongs to the caller until it is
 * placed.
 */
#include "ui/learning/course_home/progress_boxes.h"

#include "ui/kit/elements.h"
#include "ui/theme/palette.h"

#include <QFrame>
#include <QHBoxLayout>
#include <QLabel>
#include <QPointer>
#include <QScrollArea>
#include <QScrollBar>
#include <QTimer>
#include <QVBoxLayout>

namespace progressbox {

QWidget *hbox(const QList<QWidget *> &items, int spacing, const QList<int> &stretch)
{
    auto *w = new QWidget;
    auto *row = new QHBoxLayout(w);
    row->setContentsMargins(0, 0, 0, 0);
    row->setSpacing(spacing);
    // An index beyond the stretch list counts as 0, so a short or empty list is fine.
    for (int i = 0; i < items.size(); ++i)
        row->addWidget(items.at(i), stretch.value(i, 0));
    return w;
}

QWidget *hboxStart(const QList<QWidget *> &items, int spacing)
{
    QWidget *w = hbox(items, spacing);
    // The cast relies on hbox installing a QHBoxLayout.
    static_cast<QHBoxLayout *>(w->layout())->addStretch(1);
    return w;
}

QWidget *vbox(const QList<QWidget *> &items, int spacing, int alignment)
{
    auto *w = new QWidget;
    auto *col = new QVBoxLayout(w);
    col->setContentsMargins(0, 0, 0, 0);
    col->setSpacing(spacing);
    for (QWidget *item : items)
        col->addWidget(item, 0, Qt::Alignment(alignment));
    return w;
}

QWidget *divider()
{
    auto *line = new QFrame;
    line->setFixedHeight(1);
    line->setStyleSheet(QStringLiteral("background:%1;border:none;").arg(appPalette().border.name()));
    return line;
}

QLabel *named(QLabel *label, const QString &name)
{
    label->setObjectName(name);
    return label;
}

QWidget *replaceBody(QVBoxLayout *host, QWidget *current, QWidget *next)
{
    int position = 0;
    if (current) {
        // Read before the old body leaves the layout. Only descendants are searched, so the scroll
        // area must sit inside the body. On the first build current is null and the position stays
        // 0.
        if (auto *scroll = current->findChild<QScrollArea *>())
            position = scroll->verticalScrollBar()->value();
        host->removeWidget(current);
        // Out of the tree at once: the old body's controls must not be found or drawn again.
        current->hide();
        current->setParent(nullptr);
        // Deferred, since the rebuild may have been started by a control inside the old body.
        current->deleteLater();
    }
    // Appends at the end, so the body keeps its place only as the host's last item.
    host->addWidget(next);
    if (position > 0) {
        if (auto *scroll = next->findChild<QScrollArea *>()) {
            QPointer<QScrollArea> target(scroll);
            // Once the new body is laid out and its range known.
            QTimer::singleShot(0, scroll, [target, position] {
                // The scroll bar limits the value to its range, so a shorter body ends up at its
                // bottom.
                if (target)
                    target->verticalScrollBar()->setValue(position);
            });
        }
    }
    return next;
}

QWidget *pageList(const QList<QWidget *> &items, bool offlineBanner, int spacing)
{
    QList<QWidget *> held;
    for (QWidget *item : items) {
        if (item->objectName().isEmpty()) {
            held << item;
            continue;
        }
        // The unnamed holder becomes the direct child that gets renamed, leaving the item's own
        // name intact.
        auto *holder = new QWidget;
        auto *col = new QVBoxLayout(holder);
        col->setContentsMargins(0, 0, 0, 0);
        col->addWidget(item);
        held << holder;
    }
    return new PageList(held, 760, QMargins(16, 8, 16, 32), spacing, offlineBanner);
}

} // namespace progressbox
