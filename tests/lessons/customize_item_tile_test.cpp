/*
 * Checks a tile's size, its fade and lock mark, the corner that mark sits in, and its taps. The
 * size and corner tests take their cases from the _data function of the same name, and run once
 * per row. The tests share no state, as each builds its own tile.
 */
#include "ui/learning/course_home/customize_item_tile.h"
#include "support/qv_test.h"

#include <QGraphicsOpacityEffect>
#include <QLabel>

class CustomizeItemTileTest : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void sizes_data();
    void sizes();
    void selectedAndLocked();
    void lockCorner_data();
    void lockCorner();
    void tapsRunWhenLocked();
};

void CustomizeItemTileTest::sizes_data()
{
    QTest::addColumn<int>("width");
    QTest::addColumn<bool>("square");
    QTest::newRow("avatar") << 54 << true;
    QTest::newRow("frame") << 78 << false;
}

void CustomizeItemTileTest::sizes()
{
    QFETCH(int, width);
    QFETCH(bool, square);
    // Five lines make the child tall: the square tile must still be 54 high, while the other must
    // grow to at least the child's height.
    auto *child = new QLabel(QStringLiteral("A\nB\nC\nD\nE"));
    CustomizeItemTile tile(false, false, {}, child, width);
    tile.adjustSize();
    QCOMPARE(tile.width(), width);
    if (square)
        QCOMPARE(tile.height(), 54);
    else
        QVERIFY(tile.height() >= child->sizeHint().height());
}

void CustomizeItemTileTest::selectedAndLocked()
{
    CustomizeItemTile tile(true, true, {}, new QLabel(QStringLiteral("x")), 54);
    QVERIFY(tile.isSelected());
    QVERIFY(tile.isLocked());
    auto *fade = qobject_cast<QGraphicsOpacityEffect *>(tile.graphicsEffect());
    QVERIFY(fade);
    QCOMPARE(fade->opacity(), 0.45);
    QVERIFY(!tile.lockRect().isEmpty());

    // Selection alone brings neither the fade nor a lock area; both come from the locked flag.
    CustomizeItemTile open(true, false, {}, new QLabel(QStringLiteral("x")), 54);
    QVERIFY(!open.graphicsEffect());
    QVERIFY(open.lockRect().isEmpty());
}

void CustomizeItemTileTest::lockCorner_data()
{
    QTest::addColumn<bool>("rightToLeft");
    QTest::addColumn<double>("left");
    // The left edge is the width less the 5 inset and the 12 mark: 78 - 5 - 12 = 61. Right to
    // left, only the inset remains.
    QTest::newRow("left to right: top right") << false << 78.0 - 5 - 12;
    QTest::newRow("right to left: top left") << true << 5.0;
}

void CustomizeItemTileTest::lockCorner()
{
    QFETCH(bool, rightToLeft);
    QFETCH(double, left);
    CustomizeItemTile tile(false, true, {}, new QLabel(QStringLiteral("x")), 78);
    tile.setLayoutDirection(rightToLeft ? Qt::RightToLeft : Qt::LeftToRight);
    tile.resize(78, 60);
    QCOMPARE(tile.lockRect(), QRectF(left, 5, 12, 12));
}

void CustomizeItemTileTest::tapsRunWhenLocked()
{
    int taps = 0;
    CustomizeItemTile tile(
        false, true, [&taps] { ++taps; }, nullptr, 54);
    tile.show();
    // The click hits the middle of the 54 tile, which has no child here, and the handler runs
    // although the tile is locked.
    QTest::mouseClick(&tile, Qt::LeftButton, {}, QPoint(27, 27));
    QCOMPARE(taps, 1);
}

QV_TEST(CustomizeItemTileTest)
#include "customize_item_tile_test.moc"
