#pragma once

#include <QCoroTask>
#include <QPointer>
#include <QString>
#include <QWidget>

class VideoPlayer;

// A clip's video on its own (the flashcards show one): 16:9 until the video reports its size, a
// tap plays or pauses. Plays only what clipMediaSource allows; a video that cannot be started
// takes no space.
class ClipVideoView : public QWidget {
    Q_OBJECT
public:
    explicit ClipVideoView(QString address, QWidget *parent = nullptr);
    ~ClipVideoView() override;
    QString address() const { return m_address; }
    // A new address disposes the current controller and starts again.
    void setAddress(const QString &address);
    bool hasFailed() const { return m_failed; }
    VideoPlayer *controller() const;
    // Width over height: the video's once known, else 16:9.
    double aspectRatio() const;

    bool hasHeightForWidth() const override { return true; }
    int heightForWidth(int w) const override;
    QSize sizeHint() const override;

protected:
    void showEvent(QShowEvent *) override;
    void paintEvent(QPaintEvent *) override;
    void mouseReleaseEvent(QMouseEvent *) override;
    void resizeEvent(QResizeEvent *) override;

private:
    QCoro::Task<void> initController();
    void dispose();
    QString m_address;
    bool m_failed = false;
    bool m_started = false;
    QPointer<VideoPlayer> m_player;
    QPointer<QWidget> m_video;
};
