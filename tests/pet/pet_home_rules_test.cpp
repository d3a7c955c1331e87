/*
 * Checks the pet screen's decision functions with QtTest tables: nearly each slot has a matching
 * _data function that fills named rows, and QtTest runs the slot once per row, where QFETCH reads
 * the columns back. Most rows sit on both sides of a threshold, so a shifted limit fails with the
 * row's name. The pet states come from small builders that override a few keys. The rules get
 * clock, language, random roll and server answer as arguments. The UI language is the one global
 * setting changed here, and it is put back after each row.
 */
#include "pet_fixture.h"
#include "pet_screens/pet_home_rules.h"
#include "support/qv_test.h"
#include "ui/ui_language.h"
#include "ui/texts/text_lookup.h"

#include <QJsonArray>

using namespace pettest;

// QtTest keeps each table cell by its meta type, so a type used in addColumn or QFETCH has to be
// declared to Qt. A new column type that Qt does not know needs its own line here.
Q_DECLARE_METATYPE(PetTalkContext)
Q_DECLARE_METATYPE(std::optional<QString>)
Q_DECLARE_METATYPE(std::optional<QJsonObject>)
Q_DECLARE_METATYPE(QList<PetNeedDelta>)

namespace {

// The default day is in January, which matters when the result includes weather, since the local
// weather also depends on date and month.
QDateTime at(int h, int m = 0, QDate day = QDate(2024, 1, 15))
{
    return QDateTime(day, QTime(h, m));
}

PetState withMap(const QJsonObject &changes)
{
    return PetState(petWith(changes));
}

// Starts from the default needs because the object is passed on under the single key "needs"; a
// map with just these three entries would lack any other need the defaults hold.
QJsonObject needsMap(double food, double clean, double rest)
{
    QJsonObject needs = PetState::defaults().needs();
    needs.insert("food", food);
    needs.insert("clean", clean);
    needs.insert("rest", rest);
    return needs;
}

// Keeps order and duplicates, so comparing the result checks the button order as well. Two foods
// on offer show up as two "feed" entries.
QStringList kinds(const QList<PetActionButton> &buttons)
{
    QStringList out;
    for (const PetActionButton &b : buttons)
        out << b.kind;
    return out;
}

} // namespace

// The pet home's pure decisions: scene, weather, sizes, talk, care buttons, needs, city records.
class PetHomeRulesTest : public QObject {
    Q_OBJECT
private Q_SLOTS:
    // QtTest calls cleanup after every row, also after a failed one. Without it the Persian row of
    // cityLabel would leave its digits and texts to whatever runs next.
    void cleanup() { setUiLanguageCode(QStringLiteral("en")); }
    void sceneTime_data();
    void sceneTime();
    void fixedSceneTakesTheCitysWeather_data();
    void fixedSceneTakesTheCitysWeather();
    void localWeatherBySlot_data();
    void localWeatherBySlot();
    void sceneSize_data();
    void sceneSize();
    void darkScenes_data();
    void darkScenes();
    void talkTopics_data();
    void talkTopics();
    void pickAvoidsTheLastThree_data();
    void pickAvoidsTheLastThree();
    void smallTalkLines_data();
    void smallTalkLines();
    void everyTopicHasALineAndAClip();
    void idleSpeech_data();
    void idleSpeech();
    void actionBarByRoom_data();
    void actionBarByRoom();
    void quickCareSteps_data();
    void quickCareSteps();
    void needDeltas_data();
    void needDeltas();
    void needFillAndStatus_data();
    void needFillAndStatus();
    void tipActions_data();
    void tipActions();
    void popFrames_data();
    void popFrames();
    void cityLabel_data();
    void cityLabel();
    void cityRecord_data();
    void cityRecord();
    void serverWeatherWords_data();
    void serverWeatherWords();
};

void PetHomeRulesTest::sceneTime_data()
{
    QTest::addColumn<int>("hour");
    QTest::addColumn<int>("minute");
    QTest::addColumn<QString>("time");
    // Each pair of rows holds the first and last minute of a period: dawn starts at 5, day at 8,
    // sunset at 17, night at 20.
    QTest::newRow("05:00") << 5 << 0 << "dawn";
    QTest::newRow("07:59") << 7 << 59 << "dawn";
    QTest::newRow("08:00") << 8 << 0 << "day";
    QTest::newRow("16:59") << 16 << 59 << "day";
    QTest::newRow("17:00") << 17 << 0 << "sunset";
    QTest::newRow("19:59") << 19 << 59 << "sunset";
    QTest::newRow("20:00") << 20 << 0 << "night";
    // Night runs across midnight, so the hours below 5 belong to it just like those from 20 on.
    QTest::newRow("04:59") << 4 << 59 << "night";
}

