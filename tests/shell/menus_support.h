#pragma once

// A small stage for the menu, More page and tour tests: a window holding the app's navigator over
// a plain home page, the running shell's state, and the sign-in and learned-language switches.

#include "core/core_fixture.h"
#include "shell/main_shell.h"
#include "ui/kit/kit_style.h"
#include "ui/kit/navigator.h"
#include "ui/texts/text_lookup.h"
#include "ui/ui_language.h"

#include <QtTest>

#include <QJsonObject>
#include <QVBoxLayout>
#include <memory>

namespace menutest {

inline void signIn(const QString &learnLang, qint64 id = 7, QJsonObject extra = {})
{
    ApiClient::instance().setToken(QStringLiteral("tok"));
    QJsonObject user{{QStringLiteral("id"), id}, {QStringLiteral("learn_lang"), learnLang}};
    for (auto it = extra.begin(); it != extra.end(); ++it)
        user.insert(it.key(), it.value());
    AppState::instance().setUserAndNotify(user);
}

inline bool learnAsGuest(LearnLang lang)
{
    return !apitest::runVoid(AppState::instance().setLearnLang(lang, true)).error;
}

struct Stage {
    Stage()
    {
        window.resize(900, 700);
        auto *col = new QVBoxLayout(&window);
        col->setContentsMargins(0, 0, 0, 0);
        nav = new Navigator(&window);
        col->addWidget(nav);
        home = new QWidget;
        home->setObjectName(QStringLiteral("stageHome"));
        nav->setHome(home);
        setNavigatorKey(nav);
        shell = std::make_unique<MainShellState>();
    }
    ~Stage() { setNavigatorKey(nullptr); }
    void show()
    {
        window.show();
        QVERIFY(QTest::qWaitForWindowExposed(&window));
    }

    QWidget window;
    Navigator *nav = nullptr;
    QWidget *home = nullptr;
    std::unique_ptr<MainShellState> shell;
};

} // namespace menutest
