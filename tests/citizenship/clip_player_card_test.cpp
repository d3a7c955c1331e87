// The clip player card over the fake players: ranges, replay, seeking, speeds, the audio
// fallback, the address rule and opening outside.
#include "ui/learning/clip_player/clip_controls.h"
#include "ui/learning/clip_player/clip_media.h"
#include "ui/learning/clip_player/clip_player_card.h"
#include "ui/learning/clip_player/clip_video_view.h"
#include "core/platform/video_player.h"
#include "clip_fixture.h"
#include "support/qv_test.h"
#include "ui/texts/text_lookup.h"

#include <QSlider>

using namespace cliptest;

// The tests share one pattern: show a card over the fake players, feed it player events through
// report(), and compare the calls it makes in answer. Where just the newest calls matter, the
// length of the call list is noted first and mid() cuts off the rest.
class ClipPlayerCardTest : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void rangedClipPlaysByItself();
    void wholeClipWaitsForATap();
    void rangeEndPausesAndPlayRestarts();
    void nearTheRangeEndRestarts();
    void draggingOutsideTheRangePlaysOn();
    void endedClipRestartsFromZero();
    void speedChangeReachesThePlayingVideo();
    void failedVideoFallsBackToAudio();
    void audioToItsEndClearsPlaying();
    void localFileOutsideTheClipFoldersReachesNoPlayer();
    void openExternally_data();
    void openExternally();
    void newAddressDisposesTheOldController();
    void noAddressShowsTheNote();
    void liveCardsFollowShowAndClose();
    void videoViewRefusesLocalFiles();
};

namespace {

// Leaving out both bounds gives a whole clip, which waits for a tap. With bounds, in milliseconds,
// the card plays that part by itself.
ClipPlayerInputs inputs(const QString &address, std::optional<qint64> from = {}, std::optional<qint64> to = {})
{
    ClipPlayerInputs in;
    in.mediaAddress = address;
    in.contributorName = QStringLiteral("Mina");
    in.rangeStart = from;
    in.rangeEnd = to;
    return in;
}

const QString kClip = QStringLiteral("https://cdn.example.org/c.mp4");

// Shows a card and waits until its video is ready.
ClipPlayerCard *readyCard(ClipFixture &f, ClipPlayerInputs in)
{
    auto *card = f.put(new ClipPlayerCard(std::move(in)));
    if (!QTest::qWaitFor([card] { return card->state()->videoReady(); }, 3000))
        return nullptr;
    return card;
}

// Plays the part of the video player by sending an event to the one used last. The duration is 20
// seconds unless told otherwise, long enough to hold the 4000 to 10000 range with room on both
// sides.
void report(ClipFixture &f, const QString &state, qint64 position, qint64 duration = 20000)
{
    f.platform.emitVideoEvent(f.lastVideoId(), state,
        {{QStringLiteral("position"), position}, {QStringLiteral("duration"), duration}, {QStringLiteral("ready"), true}});
}

} // namespace

void ClipPlayerCardTest::rangedClipPlaysByItself()
{
    ClipFixture f;
    ClipPlayerCard *card = readyCard(f, inputs(kClip, 4000, 10000));
    QVERIFY(card);
    QTRY_VERIFY(f.videoCalls().contains(QStringLiteral("play")));
    const QStringList calls = f.videoCalls();
    // The jump to the range start has to come before play, or the learner would hear the opening
    // of the clip first.
    QVERIFY(calls.indexOf(QStringLiteral("seek:4000")) < calls.indexOf(QStringLiteral("play")));
    QVERIFY(calls.contains(QStringLiteral("setRate:1")));
    QVERIFY(card->showsSeekRow() || card->state()->duration() < 1);
}

void ClipPlayerCardTest::wholeClipWaitsForATap()
{
    ClipFixture f;
    ClipPlayerCard *card = readyCard(f, inputs(kClip));
    QVERIFY(card);
    // A ranged clip asks to play in the step that makes its video ready: nothing is left to come.
    QVERIFY(!f.videoCalls().contains(QStringLiteral("play")));
    // Until the tap the card invites one. Its text changes after the player reports that it is
    // playing, not on the tap itself.
    QCOMPARE(card->statusText(), textFor(QStringLiteral("einb_clip_tap")));
    qvtest::tap(card->mediaArea());
    QTRY_VERIFY(f.videoCalls().contains(QStringLiteral("play")));
    report(f, QStringLiteral("playing"), 100);
    QTRY_COMPARE(card->statusText(), textFor(QStringLiteral("einb_clip_playing")));
}

