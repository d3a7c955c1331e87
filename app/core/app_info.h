#pragma once

#include <QString>

// The package information every request and report carries.
struct AppInfo {
    static QString packageName() { return QStringLiteral("quorivelta"); }
    static QString version() { return QStringLiteral(QV_APP_VERSION); }
    static int buildNumber() { return QV_APP_BUILD; }
};
