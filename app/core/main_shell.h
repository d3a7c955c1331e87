#pragma once

#include <QObject>
#include <QWidget>

// The state of the running main shell: the current tab (0 home, 1 play, 2 training,
// 3 flashcards, 4 chat or ranking) and the switchboard other screens change tabs through.
class MainShellState : public QObject {
    Q_OBJECT
public:
    explicit MainShellState(QObject *parent = nullptr);
    ~MainShellState() override;
    // The running shell's state, or null while no shell is shown.
    static MainShellState *current();

    int currentTab() const { return m_tab; }
    void selectTab(int index);
    // The home tab's way out: 1 opens the learning path over the shell, anything else the training tab.
    void openFromHome(int target);

Q_SIGNALS:
    void changed();

private:
    int m_tab = 0;
};

class MainShell : public QWidget {
    Q_OBJECT
public:
    explicit MainShell(QWidget *parent = nullptr);
    MainShellState *state() const { return m_state; }

private:
    MainShellState *m_state;
};
