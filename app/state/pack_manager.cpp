/*
 * Fetches the content pack of a level from the server, imports it into the open language's
 * database, and takes levels out again. A download runs from downloadLevel through
 * downloadLevelOnce and downloadPackFile to streamToFile, which writes a .part file; that file is
 * renamed when complete, imported, and deleted at the end. Pictures follow the import, and the
 * level's outdated mark is cleared last. Calls for the same level share one run, held in a
 * registry keyed by database folder and level. Removal deletes rows in one transaction and touches
 * media files only after the commit.
 */
#include "state/pack_manager.h"

#include "db/path_inside.h"

#include "api/api_error.h"
#include "api/api_transport.h"
#include "core/app_paths.h"
#include "db/local_db.h"
#include "db/pack_import.h"
#include "db/sql_values.h"
#include "state/client_error.h"
#include "state/pack_stream.h"

#include <QCoroNetworkReply>
#include <QCoroSignal>
#include <QHash>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QNetworkAccessManager>
#include <QPointer>
#include <QRegularExpression>
#include <QTimer>
#include <SQLiteCpp/SQLiteCpp.h>
#include <exception>
#include <filesystem>
#include <memory>
#include <stdexcept>

namespace {

// Goes through UTF-16, so a path with non-ASCII letters does not depend on the system's narrow
// encoding.
std::filesystem::path fsPath(const QString &path) { return std::filesystem::path(path.toStdU16String()); }

void removeIfExists(const QString &path)
{
    if (QFile::exists(path))
        QFile::remove(path);
}

} // namespace

namespace packstream {

// Reports the outcome in StreamResult instead of throwing for a bad status, a timeout or a disk
// error. The .part file is left in place either way: the caller has to rename or delete it.
QCoro::Task<StreamResult> streamToFile(QNetworkRequest request, QString partPath, std::chrono::milliseconds headersLimit,
                                       std::chrono::milliseconds chunkLimit, std::function<void(qint64)> onBytes)
{
    StreamResult out;
    ApiClient::prepareRequest(request);
    QNetworkReply *reply = ApiClient::instance().network()->get(request);
    std::unique_ptr<QNetworkReply, ReplyDeleter> owned(reply);
    QFile part(partPath);
    // The receiver of all three connections below. It is destroyed before the part file and the
    // reply, which cuts the connections while the objects their lambdas refer to still exist.
    QObject context;
    QTimer watchdog;
    watchdog.setSingleShot(true);
    bool stopped = false;
    auto status = [reply] { return reply->attribute(QNetworkRequest::HttpStatusCodeAttribute).toInt(); };
    // The abort is queued because stop() can run inside the reply's own readyRead handler, and
    // abort() would finish the reply in the middle of it. By the time the queued call runs the
    // reply may be finished or deleted, hence the QPointer and the isFinished test.
    auto stop = [&] {
        stopped = true;
        watchdog.stop();
        QMetaObject::invokeMethod(reply, [r = QPointer<QNetworkReply>(reply)] {
            if (r && !r->isFinished())
                r->abort();
        }, Qt::QueuedConnection);
    };
    // Reads before it looks at stopped, so data that arrives after a stop is drained and dropped.
    auto onData = [&] {
        const QByteArray chunk = reply->readAll();
        if (stopped)
            return;
        // Each chunk restarts the timer, so the limit bounds the silence between chunks and not
        // the whole transfer. With 60 s, a ten-minute download passes as long as no gap reaches a
        // minute.
        watchdog.start(chunkLimit);
        // The body of any other status is kept in memory for the caller to parse and does not
        // reach the disk.
        if (status() != 200) {
            out.errorBody += chunk;
            return;
        }
        // Opened at the first chunk of a 200 answer, so an error answer or an empty body creates
        // no file. Truncate discards what an earlier attempt left behind.
        if (!part.isOpen() && !part.open(QIODevice::WriteOnly | QIODevice::Truncate)) {
            out.writeFailed = true;
            out.writeError = part.errorString();
            stop();
            return;
        }
        if (part.write(chunk) != chunk.size()) {
            out.writeFailed = true;
            out.writeError = part.errorString();
            stop();
            return;
        }
        out.received += chunk.size();
        // Passes the running total, not the size of this chunk.
        if (onBytes)
            onBytes(out.received);
    };
    QObject::connect(&watchdog, &QTimer::timeout, &context, [&] {
        out.timedOut = true;
        stop();
    });
    // Once headers are in, the wait changes from headersLimit to chunkLimit, even if no body byte
    // has come yet.
    QObject::connect(reply, &QNetworkReply::metaDataChanged, &context, [&] { watchdog.start(chunkLimit); });
    QObject::connect(reply, &QNetworkReply::readyRead, &context, onData);
    watchdog.start(headersLimit);

    co_await reply;
    // The reply can finish with bytes still in its buffer; without this last read the end of the
    // body would be lost. It restarts the watchdog, so the timer is stopped after it.
    if (!stopped && reply->bytesAvailable() > 0)
        onData();
    stopped = true;
    watchdog.stop();
    out.kind = classifyReply(reply);
    out.status = status();
    out.errorString = reply->errorString();
    const QVariant length = reply->header(QNetworkRequest::ContentLengthHeader);
    out.length = length.isValid() ? length.toLongLong() : -1;
    if (part.isOpen()) {
        // QFile buffers writes, so a full disk may show only here. close() returns no result, and
        // the failure would go unnoticed without this flush.
        if (!part.flush()) {
            out.writeFailed = true;
            out.writeError = part.errorString();
        }
        part.close();
    }
    // With a declared length the byte count must match: 800 received of 1000 is incomplete.
    // Without one (-1) the count can't be checked, and a cleanly finished 200 answer is enough.
    out.complete = !out.timedOut && !out.writeFailed && out.kind == ReplyKind::Answer && out.status == 200
        && (out.length < 0 || out.received == out.length);
    co_return out;
}

// std::filesystem::rename replaces an existing target, which QFile::rename refuses to do. The
// error_code overload turns a failure into false instead of an exception.
bool renameOver(const QString &from, const QString &to)
{
    std::error_code ec;
    std::filesystem::rename(fsPath(from), fsPath(to), ec);
    return !ec;
}

} // namespace packstream

