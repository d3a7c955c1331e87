// The app's typed wrappers over the plugin channels, against the in-memory fakes.
#include "core/app_paths.h"
#include "core/platform/audio_player.h"
#include "core/platform/audio_recorder.h"
#include "core/platform/connectivity.h"
#include "core/platform/deep_link_source.h"
#include "core/platform/file_selector.h"
#include "core/platform/secure_storage.h"
#include "core/platform/share_sheet.h"
#include "core/platform/text_to_speech.h"
#include "core/platform/time_zone.h"
#include "core/platform/url_launcher.h"
#include "core/platform/video_player.h"
#include "support/fake_plugins.h"
#include "support/qv_test.h"
#include "support/test_env.h"

#include <QCoroTask>
#include <QPointer>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QUrl>
#include <QWidget>
#include <engine/channel_names.h>
#include <engine/messenger.h>

namespace ch = engine::channels;

namespace {

// Runs a task that must fail and gives the channel error's code.
template <class T>
QString errorCodeOf(QCoro::Task<T> task)
{
    // The task is moved because it cannot be copied. If it succeeds after all, the marker text
    // takes the place of a code, so the comparison in the test fails with a readable message.
    const auto error = qvtest::waitForChannelError(std::move(task));
    return error ? error->code : QStringLiteral("(no error)");
}

} // namespace

// Every test makes its own FakePlatform before it uses a wrapper. The wrappers are never handed
// the fake; they reach it through the channels, so it has to exist first and, being declared
// first, also outlives the wrapper objects.
class PlatformWrappersTest : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void secureStorageRoundTripAndUnavailable();
    void connectivityChecksAndFollowsChanges();
    void timeZoneComesFromThePlatform();

    void speechWaitsForItsOwnEnd();
    void newerSpeechStopsTheOlderAndErrorsAreKept();
    void releasedSpeechEndsItsWaits();

    void recorderUsesTheAppsSettingsAndFolder();
    void recorderWithoutMicrophoneThrows();

    void linksOpenOnlyWebAndMailAddresses_data();
    void linksOpenOnlyWebAndMailAddresses();
    void onlyCalendarFilesInTheAppsFolderOpen();

    void shareSaysItCopied();
    void fileSelectionPassesOptionsAndCancels();
    void deepLinksGiveStartLinkAndLaterOnes();

    void audioCommandsWaitForThePlayerAndFollowItsEvents();
    void audioPlayerReleasedEarlyStillGivesThePlayerBack();
    void audioFailuresReachTheCaller();
    void videoPlayerGivesItsWidgetAndAspectRatio();
    void videoWidgetGoesWithThePlayerUnlessPlaced();
};

void PlatformWrappersTest::secureStorageRoundTripAndUnavailable()
{
    qvtest::FakePlatform platform;
    QCoro::waitFor(SecureStorage::write(QStringLiteral("qv_token"), QStringLiteral("abc")));
    // Looks into the fake's own store, so a wrapper that changed the key or the value on the way
    // would be noticed even if its read changed it back.
    QCOMPARE(platform.secureValues().value(QStringLiteral("qv_token")), QStringLiteral("abc"));
    QCOMPARE(QCoro::waitFor(SecureStorage::read(QStringLiteral("qv_token"))), std::optional<QString>(QStringLiteral("abc")));
    QCoro::waitFor(SecureStorage::remove(QStringLiteral("qv_token")));
    // A missing key is an empty optional, neither an error nor an empty string. Callers can tell
    // "nothing stored" from "storage not available", which is tested next.
    QCOMPARE(QCoro::waitFor(SecureStorage::read(QStringLiteral("qv_token"))), std::optional<QString>());

    platform.setSecureStorageUnavailable(true);
    QCOMPARE(errorCodeOf(SecureStorage::read(QStringLiteral("qv_token"))), QString::fromLatin1(ch::secure_storage::kUnavailable));
    QCOMPARE(errorCodeOf(SecureStorage::write(QStringLiteral("qv_token"), QStringLiteral("x"))),
             QString::fromLatin1(ch::secure_storage::kUnavailable));
}

