#pragma once

#include <QCoroTask>
#include <QObject>
#include <QString>
#include <QUrl>
#include <chrono>
#include <optional>

// Profile photos kept on disk in the photo cache folder, one file per address. The file name is
// a 31-bit hash of the address and its length; beside each file a "<name>.url" file holds the
// full address, so two addresses with the same short name never show each other's picture.
// Downloads are written to a temporary file and renamed into place.
class ImageDiskCache {
public:
    // "<hash in hex>_<length>" of an address (FNV-1a variant over UTF-16 units, top bit cleared).
    static QString nameFor(const QString &address);
    // The cache file of an address, or none when the cache is switched off (no folder).
    static std::optional<QString> fileFor(const QString &address);
    // Whether the file on disk holds this address's picture (non-empty, address stored beside it).
    static bool holds(const QString &file, const QString &address);
    // Whole days since the file last changed.
    static qint64 ageDays(const QString &file);
    static bool needsRefresh(const QString &file) { return ageDays(file) > 2; }

    // Downloads the address into its file; one download per address at a time; never fails.
    static QCoro::Task<void> fetch(QString address, QString file);
    static bool isFetching(const QString &address);

    static void setTimeoutForTest(std::chrono::milliseconds limit);
};

// Tells screens that a download into the cache ended (ok: the file now holds the picture).
class ImageDiskCacheEvents : public QObject {
    Q_OBJECT
public:
    static ImageDiskCacheEvents &instance();
Q_SIGNALS:
    void fetched(const QString &address, bool ok);
};

// Where a screen gets an image from: the cached file, or the network this time (a download into
// the cache starts in the background when the file is missing, empty or old).
struct ImageSource {
    enum class Kind { file, network };
    Kind kind;
    QString file;
    QUrl url;
};
ImageSource cachedImageProvider(const QString &address);
