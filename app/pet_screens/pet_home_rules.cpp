/*
 * Turns a pet, a clock and server answers into what the pet's home shows, without keeping any
 * state apart from constant tables. Time and date go through petTimeOfDay, dateKey and unitHash
 * into localWeather, which petScene uses only when no other weather applies. PetTalkContext copies
 * the facts of a pet, lists the fitting topics with weights and draws one, whose name then keys
 * the clip. Most choices travel as plain strings (topics, actions, rooms, need keys), so a word
 * renamed in one table has to be renamed in the others and in the page state that compares it.
 */
#include "pet_screens/pet_home_rules.h"

#include "pet/pet_pages.h"
#include "ui/texts/text_lookup.h"
#include "ui/values/digits.h"

#include <QJsonValue>
#include <algorithm>
#include <cmath>

// --- Scene and weather ---

QString petTimeOfDay(int hour)
{
    if (hour >= 5 && hour <= 7)
        return QStringLiteral("dawn");
    if (hour >= 8 && hour <= 16)
        return QStringLiteral("day");
    if (hour >= 17 && hour <= 19)
        return QStringLiteral("sunset");
    // Takes hours 20 to 23 and 0 to 4, and also any number outside the clock's range.
    return QStringLiteral("night");
}

bool isDarkScene(const QString &scene)
{
    // petTimeOfDay does not give "galaxy", so that scene comes only from a fixed setting.
    return scene == QLatin1String("night") || scene == QLatin1String("sunset") || scene == QLatin1String("galaxy");
}

double unitHash(const QString &text)
{
    // The multiplication wraps at 32 bits on purpose, which is why h is a quint32. Changing a
    // constant or swapping the xor and the multiplication would give other weather for the same
    // date.
    quint32 h = 2166136261u;
    for (const QChar c : text) {
        h ^= c.unicode();
        h *= 16777619u;
    }
    // The divisor is one more than the largest h, so the result stays below 1.
    return double(h) / 4294967296.0;
}

QString dateKey(const QDateTime &clock)
{
    return clock.date().toString(QStringLiteral("yyyy-MM-dd"));
}

QString localWeather(const QString &key, int hour, int month)
{
    // The double remainder brings negative hours into 0 to 23: hour -1 becomes 23 and lands in
    // slot 3, while hour 13 lands in slot 2.
    const int slot = (((hour % 24) + 24) % 24) / 6;
    // The slot is part of the hashed text, so the weather can change four times a day but stays
    // the same within six hours.
    const double x = unitHash(key + QLatin1Char('|') + QString::number(slot));
    // The thresholds split the range into 58 percent clear, 20 percent cloudy and 22 percent wet.
    if (x < 0.58)
        return QStringLiteral("clear");
    if (x < 0.78)
        return QStringLiteral("cloudy");
    // The condition covers both parts of the "or": April to October give rain, and so does any x
    // from 0.97 up. In January 0.9 gives snow and 0.98 gives rain.
    return (month >= 4 && month <= 10) || x >= 0.97 ? QStringLiteral("rain") : QStringLiteral("snow");
}

PetScene petScene(const QString &setting, const QDateTime &clock, const std::optional<QString> &serverWeather)
{
    const bool automatic = setting == QLatin1String("auto");
    PetScene scene;
    scene.time = automatic ? petTimeOfDay(clock.time().hour()) : setting;
    // Only the presence of a server weather counts here, so it also wins over the clear sky of a
    // fixed scene.
    if (serverWeather)
        scene.weather = *serverWeather;
    else if (!automatic)
        scene.weather = QStringLiteral("clear");
    else
        scene.weather = localWeather(dateKey(clock), clock.time().hour(), clock.date().month());
    return scene;
}

PetSceneSize petSceneSize(double width, double height)
{
    PetSceneSize out;
    // The tighter side decides, then the limits apply. A 200 by 500 area gives min(216, 430) =
    // 216; an area of size zero still gives 110.
    const double size = std::clamp(std::min(1.08 * width, 0.86 * height), 110.0, 340.0);
    out.avatarSize = int(std::round(size));
    // Uses the rounded avatar size, so the range fits the size really drawn. For width 200 and
    // avatar 216 the reach is 17.85, stored as 18.
    out.wanderRange = int(std::round(petBallReach(width, out.avatarSize)));
    return out;
}

