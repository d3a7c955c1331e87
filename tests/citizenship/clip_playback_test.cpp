// A downloaded clip on the real video player plugin (Qt Multimedia over GStreamer): the test clip
// of support/test_clip.h in the clip folder plays through the clip player card and the clip video
// view to its end, on whatever platform the test runs (offscreen under CTest). With no sound card
// the audio track plays into nothing.
#include "audio_player/audio_player_plugin.h"
#include "ui/learning/clip_player/clip_player_card.h"
#include "ui/learning/clip_player/clip_video_view.h"
#include "core/platform/platform.h"
#include "core/platform/video_player.h"
#include "db/db_fixture.h"
#include "state/pack_manager.h"
#include "plugins/plugin_host.h"
#include "support/qv_test.h"
#include "support/test_clip.h"
#include "support/widget_steps.h"
#include "ui/texts/text_lookup.h"
#include "video_player/video_player_plugin.h"

#include <QPointer>
#include <QUrl>
#include <QVBoxLayout>
#include <QVideoWidget>

namespace {

// The real audio and video players on the platform channels for one test.
struct RealPlayers {
    // Both plugins are registered before the messenger is swapped, so a player created afterwards
    // finds its channel. The former messenger is kept for the destructor.
    RealPlayers()
    {
        registerVideoPlayerPlugin(host.registrar("video_player"));
        registerAudioPlayerPlugin(host.registrar("audio_player"));
        before = Platform::messenger();
        Platform::setMessenger(host.messenger());
    }
    // Tests declare this before their window, so the widgets and their players are gone by the
    // time the former messenger returns.
    ~RealPlayers() { Platform::setMessenger(before); }
    plugintest::Host host;
    engine::Messenger *before = nullptr;
};

// What a player went through while the test watched it.
struct Watch {
    // Records peaks instead of current values, because position may fall back once a clip ends.
    // The connections hang on the guard object, so they end with the Watch and can't write to it
    // afterwards.
    explicit Watch(VideoPlayer *player)
    {
        QObject::connect(player, &MediaPlayerBase::changed, &guard, [this, p = QPointer<VideoPlayer>(player)] {
            if (!p)
                return;
            // Positions count only while the player is playing, so a jump made while paused isn't
            // mistaken for playback.
            if (p->isPlaying())
                furthest = qMax(furthest, p->position());
            duration = qMax(duration, p->duration());
        });
        QObject::connect(player, &MediaPlayerBase::completed, &guard, [this] { completed = true; });
    }
    QObject guard;
    qint64 furthest = 0;
    qint64 duration = 0;
    bool completed = false;
};

} // namespace

class ClipPlaybackTest : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void cardPlaysADownloadedClipToItsEnd();
    void videoViewPlaysADownloadedClipToItsEnd();
};

void ClipPlaybackTest::cardPlaysADownloadedClipToItsEnd()
{
    dbtest::OpenDb db;
    // The copy goes into the clip folder because the card hands no local file from elsewhere to a
    // player.
    const QString file = qvtest::copyTestClip(PackManager::instance().clipDir(), QStringLiteral("301.webm"));
    QVERIFY(!file.isEmpty());
    RealPlayers players;
    QWidget window;
    auto *layout = new QVBoxLayout(&window);
    ClipPlayerInputs in;
    in.mediaAddress = QUrl::fromLocalFile(file).toString();
    in.contributorName = QStringLiteral("Mina");
    auto *card = new ClipPlayerCard(in);
    layout->addWidget(card);
    layout->addStretch();
    window.resize(640, 640);
    window.show();

    // Waits for either outcome, so a refused clip fails at once with its message instead of using
    // up the ten seconds.
    QTRY_VERIFY_WITH_TIMEOUT(card->state()->videoReady() || card->state()->videoFailed(), 10000);
    QVERIFY2(!card->state()->videoFailed(), "the video player refused the test clip");
    QVERIFY(qobject_cast<QVideoWidget *>(card->state()->videoWidget()));
    QVERIFY(card->state()->videoWidget()->isVisibleTo(&window));
    // Attached once the video is ready and before the tap, so the whole playback is watched.
    Watch watch(card->state()->video());
    QCOMPARE(card->statusText(), textFor(QStringLiteral("einb_clip_tap")));

    qvtest::tap(card->mediaArea());
    QTRY_VERIFY_WITH_TIMEOUT(card->state()->playing(), 5000);
    QCOMPARE(card->statusText(), textFor(QStringLiteral("einb_clip_playing")));
    // More than half a second of reported position shows that the clip really advances, which the
    // playing state alone wouldn't.
    QTRY_VERIFY_WITH_TIMEOUT(watch.furthest > 500, 5000);
    QVERIFY(card->showsSeekRow());
    QTRY_VERIFY_WITH_TIMEOUT(watch.completed, 10000);
    QTRY_VERIFY(!card->state()->playing());
    QCOMPARE(card->statusText(), textFor(QStringLiteral("einb_clip_tap")));
    // The length read from the file may differ from the nominal one by less than 300 ms either
    // way.
    QVERIFY2(qAbs(watch.duration - qvtest::kTestClipMs) < 300, qPrintable(QString::number(watch.duration)));
    QCOMPARE(card->state()->video()->videoSize(), QSize(160, 90));
    QVERIFY(!card->state()->audio()); // the video played: no audio fallback was started
}

void ClipPlaybackTest::videoViewPlaysADownloadedClipToItsEnd()
{
    dbtest::OpenDb db;
    // A file name of its own keeps this clip apart from the one the card test copies.
    const QString file = qvtest::copyTestClip(PackManager::instance().clipDir(), QStringLiteral("302.webm"));
    QVERIFY(!file.isEmpty());
    RealPlayers players;
    QWidget window;
    auto *layout = new QVBoxLayout(&window);
    auto *view = new ClipVideoView(QUrl::fromLocalFile(file).toString());
    layout->addWidget(view);
    layout->addStretch();
    window.resize(640, 640);
    window.show();

    // The view gives out its controller once it has one, so the Watch can't be attached before
    // this wait is over.
    QTRY_VERIFY_WITH_TIMEOUT(view->controller() || view->hasFailed(), 10000);
    QVERIFY(!view->hasFailed());
    Watch watch(view->controller());
    qvtest::tap(view);
    QTRY_VERIFY_WITH_TIMEOUT(view->controller()->isPlaying(), 5000);
    QTRY_VERIFY_WITH_TIMEOUT(watch.furthest > 500, 5000);
    QTRY_VERIFY_WITH_TIMEOUT(watch.completed, 10000);
    QVERIFY(!view->controller()->isPlaying());
    QCOMPARE(view->controller()->videoSize(), QSize(160, 90));
    // The height follows the clip's own shape: 320 * 90 / 160 = 180.
    QCOMPARE(view->heightForWidth(320), 180);
}

QV_TEST(ClipPlaybackTest)
#include "clip_playback_test.moc"
