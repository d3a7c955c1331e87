/*
 * Moves a window's placement between the registry and the Win32 placement calls. Saving stores the
 * structure that GetWindowPlacement fills as raw binary; restoring reads those bytes, lets the
 * shared placementToRestore judge them with a monitor test, and applies the record it returns.
 */
#ifdef _WIN32

#include "../window_placement.h"
#include "win32_runner.h"

#include <cstring>

namespace runner::win32 {

static_assert(sizeof(WINDOWPLACEMENT) == kPlacementSize, "the stored record is the Windows structure");

bool restoreWindowPlacement(HWND window, bool *maximised)
{
    if (maximised)
        *maximised = false;
    PlacementBytes bytes{};
    WINDOWPLACEMENT zeroed{};
    zeroed.length = sizeof(WINDOWPLACEMENT);
    std::memcpy(bytes.data(), &zeroed, sizeof zeroed);
    // Goes in as the buffer's capacity and comes back as the number of bytes read, so a shorter
    // value reaches placementToRestore with its true size and is refused.
    DWORD size = static_cast<DWORD>(bytes.size());
    // A value larger than the buffer fails the read, so it is ignored like any other bad value.
    if (RegGetValueW(HKEY_CURRENT_USER, kPlacementKey, kPlacementValue, RRF_RT_REG_BINARY, nullptr, bytes.data(),
                     &size)
        != ERROR_SUCCESS)
        return false;
    const auto onConnectedMonitor = [](const Rect &r) {
        const RECT rect{r.left, r.top, r.right, r.bottom};
        // MONITOR_DEFAULTTONULL gives null when the rectangle meets no monitor; the other defaults
        // name one regardless, and the test could not fail.
        return MonitorFromRect(&rect, MONITOR_DEFAULTTONULL) != nullptr;
    };
    const std::optional<RestoredPlacement> restored = placementToRestore(bytes.data(), size, onConnectedMonitor);
    if (!restored)
        return false;
    // The returned record carries the hide command, so applying it sets the position without
    // showing the window.
    const PlacementBytes apply = encodePlacement(restored->record);
    WINDOWPLACEMENT placement;
    std::memcpy(&placement, apply.data(), sizeof placement);
    SetWindowPlacement(window, &placement);
    if (maximised)
        *maximised = restored->maximised;
    return true;
}

void saveWindowPlacement(HWND window)
{
    WINDOWPLACEMENT placement{};
    placement.length = sizeof(WINDOWPLACEMENT);
    if (!GetWindowPlacement(window, &placement))
        return;
    RegSetKeyValueW(HKEY_CURRENT_USER, kPlacementKey, kPlacementValue, REG_BINARY, &placement,
                    static_cast<DWORD>(sizeof placement));
}

} // namespace runner::win32

#endif // _WIN32
