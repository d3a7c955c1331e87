#pragma once

#include "videos/user_video.h"
#include "videos/user_video_clip.h"

#include <QCoroTask>
#include <QJsonArray>
#include <QJsonObject>
#include <QMap>
#include <QString>
#include <functional>
#include <optional>

// Keeps a ready upload on this device: the files of its sentence clips (my_videos/<video id>/
// <clip id>.mp4) and, when the server has one, the whole video (full.mp4), described by the
// video's entry in index.json. Clips already stored are reused, so an interrupted copy resumes
// clip by clip. The clip list must come fresh from the server (a cached answer fails the copy
// as no connection: files are deleted by that list). Progress goes to onProgress as 0..1.
// Fails with the error of the failed step; a failed clip download still records the clips that
// are on the device.
QCoro::Task<void> downloadOfflineCopy(UserVideo video, std::function<void(double)> onProgress);

// Sets the video's entry in index and saves it. A clip object of the given list that the index
// already holds for this video (same id, same file) is written as the index holds it, so a text
// edit saved meanwhile is kept.
void writeOfflineEntry(QMap<QString, QJsonObject> index, const UserVideo &video, const QJsonArray &clips,
                       const std::optional<QString> &fullPath);

// The clip object an entry stores for a downloaded clip file.
QJsonObject offlineClipObject(const UserVideoClip &clip, const QString &file, qint64 bytes);
