/*
 * Turns logical sizes into physical pixels for a DPI, fits the opening rectangle into a work area
 * and gives the minimum size. Scale 1 is 96 DPI, and nothing is kept between calls.
 */
#include "window_geometry.h"

#include <algorithm>

namespace runner {

int scaleByDpi(int value, double dpi)
{
    const double scale = dpi / 96.0;
    return static_cast<int>(value * scale); // the cast truncates toward zero, also for negatives
}

WindowRect initialWindowRect(const std::optional<Rect> &workArea, double dpi, Point logicalOrigin, Size logicalSize)
{
    const int scaledWidth = scaleByDpi(logicalSize.width, dpi);
    const int scaledHeight = scaleByDpi(logicalSize.height, dpi);
    if (!workArea)
        return {scaleByDpi(logicalOrigin.x, dpi), scaleByDpi(logicalOrigin.y, dpi), scaledWidth, scaledHeight};

    const int width = std::min(workArea->width(), scaledWidth);
    const int height = std::min(workArea->height(), scaledHeight);
    // At 144 DPI a 1000 by 700 request scales to 1500 by 1050; a 1920 by 1040 work area at 0,0
    // cuts it to 1500 by 1040 and places it at 210,0.
    return {workArea->left + (workArea->width() - width) / 2, workArea->top + (workArea->height() - height) / 2, width,
            height};
}

Size minimumTrackSize(double dpi)
{
    return {scaleByDpi(kMinimumLogicalSize.width, dpi), scaleByDpi(kMinimumLogicalSize.height, dpi)};
}

} // namespace runner
