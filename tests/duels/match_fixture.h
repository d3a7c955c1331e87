#pragma once

// Shared by the match tests: the fake server playing one match (a match_state that answers
// "unchanged" for the etag it sent last), a signed-in learner (id 5), a fake clock, the fake
// lifecycle and builders of states, rounds and questions.

#include "api/api_test_util.h"
#include "core/app_lifecycle.h"
#include "duels/category_list.h"
#include "duels/duels_pages.h"
#include "duels/match_page_state.h"
#include "duels/match_page_view.h"
#include "duels/match_stores.h"
#include "state/app_state.h"
#include "ui/kit/overlays.h"
#include "ui/texts/text_lookup.h"
#include "ui/ui_language.h"

#include "support/fixtures/match_routes.h"
#include "ui/values/json_values.h"

#include <QJsonArray>
#include <QTest>
#include <QPointer>

namespace matchtest {

using apitest::Reply;

using qvtest::matchjson::choice;
using qvtest::matchjson::matchState;
using qvtest::matchjson::player;
using qvtest::matchjson::round;
using qvtest::matchjson::topic;
using qvtest::matchjson::topics;

struct MatchFixture : apitest::Fixture {
    explicit MatchFixture(bool signedIn = true, const QString &ui = "en")
    {
        AppState::resetInstance();
        clearMatchStores();
        resetGameCategories();
        // The tests drive the poll and the ticker themselves.
        MatchPageState::setIntervals(std::chrono::hours(1), std::chrono::hours(1));
        AppLifecycle::instance().setState(AppLifecycle::State::resumed);
        if (signedIn) {
            ApiClient::instance().setToken(QStringLiteral("tok"));
            AppState::instance().setUserAndNotify(QJsonObject {{"id", 5}, {"name", "Sara"}, {"level", "A1"}, {"learn_lang", "de"}});
        }
        setUiLanguageCode(ui);
        server.on("categories", [this](const qvtest::FakeApiServer::Request &) {
            return categoriesOffline ? Reply::drop() : Reply::ok(topics());
        });
        server.on("match_state", [this](const qvtest::FakeApiServer::Request &r) {
            if (!current.isEmpty() && r.queryValue("etag") == current.value("etag").toString())
                return Reply::ok(QJsonObject {{"unchanged", true}});
            return Reply::ok(current);
        });
        server.on("match_answer", Reply::ok(QJsonObject {{"is_correct", true}, {"correct_index", 0}}));
        server.on("powerup", Reply::ok());
        server.on("match_pick_category", Reply::ok());
        stack.resize(820, 1200);
    }
    ~MatchFixture()
    {
        delete page;
        MatchPageState::setIntervals(std::chrono::milliseconds(1800), std::chrono::milliseconds(250));
        AppLifecycle::instance().followPlatform();
        clearMatchStores();
        resetGameCategories();
        AppState::resetInstance();
    }
    MatchPage *open(int matchId = 7)
    {
        page = new MatchPage(matchId);
        page->state()->errorToast = [this](const QString &t) { toasts << t; };
        stack.push(page);
        return page;
    }
    // Opens the page on the state and waits until it is applied.
    MatchPageState *openOn(const QJsonObject &s, int matchId = 7)
    {
        current = s;
        open(matchId);
        if (!QTest::qWaitFor([this] { return st()->state.has_value() && !st()->loading; }))
            return nullptr;
        return st();
    }
    // One more poll, waited for.
    void poll()
    {
        st()->refreshState();
        QVERIFY(QTest::qWaitFor([this] { return !st()->loading; }));
    }
    MatchPageState *st() const { return page->state(); }
    template <typename W = QWidget> W *named(const QString &name = QString()) const { return page->findChild<W *>(name); }
    template <typename W = QWidget> QList<W *> all(const QString &name = QString()) const
    {
        return name.isEmpty() ? page->findChildren<W *>() : page->findChildren<W *>(name);
    }
    int viewRebuilds() const { return page->rebuildCount(); }
    // The question of round 1 is on screen: its introduction counts as seen.
    static void seeRound(int matchId, int roundIndex) { matchSeenRounds().insert(matchRoundKey(matchId, roundIndex)); }

    qvtest::FakeClock clock;
    // A root below the match page, as the app's home is: a rematch can replace the page.
    PageStack stack {new QWidget};
    bool categoriesOffline = false;
    QPointer<MatchPage> page;
    QJsonObject current;
    QStringList toasts;
};

} // namespace matchtest
