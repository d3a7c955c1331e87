/*
 * Drives the secure storage plugin through its method channel on a bare engine, so the checks see
 * the same answers an app would get. The main test accepts either a full write, read and delete
 * cycle or a clear "unavailable" error, and QV_EXPECT_KEYRING narrows that to the full cycle.
 * Another test sets that variable and starts this same executable again inside a private session
 * bus, so the main test runs a second time against a real keyring. The last one checks that bad
 * arguments are refused.
 */
#include "plugin_host.h"
#include "secure_storage/secure_storage_plugin.h"
#include "support/qv_test.h"

#include <QCoreApplication>
#include <QDirIterator>
#include <QElapsedTimer>
#include <QProcess>
#include <QRandomGenerator>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <engine/channel_names.h>

namespace keystore = engine::channels::secure_storage;
using plugintest::args;
using plugintest::callAndWait;

namespace {

// The plugin gives up on a silent keyring after 8 s; the test waits a little longer.
constexpr int kWaitMs = 10000;

// Files written since `since` under the user's config and data folders that hold `needle`.
QStringList filesHolding(const QByteArray &needle, const QDateTime &since)
{
    QStringList hits;
    const QStringList roots = {QStandardPaths::writableLocation(QStandardPaths::GenericConfigLocation),
                               QStandardPaths::writableLocation(QStandardPaths::GenericDataLocation)};
    for (const QString &root : roots) {
        // Hidden is needed for dot files and for entering dot folders, where a leaked value could
        // well end up.
        QDirIterator it(root, QDir::Files | QDir::Hidden | QDir::NoSymLinks, QDirIterator::Subdirectories);
        while (it.hasNext()) {
            const QString path = it.next();
            const QFileInfo info(path);
            // Skipping old files and those above 1 MiB keeps the scan short: 1048576 bytes is
            // still read, 1048577 is not.
            if (info.lastModified() < since || info.size() > 1 << 20)
                continue;
            QFile f(path);
            if (f.open(QIODevice::ReadOnly) && f.readAll().contains(needle))
                hits << path;
        }
    }
    return hits;
}

} // namespace

// The tests that call the plugin each build their own Host, so no engine state passes from one to
// the next.
class SecureStoragePluginTest : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void roundTripOrClearlyUnavailable();
    void roundTripsWithARealKeyring();
    void missingKeyArgumentIsRefused();
};

void SecureStoragePluginTest::roundTripOrClearlyUnavailable()
{
    plugintest::Host host;
    registerSecureStoragePlugin(host.registrar("secure_storage"));
    // A random key keeps parallel runs, and entries left in a real keyring by an aborted run, from
    // colliding with this one.
    const QString key = QStringLiteral("qv_test_%1").arg(QRandomGenerator::global()->generate());
    const QString secret = QStringLiteral("tok-%1").arg(QRandomGenerator::global()->generate64());
    // One second back allows for coarse file times: a write at 5.4 s stamped as 5.0 s still counts
    // as newer than 4.4 s.
    const QDateTime start = QDateTime::currentDateTime().addSecs(-1);

    QElapsedTimer clock;
    clock.start();
    const auto write = callAndWait(host.messenger(), keystore::kChannel, keystore::kWrite,
                                   args({{QStringLiteral("key"), key}, {QStringLiteral("value"), secret}}), kWaitMs);
    // Must come before looking at ok: a call that timed out also has ok false and would pass for a
    // refusal.
    QVERIFY2(write.answered, "the secure store did not answer in time");
    QVERIFY(clock.elapsed() < kWaitMs);

    // Set in the child session, where a missing keyring is a failure and not an accepted outcome.
    const bool keyringExpected = qEnvironmentVariableIsSet("QV_EXPECT_KEYRING");
    if (!write.ok) {
        QVERIFY2(!keyringExpected, qPrintable(write.message));
        // No keyring here (CI, containers): a clear "unavailable", and the token is nowhere in a file.
        QCOMPARE(write.code, QString::fromLatin1(keystore::kUnavailable));
        QVERIFY2(write.message.contains(QLatin1String("keyring")), qPrintable(write.message));
        QVERIFY2(!write.message.contains(secret), "the error text must not carry the secret");
        // Reading must fail the same way. An ok answer with null would tell the caller that the
        // key does not exist, when in fact the store could not be asked.
        const auto read = callAndWait(host.messenger(), keystore::kChannel, keystore::kRead, args({{QStringLiteral("key"), key}}), kWaitMs);
        QCOMPARE(read.code, QString::fromLatin1(keystore::kUnavailable));
        const QStringList leaks = filesHolding(secret.toUtf8(), start);
        QVERIFY2(leaks.isEmpty(), qPrintable(leaks.join(QLatin1Char(' '))));
        return;
    }

    // A keyring answers: the value round-trips, and a deleted key reads as null.
    const auto read = callAndWait(host.messenger(), keystore::kChannel, keystore::kRead, args({{QStringLiteral("key"), key}}), kWaitMs);
    QVERIFY(read.ok);
    QCOMPARE(read.value.toString(), secret);
    QVERIFY(callAndWait(host.messenger(), keystore::kChannel, keystore::kDelete, args({{QStringLiteral("key"), key}}), kWaitMs).ok);
    const auto gone = callAndWait(host.messenger(), keystore::kChannel, keystore::kRead, args({{QStringLiteral("key"), key}}), kWaitMs);
    QVERIFY(gone.ok);
    QVERIFY(gone.value.isNull());
    // Deleting a key that is already gone still succeeds, so callers need not check for it first.
    QVERIFY(callAndWait(host.messenger(), keystore::kChannel, keystore::kDelete, args({{QStringLiteral("key"), key}}), kWaitMs).ok);
}

