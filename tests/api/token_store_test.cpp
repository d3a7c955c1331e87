/*
 * Drives the TokenStore singleton against an in-memory secure store and the preference store, and
 * checks where a token can still be found afterwards. A test first opens a temporary support
 * directory, then creates the fake, which takes the place of the platform messenger until it is
 * destroyed. It seeds the preference or the fake's map, sets the refusal flags, runs read, write
 * or clear to the end, and then looks at the result, the preference and, where it matters, the raw
 * preference file and the log. The singleton outlives the single test, so a setting changed on it
 * has to be put back.
 */
#include "api/token_store.h"
#include "api_test_util.h"
#include "core/platform/platform.h"
#include "core/pref_store.h"
#include "support/qv_test.h"

#include <QFile>
#include <QPointer>
#include <engine/channel_names.h>
#include <engine/messenger.h>
#include <memory>

using namespace apitest;

namespace {

namespace keystore = engine::channels::secure_storage;

// A secure store on a local messenger: an in-memory map that can refuse or stay silent.
class FakeSecureStore {
public:
    // The current messenger is remembered before it is replaced, so the destructor can put it
    // back. The handler captures this, so the fake must stay where it was built.
    FakeSecureStore()
    {
        m_previous = Platform::messenger();
        m_messenger.setMethodHandler(QString::fromLatin1(keystore::kChannel),
                                     [this](const engine::MethodCall &call, std::shared_ptr<engine::MethodResult> result) {
                                         handle(call, std::move(result));
                                     });
        Platform::setMessenger(&m_messenger);
    }
    ~FakeSecureStore() { Platform::setMessenger(m_previous); }

    QMap<QString, QString> values;
    bool refuseRead = false;
    bool refuseWrite = false;
    bool refuseDelete = false;
    bool silent = false;
    int writes = 0;

private:
    void handle(const engine::MethodCall &call, std::shared_ptr<engine::MethodResult> result)
    {
        if (silent) {
            // Holding the result keeps it alive, so the caller gets neither an answer nor a hint
            // from its destruction and has to rely on its own time limit.
            m_unanswered << result; // never answered while the test runs
            return;
        }
        const QString key = call.args().value(QStringLiteral("key")).toString();
        if (call.method == QLatin1String(keystore::kRead)) {
            if (refuseRead)
                return result->error(QString::fromLatin1(keystore::kUnavailable), QStringLiteral("no secret service"));
            // A missing key is a success with a null variant, not an error. A key stored with an
            // empty string answers with a string variant, so the two cases differ for the caller.
            return result->success(values.contains(key) ? QVariant(values.value(key)) : QVariant());
        }
        if (call.method == QLatin1String(keystore::kWrite)) {
            // Counted before the refusal check, so a refused write counts too.
            ++writes;
            const QString value = call.args().value(QStringLiteral("value")).toString();
            // Echoes the value, as a careless plugin might: it must not reach the log.
            if (refuseWrite)
                return result->error(QString::fromLatin1(keystore::kUnavailable), QStringLiteral("cannot store ") + value);
            values.insert(key, value);
            return result->success();
        }
        if (call.method == QLatin1String(keystore::kDelete)) {
            if (refuseDelete)
                return result->error(QString::fromLatin1(keystore::kUnavailable), QStringLiteral("no secret service"));
            values.remove(key);
            return result->success();
        }
        result->notImplemented();
    }

    engine::Messenger m_messenger;
    // Becomes null by itself if the earlier messenger is destroyed first, so the destructor never
    // restores a dangling pointer.
    QPointer<engine::Messenger> m_previous;
    QList<std::shared_ptr<engine::MethodResult>> m_unanswered;
};

// Collects the log while it lives.
class LogCapture {
public:
    LogCapture()
    {
        lines().clear();
        // Qt takes a plain function pointer here, so the lambda cannot capture and the lines live
        // in a static list. That list outlasts each capture, which is why it is cleared first.
        m_previous = qInstallMessageHandler([](QtMsgType, const QMessageLogContext &, const QString &msg) {
            lines() << msg;
        });
    }
    ~LogCapture() { qInstallMessageHandler(m_previous); }
    static QStringList &lines()
    {
        static QStringList l;
        return l;
    }

private:
    QtMessageHandler m_previous = nullptr;
};

// The dereference takes the finished task's result, so the task must have ended with one. The
// optional that remains tells whether there is a token.
std::optional<QString> readToken() { return *run(TokenStore::instance().read()).value; }
bool writeToken(const QString &t) { return *run(TokenStore::instance().write(t)).value; }

std::optional<QString> legacyPref() { return PrefStore::instance().getString(TokenStore::key()); }

// Reads the bytes on disk, so a token gone from memory but still in the file is noticed. A file
// that cannot be opened gives an empty array, which contains no token either.
QByteArray prefsFile()
{
    QFile f(PrefStore::instance().filePath());
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

} // namespace

class TokenStoreTest : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void legacyTokenMovesToTheSecureStore();
    void legacyTokenLeavesThePreferencesEvenWhenTheMoveFails();
    void emptySecureValueCountsAsNone();
    void writeReportsARefusalAndNeverUsesThePreferences();
    void clearRemovesThePreferenceEvenWhenTheSecureDeleteFails();
    void silentStoreCountsAsNoTokenAfterTheLimit();
};

