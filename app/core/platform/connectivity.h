#pragma once

#include <QCoroTask>
#include <QList>
#include <QMetaObject>
#include <functional>

class QObject;

enum class ConnectionKind { None, Wifi, Ethernet, Mobile, Other };

// The platform's connectivity state: a one-off query and a stream of changes.
class Connectivity {
public:
    static QCoro::Task<QList<ConnectionKind>> check();
    // True when any kind but None is present.
    static bool isConnected(const QList<ConnectionKind> &kinds);
    // Calls listener with each change until context is destroyed.
    static QMetaObject::Connection onChanged(QObject *context, std::function<void(QList<ConnectionKind>)> listener);
    static QList<ConnectionKind> parse(const QVariant &value);
};
