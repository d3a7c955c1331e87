#pragma once

#include <QWidget>
#include <functional>
#include <vector>

namespace engine {

// The surface the app fills. A "frame" is drawn once the app has put content in the view:
// while the window is hidden the frame is rendered off screen, so the host can wait for the
// first real frame before it shows anything.
class View : public QWidget {
    Q_OBJECT
public:
    explicit View(QWidget *parent = nullptr);

    // The app's root widget; the view takes ownership and schedules a frame.
    void setContent(QWidget *content);
    QWidget *content() const { return m_content; }

    void forceRedraw();
    // Called once, after the next frame.
    void setNextFrameCallback(std::function<void()> callback);
    int framesDrawn() const { return m_frames; }

protected:
    void paintEvent(QPaintEvent *event) override;
    void resizeEvent(QResizeEvent *event) override;
    bool event(QEvent *event) override;

private:
    void scheduleFrame();
    void drawOffscreenFrame();
    void frameDone();

    QWidget *m_content = nullptr;
    std::vector<std::function<void()>> m_nextFrame;
    bool m_framePending = false;
    int m_frames = 0;
};

} // namespace engine
