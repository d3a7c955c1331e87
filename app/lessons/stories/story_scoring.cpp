/*
 * Turns a chosen answer into points, a hint and a partner reaction, all driven by the partner's
 * traits. startSatisfaction sets where a run begins and satisfactionStep the points of one best
 * answer. scoreAnswer settles the answer's kind, then converts it into a change measured in that
 * step. The resulting kind, not the option's own, feeds ratingForKind and reactionKeyFor, so
 * scoring has to come first. endBandFor and finishCorrectFor read the final satisfaction. The
 * functions keep no state, so adding up the changes is left to the caller.
 */
#include "lessons/stories/story_scoring.h"

#include "ui/values/json_values.h"

#include <algorithm>
#include <cmath>

namespace {

// Only a JSON true counts; a number or the text "true" reads as false.
bool storyFlag(const QJsonObject &o, const char *key)
{
    return o.value(QLatin1String(key)).toBool(false);
}

// An explicit null counts as absent, while an empty string counts as present.
bool storyHasKey(const QJsonObject &o, const char *key)
{
    const QJsonValue v = o.value(QLatin1String(key));
    return !v.isUndefined() && !v.isNull();
}

} // namespace

// Rounds halves away from zero, so gains and losses of equal size stay symmetric: 2.5 gives 3 and
// -2.5 gives -3, where floor(x + 0.5) alone would give -2.
int storyNearest(double x)
{
    return int(x < 0 ? -std::floor(-x + 0.5) : std::floor(x + 0.5));
}

// A great mood with a smile gives 20 + 10 + 5 = 35; a bad mood without one gives 20 - 12 - 5 = 3,
// raised to 5. An absent `smile` counts as no smile.
int startSatisfaction(const StoryPerson &partner)
{
    int s = 20;
    const QString mood = partner.trait(QStringLiteral("mood"));
    if (mood == QLatin1String("great"))
        s += 10;
    else if (mood == QLatin1String("bad"))
        s -= 12;
    s += partner.trait(QStringLiteral("smile")) == QLatin1String("yes") ? 5 : -5;
    return std::clamp(s, 5, 40);
}

// Divides the distance to 100 by the steps, rounding up, so that a best answer at every step
// reaches 100. From 35 with 7 steps: (65 + 6) / 7 = 10, and 35 + 70 = 105. Rounding down would
// give 9 and stop at 98.
int satisfactionStep(const std::optional<StoryPerson> &partner, int steps)
{
    if (!partner)
        return 20;
    const int n = std::max(1, steps);
    const int distance = 100 - startSatisfaction(*partner);
    return (distance + n - 1) / n;
}

