#ifdef _WIN32

#include "win32_runner.h"

namespace runner::win32 {

void enableNonClientDpiScaling(HWND window)
{
    // Looked up at run time: older Windows versions do not have it.
    HMODULE user32 = LoadLibraryA("User32.dll");
    if (!user32)
        return;
    using EnableNonClientDpiScalingFunction = BOOL(WINAPI *)(HWND);
    auto enable = reinterpret_cast<EnableNonClientDpiScalingFunction>(
        reinterpret_cast<void *>(GetProcAddress(user32, "EnableNonClientDpiScaling")));
    if (enable)
        enable(window);
    FreeLibrary(user32);
}

} // namespace runner::win32

#endif // _WIN32
