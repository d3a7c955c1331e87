#pragma once

// The two requests every word-game round makes through the engine: its deals and its finish.

#include <QCoroTask>
#include <QJsonObject>
#include <QList>
#include <QString>
#include <exception>
#include <optional>

namespace games {

// A deal's body: action "deal", the mode, the level, the UI language, the round and the word ids
// already dealt as exclude (comma-separated); size only when given (above 0).
QJsonObject dealBody(const QString &mode, const QString &level, int round, const QList<qint64> &exclude, int size = 0);

// A deal's answer, or the failure that came instead.
struct DealReply {
    QJsonObject answer;
    std::exception_ptr failure;
};
QCoro::Task<DealReply> requestDeal(QString game, QJsonObject body);

// Sends a finish through the engine (which scores, queues or keeps it); none after a failure.
QCoro::Task<std::optional<QJsonObject>> submitFinish(QString game, QJsonObject body);

} // namespace games
