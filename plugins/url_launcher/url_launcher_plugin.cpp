#include "url_launcher/url_launcher_plugin.h"

#include "common/plugin_support.h"

#include <QDesktopServices>
#include <QFileInfo>
#include <QObject>
#include <QUrl>
#include <engine/engine.h>

namespace ch = engine::channels::url_launcher;
using qvplugin::str;

namespace {

// Links come from the server and from other users, so only web and mail addresses open. The
// one local file the app opens is the calendar file it writes: an existing, ordinary .ics
// file, never a program, a symbolic link or a folder.
bool isAllowed(const QUrl &url)
{
    if (!url.isValid() || url.isRelative())
        return false;
    const QString scheme = url.scheme().toLower();
    if (scheme == QLatin1String("http") || scheme == QLatin1String("https"))
        return !url.host().isEmpty();
    if (scheme == QLatin1String("mailto"))
        return !url.path().isEmpty();
    if (scheme == QLatin1String("file")) {
        if (!url.isLocalFile() || !url.host().isEmpty() || url.hasQuery() || url.hasFragment())
            return false;
        const QFileInfo info(url.toLocalFile());
        return info.isAbsolute() && info.exists() && info.isFile() && !info.isSymLink() && !info.isExecutable()
            && info.suffix().compare(QLatin1String("ics"), Qt::CaseInsensitive) == 0;
    }
    return false;
}

class UrlLauncherPlugin : public QObject {
public:
    using QObject::QObject;

    void handle(const engine::MethodCall &call, std::shared_ptr<engine::MethodResult> result)
    {
        const bool launch = call.method == QLatin1String(ch::kLaunch);
        if (!launch && call.method != QLatin1String(ch::kCanLaunch)) {
            result->notImplemented();
            return;
        }
        const QString text = qvplugin::argText(call, "url").trimmed();
        if (text.isEmpty()) {
            qvplugin::invalidArguments(result, QStringLiteral("no url"));
            return;
        }
        // Tolerant, as a browser is: a stray space is encoded rather than the link refused.
        const QUrl url(text, QUrl::TolerantMode);
        const bool allowed = isAllowed(url);
        if (!launch) {
            result->success(allowed);
            return;
        }
        if (!allowed) {
            result->error(str(ch::kRejected), QStringLiteral("Only http, https and mailto links can be opened."));
            return;
        }
        result->success(QDesktopServices::openUrl(url));
    }
};

} // namespace

void registerUrlLauncherPlugin(engine::PluginRegistrar *registrar)
{
    qvplugin::installHandler(registrar->messenger(), ch::kChannel, new UrlLauncherPlugin(registrar->messenger()));
}

QV_PLUGIN_ENTRY(url_launcher, registerUrlLauncherPlugin)
