#pragma once

#include <QString>

class QScrollArea;
class QWidget;

// The body of the Duo pages: one transparent scroll area holding a column at most 560 wide,
// centred, that each rebuild replaces whole.

QScrollArea *makeDuoScroll(const QString &name);
// A new host with its empty column (named columnName) between two stretches.
QWidget *makeDuoColumnHost(QWidget *&column, const QString &columnName, int sideMargin);
// Puts host in the scroll area in place of the old body, which goes, keeping the scroll position.
void swapDuoScrollBody(QScrollArea *scroll, QWidget *host);
