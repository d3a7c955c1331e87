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

// The prompt shown when today's practice is used up: a guest is asked to sign up or log in. The
// message (a server's refusal text) is not shown in that prompt.
QCoro::Task<void> onPracticeLimitReached(QWidget *screen, std::optional<QString> message = std::nullopt);

// Opens a local practice round: asks the builder for at most count questions (fewer when less
// practice is left today); with none left the practice-limit prompt, with no question the toast
// quiz_none_left, and when the builder throws an error toast (the failure is reported as a client
// error) and no quiz page. Completes when the quiz page has closed.
QCoro::Task<void> startPractice(QWidget *screen, QString kind, QuestionBuilder builder, QString title, int count = 10,
    std::optional<qint64> categoryId = std::nullopt, std::optional<QString> level = std::nullopt);
