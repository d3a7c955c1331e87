#pragma once

#include <QHash>
#include <QNetworkAccessManager>
#include <QNetworkReply>
#include <QObject>
#include <QString>

namespace qvtest {

// Counts the finished replies of a network manager per server action (<base>/<action>.php), so
// a test can wait until a late answer has reached the app instead of waiting a fixed time. A
// reply counts once it is also deleted: the client deletes it when the attempt that waited for it
// has ended, and the callers' coroutines go on from there without waiting, so by then the answer
// has been handled up to the next wait of whoever asked for it.
class ReplyWatch : public QObject {
public:
    explicit ReplyWatch(QNetworkAccessManager *manager)
    {
        connect(manager, &QNetworkAccessManager::finished, this, [this](QNetworkReply *reply) {
            QString name = reply->url().fileName();
            if (name.endsWith(QLatin1String(".php")))
                name.chop(4);
            connect(reply, &QObject::destroyed, this, [this, name] { ++m_finished[name]; });
        });
    }
    int finished(const QString &action) const { return m_finished.value(action); }

private:
    QHash<QString, int> m_finished;
};

// The requests of a network manager that have gone out and not been answered yet (a reply is the
// manager's child from the moment it is asked for). A test that checks that something sent
// nothing reads this after the events of the step have run, instead of waiting a while.
inline int requestsInFlight(QNetworkAccessManager *manager)
{
    int n = 0;
    for (const QNetworkReply *reply : manager->findChildren<QNetworkReply *>(QString(), Qt::FindDirectChildrenOnly))
        n += reply->isFinished() ? 0 : 1;
    return n;
}

} // namespace qvtest
