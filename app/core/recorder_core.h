#pragma once

// The recording steps every voice recorder of the app shares: the microphone check, a new file in
// the app's own recordings folder, the one-second ticker with the stop at the time limit, one
// start and one stop at a time, and the cancel when its owner goes while recording. Widgets own
// one each (as a child) and show its state; what happens to a finished file is theirs to decide.
// Everything runs on the UI thread.

#include <QCoroTask>
#include <QObject>
#include <QString>
#include <QTimer>
#include <exception>
#include <optional>

class RecorderCore : public QObject {
    Q_OBJECT
public:
    enum class StartOutcome {
        started,
        refused, // no microphone, or not allowed
        failed,  // the recorder could not start (another recording runs, no folder, ...): lastFailure()
        ignored, // already recording, starting or stopping, or released
    };
    // prefix: the file name's start ("try_", "fb_", ...); timeLimit: seconds after which the
    // recording stops by itself, none (or 0 and below) for no limit.
    RecorderCore(QString prefix, std::optional<int> timeLimit, QObject *parent = nullptr);
    ~RecorderCore() override;

    QCoro::Task<StartOutcome> start();
    // One second of the ticker: the elapsed time and, at the limit, the stop.
    void tick();
    // Stops the running recording; stopped() tells how it ended. A second stop while one runs,
    // or a stop with nothing recording, does nothing.
    QCoro::Task<void> stop();
    // The owner is going: no ticks from now on, and a running or starting recording is cancelled
    // (its unfinished file removed). Later completions change nothing.
    void release();

    bool isRecording() const { return m_recording; }
    bool isBusy() const { return m_starting || m_stopping; }
    bool isReleased() const { return m_released; }
    int elapsed() const { return m_elapsed; }
    std::optional<int> timeLimit() const { return m_timeLimit; }
    // "m:ss", or "m:ss / m:ss" with a limit, in Latin digits.
    QString timeText() const;
    std::exception_ptr lastFailure() const { return m_failure; }
    // Back to 0:00 once a recording is put aside (not while one runs).
    void resetElapsed()
    {
        if (!m_recording)
            m_elapsed = 0;
    }
    const QTimer &ticker() const { return m_ticker; }
    // The ticker's period, one second; a test that drives the ticks itself sets a long one.
    void setTickInterval(int ms) { m_ticker.setInterval(ms); }

Q_SIGNALS:
    // Every second while recording.
    void ticked();
    // A stop ended: the finished file, or none (failed: the recorder reported an error).
    void stopped(const std::optional<QString> &path, bool failed);

private:
    QString m_prefix;
    std::optional<int> m_timeLimit;
    bool m_recording = false;
    bool m_starting = false;
    bool m_stopping = false;
    bool m_released = false;
    int m_elapsed = 0;
    std::exception_ptr m_failure;
    QTimer m_ticker;
};

// Removes a recording that is of no further use; a file that cannot be removed is left (the app's
// folder is swept of old files at start).
void deleteRecordingQuietly(const std::optional<QString> &path);

// The release step of a recorder view when it closes: the ticker stops and the recorder is let go.
inline void disposeRecorderView(RecorderCore &core) { core.release(); }
