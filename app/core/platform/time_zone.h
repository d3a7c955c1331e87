#pragma once

#include <QCoroTask>
#include <QString>

// The local time zone id (IANA, e.g. "Europe/Berlin") from the platform.
class TimeZone {
public:
    static QCoro::Task<QString> localTimeZone();
};
