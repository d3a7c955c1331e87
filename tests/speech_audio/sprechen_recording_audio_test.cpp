// A speaking exam's recording on a real audio path: the private PulseAudio daemon with its null
// sink as the microphone (support/null_sink_audio.h), espeak-ng saying a German sentence into it
// while the real recorder plugin records, and the upload reaching the fake server as multipart
// with an AAC file; afterwards no recording is left on disk. Skips, saying why, where the tools
// are missing.
#include "api/api_test_util.h"
#include "audio_recorder/audio_recorder_plugin.h"
#include "core/app_paths.h"
#include "core/platform/platform.h"
#include "exams/sprechen_exam.h"
#include "plugins/plugin_host.h"
#include "state/outbox.h"
#include "support/multipart_form.h"
#include "support/null_sink_audio.h"
#include "support/qv_test.h"
#include "support/task_wait.h"
#include "ui/kit/app_button.h"
#include "ui/kit/overlays.h"

#include <QDir>
#include <QJsonArray>
#include <QJsonObject>
#include <QProcess>
#include <QStandardPaths>
#include <QtEndian>

using Reply = qvtest::FakeApiServer::Reply;

namespace {

// The top-level boxes of an MPEG-4 file with their sizes ("ftyp 28, moov 520, mdat 51200"), to
// show what a failing upload holds.
QString topLevelBoxes(const QByteArray &file)
{
    QStringList boxes;
    qint64 at = 0;
    while (at + 8 <= file.size() && boxes.size() < 16) {
        const quint32 size = qFromBigEndian<quint32>(file.constData() + at);
        boxes << QStringLiteral("%1 %2").arg(QString::fromLatin1(file.mid(at + 4, 4))).arg(size);
        if (size < 8)
            break;
        at += size;
    }
    return boxes.join(QStringLiteral(", "));
}

} // namespace

class SprechenRecordingAudioTest : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void initTestCase();
    void spokenAnswerIsUploadedAsAac();

private:
    QString m_skip;
};

void SprechenRecordingAudioTest::initTestCase()
{
    if (QStandardPaths::findExecutable(QStringLiteral("espeak-ng")).isEmpty()) {
        m_skip = QStringLiteral("espeak-ng is not installed (scripts/bootstrap installs it)");
        return;
    }
    m_skip = qvtest::startNullSinkAudio();
}

void SprechenRecordingAudioTest::spokenAnswerIsUploadedAsAac()
{
    if (!m_skip.isEmpty())
        QSKIP(qPrintable(m_skip));
    qvtest::TempSupportDir support;
    Outbox::resetInstance();
    plugintest::Host plugins;
    registerAudioRecorderPlugin(plugins.registrar("audio_recorder"));
    engine::Messenger *before = Platform::messenger();
    Platform::setMessenger(plugins.messenger());
    qvtest::FakeApiServer server;
    QVERIFY(server.start());
    ApiClient::instance().setBaseUrl(server.baseUrl());
    ApiClient::instance().setToken(QStringLiteral("tok"));
    server.on(QStringLiteral("sprechen_submit_task"), Reply::ok(QJsonObject { { QStringLiteral("all_done"), false } }));

    QWidget window;
    window.resize(600, 300);
    window.show();
    QVERIFY(QTest::qWaitForWindowExposed(&window));
    QList<bool> submitted;
    auto *rec = new SprechenRecorder(31, 12, std::nullopt, [&submitted](bool all) { submitted << all; }, 9, &window);
    rec->show();
    qvtest::awaitTask(rec->start());
    QCOMPARE(rec->state(), RecorderState::recording);

    // About three seconds of German speech into the sink that the microphone listens to.
    QProcess speaker;
    speaker.start(QStringLiteral("sh"),
        { QStringLiteral("-c"), QStringLiteral("espeak-ng -v de -s 120 --stdout \"$0\" | paplay -d qvnull"),
            QStringLiteral("Ich heiße Sara und ich wohne seit zwei Jahren in Wien.") });
    QVERIFY(speaker.waitForStarted());
    QTRY_VERIFY_WITH_TIMEOUT(speaker.state() == QProcess::NotRunning, 20000);
    QCOMPARE(speaker.exitCode(), 0);
    qvtest::awaitTask(rec->stop());
    QCOMPARE(rec->state(), RecorderState::recorded);
    const QString path = *rec->recordingPath();
    QVERIFY(path.startsWith(AppPaths::privateTempDir()));
    rec->primaryButton()->click();
    QTRY_COMPARE_WITH_TIMEOUT(submitted, QList<bool> { false }, 20000);

    const QList<qvtest::FormPart> parts = qvtest::parseForm(server.last(QStringLiteral("sprechen_submit_task")));
    QByteArray audio;
    for (const qvtest::FormPart &p : parts) {
        if (p.name == QLatin1String("audio")) {
            QCOMPARE(p.fileName, QStringLiteral("sprechen.m4a"));
            audio = p.body;
        }
    }
    // An MPEG-4 file (its ftyp box first) with AAC audio, of the size of a few seconds at 128 kbit/s.
    QCOMPARE(audio.mid(4, 4), QByteArray("ftyp"));
    QVERIFY2(audio.contains("mp4a"), qPrintable(QStringLiteral("%1 bytes, boxes %2").arg(audio.size()).arg(topLevelBoxes(audio))));
    QVERIFY2(audio.size() > 20000 && audio.size() < 400000, qPrintable(QString::number(audio.size())));
    QCOMPARE(qvtest::textFields(parts).value(QStringLiteral("submission_id")), QStringLiteral("31"));
    // Nothing of the recording is left.
    QVERIFY(!QFile::exists(path));
    QVERIFY(QDir(AppPaths::privateTempDir()).entryList(QDir::Files).isEmpty());

    delete rec;
    Platform::setMessenger(before);
    ApiClient::instance().setToken(std::nullopt);
    Outbox::resetInstance();
}

QV_TEST(SprechenRecordingAudioTest)
#include "sprechen_recording_audio_test.moc"