void PetHomeRulesTest::sceneTime()
{
    QFETCH(int, hour);
    QFETCH(int, minute);
    QFETCH(QString, time);
    QCOMPARE(petScene("auto", at(hour, minute), std::nullopt).time, time);
    // Takes the hour alone, so 07:59 and 07:00 must give the same period, and it has to agree with
    // the "auto" scene above.
    QCOMPARE(petTimeOfDay(hour), time);
    // A fixed scene ignores the clock.
    QCOMPARE(petScene("meadow", at(hour, minute), std::nullopt).time, QStringLiteral("meadow"));
}

void PetHomeRulesTest::fixedSceneTakesTheCitysWeather_data()
{
    QTest::addColumn<std::optional<QString>>("server");
    QTest::addColumn<QString>("weather");
    // The optional is written out because a streamed value must have exactly the column's type; a
    // bare nullopt or string literal would not match. With no city a fixed scene is clear, while
    // "auto" falls back to the local weather.
    QTest::newRow("no city") << std::optional<QString>() << "clear";
    QTest::newRow("city rain") << std::optional<QString>("rain") << "rain";
}

void PetHomeRulesTest::fixedSceneTakesTheCitysWeather()
{
    QFETCH(std::optional<QString>, server);
    QFETCH(QString, weather);
    QCOMPARE(petScene("galaxy", at(13), server), (PetScene { "galaxy", weather }));
}

void PetHomeRulesTest::localWeatherBySlot_data()
{
    QTest::addColumn<QDate>("day");
    QTest::addColumn<int>("hour");
    QTest::addColumn<double>("hash");
    QTest::addColumn<QString>("weather");
    // The hash column is rounded to three decimals. A slot is six hours long: hours 3, 0 and 5
    // give slot 0, hour 11 gives slot 1 and hour 12 slot 2. In January 0.900 is snow but 0.993 is
    // rain, so a higher hash does not simply mean more winterly weather.
    QTest::newRow("2024-01-03 slot 0: clear") << QDate(2024, 1, 3) << 3 << 0.394 << "clear";
    QTest::newRow("2024-01-01 slot 0: cloudy") << QDate(2024, 1, 1) << 0 << 0.758 << "cloudy";
    QTest::newRow("2024-01-02 slot 0: snow") << QDate(2024, 1, 2) << 5 << 0.900 << "snow";
    QTest::newRow("2024-01-04 slot 2: rain in January") << QDate(2024, 1, 4) << 12 << 0.993 << "rain";
    QTest::newRow("2024-07-01 slot 1: summer rain") << QDate(2024, 7, 1) << 11 << 0.930 << "rain";
}

void PetHomeRulesTest::localWeatherBySlot()
{
    QFETCH(QDate, day);
    QFETCH(int, hour);
    QFETCH(double, hash);
    QFETCH(QString, weather);
    // Half past the hour shows that minutes play no part, because the expected values depend on
    // the date, the hour's slot and the month.
    const QDateTime clock(day, QTime(hour, 30));
    QCOMPARE(dateKey(clock), day.toString("yyyy-MM-dd"));
    // The hashed text is the date key, a bar and the slot, such as "2024-01-04|2" for 12:30.
    // Rounding the column to three decimals costs up to 0.0005, hence the tolerance of 0.0006.
    // Checking the hash on its own tells a changed hash from a changed weather limit.
    QVERIFY(std::abs(unitHash(dateKey(clock) + "|" + QString::number(hour / 6)) - hash) < 0.0006);
    QCOMPARE(localWeather(dateKey(clock), hour, day.month()), weather);
    // Without a server word the "auto" scene must reach the same weather through the clock alone,
    // so the date key, hour and month have to be derived there in the same way.
    QCOMPARE(petScene("auto", clock, std::nullopt).weather, weather);
}

void PetHomeRulesTest::sceneSize_data()
{
    QTest::addColumn<double>("w");
    QTest::addColumn<double>("h");
    QTest::addColumn<int>("size");
    QTest::addColumn<int>("range");
    // The size may be larger than the area: 324 in a width of 300, and 110 in a height of 100,
    // where the lower bound wins over fitting in. The upper bound is 340.
    QTest::newRow("300 x 500") << 300.0 << 500.0 << 324 << 16;
    QTest::newRow("1000 x 600: largest") << 1000.0 << 600.0 << 340 << 117;
    QTest::newRow("200 x 100: smallest") << 200.0 << 100.0 << 110 << 68;
}

void PetHomeRulesTest::sceneSize()
{
    QFETCH(double, w);
    QFETCH(double, h);
    QFETCH(int, size);
    QFETCH(int, range);
    QCOMPARE(petSceneSize(w, h), (PetSceneSize { size, range }));
}

void PetHomeRulesTest::darkScenes_data()
{
    QTest::addColumn<QString>("scene");
    QTest::addColumn<bool>("dark");
    // Sunset counts as dark and dawn does not, although both lie between day and night. The list
    // mixes times of day with fixed scenes because both arrive as the same kind of scene name.
    for (const char *s : { "night", "sunset", "galaxy" })
        QTest::newRow(s) << s << true;
    for (const char *s : { "day", "dawn", "sky", "meadow" })
        QTest::newRow(s) << s << false;
}

