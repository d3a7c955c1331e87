// libFuzzer target: a course record through its places and its calendar file. Places stay within
// 0 … capacity; a calendar event that is made has a start and an end of four-digit years, the end
// not before the start, and a text without control characters but its line ends.
#include "courses/course_calendar.h"
#include "courses/course_places.h"
#include "fuzz_input.h"

#include <QRegularExpression>
#include <QStringList>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    const std::optional<QJsonObject> course = fuzz::objectOf(fuzz::bytesOf(data, size));
    if (!course)
        return 0;
    const std::optional<qint64> capacity = courseCapacity(*course);
    const std::optional<qint64> spots = courseSpotsLeft(*course);
    if (bool(capacity) != bool(spots))
        fuzz::fail("courses", "places without a capacity, or none with one");
    if (spots && (*spots < 0 || *spots > *capacity))
        fuzz::fail("courses", "places outside 0 … capacity");
    const std::optional<CourseCalendarEvent> event = courseCalendarEvent(*course);
    if (!event)
        return 0;
    const QString text = courseCalendarText(*event, QStringLiteral("Teacher:"), QStringLiteral("example.org"),
                                            QDateTime(QDate(2026, 3, 1), QTime(10, 0), Qt::UTC));
    static const QRegularExpression stamp(QStringLiteral("^\\d{8}T\\d{6}Z$"));
    QString start;
    QString end;
    for (const QString &line : text.split(QStringLiteral("\r\n"))) {
        for (const QChar c : line)
            if ((c.unicode() < 0x20 && c != QLatin1Char('\t')) || c.unicode() == 0x7f)
                fuzz::fail("courses", "a control character in the calendar text");
        if (line.startsWith(QLatin1String("DTSTART:")))
            start = line.mid(8);
        if (line.startsWith(QLatin1String("DTEND:")))
            end = line.mid(6);
    }
    if (!stamp.match(start).hasMatch() || !stamp.match(end).hasMatch())
        fuzz::fail("courses", "a start or end that is no calendar time");
    if (end < start)
        fuzz::fail("courses", "the end before the start");
    return 0;
}
