#pragma once

#include <QString>

// Folders the app's services keep their files in. Tests point them at temporary folders.
class AppPaths {
public:
    // Application-support folder: databases, caches, downloads, the preference file.
    static QString supportDir();
    static void setSupportDir(const QString &dir);

    // The shipped assets (texts, starter packs, fonts, art).
    static QString assetsDir();
    static void setAssetsDir(const QString &dir);
    static QString assetPath(const QString &relative);

    // The app's own folder for recordings, exports and calendar files (mode 0700), never the
    // shared temporary folder.
    static QString privateTempDir();
    // Removes what the private temporary folder (privateTempDir(), asked on the caller's thread
    // and handed over) holds that is older than maxAgeSecs, a day by default: recordings, exports
    // and share pictures a crash or a kill left there. Blocks: call it on a worker.
    static void removeOldTempFiles(const QString &dir, qint64 maxAgeSecs = 24 * 60 * 60);

    // Creates a folder below the support folder (and its parents) and returns its path.
    static QString ensureSubdir(const QString &relative);
};
