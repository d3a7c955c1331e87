#pragma once

// What a widget test does as a user would, shared so that each test file need not keep its own.
#include <QCoreApplication>
#include <QScrollArea>
#include <QString>
#include <QTest>
#include <QWidget>

namespace qvtest {

// A left click in the middle of the widget.
inline void tap(QWidget *w) { QTest::mouseClick(w, Qt::LeftButton, {}, QRect(QPoint(), w->size()).center()); }

// A click where a user would put it: the middle of the widget, after it was scrolled into view.
inline void clickInView(QWidget *w)
{
    for (QWidget *p = w->parentWidget(); p; p = p->parentWidget())
        if (auto *scroll = qobject_cast<QScrollArea *>(p)) {
            scroll->ensureWidgetVisible(w);
            break;
        }
    QCoreApplication::processEvents();
    QTest::mouseClick(w, Qt::LeftButton, {}, QRect(QPoint(), w->size()).center());
}

// The first visible child of root of type T (with that object name, when one is given), or null.
template <typename T = QWidget>
T *shown(const QWidget *root, const QString &name = QString())
{
    for (T *w : root->findChildren<T *>(name))
        if (w->isVisible())
            return w;
    return nullptr;
}

} // namespace qvtest
