/*
 * Finds a RIFF/WAVE header inside a byte string and walks its chunks to measure the recording. The
 * format chunk has to come before the data chunk, since length and loudness are worked out from
 * the format read so far, and the walk stops at the first data chunk.
 */
#pragma once

// What a test server saw of a WAV recording inside an upload's body (multipart or raw).

#include <QByteArray>
#include <QtEndian>
#include <algorithm>
#include <cmath>

namespace qvtest {

// found turns true only once a data chunk was reached; the format fields can be filled without it.
struct WavInBody {
    bool found = false;
    int channels = 0;
    int sampleRate = 0;
    int bitsPerSample = 0;
    double seconds = 0;
    double rms = 0; // of 16-bit samples, 0 … 32768
};

// The first RIFF/WAVE file in the bytes: its format, length and loudness.
inline WavInBody readWavInBody(const QByteArray &body)
{
    WavInBody h;
    const qsizetype at = body.indexOf("RIFF");
    if (at < 0 || body.mid(at + 8, 4) != "WAVE")
        return h;
    auto le16 = [&](qsizetype i) { return qFromLittleEndian<quint16>(body.constData() + i); };
    auto le32 = [&](qsizetype i) { return qFromLittleEndian<quint32>(body.constData() + i); };
    qsizetype chunk = at + 12;
    while (chunk + 8 <= body.size()) {
        const QByteArray id = body.mid(chunk, 4);
        const quint32 size = le32(chunk + 4);
        if (id == "fmt ") {
            h.channels = le16(chunk + 10);
            h.sampleRate = int(le32(chunk + 12));
            h.bitsPerSample = le16(chunk + 22);
        } else if (id == "data") {
            const qsizetype start = chunk + 8;
            const qsizetype bytes = std::min<qsizetype>(size, body.size() - start);
            // Mono 16-bit gives 2 bytes a frame; the minimum of 1 prevents a division by zero when
            // no format was read.
            const int frame = std::max(1, h.channels * h.bitsPerSample / 8);
            h.seconds = h.sampleRate > 0 ? double(bytes / frame) / h.sampleRate : 0;
            if (h.bitsPerSample == 16) {
                double sum = 0;
                const qsizetype n = bytes / 2;
                for (qsizetype i = 0; i < n; ++i) {
                    const double v = qint16(le16(start + 2 * i));
                    sum += v * v;
                }
                h.rms = n > 0 ? std::sqrt(sum / n) : 0;
            }
            h.found = true;
            return h;
        }
        // Chunks are padded to even length: a size of 5 moves on by 8 + 5 + 1 = 14.
        chunk += 8 + size + (size & 1);
    }
    return h;
}

} // namespace qvtest
