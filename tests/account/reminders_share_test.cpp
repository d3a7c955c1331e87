/*
 * Drives the reminder settings, the sharing of progress and quiz results and the question page
 * through real widgets against a fake server. Apart from the plain day key test, each test builds
 * a SettingsEnv, opens or pushes a page, acts on it by object name and waits for requests, widgets
 * or toasts. A GET of review_prefs fills the state of the reminder sheet, and changes go back by
 * POST to the same route. Held replies let a test look at the screen between a request and its
 * answer. The quiz test stores the same day key that the first test checks directly.
 */
#include "account/faq_page.h"
#include "account/review_reminders.h"
#include "ui/learning/course_home/share_card.h"
#include "ui/learning/course_home/share_result_card.h"
#include "core/app_paths.h"
#include "core/clock.h"
#include "core/practice_day.h"
#include "core/pref_store.h"
#include "settings_fixture.h"
#include "support/fake_plugins.h"
#include "support/qv_test.h"

#include <QFileInfo>
#include <QImage>

using namespace settingstest;
using accounttest::showsText;

// There is no init or cleanup slot here, so a test that replaces the hour picker or the clock has
// to put it back itself.
class RemindersShareTest : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void practiceDayKeys_data();
    void practiceDayKeys();
    void reminderRecord_data();
    void reminderRecord();
    void switchingOffHidesTheHourAtOnce();
    void pickedHourIsSaved();
    void olderFailureKeepsANewerChange();
    void progressCardOfAGuest();
    void shareDialogSharesOncePerPress();
    void quizResultRecordsTheDay();
    void faqTopicsOpenAndClose();
    void faqChevronsFollowTheReadingDirection();
};

// Month and day are written without leading zeros, and the time plays no part: 00:00 and 23:59
// both belong to their own date. Such keys can be compared for equality but do not sort by date,
// as "2025-12-31" comes before "2025-3-7" as text.
void RemindersShareTest::practiceDayKeys_data()
{
    QTest::addColumn<QDateTime>("when");
    QTest::addColumn<QString>("key");
    QTest::newRow("5 January 2026") << QDateTime(QDate(2026, 1, 5), QTime(20, 15)) << "2026-1-5";
    QTest::newRow("7 March 2025") << QDateTime(QDate(2025, 3, 7), QTime(0, 0)) << "2025-3-7";
    QTest::newRow("31 December") << QDateTime(QDate(2025, 12, 31), QTime(23, 59)) << "2025-12-31";
}

void RemindersShareTest::practiceDayKeys()
{
    QFETCH(QDateTime, when);
    QFETCH(QString, key);
    QCOMPARE(practiceDayKey(when), key);
}

// "loads" tells whether the record is accepted at all. "hour" is the subtitle of the hour row and
// stays empty where that row is not shown.
void RemindersShareTest::reminderRecord_data()
{
    QTest::addColumn<QString>("lang");
    QTest::addColumn<QJsonObject>("record");
    QTest::addColumn<bool>("loads");
    QTest::addColumn<bool>("on");
    QTest::addColumn<QString>("hour");
    // A record without an hour falls back to 18.
    QTest::newRow("on as true, no hour") << "en" << QJsonObject{{"srs_on", true}} << true << true << "18:00";
    QTest::newRow("on as 1, hour 7") << "en" << QJsonObject{{"srs_on", 1}, {"srs_hour", 7}} << true << true << "07:00";
    // Only the type of srs_on differs from a valid record here: the text "1" counts as off, but
    // the record still loads. The fraction in the hour does not make it fail either.
    QTest::newRow("the text 1 is off") << "en" << QJsonObject{{"srs_on", "1"}, {"srs_hour", 9.7}} << true << false << "";
    QTest::newRow("Persian digits") << "fa" << QJsonObject{{"srs_on", 1}, {"srs_hour", 7}} << true << true
                                    << toPersianDigits("07:00");
    // Hours past the day's ends are held at them, however far.
    QTest::newRow("hour 1e300") << "en" << QJsonObject{{"srs_on", 1}, {"srs_hour", 1e300}} << true << true << "23:00";
    // Converting a double this large to an int is undefined in C++, so the value has to be held to
    // 0..23 while it is still a double.
    QTest::newRow("hour -1e300") << "en" << QJsonObject{{"srs_on", 1}, {"srs_hour", -1e300}} << true << true << "00:00";
    // An hour of the wrong type rejects the whole record, unlike srs_on, which then just reads as
    // off.
    QTest::newRow("an hour as text fails") << "en" << QJsonObject{{"srs_on", 1}, {"srs_hour", "7"}} << false << false << "";
}