// The object is not deleted, so no destructor of it runs during program exit.
PackManager &PackManager::instance()
{
    static PackManager *manager = new PackManager;
    return *manager;
}

// The match is exact and case-sensitive: "a1" and "C2" are refused. downloadLevelOnce builds a
// file name from the level, so a new code must also be fit for a path.
bool PackManager::isLevelCode(const QString &level)
{
    static const QStringList codes = {QStringLiteral("A1"), QStringLiteral("A2"), QStringLiteral("B1"),
                                      QStringLiteral("B2"), QStringLiteral("C1")};
    return codes.contains(level);
}

QList<PackInfo> PackManager::loadPacks()
{
    QList<PackInfo> out;
    for (const QVariantMap &row : LocalDb::instance().select(QStringLiteral("SELECT * FROM packs ORDER BY level"))) {
        PackInfo p;
        p.level = row.value(QStringLiteral("level")).toString();
        // A NULL version stays unset rather than becoming an empty string; checkVersions then
        // counts the level as outdated if the server lists it.
        const QVariant v = row.value(QStringLiteral("version"));
        if (!v.isNull())
            p.version = v.toString();
        p.count = row.value(QStringLiteral("count")).toLongLong();
        p.vocabCount = row.value(QStringLiteral("vocab_count")).toLongLong();
        p.bytes = row.value(QStringLiteral("bytes")).toLongLong();
        out << p;
    }
    return out;
}

QStringList PackManager::downloadedLevels()
{
    QStringList out;
    for (const PackInfo &p : loadPacks())
        out << p.level;
    return out;
}

