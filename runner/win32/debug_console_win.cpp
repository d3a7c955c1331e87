#ifdef _WIN32

#include "win32_runner.h"

#include <cstdio>
#include <io.h>
#include <iostream>

namespace runner::win32 {

void attachDebugConsole(void (*resyncEngineStreams)())
{
    if (!AllocConsole())
        return;
    FILE *unused = nullptr;
    if (freopen_s(&unused, "CONOUT$", "w", stdout) != 0)
        _dup2(_fileno(stdout), 1);
    if (freopen_s(&unused, "CONOUT$", "w", stderr) != 0)
        _dup2(_fileno(stdout), 2);
    std::ios::sync_with_stdio();
    if (resyncEngineStreams)
        resyncEngineStreams();
}

void attachConsoleForRun(void (*resyncEngineStreams)())
{
    // From a command prompt the output goes to that prompt; from the desktop there is none,
    // except under a debugger, where a console of its own helps.
    if (!AttachConsole(ATTACH_PARENT_PROCESS) && IsDebuggerPresent())
        attachDebugConsole(resyncEngineStreams);
}

} // namespace runner::win32

#endif // _WIN32
