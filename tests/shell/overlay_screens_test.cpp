/*
 * Takes screenshots of the main screens for each overlay language, checking on the way that
 * drawer, pages, menu and tour offer really appear. The data rows come from overlayCodes();
 * screens() signs a user in against a fake server, walks through the shell and its pushed pages,
 * then builds separate stages for the menu and the tour. Language, layout direction and tour state
 * belong to the whole process, so cleanup() resets them.
 */
#include "offline/offline_packs_page.h"
#include "shell/guided_tour.h"
#include "shell/menus_support.h"
#include "shell/more_page.h"
#include "shell/shell_fixture.h"
#include "support/qv_test.h"
#include "support/test_env.h"
#include "support/widget_steps.h"
#include "ui/texts/text_tables.h"

#include <QGuiApplication>
#include <QHBoxLayout>
#include <QJsonArray>

using qvtest::shown;
using qvtest::tap;

// The main screens with each overlay language active, left in build/screens to be looked at for
// missing glyphs, right-to-left Arabic and cut-off texts. Rows an overlay leaves out (pet, tour)
// show in English there on purpose.
class OverlayScreensTest : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void screens_data();
    void screens();
    void cleanup();
};

namespace {

// The reading direction the app root gives the language; set on the application too, so the
// sheets and cards that take it from there follow.
void setDirection(QWidget *window, const QString &code)
{
    // Arabic is the one code turned right to left here; any other code gets left to right, which
    // also undoes the direction of an earlier row.
    const Qt::LayoutDirection direction = code == QLatin1String("ar") ? Qt::RightToLeft : Qt::LeftToRight;
    QGuiApplication::setLayoutDirection(direction);
    window->setLayoutDirection(direction);
}

void answerOfflineRoutes(qvtest::FakeApiServer &server)
{
    // Routes without a reply of their own get an empty list. The three offline routes below answer
    // with objects instead, and offline_pack lists two levels, A1 and A2, for the offline page to
    // show.
    server.setDefault(coretest::Reply::ok(QJsonArray {}));
    const QJsonObject versions { { "A1", QJsonObject { { "version", "v2" }, { "count", 3 }, { "vocab_count", 4 } } },
        { "A2", QJsonObject { { "version", "v1" }, { "count", 2 }, { "vocab_count", 4 } } } };
    server.on(QStringLiteral("offline_pack"), coretest::Reply::ok(QJsonObject { { "levels", versions } }));
    server.on(QStringLiteral("offline_exams"), coretest::Reply::ok(QJsonObject {}));
    server.on(QStringLiteral("offline_clips"), coretest::Reply::ok(QJsonObject { { "levels", QJsonObject {} } }));
}

} // namespace

void OverlayScreensTest::screens_data()
{
    QTest::addColumn<QString>("code");
    // The rows follow the overlay tables, so a language added there is photographed without a
    // change here.
    for (const QString &code : texttables::overlayCodes())
        QTest::newRow(qPrintable(code)) << code;
}

void OverlayScreensTest::screens()
{
    QFETCH(QString, code);
    shelltest::ShellEnv env;
    QVERIFY(env.ok);
    answerOfflineRoutes(env.f.server);
    // The language is set before the user signs in and before the window is shown, so the first
    // image is already in that language.
    setUiLanguageCode(code);
    env.signIn(shelltest::userRecord(QStringLiteral("de"), QStringLiteral("Sara")));
    setDirection(&env.nav, code);
    const QSize phone(420, 800);
    env.nav.resize(phone);
    env.nav.show();
    QVERIFY(QTest::qWaitForWindowExposed(&env.nav));
    // QVERIFY2 returns from the lambda, not from screens(): a missing image fails the test, but
    // the remaining screens are still taken.
    const auto shoot = [&](QWidget *window, const QString &name, QSize size) {
        QCoreApplication::processEvents();
        const QString path = qvtest::saveScreenshot(window, QStringLiteral("overlay_") + name, code, size);
        QVERIFY2(QFile::exists(path), qPrintable(path));
    };

    // The names serve as image names only, tabs are selected by index. The order here has to match
    // the order of the shell's tabs, or images get the wrong name.
    const QStringList tabs { "home", "play", "training", "flashcards", "chat" };
    for (int i = 0; i < tabs.size(); ++i) {
        env.shell->state()->selectTab(i);
        shoot(&env.nav, QStringLiteral("shell_") + tabs[i], phone);
    }
    env.shell->state()->selectTab(0);

    env.shell->openDrawer();
    QTRY_VERIFY(env.shell->isDrawerOpen());
    shoot(&env.nav, QStringLiteral("side_nav"), phone);
    env.shell->closeDrawer();
    // The drawer must be gone before the next page is pushed, so that it does not show in later
    // images.
    QTRY_VERIFY(!env.shell->isDrawerOpen());

    auto *more = new MorePage;
    env.nav.push(more);
    QTRY_VERIFY(more->isVisible());
    // The page reads the overlay, not the English underneath.
    if (const QString *title = findOverlayEntry(code, QStringLiteral("more_title")))
        QCOMPARE(more->appBar()->title(), *title);
    shoot(&env.nav, QStringLiteral("more_page"), QSize(420, 1100));
    env.nav.popToFirst();

    auto *offline = new OfflinePacksPage;
    env.nav.push(offline);
    QTRY_VERIFY(shown(offline, QStringLiteral("odDownloadAll")));
    // The download row can be visible before the server has answered, so the image also waits for
    // the pack versions.
    QTRY_VERIFY(offline->state()->packVersions().has_value());
    shoot(&env.nav, QStringLiteral("offline_page"), phone);
    env.nav.popToFirst();

    // The feature menu's group sheet and the tour's offer float over a window of their own.
    {
        menutest::Stage stage;
        setDirection(&stage.window, code);
        stage.home->setStyleSheet(QStringLiteral("#stageHome { background: #1E293B; }"));
        stage.home->setAttribute(Qt::WA_StyledBackground);
        auto *row = new QHBoxLayout(stage.home);
        auto *bar = new FeatureMenuBar(2, Qt::white, {}, [](int) {});
        row->addStretch();
        row->addWidget(bar);
        stage.show();
        FeatureMenuButton *training = nullptr;
        // The button is found by its title key, so the test depends neither on its position in the
        // bar nor on the translated text.
        for (FeatureMenuButton *b : bar->buttons())
            if (b->titleKey() == QLatin1String("pet_group_training"))
                training = b;
        QVERIFY(training);
        tap(training);
        QTRY_VERIFY(shown(&stage.window, QStringLiteral("menuTile_nav_training")));
        shoot(&stage.window, QStringLiteral("feature_menu"), QSize(900, 700));
    }
    {
        menutest::Stage stage;
        setDirection(&stage.window, code);
        new TourHost(stage.nav, &stage.window);
        stage.show();
        // The tour state is shared by the app: setting the offer here is what makes the host show
        // its card in this window, and it is cleared again before the stage goes away.
        tourState().set(TourState::offer());
        QTRY_VERIFY(shown(&stage.window, QStringLiteral("tourOfferYes")));
        shoot(&stage.window, QStringLiteral("tour_offer"), QSize(900, 700));
        tourState().set(std::nullopt);
    }
}

void OverlayScreensTest::cleanup()
{
    // A failed check leaves screens() early, past its own resets, so everything that outlives the
    // window is put back here for the next row.
    QGuiApplication::setLayoutDirection(Qt::LeftToRight);
    tourState().set(std::nullopt);
    setUiLanguageCode(QStringLiteral("en"));
}

QV_TEST(OverlayScreensTest)
#include "overlay_screens_test.moc"