// Works in two passes: informal speech may first lower the kind, then the lowered kind picks the
// branch that sets the change. Except in the last branch, a hint set by the first pass is kept
// over the later ones.
ScoredAnswer scoreAnswer(const StoryOption &option, const StoryPerson &partner, int step)
{
    ScoredAnswer out;
    const double s = step;
    // An option without a kind is judged by `fit` alone: true is best, anything else off.
    out.kind = option.contains(QStringLiteral("kind")) && !option.value(QStringLiteral("kind")).isNull()
        ? asText(option.value(QStringLiteral("kind")))
        : (option.value(QStringLiteral("fit")).toBool(false) ? QStringLiteral("best") : QStringLiteral("off"));
    if (asText(option.value(QStringLiteral("reg"))) == QLatin1String("inf")) {
        const QString formal = partner.trait(QStringLiteral("formal"));
        if (formal == QLatin1String("strict")) {
            out.hint = QStringLiteral("stx_inf_strict");
            // Already rude and informal as well: a fixed 1.5 steps, whatever the tolerance or
            // mood. A step of 11 gives 16.5, so -17. Returning here keeps the rude branch below
            // from replacing it.
            if (out.kind == QLatin1String("rude")) {
                out.change = -storyNearest(1.5 * s);
                return out;
            }
            // A best or ok answer drops straight to rude and is priced by the rude branch; off
            // stays off.
            if (out.kind != QLatin1String("off"))
                out.kind = QStringLiteral("rude");
        } else if (formal == QLatin1String("normal")) {
            // Exactly one grade down. The else-if matters: two separate tests would take best to
            // ok and then on to rude.
            if (out.kind == QLatin1String("best")) {
                out.kind = QStringLiteral("ok");
                out.hint = QStringLiteral("stx_inf_normal");
            } else if (out.kind == QLatin1String("ok")) {
                out.kind = QStringLiteral("rude");
                out.hint = QStringLiteral("stx_inf_normal");
            }
        } else if (out.kind == QLatin1String("best") || out.kind == QLatin1String("ok")) {
            out.hint = QStringLiteral("stx_inf_relaxed");
        }
    }
    if (out.kind == QLatin1String("best")) {
        out.change = step;
        // A bad mood adds only a hint to an aside; the full step is still earned.
        if (!out.hint && storyFlag(option, "aside") && partner.trait(QStringLiteral("mood")) == QLatin1String("bad"))
            out.hint = QStringLiteral("stx_aside_bad");
    } else if (out.kind == QLatin1String("ok")) {
        const QString service = partner.trait(QStringLiteral("service"));
        const QString hurry = partner.trait(QStringLiteral("hurry"));
        double f = 0.5;
        f += service == QLatin1String("helpful") ? 0.25 : service == QLatin1String("unhelpful") ? -0.3 : 0.0;
        f += hurry == QLatin1String("hurry") ? 0.25 : hurry == QLatin1String("time") ? -0.15 : 0.0;
        // A helpful partner in a hurry would reach 0.5 + 0.25 + 0.25 = 1.0, a full step; the cap
        // makes it 0.9, so 9 points of a step of 10.
        f = std::clamp(f, 0.0, 0.9);
        out.change = storyNearest(s * f);
        if (!out.hint) {
            if (service == QLatin1String("unhelpful"))
                out.hint = QStringLiteral("stx_ok_unhelpful");
            else if (hurry == QLatin1String("hurry"))
                out.hint = QStringLiteral("stx_ok_hurry");
        }
    } else if (out.kind == QLatin1String("rude")) {
        const QString tolerance = partner.trait(QStringLiteral("tolerance"));
        const double t = tolerance == QLatin1String("easygoing") ? 0.25
            : tolerance == QLatin1String("touchy")               ? 1.0
                                                                 : 0.5;
        const double b = partner.trait(QStringLiteral("mood")) == QLatin1String("bad") ? 0.25 : 0.0;
        // A touchy partner in a bad mood costs 1.25 steps: 12.5 of a step of 10, rounded to -13.
        out.change = -storyNearest(s * (t + b));
        if (!out.hint) {
            if (tolerance == QLatin1String("touchy"))
                out.hint = QStringLiteral("stx_rude_touchy");
            else if (tolerance == QLatin1String("easygoing"))
                out.hint = QStringLiteral("stx_rude_easygoing");
        }
    } else {
        // Also takes any kind not named above. With a step of 10 a warm partner costs 5, a cold
        // one 15, others 10.
        const QString foreign = partner.trait(QStringLiteral("foreign"));
        const double w = foreign == QLatin1String("warm") ? 0.5 : foreign == QLatin1String("cold") ? 1.5 : 1.0;
        out.change = -storyNearest(s * w);
        if (foreign == QLatin1String("warm"))
            out.hint = QStringLiteral("stx_off_warm");
        else if (foreign == QLatin1String("cold"))
            out.hint = QStringLiteral("stx_off_cold");
        else
            out.hint.reset();
    }
    return out;
}

// Expects the scored kind; an unknown one rates bad, in line with scoreAnswer's last branch.
QString ratingForKind(const QString &kind)
{
    if (kind == QLatin1String("best") || kind == QLatin1String("ok"))
        return QStringLiteral("ok");
    return kind == QLatin1String("rude") ? QStringLiteral("meh") : QStringLiteral("bad");
}

