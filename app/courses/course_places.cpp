#include "courses/course_places.h"

#include "core/whole_number.h"

#include <QJsonValue>
#include <limits>

std::optional<qint64> courseCapacity(const QJsonObject &course)
{
    const QJsonValue value = course.value(QStringLiteral("capacity"));
    if (value.isUndefined() || value.isNull())
        return std::nullopt;
    // Above what a JSON number holds exactly, the top of that range.
    const qint64 capacity = asWhole(value, {.min = std::numeric_limits<qint64>::min(), .max = jsonWholeMax,
                                            .outside = OutOfRange::Clamp})
                                .value_or(0);
    // A negative capacity is a limit left open, as an absent one.
    if (capacity < 0)
        return std::nullopt;
    return capacity;
}

std::optional<qint64> courseSpotsLeft(const QJsonObject &course)
{
    const std::optional<qint64> capacity = courseCapacity(course);
    if (!capacity)
        return std::nullopt;
    // A count below none is none; both ends stay inside what a JSON number holds, so the
    // difference cannot overflow.
    const qint64 enrolled = asWhole(course.value(QStringLiteral("enrolled_count")),
                                    {.min = 0, .max = jsonWholeMax, .outside = OutOfRange::Clamp})
                                .value_or(0);
    return qBound<qint64>(0, *capacity - enrolled, *capacity);
}