void PetHomeRulesTest::darkScenes()
{
    QFETCH(QString, scene);
    QFETCH(bool, dark);
    QCOMPARE(isDarkScene(scene), dark);
}

void PetHomeRulesTest::talkTopics_data()
{
    QTest::addColumn<PetTalkContext>("context");
    QTest::addColumn<QStringList>("has");
    QTest::addColumn<QStringList>("hasNot");
    // A cranky pet has a short list of its own. The mood limit is 40: at 39 "sad" is in the list,
    // at 40 it is gone and "late" alone remains.
    PetTalkContext cranky;
    cranky.cranky = true;
    cranky.moodPct = 39;
    QTest::newRow("cranky at mood 39") << cranky << QStringList { "late", "sad" } << QStringList { "study" };
    // Streaming into a row copies the value, so changing the same object for the next row leaves
    // the first one at mood 39.
    cranky.moodPct = 40;
    QTest::newRow("cranky at mood 40") << cranky << QStringList { "late" } << QStringList { "sad", "study" };
    // "late" normally belongs to the night; here tiredness of 0.6 brings it in by day, next to
    // "sun". Stage 2 is still too young for "silly".
    PetTalkContext tired;
    tired.tiredness = 0.6;
    tired.stage = 2;
    QTest::newRow("tired by day") << tired << QStringList { "study", "sun", "late" } << QStringList { "silly" };
    // "silly" is limited on both sides: present in stages 3 and 4, absent in stage 2 above and in
    // stage 5 below. "curious" stays on in stage 5.
    for (int stage : { 3, 4 }) {
        PetTalkContext c;
        c.stage = stage;
        QTest::addRow("stage %d", stage) << c << QStringList { "curious", "silly" } << QStringList {};
    }
    PetTalkContext five;
    five.stage = 5;
    QTest::newRow("stage 5") << five << QStringList { "curious" } << QStringList { "silly" };
    // Each field set here accounts for a topic: night and the owl rhythm give "owl" and "late",
    // devoted gives "close", teased gives "poked". Night also removes "sun", and an owl never gets
    // "lark".
    PetTalkContext owl;
    owl.daytime = "night";
    owl.rhythm = "owl";
    owl.closeness = "devoted";
    owl.teased = true;
    QTest::newRow("a teased night owl") << owl << QStringList { "owl", "late", "close", "poked" } << QStringList { "lark", "sun" };
}

void PetHomeRulesTest::talkTopics()
{
    QFETCH(PetTalkContext, context);
    QFETCH(QStringList, has);
    QFETCH(QStringList, hasNot);
    QStringList names;
    // Only the names, the first part of each pair, are compared; the weights are left to the
    // picking test.
    for (const auto &t : context.topics())
        names << t.first;
    // For a cranky pet the list must match in full and in order, so no cheerful topic can slip in.
    // The other rows ask only for the named topics and allow more.
    if (context.cranky)
        QCOMPARE(names, has);
    for (const QString &t : has)
        QVERIFY2(names.contains(t), qPrintable(t));
    for (const QString &t : hasNot)
        QVERIFY2(!names.contains(t), qPrintable(t));
}

void PetHomeRulesTest::pickAvoidsTheLastThree_data()
{
    QTest::addColumn<QStringList>("recent");
    QTest::addColumn<QStringList>("allowed");
    // Stage 5, mood 50, by day, clear: study 2, sun 3, love 1, curious 1.
    QTest::newRow("last three avoided") << QStringList { "study", "sun", "love" } << QStringList { "curious" };
    // The newest topic is last. Dropping study, sun and love leaves "curious", although it was
    // used five topics ago. Counting the whole list would rule out all four topics and bring every
    // one back.
    QTest::newRow("of five, only the last three count") << QStringList { "curious", "love", "study", "sun", "love" }
                                                       << QStringList { "curious" };
    // Both topics a cranky pet knows were just used. The picker then ignores the recent list
    // instead of returning nothing.
    QTest::newRow("nothing else left: all") << QStringList { "late", "sad" } << QStringList { "late", "sad" };
}

void PetHomeRulesTest::pickAvoidsTheLastThree()
{
    QFETCH(QStringList, recent);
    QFETCH(QStringList, allowed);
    PetTalkContext c;
    c.stage = 5;
    // A cranky pet at mood 39 knows only late and sad.
    if (recent.contains("late")) {
        c.cranky = true;
        c.moodPct = 39;
    }
    QSet<QString> seen;
    // Fixed rolls replace the random source, from the very start of the range to just below 1, so
    // the result is repeatable. With one topic left, each roll must land on it.
    for (double r : { 0.0, 0.2, 0.45, 0.7, 0.999 })
        seen.insert(c.pickTopic(recent, [r] { return r; }));
    for (const QString &t : seen)
        QVERIFY2(allowed.contains(t), qPrintable(t));
    // Where two topics are allowed, the rolls must reach more than one. A picker that keeps
    // returning the first topic would pass the loop above.
    if (allowed.size() > 1)
        QVERIFY(seen.size() > 1);
}

