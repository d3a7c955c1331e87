/*
 * Checks the small value helpers under the UI: digits and percent text, paragraph direction,
 * server times, the Jalali calendar, relative times and the readers of loosely typed JSON. Most
 * tests are a pair, a _data() function that fills a table and a function that runs once per row;
 * the leading :: in a call picks the free function over the test slot of the same name. The text
 * helpers look at the shared UiLanguageState, so a test sets the language or digit switch it needs
 * and cleanup() resets it after each row. JSON input is written as text and parsed by json(), so
 * the readers meet the values that Qt's parser really yields.
 */
#include "support/qv_test.h"
#include "support/test_env.h"
#include "ui/text_fixture.h"
#include "ui/values/cefr_level.h"
#include "ui/values/digits.h"
#include "ui/values/json_values.h"
#include "ui/values/server_time.h"
#include "ui/ui_language.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QTimeZone>

namespace {

QJsonValue json(const char *text)
{
    // Wrapped in a list so scalars parse too.
    const QJsonDocument doc = QJsonDocument::fromJson(QByteArray("[") + text + "]");
    // Text that does not parse leaves an empty array, and at(0) then gives an undefined value, not
    // an error.
    return doc.array().at(0);
}

// One line per key with tabs between the key and its Persian, English and German text. That order
// matches the lang numbers 0, 1 and 2 in timeAgo_data(), and {n} is where the count goes.
QString agoTables()
{
    return QStringLiteral("match_ago_now\tهمین حالا\tjust now\tgerade eben\n"
                          "match_ago_m\t{n} دقیقه پیش\t{n} min ago\tvor {n} Min.\n"
                          "match_ago_h\t{n} ساعت پیش\t{n} h ago\tvor {n} Std.\n"
                          "match_ago_d\t{n} روز پیش\t{n} d ago\tvor {n} T.\n");
}

} // namespace

// Lets a WholeRange travel in a QVariant, which a test table column needs.
Q_DECLARE_METATYPE(WholeRange)

class ValuesTest : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void cleanup() { UiLanguageState::instance().resetForTest(); }
    void persianDigits_data();
    void persianDigits();
    void latinDigits_data();
    void latinDigits();
    void localizeDigitsFollowsUiLanguage();
    void percentText_data();
    void percentText();
    void rtlParagraph_data();
    void rtlParagraph();
    void parseServerDateTime_data();
    void parseServerDateTime();
    void serverTimeLocal();
    void gregorianToJalali_data();
    void gregorianToJalali();
    void timeAgo_data();
    void timeAgo();
    void cefrLevelIndex_data();
    void cefrLevelIndex();
    void asInt_data();
    void asInt();
    void asWhole_data();
    void asWhole();
    void saturating_data();
    void saturating();
    void asText_data();
    void asText();
    void mapReaders();
    void listReaders_data();
    void listReaders();
    void userIdOf_data();
    void userIdOf();
};

void ValuesTest::persianDigits_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<bool>("latin");
    QTest::addColumn<QString>("expected");
    QTest::newRow("decimal keeps dot") << "12.50" << false << "۱۲.۵۰";
    QTest::newRow("all digits") << "0123456789" << false << "۰۱۲۳۴۵۶۷۸۹";
    QTest::newRow("Latin switch") << "12.50" << true << "12.50";
    // Only ASCII digits are replaced: the Arabic-Indic three stays, the plain 3 becomes Persian.
    QTest::newRow("Arabic-Indic kept") << "٣ and 3" << false << "٣ and ۳";
    QTest::newRow("letters and comma kept") << "A1, 2b" << false << "A۱, ۲b";
    // The emoji takes two UTF-16 units, which must come through unchanged; only the 7 after it is
    // replaced.
    QTest::newRow("surrogate pair untouched") << "😀7" << false << "😀۷";
    QTest::newRow("empty") << "" << false << "";
}

void ValuesTest::persianDigits()
{
    QFETCH(QString, text);
    QFETCH(bool, latin);
    QFETCH(QString, expected);
    UiLanguageState::instance().setLatinDigits(latin);
    QCOMPARE(toPersianDigits(text), expected);
}

