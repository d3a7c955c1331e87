#pragma once

#include "ui/ui_language.h"

#include <QHBoxLayout>
#include <QList>
#include <QSize>
#include <QString>
#include <QVBoxLayout>
#include <QWidget>
#include <functional>

// Shared pieces of the gallery tests: each lists named entries whose widgets are rendered to
// PNG files for a look by eye.
namespace gallerytest {

using Factory = std::function<QWidget *()>;

struct Entry {
    const char *name;
    QSize size;
    Factory make;
};

// The Persian text in a Persian screen, else the English one.
inline QString pick(const char *fa, const char *en)
{
    return uiLang() == Lang::fa ? QString::fromUtf8(fa) : QString::fromUtf8(en);
}

inline QWidget *column(const QList<QWidget *> &items, int spacing = 12)
{
    auto *w = new QWidget;
    auto *col = new QVBoxLayout(w);
    col->setContentsMargins(0, 0, 0, 0);
    col->setSpacing(spacing);
    for (QWidget *i : items)
        col->addWidget(i);
    col->addStretch();
    return w;
}

inline QWidget *row(const QList<QWidget *> &items, int spacing = 10, Qt::Alignment align = {})
{
    auto *w = new QWidget;
    auto *r = new QHBoxLayout(w);
    r->setContentsMargins(0, 0, 0, 0);
    r->setSpacing(spacing);
    for (QWidget *i : items)
        r->addWidget(i, 0, align);
    r->addStretch();
    return w;
}

} // namespace gallerytest
