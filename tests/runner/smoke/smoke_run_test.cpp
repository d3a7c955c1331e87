// The first minute of a new user, with the real program and app library on a virtual X
// display: the learn-language chooser, a click on the first card, the shell, and a stop by
// the window manager's close or by a signal. Every stop must end with exit code 0, the
// preferences readable, the database closed and intact, and the choice kept for the next start.
#include "../program_run.h"
#include "support/test_paths.h"
#include "virtual_display.h"

#include <QJsonDocument>
#include <QJsonObject>
#include <QRegularExpression>
#include <QStandardPaths>
#include <sqlite3.h>
#include <sys/stat.h>

namespace {

using namespace runnertest;

// Loading Qt, the plugins and the fonts under a sanitizer build takes a while on two cores.
constexpr int kScreenMs = 40000;
constexpr int kStopMs = 20000;

// What glibc, the sanitizers and the kernel print when a run ends badly.
const char *const kFaultMarks[] = {
    "AddressSanitizer",
    "UndefinedBehaviorSanitizer",
    "runtime error:",
    "corrupted",
    "double free",
    "free(): ",
    "malloc(): ",
    "Segmentation fault",
    "Aborted",
    "terminate called",
};

// A leak report is not a fault here (the sanitizer build reports Qt's own caches as leaks);
// everything else a sanitizer or glibc prints is.
QByteArray withoutLeakReports(QByteArray output)
{
    for (qsizetype at; (at = output.indexOf("ERROR: LeakSanitizer")) >= 0;) {
        const qsizetype summary = output.indexOf("SUMMARY: AddressSanitizer:", at);
        const qsizetype end = summary < 0 ? output.size() : output.indexOf('\n', summary);
        output.remove(at, (end < 0 ? output.size() : end) - at);
    }
    return output;
}

QByteArray faultIn(const QByteArray &output)
{
    const QByteArray checked = withoutLeakReports(output);
    for (const char *mark : kFaultMarks) {
        if (checked.contains(mark))
            return mark;
    }
    return {};
}

struct StartScreen {
    QByteArray screen; // chooser, setup or shell
    QByteArray learn;
    QByteArray ui;
    bool rightToLeft = false;
};

// The last "app: start screen …" line of a run.
std::optional<StartScreen> lastStartScreen(const QByteArray &output)
{
    static const QRegularExpression re(QStringLiteral("^app: start screen (\\w+) learn=(\\w*) ui=(\\w*) (rtl|ltr)$"),
        QRegularExpression::MultilineOption);
    std::optional<StartScreen> found;
    for (auto it = re.globalMatch(QString::fromUtf8(output)); it.hasNext();) {
        const auto m = it.next();
        found = StartScreen { m.captured(1).toLatin1(), m.captured(2).toLatin1(), m.captured(3).toLatin1(),
            m.captured(4) == QLatin1String("rtl") };
    }
    return found;
}

// The chooser's cards in window coordinates, in the order shown.
QList<QPair<QByteArray, QRect>> chooserCards(const QByteArray &output)
{
    static const QRegularExpression re(QStringLiteral("^app: chooser card (\\w+) (-?\\d+) (-?\\d+) (\\d+) (\\d+)$"),
        QRegularExpression::MultilineOption);
    QList<QPair<QByteArray, QRect>> cards;
    for (auto it = re.globalMatch(QString::fromUtf8(output)); it.hasNext();) {
        const auto m = it.next();
        cards.append({ m.captured(1).toLatin1(),
            QRect(m.captured(2).toInt(), m.captured(3).toInt(), m.captured(4).toInt(), m.captured(5).toInt()) });
    }
    return cards;
}

QString integrityOf(const QString &path)
{
    sqlite3 *db = nullptr;
    if (sqlite3_open_v2(QFile::encodeName(path).constData(), &db, SQLITE_OPEN_READONLY, nullptr) != SQLITE_OK) {
        sqlite3_close(db);
        return QStringLiteral("cannot open");
    }
    QString result;
    sqlite3_stmt *st = nullptr;
    if (sqlite3_prepare_v2(db, "PRAGMA integrity_check", -1, &st, nullptr) == SQLITE_OK
        && sqlite3_step(st) == SQLITE_ROW)
        result = QString::fromUtf8(reinterpret_cast<const char *>(sqlite3_column_text(st, 0)));
    sqlite3_finalize(st);
    sqlite3_close(db);
    return result;
}

int modeOf(const QString &path)
{
    struct stat s = {};
    if (::stat(QFile::encodeName(path).constData(), &s) != 0)
        return -1;
    return int(s.st_mode & 0777);
}

void writePreset(const ProgramFolder &folder, const QString &uiLanguage)
{
    QDir().mkpath(folder.supportFolder());
    const QJsonObject values { { QStringLiteral("qv_lang"),
        QJsonObject { { QStringLiteral("t"), QStringLiteral("string") }, { QStringLiteral("v"), uiLanguage } } } };
    QFile f(folder.supportFolder() + QStringLiteral("/preferences.json"));
    QVERIFY(f.open(QIODevice::WriteOnly));
    f.write(
        QJsonDocument(QJsonObject { { QStringLiteral("version"), 1 }, { QStringLiteral("values"), values } }).toJson());
}

enum class Stop { Close, Terminate, Interrupt, HangUp };

} // namespace

