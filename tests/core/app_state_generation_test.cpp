/*
 * Drives the application state through sign-ins, sign-outs, language changes and late replies, and
 * checks that its generation moves once when the user or the learned language changes and stays
 * put otherwise. Text steps from the data tables are turned into calls by one interpreter. For
 * late replies a test starts a request, waits until it is under way, makes the change and then
 * lets the request finish; a change made any earlier would not exercise the race. Each test builds
 * its own fixture and initialises the state before using the shared instance.
 */
#include "core/core_fixture.h"
#include "core/ui_language_state.h"
#include "support/qv_test.h"
#include "support/test_latch.h"

#include <QCoroSignal>
#include <QSignalSpy>
#include <optional>

using coretest::Reply;
using Switch = AppState::Switch;
using Switches = AppState::Switches;

namespace {

QJsonObject record(qint64 id, const char *learnLang, const char *name)
{
    return QJsonObject { { QStringLiteral("id"), id }, { QStringLiteral("name"), QString::fromUtf8(name) },
        { QStringLiteral("learn_lang"), QString::fromLatin1(learnLang) } };
}

// The token is built from the id, so user 7 signs in with "t7". Tests that put a user in place
// directly set the same kind of token by hand.
QJsonObject signInAnswer(qint64 id, const char *learnLang)
{
    return QJsonObject { { QStringLiteral("token"), QStringLiteral("t%1").arg(id) },
        { QStringLiteral("user"), record(id, learnLang, "Ada") } };
}

// One step a user or the server takes; false when it failed.
bool act(const QString &step)
{
    AppState &s = AppState::instance();
    // Words are split at single blanks, so "record 7 zh Ada" gives four parts and a name cannot
    // contain a blank. A part left out reads as empty.
    const QStringList w = step.split(QLatin1Char(' '));
    if (w.value(0) == QLatin1String("signIn"))
        return apitest::runVoid(s.onLoggedIn(signInAnswer(w.value(1).toInt(), qPrintable(w.value(2))))).done;
    if (step == QLatin1String("signOut")) {
        s.logoutToGuest();
        return true;
    }
    // Runs the real language change, which asks the server. A test using this step must have
    // registered an answer for set_learn_lang beforehand.
    if (w.value(0) == QLatin1String("learn"))
        return apitest::runVoid(s.setLearnLang(learnLangFromCode(w.value(1)))).done;
    if (w.value(0) == QLatin1String("record")) {
        // The user record as a refresh brings it: id, learned language, name.
        s.setUserAndNotify(record(w.value(1).toInt(), qPrintable(w.value(2)), qPrintable(w.value(3))));
        return true;
    }
    if (step == QLatin1String("fontStep")) {
        s.setFontStep(4);
        return true;
    }
    if (step == QLatin1String("unread")) {
        s.setUnreadCount(3);
        return true;
    }
    // The empty step means do nothing and succeeds. An unknown step gives false, so a misspelt
    // table row fails its test.
    return step.isEmpty();
}

} // namespace

// The generation that pages compare to drop replies asked for another user or learned language.
class AppStateGenerationTest : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void followsUserAndLearnedLanguage_data();
    void followsUserAndLearnedLanguage();
    void lateUserRecordIsDropped_data();
    void lateUserRecordIsDropped();
    void waitsStopWhenAnotherUserTookOver_data();
    void waitsStopWhenAnotherUserTookOver();
    void learnedLanguageSwitchesAfterItsFileOpened();
};

