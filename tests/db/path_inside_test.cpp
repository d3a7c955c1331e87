// Which stored file names lie inside a folder (before anything is deleted by them).
#include "db/path_inside.h"
#include "support/qv_test.h"

class PathInsideTest : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void inside_data();
    void inside();
};

void PathInsideTest::inside_data()
{
    QTest::addColumn<QString>("file");
    QTest::addColumn<QString>("folder");
    QTest::addColumn<bool>("expected");
    QTest::newRow("a file in it") << "/data/my_videos/5/1.mp4" << "/data/my_videos/5" << true;
    QTest::newRow("folder with a slash") << "/data/my_videos/5/1.mp4" << "/data/my_videos/5/" << true;
    // A folder does not lie inside itself, so a stored name equal to the folder can't pass as one
    // of its files.
    QTest::newRow("the folder itself") << "/data/my_videos/5" << "/data/my_videos/5" << false;
    // The text /data/my_videos/55 starts with /data/my_videos/5, so a plain prefix check would
    // accept it; the match must end at a slash.
    QTest::newRow("a sibling with the same start") << "/data/my_videos/55/1.mp4" << "/data/my_videos/5" << false;
    // Resolved, this is /data/my_videos/6/1.mp4, although the unresolved text starts with the
    // folder.
    QTest::newRow("out through ..") << "/data/my_videos/5/../6/1.mp4" << "/data/my_videos/5" << false;
    QTest::newRow("elsewhere") << "/etc/passwd" << "/data/my_videos/5" << false;
    QTest::newRow("empty file") << "" << "/data/my_videos/5" << false;
    // Taken as a prefix, an empty folder would match any file.
    QTest::newRow("empty folder") << "/data/x" << "" << false;
}

void PathInsideTest::inside()
{
    QFETCH(QString, file);
    QFETCH(QString, folder);
    QFETCH(bool, expected);
    QCOMPARE(isPathInside(file, folder), expected);
}

QV_TEST(PathInsideTest)
#include "path_inside_test.moc"
