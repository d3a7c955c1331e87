// libFuzzer target: a Duo game's live state through its clock readers, then a few seconds of
// ticks. The countdown stays at or above 0 and only goes down, the running time only goes up.
#include "duels/duo_clock.h"
#include "fuzz_input.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    const std::optional<QJsonObject> state = fuzz::objectOf(fuzz::bytesOf(data, size));
    if (!state)
        return 0;
    std::optional<qint64> countdown = duoClockSeconds(*state, QStringLiteral("deadline_in"));
    std::optional<qint64> running = duoClockSeconds(*state, QStringLiteral("elapsed"));
    for (int i = 0; i < 3; ++i) {
        const std::optional<qint64> before = countdown;
        const std::optional<qint64> ran = running;
        duoClockTick(countdown, running);
        if (countdown && (*countdown < 0 || *countdown > *before))
            fuzz::fail("duo", "the countdown went below 0 or up");
        if (running && (*running < 0 || *running < *ran))
            fuzz::fail("duo", "the running time went down");
    }
    return 0;
}
