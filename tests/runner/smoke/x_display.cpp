/*
 * Drives another program's window from outside over one Xlib connection. findWindow gives the
 * window id that geometry, the grabs and askToClose take, while the pointer calls take root
 * coordinates, which geometry supplies. Input is queued as XTest events and flushed at the end of
 * each call, without waiting for the program to react, so a caller has to watch for the effect
 * itself.
 */
#include "x_display.h"

#include <QTest>
#include <X11/XKBlib.h>
#include <X11/Xatom.h>
#include <X11/Xlib.h>
#include <X11/Xutil.h>
#include <X11/extensions/XTest.h>
#include <X11/keysym.h>
#include <cstdlib>

namespace {

// The header holds the connection as void * so that it needs no X include; this turns it back.
Display *dpy(void *d)
{
    return static_cast<Display *>(d);
}

} // namespace

XDisplay::~XDisplay()
{
    if (m_display)
        XCloseDisplay(dpy(m_display));
}

std::unique_ptr<XDisplay> XDisplay::open(const QByteArray &name)
{
    Display *d = XOpenDisplay(name.constData());
    if (!d)
        return nullptr;
    int event = 0, error = 0, major = 0, minor = 0;
    // Without XTEST no input could be sent, so open fails here; no XDisplay owns the connection
    // yet, so it is closed by hand.
    if (!XTestQueryExtension(d, &event, &error, &major, &minor)) {
        XCloseDisplay(d);
        return nullptr;
    }
    // The constructor is private, which rules out std::make_unique.
    return std::unique_ptr<XDisplay>(new XDisplay(d));
}

unsigned long XDisplay::findWindow(const QByteArray &title) const
{
    Display *d = dpy(m_display);
    Window root = DefaultRootWindow(d), parent = 0, *children = nullptr;
    unsigned int count = 0;
    // Lists the root's direct children only: a window that a window manager has put inside a frame
    // is not found by its own title.
    if (!XQueryTree(d, root, &root, &parent, &children, &count))
        return 0;
    unsigned long found = 0;
    for (unsigned int i = 0; i < count && !found; ++i) {
        XWindowAttributes attributes;
        if (!XGetWindowAttributes(d, children[i], &attributes) || attributes.map_state != IsViewable)
            continue;
        char *name = nullptr;
        if (XFetchName(d, children[i], &name) && name) {
            if (title == name)
                found = children[i];
            // XFetchName allocates the name, so it is freed whether or not it matched.
            XFree(name);
        }
    }
    if (children)
        XFree(children);
    return found;
}

QRect XDisplay::geometry(unsigned long window) const
{
    Display *d = dpy(m_display);
    XWindowAttributes attributes;
    if (!XGetWindowAttributes(d, window, &attributes))
        return {};
    int x = 0, y = 0;
    Window child = 0;
    // The attributes give a position relative to the parent; translating the window's own 0,0
    // gives the place on the root.
    XTranslateCoordinates(d, window, DefaultRootWindow(d), 0, 0, &x, &y, &child);
    return QRect(x, y, attributes.width, attributes.height);
}

void XDisplay::click(QPoint screenPos) const
{
    Display *d = dpy(m_display);
    XTestFakeMotionEvent(d, -1, screenPos.x(), screenPos.y(), CurrentTime);
    XTestFakeButtonEvent(d, 1, True, CurrentTime);
    // The release comes 20 ms after the press.
    XTestFakeButtonEvent(d, 1, False, 20);
    XFlush(d);
}

void XDisplay::scroll(QPoint screenPos, int notches) const
{
    Display *d = dpy(m_display);
    XTestFakeMotionEvent(d, -1, screenPos.x(), screenPos.y(), CurrentTime);
    // Buttons 4 and 5 are the wheel's up and down.
    const unsigned int button = notches > 0 ? 5 : 4;
    // One notch is one press and release: -3 gives three clicks of button 4, and 0 only moves the
    // pointer.
    for (int i = 0; i < std::abs(notches); ++i) {
        XTestFakeButtonEvent(d, button, True, CurrentTime);
        XTestFakeButtonEvent(d, button, False, CurrentTime);
    }
    XFlush(d);
}

void XDisplay::type(const QByteArray &text) const
{
    Display *d = dpy(m_display);
    const KeyCode shift = XKeysymToKeycode(d, XK_Shift_L);
    for (const char c : text) {
        // Keysyms of printable ASCII equal the character codes; only the line feed needs mapping.
        const KeySym sym = c == '\n' ? KeySym(XK_Return) : KeySym(static_cast<unsigned char>(c));
        const KeyCode code = XKeysymToKeycode(d, sym);
        // A character with no key on the server's map is skipped.
        if (!code)
            continue;
        // A character on the key's second level (capitals, "@") needs the shift key.
        const bool shifted = XkbKeycodeToKeysym(d, code, 0, 0) != sym && XkbKeycodeToKeysym(d, code, 0, 1) == sym;
        // For "A" the key's first level is "a" and its second "A", so shift is held around this
        // one key.
        if (shifted)
            XTestFakeKeyEvent(d, shift, True, CurrentTime);
        XTestFakeKeyEvent(d, code, True, CurrentTime);
        XTestFakeKeyEvent(d, code, False, CurrentTime);
        if (shifted)
            XTestFakeKeyEvent(d, shift, False, CurrentTime);
    }
    XFlush(d);
}

void XDisplay::askToClose(unsigned long window) const
{
    Display *d = dpy(m_display);
    XEvent event = {};
    event.xclient.type = ClientMessage;
    event.xclient.window = window;
    event.xclient.message_type = XInternAtom(d, "WM_PROTOCOLS", False);
    event.xclient.format = 32;
    event.xclient.data.l[0] = long(XInternAtom(d, "WM_DELETE_WINDOW", False));
    event.xclient.data.l[1] = CurrentTime;
    // With an empty event mask the server delivers to the client that created the window, which
    // can then run its own closing steps.
    XSendEvent(d, window, False, NoEventMask, &event);
    XFlush(d);
}

QImage XDisplay::grab(unsigned long window) const
{
    Display *d = dpy(m_display);
    const QRect g = geometry(window);
    if (g.isEmpty())
        return {};
    XImage *image = XGetImage(d, window, 0, 0, unsigned(g.width()), unsigned(g.height()), AllPlanes, ZPixmap);
    if (!image)
        return {};
    QImage out(g.width(), g.height(), QImage::Format_RGB32);
    for (int y = 0; y < g.height(); ++y) {
        auto *line = reinterpret_cast<QRgb *>(out.scanLine(y));
        // Format_RGB32 expects the top byte to be 0xff, which a 24-bit pixel value leaves unset.
        for (int x = 0; x < g.width(); ++x)
            line[x] = QRgb(XGetPixel(image, x, y)) | 0xff000000u;
    }
    XDestroyImage(image);
    return out;
}

QImage XDisplay::steadyGrab(unsigned long window, int limitMs) const
{
    QImage image = grab(window);
    [[maybe_unused]] const bool steady = QTest::qWaitFor(
        [&] {
            const QImage next = grab(window);
            const bool settled = next == image;
            // Kept before returning, so a timeout still yields the newest picture; two null grabs
            // also count as equal and give a null image.
            image = next;
            return settled;
        },
        limitMs);
    return image;
}
