/*
 * Holds a named mutex that shows whether another instance runs, and brings windows to the front.
 */
#ifdef _WIN32

#include "win32_runner.h"

namespace runner::win32 {

SingleInstanceMutex::SingleInstanceMutex()
{
    m_handle = CreateMutexW(nullptr, TRUE, kMutexName);
    // CreateMutexW returns a handle for an existing name too; only the last error tells the cases
    // apart, so it is read before another call can change it.
    m_alreadyExisted = m_handle != nullptr && GetLastError() == ERROR_ALREADY_EXISTS;
}

SingleInstanceMutex::~SingleInstanceMutex() { close(); }

void SingleInstanceMutex::close()
{
    if (m_handle) {
        CloseHandle(m_handle);
        m_handle = nullptr;
    }
}

bool bringWindowToFront(HWND window)
{
    if (!window)
        return false;
    if (IsIconic(window))
        ShowWindow(window, SW_RESTORE);
    SetForegroundWindow(window);
    return true;
}

bool bringRunningWindowToFront(const wchar_t *className, const wchar_t *title)
{
    return bringWindowToFront(FindWindowW(className, title));
}

} // namespace runner::win32

#endif // _WIN32
