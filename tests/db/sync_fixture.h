#pragma once

// A database open on a temporary support folder, with the API client pointed at a fake server
// and holding a token (a signed-in user).

#include "api/api_client.h"
#include "api/api_error.h"
#include "core/client_error.h"
#include "db_fixture.h"
#include "support/fake_api_server.h"

#include <QCoroTask>
#include <exception>
#include <optional>

namespace synctest {

using Reply = qvtest::FakeApiServer::Reply;

template <typename T>
struct Outcome {
    std::optional<T> value;
    std::exception_ptr error;
    bool failed() const { return bool(error); }
};

// QCoro::waitFor never returns when the task throws; this keeps the failure instead.
template <typename T>
Outcome<T> run(QCoro::Task<T> task)
{
    Outcome<T> out;
    auto wrap = [](QCoro::Task<T> t, Outcome<T> *o) -> QCoro::Task<void> {
        try {
            o->value = co_await t;
        } catch (...) {
            o->error = std::current_exception();
        }
    };
    QCoro::waitFor(wrap(std::move(task), &out));
    return out;
}

// A task without a result: value is true when it completed.
inline Outcome<bool> run(QCoro::Task<void> task)
{
    Outcome<bool> out;
    auto wrap = [](QCoro::Task<void> t, Outcome<bool> *o) -> QCoro::Task<void> {
        try {
            co_await t;
            o->value = true;
        } catch (...) {
            o->error = std::current_exception();
        }
    };
    QCoro::waitFor(wrap(std::move(task), &out));
    return out;
}

inline std::optional<int> statusOf(const std::exception_ptr &error)
{
    try {
        if (error)
            std::rethrow_exception(error);
    } catch (const ApiError &e) {
        return e.status;
    } catch (...) {
    }
    return std::nullopt;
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
Q_DECLARE_METATYPE(synctest::Reply)
