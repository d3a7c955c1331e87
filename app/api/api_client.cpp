#include "api/api_client.h"

#include "api/api_error.h"
#include "api/api_transport.h"
#include "api/once_body.h"
#include "core/app_info.h"
#include "core/bounded_wait.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QNetworkAccessManager>
#include <QNetworkReply>
#include <QNetworkRequest>
#include <QSet>
#include <algorithm>
#include <cstring>

namespace {

// Actions whose 401 means "wrong credentials" or that run without an account: they never open
// the sign-in prompt.
bool isSignInAction(const QString &action)
{
    static const QSet<QString> actions = {
        QStringLiteral("login"),          QStringLiteral("register"),
        QStringLiteral("google_login"),   QStringLiteral("apple_login"),
        QStringLiteral("forgot"),         QStringLiteral("reset"),
        QStringLiteral("verify"),         QStringLiteral("resend_verification"),
        QStringLiteral("email_check"),    QStringLiteral("app_login_handoff"),
        QStringLiteral("logout"),         QStringLiteral("support_guest_create"),
        QStringLiteral("me"),             QStringLiteral("client_error"),
        QStringLiteral("push_register"),  QStringLiteral("push_unregister"),
    };
    return actions.contains(action);
}

QString trimmedBase(QString url)
{
    while (url.endsWith(QLatin1Char('/')))
        url.chop(1);
    return url;
}

QString envOr(const char *name, const char *fallback)
{
    const QString value = qEnvironmentVariable(name);
    return value.isEmpty() ? QString::fromUtf8(fallback) : value;
}

// Decodes JSON of any kind (also a bare number or text at the top level); nullopt when the
// text is not exactly one JSON value.
std::optional<QJsonValue> decodeJson(const QString &text)
{
    QJsonParseError err{};
    const QJsonDocument doc = QJsonDocument::fromJson(
        QByteArray("[") + text.toUtf8() + QByteArray("]"), &err);
    if (err.error != QJsonParseError::NoError || !doc.isArray() || doc.array().size() != 1)
        return std::nullopt;
    return doc.array().at(0);
}

} // namespace

namespace apiquery {

std::optional<QString> textOf(const QVariant &value)
{
    if (!value.isValid() || value.isNull())
        return std::nullopt;
    QString text;
    if (value.typeId() == QMetaType::Bool)
        text = value.toBool() ? QStringLiteral("true") : QStringLiteral("false");
    else
        text = value.toString();
    if (text.isEmpty())
        return std::nullopt;
    return text;
}

void setPair(QList<std::pair<QString, QString>> &pairs, const QString &key, const QString &value)
{
    for (auto &p : pairs) {
        if (p.first == key) {
            p.second = value;
            return;
        }
    }
    pairs.append({key, value});
}

QList<std::pair<QString, QString>> normalized(const ApiQuery &query)
{
    QList<std::pair<QString, QString>> pairs;
    for (const auto &[key, value] : query) {
        if (auto text = textOf(value))
            setPair(pairs, key, *text);
    }
    return pairs;
}

QByteArray formEncode(const QList<std::pair<QString, QString>> &pairs)
{
    QByteArray out;
    for (const auto &[key, value] : pairs) {
        if (!out.isEmpty())
            out += '&';
        // toPercentEncoding leaves only unreserved characters as they are, so a "%20" in its
        // output can only stand for a space.
        out += QUrl::toPercentEncoding(key).replace("%20", "+");
        out += '=';
        out += QUrl::toPercentEncoding(value).replace("%20", "+");
    }
    return out;
}

} // namespace apiquery

struct ApiClient::Attempt {
    ReplyKind kind = ReplyKind::Other;
    int status = 0;
    QByteArray body;
    QString error;
    std::optional<QString> sentToken;
    // False only when the request certainly never left: no connection or no secure channel came up.
    bool maybeSent = true;
};

struct ApiClient::SendState {
    bool answered = false;
    std::optional<QString> sentToken;
    QString text;
};

ApiClient &ApiClient::instance()
{
    static ApiClient *client = new ApiClient;
    return *client;
}

ApiClient::ApiClient()
    : m_network(new QNetworkAccessManager(this)),
      m_baseUrl(trimmedBase(defaultBaseUrl())),
      m_siteBaseUrl(trimmedBase(defaultSiteBaseUrl())),
      m_duoLinkBase(defaultDuoLinkBase()),
      m_appVersion(AppInfo::version() + QLatin1Char('+') + QString::number(AppInfo::buildNumber()))
{
}

ApiClient::~ApiClient() = default;

