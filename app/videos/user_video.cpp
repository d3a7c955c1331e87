/*
 * Turns the server's JSON about a user's videos into value types, sends the calls that fetch,
 * rename, re-level and delete them, and reads and removes the copies kept on disk. Replies run
 * from ApiClient through the fromJson parsers, which put defaults in place of many missing fields
 * but throw JsonTypeError for certain wrong types. The offline functions work from the index that
 * readOfflineIndex gives, keyed by the video id as text, and reuse the same parser for the stored
 * video records. No state is kept between calls here, so each offline function reads the index
 * anew.
 */
#include "videos/user_video.h"

#include "api/api_client.h"
#include "ui/theme/palette.h"
#include "ui/values/json_values.h"
#include "ui/values/digits.h"
#include "videos/user_video_clip.h"

#include <QDir>
#include <QFileInfo>
#include <QJsonArray>
#include <algorithm>
#include <cmath>

namespace {

// A text field: absent or null gives none, another type than text fails the parse.
std::optional<QString> strictText(const QJsonObject &json, const QString &key)
{
    // value() gives Undefined for a missing key, so absence and null are both caught before the
    // type check. An empty text is still a value and comes back as "", not as none.
    const QJsonValue v = json.value(key);
    if (v.isUndefined() || v.isNull())
        return std::nullopt;
    if (!v.isString())
        throw JsonTypeError(QStringLiteral("%1 is not a text").arg(key).toStdString());
    return v.toString();
}

// A count, size, time or position: none when absent, null or out of range (below zero or beyond
// what a JSON number holds exactly).
std::optional<qint64> presentInt(const QJsonObject &json, const QString &key)
{
    return asWhole(json.value(key));
}

// For figures where missing and zero may mean the same: whatever presentInt would report as none
// becomes 0 here.
qint64 count(const QJsonValue &v)
{
    return asWhole(v).value_or(0);
}

// The server's word figures may come with a fraction: halves round away from zero.
qint64 wholeNumber(const QJsonValue &v)
{
    // For example 2.5 becomes 3, while a missing or unusable figure becomes 0.
    return asWhole(v, {.roundHalfAway = true}).value_or(0);
}

} // namespace

// Throws JsonTypeError when level, error or the subtitle state holds something other than text, so
// a caller that wants to keep the other records must catch it per video.
UserVideo UserVideo::fromJson(const QJsonObject &json)
{
    UserVideo v;
    v.id = asInt(json.value(QStringLiteral("id")));
    v.title = asText(json.value(QStringLiteral("title")));
    v.status = asText(json.value(QStringLiteral("status")));
    v.lang = asText(json.value(QStringLiteral("lang")), QStringLiteral("de"));
    v.level = strictText(json, QStringLiteral("level"));
    v.error = strictText(json, QStringLiteral("error"));
    // True unless the server sends a literal false: a missing key is Undefined, which differs from
    // false. level_manual below works the other way round and needs a literal true.
    v.split = json.value(QStringLiteral("split")) != QJsonValue(false);
    const QString kind = asText(json.value(QStringLiteral("kind")));
    // An unknown or missing kind is treated as a plain video, so later code has three values to
    // handle.
    v.kind = (kind == QLatin1String("music") || kind == QLatin1String("podcast")) ? kind : QStringLiteral("video");
    v.levelManual = json.value(QStringLiteral("level_manual")) == QJsonValue(true);
    const QJsonValue subtitle = json.value(QStringLiteral("subtitle"));
    if (subtitle.isObject())
        v.subtitleState = strictText(subtitle.toObject(), QStringLiteral("state"));
    v.sizeBytes = count(json.value(QStringLiteral("size_bytes")));
    v.clips = count(json.value(QStringLiteral("clips")));
    // These three stay optional, so a position of 0 can be told from no position at all.
    v.durationSec = presentInt(json, QStringLiteral("duration_sec"));
    v.received = presentInt(json, QStringLiteral("received"));
    v.position = presentInt(json, QStringLiteral("position"));
    const QJsonValue parts = json.value(QStringLiteral("parts"));
    if (parts.isObject()) {
        const QJsonObject p = parts.toObject();
        v.learned = count(p.value(QStringLiteral("learned")));
        v.notLearned = count(p.value(QStringLiteral("not_learned")));
        v.newParts = count(p.value(QStringLiteral("new")));
    } else {
        // Without a breakdown all clips count as new: 12 clips and no parts object give newParts
        // 12. This relies on v.clips having been read above.
        v.newParts = v.clips;
    }
    return v;
}

// A video whose bytes have all arrived is shown as queued even while the server still says
// uploading. The status field itself is left as it was, so code comparing it directly still sees
// "uploading".
QString UserVideo::shownStatus() const
{
    if (status == QLatin1String("uploading") && allBytesArrived())
        return QStringLiteral("queued");
    return status;
}

