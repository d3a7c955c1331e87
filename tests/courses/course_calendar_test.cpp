/*
 * Follows a course entry from its JSON fields to a calendar file. The start text is parsed as Iran
 * time and turned into UTC, the entry becomes an event or is refused, the event becomes iCalendar
 * text, and that text is written into the app's private temporary folder. The helper steps for
 * times, escaping and file names have tables of their own, so a failure in the full text can be
 * traced to one step. Expected values are exact, including the order of the lines.
 */
#include "core/app_paths.h"
#include "courses/course_calendar.h"
#include "support/qv_test.h"
#include "support/test_env.h"
#include "ui/ui_language.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <limits>

// The course calendar file: the start time, the iCalendar text and the file on disk.
class CourseCalendarTest : public QObject {
    Q_OBJECT
private Q_SLOTS:
    // Expected texts of the tables are looked up in English, as the fixtures show them.
    void initTestCase() { setUiLanguageCode(QStringLiteral("en")); }
    void startAt_data();
    void startAt();
    void escaping_data();
    void escaping();
    void fileName_data();
    void fileName();
    void eventLines_data();
    void eventLines();
    void eventOutsideTheCalendarIsRefused_data();
    void eventOutsideTheCalendarIsRefused();
    void descriptionJoinsWhatIsThere();
    void fileStaysInTheAppFolderAlone();
};

// Start texts are read at an offset of 3:30 ahead of UTC, so 10:00 becomes 06:30Z. Out-of-range
// parts roll over instead of failing, but the text must still have the expected digit layout.
void CourseCalendarTest::startAt_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<QString>("utc"); // icsDateTime, or "" for none
    QTest::newRow("date and time") << QStringLiteral("2024-05-01 10:00") << QStringLiteral("20240501T063000Z");
    // The spaces around the text and the offset at its end have no effect: 18:00:30 less 3:30 is
    // 14:30:30Z.
    QTest::newRow("T and seconds, tail ignored")
        << QStringLiteral(" 2025-03-01T18:00:30+03:30 ") << QStringLiteral("20250301T143030Z");
    // Midnight less 3:30 is 20:30 on the day before, so a date without a time changes its day in
    // UTC.
    QTest::newRow("date alone is midnight in Iran")
        << QStringLiteral("2024-05-01") << QStringLiteral("20240430T203000Z");
    // Month 13 of 2024 is January 2025, and day 40 counted from there is 9 February.
    QTest::newRow("month 13 day 40 roll over")
        << QStringLiteral("2024-13-40 10:00") << QStringLiteral("20250209T063000Z");
    // Hour 25 is 01:00 on 2 May, which is 21:30Z on 1 May, so the UTC date looks unchanged.
    QTest::newRow("hour 25 rolls into the next day")
        << QStringLiteral("2024-05-01 25:00") << QStringLiteral("20240501T213000Z");
    // Month 00 steps back to December 2023; midnight on the 10th is then 20:30Z on the 9th.
    QTest::newRow("month 00 is December before") << QStringLiteral("2024-00-10") << QStringLiteral("20231209T203000Z");
    QTest::newRow("single digits") << QStringLiteral("2024-5-1") << QString();
    QTest::newRow("German order") << QStringLiteral("01.03.2025") << QString();
    QTest::newRow("year 0") << QStringLiteral("0000-01-01") << QString();
    QTest::newRow("empty") << QString() << QString();
}

void CourseCalendarTest::startAt()
{
    QFETCH(QString, text);
    QFETCH(QString, utc);
    const std::optional<QDateTime> start = parseCourseStartAt(text);
    // An empty expected text stands for a refusal, so this line checks both outcomes.
    QCOMPARE(start.has_value(), !utc.isEmpty());
    if (start) {
        QVERIFY(start->isValid());
        QCOMPARE(icsDateTime(*start), utc);
    }
}

