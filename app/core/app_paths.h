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

    // Creates a folder below the support folder (and its parents) and returns its path.
    static QString ensureSubdir(const QString &relative);
};
