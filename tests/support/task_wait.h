#pragma once

#include <QCoroTask>
#include <exception>
#include <optional>
#include <type_traits>
#include <utility>

// Runs a task to its end in a local event loop and hands back its value; an exception the task
// ended with is thrown again here (QCoro::waitFor itself never returns when the task throws).
namespace qvtest {
namespace detail {

template <class T> struct TaskEnd {
    std::optional<T> value;
    std::exception_ptr error;
};

template <class T> QCoro::Task<TaskEnd<T>> catchTaskEnd(QCoro::Task<T> task)
{
    TaskEnd<T> end;
    try {
        end.value.emplace(co_await std::move(task));
    } catch (...) {
        end.error = std::current_exception();
    }
    co_return end;
}

// A task's result type may not be std::exception_ptr itself (QCoro keeps one beside the value).
struct VoidTaskEnd {
    std::exception_ptr error;
};

inline QCoro::Task<VoidTaskEnd> catchVoidTaskEnd(QCoro::Task<void> task)
{
    VoidTaskEnd end;
    try {
        co_await std::move(task);
    } catch (...) {
        end.error = std::current_exception();
    }
    co_return end;
}

} // namespace detail

template <class T> T awaitTask(QCoro::Task<T> task)
{
    if constexpr (std::is_void_v<T>) {
        if (const detail::VoidTaskEnd end = QCoro::waitFor(detail::catchVoidTaskEnd(std::move(task))); end.error)
            std::rethrow_exception(end.error);
    } else {
        detail::TaskEnd<T> end = QCoro::waitFor(detail::catchTaskEnd(std::move(task)));
        if (end.error)
            std::rethrow_exception(end.error);
        return std::move(*end.value);
    }
}

} // namespace qvtest
