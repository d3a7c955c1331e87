#pragma once

#include <QList>
#include <QString>

class QScrollArea;
class QWidget;

// The scrolling column of the citizenship pages: the items at most 760 wide, centred, spaced.
QScrollArea *citizenshipScrollColumn(const QList<QWidget *> &items, int spacing, const QString &name);
// Puts a rebuilt page's scroll back where the old one was, once the new content has its height.
void restoreScrollPlace(QScrollArea *scroll, int value);
