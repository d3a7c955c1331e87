/*
 * Runs the life of a top-level Qt window: Create places it hidden, Show reveals it, and closing
 * saves the placement before the window is taken down. Create first works out a centred default
 * rectangle and then lets a stored placement replace it, so a missing or refused record leaves the
 * default. Events pass through HandleMessage, which keeps the child filling the window and drives
 * closing. m_created tells whether there is a window to save, hide or raise.
 */
#include "win32_window.h"

#include "runner_trace.h"
#include "window_placement.h"

#include <QCloseEvent>
#include <QCoreApplication>
#include <QGuiApplication>
#include <QScreen>
#include <QWindow>
#include <cmath>
#include <engine/engine.h>
#include <limits>

#ifdef _WIN32
#include "win32/win32_runner.h"
#endif

namespace {

// Counts Win32Window objects, not created windows: the constructor and destructor change it
// through this reference, whether or not Create was called.
int &liveWindows()
{
    static int count = 0;
    return count;
}

QRect toQRect(const runner::Rect &r) { return QRect(QPoint(r.left, r.top), QSize(r.width(), r.height())); }

// Adds the size to the origin because QRect::right() is one less than the exclusive edge: x 10
// with width 100 gives right 110, where right() would give 109.
runner::Rect toRect(const QRect &r) { return {r.x(), r.y(), r.x() + r.width(), r.y() + r.height()}; }

// Qt lays out in device-independent pixels; the window rules work in physical ones.
runner::Rect toPhysical(const QRect &r, double ratio)
{
    // The edges are rounded, not the size: left 1 and width 3 at ratio 1.5 give edges 2 and 6, so
    // the width is 4, while rounding 4.5 would give 5.
    const auto s = [ratio](int v) { return int(std::lround(v * ratio)); };
    return {s(r.left()), s(r.top()), s(r.left() + r.width()), s(r.top() + r.height())};
}

QRect toLogical(const runner::WindowRect &r, double ratio)
{
    const auto s = [ratio](int v) { return int(std::lround(v / ratio)); };
    return QRect(s(r.x), s(r.y), s(r.width), s(r.height));
}

// An axis on which the point lies within the rectangle adds nothing, so a point inside gives 0.
// For a 100 by 100 rectangle at the origin, whose right() is 99, the point (103, 50) gives 4 * 4 =
// 16.
qint64 distanceSquared(const QRect &r, const QPoint &p)
{
    const qint64 dx = p.x() < r.left() ? r.left() - p.x() : (p.x() > r.right() ? p.x() - r.right() : 0);
    const qint64 dy = p.y() < r.top() ? r.top() - p.y() : (p.y() > r.bottom() ? p.y() - r.bottom() : 0);
    return dx * dx + dy * dy;
}

// The screen that holds the point, else the nearest one; null when there is no screen.
QScreen *screenNearest(const QPoint &point)
{
    if (QScreen *s = QGuiApplication::screenAt(point))
        return s;
    QScreen *best = nullptr;
    qint64 bestDistance = std::numeric_limits<qint64>::max();
    for (QScreen *s : QGuiApplication::screens()) {
        const qint64 d = distanceSquared(s->geometry(), point);
        // The strict comparison keeps the first of several equally near screens.
        if (d < bestDistance) {
            best = s;
            bestDistance = d;
        }
    }
    return best;
}

} // namespace

Win32Window::Win32Window()
{
    ++liveWindows();
    setAttribute(Qt::WA_QuitOnClose, false); // the loop ends by SetQuitOnClose, not by Qt's last-window rule
    if (auto *app = qobject_cast<QGuiApplication *>(QCoreApplication::instance())) {
        // Passing this as the context ends the connection with the window, so the lambda cannot
        // run on a destroyed object.
        connect(app, &QGuiApplication::fontDatabaseChanged, this, [this] {
            QEvent fontChange(fontChangeEventType());
            QCoreApplication::sendEvent(this, &fontChange);
        });
    }
}

Win32Window::~Win32Window()
{
    --liveWindows();
    Destroy(); // only the base hooks run by now
}

int Win32Window::activeWindowCount() { return liveWindows(); }

