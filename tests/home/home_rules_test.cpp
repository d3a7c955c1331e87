// The home's pure rules: the first-steps condition, missed streak days across zones and summer
// time, the quota and result colours, the stats card's figures, the local day index and the
// daily messages.
#include "core/ui_language_state.h"
#include "home/home_rules.h"
#include "support/qv_test.h"
#include "ui/learning/course_home/guest_quota_banner.h"
#include "ui/theme/palette.h"
#include "ui/ui_language.h"

#include <QJsonObject>
#include <QTimeZone>
#include <ctime>

namespace {

// The process's local zone for one case.
struct TzScope {
    // The initializers read TZ before the body overwrites it. They run in the order the members
    // are declared, so both see the value from before this scope.
    explicit TzScope(const QByteArray &zone)
        : m_old(qgetenv("TZ"))
        , m_had(qEnvironmentVariableIsSet("TZ"))
    {
        qputenv("TZ", zone);
        // The C library keeps the zone it last read. Without tzset a conversion to local time
        // could still use the previous zone, as localtime_r need not look at TZ again.
        tzset();
    }
    ~TzScope()
    {
        // qgetenv returns an empty array both for an unset and for an empty variable, so m_had
        // tells them apart. Writing back an empty TZ where there was none would not bring back the
        // system's default zone.
        if (m_had)
            qputenv("TZ", m_old);
        else
            qunsetenv("TZ");
        tzset();
    }
    QByteArray m_old;
    bool m_had;
};

// Drops every zero-width non-joiner so that two spellings of a Persian line compare equal. The
// parameter is a copy, so the caller's text keeps its joiners.
QString noZwnj(QString s)
{
    return s.remove(QChar(0x200C));
}

} // namespace

// Qt Test pairs each slot with the slot of the same name plus _data and runs it once per row. A
// new table needs both slots declared here, and each QFETCH must name a column with the type it
// was added with.
class HomeRulesTest : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void firstSteps_data();
    void firstSteps();
    void missedDays_data();
    void missedDays();
    void quotaColour_data();
    void quotaColour();
    void statsFigures_data();
    void statsFigures();
    void dayIndexAtLocalMidnight_data();
    void dayIndexAtLocalMidnight();
    void nightMessage_data();
    void nightMessage();
    void morningMessageRows_data();
    void morningMessageRows();
    void resultColour_data();
    void resultColour();
    void persianLinesKeepTheirJoiners();
};

// hasDate separates a missing date from an empty one, and both count as never active. The teacher
// and pending rows each change one condition of the first row, so each proves that this condition
// alone blocks the steps.
void HomeRulesTest::firstSteps_data()
{
    QTest::addColumn<QString>("lastActive");
    QTest::addColumn<bool>("hasDate");
    QTest::addColumn<bool>("placementDone");
    QTest::addColumn<QString>("role");
    QTest::addColumn<bool>("due");
    QTest::newRow("student, placement taken, no date") << "" << false << true << "student" << true;
    QTest::newRow("empty date") << "" << true << true << "student" << true;
    QTest::newRow("teacher") << "" << false << true << "teacher" << false;
    QTest::newRow("placement pending") << "" << false << false << "student" << false;
    QTest::newRow("a date") << "2025-03-01" << true << true << "student" << false;
}

void HomeRulesTest::firstSteps()
{
    QFETCH(QString, lastActive);
    QFETCH(bool, hasDate);
    QFETCH(bool, placementDone);
    QFETCH(QString, role);
    QFETCH(bool, due);
    QCOMPARE(firstStepsDue(hasDate ? std::optional<QString>(lastActive) : std::nullopt, placementDone, role), due);
}

