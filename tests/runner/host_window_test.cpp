/*
 * Runs the real host window with a small probe app and checks its life from creation to close.
 * Create loads the app library, registers the plugins and puts the view into the window, but the
 * app's entry runs later from the event loop, and the window shows itself only once the app has
 * drawn a frame. Most tests therefore create first and then poll for the run or for visibility.
 * Closing goes the other way: the placement is saved, then the engine and the view are destroyed.
 * Two further tests use a library without an entry and the real app.
 */
#include "host_window.h"
#include "support/qv_test.h"
#include "support/test_env.h"
#include "support/test_paths.h"
#include "window_placement.h"

#include <QFontDatabase>
#include <QTemporaryDir>
#include <engine/channel_names.h>
#include <engine/engine.h>
#include <engine/view.h>
#include <engine/view_controller.h>

namespace {

// Assets come from the source tree and the ICU data from the build folder. Only the app library
// differs between tests.
engine::EngineProject projectFor(const QString &appLibrary)
{
    engine::EngineProject p;
    p.assetsPath = qvtest::sourcePath("assets");
    p.icuDataPath = qvtest::buildPath(QV_RUNNER_BIN_DIR "/data/icudtl.dat");
    p.appLibraryPath = appLibrary;
    p.entryArguments = {"quorivelta://word/Haus"};
    return p;
}

// Watches the window: whether it was ever shown before the view had drawn a frame.
class ShowWatcher : public QObject {
public:
    // Has to be attached before Create, or an early show would go unnoticed.
    explicit ShowWatcher(HostWindow *window) : m_window(window) { window->installEventFilter(this); }
    int shows = 0;
    int framesAtFirstShow = -1;

protected:
    bool eventFilter(QObject *, QEvent *event) override
    {
        if (event->type() == QEvent::Show) {
            // Only the first show records the frame count. -1 means that no view controller
            // existed then, which fails a check for at least one frame just as 0 does.
            if (shows++ == 0)
                framesAtFirstShow = m_window->viewController() ? m_window->viewController()->view()->framesDrawn() : -1;
        }
        return false;
    }

private:
    HostWindow *m_window;
};

struct HostFixture {
    QTemporaryDir dir;
    // The order of members matters: the store's path is built from dir, and on destruction the
    // window goes first, while the folder still exists.
    PlacementStore store{dir.filePath(QStringLiteral("Quorivelta.ini"))};
    std::unique_ptr<HostWindow> window;

    explicit HostFixture(const QString &appLibrary = qvtest::buildPath(QV_PROBE_APP))
    {
        window = std::make_unique<HostWindow>(projectFor(appLibrary), dir.path());
        // The store and the plugin folder are set here so that they are in place before a test
        // calls create().
        window->setPlacementStore(store);
        window->setPluginFolder(qvtest::buildPath(QV_RUNNER_BIN_DIR));
    }
    bool create() { return window->Create(QStringLiteral("Quorivelta"), {10, 10}, {1280, 820}); }
    engine::Engine *engine() const { return window->engine(); }
    // Null before the view controller exists and again after a close, so callers use it only in
    // between.
    engine::View *view() const { return window->viewController() ? window->viewController()->view() : nullptr; }
};

// Keeps the probe's view empty until a test asks it to draw.
struct DeferredContent {
    // Tests declare this ahead of the fixture. The variable is then set before the app library is
    // loaded, and it is removed after the window is gone, so the next test starts without it.
    DeferredContent() { qputenv("QV_PROBE_DEFER_CONTENT", "1"); }
    ~DeferredContent() { qunsetenv("QV_PROBE_DEFER_CONTENT"); }
};

// Runs the event loop until the reply is there, so tests can read it like a return value. An error
// reply is thrown, which is why a call expected to fail uses the callback form.
QVariant call(engine::Engine *engine, const char *channel, const char *method, const QVariant &args = {})
{
    return QCoro::waitFor(
        engine->messenger()->invokeMethod(QString::fromLatin1(channel), QString::fromLatin1(method), args));
}

} // namespace

