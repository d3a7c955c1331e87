// What the start needs only once leaves the process's resident memory: the app library's
// relocation tables, read whole while the loader binds it, are let go (they come back from the file
// should anything read them again), and the library goes on working.
#include "core/srs_state.h"
#include "core/start_memory.h"
#include "support/qv_test.h"

#include <QFile>

namespace {

// Resident memory backed by files, in bytes (the relocation tables are the library file's pages).
qint64 residentFileBytes()
{
    QFile status(QStringLiteral("/proc/self/status"));
    if (!status.open(QIODevice::ReadOnly))
        return -1;
    for (const QByteArray &line : status.readAll().split('\n')) {
        if (line.startsWith("RssFile:"))
            return line.mid(8).trimmed().split(' ').value(0).toLongLong() * 1024;
    }
    return -1;
}

} // namespace

class StartMemoryTest : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void relocationTablesLeaveResidentMemory();
};

void StartMemoryTest::relocationTablesLeaveResidentMemory()
{
#if !defined(__linux__) || !defined(__GLIBC__)
    QSKIP("the tables are let go on Linux with the GNU C library only");
#else
    const qint64 before = residentFileBytes();
    QVERIFY(before > 0);
    const std::size_t released = releaseRelocationTables();
    // The app library binds thousands of symbols: its tables are hundreds of kilobytes.
    QVERIFY2(released > 100 * 1024, qPrintable(QString::number(released)));
    const qint64 after = residentFileBytes();
    QVERIFY2(after <= before - qint64(released) / 2,
        qPrintable(
            QStringLiteral("%1 -> %2 KB, %3 KB let go").arg(before / 1024).arg(after / 1024).arg(released / 1024)));

    // A second call finds the same tables, with nothing left to let go.
    QCOMPARE(releaseRelocationTables(), released);
    QVERIFY(residentFileBytes() <= after + 64 * 1024);

    // The library still runs: a call slot bound only now reads its table back from the file.
    const SrsState reviewed = SrsState {}.next(u"good");
    QCOMPARE(reviewed.reps, qint64(1));
    QCOMPARE(srsStrength(0, u"again"), 0);
#endif
}

QV_TEST(StartMemoryTest)
#include "start_memory_test.moc"
