#pragma once

#include <QByteArray>
#include <QCoroTask>
#include <QJsonObject>
#include <QString>
#include <optional>

// A subtitle file the learner picked: its name as the platform gives it and where it lies.
struct PickedSubtitleFile {
    QString name;
    QString path;
    qint64 size = 0;
};

// Subtitle files are small; anything larger is no subtitle file and is not read.
inline constexpr qint64 kSubtitleFileMaxBytes = 10 * 1024 * 1024;

// The platform's selection of one file, without a type filter; none when the learner cancels.
QCoro::Task<std::optional<PickedSubtitleFile>> pickSubtitleFile();
// The name, lower-cased, ends in ".srt" or ".vtt".
bool isSubtitleFileName(const QString &name);
// The whole file, read on a worker thread. Throws ApiRequestFailure (File) when it cannot.
QCoro::Task<QByteArray> readSubtitleFile(QString path);
// user_video_subtitle with id and name, the bytes unchanged as the body; the answer's map.
QCoro::Task<QJsonObject> sendSubtitleFile(qint64 videoId, QString name, QByteArray bytes);
