#include "api/outbox.h"
#include "api_test_util.h"
#include "core/client_error.h"
#include "core/pref_store.h"
#include "support/qv_test.h"

#include <QJsonArray>
#include <QJsonDocument>

using namespace apitest;

namespace {

QJsonObject postItem(const QString &endpoint)
{
    QJsonObject body;
    body.insert(QStringLiteral("name"), endpoint);
    return QJsonObject{{QStringLiteral("kind"), QStringLiteral("post")}, {QStringLiteral("endpoint"), endpoint},
                       {QStringLiteral("body"), body}};
}

QStringList queued()
{
    QStringList out;
    for (const QJsonObject &item : Outbox::instance().load())
        out << (item.contains(QStringLiteral("endpoint")) ? item.value(QStringLiteral("endpoint")).toString()
                                                           : item.value(QStringLiteral("kind")).toString());
    return out;
}

// A fresh Outbox owned by a user the test switches between.
struct OutboxFixture : Fixture {
    OutboxFixture()
    {
        Outbox::resetInstance();
        resetClientErrorReports();
        Outbox::instance().setOwnerSource([this] { return owner; });
    }
    ~OutboxFixture() { Outbox::resetInstance(); }
    QString owner = QStringLiteral("u:1");
};

} // namespace

class OutboxTest : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void firstItemFailure_data();
    void firstItemFailure();
    void examReplayContinuesTheAttempt();
    void examWithoutPayEndpointOpensExamPay();
    void concurrentFlushReturnsZero();
    void itemsWaitForTheirOwnUser();
    void unknownKindStaysAndIsReportedOnce();
    void unreadableQueueIsEmpty();
};

void OutboxTest::firstItemFailure_data()
{
    QTest::addColumn<Reply>("first");
    QTest::addColumn<bool>("timeout");
    QTest::addColumn<int>("sent");
    QTest::addColumn<QStringList>("left");
    QTest::addColumn<int>("reports");
    const QStringList both{QStringLiteral("a_post"), QStringLiteral("b_post")};
    QTest::newRow("server error keeps and stops") << Reply::fail(QStringLiteral("boom"), 500) << false << 0 << both << 0;
    QTest::newRow("time-out keeps") << Reply::ok().delayed(3000) << true << 0 << both << 0;
    QTest::newRow("unreachable keeps") << Reply::drop() << false << 0 << both << 0;
    QTest::newRow("401 keeps for after sign-in") << Reply::fail(QStringLiteral("login"), 401) << false << 0 << both << 0;
    QTest::newRow("refused is dropped with a report")
        << Reply::fail(QStringLiteral("invalid"), 422) << false << 1 << QStringList() << 1;
}

void OutboxTest::firstItemFailure()
{
    QFETCH(Reply, first);
    QFETCH(bool, timeout);
    QFETCH(int, sent);
    QFETCH(QStringList, left);
    QFETCH(int, reports);
    OutboxFixture f;
    QVERIFY(f.started);
    if (timeout) {
        ApiClient::Limits limits;
        limits.post = std::chrono::milliseconds(300);
        ApiClient::instance().setLimits(limits);
    }
    f.server.on(QStringLiteral("a_post"), first);
    f.server.on(QStringLiteral("b_post"), Reply::ok());
    Outbox &outbox = Outbox::instance();
    QCoro::waitFor(outbox.add(postItem(QStringLiteral("a_post"))));
    QCoro::waitFor(outbox.add(postItem(QStringLiteral("b_post"))));
    QCOMPARE(outbox.count(), 2);
    const int before = clientErrorReportCount();

    const auto result = run(outbox.flush());
    QVERIFY(!result.error);
    QCOMPARE(*result.value, sent);
    QCOMPARE(queued(), left);
    QCOMPARE(outbox.count(), int(left.size()));
    QCOMPARE(clientErrorReportCount() - before, reports);
    QCOMPARE(f.server.count(QStringLiteral("b_post")), sent);
    QVERIFY(!outbox.flushing());
}

