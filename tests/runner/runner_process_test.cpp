// The built program itself, started as a user would start it: each run gets a copy of the
// program folder with its own app library and a private home, runtime and config folder.
#include "placement_store.h"
#include "single_instance.h"
#include "support/qv_test.h"
#include "window_placement.h"

#include <QDir>
#include <QProcess>
#include <QTemporaryDir>
#include <csignal>

namespace {

constexpr int kStartMs = 10000; // generous: CI machines are slow to load Qt and the plugins
constexpr int kExitMs = 8000;

class ProgramFolder {
public:
    explicit ProgramFolder(const QString &appLibrary)
    {
        QDir root(m_root.path());
        for (const char *sub : {"bin/data", "home", "config", "data", "cache", "runtime", "elsewhere"})
            root.mkpath(QLatin1String(sub));
        QFile::setPermissions(path("runtime"), QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
        // The program is copied so that its own folder is this one; the libraries beside it are links.
        QFile::copy(QStringLiteral(QV_RUNNER_PROGRAM), program());
        QFile::setPermissions(program(), QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
        const QDir bin(QStringLiteral(QV_RUNNER_BIN_DIR));
        for (const QString &lib : bin.entryList({QStringLiteral("lib*.so*")}, QDir::Files))
            QFile::link(bin.filePath(lib), path("bin/") + lib);
        QFile::link(appLibrary, path("bin/data/app.so"));
        QFile::link(QStringLiteral(QV_SOURCE_DIR "/assets"), path("bin/data/assets"));
    }

    QString path(const char *relative) const { return m_root.filePath(QLatin1String(relative)); }
    QString program() const { return path("bin/Quorivelta"); }
    QString runtimeFolder() const { return path("runtime"); }
    QString placementFile() const { return path("config") + QStringLiteral("/Quorivelta/Quorivelta.ini"); }
    bool ready() const { return QFileInfo(program()).isExecutable(); }

    QProcessEnvironment environment() const
    {
        QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
        env.insert(QStringLiteral("HOME"), path("home"));
        env.insert(QStringLiteral("XDG_RUNTIME_DIR"), path("runtime"));
        env.insert(QStringLiteral("XDG_CONFIG_HOME"), path("config"));
        env.insert(QStringLiteral("XDG_DATA_HOME"), path("data"));
        env.insert(QStringLiteral("XDG_CACHE_HOME"), path("cache"));
        env.insert(QStringLiteral("QV_RUNNER_TRACE"), QStringLiteral("1"));
        env.insert(QStringLiteral("QV_SITE_BASE"), QStringLiteral("https://quorivelta.example"));
        env.remove(QStringLiteral("QV_PROBE_DEFER_CONTENT"));
        if (!env.value(QStringLiteral("QT_QPA_PLATFORM")).startsWith(QLatin1String("offscreen")))
            env.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("offscreen"));
        return env;
    }

private:
    QTemporaryDir m_root;
};

// One start of the program; killed if still running at the end of the test.
class Run {
public:
    Run(const ProgramFolder &folder, const QStringList &arguments, const QString &program = QString())
    {
        m_process.setProcessEnvironment(folder.environment());
        // Not the program's folder: paths must be found from the program, not from here.
        m_process.setWorkingDirectory(folder.path("elsewhere"));
        QObject::connect(&m_process, &QProcess::readyReadStandardError, &m_process,
                         [this] { m_err += m_process.readAllStandardError(); });
        m_process.start(program.isEmpty() ? folder.program() : program, arguments);
    }
    ~Run()
    {
        if (m_process.state() != QProcess::NotRunning) {
            m_process.kill();
            m_process.waitForFinished(3000);
        }
    }