bool PackManager::hasAnyPack()
{
    return !LocalDb::instance().select(QStringLiteral("SELECT 1 FROM packs LIMIT 1")).isEmpty();
}

// Gives the stored outcome of the last check, less the levels downloaded since, without asking the
// server. "A1,B2" becomes the two entries A1 and B2; a missing or empty value means none.
QStringList PackManager::outdatedLevels()
{
    const auto text = getMeta(QStringLiteral("outdated_levels"));
    if (!text || text->isEmpty())
        return {};
    return text->split(QLatin1Char(','), Qt::SkipEmptyParts);
}

namespace {

// An answer without a "levels" object gives an empty map, but a single entry that is not an object
// rejects the whole answer.
QMap<QString, QJsonObject> levelMap(const QJsonValue &answer)
{
    QMap<QString, QJsonObject> out;
    const QJsonObject levels = answer.toObject().value(QStringLiteral("levels")).toObject();
    for (auto it = levels.begin(); it != levels.end(); ++it) {
        if (!it.value().isObject())
            throw ApiRequestFailure(ApiRequestFailure::Kind::UnexpectedData,
                                    QStringLiteral("level %1 is not an object").arg(it.key()));
        out.insert(it.key(), it.value().toObject());
    }
    return out;
}

} // namespace

// Sends the same write and einb values as the pack request in downloadLevelOnce.
QCoro::Task<QMap<QString, QJsonObject>> PackManager::fetchPackVersions()
{
    const ApiQuery query{{QStringLiteral("meta"), 1},
                         {QStringLiteral("lang"), LocalDb::instance().lang()},
                         {QStringLiteral("write"), 1},
                         {QStringLiteral("einb"), 1}};
    co_return levelMap(co_await ApiClient::instance().get(QStringLiteral("offline_pack"), query));
}

QCoro::Task<QMap<QString, QJsonObject>> PackManager::fetchClipVersions()
{
    const ApiQuery query{{QStringLiteral("meta"), 1}, {QStringLiteral("lang"), LocalDb::instance().lang()}};
    co_return levelMap(co_await ApiClient::instance().get(QStringLiteral("offline_clips"), query));
}

// Versions are compared for equality, not order, so an older version on the server also marks a
// level. With A1 "7", B1 "7" and B2 NULL here, and "7", "8" and "2" on the server, the result is
// "B1,B2". Levels the server does not list are left out. The meta keys are written after the
// answer was read, so a failed request leaves the previous marks and time standing.
QCoro::Task<QStringList> PackManager::checkVersions()
{
    const QMap<QString, QJsonObject> server = co_await fetchPackVersions();
    QStringList outdated;
    for (const PackInfo &p : loadPacks()) {
        if (!server.contains(p.level))
            continue;
        const QJsonValue version = server.value(p.level).value(QStringLiteral("version"));
        if (!p.version || !version.isString() || version.toString() != *p.version)
            outdated << p.level;
    }
    setMeta(QStringLiteral("versions_checked_at"), nowIsoText());
    setMeta(QStringLiteral("outdated_levels"), outdated.join(QLatin1Char(',')));
    co_return outdated;
}

