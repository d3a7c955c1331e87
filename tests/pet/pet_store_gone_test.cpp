// A pet request whose answer comes after the pet store it started with went (the store is made
// afresh, as between two sessions of the tests): the answer goes to the store that is there now,
// never to the one that went.
#include "pet_fixture.h"
#include "support/qv_test.h"

#include <cstring>
#include <functional>
#include <memory>
#include <vector>

using namespace pettest;

class PetStoreGoneTest : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void answerAfterTheStoreWent_data();
    void answerAfterTheStoreWent();
};

void PetStoreGoneTest::answerAfterTheStoreWent_data()
{
    QTest::addColumn<QString>("action");
    QTest::addColumn<QJsonObject>("answer");
    QTest::addColumn<std::function<QCoro::Task<void>()>>("call");
    QTest::newRow("a lesson answer") << QStringLiteral("pet_answer")
                                     << QJsonObject { { "correct", true }, { "pet", named("Server") } }
                                     << std::function<QCoro::Task<void>()>([]() -> QCoro::Task<void> {
                                            co_await PetService::answer(QStringLiteral("t-1"), 0, QStringLiteral("de"));
                                        });
    QTest::newRow("a care action") << QStringLiteral("pet_feed") << named("Server")
                                   << std::function<QCoro::Task<void>()>([]() -> QCoro::Task<void> {
                                          co_await PetService::feed(QStringLiteral("tea"));
                                      });
    QTest::newRow("the pet's state") << QStringLiteral("pet_state") << named("Server")
                                     << std::function<QCoro::Task<void>()>([]() -> QCoro::Task<void> {
                                            co_await PetService::fetchState(9);
                                        });
    QTest::newRow("the store's own load") << QStringLiteral("pet_state") << named("Server")
                                          << std::function<QCoro::Task<void>()>([]() -> QCoro::Task<void> {
                                                 co_await PetStore::instance().load(7);
                                             });
}

void PetStoreGoneTest::answerAfterTheStoreWent()
{
    QFETCH(QString, action);
    QFETCH(QJsonObject, answer);
    QFETCH(std::function<QCoro::Task<void>()>, call);
    Fixture f;
    AppState::instance().setUserAndNotify(userRecord(7));
    f.server.on(action, Reply::ok(answer).heldBack());
    QCoro::Task<void> running = call();
    QTRY_COMPARE(f.server.count(action), 1);
    PetStore::resetInstance();
    // The memory of the store that went stays taken (and scribbled on), so the new store is not
    // made at its address, where a reference kept across the wait would seem to work.
    std::vector<std::unique_ptr<char[]>> taken;
    for (int i = 0; i < 8; ++i) {
        taken.emplace_back(new char[sizeof(PetStore)]);
        std::memset(taken.back().get(), 0xA5, sizeof(PetStore));
    }
    PetStore::instance().followAppUser();
    QVERIFY(!PetStore::instance().state());
    QCOMPARE(f.server.releaseHeld(), 1);
    qvtest::awaitTask(std::move(running));
    QVERIFY(PetStore::instance().state());
    QCOMPARE(PetStore::instance().state()->name(), QStringLiteral("Server"));
    QCOMPARE(PetStore::instance().userId(), qint64(7));
}

QV_TEST(PetStoreGoneTest)
#include "pet_store_gone_test.moc"
