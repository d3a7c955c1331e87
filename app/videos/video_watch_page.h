#pragma once

#include "core/platform/video_player.h"
#include "ui/kit/app_bar.h"
#include "videos/user_video.h"
#include "videos/user_video_clip.h"
#include "ui/learning/word_views/tappable_text.h"

#include <QCoroTask>
#include <QList>
#include <QObject>
#include <QPointer>
#include <QString>
#include <QTimer>
#include <exception>
#include <limits>
#include <optional>

class QLabel;
class QSlider;
class QVBoxLayout;
class IconButton;
class SpeedChoiceChip;

// When the watch page shows a sentence's subtitle; the names are what the preference stores.
enum class SubtitleMode { always = 0, paused = 1, after = 2, newOnly = 3 };
QString subtitleModeName(SubtitleMode mode);
// always for none or any other text.
SubtitleMode subtitleModeFromName(const std::optional<QString> &name);

// The key of a word into the video's word statuses: lower case, letters only.
QString statusWordOf(const QString &word);
// The form doubtful words are compared in: lower case, letters, digits and apostrophes only.
QString doubtWordOf(const QString &word);

// The clip under the play head: the last clip that starts within 300 ms after p (clips in play
// order). None before the first one.
std::optional<int> currentClipAt(const QList<UserVideoClip> &clips, qint64 p);
// The sentence with at least one word whose status is "new".
bool clipHasNewWord(const UserVideoClip &clip, const VideoWords &words);
// The clip whose subtitle shows at p in that mode, if any.
std::optional<int> findCue(const QList<UserVideoClip> &clips, SubtitleMode mode, qint64 p, bool playing,
                           const VideoWords &words);
// The translation shown under a sentence: Persian first for a Persian screen, else English first.
std::optional<QString> clipTranslation(const UserVideoClip &clip, bool persianScreen);
// How a word of the sentence is drawn: doubtful words always stand out; otherwise, with the
// highlight on, new and learning words get their colours. None: the base style.
std::optional<TappableStyle> watchWordStyle(const QString &word, const TappableStyle &base, const UserVideoClip &clip,
                                            const VideoWords &words, bool highlight);
// What the watch page may play: an http(s) address, or a file: address of the app's own copies
// under my_videos (as a local path). None for anything else.
std::optional<QString> watchMediaSource(const QString &address);

// One whole upload played from start to end with subtitles from its sentence clips, sentence
// stepping and loops. Owns the player; every asynchronous step checks that it is still open.
class VideoWatchPageState : public QObject {
    Q_OBJECT
public:
    VideoWatchPageState(qint64 videoId, QObject *parent = nullptr);
    ~VideoWatchPageState() override;

    // How often the platform reports the play position while this page plays.
    static constexpr qint64 kPositionReportMs = 50;
    // How close to a looped sentence's end a report arms the timer for that end (the platform
    // reports about every 100 ms, whatever is asked).
    static constexpr qint64 kLoopEndLeadMs = 250;

    // Reads the preferences and loads, without waiting for either.
    void open();
    // Stops the loop, closes this page's word popup and releases the player.
    void close();
    bool isClosed() const { return m_closed; }

    QCoro::Task<void> readPreferences();
    QCoro::Task<void> load();
    QCoro::Task<void> loadWords();

    // The listener of the player: takes the position over in steps of 150 ms or more, and steps
    // a running loop at every report.
    void onPlayerChanged();
    std::optional<int> currentIndex() const { return currentClipAt(clipList(), positionMs); }
    std::optional<int> cueIndex() const;
    const QList<UserVideoClip> &clipList() const;

    void seekToClip(const UserVideoClip &clip);
    void setLoopTarget(const UserVideoClip &clip);
    void previous();
    void replay();
    void next();
    void cycleLoop();
    void togglePlay();
    // One step of the loop (the timer's, also for tests).
    void loopTick();
    bool loopTimerActive() const { return m_loopTimer.isActive(); }
    // The timer for the looped sentence's end, armed by a report shortly before it.
    bool loopEndArmed() const { return m_endTimer.isActive(); }

    void setShowSource(bool on);
    void setShowTranslation(bool on);
    void setHighlight(bool on);
    void setSubtitleMode(SubtitleMode mode);

    qint64 videoId() const { return m_videoId; }

    // The fields.
    std::optional<QList<UserVideoClip>> clips;
    std::exception_ptr error;
    QPointer<VideoPlayer> player;
    bool showSource = true;
    bool showTranslation = true;
    bool highlight = true;
    SubtitleMode subtitleMode = SubtitleMode::always;
    qint64 positionMs = 0;
    VideoWords words;
    QString loopMode = QStringLiteral("off");
    int loopCount = 0;
    std::optional<UserVideoClip> loopClip;
    // In mode "3": the clip played three times, not taken again until another clip is current.
    std::optional<qint64> loopDoneId;

Q_SIGNALS:
    void changed();
    // The player exists (its widget can be placed).
    void playerReady();

private:
    void releasePlayer();
    void newLoopTarget(const UserVideoClip &clip);
    void stopLoopTimers();
    void armLoopEnd();
    void loopEndReached();
    // The loop at its sentence's end: the jump back (done once a position below doneBelow and
    // the sentence's end is reported), or in mode "3" the hand-over.
    void loopAtEnd(qint64 doneBelow);
    // Ends the wait for a seek when the reported position shows it done.
    void settleSeek(qint64 p);
    qint64 livePosition() const;

    qint64 m_videoId;
    bool m_closed = false;
    quint64 m_loadSeq = 0;
    bool m_lastPlaying = false;
    // A seek back to the loop's start was sent and no earlier position has been reported since.
    bool m_seekPending = false;
    qint64 m_seekBelow = std::numeric_limits<qint64>::max();
    QTimer m_loopTimer;
    QTimer m_endTimer;
};

// The watch page of one upload (opened by the library with its id and title).
class VideoWatchPage : public TitledPage {
    Q_OBJECT
public:
    VideoWatchPage(qint64 videoId, QString title, QWidget *parent = nullptr);
    ~VideoWatchPage() override;
    qint64 videoId() const { return m_videoId; }
    QString title() const { return m_title; }
    VideoWatchPageState *state() const { return m_state; }

protected:
    void showEvent(QShowEvent *) override;

private:
    void rebuild();
    void buildWatching();
    void refreshWatching();
    void refreshSubtitle();
    void refreshSlider();
    QWidget *buildSubtitle();

    qint64 m_videoId;
    QString m_title;
    VideoWatchPageState *m_state;
    bool m_started = false;
    QVBoxLayout *m_box;
    QPointer<QWidget> m_content;
    QString m_contentKey;
    // The parts updated in place while watching.
    QPointer<QWidget> m_videoBox;
    QPointer<IconButton> m_playButton;
    QPointer<QSlider> m_slider;
    QPointer<IconButton> m_loopButton;
    QPointer<QLabel> m_loopText;
    QPointer<QWidget> m_switchRow;
    QPointer<QWidget> m_modeRow;
    QPointer<QWidget> m_subtitleHolder;
    QPointer<QLabel> m_tapHint;
    QPointer<QLabel> m_legend;
    QString m_subtitleKey;
    bool m_dragging = false;
};