void PetHomeRulesTest::smallTalkLines_data()
{
    QTest::addColumn<QString>("lang");
    QTest::addColumn<QString>("topic");
    QTest::addColumn<int>("stage");
    QTest::addColumn<QString>("line");
    QTest::newRow("de rain 1") << "de" << "rain" << 1 << "Ba! Ba!";
    QTest::newRow("de rain 3") << "de" << "rain" << 3 << "Regen!";
    QTest::newRow("de rain 5") << "de" << "rain" << 5 << "Es regnet! Ich brauche meinen Schirm.";
    QTest::newRow("de rain 6") << "de" << "rain" << 6 << "Es regnet draußen. Zum Glück habe ich meinen Schirm dabei!";
    QTest::newRow("de late 2") << "de" << "late" << 2 << "Müde! Spät!";
    QTest::newRow("de late 6") << "de" << "late" << 6 << "Es ist schon spät. Eigentlich müssten wir beide schlafen gehen.";
    QTest::newRow("de study 4") << "de" << "study" << 4 << "Wollen wir lernen?";
    QTest::newRow("de study 6") << "de" << "study" << 6 << "Jeden Tag ein bisschen lernen macht dich stark!";
    // Stage 0 lies below the range of 1 to 6 and gets a baby line instead of an empty one.
    QTest::newRow("stage clamped up") << "de" << "study" << 0 << "Ba? Ba!";
    QTest::newRow("zh for Chinese") << "zh" << "rain" << 2 << QString::fromUtf8("下雨！");
    // A language without lines of its own falls back to German, not to English: "fr" at stage 2
    // gives "Regen!".
    QTest::newRow("another language speaks German") << "fr" << "rain" << 2 << "Regen!";
    // An unknown topic gives an empty string in place of a fallback line. The next test relies on
    // this, since emptiness is how it notices a gap.
    QTest::newRow("unknown topic") << "en" << "weather" << 2 << "";
}

void PetHomeRulesTest::smallTalkLines()
{
    QFETCH(QString, lang);
    QFETCH(QString, topic);
    QFETCH(int, stage);
    QFETCH(QString, line);
    QCOMPARE(smallTalkLine(lang, topic, stage), line);
}

void PetHomeRulesTest::everyTopicHasALineAndAClip()
{
    // The loops below walk this same list, so a topic dropped from it would go unnoticed there;
    // the fixed count catches that. A new topic needs this number raised, lines in four languages
    // and six stages, and a clip.
    QCOMPARE(petTalkTopics().size(), 19);
    for (const char *lang : { "de", "en", "tr", "zh" })
        for (const QString &topic : petTalkTopics())
            for (int stage = 1; stage <= 6; ++stage)
                QVERIFY2(!smallTalkLine(lang, topic, stage).isEmpty(), qPrintable(QString("%1 %2 %3").arg(lang, topic).arg(stage)));
    for (const QString &topic : petTalkTopics())
        QVERIFY2(!petTopicClip(topic).isEmpty(), qPrintable(topic));
    QCOMPARE(petTopicClip("poked"), QStringLiteral("stomp"));
}