    bool waitFor(const QByteArray &line, int ms = kStartMs)
    {
        return QTest::qWaitFor([&] { return m_err.contains(line) || m_process.state() == QProcess::NotRunning; }, ms)
            && (m_err.append(m_process.readAllStandardError()), m_err.contains(line));
    }
    bool waitForExit(int ms = kExitMs)
    {
        const bool ended = QTest::qWaitFor([&] { return m_process.state() == QProcess::NotRunning; }, ms);
        m_err += m_process.readAllStandardError();
        return ended;
    }
    void signal(int number) { ::kill(pid_t(m_process.processId()), number); }
    qint64 processId() const { return m_process.processId(); }
    int exitCode() const { return m_process.exitStatus() == QProcess::NormalExit ? m_process.exitCode() : -1; }
    const QByteArray &err() const { return m_err; }
    QByteArray lineStartingWith(const QByteArray &prefix) const
    {
        for (const QByteArray &line : m_err.split('\n')) {
            if (line.startsWith(prefix))
                return line;
        }
        return {};
    }

private:
    QProcess m_process;
    QByteArray m_err;
};

std::optional<runner::WindowPlacementRecord> savedPlacement(const ProgramFolder &folder)
{
    const QByteArray b = PlacementStore(folder.placementFile()).read();
    return runner::decodePlacement(reinterpret_cast<const std::uint8_t *>(b.constData()), std::size_t(b.size()));
}

} // namespace

class RunnerProcessTest : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void missingEntryExitsWithOneAndTheMessage();
    void secondStartBringsTheFirstForwardAndHandsOverLinks();
    void terminationClosesAsTheWindowDoes();
    void crashedInstanceDoesNotBlockTheNextStart();
    void laterStartHandsOverItsArgumentsAsUtf8();
    void laterStartEndsWhenTheFirstNeverAnswers();
};

void RunnerProcessTest::missingEntryExitsWithOneAndTheMessage()
{
    ProgramFolder folder(QStringLiteral(QV_MISSING_ENTRY_APP));
    QVERIFY(folder.ready());
    // A working app in the current folder must not be picked up instead.
    QDir(folder.path("elsewhere")).mkpath(QStringLiteral("data"));
    QVERIFY(QFile::link(QStringLiteral(QV_PROBE_APP), folder.path("elsewhere/data/app.so")));

    Run run(folder, {});
    QVERIFY(run.waitForExit(kStartMs));
    QCOMPARE(run.exitCode(), 1);
    QVERIFY2(run.err().contains("Failed to create view controller.\n"), run.err().constData());
    QVERIFY(!run.err().contains("runner: shown"));
    QVERIFY(!run.err().contains("probe:"));
}

void RunnerProcessTest::secondStartBringsTheFirstForwardAndHandsOverLinks()
{
    ProgramFolder folder(QStringLiteral(QV_PROBE_APP));
    QVERIFY(folder.ready());
    Run first(folder, {QStringLiteral("quorivelta://word/Haus")});
    QVERIFY2(first.waitFor("runner: shown"), first.err().constData());
    QVERIFY(first.err().contains("probe: started with 1 arguments"));
    QVERIFY(first.err().contains("probe: argument [quorivelta://word/Haus]"));

    Run second(folder, {QStringLiteral("quorivelta://friends/42"), QStringLiteral("two words"),
                        QStringLiteral("https://quorivelta.example/reset?token=abc")});
    QVERIFY(second.waitForExit());
    QCOMPARE(second.exitCode(), 0);
    QVERIFY2(second.err().contains("runner: another instance runs; handing over 3 arguments"), second.err().constData());
    QVERIFY(!second.err().contains("runner: the running instance did not answer"));
    QVERIFY(!second.err().contains("probe:")); // no second app, no second window

    QVERIFY2(first.waitFor("probe: link https://quorivelta.example/reset?token=abc"), first.err().constData());
    QVERIFY(first.err().contains("runner: later start handed over 3 arguments"));
    QVERIFY(first.err().contains("runner: raised"));
    QVERIFY(first.err().contains("probe: link quorivelta://friends/42"));
    QVERIFY(!first.err().contains("probe: link two words"));
    QCOMPARE(first.err().count("runner: shown"), 1);
    // The later start leaves the saved placement alone.
    QVERIFY(!QFile::exists(folder.placementFile()));
}

void RunnerProcessTest::terminationClosesAsTheWindowDoes()
{
    ProgramFolder folder(QStringLiteral(QV_PROBE_APP));
    QVERIFY(folder.ready());
    {
        Run run(folder, {});
        QVERIFY2(run.waitFor("runner: shown"), run.err().constData());
        run.signal(SIGTERM);
        QVERIFY(run.waitForExit());
        QCOMPARE(run.exitCode(), 0);
        const qsizetype released = run.err().indexOf("runner: engine released");
        const qsizetype loopEnded = run.err().indexOf("runner: loop ended");
        QVERIFY2(released >= 0 && loopEnded > released, run.err().constData());
    }
    const auto saved = savedPlacement(folder);
    QVERIFY(saved);
    QCOMPARE(saved->showCommand, runner::kShowNormal);
    const runner::Rect &r = saved->normalRect;
    QVERIFY(r.width() > 0 && r.height() > 0);

    // The next start opens where the last one closed, and the lock was given back.
    Run next(folder, {});
    QVERIFY2(next.waitFor("runner: shown"), next.err().constData());
    QVERIFY(next.err().contains("runner: first instance"));
    QCOMPARE(next.lineStartingWith("runner: window created at"),
             QStringLiteral("runner: window created at %1,%2 %3x%4")
                 .arg(r.left).arg(r.top).arg(r.width()).arg(r.height())
                 .toLatin1());
}

