#include "core/platform/url_launcher.h"

#include "core/app_paths.h"
#include "core/platform/channel_call.h"
#include "core/web_address.h"

#include <QDir>
#include <QFileInfo>
#include <QUrl>
#include <engine/channel_names.h>
#include <engine/messenger.h>

namespace launcher = engine::channels::url_launcher;

namespace {

engine::ChannelError rejected(const QString &why)
{
    return engine::ChannelError(QString::fromLatin1(launcher::kRejected), why);
}

// Inside the app's own folder once links and ".." are resolved.
bool isInPrivateFolder(const QString &path)
{
    const QString folder = QFileInfo(AppPaths::privateTempDir()).canonicalFilePath();
    const QString file = QFileInfo(path).canonicalFilePath();
    return !folder.isEmpty() && !file.isEmpty() && file.startsWith(folder + QLatin1Char('/'));
}

} // namespace

bool UrlLauncher::isAllowedLink(const QUrl &url)
{
    if (!url.isValid() || url.isRelative())
        return false;
    if (hasWebScheme(url))
        return !url.host().isEmpty();
    return url.scheme() == QLatin1String("mailto") && !url.path().isEmpty();
}

QCoro::Task<bool> UrlLauncher::launch(QUrl url)
{
    if (!isAllowedLink(url))
        throw rejected(QStringLiteral("Only http, https and mailto links can be opened."));
    QVariantMap args;
    args.insert(QStringLiteral("url"), url.toString(QUrl::FullyEncoded));
    const QVariant opened = co_await platform_detail::call(launcher::kChannel, launcher::kLaunch, args);
    co_return opened.toBool();
}

QCoro::Task<bool> UrlLauncher::openLocalFile(QString path)
{
    const QFileInfo info(path);
    if (!info.isFile() || info.suffix().compare(QLatin1String("ics"), Qt::CaseInsensitive) != 0
        || !isInPrivateFolder(path))
        throw rejected(QStringLiteral("Only calendar files in the app's own folder can be opened."));
    QVariantMap args;
    args.insert(QStringLiteral("url"), QUrl::fromLocalFile(info.canonicalFilePath()).toString(QUrl::FullyEncoded));
    const QVariant opened = co_await platform_detail::call(launcher::kChannel, launcher::kLaunch, args);
    co_return opened.toBool();
}
