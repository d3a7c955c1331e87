#include "core/bounded_wait.h"

#include <QNetworkReply>

QCoro::Task<bool> finishWithin(QNetworkReply *reply, std::chrono::milliseconds limit)
{
    if (!reply || reply->isFinished())
        co_return true;
    const bool finished = co_await signalWithin(reply, &QNetworkReply::finished, limit);
    if (!finished) {
        // Aborting only this reply: other requests on its manager go on.
        reply->abort();
        co_return false;
    }
    co_return true;
}
