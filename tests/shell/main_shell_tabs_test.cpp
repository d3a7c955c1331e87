// The shell builds the tab it shows before its first frame and the other four after it: asked
// for or selected earlier, a tab's page is built on the spot.
#include "home/home_pages.h"
#include "quiz/quiz_pages.h"
#include "shell/shell_fixture.h"
#include "social/social_pages.h"
#include "support/qv_test.h"
#include "vocab/vocab_pages.h"

#include <QStackedWidget>

class MainShellTabsTest : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void onlyTheShownTabIsBuiltBeforeTheFirstPaint();
    void theOtherTabsFollowTheFirstPaint();
    void aTabSelectedEarlyIsBuiltAtOnce();
};

using shelltest::ShellEnv;

void MainShellTabsTest::onlyTheShownTabIsBuiltBeforeTheFirstPaint()
{
    ShellEnv env;
    QVERIFY(env.ok);
    QVERIFY(env.shell->findChild<HomeTab *>());
    QVERIFY(!env.shell->findChild<PlayHubPage *>());
    QVERIFY(!env.shell->findChild<TrainingHubPage *>());
    QVERIFY(!env.shell->findChild<WordsHubPage *>());
    QVERIFY(!env.shell->findChild<RankingPage *>());
    // Each tab keeps its place in the stack all the same.
    QCOMPARE(env.shell->findChild<QStackedWidget *>(QStringLiteral("tabStack"))->count(), 5);
    QCOMPARE(env.shell->currentPage(), env.shell->findChild<HomeTab *>());
}

void MainShellTabsTest::theOtherTabsFollowTheFirstPaint()
{
    ShellEnv env;
    QVERIFY(env.ok);
    env.nav.show();
    QTRY_VERIFY(env.shell->findChild<RankingPage *>());
    QVERIFY(env.shell->findChild<PlayHubPage *>());
    QVERIFY(env.shell->findChild<TrainingHubPage *>());
    QVERIFY(env.shell->findChild<WordsHubPage *>());
    auto *stack = env.shell->findChild<QStackedWidget *>(QStringLiteral("tabStack"));
    QCOMPARE(stack->count(), 5);
    for (int i = 0; i < 5; ++i)
        QCOMPARE(stack->widget(i), env.shell->findChild<QWidget *>(QStringLiteral("tabPage%1").arg(i)));
    // Still on the home tab, each page built once.
    QCOMPARE(env.shell->currentPage(), stack->widget(0));
    QCOMPARE(env.shell->findChildren<TrainingHubPage *>().size(), 1);
}

void MainShellTabsTest::aTabSelectedEarlyIsBuiltAtOnce()
{
    ShellEnv env;
    QVERIFY(env.ok);
    env.shell->state()->selectTab(2);
    auto *training = env.shell->findChild<TrainingHubPage *>();
    QVERIFY(training);
    QCOMPARE(env.shell->currentPage(), training);
    QCOMPARE(env.shell->findChild<QStackedWidget *>(QStringLiteral("tabStack"))->indexOf(training), 2);
    QVERIFY(!env.shell->findChild<WordsHubPage *>());
    // Asked for, a tab not shown yet is built too, in its own place.
    QVERIFY(qobject_cast<WordsHubPage *>(env.shell->tabPage(3)));
    QCOMPARE(env.shell->findChild<QStackedWidget *>(QStringLiteral("tabStack"))->indexOf(env.shell->tabPage(3)), 3);
    QCOMPARE(env.shell->currentPage(), training);
}

QV_TEST(MainShellTabsTest)
#include "main_shell_tabs_test.moc"