QEvent::Type Win32Window::fontChangeEventType()
{
    // registerEventType hands out a new number at each call; the static keeps one for the whole
    // process, so senders and receivers agree on it.
    static const auto type = static_cast<QEvent::Type>(QEvent::registerEventType());
    return type;
}

bool Win32Window::Create(const QString &title, runner::Point origin, runner::Size size)
{
    Destroy(); // a second Create replaces the first window

    // The requested origin serves to choose the screen; once a work area is known,
    // initialWindowRect centres the window there. Without a screen the ratio is 1 and the work
    // area stays empty, so the scaled origin is used.
    QScreen *screen = screenNearest(QPoint(origin.x, origin.y));
    const double dpi = engine::Engine::dpiForScreen(screen);
    const double ratio = screen ? screen->devicePixelRatio() : 1.0;
    std::optional<runner::Rect> workArea;
    if (screen)
        workArea = toPhysical(screen->availableGeometry(), ratio);
    const runner::WindowRect physical = runner::initialWindowRect(workArea, dpi, origin, size);

    setWindowTitle(title);
    if (screen)
        setScreen(screen);
    // The rectangle is physical but setGeometry takes device-independent pixels: 1200 wide at
    // ratio 1.5 becomes 800.
    setGeometry(toLogical(physical, ratio));
    create(); // the native window, still hidden
    if (!windowHandle())
        return false;
    // Set before the OnCreate hook, so a window whose hook returns false still counts as created
    // and a later Destroy hides it.
    m_created = true;
    // Destroy hides the native window without deleting it, so a second Create can meet the same
    // handle; UniqueConnection keeps the slot from being connected twice.
    connect(windowHandle(), &QWindow::screenChanged, this, &Win32Window::updateMinimumSize, Qt::UniqueConnection);

    restorePlacement();
    applyTitleBarTheme();
    // Comes after the restore, which can put the window on a screen with another DPI; setting the
    // minimum also enlarges a restored window that is smaller.
    updateMinimumSize();
    runnerTrace("window created at %d,%d %dx%d%s", geometry().x(), geometry().y(), width(), height(),
                m_maximisedFromPlacement ? " (maximised at first show)" : "");
    runnerStartStep("window created");
    return OnCreate();
}

bool Win32Window::Show()
{
    // Read before showing, since afterwards the answer would be true in either case.
    const bool wasVisible = isVisible();
    if (m_maximisedFromPlacement)
        showMaximized();
    else
        showNormal();
    return wasVisible;
}

void Win32Window::Destroy()
{
    // The hook runs on every call, including the one Create makes before there is a window and
    // repeated ones, so an override must cope with having nothing to release.
    OnDestroy();
    if (m_created) {
        // Cleared before hide(), so code that hiding triggers already sees the window as not
        // created.
        m_created = false;
        hide();
    }
}

void Win32Window::SetChildContent(QWidget *content)
{
    // Held by QPointer, so it turns null when the widget is deleted elsewhere and the event code
    // can skip it. Passing null just makes the window forget its child.
    m_child = content;
    if (!content)
        return;
    // setParent hides a widget, which is why show() has to follow, and focus after that.
    content->setParent(this);
    content->setGeometry(rect());
    content->show();
    content->setFocus();
}

Win32Window::FrontResult Win32Window::bringToFront()
{
    if (!m_created || !isVisible())
        return FrontResult::NotShown; // still waiting for its first frame: nothing to bring forward
    const bool minimised = isMinimized();
    // Clears the minimised bit alone, so a window that was minimised while maximised comes back
    // maximised.
    if (minimised)
        setWindowState((windowState() & ~Qt::WindowMinimized) | Qt::WindowActive);
    raise();
    activateWindow();
    return minimised ? FrontResult::Restored : FrontResult::Raised;
}

bool Win32Window::event(QEvent *event) { return HandleMessage(event); }

bool Win32Window::HandleMessage(QEvent *event)
{
    switch (event->type()) {
    case QEvent::Resize: {
        const bool result = QWidget::event(event);
        if (m_child)
            m_child->setGeometry(rect());
        return result;
    }
    case QEvent::WindowActivate:
        if (m_child)
            m_child->setFocus();
        break;
    case QEvent::Close: {
        // Must come before windowClosed, which clears m_created and would turn the save into a
        // no-op. A close that is then refused has saved the placement as well.
        savePlacement();
        const bool result = QWidget::event(event);
        // Acceptance is known only after the base class has run the close handler, which may
        // ignore the event.
        if (event->isAccepted())
            windowClosed();
        return result;
    }
    default:
        break;
    }
    return QWidget::event(event);
}

