#include "view_controller.h"

#include "engine.h"
#include "view.h"

namespace engine {

ViewController::ViewController(int physicalWidth, int physicalHeight, const EngineProject &project,
                               const QString &baseDir)
{
    auto *engine = new Engine(project, baseDir);
    if (!engine->isValid()) {
        m_error = engine->errorString();
        delete engine;
        return;
    }
    m_engine = engine;
    m_view = new View;
    const qreal ratio = m_view->devicePixelRatioF() > 0 ? m_view->devicePixelRatioF() : 1.0;
    m_view->resize(qMax(1, int(physicalWidth / ratio)), qMax(1, int(physicalHeight / ratio)));
    m_engine->setView(m_view);
    m_engine->scheduleRun();
}

ViewController::~ViewController()
{
    // The app stops while its widgets and Qt are still there; then the view goes, so no app
    // widget outlives the engine that loaded its code.
    if (m_engine)
        m_engine->shutdown();
    delete m_view;
    m_view = nullptr;
    delete m_engine;
    m_engine = nullptr;
}

bool ViewController::handleTopLevelEvent(QEvent *event)
{
    return m_hook && m_hook(event);
}

void ViewController::forceRedraw()
{
    if (m_view)
        m_view->forceRedraw();
}

} // namespace engine