void CourseCalendarTest::escaping_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<QString>("escaped");
    QTest::newRow("plain") << QStringLiteral("Deutsch A1") << QStringLiteral("Deutsch A1");
    // A CR LF pair counts as one break and gives one escape, a backslash followed by the letter n,
    // just as a lone LF does.
    QTest::newRow("line breaks") << QStringLiteral("Zeile 1\r\nZeile 2\nEnde")
                                 << QStringLiteral("Zeile 1\\nZeile 2\\nEnde");
    // The backslash has to be escaped before the other characters or in the same pass; doing it
    // afterwards would double the backslashes just added.
    QTest::newRow("semicolon comma backslash") << QStringLiteral("a;b,c\\d") << QStringLiteral("a\\;b\\,c\\\\d");
    // The Persian comma is not the ASCII separator, so it gets no backslash.
    QTest::newRow("Persian stays") << QStringLiteral("آلمانی، سطح ۱") << QStringLiteral("آلمانی، سطح ۱");
}

void CourseCalendarTest::escaping()
{
    QFETCH(QString, text);
    QFETCH(QString, escaped);
    QCOMPARE(icsEscapeText(text), escaped);
}

void CourseCalendarTest::fileName_data()
{
    QTest::addColumn<QString>("title");
    QTest::addColumn<QString>("name");
    QTest::newRow("punctuation dropped") << QStringLiteral("Deutsch A1: Gruppe 2!")
                                         << QStringLiteral("Deutsch A1 Gruppe 2.ics");
    // Just a space would survive here, which is not a usable name, so the fallback "course" takes
    // over.
    QTest::newRow("only punctuation") << QStringLiteral("?!: ..") << QStringLiteral("course.ics");
    // Dropping dots and slashes keeps a title from pointing to another folder.
    QTest::newRow("path parts dropped") << QStringLiteral("../../etc/passwd") << QStringLiteral("etcpasswd.ics");
    QTest::newRow("Persian letters and digits kept")
        << QStringLiteral("آلمانی ۲-ب") << QStringLiteral("آلمانی ۲-ب.ics");
    QTest::newRow("empty") << QString() << QStringLiteral("course.ics");
}

void CourseCalendarTest::fileName()
{
    QFETCH(QString, title);
    QFETCH(QString, name);
    QCOMPARE(courseCalendarFileName(title), name);
}

