/*
 * Drives the listening controls of an exam: a plain play button, an audio card that asks the
 * server before it plays, and a transcript that is fetched on demand. Each test builds its own
 * ListeningFixture, which holds a fake server and a fake audio platform. Replies and failures are
 * set up before the tap that needs them. The tests then read the recorded requests and player
 * calls, and send player events back under the id found in those calls. Most results arrive later
 * through the event loop, hence the many QTRY checks.
 */
#include "api/api_errors.h"
#include "core/platform/audio_player.h"
#include "exams/exam_audio.h"
#include "listening_fixture.h"
#include "support/qv_test.h"
#include "support/widget_steps.h"
#include "ui/kit/app_button.h"

#include <engine/channel_names.h>

#include <QLabel>
#include <QSlider>

using namespace listeningtest;

class ExamAudioTest : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void buttonNeedsASource_data();
    void buttonNeedsASource();
    void buttonPausesResumesAndReplaysFromTheStart();
    void buttonPlayerFailureShowsTheAudioError();
    void lockedCardIsDimmedAndSendsNothing();
    void cardAsksTheServerThenPlays();
    void cardWithoutConnection_data();
    void cardWithoutConnection();
    void cardServerRefusalShowsTheError();
    void cardUnlocksSeeking_data();
    void cardUnlocksSeeking();
    void transcript_data();
    void transcript();
    void lockedTranscriptSendsNothing();
    void closedControlsReleaseTheirPlayers();
};

// One source is enough to enable the button, be it a server path or a local file; only the row
// with neither expects it disabled.
void ExamAudioTest::buttonNeedsASource_data()
{
    QTest::addColumn<QString>("url");
    QTest::addColumn<bool>("withFile");
    QTest::addColumn<bool>("enabled");
    QTest::newRow("nothing") << QString() << false << false;
    QTest::newRow("server path") << QStringLiteral("/media/a.mp3") << false << true;
    QTest::newRow("local file") << QString() << true << true;
}

void ExamAudioTest::buttonNeedsASource()
{
    QFETCH(QString, url);
    QFETCH(bool, withFile);
    QFETCH(bool, enabled);
    ListeningFixture f;
    // A missing file is passed as an empty optional, not as an empty path. With no label given
    // either, the button shows its default text.
    auto *button = f.place(
        new ExamAudioButton(url, withFile ? std::optional<QString>(f.filePath()) : std::nullopt, std::nullopt));
    QCOMPARE(button->button()->isEnabled(), enabled);
    QCOMPARE(button->button()->shownText(), QStringLiteral("Play audio"));
    qvtest::tap(button->button());
    // Lets a player that the tap may have started come up before the count. A disabled button must
    // leave it at 0, an enabled one at exactly 1.
    QCoreApplication::processEvents();
    QCOMPARE(f.platform.liveAudioPlayers(), enabled ? 1 : 0);
}

void ExamAudioTest::buttonPausesResumesAndReplaysFromTheStart()
{
    ListeningFixture f;
    // The path has no leading slash, and the player must still get the full address that
    // mediaUrl() builds. The third argument replaces the default label.
    auto *button = f.place(new ExamAudioButton(QStringLiteral("media/a.mp3"), std::nullopt, QStringLiteral("Mine")));
    QCOMPARE(button->button()->shownText(), QStringLiteral("Mine"));
    qvtest::tap(button->button());
    QTRY_VERIFY(button->isPlaying());
    QCOMPARE(button->button()->iconName(), QStringLiteral("pause"));
    QCOMPARE(f.audioCalls("setSource").size(), 1);
    QCOMPARE(f.audioCalls("setSource").first().args.value("url").toString(), mediaUrl(QStringLiteral("media/a.mp3")));

    // A tap while playing pauses; the next resumes where it stopped (no new source).
    qvtest::tap(button->button());
    QTRY_VERIFY(!button->isPlaying());
    QCOMPARE(f.audioCalls("pause").size(), 1);
    qvtest::tap(button->button());
    QTRY_VERIFY(button->isPlaying());
    // The call lists keep growing over the test, so one setSource beside two play calls shows that
    // the second play was a resume.
    QCOMPARE(f.audioCalls("setSource").size(), 1);
    QCOMPARE(f.audioCalls("play").size(), 2);

    // Played to its end, the next tap starts from the beginning.
    f.platform.completeAudio(f.audioCalls("play").first().id);
    QTRY_VERIFY(button->isCompleted());
    QVERIFY(!button->isPlaying());
    QCOMPARE(button->button()->iconName(), QStringLiteral("play_arrow"));
    qvtest::tap(button->button());
    QTRY_VERIFY(button->isPlaying());
    // Unlike a resume, a replay sets the source again, so the count goes from 1 to 2. The
    // completed mark must drop too, or the next tap could be taken for another restart.
    QCOMPARE(f.audioCalls("setSource").size(), 2);
    QVERIFY(!button->isCompleted());
    QCOMPARE(f.platform.liveAudioPlayers(), 1);
}

