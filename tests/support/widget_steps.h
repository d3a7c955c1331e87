#pragma once

// What a widget test does as a user would, shared so that each test file need not keep its own.
#include <QCoreApplication>
#include <QPointer>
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

// Lets posted layouts and deletions run, a few rounds, so what a step changed is on the screen.
inline void settleEventsAndLayouts()
{
    for (int i = 0; i < 3; ++i) {
        QCoreApplication::sendPostedEvents(nullptr, QEvent::LayoutRequest);
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        QCoreApplication::processEvents();
    }
}

// Reaches (scrolls into view) and taps the shown control of that name, as a user taps what is on
// the screen: a reload that rebuilt its panel meanwhile has the new control of that name tapped.
inline void reachAndTapNamed(QWidget *root, const QString &name)
{
    for (int attempt = 0; attempt < 20; ++attempt) {
        QPointer<QWidget> w;
        QTRY_VERIFY2((w = shown<QWidget>(root, name)), qPrintable(name));
        for (QWidget *p = w->parentWidget(); p; p = p->parentWidget())
            if (auto *area = qobject_cast<QScrollArea *>(p))
                area->ensureWidgetVisible(w, 0, 40);
        settleEventsAndLayouts();
        if (w && w->isVisible()) {
            QTRY_VERIFY2(w && w->isEnabled(), qPrintable(name));
            tap(w);
            return;
        }
    }
    QFAIL(qPrintable(name + QStringLiteral(" kept going away before the tap")));
}

} // namespace qvtest
