#pragma once

#include "ui/kit/app_bar.h"

#include <QCoroTask>
#include <QJsonObject>
#include <QList>
#include <QObject>
#include <QPointer>
#include <QString>
#include <exception>
#include <optional>

class ClipActionChip;
class QLabel;
class QVBoxLayout;

enum class ClipSessionPhase { loading, playing, done, error };

// The default pass threshold of a level: A1 0.65, A2 0.7, B1 0.75, B2 0.8, C1 0.85.
double levelThresholds(const QString &level);
// A stored threshold ("0.9") when it parses and lies in 0.5..0.95, else none.
std::optional<double> parseStoredThreshold(const std::optional<QString> &text);
// The preference of a mode's threshold.
QString thresholdPrefKey(bool dictation);
// Clips a guest may still load today: 3 - used (used counts only on today's practice day; text
// that is no integer counts as 0), kept within 0..3.
int guestClipsLeftOf(const std::optional<QString> &day, const std::optional<QString> &used, const QString &today);
// The same over the local database's meta keys; 3 when they cannot be read.
int guestClipsLeft();
// Counts n more clips loaded today; failures are ignored.
void recordGuestClips(int n);
// Up to n downloaded clips of the level whose files exist, as clip maps with a "file:" video_url.
QList<QJsonObject> loadLocalClips(const QString &level, int n);

// One practice set over a level's clips: loading from the server (or the downloaded clips),
// the learner's verdict per clip, and the set's report to the server.
class ClipPracticePageState : public QObject {
    Q_OBJECT
public:
    ClipPracticePageState(bool dictation, std::optional<QString> level, std::optional<QString> topic,
        QObject *parent = nullptr);

    bool dictation() const { return m_dictation; }
    std::optional<QString> topic() const { return m_topic; }
    QString level() const { return m_level; }
    ClipSessionPhase phase() const { return m_phase; }
    std::exception_ptr error() const { return m_error; }
    const QList<QJsonObject> &clips() const { return m_clips; }
    std::optional<QString> sessionId() const { return m_sessionId; }
    int index() const { return m_index; }
    const QList<std::pair<qint64, bool>> &results() const { return m_results; }
    int learnedCount() const { return m_learnedCount; }
    int points() const { return m_points; }
    int streak() const { return m_streak; }
    double threshold() const { return m_threshold; }
    int againCount() const { return m_againCount; }
    bool offline() const { return m_offline; }
    // The set's report waits in the Outbox.
    bool queued() const { return m_queued; }
    // The key of the shown exercise: clip id, level and againCount.
    QString exerciseKey() const;

    void start();
    QCoro::Task<void> loadThreshold();
    QCoro::Task<void> loadClips();
    void onClipDone(bool learned);
    void again();
    // Moving the difficulty slider; stored under the mode's preference when store is set.
    void setThreshold(double threshold, bool store);
    void close() { m_closed = true; }
    bool isClosed() const { return m_closed; }

Q_SIGNALS:
    void changed();

private:
    QCoro::Task<void> submit();
    void setPhase(ClipSessionPhase phase);

    bool m_dictation;
    std::optional<QString> m_inputLevel;
    std::optional<QString> m_topic;
    QString m_level = QStringLiteral("A1");
    ClipSessionPhase m_phase = ClipSessionPhase::loading;
    std::exception_ptr m_error;
    QList<QJsonObject> m_clips;
    std::optional<QString> m_sessionId;
    int m_index = 0;
    QList<std::pair<qint64, bool>> m_results;
    int m_learnedCount = 0;
    int m_points = 0;
    int m_streak = 0;
    double m_threshold = 0.75;
    int m_againCount = 0;
    bool m_offline = false;
    bool m_queued = false;
    bool m_closed = false;
    quint64 m_loadSeq = 0;
    // Whose set it is: the Outbox owner when the set was loaded.
    QString m_owner;
};

// A set of level clips in shadowing or dictation mode, with the difficulty, the result and the
// guest limit.
class ClipPracticePage : public TitledPage {
    Q_OBJECT
public:
    ClipPracticePage(bool dictation, std::optional<QString> level = std::nullopt,
        std::optional<QString> topic = std::nullopt, QWidget *parent = nullptr);
    ~ClipPracticePage() override;
    ClipPracticePageState *state() const { return m_state; }
    QWidget *exercise() const { return m_exercise; }
    ClipActionChip *difficultyChip() const;
    QCoro::Task<void> showThresholdSheet();

protected:
    void showEvent(QShowEvent *) override;

private:
    void rebuild();
    QWidget *buildPlaying();
    QWidget *buildResult();
    QWidget *buildError();
    QString percentText() const;

    ClipPracticePageState *m_state;
    bool m_started = false;
    QVBoxLayout *m_box;
    QWidget *m_content = nullptr;
    QString m_contentKey;
    QPointer<QWidget> m_exercise;
    QPointer<ClipActionChip> m_difficulty;
    QLabel *m_progress = nullptr;
    QWidget *m_dots = nullptr;
    QPointer<QLabel> m_sheetPercent;
};
