#include "support/null_sink_audio.h"

#include <QAudioDevice>
#include <QFile>
#include <QMediaDevices>
#include <QProcess>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QTest>
#include <csignal>
#include <memory>
#include <optional>

namespace qvtest {

namespace {

// The tool's exit code (-1 when it did not end normally); its output into `output` when asked.
int runSinkTool(const QString &program, const QStringList &args, QString *output = nullptr)
{
    QProcess p;
    p.start(program, args);
    if (!p.waitForFinished(15000))
        return -1;
    if (output)
        *output = QString::fromUtf8(p.readAllStandardOutput());
    return p.exitStatus() == QProcess::NormalExit ? p.exitCode() : -1;
}

// The daemon of this process and the stream that keeps its null sink quick; stopped (by their
// pids) before the runtime folder goes.
struct NullSinkDaemon {
    std::unique_ptr<QTemporaryDir> runtime;
    qint64 pid = 0;
    qint64 keeperPid = 0;
    ~NullSinkDaemon()
    {
        if (keeperPid > 0)
            ::kill(pid_t(keeperPid), SIGTERM);
        if (pid > 0)
            ::kill(pid_t(pid), SIGTERM);
    }
};

// With no low-latency client, the null sink renders up to two seconds at a time, and a new
// recording hears its first sound only when the current block ends: up to 2 s on an idle
// machine, far longer on a busy one, where a recorder waiting for its input's first sound gives
// up. A recording of the sink's monitor asking for 20 ms keeps it rendering in small blocks, so a
// microphone opened later hears within tens of milliseconds, as a real one does.
QString startLatencyKeeper(NullSinkDaemon &daemon)
{
    QProcess keeper;
    keeper.setProgram(QStringLiteral("parec"));
    keeper.setArguments({ QStringLiteral("-d"), QStringLiteral("qvnull.monitor"), QStringLiteral("--latency-msec=20") });
    keeper.setStandardOutputFile(QProcess::nullDevice());
    if (!keeper.startDetached(&daemon.keeperPid) || daemon.keeperPid <= 0)
        return QStringLiteral("parec could not keep the null sink quick");
    if (!QTest::qWaitFor(
            [] {
                QString streams;
                return runSinkTool(QStringLiteral("pactl"),
                           { QStringLiteral("list"), QStringLiteral("short"), QStringLiteral("source-outputs") }, &streams)
                    == 0
                    && !streams.trimmed().isEmpty();
            },
            5000))
        return QStringLiteral("the stream keeping the null sink quick did not connect");
    return QString();
}

QString startDaemon(NullSinkDaemon &daemon)
{
    for (const char *tool : { "pulseaudio", "pactl", "paplay", "parec" }) {
        if (QStandardPaths::findExecutable(QString::fromLatin1(tool)).isEmpty())
            return QStringLiteral("%1 is not installed (scripts/bootstrap installs it)").arg(QString::fromLatin1(tool));
    }
    daemon.runtime = std::make_unique<QTemporaryDir>();
    QFile::setPermissions(daemon.runtime->path(), QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
    qputenv("XDG_RUNTIME_DIR", daemon.runtime->path().toLocal8Bit());
    qputenv("PULSE_SERVER", ("unix:" + daemon.runtime->filePath(QStringLiteral("pulse/native"))).toLocal8Bit());
    const int started = runSinkTool(QStringLiteral("pulseaudio"),
        { QStringLiteral("--daemonize=yes"), QStringLiteral("-n"), QStringLiteral("--exit-idle-time=300"),
            QStringLiteral("--load=module-native-protocol-unix"),
            QStringLiteral("--load=module-null-sink sink_name=qvnull") });
    QFile pid(daemon.runtime->filePath(QStringLiteral("pulse/pid")));
    if (pid.open(QIODevice::ReadOnly))
        daemon.pid = pid.readAll().trimmed().toLongLong();
    if (started != 0 || daemon.pid <= 0)
        return QStringLiteral("the PulseAudio daemon did not start (exit %1)").arg(started);
    if (runSinkTool(QStringLiteral("pactl"),
            { QStringLiteral("load-module"), QStringLiteral("module-virtual-source"),
                QStringLiteral("source_name=qvmic"), QStringLiteral("master=qvnull.monitor") })
            != 0
        || runSinkTool(QStringLiteral("pactl"), { QStringLiteral("set-default-source"), QStringLiteral("qvmic") }) != 0
        || runSinkTool(QStringLiteral("pactl"), { QStringLiteral("set-default-sink"), QStringLiteral("qvnull") }) != 0)
        return QStringLiteral("pactl could not set up the null sink and the virtual microphone");
    if (const QString kept = startLatencyKeeper(daemon); !kept.isEmpty())
        return kept;
    if (!QTest::qWaitFor(
            [] { return !QMediaDevices::audioInputs().isEmpty() && !QMediaDevices::audioOutputs().isEmpty(); }, 5000))
        return QStringLiteral("Qt Multimedia sees no device on the daemon (is gstreamer1.0-pulseaudio installed?)");
    return QString();
}

} // namespace

QString startNullSinkAudio()
{
    static NullSinkDaemon daemon;
    static std::optional<QString> outcome;
    // A daemon that went (idle between two test classes on a slow machine, or killed) is started
    // afresh rather than leaving the next recording without a microphone. It stays while this
    // program runs and is stopped when it ends; one left by a crashed run goes by itself after
    // five idle minutes.
    if (outcome && outcome->isEmpty() && daemon.pid > 0 && ::kill(pid_t(daemon.pid), 0) != 0) {
        daemon.pid = 0;
        outcome.reset();
    }
    if (!outcome)
        outcome = startDaemon(daemon);
    return *outcome;
}

} // namespace qvtest
