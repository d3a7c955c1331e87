// A new guest's starter pack goes in behind the chooser: the start does not wait for it, and what
// reads or removes packs afterwards (a choice of language, a sign-in) waits for it first. A guest
// who chose a language before starts in the shell and the start waits for it.
#include "core/core_fixture.h"
#include "core/detached_task.h"
#include "state/early_store_open.h"
#include "support/qv_test.h"
#include "support/test_latch.h"

#include <QCoroFuture>

using coretest::Reply;

namespace {

// The starter pack's install, held until the latch opens; what happened, in order.
struct HeldInstall {
    qvtest::TestLatch release;
    QStringList events;
    void install(AppState &s)
    {
        s.hooks().installStarterPack = [this]() -> QCoro::Task<void> {
            events << QStringLiteral("install ") + LocalDb::instance().lang();
            co_await release.opened();
            events << QStringLiteral("installed");
        };
    }
};

// Runs a task on its own and marks its end, failed or not.
QCoro::Task<void> markEnd(QCoro::Task<void> task, bool *ended)
{
    try {
        co_await std::move(task);
    } catch (...) { }
    *ended = true;
}

} // namespace

class StarterBehindChooserTest : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void startWaitsOnlyWhenTheShellComesFirst_data();
    void startWaitsOnlyWhenTheShellComesFirst();
    void aChoiceWaitsForTheStartersInstall();
    void aSignInRemovesTheStarterPackOnlyOnceItIsIn();
    void thePlatformIsAskedWhileTheStartWaits_data();
    void thePlatformIsAskedWhileTheStartWaits();
};

void StarterBehindChooserTest::startWaitsOnlyWhenTheShellComesFirst_data()
{
    QTest::addColumn<QString>("guestLang"); // empty: a new guest, whose first screen is the chooser
    QTest::addColumn<bool>("early");        // the app entry's early open ran
    QTest::addColumn<bool>("initWaits");
    QTest::newRow("new guest, early open") << QString() << true << false;
    QTest::newRow("new guest, init's own open") << QString() << false << false;
    QTest::newRow("guest of Chinese, early open") << QStringLiteral("zh") << true << true;
    QTest::newRow("guest of Chinese, init's own open") << QStringLiteral("zh") << false << true;
}

void StarterBehindChooserTest::startWaitsOnlyWhenTheShellComesFirst()
{
    QFETCH(QString, guestLang);
    QFETCH(bool, early);
    QFETCH(bool, initWaits);
    coretest::Fixture f;
    QVERIFY(f.started);
    if (!guestLang.isEmpty())
        f.prefs().setString(QStringLiteral("guest_learn_lang"), guestLang);
    AppState &s = AppState::instance();
    HeldInstall held;
    held.install(s);
    if (early) {
        openStoreEarly();
        QTRY_COMPARE(held.events.size(), 1);
    }

    bool initDone = false;
    s.hooks().bootStage = [](const QString &n) { setBootStage(n); };
    startDetached(markEnd(s.init(), &initDone));
    const QString lang = guestLang.isEmpty() ? QStringLiteral("de") : guestLang;
    QTRY_VERIFY(!held.events.isEmpty());
    QCOMPARE(held.events.first(), QStringLiteral("install ") + lang);
    if (initWaits) {
        // The shell reads the starter content: init ends only once it is in.
        QTRY_COMPARE(bootStage, QStringLiteral("after LocalDb.open"));
        QVERIFY(!initDone);
        held.release.open();
        QTRY_VERIFY(initDone);
        QVERIFY(held.events.contains(QStringLiteral("installed")));
    } else {
        QTRY_VERIFY(initDone);
        QCOMPARE(held.events, QStringList { QStringLiteral("install de") }); // one install, still going in
        bool settled = false;
        startDetached(markEnd(starterContentSettled(), &settled));
        QCoreApplication::processEvents();
        QVERIFY(!settled);
        held.release.open();
        QTRY_VERIFY(settled);
        QCOMPARE(held.events.last(), QStringLiteral("installed"));
    }
    QCOMPARE(LocalDb::instance().lang(), lang);
}

