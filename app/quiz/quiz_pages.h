#pragma once

// What other folders use of practice and quizzes: the pages they open, the question sources a
// QuizPage is opened with, the practice entry functions, and the practice widgets other pages
// show (level bar, topic cards, the no-pack prompt), which open pages of their own.
#include "quiz/flashcards/flashcard_review_page.h"
#include "quiz/practice/hub_page.h"
#include "quiz/practice/missed_practice_button.h"
#include "quiz/practice/mistakes_page.h"
#include "quiz/practice/no_pack_prompt.h"
#include "quiz/practice/practice_category_views.h"
#include "quiz/practice/review_page.h"
#include "quiz/practice/srs_queue_page.h"
#include "quiz/practice/topic_practice_start.h"
#include "quiz/practice/topic_subcategories_page.h"
#include "quiz/practice_quiz_source.h"
#include "quiz/quiz_back_ends.h"
#include "quiz/start_practice.h"
#include "ui/kit/overlays.h"

#include <QCoroTask>

#include <QString>
#include <functional>
#include <optional>

class AppBar;
class AppButton;
class AudioPlayer;
class FeedbackCard;
class IconButton;
class PetAnswerBuddy;
class QScrollArea;
class QuizPageState;
class QuizBottomBar;
class QuizProgressBar;
class QuizSource;
class QuizTimerRow;
class QVBoxLayout;
class PetPraiseBubble;
struct QuizAnswer;
struct QuizOutcome;

// One question session of any source. The page owns the source for its whole life, or until it
// hands it to the result page. It takes the back action itself: Escape, the back key and the
// close button ask before leaving a session in progress.
class QuizPage : public QWidget, public BackActionPage {
    Q_OBJECT
public:
    explicit QuizPage(QuizSource *source, QWidget *parent = nullptr);
    ~QuizPage() override;
    QuizSource *source() const { return m_source; }
    QuizPageState *state() const { return m_state; }
    AppBar *appBar() const { return m_bar; }
    QuizBottomBar *bottomBar() const { return m_bottom; }
    QuizTimerRow *timerRow() const { return m_timerRow; }

    // Close button, Escape and the system back action: asks when needed, then leaves (or, once
    // every question of the round has its verdict, finishes and shows the result).
    void backRequested() override;
    QCoro::Task<void> leaveFlow();
    // Whether leaving may go on: at once with nothing answered or after the last verdict, else
    // the learner is asked.
    QCoro::Task<bool> confirmLeave();
    // The message of the leave dialog: signed in, or the guest's.
    static QString leaveMessage();

protected:
    void keyPressEvent(QKeyEvent *) override;
    void paintEvent(QPaintEvent *) override;
    void showEvent(QShowEvent *) override;

private:
    void refresh();
    void rebuildActions();
    // After a move to the next question: the answer field takes the keys when the question has
    // one, else the page (a field of the last question that went leaves the focus nowhere). After
    // a verdict the page takes them: the field it came from is closed, and the focus would pass
    // to the next control in line (the bookmark, which Enter would then toggle).
    void takeKeyFocus();
    void takeKeyFocusAfterVerdict();
    bool m_verdictShown = false;
    void showResult(const QList<QuizAnswer> &answers, const QuizOutcome &outcome);
    void closeSelf();
    void onAnswered(bool correct);
    QCoro::Task<void> playClick();

    QuizSource *m_source;
    QuizPageState *m_state;
    AppBar *m_bar;
    QWidget *m_actions;
    QWidget *m_questionActions = nullptr;
    QuizProgressBar *m_progress;
    PetAnswerBuddy *m_buddy = nullptr;
    PetPraiseBubble *m_toastCard = nullptr;
    QuizTimerRow *m_timerRow;
    QScrollArea *m_scroll;
    FeedbackCard *m_feedback;
    QuizBottomBar *m_bottom;
    AudioPlayer *m_clickPlayer = nullptr;
    int m_actionsFor = -1;
    int m_actionsCount = -1;
    int m_answersShown = 0;
    bool m_started = false;
    bool m_leaving = false;
    bool m_done = false;
};
