// The exam audio controls on a real audio path: the real player plugin playing into the null sink
// of a private PulseAudio daemon (support/null_sink_audio.h). The audio button plays a short WAV
// that the fake server serves; the listening card, without a connection, the WAV of a downloaded
// exam. Both come back to idle when the sound ends. Skips, saying why, where the tools are missing.
#include "api/api_client.h"
#include "audio_player/audio_player_plugin.h"
#include "core/platform/platform.h"
#include "exams/exam_audio.h"
#include "plugins/plugin_host.h"
#include "state/offline_exams.h"
#include "support/fake_api_server.h"
#include "support/null_sink_audio.h"
#include "support/qv_test.h"
#include "support/test_env.h"
#include "support/widget_steps.h"
#include "ui/kit/app_button.h"
#include "ui/kit/overlays.h"

#include <QFile>
#include <QJsonObject>
#include <QVBoxLayout>
#include <QtEndian>

using Reply = qvtest::FakeApiServer::Reply;

namespace {

// Half a second of a quiet mono 16-bit tone.
QByteArray examPlaybackWav()
{
    const int rate = 16000;
    const int samples = rate / 2;
    QByteArray data;
    for (int i = 0; i < samples; ++i) {
        const qint16 v = qint16((i % 40 < 20) ? 3000 : -3000);
        data.append(reinterpret_cast<const char *>(&v), 2);
    }
    auto le32 = [](quint32 v) {
        v = qToLittleEndian(v);
        return QByteArray(reinterpret_cast<const char *>(&v), 4);
    };
    auto le16 = [](quint16 v) {
        v = qToLittleEndian(v);
        return QByteArray(reinterpret_cast<const char *>(&v), 2);
    };
    return "RIFF" + le32(36 + data.size()) + "WAVEfmt " + le32(16) + le16(1) + le16(1) + le32(rate) + le32(rate * 2)
        + le16(2) + le16(16) + "data" + le32(data.size()) + data;
}

} // namespace

class ExamAudioPlaybackTest : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void initTestCase();
    void buttonAndCardPlayToTheEnd();

private:
    QString m_skip;
};

void ExamAudioPlaybackTest::initTestCase()
{
    m_skip = qvtest::startNullSinkAudio();
}

void ExamAudioPlaybackTest::buttonAndCardPlayToTheEnd()
{
    if (!m_skip.isEmpty())
        QSKIP(qPrintable(m_skip));
    qvtest::TempSupportDir support;
    plugintest::Host plugins;
    registerAudioPlayerPlugin(plugins.registrar("audio_player"));
    engine::Messenger *before = Platform::messenger();
    Platform::setMessenger(plugins.messenger());
    OfflineExams::resetInstance();

    qvtest::FakeApiServer server;
    QVERIFY(server.start());
    ApiClient::instance().setBaseUrl(server.baseUrl());
    ApiClient::instance().setToken(QStringLiteral("tok"));
    const QByteArray wav = examPlaybackWav();
    int served = 0;
    server.onPath(QStringLiteral("/media/beep.wav"), [&](const qvtest::FakeApiServer::Request &) {
        ++served;
        return Reply::raw(wav, 200, "audio/wav");
    });
    // The listening audio is asked for without a connection.
    server.on(QStringLiteral("listening_request_play"), Reply::drop());
    {
        QFile file(OfflineExams::instance().audioDir() + QStringLiteral("/31.wav"));
        QVERIFY(file.open(QIODevice::WriteOnly));
        file.write(wav);
    }
    OfflineExams::resetInstance();
    QCoro::waitFor(OfflineExams::load());
    QVERIFY(OfflineExams::instance().audioFileFor(31));

    QWidget window;
    auto *col = new QVBoxLayout(&window);
    auto *button = new ExamAudioButton(QStringLiteral("/media/beep.wav"));
    auto *card = new ListeningAudioCard(31, false, false);
    col->addWidget(button);
    col->addWidget(card);
    installKitToastPresenter();
    window.show();
    QVERIFY(QTest::qWaitForWindowExposed(&window));

    qvtest::tap(button->button());
    QTRY_VERIFY_WITH_TIMEOUT(button->isPlaying() || !button->isLoading(), 10000);
    QVERIFY2(button->isPlaying() || button->isCompleted(), "the served WAV did not start");
    QTRY_VERIFY_WITH_TIMEOUT(button->isCompleted() && !button->isPlaying(), 10000);
    QVERIFY(served >= 1);

    qvtest::tap(card->playButton());
    QTRY_VERIFY_WITH_TIMEOUT(card->state() != AudioCardState::loading, 10000);
    QVERIFY(card->state() == AudioCardState::playing || card->duration() > 0);
    QTRY_VERIFY_WITH_TIMEOUT(card->duration() > 0, 10000);
    QVERIFY2(card->duration() >= 400 && card->duration() <= 700, qPrintable(QString::number(card->duration())));
    QTRY_COMPARE_WITH_TIMEOUT(card->state(), AudioCardState::idle, 10000);
    QVERIFY(card->seekingAllowed());
    QVERIFY(window.findChildren<Toast *>().isEmpty());

    delete card;
    delete button;
    Platform::setMessenger(before);
    ApiClient::instance().setToken(std::nullopt);
    OfflineExams::resetInstance();
}

QV_TEST(ExamAudioPlaybackTest)
#include "exam_audio_playback_test.moc"