double petBallReach(double sceneWidth, double avatarSize)
{
    // Without this a size of zero would be a division by zero below.
    if (avatarSize <= 0)
        return 0;
    // Takes half of the room left beside 68 percent of the avatar, adds 12, and expresses it in
    // percent of the avatar. Width 300 and avatar 200 give (300 - 136) / 2 + 12 = 94, so 47. A
    // scene much narrower than the avatar would go negative and is held at 0.
    return std::max(0.0, ((sceneWidth - 0.68 * avatarSize) / 2 + 12) / avatarSize * 100);
}

// --- Small talk ---

PetTalkContext PetTalkContext::of(const PetState &pet, const QString &weather, const QString &daytime)
{
    // A snapshot: topics() and pickTopic() read only these fields, so a context can also be filled
    // by hand without a pet.
    PetTalkContext c;
    c.weather = weather;
    c.daytime = daytime;
    c.moodPct = pet.moodPct();
    c.tiredness = pet.tiredness();
    c.stage = pet.stage();
    c.cranky = pet.isCranky();
    c.teased = pet.isTeased();
    c.style = pet.style();
    c.rhythm = pet.rhythm();
    c.closeness = pet.closeness();
    return c;
}

// The result is not empty in either branch: a cranky pet has "late", any other has "study".
// pickTopic relies on that when it calls last().
QList<std::pair<QString, int>> PetTalkContext::topics() const
{
    QList<std::pair<QString, int>> out;
    // A cranky pet ignores weather, daytime and style. With a mood below 40 the weights are 1 and
    // 3, so "sad" comes up three times out of four.
    if (cranky) {
        out.append({ QStringLiteral("late"), 1 });
        if (moodPct < 40)
            out.append({ QStringLiteral("sad"), 3 });
        return out;
    }
    auto add = [&](const char *topic, int weight, bool when) {
        if (when)
            out.append({ QString::fromLatin1(topic), weight });
    };
    // An unset rhythm matches nothing, so neither "owl" nor "lark" is added for it.
    const auto is = [](const std::optional<QString> &v, const char *what) { return v && *v == QLatin1String(what); };
    add("study", 2, true);
    add("rain", 4, weather == QLatin1String("rain"));
    add("snow", 4, weather == QLatin1String("snow"));
    add("sun", 3, weather == QLatin1String("clear") && daytime == QLatin1String("day"));
    add("morning", 4, daytime == QLatin1String("dawn"));
    add("evening", 3, daytime == QLatin1String("sunset"));
    add("late", 3, daytime == QLatin1String("night") || tiredness > 0.5);
    // A mood from 30 up to just below 70 adds neither "happy" nor "sad"; "love" joins from 50 up.
    add("happy", 3, moodPct >= 70);
    add("sad", 4, moodPct < 30);
    add("love", 1, moodPct >= 50);
    add("curious", 1, stage >= 3);
    add("silly", 1, stage <= 4 && tiredness < 0.4);
    add("poked", 5, teased);
    add("owl", 3, is(rhythm, "owl") && (daytime == QLatin1String("night") || daytime == QLatin1String("sunset")));
    add("lark", 3, is(rhythm, "lark") && (daytime == QLatin1String("dawn") || daytime == QLatin1String("day")));
    add("player", 3, style == QLatin1String("player"));
    add("learner", 3, style == QLatin1String("learner"));
    add("close", 2, closeness == QLatin1String("close") || closeness == QLatin1String("devoted"));
    add("distant", 3, closeness == QLatin1String("distant"));
    return out;
}

