// The app's stop: whatever a worker is writing is finished on its own connection before the
// main connection closes, the write-ahead log is checkpointed, and the periodic work ends.
#include "db/local_db.h"
#include "db/pack_import.h"
#include "shell/boot.h"
#include "shell/notification_poller.h"
#include "state/analytics_tracker.h"
#include "support/qv_test.h"
#include "support/test_env.h"

#include <QCoroTask>
#include <QFile>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <SQLiteCpp/Database.h>

namespace {

// A question is a positional array without keys, so the order of the values is the format. The 3
// equals the id of the one category that writeLargePack puts in the pack.
QJsonArray question(qint64 id)
{
    return QJsonArray { id, 3, QStringLiteral("خانه"), QStringLiteral("choice"), QStringLiteral("Frage"),
        QStringLiteral("Question"), QStringLiteral("سوال"), QJsonArray { "a", "b" }, QJsonValue(),
        QJsonArray { "A", "B" }, 1, QJsonValue(), QStringLiteral("fa"), QStringLiteral("en"), QStringLiteral("de"),
        QJsonValue(), 8, 30, 77, QStringLiteral("hint"), 0 };
}

// A level big enough that the import is still on its worker when the stop comes.
QString writeLargePack(const QString &dir, int questions)
{
    // Ids run from 1 to questions without gap or repeat, so the number of rows in the table can
    // later be compared with the argument.
    QJsonArray list;
    for (int i = 1; i <= questions; ++i)
        list.append(question(i));
    const QJsonObject data { { "categories",
                                 QJsonArray { QJsonObject { { "id", 3 }, { "slug", "alltag" }, { "name_fa", "روزمره" },
                                     { "name_de", "Alltag" }, { "sort", 1 } } } },
        { "questions", list }, { "vocab", QJsonArray {} }, { "version", "v1" } };
    const QString path = dir + QStringLiteral("/pack_A1.json");
    QFile f(path);
    // A pack that cannot be written is reported as an empty path, which the caller checks before
    // importing.
    if (!f.open(QIODevice::WriteOnly))
        return {};
    f.write(QJsonDocument(QJsonObject { { "success", true }, { "data", data } }).toJson(QJsonDocument::Compact));
    // f is closed and flushed on leaving the function, so the caller reads the full size from
    // disk.
    return path;
}

} // namespace

class AppStopTest : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void stopWaitsForTheWorkerThenClosesTheDatabase();
    void stopEndsThePeriodicWork();
};

void AppStopTest::stopWaitsForTheWorkerThenClosesTheDatabase()
{
    qvtest::TempSupportDir support;
    // Drops an instance left by an earlier test, so the database opened next is this test's own.
    LocalDb::resetInstance();
    QCoro::waitFor(LocalDb::instance().open(QStringLiteral("de")));
    QVERIFY(LocalDb::instance().isOpen());
    LocalDb::instance().setMeta(QStringLiteral("setup_done"), QStringLiteral("1"));
    const QString dbPath = LocalDb::instance().filePath();
    const QString pack = writeLargePack(support.path(), 20000);
    QVERIFY(!pack.isEmpty());

    // The task starts at once and is deliberately not awaited: stopApp has to meet an import that
    // is still going.
    auto import = runPackImport(dbPath, pack, QStringLiteral("A1"), QFileInfo(pack).size());
    stopApp();

    // The import committed before the stop returned; its completion reaches the caller later.
    QVERIFY(!LocalDb::instance().isOpen());
    // Either state will do: SQLite normally removes the log when the last connection closes, and a
    // truncating checkpoint leaves it with 0 bytes.
    QVERIFY2(
        !QFileInfo::exists(dbPath + QStringLiteral("-wal")) || QFileInfo(dbPath + QStringLiteral("-wal")).size() == 0,
        "the write-ahead log was not checkpointed");
    {
        SQLite::Database db(dbPath.toStdString(), SQLite::OPEN_READONLY);
        QCOMPARE(db.execAndGet("PRAGMA integrity_check").getString(), std::string("ok"));
        // An import cut short by the stop would leave fewer than 20000 rows.
        QCOMPARE(db.execAndGet("SELECT count(*) FROM questions").getInt(), 20000);
        QCOMPARE(db.execAndGet("SELECT value FROM meta WHERE key = 'setup_done'").getString(), std::string("1"));
    }
    // waitFor runs the event loop, which delivers the completion held back so far; the empty
    // optional is the expected result of a successful import.
    QCOMPARE(QCoro::waitFor(std::move(import)), std::optional<QString>());

    stopApp(); // twice is harmless
    LocalDb::resetInstance();
}

// This test does not open the database itself, so stopApp is also tried without that preparation.
void AppStopTest::stopEndsThePeriodicWork()
{
    qvtest::TempSupportDir support;
    AnalyticsTracker::resetInstance();
    AnalyticsTracker::instance().start();
    QVERIFY(AnalyticsTracker::instance().started());
    NotificationPoller::instance().start();
    stopApp();
    QVERIFY(!AnalyticsTracker::instance().started());
    QVERIFY(!NotificationPoller::instance().isActive());
    // Both singletons are dropped while support still exists, as it is destroyed last on leaving
    // the function.
    AnalyticsTracker::resetInstance();
    LocalDb::resetInstance();
}

QV_TEST(AppStopTest)
#include "app_stop_test.moc"
