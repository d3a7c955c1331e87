#pragma once

#include <QCoroTask>
#include <QObject>
#include <QTimer>
#include <chrono>
#include <coroutine>
#include <memory>

class QNetworkReply;

// Waits for one signal of an object, or for a time limit, whichever comes first.
//
// The library's own waits with a time limit are not used: when the signal and the limit fall on
// the same turn of the event loop, they resume on the limit and leave a queued call of the
// signal behind, which later runs on the wait's freed frame. Here the signal is taken directly,
// the first of signal, limit and the object's destruction settles the wait, and the coroutine is
// resumed once, from the event loop, through a state that outlives every connection to it.
namespace bounded_wait_detail {

struct State {
    std::coroutine_handle<> handle;
    bool settled = false;
    bool signalled = false;
    QMetaObject::Connection onSignal;
    QMetaObject::Connection onDestroyed;
    std::unique_ptr<QTimer> limitTimer;

    void settle(bool bySignal)
    {
        if (settled)
            return;
        settled = true;
        signalled = bySignal;
        QObject::disconnect(onSignal);
        QObject::disconnect(onDestroyed);
        if (limitTimer)
            limitTimer->stop();
        QTimer::singleShot(0, [h = handle] { h.resume(); });
    }
};

template <class T, class Signal> class Awaiter {
public:
    Awaiter(T *object, Signal signal, std::chrono::milliseconds limit)
        : m_object(object), m_signal(signal), m_limit(limit)
    {
    }

    bool await_ready() const noexcept { return m_object == nullptr; }

    void await_suspend(std::coroutine_handle<> handle)
    {
        m_state->handle = handle;
        std::weak_ptr<State> weak = m_state;
        m_state->onSignal = QObject::connect(m_object, m_signal, m_object, [weak](auto &&...) {
            if (auto state = weak.lock())
                state->settle(true);
        });
        m_state->onDestroyed = QObject::connect(m_object, &QObject::destroyed, [weak] {
            if (auto state = weak.lock())
                state->settle(false);
        });
        if (m_limit.count() >= 0) {
            m_state->limitTimer = std::make_unique<QTimer>();
            m_state->limitTimer->setSingleShot(true);
            QObject::connect(m_state->limitTimer.get(), &QTimer::timeout, [weak] {
                if (auto state = weak.lock())
                    state->settle(false);
            });
            m_state->limitTimer->start(m_limit);
        }
    }

    bool await_resume() const noexcept { return m_object == nullptr ? false : m_state->signalled; }

private:
    T *m_object;
    Signal m_signal;
    std::chrono::milliseconds m_limit;
    std::shared_ptr<State> m_state = std::make_shared<State>();
};

} // namespace bounded_wait_detail

// co_await signalWithin(obj, &Obj::done, limit): true when the signal came within the limit
// (a negative limit waits without one); false on the limit or when the object is destroyed.
// The object must be alive when the wait starts.
template <class T, class Signal>
bounded_wait_detail::Awaiter<T, Signal> signalWithin(T *object, Signal signal, std::chrono::milliseconds limit)
{
    return {object, signal, limit};
}

// Waits until `reply` has finished, at most `limit`. A reply still running at the limit is
// aborted and the wait gives false; a reply that finished by itself gives true.
QCoro::Task<bool> finishWithin(QNetworkReply *reply, std::chrono::milliseconds limit);
