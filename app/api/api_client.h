#pragma once

#include <QByteArray>
#include <QCoroTask>
#include <QJsonObject>
#include <QJsonValue>
#include <QList>
#include <QObject>
#include <QPair>
#include <QString>
#include <QUrl>
#include <QVariant>
#include <chrono>
#include <functional>
#include <memory>
#include <optional>
#include <utility>

class QNetworkAccessManager;
class QNetworkRequest;

// Query pairs in the caller's order. Values of any kind are sent as their text form; a null
// value or an empty text leaves the pair out.
using ApiQuery = QList<std::pair<QString, QVariant>>;
using ApiHeaders = QList<QPair<QByteArray, QByteArray>>;

// The data of an answer, and whether it came from the response cache instead of the server.
// A cached reply is an old answer: it never confirms that a change reached the server.
struct ApiReply {
    QJsonValue data;
    bool fromCache = false;
};

// The data of an answer with the answer's text as it came, for a caller that needs what the
// decoded maps do not keep (the order of their keys).
struct ApiTextReply {
    QJsonValue data;
    QString text;
};

// The one client for the app's server: every action goes through post, get or postBytes,
// as <base>/<action>.php with the standard query pairs and the session token, and comes back
// unwrapped from the {success, message, data} envelope. Failures are ApiError (status 0: the
// server cannot be reached) or, for a first attempt that ran out of time, ApiTimeout.
class ApiClient : public QObject {
    Q_OBJECT
public:
    using Ms = std::chrono::milliseconds;

    // Time limits of one attempt (the whole exchange up to the complete answer). Tests shorten them.
    struct Limits {
        Ms post{30000};
        Ms get{25000};
        Ms postBytes{120000};
        // Downloads: until the status and headers, and between two chunks of the body.
        Ms downloadHeaders{45000};
        Ms downloadChunk{45000};
        // Multiplies the fixed limits of the multipart uploads (60, 90, 120 s).
        double uploadScale = 1.0;
    };

    // Why the user is asked to sign in: a call that needs an account, or the guest limit.
    static QString promptLogin() { return QStringLiteral("login"); }
    static QString promptLimit() { return QStringLiteral("limit"); }

    static ApiClient &instance();
    ~ApiClient() override;

    // Server and site addresses: the build settings, overridden by the environment variables
    // QV_API_BASE and QV_SITE_BASE (development, tests), or by the setters.
    static QString defaultBaseUrl();
    static QString defaultSiteBaseUrl();
    QString baseUrl() const { return m_baseUrl; }
    void setBaseUrl(const QString &url);
    QString siteBaseUrl() const { return m_siteBaseUrl; }
    void setSiteBaseUrl(const QString &url) { m_siteBaseUrl = url; }
    // The start of a Duo game's share link, which the game id completes: a build setting,
    // overridden by QV_DUO_LINK.
    static QString defaultDuoLinkBase();
    QString duoLinkBase() const { return m_duoLinkBase; }
    void setDuoLinkBase(const QString &base) { m_duoLinkBase = base; }

    // Session and context of every request; the app state keeps them current.
    std::optional<QString> token() const { return m_token; }
    bool hasToken() const { return m_token.has_value() && !m_token->isEmpty(); }
    void setToken(const std::optional<QString> &token);
    QString guestId() const { return m_guestId; }
    void setGuestId(const QString &id) { m_guestId = id; }
    QString learnLang() const { return m_learnLang; }
    void setLearnLang(const QString &code) { m_learnLang = code; }
    QString timeZone() const { return m_timeZone; }
    void setTimeZone(const QString &tz) { m_timeZone = tz; }
    QString appVersion() const { return m_appVersion; }
    void setAppVersion(const QString &version) { m_appVersion = version; }
    // The UI language code sent as _ui (an overlay code or the Lang's name); whoever switches the
    // UI language sets it. Persian until then, as the UI starts.
    QString uiLanguage() const { return m_uiLanguage; }
    void setUiLanguage(const QString &code) { m_uiLanguage = code; }

    // Called when the server answers 401 to a request made with the token still held: the
    // app state signs out to guest.
    void setOnSessionExpired(std::function<void()> callback) { m_onSessionExpired = std::move(callback); }
    // Asks the user to sign in; the reason is promptLogin() or promptLimit().
    void setOnSignInPrompt(std::function<void(const QString &reason)> callback) { m_onSignInPrompt = std::move(callback); }

    Limits limits() const { return m_limits; }
    void setLimits(const Limits &limits) { m_limits = limits; }

    // The request address: caller's pairs, then _p, _v, _l (unless the caller gave one), _tz,
    // _ui and, for a guest, _g, as a form-encoded query.
    QUrl buildApiUri(const QString &action, const ApiQuery &query = {}) const;
    QUrl buildApiUri(const QString &baseUrl, const QString &action, const ApiQuery &query) const;
    // Accept, and Authorization while a token is held.
    ApiHeaders apiHeaders() const;

