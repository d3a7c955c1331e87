/*
 * Drives sign-in and sign-out through the AppState singleton against a fake server, then reads the
 * outcome from the API client, the preferences, the secure storage and the language files. A login
 * sets the user and the token, clears files another user left behind, and starts a session whose
 * requests run on after the login returns. The tests steer the steps in between through AppState's
 * hooks, which count calls, fail on demand or look into the files. Each test brings up its own
 * fixture and state before it signs in.
 */
#include "core/core_fixture.h"
#include "support/qv_test.h"

#include <SQLiteCpp/SQLiteCpp.h>

using coretest::Reply;

namespace {

// The id is what a sign-in is held against when the last user is known. Callers here keep the
// default language, so the answer names German and the Chinese file is not the one it asks for.
QJsonObject signInAnswer(int id, const QString &token, const QString &learnLang = QStringLiteral("de"))
{
    return QJsonObject{{QStringLiteral("token"), token},
                       {QStringLiteral("user"), QJsonObject{{QStringLiteral("id"), id},
                                                            {QStringLiteral("name"), QStringLiteral("Sara")},
                                                            {QStringLiteral("learn_lang"), learnLang}}}};
}

// Puts a user-owned meta value into the language file of that code.
void putUserMeta(const QString &code, const QString &value)
{
    LocalDb &db = LocalDb::instance();
    if (db.lang() == code && db.isOpen()) {
        db.setMeta(QStringLiteral("practice_used"), value);
        return;
    }
    // Any other language's file is opened directly, so the value gets in without switching the
    // language LocalDb has open.
    auto other = openOfflineDb(db.folder() + QLatin1Char('/') + offlineDbFileName(code));
    SQLite::Statement put(*other, "INSERT OR REPLACE INTO meta(key, value) VALUES('practice_used', ?)");
    put.bind(1, value.toStdString());
    put.exec();
}

// Empty when the key has no row, which is how a wiped file shows. It takes the same two ways in as
// putUserMeta.
std::optional<QString> userMeta(const QString &code)
{
    LocalDb &db = LocalDb::instance();
    if (db.lang() == code)
        return db.getMeta(QStringLiteral("practice_used"));
    auto other = openOfflineDb(db.folder() + QLatin1Char('/') + offlineDbFileName(code));
    SQLite::Statement get(*other, "SELECT value FROM meta WHERE key = 'practice_used'");
    if (!get.executeStep())
        return std::nullopt;
    return QString::fromStdString(get.getColumn(0).getString());
}

// A session start runs on after the sign-in returns; a test waits for its requests so none of
// them is retried against the next test's server.
void waitForSessionStart(const qvtest::FakeApiServer &server)
{
    // At least one of each, not exactly one: logoutWithQueuedAnswers signs in twice against the
    // same server.
    QTRY_VERIFY(server.count(QStringLiteral("me")) >= 1 && server.count(QStringLiteral("lang_levels")) >= 1);
    QVERIFY(server.waitDelivered());
}

} // namespace

class SessionTest : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void loginSignsInAndStartsTheSession();
    void userSwitchWipesEveryLanguageFile_data();
    void userSwitchWipesEveryLanguageFile();
    void failureAfterTheTokenRollsBack();
    void logoutWithQueuedAnswers();
};

