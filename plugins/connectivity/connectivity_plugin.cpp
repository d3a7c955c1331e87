#include "connectivity/connectivity_plugin.h"

#include "common/plugin_support.h"

#include <QNetworkInformation>
#include <QObject>
#include <QThreadPool>
#include <engine/engine.h>

namespace ch = engine::channels::connectivity;
using qvplugin::str;

namespace {

QVariantList currentKinds()
{
    const QNetworkInformation *info = QNetworkInformation::instance();
    // Without any backend we cannot tell; say "other" (reachable) rather than "none". The app
    // probes the server itself, and a false "none" would keep it offline for good.
    if (!info)
        return {str("other")};
    if (info->reachability() == QNetworkInformation::Reachability::Disconnected)
        return {str("none")};
    switch (info->transportMedium()) {
    case QNetworkInformation::TransportMedium::WiFi:
        return {str("wifi")};
    case QNetworkInformation::TransportMedium::Ethernet:
        return {str("ethernet")};
    case QNetworkInformation::TransportMedium::Cellular:
        return {str("mobile")};
    default:
        return {str("other")};
    }
}

class ConnectivityPlugin : public QObject {
public:
    ConnectivityPlugin(engine::Messenger *messenger) : QObject(messenger), m_messenger(messenger) {}

    void handle(const engine::MethodCall &call, std::shared_ptr<engine::MethodResult> result)
    {
        if (call.method == QLatin1String(ch::kCheck)) {
            follow();
            result->success(currentKinds());
        } else {
            result->notImplemented();
        }
    }

private:
    // At the first check, not at registration: loading a backend costs the program's first
    // frame some 20 ms, and no one listens for changes before asking once. The list of backends
    // (a search of the plugin folder and each plugin's library loaded) is read on a worker from
    // registration on, which leaves the check a few milliseconds of the backend's own start.
    void follow()
    {
        if (m_following)
            return;
        m_following = true;
        // The network-manager backend needs the system bus; containers and minimal sessions
        // have none, and glib's monitor still sees the routes there.
        if (!QNetworkInformation::instance() && !QNetworkInformation::loadDefaultBackend())
            QNetworkInformation::loadBackendByName(u"glib");
        m_last = currentKinds();
        if (const QNetworkInformation *info = QNetworkInformation::instance()) {
            connect(info, &QNetworkInformation::reachabilityChanged, this, &ConnectivityPlugin::publishIfChanged);
            connect(info, &QNetworkInformation::transportMediumChanged, this, &ConnectivityPlugin::publishIfChanged);
        }
    }

    void publishIfChanged()
    {
        const QVariantList kinds = currentKinds();
        if (kinds == m_last)
            return;
        m_last = kinds;
        m_messenger->publishEvent(str(ch::kEvents), kinds);
    }

    engine::Messenger *m_messenger;
    QVariantList m_last;
    bool m_following = false;
};

} // namespace

void registerConnectivityPlugin(engine::PluginRegistrar *registrar)
{
    qvplugin::installHandler(registrar->messenger(), ch::kChannel, new ConnectivityPlugin(registrar->messenger()));
    QThreadPool::globalInstance()->start([] { QNetworkInformation::availableBackends(); });
}

QV_PLUGIN_ENTRY(connectivity, registerConnectivityPlugin)