// Accepts two shapes: the new-word figure inside a counts object, or directly at the top level,
// which is the shape readAllVideoWords builds.
VideoWords VideoWords::fromJson(const QJsonObject &json)
{
    VideoWords w;
    w.supported = json.value(QStringLiteral("supported")) == QJsonValue(true);
    const QJsonValue words = json.value(QStringLiteral("words"));
    if (words.isObject()) {
        const QJsonObject o = words.toObject();
        for (auto it = o.begin(); it != o.end(); ++it)
            w.words.insert(it.key(), asText(it.value()));
    }
    const QJsonValue known = json.value(QStringLiteral("known_percent"));
    if (!known.isUndefined() && !known.isNull()) {
        // A wrong type fails the parse, but a number that asWhole turns down, such as 140 against
        // the maximum of 100, just leaves knownPercent unset.
        if (!known.isDouble())
            throw JsonTypeError("known_percent is not a number");
        if (const auto percent = asWhole(known, {.max = 100, .roundHalfAway = true}))
            w.knownPercent = int(*percent);
    }
    const QJsonValue counts = json.value(QStringLiteral("counts"));
    // The nested figure wins as soon as its key is there, even if it is null, which then counts as
    // 0 without a look at the top level.
    if (counts.isObject() && counts.toObject().contains(QStringLiteral("new")))
        w.newCount = wholeNumber(counts.toObject().value(QStringLiteral("new")));
    else
        w.newCount = wholeNumber(json.value(QStringLiteral("new")));
    return w;
}

UserVideoLimits UserVideoLimits::fromJson(const QJsonObject &json)
{
    UserVideoLimits l;
    l.videos = count(json.value(QStringLiteral("videos")));
    l.lifetime = json.value(QStringLiteral("lifetime")) == QJsonValue(true);
    l.fileMb = count(json.value(QStringLiteral("file_mb")));
    l.minutes = count(json.value(QStringLiteral("minutes")));
    l.totalMb = count(json.value(QStringLiteral("total_mb")));
    l.perMonth = count(json.value(QStringLiteral("per_month")));
    return l;
}

// A JsonTypeError from one video is not caught here and fails the whole list, unlike in
// readOfflineVideos.
UserVideoList UserVideoList::fromJson(const QJsonObject &json)
{
    UserVideoList list;
    list.limits = UserVideoLimits::fromJson(asJsonMapOrEmpty(json.value(QStringLiteral("limits"))));
    const QJsonObject usage = asJsonMapOrEmpty(json.value(QStringLiteral("usage")));
    list.lifetime = count(usage.value(QStringLiteral("lifetime")));
    list.active = count(usage.value(QStringLiteral("active")));
    list.bytes = count(usage.value(QStringLiteral("bytes")));
    list.month = count(usage.value(QStringLiteral("month")));
    for (const QJsonObject &item : asMapItems(json.value(QStringLiteral("videos"))))
        list.videos << UserVideo::fromJson(item);
    return list;
}

// An unknown status gets the muted text colour, taken from the palette at the time of the call.
QColor videoStatusColour(const QString &status)
{
    if (status == QLatin1String("uploading"))
        return QColor(0x0891B2);
    if (status == QLatin1String("queued"))
        return QColor(0xD97706);
    if (status == QLatin1String("processing"))
        return QColor(0x7C3AED);
    if (status == QLatin1String("ready"))
        return QColor(0x059669);
    if (status == QLatin1String("failed"))
        return QColor(0xE11D48);
    return appPalette().textMuted;
}

// Uploading, queued and unknown statuses share the clock icon; videoStatusColour is what tells
// them apart.
QString videoStatusIcon(const QString &status)
{
    if (status == QLatin1String("processing"))
        return QStringLiteral("sync");
    if (status == QLatin1String("ready"))
        return QStringLiteral("check_circle");
    if (status == QLatin1String("failed"))
        return QStringLiteral("error_outline");
    return QStringLiteral("schedule");
}

QString formatByteSize(qint64 bytes) { return byteSizeText(bytes, Lang::en); }

QCoro::Task<UserVideoList> fetchVideoList(bool dictation)
{
    ApiQuery query;
    if (dictation)
        query.append({QStringLiteral("mode"), QStringLiteral("dictation")});
    const QJsonValue data = co_await ApiClient::instance().get(QStringLiteral("user_videos_list"), query);
    co_return UserVideoList::fromJson(asJsonMapOrEmpty(data));
}

namespace {

// Expects an object keyed by video id. A key that is not a whole number is skipped, while a value
// that is not an object fails the whole read.
QMap<qint64, VideoWords> readAllVideoWords(const QJsonObject &data)
{
    QMap<qint64, VideoWords> out;
    const QJsonObject videos = asJsonMapOrEmpty(data.value(QStringLiteral("videos")));
    for (auto it = videos.begin(); it != videos.end(); ++it) {
        bool ok = false;
        const qint64 id = it.key().toLongLong(&ok);
        if (!ok)
            continue;
        if (!it.value().isObject())
            throw JsonTypeError("a video's word figures are not an object");
        const QJsonObject v = it.value().toObject();
        // The entry is rebuilt because VideoWords::fromJson reads a missing "supported" as false.
        // QJsonObject drops a key given an Undefined value, so a figure missing in v stays missing
        // instead of failing the number check.
        out.insert(id, VideoWords::fromJson(QJsonObject {{QStringLiteral("supported"), true},
                                                         {QStringLiteral("known_percent"), v.value(QStringLiteral("known_percent"))},
                                                         {QStringLiteral("new"), v.value(QStringLiteral("new"))}}));
    }
    return out;
}

QJsonObject idBody(qint64 id)
{
    return QJsonObject {{QStringLiteral("id"), id}};
}

} // namespace

