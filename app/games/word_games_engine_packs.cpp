// Word packs: memory, files in the support folder, the starter lists, download and registry.
#include "games/word_games_engine.h"

#include "api/api_client.h"
#include "api/api_error.h"
#include "core/app_paths.h"
#include "core/pref_store.h"
#include "ui/values/json_values.h"

#include <QCoroFuture>
#include <QDir>
#include <QFile>
#include <QJsonArray>
#include <QJsonDocument>
#include <QSaveFile>
#include <QtConcurrent/QtConcurrentRun>

namespace {

// Finds word packs for play on the device, and downloads, checks and removes them. loadPack()
// looks in memory, then in the pack file, then in the starter lists, which serve guests only. A
// download passes through validation, file, memory and registry in that order, so a failure before
// or during the write leaves the previous pack in use. The registry, kept as JSON in the
// preferences under this key, only describes the downloads; loading a pack does not consult it.
// File work runs on a worker with copied arguments, while the caches and the registry are touched
// after the await.
const QString kRegistryKey = QStringLiteral("qv_wg_packs");

// Two separate facts: exists with no pack means the file is there but could not be opened or holds
// no JSON object. loadPack() treats that differently from a missing file.
struct FileRead {
    bool exists = false;
    std::optional<QJsonObject> pack;
};

// Runs on a worker.
FileRead readPackFile(const QString &path)
{
    FileRead out;
    QFile file(path);
    if (!file.exists())
        return out;
    out.exists = true;
    if (!file.open(QIODevice::ReadOnly))
        return out;
    QJsonParseError error {};
    const QJsonDocument doc = QJsonDocument::fromJson(file.readAll(), &error);
    if (error.error == QJsonParseError::NoError && doc.isObject())
        out.pack = doc.object();
    return out;
}

// Runs on a worker. The old file stays until the new one is complete; a limit stops the write
// after that many bytes, as a full disk would.
bool writePackFile(const QString &path, const QByteArray &bytes, std::optional<qint64> limit)
{
    // The result is not needed, since opening the file below fails if the folder could not be
    // made.
    QDir().mkpath(QFileInfo(path).absolutePath());
    // QSaveFile writes to a temporary file and puts it in place of the target only in commit().
    QSaveFile file(path);
    if (!file.open(QIODevice::WriteOnly))
        return false;
    // With 250 bytes, a limit of 100 writes 100 and then fails, while a limit of 300 or none
    // writes all 250.
    const qint64 allowed = limit ? qMin<qint64>(*limit, bytes.size()) : bytes.size();
    if (file.write(bytes.constData(), allowed) != allowed || allowed != bytes.size()) {
        // Drops the temporary file, so the pack stored earlier remains as it was.
        file.cancelWriting();
        return false;
    }
    return file.commit();
}

// With no learning language set, packs are looked up and stored as "de".
QString learnLangOrDe()
{
    const QString code = ApiClient::instance().learnLang();
    return code.isEmpty() ? QStringLiteral("de") : code;
}

} // namespace

// Loading, downloading and removing all build the path here, so they agree on the file of a key.
QString WordGamesEngine::packFilePath(const QString &key) const
{
    return QDir(supportDir()).filePath(wordPackFileName(key));
}

// The key is fixed before the first suspension, so the result is cached under the level and ui
// that were asked for, whatever changes during the read.
QCoro::Task<std::optional<QJsonObject>> WordGamesEngine::loadPack(QString level, QString ui)
{
    const QString key = wordPackKey(level, ui);
    if (const auto it = m_packCache.constFind(key); it != m_packCache.constEnd()) {
        const QJsonObject pack = it.value();
        co_return pack;
    }
    const QString path = packFilePath(key);
    const FileRead read = co_await QtConcurrent::run([path] { return readPackFile(path); });
    if (read.exists) {
        // Only a good read is cached; a damaged file is read again on the next call.
        if (read.pack)
            m_packCache.insert(key, *read.pack);
        // An existing but unreadable file ends the search with none; the starter list is tried
        // only when there is no file.
        co_return read.pack;
    }
    co_return co_await loadStarterPack(ui, key);
}

QCoro::Task<std::optional<QJsonObject>> WordGamesEngine::loadStarterPack(QString ui, QString key)
{
    // Signed-in learners play offline only from the packs they downloaded.
    if (ApiClient::instance().hasToken())
        co_return std::nullopt;
    // This lookup comes after the token check, so a list cached while a guest was playing is out
    // of reach after sign-in.
    if (const auto it = m_starterCache.constFind(key); it != m_starterCache.constEnd()) {
        const QJsonObject pack = it.value();
        co_return pack;
    }
    // For ui "fa" and language "de" this tries wg_de_fa.json, then wg_de_en.json; for ui "en"
    // there is just one candidate.
    QStringList candidates {ui};
    if (ui != QLatin1String("en"))
        candidates << QStringLiteral("en");
    const QString lang = learnLangOrDe();
    for (const QString &candidate : std::as_const(candidates)) {
        // The asset name contains no level, so the same list serves every level of a language and
        // ui.
        const QString path = AppPaths::assetPath(QStringLiteral("starter/wg_%1_%2.json").arg(lang, candidate));
        const FileRead read = co_await QtConcurrent::run([path] { return readPackFile(path); });
        if (read.pack) {
            // Stored under the caller's key even when the English list was the one found, so the
            // next call does not search again.
            m_starterCache.insert(key, *read.pack);
            co_return read.pack;
        }
    }
    co_return std::nullopt;
}

