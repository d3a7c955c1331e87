/*
 * Runs plain functions on fixed inputs and compares the results, without opening a page or a
 * bubble. Most tests come as a pair: the _data method fills a table and Qt Test calls its partner
 * once for each row, where QFETCH reads the columns by name, so names and types must agree in
 * both. The rules take JSON objects or values as a reply would hold them, and many rows feed
 * absent keys, wrong types or numbers out of range to pin the fallback. Language and link settings
 * are global to the process, so they are set again before each run.
 */
#include "pet_screens/pet_speech_bubble.h"
#include "pet_screens/pet_screens_pages.h"
#include "social/telegram_rules.h"
#include "telegram_fixture.h"
#include "ui/values/line_direction.h"

#include <QJsonArray>

using namespace telegram;

// The pure rules the Telegram screens and the pet bubble stand on.
class TelegramRulesTest : public QObject {
    Q_OBJECT
private Q_SLOTS:
    // Qt Test calls this before each test function and again before each data row. That undoes the
    // prefix botAddress() sets, and the English texts expected below don't depend on the order of
    // the tests.
    void init()
    {
        setUiLanguageCode(QStringLiteral("en"));
        setTelegramLinkPrefix(QStringLiteral("https://t.example/"));
        setTelegramChannelLink(QStringLiteral("https://t.example/quorivelta"));
    }
    void daysOfASchedule_data();
    void daysOfASchedule();
    void scheduleFields_data();
    void scheduleFields();
    void scheduleLimit_data();
    void scheduleLimit();
    void topicsOfSchedules();
    void strictness_data();
    void strictness();
    void times_data();
    void times();
    void botAddress_data();
    void botAddress();
    void oneTapAddress_data();
    void oneTapAddress();
    void connectedNames_data();
    void connectedNames();
    void lineDirection_data();
    void lineDirection();
    void bubbleType_data();
    void bubbleType();
    void bubbleCurves();
};

// Days are a bit mask with Monday as bit 0 and Sunday as bit 6. So 17 is 1 + 16, Monday and
// Friday, and 64 is Sunday alone.
void TelegramRulesTest::daysOfASchedule_data()
{
    QTest::addColumn<int>("days");
    QTest::addColumn<QString>("text");
    // All seven bits, 1 + 2 + 4 + 8 + 16 + 32 + 64, give one phrase instead of seven names. Five
    // weekdays get no such phrase and are listed.
    QTest::newRow("every day") << 127 << "Every day";
    QTest::newRow("Monday and Friday") << 17 << "Mon, Fri";
    QTest::newRow("Sunday only") << 64 << "Sun";
    QTest::newRow("weekdays") << 31 << "Mon, Tue, Wed, Thu, Fri";
    QTest::newRow("none") << 0 << "";
}

void TelegramRulesTest::daysOfASchedule()
{
    QFETCH(int, days);
    QFETCH(QString, text);
    QCOMPARE(scheduleDaysText(days), text);
}

// Each row names just the keys it is about. The other columns then hold the fallbacks for absent
// keys: not active, 127 for the days and 5 for the count.
void TelegramRulesTest::scheduleFields_data()
{
    QTest::addColumn<QJsonObject>("schedule");
    QTest::addColumn<bool>("active");
    QTest::addColumn<int>("days");
    QTest::addColumn<int>("count");
    QTest::newRow("is_active 1") << QJsonObject{{"is_active", 1}, {"days", 17}, {"q_count", 10}} << true << 17 << 10;
    QTest::newRow("is_active true") << QJsonObject{{"is_active", true}} << true << 127 << 5;
    QTest::newRow("is_active missing") << QJsonObject{} << false << 127 << 5;
    QTest::newRow("is_active 0") << QJsonObject{{"is_active", 0}} << false << 127 << 5;
    // The flag counts as a number or a boolean, but not as text, although the days in the next row
    // are read from text.
    QTest::newRow("is_active \"1\"") << QJsonObject{{"is_active", "1"}} << false << 127 << 5;
    QTest::newRow("days as text") << QJsonObject{{"days", "3"}} << false << 3 << 5;
    // The whole week comes back, not the low seven bits: 4000 & 127 would be 32, Saturday alone.
    QTest::newRow("days past the week") << QJsonObject{{"days", 4000}} << false << 127 << 5;
    // A count below zero is replaced by the default 5, not raised to the nearest allowed number.
    QTest::newRow("negative count") << QJsonObject{{"q_count", -3}} << false << 127 << 5;
}

