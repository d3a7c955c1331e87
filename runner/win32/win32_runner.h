#pragma once

// The Windows-only code of the runner: the single-instance mutex, the command line, the
// registry placement, the title-bar theme, the debug console and the DPI helper. The shared
// rules (geometry, the placement record, the theme decision, strict UTF-8) live beside this
// folder and are the same on every platform.

#ifdef _WIN32

#ifndef NOMINMAX
#define NOMINMAX
#endif
#ifndef WIN32_LEAN_AND_MEAN
#define WIN32_LEAN_AND_MEAN
#endif
#include <windows.h>

#include <string>
#include <vector>

namespace runner::win32 {

inline constexpr const wchar_t *kMutexName = L"Local\\QuoriveltaSingleInstance";
inline constexpr const wchar_t *kWindowClassName = L"QUORIVELTA_RUNNER_WINDOW";
inline constexpr const wchar_t *kWindowTitle = L"Quorivelta";
inline constexpr const wchar_t *kPlacementKey = L"Software\\Quorivelta";
inline constexpr const wchar_t *kPlacementValue = L"WindowPlacement";

// The named mutex, created owned by this process. Held until destroyed or closed.
class SingleInstanceMutex {
public:
    SingleInstanceMutex();
    ~SingleInstanceMutex();
    SingleInstanceMutex(const SingleInstanceMutex &) = delete;
    SingleInstanceMutex &operator=(const SingleInstanceMutex &) = delete;

    // False when the mutex could not be created: the program runs unprotected.
    bool isValid() const { return m_handle != nullptr; }
    bool anotherInstanceRunning() const { return m_alreadyExisted; }
    void close();

private:
    HANDLE m_handle = nullptr;
    bool m_alreadyExisted = false;
};

// Restores the window when minimised and brings it to the front. False for a null handle.
bool bringWindowToFront(HWND window);
// The running instance's main window, found by class and title, brought to the front.
bool bringRunningWindowToFront(const wchar_t *className, const wchar_t *title);

// The UTF-8 form of a null-terminated UTF-16 text (at most 32767 units); empty when it is
// empty or not valid UTF-16.
std::string utf8FromUtf16(const wchar_t *text);
// The process's arguments after the program name, one entry per argument.
std::vector<std::string> commandLineArguments();

// Reads the saved placement and applies it to the hidden window when it is valid and on a
// connected monitor. Returns true when applied; *maximised tells whether the first show
// should maximise.
bool restoreWindowPlacement(HWND window, bool *maximised);
// Writes the window's placement to the registry; failures are ignored.
void saveWindowPlacement(HWND window);

// Dark or light title bar from the "AppsUseLightTheme" setting; unchanged when unreadable.
void applyTitleBarTheme(HWND window);

// Attaches to the parent's console, or under a debugger opens a new one; then asks
// resyncEngineStreams (may be null) to follow the new standard streams.
void attachConsoleForRun(void (*resyncEngineStreams)());
// Opens a console and points the standard output and error streams at it.
void attachDebugConsole(void (*resyncEngineStreams)());

// Non-client DPI scaling for a window, when this version of Windows offers it. Only has an
// effect while the window handles WM_NCCREATE.
void enableNonClientDpiScaling(HWND window);

} // namespace runner::win32

#endif // _WIN32
