#pragma once

#include "db/question.h"

#include <QHash>
#include <QJsonObject>
#include <QList>
#include <QString>

class QWidget;

// The learner's answers by question id, in list order (a later answer for an id replaces an
// earlier one): questionId, else question_id, as a number or a decimal text; 0 when neither reads.
QHash<qint64, QJsonObject> answersByQuestionId(const QList<QJsonObject> &answers);

// What the learner answered: the skipped text, the typed text, the chosen option, or "–".
QString reviewAnswerText(const Question &question, const QJsonObject &answer);
// The right answer: the expected text of a typed question, else the option at correct_index, else
// empty.
QString reviewCorrectText(const Question &question);
// The explanation of the UI language, else Persian, English, German in turn; a present but empty
// one stays empty.
QString reviewExplanation(const Question &question);

// One reviewed question: status icon and prompt, the learner's answer, the right one when the
// answer was not right, and the explanation.
QWidget *quizReviewCard(const Question &question, const QJsonObject &answer);
