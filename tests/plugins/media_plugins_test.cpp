// Audio playback, video playback and recording through Qt Multimedia. CI has no sound card:
// playback still runs (the backend plays into nothing), recording has no microphone.
#include "audio_player/audio_player_plugin.h"
#include "audio_recorder/audio_recorder_plugin.h"
#include "plugin_host.h"
#include "support/qv_test.h"
#include "support/test_clip.h"
#include "video_player/video_player_plugin.h"

#include <QAudioDevice>
#include <QMediaDevices>
#include <QMediaPlayer>
#include <QPointer>
#include <QTemporaryDir>
#include <QVideoWidget>
#include <QtEndian>
#include <engine/channel_names.h>

namespace ch = engine::channels;
using plugintest::args;
using plugintest::callAndWait;

namespace {

// A short mono 16-bit WAV of a quiet tone.
QString writeWav(const QString &path, int ms)
{
    // At 8000 samples a second, 250 ms gives 2000 samples, so 4000 bytes of sound data. The
    // integer division drops any part of a sample.
    const int rate = 8000;
    const int samples = rate * ms / 1000;
    QByteArray data;
    for (int i = 0; i < samples; ++i) {
        // A square wave that repeats after 40 samples, which is 200 Hz at this rate. A level of
        // 2000 out of 32767 keeps it quiet.
        const qint16 v = qint16((i % 40 < 20) ? 2000 : -2000);
        data.append(reinterpret_cast<const char *>(&v), 2);
    }
    // Both helpers turn the value to little-endian in their own parameter and then copy its bytes
    // into a new array, so nothing points at the parameter once they return.
    auto le32 = [](quint32 v) { v = qToLittleEndian(v); return QByteArray(reinterpret_cast<const char *>(&v), 4); };
    auto le16 = [](quint16 v) { v = qToLittleEndian(v); return QByteArray(reinterpret_cast<const char *>(&v), 2); };
    // A 44-byte header and then the samples. The RIFF size leaves out its own first 8 bytes, hence
    // 36 plus the data: 4036 for 250 ms. The format chunk says PCM, one channel, 8000 samples and
    // 16000 bytes a second, 2 bytes a frame, 16 bits a sample. A change of sample width or channel
    // count has to be made in all of these fields together.
    QByteArray wav = "RIFF" + le32(36 + data.size()) + "WAVEfmt " + le32(16) + le16(1) + le16(1) + le32(rate)
        + le32(rate * 2) + le16(2) + le16(16) + "data" + le32(data.size()) + data;
    QFile f(path);
    // An empty path tells the caller that the file could not be opened. On success the file is
    // closed as f goes out of scope, so a player that gets the path can read all of it.
    if (!f.open(QIODevice::WriteOnly))
        return {};
    f.write(wav);
    return path;
}

// These three read a number at a byte offset, which need not be aligned. They do not look at the
// array's length, so the caller picks offsets that lie inside it.
quint16 be16(const QByteArray &b, qsizetype at) { return qFromBigEndian<quint16>(b.constData() + at); }
quint16 le16At(const QByteArray &b, qsizetype at) { return qFromLittleEndian<quint16>(b.constData() + at); }
quint32 le32At(const QByteArray &b, qsizetype at) { return qFromLittleEndian<quint32>(b.constData() + at); }

// Asks the channel for a new player and gives back its id. The answer may be a plain number or a
// map with the id in it; a value that is neither gives 0, which is why tests check for an id above
// 0.
int createPlayer(engine::Messenger *m, const char *channel, QVariantMap *answer = nullptr)
{
    const auto out = callAndWait(m, channel, "create");
    // Filled in before the id is worked out. A plain number turns into an empty map, so looking up
    // "widget" in it later gives a null pointer and no error.
    if (answer)
        *answer = out.value.toMap();
    return out.value.typeId() == QMetaType::QVariantMap ? out.value.toMap().value(QStringLiteral("id")).toInt()
                                                        : out.value.toInt();
}

} // namespace

