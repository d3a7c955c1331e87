/*
 * Lets a teacher try out a spoken answer: record, stop, listen and record again. The state object
 * drives a RecordingTake and holds the path of the finished recording; the widget shows one of
 * three faces for it, start, recording or finished. Each change reaches the widget through the
 * changed signal. Starting and stopping are asynchronous, and dispose() may run in between, so
 * both check the state and the take again after waiting.
 */
#include "teacher/try_recorder.h"

#include "api/api_errors.h"
#include "core/recording_files.h"
#include "teacher/dash_kit.h"
#include "ui/kit/app_button.h"
#include "ui/kit/cards.h"
#include "ui/kit/kit_style.h"
#include "ui/kit/overlays.h"
#include "ui/learning/quiz_controls/recording_chip.h"
#include "ui/texts/text_lookup.h"
#include "ui/theme/palette.h"
#include "ui/values/digits.h"
#include "ui/values/exam_text.h"

#include <QLabel>
#include <QVBoxLayout>

namespace {

// A missing, zero or negative limit means no limit. Larger values are capped so that the cast to
// int cannot overflow: 90 stays 90, and 5'000'000'000 becomes 1'000'000'000.
std::optional<int> limitOf(std::optional<qint64> seconds)
{
    if (!seconds || *seconds <= 0)
        return std::nullopt;
    return int(qMin<qint64>(*seconds, 1'000'000'000));
}

} // namespace

// ---------------------------------------------------------------- state

TryRecorderState::TryRecorderState(std::optional<qint64> timeLimitSeconds, QObject *parent)
    : QObject(parent), m_take(new RecordingTake(this)), m_limit(limitOf(timeLimitSeconds))
{
    connect(m_take, &RecordingTake::ticked, this, &TryRecorderState::onTicked);
}

TryRecorderState::~TryRecorderState() { dispose(); }

QString TryRecorderState::timeText() const
{
    QString text = formatMinSec(elapsedSeconds());
    if (m_limit)
        text += QStringLiteral(" / ") + formatMinSec(*m_limit);
    // Converted last, so that the elapsed time and the limit get the same digits.
    return localizeDigits(text);
}

QCoro::Task<void> TryRecorderState::start()
{
    // The take is gone after dispose(). The other two tests keep a second press from starting a
    // take on top of one that is running or still being started or stopped.
    if (!m_take || m_take->isRecording() || m_take->isBusy())
        co_return;
    QPointer<TryRecorderState> self(this);
    // A new take replaces the earlier recording, which the take removes.
    const RecordingTake::StartResult result = co_await m_take->start(QStringLiteral("try_"));
    if (!self || !self->m_take)
        co_return;
    switch (result.outcome) {
    case RecordingTake::Start::started:
        // Cleared before the signal, so the rebuild finds no finished recording next to the
        // running one.
        m_recordedPath.reset();
        Q_EMIT changed();
        break;
    case RecordingTake::Start::denied:
        if (m_context)
            showToast(m_context, trWeb(QStringLiteral("sprechen_unsupported_browser")), true);
        break;
    case RecordingTake::Start::failed:
        if (m_context) {
            if (result.error)
                showApiError(m_context, result.error);
            else
                showToast(m_context, examText(QStringLiteral("exam_rec_error")), true);
        }
        break;
    }
}

void TryRecorderState::tick()
{
    if (m_take)
        m_take->tick();
}

void TryRecorderState::onTicked(int elapsed)
{
    // Sent before the limit is tested, so the last second is shown as well. With a limit of 60,
    // the tick that reports 60 stops the take; the comparison also holds if a tick is skipped and
    // 61 comes first. Should another tick arrive meanwhile, stop() returns early while the take is
    // busy or no longer recording.
    Q_EMIT changed();
    if (m_limit && elapsed >= *m_limit)
        auto stopping = stop();
}

QCoro::Task<void> TryRecorderState::stop()
{
    if (!m_take || !m_take->isRecording() || m_take->isBusy())
        co_return;
    QPointer<TryRecorderState> self(this);
    std::optional<QString> path;
    bool failed = false;
    try {
        path = co_await m_take->stop();
    } catch (...) {
        // Only noted here, because the state may be gone by now; the message waits until that has
        // been checked.
        failed = true;
    }
    if (!self || !self->m_take)
        co_return;
    // An empty path counts as no recording, and so does a failed stop, which brings the start face
    // back.
    m_recordedPath = path && !path->isEmpty() ? path : std::nullopt;
    Q_EMIT changed();
    if (failed && m_context)
        showToast(m_context, examText(QStringLiteral("exam_rec_error")), true);
}

// Throws the finished recording away and returns to the start face. It does not begin a new take;
// that needs another press.
void TryRecorderState::rerecord()
{
    if (!m_recordedPath || !m_take || m_take->isRecording())
        return;
    m_take->discard();
    m_recordedPath.reset();
    Q_EMIT changed();
}

// Can be called more than once, and the destructor calls it again. Deleting the take nulls m_take,
// a second delete of null does nothing, and the other methods test m_take before using it.
void TryRecorderState::dispose()
{
    // The take cancels a running recording and removes its file as it goes.
    delete m_take.data();
    m_recordedPath.reset();
}

// ---------------------------------------------------------------- view

TryRecorder::TryRecorder(TryRecorderState *state, QWidget *parent) : QWidget(parent), m_state(state)
{
    setObjectName(QStringLiteral("tryRecorder"));
    m_state->setContext(this);
    m_box = new QVBoxLayout(this);
    m_box->setContentsMargins(0, 10, 0, 0);
    connect(m_state, &TryRecorderState::changed, this, &TryRecorder::rebuild);
    rebuild();
}

TryRecorder::~TryRecorder() = default;

void TryRecorder::showTime()
{
    if (m_time)
        m_time->setText(m_state->timeText());
}

void TryRecorder::rebuild()
{
    // A tick only moves the time; the face stays.
    if (m_face && m_state && m_state->isRecording() && m_face->property("recording").toBool()) {
        // Taken only when both the state and the present face are recording. The first signal
        // after a start still finds the start face, so it goes on to build the recording one.
        showTime();
        return;
    }
    delete m_face.data();
    const Palette &pal = appPalette();
    auto *face = new QWidget;
    auto *col = new QVBoxLayout(face);
    col->setContentsMargins(0, 0, 0, 0);
    col->setSpacing(8);
    TryRecorderState *s = m_state.data();
    // Without a state the face stays empty, with no buttons that could call into it.
    if (!s) {
    } else if (s->isRecording()) {
        // Marks this face for the shortcut at the top of the method; the other faces lack the
        // property, which then reads as false.
        face->setProperty("recording", true);
        auto *time = new QLabel(s->timeText());
        time->setTextFormat(Qt::PlainText);
        time->setFont(kit::font(22, 900));
        time->setAlignment(Qt::AlignCenter);
        QPalette p = time->palette();
        p.setColor(QPalette::WindowText, pal.wrong);
        time->setPalette(p);
        time->setObjectName(QStringLiteral("tryTime"));
        m_time = time;
        col->addWidget(time);
        auto *status = captionText(trWeb(QStringLiteral("sprechen_recording_status")));
        status->setAlignment(Qt::AlignCenter);
        col->addWidget(status);
        auto *stop = new AppButton(trWeb(QStringLiteral("sprechen_stop_recording")), [s] { auto stopping = s->stop(); },
            BtnKind::danger);
        stop->setIconName(QStringLiteral("stop"));
        stop->setExpand(true);
        stop->setObjectName(QStringLiteral("tryStop"));
        col->addWidget(stop);
    } else if (const std::optional<QString> path = s->recordedPath()) {
        auto *chip = new RecordingChip(QString(), *path, textFor(QStringLiteral("course_rec_ready")));
        chip->setObjectName(QStringLiteral("tryChip"));
        col->addWidget(chip);
        auto *note = kit::label(trWeb(QStringLiteral("teacher_mock_exams_preview_not_submitted_note")), 11, 500, pal.textMuted);
        note->setAlignment(Qt::AlignCenter);
        note->setWordWrap(true);
        note->setObjectName(QStringLiteral("tryNote"));
        col->addWidget(note);
        auto *again = new AppButton(trWeb(QStringLiteral("sprechen_rerecord")), [s] { s->rerecord(); }, BtnKind::secondary);
        again->setIconName(QStringLiteral("restart_alt"));
        again->setExpand(true);
        again->setObjectName(QStringLiteral("tryRerecord"));
        col->addWidget(again);
    } else {
        auto *start = new AppButton(trWeb(QStringLiteral("sprechen_start_recording")), [s] { auto starting = s->start(); },
            BtnKind::primary);
        start->setIconName(QStringLiteral("mic"));
        start->setExpand(true);
        start->setObjectName(QStringLiteral("tryStart"));
        col->addWidget(start);
    }
    m_box->addWidget(face);
    // Remembered so that the next rebuild can delete this face before adding its own, leaving one
    // face in the box at a time.
    m_face = face;
}
