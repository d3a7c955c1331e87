#include "core/platform/audio_player.h"

#include <engine/channel_names.h>

namespace ch = engine::channels::audio_player;

AudioPlayer::AudioPlayer(QObject *parent) : MediaPlayerBase(ch::kChannel, ch::kEvents, nullptr, parent) {}

QCoro::Task<void> AudioPlayer::playSource(QString source)
{
    co_await setSource(std::move(source));
    co_await play();
}
