#include "view.h"

#include <QEvent>
#include <QImage>
#include <QPainter>
#include <QTimer>
#include <QVBoxLayout>

namespace engine {

View::View(QWidget *parent) : QWidget(parent)
{
    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    setFocusPolicy(Qt::StrongFocus);
}

void View::setContent(QWidget *content)
{
    if (content == m_content)
        return;
    if (m_content) {
        layout()->removeWidget(m_content);
        m_content->deleteLater();
    }
    m_content = content;
    if (m_content) {
        layout()->addWidget(m_content);
        m_content->show();
        scheduleFrame();
    }
}

void View::forceRedraw() { scheduleFrame(); }

void View::setNextFrameCallback(std::function<void()> callback)
{
    if (callback)
        m_nextFrame.push_back(std::move(callback));
}

void View::scheduleFrame()
{
    if (!m_content)
        return; // nothing to draw: no frame until the app gives the view content
    if (isVisible()) {
        update();
        return;
    }
    if (m_framePending)
        return;
    m_framePending = true;
    QTimer::singleShot(0, this, [this] { drawOffscreenFrame(); });
}

void View::drawOffscreenFrame()
{
    m_framePending = false;
    if (!m_content || isVisible())
        return;
    if (QLayout *l = layout())
        l->activate();
    // A plain image: on large pages (asked for by an earlier build) the kernel zeroed 6 MB of fresh
    // memory for a 4 MB frame, at times 100 ms of the first frame on a virtual machine.
    QImage frame(size().expandedTo(QSize(1, 1)), QImage::Format_ARGB32_Premultiplied);
    frame.fill(Qt::transparent);
    render(&frame);
    frameDone();
}

void View::frameDone()
{
    ++m_frames;
    auto callbacks = std::exchange(m_nextFrame, {});
    for (auto &cb : callbacks)
        cb();
}

void View::paintEvent(QPaintEvent *event)
{
    QWidget::paintEvent(event);
    if (m_content && !m_nextFrame.empty())
        QTimer::singleShot(0, this, [this] { frameDone(); });
}

void View::resizeEvent(QResizeEvent *event) { QWidget::resizeEvent(event); }

bool View::event(QEvent *event) { return QWidget::event(event); }

} // namespace engine
