#pragma once

#include <QAbstractButton>
#include <QPointer>
#include <functional>

class QPainter;
class QPointF;
class QColor;

// The busy mark of a send button or a loading picture: a faint full circle with a brighter arc
// that starts at startDegrees (counterclockwise from three o'clock; 90 is twelve o'clock).
void paintBusyRing(QPainter &p, const QPointF &centre, qreal radius, const QColor &color, qreal stroke,
                   qreal startDegrees = 90);

// The send button of a chat composer (support threads, the speaking-partner room chat): a 46 × 46
// rounded square in the accent violet with a white send icon, or a small white turning ring while
// busy (taps are then ignored). The text field belongs to the caller.
class ChatSendButton : public QAbstractButton {
    Q_OBJECT
public:
    ChatSendButton(bool busy, std::function<void()> action, QWidget *parent = nullptr);
    void setBusy(bool busy);
    bool isBusy() const { return m_busy; }
    QSize sizeHint() const override { return { 46, 46 }; }

protected:
    void paintEvent(QPaintEvent *) override;

private:
    void followBusy();
    bool m_busy;
    std::function<void()> m_action;
    // The turning ring while busy.
    QPointer<class Spinner> m_ring;
};
