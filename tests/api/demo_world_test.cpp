// The demo server's data set through the app's own client: only the session it handed out gets
// in, the sign-in page's address and password give that session, and what the app sends changes
// what it reads next (a sent message in its thread, a fed pet's needs, a duel's last answer).
#include "api/api_client.h"
#include "api/api_error.h"
#include "api_test_util.h"
#include "support/fixtures/demo_world.h"
#include "support/qv_test.h"
#include "support/test_env.h"

#include <QDateTime>
#include <QJsonArray>
#include <QTest>
#include <utility>

using namespace apitest;
using qvtest::DemoWorld;

namespace {

// Each DemoWorld in these tests is built with this token. Most tests hand the same string to the
// client and so skip the sign-in; signIn sends none and expects to get exactly this one back from
// the login.
const QString kToken = QStringLiteral("demo-session-under-test");
// Used as a credential in signIn alone. The other tests pass it because the world's constructor
// takes it, and get in by the token.
const QString kPassword = QStringLiteral("demo-password");

// 0 for a success, the status of an ApiError otherwise, -1 for any other failure.
template <typename T> int statusOf(const Outcome<T> &out)
{
    // Checked first because the error is read below, and that has a meaning only when the call
    // failed.
    if (!out.failed())
        return 0;
    // The optional is empty when the failure is not an ApiError. The -1 that follows can't be
    // mistaken for a status, so a test that expects 401, 404 or 422 does not pass because the
    // request broke down on its way.
    const std::optional<ApiError> e = apiErrorOf(out.error);
    return e ? e->status : -1;
}

} // namespace

// Qt Test runs each private slot as a test, and one with a matching _data slot once for each row
// of its table. The tests build their own DemoWorld and count on its starting data (duel 7 still
// running, homework 3 still there), so they don't depend on the order they run in. What they do
// share is the ApiClient instance, which init and cleanup put back.
class DemoWorldTest : public QObject {
    Q_OBJECT
private Q_SLOTS:
    // Qt Test calls this before each test function, and for a data-driven one before each row.
    void init();
    // Runs after each test or row, also when a failed check has returned from the test early. The
    // test's world is a local, so it is already gone by then.
    void cleanup();
    void sessionGate_data();
    void sessionGate();
    void signIn_data();
    void signIn();
    void learnerChangesStick();
    void teacherChangesStick();
    void playHubFollowsTheDuel();
    void duoGuess_data();
    void duoGuess();
    void petWeather_data();
    void petWeather();
    void teacherAnalytics_data();
    void teacherAnalytics();
    void teacherSuggestionsAndRooms();
    void unknownRefused_data();
    void unknownRefused();
    void duelOutcome_data();
    void duelOutcome();
    void newDuels_data();
    void newDuels();
    void homeworkQuizGraded_data();
    void homeworkQuizGraded();
    void duoClueAndLog();
    void petVisitGuestbook();
    void teacherWorkStays();
    void reviewListsMatchTheBadge();

private:
    // The client pointed at the world, with the token (none when empty).
    void useWorld(DemoWorld &world, const QString &token);

    // A member and not a local of each test, so one instance spans all of them and goes away with
    // the test object.
    qvtest::TempSupportDir m_support;
};

// The client is one instance for the whole process, so it may still hold a base URL and token from
// whatever used it before.
void DemoWorldTest::init() { resetClient(); }

void DemoWorldTest::cleanup()
{
    // The tests ask for the same actions again and again, each time of a new world. An answer kept
    // from this one must not be read in the next.
    ApiClient::instance().clearCache();
    resetClient();
}

// Call it after world.start(), as the tests do, because the address comes from the world's server.
// The world has to outlive the requests made through the client, which is why the tests keep it as
// a local next to them.
void DemoWorldTest::useWorld(DemoWorld &world, const QString &token)
{
    ApiClient::instance().setBaseUrl(world.server().baseUrl());
    // An empty string becomes "no token" rather than a token that is empty. The guest row of
    // sessionGate and the whole of signIn rely on that difference.
    ApiClient::instance().setToken(token.isEmpty() ? std::nullopt : std::optional<QString>(token));
}

// The same two actions are asked with the right token and with a stale one, so the token alone
// explains the different result. The expected status is in statusOf's terms: 0 is a success, not
// an HTTP code.
void DemoWorldTest::sessionGate_data()
{
    QTest::addColumn<QString>("token");
    QTest::addColumn<QString>("action");
    QTest::addColumn<int>("status");
    QTest::newRow("the session: its user") << kToken << "me" << 0;
    QTest::newRow("the session: its chats") << kToken << "chat_conversations" << 0;
    QTest::newRow("another session: refused") << "stale-token" << "me" << 401;
    QTest::newRow("another session: no chats") << "stale-token" << "chat_conversations" << 401;
    // The counterpart to the two refusals above: a wrong token must not shut out the one action
    // here that needs no session.
    QTest::newRow("another session: the version check still answers") << "stale-token" << "app_version" << 0;
    // The null QString reaches useWorld as an empty token, so this request is made without any.
    QTest::newRow("a guest: the version check") << QString() << "app_version" << 0;
}

void DemoWorldTest::sessionGate()
{
    QFETCH(QString, token);
    QFETCH(QString, action);
    QFETCH(int, status);
    DemoWorld world(DemoWorld::Account::Learner, kToken, kPassword);
    QVERIFY(world.start());
    useWorld(world, token);
    // One comparison covers both kinds of row, because statusOf turns a success into 0 and a
    // refusal into its status.
    QCOMPARE(statusOf(run(ApiClient::instance().get(action))), status);
}

