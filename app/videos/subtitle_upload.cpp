/*
 * Takes a subtitle file from the platform's file selection to the server in separate steps: pick,
 * check the name, read the bytes, send them. The steps share no state; the caller passes the path,
 * name and bytes along.
 */
#include "videos/subtitle_upload.h"

#include "api/api_client.h"
#include "api/api_error.h"
#include "core/platform/file_selector.h"
#include "ui/values/json_values.h"

#include <QCoroFuture>
#include <QFile>
#include <QFileInfo>
#include <QtConcurrent>

QCoro::Task<std::optional<PickedSubtitleFile>> pickSubtitleFile()
{
    FileSelector::Options options;
    const std::optional<QString> path = co_await FileSelector::openFile(options);
    if (!path || path->isEmpty())
        co_return std::nullopt;
    const QFileInfo info(*path);
    co_return PickedSubtitleFile {info.fileName(), *path, info.size()};
}

// Looks at the name only, not at the content: "Talk.SRT" passes, "talk.srt.txt" does not.
bool isSubtitleFileName(const QString &name)
{
    const QString lower = name.toLower();
    return lower.endsWith(QLatin1String(".srt")) || lower.endsWith(QLatin1String(".vtt"));
}

QCoro::Task<QByteArray> readSubtitleFile(QString path)
{
    // Runs on a worker thread, so it holds its own copy of the path and reports failure as an
    // empty optional; the coroutine throws the error after the await.
    auto read = [path]() -> std::optional<QByteArray> {
        QFile file(path);
        if (!file.open(QIODevice::ReadOnly))
            return std::nullopt;
        // Never more than the allowed size, even when the file grew since it was picked.
        QByteArray data = file.read(kSubtitleFileMaxBytes + 1);
        // The one extra byte asked for tells the cases apart: a file of exactly the limit passes,
        // and one that yields limit + 1 bytes is refused.
        if (data.size() > kSubtitleFileMaxBytes)
            return std::nullopt;
        return data;
    };
    QFuture<std::optional<QByteArray>> reading = QtConcurrent::run(read);
    const std::optional<QByteArray> bytes = co_await reading;
    if (!bytes)
        throw ApiRequestFailure(ApiRequestFailure::Kind::File, QStringLiteral("cannot read the subtitle file"));
    co_return *bytes;
}

QCoro::Task<QJsonObject> sendSubtitleFile(qint64 videoId, QString name, QByteArray bytes)
{
    ApiQuery query {{QStringLiteral("id"), videoId}, {QStringLiteral("name"), name}};
    const QString action = QStringLiteral("user_video_subtitle");
    const QJsonValue data = co_await ApiClient::instance().postBytes(action, bytes, query);
    co_return asJsonMapOrEmpty(data);
}
