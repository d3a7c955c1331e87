#pragma once

#include <QCoroTask>

// Starts a task that nobody awaits (a poll, a command sent from a tap); its frame lives until it
// ends. The task itself must check that whatever it touches still exists after each await.
inline void startDetached(QCoro::Task<void> task)
{
    auto keep = [](QCoro::Task<void> t) -> QCoro::Task<void> { co_await t; };
    keep(std::move(task));
}