void PlatformWrappersTest::connectivityChecksAndFollowsChanges()
{
    qvtest::FakePlatform platform;
    platform.setConnectivity({QStringLiteral("ethernet")});
    QCOMPARE(QCoro::waitFor(Connectivity::check()), QList<ConnectionKind>{ConnectionKind::Ethernet});
    QList<QList<ConnectionKind>> changes;
    // The subscription is tied to this object. It is declared after the list, so it is destroyed
    // first and no change can be written to a list that is gone.
    QObject context;
    Connectivity::onChanged(&context, [&](QList<ConnectionKind> k) { changes << k; });
    platform.setConnectivity({QStringLiteral("none")});
    // The change may come through the event loop, so the test waits for it before it looks at the
    // entry.
    QTRY_COMPARE(changes.size(), 1);
    QVERIFY(!Connectivity::isConnected(changes.first()));
    platform.setConnectivity({QStringLiteral("satellite")}); // unknown kinds count as reachable
    QTRY_COMPARE(changes.size(), 2);
    QVERIFY(Connectivity::isConnected(changes.last()));
}

void PlatformWrappersTest::timeZoneComesFromThePlatform()
{
    qvtest::FakePlatform platform;
    // A fixed name shows that the answer is the platform's, passed on as it is, and not the zone
    // this machine happens to use.
    platform.setTimeZone(QStringLiteral("Asia/Tehran"));
    QCOMPARE(QCoro::waitFor(TimeZone::localTimeZone()), QStringLiteral("Asia/Tehran"));
}

// The fake ends an utterance at once unless told otherwise, so the whole way from request to Done
// runs in a single wait.
void PlatformWrappersTest::speechWaitsForItsOwnEnd()
{
    qvtest::FakePlatform platform;
    TextToSpeech tts;
    // Set up before speaking, since the start is signalled while speakAndWait is still under way.
    QSignalSpy started(&tts, &TextToSpeech::utteranceStarted);
    QCOMPARE(QCoro::waitFor(tts.speakAndWait(QStringLiteral("Guten Tag"), QStringLiteral("de-DE"), 0.9)),
             TextToSpeech::Outcome::Done);
    QCOMPARE(platform.spoken().size(), 1);
    QCOMPARE(platform.spoken().first().text, QStringLiteral("Guten Tag"));
    QCOMPARE(platform.spoken().first().language, QStringLiteral("de-DE"));
    QCOMPARE(platform.spoken().first().rate, 0.9);
    QCOMPARE(started.size(), 1);
    // By the time the wait returns Done, the speaking state must already be cleared; a caller that
    // looks at it right away should not see the old one.
    QVERIFY(!tts.isSpeaking());
    QCOMPARE(QCoro::waitFor(tts.languages()).size(), 5);
}

// Four utterances in a row: the first two are replaced by newer ones, the third ends with an error
// and the fourth is stopped on request. Each wait must get the outcome of its own utterance.
void PlatformWrappersTest::newerSpeechStopsTheOlderAndErrorsAreKept()
{
    qvtest::FakePlatform platform;
    // From here on utterances stay open until the test ends them, or a newer one does. Otherwise
    // the first would be over before the second could replace it.
    platform.setSpeechFinishesAtOnce(false);
    TextToSpeech tts;
    // A QCoro task starts running when it is called, not when it is waited for. So this request is
    // already on its way before the next one is made.
    auto first = tts.speakAndWait(QStringLiteral("eins"), QStringLiteral("de"));
    // Unlike speakAndWait, speak comes back while the utterance is still open, which the
    // isSpeaking check below relies on.
    const int second = QCoro::waitFor(tts.speak(QStringLiteral("zwei"), QStringLiteral("de")));
    QCOMPARE(QCoro::waitFor(first), TextToSpeech::Outcome::Stopped);
    QVERIFY(tts.isSpeaking());

    auto third = tts.speakAndWait(QStringLiteral("drei"), QStringLiteral("xx"));
    // Wait until the request has reached the fake; before that, the last entry would still be the
    // second utterance and the wrong one would get the error.
    QTRY_COMPARE(platform.spoken().size(), 3);
    platform.finishUtterance(platform.spoken().last().id, QStringLiteral("error"), QStringLiteral("no voice"));
    QCOMPARE(QCoro::waitFor(third), TextToSpeech::Outcome::Error);
    // The outcome says merely that there was an error. The platform's text is kept here for
    // whoever wants to show it.
    QCOMPARE(tts.lastError(), QStringLiteral("no voice"));

    auto fourth = tts.speakAndWait(QStringLiteral("vier"), QStringLiteral("de"));
    QTRY_COMPARE(platform.spoken().size(), 4);
    QCoro::waitFor(tts.stop());
    QCOMPARE(QCoro::waitFor(fourth), TextToSpeech::Outcome::Stopped);
    // Counts the explicit stop alone. The two utterances that were replaced ended as Stopped
    // without a stop call of their own.
    QCOMPARE(platform.speechStops(), 1);
    Q_UNUSED(second)
}