void TelegramRulesTest::scheduleFields()
{
    QFETCH(QJsonObject, schedule);
    QFETCH(bool, active);
    QFETCH(int, days);
    QFETCH(int, count);
    QCOMPARE(scheduleActive(schedule), active);
    QCOMPARE(scheduleDays(schedule), days);
    QCOMPARE(scheduleCount(schedule), count);
}

void TelegramRulesTest::scheduleLimit_data()
{
    QTest::addColumn<QJsonValue>("max");
    QTest::addColumn<int>("limit");
    QTest::newRow("missing") << QJsonValue(QJsonValue::Undefined) << 5;
    QTest::newRow("8") << QJsonValue(8) << 8;
    // Zero is treated like a missing key, so a status that says 0 still leaves room for five
    // schedules.
    QTest::newRow("0 is not a limit") << QJsonValue(0) << 5;
    QTest::newRow("text") << QJsonValue("3") << 3;
}

void TelegramRulesTest::scheduleLimit()
{
    QFETCH(QJsonValue, max);
    QFETCH(int, limit);
    QJsonObject status;
    // For the "missing" row the key stays out of the object, so the rule is tried on a status that
    // lacks it.
    if (!max.isUndefined())
        status.insert("max_schedules", max);
    QCOMPARE(maxSchedules(status), limit);
}

void TelegramRulesTest::topicsOfSchedules()
{
    // Dictation has a name like grammar and verbs, so only its slug can rule it out. Speaking and
    // shadowing carry no name_en.
    const QList<QJsonObject> categories{QJsonObject{{"id", 3}, {"slug", "grammar"}, {"name_en", "Grammar"}},
        QJsonObject{{"id", 4}, {"slug", "dictation"}, {"name_en", "Dictation"}},
        QJsonObject{{"id", 5}, {"slug", "speaking"}}, QJsonObject{{"id", 6}, {"slug", "shadowing"}},
        QJsonObject{{"id", 7}, {"slug", "verbs"}, {"name_en", "Verbs"}}};
    // Ids 3 and 7 remain, in the order they had in the input.
    const QList<QJsonObject> topics = telegram::scheduleTopics(categories);
    QCOMPARE(topics.size(), 2);
    QCOMPARE(topics.at(0).value("id").toInt(), 3);
    QCOMPARE(topics.at(1).value("id").toInt(), 7);
    QCOMPARE(scheduleTopic(QJsonObject{{"category_id", 7}}, categories), QStringLiteral("Verbs"));
    // An id that is not in the list, the id 0 and an empty list all end in the same word, so a
    // schedule can be named even before its categories are there.
    QCOMPARE(scheduleTopic(QJsonObject{{"category_id", 99}}, categories), QStringLiteral("Mixed"));
    QCOMPARE(scheduleTopic(QJsonObject{{"category_id", 0}}, categories), QStringLiteral("Mixed"));
    QCOMPARE(scheduleTopic(QJsonObject{{"category_id", 3}}, {}), QStringLiteral("Mixed"));
    const QJsonObject fresh = newSchedule();
    // A schedule not yet saved must carry no id: the walk test's server appends a record without
    // one and replaces the stored record when there is one.
    QVERIFY(!fresh.contains("id"));
    QCOMPARE(fresh.value("days").toInt(), 127);
    QCOMPARE(fresh.value("send_time").toString(), QStringLiteral("09:00"));
    QCOMPARE(fresh.value("q_count").toInt(), 5);
    // The level must be present as an explicit null. A missing key would read as Undefined, for
    // which isNull() is false.
    QVERIFY(fresh.value("level").isNull());
    QVERIFY(scheduleActive(fresh));
}

