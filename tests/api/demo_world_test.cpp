// The demo server's data set through the app's own client: only the session it handed out gets
// in, the sign-in page's address and password give that session, and what the app sends changes
// what it reads next (a sent message in its thread, a fed pet's needs, a duel's last answer).
#include "api/api_client.h"
#include "api/api_error.h"
#include "api_test_util.h"
#include "support/fixtures/demo_world.h"
#include "support/qv_test.h"
#include "support/test_env.h"

#include <QJsonArray>
#include <QTest>

using namespace apitest;
using qvtest::DemoWorld;

namespace {

const QString kToken = QStringLiteral("demo-session-under-test");
const QString kPassword = QStringLiteral("demo-password");

// 0 for a success, the status of an ApiError otherwise, -1 for any other failure.
template <typename T> int statusOf(const Outcome<T> &out)
{
    if (!out.failed())
        return 0;
    const std::optional<ApiError> e = apiErrorOf(out.error);
    return e ? e->status : -1;
}

} // namespace

class DemoWorldTest : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void init();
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

private:
    // The client pointed at the world, with the token (none when empty).
    void useWorld(DemoWorld &world, const QString &token);

    qvtest::TempSupportDir m_support;
};

void DemoWorldTest::init() { resetClient(); }

void DemoWorldTest::cleanup()
{
    ApiClient::instance().clearCache();
    resetClient();
}

void DemoWorldTest::useWorld(DemoWorld &world, const QString &token)
{
    ApiClient::instance().setBaseUrl(world.server().baseUrl());
    ApiClient::instance().setToken(token.isEmpty() ? std::nullopt : std::optional<QString>(token));
}

void DemoWorldTest::sessionGate_data()
{
    QTest::addColumn<QString>("token");
    QTest::addColumn<QString>("action");
    QTest::addColumn<int>("status");
    QTest::newRow("the session: its user") << kToken << "me" << 0;
    QTest::newRow("the session: its chats") << kToken << "chat_conversations" << 0;
    QTest::newRow("another session: refused") << "stale-token" << "me" << 401;
    QTest::newRow("another session: no chats") << "stale-token" << "chat_conversations" << 401;
    QTest::newRow("another session: the version check still answers") << "stale-token" << "app_version" << 0;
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
    QCOMPARE(statusOf(run(ApiClient::instance().get(action))), status);
}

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
    useWorld(world, QString());
    const QString email = ownAddress ? world.email() : QStringLiteral("sara@demo.quorivelta.example");
    const auto out = run(ApiClient::instance().post(
        QStringLiteral("login"), QJsonObject { { "email", email }, { "password", password } }));
    QCOMPARE(!out.failed(), signedIn);
    if (!signedIn)
        return;
    const QJsonObject answer = out.value->toObject();
    QCOMPARE(answer.value("token").toString(), kToken);
    QCOMPARE(answer.value("user").toObject().value("role").toString(),
        account == int(DemoWorld::Account::Teacher) ? QStringLiteral("teacher") : QStringLiteral("learner"));
}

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
    QCOMPARE(messages.last().toObject().value("body").toString(), QStringLiteral("Bis gleich!"));
    QCOMPARE(messages.last().toObject().value("from_user_id").toInt(), 5);
    // Mina's voice note is served by the same server.
    const auto mina = run(api.get("chat_messages", ApiQuery { { "with", 12 } }));
    QVERIFY(!mina.failed());
    const QString audio = mina.value->toObject().value("messages").toArray().last().toObject().value("audio_url").toString();
    QVERIFY2(audio.startsWith(world.server().rootUrl() + "/media/"), qPrintable(audio));

    // Feeding the hungry pet fills its food.
    const auto before = run(api.get("pet_state"));
    QVERIFY(!before.failed());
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
    const auto accepted = run(api.post("course_respond", QJsonObject { { "enrollment_id", 1 }, { "accept", true } }));
    QVERIFY(!accepted.failed());
    const auto roster = run(api.get("course_roster", ApiQuery { { "course_id", 12 } }));
    QVERIFY(!roster.failed());
    QCOMPARE(roster.value->toArray().first().toObject().value("status").toString(), QStringLiteral("accepted"));
}

void DemoWorldTest::playHubFollowsTheDuel()
{
    DemoWorld world(DemoWorld::Account::Learner, kToken, kPassword);
    QVERIFY(world.start());
    useWorld(world, kToken);
    ApiClient &api = ApiClient::instance();
    const auto weekOf = [&api] {
        const auto history = run(api.get("history"));
        const QJsonObject week = history.value->toObject().value("match_stats").toObject().value("week").toObject();
        return week.value("win").toInt() * 100 + week.value("draw").toInt() * 10 + week.value("loss").toInt();
    };
    const auto activeIds = [&api] {
        QList<int> ids;
        for (const QJsonValue &m : run(api.get("active_matches")).value->toArray())
            ids << m.toObject().value("id").toInt();
        return ids;
    };
    QCOMPARE(activeIds(), QList<int> { 7 });
    const int weekBefore = weekOf();
    for (int id : { 101, 102, 103 })
        QVERIFY(!run(api.post("match_answer",
                         QJsonObject { { "match_id", 7 }, { "question_id", id }, { "chosen", 0 }, { "text", "bin" } }))
                     .failed());
    // Won 3 to 2: off the running list, one more win this week, at the top of the history.
    QCOMPARE(activeIds(), QList<int> {});
    QCOMPARE(weekOf(), weekBefore + 100);
    const QJsonObject newest = run(api.get("history")).value->toObject().value("matches").toArray().first().toObject();
    QCOMPARE(newest.value("id").toInt(), 7);
    QCOMPARE(newest.value("outcome").toString(), QStringLiteral("win"));
}

