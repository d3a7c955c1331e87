#include "videos/user_video_clip.h"

#include "api/api_client.h"
#include "db/local_db.h"
#include "db/pack_stream.h"
#include "ui/values/json_values.h"

#include <QDateTime>
#include <QDir>
#include <QHash>
#include <QSet>
#include <QFile>
#include <QFileInfo>
#include <QJsonArray>
#include <QJsonDocument>
#include <QUrl>
#include <algorithm>
#include <stdexcept>

namespace {

std::optional<QString> optionalText(const QJsonValue &value)
{
    if (value.isNull() || value.isUndefined())
        return std::nullopt;
    return asText(value);
}

QJsonValue orNull(const std::optional<QString> &text)
{
    return text ? QJsonValue(*text) : QJsonValue(QJsonValue::Null);
}

std::optional<QString> nonEmpty(const QString &text)
{
    return text.isEmpty() ? std::nullopt : std::optional<QString>(text);
}

QString fileUri(const QString &path)
{
    return QUrl::fromLocalFile(path).toString();
}

// Whether files exist, one folder listing per folder instead of one stat per file: a library
// reload checks every clip of every copy on the UI thread.
class ExistingFiles {
public:
    bool contains(const QString &path)
    {
        const qsizetype slash = path.lastIndexOf(QLatin1Char('/'));
        const QString dir = slash < 0 ? QStringLiteral(".") : path.left(std::max<qsizetype>(slash, 1));
        const QString name = path.mid(slash + 1);
        auto it = m_dirs.find(dir);
        if (it == m_dirs.end()) {
            // Unsorted: only membership is asked, and sorting a folder of thousands of clips by
            // name costs more than listing it.
            const QStringList names
                = QDir(dir).entryList(QDir::Files | QDir::Hidden | QDir::System, QDir::Unsorted);
            it = m_dirs.insert(dir, QSet<QString>(names.begin(), names.end()));
        }
        return !name.isEmpty() && it->contains(name);
    }

private:
    QHash<QString, QSet<QString>> m_dirs;
};

// The last index read or written, while the file is unchanged: reloads read it again and again.
struct IndexCache {
    QString path;
    qint64 size = -1;
    QDateTime modified;
    QMap<QString, QJsonObject> index;
};

IndexCache &indexCache()
{
    static IndexCache cache;
    return cache;
}

void remember(const QString &path, const QMap<QString, QJsonObject> &index)
{
    const QFileInfo info(path);
    IndexCache &c = indexCache();
    c.path = path;
    c.size = info.size();
    c.modified = info.lastModified();
    c.index = index;
}

} // namespace

UserVideoClip UserVideoClip::fromJson(const QJsonObject &json)
{
    UserVideoClip c;
    c.id = asInt(json.value(QStringLiteral("id")));
    c.videoId = asInt(json.value(QStringLiteral("video_id")));
    c.idx = asInt(json.value(QStringLiteral("idx")));
    c.durationMs = asInt(json.value(QStringLiteral("duration_ms")));
    c.startMs = asInt(json.value(QStringLiteral("start_ms")));
    c.endMs = asInt(json.value(QStringLiteral("end_ms")));
    const QString full = asText(json.value(QStringLiteral("full_url")));
    if (!full.isEmpty())
        c.fullUrl = full;
    c.lang = asText(json.value(QStringLiteral("lang")), QStringLiteral("de"));
    c.level = asText(json.value(QStringLiteral("level")), QStringLiteral("A1"));
    c.title = asText(json.value(QStringLiteral("title")));
    c.scriptDe = asText(json.value(QStringLiteral("script_de")));
    c.videoUrl = asText(json.value(QStringLiteral("video_url")));
    c.scriptEn = optionalText(json.value(QStringLiteral("script_en")));
    c.scriptFa = optionalText(json.value(QStringLiteral("script_fa")));
    const QJsonValue doubt = json.value(QStringLiteral("doubt"));
    if (doubt.isArray())
        for (const QJsonValue &word : doubt.toArray())
            c.doubt << asText(word);
    return c;
}

