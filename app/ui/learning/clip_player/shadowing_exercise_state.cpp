/*
 * Takes one spoken attempt at a clip from tap to verdict: microphone consent, recording,
 * transcription, then alignment of the transcript with the clip's script. The long steps are
 * coroutines, so they hold a QPointer to the object and test it after a wait before they touch
 * members. m_starting, recording and checking keep the phases from overlapping, and update()
 * announces their changes until the exercise is closed. close() stops what still runs and deletes
 * the take's file.
 */
#include "ui/learning/clip_player/shadowing_exercise.h"

#include "api/api_errors.h"
#include "ui/learning/clip_player/clip_exercise_parts.h"
#include "ui/learning/clip_player/clip_player_card.h"
#include "state/client_error.h"
#include "core/platform/audio_player.h"
#include "core/platform/audio_recorder.h"
#include "core/ui_language_state.h"
#include "core/recording_files.h"
#include "ui/kit/overlays.h"
#include "ui/speech/pronunciation_check.h"
#include "ui/texts/text_lookup.h"
#include "ui/values/json_values.h"
#include "ui/values/word_tokens.h"
#include "ui/values/shadowing_rules.h"
#include "state/zh_lexicon.h"

#include <cmath>

namespace {

// Read when a take starts, so a new limit applies from the next take on.
std::chrono::milliseconds g_autoStop{25000};

// Failures are swallowed because close() calls this from the destructor, where an escaping
// exception would end the process.
void deleteQuietly(const QString &path)
{
    try {
        deleteFileSync(path);
    } catch (...) { }
}

} // namespace

// Static, so all exercises share them: consent is asked until it is given once in a run, and a
// silent take and a later recovery are each reported at most once.
bool ShadowingExerciseState::micConsentGiven = false;
bool ShadowingExerciseState::silentTakeLogged = false;
bool ShadowingExerciseState::recoveryLogged = false;

void ShadowingExerciseState::resetRunFlagsForTest()
{
    micConsentGiven = false;
    silentTakeLogged = false;
    recoveryLogged = false;
}

std::chrono::milliseconds ShadowingExerciseState::autoStopLimit() { return g_autoStop; }
void ShadowingExerciseState::setAutoStopLimit(std::chrono::milliseconds limit) { g_autoStop = limit; }

void stopAllClipPlayers()
{
    const QSet<ClipPlayerCard *> cards = ClipPlayerCard::liveCards();
    for (ClipPlayerCard *card : cards) {
        // The loop walks a copy of the set. Stopping one card may destroy another, so each pointer
        // is looked up in the live set again before it is used.
        if (!ClipPlayerCard::liveCards().contains(card))
            continue;
        // A card that fails to stop must not keep the remaining ones playing.
        try {
            card->state()->stopForRecording();
        } catch (...) { }
    }
}

ShadowingExerciseState::ShadowingExerciseState(QJsonObject clip, double threshold, bool isUserVideo, QObject *parent)
    : QObject(parent)
    , m_clip(std::move(clip))
    , m_threshold(threshold)
    , m_isUserVideo(isUserVideo)
{ }

ShadowingExerciseState::~ShadowingExerciseState() { close(); }

QString ShadowingExerciseState::scriptText() const { return clipScript(m_clip); }

void ShadowingExerciseState::setThreshold(double threshold)
{
    if (threshold == m_threshold)
        return;
    m_threshold = threshold;
    update();
}

void ShadowingExerciseState::update()
{
    if (!m_closed)
        Q_EMIT changed();
}

QString ShadowingExerciseState::takeLanguage() const
{
    // The clip's own language wins; a blank one such as "  " trims to empty and falls back to the
    // language being learned.
    const QString lang = asText(m_clip.value(QStringLiteral("lang"))).trimmed();
    return lang.isEmpty() ? UiLanguageState::instance().learnLangCode() : lang;
}

void ShadowingExerciseState::loadLexicon()
{
    if (!hasCjk(scriptText()))
        return;
    // A lexicon that is already loaded is taken at once and without a changed signal; only the
    // late arrival below needs one.
    if (keptZhLexicon()) {
        lexicon = *keptZhLexicon();
        return;
    }
    // The pointer goes in as a parameter, not a capture: parameters are copied into the coroutine
    // frame, while captures would die with the temporary lambda at the first suspension.
    [](QPointer<ShadowingExerciseState> self) -> QCoro::Task<void> {
        const std::optional<ZhLexicon> set = co_await loadZhLexicon();
        if (self && !self->m_closed && set) {
            self->lexicon = *set;
            self->update();
        }
    }(this);
}

