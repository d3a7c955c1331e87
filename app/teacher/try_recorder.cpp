#include "teacher/try_recorder.h"

#include "api/api_errors.h"
#include "core/recording_files.h"
#include "teacher/dash_kit.h"
#include "ui/kit/app_button.h"
#include "ui/kit/cards.h"
#include "ui/kit/kit_style.h"
#include "ui/kit/overlays.h"
#include "ui/learning/recording_chip.h"
#include "ui/texts/text_lookup.h"
#include "ui/theme/palette.h"
#include "ui/values/digits.h"
#include "ui/values/exam_text.h"

#include <QLabel>
#include <QVBoxLayout>

namespace {

std::optional<int> limitOf(std::optional<qint64> seconds)
{
    if (!seconds || *seconds <= 0)
        return std::nullopt;
    return int(qMin<qint64>(*seconds, 1'000'000'000));
}

} // namespace

// ---------------------------------------------------------------- state

TryRecorderState::TryRecorderState(std::optional<qint64> timeLimitSeconds, QObject *parent)
    : QObject(parent), m_core(new RecorderCore(QStringLiteral("try_"), limitOf(timeLimitSeconds), this))
{
    connect(m_core, &RecorderCore::ticked, this, &TryRecorderState::changed);
    connect(m_core, &RecorderCore::stopped, this, &TryRecorderState::onStopped);
}

TryRecorderState::~TryRecorderState() { dispose(); }

QString TryRecorderState::timeText() const { return localizeDigits(m_core->timeText()); }

QCoro::Task<void> TryRecorderState::start()
{
    if (m_core->isRecording() || m_core->isBusy() || m_core->isReleased())
        co_return;
    QPointer<TryRecorderState> self(this);
    const RecorderCore::StartOutcome outcome = co_await m_core->start();
    if (!self)
        co_return;
    switch (outcome) {
    case RecorderCore::StartOutcome::started:
        dropRecording();
        Q_EMIT changed();
        break;
    case RecorderCore::StartOutcome::refused:
        if (m_context)
            showToast(m_context, trWeb(QStringLiteral("sprechen_unsupported_browser")), true);
        break;
    case RecorderCore::StartOutcome::failed:
        if (m_context)
            showApiError(m_context, m_core->lastFailure());
        break;
    case RecorderCore::StartOutcome::ignored:
        break;
    }
}

void TryRecorderState::onStopped(const std::optional<QString> &path, bool failed)
{
    dropRecording();
    m_recordedPath = path;
    Q_EMIT changed();
    if (failed && m_context)
        showToast(m_context, examText(QStringLiteral("exam_rec_error")), true);
}

void TryRecorderState::dropRecording()
{
    deleteRecordingQuietly(m_recordedPath);
    m_recordedPath.reset();
}

void TryRecorderState::rerecord()
{
    if (!m_recordedPath || m_core->isRecording())
        return;
    dropRecording();
    Q_EMIT changed();
}

void TryRecorderState::dispose()
{
    disposeRecorderView(*m_core);
    dropRecording();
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
    if (!s) {
    } else if (s->isRecording()) {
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
    m_face = face;
}