// The account goes through the table as an int, a type Qt Test columns take as it is, and signIn
// casts it back to the enum. With ownAddress false, signIn sends a fixed address in place of the
// world's own.
void DemoWorldTest::signIn_data()
{
    QTest::addColumn<int>("account");
    QTest::addColumn<bool>("ownAddress");
    QTest::addColumn<QString>("password");
    QTest::addColumn<bool>("signedIn");
    const int learner = int(DemoWorld::Account::Learner);
    const int teacher = int(DemoWorld::Account::Teacher);
    QTest::newRow("learner") << learner << true << kPassword << true;
    QTest::newRow("teacher") << teacher << true << kPassword << true;
    QTest::newRow("wrong password") << learner << true << "guess" << false;
    // The password is right here, so the address is the only thing that can get this sign-in
    // refused. In the row above it is the other way round.
    QTest::newRow("the other account's address") << teacher << false << kPassword << false;
}

void DemoWorldTest::signIn()
{
    QFETCH(int, account);
    QFETCH(bool, ownAddress);
    QFETCH(QString, password);
    QFETCH(bool, signedIn);
    DemoWorld world(DemoWorld::Account(account), kToken, kPassword);
    QVERIFY(world.start());
    // Without a token, as on the sign-in page: the login has to work before there is a session.
    useWorld(world, QString());
    const QString email = ownAddress ? world.email() : QStringLiteral("sara@demo.quorivelta.example");
    const auto out = run(ApiClient::instance().post(
        QStringLiteral("login"), QJsonObject { { "email", email }, { "password", password } }));
    // Says only whether the login worked. A refused row passes with any kind of failure, so no
    // status is pinned down here.
    QCOMPARE(!out.failed(), signedIn);
    // A refused login leaves no answer to look into, so those rows end here.
    if (!signedIn)
        return;
    const QJsonObject answer = out.value->toObject();
    // The login hands out the token the world was built with. That ties this test to the others,
    // which set the same token directly.
    QCOMPARE(answer.value("token").toString(), kToken);
    // The role must follow the account the world was built for; the request itself names no role.
    QCOMPARE(answer.value("user").toObject().value("role").toString(),
        account == int(DemoWorld::Account::Teacher) ? QStringLiteral("teacher") : QStringLiteral("learner"));
}

// Each part writes through one action and reads back through another request, so a reply that
// merely echoes the change would not be enough.
void DemoWorldTest::learnerChangesStick()
{
    DemoWorld world(DemoWorld::Account::Learner, kToken, kPassword);
    QVERIFY(world.start());
    useWorld(world, kToken);
    ApiClient &api = ApiClient::instance();

    // A sent message ends Reza's thread.
    const auto sent = run(api.post("chat_send", QJsonObject { { "to_user_id", 9 }, { "body", "Bis gleich!" } }));
    QVERIFY(!sent.failed());
    const auto thread = run(api.get("chat_messages", ApiQuery { { "with", 9 } }));
    QVERIFY(!thread.failed());
    const QJsonArray messages = thread.value->toObject().value("messages").toArray();
    // The new message has to be the last of the thread, not just somewhere in it.
    QCOMPARE(messages.last().toObject().value("body").toString(), QStringLiteral("Bis gleich!"));
    // User 5 is the signed-in learner, the same id the duel below names as its winner. The request
    // gave only the receiver, so the sender comes from the session.
    QCOMPARE(messages.last().toObject().value("from_user_id").toInt(), 5);
    // Mina's voice note is served by the same server.
    const auto mina = run(api.get("chat_messages", ApiQuery { { "with", 12 } }));
    QVERIFY(!mina.failed());
    const QString audio = mina.value->toObject().value("messages").toArray().last().toObject().value("audio_url").toString();
    // The link must be a full one under the running server's root. That root is known only once
    // the world is up, so the test compares with the server's own value and not with a fixed
    // string.
    QVERIFY2(audio.startsWith(world.server().rootUrl() + "/media/"), qPrintable(audio));

    // Feeding the hungry pet fills its food.
    const auto before = run(api.get("pet_state"));
    QVERIFY(!before.failed());
    // Taken from the world rather than written out, so the check below asks only that feeding
    // raises the value. It needs a pet that starts with room for more food.
    const double food = before.value->toObject().value("needs").toObject().value("food").toDouble();
    QVERIFY(!run(api.post("pet_feed", QJsonObject { { "food", "apple" } })).failed());
    const auto after = run(api.get("pet_state"));
    QVERIFY(!after.failed());
    QVERIFY(after.value->toObject().value("needs").toObject().value("food").toDouble() > food);

    // The running duel's three answers finish it.
    for (int id : { 101, 102, 103 })
        QVERIFY(!run(api.post("match_answer",
                         QJsonObject { { "match_id", 7 }, { "question_id", id }, { "chosen", 0 }, { "text", "bin" } }))
                     .failed());
    // The loop sent one body for all three questions, with both an option and a text. Option 0 is
    // right for 101 and 103 and "bin" for 102, so the learner has 3 against the opponent's 2 and
    // wins.
    const auto duel = run(api.get("match_state", ApiQuery { { "match_id", 7 } }));
    QVERIFY(!duel.failed());
    QCOMPARE(duel.value->toObject().value("status").toString(), QStringLiteral("finished"));
    QCOMPARE(duel.value->toObject().value("winner_id").toInt(), 5);
}

void DemoWorldTest::teacherChangesStick()
{
    DemoWorld world(DemoWorld::Account::Teacher, kToken, kPassword);
    QVERIFY(world.start());
    useWorld(world, kToken);
    ApiClient &api = ApiClient::instance();
    // The id here is that of the enrollment, while the roster below is asked for by course.
    const auto accepted = run(api.post("course_respond", QJsonObject { { "enrollment_id", 1 }, { "accept", true } }));
    QVERIFY(!accepted.failed());
    const auto roster = run(api.get("course_roster", ApiQuery { { "course_id", 12 } }));
    QVERIFY(!roster.failed());
    // Only the first entry is looked at, so enrollment 1 has to stay at the head of course 12's
    // roster.
    QCOMPARE(roster.value->toArray().first().toObject().value("status").toString(), QStringLiteral("accepted"));
}

