/*
 * Follows an update through the app: the version check, the sheet that offers a newer version, the
 * dialog that blocks a build below the minimum, the sheet of new features, the download address
 * and the notice card. A test creates UpdateSetup with a build code, scripts the app_version
 * answer and runs checkForUpdate, whose results it reads from UpdateNotifier and the stored
 * preferences. An open sheet keeps the check suspended, so Running holds that coroutine while the
 * test presses a button. Build code, version name, navigator key and notifier are global, and
 * UpdateSetup puts them back at its end.
 */
#include "core/core_fixture.h"
#include "shell/app_update.h"
#include "shell/boot.h"
#include "shell/gate_test_util.h"
#include "support/qv_test.h"
#include "support/test_env.h"
#include "api/api_client.h"
#include "core/pref_store.h"
#include "ui/kit/app_button.h"
#include "ui/kit/cards.h"
#include "ui/texts/text_lookup.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QLabel>
#include <QTemporaryDir>

using coretest::Reply;

namespace {

// An empty name leaves latest_name out of the answer altogether, which is how the tests reach the
// case where the code stands for the name.
Reply versionAnswer(int latest, int minCode, const QString &name = QString())
{
    QJsonObject data{{QStringLiteral("latest_code"), latest}, {QStringLiteral("min_code"), minCode}};
    if (!name.isEmpty())
        data.insert(QStringLiteral("latest_name"), name);
    return Reply::ok(data);
}

// A window with the app's navigator, the build code of the test and the notifiers at rest.
struct UpdateSetup {
    // Declared first and so destroyed last: the window goes while the fixture's server and
    // preferences still exist.
    coretest::Fixture f;
    Navigator nav;
    int savedBuild = appBuildCode;
    QString savedVersion = appVersionName;

    explicit UpdateSetup(int build)
    {
        appBuildCode = build;
        appVersionName = QStringLiteral("1.4.43");
        UpdateNotifier::instance().reset();
        nav.resize(520, 800);
        nav.show();
        setNavigatorKey(&nav);
    }
    ~UpdateSetup()
    {
        // Overlays are finished first, while the window and the navigator key are still valid for
        // whatever was waiting on them.
        for (ModalOverlay *o : ModalOverlay::openOn(&nav))
            o->finish();
        setNavigatorKey(nullptr);
        appBuildCode = savedBuild;
        appVersionName = savedVersion;
        UpdateNotifier::instance().reset();
        setWhatsNewFile(QString());
    }
    ModalOverlay *sheet() { return gatetest::overlayNamed(&nav, QStringLiteral("qvUpdateSheet")); }
    // A result of -1 means the key was not stored, which keeps that case apart from a stored 0.
    qint64 pref(const QString &key) { return f.prefs().getInt(key).value_or(-1); }
};

// Runs the check while the test answers the sheet.
struct Running {
    // Has to stand before task. Members are initialised in this order and the task begins to run
    // inside the constructor, so with the order reversed a check that ends at once would have its
    // done reset to false.
    bool done = false;
    QCoro::Task<void> task;
    Running() : task(run(this)) {}
    // The coroutine keeps the pointer until the check ends, so a Running must stay where it is,
    // neither copied nor moved, and must outlive its check.
    static QCoro::Task<void> run(Running *r)
    {
        co_await checkForUpdate();
        r->done = true;
    }
};

void press(ModalOverlay *overlay, const char *name)
{
    auto *button = overlay->findChild<AppButton *>(QLatin1String(name));
    // A failure here returns only from this helper; the test is marked as failed but its next line
    // still runs.
    QVERIFY(button);
    QTest::mouseClick(button, Qt::LeftButton);
}

} // namespace

class AppUpdateTest : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void storedMinimumBlocksOffline();
    void answers_data();
    void answers();
    void laterPostponesThatVersionOnly();
    void downloadDoesNotPostpone();
    void requiredDialogOnceAndClosesWhenAllowedAgain();
    void whatsNewLines_data();
    void whatsNewLines();
    void whatsNewAfterUpdate();
    void whatsNewFirstInstallAndBrokenFile();
    void screenshots();
    void updatePageAddress_data();
    void updatePageAddress();
    void noticeCardFollowsTheNotifier();
};

