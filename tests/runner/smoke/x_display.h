#pragma once

// A client connection to an X server, as a user's desktop tools would use it: find the
// program's window, click into it, close it as a window manager does, and take a picture.
// Kept apart so the X headers' macros never meet Qt's.
#include <QByteArray>
#include <QImage>
#include <QPoint>
#include <QRect>
#include <memory>

class XDisplay {
public:
    ~XDisplay();
    static std::unique_ptr<XDisplay> open(const QByteArray &name);

    // A viewable top-level window with this title, or 0.
    unsigned long findWindow(const QByteArray &title) const;
    // The window's place on the screen and its size.
    QRect geometry(unsigned long window) const;
    // Moves the pointer there and presses and releases the first button (XTest).
    void click(QPoint screenPos) const;
    // Turns the mouse wheel there by some notches (positive: down).
    void scroll(QPoint screenPos, int notches) const;
    // Types printable ASCII text key by key on the keyboard map of the server (XTest), with the
    // shift key where a character needs it; "\n" is the Return key.
    void type(const QByteArray &text) const;
    // WM_PROTOCOLS / WM_DELETE_WINDOW, as a window manager asks a window to close.
    void askToClose(unsigned long window) const;
    QImage grab(unsigned long window) const;
    // A picture once two grabs in a row agree, or the last one if something on the window keeps
    // moving for longer than the limit.
    QImage steadyGrab(unsigned long window, int limitMs = 3000) const;

private:
    explicit XDisplay(void *display)
        : m_display(display)
    { }
    void *m_display;
};
