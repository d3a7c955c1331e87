/*
 * Reads and writes one question's review grade on the server through the single action srs_grade:
 * a GET for the schedule before the latest answer, a POST for the learner's grade. Reading turns a
 * failed request into none, while writing throws unless the grade was sent or put in the pending
 * list.
 */
#include "quiz/server_srs_grade.h"

#include "api/api_client.h"
#include "api/api_error.h"
#include "state/offline_sync.h"
#include "ui/values/json_values.h"

#include <QJsonObject>

QCoro::Task<std::optional<PreviousSrs>> serverPreviousSrs(qint64 questionId)
{
    ApiReply reply;
    try {
        const ApiQuery query { { QStringLiteral("question_id"), QString::number(questionId) } };
        reply = co_await ApiClient::instance().getReply(QStringLiteral("srs_grade"), query);
    } catch (...) {
        co_return std::nullopt;
    }
    if (reply.fromCache || !reply.data.isObject())
        co_return std::nullopt;
    const QJsonObject answer = reply.data.toObject();
    const QJsonValue prevValue = answer.value(QStringLiteral("prev"));
    if (!prevValue.isObject())
        co_return std::nullopt;
    const QJsonObject prev = prevValue.toObject();
    PreviousSrs out;
    const QJsonValue interval = prev.value(QStringLiteral("interval_days"));
    // A field that is missing or not a number falls back alone: interval and reps to 0, ease to
    // 2.5, so an empty prev map still gives a full schedule.
    out.state.interval_days = interval.isDouble() ? asWhole(interval).value_or(0) : 0;
    out.state.ease
        = prev.value(QStringLiteral("ease")).isDouble() ? prev.value(QStringLiteral("ease")).toDouble() : 2.5;
    const QJsonValue reps = prev.value(QStringLiteral("reps"));
    out.state.reps = reps.isDouble() ? asWhole(reps).value_or(0) : 0;
    // last_result sits beside prev in the answer, not inside it; only 1 counts as right, and a
    // missing value as wrong.
    out.lastCorrect = asInt(answer.value(QStringLiteral("last_result")), 0) == 1;
    co_return out;
}

QCoro::Task<void> serverGradeSrs(qint64 questionId, QString grade)
{
    bool offline = false;
    try {
        const QJsonObject body { { QStringLiteral("question_id"), questionId }, { QStringLiteral("grade"), grade } };
        co_await ApiClient::instance().post(QStringLiteral("srs_grade"), body);
    } catch (const ApiError &e) {
        if (!e.isOffline())
            throw;
        offline = true;
    } catch (const ApiTimeout &) {
        offline = true;
    }
    // A grade that could not be kept for later is a failure, not a quiet success.
    if (offline && !addPendingGrade(questionId, grade))
        throw ApiError::noConnection();
}
