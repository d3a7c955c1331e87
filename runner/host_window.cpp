#include "host_window.h"

#include "runner_trace.h"

#include <QCoreApplication>
#include <QEvent>
#include <cstdio>
#include <engine/engine.h>
#include <engine/view.h>
#include <engine/view_controller.h>

HostWindow::HostWindow(const engine::EngineProject &project, QString baseDir)
    : m_project(project), m_baseDir(baseDir.isEmpty() ? QCoreApplication::applicationDirPath() : std::move(baseDir))
{
}

HostWindow::~HostWindow() { m_viewController.reset(); }

engine::Engine *HostWindow::engine() const { return m_viewController ? m_viewController->engine() : nullptr; }

bool HostWindow::OnCreate()
{
    if (!Win32Window::OnCreate())
        return false;

    // Still hidden here, at its centred size or its restored normal rectangle, not maximised.
    const QRect client = GetClientArea();
    const double ratio = devicePixelRatioF() > 0 ? devicePixelRatioF() : 1.0;
    m_viewController = std::make_unique<engine::ViewController>(int(client.width() * ratio),
                                                                int(client.height() * ratio), m_project, m_baseDir);
    runnerStartStep("app library loaded");
    if (!m_viewController->engine() || !m_viewController->view()) {
        runnerTrace("%s", qPrintable(m_viewController->errorString()));
        std::fputs("Failed to create view controller.\n", stderr);
        std::fflush(stderr);
        return false;
    }
    RegisterPlugins(m_viewController->engine(), m_pluginFolder);
    runnerStartStep("plugins registered");
    SetChildContent(m_viewController->view());
    m_viewController->view()->setNextFrameCallback([this] { showOnFirstFrame(); });
    // After the callback is in place, so the frame this asks for cannot be missed.
    m_viewController->forceRedraw();
    return true;
}

void HostWindow::showOnFirstFrame()
{
    runnerStartStep("first frame drawn");
    Show();
    // Showing posts a full repaint request for the window and each widget in it; taken now, they
    // join the first paint the server's expose asks for instead of repainting the whole window
    // again right after it.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::UpdateLater);
    runnerTrace("shown");
    runnerStartStep("shown");
}

bool HostWindow::HandleMessage(QEvent *event)
{
    if (m_viewController && m_viewController->handleTopLevelEvent(event))
        return true;
    if (event->type() == fontChangeEventType() && m_viewController && m_viewController->engine())
        m_viewController->engine()->reloadSystemFonts();
    return Win32Window::HandleMessage(event);
}

void HostWindow::OnDestroy()
{
    if (m_viewController) {
        // Cleared first, so nothing reaches a controller that is being torn down.
        std::unique_ptr<engine::ViewController> controller = std::move(m_viewController);
        controller.reset();
        runnerTrace("engine released");
    }
    Win32Window::OnDestroy();
}