void RemindersShareTest::reminderRecord()
{
    QFETCH(QString, lang);
    QFETCH(QJsonObject, record);
    QFETCH(bool, loads);
    QFETCH(bool, on);
    QFETCH(QString, hour);
    // The callback installs the record while the environment is being built, before the settings
    // page can ask for it.
    SettingsEnv env(lang, userRecord(), [record](qvtest::FakeApiServer &s) { s.on("review_prefs", Reply::ok(record)); });
    QVERIFY(env.ok);
    SettingsPage *page = env.openSettings();
    auto *sheet = page->findChild<ReviewPrefsSheet *>();
    QVERIFY(sheet);
    QTRY_COMPARE(env.f.server.count("review_prefs"), 1);
    if (!loads) {
        // The request count rises when the request arrives, before the page has dealt with the
        // answer, so pending events are run before the state is checked.
        QCoreApplication::processEvents();
        QVERIFY(!sheet->state()->loaded());
        QVERIFY(!env.find("reminderRow"));
        // A rejected record costs the page its reminder row and nothing else; the share row is
        // still there.
        QVERIFY(env.find("rowShareProgress"));
        return;
    }
    QTRY_VERIFY(env.find("reminderRow"));
    QCOMPARE(env.find<QAbstractButton>("reminderSwitch")->isChecked(), on);
    // The hour row exists exactly when the switch is on.
    QCOMPARE(env.find("reminderHourRow") != nullptr, on);
    if (on)
        QCOMPARE(env.find("reminderHourRow")->property("subtitle").toString(), hour);
}

void RemindersShareTest::switchingOffHidesTheHourAtOnce()
{
    SettingsEnv env;
    QVERIFY(env.ok);
    env.f.server.on("review_prefs", [](const qvtest::FakeApiServer::Request &r) {
        if (r.method == "GET")
            return Reply::ok(QJsonObject{{"srs_on", 1}, {"srs_hour", 18}});
        // The refusal is held back until releaseHeld(), which leaves time to see what the page
        // shows before it knows the outcome.
        return accounttest::refusal("server_busy", {}, "بعداً").heldBack();
    });
    env.openSettings();
    QTRY_VERIFY(env.find("reminderHourRow"));
    env.tap("reminderSwitch");
    // Gone before the server answers.
    QTRY_COMPARE(env.f.server.requests("review_prefs").size(), 2);
    // The first request was the load and the second the change, so the row is hidden while the
    // answer is still open.
    QVERIFY(!env.find("reminderHourRow"));
    // The change carries one field, and "off" is sent as the number 0 and not as false.
    QCOMPARE(env.f.server.last("review_prefs").json(), (QJsonObject{{"srs_on", 0}}));
    // The refusal undoes the early change: the hour row comes back, the switch is on again and an
    // error toast tells the user.
    env.f.server.releaseHeld();
    QTRY_VERIFY(env.find("reminderHourRow"));
    QVERIFY(env.find<QAbstractButton>("reminderSwitch")->isChecked());
    QTRY_VERIFY(env.toastIsError());
}

void RemindersShareTest::pickedHourIsSaved()
{
    SettingsEnv env;
    QVERIFY(env.ok);
    int asked = -1;
    // The fake picker notes the hour it was given and answers 7:45. Only the hour is stored, so
    // the POST carries 7 and the row reads 07:00. It writes to a local variable by reference and
    // is therefore cleared before the test ends.
    ReviewPrefsSheetState::setHourPicker([&asked](QPointer<QWidget>, int hour) -> QCoro::Task<std::optional<QTime>> {
        asked = hour;
        co_return QTime(7, 45);
    });
    env.openSettings();
    QTRY_VERIFY(env.find("reminderHourRow"));
    env.tap("reminderHourRow");
    QTRY_COMPARE(env.f.server.requests("review_prefs").size(), 2);
    QCOMPARE(asked, 18);
    QCOMPARE(env.f.server.last("review_prefs").json(), (QJsonObject{{"srs_hour", 7}}));
    QTRY_VERIFY(env.find("reminderHourRow") && env.find("reminderHourRow")->property("subtitle").toString() == "07:00");
    ReviewPrefsSheetState::setHourPicker({});

    // The dial itself opens at the hour and answers the one tapped, minute 0.
    auto dialing = showHourDial(QPointer<QWidget>(env.root.get()), 18);
    auto *dial = env.root->findChild<HourDial *>();
    QVERIFY(dial);
    QCOMPARE(dial->hour(), 18);
    // hourCentre() depends on the size of the dial, so the layout must be final before the click
    // position is worked out.
    accounttest::settleLayouts();
    QTest::mouseClick(dial, Qt::LeftButton, Qt::NoModifier, dial->hourCentre(7).toPoint());
    QCOMPARE(dial->hour(), 7);
    env.tap("confirm");
    const auto picked = apitest::run(std::move(dialing));
    // Two layers: the outer value tells whether the task gave a result, the inner one whether an
    // hour was chosen. Hence the double dereference below.
    QVERIFY(picked.value && *picked.value);
    QCOMPARE(**picked.value, QTime(7, 0));
}

