#pragma once

#include <QList>
#include <QString>

class QLabel;
class QWidget;

// Small layout helpers of the progress, readiness, focus and history pages and of the profile
// customizing page the history opens.
namespace progressbox {
// The items side by side / one under the other, without margins; stretch by index.
QWidget *hbox(const QList<QWidget *> &items, int spacing = 8, const QList<int> &stretch = {});
// The items side by side from the reading start, the free room after them.
QWidget *hboxStart(const QList<QWidget *> &items, int spacing = 8);
QWidget *vbox(const QList<QWidget *> &items, int spacing = 8, int alignment = 0);
// A 1-high line in the border colour.
QWidget *divider();
QLabel *named(QLabel *label, const QString &name);
// A PageList of the items; items with a name of their own keep it (PageList renames its direct
// children), so tests and the walks can find the sections.
QWidget *pageList(const QList<QWidget *> &items, bool offlineBanner, int spacing = 14);
// Puts next in place of current inside host, keeping the reading position of a scrolling body
// (a rebuild after a toggle or a new tab does not jump back to the top). Returns next.
QWidget *replaceBody(class QVBoxLayout *host, QWidget *current, QWidget *next);
} // namespace progressbox
