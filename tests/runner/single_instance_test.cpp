/*
 * Plays several program starts inside one process by giving several SingleInstance objects the
 * same temporary folder. Claiming comes first and settles the role, then the first instance
 * listens, and a later one hands its arguments over and gets a window id back. The hand-overs that
 * expect an answer run on a worker thread, because the test's own thread must keep its event loop
 * turning for the first instance to reply. The last two tests check which folders are accepted,
 * using real permission bits and environment variables.
 */
#include "single_instance.h"
#include "support/qv_test.h"

#include <QDataStream>
#include <QElapsedTimer>
#include <QFile>
#include <QLocalSocket>
#include <QTemporaryDir>
#include <QtConcurrent>
#include <sys/stat.h>

namespace {

// A hand-over from another thread, as a later start would do it, while this thread's event
// loop lets the first instance answer.
struct HandOver {
    QFuture<bool> result;
    quint64 windowId = 0;
    // The worker writes windowId through the captured this, so the object must stay where it is,
    // neither copied nor moved, until the future has finished. The later instance must live that
    // long too.
    HandOver(SingleInstance *later, const QStringList &arguments, int timeoutMs = 3000)
    {
        result = QtConcurrent::run([later, arguments, timeoutMs, this] {
            return later->handOver(arguments, timeoutMs, &windowId);
        });
    }
    bool wait()
    {
        // The 6000 ms outlast the default hand-over limit of 3000, so a hand-over that gives up
        // still ends in here and yields its own false. result() would block on an unfinished
        // future, hence the order of the two operands.
        return QTest::qWaitFor([this] { return result.isFinished(); }, 6000) && result.result();
    }
};

} // namespace

class SingleInstanceTest : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void secondClaimSeesTheFirst();
    void oldLockOfARunningInstanceIsNotStale();
    void handOverDeliversArgumentsExactly();
    void handOverGivesUpWhenNobodyAnswers();
    void garbageOnTheSocketIsDropped_data();
    void garbageOnTheSocketIsDropped();
    void onlyPrivateFoldersAreUsed();
    void runtimeFolderThatOthersCanEnterIsNotUsed();
};

void SingleInstanceTest::secondClaimSeesTheFirst()
{
    QTemporaryDir dir;
    SingleInstance first(dir.path());
    QCOMPARE(first.claim(), SingleInstance::Role::First);
    SingleInstance second(dir.path());
    QCOMPARE(second.claim(), SingleInstance::Role::Second);
    first.release();
    // The second instance is still alive here, so this also shows that a refused claim keeps
    // nothing locked.
    SingleInstance third(dir.path());
    QCOMPARE(third.claim(), SingleInstance::Role::First);

    // No safe folder: the program runs, unprotected.
    QCOMPARE(SingleInstance(QString()).claim(), SingleInstance::Role::Unprotected);
}

void SingleInstanceTest::oldLockOfARunningInstanceIsNotStale()
{
    QTemporaryDir dir;
    SingleInstance first(dir.path());
    QCOMPARE(first.claim(), SingleInstance::Role::First);
    // The app has been running for an hour.
    QFile lock(first.lockPath());
    QVERIFY(lock.open(QIODevice::ReadOnly));
    // setFileTime needs the file to be open. A lock judged by its age alone would now look
    // abandoned, and the later claim would come out as First.
    QVERIFY(lock.setFileTime(QDateTime::currentDateTime().addSecs(-3600), QFileDevice::FileModificationTime));
    lock.close();
    SingleInstance later(dir.path());
    QCOMPARE(later.claim(), SingleInstance::Role::Second);
}

void SingleInstanceTest::handOverDeliversArgumentsExactly()
{
    QTemporaryDir dir;
    SingleInstance first(dir.path());
    QCOMPARE(first.claim(), SingleInstance::Role::First);
    QList<QStringList> received;
    QVERIFY(first.listen([&received](const QStringList &arguments) -> quint64 {
        received << arguments;
        return 0x1234abcdULL;
    }));

    SingleInstance later(dir.path());
    QCOMPARE(later.claim(), SingleInstance::Role::Second);
    // Each entry breaks a different shortcut: the empty string and the space are lost when
    // arguments are joined and split, and the non-Latin letters with a zero-width non-joiner when
    // the text is narrowed to 8 bits.
    const QStringList arguments{QStringLiteral("quorivelta://word/Haus"), QString(), QStringLiteral("two words"),
                                QStringLiteral("Stra\u00dfe \u0645\u06cc\u200c\u0634\u0648\u062f")};
    HandOver handOver(&later, arguments);
    QVERIFY(handOver.wait());
    QCOMPARE(handOver.windowId, 0x1234abcdULL);
    QCOMPARE(received, QList<QStringList>{arguments});

    // An empty list must still reach the handler: the count rises from 1 to 2, which tells it
    // apart from a hand-over that was dropped.
    HandOver none(&later, {});
    QVERIFY(none.wait());
    QCOMPARE(received.size(), 2);
    QVERIFY(received.last().isEmpty());
}