// Destroys the wrapper while a wait on it is open. The wait must still end, with Stopped, and must
// not use the destroyed object when it resumes.
void PlatformWrappersTest::releasedSpeechEndsItsWaits()
{
    qvtest::FakePlatform platform;
    platform.setSpeechFinishesAtOnce(false);
    auto tts = std::make_unique<TextToSpeech>();
    auto wait = tts->speakAndWait(QStringLiteral("lang"), QStringLiteral("de"));
    // Makes sure the utterance is really under way, so the release hits an open wait and not a
    // request that has yet to start.
    QTRY_VERIFY(tts->isSpeaking());
    tts.reset();
    // If the release did not end the wait, this line would not get an outcome at all, since nobody
    // finishes the utterance.
    QCOMPARE(QCoro::waitFor(wait), TextToSpeech::Outcome::Stopped);
}

void PlatformWrappersTest::recorderUsesTheAppsSettingsAndFolder()
{
    qvtest::TempSupportDir support;
    qvtest::FakePlatform platform;
    QVERIFY(QCoro::waitFor(AudioRecorder::hasPermission()));
    // The prefix tries to climb out of the folder. Dots and slashes are dropped, so "hw_../../x"
    // becomes "hw_x" and the file stays directly in the private temp folder.
    const QString path = AudioRecorder::newRecordingPath(QStringLiteral("hw_../../x"));
    QCOMPARE(QFileInfo(path).absolutePath(), QFileInfo(AppPaths::privateTempDir()).absoluteFilePath());
    QVERIFY2(QFileInfo(path).fileName().startsWith(QLatin1String("hw_x")), qPrintable(path));
    QVERIFY(path.endsWith(QLatin1String(".m4a")));
    QVERIFY(path != AudioRecorder::newRecordingPath(QStringLiteral("hw_")));

    QCoro::waitFor(AudioRecorder::start(path));
    // The fake keeps the arguments of the last start. These are the settings the real recorder is
    // tested with in media_plugins_test.cpp, so a change to them belongs in both tests.
    const QVariantMap got = platform.lastRecordingArgs();
    QCOMPARE(got.value(QStringLiteral("encoder")).toString(), QStringLiteral("aac"));
    QCOMPARE(got.value(QStringLiteral("bitRate")).toInt(), 128000);
    QCOMPARE(got.value(QStringLiteral("sampleRate")).toInt(), 44100);
    QCOMPARE(got.value(QStringLiteral("numChannels")).toInt(), 2);
    QVERIFY(QCoro::waitFor(AudioRecorder::isRecording()));
    // The refusal must not disturb the running recording: stop below still returns its path and
    // the file has content.
    QCOMPARE(errorCodeOf(AudioRecorder::start(path)), QString::fromLatin1(ch::audio_recorder::kBusy));
    const std::optional<QString> done = QCoro::waitFor(AudioRecorder::stop());
    QCOMPARE(done, std::optional<QString>(path));
    QVERIFY(QFileInfo(path).size() > 0);
    QCOMPARE(QCoro::waitFor(AudioRecorder::stop()), std::optional<QString>()); // nothing running

    // The settings go into both calls, since the file name and the encoder are chosen separately.
    // Passing them to one call alone could give a name that does not fit the content.
    const QString wav = AudioRecorder::newRecordingPath(QStringLiteral("try_"), RecordingSettings::wav());
    QCoro::waitFor(AudioRecorder::start(wav, RecordingSettings::wav()));
    QCOMPARE(platform.lastRecordingArgs().value(QStringLiteral("encoder")).toString(), QStringLiteral("wav"));
    QCoro::waitFor(AudioRecorder::cancel());
    QVERIFY(!QFile::exists(wav));
}