void ExamAudioTest::buttonPlayerFailureShowsTheAudioError()
{
    ListeningFixture f;
    auto *button = f.place(new ExamAudioButton(QString(), f.filePath(QStringLiteral("rec.m4a")), std::nullopt));
    // Set before the tap, because it applies to the next setSource call. The platform's own "no
    // device" text must not reach the learner; the toast has the app's wording.
    f.platform.failNext(
        engine::channels::audio_player::kChannel, "setSource", QStringLiteral("error"), QStringLiteral("no device"));
    qvtest::tap(button->button());
    QTRY_COMPARE(f.errorToasts(), QStringList { QStringLiteral("Couldn't play the audio.") });
    // After a failure the button is back at rest: neither playing nor loading, and still enabled
    // for another try.
    QVERIFY(!button->isPlaying());
    QVERIFY(!button->isLoading());
    QVERIFY(button->button()->isEnabled());
}

void ExamAudioTest::lockedCardIsDimmedAndSendsNothing()
{
    ListeningFixture f;
    f.signIn();
    // The arguments are the listening id, whether the card is locked and whether seeking is
    // allowed from the start.
    auto *card = f.place(new ListeningAudioCard(5, true, false));
    QTRY_VERIFY(qvtest::shown(card, QStringLiteral("listeningLockedNote")));
    QCOMPARE(qvtest::shown<QLabel>(card, QStringLiteral("listeningLockedNote"))->text(),
        QStringLiteral("Start the exam to play the audio."));
    QVERIFY(!card->unlockButton()->isEnabled());
    qvtest::tap(card->playButton());
    qvtest::tap(card->unlockButton());
    // A request sent by mistake would arrive late, so the wait comes before the check that there
    // was none.
    QVERIFY(f.server.waitDelivered());
    QCOMPARE(card->state(), AudioCardState::idle);
    QVERIFY(f.server.requests().isEmpty());
    QCOMPARE(f.platform.liveAudioPlayers(), 0);

    // The exam starts: the same card plays.
    card->setLocked(false);
    QVERIFY(!qvtest::shown(card, QStringLiteral("listeningLockedNote")));
    QVERIFY(card->unlockButton()->isEnabled());
    // Registered only now, since the locked card must not have asked at all.
    f.server.on("listening_request_play", Reply::ok(QJsonObject { { "audio_url", "/a.mp3" } }));
    qvtest::tap(card->playButton());
    QTRY_COMPARE(card->state(), AudioCardState::playing);
    // Locked again (the exam was handed in): the recording does not play on out of reach.
    card->setLocked(true);
    // Locking pauses the player instead of ending it: the state is paused, not idle, and one pause
    // call goes out.
    QTRY_COMPARE(card->state(), AudioCardState::paused);
    QCOMPARE(f.audioCalls("pause").size(), 1);
}

