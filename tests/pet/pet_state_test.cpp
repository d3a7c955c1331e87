/*
 * Exercises the pet record from stored JSON to what is shown and heard: JSON goes into PetState,
 * typed readers, PetSummary and PetLook take values out, and applyPetEvent turns one record into
 * the next. Most tests are data driven: a slot ending in _data fills a table, and the slot of the
 * same name runs once per row. Records are built from short JSON literals and compared through the
 * readers or the raw map, so that both a wrong value and a wrongly present key show up. The spoken
 * lines, the tips and the sound table are checked as plain lookups. The tests share no state, so
 * their order does not matter.
 */
#include "pet/pet_reducer.h"
#include "pet/pet_pages.h"
#include "support/qv_test.h"

#include <QJsonArray>
#include <QJsonDocument>

namespace {

// Text that fails to parse, or whose top level is not an object, gives an empty object with no
// error. A typo in a test literal therefore acts like an empty record and shows up only as a wrong
// expected value.
QJsonObject obj(const char *json)
{
    return QJsonDocument::fromJson(QByteArray(json)).object();
}

// Takes the stored map itself rather than need(), so a test sees what was written and not a
// reader's default.
QJsonObject needsOf(const PetState &s)
{
    return s.map().value(QStringLiteral("needs")).toObject();
}

double needAfter(const PetState &s, const char *key)
{
    return needsOf(s).value(QLatin1String(key)).toDouble();
}

// Scans the raw text because QJsonObject keeps its keys sorted, so parsing would lose the written
// order. It expects an object at the top and no line breaks before the keys. For
// {"b":{"x":1},"a":2} it returns b, a: x sits at depth 2 and is skipped.
QStringList topKeysOf(const QByteArray &text)
{
    // The order of the top-level keys as written in the text.
    QStringList keys;
    int depth = 0;
    bool inString = false;
    QString current;
    bool readingKey = false;
    for (int i = 0; i < text.size(); ++i) {
        const char c = text.at(i);
        // Inside a string only the escape and the closing quote matter. Brackets and commas there
        // are text, and counting them would upset depth.
        if (inString) {
            if (c == '\\') {
                // Steps over the escaped character, so that \" does not end the string. Neither
                // the backslash nor that character is added to current.
                ++i;
                continue;
            }
            if (c == '"') {
                inString = false;
                // Only a string marked as a key when it opened is kept; string values pass through
                // here too and are dropped.
                if (readingKey)
                    keys << current;
                readingKey = false;
            } else if (readingKey) {
                current += QLatin1Char(c);
            }
            continue;
        }
        if (c == '"') {
            inString = true;
            // A key at depth 1 follows '{' or ','.
            int j = i - 1;
            while (j >= 0 && text.at(j) == ' ')
                --j;
            // A string value follows ':' and so fails this test, while a nested key or array item
            // fails on depth. The j >= 0 check covers a quote that is the first character of the
            // text.
            readingKey = depth == 1 && j >= 0 && (text.at(j) == '{' || text.at(j) == ',');
            current.clear();
        } else if (c == '{' || c == '[') {
            ++depth;
        } else if (c == '}' || c == ']') {
            --depth;
        }
    }
    return keys;
}

} // namespace

// The pet record's readers, its summary and look, the reducer, and the pet's lines and tips.
class PetStateTest : public QObject {
    Q_OBJECT
private Q_SLOTS:
    // Qt Test finds the table by name: readers_data runs first and readers then runs once per row.
    // Renaming one without the other leaves the test without its rows.
    void readers_data();
    void readers();
    void wrongTypedSlotsReadAsNone();
    void coercion_data();
    void coercion();
    void defaultsAndSummaryKeyOrder();
    void summaryFromStoredText_data();
    void summaryFromStoredText();
    void copiesAreOneRecord();

    void reducer_data();
    void reducer();
    void reducerStripsEventKeysAndKeepsTheInput();
    void reducerCustomize();
    void reducerReadsNeedsGivenAsText();

    void lines_data();
    void lines();
    void wishesHaveTheirOwnLines();
    void foodsAndThanks();
    void tips_data();
    void tips();
    void soundTable();
};

