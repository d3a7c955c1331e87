#pragma once

#include <QCoroTask>
#include <QObject>
#include <QPointF>
#include <QPointer>
#include <functional>

class QScrollArea;
class QWidget;
class QVariantAnimation;

// Pull-to-refresh for a scroll area: a drag down (mouse, or a finger through the mouse events the
// platform makes of a touch) that starts on the list while it is scrolled to its top pulls a round
// refresh mark down from the top edge; let go past the mark's line and the refresh runs, with the
// mark turning until it ends; let go before and it slides back. Taps, long presses and sideways
// swipes of the rows stay theirs: a press becomes a pull only once it has moved down further than
// sideways, and the row under it is then told the press went elsewhere. One refresh at a time.
class PullToRefresh : public QObject {
    Q_OBJECT
public:
    // How far the mark travels (half the finger's way) before letting go refreshes.
    static constexpr int kTriggerPx = 64;
    static constexpr int kMaxPullPx = 110;
    // A press moves this far before it counts as a drag.
    static constexpr int kSlopPx = 8;
    // Where the mark rests while the refresh runs.
    static constexpr int kRestPx = 56;

    PullToRefresh(QScrollArea *area, std::function<QCoro::Task<void>()> onRefresh);
    ~PullToRefresh() override;

    bool isPulling() const { return m_pulling; }
    bool isRefreshing() const { return m_refreshing; }
    // How far the mark is pulled now (0 when at rest).
    qreal pullDistance() const { return m_distance; }
    QWidget *indicator() const;
    // Runs the refresh as a pull past the line does (nothing while one runs).
    void refresh();

Q_SIGNALS:
    void refreshingChanged(bool refreshing);

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    bool onList(QObject *watched) const;
    bool atTop() const;
    void startPull(QWidget *target);
    void setDistance(qreal distance);
    void endPull();
    void setRefreshing(bool refreshing);
    void place();
    static QCoro::Task<void> run(QPointer<PullToRefresh> self);

    QPointer<QScrollArea> m_area;
    std::function<QCoro::Task<void>()> m_onRefresh;
    class PullMark *m_mark;
    QVariantAnimation *m_back;
    QPointer<QWidget> m_pressTarget;
    QPointF m_pressAt;
    bool m_tracking = false;
    bool m_pulling = false;
    bool m_cancelling = false;
    bool m_refreshing = false;
    qreal m_distance = 0;
};
