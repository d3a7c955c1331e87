// Race rounds on a real X display, driven by clicks: a signed-in learner opens a match whose
// round is a rain race, plays it from the countdown to the result and closes it, and the match
// reads its state again; then a Connections race with a one-away guess, and a word-search race
// given up after confirming. Run by CTest on a virtual display (race_walk); skipped elsewhere.
#include "match_fixture.h"
#include "race_fixture.h"

#include "duels/race_rain.h"
#include "support/qv_test.h"
#include "support/walk_window.h"
#include "support/widget_steps.h"
#include "ui/kit/app_button.h"
#include "ui/kit/navigator.h"
#include "ui/theme/palette.h"

#include <QGuiApplication>
#include <QLabel>

using apitest::Reply;

class RaceWalkTest : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void learnerRacesThreeRounds();
};

namespace {

// The boards are rebuilt after each tap: waits for the control of that name to be shown again.
void raceTap(QWidget *root, const char *name)
{
    // When the wait times out, the macro returns from this helper, so the tap below only runs on a
    // control that was found.
    QTRY_VERIFY(qvtest::shown(root, name));
    qvtest::tap(qvtest::shown(root, name));
}

// Takes the shared round with an empty second argument and adds the "game" key, which names the
// race that the round plays.
QJsonObject raceRound(int index, const QString &game)
{
    QJsonObject r = matchtest::round(index, {}, 0);
    r.insert("game", game);
    return r;
}

} // namespace