QCoro::Task<QMap<qint64, VideoWords>> fetchAllVideoWords()
{
    const QJsonValue data = co_await ApiClient::instance().get(QStringLiteral("user_video_words"));
    co_return readAllVideoWords(asJsonMapOrEmpty(data));
}

// The arguments are taken by value, so they live in the coroutine's own frame across the await.
QCoro::Task<void> setUserVideoLevel(qint64 id, std::optional<QString> level)
{
    QJsonObject body = idBody(id);
    // No level is sent as an explicit null, so the key is in the body either way.
    body.insert(QStringLiteral("level"), level ? QJsonValue(*level) : QJsonValue(QJsonValue::Null));
    co_await ApiClient::instance().post(QStringLiteral("user_video_level"), body);
}

QCoro::Task<void> renameUserVideo(qint64 id, QString title)
{
    QJsonObject body = idBody(id);
    body.insert(QStringLiteral("title"), title);
    co_await ApiClient::instance().post(QStringLiteral("user_video_rename"), body);
}

QCoro::Task<void> deleteUserVideo(qint64 id)
{
    co_await ApiClient::instance().post(QStringLiteral("user_video_delete"), idBody(id));
}

// Gives 0 for no path, an empty path, a missing file or a folder. As an empty file also gives 0,
// readOfflineCopyInfos asks separately whether the file exists.
qint64 offlineFileSize(const std::optional<QString> &path)
{
    if (!path || path->isEmpty())
        return 0;
    const QFileInfo info(*path);
    return info.isFile() ? info.size() : 0;
}

QMap<qint64, OfflineCopyInfo> readOfflineCopyInfos()
{
    QMap<qint64, OfflineCopyInfo> out;
    const QMap<QString, QJsonObject> index = readOfflineIndex();
    for (auto it = index.begin(); it != index.end(); ++it) {
        bool ok = false;
        const qint64 id = it.key().toLongLong(&ok);
        if (!ok)
            continue;
        const QJsonValue full = it.value().value(QStringLiteral("full_file"));
        OfflineCopyInfo info;
        if (full.isString()) {
            info.bytes = offlineFileSize(full.toString());
            info.hasFullFile = QFileInfo::exists(full.toString());
        }
        const QJsonArray clips = it.value().value(QStringLiteral("clips")).toArray();
        // Counts all entries of the list, including those without a size that the loop below
        // passes over.
        info.clipCount = int(clips.size());
        // Each size is at most 2^53 - 1, so capping the running sum there keeps it from overflowing
        // however many clips a damaged index lists.
        info.bytes = std::min(info.bytes, jsonWholeMax);
        // Adds the clip sizes to the full file's: 1000 bytes with clips of 250.5 and 300 give 1000
        // + 251 + 300 = 1551. A size that cannot be read adds 0.
        for (const QJsonValue &clip : clips) {
            if (clip.isObject() && clip.toObject().contains(QStringLiteral("bytes"))) {
                const qint64 bytes = wholeNumber(clip.toObject().value(QStringLiteral("bytes")));
                info.bytes = std::min(info.bytes + bytes, jsonWholeMax);
            }
        }
        out.insert(id, info);
    }
    return out;
}

QList<UserVideo> readOfflineVideos()
{
    QList<UserVideo> out;
    for (const QJsonObject &entry : readOfflineIndex()) {
        const QJsonValue video = entry.value(QStringLiteral("video"));
        if (!video.isObject())
            continue;
        try {
            out << UserVideo::fromJson(video.toObject());
        } catch (const JsonTypeError &) {
            // A damaged entry hides only itself.
        }
    }
    // The index is ordered by its text keys, where "10" comes before "9", so the numeric sort is
    // needed to put the highest id first.
    std::sort(out.begin(), out.end(), [](const UserVideo &a, const UserVideo &b) { return a.id > b.id; });
    return out;
}

// The index entry goes first, so a removal cut short leaves unlisted files behind rather than an
// entry whose files are gone. The folder is removed even when the index has no entry for the id,
// and calling this again for the same id does no harm.
void removeOfflineCopy(qint64 id)
{
    QMap<QString, QJsonObject> index = readOfflineIndex();
    if (index.remove(QString::number(id)) > 0)
        saveOfflineIndex(index);
    // The folder name comes from the integer id alone, so no record can point the removal elsewhere.
    QDir folder(QDir(myVideosDir()).filePath(QString::number(id)));
    if (folder.exists())
        folder.removeRecursively();
}