// The expected figure is the number of calendar days since the last activity, less one: 8 June to
// 10 June is 2 days, so 1 was missed. Activity today gives -1 rather than 0. A zero streak, a
// missing date and an unreadable date all give 0.
void HomeRulesTest::missedDays_data()
{
    QTest::addColumn<QByteArray>("zone");
    QTest::addColumn<qint64>("streak");
    QTest::addColumn<QString>("lastActive");
    QTest::addColumn<bool>("hasDate");
    QTest::addColumn<QDateTime>("now");
    QTest::addColumn<int>("missed");
    // Only the date and clock time of this value count. It is built in whatever zone the process
    // has now, and missedDays() builds it anew in the zone of the row.
    const QDateTime noon(QDate(2025, 6, 10), QTime(12, 0));
    QTest::newRow("today") << QByteArray("UTC") << qint64(7) << "2025-06-10T08:00:00Z" << true << noon << -1;
    QTest::newRow("yesterday") << QByteArray("UTC") << qint64(7) << "2025-06-09" << true << noon << 0;
    QTest::newRow("two days ago") << QByteArray("UTC") << qint64(7) << "2025-06-08" << true << noon << 1;
    QTest::newRow("three days ago") << QByteArray("UTC") << qint64(7) << "2025-06-07" << true << noon << 2;
    QTest::newRow("four days ago") << QByteArray("UTC") << qint64(7) << "2025-06-06" << true << noon << 3;
    QTest::newRow("no streak") << QByteArray("UTC") << qint64(0) << "2025-06-08" << true << noon << 0;
    QTest::newRow("no date") << QByteArray("UTC") << qint64(7) << "" << false << noon << 0;
    QTest::newRow("not a date") << QByteArray("UTC") << qint64(7) << "gestern" << true << noon << 0;
    // A date alone is that local date, not the end of that day in another zone.
    QTest::newRow("date alone in Tokyo") << QByteArray("Asia/Tokyo") << qint64(7) << "2025-06-08" << true
                                         << QDateTime(QDate(2025, 6, 10), QTime(0, 30)) << 1;
    // Across the change to summer time the two midnights lie 47 hours apart.
    QTest::newRow("over summer time in Berlin") << QByteArray("Europe/Berlin") << qint64(7) << "2025-03-29" << true
                                                << QDateTime(QDate(2025, 3, 31), QTime(0, 10)) << 1;
}

// The summer time row is the one that catches counting in hours: 47 / 24 is 1 whole day, which
// would give 0 missed, while the dates 29 and 31 March are 2 days apart and give 1.
void HomeRulesTest::missedDays()
{
    QFETCH(QByteArray, zone);
    QFETCH(qint64, streak);
    QFETCH(QString, lastActive);
    QFETCH(bool, hasDate);
    QFETCH(QDateTime, now);
    QFETCH(int, missed);
    // Must stand before the local time is built, since Qt::LocalTime is resolved through TZ. The
    // destructor also puts the old zone back when QCOMPARE fails and returns early, so later cases
    // do not inherit it.
    TzScope tz(zone);
    // The wall-clock time in that zone.
    const QDateTime local(now.date(), now.time(), Qt::LocalTime);
    QCOMPARE(streakMissedDays(streak, hasDate ? std::optional<QString>(lastActive) : std::nullopt, local), missed);
}

// The rows sit on both sides of each change of colour: 6 and 5 for accent to amber, 1 and 0 for
// amber to wrong. The amber is a fixed value, while the other two come from the palette.
void HomeRulesTest::quotaColour_data()
{
    QTest::addColumn<int>("left");
    QTest::addColumn<QColor>("colour");
    // The rows copy these colours while the table is built, so the palette must not change between
    // here and the comparison in quotaColour().
    const Palette &pal = appPalette();
    QTest::newRow("30 left") << 30 << pal.accent;
    QTest::newRow("6 left") << 6 << pal.accent;
    QTest::newRow("5 left") << 5 << QColor(0xD97706);
    QTest::newRow("1 left") << 1 << QColor(0xD97706);
    QTest::newRow("none left") << 0 << pal.wrong;
}

void HomeRulesTest::quotaColour()
{
    QFETCH(int, left);
    QFETCH(QColor, colour);
    QCOMPARE(guestQuotaColour(left), colour);
}

// The B1 rows fit a scale that begins at 40 and is full at 60: (50 - 40) / 20 = 0.5 and (45 - 40)
// / 20 = 0.25. Ratings of 39 and 75 fall outside and are held at 0 and 1. For A1 a rating of 10 is
// already half way.
void HomeRulesTest::statsFigures_data()
{
    QTest::addColumn<QJsonObject>("user");
    QTest::addColumn<QString>("lang");
    QTest::addColumn<double>("progress");
    QTest::addColumn<QString>("next");
    QTest::addColumn<qint64>("points");
    const QJsonObject b1 { { "level", "B1" }, { "points", 900 } };
    // Takes the object by value and returns the changed copy. b1 therefore stays the same for all
    // rows, and calls can be nested to add two keys.
    auto with = [](QJsonObject m, const char *k, const QJsonValue &v) {
        m.insert(QLatin1String(k), v);
        return m;
    };
    QTest::newRow("B1 at 50") << with(b1, "overall_rating", 50) << "de" << 0.5 << "B2" << qint64(900);
    QTest::newRow("B1 at 39") << with(b1, "overall_rating", 39) << "de" << 0.0 << "B2" << qint64(900);
    QTest::newRow("B1 at 75") << with(b1, "overall_rating", 75) << "de" << 1.0 << "B2" << qint64(900);
    // C1 has no level after it, so progress is 1.0 even at a rating of 3, and the empty text
    // stands for no next level. The profile carries no points, which reads as 0.
    QTest::newRow("C1 is full") << QJsonObject { { "level", "C1" }, { "overall_rating", 3 } } << "de" << 1.0 << ""
                                << qint64(0);
    QTest::newRow("no level counts as A1")
        << QJsonObject { { "overall_rating", 10 } } << "de" << 0.5 << "A2" << qint64(0);
    // The figures of the learned language win over the general ones: 120 points instead of 900,
    // and rating 45 instead of 50, hence 0.25 and not 0.5. Points sent as text must be read as a
    // number.
    QTest::newRow("language points as text")
        << with(with(b1, "overall_rating", 50), "lang_stats",
               QJsonObject { { "de", QJsonObject { { "points", "120" }, { "rating", 45 } } } })
        << "de" << 0.25 << "B2" << qint64(120);
    // An entry for the language that lacks points falls back to the general 900, not to 0.
    QTest::newRow("language stats without points")
        << with(with(b1, "overall_rating", 50), "lang_stats", QJsonObject { { "de", QJsonObject { { "rating", 50 } } } })
        << "de" << 0.5 << "B2" << qint64(900);
}

