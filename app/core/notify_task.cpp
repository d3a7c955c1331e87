/*
 * A coroutine that completes at once and uses neither argument.
 */
#include "core/notify_task.h"

QCoro::Task<void> showUpdateNotice(QString, QString) { co_return; }