QString PetTalkContext::pickTopic(const QStringList &recent, const std::function<double()> &random) const
{
    const QList<std::pair<QString, int>> all = topics();
    // Keeps the last three entries of a longer list: with four, mid starts at index 1. The max
    // stops a short list from giving a negative start.
    const QStringList counted = recent.mid(std::max<qsizetype>(0, recent.size() - 3));
    QList<std::pair<QString, int>> candidates;
    for (const auto &t : all)
        if (!counted.contains(t.first))
            candidates.append(t);
    // Happens to a cranky pet whose one or two topics were all used lately; repeating one is
    // better than having nothing to say.
    if (candidates.isEmpty())
        candidates = all;
    int sum = 0;
    for (const auto &t : candidates)
        sum += t.second;
    // Walks along the weights until the drawn amount is used up. With weights 2, 4 and 1 and a
    // random value of 0.5, x starts at 3.5, falls to 1.5 and then to -2.5, so the second topic is
    // picked.
    double x = random() * sum;
    for (const auto &t : candidates) {
        x -= t.second;
        if (x < 0)
            return t.first;
    }
    // Reached when random returns 1 or rounding leaves x at zero or above after the last weight.
    return candidates.last().first;
}

const QStringList &petTalkTopics()
{
    // Built once and handed out by reference, so callers may keep it. The order differs from that
    // of topics(), but the names have to match.
    static const QStringList topics { "rain", "snow", "sun", "morning", "evening", "late", "happy", "sad", "study",
        "curious", "love", "silly", "poked", "owl", "lark", "player", "learner", "close", "distant" };
    return topics;
}

QString petTopicClip(const QString &topic)
{
    static const QHash<QString, QString> clips {
        { "rain", "fluff" }, { "snow", "catchSnow" }, { "sun", "sunbathe" }, { "morning", "stretch" },
        { "evening", "lookUp" }, { "late", "yawn" }, { "happy", "clap" }, { "sad", "sigh" }, { "study", "nodYes" },
        { "curious", "tilt" }, { "love", "wink" }, { "silly", "doubleHop" }, { "poked", "stomp" }, { "owl", "wink" },
        { "lark", "stretch" }, { "player", "flap" }, { "learner", "nodYes" }, { "close", "bow" },
        { "distant", "sigh" },
    };
    // An unknown topic gives an empty clip name. Some topics share a clip, such as "love" and
    // "owl", so a clip does not lead back to its topic.
    return clips.value(topic);
}

// --- Idle speech ---

namespace {

QString subjectFor(const std::optional<PetTitle> &title, const QString &code)
{
    // A missing title becomes an empty subject, and the sentence is still built.
    return title ? title->pick(code) : QString();
}

} // namespace

