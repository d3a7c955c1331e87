/*
 * Gets one character's stroke data from the first source that has it and remembers it for the life
 * of the process. Sources on disk are read at once, so only a download suspends the coroutine.
 * Every source goes through the same parser, and a downloaded body that fails it is neither stored
 * nor cached. The cache and the time limit are process-wide and have no lock, so callers must
 * share one thread.
 */
#include "ui/learning/hanzi_writing/hanzi_stroke_loader.h"

#include "api/api_client.h"
#include "core/app_paths.h"
#include "core/bounded_wait.h"

#include <QDir>
#include <QFile>
#include <QHash>
#include <QNetworkAccessManager>
#include <QNetworkReply>
#include <QNetworkRequest>
#include <QSaveFile>
#include <QStringDecoder>
#include <QUrl>

namespace {

std::chrono::milliseconds hanziDownloadLimit { 12000 };

QHash<QString, HanziStrokeData> &hanziStrokeCache()
{
    static QHash<QString, HanziStrokeData> cache;
    return cache;
}

std::optional<HanziStrokeData> hanziReadFile(const QString &path)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return std::nullopt;
    return HanziStrokeData::fromJson(file.readAll());
}

bool hanziIsStrictUtf8(const QByteArray &body)
{
    // Stateless makes a sequence cut off at the end of the body an error instead of input to be
    // continued.
    QStringDecoder decoder(QStringDecoder::Utf8, QStringDecoder::Flag::Stateless);
    // The result must be a QString: decode() converts lazily, and hasError() is meaningful only
    // once the conversion has run.
    const QString text = decoder.decode(body);
    Q_UNUSED(text);
    return !decoder.hasError();
}

// Both strings are taken by value because the coroutine frame must still own them after the wait.
QCoro::Task<std::optional<HanziStrokeData>> hanziDownload(QString key, QString storedFile)
{
    const QString site = ApiClient::instance().siteBaseUrl();
    const QUrl url(site + QStringLiteral("/hanzi-data/") + key + QStringLiteral(".json"), QUrl::StrictMode);
    if (!url.isValid() || url.host().isEmpty()
        || (url.scheme() != QLatin1String("https") && url.scheme() != QLatin1String("http")))
        co_return std::nullopt;
    QNetworkRequest request(url);
    ApiClient::prepareRequest(request);
    request.setTransferTimeout(int(hanziDownloadLimit.count()));
    QNetworkReply *reply = ApiClient::instance().network()->get(request);
    // The outer wait is one second longer (13000 ms against 12000 by default), so the reply's own
    // timeout normally ends it first.
    const bool finished = co_await finishWithin(reply, hanziDownloadLimit + std::chrono::milliseconds(1000));
    // Covers every exit below; the reply stays readable because deletion waits for the event loop
    // and nothing suspends after this.
    reply->deleteLater();
    if (!finished)
        co_return std::nullopt;
    const int status = reply->attribute(QNetworkRequest::HttpStatusCodeAttribute).toInt();
    if (reply->error() != QNetworkReply::NoError || status != 200)
        co_return std::nullopt;
    const QByteArray body = reply->readAll();
    if (!hanziIsStrictUtf8(body))
        co_return std::nullopt;
    auto data = HanziStrokeData::fromJson(body);
    if (!data)
        co_return std::nullopt;
    // A failure to store keeps the data for this run.
    AppPaths::ensureSubdir(QStringLiteral("hanzi"));
    QSaveFile file(storedFile);
    if (file.open(QIODevice::WriteOnly) && file.write(body) == body.size())
        file.commit();
    else
        file.cancelWriting();
    co_return data;
}

} // namespace

QCoro::Task<std::optional<HanziStrokeData>> loadHanziStrokeData(char32_t character)
{
    const QString key = hanziDataKey(character);
    if (const auto hit = hanziStrokeCache().constFind(key); hit != hanziStrokeCache().constEnd())
        co_return *hit;
    const QString name = key + QStringLiteral(".json");
    auto data = hanziReadFile(AppPaths::assetPath(QStringLiteral("hanzi-data/") + name));
    const QString stored = QDir(QDir(AppPaths::supportDir()).filePath(QStringLiteral("hanzi"))).filePath(name);
    if (!data)
        data = hanziReadFile(stored);
    if (!data)
        data = co_await hanziDownload(key, stored);
    if (data)
        hanziStrokeCache().insert(key, *data);
    co_return data;
}

void setHanziDownloadTimeoutForTest(std::chrono::milliseconds limit)
{
    hanziDownloadLimit = limit;
}

void clearHanziStrokeCacheForTest()
{
    hanziStrokeCache().clear();
}
