// Pictures of a level's questions and the level clips, downloaded next to the database.
#include "state/pack_manager.h"

#include "api/api_error.h"
#include "api/api_transport.h"
#include "core/web_address.h"
#include "core/whole_number.h"
#include "db/local_db.h"
#include "state/pack_stream.h"

#include <QCoroNetworkReply>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QNetworkAccessManager>
#include <QPointer>
#include <QSet>
#include <QTimer>
#include <QUrl>
#include <cmath>
#include <stdexcept>
#include <vector>

namespace {

// A clip's id names its file and its row: a positive whole JSON number, else none.
std::optional<qint64> packClipIdOf(const QJsonObject &clip)
{
    const QJsonValue id = clip.value(QStringLiteral("id"));
    // A number with a fraction is refused here instead of being rounded: 7.0 passes, 7.5 does not,
    // and a string "7" is no number at all.
    if (!id.isDouble() || std::trunc(id.toDouble()) != id.toDouble())
        return std::nullopt;
    return asWhole(id, {.min = 1, .max = std::numeric_limits<qint64>::max()});
}

// How many requests run side by side. A group is finished before the next begins, so 10 pictures
// go as 4, 4 and 2, and 5 clips as 2, 2 and 1.
constexpr int kPictureGroup = 4;
constexpr int kClipGroup = 2;

bool isWebAddress(const QUrl &url)
{
    return url.isValid() && hasWebScheme(url);
}

// A stable name part for a URL (FNV-1a over its UTF-16 code units).
quint32 urlHash(const QString &url)
{
    // The arithmetic wraps at 32 bits, which unsigned types define. XOR before multiply is what
    // makes this the 1a variant; swapping them would give other names.
    quint32 h = 2166136261u;
    for (const QChar c : url) {
        h ^= c.unicode();
        h *= 16777619u;
    }
    return h;
}

// The flush belongs to the test because QFile buffers: a full disk may let write() succeed and
// fail only afterwards.
void writeWhole(const QString &path, const QByteArray &bytes)
{
    QFile f(path);
    if (!f.open(QIODevice::WriteOnly | QIODevice::Truncate) || f.write(bytes) != bytes.size() || !f.flush())
        throw ApiRequestFailure(ApiRequestFailure::Kind::File, QStringLiteral("cannot write ") + path);
}

void ensureDir(const QString &path)
{
    // mkpath also succeeds when the folder already exists, so repeated downloads pass.
    if (!QDir().mkpath(path))
        throw ApiRequestFailure(ApiRequestFailure::Kind::File, QStringLiteral("cannot create ") + path);
}

} // namespace

// Looks only at the last path segment: "/v1.2/photo" has no extension, "/a/x.tar.gz" gives ".gz",
// and "photo." gives none. The case is kept.
QString PackManager::safeExtension(const QString &urlPath)
{
    const QString name = urlPath.section(QLatin1Char('/'), -1);
    const qsizetype dot = name.lastIndexOf(QLatin1Char('.'));
    if (dot < 0)
        return QString();
    const QString ext = name.mid(dot + 1);
    if (ext.isEmpty() || ext.size() > 5)
        return QString();
    for (const QChar c : ext) {
        // Compares with ASCII ranges because QChar's own letter test would also accept letters of
        // other scripts.
        const char16_t u = c.unicode();
        if (!((u >= 'a' && u <= 'z') || (u >= 'A' && u <= 'Z') || (u >= '0' && u <= '9')))
            return QString();
    }
    return QLatin1Char('.') + ext;
}

QString PackManager::pictureFileName(const QString &url)
{
    QString ext = safeExtension(QUrl(url).path()).toLower();
    if (ext.isEmpty())
        ext = QStringLiteral(".img");
    return QString::number(urlHash(url), 16) + QLatin1Char('_') + QString::number(url.size()) + ext;
}

// Clip 12 from /hello.webm becomes "12.webm", and "12.mp4" when the path offers no usable
// extension. Unlike a picture's, the extension keeps its case.
QString PackManager::clipFileName(qint64 id, const QString &url)
{
    QString ext = safeExtension(QUrl(url).path());
    if (ext.isEmpty())
        ext = QStringLiteral(".mp4");
    return QString::number(id) + ext;
}

// Keeps the whole body in memory and gives no value for every kind of failure, so callers can
// count it and carry on.
QCoro::Task<std::optional<QByteArray>> PackManager::fetchMediaBytes(QString address)
{
    const QUrl url(address);
    if (!isWebAddress(url))
        co_return std::nullopt;
    QNetworkRequest request(url);
    ApiClient::prepareRequest(request);
    QNetworkReply *reply = ApiClient::instance().network()->get(request);
    std::unique_ptr<QNetworkReply, ReplyDeleter> owned(reply);
    QTimer limit;
    limit.setSingleShot(true);
    // One timer covers the entire transfer and is not restarted by data. The abort finishes the
    // reply, which resumes the co_await below with an error set, and the result is none.
    QObject::connect(&limit, &QTimer::timeout, reply, [r = QPointer<QNetworkReply>(reply)] {
        if (r && !r->isFinished())
            r->abort();
    });
    limit.start(m_limits.picture);
    co_await reply;
    limit.stop();
    if (reply->error() != QNetworkReply::NoError
        || reply->attribute(QNetworkRequest::HttpStatusCodeAttribute).toInt() != 200)
        co_return std::nullopt;
    co_return reply->readAll();
}

