#pragma once

#include "core/platform/media_player_base.h"

// A platform audio player for narration, recordings, exam audio and sounds. Create one per
// use, release it (destroy the object) when the screen closes.
class AudioPlayer : public MediaPlayerBase {
    Q_OBJECT
public:
    explicit AudioPlayer(QObject *parent = nullptr);

    // setSource, then play.
    QCoro::Task<void> playSource(QString source);
};
