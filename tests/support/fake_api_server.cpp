/*
 * Answers the app's HTTP requests on a loopback port with scripted replies, whole or deliberately
 * broken. A new connection passes through watch(), which may cut it off, and then to
 * handleRequest(), which logs the request, picks a reply and sends, delays or holds it. The reply
 * is written to the socket as hand-built HTTP text, so its declared length can differ from its
 * body. To tell whether the client is done, the server counts the reply objects under ApiClient's
 * network manager that carry its port and compares them with the replies it still holds.
 */
#include "support/fake_api_server.h"

#include "api/api_client.h"

#include <QCoreApplication>
#include <QHostAddress>
#include <QHttpServerRequest>
#include <QJsonDocument>
#include <QPointer>
#include <QTcpServer>
#include <QNetworkAccessManager>
#include <QNetworkReply>
#include <QTcpSocket>
#include <QTest>
#include <QTimer>
#include <QUrl>
#include <functional>
#include <utility>

namespace qvtest {

namespace {

const char *reasonPhrase(int status)
{
    switch (status) {
    case 200: return "OK";
    case 201: return "Created";
    case 204: return "No Content";
    case 400: return "Bad Request";
    case 401: return "Unauthorized";
    case 403: return "Forbidden";
    case 404: return "Not Found";
    case 409: return "Conflict";
    case 413: return "Payload Too Large";
    case 429: return "Too Many Requests";
    case 500: return "Internal Server Error";
    case 502: return "Bad Gateway";
    case 503: return "Service Unavailable";
    // A status outside the list still gets a phrase: 418 goes out as "HTTP/1.1 418 Status".
    default: return "Status";
    }
}

QByteArray methodName(QHttpServerRequest::Method m)
{
    switch (m) {
    case QHttpServerRequest::Method::Get: return "GET";
    case QHttpServerRequest::Method::Put: return "PUT";
    case QHttpServerRequest::Method::Delete: return "DELETE";
    case QHttpServerRequest::Method::Post: return "POST";
    case QHttpServerRequest::Method::Head: return "HEAD";
    case QHttpServerRequest::Method::Options: return "OPTIONS";
    case QHttpServerRequest::Method::Patch: return "PATCH";
    default: return "OTHER";
    }
}

// Hands each new connection to a watcher before the HTTP server's own reader sees it, so the
// watcher's readyRead runs first and can cut the connection off before the request is read.
class WatchingTcpServer : public QTcpServer {
public:
    WatchingTcpServer(QObject *parent, std::function<void(QTcpSocket *)> watcher)
        : QTcpServer(parent), m_watcher(std::move(watcher))
    {
    }

protected:
    void incomingConnection(qintptr descriptor) override
    {
        auto *socket = new QTcpSocket(this);
        if (!socket->setSocketDescriptor(descriptor)) {
            delete socket;
            return;
        }
        m_watcher(socket);
        // This override replaces the base's own queueing, so without this call the HTTP server
        // would not be handed the socket. It must follow m_watcher: Qt runs slots in the order
        // they were connected, and the HTTP server connects its own once it takes the pending
        // socket.
        addPendingConnection(socket);
    }

private:
    std::function<void(QTcpSocket *)> m_watcher;
};

} // namespace

// A body that is not a JSON object, such as an empty or multipart one, gives an empty object and
// no error.
QJsonObject FakeApiServer::Request::json() const { return QJsonDocument::fromJson(body).object(); }

FakeApiServer::Reply FakeApiServer::Reply::ok(const QJsonValue &data)
{
    QJsonObject o{{QStringLiteral("success"), true}, {QStringLiteral("data"), data}};
    return json(o);
}

FakeApiServer::Reply FakeApiServer::Reply::fail(const QString &message, int status, const QString &code)
{
    QJsonObject o{{QStringLiteral("success"), false}, {QStringLiteral("message"), message}};
    // An empty code leaves the key out altogether, so the client meets a reply without "code", not
    // one with an empty string.
    if (!code.isEmpty())
        o.insert(QStringLiteral("code"), code);
    return json(o, status);
}

FakeApiServer::Reply FakeApiServer::Reply::json(const QJsonObject &object, int status)
{
    return raw(QJsonDocument(object).toJson(QJsonDocument::Compact), status);
}

FakeApiServer::Reply FakeApiServer::Reply::raw(const QByteArray &body, int status, const QByteArray &contentType)
{
    Reply r;
    r.status = status;
    r.body = body;
    r.contentType = contentType;
    return r;
}

FakeApiServer::Reply FakeApiServer::Reply::html(int status)
{
    return raw("<!DOCTYPE html><html><body><h1>Bad Gateway</h1></body></html>", status, "text/html");
}

FakeApiServer::Reply FakeApiServer::Reply::drop()
{
    Reply r;
    r.fault = Fault::Drop;
    return r;
}

FakeApiServer::Reply FakeApiServer::Reply::shortBody(const QJsonValue &data)
{
    // The body stays whole here; send() makes it short by declaring more bytes than it writes.
    Reply r = ok(data);
    r.fault = Fault::ShortBody;
    return r;
}

FakeApiServer::Reply FakeApiServer::Reply::emptyBody(int status)
{
    Reply r = raw(QByteArray(), status);
    r.fault = Fault::EmptyBody;
    return r;
}

FakeApiServer::FakeApiServer(QObject *parent) : QAbstractHttpServer(parent)
{
    m_default = Reply::fail(QStringLiteral("unknown action"), 404);
}

FakeApiServer::~FakeApiServer()
{
    // The app's requests still on their way to this server (a report, a late load) end here
    // first: once the server is gone they would be refused and sent once more, and the repeat
    // could reach the next server given the same port, in this program or another one beside
    // it. What a test keeps back stays so: its connection closes with the server.
    if (!m_keepLog || m_port == 0 || !QCoreApplication::instance())
        return;
    // Answered plainly from now on: the handlers may use what the test has already let go.
    m_closing = true;
    QNetworkAccessManager *network = ApiClient::instance().network();
    // QNetworkAccessManager is the parent of its replies, so its direct children are the requests
    // still known to it. The port picks out those sent to this server. The wait below ends at
    // heldCount() and not at zero, because held replies cannot finish: with three in flight and
    // two held, one has to end.
    const auto inFlightHere = [this, network] {
        int n = 0;
        for (const QNetworkReply *reply : network->findChildren<QNetworkReply *>(QString(), Qt::FindDirectChildrenOnly))
            n += !reply->isFinished() && reply->url().port() == m_port ? 1 : 0;
        return n;
    };
    (void)QTest::qWaitFor([&] { return inFlightHere() <= heldCount(); }, 10000);
}

bool FakeApiServer::start()
{
    auto *tcp = new WatchingTcpServer(this, [this](QTcpSocket *socket) { watch(socket); });
    // Port 0 lets the system choose a free port, so several servers can run side by side; the
    // number is known after listen() succeeds.
    if (!tcp->listen(QHostAddress::LocalHost, 0)) {
        delete tcp;
        return false;
    }
    bind(tcp);
    m_port = tcp->serverPort();
    return m_port != 0;
}

QString FakeApiServer::rootUrl() const { return QStringLiteral("http://127.0.0.1:%1").arg(m_port); }
QString FakeApiServer::baseUrl() const { return rootUrl() + QStringLiteral("/api"); }

void FakeApiServer::on(const QString &action, const Reply &reply)
{
    m_handlers.insert(action, [reply](const Request &) { return reply; });
}

void FakeApiServer::on(const QString &action, Handler handler) { m_handlers.insert(action, std::move(handler)); }
// Queued replies are used up one per request, oldest first, and go ahead of the action's handler,
// which takes over again when the queue is empty.
void FakeApiServer::enqueue(const QString &action, const Reply &reply) { m_queues[action].enqueue(reply); }
// The path must match exactly, and it is looked up when the request has no action. A path such as
// "/api/login.php" yields the action "login" and so does not get here.
void FakeApiServer::onPath(const QString &path, Handler handler) { m_paths.insert(path, std::move(handler)); }

QList<FakeApiServer::Request> FakeApiServer::requests(const QString &action) const
{
    QList<Request> out;
    for (const auto &r : m_log) {
        if (r.action == action)
            out << r;
    }
    return out;
}

FakeApiServer::Request FakeApiServer::last(const QString &action) const
{
    const auto list = requests(action);
    // With no such request logged this is a default Request, so a caller reads empty fields
    // instead of failing on an empty list.
    return list.isEmpty() ? Request{} : list.last();
}

bool FakeApiServer::handleRequest(const QHttpServerRequest &request, QTcpSocket *socket)
{
    if (m_closing) {
        send(socket, Reply::withStatus(503));
        return true;
    }
    Request r;
    r.method = methodName(request.method());
    r.path = request.url().path();
    r.query = request.query();
    // HTTP header names ignore case; storing them in lower case lets a handler look them up by one
    // spelling.
    for (const auto &h : request.headers())
        r.headers.insert(h.first.toLower(), h.second);
    r.body = request.body();
    static const QString apiPrefix = QStringLiteral("/api/");
    // "/api/homework_list.php" has 22 characters; less 5 for the prefix and 4 for ".php", the 13
    // of "homework_list" remain. Other paths leave the action empty.
    if (r.path.startsWith(apiPrefix) && r.path.endsWith(QLatin1String(".php")))
        r.action = r.path.mid(apiPrefix.size(), r.path.size() - apiPrefix.size() - 4);
    // Logged before a reply is chosen, so a handler that looks into the log finds its own request
    // there.
    if (m_keepLog)
        m_log << r;

    Reply reply = m_default;
    bool answered = true;
    // The gate comes before everything else. A reply from it leaves the action's queue untouched,
    // and nullopt lets the request go on to the normal choice.
    if (std::optional<Reply> gated = m_gate ? m_gate(r) : std::nullopt) {
        reply = *gated;
    } else if (!r.action.isEmpty()) {
        auto q = m_queues.find(r.action);
        if (q != m_queues.end() && !q->isEmpty())
            reply = q->dequeue();
        else if (auto h = m_handlers.constFind(r.action); h != m_handlers.constEnd())
            reply = h.value()(r);
        else
            answered = false;
    } else if (auto p = m_paths.constFind(r.path); p != m_paths.constEnd()) {
        reply = p.value()(r);
    } else {
        answered = false;
    }
    if (m_observer)
        m_observer(r, answered, reply.status);

    // Held wins over a delay: a reply with both waits for releaseHeld() and is then sent at once.
    // The client may hang up meanwhile, hence the QPointer here and in the timer below.
    if (reply.held) {
        m_held.append({ QPointer<QTcpSocket>(socket), reply });
    } else if (reply.delayMs > 0) {
        QPointer<QTcpSocket> guard(socket);
        QTimer::singleShot(reply.delayMs, this, [this, guard, reply] {
            if (guard)
                send(guard, reply);
        });
    } else {
        send(socket, reply);
    }
    // True tells the base class that the request is taken care of, also when its reply is still
    // held or delayed.
    return true;
}

void FakeApiServer::watch(QTcpSocket *socket)
{
    connect(socket, &QTcpSocket::readyRead, this, [this, socket] {
        if (m_dropBeforeBody.isEmpty())
            return;
        // Peeking leaves the bytes in place for the HTTP server's reader. If the request line is
        // not complete yet, the next readyRead looks again.
        const QByteArray head = socket->peek(4096);
        const qsizetype lineEnd = head.indexOf("\r\n");
        if (lineEnd < 0)
            return;
        // "POST /api/<action>.php?... HTTP/1.1"
        const QList<QByteArray> parts = head.left(lineEnd).split(' ');
        if (parts.size() < 2)
            return;
        const QString path = QUrl(QString::fromLatin1(parts.at(1))).path();
        static const QString apiPrefix = QStringLiteral("/api/");
        if (!path.startsWith(apiPrefix) || !path.endsWith(QLatin1String(".php")))
            return;
        const QString action = path.mid(apiPrefix.size(), path.size() - apiPrefix.size() - 4);
        auto it = m_dropBeforeBody.find(action);
        if (it == m_dropBeforeBody.end())
            return;
        // The value is the number of cuts left: with 2, the first request brings it to 1, the
        // second to 0 and removes the entry, and the third passes.
        if (--it.value() <= 0)
            m_dropBeforeBody.erase(it);
        ++m_cutOff[action];
        socket->abort();
    });
}

int FakeApiServer::heldCount() const
{
    int n = 0;
    for (const auto &held : m_held)
        n += held.first ? 1 : 0;
    return n;
}

int FakeApiServer::releaseHeld()
{
    int sent = 0;
    // The list is emptied before the first send, so a reply held from then on goes into the new
    // list and waits for the next release.
    for (const auto &[socket, reply] : std::exchange(m_held, {})) {
        if (socket) {
            send(socket, reply);
            ++sent;
        }
    }
    return sent;
}

int FakeApiServer::releaseHeld(int atMost)
{
    int sent = 0;
    while (sent < atMost && !m_held.isEmpty()) {
        // Oldest first. An entry whose client has gone is dropped without counting: with atMost 1,
        // a closed first socket and an open second one, the second is sent and 1 returned.
        const auto [socket, reply] = m_held.takeFirst();
        if (socket) {
            send(socket, reply);
            ++sent;
        }
    }
    return sent;
}

bool FakeApiServer::delivered() const
{
    // A reply object lives until the client has read it and the attempt that waited for it has
    // ended (it is deleted later); one still held is open and unfinished.
    int open = 0;
    const QNetworkAccessManager *network = ApiClient::instance().network();
    for (const QNetworkReply *reply : network->findChildren<QNetworkReply *>(QString(), Qt::FindDirectChildrenOnly))
        open += reply->url().port() == m_port ? 1 : 0;
    return open <= heldCount();
}

bool FakeApiServer::waitDelivered(int timeoutMs) const
{
    // What the step before left queued (a posted call, a zero timer) has its turn first: it may
    // be what sends.
    QCoreApplication::processEvents();
    return QTest::qWaitFor([this] { return delivered(); }, timeoutMs);
}

void FakeApiServer::missingHandler(const QHttpServerRequest &request, QTcpSocket *socket)
{
    if (m_observer) {
        // The observer gets method and path alone here, and the request is not logged.
        Request r;
        r.method = methodName(request.method());
        r.path = request.url().path();
        m_observer(r, false, m_default.status);
    }
    send(socket, m_default);
}

// The socket is used unchecked, so callers that kept it in a QPointer test it first.
void FakeApiServer::send(QTcpSocket *socket, const Reply &reply)
{
    if (reply.fault == Reply::Fault::Drop) {
        socket->abort();
        return;
    }
    QByteArray body = reply.fault == Reply::Fault::EmptyBody ? QByteArray() : reply.body;
    qint64 declared = body.size();
    if (reply.fault == Reply::Fault::ShortBody) {
        // A body of 10 bytes is announced as 74, so the client sees the connection close 64 bytes
        // early.
        declared = body.size() + 64;
    }
    QByteArray out = "HTTP/1.1 " + QByteArray::number(reply.status) + ' ' + reasonPhrase(reply.status) + "\r\n";
    out += "Content-Type: " + reply.contentType + "\r\n";
    out += "Content-Length: " + QByteArray::number(declared) + "\r\n";
    for (const auto &h : reply.headers)
        out += h.first + ": " + h.second + "\r\n";
    // Announces the disconnect below, so the client opens a new connection for its next request,
    // and that one passes watch() from its first byte.
    out += "Connection: close\r\n\r\n";
    out += body;
    socket->write(out);
    socket->flush();
    // With a short body the peer waits for bytes that never come; closing makes it a broken reply.
    socket->disconnectFromHost();
}

} // namespace qvtest
