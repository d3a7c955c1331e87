#pragma once

#include <QCoroFuture>
#include <QFuture>
#include <QPromise>

namespace qvtest {

// A gate the test opens itself: a fake hook awaits opened() and goes on once the test calls
// open(), instead of waiting on a timer (whose timeout is no signal of ours to await).
class TestLatch {
public:
    TestLatch() { m_promise.start(); }
    ~TestLatch() { open(); }
    TestLatch(const TestLatch &) = delete;
    TestLatch &operator=(const TestLatch &) = delete;

    QFuture<void> opened() const { return m_future; }
    void open()
    {
        if (!m_future.isFinished())
            m_promise.finish();
    }

private:
    QPromise<void> m_promise;
    QFuture<void> m_future = m_promise.future();
};

} // namespace qvtest