// Each row holds a record, the name of a reader as text, and the value it must give. An invalid
// QVariant() stands for a reader that returns no value, which is not the same as 0 or an empty
// string.
void PetStateTest::readers_data()
{
    QTest::addColumn<QJsonObject>("map");
    QTest::addColumn<QString>("reader");
    QTest::addColumn<QVariant>("expected");
    const QJsonObject empty;
    // These rows fix what a record with no keys reads as. That differs from PetState::defaults():
    // the food need reads 0 here, while defaults() stores 80.
    QTest::newRow("empty: stage 1") << empty << "stage" << QVariant(1);
    QTest::newRow("empty: panda") << empty << "species" << QVariant(QStringLiteral("panda"));
    QTest::newRow("empty: mood 50") << empty << "moodPct" << QVariant(50.0);
    QTest::newRow("empty: food need 0") << empty << "need:food" << QVariant(0.0);
    QTest::newRow("empty: learn need 0") << empty << "need:learn" << QVariant(0.0);
    QTest::newRow("empty: bond 30") << empty << "bond" << QVariant(30.0);
    QTest::newRow("empty: awake") << empty << "asleep" << QVariant(false);
    QTest::newRow("empty: no wanted food") << empty << "wantedFood" << QVariant(QString());
    QTest::newRow("empty: name") << empty << "name" << QVariant(QStringLiteral("Quori"));
    QTest::newRow("empty: theme") << empty << "theme" << QVariant(QStringLiteral("auto"));
    QTest::newRow("empty: stage count") << empty << "stageCount" << QVariant(6);
    QTest::newRow("empty: want code") << empty << "wantCode" << QVariant(QStringLiteral("happy"));
    QTest::newRow("empty: closeness") << empty << "closeness" << QVariant(QStringLiteral("friendly"));
    QTest::newRow("empty: style") << empty << "style" << QVariant(QStringLiteral("new"));
    // The stage is held to 1 through 6: 0 reads as 1 and 9 reads as 6. Text holding a number
    // counts, and a fraction is cut, so 2.9 gives 2.
    QTest::newRow("stage 0") << obj(R"({"stage":0})") << "stage" << QVariant(1);
    QTest::newRow("stage 9") << obj(R"({"stage":9})") << "stage" << QVariant(6);
    QTest::newRow("stage \"3\"") << obj(R"({"stage":"3"})") << "stage" << QVariant(3);
    QTest::newRow("stage 2.9") << obj(R"({"stage":2.9})") << "stage" << QVariant(2);
    // The mood need has its own source: mood_pct 71 wins and the 5 stored under needs is ignored.
    QTest::newRow("need mood is mood_pct")
        << obj(R"({"mood_pct":71,"needs":{"mood":5}})") << "need:mood" << QVariant(71.0);
    QTest::newRow("bond \"45\"") << obj(R"({"traits":{"bond":"45"}})") << "bond" << QVariant(45.0);
    // A bool is not taken as a number, so true gives the default 30 and not 1.
    QTest::newRow("bond true") << obj(R"({"traits":{"bond":true}})") << "bond" << QVariant(30.0);
    // 0 is a stored value and must stay apart from absent; the two rows below show that a missing
    // key and a null both read as none.
    QTest::newRow("grew_from 0") << obj(R"({"grew_from":0})") << "grewFrom" << QVariant(0);
    QTest::newRow("grew_from absent") << empty << "grewFrom" << QVariant();
    QTest::newRow("grew_from null") << obj(R"({"grew_from":null})") << "grewFrom" << QVariant();
    // Flags need a real JSON bool. The text "true" and the number 1 both read as false, unlike
    // numbers, where text is accepted.
    QTest::newRow("asleep \"true\" is awake") << obj(R"({"asleep":"true"})") << "asleep" << QVariant(false);
    QTest::newRow("cranky 1 is not") << obj(R"({"feel":{"cranky":1}})") << "cranky" << QVariant(false);
    QTest::newRow("needs not a map") << obj(R"({"needs":[1,2]})") << "need:food" << QVariant(0.0);
    QTest::newRow("stage_to text") << obj(R"({"stage_to":"200"})") << "stageTo" << QVariant(200);
    QTest::newRow("stage_to absent") << empty << "stageTo" << QVariant();
    // Entries that are not text are dropped and the rest keep their order, so the 3 vanishes
    // between tea and pie.
    QTest::newRow("food options as texts")
        << obj(R"({"food":{"options":["tea",3,"pie"]}})") << "foodOptions" << QVariant(QStringList { "tea", "pie" });
    QTest::newRow("wants question") << obj(R"({"wants":{"question":true}})") << "wantsQuestion" << QVariant(true);
    QTest::newRow("craves topic") << obj(R"({"wants":{"craves":{"fa":"ف","en":"Perfect","de":"Perfekt"}}})")
                                  << "craves:de" << QVariant(QStringLiteral("Perfekt"));
    QTest::newRow("tired topic absent") << empty << "tired:en" << QVariant();
    QTest::newRow("unlock theme night") << PetState::defaults().map() << "unlock:theme:night" << QVariant(4);
}

// Turns the reader's name from the row into a call. A name with a colon carries an argument, cut
// off by the length of its prefix: need:food passes food, and craves:de asks the topic for its
// German text.
void PetStateTest::readers()
{
    QFETCH(QJsonObject, map);
    QFETCH(QString, reader);
    QFETCH(QVariant, expected);
    const PetState s(map);
    // Stays invalid until a branch fills it. Some rows expect an invalid value, so without the
    // failing last branch a misspelt reader name could pass such a row unnoticed.
    QVariant got;
    const auto opt = [](const auto &o) { return o ? QVariant::fromValue(*o) : QVariant(); };
    if (reader == QLatin1String("stage"))
        got = s.stage();
    else if (reader == QLatin1String("species"))
        got = s.species();
    else if (reader == QLatin1String("moodPct"))
        got = s.moodPct();
    else if (reader.startsWith(QLatin1String("need:")))
        got = s.need(reader.mid(5));
    else if (reader == QLatin1String("bond"))
        got = s.bond();
    else if (reader == QLatin1String("asleep"))
        got = s.isAsleep();
    else if (reader == QLatin1String("cranky"))
        got = s.isCranky();
    else if (reader == QLatin1String("wantedFood"))
        got = s.wantedFood();
    else if (reader == QLatin1String("name"))
        got = s.name();
    else if (reader == QLatin1String("theme"))
        got = s.theme();
    else if (reader == QLatin1String("stageCount"))
        got = s.stageCount();
    else if (reader == QLatin1String("wantCode"))
        got = s.wantCode();
    else if (reader == QLatin1String("closeness"))
        got = s.closeness();
    else if (reader == QLatin1String("style"))
        got = s.style();
    else if (reader == QLatin1String("grewFrom"))
        got = s.grewFrom() ? QVariant(int(*s.grewFrom())) : QVariant();
    else if (reader == QLatin1String("stageTo"))
        got = s.stageTo() ? QVariant(int(*s.stageTo())) : QVariant();
    else if (reader == QLatin1String("foodOptions"))
        got = s.foodOptions();
    else if (reader == QLatin1String("wantsQuestion"))
        got = s.wantsQuestion();
    else if (reader.startsWith(QLatin1String("craves:")))
        got = s.cravesTopic() ? QVariant(s.cravesTopic()->pick(reader.mid(7))) : QVariant();
    else if (reader.startsWith(QLatin1String("tired:")))
        got = s.tiredTopic() ? QVariant(s.tiredTopic()->pick(reader.mid(6))) : QVariant();
    else if (reader == QLatin1String("unlock:theme:night"))
        got = int(s.unlock(QStringLiteral("theme")).value(QStringLiteral("night")));
    else
        QFAIL(qPrintable(reader));
    Q_UNUSED(opt);
    QCOMPARE(got, expected);
}

