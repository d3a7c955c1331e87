#pragma once

#include <QAbstractButton>
#include <QCoroTask>
#include <functional>

// The "拼" title-bar button that opens the pinyin chart over the current page. It takes no room
// unless the learned language has pinyin, so screens can place it unconditionally. beforeOpen
// runs just before the chart opens, afterReturn once it has closed, whichever way.
class PinyinChartButton : public QAbstractButton {
    Q_OBJECT
public:
    explicit PinyinChartButton(
        std::function<void()> beforeOpen = {}, std::function<void()> afterReturn = {}, QWidget *parent = nullptr);
    bool isAvailable() const { return m_available; }
    QSize sizeHint() const override;

protected:
    void paintEvent(QPaintEvent *) override;

private:
    QCoro::Task<void> openChart();

    std::function<void()> m_beforeOpen;
    std::function<void()> m_afterReturn;
    bool m_available;
    bool m_open = false;
};
