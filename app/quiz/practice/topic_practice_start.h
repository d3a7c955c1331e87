#pragma once

#include "db/practice_category.h"

#include <QCoroTask>
#include <QJsonObject>
#include <QString>
#include <QStringList>
#include <optional>

class QWidget;

// How many questions of a topic (or subtopic) are in each practice mode.
struct PracticeModeCounts {
    qint64 correct = 0;
    qint64 fresh = 0;
    qint64 wrong = 0;
};

// The modes the start dialog offers when the chosen mode has nothing left, in order: for "new"
// wrong (when any), else correct; for "wrong" new then correct; for "correct" new then wrong.
QStringList practiceStartChoices(const QString &mode, const PracticeModeCounts &counts);
// The dialog offers the reset only when something was answered.
inline bool practiceStartOffersReset(const PracticeModeCounts &counts)
{
    return counts.correct + counts.wrong > 0;
}
// The count of a mode: wrong, correct, or new for anything else.
qint64 practiceModeCount(const QString &mode, const PracticeModeCounts &counts);

// Starts a practice round on a topic (optionally one subcategory) in a mode ("new", "wrong",
// "correct"): guests are asked first (the citizenship topic needs an account); the local bank
// when the level is downloaded and the topic is not server-only, else the server. When the mode
// has nothing left the start dialog offers the other modes or a reset. Every step after a wait
// stops quietly once the screen is gone.
QCoro::Task<void> startTopicPractice(QWidget *screen, PracticeCategory category, QString level, QString title,
    QString mode = QStringLiteral("new"), std::optional<QString> subcategory = std::nullopt);
// The server round: GET questions (v 2) for the topic, mode and UI language.
QCoro::Task<void> startOnlineTopicPractice(QWidget *screen, PracticeCategory category, QString level,
    std::optional<QString> subcategory, QString title, QString mode = QStringLiteral("new"));
// The start dialog; the chosen mode, "reset", or none when dismissed.
QCoro::Task<std::optional<QString>> showPracticeStartSheet(QWidget *screen, QString mode, PracticeModeCounts counts);
// Resets the topic's progress on the server and then on the device. Answers still waiting on the
// device are sent first; while any are left after that, nothing is reset (they would count after
// the reset). Returns whether the reset was done.
QCoro::Task<bool> resetTopicProgress(
    QWidget *screen, QString level, PracticeCategory category, std::optional<QString> subcategory);
// Stores the resume topic ({cat, sub, title, level}) under meta last_topic.
void saveLastTopic(const QJsonObject &topic);
