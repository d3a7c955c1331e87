// The start-up trace: with QV_RUNNER_TRACE=1 the real program prints each step before its first
// screen on one clock counted from the process's exec, in the order the steps run.
#include "program_run.h"
#include "support/qv_test.h"
#include "support/test_paths.h"

#include <QRegularExpression>
#include <engine/start_clock.h>

namespace {

using namespace runnertest;

struct Step {
    QString name;
    double wallMs = 0;
    double cpuMs = 0;
};

QList<Step> startSteps(const QByteArray &err)
{
    static const QRegularExpression re(QStringLiteral("^start: +(-?[0-9.]+) ms, cpu +(-?[0-9.]+) ms: (.+)$"));
    QList<Step> steps;
    for (const QByteArray &line : err.split('\n')) {
        if (!line.startsWith("start:"))
            continue;
        const QRegularExpressionMatch m = re.match(QString::fromUtf8(line));
        if (!m.hasMatch())
            return {}; // a line of the wrong shape fails the test below
        steps.append({ m.captured(3), m.captured(1).toDouble(), m.captured(2).toDouble() });
    }
    return steps;
}

} // namespace

class StartTraceTest : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void clockCountsFromTheExec();
    void stepsComeInTheirOrderOnOneClock();
};

void StartTraceTest::clockCountsFromTheExec()
{
    const engine::StartClockReading first = engine::readStartClock();
    QVERIFY(first.wallMs > 0);
    QVERIFY(first.cpuMs > 0);
    // This process has run the whole test program's start by now.
    QVERIFY(first.wallMs < 10 * 60 * 1000.0);
    const engine::StartClockReading second = engine::readStartClock();
    QVERIFY(second.wallMs >= first.wallMs);
    QVERIFY(second.cpuMs >= first.cpuMs);
}

void StartTraceTest::stepsComeInTheirOrderOnOneClock()
{
    ProgramFolder folder(qvtest::buildPath(QV_REAL_APP));
    QVERIFY(folder.ready());
    Run run(folder, {});
    QVERIFY2(run.waitFor("app: start screen "), run.err().constData());
    const QList<Step> steps = startSteps(run.err());
    QVERIFY2(!steps.isEmpty(), run.err().constData());

    // The UI thread's steps in two chains that the event loop interleaves: the way to the first
    // frame, and the start-up stages to the first screen. The workers' lines ("(worker)") come
    // when they end.
    const QList<QStringList> chains {
        { "main", "application object made", "window created", "app library loaded", "plugins registered",
            "app entry", "fonts loaded", "services bound", "first frame drawn", "shown" },
        { "services bound", "AppState.init", "LocalDb.open (sqlite)", "after LocalDb.open", "runApp",
            "start screen built", "start screen painted" },
    };
    for (const QStringList &order : chains) {
        qsizetype at = -1;
        double wall = -1;
        for (const QString &name : order) {
            qsizetype found = -1;
            for (qsizetype i = at + 1; i < steps.size(); ++i) {
                if (steps[i].name == name) {
                    found = i;
                    break;
                }
            }
            QVERIFY2(found > at, qPrintable(name + QStringLiteral(" missing or out of order:\n") + run.err()));
            QVERIFY2(steps[found].wallMs >= wall, qPrintable(name));
            at = found;
            wall = steps[found].wallMs;
        }
    }
    QVERIFY(steps.first().wallMs >= 0);
    QVERIFY(steps.first().cpuMs > 0);
    for (const Step &s : steps) {
        if (s.name.endsWith(QLatin1String("(worker)")))
            QVERIFY2(s.wallMs >= steps.first().wallMs, qPrintable(s.name));
    }
    // The runner's own line still marks the first frame.
    QVERIFY(run.err().contains("runner: shown\n"));
}

QV_TEST(StartTraceTest)
#include "start_trace_test.moc"
