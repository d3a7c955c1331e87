#pragma once

#include <QVBoxLayout>
#include <QWidget>

// A column on the host with no margins and the spacing, as every part of the match screens
// stacks its pieces.
inline QVBoxLayout *matchColumn(QWidget *host, int spacing)
{
    auto *col = new QVBoxLayout(host);
    col->setContentsMargins(0, 0, 0, 0);
    col->setSpacing(spacing);
    return col;
}