// The painters read these every frame: a server slip (a number where a name belongs) must not
// throw; such a slot reads as none, or as the reader's default.
void PetStateTest::wrongTypedSlotsReadAsNone()
{
    // Every slot here holds the wrong JSON type on purpose: numbers, lists, maps or text where
    // something else belongs. The raw literal spans lines, and its line breaks are harmless
    // whitespace between keys.
    const PetState s(obj(R"({"name":5,"skin":{"x":1},"look":{"hat":3,"face":true,"neck":[1],"species":7,"theme":2},
        "food":{"want":12},"right":"yes","gift":4,"traits":{"rhythm":9,"closeness":1,"style":false},
        "wants":{"code":3,"craves":"Perfekt"}})"));
    QCOMPARE(s.hat(), std::nullopt);
    QCOMPARE(s.face(), std::nullopt);
    QCOMPARE(s.neck(), std::nullopt);
    QCOMPARE(s.skin(), std::nullopt);
    QCOMPARE(s.species(), QStringLiteral("panda"));
    QCOMPARE(s.theme(), QStringLiteral("auto"));
    QCOMPARE(s.wantedFood(), QString());
    // The text "yes" must give none and not false, because false is a real answer: it means a food
    // was eaten that was not the wanted one.
    QCOMPARE(s.isRightFood(), std::nullopt);
    QCOMPARE(s.giftKind(), std::nullopt);
    QCOMPARE(s.rhythm(), std::nullopt);
    QCOMPARE(s.closeness(), QStringLiteral("friendly"));
    QCOMPARE(s.style(), QStringLiteral("new"));
    QCOMPARE(s.wantCode(), QStringLiteral("happy"));
    QVERIFY(!s.cravesTopic());
    QCOMPARE(s.name(), QStringLiteral("Quori"));
    // The summary and the look are built from the same bad record, to show that they too end up
    // with the defaults and carry no wrong type further.
    const PetSummary summary = PetSummary::of(s, 3);
    QCOMPARE(summary.name, QStringLiteral("Quori"));
    QCOMPARE(summary.hat, std::nullopt);
    const PetLook look = PetLook::of(s, QStringLiteral("en"));
    QCOMPARE(look.species, QStringLiteral("panda"));
    QCOMPARE(look.talkLang, QStringLiteral("en"));
}

// The tests pass -1 as the fallback, so -1 in a column means that the value was refused. No row
// holds -1 as its input, which keeps the two cases apart.
void PetStateTest::coercion_data()
{
    QTest::addColumn<QJsonValue>("value");
    QTest::addColumn<double>("num");
    QTest::addColumn<qint64>("integer");
    QTest::newRow("number") << QJsonValue(7.9) << 7.9 << qint64(7);
    // The fraction is cut toward zero, so -2.5 gives -2; rounding down would give -3.
    QTest::newRow("negative") << QJsonValue(-2.5) << -2.5 << qint64(-2);
    QTest::newRow("text integer") << QJsonValue(QStringLiteral("12")) << 12.0 << qint64(12);
    // Number and text differ here: the number 7.9 is cut to 7, but the text "7.5" is no integer
    // text and gives the fallback, although petNum reads it as 7.5.
    QTest::newRow("text real") << QJsonValue(QStringLiteral("7.5")) << 7.5 << qint64(-1);
    QTest::newRow("text word") << QJsonValue(QStringLiteral("x")) << -1.0 << qint64(-1);
    // Qt's text to double conversion accepts "nan", so the parse alone is not enough. A NaN let
    // through would make every later range comparison false.
    QTest::newRow("text nan") << QJsonValue(QStringLiteral("nan")) << -1.0 << qint64(-1);
    QTest::newRow("bool") << QJsonValue(true) << -1.0 << qint64(-1);
    QTest::newRow("null") << QJsonValue(QJsonValue::Null) << -1.0 << qint64(-1);
    // 1e300 is a valid double but far outside qint64, where a plain cast is undefined behaviour.
    // The integer reader has to refuse it before converting.
    QTest::newRow("huge") << QJsonValue(1e300) << 1e300 << qint64(-1);
}

void PetStateTest::coercion()
{
    QFETCH(QJsonValue, value);
    QFETCH(double, num);
    QFETCH(qint64, integer);
    QCOMPARE(petNum(value, -1), num);
    QCOMPARE(petInt(value, -1), integer);
    QVERIFY(petMapOf(value).isEmpty());
    // None of the rows holds a map, so both calls start from an empty one. Inserting into the
    // writable map and asking again shows that the insert does not leak into what petMapOf returns
    // next.
    QJsonObject writable = petMapOrEmpty(value);
    writable.insert(QStringLiteral("k"), 1);
    QVERIFY(petMapOf(value).isEmpty());
}

