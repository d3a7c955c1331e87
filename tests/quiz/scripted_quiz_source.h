#pragma once

#include "quiz/quiz_source.h"

#include <QCoroSignal>
#include <QStringList>
#include <QTimer>
#include <stdexcept>

namespace quiztest {

// A gate that held calls wait on: open() lets them through on the next turn of the event loop.
// (A plain signal of its own: awaiting a timer's private-signal timeout binds a null argument.)
class QuizTestGate : public QObject {
    Q_OBJECT
public:
    void open()
    {
        QTimer::singleShot(0, this, [this] { Q_EMIT opened(); });
    }

Q_SIGNALS:
    void opened();
};

// A source that answers from a script and records every call with its arguments.
class ScriptedSource : public QuizSource {
public:
    explicit ScriptedSource(QList<Question> questions, bool again = false)
        : m_questions(std::move(questions))
        , m_again(again)
    { }
    QString title() const override { return titleText; }
    bool timed() const override { return isTimed; }
    bool againRound() const override { return m_again; }
    QCoro::Task<QList<Question>> questions() override { co_return QList<Question>(m_questions); }
    QCoro::Task<AnswerCheck> checkAnswer(Question question, int chosen, std::optional<QString> text) override
    {
        record(QStringLiteral("check %1 %2 %3").arg(question.id).arg(chosen).arg(text.value_or(QStringLiteral("-"))));
        // Held checks stay in flight until the test calls releaseCheck().
        if (holdChecks)
            co_await qCoro(&m_checkGate, &QuizTestGate::opened);
        if (failNext) {
            failNext = false;
            throw std::runtime_error("no luck");
        }
        AnswerCheck c;
        c.correct = text ? *text == question.promptDe : chosen == question.correctIndex;
        c.correctIndex = question.correctIndex;
        // A character to write is judged as the app's sources judge it.
        if (question.qType == QLatin1String("write"))
            c = QuizSource::checkFromQuestion(question, c.correct);
        co_return c;
    }
    QCoro::Task<AnswerCheck> checkWriting(Question question, bool padVerdict, WritingStrokes strokes) override
    {
        record(QStringLiteral("write %1 %2 %3").arg(question.id).arg(padVerdict).arg(strokes.size()));
        AnswerCheck c;
        c.correct = padVerdict;
        co_return c;
    }
    QCoro::Task<std::optional<PreviousSrs>> previousSrs(Question question) override
    {
        Q_UNUSED(question);
        if (holdPrevious)
            co_await qCoro(&m_previousGate, &QuizTestGate::opened);
        co_return previous;
    }
    QCoro::Task<void> gradeSrs(Question question, QString grade) override
    {
        record(QStringLiteral("grade %1 %2").arg(question.id).arg(grade));
        if (failGrade)
            throw std::runtime_error("grade failed");
        co_return;
    }
    QCoro::Task<QuizOutcome> finish(QList<QuizAnswer> answers) override
    {
        record(QStringLiteral("finish %1").arg(answers.size()));
        if (holdFinish)
            co_await qCoro(&m_checkGate, &QuizTestGate::opened);
        if (failFinish)
            throw std::runtime_error("finish refused");
        QuizOutcome o;
        o.total = int(answers.size());
        co_return o;
    }
    QCoro::Task<void> abandon() override
    {
        record(QStringLiteral("abandon"));
        co_return;
    }
    void discard() override { record(QStringLiteral("discard")); }

    // Ends every held check (and a held finish) / previousSrs on the next turn of the event loop.
    void releaseCheck() { m_checkGate.open(); }
    void releasePrevious() { m_previousGate.open(); }

    void record(const QString &call)
    {
        calls << call;
        if (log)
            *log << call;
    }

    QString titleText = QStringLiteral("Scripted");
    QStringList calls;
    // A second record of the calls that outlives the source (the page deletes it on leaving).
    QStringList *log = nullptr;
    bool failNext = false;
    bool isTimed = false;
    bool failGrade = false;
    bool failFinish = false;
    bool holdChecks = false;
    bool holdFinish = false;
    bool holdPrevious = false;
    // What previousSrs answers (none: no grading panel).
    std::optional<PreviousSrs> previous;

private:
    QList<Question> m_questions;
    bool m_again;
    QuizTestGate m_checkGate;
    QuizTestGate m_previousGate;
};

inline Question choiceQuestion(qint64 id, int options = 4, int correct = 1)
{
    Question q;
    q.id = id;
    q.promptDe = QStringLiteral("Frage %1").arg(id);
    for (int i = 0; i < options; ++i)
        q.options << QStringLiteral("o%1").arg(i);
    q.correctIndex = correct;
    return q;
}

inline Question typedQuestion(qint64 id, const QString &type, const QString &prompt)
{
    Question q;
    q.id = id;
    q.qType = type;
    q.promptDe = prompt;
    return q;
}

} // namespace quiztest
