/*
 * Keeps the shell's current tab and announces selections; the newest state object is the one other
 * screens reach.
 */
#include "core/main_shell.h"

#include <QPointer>

namespace {
QPointer<MainShellState> g_current;
}

MainShellState::MainShellState(QObject *parent) : QObject(parent) { g_current = this; }

MainShellState::~MainShellState()
{
    // An older state that ends after a newer one was created must not clear the newer one.
    if (g_current == this)
        g_current = nullptr;
}

MainShellState *MainShellState::current() { return g_current.data(); }

void MainShellState::selectTab(int index)
{
    // 7 becomes 4 and -1 becomes 0; selecting the same tab again still emits changed.
    m_tab = qBound(0, index, 4);
    Q_EMIT changed();
}

void MainShellState::openFromHome(int target) { selectTab(target == 1 ? 0 : 2); }

MainShell::MainShell(QWidget *parent) : QWidget(parent), m_state(new MainShellState(this))
{
    setObjectName(QStringLiteral("mainShell"));
}
