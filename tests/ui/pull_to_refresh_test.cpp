// The kit's pull-to-refresh on a scroll area: which drags refresh, that the row under the finger
// loses its tap once the drag pulls, one refresh at a time, and the mark while it runs.
#include "support/qv_test.h"
#include "ui/kit/kit_style.h"
#include "ui/kit/pull_to_refresh.h"

#include <QCoroSignal>
#include <QMouseEvent>
#include <QPointer>
#include <QPushButton>
#include <QScrollArea>
#include <QScrollBar>
#include <QVBoxLayout>

namespace {

// A refresh the test lets end when it says so.
class RefreshGate : public QObject {
    Q_OBJECT
public:
    int runs = 0;
    QCoro::Task<void> work()
    {
        ++runs;
        co_await qCoro(this, &RefreshGate::open);
    }
Q_SIGNALS:
    void open();
};

struct PullBench {
    PullBench()
    {
        area.resize(360, 400);
        auto *column = new QWidget;
        auto *col = new QVBoxLayout(column);
        for (int i = 0; i < 30; ++i) {
            auto *b = new QPushButton(QStringLiteral("row %1").arg(i));
            b->setMinimumHeight(48);
            QObject::connect(b, &QPushButton::clicked, [this] { ++clicks; });
            col->addWidget(b);
        }
        area.setWidget(column);
        area.setWidgetResizable(true);
        pull = new PullToRefresh(&area, [this] { return gate.work(); });
        area.show();
        if (!QTest::qWaitForWindowExposed(&area))
            QTest::qFail("the scroll area was not shown", __FILE__, __LINE__);
        row = area.widget()->findChildren<QPushButton *>().at(1);
    }
    // A press on the second row, moves by (dx, dy) in steps, and a release where the moves ended.
    void drag(int dx, int dy)
    {
        const QPoint start = row->rect().center();
        QTest::mousePress(row, Qt::LeftButton, {}, start);
        const int steps = 6;
        for (int i = 1; i <= steps; ++i) {
            const QPoint at = start + QPoint(dx * i / steps, dy * i / steps);
            QMouseEvent move(QEvent::MouseMove, at, row->mapToGlobal(at), Qt::NoButton, Qt::LeftButton, Qt::NoModifier);
            QApplication::sendEvent(row, &move);
        }
        QTest::mouseRelease(row, Qt::LeftButton, {}, start + QPoint(dx, dy));
    }
    QScrollArea area;
    RefreshGate gate;
    PullToRefresh *pull = nullptr;
    QPushButton *row = nullptr;
    int clicks = 0;
};

} // namespace