// Asking for permission gives a plain false, while start throws an error with its own code, so a
// screen can tell a missing microphone from other failures.
void PlatformWrappersTest::recorderWithoutMicrophoneThrows()
{
    qvtest::TempSupportDir support;
    qvtest::FakePlatform platform;
    platform.setMicrophonePresent(false);
    QVERIFY(!QCoro::waitFor(AudioRecorder::hasPermission()));
    QCOMPARE(errorCodeOf(AudioRecorder::start(AudioRecorder::newRecordingPath(QStringLiteral("fb_")))),
             QString::fromLatin1(ch::audio_recorder::kNoInput));
}

// Web and mail links open, everything else is refused. The "no host" row has an allowed scheme, so
// the scheme alone does not decide. A mailto address has no host either and still opens, so that
// rule applies to web links.
void PlatformWrappersTest::linksOpenOnlyWebAndMailAddresses_data()
{
    QTest::addColumn<QString>("url");
    QTest::addColumn<bool>("opens");
    QTest::newRow("https") << QStringLiteral("https://quorivelta.example/app-signin?state=abc") << true;
    QTest::newRow("http") << QStringLiteral("http://example.org/") << true;
    QTest::newRow("mailto") << QStringLiteral("mailto:help@quorivelta.example") << true;
    QTest::newRow("javascript") << QStringLiteral("javascript:alert(1)") << false;
    QTest::newRow("file") << QStringLiteral("file:///etc/passwd") << false;
    QTest::newRow("no host") << QStringLiteral("https:///x") << false;
    QTest::newRow("intent-like") << QStringLiteral("smb://share/x") << false;
    QTest::newRow("relative") << QStringLiteral("/u/42") << false;
}

void PlatformWrappersTest::linksOpenOnlyWebAndMailAddresses()
{
    QFETCH(QString, url);
    QFETCH(bool, opens);
    qvtest::FakePlatform platform;
    const QUrl u(url);
    // The check is tested by itself and through launch, so the two cannot drift apart: what
    // isAllowedLink refuses, launch must refuse too.
    QCOMPARE(UrlLauncher::isAllowedLink(u), opens);
    if (opens) {
        QVERIFY(QCoro::waitFor(UrlLauncher::launch(u)));
        QCOMPARE(platform.launchedUrls().size(), 1);
    } else {
        QCOMPARE(errorCodeOf(UrlLauncher::launch(u)), QString::fromLatin1(ch::url_launcher::kRejected));
        QVERIFY(platform.launchedUrls().isEmpty()); // refused before it reached the platform
    }
}

void PlatformWrappersTest::onlyCalendarFilesInTheAppsFolderOpen()
{
    qvtest::TempSupportDir support;
    qvtest::FakePlatform platform;
    // The space in the name shows that the path survives being turned into a URL and back.
    const QString own = AppPaths::privateTempDir() + QStringLiteral("/Deutsch A2.ics");
    QFile f(own);
    QVERIFY(f.open(QIODevice::WriteOnly));
    f.write("BEGIN:VCALENDAR\n");
    f.close();
    QVERIFY(QCoro::waitFor(UrlLauncher::openLocalFile(own)));
    // The platform gets the canonical path, with links resolved, so what is opened is exactly what
    // was checked. value(0) gives an empty entry on an empty list, so a missing launch fails the
    // comparison and does not crash.
    QCOMPARE(QUrl(platform.launchedUrls().value(0)).toLocalFile(), QFileInfo(own).canonicalFilePath());

    QTemporaryDir elsewhere;
    const QString outside = elsewhere.filePath(QStringLiteral("x.ics"));
    QFile o(outside);
    QVERIFY(o.open(QIODevice::WriteOnly));
    o.close();
    const QString sneaky = AppPaths::privateTempDir() + QStringLiteral("/link.ics");
    // A link that lies in the right folder and has the right suffix but points outside. Refusing
    // it takes a look at the target, not just at the path as written.
    QVERIFY(QFile::link(outside, sneaky));
    // In the right folder but with the wrong suffix, so being in the app's own folder is not
    // enough.
    const QString notCalendar = AppPaths::privateTempDir() + QStringLiteral("/run.sh");
    QFile n(notCalendar);
    QVERIFY(n.open(QIODevice::WriteOnly));
    n.close();
    // The last path begins with the app's folder, but its ".." parts lead to x.ics one level above
    // it. Comparing the start of the text would let it through.
    for (const QString &path : {outside, sneaky, notCalendar, AppPaths::privateTempDir() + QStringLiteral("/../tmp/../x.ics")})
        QCOMPARE(errorCodeOf(UrlLauncher::openLocalFile(path)), QString::fromLatin1(ch::url_launcher::kRejected));
    // Still the one launch from the accepted file, so none of the four refused paths got as far as
    // the platform.
    QCOMPARE(platform.launchedUrls().size(), 1);
}

