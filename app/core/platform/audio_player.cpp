#include "core/platform/audio_player.h"

#include <QPointer>
#include <engine/channel_names.h>

namespace audio = engine::channels::audio_player;

AudioPlayer::AudioPlayer(QObject *parent)
    : MediaPlayerBase(audio::kChannel, audio::kEvents, nullptr, parent)
{ }

QCoro::Task<void> AudioPlayer::playSource(QString source)
{
    QPointer<AudioPlayer> self(this);
    co_await setSource(std::move(source));
    // Released while the source was being set (its screen closed): nothing is left to play.
    if (!self)
        co_return;
    co_await play();
}