// The first case that fits returns, so their order is the pet's priority: sign-in and loading come
// before sleep, sleep before the wants, and the wants before a question or a happy line.
PetIdleSpeech petIdleSpeech(bool signedIn, bool loadFailed, const std::optional<PetState> &pet,
    const QString &talkLang, const QString &uiLang)
{
    if (!signedIn)
        return { QStringLiteral("none"), std::nullopt, textFor(QStringLiteral("pet_say_guest")) };
    // A failed load matters only while there is no pet; one kept from earlier goes on talking.
    if (!pet && loadFailed)
        return { QStringLiteral("none"), std::nullopt, textFor(QStringLiteral("pet_load_error")) };
    if (!pet)
        return { QStringLiteral("none"), std::nullopt, QStringLiteral("…") };
    const int stage = pet->stage();
    // The line is in the talk language and fits the pet's stage, while caption below gives the
    // matching text of the page.
    const auto line = [&](const char *key, const QString &subject = {}) -> std::optional<QString> {
        return petLine(talkLang, QString::fromLatin1(key), stage, subject);
    };
    const auto caption = [](const char *key, const TextArgs &args = {}) { return textFor(QString::fromLatin1(key), args); };
    if (pet->isAsleep())
        return { QStringLiteral("none"), line("sleep"), caption("pet_say_sleep") };
    const QString code = pet->wantCode();
    const QString food = pet->wantedFood();
    // Names the wished food when it is known. With an empty wanted food the same code falls
    // through to the "food" row of the table and its general hunger line.
    if (code == QLatin1String("food") && !food.isEmpty())
        return { QStringLiteral("none"), foodWishLine(food),
            caption("pet_want_food", { { QStringLiteral("food"), textFor(QStringLiteral("pet_food_") + food) } }) };
    struct Row {
        const char *code;
        const char *action;
        const char *line;
        const char *caption;
    };
    // Maps a want to the tap action, the line and the caption. Wants may share a line and differ
    // in caption, as "play" and "play_soft" do. A code missing here goes on to the checks below
    // the loop.
    static const Row rows[] = {
        { "food", "none", "hungry", "pet_say_food" },
        { "dirty", "none", "dirty", "pet_say_dirty" },
        { "sleepy", "none", "sleep", "pet_say_sleepy" },
        { "cranky", "none", "cranky", "pet_say_cranky" },
        { "hello", "ask", "hello", "pet_say_hello" },
        { "hungry", "ask", "hungry", "pet_say_hungry" },
        { "snack", "ask", "ask", "pet_say_snack" },
        { "play", "play", "play", "pet_say_play" },
        { "play_soft", "play", "play", "pet_say_play_soft" },
    };
    for (const Row &r : rows)
        if (code == QLatin1String(r.code))
            return { QString::fromLatin1(r.action), line(r.line), caption(r.caption) };
    // The subject inside the spoken line is picked as German or English only, so any other talk
    // language uses the English title. The caption takes the title by the UI language instead.
    const QString talkCode = talkLang == QLatin1String("de") ? QStringLiteral("de") : QStringLiteral("en");
    if (code == QLatin1String("bored") || code == QLatin1String("craves")) {
        const bool bored = code == QLatin1String("bored");
        const std::optional<PetTitle> topic = bored ? pet->tiredTopic() : pet->cravesTopic();
        return { QStringLiteral("topics"), line(bored ? "bored" : "craves", subjectFor(topic, talkCode)),
            caption(bored ? "pet_say_bored" : "pet_say_craves", { { QStringLiteral("subject"), subjectFor(topic, uiLang) } }) };
    }
    if (pet->wantsQuestion()) {
        const QJsonValue lesson = pet->map().value(QStringLiteral("lesson"));
        // A lesson that is absent or null is not an object, and the general question caption is
        // used.
        if (lesson.isObject()) {
            const QJsonObject map = lesson.toObject();
            const std::optional<PetTitle> unit = PetTitle::fromJson(map.value(QStringLiteral("unit")));
            return { QStringLiteral("ask"), line("ask"),
                caption("pet_say_lesson", { { QStringLiteral("unit"), subjectFor(unit, uiLang) } }) };
        }
        return { QStringLiteral("ask"), line("ask"), caption("pet_say_happy_q") };
    }
    const qint64 age = pet->ageDays();
    // Turns the age in days into a caption number from 1 to 3: day 7 gives 2. The double remainder
    // keeps a negative age in range, so -1 gives 3.
    const int n = int(((age % 3) + 3) % 3) + 1;
    // Comparing with != 0 also works for negative odd ages, whose remainder is -1.
    return { QStringLiteral("none"), line(age % 2 != 0 ? "happy2" : "happy1"),
        textFor(QStringLiteral("pet_say_happy_") + QString::number(n)) };
}

// --- Care ---

QStringList petQuickCareList(const PetState &pet)
{
    // The order matters because quickCare() runs the steps as listed. Sleep has to be last, as
    // feed() and wash() refuse a sleeping pet.
    QStringList out;
    if (pet.isAsleep())
        return out;
    if (pet.giftReady())
        out << QStringLiteral("gift");
    // Without a wanted food there would be nothing to send, so the step is left out however low
    // the need is.
    if (pet.need(QStringLiteral("food")) < 88 && !pet.wantedFood().isEmpty())
        out << QStringLiteral("feed");
    // The limit includes 88 here but not for food: with both needs at exactly 88 the pet is washed
    // and not fed.
    if (pet.need(QStringLiteral("clean")) <= 88)
        out << QStringLiteral("wash");
    if (pet.need(QStringLiteral("rest")) < 40)
        out << QStringLiteral("sleep");
    return out;
}

QString petFoodEmoji(const QString &food)
{
    const std::optional<PetFood> found = findPetFood(food);
    return found ? found->emoji : QStringLiteral("🍽️");
}

