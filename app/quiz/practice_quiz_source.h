#pragma once

#include "db/question.h"
#include "quiz/start_practice.h"

#include <QList>
#include <QObject>
#include <QString>
#include <optional>

// The quiz source of a practice round on the device: answers are graded against the stored
// question, recorded in the local progress and appended to one row of the offline answer queue,
// which the synchronisation sends once the round has ended.
class PracticeQuizSource : public QObject {
    Q_OBJECT
public:
    PracticeQuizSource(QString kind, std::optional<qint64> categoryId, std::optional<QString> level,
                       QList<Question> questions, QuestionBuilder builder, QString title, QObject *parent = nullptr);
    // A round that ends without submit (the page was closed) still lets its row be sent.
    ~PracticeQuizSource() override;

    QString kind() const { return m_kind; }
    std::optional<qint64> categoryId() const { return m_categoryId; }
    std::optional<QString> level() const { return m_level; }
    const QList<Question> &questions() const { return m_questions; }
    QString title() const { return m_title; }
    QString clientId() const { return m_clientId; }
    bool submitted() const { return m_submitted; }

    // Grades one answer (a typed text, or the chosen index) and records it; true when right.
    bool answer(const Question &question, int chosen, const std::optional<QString> &typed = std::nullopt);
    // Ends the round: the queue row may be sent; the waiting count is recounted and, online, a
    // quiet synchronisation starts.
    void submit();
    // The questions of the next round of the same kind, within what is left today.
    QList<Question> nextRound(int count) const;

private:
    QString m_kind;
    std::optional<qint64> m_categoryId;
    std::optional<QString> m_level;
    QList<Question> m_questions;
    QuestionBuilder m_builder;
    QString m_title;
    QString m_clientId;
    bool m_submitted = false;
};
