#pragma once

#include "win32_window.h"

#include <QStringList>
#include <engine/engine_project.h>
#include <memory>

namespace engine {
class Engine;
class ViewController;
} // namespace engine

// The main window that hosts the engine: creates the view controller when the window is
// created, registers the plugins, shows the window once the app has drawn its first frame
// and releases the engine when the window goes.
class HostWindow : public Win32Window {
    Q_OBJECT
public:
    // baseDir: the folder the project's relative paths are resolved against; empty means the
    // program's own folder.
    explicit HostWindow(const engine::EngineProject &project, QString baseDir = QString());
    ~HostWindow() override;

    // Where the plugins' libraries are (empty, the default: the program's own folder); set
    // before Create.
    void setPluginFolder(QString folder) { m_pluginFolder = std::move(folder); }

    engine::ViewController *viewController() const { return m_viewController.get(); }
    engine::Engine *engine() const;

    void showOnFirstFrame();

protected:
    bool HandleMessage(QEvent *event) override;
    bool OnCreate() override;
    void OnDestroy() override;

private:
    engine::EngineProject m_project;
    QString m_baseDir;
    QString m_pluginFolder;
    std::unique_ptr<engine::ViewController> m_viewController;
};

// Registers the twelve platform plugins with the engine, in their fixed order. The ones in
// libraries (all but firebase_core) are loaded from pluginFolder (empty: the program's folder)
// on their first call; see PluginLoader.
void RegisterPlugins(engine::Engine *engine, const QString &pluginFolder = QString());

// A later start's arguments: each link among them goes to the deep-links plugin (loaded for it
// if the app has not called it yet), which publishes it to the app.
void forwardHandedOverArguments(engine::Engine *engine, const QStringList &arguments);