void ValuesTest::latinDigits_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<QString>("expected");
    QTest::newRow("Persian") << QString::fromUtf8("۰۱۲۳۴۵۶۷۸۹") << "0123456789";
    QTest::newRow("Arabic-Indic") << QString::fromUtf8("٠١٢٣٤٥٦٧٨٩") << "0123456789";
    // The number mixes a Persian 4, an Arabic-Indic 8 and an ASCII 2, and still reads as 482.
    QTest::newRow("mixed, the rest kept") << QString::fromUtf8("کد ۴٨2-x") << QString::fromUtf8("کد 482-x");
    QTest::newRow("empty") << "" << "";
}

void ValuesTest::latinDigits()
{
    QFETCH(QString, text);
    QFETCH(QString, expected);
    // Typed digits read the same whatever the Latin-digits switch says.
    UiLanguageState::instance().setLatinDigits(false);
    QCOMPARE(toLatinDigits(text), expected);
    // toPersianDigits() replaces digits only while the switch is off, so the call above is what
    // makes this a real round trip.
    QCOMPARE(toLatinDigits(toPersianDigits(expected)), expected);
}

void ValuesTest::localizeDigitsFollowsUiLanguage()
{
    auto &state = UiLanguageState::instance();
    QCOMPARE(localizeDigits(42), QStringLiteral("۴۲"));
    QCOMPARE(localizeDigits(2.5), QStringLiteral("۲.۵"));
    // A variant without a value gives empty text, not a zero.
    QCOMPARE(localizeDigits(QVariant()), QString());
    state.setLang(Lang::en);
    QCOMPARE(localizeDigits(42), QStringLiteral("42"));
    state.setLang(Lang::de);
    QCOMPARE(localizeDigits(QStringLiteral("7")), QStringLiteral("7"));
    state.setLang(Lang::fa);
    // In Persian the switch decides; in the other two languages the digits were Latin with it off.
    state.setLatinDigits(true);
    QCOMPARE(localizeDigits(42), QStringLiteral("42"));
}

void ValuesTest::percentText_data()
{
    QTest::addColumn<QString>("lang");
    QTest::addColumn<QVariant>("value");
    QTest::addColumn<QString>("text");
    // Persian takes the Arabic percent sign U+066A as well as its own digits.
    QTest::newRow("Persian") << "fa" << QVariant(88) << QStringLiteral("۸۸\u066A");
    QTest::newRow("English") << "en" << QVariant(88) << QStringLiteral("88%");
    QTest::newRow("German") << "de" << QVariant(100) << QStringLiteral("100%");
}

void ValuesTest::percentText()
{
    QFETCH(QString, lang);
    QFETCH(QVariant, value);
    QFETCH(QString, text);
    // A name that langFromName() does not know would run the row in Persian.
    UiLanguageState::instance().setLang(langFromName(lang).value_or(Lang::fa));
    QCOMPARE(::percentText(value), text);
}

void ValuesTest::rtlParagraph_data()
{
    QTest::addColumn<QString>("lang");
    QTest::addColumn<QString>("text");
    QTest::addColumn<bool>("marked");
    // Direction follows the first letter with a strong direction. Here that is the Latin ı, which
    // would lay the line out left to right, so a right-to-left mark goes in front.
    QTest::newRow("Persian opening with a Latin letter") << "fa" << QStringLiteral("ı بی‌نقطه (مثل e در about)") << true;
    // Already opens with a Persian letter, so a mark would add nothing.
    QTest::newRow("Persian opening with Persian") << "fa" << QStringLiteral("حرف ı بی‌نقطه") << false;
    QTest::newRow("Latin only") << "fa" << QStringLiteral("HSK 1") << false;
    // Holding a Persian word is not enough: a German sentence has to keep its own direction.
    QTest::newRow("German quoting a Persian word") << "fa" << QStringLiteral("Was bedeutet „سیب“ auf Deutsch?") << false;
    QTest::newRow("English UI") << "en" << QStringLiteral("ı بی‌نقطه") << false;
}

void ValuesTest::rtlParagraph()
{
    QFETCH(QString, lang);
    QFETCH(QString, text);
    QFETCH(bool, marked);
    UiLanguageState::instance().setLang(langFromName(lang).value_or(Lang::fa));
    const QString shown = ::rtlParagraph(text);
    // U+200F is the invisible right-to-left mark; the rest of the text must be unchanged.
    QCOMPARE(shown, marked ? QChar(0x200F) + text : text);
    QVERIFY(!marked || shown.isRightToLeft());
}

