#pragma once

#include <QCoroTask>
#include <QColor>
#include <QJsonObject>
#include <QList>
#include <QMap>
#include <QString>
#include <optional>

// One upload of the learner (a video, a song or a podcast episode) as user_videos_list or an
// offline copy describes it. fromJson throws JsonTypeError when a text field holds another type,
// which fails the whole load that contains it. Sizes, counts, times and positions below zero or
// beyond 2^53 - 1 read as missing (0, or none for the optional ones).
struct UserVideo {
    qint64 id = 0;
    QString title;
    QString status;
    QString lang = QStringLiteral("de");
    std::optional<QString> level;
    std::optional<QString> error;
    bool split = true;
    QString kind = QStringLiteral("video");
    bool levelManual = false;
    std::optional<QString> subtitleState;
    qint64 sizeBytes = 0;
    qint64 clips = 0;
    std::optional<qint64> durationSec;
    std::optional<qint64> received;
    std::optional<qint64> position;
    qint64 learned = 0;
    qint64 notLearned = 0;
    qint64 newParts = 0;

    static UserVideo fromJson(const QJsonObject &json);
    bool isAudio() const { return kind == QLatin1String("music") || kind == QLatin1String("podcast"); }
    // Every byte of an unfinished upload has arrived.
    bool allBytesArrived() const { return received && sizeBytes >= 1 && *received >= sizeBytes; }
    // The status the card shows: such an upload is shown as queued.
    QString shownStatus() const;
};

// Known-word figures of one video. fromJson throws JsonTypeError for a known_percent that is no
// number; a fraction is rounded half away from zero; a percent outside 0..100 reads as none, a
// count below zero or beyond 2^53 - 1 as 0.
struct VideoWords {
    bool supported = false;
    QMap<QString, QString> words;
    std::optional<int> knownPercent;
    qint64 newCount = 0;

    static VideoWords fromJson(const QJsonObject &json);
};

struct UserVideoLimits {
    qint64 videos = 0;
    bool lifetime = false;
    qint64 fileMb = 0;
    qint64 minutes = 0;
    qint64 totalMb = 0;
    qint64 perMonth = 0;

    static UserVideoLimits fromJson(const QJsonObject &json);
};

struct UserVideoList {
    UserVideoLimits limits;
    qint64 lifetime = 0;
    qint64 active = 0;
    qint64 bytes = 0;
    qint64 month = 0;
    QList<UserVideo> videos;

    static UserVideoList fromJson(const QJsonObject &json);
};

// Colour of a shown status; the muted text colour for a status without a meaning of its own.
QColor videoStatusColour(const QString &status);
// Icon of a record's own status.
QString videoStatusIcon(const QString &status);

// 1 KB at least below 1 MiB, whole MB below 1 GiB, then GB with one decimal.
QString formatByteSize(qint64 bytes);

// The learner's uploads of every kind with the allowance; mode=dictation when dictation is on.
QCoro::Task<UserVideoList> fetchVideoList(bool dictation);
// The known-word figures of all videos by id; a video entry that is no object fails the fetch.
QCoro::Task<QMap<qint64, VideoWords>> fetchAllVideoWords();

// The card's server actions; their answers are not read. A level of none asks for the automatic one.
QCoro::Task<void> setUserVideoLevel(qint64 id, std::optional<QString> level);
QCoro::Task<void> renameUserVideo(qint64 id, QString title);
QCoro::Task<void> deleteUserVideo(qint64 id);

// Summary of one offline copy on this device.
struct OfflineCopyInfo {
    qint64 bytes = 0;
    int clipCount = 0;
    bool hasFullFile = false;
};

QMap<qint64, OfflineCopyInfo> readOfflineCopyInfos();
// The videos of the offline copies, highest id first (stored without a kind: all are videos).
QList<UserVideo> readOfflineVideos();
qint64 offlineFileSize(const std::optional<QString> &path);
// Removes the index entry first (so no reader lists a half-deleted copy), then the copy's folder.
// A failed index write is thrown; the folder's removal ignores failures.
void removeOfflineCopy(qint64 id);
