#pragma once

#include "ui/values/text_alignment.h"

#include <QCoroTask>
#include <QJsonObject>
#include <QObject>
#include <QPointer>
#include <QSet>
#include <QString>
#include <QTimer>
#include <QWidget>
#include <chrono>
#include <functional>
#include <optional>

class AudioPlayer;
class ClipExerciseChips;
class ClipPlayerCard;
class ClipVerdictButtons;
class MatchScoreBar;
class ProgressBar;
class QLabel;
class QVBoxLayout;
class RecorderLevelSubscription;
class ShadowRecordButton;
class ClipActionChip;
class AppCard;

// Pauses every shown clip card and stops its audio, before a take is recorded.
void stopAllClipPlayers();

// One take after another of a clip: recording, the level readings, the server's transcript and
// its score against the script. Every update after close() is dropped; a take still running at
// close is cancelled and no file of it stays behind.
class ShadowingExerciseState : public QObject {
    Q_OBJECT
public:
    ShadowingExerciseState(QJsonObject clip, double threshold, bool isUserVideo, QObject *parent = nullptr);
    ~ShadowingExerciseState() override;

    // Where dialogs and toasts appear.
    void setContext(QWidget *context) { m_context = context; }

    const QJsonObject &clip() const { return m_clip; }
    QString scriptText() const;
    double threshold() const { return m_threshold; }
    void setThreshold(double threshold);
    bool isUserVideo() const { return m_isUserVideo; }

    double speed = 1.0;
    bool scriptVisible = false;
    bool translationShown = false;
    bool suggestionSent = false;
    std::optional<QSet<QString>> lexicon;
    bool recording = false;
    bool checking = false;
    std::optional<QString> micErrorKey;
    std::optional<QString> message;
    std::optional<QList<AlignedWord>> alignment;
    std::optional<int> percent;
    std::optional<bool> passed;
    std::optional<QString> takePath;
    double micLevel = 0;
    double peakDb = -160;
    bool gotLevel = false;
    bool recorderCreated = false;
    QPointer<RecorderLevelSubscription> levelSubscription;
    QPointer<QTimer> autoStopTimer;
    QPointer<AudioPlayer> player;

    bool isClosed() const { return m_closed; }
    // Between the tap and the recorder's answer (a second tap then does nothing).
    bool isStarting() const { return m_starting; }

    void loadLexicon();
    void onRecordTap();
    QCoro::Task<void> startTake();
    void onLevel(double dbfs);
    QCoro::Task<void> stopAndCheck();
    void applyTranscript(const QString &transcript, bool silent);
    void scoreTranscript(const QString &transcript);
    QCoro::Task<void> playMyTake();
    void close();

    // The process-wide flags of a run.
    static bool micConsentGiven;
    static bool silentTakeLogged;
    static bool recoveryLogged;
    static void resetRunFlagsForTest();
    // A take ends by itself after this long (25 s; tests shorten it).
    static std::chrono::milliseconds autoStopLimit();
    static void setAutoStopLimit(std::chrono::milliseconds limit);

Q_SIGNALS:
    void changed();
    // A level reading: only the level bar follows.
    void levelChanged();

private:
    void update();
    QString takeLanguage() const;

    QJsonObject m_clip;
    double m_threshold;
    bool m_isUserVideo;
    QPointer<QWidget> m_context;
    bool m_closed = false;
    bool m_starting = false;
};

// The learner repeats a clip aloud: the clip plays in its card, a take is recorded and
// transcribed, and the script lights up word by word with the match against the threshold. The
// learner's own verdict goes to onDone once.
class ShadowingExercise : public QWidget {
    Q_OBJECT
public:
    ShadowingExercise(QJsonObject clip, double threshold, std::function<void(bool learned)> onDone,
        bool isUserVideo = false, QWidget *extraControl = nullptr, QWidget *parent = nullptr);
    ~ShadowingExercise() override;

    ShadowingExerciseState *state() const { return m_state; }
    void setThreshold(double threshold) { m_state->setThreshold(threshold); }

    void toggleScript();
    void toggleTranslation();
    QCoro::Task<void> suggestCorrection();

