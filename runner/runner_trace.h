#pragma once

// One line per runner event on the standard error stream, when QV_RUNNER_TRACE=1. Off by
// default; used to follow start-up, hand-over and shutdown from outside the process.
void runnerTrace(const char *format, ...)
#if defined(__GNUC__)
    __attribute__((format(printf, 1, 2)))
#endif
    ;
bool runnerTraceEnabled();
