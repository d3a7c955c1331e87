/*
 * Brings a 16-bit PCM WAV to an asked channel count and sample rate. conformWavFile loads the
 * whole file into memory and hands it to conformWav, which locates the samples through
 * readWavLayout, spreads them over one float plane per output channel, resamples each plane and
 * interleaves the results behind a fresh header. Input that can't be converted passes through
 * unchanged.
 */
#include "audio_recorder/wav_conform.h"

#include <QFile>
#include <QtEndian>
#include <cmath>
#include <filesystem>
#include <system_error>
#include <vector>

namespace qvplugin {

namespace {

quint16 wavLe16(const QByteArray &b, qsizetype at)
{
    return qFromLittleEndian<quint16>(b.constData() + at);
}
quint32 wavLe32(const QByteArray &b, qsizetype at)
{
    return qFromLittleEndian<quint32>(b.constData() + at);
}

void wavPut16(QByteArray &b, quint16 v)
{
    v = qToLittleEndian(v);
    b.append(reinterpret_cast<const char *>(&v), 2);
}

void wavPut32(QByteArray &b, quint32 v)
{
    v = qToLittleEndian(v);
    b.append(reinterpret_cast<const char *>(&v), 4);
}

QByteArray wavHeader(int channels, int sampleRate, quint32 dataSize)
{
    QByteArray h;
    h.reserve(44);
    h.append("RIFF");
    // The RIFF size leaves out its own 8 bytes: 44 header bytes less 8 gives 36, plus the samples.
    wavPut32(h, 36 + dataSize);
    h.append("WAVEfmt ");
    wavPut32(h, 16);
    wavPut16(h, 1); // PCM
    wavPut16(h, quint16(channels));
    wavPut32(h, quint32(sampleRate));
    // Bytes per second, at two bytes a sample: 44100 Hz with 2 channels gives 176400.
    wavPut32(h, quint32(sampleRate * channels * 2));
    wavPut16(h, quint16(channels * 2));
    wavPut16(h, 16);
    h.append("data");
    wavPut32(h, dataSize);
    return h;
}

// One channel of samples at another rate: each output sample is the input under a Hann-windowed
// sinc whose cut-off lies below half of the lower rate, so nothing folds back into speech.
std::vector<float> wavResample(const std::vector<float> &in, int fromRate, int toRate)
{
    if (fromRate == toRate || in.empty())
        return in;
    const double ratio = double(toRate) / fromRate;
    const double cutoff = 0.45 * std::min(1.0, ratio); // of the input rate
    // A lower cut-off needs a longer filter. From 48000 to 16000 the ratio is 1/3 and the cut-off
    // 0.15, so the half width is ceil(26.67) + 1 = 28 input samples.
    const int halfWidth = int(std::ceil(8.0 / cutoff / 2.0)) + 1;
    const auto outCount = static_cast<size_t>(std::floor(double(in.size()) * ratio));
    std::vector<float> out(outCount);
    const double pi = 3.14159265358979323846;
    for (size_t i = 0; i < outCount; ++i) {
        // The output sample's place on the input's time line: at a ratio of 1/3, output 10 sits at
        // input 30 and reads inputs 3 to 58.
        const double centre = double(i) / ratio;
        const auto first = static_cast<long long>(std::floor(centre)) - halfWidth + 1;
        double sum = 0;
        double weights = 0;
        for (long long k = first; k < first + 2 * halfWidth; ++k) {
            if (k < 0 || k >= static_cast<long long>(in.size()))
                continue;
            const double x = double(k) - centre;
            const double arg = 2 * cutoff * x;
            // At the centre the quotient would be 0/0; its limit is 1.
            const double sinc = std::abs(arg) < 1e-9 ? 1.0 : std::sin(pi * arg) / (pi * arg);
            const double window = 0.5 + 0.5 * std::cos(pi * x / halfWidth);
            const double w = sinc * window;
            sum += w * in[size_t(k)];
            weights += w;
        }
        // Dividing by the weights really used gives a constant input the same level out, also near
        // both ends, where part of the window falls outside the input.
        out[i] = weights != 0 ? float(sum / weights) : 0.0f;
    }
    return out;
}

} // namespace

bool readWavLayout(const QByteArray &wav, WavLayout *layout)
{
    if (wav.size() < 12 || !wav.startsWith("RIFF") || wav.mid(8, 4) != "WAVE")
        return false;
    WavLayout l;
    bool pcm = false;
    qsizetype at = 12;
    while (at + 8 <= wav.size()) {
        const QByteArray id = wav.mid(at, 4);
        const quint32 size = wavLe32(wav, at + 4);
        const qsizetype body = at + 8;
        if (id == "fmt " && size >= 16 && body + 16 <= wav.size()) {
            const quint16 format = wavLe16(wav, body);
            // 0xFFFE: the extensible form, whose sub-format starts with the plain format's code.
            pcm = format == 1
                || (format == 0xFFFE && size >= 40 && body + 26 <= wav.size() && wavLe16(wav, body + 24) == 1);
            l.channels = wavLe16(wav, body + 2);
            l.sampleRate = int(wavLe32(wav, body + 4));
            l.bitsPerSample = wavLe16(wav, body + 14);
        } else if (id == "data") {
            l.dataOffset = body;
            // A recorder cut short may leave the size unset: take what is there.
            l.dataSize = std::min<qsizetype>(size, wav.size() - body);
            // The format has to come before the samples: the walk ends at the first data chunk, so
            // a later "fmt " is not seen. The caller's layout is written only on success.
            if (!pcm || l.channels <= 0 || l.sampleRate <= 0)
                return false;
            *layout = l;
            return true;
        }
        // Chunks are padded to an even length: a body of 5 bytes puts the next chunk 8 + 5 + 1 =
        // 14 bytes after this one's start.
        at = body + size + (size & 1);
    }
    return false;
}

QByteArray conformWav(const QByteArray &wav, int channels, int sampleRate)
{
    WavLayout l;
    if (!readWavLayout(wav, &l) || l.bitsPerSample != 16 || channels < 1 || channels > 2 || sampleRate < 8000)
        return wav;
    if (l.channels == channels && l.sampleRate == sampleRate)
        return wav;
    // Whole frames only; the division drops a partial one at the end.
    const qsizetype frames = l.dataSize / (2 * l.channels);
    // Down to one channel by the mean, up by copying the first.
    std::vector<std::vector<float>> planes(
        static_cast<size_t>(channels), std::vector<float>(static_cast<size_t>(frames)));
    for (qsizetype f = 0; f < frames; ++f) {
        const qsizetype frame = l.dataOffset + f * 2 * l.channels;
        if (channels == 1) {
            float sum = 0;
            for (int c = 0; c < l.channels; ++c)
                sum += qint16(wavLe16(wav, frame + 2 * c));
            planes[0][size_t(f)] = sum / l.channels;
        } else {
            for (int c = 0; c < channels; ++c)
                planes[size_t(c)][size_t(f)] = qint16(wavLe16(wav, frame + 2 * std::min(c, l.channels - 1)));
        }
    }
    for (auto &plane : planes)
        plane = wavResample(plane, l.sampleRate, sampleRate);
    const size_t outFrames = planes.front().size();
    QByteArray data;
    data.reserve(qsizetype(outFrames) * 2 * channels);
    for (size_t f = 0; f < outFrames; ++f) {
        for (int c = 0; c < channels; ++c) {
            // The filter can overshoot near full scale, and without the clamp such a sample would
            // wrap to the opposite sign.
            const long v = std::lround(planes[size_t(c)][f]);
            wavPut16(data, quint16(qint16(std::clamp<long>(v, -32768, 32767))));
        }
    }
    return wavHeader(channels, sampleRate, quint32(data.size())) + data;
}

bool conformWavFile(const QString &path, int channels, int sampleRate)
{
    QFile in(path);
    if (!in.open(QIODevice::ReadOnly))
        return false;
    const QByteArray wav = in.readAll();
    in.close();
    const QByteArray out = conformWav(wav, channels, sampleRate);
    // Equal bytes mean there is nothing to write, which counts as success also for a file
    // conformWav could not convert.
    if (out == wav)
        return true;
    const QString part = path + QStringLiteral(".part");
    QFile file(part);
    // The flush brings a late write error, such as a full disk, to light while the original is
    // still in place.
    if (!file.open(QIODevice::WriteOnly | QIODevice::Truncate) || file.write(out) != out.size() || !file.flush()) {
        file.close();
        QFile::remove(part);
        return false;
    }
    file.close();
    std::error_code ec;
    // Unlike QFile::rename, which refuses an existing target, this replaces the recording.
    std::filesystem::rename(
        std::filesystem::path(part.toStdU16String()), std::filesystem::path(path.toStdU16String()), ec);
    if (ec) {
        QFile::remove(part);
        return false;
    }
    return true;
}

} // namespace qvplugin