QString ApiClient::defaultBaseUrl() { return envOr("QV_API_BASE", QV_DEFAULT_API_BASE); }
QString ApiClient::defaultSiteBaseUrl() { return envOr("QV_SITE_BASE", QV_DEFAULT_SITE_BASE); }
QString ApiClient::defaultDuoLinkBase() { return envOr("QV_DUO_LINK", QV_DEFAULT_DUO_LINK); }

void ApiClient::setBaseUrl(const QString &url)
{
    m_baseUrl = trimmedBase(url);
    const QUrl u(m_baseUrl);
    const bool loopback = u.host() == QLatin1String("127.0.0.1") || u.host() == QLatin1String("localhost");
    if (u.scheme() != QLatin1String("https") && !loopback)
        qWarning("ApiClient: the server address is not https; the session token travels unencrypted");
}

void ApiClient::setToken(const std::optional<QString> &token)
{
    if (token && token->isEmpty())
        m_token.reset();
    else
        m_token = token;
}

QUrl ApiClient::buildApiUri(const QString &action, const ApiQuery &query) const
{
    return buildApiUri(m_baseUrl, action, query);
}

QUrl ApiClient::buildApiUri(const QString &baseUrl, const QString &action, const ApiQuery &query) const
{
    auto pairs = apiquery::normalized(query);
    apiquery::setPair(pairs, QStringLiteral("_p"), QStringLiteral("windows"));
    apiquery::setPair(pairs, QStringLiteral("_v"), m_appVersion);
    const bool callerLang = std::any_of(pairs.cbegin(), pairs.cend(),
                                        [](const auto &p) { return p.first == QLatin1String("_l"); });
    if (!m_learnLang.isEmpty() && !callerLang)
        apiquery::setPair(pairs, QStringLiteral("_l"), m_learnLang);
    if (!m_timeZone.isEmpty())
        apiquery::setPair(pairs, QStringLiteral("_tz"), m_timeZone);
    if (!m_uiLanguage.isEmpty())
        apiquery::setPair(pairs, QStringLiteral("_ui"), m_uiLanguage);
    if (!hasToken() && !m_guestId.isEmpty())
        apiquery::setPair(pairs, QStringLiteral("_g"), m_guestId);

    QUrl url(baseUrl + QLatin1Char('/') + action + QStringLiteral(".php"));
    url.setQuery(QString::fromLatin1(apiquery::formEncode(pairs)), QUrl::StrictMode);
    return url;
}

ApiHeaders ApiClient::apiHeaders() const
{
    ApiHeaders headers;
    headers.append({QByteArrayLiteral("Accept"), QByteArrayLiteral("application/json")});
    if (hasToken())
        headers.append({QByteArrayLiteral("Authorization"), QByteArrayLiteral("Bearer ") + m_token->toUtf8()});
    return headers;
}

void ApiClient::prepareRequest(QNetworkRequest &request)
{
    // A redirect to another host must not carry the bearer token along.
    request.setAttribute(QNetworkRequest::RedirectPolicyAttribute, QNetworkRequest::SameOriginRedirectPolicy);
}

QNetworkRequest ApiClient::buildRequest(const Request &request) const
{
    QNetworkRequest req(buildApiUri(request.baseUrl, request.action, request.query));
    for (const auto &[name, value] : apiHeaders())
        req.setRawHeader(name, value);
    if (!request.contentType.isEmpty())
        req.setRawHeader(QByteArrayLiteral("Content-Type"), request.contentType);
    prepareRequest(req);
    return req;
}

QCoro::Task<ApiClient::Attempt> ApiClient::runAttempt(Request request)
{
    Attempt attempt;
    // The query and headers are built for each attempt, so a retry carries the token and
    // languages of its own moment; the server stays the one the request was first sent to.
    attempt.sentToken = hasToken() ? m_token : std::nullopt;
    QNetworkRequest req = buildRequest(request);
    QNetworkReply *reply = nullptr;
    if (request.method == "POST") {
        auto *body = new OnceBody(request.body, nullptr);
        body->prepare(req);
        reply = m_network->post(req, body);
        body->setParent(reply);
    } else {
        reply = m_network->get(req);
    }
    std::unique_ptr<QNetworkReply, ReplyDeleter> owned(reply);

    const bool finished = co_await finishWithin(reply, request.timeout);
    if (!finished) {
        attempt.kind = ReplyKind::Timeout;
        co_return attempt;
    }
    attempt.kind = classifyReply(reply);
    attempt.error = reply->errorString();
    switch (reply->error()) {
    case QNetworkReply::ConnectionRefusedError:
    case QNetworkReply::HostNotFoundError:
    case QNetworkReply::SslHandshakeFailedError:
        attempt.maybeSent = false;
        break;
    default:
        break;
    }
    if (attempt.kind == ReplyKind::Answer) {
        attempt.status = reply->attribute(QNetworkRequest::HttpStatusCodeAttribute).toInt();
        attempt.body = reply->readAll();
        // A connection that closes before the declared length has come can still end without an
        // error from the network layer: the answer is cut, not complete, whatever it parses as.
        // (A compressed answer declares its compressed length.)
        const QVariant declared = reply->header(QNetworkRequest::ContentLengthHeader);
        if (declared.isValid() && !reply->hasRawHeader("Content-Encoding")
            && attempt.body.size() < declared.toLongLong()) {
            attempt.kind = ReplyKind::Broken;
            attempt.error = QStringLiteral("connection closed after %1 of %2 bytes").arg(attempt.body.size()).arg(declared.toLongLong());
            attempt.status = 0;
            attempt.body.clear();
        }
    }
    co_return attempt;
}

