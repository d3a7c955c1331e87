#pragma once

#include "ui/values/digits.h"
#include "ui/values/score_band.h"

#include <QColor>
#include <QCoroTask>
#include <QJsonObject>
#include <QJsonValue>
#include <QList>
#include <QString>
#include <QVariant>
#include <exception>
#include <optional>

// Readers of the progress and history records (the data of GET progress and GET history). The
// records are the server's maps, read as they are: a list holding something else than maps drops
// those entries, and a field of the wrong type reads as its default, so no page fails on a record's
// shape.

// correct / total as a fraction; 0 when total is below 1.
double answerRatio(double correct, double total);

// The nearest whole number, halves away from zero.
qint64 roundedScore(double value);

namespace record {
// A number (integer or real), else the default.
double number(const QJsonObject &map, const QString &key, double fallback = 0);
// Whether the key holds a number.
bool hasNumber(const QJsonObject &map, const QString &key);
// A text (a number as its text), else the default.
QString text(const QJsonObject &map, const QString &key, const QString &fallback = QString());
// The map entries of a list field; anything else is an empty list.
QList<QJsonObject> maps(const QJsonObject &map, const QString &key);
// A map field, or none.
std::optional<QJsonObject> map(const QJsonObject &map, const QString &key);
// A whole-number id (a number or a decimal text), or none.
std::optional<qint64> id(const QJsonObject &map, const QString &key);
} // namespace record

// The local category's name for the interface language (de name_de; en name_en, else name_de; fa
// name_fa), or none when the id is missing, the category is not in the local database or the
// lookup fails.
std::optional<QString> localCategoryName(std::optional<qint64> categoryId);
// The same, falling back to the server's Persian name.
QString categoryNameOr(std::optional<qint64> categoryId, const QString &serverName);

// The exam readiness score of a progress record for a target level (A1 … C1).
struct ReadinessFactor {
    QString name; // rating, accuracy, coverage
    int value = 0;
    double weight = 0;
    bool counted = false;
};
struct ReadinessResult {
    bool accuracyCounted = false;
    QList<ReadinessFactor> factors; // rating, accuracy, coverage
    int score = 0;
};
// The levels of the readiness page, in order.
const QStringList &readinessLevels();
ReadinessResult readinessScore(const QJsonObject &record, const QString &target);
// early below 35, building to 59, close to 79, ready from 80.
QString readinessVerdict(int score);

// One GET of a record: its data, or the failure it ended with (never both).
struct FetchedRecord {
    QJsonValue data;
    std::exception_ptr failure;
};
QCoro::Task<FetchedRecord> fetchRecord(QString action);
