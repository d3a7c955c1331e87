#pragma once

// Where the main window opens and how small it may get, as plain arithmetic so both the Qt
// window and the Win32 code use the same numbers. All values are physical pixels unless a
// name says logical.

#include <optional>

namespace runner {

struct Point {
    int x = 0;
    int y = 0;
    friend bool operator==(const Point &, const Point &) = default;
};

struct Size {
    int width = 0;
    int height = 0;
    friend bool operator==(const Size &, const Size &) = default;
};

// Left/top inclusive, right/bottom exclusive, as Windows rectangles are.
struct Rect {
    int left = 0;
    int top = 0;
    int right = 0;
    int bottom = 0;
    int width() const { return right - left; }
    int height() const { return bottom - top; }
    friend bool operator==(const Rect &, const Rect &) = default;
};

struct WindowRect {
    int x = 0;
    int y = 0;
    int width = 0;
    int height = 0;
    friend bool operator==(const WindowRect &, const WindowRect &) = default;
};

inline constexpr Size kMinimumLogicalSize{420, 620};

// value * (dpi / 96), truncated toward zero.
int scaleByDpi(int value, double dpi);

// The first-start rectangle for a request of origin and size in logical pixels: scaled by the
// monitor's DPI, cut to its work area and centred there. Without a work area (no monitor
// information) the window goes to the scaled origin with the scaled size.
WindowRect initialWindowRect(const std::optional<Rect> &workArea, double dpi, Point logicalOrigin, Size logicalSize);

// The smallest size the user can drag the window to, at a window DPI.
Size minimumTrackSize(double dpi);

} // namespace runner