void ValuesTest::parseServerDateTime_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<QString>("utc"); // "" for none
    QTest::addColumn<int>("offset");
    // A date alone lasts to the end of its day: 23:59:59 at +03:30 is 20:29:59 UTC. The offset
    // column is in seconds, 3.5 * 3600 = 12600.
    QTest::newRow("date alone: end of day at +03:30") << "2025-03-01" << "2025-03-01T20:29:59Z" << 12600;
    QTest::newRow("date alone, padded") << "  2025-03-01 " << "2025-03-01T20:29:59Z" << 12600;
    QTest::newRow("space, no offset") << "2025-03-01 08:00:00" << "2025-03-01T04:30:00Z" << 12600;
    QTest::newRow("T, no offset") << "2025-03-01T08:00:00" << "2025-03-01T04:30:00Z" << 12600;
    QTest::newRow("no seconds") << "2025-03-01 08:00" << "2025-03-01T04:30:00Z" << 12600;
    // The ISO format used for comparing leaves out milliseconds, so this row shows that a fraction
    // is accepted, not that it is kept.
    QTest::newRow("fraction") << "2025-03-01 08:00:00.250" << "2025-03-01T04:30:00Z" << 12600;
    QTest::newRow("Z") << "2025-03-01T08:00:00Z" << "2025-03-01T08:00:00Z" << 0;
    QTest::newRow("+hh:mm") << "2025-03-01T08:00:00+01:00" << "2025-03-01T07:00:00Z" << 3600;
    QTest::newRow("-hh:mm") << "2025-03-01T08:00:00-05:00" << "2025-03-01T13:00:00Z" << -18000;
    QTest::newRow("+hhmm") << "2025-03-01T08:00:00+0200" << "2025-03-01T06:00:00Z" << 7200;
    QTest::newRow("space and offset") << "2025-03-01 08:00:00+01:00" << "2025-03-01T07:00:00Z" << 3600;
    QTest::newRow("year boundary") << "2025-12-31 23:00:00" << "2025-12-31T19:30:00Z" << 12600;
    QTest::newRow("not a date") << "yesterday" << "" << 0;
    // Ten characters, as long as a date, so length alone must not make it one.
    QTest::newRow("ten letters") << "abcdefghij" << "" << 0;
    QTest::newRow("bad month") << "2025-13-01" << "" << 0;
    // A day that does not exist is refused, not carried over into March.
    QTest::newRow("bad day") << "2025-02-30 10:00:00" << "" << 0;
    QTest::newRow("empty") << "" << "" << 0;
    QTest::newRow("lower-case z is no zone") << "2025-03-01T08:00:00z" << "" << 0;
}

void ValuesTest::parseServerDateTime()
{
    QFETCH(QString, text);
    QFETCH(QString, utc);
    QFETCH(int, offset);
    const auto t = ::parseServerDateTime(text);
    if (utc.isEmpty()) {
        QVERIFY2(!t, qPrintable(t ? t->toString(Qt::ISODate) : QString()));
        return;
    }
    QVERIFY(t);
    QCOMPARE(t->toUTC().toString(Qt::ISODate), utc);
    // The result keeps the offset it was read with, 12600 where the text names none; it is not
    // turned into UTC.
    QCOMPARE(t->offsetFromUtc(), offset);
}

void ValuesTest::serverTimeLocal()
{
    QVERIFY(!parseServerTimeLocal(QJsonValue(QJsonValue::Null)));
    QVERIFY(!parseServerTimeLocal(QJsonValue(QStringLiteral("soon"))));
    const auto t = parseServerTimeLocal(QJsonValue(QStringLiteral("2025-03-01 08:00:00")));
    QVERIFY(t);
    // The result is in the zone of the machine running the test, so the moment itself is compared
    // in UTC: 08:00 less 03:30 is 04:30.
    QCOMPARE(t->timeSpec(), Qt::LocalTime);
    QCOMPARE(t->toUTC(), QDateTime(QDate(2025, 3, 1), QTime(4, 30), Qt::UTC));
}