QString petGiftEmoji(const QString &kind)
{
    static const QHash<QString, QString> emoji { { "ball", "⚽" }, { "treat", "🍪" }, { "book", "📘" },
        { "bubble", "🫧" }, { "pillow", "🛏️" }, { "kite", "🪁" } };
    return emoji.value(kind, QStringLiteral("🎁"));
}

const QList<std::pair<QString, QString>> &petRooms()
{
    // These codes are the ones petActionBar compares with; a room it does not know gets an empty
    // strip.
    static const QList<std::pair<QString, QString>> rooms { { "home", "🏠" }, { "kitchen", "🍳" }, { "bath", "🛁" },
        { "bed", "🛏️" }, { "garden", "🌳" } };
    return rooms;
}

QList<PetActionButton> petActionBar(const QString &room, const PetState &pet, bool asleep, bool quickCareRunning)
{
    const auto in = [&](std::initializer_list<const char *> rooms) {
        return std::any_of(rooms.begin(), rooms.end(), [&](const char *r) { return room == QLatin1String(r); });
    };
    const QString want = pet.wantCode();
    QList<PetActionButton> out;
    // The button goes away while the steps run, and also when no step is due. As the list is empty
    // for a sleeping pet, it does not appear then either.
    if (in({ "home" }) && !quickCareRunning && !petQuickCareList(pet).isEmpty())
        out.append({ QStringLiteral("quickCare"), QStringLiteral("⚡"), QString(), std::nullopt, true, {} });
    // Added before the sleep check below, so that a sleeping pet can still be woken from the home
    // or the bed.
    if (in({ "home", "bed" }))
        out.append({ QStringLiteral("sleep"), QString(), asleep ? QStringLiteral("pet_wake_btn") : QStringLiteral("pet_sleep_btn"),
            std::nullopt, false, {} });
    if (asleep)
        return out;
    if (in({ "home", "kitchen" })) {
        // Makes the food buttons bob for a cranky pet as well as for a hungry one.
        const bool hungry = want == QLatin1String("food") || want == QLatin1String("cranky");
        for (const QString &food : pet.foodOptions())
            out.append({ QStringLiteral("feed"), petFoodEmoji(food), QStringLiteral("pet_feed"), food, hungry, food });
    }
    // The soap emoji is also the drag data, and onDrop() tells washing from feeding by exactly
    // this string.
    if (in({ "home", "bath" }))
        out.append({ QStringLiteral("wash"), QStringLiteral("🧼"), QStringLiteral("pet_wash"), QStringLiteral("🧼"),
            want == QLatin1String("dirty"), {} });
    if (in({ "home" }) && pet.giftReady())
        out.append({ QStringLiteral("gift"), QStringLiteral("🎁"), QStringLiteral("pet_gift_title"), std::nullopt, true, {} });
    if (in({ "garden" })) {
        out.append({ QStringLiteral("ball"), QStringLiteral("⚽"), QStringLiteral("pet_play_ball"), std::nullopt, false, {} });
        out.append({ QStringLiteral("catch"), QStringLiteral("🎯"), QStringLiteral("pet_play_catch"), std::nullopt, false, {} });
        out.append({ QStringLiteral("walk"), QStringLiteral("🚶"), QStringLiteral("pet_play_walk"), std::nullopt, false, {} });
    }
    if (in({ "home", "garden" }))
        out.append({ QStringLiteral("voice"), QStringLiteral("🎤"), QStringLiteral("pet_play_voice"), std::nullopt, false, {} });
    return out;
}

namespace {

QString byUiLang(const QString &uiLang, const QString &fa, const QString &en, const QString &de)
{
    if (uiLang == QLatin1String("fa"))
        return fa;
    if (uiLang == QLatin1String("de"))
        return de;
    // English serves every language other than Persian and German.
    return en;
}

} // namespace

QString quickCareLabel(const QString &uiLang)
{
    return byUiLang(uiLang, QStringLiteral("رسیدگی سریع"), QStringLiteral("Quick care"), QStringLiteral("Schnell versorgen"));
}

QString quickCareDoneLine(const QString &uiLang)
{
    return byUiLang(uiLang, QStringLiteral("همه‌چیز رو به راهه، ممنون!"), QStringLiteral("All looked after, thank you!"),
        QStringLiteral("Alles erledigt, danke!"));
}

