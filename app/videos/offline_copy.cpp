/*
 * Copies a video's clips, and its full file when there is one, into a folder on the device and
 * records them in the offline index. downloadOfflineCopy fetches the clip list, takes over clips
 * that are already stored, downloads the rest one after another, removes the files of clips no
 * longer listed and then has writeOfflineEntry save the result. The full file comes last, so the
 * clips are on record before it starts. The index is read again for each write, because it may
 * have been saved by others while a download was awaited.
 */
#include "videos/offline_copy.h"

#include "api/api_client.h"
#include "api/api_error.h"
#include "db/path_inside.h"
#include "ui/values/json_values.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QHash>
#include <QSet>

namespace {

// An absent text becomes an explicit JSON null, so the key is still in the object.
QJsonValue textOrNull(const std::optional<QString> &text)
{
    return text ? QJsonValue(*text) : QJsonValue(QJsonValue::Null);
}

// Keeps progress in 0..1 even when more bytes arrive than were announced: 3 of 4 clips done and
// 120 of 100 bytes give 4.2 / 4 = 1.05, reported as 1.
double clamped(double v) { return v < 0 ? 0 : (v > 1 ? 1 : v); }

} // namespace

QJsonObject offlineClipObject(const UserVideoClip &clip, const QString &file, qint64 bytes)
{
    QJsonObject o;
    o.insert(QStringLiteral("id"), clip.id);
    o.insert(QStringLiteral("video_id"), clip.videoId);
    o.insert(QStringLiteral("idx"), clip.idx);
    o.insert(QStringLiteral("level"), clip.level);
    o.insert(QStringLiteral("lang"), clip.lang);
    o.insert(QStringLiteral("title"), clip.title);
    o.insert(QStringLiteral("duration_ms"), clip.durationMs);
    o.insert(QStringLiteral("script_de"), clip.scriptDe);
    o.insert(QStringLiteral("script_en"), textOrNull(clip.scriptEn));
    o.insert(QStringLiteral("script_fa"), textOrNull(clip.scriptFa));
    o.insert(QStringLiteral("doubt"), QJsonArray::fromStringList(clip.doubt));
    o.insert(QStringLiteral("start_ms"), clip.startMs);
    o.insert(QStringLiteral("end_ms"), clip.endMs);
    o.insert(QStringLiteral("file"), file);
    o.insert(QStringLiteral("bytes"), bytes);
    return o;
}

// The entry is built anew, not merged: without fullPath the saved entry has no full_file, even if
// the earlier one had it. index is a copy, so the caller's map does not change.
void writeOfflineEntry(QMap<QString, QJsonObject> index, const UserVideo &video, const QJsonArray &clips,
                       const std::optional<QString> &fullPath)
{
    const QString key = QString::number(video.id);
    // What the index holds now for this video, by clip id.
    QHash<qint64, QJsonObject> held;
    for (const QJsonObject &o : asMapItems(index.value(key).value(QStringLiteral("clips"))))
        held.insert(asInt(o.value(QStringLiteral("id"))), o);
    QJsonArray list;
    for (const QJsonValue &value : clips) {
        QJsonObject o = value.toObject();
        // A clip with the same id but another file keeps the object from clips, since the held one
        // describes a different file.
        const auto it = held.constFind(asInt(o.value(QStringLiteral("id"))));
        if (it != held.constEnd() && it->value(QStringLiteral("file")) == o.value(QStringLiteral("file")))
            o = *it;
        list.append(o);
    }
    QJsonObject entry;
    if (fullPath)
        entry.insert(QStringLiteral("full_file"), *fullPath);
    QJsonObject v;
    v.insert(QStringLiteral("id"), video.id);
    v.insert(QStringLiteral("title"), video.title);
    v.insert(QStringLiteral("status"), QStringLiteral("ready"));
    v.insert(QStringLiteral("lang"), video.lang);
    v.insert(QStringLiteral("level"), textOrNull(video.level));
    v.insert(QStringLiteral("split"), video.split);
    v.insert(QStringLiteral("size_bytes"), video.sizeBytes);
    // This is the number of stored clips; the entry's own clips key holds the objects.
    v.insert(QStringLiteral("clips"), list.size());
    v.insert(QStringLiteral("duration_sec"), video.durationSec ? QJsonValue(*video.durationSec) : QJsonValue(QJsonValue::Null));
    entry.insert(QStringLiteral("video"), v);
    entry.insert(QStringLiteral("clips"), list);
    index.insert(key, entry);
    saveOfflineIndex(index);
}