// One finished duel has to show in three places at once: the running list, the week's counts and
// the history. Each is read again after the last answer.
void DemoWorldTest::playHubFollowsTheDuel()
{
    DemoWorld world(DemoWorld::Account::Learner, kToken, kPassword);
    QVERIFY(world.start());
    useWorld(world, kToken);
    ApiClient &api = ApiClient::instance();
    // Reads the history afresh on each call, so the values before and after the duel come from two
    // separate requests.
    const auto weekOf = [&api] {
        const auto history = run(api.get("history"));
        const QJsonObject week = history.value->toObject().value("match_stats").toObject().value("week").toObject();
        // Packs the three counts into one number: 2 wins, 1 draw and 3 losses give 213. A new win
        // moves it by 100, a new draw by 10 and a new loss by 1, so a single comparison tells
        // which one was added.
        return week.value("win").toInt() * 100 + week.value("draw").toInt() * 10 + week.value("loss").toInt();
    };
    // Gives the ids in the order the server lists them; the comparisons below want the whole list
    // to match.
    const auto activeIds = [&api] {
        QList<int> ids;
        for (const QJsonValue &m : run(api.get("active_matches")).value->toArray())
            ids << m.toObject().value("id").toInt();
        return ids;
    };
    // Pins the start: duel 7 is the only one running. Without this, the empty list further down
    // would not prove that the duel had left it.
    QCOMPARE(activeIds(), QList<int> { 7 });
    const int weekBefore = weekOf();
    for (int id : { 101, 102, 103 })
        QVERIFY(!run(api.post("match_answer",
                         QJsonObject { { "match_id", 7 }, { "question_id", id }, { "chosen", 0 }, { "text", "bin" } }))
                     .failed());
    // Won 3 to 2: off the running list, one more win this week, at the top of the history.
    QCOMPARE(activeIds(), QList<int> {});
    // Exactly 100 more is one win with draws and losses as they were. A duel booked as a draw
    // would give 10 more and fail.
    QCOMPARE(weekOf(), weekBefore + 100);
    // The first entry is taken as the newest, so this also checks that the finished duel goes to
    // the front and not to the end.
    const QJsonObject newest = run(api.get("history")).value->toObject().value("matches").toArray().first().toObject();
    QCOMPARE(newest.value("id").toInt(), 7);
    QCOMPARE(newest.value("outcome").toString(), QStringLiteral("win"));
}

// The game starts in the guess phase with 3 guesses left. Each row plays its cells in order and
// gives the state expected after the last one.
void DemoWorldTest::duoGuess_data()
{
    QTest::addColumn<QList<int>>("cells");
    QTest::addColumn<QString>("phase");
    QTest::addColumn<int>("agentsFound");
    QTest::addColumn<int>("guessesLeft");
    // Finding an agent uses one guess, 3 - 1 = 2, and the learner may go on.
    QTest::newRow("an agent: the turn goes on") << QList<int> { 9 } << "guess" << 1 << 2;
    // A neutral cell costs the whole turn: the guesses drop from 3 to 0 at once and the phase
    // moves to the clue.
    QTest::newRow("a neutral: the turn ends") << QList<int> { 0 } << "clue" << 0 << 0;
    // The second guess at cell 9 changes nothing. It neither adds an agent nor uses a guess, so
    // the result is that of the first row.
    QTest::newRow("the same agent twice counts once") << QList<int> { 9, 9 } << "guess" << 1 << 2;
    // Each hit takes one guess, 3 to 2 to 1 to 0, and at 0 the turn passes on although no guess
    // was wrong.
    QTest::newRow("three agents use the guesses up") << QList<int> { 18, 21, 22 } << "clue" << 3 << 0;
    // Cell 22 is an agent, which gives 1 found and 2 left. Cell 20 then loses the game, and both
    // counts stay where they were.
    QTest::newRow("the bomb loses") << QList<int> { 22, 20 } << "lost" << 1 << 2;
    // One number past the end and one below zero. Both requests still succeed, as duoGuess checks
    // for every cell; they just leave the game as it was.
    QTest::newRow("off the board: nothing moves") << QList<int> { 25, -1 } << "guess" << 0 << 3;
}

void DemoWorldTest::duoGuess()
{
    QFETCH(QList<int>, cells);
    QFETCH(QString, phase);
    QFETCH(int, agentsFound);
    QFETCH(int, guessesLeft);
    DemoWorld world(DemoWorld::Account::Learner, kToken, kPassword);
    QVERIFY(world.start());
    useWorld(world, kToken);
    ApiClient &api = ApiClient::instance();
    const auto lobby = run(api.get("duo", ApiQuery { { "action", "list" } }));
    QVERIFY(!lobby.failed());
    // Game 77 must be the first of the learner's own games, because the guesses below go to that
    // id.
    QCOMPARE(lobby.value->toObject().value("mine").toArray().first().toObject().value("id").toInt(), 77);
    QCOMPARE(lobby.value->toObject().value("open").toArray().size(), 1);
    for (int cell : cells)
        QVERIFY(!run(api.post("duo", QJsonObject { { "action", "guess" }, { "id", 77 }, { "cell", cell } })).failed());
    // The state is asked for anew and not taken from the last guess's reply, so it shows what the
    // world has kept.
    const auto state = run(api.get("duo", ApiQuery { { "action", "state" }, { "id", 77 } }));
    QVERIFY(!state.failed());
    const QJsonObject game = state.value->toObject();
    QCOMPARE(game.value("phase").toString(), phase);
    QCOMPARE(game.value("agents_found").toInt(), agentsFound);
    QCOMPARE(game.value("guesses_left").toInt(), guessesLeft);
    // The partner's key shows only once the game is lost.
    QCOMPARE(game.value("partner_key").isString(), phase == QLatin1String("lost"));
}

