// The play tab and friends on a real X display, driven by clicks and keys: a signed-in learner
// finds a random opponent from the start card and lands in the match, comes back and opens
// Friends, searches and adds a user, accepts a request, opens a friend's profile and challenges
// them in a chosen language and level, reaching the new match. Run by CTest on a virtual display
// (play_walk); skipped elsewhere.
#include "play_fixture.h"

#include "duels/challenge_sheets.h"
#include "shell/main_shell.h"
#include "social/friends_page_state.h"
#include "social/social_pages.h"
#include "social/user_profile_state.h"
#include "support/fixtures/play_routes.h"
#include "support/qv_test.h"
#include "support/walk_window.h"
#include "support/widget_steps.h"
#include "ui/kit/elements.h"
#include "ui/kit/level_picker_sheet.h"
#include "ui/kit/navigator.h"
#include "ui/theme/palette.h"

#include <QGuiApplication>
#include <QLineEdit>

using namespace playtest;

class PlayWalkTest : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void learnerFindsAndChallenges();
};

void PlayWalkTest::learnerFindsAndChallenges()
{
    if (QGuiApplication::platformName() != QLatin1String("xcb"))
        QSKIP("runs on a virtual X display (CTest play_walk)");
    setThemeBrightness(ThemeBrightness::light);
    PlayFixture f;
    QVERIFY(f.started);
    const QJsonArray all {"A1", "A2", "B1", "B2", "C1"};
    AppState::instance().applyLangLevels(QJsonObject {{"de", all}, {"zh", all}, {"en", all}, {"tr", all}});
    // The hub's lists from the shared route set: Reza's match running, the rest empty.
    qvtest::PlayRoutes lists;
    lists.data().activeMatches = QJsonArray {match(3, true, "Reza")};
    lists.data().online = 12;
    lists.install(f.server);
    f.server.on("match_find", Reply::ok(QJsonObject {{"match_id", 12}}));
    bool accepted = false;
    const QJsonObject jonas {{"id", 9}, {"name", "Jonas"}, {"status", "online"}, {"level", "B1"}, {"level_lang", "de"}, {"learn_lang", "de"}};
    const QJsonObject lea {{"id", 30}, {"name", "Lea"}, {"status", "online"}, {"level", "A2"}, {"level_lang", "de"}};
    f.server.on("friends", [&](const qvtest::FakeApiServer::Request &) {
        QJsonArray friends {jonas};
        if (accepted)
            friends.append(lea);
        const QJsonArray requests = accepted ? QJsonArray {}
                                             : QJsonArray {QJsonObject {{"id", 4}, {"from_user_id", 30}, {"from_name", "Lea"}}};
        return Reply::ok(QJsonObject {{"friends", friends}, {"requests", requests}});
    });
    f.server.on("search_users", Reply::ok(QJsonArray {QJsonObject {{"id", 50}, {"name", "Marta"}, {"relation", "none"}}}));
    f.server.on("friend_add", Reply::ok());
    f.server.on("friend_respond", [&](const qvtest::FakeApiServer::Request &) {
        accepted = true;
        return Reply::ok();
    });
    f.server.on("friend_profile", Reply::ok(QJsonObject {{"user", QJsonObject {{"relation", "friend"}, {"name", "Jonas"}, {"learn_lang", "de"},
                                                                                 {"wins", 4}, {"losses", 2}}},
                                                           {"matches_together", QJsonArray {}}}));
    f.server.on("challenge", Reply::ok(QJsonObject {{"match_id", 77}}));

    qvtest::WalkWindow walk("play_walk", QSize(1100, 900));
    QVERIFY(walk.exposed);
    Navigator *navigator = walk.navigator;
    const auto snap = [&walk](const QString &step) { walk.snap(step); };

    // The play tab.
    QTRY_VERIFY(MainShellState::current());
    MainShellState::current()->selectTab(1);
    PlayHubPage *hub = nullptr;
    QTRY_VERIFY((hub = walk.window.findChild<PlayHubPage *>()) && hub->state()->activeMatches.has_value());
    QTRY_VERIFY(qvtest::shown(hub, "playStartCard"));
    qvtest::settleEventsAndLayouts();
    snap("play_tab");

    // Find a random opponent: the start card opens the match.
    // The round play face: a press there reaches the card's own tap.
    qvtest::reachAndTapNamed(hub, "playFace");
    QTRY_VERIFY(qobject_cast<MatchPage *>(navigator->currentWidget()));
    QCOMPARE(qobject_cast<MatchPage *>(navigator->currentWidget())->matchId(), 12);
    snap("random_match");
    navigator->back();
    QTRY_VERIFY(!hub->state()->finding);

    // Friends from the tile.
    qvtest::reachAndTapNamed(hub, "hubFriendsTile");
    FriendsPage *friends = nullptr;
    QTRY_VERIFY((friends = qobject_cast<FriendsPage *>(navigator->currentWidget())) && friends->state()->data.has_value());
    qvtest::settleEventsAndLayouts();
    snap("friends");

    // Search and add.
    QTRY_VERIFY(friends->searchField());
    friends->searchField()->edit()->setFocus();
    QTest::keyClicks(friends->searchField()->edit(), "Mar");
    QTRY_VERIFY(qvtest::shown(friends, "resultAdd"));
    qvtest::reachAndTapNamed(friends, "resultAdd");
    QTRY_VERIFY(qvtest::shown(friends, "resultRelation"));
    QCOMPARE(f.server.last("friend_add").json().value("to_user_id").toInt(), 50);
    snap("request_sent");

    // Accept Lea's request: she joins the friends.
    qvtest::reachAndTapNamed(friends, "requestAccept");
    QTRY_COMPARE(friends->state()->friends().size(), 2);
    qvtest::settleEventsAndLayouts();
    snap("request_accepted");

    // Jonas's profile, and the challenge in German at B1.
    qvtest::reachAndTapNamed(friends, "friendRow");
    UserProfilePage *profile = nullptr;
    QTRY_VERIFY((profile = qobject_cast<UserProfilePage *>(navigator->currentWidget())) && profile->state()->data.has_value());
    qvtest::settleEventsAndLayouts();
    snap("profile");
    qvtest::reachAndTapNamed(profile, "profileRelation");
    ChallengeLanguageSheet *sheet = nullptr;
    QTRY_VERIFY((sheet = walk.window.findChild<ChallengeLanguageSheet *>()));
    qvtest::settleEventsAndLayouts();
    snap("language_sheet");
    qvtest::tap(sheet->option(LearnLang::de));
    LevelPickerSheet *levels = nullptr;
    QTRY_VERIFY((levels = walk.window.findChild<LevelPickerSheet *>()));
    for (LevelPickerRow *row : levels->rows())
        if (row->level() == "B1")
            qvtest::tap(row);
    QTRY_COMPARE(levels->selected(), QString("B1"));
    qvtest::settleEventsAndLayouts();
    snap("level_sheet");
    qvtest::tap(levels->confirmButton());
    QTRY_VERIFY(qobject_cast<MatchPage *>(navigator->currentWidget()));
    QCOMPARE(qobject_cast<MatchPage *>(navigator->currentWidget())->matchId(), 77);
    const QJsonObject body = f.server.last("challenge").json();
    QCOMPARE(body.value("friend_id").toInt(), 9);
    QCOMPARE(body.value("lang").toString(), QString("de"));
    QCOMPARE(body.value("level").toString(), QString("B1"));
    snap("challenge_match");
    while (navigator->canPop())
        navigator->pop();
}

QV_TEST(PlayWalkTest)
#include "play_walk_test.moc"