void PetStateTest::defaultsAndSummaryKeyOrder()
{
    // This is the order in the written text, not alphabetical order, so it must be checked on the
    // bytes. Adding, moving or removing a default key means changing this list as well.
    const QStringList tableOrder { "name", "look", "stage", "stage_count", "growth", "mood_pct", "traits", "food",
        "asleep", "feel", "stage_from", "stage_to", "progress", "age_days", "needs", "mood", "wants", "langs",
        "asked_total", "correct_total", "grew_from", "unlock" };
    const QByteArray defaultsText = PetState::defaults().toJsonText();
    QCOMPARE(topKeysOf(defaultsText), tableOrder);
    // The substring checks also fix the order of the inner keys, the lack of spaces, and that an
    // unset item is written as null rather than left out.
    QVERIFY(defaultsText.contains(R"("look":{"theme":"auto","hat":null,"face":null,"neck":null})"));
    QVERIFY(defaultsText.contains(R"("needs":{"learn":60,"fun":60,"food":80,"rest":90,"clean":90})"));
    QVERIFY(defaultsText.contains(
        R"("unlock":{"theme":{"auto":1,"sky":1,"meadow":2,"sunset":3,"night":4,"galaxy":5},"hat":{},"face":{},"neck":{}})"));

    const PetSummary s = PetSummary::of(PetState::defaults(), 7);
    QCOMPARE(s.uid, 7);
    QCOMPARE(s.species, QStringLiteral("panda"));
    QCOMPARE(s.skin, std::nullopt);
    QCOMPARE(s.hat, std::nullopt);
    QCOMPARE(s.stage, 1);
    QCOMPARE(s.asleep, false);
    QCOMPARE(s.name, QStringLiteral("Quori"));
    QCOMPARE(s.toJsonText(),
        QByteArray(
            R"({"uid":7,"species":"panda","skin":null,"hat":null,"face":null,"neck":null,"stage":1,"asleep":false,"name":"Quori"})"));
    // Writing and reading back must give an equal summary, including the empty optionals, which
    // are stored as null.
    QCOMPARE(PetSummary::fromJson(s.toJson()), std::optional<PetSummary>(s));
}

// Three outcomes are kept apart: a value that is no map gives no summary, a map with a wrongly
// typed field throws, and a map with missing fields is filled with defaults.
void PetStateTest::summaryFromStoredText_data()
{
    QTest::addColumn<QByteArray>("text");
    QTest::addColumn<bool>("throws");
    QTest::addColumn<bool>("present");
    QTest::addColumn<qint64>("uid");
    QTest::addColumn<int>("stage");
    QTest::addColumn<QString>("name");
    // The uid 8.7 is cut to 8, but the stage 9 stays 9: the summary takes it as stored, while
    // PetState's reader limits it to 6.
    QTest::newRow("full") << QByteArray(R"({"uid":8.7,"species":"fox","stage":9,"asleep":true,"name":"Mo"})") << false
                          << true << qint64(8) << 9 << "Mo";
    // A stored uid beyond what a double holds exactly reads back as it was written.
    QTest::newRow("uid 2^53 + 1") << QByteArray(R"({"uid":9007199254740993})") << false << true
                                  << qint64(9007199254740993) << 1 << "Quori";
    QTest::newRow("largest uid") << QByteArray(R"({"uid":9223372036854775807})") << false << true
                                 << qint64(9223372036854775807) << 1 << "Quori";
    QTest::newRow("missing fields") << QByteArray("{}") << false << true << qint64(0) << 1 << "Quori";
    QTest::newRow("not a map") << QByteArray("[1]") << false << false << qint64(0) << 0 << "";
    QTest::newRow("uid as text") << QByteArray(R"({"uid":"8"})") << true << false << qint64(0) << 0 << "";
    QTest::newRow("name as number") << QByteArray(R"({"uid":8,"name":3})") << true << false << qint64(0) << 0 << "";
    QTest::newRow("hat as number") << QByteArray(R"({"uid":8,"hat":3})") << true << false << qint64(0) << 0 << "";
}

void PetStateTest::summaryFromStoredText()
{
    QFETCH(QByteArray, text);
    QFETCH(bool, throws);
    QFETCH(bool, present);
    const QJsonDocument doc = QJsonDocument::fromJson(text);
    // A text that is no object is passed on as an array value, which is how the [1] row reaches
    // the case without a summary.
    const QJsonValue value = doc.isObject() ? QJsonValue(doc.object()) : QJsonValue(doc.array());
    if (throws) {
        QVERIFY_THROWS_EXCEPTION(std::invalid_argument, PetSummary::fromJson(value));
        return;
    }
    const std::optional<PetSummary> s = PetSummary::fromJson(value);
    QCOMPARE(bool(s), present);
    // Without a summary there is nothing to compare, and reading through the empty optional below
    // would be undefined behaviour.
    if (!present)
        return;
    QFETCH(qint64, uid);
    QFETCH(int, stage);
    QFETCH(QString, name);
    QCOMPARE(s->uid, uid);
    QCOMPARE(s->stage, stage);
    QCOMPARE(s->name, name);
}

// isSameRecord asks about identity and not equality: a copy is the same record, while a second one
// built from equal JSON is not. Two calls of defaults() must hand out one shared record.
void PetStateTest::copiesAreOneRecord()
{
    const PetState a(obj(R"({"stage":2})"));
    const PetState copy = a;
    const PetState equal(obj(R"({"stage":2})"));
    QVERIFY(a.isSameRecord(copy));
    QVERIFY(!a.isSameRecord(equal));
    QVERIFY(PetState::defaults().isSameRecord(PetState::defaults()));
}

