#pragma once

#include "ui/kit/app_bar.h"
#include "videos/user_video_clip.h"

#include <QCoroTask>
#include <QJsonObject>
#include <QList>
#include <QObject>
#include <QPointer>
#include <QString>
#include <exception>
#include <functional>
#include <optional>

class QVBoxLayout;
class QLabel;

// The default pass threshold of a user-video clip's level (the level clips' table; 0.75 for any
// other level).
double userClipThreshold(const QString &level);

// user_video_clip_done. A report the server could not take (no connection, a time-out, a
// sign-in or server trouble) waits in the Outbox for the learner who practised; a refusal is
// dropped. owner: that learner's Outbox owner; when another one is signed in by then the report
// is neither sent nor queued.
QCoro::Task<void> postClipDone(qint64 clipId, bool learned, bool dictation, QString owner);
// user_video_clip_update; script_fa only when given. Passes on the client's failure.
QCoro::Task<void> postClipUpdate(qint64 id, QString level, QString script, QString scriptEn,
                                 std::optional<QString> scriptFa);

// The tokens of a script in the clip editor's doubt box: every character for CJK text without
// blanks, else alternating runs of blanks and non-blanks (joined they give the script back).
QStringList doubtBoxTokens(const QString &script);

// What the edit dialog hands back.
struct ClipEditAnswer {
    bool save = false;
    QString script;
    QString scriptEn;
    QString scriptFa;
    bool faEdited = false;
    QString level;
};

// One practice run over user-video clips: of one video (its own clip files or spans of the
// whole video) or ten random clips of a level, each as shadowing or dictation.
class VideoClipPracticePageState : public QObject {
    Q_OBJECT
public:
    VideoClipPracticePageState(std::optional<QString> level, std::optional<qint64> videoId, QString learnLang,
                               bool wholeVideo, QString kind, bool dictation, QObject *parent = nullptr);
    ~VideoClipPracticePageState() override;

    void open();
    void close() { m_closed = true; }
    bool isClosed() const { return m_closed; }

    QCoro::Task<void> readThreshold();
    QCoro::Task<void> load();
    // The exercise's report for the current clip.
    void clipFinished(bool learned);
    // Saves an edit of the current clip (the dialog's answer).
    QCoro::Task<void> saveEdit(UserVideoClip clip, ClipEditAnswer answer);

    // The pass threshold of the current clip's exercise.
    double passThreshold() const;
    // The exercise's key: clip id and exerciseKey.
    QString exerciseId() const;
    std::optional<UserVideoClip> currentClip() const;

    // The page's settings.
    const std::optional<QString> level;
    const std::optional<qint64> videoId;
    const QString learnLang;
    const bool wholeVideo;
    const QString kind;
    const bool dictation;

    // The fields.
    std::optional<QList<UserVideoClip>> clips;
    std::exception_ptr error;
    int index = 0;
    int learned = 0;
    bool finished = false;
    std::optional<double> threshold;
    int exerciseKey = 0;

    // Hooks of the page (empty: nothing shown).
    std::function<void(const QString &text, bool error)> toast;
    std::function<void(const std::exception_ptr &error)> apiError;

Q_SIGNALS:
    void changed();

private:
    bool m_closed = false;
    quint64 m_loadSeq = 0;
    QString m_owner;
};

// The edit dialog's doubt box: the script with its doubtful words marked.
class DoubtScriptView;

// Practice over the clips of the learner's uploads: of one level, of one video, or of the whole
// video in its spans.
class VideoClipPracticePage : public TitledPage {
    Q_OBJECT
public:
    VideoClipPracticePage(std::optional<QString> level, std::optional<qint64> videoId, QString learnLang,
                          bool wholeVideo, QString kind, bool dictation, QWidget *parent = nullptr);
    ~VideoClipPracticePage() override;
    std::optional<QString> level() const { return m_state->level; }
    std::optional<qint64> videoId() const { return m_state->videoId; }
    QString learnLang() const { return m_state->learnLang; }
    bool wholeVideo() const { return m_state->wholeVideo; }
    QString kind() const { return m_state->kind; }
    bool dictation() const { return m_state->dictation; }
    VideoClipPracticePageState *state() const { return m_state; }
    QWidget *exercise() const { return m_exercise; }

    // The edit dialog for the current clip; completes once it closed (and a save was sent).
    QCoro::Task<void> editClip();
    // The dialog itself: its answer (cancel when closed otherwise).
    static QCoro::Task<ClipEditAnswer> showClipEditDialog(QWidget *context, UserVideoClip clip);

protected:
    void showEvent(QShowEvent *) override;

private:
    void rebuild();
    QWidget *buildPractising();
    QWidget *buildSummary();
    QWidget *buildEmpty();

    VideoClipPracticePageState *m_state;
    bool m_started = false;
    QVBoxLayout *m_box;
    QPointer<QWidget> m_content;
    QPointer<QWidget> m_exercise;
    QString m_key;
};
