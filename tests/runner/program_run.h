#pragma once

// The built program started as a user would start it: each run gets a copy of the program
// folder with its own app library and a private home, runtime and config folder.
#include "support/qv_test.h"
#include "support/test_paths.h"

#include <QDir>
#include <QProcess>
#include <QTemporaryDir>
#include <csignal>

namespace runnertest {

constexpr int kStartMs = 10000; // generous: CI machines are slow to load Qt and the plugins
constexpr int kExitMs = 8000;

class ProgramFolder {
public:
    explicit ProgramFolder(const QString &appLibrary)
    {
        QDir root(m_root.path());
        for (const char *sub : { "bin/data", "home", "config", "data", "cache", "runtime", "elsewhere" })
            root.mkpath(QLatin1String(sub));
        QFile::setPermissions(path("runtime"), QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
        // The program is copied so that its own folder is this one; the libraries beside it are links.
        QFile::copy(qvtest::buildPath(QV_RUNNER_PROGRAM), program());
        QFile::setPermissions(program(), QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
        const QDir bin(qvtest::buildPath(QV_RUNNER_BIN_DIR));
        for (const QString &lib : bin.entryList({ QStringLiteral("lib*.so*") }, QDir::Files))
            QFile::link(bin.filePath(lib), path("bin/") + lib);
        QFile::link(appLibrary, path("bin/data/app.so"));
        QFile::link(qvtest::sourcePath("assets"), path("bin/data/assets"));
    }

    QString path(const char *relative) const { return m_root.filePath(QLatin1String(relative)); }
    QString program() const { return path("bin/Quorivelta"); }
    QString runtimeFolder() const { return path("runtime"); }
    QString placementFile() const { return path("config") + QStringLiteral("/Quorivelta/Quorivelta.ini"); }
    // The app's support folder under the private home.
    QString supportFolder() const { return path("data") + QStringLiteral("/Quorivelta"); }
    bool ready() const { return QFileInfo(program()).isExecutable(); }

    // Set after the defaults below, so a run can choose its own platform or display.
    void setEnvironment(const QString &name, const QString &value) { m_overrides.insert(name, value); }
    void removeEnvironment(const QString &name) { m_removed << name; }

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
        for (const QString &name : m_removed)
            env.remove(name);
        for (auto it = m_overrides.cbegin(); it != m_overrides.cend(); ++it)
            env.insert(it.key(), it.value());
        return env;
    }

private:
    QTemporaryDir m_root;
    QHash<QString, QString> m_overrides;
    QStringList m_removed;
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

} // namespace runnertest
