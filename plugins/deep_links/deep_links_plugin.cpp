#include "deep_links/deep_links_plugin.h"

#include "common/plugin_support.h"

#include <QObject>
#include <QStringList>
#include <QUrl>
#include <engine/engine.h>

namespace ch = engine::channels::deep_links;
using qvplugin::str;

namespace {

QString siteHost()
{
    QString base = qEnvironmentVariable("QV_SITE_BASE");
    if (base.isEmpty())
        base = QStringLiteral(QV_SITE_BASE);
    return QUrl(base).host().toLower();
}

// Our own scheme, or a web address on the site's host. Options, paths and other people's
// addresses on the command line are not links.
bool isLink(const QString &argument)
{
    const QString text = argument.trimmed();
    if (text.isEmpty() || text.startsWith(QLatin1Char('-')))
        return false;
    const QUrl url(text, QUrl::StrictMode);
    if (!url.isValid() || url.isRelative())
        return false;
    const QString scheme = url.scheme().toLower();
    if (scheme == QLatin1String(ch::kScheme))
        return true;
    if (scheme != QLatin1String("http") && scheme != QLatin1String("https"))
        return false;
    const QString site = siteHost();
    const QString host = url.host().toLower();
    return !site.isEmpty() && (host == site || host.endsWith(QLatin1Char('.') + site));
}

constexpr const char *kPluginName = "qvDeepLinksPlugin";

class DeepLinksPlugin : public QObject {
public:
    DeepLinksPlugin(const QStringList &arguments, QObject *parent)
        : QObject(parent)
    {
        setObjectName(QLatin1String(kPluginName));
        for (const QString &arg : arguments) {
            if (isLink(arg)) {
                m_initialLink = arg.trimmed();
                break;
            }
        }
    }

    void handle(const engine::MethodCall &call, std::shared_ptr<engine::MethodResult> result)
    {
        if (call.method == QLatin1String(ch::kGetInitialLink)) {
            m_initialAsked = true;
            result->success(m_initialLink.isEmpty() ? QVariant() : QVariant(m_initialLink));
        } else {
            result->notImplemented();
        }
    }

    // A link a later start handed over. Until the app has asked for its start link nobody may
    // be listening to the events yet, so the newest such link becomes the start link as well.
    void handOver(const QString &link)
    {
        if (!m_initialAsked)
            m_initialLink = link;
    }

private:
    QString m_initialLink;
    bool m_initialAsked = false;
};

} // namespace

void registerDeepLinksPlugin(engine::PluginRegistrar *registrar)
{
    auto *plugin = new DeepLinksPlugin(registrar->engine()->arguments(), registrar->messenger());
    qvplugin::installHandler(registrar->messenger(), ch::kChannel, plugin);
}

void deepLinksForwardArguments(engine::Messenger *messenger, const QStringList &arguments)
{
    if (!messenger)
        return;
    auto *plugin = dynamic_cast<DeepLinksPlugin *>(messenger->findChild<QObject *>(QLatin1String(kPluginName)));
    for (const QString &arg : arguments) {
        if (!isLink(arg))
            continue;
        if (plugin)
            plugin->handOver(arg.trimmed());
        messenger->publishEvent(str(ch::kEvents), arg.trimmed());
    }
}

QV_PLUGIN_ENTRY(deep_links, registerDeepLinksPlugin)

// The runner's way to deepLinksForwardArguments when it loads this library on first use.
extern "C" Q_DECL_EXPORT void qv_deep_links_forward_arguments(engine::Messenger *messenger, const QStringList &arguments)
{
    deepLinksForwardArguments(messenger, arguments);
}
