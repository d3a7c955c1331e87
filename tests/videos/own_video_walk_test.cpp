// A learner on a real X display with the main shell: watches a ready upload with subtitles and
// loops a sentence, practises it by dictation and corrects a script, keeps it on the device,
// then with the server gone practises and watches it from the copy; the done report goes once the
// server is back. Then a teacher uploads a clip and hides it. The clip files are the test clip.
// Run by CTest on a virtual display (own_video_walk); skipped elsewhere.
#include "videos/video_watch_page.h"
#include "videos/video_clip_practice_page.h"
#include "api/api_test_util.h"
#include "state/outbox.h"
#include "ui/learning/clip_player/clip_controls.h"
#include "ui/learning/clip_player/dictation_exercise.h"
#include "state/app_state.h"
#include "db/local_db.h"
#include "support/fake_plugins.h"
#include "support/qv_test.h"
#include "support/test_clip.h"
#include "support/walk_window.h"
#include "support/widget_steps.h"
#include "ui/kit/app_button.h"
#include "ui/kit/overlays.h"
#include "ui/texts/text_lookup.h"
#include "videos/my_videos_page_state.h"
#include "videos/videos_pages.h"

#include <QFile>
#include <QGuiApplication>
#include <QJsonArray>
#include <QPlainTextEdit>

using namespace apitest;

namespace ownwalk {

// A clip that can't be opened gives an empty array here instead of an error. The walk checks for
// that before it hands the bytes to the server.
QByteArray testClipBytes()
{
    QFile f(qvtest::testClipPath());
    f.open(QIODevice::ReadOnly);
    return f.readAll();
}

} // namespace ownwalk

using namespace ownwalk;

// One slot holds the whole walk because its stages lean on each other: the copy saved in stage
// three is what stage four plays, and the report left in the outbox by stage four is what stage
// five sends. The fake server answers the API and counts the requests, while the fake platform
// logs the player calls and passes on the events the test makes up. Each page is pushed on the
// same navigator and closed before the next one opens.
class OwnVideoWalkTest : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void learnerWatchesPractisesAndKeepsAVideo();
};

