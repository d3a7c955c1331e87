#pragma once

#include "api/api_client.h"

#include <QByteArray>
#include <QCoroTask>
#include <QJsonObject>
#include <QList>
#include <QMap>
#include <QString>
#include <QStringList>
#include <chrono>
#include <functional>
#include <optional>

// One downloaded level (a row of packs).
struct PackInfo {
    QString level;
    std::optional<QString> version;
    qint64 count = 0;
    qint64 vocabCount = 0;
    qint64 bytes = 0;
};

// A progress report: stage "download" (bytes so far, 0), "import" (0, 0), "images" or "clips"
// (handled so far, to fetch).
struct PackProgress {
    QString stage;
    qint64 done = 0;
    qint64 total = 0;
};

using PackProgressFn = std::function<void(const PackProgress &)>;

// What a picture or clip download did: files fetched and files that could not be fetched (they
// are tried again by the next call).
struct MediaDownloadResult {
    int fetched = 0;
    int failed = 0;
};

// The offline content of the open language's database, level by level: versions, pack download
// and import, pictures and clips, the starter pack, removal. It keeps no state of its own: the
// levels are the table packs, the outdated ones the meta key outdated_levels.
class PackManager {
public:
    using Ms = std::chrono::milliseconds;
    struct Limits {
        // Pack download: until the answer begins, and between two chunks of its body.
        Ms packHeaders{60000};
        Ms packChunk{60000};
        // A picture: the whole answer.
        Ms picture{20000};
        // A clip: until the answer begins, and between two chunks (a long video is no failure).
        Ms clipHeaders{20000};
        Ms clipChunk{20000};
    };

    static PackManager &instance();
    Limits limits() const { return m_limits; }
    void setLimits(const Limits &limits) { m_limits = limits; }

    // Only the level codes are ever used in file names or sent as a level.
    static bool isLevelCode(const QString &level);
    // The extension a server path may give a file: 1 to 5 letters or digits, else none.
    static QString safeExtension(const QString &urlPath);
    static QString pictureFileName(const QString &url);
    static QString clipFileName(qint64 id, const QString &url);

    QList<PackInfo> loadPacks();
    QStringList downloadedLevels();
    bool hasAnyPack();
    QStringList outdatedLevels();

    QCoro::Task<QMap<QString, QJsonObject>> fetchPackVersions();
    QCoro::Task<QMap<QString, QJsonObject>> fetchClipVersions();
    // The present levels whose version differs from the server's; writes both meta keys.
    QCoro::Task<QStringList> checkVersions();
    // Downloads (through pack_<level>.json.part) and imports the level; throws on failure, and
    // then the level's previous content is intact and no pack file is left. A call for a level
    // that is already downloading joins that download: it gets the rest of its progress and its
    // result or failure.
    QCoro::Task<MediaDownloadResult> downloadLevel(QString level, PackProgressFn progress = {}, bool withImages = false);
    QCoro::Task<void> downloadPackFile(ApiQuery query, QString target, std::function<void(qint64)> onBytes = {});
    // Installs the language's starter pack as A1 when no A1 is present; never throws.
    QCoro::Task<void> installStarterPack();
    QCoro::Task<void> dropStarterPacks();
    // Removes the level's clips, pictures (those no other question uses), questions, words and
    // packs row in one transaction; the files go only after it committed.
    void removeLevel(const QString &level);
    void removeAll();

    // Pictures and clips of a level (pack_media.cpp).
    QCoro::Task<MediaDownloadResult> downloadImages(QString level, PackProgressFn progress = {});
    void removeImages(const QString &level);
    QCoro::Task<MediaDownloadResult> downloadClips(QString level, PackProgressFn progress = {});
    void removeClips(const QString &level);
    // A plain GET of an absolute http(s) address; the body on status 200, else none.
    QCoro::Task<std::optional<QByteArray>> fetchMediaBytes(QString url);
    // A clip streamed to a file through <file>.part with the clip limits; the size, or none.
    QCoro::Task<std::optional<qint64>> fetchClipFile(QString url, QString file);

    QString imageDir() const;
    QString clipDir() const;

private:
    PackManager() = default;
    QCoro::Task<MediaDownloadResult> downloadLevelOnce(QString level, PackProgressFn progress, bool withImages);
    // Deletes a file recorded in images or clips, only when it lies in that media folder.
    void deleteMediaFile(const QString &file, const QString &folder);
    qint64 downloadedImageCount(const QString &level);

    Limits m_limits;
};
