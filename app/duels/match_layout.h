#pragma once

#include <QString>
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

// Another user's name inside a sentence, in its own direction (first strong isolate), so a Latin
// name cannot flip a Persian line nor a Persian name an English one.
inline QString isolatedName(const QString &name)
{
    return name.isEmpty() ? name : QChar(0x2068) + name + QChar(0x2069);
}
