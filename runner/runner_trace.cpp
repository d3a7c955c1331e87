/*
 * Writes trace lines to standard error behind a single switch that both output functions ask
 * first.
 */
#include "runner_trace.h"

#include <QtGlobal>
#include <engine/start_clock.h>
#include <cstdarg>
#include <cstdio>

bool runnerTraceEnabled()
{
    // Read once, at the first call: a later change of the variable has no effect.
    static const bool enabled = qEnvironmentVariable("QV_RUNNER_TRACE") == QLatin1String("1");
    return enabled;
}

void runnerTrace(const char *format, ...)
{
    if (!runnerTraceEnabled())
        return;
    std::fputs("runner: ", stderr);
    va_list args;
    va_start(args, format);
    std::vfprintf(stderr, format, args);
    va_end(args);
    std::fputc('\n', stderr);
    std::fflush(stderr);
}

void runnerStartStep(const char *step)
{
    if (runnerTraceEnabled())
        engine::printStartStep(step);
}
