/*
 * Writes trace lines to stderr behind one switch, which is read from the environment on first use
 * and then kept for the run.
 */
#include "core/app_trace.h"

#include <QtGlobal>
#include <cstdio>
#include <engine/start_clock.h>

bool appTraceEnabled()
{
    static const bool enabled = qEnvironmentVariable("QV_RUNNER_TRACE") == QLatin1String("1");
    return enabled;
}

void appTrace(const QString &line)
{
    if (!appTraceEnabled())
        return;
    std::fprintf(stderr, "app: %s\n", line.toUtf8().constData());
    // Flushed after each line, so a waiting reader gets it without delay.
    std::fflush(stderr);
}

void appStartStep(const char *step)
{
    if (appTraceEnabled())
        engine::printStartStep(step);
}