void SessionTest::loginSignsInAndStartsTheSession()
{
    coretest::Fixture f;
    QVERIFY(f.initState());
    f.server.on(QStringLiteral("login"), Reply::ok(signInAnswer(7, QStringLiteral("t7"))));
    // The name differs from the "Sara" of the login answer, so the check below can tell which of
    // the two answers the record holds.
    f.server.on(QStringLiteral("me"), Reply::ok(QJsonObject{{QStringLiteral("id"), 7},
                                                            {QStringLiteral("name"), QStringLiteral("Sara M")}}));
    f.server.on(QStringLiteral("lang_levels"),
                Reply::ok(QJsonObject{{QStringLiteral("zh"), QJsonArray{QStringLiteral("A1"), QStringLiteral("A2")}}}));
    AppState &s = AppState::instance();
    int syncs = 0;
    s.hooks().syncAwait = [&syncs]() -> QCoro::Task<void> {
        ++syncs;
        co_return;
    };
    const auto out = apitest::runVoid(s.login(QStringLiteral("sara@example.com"), QStringLiteral("pw")));
    QVERIFY(out.done);
    QVERIFY(s.isSignedIn());
    QCOMPARE(s.user()->id(), 7);
    // The token belongs in the secure storage and must not show up in the plain preferences. The
    // user id does go there, under the key that userSwitchWipesEveryLanguageFile fills to play an
    // earlier user.
    QCOMPARE(f.platform.secureValues().value(QStringLiteral("qv_token")), QStringLiteral("t7"));
    QVERIFY(!f.prefs().contains(QStringLiteral("qv_token")));
    QCOMPARE(f.prefs().getInt(QStringLiteral("qv_last_user_id")), std::optional<qint64>(7));
    const QJsonObject body = f.server.last(QStringLiteral("login")).json();
    QCOMPARE(body.value(QLatin1String("email")).toString(), QStringLiteral("sara@example.com"));
    QTRY_COMPARE(syncs, 1);
    // Compared without a retry: the me answer has to be in the record by the time the wait for the
    // sync ends.
    QCOMPARE(s.user()->map().value(QLatin1String("name")).toString(), QStringLiteral("Sara M"));
    QCOMPARE(f.server.last(QStringLiteral("me")).header("authorization"), QByteArray("Bearer t7"));
    QTRY_COMPARE(s.allowedLevels(LearnLang::zh), (QStringList{QStringLiteral("A1"), QStringLiteral("A2")}));
    waitForSessionStart(f.server);
}

void SessionTest::userSwitchWipesEveryLanguageFile_data()
{
    QTest::addColumn<int>("lastUser");
    QTest::addColumn<bool>("wiped");
    // The login below is user 7: a stored 5 is someone else and wipes, a stored 7 keeps the data.
    // 0 stands for no stored id; the test then leaves the key unset, and nothing is wiped.
    QTest::newRow("another user") << 5 << true;
    QTest::newRow("same user") << 7 << false;
    QTest::newRow("first sign-in") << 0 << false;
}

void SessionTest::userSwitchWipesEveryLanguageFile()
{
    QFETCH(int, lastUser);
    QFETCH(bool, wiped);
    coretest::Fixture f;
    QVERIFY(f.initState());
    if (lastUser)
        f.prefs().setInt(QStringLiteral("qv_last_user_id"), lastUser);
    // A new guest's state has the German file open, so this value goes in through LocalDb and the
    // Chinese one through a file opened on the side. The wipe has to reach both.
    putUserMeta(QStringLiteral("de"), QStringLiteral("9"));
    putUserMeta(QStringLiteral("zh"), QStringLiteral("4"));
    f.server.on(QStringLiteral("login"), Reply::ok(signInAnswer(7, QStringLiteral("t7"))));
    // The session's first request waits for the wipe: it already sees clean files.
    std::optional<QString> seenBySync;
    // Needed beside seenBySync, which is empty both after a wipe and when the hook has not run
    // yet.
    bool synced = false;
    AppState::instance().hooks().syncAwait = [&seenBySync, &synced]() -> QCoro::Task<void> {
        seenBySync = userMeta(QStringLiteral("zh"));
        synced = true;
        co_return;
    };
    QVERIFY(apitest::runVoid(AppState::instance().login(QStringLiteral("a@b.de"), QStringLiteral("pw"))).done);
    // No retry here: the wipe is part of the login and is over when it returns.
    QCOMPARE(userMeta(QStringLiteral("de")).has_value(), !wiped);
    QCOMPARE(userMeta(QStringLiteral("zh")).has_value(), !wiped);
    QTRY_VERIFY(AppState::instance().isSignedIn());
    waitForSessionStart(f.server);
    QTRY_VERIFY(synced);
    QCOMPARE(seenBySync.has_value(), !wiped);
}

