/*
 * Checks when the Telegram banner is shown, which offer it makes for a given status reply and
 * where a tap on it leads. Each test builds its own Env, registers the telegram_status reply, then
 * shows the banner and compares its state with the visible widgets. The reply has to be in place
 * first, since the banner asks for it once shown. The moment of closing is kept in PrefStore under
 * tg_banner_dismissed, in milliseconds of the fake clock, and that value carries over from one
 * banner to the next.
 */
#include "core/pref_store.h"
#include "social/social_pages.h"
#include "telegram_fixture.h"
#include "ui/kit/cards.h"
#include "ui/kit/elements.h"
#include "ui/ui_language.h"

#include <algorithm>

using namespace tgtest;

namespace {

// 24 * 60 * 60 * 1000 milliseconds, the unit of both the stored closing time and the fake clock.
constexpr qint64 kDayMs = 86'400'000;

// The status may still be on its way when this returns, so callers poll for the request or for the
// state.
TelegramBanner *openBanner(Env &env, const QJsonObject &status)
{
    env.f.server.on("telegram_status", Reply::ok(status));
    auto *banner = env.show(new TelegramBanner);
    return banner;
}

// Gives an empty string when no title is visible, so a hidden banner fails a comparison instead of
// crashing on null.
QString bannerTitle(Env &env)
{
    auto *title = env.find<ClampedText>("tgBannerTitle");
    return title ? title->text() : QString();
}

} // namespace

class TelegramBannerTest : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void dismissWindow_data();
    void dismissWindow();
    void offer_data();
    void offer();
    void closeKeepsItAway();
    void followsLanguageSwitch();
    void failuresAreSilent();
};

// 13 and 15 days lie on either side of the limit; the exact moment of change is not pinned. A
// missing value and a stored 0 both count as never closed.
void TelegramBannerTest::dismissWindow_data()
{
    QTest::addColumn<qint64>("closedDaysAgo"); // -1: nothing stored; 0: the value 0
    QTest::addColumn<bool>("shown");
    QTest::newRow("13 days ago") << qint64(13) << false;
    QTest::newRow("15 days ago") << qint64(15) << true;
    QTest::newRow("nothing stored") << qint64(-1) << true;
    QTest::newRow("stored 0") << qint64(0) << true;
}

void TelegramBannerTest::dismissWindow()
{
    QFETCH(qint64, closedDaysAgo);
    QFETCH(bool, shown);
    Env env;
    QVERIFY(env.ok);
    const qint64 now = env.clock.now().toMSecsSinceEpoch();
    // For 13 days the stored value is now minus 1,123,200,000 ms. With -1 neither branch runs and
    // the key stays unset, which is a different case from a stored 0.
    if (closedDaysAgo > 0)
        PrefStore::instance().setInt("tg_banner_dismissed", now - closedDaysAgo * kDayMs);
    else if (closedDaysAgo == 0)
        PrefStore::instance().setInt("tg_banner_dismissed", 0);
    auto *banner = openBanner(env, unlinkedStatus());
    // The request is expected in the hidden case too: a closed banner still asks for the status.
    QTRY_COMPARE(env.f.server.count("telegram_status"), 1);
    QCOMPARE(banner->state()->hidden(), !shown);
    QCOMPARE(env.find("tgBannerCard") != nullptr, shown);
    // A hidden banner must also give up its space, or a gap would remain in the page.
    if (!shown)
        QCOMPARE(banner->height(), 0);
}

// An empty count column means that no count text is shown. The count comes as the text "12" in one
// row and as the number 0 in the next, so both JSON types are covered.
void TelegramBannerTest::offer_data()
{
    QTest::addColumn<QJsonObject>("status");
    QTest::addColumn<QString>("title");
    QTest::addColumn<QString>("count");
    QTest::addColumn<QString>("link");
    const QString bot = "Quorivelta Telegram bot";
    const QString channel = "Join our Telegram channel for more info";
    QTest::newRow("bot, count as text 12") << unlinkedStatus() << bot << "👥 12 learners already connected"
                                           << "https://t.example/QuoriveltaBot?start=web";
    QTest::newRow("bot, count 0") << unlinkedStatus({{"connected_count", 0}}) << bot << ""
                                  << "https://t.example/QuoriveltaBot?start=web";
    QTest::newRow("linked: the channel") << unlinkedStatus({{"linked", true}}) << channel << ""
                                         << "https://t.example/quorivelta";
    // Built from scratch because the extras of unlinkedStatus can replace a key but not remove
    // one. The count of 5 stays unseen, as the channel offer shows none.
    QTest::newRow("no bot name: the channel") << QJsonObject{{"configured", true}, {"connected_count", 5}} << channel
                                              << "" << "https://t.example/quorivelta";
    QTest::newRow("bot name with a slash: the channel") << unlinkedStatus({{"bot_username", "x/y"}}) << channel << ""
                                                        << "https://t.example/quorivelta";
    QTest::newRow("not configured: the channel") << unlinkedStatus({{"configured", false}}) << channel << ""
                                                 << "https://t.example/quorivelta";
}

