#pragma once

#include "placement_store.h"
#include "window_geometry.h"

#include <QPointer>
#include <QWidget>

// The runner's top-level window: sized and centred for its monitor's DPI, or put back where
// it was closed, kept at a minimum size, holding one child (the engine's view) that fills it.
// Subclasses hook creation, destruction and every window event.
class Win32Window : public QWidget {
    Q_OBJECT
public:
    Win32Window();
    ~Win32Window() override;

    // Creates the window hidden at the DPI-scaled request (logical origin and size) or at the
    // saved placement; false when the window or the OnCreate hook fails.
    bool Create(const QString &title, runner::Point origin, runner::Size size);
    // Shows the window, maximised when it was closed maximised; true when it was visible before.
    bool Show();
    // Runs the OnDestroy hook and takes the window down.
    void Destroy();
    void SetChildContent(QWidget *content);
    void SetQuitOnClose(bool quitOnClose) { m_quitOnClose = quitOnClose; }
    QRect GetClientArea() const { return rect(); }

    enum class FrontResult { NotShown, Raised, Restored };
    // What a later start of the program asks for: restore when minimised, then raise.
    FrontResult bringToFront();

    bool isCreated() const { return m_created; }
    bool maximisedFromPlacement() const { return m_maximisedFromPlacement; }
    void setPlacementStore(const PlacementStore &store) { m_placementStore = store; }

    static int activeWindowCount();
    // Sent to the window when the set of available fonts changed.
    static QEvent::Type fontChangeEventType();

protected:
    // Every event of the window comes here first.
    virtual bool HandleMessage(QEvent *event);
    virtual bool OnCreate() { return true; }
    virtual void OnDestroy() {}

    bool event(QEvent *event) final;
#ifdef _WIN32
    bool nativeEvent(const QByteArray &eventType, void *message, qintptr *result) override;
#endif

private:
    void restorePlacement();
    void savePlacement();
    void applyTitleBarTheme();
    void updateMinimumSize();
    void windowClosed();

    bool m_quitOnClose = false;
    bool m_maximisedFromPlacement = false;
    bool m_created = false;
    QPointer<QWidget> m_child;
    PlacementStore m_placementStore;
};