// The stored minimum of 120 is above build 100 and decides alone, since the request is dropped. A
// check without an answer must also leave that value as it was.
void AppUpdateTest::storedMinimumBlocksOffline()
{
    UpdateSetup t(100);
    t.f.prefs().setInt(updatekeys::minCode(), 120);
    t.f.server.on(QStringLiteral("app_version"), Reply::drop());
    QVERIFY(apitest::runVoid(checkForUpdate()).done);
    QVERIFY(UpdateNotifier::instance().updateRequired());
    QCOMPARE(t.pref(updatekeys::minCode()), 120);
}

void AppUpdateTest::answers_data()
{
    QTest::addColumn<int>("build");
    QTest::addColumn<int>("latest");
    QTest::addColumn<int>("minCode");
    QTest::addColumn<bool>("required");
    QTest::addColumn<QString>("available");
    QTest::addColumn<qint64>("storedMin");
    QTest::addColumn<bool>("sheet");
    // Both 300 and 200 are above the build, yet neither the notifier nor the stored minimum
    // changes; -1 says that nothing was stored.
    QTest::newRow("build code 0 does nothing") << 0 << 300 << 200 << false << "" << qint64(-1) << false;
    QTest::newRow("latest equals build") << 100 << 100 << 0 << false << "" << qint64(0) << false;
    // The minimum is stored even when the answer offers nothing newer, replacing what an offline
    // start would go by.
    QTest::newRow("older server answer") << 100 << 90 << 80 << false << "" << qint64(80) << false;
    QTest::newRow("newer version") << 100 << 120 << 0 << false << "2.0.1" << qint64(0) << true;
    // 100 is below 110, so the build is blocked. The version still counts as available, but the
    // sheet, which could be postponed, is held back.
    QTest::newRow("below minimum: no sheet") << 100 << 120 << 110 << true << "2.0.1" << qint64(110) << false;
    // The limit is inclusive: a build equal to the minimum may still be used.
    QTest::newRow("minimum equal to build") << 100 << 100 << 100 << false << "" << qint64(100) << false;
}

void AppUpdateTest::answers()
{
    QFETCH(int, build);
    QFETCH(int, latest);
    QFETCH(int, minCode);
    QFETCH(bool, required);
    QFETCH(QString, available);
    QFETCH(qint64, storedMin);
    QFETCH(bool, sheet);
    UpdateSetup t(build);
    t.f.server.on(QStringLiteral("app_version"), versionAnswer(latest, minCode, QStringLiteral("2.0.1")));
    // The answer must be scripted before this line, since the check starts in the constructor.
    Running run;
    // The check either ends by itself or stops at its sheet. Waiting for done alone would time out
    // in the row that shows one.
    QTRY_VERIFY(run.done || t.sheet());
    QCOMPARE(bool(t.sheet()), sheet);
    if (t.sheet()) {
        t.sheet()->finish();
        QTRY_VERIFY(run.done);
    }
    // The build parameter of the request carries the word windows, not the number in appBuildCode.
    QCOMPARE(t.f.server.last(QStringLiteral("app_version")).queryValue(QStringLiteral("build")), QStringLiteral("windows"));
    QCOMPARE(UpdateNotifier::instance().updateRequired(), required);
    // No version and an empty name look the same after value_or, so the empty string in a row
    // means none.
    QCOMPARE(UpdateNotifier::instance().updateAvailable().value_or(QString()), available);
    QCOMPARE(t.pref(updatekeys::minCode()), storedMin);
    // The notice is asked for once per newer version, never for the others.
    QCOMPARE(t.pref(updatekeys::notifiedCode()), sheet ? qint64(latest) : qint64(-1));
    // Closing the sheet otherwise does not postpone.
    QCOMPARE(t.pref(updatekeys::skippedCode()), qint64(-1));
}