class PullToRefreshTest : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void drags_data()
    {
        QTest::addColumn<int>("dx");
        QTest::addColumn<int>("dy");
        QTest::addColumn<bool>("scrolledDown");
        QTest::addColumn<bool>("refreshes");
        QTest::addColumn<int>("clicks");
        // The mark travels half the way after the first few pixels: 2 × 64 + 8 is the line.
        QTest::newRow("down past the line") << 0 << 180 << false << true << 0;
        QTest::newRow("down, a little sideways") << 30 << 180 << false << true << 0;
        QTest::newRow("down, short of the line") << 0 << 100 << false << false << 0;
        QTest::newRow("down while scrolled down") << 0 << 180 << true << false << 0;
        QTest::newRow("sideways") << 180 << 20 << false << false << 0;
        QTest::newRow("up") << 0 << -180 << false << false << 0;
        QTest::newRow("a tap") << 0 << 0 << false << false << 1;
        QTest::newRow("a tremble") << 3 << 5 << false << false << 1;
    }
    void drags()
    {
        QFETCH(int, dx);
        QFETCH(int, dy);
        QFETCH(bool, scrolledDown);
        QFETCH(bool, refreshes);
        QFETCH(int, clicks);
        PullBench b;
        if (scrolledDown) {
            b.area.verticalScrollBar()->setValue(40);
            b.row = b.area.widget()->findChildren<QPushButton *>().at(3);
        }
        b.drag(dx, dy);
        QCOMPARE(b.gate.runs, refreshes ? 1 : 0);
        QCOMPARE(b.pull->isRefreshing(), refreshes);
        QCOMPARE(b.pull->isPulling(), false);
        // Once the drag pulled, the row under it was told the press went elsewhere.
        QCOMPARE(b.clicks, clicks);
        QVERIFY(!b.row->isDown());
        if (refreshes) {
            QVERIFY(b.pull->indicator()->isVisible());
            Q_EMIT b.gate.open();
            QTRY_VERIFY(!b.pull->isRefreshing());
        }
        QTRY_VERIFY(!b.pull->indicator()->isVisible());
        QCOMPARE(b.pull->pullDistance(), 0.0);
    }

    void markFollowsThePull()
    {
        PullBench b;
        const QPoint start = b.row->rect().center();
        QTest::mousePress(b.row, Qt::LeftButton, {}, start);
        QList<qreal> seen;
        for (int dy : {20, 60, 120, 400}) {
            const QPoint at = start + QPoint(0, dy);
            QMouseEvent move(QEvent::MouseMove, at, b.row->mapToGlobal(at), Qt::NoButton, Qt::LeftButton, Qt::NoModifier);
            QApplication::sendEvent(b.row, &move);
            seen << b.pull->pullDistance();
        }
        QVERIFY(b.pull->isPulling());
        QVERIFY(b.pull->indicator()->isVisible());
        QVERIFY(seen[0] < seen[1] && seen[1] < seen[2]);
        // Half the way, and no further than the limit however far the finger goes.
        QCOMPARE(seen[1], qreal(60 - PullToRefresh::kSlopPx) / 2);
        QCOMPARE(seen[3], qreal(PullToRefresh::kMaxPullPx));
        QTest::mouseRelease(b.row, Qt::LeftButton, {}, start + QPoint(0, 400));
        QCOMPARE(b.gate.runs, 1);
        Q_EMIT b.gate.open();
        QTRY_VERIFY(!b.pull->indicator()->isVisible());
    }

    void oneRefreshAtATime()
    {
        PullBench b;
        b.drag(0, 200);
        QCOMPARE(b.gate.runs, 1);
        // A second pull, and a refresh asked for by code, while the first runs.
        b.drag(0, 200);
        b.pull->refresh();
        QCOMPARE(b.gate.runs, 1);
        Q_EMIT b.gate.open();
        QTRY_VERIFY(!b.pull->isRefreshing());
        b.drag(0, 200);
        QCOMPARE(b.gate.runs, 2);
        Q_EMIT b.gate.open();
        QTRY_VERIFY(!b.pull->isRefreshing());
    }

    void aFingerPullsToo()
    {
        PullBench b;
        auto *screen = QTest::createTouchDevice();
        const QPoint start = b.row->mapTo(b.area.window(), b.row->rect().center());
        QTest::touchEvent(b.area.window(), screen).press(0, start);
        for (int dy = 20; dy <= 200; dy += 20)
            QTest::touchEvent(b.area.window(), screen).move(0, start + QPoint(0, dy));
        QTest::touchEvent(b.area.window(), screen).release(0, start + QPoint(0, 200));
        QTRY_COMPARE(b.gate.runs, 1);
        QCOMPARE(b.clicks, 0);
        Q_EMIT b.gate.open();
        QTRY_VERIFY(!b.pull->isRefreshing());
    }

    void theMarkGoesWithTheList()
    {
        QPointer<QWidget> mark;
        {
            PullBench b;
            b.drag(0, 200);
            mark = b.pull->indicator();
            QVERIFY(mark);
        }
        // The area, its mark and the spin went; the refresh that never ended touches nothing.
        QVERIFY(!mark);
    }
};

QV_TEST(PullToRefreshTest)
#include "pull_to_refresh_test.moc"
