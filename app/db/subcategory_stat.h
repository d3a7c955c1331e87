#pragma once

#include <QString>
#include <optional>

// One subtopic of a practice topic: the questions of one subcategory with the learner's progress.
struct SubcategoryStat {
    // The subcategory as the questions store it (Persian).
    QString name;
    std::optional<QString> en;
    std::optional<QString> de;
    qint64 n = 0;
    // Mastered (answered right at least once), in the mistakes, mastered and not in the mistakes.
    qint64 done = 0;
    qint64 wrong = 0;
    qint64 ok = 0;
};
