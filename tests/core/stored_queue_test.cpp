/*
 * Writes raw text under the preference key of one of four stored queues, then lets that queue's
 * own reader load it and checks what is left. Text that is not a JSON array must be moved to a
 * file, reported once and removed from the store, while one bad element inside a good array costs
 * nothing but itself. The test bodies are shared, and a row's queue name picks the key and reader
 * through a lookup, so the same rules hold for the four queues.
 */
#include "core/pref_store.h"
#include "games/word_games_engine.h"
#include "pet/pet_service.h"
#include "state/client_error.h"
#include "state/offline_sync.h"
#include "state/outbox.h"
#include "state/stored_queue.h"
#include "support/qv_test.h"
#include "support/test_env.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QJsonArray>
#include <QJsonDocument>
#include <functional>

namespace {

using Reader = std::function<int()>; // how many items the queue's own reader sees

// Key and reader must belong to the same queue, because the tests write through the key and judge
// the result through the reader.
struct Queue {
    QString key;
    Reader read;
};

// A name that matches none of the three comparisons falls through to the pet queue, so a misspelt
// row name would test that queue without failing here.
Queue queueNamed(const QString &name)
{
    if (name == QLatin1String("outbox"))
        return {QStringLiteral("qv_outbox_v1"), [] { return int(Outbox::instance().load().size()); }};
    if (name == QLatin1String("pending grades"))
        return {QStringLiteral("qv_pending_grades"), [] { return int(readPendingGrades(PrefStore::instance()).size()); }};
    if (name == QLatin1String("game plays"))
        return {QStringLiteral("qv_wg_queue"), [] { return int(WordGamesEngine::instance().loadQueue().size()); }};
    // The pet queue's key is built from an id, so the same 7 has to go to the key and to the
    // reader.
    return {PetService::queueKey(7), [] { return int(PetService::loadQueue(7).size()); }};
}

// A folder that does not exist gives an empty list, so this also works before anything has been
// put aside.
QStringList asideFiles()
{
    return QDir(unreadableQueuesDir()).entryList(QDir::Files);
}

} // namespace

class StoredQueueTest : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void unreadableTextIsKeptAside_data();
    void unreadableTextIsKeptAside();
    void malformedElementDropsOnlyItself_data();
    void malformedElementDropsOnlyItself();
};

void StoredQueueTest::unreadableTextIsKeptAside_data()
{
    QTest::addColumn<QString>("queue");
    QTest::addColumn<QString>("text");
    for (const char *queue : {"outbox", "pending grades", "game plays", "pet actions"}) {
        // The first element is complete, but the text as a whole does not parse, so the expected
        // count is 0, not 1.
        QTest::addRow("%s, cut off", queue) << QString::fromLatin1(queue) << QStringLiteral("[{\"q\":1,\"g\":\"good\"},{\"q\"");
        // This one is valid JSON; it is unreadable as a queue because its top level is not an
        // array.
        QTest::addRow("%s, an object", queue) << QString::fromLatin1(queue) << QStringLiteral("{\"q\":1}");
    }
}

void StoredQueueTest::unreadableTextIsKeptAside()
{
    QFETCH(QString, queue);
    QFETCH(QString, text);
    qvtest::TempSupportDir dir;
    // The rows run in one process, so the report count is set back for the checks below to count
    // this row alone.
    resetClientErrorReports();
    const Queue q = queueNamed(queue);
    QVERIFY(PrefStore::instance().setString(q.key, text));

    QCOMPARE(q.read(), 0);
    const QStringList files = asideFiles();
    QCOMPARE(files.size(), 1);
    QVERIFY2(files.first().startsWith(q.key + QLatin1Char('-')), qPrintable(files.first()));
    QFile aside(unreadableQueuesDir() + QLatin1Char('/') + files.first());
    // The mask keeps just the read and write bits of group and others; an empty result means the
    // kept text is open to neither.
    QCOMPARE(aside.permissions() & (QFileDevice::ReadGroup | QFileDevice::ReadOther | QFileDevice::WriteGroup
                                    | QFileDevice::WriteOther),
             QFileDevice::Permissions());
    QVERIFY(aside.open(QIODevice::ReadOnly));
    QCOMPARE(QString::fromUtf8(aside.readAll()), text);
    QCOMPARE(clientErrorReportCount(), 1);
    // The queue starts empty beside it: reading again reports nothing more, and a new save
    // leaves the kept text alone.
    QVERIFY(!PrefStore::instance().contains(q.key));
    QCOMPARE(q.read(), 0);
    QCOMPARE(clientErrorReportCount(), 1);
    // An empty array is a readable queue, so loading it must neither add a file nor replace the
    // one already kept.
    QVERIFY(PrefStore::instance().setString(q.key, QStringLiteral("[]")));
    QCOMPARE(q.read(), 0);
    QCOMPARE(asideFiles(), files);
}

void StoredQueueTest::malformedElementDropsOnlyItself_data()
{
    QTest::addColumn<QString>("queue");
    QTest::addColumn<int>("seen");
    // The Outbox keeps an element it cannot read (after its items, unsent); the others drop it.
    QTest::newRow("outbox") << QStringLiteral("outbox") << 2;
    QTest::newRow("pending grades") << QStringLiteral("pending grades") << 2;
    QTest::newRow("game plays") << QStringLiteral("game plays") << 2;
    QTest::newRow("pet actions") << QStringLiteral("pet actions") << 2;
}

void StoredQueueTest::malformedElementDropsOnlyItself()
{
    QFETCH(QString, queue);
    QFETCH(int, seen);
    qvtest::TempSupportDir dir;
    resetClientErrorReports();
    const Queue q = queueNamed(queue);
    // Both objects carry the fields of the different queues together, so one list can serve every
    // row.
    const QJsonObject one{{"q", 1}, {"g", "good"}, {"u", "-"}, {"kind", "post"}, {"uid", "a"}, {"a", "feed"}};
    const QJsonObject two{{"q", 2}, {"g", "hard"}, {"u", "-"}, {"kind", "post"}, {"uid", "b"}, {"a", "wash"}};
    // The number 17 sits between two good objects, so a reader that stopped at the first bad
    // element would see 1 item instead of 2.
    const QJsonArray list{one, 17, two};
    QVERIFY(PrefStore::instance().setString(q.key, QString::fromUtf8(QJsonDocument(list).toJson())));
    QCOMPARE(q.read(), seen);
    // A bad element does not make the whole text unreadable: no file is put aside and nothing is
    // reported.
    QVERIFY(asideFiles().isEmpty());
    QCOMPARE(clientErrorReportCount(), 0);
}

QV_TEST(StoredQueueTest)
#include "stored_queue_test.moc"