void PlatformWrappersTest::shareSaysItCopied()
{
    qvtest::FakePlatform platform;
    const auto outcome = QCoro::waitFor(ShareSheet::share(QStringLiteral("Join me: https://quorivelta.example/live?code=4821"),
                                                          QStringLiteral("Quorivelta"),
                                                          {ShareSheet::File{QStringLiteral("/tmp/card.png"), QStringLiteral("image/png")}}));
    // The outcome says that the content went to the clipboard, so the caller can tell the user
    // where to find it.
    QCOMPARE(outcome, ShareSheet::Outcome::CopiedToClipboard);
    QCOMPARE(platform.shared().size(), 1);
    const QVariantMap got = platform.shared().first();
    QCOMPARE(got.value(QStringLiteral("subject")).toString(), QStringLiteral("Quorivelta"));
    // Files travel over the channel as a list of maps, and the type given for the file must arrive
    // under this key.
    QCOMPARE(got.value(QStringLiteral("files")).toList().first().toMap().value(QStringLiteral("mimeType")).toString(),
             QStringLiteral("image/png"));
}

void PlatformWrappersTest::fileSelectionPassesOptionsAndCancels()
{
    qvtest::FakePlatform platform;
    // Results are queued and used up one at a time. This one serves openFiles below, so the later
    // openFile finds the queue empty and counts as cancelled.
    platform.enqueueOpenFilesResult({QStringLiteral("/home/u/a.png"), QStringLiteral("/home/u/b.png")});
    FileSelector::Options options;
    options.title = QStringLiteral("Photos");
    options.filters = QStringList{QStringLiteral("Images (*.png *.jpg)")};
    QCOMPARE(QCoro::waitFor(FileSelector::openFiles(options)),
             (QStringList{QStringLiteral("/home/u/a.png"), QStringLiteral("/home/u/b.png")}));
    const QVariantMap request = platform.fileRequests().first();
    QCOMPARE(request.value(QStringLiteral("title")).toString(), QStringLiteral("Photos"));
    // The one flag that tells openFiles from openFile on the channel; the check further down
    // expects false for the single file.
    QCOMPARE(request.value(QStringLiteral("multiple")).toBool(), true);
    QCOMPARE(request.value(QStringLiteral("filters")).toStringList(), options.filters);

    QCOMPARE(QCoro::waitFor(FileSelector::openFile(options)), std::optional<QString>()); // nothing scripted: cancelled
    QCOMPARE(platform.fileRequests().last().value(QStringLiteral("multiple")).toBool(), false);
    platform.enqueueSaveFileResult(QStringLiteral("/home/u/export.csv"));
    QCOMPARE(QCoro::waitFor(FileSelector::saveFile(options, QStringLiteral("export.csv"))),
             std::optional<QString>(QStringLiteral("/home/u/export.csv")));
    // An explicit cancel of the save dialog. It gives an empty optional, just as a cancelled open
    // does, and not an error.
    platform.enqueueSaveFileResult(std::nullopt);
    QCOMPARE(QCoro::waitFor(FileSelector::saveFile(options, QStringLiteral("export.csv"))), std::optional<QString>());
}

