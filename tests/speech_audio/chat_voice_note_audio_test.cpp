// A chat voice note recorded on a real audio path: the private PulseAudio daemon with its null
// sink as the microphone (support/null_sink_audio.h), espeak-ng speaking into it while a teacher's
// chat thread records through the real recorder plugin for 2 s, then the note sent: the fake
// server gets "voice.wav", a 44.1 kHz stereo PCM WAV of a plausible size, and no recording is
// left on disk. Skips, saying why, where the tools are missing.
#include "api/api_client.h"
#include "audio_recorder/audio_recorder_plugin.h"
#include "core/app_lifecycle.h"
#include "core/app_paths.h"
#include "core/detached_task.h"
#include "core/platform/platform.h"
#include "plugins/plugin_host.h"
#include "social/chat_page_state.h"
#include "social/social_pages.h"
#include "state/app_state.h"
#include "support/multipart_form.h"
#include "support/null_sink_audio.h"
#include "support/qv_test.h"
#include "support/test_env.h"
#include "ui/kit/overlays.h"

#include <QDir>
#include <QJsonArray>
#include <QJsonObject>
#include <QProcess>
#include <QStandardPaths>
#include <QVBoxLayout>
#include <QtEndian>

using Reply = qvtest::FakeApiServer::Reply;

namespace {

// The defaults mark what was not found: dataBytes stays -1 without a data chunk, while an empty
// chunk gives 0. Input that is no RIFF/WAVE file returns all defaults, so the sample rate check
// then fails on 0.
struct WavFormat {
    int format = 0;
    int channels = 0;
    int sampleRate = 0;
    int bits = 0;
    qint64 dataBytes = -1;
};

// The fmt and data chunks of a RIFF/WAVE file.
WavFormat readWav(const QByteArray &wav)
{
    WavFormat f;
    if (wav.size() < 12 || wav.left(4) != "RIFF" || wav.mid(8, 4) != "WAVE")
        return f;
    qsizetype at = 12;
    // A chunk starts with a 4-byte id and a 4-byte little-endian size, so at least 8 bytes must
    // remain to read a header.
    while (at + 8 <= wav.size()) {
        const QByteArray id = wav.mid(at, 4);
        const quint32 size = qFromLittleEndian<quint32>(wav.constData() + at + 4);
        const char *body = wav.constData() + at + 8;
        // The 16 bytes of the basic format block must be present before fields at fixed offsets
        // are read, the last being the bit depth at 14.
        if (id == "fmt " && at + 8 + 16 <= wav.size()) {
            f.format = qFromLittleEndian<quint16>(body);
            f.channels = qFromLittleEndian<quint16>(body + 2);
            f.sampleRate = int(qFromLittleEndian<quint32>(body + 4));
            f.bits = qFromLittleEndian<quint16>(body + 14);
        } else if (id == "data") {
            // The size is cut to the bytes really present: a header that claims 1000 bytes with
            // 500 left in the file gives 500.
            f.dataBytes = qMin<qint64>(size, wav.size() - at - 8);
            break;
        }
        // RIFF pads chunks to an even length: a 5-byte body moves the position by 8 + 5 + 1 = 14.
        at += 8 + size + (size & 1);
    }
    return f;
}

} // namespace

// initTestCase() prepares the sound server or notes why it cannot. The test then connects the real
// recorder plugin to the app through the platform messenger, while the chat requests go to a fake
// server. It replaces app-wide singletons and puts them back at the end.
class ChatVoiceNoteAudioTest : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void initTestCase();
    void spokenNoteIsSentAsWav();

private:
    // The reason to skip, filled in by initTestCase(); empty means that the audio path is ready.
    QString m_skip;
};

void ChatVoiceNoteAudioTest::initTestCase()
{
    // Looked up first, so that no audio daemon is started when there is nothing to speak with.
    if (QStandardPaths::findExecutable(QStringLiteral("espeak-ng")).isEmpty()) {
        m_skip = QStringLiteral("espeak-ng is not installed (scripts/bootstrap installs it)");
        return;
    }
    m_skip = qvtest::startNullSinkAudio();
}

