/*
 * Turns the JSON map of a pet into typed values, and into the smaller PetSummary and PetLook
 * records. A PetState holds one shared, unchanging map, and its accessors look the value up again
 * on each call through lenient readers that replace a missing, null or wrongly typed value with a
 * fallback. Nested values take two steps, first the inner map and then its value, so a damaged
 * inner map reads like an empty one. PetSummary::fromJson uses a second, strict set of readers
 * that throw std::invalid_argument instead. The default record and the key lists are built once,
 * on first use, and shared from then on.
 */
#include "pet/pet_state.h"

#include "ui/values/json_values.h"

#include <QJsonArray>
#include <algorithm>
#include <cmath>
#include <limits>
#include <stdexcept>

namespace {

// Takes one byte as one character, so the names passed here have to stay plain ASCII or Latin-1.
QString petKey(const char *name)
{
    return QString::fromLatin1(name);
}

// A text slot: text or none. Any other type reads as none, as a missing value does, so a record
// with an odd value still draws.
std::optional<QString> petTextSlot(const QJsonValue &value)
{
    if (!value.isString())
        return std::nullopt;
    // An empty text still counts as text, so petTextSlotOr returns it unchanged and does not use
    // its fallback.
    return value.toString();
}

QString petTextSlotOr(const QJsonValue &value, const QString &fallback)
{
    return petTextSlot(value).value_or(fallback);
}

// True for the JSON value true alone: the number 1 and the text "true" both read as false.
bool petIsTrue(const QJsonValue &value)
{
    return value.isBool() && value.toBool();
}

// These values are not merged into other records. A record without needs therefore reads food as 0
// through need(), not as the 80 given here. Several accessors repeat a value from here as their
// own fallback (bond 30, mood_pct 50, stage 1, stage_count 6), so change both places together.
QJsonObject petBuildDefaults()
{
    // An explicit null keeps its key in the map and in the JSON text, whereas inserting an
    // undefined value would remove the key.
    const QJsonValue null(QJsonValue::Null);
    QJsonObject look { { petKey("theme"), petKey("auto") }, { petKey("hat"), null }, { petKey("face"), null },
        { petKey("neck"), null } };
    QJsonObject traits { { petKey("bond"), 30 }, { petKey("closeness"), petKey("friendly") },
        { petKey("style"), petKey("new") }, { petKey("rhythm"), null }, { petKey("teased"), false } };
    QJsonObject food { { petKey("want"), petKey("brezel") }, { petKey("options"), QJsonArray() } };
    QJsonObject feel { { petKey("tired"), 0 }, { petKey("pale"), 0 }, { petKey("cranky"), false },
        { petKey("groggy"), false }, { petKey("dirt"), 0 } };
    QJsonObject needs { { petKey("learn"), 60 }, { petKey("fun"), 60 }, { petKey("food"), 80 }, { petKey("rest"), 90 },
        { petKey("clean"), 90 } };
    QJsonObject wants { { petKey("code"), petKey("happy") }, { petKey("question"), false }, { petKey("tired"), null },
        { petKey("craves"), null } };
    QJsonObject themes { { petKey("auto"), 1 }, { petKey("sky"), 1 }, { petKey("meadow"), 2 }, { petKey("sunset"), 3 },
        { petKey("night"), 4 }, { petKey("galaxy"), 5 } };
    QJsonObject unlock { { petKey("theme"), themes }, { petKey("hat"), QJsonObject() },
        { petKey("face"), QJsonObject() }, { petKey("neck"), QJsonObject() } };
    return QJsonObject {
        { petKey("name"), petKey("Quori") },
        { petKey("look"), look },
        { petKey("stage"), 1 },
        { petKey("stage_count"), 6 },
        { petKey("growth"), 0 },
        { petKey("mood_pct"), 50 },
        { petKey("traits"), traits },
        { petKey("food"), food },
        { petKey("asleep"), false },
        { petKey("feel"), feel },
        { petKey("stage_from"), 0 },
        { petKey("stage_to"), 150 },
        { petKey("progress"), 0 },
        { petKey("age_days"), 0 },
        { petKey("needs"), needs },
        { petKey("mood"), petKey("ok") },
        { petKey("wants"), wants },
        { petKey("langs"), QJsonArray() },
        { petKey("asked_total"), 0 },
        { petKey("correct_total"), 0 },
        { petKey("grew_from"), null },
        { petKey("unlock"), unlock },
    };
}

} // namespace

