#pragma once

#include <QDateTime>
#include <functional>

// The app's notion of "now". Services read time through it so tests can move it.
class Clock {
public:
    static QDateTime now();
    static qint64 nowMs() { return now().toMSecsSinceEpoch(); }
    // Replaces the time source; an empty function restores the system clock.
    static void setSource(std::function<QDateTime()> source);

    // Milliseconds on a clock that only moves forward, from an arbitrary origin: for lengths of
    // time (an exam's countdown) that a change of the system clock must not stretch or shorten.
    static qint64 monotonicMs();
    // Replaces the monotonic source; an empty function restores the steady system clock.
    static void setMonotonicSource(std::function<qint64()> source);
};