void PlatformWrappersTest::deepLinksGiveStartLinkAndLaterOnes()
{
    qvtest::FakePlatform platform;
    QCOMPARE(QCoro::waitFor(DeepLinkSource::initialLink()), std::optional<QString>());
    // Set after initialLink has already been asked once. The second call must see it, so the
    // wrapper cannot hold on to its first answer.
    platform.setInitialLink(QStringLiteral("quorivelta://verify?token=t1"));
    QCOMPARE(QCoro::waitFor(DeepLinkSource::initialLink()), std::optional<QString>(QStringLiteral("quorivelta://verify?token=t1")));
    QStringList links;
    QObject context;
    DeepLinkSource::onLink(&context, [&](const QString &l) { links << l; });
    // The blank link is sent first on purpose: once the real one has arrived, the blank one has
    // had its turn, and a list with a single entry proves it was dropped.
    platform.pushLink(QStringLiteral("  "));
    platform.pushLink(QStringLiteral("quorivelta://u/42"));
    QTRY_COMPARE(links, QStringList{QStringLiteral("quorivelta://u/42")});
}

void PlatformWrappersTest::audioCommandsWaitForThePlayerAndFollowItsEvents()
{
    qvtest::FakePlatform platform;
    auto player = std::make_unique<AudioPlayer>();
    // Issued before the platform player exists: they wait for it, in order.
    auto playing = player->playSource(QStringLiteral("https://cdn.quorivelta.example/tts/a.mp3"));
    // Issued while playSource is still under way. Its setSource goes out first, then this setRate,
    // and play comes last, which is the order expected below.
    auto rate = player->setRate(1.25);
    QCoro::waitFor(playing);
    QCoro::waitFor(rate);
    const auto calls = platform.audioCalls();
    QStringList methods;
    for (const auto &c : calls)
        methods << c.method;
    QCOMPARE(methods, (QStringList{QStringLiteral("create"), QStringLiteral("setSource"), QStringLiteral("setRate"),
                                   QStringLiteral("play")}));
    // The create call is recorded with the id it handed out. The commands issued before that id
    // was known must carry it all the same.
    const int id = calls.first().id;
    for (const auto &c : calls)
        QCOMPARE(c.id, id);

    QSignalSpy completed(player.get(), &AudioPlayer::completed);
    QSignalSpy states(player.get(), &AudioPlayer::stateChanged);
    QVariantMap at;
    at.insert(QStringLiteral("position"), 1200);
    at.insert(QStringLiteral("duration"), 3000);
    at.insert(QStringLiteral("ready"), true);
    platform.emitAudioEvent(id, QStringLiteral("playing"), at);
    // Events of all players arrive on the same channel. If this one were not filtered out by its
    // id, the player would show an error and the count of state changes below would be 3.
    platform.emitAudioEvent(id + 100, QStringLiteral("error")); // another player's news
    QTRY_COMPARE(player->state(), MediaPlayerBase::State::Playing);
    QCOMPARE(player->position(), 1200);
    QCOMPARE(player->duration(), 3000);
    QVERIFY(player->isReady());
    platform.completeAudio(id);
    // wait counts a signal that comes after it has begun, so this relies on the fake delivering
    // the event through the event loop and not inside completeAudio.
    QVERIFY(completed.wait(2000));
    QCOMPARE(states.size(), 2);

    player.reset();
    // Destroying the wrapper sends the dispose call, but the platform player may go a little
    // later, hence the wait.
    QTRY_COMPARE(platform.liveAudioPlayers(), 0);
}

void PlatformWrappersTest::audioPlayerReleasedEarlyStillGivesThePlayerBack()
{
    qvtest::FakePlatform platform;
    {
        // Constructor and destructor run with no turn of the event loop between them, so the id is
        // not known yet. The dispose has to wait for the answer to create, or the platform player
        // would be left over with no owner.
        AudioPlayer player; // released before the platform answered "create"
    }
    QTRY_COMPARE(platform.audioCalls().size(), 2);
    QCOMPARE(platform.audioCalls().last().method, QStringLiteral("dispose"));
    QCOMPARE(platform.liveAudioPlayers(), 0);
}

