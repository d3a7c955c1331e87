#pragma once

#include <QByteArray>
#include <QCoroTask>
#include <QString>
#include <chrono>
#include <exception>
#include <functional>
#include <memory>
#include <optional>

// The chunked upload of one user video, song or podcast episode: user_video_init opens it (unless
// it is continued), user_video_chunk sends the file piece by piece from where the server's count
// says, user_video_finish hands it to processing. The client keeps nothing between runs: the
// server's record holds the count a later continuation starts from.

// Set by the owner of the run (the sheet's cancel button); read before every chunk attempt and
// once after the last chunk. A request under way always completes.
struct UploadCancelToken {
    bool cancelled = false;
};
using UploadCancelTokenPtr = std::shared_ptr<UploadCancelToken>;

// Raised instead of the next attempt (or the finish) once the token is set.
class UploadCancelled : public std::exception {
public:
    const char *what() const noexcept override { return "upload cancelled"; }
};

struct VideoUploadArgs {
    QString file;
    UploadCancelTokenPtr cancel = std::make_shared<UploadCancelToken>();
    std::optional<double> duration; // seconds
    QString kind = QStringLiteral("video"); // video, music or podcast
    QString lang = QStringLiteral("de");
    std::optional<QString> level; // none: the server chooses
    std::function<void(double)> progress;
    std::optional<qint64> resumeId;
    qint64 resumeReceived = 0;
    bool split = true;
    std::optional<QString> title;
};

struct VideoUploadResult {
    qint64 id = 0;
    std::optional<qint64> position; // place in the processing queue, when the server gave one
};

// Timing of the chunk retries: the wait before retry n is waitUnit * 2^n (1, 2, 4, 8, 16 s).
// Tests shorten the unit and watch the waits.
struct VideoUploadTiming {
    std::chrono::milliseconds waitUnit{1000};
    std::function<void(int seconds)> onWait;
};
void setVideoUploadTiming(const VideoUploadTiming &timing);
VideoUploadTiming videoUploadTiming();

// The sizes a server may give for a chunk are held to 0..64 MiB, so at most one bounded chunk is
// ever in memory; 4 MiB when the server gives no usable number or the upload is continued.
inline constexpr qint64 kDefaultChunkSize = 4 * 1024 * 1024;
inline constexpr qint64 kMaxChunkSize = 64 * 1024 * 1024;

// Uploads the file and returns the video id and queue position. Fails with ApiError (also
// user_video_incomplete after four replies without progress, or a count outside the file),
// UploadCancelled, or ApiRequestFailure(File) when the file cannot be read (before any request
// when it cannot be opened). The file is open only during the chunk loop and closed on every exit.
QCoro::Task<VideoUploadResult> uploadVideoFile(VideoUploadArgs args);

// One chunk with the retry rule: status 0, a time-out or 500+ are tried again after 1, 2, 4, 8,
// 16 s (six tries in all); anything else fails at once. Returns the server's received count.
QCoro::Task<qint64> sendVideoChunk(qint64 id, qint64 offset, QByteArray bytes, UploadCancelTokenPtr cancel);

// How many upload files are open right now (tests check that every exit closes its file).
int openVideoUploadFiles();
