#include "videos/video_upload.h"

#include "api/api_client.h"
#include "api/api_error.h"
#include "ui/values/json_values.h"

#include <QCoroTimer>
#include <QFile>
#include <QFileInfo>
#include <QJsonObject>
#include <algorithm>
#include <utility>

namespace {

VideoUploadTiming &timingStore()
{
    static VideoUploadTiming timing;
    return timing;
}

int &openFiles()
{
    static int count = 0;
    return count;
}

// Counts the upload file as open for as long as it is.
struct OpenFileMark {
    OpenFileMark() { ++openFiles(); }
    ~OpenFileMark() { --openFiles(); }
    OpenFileMark(const OpenFileMark &) = delete;
    OpenFileMark &operator=(const OpenFileMark &) = delete;
};

ApiError incomplete()
{
    ApiError error(QStringLiteral("آپلود کامل نشده است. دوباره تلاش کنید."), 0,
                   QStringLiteral("user_video_incomplete"));
    error.handled = false;
    return error;
}

qint64 lenientCount(const QJsonObject &reply, const QString &key, qint64 fallback)
{
    const QJsonValue value = reply.value(key);
    const qint64 none = std::numeric_limits<qint64>::min();
    const qint64 read = asInt(value, none);
    return read == none ? fallback : read;
}

QString uploadName(const QString &path)
{
    const QString name = QFileInfo(path).fileName();
    return name.isEmpty() ? QStringLiteral("video.mp4") : name;
}

ApiRequestFailure fileFailure(const QString &path)
{
    return ApiRequestFailure(ApiRequestFailure::Kind::File, QStringLiteral("cannot read ") + path);
}

ApiQuery chunkQuery(qint64 id, qint64 offset)
{
    return ApiQuery {{QStringLiteral("id"), QString::number(id)}, {QStringLiteral("offset"), QString::number(offset)}};
}

QJsonObject initBody(const VideoUploadArgs &args, qint64 size)
{
    QJsonObject body {
        {QStringLiteral("name"), uploadName(args.file)},
        {QStringLiteral("size"), size},
        {QStringLiteral("lang"), args.lang},
        {QStringLiteral("split"), args.split},
    };
    if (args.level)
        body.insert(QStringLiteral("level"), *args.level);
    if (args.duration)
        body.insert(QStringLiteral("duration"), *args.duration);
    if (args.title && !args.title->isEmpty())
        body.insert(QStringLiteral("title"), *args.title);
    if (args.kind != QLatin1String("video"))
        body.insert(QStringLiteral("kind"), args.kind);
    return body;
}

QJsonObject finishBody(qint64 id)
{
    return QJsonObject {{QStringLiteral("id"), id}};
}

} // namespace

void setVideoUploadTiming(const VideoUploadTiming &timing)
{
    timingStore() = timing;
}

VideoUploadTiming videoUploadTiming()
{
    return timingStore();
}

int openVideoUploadFiles()
{
    return openFiles();
}

QCoro::Task<qint64> sendVideoChunk(qint64 id, qint64 offset, QByteArray bytes, UploadCancelTokenPtr cancel)
{
    for (int attempt = 0;; ++attempt) {
        if (cancel && cancel->cancelled)
            throw UploadCancelled();
        bool retry = false;
        std::exception_ptr failure;
        try {
            const QJsonValue data =
                co_await ApiClient::instance().postBytes(QStringLiteral("user_video_chunk"), bytes, chunkQuery(id, offset));
            co_return lenientCount(asJsonMapOrEmpty(data), QStringLiteral("received"), 0);
        } catch (const ApiError &e) {
            retry = e.status == 0 || e.status >= 500;
            failure = std::current_exception();
        } catch (const ApiTimeout &) {
            // A time-out is no answer from the server: retried like status 0.
            retry = true;
            failure = std::current_exception();
        }
        if (!retry || attempt >= 5)
            std::rethrow_exception(failure);
        const VideoUploadTiming timing = timingStore();
        const int seconds = 1 << attempt;
        if (timing.onWait)
            timing.onWait(seconds);
        co_await QCoro::sleepFor(timing.waitUnit * seconds);
    }
}

QCoro::Task<VideoUploadResult> uploadVideoFile(VideoUploadArgs args)
{
    const QFileInfo info(args.file);
    {
        // A file that cannot be opened is found before the server holds a record for it.
        QFile probe(args.file);
        if (!info.isFile() || !probe.open(QIODevice::ReadOnly))
            throw fileFailure(args.file);
    }
    const qint64 size = info.size();
    qint64 id = 0;
    qint64 chunkSize = kDefaultChunkSize;
    qint64 received = 0;
    if (!args.resumeId) {
        const QJsonObject reply = asJsonMapOrEmpty(
            co_await ApiClient::instance().post(QStringLiteral("user_video_init"), initBody(args, size)));
        id = lenientCount(reply, QStringLiteral("id"), 0);
        chunkSize = lenientCount(reply, QStringLiteral("chunk_size"), kDefaultChunkSize);
        received = lenientCount(reply, QStringLiteral("received"), 0);
    } else {
        id = *args.resumeId;
        received = args.resumeReceived;
    }
    // A size from the server is held to 0..64 MiB: below 1 the stall rule ends the upload, and
    // no chunk larger than that is ever read into memory.
    chunkSize = std::clamp<qint64>(chunkSize, 0, kMaxChunkSize);

    {
        QFile file(args.file);
        if (!file.open(QIODevice::ReadOnly))
            throw fileFailure(args.file);
        const OpenFileMark mark;
        qint64 offset = received;
        int stalls = 0;
        // A count outside the file would read before it or finish with bytes it lacks.
        if (offset < 0 || offset > size)
            throw incomplete();
        while (offset < size) {
            const qint64 end = std::min(offset + chunkSize, size);
            if (!file.seek(offset))
                throw fileFailure(args.file);
            // Exactly the chunk: QIODevice::read(n) would reserve room to grow, up to twice it.
            QByteArray bytes(end - offset, Qt::Uninitialized);
            if (file.read(bytes.data(), bytes.size()) != bytes.size())
                throw fileFailure(args.file);
            const qint64 now = co_await sendVideoChunk(id, offset, std::exchange(bytes, QByteArray()), args.cancel);
            // The answer resumes this loop from inside the finished request's call chain, whose
            // frames still hold the chunk: one turn of the event loop lets them go before the
            // next chunk is read, so only one chunk is in memory at a time.
            co_await QCoro::sleepFor(std::chrono::milliseconds(0));
            if (now < 0 || now > size)
                throw incomplete();
            stalls = now == offset ? stalls + 1 : 0;
            if (stalls > 3)
                throw incomplete();
            if (args.progress)
                args.progress(size > 0 ? std::clamp(double(now) / double(size), 0.0, 1.0) : 1.0);
            offset = now;
        }
    }
    if (args.cancel && args.cancel->cancelled)
        throw UploadCancelled();
    const QJsonObject done = asJsonMapOrEmpty(
        co_await ApiClient::instance().post(QStringLiteral("user_video_finish"), finishBody(id)));
    if (args.progress)
        args.progress(1.0);
    VideoUploadResult result;
    result.id = lenientCount(done, QStringLiteral("id"), 0);
    if (done.contains(QStringLiteral("position")) && !done.value(QStringLiteral("position")).isNull())
        result.position = asInt(done.value(QStringLiteral("position")));
    co_return result;
}