QJsonObject petMapOf(const QJsonValue &value)
{
    return value.isObject() ? value.toObject() : QJsonObject();
}

QJsonObject petMapOrEmpty(const QJsonValue &value)
{
    return petMapOf(value);
}

double petNum(const QJsonValue &value, double fallback)
{
    if (value.isDouble())
        return value.toDouble();
    if (value.isString()) {
        bool ok = false;
        const double d = value.toString().trimmed().toDouble(&ok);
        return ok && std::isfinite(d) ? d : fallback;
    }
    return fallback;
}

qint64 petInt(const QJsonValue &value, qint64 fallback)
{
    if (value.isDouble())
        return asWhole(value, wholeInt64Range).value_or(fallback);
    if (value.isString()) {
        bool ok = false;
        // A text beyond the qint64 range fails here too and gives the fallback. With base 10
        // fixed, "010" is ten and "0x10" does not parse.
        const qint64 n = value.toString().trimmed().toLongLong(&ok, 10);
        return ok ? n : fallback;
    }
    return fallback;
}

// storedMap removes these keys. The default record holds grew_from as a null, so its stored form
// is one key shorter than its map.
const QStringList &PetState::eventKeys()
{
    static const QStringList keys { petKey("ate"), petKey("right"), petKey("gift"), petKey("washed"),
        petKey("grew_from") };
    return keys;
}

// Allocates a new map for each construction, and that pointer is what isSameRecord compares.
// Copies share it, while a PetState that has been moved from holds no map, so its accessors must
// not be called until it is assigned again.
PetState::PetState(QJsonObject map)
    : m_map(std::make_shared<const QJsonObject>(std::move(map)))
{ }

const PetState &PetState::defaults()
{
    static const PetState state(petBuildDefaults());
    return state;
}

// The first entry orders the keys of the pet map itself; the others are named by the path to a
// nested map, with a dot between levels as in "unlock.theme". The lists also place keys that the
// default record lacks: skin, gift_ready and the species inside look.
const PetKeyOrders &PetState::keyOrders()
{
    static const PetKeyOrders orders {
        { QString(),
            { petKey("name"), petKey("look"), petKey("skin"), petKey("stage"), petKey("stage_count"), petKey("growth"),
                petKey("mood_pct"), petKey("traits"), petKey("food"), petKey("asleep"), petKey("feel"),
                petKey("stage_from"), petKey("stage_to"), petKey("progress"), petKey("age_days"), petKey("needs"),
                petKey("mood"), petKey("wants"), petKey("langs"), petKey("asked_total"), petKey("correct_total"),
                petKey("grew_from"), petKey("unlock"), petKey("gift_ready") } },
        { petKey("look"), { petKey("theme"), petKey("hat"), petKey("face"), petKey("neck"), petKey("species") } },
        { petKey("traits"),
            { petKey("bond"), petKey("closeness"), petKey("style"), petKey("rhythm"), petKey("teased") } },
        { petKey("food"), { petKey("want"), petKey("options") } },
        { petKey("feel"), { petKey("tired"), petKey("pale"), petKey("cranky"), petKey("groggy"), petKey("dirt") } },
        { petKey("needs"), { petKey("learn"), petKey("fun"), petKey("food"), petKey("rest"), petKey("clean") } },
        { petKey("wants"), { petKey("code"), petKey("question"), petKey("tired"), petKey("craves") } },
        { petKey("unlock"), { petKey("theme"), petKey("hat"), petKey("face"), petKey("neck") } },
        { petKey("unlock.theme"),
            { petKey("auto"), petKey("sky"), petKey("meadow"), petKey("sunset"), petKey("night"), petKey("galaxy") } },
    };
    return orders;
}

// QJsonObject keeps its keys sorted by name, so the wanted order has to be passed along
// separately. Event keys present in the map are passed on as well; storedMap is the form without
// them.
QByteArray PetState::toJsonText() const
{
    return petJsonText(map(), keyOrders());
}

