/*
 * Turns a course entry into an iCalendar file: courseCalendarEvent reads and checks the fields,
 * courseCalendarText lays out the lines, and writeCourseCalendarFile saves them. Start times
 * arrive as Iran local time and are held in UTC from parsing on, so the text needs no time zone
 * block. Only the last step touches the disk, and it reports failure by throwing, while unusable
 * input gives no event.
 */
#include "courses/course_calendar.h"

#include "core/app_paths.h"
#include "ui/values/json_values.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QRegularExpression>
#include <QSaveFile>
#include <QStringList>
#include <stdexcept>

namespace {

// 12600 seconds, applied to every date alike, without daylight saving.
constexpr qint64 kIranOffsetSecs = 3 * 3600 + 30 * 60;

// A subfolder of its own, because writeCourseCalendarFile deletes the other .ics files it finds
// there.
QString calendarFolder()
{
    return AppPaths::privateTempDir() + QStringLiteral("/calendar");
}

// A session's length in minutes: none, zero or less is the usual hour.
int calendarDurationMinutes(int minutes) { return minutes > 0 ? minutes : 60; }

// An iCalendar date has four year digits, and no year 0.
bool calendarYearFits(const QDateTime &time)
{
    // The UTC year counts, since that is what gets written: 0001-01-01 without a time falls on the
    // evening before in UTC and is refused.
    const int year = time.toUTC().date().year();
    return year >= 1 && year <= 9999;
}

} // namespace

std::optional<QDateTime> parseCourseStartAt(const QString &text)
{
    static const QRegularExpression pattern(
        QStringLiteral("^(\\d{4})-(\\d{2})-(\\d{2})(?:[ T](\\d{2}):(\\d{2})(?::(\\d{2}))?)?"));
    const QRegularExpressionMatch m = pattern.match(text.trimmed());
    if (!m.hasMatch())
        return std::nullopt;
    // A group that took no part in the match is empty and counts as 0, so a date alone means
    // midnight.
    const auto field = [&m](int group) { return m.captured(group).isEmpty() ? 0 : m.captured(group).toInt(); };
    const int year = field(1);
    if (year == 0)
        return std::nullopt;
    // Months, days and times are added to the first of the year, so any field out of range rolls
    // over into the next unit instead of making an invalid date.
    const QDate date = QDate(year, 1, 1).addMonths(field(2) - 1).addDays(field(3) - 1);
    // By here 2024-13-40 has become 2025-02-09: twelve months after 2024-01-01, then 39 days.
    if (!date.isValid())
        return std::nullopt;
    // Summed as seconds because QTime would reject an hour such as 25; 25:00 is 90000 seconds and
    // runs into the next day.
    const qint64 secs = qint64(field(4)) * 3600 + qint64(field(5)) * 60 + field(6);
    // Taking the offset away turns the Iran clock into UTC: 10:00 becomes 06:30.
    return QDateTime(date, QTime(0, 0), Qt::UTC).addSecs(secs - kIranOffsetSecs);
}

QString icsDateTime(const QDateTime &time)
{
    // Converted before the fields are taken apart, so that the digits agree with the closing Z.
    const QDateTime utc = time.toUTC();
    const QDate d = utc.date();
    const QTime t = utc.time();
    // Zero padding keeps each field at its fixed width: 5 March 2024, 06:30 gives
    // 20240305T063000Z.
    return QStringLiteral("%1%2%3T%4%5%6Z")
        .arg(d.year(), 4, 10, QLatin1Char('0'))
        .arg(d.month(), 2, 10, QLatin1Char('0'))
        .arg(d.day(), 2, 10, QLatin1Char('0'))
        .arg(t.hour(), 2, 10, QLatin1Char('0'))
        .arg(t.minute(), 2, 10, QLatin1Char('0'))
        .arg(t.second(), 2, 10, QLatin1Char('0'));
}

QString icsEscapeText(const QString &text)
{
    QString out;
    out.reserve(text.size());
    // One pass over the input, so a backslash added as an escape is not escaped again.
    for (const QChar c : text) {
        switch (c.unicode()) {
        case '\\':
            out += QStringLiteral("\\\\");
            break;
        case ';':
            out += QStringLiteral("\\;");
            break;
        case ',':
            out += QStringLiteral("\\,");
            break;
        // Dropping CR makes a CR LF pair give one escaped line break, not two.
        case '\r':
            break;
        case '\n':
            out += QStringLiteral("\\n");
            break;
        case '\t':
            out += c;
            break;
        default:
            // Other control characters have no place in a calendar text (and some programs
            // stop reading the file at one).
            if (c.unicode() >= 0x20 && c.unicode() != 0x7f)
                out += c;
        }
    }
    return out;
}

QString courseCalendarFileName(const QString &title)
{
    QString kept;
    // Goes by code points, because a letter outside the basic plane would be split into two
    // surrogates, neither of which counts as a letter.
    for (const char32_t cp : title.toUcs4()) {
        const bool keep = QChar::isLetter(cp) || QChar::isDigit(cp) || cp == U'-' || cp == U' ';
        if (keep)
            kept += QString::fromUcs4(&cp, 1);
    }
    // Dots and slashes are already gone, so a title of "../x" gives "x.ics" and names no other
    // folder.
    kept = kept.trimmed();
    if (kept.isEmpty())
        kept = QStringLiteral("course");
    return kept + QStringLiteral(".ics");
}

