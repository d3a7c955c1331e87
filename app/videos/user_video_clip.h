#pragma once

#include <QCoroTask>
#include <QJsonObject>
#include <QList>
#include <QMap>
#include <QString>
#include <QStringList>
#include <memory>
#include <optional>

// One sentence clip of a user's own video (also music and podcasts), as the server or an offline
// copy describes it. Immutable; edits make a copy.
struct UserVideoClip {
    qint64 id = 0;
    qint64 videoId = 0;
    qint64 idx = 0;
    qint64 durationMs = 0;
    qint64 startMs = 0;
    qint64 endMs = 0;
    std::optional<QString> fullUrl;
    QString lang = QStringLiteral("de");
    QString level = QStringLiteral("A1");
    QString title;
    QString scriptDe; // the spoken sentence in the clip's own language
    QString videoUrl;
    std::optional<QString> scriptEn;
    std::optional<QString> scriptFa;
    QStringList doubt;

    static UserVideoClip fromJson(const QJsonObject &json);
    // A copy with the learner's edit: a changed script drops the doubt words and, unless a new
    // one is given, the Persian translation (both belong to the old wording).
    UserVideoClip withEdits(const QString &newLevel, const QString &newScriptDe, const QString &newScriptEn,
                            const std::optional<QString> &newScriptFa) const;
    // The question form of the shadowing and dictation exercises. In whole-video form (asked, a
    // whole-video address, a real span) the exercise plays that span of the whole video.
    QJsonObject toExerciseMap(bool wholeVideo = false) const;
};

using UserVideoClipPtr = std::shared_ptr<const UserVideoClip>;

// The answer of one clip query: clips per level and the clips.
struct UserVideoClipSet {
    QMap<QString, int> levels;
    QList<UserVideoClip> clips;

    static UserVideoClipSet fromJson(const QJsonObject &json);
};

// user_video_clips; absent arguments are left out of the query, and kind only when it is not
// "video". Passes on the client's ApiError (status 0: no server, no cached answer).
QCoro::Task<UserVideoClipSet> fetchUserVideoClips(std::optional<QString> level, std::optional<qint64> videoId,
                                                  std::optional<QString> lang, std::optional<QString> kind);

// The offline copies of user videos: <database folder>/my_videos, described by index.json there
// (video id text -> entry with "video", "full_file" and "clips").
QString myVideosDir();
QString offlineIndexFile();

// The index as stored; a missing, unreadable or malformed file reads as empty (never fails).
// Entries that are not objects are dropped.
QMap<QString, QJsonObject> readOfflineIndex();
// Writes the whole index through index.json.tmp renamed over index.json, so a reader sees the old
// or the new index. Throws std::runtime_error when it cannot; the old file then stays as it was.
// Every change of the index is one synchronous read-change-write on the UI thread with no await
// inside, so no two changes overlap and none is lost.
void saveOfflineIndex(const QMap<QString, QJsonObject> &index);

// The clips on this device whose files exist, counted per level (A1..C1 always present) and, when
// a video id or a level is given, listed sorted by video and position. lang filters both.
UserVideoClipSet loadOfflineClips(std::optional<qint64> videoId, std::optional<QString> level,
                                  std::optional<QString> lang);
// Applies a clip edit to every stored copy of that clip, as UserVideoClip::withEdits does in
// memory; saves only when something changed (file errors are thrown).
void updateOfflineClip(qint64 id, const QString &level, const QString &scriptDe, const QString &scriptEn,
                       const std::optional<QString> &scriptFa);
