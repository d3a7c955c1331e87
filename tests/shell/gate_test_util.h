#pragma once

// Shared by the tests of the first screens: a user signed in without the sign-in exchange, and
// the modal layers open on a window.

#include "api/api_client.h"
#include "state/app_state.h"
#include "ui/kit/overlays.h"

#include <QJsonObject>
#include <QWidget>

namespace gatetest {

inline QJsonObject userRecord(int id, QJsonObject extra = {})
{
    QJsonObject user{{QStringLiteral("id"), id},
                     {QStringLiteral("name"), QStringLiteral("Sara")},
                     {QStringLiteral("learn_lang"), QStringLiteral("de")}};
    for (auto it = extra.begin(); it != extra.end(); ++it)
        user.insert(it.key(), it.value());
    return user;
}

// Token first, so the notification already sees a signed-in user.
inline void signIn(int id, QJsonObject extra = {})
{
    ApiClient::instance().setToken(QStringLiteral("tok%1").arg(id));
    AppState::instance().setUserAndNotify(userRecord(id, std::move(extra)));
}

inline ModalOverlay *overlayNamed(QWidget *window, const QString &name)
{
    for (ModalOverlay *o : ModalOverlay::openOn(window))
        if (o->objectName() == name)
            return o;
    return nullptr;
}

inline int overlaysNamed(QWidget *window, const QString &name)
{
    int n = 0;
    for (ModalOverlay *o : ModalOverlay::openOn(window))
        if (o->objectName() == name)
            ++n;
    return n;
}

} // namespace gatetest