void StarterBehindChooserTest::aChoiceWaitsForTheStartersInstall()
{
    coretest::Fixture f;
    QVERIFY(f.started);
    AppState &s = AppState::instance();
    HeldInstall held;
    held.install(s);
    QVERIFY(f.initState());
    QCOMPARE(held.events, QStringList { QStringLiteral("install de") });

    // Chinese chosen while the German file's pack is still going in: the switch waits for it, so
    // the German install is not left writing into a file that is no longer the open one.
    bool chosen = false;
    startDetached(markEnd(s.setLearnLang(LearnLang::zh), &chosen));
    QCoreApplication::processEvents();
    QCOMPARE(LocalDb::instance().lang(), QStringLiteral("de"));
    QVERIFY(!s.guestLearnLang());
    held.release.open();
    QTRY_VERIFY(chosen);
    QCOMPARE(held.events,
        (QStringList { QStringLiteral("install de"), QStringLiteral("installed"), QStringLiteral("install zh"),
            QStringLiteral("installed") }));
    QCOMPARE(LocalDb::instance().lang(), QStringLiteral("zh"));
    QCOMPARE(s.guestLearnLang(), std::optional<LearnLang>(LearnLang::zh));
}

void StarterBehindChooserTest::aSignInRemovesTheStarterPackOnlyOnceItIsIn()
{
    coretest::Fixture f;
    QVERIFY(f.started);
    AppState &s = AppState::instance();
    HeldInstall held;
    held.install(s);
    s.hooks().dropStarterPacks = [&held]() -> QCoro::Task<void> {
        held.events << QStringLiteral("dropped");
        co_return;
    };
    QVERIFY(f.initState());
    f.server.on(QStringLiteral("login"),
        Reply::ok(QJsonObject { { QStringLiteral("token"), QStringLiteral("t7") },
            { QStringLiteral("user"),
                QJsonObject { { QStringLiteral("id"), 7 }, { QStringLiteral("name"), QStringLiteral("Sara") },
                    { QStringLiteral("learn_lang"), QStringLiteral("de") } } } }));
    bool signedIn = false;
    startDetached(markEnd(s.login(QStringLiteral("a@b.de"), QStringLiteral("pw")), &signedIn));
    QTRY_COMPARE(f.server.count(QStringLiteral("login")), 1);
    QCoreApplication::processEvents();
    QVERIFY(!held.events.contains(QStringLiteral("dropped")));
    held.release.open();
    QTRY_VERIFY(signedIn);
    QVERIFY(s.isSignedIn());
    QCOMPARE(held.events,
        (QStringList { QStringLiteral("install de"), QStringLiteral("installed"), QStringLiteral("dropped") }));
}

void StarterBehindChooserTest::thePlatformIsAskedWhileTheStartWaits_data()
{
    QTest::addColumn<bool>("keyringAnswers");
    QTest::addColumn<QString>("tokenAtTheEnd"); // empty: none
    QTest::newRow("the keyring holds a token") << true << QStringLiteral("t7");
    QTest::newRow("no keyring") << false << QString();
}

// The platform's answers are round trips through the plugins (the keyring's to another process):
// the time zone and the session token are asked for while the start still waits for the database's
// content (a guest of Chinese waits for the starter pack), and their answers are still what the
// start ends with.
void StarterBehindChooserTest::thePlatformIsAskedWhileTheStartWaits()
{
    QFETCH(bool, keyringAnswers);
    QFETCH(QString, tokenAtTheEnd);
    coretest::Fixture f;
    QVERIFY(f.started);
    f.prefs().setString(QStringLiteral("guest_learn_lang"), QStringLiteral("zh"));
    f.platform.secureValues().insert(QStringLiteral("qv_token"), QStringLiteral("t7"));
    f.platform.setSecureStorageUnavailable(!keyringAnswers);
    AppState &s = AppState::instance();
    HeldInstall held;
    held.install(s);
    bool initDone = false;
    s.hooks().bootStage = [](const QString &n) { setBootStage(n); };
    startDetached(markEnd(s.init(), &initDone));
    QTRY_COMPARE(bootStage, QStringLiteral("after LocalDb.open"));
    QVERIFY(!initDone);
    const QString read = QStringLiteral("quorivelta/secure_storage read");
    const QString zone = QStringLiteral("quorivelta/time_zone getLocalTimeZone");
    const QString calls = f.platform.calls().join(QStringLiteral(", "));
    QVERIFY2(f.platform.calls().contains(read), qPrintable(calls));
    QVERIFY2(f.platform.calls().contains(zone), qPrintable(calls));
    held.release.open();
    QTRY_VERIFY(initDone);
    QCOMPARE(f.platform.calls().count(read), 1);
    QCOMPARE(f.platform.calls().count(zone), 1);
    QCOMPARE(ApiClient::instance().token().value_or(QString()), tokenAtTheEnd);
    QCOMPARE(ApiClient::instance().timeZone(), QStringLiteral("Europe/Berlin"));
}

QV_TEST(StarterBehindChooserTest)
#include "starter_behind_chooser_test.moc"