// The target name appears only through the final rename, so it does not hold a half-received pack.
// Every incomplete transfer deletes its .part file and ends in an exception.
QCoro::Task<void> PackManager::downloadPackFile(ApiQuery query, QString target, std::function<void(qint64)> onBytes)
{
    ApiClient &api = ApiClient::instance();
    QNetworkRequest request(api.buildApiUri(QStringLiteral("offline_pack"), query));
    for (const auto &[name, value] : api.apiHeaders())
        request.setRawHeader(name, value);
    const QString partPath = target + QStringLiteral(".part");
    const packstream::StreamResult r =
        co_await packstream::streamToFile(request, partPath, m_limits.packHeaders, m_limits.packChunk, onBytes);
    if (!r.complete) {
        removeIfExists(partPath);
        // Tested first because a write failure also aborts the reply, which would otherwise pass
        // for a network problem.
        if (r.writeFailed)
            throw ApiRequestFailure(ApiRequestFailure::Kind::File, r.writeError);
        // A cut-off body is a broken transfer, like a lost connection.
        if (r.timedOut || r.kind == ReplyKind::Broken || r.kind == ReplyKind::TlsFailure
            || (r.kind == ReplyKind::Answer && r.status == 200))
            throw ApiError::noConnection();
        if (r.kind != ReplyKind::Answer)
            throw ApiRequestFailure(ApiRequestFailure::Kind::Network, r.errorString);
        // Turns the server's error body into an exception where it can. Should it return normally,
        // the next line still throws, so a failed status can't continue to the rename.
        api.parseResponse(QString::fromUtf8(r.errorBody), r.status);
        throw ApiError(apitext::generic(), r.status);
    }
    if (!packstream::renameOver(partPath, target)) {
        removeIfExists(partPath);
        throw ApiRequestFailure(ApiRequestFailure::Kind::File, QStringLiteral("cannot write ") + target);
    }
}

// Counts distinct pictures, so one shared by two questions counts once; extra questions are left
// out. downloadLevelOnce only asks whether the number is above zero.
qint64 PackManager::downloadedImageCount(const QString &level)
{
    return LocalDb::instance()
        .select(QStringLiteral("SELECT COUNT(DISTINCT q.image_url) AS n FROM questions q JOIN images i ON i.url = "
                               "q.image_url WHERE q.level = ? AND q.extra = 0"),
                {level})
        .value(0)
        .value(QStringLiteral("n"))
        .toLongLong();
}

namespace {

// The download of a level that is under way: a second call for the same level of the same
// database waits for it instead of writing the same pack file beside it.
class LevelDownloadRun : public QObject {
    Q_OBJECT
public:
    QList<PackProgressFn> listeners;
    // Set before done is emitted. As done fires once, a caller that finds this true must not wait
    // for it.
    bool finished = false;
    MediaDownloadResult result;
    // Set when the run failed, and then result keeps its zeros. Both are meaningful only once
    // finished is true.
    std::exception_ptr error;

    void report(const PackProgress &p) const
    {
        // A copy: a listener may join (append) while the list is walked.
        const QList<PackProgressFn> now = listeners;
        for (const PackProgressFn &fn : now)
            fn(p);
    }
signals:
    void done();
};

// No lock guards the registry, so calls of downloadLevel belong on one thread.
QHash<QString, std::shared_ptr<LevelDownloadRun>> &levelRuns()
{
    static QHash<QString, std::shared_ptr<LevelDownloadRun>> runs;
    return runs;
}

} // namespace

// The first call for a level does the work and later ones join it. A joining call's withImages has
// no effect, since the first call has already decided about pictures.
QCoro::Task<MediaDownloadResult> PackManager::downloadLevel(QString level, PackProgressFn progress, bool withImages)
{
    if (!isLevelCode(level))
        throw std::invalid_argument("not a level code");
    // The folder is part of the key, so the same level in two language databases makes two
    // separate runs.
    const QString key = LocalDb::instance().folder() + QLatin1Char('|') + level;
    // The local shared_ptr keeps the run alive while this caller waits, even after the registry
    // has dropped it.
    if (std::shared_ptr<LevelDownloadRun> run = levelRuns().value(key)) {
        if (progress)
            run->listeners.append(progress);
        if (!run->finished)
            co_await qCoro(run.get(), &LevelDownloadRun::done);
        if (run->error)
            std::rethrow_exception(run->error);
        co_return MediaDownloadResult(run->result);
    }
    auto run = std::make_shared<LevelDownloadRun>();
    if (progress)
        run->listeners.append(progress);
    // Registered before the first co_await; a call that comes in during the download could not
    // find the run otherwise.
    levelRuns().insert(key, run);
    // The weak pointer keeps the callback from prolonging the run's life; a report that comes
    // after its end is dropped.
    PackProgressFn fanOut = [weak = std::weak_ptr<LevelDownloadRun>(run)](const PackProgress &p) {
        if (auto r = weak.lock())
            r->report(p);
    };
    try {
        run->result = co_await downloadLevelOnce(level, std::move(fanOut), withImages);
    } catch (...) {
        // Stored rather than thrown on at once: leaving here would keep the key in the registry
        // and the joined callers waiting for done.
        run->error = std::current_exception();
    }
    // The key goes before done is emitted, because a caller woken by the signal may ask for the
    // level again and must start a new run instead of meeting this one.
    run->finished = true;
    levelRuns().remove(key);
    emit run->done();
    if (run->error)
        std::rethrow_exception(run->error);
    co_return MediaDownloadResult(run->result);
}

