#pragma once

// The main shell on the app's navigator, over the core fixture (fake server, temporary
// support folder), for a guest until signIn is called.

#include "core/core_fixture.h"
#include "shell/main_shell.h"
#include "ui/kit/navigator.h"
#include "ui/texts/text_lookup.h"

#include <QCoreApplication>
#include <QJsonObject>

namespace shelltest {

inline QJsonObject userRecord(
    const QString &learnLang = QStringLiteral("de"), const QString &name = QStringLiteral("Sara"))
{
    return QJsonObject { { "id", 7 }, { "name", name }, { "learn_lang", learnLang }, { "learn_lang_chosen", true },
        { "level", "B1" } };
}

// Runs the deferred deletions, so replaced widgets are really gone.
inline void flushDeletes()
{
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
}

inline QStringList screenEvents()
{
    QStringList out;
    for (const QJsonObject &e : AnalyticsTracker::instance().events())
        if (e.value(QLatin1String("e")).toString() == QLatin1String("screen"))
            out << e.value(QLatin1String("s")).toString();
    return out;
}

struct ShellEnv {
    ShellEnv()
    {
        ok = f.started && f.initState();
        setNavigatorKey(&nav);
        shell = new MainShell;
        nav.setHome(shell);
        nav.resize(420, 800);
    }
    ~ShellEnv()
    {
        setNavigatorKey(nullptr);
        ApiClient::instance().setToken(std::nullopt);
    }
    void signIn(const QJsonObject &record = userRecord())
    {
        ApiClient::instance().setToken(QStringLiteral("tok"));
        AppState::instance().setUserAndNotify(record);
    }
    AppState &state() { return AppState::instance(); }

    coretest::Fixture f;
    bool ok = false;
    Navigator nav;
    MainShell *shell = nullptr;
};

} // namespace shelltest
