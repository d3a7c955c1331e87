/*
 * Works out what one action does to a pet record. It copies the map, clears the marks of the
 * previous event, applies the action's rule, and then derives the dirt and the mood word from the
 * changed needs. The needs and the mood percentage are held in locals and written back once at the
 * end, so a new branch has to change those locals; a need written straight into the map would be
 * overwritten.
 */
#include "pet/pet_reducer.h"

#include "ui/values/json_values.h"

#include <algorithm>

using namespace petrules;

namespace {

QString reducerKey(const char *name)
{
    return QString::fromLatin1(name);
}

double reducerClamp(double v)
{
    return std::clamp(v, 0.0, 100.0);
}

double reducerNeed(const QJsonObject &needs, const char *name)
{
    return petNum(needs.value(reducerKey(name)), missingNeed);
}

// The bodily needs come first: food, rest or clean below 8 means cry, however high the others are.
// Otherwise the average of learn and fun decides: 70 and 50 give 60, which is ok, while 65 on
// average is happy.
QString reducerMoodWord(const QJsonObject &needs)
{
    const double lowest
        = std::min({ reducerNeed(needs, "food"), reducerNeed(needs, "rest"), reducerNeed(needs, "clean") });
    if (lowest < cryBelow)
        return reducerKey("cry");
    const double learning = (reducerNeed(needs, "learn") + reducerNeed(needs, "fun")) / 2;
    if (learning >= happyFrom)
        return reducerKey("happy");
    if (learning >= okFrom)
        return reducerKey("ok");
    if (learning >= sadFrom)
        return reducerKey("sad");
    return reducerKey("cry");
}

} // namespace

PetState applyPetEvent(const PetState &state, const QString &action, const QJsonObject &args)
{
    // QJsonObject copies on write: changing this copy never reaches the input record.
    QJsonObject map = state.map();
    QJsonObject needs = petMapOrEmpty(map.value(reducerKey("needs")));
    double mood = petNum(map.value(reducerKey("mood_pct")), missingMood);
    // These marks describe only the latest event, so they go before any action runs; a note after
    // a wash no longer carries "washed".
    for (const char *event : { "ate", "right", "gift", "washed" })
        map.remove(reducerKey(event));

    if (action == QLatin1String("feed")) {
        const QString food = asText(args.value(reducerKey("food")));
        // An empty food is never the right one, even if the wanted food is empty too.
        const bool right = !food.isEmpty() && food == state.wantedFood();
        const double before = reducerNeed(needs, "food");
        // At 87 the right food gives 117, clamped to 100. At 88 nothing changes and no "ate" mark
        // is set.
        if (before < feedCap) {
            needs.insert(reducerKey("food"), reducerClamp(before + (right ? foodRight : foodOther)));
            mood += right ? moodFeedRight : moodFeedOther;
            map.insert(reducerKey("ate"), food);
            map.insert(reducerKey("right"), right);
        }
    } else if (action == QLatin1String("wash")) {
        const double before = reducerNeed(needs, "clean");
        // Unlike feeding, the limit itself still counts: 88 is washed, 88.5 is not.
        if (before <= washCap) {
            needs.insert(reducerKey("clean"), reducerClamp(before + cleanGain));
            map.insert(reducerKey("washed"), true);
            mood += moodWash;
        }
    } else if (action == QLatin1String("sleep")) {
        // Anything but "wake", a missing argument included, puts the pet to sleep. The rest need
        // is not touched.
        map.insert(reducerKey("asleep"), asText(args.value(reducerKey("action"))) != QLatin1String("wake"));
    } else if (action == QLatin1String("gift")) {
        map.insert(reducerKey("gift_ready"), false);
        mood += moodGift;
    } else if (action == QLatin1String("note")) {
        const QString event = asText(args.value(reducerKey("event")));
        if (event == QLatin1String("play") || event == QLatin1String("walk"))
            needs.insert(reducerKey("fun"), reducerClamp(reducerNeed(needs, "fun") + funGain));
        mood += event == QLatin1String("poke") ? moodPoke : moodNote;
    } else if (action == QLatin1String("customize")) {
        QJsonObject look = petMapOrEmpty(map.value(reducerKey("look")));
        // Name and skin sit at the top level of the record; other keys go into look, where keys
        // not given keep their values.
        for (auto it = args.begin(); it != args.end(); ++it) {
            if (it.key() == QLatin1String("name") || it.key() == QLatin1String("skin"))
                map.insert(it.key(), it.value());
            else
                look.insert(it.key(), it.value());
        }
        map.insert(reducerKey("look"), look);
    } else if (action == QLatin1String("learn")) {
        // Only the boolean true is a right answer; a wrong one still raises learn a little.
        const QJsonValue given = args.value(reducerKey("correct"));
        const bool correct = given.isBool() && given.toBool();
        needs.insert(
            reducerKey("learn"), reducerClamp(reducerNeed(needs, "learn") + (correct ? learnRight : learnWrong)));
        if (correct) {
            map.insert(reducerKey("correct_total"), petNum(map.value(reducerKey("correct_total"))) + 1);
            mood += moodRightAnswer;
        }
        map.insert(reducerKey("asked_total"), petNum(map.value(reducerKey("asked_total"))) + 1);
    }

    map.insert(reducerKey("needs"), needs);
    map.insert(reducerKey("mood_pct"), reducerClamp(mood));

    QJsonObject feel = petMapOrEmpty(map.value(reducerKey("feel")));
    const double clean = reducerNeed(needs, "clean");
    // Dirt grows from 0 at clean 40 to 1 at clean 0; clean 10 gives (40 - 10) / 40 = 0.75.
    feel.insert(reducerKey("dirt"), clean < dirtBelow ? (dirtBelow - clean) / dirtBelow : 0.0);
    map.insert(reducerKey("feel"), feel);

    map.insert(reducerKey("mood"), reducerMoodWord(needs));
    return PetState(map);
}