void ValuesTest::gregorianToJalali_data()
{
    QTest::addColumn<QDate>("gregorian");
    QTest::addColumn<QList<int>>("jalali");
    QTest::newRow("Nowruz 1404") << QDate(2025, 3, 21) << QList<int>{1404, 1, 1};
    // 29 February 2024 moves every later date on by a day, so the Jalali year starts on 20 March
    // and not on the 21st.
    QTest::newRow("Nowruz 1403 (leap Gregorian year)") << QDate(2024, 3, 20) << QList<int>{1403, 1, 1};
    // Month 12 has 30 days in a leap year and 29 otherwise, as the next row shows for 1402.
    QTest::newRow("last day of leap 1403") << QDate(2025, 3, 20) << QList<int>{1403, 12, 30};
    QTest::newRow("last day of 1402") << QDate(2024, 3, 19) << QList<int>{1402, 12, 29};
    QTest::newRow("Nowruz 1402") << QDate(2023, 3, 21) << QList<int>{1402, 1, 1};
    QTest::newRow("last day of 1401") << QDate(2023, 3, 20) << QList<int>{1401, 12, 29};
    QTest::newRow("last day of leap 1399") << QDate(2021, 3, 20) << QList<int>{1399, 12, 30};
    // The first six months have 31 days each, 186 in all, and 22 September is day 186 counted from
    // 21 March.
    QTest::newRow("end of first half") << QDate(2025, 9, 22) << QList<int>{1404, 6, 31};
    QTest::newRow("start of second half") << QDate(2025, 9, 23) << QList<int>{1404, 7, 1};
    // Counted from 20 March 2024 this is day 288. Six months of 31 days and three of 30 make 276,
    // which leaves day 12 of month 10.
    QTest::newRow("Gregorian new year") << QDate(2025, 1, 1) << QList<int>{1403, 10, 12};
    QTest::newRow("29 February") << QDate(2024, 2, 29) << QList<int>{1402, 12, 10};
    QTest::newRow("1 March after leap day") << QDate(2024, 3, 1) << QList<int>{1402, 12, 11};
    // A century year is a leap year only when 400 divides it, so 2000 has its 29 February and the
    // year starts on the 20th.
    QTest::newRow("year 2000 (leap century)") << QDate(2000, 3, 20) << QList<int>{1379, 1, 1};
}

void ValuesTest::gregorianToJalali()
{
    QFETCH(QDate, gregorian);
    QFETCH(QList<int>, jalali);
    const auto r = ::gregorianToJalali(gregorian.year(), gregorian.month(), gregorian.day());
    // The extra parentheses keep the commas inside the braces from splitting the macro's
    // arguments.
    QCOMPARE((QList<int>{r[0], r[1], r[2]}), jalali);
}

void ValuesTest::timeAgo_data()
{
    QTest::addColumn<int>("lang");
    QTest::addColumn<qint64>("secondsAgo");
    QTest::addColumn<QString>("expected");
    QTest::newRow("59 s") << 1 << qint64(59) << "just now";
    // A time ahead of the clock, such as from a server running fast, must not give a negative
    // count.
    QTest::newRow("future") << 1 << qint64(-3600) << "just now";
    QTest::newRow("1 min") << 1 << qint64(60) << "1 min ago";
    // Units are cut, not rounded: 3599 seconds are 59 minutes, and one second more makes an hour.
    QTest::newRow("59 min") << 1 << qint64(59 * 60 + 59) << "59 min ago";
    QTest::newRow("60 min") << 1 << qint64(3600) << "1 h ago";
    QTest::newRow("23 h 59 min") << 1 << qint64(23 * 3600 + 59 * 60) << "23 h ago";
    QTest::newRow("24 h") << 1 << qint64(24 * 3600) << "1 d ago";
    // 47 hours hold one full day, so the answer is 1 and not 2.
    QTest::newRow("47 h") << 1 << qint64(47 * 3600) << "1 d ago";
    QTest::newRow("fa minutes") << 0 << qint64(12 * 60) << "۱۲ دقیقه پیش";
    QTest::newRow("fa days") << 0 << qint64(3 * 86400) << "۳ روز پیش";
    QTest::newRow("de hours") << 2 << qint64(5 * 3600) << "vor 5 Std.";
}

