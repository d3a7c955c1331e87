/*
 * Sets the process-wide API client, UI language and games engine to a known guest state, and sets
 * them back when the fixture goes. Tests reach the engine through the fixture, switch its owner
 * with signIn, and read what it left behind through queue, kinds and waits. The free functions
 * build request parameters and queue entries whose default owner is the one signIn sets. The
 * engine's hooks capture the fixture, so the engine must be reset before the fixture's members are
 * destroyed.
 */
#pragma once

// The word-games engine against the fake server, with a fake clock, waits that return at once
// and an owner the test switches.

#include "api/api_client.h"
#include "api/api_error.h"
#include "api/api_test_util.h"
#include "core/pref_store.h"
#include "games/word_games_engine.h"
#include "games_fixture.h"
#include "support/fake_api_server.h"
#include "support/task_wait.h"
#include "support/test_env.h"
#include "ui/ui_language.h"

#include <QDir>
#include <QFile>
#include <QJsonDocument>
#include <exception>
#include <optional>

namespace gamestest {

using Reply = qvtest::FakeApiServer::Reply;

// Holds either a value or the exception that ended the task. T cannot be void, because
// std::optional cannot hold it.
template <class T> struct Outcome {
    std::optional<T> value;
    std::exception_ptr error;
};

template <class T> Outcome<T> run(QCoro::Task<T> task)
{
    Outcome<T> out;
    try {
        // Waiting inside the try turns a throw into out.error, so a test can inspect a failure
        // instead of being ended by it.
        out.value.emplace(qvtest::awaitTask(std::move(task)));
    } catch (...) {
        out.error = std::current_exception();
    }
    return out;
}

using apitest::apiErrorOf;

struct EngineFixture {
    EngineFixture()
    {
        started = server.start();
        ApiClient &api = ApiClient::instance();
        api.setToken(std::nullopt);
        api.setGuestId(QStringLiteral("guest-1"));
        api.setLearnLang(QStringLiteral("de"));
        api.setLimits({});
        api.setBaseUrl(server.baseUrl());
        setUiLanguageCode(QStringLiteral("en"));
        // The reset comes before the hooks, since they are set on the instance fetched after it.
        WordGamesEngine::resetInstance();
        WordGamesEngine &engine = WordGamesEngine::instance();
        engine.setRetryWait([this](WordGamesEngine::Ms ms) -> QCoro::Task<void> {
            // Notes the wait asked for and finishes at once, so retries cost no real time and a
            // test can compare their lengths.
            waits << ms.count();
            co_return;
        });
        // Reads owner at the moment of the call, so a test may change the field at any time
        // without setting the hook again.
        engine.setOwnerSource([this] { return owner; });
    }
    ~EngineFixture()
    {
        // This body runs before waits, owner and the server are destroyed, so the engine's hooks
        // are gone while the members they use still exist.
        ApiClient::instance().clearCache();
        ApiClient::instance().setToken(std::nullopt);
        ApiClient::instance().setLearnLang(QString());
        WordGamesEngine::resetInstance();
        setUiLanguageCode(QStringLiteral("fa"));
    }
    WordGamesEngine &engine() { return WordGamesEngine::instance(); }
    void signIn(const QString &user = QStringLiteral("1"))
    {
        // Token and owner change together. The default user gives token-1 and u:1, the owner the
        // entry builders below use too.
        ApiClient::instance().setToken(QStringLiteral("token-") + user);
        owner = QStringLiteral("u:") + user;
    }
    // Writes a downloaded pack's file (no registry entry).
    void writePackFile(const QJsonObject &pack, const QString &key = QStringLiteral("de|A1|en"))
    {
        QFile file(engine().packFilePath(key));
        file.open(QIODevice::WriteOnly);
        file.write(QJsonDocument(pack).toJson());
    }
    QList<QJsonObject> queue() { return engine().loadQueue(); }
    QStringList kinds()
    {
        QStringList out;
        for (const QJsonObject &e : queue())
            out << e.value(QStringLiteral("kind")).toString();
        return out;
    }

    qvtest::TempSupportDir support;
    qvtest::FakeClock clock;
    qvtest::FakeApiServer server;
    bool started = false;
    QList<qint64> waits;
    QString owner = QStringLiteral("g:guest-1");
};

inline QJsonObject params(const QString &action, QJsonObject more = {})
{
    // These inserts come last, so they replace an action, level or ui already given in more.
    more.insert(QStringLiteral("action"), action);
    more.insert(QStringLiteral("level"), QStringLiteral("A1"));
    more.insert(QStringLiteral("ui"), QStringLiteral("en"));
    return more;
}

inline QJsonObject playEntry(int n, const QString &owner = QStringLiteral("u:1"))
{
    return QJsonObject {{QStringLiteral("kind"), QStringLiteral("play")}, {QStringLiteral("owner"), owner},
        {QStringLiteral("play"), QJsonObject {{QStringLiteral("game"), QStringLiteral("rain")}, {QStringLiteral("score"), n}}}};
}

inline QJsonObject finishEntry(const QString &endpoint, const QString &owner = QStringLiteral("u:1"))
{
    return QJsonObject {{QStringLiteral("kind"), QStringLiteral("finish")}, {QStringLiteral("owner"), owner},
        {QStringLiteral("endpoint"), endpoint}, {QStringLiteral("body"), QJsonObject {{QStringLiteral("action"), QStringLiteral("finish")}}}};
}

inline QJsonObject deckEntry(const QList<int> &ids, const QString &owner = QStringLiteral("u:1"))
{
    QJsonArray a;
    for (int id : ids)
        a.append(id);
    return QJsonObject {{QStringLiteral("kind"), QStringLiteral("deck")}, {QStringLiteral("owner"), owner}, {QStringLiteral("ids"), a}};
}

} // namespace gamestest
