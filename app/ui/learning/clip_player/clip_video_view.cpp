/*
 * Shows one clip as a widget of its own: the first show event starts a coroutine that turns the
 * address into a source, initialises a player and adopts the video widget it returns. A new
 * address drops both and, once the view has started, runs the coroutine again, so a run that was
 * waiting must check on resuming whether its result is still wanted. Size, painting and taps all
 * read the current player, whose changed signal triggers layout and repaint.
 */
#include "ui/learning/clip_player/clip_video_view.h"

#include "ui/learning/clip_player/clip_media.h"
#include "ui/learning/clip_player/clip_player_card.h"
#include "core/platform/video_player.h"
#include "ui/kit/kit_style.h"
#include "ui/theme/palette.h"

#include <QMouseEvent>
#include <QPainter>
#include <QPainterPath>

ClipVideoView::ClipVideoView(QString address, QWidget *parent)
    : QWidget(parent)
    , m_address(std::move(address))
{
    setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Preferred);
    setCursor(Qt::PointingHandCursor);
}

ClipVideoView::~ClipVideoView() { dispose(); }

VideoPlayer *ClipVideoView::controller() const { return m_player.data(); }

void ClipVideoView::dispose()
{
    // Deleting the player at once nulls m_player, so painting and taps see no player from here on;
    // the video widget goes later, through the event loop.
    if (m_player)
        delete m_player.data();
    if (m_video)
        m_video->deleteLater();
}

void ClipVideoView::setAddress(const QString &address)
{
    if (address == m_address)
        return;
    dispose();
    m_address = address;
    m_failed = false;
    updateGeometry();
    update();
    // Before the first show only the address is stored, and showEvent starts the player. The
    // dropped task does not stop the coroutine.
    if (m_started)
        auto starting = initController();
}

void ClipVideoView::showEvent(QShowEvent *e)
{
    QWidget::showEvent(e);
    if (m_started)
        return;
    m_started = true;
    auto starting = initController();
}

QCoro::Task<void> ClipVideoView::initController()
{
    // The view can be deleted during the await below, so everything after it goes through self
    // instead of this.
    QPointer<ClipVideoView> self(this);
    const std::optional<QString> source = clipMediaSource(m_address);
    if (!source) {
        m_failed = true;
        updateGeometry();
        co_return;
    }
    auto *controller = new VideoPlayer;
    QPointer<VideoPlayer> owned(controller);
    QWidget *video = nullptr;
    bool ok = true;
    try {
        video = co_await controller->initialize(*source);
    } catch (...) {
        ok = false;
    }
    // The result is kept only if the view still exists and its address still gives the source this
    // run began with. If A was loading when the address became B, A's player is deleted here and
    // the run started by setAddress brings B's.
    if (!self || !ok || !video || self->m_address.isEmpty() || clipMediaSource(self->m_address) != source) {
        delete owned.data();
        if (self && !ok) {
            self->m_failed = true;
            self->updateGeometry();
            self->update();
        }
        co_return;
    }
    controller->setParent(self);
    self->m_player = controller;
    self->m_video = video;
    video->setParent(self);
    video->setGeometry(self->rect());
    // Clicks fall through the video to this widget, whose mouseReleaseEvent plays and pauses.
    video->setAttribute(Qt::WA_TransparentForMouseEvents);
    video->show();
    // The raw pointer v is bounded by the context object self: Qt drops the connection when the
    // view dies. The layout is told as well because a newly known video size changes
    // heightForWidth.
    connect(controller, &MediaPlayerBase::changed, self, [v = self.data()] {
        v->updateGeometry();
        v->update();
    });
    self->updateGeometry();
    self->update();
}

double ClipVideoView::aspectRatio() const
{
    if (m_player && m_player->videoSize().width() > 0 && m_player->videoSize().height() > 0)
        return m_player->aspectRatio();
    return 16.0 / 9.0;
}

int ClipVideoView::heightForWidth(int w) const { return m_failed ? 0 : int(w / aspectRatio()); }

QSize ClipVideoView::sizeHint() const { return m_failed ? QSize(0, 0) : QSize(320, heightForWidth(320)); }

void ClipVideoView::paintEvent(QPaintEvent *)
{
    if (m_failed)
        return;
    QPainter p(this);
    p.setRenderHint(QPainter::Antialiasing);
    const Palette &pal = appPalette();
    QPainterPath path;
    path.addRoundedRect(QRectF(rect()).adjusted(0.5, 0.5, -0.5, -0.5), 14, 14);
    p.fillPath(path, Qt::black);
    p.setPen(QPen(pal.border, 1));
    p.drawPath(path);
    const QPointF c = rect().center();
    if (!m_player) {
        p.setPen(QPen(QColor(255, 255, 255, 200), 2.5, Qt::SolidLine, Qt::RoundCap));
        // Qt counts arc angles in sixteenths of a degree: this starts at the top and runs 270
        // degrees clockwise, a still ring shown until there is a player.
        p.drawArc(QRectF(c.x() - 10, c.y() - 10, 20, 20), 90 * 16, -270 * 16);
    } else if (!m_player->isPlaying()) {
        kit::paintMaterialIcon(p, QRectF(c.x() - 22, c.y() - 22, 44, 44), QStringLiteral("play_arrow"), Qt::white);
    }
}

void ClipVideoView::mouseReleaseEvent(QMouseEvent *e)
{
    if (!m_player || e->button() != Qt::LeftButton)
        return;
    VideoPlayer *v = m_player;
    if (v->isPlaying()) {
        ignoreFailure(v->pause());
        return;
    }
    // A clip that has ended starts over. The duration test keeps an unknown length of 0 at
    // position 0 from counting as the end.
    if (v->duration() > 0 && v->position() >= v->duration())
        ignoreFailure(v->seek(0));
    ignoreFailure(v->play());
}

void ClipVideoView::resizeEvent(QResizeEvent *)
{
    if (m_video)
        m_video->setGeometry(rect());
}