UserVideoClip UserVideoClip::withEdits(const QString &newLevel, const QString &newScriptDe,
                                       const QString &newScriptEn, const std::optional<QString> &newScriptFa) const
{
    UserVideoClip c = *this;
    const bool scriptChanged = newScriptDe != scriptDe;
    c.level = newLevel;
    c.scriptDe = newScriptDe;
    c.scriptEn = nonEmpty(newScriptEn);
    if (newScriptFa)
        c.scriptFa = nonEmpty(*newScriptFa);
    else if (scriptChanged)
        c.scriptFa.reset();
    if (scriptChanged)
        c.doubt.clear();
    return c;
}

QJsonObject UserVideoClip::toExerciseMap(bool wholeVideo) const
{
    QJsonObject map {
        {QStringLiteral("id"), id},
        {QStringLiteral("level"), level},
        {QStringLiteral("q_type"), QStringLiteral("shadow")},
        {QStringLiteral("lang"), lang},
        {QStringLiteral("prompt_de"), scriptDe},
        {QStringLiteral("prompt_en"), orNull(scriptEn)},
        {QStringLiteral("prompt_fa"), orNull(scriptFa)},
        {QStringLiteral("doubt"), QJsonArray::fromStringList(doubt)},
    };
    if (wholeVideo && fullUrl && startMs < endMs) {
        map.insert(QStringLiteral("video_url"), *fullUrl);
        map.insert(QStringLiteral("start_ms"), startMs);
        map.insert(QStringLiteral("end_ms"), endMs);
    } else {
        map.insert(QStringLiteral("video_url"), videoUrl);
    }
    return map;
}

UserVideoClipSet UserVideoClipSet::fromJson(const QJsonObject &json)
{
    UserVideoClipSet set;
    const QJsonObject levels = asJsonMapOrEmpty(json.value(QStringLiteral("levels")));
    for (auto it = levels.begin(); it != levels.end(); ++it)
        set.levels.insert(it.key(), int(asInt(it.value())));
    for (const QJsonObject &clip : asMapItems(json.value(QStringLiteral("clips"))))
        set.clips << UserVideoClip::fromJson(clip);
    return set;
}

QCoro::Task<UserVideoClipSet> fetchUserVideoClips(std::optional<QString> level, std::optional<qint64> videoId,
                                                  std::optional<QString> lang, std::optional<QString> kind)
{
    ApiQuery query;
    if (level)
        query.append({QStringLiteral("level"), *level});
    if (videoId)
        query.append({QStringLiteral("video_id"), *videoId});
    if (lang)
        query.append({QStringLiteral("lang"), *lang});
    if (kind && *kind != QLatin1String("video"))
        query.append({QStringLiteral("kind"), *kind});
    const QJsonValue data = co_await ApiClient::instance().get(QStringLiteral("user_video_clips"), query);
    co_return UserVideoClipSet::fromJson(asJsonMapOrEmpty(data));
}

QString myVideosDir()
{
    return LocalDb::instance().folder() + QStringLiteral("/my_videos");
}

QString offlineIndexFile()
{
    return myVideosDir() + QStringLiteral("/index.json");
}

QMap<QString, QJsonObject> readOfflineIndex()
{
    QMap<QString, QJsonObject> index;
    const QString path = offlineIndexFile();
    QFile file(path);
    if (!file.exists() || !file.open(QIODevice::ReadOnly))
        return index;
    {
        const QFileInfo info(path);
        const IndexCache &c = indexCache();
        if (c.path == path && c.size == info.size() && c.modified == info.lastModified())
            return c.index;
    }
    const QJsonDocument doc = QJsonDocument::fromJson(file.readAll());
    if (!doc.isObject())
        return index;
    const QJsonObject top = doc.object();
    for (auto it = top.begin(); it != top.end(); ++it)
        if (it.value().isObject())
            index.insert(it.key(), it.value().toObject());
    file.close();
    remember(path, index);
    return index;
}

void saveOfflineIndex(const QMap<QString, QJsonObject> &index)
{
    if (!QDir().mkpath(myVideosDir()))
        throw std::runtime_error("cannot create the offline video folder");
    QJsonObject top;
    for (auto it = index.begin(); it != index.end(); ++it)
        top.insert(it.key(), it.value());
    const QString target = offlineIndexFile();
    const QString temp = target + QStringLiteral(".tmp");
    QFile file(temp);
    const QByteArray bytes = QJsonDocument(top).toJson(QJsonDocument::Compact);
    if (!file.open(QIODevice::WriteOnly | QIODevice::Truncate) || file.write(bytes) != bytes.size() || !file.flush()) {
        file.close();
        QFile::remove(temp);
        throw std::runtime_error("cannot write the offline video index");
    }
    file.close();
    if (!packstream::renameOver(temp, target)) {
        QFile::remove(temp);
        throw std::runtime_error("cannot replace the offline video index");
    }
    remember(target, index);
}

