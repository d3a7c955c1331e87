// The GET response cache (api_cache/<key>.json) and the guest seed.
#include "api/api_client.h"

#include "api/api_transport.h"
#include "core/app_paths.h"

#include <QCoroFuture>
#include <QDir>
#include <QFile>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QRegularExpression>
#include <QSaveFile>
#include <QSet>
#include <QStringDecoder>
#include <QtConcurrent/QtConcurrentRun>

namespace {

quint64 fnv1a64(const QByteArray &bytes)
{
    quint64 hash = 0xcbf29ce484222325ULL;
    for (const char c : bytes) {
        hash ^= quint64(quint8(c));
        hash *= 0x100000001b3ULL;
    }
    return hash;
}

// The hash read as a signed 64-bit number in lower-case hexadecimal ("-" and the magnitude
// when the top bit is set).
QString signedHex(quint64 hash)
{
    if (hash & (quint64(1) << 63))
        return QLatin1Char('-') + QString::number(~hash + 1, 16);
    return QString::number(hash, 16);
}

bool isSafeKey(const QString &key)
{
    static const QRegularExpression safe(QStringLiteral("^[A-Za-z0-9_-]+$"));
    return !key.isEmpty() && safe.match(key).hasMatch();
}

bool writeFile(const QString &dir, const QString &key, const QString &text)
{
    if (!isSafeKey(key))
        return false;
    QDir().mkpath(dir);
    // Written aside and renamed, so a crash never leaves half an answer behind.
    QSaveFile file(dir + QLatin1Char('/') + key + QStringLiteral(".json"));
    if (!file.open(QIODevice::WriteOnly))
        return false;
    const QByteArray bytes = text.toUtf8();
    if (file.write(bytes) != bytes.size()) {
        file.cancelWriting();
        return false;
    }
    return file.commit();
}

// Runs on a worker: parses the seed and writes the files that are still missing.
void seedInto(const QString &assetPath, const QString &dir)
{
    QFile asset(assetPath);
    if (!asset.open(QIODevice::ReadOnly))
        return; // no seed shipped: nothing to do
    QJsonParseError err{};
    const QJsonDocument doc = QJsonDocument::fromJson(asset.readAll(), &err);
    if (err.error != QJsonParseError::NoError || !doc.isArray()) {
        qWarning("seedGuestCache: the seed is not a JSON list");
        return;
    }
    static const QString langs[] = {QString(), QStringLiteral("de"), QStringLiteral("en"), QStringLiteral("zh"),
                                    QStringLiteral("tr")};
    for (const QJsonValue &entryValue : doc.array()) {
        const QJsonObject entry = entryValue.toObject();
        const QJsonValue body = entry.value(QStringLiteral("body"));
        const QJsonValue endpoint = entry.value(QStringLiteral("endpoint"));
        const QJsonValue query = entry.value(QStringLiteral("query"));
        if (!entryValue.isObject() || !body.isString() || !endpoint.isString()
            || !(query.isUndefined() || query.isObject())) {
            qWarning("seedGuestCache: an entry of another shape ends the seed");
            return;
        }
        const QString action = endpoint.toString();
        if (!ApiClient::isCacheableAction(action))
            continue;
        ApiQuery pairs;
        const QJsonObject q = query.toObject();
        for (auto it = q.begin(); it != q.end(); ++it)
            pairs.append({it.key(), it.value().toVariant()});
        // An entry may name the learned language it answers for; without one it answers for all.
        const QJsonValue entryLang = entry.value(QStringLiteral("lang"));
        for (const QString &lang : langs) {
            if (entryLang.isString() && entryLang.toString() != lang)
                continue;
            const QString key = ApiClient::responseCacheKeyFor(QStringLiteral("-"), lang, action, pairs);
            if (!QFile::exists(dir + QLatin1Char('/') + key + QStringLiteral(".json")))
                writeFile(dir, key, body.toString());
        }
    }
}

} // namespace

bool ApiClient::isCacheableAction(const QString &action)
{
    // Live or large answers, and the calls that must reach the server, are never stored.
    static const QSet<QString> never = {
        QStringLiteral("questions"),    QStringLiteral("offline_pack"),   QStringLiteral("offline_clips"),
        QStringLiteral("client_error"), QStringLiteral("app_version"),    QStringLiteral("presence_ping"),
        QStringLiteral("online_count"),
        // The pack file is a word pack's offline copy; a cached one would pass old words off as
        // a fresh download.
        QStringLiteral("wg_pack"),
        // A match's state is polled live: a stored one would restart clocks or send automatic
        // answers, and each poll's new etag would write one more file.
        QStringLiteral("match_state"),
    };
    return !never.contains(action);
}

QString ApiClient::responseCacheKeyFor(const QString &tokenOrDash, const QString &lang, const QString &action,
                                       const ApiQuery &query)
{
    QStringList pairs;
    for (const auto &[name, value] : apiquery::normalized(query))
        pairs << name + QLatin1Char('=') + value;
    pairs.sort(Qt::CaseSensitive);
    const QString text = tokenOrDash + QLatin1Char('|') + lang + QLatin1Char('|') + action + QLatin1Char('?')
        + pairs.join(QLatin1Char('&'));
    QString safeAction = action;
    for (QChar &c : safeAction) {
        const char16_t u = c.unicode();
        if (!((u >= 'a' && u <= 'z') || (u >= '0' && u <= '9') || u == '_'))
            c = QLatin1Char('_');
    }
    return safeAction + QLatin1Char('_') + signedHex(fnv1a64(text.toUtf8()));
}

QString ApiClient::responseCacheKey(const QString &action, const ApiQuery &query,
                                    const std::optional<QString> &lang) const
{
    const QString token = hasToken() ? *m_token : QStringLiteral("-");
    return responseCacheKeyFor(token, lang ? *lang : m_learnLang, action, query);
}

QString ApiClient::cacheDir() const { return AppPaths::ensureSubdir(QStringLiteral("api_cache")); }

void ApiClient::cacheResponse(const QString &key, const QString &text)
{
    // A lost copy only costs an offline answer; the request itself has succeeded.
    if (!writeCacheFile(key, text))
        qWarning("ApiClient: could not store the answer for %s", qPrintable(key));
}

bool ApiClient::writeCacheFile(const QString &key, const QString &text) const
{
    return writeFile(cacheDir(), key, text);
}

std::optional<QString> ApiClient::readCacheFile(const QString &key) const
{
    if (!isSafeKey(key))
        return std::nullopt;
    QFile file(cacheDir() + QLatin1Char('/') + key + QStringLiteral(".json"));
    if (!file.open(QIODevice::ReadOnly))
        return std::nullopt;
    const QByteArray bytes = file.readAll();
    QStringDecoder decoder(QStringDecoder::Utf8);
    QString text = decoder.decode(bytes);
    if (decoder.hasError())
        return std::nullopt; // a damaged copy counts as none
    return text;
}

void ApiClient::clearCache()
{
    ++m_cacheGeneration;
    QDir dir(AppPaths::supportDir() + QStringLiteral("/api_cache"));
    if (dir.exists() && !dir.removeRecursively())
        qWarning("ApiClient: the response cache could not be removed completely");
}

QCoro::Task<void> ApiClient::seedGuestCache()
{
    if (hasToken())
        co_return;
    const QString asset = AppPaths::assetPath(QStringLiteral("starter/seed.json"));
    const QString dir = cacheDir();
    // The seed can be large; parse and write it off the UI thread.
    co_await QtConcurrent::run(seedInto, asset, dir);
}
