/*
 * Builds a scroll area once, then for each rebuild a fresh host and column, which
 * swapDuoScrollBody exchanges for the old body.
 */
#include "duels/duo_scroll_body.h"

#include <QHBoxLayout>
#include <QPointer>
#include <QScrollArea>
#include <QScrollBar>
#include <QTimer>

QScrollArea *makeDuoScroll(const QString &name)
{
    auto *scroll = new QScrollArea;
    scroll->setObjectName(name);
    scroll->setWidgetResizable(true);
    scroll->setFrameShape(QFrame::NoFrame);
    scroll->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    scroll->setStyleSheet(QStringLiteral("QScrollArea, QScrollArea > QWidget > QWidget { background: transparent; }"));
    return scroll;
}

QWidget *makeDuoColumnHost(QWidget *&column, const QString &columnName, int sideMargin)
{
    auto *host = new QWidget;
    host->setAttribute(Qt::WA_TranslucentBackground);
    auto *outer = new QHBoxLayout(host);
    outer->setContentsMargins(sideMargin, 4, sideMargin, 20);
    outer->addStretch(1);
    column = new QWidget;
    column->setObjectName(columnName);
    column->setMaximumWidth(560);
    // The column takes nearly all the width up to its 560 maximum; beyond that the stretches share
    // the rest, so a host 800 wide with no side margin leaves 120 on each side.
    outer->addWidget(column, 100);
    outer->addStretch(1);
    return host;
}

void swapDuoScrollBody(QScrollArea *scroll, QWidget *host)
{
    // Read before the swap takes the old body away. setValue clamps later: an old 800 ends at 500
    // if the new body scrolls no further.
    const int value = scroll->verticalScrollBar()->value();
    QWidget *old = scroll->takeWidget();
    scroll->setWidget(host);
    // takeWidget gives up ownership, so the old body must be deleted here; pointers into its
    // column are dead from then on.
    delete old;
    if (value <= 0)
        return;
    // The new body has its height only after its layout ran.
    QPointer<QScrollArea> guard(scroll);
    QTimer::singleShot(0, scroll, [guard, value] {
        if (guard)
            guard->verticalScrollBar()->setValue(value);
    });
}
