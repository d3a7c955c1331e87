#pragma once

#include <QCoroTask>
#include <QString>

class QUrl;

// Opens links outside the app. Links come from the server and from other users, so only
// http(s) addresses with a host and mailto open; everything else fails with
// engine::ChannelError code engine::channels::kRejected (checked here and again by the plugin).
class UrlLauncher {
public:
    static bool isAllowedLink(const QUrl &url);
    // True when the browser or mail program was started.
    static QCoro::Task<bool> launch(QUrl url);
    // Opens a calendar file (.ics) the app wrote in its own folder (AppPaths::privateTempDir())
    // with the system's default program; any other path is rejected.
    static QCoro::Task<bool> openLocalFile(QString path);
};
