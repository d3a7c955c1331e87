/*
 * Lets a teacher answer with typed text, a voice recording or both, sent as one upload. The
 * recorder state drives a RecordingTake and reports the finished file through a callback, which
 * the form writes into the form state's audioPath; the text field writes into comment beside it.
 * send() reads both, and its changed signal makes the form lock the recorder, show the loading
 * button and, after a success, swap in a new recorder. Code that resumes after a co_await checks a
 * QPointer before touching members, because the widgets can go while a recording or an upload is
 * pending.
 */
#include "teacher/feedback_form.h"

#include "api/api_errors.h"
#include "core/recording_take.h"
#include "state/app_state.h"
#include "teacher/dash_controls.h"
#include "teacher/dash_kit.h"
#include "ui/kit/app_button.h"
#include "ui/kit/overlays.h"
#include "ui/learning/quiz_controls/recording_chip.h"
#include "ui/texts/text_lookup.h"
#include "ui/theme/palette.h"
#include "ui/values/digits.h"
#include "ui/values/exam_text.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QVBoxLayout>

// ---------------------------------------------------------------- recorder state

FeedbackRecorderState::FeedbackRecorderState(OnChanged onChanged, QObject *parent)
    : QObject(parent), m_onChanged(std::move(onChanged)), m_take(new RecordingTake(this))
{
    // A tick changes no field here, but seconds() reads the take's elapsed time, so passing the
    // tick on as changed is what makes the face redraw its count.
    connect(m_take, &RecordingTake::ticked, this, &FeedbackRecorderState::changed);
}

FeedbackRecorderState::~FeedbackRecorderState() = default;

bool FeedbackRecorderState::recording() const { return m_take->isRecording(); }

int FeedbackRecorderState::seconds() const { return m_take->isRecording() ? m_take->elapsed() : 0; }

void FeedbackRecorderState::setLocked(bool locked)
{
    // No signal without a real change: the form calls this at each sync, and changed makes the
    // face tear down and rebuild its buttons.
    if (m_locked == locked)
        return;
    m_locked = locked;
    Q_EMIT changed();
}

QCoro::Task<void> FeedbackRecorderState::toggle()
{
    if (m_locked || m_take->isBusy())
        co_return;
    QPointer<FeedbackRecorderState> self(this);
    if (m_take->isRecording()) {
        std::optional<QString> path;
        try {
            path = co_await m_take->stop();
        } catch (...) {
            if (self)
                self->fail(std::current_exception(), QString());
            co_return;
        }
        if (!self)
            co_return;
        // stop() may give no path; the face then shows the record button again and the owner is
        // told there is nothing to send.
        m_recordedPath = path;
        Q_EMIT changed();
        if (m_onChanged)
            m_onChanged(path);
        co_return;
    }
    const RecordingTake::StartResult result = co_await m_take->start(QStringLiteral("fb_"));
    if (!self)
        co_return;
    if (result.outcome == RecordingTake::Start::denied) {
        fail(nullptr, textFor(QStringLiteral("course_rec_denied")));
        co_return;
    }
    if (result.outcome == RecordingTake::Start::failed) {
        // A failure the platform did not explain still says that nothing is being recorded.
        fail(result.error, result.error ? QString() : examText(QStringLiteral("exam_rec_error")));
        co_return;
    }
    // An earlier error goes only once a recording runs. The owner hears nullopt here, so it holds
    // no finished file while the new one is being recorded.
    m_recordedPath.reset();
    m_error.reset();
    Q_EMIT changed();
    if (m_onChanged)
        m_onChanged(std::nullopt);
}

// State, signal and owner come before the toast, so a missing context costs only the toast. With
// an exception the text argument is not used: the kept text comes from errorText and the toast
// from showApiError.
void FeedbackRecorderState::fail(const std::exception_ptr &error, const QString &text)
{
    m_error = error ? errorText(error) : text;
    m_recordedPath.reset();
    Q_EMIT changed();
    if (m_onChanged)
        m_onChanged(std::nullopt);
    if (!m_context)
        return;
    if (error)
        showApiError(m_context, error);
    else
        showToast(m_context, text, true);
}

// The file is discarded and the owner told nullopt in the same call, so a later send does not name
// a file that is gone. While locked it does nothing, because the owner's upload may still need the
// file.
void FeedbackRecorderState::rerecord()
{
    if (m_locked || !m_recordedPath)
        return;
    m_take->discard();
    m_recordedPath.reset();
    Q_EMIT changed();
    if (m_onChanged)
        m_onChanged(std::nullopt);
}