void PetHomeRulesTest::idleSpeech_data()
{
    QTest::addColumn<bool>("signedIn");
    QTest::addColumn<bool>("failed");
    QTest::addColumn<std::optional<PetState>>("pet");
    QTest::addColumn<QString>("action");
    // A short code for the expected spoken line, turned into the real one by the test: "@tea" is a
    // food wish, "bored|Verben" a line key with its subject, a plain word a line key alone. An
    // empty optional means the pet says nothing.
    QTest::addColumn<std::optional<QString>>("lineKey");
    QTest::addColumn<QString>("caption");
    using OS = std::optional<QString>;
    using OP = std::optional<PetState>;
    // No wanted food unless a row names one.
    const auto wants = [](const QJsonObject &w) { return OP(withMap({ { "wants", w }, { "food", QJsonObject {} } })); };
    // The first three rows have no pet and differ only in the two flags: not signed in, failed, or
    // still waiting. Each has a caption but no voice and no action.
    QTest::newRow("guest") << false << false << OP() << "none" << OS() << textFor("pet_say_guest");
    QTest::newRow("load failed") << true << true << OP() << "none" << OS() << textFor("pet_load_error");
    QTest::newRow("loading") << true << false << OP() << "none" << OS() << QString::fromUtf8("…");
    QTest::newRow("asleep") << true << false << OP(withMap({ { "asleep", true } })) << "none" << OS("sleep") << textFor("pet_say_sleep");
    // The same want code "food" has two outcomes. With a wanted food in the pet's state the line
    // and caption name it; without one, as in the table below, the general "hungry" line is used.
    QTest::newRow("wants a food") << true << false
                                  << OP(withMap({ { "wants", QJsonObject { { "code", "food" } } },
                                         { "food", QJsonObject { { "want", "tea" } } } }))
                                  << "none" << OS("@tea") << textFor("pet_want_food", { { "food", textFor("pet_food_tea") } });
    // Line and caption are separate columns because they do not map one to one: "play" and
    // "play_soft" share a spoken line but have their own captions, and "food" and "hungry" share a
    // line but differ in action.
    const struct {
        const char *code, *action, *line, *caption;
    } rows[] = {
        { "food", "none", "hungry", "pet_say_food" }, { "dirty", "none", "dirty", "pet_say_dirty" },
        { "sleepy", "none", "sleep", "pet_say_sleepy" }, { "cranky", "none", "cranky", "pet_say_cranky" },
        { "hello", "ask", "hello", "pet_say_hello" }, { "hungry", "ask", "hungry", "pet_say_hungry" },
        { "snack", "ask", "ask", "pet_say_snack" }, { "play", "play", "play", "pet_say_play" },
        { "play_soft", "play", "play", "pet_say_play_soft" },
    };
    for (const auto &r : rows)
        QTest::addRow("wants %s", r.code) << true << false << wants({ { "code", r.code } }) << r.action << OS(r.line)
                                          << textFor(r.caption);
    // The test speaks German and captions in English, so one topic must appear as "Verben" in the
    // line and as "verbs" in the caption. Mixing up the two languages fails these rows.
    const QJsonObject topic { { "en", "verbs" }, { "de", "Verben" }, { "fa", "فعل‌ها" } };
    // The subject sits under a different key for each want: "tired" for a bored pet, "craves" for
    // a craving one.
    QTest::newRow("bored") << true << false << wants({ { "code", "bored" }, { "tired", topic } }) << "topics" << OS("bored|Verben")
                           << textFor("pet_say_bored", { { "subject", "verbs" } });
    QTest::newRow("craves") << true << false << wants({ { "code", "craves" }, { "craves", topic } }) << "topics"
                            << OS("craves|Verben") << textFor("pet_say_craves", { { "subject", "verbs" } });
    // A question needs no want code. Line and action stay "ask" with or without a lesson; the
    // caption alone changes, naming the unit when the lesson has one.
    QTest::newRow("question without a lesson") << true << false << wants({ { "question", true } }) << "ask" << OS("ask")
                                               << textFor("pet_say_happy_q");
    QTest::newRow("question of a lesson unit") << true << false
                                               << OP(withMap({ { "wants", QJsonObject { { "question", true } } },
                                                      { "lesson", QJsonObject { { "unit", topic } } } }))
                                               << "ask" << OS("ask") << textFor("pet_say_lesson", { { "unit", "verbs" } });
    // The happy rows fit a cycle of two lines and three captions by age. Age 4 leaves 0 and 1, so
    // happy1 and caption 2; age 5 leaves 1 and 2, so happy2 and caption 3. Age -1 has to wrap to 1
    // and 2 as well, where the plain C++ remainder would be -1 and point at no caption.
    QTest::newRow("age 4: happy1, caption 2") << true << false << OP(withMap({ { "age_days", 4 } })) << "none" << OS("happy1")
                                              << textFor("pet_say_happy_2");
    QTest::newRow("age 5: happy2, caption 3") << true << false << OP(withMap({ { "age_days", 5 } })) << "none" << OS("happy2")
                                              << textFor("pet_say_happy_3");
    QTest::newRow("age -1: happy2, caption 3") << true << false << OP(withMap({ { "age_days", -1 } })) << "none" << OS("happy2")
                                               << textFor("pet_say_happy_3");
}

void PetHomeRulesTest::idleSpeech()
{
    QFETCH(bool, signedIn);
    QFETCH(bool, failed);
    QFETCH(std::optional<PetState>, pet);
    QFETCH(QString, action);
    QFETCH(std::optional<QString>, lineKey);
    QFETCH(QString, caption);
    // "de" is the language of the spoken line and "en" that of the caption; the expected line
    // below is built with "de" for the same reason.
    const PetIdleSpeech s = petIdleSpeech(signedIn, failed, pet, "de", "en");
    QCOMPARE(s.action, action);
    QCOMPARE(s.caption, caption);
    std::optional<QString> line;
    if (lineKey) {
        // Stage 1 is used when there is no pet, so that an empty optional is not read.
        const int stage = pet ? pet->stage() : 1;
        // The "@" is tested first, then the bar. Everything after the first bar is the subject.
        if (lineKey->startsWith('@'))
            line = foodWishLine(lineKey->mid(1));
        else if (lineKey->contains('|'))
            line = petLine("de", lineKey->section('|', 0, 0), stage, lineKey->section('|', 1));
        else
            line = petLine("de", *lineKey, stage);
    }
    QCOMPARE(s.line, line);
}

