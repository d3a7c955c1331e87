#include "plugin_loader.h"

#include "runner_trace.h"

#include <engine/channel_names.h>
#include <engine/engine.h>

using RegisterFunction = void (*)(engine::PluginRegistrar *);

PluginLoader::PluginLoader(engine::Engine *engine, QString folder)
    : QObject(engine)
    , m_engine(engine)
    , m_folder(std::move(folder))
{
    setObjectName(QStringLiteral("qvPluginLoader"));
}

// The libraries stay mapped: the plugins' objects and handlers live as long as the engine.
PluginLoader::~PluginLoader() = default;

PluginLoader *PluginLoader::of(engine::Engine *engine)
{
    return engine ? engine->findChild<PluginLoader *>(QStringLiteral("qvPluginLoader"), Qt::FindDirectChildrenOnly)
                  : nullptr;
}

void PluginLoader::defer(const QString &plugin, const QString &channel)
{
    m_engine->registrarForPlugin(plugin);
    Deferred &deferred = m_plugins[plugin];
    deferred.channel = channel;
    engine::Messenger *messenger = m_engine->messenger();
    messenger->setMethodHandler(channel,
        [this, plugin, channel, messenger](
            const engine::MethodCall &call, std::shared_ptr<engine::MethodResult> result) {
            if (!load(plugin)) {
                result->error(QString::fromLatin1(engine::channels::kFailed), errorString(plugin));
                return;
            }
            // load() replaced this stand-in with the plugin's handler (the messenger runs a copy
            // of a handler, so this one is still alive here).
            const engine::MethodHandler handler = messenger->methodHandler(channel);
            if (handler)
                handler(call, std::move(result));
            else
                result->notImplemented();
        });
}

bool PluginLoader::load(const QString &plugin)
{
    const auto it = m_plugins.find(plugin);
    if (it == m_plugins.end())
        return false;
    Deferred &deferred = it->second;
    if (deferred.loaded)
        return true;
    if (!deferred.error.isEmpty())
        return false;
    deferred.library = std::make_unique<QLibrary>(m_folder + QStringLiteral("/qv_%1_plugin").arg(plugin));
    if (!deferred.library->load()) {
        fail(deferred, plugin, deferred.library->errorString());
        return false;
    }
    const QByteArray entry = QStringLiteral("qv_register_%1_plugin").arg(plugin).toLatin1();
    auto registerPlugin = reinterpret_cast<RegisterFunction>(deferred.library->resolve(entry.constData()));
    if (!registerPlugin) {
        fail(deferred, plugin,
            QStringLiteral("%1 has no %2").arg(deferred.library->fileName(), QString::fromLatin1(entry)));
        return false;
    }
    engine::Messenger *messenger = m_engine->messenger();
    // The stand-in is removed first: whether the registration installed its own handler is
    // then plain to see, and a plugin that installs none cannot send a call round in a circle.
    messenger->setMethodHandler(deferred.channel, nullptr);
    registerPlugin(m_engine->registrarForPlugin(plugin));
    if (!messenger->hasHandler(deferred.channel)) {
        fail(deferred, plugin, QStringLiteral("its registration answers nothing on %1").arg(deferred.channel));
        return false;
    }
    deferred.loaded = true;
    runnerTrace("plugin %s loaded", qPrintable(plugin));
    return true;
}

void PluginLoader::fail(Deferred &deferred, const QString &plugin, const QString &why)
{
    deferred.error = QStringLiteral("The platform plugin %1 could not be loaded: %2").arg(plugin, why);
    runnerTrace("%s", qPrintable(deferred.error));
    // Later calls hear the same answer at once, without another attempt at the library.
    const QString error = deferred.error;
    m_engine->messenger()->setMethodHandler(
        deferred.channel, [error](const engine::MethodCall &, std::shared_ptr<engine::MethodResult> result) {
            result->error(QString::fromLatin1(engine::channels::kFailed), error);
        });
}

const PluginLoader::Deferred *PluginLoader::find(const QString &plugin) const
{
    const auto it = m_plugins.find(plugin);
    return it == m_plugins.end() ? nullptr : &it->second;
}

bool PluginLoader::isLoaded(const QString &plugin) const
{
    const Deferred *deferred = find(plugin);
    return deferred && deferred->loaded;
}

QString PluginLoader::errorString(const QString &plugin) const
{
    const Deferred *deferred = find(plugin);
    if (!deferred)
        return QStringLiteral("No platform plugin is named %1.").arg(plugin);
    return deferred->error;
}

QFunctionPointer PluginLoader::resolve(const QString &plugin, const char *symbol)
{
    const Deferred *deferred = find(plugin);
    return deferred && deferred->loaded ? deferred->library->resolve(symbol) : nullptr;
}
