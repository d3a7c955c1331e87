/*
 * Runs the app's start through appMain under a time limit and checks what ends up as the view's
 * content: the root, or a failure screen naming the stage that failed or stalled. Some cases
 * replace single steps through bootSeams() before calling appMain, and count the client_error
 * requests that reach the fixture's server. Others build the boot and failure screens directly,
 * without a start. The boot stage is shared by the whole process, so cases that set it by hand
 * clear it at the end.
 */
#include "state/early_store_open.h"
#include "core/core_fixture.h"
#include "db/content_repository.h"
#include "state/pack_manager.h"
#include "core/pref_store.h"
#include "shell/app_root.h"
#include "shell/start_failure_screen.h"
#include "support/qv_test.h"
#include "support/test_env.h"
#include "ui/kit/boot_screen.h"

#include <QCoroSignal>
#include <QDir>
#include <QFile>
#include <algorithm>
#include <memory>

namespace {

// Holds a stage until the test lets it go.
class Gate : public QObject {
    Q_OBJECT
public:
    // Kept beside the signal because a signal is not remembered: a stage that arrives after
    // release() sees the flag and skips the wait, where waiting would hang.
    bool open = false;
    void release()
    {
        open = true;
        Q_EMIT released();
    }
Q_SIGNALS:
    void released();
};

// An empty view gives an empty name, so a comparison fails with a readable message instead of
// dereferencing null.
QString contentName(engine::View &view) { return view.content() ? view.content()->objectName() : QString(); }

// The keys of the preference file as the next start would read them.
QStringList prefKeysOnDisk()
{
    // A second store on the same path reads the file itself; asking the singleton would also show
    // values that it holds in memory and has not written yet.
    PrefStore disk(PrefStore::instance().filePath());
    disk.load();
    return disk.keys();
}

} // namespace

class BootTest : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void cleanStartReachesTheRootWithoutReport();
    void databaseThatCannotOpenShowsTheFailure();
    void stallPastTheLimitShowsFailureThenRoot();
    void failureAfterTheLimitChangesNothing();
    void failureScreenCutsLongStacks_data();
    void failureScreenCutsLongStacks();
    void bootScreenFollowsTheStage();
    void buildCodeParsing_data();
    void buildCodeParsing();
    void screenshots();
    void guestFirstStartOfflineInstallsTheStarterPacks();
    void firstStartSavesReachTheFile_data();
    void firstStartSavesReachTheFile();
};

void BootTest::cleanStartReachesTheRootWithoutReport()
{
    coretest::Fixture f;
    QVERIFY(f.started);
    engine::View view;
    // The limit is wide because this case is about a start that ends in time; the stall cases use
    // 150 and 100 milliseconds to run into it.
    const auto out = apitest::runVoid(appMain(&view, std::chrono::seconds(20)));
    QVERIFY(out.done);
    QCOMPARE(contentName(view), QStringLiteral("appRoot"));
    QCOMPARE(bootStage, QStringLiteral("runApp"));
    QCOMPARE(appVersionName, QStringLiteral("1.4.43"));
    QCOMPARE(appBuildCode, 155);
    // The client's version joins name and build code with a plus: 1.4.43 and 155 become
    // 1.4.43+155.
    QCOMPARE(ApiClient::instance().appVersion(), QStringLiteral("1.4.43+155"));
    QVERIFY(PresencePinger::instance().started());
    QVERIFY(errorHooksInstalled());
    // Anything sent without waiting has arrived.
    QVERIFY(f.server.waitDelivered());
    QCOMPARE(f.server.count(QStringLiteral("client_error")), 0);
}