void SessionTest::failureAfterTheTokenRollsBack()
{
    coretest::Fixture f;
    QVERIFY(f.initState());
    AppState &s = AppState::instance();
    f.server.on(QStringLiteral("login"), Reply::ok(signInAnswer(7, QStringLiteral("t7"))));
    s.hooks().dropStarterPacks = []() -> QCoro::Task<void> {
        // The throw comes when the server has already handed out the token. The co_return after it
        // is never reached, but it makes the lambda a coroutine, so the error travels in the task
        // and not out of the call itself.
        throw std::runtime_error("starter pack cannot be removed");
        co_return;
    };
    const auto out = apitest::runVoid(s.login(QStringLiteral("a@b.de"), QStringLiteral("pw")));
    QVERIFY(out.error);
    QVERIFY(!ApiClient::instance().hasToken());
    QVERIFY(!s.user());
    QVERIFY(!s.isSignedIn());
    QVERIFY(!f.prefs().contains(QStringLiteral("qv_user")));
    QVERIFY(!f.platform.secureValues().contains(QStringLiteral("qv_token")));
    // The session start sends me, so a count of 0 shows that the failed login never got that far.
    QCOMPARE(f.server.count(QStringLiteral("me")), 0);
}

void SessionTest::logoutWithQueuedAnswers()
{
    coretest::Fixture f;
    QVERIFY(f.initState());
    f.server.on(QStringLiteral("login"), Reply::ok(signInAnswer(7, QStringLiteral("t7"))));
    f.server.on(QStringLiteral("logout"), Reply::ok());
    AppState &s = AppState::instance();
    QVERIFY(apitest::runVoid(s.login(QStringLiteral("a@b.de"), QStringLiteral("pw"))).done);
    int queued = 2;
    int flushes = 0;
    // Holds queued by reference, so the later flush that sets it to 0 changes what this hook
    // reports.
    s.hooks().pendingAnswers = [&queued] { return queued; };
    // Offline: the flush sends nothing.
    s.hooks().flushQueue = [&flushes]() -> QCoro::Task<void> {
        ++flushes;
        throw ApiError::noConnection();
        co_return;
    };
    // With 2 answers waiting and a flush that fails, a plain logout tries the flush once, returns
    // false and leaves the user signed in, with no request sent.
    auto refused = apitest::run(s.logout());
    QCOMPARE(refused.value, std::optional<bool>(false));
    QCOMPARE(flushes, 1);
    QVERIFY(s.isSignedIn());
    QCOMPARE(f.server.count(QStringLiteral("logout")), 0);

    // Forced: signed out; the request still carried the token.
    auto forced = apitest::run(s.logout(true));
    QCOMPARE(forced.value, std::optional<bool>(true));
    QVERIFY(!s.isSignedIn());
    QVERIFY(!s.user());
    // The request may arrive after logout has returned, hence the wait; its header must still be
    // the one of the session just ended.
    QTRY_COMPARE(f.server.count(QStringLiteral("logout")), 1);
    QCOMPARE(f.server.last(QStringLiteral("logout")).header("authorization"), QByteArray("Bearer t7"));
    QTRY_VERIFY(!f.platform.secureValues().contains(QStringLiteral("qv_token")));

    // With the queue sent, a plain logout goes through.
    QVERIFY(apitest::runVoid(s.login(QStringLiteral("a@b.de"), QStringLiteral("pw"))).done);
    s.hooks().flushQueue = [&queued]() -> QCoro::Task<void> {
        queued = 0;
        co_return;
    };
    QCOMPARE(apitest::run(s.logout()).value, std::optional<bool>(true));
    // The count runs over the whole test: one request from the forced logout and one from this
    // plain one.
    QTRY_COMPARE(f.server.count(QStringLiteral("logout")), 2);
    waitForSessionStart(f.server);
}

QV_TEST(SessionTest)
#include "session_test.moc"
