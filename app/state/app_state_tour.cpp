#include "api/api_client.h"
#include "core/pref_store.h"
#include "state/app_state.h"
#include "state/tour_seen.h"

#include <QPointer>

QString tourSeenPrefKey(qint64 userId) { return QStringLiteral("qv_tour_seen_%1").arg(userId); }

QCoro::Task<void> AppState::markTourSeen()
{
    if (!m_user)
        co_return;
    QPointer<AppState> self(this);
    const quint64 generation = m_generation;
    // The device's record comes first: without a connection it still keeps the offer away here.
    // A failed file write keeps the value for this run, and the server's record still follows.
    PrefStore::instance().setBool(tourSeenPrefKey(m_user->id()), true);
    try {
        co_await ApiClient::instance().post(QStringLiteral("set_tour_seen"));
        if (!self || !self->isCurrent(generation))
            co_return;
        co_await self->refreshMe();
    } catch (...) {
        // Best effort: the offer is already off on this device.
    }
}