// Every test builds its own host and registers the plugins it needs, so no player or recorder
// carries over to the next test. A slot whose name ends in _data supplies the rows for the slot of
// the same name without it. Since the Q_OBJECT class is declared in a .cpp, the .moc include at
// the end of the file has to stay.
class MediaPluginsTest : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void audioPlaysAFileToCompletion();
    void playerSourcesOnlyFromWebOrLocalFiles_data();
    void playerSourcesOnlyFromWebOrLocalFiles();
    void disposedOrUnknownPlayersAreRefused();
    void videoWidgetBelongsToTheCallerAndTakesThePlayerWithIt();
    void videoPlaysAClipToItsEndWithItsFrameSize();
    void videoPositionIntervalArguments_data();
    void videoPositionIntervalArguments();
    void videoReportsPositionsMoreOftenWhenAsked();
    void recorderWithoutMicrophone();
    void recorderWritesTheAppsFormatsWithAMicrophone_data();
    void recorderWritesTheAppsFormatsWithAMicrophone();
    void recorderRefusesABadPathAndStopsIdleQuietly();
};

// Plays a 250 ms tone on the real backend and watches the events: playing first, then completed.
// The player is disposed from inside the completed event, the hardest moment for the plugin to let
// go of it.
void MediaPluginsTest::audioPlaysAFileToCompletion()
{
    // Declared ahead of the host, so the folder and the sound in it are removed after the host is
    // gone.
    QTemporaryDir dir;
    const QString wav = writeWav(dir.filePath(QStringLiteral("beep.wav")), 250);
    QVERIFY(!wav.isEmpty());
    plugintest::Host host;
    registerAudioPlayerPlugin(host.registrar("audio_player"));
    QStringList states;
    qint64 duration = 0;
    int id = 0;
    bool disposed = false;
    // Subscribed before the player is created, so its first events are not missed. The handler
    // reads id by reference: it is 0 now and holds the real id by the time anything can complete.
    host.messenger()->subscribe(QString::fromLatin1(ch::audio_player::kEvents), this, [&](const QVariant &v) {
        const QVariantMap e = v.toMap();
        const QString state = e.value(QStringLiteral("state")).toString();
        // Repeated events with the same state are folded into one entry: playing, playing,
        // completed is kept as playing, completed.
        if (states.isEmpty() || states.last() != state)
            states << state;
        // Keeps the longest duration seen, since an event without one reads as 0 and would
        // otherwise wipe out the real value.
        duration = qMax(duration, e.value(QStringLiteral("duration")).toLongLong());
        // A screen that closes when the sound ends releases the player from inside its own event.
        if (state == QLatin1String("completed") && !disposed) {
            // Set before the call goes out, so a further completed event cannot dispose of the
            // player a second time.
            disposed = true;
            // Sent without waiting for an answer, since this runs inside the player's own event.
            // The effect is checked further down, when the QMediaPlayer disappears from the
            // messenger's children.
            host.messenger()->invokeMethod(QString::fromLatin1(ch::audio_player::kChannel),
                                           QString::fromLatin1(ch::audio_player::kDispose),
                                           args({{QStringLiteral("id"), id}}), nullptr, nullptr);
        }
    });
    id = createPlayer(host.messenger(), ch::audio_player::kChannel);
    QVERIFY(id > 0);
    QVERIFY(callAndWait(host.messenger(), ch::audio_player::kChannel, ch::audio_player::kSetSource,
                        args({{QStringLiteral("id"), id}, {QStringLiteral("url"), wav}})).ok);
    QVERIFY(callAndWait(host.messenger(), ch::audio_player::kChannel, ch::audio_player::kSetRate,
                        args({{QStringLiteral("id"), id}, {QStringLiteral("rate"), 1.0}})).ok);
    QVERIFY(callAndWait(host.messenger(), ch::audio_player::kChannel, ch::audio_player::kPlay,
                        args({{QStringLiteral("id"), id}})).ok);
    QTRY_VERIFY_WITH_TIMEOUT(states.contains(QStringLiteral("completed")), 8000);
    QVERIFY2(states.contains(QStringLiteral("playing")), qPrintable(states.join(QLatin1Char(','))));
    // indexOf gives -1 for a missing entry, and -1 would pass as earlier too. The check above,
    // that playing was seen at all, has to come first.
    QVERIFY(states.indexOf(QStringLiteral("playing")) < states.indexOf(QStringLiteral("completed")));
    // The tone is 250 ms long. The range leaves room for a backend that reports a slightly
    // different length, but still catches a duration that was never reported.
    QVERIFY2(duration >= 200 && duration <= 400, qPrintable(QString::number(duration)));
    // The released player goes once its own event has ended; nothing may touch it after.
    QTRY_VERIFY(host.messenger()->findChildren<QMediaPlayer *>().isEmpty());
    QCOMPARE(callAndWait(host.messenger(), ch::audio_player::kChannel, ch::audio_player::kPlay,
                         args({{QStringLiteral("id"), id}})).code,
             QString::fromLatin1(ch::kInvalidArguments));
}

