#pragma once

#include "quiz/quiz_source.h"
#include "quiz/start_practice.h"

#include <QList>
#include <QString>
#include <optional>

// The quiz source of a practice round on the device: answers are judged against the stored
// question, recorded in the local progress and appended to one row of the offline answer queue
// (opened when the source is built), which the synchronisation sends once the round has ended.
// Kinds: "quiz" (topic practice), "review" (mistakes), "srs" (due review, with an again-round).
class PracticeQuizSource : public QuizSource {
    Q_OBJECT
public:
    PracticeQuizSource(QString kind, std::optional<qint64> categoryId, std::optional<QString> level,
        QList<Question> questions, QuestionBuilder builder, QString title, QObject *parent = nullptr);
    // A round that ends without finish (the page was closed) still lets its row be sent.
    ~PracticeQuizSource() override;

    QString kind() const { return m_kind; }
    std::optional<qint64> categoryId() const { return m_categoryId; }
    std::optional<QString> level() const { return m_level; }
    QString clientId() const { return m_clientId; }
    bool closed() const { return m_closed; }
    const QList<Question> &questionList() const { return m_questions; }
    // How many questions the next round asks its builder for (10 unless the opener asked otherwise).
    void setRoundSize(int count) { m_roundSize = qMax(1, count); }

    QString title() const override { return m_title; }
    bool againRound() const override { return m_kind == QLatin1String("srs"); }
    bool isLocal() const override { return true; }
    bool offersNextRound() const override { return bool(m_builder); }

    QCoro::Task<QList<Question>> questions() override;
    // Judges and records in one transaction: the queued answer and the local progress are written
    // together or not at all. Database failures reach the caller.
    QCoro::Task<AnswerCheck> checkAnswer(Question question, int chosen, std::optional<QString> text) override;
    QCoro::Task<std::optional<PreviousSrs>> previousSrs(Question question) override;
    QCoro::Task<void> gradeSrs(Question question, QString grade) override;
    // Closes the queue row (ready to send), recounts the waiting answers and, online, starts a
    // quiet synchronisation without waiting for it. The outcome is always queued, without points.
    QCoro::Task<QuizOutcome> finish(QList<QuizAnswer> answers) override;
    // Leaving after some answers closes the row at once, like finish, so they are sent soon.
    QCoro::Task<void> abandon() override;
    void discard() override;
    // A new round of the same kind from the builder (a new queue row), or none when it gives none.
    QCoro::Task<std::unique_ptr<QuizSource>> nextRound() override;

    // The judgement alone: typed text by the accepted answers, speak by chosen 0, otherwise the
    // stored correct index.
    static bool isRightAnswer(const Question &question, int chosen, const std::optional<QString> &text);

private:
    void closeRow();

    QString m_kind;
    std::optional<qint64> m_categoryId;
    std::optional<QString> m_level;
    QList<Question> m_questions;
    QuestionBuilder m_builder;
    QString m_title;
    QString m_clientId;
    bool m_closed = false;
    int m_roundSize = 10;
};
