// Streamed downloads into <target>.part, renamed over the target only when complete.
#include "api/api_client.h"

#include "api/api_error.h"
#include "api/api_transport.h"
#include "core/web_address.h"

#include <QCoroNetworkReply>
#include <QFile>
#include <QNetworkAccessManager>
#include <QPointer>
#include <QTimer>
#include <filesystem>
#include <system_error>

namespace {

// Writes the body to the part file as it arrives and watches the time limits: the headers
// within one limit, then every chunk within another of the one before.
class DownloadSink {
public:
    DownloadSink(QNetworkReply *reply, QFile *file, std::function<void(qint64, qint64)> progress,
                 std::chrono::milliseconds chunkLimit)
        : m_reply(reply), m_file(file), m_progress(std::move(progress)), m_chunkLimit(chunkLimit)
    {
        m_watchdog.setSingleShot(true);
        QObject::connect(&m_watchdog, &QTimer::timeout, &m_context, [this] {
            timedOut = true;
            stop();
        });
        QObject::connect(reply, &QNetworkReply::metaDataChanged, &m_context, [this] { m_watchdog.start(m_chunkLimit); });
        QObject::connect(reply, &QNetworkReply::readyRead, &m_context, [this] { onData(); });
    }

    void start(std::chrono::milliseconds headersLimit) { m_watchdog.start(headersLimit); }

    // After the reply finished: takes what is still buffered and stops watching.
    void finish()
    {
        if (!m_stopped && m_reply->bytesAvailable() > 0)
            onData();
        m_stopped = true;
        m_watchdog.stop();
    }

    bool timedOut = false;
    bool writeFailed = false;
    QString writeError;
    qint64 received = 0;

private:
    int status() const { return m_reply->attribute(QNetworkRequest::HttpStatusCodeAttribute).toInt(); }

    qint64 total() const
    {
        const QVariant length = m_reply->header(QNetworkRequest::ContentLengthHeader);
        return length.isValid() ? qMax<qint64>(0, length.toLongLong()) : 0;
    }

    void onData()
    {
        const QByteArray chunk = m_reply->readAll();
        if (m_stopped)
            return;
        m_watchdog.start(m_chunkLimit);
        if (status() != 200)
            return; // an error page is read and dropped
        if (!m_file->isOpen() && !m_file->open(QIODevice::WriteOnly | QIODevice::Truncate)) {
            fail();
            return;
        }
        if (m_file->write(chunk) != chunk.size()) {
            fail();
            return;
        }
        received += chunk.size();
        if (m_progress)
            m_progress(received, total());
    }

    void fail()
    {
        writeFailed = true;
        writeError = m_file->errorString();
        stop();
    }

    void stop()
    {
        m_stopped = true;
        m_watchdog.stop();
        // Aborted from the event loop, not from inside the reply's or the timer's own signal.
        QMetaObject::invokeMethod(m_reply, [reply = QPointer<QNetworkReply>(m_reply)] {
            if (reply && !reply->isFinished())
                reply->abort();
        }, Qt::QueuedConnection);
    }

    QNetworkReply *m_reply;
    QFile *m_file;
    std::function<void(qint64, qint64)> m_progress;
    std::chrono::milliseconds m_chunkLimit;
    QObject m_context;
    QTimer m_watchdog;
    bool m_stopped = false;
};

std::filesystem::path nativeFsPath(const QString &path) { return std::filesystem::path(path.toStdU16String()); }

} // namespace

QCoro::Task<void> ApiClient::download(QString address, QString targetPath, std::function<void(qint64, qint64)> progress)
{
    const QUrl url(address);
    if (!url.isValid() || !hasWebScheme(url))
        throw ApiRequestFailure(ApiRequestFailure::Kind::Network, QStringLiteral("not a web address: %1").arg(address));
    const QString partPath = targetPath + QStringLiteral(".part");

    // No headers of our own: the address may be another host, which gets neither the token
    // nor the app's query.
    QNetworkRequest request(url);
    QNetworkReply *reply = m_network->get(request);
    std::unique_ptr<QNetworkReply, ReplyDeleter> owned(reply);
    QFile part(partPath);
    DownloadSink sink(reply, &part, std::move(progress), m_limits.downloadChunk);
    sink.start(m_limits.downloadHeaders);

    co_await reply;
    sink.finish();

    // Every failure removes the part file; the target stays as it was.
    auto failWith = [&](auto error) {
        part.close();
        QFile::remove(partPath);
        throw error;
    };
    if (sink.timedOut)
        failWith(ApiError::noConnection());
    if (sink.writeFailed)
        failWith(ApiRequestFailure(ApiRequestFailure::Kind::File, sink.writeError));
    const ReplyKind kind = classifyReply(reply);
    if (kind == ReplyKind::Broken)
        failWith(ApiError::noConnection());
    if (kind != ReplyKind::Answer)
        failWith(ApiRequestFailure(ApiRequestFailure::Kind::Network, reply->errorString()));
    const int status = reply->attribute(QNetworkRequest::HttpStatusCodeAttribute).toInt();
    if (status != 200)
        failWith(ApiError(apitext::generic(), status, QStringLiteral("user_video_download_failed")));
    const QVariant length = reply->header(QNetworkRequest::ContentLengthHeader);
    const qint64 total = length.isValid() ? qMax<qint64>(0, length.toLongLong()) : 0;
    if (part.isOpen() && !part.flush())
        failWith(ApiRequestFailure(ApiRequestFailure::Kind::File, part.errorString()));
    part.close();
    if (sink.received == 0 || (total > 0 && sink.received < total))
        failWith(ApiError::noConnection());

    // rename() replaces the target in one step: there is never a moment without a target,
    // and a failed rename leaves the old one untouched.
    std::error_code ec;
    std::filesystem::rename(nativeFsPath(partPath), nativeFsPath(targetPath), ec);
    if (ec)
        failWith(ApiRequestFailure(ApiRequestFailure::Kind::File,
                                   QStringLiteral("cannot replace %1: %2").arg(targetPath, QString::fromStdString(ec.message()))));
}
