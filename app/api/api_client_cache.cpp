// The GET response cache (api_cache/<key>.json) and the guest seed.
#include "api/api_client.h"

#include "api/api_transport.h"
#include "core/app_paths.h"

#include <QCoroFuture>
#include <QDateTime>
#include <QDir>
#include <QFileInfo>
#include <QThreadPool>
#include <algorithm>
#include <atomic>
#include <QFile>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QRegularExpression>
#include <QSaveFile>
#include <QHash>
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

// True when the stored copy of key holds text already; it then counts as used (its time is now).
bool touchIfStored(const QString &dir, const QString &key, const QString &text)
{
    if (!isSafeKey(key))
        return false;
    QFile file(dir + QLatin1Char('/') + key + QStringLiteral(".json"));
    const QByteArray bytes = text.toUtf8();
    if (file.size() != bytes.size() || !file.open(QIODevice::ReadOnly) || file.readAll() != bytes)
        return false;
    return file.setFileTime(QDateTime::currentDateTimeUtc(), QFileDevice::FileModificationTime);
}

bool isCacheFileName(const QString &name)
{
    return name.endsWith(QLatin1String(".json")) && isSafeKey(name.chopped(5));
}

// One trim at a time; a write during a trim asks for one more after it.
std::atomic_bool trimRunning{false};
std::atomic_bool trimAgain{false};

// Runs on a worker: drops the least recently used answers past the limit (a read or a write
// counts as a use: both set the file's time) and, when asked, what interrupted writes left.
void trimCacheDir(const QString &dirPath, qint64 limit, bool removeLeftovers)
{
    QDir dir(dirPath);
    if (!dir.exists())
        return;
    const QDateTime settled = QDateTime::currentDateTimeUtc().addSecs(-60);
    QFileInfoList answers;
    for (const QFileInfo &info : dir.entryInfoList(QDir::Files | QDir::Hidden | QDir::System)) {
        if (isCacheFileName(info.fileName()))
            answers << info;
        // A write in progress is seconds old: only a temporary file left long ago is removed.
        else if (removeLeftovers && info.lastModified().toUTC() < settled)
            QFile::remove(info.filePath());
    }
    std::sort(answers.begin(), answers.end(), [](const QFileInfo &a, const QFileInfo &b) {
        return a.lastModified() > b.lastModified();
    });
    qint64 total = 0;
    for (const QFileInfo &info : answers) {
        total += info.size();
        if (total > limit)
            QFile::remove(info.filePath());
    }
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

namespace {

// Why an action's answers are never stored; one line an action.
enum class NeverStored {
    Live,      // the answer is only true for the moment it is read (sessions, polls, presence)
    Large,     // big answers with their own offline copy (packs, question rounds)
    MustReach, // the call only matters when it reaches the server
};

const QHash<QString, NeverStored> &neverStoredActions()
{
    static const QHash<QString, NeverStored> actions = {
        {QStringLiteral("questions"), NeverStored::Large},
        {QStringLiteral("offline_pack"), NeverStored::Large},
        {QStringLiteral("offline_clips"), NeverStored::Large},
        // A word pack's offline copy; a cached one would pass old words off as a fresh download.
        {QStringLiteral("wg_pack"), NeverStored::Large},
        {QStringLiteral("client_error"), NeverStored::MustReach},
        {QStringLiteral("app_version"), NeverStored::MustReach},
        {QStringLiteral("presence_ping"), NeverStored::Live},
        {QStringLiteral("online_count"), NeverStored::Live},
        // A match's state is polled live: a stored one would restart clocks or send automatic
        // answers, and each poll's new etag would write one more file.
        {QStringLiteral("match_state"), NeverStored::Live},
        // A live quiz's state is only true the moment it is read: an old one would rewind the
        // countdown or bring back a phase (or a whole session) that is over.
        {QStringLiteral("live"), NeverStored::Live},
    };
    return actions;
}

} // namespace

bool ApiClient::isCacheableAction(const QString &action)
{
    return !neverStoredActions().contains(action);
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
    // A screen's poll brings the same answer again and again: its copy is only marked as used,
    // with no write to disk and no trim (the folder's size has not changed).
    if (touchIfStored(cacheDir(), key, text))
        return;
    // A lost copy only costs an offline answer; the request itself has succeeded.
    if (!writeCacheFile(key, text))
        qWarning("ApiClient: could not store the answer for %s", qPrintable(key));
    trimCacheSoon();
}

void ApiClient::trimCacheSoon()
{
    if (trimRunning.exchange(true)) {
        trimAgain = true;
        return;
    }
    const QString dir = cacheDir();
    const qint64 limit = m_cacheLimit;
    QThreadPool::globalInstance()->start([dir, limit] {
        do {
            trimAgain = false;
            trimCacheDir(dir, limit, false);
        } while (trimAgain.load());
        trimRunning = false;
    });
}

QCoro::Task<void> ApiClient::tidyCache()
{
    co_await QtConcurrent::run(trimCacheDir, cacheDir(), m_cacheLimit, true);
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
    // The file's time is its last use, which the size bound keeps the newest of.
    file.setFileTime(QDateTime::currentDateTimeUtc(), QFileDevice::FileModificationTime);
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
