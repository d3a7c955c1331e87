#pragma once

#include <QColor>
#include <QJsonValue>
#include <QString>
#include <QStringList>
#include <optional>

// The text of a key of the exam screens' own rows: the active overlay's text first, else the row
// in the UI language's slot (English when that slot is empty), as stored: no learned-language
// name swapped in, no placeholders filled. Any other key gives what textFor gives.
QString examText(const QString &key);
// The keys whose rows examText reads itself.
const QStringList &examTextKeys();

// The calendar date of a server time stamp: the first 10 characters of the value as text (a
// shorter text whole, null the empty text).
QString datePart(const QJsonValue &value);
// That date as the learner reads it: the solar date in Persian digits in Persian ("۱۴۰۲/۱۲/۱۸"),
// "9 Mar 2024" in English (localDateText); text that is no date as it came.
QString shownDate(const QJsonValue &value);

// "Aufgabe <n>", the number in Persian digits in the Persian UI (the learner's exams and the
// teacher's reviews label tasks alike).
QString examTaskLabel(qint64 number);

// The four skills of a mock exam; each keeps one icon, colour and German name on every screen.
enum class ExamSkill { lesen, listening, writing, sprechen };

// The skill of a kind word of the server's records ("lesen", "listening", "writing", "sprechen").
std::optional<ExamSkill> examSkillFromKind(const QString &kind);
QString examSkillKind(ExamSkill skill);
QString examSkillIcon(ExamSkill skill);
QColor examSkillColor(ExamSkill skill);
// "Lesen", "Hören", "Schreiben", "Sprechen".
QString examSkillGermanName(ExamSkill skill);

// Status colours of the exam screens: done or reviewed, and open or waiting for review.
QColor examDoneColor();
QColor examOpenColor();
// Hints and Persian help texts.
QColor examHintColor();
