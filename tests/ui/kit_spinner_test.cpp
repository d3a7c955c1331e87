// The kit's spinner: its frames run only while it is shown and animations are on, its arc turns
// by the clock, and a spinner centred on a host follows the host's size.
#include "support/qv_test.h"
#include "ui/kit/kit_style.h"
#include "ui/kit/spinner.h"

#include <QStackedWidget>

class KitSpinnerTest : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void cleanup();
    void frames_data();
    void frames();
    void turnsWhileShown();
    void centredOnHost();
};

void KitSpinnerTest::cleanup()
{
    kit::MotionSettings::instance().setTestRunForTest(std::nullopt);
    kit::setReducedMotion(false);
}

void KitSpinnerTest::frames_data()
{
    QTest::addColumn<bool>("animate");
    QTest::addColumn<bool>("reduced");
    QTest::addColumn<QString>("how");
    QTest::addColumn<bool>("turning");
    QTest::newRow("shown") << true << false << "shown" << true;
    QTest::newRow("never shown") << true << false << "unshown" << false;
    QTest::newRow("hidden itself") << true << false << "hidden" << false;
    QTest::newRow("covered by another page") << true << false << "covered" << false;
    QTest::newRow("reduced motion") << true << true << "shown" << false;
    QTest::newRow("test run (animations off)") << false << false << "shown" << false;
}

void KitSpinnerTest::frames()
{
    QFETCH(bool, animate);
    QFETCH(bool, reduced);
    QFETCH(QString, how);
    QFETCH(bool, turning);
    kit::MotionSettings::instance().setTestRunForTest(!animate);
    kit::setReducedMotion(reduced);
    QStackedWidget stack;
    auto *page = new QWidget;
    auto *spinner = new Spinner(Qt::white, 20, 2.5, page);
    stack.addWidget(page);
    stack.addWidget(new QWidget);
    if (how != "unshown")
        stack.show();
    if (how == "hidden")
        spinner->hide();
    if (how == "covered")
        stack.setCurrentIndex(1);
    QCOMPARE(spinner->isTurning(), turning);
    // Shown again, a spinner that may turn goes on.
    spinner->show();
    stack.setCurrentIndex(0);
    stack.show();
    QCOMPARE(spinner->isTurning(), animate && !reduced);
}

void KitSpinnerTest::turnsWhileShown()
{
    kit::MotionSettings::instance().setTestRunForTest(false);
    QWidget host;
    auto *spinner = new Spinner(Qt::black, 24, 3, &host);
    host.show();
    QVERIFY(spinner->isTurning());
    const qreal first = spinner->angle();
    QTRY_VERIFY(qAbs(spinner->angle() - first) > 10);
    // Switching reduced motion on stops it where a still spinner stands; off again, it turns on.
    kit::setReducedMotion(true);
    QVERIFY(!spinner->isTurning());
    QCOMPARE(spinner->angle(), 90.0);
    kit::setReducedMotion(false);
    QVERIFY(spinner->isTurning());
    host.hide();
    QVERIFY(!spinner->isTurning());
}

void KitSpinnerTest::centredOnHost()
{
    QWidget host;
    host.resize(120, 48);
    Spinner *spinner = Spinner::centredOn(&host, Qt::white, 20);
    host.show();
    QCOMPARE(spinner->geometry().center(), host.rect().center());
    host.resize(200, 60);
    QCOMPARE(spinner->geometry().center(), host.rect().center());
    QVERIFY(spinner->testAttribute(Qt::WA_TransparentForMouseEvents));
}

QV_TEST(KitSpinnerTest)
#include "kit_spinner_test.moc"