void PetHomeRulesTest::actionBarByRoom_data()
{
    QTest::addColumn<QString>("room");
    QTest::addColumn<bool>("asleep");
    QTest::addColumn<QStringList>("expected");
    // Due: the gift, a feed (tea wanted, food 40), a wash (clean 50); options tea and pie.
    QTest::newRow("home") << "home" << false << QStringList { "quickCare", "sleep", "feed", "feed", "wash", "gift", "voice" };
    QTest::newRow("kitchen") << "kitchen" << false << QStringList { "feed", "feed" };
    QTest::newRow("bath") << "bath" << false << QStringList { "wash" };
    // The sleep button is there although rest is 80 and sleep is not due; being due decides what
    // quick care does, not whether the pet can be put to bed.
    QTest::newRow("bed") << "bed" << false << QStringList { "sleep" };
    QTest::newRow("garden") << "garden" << false << QStringList { "ball", "catch", "walk", "voice" };
    // A sleeping pet can only be woken, and only at home or in bed. The other rooms show an empty
    // bar.
    for (const char *room : { "home", "bed" })
        QTest::addRow("%s asleep", room) << room << true << QStringList { "sleep" };
    for (const char *room : { "kitchen", "bath", "garden" })
        QTest::addRow("%s asleep", room) << room << true << QStringList {};
}

void PetHomeRulesTest::actionBarByRoom()
{
    QFETCH(QString, room);
    QFETCH(bool, asleep);
    QFETCH(QStringList, expected);
    // One pet serves all rows, so differences in the bar come from the room and the sleep state
    // alone.
    const PetState pet = withMap({ { "asleep", asleep }, { "gift_ready", true }, { "needs", needsMap(40, 50, 80) },
        { "wants", QJsonObject { { "code", "dirty" } } },
        { "food", QJsonObject { { "want", "tea" }, { "options", QJsonArray { "tea", "pie" } } } } });
    const QList<PetActionButton> bar = petActionBar(room, pet, asleep, false);
    QCOMPARE(kinds(bar), expected);
    for (const PetActionButton &b : bar) {
        if (b.kind == "wash") {
            QVERIFY(b.bobs); // the pet wants a bath
            QCOMPARE(b.dragData, std::optional<QString>(QStringLiteral("🧼")));
        }
        if (b.kind == "feed") {
            // The current want is "dirty", so a feed button stays still even though food is at 40
            // and tea is wanted. Only the wash button moves.
            QVERIFY(!b.bobs);
            QCOMPARE(b.dragData, std::optional<QString>(b.food));
        }
        // Going to sleep and waking share the kind "sleep"; the label is what tells them apart.
        if (b.kind == "sleep")
            QCOMPARE(b.labelKey, asleep ? QStringLiteral("pet_wake_btn") : QStringLiteral("pet_sleep_btn"));
    }
    // A running quick care hides its button.
    QVERIFY(!kinds(petActionBar(room, pet, asleep, true)).contains("quickCare"));
}

void PetHomeRulesTest::quickCareSteps_data()
{
    QTest::addColumn<PetState>("pet");
    QTest::addColumn<QStringList>("steps");
    const QJsonObject tea { { "want", "tea" } };
    // Read with the "needs nothing" row, this gives the limits: clean is due at 88 but not at 89,
    // rest at 39 but not at 40, food at 40 but not at 88. The steps come in a fixed order, gift
    // first and sleep last.
    QTest::newRow("all due") << withMap({ { "gift_ready", true }, { "needs", needsMap(40, 88, 39) }, { "food", tea } })
                             << QStringList { "gift", "feed", "wash", "sleep" };
    // Food at 10 is urgent, but feeding needs to know which food, so the step is left out and the
    // list ends up empty.
    QTest::newRow("hungry without a wanted food: no feed")
        << withMap({ { "needs", needsMap(10, 95, 80) }, { "food", QJsonObject {} } }) << QStringList {};
    QTest::newRow("needs nothing") << withMap({ { "needs", needsMap(88, 89, 40) }, { "food", tea } }) << QStringList {};
    // Sleep outranks everything: a waiting gift and three needs at 10 still give no steps.
    QTest::newRow("asleep: nothing") << withMap({ { "asleep", true }, { "gift_ready", true }, { "needs", needsMap(10, 10, 10) } })
                                     << QStringList {};
}

void PetHomeRulesTest::quickCareSteps()
{
    QFETCH(PetState, pet);
    QFETCH(QStringList, steps);
    QCOMPARE(petQuickCareList(pet), steps);
    // The home bar must offer quick care exactly when the list has a step, so the button never
    // starts an empty round.
    QCOMPARE(kinds(petActionBar("home", pet, pet.isAsleep(), false)).contains("quickCare"), !steps.isEmpty());
}

