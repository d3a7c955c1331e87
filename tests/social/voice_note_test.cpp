// Voice notes: who may record, the length rule, the upload, the file's every way out, and the
// one-at-a-time player.
#include "chat_fixture.h"
#include "support/multipart_form.h"
#include "ui/kit/elements.h"
#include "ui/kit/round_icon_button.h"
#include "ui/kit/voice_note_player.h"

#include <QDir>
#include <QDirIterator>
#include <QFileInfo>

using namespace chattest;

namespace {

// Files of recordings under the test's support folder.
QStringList recordingFiles(const QString &root)
{
    // Searches subfolders as well. An empty result is the tests' proof of clean-up, which holds
    // only while the recorder writes below root; lengthDecides() checks that.
    QStringList out;
    QDirIterator it(root, {QStringLiteral("qv_voice_*")}, QDir::Files, QDirIterator::Subdirectories);
    while (it.hasNext())
        out << it.next();
    return out;
}

} // namespace

// Most tests open a chat thread on a fake server, platform and clock, drive the page state's
// recording coroutines directly, then check the bar, the request and the disk. The player tests
// need no thread: they toggle VoiceNotePlayer widgets and read the audio calls that reached the
// fake platform.
class VoiceNoteTest : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void whoMayRecord_data()
    {
        QTest::addColumn<QJsonObject>("user");
        QTest::addColumn<QString>("role");
        QTest::addColumn<bool>("may");
        // The teacher role is enough without any flag. For other roles is_admin decides: true, 1
        // and "1" count, while 0 and the text "true" do not.
        QTest::newRow("student") << QJsonObject{} << "student" << false;
        QTest::newRow("teacher") << QJsonObject{} << "teacher" << true;
        QTest::newRow("admin true") << QJsonObject{{"is_admin", true}} << "student" << true;
        QTest::newRow("admin 1") << QJsonObject{{"is_admin", 1}} << "" << true;
        QTest::newRow("admin \"1\"") << QJsonObject{{"is_admin", "1"}} << "" << true;
        QTest::newRow("admin 0") << QJsonObject{{"is_admin", 0}} << "" << false;
        QTest::newRow("admin \"true\"") << QJsonObject{{"is_admin", "true"}} << "" << false;
    }
    void whoMayRecord()
    {
        QFETCH(QJsonObject, user);
        QFETCH(QString, role);
        QFETCH(bool, may);
        QCOMPARE(ChatPageState::canRecordVoiceFor(user, role), may);
    }

    void studentSeesNoMicrophone()
    {
        ChatFixture f;
        QVERIFY(f.openOn(threadAnswer({})));
        QVERIFY(!f.st()->canRecordVoice());
        // Without the right to record, an empty composer keeps the send icon, disabled; with the
        // right, lengthDecides() sees a microphone in the same place.
        QCOMPARE(f.page->actionButton()->iconName(), QStringLiteral("send"));
        QVERIFY(!f.page->actionButton()->isEnabled());
    }

    void lengthDecides_data()
    {
        QTest::addColumn<int>("ms");
        QTest::addColumn<bool>("uploaded");
        // The two rows lie on either side of the limit, and exactly 1000 ms is already long
        // enough.
        QTest::newRow("0.8 s") << 800 << false;
        QTest::newRow("1.0 s") << 1000 << true;
    }
    void lengthDecides()
    {
        QFETCH(int, ms);
        QFETCH(bool, uploaded);
        // The admin flag gives this user the right to record; the default fixture user has none.
        ChatFixture f(QStringLiteral("en"), {{"is_admin", 1}});
        QVERIFY(f.openOn(threadAnswer({})));
        QCOMPARE(f.page->actionButton()->iconName(), QStringLiteral("mic"));
        QJsonObject note = message(31, 5, "");
        note.insert("audio_url", "https://cdn.example/v.wav");
        f.server.on("chat_send_audio", Reply::ok(note));
        apitest::runVoid(f.st()->startRecording());
        QVERIFY(f.st()->recordingStartedAt());
        QCOMPARE(f.st()->barCase(), ChatPageState::BarCase::recording);
        QVERIFY(f.page->findChild<QWidget *>("chatRecordingBar"));
        // The path is read while the recording runs. Its place below the support folder is what
        // makes the later search for leftover files meaningful.
        const QString path = f.st()->recorder().currentPath();
        QVERIFY(path.startsWith(f.support.path()));
        QCOMPARE(QFileInfo(path).suffix(), QStringLiteral("wav"));
        QCOMPARE(f.platform.lastRecordingArgs().value("sampleRate").toInt(), 44100);
        // The note's length follows the fixture's clock, so no real time has to pass: 800 ms ends
        // in the toast, 1000 ms in one upload.
        f.clock.advanceMs(ms);
        apitest::runVoid(f.st()->sendVoiceNote());
        // These checks hold for both rows: a rejected note must reset the state and delete its
        // file just as a sent one does.
        QVERIFY(!f.st()->recordingStartedAt());
        QVERIFY(!f.st()->sending());
        QVERIFY(recordingFiles(f.support.path()).isEmpty());
        QCOMPARE(f.server.count("chat_send_audio"), uploaded ? 1 : 0);
        if (!uploaded) {
            QCOMPARE(f.toast(), QStringLiteral("The voice message is too short."));
            return;
        }
        const QList<qvtest::FormPart> parts = qvtest::parseForm(f.server.last("chat_send_audio"));
        QCOMPARE(qvtest::textFields(parts).value("to_user_id"), QStringLiteral("9"));
        QString fileName;
        for (const auto &p : parts)
            if (p.name == QLatin1String("audio"))
                fileName = p.fileName;
        // The form carries this fixed name for the audio part. If the part were missing, fileName
        // would stay empty and the comparison would fail.
        QCOMPARE(fileName, QStringLiteral("voice.wav"));
        QCOMPARE(f.st()->messages().size(), 1);
        // The typing notice is a request of its own, so it is waited for; its kind tells recording
        // apart from writing.
        QTRY_VERIFY(!f.typing().isEmpty());
        QCOMPARE(f.typing().first().json().value("kind").toString(), QStringLiteral("recording"));
    }

    void cancelAndCloseLeaveNoFile_data()
    {
        QTest::addColumn<int>("way"); // 0 cancel, 1 close while recording, 2 close during the upload
        QTest::newRow("cancel") << 0;
        QTest::newRow("close while recording") << 1;
        QTest::newRow("close during upload") << 2;
    }
    void cancelAndCloseLeaveNoFile()
    {
        QFETCH(int, way);
        ChatFixture f(QStringLiteral("en"), {{"is_admin", true}});
        QVERIFY(f.openOn(threadAnswer({})));
        // The reply is withheld until releaseHeld(), which keeps the upload open long enough for
        // way 2 to close the page in the middle of it.
        f.server.on("chat_send_audio", Reply::ok(message(40, 5, "")).heldBack());
        apitest::runVoid(f.st()->startRecording());
        f.clock.advanceSecs(3);
        // Shows that recording really began; otherwise the final check that it stopped would prove
        // nothing.
        QVERIFY(f.platform.isRecording());
        if (way == 0) {
            apitest::runVoid(f.st()->cancelRecording());
            QCOMPARE(f.st()->barCase(), ChatPageState::BarCase::composer);
            QVERIFY(f.toast().isEmpty());
        } else if (way == 1) {
            f.stack.pop();
        } else {
            // Started detached because the coroutine cannot finish while its reply is held back;
            // waiting for it here would block the test.
            startDetached(f.st()->sendVoiceNote());
            // The request must have arrived before the page is popped, or this would not be a
            // close during the upload. The reply is released only after the pop, so it comes back
            // to a closed page.
            QTRY_COMPARE(f.server.count("chat_send_audio"), 1);
            f.stack.pop();
            f.server.releaseHeld();
        }
        // Closing the page does not wait for the recorder, so both the stop and the removal of the
        // file are polled.
        QTRY_VERIFY(!f.platform.isRecording());
        QTRY_VERIFY(recordingFiles(f.support.path()).isEmpty());
    }

    void noMicrophoneIsDenied()
    {
        // This user may record, so the refusal can come only from the microphone that is removed
        // after the thread has opened.
        ChatFixture f(QStringLiteral("en"), {{"is_admin", 1}});
        QVERIFY(f.openOn(threadAnswer({})));
        f.platform.setMicrophonePresent(false);
        apitest::runVoid(f.st()->startRecording());
        QVERIFY(!f.st()->recordingStartedAt());
        QCOMPARE(f.toast(), QStringLiteral("Microphone access was not granted."));
        QVERIFY(recordingFiles(f.support.path()).isEmpty());
    }

    void aSecondNoteStopsTheFirst()
    {
        ChatFixture f;
        QWidget host;
        host.resize(400, 200);
        host.show();
        // Both players are declared after host and are therefore destroyed before it, so host
        // never tries to delete these stack objects as its children.
        VoiceNotePlayer first(QStringLiteral("https://cdn.example/a.wav"), &host);
        VoiceNotePlayer second(QStringLiteral("https://cdn.example/b.wav"), &host);
        QCOMPARE(first.statusText(), QStringLiteral("Voice message"));
        // The platform player is created by the first toggle(), not with the widget.
        QVERIFY(!first.state()->player());
        apitest::runVoid(first.state()->toggle());
        QVERIFY(first.state()->player());
        QCOMPARE(activeVoiceNotePlayer(), first.state());
        QTRY_VERIFY(!f.platform.audioCalls().isEmpty());
        // Taken before the second note starts, while the latest audio call still belongs to the
        // first player.
        const int firstId = f.platform.audioCalls().last().id;
        // Times are in milliseconds: 12000 is shown as 0:12, and 65000, one minute and five
        // seconds, as 1:05.
        f.platform.emitAudioEvent(firstId, "playing", {{"duration", 65000}, {"position", 12000}});
        QTRY_VERIFY(first.state()->isPlaying());
        QTRY_COMPARE(first.statusText(), QStringLiteral("0:12 / 1:05"));
        apitest::runVoid(second.state()->toggle());
        QCOMPARE(activeVoiceNotePlayer(), second.state());
        QVERIFY(!first.state()->isPlaying());
        QCOMPARE(first.state()->positionMs(), 0);
        QVERIFY(first.state()->player()); // kept for a later tap
        bool stopped = false;
        // Calls of both players share one list, so the stop is searched for by the first player's
        // id instead of being read from the end.
        for (const auto &c : f.platform.audioCalls())
            stopped = stopped || (c.id == firstId && c.method == QLatin1String("stop"));
        QVERIFY(stopped);
        // The bar fills from the left whatever the UI direction.
        QCOMPARE(first.progressBar()->layoutDirection(), Qt::LeftToRight);
    }

    void onlyWebAddressesPlay_data()
    {
        QTest::addColumn<QString>("url");
        QTest::newRow("file") << "file:///etc/passwd";
        QTest::newRow("local path") << "/tmp/x.wav";
        QTest::newRow("javascript") << "javascript:alert(1)";
    }
    void onlyWebAddressesPlay()
    {
        QFETCH(QString, url);
        ChatFixture f;
        QWidget host;
        host.resize(400, 200);
        host.show();
        // Owned by host, which deletes it at the end of the test.
        auto *player = new VoiceNotePlayer(url, &host);
        apitest::runVoid(player->state()->toggle());
        // The address is refused before any player exists, so the platform hears nothing and the
        // user sees only the toast.
        QVERIFY(!player->state()->player());
        QVERIFY(f.platform.audioCalls().isEmpty());
        QString shown;
        for (Toast *t : host.findChildren<Toast *>())
            shown = t->message();
        QCOMPARE(shown, QStringLiteral("Could not play audio."));
    }
};

QV_TEST(VoiceNoteTest)
#include "voice_note_test.moc"
