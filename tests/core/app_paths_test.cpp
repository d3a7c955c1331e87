// The support folder holds a learner's progress, queued answers and cached replies: it is the
// owner's alone, whether the app creates it or finds one an older build left readable.
#include "core/app_paths.h"
#include "support/qv_test.h"

#include <QTemporaryDir>
#include <sys/stat.h>

namespace {

int modeOf(const QString &path)
{
    struct stat s = {};
    return ::stat(QFile::encodeName(path).constData(), &s) == 0 ? int(s.st_mode & 0777) : -1;
}

} // namespace

class AppPathsTest : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void supportFolderIsPrivate_data();
    void supportFolderIsPrivate();
};

void AppPathsTest::supportFolderIsPrivate_data()
{
    QTest::addColumn<bool>("existsBefore");
    QTest::newRow("created") << false;
    QTest::newRow("left readable by an older build") << true;
}

void AppPathsTest::supportFolderIsPrivate()
{
    QFETCH(bool, existsBefore);
    QTemporaryDir home;
    const QString dir = home.filePath(QStringLiteral("share/Quorivelta"));
    if (existsBefore) {
        QVERIFY(QDir().mkpath(dir));
        QVERIFY(::chmod(QFile::encodeName(dir).constData(), 0755) == 0);
    }
    AppPaths::setSupportDir(dir);
    QCOMPARE(AppPaths::supportDir(), dir);
    AppPaths::setSupportDir(QString());
    QCOMPARE(modeOf(dir), 0700);
}

QV_TEST(AppPathsTest)
#include "app_paths_test.moc"
