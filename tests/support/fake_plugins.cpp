/*
 * Gives tests an in-process substitute for the platform plugins: a messenger whose channel
 * handlers answer from state held in memory. Channel calls pass through one wrapper, which logs
 * them and may answer with a scripted error, and then reach a handler that reads or changes the
 * shared Impl state. The public methods of FakePlatform script that state beforehand or read it
 * back afterwards. Events go the other way and are queued, so a test has to run the event loop
 * before it can see them.
 */
#include "support/fake_plugins.h"

#include <utility>

#include "core/platform/platform.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QPointer>
#include <QQueue>
#include <QSet>
#include <QTimer>
#include <QUrl>
#include <QWidget>
#include <engine/channel_names.h>
#include <engine/messenger.h>

namespace ch = engine::channels;

namespace qvtest {

namespace {

QString s(const char *latin1) { return QString::fromLatin1(latin1); }

using Result = std::shared_ptr<engine::MethodResult>;
using Handler = std::function<void(const engine::MethodCall &, const Result &)>;

struct Failure {
    QString code;
    QString message;
};

} // namespace

struct FakePlatform::Impl {
    engine::Messenger messenger;
    // Held weakly because the earlier messenger may be destroyed while this fake is installed; the
    // pointer then turns null instead of dangling.
    QPointer<engine::Messenger> previous;
    // One pending failure per key: scripting the same channel and method twice before a call keeps
    // only the second.
    QHash<QString, Failure> failures; // "channel method"
    QStringList calls;

    QMap<QString, QString> secure;
    bool secureUnavailable = false;
    QStringList connectivity{QStringLiteral("wifi")};
    QString timeZone = QStringLiteral("Europe/Berlin");

    QList<Utterance> spoken;
    bool speechAtOnce = true;
    int nextUtterance = 0;
    // Ids that have started and not yet ended. Membership here is what lets an utterance end only
    // once.
    QSet<int> openUtterances;
    int speechStops = 0;

    bool microphone = true;
    bool recording = false;
    // One-shot: the stop that finds it set also clears it.
    bool stopWithoutFile = false;
    // Arguments of the last accepted start. They outlast the recording, and stop and cancel take
    // the file path from here.
    QVariantMap recordingArgs;

    QStringList launched;
    QList<QVariantMap> shared;

    QQueue<QStringList> openResults;
    // An entry without a value scripts a cancelled dialog, which lets a test place a cancel
    // between two chosen paths.
    QQueue<std::optional<QString>> saveResults;
    QList<QVariantMap> fileRequests;

    std::optional<QString> initialLink;

    QList<PlayerCall> audioCalls;
    QList<PlayerCall> videoCalls;
    QSet<int> audioPlayers;
    QSet<int> videoPlayers;
    // Shared by audio and video, so an id is never used by both: an audio player created first
    // gets 1 and a video player after it gets 2.
    int nextPlayer = 0;

    // The messenger is the timer's context object, so work still pending when the fake is
    // destroyed is dropped instead of running on a freed Impl.
    void later(std::function<void()> f) { QTimer::singleShot(0, &messenger, std::move(f)); }
    void publishLater(const char *channel, const QVariant &event)
    {
        // The channel name and the event are copied into the closure, since it runs after the
        // caller has returned.
        later([this, c = s(channel), event] { messenger.publishEvent(c, event); });
    }

    void install(const char *channel, Handler handler)
    {
        const QString name = s(channel);
        messenger.setMethodHandler(name, [this, name, handler](const engine::MethodCall &call, Result result) {
            const QString key = name + QLatin1Char(' ') + call.method;
            // Logged before anything can refuse the call, so the log also holds calls that fail or
            // name an unknown method.
            calls << key;
            if (failures.contains(key)) {
                // take() removes the entry, so the following call works again. The channel's
                // handler is skipped on a scripted failure: no state changes and no queued file
                // result is used up.
                const Failure f = failures.take(key);
                result->error(f.code, f.message.isEmpty() ? QStringLiteral("scripted failure") : f.message);
                return;
            }
            handler(call, result);
        });
    }

