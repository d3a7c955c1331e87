#pragma once

#include <QHash>
#include <QJsonObject>
#include <QWidget>
#include <functional>
#include <optional>

class CitizenshipMockExamState;
class ChosenAnswers;

// The result of a graded mock exam as the exam page shows it: the time-up note, the pass or fail
// card with the score and both pass marks, the review filter and one card per reviewed question.
// The grading is the server's; the view only joins it with the exam's questions and answers.
// onClose closes the exam page (both closing buttons).
QWidget *buildResultView(CitizenshipMockExamState *state, std::function<void()> onClose);

// One reviewed question: its tag and verdict, picture, German prompt, translation, the options
// marked right, wrong (the learner's) or idle, the not-answered line and the explanation of the
// UI language. Null when the question is not among the exam's.
QWidget *reviewCard(const QJsonObject &item, const QHash<qint64, QJsonObject> &questions, const ChosenAnswers &answers);