QCoro::Task<void> downloadOfflineCopy(UserVideo video, std::function<void(double)> onProgress)
{
    auto report = [&onProgress](double v) {
        if (onProgress)
            onProgress(clamped(v));
    };
    ApiQuery query {{QStringLiteral("video_id"), video.id}};
    const ApiReply reply = co_await ApiClient::instance().getReply(QStringLiteral("user_video_clips"), query);
    // Files are deleted by this list: an earlier answer might no longer be the server's.
    if (reply.fromCache)
        throw ApiError::noConnection();
    const UserVideoClipSet set = UserVideoClipSet::fromJson(asJsonMapOrEmpty(reply.data));
    // An empty list must end the copy here: further on it would make every stored clip count as
    // unlisted and delete its file, and first() needs at least one element.
    if (set.clips.isEmpty())
        throw ApiError(QStringLiteral("no clips"), 0, QStringLiteral("user_video_no_clips"));

    const QString key = QString::number(video.id);
    const QDir dir(QDir(myVideosDir()).filePath(key));
    const QString dirPath = dir.absolutePath();
    const QJsonObject old = readOfflineIndex().value(key);
    QHash<qint64, QJsonObject> oldClips;
    for (const QJsonObject &o : asMapItems(old.value(QStringLiteral("clips"))))
        oldClips.insert(asInt(o.value(QStringLiteral("id"))), o);
    if (!QDir().mkpath(dirPath))
        throw ApiRequestFailure(ApiRequestFailure::Kind::File, QStringLiteral("cannot create the copy's folder"));

    const std::optional<QString> fullUrl = set.clips.first().fullUrl;
    std::optional<QString> keptFull;
    const QJsonValue oldFull = old.value(QStringLiteral("full_file"));
    // A full file recorded earlier is taken over only while it still exists; otherwise it is
    // fetched again if the server gives an address.
    if (oldFull.isString() && QFileInfo::exists(oldFull.toString()))
        keptFull = oldFull.toString();
    const bool needFull = fullUrl && !keptFull;
    const int n = int(set.clips.size());
    // The full file weighs as much as all clips together. With 4 clips total is 8: the clips fill
    // 0 to 0.5, and half of the full file gives (4 + 0.5 * 4) / 8 = 0.75.
    const double total = needFull ? 2.0 * n : double(n);
    int done = 0;
    QJsonArray stored;
    // A stored clip is reused when its file is still there, inside this copy's folder.
    auto reusable = [&](qint64 id) {
        const auto it = oldClips.constFind(id);
        if (it == oldClips.constEnd())
            return false;
        const QString file = asText(it->value(QStringLiteral("file")));
        return isPathInside(file, dirPath) && QFileInfo(file).isFile();
    };
    QSet<qint64> listed;
    for (const UserVideoClip &c : set.clips)
        listed.insert(c.id);

    for (int i = 0; i < n; ++i) {
        const UserVideoClip &clip = set.clips.at(i);
        // An id below 1 names no file.
        if (clip.id >= 1) {
            if (reusable(clip.id)) {
                stored.append(oldClips.value(clip.id));
            } else {
                const QString path = dir.filePath(QString::number(clip.id) + QStringLiteral(".mp4"));
                // The error is held here and thrown again once the index has been written.
                std::exception_ptr failure;
                try {
                    const QString url = clip.videoUrl;
                    std::function<void(qint64, qint64)> onBytes = [&](qint64 r, qint64 e) {
                        // Without an announced size no share can be computed, so progress stays at
                        // the finished clips.
                        report((done + (e >= 1 ? double(r) / double(e) : 0.0)) / total);
                    };
                    co_await ApiClient::instance().download(url, path, onBytes);
                } catch (...) {
                    failure = std::current_exception();
                }
                if (failure) {
                    // Everything on the device stays listed: the clips stored so far and the
                    // earlier copy's clips not reached yet.
                    QJsonArray kept = stored;
                    // Starts at i + 1 because clip i has no reusable file; that is why it was
                    // being downloaded.
                    for (int j = i + 1; j < n; ++j)
                        if (reusable(set.clips.at(j).id))
                            kept.append(oldClips.value(set.clips.at(j).id));
                    // A failing index write is swallowed so that the caller gets the download's
                    // error.
                    try {
                        writeOfflineEntry(readOfflineIndex(), video, kept, keptFull);
                    } catch (...) {
                    }
                    std::rethrow_exception(failure);
                }
                stored.append(offlineClipObject(clip, path, QFileInfo(path).size()));
            }
        }
        // Reused clips and ids below 1 count too, so done reaches n.
        done += 1;
        report(done / total);
    }
    // Clips the server no longer lists lose their files (only files of this copy's folder).
    for (auto it = oldClips.constBegin(); it != oldClips.constEnd(); ++it) {
        if (listed.contains(it.key()))
            continue;
        const QString file = asText(it->value(QStringLiteral("file")));
        if (isPathInside(file, dirPath))
            QFile::remove(file);
    }
    // From here on the clips stay recorded even if the download of the full file throws.
    writeOfflineEntry(readOfflineIndex(), video, stored, keptFull);
    if (needFull) {
        const QString path = dir.filePath(QStringLiteral("full.mp4"));
        const QString url = *fullUrl;
        std::function<void(qint64, qint64)> onBytes = [&](qint64 r, qint64 e) {
            report((done + (e >= 1 ? double(r) * n / double(e) : 0.0)) / total);
        };
        co_await ApiClient::instance().download(url, path, onBytes);
        // The entry names the new full file only after its download has finished.
        writeOfflineEntry(readOfflineIndex(), video, stored, path);
    }
    report(1.0);
}
