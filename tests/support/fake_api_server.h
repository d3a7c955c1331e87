#pragma once

#include <QAbstractHttpServer>
#include <QByteArray>
#include <QHash>
#include <QJsonObject>
#include <QJsonValue>
#include <QList>
#include <QMap>
#include <QPointer>
#include <QQueue>
#include <QString>
#include <QUrlQuery>
#include <functional>
#include <optional>

class QTcpSocket;

namespace qvtest {

// A real HTTP server on 127.0.0.1 that plays the app's server: answers scripted per action
// (<base>/<action>.php), logs every request and can misbehave on purpose.
class FakeApiServer : public QAbstractHttpServer {
    Q_OBJECT
public:
    struct Request {
        QByteArray method;
        QString path;
        QString action; // "quiz_answer" for /api/quiz_answer.php, else empty
        QUrlQuery query;
        QMap<QByteArray, QByteArray> headers; // lower-case names
        QByteArray body;

        QByteArray header(const QByteArray &name) const { return headers.value(name.toLower()); }
        QString queryValue(const QString &key) const { return query.queryItemValue(key, QUrl::FullyDecoded); }
        QJsonObject json() const;
    };

    struct Reply {
        enum class Fault { None, Drop, ShortBody, EmptyBody };
        int status = 200;
        QByteArray body;
        QByteArray contentType = "application/json";
        QList<QPair<QByteArray, QByteArray>> headers;
        int delayMs = 0;
        bool held = false;
        Fault fault = Fault::None;

        // {"success": true, "data": data}
        static Reply ok(const QJsonValue &data = QJsonObject());
        // {"success": false, "message": message[, "code": code]} with the status
        static Reply fail(const QString &message, int status = 200, const QString &code = QString());
        static Reply json(const QJsonObject &object, int status = 200);
        static Reply raw(const QByteArray &body, int status = 200, const QByteArray &contentType = "application/json");
        static Reply html(int status = 200);
        static Reply withStatus(int code) { return raw(QByteArray(), code); }
        static Reply drop();            // the connection closes without an answer
        static Reply shortBody(const QJsonValue &data = QJsonObject()); // Content-Length larger than the body
        static Reply emptyBody(int status = 200);
        Reply delayed(int ms) const { Reply r = *this; r.delayMs = ms; return r; }
        // Kept back until releaseHeld(): the test decides what happens before the answer arrives.
        Reply heldBack() const
        {
            Reply r = *this;
            r.held = true;
            return r;
        }
    };

    using Handler = std::function<Reply(const Request &)>;

    explicit FakeApiServer(QObject *parent = nullptr);
    ~FakeApiServer() override;

    // Listens on 127.0.0.1 at a free port; false when it cannot.
    bool start();
    quint16 port() const { return m_port; }
    // "http://127.0.0.1:<port>/api": what the app's base address is set to.
    QString baseUrl() const;
    QString rootUrl() const;

    // Scripted answers: the queue of an action is used first, one reply per request, then its
    // handler, then the default (404 with a failure envelope).
    void on(const QString &action, const Reply &reply);
    void on(const QString &action, Handler handler);
    void enqueue(const QString &action, const Reply &reply);
    // Any other path (downloads, media): exact path match, e.g. "/media/a.mp3".
    void onPath(const QString &path, Handler handler);
    void setDefault(const Reply &reply) { m_default = reply; }
    // Asked before the scripted answers: a reply it gives goes out instead (e.g. a 401 for a
    // request without the session's token).
    using Gate = std::function<std::optional<Reply>(const Request &)>;
    void setGate(Gate gate) { m_gate = std::move(gate); }
    // A long-running server (the demo) keeps no log of the requests.
    void setKeepLog(bool keep) { m_keepLog = keep; }
    // Told of every request as it is answered: whether a gate, queue, handler or path answered it
    // (false: the default reply went out) and the status sent.
    using Observer = std::function<void(const Request &, bool answered, int status)>;
    void setObserver(Observer observer) { m_observer = std::move(observer); }
    // Sends the replies kept back by Reply::heldBack(), oldest first; gives how many went out.
    int releaseHeld();
    // How many replies are kept back now (their connections still open).
    int heldCount() const;
    // Sends only the oldest `atMost` held replies, in the order their requests came; gives how
    // many went out. The rest stay held.
    int releaseHeld(int atMost);
    // True when the app's client has taken in every reply of this server and let it go, and has
    // no request here waiting for an answer but those held back: whoever asked has handled its
    // answer up to its next wait. A test that checks that a released reply changed nothing, or
    // that a step sent nothing more, waits for this first.
    bool delivered() const;
    // Runs the events already queued, then waits until delivered(); false when the limit passed
    // first.
    bool waitDelivered(int timeoutMs = 10000) const;
    // The next `times` requests for the action lose their connection as soon as their request line
    // arrives, before the server reads the body: they never reach a handler or the log.
    void dropBeforeBody(const QString &action, int times = 1) { m_dropBeforeBody[action] = times; }
    // How many requests for the action dropBeforeBody cut off.
    int cutOff(const QString &action) const { return m_cutOff.value(action); }

    QList<Request> requests() const { return m_log; }
    QList<Request> requests(const QString &action) const;
    int count(const QString &action) const { return int(requests(action).size()); }
    Request last(const QString &action) const;
    void clearLog() { m_log.clear(); }

protected:
    bool handleRequest(const QHttpServerRequest &request, QTcpSocket *socket) override;
    void missingHandler(const QHttpServerRequest &request, QTcpSocket *socket) override;

private:
    void send(QTcpSocket *socket, const Reply &reply);
    void watch(QTcpSocket *socket);

    quint16 m_port = 0;
    QHash<QString, Handler> m_handlers;
    QHash<QString, QQueue<Reply>> m_queues;
    QHash<QString, Handler> m_paths;
    Reply m_default;
    Gate m_gate;
    Observer m_observer;
    bool m_keepLog = true;
    bool m_closing = false;
    QList<Request> m_log;
    QList<QPair<QPointer<QTcpSocket>, Reply>> m_held;
    QHash<QString, int> m_dropBeforeBody;
    QHash<QString, int> m_cutOff;
};

} // namespace qvtest