void RemindersShareTest::olderFailureKeepsANewerChange()
{
    SettingsEnv env;
    QVERIFY(env.ok);
    int posts = 0;
    env.f.server.on("review_prefs", [&posts](const qvtest::FakeApiServer::Request &r) {
        if (r.method == "GET")
            return Reply::ok(QJsonObject{{"srs_on", 1}, {"srs_hour", 18}});
        // The first change fails late, the second one is taken at once.
        return ++posts == 1 ? accounttest::refusal("server_busy").heldBack() : Reply::ok(QJsonObject{});
    });
    SettingsPage *page = env.openSettings();
    auto *sheet = page->findChild<ReviewPrefsSheet *>();
    QTRY_VERIFY(sheet->state()->loaded());
    auto first = sheet->state()->save("srs_hour", 5);
    // The first change must have reached the server before the second is sent. Otherwise the
    // second could arrive first and be the one held back.
    QTRY_COMPARE(posts, 1);
    const auto second = apitest::runVoid(sheet->state()->save("srs_hour", 9));
    QVERIFY(!second.error);
    QCOMPARE(sheet->state()->prefs().hour, 9);
    // The late refusal belongs to the change to 5. Going back to the hour before it would bring 18
    // and wipe out the 9 that was accepted since, so the user gets the error but the hour stays.
    env.f.server.releaseHeld();
    QTRY_VERIFY(env.toastIsError());
    QCOMPARE(sheet->state()->prefs().hour, 9);
}

void RemindersShareTest::progressCardOfAGuest()
{
    // Without a user the card still has to be complete, with a streak of 0, level A1 and 0 points.
    SettingsEnv env(QStringLiteral("en"), std::nullopt);
    QVERIFY(env.ok);
    env.openSettings();
    env.tap("rowShareProgress");
    QTRY_VERIFY(env.find("shareCard"));
    QCOMPARE(env.find<QLabel>("shareCardHeadline")->text(), textFor("share_card_streak", {{"n", 0}}));
    QStringList lines;
    for (QLabel *l : env.find("shareCard")->findChildren<QLabel *>("shareCardLine"))
        lines << l->text();
    QCOMPARE(lines, (QStringList{textFor("share_card_level", {{"l", "A1"}}), textFor("share_card_points", {{"n", 0}})}));
    QCOMPARE(env.find("shareCard")->width(), 340);
    const QString site = env.find<QLabel>("shareCardSite")->text();
    // The card shows the address without its scheme, yet what is left must be the very end of the
    // configured base address.
    QVERIFY(!site.contains("://"));
    QVERIFY(ApiClient::instance().siteBaseUrl().endsWith(site));
    env.tap("shareCancel");
    QTRY_VERIFY(!env.find("shareCard"));
}

void RemindersShareTest::shareDialogSharesOncePerPress()
{
    SettingsEnv env;
    QVERIFY(env.ok);
    // A stale file of the same name is replaced, not written through.
    QFile old(sharedPicturePath());
    QVERIFY(old.open(QIODevice::WriteOnly));
    old.write("old");
    old.close();
    env.openSettings();
    env.tap("rowShareProgress");
    QTRY_VERIFY(env.find("shareGo"));
    auto *go = env.find<AppButton>("shareGo");
    // The second click follows directly, before the page has had a chance to close the dialog, so
    // the button itself must ignore it.
    QTest::mouseClick(go, Qt::LeftButton);
    QTest::mouseClick(go, Qt::LeftButton);
    QTRY_COMPARE(env.f.platform.shared().size(), 1);
    QTRY_VERIFY(!env.find("shareCard"));
    // Runs events once more, so that a second share still waiting in the queue would show up in
    // the count.
    QCoreApplication::processEvents();
    QCOMPARE(env.f.platform.shared().size(), 1);
    const QVariantMap shared = env.f.platform.shared().first();
    QVERIFY(shared.value("text").toString().contains(ApiClient::instance().siteBaseUrl()));
    const QVariantList files = shared.value("files").toList();
    QCOMPARE(files.size(), 1);
    const QString path = files.first().toMap().value("path").toString();
    QCOMPARE(files.first().toMap().value("mimeType").toString(), QStringLiteral("image/png"));
    QCOMPARE(path, sharedPicturePath());
    QCOMPARE(QFileInfo(path).absolutePath(), QFileInfo(AppPaths::privateTempDir()).absoluteFilePath());
    // The format is given, so the content really has to be a PNG, whatever the file is called.
    const QImage png(path, "PNG");
    QVERIFY(!png.isNull());
    // Three times the card's width on screen: 3 × 340 = 1020.
    QCOMPARE(png.width(), 1020);
}