// An empty city and weather mean "nothing found". petWeather still expects such a request to
// succeed.
void DemoWorldTest::petWeather_data()
{
    QTest::addColumn<ApiQuery>("query");
    QTest::addColumn<QString>("city");
    QTest::addColumn<QString>("weather");
    // The search ignores case and takes the beginning of a name: "ham" finds Hamburg.
    QTest::newRow("a city by the start of its name") << ApiQuery { { "q", "ham" } } << "Hamburg" << "rain";
    // The blanks around the name must not keep it from matching.
    QTest::newRow("another city") << ApiQuery { { "q", " Wien " } } << "Wien" << "snow";
    QTest::newRow("one letter finds nothing") << ApiQuery { { "q", "B" } } << "" << "";
    QTest::newRow("an unknown city") << ApiQuery { { "q", "Atlantis" } } << "" << "";
    // A place is given by its coordinates, with a name sent along, in place of the search text the
    // rows above use.
    QTest::newRow("the learner's city by its place") << ApiQuery { { "lat", 53.55 }, { "lon", 9.99 }, { "name", "Hamburg" } }
                                                     << "Hamburg" << "rain";
    QTest::newRow("a place without a city") << ApiQuery { { "lat", 0 }, { "lon", 0 } } << "" << "";
}

void DemoWorldTest::petWeather()
{
    QFETCH(ApiQuery, query);
    QFETCH(QString, city);
    QFETCH(QString, weather);
    DemoWorld world(DemoWorld::Account::Learner, kToken, kPassword);
    QVERIFY(world.start());
    useWorld(world, kToken);
    const auto out = run(ApiClient::instance().get("weather", query));
    QVERIFY(!out.failed());
    QCOMPARE(out.value->toObject().value("city").toString(), city);
    // toString() gives an empty string for a field that is absent, so the rows with no city accept
    // an empty field as well as none at all.
    QCOMPARE(out.value->toObject().value("weather").toString(), weather);
    // Looking up a city must not change the learner's own. After a search for Wien the answer is
    // Wien, but the world still holds Hamburg.
    QCOMPARE(world.weatherCity().value("city").toString(), QStringLiteral("Hamburg"));
}

// The names are compared as a list, so their order counts as well as who is in it.
void DemoWorldTest::teacherAnalytics_data()
{
    QTest::addColumn<ApiQuery>("query");
    QTest::addColumn<QStringList>("names");
    QTest::newRow("all") << ApiQuery {} << QStringList { "Sara Ahmadi", "Reza Karimi", "Mina Rahimi" };
    QTest::newRow("A1 only") << ApiQuery { { "level", "A1" } } << QStringList { "Mina Rahimi" };
    QTest::newRow("her course") << ApiQuery { { "course_id", 12 } } << QStringList { "Sara Ahmadi", "Reza Karimi", "Mina Rahimi" };
    // A course id without students is not an error: the call succeeds with an empty list.
    QTest::newRow("a course of nobody") << ApiQuery { { "course_id", 99 } } << QStringList {};
}

void DemoWorldTest::teacherAnalytics()
{
    QFETCH(ApiQuery, query);
    QFETCH(QStringList, names);
    DemoWorld world(DemoWorld::Account::Teacher, kToken, kPassword);
    QVERIFY(world.start());
    useWorld(world, kToken);
    const auto out = run(ApiClient::instance().get("teacher_analytics", query));
    QVERIFY(!out.failed());
    QStringList shown;
    for (const QJsonValue &s : out.value->toObject().value("students").toArray()) {
        shown << s.toObject().value("name").toString();
        // The students can be filtered by course, but the field course_ids itself must not appear
        // in what the app receives.
        QVERIFY(!s.toObject().contains("course_ids"));
    }
    QCOMPARE(shown, names);
    // The filter narrows the students and not the courses. Even the row for course 99, with no
    // students, still gets the one course.
    QCOMPARE(out.value->toObject().value("courses").toArray().size(), 1);
}

void DemoWorldTest::teacherSuggestionsAndRooms()
{
    DemoWorld world(DemoWorld::Account::Teacher, kToken, kPassword);
    QVERIFY(world.start());
    useWorld(world, kToken);
    ApiClient &api = ApiClient::instance();
    // A suggested question waits for review at the top of her list; one without text is refused.
    QVERIFY(!run(api.post("question_submit", QJsonObject { { "level", "A2" }, { "category_id", 5 }, { "q_type", "fill" },
                              { "prompt_de", "Wir ___ morgen nach Berlin." } }))
                 .failed());
    // The refused body is sent after the accepted one, so the list read next also shows whether it
    // left anything behind.
    QCOMPARE(statusOf(run(api.post("question_submit", QJsonObject { { "category_id", 5 }, { "prompt_de", "  " } }))), 422);
    const QJsonArray mine = run(api.get("question_submissions", ApiQuery { { "mine", 1 } })).value->toArray();
    // The accepted question is one of the three. Had the refused one been stored as well, the
    // count would be higher.
    QCOMPARE(mine.size(), 3);
    QCOMPARE(mine.first().toObject().value("prompt_de").toString(), QStringLiteral("Wir ___ morgen nach Berlin."));
    // The request named no status; a new question gets "pending" from the server.
    QCOMPARE(mine.first().toObject().value("status").toString(), QStringLiteral("pending"));
    // Only the category's id, 5, was sent. The list has to come back with the name that belongs to
    // it.
    QCOMPARE(mine.first().toObject().value("category_name_fa").toString(), QStringLiteral("گرامر"));
    // The rooms' overview counts the rooms it lists; each opens by its id.
    const QJsonObject rooms = run(api.get("admin_video_calls_overview")).value->toObject().value("sprechen_partner").toObject();
    QCOMPARE(rooms.value("ongoing").toInt(), 1);
    QCOMPARE(rooms.value("ended").toInt(), 1);
    // The total is compared with the length of the list rather than with a fixed number, so the
    // two can't drift apart when rooms are added to the data.
    QCOMPARE(rooms.value("recent").toArray().size(), rooms.value("total").toInt());
    const auto room = run(api.get("admin_sprechen_partner_room", ApiQuery { { "id", 9 } }));
    QVERIFY(!room.failed());
    QCOMPARE(room.value->toObject().value("chat").toArray().size(), 2);
    // The first 404 is an id that no room has, the second the status expected for it.
    QCOMPARE(statusOf(run(api.get("admin_sprechen_partner_room", ApiQuery { { "id", 404 } }))), 404);
}

