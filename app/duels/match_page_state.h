#pragma once

#include "core/app_lifecycle.h"

#include <QCoroTask>
#include <QHash>
#include <QJsonObject>
#include <QList>
#include <QObject>
#include <QPointer>
#include <QSet>
#include <QString>
#include <QTimer>
#include <chrono>
#include <exception>
#include <functional>
#include <optional>

class AudioPlayer;
class QWidget;

// The result of one answered match question, shown until the learner moves on.
struct MatchAnswerFeedback {
    int chosen = -1; // option index sent; -1 for typed and ordered answers and time-outs
    int correctIndex = -1;
    qint64 roundIndex = 0;
    int position = 0;
    int questionCount = 0;
    bool isCorrect = false;
    std::optional<QString> correctText;
    std::optional<QString> explanation;
};

// The question on screen: its position in the round, the question map and the round map.
struct MatchCurrentQuestion {
    int position = 0;
    QJsonObject question;
    QJsonObject round;
};

// Everything the match page shows, for one match: the server's match state (polled every 1.8 s
// with its etag while the app is in the foreground and the match runs), the local progress of the
// learner through a round, the per-question clock (a 250 ms ticker that only moves timeLeft) and
// the server actions of the page. It emits changed() for a rebuild and timeLeftChanged() for the
// time bar alone.
//
// Replies that arrive after close() or after a switch of the signed-in user or learned language
// are dropped. What needs a window (pushed pages, toasts, sheets, closing) goes through the
// context widget the page sets; without one those steps are skipped.
class MatchPageState : public QObject {
    Q_OBJECT
public:
    enum class Phase {
        loading,
        error,
        result,
        invitation,
        roundDone,
        roundIntro,
        catchUp,
        race,
        question,
        waitingAnswers,
        pick,
        waitingPick,
    };
    Q_ENUM(Phase)

    explicit MatchPageState(int matchId, QObject *parent = nullptr);
    ~MatchPageState() override;

    // The poll (1.8 s) and the clock ticker (250 ms); tests shorten them.
    static void setIntervals(std::chrono::milliseconds poll, std::chrono::milliseconds tick);
    static std::chrono::milliseconds pollInterval();
    static std::chrono::milliseconds tickInterval();

    int matchId() const { return m_matchId; }
    void setContext(QWidget *context) { m_context = context; }
    QWidget *context() const { return m_context; }
    // The toast of failures (errorText of the error); the page shows it, tests record it.
    std::function<void(const QString &)> errorToast;

    // Follows the lifecycle, loads the topics and the state, starts both timers.
    void onOpen();
    // Stops everything; later replies change nothing.
    void close();
    bool isClosed() const { return m_closed; }
    void startTimers();
    void stopTimers();
    bool pollActive() const { return m_poll.isActive(); }
    bool clockActive() const { return m_clock.isActive(); }
    void onLifecycleChange(AppLifecycle::State lifecycle);

    // Server actions.
    QCoro::Task<void> refreshState();
    void applyState(const QJsonObject &next);
    QCoro::Task<void> sendAnswer(MatchCurrentQuestion current, int chosen, std::optional<QString> text);
    QCoro::Task<void> pickCategory(QJsonObject topic);
    QCoro::Task<void> useTimePowerUp();
    QCoro::Task<void> rematch();
    QCoro::Task<void> answerInvite(bool accept);
    QCoro::Task<void> loadCategories();
    QCoro::Task<void> openRaceGame();
    QCoro::Task<void> shareResult();
    void playAudio(const QString &address);
    QCoro::Task<void> openOpponentChat();

    // What the state says.
    Phase phase() const;
    std::optional<QJsonObject> currentRound() const;
    QList<QJsonObject> roundQuestions() const;
    bool roundHasCategory() const;
    bool needsRoundIntro() const;
    bool needsCatchUp() const;
    bool hasOpponent() const;
    QJsonObject opponent() const;
    QJsonObject you() const;
    // The learner sent the invitation (invited_by is the signed-in user's id).
    bool isInviter() const;
    QString categoryDisplayName(const QString &persianName) const;

    // The panel buttons.
    void confirmRoundDone(); // "I'm done"
    void markQuestionSeen(qint64 roundIndex); // "Yes, let's start" and after one's own pick
    void catchUp(); // "Next question" of the catch-up panel

    // The question clock and answer flow.
    std::optional<MatchCurrentQuestion> currentQuestion() const;
    int questionTimeLimit() const;
    QString questionKeyOf(const MatchCurrentQuestion &current) const;
    void tick();
    void pauseClock();
    void resumeClock();
    QString orderAnswerText(const QJsonObject &question) const;
    void nextQuestion();

    // The question card's inputs.
    void setFillText(const QString &text);
    void pickOrderTile(int index);
    void unpickOrderTile(int index);
    void toggleTranslation(qint64 questionId);
    bool translationOn(qint64 questionId) const { return translationShown.value(questionId); }
    // The open state of a collapsible part (explanation "mexpl_…", pinyin "py…") across rebuilds.
    bool panelOpen(const QString &key) const { return m_openPanels.contains(key); }
    void setPanelOpen(const QString &key, bool open);
    // The texts of the choices as displayed in the UI language (the base list when the UI's own
    // list is missing or has another length).
    static QStringList displayedOptions(const QJsonObject &question);
    // The display order of n options: a shuffle seeded with the question id, kept per id and count.
    QList<int> optionOrder(const QJsonObject &question, int count);

    // The topic pick.
    QList<QJsonObject> availableCategories() const;
    QList<QJsonObject> offeredCategories(int usedCount, const QList<QJsonObject> &available);
    int usedCategoryCount() const;

    // The fields (see the page for what shows them).
    std::optional<QJsonObject> state;
    std::exception_ptr error;
    QList<QJsonObject> categories;
    std::exception_ptr categoryError;
    bool categoriesLoading = false;
    std::optional<QString> etag;
    std::optional<qint64> roundIndex;
    bool loading = false;
    bool reloadWanted = false;
    bool finished = false;
    int position = 0;
    bool roundEndSeen = false;
    bool roundSeen = false;
    std::optional<qint64> roundDone;
    std::optional<MatchAnswerFeedback> feedback;
    int answeredCount = 0;
    bool lastCorrect = true;
    bool posting = false;
    bool picking = false;
    bool rematching = false;
    QString fillText;
    QList<int> orderPicks;
    QHash<qint64, bool> translationShown;
    QHash<QString, QList<int>> optionOrders;
    double timeLeft = 1.0;
    std::optional<QString> questionKey;
    std::optional<QString> autoSubmittedKey;
    qint64 deadline = 0;
    qint64 pausedAt = 0;
    QHash<int, QList<QJsonObject>> offeredByUsedCount;
    AudioPlayer *audioPlayer() const { return m_audio; }

Q_SIGNALS:
    void changed();
    void timeLeftChanged(double value);
    // The page should close (a declined invitation, "New opponent").
    void closeRequested();
    // A read of the match's state ended and no further read follows at once.
    void readsSettled();

private:
    bool alive(quint64 generation) const;
    void rebuild() { Q_EMIT changed(); }
    void setTimeLeft(double value);
    void retryCategoriesIfPickShown();
    void handleFinish();
    void toastError(const std::exception_ptr &error);

    int m_matchId;
    QPointer<QWidget> m_context;
    bool m_closed = false;
    bool m_opened = false;
    QTimer m_poll;
    QTimer m_clock;
    AudioPlayer *m_audio = nullptr;
    QSet<QString> m_openPanels;
    QMetaObject::Connection m_lifecycle;
};