void HomeRulesTest::statsFigures()
{
    QFETCH(QJsonObject, user);
    QFETCH(QString, lang);
    QFETCH(double, progress);
    QFETCH(QString, next);
    QFETCH(qint64, points);
    const HomeStatsFigures f = homeStatsFigures(UserProfile(user), learnLangFromCode(lang));
    // QCOMPARE allows doubles a tiny relative difference. Against an expected 0.0 that leaves no
    // room, so a rating below the level's range must give exactly zero.
    QCOMPARE(f.progress, progress);
    QCOMPARE(f.nextLevel.value_or(QString()), next);
    QCOMPARE(f.points, points);
}

// 2 November 2025 is the day New York leaves summer time, so its local day lasts 25 hours. Tehran
// adds an offset that is not a whole number of hours.
void HomeRulesTest::dayIndexAtLocalMidnight_data()
{
    QTest::addColumn<QByteArray>("zone");
    QTest::addColumn<QDate>("date");
    QTest::newRow("Tehran") << QByteArray("Asia/Tehran") << QDate(2025, 3, 10);
    QTest::newRow("New York") << QByteArray("America/New_York") << QDate(2025, 11, 2);
}

void HomeRulesTest::dayIndexAtLocalMidnight()
{
    QFETCH(QByteArray, zone);
    QFETCH(QDate, date);
    const QTimeZone tz(zone);
    QVERIFY(tz.isValid());
    const QDateTime before(date, QTime(23, 59, 59), tz);
    const QDateTime after(date.addDays(1), QTime(0, 0, 1), tz);
    // The two moments are only two seconds apart, yet the index must step by exactly one, because
    // local midnight lies between them.
    QCOMPARE(localDayIndex(after), localDayIndex(before) + 1);
    // Not at midnight in UTC: an hour after UTC midnight Tehran is past its own midnight already.
    const QDateTime startUtc = QDateTime(date, QTime(0, 0), tz).toUTC();
    // The index is the UTC day in which the local day begins. Midnight of 10 March in Tehran is
    // 20:30 UTC on 9 March, so the index is 20156, the number of 9 March.
    QCOMPARE(localDayIndex(QDateTime(date, QTime(0, 0), tz)), startUtc.toMSecsSinceEpoch() / 86400000);
    // The whole local day shares the index of its start. 23:59:59 in New York on 2 November is
    // already 04:59:59 UTC on the 3rd; dividing that moment directly would give 20395 instead of
    // 20394.
    QCOMPARE(localDayIndex(QDateTime(date, QTime(12, 0), tz)), localDayIndex(before));
}

