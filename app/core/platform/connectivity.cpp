/*
 * Turns the platform's list of network names into ConnectionKind values, for a single query and
 * for change events alike. Both routes go through parse(), so the results of check() and
 * onChanged() can be handed to isConnected() in the same way.
 */
#include "core/platform/connectivity.h"

#include "core/platform/platform.h"

#include <engine/channel_names.h>
#include <engine/messenger.h>

namespace net = engine::channels::connectivity;

// The result has at least one entry. An unknown name becomes Other, which counts as connected, so
// ["vpn"] gives {Other}, while an empty list gives {None}.
QList<ConnectionKind> Connectivity::parse(const QVariant &value)
{
    QList<ConnectionKind> out;
    for (const QVariant &v : value.toList()) {
        const QString k = v.toString();
        if (k == QLatin1String("wifi"))
            out << ConnectionKind::Wifi;
        else if (k == QLatin1String("ethernet"))
            out << ConnectionKind::Ethernet;
        else if (k == QLatin1String("mobile"))
            out << ConnectionKind::Mobile;
        else if (k == QLatin1String("none"))
            out << ConnectionKind::None;
        else
            out << ConnectionKind::Other;
    }
    if (out.isEmpty())
        out << ConnectionKind::None;
    return out;
}

QCoro::Task<QList<ConnectionKind>> Connectivity::check()
{
    const QVariant v = co_await Platform::messenger()->invokeMethod(QString::fromLatin1(net::kChannel),
                                                                    QString::fromLatin1(net::kCheck));
    co_return parse(v);
}

bool Connectivity::isConnected(const QList<ConnectionKind> &kinds)
{
    // One real kind is enough: {None, Wifi} is connected, {None} and an empty list are not.
    for (ConnectionKind k : kinds) {
        if (k != ConnectionKind::None)
            return true;
    }
    return false;
}

QMetaObject::Connection Connectivity::onChanged(QObject *context, std::function<void(QList<ConnectionKind>)> listener)
{
    return Platform::messenger()->subscribe(QString::fromLatin1(net::kEvents), context,
                                            [listener = std::move(listener)](const QVariant &ev) { listener(parse(ev)); });
}