void AppStateGenerationTest::followsUserAndLearnedLanguage_data()
{
    QTest::addColumn<QString>("before");
    QTest::addColumn<QString>("step");
    QTest::addColumn<int>("switches"); // 0: the generation stays
    const auto row = [](const char *name, const char *before, const char *step, Switches switches) {
        QTest::newRow(name) << QString::fromLatin1(before) << QString::fromLatin1(step) << int(switches);
    };
    // A fresh guest already learns German, so signing in as a German learner changes the user
    // alone. The next row changes both, and the two flags must arrive in one move.
    row("guest signs in", "", "signIn 7 de", Switch::user);
    row("guest signs in, learning Chinese", "", "signIn 7 zh", Switch::user | Switch::learnLang);
    row("user signs out", "signIn 7 de", "signOut", Switch::user);
    row("another user signs in", "signIn 7 de", "signIn 8 de", Switch::user);
    row("guest learns Chinese", "", "learn zh", Switch::learnLang);
    row("user learns Chinese", "signIn 7 de", "learn zh", Switch::learnLang);
    // The language can also change without a call to setLearnLang, when a refreshed record brings
    // another one. The row after it shows that a new name alone moves nothing.
    row("user record says Chinese", "signIn 7 de", "record 7 zh Ada", Switch::learnLang);
    row("same user's record again", "signIn 7 de", "record 7 de Ada_B", {});
    row("guest picks the language it has", "", "learn de", {});
    row("font step", "signIn 7 de", "fontStep", {});
    row("unread count", "", "unread", {});
}

void AppStateGenerationTest::followsUserAndLearnedLanguage()
{
    QFETCH(QString, before);
    QFETCH(QString, step);
    QFETCH(int, switches);
    coretest::Fixture f;
    f.server.on(QStringLiteral("set_learn_lang"), Reply::ok());
    QVERIFY(f.initState());
    AppState &s = AppState::instance();
    QVERIFY(act(before));
    // Number and spy are both taken after the preparing step, so the moves made by that step are
    // not counted.
    const quint64 was = s.generation();
    QSignalSpy moves(&s, &AppState::generationChanged);
    QVERIFY2(act(step), qPrintable(step));

    QCOMPARE(s.isCurrent(was), switches == 0);
    // One signal is expected even when user and language change together; two would make pages
    // reload twice.
    QCOMPARE(moves.count(), switches == 0 ? 0 : 1);
    if (switches) {
        QVERIFY(s.generation() != was);
        QCOMPARE(int(s.lastSwitch()), switches);
        // The signal carries the new generation and the set of switches, and both must match what
        // the state reports at that point.
        QCOMPARE(moves.first().at(0).toULongLong(), s.generation());
        QCOMPARE(int(moves.first().at(1).value<Switches>()), switches);
    }
}

void AppStateGenerationTest::lateUserRecordIsDropped_data()
{
    QTest::addColumn<QString>("request");
    QTest::addColumn<QString>("meanwhile");
    QTest::addColumn<qint64>("userId"); // 0: nobody signed in
    QTest::addColumn<QString>("name");
    QTest::addColumn<QString>("learnLang");
    const auto row = [](const char *name, const char *request, const char *meanwhile, qint64 id, const char *user,
                         const char *lang) {
        QTest::newRow(name) << QString::fromLatin1(request) << QString::fromLatin1(meanwhile) << id
                            << QString::fromLatin1(user) << QString::fromLatin1(lang);
    };
    for (const char *request : { "refreshMe", "startSession", "markOnboarded", "markTourSeen" }) {
        const QByteArray r(request);
        // The control row: with no change in between, the held reply must be applied and the name
        // becomes "New". Without it, a state that dropped every reply would pass the other three.
        row((r + ": nothing else").constData(), request, "", 7, "New", "de");
        row((r + ": signed out").constData(), request, "signOut", 0, "", "de");
        row((r + ": another user").constData(), request, "record 8 de Bea", 8, "Bea", "de");
        // The user is still 7, but the held record says German. Applying it would undo the switch
        // to Chinese, so the older name "Old" has to stay.
        row((r + ": learned language").constData(), request, "record 7 zh Old", 7, "Old", "zh");
    }
}