QJsonObject PetState::storedMap() const
{
    // The copy shares its data until the first removal detaches it, so this record and its other
    // copies keep their event keys. Removing a key that is not there does nothing.
    QJsonObject copy = map();
    for (const QString &k : eventKeys())
        copy.remove(k);
    return copy;
}

QJsonObject PetState::traits() const
{
    return petMapOf(map().value(petKey("traits")));
}
double PetState::bond() const
{
    return petNum(traits().value(petKey("bond")), 30);
}
QString PetState::closeness() const
{
    return petTextSlotOr(traits().value(petKey("closeness")), petKey("friendly"));
}
bool PetState::isTeased() const
{
    return petIsTrue(traits().value(petKey("teased")));
}
// None stands for a missing rhythm and for the null of the default record alike.
std::optional<QString> PetState::rhythm() const
{
    return petTextSlot(traits().value(petKey("rhythm")));
}
QString PetState::style() const
{
    return petTextSlotOr(traits().value(petKey("style")), petKey("new"));
}

QJsonObject PetState::feel() const
{
    return petMapOf(map().value(petKey("feel")));
}
double PetState::dirt() const
{
    return petNum(feel().value(petKey("dirt")));
}
bool PetState::isGroggy() const
{
    return petIsTrue(feel().value(petKey("groggy")));
}
bool PetState::isCranky() const
{
    return petIsTrue(feel().value(petKey("cranky")));
}
double PetState::tiredness() const
{
    return petNum(feel().value(petKey("tired")));
}
double PetState::pale() const
{
    return petNum(feel().value(petKey("pale")));
}

bool PetState::isAsleep() const
{
    return petIsTrue(map().value(petKey("asleep")));
}
double PetState::moodPct() const
{
    return petNum(map().value(petKey("mood_pct")), 50);
}
QString PetState::mood() const
{
    return petTextSlotOr(map().value(petKey("mood")), petKey("ok"));
}
QJsonObject PetState::needs() const
{
    return petMapOf(map().value(petKey("needs")));
}

double PetState::need(const QString &name) const
{
    // The mood percentage lies beside needs in the map, not inside it; without this branch the
    // default record would give 0 for "mood" instead of 50.
    if (name == QLatin1String("mood"))
        return moodPct();
    return petNum(needs().value(name));
}

int PetState::stage() const
{
    // Clamped while still 64 bits wide, so the cast to int cannot overflow: 0 gives 1, and 9 gives
    // 6. The upper bound is the fixed 6, not stageCount().
    return int(std::clamp<qint64>(petInt(map().value(petKey("stage")), 1), 1, 6));
}

int PetState::stageCount() const
{
    // Limited to the range of int just to make the cast well defined. Zero and negative counts
    // pass through, so a caller that divides by the count has to check it.
    return int(std::clamp<qint64>(petInt(map().value(petKey("stage_count")), 6), std::numeric_limits<int>::min(),
        std::numeric_limits<int>::max()));
}

double PetState::growth() const
{
    return petNum(map().value(petKey("growth")));
}

std::optional<qint64> PetState::stageTo() const
{
    const QJsonValue v = map().value(petKey("stage_to"));
    if (!v.isDouble() && !v.isString())
        return std::nullopt;
    // The lowest qint64 serves as the mark for "could not be read", which lets a real 0 through as
    // a value. The number 150 and the text "150" both give 150, while "abc" gives none; a value
    // equal to the mark itself would also read as none.
    constexpr qint64 unread = std::numeric_limits<qint64>::min();
    const qint64 n = petInt(v, unread);
    return n == unread ? std::nullopt : std::optional<qint64>(n);
}

double PetState::progress() const
{
    return petNum(map().value(petKey("progress")));
}
qint64 PetState::ageDays() const
{
    return petInt(map().value(petKey("age_days")));
}
qint64 PetState::correctTotal() const
{
    return petInt(map().value(petKey("correct_total")));
}

// Reads like stageTo, with none for a null or unreadable value. Since storedMap drops grew_from, a
// record rebuilt from a stored map gives none here.
std::optional<qint64> PetState::grewFrom() const
{
    const QJsonValue v = map().value(petKey("grew_from"));
    if (!v.isDouble() && !v.isString())
        return std::nullopt;
    constexpr qint64 unread = std::numeric_limits<qint64>::min();
    const qint64 n = petInt(v, unread);
    return n == unread ? std::nullopt : std::optional<qint64>(n);
}