void Win32Window::windowClosed()
{
    Destroy();
    if (m_quitOnClose)
        QCoreApplication::exit(0);
}

void Win32Window::updateMinimumSize()
{
    // Guards the divisions below against a zero ratio. At 144 DPI and ratio 1.5 the physical
    // minimum of 630 by 930 comes back as 420 by 620.
    const double ratio = devicePixelRatioF() > 0 ? devicePixelRatioF() : 1.0;
    const runner::Size physical = runner::minimumTrackSize(engine::Engine::dpiForWidget(this));
    setMinimumSize(int(physical.width / ratio), int(physical.height / ratio));
}

#ifdef _WIN32

void Win32Window::restorePlacement()
{
    m_maximisedFromPlacement = false;
    runner::win32::restoreWindowPlacement(reinterpret_cast<HWND>(winId()), &m_maximisedFromPlacement);
}

void Win32Window::savePlacement()
{
    // winId() creates a native window when there is none, so the flag is tested first.
    if (m_created)
        runner::win32::saveWindowPlacement(reinterpret_cast<HWND>(winId()));
}

void Win32Window::applyTitleBarTheme() { runner::win32::applyTitleBarTheme(reinterpret_cast<HWND>(winId())); }

bool Win32Window::nativeEvent(const QByteArray &eventType, void *message, qintptr *result)
{
    const MSG *msg = static_cast<const MSG *>(message);
    // Neither branch returns: the message still goes on to the base class, and result is left for
    // it to fill.
    if (msg->message == WM_DWMCOLORIZATIONCOLORCHANGED) {
        applyTitleBarTheme();
    } else if (msg->message == WM_FONTCHANGE) {
        QEvent fontChange(fontChangeEventType());
        QCoreApplication::sendEvent(this, &fontChange);
    }
    return QWidget::nativeEvent(eventType, message, result);
}

#else

void Win32Window::restorePlacement()
{
    m_maximisedFromPlacement = false;
    const QByteArray bytes = m_placementStore.read();
    const auto onConnectedScreen = [](const runner::Rect &r) {
        const QRect rect = toQRect(r);
        for (const QScreen *screen : QGuiApplication::screens()) {
            // Tests the whole screen, not its available area, and any overlap is enough, so a
            // window mostly off screen is still restored.
            if (screen->geometry().intersects(rect))
                return true;
        }
        return false;
    };
    const std::optional<runner::RestoredPlacement> restored = runner::placementToRestore(
        reinterpret_cast<const std::uint8_t *>(bytes.constData()), std::size_t(bytes.size()), onConnectedScreen);
    if (!restored)
        return;
    m_maximisedFromPlacement = restored->maximised;
    // savePlacement stored Qt's own device-independent values, so no pixel ratio is applied here.
    setGeometry(toQRect(restored->record.normalRect));
}

void Win32Window::savePlacement()
{
    if (!m_created)
        return;
    runner::WindowPlacementRecord record;
    // Tested before maximised, so a window minimised from the maximised state is stored as
    // minimised and comes back normal.
    if (isMinimized())
        record.showCommand = runner::kShowMinimized;
    else if (isMaximized())
        record.showCommand = runner::kShowMaximized;
    else
        record.showCommand = runner::kShowNormal;
    QRect normal = normalGeometry();
    // Falls back to the current rectangle so that the record does not hold an empty one, which
    // would overlap no screen at the next start.
    if (!normal.isValid())
        normal = geometry();
    record.normalRect = toRect(normal);
    const runner::PlacementBytes bytes = runner::encodePlacement(record);
    m_placementStore.write(QByteArray(reinterpret_cast<const char *>(bytes.data()), qsizetype(bytes.size())));
}

// The window manager draws the title bar on Linux and follows the desktop's own theme.
void Win32Window::applyTitleBarTheme() {}

#endif
