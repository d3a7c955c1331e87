#include "firebase_core_plugin.h"
#include "host_window.h"

#include <audio_player/audio_player_plugin.h>
#include <audio_recorder/audio_recorder_plugin.h>
#include <connectivity/connectivity_plugin.h>
#include <deep_links/deep_links_plugin.h>
#include <engine/channel_names.h>
#include <engine/engine.h>
#include <file_selector/file_selector_plugin.h>
#include <iterator>
#include <secure_storage/secure_storage_plugin.h>
#include <share/share_plugin.h>
#include <string_view>
#include <text_to_speech/text_to_speech_plugin.h>
#include <time_zone/time_zone_plugin.h>
#include <url_launcher/url_launcher_plugin.h>
#include <video_player/video_player_plugin.h>

namespace {

struct PluginEntry {
    const char *name;
    void (*registerPlugin)(engine::PluginRegistrar *);
};

constexpr PluginEntry kPlugins[] = {
    {"deep_links", registerDeepLinksPlugin},
    {"audio_player", registerAudioPlayerPlugin},
    {"connectivity", registerConnectivityPlugin},
    {"file_selector", registerFileSelectorPlugin},
    {"firebase_core", registerFirebaseCorePlugin},
    {"secure_storage", registerSecureStoragePlugin},
    {"time_zone", registerTimeZonePlugin},
    {"text_to_speech", registerTextToSpeechPlugin},
    {"audio_recorder", registerAudioRecorderPlugin},
    {"share", registerSharePlugin},
    {"url_launcher", registerUrlLauncherPlugin},
    {"video_player", registerVideoPlayerPlugin},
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
static_assert(matchesSharedOrder(), "each registration function must sit at its plugin's place in kPluginOrder");

} // namespace

void RegisterPlugins(engine::Engine *engine)
{
    for (const PluginEntry &plugin : kPlugins)
        plugin.registerPlugin(engine->registrarForPlugin(QString::fromLatin1(plugin.name)));
}
