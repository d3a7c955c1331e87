#pragma once

#include <QCoroTask>
#include <QList>
#include <QMetaObject>
#include <QObject>
#include <QPointer>
#include <QString>
#include <QWidget>

class AudioPlayer;
class QLabel;
class ProgressBar;
class RoundIconButton;

// The playback of one chat voice note. The platform player is created on the first tap and kept
// until the control goes; in the whole app at most one note plays (activeVoiceNotePlayer).
// Only http(s) addresses play: any other shows "chat_play_failed" and never reaches the player.
class VoiceNotePlayerState : public QObject {
    Q_OBJECT
public:
    VoiceNotePlayerState(QString url, QWidget *view);
    ~VoiceNotePlayerState() override;

    QString url() const { return m_url; }
    bool isPlaying() const { return m_playing; }
    qint64 positionMs() const { return m_position; }
    qint64 durationMs() const { return m_duration; }
    AudioPlayer *player() const { return m_player; }
    // Position over duration, 0 while the duration is unknown.
    qreal progress() const;
    // "Voice message" until the duration is known, then "0:12 / 1:05" in the UI's digits.
    QString statusText() const;

    // Play or pause (the round button).
    QCoro::Task<void> toggle();
    // Another note starts: stop this one and show it from the start; the player stays.
    QCoro::Task<void> stopForOther();
    // Cancels the subscriptions and releases the player (stop, then release; nothing waits).
    void dispose();

    // Whole minutes, ":", two-digit seconds: 0:07, 1:30, 12:05 (Latin digits).
    static QString clockText(qint64 ms);

Q_SIGNALS:
    void changed();

private:
    void subscribe();
    bool onScreen() const { return !m_disposed && m_view; }
    QString m_url;
    QPointer<QWidget> m_view;
    AudioPlayer *m_player = nullptr;
    QList<QMetaObject::Connection> m_subscriptions;
    bool m_playing = false;
    qint64 m_position = 0;
    qint64 m_duration = 0;
    bool m_disposed = false;
};

// The process-wide note that started playing last, or none.
VoiceNotePlayerState *activeVoiceNotePlayer();

// The player row of a voice note bubble (210 wide): the play/pause circle, a progress bar that
// fills from the left in every UI direction, and the clock.
class VoiceNotePlayer : public QWidget {
    Q_OBJECT
public:
    explicit VoiceNotePlayer(QString url, QWidget *parent = nullptr);
    ~VoiceNotePlayer() override;
    VoiceNotePlayerState *state() const { return m_state; }
    QString statusText() const;
    RoundIconButton *playButton() const { return m_playButton; }
    ProgressBar *progressBar() const { return m_bar; }

private:
    void sync();
    VoiceNotePlayerState *m_state;
    RoundIconButton *m_playButton;
    ProgressBar *m_bar;
    QLabel *m_status;
};
