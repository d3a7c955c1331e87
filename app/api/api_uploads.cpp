#include "api/api_uploads.h"

#include "api/api_error.h"
#include "api/api_transport.h"
#include "api/once_body.h"

#include <QCoroNetworkReply>
#include <QFile>
#include <QFileInfo>
#include <QJsonDocument>
#include <QJsonParseError>
#include <QNetworkAccessManager>
#include <QPointer>
#include <QStringDecoder>
#include <QTimer>

namespace {

// Which failures of an upload mean "the server cannot be reached" (status 0); the others
// reach the caller as they are.
enum OfflineKinds : unsigned {
    OfflineOnTimeout = 1,
    OfflineOnNetwork = 2, // socket and HTTP client failures
    OfflineOnTls = 4,
    OfflineOnAnything = 0xff, // every failure that is no ApiError, also a body that is not UTF-8
};

struct Upload {
    QString endpoint;
    bool withTimeZone = false;
    ApiFields fields;
    bool hasFile = false;
    QString fieldName;
    QString fileName;
    std::optional<QString> filePath; // else the bytes below
    QByteArray bytes;
    int limitSeconds = 60;
    unsigned offlineKinds = OfflineOnTimeout | OfflineOnNetwork;
    bool strictUtf8 = false;
    // Success only when the answer is a map whose success is true, whatever the HTTP status.
    bool successFlagDecides = false;
};

// The answer of an upload whose success flag alone decides: a JSON map with success true gives
// its data; a map without it is a refusal (its message, or the generic text); anything else is the
// invalid-answer error.
QJsonValue successFlagAnswer(ApiClient &api, const QByteArray &body, int status, const std::optional<QString> &sentToken)
{
    QStringDecoder decoder(QStringDecoder::Utf8);
    const QString text = decoder.decode(body);
    QJsonParseError parseError;
    const QJsonDocument doc = QJsonDocument::fromJson(body, &parseError);
    if (decoder.hasError() || parseError.error != QJsonParseError::NoError || !doc.isObject())
        throw ApiError(apitext::invalidAnswer(), status);
    const QJsonObject envelope = doc.object();
    if (envelope.value(QStringLiteral("success")) == QJsonValue(true)) {
        const QJsonValue data = envelope.value(QStringLiteral("data"));
        return data.isUndefined() ? QJsonValue(QJsonValue::Null) : data;
    }
    // A refusal outside 2xx goes through the client's rule (the 401 of the held token ends the
    // session there); inside 2xx the missing flag itself is the refusal.
    if (status < 200 || status >= 300)
        api.parseResponse(text, status, sentToken);
    const QJsonValue message = envelope.value(QStringLiteral("message"));
    ApiError error(message.isString() && !message.toString().isEmpty() ? message.toString() : apitext::generic(),
        status);
    const QJsonValue code = envelope.value(QStringLiteral("code"));
    if (code.isString())
        error.code = code.toString();
    throw error;
}

// A name inside a quoted Content-Disposition parameter: quotes and line breaks are escaped
// so a file name cannot end the header or add one.
QByteArray quotedName(const QString &name)
{
    QByteArray out = name.toUtf8();
    out.replace('"', "%22").replace('\r', "%0D").replace('\n', "%0A");
    return '"' + out + '"';
}

QUrl uploadUri(const ApiClient &api, const QString &endpoint, bool withTimeZone)
{
    QList<std::pair<QString, QString>> pairs;
    pairs.append({QStringLiteral("_p"), QStringLiteral("windows")});
    pairs.append({QStringLiteral("_v"), api.appVersion()});
    if (withTimeZone && !api.timeZone().isEmpty())
        pairs.append({QStringLiteral("_tz"), api.timeZone()});
    QUrl url(api.baseUrl() + QLatin1Char('/') + endpoint + QStringLiteral(".php"));
    url.setQuery(QString::fromLatin1(apiquery::formEncode(pairs)), QUrl::StrictMode);
    return url;
}

QString extensionOf(const QString &path)
{
    // The extension of the file's own name: a dot in a folder name is no extension.
    const QString name = QFileInfo(path).fileName();
    const qsizetype dot = name.lastIndexOf(QLatin1Char('.'));
    return dot < 0 ? QString() : name.mid(dot + 1);
}

QCoro::Task<QJsonValue> runUpload(Upload upload)
{
    ApiClient &api = ApiClient::instance();
    if (!isValidActionName(upload.endpoint))
        throw ApiRequestFailure(ApiRequestFailure::Kind::Network, QStringLiteral("invalid endpoint name"));
    // Built as a body that cannot be rewound: after a connection that closed once the body went
    // out, the network library cannot send it a second time (the server may have taken the first).
    OnceMultipart multi;
    for (const auto &[name, value] : upload.fields)
        multi.addField(quotedName(name), apiquery::textOf(value).value_or(QString()).toUtf8());
    if (upload.hasFile) {
        if (upload.filePath) {
            // Streamed from disk while sending.
            auto file = std::make_unique<QFile>(*upload.filePath);
            if (!file->open(QIODevice::ReadOnly))
                throw ApiRequestFailure(ApiRequestFailure::Kind::File,
                                        QStringLiteral("cannot read %1: %2").arg(*upload.filePath, file->errorString()));
            const qint64 size = file->size();
            multi.addFile(quotedName(upload.fieldName), quotedName(upload.fileName), std::move(file), size);
        } else {
            multi.addFile(quotedName(upload.fieldName), quotedName(upload.fileName), upload.bytes);
        }
    }

    QNetworkRequest request(uploadUri(api, upload.endpoint, upload.withTimeZone));
    for (const auto &[name, value] : api.apiHeaders())
        request.setRawHeader(name, value);
    ApiClient::prepareRequest(request);
    const std::optional<QString> sentToken = api.hasToken() ? api.token() : std::nullopt;
    OnceBody *body = multi.finish(request);
    QNetworkReply *reply = api.network()->post(request, body);
    body->setParent(reply);
    std::unique_ptr<QNetworkReply, ReplyDeleter> owned(reply);

    // The limit covers sending and the answer's headers; the body is then read to its end.
    bool timedOut = false;
    QObject context;
    QTimer limit;
    limit.setSingleShot(true);
    QObject::connect(&limit, &QTimer::timeout, &context, [&timedOut, reply = QPointer<QNetworkReply>(reply)] {
        timedOut = true;
        QMetaObject::invokeMethod(reply, [reply] {
            if (reply && !reply->isFinished())
                reply->abort();
        }, Qt::QueuedConnection);
    });
    QObject::connect(reply, &QNetworkReply::metaDataChanged, &context, [&limit] { limit.stop(); });
    const double scale = api.limits().uploadScale > 0 ? api.limits().uploadScale : 1.0;
    limit.start(std::chrono::milliseconds(qint64(upload.limitSeconds * 1000 * scale)));

    co_await reply;
    limit.stop();

    const ReplyKind kind = timedOut ? ReplyKind::Timeout : classifyReply(reply);
    const unsigned offline = upload.offlineKinds;
    switch (kind) {
    case ReplyKind::Answer: {
        const QByteArray body = reply->readAll();
        const int status = reply->attribute(QNetworkRequest::HttpStatusCodeAttribute).toInt();
        if (upload.successFlagDecides)
            co_return successFlagAnswer(api, body, status, sentToken);
        QString text;
        if (upload.strictUtf8) {
            QStringDecoder decoder(QStringDecoder::Utf8);
            text = decoder.decode(body);
            if (decoder.hasError())
                throw ApiError::noConnection();
        } else {
            text = QString::fromUtf8(body);
        }
        co_return api.parseResponse(text, status, sentToken);
    }
    case ReplyKind::Timeout:
        if (offline & OfflineOnTimeout)
            throw ApiError::noConnection();
        throw ApiTimeout(upload.endpoint);
    case ReplyKind::Broken:
        if (offline & OfflineOnNetwork)
            throw ApiError::noConnection();
        break;
    case ReplyKind::TlsFailure:
        if (offline & OfflineOnTls)
            throw ApiError::noConnection();
        break;
    case ReplyKind::Other:
        if (offline == OfflineOnAnything)
            throw ApiError::noConnection();
        break;
    }
    throw ApiRequestFailure(ApiRequestFailure::Kind::Network, reply->errorString());
}

} // namespace