void RunnerProcessTest::crashedInstanceDoesNotBlockTheNextStart()
{
    ProgramFolder folder(QStringLiteral(QV_PROBE_APP));
    QVERIFY(folder.ready());
    {
        Run crashed(folder, {});
        QVERIFY2(crashed.waitFor("runner: shown"), crashed.err().constData());
        // The lock names the process and the program, so a later process with the same id
        // but another program does not keep the app from starting.
        QFile lock(folder.runtimeFolder() + QStringLiteral("/QuoriveltaSingleInstance.lock"));
        QVERIFY(lock.open(QIODevice::ReadOnly));
        const QList<QByteArray> lines = lock.readAll().split('\n');
        QVERIFY(lines.size() >= 2);
        QCOMPARE(lines[0].toLongLong(), crashed.processId());
        QCOMPARE(lines[1], QByteArray("Quorivelta"));
        crashed.signal(SIGKILL);
        QVERIFY(crashed.waitForExit());
    }
    // Its lock file and socket are still there.
    QVERIFY(QFile::exists(folder.runtimeFolder() + QStringLiteral("/QuoriveltaSingleInstance.lock")));
    Run next(folder, {});
    QVERIFY2(next.waitFor("runner: shown"), next.err().constData());
    QVERIFY(next.err().contains("runner: first instance"));

    Run later(folder, {QStringLiteral("quorivelta://daily")});
    QVERIFY(later.waitForExit());
    QCOMPARE(later.exitCode(), 0);
    QVERIFY2(next.waitFor("probe: link quorivelta://daily"), next.err().constData());
}

void RunnerProcessTest::laterStartHandsOverItsArgumentsAsUtf8()
{
    ProgramFolder folder(QStringLiteral(QV_PROBE_APP));
    QVERIFY(folder.ready());
    // This test is the running instance, still without a window.
    SingleInstance running(folder.runtimeFolder());
    QCOMPARE(running.claim(), SingleInstance::Role::First);
    QList<QStringList> received;
    QVERIFY(running.listen([&received](const QStringList &arguments) -> quint64 {
        received << arguments;
        return 0;
    }));

    // Through a shell, to pass a byte that is not UTF-8 (0xFF) as the last argument.
    Run later(folder,
              {QStringLiteral("-c"), QStringLiteral("exec \"$0\" \"$@\" \"$(printf 'bad\\377')\""), folder.program(),
               QStringLiteral("quorivelta://word/T\u00fcr"), QString(), QStringLiteral("two words")},
              QStringLiteral("/bin/sh"));
    QVERIFY(later.waitForExit());
    QCOMPARE(later.exitCode(), 0);
    QVERIFY2(later.err().contains("handing over 4 arguments"), later.err().constData());
    const QStringList expected{QStringLiteral("quorivelta://word/T\u00fcr"), QString(), QStringLiteral("two words"),
                               QString()};
    QCOMPARE(received, QList<QStringList>{expected});
}

void RunnerProcessTest::laterStartEndsWhenTheFirstNeverAnswers()
{
    ProgramFolder folder(QStringLiteral(QV_PROBE_APP));
    QVERIFY(folder.ready());
    SingleInstance running(folder.runtimeFolder());
    QCOMPARE(running.claim(), SingleInstance::Role::First); // holds the lock, never listens

    Run later(folder, {QStringLiteral("quorivelta://daily")});
    QVERIFY(later.waitForExit(SingleInstance::kHandOverTimeoutMs + kExitMs));
    QCOMPARE(later.exitCode(), 0);
    QVERIFY(later.err().contains("runner: the running instance did not answer"));
    QVERIFY(!later.err().contains("probe:"));
}

QV_TEST(RunnerProcessTest)
#include "runner_process_test.moc"