void PetHomeRulesTest::needDeltas_data()
{
    QTest::addColumn<std::optional<PetState>>("before");
    QTest::addColumn<PetState>("after");
    QTest::addColumn<QList<PetNeedDelta>>("deltas");
    QTest::addColumn<QStringList>("texts");
    // Mood is stored beside the needs as "mood_pct", not among them, yet its change is reported in
    // the same list under "mood".
    const auto pet = [](double food, double mood) {
        QJsonObject needs = PetState::defaults().needs();
        needs.insert("food", food);
        return withMap({ { "needs", needs }, { "mood_pct", mood } });
    };
    QTest::newRow("a feed: +30 food, +2 mood") << std::optional<PetState>(pet(40, 50)) << pet(70, 52)
                                                << QList<PetNeedDelta> { { "food", 30 }, { "mood", 2 } }
                                                << QStringList { "+30", "+2" };
    // Both values are rounded before subtracting: 49.6 and 50.4 each become 50, so nothing is
    // shown. Rounding the raw difference of 0.8 would report +1.
    QTest::newRow("49.6 to 50.4: nothing") << std::optional<PetState>(pet(49.6, 50)) << pet(50.4, 50) << QList<PetNeedDelta> {}
                                           << QStringList {};
    // The escape takes exactly four hex digits, so this is the minus sign U+2212 followed by "12".
    // It is not the keyboard hyphen.
    QTest::newRow("a loss of 12") << std::optional<PetState>(pet(40, 50)) << pet(28, 50) << QList<PetNeedDelta> { { "food", -12 } }
                                  << QStringList { QString::fromUtf8("\u221212") };
    // With nothing to compare against, the first pet shown gives no changes, rather than counting
    // up from zero or from the defaults.
    QTest::newRow("no previous pet") << std::optional<PetState>() << pet(28, 50) << QList<PetNeedDelta> {} << QStringList {};
}

void PetHomeRulesTest::needDeltas()
{
    QFETCH(std::optional<PetState>, before);
    QFETCH(PetState, after);
    QFETCH(QList<PetNeedDelta>, deltas);
    QFETCH(QStringList, texts);
    // The leading colons are needed: the test slot has the same name and would hide the free
    // function inside this class.
    const QList<PetNeedDelta> got = ::needDeltas(before, after);
    QCOMPARE(got, deltas);
    QStringList shown;
    for (const PetNeedDelta &d : got)
        shown << needDeltaText(d.delta);
    QCOMPARE(shown, texts);
}

void PetHomeRulesTest::needFillAndStatus_data()
{
    QTest::addColumn<double>("value");
    QTest::addColumn<double>("barFill");
    QTest::addColumn<double>("sheetFill");
    QTest::addColumn<QString>("status");
    // An empty need still shows a sliver of bar, 4 % or 3 % depending on the caller's minimum. At
    // the other end 150 is cut to a full bar. "low" ends just below 35 and "good" starts at 70
    // itself.
    QTest::newRow("0") << 0.0 << 0.04 << 0.03 << "low";
    QTest::newRow("35 is not low") << 35.0 << 0.35 << 0.35 << "ok";
    QTest::newRow("70 is good") << 70.0 << 0.70 << 0.70 << "good";
    QTest::newRow("150") << 150.0 << 1.0 << 1.0 << "good";
}

void PetHomeRulesTest::needFillAndStatus()
{
    QFETCH(double, value);
    QFETCH(double, barFill);
    QFETCH(double, sheetFill);
    QFETCH(QString, status);
    // The second argument is the minimum in percent, while the result is a fraction from 0 to 1.
    QCOMPARE(petNeedFill(value, 4), barFill);
    QCOMPARE(petNeedFill(value, 3), sheetFill);
    QCOMPARE(petNeedStatus(value), status);
}

void PetHomeRulesTest::tipActions_data()
{
    QTest::addColumn<QString>("tip");
    QTest::addColumn<std::optional<QString>>("action");
    using OS = std::optional<QString>;
    QTest::newRow("food") << "pet_tip_food" << OS("feed");
    QTest::newRow("rest") << "pet_tip_rest" << OS("sleep");
    QTest::newRow("wake") << "pet_tip_wake" << OS("wake");
    QTest::newRow("mood") << "pet_tip_mood" << OS("lesson");
    QTest::newRow("groggy") << "pet_tip_groggy" << OS("games");
    // An empty optional, not an empty string, means that the tip has no button.
    QTest::newRow("bond: no button") << "pet_tip_bond" << OS();
    QTest::newRow("sleeping: no button") << "pet_tip_sleeping" << OS();
}

void PetHomeRulesTest::tipActions()
{
    QFETCH(QString, tip);
    QFETCH(std::optional<QString>, action);
    QCOMPARE(petTipAction(tip), action);
}

void PetHomeRulesTest::popFrames_data()
{
    QTest::addColumn<double>("v");
    QTest::addColumn<double>("opacity");
    QTest::addColumn<double>("dy");
    QTest::addColumn<double>("scale");
    QTest::newRow("0: hidden, 4 below, 70 %") << 0.0 << 0.0 << 4.0 << 0.7;
    // The two -1 values are markers, not expected positions: a negative scale tells the test to
    // check only that the movement is under way.
    QTest::newRow("0.12: fully shown") << 0.12 << 1.0 << -1.0 << -1.0;
    QTest::newRow("1: hidden, risen, full size") << 1.0 << 0.0 << -24.0 << 1.0;
}

