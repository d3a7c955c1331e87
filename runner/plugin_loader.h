#pragma once

#include <QLibrary>
#include <QObject>
#include <QString>
#include <map>
#include <memory>

namespace engine {
class Engine;
} // namespace engine

// Loads each platform plugin's library the first time a call comes in on its channel, instead
// of with the program: the plugins pull in speech, sound and keyring libraries that the first
// window never uses. Until then a stand-in answers on the channel; it loads the library
// (<folder>/libqv_<name>_plugin.so), runs its registration with the plugin's registrar and hands
// the call to the handler the plugin installed, so a call made before the load is answered
// like any later one. A library that cannot be loaded, or that installs no handler, answers
// this and every later call with the error "failed". Lives on the UI thread, as the engine's
// channels do; owned by the engine.
class PluginLoader : public QObject {
    Q_OBJECT
public:
    PluginLoader(engine::Engine *engine, QString folder);
    ~PluginLoader() override;

    // The loader the engine owns, or null.
    static PluginLoader *of(engine::Engine *engine);

    // Puts the stand-in for plugin on channel. The plugin's registrar is the engine's, made
    // here, so the registration order is that of these calls.
    void defer(const QString &plugin, const QString &channel);

    // Loads and registers the plugin now (once); false when that failed (errorString says why).
    bool load(const QString &plugin);
    bool isLoaded(const QString &plugin) const;
    QString errorString(const QString &plugin) const;
    // A symbol of a loaded plugin's library, or null.
    QFunctionPointer resolve(const QString &plugin, const char *symbol);

private:
    struct Deferred {
        QString channel;
        std::unique_ptr<QLibrary> library;
        bool loaded = false;
        QString error;
    };
    void fail(Deferred &deferred, const QString &plugin, const QString &why);
    const Deferred *find(const QString &plugin) const;

    engine::Engine *m_engine;
    QString m_folder;
    std::map<QString, Deferred> m_plugins;
};