class HostWindowTest : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void shownOnlyAfterTheAppsFirstFrame();
    void firstShowPaintsTheWindowOnce();
    void staysHiddenWhileTheAppDrawsNothing();
    void pluginsRegisteredInOrder();
    void firebaseCoreAnswersOnlyInitialisation();
    void viewFillsTheClientArea();
    void eventTakenByTheViewControllerNeverReachesTheWindow();
    void fontChangeReloadsEngineFonts();
    void closeReleasesEngineAndSavesPlacement();
    void missingEntryFailsCreate();
    void realAppShowsItsBootScreen();
};

void HostWindowTest::shownOnlyAfterTheAppsFirstFrame()
{
    DeferredContent deferred;
    HostFixture f;
    ShowWatcher watcher(f.window.get());
    QVERIFY(f.create());
    QVERIFY(!f.window->isVisible());
    // The entry has run, yet the window must still be hidden: running is not enough without a
    // frame.
    QTRY_VERIFY_WITH_TIMEOUT(f.engine()->hasRun(), 5000);
    QCOMPARE(f.engine()->arguments(), QStringList{QStringLiteral("quorivelta://word/Haus")});
    QCoreApplication::processEvents();
    QVERIFY(!f.window->isVisible());

    call(f.engine(), "qvtest/probe", "showContent");
    QTRY_VERIFY_WITH_TIMEOUT(f.window->isVisible(), 5000);
    // One show in total rules out a window that appeared briefly, hid and then appeared again.
    QCOMPARE(watcher.shows, 1);
    QVERIFY2(watcher.framesAtFirstShow >= 1, "the window was shown before the app had drawn");
}

// Counts the paints a widget receives while its window is on screen (the frame drawn before the
// window shows is not one of them).
class PaintCounter : public QObject {
public:
    explicit PaintCounter(QWidget *widget) : m_widget(widget) { widget->installEventFilter(this); }
    int paints = 0;

protected:
    bool eventFilter(QObject *, QEvent *event) override
    {
        // The filter sits on the view, but the condition looks at the window, because the view
        // paints its first frame while the window is still hidden.
        if (event->type() == QEvent::Paint && m_widget->window()->isVisible())
            ++paints;
        return false;
    }

private:
    QWidget *m_widget;
};

void HostWindowTest::firstShowPaintsTheWindowOnce()
{
    // Showing asks for a repaint of every widget in the window; the first frame on screen takes
    // those in, so the app's first screen is not drawn a second time right after it appears.
    DeferredContent deferred;
    HostFixture f;
    QVERIFY(f.create());
    QTRY_VERIFY_WITH_TIMEOUT(f.engine()->hasRun(), 5000);
    // Attached before the content is requested, so no paint on screen is missed.
    PaintCounter counter(f.view());
    call(f.engine(), "qvtest/probe", "showContent");
    QTRY_VERIFY_WITH_TIMEOUT(f.window->isVisible(), 5000);
    QVERIFY(QTest::qWaitForWindowExposed(f.window.get()));
    QTRY_VERIFY_WITH_TIMEOUT(counter.paints >= 1, 5000);
    // A second paint would be posted and not immediate. These rounds deliver it before the exact
    // count is checked.
    for (int i = 0; i < 5; ++i) {
        QCoreApplication::sendPostedEvents();
        QCoreApplication::processEvents();
    }
    QCOMPARE(counter.paints, 1);
}

void HostWindowTest::staysHiddenWhileTheAppDrawsNothing()
{
    DeferredContent deferred;
    HostFixture f;
    QVERIFY(f.create());
    QTRY_VERIFY_WITH_TIMEOUT(f.engine()->hasRun(), 5000);
    // A forced redraw, fonts reloading, resizes: none of them is a frame of the app's.
    f.window->viewController()->forceRedraw();
    f.engine()->reloadSystemFonts();
    f.window->resize(900, 700);
    // An unwanted show might need several passes through the event loop, so a single check right
    // away would prove little.
    for (int i = 0; i < 20; ++i)
        QCoreApplication::processEvents();
    QVERIFY(!f.window->isVisible());
    // The view's frame count must stay at zero as well, since a forced redraw that counted as a
    // frame would open the window empty.
    QCOMPARE(f.view()->framesDrawn(), 0);
}

