// libFuzzer target: the live quiz's time bar over a state record and a time since it came (the
// first 8 bytes). The share is a number in 0 … 1 and never grows as more time passes.
#include "fuzz_input.h"
#include "teacher/live_time_share.h"

#include <cmath>
#include <cstring>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    if (size < 8)
        return 0;
    qint64 since = 0;
    std::memcpy(&since, data, 8);
    since = since < 0 ? -(since + 1) : since; // the poll's own time since is never negative
    const std::optional<QJsonObject> record = fuzz::objectOf(fuzz::bytesOf(data + 8, size - 8));
    if (!record)
        return 0;
    const double share = liveTimeShare(*record, since);
    if (std::isnan(share) || share < 0 || share > 1)
        fuzz::fail("live", "the share is outside 0 … 1");
    const qint64 later = since > std::numeric_limits<qint64>::max() - 1000 ? since : since + 1000;
    if (liveTimeShare(*record, later) > share)
        fuzz::fail("live", "the share grew with time");
    return 0;
}