void PlatformWrappersTest::audioFailuresReachTheCaller()
{
    qvtest::FakePlatform platform;
    AudioPlayer player;
    QCOMPARE(errorCodeOf(player.setSource(QStringLiteral("rtsp://cam.example/live"))), QString::fromLatin1(ch::kRejected));
    // Arms a failure for the next play alone. The same player was refused a source just before,
    // and must still pass on this new error as it is.
    platform.failNext(ch::audio_player::kChannel, ch::audio_player::kPlay, QString::fromLatin1(ch::kFailed));
    QCOMPARE(errorCodeOf(player.play()), QString::fromLatin1(ch::kFailed));

    // A player the platform cannot create: every command says so instead of waiting.
    platform.failNext(ch::audio_player::kChannel, ch::audio_player::kCreate, QString::fromLatin1(ch::kFailed));
    // The failure is armed before this line because the constructor already asks for the platform
    // player. Without the error being handed on, play would wait for a player that never comes.
    AudioPlayer broken;
    QCOMPARE(errorCodeOf(broken.play()), QString::fromLatin1(ch::kFailed));
}

// The aspect ratio is 1.0 until the player is ready and has a usable size, so a layout can divide
// by it at any time.
void PlatformWrappersTest::videoPlayerGivesItsWidgetAndAspectRatio()
{
    qvtest::FakePlatform platform;
    VideoPlayer video;
    QCOMPARE(video.aspectRatio(), 1.0);
    QWidget *widget = QCoro::waitFor(video.initialize(QStringLiteral("/home/u/clip.mp4")));
    QVERIFY(widget);
    QCOMPARE(video.widget(), widget);
    // The first call is create, which carries the player's id; the last one after initialize is
    // the source, with the path unchanged.
    const int id = platform.videoCalls().first().id;
    QCOMPARE(platform.videoCalls().last().args.value(QStringLiteral("url")).toString(), QStringLiteral("/home/u/clip.mp4"));

    QVariantMap size;
    size.insert(QStringLiteral("width"), 1920);
    size.insert(QStringLiteral("height"), 1080);
    size.insert(QStringLiteral("ready"), false);
    // A size that arrives before the player is ready. It must be reported as a change and still
    // not be used for the ratio.
    platform.emitVideoEvent(id, QStringLiteral("stopped"), size);
    QSignalSpy changed(&video, &VideoPlayer::changed);
    QVERIFY(changed.wait(2000));
    QCOMPARE(video.aspectRatio(), 1.0); // not initialised yet
    size.insert(QStringLiteral("ready"), true);
    platform.emitVideoEvent(id, QStringLiteral("playing"), size);
    QVERIFY(changed.wait(2000));
    QVERIFY(video.isInitialized());
    QVERIFY(video.isPlaying());
    QCOMPARE(video.aspectRatio(), 1920.0 / 1080.0);
    // Replaces the height in the same map and leaves the player ready. A height of 0 must fall
    // back to 1.0 instead of being divided by.
    size.insert(QStringLiteral("height"), 0);
    platform.emitVideoEvent(id, QStringLiteral("playing"), size);
    QVERIFY(changed.wait(2000));
    QCOMPARE(video.aspectRatio(), 1.0);
}

// Who deletes the widget depends on whether it has a parent when the wrapper goes. Without one it
// goes with the wrapper; with one it stays, and in both cases the platform player is released.
void PlatformWrappersTest::videoWidgetGoesWithThePlayerUnlessPlaced()
{
    qvtest::FakePlatform platform;
    QPointer<QWidget> loose;
    {
        VideoPlayer video;
        loose = QCoro::waitFor(video.initialize(QStringLiteral("https://cdn.quorivelta.example/v.mp4")));
        QVERIFY(loose);
    }
    // Checked without waiting: the widget must be gone as soon as the wrapper is. The platform
    // player on the next line may take a little longer.
    QVERIFY(!loose);
    QTRY_COMPARE(platform.liveVideoPlayers(), 0);

    QWidget page;
    QPointer<QWidget> placed;
    {
        VideoPlayer video;
        placed = QCoro::waitFor(video.initialize(QStringLiteral("/home/u/clip.mp4")));
        // Giving it a parent is all it takes to count as placed. The page then deletes the widget
        // at the end of the test, when its player is long gone.
        placed->setParent(&page);
    }
    QVERIFY(placed); // the page owns it now
    QTRY_COMPARE(platform.liveVideoPlayers(), 0);
}

QV_TEST(PlatformWrappersTest)
#include "platform_wrappers_test.moc"