void ClipPlayerCardTest::rangeEndPausesAndPlayRestarts()
{
    ClipFixture f;
    ClipPlayerCard *card = readyCard(f, inputs(kClip, 4000, 10000));
    QVERIFY(card);
    QTRY_VERIFY(f.videoCalls().contains(QStringLiteral("play")));
    // 10010 is just past the range end of 10000, as a real player's position reports seldom fall
    // exactly on a bound. The card must answer with a pause.
    report(f, QStringLiteral("playing"), 10010);
    QTRY_VERIFY(f.videoCalls().contains(QStringLiteral("pause")));
    // The test reports the paused state itself, so the card sees the player stopped before the
    // next tap.
    report(f, QStringLiteral("paused"), 10010);
    QTRY_VERIFY(!card->state()->video()->isPlaying());
    QVERIFY(!card->state()->playing());
    const int before = int(f.videoCalls().size());
    qvtest::tap(card->mediaArea());
    // The list is compared whole: one seek to the range start, then play, and no other call
    // between or after.
    QTRY_COMPARE(f.videoCalls().mid(before), (QStringList{QStringLiteral("seek:4000"), QStringLiteral("play")}));
}

void ClipPlayerCardTest::nearTheRangeEndRestarts()
{
    ClipFixture f;
    ClipPlayerCard *card = readyCard(f, inputs(kClip, 4000, 10000));
    QVERIFY(card);
    // 9930 is 70 ms short of the range end. Playing on from there would stop almost at once, so
    // the card treats it as the end and starts again from 4000.
    report(f, QStringLiteral("paused"), 9930);
    QTRY_COMPARE(card->state()->position(), qint64(9930));
    const int before = int(f.videoCalls().size());
    auto t = card->state()->togglePlay();
    QTRY_COMPARE(f.videoCalls().mid(before), (QStringList{QStringLiteral("seek:4000"), QStringLiteral("play")}));
}

void ClipPlayerCardTest::draggingOutsideTheRangePlaysOn()
{
    ClipFixture f;
    ClipPlayerCard *card = readyCard(f, inputs(kClip, 4000, 10000));
    QVERIFY(card);
    // 12000.4 lies beyond the range end and becomes a seek to whole milliseconds, 12000. Leaving
    // the range this way turns on free play, which lifts the stop at 10000.
    card->state()->seekTo(12000.4);
    QVERIFY(card->state()->freePlay());
    QTRY_VERIFY(f.videoCalls().contains(QStringLiteral("seek:12000")));
    const int before = int(f.videoCalls().size());
    report(f, QStringLiteral("playing"), 12500);
    // The card answers a position as it takes it in: once it holds this one, a pause would be out.
    QTRY_COMPARE(card->state()->position(), qint64(12500));
    QVERIFY(!f.videoCalls().mid(before).contains(QStringLiteral("pause")));
    // Replay goes back to the range: it seeks to 4000 and ends free play, so the range end counts
    // again.
    auto r = card->state()->replay();
    QTRY_VERIFY(f.videoCalls().mid(before).contains(QStringLiteral("seek:4000")));
    QVERIFY(!card->state()->freePlay());
}

void ClipPlayerCardTest::endedClipRestartsFromZero()
{
    ClipFixture f;
    ClipPlayerCard *card = readyCard(f, inputs(kClip));
    QVERIFY(card);
    // Completed at the full length of 20000. With no range to return to, the next play starts from
    // 0.
    report(f, QStringLiteral("completed"), 20000, 20000);
    QTRY_COMPARE(card->state()->position(), qint64(20000));
    QVERIFY(!card->state()->playing());
    const int before = int(f.videoCalls().size());
    auto t = card->state()->togglePlay();
    QTRY_COMPARE(f.videoCalls().mid(before), (QStringList{QStringLiteral("seek:0"), QStringLiteral("play")}));
}

