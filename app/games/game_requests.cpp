/*
 * Builds the body of a deal and sends deals and finishes through the engine, as coroutines that
 * hand a failed request back as a value instead of throwing.
 */
#include "games/game_requests.h"

#include "core/ui_language_state.h"
#include "games/word_games_engine.h"

#include <QStringList>

namespace games {

QJsonObject dealBody(const QString &mode, const QString &level, int round, const QList<qint64> &exclude, int size)
{
    QStringList ids;
    for (qint64 id : exclude)
        ids << QString::number(id);
    QJsonObject body { { QStringLiteral("action"), QStringLiteral("deal") }, { QStringLiteral("mode"), mode },
        { QStringLiteral("level"), level }, { QStringLiteral("ui"), uiLanguageCode() }, { QStringLiteral("round"), round },
        { QStringLiteral("exclude"), ids.join(QLatin1Char(',')) } };
    if (size > 0)
        body.insert(QStringLiteral("size"), size);
    return body;
}

// The parameters are taken by value because the coroutine may still use them after the caller's
// arguments are gone.
QCoro::Task<DealReply> requestDeal(QString game, QJsonObject body)
{
    DealReply reply;
    try {
        reply.answer = co_await WordGamesEngine::instance().request(game, body);
    } catch (...) {
        reply.failure = std::current_exception();
    }
    co_return reply;
}

QCoro::Task<std::optional<QJsonObject>> submitFinish(QString game, QJsonObject body)
{
    std::optional<QJsonObject> answer;
    try {
        // A throw here leaves answer at nullopt, which is how the caller learns of it.
        answer = co_await WordGamesEngine::instance().submit(game, body);
    } catch (...) {
    }
    co_return answer;
}

} // namespace games
