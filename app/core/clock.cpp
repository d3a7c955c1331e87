/*
 * Gives wall-clock and monotonic time through two replaceable sources; while a source is empty,
 * the system's clock answers.
 */
#include "core/clock.h"

#include <QElapsedTimer>

namespace {

std::function<QDateTime()> &source()
{
    static std::function<QDateTime()> s;
    return s;
}

std::function<qint64()> &monotonicSource()
{
    static std::function<qint64()> s;
    return s;
}

} // namespace

QDateTime Clock::now()
{
    if (const auto &s = source())
        return s();
    return QDateTime::currentDateTime();
}

void Clock::setSource(std::function<QDateTime()> s) { source() = std::move(s); }

qint64 Clock::monotonicMs()
{
    if (const auto &s = monotonicSource())
        return s();
    // Started by the first call that finds no replacement source, so that call gives about 0 and
    // later ones count from it.
    static const QElapsedTimer started = [] {
        QElapsedTimer t;
        t.start();
        return t;
    }();
    return started.elapsed();
}

void Clock::setMonotonicSource(std::function<qint64()> s) { monotonicSource() = std::move(s); }
