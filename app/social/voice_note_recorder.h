#pragma once

#include <QCoroTask>
#include <QDateTime>
#include <QString>
#include <optional>

// The microphone of one chat thread: WAV, 44.1 kHz, 2 channels, into a new file in the app's own
// folder (mode 0700). The platform recorder offers no gain, echo or noise processing, so there
// is none to switch off. Whoever takes a file from stop() deletes it when done with it; cancel()
// deletes the unfinished file itself.
class VoiceNoteRecorder {
public:
    enum class RecordStartResult { ok, denied, failed };

    // Asks for the microphone and starts; denied makes no file.
    QCoro::Task<RecordStartResult> start();
    // Now minus the start, or zero while not recording.
    qint64 elapsedMs() const;
    // The finished file, or none.
    QCoro::Task<std::optional<QString>> stop();
    // Discards the running recording and its file; failures are ignored.
    QCoro::Task<void> cancel();
    // Lets the recorder go (failures ignored); a later start takes it again.
    void dispose();

    bool isRecording() const { return m_startedAt.has_value(); }
    std::optional<QDateTime> startedAt() const { return m_startedAt; }
    // The file of the running recording ("" when none).
    QString currentPath() const { return m_path; }

private:
    bool m_created = false;
    std::optional<QDateTime> m_startedAt;
    QString m_path;
};

// Deletes a recording file, ignoring every failure (a missing file included).
void deleteRecordingFile(const QString &path);
