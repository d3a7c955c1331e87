#pragma once

#include <QCoroTask>
#include <QMetaObject>
#include <QString>
#include <functional>
#include <optional>

class QObject;

// The platform's deep links: the link the program was started with and the links a later
// start hands over (quorivelta://… or the site's own https addresses). The app's routing reads
// only path and query.
class DeepLinkSource {
public:
    // The start link, or none. Throws engine::ChannelError.
    static QCoro::Task<std::optional<QString>> initialLink();
    // Calls listener with each later link until context is destroyed.
    static QMetaObject::Connection onLink(QObject *context, std::function<void(QString)> listener);
};
