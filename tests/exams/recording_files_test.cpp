/*
 * Checks the time label and the file deletion that recordings rely on. A table of second counts
 * drives formatMinSec, while deleteFileSync runs on real paths in a temporary folder that each
 * deletion test makes for itself and that is removed when the test returns.
 */
#include "core/recording_files.h"
#include "support/qv_test.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>

#include <stdexcept>

class RecordingFilesTest : public QObject {
    Q_OBJECT
private slots:
    void minSec_data();
    void minSec();
    void deletesOneFile();
    void missingFileIsNoError();
    void folderIsRefused();
};

void RecordingFilesTest::minSec_data()
{
    QTest::addColumn<int>("seconds");
    QTest::addColumn<QString>("expected");
    QTest::newRow("zero") << 0 << "0:00";
    QTest::newRow("single digit") << 9 << "0:09";
    QTest::newRow("five") << 5 << "0:05";
    QTest::newRow("over a minute") << 75 << "1:15";
    QTest::newRow("ten minutes") << 600 << "10:00";
    QTest::newRow("just under an hour") << 3599 << "59:59";
    // Minutes are not carried into hours: 3600 s gives 60 minutes and 0 seconds, and 3725 s gives
    // 62 minutes (3720 s) with 5 seconds left, padded to "05".
    QTest::newRow("an hour") << 3600 << "60:00";
    QTest::newRow("minutes past two digits") << 3725 << "62:05";
    // A negative count is shown as zero, without a minus sign.
    QTest::newRow("negative") << -4 << "0:00";
}

void RecordingFilesTest::minSec()
{
    QFETCH(int, seconds);
    QFETCH(QString, expected);
    QCOMPARE(formatMinSec(seconds), expected);
}

void RecordingFilesTest::deletesOneFile()
{
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("take.m4a"));
    QFile f(path);
    QVERIFY(f.open(QIODevice::WriteOnly));
    f.write("x");
    // Closed first, so the deletion does not meet a handle that is still open.
    f.close();
    deleteFileSync(path);
    QVERIFY(!QFile::exists(path));
}

void RecordingFilesTest::missingFileIsNoError()
{
    QTemporaryDir dir;
    deleteFileSync(dir.filePath(QStringLiteral("gone.m4a")));
    // An empty path counts as nothing to delete. The test has no checks of its own: an exception
    // from either call would fail it.
    deleteFileSync(QString());
}

void RecordingFilesTest::folderIsRefused()
{
    QTemporaryDir dir;
    QVERIFY(QDir(dir.path()).mkdir(QStringLiteral("sub")));
    const QString sub = dir.filePath(QStringLiteral("sub"));
    QVERIFY_THROWS_EXCEPTION(std::runtime_error, deleteFileSync(sub));
    // The exception alone would not show that the folder was left in place.
    QVERIFY(QFileInfo::exists(sub));
}

QV_TEST(RecordingFilesTest)
#include "recording_files_test.moc"