// Six addresses for each of the two players, 12 rows in all. Web addresses, absolute paths and
// file URLs are taken; another scheme, a relative path and an empty string are refused.
void MediaPluginsTest::playerSourcesOnlyFromWebOrLocalFiles_data()
{
    QTest::addColumn<QByteArray>("channel");
    QTest::addColumn<QString>("url");
    QTest::addColumn<bool>("accepted");
    for (const char *c : {ch::audio_player::kChannel, ch::video_player::kChannel}) {
        const QByteArray channel(c);
        // The prefix keeps row names apart: both channels have an "https" row, shown as "audio
        // https" and "video https".
        const QByteArray tag = channel.endsWith("audio_player") ? "audio " : "video ";
        QTest::newRow(tag + "https") << channel << QStringLiteral("https://cdn.quorivelta.example/a.mp3") << true;
        QTest::newRow(tag + "local path") << channel << QStringLiteral("/tmp/x.m4a") << true;
        QTest::newRow(tag + "file url") << channel << QStringLiteral("file:///tmp/x.mp4") << true;
        QTest::newRow(tag + "rtsp") << channel << QStringLiteral("rtsp://cam.example/live") << false;
        QTest::newRow(tag + "relative path") << channel << QStringLiteral("sounds/x.wav") << false;
        QTest::newRow(tag + "empty") << channel << QString() << false;
    }
}

// Checks just the answer to setSource. No row creates the file it names, so an accepted source
// says nothing about whether the media can be loaded.
void MediaPluginsTest::playerSourcesOnlyFromWebOrLocalFiles()
{
    QFETCH(QByteArray, channel);
    QFETCH(QString, url);
    QFETCH(bool, accepted);
    plugintest::Host host;
    registerAudioPlayerPlugin(host.registrar("audio_player"));
    registerVideoPlayerPlugin(host.registrar("video_player"));
    QVariantMap created;
    const int id = createPlayer(host.messenger(), channel.constData(), &created);
    QVERIFY(id > 0);
    // The widget of a video player is the caller's to delete. In a row whose answer has no widget
    // the pointer is null and nothing is deleted. Being declared after the host, the widget goes
    // first, while the plugin is still there.
    std::unique_ptr<QWidget> widget(qvariant_cast<QWidget *>(created.value(QStringLiteral("widget"))));
    const auto out = callAndWait(host.messenger(), channel.constData(), "setSource",
                                 args({{QStringLiteral("id"), id}, {QStringLiteral("url"), url}}));
    QCOMPARE(out.ok, accepted);
    if (!accepted)
        QCOMPARE(out.code, QString::fromLatin1(ch::kRejected));
}

// Disposing is forgiving, commands are not: a second dispose of the same id succeeds, while play
// on it is refused.
void MediaPluginsTest::disposedOrUnknownPlayersAreRefused()
{
    plugintest::Host host;
    registerAudioPlayerPlugin(host.registrar("audio_player"));
    const int id = createPlayer(host.messenger(), ch::audio_player::kChannel);
    QVERIFY(callAndWait(host.messenger(), ch::audio_player::kChannel, ch::audio_player::kDispose,
                        args({{QStringLiteral("id"), id}})).ok);
    QVERIFY(callAndWait(host.messenger(), ch::audio_player::kChannel, ch::audio_player::kDispose,
                        args({{QStringLiteral("id"), id}})).ok); // twice is harmless
    // The first id was valid until it was disposed of, the second was never given out. Both must
    // get the same answer.
    for (int unknown : {id, 999}) {
        const auto out = callAndWait(host.messenger(), ch::audio_player::kChannel, ch::audio_player::kPlay,
                                     args({{QStringLiteral("id"), unknown}}));
        QCOMPARE(out.code, QString::fromLatin1(ch::kInvalidArguments));
    }
    // The id is no longer valid here either, yet the answer is about the method: an unknown method
    // name counts before an unknown player.
    QCOMPARE(callAndWait(host.messenger(), ch::audio_player::kChannel, "fadeOut", args({{QStringLiteral("id"), id}})).code,
             QString::fromLatin1(engine::kNotImplemented));
}

