// The built program itself, started as a user would start it.
#include "placement_store.h"
#include "program_run.h"
#include "single_instance.h"
#include "support/qv_test.h"
#include "support/test_paths.h"
#include "window_placement.h"

#include <QDir>
#include <QFile>
#include <QProcess>
#include <QTemporaryDir>
#include <csignal>

namespace {

using namespace runnertest;

// Reads the file another process wrote, so call it once that process has ended; the result is
// empty when the bytes do not decode.
std::optional<runner::WindowPlacementRecord> savedPlacement(const ProgramFolder &folder)
{
    const QByteArray b = PlacementStore(folder.placementFile()).read();
    return runner::decodePlacement(reinterpret_cast<const std::uint8_t *>(b.constData()), std::size_t(b.size()));
}

} // namespace

// The tests follow the program through its standard error: lines starting with runner: come from
// the program and probe: lines from the probe app, so the absence of probe: means that no app ran.
// ProgramFolder turns the trace on, and its private runtime folder keeps the lock and socket apart
// from those of other tests.
class RunnerProcessTest : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void missingEntryExitsWithOneAndTheMessage();
    void secondStartBringsTheFirstForwardAndHandsOverLinks();
    void terminationClosesAsTheWindowDoes();
    void crashedInstanceDoesNotBlockTheNextStart();
    void laterStartHandsOverItsArgumentsAsUtf8();
    void laterStartEndsWhenTheFirstNeverAnswers();
    void startLoadsOnlyThePluginsItCalls();
};

void RunnerProcessTest::missingEntryExitsWithOneAndTheMessage()
{
    ProgramFolder folder(qvtest::buildPath(QV_MISSING_ENTRY_APP));
    QVERIFY(folder.ready());
    // A working app in the current folder must not be picked up instead.
    QDir(folder.path("elsewhere")).mkpath(QStringLiteral("data"));
    // Run starts the program in this folder, so a lookup relative to the current folder would find
    // the probe app and print a probe: line, which the last check catches.
    QVERIFY(QFile::link(qvtest::buildPath(QV_PROBE_APP), folder.path("elsewhere/data/app.so")));

    Run run(folder, {});
    QVERIFY(run.waitForExit(kStartMs));
    QCOMPARE(run.exitCode(), 1);
    QVERIFY2(run.err().contains("Failed to create view controller.\n"), run.err().constData());
    QVERIFY(!run.err().contains("runner: shown"));
    QVERIFY(!run.err().contains("probe:"));
}

void RunnerProcessTest::secondStartBringsTheFirstForwardAndHandsOverLinks()
{
    ProgramFolder folder(qvtest::buildPath(QV_PROBE_APP));
    QVERIFY(folder.ready());
    Run first(folder, {QStringLiteral("quorivelta://word/Haus")});
    QVERIFY2(first.waitFor("runner: shown"), first.err().constData());
    QVERIFY(first.err().contains("probe: started with 1 arguments"));
    QVERIFY(first.err().contains("probe: argument [quorivelta://word/Haus]"));

    Run second(folder, {QStringLiteral("quorivelta://friends/42"), QStringLiteral("two words"),
                        QStringLiteral("https://quorivelta.example/reset?token=abc")});
    QVERIFY(second.waitForExit());
    QCOMPARE(second.exitCode(), 0);
    // The count covers all three, the plain words included: picking out the links is left to the
    // first instance.
    QVERIFY2(second.err().contains("runner: another instance runs; handing over 3 arguments"), second.err().constData());
    QVERIFY(!second.err().contains("runner: the running instance did not answer"));
    QVERIFY(!second.err().contains("probe:")); // no second app, no second window

    // Waits for the last link. The arguments go over in order, so by then the earlier link has
    // been printed, and "two words" would have been too; the checks that follow do not wait.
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
    ProgramFolder folder(qvtest::buildPath(QV_PROBE_APP));
    QVERIFY(folder.ready());
    {
        Run run(folder, {});
        QVERIFY2(run.waitFor("runner: shown"), run.err().constData());
        run.signal(SIGTERM);
        QVERIFY(run.waitForExit());
        // Run::exitCode() gives -1 for a process ended by a signal, so 0 shows that the program
        // caught SIGTERM and left by the normal path.
        QCOMPARE(run.exitCode(), 0);
        const qsizetype released = run.err().indexOf("runner: engine released");
        const qsizetype loopEnded = run.err().indexOf("runner: loop ended");
        // indexOf gives -1 for a line that is missing, so released is checked against 0 first; a
        // greater loopEnded then proves that its line was found too. The engine must be released
        // while the event loop still runs.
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
    ProgramFolder folder(qvtest::buildPath(QV_PROBE_APP));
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
        // SIGKILL cannot be caught, so the program gets no chance to tidy up. Waiting for the exit
        // also lets QProcess collect the process; until then its id would still count as in use.
        crashed.signal(SIGKILL);
        QVERIFY(crashed.waitForExit());
    }
    // Its lock file and socket are still there.
    QVERIFY(QFile::exists(folder.runtimeFolder() + QStringLiteral("/QuoriveltaSingleInstance.lock")));
    Run next(folder, {});
    QVERIFY2(next.waitFor("runner: shown"), next.err().constData());
    QVERIFY(next.err().contains("runner: first instance"));

    // A further start shows that the new instance took over more than the lock: it also listens,
    // in spite of the socket left behind.
    Run later(folder, {QStringLiteral("quorivelta://daily")});
    QVERIFY(later.waitForExit());
    QCOMPARE(later.exitCode(), 0);
    QVERIFY2(next.waitFor("probe: link quorivelta://daily"), next.err().constData());
}

