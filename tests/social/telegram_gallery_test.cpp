/*
 * Renders the Telegram card, schedule editor, settings page, time dial and banner into image
 * files. Each test builds its own Env, shows the widget, waits until the wanted state is on screen
 * and then takes the shot. For the pages and the banner the telegram_status answer is scripted
 * first, because showing the widget starts the load. The checks prove that the state was reached
 * and that the image file exists; how it looks is left to whoever opens it.
 */
#include "social/social_pages.h"
#include "telegram_fixture.h"
#include "social/telegram_rules.h"
#include "ui/kit/overlays.h"
#include "ui/texts/text_lookup.h"

#include <QFile>

using namespace tgtest;

// Screenshots of the Telegram screens in build/screens, for a look in each language and theme.
class TelegramGalleryTest : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void card_data();
    void card();
    void scheduleEditor();
    void settingsPage_data();
    void settingsPage();
    void timeDial_data();
    void timeDial();
    void banner_data();
    void banner();
};

void TelegramGalleryTest::card_data()
{
    QTest::addColumn<QString>("state");
    QTest::addColumn<QString>("lang");
    QTest::addColumn<bool>("dark");
    // Five states in two languages give ten light rows; the two rows after the loops add the dark
    // theme and German.
    for (const char *state : {"unconfigured", "unlinked", "linked", "linked_nochat", "retry"})
        for (const char *lang : {"fa", "en"})
            QTest::addRow("%s %s", state, lang) << state << lang << false;
    QTest::newRow("linked de dark") << "linked" << "de" << true;
    QTest::newRow("linked fa dark") << "linked" << "fa" << true;
}

void TelegramGalleryTest::card()
{
    QFETCH(QString, state);
    QFETCH(QString, lang);
    QFETCH(bool, dark);
    Env env(lang);
    QVERIFY(env.ok);
    setThemeBrightness(dark ? ThemeBrightness::dark : ThemeBrightness::light);
    // The first schedule has a level and the second none, and is_active comes once as a number and
    // once as a bool. The days are a bit mask with Monday as bit 0: 17 is 1 + 16, Monday and
    // Friday, and 127 is all seven days.
    const QJsonObject schedules{{"schedules", QJsonArray{QJsonObject{{"id", 1}, {"category_id", 0}, {"level", "B1"},
                                                 {"days", 17}, {"send_time", "18:30"}, {"q_count", 10}, {"is_active", 1}},
                                      QJsonObject{{"id", 2}, {"category_id", 0}, {"days", 127}, {"send_time", "07:00"},
                                          {"q_count", 5}, {"is_active", false}}}}};
    QJsonObject status;
    if (state == "unconfigured")
        status = QJsonObject{{"configured", false}};
    else if (state == "unlinked")
        status = unlinkedStatus();
    else if (state == "linked")
        status = linkedStatus(schedules);
    else if (state == "linked_nochat") {
        status = linkedStatus();
        status.remove("chat");
    }
    // In the retry row status is still empty here and goes unused, since the request itself fails.
    if (state == "retry")
        env.f.server.on("telegram_status", Reply::fail("broken", 500));
    else
        env.f.server.on("telegram_status", Reply::ok(status));
    env.show(new TelegramLinkPage);
    // The progress indicator goes away after an answer and after a failure alike, so one wait
    // serves all five states.
    QTRY_VERIFY(!env.find("tgLoading"));
    const QString path = env.shoot("telegram_card_" + state + (dark ? "_dark" : "_light"), lang, dark, QSize(720, state == "linked" ? 3000 : 900));
    QVERIFY(QFile::exists(path));
}

void TelegramGalleryTest::scheduleEditor()
{
    for (const char *lang : {"fa", "en", "de"}) {
        Env env(lang);
        QVERIFY(env.ok);
        env.f.server.on("telegram_status", Reply::ok(linkedStatus()));
        auto *card = env.show(new TelegramLinkPage);
        QTRY_VERIFY(env.find("tgSchedAdd"));
        QJsonObject edited = telegram::newSchedule();
        // A mask of 17 leaves only Monday and Friday chosen, so the shot has both chosen and
        // unchosen days.
        edited.insert("days", 17);
        // Handing the state a schedule opens the editor without a tap on the add button.
        card->state()->setEditedSchedule(edited);
        QTRY_VERIFY(env.find("tgSchedEditor"));
        // The section alone, large enough to read.
        QWidget *section = env.find("tgSchedules");
        QVERIFY(section);
        const QString path = qvtest::saveScreenshot(section, "telegram_schedule_editor", lang, QSize(680, 760));
        QVERIFY(QFile::exists(path));
    }
}