void TelegramBannerTest::offer()
{
    QFETCH(QJsonObject, status);
    QFETCH(QString, title);
    QFETCH(QString, count);
    QFETCH(QString, link);
    Env env;
    QVERIFY(env.ok);
    auto *banner = openBanner(env, status);
    // Without a status the banner already shows the channel title, so reading the title before the
    // reply has arrived could check the wrong offer.
    QTRY_VERIFY(banner->state()->status());
    settle();
    QCOMPARE(bannerTitle(env), title);
    auto *countLabel = env.find<QLabel>("tgBannerCount");
    QCOMPARE(countLabel ? countLabel->text() : QString(), count);
    QVERIFY(env.find<SocialLogo>(QString()) && env.find<SocialLogo>(QString())->service() == QLatin1String("telegram"));
    env.tap(env.find("tgBannerCard"));
    // The whole list is compared, so a second launch from the same tap would fail as well.
    QTRY_COMPARE(env.f.platform.launchedUrls(), QStringList{link});
}

void TelegramBannerTest::closeKeepsItAway()
{
    Env env;
    QVERIFY(env.ok);
    auto *banner = openBanner(env, unlinkedStatus());
    QTRY_VERIFY(env.find("tgBannerClose"));
    env.tap("tgBannerClose");
    QVERIFY(banner->state()->hidden());
    QVERIFY(!env.find("tgBannerCard"));
    // The fallback of -1 makes a missing value fail the comparison.
    QCOMPARE(PrefStore::instance().getInt("tg_banner_dismissed").value_or(-1), env.clock.now().toMSecsSinceEpoch());
    // The tap on the close button must not count as a tap on the card as well.
    QVERIFY(env.f.platform.launchedUrls().isEmpty());
    // The next home tab, a day later, keeps it away.
    env.clock.advanceMs(kDayMs);
    // A new banner has only the stored time to go by. One day is well inside the 13 days that
    // still hide it.
    auto *next = env.show(new TelegramBanner);
    QVERIFY(next->state()->hidden());
}

void TelegramBannerTest::failuresAreSilent()
{
    Env env;
    QVERIFY(env.ok);
    env.f.server.on("telegram_status", Reply::fail("broken", 500));
    auto *banner = env.show(new TelegramBanner);
    QTRY_COMPARE(env.f.server.count("telegram_status"), 1);
    QCoreApplication::processEvents();
    QVERIFY(!banner->state()->status());
    QCOMPARE(bannerTitle(env), QStringLiteral("Join our Telegram channel for more info"));
    // A failed request leaves the channel offer standing and raises no toast.
    QCOMPARE(env.toast(), QString());
}

void TelegramBannerTest::followsLanguageSwitch()
{
    Env env;
    QVERIFY(env.ok);
    auto *banner = openBanner(env, unlinkedStatus());
    QTRY_VERIFY(banner->state()->status());
    settle();
    const QString english = bannerTitle(env);
    QCOMPARE(english, QStringLiteral("Quorivelta Telegram bot"));
    // The home keeps the banner when the learner switches the UI language; its title follows at once.
    setUiLanguageCode(QStringLiteral("fa"));
    // Looks for one Arabic-script character, which Persian uses, so the wording of the translation
    // can change freely.
    const auto persian = [&] {
        const QString t = bannerTitle(env);
        return std::any_of(t.begin(), t.end(), [](QChar c) { return c.script() == QChar::Script_Arabic; });
    };
    // The result is kept instead of asserted at once, so that the language is back to English
    // before a failure leaves the test.
    const bool followed = QTest::qWaitFor(persian);
    setUiLanguageCode(QStringLiteral("en"));
    QVERIFY2(followed, qPrintable(bannerTitle(env)));
    QTRY_COMPARE(bannerTitle(env), english);
}

QV_TEST(TelegramBannerTest)
#include "telegram_banner_test.moc"