void PetHomeRulesTest::popFrames()
{
    QFETCH(double, v);
    QFETCH(double, opacity);
    QFETCH(double, dy);
    QFETCH(double, scale);
    // 24 is the height of the rise, which is why the last row ends at -24. A positive dy lies
    // below the resting place, so the pop travels from 4 to -24.
    const PetPopFrame f = petPopFrame(v, 24);
    // A fixed tolerance is used because QCOMPARE's relative one is of no use when the expected
    // value is 0, as opacity is at both ends.
    QVERIFY(std::abs(f.opacity - opacity) < 1e-9);
    if (scale >= 0) {
        QVERIFY(std::abs(f.dy - dy) < 1e-6);
        QVERIFY(std::abs(f.scale - scale) < 1e-6);
    } else {
        // Strict limits on both sides: at 0.12 the pop must have left its start but not yet
        // reached its end, although it is already fully opaque.
        QVERIFY(f.dy < 4 && f.dy > -24);
        QVERIFY(f.scale > 0.7 && f.scale < 1);
    }
}

void PetHomeRulesTest::cityLabel_data()
{
    QTest::addColumn<QString>("lang");
    QTest::addColumn<QJsonValue>("temp");
    QTest::addColumn<QString>("label");
    QTest::newRow("6.5 rounds to 7") << "en" << QJsonValue(6.5) << QString::fromUtf8("Bonn · 7°");
    QTest::newRow("Persian digits") << "fa" << QJsonValue(6.5) << QString::fromUtf8("Bonn · ۷°");
    // Rounding goes to the nearest whole degree, so -2.6 becomes -3. The sign here is the plain
    // hyphen, unlike the one in the need changes.
    QTest::newRow("below zero") << "de" << QJsonValue(-2.6) << QString::fromUtf8("Bonn · -3°");
    // A default QJsonValue is null rather than undefined, so the weather object does carry a
    // "temp" entry. Null and text are both treated as no temperature, and the label shrinks to the
    // city name.
    QTest::newRow("no temp") << "en" << QJsonValue() << "Bonn";
    QTest::newRow("a text temp") << "en" << QJsonValue("warm") << "Bonn";
}

void PetHomeRulesTest::cityLabel()
{
    QFETCH(QString, lang);
    QFETCH(QJsonValue, temp);
    QFETCH(QString, label);
    setUiLanguageCode(lang);
    QJsonObject weather { { "weather", "rain" } };
    if (!temp.isUndefined())
        weather.insert("temp", temp);
    const QJsonObject city { { "city", "Bonn" }, { "lat", 50.7 }, { "lon", 7.1 } };
    QCOMPARE(petCityLabel(city, weather), label);
    // With neither city nor weather the label becomes the button text, in the language set above.
    QCOMPARE(petCityLabel(std::nullopt, std::nullopt), textFor("pet_city_btn"));
}

void PetHomeRulesTest::cityRecord_data()
{
    QTest::addColumn<QJsonObject>("answer");
    QTest::addColumn<bool>("valid");
    QTest::newRow("found") << QJsonObject { { "city", "Bonn" }, { "country", "DE" }, { "lat", 50.7 }, { "lon", 7.1 }, { "temp", 4 } }
                           << true;
    QTest::newRow("empty answer") << QJsonObject {} << false;
    // The coordinates are fine here, so the row fails on the name alone: a single space counts as
    // no city.
    QTest::newRow("blank city") << QJsonObject { { "city", " " }, { "lat", 1 }, { "lon", 2 } } << false;
    // Coordinates must be JSON numbers; the text "50.7" is refused and not converted.
    QTest::newRow("text coordinates") << QJsonObject { { "city", "Bonn" }, { "lat", "50.7" }, { "lon", 7.1 } } << false;
}

void PetHomeRulesTest::cityRecord()
{
    QFETCH(QJsonObject, answer);
    QFETCH(bool, valid);
    const std::optional<QJsonObject> record = petCityRecord(answer);
    QCOMPARE(record.has_value(), valid);
    // QJsonObject returns its keys sorted, so the expected list is in alphabetical order. "temp"
    // was in the answer but does not enter the record.
    if (record)
        QCOMPARE(record->keys(), (QStringList { "city", "country", "lat", "lon" }));
}

void PetHomeRulesTest::serverWeatherWords_data()
{
    QTest::addColumn<std::optional<QJsonObject>>("answer");
    QTest::addColumn<std::optional<QString>>("weather");
    using OJ = std::optional<QJsonObject>;
    using OS = std::optional<QString>;
    // No answer at all stays empty, which lets the "auto" scene use the local weather. An answer
    // with an unknown or absent word gives "clear" instead and so blocks that fallback.
    QTest::newRow("none") << OJ() << OS();
    QTest::newRow("snow") << OJ(QJsonObject { { "weather", "snow" } }) << OS("snow");
    QTest::newRow("unknown word draws clear") << OJ(QJsonObject { { "weather", "hail" } }) << OS("clear");
    QTest::newRow("no word") << OJ(QJsonObject {}) << OS("clear");
}

void PetHomeRulesTest::serverWeatherWords()
{
    QFETCH(std::optional<QJsonObject>, answer);
    QFETCH(std::optional<QString>, weather);
    QCOMPARE(petServerWeather(answer), weather);
}

QV_TEST(PetHomeRulesTest)
#include "pet_home_rules_test.moc"