QCoro::Task<QJsonValue> ApiClient::send(Request request, std::optional<QString> cacheKey)
{
    co_return co_await sendTracked(std::move(request), std::move(cacheKey), std::make_shared<SendState>());
}

QCoro::Task<QJsonValue> ApiClient::sendTracked(Request request, std::optional<QString> cacheKey,
                                               std::shared_ptr<SendState> state)
{
    if (!isValidActionName(request.action))
        throw ApiRequestFailure(ApiRequestFailure::Kind::Network, QStringLiteral("invalid action name"));
    const quint64 generation = m_cacheGeneration;
    if (request.baseUrl.isEmpty())
        request.baseUrl = m_baseUrl;
    Attempt attempt = co_await runAttempt(request);
    const bool broken = attempt.kind == ReplyKind::Broken || attempt.kind == ReplyKind::TlsFailure;
    // A POST whose connection broke after it was sent may have reached the server: only one
    // that was certainly never sent goes out again here.
    if (broken && (request.method != "POST" || request.repeatable || !attempt.maybeSent)) {
        // The connection broke: send once more on the same manager. Qt has already dropped the
        // broken connection, so the repeat opens a fresh one while the other requests in
        // flight keep theirs.
        qInfo("ApiClient: %s failed (%s), sending once more", qPrintable(request.action), qPrintable(attempt.error));
        attempt = co_await runAttempt(request);
        if (attempt.kind == ReplyKind::Broken || attempt.kind == ReplyKind::TlsFailure
            || attempt.kind == ReplyKind::Timeout)
            throw ApiError::noConnection();
    } else if (broken) {
        qInfo("ApiClient: %s failed after it was sent (%s)", qPrintable(request.action), qPrintable(attempt.error));
        throw ApiError::noConnection();
    }
    if (attempt.kind == ReplyKind::Timeout)
        throw ApiTimeout(request.action);
    if (attempt.kind != ReplyKind::Answer)
        throw ApiRequestFailure(ApiRequestFailure::Kind::Network, attempt.error);

    state->answered = true;
    state->sentToken = attempt.sentToken;
    const QString text = QString::fromUtf8(attempt.body); // malformed sequences become U+FFFD
    state->text = text;
    QJsonValue data = parseResponse(text, attempt.status, attempt.sentToken);
    // An answer that arrives after the cache was cleared (sign-out) belongs to the old session.
    if (cacheKey && generation == m_cacheGeneration)
        cacheResponse(*cacheKey, text);
    co_return data;
}

QJsonValue ApiClient::parseResponse(const QString &text, int status)
{
    return parseResponse(text, status, hasToken() ? m_token : std::nullopt);
}

QJsonValue ApiClient::parseResponse(const QString &text, int status, const std::optional<QString> &sentToken)
{
    QJsonObject envelope;
    bool hasEnvelope = false;
    if (!text.isEmpty()) {
        // JSON that is no envelope (a list, a text, a number) is as unreadable as no JSON.
        const auto value = decodeJson(text);
        if (!value || !value->isObject())
            throw ApiError(apitext::invalidAnswer(), status);
        hasEnvelope = true;
        envelope = value->toObject();
    }
    // The server sends success as a boolean, or leaves it out; anything else ("false", 0, null) is
    // no success.
    const QJsonValue success = envelope.value(QStringLiteral("success"));
    const bool refused = !success.isUndefined() && success != QJsonValue(true);
    if (status >= 200 && status < 300 && !refused) {
        if (!hasEnvelope)
            return QJsonValue(QJsonValue::Null);
        const QJsonValue data = envelope.value(QStringLiteral("data"));
        return data.isUndefined() ? QJsonValue(QJsonValue::Null) : data;
    }

    const QJsonValue message = envelope.value(QStringLiteral("message"));
    ApiError error(message.isString() && !message.toString().isEmpty() ? message.toString() : apitext::generic(),
                   status);
    const QJsonValue code = envelope.value(QStringLiteral("code"));
    if (code.isString())
        error.code = code.toString();
    else if (code.isDouble())
        error.code = QString::number(code.toDouble());
    const QJsonValue data = envelope.value(QStringLiteral("data"));
    if (data.isObject())
        error.data = data.toObject();

    // Only a 401 to the token the client still holds ends the session: an answer to a request
    // sent before a new sign-in must not sign the new session out.
    if (status == 401 && sentToken && hasToken() && *m_token == *sentToken && m_onSessionExpired)
        m_onSessionExpired();
    if (error.code == QLatin1String("guest_limit_reached")) {
        error.handled = true;
        if (m_onSignInPrompt)
            m_onSignInPrompt(promptLimit());
    }
    throw error;
}