// One button starts and stops. A tap during a check, or while a start or stop is still pending, is
// dropped.
void ShadowingExerciseState::onRecordTap()
{
    if (m_closed || checking || m_starting)
        return;
    if (!recording)
        auto starting = startTake();
    else
        auto stopping = stopAndCheck();
}

QCoro::Task<void> ShadowingExerciseState::startTake()
{
    QPointer<ShadowingExerciseState> self(this);
    if (m_starting || recording || checking || m_closed)
        co_return;
    // Set before the first wait, so a second tap while the consent dialog or the permission
    // request is open cannot start another recording.
    m_starting = true;
    bool started = false;
    try {
        if (!micConsentGiven) {
            const bool ok = co_await confirmDialog(m_context, textFor(QStringLiteral("einb_mic_title")),
                textFor(QStringLiteral("einb_mic_body")), false, textFor(QStringLiteral("einb_mic_ok")));
            if (!self)
                co_return;
            // A refusal leaves micConsentGiven false, so the next tap asks again.
            if (!ok || self->m_closed) {
                self->m_starting = false;
                co_return;
            }
            micConsentGiven = true;
        }
        self->recorderCreated = true;
        const bool may = co_await AudioRecorder::hasPermission();
        if (!self)
            co_return;
        if (!may) {
            self->m_starting = false;
            self->micErrorKey = QStringLiteral("einb_err_denied");
            self->update();
            co_return;
        }
        // Clip playback ends before the recorder opens, so that its sound does not run into the
        // learner's take.
        stopAllClipPlayers();
        const RecordingSettings settings = pronunciationRecordingSettings();
        const QString prefix = QStringLiteral("qv_shadow_%1_").arg(clipIdOf(self->m_clip));
        co_await AudioRecorder::start(AudioRecorder::newRecordingPath(prefix, settings), settings);
        // Tells the catch block whether a recorder must be cancelled if this object is gone by
        // then.
        started = true;
        if (!self || self->m_closed) {
            // The exercise went while the recorder started: nothing of this take stays.
            ignoreFailure(AudioRecorder::cancel());
            co_return;
        }
        // Start values for the silence test: the floor lets the first real level become the peak,
        // and gotLevel separates "no level arrived" from "only quiet ones".
        self->peakDb = -160;
        self->gotLevel = false;
        if (self->levelSubscription)
            delete self->levelSubscription.data();
        ShadowingExerciseState *raw = self.data();
        self->levelSubscription = AudioRecorder::subscribeLevels(raw, [raw](double db) { raw->onLevel(db); });
        if (self->autoStopTimer)
            delete self->autoStopTimer.data();
        auto *timer = new QTimer(raw);
        timer->setSingleShot(true);
        timer->setInterval(g_autoStop);
        // The timer is a child of this object, which is also the connection's context, so the raw
        // pointer cannot be used after the object is destroyed.
        connect(timer, &QTimer::timeout, raw, [raw] {
            if (!raw->m_closed && raw->recording)
                auto stopping = raw->stopAndCheck();
        });
        timer->start();
        self->autoStopTimer = timer;
        // The previous result is cleared only now that the new take runs; a start that failed
        // earlier leaves the old score and alignment in place.
        self->recording = true;
        self->m_starting = false;
        self->micErrorKey.reset();
        self->message.reset();
        self->passed.reset();
        self->percent.reset();
        self->alignment.reset();
        self->update();
    } catch (...) {
        const QString text = errorText(std::current_exception());
        if (!self) {
            if (started)
                ignoreFailure(AudioRecorder::cancel());
            co_return;
        }
        self->m_starting = false;
        self->micErrorKey = QStringLiteral("einb_err_other");
        self->message = firstErrorLine(text);
        self->update();
    }
}

// Keeps the loudest level of the take: -50, -12, -30 leaves peakDb at -12. The meter has its own
// signal, so frequent levels do not trigger the general changed().
void ShadowingExerciseState::onLevel(double dbfs)
{
    if (m_closed || !recording)
        return;
    gotLevel = true;
    if (dbfs > peakDb)
        peakDb = dbfs;
    micLevel = micLevelOf(dbfs);
    Q_EMIT levelChanged();
}

