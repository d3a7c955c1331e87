#pragma once

#include "quiz/quiz_source.h"

#include <QStringList>
#include <stdexcept>

namespace quiztest {

// A source that answers from a script and records every call with its arguments.
class ScriptedSource : public QuizSource {
public:
    explicit ScriptedSource(QList<Question> questions, bool again = false)
        : m_questions(std::move(questions))
        , m_again(again)
    { }
    QString title() const override { return QStringLiteral("Scripted"); }
    bool timed() const override { return isTimed; }
    bool againRound() const override { return m_again; }
    QCoro::Task<QList<Question>> questions() override { co_return QList<Question>(m_questions); }
    QCoro::Task<AnswerCheck> checkAnswer(Question question, int chosen, std::optional<QString> text) override
    {
        calls << QStringLiteral("check %1 %2 %3").arg(question.id).arg(chosen).arg(text.value_or(QStringLiteral("-")));
        if (failNext) {
            failNext = false;
            throw std::runtime_error("no luck");
        }
        AnswerCheck c;
        c.correct = text ? *text == question.promptDe : chosen == question.correctIndex;
        c.correctIndex = question.correctIndex;
        co_return c;
    }
    QCoro::Task<void> gradeSrs(Question question, QString grade) override
    {
        calls << QStringLiteral("grade %1 %2").arg(question.id).arg(grade);
        if (failGrade)
            throw std::runtime_error("grade failed");
        co_return;
    }
    QCoro::Task<QuizOutcome> finish(QList<QuizAnswer> answers) override
    {
        calls << QStringLiteral("finish %1").arg(answers.size());
        QuizOutcome o;
        o.total = int(answers.size());
        co_return o;
    }
    QCoro::Task<void> abandon() override
    {
        calls << QStringLiteral("abandon");
        co_return;
    }
    void discard() override { calls << QStringLiteral("discard"); }

    QStringList calls;
    bool failNext = false;
    bool isTimed = false;
    bool failGrade = false;

private:
    QList<Question> m_questions;
    bool m_again;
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