QCoro::Task<ApiTextReply> ApiClient::postKeepingText(QString action, QJsonObject body)
{
    Request request;
    request.method = "POST";
    request.action = action;
    request.body = QJsonDocument(body).toJson(QJsonDocument::Compact);
    request.contentType = "application/json; charset=utf-8";
    request.timeout = m_limits.post;
    auto state = std::make_shared<SendState>();
    try {
        QJsonValue data = co_await sendTracked(std::move(request), std::nullopt, state);
        co_return ApiTextReply{std::move(data), state->text};
    } catch (ApiError &e) {
        // As post: a signed-in user's 401 signs out and then asks to sign in again.
        if (e.status == 401 && !hasToken() && !e.handled && !isSignInAction(action)) {
            e.handled = true;
            if (m_onSignInPrompt)
                m_onSignInPrompt(promptLogin());
        }
        throw;
    }
}

QCoro::Task<QJsonValue> ApiClient::post(QString action, QJsonObject body, ApiQuery query, Ms timeout)
{
    Request request;
    request.method = "POST";
    request.action = action;
    request.query = std::move(query);
    request.body = QJsonDocument(body).toJson(QJsonDocument::Compact);
    request.contentType = "application/json; charset=utf-8";
    request.timeout = timeout.count() > 0 ? timeout : m_limits.post;
    try {
        co_return co_await send(std::move(request));
    } catch (ApiError &e) {
        // Looked at after the session-expired callback, which has dropped the token: a
        // signed-in user's 401 signs out and then asks to sign in again.
        if (e.status == 401 && !hasToken() && !e.handled && !isSignInAction(action)) {
            e.handled = true;
            if (m_onSignInPrompt)
                m_onSignInPrompt(promptLogin());
        }
        throw;
    }
}

QCoro::Task<QJsonValue> ApiClient::get(QString action, ApiQuery query, Ms timeout)
{
    const ApiReply reply = co_await getImpl(std::move(action), std::move(query), timeout);
    co_return reply.data;
}

QCoro::Task<ApiReply> ApiClient::getReply(QString action, ApiQuery query, Ms timeout)
{
    co_return co_await getImpl(std::move(action), std::move(query), timeout);
}

QCoro::Task<ApiReply> ApiClient::getImpl(QString action, ApiQuery query, Ms timeout)
{
    std::optional<QString> key;
    if (isCacheableAction(action))
        key = responseCacheKey(action, query);
    Request request;
    request.method = "GET";
    request.action = action;
    request.query = std::move(query);
    request.timeout = timeout.count() > 0 ? timeout : m_limits.get;
    auto state = std::make_shared<SendState>();
    std::optional<ApiError> failure;
    try {
        QJsonValue data = co_await sendTracked(std::move(request), key, state);
        co_return ApiReply{std::move(data), false};
    } catch (const ApiError &e) {
        const bool unreachable = e.status == 0;
        const bool guest401 = e.status == 401 && state->answered && !state->sentToken;
        if (!key || !(unreachable || guest401))
            throw;
        failure = e;
    }
    const auto cached = readCacheFile(*key);
    if (!cached)
        throw *failure;
    // A stored answer was accepted once; status 200 runs no session callbacks.
    QJsonValue data = parseResponse(*cached, 200, std::nullopt);
    co_return ApiReply{std::move(data), true};
}

QCoro::Task<QJsonValue> ApiClient::postBytes(QString action, QByteArray bytes, ApiQuery query)
{
    Request request;
    request.method = "POST";
    request.action = std::move(action);
    request.query = std::move(query);
    request.body = std::move(bytes);
    request.contentType = "application/octet-stream";
    request.timeout = m_limits.postBytes;
    // A video chunk lands at its offset, a subtitle file under its name: sent twice, the same
    // bytes go to the same place.
    request.repeatable = true;
    co_return co_await send(std::move(request));
}