// Reads and changes are tried on both accounts, since a refusal for one combination says nothing
// about the other three.
void DemoWorldTest::unknownRefused_data()
{
    QTest::addColumn<int>("account");
    QTest::addColumn<QString>("action");
    QTest::addColumn<bool>("post");
    QTest::newRow("learner: an unknown read") << int(DemoWorld::Account::Learner) << "no_such_list" << false;
    QTest::newRow("learner: an unknown change") << int(DemoWorld::Account::Learner) << "no_such_change" << true;
    QTest::newRow("teacher: an unknown read") << int(DemoWorld::Account::Teacher) << "no_such_list" << false;
    QTest::newRow("teacher: an unknown change") << int(DemoWorld::Account::Teacher) << "no_such_change" << true;
}

// An action the demo does not know is refused, never answered with an empty success, and the
// server says so to whoever watches it.
void DemoWorldTest::unknownRefused()
{
    QFETCH(int, account);
    QFETCH(QString, action);
    QFETCH(bool, post);
    DemoWorld world(DemoWorld::Account(account), kToken, kPassword);
    QVERIFY(world.start());
    QStringList unknown;
    // The observer has to be in place before the request goes out. It keeps just the actions the
    // server reports as not answered, and holds the list by reference so the test can read it
    // afterwards.
    world.server().setObserver([&unknown](const qvtest::FakeApiServer::Request &r, bool answered, int) {
        if (!answered)
            unknown << r.action;
    });
    useWorld(world, kToken);
    ApiClient &api = ApiClient::instance();
    // The post column picks the method; both ways must end in the same status.
    const int status = post ? statusOf(run(api.post(action, QJsonObject { { "id", 1 } }))) : statusOf(run(api.get(action)));
    QCOMPARE(status, 404);
    // The whole list is compared: the action must be reported, and reported once. A second
    // unanswered request would add an entry and fail here.
    QCOMPARE(unknown, QStringList { action });
}

// The third question is answered right in every row, so the two columns decide between 1, 2 and 3
// points. The winner is a QJsonValue and not an int, because a draw is told by null, which an int
// can't hold.
void DemoWorldTest::duelOutcome_data()
{
    QTest::addColumn<int>("firstChoice");
    QTest::addColumn<QString>("fill");
    QTest::addColumn<QJsonValue>("winner");
    // Reza has 2; the learner's right answers are option 0 and "bin".
    QTest::newRow("three right: a win") << 0 << "bin" << QJsonValue(5);
    // Right, wrong, right makes 2 against 2.
    QTest::newRow("two right: a draw, no winner") << 0 << "ist" << QJsonValue(QJsonValue::Null);
    // Wrong, wrong, right makes 1 against 2, so the opponent, user 9, wins.
    QTest::newRow("one right: a loss") << 2 << "ist" << QJsonValue(9);
}

void DemoWorldTest::duelOutcome()
{
    QFETCH(int, firstChoice);
    QFETCH(QString, fill);
    QFETCH(QJsonValue, winner);
    DemoWorld world(DemoWorld::Account::Learner, kToken, kPassword);
    QVERIFY(world.start());
    useWorld(world, kToken);
    ApiClient &api = ApiClient::instance();
    const auto first = run(api.post("match_answer", QJsonObject { { "match_id", 7 }, { "question_id", 101 }, { "chosen", firstChoice } }));
    QVERIFY(!first.failed());
    // Each answer is judged at once in its own reply, before the duel is over.
    QCOMPARE(first.value->toObject().value("is_correct").toBool(), firstChoice == 0);
    QVERIFY(!run(api.post("match_answer", QJsonObject { { "match_id", 7 }, { "question_id", 102 }, { "text", fill } })).failed());
    // The colour question's right answer is its first option, and the answer says which it is.
    const auto last = run(api.post("match_answer", QJsonObject { { "match_id", 7 }, { "question_id", 103 }, { "chosen", 0 } }));
    QVERIFY(!last.failed());
    QCOMPARE(last.value->toObject().value("correct_text").toString(), QStringLiteral("grün"));
    const auto duel = run(api.get("match_state", ApiQuery { { "match_id", 7 } }));
    QVERIFY(!duel.failed());
    QCOMPARE(duel.value->toObject().value("status").toString(), QStringLiteral("finished"));
    // Compared as JSON values, so null and a missing field are told apart: a draw has to carry
    // winner_id with null in it. Reading it with toInt() would turn both into 0.
    QCOMPARE(duel.value->toObject().value("winner_id"), winner);
}

// readsBeforeTopic is the number of reads of the duel that still show the invitation as pending.
// It is 0 for a duel that can begin at once, and 2 for the challenge, which the friend accepts
// only by the third read.
void DemoWorldTest::newDuels_data()
{
    QTest::addColumn<QString>("action");
    QTest::addColumn<QJsonObject>("body");
    QTest::addColumn<QString>("opponent");
    QTest::addColumn<int>("readsBeforeTopic");
    QTest::addColumn<bool>("race");
    QTest::newRow("a rematch of the finished duel: a race") << "rematch" << QJsonObject { { "match_id", 8 } } << "Mina" << 0 << true;
    QTest::newRow("find an opponent") << "match_find" << QJsonObject { { "level", "A2" } } << "Lena" << 0 << false;
    QTest::newRow("join Arash's room") << "match_join" << QJsonObject { { "match_id", 32 } } << "Arash" << 0 << false;
    QTest::newRow("challenge a friend: accepted a moment later")
        << "challenge" << QJsonObject { { "friend_id", 12 }, { "level", "A1" }, { "lang", "de" } } << "Mina" << 2 << false;
}

