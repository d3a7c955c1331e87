#pragma once

#include <QCoroTask>
#include <QJsonObject>
#include <QList>
#include <QPointer>
#include <QSet>
#include <QString>
#include <QTimer>
#include <QWidget>
#include <functional>
#include <optional>

class AppButton;
class QLabel;
class QScrollArea;
class QVBoxLayout;

enum class RecorderState { idle, recording, recorded, uploading };

// The recorder of one speaking task: record, listen, record again, send. Recordings are made in
// the app's own folder (mode 0700) and never outlive their use: deleted once uploaded, on
// "again" and when the recorder closes unsent (an unfinished recording is cancelled). Sent
// without a connection (or for an attempt opened offline), the recording moves into the
// Outbox's folder and is queued; the Outbox deletes it once it is sent.
class RecordingTake;

class SprechenRecorder : public QWidget {
    Q_OBJECT
public:
    using OnSubmitted = std::function<void(bool allDone)>;
    // timeLimit: seconds after which recording stops by itself; none (or 0 and below) for no limit.
    SprechenRecorder(qint64 attemptId, qint64 taskId, std::optional<int> timeLimit, OnSubmitted onSubmitted,
        qint64 examId, QWidget *parent = nullptr);
    ~SprechenRecorder() override;

    QCoro::Task<void> start();
    QCoro::Task<void> stop();
    void again();
    QCoro::Task<void> send();
    // Moves the recording into the Outbox's folder and queues its upload; false (with the error
    // toast, the recording kept and the recorder back to recorded) when either fails.
    QCoro::Task<bool> queueLater();
    // One second of the ticker: the elapsed time and, at the limit, the stop.
    void tick();

    // The attempt the recording goes to; an offline attempt (-1) with its local key and the
    // Outbox owner who opened it, so that all its recordings reach one submission.
    void setAttemptId(qint64 attemptId) { m_attemptId = attemptId; }
    void setOfflineAttempt(const QString &key, const QString &owner);

    RecorderState state() const { return m_state; }
    int elapsed() const { return m_elapsed; }
    std::optional<int> timeLimit() const { return m_timeLimit; }
    std::optional<QString> recordingPath() const { return m_path; }
    qint64 taskId() const { return m_taskId; }
    qint64 attemptId() const { return m_attemptId; }
    // "m:ss", or "m:ss / m:ss" with a limit, as shown while recording.
    QString timeText() const;
    const QTimer &ticker() const;
    AppButton *primaryButton() const { return m_primary; }
    AppButton *againButton() const { return m_againButton; }

Q_SIGNALS:
    void changed();

private:
    void setState(RecorderState state);
    void rebuild();

    qint64 m_attemptId;
    qint64 m_taskId;
    std::optional<int> m_timeLimit;
    OnSubmitted m_onSubmitted;
    qint64 m_examId;
    QString m_offlineKey;
    QString m_owner;
    RecorderState m_state = RecorderState::idle;
    int m_elapsed = 0;
    std::optional<QString> m_path;
    // The microphone, the file while recording and the one-second ticker.
    RecordingTake *m_take;
    QVBoxLayout *m_layout = nullptr;
    QWidget *m_face = nullptr;
    QLabel *m_time = nullptr;
    AppButton *m_primary = nullptr;
    AppButton *m_againButton = nullptr;
};

// One speaking task: the numbered heading with its German instruction, the task hint, the task's
// content by type (left to right) and the recorder slot. Picking topics, a picture or a scenario
// only guides the learner; nothing of it is sent.
class SprechenTaskCard : public QWidget {
    Q_OBJECT
public:
    SprechenTaskCard(QJsonObject task, bool locked, QWidget *slot, QWidget *parent = nullptr);

    static QString instruction(const QString &taskType);
    // Replaces the recorder slot (the recorder by the submitted mark).
    void setSlot(QWidget *slot);
    QWidget *slot() const { return m_slot; }
    qint64 taskId() const { return m_taskId; }

    // Taps on the content (ignored while locked, except the scenario pills).
    void toggleTopic(int index);
    void selectPicture(int index);
    void selectScenario(int index);
    QSet<int> selected() const { return m_selected; }
    // The scenario shown: the chosen index clamped to the list; -1 without scenarios.
    int shownScenario() const;

private:
    void rebuildContent();
    QWidget *hint(const QString &path, bool present) const;
    void addTopics(QVBoxLayout *col, const QJsonObject &content);
    void addPictures(QVBoxLayout *col, const QJsonObject &content);
    void addRoleplay(QVBoxLayout *col, const QJsonObject &content);
    void addGuidedPoints(QVBoxLayout *col, const QJsonObject &content);
    void addReadingSummary(QVBoxLayout *col, const QJsonObject &content);

    QJsonObject m_task;
    qint64 m_taskId;
    bool m_locked;
    QSet<int> m_selected;
    int m_scenario = 0;
    QVBoxLayout *m_contentHost = nullptr;
    QWidget *m_content = nullptr;
    QVBoxLayout *m_slotHost = nullptr;
    QWidget *m_slot = nullptr;
};

// The speaking exam: the header, the start card until an attempt is open, one task card per task
// with a recorder or the submitted mark, and the done card once the server has every task.
class SprechenExamView : public QWidget {
    Q_OBJECT
public:
    explicit SprechenExamView(QJsonObject detail, bool fromCache = false, QWidget *parent = nullptr);

    void onTaskSubmitted(qint64 taskId, bool allDone);
    // The start card's onStarted: a positive id, or -1 for an attempt opened offline.
    void setAttemptId(qint64 attemptId);

    std::optional<qint64> attemptId() const { return m_attemptId; }
    QString offlineKey() const { return m_offlineKey; }
    const QSet<qint64> &submittedTasks() const { return m_submitted; }
    bool done() const { return m_done; }
    qint64 examId() const;
    QList<SprechenTaskCard *> taskCards() const { return m_cards; }
    SprechenRecorder *recorderFor(qint64 taskId) const;

private:
    void rebuild();
    QWidget *slotFor(const QJsonObject &task);
    void adoptAttempt(const QString &owner, const QString &key, qint64 attemptId);

    QJsonObject m_detail;
    QList<QJsonObject> m_tasks;
    std::optional<qint64> m_attemptId;
    QString m_offlineKey;
    QString m_owner;
    QSet<qint64> m_submitted;
    bool m_done = false;
    QScrollArea *m_scroll = nullptr;
    QVBoxLayout *m_column = nullptr;
    QList<SprechenTaskCard *> m_cards;
};