void TelegramRulesTest::strictness_data()
{
    QTest::addColumn<QJsonValue>("threshold");
    QTest::addColumn<QString>("selected");
    QTest::newRow("0.5") << QJsonValue(0.5) << "0.5";
    QTest::newRow("0.65") << QJsonValue(0.65) << "0.65";
    // The value is passed on as it is, not rounded to the nearest chip, so no chip ends up
    // selected.
    QTest::newRow("0.7 matches no chip") << QJsonValue(0.7) << "0.7";
    QTest::newRow("missing") << QJsonValue(QJsonValue::Undefined) << "auto";
    QTest::newRow("text") << QJsonValue("0.5") << "auto";
}

void TelegramRulesTest::strictness()
{
    QFETCH(QJsonValue, threshold);
    QFETCH(QString, selected);
    QJsonObject chat;
    if (!threshold.isUndefined())
        chat.insert("clip_threshold", threshold);
    QCOMPARE(strictnessValue(chat), selected);
    // The caller supplies the label of the automatic choice. In each pair the first part is the
    // value to match and the second the label to show.
    const auto choices = strictnessChoices("Auto");
    QStringList values, labels;
    for (const auto &c : choices) {
        values << c.first;
        labels << c.second;
    }
    QCOMPARE(values, (QStringList{"auto", "0.5", "0.65", "0.75", "0.85", "0.95"}));
    QCOMPARE(labels, (QStringList{"Auto", "50%", "65%", "75%", "85%", "95%"}));
    // Ties the two functions together: every row but 0.7 must give a value that is among the
    // choices, or the bar would show nothing selected.
    QCOMPARE(values.contains(selected), selected != "0.7");
}

// Two readings of one stored value are compared. The hour and minute must be usable, so bad input
// becomes 9:00, while the shown text is only cut to its hour and minute part and otherwise left
// alone.
void TelegramRulesTest::times_data()
{
    QTest::addColumn<QJsonValue>("stored");
    QTest::addColumn<int>("hour");
    QTest::addColumn<int>("minute");
    QTest::addColumn<QString>("shown");
    QTest::newRow("7:5") << QJsonValue("7:5") << 7 << 5 << "7:5";
    QTest::newRow("with seconds") << QJsonValue("07:30:00") << 7 << 30 << "07:30";
    QTest::newRow("missing") << QJsonValue(QJsonValue::Undefined) << 9 << 0 << "09:00";
    // A missing minute counts as 0, so "18" is 18:00 and does not fall back to 9:00.
    QTest::newRow("hour only") << QJsonValue("18") << 18 << 0 << "18";
    QTest::newRow("garbage") << QJsonValue("xx:yy") << 9 << 0 << "xx:yy";
    // Hour 25 and minute 70 are not limited to 23 and 59; the whole time is replaced by 9:00, yet
    // the text stays as stored.
    QTest::newRow("past the day") << QJsonValue("25:70") << 9 << 0 << "25:70";
}

void TelegramRulesTest::times()
{
    QFETCH(QJsonValue, stored);
    QFETCH(int, hour);
    QFETCH(int, minute);
    QFETCH(QString, shown);
    QCOMPARE(splitTime(stored), qMakePair(hour, minute));
    QCOMPARE(shownTime(stored), shown);
    // Joining pads both parts to two digits, so a time read from "7:5" is written back as "07:05".
    QCOMPARE(joinTime(7, 5), QStringLiteral("07:05"));
}