// Days 303 and 36 divide by three, and there a streak of 7 or 5 gives the line with the count.
// Days 304 and 37 keep their ordinary line despite a streak, and so do days 300 and 36 with a
// streak of 1 or 0.
void HomeRulesTest::nightMessage_data()
{
    QTest::addColumn<int>("lang");
    QTest::addColumn<qint64>("day");
    QTest::addColumn<qint64>("streak");
    QTest::addColumn<QString>("expected");
    const QString row0 = QStringLiteral(
        "Don't forget your night pill! 💊 Dr. Quorivelta says one every night before bed — or your German catches a cold 🤧 Just 5 minutes.");
    const QString row1 = QStringLiteral("Night-pill time 🌙 These pills recharge your German for tomorrow ⚡ Take one and sleep well 😴");
    const QString row4 = QStringLiteral(
        "Before bed: the night pill 🛌 Just like brushing your teeth, your German needs a small dose to stay in shape.");
    QTest::newRow("streak 1, day 300") << int(Lang::en) << qint64(300) << qint64(1) << row0;
    QTest::newRow("streak 7, day 303")
        << int(Lang::en) << qint64(303) << qint64(7)
        << QStringLiteral("7 nights in a row you took your pill — respect! 🔥 Take tonight's too so your streak survives 💊");
    // The count must appear in Persian digits, ۷ and not 7.
    QTest::newRow("streak 7, day 303, Persian")
        << int(Lang::fa) << qint64(303) << qint64(7)
        << QStringLiteral("۷ شب پشت سر هم قرصت رو خوردی، دمت گرم! 🔥 امشبم بخور که زنجیرهت نشکنه 💊");
    QTest::newRow("streak 7, day 304") << int(Lang::en) << qint64(304) << qint64(7) << row4;
    QTest::newRow("day 36, streak 5")
        << int(Lang::de) << qint64(36) << qint64(5)
        << QStringLiteral("5 Nächte am Stück die Tablette genommen — stark! 🔥 Nimm auch die heutige, damit deine Serie hält 💊");
    QTest::newRow("day 36, streak 1") << int(Lang::en) << qint64(36) << qint64(1) << row0;
    QTest::newRow("day 37") << int(Lang::en) << qint64(37) << qint64(9) << row1;
    QTest::newRow("guest") << int(Lang::en) << qint64(36) << qint64(0) << row0;
    // Day -11 lies 48 days before day 37 and must show the same line. The C++ remainder of a
    // negative day is not positive, so the row number has to be wrapped before it is used as an
    // index.
    QTest::newRow("before 1970") << int(Lang::en) << qint64(-11) << qint64(0) << row1;
}

void HomeRulesTest::nightMessage()
{
    QFETCH(int, lang);
    QFETCH(qint64, day);
    QFETCH(qint64, streak);
    QFETCH(QString, expected);
    // Joiners are removed on both sides, so this compares wording only;
    // persianLinesKeepTheirJoiners() checks the joiners themselves.
    QCOMPARE(noZwnj(nightPillMessage(Lang(lang), day, streak)), noZwnj(expected));
}

void HomeRulesTest::morningMessageRows_data()
{
    QTest::addColumn<qint64>("day");
    QTest::addColumn<QString>("start");
    QTest::newRow("0") << qint64(0) << "Morning, champ";
    QTest::newRow("9") << qint64(9) << "Morning, champ";
    QTest::newRow("18") << qint64(18) << "Morning, champ";
    QTest::newRow("13") << qint64(13) << "Quorivelta is in great shape";
}

void HomeRulesTest::morningMessageRows()
{
    QFETCH(qint64, day);
    QFETCH(QString, start);
    // Only the opening is compared; on failure the second argument prints the full line that came
    // back.
    QVERIFY2(morningMessage(Lang::en, day).startsWith(start), qPrintable(morningMessage(Lang::en, day)));
    QCOMPARE(morningMessage(Lang::fa, day), morningMessage(Lang::fa, day % 9));
}

// As shares the rows are 85, 65, 45, 25 and 20 percent, one for each colour. A total of 0 must not
// be divided by and takes the lowest colour.
void HomeRulesTest::resultColour_data()
{
    QTest::addColumn<int>("correct");
    QTest::addColumn<int>("total");
    QTest::addColumn<QColor>("colour");
    QTest::newRow("17 of 20") << 17 << 20 << QColor(0x58CC02);
    QTest::newRow("13 of 20") << 13 << 20 << QColor(0xA3E635);
    QTest::newRow("9 of 20") << 9 << 20 << QColor(0xFBBF24);
    QTest::newRow("5 of 20") << 5 << 20 << QColor(0xFB923C);
    QTest::newRow("4 of 20") << 4 << 20 << QColor(0xFB7185);
    QTest::newRow("0 of 0") << 0 << 0 << QColor(0xFB7185);
}

void HomeRulesTest::resultColour()
{
    QFETCH(int, correct);
    QFETCH(int, total);
    QFETCH(QColor, colour);
    QCOMPARE(dailyScoreColour(correct, total), colour);
}

// The streak is 0 here on purpose of the rows: on day 3, which divides by three, a longer streak
// would bring the line with the count instead of the one searched for.
void HomeRulesTest::persianLinesKeepTheirJoiners()
{
    // The Persian spelling of these words carries a zero-width non-joiner.
    QVERIFY(nightPillMessage(Lang::fa, 0, 0).contains(QStringLiteral("می\u200Cخوره")));
    QVERIFY(nightPillMessage(Lang::fa, 3, 0).contains(QStringLiteral("آماده\u200Cست")));
    QVERIFY(morningMessage(Lang::fa, 2).contains(QStringLiteral("صبحونه\u200Cی")));
    QVERIFY(morningMessage(Lang::fa, 0).contains(QStringLiteral("زبان\u200Cآموزها")));
}

QV_TEST(HomeRulesTest)
#include "home_rules_test.moc"
