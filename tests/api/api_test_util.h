#pragma once

// Shared by the tests of this folder: a fake server with the client pointed at it, and a way
// to wait for a task whose failure is part of what is tested.

#include "api/api_client.h"
#include "api/api_error.h"
#include "support/fake_api_server.h"
#include "support/test_env.h"
#include "ui/ui_language.h"

#include <QCoroTask>
#include <QNetworkAccessManager>
#include <QNetworkReply>
#include <QSignalSpy>
#include <exception>
#include <optional>

namespace apitest {

using Reply = qvtest::FakeApiServer::Reply;

template <typename T>
struct Outcome {
    std::optional<T> value;
    std::exception_ptr error;
    bool failed() const { return bool(error); }
};

struct VoidOutcome {
    bool done = false;
    std::exception_ptr error;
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

inline VoidOutcome runVoid(QCoro::Task<void> task)
{
    VoidOutcome out;
    auto wrap = [](QCoro::Task<void> t, VoidOutcome *o) -> QCoro::Task<void> {
        try {
            co_await t;
            o->done = true;
        } catch (...) {
            o->error = std::current_exception();
        }
    };
    QCoro::waitFor(wrap(std::move(task), &out));
    return out;
}

// The ApiError of a failed outcome; nullopt when it succeeded or failed otherwise.
inline std::optional<ApiError> apiErrorOf(const std::exception_ptr &error)
{
    if (!error)
        return std::nullopt;
    try {
        std::rethrow_exception(error);
    } catch (const ApiError &e) {
        return e;
    } catch (...) {
        return std::nullopt;
    }
}

template <typename E>
bool failedWith(const std::exception_ptr &error)
{
    if (!error)
        return false;
    try {
        std::rethrow_exception(error);
    } catch (const E &) {
        return true;
    } catch (...) {
        return false;
    }
}

inline QString withoutZwnj(QString s) { return s.remove(QChar(0x200C)); }

inline void resetClient()
{
    ApiClient &api = ApiClient::instance();
    api.setToken(std::nullopt);
    api.setGuestId(QString());
    api.setLearnLang(QString());
    api.setTimeZone(QString());
    api.setOnSessionExpired({});
    api.setOnSignInPrompt({});
    api.setLimits({});
    api.setCacheLimit(ApiClient::kDefaultCacheLimit);
    setUiLanguageCode(QStringLiteral("fa"));
}

// A temporary support folder and a started fake server, with the client pointed at it and
// its session state cleared; all put back afterwards.
class Fixture {
public:
    Fixture()
    {
        started = server.start();
        resetClient();
        ApiClient::instance().setBaseUrl(server.baseUrl());
    }
    ~Fixture()
    {
        ApiClient::instance().clearCache();
        resetClient();
    }
    qvtest::TempSupportDir support;
    qvtest::FakeApiServer server;
    bool started = false;
};

// How many requests the server sees for one request of the network library whose connection
// is dropped before any answer: Qt sends such a request again once on its own, below the
// client's retry rule. Measured, so the tests do not depend on that detail.
inline int serverHitsPerDroppedRequest()
{
    static int hits = [] {
        qvtest::FakeApiServer server;
        if (!server.start())
            return 1;
        server.on(QStringLiteral("drop"), Reply::drop());
        QNetworkAccessManager nam;
        QNetworkReply *reply = nam.get(QNetworkRequest(QUrl(server.baseUrl() + QStringLiteral("/drop.php"))));
        QSignalSpy finished(reply, &QNetworkReply::finished);
        finished.wait(5000);
        delete reply;
        return server.count(QStringLiteral("drop"));
    }();
    return hits;
}

} // namespace apitest

Q_DECLARE_METATYPE(qvtest::FakeApiServer::Reply)