// Covers both orders of release. Deleting the widget first ends the player as well; disposing of
// the player first leaves the widget alive in the caller's hands.
void MediaPluginsTest::videoWidgetBelongsToTheCallerAndTakesThePlayerWithIt()
{
    plugintest::Host host;
    registerVideoPlayerPlugin(host.registrar("video_player"));
    QVariantMap created;
    const int id = createPlayer(host.messenger(), ch::video_player::kChannel, &created);
    QVERIFY(id > 0);
    // A QPointer does not own the widget and turns null once it is deleted, so the test has to
    // delete it by hand below.
    QPointer<QWidget> widget = qvariant_cast<QWidget *>(created.value(QStringLiteral("widget")));
    QVERIFY(widget);
    QVERIFY(qobject_cast<QVideoWidget *>(widget.data()));
    QVERIFY(!widget->parent()); // the screen places it
    QVERIFY(callAndWait(host.messenger(), ch::video_player::kChannel, ch::video_player::kSetSource,
                        args({{QStringLiteral("id"), id}, {QStringLiteral("url"), QStringLiteral("/tmp/none.mp4")}})).ok);
    // Deleted while a source is set and without a dispose call. The play that follows must find no
    // player under this id, not one that draws to a widget that is gone.
    delete widget.data();
    const auto out = callAndWait(host.messenger(), ch::video_player::kChannel, ch::video_player::kPlay,
                                 args({{QStringLiteral("id"), id}}));
    QCOMPARE(out.code, QString::fromLatin1(ch::kInvalidArguments));

    // Disposed first: the widget stays with its owner, still usable.
    const int second = createPlayer(host.messenger(), ch::video_player::kChannel, &created);
    // createPlayer has replaced the map's content, so this is the second player's widget and not
    // the one deleted above.
    std::unique_ptr<QWidget> kept(qvariant_cast<QWidget *>(created.value(QStringLiteral("widget"))));
    QVERIFY(callAndWait(host.messenger(), ch::video_player::kChannel, ch::video_player::kDispose,
                        args({{QStringLiteral("id"), second}})).ok);
    // The pointer alone shows that a widget was handed over. Resizing and showing it afterwards is
    // what exercises a widget whose player has gone.
    QVERIFY(kept);
    kept->resize(64, 36);
    kept->show();
    // Deleted while the host still lives and after the player is gone, so the plugin's handling of
    // a vanished widget must cope with having no player left to release.
    kept.reset();
}

void MediaPluginsTest::videoPlaysAClipToItsEndWithItsFrameSize()
{
    // Every position report carries the frame size; reading it must not wait on the backend's
    // frame lock (it once hung here at the first position after the first frame).
    plugintest::Host host;
    registerVideoPlayerPlugin(host.registrar("video_player"));
    QVariantMap created;
    const int id = createPlayer(host.messenger(), ch::video_player::kChannel, &created);
    std::unique_ptr<QWidget> widget(qvariant_cast<QWidget *>(created.value(QStringLiteral("widget"))));
    QVERIFY(widget);
    widget->resize(160, 90);
    widget->show();
    // A default QSize is -1 by -1, so the wait for 160 by 90 cannot succeed before an event has
    // filled it in.
    QSize size;
    qint64 furthest = 0;
    bool completed = false;
    host.messenger()->subscribe(QString::fromLatin1(ch::video_player::kEvents), this, [&](const QVariant &v) {
        const QVariantMap e = v.toMap();
        // Ignores events of other players. Unlike in the audio test, the subscription comes after
        // create, so the id is already known here.
        if (e.value(QStringLiteral("id")).toInt() != id)
            return;
        size = QSize(e.value(QStringLiteral("width")).toInt(), e.value(QStringLiteral("height")).toInt());
        // The highest position and the completed flag are kept once reached, so a later event with
        // another position or state cannot undo them.
        furthest = qMax(furthest, e.value(QStringLiteral("position")).toLongLong());
        completed = completed || e.value(QStringLiteral("state")).toString() == QLatin1String("completed");
    });
    QVERIFY(callAndWait(host.messenger(), ch::video_player::kChannel, ch::video_player::kSetSource,
                        args({{QStringLiteral("id"), id}, {QStringLiteral("url"), qvtest::testClipPath()}})).ok);
    QVERIFY(callAndWait(host.messenger(), ch::video_player::kChannel, ch::video_player::kPlay,
                        args({{QStringLiteral("id"), id}})).ok);
    QTRY_COMPARE_WITH_TIMEOUT(size, QSize(160, 90), 5000);
    QTRY_VERIFY_WITH_TIMEOUT(completed, 10000);
    // Positions arrive at intervals, so the last one may fall well short of the end. Half the
    // clip, 1500 ms of 3 s, shows that it really played.
    QVERIFY2(furthest >= qvtest::kTestClipMs / 2, qPrintable(QString::number(furthest)));
}