void OwnVideoWalkTest::learnerWatchesPractisesAndKeepsAVideo()
{
    // Checked before anything is set up, so a skipped run leaves the process-wide state as it was.
    if (QGuiApplication::platformName() != QLatin1String("xcb"))
        QSKIP("runs on a virtual X display (CTest own_video_walk)");
    Fixture f;
    QVERIFY(f.started);
    // The database, app state and outbox are shared by the whole process. They start anew here
    // because later steps count exactly, such as the single report waiting in the outbox.
    LocalDb::resetInstance();
    qvtest::FakePlatform platform;
    AppState::resetInstance();
    Outbox::resetInstance();
    setUiLanguageCode(QStringLiteral("en"));
    installKitToastPresenter();
    ApiClient::instance().setToken(QStringLiteral("tok"));
    AppState::instance().setUserAndNotify(QJsonObject {{"id", 7}, {"level", "A2"}, {"learn_lang", "de"}});
    const QByteArray clipBytes = testClipBytes();
    QVERIFY(!clipBytes.isEmpty());
    // Requests without a reply of their own get an empty list, so the pages' side requests need
    // not be scripted one by one.
    f.server.setDefault(Reply::ok(QJsonArray {}));
    const QString root = f.server.rootUrl();
    // Builds one row of the clip list. The video id is fixed at 14, the id the pages and the
    // download ask for, and idx repeats the id. Clip 2, for example, gets /media/c2.webm as its
    // own file, while both clips share /media/full.webm.
    auto clip = [&root](int id, int start, int end, const char *de) {
        return QJsonObject {{"id", id}, {"video_id", 14}, {"idx", id}, {"start_ms", start}, {"end_ms", end}, {"level", "A2"},
                            {"title", "Bars"}, {"script_de", de}, {"script_en", "A sentence."},
                            {"video_url", root + QStringLiteral("/media/c%1.webm").arg(id)},
                            {"full_url", root + QStringLiteral("/media/full.webm")}};
    };
    // The gap between the two sentences, from 1400 to 1500 ms, matters: the loop check below
    // reports a position inside it.
    const QJsonArray clips {clip(1, 0, 1400, "Das ist ein Test."), clip(2, 1500, 2900, "Noch ein Satz.")};
    f.server.on(QStringLiteral("user_video_clips"), Reply::ok(QJsonObject {{"clips", clips}}));
    f.server.on(QStringLiteral("user_video_words"),
                Reply::ok(QJsonObject {{"supported", true}, {"words", QJsonObject {{"test", "new"}}}}));
    f.server.on(QStringLiteral("user_video_clip_done"), Reply::ok());
    f.server.on(QStringLiteral("user_video_clip_update"), Reply::ok());
    // The three paths serve the same bytes. The handler captures the array by value, which is
    // cheap because QByteArray shares its data between copies.
    for (const QString &path : {QStringLiteral("/media/c1.webm"), QStringLiteral("/media/c2.webm"), QStringLiteral("/media/full.webm")})
        f.server.onPath(path, [clipBytes](const qvtest::FakeApiServer::Request &) { return Reply::raw(clipBytes, 200, "video/webm"); });

    qvtest::WalkWindow walk(QStringLiteral("own_video_walk"), QSize(1000, 900));
    QVERIFY(walk.exposed);
    // Finds the nth source set on a player, counted from 0 over all players so far. With too few
    // calls it gives an empty string, so a comparison fails instead of reading past the end.
    auto sourceOf = [&platform](int nth) {
        QStringList sources;
        for (const auto &c : platform.videoCalls())
            if (c.method == QLatin1String("setSource"))
                sources << c.args.value(QStringLiteral("url")).toString();
        return nth < sources.size() ? sources.at(nth) : QString();
    };
    // Player events are addressed by id, so this looks up the player that was given a source last;
    // 0 means that none was.
    auto lastPlayer = [&platform] {
        int id = 0;
        for (const auto &c : platform.videoCalls())
            if (c.method == QLatin1String("setSource"))
                id = c.id;
        return id;
    };

    // 1. Watching with subtitles; the loop takes the sentence back to its start.
    auto *watch = new VideoWatchPage(14, QStringLiteral("Bars"));
    walk.navigator->push(watch);
    // Player and word list arrive separately, and both are needed: the events below must have a
    // player to go to, and the word states must be in before the subtitles are looked at.
    QTRY_VERIFY_WITH_TIMEOUT(watch->state()->player && watch->state()->words.supported, 5000);
    QCOMPARE(sourceOf(0), root + QStringLiteral("/media/full.webm"));
    // 400 ms lies inside the first sentence (0 to 1400), so its subtitle has to appear.
    platform.emitVideoEvent(lastPlayer(), QStringLiteral("playing"), QVariantMap {{"position", 400}, {"duration", 3000}});
    QTRY_VERIFY(qvtest::shown<TappableText>(watch, QStringLiteral("watchSubtitleText")));
    qvtest::tap(qvtest::shown<QWidget>(watch, QStringLiteral("watchLoop")));
    QCOMPARE(watch->state()->loopMode, QStringLiteral("inf"));
    // 1420 ms is past the first sentence's end at 1400 but short of the second one's start at
    // 1500. With the loop on, the page must answer with a seek to 0.
    platform.emitVideoEvent(lastPlayer(), QStringLiteral("playing"), QVariantMap {{"position", 1420}});
    // The lambda is called inside the macro, so each retry scans the call log afresh. The whole
    // log is searched because other calls may follow the seek.
    QTRY_VERIFY([&platform] {
        for (const auto &c : platform.videoCalls())
            if (c.method == QLatin1String("seek") && c.args.value(QStringLiteral("position")).toLongLong() == 0)
                return true;
        return false;
    }());
    // The player reports the sentence's start again, as the real one does after the seek.
    platform.emitVideoEvent(lastPlayer(), QStringLiteral("playing"), QVariantMap {{"position", 60}});
    // The index counts from 0, so this is the clip with id 1: the loop stayed on its sentence and
    // did not move on to the second.
    QTRY_COMPARE(watch->state()->currentIndex(), std::optional<int>(0));
    walk.snap(QStringLiteral("watch_loop"));
    walk.navigator->closePage(watch);
    // Closing the page has to give its player back to the platform as well, or players would pile
    // up from page to page.
    QTRY_COMPARE(platform.liveVideoPlayers(), 0);

    // 2. Dictation practice of the video with a corrected script.
    auto *practice = new VideoClipPracticePage(std::nullopt, 14, QStringLiteral("de"), false, QStringLiteral("video"), true);
    walk.navigator->push(practice);
    // The cast gives null both while nothing is loaded and when another kind of exercise is shown,
    // so one condition waits for the right one.
    QTRY_VERIFY_WITH_TIMEOUT(qobject_cast<DictationExercise *>(practice->exercise()), 5000);
    qvtest::tap(qvtest::shown<QWidget>(practice, QStringLiteral("practiceEdit")));
    // The dialog has to be open before first() is called, which needs a list that is not empty.
    QTRY_VERIFY(!ModalOverlay::openOn(&walk.window).isEmpty());
    auto *dialog = ModalOverlay::openOn(&walk.window).first();
    // Field and button are found by object name, so the names here must match those the dialog
    // sets.
    dialog->findChild<QPlainTextEdit *>(QStringLiteral("clipEnField"))->setPlainText(QStringLiteral("This is a test."));
    walk.snap(QStringLiteral("edit"));
    dialog->findChild<AppButton *>(QStringLiteral("save"))->click();
    QTRY_COMPARE(f.server.count(QStringLiteral("user_video_clip_update")), 1);
    // The scripted clip list still says "A sentence.", so the new text can only come from the edit
    // itself and not from loading the list again.
    QTRY_COMPARE(practice->state()->currentClip()->scriptEn, std::optional<QString>(QStringLiteral("This is a test.")));
    // The exercise is looked up again after the edit, so the walk does not depend on the page
    // keeping the same object.
    QTRY_VERIFY(qobject_cast<DictationExercise *>(practice->exercise()));
    // The learner writes the sentence down; then it counts as learned.
    auto *dictation = qobject_cast<DictationExercise *>(practice->exercise());
    // This is the first clip's script plus a trailing space, which must not spoil the pass.
    dictation->answerBox()->setPlainText(QStringLiteral("Das ist ein Test. "));
    QTRY_VERIFY(dictation->view().passed);
    dictation->finishExerciseLearned();
    // The type alone proves nothing here, since the first clip's exercise was a dictation too. The
    // key starting with "2-" shows that the page moved on to the second clip.
    QTRY_VERIFY(qobject_cast<DictationExercise *>(practice->exercise())
                && practice->exercise()->property("qvKey").toString().startsWith(QStringLiteral("2-")));
    qobject_cast<DictationExercise *>(practice->exercise())->finishExerciseNotLearned();
    QTRY_VERIFY(qvtest::shown<QWidget>(practice, QStringLiteral("summaryCard")));
    // One clip ended as learned and one as not learned; both are reported, which makes two.
    QTRY_COMPARE(f.server.count(QStringLiteral("user_video_clip_done")), 2);
    walk.snap(QStringLiteral("summary"));
    walk.navigator->closePage(practice);

    // 3. Kept on the device.
    MyVideosPageState library(QStringLiteral("video"), false);
    UserVideo video;
    video.id = 14;
    video.title = QStringLiteral("Bars");
    video.status = QStringLiteral("ready");
    // Blocks until the download coroutine has ended while events keep running, so the checks after
    // it need no waiting.
    QCoro::waitFor(library.downloadVideo(video));
    QVERIFY(library.offlineInfos.contains(14));
    QVERIFY(library.offlineInfos.value(14).hasFullFile);
    QCOMPARE(library.offlineInfos.value(14).clipCount, 2);

    // 4. Without the server: practice and watching from the copy; the report waits.
    ApiClient::instance().setBaseUrl(QStringLiteral("http://127.0.0.1:1/api"));
    // Opened with the same arguments as the practice in stage two, so the unreachable server and
    // the saved copy make the difference.
    auto *offlinePractice = new VideoClipPracticePage(std::nullopt, 14, QStringLiteral("de"), false, QStringLiteral("video"), true);
    walk.navigator->push(offlinePractice);
    QTRY_VERIFY_WITH_TIMEOUT(qobject_cast<DictationExercise *>(offlinePractice->exercise()), 5000);
    // A file URL shows that the clip comes from the device.
    QVERIFY(offlinePractice->state()->currentClip()->videoUrl.startsWith(QStringLiteral("file:")));
    walk.snap(QStringLiteral("offline_practice"));
    qobject_cast<DictationExercise *>(offlinePractice->exercise())->finishExerciseNotLearned();
    // Just one of the two clips is finished here, so exactly one report waits.
    QTRY_COMPARE(Outbox::instance().load().size(), 1);
    walk.navigator->closePage(offlinePractice);
    auto *offlineWatch = new VideoWatchPage(14, QStringLiteral("Bars"));
    walk.navigator->push(offlineWatch);
    QTRY_VERIFY_WITH_TIMEOUT(offlineWatch->state()->player, 5000);
    // Takes the last source set, since the log still holds those of the earlier pages. The copy is
    // named full.mp4 although the server's path ended in .webm.
    const QString played = platform.videoCalls().isEmpty() ? QString() : [&platform] {
        QString last;
        for (const auto &c : platform.videoCalls())
            if (c.method == QLatin1String("setSource"))
                last = c.args.value(QStringLiteral("url")).toString();
        return last;
    }();
    QVERIFY2(played.endsWith(QStringLiteral("/my_videos/14/full.mp4")), qPrintable(played));
    walk.snap(QStringLiteral("offline_watch"));
    walk.navigator->closePage(offlineWatch);

    // 5. The server is back: the report goes.
    ApiClient::instance().setBaseUrl(f.server.baseUrl());
    // Stage two already sent two reports, so the count is taken first and compared after the
    // flush: 2 becomes 3.
    const int before = f.server.count(QStringLiteral("user_video_clip_done"));
    QCoro::waitFor(Outbox::instance().flush());
    QCOMPARE(f.server.count(QStringLiteral("user_video_clip_done")), before + 1);
    // A report that was delivered must leave the outbox, or the next flush would send it again.
    QVERIFY(Outbox::instance().load().isEmpty());

    // 6. A teacher uploads a clip and hides it.
    AppState::instance().setUserAndNotify(QJsonObject {{"id", 9}, {"role", "teacher"}, {"teach_lang", "de"}});
    // Counts the list requests. The first finds 0 and gets an empty list, later ones get clip 77,
    // so the clip shows up only if the page asks again after the upload.
    int listed = 0;
    f.server.on(QStringLiteral("teacher_clips_list"), [&listed](const qvtest::FakeApiServer::Request &) {
        QJsonArray list;
        if (listed++ > 0)
            list.append(QJsonObject {{"id", 77}, {"is_active", true}, {"level", "A1"}, {"mine", true}, {"script", "Hallo"},
                                     {"video_url", "https://cdn.example/t77.webm"}});
        return Reply::ok(QJsonObject {{"clips", list}});
    });
    f.server.on(QStringLiteral("teacher_clips_upload"), Reply::ok());
    f.server.on(QStringLiteral("teacher_clips_update"), Reply::ok());
    auto *teacher = new TeacherClipsPage;
    walk.navigator->push(teacher);
    QTRY_VERIFY_WITH_TIMEOUT(qvtest::shown<QWidget>(teacher, QStringLiteral("tclipsUploadCard")), 5000);
    // The picker's answer is queued before the tap, because the tap is what opens the picker.
    platform.enqueueOpenFilesResult({qvtest::copyTestClip(f.support.filePath(QStringLiteral("picked")), QStringLiteral("hallo.webm"))});
    qvtest::tap(qvtest::shown<QWidget>(teacher, QStringLiteral("tclipsPick")));
    QTRY_COMPARE(teacher->state()->files.size(), 1);
    qvtest::tap(qvtest::shown<QWidget>(teacher, QStringLiteral("tclipsUpload")));
    QTRY_COMPARE(f.server.count(QStringLiteral("teacher_clips_upload")), 1);
    QTRY_VERIFY(qvtest::shown<QWidget>(teacher, QStringLiteral("tclipsToggle")));
    walk.snap(QStringLiteral("teacher_uploaded"));
    qvtest::tap(qvtest::shown<QWidget>(teacher, QStringLiteral("tclipsToggle")));
    QTRY_COMPARE(f.server.count(QStringLiteral("teacher_clips_update")), 1);
    // The clip was listed as active, so the toggle has to send the opposite value.
    QCOMPARE(f.server.last(QStringLiteral("teacher_clips_update")).json().value(QStringLiteral("is_active")).toBool(), false);
    walk.navigator->closePage(teacher);
    // The teacher and the outbox are dropped so that nothing of them stays in the shared state.
    AppState::resetInstance();
    Outbox::resetInstance();
}

QV_TEST(OwnVideoWalkTest)
#include "own_video_walk_test.moc"
