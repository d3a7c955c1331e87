#include "core/recorder_core.h"

#include "core/platform/audio_recorder.h"
#include "core/recording_files.h"

#include <QPointer>

namespace {

// Releasing the microphone is not waited for; a failure only means there was nothing to stop.
QCoro::Task<void> cancelQuietly()
{
    try {
        co_await AudioRecorder::cancel();
    } catch (...) {
    }
}

} // namespace

void deleteRecordingQuietly(const std::optional<QString> &path)
{
    if (!path)
        return;
    try {
        deleteFileSync(*path);
    } catch (...) {
    }
}

RecorderCore::RecorderCore(QString prefix, std::optional<int> timeLimit, QObject *parent)
    : QObject(parent)
    , m_prefix(std::move(prefix))
    , m_timeLimit(timeLimit && *timeLimit > 0 ? timeLimit : std::nullopt)
{
    m_ticker.setInterval(1000);
    connect(&m_ticker, &QTimer::timeout, this, &RecorderCore::tick);
}

RecorderCore::~RecorderCore() { release(); }

void RecorderCore::release()
{
    if (m_released)
        return;
    m_released = true;
    m_ticker.stop();
    if (m_recording || m_starting) {
        m_recording = false;
        auto cancel = cancelQuietly();
    }
}

QString RecorderCore::timeText() const
{
    QString text = formatMinSec(m_elapsed);
    if (m_timeLimit)
        text += QStringLiteral(" / ") + formatMinSec(*m_timeLimit);
    return text;
}

QCoro::Task<RecorderCore::StartOutcome> RecorderCore::start()
{
    if (m_released || m_recording || m_starting || m_stopping)
        co_return StartOutcome::ignored;
    QPointer<RecorderCore> self(this);
    m_starting = true;
    bool allowed = false;
    bool started = false;
    std::exception_ptr failure;
    try {
        allowed = co_await AudioRecorder::hasPermission();
        if (allowed && self && !self->m_released) {
            co_await AudioRecorder::start(AudioRecorder::newRecordingPath(m_prefix));
            started = true;
        }
    } catch (...) {
        failure = std::current_exception();
    }
    if (!self || self->m_released) {
        // Gone while the microphone was opening: nothing may be left recording or on disk.
        if (started)
            co_await cancelQuietly();
        co_return StartOutcome::ignored;
    }
    m_starting = false;
    if (failure) {
        m_failure = failure;
        co_return StartOutcome::failed;
    }
    if (!allowed)
        co_return StartOutcome::refused;
    m_failure = nullptr;
    m_elapsed = 0;
    m_recording = true;
    m_ticker.start();
    co_return StartOutcome::started;
}

void RecorderCore::tick()
{
    if (!m_recording || m_stopping || m_released)
        return;
    ++m_elapsed;
    Q_EMIT ticked();
    if (m_timeLimit && m_elapsed >= *m_timeLimit)
        auto run = stop();
}

QCoro::Task<void> RecorderCore::stop()
{
    // One stop at a time: the limit and the button may both ask for it.
    if (!m_recording || m_stopping || m_released)
        co_return;
    m_stopping = true;
    m_ticker.stop();
    QPointer<RecorderCore> self(this);
    std::optional<QString> path;
    bool failed = false;
    try {
        path = co_await AudioRecorder::stop();
    } catch (...) {
        failed = true;
    }
    if (!self || self->m_released) {
        // Nobody is left to keep the file.
        deleteRecordingQuietly(path);
        co_return;
    }
    m_stopping = false;
    m_recording = false;
    if (path && path->isEmpty())
        path.reset();
    Q_EMIT stopped(path, failed);
}
