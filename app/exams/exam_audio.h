#pragma once

#include <QCoroTask>
#include <QJsonObject>
#include <QString>
#include <QWidget>
#include <optional>

class AppButton;
class AudioPlayer;
class QLabel;
class QSlider;
class QVBoxLayout;

// The play/pause button of one exam recording: a server path (made absolute with mediaUrl) or a
// local file, which wins when given. Disabled when it has neither. The player is made on the first
// play and released with the button; a play after the end starts again from the beginning.
class ExamAudioButton : public QWidget {
    Q_OBJECT
public:
    ExamAudioButton(QString url, std::optional<QString> filePath = std::nullopt,
        std::optional<QString> label = std::nullopt, QWidget *parent = nullptr);

    // Pauses while playing, else plays (from the start after a completed play) or resumes.
    QCoro::Task<void> toggle();

    bool isPlaying() const { return m_playing; }
    bool isLoading() const { return m_loading; }
    bool isLoaded() const { return m_loaded; }
    bool isCompleted() const { return m_completed; }
    bool hasSource() const;
    AppButton *button() const { return m_button; }
    AudioPlayer *player() const { return m_player; }

Q_SIGNALS:
    void changed();

private:
    void refresh();

    QString m_url;
    std::optional<QString> m_filePath;
    QString m_label;
    AppButton *m_button;
    AudioPlayer *m_player = nullptr;
    bool m_playing = false;
    bool m_loading = false;
    bool m_loaded = false;
    bool m_completed = false;
};

enum class AudioCardState { idle, loading, playing, paused };

// The player of a listening task. The server is asked for the recording each time it starts (it
// counts the plays and says whether seeking is allowed); without a connection the recording of a
// downloaded exam plays instead, with seeking. Locked while the exam has no open attempt.
class ListeningAudioCard : public QWidget {
    Q_OBJECT
public:
    ListeningAudioCard(qint64 listeningId, bool locked, bool navigateUnlocked, QWidget *parent = nullptr);

    QCoro::Task<void> play();
    QCoro::Task<void> togglePause();
    QCoro::Task<void> unlockSeeking();
    // Moves the playback to a position; failures are ignored.
    QCoro::Task<void> seek(qint64 positionMs);
    // What a tap on the round button does.
    void tap();

    void setLocked(bool locked);
    bool isLocked() const { return m_locked; }
    qint64 listeningId() const { return m_listeningId; }
    AudioCardState state() const { return m_state; }
    bool seekingAllowed() const { return m_seekingAllowed; }
    bool isBusy() const { return m_busy; }
    qint64 position() const { return m_position; }
    qint64 duration() const { return m_duration; }
    AudioPlayer *player() const { return m_player; }
    QWidget *playButton() const { return m_playButton; }
    QSlider *slider() const { return m_slider; }
    AppButton *unlockButton() const { return m_unlock; }

Q_SIGNALS:
    void changed();

private:
    void ensurePlayer();
    void refreshUnlockAction();
    void setState(AudioCardState state);
    void refresh();

    qint64 m_listeningId;
    bool m_locked;
    bool m_seekingAllowed;
    AudioCardState m_state = AudioCardState::idle;
    bool m_busy = false;
    qint64 m_position = 0;
    qint64 m_duration = 0;
    AudioPlayer *m_player = nullptr;
    QWidget *m_playButton;
    QSlider *m_slider;
    bool m_settingSlider = false;
    QLabel *m_lockedNote;
    AppButton *m_unlock;
    QWidget *m_navActive;
};

// The transcript of a listening task: a button that fetches it, then the German text and, when
// the server has one, the Persian translation under it.
class ListeningTranscript : public QWidget {
    Q_OBJECT
public:
    ListeningTranscript(qint64 listeningId, bool locked, QWidget *parent = nullptr);

    QCoro::Task<void> reveal();
    void setLocked(bool locked);
    bool isLocked() const { return m_locked; }
    bool isBusy() const { return m_busy; }
    std::optional<QJsonObject> transcript() const { return m_transcript; }
    AppButton *button() const { return m_button; }
    // The shown texts, German first; empty before the transcript arrived.
    QStringList shownTexts() const;

Q_SIGNALS:
    void changed();

private:
    void refresh();

    qint64 m_listeningId;
    bool m_locked;
    bool m_busy = false;
    std::optional<QJsonObject> m_transcript;
    AppButton *m_button;
    QWidget *m_box = nullptr;
    QVBoxLayout *m_layout;
};
