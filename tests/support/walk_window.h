#pragma once

// The window of a walk on a virtual display: the app's theme, a navigator as the app root has it
// with the main shell at home, shown and exposed; snap() saves the numbered screenshots
// "<walk>_NN_<step>_<lang>.png".

#include "shell/app_theme.h"
#include "shell/main_shell.h"
#include "support/test_env.h"
#include "ui/kit/navigator.h"

#include <QCoreApplication>
#include <QGuiApplication>
#include <QTest>
#include <QVBoxLayout>
#include <QWidget>

namespace qvtest {

class WalkWindow {
public:
    WalkWindow(QString walk, QSize size, QString lang = QStringLiteral("en"))
        : m_walk(std::move(walk))
        , m_lang(std::move(lang))
    {
        const AppTheme theme = buildAppTheme();
        QGuiApplication::setPalette(theme.palette);
        window.setPalette(theme.palette);
        window.setAutoFillBackground(true);
        window.setStyleSheet(theme.styleSheet);
        auto *layout = new QVBoxLayout(&window);
        layout->setContentsMargins(0, 0, 0, 0);
        navigator = new Navigator(&window);
        layout->addWidget(navigator);
        setNavigatorKey(navigator);
        navigator->setHome(new MainShell);
        window.resize(size);
        window.show();
        exposed = QTest::qWaitForWindowExposed(&window);
    }
    ~WalkWindow() { setNavigatorKey(nullptr); }
    WalkWindow(const WalkWindow &) = delete;
    WalkWindow &operator=(const WalkWindow &) = delete;

    void snap(const QString &step)
    {
        QCoreApplication::processEvents();
        saveScreenshot(&window, QStringLiteral("%1_%2_%3").arg(m_walk).arg(++m_shot, 2, 10, QLatin1Char('0')).arg(step),
            m_lang, window.size());
    }

    QWidget window;
    Navigator *navigator = nullptr;
    bool exposed = false;

private:
    QString m_walk;
    QString m_lang;
    int m_shot = 0;
};

} // namespace qvtest
