#pragma once

#include "engine_project.h"
#include "messenger.h"
#include "view.h"

#include <QLibrary>
#include <QObject>
#include <QPointer>
#include <QStringList>
#include <functional>
#include <future>
#include <map>
#include <memory>

class QScreen;
class QWidget;

namespace engine {

class Engine;

// Handed to a plugin's registration function: its name, the channels and the view.
class PluginRegistrar {
public:
    PluginRegistrar(Engine *engine, QString name) : m_engine(engine), m_name(std::move(name)) {}
    const QString &pluginName() const { return m_name; }
    Engine *engine() const { return m_engine; }
    Messenger *messenger() const;
    View *view() const;

private:
    Engine *m_engine;
    QString m_name;
};

// What the app's entry receives: the view to fill, the channels, its arguments and paths.
struct AppContext {
    View *view = nullptr;
    Messenger *messenger = nullptr;
    Engine *engine = nullptr;
    QStringList arguments;
    QString assetsPath;
    QString icuDataPath;
};

// The app's entry: returns 0 when it has started.
using AppEntryFunction = int (*)(AppContext *);
// The app's stop (kDefaultStopPoint).
using AppStopFunction = void (*)(AppContext *);

// Loads the app library, owns the channels and the plugin registrars, and runs the app's
// entry on the UI thread once the plugins are registered.
class Engine : public QObject {
    Q_OBJECT
public:
    // Resolves the project's paths against baseDir (the program's folder).
    Engine(const EngineProject &project, const QString &baseDir, QObject *parent = nullptr);
    ~Engine() override;

    // False when the app library or its entry could not be loaded; errorString() says why.
    bool isValid() const { return m_entry != nullptr; }
    QString errorString() const { return m_error; }

    Messenger *messenger() { return &m_messenger; }
    View *view() const { return m_view; }
    void setView(View *view);

    PluginRegistrar *registrarForPlugin(const QString &pluginName);
    QStringList registeredPlugins() const { return m_pluginOrder; }

    // Starts the app's entry on the next turn of the event loop (after registration).
    void scheduleRun();
    bool hasRun() const { return m_ran; }
    int entryResult() const { return m_entryResult; }

    // Runs the app's stop once, if its entry ran and the library has one. The view controller
    // calls it before it deletes the view; the app's widgets are still alive then.
    void shutdown();
    bool hasShutDown() const { return m_shutDown; }

    void reloadSystemFonts();
    int fontReloadCount() const { return m_fontReloads; }

    // Keeps the engine's diagnostics in step with the process's standard streams.
    void resyncOutputStreams();

    static double dpiForScreen(const QScreen *screen);
    static double dpiForWidget(const QWidget *widget);

    const QString &assetsPath() const { return m_assetsPath; }
    // The app's entry arguments (the program's arguments after its name).
    const QStringList &arguments() const { return m_arguments; }
    const QString &appLibraryPath() const { return m_appLibraryPath; }

Q_SIGNALS:
    void systemFontsReloaded();

private:
    void runEntry();

    Messenger m_messenger;
    QPointer<View> m_view;
    QLibrary m_library;
    AppEntryFunction m_entry = nullptr;
    QString m_error;
    QString m_assetsPath;
    QString m_icuDataPath;
    QString m_appLibraryPath;
    QStringList m_arguments;
    std::map<QString, std::unique_ptr<PluginRegistrar>> m_registrars;
    QStringList m_pluginOrder;
    AppContext m_context;
    bool m_ran = false;
    bool m_runScheduled = false;
    bool m_shutDown = false;
    int m_entryResult = -1;
    int m_fontReloads = 0;
    // The system's font list being read on a worker; waited for before the engine goes.
    std::future<void> m_systemFontList;
};

} // namespace engine
