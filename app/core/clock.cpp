#include "core/clock.h"

namespace {

std::function<QDateTime()> &source()
{
    static std::function<QDateTime()> s;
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