// A duel the app starts exists: its page reads it, the learner picks its topic on the wheel, and
// its round is questions or a race.
void DemoWorldTest::newDuels()
{
    QFETCH(QString, action);
    QFETCH(QJsonObject, body);
    QFETCH(QString, opponent);
    QFETCH(int, readsBeforeTopic);
    QFETCH(bool, race);
    DemoWorld world(DemoWorld::Account::Learner, kToken, kPassword);
    QVERIFY(world.start());
    useWorld(world, kToken);
    ApiClient &api = ApiClient::instance();
    const auto made = run(api.post(action, body));
    QVERIFY(!made.failed());
    const int id = made.value->toObject().value("match_id").toInt();
    // toInt() gives 0 when the reply has no match_id, so this catches a reply without a duel
    // before its id is used.
    QVERIFY(id > 0);
    QJsonObject state;
    // Reads one time more than the invitation is pending. With 2, reads 0 and 1 must show it and
    // read 2 must not; with 0, the single read must already be free of it. The state of the last
    // read is what the checks below use.
    for (int read = 0; read <= readsBeforeTopic; ++read) {
        const auto out = run(api.get("match_state", ApiQuery { { "match_id", id } }));
        QVERIFY(!out.failed());
        state = out.value->toObject();
        QCOMPARE(state.value("invite_pending").toBool(), read < readsBeforeTopic);
    }
    QCOMPARE(state.value("opponent").toObject().value("name").toString(), opponent);
    QVERIFY(state.value("your_turn_to_pick").toBool());
    // Possible only now that the invitation is settled and it is the learner's turn to pick. The
    // round read next comes out of this choice.
    QVERIFY(!run(api.post("match_pick_category", QJsonObject { { "match_id", id }, { "category_id", 3 } })).failed());
    const auto picked = run(api.get("match_state", ApiQuery { { "match_id", id } }));
    QVERIFY(!picked.failed());
    const QJsonObject round = picked.value->toObject().value("round").toObject();
    // A round of questions has no game name, and an absent field reads as an empty string, which
    // equals QString().
    QCOMPARE(round.value("game").toString(), race ? QStringLiteral("connections") : QString());
    // The two kinds exclude each other: a race has no questions, and a round that is no race must
    // have some.
    QCOMPARE(round.value("questions").toArray().isEmpty(), race);
    if (race) {
        const auto board = run(api.get("match_game", ApiQuery { { "match_id", id }, { "action", "start" } }));
        QVERIFY(!board.failed());
        // The start goes out as a read with an action in its query, and its reply already carries
        // the full board of sixteen tiles.
        QCOMPARE(board.value->toObject().value("tiles").toArray().size(), 16);
    }
}

// Option 0 is the right one in both questions and any other is wrong. With two questions each is
// worth half: 0 and 2 give 1 of 2, which is 50 percent.
void DemoWorldTest::homeworkQuizGraded_data()
{
    QTest::addColumn<int>("first");
    QTest::addColumn<int>("second");
    QTest::addColumn<int>("percent");
    QTest::newRow("both right") << 0 << 0 << 100;
    QTest::newRow("one wrong") << 0 << 2 << 50;
    QTest::newRow("both wrong") << 1 << 2 << 0;
}

void DemoWorldTest::homeworkQuizGraded()
{
    QFETCH(int, first);
    QFETCH(int, second);
    QFETCH(int, percent);
    DemoWorld world(DemoWorld::Account::Learner, kToken, kPassword);
    QVERIFY(world.start());
    useWorld(world, kToken);
    ApiClient &api = ApiClient::instance();
    // The quiz is started before any answer is sent, as the app would do it; the answers and the
    // submit then share one session id.
    QVERIFY(!run(api.post("homework_quiz_start", QJsonObject { { "homework_id", 1 } })).failed());
    int right = 0;
    // Pairs each question's id with the option the row chose for it: 11 takes the first column, 12
    // the second.
    for (const auto &[question, chosen] : { std::pair { 11, first }, std::pair { 12, second } }) {
        const auto answer = run(api.post("quiz_answer", QJsonObject { { "context", "homework" }, { "session_id", "walk-1" },
                                                            { "question_id", question }, { "chosen", chosen } }));
        QVERIFY(!answer.failed());
        QCOMPARE(answer.value->toObject().value("correct").toBool(), chosen == 0);
        // Counted here as well, so the total in the submit's reply is checked against the answers
        // really sent and not against the server's own sum.
        right += chosen == 0 ? 1 : 0;
    }
    const auto done = run(api.post("homework_quiz_submit", QJsonObject { { "homework_id", 1 }, { "session_id", "walk-1" } }));
    QVERIFY(!done.failed());
    QCOMPARE(done.value->toObject().value("correct").toInt(), right);
    const auto list = run(api.get("homework_list", ApiQuery { { "course_id", 5 } }));
    QVERIFY(!list.failed());
    // The score is read from the homework list and not from the submit's reply, which shows that
    // the result was stored with the homework.
    QCOMPARE(list.value->toArray().first().toObject().value("my_best_score_percent").toInt(), percent);
}

