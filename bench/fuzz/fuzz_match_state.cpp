// libFuzzer target: a match round's answered count and flags. The count is never below 0, and one
// at or beyond 2^31 stays at the top instead of wrapping to a small count.
#include "duels/match_json.h"
#include "fuzz_input.h"

#include <cmath>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    const std::optional<QJsonObject> round = fuzz::objectOf(fuzz::bytesOf(data, size));
    if (!round)
        return 0;
    const int answered = matchAnsweredCount(*round);
    if (answered < 0)
        fuzz::fail("match", "a count below 0");
    const QJsonValue v = round->value(QStringLiteral("your_answered_count"));
    if (v.isDouble() && std::trunc(v.toDouble()) >= 2147483647.0 && answered != std::numeric_limits<int>::max())
        fuzz::fail("match", "a count beyond an int wrapped");
    (void)matchIsTrue(round->value(QStringLiteral("your_turn_to_pick")));
    (void)matchPresent(round->value(QStringLiteral("category_id")));
    return 0;
}