UserVideoClipSet loadOfflineClips(std::optional<qint64> videoId, std::optional<QString> level,
                                  std::optional<QString> lang)
{
    UserVideoClipSet set;
    for (const char *l : {"A1", "A2", "B1", "B2", "C1"})
        set.levels.insert(QString::fromLatin1(l), 0);
    const QMap<QString, QJsonObject> index = readOfflineIndex();
    ExistingFiles existing;
    const bool countOnly = !videoId && !level;
    for (const QJsonObject &entry : index) {
        const QJsonValue video = entry.value(QStringLiteral("video"));
        std::optional<QString> videoLang;
        if (video.isObject() && video.toObject().contains(QStringLiteral("lang")))
            videoLang = asText(video.toObject().value(QStringLiteral("lang")));
        QJsonValue fullAddress = QJsonValue::Null;
        const QString fullFile = asText(entry.value(QStringLiteral("full_file")));
        if (!countOnly && !fullFile.isEmpty() && QFileInfo::exists(fullFile))
            fullAddress = fileUri(fullFile);
        for (const QJsonObject &item : asMapItems(entry.value(QStringLiteral("clips")))) {
            const QString file = asText(item.value(QStringLiteral("file")));
            if (file.isEmpty() || !existing.contains(file))
                continue;
            if (lang) {
                QString clipLang = asText(item.value(QStringLiteral("lang")));
                if (clipLang.isEmpty())
                    clipLang = videoLang.value_or(QString());
                if (clipLang.isEmpty())
                    clipLang = QStringLiteral("de");
                if (clipLang != *lang)
                    continue;
            }
            const QString clipLevel = asText(item.value(QStringLiteral("level")), QStringLiteral("A1"));
            set.levels[clipLevel] += 1;
            if (countOnly)
                continue;
            if (videoId && asInt(item.value(QStringLiteral("video_id"))) != *videoId)
                continue;
            if (level && clipLevel != *level)
                continue;
            QJsonObject copy = item;
            copy.insert(QStringLiteral("video_url"), fileUri(file));
            copy.insert(QStringLiteral("full_url"), fullAddress);
            set.clips << UserVideoClip::fromJson(copy);
        }
    }
    std::stable_sort(set.clips.begin(), set.clips.end(), [](const UserVideoClip &a, const UserVideoClip &b) {
        return a.videoId != b.videoId ? a.videoId < b.videoId : a.idx < b.idx;
    });
    return set;
}

void updateOfflineClip(qint64 id, const QString &level, const QString &scriptDe, const QString &scriptEn,
                       const std::optional<QString> &scriptFa)
{
    QMap<QString, QJsonObject> index = readOfflineIndex();
    bool changed = false;
    for (QJsonObject &entry : index) {
        const QJsonValue clipsValue = entry.value(QStringLiteral("clips"));
        if (!clipsValue.isArray())
            continue;
        QJsonArray clips = clipsValue.toArray();
        bool entryChanged = false;
        for (qsizetype i = 0; i < clips.size(); ++i) {
            if (!clips.at(i).isObject())
                continue;
            QJsonObject clip = clips.at(i).toObject();
            if (asInt(clip.value(QStringLiteral("id"))) != id)
                continue;
            if (asText(clip.value(QStringLiteral("script_de"))) != scriptDe) {
                clip.insert(QStringLiteral("script_de"), scriptDe);
                clip.insert(QStringLiteral("script_fa"), QJsonValue::Null);
                clip.insert(QStringLiteral("doubt"), QJsonArray());
            }
            clip.insert(QStringLiteral("script_en"), orNull(nonEmpty(scriptEn)));
            if (scriptFa)
                clip.insert(QStringLiteral("script_fa"), orNull(nonEmpty(*scriptFa)));
            clip.insert(QStringLiteral("level"), level);
            clips[i] = clip;
            entryChanged = true;
        }
        if (entryChanged) {
            entry.insert(QStringLiteral("clips"), clips);
            changed = true;
        }
    }
    if (changed)
        saveOfflineIndex(index);
}