void TelegramGalleryTest::settingsPage_data()
{
    QTest::addColumn<bool>("linked");
    QTest::addColumn<QString>("lang");
    QTest::addColumn<bool>("dark");
    for (const char *lang : {"fa", "en"}) {
        QTest::addRow("linked %s", lang) << true << lang << false;
        QTest::addRow("unlinked %s", lang) << false << lang << false;
    }
    QTest::newRow("linked fa dark") << true << "fa" << true;
}

void TelegramGalleryTest::settingsPage()
{
    QFETCH(bool, linked);
    QFETCH(QString, lang);
    QFETCH(bool, dark);
    Env env(lang);
    QVERIFY(env.ok);
    setThemeBrightness(dark ? ThemeBrightness::dark : ThemeBrightness::light);
    env.f.server.on("telegram_status",
        Reply::ok(linked ? linkedStatus({{"schedules", QJsonArray{QJsonObject{{"id", 1}}, QJsonObject{{"id", 2}}}}})
                         : unlinkedStatus()));
    env.show(new TelegramSettingsPage, false);
    // The widget waited for depends on the row, so the shot cannot be taken while the page is
    // still loading.
    QTRY_VERIFY(env.find(linked ? "tgConnected" : "tgLinkingSteps"));
    const QString path = env.shoot(QStringLiteral("telegram_page_") + (linked ? "linked" : "unlinked")
            + (dark ? "_dark" : "_light"), lang, dark, QSize(720, linked ? 2600 : 1000));
    QVERIFY(QFile::exists(path));
}

void TelegramGalleryTest::timeDial_data()
{
    QTest::addColumn<QString>("lang");
    QTest::addColumn<bool>("dark");
    QTest::newRow("fa") << "fa" << false;
    QTest::newRow("en dark") << "en" << true;
}

void TelegramGalleryTest::timeDial()
{
    QFETCH(QString, lang);
    QFETCH(bool, dark);
    Env env(lang);
    QVERIFY(env.ok);
    setThemeBrightness(dark ? ThemeBrightness::dark : ThemeBrightness::light);
    // The dial is opened straight over the window, with no page or server answer behind it. Nobody
    // picks a time, so the result is never read.
    auto dialing = showTimeDial(QPointer<QWidget>(&env.window), QTime(21, 30),
        TimeDialOptions{.minutes = true, .help = textFor("w_tg_streak_time")});
    QTRY_VERIFY(env.find("timeDialField"));
    const QString path = env.shoot(QStringLiteral("telegram_time_dial") + (dark ? "_dark" : "_light"), lang, dark, QSize(720, 760));
    QVERIFY(QFile::exists(path));
    // The dial is still open after the shot. It is finished here, while the window it lies on
    // still exists; env goes away only when the function returns.
    for (ModalOverlay *o : ModalOverlay::openOn(&env.window))
        o->finish();
}

void TelegramGalleryTest::banner_data()
{
    QTest::addColumn<bool>("bot");
    QTest::addColumn<QString>("lang");
    QTest::addColumn<bool>("dark");
    for (const char *lang : {"fa", "en"}) {
        QTest::addRow("bot %s", lang) << true << lang << false;
        QTest::addRow("channel %s", lang) << false << lang << false;
    }
    QTest::newRow("bot fa dark") << true << "fa" << true;
}

void TelegramGalleryTest::banner()
{
    QFETCH(bool, bot);
    QFETCH(QString, lang);
    QFETCH(bool, dark);
    Env env(lang);
    QVERIFY(env.ok);
    setThemeBrightness(dark ? ThemeBrightness::dark : ThemeBrightness::light);
    // The status picks the banner: an unlinked account gets the bot variant, here with a count of
    // 1250, and a linked one gets the channel variant.
    env.f.server.on("telegram_status", Reply::ok(bot ? unlinkedStatus({{"connected_count", 1250}}) : linkedStatus()));
    auto *banner = env.show(new TelegramBanner);
    // Waits on the banner's own state, so the shot comes after the status has arrived.
    QTRY_VERIFY(banner->state()->status());
    const QString path = env.shoot(QStringLiteral("telegram_banner_") + (bot ? "bot" : "channel") + (dark ? "_dark" : "_light"),
        lang, dark, QSize(720, 220));
    QVERIFY(QFile::exists(path));
}

QV_TEST(TelegramGalleryTest)
#include "telegram_gallery_test.moc"
