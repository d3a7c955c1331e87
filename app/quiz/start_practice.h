#pragma once

#include "db/question.h"

#include <QCoroTask>
#include <QList>
#include <QString>
#include <functional>
#include <optional>

class QWidget;

// Gives up to that many questions for a practice round.
using QuestionBuilder = std::function<QList<Question>(int count)>;

// The daily practice cap: 30 questions for a guest; for a signed-in learner the cap the server
// last sent (meta practice_cap), none when it sent none.
std::optional<int> practiceDailyCap();
// Practice answers counted today: the server's count of the last pull (signed-in learners, same
// day) plus the answers given on this device since.
int practiceUsedToday();
// The questions left today, within 0 and the cap; none when there is no cap.
std::optional<int> practiceLeftToday();

// The prompt shown when today's practice is used up: a guest is asked to sign up or log in.
QCoro::Task<void> onPracticeLimitReached(QWidget *screen);

// Opens a local practice round: asks the builder for at most count questions (fewer when less
// practice is left today); with none left the practice-limit prompt, with no question the toast
// quiz_none_left. Completes when the quiz page has closed.
QCoro::Task<void> startPractice(QWidget *screen, QString kind, QuestionBuilder builder, QString title, int count = 10,
                                std::optional<qint64> categoryId = std::nullopt,
                                std::optional<QString> level = std::nullopt);