QString petSoundTooltip(bool soundOn, const QString &uiLang)
{
    if (soundOn)
        return byUiLang(uiLang, QStringLiteral("خاموش کردن صدا"), QStringLiteral("Sound off"), QStringLiteral("Ton aus"));
    return byUiLang(uiLang, QStringLiteral("روشن کردن صدا"), QStringLiteral("Sound on"), QStringLiteral("Ton an"));
}

// --- Needs ---

const QStringList &petNeedKeys()
{
    // needDeltas walks this list, so its order is also the order of the reported changes.
    static const QStringList keys { "learn", "fun", "food", "rest", "clean", "mood" };
    return keys;
}

double petNeedValue(const PetState &pet, const QString &key)
{
    return pet.need(key);
}

QList<PetNeedDelta> needDeltas(const std::optional<PetState> &previous, const PetState &current)
{
    QList<PetNeedDelta> out;
    if (!previous)
        return out;
    for (const QString &key : petNeedKeys()) {
        // Both values are rounded before they are compared, so a change counts only when the whole
        // number moves. From 49.4 to 49.6 is +1, but from 49.6 to 50.4 is no change.
        const int a = int(std::floor(petNeedValue(current, key) + 0.5));
        const int b = int(std::floor(petNeedValue(*previous, key) + 0.5));
        if (a != b)
            out.append({ key, a - b });
    }
    return out;
}

QString needDeltaText(int delta)
{
    // The sign is written by hand and the amount is made positive first, otherwise a loss would
    // carry two signs.
    return (delta > 0 ? QStringLiteral("+") : QStringLiteral("\u2212")) + localizeDigits(QVariant(std::abs(delta)));
}

QString petNeedEmoji(const QString &key)
{
    static const QHash<QString, QString> emoji { { "learn", "📚" }, { "fun", "🎮" }, { "food", "🍎" }, { "rest", "🌙" },
        { "clean", "💧" }, { "mood", "💗" } };
    return emoji.value(key);
}

QString petNeedIcon(const QString &key)
{
    static const QHash<QString, QString> icons { { "learn", "menu_book" }, { "fun", "sports_esports" },
        { "food", "restaurant" }, { "rest", "nightlight" }, { "clean", "water_drop" }, { "mood", "favorite" } };
    return icons.value(key);
}

quint32 petNeedColour(const QString &key)
{
    static const QHash<QString, quint32> colours { { "learn", 0xFF34D399 }, { "fun", 0xFFFBBF24 }, { "food", 0xFFFB923C },
        { "rest", 0xFFA5B4FC }, { "clean", 0xFF38BDF8 }, { "mood", 0xFFF472B6 } };
    return colours.value(key, 0xFFFFFFFF);
}

QString petNeedStatus(double value)
{
    if (value < 35)
        return QStringLiteral("low");
    if (value < 70)
        return QStringLiteral("ok");
    return QStringLiteral("good");
}

double petNeedFill(double value, double floorPercent)
{
    // A NaN would pass through the clamp, so a value that is not finite is shown as the floor.
    if (!std::isfinite(value))
        value = 0;
    // The floor keeps a sliver of the bar visible: value 2 with floor 6 gives 0.06, and 150 gives
    // 1. The clamp needs a floor of at most 100.
    return std::clamp(value, floorPercent, 100.0) / 100.0;
}

std::optional<QString> petTipAction(const QString &tipKey)
{
    // The action words are those runAction() handles; a new one needs a branch there too.
    static const QHash<QString, QString> actions { { "pet_tip_food", "feed" }, { "pet_tip_clean", "wash" },
        { "pet_tip_rest", "sleep" }, { "pet_tip_wake", "wake" }, { "pet_tip_learn", "lesson" },
        { "pet_tip_mood", "lesson" }, { "pet_tip_fun", "games" }, { "pet_tip_groggy", "games" } };
    const auto it = actions.constFind(tipKey);
    if (it == actions.constEnd())
        return std::nullopt;
    return *it;
}

// --- Pop effect ---

