// The start's early open of the learned language's database: init takes the open that is already
// under way (and the guest's starter pack with it) when it asks for the same language, opens its
// own when the settings changed in between, and fails at its database step when the early open
// failed.
#include "core/core_fixture.h"
#include "state/early_store_open.h"
#include "support/qv_test.h"

#include <QFile>
#include <QJsonDocument>

class EarlyStoreOpenTest : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void initTakesTheEarlyOpen_data();
    void initTakesTheEarlyOpen();
    void aFailedEarlyOpenFailsInitAtTheDatabase();
};

void EarlyStoreOpenTest::initTakesTheEarlyOpen_data()
{
    QTest::addColumn<QString>("cachedUserLang"); // empty: a guest
    QTest::addColumn<QString>("guestLang");
    QTest::addColumn<QString>("guestLangBeforeInit"); // set after the early open started
    QTest::addColumn<QString>("earlyLang");
    QTest::addColumn<QString>("openAtTheEnd");
    QTest::addColumn<int>("earlyInstalls");

    QTest::newRow("new guest") << QString() << QString() << QString() << "de" << "de" << 1;
    QTest::newRow("guest of Chinese") << QString() << "zh" << QString() << "zh" << "zh" << 1;
    QTest::newRow("signed-in learner of Turkish") << "tr" << "de" << QString() << "tr" << "tr" << 0;
    QTest::newRow("guest language changed before init") << QString() << QString() << "en" << "de" << "en" << 1;
}

void EarlyStoreOpenTest::initTakesTheEarlyOpen()
{
    QFETCH(QString, cachedUserLang);
    QFETCH(QString, guestLang);
    QFETCH(QString, guestLangBeforeInit);
    QFETCH(QString, earlyLang);
    QFETCH(QString, openAtTheEnd);
    QFETCH(int, earlyInstalls);

    coretest::Fixture f;
    QVERIFY(f.started);
    if (!cachedUserLang.isEmpty()) {
        const QJsonObject user { { "id", 7 }, { "name", "Sara" }, { "learn_lang", cachedUserLang },
            { "learn_lang_chosen", true } };
        f.prefs().setString(QStringLiteral("qv_user"), QString::fromUtf8(QJsonDocument(user).toJson()));
    }
    if (!guestLang.isEmpty())
        f.prefs().setString(QStringLiteral("guest_learn_lang"), guestLang);
    int installs = 0;
    bool initStarted = false;
    AppState::instance().hooks().installStarterPack = [&installs, &initStarted]() -> QCoro::Task<void> {
        if (!initStarted)
            ++installs;
        co_return;
    };

    openStoreEarly();
    // Under way before init is called.
    QTRY_VERIFY(LocalDb::instance().isOpen());
    QCOMPARE(LocalDb::instance().lang(), earlyLang);
    QTRY_COMPARE(installs, earlyInstalls);

    if (!guestLangBeforeInit.isEmpty())
        f.prefs().setString(QStringLiteral("guest_learn_lang"), guestLangBeforeInit);
    initStarted = true;
    QVERIFY(f.initState());
    QCOMPARE(LocalDb::instance().lang(), openAtTheEnd);
    QVERIFY(LocalDb::instance().isOpen());
    QCOMPARE(bootStage, QStringLiteral("init done"));
    QCOMPARE(installs, earlyInstalls);
}

void EarlyStoreOpenTest::aFailedEarlyOpenFailsInitAtTheDatabase()
{
    coretest::Fixture f;
    QVERIFY(f.started);
    // A file where the database folder belongs.
    QFile blocker(f.support.filePath(QStringLiteral("quorivelta")));
    QVERIFY(blocker.open(QIODevice::WriteOnly));
    blocker.write("x");
    blocker.close();

    openStoreEarly();
    QVERIFY(!f.initState());
    QCOMPARE(bootStage, QStringLiteral("LocalDb.open (sqlite)"));
    QVERIFY(!LocalDb::instance().isOpen());
}

QV_TEST(EarlyStoreOpenTest)
#include "early_store_open_test.moc"