void ExamAudioTest::cardAsksTheServerThenPlays()
{
    ListeningFixture f;
    f.signIn();
    // The server answers with a path; the card must put the server's root in front of it before
    // handing it to the player.
    f.server.on("listening_request_play", Reply::ok(QJsonObject { { "audio_url", "/uploads/l5.mp3" } }));
    auto *card = f.place(new ListeningAudioCard(5, false, false));
    qvtest::tap(card->playButton());
    QTRY_COMPARE(card->state(), AudioCardState::playing);
    QCOMPARE(f.server.last("listening_request_play").json(), (QJsonObject { { "listening_id", 5 } }));
    QCOMPARE(f.audioCalls("setSource").first().args.value("url").toString(),
        f.server.rootUrl() + QStringLiteral("/uploads/l5.mp3"));
    // Neither the constructor nor this first reply grants seeking.
    QVERIFY(!card->seekingAllowed());
    // Kept for later: the card uses the same player again after completion, so this id still
    // reaches it in the second round.
    const int id = f.audioCalls("play").first().id;
    f.platform.emitAudioEvent(id, QStringLiteral("playing"), { { "duration", 42000 }, { "position", 1000 } });
    QTRY_COMPARE(card->duration(), qint64(42000));
    // Without the right to seek there is no slider, whatever the duration.
    QVERIFY(!card->slider()->isVisible());
    QVERIFY(card->unlockButton()->isVisible());

    qvtest::tap(card->playButton());
    QTRY_COMPARE(card->state(), AudioCardState::paused);
    qvtest::tap(card->playButton());
    QTRY_COMPARE(card->state(), AudioCardState::playing);
    // Pausing and resuming are handled by the player alone. The count must stay at 1, or a resume
    // would be reported to the server as another play.
    QCOMPARE(f.server.count("listening_request_play"), 1);

    // Completed: idle, and the next tap asks the server again and starts over.
    f.platform.completeAudio(id);
    QTRY_COMPARE(card->state(), AudioCardState::idle);
    // This time the reply itself carries the right to seek, so the slider appears without a tap on
    // the unlock button.
    f.server.on("listening_request_play",
        Reply::ok(QJsonObject { { "audio_url", "/uploads/l5.mp3" }, { "navigate_unlocked", true } }));
    qvtest::tap(card->playButton());
    QTRY_COMPARE(card->state(), AudioCardState::playing);
    QCOMPARE(f.server.count("listening_request_play"), 2);
    QCOMPARE(f.audioCalls("setSource").size(), 2);
    QVERIFY(card->seekingAllowed());
    QTRY_VERIFY(card->slider()->isVisible());
    // The test sends no new duration after the restart; 42000 is what the card kept from the first
    // play.
    QCOMPARE(card->slider()->maximum(), 42000);
    // A position past the end is kept as reported, while the slider stops at its maximum: 50000
    // becomes 42000.
    f.platform.emitAudioEvent(id, QStringLiteral("playing"), { { "position", 50000 } });
    QTRY_COMPARE(card->position(), qint64(50000));
    QCOMPARE(card->slider()->value(), 42000);
    card->slider()->setValue(12000);
    // Only a change made on the slider may seek. Had the move to 42000 by the player's event sent
    // one too, the first recorded seek would be 42000 and not 12000.
    QTRY_COMPARE(f.audioCalls("seek").size(), 1);
    QCOMPARE(f.audioCalls("seek").first().args.value("position").toLongLong(), qint64(12000));
    QCOMPARE(f.platform.liveAudioPlayers(), 1);
}

void ExamAudioTest::cardWithoutConnection_data()
{
    QTest::addColumn<bool>("downloaded");
    QTest::newRow("downloaded exam") << true;
    QTest::newRow("not downloaded") << false;
}