QString PetState::name() const
{
    return petTextSlotOr(map().value(petKey("name")), petKey("Quori"));
}
QJsonObject PetState::look() const
{
    return petMapOf(map().value(petKey("look")));
}
QString PetState::theme() const
{
    return petTextSlotOr(look().value(petKey("theme")), petKey("auto"));
}
std::optional<QString> PetState::hat() const
{
    return petTextSlot(look().value(petKey("hat")));
}
std::optional<QString> PetState::face() const
{
    return petTextSlot(look().value(petKey("face")));
}
std::optional<QString> PetState::neck() const
{
    return petTextSlot(look().value(petKey("neck")));
}
std::optional<QString> PetState::skin() const
{
    return petTextSlot(map().value(petKey("skin")));
}
// The default record has no species, so its "panda" comes from this fallback.
QString PetState::species() const
{
    return petTextSlotOr(look().value(petKey("species")), petKey("panda"));
}

// A record without a wanted food gives an empty text, not the "brezel" of the default record.
QString PetState::wantedFood() const
{
    return petTextSlotOr(petMapOf(map().value(petKey("food"))).value(petKey("want")), QString());
}

QStringList PetState::foodOptions() const
{
    QStringList out;
    // A value that is no array turns into an empty one, so the loop simply does not run. Elements
    // that are not text are skipped and the rest keep their order.
    for (const QJsonValue &v : petMapOf(map().value(petKey("food"))).value(petKey("options")).toArray())
        if (v.isString())
            out << v.toString();
    return out;
}

// Three answers: true, false, and none when the record says nothing about it. The key is an event
// key, so a record rebuilt from a stored map gives none; callers must not treat that as false.
std::optional<bool> PetState::isRightFood() const
{
    const QJsonValue v = map().value(petKey("right"));
    if (!v.isBool())
        return std::nullopt;
    return v.toBool();
}

// Unlike gift, which giftKind reads, gift_ready is not an event key and so survives storedMap.
bool PetState::giftReady() const
{
    return petIsTrue(map().value(petKey("gift_ready")));
}
std::optional<QString> PetState::giftKind() const
{
    return petTextSlot(map().value(petKey("gift")));
}

QString PetState::wantCode() const
{
    return petTextSlotOr(petMapOf(map().value(petKey("wants"))).value(petKey("code")), petKey("happy"));
}

bool PetState::wantsQuestion() const
{
    return petIsTrue(petMapOf(map().value(petKey("wants"))).value(petKey("question")));
}

// The raw value is handed over, so PetTitle::fromJson has to cope with a null or undefined one;
// the default record holds a null here.
std::optional<PetTitle> PetState::cravesTopic() const
{
    return PetTitle::fromJson(petMapOf(map().value(petKey("wants"))).value(petKey("craves")));
}

std::optional<PetTitle> PetState::tiredTopic() const
{
    return PetTitle::fromJson(petMapOf(map().value(petKey("wants"))).value(petKey("tired")));
}

QList<QJsonObject> PetState::langs() const
{
    QList<QJsonObject> out;
    for (const QJsonValue &v : map().value(petKey("langs")).toArray())
        if (v.isObject())
            out << v.toObject();
    return out;
}

QJsonObject PetState::unlock() const
{
    return petMapOf(map().value(petKey("unlock")));
}

// An item whose number cannot be read stays in the result with 0 and is not dropped. QMap sorts by
// item name, so the default themes come out as auto 1, galaxy 5, meadow 2, night 4, sky 1, sunset
// 3. An unknown kind gives an empty map.
QMap<QString, qint64> PetState::unlock(const QString &kind) const
{
    QMap<QString, qint64> out;
    const QJsonObject items = petMapOf(unlock().value(kind));
    for (auto it = items.begin(); it != items.end(); ++it)
        out.insert(it.key(), petInt(it.value()));
    return out;
}

// --- PetSummary ---