QCoro::Task<MediaDownloadResult> PackManager::downloadLevelOnce(QString level, PackProgressFn progress, bool withImages)
{
    LocalDb &local = LocalDb::instance();
    const QString target = local.folder() + QStringLiteral("/pack_") + level + QStringLiteral(".json");
    // Runs on every way out, exceptions included, so neither the pack nor its .part file outlives
    // the call. It is set up before the download starts for that reason.
    struct Cleanup {
        QString path;
        ~Cleanup()
        {
            removeIfExists(path);
            removeIfExists(path + QStringLiteral(".part"));
        }
    } cleanup{target};

    const ApiQuery query{{QStringLiteral("level"), level},
                         {QStringLiteral("lang"), local.lang()},
                         {QStringLiteral("write"), 1},
                         {QStringLiteral("einb"), 1}};
    // Built outside the co_await: GCC 12 destroys a temporary callback there twice.
    std::function<void(qint64)> onBytes = [progress](qint64 n) {
        if (progress)
            progress({QStringLiteral("download"), n, 0});
    };
    co_await downloadPackFile(query, target, std::move(onBytes));
    const qint64 size = QFileInfo(target).size();
    if (progress)
        progress({QStringLiteral("import"), 0, 0});
    // No value means success; otherwise the text is the error.
    const std::optional<QString> result = co_await runPackImport(local.filePath(), target, level, size);
    if (result) {
        // The prefix has 9 characters, hence mid(9). "internal:disk full" for B1 is reported as
        // "pack_import B1: disk full", while the user sees the generic text. A message without the
        // prefix is shown as it is.
        if (result->startsWith(QLatin1String("internal:"))) {
            reportClientError(QStringLiteral("pack_import ") + level + QStringLiteral(": ") + result->mid(9));
            throw ApiError(QString::fromUtf8(kPackGenericErrorText), 500);
        }
        throw ApiError(*result, 500);
    }
    MediaDownloadResult media;
    // A level that already has pictures gets its missing ones without being asked, so an update
    // does not leave it half illustrated.
    if (withImages || downloadedImageCount(level) > 0)
        media = co_await downloadImages(level, progress);
    // Read only now, after all the waiting, so that marks written by a checkVersions in the
    // meantime are kept. No co_await may come between this read and the write.
    QStringList outdated = outdatedLevels();
    outdated.removeAll(level);
    setMeta(QStringLiteral("outdated_levels"), outdated.join(QLatin1Char(',')));
    co_return media;
}

QCoro::Task<void> PackManager::installStarterPack()
{
    try {
        LocalDb &local = LocalDb::instance();
        // Any A1 row blocks the starter pack, whatever its version, so a downloaded A1 is not
        // overwritten.
        if (!local.select(QStringLiteral("SELECT 1 FROM packs WHERE level = 'A1'")).isEmpty())
            co_return;
        // The import only reads the pack, so it reads the shipped file itself (on its worker).
        const QFileInfo asset(AppPaths::assetPath(QStringLiteral("starter/") + local.lang() + QStringLiteral(".json")));
        if (!asset.isFile())
            co_return;
        try {
            // The import's error text is ignored like its exceptions; A1 then simply stays absent.
            // No cleanup guard is used here, because the source is the shipped file and must
            // remain.
            co_await runPackImport(local.filePath(), asset.filePath(), QStringLiteral("A1"), asset.size());
        } catch (...) {
        }
    } catch (...) {
    }
}