void ValuesTest::timeAgo()
{
    QFETCH(int, lang);
    QFETCH(qint64, secondsAgo);
    QFETCH(QString, expected);
    qvtest::TextTablesFixture tables({{QStringLiteral("t01"), agoTables()}});
    UiLanguageState::instance().setLang(Lang(lang));
    // A fixed present keeps rows at a limit, such as 59 seconds, from tipping over while the test
    // runs.
    qvtest::FakeClock clock(QDateTime(QDate(2026, 3, 1), QTime(10, 0), Qt::UTC));
    // The server writes Iran time without a zone.
    const QDateTime then = clock.now().addSecs(-secondsAgo).toOffsetFromUtc(12600);
    // Twelve minutes before 10:00 UTC is 09:48, written as "2026-03-01 13:18:00" at +03:30. The
    // text has no offset, so timeAgoText() has to assume that zone to arrive at twelve minutes
    // again.
    const QString text = then.toString(QStringLiteral("yyyy-MM-dd HH:mm:ss"));
    QCOMPARE(timeAgoText(QJsonValue(text)), expected);
}

void ValuesTest::cefrLevelIndex_data()
{
    QTest::addColumn<QString>("level");
    QTest::addColumn<int>("index");
    QTest::newRow("A1") << "A1" << 0;
    QTest::newRow("A2") << "A2" << 1;
    QTest::newRow("B1") << "B1" << 2;
    QTest::newRow("B2") << "B2" << 3;
    QTest::newRow("C1") << "C1" << 4;
    // An unknown level shares index 0 with A1, so a caller cannot tell the two apart by the
    // result.
    QTest::newRow("C2 unknown") << "C2" << 0;
    // Letter case counts: "b2" is unknown, not B2.
    QTest::newRow("lower case") << "b2" << 0;
    QTest::newRow("empty") << "" << 0;
}

void ValuesTest::cefrLevelIndex()
{
    QFETCH(QString, level);
    QFETCH(int, index);
    QCOMPARE(::cefrLevelIndex(level), index);
}

void ValuesTest::asInt_data()
{
    QTest::addColumn<QString>("jsonText");
    QTest::addColumn<qint64>("fallback");
    QTest::addColumn<qint64>("expected");
    QTest::newRow("3.9 truncated") << "3.9" << qint64(0) << qint64(3);
    QTest::newRow("-3.9 truncated toward zero") << "-3.9" << qint64(0) << qint64(-3);
    QTest::newRow("text 42") << "\"42\"" << qint64(0) << qint64(42);
    QTest::newRow("text -7") << "\"-7\"" << qint64(0) << qint64(-7);
    // A fraction is cut off in a number but refused in text, so "4.5" gives the fallback where 3.9
    // gave 3.
    QTest::newRow("text 4.5 fails") << "\"4.5\"" << qint64(0) << qint64(0);
    QTest::newRow("text 4.5, default") << "\"4.5\"" << qint64(-1) << qint64(-1);
    QTest::newRow("null") << "null" << qint64(0) << qint64(0);
    QTest::newRow("null, default") << "null" << qint64(9) << qint64(9);
    // A bool is not read as 1 or 0; like null and lists it gives the fallback.
    QTest::newRow("bool") << "true" << qint64(5) << qint64(5);
    QTest::newRow("empty text") << "\"\"" << qint64(5) << qint64(5);
    QTest::newRow("text with letters") << "\"12a\"" << qint64(5) << qint64(5);
    // Far above the 64-bit limit of about 9.2e18, where converting the double would be undefined,
    // so the fallback is returned.
    QTest::newRow("huge number") << "1e30" << qint64(5) << qint64(5);
    QTest::newRow("text beyond 64 bits") << "\"99999999999999999999\"" << qint64(5) << qint64(5);
    QTest::newRow("list") << "[1]" << qint64(5) << qint64(5);
}

void ValuesTest::asInt()
{
    QFETCH(QString, jsonText);
    QFETCH(qint64, fallback);
    QFETCH(qint64, expected);
    QCOMPARE(::asInt(json(jsonText.toUtf8().constData()), fallback), expected);
}

