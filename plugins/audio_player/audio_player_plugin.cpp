/*
 * Keeps one MediaPlayerHandle per id and routes the app's method calls to them. Create and dispose
 * are answered here, the calls in the handle's shared list go to the player the call's id names,
 * and other methods are reported as not implemented. Events bypass this class: each handle
 * publishes its own on the channel it was given at creation.
 */
#include "audio_player/audio_player_plugin.h"

#include "common/media_player_handle.h"

#include <QHash>
#include <QPointer>
#include <engine/engine.h>

namespace ch = engine::channels::audio_player;

namespace {

class AudioPlayerPlugin : public QObject {
public:
    explicit AudioPlayerPlugin(engine::Messenger *messenger) : QObject(messenger), m_messenger(messenger) {}

    void handle(const engine::MethodCall &call, std::shared_ptr<engine::MethodResult> result)
    {
        if (call.method == QLatin1String(ch::kCreate)) {
            // Ids count up from 1, so the 0 that a missing id argument converts to matches no
            // player.
            const int id = ++m_nextId;
            m_players.insert(id, new qvplugin::MediaPlayerHandle(id, m_messenger, ch::kEvents, this));
            result->success(id);
            return;
        }
        const int id = call.args().value(QStringLiteral("id")).toInt();
        qvplugin::MediaPlayerHandle *handle = m_players.value(id);
        if (call.method == QLatin1String(ch::kDispose)) {
            // Disposing twice (or a player that never came) is harmless.
            if (qvplugin::MediaPlayerHandle *gone = m_players.take(id))
                gone->release();
            result->success();
            return;
        }
        // The method is tested before the player, so an unknown method gets notImplemented even
        // when its id is unknown too.
        if (!qvplugin::MediaPlayerHandle::isSharedMethod(call.method))
            result->notImplemented();
        else if (!handle)
            qvplugin::invalidArguments(result, QStringLiteral("no audio player %1").arg(id));
        else
            handle->handle(call, result);
    }

private:
    engine::Messenger *m_messenger;
    QHash<int, qvplugin::MediaPlayerHandle *> m_players;
    int m_nextId = 0;
};

} // namespace

void registerAudioPlayerPlugin(engine::PluginRegistrar *registrar)
{
    qvplugin::installHandler(registrar->messenger(), ch::kChannel, new AudioPlayerPlugin(registrar->messenger()));
}

QV_PLUGIN_ENTRY(audio_player, registerAudioPlayerPlugin)
