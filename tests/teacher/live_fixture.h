#pragma once

// The live quiz tests' setting: a signed-in learner (id 7) against the live simulator over the
// fake server, a fake monotonic clock, short poll intervals, recorded haptics and error toasts,
// and a window whose page stack holds the page under test.

#include "api/api_client.h"
#include "api/api_errors.h"
#include "core/clock.h"
#include "db/sync_fixture.h"
#include "state/app_state.h"
#include "support/live_server.h"
#include "support/qv_test.h"
#include "support/widget_steps.h"
#include "teacher/teacher_pages.h"
#include "ui/kit/app_button.h"
#include "ui/kit/overlays.h"
#include "ui/kit/press_controls.h"
#include "ui/painters/arcade.h"
#include "ui/texts/text_lookup.h"
#include "ui/ui_language.h"

#include <QJsonArray>
#include <QLabel>
#include <QSignalSpy>
#include <QVBoxLayout>
#include <memory>

namespace livetest {

using Reply = qvtest::FakeApiServer::Reply;

struct LiveEnv {
    LiveEnv()
    {
        AppState::resetInstance();
        api = std::make_unique<synctest::ServerDb>();
        sim = std::make_unique<qvtest::LiveServer>(api->server);
        // The teacher's dashboard, the way into the host page, loads its figures first.
        api->server.on(QStringLiteral("my_courses"), qvtest::FakeApiServer::Reply::ok(QJsonObject {
            {QStringLiteral("as_teacher"), QJsonArray()}, {QStringLiteral("as_student"), QJsonArray()}}));
        Clock::setMonotonicSource([this] { return monoMs; });
        LivePollState::defaultIntervals() = { std::chrono::milliseconds(40), std::chrono::milliseconds(20) };
        hapticsEnabled = true;
        setHapticHandler([this](HapticKind kind) { haptics << kind; });
        setErrorToastPresenter([this](QWidget *, const QString &text) { errors << text; });
        applyUiLanguageCode(QStringLiteral("en"));
        AppState::instance().setUserAndNotify(QJsonObject { { "id", 7 }, { "name", "Sara" } });
    }
    ~LiveEnv()
    {
        setErrorToastPresenter({});
        setHapticHandler({});
        hapticsEnabled = true;
        LivePollState::defaultIntervals() = LivePollState::Intervals();
        Clock::setMonotonicSource({});
        sim.reset();
        api.reset();
        AppState::resetInstance();
    }
    qvtest::FakeApiServer &server() { return api->server; }
    // The requests of one sub-action of live.
    int count(const QString &sub) const
    {
        int n = 0;
        for (const auto &r : api->server.requests(QStringLiteral("live"))) {
            const QString a = r.method == "GET" ? r.queryValue(QStringLiteral("action"))
                                                : r.json().value(QStringLiteral("action")).toString();
            n += a == sub ? 1 : 0;
        }
        return n;
    }
    QJsonObject lastBody(const QString &sub) const
    {
        QJsonObject found;
        for (const auto &r : api->server.requests(QStringLiteral("live")))
            if (r.method == "POST" && r.json().value(QStringLiteral("action")).toString() == sub)
                found = r.json();
        return found;
    }
    int hapticCount(HapticKind kind) const { return int(haptics.count(kind)); }

    std::unique_ptr<synctest::ServerDb> api;
    std::unique_ptr<qvtest::LiveServer> sim;
    qint64 monoMs = 1000000;
    QList<HapticKind> haptics;
    QStringList errors;
};

// A window with a page stack holding a page, as the app's navigator pushes it.
template <typename Page>
struct LiveWindow {
    QWidget window;
    PageStack *stack;
    QPointer<Page> page;
    explicit LiveWindow(QSize size = QSize(480, 860))
    {
        auto *layout = new QVBoxLayout(&window);
        layout->setContentsMargins(0, 0, 0, 0);
        stack = new PageStack(new QWidget);
        layout->addWidget(stack);
        page = new Page;
        stack->push(page);
        window.resize(size);
        window.show();
    }
};

inline QWidget *named(QWidget *root, const char *name)
{
    return qvtest::shown<QWidget>(root, QString::fromLatin1(name));
}

// Taps the named control once it is on screen (a rebuilt view shows its widgets a moment later).
inline void tapWhenShown(QWidget *root, const char *name)
{
    QTRY_VERIFY2(named(root, name), name);
    qvtest::tap(named(root, name));
}

// The player's page joined to a session of the simulator's host, in its lobby.
inline void joinLobby(LiveEnv &env, LiveWindow<LiveClassPage> &w, qint64 session)
{
    w.page->codeField()->setText(env.sim->session(session)->code);
    tapWhenShown(w.page, "liveJoinButton");
    QTRY_COMPARE(w.page->view(), QStringLiteral("lobby"));
}

// The host's page with a session created from its form, in the lobby.
inline void createLobby(LiveWindow<LiveHostPage> &w)
{
    QTRY_COMPARE(w.page->view(), QStringLiteral("create"));
    tapWhenShown(w.page, "liveCreateButton");
    QTRY_COMPARE(w.page->view(), QStringLiteral("lobby"));
}

inline QString labelText(QWidget *root, const char *name)
{
    auto *l = qvtest::shown<QLabel>(root, QString::fromLatin1(name));
    return l ? l->text() : QString();
}

} // namespace livetest