class SmokeRunTest : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void initTestCase();
    void firstMinute_data();
    void firstMinute();

private:
    // Starts the program, waits for its window and the given start screen.
    bool waitForScreen(Run &run, const QByteArray &screen, unsigned long *window);
    void stop(Run &run, unsigned long window, Stop how);
    void checkCleanStop(Run &run);
    void checkFilesAfterStop(const ProgramFolder &folder);
    void saveScreen(unsigned long window, const QString &name);

    std::unique_ptr<VirtualDisplay> m_display;
};

void SmokeRunTest::initTestCase()
{
    m_display = std::make_unique<VirtualDisplay>();
    QVERIFY2(m_display->start(), "Xvfb (package xvfb) with the XTEST extension is needed");
}

void SmokeRunTest::firstMinute_data()
{
    QTest::addColumn<QString>("uiLanguage");
    QTest::addColumn<int>("stopBy");
    QTest::addColumn<bool>("rightToLeft");
    QTest::newRow("english, window closed") << QStringLiteral("en") << int(Stop::Close) << false;
    QTest::newRow("english, SIGTERM") << QStringLiteral("en") << int(Stop::Terminate) << false;
    QTest::newRow("persian, window closed") << QStringLiteral("fa") << int(Stop::Close) << true;
    QTest::newRow("german, SIGINT") << QStringLiteral("de") << int(Stop::Interrupt) << false;
    QTest::newRow("persian, SIGHUP") << QStringLiteral("fa") << int(Stop::HangUp) << true;
}

void SmokeRunTest::firstMinute()
{
    QFETCH(QString, uiLanguage);
    QFETCH(int, stopBy);
    QFETCH(bool, rightToLeft);
    static const char *const kStopNames[] = { "close", "term", "int", "hup" };
    const QString tag = QStringLiteral("smoke_%1_%2").arg(uiLanguage, QLatin1String(kStopNames[stopBy]));

    ProgramFolder folder(qvtest::buildPath(QV_REAL_APP));
    QVERIFY(folder.ready());
    folder.setEnvironment(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("xcb"));
    folder.setEnvironment(QStringLiteral("DISPLAY"), QString::fromLatin1(m_display->name()));
    // No secret service and no desktop bus: the keyring answers "unavailable", as on a bare system.
    folder.setEnvironment(QStringLiteral("DBUS_SESSION_BUS_ADDRESS"),
        QStringLiteral("unix:path=") + folder.path("runtime") + QStringLiteral("/no-bus"));
    // The build's placeholder server address, which does not resolve; a user's run, not a test's.
    folder.removeEnvironment(QStringLiteral("QV_API_BASE"));
    folder.removeEnvironment(QStringLiteral("QV_TEST_RUN"));
    writePreset(folder, uiLanguage);

    {
        Run run(folder, {});
        unsigned long window = 0;
        QVERIFY(waitForScreen(run, "chooser", &window));
        const auto chooser = lastStartScreen(run.err());
        QCOMPARE(chooser->rightToLeft, rightToLeft);
        QCOMPARE(chooser->ui, uiLanguage.toLatin1());
        QVERIFY2(run.waitFor("app: chooser card ", kScreenMs), run.err().constData());
        const auto cards = chooserCards(run.err());
        QVERIFY(!cards.isEmpty());
        QCOMPARE(cards.first().first, QByteArray("de"));
        saveScreen(window, tag + QStringLiteral("_chooser"));

        const QRect placed = m_display->x().geometry(window);
        m_display->x().click(placed.topLeft() + cards.first().second.center());
        QVERIFY2(QTest::qWaitFor(
                     [&] {
                         run.waitFor("app: start screen shell", 50);
                         const auto s = lastStartScreen(run.err());
                         return s && s->screen == "shell";
                     },
                     kScreenMs),
            run.err().constData());
        QCOMPARE(lastStartScreen(run.err())->learn, QByteArray("de"));
        saveScreen(window, tag + QStringLiteral("_shell"));

        stop(run, window, Stop(stopBy));
        checkCleanStop(run);
    }
    checkFilesAfterStop(folder);

    // The next start keeps the choice and goes straight to the shell.
    {
        Run run(folder, {});
        unsigned long window = 0;
        QVERIFY(waitForScreen(run, "shell", &window));
        QVERIFY2(!run.err().contains("app: start screen chooser"), run.err().constData());
        QCOMPARE(lastStartScreen(run.err())->learn, QByteArray("de"));
        stop(run, window, Stop::Close);
        checkCleanStop(run);
    }
    checkFilesAfterStop(folder);
}