// The name comes from a reply and ends up in an address, so it is checked first. An empty expected
// text means that no link is made.
void TelegramRulesTest::botAddress_data()
{
    QTest::addColumn<QJsonValue>("name");
    QTest::addColumn<QString>("prefix");
    QTest::addColumn<QString>("plain");
    QTest::addColumn<QString>("started");
    QTest::newRow("a bot") << QJsonValue("QuoriveltaBot") << "https://t.example/" << "https://t.example/QuoriveltaBot"
                           << "https://t.example/QuoriveltaBot?start=web";
    // The missing slash is added between prefix and name, and an underscore or a digit in the name
    // is accepted.
    QTest::newRow("prefix without slash") << QJsonValue("a_b1") << "https://t.example" << "https://t.example/a_b1"
                                          << "https://t.example/a_b1?start=web";
    QTest::newRow("a slash is no user name") << QJsonValue("evil/path") << "https://t.example/" << "" << "";
    QTest::newRow("a query is no user name") << QJsonValue("bot?x=1") << "https://t.example/" << "" << "";
    QTest::newRow("empty") << QJsonValue("") << "https://t.example/" << "" << "";
    QTest::newRow("missing") << QJsonValue(QJsonValue::Undefined) << "https://t.example/" << "" << "";
    QTest::newRow("a number") << QJsonValue(12) << "https://t.example/" << "" << "";
    // A good name is not enough: the prefix must be a web address too, or there is no link.
    QTest::newRow("prefix not web") << QJsonValue("bot") << "file:///tmp/" << "" << "";
}

void TelegramRulesTest::botAddress()
{
    QFETCH(QJsonValue, name);
    QFETCH(QString, prefix);
    QFETCH(QString, plain);
    QFETCH(QString, started);
    // Replaces the prefix from init() for this row only, as init() runs again before the next one.
    setTelegramLinkPrefix(prefix);
    QJsonObject status;
    if (!name.isUndefined())
        status.insert("bot_username", name);
    const auto a = botLink(status, false);
    const auto b = botLink(status, true);
    QCOMPARE(a ? a->toString() : QString(), plain);
    QCOMPARE(b ? b->toString() : QString(), started);
}

// Unlike the bot address, this link arrives complete, so the rule only accepts or refuses it. Text
// with the https scheme and a host passes; plain http is refused.
void TelegramRulesTest::oneTapAddress_data()
{
    QTest::addColumn<QJsonValue>("url");
    QTest::addColumn<bool>("opens");
    QTest::newRow("https") << QJsonValue("https://t.example/Bot?start=abc") << true;
    QTest::newRow("http") << QJsonValue("http://t.example/Bot") << false;
    QTest::newRow("tg scheme") << QJsonValue("tg://resolve?domain=Bot") << false;
    QTest::newRow("javascript") << QJsonValue("javascript:alert(1)") << false;
    QTest::newRow("relative") << QJsonValue("/Bot") << false;
    // The scheme is right here, but three slashes leave the host empty and make "/x" the path.
    QTest::newRow("no host") << QJsonValue("https:///x") << false;
    QTest::newRow("not text") << QJsonValue(5) << false;
}

void TelegramRulesTest::oneTapAddress()
{
    QFETCH(QJsonValue, url);
    QFETCH(bool, opens);
    QCOMPARE(oneTapLink(url).has_value(), opens);
}

// The user name comes first and gets an "@", then the first name as it is, then the word
// "Telegram". An empty user name counts as missing, or the result would be a bare "@".
void TelegramRulesTest::connectedNames_data()
{
    QTest::addColumn<QJsonObject>("chat");
    QTest::addColumn<QString>("name");
    QTest::newRow("user name") << QJsonObject{{"username", "sara"}, {"first_name", "Sara"}} << "@sara";
    QTest::newRow("first name") << QJsonObject{{"first_name", "Sara"}} << "Sara";
    QTest::newRow("empty user name") << QJsonObject{{"username", ""}, {"first_name", "Sara"}} << "Sara";
    QTest::newRow("neither") << QJsonObject{} << "Telegram";
}

void TelegramRulesTest::connectedNames()
{
    QFETCH(QJsonObject, chat);
    QFETCH(QString, name);
    QCOMPARE(connectedName(chat), name);
}

