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
};