bool SmokeRunTest::waitForScreen(Run &run, const QByteArray &screen, unsigned long *window)
{
    if (!run.waitFor("app: start screen " + screen, kScreenMs)) {
        qWarning("no %s screen:\n%s", screen.constData(), run.err().constData());
        return false;
    }
    const bool shown = QTest::qWaitFor(
        [&] {
            *window = m_display->x().findWindow("Quorivelta");
            return *window != 0;
        },
        kScreenMs);
    if (!shown)
        qWarning("no window:\n%s", run.err().constData());
    return shown;
}

void SmokeRunTest::stop(Run &run, unsigned long window, Stop how)
{
    switch (how) {
    case Stop::Close:
        m_display->x().askToClose(window);
        break;
    case Stop::Terminate:
        run.signal(SIGTERM);
        break;
    case Stop::Interrupt:
        run.signal(SIGINT);
        break;
    case Stop::HangUp:
        run.signal(SIGHUP);
        break;
    }
}

void SmokeRunTest::checkCleanStop(Run &run)
{
    QVERIFY2(run.waitForExit(kStopMs), run.err().constData());
    const QByteArray fault = faultIn(run.err());
    QVERIFY2(fault.isEmpty(), (fault + " in:\n" + run.err()).constData());
    QCOMPARE(run.exitCode(), 0);
    // The app wrote and closed what it holds before the engine let go of it.
    const qsizetype stopped = run.err().indexOf("app: stopped");
    const qsizetype released = run.err().indexOf("runner: engine released");
    QVERIFY2(stopped >= 0 && released > stopped, run.err().constData());
}

void SmokeRunTest::checkFilesAfterStop(const ProgramFolder &folder)
{
    const QString support = folder.supportFolder();
    QCOMPARE(modeOf(support), 0700);

    QFile prefs(support + QStringLiteral("/preferences.json"));
    QVERIFY(prefs.open(QIODevice::ReadOnly));
    QJsonParseError error {};
    const QJsonDocument doc = QJsonDocument::fromJson(prefs.readAll(), &error);
    QCOMPARE(error.error, QJsonParseError::NoError);
    QVERIFY(doc.object().value(QStringLiteral("values")).isObject());

    const QDir dbDir(support + QStringLiteral("/quorivelta"));
    const QStringList files = dbDir.entryList({ QStringLiteral("*.db") }, QDir::Files);
    QVERIFY2(!files.isEmpty(), qPrintable(dbDir.path()));
    for (const QString &name : files) {
        QCOMPARE(integrityOf(dbDir.filePath(name)), QStringLiteral("ok"));
        // Closed by its last connection: the write-ahead log was checkpointed and removed.
        const QFileInfo wal(dbDir.filePath(name + QStringLiteral("-wal")));
        QVERIFY2(!wal.exists() || wal.size() == 0, qPrintable(wal.filePath()));
    }
}

void SmokeRunTest::saveScreen(unsigned long window, const QString &name)
{
    // The screen has painted (its trace line says so).
    const QImage image = m_display->x().steadyGrab(window);
    QVERIFY(!image.isNull());
    QDir().mkpath(qvtest::buildPath("screens"));
    QVERIFY(image.save(qvtest::buildPath("screens/") + name + QStringLiteral(".png")));
}

QV_TEST(SmokeRunTest)
#include "smoke_run_test.moc"
