#pragma once

#include "duels/match_page_state.h"

#include <QJsonObject>
#include <QPointer>
#include <QWidget>

class MatchHistoryPage;
class PetAnswerBuddy;
class ProgressBar;
class QLineEdit;
class QVBoxLayout;
class WordToastCard;
class AppButton;

// The body of MatchPage: builds the current phase from MatchPageState on every changed(), and
// only moves the time bar on the clock's ticks. The history panel, the answer buddy row and the
// fill field are kept across rebuilds (their open round, animation and cursor survive).
class MatchPageView : public QWidget {
    Q_OBJECT
public:
    explicit MatchPageView(int matchId, QWidget *parent = nullptr);
    ~MatchPageView() override;
    MatchPageState *state() const { return m_state; }
    MatchHistoryPage *historyPanel() const;
    int rebuildCount() const { return m_rebuilds; }
    ProgressBar *timeBar() const;

    // The parts of the phases (public for the tests and the bench).
    QList<QWidget *> buildPhase();
    QWidget *buildScoreboard();
    QWidget *scoreboardPlayer(const std::optional<QJsonObject> &player, bool leading, bool isYou);
    QWidget *buildResult();
    QWidget *resultPlayer(const std::optional<QJsonObject> &player, const QString &label, bool winner, const QColor &outcome);
    QList<QWidget *> buildCategoryPick();
    QWidget *buildAnswerBuddy();
    QWidget *buildQuestionCard(const MatchCurrentQuestion &current);
    QWidget *buildPrompt(const QJsonObject &question);
    QWidget *buildChoiceOptions(const MatchCurrentQuestion &current, bool locked);
    QWidget *buildOrderAnswer(const MatchCurrentQuestion &current, bool locked);
    QWidget *buildFillAnswer(const MatchCurrentQuestion &current, bool locked);
    QWidget *resultBanner(bool right, const QString &text);
    QWidget *chatButton();
    QWidget *invitationPanel();
    QWidget *waitingPanel(bool afterAnswers);

protected:
    void changeEvent(QEvent *) override;
    // 1 to 4 pick an option of a choice question; Enter goes on after a checked answer.
    void keyPressEvent(QKeyEvent *) override;

private:
    void rebuild();
    // Keeps the keys working across rebuilds: the answer box while it takes text, else the view.
    void placeFocus();
    void onTimeLeft(double value);
    void keep(QWidget *widget);
    QWidget *history();

    MatchPageState *m_state;
    QWidget *m_column;
    QVBoxLayout *m_list;
    QList<QWidget *> m_parts;
    QPointer<MatchHistoryPage> m_history;
    QPointer<QWidget> m_buddyRow;
    QPointer<PetAnswerBuddy> m_buddy;
    QPointer<WordToastCard> m_toast;
    QPointer<QLineEdit> m_fill;
    QString m_fillKey;
    QPointer<AppButton> m_fillSubmit;
    QPointer<ProgressBar> m_timeBar;
    int m_rebuilds = 0;
};
