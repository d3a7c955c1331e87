#pragma once

#include "quiz/quiz_source.h"

#include <QList>
#include <QObject>
#include <QPointer>
#include <QString>
#include <QStringList>
#include <QTimer>
#include <exception>
#include <optional>

// The state of one question session on the quiz page: the page's copy of the questions, the
// current question and its verdict, the answers in order (again-rounds included), and what the
// page draws from. It drives the source; the page shows what it says. Asynchronous results are
// applied only while the state is active (the page is shown) and their question is current.
class QuizPageState : public QObject {
    Q_OBJECT
public:
    explicit QuizPageState(QuizSource *source, QObject *parent = nullptr);

    QuizSource *source() const { return m_source; }

    // Takes the source's questions (once). With none the state reports noQuestions().
    QCoro::Task<void> load();
    bool loaded() const { return m_loaded; }

    const QList<Question> &questions() const { return m_questions; }
    int index() const { return m_index; }
    // The source's own question count: the answers of the main round.
    int mainRoundSize() const { return m_mainRoundSize; }
    std::optional<Question> current() const;
    const QList<QuizAnswer> &answers() const { return m_answers; }
    const std::optional<AnswerCheck> &check() const { return m_check; }
    int chosen() const { return m_chosen; }
    bool busy() const { return m_busy; }
    bool translationShown() const { return m_translationShown; }
    bool hintShown() const { return m_hintShown; }
    QString typedText() const { return m_typedText; }
    const QStringList &wordTiles() const { return m_wordTiles; }
    const QList<int> &optionOrder() const { return m_optionOrder; }
    const QList<int> &pickedTiles() const { return m_pickedTiles; }
    const std::optional<PreviousSrs> &previousSrs() const { return m_previousSrs; }
    bool waitingForSrs() const { return m_waitingForSrs; }
    std::optional<bool> spokenResult() const { return m_spokenResult; }
    int roundStart() const { return m_roundStart; }

    // Question timer of timed sources: 30 seconds a question, ticking once a second (tests may
    // shorten the tick). At 0 the state answers with what is on screen.
    static constexpr int kQuestionSeconds = 30;
    int secondsLeft() const { return m_secondsLeft; }
    bool timerRunning() const { return m_timer.isActive(); }
    bool powerUpBusy() const { return m_powerUpBusy; }
    void setTickInterval(int ms) { m_timer.setInterval(ms); }
    void restartTimer();
    void onTimerTick();
    // Buys 10 more seconds from the server (action powerup); failures go to failed().
    QCoro::Task<void> useTimePowerUp();
    // Stops the timer (the page closes).
    void stopTimer() { m_timer.stop(); }

    // The spoken part of the current prompt (after U+2063 in the German prompt), read aloud by
    // the narrator 400 ms after the question shows (tests may shorten the delay).
    QString spokenPart() const { return m_spokenPart; }
    bool speechPending() const { return m_speechDelay.isActive(); }
    void setSpeechDelayInterval(int ms) { m_speechDelay.setInterval(ms); }

    // The page closes: nothing more is applied or spoken; the timer and the speech delay stop
    // and the narrator falls silent.
    void close();

    // The options as shown in the UI language: options_en / options_de when they have as many
    // entries as the stored options, else the stored options (a list of another length cannot be
    // judged against the correct index).
    QStringList shownOptions() const;
    // The stored option index shown at a display position; -1 outside the list.
    int storedIndexAt(int displayPosition) const;
    // Whether the current question is answered by tapping options (choice and unknown types).
    bool shownAsChoice() const;

    void setActive(bool active) { m_active = active; }
    bool active() const { return m_active; }

    void setTypedText(const QString &text);
    void setTranslationShown(bool shown);
    void showHint();
    void pickTile(int tileIndex);
    void unpickAt(int position);
    void setSpokenResult(bool right);

    // Resets the state for the current question.
    void prepareQuestion();
    // Judges the current answer (an option's stored index, -1 for "I don't know" or a time-out;
    // the typed or ordered text; or a writing pad's strokes with chosen 0 for its right verdict).
    QCoro::Task<void> submitAnswer(int chosen = -1, std::optional<QString> text = std::nullopt,
        std::optional<WritingStrokes> strokes = std::nullopt);
    // The Check button of fill and order questions.
    QCoro::Task<void> checkTyped();
    // Next question, the again-round, or the finish.
    QCoro::Task<void> next();
    // Has the source finish the main round (its first N answers) and reports finished(); a
    // failure goes to failed() and the page stays as it was.
    QCoro::Task<void> finish();
    // Every question of the source's own round has an answer.
    bool mainRoundAnswered() const { return m_mainRoundSize > 0 && m_answers.size() >= m_mainRoundSize; }
    // The finishing call is in flight.
    bool finishing() const { return m_finishing; }
    // The grading panel: marks the grade on the current answer, sends it when it differs from
    // what the check implied (a right answer graded other than "good"), then moves on; a failed
    // grade is reported through failed() and the flow goes on all the same.
    QCoro::Task<void> onGrade(QString grade);
    QCoro::Task<void> gradeSrs(QString grade);
    // A key press: Enter checks or moves on, 1-4 pick a shown option. True when handled.
    bool onKey(int key);
    // Leaving: waits for the source's abandon after answers (failures ignored), else discards.
    QCoro::Task<void> leave();
    // Leaving needs no confirmation: nothing answered, or the last question judged.
    bool leaveNeedsNoConfirm() const;

Q_SIGNALS:
    void changed();
    // The source gave no question: the page says so and closes.
    void noQuestions();
    void toast(const QString &message);
    void failed(std::exception_ptr error);
    // An answer was judged (for the page's feedback: tick, click sound).
    void answered(bool correct);
    void finished(QList<QuizAnswer> mainRound, QuizOutcome outcome);

private:
    QCoro::Task<void> loadPreviousSrs(Question question, int index);

    QPointer<QuizSource> m_source;
    bool m_loaded = false;
    bool m_active = true;
    QList<Question> m_questions;
    int m_mainRoundSize = 0;
    int m_index = 0;
    QList<QuizAnswer> m_answers;
    std::optional<AnswerCheck> m_check;
    int m_chosen = -1;
    bool m_busy = false;
    bool m_translationShown = false;
    bool m_hintShown = false;
    QString m_typedText;
    QStringList m_wordTiles;
    QList<int> m_optionOrder;
    QList<int> m_pickedTiles;
    std::optional<PreviousSrs> m_previousSrs;
    bool m_waitingForSrs = false;
    std::optional<bool> m_spokenResult;
    int m_roundStart = 0;
    QTimer m_timer;
    QTimer m_speechDelay;
    QString m_spokenPart;
    bool m_finishing = false;
    int m_secondsLeft = kQuestionSeconds;
    bool m_powerUpBusy = false;
    // Moves on with every question shown, so a late reply can tell it is stale.
    quint64 m_questionSerial = 0;
};