// Selects by a version that begins with "starter", so a level since replaced by a downloaded pack
// with another version stays.
QCoro::Task<void> PackManager::dropStarterPacks()
{
    for (const QVariantMap &row :
         LocalDb::instance().select(QStringLiteral("SELECT level FROM packs WHERE version LIKE 'starter%'")))
        removeLevel(row.value(QStringLiteral("level")).toString());
    // Nothing is awaited above, so this statement is what makes the function a coroutine.
    co_return;
}

// The file lists are read before anything is deleted, since the picture query needs the level's
// questions. If A1 shows p1 and p2 and B1 also shows p2, removing A1 takes only p1.
void PackManager::removeLevel(const QString &level)
{
    LocalDb &local = LocalDb::instance();
    // Pictures that a question outside this level (another level, or an extra question) still
    // shows are kept.
    const QString ownPictures = QStringLiteral(
        "SELECT i.url, i.file FROM images i WHERE i.url IN (SELECT image_url FROM questions WHERE level = ? AND "
        "extra = 0 AND image_url IS NOT NULL) AND i.url NOT IN (SELECT image_url FROM questions WHERE (level IS NOT ? "
        "OR extra <> 0) AND image_url IS NOT NULL)");
    const auto pictures = local.select(ownPictures, {level, level});
    const auto clips = local.select(QStringLiteral("SELECT file FROM clips WHERE level = ?"), {level});

    SQLite::Database &db = local.db();
    // SQLite refuses a BEGIN inside another transaction, so callers must not have one open. It
    // stands outside the try because a failed BEGIN leaves nothing to roll back.
    db.exec("BEGIN");
    try {
        local.execute(QStringLiteral("DELETE FROM clips WHERE level = ?"), {level});
        for (const QVariantMap &p : pictures)
            local.execute(QStringLiteral("DELETE FROM images WHERE url = ?"), {p.value(QStringLiteral("url"))});
        local.execute(QStringLiteral("DELETE FROM questions WHERE level = ? AND extra = 0"), {level});
        local.execute(QStringLiteral("DELETE FROM vocab WHERE level = ?"), {level});
        local.execute(QStringLiteral("DELETE FROM packs WHERE level = ?"), {level});
        db.exec("COMMIT");
    } catch (...) {
        // ROLLBACK can fail in turn, for example when SQLite has already rolled back by itself.
        // That error is swallowed so the rethrow below carries the original one.
        try {
            db.exec("ROLLBACK");
        } catch (...) {
        }
        throw;
    }
    // Only now: a failed removal keeps rows and files together.
    for (const QVariantMap &c : clips)
        deleteMediaFile(c.value(QStringLiteral("file")).toString(), clipDir());
    for (const QVariantMap &p : pictures)
        deleteMediaFile(p.value(QStringLiteral("file")).toString(), imageDir());
}

void PackManager::removeAll()
{
    for (const QString &level : downloadedLevels())
        removeLevel(level);
    // VACUUM can't run inside a transaction; each removeLevel has committed by now. It returns the
    // freed pages to the file system.
    LocalDb::instance().db().exec("VACUUM");
}

// Both folders lie beside the open database, so each language has its own. They are created by the
// download methods, not here.
QString PackManager::imageDir() const { return LocalDb::instance().folder() + QStringLiteral("/img"); }
QString PackManager::clipDir() const { return LocalDb::instance().folder() + QStringLiteral("/clips"); }

// A path outside the folder is skipped silently: its row is gone, but the file stays.
void PackManager::deleteMediaFile(const QString &file, const QString &folder)
{
    if (isPathInside(file, folder))
        removeIfExists(QDir::cleanPath(QFileInfo(file).absoluteFilePath()));
}

#include "pack_manager.moc"
