#pragma once

#include <QObject>

// The app's foreground and background, as screens that poll need them. One process-wide source
// over QGuiApplication::applicationStateChanged (QtGui only, no widgets):
//   resumed   a window of the app is active again
//   inactive  the app lost the focus (another program's window is in front); still visible
//   paused    every window is minimised or hidden
// Screens connect to changed() (or the three signals) while they exist and disconnect by their
// own lifetime (connect with the screen's state as context). All signals come on the UI thread.
// Tests drive it with setState() instead of the platform.
class AppLifecycle : public QObject {
    Q_OBJECT
public:
    enum class State { resumed, inactive, paused };
    Q_ENUM(State)

    static AppLifecycle &instance();

    State state() const { return m_state; }
    // Sets the state as the platform would (tests); emits only when it changes. From then on the
    // platform's own changes are ignored until followPlatform().
    void setState(State state);
    void followPlatform();

    // The lifecycle state a Qt application state maps to.
    static State fromApplicationState(Qt::ApplicationState state);

Q_SIGNALS:
    void changed(AppLifecycle::State state);
    void resumed();
    void inactive();
    void paused();

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    AppLifecycle();
    void follow();
    void apply(State state);
    State m_state = State::resumed;
    bool m_forced = false;
};
