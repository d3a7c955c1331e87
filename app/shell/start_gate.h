#pragma once

#include <QObject>
#include <QPointer>
#include <QWidget>

class AppState;

// The first screens the app can show under its gate.
enum class StartChoice { chooser, setup, shell };

// Which one the app state asks for: a learner signed in (user record and session token) picks a
// learned language first unless the record says it was chosen, then gets the first-run content
// setup unless it was finished (on this device or for this language) or some pack is there; a
// guest picks a language once and then goes straight to the shell.
StartChoice chooseStartScreen(AppState &state);

// Lets the API client ask for the sign-in or the guest-limit prompt, shown over the navigator;
// dropped while there is no navigator.
void installLimitPromptHook();

// Shows the chooser, the first-run content setup or the main shell, following the app state. The
// shown screen is kept for as long as the choice stays the same (the shell keeps its tabs alive).
class StartGate : public QWidget {
    Q_OBJECT
public:
    explicit StartGate(QWidget *parent = nullptr);

    StartChoice choice() const { return m_choice; }
    QWidget *screen() const { return m_screen; }
    // How many times a screen was put up (tests: the shell is not rebuilt on every change).
    int screensBuilt() const { return m_built; }

    // The end of the first-run setup: marks it done for the open language's database and for the
    // device, then moves on to the shell.
    void finishFirstRunSetup();
    void rebuild();

private:
    QPointer<QWidget> m_screen;
    StartChoice m_choice = StartChoice::chooser;
    int m_built = 0;
};