// The interval column is a QVariant so that a row can send a value of the wrong type. The unknown
// player row uses a valid interval, so its refusal can come from nothing but the id.
void MediaPluginsTest::videoPositionIntervalArguments_data()
{
    QTest::addColumn<QVariant>("interval");
    QTest::addColumn<bool>("knownPlayer");
    QTest::addColumn<bool>("ok");
    QTest::newRow("50 ms") << QVariant(50) << true << true;
    QTest::newRow("zero") << QVariant(0) << true << false;
    QTest::newRow("not a number") << QVariant(QStringLiteral("often")) << true << false;
    QTest::newRow("unknown player") << QVariant(50) << false << false;
}

void MediaPluginsTest::videoPositionIntervalArguments()
{
    QFETCH(QVariant, interval);
    QFETCH(bool, knownPlayer);
    QFETCH(bool, ok);
    plugintest::Host host;
    registerVideoPlayerPlugin(host.registrar("video_player"));
    QVariantMap created;
    const int id = createPlayer(host.messenger(), ch::video_player::kChannel, &created);
    std::unique_ptr<QWidget> widget(qvariant_cast<QWidget *>(created.value(QStringLiteral("widget"))));
    // This host has created one player, so the id 100 above it belongs to nobody. The outcome
    // alone is compared, not the error code.
    const auto out = callAndWait(host.messenger(), ch::video_player::kChannel, ch::video_player::kSetPositionInterval,
                                 args({{QStringLiteral("id"), knownPlayer ? id : id + 100}, {QStringLiteral("interval"), interval}}));
    QCOMPARE(out.ok, ok);
}

void MediaPluginsTest::videoReportsPositionsMoreOftenWhenAsked()
{
    // At the default interval a 3 s clip gives at most about 15 position reports; a sentence loop
    // asks for 50 ms and gets more.
    plugintest::Host host;
    registerVideoPlayerPlugin(host.registrar("video_player"));
    QVariantMap created;
    const int id = createPlayer(host.messenger(), ch::video_player::kChannel, &created);
    std::unique_ptr<QWidget> widget(qvariant_cast<QWidget *>(created.value(QStringLiteral("widget"))));
    widget->resize(160, 90);
    widget->show();
    // A set counts different positions. Several events that report the same position add one
    // entry, so repeats cannot push the count over the limit.
    QSet<qint64> positions;
    bool completed = false;
    host.messenger()->subscribe(QString::fromLatin1(ch::video_player::kEvents), this, [&](const QVariant &v) {
        const QVariantMap e = v.toMap();
        if (e.value(QStringLiteral("id")).toInt() != id)
            return;
        // Counts positions during playback alone; events around loading and the end would say
        // nothing about the interval.
        if (e.value(QStringLiteral("state")).toString() == QLatin1String("playing"))
            positions.insert(e.value(QStringLiteral("position")).toLongLong());
        completed = completed || e.value(QStringLiteral("state")).toString() == QLatin1String("completed");
    });
    // Set before the source and before play, so the short interval is in force from the first
    // report on.
    QVERIFY(callAndWait(host.messenger(), ch::video_player::kChannel, ch::video_player::kSetPositionInterval,
                        args({{QStringLiteral("id"), id}, {QStringLiteral("interval"), 50}})).ok);
    QVERIFY(callAndWait(host.messenger(), ch::video_player::kChannel, ch::video_player::kSetSource,
                        args({{QStringLiteral("id"), id}, {QStringLiteral("url"), qvtest::testClipPath()}})).ok);
    QVERIFY(callAndWait(host.messenger(), ch::video_player::kChannel, ch::video_player::kPlay,
                        args({{QStringLiteral("id"), id}})).ok);
    QTRY_VERIFY_WITH_TIMEOUT(completed, 10000);
    // At 50 ms a 3 s clip could give about 60 positions, at the default about 15. A limit of 20
    // tells the two apart and still leaves room for a slow machine.
    QVERIFY2(positions.size() > 20, qPrintable(QString::number(positions.size())));
}