// Three checks share one set of preferences. Later on version 120 stores 120 as skipped; the same
// answer then brings no sheet, though 2.0 is still announced as available; 121 is above the
// skipped code and asks again.
void AppUpdateTest::laterPostponesThatVersionOnly()
{
    UpdateSetup t(100);
    t.f.server.on(QStringLiteral("app_version"), versionAnswer(120, 0, QStringLiteral("2.0")));
    {
        Running run;
        QTRY_VERIFY(t.sheet());
        QCOMPARE(t.sheet()->findChild<QLabel *>(QStringLiteral("message"))->text(),
                 textFor(QStringLiteral("upd_body"), {{QStringLiteral("v"), QStringLiteral("2.0")}}));
        press(t.sheet(), "updLater");
        // The check has to end before the block does, because the coroutine writes to run.
        QTRY_VERIFY(run.done);
        QCOMPARE(t.pref(updatekeys::skippedCode()), 120);
    }
    {
        Running run;
        QTRY_VERIFY(run.done);
        QVERIFY(!t.sheet());
        QCOMPARE(UpdateNotifier::instance().updateAvailable(), std::optional<QString>(QStringLiteral("2.0")));
    }
    t.f.server.on(QStringLiteral("app_version"), versionAnswer(121, 0));
    {
        Running run;
        QTRY_VERIFY(t.sheet());
        // Without a name the version's code stands for it.
        QCOMPARE(UpdateNotifier::instance().updateAvailable(), std::optional<QString>(QStringLiteral("121")));
        t.sheet()->finish();
        QTRY_VERIFY(run.done);
        // Finishing the sheet without a button leaves the skipped code at 120, while the notified
        // code has moved on to 121.
        QCOMPARE(t.pref(updatekeys::skippedCode()), 120);
        QCOMPARE(t.pref(updatekeys::notifiedCode()), 121);
    }
}

void AppUpdateTest::downloadDoesNotPostpone()
{
    UpdateSetup t(100);
    t.f.server.on(QStringLiteral("app_version"), versionAnswer(130, 0, QStringLiteral("2.1")));
    Running run;
    QTRY_VERIFY(t.sheet());
    QCOMPARE(t.sheet()->findChild<AppButton *>(QStringLiteral("updDownload"))->shownText(), textFor(QStringLiteral("upd_download")));
    press(t.sheet(), "updDownload");
    QTRY_VERIFY(run.done);
    QVERIFY(!t.sheet());
    // The download button ends the sheet just as Later does, but stores no skipped code, so the
    // version is not put off.
    QCOMPARE(t.pref(updatekeys::skippedCode()), qint64(-1));
    // value(0) gives an empty entry if nothing was launched, so the comparison fails instead of
    // reading past the end.
    QCOMPARE(t.f.platform.launchedUrls().value(0), t.f.server.rootUrl() + QStringLiteral("/download"));
}

void AppUpdateTest::requiredDialogOnceAndClosesWhenAllowedAgain()
{
    UpdateSetup t(100);
    // The minimum of 120 is above build 100, which blocks the build.
    t.f.server.on(QStringLiteral("app_version"), versionAnswer(150, 120));
    QVERIFY(apitest::runVoid(checkForUpdate()).done);
    QVERIFY(UpdateNotifier::instance().updateRequired());
    auto first = showUpdateRequired();
    // Called while the first dialog is open, this must not add a second overlay.
    auto second = showUpdateRequired();
    QVERIFY(updateRequiredDialogOpen());
    QCOMPARE(gatetest::overlaysNamed(&t.nav, QStringLiteral("qvUpdateRequired")), 1);
    ModalOverlay *dialog = gatetest::overlayNamed(&t.nav, QStringLiteral("qvUpdateRequired"));
    // Neither the back key nor a tap beside the card closes it, nor does the download button.
    QTest::keyClick(dialog, Qt::Key_Escape);
    QTest::mouseClick(dialog, Qt::LeftButton, {}, QPoint(3, 3));
    press(dialog, "updDownload");
    // Waiting for the launch first makes sure the button has done its work before the dialog is
    // looked for again.
    QTRY_COMPARE(t.f.platform.launchedUrls().size(), 1);
    QCOMPARE(gatetest::overlaysNamed(&t.nav, QStringLiteral("qvUpdateRequired")), 1);
    QVERIFY(updateRequiredDialogOpen());

    // The server lowers its limit: the build may be used again and the dialog goes.
    t.f.server.on(QStringLiteral("app_version"), versionAnswer(100, 90));
    QVERIFY(apitest::runVoid(checkForUpdate()).done);
    QVERIFY(!UpdateNotifier::instance().updateRequired());
    // The dialog is not closed by the test: it goes because the notifier no longer asks for an
    // update. The open flag has to fall too, or the dialog could not be opened again below.
    QTRY_COMPARE(gatetest::overlaysNamed(&t.nav, QStringLiteral("qvUpdateRequired")), 0);
    QTRY_VERIFY(!updateRequiredDialogOpen());
    // A later block opens a new dialog.
    UpdateNotifier::instance().setUpdateRequired(true);
    // This dialog is still open when the test ends; the destructor of UpdateSetup finishes it.
    auto third = showUpdateRequired();
    QCOMPARE(gatetest::overlaysNamed(&t.nav, QStringLiteral("qvUpdateRequired")), 1);
}