void ChatVoiceNoteAudioTest::spokenNoteIsSentAsWav()
{
    if (!m_skip.isEmpty())
        QSKIP(qPrintable(m_skip));
    qvtest::TempSupportDir support;
    AppState::resetInstance();
    AppLifecycle::instance().setState(AppLifecycle::State::resumed);
    plugintest::Host plugins;
    registerAudioRecorderPlugin(plugins.registrar("audio_recorder"));
    // Kept so that it can be put back before the plugin host, a local object, goes away.
    engine::Messenger *before = Platform::messenger();
    Platform::setMessenger(plugins.messenger());
    qvtest::FakeApiServer server;
    QVERIFY(server.start());
    ApiClient::instance().setBaseUrl(server.baseUrl());
    ApiClient::instance().setToken(QStringLiteral("tok"));
    // The teacher role is what lets canRecordVoice() be true below.
    AppState::instance().setUserAndNotify(QJsonObject{{"id", 5}, {"name", "Frau Berger"}, {"role", "teacher"}});
    // The replies are in place before the page is pushed, as the thread loads from them.
    server.on(QStringLiteral("chat_messages"), Reply::ok(QJsonObject{{"messages", QJsonArray{}}, {"other", QJsonObject{{"id", 9}}}}));
    server.on(QStringLiteral("chat_typing"), Reply::ok());
    server.on(QStringLiteral("chat_send_audio"),
              Reply::ok(QJsonObject{{"id", 77}, {"from_user_id", 5}, {"audio_url", "https://cdn.example/77.wav"}}));

    QWidget window;
    auto *layout = new QVBoxLayout(&window);
    auto *stack = new PageStack(new QWidget, &window);
    layout->addWidget(stack);
    window.resize(600, 700);
    window.show();
    QVERIFY(QTest::qWaitForWindowExposed(&window));
    auto *page = new ChatPage(9, QStringLiteral("Reza"));
    stack->push(page);
    ChatPageState *state = page->state();
    QTRY_VERIFY(state->loaded());
    QVERIFY(state->canRecordVoice());

    QProcess speaker;
    startDetached(state->startRecording());
    // Real audio takes a while to open, hence the long limit. Speech starts only after this, so
    // that it falls into the recording.
    QTRY_VERIFY_WITH_TIMEOUT(state->recordingStartedAt().has_value(), 10000);
    // Remembered now because the check after sending needs the path of the file that should be
    // gone.
    const QString path = state->recorder().currentPath();
    QVERIFY(path.startsWith(AppPaths::privateTempDir()));
    // With sh -c the argument after the script becomes $0, so the sentence reaches espeak-ng as
    // one quoted argument. Its WAV output is piped into the sink that serves as the microphone.
    speaker.start(QStringLiteral("sh"),
                  {QStringLiteral("-c"), QStringLiteral("espeak-ng -v de -s 120 --stdout \"$0\" | paplay -d qvnull"),
                   QStringLiteral("Guten Abend, hier ist die Hausaufgabe für morgen.")});
    QVERIFY(speaker.waitForStarted());
    // Two seconds of the recording, by the recorder's own clock.
    QTRY_VERIFY_WITH_TIMEOUT(state->recorder().elapsedMs() >= 2000, 10000);
    startDetached(state->sendVoiceNote());
    QTRY_COMPARE_WITH_TIMEOUT(server.count(QStringLiteral("chat_send_audio")), 1, 20000);
    // The note may be sent while the sentence is still being spoken; this lets the pipeline end
    // before the test goes on.
    speaker.waitForFinished(20000);

    const QList<qvtest::FormPart> parts = qvtest::parseForm(server.last(QStringLiteral("chat_send_audio")));
    QCOMPARE(qvtest::textFields(parts).value(QStringLiteral("to_user_id")), QStringLiteral("9"));
    // Stays empty if the form has no audio part; readWav() then returns its defaults and the rate
    // comparison fails.
    QByteArray audio;
    for (const qvtest::FormPart &p : parts) {
        if (p.name == QLatin1String("audio")) {
            QCOMPARE(p.fileName, QStringLiteral("voice.wav"));
            audio = p.body;
        }
    }
    const WavFormat wav = readWav(audio);
    QCOMPARE(wav.sampleRate, 44100);
    QCOMPARE(wav.channels, 2);
    // The format tags stand for integer PCM, floating point and the extensible header; on failure
    // the tag that was found is printed.
    QVERIFY2(wav.format == 1 || wav.format == 3 || wav.format == 0xFFFE, qPrintable(QString::number(wav.format)));
    // About 2 s of 44.1 kHz stereo: between 1.5 s and 6 s of frames.
    const qint64 bytesPerSecond = 44100LL * 2 * qMax(1, wav.bits / 8);
    // With 16-bit samples a second takes 44100 * 2 * 2 = 176400 bytes, so the data must lie
    // between 264600 and 1058400 bytes. The qMax() above keeps the limits above zero if no bit
    // depth was read.
    QVERIFY2(wav.dataBytes > bytesPerSecond * 3 / 2 && wav.dataBytes < bytesPerSecond * 6,
             qPrintable(QStringLiteral("%1 bytes, %2 bits").arg(wav.dataBytes).arg(wav.bits)));
    // The server counts the request before the page has handled the reply, so the new message and
    // the end of sending are waited for. The file checks after them do not wait: by then the
    // recording must already be deleted.
    QTRY_COMPARE(state->messages().size(), 1);
    QTRY_VERIFY(!state->sending());
    QVERIFY(!QFile::exists(path));
    QVERIFY(QDir(AppPaths::privateTempDir()).entryList({QStringLiteral("qv_voice_*")}, QDir::Files).isEmpty());

    // The page closes while the plugin messenger is still installed; only then are the messenger,
    // token, lifecycle and app state put back for whatever runs next.
    stack->pop();
    Platform::setMessenger(before);
    ApiClient::instance().setToken(std::nullopt);
    AppLifecycle::instance().followPlatform();
    AppState::resetInstance();
}

QV_TEST(ChatVoiceNoteAudioTest)
#include "chat_voice_note_audio_test.moc"