void BootTest::databaseThatCannotOpenShowsTheFailure()
{
    coretest::Fixture f;
    // A file where the database folder belongs.
    QFile blocker(f.support.filePath(QStringLiteral("quorivelta")));
    // A directory cannot be created at a path that a plain file occupies, so the database step
    // fails by itself, with no seam. The blocker has to be there before appMain runs.
    QVERIFY(blocker.open(QIODevice::WriteOnly));
    blocker.write("x");
    blocker.close();

    engine::View view;
    QVERIFY(apitest::runVoid(appMain(&view, std::chrono::seconds(20))).done);
    // The cast gives null for the root as well as for an empty view, so the check below covers
    // both before the screen is used.
    auto *screen = qobject_cast<StartFailureScreen *>(view.content());
    QVERIFY(screen);
    QCOMPARE(screen->stage(), QStringLiteral("LocalDb.open (sqlite)"));
    QVERIFY(screen->shownText().contains(QStringLiteral("\n\nStep: LocalDb.open (sqlite)\n\nError: ")));
    // The report may still be under way when appMain has finished, hence the polling.
    QTRY_COMPARE(f.server.count(QStringLiteral("client_error")), 1);
    const QJsonObject body = f.server.last(QStringLiteral("client_error")).json();
    QVERIFY2(body.value(QLatin1String("message")).toString().startsWith(
                 QStringLiteral("boot failed at \"LocalDb.open (sqlite)\": ")),
             qPrintable(body.value(QLatin1String("message")).toString()));
    // The prefix checked above is exactly 40 characters long, so a longer message proves that some
    // error text follows the stage name.
    QVERIFY(body.value(QLatin1String("message")).toString().size() > 40);
    QCOMPARE(body.value(QLatin1String("pathname")).toString(), clientErrorPathname());
    // Pinging belongs to a start that got through; after a failed one it must stay off.
    QVERIFY(!PresencePinger::instance().started());
}

void BootTest::stallPastTheLimitShowsFailureThenRoot()
{
    coretest::Fixture f;
    Gate gate;
    // Takes the place of the real outbox step. The gate is captured by reference and a coroutine
    // lambda's captures live in the closure, not in the coroutine's frame, so both the gate and
    // the stored lambda must stay alive while the stage is suspended.
    bootSeams().outboxInit = [&gate]() -> QCoro::Task<void> {
        if (!gate.open)
            co_await qCoro(&gate, &Gate::released);
    };
    engine::View view;
    // The gate is still closed, so the 150 milliseconds run out while the outbox stage is
    // suspended, and that stage is the one the screen must name.
    QVERIFY(apitest::runVoid(appMain(&view, std::chrono::milliseconds(150))).done);
    auto *screen = qobject_cast<StartFailureScreen *>(view.content());
    QVERIFY(screen);
    QCOMPARE(screen->stage(), QStringLiteral("Outbox/OfflineExams load"));
    QTRY_COMPARE(f.server.count(QStringLiteral("client_error")), 1);
    QVERIFY(f.server.last(QStringLiteral("client_error"))
                .json()
                .value(QLatin1String("message"))
                .toString()
                .startsWith(QStringLiteral("boot failed at \"Outbox/OfflineExams load\": ")));

    // The stages were not stopped: when they end, the root replaces the failure screen.
    gate.release();
    // Releasing the gate lets the remaining stages run, which takes an unknown time; the wait is
    // therefore far longer than the start's own limit.
    QTRY_COMPARE_WITH_TIMEOUT(contentName(view), QStringLiteral("appRoot"), 20000);
    QVERIFY(PresencePinger::instance().started());
    // The late success adds no second report to the one sent when the limit passed.
    QCOMPARE(f.server.count(QStringLiteral("client_error")), 1);
}

void BootTest::failureAfterTheLimitChangesNothing()
{
    coretest::Fixture f;
    Gate gate;
    bootSeams().outboxInit = [&gate]() -> QCoro::Task<void> {
        if (!gate.open)
            co_await qCoro(&gate, &Gate::released);
        // Thrown only after the gate opens, when the limit has already put up the failure screen.
        // The error must then neither replace that screen nor be reported again.
        throw std::runtime_error("the preference store cannot be opened");
    };
    engine::View view;
    QVERIFY(apitest::runVoid(appMain(&view, std::chrono::milliseconds(100))).done);
    QWidget *failure = view.content();
    QVERIFY(qobject_cast<StartFailureScreen *>(failure));
    QTRY_COMPARE(f.server.count(QStringLiteral("client_error")), 1);
    gate.release();
    // Gives a second report the chance to arrive; without this wait the count below could pass too
    // early.
    QVERIFY(f.server.waitDelivered());
    // Compares the pointer, not the class, so a new failure screen in place of the first would be
    // noticed too.
    QCOMPARE(view.content(), failure);
    QCOMPARE(f.server.count(QStringLiteral("client_error")), 1);
}

void BootTest::failureScreenCutsLongStacks_data()
{
    QTest::addColumn<int>("lines");
    QTest::addColumn<int>("shown");
    QTest::newRow("none") << 0 << 0;
    QTest::newRow("five") << 5 << 5;
    QTest::newRow("twelve") << 12 << 12;
    // Twelve lines is the most the screen shows: 12 stay whole, 13 lose the last one, and 40 are
    // cut to the same first 12.
    QTest::newRow("thirteen") << 13 << 12;
    QTest::newRow("forty") << 40 << 12;
}

