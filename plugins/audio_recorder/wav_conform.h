#pragma once

#include <QByteArray>
#include <QString>

namespace qvplugin {

// The layout of a 16-bit PCM WAV recording.
struct WavLayout {
    int channels = 0;
    int sampleRate = 0;
    int bitsPerSample = 0;
    qsizetype dataOffset = 0;
    qsizetype dataSize = 0;
};
// The layout of a WAV file's bytes; false when they are no PCM WAV.
bool readWavLayout(const QByteArray &wav, WavLayout *layout);

// The same 16-bit PCM sound with the given channel count (1 or 2) and sample rate: channels are
// averaged down or copied up, the rate changed with a low-pass windowed-sinc filter. Anything but
// 16-bit PCM, and a WAV already in that shape, comes back as it is.
QByteArray conformWav(const QByteArray &wav, int channels, int sampleRate);

// conformWav on a file, replaced in one step through "<path>.part". False (the file untouched)
// when it cannot be read or written.
bool conformWavFile(const QString &path, int channels, int sampleRate);

} // namespace qvplugin