    void endUtterance(int id, const QString &state, const QString &error)
    {
        // An utterance that has already ended, or never existed, publishes nothing. This makes a
        // late finish harmless: if utterance 1 is stopped by a new speak, its pending "done" finds
        // the id gone and does nothing.
        if (!openUtterances.remove(id))
            return;
        QVariantMap event;
        event.insert(QStringLiteral("utterance"), id);
        event.insert(QStringLiteral("state"), state);
        if (!error.isEmpty())
            event.insert(QStringLiteral("error"), error);
        publishLater(ch::text_to_speech::kEvents, event);
    }

    void installAll();
    void installPlayers(const char *channel, QList<PlayerCall> &log, QSet<int> &live, bool video);
};

void FakePlatform::Impl::installAll()
{
    install(ch::deep_links::kChannel, [this](const engine::MethodCall &call, const Result &r) {
        if (call.method != QLatin1String(ch::deep_links::kGetInitialLink))
            return r->notImplemented();
        // The link is not used up by reading; repeated calls give the same answer until the test
        // changes it. No link is answered as an invalid QVariant.
        r->success(initialLink ? QVariant(*initialLink) : QVariant());
    });

    install(ch::secure_storage::kChannel, [this](const engine::MethodCall &call, const Result &r) {
        if (secureUnavailable)
            return r->error(s(ch::secure_storage::kUnavailable), QStringLiteral("no keyring (fake)"));
        // The key is checked before the method, so an unknown method without a key is answered
        // with invalid arguments, not as unimplemented.
        const QString key = call.args().value(QStringLiteral("key")).toString();
        if (key.isEmpty())
            return r->error(s(ch::kInvalidArguments), QStringLiteral("no key"));
        if (call.method == QLatin1String(ch::secure_storage::kRead)) {
            // A missing key gives an invalid QVariant, while a stored empty string comes back as a
            // string, so callers can tell the two apart.
            r->success(secure.contains(key) ? QVariant(secure.value(key)) : QVariant());
        } else if (call.method == QLatin1String(ch::secure_storage::kWrite)) {
            secure.insert(key, call.args().value(QStringLiteral("value")).toString());
            r->success();
        } else if (call.method == QLatin1String(ch::secure_storage::kDelete)) {
            secure.remove(key);
            r->success();
        } else {
            r->notImplemented();
        }
    });

    install(ch::connectivity::kChannel, [this](const engine::MethodCall &call, const Result &r) {
        if (call.method != QLatin1String(ch::connectivity::kCheck))
            return r->notImplemented();
        r->success(connectivity);
    });

    install(ch::time_zone::kChannel, [this](const engine::MethodCall &call, const Result &r) {
        if (call.method != QLatin1String(ch::time_zone::kGetLocalTimeZone))
            return r->notImplemented();
        r->success(timeZone);
    });

    install(ch::text_to_speech::kChannel, [this](const engine::MethodCall &call, const Result &r) {
        const QVariantMap a = call.args();
        if (call.method == QLatin1String(ch::text_to_speech::kSpeak)) {
            const QString text = a.value(QStringLiteral("text")).toString().trimmed();
            // Text of only whitespace is refused before anything changes: no id is used and an
            // utterance in progress goes on.
            if (text.isEmpty())
                return r->error(s(ch::kInvalidArguments), QStringLiteral("nothing to say"));
            // A new utterance interrupts the open ones. The loop runs over a copy because
            // endUtterance removes ids from the set itself.
            for (int open : QSet<int>(openUtterances))
                endUtterance(open, QStringLiteral("stopped"), {});
            const int id = ++nextUtterance;
            spoken << Utterance{id, text, a.value(QStringLiteral("language")).toString(),
                                a.value(QStringLiteral("rate"), 1.0).toDouble()};
            openUtterances.insert(id);
            r->success(id);
            QVariantMap started;
            started.insert(QStringLiteral("utterance"), id);
            started.insert(QStringLiteral("state"), QStringLiteral("started"));
            publishLater(ch::text_to_speech::kEvents, started);
            // The flag is read at the time of speaking, so changing it later does not affect this
            // utterance. The "done" event is queued only when this closure runs, one step after
            // "started" was queued.
            if (speechAtOnce)
                later([this, id] { endUtterance(id, QStringLiteral("done"), {}); });
        } else if (call.method == QLatin1String(ch::text_to_speech::kStop)) {
            // Counts explicit stop calls, even with nothing being spoken; interruptions by a new
            // speak are not counted.
            ++speechStops;
            for (int open : QSet<int>(openUtterances))
                endUtterance(open, QStringLiteral("stopped"), {});
            r->success();
        } else if (call.method == QLatin1String(ch::text_to_speech::kLanguages)) {
            r->success(QStringList{QStringLiteral("de"), QStringLiteral("en"), QStringLiteral("zh"),
                                   QStringLiteral("tr"), QStringLiteral("fa")});
        } else {
            r->notImplemented();
        }
    });

    install(ch::audio_recorder::kChannel, [this](const engine::MethodCall &call, const Result &r) {
        namespace rec = ch::audio_recorder;
        const QString &m = call.method;
        if (m == QLatin1String(rec::kHasPermission)) {
            r->success(microphone);
        } else if (m == QLatin1String(rec::kIsRecording)) {
            r->success(recording);
        } else if (m == QLatin1String(rec::kStart)) {
            if (!microphone)
                return r->error(s(rec::kNoInput), QStringLiteral("no microphone (fake)"));
            if (recording)
                return r->error(s(rec::kBusy), QStringLiteral("already recording (fake)"));
            const QString path = call.args().value(QStringLiteral("path")).toString();
            // The folder must exist already, but the file need not: start creates nothing, and the
            // file is written on stop.
            if (path.isEmpty() || !QFileInfo(path).absoluteDir().exists())
                return r->error(s(ch::kInvalidArguments), QStringLiteral("bad path (fake)"));
            recordingArgs = call.args();
            recording = true;
            r->success();
        } else if (m == QLatin1String(rec::kStop) || m == QLatin1String(rec::kCancel)) {
            // Stopping or cancelling while idle succeeds without a path and leaves the one-shot
            // flag of setNextStopWithoutFile untouched.
            if (!recording)
                return r->success();
            // Cleared before the file is written, so a stop that fails to write still ends the
            // recording and a new start is accepted.
            recording = false;
            const QString path = recordingArgs.value(QStringLiteral("path")).toString();
            if (m == QLatin1String(rec::kCancel)) {
                // The result is ignored, because normally no file exists yet at this point.
                QFile::remove(path);
                return r->success();
            }
            if (std::exchange(stopWithoutFile, false))
                return r->success();
            QFile f(path);
            if (!f.open(QIODevice::WriteOnly))
                return r->error(s(ch::kFailed), QStringLiteral("cannot write %1").arg(path));
            f.write(QByteArray("fake recording\n"));
            f.close();
            r->success(path);
        } else {
            r->notImplemented();
        }
    });

    install(ch::share::kChannel, [this](const engine::MethodCall &call, const Result &r) {
        if (call.method != QLatin1String(ch::share::kShare))
            return r->notImplemented();
        shared << call.args();
        r->success(s(ch::share::kClipboard));
    });

    install(ch::url_launcher::kChannel, [this](const engine::MethodCall &call, const Result &r) {
        const QUrl url(call.args().value(QStringLiteral("url")).toString(), QUrl::StrictMode);
        const QString scheme = url.scheme().toLower();
        // Web addresses need a host, mail links pass by scheme alone, and a local file must end in
        // ".ics". That last comparison is case-sensitive, so a name ending in ".ICS" is refused.
        const bool allowed = url.isValid()
            && (((scheme == QLatin1String("http") || scheme == QLatin1String("https")) && !url.host().isEmpty())
                || scheme == QLatin1String("mailto")
                || (scheme == QLatin1String("file") && url.toLocalFile().endsWith(QLatin1String(".ics"))));
        if (call.method == QLatin1String(ch::url_launcher::kCanLaunch))
            return r->success(allowed);
        if (call.method != QLatin1String(ch::url_launcher::kLaunch))
            return r->notImplemented();
        // Logged before the check so that tests can see refused launches too. toString() gives the
        // readable form, so an encoded space (%20) appears in the log as a plain space.
        launched << url.toString();
        if (!allowed)
            return r->error(s(ch::url_launcher::kRejected), QStringLiteral("scheme not allowed (fake)"));
        r->success(true);
    });

    install(ch::file_selector::kChannel, [this](const engine::MethodCall &call, const Result &r) {
        QVariantMap request = call.args();
        // Added after the caller's arguments, so it replaces an argument of the same name. Open
        // and save requests share one list, and this entry tells them apart.
        request.insert(QStringLiteral("method"), call.method);
        fileRequests << request;
        if (call.method == QLatin1String(ch::file_selector::kOpenFiles))
            r->success(openResults.isEmpty() ? QStringList() : openResults.dequeue());
        else if (call.method == QLatin1String(ch::file_selector::kSaveFile)) {
            const std::optional<QString> path = saveResults.isEmpty() ? std::nullopt : saveResults.dequeue();
            r->success(path ? QVariant(*path) : QVariant());
        } else
            r->notImplemented();
    });

    installPlayers(ch::audio_player::kChannel, audioCalls, audioPlayers, false);
    installPlayers(ch::video_player::kChannel, videoCalls, videoPlayers, true);
}

// Serves both player channels with one handler, which compares with the audio channel's method
// names even for video, so the shared methods must have the same names on both. The log and the
// set of live ids are captured by reference and must be members of Impl, which outlives the call.
// Playback calls only get an answer; state events come from the test through emitAudioEvent and
// emitVideoEvent.
void FakePlatform::Impl::installPlayers(const char *channel, QList<PlayerCall> &log, QSet<int> &live, bool video)
{
    install(channel, [this, &log, &live, video](const engine::MethodCall &call, const Result &r) {
        const QVariantMap a = call.args();
        if (call.method == QLatin1String(ch::audio_player::kCreate)) {
            const int id = ++nextPlayer;
            live.insert(id);
            log << PlayerCall{id, call.method, a};
            if (!video)
                return r->success(id);
            QVariantMap answer;
            answer.insert(QStringLiteral("id"), id);
            // Creating a widget needs a QApplication, so a test that opens a video player must
            // have one. Disposing the player does not delete the widget.
            auto *widget = new QWidget; // the caller owns it, as with the real plugin
            widget->setObjectName(QStringLiteral("fakeVideo%1").arg(id));
            answer.insert(QStringLiteral("widget"), QVariant::fromValue<QWidget *>(widget));
            return r->success(answer);
        }
        // A missing or non-numeric id becomes 0, which is never live because ids start at 1.
        const int id = a.value(QStringLiteral("id")).toInt();
        log << PlayerCall{id, call.method, a};
        // Handled before the live check, so disposing twice or with an unknown id succeeds. The
        // call has been logged by then, as have those refused below.
        if (call.method == QLatin1String(ch::audio_player::kDispose)) {
            live.remove(id);
            return r->success();
        }
        if (!live.contains(id))
            return r->error(s(ch::kInvalidArguments), QStringLiteral("no player %1 (fake)").arg(id));
        if (call.method == QLatin1String(ch::audio_player::kSetSource)) {
            const QString url = a.value(QStringLiteral("url")).toString();
            const QString scheme = QUrl(url).scheme().toLower();
            // An absolute path passes without a scheme; anything else needs http, https or file. A
            // bare "a.mp3" has neither and is rejected.
            if (!QDir::isAbsolutePath(url) && scheme != QLatin1String("http") && scheme != QLatin1String("https")
                && scheme != QLatin1String("file"))
                return r->error(s(ch::kRejected), QStringLiteral("scheme not allowed (fake)"));
        }
        static const QStringList known = {QStringLiteral("setSource"), QStringLiteral("play"), QStringLiteral("pause"),
                                          QStringLiteral("stop"), QStringLiteral("seek"), QStringLiteral("setVolume"),
                                          QStringLiteral("setRate")};
        // Accepted for video only; on the audio channel the same method falls through to the
        // unimplemented answer.
        if (video && call.method == QLatin1String(ch::video_player::kSetPositionInterval))
            return r->success();
        if (!known.contains(call.method))
            return r->notImplemented();
        r->success();
    });
}

FakePlatform::FakePlatform() : d(std::make_unique<Impl>())
{
    // The current messenger must be remembered before it is replaced, and the handlers are
    // installed first so that the app never meets a messenger without them.
    d->previous = Platform::messenger();
    d->installAll();
    Platform::setMessenger(&d->messenger);
}

// Runs before the Impl is freed, so the platform is switched away while this messenger still
// exists. Nested fakes must be destroyed in reverse order, or an outer messenger is restored while
// an inner fake is still in use.
FakePlatform::~FakePlatform() { Platform::setMessenger(d->previous); }

engine::Messenger *FakePlatform::messenger() const { return &d->messenger; }

void FakePlatform::failNext(const char *channel, const char *method, const QString &code, const QString &message)
{
    // The key must match the one install() builds, channel, space, method. Names are not checked,
    // so a misspelled method simply never fails.
    d->failures.insert(s(channel) + QLatin1Char(' ') + s(method), Failure{code, message});
}

QStringList FakePlatform::calls() const { return d->calls; }

// Hands out the live map: a test can seed or inspect values without a channel call, even while
// storage is set unavailable. The reference is valid only as long as this object.
QMap<QString, QString> &FakePlatform::secureValues() { return d->secure; }
void FakePlatform::setSecureStorageUnavailable(bool unavailable) { d->secureUnavailable = unavailable; }

void FakePlatform::setConnectivity(const QStringList &kinds)
{
    d->connectivity = kinds;
    // The new kinds answer checks at once, while the event waits for the event loop. It is sent
    // even when the kinds did not change.
    d->publishLater(ch::connectivity::kEvents, kinds);
}

void FakePlatform::setTimeZone(const QString &ianaId) { d->timeZone = ianaId; }

QList<FakePlatform::Utterance> FakePlatform::spoken() const { return d->spoken; }
void FakePlatform::setSpeechFinishesAtOnce(bool atOnce) { d->speechAtOnce = atOnce; }
void FakePlatform::finishUtterance(int id, const QString &state, const QString &error)
{
    d->endUtterance(id, state, error);
}
int FakePlatform::speechStops() const { return d->speechStops; }

void FakePlatform::setMicrophonePresent(bool present) { d->microphone = present; }
bool FakePlatform::isRecording() const { return d->recording; }
QVariantMap FakePlatform::lastRecordingArgs() const { return d->recordingArgs; }

void FakePlatform::emitRecorderLevel(double dbfs)
{
    QVariantMap event;
    event.insert(QStringLiteral("state"), QStringLiteral("level"));
    event.insert(QStringLiteral("level"), dbfs);
    // Published whether or not a recording is running; keeping the two in step is up to the test.
    d->publishLater(ch::audio_recorder::kEvents, event);
}

void FakePlatform::setNextStopWithoutFile(bool none) { d->stopWithoutFile = none; }

QStringList FakePlatform::launchedUrls() const { return d->launched; }
QList<QVariantMap> FakePlatform::shared() const { return d->shared; }

void FakePlatform::enqueueOpenFilesResult(const QStringList &paths) { d->openResults.enqueue(paths); }
void FakePlatform::enqueueSaveFileResult(const std::optional<QString> &path) { d->saveResults.enqueue(path); }
QList<QVariantMap> FakePlatform::fileRequests() const { return d->fileRequests; }

void FakePlatform::setInitialLink(const std::optional<QString> &link) { d->initialLink = link; }
void FakePlatform::pushLink(const QString &link) { d->publishLater(ch::deep_links::kEvents, link); }

QList<FakePlatform::PlayerCall> FakePlatform::audioCalls() const { return d->audioCalls; }
QList<FakePlatform::PlayerCall> FakePlatform::videoCalls() const { return d->videoCalls; }
int FakePlatform::liveAudioPlayers() const { return int(d->audioPlayers.size()); }
int FakePlatform::liveVideoPlayers() const { return int(d->videoPlayers.size()); }

void FakePlatform::emitAudioEvent(int id, const QString &state, const QVariantMap &extra)
{
    // The id and state are set after copying the extra fields, so they win over entries of the
    // same name. The id is not checked against the live players, which lets a test send an event
    // for a player already disposed of.
    QVariantMap event = extra;
    event.insert(QStringLiteral("id"), id);
    event.insert(QStringLiteral("state"), state);
    d->publishLater(ch::audio_player::kEvents, event);
}

void FakePlatform::emitVideoEvent(int id, const QString &state, const QVariantMap &extra)
{
    QVariantMap event = extra;
    event.insert(QStringLiteral("id"), id);
    event.insert(QStringLiteral("state"), state);
    d->publishLater(ch::video_player::kEvents, event);
}

// Only publishes the event; the player stays live until the app disposes of it.
void FakePlatform::completeAudio(int id) { emitAudioEvent(id, QStringLiteral("completed")); }
void FakePlatform::completeVideo(int id) { emitVideoEvent(id, QStringLiteral("completed")); }

} // namespace qvtest
