#pragma once

#include "core/srs_state.h"
#include "db/question.h"

#include <QCoroTask>
#include <QList>
#include <QObject>
#include <QString>
#include <memory>
#include <optional>

// The verdict on one answer; built by a source and never changed afterwards.
struct AnswerCheck {
    bool correct = false;
    // The right option in the question's stored option list; -1 when the source does not know it.
    int correctIndex = -1;
    // The right answer as text, shown under a wrong answer when not empty.
    std::optional<QString> correctText;
    std::optional<QString> explanationFa;
    std::optional<QString> explanationEn;
    std::optional<QString> explanationDe;
};

// One answer as the quiz page collects it, in the order answered (again-round answers included).
//   chosen: the stored option index; -1 for "I don't know" and for a time-out without a choice;
//           for spoken and written answers 0 when the learner's own check said right, 1 otherwise.
//   text:   the typed answer (fill, trimmed) or the picked words joined by single spaces (order);
//           none for every other type.
struct QuizAnswer {
    Question question;
    int chosen = -1;
    std::optional<QString> text;
    AnswerCheck check;
    // "again", "hard", "good" or "easy" once the learner tapped a grade; none before.
    std::optional<QString> grade;
};

// The result of a finished session.
struct QuizOutcome {
    int correct = 0;
    int total = 0;
    std::optional<int> points;
    std::optional<int> streak;
    // The answers were stored on the device and will be sent later.
    bool queued = false;
};

// What a writing pad recorded: for each character its strokes, each a list of integers.
using WritingStrokes = QList<QList<QList<int>>>;

// One question session behind the quiz page: where the questions come from, where answers are
// judged, where grades go and what is sent at the end. The page keeps the source for the whole
// session and calls nothing else of it than what is declared here.
//
// Arguments of checkAnswer by question type (sources rely on it):
//   choice and unknown types: chosen = stored option index (never the shuffled display index);
//   fill: chosen -1, text = typed text trimmed (empty only on a time-out);
//   order: chosen -1, text = picked words joined by single spaces (empty only on a time-out);
//   speak: chosen 0 when the pronunciation check said right, 1 when wrong or timed out;
//   "I don't know" and every other time-out (write included): chosen -1, no text.
// A drawing finished on the writing pad goes to checkWriting instead.
//
// Grades: a source that keeps spaced-repetition data records a right answer as "good" and a
// wrong one as "again" while checking it; the page calls gradeSrs only to replace that ("again",
// "hard" or "easy" after a right answer), never after a wrong answer and never with "good".
//
// Failures: checkAnswer, checkWriting, gradeSrs and finish may throw ApiError or any other
// exception; the page shows it and keeps its state. A failing previousSrs counts as none.
class QuizSource : public QObject {
    Q_OBJECT
public:
    explicit QuizSource(QObject *parent = nullptr);
    ~QuizSource() override;

    // Flags; a source answers the same for its whole life.
    virtual QString title() const = 0;
    // A 30-second countdown runs for each question.
    virtual bool timed() const { return false; }
    // The app bar offers the pinyin chart: by default while the learned language is Chinese.
    virtual bool pinyinHelp() const { return m_pinyinHelp; }
    // Questions answered wrong come back once after the last one.
    virtual bool againRound() const { return false; }
    // The session summary counts due questions in the local database instead of asking the server.
    virtual bool isLocal() const { return false; }

    // Called once; the page works on its own copy.
    virtual QCoro::Task<QList<Question>> questions() = 0;
    virtual QCoro::Task<AnswerCheck> checkAnswer(Question question, int chosen, std::optional<QString> text) = 0;
    // By default the pad's own verdict stands; the check then knows no option and no text.
    virtual QCoro::Task<AnswerCheck> checkWriting(Question question, bool padVerdict, WritingStrokes strokes);
    // None (the default) means no grading panel for this answer.
    virtual QCoro::Task<std::optional<PreviousSrs>> previousSrs(Question question);
    // The default does nothing.
    virtual QCoro::Task<void> gradeSrs(Question question, QString grade);
    // Gets the main round's answers only (the first N, N = the number of the source's questions).
    virtual QCoro::Task<QuizOutcome> finish(QList<QuizAnswer> answers) = 0;
    // The learner left after answering at least one question; the page waits and ignores failures.
    virtual QCoro::Task<void> abandon();
    // The learner left before answering anything; the page does not wait.
    virtual void discard() { }
    // The next round of the same kind (the result page's Again), or none.
    virtual QCoro::Task<std::unique_ptr<QuizSource>> nextRound();

    // Whether nextRound may give a round at all (the result page shows Again only then).
    virtual bool offersNextRound() const { return false; }

protected:
    // False once the signed-in user or the learned language changed since the source was built:
    // late replies of the session are then dropped and nothing is stored for the new user.
    bool stillCurrent() const;
    // An answer check made from what the question itself knows (its correct index and, for typed
    // answers, the expected text, and its explanations).
    static AnswerCheck checkFromQuestion(const Question &question, bool correct);

private:
    bool m_pinyinHelp = false;
    quint64 m_generation = 0;
};
