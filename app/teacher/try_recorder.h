#pragma once

#include "core/recording_take.h"

#include <QCoroTask>

#include <QObject>
#include <QPointer>
#include <QString>
#include <QWidget>
#include <optional>

class QVBoxLayout;

// A practice recording of one task of the speaking try page: idle, recording, recorded. Its
// files go to the app's own recordings folder and never leave the device: a recording is removed
// when it is recorded again and when the state goes (an unfinished one is cancelled).
class TryRecorderState : public QObject {
    Q_OBJECT
public:
    TryRecorderState(std::optional<qint64> timeLimitSeconds, QObject *parent = nullptr);
    ~TryRecorderState() override;
    // Toasts appear over this widget while it is shown.
    void setContext(QWidget *context) { m_context = context; }

    bool isRecording() const { return m_take && m_take->isRecording(); }
    int elapsedSeconds() const { return m_take ? m_take->elapsed() : 0; }
    std::optional<QString> recordedPath() const { return m_recordedPath; }
    std::optional<int> timeLimitSeconds() const { return m_limit; }
    // The time while recording, in the UI's digits: "m:ss", or "m:ss / m:ss" with a limit of 1 or more.
    QString timeText() const;
    RecordingTake *take() const { return m_take.data(); }

    // A refused microphone toasts sprechen_unsupported_browser, another failure the error; both
    // stay idle.
    QCoro::Task<void> start();
    // One second of the recording; at the limit the recording stops.
    void tick();
    // One stop at a time (the limit and the button may both ask); a failed stop returns to idle
    // with the recorder's error toast.
    QCoro::Task<void> stop();
    // Back to idle; the earlier recording is removed.
    void rerecord();
    // The view closes: the ticker stops, a running recording is cancelled, the recording removed.
    void dispose();

Q_SIGNALS:
    void changed();

private:
    void onTicked(int elapsed);
    QPointer<RecordingTake> m_take;
    std::optional<int> m_limit;
    std::optional<QString> m_recordedPath;
    QPointer<QWidget> m_context;
};

// The recorder of one task, over its state (kept by the page, so a rebuild of the page keeps the
// recording): the start button; the running time with the stop button; the recording's play chip,
// the note that it is not sent and the button to record again.
class TryRecorder : public QWidget {
    Q_OBJECT
public:
    explicit TryRecorder(TryRecorderState *state, QWidget *parent = nullptr);
    ~TryRecorder() override;
    TryRecorderState *state() const { return m_state; }

private:
    void rebuild();
    void showTime();
    QPointer<TryRecorderState> m_state;
    QVBoxLayout *m_box;
    QPointer<QWidget> m_face;
    QPointer<class QLabel> m_time;
};