void RunnerProcessTest::laterStartHandsOverItsArgumentsAsUtf8()
{
    ProgramFolder folder(qvtest::buildPath(QV_PROBE_APP));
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
    // The wait runs the event loop, and that is what lets this process take the connection and
    // call the listener; a blocking wait would leave the later start without an answer.
    QVERIFY(later.waitForExit());
    QCOMPARE(later.exitCode(), 0);
    // Four: the link, the empty argument, the two words and the one the shell adds with printf.
    // The program's path is the shell's $0 and is not counted.
    QVERIFY2(later.err().contains("handing over 4 arguments"), later.err().constData());
    // The argument that is not UTF-8 arrives empty instead of being dropped, so the others keep
    // their places and number.
    const QStringList expected{QStringLiteral("quorivelta://word/T\u00fcr"), QString(), QStringLiteral("two words"),
                               QString()};
    QCOMPARE(received, QList<QStringList>{expected});
}

void RunnerProcessTest::laterStartEndsWhenTheFirstNeverAnswers()
{
    ProgramFolder folder(qvtest::buildPath(QV_PROBE_APP));
    QVERIFY(folder.ready());
    SingleInstance running(folder.runtimeFolder());
    QCOMPARE(running.claim(), SingleInstance::Role::First); // holds the lock, never listens

    Run later(folder, {QStringLiteral("quorivelta://daily")});
    QVERIFY(later.waitForExit(SingleInstance::kHandOverTimeoutMs + kExitMs));
    // Giving up still exits with 0 and starts no app: the lock is held, so a second window would
    // break the single instance.
    QCOMPARE(later.exitCode(), 0);
    QVERIFY(later.err().contains("runner: the running instance did not answer"));
    QVERIFY(!later.err().contains("probe:"));
}

void RunnerProcessTest::startLoadsOnlyThePluginsItCalls()
{
    // The probe app calls no plugin: of the plugins' libraries only connectivity's (loaded at
    // registration) is in the process once the window shows; speech and keyring are not.
    ProgramFolder folder(qvtest::buildPath(QV_PROBE_APP));
    QVERIFY(folder.ready());
    Run run(folder, {});
    QVERIFY2(run.waitFor("runner: shown"), run.err().constData());
    QFile maps(QStringLiteral("/proc/%1/maps").arg(run.processId()));
    QVERIFY(maps.open(QIODevice::ReadOnly));
    const QByteArray mapped = maps.readAll();
    // Checked first as a control: a library known to be loaded must be found, or the absences
    // below would prove nothing.
    QVERIFY(mapped.contains("libqv_connectivity_plugin.so"));
    // The speech and keyring libraries themselves are listed beside the plugins, so linking one
    // straight into the program would fail here too.
    for (const char *library : {"libqv_text_to_speech_plugin.so", "libqv_secure_storage_plugin.so",
                                "libqv_audio_player_plugin.so", "libespeak-ng.so", "libqt6keychain.so"})
        QVERIFY2(!mapped.contains(library), library);
}

// Q_OBJECT sits in this source file, so its generated .moc must be included after the class.
QV_TEST(RunnerProcessTest)
#include "runner_process_test.moc"
