#include "firebase_core_plugin.h"
#include "host_window.h"
#include "plugin_loader.h"
#include "runner_trace.h"

#include <QCoreApplication>
#include <engine/channel_names.h>
#include <engine/engine.h>
#include <iterator>
#include <string_view>

namespace {

namespace ch = engine::channels;

// Each plugin's method channel; a null channel is a plugin built into the program, registered
// at once. The others are libraries beside the program, loaded on their first call, or at
// registration when what their registration starts is needed before their first call.
struct PluginEntry {
    const char *name;
    const char *channel;
    bool atRegistration = false;
};

constexpr PluginEntry kPlugins[] = {
    {"deep_links", ch::deep_links::kChannel},
    {"audio_player", ch::audio_player::kChannel},
    // Starts reading the network backends on a worker; the start's check of the connection
    // would otherwise wait for that read on the UI thread.
    {"connectivity", ch::connectivity::kChannel, true},
    {"file_selector", ch::file_selector::kChannel},
    {"firebase_core", nullptr},
    {"secure_storage", ch::secure_storage::kChannel},
    {"time_zone", ch::time_zone::kChannel},
    {"text_to_speech", ch::text_to_speech::kChannel},
    {"audio_recorder", ch::audio_recorder::kChannel},
    {"share", ch::share::kChannel},
    {"url_launcher", ch::url_launcher::kChannel},
    {"video_player", ch::video_player::kChannel},
};

constexpr bool matchesSharedOrder()
{
    if (std::size(kPlugins) != std::size(engine::channels::kPluginOrder))
        return false;
    for (std::size_t i = 0; i < std::size(kPlugins); ++i) {
        if (std::string_view(kPlugins[i].name) != std::string_view(engine::channels::kPluginOrder[i]))
            return false;
    }
    return true;
}
static_assert(matchesSharedOrder(), "each plugin must sit at its place in kPluginOrder");

using ForwardFunction = void (*)(engine::Messenger *, const QStringList &);

} // namespace

void RegisterPlugins(engine::Engine *engine, const QString &pluginFolder)
{
    auto *loader = new PluginLoader(engine, pluginFolder.isEmpty() ? QCoreApplication::applicationDirPath() : pluginFolder);
    for (const PluginEntry &plugin : kPlugins) {
        const QString name = QString::fromLatin1(plugin.name);
        if (plugin.channel) {
            loader->defer(name, QString::fromLatin1(plugin.channel));
            if (plugin.atRegistration)
                loader->load(name);
        } else {
            registerFirebaseCorePlugin(engine->registrarForPlugin(name));
        }
    }
}

void forwardHandedOverArguments(engine::Engine *engine, const QStringList &arguments)
{
    const QString deepLinks = QStringLiteral("deep_links");
    PluginLoader *loader = PluginLoader::of(engine);
    if (!loader || !loader->load(deepLinks)) {
        runnerTrace("handed-over links dropped: %s", loader ? qPrintable(loader->errorString(deepLinks)) : "no plugins");
        return;
    }
    if (auto forward = reinterpret_cast<ForwardFunction>(loader->resolve(deepLinks, "qv_deep_links_forward_arguments")))
        forward(engine->messenger(), arguments);
}
