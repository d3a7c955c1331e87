#pragma once

#include <QCoroTask>
#include <QPointer>
#include <QString>
#include <QWidget>

class VideoPlayer;

// True when a clip address may be played: an http or https address with a host.
bool isPlayableClipAddress(const QString &address);

// A network video of a clip: 16:9 until the video reports its own size, a tap plays or pauses.
// Only http(s) addresses are played; anything else leaves the view empty.
class ClipVideoView : public QWidget {
    Q_OBJECT
public:
    explicit ClipVideoView(QString address, QWidget *parent = nullptr);
    ~ClipVideoView() override;
    QString address() const { return m_address; }
    bool isPlayable() const { return m_playable; }
    // Width over height: the video's once known, else 16:9.
    double aspectRatio() const;

    bool hasHeightForWidth() const override { return true; }
    int heightForWidth(int w) const override;
    QSize sizeHint() const override;

protected:
    void paintEvent(QPaintEvent *) override;
    void mouseReleaseEvent(QMouseEvent *) override;
    void resizeEvent(QResizeEvent *) override;

private:
    QCoro::Task<void> start();
    QString m_address;
    bool m_playable;
    VideoPlayer *m_player = nullptr;
    QPointer<QWidget> m_video;
};
