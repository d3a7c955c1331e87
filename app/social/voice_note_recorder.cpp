/*
 * Records one voice note at a time through the platform recorder: start() asks for permission,
 * picks a new path and begins, then stop() hands over the finished file or cancel() discards it.
 * m_path and m_startedAt describe the running recording; both ways of ending copy the path and
 * clear the two fields before waiting, so isRecording() turns false at once.
 */
#include "social/voice_note_recorder.h"

#include "core/clock.h"
#include "core/platform/audio_recorder.h"

#include <QFile>

QCoro::Task<VoiceNoteRecorder::RecordStartResult> VoiceNoteRecorder::start()
{
    try {
        m_created = true;
        if (!co_await AudioRecorder::hasPermission())
            co_return RecordStartResult::denied;
        const RecordingSettings settings = RecordingSettings::wav();
        const QString path = AudioRecorder::newRecordingPath(QStringLiteral("qv_voice_"), settings);
        // Kept before the wait, so the catch below knows which file to delete when the recorder
        // throws.
        m_path = path;
        co_await AudioRecorder::start(path, settings);
        m_startedAt = Clock::now();
        co_return RecordStartResult::ok;
    } catch (...) {
        deleteRecordingFile(m_path);
        m_path.clear();
        m_startedAt.reset();
        co_return RecordStartResult::failed;
    }
}

qint64 VoiceNoteRecorder::elapsedMs() const
{
    // The clamp covers a clock set back during the recording: a start 2 s in the future gives 0,
    // not -2000.
    return m_startedAt ? qMax<qint64>(0, m_startedAt->msecsTo(Clock::now())) : 0;
}

QCoro::Task<std::optional<QString>> VoiceNoteRecorder::stop()
{
    const QString path = m_path;
    m_path.clear();
    m_startedAt.reset();
    if (!m_created)
        co_return std::nullopt;
    try {
        std::optional<QString> file = co_await AudioRecorder::stop();
        // The recorder may name another file than the one asked for; the caller then never learns
        // of path, so it is deleted here.
        if (file && *file != path)
            deleteRecordingFile(path);
        co_return file;
    } catch (...) {
        deleteRecordingFile(path);
        co_return std::nullopt;
    }
}

QCoro::Task<void> VoiceNoteRecorder::cancel()
{
    const QString path = m_path;
    m_path.clear();
    m_startedAt.reset();
    if (m_created) {
        try {
            co_await AudioRecorder::cancel();
        } catch (...) {
        }
    }
    // The platform removes its unfinished file; a private recording must not stay either way.
    deleteRecordingFile(path);
}

void VoiceNoteRecorder::dispose() { m_created = false; }

void deleteRecordingFile(const QString &path)
{
    if (!path.isEmpty())
        QFile::remove(path);
}
