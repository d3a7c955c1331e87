// libFuzzer target: a stored or served pet record through the pet state's readers and the small
// summary. A summary that reads writes back to the same summary (a stored uid exactly).
#include "fuzz_input.h"
#include "pet/pet_state.h"

#include <stdexcept>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    const std::optional<QJsonObject> map = fuzz::objectOf(fuzz::bytesOf(data, size));
    if (!map)
        return 0;
    const PetState state(*map);
    (void)state.toJsonText();
    (void)state.bond();
    (void)state.moodPct();
    (void)state.need(QStringLiteral("food"));
    (void)state.stage();
    (void)state.stageCount();
    (void)state.progress();
    (void)state.stageTo();
    (void)state.ageDays();
    (void)state.correctTotal();
    (void)state.grewFrom();
    (void)state.foodOptions();
    (void)state.isRightFood();
    (void)state.cravesTopic();
    (void)state.langs();
    (void)state.unlock(QStringLiteral("hat"));
    std::optional<PetSummary> summary;
    try {
        summary = PetSummary::fromJson(*map);
    } catch (const std::invalid_argument &) {
        return 0;
    }
    if (!summary)
        return 0;
    const std::optional<QJsonObject> written = fuzz::objectOf(summary->toJsonText());
    if (!written || PetSummary::fromJson(*written) != summary)
        fuzz::fail("pet", "a summary reads back otherwise");
    return 0;
}