void RemindersShareTest::quizResultRecordsTheDay()
{
    SettingsEnv env;
    QVERIFY(env.ok);
    // A fixed clock makes the stored day predictable: 5 January 2026 gives "2026-1-5".
    Clock::setSource([] { return QDateTime(QDate(2026, 1, 5), QTime(19, 30)); });
    auto *holder = new QWidget;
    auto *card = new ShareResultCard(QStringLiteral("Topic"), 2, 3, holder);
    env.push(holder);
    // Showing the card is enough to record the day; its button is tapped only later.
    QTRY_VERIFY(card->state()->recorded());
    QTRY_COMPARE(PrefStore::instance().getString("qv_rem_practised_day").value_or(QString()), QStringLiteral("2026-1-5"));
    Clock::setSource({});
    accounttest::tap(card->button());
    QTRY_VERIFY(env.find("shareCard"));
    // 2 of 3 is 66.67 percent, so the headline is rounded and not cut off.
    QCOMPARE(env.find<QLabel>("shareCardHeadline")->text(), QStringLiteral("67%"));
}

void RemindersShareTest::faqTopicsOpenAndClose()
{
    SettingsEnv env;
    QVERIFY(env.ok);
    env.openSettings();
    env.tap("rowFaq");
    QTRY_VERIFY(env.find("faqPage"));
    auto *page = env.find<FaqPage>("faqPage");
    QCOMPARE(page->appBar()->title(), textFor("faq_title"));
    QCOMPARE(faqTopics().size(), 9);
    env.tap("faq_verify");
    // The topic is looked up at each try and checked for null, so it does not matter if tapping
    // replaces the widget.
    QTRY_VERIFY(env.find("faq_verify") && env.find("faq_verify")->property("expanded").toBool());
    env.tap("faq_sync");
    QTRY_VERIFY(env.find("faq_sync") && env.find("faq_sync")->property("expanded").toBool());
    // Opening a second topic leaves the first one open, and closing one below leaves the other
    // alone.
    QVERIFY(env.find("faq_verify")->property("expanded").toBool());
    QVERIFY(showsText(env.root.get(), textFor("faq_a_verify")));
    QVERIFY(showsText(env.root.get(), textFor("faq_a_sync")));
    env.tap("faq_verify");
    QTRY_VERIFY(env.find("faq_verify") && !env.find("faq_verify")->property("expanded").toBool());
    QVERIFY(!showsText(env.root.get(), textFor("faq_a_verify")));
    QVERIFY(env.find("faq_sync")->property("expanded").toBool());
    // The help card opens the site's help page; the contact card the stand-alone support page.
    env.tap("faqFullHelp");
    QTRY_VERIFY(env.f.platform.launchedUrls().contains(ApiClient::instance().siteBaseUrl() + "/help"));
    env.tap("faqContact");
    // The cast gives null while another page is on top, so this waits for the right page to
    // arrive.
    QTRY_VERIFY(qobject_cast<SupportTicketsPage *>(navigatorKey()->top()));
    auto *support = qobject_cast<SupportTicketsPage *>(navigatorKey()->top());
    QVERIFY(!support->embedded());
    QCOMPARE(support->newTicketRequest(), 0);
}

void RemindersShareTest::faqChevronsFollowTheReadingDirection()
{
    SettingsEnv env(QStringLiteral("fa"));
    QVERIFY(env.ok);
    auto *page = new FaqPage;
    env.push(page);
    for (const char *name : {"faqTour", "faqContact"}) {
        QWidget *card = env.find(name);
        QVERIFY(card);
        auto *chevron = card->findChild<IconView *>("trailingIcon");
        // The icon keeps its name in a right-to-left page. The turn comes from the mirrored
        // property, so looking at the name alone would not show the direction.
        QCOMPARE(chevron->iconName(), QStringLiteral("chevron_right"));
        QCOMPARE(chevron->layoutDirection(), Qt::RightToLeft);
        QVERIFY(chevron->property("mirrored").toBool());
    }
    // The full help card opens the site outside the app, and its icon keeps its orientation in
    // both reading directions.
    QVERIFY(!env.find("faqFullHelp")->findChild<IconView *>("trailingIcon")->property("mirrored").toBool());
}

QV_TEST(RemindersShareTest)
#include "reminders_share_test.moc"
