/*
 * Renders the settings page, its dialogs and the pages reached from it, and saves each as a
 * picture. The data function yields six rows, three languages in two brightnesses, and the test
 * body runs once for each row. Its three blocks each build a fresh SettingsEnv, so the guest, the
 * user with pending answers and the user of the dialogs do not mix. Theme, palette and update
 * notice are shared by the whole process, so the body puts them back when it is done with them. No
 * pixels are compared: the checks are that widgets come and go and that one picture is shared.
 */
#include "account/delete_account_page.h"
#include "account/faq_page.h"
#include "account/review_reminders.h"
#include "ui/learning/course_home/share_card.h"
#include "ui/learning/course_home/share_result_card.h"
#include "settings_fixture.h"
#include "shell/app_theme.h"
#include "shell/app_update.h"
#include "support/qv_test.h"
#include "support/test_paths.h"
#include "ui/theme/palette.h"

#include <QFile>

using namespace settingstest;
using accounttest::snapScreen;

// Pictures of the settings page and its neighbours in every UI language, light and dark.
class SettingsScreensTest : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void screens_data();
    void screens();
};

void SettingsScreensTest::screens_data()
{
    QTest::addColumn<QString>("lang");
    QTest::addColumn<bool>("dark");
    for (const char *lang : {"fa", "en", "de"}) {
        QTest::newRow(qPrintable(QStringLiteral("%1 light").arg(QLatin1String(lang)))) << QString::fromLatin1(lang) << false;
        QTest::newRow(qPrintable(QStringLiteral("%1 dark").arg(QLatin1String(lang)))) << QString::fromLatin1(lang) << true;
    }
}

void SettingsScreensTest::screens()
{
    QFETCH(QString, lang);
    QFETCH(bool, dark);
    // Set before buildAppTheme() is called, because the palette taken from it has to match the
    // brightness of this row.
    setThemeBrightness(dark ? ThemeBrightness::dark : ThemeBrightness::light);
    // The window's background follows the theme as in the app.
    QGuiApplication::setPalette(buildAppTheme().palette);
    // Part of each file name, such as "fa_dark", so that the six rows do not overwrite each
    // other's pictures.
    const QString tag = lang + (dark ? QStringLiteral("_dark") : QStringLiteral("_light"));
    {
        SettingsEnv env(lang, std::nullopt);
        QVERIFY(env.ok);
        env.openSettings();
        snapScreen(env.root.get(), QStringLiteral("settings_guest"), tag);
    }
    {
        // The notifier is a singleton, so the notice is set before the page opens and reset after
        // the picture, or later blocks and rows would show it too.
        UpdateNotifier::instance().setUpdateAvailable(QStringLiteral("2.1.0"));
        SettingsEnv env(lang, userRecord({{"has_password", false}}));
        QVERIFY(env.ok);
        env.state().hooks().pendingAnswers = [] { return 7; };
        // Reads the count through the hook set just above, so the hook has to be in place first.
        env.state().refreshPendingCount();
        env.state().setSyncStatus(false, false, std::nullopt, QDateTime(QDate(2026, 3, 2), QTime(9, 5)));
        SettingsPage *page = env.openSettings();
        QTRY_VERIFY(env.find("reminderRow"));
        snapScreen(env.root.get(), QStringLiteral("settings_signed_in"), tag);
        UpdateNotifier::instance().reset();
        env.state().hooks().pendingAnswers = {};
        Q_UNUSED(page);
    }
    {
        SettingsEnv env(lang);
        QVERIFY(env.ok);
        SettingsPage *page = env.openSettings();
        QTRY_VERIFY(env.find("reminderRow"));
        // The part of the page from the reminders to the account card.
        scrollTo(env.find("accountCard"));
        env.root->resize(520, 980);
        // Lets the resize and the pending layout work run before the window is grabbed.
        QCoreApplication::processEvents();
        env.root->grab().save(qvtest::buildPath("screens") + "/settings_account_card_" + tag + ".png");
        auto dialing = showHourDial(QPointer<QWidget>(page), 7);
        QTRY_VERIFY(env.root->findChild<HourDial *>());
        QCoreApplication::processEvents();
        env.root->grab().save(qvtest::buildPath("screens") + "/settings_hour_dial_" + tag + ".png");
        // Closes the dial without choosing an hour. The wait below makes sure it is gone before
        // the share dialog is pictured.
        for (ModalOverlay *o : ModalOverlay::openOn(env.root.get()))
            o->finish();
        QTRY_VERIFY(!env.root->findChild<HourDial *>());

        auto sharing = RemindersAndSharingBlock::shareProgress(QPointer<QWidget>(page));
        QTRY_VERIFY(env.find("shareCard"));
        QCoreApplication::processEvents();
        env.root->grab().save(qvtest::buildPath("screens") + "/share_progress_dialog_" + tag + ".png");
        accounttest::tap(env.find("shareGo"));
        QTRY_COMPARE(env.f.platform.shared().size(), 1);
        // QFile::copy() does not overwrite an existing file, so the picture of an earlier run has
        // to go first.
        QFile::remove(qvtest::buildPath("screens") + "/share_progress_png_" + tag + ".png");
        QFile::copy(sharedPicturePath(), qvtest::buildPath("screens") + "/share_progress_png_" + tag + ".png");
        QTRY_VERIFY(!env.find("shareCard"));

        auto result = ShareResultCard::shareResult(QPointer<QWidget>(page), QStringLiteral("Dativ"), 2, 3);
        QTRY_VERIFY(env.find("shareCard"));
        QCoreApplication::processEvents();
        env.root->grab().save(qvtest::buildPath("screens") + "/share_result_dialog_" + tag + ".png");
        accounttest::tap(env.find("shareCancel"));
        QTRY_VERIFY(!env.find("shareCard"));

        // The share's toast belongs to the pictures above, not to the pages below.
        for (Toast *t : env.root->findChildren<Toast *>())
            t->hide();
        env.push(new DeleteAccountPage);
        snapScreen(env.root.get(), QStringLiteral("delete_account"), tag);
        navigatorKey()->pop();
        auto *faq = new FaqPage;
        env.push(faq);
        // Two answers are opened, and the layouts settled, before the picture is taken.
        faq->state()->toggle(QStringLiteral("verify"));
        faq->state()->toggle(QStringLiteral("offline"));
        accounttest::settleLayouts();
        snapScreen(env.root.get(), QStringLiteral("faq_two_open"), tag);
    }
    // Brightness and palette outlive this function, so both go back to their defaults for whatever
    // runs next.
    setThemeBrightness(ThemeBrightness::light);
    QGuiApplication::setPalette(QPalette());
}

QV_TEST(SettingsScreensTest)
#include "settings_screens_test.moc"
