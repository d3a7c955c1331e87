// The lifecycle source the polling screens follow: the platform's states mapped to resumed,
// inactive and paused, one signal per change, and the test setter that holds the platform off.
#include "core/app_lifecycle.h"
#include "support/qv_test.h"

#include <QSignalSpy>
#include <QWidget>

class AppLifecycleTest : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void mapping_data();
    void mapping();
    void oneSignalPerChange();
    void minimisedWindowPauses();
};

void AppLifecycleTest::mapping_data()
{
    QTest::addColumn<int>("platform");
    QTest::addColumn<int>("state");
    QTest::newRow("active") << int(Qt::ApplicationActive) << int(AppLifecycle::State::resumed);
    QTest::newRow("inactive") << int(Qt::ApplicationInactive) << int(AppLifecycle::State::inactive);
    QTest::newRow("hidden") << int(Qt::ApplicationHidden) << int(AppLifecycle::State::paused);
    QTest::newRow("suspended") << int(Qt::ApplicationSuspended) << int(AppLifecycle::State::paused);
}

void AppLifecycleTest::mapping()
{
    QFETCH(int, platform);
    QFETCH(int, state);
    QCOMPARE(int(AppLifecycle::fromApplicationState(Qt::ApplicationState(platform))), state);
}

void AppLifecycleTest::oneSignalPerChange()
{
    AppLifecycle &life = AppLifecycle::instance();
    life.setState(AppLifecycle::State::resumed);
    QSignalSpy changed(&life, &AppLifecycle::changed);
    QSignalSpy paused(&life, &AppLifecycle::paused);
    QSignalSpy resumed(&life, &AppLifecycle::resumed);
    QSignalSpy inactive(&life, &AppLifecycle::inactive);
    life.setState(AppLifecycle::State::resumed);
    QCOMPARE(changed.count(), 0);
    life.setState(AppLifecycle::State::inactive);
    life.setState(AppLifecycle::State::paused);
    life.setState(AppLifecycle::State::paused);
    life.setState(AppLifecycle::State::resumed);
    QCOMPARE(changed.count(), 3);
    QCOMPARE(inactive.count(), 1);
    QCOMPARE(paused.count(), 1);
    QCOMPARE(resumed.count(), 1);
    QCOMPARE(life.state(), AppLifecycle::State::resumed);
    life.followPlatform();
}

// The only window minimised pauses the polls whatever the platform says of the application's
// focus; shown again, they resume.
void AppLifecycleTest::minimisedWindowPauses()
{
    AppLifecycle &life = AppLifecycle::instance();
    life.followPlatform();
    QWidget window;
    window.resize(200, 100);
    window.show();
    QVERIFY(QTest::qWaitForWindowExposed(&window));
    QTRY_VERIFY(life.state() != AppLifecycle::State::paused);
    window.showMinimized();
    QTRY_COMPARE(life.state(), AppLifecycle::State::paused);
    window.showNormal();
    QTRY_VERIFY(life.state() != AppLifecycle::State::paused);
}

QV_TEST(AppLifecycleTest)
#include "app_lifecycle_test.moc"