// ---------------------------------------------------------------- recorder

FeedbackRecorder::FeedbackRecorder(
    FeedbackRecorderState::OnChanged onChanged, QString recordLabelKey, QString secondsLabelKey, QWidget *parent)
    : QWidget(parent)
    , m_state(new FeedbackRecorderState(std::move(onChanged), this))
    , m_recordLabelKey(std::move(recordLabelKey))
    , m_secondsLabelKey(std::move(secondsLabelKey))
{
    setObjectName(QStringLiteral("feedbackRecorder"));
    m_state->setContext(this);
    m_box = new QVBoxLayout(this);
    m_box->setContentsMargins(0, 0, 0, 0);
    connect(m_state, &FeedbackRecorderState::changed, this, &FeedbackRecorder::rebuild);
    rebuild();
}

void FeedbackRecorder::rebuild()
{
    // The button whose click led here can be among these widgets (rerecord() emits changed from
    // inside that click), so it is hidden now and deleted once control is back in the event loop.
    // Deleting it at once would destroy it under its own handler.
    while (QLayoutItem *item = m_box->takeAt(0)) {
        if (QWidget *w = item->widget()) {
            w->hide();
            w->deleteLater();
        }
        delete item;
    }
    FeedbackRecorderState *s = m_state;
    const bool locked = s->locked();
    if (s->recordedPath() && !s->recording()) {
        auto *row = new QWidget;
        auto *line = new QHBoxLayout(row);
        line->setContentsMargins(0, 0, 0, 0);
        line->setSpacing(8);
        auto *chip = new RecordingChip(QString(), *s->recordedPath(), textFor(QStringLiteral("course_rec_ready")));
        chip->setObjectName(QStringLiteral("feedbackRecordingChip"));
        chip->setFixedWidth(190);
        line->addWidget(chip);
        auto *again = new AppButton(trWeb(QStringLiteral("sprechen_rerecord")),
            locked ? std::function<void()>() : [s] { s->rerecord(); }, BtnKind::ghost);
        again->setIconName(QStringLiteral("restart_alt")).setSmall(true);
        again->setObjectName(QStringLiteral("feedbackRerecord"));
        line->addWidget(again);
        line->addStretch(1);
        m_box->addWidget(row);
        m_button = nullptr;
        m_rerecord = again;
        return;
    }
    const bool recording = s->recording();
    const QString label = recording
        ? localizeDigits(s->seconds()) + QLatin1Char(' ') + trWeb(m_secondsLabelKey)
        : trWeb(m_recordLabelKey);
    // The task starts running at the call, and dropping its handle when the lambda ends does not
    // cancel it.
    auto *button = new AppButton(label, locked ? std::function<void()>() : [s] { auto run = s->toggle(); },
        recording ? BtnKind::danger : BtnKind::secondary);
    button->setIconName(recording ? QStringLiteral("stop") : QStringLiteral("mic")).setSmall(true);
    button->setObjectName(QStringLiteral("feedbackRecordButton"));
    m_box->addWidget(button);
    // Why the last try recorded nothing stays beside the button, not only in a passing toast.
    if (!recording && s->error()) {
        QLabel *why = captionText(*s->error(), appPalette().wrong);
        why->setObjectName(QStringLiteral("feedbackRecorderError"));
        why->setWordWrap(true);
        m_box->addWidget(why);
    }
    m_button = button;
    m_rerecord = nullptr;
}

// ---------------------------------------------------------------- form state

FeedbackFormState::FeedbackFormState(
    QString action, ApiFields baseFields, FeedbackFormKeys keys, std::function<void()> onDone, QObject *parent)
    : QObject(parent)
    , m_action(std::move(action))
    , m_baseFields(std::move(baseFields))
    , m_keys(std::move(keys))
    , m_onDone(std::move(onDone))
{
}

// Works on a copy, so the base fields stay the same for the next send. A recording sent without
// text carries no feedback_text at all, not an empty one.
ApiFields FeedbackFormState::fieldsFor(const QString &text) const
{
    ApiFields fields = m_baseFields;
    if (!text.isEmpty())
        fields.append({QStringLiteral("feedback_text"), text});
    return fields;
}

