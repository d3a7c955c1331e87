/*
 * Small builders that arrange finished widgets into rows, columns and a page list, returning the
 * result so that calls can be nested into one expression.
 */
#include "home/progress_boxes.h"

#include "ui/kit/elements.h"
#include "ui/theme/palette.h"

#include <QFrame>
#include <QHBoxLayout>
#include <QLabel>
#include <QVBoxLayout>

namespace progressbox {

QWidget *hbox(const QList<QWidget *> &items, int spacing, const QList<int> &stretch)
{
    auto *w = new QWidget;
    auto *row = new QHBoxLayout(w);
    row->setContentsMargins(0, 0, 0, 0);
    row->setSpacing(spacing);
    // Stretch factors go by position and a short list is filled up with 0: { 0, 1 } with three
    // items gives the spare width to the second.
    for (int i = 0; i < items.size(); ++i)
        row->addWidget(items.at(i), stretch.value(i, 0));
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

QWidget *pageList(const QList<QWidget *> &items, bool offlineBanner, int spacing)
{
    QList<QWidget *> held;
    // An item with an object name goes into an unnamed holder, so PageList is handed only unnamed
    // widgets, while the name can still be found on the item itself.
    for (QWidget *item : items) {
        if (item->objectName().isEmpty()) {
            held << item;
            continue;
        }
        auto *holder = new QWidget;
        auto *col = new QVBoxLayout(holder);
        col->setContentsMargins(0, 0, 0, 0);
        col->addWidget(item);
        held << holder;
    }
    return new PageList(held, 760, QMargins(16, 8, 16, 32), spacing, offlineBanner);
}

} // namespace progressbox
