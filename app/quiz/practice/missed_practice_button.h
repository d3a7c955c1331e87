#pragma once

#include "db/question.h"
#include "quiz/start_practice.h"

#include <QCoroTask>
#include <QList>
#include <QWidget>

class AppButton;

// A builder that, asked for n questions, gives the first n of the list (all when it is shorter).
QuestionBuilder takeFirst(QList<Question> questions);

// Practises the questions of those ids (distinct, in order): from the local bank, the missing ones
// from the server when online; the practice starts with what was found.
QCoro::Task<void> practiseMissedQuestions(QWidget *screen, QList<qint64> ids);

// The result screens' offer to practise the missed questions; nothing (and no space) without any.
class MissedPracticeButton : public QWidget {
    Q_OBJECT
public:
    explicit MissedPracticeButton(QList<qint64> missedIds, QWidget *parent = nullptr);
    // The distinct ids in the order of their first occurrence.
    QList<qint64> distinctIds() const { return m_ids; }
    AppButton *button() const { return m_button; }

private:
    QList<qint64> m_ids;
    AppButton *m_button = nullptr;
};
