#include "core/platform/audio_player.h"

#include <engine/channel_names.h>

namespace audio = engine::channels::audio_player;

AudioPlayer::AudioPlayer(QObject *parent) : MediaPlayerBase(audio::kChannel, audio::kEvents, nullptr, parent) {}

QCoro::Task<void> AudioPlayer::playSource(QString source)
{
    co_await setSource(std::move(source));
    co_await play();
}