// A clue goes into the move log in its fields (by, clue, num, picks); the partner's picks and
// its next clue are there at the next read.
void DemoWorldTest::duoClueAndLog()
{
    DemoWorld world(DemoWorld::Account::Learner, kToken, kPassword);
    QVERIFY(world.start());
    useWorld(world, kToken);
    ApiClient &api = ApiClient::instance();
    const auto guessed = run(api.post("duo", QJsonObject { { "action", "guess" }, { "id", 77 }, { "cell", 18 } }));
    QVERIFY(!guessed.failed());
    // A guess does not get a log entry of its own. It is added to the picks of the last one, the
    // clue being guessed, and is the first pick there.
    const QJsonObject pick = guessed.value->toObject().value("log").toArray().last().toObject().value("picks").toArray().first().toObject();
    QCOMPARE(pick.value("cell").toInt(), 18);
    QCOMPARE(pick.value("r").toString(), QStringLiteral("g"));
    // The string holds one character for each cell, so position 18 belongs to the cell just
    // guessed; '2' is its mark once the agent is found.
    QCOMPARE(guessed.value->toObject().value("found").toString().at(18), QLatin1Char('2'));
    // The agent left guesses over, so the turn is still the learner's to guess. It has to be ended
    // before a clue can be given.
    QVERIFY(!run(api.post("duo", QJsonObject { { "action", "end" }, { "id", 77 } })).failed());
    const auto clued = run(api.post("duo", QJsonObject { { "action", "clue" }, { "id", 77 }, { "word", "Natur" }, { "num", 2 } }));
    QVERIFY(!clued.failed());
    const QJsonObject mine = clued.value->toObject().value("log").toArray().last().toObject();
    // In the log the learner is side 1 and the partner side 2, as the last entry further down
    // shows.
    QCOMPARE(mine.value("by").toInt(), 1);
    QCOMPARE(mine.value("clue").toString(), QStringLiteral("Natur"));
    QCOMPARE(mine.value("num").toInt(), 2);
    // The clue hands the turn to the partner, and the reply to the clue must show that already.
    QVERIFY(!clued.value->toObject().value("my_turn_to_guess").toBool());
    // This one read brings the partner's whole move: its picks on the learner's clue and its own
    // next clue.
    const auto later = run(api.get("duo", ApiQuery { { "action", "state" }, { "id", 77 } }));
    QVERIFY(!later.failed());
    const QJsonObject g = later.value->toObject();
    const QJsonArray log = g.value("log").toArray();
    // The learner's clue is now the last but one, since the partner's new clue follows it. It
    // asked for 2 words, and the partner made 2 picks on it.
    QCOMPARE(log.at(log.size() - 2).toObject().value("picks").toArray().size(), 2);
    QCOMPARE(log.last().toObject().value("by").toInt(), 2);
    QVERIFY(g.value("my_turn_to_guess").toBool());
    // One agent from the learner's guess at cell 18 and two from the partner's picks.
    QCOMPARE(g.value("agents_found").toInt(), 3);
}

void DemoWorldTest::petVisitGuestbook()
{
    DemoWorld world(DemoWorld::Account::Learner, kToken, kPassword);
    QVERIFY(world.start());
    useWorld(world, kToken);
    ApiClient &api = ApiClient::instance();
    const auto visit = run(api.get("pet_visit", ApiQuery { { "user", 9 } }));
    QVERIFY(!visit.failed());
    QCOMPARE(visit.value->toObject().value("owner").toObject().value("name").toString(), QStringLiteral("Reza"));
    QVERIFY(!visit.value->toObject().value("pet").toObject().value("name").toString().isEmpty());
    // Counted from the world, so the check after signing does not depend on how many entries the
    // book starts with.
    const qsizetype before = visit.value->toObject().value("guestbook").toArray().size();
    // The same action as the visit above: a read shows the pet and its book, a post writes into
    // the book and returns it. The blanks around the text are there to be cut off.
    const auto signedIn = run(api.post("pet_visit", QJsonObject { { "user", 9 }, { "text", "  Hallo Bolo!  " } }));
    QVERIFY(!signedIn.failed());
    const QJsonArray book = signedIn.value->toObject().value("guestbook").toArray();
    QCOMPARE(book.size(), before + 1);
    QCOMPARE(book.last().toObject().value("text").toString(), QStringLiteral("Hallo Bolo!"));
    // No author was sent, so the name has to come from the session.
    QCOMPARE(book.last().toObject().value("author_name").toString(), QStringLiteral("Sara"));
    // Text that is empty once its blanks are cut off is refused rather than stored as an empty
    // entry.
    QCOMPARE(statusOf(run(api.post("pet_visit", QJsonObject { { "user", 9 }, { "text", "   " } }))), 422);
}

