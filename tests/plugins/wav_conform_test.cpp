// WAV recordings brought to the channel count and sample rate they were asked for.
#include "audio_recorder/wav_conform.h"
#include "support/qv_test.h"

#include <QFile>
#include <QTemporaryDir>
#include <QtEndian>
#include <cmath>
#include <functional>

class WavConformTest : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void conform_data();
    void conform();
    void leavesOtherFilesAlone_data();
    void leavesOtherFilesAlone();
    void replacesTheFileInOneStep();
};

namespace {

using Signal = std::function<double(int channel, double seconds)>;

QByteArray le16(quint16 v)
{
    v = qToLittleEndian(v);
    return QByteArray(reinterpret_cast<const char *>(&v), 2);
}
QByteArray le32(quint32 v)
{
    v = qToLittleEndian(v);
    return QByteArray(reinterpret_cast<const char *>(&v), 4);
}

QByteArray makeWav(int channels, int rate, double seconds, const Signal &signal, quint16 format = 1)
{
    QByteArray data;
    const int frames = int(rate * seconds);
    for (int f = 0; f < frames; ++f)
        for (int c = 0; c < channels; ++c)
            data += le16(quint16(qint16(std::lround(signal(c, double(f) / rate)))));
    return "RIFF" + le32(36 + data.size()) + "WAVEfmt " + le32(16) + le16(format) + le16(quint16(channels)) + le32(rate)
        + le32(rate * channels * 2) + le16(quint16(channels * 2)) + le16(16) + "data" + le32(data.size()) + data;
}

Signal tone(double hz, double amplitude, bool invertRight = false)
{
    return [=](int channel, double t) {
        const double v = amplitude * std::sin(2 * 3.14159265358979323846 * hz * t);
        return invertRight && channel == 1 ? -v : v;
    };
}

// One channel's samples of a conformed 16-bit WAV.
QList<double> samples(const QByteArray &wav, int channel)
{
    qvplugin::WavLayout l;
    QList<double> out;
    if (!qvplugin::readWavLayout(wav, &l))
        return out;
    for (qsizetype at = l.dataOffset + 2 * channel; at + 1 < l.dataOffset + l.dataSize; at += 2 * l.channels)
        out << qint16(qFromLittleEndian<quint16>(wav.constData() + at));
    return out;
}

double rms(const QList<double> &s)
{
    double sum = 0;
    for (double v : s)
        sum += v * v;
    return s.isEmpty() ? 0 : std::sqrt(sum / s.size());
}

int zeroCrossings(const QList<double> &s)
{
    int n = 0;
    for (qsizetype i = 1; i < s.size(); ++i)
        if ((s[i - 1] < 0) != (s[i] < 0))
            ++n;
    return n;
}

} // namespace

void WavConformTest::conform_data()
{
    QTest::addColumn<int>("inChannels");
    QTest::addColumn<int>("inRate");
    QTest::addColumn<bool>("invertRight");
    QTest::addColumn<double>("hz");
    QTest::addColumn<int>("outChannels");
    QTest::addColumn<int>("outRate");
    QTest::addColumn<double>("rmsShare"); // of the input tone's RMS, ±0.05
    // The recorder's own shape on this platform, to what the transcription wants.
    QTest::newRow("44.1 kHz stereo to 16 kHz mono") << 2 << 44100 << false << 440.0 << 1 << 16000 << 1.0;
    QTest::newRow("48 kHz mono to 16 kHz mono") << 1 << 48000 << false << 1000.0 << 1 << 16000 << 1.0;
    QTest::newRow("channels are averaged") << 2 << 16000 << true << 440.0 << 1 << 16000 << 0.0;
    QTest::newRow("8 kHz mono to 16 kHz stereo") << 1 << 8000 << false << 300.0 << 2 << 16000 << 1.0;
    // Above half of the new rate: filtered away instead of folding back as a false tone.
    QTest::newRow("no aliasing") << 1 << 44100 << false << 11000.0 << 1 << 16000 << 0.0;
}

void WavConformTest::conform()
{
    QFETCH(int, inChannels);
    QFETCH(int, inRate);
    QFETCH(bool, invertRight);
    QFETCH(double, hz);
    QFETCH(int, outChannels);
    QFETCH(int, outRate);
    QFETCH(double, rmsShare);
    const double amplitude = 10000;
    const QByteArray in = makeWav(inChannels, inRate, 1.0, tone(hz, amplitude, invertRight));
    const QByteArray out = qvplugin::conformWav(in, outChannels, outRate);
    qvplugin::WavLayout l;
    QVERIFY(qvplugin::readWavLayout(out, &l));
    QCOMPARE(l.channels, outChannels);
    QCOMPARE(l.sampleRate, outRate);
    QCOMPARE(l.bitsPerSample, 16);
    QCOMPARE(l.dataOffset, 44);
    const int frames = int(l.dataSize / (2 * l.channels));
    QVERIFY2(std::abs(frames - outRate) <= 1, qPrintable(QString::number(frames)));
    // The edges of a cut tone ring a little; the middle tells.
    const QList<double> s = samples(out, 0).mid(outRate / 10, outRate * 8 / 10);
    const double share = rms(s) / (amplitude / std::sqrt(2.0));
    QVERIFY2(std::abs(share - rmsShare) < 0.05, qPrintable(QString::number(share)));
    if (rmsShare > 0.5) {
        const double expected = 2 * hz * 0.8;
        QVERIFY2(std::abs(zeroCrossings(s) - expected) <= 3, qPrintable(QString::number(zeroCrossings(s))));
    }
    if (outChannels == 2)
        QCOMPARE(samples(out, 1), samples(out, 0));
}

void WavConformTest::leavesOtherFilesAlone_data()
{
    QTest::addColumn<QByteArray>("wav");
    QTest::newRow("already in shape") << makeWav(1, 16000, 0.2, tone(440, 5000));
    QTest::newRow("float samples") << makeWav(2, 44100, 0.1, tone(440, 5000), 3);
    QTest::newRow("not a wav") << QByteArray("ID3 something else entirely");
    QTest::newRow("cut before the data") << makeWav(2, 44100, 0.1, tone(440, 5000)).left(30);
}

void WavConformTest::leavesOtherFilesAlone()
{
    QFETCH(QByteArray, wav);
    QCOMPARE(qvplugin::conformWav(wav, 1, 16000), wav);
}

void WavConformTest::replacesTheFileInOneStep()
{
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("pron.wav"));
    QFile f(path);
    QVERIFY(f.open(QIODevice::WriteOnly));
    f.write(makeWav(2, 44100, 0.5, tone(440, 8000)));
    f.close();
    QVERIFY(qvplugin::conformWavFile(path, 1, 16000));
    QVERIFY(!QFile::exists(path + QStringLiteral(".part")));
    QVERIFY(f.open(QIODevice::ReadOnly));
    qvplugin::WavLayout l;
    QVERIFY(qvplugin::readWavLayout(f.readAll(), &l));
    QCOMPARE(l.channels, 1);
    QCOMPARE(l.sampleRate, 16000);
    QVERIFY(!qvplugin::conformWavFile(dir.filePath(QStringLiteral("missing.wav")), 1, 16000));
}

QV_TEST(WavConformTest)
#include "wav_conform_test.moc"
