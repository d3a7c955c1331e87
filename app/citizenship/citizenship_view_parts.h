#pragma once

#include <QList>
#include <QString>
#include <functional>

class QObject;
class QScrollArea;
class QVBoxLayout;
class QWidget;

// The scrolling column of the citizenship pages: the items at most 760 wide, centred, spaced.
QScrollArea *citizenshipScrollColumn(const QList<QWidget *> &items, int spacing, const QString &name);
// Puts a rebuilt page's scroll back where the old one was, once the new content has its height.
void restoreScrollPlace(QScrollArea *scroll, int value);
// Shows next in the box in place of the content shown, which goes on the next turn.
void replaceShownContent(QVBoxLayout *box, QWidget *&content, QWidget *next);
// A rebuild on the next turn of the event loop, once however often it is asked for before then:
// taps lead to one from inside the tapped control, which the rebuild deletes. The rebuild clears
// queued itself.
void requestRebuildLater(QObject *page, bool &queued, std::function<void()> rebuild);
