/*
 * Sets up a small running app for one test and offers helpers that act on what is visible in its
 * window. The constructor of Env prepares server, language, theme, user and navigator in that
 * order and records success in ok, which a test checks before going on. Tests then register their
 * replies, push a widget with show() and use find(), tap() and toast(). Language, theme, token and
 * navigator key are shared by the process, so the destructor resets most of them for the next
 * test.
 */
#pragma once

// The Telegram screens against the fake server: a signed-in learner, a shown window with the
// app's navigator, the fake platform's URL launcher, a fake clock, and helpers to read what a
// user sees.

#include "state/app_state.h"
#include "core/core_fixture.h"
#include "support/qv_test.h"
#include "support/test_env.h"
#include "support/test_paths.h"
#include "ui/kit/navigator.h"
#include "ui/kit/overlays.h"
#include "ui/theme/palette.h"
#include "ui/ui_language.h"
#include "api/telegram_links.h"
#include "ui/kit/time_pickers.h"

#include <QAbstractButton>
#include <QCoreApplication>
#include <QJsonArray>
#include <QLabel>
#include <QScrollArea>
#include <QTest>
#include <QVBoxLayout>

namespace tgtest {

using Reply = qvtest::FakeApiServer::Reply;

// Drops the bidi isolates U+2066 and U+2069 and the zero-width non-joiner U+200C, which cannot be
// seen but would make a comparison with a plain literal fail.
inline QString plain(QString text)
{
    text.remove(QChar(0x2066));
    text.remove(QChar(0x2069));
    text.remove(QChar(0x200C));
    return text;
}

// Handling one layout request can post another for a parent or child, hence several rounds. This
// does not wait for network replies; tests poll for those.
inline void settle()
{
    for (int i = 0; i < 3; ++i) {
        QCoreApplication::sendPostedEvents(nullptr, QEvent::LayoutRequest);
        QCoreApplication::processEvents();
    }
}

// A linked status with every switch given, three schedules' worth of room.
inline QJsonObject linkedStatus(const QJsonObject &extra = {})
{
    QJsonObject prefs{{"n_enabled", true}, {"f_practice", true}, {"f_mistakes", false}, {"f_stats", true},
        {"f_leaderboard", true}, {"f_match", true}, {"f_dictation", false}, {"f_cards", true},
        {"n_match_events", true}, {"n_match_results", true}, {"n_social", false}, {"n_account", true},
        {"n_sprechen", false}, {"n_streak", true}, {"streak_time", "21:30"}, {"n_cards", true}, {"cards_time", "18:00"},
        {"n_digest_daily", false}, {"n_digest_weekly", true}, {"n_digest_monthly", false}, {"digest_time", "20:00"},
        {"n_critical", true}, {"critical_time", "08:15"}};
    QJsonObject s{{"configured", true}, {"linked", true}, {"bot_username", "QuoriveltaBot"}, {"site_level", "B1"},
        {"connected_count", 1250}, {"chat", QJsonObject{{"username", "sara_learns"}, {"lang", "fa"}, {"blocked", false}}},
        {"prefs", prefs}, {"schedules", QJsonArray{}}};
    // Extras replace whole top-level values. Passing "prefs" with one switch therefore drops the
    // other switches instead of merging with them.
    for (auto it = extra.begin(); it != extra.end(); ++it)
        s.insert(it.key(), it.value());
    return s;
}

inline QJsonObject unlinkedStatus(const QJsonObject &extra = {})
{
    // The count is text here but a number in linkedStatus, so code reading it has to cope with
    // both.
    QJsonObject s{{"configured", true}, {"linked", false}, {"bot_username", "QuoriveltaBot"}, {"connected_count", "12"}};
    for (auto it = extra.begin(); it != extra.end(); ++it)
        s.insert(it.key(), it.value());
    return s;
}

struct Env {
    explicit Env(const QString &lang = QStringLiteral("en"), bool signedIn = true)
    {
        // initState() is skipped when the fixture did not start. The constructor still runs to its
        // end, leaving ok false.
        ok = f.started && f.initState();
        installKitToastPresenter();
        // Endpoints that a test does not register answer with an empty object. The categories
        // endpoint gets an empty array instead.
        f.server.setDefault(Reply::ok(QJsonObject()));
        f.server.on(QStringLiteral("categories"), Reply::ok(QJsonArray{}));
        setTelegramLinkPrefix(QStringLiteral("https://t.example/"));
        setTelegramChannelLink(QStringLiteral("https://t.example/quorivelta"));
        setLang(lang);
        setThemeBrightness(ThemeBrightness::light);
        if (signedIn) {
            // The token is set before the user is announced, so a request sent in response to the
            // notification can already carry it.
            ApiClient::instance().setToken(QStringLiteral("tok"));
            AppState::instance().setUserAndNotify(QJsonObject{{"id", 7}, {"name", "Sara"}, {"learn_lang", "de"},
                {"learn_lang_chosen", true}, {"onboarded", true}, {"tour_seen", true}});
        }
        AppState::instance().setOnline(true);
        auto *layout = new QVBoxLayout(&window);
        layout->setContentsMargins(0, 0, 0, 0);
        navigator = new Navigator(&window);
        setNavigatorKey(navigator);
        layout->addWidget(navigator);
        // An empty home page lies at the bottom of the stack; pages from show() go on top of it.
        navigator->setHome(new QWidget);
        window.resize(720, 1000);
        window.show();
        // The wait is skipped if the setup has already failed.
        ok = ok && QTest::qWaitForWindowExposed(&window);
    }
    ~Env()
    {
        setTimeDialHook({});
        // Pages are popped and the navigator key cleared while the navigator still exists; the
        // window deletes it later, as its parent.
        navigator->popToFirst();
        setNavigatorKey(nullptr);
        ApiClient::instance().setToken(std::nullopt);
        setThemeBrightness(ThemeBrightness::light);
        QGuiApplication::setLayoutDirection(Qt::LeftToRight);
        // Runs pending deleteLater() calls now, while fixture and server are still alive, so that
        // no page outlives them.
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    }
    void setLang(const QString &lang)
    {
        setUiLanguageCode(lang);
        // Persian alone turns the window right to left; other codes give left to right.
        window.setLayoutDirection(lang == QLatin1String("fa") ? Qt::RightToLeft : Qt::LeftToRight);
    }
    // Shows a widget as the top page (in a scroll area, as the settings list holds the card).
    template <typename T> T *show(T *widget, bool scroll = true)
    {
        // In the scrolling case the navigator receives the scroll area, with the widget inside a
        // padded holder. The stretch below keeps the widget at its own height at the top instead
        // of filling the page. The caller gets the widget back either way.
        if (scroll) {
            auto *area = new QScrollArea;
            area->setWidgetResizable(true);
            area->setFrameShape(QFrame::NoFrame);
            auto *holder = new QWidget;
            auto *col = new QVBoxLayout(holder);
            col->setContentsMargins(16, 16, 16, 16);
            col->addWidget(widget);
            col->addStretch(1);
            area->setWidget(holder);
            navigator->push(area);
        } else {
            navigator->push(widget);
        }
        settle();
        return widget;
    }
    // Hidden widgets of the same name are passed over. The result is null when none is visible,
    // which tests also use to prove that something is gone.
    template <typename T = QWidget> T *find(const QString &name) const
    {
        for (T *w : window.findChildren<T *>(name))
            if (w->isVisible())
                return w;
        return nullptr;
    }
    // QVERIFY2 returns from this helper, not from the test, so after a failure the calling test
    // runs on. The click goes to the middle of the widget: for a size of 100 by 40 that is the
    // point (49, 19).
    void tap(QWidget *w) const
    {
        settle();
        QVERIFY2(w, "no such control");
        QTest::mouseClick(w, Qt::LeftButton, Qt::NoModifier, QRect(QPoint(), w->size()).center());
    }
    void tap(const QString &name) const
    {
        settle();
        QWidget *w = find(name);
        QVERIFY2(w, qPrintable(QStringLiteral("no visible ") + name));
        // Qt drops clicks on a disabled widget, so without this check the test would fail later
        // and less clearly.
        QVERIFY2(w->isEnabled(), qPrintable(name + QStringLiteral(" is disabled")));
        QTest::mouseClick(w, Qt::LeftButton, Qt::NoModifier, QRect(QPoint(), w->size()).center());
    }
    // An empty string means that no toast is visible, which is how tests check for silence.
    QString toast() const
    {
        for (Toast *t : window.findChildren<Toast *>())
            if (t->isVisible())
                return t->message();
        return QString();
    }
    // False also when there is no toast, so a test for a plain message should look at toast() too.
    bool toastIsError() const
    {
        for (Toast *t : window.findChildren<Toast *>())
            if (t->isVisible())
                return t->isError();
        return false;
    }
    // Answers the open confirmation.
    void confirm(bool yes)
    {
        // The dialog may open a moment after the action that asks for it, so its button is awaited
        // before the tap.
        QTRY_VERIFY(find(yes ? QStringLiteral("confirm") : QStringLiteral("cancel")));
        tap(yes ? QStringLiteral("confirm") : QStringLiteral("cancel"));
    }
    QString shoot(const QString &name, const QString &lang, bool dark, QSize size = QSize(720, 1600))
    {
        Q_UNUSED(dark);
        window.setAutoFillBackground(true);
        // The background follows the current app palette, so the theme has to be set before this
        // is called.
        QPalette pal = window.palette();
        pal.setColor(QPalette::Window, appPalette().background);
        window.setPalette(pal);
        for (int i = 0; i < 5; ++i)
            QCoreApplication::processEvents();
        return qvtest::saveScreenshot(&window, name, lang, size);
    }

    // Members are destroyed in reverse order: the window and its pages go first, then the clock,
    // and the fixture with the server last.
    coretest::Fixture f;
    qvtest::FakeClock clock;
    QWidget window;
    Navigator *navigator = nullptr;
    bool ok = false;
};

} // namespace tgtest
