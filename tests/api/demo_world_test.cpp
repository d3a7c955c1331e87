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

QV_TEST(DemoWorldTest)
#include "demo_world_test.moc"