void BootTest::failureScreenCutsLongStacks()
{
    QFETCH(int, lines);
    QFETCH(int, shown);
    QStringList stack;
    for (int i = 1; i <= lines; ++i)
        stack << QStringLiteral("frame%1").arg(i);
    StartFailureScreen screen(QStringLiteral("AppState.init"), QStringLiteral("boom"), stack.join(QLatin1Char('\n')));
    const QString text = screen.shownText();
    QVERIFY(text.startsWith(QStringLiteral("Quorivelta could not start.\nPlease send a screenshot of this screen to "
                                           "support.\n\nStep: AppState.init\n\nError: boom\n\n")));
    // Runs to 40 for every row, so frames that must be missing are checked as well as those that
    // must be there.
    for (int i = 1; i <= 40; ++i) {
        // The line end is part of the match because frame1 is also the beginning of frame10 to
        // frame19. The last line has no line end after it, which the endsWith half covers.
        const bool present = text.contains(QStringLiteral("frame%1\n").arg(i)) || text.endsWith(QStringLiteral("frame%1").arg(i));
        QCOMPARE(present, i <= shown);
    }
    // The technical report waits behind the details button, left to right in every UI language.
    QVERIFY(!screen.detailsOpen());
    auto *details = screen.findChild<QAbstractButton *>(QStringLiteral("startFailureDetails"));
    QVERIFY(details);
    details->click();
    QVERIFY(screen.detailsOpen());
    QCOMPARE(screen.detailsDirection(), Qt::LeftToRight);
}

void BootTest::bootScreenFollowsTheStage()
{
    setBootStage(QStringLiteral("LegacyAvatars.load"));
    BootScreen screen;
    screen.show();
    // The learner reads the app's name and that it starts; the stage's name is for diagnosis only.
    QCOMPARE(screen.shownText(), BootScreen::textFor());
    QVERIFY(!screen.shownText().contains(QStringLiteral("LegacyAvatars")));
    QCOMPARE(screen.stageShown(), QStringLiteral("LegacyAvatars.load"));
    setBootStage(QStringLiteral("AppState.init"));
    // The screen picks up a new stage on its next tick rather than at once, so the test allows it
    // a second.
    QTRY_COMPARE_WITH_TIMEOUT(screen.stageShown(), QStringLiteral("AppState.init"), 1000);
    // Off the screen it stops ticking.
    screen.hide();
    QVERIFY(!screen.ticking());
    setBootStage(QString());
}

void BootTest::buildCodeParsing_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<int>("code");
    QTest::newRow("12") << "12" << 12;
    QTest::newRow("empty") << "" << 0;
    // The whole text must be a decimal number: "12a" gives 0 rather than 12, and "0x1F" gives 0
    // rather than 31. Empty text gives 0 too.
    QTest::newRow("letters") << "12a" << 0;
    QTest::newRow("hex") << "0x1F" << 0;
}

void BootTest::buildCodeParsing()
{
    QFETCH(QString, text);
    QFETCH(int, code);
    QCOMPARE(Pro::parseBuildCode(text), code);
}

// Saves pictures and compares nothing. Persian and English cover a right-to-left and a
// left-to-right layout.
void BootTest::screenshots()
{
    coretest::Fixture f;
    // AppRoot is built on AppState::instance() further down, so the state has to be set up first.
    QVERIFY(f.initState());
    for (const QString &lang : {QStringLiteral("fa"), QStringLiteral("en")}) {
        setUiLanguageCode(lang);
        setBootStage(QStringLiteral("LegacyAvatars.load"));
        BootScreen boot;
        qvtest::saveScreenshot(&boot, QStringLiteral("boot_screen"), lang);
        QStringList stack;
        for (int i = 0; i < 20; ++i)
            stack << QStringLiteral("#%1 0x7f00 in quorivelta_stage_%1()").arg(i);
        StartFailureScreen failure(QStringLiteral("LocalDb.open (sqlite)"),
                                   QStringLiteral("unable to open database file"), stack.join(QLatin1Char('\n')));
        qvtest::saveScreenshot(&failure, QStringLiteral("start_failure"), lang);
        failure.setDetailsOpen(true);
        qvtest::saveScreenshot(&failure, QStringLiteral("start_failure_details"), lang);
        AppRoot root(AppState::instance());
        qvtest::saveScreenshot(&root, QStringLiteral("app_root"), lang);
    }
    setBootStage(QString());
}