// The counterpart of the microphone test below: on any one machine, one of the two skips. Having
// no input is a plain false from the permission question, but an error from start.
void MediaPluginsTest::recorderWithoutMicrophone()
{
    if (!QMediaDevices::audioInputs().isEmpty())
        QSKIP("this machine has a microphone");
    plugintest::Host host;
    registerAudioRecorderPlugin(host.registrar("audio_recorder"));
    const auto permission = callAndWait(host.messenger(), ch::audio_recorder::kChannel, ch::audio_recorder::kHasPermission);
    QVERIFY(permission.ok);
    QCOMPARE(permission.value.toBool(), false);
    QTemporaryDir dir;
    const auto start = callAndWait(host.messenger(), ch::audio_recorder::kChannel, ch::audio_recorder::kStart,
                                   args({{QStringLiteral("path"), dir.filePath(QStringLiteral("hw_1.m4a"))},
                                         {QStringLiteral("encoder"), QStringLiteral("aac")}}));
    QCOMPARE(start.code, QString::fromLatin1(ch::audio_recorder::kNoInput));
    // A refused start must not leave an empty file behind that could be taken for a recording.
    QVERIFY(!QFile::exists(dir.filePath(QStringLiteral("hw_1.m4a"))));
}

// The suffix goes with the encoder: the test reads the file back as WAV or as MPEG-4 depending on
// the row.
void MediaPluginsTest::recorderWritesTheAppsFormatsWithAMicrophone_data()
{
    QTest::addColumn<QString>("encoder");
    QTest::addColumn<QString>("suffix");
    QTest::newRow("aac in mpeg-4") << QStringLiteral("aac") << QStringLiteral(".m4a");
    QTest::newRow("wav") << QStringLiteral("wav") << QStringLiteral(".wav");
}