void CourseCalendarTest::eventLines_data()
{
    QTest::addColumn<QJsonObject>("entry");
    QTest::addColumn<QStringList>("expected");
    // These lines open each expected text. The stamp 10:00Z comes from the fixed 13:30 at +3:30
    // that the test passes in, and the UID joins the course id with the host given there.
    const QStringList head { "BEGIN:VCALENDAR", "VERSION:2.0", "PRODID:-//Quorivelta//Course//FA", "CALSCALE:GREGORIAN",
        "BEGIN:VEVENT", "UID:qv-course-12@example.org", "DTSTAMP:20260301T100000Z" };
    const QStringList tail { "END:VEVENT", "END:VCALENDAR" };
    // Without a duration the event lasts 60 minutes, and a recurrence of "none" writes no RRULE
    // line.
    QTest::newRow("one hour by default, no rule") << QJsonObject {
        { "course_id", 12 }, { "title", "Deutsch A1" }, { "start_at", "2024-05-01 10:00" }, { "recurrence", "none" }
    } << head + QStringList { "DTSTART:20240501T063000Z", "DTEND:20240501T073000Z", "SUMMARY:Deutsch A1" } + tail;
    // The course id is a string here and a number in the other rows; both must give the same UID.
    // The end is 14:30Z plus 90 minutes, 16:00Z.
    QTest::newRow("90 minutes weekly") << QJsonObject { { "course_id", "12" }, { "title", "B1" },
        { "start_at", "2025-03-01 18:00" }, { "duration_minutes", 90 }, { "recurrence", "weekly" } }
                                       << head
            + QStringList { "DTSTART:20250301T143000Z", "DTEND:20250301T160000Z", "RRULE:FREQ=WEEKLY", "SUMMARY:B1" }
            + tail;
    // Every two weeks is written as the weekly rule with an interval of 2.
    QTest::newRow("biweekly") << QJsonObject { { "course_id", 12 }, { "title", "B1" },
        { "start_at", "2025-03-01 18:00" }, { "recurrence", "biweekly" } }
                              << head
            + QStringList { "DTSTART:20250301T143000Z", "DTEND:20250301T153000Z", "RRULE:FREQ=WEEKLY;INTERVAL=2",
                  "SUMMARY:B1" }
            + tail;
    QTest::newRow("title with a break and separators")
        << QJsonObject { { "course_id", 12 }, { "title", "Kurs\nA;B,C\\D" }, { "start_at", "2024-05-01" } }
        << head + QStringList { "DTSTART:20240430T203000Z", "DTEND:20240430T213000Z", "SUMMARY:Kurs\\nA\\;B\\,C\\\\D" }
            + tail;
    // A length of none or less is the usual hour, not an end before the start.
    for (const int minutes : { 0, -30, std::numeric_limits<int>::min() })
        QTest::addRow("%d minutes", minutes)
            << QJsonObject { { "course_id", 12 }, { "title", "B1" }, { "start_at", "2024-05-01 10:00" },
                   { "duration_minutes", minutes } }
            << head + QStringList { "DTSTART:20240501T063000Z", "DTEND:20240501T073000Z", "SUMMARY:B1" } + tail;
    // NUL, 0x0b, 0x7f and 0x1f disappear from the title, while the tab is kept.
    QTest::newRow("control characters dropped")
        << QJsonObject { { "course_id", 12 }, { "title", QStringLiteral("A") + QChar(0) + "B" + QChar(0x0b) + "C\tD"
                                                               + QChar(0x7f) + QChar(0x1f) },
               { "start_at", "2024-05-01 10:00" } }
        << head + QStringList { "DTSTART:20240501T063000Z", "DTEND:20240501T073000Z", "SUMMARY:ABC\tD" } + tail;
    // Years are padded to four digits, so year 1 is written as 0001.
    QTest::newRow("the first year")
        << QJsonObject { { "course_id", 12 }, { "title", "B1" }, { "start_at", "0001-01-01 10:00" } }
        << head + QStringList { "DTSTART:00010101T063000Z", "DTEND:00010101T073000Z", "SUMMARY:B1" } + tail;
}

// The limits, years 1 to 9999, apply to the start and the end after conversion to UTC, so a local
// date inside the range can still be refused.
void CourseCalendarTest::eventOutsideTheCalendarIsRefused_data()
{
    QTest::addColumn<QString>("start");
    QTest::addColumn<QJsonValue>("minutes");
    QTest::addColumn<bool>("refused");
    // Midnight less 3:30 falls on the last evening before year 1.
    QTest::newRow("midnight of the first day: the year before in UTC") << "0001-01-01" << QJsonValue(60) << true;
    // The start is 16:30Z and the end 17:30Z on the last day, both still inside.
    QTest::newRow("the last year") << "9999-12-31 20:00" << QJsonValue(60) << false;
    // Day 32 of December rolls over to 1 January 10000.
    QTest::newRow("rolled past the last year") << "9999-12-32 10:00" << QJsonValue(60) << true;
    // The start, 19:30Z, is still allowed, but 300 minutes later it is 00:30Z on 1 January 10000.
    QTest::newRow("ends past the last year") << "9999-12-31 23:00" << QJsonValue(300) << true;
    // A JSON number can be far larger than any integer type, and converting such a double to an
    // integer is undefined in C++, so the length has to be limited before that.
    QTest::newRow("longest length ends past the last year")
        << "9000-01-01 10:00" << QJsonValue(1e300) << true;
}