void ExamAudioTest::cardWithoutConnection()
{
    QFETCH(bool, downloaded);
    ListeningFixture f;
    f.signIn();
    const QString file = downloaded ? f.downloadAudio(5) : QString();
    // The request gets no answer, which the card must treat as a missing connection and not as a
    // refusal.
    f.server.on("listening_request_play", Reply::drop());
    // The task does not allow seeking.
    auto *card = f.place(new ListeningAudioCard(5, false, false));
    qvtest::tap(card->playButton());
    // With a file on disk the card falls back to it without any error toast; otherwise it reports
    // the missing connection and never touches the player.
    if (downloaded) {
        QTRY_COMPARE(card->state(), AudioCardState::playing);
        QCOMPARE(f.audioCalls("setSource").first().args.value("url").toString(), file);
        QVERIFY(f.errorToasts().isEmpty());
        // The downloaded file may be sought in: the slider comes with the duration.
        QVERIFY(card->seekingAllowed());
        f.platform.emitAudioEvent(f.audioCalls("play").first().id, QStringLiteral("playing"), { { "duration", 9000 } });
        QTRY_VERIFY(card->slider()->isVisible());
    } else {
        QTRY_COMPARE(f.errorToasts().size(), 1);
        QCOMPARE(card->state(), AudioCardState::idle);
        QCOMPARE(f.errorToasts().first(), errorText(ApiError::noConnection()));
        QVERIFY(f.audioCalls("setSource").isEmpty());
    }
    // The server is always asked first.
    QVERIFY(f.server.count("listening_request_play") >= 1);
}

void ExamAudioTest::cardServerRefusalShowsTheError()
{
    ListeningFixture f;
    f.signIn();
    // With the file present a fallback would be possible, which gives the empty setSource list
    // below its meaning.
    f.downloadAudio(5);
    f.server.on("listening_request_play", Reply::fail(QStringLiteral("No plays left"), 403));
    auto *card = f.place(new ListeningAudioCard(5, false, false));
    qvtest::tap(card->playButton());
    QTRY_COMPARE(f.errorToasts(), QStringList { QStringLiteral("No plays left") });
    QCOMPARE(card->state(), AudioCardState::idle);
    // A refusal is no missing connection: the downloaded file stays unplayed.
    QVERIFY(f.audioCalls("setSource").isEmpty());

    // A player that cannot play the address: the card's own error text.
    f.server.on("listening_request_play", Reply::ok(QJsonObject { { "audio_url", "/a.mp3" } }));
    f.platform.failNext(
        engine::channels::audio_player::kChannel, "setSource", QStringLiteral("error"), QStringLiteral("decoder"));
    qvtest::tap(card->playButton());
    // Uses contains() because the toast of the earlier refusal may still be in the list.
    QTRY_VERIFY(f.errorToasts().contains(QStringLiteral("The audio couldn't be played.")));
    QCOMPARE(card->state(), AudioCardState::idle);
}

void ExamAudioTest::cardUnlocksSeeking_data()
{
    QTest::addColumn<bool>("fails");
    QTest::newRow("unlocked") << false;
    QTest::newRow("refused") << true;
}

void ExamAudioTest::cardUnlocksSeeking()
{
    QFETCH(bool, fails);
    ListeningFixture f;
    f.signIn();
    f.server.on("listening_unlock_navigate",
        fails ? Reply::fail(QStringLiteral("Not allowed"), 400) : Reply::ok(QJsonObject {}));
    auto *card = f.place(new ListeningAudioCard(8, false, false));
    QVERIFY(!qvtest::shown(card, QStringLiteral("listeningNavActive")));
    QCOMPARE(card->unlockButton()->shownText(), QStringLiteral("Unlock seeking"));
    qvtest::tap(card->unlockButton());
    QTRY_VERIFY(!card->isBusy());
    // One toast is expected in both rows, since toasts() counts error toasts and success messages
    // alike.
    QTRY_COMPARE(f.toasts().size(), 1);
    QCOMPARE(f.server.last("listening_unlock_navigate").json(), (QJsonObject { { "listening_id", 8 } }));
    // Three things change together: on success seeking is allowed, the note appears and the button
    // goes. After a refusal all three stay as they were, so the learner can try again.
    QCOMPARE(card->seekingAllowed(), !fails);
    // shown() returns a pointer, and QCOMPARE needs both sides to be of one type, hence the cast.
    QCOMPARE(bool(qvtest::shown(card, QStringLiteral("listeningNavActive"))), !fails);
    QCOMPARE(card->unlockButton()->isVisible(), fails);
    if (fails)
        QCOMPARE(f.errorToasts(), QStringList { QStringLiteral("Not allowed") });
    else
        QCOMPARE(f.toasts(), QStringList { QStringLiteral("Seeking unlocked") });
}