void PetStateTest::reducer_data()
{
    QTest::addColumn<QJsonObject>("input");
    QTest::addColumn<QString>("action");
    QTest::addColumn<QJsonObject>("args");
    // Expected values after the event, by path ("needs.food", "mood_pct", "ate"); an invalid
    // QVariant means the key must be absent.
    QTest::addColumn<QVariantMap>("expected");
    const QJsonObject wantBrezel = obj(R"({"food":{"want":"brezel"}})");
    // Replaces whole top-level entries and does not merge inside them. Passing a food entry here
    // would drop the wanted brezel from the base. The base is taken by value, so wantBrezel stays
    // unchanged for the next row.
    auto with = [](QJsonObject base, const char *json) {
        const QJsonObject extra = obj(json);
        for (auto it = extra.begin(); it != extra.end(); ++it)
            base.insert(it.key(), it.value());
        return base;
    };
    // The wanted food lifts the need from 70 to 100 and the mood by 2. Another food, two rows
    // down, adds only 10, from 80 to 90, and its mood gain stops at 100.
    QTest::newRow("feed wanted at 70") << with(wantBrezel, R"({"needs":{"food":70},"mood_pct":50})") << "feed"
                                       << obj(R"({"food":"brezel"})")
                                       << QVariantMap { { "needs.food", 100.0 }, { "mood_pct", 52.0 },
                                              { "ate", "brezel" }, { "right", true } };
    // A pet this full refuses: need and mood stay, and ate and right must be absent, so a refused
    // meal cannot be taken for an eaten one.
    QTest::newRow("feed at 88 changes nothing")
        << with(wantBrezel, R"({"needs":{"food":88},"mood_pct":50})") << "feed" << obj(R"({"food":"brezel"})")
        << QVariantMap { { "needs.food", 88.0 }, { "mood_pct", 50.0 }, { "ate", QVariant() }, { "right", QVariant() } };
    QTest::newRow("feed other at 80, mood 99.8")
        << with(wantBrezel, R"({"needs":{"food":80},"mood_pct":99.8})") << "feed" << obj(R"({"food":"tea"})")
        << QVariantMap { { "needs.food", 90.0 }, { "mood_pct", 100.0 }, { "ate", "tea" }, { "right", false } };
    // The result fits a start of 60 for a need that is not stored, plus the 30 seen above, and not
    // the 0 that need() reads. A need the event does not touch, such as rest, must not be added to
    // the record.
    QTest::newRow("feed without needs") << wantBrezel << "feed" << obj(R"({"food":"brezel"})")
                                        << QVariantMap { { "needs.food", 90.0 }, { "needs.rest", QVariant() },
                                               { "mood", "ok" } };
    // This row and the next hold the limit from both sides: at 88 the wash works, at 89 it changes
    // nothing and leaves no washed key. The mood of 51 shows that a missing mood_pct counts as 50.
    QTest::newRow("wash at 88") << obj(R"({"needs":{"clean":88}})") << "wash" << QJsonObject()
                                << QVariantMap { { "needs.clean", 100.0 }, { "washed", true }, { "mood_pct", 51.0 } };
    QTest::newRow("wash at 89") << obj(R"({"needs":{"clean":89}})") << "wash" << QJsonObject()
                                << QVariantMap { { "needs.clean", 89.0 }, { "washed", QVariant() } };
    QTest::newRow("sleep wake") << obj(R"({"asleep":true})") << "sleep" << obj(R"({"action":"wake"})")
                                << QVariantMap { { "asleep", false } };
    QTest::newRow("sleep sleep") << QJsonObject() << "sleep" << obj(R"({"action":"sleep"})")
                                 << QVariantMap { { "asleep", true } };
    // With no action given, the event means going to sleep; waking has to be asked for.
    QTest::newRow("sleep without argument")
        << QJsonObject() << "sleep" << QJsonObject() << QVariantMap { { "asleep", true } };
    QTest::newRow("gift") << obj(R"({"gift_ready":true,"mood_pct":10})") << "gift" << QJsonObject()
                          << QVariantMap { { "gift_ready", false }, { "mood_pct", 14.0 } };
    // The three notes differ: a poke adds 0.2 to the mood, a talk 0.5, and only the walk also
    // raises fun, from 50 to 58.
    QTest::newRow("note poke") << obj(R"({"needs":{"fun":50},"mood_pct":50})") << "note" << obj(R"({"event":"poke"})")
                               << QVariantMap { { "needs.fun", 50.0 }, { "mood_pct", 50.2 } };
    QTest::newRow("note talk") << obj(R"({"needs":{"fun":50},"mood_pct":50})") << "note" << obj(R"({"event":"talk"})")
                               << QVariantMap { { "needs.fun", 50.0 }, { "mood_pct", 50.5 } };
    QTest::newRow("note walk") << obj(R"({"needs":{"fun":50},"mood_pct":50})") << "note" << obj(R"({"event":"walk"})")
                               << QVariantMap { { "needs.fun", 58.0 }, { "mood_pct", 50.5 } };
    // A wrong answer still counts as asked and still feeds the learn need, by less than a right
    // one: 61.5 against 64. The missing correct_total is not created as 0.
    QTest::newRow("learn wrong without counters")
        << QJsonObject() << "learn" << obj(R"({"correct":false})")
        << QVariantMap { { "asked_total", 1.0 }, { "correct_total", QVariant() }, { "needs.learn", 61.5 } };
    QTest::newRow("learn right") << obj(R"({"asked_total":3,"correct_total":2,"mood_pct":50})") << "learn"
                                 << obj(R"({"correct":true})")
                                 << QVariantMap { { "asked_total", 4.0 }, { "correct_total", 3.0 },
                                        { "needs.learn", 64.0 }, { "mood_pct", 51.0 } };
    // An action the reducer does not know still refreshes the values worked out from the needs,
    // which lets these rows test dirt and mood on their own.
    QTest::newRow("dirt at clean 20") << obj(R"({"needs":{"clean":20}})") << "unknown" << QJsonObject()
                                      << QVariantMap { { "feel.dirt", 0.5 } };
    // Dirt is worked out anew from the clean need, so the stored 0.9 is replaced by 0 and does not
    // linger.
    QTest::newRow("dirt at clean 40") << obj(R"({"needs":{"clean":40},"feel":{"dirt":0.9}})") << "unknown"
                                      << QJsonObject() << QVariantMap { { "feel.dirt", 0.0 } };
    // One very low need is enough to cry, even though the other four stand at 90.
    QTest::newRow("cry at food 5") << obj(R"({"needs":{"food":5,"rest":90,"clean":90,"learn":90,"fun":90}})")
                                   << "unknown" << QJsonObject() << QVariantMap { { "mood", "cry" } };
    // The 65 is the average of learn and fun alone, (70 + 60) / 2. All five needs together would
    // average 56.
    QTest::newRow("happy at average 65") << obj(R"({"needs":{"learn":70,"fun":60,"food":50,"rest":50,"clean":50}})")
                                         << "unknown" << QJsonObject() << QVariantMap { { "mood", "happy" } };
    QTest::newRow("sad") << obj(R"({"needs":{"learn":20,"fun":30}})") << "unknown" << QJsonObject()
                         << QVariantMap { { "mood", "sad" } };
}

