#pragma once

#include <QCoro/QCoroTask>
#include <QHash>
#include <QString>
#include <optional>

// Pictures kept from earlier versions of the app for some user ids: assets named
// images/user_<id>.<ext>. The table is filled once at start-up and only read afterwards.
class LegacyAvatars {
public:
    // Lists the shipped assets on a worker and fills the table; never throws. A failure keeps
    // what was found so far.
    static QCoro::Task<void> load();
    // The asset path ("assets/images/user_42.png") of a user's kept picture, or none.
    static std::optional<QString> assetFor(std::optional<qint64> userId);
    // The file of that asset on disk, or none.
    static std::optional<QString> fileFor(std::optional<qint64> userId);

    // Fills the table from a list of asset paths (relative to the folder holding "assets").
    static void fillFrom(const QStringList &assetPaths);
    static void clear();
};
