#pragma once

// Small pieces the word-game panels share.

#include <QCoroTask>
#include <QMouseEvent>
#include <QWidget>
#include <functional>

namespace games {

// A row that runs its action when tapped anywhere on it.
class TapRow : public QWidget {
public:
    explicit TapRow(std::function<void()> onTap, QWidget *parent = nullptr)
        : QWidget(parent)
        , m_onTap(std::move(onTap))
    {
        setCursor(Qt::PointingHandCursor);
    }

protected:
    void mouseReleaseEvent(QMouseEvent *event) override
    {
        if (rect().contains(event->position().toPoint()) && m_onTap)
            m_onTap();
    }

private:
    std::function<void()> m_onTap;
};

// Starts a task that nobody awaits; its frame lives until it ends.
inline void startTask(QCoro::Task<void> task)
{
    auto keep = [](QCoro::Task<void> t) -> QCoro::Task<void> { co_await t; };
    keep(std::move(task));
}

} // namespace games