// Throws on every failure up to the write and returns the new registry entry on success; the old
// pack stays usable until the new file is committed.
QCoro::Task<WordPackInfo> WordGamesEngine::downloadPack(QString level, QString ui)
{
    ApiClient &api = ApiClient::instance();
    const ApiReply reply = co_await api.getReply(
        QStringLiteral("wg_pack"), ApiQuery {{QStringLiteral("level"), level}, {QStringLiteral("ui"), ui}}, Ms(90000));
    // An old copy is no download: the pack file already is the device's copy.
    if (reply.fromCache)
        throw ApiError::noConnection();
    if (!reply.data.isObject())
        throw ApiRequestFailure(ApiRequestFailure::Kind::UnexpectedData, QStringLiteral("wg_pack: no pack object"));
    const QJsonObject answer = reply.data.toObject();
    // Checked before anything is stored. The type error is turned into a request failure, so
    // callers handle one family of errors for bad replies.
    try {
        checkWordPack(answer);
    } catch (const JsonTypeError &e) {
        throw ApiRequestFailure(ApiRequestFailure::Kind::UnexpectedData, QString::fromUtf8(e.what()));
    }
    // The language named in the pack decides its key, and the learner's setting only fills in when
    // the pack names none.
    QString lang = asText(answer.value(QStringLiteral("lang")));
    if (lang.isEmpty())
        lang = learnLangOrDe();
    const QString key = wordPackKey(level, ui, lang);
    const QByteArray bytes = QJsonDocument(answer).toJson(QJsonDocument::Compact);
    const QString path = packFilePath(key);
    const std::optional<qint64> limit = m_writeLimit;
    const bool written = co_await QtConcurrent::run([path, bytes, limit] { return writePackFile(path, bytes, limit); });
    // Thrown before the memory copy and the registry change, so both still describe the file on
    // disk.
    if (!written)
        throw ApiRequestFailure(ApiRequestFailure::Kind::File, QStringLiteral("the word pack could not be stored"));
    m_packCache.insert(key, answer);
    WordPackInfo info;
    info.lang = lang;
    info.level = level;
    info.ui = ui;
    info.version = asText(answer.value(QStringLiteral("version")));
    info.words = answer.value(QStringLiteral("words")).toArray().size();
    // The size of the compact JSON as written to the file, not the size of the transfer.
    info.bytes = bytes.size();
    info.savedAt = now().toMSecsSinceEpoch();
    // Read after the last await and saved without another suspension, so an entry added by a
    // second download in the meantime is not lost. removePack() follows the same order.
    QMap<QString, WordPackInfo> registry = loadPackRegistry();
    registry.insert(key, info);
    savePackRegistry(registry);
    Q_EMIT packsChanged();
    co_return info;
}

QCoro::Task<std::optional<bool>> WordGamesEngine::isPackCurrent(QString level, QString ui)
{
    const QString key = wordPackKey(level, ui);
    const QMap<QString, WordPackInfo> registry = loadPackRegistry();
    if (!registry.contains(key))
        co_return std::nullopt;
    const QString stored = registry.value(key).version;
    std::optional<ApiReply> reply;
    try {
        reply = co_await ApiClient::instance().getReply(QStringLiteral("wg_pack"),
            ApiQuery {{QStringLiteral("level"), level}, {QStringLiteral("ui"), ui}, {QStringLiteral("meta"), 1}});
    } catch (...) {
        co_return std::nullopt;
    }
    // A cached reply may repeat an old version, so it proves nothing about the server's present
    // one.
    if (reply->fromCache)
        co_return std::nullopt;
    // An answer without a version gives false, which reads as outdated, and not none, which reads
    // as unknown.
    const QJsonValue version = asJsonMapOrEmpty(reply->data).value(QStringLiteral("version"));
    co_return version.isString() && version.toString() == stored;
}

// Also works for a pack that was never stored: each removal then does nothing, and packsChanged is
// emitted all the same.
QCoro::Task<void> WordGamesEngine::removePack(QString level, QString ui)
{
    const QString key = wordPackKey(level, ui);
    m_packCache.remove(key);
    const QString path = packFilePath(key);
    co_await QtConcurrent::run([path] { QFile::remove(path); });
    QMap<QString, WordPackInfo> registry = loadPackRegistry();
    registry.remove(key);
    savePackRegistry(registry);
    Q_EMIT packsChanged();
}

QMap<QString, WordPackInfo> WordGamesEngine::loadPackRegistry() const
{
    QMap<QString, WordPackInfo> out;
    const QString text = PrefStore::instance().getString(kRegistryKey).value_or(QStringLiteral("{}"));
    QJsonParseError error {};
    const QJsonDocument doc = QJsonDocument::fromJson(text.toUtf8(), &error);
    if (error.error != QJsonParseError::NoError || !doc.isObject())
        return {};
    const QJsonObject map = doc.object();
    for (auto it = map.begin(); it != map.end(); ++it) {
        // One entry that is no object makes the whole registry read as empty instead of being
        // skipped. The pack files still load.
        if (!it.value().isObject())
            return {};
        out.insert(it.key(), WordPackInfo::fromJson(it.value().toObject()));
    }
    return out;
}

// Replaces the whole stored map, so pass the loaded registry with the change applied, not the
// changed entry alone.
bool WordGamesEngine::savePackRegistry(const QMap<QString, WordPackInfo> &registry)
{
    QJsonObject map;
    for (auto it = registry.begin(); it != registry.end(); ++it)
        map.insert(it.key(), it.value().toJson());
    return PrefStore::instance().setString(kRegistryKey, QString::fromUtf8(QJsonDocument(map).toJson(QJsonDocument::Compact)));
}
