/*
 * Checks the button that opens the pinyin chart, in a learning language without pinyin and in
 * Chinese. Each test first sets the language in the shared AppState, then builds the button, since
 * its availability depends on that state. The opening test clicks the button inside a PageStack,
 * finds the chart page on top and closes it in one of two ways. Both callbacks write to one list,
 * so their order is checked along with the calls themselves.
 */
#include "lessons/pinyin/pinyin_chart_button.h"
#include "lessons/pinyin/pinyin_chart_page.h"
#include "state/app_state.h"
#include "support/qv_test.h"
#include "support/test_env.h"
#include "ui/kit/app_bar.h"
#include "ui/kit/overlays.h"
#include "ui/texts/text_lookup.h"

#include <QApplication>
#include <QKeyEvent>
#include <QVBoxLayout>

namespace {

enum class ChartClose { backButton, escape };

void chartButtonLearn(LearnLang lang)
{
    // Blocks until the coroutine has finished, so the button built next already sees the new
    // language.
    QCoro::waitFor(AppState::instance().setLearnLang(lang));
}

} // namespace

class PinyinChartButtonTest : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void init() { m_support = std::make_unique<qvtest::TempSupportDir>(); }
    void cleanup()
    {
        // The state goes first, while its support directory still exists; the directory is removed
        // after it.
        AppState::resetInstance();
        m_support.reset();
    }
    void hiddenWithoutPinyin();
    void opensAndReturns_data();
    void opensAndReturns();

private:
    std::unique_ptr<qvtest::TempSupportDir> m_support;
};

void PinyinChartButtonTest::hiddenWithoutPinyin()
{
    chartButtonLearn(LearnLang::de);
    int opened = 0;
    PinyinChartButton button([&opened] { ++opened; });
    QVERIFY(!button.isAvailable());
    QCOMPARE(button.sizeHint(), QSize(0, 0));
    QCOMPARE(button.maximumSize(), QSize(0, 0));
    // The click comes from code, so the zero size can't stop it; the callback has to stay silent
    // by the button's own logic.
    button.click();
    QCOMPARE(opened, 0);
}

void PinyinChartButtonTest::opensAndReturns_data()
{
    QTest::addColumn<ChartClose>("close");
    QTest::newRow("back button") << ChartClose::backButton;
    QTest::newRow("escape") << ChartClose::escape;
}

void PinyinChartButtonTest::opensAndReturns()
{
    QFETCH(ChartClose, close);
    chartButtonLearn(LearnLang::zh);
    QStringList steps;
    auto *root = new QWidget;
    auto *button = new PinyinChartButton([&steps] { steps << "before"; }, [&steps] { steps << "after"; }, root);
    new QVBoxLayout(root);
    root->layout()->addWidget(button);
    PageStack stack(root);
    stack.resize(800, 600);
    stack.show();
    QVERIFY(button->isAvailable());
    QCOMPARE(button->toolTip(), textFor(QStringLiteral("nav_pinyin")));
    button->click();
    auto *page = qobject_cast<PinyinChartPage *>(stack.currentWidget());
    QVERIFY(page);
    // With the page still open the second callback must not have run yet.
    QCOMPARE(steps, QStringList({ "before" }));
    if (close == ChartClose::escape) {
        // The key goes to the stack, not to the page, so the stack has to handle Escape itself.
        QKeyEvent back(QEvent::KeyPress, Qt::Key_Escape, Qt::NoModifier);
        QApplication::sendEvent(&stack, &back);
    } else {
        IconButton *backButton = nullptr;
        for (auto *b : page->appBar()->findChildren<IconButton *>()) {
            if (b->isVisible())
                backButton = b;
        }
        QVERIFY(backButton);
        backButton->click();
    }
    // Closing may end on a later turn of the event loop, so this polls instead of comparing once.
    QTRY_COMPARE(steps, QStringList({ "before", "after" }));
    QCOMPARE(stack.currentWidget(), root);
}

QV_TEST(PinyinChartButtonTest)
#include "pinyin_chart_button_test.moc"