void OutboxTest::examReplayContinuesTheAttempt()
{
    OutboxFixture f;
    QVERIFY(f.started);
    f.server.enqueue(QStringLiteral("exam_pay"), Reply::ok(QJsonObject{{QStringLiteral("payment_id"), 77}}));
    f.server.on(QStringLiteral("lesen_submit"), Reply::ok());
    f.server.enqueue(QStringLiteral("exam_finish"), Reply::fail(QStringLiteral("later"), 503));
    f.server.on(QStringLiteral("exam_finish"), Reply::ok());
    QList<ApiFields> uploads;
    Outbox::instance().setUploader([&uploads](QString, QString, QString, ApiFields fields) -> QCoro::Task<QJsonObject> {
        uploads << fields;
        co_return QJsonObject();
    });

    const QJsonArray steps{
        QJsonObject{{QStringLiteral("endpoint"), QStringLiteral("lesen_submit")},
                    {QStringLiteral("body"), QJsonObject{{QStringLiteral("submission_id"), QJsonValue::Null},
                                                         {QStringLiteral("answers"), QJsonArray{1, 2}}}}},
        QJsonObject{{QStringLiteral("upload"), true}, {QStringLiteral("endpoint"), QStringLiteral("speak_upload")},
                    {QStringLiteral("file"), QStringLiteral("/x/a.m4a")}, {QStringLiteral("field"), QStringLiteral("audio")},
                    {QStringLiteral("fields"), QJsonObject{{QStringLiteral("submission_id"), 0}}}},
        QJsonObject{{QStringLiteral("endpoint"), QStringLiteral("exam_finish")},
                    {QStringLiteral("body"), QJsonObject{{QStringLiteral("note"), QStringLiteral("x")}}}},
    };
    const QJsonObject exam{{QStringLiteral("kind"), QStringLiteral("exam")}, {QStringLiteral("exam_type"), QStringLiteral("lesen")},
                           {QStringLiteral("exam_id"), 5}, {QStringLiteral("steps"), steps}};
    QCoro::waitFor(Outbox::instance().add(exam));

    auto first = run(Outbox::instance().flush());
    QCOMPARE(*first.value, 0);
    QCOMPARE(Outbox::instance().count(), 1);
    QCOMPARE(Outbox::instance().load().first().value(QStringLiteral("attempt_id")).toInt(), 77);

    auto second = run(Outbox::instance().flush());
    QCOMPARE(*second.value, 1);
    QCOMPARE(Outbox::instance().count(), 0);
    // One attempt, and the steps before the failure were not sent again.
    QCOMPARE(f.server.count(QStringLiteral("exam_pay")), 1);
    QCOMPARE(f.server.count(QStringLiteral("lesen_submit")), 1);
    QCOMPARE(uploads.size(), 1);
    QCOMPARE(f.server.count(QStringLiteral("exam_finish")), 2);
    QCOMPARE(f.server.last(QStringLiteral("lesen_submit")).json().value(QStringLiteral("submission_id")).toInt(), 77);
    QCOMPARE(uploads.first().first().second.toString(), QStringLiteral("77"));
    // A body without a placeholder goes unchanged.
    QCOMPARE(f.server.last(QStringLiteral("exam_finish")).json(), QJsonObject({{QStringLiteral("note"), QStringLiteral("x")}}));
}

void OutboxTest::examWithoutPayEndpointOpensExamPay()
{
    OutboxFixture f;
    QVERIFY(f.started);
    f.server.on(QStringLiteral("sprechen_pay"), Reply::ok(QJsonObject{{QStringLiteral("submission_id"), 9}}));
    f.server.on(QStringLiteral("sprechen_done"), Reply::ok());
    const QJsonObject exam{{QStringLiteral("kind"), QStringLiteral("exam")}, {QStringLiteral("exam_type"), QStringLiteral("sprechen")},
                           {QStringLiteral("exam_id"), 3}, {QStringLiteral("pay_endpoint"), QStringLiteral("sprechen_pay")},
                           {QStringLiteral("pay_body"), QJsonObject{{QStringLiteral("x"), 1}}},
                           {QStringLiteral("steps"), QJsonArray{QJsonObject{{QStringLiteral("endpoint"), QStringLiteral("sprechen_done")},
                                                                            {QStringLiteral("body"), QJsonObject{{QStringLiteral("payment_id"), 0}}}}}}};
    QCoro::waitFor(Outbox::instance().add(exam));
    QCOMPARE(*run(Outbox::instance().flush()).value, 1);
    QCOMPARE(f.server.last(QStringLiteral("sprechen_pay")).json(), QJsonObject({{QStringLiteral("x"), 1}}));
    QCOMPARE(f.server.last(QStringLiteral("sprechen_done")).json().value(QStringLiteral("payment_id")).toInt(), 9);

    f.server.on(QStringLiteral("exam_pay"), Reply::ok(QJsonObject{{QStringLiteral("payment_id"), 4}}));
    QJsonObject plain = exam;
    plain.remove(QStringLiteral("pay_endpoint"));
    plain.remove(QStringLiteral("pay_body"));
    QCoro::waitFor(Outbox::instance().add(plain));
    QCOMPARE(*run(Outbox::instance().flush()).value, 1);
    QCOMPARE(f.server.last(QStringLiteral("exam_pay")).json(),
             QJsonObject({{QStringLiteral("exam_type"), QStringLiteral("sprechen")}, {QStringLiteral("exam_id"), 3}}));
}