namespace {

// Being marked as never returning, it lets the strict readers go on after a failed check without a
// return of their own, as petStoredInt does before it dereferences its number.
[[noreturn]] void petWrongType(const char *field)
{
    throw std::invalid_argument(std::string("stored pet summary: ") + field + " has the wrong type");
}

bool petAbsent(const QJsonValue &v)
{
    return v.isUndefined() || v.isNull();
}

// Stricter than petInt: the text "3" throws here, where petInt would give 3. A missing or null
// field still gets the fallback.
qint64 petStoredInt(const QJsonObject &map, const char *field, qint64 fallback)
{
    const QJsonValue v = map.value(QLatin1String(field));
    if (petAbsent(v))
        return fallback;
    if (!v.isDouble())
        petWrongType(field);
    const std::optional<qint64> n = asWhole(v, wholeInt64Range);
    if (!n)
        petWrongType(field);
    return *n;
}

std::optional<QString> petStoredText(const QJsonObject &map, const char *field)
{
    const QJsonValue v = map.value(QLatin1String(field));
    if (petAbsent(v))
        return std::nullopt;
    if (!v.isString())
        petWrongType(field);
    return v.toString();
}

// Writing null for none keeps the key in the object, so toJson gives all nine keys, and
// petStoredText reads the null back as none.
QJsonValue petOrNull(const std::optional<QString> &text)
{
    return text ? QJsonValue(*text) : QJsonValue(QJsonValue::Null);
}

} // namespace

// Goes through the accessors, so fallbacks are already filled in and the stage lies within 1 to 6.
// The user id has to come from the caller, as no accessor reads one from the pet map.
PetSummary PetSummary::of(const PetState &state, qint64 userId)
{
    PetSummary s;
    s.uid = userId;
    s.species = state.species();
    s.skin = state.skin();
    s.hat = state.hat();
    s.face = state.face();
    s.neck = state.neck();
    s.stage = state.stage();
    s.asleep = state.isAsleep();
    s.name = state.name();
    return s;
}

std::optional<PetSummary> PetSummary::fromJson(const QJsonValue &value)
{
    if (!value.isObject())
        return std::nullopt;
    const QJsonObject map = value.toObject();
    PetSummary s;
    s.uid = petStoredInt(map, "uid", 0);
    s.species = petStoredText(map, "species").value_or(petKey("panda"));
    s.skin = petStoredText(map, "skin");
    s.hat = petStoredText(map, "hat");
    s.face = petStoredText(map, "face");
    s.neck = petStoredText(map, "neck");
    const qint64 stage = petStoredInt(map, "stage", 1);
    // Guards the narrowing below: 4294967297 would otherwise typically turn into stage 1. Values
    // inside the int range are kept as stored, so a 9 stays 9 here, although PetState::stage()
    // would give 6.
    if (stage < std::numeric_limits<int>::min() || stage > std::numeric_limits<int>::max())
        petWrongType("stage");
    s.stage = int(stage);
    // The one field read leniently: a wrong type counts as awake and does not throw.
    s.asleep = petIsTrue(map.value(petKey("asleep")));
    s.name = petStoredText(map, "name").value_or(petKey("Quori"));
    return s;
}

const QStringList &PetSummary::jsonKeys()
{
    static const QStringList keys { petKey("uid"), petKey("species"), petKey("skin"), petKey("hat"), petKey("face"),
        petKey("neck"), petKey("stage"), petKey("asleep"), petKey("name") };
    return keys;
}

QJsonObject PetSummary::toJson() const
{
    return QJsonObject { { petKey("uid"), uid }, { petKey("species"), species }, { petKey("skin"), petOrNull(skin) },
        { petKey("hat"), petOrNull(hat) }, { petKey("face"), petOrNull(face) }, { petKey("neck"), petOrNull(neck) },
        { petKey("stage"), stage }, { petKey("asleep"), asleep }, { petKey("name"), name } };
}

QByteArray PetSummary::toJsonText() const
{
    // The summary has no nested maps, so a single key order is enough.
    return petJsonText(toJson(), { { QString(), jsonKeys() } });
}

PetLook PetLook::of(const PetState &state, const QString &talkLang)
{
    // Filled by position, so this list must follow the field order of PetLook. Skin, hat, face and
    // neck share one type, and swapping two of them would still compile.
    return PetLook { state.species(), state.skin(), state.hat(), state.face(), state.neck(), state.stage(), talkLang };
}
