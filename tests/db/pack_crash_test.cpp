// A pack import killed in the middle of its transaction: the database file stays sound and keeps
// the level as it was before. The import runs in a child process (this executable again, with
// the class PackCrashChild), which says on stdout when it is inside the transaction and then
// waits to be killed.
#include "db/pack_import.h"
#include "db_fixture.h"
#include "support/qv_test.h"

#include <QCoreApplication>
#include <QFile>
#include <QJsonArray>
#include <QJsonDocument>
#include <QProcess>
#include <csignal>
#include <cstdio>
#include <sqlite3.h>
#include <unistd.h>

using namespace dbtest;

namespace {

const char kChildEnv[] = "QV_PACK_CRASH_CHILD";
const char kMidLine[] = "inside-import-transaction";

QByteArray packBytes(int questions, const QString &version)
{
    QJsonArray list;
    for (int i = 1; i <= questions; ++i)
        list.append(QJsonArray{i, 3, QJsonValue(), "choice", QStringLiteral("Frage %1").arg(i), QJsonValue(), QJsonValue(),
                               QJsonArray{"a", "b"}, QJsonValue(), QJsonValue(), 0, QJsonValue(), QJsonValue(),
                               QJsonValue(), QJsonValue(), QJsonValue(), QJsonValue(), QJsonValue(), QJsonValue(),
                               QJsonValue(), 0});
    const QJsonObject data{{"categories", QJsonArray{QJsonObject{{"id", 3}, {"slug", "alltag"}}}},
                           {"questions", list},
                           {"vocab", QJsonArray{}},
                           {"version", version}};
    return QJsonDocument(QJsonObject{{"success", true}, {"data", data}}).toJson(QJsonDocument::Compact);
}

QString writeFile(const QString &path, const QByteArray &bytes)
{
    QFile f(path);
    if (!f.open(QIODevice::WriteOnly | QIODevice::Truncate) || f.write(bytes) != bytes.size())
        return QString();
    return path;
}

int g_inserts = 0;

// Row hook of every connection the child opens: after some new questions are written, the
// transaction is open and unfinished; say so and wait for the parent's kill.
void onRowChange(void *, int op, const char *, const char *table, sqlite3_int64)
{
    if (op != SQLITE_INSERT || qstrcmp(table, "questions") != 0 || ++g_inserts != 200)
        return;
    std::fputs(kMidLine, stdout);
    std::fputs("\n", stdout);
    std::fflush(stdout);
    for (;;)
        pause();
}

int installHook(sqlite3 *db, char **, const sqlite3_api_routines *)
{
    sqlite3_update_hook(db, onRowChange, nullptr);
    return SQLITE_OK;
}

} // namespace

class PackCrashChild : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void importUntilKilled()
    {
        const QByteArray paths = qgetenv(kChildEnv);
        if (paths.isEmpty())
            QSKIP("runs only as the child of PackCrashTest");
        const QList<QByteArray> parts = paths.split('\n');
        QCOMPARE(parts.size(), 2);
        sqlite3_auto_extension(reinterpret_cast<void (*)()>(installHook));
        const QString dbPath = QString::fromUtf8(parts[0]);
        const QString packPath = QString::fromUtf8(parts[1]);
        importPackFile(dbPath, packPath, QStringLiteral("A1"), QFile(packPath).size());
        QFAIL("the import finished without being killed");
    }
};

class PackCrashTest : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void killedImportKeepsThePreviousLevel();
};

void PackCrashTest::killedImportKeepsThePreviousLevel()
{
    OpenDb env;
    const QString dbPath = LocalDb::instance().filePath();
    const QString v1 = writeFile(env.folder() + QStringLiteral("/v1.json"), packBytes(100, QStringLiteral("v1")));
    QVERIFY(!importPackFile(dbPath, v1, QStringLiteral("A1"), QFile(v1).size()));
    const QString v2 = writeFile(env.folder() + QStringLiteral("/v2.json"), packBytes(3000, QStringLiteral("v2")));
    QVERIFY(!v2.isEmpty());

    QProcess child;
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    environment.insert(QString::fromLatin1(kChildEnv), dbPath + QLatin1Char('\n') + v2);
    child.setProcessEnvironment(environment);
    child.setProcessChannelMode(QProcess::SeparateChannels);
    child.start(QCoreApplication::applicationFilePath(), {QStringLiteral("-class"), QStringLiteral("PackCrashChild")});
    QVERIFY(child.waitForStarted());
    bool inside = false;
    QByteArray seen;
    while (!inside && child.state() == QProcess::Running && child.waitForReadyRead(60000)) {
        seen += child.readAllStandardOutput();
        inside = seen.contains(kMidLine);
    }
    QVERIFY2(inside, seen.constData());
    child.kill();
    QVERIFY(child.waitForFinished(30000));
    QCOMPARE(child.exitStatus(), QProcess::CrashExit);

    // A fresh connection, as the next start of the app would open it.
    LocalDb::instance().close();
    auto db = openOfflineDb(dbPath);
    QCOMPARE(text(*db, "PRAGMA integrity_check"), QStringLiteral("ok"));
    QCOMPARE(text(*db, "SELECT version FROM packs WHERE level = 'A1'"), QStringLiteral("v1"));
    QCOMPARE(count(*db, "SELECT COUNT(*) FROM questions WHERE level = 'A1'"), qint64(100));
    QCOMPARE(count(*db, "SELECT MAX(id) FROM questions"), qint64(100));
}

QV_TEST(PackCrashChild)
QV_TEST(PackCrashTest)
#include "pack_crash_test.moc"