void AppUpdateTest::whatsNewLines_data()
{
    // The gaps are deliberate: 12 has no German, 13 has English alone, x is not a number, and 9
    // lies below each seen code used in the rows.
    const QJsonObject entries = QJsonDocument::fromJson(R"({
        "11": {"en": ["e11"], "de": ["d11"], "fa": ["f11"]},
        "12": {"en": ["e12a", "e12b"], "fa": ["f12"]},
        "13": {"en": ["e13"]},
        "x":  {"en": ["bad key"]},
        "9":  {"en": ["e9"]}
    })").object();
    QTest::addColumn<QJsonObject>("entries");
    QTest::addColumn<int>("seen");
    QTest::addColumn<int>("build");
    QTest::addColumn<QString>("lang");
    QTest::addColumn<QStringList>("lines");
    // The seen code is excluded and the build included: 10 to 12 takes entries 12 and 11 and
    // leaves out 13. Entries run from the newest down, while the lines inside one keep their
    // order.
    QTest::newRow("10 to 12, newest first") << entries << 10 << 12 << "en" << QStringList{"e12a", "e12b", "e11"};
    // Entry 12 has no German and gives its English lines, while entry 11 still gives d11, so one
    // list can mix languages.
    QTest::newRow("German falls back per entry") << entries << 10 << 12 << "de" << QStringList{"e12a", "e12b", "d11"};
    QTest::newRow("Persian") << entries << 10 << 12 << "fa" << QStringList{"f12", "f11"};
    QTest::newRow("nothing new") << entries << 12 << 12 << "en" << QStringList{};
    QTest::newRow("one step") << entries << 12 << 13 << "en" << QStringList{"e13"};
}

void AppUpdateTest::whatsNewLines()
{
    QFETCH(QJsonObject, entries);
    QFETCH(int, seen);
    QFETCH(int, build);
    QFETCH(QString, lang);
    QFETCH(QStringList, lines);
    // The leading :: is needed, as the plain name would find the test slot of this class.
    QCOMPARE(::whatsNewLines(entries, seen, build, lang), lines);
}

void AppUpdateTest::whatsNewAfterUpdate()
{
    UpdateSetup t(12);
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("whats_new.json"));
    QFile file(path);
    QVERIFY(file.open(QIODevice::WriteOnly));
    file.write(R"({"11": {"en": ["Faster start"]}, "12": {"en": ["Offline packs", "New badges"]}, "13": {"en": ["Later"]}})");
    // Closing flushes the text to disk before showWhatsNew reads the file by its path.
    file.close();
    setWhatsNewFile(path);
    // With 10 seen and build 12, entries 11 and 12 are due and 13 is not.
    t.f.prefs().setInt(updatekeys::whatsNewSeenCode(), 10);
    bool done = false;
    // The temporary lambda is gone by the time the sheet is closed, so done is handed in as an
    // argument.
    auto run = [](bool *d) -> QCoro::Task<void> {
        co_await showWhatsNew(AppState::instance());
        *d = true;
    }(&done);
    ModalOverlay *sheet = nullptr;
    QTRY_VERIFY((sheet = gatetest::overlayNamed(&t.nav, QStringLiteral("qvWhatsNew"))));
    // The seen code is stored while the sheet is still open, so an app that quits before OK is
    // pressed does not show it again.
    QCOMPARE(t.pref(updatekeys::whatsNewSeenCode()), 12);
    QStringList shown;
    for (QLabel *l : sheet->findChildren<QLabel *>(QStringLiteral("whatsNewLine")))
        shown << l->text();
    QCOMPARE(shown, (QStringList{"Offline packs", "New badges", "Faster start"}));
    QCOMPARE(sheet->findChild<QLabel *>(QStringLiteral("version"))->text(), QStringLiteral("1.4.43"));
    QVERIFY(!done);
    press(sheet, "newOk");
    QTRY_VERIFY(done);
    // Seen now: the next start shows nothing.
    done = false;
    auto again = [](bool *d) -> QCoro::Task<void> {
        co_await showWhatsNew(AppState::instance());
        *d = true;
    }(&done);
    // The seen code now equals the build, leaving an empty range, so the call ends without waiting
    // for a button.
    QTRY_VERIFY(done);
    QVERIFY(!gatetest::overlayNamed(&t.nav, QStringLiteral("qvWhatsNew")));
}