void AppStateGenerationTest::lateUserRecordIsDropped()
{
    QFETCH(QString, request);
    QFETCH(QString, meanwhile);
    QFETCH(qint64, userId);
    QFETCH(QString, name);
    QFETCH(QString, learnLang);
    coretest::Fixture f;
    QVERIFY(f.initState());
    AppState &s = AppState::instance();
    ApiClient::instance().setToken(QStringLiteral("t7"));
    s.setUserAndNotify(record(7, "de", "Old"));
    // The request's answer (the record of user 7 in German, or the mark's acknowledgement before
    // the record is fetched again) is kept back until the step below has happened.
    const Reply fresh = Reply::ok(record(7, "de", "New"));
    const bool mark = request.startsWith(QLatin1String("mark"));
    // A mark is held at its own endpoint, the other two requests at "me" itself.
    const QString held = request == QLatin1String("markOnboarded") ? QStringLiteral("set_onboarded")
        : request == QLatin1String("markTourSeen")                 ? QStringLiteral("set_tour_seen")
                                                                   : QStringLiteral("me");
    f.server.on(QStringLiteral("me"), fresh);
    // Registered after the plain "me" answer because for refreshMe and startSession both use the
    // same name, and the held one has to be in force.
    f.server.on(held, (mark ? Reply::ok() : fresh).heldBack());

    QCoro::Task<void> task = request == QLatin1String("refreshMe") ? s.refreshMe()
        : request == QLatin1String("startSession")                 ? s.startSession()
        : request == QLatin1String("markOnboarded")                ? s.markOnboarded()
                                                                   : s.markTourSeen();
    // The request must have reached the server before the step below, otherwise it would be sent
    // for the new user and be right to apply.
    QTRY_COMPARE(f.server.count(held), 1);
    QVERIFY(act(meanwhile));
    QCOMPARE(f.server.releaseHeld(), 1);
    // Dropping the reply must still let the task finish; a caller waiting on it would hang
    // otherwise.
    QVERIFY(apitest::runVoid(std::move(task)).done);

    QCOMPARE(s.user() ? s.user()->id() : 0, userId);
    if (userId) {
        // The name tells which record won: "New" is the held reply, "Old" the starting record and
        // "Bea" the user who took over.
        QCOMPARE(s.user()->map().value(QLatin1String("name")).toString(), name);
        QCOMPARE(learnLangCode(s.currentLearnLang()), learnLang);
    }
    // A mark fetches the record again only for the user and language it was sent for.
    if (mark)
        QCOMPARE(f.server.count(QStringLiteral("me")), meanwhile.isEmpty() ? 1 : 0);
}

void AppStateGenerationTest::waitsStopWhenAnotherUserTookOver_data()
{
    QTest::addColumn<QString>("request");
    QTest::newRow("sign-in") << QStringLiteral("login");
    QTest::newRow("sign-out after a flush") << QStringLiteral("logout");
    QTest::newRow("sync") << QStringLiteral("sync");
}

