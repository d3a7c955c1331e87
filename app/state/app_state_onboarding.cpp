#include "api/api_client.h"
#include "core/onboarding_keys.h"
#include "core/pref_store.h"
#include "state/app_state.h"

#include <QPointer>

QCoro::Task<void> AppState::markOnboarded()
{
    if (!m_user)
        co_return;
    // The device keeps the flow from coming back even when the server cannot be told now.
    PrefStore::instance().setBool(onboardedPrefKey(m_user->id()), true);
    QPointer<AppState> self(this);
    const quint64 generation = m_generation;
    try {
        co_await ApiClient::instance().post(QStringLiteral("set_onboarded"));
        if (!self || !self->isCurrent(generation))
            co_return;
        co_await self->refreshMe();
    } catch (...) {
    }
}