void ValuesTest::asWhole_data()
{
    QTest::addColumn<QString>("jsonText");
    QTest::addColumn<WholeRange>("range");
    QTest::addColumn<bool>("some");
    QTest::addColumn<qint64>("expected");
    // The default range runs from 0 to 2^53 - 1, cuts fractions and refuses what lies outside, as
    // the count rows show.
    const WholeRange count;
    // Rounding comes before the range check: 100.4 becomes 100 and passes, 100.5 becomes 101 and
    // is refused, and -0.4 becomes 0.
    const WholeRange percent {.max = 100, .roundHalfAway = true};
    // Clamp moves a value to the nearer end, where the default gives no result.
    const WholeRange hour {.min = 0, .max = 23, .outside = OutOfRange::Clamp};
    QTest::newRow("count") << "12" << count << true << qint64(12);
    QTest::newRow("count truncated") << "2.9" << count << true << qint64(2);
    QTest::newRow("count as text") << "\" 7 \"" << count << true << qint64(7);
    QTest::newRow("negative count") << "-1" << count << false << qint64(0);
    // Up to here a double holds each whole number exactly; from 2^53 on, neighbours begin to share
    // one value.
    QTest::newRow("count at 2^53 - 1") << "9007199254740991" << count << true << qint64(9007199254740991);
    QTest::newRow("count at 2^53") << "9007199254740992" << count << false << qint64(0);
    // 1e19 is more than a qint64 can hold, so the range has to be tested before the number is
    // converted.
    QTest::newRow("count 1e19") << "1e19" << count << false << qint64(0);
    QTest::newRow("count -1e19") << "-1e19" << count << false << qint64(0);
    QTest::newRow("count 1e300") << "1e300" << count << false << qint64(0);
    QTest::newRow("count text beyond 64 bits") << "\"99999999999999999999\"" << count << false << qint64(0);
    QTest::newRow("count null") << "null" << count << false << qint64(0);
    QTest::newRow("count bool") << "true" << count << false << qint64(0);
    QTest::newRow("count list") << "[1]" << count << false << qint64(0);
    QTest::newRow("percent rounds half away") << "62.5" << percent << true << qint64(63);
    QTest::newRow("percent -0.4 is 0") << "-0.4" << percent << true << qint64(0);
    QTest::newRow("percent 100.4 is 100") << "100.4" << percent << true << qint64(100);
    QTest::newRow("percent 100.5 is refused") << "100.5" << percent << false << qint64(0);
    // Cut to 32 bits this would be 50, a believable percentage, so the check must see the full
    // value.
    QTest::newRow("percent 2^32 + 50") << "4294967346" << percent << false << qint64(0);
    QTest::newRow("hour clamped up") << "-3" << hour << true << qint64(0);
    QTest::newRow("hour clamped down") << "25" << hour << true << qint64(23);
    // Clamping has to work even for a number that no integer type here can hold.
    QTest::newRow("hour 1e300") << "1e300" << hour << true << qint64(23);
    QTest::newRow("hour -1e300") << "-1e300" << hour << true << qint64(0);
    QTest::newRow("hour text clamped") << "\"99\"" << hour << true << qint64(23);
    QTest::newRow("int at its top") << "2147483647" << wholeIntRange << true << qint64(2147483647);
    QTest::newRow("int past its top") << "2147483648" << wholeIntRange << false << qint64(0);
    QTest::newRow("int at its bottom") << "-2147483648" << wholeIntRange << true << qint64(-2147483648LL);
    // One above the largest qint64, so it must be refused and not wrap round to the lowest.
    QTest::newRow("int64 2^63") << "9223372036854775808" << wholeInt64Range << false << qint64(0);
    // Written as a subtraction because 9223372036854775808 does not fit a signed 64-bit literal,
    // and the minus sign is applied only afterwards.
    QTest::newRow("int64 -2^63") << "-9223372036854775808" << wholeInt64Range << true << qint64(-1 - 9223372036854775807LL);
    // A parsed integer beyond 2^53 is read exactly, not through a double that rounds it.
    QTest::newRow("int64 2^53 + 1") << "9007199254740993" << wholeInt64Range << true << qint64(9007199254740993);
    // As a double this equals 2^63, which the row above refuses; only an exact integer read can
    // tell the two apart.
    QTest::newRow("int64 at its top") << "9223372036854775807" << wholeInt64Range << true
                                      << qint64(9223372036854775807);
}