// A picture-style failure (bad address, status, timeout) gives none, but a write failure throws,
// since the next clip would probably meet the same disk problem.
QCoro::Task<std::optional<qint64>> PackManager::fetchClipFile(QString address, QString file)
{
    const QUrl url(address);
    if (!isWebAddress(url))
        co_return std::nullopt;
    const QString part = file + QStringLiteral(".part");
    const packstream::StreamResult r =
        co_await packstream::streamToFile(QNetworkRequest(url), part, m_limits.clipHeaders, m_limits.clipChunk, {});
    // The order counts: an empty 200 answer is complete yet has no .part file, so the byte count
    // is tested before the rename is tried.
    if (!r.complete || r.received == 0 || !packstream::renameOver(part, file)) {
        QFile::remove(part);
        if (r.writeFailed)
            throw ApiRequestFailure(ApiRequestFailure::Kind::File, r.writeError);
        co_return std::nullopt;
    }
    co_return r.received;
}

// Asks for pictures without a row in images, so one that failed earlier is picked up again by the
// next call. Extra questions of the level are included, and a URL used by several questions is
// fetched once.
QCoro::Task<MediaDownloadResult> PackManager::downloadImages(QString level, PackProgressFn progress)
{
    LocalDb &local = LocalDb::instance();
    QStringList urls;
    for (const QVariantMap &row : local.select(
             QStringLiteral("SELECT DISTINCT image_url FROM questions WHERE level = ? AND image_url IS NOT NULL AND "
                            "image_url <> '' AND image_url NOT IN (SELECT url FROM images)"),
             {level}))
        urls << row.value(QStringLiteral("image_url")).toString();
    MediaDownloadResult result;
    if (urls.isEmpty())
        co_return result;
    const QString dir = imageDir();
    ensureDir(dir);
    const qint64 total = urls.size();
    qint64 handled = 0;
    for (qsizetype start = 0; start < urls.size(); start += kPictureGroup) {
        std::vector<QCoro::Task<std::optional<QByteArray>>> group;
        const qsizetype end = qMin(start + kPictureGroup, urls.size());
        // A QCoro task starts running when it is created, so this loop sends the group's requests
        // together; the loop below only collects the results.
        for (qsizetype i = start; i < end; ++i)
            group.push_back(fetchMediaBytes(urls[i]));
        for (qsizetype i = start; i < end; ++i) {
            // Collected in URL order. A slow first picture delays the handling of the others, not
            // their transfer.
            const std::optional<QByteArray> body = co_await std::move(group[size_t(i - start)]);
            if (body && !body->isEmpty()) {
                const QString path = dir + QLatin1Char('/') + pictureFileName(urls[i]);
                // The file is written before its row, so a row does not point to a picture that
                // was not stored. A disk error ends the call, but pictures recorded so far stay.
                writeWhole(path, *body);
                local.execute(QStringLiteral("INSERT OR REPLACE INTO images (url, file) VALUES (?, ?)"), {urls[i], path});
                ++result.fetched;
            } else {
                ++result.failed;
            }
            // Failures count as handled too, so the progress reaches total even when some pictures
            // are missing.
            ++handled;
            if (progress)
                progress({QStringLiteral("images"), handled, total});
        }
    }
    co_return result;
}

// Uses the same selection as removeLevel but leaves the questions, so downloadImages can fetch the
// pictures again later.
void PackManager::removeImages(const QString &level)
{
    LocalDb &local = LocalDb::instance();
    // A picture that a question outside this level still shows stays.
    const auto rows = local.select(
        QStringLiteral("SELECT i.url, i.file FROM images i WHERE i.url IN (SELECT image_url FROM questions WHERE "
                       "level = ? AND extra = 0 AND image_url IS NOT NULL) AND i.url NOT IN (SELECT image_url FROM "
                       "questions WHERE (level IS NOT ? OR extra <> 0) AND image_url IS NOT NULL)"),
        {level, level});
    for (const QVariantMap &row : rows) {
        // The row goes first: if the DELETE throws, the file is still there for the row that
        // remains.
        local.execute(QStringLiteral("DELETE FROM images WHERE url = ?"), {row.value(QStringLiteral("url"))});
        deleteMediaFile(row.value(QStringLiteral("file")).toString(), imageDir());
    }
}

