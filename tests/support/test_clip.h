#pragma once

// A three-second test clip for the real video player: 160×90 VP8 colour bars at 20 frames a
// second with a quiet 440 Hz Vorbis tone, in WebM (about 49 kB), which the bootstrap's GStreamer
// plugins (base and good) decode. Made once with gst-launch-1.0 from gstreamer1.0-tools, which
// the bootstrap does not install, so the file itself is committed:
//   gst-launch-1.0 -e videotestsrc num-buffers=60 pattern=smpte
//     ! video/x-raw,width=160,height=90,framerate=20/1 ! vp8enc target-bitrate=100000 deadline=1
//     ! queue ! webmmux name=m ! filesink location=bars_tone.webm
//     audiotestsrc num-buffers=130 samplesperbuffer=1024 freq=440 volume=0.3
//     ! audio/x-raw,rate=44100,channels=1 ! audioconvert ! vorbisenc quality=0.1 ! queue ! m.

#include "support/test_paths.h"

#include <QDir>
#include <QFile>
#include <QString>

namespace qvtest {

inline constexpr qint64 kTestClipMs = 3000;

inline QString testClipPath() { return sourcePath("tests/support/media/bars_tone.webm"); }

// Copies the clip into folder (made if missing) as name; the copy's path, or empty on failure.
inline QString copyTestClip(const QString &folder, const QString &name)
{
    if (!QDir().mkpath(folder))
        return {};
    const QString target = QDir(folder).filePath(name);
    QFile::remove(target);
    return QFile::copy(testClipPath(), target) ? target : QString();
}

} // namespace qvtest
