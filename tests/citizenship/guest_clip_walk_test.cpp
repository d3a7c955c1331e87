// A guest on a real X display: the offline page downloads the German A1 pack and its clips from
// the fake server; with the server gone, the level clips come from the downloaded files, the set
// ends with +0 points (nothing is reported), and the next set shows the guest limit, the day's
// three clips being used. Run by CTest on a virtual display (guest_clip_walk); skipped elsewhere.
#include "ui/learning/clip_player/clip_exercise_parts.h"
#include "ui/learning/clip_player/clip_player_card.h"
#include "ui/learning/clip_player/dictation_exercise.h"
#include "citizenship/level_clips_page.h"
#include "offline/offline_packs_page.h"
#include "db/offline_page_fixture.h"
#include "support/fake_plugins.h"
#include "support/qv_test.h"
#include "support/test_clip.h"
#include "support/test_env.h"
#include "support/walk_window.h"
#include "support/widget_steps.h"
#include "ui/kit/app_button.h"
#include "ui/kit/cards.h"
#include "ui/kit/elements.h"
#include "ui/kit/overlays.h"
#include "ui/texts/text_lookup.h"
#include "ui/theme/palette.h"
#include "ui/ui_language.h"

#include <QFile>
#include <QGuiApplication>
#include <QJsonArray>

using offlinetest::Reply;
using offlinetest::Request;

// Takes one guest from download to daily limit in a single slot, where each stage rests on the
// state the stage before it left: the files stored by the download are what the later set plays,
// and finishing that set is what uses up the day's allowance. The fake server supplies the pack,
// the clip list and the video bytes until the API client is pointed elsewhere and the app is
// marked offline. The steps are real taps and typing, each preceded by a wait for page state or
// for a shown widget, so their order cannot be changed freely.
class GuestClipWalkTest : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void guestPractisesDownloadedClipsOffline();
};