// Applies one event and checks just the paths the row names; other keys may change unnoticed. A
// path has one or two parts, so a deeper one would need more code here.
void PetStateTest::reducer()
{
    QFETCH(QJsonObject, input);
    QFETCH(QString, action);
    QFETCH(QJsonObject, args);
    QFETCH(QVariantMap, expected);
    const PetState out = applyPetEvent(PetState(input), action, args);
    for (auto it = expected.begin(); it != expected.end(); ++it) {
        const QStringList path = it.key().split(QLatin1Char('.'));
        QJsonValue v = out.map().value(path.first());
        if (path.size() == 2)
            v = v.toObject().value(path.at(1));
        if (!it.value().isValid()) {
            // Absent means that the key is not there at all. A stored null would fail, since null
            // and undefined are different JSON values in Qt.
            QVERIFY2(v.isUndefined(), qPrintable(it.key()));
            continue;
        }
        // qFuzzyCompare is relative and does not work when one side is 0, as with the expected
        // dirt of 0. Adding 1 to both sides avoids that and still allows for rounding in sums such
        // as 50 + 0.2.
        if (it.value().typeId() == QMetaType::Double)
            QVERIFY2(qFuzzyCompare(v.toDouble() + 1, it.value().toDouble() + 1),
                qPrintable(it.key() + QStringLiteral(": ") + QString::number(v.toDouble())));
        else
            QCOMPARE(v.toVariant(), it.value());
    }
}

void PetStateTest::reducerStripsEventKeysAndKeepsTheInput()
{
    const QJsonObject input = obj(R"({"ate":"tea","right":true,"gift":"ball","washed":true,"grew_from":2,
        "needs":{"food":10},"look":{"hat":"cap"}})");
    const PetState before(input);
    // Keys that tell of one event must not survive into the next, so a stale ate or gift is not
    // reported twice. Feed and wash are left out of the list because they set some of these keys
    // themselves.
    for (const char *action : { "gift", "note", "learn", "customize" }) {
        const PetState out = applyPetEvent(before, QString::fromLatin1(action), obj(R"({"hat":"crown"})"));
        for (const char *k : { "ate", "right", "gift", "washed" })
            QVERIFY2(!out.map().contains(QLatin1String(k)), k);
        // grew_from is no such key and stays until something else removes it.
        QCOMPARE(out.grewFrom(), std::optional<qint64>(2));
    }
    // Checked after all four events: the reducer returns a new record, and the one passed in keeps
    // even its event keys.
    QCOMPARE(before.map(), input);
}

void PetStateTest::reducerCustomize()
{
    const PetState out = applyPetEvent(PetState(obj(R"({"look":{"theme":"night","face":"glasses"}})")),
        QStringLiteral("customize"), obj(R"({"name":"Mo","skin":"teal","hat":"crown"})"));
    QCOMPARE(out.name(), QStringLiteral("Mo"));
    QCOMPARE(out.skin(), std::optional<QString>(QStringLiteral("teal")));
    QCOMPARE(out.hat(), std::optional<QString>(QStringLiteral("crown")));
    // Only the parts that were sent change. The glasses and the night theme were not in the event
    // and must survive the merge into look.
    QCOMPARE(out.face(), std::optional<QString>(QStringLiteral("glasses")));
    QCOMPARE(out.theme(), QStringLiteral("night"));
    // The name belongs at the top level of the record. Copying all the arguments into look would
    // leave a second name there.
    QVERIFY(!out.look().contains(QStringLiteral("name")));
}

// A need that arrives as text is read as the number it says; the reducer never throws for it.
void PetStateTest::reducerReadsNeedsGivenAsText()
{
    const PetState in(obj(R"({"needs":{"food":"50","clean":"x"},"mood_pct":"40","asked_total":"2","feel":3})"));
    const PetState out = applyPetEvent(in, QStringLiteral("feed"), obj(R"({"food":"tea"})"));
    // "50" is read as 50 and another food adds 10; likewise the mood goes from "40" to 40.5. The
    // clean need "x" and the feel that is no map must not produce any dirt.
    QCOMPARE(needAfter(out, "food"), 60.0);
    QCOMPARE(out.moodPct(), 40.5);
    QCOMPARE(out.dirt(), 0.0);
    const PetState learned = applyPetEvent(in, QStringLiteral("learn"), obj(R"({"correct":false})"));
    QCOMPARE(learned.map().value(QStringLiteral("asked_total")).toDouble(), 3.0);
}