void ClipPlayerCardTest::speedChangeReachesThePlayingVideo()
{
    ClipFixture f;
    double chosen = 0;
    ClipPlayerInputs in = inputs(kClip);
    // The card reports the chosen speed and leaves it to its owner to hand it back through
    // setInputs(). The test plays the owner here.
    in.onSpeedChanged = [&chosen](double s) { chosen = s; };
    ClipPlayerCard *card = readyCard(f, in);
    QVERIFY(card);
    QCOMPARE(card->speedChips().size(), 3);
    QStringList labels;
    for (SpeedChoiceChip *c : card->speedChips())
        labels << c->label();
    QCOMPARE(labels, (QStringList{QStringLiteral("0.5×"), QStringLiteral("0.75×"), QStringLiteral("1.0×")}));
    // The inputs name no speed, so the last chip, 1.0×, is the selected one.
    QVERIFY(card->speedChips().at(2)->isSelected());
    report(f, QStringLiteral("playing"), 3000);
    qvtest::tap(card->speedChips().at(1));
    // Compared without waiting: the callback runs during the tap.
    QCOMPARE(chosen, 0.75);
    const int before = int(f.videoCalls().size());
    ClipPlayerInputs next = card->state()->inputs();
    next.speed = 0.75;
    card->setInputs(next);
    QTRY_VERIFY(f.videoCalls().mid(before).contains(QStringLiteral("setRate:0.75")));
    // A new speed with the same address must reach the running player. Loading the source again or
    // seeking to 0 would throw the learner back to the start.
    QVERIFY(!f.videoCalls().mid(before).contains(QStringLiteral("setSource")));
    QVERIFY(!f.videoCalls().mid(before).contains(QStringLiteral("seek:0")));
    QVERIFY(card->speedChips().at(1)->isSelected());
}

void ClipPlayerCardTest::failedVideoFallsBackToAudio()
{
    ClipFixture f;
    // Set before the card is built, because the card loads its video without being asked.
    f.platform.failNext("quorivelta/video_player", "setSource", QStringLiteral("failed"));
    auto *card = f.put(new ClipPlayerCard(inputs(kClip)));
    QTRY_VERIFY(card->state()->videoFailed());
    QVERIFY(card->showsAudioButton());
    // The failure applies to one call. The first tap therefore meets it and shows the error, while
    // the second tap loads the audio and clears the error text.
    f.platform.failNext("quorivelta/audio_player", "setSource", QStringLiteral("failed"));
    qvtest::tap(card->mediaArea());
    QTRY_COMPARE(card->audioFailedText(), textFor(QStringLiteral("einb_audio_failed")));
    QVERIFY(!card->state()->playing());
    QCOMPARE(card->statusText(), textFor(QStringLiteral("einb_clip_tap")));
    qvtest::tap(card->mediaArea());
    QTRY_VERIFY(card->state()->playing());
    QVERIFY(card->audioFailedText().isEmpty());
    QCOMPARE(card->statusText(), textFor(QStringLiteral("einb_clip_playing")));
}

void ClipPlayerCardTest::audioToItsEndClearsPlaying()
{
    ClipFixture f;
    f.platform.failNext("quorivelta/video_player", "setSource", QStringLiteral("failed"));
    auto *card = f.put(new ClipPlayerCard(inputs(kClip)));
    QTRY_VERIFY(card->state()->videoFailed());
    qvtest::tap(card->mediaArea());
    QTRY_VERIFY(card->state()->playing());
    // The id of the latest audio call names the player now running, and its end must return the
    // card to the tap prompt.
    f.platform.completeAudio(f.platform.audioCalls().last().id);
    QTRY_VERIFY(!card->state()->playing());
    QCOMPARE(card->statusText(), textFor(QStringLiteral("einb_clip_tap")));
}

void ClipPlayerCardTest::localFileOutsideTheClipFoldersReachesNoPlayer()
{
    ClipFixture f;
    // The card refuses this address before any player is involved: it shows the same failures as a
    // broken clip, yet both call lists stay empty. The tap checks that the audio fallback keeps
    // the same rule as the video.
    auto *card = f.put(new ClipPlayerCard(inputs(QStringLiteral("file:///etc/hosts"))));
    QTRY_VERIFY(card->state()->videoFailed());
    QVERIFY(card->showsAudioButton());
    qvtest::tap(card->mediaArea());
    QTRY_COMPARE(card->audioFailedText(), textFor(QStringLiteral("einb_audio_failed")));
    QVERIFY(f.platform.videoCalls().isEmpty());
    QVERIFY(f.platform.audioCalls().isEmpty());
}

