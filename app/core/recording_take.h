#pragma once

#include <QCoroTask>
#include <QObject>
#include <QString>
#include <QTimer>
#include <exception>
#include <optional>

// One microphone recording owned by the control that shows it: the permission check, the file in
// the app's own folder (AudioRecorder::newRecordingPath), the one-second ticker and their end.
// Nothing outlives the take: when it goes, a running or starting recording is cancelled and the
// finished file deleted, unless the owner took the file over with release(). Closed while a
// start or stop is under way, the coroutine cleans up once the platform answers.
class RecordingTake : public QObject {
    Q_OBJECT
public:
    enum class Start { started, denied, failed };
    struct StartResult {
        Start outcome = Start::failed;
        std::exception_ptr error; // with failed, when the platform gave one
    };

    explicit RecordingTake(QObject *parent = nullptr);
    ~RecordingTake() override;

    // Asks for the microphone and starts recording into a new file named with the prefix. An
    // earlier finished file of this take is deleted first.
    QCoro::Task<StartResult> start(QString prefix);
    // Stops: the finished file, or none when the platform gave none. A platform failure is
    // rethrown once the recording is cancelled (its unfinished file removed); the take is idle
    // afterwards either way.
    QCoro::Task<std::optional<QString>> stop();
    // Deletes the finished file.
    void discard();
    // Hands the finished file over: the take no longer deletes it.
    std::optional<QString> release();

    bool isRecording() const { return m_recording; }
    // A start or stop is waiting for the platform.
    bool isBusy() const { return m_starting || m_stopping; }
    int elapsed() const { return m_elapsed; }
    std::optional<QString> path() const { return m_path; }
    const QTimer &ticker() const { return m_ticker; }
    // The ticker's period, one second; a test that drives the ticks itself sets a long one.
    void setTickInterval(int ms) { m_ticker.setInterval(ms); }
    // One second of the running recording (the ticker calls it).
    void tick();

Q_SIGNALS:
    void ticked(int elapsed);

private:
    bool m_recording = false;
    bool m_starting = false;
    bool m_stopping = false;
    int m_elapsed = 0;
    std::optional<QString> m_path;
    QTimer m_ticker;
};

// Deletes a recording file, ignoring a failure (nothing is left to do about it).
void deleteRecordingQuietly(const std::optional<QString> &path);