void AppUpdateTest::whatsNewFirstInstallAndBrokenFile()
{
    UpdateSetup t(12);
    // The shipped file has lines for the real build; a first installation still shows nothing.
    appBuildCode = 155;
    // The preferences hold no seen code yet, which marks a first installation; the call then
    // stores 155 and opens nothing.
    QVERIFY(apitest::runVoid(showWhatsNew(AppState::instance())).done);
    QVERIFY(!gatetest::overlayNamed(&t.nav, QStringLiteral("qvWhatsNew")));
    QCOMPARE(t.pref(updatekeys::whatsNewSeenCode()), 155);
    // Shows that the missing sheet above was not for want of text: the same file does give Persian
    // lines for the codes after 150 up to 155. If it could not be opened, the empty object would
    // make this check fail.
    QVERIFY(!::whatsNewLines(QJsonDocument::fromJson([] {
                                 QFile f(whatsNewFile());
                                 return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
                             }()).object(),
                             150, 155, QStringLiteral("fa"))
                 .isEmpty());

    // An unreadable file: nothing shown, the seen code stored anyway.
    appBuildCode = 160;
    // The seen code is 155 and the build 160, so new lines would be due; the missing file alone
    // keeps the sheet away.
    setWhatsNewFile(t.f.support.filePath(QStringLiteral("missing.json")));
    QVERIFY(apitest::runVoid(showWhatsNew(AppState::instance())).done);
    QVERIFY(!gatetest::overlayNamed(&t.nav, QStringLiteral("qvWhatsNew")));
    QCOMPARE(t.pref(updatekeys::whatsNewSeenCode()), 160);
    // Build code 0 touches nothing.
    appBuildCode = 0;
    // Neither a sheet nor a stored 0: the seen code stays at 160 and the next real build is
    // compared with that.
    QVERIFY(apitest::runVoid(showWhatsNew(AppState::instance())).done);
    QCOMPARE(t.pref(updatekeys::whatsNewSeenCode()), 160);
}

void AppUpdateTest::screenshots()
{
    for (const QString &lang : {QStringLiteral("fa"), QStringLiteral("en")}) {
        // A new setup for each language, so the second pass starts without the windows and stored
        // codes of the first.
        UpdateSetup t(100);
        setUiLanguage(lang);
        // There is no AppRoot here to turn the layout with the language, so the direction is set
        // on the window itself.
        t.nav.setLayoutDirection(lang == QLatin1String("fa") ? Qt::RightToLeft : Qt::LeftToRight);
        auto sheet = showUpdateSheet(&t.nav, QStringLiteral("1.5.0"));
        QTRY_VERIFY(t.sheet());
        QVERIFY(QFile::exists(qvtest::saveScreenshot(&t.nav, QStringLiteral("update_sheet"), lang, QSize(520, 800))));
        // Finished before the next dialog opens, so that each picture shows one overlay.
        t.sheet()->finish();
        UpdateNotifier::instance().setUpdateRequired(true);
        auto required = showUpdateRequired();
        QTRY_VERIFY(gatetest::overlayNamed(&t.nav, QStringLiteral("qvUpdateRequired")));
        QVERIFY(QFile::exists(qvtest::saveScreenshot(&t.nav, QStringLiteral("update_required"), lang, QSize(520, 800))));
        // Lifting the block closes the dialog by itself; the wait that follows keeps it out of the
        // next picture.
        UpdateNotifier::instance().setUpdateRequired(false);
        QTRY_VERIFY(!updateRequiredDialogOpen());
        // The shipped lines of this build after an update from an earlier one.
        appBuildCode = 155;
        t.f.prefs().setInt(updatekeys::whatsNewSeenCode(), 150);
        auto whatsNew = showWhatsNew(AppState::instance());
        QTRY_VERIFY(gatetest::overlayNamed(&t.nav, QStringLiteral("qvWhatsNew")));
        // Both languages need three lines for the codes after 150 up to 155. Changing the entries
        // of the shipped file in that range changes this number.
        QCOMPARE(gatetest::overlayNamed(&t.nav, QStringLiteral("qvWhatsNew"))->findChildren<QLabel *>(QStringLiteral("whatsNewLine")).size(), 3);
        QVERIFY(QFile::exists(qvtest::saveScreenshot(&t.nav, QStringLiteral("whats_new"), lang, QSize(520, 800))));
        setUiLanguage(QStringLiteral("en"));
    }
}

