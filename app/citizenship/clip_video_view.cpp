/*
 * Shows one clip's video in a rounded dark box and lets a left click play or pause it. The address
 * is judged once, at construction; only a playable one gets a player, and start() then waits for
 * its video widget. Until that arrives, painting shows a play icon and the height follows 16:9.
 */
#include "citizenship/clip_video_view.h"

#include "core/platform/video_player.h"
#include "core/web_address.h"
#include "ui/kit/kit_style.h"
#include "ui/theme/palette.h"

#include <QMouseEvent>
#include <QPainter>
#include <QPainterPath>
#include <QUrl>

bool isPlayableClipAddress(const QString &address)
{
    const QUrl url(address.trimmed(), QUrl::StrictMode);
    return url.isValid() && hasWebScheme(url) && !url.host().isEmpty();
}

// m_playable is computed from m_address, so m_address must stay declared before it in the class.
ClipVideoView::ClipVideoView(QString address, QWidget *parent)
    : QWidget(parent)
    , m_address(std::move(address))
    , m_playable(isPlayableClipAddress(m_address))
{
    setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Preferred);
    if (m_playable) {
        setCursor(Qt::PointingHandCursor);
        m_player = new VideoPlayer(this);
        auto starting = start();
    }
}

ClipVideoView::~ClipVideoView() = default;

QCoro::Task<void> ClipVideoView::start()
{
    // The view may be deleted while the player initializes, so members are touched after the wait
    // only once this pointer proves still set.
    QPointer<ClipVideoView> self(this);
    QPointer<VideoPlayer> player = m_player;
    QWidget *video = nullptr;
    try {
        video = co_await player->initialize(m_address.trimmed());
    } catch (const std::exception &) {
        co_return;
    }
    if (!self || !video)
        co_return;
    self->m_video = video;
    video->setParent(self);
    video->setGeometry(self->rect());
    // Clicks fall through the video to this view, whose mouseReleaseEvent() toggles playback.
    video->setAttribute(Qt::WA_TransparentForMouseEvents);
    video->show();
    // The real aspect ratio may now differ from 16:9, so the layout has to ask for the height
    // again.
    self->updateGeometry();
}

double ClipVideoView::aspectRatio() const
{
    if (m_player && m_player->videoSize().width() > 0 && m_player->videoSize().height() > 0)
        return m_player->aspectRatio();
    return 16.0 / 9.0;
}

int ClipVideoView::heightForWidth(int w) const
{
    // At 16:9 a width of 320 gives 180; an unplayable clip takes no height.
    return m_playable ? int(w / aspectRatio()) : 0;
}

QSize ClipVideoView::sizeHint() const
{
    return m_playable ? QSize(320, heightForWidth(320)) : QSize(0, 0);
}

void ClipVideoView::paintEvent(QPaintEvent *)
{
    if (!m_playable)
        return;
    QPainter p(this);
    p.setRenderHint(QPainter::Antialiasing);
    QPainterPath path;
    path.addRoundedRect(QRectF(rect()), 14, 14);
    p.fillPath(path, QColor(0x10, 0x14, 0x1c));
    if (!m_video)
        kit::paintMaterialIcon(p, QRectF(width() / 2.0 - 20, height() / 2.0 - 20, 40, 40), QStringLiteral("play_arrow"),
            QColor(255, 255, 255, 200));
}

void ClipVideoView::mouseReleaseEvent(QMouseEvent *e)
{
    if (!m_player || e->button() != Qt::LeftButton)
        return;
    if (m_player->isPlaying())
        auto pausing = m_player->pause();
    else
        auto playing = m_player->play();
}

void ClipVideoView::resizeEvent(QResizeEvent *)
{
    if (m_video)
        m_video->setGeometry(rect());
}