// Brings the stored clips in line with the server's list: those no longer listed are removed, then
// missing ones are fetched. Clips are matched by id alone, so a stored clip is not fetched again
// when its other fields change.
QCoro::Task<MediaDownloadResult> PackManager::downloadClips(QString level, PackProgressFn progress)
{
    if (!isLevelCode(level))
        throw std::invalid_argument("not a level code");
    LocalDb &local = LocalDb::instance();
    const ApiQuery query{{QStringLiteral("level"), level}, {QStringLiteral("lang"), local.lang()}};
    const QJsonValue answer = co_await ApiClient::instance().get(QStringLiteral("offline_clips"), query);
    QList<QJsonObject> clips;
    QSet<qint64> serverIds;
    for (const QJsonValue &v : answer.toObject().value(QStringLiteral("clips")).toArray()) {
        const QJsonObject clip = v.toObject();
        // An entry without a usable id is kept in the list, so that it is counted as failed later;
        // it only stays out of serverIds.
        clips << clip;
        if (const std::optional<qint64> id = packClipIdOf(clip))
            serverIds.insert(*id);
    }
    for (const QVariantMap &row : local.select(QStringLiteral("SELECT id, file FROM clips WHERE level = ?"), {level})) {
        const qint64 id = row.value(QStringLiteral("id")).toLongLong();
        if (serverIds.contains(id))
            continue;
        local.execute(QStringLiteral("DELETE FROM clips WHERE id = ?"), {id});
        deleteMediaFile(row.value(QStringLiteral("file")).toString(), clipDir());
    }
    // Read after the removal above, so it holds just the clips that are stored and still listed.
    QSet<qint64> present;
    for (const QVariantMap &row : local.select(QStringLiteral("SELECT id FROM clips WHERE level = ?"), {level}))
        present.insert(row.value(QStringLiteral("id")).toLongLong());
    QList<QJsonObject> toFetch;
    for (const QJsonObject &clip : clips) {
        const std::optional<qint64> id = packClipIdOf(clip);
        if (!id || !present.contains(*id))
            toFetch << clip;
    }
    MediaDownloadResult result;
    if (toFetch.isEmpty())
        co_return result;
    const QString dir = clipDir();
    ensureDir(dir);
    const qint64 total = toFetch.size();
    qint64 handled = 0;
    if (progress)
        progress({QStringLiteral("clips"), 0, total});
    for (qsizetype start = 0; start < toFetch.size(); start += kClipGroup) {
        const qsizetype end = qMin(start + kClipGroup, toFetch.size());
        std::vector<QCoro::Task<std::optional<qint64>>> group;
        std::vector<QString> files;
        for (qsizetype i = start; i < end; ++i) {
            const QJsonObject &clip = toFetch[i];
            const std::optional<qint64> id = packClipIdOf(clip);
            // The empty name and the finished task keep files and group in step with i - start;
            // skipping the entry would pair later clips with the wrong file.
            if (!id) {
                files.push_back(QString());
                // The lambda has no captures, so the coroutine needs nothing from the temporary
                // lambda object after this line.
                group.push_back([]() -> QCoro::Task<std::optional<qint64>> { co_return std::nullopt; }());
                continue;
            }
            const QString url = clip.value(QStringLiteral("video_url")).toString();
            const QString file = dir + QLatin1Char('/') + clipFileName(*id, url);
            files.push_back(file);
            group.push_back(fetchClipFile(url, file));
        }
        for (qsizetype i = start; i < end; ++i) {
            const std::optional<qint64> bytes = co_await std::move(group[size_t(i - start)]);
            const QJsonObject &clip = toFetch[i];
            if (bytes && *bytes > 0) {
                // A key missing from the clip gives an invalid QVariant, not an error.
                auto k = [&](const char *key) { return clip.value(QLatin1String(key)).toVariant(); };
                local.execute(QStringLiteral("INSERT OR REPLACE INTO clips (id, level, prompt_de, prompt_fa, prompt_en, "
                                             "video_url, contributor_name, file, bytes) VALUES (?,?,?,?,?,?,?,?,?)"),
                              {*packClipIdOf(clip), level, k("prompt_de"),
                               k("prompt_fa"), k("prompt_en"), k("video_url"), k("contributor_name"),
                               files[size_t(i - start)], *bytes});
                ++result.fetched;
            } else {
                ++result.failed;
            }
            ++handled;
            if (progress)
                progress({QStringLiteral("clips"), handled, total});
        }
    }
    co_return result;
}

// The file names are read before the rows go, and files are deleted only once the DELETE has
// succeeded. No check for other users is made as with pictures, because a clip's row names a
// single level.
void PackManager::removeClips(const QString &level)
{
    LocalDb &local = LocalDb::instance();
    const auto rows = local.select(QStringLiteral("SELECT file FROM clips WHERE level = ?"), {level});
    local.execute(QStringLiteral("DELETE FROM clips WHERE level = ?"), {level});
    for (const QVariantMap &row : rows)
        deleteMediaFile(row.value(QStringLiteral("file")).toString(), clipDir());
}
