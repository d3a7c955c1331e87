#pragma once

// The settings page and its neighbours over the real app root against the fake server, with a
// signed-in user (or a guest) and helpers to read what a user sees.

#include "account/account_pages.h"
#include "account_fixture.h"
#include "api/api_client.h"
#include "state/app_state.h"
#include "ui/kit/app_bar.h"
#include "ui/kit/overlays.h"
#include "ui/values/digits.h"

#include <QJsonArray>

namespace settingstest {

using accounttest::Reply;

inline QJsonObject userRecord(const QJsonObject &extra = {})
{
    QJsonObject u{{QStringLiteral("id"), 7}, {QStringLiteral("name"), QStringLiteral("Sara")},
        {QStringLiteral("email"), QStringLiteral("sara@example.com")}, {QStringLiteral("learn_lang"), QStringLiteral("de")},
        {QStringLiteral("level"), QStringLiteral("B1")}, {QStringLiteral("streak_count"), 12},
        {QStringLiteral("points"), 340}, {QStringLiteral("overall_rating"), 61},
        {QStringLiteral("learn_lang_chosen"), true}, {QStringLiteral("onboarded"), true},
        {QStringLiteral("tour_seen"), true}};
    for (auto it = extra.begin(); it != extra.end(); ++it)
        u.insert(it.key(), it.value());
    return u;
}

// The app root with the titled settings page (or another page) pushed over its home.
struct SettingsEnv {
    explicit SettingsEnv(const QString &lang = QStringLiteral("en"), std::optional<QJsonObject> user = userRecord(),
        const std::function<void(qvtest::FakeApiServer &)> &script = {})
    {
        ok = f.started && f.initState();
        installKitToastPresenter();
        f.server.setDefault(Reply::ok(QJsonArray {}));
        f.server.on(QStringLiteral("review_prefs"), Reply::ok(QJsonObject{{QStringLiteral("srs_on"), 1},
                                                         {QStringLiteral("srs_hour"), 18}, {QStringLiteral("weekly_email"), 0}}));
        if (script)
            script(f.server);
        setUiLanguage(lang);
        if (user) {
            ApiClient::instance().setToken(QStringLiteral("tok"));
            AppState::instance().setUserAndNotify(*user);
        }
        root = std::make_unique<AppRoot>(AppState::instance());
        root->resize(520, 980);
        root->show();
        ok = ok && QTest::qWaitForWindowExposed(root.get());
        QCoreApplication::processEvents();
    }
    ~SettingsEnv()
    {
        root.reset();
        setNavigatorKey(nullptr);
        ApiClient::instance().setToken(std::nullopt);
        QGuiApplication::setLayoutDirection(Qt::LeftToRight);
        accounttest::flushDeletes();
    }
    // Opens the settings page as the side navigation does.
    SettingsPage *openSettings()
    {
        auto *titled = TitledPage::fromKey(QStringLiteral("wn_nav_settings"), new SettingsPage);
        navigatorKey()->push(titled);
        accounttest::settleLayouts();
        return qobject_cast<SettingsPage *>(titled->body());
    }
    void push(QWidget *page)
    {
        navigatorKey()->push(page);
        accounttest::settleLayouts();
    }
    template <typename T = QWidget> T *find(const QString &name) const { return accounttest::shown<T>(root.get(), name); }
    // The toast shown now, or "".
    QString toast() const
    {
        for (Toast *t : root->findChildren<Toast *>())
            if (t->isVisible())
                return t->message();
        return QString();
    }
    bool toastIsError() const
    {
        for (Toast *t : root->findChildren<Toast *>())
            if (t->isVisible())
                return t->isError();
        return false;
    }
    void tap(const QString &name) const
    {
        accounttest::settleLayouts();
        QWidget *w = find(name);
        QVERIFY2(w, qPrintable(QStringLiteral("no visible ") + name));
        QVERIFY2(w->isEnabled(), qPrintable(name + QStringLiteral(" is disabled")));
        // Clicked as found: a state change the page follows may rebuild its cards, and letting
        // events run between finding and clicking would click a card that is gone.
        QTest::mouseClick(w, Qt::LeftButton, Qt::NoModifier, QRect(QPoint(), w->size()).center());
    }
    AppState &state() { return AppState::instance(); }

    coretest::Fixture f;
    bool ok = false;
    std::unique_ptr<AppRoot> root;
};

// Scrolls every scroll area so that w is in view (taps land on what the user can see).
inline void scrollTo(QWidget *w)
{
    for (QWidget *p = w->parentWidget(); p; p = p->parentWidget())
        if (auto *area = qobject_cast<QScrollArea *>(p))
            area->ensureWidgetVisible(w, 0, 40);
    accounttest::settleLayouts();
}

} // namespace settingstest
