#ifdef _WIN32

// Links all Windows code of the runner (and the shared rules) into one executable, so a
// cross build proves that they compile and that each Win32 function they call resolves in
// the import libraries. It is built, never run.

#include "../title_bar_theme.h"
#include "../utf8_conversion.h"
#include "../window_geometry.h"
#include "../window_placement.h"
#include "win32_runner.h"

#include <objbase.h>

#include <cstdio>

using namespace runner;

int main(int argc, char **)
{
    // Referenced through a volatile table so nothing is dropped before the link.
    void *volatile table[] = {
        reinterpret_cast<void *>(&win32::bringWindowToFront),
        reinterpret_cast<void *>(&win32::bringRunningWindowToFront),
        reinterpret_cast<void *>(static_cast<std::string (*)(const wchar_t *)>(&win32::utf8FromUtf16)),
        reinterpret_cast<void *>(&win32::commandLineArguments),
        reinterpret_cast<void *>(&win32::restoreWindowPlacement),
        reinterpret_cast<void *>(&win32::saveWindowPlacement),
        reinterpret_cast<void *>(&win32::applyTitleBarTheme),
        reinterpret_cast<void *>(&win32::attachConsoleForRun),
        reinterpret_cast<void *>(&win32::attachDebugConsole),
        reinterpret_cast<void *>(&win32::enableNonClientDpiScaling),
        reinterpret_cast<void *>(&initialWindowRect),
        reinterpret_cast<void *>(&minimumTrackSize),
        reinterpret_cast<void *>(&encodePlacement),
        reinterpret_cast<void *>(&decodePlacement),
        reinterpret_cast<void *>(&placementToRestore),
        reinterpret_cast<void *>(&darkTitleBarFor),
        reinterpret_cast<void *>(static_cast<std::string (*)(const char16_t *)>(&runner::utf8FromUtf16)),
        reinterpret_cast<void *>(&utf8Arguments),
    };
    if (argc < 1000)
        return table[0] ? 0 : 1;

    // The start-up order of the real program, kept here so its calls are linked too.
    win32::SingleInstanceMutex mutex;
    if (mutex.isValid() && mutex.anotherInstanceRunning()) {
        win32::bringRunningWindowToFront(win32::kWindowClassName, win32::kWindowTitle);
        return 0;
    }
    win32::attachConsoleForRun(nullptr);
    CoInitializeEx(nullptr, COINIT_APARTMENTTHREADED);
    for (const std::string &argument : win32::commandLineArguments())
        std::printf("%s\n", argument.c_str());
    CoUninitialize();
    return 0;
}

#endif // _WIN32
