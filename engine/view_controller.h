#pragma once

#include "engine_project.h"

#include <QString>
#include <functional>

class QEvent;

namespace engine {

class Engine;
class View;

// Owns the engine and its view; what the host window creates.
class ViewController {
public:
    ViewController(int physicalWidth, int physicalHeight, const EngineProject &project, const QString &baseDir);
    ~ViewController();

    Engine *engine() const { return m_engine; }
    View *view() const { return m_view; }
    QString errorString() const { return m_error; }

    // Offered every top-level window event first; true when handled.
    bool handleTopLevelEvent(QEvent *event);
    void setTopLevelEventHook(std::function<bool(QEvent *)> hook) { m_hook = std::move(hook); }

    void forceRedraw();

private:
    Engine *m_engine = nullptr;
    View *m_view = nullptr;
    QString m_error;
    std::function<bool(QEvent *)> m_hook;
};

} // namespace engine