void ValuesTest::saturating_data()
{
    QTest::addColumn<qint64>("a");
    QTest::addColumn<qint64>("b");
    QTest::addColumn<qint64>("sum");
    QTest::addColumn<qint64>("difference");
    const qint64 top = std::numeric_limits<qint64>::max();
    const qint64 bottom = std::numeric_limits<qint64>::min();
    QTest::newRow("small") << qint64(5) << qint64(3) << qint64(8) << qint64(2);
    QTest::newRow("top and one") << top << qint64(1) << top << top - 1;
    QTest::newRow("bottom and one") << bottom << qint64(1) << bottom + 1 << bottom;
    // The sum fits, since bottom and top add up to -1, but the difference is far below the range
    // and stops at bottom.
    QTest::newRow("bottom less the top") << bottom << top << qint64(-1) << bottom;
    QTest::newRow("top less the bottom") << top << bottom << qint64(-1) << top;
    // 0 less bottom would be 2^63, one above top. Subtracting by adding the negated value would
    // not do, since bottom has no positive counterpart.
    QTest::newRow("no less the bottom") << qint64(0) << bottom << bottom << top;
}

void ValuesTest::saturating()
{
    QFETCH(qint64, a);
    QFETCH(qint64, b);
    QFETCH(qint64, sum);
    QFETCH(qint64, difference);
    QCOMPARE(saturatingAdd(a, b), sum);
    QCOMPARE(saturatingSub(a, b), difference);
}

void ValuesTest::asWhole()
{
    QFETCH(QString, jsonText);
    QFETCH(WholeRange, range);
    QFETCH(bool, some);
    QFETCH(qint64, expected);
    const std::optional<qint64> got = ::asWhole(json(jsonText.toUtf8().constData()), range);
    // Where a row expects nothing, its number is ignored; the 0 there only fills the column.
    QCOMPARE(got, some ? std::optional<qint64>(expected) : std::nullopt);
}

void ValuesTest::asText_data()
{
    QTest::addColumn<QString>("jsonText");
    QTest::addColumn<QString>("fallback");
    QTest::addColumn<QString>("expected");
    QTest::newRow("text") << "\"hi\"" << "" << "hi";
    QTest::newRow("null") << "null" << "" << "";
    QTest::newRow("null, default") << "null" << "-" << "-";
    // Empty text is a value of its own; in this table only null brings in the fallback.
    QTest::newRow("empty text is not null") << "\"\"" << "-" << "";
    QTest::newRow("integer") << "12" << "" << "12";
    QTest::newRow("decimal") << "2.5" << "" << "2.5";
    QTest::newRow("bool") << "false" << "" << "false";
    // Maps come back as compact JSON, without spaces.
    QTest::newRow("map") << "{\"a\":1}" << "" << "{\"a\":1}";
}

void ValuesTest::asText()
{
    QFETCH(QString, jsonText);
    QFETCH(QString, fallback);
    QFETCH(QString, expected);
    QCOMPARE(::asText(json(jsonText.toUtf8().constData()), fallback), expected);
    // A field that is absent reads as undefined and, without a fallback given, yields empty text.
    QCOMPARE(::asText(QJsonValue(QJsonValue::Undefined)), QString());
}

void ValuesTest::mapReaders()
{
    const QJsonValue map = json("{\"a\":1}");
    QCOMPARE(asJsonMap(map).value(QStringLiteral("a")).toInt(), 1);
    // Null counts as an empty map, while a list or text throws: a missing value is tolerated, a
    // wrong type is not.
    QVERIFY(asJsonMap(json("null")).isEmpty());
    QVERIFY_THROWS_EXCEPTION(JsonTypeError, asJsonMap(json("[1]")));
    QVERIFY_THROWS_EXCEPTION(JsonTypeError, asJsonMap(json("\"x\"")));
    QCOMPARE(asJsonMapOrEmpty(map).size(), 1);
    // The OrEmpty reader does not throw on a wrong type, so a caller cannot tell a list from an
    // empty map.
    QVERIFY(asJsonMapOrEmpty(json("[1]")).isEmpty());
    QVERIFY(asJsonMapOrEmpty(json("7")).isEmpty());
    QVERIFY(asJsonMapOrEmpty(json("null")).isEmpty());
}

