#pragma once

#include "citizenship/citizenship_rules.h"
#include "ui/kit/app_bar.h"
#include "ui/kit/overlays.h"

#include <QCoroTask>
#include <QJsonObject>
#include <QList>
#include <QObject>
#include <QPointer>
#include <QString>
#include <QWidget>
#include <optional>

class ModalOverlay;
class QTimer;
class QVBoxLayout;

// One timed mock exam of the citizenship test, from the start map of einb_mock_start: the
// questions, the countdown, the current question, the answers in the order first given and the
// hand-in to the server. The countdown reads Clock::monotonicMs, so a change of the system clock
// neither lengthens nor shortens the exam; a late tick never adds time either, as the clock is
// computed from the start. Answers that arrive after the state is gone, or for another signed-in
// user, change nothing.
class CitizenshipMockExamState : public QObject {
    Q_OBJECT
public:
    explicit CitizenshipMockExamState(QJsonObject startMap, QObject *parent = nullptr);
    ~CitizenshipMockExamState() override;

    // Where the failure toasts go.
    void setScreen(QWidget *screen) { m_screen = screen; }

    const QJsonObject &startMap() const { return m_startMap; }
    const QList<QJsonObject> &questions() const { return m_questions; }
    int questionCount() const { return int(m_questions.size()); }
    QJsonObject currentQuestion() const { return m_questions.value(m_index); }
    int timeLimit() const { return m_timeLimit; }
    int remaining() const { return m_remaining; }
    int index() const { return m_index; }
    const ChosenAnswers &answers() const { return m_answers; }
    std::optional<int> chosenFor(const QJsonObject &question) const;
    int unanswered() const { return qMax(0, questionCount() - m_answers.count()); }
    bool showTranslation() const { return m_showTranslation; }
    bool submitting() const { return m_submitting; }
    bool timeUp() const { return m_timeUp; }
    bool autoSubmitted() const { return m_autoSubmitted; }
    bool onlyWrong() const { return m_onlyWrong; }
    const std::optional<QJsonObject> &result() const { return m_result; }
    bool tickerActive() const;
    // Whole seconds since the exam started, on the monotonic clock.
    qint64 elapsedSeconds() const;

    // One second of the countdown: the clock (clockChanged only, no rebuild) and, when the time is
    // up, the one hand-in by the clock of this exam.
    void tick();
    // Answer actions: the current question's choice, the moves between questions (each turns the
    // translation off) and the translation switch.
    void choose(int position);
    void previous();
    void next();
    void jump(int index);
    void toggleTranslation();
    void setOnlyWrong(bool on);

    // Sends the answers once: nothing while a hand-in runs or once a result is there. A failure
    // keeps the answers and the clock and is shown as an error toast.
    QCoro::Task<void> submit();
    // The page goes away: the ticker stops for good.
    void stop();

Q_SIGNALS:
    void changed();
    void clockChanged();

private:
    void moveTo(int index);

    QPointer<QWidget> m_screen;
    QJsonObject m_startMap;
    QList<QJsonObject> m_questions;
    int m_timeLimit = 3600;
    int m_remaining = 3600;
    qint64 m_startedAtMs = 0;
    int m_index = 0;
    ChosenAnswers m_answers;
    bool m_showTranslation = false;
    bool m_submitting = false;
    bool m_timeUp = false;
    bool m_autoSubmitted = false;
    bool m_onlyWrong = false;
    std::optional<QJsonObject> m_result;
    QTimer *m_ticker;
    quint64 m_generation = 0;
};

// The exam's clock: a timer icon and mm:ss in tabular figures on a tint of its colour, amber
// until the last five minutes and the wrong colour in them. Its value changes without a rebuild
// of the page.
class ExamClockPill : public QWidget {
    Q_OBJECT
public:
    static constexpr int kWarnBelow = 300;
    explicit ExamClockPill(int remaining, QWidget *parent = nullptr);
    void setRemaining(int remaining);
    int remaining() const { return m_remaining; }
    // The text drawn (Persian digits in Persian).
    QString text() const;
    QColor color() const;
    QSize sizeHint() const override;

protected:
    void paintEvent(QPaintEvent *) override;

private:
    int m_remaining;
};

// The mock exam screen: the exam view with counter, clock, question card and navigator; the
// loading view while the answers are handed in; then the result and review. It takes the back
// action itself: while no result shows, Escape, the back arrow and the close button ask before
// the learner leaves (and nothing is sent); afterwards they close it at once.
class CitizenshipMockExamPage : public TitledPage, public BackActionPage {
    Q_OBJECT
public:
    explicit CitizenshipMockExamPage(QJsonObject startMap, QWidget *parent = nullptr);
    ~CitizenshipMockExamPage() override;

    CitizenshipMockExamState *state() const { return m_state; }
    // "exam", "submitting" or "result".
    QString shownPhase() const { return m_phase; }
    QWidget *content() const { return m_content; }
    ExamClockPill *clockPill() const { return m_clock; }
    // The open "submit with unanswered questions?" dialog, if any.
    ModalOverlay *submitDialog() const { return m_submitDialog; }
    bool rebuildPending() const { return m_rebuildQueued; }
    // The leave question is open.
    bool asking() const { return m_leaving; }

    void backRequested() override;
    // Asks before leaving a running exam; closes at once once the result shows.
    QCoro::Task<void> confirmLeaveExam();
    // Asks before handing in unanswered questions, then hands in.
    QCoro::Task<void> confirmSubmit();

protected:
    void keyPressEvent(QKeyEvent *) override;

private:
    void scheduleRebuild();
    void rebuild();
    QWidget *buildExamView();
    QWidget *buildQuestionCard(const QJsonObject &question);
    QWidget *buildNavigator();
    void closeSelf();

    CitizenshipMockExamState *m_state;
    QVBoxLayout *m_box = nullptr;
    QWidget *m_content = nullptr;
    ExamClockPill *m_clock = nullptr;
    QPointer<ModalOverlay> m_submitDialog;
    QString m_phase;
    int m_shownIndex = -1;
    bool m_rebuildQueued = false;
    bool m_leaving = false;
    bool m_closed = false;
};
