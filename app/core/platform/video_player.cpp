#include "core/platform/video_player.h"

#include <QPointer>
#include <QWidget>
#include <engine/channel_names.h>

namespace video = engine::channels::video_player;

namespace {

QWidget *widgetOf(const QVariant &answer)
{
    return qvariant_cast<QWidget *>(answer.toMap().value(QStringLiteral("widget")));
}

// The player object went before the platform answered: nobody will place this widget.
void discardCreation(const QVariant &answer)
{
    QWidget *w = widgetOf(answer);
    if (w && !w->parent())
        w->deleteLater();
}

} // namespace

VideoPlayer::VideoPlayer(QObject *parent)
    : MediaPlayerBase(video::kChannel, video::kEvents, &discardCreation, parent)
{ }

VideoPlayer::~VideoPlayer()
{
    if (m_widget && !m_widget->parent())
        delete m_widget.data();
}

void VideoPlayer::adoptCreation(const QVariant &answer)
{
    MediaPlayerBase::adoptCreation(answer);
    m_widget = widgetOf(answer);
    if (m_widget)
        Q_EMIT widgetReady(m_widget);
}

QCoro::Task<QWidget *> VideoPlayer::initialize(QString source)
{
    QPointer<VideoPlayer> self(this);
    co_await waitForPlayer();
    co_await setSource(std::move(source));
    co_return self ? self->m_widget.data() : nullptr;
}

QCoro::Task<void> VideoPlayer::setPositionInterval(qint64 ms)
{
    QVariantMap args;
    args.insert(QStringLiteral("interval"), ms);
    co_await send(video::kSetPositionInterval, args);
}

void VideoPlayer::readEvent(const QVariantMap &event)
{
    const int w = event.value(QStringLiteral("width"), m_videoSize.width()).toInt();
    const int h = event.value(QStringLiteral("height"), m_videoSize.height()).toInt();
    m_videoSize = QSize(qMax(0, w), qMax(0, h));
}

double VideoPlayer::aspectRatio() const
{
    if (!isInitialized() || m_videoSize.width() <= 0 || m_videoSize.height() <= 0)
        return 1.0;
    return double(m_videoSize.width()) / double(m_videoSize.height());
}
