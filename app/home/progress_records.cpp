/*
 * Reads single fields out of the server's progress and history maps and computes the exam
 * readiness score. A missing or mistyped field becomes a default or none in the record readers.
 * Category names are looked up in the local database first, with the server's name as the
 * fallback. readinessScore weighs rating, accuracy and coverage into one number, which
 * readinessVerdict turns into a word. fetchRecord returns a failed request as a value, so its
 * caller can await it without a try block.
 */
#include "home/progress_records.h"

#include "api/api_client.h"
#include "db/content_repository.h"
#include "ui/ui_language.h"
#include "ui/values/digits.h"
#include "ui/values/json_values.h"

#include <QStringList>
#include <cmath>


// Totals of 0 or less give 0.0, so 0 of 0 answers does not become NaN; 3 of 4 gives 0.75.
double answerRatio(double correct, double total)
{
    return total < 1 ? 0.0 : correct / total;
}


qint64 roundedScore(double value)
{
    // llround has no defined result for NaN or infinity, so both become 0.
    if (!std::isfinite(value))
        return 0;
    return qint64(std::llround(value));
}

namespace record {

double number(const QJsonObject &map, const QString &key, double fallback)
{
    const QJsonValue v = map.value(key);
    return v.isDouble() ? v.toDouble() : fallback;
}

bool hasNumber(const QJsonObject &map, const QString &key)
{
    return map.value(key).isDouble();
}

QString text(const QJsonObject &map, const QString &key, const QString &fallback)
{
    const QJsonValue v = map.value(key);
    if (v.isString())
        return v.toString();
    if (v.isDouble())
        return asText(v);
    return fallback;
}

QList<QJsonObject> maps(const QJsonObject &map, const QString &key)
{
    return asMapItems(map.value(key));
}

std::optional<QJsonObject> map(const QJsonObject &map, const QString &key)
{
    const QJsonValue v = map.value(key);
    if (!v.isObject())
        return std::nullopt;
    return v.toObject();
}

std::optional<qint64> id(const QJsonObject &map, const QString &key)
{
    const QJsonValue v = map.value(key);
    if (v.isDouble())
        return asWhole(v, wholeInt64Range);
    if (v.isString()) {
        bool ok = false;
        // The trimmed text must be a whole number in full: " 42 " gives 42, while "4.2" or an
        // empty text yields none.
        const qint64 n = v.toString().trimmed().toLongLong(&ok);
        if (ok)
            return n;
    }
    return std::nullopt;
}

} // namespace record

std::optional<QString> localCategoryName(std::optional<qint64> categoryId)
{
    if (!categoryId)
        return std::nullopt;
    std::optional<PracticeCategory> row;
    // A failing lookup counts as an unknown category, so categoryNameOr still has the server's
    // name to show.
    try {
        row = ContentRepository::instance().categoryById(*categoryId);
    } catch (...) {
        return std::nullopt;
    }
    if (!row)
        return std::nullopt;
    switch (uiLang()) {
    case Lang::de:
        return row->nameDe;
    case Lang::en:
        return row->nameEn ? *row->nameEn : row->nameDe;
    case Lang::fa:
        break;
    }
    return row->nameFa;
}

QString categoryNameOr(std::optional<qint64> categoryId, const QString &serverName)
{
    return localCategoryName(categoryId).value_or(serverName);
}

const QStringList &readinessLevels()
{
    static const QStringList levels { QStringLiteral("A1"), QStringLiteral("A2"), QStringLiteral("B1"),
        QStringLiteral("B2"), QStringLiteral("C1") };
    return levels;
}

// Worked example: target B2, level A2, overall 80, accuracy 70 from 5 attempts and 6 of 8 aspects
// practised give the factors 20, 70 and 75, so 9 + 28 + 11.25 = 48.25 and a score of 48.
ReadinessResult readinessScore(const QJsonObject &rec, const QString &target)
{
    const QStringList &levels = readinessLevels();
    const int t = int(levels.indexOf(target));
    const QJsonValue levelValue = rec.value(QStringLiteral("level"));
    const QString level = levelValue.isNull() || levelValue.isUndefined() ? QStringLiteral("A1") : asText(levelValue);
    const int u = int(levels.indexOf(level));
    const qint64 overall = asInt(rec.value(QStringLiteral("overall_rating")));

    ReadinessFactor rating { QStringLiteral("rating"), 0, 0.45, true };
    // Each step up to a higher target costs 30 points, down to 0 at the lowest: B2 from A2 is two
    // steps, so 80 becomes 20. A target at or below the learner's level adds 10, capped at 100.
    rating.value = int(t > u ? std::max<qint64>(0, overall - 30 * (t - u)) : std::min<qint64>(100, overall + 10));

    ReadinessFactor accuracy { QStringLiteral("accuracy"), 0, 0.40, false };
    for (const QJsonObject &entry : asMapItems(rec.value(QStringLiteral("level_breakdown")))) {
        if (asText(entry.value(QStringLiteral("level"))) != target)
            continue;
        const QJsonValue acc = entry.value(QStringLiteral("accuracy"));
        // Fewer than three attempts, or no accuracy value, leave the factor uncounted instead of
        // counting it as 0.
        if (asInt(entry.value(QStringLiteral("attempts"))) >= 3 && !acc.isNull() && !acc.isUndefined()) {
            accuracy.counted = true;
            accuracy.value = int(asInt(acc));
        }
        break; // only the first entry of the level counts
    }

    const QList<QJsonObject> aspects = asMapItems(rec.value(QStringLiteral("aspect_ratings")));
    int practised = 0;
    for (const QJsonObject &a : aspects)
        if (asInt(a.value(QStringLiteral("attempts"))) > 0)
            ++practised;
    // A record without aspects divides by 1 and gets a coverage of 0.
    const int n = aspects.isEmpty() ? 1 : int(aspects.size());
    ReadinessFactor coverage { QStringLiteral("coverage"), int(roundedScore(100.0 * practised / n)), 0.15, true };

    ReadinessResult result;
    result.factors = { rating, accuracy, coverage };
    result.accuracyCounted = accuracy.counted;
    double sum = 0, weights = 0;
    for (const ReadinessFactor &f : result.factors) {
        if (!f.counted)
            continue;
        // Dividing by the weights in use shares out a left-out accuracy: factors 20 and 75 give
        // 20.25 / 0.60 = 33.75, so 34.
        sum += f.value * f.weight;
        weights += f.weight;
    }
    result.score = int(roundedScore(weights > 0 ? sum / weights : 0));
    return result;
}

QString readinessVerdict(int score)
{
    if (score >= 80)
        return QStringLiteral("ready");
    if (score >= 60)
        return QStringLiteral("close");
    if (score >= 35)
        return QStringLiteral("building");
    return QStringLiteral("early");
}

// The action is taken by value so that the coroutine frame owns it across the await.
QCoro::Task<FetchedRecord> fetchRecord(QString action)
{
    FetchedRecord out;
    try {
        out.data = co_await ApiClient::instance().get(action);
    } catch (...) {
        out.failure = std::current_exception();
    }
    co_return out;
}
