#pragma once

#include <QObject>

namespace platform_detail {

// Something a coroutine waits for, owned by the waiting coroutine. QCoro resumes signal waits
// through the event loop, so a wait on the signal of an object that is destroyed meanwhile
// would never resume; a Notice lives as long as its waiter, and whoever keeps a pointer to
// it fires it.
class Notice : public QObject {
    Q_OBJECT
public:
    void fire(int value) { Q_EMIT fired(value); }
Q_SIGNALS:
    void fired(int value);
};

} // namespace platform_detail
