/*
 * Checks which items Outbox::removeOwn may take back by uid and which it must leave alone. Both
 * tests begin with a RemovableFixture, which resets the Outbox singleton and lets the test act as
 * another user by assigning owner. Items go in through addWithUid, whose returned uid is the
 * handle for the removal, and the stored list is read back to see what really left.
 */
#include "api_test_util.h"
#include "core/pref_store.h"
#include "state/client_error.h"
#include "state/outbox.h"
#include "support/qv_test.h"
#include "support/task_wait.h"

#include <QJsonDocument>

using namespace apitest;

namespace {

QJsonObject removablePost(const QString &endpoint)
{
    return QJsonObject { { QStringLiteral("kind"), QStringLiteral("post") }, { QStringLiteral("endpoint"), endpoint },
        { QStringLiteral("body"), QJsonObject { { QStringLiteral("vocab_id"), 1 } } } };
}

QStringList removableEndpoints()
{
    QStringList out;
    for (const QJsonObject &item : Outbox::instance().load())
        out << item.value(QStringLiteral("endpoint")).toString();
    return out;
}

struct RemovableFixture : Fixture {
    RemovableFixture()
    {
        Outbox::resetInstance();
        resetClientErrorReports();
        // The lambda reads owner at each call, so assigning f.owner is enough to switch the user.
        // It captures the fixture, hence the reset in the destructor.
        Outbox::instance().setOwnerSource([this] { return owner; });
    }
    ~RemovableFixture() { Outbox::resetInstance(); }
    QString owner = QStringLiteral("u:1");
};

} // namespace

class OutboxRemoveTest : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void removesOnlyTheOwnersItem();
    void keepsTheItemBeingSent();
};

void OutboxRemoveTest::removesOnlyTheOwnersItem()
{
    RemovableFixture f;
    Outbox &box = Outbox::instance();
    const Outbox::Added a = box.addWithUid(removablePost(QStringLiteral("a")));
    const Outbox::Added b = box.addWithUid(removablePost(QStringLiteral("b")));
    QVERIFY(a.stored && b.stored);
    QVERIFY(!a.uid.isEmpty() && a.uid != b.uid);
    // The stored item is an ordinary one, with its owner and uid.
    const QJsonObject first = box.load().first();
    QCOMPARE(first.value("uid").toString(), a.uid);
    QCOMPARE(first.value("owner").toString(), QStringLiteral("u:1"));
    QVERIFY(first.contains("at"));

    f.owner = QStringLiteral("u:2");
    // Knowing the uid is not enough: u:2 gets false and the list keeps both items.
    QVERIFY(!box.removeOwn(a.uid));
    QCOMPARE(removableEndpoints(), (QStringList { "a", "b" }));
    f.owner = QStringLiteral("u:1");
    QVERIFY(box.removeOwn(a.uid));
    // A uid already removed returns false, and so does an empty one.
    QVERIFY(!box.removeOwn(a.uid));
    QVERIFY(!box.removeOwn(QString()));
    QCOMPARE(removableEndpoints(), QStringList { "b" });
    QCOMPARE(box.count(), 1);
}

void OutboxRemoveTest::keepsTheItemBeingSent()
{
    RemovableFixture f;
    QVERIFY(f.started);
    f.server.on("slow", Reply::ok().heldBack());
    Outbox &box = Outbox::instance();
    const Outbox::Added added = box.addWithUid(removablePost(QStringLiteral("slow")));
    auto flushing = box.flush();
    // The request has to be at the server before removeOwn is tried. The held reply keeps the item
    // in sending until releaseHeld.
    QTRY_COMPARE(f.server.count("slow"), 1);
    // On its way: it may already have reached the server, so it is not taken back.
    QVERIFY(!box.removeOwn(added.uid));
    QCOMPARE(f.server.releaseHeld(), 1);
    QCOMPARE(qvtest::awaitTask(std::move(flushing)), 1);
    QVERIFY(box.load().isEmpty());
}

QV_TEST(OutboxRemoveTest)
#include "outbox_remove_test.moc"
