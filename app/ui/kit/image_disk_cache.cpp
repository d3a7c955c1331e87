/*
 * Answers an image address with a file on disk when it holds one, and otherwise points to the
 * network while a download fills the file. cachedImageProvider() is the way in; it checks the file
 * with holds() and starts fetch(), whose end is announced by the fetched signal. The set of
 * running downloads, the network manager and the timeout are shared without a lock, so calls
 * belong on one thread.
 */
#include "ui/kit/image_disk_cache.h"

#include "core/bounded_wait.h"
#include "core/clock.h"
#include "core/photo_cache.h"
#include "core/web_address.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QNetworkAccessManager>
#include <QNetworkReply>
#include <QSaveFile>
#include <QSet>

namespace {
QSet<QString> &inFlight()
{
    static QSet<QString> set;
    return set;
}

std::chrono::milliseconds g_timeout{15000};

QNetworkAccessManager &network()
{
    // Held by pointer and never deleted, so no destructor runs for it while the program's statics
    // are torn down.
    static QNetworkAccessManager *nam = new QNetworkAccessManager;
    return *nam;
}

QString sidecarOf(const QString &file) { return file + QStringLiteral(".url"); }

bool writeAtomically(const QString &path, const QByteArray &data)
{
    QSaveFile out(path);
    if (!out.open(QIODevice::WriteOnly))
        return false;
    if (out.write(data) != data.size()) {
        out.cancelWriting();
        return false;
    }
    return out.commit();
}
} // namespace

QString ImageDiskCache::nameFor(const QString &address)
{
    // "a" gives 13ec655f_1. Another seed or step would rename the files, and pictures already
    // stored would not be found again.
    quint32 h = 0xCBF29CE4u;
    for (const QChar c : address)
        h = ((h ^ c.unicode()) * 0x01000193u) & 0x7FFFFFFFu;
    return QString::number(h, 16) + QLatin1Char('_') + QString::number(address.size());
}

std::optional<QString> ImageDiskCache::fileFor(const QString &address)
{
    const auto folder = PhotoCache::folder();
    if (!folder || folder->isEmpty())
        return std::nullopt;
    return QDir(*folder).filePath(nameFor(address));
}

bool ImageDiskCache::holds(const QString &file, const QString &address)
{
    const QFileInfo info(file);
    if (!info.exists() || info.size() <= 0)
        return false;
    QFile stored(sidecarOf(file));
    if (!stored.open(QIODevice::ReadOnly))
        return false;
    return QString::fromUtf8(stored.readAll()) == address;
}

qint64 ImageDiskCache::ageDays(const QString &file)
{
    const QDateTime changed = QFileInfo(file).lastModified();
    if (!changed.isValid())
        return 0;
    // Part days are cut off: 71 hours count as 2, so needsRefresh() turns true from 72 hours on. A
    // file time ahead of the clock counts as 0.
    return qMax<qint64>(0, changed.secsTo(Clock::now()) / 86400);
}

bool ImageDiskCache::isFetching(const QString &address) { return inFlight().contains(address); }

void ImageDiskCache::setTimeoutForTest(std::chrono::milliseconds limit) { g_timeout = limit; }

QCoro::Task<void> ImageDiskCache::fetch(QString address, QString file)
{
    // A second caller gets no signal of its own; the end of the running download serves both. This
    // returns before Release exists, so the first download's entry stays.
    if (inFlight().contains(address))
        co_return;
    inFlight().insert(address);
    // Its destructor runs on every way out below, so the address is freed and the end announced
    // after failures too. The address is freed first, which lets a listener start a new fetch at
    // once.
    struct Release {
        QString address;
        bool ok = false;
        ~Release()
        {
            inFlight().remove(address);
            Q_EMIT ImageDiskCacheEvents::instance().fetched(address, ok);
        }
    } release{address};
    const QUrl url(address, QUrl::StrictMode);
    // Photos come from the server and from other users: only web addresses are fetched.
    if (!url.isValid() || !hasWebScheme(url) || url.host().isEmpty())
        co_return;
    QNetworkRequest request(url);
    request.setTransferTimeout(int(g_timeout.count()));
    QNetworkReply *reply = network().get(request);
    // One second longer than the transfer timeout, 16 s against 15 s by default, so a stalled
    // reply normally ends by its own error first.
    const bool finished = co_await finishWithin(reply, std::chrono::milliseconds(g_timeout.count() + 1000));
    reply->deleteLater();
    if (!finished)
        co_return;
    const int status = reply->attribute(QNetworkRequest::HttpStatusCodeAttribute).toInt();
    const QByteArray body = reply->readAll();
    if (reply->error() != QNetworkReply::NoError || status != 200 || body.isEmpty())
        co_return;
    // The stored address goes first so a half-done replacement never pairs the new picture with
    // the old address; a file without its address counts as missing.
    QFile::remove(sidecarOf(file));
    if (!writeAtomically(file, body))
        co_return;
    // Only with both files written does ok turn true; if this write fails, holds() finds no
    // address and the picture counts as missing.
    release.ok = writeAtomically(sidecarOf(file), address.toUtf8());
}

ImageDiskCacheEvents &ImageDiskCacheEvents::instance()
{
    static ImageDiskCacheEvents events;
    return events;
}

ImageSource cachedImageProvider(const QString &address)
{
    const auto file = ImageDiskCache::fileFor(address);
    if (file && ImageDiskCache::holds(*file, address)) {
        if (ImageDiskCache::needsRefresh(*file))
            ImageDiskCache::fetch(address, *file);
        return {ImageSource::Kind::file, *file, QUrl()};
    }
    if (file)
        ImageDiskCache::fetch(address, *file);
    return {ImageSource::Kind::network, QString(), QUrl(address)};
}