QCoro::Task<QJsonObject> apiUploadMultipart(QString endpoint, ApiFields fields, QString filePath, QString fieldName,
                                            QString fileName)
{
    Upload upload;
    upload.endpoint = std::move(endpoint);
    upload.withTimeZone = true;
    upload.fields = std::move(fields);
    upload.hasFile = true;
    upload.fieldName = std::move(fieldName);
    upload.fileName = std::move(fileName);
    upload.filePath = std::move(filePath);
    upload.limitSeconds = 120;
    upload.offlineKinds = OfflineOnAnything;
    upload.strictUtf8 = true;
    const QJsonValue data = co_await runUpload(std::move(upload));
    co_return data.toObject();
}

QCoro::Task<QJsonValue> apiUploadFile(QString endpoint, ApiFields fields, QString fieldName, QString filePath)
{
    Upload upload;
    upload.endpoint = std::move(endpoint);
    upload.fields = std::move(fields);
    upload.hasFile = true;
    upload.fieldName = std::move(fieldName);
    upload.fileName = QFileInfo(filePath).fileName();
    upload.filePath = std::move(filePath);
    upload.limitSeconds = 90;
    co_return co_await runUpload(std::move(upload));
}

QCoro::Task<QJsonValue> apiUploadFeedback(QString endpoint, ApiFields fields, std::optional<QString> fieldName,
                                          std::optional<QString> filePath)
{
    Upload upload;
    upload.endpoint = std::move(endpoint);
    upload.fields = std::move(fields);
    if (fieldName && filePath) {
        upload.hasFile = true;
        upload.fieldName = *fieldName;
        upload.fileName = QStringLiteral("feedback.m4a");
        upload.filePath = *filePath;
    }
    upload.limitSeconds = 90;
    co_return co_await runUpload(std::move(upload));
}

