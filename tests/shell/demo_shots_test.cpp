// The demo pictures' guards: taken only against a server on this machine, written only under
// plain names inside their folder; and the steps a role gets unless told others.
#include "shell/demo_shots.h"
#include "support/qv_test.h"

#include <QTest>

class DemoShotsTest : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void localBase_data();
    void localBase();
    void shotName_data();
    void shotName();
    void steps();
};

void DemoShotsTest::localBase_data()
{
    QTest::addColumn<QString>("base");
    QTest::addColumn<bool>("local");
    QTest::newRow("the demo server") << "http://127.0.0.1:41234/api/" << true;
    QTest::newRow("another loopback address") << "http://127.0.0.2:80/api" << true;
    QTest::newRow("localhost") << "http://LocalHost:8080/api" << true;
    QTest::newRow("IPv6 loopback") << "http://[::1]:9000/api" << true;
    QTest::newRow("the real server") << "https://api.example.com/api" << false;
    // The host here merely begins with the digits of a loopback address. A prefix test on the text
    // would accept it, so the host has to be judged whole.
    QTest::newRow("a name that starts like loopback") << "http://127.0.0.1.example.com/api" << false;
    QTest::newRow("the local network") << "http://192.168.1.4/api" << false;
    QTest::newRow("no address") << "" << false;
    QTest::newRow("no host") << "file:///tmp/api" << false;
}

void DemoShotsTest::localBase()
{
    QFETCH(QString, base);
    QFETCH(bool, local);
    QCOMPARE(isLocalApiBase(base), local);
}

void DemoShotsTest::shotName_data()
{
    QTest::addColumn<QString>("name");
    QTest::addColumn<bool>("plain");
    QTest::newRow("plain") << "teacher_hub-2" << true;
    QTest::newRow("a way up") << "../home" << false;
    QTest::newRow("a folder") << "a/b" << false;
    QTest::newRow("an absolute path") << "/tmp/x" << false;
    // A name carries no extension of its own; the dot alone makes this one refused.
    QTest::newRow("a dot") << "home.png" << false;
    QTest::newRow("non-ASCII letters") << QStringLiteral("خانه") << false;
    QTest::newRow("empty") << "" << false;
    // Each letter is allowed, so the length alone decides: 65 characters are already too many.
    QTest::newRow("too long") << QString(65, QLatin1Char('a')) << false;
}

void DemoShotsTest::shotName()
{
    QFETCH(QString, name);
    QFETCH(bool, plain);
    QCOMPARE(isDemoShotName(name), plain);
}

void DemoShotsTest::steps()
{
    const QStringList learner = demoShotSteps(QStringLiteral("learner"), QString());
    for (const char *shot : { "shot:play", "shot:chat", "shot:duel", "shot:pet" })
        QVERIFY2(learner.contains(QLatin1String(shot)), shot);
    // A wish of nothing but spaces counts as none given, so the role's own steps come back.
    QVERIFY(demoShotSteps(QStringLiteral("teacher"), QStringLiteral("  ")).contains(QStringLiteral("shot:teacher_hub")));
    // Steps that are given replace the role's own ones. Cut at the semicolons, this text yields
    // four pieces, and the two empty ones at the end are dropped.
    QCOMPARE(demoShotSteps(QStringLiteral("teacher"), QStringLiteral("tab:1;shot:play;;")),
        (QStringList { QStringLiteral("tab:1"), QStringLiteral("shot:play") }));
}

QV_TEST(DemoShotsTest)
#include "demo_shots_test.moc"
