#pragma once

// A database open on a temporary support folder, with the API client pointed at a fake server
// and holding a token (a signed-in user).

#include "api/api_client.h"
#include "api/api_test_util.h"
#include "api/api_error.h"
#include "state/client_error.h"
#include "db_fixture.h"
#include "support/fake_api_server.h"

#include <QCoroTask>
#include <exception>
#include <optional>

namespace synctest {

using Reply = qvtest::FakeApiServer::Reply;

template <typename T>
using Outcome = apitest::Outcome<T>;
using apitest::run;

// A task without a result: value is true when it completed.
inline Outcome<bool> run(QCoro::Task<void> task)
{
    const apitest::VoidOutcome done = apitest::runVoid(std::move(task));
    return {done.done ? std::optional<bool>(true) : std::nullopt, done.error};
}

inline std::optional<int> statusOf(const std::exception_ptr &error)
{
    const auto e = apitest::apiErrorOf(error);
    return e ? std::optional<int>(e->status) : std::nullopt;
}

struct ServerDb {
    ServerDb()
    {
        started = server.start();
        ApiClient &api = ApiClient::instance();
        api.setLimits({});
        api.setBaseUrl(server.baseUrl());
        api.setSiteBaseUrl(server.rootUrl());
        api.setToken(QStringLiteral("tok"));
        api.setGuestId(QString());
        api.setOnSessionExpired({});
        api.setOnSignInPrompt({});
        resetClientErrorReports();
    }
    ~ServerDb()
    {
        ApiClient::instance().clearCache();
        ApiClient::instance().setToken(std::nullopt);
        ApiClient::instance().setLimits({});
    }
    dbtest::OpenDb db;
    qvtest::FakeApiServer server;
    bool started = false;
};

} // namespace synctest