void SingleInstanceTest::handOverGivesUpWhenNobodyAnswers()
{
    QTemporaryDir dir;
    SingleInstance first(dir.path());
    QCOMPARE(first.claim(), SingleInstance::Role::First); // holds the lock, not listening yet
    SingleInstance later(dir.path());
    QElapsedTimer clock;
    clock.start();
    // Called directly on this thread, since no answer is expected. The bound of 2000 ms below
    // leaves a slow machine room beyond the 400 ms limit.
    QVERIFY(!later.handOver({QStringLiteral("x")}, 400));
    QVERIFY2(clock.elapsed() < 2000, "the hand-over wait is not bounded");
}

void SingleInstanceTest::garbageOnTheSocketIsDropped_data()
{
    QTest::addColumn<QByteArray>("bytes");
    QTest::newRow("text") << QByteArray("GET / HTTP/1.0\r\n\r\n");
    QByteArray hugeCount;
    {
        QDataStream out(&hugeCount, QIODevice::WriteOnly);
        // Just 8 bytes are sent: no argument follows the count of 4294967280, so the reader cannot
        // wait for the list to be complete.
        out << quint32(0x51565331) << quint32(0xfffffff0); // a valid start claiming 4 billion arguments
    }
    QTest::newRow("list count of four billion") << hugeCount;
}

void SingleInstanceTest::garbageOnTheSocketIsDropped()
{
    QFETCH(QByteArray, bytes);
    QTemporaryDir dir;
    SingleInstance first(dir.path());
    QCOMPARE(first.claim(), SingleInstance::Role::First);
    int calls = 0;
    QVERIFY(first.listen([&calls](const QStringList &) -> quint64 {
        ++calls;
        return 1;
    }));

    QLocalSocket stranger;
    stranger.connectToServer(first.serverName());
    QVERIFY(stranger.waitForConnected(2000));
    stranger.write(bytes);
    stranger.flush();
    // This wait also runs the event loop in which the first instance reads the bytes. The test
    // never closes the socket itself, so the disconnection has to come from the other end.
    QTRY_COMPARE_WITH_TIMEOUT(stranger.state(), QLocalSocket::UnconnectedState, 5000);
    QCOMPARE(calls, 0);

    // The first instance still answers a real later start.
    SingleInstance later(dir.path());
    HandOver handOver(&later, {QStringLiteral("ok")});
    QVERIFY(handOver.wait());
    QCOMPARE(calls, 1);
}

void SingleInstanceTest::onlyPrivateFoldersAreUsed()
{
    QTemporaryDir parent;
    const QString path = SingleInstance::privateFolderIn(parent.path());
    QVERIFY(!path.isEmpty());
    QVERIFY(SingleInstance::isPrivateFolder(path));
    QFileInfo info(path);
    QCOMPARE(info.permissions() & (QFile::ReadGroup | QFile::WriteGroup | QFile::ExeGroup | QFile::ReadOther
                                   | QFile::WriteOther | QFile::ExeOther),
             QFile::Permissions());
    QCOMPARE(SingleInstance::privateFolderIn(parent.path()), path); // found again next time

    // Someone made it readable for others (or made it for us): not used.
    QVERIFY(::chmod(QFile::encodeName(path).constData(), 0755) == 0);
    QVERIFY(SingleInstance::privateFolderIn(parent.path()).isEmpty());

    // A link to a private folder is not the folder.
    QTemporaryDir target;
    const QString link = parent.filePath(QStringLiteral("link"));
    QVERIFY(QFile::link(target.path(), link));
    // Checked first so that the refusal of the link below can only come from its being a link, not
    // from the target's permissions.
    QVERIFY(SingleInstance::isPrivateFolder(target.path()));
    QVERIFY(!SingleInstance::isPrivateFolder(link));
    QVERIFY(!SingleInstance::isPrivateFolder(parent.filePath(QStringLiteral("missing"))));
}

void SingleInstanceTest::runtimeFolderThatOthersCanEnterIsNotUsed()
{
    QTemporaryDir runtime;
    QTemporaryDir temp;
    // The environment belongs to the whole process, so the old values are kept before anything is
    // changed.
    const QByteArray oldRuntime = qgetenv("XDG_RUNTIME_DIR");
    const QByteArray oldTemp = qgetenv("TMPDIR");
    qputenv("TMPDIR", QFile::encodeName(temp.path()));
    qputenv("XDG_RUNTIME_DIR", QFile::encodeName(runtime.path()));
    QCOMPARE(SingleInstance::defaultFolder(), runtime.path());

    QVERIFY(::chmod(QFile::encodeName(runtime.path()).constData(), 0777) == 0);
    // The same variables are set as in the call before. Just the folder's mode differs, so the
    // permissions must be looked at again on each call.
    const QString fallback = SingleInstance::defaultFolder();
    QVERIFY(fallback.startsWith(temp.path() + QStringLiteral("/quorivelta-")));
    QVERIFY(SingleInstance::isPrivateFolder(fallback));

    qputenv("XDG_RUNTIME_DIR", oldRuntime);
    qputenv("TMPDIR", oldTemp);
    // qgetenv gives an empty array for an unset variable too, and putting that back would leave
    // the variable set but empty.
    if (oldTemp.isEmpty())
        qunsetenv("TMPDIR");
    if (oldRuntime.isEmpty())
        qunsetenv("XDG_RUNTIME_DIR");
}

QV_TEST(SingleInstanceTest)
#include "single_instance_test.moc"
