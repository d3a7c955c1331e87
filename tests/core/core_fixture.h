#pragma once

// The app's start-up pieces against a fake server, fake platform channels and a temporary
// support folder, with every process-wide service back at its start values.

#include "api/api_test_util.h"
#include "core/pref_store.h"
#include "db/local_db.h"
#include "shell/boot.h"
#include "state/analytics_tracker.h"
#include "state/app_state.h"
#include "state/client_error.h"
#include "support/fake_plugins.h"
#include "ui/kit/navigator.h"

#include <engine/view.h>

namespace coretest {

using Reply = qvtest::FakeApiServer::Reply;

inline void resetServices()
{
    AppState::resetInstance();
    LocalDb::resetInstance();
    PresencePinger::instance().reset();
    AnalyticsTracker::resetInstance();
    resetBootSeams();
    resetClientErrorReports();
    setBootStage(QString());
    setProbeConnectivityLimit(std::chrono::milliseconds(1500));
}

class Fixture {
public:
    Fixture()
    {
        started = server.start();
        resetServices();
        apitest::resetClient();
        ApiClient::instance().setBaseUrl(server.baseUrl());
        ApiClient::instance().setSiteBaseUrl(server.rootUrl());
        platform.setConnectivity({QStringLiteral("wifi")});
        platform.setTimeZone(QStringLiteral("Europe/Berlin"));
        setUiLanguageCode(QStringLiteral("en"));
    }
    ~Fixture()
    {
        resetServices();
        ApiClient::instance().clearCache();
        apitest::resetClient();
    }

    // Runs AppState::init on the current store; false when it failed.
    bool initState()
    {
        AppState &s = AppState::instance();
        s.hooks().bootStage = [](const QString &n) { setBootStage(n); };
        return !apitest::runVoid(s.init()).error;
    }

    PrefStore &prefs() { return PrefStore::instance(); }

    qvtest::TempSupportDir support;
    qvtest::FakePlatform platform;
    qvtest::FakeApiServer server;
    bool started = false;
};

} // namespace coretest
