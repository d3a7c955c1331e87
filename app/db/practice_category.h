#pragma once

#include <QString>
#include <optional>

// One practice topic: a question category of one level with the learner's progress in it.
struct PracticeCategory {
    qint64 id = 0;
    QString slug;
    QString nameFa;
    QString nameDe;
    std::optional<QString> nameEn;
    std::optional<QString> color;
    // Questions, answered right (mastered and not in the mistakes), answered wrong (in the mistakes).
    qint64 n = 0;
    qint64 ok = 0;
    qint64 wrong = 0;
    // The topic exists on the server only (the practice hub's extra topics).
    bool onlineOnly = false;
    bool selected = false;
};
