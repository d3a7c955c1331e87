/*
 * Grades a finished word game from the counts in its finish body and sorts failed requests by
 * whether they are worth another try. scoreFinish() has stars() pick a tier by game and mode, then
 * wraps it in the fixed result shape, while queueScore() reduces the same body to one number. Both
 * read their counts through finishCount(), so absent and mistyped values are treated alike.
 * Nothing is kept between calls.
 */
#include "games/offline_game_scorer.h"

#include "api/api_error.h"
#include "ui/values/json_values.h"

#include <QJsonArray>
#include <QJsonValue>
#include <cmath>

namespace {

double finishCount(const QJsonObject &body, const char *key)
{
    // An absent or null count is 0, but a string such as "5" throws instead of being converted.
    // Fractions survive, so callers truncate where they need whole numbers.
    const QJsonValue v = body.value(QLatin1String(key));
    if (v.isUndefined() || v.isNull())
        return 0;
    if (!v.isDouble())
        throw JsonTypeError(std::string("finish body: ") + key + " is not a number");
    return v.toDouble();
}

} // namespace

int searchGridWords(int size)
{
    switch (size) {
    case 6: return 4;
    case 8: return 6;
    case 10: return 8;
    case 12: return 10;
    default: return 6;
    }
}

namespace {

int starTier(double value, double three, double two)
{
    // The higher bar is tested first, so three must not lie below two. With bars 22 and 14, a
    // value of 22 gives 3, 21 gives 2 and 13 gives 1.
    return value >= three ? 3 : value >= two ? 2 : 1;
}

} // namespace

QJsonObject OfflineGameScorer::baseResult(int stars)
{
    return QJsonObject {
        {QStringLiteral("stars"), stars},
        {QStringLiteral("points"), 0},
        {QStringLiteral("new_best"), false},
        {QStringLiteral("streak"), QJsonObject {{QStringLiteral("current"), 0}, {QStringLiteral("best"), 0}}},
        {QStringLiteral("board"),
            QJsonObject {{QStringLiteral("rows"), QJsonArray()}, {QStringLiteral("my_rank"), QJsonValue::Null},
                {QStringLiteral("my_stars"), QJsonValue::Null}}},
    };
}

int OfflineGameScorer::stars(const QString &game, const QJsonObject &body)
{
    const QString mode = asText(body.value(QStringLiteral("mode")));
    const bool daily = mode == QLatin1String("daily");
    if (game == QLatin1String("rain"))
        return daily ? starTier(finishCount(body, "correct"), 22, 14) : starTier(finishCount(body, "correct"), 40, 20);
    if (game == QLatin1String("search")) {
        if (mode == QLatin1String("time"))
            return starTier(finishCount(body, "found"), 14, 8);
        const int size = daily ? 8 : int(std::trunc(finishCount(body, "size")));
        const double hints = finishCount(body, "hints");
        const double ms = finishCount(body, "ms");
        // Size 8 hides 6 words, so up to 54000 ms without hints earns 3. A slower finish or a
        // single hint gives 2, two hints give 1.
        if (hints == 0 && ms <= searchGridWords(size) * 9000.0)
            return 3;
        return hints <= 1 ? 2 : 1;
    }
    if (mode == QLatin1String("time"))
        return starTier(finishCount(body, "matched"), 14, 8);
    if (mode == QLatin1String("marathon"))
        return starTier(finishCount(body, "matched"), 30, 18);
    const double pairs = daily ? 8 : std::trunc(finishCount(body, "size"));
    // Moves per pair, where lower is better; below one pair the 9.0 misses both bars and avoids
    // dividing by zero. With 8 pairs outside blind mode, 12 moves (1.5) give 3 stars, 19 (2.375)
    // give 2 and 20 (2.5) give 1.
    const double ratio = pairs < 1 ? 9.0 : finishCount(body, "moves") / pairs;
    const bool blind = mode == QLatin1String("blind");
    if (ratio <= (blind ? 2.0 : 1.6))
        return 3;
    return ratio <= (blind ? 3.0 : 2.4) ? 2 : 1;
}

QJsonObject OfflineGameScorer::scoreFinish(const QString &game, const QJsonObject &body)
{
    return baseResult(stars(game, body));
}

qint64 OfflineGameScorer::queueScore(const QString &game, const QJsonObject &body)
{
    if (game == QLatin1String("rain"))
        return qint64(std::trunc(finishCount(body, "score")));
    if (game == QLatin1String("search")) {
        if (asText(body.value(QStringLiteral("mode"))) == QLatin1String("time"))
            return qint64(std::trunc(finishCount(body, "found")));
        // Fewer hints give the higher score: none is 100000, two are 99700.
        return 100000 - 150 * qint64(std::trunc(finishCount(body, "hints")));
    }
    return qint64(std::trunc(finishCount(body, "matched")));
}

bool isTransientGameError(const ApiError &error)
{
    return error.status == 0 || error.status == 502 || error.status == 503 || error.status == 504;
}

bool isTransientGameError(const std::exception_ptr &error)
{
    try {
        // The held exception can only be examined by rethrowing it, so error must not be null.
        std::rethrow_exception(error);
    } catch (const ApiError &e) {
        return isTransientGameError(e);
    } catch (const ApiTimeout &) {
        return true;
    } catch (...) {
        return false;
    }
}

bool isRefusedGameError(const std::exception_ptr &error)
{
    try {
        std::rethrow_exception(error);
    } catch (const ApiError &e) {
        // The two tests are not opposites: a 500 or a 401 is neither refused nor transient.
        return e.status >= 400 && e.status < 500 && e.status != 401 && e.status != 408 && e.status != 429;
    } catch (...) {
        return false;
    }
}