// The same round trip inside a private session bus with a freshly unlocked keyring, when the
// machine has the programs for it; the keyring's files go to a temporary home.
void SecureStoragePluginTest::roundTripsWithARealKeyring()
{
    // Keeps the child session from starting a further session of its own.
    if (qEnvironmentVariableIsSet("QV_EXPECT_KEYRING"))
        QSKIP("already inside the keyring session");
    const QString session = QStandardPaths::findExecutable(QStringLiteral("dbus-run-session"));
    const QString keyring = QStandardPaths::findExecutable(QStringLiteral("gnome-keyring-daemon"));
    if (session.isEmpty() || keyring.isEmpty())
        QSKIP("dbus-run-session or gnome-keyring-daemon is not installed");
    // Declared before the child process, so it is destroyed after it and the folder is not removed
    // while the child object still exists.
    QTemporaryDir home;
    QVERIFY(home.isValid());
    QDir(home.path()).mkpath(QStringLiteral("run"));
    // The runtime folder has to be private to its owner (mode 0700), as the XDG base directory
    // rules demand.
    QFile::setPermissions(home.filePath(QStringLiteral("run")), QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.insert(QStringLiteral("HOME"), home.path());
    env.insert(QStringLiteral("XDG_RUNTIME_DIR"), home.filePath(QStringLiteral("run")));
    env.insert(QStringLiteral("XDG_DATA_HOME"), home.filePath(QStringLiteral("data")));
    env.insert(QStringLiteral("XDG_CONFIG_HOME"), home.filePath(QStringLiteral("config")));
    // Makes the child insist on a working keyring.
    env.insert(QStringLiteral("QV_EXPECT_KEYRING"), QStringLiteral("1"));
    env.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("offscreen"));
    // The inherited address points to the user's own bus. Without it, the child depends on the one
    // dbus-run-session sets up.
    env.remove(QStringLiteral("DBUS_SESSION_BUS_ADDRESS"));
    QProcess child;
    child.setProcessEnvironment(env);
    child.setProcessChannelMode(QProcess::MergedChannels);
    // The words after the script become $0 (sh), $1 (the keyring daemon) and $2 (this executable),
    // so paths with spaces need no escaping. The daemon reads the unlock password from the pipe,
    // and && starts the test only if that worked. With exec the test replaces the shell, so its
    // exit code is the one seen below.
    child.start(session, {QStringLiteral("--"), QStringLiteral("sh"), QStringLiteral("-c"),
                          QStringLiteral("printf qvtest | \"$1\" --unlock --components=secrets >/dev/null && "
                                         "exec \"$2\" -class SecureStoragePluginTest roundTripOrClearlyUnavailable"),
                          QStringLiteral("sh"), keyring, QCoreApplication::applicationFilePath()});
    QVERIFY(child.waitForStarted(5000));
    if (!child.waitForFinished(30000)) {
        // QFAIL returns from the function, so the child is killed and reaped before it.
        child.kill();
        child.waitForFinished(2000);
        QFAIL("the keyring session did not finish in time");
    }
    const QByteArray output = child.readAll();
    QVERIFY2(child.exitStatus() == QProcess::NormalExit && child.exitCode() == 0, output.constData());
    // Qt Test counts initTestCase and cleanupTestCase as passes, so one test gives 3. The exit
    // code alone is not enough, since a skipped test also ends with 0.
    QVERIFY2(output.contains("Totals: 3 passed, 0 failed"), output.constData());
}

// A missing key is the caller's mistake and must be reported as such, keyring or not. The default
// limit of 5 s applies here, shorter than the plugin's 8 s patience with a silent keyring, so the
// refusal cannot come after waiting that out.
void SecureStoragePluginTest::missingKeyArgumentIsRefused()
{
    plugintest::Host host;
    registerSecureStoragePlugin(host.registrar("secure_storage"));
    const auto out = callAndWait(host.messenger(), keystore::kChannel, keystore::kWrite, args({{QStringLiteral("value"), QStringLiteral("v")}}));
    QCOMPARE(out.code, QString::fromLatin1(engine::channels::kInvalidArguments));
}

QV_TEST(SecureStoragePluginTest)
#include "secure_storage_plugin_test.moc"