// A new guest without a connection gets the A1 starter pack of the learned language on the first
// start (behind the chooser, which reads none of it), and the next one when switching languages:
// practice works before any server answers.
void BootTest::guestFirstStartOfflineInstallsTheStarterPacks()
{
    coretest::Fixture f;
    QVERIFY(f.started);
    // Taken offline before the start, so the content found later cannot have come over a
    // connection.
    f.platform.setConnectivity({});
    bindBootServices();
    engine::View view;
    QVERIFY(apitest::runVoid(appMain(&view, std::chrono::seconds(20))).done);
    QCOMPARE(contentName(view), QStringLiteral("appRoot"));
    // The installation may outlast appMain; the repository is read only once it has settled
    // without an error.
    QVERIFY(!apitest::runVoid(starterContentSettled()).error);

    ContentRepository &repo = ContentRepository::instance();
    const QString first = LocalDb::instance().lang();
    const auto categories = repo.categoriesWithCounts(QStringLiteral("A1"), QStringLiteral("fa"));
    QVERIFY2(!categories.isEmpty(), qPrintable(first));
    QVERIFY(categories.first().n > 0);

    // German comes last because the final check expects the database to have stayed on "de".
    for (const LearnLang lang : {LearnLang::zh, LearnLang::en, LearnLang::tr, LearnLang::de}) {
        QVERIFY(!apitest::runVoid(AppState::instance().setLearnLang(lang)).error);
        const auto counts = repo.categoriesWithCounts(QStringLiteral("A1"), QStringLiteral("fa"));
        QVERIFY2(!counts.isEmpty(), qPrintable(LocalDb::instance().lang()));
        qint64 questions = 0;
        for (const auto &c : counts)
            questions += c.n;
        // Adds up the questions of all categories, so a pack that lists categories but holds few
        // questions fails. The message names the language that was active.
        QVERIFY2(questions >= 300, qPrintable(LocalDb::instance().lang()));
    }
    QCOMPARE(LocalDb::instance().lang(), QStringLiteral("de"));
}

// A new user's start sets the theme flag and a guest id while the start holds the store's writes;
// the guest id is written at once (a start that cannot store it fails), and the flag with it, in
// one write, so both are on disk whether or not the first screen ever paints.
void BootTest::firstStartSavesReachTheFile_data()
{
    QTest::addColumn<bool>("painted");
    QTest::newRow("the chooser paints") << true;
    QTest::newRow("stopped before any paint") << false;
}

void BootTest::firstStartSavesReachTheFile()
{
    QFETCH(bool, painted);
    coretest::Fixture f;
    const QStringList saved{QStringLiteral("guest_id"), QStringLiteral("qv_fg_light_applied")};
    const auto onDisk = [&saved] {
        const QStringList keys = prefKeysOnDisk();
        // True only when both keys are in the file at the same reading.
        return std::all_of(saved.begin(), saved.end(), [&keys](const QString &k) { return keys.contains(k); });
    };
    engine::View view;
    std::unique_ptr<QWidget> hidden;
    // The seam takes the finished widget instead of showing it, so no paint can end the hold on
    // writes. The unique_ptr then owns the widget.
    if (!painted)
        bootSeams().showUi = [&hidden](QWidget *w) { hidden.reset(w); };
    QVERIFY(apitest::runVoid(appMain(&view, std::chrono::seconds(20))).done);
    const QString guestId = PrefStore::instance().getString(QStringLiteral("guest_id")).value_or(QString());
    // A missing id becomes an empty string here and fails on its size.
    QCOMPARE(guestId.size(), 32);
    if (painted) {
        QCOMPARE(contentName(view), QStringLiteral("appRoot"));
        // Sooner than the hold's own limit: the paint ends it.
        QVERIFY(QTest::qWaitFor(onDisk, 2000));
    } else {
        QVERIFY(hidden);
        // No polling on this side: without a paint, both keys must already be in the file when
        // appMain is done, and stopping the app must not lose them.
        QVERIFY(onDisk());
        stopApp();
        QVERIFY(onDisk());
    }
    PrefStore disk(PrefStore::instance().filePath());
    disk.load();
    QCOMPARE(disk.getString(QStringLiteral("guest_id")), std::optional<QString>(guestId));
    // Comparing optionals keeps a missing key apart from a stored false; either one fails.
    QCOMPARE(disk.getBool(QStringLiteral("qv_fg_light_applied")), std::optional<bool>(true));
}

// Classes with Q_OBJECT are defined in this .cpp, so the moc output has to be included at its end;
// without it their meta-object code would be missing at link time.
QV_TEST(BootTest)
#include "boot_test.moc"