    ClipPlayerCard *playerCard() const { return m_card; }
    ClipExerciseChips *chips() const { return m_chips; }
    ClipVerdictButtons *buttons() const { return m_buttons; }
    ShadowRecordButton *recordButton() const { return m_record; }
    MatchScoreBar *scoreBar() const { return m_score; }
    ProgressBar *levelBar() const { return m_level; }
    QWidget *scriptCard() const { return m_scriptCard; }
    QWidget *offlineNote() const { return m_offline; }
    ClipActionChip *playMineChip() const { return m_playMine; }
    QString statusText() const;
    QString errorBoxText() const;
    QString messageText() const;
    // The script's pieces as drawn (words or Chinese cells), in order.
    QList<QWidget *> scriptPieces() const;

    // The card contents of Part of the view that shows the script (non-Chinese and Chinese).
    QWidget *buildScriptWords();
    QWidget *buildChineseScript();

protected:
    void showEvent(QShowEvent *) override;

private:
    void refresh();
    void refreshLevel();
    void refreshScript();
    void tapWord(QWidget *anchor, const QString &text, std::optional<WordMark> mark);
    void tapPhrase(QWidget *anchor, const QString &segment);

    ShadowingExerciseState *m_state;
    bool m_started = false;
    ClipPlayerCard *m_card;
    QLabel *m_userHint;
    ClipExerciseChips *m_chips;
    QWidget *m_scriptCard;
    QLabel *m_scriptHeading;
    QVBoxLayout *m_scriptBox;
    QWidget *m_scriptContent = nullptr;
    QString m_scriptSignature;
    QWidget *m_offline;
    QWidget *m_recorder;
    ShadowRecordButton *m_record;
    QLabel *m_status;
    QWidget *m_levelBox;
    ProgressBar *m_level;
    QLabel *m_error;
    QWidget *m_errorBox;
    QLabel *m_message;
    MatchScoreBar *m_score;
    ClipActionChip *m_playMine;
    ClipVerdictButtons *m_buttons;
};

// The large round record button of the shadowing exercise.
class ShadowRecordButton : public QWidget {
    Q_OBJECT
public:
    enum class Face { microphone, stop, check, cross };
    explicit ShadowRecordButton(std::function<void()> onTap, QWidget *parent = nullptr);
    void setFace(Face face);
    Face face() const { return m_face; }
    QSize sizeHint() const override { return QSize(96, 96); }

protected:
    void paintEvent(QPaintEvent *) override;
    void mouseReleaseEvent(QMouseEvent *) override;

private:
    std::function<void()> m_onTap;
    Face m_face = Face::microphone;
};

// One Chinese cell: the pinyin in small accent text over the characters; underlined for a known
// phrase.
class PinyinCell : public QWidget {
    Q_OBJECT
public:
    PinyinCell(QString characters, QString pinyin, QColor color, bool underlined, std::function<void()> onTap = {},
        QWidget *parent = nullptr);
    QString characters() const { return m_chars; }
    QString pinyin() const { return m_pinyin; }
    QColor color() const { return m_color; }
    bool isUnderlined() const { return m_underlined; }
    bool isTappable() const { return bool(m_onTap); }
    void setOnTap(std::function<void()> onTap)
    {
        m_onTap = std::move(onTap);
        setCursor(m_onTap ? Qt::PointingHandCursor : Qt::ArrowCursor);
    }
    QSize sizeHint() const override;

protected:
    void paintEvent(QPaintEvent *) override;
    void mouseReleaseEvent(QMouseEvent *) override;

private:
    QString m_chars;
    QString m_pinyin;
    QColor m_color;
    bool m_underlined;
    std::function<void()> m_onTap;
};
QWidget *pinyinCell(const QString &characters, const QString &pinyin, const QColor &color, bool underlined = false,
    std::function<void()> onTap = {});

// One tappable script word in the colour and underline of its mark.
class ScriptWord : public QWidget {
    Q_OBJECT
public:
    ScriptWord(QString text, QColor color, int underline, std::function<void()> onTap, QWidget *parent = nullptr);
    QString text() const { return m_text; }
    QColor color() const { return m_color; }
    // 0 none, 1 dotted, 2 wavy.
    int underline() const { return m_underline; }
    void setOnTap(std::function<void()> onTap) { m_onTap = std::move(onTap); }
    // What a tap does (tests).
    void tap()
    {
        if (m_onTap)
            m_onTap();
    }
    QSize sizeHint() const override;

protected:
    void paintEvent(QPaintEvent *) override;
    void mouseReleaseEvent(QMouseEvent *) override;

private:
    QString m_text;
    QColor m_color;
    int m_underline;
    std::function<void()> m_onTap;
};
