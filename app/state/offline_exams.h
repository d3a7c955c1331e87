#pragma once

#include <QCoroTask>
#include <QDateTime>
#include <QHash>
#include <QString>
#include <functional>
#include <optional>

// An absolute address for a media URL or server path: "/assets/..." on the site's origin, other
// paths on the API server's origin; an http or https address stays as it is.
QString mediaUrl(const QString &urlOrPath);
// The web address to play a server's media from: an http(s) address with a host as it is, a
// server path (no scheme) made absolute with mediaUrl; empty for nothing or any other scheme
// (file:, content:, a drive letter …), so a server record never plays a file of the device.
QString webMediaUrl(const QString &urlOrPath);

// The mock exams taken offline: every list and detail the exam pages request is fetched once so
// the response cache answers it without a connection, and the listening audio is kept in
// <support>/exam_audio (mode 0700), named by listening id.
class OfflineExams {
public:
    static OfflineExams &instance();
    static void resetInstance();

    // Fetches the lists, details and audio; progress gets (done, total). Throws on a failure that
    // ends it (status 0, a malformed answer); then the last complete download stays recorded.
    QCoro::Task<void> download(std::function<void(int done, int total)> progress = {});
    // Deletes the audio folder and forgets the download; never throws.
    void clear();
    // Rebuilds the audio map from the folder (once at start); never throws.
    static QCoro::Task<void> load();

    std::optional<QString> audioFileFor(qint64 listeningId) const;
    int audioCount() const { return int(m_audio.size()); }
    // Exams the last complete download actually stored.
    int examCount() const;
    std::optional<QDateTime> lastDownloadAt() const;
    QString audioDir();
    // A GET of the detail action with the id, for the cache. False when the server refused it
    // (any status but 0); status 0 and other errors are thrown.
    QCoro::Task<bool> touch(QString action, qint64 id);

private:
    OfflineExams() = default;
    void loadFolder();

    QString m_audioDir;
    QHash<qint64, QString> m_audio;
};