void OutboxTest::concurrentFlushReturnsZero()
{
    OutboxFixture f;
    QVERIFY(f.started);
    f.server.on(QStringLiteral("a_post"), Reply::ok().delayed(200));
    QCoro::waitFor(Outbox::instance().add(postItem(QStringLiteral("a_post"))));
    int firstResult = -1;
    auto body = [&]() -> QCoro::Task<void> { firstResult = co_await Outbox::instance().flush(); };
    auto firstRun = body(); // the closure outlives its coroutine
    QVERIFY(Outbox::instance().flushing());
    QCOMPARE(*run(Outbox::instance().flush()).value, 0);
    QCoro::waitFor(std::move(firstRun));
    QCOMPARE(firstResult, 1);
    QCOMPARE(f.server.count(QStringLiteral("a_post")), 1);
}

void OutboxTest::itemsWaitForTheirOwnUser()
{
    OutboxFixture f;
    QVERIFY(f.started);
    f.server.on(QStringLiteral("a_post"), Reply::ok());
    f.server.on(QStringLiteral("b_post"), Reply::ok());
    QCoro::waitFor(Outbox::instance().add(postItem(QStringLiteral("a_post"))));
    f.owner = QStringLiteral("u:2");
    QCoro::waitFor(Outbox::instance().add(postItem(QStringLiteral("b_post"))));

    QCOMPARE(*run(Outbox::instance().flush()).value, 1);
    QCOMPARE(f.server.count(QStringLiteral("a_post")), 0);
    QCOMPARE(queued(), QStringList{QStringLiteral("a_post")});

    f.owner = QStringLiteral("g:guest-x");
    QCOMPARE(*run(Outbox::instance().flush()).value, 0);
    f.owner = QStringLiteral("u:1");
    QCOMPARE(*run(Outbox::instance().flush()).value, 1);
    QCOMPARE(f.server.count(QStringLiteral("a_post")), 1);
    QCOMPARE(Outbox::instance().count(), 0);
}

void OutboxTest::unknownKindStaysAndIsReportedOnce()
{
    OutboxFixture f;
    QVERIFY(f.started);
    f.server.on(QStringLiteral("b_post"), Reply::ok());
    QCoro::waitFor(Outbox::instance().add(QJsonObject{{QStringLiteral("kind"), QStringLiteral("hologram")}}));
    QCoro::waitFor(Outbox::instance().add(postItem(QStringLiteral("b_post"))));
    const int before = clientErrorReportCount();
    QCOMPARE(*run(Outbox::instance().flush()).value, 1);
    QCOMPARE(*run(Outbox::instance().flush()).value, 0);
    QCOMPARE(clientErrorReportCount() - before, 1);
    QCOMPARE(queued(), QStringList{QStringLiteral("hologram")});
}

void OutboxTest::unreadableQueueIsEmpty()
{
    OutboxFixture f;
    PrefStore::instance().setString(QStringLiteral("qv_outbox_v1"), QStringLiteral("[1, {\"kind\": \"post\"}]"));
    QVERIFY(Outbox::instance().load().isEmpty());
    PrefStore::instance().setString(QStringLiteral("qv_outbox_v1"), QStringLiteral("{"));
    QVERIFY(Outbox::instance().load().isEmpty());
    QCoro::waitFor(Outbox::instance().add(postItem(QStringLiteral("a_post"))));
    QCOMPARE(queued(), QStringList{QStringLiteral("a_post")});
}

QV_TEST(OutboxTest)
#include "outbox_test.moc"