namespace {

// A CSS cubic-bezier(x1, y1, x2, y2) timing curve at t, solved for x by bisection.
double cubicCurve(double x1, double y1, double x2, double y2, double t)
{
    // The bisection needs x to rise with s, which holds while x1 and x2 lie between 0 and 1.
    t = std::clamp(t, 0.0, 1.0);
    // One coordinate of the curve, whose end points 0 and 1 are already worked into the formula.
    const auto bez = [](double a, double b, double s) { return 3 * a * s * (1 - s) * (1 - s) + 3 * b * s * s * (1 - s) + s * s * s; };
    double lo = 0, hi = 1, s = t;
    // Forty halvings narrow s to about 1e-12, so the ends come out extremely close to 0 and 1 but
    // not exactly on them.
    for (int i = 0; i < 40; ++i) {
        s = (lo + hi) / 2;
        if (bez(x1, x2, s) < t)
            lo = s;
        else
            hi = s;
    }
    return bez(y1, y2, s);
}

} // namespace

double petEaseOut(double t)
{
    return cubicCurve(0, 0, 0.58, 1, t);
}

double petEaseIn(double t)
{
    return cubicCurve(0.42, 0, 1, 1, t);
}

PetPopFrame petPopFrame(double v, double rise)
{
    v = std::clamp(v, 0.0, 1.0);
    const double a = petEaseOut(v);
    PetPopFrame f;
    double opacity = 1;
    // Fades in over the first 12 percent, stays full, and fades out over the last quarter: v =
    // 0.06 and v = 0.875 both give 0.5.
    if (v < 0.12)
        opacity = v / 0.12;
    else if (v >= 0.75)
        opacity = 1 - (v - 0.75) / 0.25;
    f.opacity = std::clamp(opacity, 0.0, 1.0);
    // Starts 4 below the resting point and ends at -rise, so a rise of 30 moves from 4 to -30
    // while the scale grows from 0.7 to 1.
    f.dy = 4 - (rise + 4) * a;
    f.scale = 0.7 + 0.3 * a;
    return f;
}

// --- Weather city ---

std::optional<QJsonObject> petCityRecord(const QJsonObject &answer)
{
    const QJsonValue city = answer.value(QStringLiteral("city"));
    const QJsonValue lat = answer.value(QStringLiteral("lat"));
    const QJsonValue lon = answer.value(QStringLiteral("lon"));
    // The name is trimmed only for this check and stored as received. The country is not checked,
    // as a city is usable without it.
    if (!city.isString() || city.toString().trimmed().isEmpty() || !lat.isDouble() || !lon.isDouble())
        return std::nullopt;
    return QJsonObject { { QStringLiteral("city"), city }, { QStringLiteral("country"), answer.value(QStringLiteral("country")) },
        { QStringLiteral("lat"), lat }, { QStringLiteral("lon"), lon } };
}

std::optional<QString> petServerWeather(const std::optional<QJsonObject> &weather)
{
    if (!weather)
        return std::nullopt;
    const QString word = weather->value(QStringLiteral("weather")).toString();
    static const QStringList known { "clear", "cloudy", "rain", "snow" };
    // An unknown word counts as an answer and gives clear, whereas no answer at all gives nullopt,
    // which lets petScene fall back to its own weather.
    return known.contains(word) ? word : QStringLiteral("clear");
}

QString petCityLabel(const std::optional<QJsonObject> &city, const std::optional<QJsonObject> &weather)
{
    if (!city)
        return textFor(QStringLiteral("pet_city_btn"));
    const QString name = city->value(QStringLiteral("city")).toString();
    const QJsonValue temp = weather ? weather->value(QStringLiteral("temp")) : QJsonValue();
    // Without a usable temperature the label is just the name, so it can be shown before any
    // weather has arrived.
    if (!temp.isDouble() || !std::isfinite(temp.toDouble()))
        return name;
    // Converting to an integer also drops a negative zero, so -0.4 reads as 0 without a minus
    // sign.
    const qint64 rounded = qint64(std::round(temp.toDouble()));
    return name + QStringLiteral(" · ") + localizeDigits(QVariant(rounded)) + QStringLiteral("°");
}
