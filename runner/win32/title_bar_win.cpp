/*
 * Reads the per-user light-theme value from the registry and turns it into the dark-mode attribute
 * of a window's title bar. An unreadable value travels as an empty optional to the shared rule,
 * and when that rule gives no decision the window is left as it is.
 */
#ifdef _WIN32

#include "../title_bar_theme.h"
#include "win32_runner.h"

#include <dwmapi.h>

namespace runner::win32 {

namespace {

// DWMWA_USE_IMMERSIVE_DARK_MODE; older SDK headers do not name it.
constexpr DWORD kUseImmersiveDarkMode = 20;

std::optional<std::uint32_t> appsUseLightTheme()
{
    DWORD value = 0;
    DWORD size = sizeof value;
    if (RegGetValueW(HKEY_CURRENT_USER, L"Software\\Microsoft\\Windows\\CurrentVersion\\Themes\\Personalize",
                     L"AppsUseLightTheme", RRF_RT_REG_DWORD, nullptr, &value, &size)
        != ERROR_SUCCESS)
        return std::nullopt;
    return value;
}

} // namespace

void applyTitleBarTheme(HWND window)
{
    const std::optional<bool> dark = darkTitleBarFor(appsUseLightTheme());
    if (!dark)
        return;
    // The attribute is passed as a four-byte BOOL together with its size; a one-byte C++ bool
    // would not match.
    const BOOL useDark = *dark ? TRUE : FALSE;
    DwmSetWindowAttribute(window, kUseImmersiveDarkMode, &useDark, sizeof useDark);
}

} // namespace runner::win32

#endif // _WIN32