void ValuesTest::listReaders_data()
{
    QTest::addColumn<QString>("jsonText");
    // Number of maps, or -1 for an error, for asMapList, asMapListRequired, asMapItems, asMapItemsStrict.
    QTest::addColumn<QList<int>>("expected");
    // An empty map counts as an item, so all four readers find two.
    QTest::newRow("list of maps") << "[{\"a\":1},{}]" << QList<int>{2, 2, 2, 2};
    // The first two readers throw at an item that is not a map; the last two pass over it and keep
    // the one map.
    QTest::newRow("mixed list") << "[3,{\"a\":1},\"x\"]" << QList<int>{-1, -1, 1, 1};
    QTest::newRow("list with null") << "[null,{}]" << QList<int>{-1, -1, 1, 1};
    QTest::newRow("empty list") << "[]" << QList<int>{0, 0, 0, 0};
    // Only asMapListRequired refuses null; the others take it for an empty list.
    QTest::newRow("null") << "null" << QList<int>{0, -1, 0, 0};
    // This is where the last two part: given something that is no list, asMapItems gives no items
    // and asMapItemsStrict throws.
    QTest::newRow("map") << "{\"a\":1}" << QList<int>{-1, -1, 0, -1};
    // Text that looks like a list is still text and is not parsed again.
    QTest::newRow("text") << "\"[]\"" << QList<int>{-1, -1, 0, -1};
}

void ValuesTest::listReaders()
{
    QFETCH(QString, jsonText);
    QFETCH(QList<int>, expected);
    const QJsonValue v = json(jsonText.toUtf8().constData());
    // The order must match the columns of the table, since results are compared by index.
    const std::function<QList<QJsonObject>(const QJsonValue &)> readers[4] = {
        asMapList, asMapListRequired, asMapItems, asMapItemsStrict};
    for (int i = 0; i < 4; ++i) {
        int got;
        try {
            got = int(readers[i](v).size());
        } catch (const JsonTypeError &) {
            // Only a type error becomes -1; any other exception leaves the test and fails it.
            got = -1;
        }
        QVERIFY2(got == expected[i], qPrintable(QStringLiteral("reader %1 gave %2").arg(i).arg(got)));
    }
    if (jsonText == QLatin1String("[3,{\"a\":1},\"x\"]"))
        QCOMPARE(asMapItems(v).first().value(QStringLiteral("a")).toInt(), 1);
}

void ValuesTest::userIdOf_data()
{
    QTest::addColumn<QString>("jsonText");
    QTest::addColumn<qint64>("expected"); // -1 for none
    QTest::newRow("user_id text") << "{\"user_id\":\"15\",\"id\":3}" << qint64(15);
    // A null user_id counts as absent, so id is used.
    QTest::newRow("user_id null, id") << "{\"user_id\":null,\"id\":9}" << qint64(9);
    // The fraction is cut, 9.7 to 9, as in asInt().
    QTest::newRow("no user_id, id") << "{\"id\":9.7}" << qint64(9);
    QTest::newRow("user_id number wins") << "{\"user_id\":4,\"id\":9}" << qint64(4);
    QTest::newRow("letters") << "{\"user_id\":\"u15\"}" << qint64(-1);
    // The choice of field comes before the parsing: a user_id that is present but unreadable gives
    // no id, even with a good id beside it, so one user is not taken for another.
    QTest::newRow("bad user_id does not fall back") << "{\"user_id\":\"x\",\"id\":9}" << qint64(-1);
    QTest::newRow("neither") << "{}" << qint64(-1);
}

void ValuesTest::userIdOf()
{
    QFETCH(QString, jsonText);
    QFETCH(qint64, expected);
    const auto id = ::userIdOf(json(jsonText.toUtf8().constData()).toObject());
    // -1 marks no id in this table, so a row could not expect a real id of -1.
    QCOMPARE(id.value_or(-1), expected);
}

QV_TEST(ValuesTest)
#include "values_test.moc"