// Needs a microphone (a virtual one does: see the platform notes); CI has none and skips.
void MediaPluginsTest::recorderWritesTheAppsFormatsWithAMicrophone()
{
    QFETCH(QString, encoder);
    QFETCH(QString, suffix);
    if (QMediaDevices::audioInputs().isEmpty())
        QSKIP("no microphone on this machine");
    plugintest::Host host;
    registerAudioRecorderPlugin(host.registrar("audio_recorder"));
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("try_1") + suffix);
    // The 44100 samples a second and 2 channels asked for here are the numbers looked up in the
    // finished file below, so change both places together.
    const auto start = callAndWait(host.messenger(), ch::audio_recorder::kChannel, ch::audio_recorder::kStart,
                                   args({{QStringLiteral("path"), path}, {QStringLiteral("encoder"), encoder},
                                         {QStringLiteral("bitRate"), 128000}, {QStringLiteral("sampleRate"), 44100},
                                         {QStringLiteral("numChannels"), 2}}));
    QVERIFY2(start.ok, qPrintable(start.message));
    QCOMPARE(callAndWait(host.messenger(), ch::audio_recorder::kChannel, ch::audio_recorder::kIsRecording).value.toBool(), true);
    // A second start during a recording is refused and must leave the first one alone, which the
    // path returned by stop confirms.
    QCOMPARE(callAndWait(host.messenger(), ch::audio_recorder::kChannel, ch::audio_recorder::kStart,
                         args({{QStringLiteral("path"), dir.filePath(QStringLiteral("other.m4a"))}})).code,
             QString::fromLatin1(ch::audio_recorder::kBusy));
    // Half a second of sound before it is worth stopping.
    qint64 recorded = 0;
    host.messenger()->subscribe(QString::fromLatin1(ch::audio_recorder::kEvents), this,
                                [&](const QVariant &e) { recorded = e.toMap().value(QStringLiteral("duration")).toLongLong(); });
    QTRY_VERIFY_WITH_TIMEOUT(recorded >= 500, 10000);
    const auto stop = callAndWait(host.messenger(), ch::audio_recorder::kChannel, ch::audio_recorder::kStop);
    QVERIFY2(stop.ok, qPrintable(stop.message));
    // The file is opened straight after this, so by the time stop answers it must be completely
    // written.
    QCOMPARE(stop.value.toString(), path);

    QFile f(path);
    QVERIFY(f.open(QIODevice::ReadOnly));
    const QByteArray bytes = f.readAll();
    if (encoder == QLatin1String("wav")) {
        QVERIFY(bytes.startsWith("RIFF") && bytes.mid(8, 4) == "WAVE");
        // 12 bytes of RIFF header, 8 of chunk header and 2 of format tag put the channel count at
        // 22 and the sample rate at 24. This holds as long as the format chunk comes first.
        QCOMPARE(le16At(bytes, 22), quint16(2));      // channels
        QCOMPARE(le32At(bytes, 24), quint32(44100));  // samples per second
    } else {
        // An MPEG-4 box starts with a 4-byte size and then its type, so the type of the first box
        // is at offset 4.
        QCOMPARE(bytes.mid(4, 4), QByteArray("ftyp"));
        const qsizetype entry = bytes.indexOf("mp4a"); // the AAC sample entry
        QVERIFY(entry > 0);
        // After the 4 letters of the type come 6 reserved bytes, a 2-byte index and 8 more
        // reserved bytes, so the channel count is 16 bytes on. Sample size and 4 further bytes
        // follow, which puts the rate at 24. Its upper 16 bits hold the whole number, and 44100
        // fits in them.
        QCOMPARE(be16(bytes, entry + 4 + 16), quint16(2));     // channels
        QCOMPARE(be16(bytes, entry + 4 + 24), quint16(44100)); // sample rate, 16.16
    }

    // Cancel removes what was being recorded.
    const QString cancelled = dir.filePath(QStringLiteral("hw_cancel") + suffix);
    QVERIFY(callAndWait(host.messenger(), ch::audio_recorder::kChannel, ch::audio_recorder::kStart,
                        args({{QStringLiteral("path"), cancelled}, {QStringLiteral("encoder"), encoder}})).ok);
    // Still holds at least 500 from the first recording. Without the reset the wait below would
    // end at once and cancel would come before any sound was recorded.
    recorded = 0;
    QTRY_VERIFY_WITH_TIMEOUT(recorded >= 200, 10000);
    QVERIFY(callAndWait(host.messenger(), ch::audio_recorder::kChannel, ch::audio_recorder::kCancel).ok);
    QVERIFY(!QFileInfo::exists(cancelled));
}

// Runs with or without a microphone. The bad paths must get the invalid arguments code even on a
// machine with no input, so the path is judged before the microphone is looked for.
void MediaPluginsTest::recorderRefusesABadPathAndStopsIdleQuietly()
{
    plugintest::Host host;
    registerAudioRecorderPlugin(host.registrar("audio_recorder"));
    for (const QString &path : {QStringLiteral("relative.m4a"), QStringLiteral("/no/such/folder/x.m4a"), QString()}) {
        const auto start = callAndWait(host.messenger(), ch::audio_recorder::kChannel, ch::audio_recorder::kStart,
                                       args({{QStringLiteral("path"), path}}));
        QCOMPARE(start.code, QString::fromLatin1(ch::kInvalidArguments));
    }
    const auto stop = callAndWait(host.messenger(), ch::audio_recorder::kChannel, ch::audio_recorder::kStop);
    QVERIFY(stop.ok);
    // Stopping with nothing running is a success with an empty value, not an error. The app's
    // wrapper turns this into an empty optional.
    QVERIFY(stop.value.isNull());
    QVERIFY(callAndWait(host.messenger(), ch::audio_recorder::kChannel, ch::audio_recorder::kCancel).ok);
    const auto recording = callAndWait(host.messenger(), ch::audio_recorder::kChannel, ch::audio_recorder::kIsRecording);
    QVERIFY(recording.ok);
    QCOMPARE(recording.value.toBool(), false);
}

QV_TEST(MediaPluginsTest)
#include "media_plugins_test.moc"