void HostWindowTest::pluginsRegisteredInOrder()
{
    HostFixture f;
    QVERIFY(f.create());
    QStringList expected;
    for (const char *name : engine::channels::kPluginOrder)
        expected << QString::fromLatin1(name);
    QCOMPARE(f.engine()->registeredPlugins(), expected);
    // The comparison above uses the same list as the runner and would pass after a reorder of that
    // list. This pins one position by its literal name.
    QCOMPARE(f.engine()->registeredPlugins().at(4), QStringLiteral("firebase_core"));
    // Registered before the app's entry runs, so the app finds every channel.
    QVERIFY(!f.engine()->hasRun());
}

void HostWindowTest::firebaseCoreAnswersOnlyInitialisation()
{
    namespace fc = engine::channels::firebase_core;
    HostFixture f;
    QVERIFY(f.create());
    QVERIFY(f.engine()->messenger()->hasHandler(QString::fromLatin1(fc::kChannel)));
    // Before an app is initialised, the core call succeeds with an empty list and not with an
    // error.
    QCOMPARE(call(f.engine(), fc::kChannel, fc::kInitializeCore).toList(), QVariantList());

    const QVariantMap options{{QStringLiteral("apiKey"), QStringLiteral("k")}};
    const QVariantMap app =
        call(f.engine(), fc::kChannel, fc::kInitializeApp,
             QVariantMap{{QStringLiteral("name"), QStringLiteral("[DEFAULT]")}, {QStringLiteral("options"), options}})
            .toMap();
    QCOMPARE(app.value(QStringLiteral("name")).toString(), QStringLiteral("[DEFAULT]"));
    QCOMPARE(app.value(QStringLiteral("options")).toMap(), options);
    // The second call shows that the handler keeps state: it now lists the app exactly as
    // initializeApp returned it.
    const QVariantList apps = call(f.engine(), fc::kChannel, fc::kInitializeCore).toList();
    QCOMPARE(apps.size(), 1);
    QCOMPARE(apps.first().toMap(), app);

    // The callback form: a failing call is awaited here without the coroutine's throw.
    QString errorCode;
    bool answered = false;
    f.engine()->messenger()->invokeMethod(
        QString::fromLatin1(fc::kChannel), QStringLiteral("Auth#signIn"), QVariant(),
        [&answered](const QVariant &) { answered = true; },
        [&errorCode](const engine::ChannelError &e) { errorCode = e.code; });
    // Waits for either outcome, so an unexpected success ends the wait and fails on the next line
    // with a clear message.
    QTRY_VERIFY_WITH_TIMEOUT(!errorCode.isEmpty() || answered, 5000);
    QVERIFY2(!answered, "an SDK call was answered");
    QCOMPARE(errorCode, QString::fromLatin1(engine::kNotImplemented));
}

void HostWindowTest::viewFillsTheClientArea()
{
    HostFixture f;
    QVERIFY(f.create());
    QCOMPARE(f.view()->parentWidget(), f.window.get());
    QCOMPARE(f.view()->geometry(), f.window->rect());
    QTRY_VERIFY_WITH_TIMEOUT(f.window->isVisible(), 5000);
    f.window->resize(1000, 700);
    // Compared without running the event loop, so the view has to follow within the resize call
    // itself.
    QCOMPARE(f.view()->geometry(), QRect(0, 0, 1000, 700));
}

void HostWindowTest::eventTakenByTheViewControllerNeverReachesTheWindow()
{
    HostFixture f;
    QVERIFY(f.create());
    QTRY_VERIFY_WITH_TIMEOUT(f.window->isVisible(), 5000);
    const QRect before = f.view()->geometry();
    int offered = 0;
    // Returning true takes the event away from the window. Resize and close are taken here and
    // everything else passes on, so the window otherwise works normally.
    f.window->viewController()->setTopLevelEventHook([&offered](QEvent *event) {
        ++offered;
        return event->type() == QEvent::Resize || event->type() == QEvent::Close;
    });
    f.window->resize(1000, 700);
    QVERIFY(offered > 0);
    QCOMPARE(f.view()->geometry(), before); // the window's own resize handling never ran

    // A close the engine takes is not the window's: no placement saved, the engine stays.
    QCloseEvent close;
    // Sends the event directly, so the test sees only how the window handles it. An empty store
    // and a living engine show that the closing steps were skipped.
    QCoreApplication::sendEvent(f.window.get(), &close);
    QVERIFY(f.store.read().isEmpty());
    QVERIFY(f.engine());

    // The hook refers to the local counter, which is destroyed before the fixture, so it is
    // removed before the window goes. The last resize shows that the window handles its events
    // again.
    f.window->viewController()->setTopLevelEventHook({});
    f.window->resize(1100, 720);
    QCOMPARE(f.view()->geometry(), QRect(0, 0, 1100, 720));
}

