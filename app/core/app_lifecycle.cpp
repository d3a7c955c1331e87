#include "core/app_lifecycle.h"

#include <QEvent>
#include <QGuiApplication>
#include <QWindow>

AppLifecycle &AppLifecycle::instance()
{
    static AppLifecycle *lifecycle = new AppLifecycle;
    return *lifecycle;
}

AppLifecycle::AppLifecycle()
{
    if (auto *app = qobject_cast<QGuiApplication *>(QCoreApplication::instance())) {
        connect(app, &QGuiApplication::applicationStateChanged, this, [this] { follow(); });
        // Desktop platforms report a minimised window only as lost focus: the windows' own
        // state changes tell paused from inactive.
        app->installEventFilter(this);
    }
}

bool AppLifecycle::eventFilter(QObject *watched, QEvent *event)
{
    switch (event->type()) {
    case QEvent::WindowStateChange:
        // A window's own minimise reaches its QWindow only once a window manager confirms it; on
        // a desktop without one (a bare X server) the request is all there is, and the widget
        // hears of it at once.
        if (qobject_cast<QWindow *>(watched) || watched->isWidgetType())
            QMetaObject::invokeMethod(this, [this] { follow(); }, Qt::QueuedConnection);
        break;
    case QEvent::Hide:
    case QEvent::Show:
        if (qobject_cast<QWindow *>(watched))
            QMetaObject::invokeMethod(this, [this] { follow(); }, Qt::QueuedConnection);
        break;
    default:
        break;
    }
    return false;
}

void AppLifecycle::follow()
{
    const auto *app = qobject_cast<QGuiApplication *>(QCoreApplication::instance());
    if (!app || m_forced)
        return;
    State next = fromApplicationState(app->applicationState());
    bool anyShown = false;
    bool anyMinimized = false;
    for (const QWindow *w : QGuiApplication::topLevelWindows()) {
        if (!w->isVisible())
            continue;
        (w->windowStates() & Qt::WindowMinimized ? anyMinimized : anyShown) = true;
    }
    if (next == State::inactive && !anyShown && !QGuiApplication::topLevelWindows().isEmpty())
        next = State::paused;
    // Some desktops (or none at all) leave the application active while its only window is
    // minimised: nobody sees it, so the polls stop all the same.
    else if (next == State::resumed && anyMinimized && !anyShown)
        next = State::paused;
    apply(next);
}

AppLifecycle::State AppLifecycle::fromApplicationState(Qt::ApplicationState state)
{
    switch (state) {
    case Qt::ApplicationActive:
        return State::resumed;
    case Qt::ApplicationInactive:
        return State::inactive;
    case Qt::ApplicationHidden:
    case Qt::ApplicationSuspended:
        return State::paused;
    }
    return State::resumed;
}

void AppLifecycle::setState(State state)
{
    m_forced = true;
    apply(state);
}

void AppLifecycle::followPlatform()
{
    m_forced = false;
    follow();
}

void AppLifecycle::apply(State state)
{
    if (state == m_state)
        return;
    m_state = state;
    Q_EMIT changed(state);
    switch (state) {
    case State::resumed:
        Q_EMIT resumed();
        break;
    case State::inactive:
        Q_EMIT inactive();
        break;
    case State::paused:
        Q_EMIT paused();
        break;
    }
}