void AppUpdateTest::updatePageAddress_data()
{
    QTest::addColumn<QString>("version");
    QTest::addColumn<int>("build");
    QTest::addColumn<QString>("query");
    QTest::newRow("a space becomes a plus") << "1.2.0 beta" << 57 << "/download?n=1.2.0+beta&v=57";
    QTest::newRow("plain") << "1.4.43" << 143 << "/download?n=1.4.43&v=143";
    // A space is written as a plus, so a real plus has to become %2B or it would be read back as a
    // space; & becomes %26, as it would otherwise start a new parameter. A build code of 0 is
    // still written out.
    QTest::newRow("reserved characters escaped") << "2.0+rc&1" << 0 << "/download?n=2.0%2Brc%261&v=0";
}

void AppUpdateTest::updatePageAddress()
{
    QFETCH(QString, version);
    QFETCH(int, build);
    QFETCH(QString, query);
    UpdateSetup t(build);
    QCOMPARE(::updatePageAddress(version, build), ApiClient::instance().siteBaseUrl() + query);
    // openUpdatePage takes no arguments and builds its address from the globals: the name set here
    // and the build code set by UpdateSetup.
    appVersionName = version;
    auto opening = openUpdatePage();
    QTRY_COMPARE(t.f.platform.launchedUrls().size(), 1);
    QCOMPARE(t.f.platform.launchedUrls().first(), ApiClient::instance().siteBaseUrl() + query);
}

void AppUpdateTest::noticeCardFollowsTheNotifier()
{
    UpdateSetup t(100);
    // No name in the answer: the card names the build code.
    t.f.server.on(QStringLiteral("app_version"), versionAnswer(120, 0));
    // Built before the check runs, so the card has to react to a change in the notifier and not
    // just read its state at creation.
    UpdateNoticeCard card;
    card.resize(400, 200);
    QVERIFY(card.isHidden());
    QVERIFY(!card.shownVersion());
    // With 120 already skipped and notified the check opens no sheet and ends without a button.
    // The card must appear all the same: postponing silences the sheet, not the notice.
    PrefStore::instance().setInt(updatekeys::skippedCode(), 120);
    PrefStore::instance().setInt(updatekeys::notifiedCode(), 120);
    Running run;
    QTRY_VERIFY(run.done);
    QCOMPARE(card.shownVersion().value_or(QString()), QStringLiteral("120"));
    QVERIFY(!card.isHidden());
    auto *body = card.findChild<ClampedText *>(QStringLiteral("updBody"));
    QVERIFY(body);
    QCOMPARE(body->text(), textFor(QStringLiteral("upd_body"), {{QStringLiteral("v"), QStringLiteral("120")}}));
    auto *download = card.findChild<AppButton *>(QStringLiteral("updNoticeDownload"));
    QVERIFY(download);
    QCOMPARE(download->shownText(), updateButtonLabel(&card));
    download->click();
    QTRY_COMPARE(t.f.platform.launchedUrls().size(), 1);
    // The card opens the plain download page, without the name and code that openUpdatePage adds
    // to its address.
    QCOMPARE(t.f.platform.launchedUrls().first(), downloadPageAddress());
    QVERIFY(downloadPageAddress().endsWith(QStringLiteral("/download")));
    // Withdrawing the version hides the card within this call, so the check after it needs no
    // waiting.
    UpdateNotifier::instance().setUpdateAvailable(std::nullopt);
    QVERIFY(card.isHidden());
}

QV_TEST(AppUpdateTest)
#include "app_update_test.moc"
