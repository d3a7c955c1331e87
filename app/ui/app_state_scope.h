#pragma once

#include <QWidget>
#include <functional>

class AppState;

// Carries the app state down the widget tree: appStateOf finds the nearest scope above a
// widget.
class AppStateScope : public QWidget {
    Q_OBJECT
public:
    AppStateScope(AppState &state, QWidget *parent = nullptr);
    AppState &state() const { return *m_state; }
    // The state of the nearest scope above the widget, or null.
    static AppState *find(const QWidget *widget);

private:
    AppState *m_state;
};

// The app state for a screen, subscribing it: onChange runs after every notification for as
// long as the widget lives.
AppState &appStateOf(QWidget *widget, std::function<void()> onChange);
