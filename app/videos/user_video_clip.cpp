#include "videos/user_video_clip.h"

#include "api/api_client.h"
#include "db/local_db.h"
#include "state/pack_stream.h"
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
#ifdef Q_OS_UNIX
#include <dirent.h>
#endif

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

// The folder of a stored file path ("." for a bare name) and the name in it.
std::pair<QString, QString> splitPath(const QString &path)
{
    const qsizetype slash = path.lastIndexOf(QLatin1Char('/'));
    return {slash < 0 ? QStringLiteral(".") : path.left(std::max<qsizetype>(slash, 1)), path.mid(slash + 1)};
}

// The names of the files in a folder (also hidden ones, and links to files), unsorted: only
// membership is asked. Read straight from the folder where the system allows, as a QFileInfo
// per entry costs more than the listing itself on folders of thousands of clips.
QSet<QString> fileNamesIn(const QString &dir)
{
    QSet<QString> names;
#ifdef Q_OS_UNIX
    if (DIR *d = ::opendir(QFile::encodeName(dir).constData())) {
        while (const dirent *e = ::readdir(d)) {
            const QString name = QFile::decodeName(e->d_name);
            if (e->d_type == DT_REG)
                names.insert(name);
            else if ((e->d_type == DT_LNK || e->d_type == DT_UNKNOWN) && QFileInfo(dir + QLatin1Char('/') + name).isFile())
                names.insert(name);
        }
        ::closedir(d);
    }
#else
    const QStringList list = QDir(dir).entryList(QDir::Files | QDir::Hidden | QDir::System, QDir::Unsorted);
    names = QSet<QString>(list.begin(), list.end());
#endif
    return names;
}

// A folder's file names as last listed, with the folder's time then.
struct FolderListing {
    QDateTime modified;
    bool trusted = false;
    std::shared_ptr<const QSet<QString>> names;
};

QHash<QString, FolderListing> &folderListings()
{
    static QHash<QString, FolderListing> listings;
    return listings;
}

// The file names of a folder: the kept listing while the folder's time is the one it was listed
// at (adding, removing or renaming a file changes it), else a fresh listing. File system times
// are coarse (a clock tick of some ms), so a change in the tick of the listing could leave the
// time as it was: a listing is trusted later only when the folder's time is before `settled`,
// a time of the same clock taken before the listing (the index file's), as a change after that
// gets a later time.
std::shared_ptr<const QSet<QString>> namesIn(const QString &dir, const QDateTime &settled)
{
    const QDateTime modified = QFileInfo(dir).lastModified();
    FolderListing &kept = folderListings()[dir];
    if (!kept.trusted || !modified.isValid() || kept.modified != modified) {
        kept.names = std::make_shared<const QSet<QString>>(fileNamesIn(dir));
        kept.modified = modified;
        kept.trusted = modified.isValid() && settled.isValid() && modified < settled;
    }
    return kept.names;
}

// Whether files exist, one folder listing per folder instead of one stat per file: a library
// reload checks every clip of every copy on the UI thread.
class ExistingFiles {
public:
    explicit ExistingFiles(QDateTime settled) : m_settled(std::move(settled)) {}
    bool contains(const QString &path)
    {
        const auto [dir, name] = splitPath(path);
        auto it = m_dirs.find(dir);
        if (it == m_dirs.end())
            it = m_dirs.insert(dir, namesIn(dir, m_settled));
        return !name.isEmpty() && (*it)->contains(name);
    }

private:
    QDateTime m_settled;
    QHash<QString, std::shared_ptr<const QSet<QString>>> m_dirs;
};

// What the level count needs of one stored clip, read out of the index once per version of it:
// a library reload then counts without walking the JSON.
struct CountedClip {
    qsizetype folder = 0; // in CountTable::folders
    QString name;
    QString lang; // the clip's own, else its video's; empty when neither says
    QString level;
};

struct CountTable {
    QStringList folders;
    QList<CountedClip> clips;
};

