#pragma once

#include "quiz/quiz_source.h"

#include <QJsonObject>
#include <optional>

// The question sources of server sessions (judged by quiz_answer) and of the two local ones (a
// single question and the vocabulary exam, judged on the device). None of them keeps state
// between calls; none offers a next round.

// A server answer map as a verdict: correct only for the boolean true; correct_index read as an
// integer (numeric text too when lenientIndex), -1 when absent.
AnswerCheck answerCheckFromServer(const QJsonObject &answer, bool lenientIndex);

// A server topic session (context solo). A failed solo_submit that the server did not refuse (no
// connection, a time-out, a server fault) is kept in the Outbox to be booked later, and the
// outcome says so (queued, no points); a refusal is thrown.
class SessionQuizSource : public QuizSource {
    Q_OBJECT
public:
    SessionQuizSource(QString title, QList<Question> questions, std::optional<QString> sessionId, qint64 categoryId,
        QString level, QObject *parent = nullptr);
    QString title() const override { return m_title; }
    QCoro::Task<QList<Question>> questions() override;
    QCoro::Task<AnswerCheck> checkAnswer(Question question, int chosen, std::optional<QString> text) override;
    QCoro::Task<std::optional<PreviousSrs>> previousSrs(Question question) override;
    QCoro::Task<void> gradeSrs(Question question, QString grade) override;
    QCoro::Task<QuizOutcome> finish(QList<QuizAnswer> answers) override;

private:
    QString m_title;
    QList<Question> m_questions;
    std::optional<QString> m_sessionId;
    qint64 m_categoryId;
    QString m_level;
};

// The daily challenge (context daily), timed.
class DailyQuizSource : public QuizSource {
    Q_OBJECT
public:
    // The title defaults to the "Daily challenge" text.
    DailyQuizSource(QList<Question> questions, QString sessionId, QString title = QString(), QObject *parent = nullptr);
    QString title() const override { return m_title; }
    bool timed() const override { return true; }
    QCoro::Task<QList<Question>> questions() override;
    QCoro::Task<AnswerCheck> checkAnswer(Question question, int chosen, std::optional<QString> text) override;
    QCoro::Task<AnswerCheck> checkWriting(Question question, bool padVerdict, WritingStrokes strokes) override;
    QCoro::Task<std::optional<PreviousSrs>> previousSrs(Question question) override;
    QCoro::Task<void> gradeSrs(Question question, QString grade) override;
    QCoro::Task<QuizOutcome> finish(QList<QuizAnswer> answers) override;

private:
    QList<Question> m_questions;
    QString m_sessionId;
    QString m_title;
};

// A course homework quiz (context homework).
class HomeworkQuizSource : public QuizSource {
    Q_OBJECT
public:
    HomeworkQuizSource(
        QList<Question> questions, QString title, qint64 homeworkId, QString sessionId, QObject *parent = nullptr);
    QString title() const override { return m_title; }
    QCoro::Task<QList<Question>> questions() override;
    QCoro::Task<AnswerCheck> checkAnswer(Question question, int chosen, std::optional<QString> text) override;
    QCoro::Task<AnswerCheck> checkWriting(Question question, bool padVerdict, WritingStrokes strokes) override;
    QCoro::Task<std::optional<PreviousSrs>> previousSrs(Question question) override;
    QCoro::Task<void> gradeSrs(Question question, QString grade) override;
    QCoro::Task<QuizOutcome> finish(QList<QuizAnswer> answers) override;

private:
    QList<Question> m_questions;
    QString m_title;
    qint64 m_homeworkId;
    QString m_sessionId;
};

// One question from a home card, judged on the device; nothing is sent.
class SingleQuestionSource : public QuizSource {
    Q_OBJECT
public:
    SingleQuestionSource(Question question, QString title, QObject *parent = nullptr);
    QString title() const override { return m_title; }
    QCoro::Task<QList<Question>> questions() override;
    QCoro::Task<AnswerCheck> checkAnswer(Question question, int chosen, std::optional<QString> text) override;
    QCoro::Task<QuizOutcome> finish(QList<QuizAnswer> answers) override;

private:
    Question m_question;
    QString m_title;
};

// The vocabulary exam: question ids are vocabulary ids; judged on the device, the results are
// sent at the end (vocab_exam_submit; kept in the Outbox when the server cannot take them).
class VocabExamSource : public QuizSource {
    Q_OBJECT
public:
    // The title defaults to the "Vocabulary exam" text.
    explicit VocabExamSource(QList<Question> questions, QString title = QString(), QObject *parent = nullptr);
    QString title() const override { return m_title; }
    QCoro::Task<QList<Question>> questions() override;
    QCoro::Task<AnswerCheck> checkAnswer(Question question, int chosen, std::optional<QString> text) override;
    QCoro::Task<QuizOutcome> finish(QList<QuizAnswer> answers) override;

private:
    QString m_title;
    QList<Question> m_questions;
};