void RaceWalkTest::learnerRacesThreeRounds()
{
    // QSKIP leaves the method at once, so no fake server and no window are started on other
    // platforms.
    if (QGuiApplication::platformName() != QLatin1String("xcb"))
        QSKIP("runs on a virtual X display (CTest race_walk)");
    matchtest::MatchFixture f;
    QVERIFY(f.started);
    // The waits inside the races are passed by calling advance() on this object further down, not
    // by sleeping.
    racetest::RaceTime time;
    setThemeBrightness(ThemeBrightness::light);
    installKitToastPresenter();

    // Shared by reference with the reply handlers below: 0 serves the rain race, 1 Connections and
    // 2 the word search. Raising it is all it takes to move the fake server to the next round.
    int stage = 0;
    // The text "r" plus the stage comes back as the etag of the match state. The steps below wait
    // for "r1" and "r2" to know that the page holds the new round and not the old one.
    const auto stateNow = [&] {
        QJsonObject s = matchtest::matchState(QString("r%1").arg(stage));
        s.insert("current_round", stage);
        s.insert("round", raceRound(stage, stage == 0 ? "rain" : stage == 1 ? "connections" : "search"));
        return s;
    };
    // 7 is the match opened below, and k runs through the same values as stage.
    for (int k = 0; k < 3; ++k)
        matchtest::MatchFixture::seeRound(7, k);
    // Answered by a function, so that each read sees the stage of that moment; the "me" reply
    // below is fixed.
    f.server.on("match_state", [&](const qvtest::FakeApiServer::Request &) { return Reply::ok(stateNow()); });
    f.server.on("me", Reply::ok(QJsonObject {{"id", 5}, {"name", "Sara"}}));
    int oneAways = 0;
    f.server.on("match_game", [&](const qvtest::FakeApiServer::Request &r) {
        // A GET carries its action in the query, other requests in the JSON body.
        const QString action = r.method == "GET" ? r.queryValue("action") : r.json().value("action").toString();
        if (action == "start") {
            if (stage == 0)
                return Reply::ok(racetest::rainGame(0, 6000, 2, 3000));
            // Two groups are sent as already solved, tiles 1 to 8, which leaves 9 to 16 to play.
            if (stage == 1)
                return Reply::ok(racetest::connectionsGame({racetest::group("Tiere", "yellow", {1, 2, 3, 4}),
                                                             racetest::group("Farben", "green", {5, 6, 7, 8})}));
            return Reply::ok(racetest::searchGame());
        }
        if (action == "answers")
            return Reply::ok(QJsonObject {{"result", QJsonObject {{"outcome", "won"}, {"score", 22}, {"mistakes", 0}}}});
        if (action == "guess") {
            QList<int> ids;
            for (const QJsonValue &v : r.json().value("ids").toArray())
                ids << v.toInt();
            // The list comparison below depends on order, while the ids may come in the order of
            // the taps: 12, 9, 11, 10 must count as 9, 10, 11, 12.
            std::sort(ids.begin(), ids.end());
            // The right guess ends the game: it brings the third group, and the reveal carries the
            // fourth. The one mistake is the earlier wrong guess.
            if (ids == QList<int> {9, 10, 11, 12})
                return Reply::ok(QJsonObject {{"mistakes", 1}, {"correct", true}, {"group", racetest::group("Essen", "blue", {9, 10, 11, 12})},
                                              {"done", true}, {"reveal", QJsonArray {racetest::group("Orte", "purple", {13, 14, 15, 16})}},
                                              {"result", QJsonObject {{"outcome", "pending"}, {"ms", 31000}, {"mistakes", 1}}}});
            // Every other guess is answered as one away. The test sends 9, 10, 11, 13, which
            // shares three tiles with the right group.
            ++oneAways;
            return Reply::ok(QJsonObject {{"mistakes", 1}, {"correct", false}, {"one_away", true}});
        }
        if (action == "giveup")
            return Reply::ok(QJsonObject {{"reveal", QJsonArray {racetest::placement(0, 0, 0, 0, 1, 4, "HUND"),
                                                                 racetest::placement(1, 3, 1, 0, 1, 4, "MAUS")}},
                                          {"result", QJsonObject {{"failed", true}, {"ms", 12000}, {"mistakes", 0}}}});
        return Reply::fail("unknown", 400);
    });

    qvtest::WalkWindow walk("race_walk", QSize(1280, 820));
    QVERIFY(walk.exposed);
    Navigator *navigator = walk.navigator;
    const auto snap = [&walk](const QString &step) { walk.snap(step); };

    auto *match = new MatchPage(7);
    f.page = match;
    navigator->push(match);
    QTRY_VERIFY(qvtest::shown(match, "raceCard"));
    snap("rain_card");

    // The rain race, from its countdown.
    raceTap(match, "matchRacePlay");
    // The top page is waited for before the cast result is used. Each race opens its own page, so
    // the pointer is fetched again for the later rounds.
    QTRY_VERIFY(qobject_cast<RaceGamePage *>(navigator->top()));
    auto *race = qobject_cast<RaceGamePage *>(navigator->top());
    QTRY_VERIFY(qvtest::shown<RaceRainPage>(race, "raceRainPage"));
    auto *rain = race->findChild<RaceRainPage *>("raceRainPage");
    QVERIFY(rain->state()->countdown());
    snap("rain_countdown");
    // Moves past the countdown; only then is the state playing, with a fall start set.
    time.advance(3100);
    QTRY_VERIFY(rain->state()->playing() && rain->state()->fallStart());
    QTRY_VERIFY(qvtest::shown(race, "rain-opt-101"));
    snap("rain_falling");
    raceTap(race, "rain-opt-101");
    // Compared without a retry: the first right option must already have counted when the tap
    // returns.
    QCOMPARE(rain->state()->score(), 10);
    // The second option only appears once the pause after the first answer has passed and a new
    // fall has begun.
    time.advance(600);
    QTRY_VERIFY(rain->state()->fallStart());
    QTRY_VERIFY(qvtest::shown(race, "rain-opt-102"));
    raceTap(race, "rain-opt-102");
    QTRY_VERIFY(qvtest::shown(race, "raceResult"));
    // Compares the text key, not the shown words, so the check does not depend on wording or
    // language.
    QCOMPARE(race->findChild<QLabel *>("raceResultMessage")->property("textKey").toString(), QString("match_race_won"));
    snap("rain_result");
    // Taken before going back, so that a higher count afterwards proves a fresh read of the match
    // state.
    const int readsBefore = f.server.count("match_state");
    // Must change before the tap: the returning page could otherwise read "r0" again, and the wait
    // for "r1" would fail.
    stage = 1;
    raceTap(race, "raceResultBack");
    QTRY_COMPARE(navigator->top(), static_cast<QWidget *>(match));
    QTRY_VERIFY(f.server.count("match_state") > readsBefore);
    QTRY_COMPARE(match->state()->state->value("etag").toString(), QString("r1"));
    snap("match_after_rain");

    // The Connections race: a one-away guess, then the last group, the reveal and the result.
    QTRY_VERIFY(qvtest::shown(match, "matchRacePlay"));
    raceTap(match, "matchRacePlay");
    QTRY_VERIFY(qobject_cast<RaceGamePage *>(navigator->top()));
    race = qobject_cast<RaceGamePage *>(navigator->top());
    QTRY_VERIFY(qvtest::shown(race, "race-tile-9"));
    for (const char *tile : {"race-tile-9", "race-tile-10", "race-tile-11", "race-tile-13"})
        raceTap(race, tile);
    snap("connections_four");
    raceTap(race, "raceSubmit");
    QTRY_VERIFY(qvtest::shown(race, "raceFeedback"));
    QCOMPARE(oneAways, 1);
    snap("connections_one_away");
    time.advance(1400);
    QTRY_VERIFY(!qvtest::shown(race, "raceFeedback"));
    // All four tiles are tapped anew, so the wrong guess must have cleared the choice. If tile 13
    // were still chosen, the ids would not match the group the server accepts.
    for (const char *tile : {"race-tile-9", "race-tile-10", "race-tile-11", "race-tile-12"})
        raceTap(race, tile);
    raceTap(race, "raceSubmit");
    // Two groups from the start plus the guessed one make three. The revealed fourth follows only
    // after the clock moves by 400, and the result after another 700.
    QTRY_VERIFY(race->state()->solvedGroups().size() == 3);
    time.advance(400);
    QTRY_VERIFY(race->state()->solvedGroups().size() == 4);
    snap("connections_reveal");
    time.advance(700);
    QTRY_VERIFY(qvtest::shown(race, "raceResult"));
    snap("connections_result");
    stage = 2;
    raceTap(race, "raceResultBack");
    QTRY_COMPARE(navigator->top(), static_cast<QWidget *>(match));
    QTRY_COMPARE(match->state()->state->value("etag").toString(), QString("r2"));

    // The word search, given up after confirming.
    QTRY_VERIFY(qvtest::shown(match, "matchRacePlay"));
    raceTap(match, "matchRacePlay");
    QTRY_VERIFY(qobject_cast<RaceGamePage *>(navigator->top()));
    race = qobject_cast<RaceGamePage *>(navigator->top());
    QTRY_VERIFY(qvtest::shown(race, "search-cell-0:0"));
    raceTap(race, "search-cell-0:0");
    snap("search_anchor");
    raceTap(race, "raceGiveUp");
    // Looked for from the window, as the confirm dialog is not searched for inside the race page.
    QTRY_VERIFY(qvtest::shown(&walk.window, "confirm"));
    snap("search_confirm");
    raceTap(&walk.window, "confirm");
    QTRY_VERIFY(qvtest::shown(race, "raceResult"));
    QCOMPARE(race->findChild<QLabel *>("raceResultMessage")->property("textKey").toString(), QString("match_race_lost_round"));
    snap("search_given_up");
    raceTap(race, "raceResultBack");
    QTRY_COMPARE(navigator->top(), static_cast<QWidget *>(match));

    navigator->popToFirst();
    // The match page has just been taken off the navigator, so the fixture must not keep a pointer
    // to it.
    f.page = nullptr;
    QGuiApplication::setPalette(QPalette());
}

QV_TEST(RaceWalkTest)
#include "race_walk_test.moc"
