/*
 * Lays out a scrolling column and helps a page rebuild without losing its place.
 * requestRebuildLater defers the page's rebuild, which can swap the content through
 * replaceShownContent and hand the old scroll value to restoreScrollPlace. Old content goes by
 * deleteLater, so a handler still running inside it can return.
 */
#include "citizenship/citizenship_view_parts.h"

#include "ui/kit/elements.h"

#include <QScrollArea>
#include <QScrollBar>
#include <QTimer>
#include <QVBoxLayout>

QScrollArea *citizenshipScrollColumn(const QList<QWidget *> &items, int spacing, const QString &name)
{
    auto *column = new QWidget;
    column->setMaximumWidth(760);
    auto *col = new QVBoxLayout(column);
    col->setContentsMargins(0, 0, 0, 0);
    col->setSpacing(spacing);
    for (QWidget *w : items)
        col->addWidget(w);
    col->addStretch(1);
    QScrollArea *scroll = centredScrollColumn(column, 16, 12, 16, 32);
    scroll->setObjectName(name);
    // The page's own background runs on behind the column (the exam's top line sits on it too).
    scroll->viewport()->setAutoFillBackground(false);
    scroll->widget()->setAutoFillBackground(false);
    return scroll;
}

void restoreScrollPlace(QScrollArea *scroll, int value)
{
    if (!scroll || value <= 0)
        return;
    QScrollBar *bar = scroll->verticalScrollBar();
    // Parent and context of the connection in one: deleting it after the first range above zero
    // ends the connection, so later height changes leave the user's scrolling alone.
    auto *once = new QObject(bar);
    QObject::connect(bar, &QScrollBar::rangeChanged, once, [bar, value, once](int, int max) {
        if (max > 0) {
            bar->setValue(qMin(value, max));
            once->deleteLater();
        }
    });
}

void replaceShownContent(QVBoxLayout *box, QWidget *&content, QWidget *next)
{
    if (content) {
        box->removeWidget(content);
        content->hide();
        content->deleteLater();
    }
    content = next;
    box->addWidget(content);
    content->show();
}

void requestRebuildLater(QObject *page, bool &queued, std::function<void()> rebuild)
{
    if (queued)
        return;
    queued = true;
    // The page is the timer's context, so deleting the page first cancels the call, which holds
    // queued by reference.
    QTimer::singleShot(0, page, [&queued, rebuild = std::move(rebuild)] {
        if (queued)
            rebuild();
    });
}
