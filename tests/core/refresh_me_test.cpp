#include "core/core_fixture.h"
#include "support/qv_test.h"

using coretest::Reply;

// Reloading the user record: a fresh answer replaces it, a stored copy served while the server
// cannot be reached never does (it is older than the record in memory).
class RefreshMeTest : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void reload_data();
    void reload();
};

void RefreshMeTest::reload_data()
{
    QTest::addColumn<bool>("serverAnswers");
    QTest::addColumn<int>("goal");
    QTest::newRow("fresh answer replaces the record") << true << 100;
    QTest::newRow("stored copy leaves the record") << false << 50;
}

void RefreshMeTest::reload()
{
    QFETCH(bool, serverAnswers);
    QFETCH(int, goal);
    coretest::Fixture f;
    QVERIFY(f.started && f.initState());
    f.server.setDefault(Reply::ok(QJsonArray{}));
    AppState &s = AppState::instance();
    ApiClient::instance().setToken(QStringLiteral("tok"));
    s.setUserAndNotify(QJsonObject{{"id", 7}, {"daily_goal_xp", 20}});
    // An earlier reload stored the record with goal 20.
    f.server.on("me", Reply::ok(QJsonObject{{"id", 7}, {"daily_goal_xp", 20}}));
    QVERIFY(!apitest::runVoid(s.refreshMe()).error);
    // The goal changed since (confirmed by the server).
    s.setUserAndNotify(QJsonObject{{"id", 7}, {"daily_goal_xp", 50}});
    f.server.on("me", serverAnswers ? Reply::ok(QJsonObject{{"id", 7}, {"daily_goal_xp", 100}}) : Reply::drop());
    QVERIFY(!apitest::runVoid(s.refreshMe()).error);
    QCOMPARE(int(s.user()->map().value("daily_goal_xp").toInt()), goal);
    ApiClient::instance().setToken(std::nullopt);
}

QV_TEST(RefreshMeTest)
#include "refresh_me_test.moc"