std::optional<CourseCalendarEvent> courseCalendarEvent(const QJsonObject &entry)
{
    const std::optional<QDateTime> start = parseCourseStartAt(asText(entry.value(QStringLiteral("start_at"))));
    if (!start)
        return std::nullopt;
    CourseCalendarEvent event;
    // An id that is missing or does not fit an int becomes 0.
    event.courseId = int(asWhole(entry.value(QStringLiteral("course_id")), wholeIntRange).value_or(0));
    event.title = asText(entry.value(QStringLiteral("title")));
    event.start = *start;
    // Clamp keeps an oversized length at the largest int instead of dropping it; a hugely negative
    // one is clamped too and then becomes 60.
    event.durationMinutes = calendarDurationMinutes(int(
        asWhole(entry.value(QStringLiteral("duration_minutes")), {.min = std::numeric_limits<int>::min(),
                                                                  .max = std::numeric_limits<int>::max(),
                                                                  .outside = OutOfRange::Clamp})
            .value_or(60)));
    // The end is checked as well because DTEND has the same four-digit year. The product is taken
    // in qint64, as the largest int times 60 would overflow an int.
    if (!calendarYearFits(event.start)
        || !calendarYearFits(event.start.addSecs(qint64(event.durationMinutes) * 60)))
        return std::nullopt;
    event.recurrence = asText(entry.value(QStringLiteral("recurrence")));
    event.teacherName = asText(entry.value(QStringLiteral("teacher_name")));
    event.scheduleText = asText(entry.value(QStringLiteral("schedule_text")));
    event.description = asText(entry.value(QStringLiteral("description")));
    return event;
}

QString courseCalendarText(
    const CourseCalendarEvent &event, const QString &teacherPrefix, const QString &uidDomain, const QDateTime &stamp)
{
    // The length is normalised again for events that were not made by courseCalendarEvent.
    const QDateTime end = event.start.addSecs(qint64(calendarDurationMinutes(event.durationMinutes)) * 60);
    QStringList descriptionItems;
    if (!event.teacherName.isEmpty())
        descriptionItems << teacherPrefix + QLatin1Char(' ') + event.teacherName;
    descriptionItems << event.scheduleText << event.description;
    // Each part is escaped on its own and joined later with a ready-made "\n" escape; escaping
    // after the join would double that backslash.
    QStringList description;
    for (const QString &item : std::as_const(descriptionItems))
        if (!item.isEmpty())
            description << icsEscapeText(item);

    // The UID depends only on the course id and the domain, so a repeated export of a course names
    // the same event, while DTSTAMP follows the given time.
    QStringList lines {
        QStringLiteral("BEGIN:VCALENDAR"),
        QStringLiteral("VERSION:2.0"),
        QStringLiteral("PRODID:-//Quorivelta//Course//FA"),
        QStringLiteral("CALSCALE:GREGORIAN"),
        QStringLiteral("BEGIN:VEVENT"),
        QStringLiteral("UID:qv-course-%1@%2").arg(event.courseId).arg(uidDomain),
        QStringLiteral("DTSTAMP:") + icsDateTime(stamp),
        QStringLiteral("DTSTART:") + icsDateTime(event.start),
        QStringLiteral("DTEND:") + icsDateTime(end),
    };
    // Any other recurrence adds no rule and leaves a single event.
    if (event.recurrence == QLatin1String("weekly"))
        lines << QStringLiteral("RRULE:FREQ=WEEKLY");
    else if (event.recurrence == QLatin1String("biweekly"))
        lines << QStringLiteral("RRULE:FREQ=WEEKLY;INTERVAL=2");
    lines << QStringLiteral("SUMMARY:") + icsEscapeText(event.title);
    if (!description.isEmpty())
        lines << QStringLiteral("DESCRIPTION:") + description.join(QStringLiteral("\\n"));
    lines << QStringLiteral("END:VEVENT") << QStringLiteral("END:VCALENDAR");
    return lines.join(QStringLiteral("\r\n"));
}

QString writeCourseCalendarFile(const QString &fileName, const QString &text)
{
    const QString folder = calendarFolder();
    if (!QDir().mkpath(folder))
        throw std::runtime_error("calendar folder cannot be made");
    // Set on every export, since mkpath also succeeds on a folder that exists and leaves its mode
    // alone. The owner's execute bit is needed to enter the folder.
    QFile::setPermissions(folder, QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ExeOwner);
    const QString path = folder + QLatin1Char('/') + fileName;
    // The target is replaced only by commit, so a failed write leaves an earlier file of the same
    // name as it was.
    QSaveFile file(path);
    if (!file.open(QIODevice::WriteOnly) || file.write(text.toUtf8()) < 0 || !file.commit())
        throw std::runtime_error("calendar file cannot be written");
    // One export at a time: the calendar program has read the earlier ones already.
    const QDir dir(folder);
    // Runs only after the commit, so a failed export removes nothing; the new file is spared by
    // its name.
    for (const QFileInfo &old : dir.entryInfoList({ QStringLiteral("*.ics") }, QDir::Files))
        if (old.fileName() != fileName)
            QFile::remove(old.filePath());
    return path;
}
