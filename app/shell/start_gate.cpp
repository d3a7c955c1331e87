#include "shell/start_gate.h"

#include "api/api_client.h"
#include "core/app_trace.h"
#include "core/start_memory.h"
#include "db/local_db.h"
#include "offline/offline_pages.h"
#include "shell/boot.h"
#include "shell/demo_shots.h"
#include "shell/learn_lang_chooser_page.h"
#include "shell/main_shell.h"
#include "state/app_state.h"
#include "ui/app_state_scope.h"
#include "ui/kit/navigator.h"
#include "ui/kit/sign_in_gates.h"
#include "ui/ui_language.h"

#include <QEvent>
#include <QTimer>
#include <QVBoxLayout>
#include <functional>

namespace {

bool setupDoneForOpenLanguage()
{
    try {
        return getMeta(QStringLiteral("setup_done")) == QStringLiteral("1");
    } catch (...) {
        return false;
    }
}

// Runs once a start screen has painted and that round of painting has reached the window.
class AfterFirstPaint : public QObject {
public:
    AfterFirstPaint(QWidget *screen, std::function<void()> then, bool traced = false)
        : QObject(screen)
        , m_then(std::move(then))
        , m_traced(traced)
    {
        screen->installEventFilter(this);
    }

protected:
    bool eventFilter(QObject *watched, QEvent *event) override
    {
        if (event->type() == QEvent::Paint && !m_done) {
            m_done = true;
            if (m_traced)
                appStartStep("start screen's first paint begins");
            watched->removeEventFilter(this);
            QTimer::singleShot(0, this, [this] {
                m_then();
                deleteLater();
            });
        }
        return false;
    }

private:
    std::function<void()> m_then;
    bool m_traced = false;
    bool m_done = false;
};

// Traces a start screen once it has painted, so a tool watching the real program knows the
// screen is on the display, not only built.
void traceOnFirstPaint(QWidget *screen, const QString &line)
{
    new AfterFirstPaint(
        screen,
        [line] {
            appStartStep("start screen painted");
            appTrace(line);
        },
        true);
}

} // namespace

StartChoice chooseStartScreen(AppState &state)
{
    if (state.isSignedIn()) {
        if (!state.user()->learnLangChosen())
            return StartChoice::chooser;
        auto &hooks = state.hooks();
        const bool anyPack = hooks.hasAnyPack && hooks.hasAnyPack();
        if (state.setupDoneDevice() || setupDoneForOpenLanguage() || anyPack)
            return StartChoice::shell;
        return StartChoice::setup;
    }
    return state.guestLearnLang() ? StartChoice::shell : StartChoice::chooser;
}

void installLimitPromptHook()
{
    ApiClient::instance().setOnSignInPrompt([](const QString &reason) {
        Navigator *nav = navigatorKey();
        if (!nav || !nav->window())
            return;
        auto prompt = showLoginPrompt(nav, reason == ApiClient::promptLimit());
    });
}

StartGate::StartGate(QWidget *parent)
    : QWidget(parent)
{
    setObjectName(QStringLiteral("startGate"));
    auto *col = new QVBoxLayout(this);
    col->setContentsMargins(0, 0, 0, 0);
    installLimitPromptHook();
    appStateOf(this, [this] { rebuild(); });
    rebuild();
}

void StartGate::rebuild()
{
    AppState &state = appStateOf(this, {});
    const StartChoice choice = chooseStartScreen(state);
    if (m_screen && choice == m_choice)
        return;
    m_choice = choice;

    if (m_screen) {
        // The old screen may be the one whose callback got here; it goes once that has returned.
        m_screen->hide();
        m_screen->setParent(nullptr);
        m_screen->deleteLater();
    }
    QWidget *screen = nullptr;
    switch (choice) {
    case StartChoice::chooser:
        screen = new LearnLangChooserPage;
        break;
    case StartChoice::setup: {
        QPointer<StartGate> self(this);
        screen = new OfflinePacksPage(true, [self] {
            if (self)
                self->finishFirstRunSetup();
        });
        break;
    }
    case StartChoice::shell:
        screen = new MainShell;
        startDemoShots(screen);
        break;
    }
    m_screen = screen;
    ++m_built;
    appStartStep("start screen built");
    layout()->addWidget(screen);
    screen->show();
    if (m_built == 1) {
        // What the start parsed and loaded on its workers is free by now: given back once the
        // first screen is up, so a window that then waits does not keep it. The preferences the
        // start set (a new user's theme flag and guest id) are written then too.
        new AfterFirstPaint(screen, [] {
            releaseStartWrites();
            releaseFreedHeap();
        });
    }
    if (appTraceEnabled()) {
        static const char *const kNames[] = { "chooser", "setup", "shell" };
        traceOnFirstPaint(screen,
            QStringLiteral("start screen %1 learn=%2 ui=%3 %4")
                .arg(QLatin1String(kNames[int(choice)]), learnLangCode(state.currentLearnLang()), uiLanguageCode(),
                    screen->layoutDirection() == Qt::RightToLeft ? QStringLiteral("rtl") : QStringLiteral("ltr")));
    }
}

void StartGate::finishFirstRunSetup()
{
    try {
        setMeta(QStringLiteral("setup_done"), QStringLiteral("1"));
    } catch (...) {
        // The device marker below still keeps the setup from coming back.
    }
    appStateOf(this, {}).markSetupDoneDevice();
    rebuild();
}
