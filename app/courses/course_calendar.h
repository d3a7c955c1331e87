#pragma once

#include <QDateTime>
#include <QJsonObject>
#include <QString>
#include <optional>

// The calendar file of a course: pure rules (no I/O) and the one function that writes it.

// A course start as the server sends it: "yyyy-mm-dd", optionally followed by a blank or "T" and
// "hh:mm[:ss]" (anything after that is ignored), in Iran time (+03:30). Fields out of range roll
// over (month 13 is January of the next year, day 40 runs on into the next month, hour 25 into
// the next day). None when the text does not match or the year is 0.
std::optional<QDateTime> parseCourseStartAt(const QString &text);

// The time in UTC as "yyyymmddThhmmssZ".
QString icsDateTime(const QDateTime &time);

// iCalendar TEXT escaping: backslash, semicolon and comma escaped with a backslash, CR and the
// other control characters but tab dropped, LF written as "\n".
QString icsEscapeText(const QString &text);

// The file name of a course's calendar file: the title without every character that is not a
// letter or digit of any script, a hyphen or a space, trimmed, "course" when nothing is left;
// then ".ics".
QString courseCalendarFileName(const QString &title);

// The fields of the calendar file.
struct CourseCalendarEvent {
    int courseId = 0;
    QString title;
    QDateTime start;
    int durationMinutes = 60;
    QString recurrence;
    QString teacherName;
    QString scheduleText;
    QString description;
};

// A course entry of my_courses as a calendar event; none when its start_at does not parse or its
// start or end falls outside the years 1 to 9999 in UTC. A duration_minutes of zero or less, or
// none, is 60.
std::optional<CourseCalendarEvent> courseCalendarEvent(const QJsonObject &entry);

// The iCalendar text of one event (a duration of zero or less is 60 minutes): fourteen lines at most, joined with CR LF, no break after the
// last one and no folding. teacherPrefix is the shown word before the teacher's name, uidDomain
// the site's host, stamp the current time.
QString courseCalendarText(
    const CourseCalendarEvent &event, const QString &teacherPrefix, const QString &uidDomain, const QDateTime &stamp);

// Writes the calendar file into the calendar folder of the app's own folder (mode 0700) through a
// temporary file that is renamed into place, and removes every earlier export there (also those
// of an earlier run). Gives the file's path; throws std::runtime_error when it cannot be written.
QString writeCourseCalendarFile(const QString &fileName, const QString &text);