    // JSON POST; the body is sent as {} when empty. Returns the envelope's data.
    QCoro::Task<QJsonValue> post(QString action, QJsonObject body = {}, ApiQuery query = {}, Ms timeout = Ms{0});
    // post with the answer's text kept beside its data (no query, the standard time limit).
    QCoro::Task<ApiTextReply> postKeepingText(QString action, QJsonObject body);
    // GET; when the server cannot be reached a cacheable action is answered from the response cache.
    QCoro::Task<QJsonValue> get(QString action, ApiQuery query = {}, Ms timeout = Ms{0});
    // The same GET, telling whether the answer came from the cache.
    QCoro::Task<ApiReply> getReply(QString action, ApiQuery query = {}, Ms timeout = Ms{0});
    // POST of raw bytes (video chunks), with the retry rule and no sign-in prompt.
    QCoro::Task<QJsonValue> postBytes(QString action, QByteArray bytes, ApiQuery query = {});
    // Streams an http(s) address into targetPath through targetPath + ".part"; the target is
    // replaced only by a complete file. progress gets (received, total or 0).
    QCoro::Task<void> download(QString address, QString targetPath,
                               std::function<void(qint64 received, qint64 total)> progress = {});

    // One request with the retry rule, decoded and unwrapped; cacheKey stores an accepted answer.
    struct Request {
        QByteArray method; // "GET" or "POST"
        QString action;
        ApiQuery query;
        QByteArray body;
        QByteArray contentType;
        Ms timeout{0};
        QString baseUrl; // fixed when the request is first sent, so a repeat goes to the same server
        // A POST the server can receive twice without harm; others are sent again after a broken
        // connection only when they certainly never left.
        bool repeatable = false;
    };
    QCoro::Task<QJsonValue> send(Request request, std::optional<QString> cacheKey = std::nullopt);

    // The envelope rule: the data of an accepted answer, else throws ApiError (and runs the
    // 401 and guest-limit callbacks). A body that is no JSON object is the invalid-answer error; a
    // `success` other than absent or true is a refusal. sentToken is the token the request
    // carried, when known.
    QJsonValue parseResponse(const QString &text, int status);
    QJsonValue parseResponse(const QString &text, int status, const std::optional<QString> &sentToken);

    // Response cache (api_cache/<key>.json in the support folder).
    static bool isCacheableAction(const QString &action);
    // Key of a GET for the current token and learned language; lang overrides the language.
    QString responseCacheKey(const QString &action, const ApiQuery &query,
                             const std::optional<QString> &lang = std::nullopt) const;
    static QString responseCacheKeyFor(const QString &tokenOrDash, const QString &lang, const QString &action,
                                       const ApiQuery &query);
    QString cacheDir() const;
    void cacheResponse(const QString &key, const QString &text);
    bool writeCacheFile(const QString &key, const QString &text) const;
    std::optional<QString> readCacheFile(const QString &key) const;
    void clearCache();
    // The cache's bound: past it the least recently used answers are dropped, after each write
    // (on a worker) and by tidyCache.
    static constexpr qint64 kDefaultCacheLimit = 50LL * 1024 * 1024;
    qint64 cacheLimit() const { return m_cacheLimit; }
    void setCacheLimit(qint64 bytes) { m_cacheLimit = bytes; }
    // At start, on a worker: removes what interrupted writes left and trims to the bound.
    QCoro::Task<void> tidyCache();
    // Fills the cache from assets/starter/seed.json for a guest; files already there stay.
    QCoro::Task<void> seedGuestCache();

    // The shared network manager (uploads build their requests on it too).
    QNetworkAccessManager *network() const { return m_network; }
    // Applies the rules every request of the app follows (no cross-origin redirects with the token).
    static void prepareRequest(QNetworkRequest &request);

private:
    ApiClient();
    struct Attempt;
    struct SendState;
    QCoro::Task<Attempt> runAttempt(Request request);
    QCoro::Task<QJsonValue> sendTracked(Request request, std::optional<QString> cacheKey,
                                        std::shared_ptr<SendState> state);
    QCoro::Task<ApiReply> getImpl(QString action, ApiQuery query, Ms timeout);
    QNetworkRequest buildRequest(const Request &request) const;
    void trimCacheSoon();

    QNetworkAccessManager *m_network = nullptr;
    QString m_baseUrl;
    QString m_siteBaseUrl;
    QString m_duoLinkBase;
    std::optional<QString> m_token;
    QString m_guestId;
    QString m_learnLang;
    QString m_timeZone;
    QString m_appVersion;
    QString m_uiLanguage = QStringLiteral("fa");
    std::function<void()> m_onSessionExpired;
    std::function<void(const QString &)> m_onSignInPrompt;
    Limits m_limits;
    // Bumped by clearCache so an answer still in flight is not written into the new cache.
    quint64 m_cacheGeneration = 0;
    qint64 m_cacheLimit = kDefaultCacheLimit;
};