std::shared_ptr<const CountTable> countTableOf(const QMap<QString, QJsonObject> &index)
{
    auto table = std::make_shared<CountTable>();
    QHash<QString, qsizetype> folderIds;
    qsizetype lastFolder = 0;
    for (const QJsonObject &entry : index) {
        const QJsonValue video = entry.value(QLatin1StringView("video"));
        QString videoLang;
        if (video.isObject() && video.toObject().contains(QLatin1StringView("lang")))
            videoLang = asText(video.toObject().value(QLatin1StringView("lang")));
        const QJsonValue clips = entry.value(QLatin1StringView("clips"));
        if (!clips.isArray())
            continue;
        for (const QJsonValue &value : clips.toArray()) {
            if (!value.isObject())
                continue;
            const QJsonObject item = value.toObject();
            const QString file = asText(item.value(QLatin1StringView("file")));
            if (file.isEmpty())
                continue;
            const qsizetype slash = file.lastIndexOf(QLatin1Char('/'));
            if (slash + 1 >= file.size())
                continue;
            CountedClip c;
            // The clips of a copy share its folder: most need no look-up.
            const QStringView dir = slash < 0 ? QStringView(u".") : QStringView(file).left(std::max<qsizetype>(slash, 1));
            if (table->folders.isEmpty() || dir != QStringView(table->folders.at(lastFolder))) {
                const QString key = dir.toString();
                auto id = folderIds.constFind(key);
                if (id == folderIds.constEnd()) {
                    id = folderIds.insert(key, table->folders.size());
                    table->folders << key;
                }
                lastFolder = *id;
            }
            c.folder = lastFolder;
            c.name = file.mid(slash + 1);
            c.lang = asText(item.value(QLatin1StringView("lang")));
            if (c.lang.isEmpty())
                c.lang = videoLang;
            c.level = asText(item.value(QLatin1StringView("level")), QStringLiteral("A1"));
            table->clips << std::move(c);
        }
    }
    return table;
}

// The last index read or written, while the file is unchanged: reloads read it again and again.
struct IndexCache {
    QString path;
    qint64 size = -1;
    QDateTime modified;
    QMap<QString, QJsonObject> index;
    // The level count's table of this index, once made (see remember).
    std::shared_ptr<const CountTable> counts;
};

IndexCache &indexCache()
{
    static IndexCache cache;
    return cache;
}

// written: the app has just changed the index (a download, an edit, a removal), so the table of
// the count and the listings of the folders that changed are made now, for the library's next
// reload; an index read at start gets them on its first count.
void remember(const QString &path, const QMap<QString, QJsonObject> &index, bool written)
{
    const QFileInfo info(path);
    IndexCache &c = indexCache();
    c.path = path;
    c.size = info.size();
    c.modified = info.lastModified();
    c.index = index;
    c.counts.reset();
    if (!written)
        return;
    c.counts = countTableOf(index);
    for (const QString &dir : c.counts->folders)
        namesIn(dir, c.modified);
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
    remember(path, index, false);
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
    remember(target, index, true);
}

UserVideoClipSet loadOfflineClips(std::optional<qint64> videoId, std::optional<QString> level,
                                  std::optional<QString> lang)
{
    UserVideoClipSet set;
    for (const char *l : {"A1", "A2", "B1", "B2", "C1"})
        set.levels.insert(QString::fromLatin1(l), 0);
    const QMap<QString, QJsonObject> index = readOfflineIndex();
    if (!videoId && !level) {
        // A non-empty index is the one the cache holds (readOfflineIndex remembers what it read).
        if (index.isEmpty())
            return set;
        IndexCache &cache = indexCache();
        if (!cache.counts)
            cache.counts = countTableOf(cache.index);
        const CountTable &table = *cache.counts;
        QList<std::shared_ptr<const QSet<QString>>> present;
        present.reserve(table.folders.size());
        for (const QString &dir : table.folders)
            present << namesIn(dir, cache.modified);
        const QString de = QStringLiteral("de");
        for (const CountedClip &c : table.clips) {
            if (!present.at(c.folder)->contains(c.name))
                continue;
            if (lang && (c.lang.isEmpty() ? de : c.lang) != *lang)
                continue;
            set.levels[c.level] += 1;
        }
        return set;
    }
    ExistingFiles existing(indexCache().modified);
    for (const QJsonObject &entry : index) {
        const QJsonValue video = entry.value(QStringLiteral("video"));
        std::optional<QString> videoLang;
        if (video.isObject() && video.toObject().contains(QStringLiteral("lang")))
            videoLang = asText(video.toObject().value(QStringLiteral("lang")));
        QJsonValue fullAddress = QJsonValue::Null;
        const QString fullFile = asText(entry.value(QStringLiteral("full_file")));
        if (!fullFile.isEmpty() && QFileInfo::exists(fullFile))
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
