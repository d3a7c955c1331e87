#pragma once

#include <QCoroTask>
#include <QMetaObject>
#include <QObject>
#include <QPointer>
#include <QSet>
#include <QString>
#include <QWidget>
#include <functional>
#include <optional>

class AudioPlayer;
class VideoPlayer;
class QLabel;
class QSlider;
class QHBoxLayout;
class ClipActionChip;
class SpeedChoiceChip;
class ClipMediaArea;
class AppCard;

// What an exercise hands its clip player, in this order.
struct ClipPlayerInputs {
    QString mediaAddress;
    QString contributorName;
    double speed = 1.0;
    std::function<void(double)> onSpeedChanged;
    std::optional<qint64> rangeStart;
    std::optional<qint64> rangeEnd;
    // Placed last in the button row; the card takes ownership.
    QWidget *extraControl = nullptr;

    bool hasRange() const { return rangeStart && rangeEnd; }
};

// Runs a player call whose failure does not matter (speed changes, seeks, disposal).
void ignoreFailure(QCoro::Task<void> task);

// The players of one clip card and what the card shows of them. Every completion of a player call
// checks that the card is still open and that its controller is still the current one.
class ClipPlayerCardState : public QObject {
    Q_OBJECT
public:
    explicit ClipPlayerCardState(ClipPlayerInputs inputs, QObject *parent = nullptr);
    ~ClipPlayerCardState() override;

    const ClipPlayerInputs &inputs() const { return m_inputs; }
    // New inputs from the exercise: a new address or range start restarts the video; a new speed
    // reaches both players at once.
    void setInputs(ClipPlayerInputs inputs);

    VideoPlayer *video() const;
    AudioPlayer *audio() const;
    // What the platform drew the video into, once the controller gave it.
    QWidget *videoWidget() const { return m_videoWidget; }
    bool videoReady() const { return m_videoReady; }
    bool videoFailed() const { return m_videoFailed; }
    bool playing() const { return m_playing; }
    bool audioFailed() const { return m_audioFailed; }
    bool freePlay() const { return m_freePlay; }
    std::optional<double> dragValue() const { return m_dragValue; }
    bool isClosed() const { return m_closed; }
    // Position and duration of the video in milliseconds (0 without one).
    qint64 position() const;
    qint64 duration() const;

    QCoro::Task<void> initPlayers();
    void onVideoTick();
    QCoro::Task<void> togglePlay();
    QCoro::Task<void> replay();
    void setDragValue(std::optional<double> value);
    void seekTo(double value);
    // Opens the clip outside the app; false (and the caller shows einb_open_failed) when it did not.
    QCoro::Task<bool> openExternally();
    // Pauses the video, stops and releases the audio, clears the playing flag (before recording).
    void stopForRecording();
    void close();

Q_SIGNALS:
    void changed();

private:
    QCoro::Task<void> playAudio();
    void disposeVideo();
    void disposeAudio();
    void setPlaying(bool playing);
    void videoCallFailed(VideoPlayer *controller);

    ClipPlayerInputs m_inputs;
    QPointer<VideoPlayer> m_video;
    QPointer<QWidget> m_videoWidget;
    QPointer<AudioPlayer> m_audio;
    QMetaObject::Connection m_audioCompletion;
    bool m_videoReady = false;
    bool m_videoFailed = false;
    bool m_playing = false;
    bool m_audioFailed = false;
    bool m_freePlay = false;
    std::optional<double> m_dragValue;
    bool m_closed = false;
    bool m_began = false;
};

// The clip of an exercise: video (or audio when the video fails) with a seek row, three speeds,
// replay, open outside, the caller's extra control and the thanks to the contributor. Rebuilding
// (setInputs) updates it in place: the player and its video survive.
class ClipPlayerCard : public QWidget {
    Q_OBJECT
public:
    explicit ClipPlayerCard(ClipPlayerInputs inputs, QWidget *parent = nullptr);
    ~ClipPlayerCard() override;

    ClipPlayerCardState *state() const { return m_state; }
    void setInputs(ClipPlayerInputs inputs);

    // The cards currently shown, process-wide.
    static QSet<ClipPlayerCard *> &liveCards();

    // What a learner sees (tests).
    QString statusText() const;
    QString audioFailedText() const;
    bool showsSeekRow() const;
    bool showsAudioButton() const;
    bool showsSpinner() const;
    QList<SpeedChoiceChip *> speedChips() const { return m_speedChips; }
    ClipActionChip *replayChip() const { return m_replay; }
    ClipActionChip *openChip() const { return m_open; }
    ClipMediaArea *mediaArea() const { return m_media; }
    QSlider *slider() const { return m_slider; }
    QString elapsedText() const;
    QString thanksText() const;

protected:
    void showEvent(QShowEvent *) override;

private:
    void refresh();
    void tapMedia();

    ClipPlayerCardState *m_state;
    bool m_started = false;
    ClipMediaArea *m_media = nullptr;
    QWidget *m_seekRow = nullptr;
    QLabel *m_elapsed = nullptr;
    QLabel *m_total = nullptr;
    QSlider *m_slider = nullptr;
    QLabel *m_status = nullptr;
    QLabel *m_audioFailed = nullptr;
    QList<SpeedChoiceChip *> m_speedChips;
    QWidget *m_buttonRow = nullptr;
    ClipActionChip *m_replay = nullptr;
    ClipActionChip *m_open = nullptr;
    QPointer<QWidget> m_extra;
    QLabel *m_thanks = nullptr;
};

// The media area of a card: the no-clip text, a spinner, the round audio button, or the video with
// a play sign over it while paused.
class ClipMediaArea : public QWidget {
    Q_OBJECT
public:
    enum class Mode { noClip, spinner, audioButton, video };
    explicit ClipMediaArea(std::function<void()> onTap, QWidget *parent = nullptr);
    Mode mode() const { return m_mode; }
    void show(Mode mode, bool playing, QWidget *video, double aspect);
    bool hasHeightForWidth() const override { return true; }
    int heightForWidth(int w) const override;
    QSize sizeHint() const override;

protected:
    void paintEvent(QPaintEvent *) override;
    void mouseReleaseEvent(QMouseEvent *) override;
    void resizeEvent(QResizeEvent *) override;

private:
    void place();
    std::function<void()> m_onTap;
    Mode m_mode = Mode::noClip;
    bool m_playing = false;
    double m_aspect = 16.0 / 9.0;
    QPointer<QWidget> m_video;
    QWidget *m_overlay;
    QRectF videoRect() const;
};