void CourseCalendarTest::eventOutsideTheCalendarIsRefused()
{
    QFETCH(QString, start);
    QFETCH(QJsonValue, minutes);
    QFETCH(bool, refused);
    const auto event = courseCalendarEvent(
        QJsonObject { { "course_id", 12 }, { "title", "B1" }, { "start_at", start }, { "duration_minutes", minutes } });
    QCOMPARE(!event, refused);
}

void CourseCalendarTest::eventLines()
{
    QFETCH(QJsonObject, entry);
    QFETCH(QStringList, expected);
    const auto event = courseCalendarEvent(entry);
    QVERIFY(event);
    // The current time is passed in as an argument, which keeps the stamp line the same on each
    // run.
    const QString text = courseCalendarText(*event, QStringLiteral("Teacher:"), QStringLiteral("example.org"),
        QDateTime(QDate(2026, 3, 1), QTime(13, 30), Qt::OffsetFromUTC, 3 * 3600 + 1800));
    // The text ends without a line break; one at the end would add an empty last entry to the
    // split below.
    QVERIFY(!text.endsWith(QLatin1Char('\n')));
    // Looks for an LF that follows something other than CR, since the lines must be separated by
    // CR LF pairs.
    QVERIFY(!text.contains(QRegularExpression(QStringLiteral("[^\\r]\\n"))));
    QCOMPARE(text.split(QStringLiteral("\r\n")), expected);
}

// The event is filled by hand, without the JSON step, to give it a teacher and a description. The
// two parts share one DESCRIPTION line, joined by an escaped break, and the comma inside is
// escaped as well.
void CourseCalendarTest::descriptionJoinsWhatIsThere()
{
    CourseCalendarEvent event;
    event.start = QDateTime(QDate(2024, 5, 1), QTime(6, 30), Qt::UTC);
    event.teacherName = QStringLiteral("Anna");
    event.description = QStringLiteral("Bring, a pen");
    const QStringList lines
        = courseCalendarText(event, QStringLiteral("Teacher:"), QStringLiteral("x.org"), event.start)
              .split(QStringLiteral("\r\n"));
    QVERIFY(lines.contains(QStringLiteral("DESCRIPTION:Teacher: Anna\\nBring\\, a pen")));
    // A regular expression passed to indexOf() must match the whole entry, hence the trailing
    // wildcard.
    QCOMPARE(lines.indexOf(QRegularExpression(QStringLiteral("DESCRIPTION:.*"))),
        lines.indexOf(QRegularExpression(QStringLiteral("SUMMARY:.*"))) + 1);
}

// Writing a second calendar file removes the first, so the folder holds one file at a time.
void CourseCalendarTest::fileStaysInTheAppFolderAlone()
{
    qvtest::TempSupportDir support;
    const QString first = writeCourseCalendarFile(QStringLiteral("Deutsch A1.ics"), QStringLiteral("one"));
    const QString second = writeCourseCalendarFile(QStringLiteral("B1.ics"), QStringLiteral("two\u00e4"));
    // Both paths are made canonical so that a symbolic link in the temporary path cannot make the
    // prefix check fail.
    const QString folder = QFileInfo(AppPaths::privateTempDir()).canonicalFilePath();
    QVERIFY(QFileInfo(second).canonicalFilePath().startsWith(folder + QLatin1Char('/')));
    QVERIFY(!QFile::exists(first));
    QFile file(second);
    QVERIFY(file.open(QIODevice::ReadOnly));
    QCOMPARE(QString::fromUtf8(file.readAll()), QStringLiteral("two\u00e4"));
    // These are the permissions of the folder around the file, not of the file itself.
    const QFileDevice::Permissions perms = QFileInfo(QFileInfo(second).path()).permissions();
    QVERIFY(!(perms & (QFileDevice::ReadGroup | QFileDevice::ReadOther | QFileDevice::ExeOther)));
    QCOMPARE(QDir(QFileInfo(second).path()).entryList(QDir::Files), QStringList { QStringLiteral("B1.ics") });
}

QV_TEST(CourseCalendarTest)
#include "course_calendar_test.moc"