// The order of the tests is the priority: informal speech to a strict partner wins over
// everything, even over a reply written for this partner.
std::optional<QString> reactionKeyFor(const StoryOption &option, const StoryPerson &partner, const QString &scoredKind)
{
    const bool informal = asText(option.value(QStringLiteral("reg"))) == QLatin1String("inf");
    const QString formal = partner.trait(QStringLiteral("formal"));
    if (informal && formal == QLatin1String("strict"))
        return QStringLiteral("inf_strict");
    const QJsonValue ownKind = option.value(QStringLiteral("kind"));
    const bool hasOwnKind = !ownKind.isUndefined() && !ownKind.isNull();
    // Fires when formality changed the kind, such as own best scored ok. An own rude that stays
    // rude falls through to the tests below; an option without a kind counts as changed.
    if (informal && formal == QLatin1String("normal") && (!hasOwnKind || asText(ownKind) != scoredKind))
        return QStringLiteral("inf_normal");
    // A reply that has its own variant for this partner already answers the partner's way.
    const QJsonObject replyVariants
        = storyMap(storyMap(option.value(QStringLiteral("then"))).value(QStringLiteral("v")));
    // Any key that holds is enough, so the sorted order of the keys does not matter here.
    for (auto it = replyVariants.begin(); it != replyVariants.end(); ++it)
        if (conditionHolds(QJsonValue(it.key()), partner))
            return std::nullopt;
    if (hasOwnKind && asText(ownKind) == QLatin1String("off")) {
        const QString foreign = partner.trait(QStringLiteral("foreign"));
        if (foreign == QLatin1String("warm"))
            return QStringLiteral("off_warm");
        if (foreign == QLatin1String("cold"))
            return QStringLiteral("off_cold");
        return std::nullopt;
    }
    if (scoredKind == QLatin1String("rude") && partner.trait(QStringLiteral("tolerance")) == QLatin1String("touchy"))
        return QStringLiteral("rude_touchy");
    return std::nullopt;
}

// Only t, fa, en and p are carried over, so a reply's variant has to be chosen before joining.
StoryLine joinReaction(const StoryLine &reaction, const std::optional<StoryLine> &reply)
{
    auto text = [](const QJsonObject &o, const char *key) { return asText(o.value(QLatin1String(key))); };
    StoryLine out;
    if (!reply) {
        // Alone, the reaction loses the outer spaces that would have separated it from a reply.
        out.insert(QStringLiteral("t"), text(reaction, "t").trimmed());
        out.insert(QStringLiteral("fa"), text(reaction, "fa").trimmed());
        if (storyHasKey(reaction, "en"))
            out.insert(QStringLiteral("en"), text(reaction, "en").trimmed());
        if (storyHasKey(reaction, "p"))
            out.insert(QStringLiteral("p"), text(reaction, "p").trimmed());
        return out;
    }
    // No separator is added, so the spacing must already be in the texts; only `p` gets a space of
    // its own.
    out.insert(QStringLiteral("t"), text(reaction, "t") + text(*reply, "t"));
    out.insert(QStringLiteral("fa"), text(reaction, "fa") + text(*reply, "fa"));
    if (storyHasKey(reaction, "en") || storyHasKey(*reply, "en"))
        out.insert(QStringLiteral("en"), text(reaction, "en") + text(*reply, "en"));
    // A reaction's `p` without one from the reply is left out, as it would cover just the first
    // part of the line.
    if (storyHasKey(*reply, "p"))
        out.insert(QStringLiteral("p"),
            storyHasKey(reaction, "p") ? text(reaction, "p") + QLatin1Char(' ') + text(*reply, "p")
                                       : text(*reply, "p"));
    return out;
}

// The first option marked best with no register, condition or aside, so scoreAnswer gives it the
// full step with any partner. A best implied only by `fit` is passed over.
std::optional<StoryOption> betterOptionOf(const QList<StoryOption> &options)
{
    for (const StoryOption &o : options) {
        if (asText(o.value(QStringLiteral("kind"))) != QLatin1String("best"))
            continue;
        if (storyHasKey(o, "reg") || storyHasKey(o, "when") || o.value(QStringLiteral("aside")).toBool(false))
            continue;
        return o;
    }
    return std::nullopt;
}

// 59 is bad, 60 and 99 are ok, 100 is good. The names are the keys StoryRecord::ending looks up.
QString endBandFor(int satisfaction)
{
    if (satisfaction < 60)
        return QStringLiteral("bad");
    return satisfaction < 100 ? QStringLiteral("ok") : QStringLiteral("good");
}

// One for each full 25 points: 24 gives 0, 99 gives 3, 100 gives 4. A negative total counts as 0.
int finishCorrectFor(int satisfaction)
{
    return std::max(0, satisfaction) / 25;
}
