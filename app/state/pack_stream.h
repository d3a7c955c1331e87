#pragma once

// Streamed GETs of the pack manager into a part file, with one limit until the answer begins
// and one between two chunks of the body.

#include "api/api_transport.h"

#include <QByteArray>
#include <QCoroTask>
#include <QNetworkRequest>
#include <QString>
#include <chrono>
#include <functional>

namespace packstream {

struct StreamResult {
    bool complete = false; // status 200, the whole announced body written
    bool timedOut = false;
    bool writeFailed = false;
    QString writeError;
    ReplyKind kind = ReplyKind::Other;
    int status = 0;
    QByteArray errorBody; // the body of an answer other than 200
    qint64 received = 0;
    qint64 length = -1; // Content-Length, -1 when not given
    QString errorString;
};

QCoro::Task<StreamResult> streamToFile(QNetworkRequest request, QString partPath, std::chrono::milliseconds headersLimit,
                                       std::chrono::milliseconds chunkLimit, std::function<void(qint64)> onBytes);
// Replaces the target in one step; false when that failed (the target is untouched).
bool renameOver(const QString &from, const QString &to);

} // namespace packstream