void GuestClipWalkTest::guestPractisesDownloadedClipsOffline()
{
    // The check stands before any fixture is built, so a run under another platform plugin ends as
    // skipped without touching shared state.
    if (QGuiApplication::platformName() != QLatin1String("xcb"))
        QSKIP("runs on a virtual X display (CTest guest_clip_walk)");
    offlinetest::OfflineFixture f;
    QVERIFY(f.started);
    qvtest::FakePlatform platform;
    // The outbox, language, brightness, token and level belong to the whole process, so each gets
    // a known value here; clearing the token makes the user a guest.
    Outbox::resetInstance();
    applyUiLanguageCode(QStringLiteral("en"));
    setThemeBrightness(ThemeBrightness::light);
    installKitToastPresenter();
    ApiClient::instance().setToken(std::nullopt);
    AppState::instance().setCurrentLevel(QStringLiteral("A1"));

    QFile clipFile(qvtest::testClipPath());
    QVERIFY(clipFile.open(QIODevice::ReadOnly));
    const QByteArray clipBytes = clipFile.readAll();
    f.offer(QStringLiteral("A1"), QStringLiteral("v1"), QJsonArray{offlinetest::question(1), offlinetest::question(2)});
    // The same file is served for each of the three ids, so the announced total is three times its
    // size: a clip of 1000 bytes would be announced as 3000.
    f.clips = QJsonObject{{"A1", QJsonObject{{"count", 3}, {"bytes", 3 * clipBytes.size()}}}};
    const QStringList scripts{QStringLiteral("Ich bin müde."), QStringLiteral("Wo ist der Bahnhof?"), QStringLiteral("Das Wetter ist schön.")};
    QJsonArray clips;
    // Entry and media route share the number 401 + i and must stay in step: i = 2 gives id 403,
    // "Sentence 3" and /media/c403.webm, which the second loop registers.
    for (int i = 0; i < scripts.size(); ++i)
        clips.append(QJsonObject{{"id", 401 + i}, {"level", "A1"}, {"prompt_de", scripts.at(i)},
            {"prompt_en", QStringLiteral("Sentence %1").arg(i + 1)}, {"contributor_name", "Mina"},
            {"video_url", f.server.rootUrl() + QStringLiteral("/media/c%1.webm").arg(401 + i)}});
    // One endpoint gives two answers: the clip list when a level is asked for, otherwise the
    // totals per level. The captures are references, so both are read when a request arrives.
    f.server.on(QStringLiteral("offline_clips"), [&](const Request &r) {
        if (r.query.hasQueryItem(QStringLiteral("level")))
            return Reply::ok(QJsonObject{{"clips", clips}});
        return Reply::ok(QJsonObject{{"levels", f.clips}});
    });
    for (int i = 0; i < scripts.size(); ++i)
        f.server.onPath(QStringLiteral("/media/c%1.webm").arg(401 + i),
            [&clipBytes](const Request &) { return Reply::raw(clipBytes, 200, "video/webm"); });

    qvtest::WalkWindow walk(QStringLiteral("guest_clip_walk"), QSize(1000, 900));
    QVERIFY(walk.exposed);
    Navigator *navigator = walk.navigator;

    // The offline page: the A1 pack, then its videos.
    auto *offline = new OfflinePacksPage;
    navigator->push(offline);
    AppButton *download = nullptr;
    // The lookup is part of the polled condition, so it is repeated until the card and its button
    // exist and the button can be tapped.
    QTRY_VERIFY_WITH_TIMEOUT((download = offlinetest::buttonNamed(offlinetest::visibleChild(offline, QStringLiteral("odCardA1")),
                                  QStringLiteral("odLevelDownload"))) && download->isEnabled(), 10000);
    qvtest::tap(download);
    QTRY_VERIFY_WITH_TIMEOUT(offline->state()->installedPacks().contains(QStringLiteral("A1")) && !offline->state()->busy(), 15000);
    AppButton *videos = nullptr;
    QTRY_VERIFY_WITH_TIMEOUT((videos = offlinetest::buttonNamed(offlinetest::visibleChild(offline, QStringLiteral("odCardA1")),
                                  QStringLiteral("odVidDownload"))) && videos->isEnabled(), 10000);
    qvtest::tap(videos);
    // All three files must be stored and the work ended before the page is popped, because the
    // offline set below expects exactly three clips.
    QTRY_VERIFY_WITH_TIMEOUT(!offline->state()->busy() && offline->state()->levelMedia(QStringLiteral("A1")).clipsStored == 3, 15000);
    walk.snap(QStringLiteral("downloaded"));
    navigator->pop();

    // The server is gone.
    ApiClient::instance().setBaseUrl(QStringLiteral("http://127.0.0.1:9/api"));
    AppState::instance().setOnline(false);

    auto *page = new ListeningClipsPage(QStringLiteral("A1"));
    navigator->push(page);
    DictationExercise *exercise = nullptr;
    QTRY_VERIFY_WITH_TIMEOUT((exercise = qvtest::shown<DictationExercise>(page)), 10000);
    QVERIFY(page->state()->offline());
    QCOMPARE(page->state()->clips().size(), 3);
    QTRY_VERIFY(exercise->playerCard()->state()->videoReady());
    // Later setSource calls overwrite earlier ones, so this ends as the source set last; it must
    // lie in the downloaded clips' folder.
    QString played;
    for (const auto &call : platform.videoCalls())
        if (call.method == QLatin1String("setSource"))
            played = call.args.value(QStringLiteral("url")).toString();
    QVERIFY2(played.startsWith(PackManager::instance().clipDir()), qPrintable(played));
    walk.snap(QStringLiteral("offline_clip"));

    // The first clip written down and learned, the other two given up.
    // The set comes in a random order: the first word is typed by keys, the rest (with its
    // umlauts) inserted as text.
    const QString script = exercise->referenceText();
    // For "Wo ist der Bahnhof?" the space is at 2, so "Wo " is typed and "ist der Bahnhof?"
    // inserted. Without a space the index would be -1 and nothing would be typed.
    const qsizetype firstSpace = script.indexOf(QLatin1Char(' '));
    QVERIFY2(firstSpace > 0, qPrintable(script));
    exercise->answerBox()->setFocus();
    QTest::keyClicks(exercise->answerBox(), script.left(firstSpace + 1));
    exercise->answerBox()->insertPlainText(script.mid(firstSpace + 1));
    QTRY_VERIFY(exercise->buttons()->learnedButton()->isEnabled());
    walk.snap(QStringLiteral("typed"));
    qvtest::tap(exercise->buttons()->learnedButton());
    for (int i = 1; i < 3; ++i) {
        DictationExercise *next = nullptr;
        // The old exercise may still be shown just after the tap, so the wait also asks for a
        // different object; otherwise the same clip could be answered twice.
        QTRY_VERIFY_WITH_TIMEOUT((next = qvtest::shown<DictationExercise>(page)) && next != exercise, 5000);
        exercise = next;
        QTRY_VERIFY(exercise->buttons()->couldNotButton()->isEnabled());
        qvtest::tap(exercise->buttons()->couldNotButton());
    }
    StatPill *points = nullptr;
    QTRY_VERIFY_WITH_TIMEOUT((points = qvtest::shown<StatPill>(page, QStringLiteral("pointsPill"))), 5000);
    QVERIFY2(points->text().startsWith(QStringLiteral("+0")), qPrintable(points->text()));
    walk.snap(QStringLiteral("done"));

    // The day's three clips are used: the next set is the guest limit.
    AppButton *again = qvtest::shown<AppButton>(page, QStringLiteral("again"));
    QVERIFY(again);
    qvtest::tap(again);
    MessagePanel *limit = nullptr;
    QTRY_VERIFY_WITH_TIMEOUT((limit = qvtest::shown<MessagePanel>(page, QStringLiteral("guestLimitPanel"))), 5000);
    QCOMPARE(limit->title(), textFor(QStringLiteral("limit_title")));
    walk.snap(QStringLiteral("guest_limit"));
    // Checked last so that it covers the whole walk: the guest's finished set was not queued for
    // later sending either.
    QVERIFY(Outbox::instance().load().isEmpty());
}

QV_TEST(GuestClipWalkTest)
#include "guest_clip_walk_test.moc"