// What the teacher makes, edits and deletes stays so, with every field and dated now.
void DemoWorldTest::teacherWorkStays()
{
    DemoWorld world(DemoWorld::Account::Teacher, kToken, kPassword);
    QVERIFY(world.start());
    useWorld(world, kToken);
    ApiClient &api = ApiClient::instance();
    const auto made = run(api.post("course_create", QJsonObject { { "title", "Deutsch B1 Konversation" }, { "level", "B1" },
                                                        { "capacity", 8 }, { "price_info", "120 EUR" } }));
    QVERIFY(!made.failed());
    // The later steps use the id the server gave, so the test does not depend on how new courses
    // are numbered.
    const int courseId = made.value->toObject().value("id").toInt();
    const auto courses = run(api.get("my_courses"));
    QVERIFY(!courses.failed());
    // Stays empty when the course is not in the list. Its level then reads as an empty string, and
    // the first check below fails instead of passing by chance.
    QJsonObject course;
    for (const QJsonValue &c : courses.value->toObject().value("as_teacher").toArray())
        if (c.toObject().value("id").toInt() == courseId)
            course = c.toObject();
    QCOMPARE(course.value("level").toString(), QStringLiteral("B1"));
    QCOMPARE(course.value("capacity").toInt(), 8);
    QCOMPARE(course.value("price_info").toString(), QStringLiteral("120 EUR"));
    // A new course starts without learners; the count of 1 further down is measured against this.
    QCOMPARE(course.value("accepted_count").toInt(), 0);

    // A learner found and added counts in the course.
    const auto found = run(api.get("course_student_search", ApiQuery { { "course_id", courseId }, { "q", "lena" } }));
    QVERIFY(!found.failed());
    QCOMPARE(found.value->toArray().size(), 1);
    const int lena = found.value->toArray().first().toObject().value("id").toInt();
    QVERIFY(!run(api.post("course_add_student", QJsonObject { { "course_id", courseId }, { "student_id", lena } })).failed());
    const auto again = run(api.get("course_student_search", ApiQuery { { "course_id", courseId }, { "q", "lena" } }));
    QVERIFY(!again.failed());
    // The search offers only learners who can still be added, so the same text finds nobody after
    // the adding.
    QVERIFY(again.value->toArray().isEmpty());
    const auto counted = run(api.get("my_courses"));
    QVERIFY(!counted.failed());
    for (const QJsonValue &c : counted.value->toObject().value("as_teacher").toArray())
        if (c.toObject().value("id").toInt() == courseId)
            QCOMPARE(c.toObject().value("accepted_count").toInt(), 1);

    // Homework edited, then deleted; an announcement dated now.
    QVERIFY(!run(api.post("homework_update", QJsonObject { { "homework_id", 3 }, { "title", "Sprich über deine Freunde" } })).failed());
    auto homework = run(api.get("homework_list", ApiQuery { { "course_id", 12 } }));
    QVERIFY(!homework.failed());
    QCOMPARE(homework.value->toArray().first().toObject().value("title").toString(), QStringLiteral("Sprich über deine Freunde"));
    QVERIFY(!run(api.post("homework_delete", QJsonObject { { "homework_id", 3 } })).failed());
    homework = run(api.get("homework_list", ApiQuery { { "course_id", 12 } }));
    QVERIFY(!homework.failed());
    // The deleted homework was the only one of course 12, so the list must now be empty and not
    // just shorter.
    QVERIFY(homework.value->toArray().isEmpty());
    // Deleting it a second time is refused as unknown, which shows that the homework is really
    // gone and not merely hidden from the list.
    QCOMPARE(statusOf(run(api.post("homework_delete", QJsonObject { { "homework_id", 3 } }))), 404);
    QVERIFY(!run(api.post("course_announcement_create", QJsonObject { { "course_id", 12 }, { "message", "Morgen um 18 Uhr." } })).failed());
    const auto news = run(api.get("course_announcements", ApiQuery { { "course_id", 12 } }));
    QVERIFY(!news.failed());
    const QDateTime at = QDateTime::fromString(news.value->toArray().first().toObject().value("created_at").toString(),
        QStringLiteral("yyyy-MM-dd HH:mm:ss"));
    // fromString() gives an invalid date when the text does not fit the pattern, so this checks
    // the format before the time is compared.
    QVERIFY(at.isValid());
    // Server time is Iran time without a zone.
    QDateTime stamped = at;
    // Keeps the clock reading and only says which offset it belongs to: 12600 seconds are 3 hours
    // 30 minutes, so 18:00 now means 14:30 UTC.
    stamped.setOffsetFromUtc(12600);
    // secsTo() compares moments and not clock readings, so the zone of the machine running the
    // test plays no part. Two minutes leave room for a slow run, while a wrong offset would be out
    // by far more.
    QVERIFY2(qAbs(stamped.secsTo(QDateTime::currentDateTime())) < 120, qPrintable(at.toString(Qt::ISODate)));

    // A roll call made, then deleted.
    const auto session = run(api.post("attendance_session_create", QJsonObject { { "course_id", 12 }, { "session_date", "2027-01-11" } }));
    QVERIFY(!session.failed());
    const int sessionMade = session.value->toObject().value("id").toInt();
    // A failed request gives an empty list here instead of reading a value that isn't there. The
    // checks below have to allow for that.
    const auto sessionIds = [&api]() {
        QList<int> ids;
        const auto out = run(api.get("attendance_session_list", ApiQuery { { "course_id", 12 } }));
        for (const QJsonValue &v : out.value.value_or(QJsonArray {}).toArray())
            ids << v.toObject().value("id").toInt();
        return ids;
    };
    QVERIFY(sessionIds().contains(sessionMade));
    QVERIFY(!run(api.post("attendance_session_delete", QJsonObject { { "session_id", sessionMade } })).failed());
    QVERIFY(!sessionIds().contains(sessionMade));
    // An empty list would pass the check above as well, whether the request failed or the delete
    // took every session. This one makes sure that the list was read and that the other sessions
    // are still in it.
    QVERIFY(!sessionIds().isEmpty());
}

// The hub's badge counts what the review lists hold, and a review takes it off.
void DemoWorldTest::reviewListsMatchTheBadge()
{
    DemoWorld world(DemoWorld::Account::Teacher, kToken, kPassword);
    QVERIFY(world.start());
    useWorld(world, kToken);
    ApiClient &api = ApiClient::instance();
    // Adds up every number in the reply, whatever its key, so a further kind of pending work would
    // count without a change here.
    const auto badgeTotal = [&api]() {
        const auto counts = run(api.get("teacher_pending_count"));
        int total = 0;
        for (const QJsonValue &v : counts.value.value_or(QJsonObject {}).toObject())
            total += v.toInt();
        return total;
    };
    int waiting = 0;
    for (const char *list : { "sprechen_submissions", "writing_submissions", "homework_open_review_queue" }) {
        const auto out = run(api.get(QLatin1String(list)));
        QVERIFY2(!out.failed(), list);
        // Whatever is not marked "reviewed" counts as waiting, an entry without a status included.
        for (const QJsonValue &v : out.value->toArray())
            waiting += v.toObject().value("status").toString() == QLatin1String("reviewed") ? 0 : 1;
    }
    // A fixed number, because comparing the badge with the lists alone would also succeed if both
    // were empty.
    QCOMPARE(waiting, 3);
    QCOMPARE(badgeTotal(), waiting);
    const auto openList = run(api.get("homework_open_review_list", ApiQuery { { "homework_id", 3 } }));
    QVERIFY(!openList.failed());
    QCOMPARE(openList.value->toArray().size(), 1);
    QVERIFY(!run(api.post("homework_open_feedback", QJsonObject { { "submission_id", 901 }, { "feedback_text", "Sehr gut!" } })).failed());
    // One of the three has its feedback now, 3 - 1 = 2. The badge is asked again, so it has to
    // follow the review.
    QCOMPARE(badgeTotal(), 2);
}

// The moc include after it is needed because the class with Q_OBJECT is declared in this .cpp and
// not in a header.
QV_TEST(DemoWorldTest)
#include "demo_world_test.moc"