void TokenStoreTest::legacyTokenMovesToTheSecureStore()
{
    qvtest::TempSupportDir support;
    FakeSecureStore secure;
    PrefStore::instance().setString(TokenStore::key(), QStringLiteral("legacy-1"));
    QCOMPARE(readToken(), std::optional<QString>(QStringLiteral("legacy-1")));
    QCOMPARE(secure.values.value(TokenStore::key()), QStringLiteral("legacy-1"));
    QVERIFY(!legacyPref());
    QVERIFY(!prefsFile().contains("legacy-1"));
    // From now on it comes from the secure store.
    QCOMPARE(readToken(), std::optional<QString>(QStringLiteral("legacy-1")));
    // Two reads but one write: the second read did not move the token again.
    QCOMPARE(secure.writes, 1);
}

void TokenStoreTest::legacyTokenLeavesThePreferencesEvenWhenTheMoveFails()
{
    qvtest::TempSupportDir support;
    FakeSecureStore secure;
    secure.refuseWrite = true;
    PrefStore::instance().setString(TokenStore::key(), QStringLiteral("legacy-2"));
    {
        LogCapture log;
        // This run keeps the token in memory; it is not left in the preferences in clear.
        QCOMPARE(readToken(), std::optional<QString>(QStringLiteral("legacy-2")));
        QVERIFY(!LogCapture::lines().join(QLatin1Char('\n')).contains(QStringLiteral("legacy-2")));
        // Without this the check above would also pass on an empty log; the failed move has to be
        // reported.
        QVERIFY(!LogCapture::lines().isEmpty());
    }
    QVERIFY(!legacyPref());
    QVERIFY(!prefsFile().contains("legacy-2"));
    // The first read handed the token out once. Now the secure store holds nothing and the
    // preference is gone, so a second read finds none.
    QCOMPARE(readToken(), std::nullopt);
}

void TokenStoreTest::emptySecureValueCountsAsNone()
{
    qvtest::TempSupportDir support;
    FakeSecureStore secure;
    secure.values.insert(TokenStore::key(), QString());
    QCOMPARE(readToken(), std::nullopt);
    PrefStore::instance().setString(TokenStore::key(), QStringLiteral("legacy-3"));
    // The empty secure entry does not hide a legacy token: the read falls through to the
    // preference and returns it.
    QCOMPARE(readToken(), std::optional<QString>(QStringLiteral("legacy-3")));
    secure.refuseRead = true;
    secure.values.clear();
    // The read before this one took the preference away, so a refused secure read has nothing to
    // fall back on.
    QCOMPARE(readToken(), std::nullopt);
}

void TokenStoreTest::writeReportsARefusalAndNeverUsesThePreferences()
{
    qvtest::TempSupportDir support;
    FakeSecureStore secure;
    PrefStore::instance().setString(TokenStore::key(), QStringLiteral("stale"));
    secure.refuseWrite = true;
    {
        LogCapture log;
        QVERIFY(!writeToken(QStringLiteral("fresh-token")));
        QVERIFY(!LogCapture::lines().join(QLatin1Char('\n')).contains(QStringLiteral("fresh-token")));
    }
    // Even a refused write removes the older preference, so "stale" cannot come back as the token.
    QVERIFY(!legacyPref());
    QVERIFY(!prefsFile().contains("fresh-token"));
    QCOMPARE(readToken(), std::nullopt); // the next start finds no token

    secure.refuseWrite = false;
    QVERIFY(writeToken(QStringLiteral("fresh-token")));
    QCOMPARE(readToken(), std::optional<QString>(QStringLiteral("fresh-token")));
    QVERIFY(!prefsFile().contains("fresh-token"));
}

void TokenStoreTest::clearRemovesThePreferenceEvenWhenTheSecureDeleteFails()
{
    qvtest::TempSupportDir support;
    FakeSecureStore secure;
    secure.values.insert(TokenStore::key(), QStringLiteral("t"));
    PrefStore::instance().setString(TokenStore::key(), QStringLiteral("old"));
    secure.refuseDelete = true;
    QVERIFY(runVoid(TokenStore::instance().clear()).done);
    QVERIFY(!legacyPref());
    secure.refuseDelete = false;
    // The refused delete left "t" in the map although clear finished. This second clear has to
    // remove it, or the read below would return "t".
    QVERIFY(runVoid(TokenStore::instance().clear()).done);
    QCOMPARE(readToken(), std::nullopt);
}

void TokenStoreTest::silentStoreCountsAsNoTokenAfterTheLimit()
{
    qvtest::TempSupportDir support;
    FakeSecureStore secure;
    secure.silent = true;
    TokenStore &store = TokenStore::instance();
    store.setLimit(std::chrono::milliseconds(150));
    QElapsedTimer clock;
    clock.start();
    QCOMPARE(readToken(), std::nullopt);
    QVERIFY(!writeToken(QStringLiteral("tok-silent")));
    QVERIFY(runVoid(store.clear()).done);
    // The bound lies under the 8000 ms set below, so a single call that waited that long instead
    // of 150 ms would fail here.
    QVERIFY2(clock.elapsed() < 3000, qPrintable(QString::number(clock.elapsed())));
    store.setLimit(std::chrono::milliseconds(8000));
}

QV_TEST(TokenStoreTest)
#include "token_store_test.moc"
