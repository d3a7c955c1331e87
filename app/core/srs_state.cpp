#include "core/srs_state.h"

#include <algorithm>
#include <cmath>

namespace {

// The small nudge keeps products that are exactly .5 on paper (25 × 2.3 = 57.5) from landing just
// below the half in binary and rounding down.
qint64 roundDays(double x)
{
    return qint64(std::round(x + 1e-9));
}

double clampEase(double e)
{
    e = std::clamp(e, 1.3, 3.0);
    return std::round(e * 100.0) / 100.0;
}

} // namespace

SrsState SrsState::next(QStringView grade) const
{
    const bool again = grade == u"again";
    const bool hard = grade == u"hard";
    const bool easy = grade == u"easy";
    const qint64 i = interval_days;
    const double e = ease;

    qint64 interval;
    double newEase = e;
    if (reps <= 0) {
        // First review: fixed steps; a slip on a new card does not punish the ease.
        interval = again ? 0 : hard ? 1 : easy ? 7 : 3;
        if (easy)
            newEase = e + 0.15;
    } else if (again) {
        interval = 1;
        newEase = e - 0.2;
    } else if (hard) {
        interval = std::max(i + 1, roundDays(double(i) * 1.2));
        newEase = e - 0.15;
    } else if (easy) {
        interval = std::max(i + 2, roundDays(double(i) * e * 1.3));
        newEase = e + 0.15;
    } else {
        interval = std::max(i + 1, roundDays(double(i) * e));
    }

    SrsState out;
    out.ease = clampEase(newEase);
    out.interval_days = std::min<qint64>(interval, 365);
    out.reps = reps + 1;
    return out;
}

int srsStrength(qint64 intervalDays, QStringView grade)
{
    if (grade == u"again" || intervalDays <= 0)
        return 0;
    if (intervalDays <= 2)
        return 1;
    if (intervalDays <= 6)
        return 2;
    if (intervalDays <= 15)
        return 3;
    if (intervalDays <= 30)
        return 4;
    return 5;
}
