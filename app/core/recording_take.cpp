#include "core/recording_take.h"

#include "core/platform/audio_recorder.h"
#include "core/recording_files.h"

#include <QPointer>

namespace {

// Releasing the microphone of a take that went away is not waited for; a failure only means
// there was nothing to stop.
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
    if (!path || path->isEmpty())
        return;
    try {
        deleteFileSync(*path);
    } catch (...) {
    }
}

RecordingTake::RecordingTake(QObject *parent) : QObject(parent)
{
    m_ticker.setInterval(1000);
    connect(&m_ticker, &QTimer::timeout, this, &RecordingTake::tick);
}

RecordingTake::~RecordingTake()
{
    m_ticker.stop();
    // A stop under way deletes its file itself when the platform answers.
    if ((m_recording || m_starting) && !m_stopping)
        auto cancel = cancelQuietly();
    deleteRecordingQuietly(m_path);
}

QCoro::Task<RecordingTake::StartResult> RecordingTake::start(QString prefix)
{
    if (m_recording || isBusy())
        co_return StartResult {Start::failed, nullptr};
    QPointer<RecordingTake> self(this);
    m_starting = true;
    StartResult result;
    bool started = false;
    try {
        const bool allowed = co_await AudioRecorder::hasPermission();
        if (!allowed) {
            result.outcome = Start::denied;
        } else if (self) {
            discard();
            co_await AudioRecorder::start(AudioRecorder::newRecordingPath(prefix));
            started = true;
            result.outcome = Start::started;
        }
    } catch (...) {
        result = StartResult {Start::failed, std::current_exception()};
    }
    if (!self) {
        // Gone while the microphone was opening: nothing may be left recording.
        if (started)
            co_await cancelQuietly();
        co_return StartResult {Start::failed, nullptr};
    }
    m_starting = false;
    if (started) {
        m_recording = true;
        m_elapsed = 0;
        m_ticker.start();
    }
    co_return result;
}

void RecordingTake::tick()
{
    if (!m_recording || m_stopping)
        return;
    ++m_elapsed;
    Q_EMIT ticked(m_elapsed);
}

QCoro::Task<std::optional<QString>> RecordingTake::stop()
{
    if (!m_recording || m_stopping)
        co_return std::nullopt;
    m_stopping = true;
    m_ticker.stop();
    QPointer<RecordingTake> self(this);
    std::optional<QString> path;
    std::exception_ptr failure;
    try {
        path = co_await AudioRecorder::stop();
    } catch (...) {
        failure = std::current_exception();
    }
    if (!self) {
        deleteRecordingQuietly(path);
        co_return std::nullopt;
    }
    if (failure) {
        // A stop that failed may leave the microphone running: it is released before the take
        // goes idle, so nothing goes on recording unseen.
        co_await cancelQuietly();
        if (!self)
            co_return std::nullopt;
        m_stopping = false;
        m_recording = false;
        std::rethrow_exception(failure);
    }
    m_stopping = false;
    m_recording = false;
    if (path && path->isEmpty())
        path.reset();
    m_path = path;
    co_return path;
}

void RecordingTake::discard()
{
    deleteRecordingQuietly(m_path);
    m_path.reset();
}

std::optional<QString> RecordingTake::release()
{
    std::optional<QString> path = m_path;
    m_path.reset();
    return path;
}