QCoro::Task<void> FeedbackFormState::send()
{
    if (sending)
        co_return;
    // Three spaces trim to nothing, so without a recording they are refused like an empty field.
    const QString text = comment.trimmed();
    if (text.isEmpty() && !audioPath) {
        if (m_context)
            showToast(m_context, trWeb(m_keys.required), true);
        co_return;
    }
    QPointer<FeedbackFormState> self(this);
    const quint64 generation = AppState::instance().generation();
    // Kept apart from audioPath so that the file uploaded and the file deleted afterwards are the
    // same one.
    const std::optional<QString> sentPath = audioPath;
    // Set before the upload suspends, so a second press meets the guard at the top; the signal
    // locks the recorder through the form's sync().
    sending = true;
    Q_EMIT changed();
    // The exception is stored and not handled in the catch, so that the check for a gone form or a
    // changed user comes before either outcome is shown.
    std::exception_ptr failure;
    try {
        co_await apiUploadFeedback(m_action, fieldsFor(text),
            sentPath ? std::optional<QString>(QStringLiteral("feedback_audio")) : std::nullopt, sentPath);
    } catch (...) {
        failure = std::current_exception();
    }
    // Gone, or another user signed in meanwhile: nothing of this send is shown.
    if (!self || !AppState::instance().isCurrent(generation))
        co_return;
    sending = false;
    if (failure) {
        Q_EMIT changed();
        if (m_context)
            showApiError(m_context, failure);
        co_return;
    }
    if (m_context)
        showToast(m_context, trWeb(m_keys.submitted));
    comment.clear();
    deleteRecordingQuietly(sentPath);
    audioPath.reset();
    // Raised before changed is emitted: sync() compares it with the count its recorder was made
    // for and replaces the recorder when they differ, as with 1 against 0 after the first accepted
    // send.
    ++resetCount;
    Q_EMIT changed();
    if (m_onDone)
        m_onDone();
}

// ---------------------------------------------------------------- form

FeedbackForm::FeedbackForm(
    QString action, ApiFields baseFields, FeedbackFormKeys keys, std::function<void()> onDone, QWidget *parent)
    : QWidget(parent)
    , m_state(new FeedbackFormState(std::move(action), std::move(baseFields), std::move(keys), std::move(onDone), this))
{
    setObjectName(QStringLiteral("feedbackForm"));
    m_state->setContext(this);
    FeedbackFormState *s = m_state;
    auto *col = new QVBoxLayout(this);
    col->setContentsMargins(0, 0, 0, 0);
    col->setSpacing(8);
    m_field = new DashTextField(QString(), trWeb(s->keys().placeholder), 2, [s](const QString &t) { s->comment = t; });
    m_field->setObjectName(QStringLiteral("feedbackField"));
    col->addWidget(m_field);
    auto *row = new QHBoxLayout;
    row->setContentsMargins(0, 0, 0, 0);
    row->setSpacing(10);
    m_recorderBox = new QVBoxLayout;
    m_recorderBox->setContentsMargins(0, 0, 0, 0);
    row->addLayout(m_recorderBox);
    m_send = new AppButton(trWeb(s->keys().send), [s] { auto sending = s->send(); }, BtnKind::primary);
    m_send->setIconName(QStringLiteral("send")).setSmall(true).setExpand(true);
    m_send->setObjectName(QStringLiteral("feedbackSend"));
    row->addWidget(m_send, 1);
    col->addLayout(row);
    connect(s, &FeedbackFormState::changed, this, &FeedbackForm::sync);
    // Also places the first recorder, since m_recorderFor starts at -1 and resetCount at 0.
    sync();
}

void FeedbackForm::placeRecorder()
{
    if (m_recorder) {
        m_recorderBox->removeWidget(m_recorder);
        // Its recording, if any, was sent and deleted; a running one is cancelled.
        delete m_recorder.data();
    }
    // A guarded pointer, so a path reported after the form state has gone is ignored.
    QPointer<FeedbackFormState> s(m_state);
    m_recorder = new FeedbackRecorder(
        [s](const std::optional<QString> &path) {
            if (s)
                s->audioPath = path;
        },
        m_state->keys().record, m_state->keys().seconds);
    m_recorderBox->addWidget(m_recorder);
    m_recorderFor = m_state->resetCount;
}

void FeedbackForm::sync()
{
    if (m_recorderFor != m_state->resetCount)
        placeRecorder();
    // Comes after the replacement above, so the lock goes to the recorder now in the form.
    m_recorder->state()->setLocked(m_state->sending);
    m_send->setLoading(m_state->sending);
    // Typing keeps comment in step with the field, so an empty comment beside a filled field means
    // that send() cleared it.
    if (m_state->comment.isEmpty() && !m_field->text().isEmpty())
        m_field->clear();
}