void ExamAudioTest::transcript_data()
{
    QTest::addColumn<QString>("persian");
    QTest::addColumn<QStringList>("shown");
    QTest::newRow("with Persian") << QStringLiteral("سلام")
                                  << QStringList { QStringLiteral("Hallo, wie geht's?"), QStringLiteral("سلام") };
    // An empty translation is left out altogether: one text is expected, not a second empty one.
    QTest::newRow("empty Persian") << QString() << QStringList { QStringLiteral("Hallo, wie geht's?") };
}

void ExamAudioTest::transcript()
{
    QFETCH(QString, persian);
    QFETCH(QStringList, shown);
    ListeningFixture f;
    f.signIn();
    // The first try fails, so that the same button is also checked for a second tap: it must stay
    // visible and not be left busy.
    f.server.on("listening_reveal_transcript", Reply::fail(QStringLiteral("Busy"), 500));
    auto *transcript = f.place(new ListeningTranscript(3, false));
    QCOMPARE(transcript->button()->shownText(), QStringLiteral("Show transcript"));
    qvtest::tap(transcript->button());
    QTRY_COMPARE(f.errorToasts(), QStringList { QStringLiteral("Busy") });
    QVERIFY(transcript->button()->isVisible());
    QVERIFY(!transcript->isBusy());

    f.server.on("listening_reveal_transcript",
        Reply::ok(QJsonObject { { "transcript_de", "Hallo, wie geht's?" }, { "transcript_fa", persian } }));
    qvtest::tap(transcript->button());
    // Null until the text has been revealed, so this waits for the reply to be shown.
    QTRY_VERIFY(transcript->transcript());
    QCOMPARE(f.server.last("listening_reveal_transcript").json(), (QJsonObject { { "listening_id", 3 } }));
    // The order counts: German first, then Persian. Once the text is there, the button has no more
    // use and hides.
    QCOMPARE(transcript->shownTexts(), shown);
    QVERIFY(!transcript->button()->isVisible());
}

// A locked transcript answers a tap with a toast, unlike the locked card, which shows a standing
// note. Neither sends a request.
void ExamAudioTest::lockedTranscriptSendsNothing()
{
    ListeningFixture f;
    f.signIn();
    auto *transcript = f.place(new ListeningTranscript(3, true));
    qvtest::tap(transcript->button());
    QTRY_COMPARE(f.errorToasts(), QStringList { QStringLiteral("Start the exam to see the transcript.") });
    QVERIFY(f.server.requests().isEmpty());
    QVERIFY(!transcript->transcript());
}

void ExamAudioTest::closedControlsReleaseTheirPlayers()
{
    ListeningFixture f;
    f.signIn();
    f.server.on("listening_request_play", Reply::ok(QJsonObject { { "audio_url", "/a.mp3" } }));
    auto *card = f.place(new ListeningAudioCard(5, false, true));
    auto *button = f.place(new ExamAudioButton(QStringLiteral("/b.mp3")));
    qvtest::tap(card->playButton());
    qvtest::tap(button->button());
    QTRY_COMPARE(card->state(), AudioCardState::playing);
    QTRY_VERIFY(button->isPlaying());
    // Each control holds a player of its own, so both can play at once.
    QCOMPARE(f.platform.liveAudioPlayers(), 2);
    // Both are deleted while still playing. The release may reach the platform a little later, so
    // the count is waited for.
    delete card;
    delete button;
    QTRY_COMPARE(f.platform.liveAudioPlayers(), 0);
}

QV_TEST(ExamAudioTest)
#include "exam_audio_test.moc"
