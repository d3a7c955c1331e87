#pragma once

// The pet's services against the fake server, a temporary support folder and the fake clock,
// with the pet store, the pet-sound setting and the app state back at their start values.

#include "api/api_test_util.h"
#include "core/pref_store.h"
#include "pet/pet_pages.h"
#include "state/app_state.h"
#include "support/task_wait.h"

#include <QJsonArray>
#include <QJsonDocument>

namespace pettest {

// Persian text compared without its zero-width non-joiners (where a test's copy may lack them).
inline QString withoutZwnj(QString s)
{
    return s.remove(QChar(0x200C));
}

using Reply = qvtest::FakeApiServer::Reply;

inline void resetPet()
{
    PetStore::resetInstance();
    PetSound::resetInstance();
    AppState::resetInstance();
}

class Fixture : public apitest::Fixture {
public:
    Fixture()
    {
        resetPet();
        ApiClient::instance().setToken(QStringLiteral("token-7"));
    }
    ~Fixture() { resetPet(); }

    PetStore &store() { return PetStore::instance(); }
    PrefStore &prefs() { return PrefStore::instance(); }

    // The stored queue of a user, each entry's action.
    QStringList queuedActions(qint64 uid) const
    {
        QStringList out;
        for (const QJsonObject &e : PetService::loadQueue(uid))
            out << e.value(QStringLiteral("a")).toString();
        return out;
    }
    void storeQueueText(qint64 uid, const QByteArray &text)
    {
        PrefStore::instance().setString(PetService::queueKey(uid), QString::fromUtf8(text));
    }
    // The requests the server saw, by action, in order.
    QStringList sent() const
    {
        QStringList out;
        for (const auto &r : server.requests())
            out << r.action;
        return out;
    }
    void shortenLimits(int ms)
    {
        ApiClient::Limits limits;
        limits.post = std::chrono::milliseconds(ms);
        limits.get = std::chrono::milliseconds(ms);
        ApiClient::instance().setLimits(limits);
    }

    qvtest::FakeClock clock;
};

// A server pet with the given needs on top of the defaults.
inline QJsonObject petWith(const QJsonObject &changes)
{
    QJsonObject map = PetState::defaults().map();
    for (auto it = changes.begin(); it != changes.end(); ++it)
        map.insert(it.key(), it.value());
    return map;
}

// A user record as the app state keeps it.
inline QJsonObject userRecord(qint64 id)
{
    return QJsonObject { { "id", id }, { "name", "Ada" }, { "learn_lang", "de" } };
}

inline QJsonObject named(const QString &name)
{
    return petWith({ { QStringLiteral("name"), name } });
}

inline QJsonObject parse(const QString &text)
{
    return QJsonDocument::fromJson(text.toUtf8()).object();
}

template <typename T> apitest::Outcome<T> run(QCoro::Task<T> task)
{
    return apitest::run(std::move(task));
}

} // namespace pettest
