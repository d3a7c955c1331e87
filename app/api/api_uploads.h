#pragma once

#include "api/api_client.h"

#include <QByteArray>
#include <QCoroTask>
#include <QJsonObject>
#include <QJsonValue>
#include <QString>
#include <optional>

// Multipart form uploads to <base>/<endpoint>.php. They carry the token and _p/_v (some also
// _tz), are never repeated, and their time limit covers sending up to the answer's headers.
// Text fields are sent as their text form, empty ones included.
using ApiFields = ApiQuery;

// A file from disk (speaking answers, Outbox replays). Returns the data as a map (empty when
// the data is no map). Every failure after the request was built becomes status 0; a missing
// or unreadable file fails as it is.
QCoro::Task<QJsonObject> apiUploadMultipart(QString endpoint, ApiFields fields, QString filePath, QString fieldName,
                                            QString fileName);
// A file sent under its own name (shadowing transcription, teacher clips).
QCoro::Task<QJsonValue> apiUploadFile(QString endpoint, ApiFields fields, QString fieldName, QString filePath);
// Review feedback: the text fields, and the recording as "feedback.m4a" when both a field
// name and a path are given.
QCoro::Task<QJsonValue> apiUploadFeedback(QString endpoint, ApiFields fields, std::optional<QString> fieldName,
                                          std::optional<QString> filePath);
// An open homework answer to homework_open_submit: homework_id, the trimmed text as text_answer
// when not empty, and the recording as the part "audio" named "answer.m4a" when a path is given;
// 90 s. It has succeeded exactly when the answer is a JSON map whose success is true, whatever the
// HTTP status: any other map is a refusal (ApiError with its message, else the generic text), a
// body that is no JSON map the invalid-answer ApiError; no connection or a time-out is status 0.
QCoro::Task<QJsonValue> apiUploadHomeworkAnswer(qint64 homeworkId, QString textAnswer, std::optional<QString> audioPath);
// A chat voice note, sent as "voice.<extension>".
QCoro::Task<QJsonObject> apiSendChatAudio(qint64 userId, QString filePath);
// An image picked for a support ticket, held in memory; a message of only spaces is left out.
QCoro::Task<void> apiUploadSupportImage(qint64 ticketId, QByteArray imageBytes, QString imageExtension,
                                        QString message = QString());
// The user's new profile photo (JPEG bytes) as the part "photo" of photo_upload, named
// "photo.jpg"; 60 s. A time-out or a broken connection reaches the caller as it is, not as an
// ApiError.
QCoro::Task<QJsonValue> apiUploadProfilePhoto(QByteArray jpegBytes);
// The Outbox's uploader: apiUploadMultipart with the file's own name.
QCoro::Task<QJsonObject> uploadOutboxFile(QString endpoint, QString filePath, QString fieldName, ApiFields fields);
