#pragma once

// The clock of the start-up trace: wall milliseconds since the process was started and the CPU
// milliseconds it has used, both counted from the exec, so the dynamic linking before main() and
// the static initialisers are in the figures. Header-only, without state: the runner and the app
// library print on the same clock. The kernel keeps a process's start in clock ticks (10 ms on
// Linux), so the wall figure carries that grain; differences between two steps do not.
#include <cstdio>
#include <cstring>

#if defined(__linux__)
#include <ctime>
#include <unistd.h>
#endif

namespace engine {

struct StartClockReading {
    double wallMs = -1; // below 0 when the platform gives no start time
    double cpuMs = -1;
};

inline StartClockReading readStartClock()
{
    StartClockReading r;
#if defined(__linux__)
    timespec cpu{};
    if (clock_gettime(CLOCK_PROCESS_CPUTIME_ID, &cpu) == 0)
        r.cpuMs = double(cpu.tv_sec) * 1000.0 + double(cpu.tv_nsec) / 1e6;
    // Field 22 of /proc/self/stat: the start in ticks since boot, on the boot-time clock.
    char buffer[1024];
    FILE *f = std::fopen("/proc/self/stat", "r");
    if (!f)
        return r;
    const size_t n = std::fread(buffer, 1, sizeof buffer - 1, f);
    std::fclose(f);
    buffer[n] = '\0';
    // The command name (field 2) may hold spaces and brackets: count from its last ')'.
    const char *p = std::strrchr(buffer, ')');
    if (!p)
        return r;
    int field = 2;
    while (*p && field < 22) {
        if (*p == ' ')
            ++field;
        ++p;
    }
    unsigned long long ticks = 0;
    if (field != 22 || std::sscanf(p, "%llu", &ticks) != 1)
        return r;
    const long hz = sysconf(_SC_CLK_TCK);
    timespec now{};
    if (hz <= 0 || clock_gettime(CLOCK_BOOTTIME, &now) != 0)
        return r;
    r.wallMs = double(now.tv_sec) * 1000.0 + double(now.tv_nsec) / 1e6 - double(ticks) * 1000.0 / double(hz);
#endif
    return r;
}

// One trace line on stderr: "start: <wall> ms, cpu <cpu> ms: <step>".
inline void printStartStep(const char *step)
{
    const StartClockReading r = readStartClock();
    std::fprintf(stderr, "start: %7.1f ms, cpu %6.1f ms: %s\n", r.wallMs, r.cpuMs, step);
    std::fflush(stderr);
}

} // namespace engine