void PetStateTest::lines_data()
{
    QTest::addColumn<QString>("lang");
    QTest::addColumn<QString>("key");
    QTest::addColumn<int>("stage");
    QTest::addColumn<QString>("subject");
    QTest::addColumn<QString>("line");
    QTest::newRow("French falls back to German") << "fr"
                                                 << "hungry" << 4 << ""
                                                 << "Ich habe Hunger!";
    // Stages outside 1 to 6 use the nearest valid one, so 0 speaks like stage 1 and, in the next
    // row, 9 like stage 6.
    QTest::newRow("stage 0 is stage 1") << "en"
                                        << "play" << 0 << ""
                                        << "Gaga! Gaga!";
    QTest::newRow("stage 9 is stage 6") << "en"
                                        << "tap" << 9 << ""
                                        << "Ha, that tickles! I like it!";
    QTest::newRow("subject filled") << "de"
                                    << "craves" << 5 << "Perfekt"
                                    << "Ich vermisse Perfekt. Üben wir das?";
    // A line without a place for the subject ignores it. The same key at stage 5, one row up, does
    // put it in, so callers can pass the subject whatever the stage.
    QTest::newRow("no placeholder") << "de"
                                    << "craves" << 2 << "Perfekt"
                                    << "Mehr!";
    QTest::newRow("Turkish bored 6") << "tr"
                                     << "bored" << 6 << "Perfekt"
                                     << "Bugün çok fazla Perfekt yaptım. Farklı bir şey çalışabilir miyiz?";
    QTest::newRow("Chinese grew 3") << "zh"
                                    << "grew" << 3 << ""
                                    << "我大！";
    QTest::newRow("Chinese sleep 2") << "zh"
                                     << "sleep" << 2 << ""
                                     << "呼……";
    QTest::newRow("German hello 4") << "de"
                                    << "hello" << 4 << ""
                                    << "Hallo! Schön, dich zu sehen!";
    QTest::newRow("English dirty 4") << "en"
                                     << "dirty" << 4 << ""
                                     << "I am dirty!";
    QTest::newRow("Turkish cranky 4") << "tr"
                                      << "cranky" << 4 << ""
                                      << "Huysuzum!";
    QTest::newRow("French hello 2 is German") << "fr"
                                              << "hello" << 2 << ""
                                              << "Hallo!";
    // An unknown key gives empty text and neither an error nor some other line.
    QTest::newRow("unknown key") << "de"
                                 << "dance" << 3 << ""
                                 << "";
}

void PetStateTest::lines()
{
    QFETCH(QString, lang);
    QFETCH(QString, key);
    QFETCH(int, stage);
    QFETCH(QString, subject);
    QFETCH(QString, line);
    QCOMPARE(petLine(lang, key, stage, subject), line);
}

// Each wish says its own thing in every talk language, never the hungry line.
void PetStateTest::wishesHaveTheirOwnLines()
{
    for (const char *lang : { "de", "en", "tr", "zh" }) {
        for (const char *key : { "hello", "dirty", "cranky" }) {
            for (int stage = 1; stage <= 6; ++stage) {
                // Called without a subject, as these wishes need none. Each line is compared with
                // the hungry line of the same language and stage, since a match would mean that
                // the wish had no words of its own.
                const QString wish = petLine(QString::fromLatin1(lang), QString::fromLatin1(key), stage);
                // Names the language, key and stage in the failure message, which a plain check
                // inside three nested loops could not show.
                const QString where = QStringLiteral("%1 %2 %3").arg(lang, key).arg(stage);
                QVERIFY2(!wish.isEmpty(), qPrintable(where));
                QVERIFY2(wish != petLine(QString::fromLatin1(lang), QStringLiteral("hungry"), stage), qPrintable(where));
            }
        }
    }
}

void PetStateTest::foodsAndThanks()
{
    QCOMPARE(petTalkLang(QStringLiteral("zh")), QStringLiteral("zh"));
    QCOMPARE(petTalkLang(QStringLiteral("fa")), QStringLiteral("de"));
    QCOMPARE(petFoods().size(), 16);
    QCOMPARE(petFoods().first().code, QStringLiteral("brezel"));
    // The result is dereferenced without a check, so this line relies on tea being in the table.
    QCOMPARE(findPetFood(QStringLiteral("tea"))->emoji, QStringLiteral("🫖"));
    // No language is passed: the food itself decides it, so jiaozi is wished for in Chinese. A
    // code that is not in the table gives empty text.
    QCOMPARE(foodWishLine(QStringLiteral("jiaozi")), QStringLiteral("我想吃饺子！"));
    QCOMPARE(foodWishLine(QStringLiteral("pizza")), QString());
    // Persian is not a talk language, so the thanks come in German, the same fallback petTalkLang
    // gives above.
    QCOMPARE(yumLine(QStringLiteral("fa")), QStringLiteral("Lecker! Danke!"));
    QCOMPARE(yumLine(QStringLiteral("tr")), QStringLiteral("Çok lezzetli! Teşekkürler!"));
}