QCoro::Task<void> ShadowingExerciseState::stopAndCheck()
{
    QPointer<ShadowingExerciseState> self(this);
    // The timer goes first, so the limit cannot ask for a second stop while the recorder is
    // finishing.
    if (autoStopTimer)
        delete autoStopTimer.data();
    if (levelSubscription)
        delete levelSubscription.data();
    std::optional<QString> path;
    QString stopError;
    m_starting = true; // no second stop while this one runs
    try {
        path = co_await AudioRecorder::stop();
    } catch (...) {
        stopError = firstErrorLine(errorText(std::current_exception()));
    }
    if (!self || self->m_closed) {
        // The exercise closed while the recorder stopped: the take it hands back goes too.
        if (path && !path->isEmpty())
            deleteQuietly(*path);
        co_return;
    }
    self->m_starting = false;
    self->recording = false;
    self->micLevel = 0;
    if (!stopError.isEmpty())
        self->message = stopError;
    // Reached when stop() threw or gave no file. takePath is untouched, so an earlier take can
    // still be played.
    if (!path || path->isEmpty()) {
        self->micErrorKey = QStringLiteral("einb_err_other");
        self->update();
        co_return;
    }
    // Equal paths are left alone, since deleting the "old" file would then remove the new
    // recording.
    if (self->takePath && *self->takePath != *path) {
        // The newer take exists: the one it replaces is deleted (its player stopped first).
        if (self->player)
            delete self->player.data();
        deleteQuietly(*self->takePath);
    }
    self->takePath = *path;
    const bool silent = isSilentTake(self->gotLevel, self->peakDb);
    // Blocks a new take during transcription, so peakDb still belongs to this take when
    // applyTranscript reads it.
    self->checking = true;
    self->message.reset();
    self->update();

    QString transcript;
    std::optional<QString> failure;
    try {
        transcript = co_await transcribeSpeech(*path, self->takeLanguage());
    } catch (...) {
        failure = errorText(std::current_exception());
    }
    // After a close there is nothing to clean up here: takePath was already set, so close() has
    // deleted the file.
    if (!self || self->m_closed)
        co_return;
    if (failure)
        self->message = *failure;
    else
        self->applyTranscript(transcript, silent);
    self->checking = false;
    self->update();
}

// Recognised words outrank the level test: a take that counted as silent but produced text is
// scored. Without text, a silent take gives the microphone error and an audible one the "nothing
// understood" message.
void ShadowingExerciseState::applyTranscript(const QString &transcript, bool silent)
{
    const QString peak = QString::number(qint64(std::round(peakDb)));
    if (!transcript.isEmpty()) {
        if (silentTakeLogged && !recoveryLogged) {
            recoveryLogged = true;
            reportClientError(QStringLiteral("shadowing: microphone recovered after a silent take (peak %1 dB)").arg(peak));
        }
        scoreTranscript(transcript);
    } else if (silent) {
        if (!silentTakeLogged) {
            silentTakeLogged = true;
            reportClientError(QStringLiteral("shadowing: silent microphone take (peak %1 dB)").arg(peak));
        }
        micErrorKey = QStringLiteral("einb_err_silent");
    } else {
        message = textFor(QStringLiteral("einb_check_empty"));
    }
}

void ShadowingExerciseState::scoreTranscript(const QString &transcript)
{
    alignment = alignWords(scriptText(), transcript);
    const double score = alignmentScore(*alignment);
    percent = scorePercent(score);
    // The verdict uses the score itself, not the percentage; a score equal to the threshold
    // passes.
    passed = score >= m_threshold;
    micErrorKey.reset();
}

QCoro::Task<void> ShadowingExerciseState::playMyTake()
{
    QPointer<ShadowingExerciseState> self(this);
    if (!takePath || m_closed)
        co_return;
    if (!player)
        player = new AudioPlayer(this);
    QPointer<AudioPlayer> p = player;
    // Copied because a newer take may replace takePath during the waits below.
    const QString file = *takePath;
    bool ok = true;
    try {
        co_await p->stop();
        // The player may have been deleted while stop() was pending, as happens when a newer take
        // arrives or the exercise closes.
        if (p)
            co_await p->playSource(file);
    } catch (...) {
        ok = false;
    }
    if (!ok && self && !self->m_closed && self->m_context && self->m_context->isVisible())
        showToast(self->m_context, textFor(QStringLiteral("einb_audio_failed")), true);
}

void ShadowingExerciseState::close()
{
    if (m_closed)
        return;
    // Set before the teardown, so resumed coroutines see the closed state and update() stays
    // quiet. A second call, such as the destructor's after an explicit close, returns above.
    m_closed = true;
    if (autoStopTimer)
        delete autoStopTimer.data();
    if (levelSubscription)
        delete levelSubscription.data();
    // m_starting also covers a recorder that is still opening or still stopping.
    if (recording || m_starting)
        ignoreFailure(AudioRecorder::cancel());
    // The player goes before the file it may be reading.
    if (player)
        delete player.data();
    if (takePath)
        deleteQuietly(*takePath);
}