void DemoWorldTest::duoGuess_data()
{
    QTest::addColumn<QList<int>>("cells");
    QTest::addColumn<QString>("phase");
    QTest::addColumn<int>("agentsFound");
    QTest::addColumn<int>("guessesLeft");
    QTest::newRow("an agent: the turn goes on") << QList<int> { 9 } << "guess" << 1 << 2;
    QTest::newRow("a neutral: the turn ends") << QList<int> { 0 } << "clue" << 0 << 0;
    QTest::newRow("the same agent twice counts once") << QList<int> { 9, 9 } << "guess" << 1 << 2;
    QTest::newRow("three agents use the guesses up") << QList<int> { 18, 21, 22 } << "clue" << 3 << 0;
    QTest::newRow("the bomb loses") << QList<int> { 22, 20 } << "lost" << 1 << 2;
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
    QCOMPARE(lobby.value->toObject().value("mine").toArray().first().toObject().value("id").toInt(), 77);
    QCOMPARE(lobby.value->toObject().value("open").toArray().size(), 1);
    for (int cell : cells)
        QVERIFY(!run(api.post("duo", QJsonObject { { "action", "guess" }, { "id", 77 }, { "cell", cell } })).failed());
    const auto state = run(api.get("duo", ApiQuery { { "action", "state" }, { "id", 77 } }));
    QVERIFY(!state.failed());
    const QJsonObject game = state.value->toObject();
    QCOMPARE(game.value("phase").toString(), phase);
    QCOMPARE(game.value("agents_found").toInt(), agentsFound);
    QCOMPARE(game.value("guesses_left").toInt(), guessesLeft);
    // The partner's key shows only once the game is lost.
    QCOMPARE(game.value("partner_key").isString(), phase == QLatin1String("lost"));
}

void DemoWorldTest::petWeather_data()
{
    QTest::addColumn<ApiQuery>("query");
    QTest::addColumn<QString>("city");
    QTest::addColumn<QString>("weather");
    QTest::newRow("a city by the start of its name") << ApiQuery { { "q", "ham" } } << "Hamburg" << "rain";
    QTest::newRow("another city") << ApiQuery { { "q", " Wien " } } << "Wien" << "snow";
    QTest::newRow("one letter finds nothing") << ApiQuery { { "q", "B" } } << "" << "";
    QTest::newRow("an unknown city") << ApiQuery { { "q", "Atlantis" } } << "" << "";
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
    QCOMPARE(out.value->toObject().value("weather").toString(), weather);
    QCOMPARE(world.weatherCity().value("city").toString(), QStringLiteral("Hamburg"));
}

void DemoWorldTest::teacherAnalytics_data()
{
    QTest::addColumn<ApiQuery>("query");
    QTest::addColumn<QStringList>("names");
    QTest::newRow("all") << ApiQuery {} << QStringList { "Sara Ahmadi", "Reza Karimi", "Mina Rahimi" };
    QTest::newRow("A1 only") << ApiQuery { { "level", "A1" } } << QStringList { "Mina Rahimi" };
    QTest::newRow("her course") << ApiQuery { { "course_id", 12 } } << QStringList { "Sara Ahmadi", "Reza Karimi", "Mina Rahimi" };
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
        QVERIFY(!s.toObject().contains("course_ids"));
    }
    QCOMPARE(shown, names);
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
    QCOMPARE(statusOf(run(api.post("question_submit", QJsonObject { { "category_id", 5 }, { "prompt_de", "  " } }))), 422);
    const QJsonArray mine = run(api.get("question_submissions", ApiQuery { { "mine", 1 } })).value->toArray();
    QCOMPARE(mine.size(), 3);
    QCOMPARE(mine.first().toObject().value("prompt_de").toString(), QStringLiteral("Wir ___ morgen nach Berlin."));
    QCOMPARE(mine.first().toObject().value("status").toString(), QStringLiteral("pending"));
    QCOMPARE(mine.first().toObject().value("category_name_fa").toString(), QStringLiteral("گرامر"));
    // The rooms' overview counts the rooms it lists; each opens by its id.
    const QJsonObject rooms = run(api.get("admin_video_calls_overview")).value->toObject().value("sprechen_partner").toObject();
    QCOMPARE(rooms.value("ongoing").toInt(), 1);
    QCOMPARE(rooms.value("ended").toInt(), 1);
    QCOMPARE(rooms.value("recent").toArray().size(), rooms.value("total").toInt());
    const auto room = run(api.get("admin_sprechen_partner_room", ApiQuery { { "id", 9 } }));
    QVERIFY(!room.failed());
    QCOMPARE(room.value->toObject().value("chat").toArray().size(), 2);
    QCOMPARE(statusOf(run(api.get("admin_sprechen_partner_room", ApiQuery { { "id", 404 } }))), 404);
}

QV_TEST(DemoWorldTest)
#include "demo_world_test.moc"