void ClipPlayerCardTest::openExternally_data()
{
    QTest::addColumn<QString>("address");
    QTest::addColumn<bool>("opened");
    // The two rows differ in scheme alone: a web address is handed to the launcher, a local file
    // isn't.
    QTest::newRow("https") << kClip << true;
    QTest::newRow("file") << QStringLiteral("file:///etc/hosts") << false;
}

void ClipPlayerCardTest::openExternally()
{
    QFETCH(QString, address);
    QFETCH(bool, opened);
    ClipFixture f;
    auto *card = f.put(new ClipPlayerCard(inputs(address)));
    qvtest::tap(card->openChip());
    if (opened) {
        // Each branch checks both sides, the launch and the toast, so a card that opened the
        // address and also reported a failure wouldn't pass.
        QTRY_COMPARE(f.platform.launchedUrls(), QStringList{address});
        QVERIFY(!f.toasts().contains(textFor(QStringLiteral("einb_open_failed"))));
    } else {
        QTRY_VERIFY(f.toasts().contains(textFor(QStringLiteral("einb_open_failed"))));
        QVERIFY(f.platform.launchedUrls().isEmpty());
    }
}

void ClipPlayerCardTest::newAddressDisposesTheOldController()
{
    ClipFixture f;
    ClipPlayerCard *card = readyCard(f, inputs(kClip));
    QVERIFY(card);
    const int first = f.lastVideoId();
    card->setInputs(inputs(QStringLiteral("https://cdn.example.org/d.mp4")));
    // A changed id shows that a second player is in use, so the calls can now be sorted into old
    // and new.
    QTRY_VERIFY(f.lastVideoId() != first);
    QStringList order;
    // Keeps the old player's dispose and the new player's create in the order they came. Dispose
    // must be first, so the two players never exist side by side, and one is left alive at the
    // end.
    for (const Call &c : f.platform.videoCalls()) {
        if ((c.id == first && c.method == QLatin1String("dispose")) || (c.id != first && c.method == QLatin1String("create")))
            order << c.method;
    }
    QCOMPARE(order.value(0), QStringLiteral("dispose"));
    QCOMPARE(f.platform.liveVideoPlayers(), 1);
}

void ClipPlayerCardTest::noAddressShowsTheNote()
{
    ClipFixture f;
    auto *card = f.put(new ClipPlayerCard(inputs(QString())));
    // An empty address is settled while the card is built, so these checks need no wait. The
    // replay and open chips are hidden because there is nothing to act on, but the contributor is
    // still thanked.
    QCOMPARE(card->mediaArea()->mode(), ClipMediaArea::Mode::noClip);
    QVERIFY(!card->replayChip()->isVisible());
    QVERIFY(!card->openChip()->isVisible());
    QVERIFY(f.platform.videoCalls().isEmpty());
    QCOMPARE(card->thanksText(), textFor(QStringLiteral("einb_thanks"), {{QStringLiteral("name"), QStringLiteral("Mina")}}));
}

void ClipPlayerCardTest::liveCardsFollowShowAndClose()
{
    ClipFixture f;
    auto *card = new ClipPlayerCard(inputs(kClip));
    // Building a card isn't enough to make it live. It joins the list when put() shows it and must
    // leave on deletion, or the list would hold a dangling pointer.
    QVERIFY(!ClipPlayerCard::liveCards().contains(card));
    f.put(card);
    QVERIFY(ClipPlayerCard::liveCards().contains(card));
    delete card;
    QVERIFY(!ClipPlayerCard::liveCards().contains(card));
}

void ClipPlayerCardTest::videoViewRefusesLocalFiles()
{
    ClipFixture f;
    auto *view = f.put(new ClipVideoView(QStringLiteral("file:///etc/hosts")));
    QTRY_VERIFY(view->hasFailed());
    // A refused clip takes up no room: the view asks for 0 by 0.
    QCOMPARE(view->sizeHint(), QSize(0, 0));
    QVERIFY(f.platform.videoCalls().isEmpty());
    // A web address in the same window gets its controller, so the refusal above depends on the
    // address and not on the setup.
    auto *web = f.put(new ClipVideoView(kClip));
    QTRY_VERIFY(web->controller() != nullptr);
}

QV_TEST(ClipPlayerCardTest)
#include "clip_player_card_test.moc"
