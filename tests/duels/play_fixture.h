#pragma once

// Shared by the play hub, board and challenge tests: the social screens' fixture (fake server,
// database, window with a page stack, toasts), a fake clock, the tests' own refresh ticks and
// builders of matches and rooms.

#include "duels/active_matches_state.h"
#include "duels/duels_pages.h"
#include "duels/match_page_state.h"
#include "duels/play_hub_page_state.h"
#include "social/social_fixture.h"
#include "state/app_state.h"
#include "support/test_env.h"
#include "ui/values/json_values.h"

#include <QJsonArray>
#include <QTest>

namespace playtest {

using Reply = qvtest::FakeApiServer::Reply;

// A server time (Iran time, no zone) the given seconds before the fake clock's now.
inline QString serverTimeAgo(const qvtest::FakeClock &clock, qint64 secs)
{
    return clock.now().addSecs(-secs).toOffsetFromUtc(12600).toString(QStringLiteral("yyyy-MM-dd HH:mm:ss"));
}

inline QJsonObject match(int id, bool yourTurn, const QString &name = QStringLiteral("Reza"))
{
    return QJsonObject {{"id", id}, {"your_turn", yourTurn}, {"opponent_id", 100 + id}, {"opponent_name", name},
                        {"total_rounds", 6}, {"current_round", 1}, {"my_score", 4}, {"opp_score", 2}, {"lang", "de"}, {"level", "A2"}};
}

inline QJsonObject waitingRoom(int id, const QString &level, const QString &name = QStringLiteral("Mina"))
{
    return QJsonObject {{"id", id}, {"level", level}, {"lang", "de"}, {"creator", QJsonObject {{"id", 200 + id}, {"name", name}}}};
}

struct PlayFixture : socialtest::SocialFixture {
    explicit PlayFixture(bool signedIn = true, const QString &lang = QStringLiteral("en"))
        : socialtest::SocialFixture(lang)
    {
        PlayHubPageState::setRefreshInterval(std::chrono::hours(1));
        ActiveMatchesPageState::setRefreshInterval(std::chrono::hours(1));
        MatchPageState::setIntervals(std::chrono::hours(1), std::chrono::hours(1));
        if (signedIn)
            signIn(5, QStringLiteral("A2"));
        else
            ApiClient::instance().setToken(std::nullopt);
        server.on("active_matches", Reply::ok(QJsonArray {}));
        server.on("open_matches", Reply::ok(QJsonArray {}));
        server.on("duo", Reply::ok(QJsonObject {{"open", QJsonArray {}}, {"mine", QJsonArray {}}}));
        server.on("online_count", Reply::ok(QJsonObject {{"online", 12}}));
        server.on("history", Reply::ok(QJsonObject {{"matches", QJsonArray {}}}));
        server.on("match_state", Reply::ok(QJsonObject {{"etag", "x"}, {"status", "active"}}));
        server.on("categories", Reply::ok(QJsonArray {}));
    }
    ~PlayFixture()
    {
        for (ModalOverlay *o : ModalOverlay::openOn(&window))
            o->finish();
        while (stack->count() > 1)
            stack->pop();
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        PlayHubPageState::setRefreshInterval(std::chrono::milliseconds(6000));
        ActiveMatchesPageState::setRefreshInterval(std::chrono::milliseconds(8000));
        MatchPageState::setIntervals(std::chrono::milliseconds(1800), std::chrono::milliseconds(250));
    }
    // Opens the hub and waits for its first load to be shown.
    PlayHubPage *openHub()
    {
        hub = new PlayHubPage;
        stack->push(hub);
        if (!QTest::qWaitFor([this] { return hub->state()->activeMatches.has_value() && !hub->state()->isLoading(); }, 5000))
            QTest::qFail("the hub did not load", __FILE__, __LINE__);
        hub->rebuildNow();
        return hub;
    }
    QWidget *top() const { return stack->currentWidget(); }
    qvtest::FakeClock clock;
    PlayHubPage *hub = nullptr;
};

} // namespace playtest