// The first letter with a direction of its own decides. Digits, signs and emoji are passed over,
// so "3" or a smiley before Persian still gives right to left, and a line with no letter at all
// falls back to left to right.
void TelegramRulesTest::lineDirection_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<int>("direction");
    QTest::newRow("Persian") << QString::fromUtf8("سلام! بیا بازی کنیم") << int(Qt::RightToLeft);
    QTest::newRow("Persian after digits") << QString::fromUtf8("3 تا سؤال") << int(Qt::RightToLeft);
    QTest::newRow("German") << QString::fromUtf8("Übung macht den Meister") << int(Qt::LeftToRight);
    QTest::newRow("German umlaut first") << QString::fromUtf8("Äpfel") << int(Qt::LeftToRight);
    QTest::newRow("Cyrillic") << QString::fromUtf8("Привет") << int(Qt::LeftToRight);
    QTest::newRow("Chinese") << QString::fromUtf8("你好") << int(Qt::LeftToRight);
    QTest::newRow("digits only") << QStringLiteral("12:30 — 100%") << int(Qt::LeftToRight);
    QTest::newRow("emoji then Persian") << QString::fromUtf8("😀 سلام") << int(Qt::RightToLeft);
    QTest::newRow("empty") << QString() << int(Qt::LeftToRight);
    // The two Latin letters come first, so the Persian word after them no longer matters.
    QTest::newRow("Latin before Persian") << QString::fromUtf8("OK خوبه") << int(Qt::LeftToRight);
}

void TelegramRulesTest::lineDirection()
{
    QFETCH(QString, text);
    QFETCH(int, direction);
    QCOMPARE(int(lineDirectionOf(text)), direction);
}

// The size drops in one step: up to 70 units the line keeps 13.5 points, and from 71 on it gets
// 12.
void TelegramRulesTest::bubbleType_data()
{
    QTest::addColumn<int>("units");
    QTest::addColumn<qreal>("points");
    QTest::newRow("70 units") << 70 << 13.5;
    QTest::newRow("71 units") << 71 << 12.0;
    QTest::newRow("short") << 5 << 13.5;
}

void TelegramRulesTest::bubbleType()
{
    QFETCH(int, units);
    QFETCH(qreal, points);
    QCOMPARE(PetSpeechBubble::lineFontSize(QString(units, QLatin1Char('a'))), points);
    // An emoji is two units.
    QCOMPARE(PetSpeechBubble::lineFontSize(QString(69, QLatin1Char('a')) + QString::fromUtf8("😀")), 12.0);
}

void TelegramRulesTest::bubbleCurves()
{
    QCOMPARE(PetSpeechBubble::popCurve(0), 0.0);
    QCOMPARE(PetSpeechBubble::popCurve(1), 1.0);
    // The pop-in overshoots shortly before its end.
    qreal top = 0;
    // Samples the curve in steps of 0.01. The whole-number counter reaches exactly 1.0 at the end,
    // which a summed fraction might miss.
    for (int i = 0; i <= 100; ++i)
        top = qMax(top, PetSpeechBubble::popCurve(i / 100.0));
    QVERIFY(top > 1.0);
    QCOMPARE(PetSpeechBubble::glowSpreadAt(0), 0.0);
    QCOMPARE(PetSpeechBubble::glowSpreadAt(0.5), 7.0);
    // QCOMPARE allows doubles a relative error, which is nothing at all around zero, so the
    // rounding left at the end needs a fixed bound.
    QVERIFY(qAbs(PetSpeechBubble::glowSpreadAt(1) - 0.0) < 1e-9);
    // Rise and fall mirror each other; mid-rise is past half the spread (ease-out).
    QVERIFY(qAbs(PetSpeechBubble::glowSpreadAt(0.25) - PetSpeechBubble::glowSpreadAt(0.75)) < 1e-6);
    // The peak is 7, so a straight rise would be at exactly 3.5 a quarter of the way through.
    QVERIFY(PetSpeechBubble::glowSpreadAt(0.25) > 3.5);
}

QV_TEST(TelegramRulesTest)
#include "telegram_rules_test.moc"