// User 7 starts a request; while it waits, user 8 takes over (a sign-in on another page). What the
// request brings back afterwards must not touch user 8's session.
void AppStateGenerationTest::waitsStopWhenAnotherUserTookOver()
{
    QFETCH(QString, request);
    coretest::Fixture f;
    QVERIFY(f.initState());
    AppState &s = AppState::instance();
    ApiClient::instance().setToken(QStringLiteral("t7"));
    s.setUserAndNotify(record(7, "de", "Ada"));
    qvtest::TestLatch flushed;
    // One pending answer gives the sign-out something to flush, and the latch keeps that flush
    // waiting until the other user is in place.
    if (request == QLatin1String("logout")) {
        s.hooks().pendingAnswers = [] { return 1; };
        s.hooks().flushQueue = [&flushed]() -> QCoro::Task<void> { co_await flushed.opened(); };
    }
    const QString held = request == QLatin1String("login") ? QStringLiteral("login") : QStringLiteral("offline_state");
    // User 9 learning Chinese differs from both 7 and 8, so a late sign-in that leaks through is
    // recognisable by id, language or the token "t9". The sync reply below uses Turkish for the
    // same purpose.
    f.server.on(QStringLiteral("login"), Reply::ok(signInAnswer(9, "zh")).heldBack());
    f.server.on(QStringLiteral("offline_state"), Reply::ok(QJsonObject { { "user", record(7, "tr", "Ada") } }).heldBack());
    f.server.on(QStringLiteral("logout"), Reply::ok());

    // Sign-out yields a bool and the other two yield nothing, so two holders are needed and
    // exactly one is filled.
    std::optional<QCoro::Task<bool>> loggingOut;
    std::optional<QCoro::Task<void>> task;
    if (request == QLatin1String("login"))
        task.emplace(s.login(QStringLiteral("ada@example.org"), QStringLiteral("pw")));
    else if (request == QLatin1String("sync"))
        task.emplace(s.sync());
    else
        loggingOut.emplace(s.logout());
    // The sign-out is waiting on the latch, not on the server, so there is no request to wait for
    // in that case.
    if (!loggingOut)
        QTRY_COMPARE(f.server.count(held), 1);

    ApiClient::instance().setToken(QStringLiteral("t8"));
    s.setUserAndNotify(record(8, "de", "Bea"));
    if (loggingOut) {
        flushed.open();
        const auto out = apitest::run(std::move(*loggingOut));
        // The sign-out must give up and report false. Going on to the server would be done with
        // user 8's token and end the wrong session.
        QCOMPARE(out.value, std::optional<bool>(false));
        QCOMPARE(f.server.count(QStringLiteral("logout")), 0);
    } else {
        // How the task ends is left open, since either outcome is acceptable. What counts is the
        // session checked below.
        QCOMPARE(f.server.releaseHeld(), 1);
        (void)apitest::runVoid(std::move(*task));
    }
    QVERIFY(s.user());
    QCOMPARE(s.user()->id(), 8);
    QCOMPARE(learnLangCode(s.currentLearnLang()), QStringLiteral("de"));
    QCOMPARE(ApiClient::instance().token(), std::optional<QString>(QStringLiteral("t8")));
    // A sync whose result was dropped must still clear its running flag, or later syncs would find
    // one apparently in progress.
    QVERIFY(!s.syncRunning() || request != QLatin1String("sync"));
}

void AppStateGenerationTest::learnedLanguageSwitchesAfterItsFileOpened()
{
    coretest::Fixture f;
    f.server.on(QStringLiteral("set_learn_lang"), Reply::ok());
    QVERIFY(f.initState());
    AppState &s = AppState::instance();
    QVERIFY(act(QStringLiteral("signIn 7 de")));
    // A page that follows the switch reloads right away: the open file must be the new one by then.
    QStringList seen;
    // Records the learned language and the open file's language at the moment of the signal, for
    // example "zh/zh". Reading them after the step would hide a file that opened too late.
    const auto look = [&seen, &s] {
        seen << learnLangCode(s.currentLearnLang()) + QLatin1Char('/') + LocalDb::instance().lang();
    };
    // Declared after the list it serves, so it is destroyed first and cuts the connections before
    // the list goes away.
    QObject context;
    connect(&s, &AppState::generationChanged, &context, look);
    connect(&UiLanguageState::instance(), &UiLanguageState::changed, &context, look);
    QVERIFY(act(QStringLiteral("learn zh")));
    QVERIFY(act(QStringLiteral("signOut")));
    QVERIFY(act(QStringLiteral("learn tr")));
    // Without a recorded signal the loop below would have nothing to compare and would pass.
    QVERIFY(!seen.isEmpty());
    for (const QString &pair : seen)
        QCOMPARE(pair.section(QLatin1Char('/'), 1), pair.section(QLatin1Char('/'), 0, 0));
    QCOMPARE(seen.last(), QStringLiteral("tr/tr"));
}

QV_TEST(AppStateGenerationTest)
#include "app_state_generation_test.moc"
