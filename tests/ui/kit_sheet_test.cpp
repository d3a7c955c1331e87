/*
 * Builds a bottom ModalOverlay around a SheetHeader whose body is a column of fixed-height blocks,
 * then compares the card's height and the scroll range with the height of the blocks. Some rows
 * add blocks after the overlay is shown, to see that an open sheet grows. Heights are read only
 * after settleEventsAndLayouts(), because Qt posts layout work instead of doing it at once.
 */
#include "support/qv_test.h"
#include "support/widget_steps.h"
#include "ui/kit/elements.h"
#include "ui/kit/overlays.h"

#include <QScrollArea>
#include <QScrollBar>
#include <QVBoxLayout>

// A sheet at the bottom of a window, as the pet's sheets open: its height follows its content up
// to the overlay's cap, and only what does not fit scrolls.
class KitSheetTest : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void heightFollowsContent_data();
    void heightFollowsContent();
};

namespace {

constexpr int kHostHeight = 1000;
constexpr int kBlock = 60;

void addBlocks(QVBoxLayout *col, int n)
{
    for (int i = 0; i < n; ++i) {
        auto *block = new QWidget;
        block->setFixedHeight(kBlock);
        col->addWidget(block);
    }
}

} // namespace

void KitSheetTest::heightFollowsContent_data()
{
    QTest::addColumn<int>("blocks");
    QTest::addColumn<int>("addedLater");
    QTest::addColumn<bool>("scrolls");
    // At 60 a block against a cap of 920, 2 blocks make 120 and 10 make 600, which fit; 20 make
    // 1200 and must scroll. Blocks added later count the same: 4 + 16 = 20.
    QTest::newRow("short") << 2 << 0 << false;
    QTest::newRow("taller than a plain scroll area asks") << 10 << 0 << false;
    QTest::newRow("grows after it is shown") << 2 << 8 << false;
    QTest::newRow("more than the window holds") << 20 << 0 << true;
    QTest::newRow("grows past the window") << 4 << 16 << true;
}

void KitSheetTest::heightFollowsContent()
{
    QFETCH(int, blocks);
    QFETCH(int, addedLater);
    QFETCH(bool, scrolls);
    QWidget host;
    host.resize(800, kHostHeight);
    host.show();
    auto *body = new QWidget;
    auto *col = new QVBoxLayout(body);
    // No margins or spacing, so the body's height is exactly the number of blocks times kBlock.
    col->setContentsMargins(0, 0, 0, 0);
    col->setSpacing(0);
    addBlocks(col, blocks);
    auto *content = new QWidget;
    auto *overlay = new ModalOverlay(&host, content, ModalOverlay::Placement::bottom, 720, QMargins(18, 18, 18, 16));
    auto *contentCol = new QVBoxLayout(content);
    contentCol->setContentsMargins(0, 0, 0, 0);
    auto *sheet = new SheetHeader(QStringLiteral("Sheet"), { body });
    contentCol->addWidget(sheet);
    const int cap = int(kHostHeight * 0.92);
    overlay->card()->setMaximumHeight(cap);
    overlay->show();
    qvtest::settleEventsAndLayouts();
    const int before = overlay->card()->height();
    if (addedLater > 0) {
        addBlocks(col, addedLater);
        qvtest::settleEventsAndLayouts();
        QVERIFY(overlay->card()->height() > before);
    }
    auto *scroll = sheet->findChild<QScrollArea *>();
    QVERIFY(scroll);
    const int total = (blocks + addedLater) * kBlock;
    QVERIFY(overlay->card()->height() <= cap);
    // The scroll bar's maximum is above 0 just when the content is taller than the viewport.
    QCOMPARE(scroll->verticalScrollBar()->maximum() > 0, scrolls);
    // Without scrolling the viewport must hold the blocks whole; with it the card must use all of
    // the cap, not stop short.
    if (!scrolls)
        QVERIFY(scroll->viewport()->height() >= total);
    else
        QCOMPARE(overlay->card()->height(), cap);
}

QV_TEST(KitSheetTest)
#include "kit_sheet_test.moc"