void PetStateTest::tips_data()
{
    QTest::addColumn<QJsonObject>("pet");
    QTest::addColumn<QStringList>("tips");
    QTest::addColumn<QList<bool>>("urgent");
    // A sleeping pet gives a single tip. The food need of 5 would otherwise call for one, but here
    // only waking is suggested.
    QTest::newRow("asleep and groggy") << obj(R"({"asleep":true,"feel":{"groggy":true},"needs":{"food":5}})")
                                       << QStringList { "pet_tip_wake" } << QList<bool> { true };
    QTest::newRow("asleep, rested") << obj(R"({"asleep":true,"needs":{"rest":50}})")
                                    << QStringList { "pet_tip_sleeping" } << QList<bool> { false };
    QTest::newRow("asleep, worn out") << obj(R"({"asleep":true,"needs":{"rest":20}})")
                                      << QStringList { "pet_tip_sleeping" } << QList<bool> { true };
    // The urgent tip comes first although learn is named first in the record. Learn at 60 still
    // earns a tip, just not an urgent one.
    QTest::newRow("hungry first, then learn")
        << obj(R"({"needs":{"learn":60,"fun":90,"food":20,"rest":90,"clean":90},"mood_pct":55})")
        << QStringList { "pet_tip_food", "pet_tip_learn" } << QList<bool> { true, false };
    // Being cranky asks for food even at 95, so this tip does not depend on the food need alone.
    QTest::newRow("cranky and full") << obj(
        R"({"needs":{"learn":90,"fun":90,"food":95,"rest":90,"clean":90},"feel":{"cranky":true}})")
                                     << QStringList { "pet_tip_food" } << QList<bool> { true };
    // Values chosen to stay just quiet: needs at 70, tired 0.45, dirt 0.5, mood 50 and bond 25
    // give no tip. Moving a limit past one of them breaks this row.
    QTest::newRow("all fine") << obj(R"({"needs":{"learn":70,"fun":70,"food":70,"rest":70,"clean":70},
        "feel":{"tired":0.45,"dirt":0.5},"mood_pct":50,"traits":{"bond":25}})")
                              << QStringList() << QList<bool>();
    QTest::newRow("low bond") << obj(R"({"needs":{"learn":90,"fun":90,"food":90,"rest":90,"clean":90},
        "traits":{"bond":10}})")
                              << QStringList { "pet_tip_bond" } << QList<bool> { true };
    // Unreadable text counts as the default bond of 30, which is above the quiet 25, so no tip
    // appears; read as 0 it would look like a very low bond.
    QTest::newRow("bond x counts as 30") << obj(R"({"needs":{"learn":90,"fun":90,"food":90,"rest":90,"clean":90},
        "traits":{"bond":"x"}})") << QStringList()
                                         << QList<bool>();
    // Rest leads because tired 0.6 makes it urgent, even with the rest need at 90. The two tips
    // that are not urgent then keep the order of the rules, learn before groggy.
    QTest::newRow("ties keep the rule order, groggy never urgent")
        << obj(R"({"needs":{"learn":40,"fun":90,"food":90,"rest":90,"clean":90},"feel":{"groggy":true,"tired":0.6}})")
        << QStringList { "pet_tip_rest", "pet_tip_learn", "pet_tip_groggy" } << QList<bool> { true, false, false };
}

void PetStateTest::tips()
{
    QFETCH(QJsonObject, pet);
    QFETCH(QStringList, tips);
    QFETCH(QList<bool>, urgent);
    QStringList keys;
    QList<bool> flags;
    // Splits the tips into two parallel lists, so that comparing them checks number, order and
    // urgency together.
    for (const PetTip &t : petTips(PetState(pet))) {
        keys << t.key;
        flags << t.urgent;
    }
    QCOMPARE(keys, tips);
    QCOMPARE(flags, urgent);
}

void PetStateTest::soundTable()
{
    // Name and number of tones for each sound, in table order. The sizes are compared first,
    // because the loop below reads the table by the index of this list.
    const QList<QPair<QString, int>> counts { { "tap", 2 }, { "tap2", 2 }, { "tap3", 2 }, { "poke", 2 }, { "step", 1 },
        { "yum", 3 }, { "full", 3 }, { "clean", 5 }, { "sleep", 4 }, { "wake", 4 }, { "right", 2 }, { "wrong", 2 },
        { "crown", 7 }, { "ask", 3 }, { "ball", 3 }, { "level", 7 } };
    QCOMPARE(petSoundTable().size(), counts.size());
    for (qsizetype i = 0; i < counts.size(); ++i) {
        const PetToneSequence &sound = petSoundTable().at(i);
        QCOMPARE(sound.name, counts.at(i).first);
        QCOMPARE(sound.tones.size(), counts.at(i).second);
        for (const PetTone &t : sound.tones) {
            // The first number of a tone is its kind, and the limits depend on it: kind 0 has
            // ranges for entries 6 and 7, while kind 1 may appear only in the three sounds named
            // below.
            QVERIFY(t[0] == 0 || t[0] == 1);
            if (t[0] == 0)
                QVERIFY2(t[6] >= 0.2 && t[6] <= 0.5 && t[7] >= 0 && t[7] <= 18, qPrintable(sound.name));
            else
                QVERIFY2(sound.name == "full" || sound.name == "clean" || sound.name == "ball", qPrintable(sound.name));
        }
    }
    // The extra parentheses keep the macro from splitting the braced list at its commas. This is a
    // tone of kind 1, so its 0.1 at entry 6 is not held to the lower limit of 0.2.
    QCOMPARE(petToneRecords(QStringLiteral("clean")).last(), (PetTone { 1, 0, 0.5, 2800, 1, 5000, 0.1, 0 }));
    QVERIFY(petToneRecords(QStringLiteral("nope")).isEmpty());
    // Nothing is compared here: the two calls only have to return, for an unknown name as well as
    // for a known one.
    playPetSound(QStringLiteral("nope"));
    playPetSound(QStringLiteral("tap"));
}

// The class with Q_OBJECT is declared in a .cpp, so the moc output has to be included below, after
// the class. Without it the meta-object code that lets Qt Test find the slots would not be built
// in.
QV_TEST(PetStateTest)
#include "pet_state_test.moc"