QCoro::Task<QJsonValue> apiUploadHomeworkAnswer(qint64 homeworkId, QString textAnswer, std::optional<QString> audioPath)
{
    Upload upload;
    upload.endpoint = QStringLiteral("homework_open_submit");
    upload.fields.append({QStringLiteral("homework_id"), QString::number(homeworkId)});
    const QString trimmed = textAnswer.trimmed();
    if (!trimmed.isEmpty())
        upload.fields.append({QStringLiteral("text_answer"), trimmed});
    if (audioPath) {
        upload.hasFile = true;
        upload.fieldName = QStringLiteral("audio");
        upload.fileName = QStringLiteral("answer.m4a");
        upload.filePath = *audioPath;
    }
    upload.limitSeconds = 90;
    upload.offlineKinds = OfflineOnTimeout | OfflineOnNetwork | OfflineOnTls;
    upload.successFlagDecides = true;
    co_return co_await runUpload(std::move(upload));
}

QCoro::Task<QJsonObject> apiSendChatAudio(qint64 userId, QString filePath)
{
    Upload upload;
    upload.endpoint = QStringLiteral("chat_send_audio");
    upload.withTimeZone = true;
    upload.fields.append({QStringLiteral("to_user_id"), QString::number(userId)});
    upload.hasFile = true;
    upload.fieldName = QStringLiteral("audio");
    const QString ext = extensionOf(filePath).toLower();
    upload.fileName = QStringLiteral("voice.") + (ext.isEmpty() ? QStringLiteral("m4a") : ext);
    upload.filePath = std::move(filePath);
    upload.limitSeconds = 60;
    upload.offlineKinds = OfflineOnTimeout | OfflineOnNetwork | OfflineOnTls;
    const QJsonValue data = co_await runUpload(std::move(upload));
    co_return data.toObject();
}

QCoro::Task<void> apiUploadSupportImage(qint64 ticketId, QByteArray imageBytes, QString imageExtension, QString message)
{
    Upload upload;
    upload.endpoint = QStringLiteral("support_ticket_reply_image");
    upload.withTimeZone = true;
    upload.fields.append({QStringLiteral("ticket_id"), QString::number(ticketId)});
    const QString trimmed = message.trimmed();
    if (!trimmed.isEmpty())
        upload.fields.append({QStringLiteral("message"), trimmed});
    upload.hasFile = true;
    upload.fieldName = QStringLiteral("image");
    upload.fileName = QStringLiteral("photo.") + imageExtension;
    upload.bytes = std::move(imageBytes);
    upload.limitSeconds = 60;
    upload.offlineKinds = OfflineOnTimeout | OfflineOnNetwork | OfflineOnTls;
    co_await runUpload(std::move(upload));
}

QCoro::Task<QJsonValue> apiUploadProfilePhoto(QByteArray jpegBytes)
{
    Upload upload;
    upload.endpoint = QStringLiteral("photo_upload");
    upload.withTimeZone = true;
    upload.hasFile = true;
    upload.fieldName = QStringLiteral("photo");
    upload.fileName = QStringLiteral("photo.jpg");
    upload.bytes = std::move(jpegBytes);
    upload.limitSeconds = 60;
    upload.offlineKinds = 0;
    co_return co_await runUpload(std::move(upload));
}

QCoro::Task<QJsonObject> uploadOutboxFile(QString endpoint, QString filePath, QString fieldName, ApiFields fields)
{
    const qsizetype cut = qMax(filePath.lastIndexOf(QLatin1Char('/')), filePath.lastIndexOf(QLatin1Char('\\')));
    const QString fileName = filePath.mid(cut + 1);
    co_return co_await apiUploadMultipart(std::move(endpoint), std::move(fields), std::move(filePath),
                                          std::move(fieldName), fileName);
}