void HostWindowTest::fontChangeReloadsEngineFonts()
{
    HostFixture f;
    QVERIFY(f.create());
    // Only growth is checked, so several reloads for one font change are accepted.
    const int before = f.engine()->fontReloadCount();
    const int id = QFontDatabase::addApplicationFont(qvtest::sourcePath("assets/fonts/Vazirmatn-Bold.ttf"));
    QVERIFY(id >= 0);
    QTRY_VERIFY_WITH_TIMEOUT(f.engine()->fontReloadCount() > before, 5000);
    // Taken anew, because removing the font must cause a reload of its own.
    const int afterInstall = f.engine()->fontReloadCount();
    QVERIFY(QFontDatabase::removeApplicationFont(id));
    QTRY_VERIFY_WITH_TIMEOUT(f.engine()->fontReloadCount() > afterInstall, 5000);
}

void HostWindowTest::closeReleasesEngineAndSavesPlacement()
{
    HostFixture f;
    QVERIFY(f.create());
    QTRY_VERIFY_WITH_TIMEOUT(f.window->isVisible(), 5000);
    // A QPointer turns null when its object is deleted, so the checks after the close never touch
    // freed memory.
    QPointer<engine::Engine> engine = f.engine();
    QPointer<engine::View> view = f.view();
    bool placementSavedBeforeEngineGone = false;
    // Runs from inside the engine's destruction and reads the store at that moment. The flag
    // becomes true only if all 44 bytes are already written, so a save that came later would leave
    // it false.
    connect(engine.data(), &QObject::destroyed, this,
            [&] { placementSavedBeforeEngineGone = f.store.read().size() == 44; });

    // Everything after this is checked without the event loop, so the engine and the view must be
    // gone when close() returns.
    QVERIFY(f.window->close());
    QVERIFY(!engine);
    QVERIFY(!view);
    QVERIFY(!f.window->viewController());
    QVERIFY(!f.window->isVisible());
    QVERIFY(placementSavedBeforeEngineGone);
}

void HostWindowTest::missingEntryFailsCreate()
{
    HostFixture f(qvtest::buildPath(QV_MISSING_ENTRY_APP));
    ShowWatcher watcher(f.window.get());
    QVERIFY(!f.create());
    QVERIFY(!f.engine());
    // Create has already failed, but a show might still be queued. These rounds would let the
    // watcher see it.
    for (int i = 0; i < 5; ++i)
        QCoreApplication::processEvents();
    QCOMPARE(watcher.shows, 0);
}

void HostWindowTest::realAppShowsItsBootScreen()
{
    HostFixture f(qvtest::buildPath(QV_REAL_APP));
    QVERIFY(f.create());
    QTRY_VERIFY_WITH_TIMEOUT(f.window->isVisible(), 5000);
    QVERIFY(f.view()->content());
    // The boot screen first; by now the boot may have moved on to the root or the failure screen.
    const QStringList startScreens{QStringLiteral("bootScreen"), QStringLiteral("appRoot"),
                                   QStringLiteral("startFailureScreen")};
    // On failure the message is the name of the screen that was found, which tells how far the app
    // had come.
    QVERIFY2(startScreens.contains(f.view()->content()->objectName()), qPrintable(f.view()->content()->objectName()));
    const QString path = qvtest::saveScreenshot(f.window.get(), QStringLiteral("runner_window"), QStringLiteral("en"),
                                                f.window->size());
    QVERIFY(QFile::exists(path));
}

QV_TEST(HostWindowTest)
#include "host_window_test.moc"
