/*
 * Plays a practice clip as video and falls back to an audio button when the video cannot be used.
 * ClipPlayerCardState owns the players and the playback flags, and signals changed; ClipPlayerCard
 * answers by redrawing its widgets from that state in refresh(), and ClipMediaArea draws the
 * picture, spinner or button. Taps travel the other way, from the widgets to the state's
 * coroutines. The players start on the card's first show, not in its constructor. Since a
 * coroutine can resume after its player or the state is gone, guarded pointers are checked after
 * the waits.
 */
#include "ui/values/digits.h"
#include "ui/learning/clip_player/clip_player_card.h"

#include "ui/learning/clip_player/clip_controls.h"
#include "ui/learning/clip_player/clip_media.h"
#include "core/platform/audio_player.h"
#include "core/platform/url_launcher.h"
#include "core/platform/video_player.h"
#include "ui/kit/cards.h"
#include "ui/kit/elements.h"
#include "ui/kit/flow_layout.h"
#include "ui/kit/kit_style.h"
#include "ui/kit/overlays.h"
#include "ui/texts/text_lookup.h"
#include "ui/theme/palette.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QMouseEvent>
#include <QPainter>
#include <QPainterPath>
#include <QSlider>
#include <QTimer>
#include <QUrl>
#include <QVBoxLayout>
#include <cmath>

namespace {

// Takes the task by value, so it lives in this coroutine's frame until it ends. An exception stops
// here and reaches nobody.
QCoro::Task<void> swallow(QCoro::Task<void> task)
{
    try {
        co_await task;
    } catch (...) { }
}

// The speed chips are created in this order, and refresh() pairs chip and speed by index.
const double kSpeeds[] = {0.5, 0.75, 1.0};
const int kMaxVideoHeight = 360;

} // namespace

// Starts a player call without waiting for it. Dropping the task object does not cancel it: the
// coroutine runs on by itself. Use it only where the outcome changes nothing for the caller.
void ignoreFailure(QCoro::Task<void> task) { auto running = swallow(std::move(task)); }

// --- ClipPlayerCardState ---

ClipPlayerCardState::ClipPlayerCardState(ClipPlayerInputs inputs, QObject *parent)
    : QObject(parent)
    , m_inputs(std::move(inputs))
{ }

ClipPlayerCardState::~ClipPlayerCardState() { close(); }

VideoPlayer *ClipPlayerCardState::video() const { return m_video.data(); }
AudioPlayer *ClipPlayerCardState::audio() const { return m_audio.data(); }

qint64 ClipPlayerCardState::position() const { return m_video ? m_video->position() : 0; }
qint64 ClipPlayerCardState::duration() const { return m_video ? m_video->duration() : 0; }

// Takes new inputs while the card lives. A new address or range start rebuilds the players, but
// only once a first start has happened; a new range end needs no restart, because onVideoTick()
// reads it afresh.
void ClipPlayerCardState::setInputs(ClipPlayerInputs inputs)
{
    // Compared before m_inputs is overwritten below, otherwise old and new would always be equal.
    const bool restart = m_began
        && (inputs.mediaAddress != m_inputs.mediaAddress || inputs.rangeStart != m_inputs.rangeStart);
    const bool newSpeed = inputs.speed != m_inputs.speed;
    m_inputs = std::move(inputs);
    if (m_closed)
        return;
    if (newSpeed) {
        if (m_audio)
            ignoreFailure(m_audio->setRate(m_inputs.speed));
        if (m_video)
            ignoreFailure(m_video->setRate(m_inputs.speed));
    }
    if (restart)
        auto starting = initPlayers();
    Q_EMIT changed();
}

// Signals are cut before the delete, so a dying player cannot call onVideoTick(). The guarded
// pointer clears itself on deletion, which is how video() becomes null. The widget goes later,
// through the event loop, as it may still be handling an event.
void ClipPlayerCardState::disposeVideo()
{
    if (m_video) {
        disconnect(m_video, nullptr, this, nullptr);
        delete m_video.data();
    }
    if (m_videoWidget)
        m_videoWidget->deleteLater();
    m_videoWidget = nullptr;
}

// The completion link is cut first, so that a late end signal cannot change m_playing after the
// player is given up.
void ClipPlayerCardState::disposeAudio()
{
    if (m_audioCompletion)
        disconnect(m_audioCompletion);
    if (m_audio)
        delete m_audio.data();
}

// Resets the flags, drops the old video and loads the current address, ending in a ready video, a
// failed one, or no player for an empty address. A second call may start while an earlier one
// still waits; the earlier one then finds that m_video is no longer its own player and leaves
// without touching the state.
QCoro::Task<void> ClipPlayerCardState::initPlayers()
{
    QPointer<ClipPlayerCardState> self(this);
    m_began = true;
    m_videoReady = false;
    m_videoFailed = false;
    m_freePlay = false;
    m_dragValue.reset();
    disposeVideo();
    if (m_inputs.mediaAddress.trimmed().isEmpty()) {
        Q_EMIT changed();
        co_return;
    }
    const std::optional<QString> source = clipMediaSource(m_inputs.mediaAddress);
    if (!source) {
        // Not an address the app plays: the card offers the audio button, which refuses it too.
        m_videoFailed = true;
        Q_EMIT changed();
        co_return;
    }
    auto *controller = new VideoPlayer(this);
    m_video = controller;
    QPointer<VideoPlayer> current(controller);
    // Announced before loading: a player that is neither ready nor failed is what makes the card
    // show the spinner.
    Q_EMIT changed();
    // A local copy, because m_inputs can be replaced, or the whole state destroyed, during the
    // waits below.
    const ClipPlayerInputs inputs = m_inputs;
    bool failed = false;
    try {
        QWidget *widget = co_await controller->initialize(*source);
        // After the wait this start may be outdated. A widget without a parent would then have no
        // owner, so it is deleted here.
        if (!self || !current || self->m_video != current) {
            if (widget && !widget->parent())
                widget->deleteLater();
            co_return;
        }
        self->m_videoWidget = widget;
        co_await current->setRate(inputs.speed);
        // The seek comes before play(), so a clip with a range begins at its start and not at 0.
        // Such a clip also plays by itself below; one without a range waits for a tap.
        if (inputs.hasRange() && current)
            co_await current->seek(*inputs.rangeStart);
        if (!self || !current || self->m_video != current)
            co_return;
        // Connected only now, so the player's changes during loading and the first seek do not run
        // the range check.
        connect(current, &MediaPlayerBase::changed, self, &ClipPlayerCardState::onVideoTick);
        self->m_videoReady = true;
        Q_EMIT self->changed();
        if (inputs.hasRange())
            co_await current->play();
    } catch (...) {
        failed = true;
    }
    // A failure of a replaced player must not mark its successor as failed, hence the same
    // identity check as after the waits.
    if (failed && self && current && self->m_video == current && !self->m_closed) {
        self->m_videoFailed = true;
        Q_EMIT self->changed();
    }
}

// Clearing m_videoReady sends the next togglePlay() or replay() to the audio path. The player
// object itself stays until the next start or close().
void ClipPlayerCardState::videoCallFailed(VideoPlayer *controller)
{
    // Only the current controller's failure counts; the card then offers the audio button.
    if (!controller || m_video != controller || m_closed)
        return;
    m_videoFailed = true;
    m_videoReady = false;
    Q_EMIT changed();
}

// Signals only on a real change, so callers may repeat the same value without causing a redraw.
void ClipPlayerCardState::setPlaying(bool playing)
{
    if (m_playing == playing)
        return;
    m_playing = playing;
    Q_EMIT changed();
}

// Runs on each change of the video player. It stops at the range end, then brings m_playing in
// line with the player, and otherwise just passes the new position on to the card.
void ClipPlayerCardState::onVideoTick()
{
    if (!m_video || m_closed)
        return;
    VideoPlayer *v = m_video;
    // With a range of 2,000 to 5,000 ms, a tick at 5,010 pauses the video. After a seek out of the
    // range m_freePlay is set and playback runs on. The flag m_playing is left alone here; a tick
    // that finds the player stopped updates it.
    if (m_inputs.hasRange() && !m_freePlay && v->isPlaying() && v->position() >= *m_inputs.rangeEnd) {
        ignoreFailure(v->pause());
        return;
    }
    // An unknown duration of 0 must not count as the end, or a position of 0 would already have
    // reached it.
    const bool ended = v->isInitialized() && v->duration() >= 1 && v->position() >= v->duration();
    const bool playerPlaying = v->isPlaying() && v->state() != MediaPlayerBase::State::Completed;
    if (playerPlaying != m_playing || (ended && m_playing))
        setPlaying(playerPlaying && !ended);
    else
        Q_EMIT changed(); // the position moved: the seek row follows
}

// One tap action for both kinds of playback: a ready video is paused or played, otherwise
// m_playing tells whether the audio is to be stopped or started.
QCoro::Task<void> ClipPlayerCardState::togglePlay()
{
    QPointer<ClipPlayerCardState> self(this);
    if (m_inputs.mediaAddress.trimmed().isEmpty() || m_closed)
        co_return;
    if (m_videoReady && m_video) {
        QPointer<VideoPlayer> v = m_video;
        try {
            if (v->isPlaying()) {
                co_await v->pause();
            } else {
                const qint64 pos = v->position();
                if (self->m_inputs.hasRange() && !self->m_freePlay) {
                    // The 80 ms margin treats a pause just before the end as finished. In a range
                    // of 2,000 to 5,000 ms, a tap at 4,930 starts again from 2,000, while one at
                    // 4,900 resumes there.
                    if (pos >= *self->m_inputs.rangeEnd - 80 || pos < *self->m_inputs.rangeStart)
                        co_await v->seek(*self->m_inputs.rangeStart);
                } else if (v->duration() > 0 && pos >= v->duration()) {
                    // Outside a range, a video at its end goes back to 0 before playing.
                    co_await v->seek(0);
                }
                // The player may have been deleted during the seek, so it is tested again.
                if (v)
                    co_await v->play();
            }
        } catch (...) {
            // A player that has vanished arrives as null and is ignored; a live one that failed
            // gives way to the audio button.
            if (self)
                self->videoCallFailed(v);
        }
        co_return;
    }
    if (m_playing) {
        if (m_audio)
            ignoreFailure(m_audio->stop());
        setPlaying(false);
        co_return;
    }
    co_await playAudio();
}

// Plays the same address through the audio player. A refused address and a failed call both end
// with m_audioFailed set, and a later success clears it.
QCoro::Task<void> ClipPlayerCardState::playAudio()
{
    QPointer<ClipPlayerCardState> self(this);
    const std::optional<QString> source = clipMediaSource(m_inputs.mediaAddress);
    if (!source) {
        m_playing = false;
        m_audioFailed = true;
        Q_EMIT changed();
        co_return;
    }
    // Created on first use and then reused, so the completion signal is connected once per player.
    // After stopForRecording() has removed it, the next call builds a new one.
    if (!m_audio) {
        m_audio = new AudioPlayer(this);
        m_audioCompletion = connect(m_audio, &MediaPlayerBase::completed, this, [this] { setPlaying(false); });
    }
    QPointer<AudioPlayer> player = m_audio;
    const double speed = m_inputs.speed;
    bool ok = true;
    try {
        // The order matters: the old sound ends first, and the speed is set before the new source
        // begins to play.
        co_await player->stop();
        if (player)
            co_await player->setRate(speed);
        if (player)
            co_await player->playSource(*source);
        // A player deleted during the waits did not start anything, so it does not count as
        // playing.
        ok = bool(player);
    } catch (...) {
        ok = false;
    }
    if (!self || self->m_closed)
        co_return;
    self->m_playing = ok;
    self->m_audioFailed = !ok;
    Q_EMIT self->changed();
}

// Starts again from the range start, or from 0 without a range. Unlike togglePlay() it never
// pauses.
QCoro::Task<void> ClipPlayerCardState::replay()
{
    QPointer<ClipPlayerCardState> self(this);
    if (m_closed)
        co_return;
    if (m_videoReady && m_video) {
        // Back to the range, so that onVideoTick() stops at its end again even after a seek
        // outside it.
        m_freePlay = false;
        QPointer<VideoPlayer> v = m_video;
        const qint64 start = m_inputs.hasRange() ? *m_inputs.rangeStart : 0;
        try {
            co_await v->seek(start);
            if (v)
                co_await v->play();
        } catch (...) {
            if (self)
                self->videoCallFailed(v);
        }
        co_return;
    }
    m_playing = false;
    // playAudio() stops a running sound before starting, so a replay in the middle begins anew
    // instead of just stopping.
    co_await playAudio();
}

// Holds the time under the slider handle during a drag. The card shows it in place of the player's
// position, and the video does not move until seekTo().
void ClipPlayerCardState::setDragValue(std::optional<double> value)
{
    m_dragValue = value;
    Q_EMIT changed();
}

void ClipPlayerCardState::seekTo(double value)
{
    const qint64 ms = qint64(std::llround(value));
    // Set before the seek, so the tick it causes already sees the right mode. With a range of
    // 2,000 to 5,000 ms, a seek to 7,000 lets the video run past the range, and a seek to 3,500
    // restores the stop at 5,000. The two ends themselves belong to the range.
    if (m_inputs.hasRange())
        m_freePlay = ms < *m_inputs.rangeStart || ms > *m_inputs.rangeEnd;
    m_dragValue.reset();
    if (m_video)
        ignoreFailure(m_video->seek(ms));
    Q_EMIT changed();
}

// An exception from the launcher becomes false, so the caller has a single failure case to handle.
QCoro::Task<bool> ClipPlayerCardState::openExternally()
{
    const QUrl url(m_inputs.mediaAddress.trimmed());
    try {
        co_return co_await UrlLauncher::launch(url);
    } catch (...) {
        co_return false;
    }
}

// The video is only paused and keeps its position, while the audio player is stopped and removed.
// Video playback can go on from there later; audio gets a new player from playAudio().
void ClipPlayerCardState::stopForRecording()
{
    if (m_video)
        ignoreFailure(m_video->pause());
    if (m_audio) {
        ignoreFailure(m_audio->stop());
        disposeAudio();
    }
    if (!m_closed)
        setPlaying(false);
}

// Final: m_closed is not reset, and playback methods such as togglePlay() and replay() return at
// once when it is set. Both destructors reach this method, so a second call must do nothing. The
// flag is set before the players go, so a waiting coroutine that resumes finds it.
void ClipPlayerCardState::close()
{
    if (m_closed)
        return;
    m_closed = true;
    disposeAudio();
    disposeVideo();
}

// --- ClipMediaArea ---

ClipMediaArea::ClipMediaArea(std::function<void()> onTap, QWidget *parent)
    : QWidget(parent)
    , m_onTap(std::move(onTap))
{
    setCursor(Qt::PointingHandCursor);
    setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Preferred);
    // The play sign over the video: a child above the platform's video widget.
    class Overlay : public QWidget {
    public:
        explicit Overlay(ClipMediaArea *area) : QWidget(area), m_area(area)
        {
            // Presses pass through to the ClipMediaArea below, whose release handler does the
            // tapping.
            setAttribute(Qt::WA_TransparentForMouseEvents);
            setAttribute(Qt::WA_NoSystemBackground);
        }

    protected:
        void paintEvent(QPaintEvent *) override
        {
            QPainter p(this);
            p.setRenderHint(QPainter::Antialiasing);
            const QPointF c = rect().center();
            p.setPen(Qt::NoPen);
            p.setBrush(QColor(0, 0, 0, 120));
            p.drawEllipse(c, 30, 30);
            kit::paintMaterialIcon(p, QRectF(c.x() - 18, c.y() - 18, 36, 36), QStringLiteral("play_arrow"), Qt::white);
        }

    private:
        ClipMediaArea *m_area;
    };
    m_overlay = new Overlay(this);
    m_overlay->hide();
}

QRectF ClipMediaArea::videoRect() const { return QRectF(rect()); }

// The height follows from the mode. At an aspect of 2.0 a width of 600 gives 300, and a width of
// 800 would give 400 but stops at 360. An aspect of 0 or less counts as 16:9.
int ClipMediaArea::heightForWidth(int w) const
{
    switch (m_mode) {
    case Mode::noClip:
        return 48;
    case Mode::spinner:
    case Mode::audioButton:
        return 120;
    case Mode::video:
        // On a wide window a full-width video would push the answer and the buttons below the
        // fold; past this height the video keeps its shape with bars at the sides.
        return qMin(int(w / (m_aspect > 0 ? m_aspect : 16.0 / 9.0)), kMaxVideoHeight);
    }
    return 120;
}

QSize ClipMediaArea::sizeHint() const { return QSize(360, heightForWidth(360)); }

// Takes over everything the area shows in one call. The video widget becomes a child of the area
// but is still deleted by ClipPlayerCardState; here an old one is only hidden.
void ClipMediaArea::show(Mode mode, bool playing, QWidget *video, double aspect)
{
    const bool modeChanged = mode != m_mode;
    m_mode = mode;
    m_playing = playing;
    m_aspect = aspect > 0 ? aspect : 16.0 / 9.0;
    if (m_video != video) {
        if (m_video && m_video->parent() == this)
            m_video->hide();
        m_video = video;
        if (video) {
            video->setParent(this);
            // Without this the video would swallow the taps meant for the area.
            video->setAttribute(Qt::WA_TransparentForMouseEvents);
        }
    }
    if (m_video)
        m_video->setVisible(mode == Mode::video);
    m_overlay->setVisible(mode == Mode::video && !playing);
    // A newly adopted video widget is stacked on top of its siblings, so the play sign has to be
    // lifted above it again.
    m_overlay->raise();
    place();
    if (modeChanged)
        updateGeometry();
    update();
}

// The mask is cut for the current size, so it has to be rebuilt on each resize and for a new video
// widget.
void ClipMediaArea::place()
{
    if (m_video) {
        // Rounded corners of 18 around the platform's video.
        QPainterPath path;
        path.addRoundedRect(QRectF(QRect(QPoint(), size())), 18, 18);
        m_video->setGeometry(rect());
        m_video->setMask(QRegion(path.toFillPolygon().toPolygon()));
    }
    m_overlay->setGeometry(rect());
}

void ClipMediaArea::resizeEvent(QResizeEvent *) { place(); }

void ClipMediaArea::paintEvent(QPaintEvent *)
{
    QPainter p(this);
    p.setRenderHint(QPainter::Antialiasing);
    const Palette &pal = appPalette();
    const QPointF c = rect().center();
    switch (m_mode) {
    case Mode::noClip:
        p.setPen(pal.textMuted);
        p.setFont(kit::font(14, 500));
        p.drawText(rect(), Qt::AlignCenter | Qt::TextWordWrap, textFor(QStringLiteral("einb_no_clip")));
        break;
    case Mode::spinner: {
        p.setPen(QPen(clipAccent(), 3, Qt::SolidLine, Qt::RoundCap));
        // Qt counts angles in sixteenths of a degree, with negative spans running clockwise: the
        // arc goes from the top round to the left and leaves a quarter open.
        p.drawArc(QRectF(c.x() - 16, c.y() - 16, 32, 32), 90 * 16, -270 * 16);
        break;
    }
    case Mode::audioButton: {
        p.setPen(Qt::NoPen);
        p.setBrush(clipAccent());
        p.drawEllipse(c, 42, 42);
        kit::paintMaterialIcon(p, QRectF(c.x() - 24, c.y() - 24, 48, 48),
            m_playing ? QStringLiteral("stop") : QStringLiteral("play_arrow"), Qt::white);
        break;
    }
    case Mode::video: {
        QPainterPath path;
        path.addRoundedRect(QRectF(rect()), 18, 18);
        p.fillPath(path, Qt::black);
        break;
    }
    }
}

void ClipMediaArea::mouseReleaseEvent(QMouseEvent *e)
{
    if (e->button() != Qt::LeftButton || m_mode == Mode::noClip || m_mode == Mode::spinner || !m_onTap)
        return;
    // The drawn circle has a radius of 42, and a tap counts up to 44 from the centre: 43 away
    // still plays, 50 away does not. In video mode the whole area reacts.
    if (m_mode == Mode::audioButton && QLineF(e->position(), rect().center()).length() > 44)
        return;
    m_onTap();
}

// --- ClipPlayerCard ---

QSet<ClipPlayerCard *> &ClipPlayerCard::liveCards()
{
    // Holds raw pointers, so a card has to leave the set in its destructor. Cards enter on their
    // first show, which means that one never shown is not listed.
    static QSet<ClipPlayerCard *> cards;
    return cards;
}

ClipPlayerCard::ClipPlayerCard(ClipPlayerInputs inputs, QWidget *parent)
    : QWidget(parent)
    , m_state(new ClipPlayerCardState(std::move(inputs), this))
{
    setObjectName(QStringLiteral("clipPlayerCard"));
    const Palette &pal = appPalette();
    auto *inner = new QWidget;
    auto *col = new QVBoxLayout(inner);
    col->setContentsMargins(0, 0, 0, 0);
    col->setSpacing(10);

    m_media = new ClipMediaArea([this] { tapMedia(); });
    col->addWidget(m_media);

    m_seekRow = new QWidget;
    // Time runs left to right in every language.
    m_seekRow->setLayoutDirection(Qt::LeftToRight);
    auto *seek = new QHBoxLayout(m_seekRow);
    seek->setContentsMargins(0, 0, 0, 0);
    m_elapsed = kit::label(QString(), 12, 600, pal.textMuted);
    m_total = kit::label(QString(), 12, 600, pal.textMuted);
    m_slider = new QSlider(Qt::Horizontal);
    m_slider->setObjectName(QStringLiteral("clipSeek"));
    m_slider->setLayoutDirection(Qt::LeftToRight);
    const QString accent = clipAccent().name();
    m_slider->setStyleSheet(QStringLiteral("QSlider::groove:horizontal{height:4px;border-radius:2px;background:%1;}"
                                           "QSlider::sub-page:horizontal{background:%2;border-radius:2px;}"
                                           "QSlider::handle:horizontal{background:%2;width:14px;height:14px;margin:-5px 0;border-radius:7px;}")
            .arg(pal.border.name(), accent));
    // A drag only previews the time; the video seeks once, when the handle is released.
    connect(m_slider, &QSlider::sliderMoved, this, [this](int v) { m_state->setDragValue(double(v)); });
    connect(m_slider, &QSlider::sliderReleased, this, [this] { m_state->seekTo(double(m_slider->value())); });
    seek->addWidget(m_elapsed);
    seek->addWidget(m_slider, 1);
    seek->addWidget(m_total);
    col->addWidget(m_seekRow);

    m_status = kit::label(QString(), 13, 500, pal.textMuted);
    m_status->setAlignment(Qt::AlignCenter);
    col->addWidget(m_status);
    m_audioFailed = kit::label(textFor(QStringLiteral("einb_audio_failed")), 13, 600, pal.warning);
    m_audioFailed->setAlignment(Qt::AlignCenter);
    m_audioFailed->setWordWrap(true);
    col->addWidget(m_audioFailed);

    auto *speedRow = new QWidget;
    auto *speeds = new QHBoxLayout(speedRow);
    speeds->setContentsMargins(0, 0, 0, 0);
    speeds->setSpacing(8);
    speeds->addStretch();
    auto *speedIcon = new QLabel;
    speedIcon->setFixedSize(20, 20);
    speedIcon->setPixmap([&] {
        QPixmap pm(40, 40);
        pm.setDevicePixelRatio(2);
        pm.fill(Qt::transparent);
        QPainter p(&pm);
        kit::paintMaterialIcon(p, QRectF(0, 0, 20, 20), QStringLiteral("speed"), pal.textMuted);
        return pm;
    }());
    speeds->addWidget(speedIcon);
    for (double s : kSpeeds) {
        // A chip only reports the chosen speed. Its selection follows when the owner answers with
        // setInputs() and refresh() compares the speeds, so an owner that ignores the call leaves
        // the chips unchanged.
        auto *chip = new SpeedChoiceChip(localizeNumberText(speedLabel(s)), false, [this, s] {
            if (m_state->inputs().onSpeedChanged)
                m_state->inputs().onSpeedChanged(s);
        });
        m_speedChips << chip;
        speeds->addWidget(chip);
    }
    speeds->addStretch();
    col->addWidget(speedRow);

    m_buttonRow = new QWidget;
    auto *flow = new FlowLayout(m_buttonRow, 8, 8);
    flow->setCentered(true);
    m_replay = new ClipActionChip(QStringLiteral("replay"), textFor(QStringLiteral("einb_replay")), std::nullopt,
        [this] { auto r = m_state->replay(); });
    m_open = new ClipActionChip(QStringLiteral("smart_display"), textFor(QStringLiteral("einb_watch_video")),
        clipAccent(), [this] {
            QPointer<ClipPlayerCard> self(this);
            // The card is passed as a parameter and not captured: parameters are copied into the
            // coroutine's frame, while captures would die with this temporary lambda at the first
            // wait.
            [](QPointer<ClipPlayerCard> card) -> QCoro::Task<void> {
                const bool opened = co_await card->m_state->openExternally();
                // The card may have been deleted or hidden while the launcher ran; then there is
                // no place for the message.
                if (!opened && card && card->isVisible())
                    showToast(card, textFor(QStringLiteral("einb_open_failed")), true);
            }(self);
        });
    flow->addWidget(m_replay);
    flow->addWidget(m_open);
    col->addWidget(m_buttonRow);

    m_thanks = kit::label(QString(), 12.5, 500, pal.textMuted);
    m_thanks->setAlignment(Qt::AlignCenter);
    m_thanks->setWordWrap(true);
    col->addWidget(m_thanks);

    auto *outer = new QVBoxLayout(this);
    outer->setContentsMargins(0, 0, 0, 0);
    outer->addWidget(makeTintCard(inner, QMargins(16, 16, 16, 14), clipAccent()));

    connect(m_state, &ClipPlayerCardState::changed, this, &ClipPlayerCard::refresh);
    // The state already has these inputs, so nothing restarts. The call is needed to place the
    // extra control and to fill the labels for the first time.
    setInputs(m_state->inputs());
}

ClipPlayerCard::~ClipPlayerCard()
{
    liveCards().remove(this);
    // Closed while the card's members still exist. The state is a child object and is itself
    // deleted only later, by the base class destructor.
    m_state->close();
}

// The card takes ownership of the extra control. Passing the same pointer again keeps it, while
// another pointer or null deletes the old one, so a caller must not reuse a control it has
// replaced.
void ClipPlayerCard::setInputs(ClipPlayerInputs inputs)
{
    QWidget *extra = inputs.extraControl;
    m_state->setInputs(std::move(inputs));
    if (extra != m_extra) {
        if (m_extra)
            m_extra->deleteLater();
        m_extra = extra;
        if (extra)
            m_buttonRow->layout()->addWidget(extra);
    }
    refresh();
}

void ClipPlayerCard::showEvent(QShowEvent *e)
{
    QWidget::showEvent(e);
    // Only the first show starts the players; hiding and showing the card again does not reload
    // the clip.
    if (m_started)
        return;
    m_started = true;
    liveCards().insert(this);
    auto starting = m_state->initPlayers();
}

void ClipPlayerCard::tapMedia() { auto toggling = m_state->togglePlay(); }

// Derives the whole display from the state and keeps nothing of its own, so it can run at any time
// and in any order with other updates.
void ClipPlayerCard::refresh()
{
    const ClipPlayerCardState &s = *m_state;
    const ClipPlayerInputs &in = s.inputs();
    const bool hasAddress = !in.mediaAddress.trimmed().isEmpty();
    // The order of the tests decides: no address wins, then a ready video, then one still loading.
    // What remains is a failed video or no player yet, and both show the audio button.
    ClipMediaArea::Mode mode;
    if (!hasAddress)
        mode = ClipMediaArea::Mode::noClip;
    else if (s.videoReady() && s.video())
        mode = ClipMediaArea::Mode::video;
    else if (!s.videoFailed() && s.video())
        mode = ClipMediaArea::Mode::spinner;
    else
        mode = ClipMediaArea::Mode::audioButton;
    // Before the video reports its size, 16:9 stands in, which also avoids a division by zero.
    const double aspect = s.video() && s.video()->videoSize().width() > 0 && s.video()->videoSize().height() > 0
        ? s.video()->aspectRatio()
        : 16.0 / 9.0;
    m_media->show(mode, s.playing(), mode == ClipMediaArea::Mode::video ? s.videoWidget() : nullptr, aspect);

    const bool seekShown = s.videoReady() && s.video();
    m_seekRow->setVisible(seekShown);
    if (seekShown) {
        const qint64 duration = s.duration();
        const bool hasDuration = duration >= 1;
        m_elapsed->setVisible(hasDuration);
        m_total->setVisible(hasDuration);
        m_slider->setVisible(hasDuration);
        if (hasDuration) {
            // A drag takes precedence over the player's position. The bounds keep a position of
            // 10,040 in a clip of 10,000 ms at 10,000.
            const double value = qBound(0.0, s.dragValue().value_or(double(s.position())), double(duration));
            // Updates made here are not the user's, so they must not come back as slider signals.
            m_slider->blockSignals(true);
            m_slider->setRange(0, int(qMin<qint64>(duration, INT_MAX)));
            // A handle being held is left where it is, otherwise the running video would pull it
            // away from the pointer.
            if (!m_slider->isSliderDown())
                m_slider->setValue(int(value));
            m_slider->blockSignals(false);
            m_elapsed->setText(formatClipTime(qint64(value)));
            m_total->setText(formatClipTime(duration));
        }
    }
    m_status->setText(textFor(s.playing() ? QStringLiteral("einb_clip_playing") : QStringLiteral("einb_clip_tap")));
    m_audioFailed->setVisible(s.audioFailed());
    // Compared with a tolerance, as the speeds are floating-point numbers. A speed outside the
    // list leaves all chips unselected.
    for (int i = 0; i < m_speedChips.size(); ++i)
        m_speedChips[i]->setSelected(qFuzzyCompare(kSpeeds[i], in.speed));
    m_replay->setVisible(hasAddress);
    m_open->setVisible(hasAddress);
    // The extra control keeps the row visible even without a clip to replay or open.
    m_buttonRow->setVisible(hasAddress || m_extra);
    const QString name = in.contributorName.trimmed();
    m_thanks->setVisible(!name.isEmpty());
    if (!name.isEmpty())
        m_thanks->setText(textFor(QStringLiteral("einb_thanks"), {{QStringLiteral("name"), name}}));
}

QString ClipPlayerCard::statusText() const { return m_status->text(); }
// Asks for visibility relative to the card, so the answer is right even while the card itself is
// not on screen.
QString ClipPlayerCard::audioFailedText() const { return m_audioFailed->isVisibleTo(this) ? m_audioFailed->text() : QString(); }
// Both are needed: with an unknown duration the row is shown but its slider is hidden.
bool ClipPlayerCard::showsSeekRow() const { return m_seekRow->isVisibleTo(this) && m_slider->isVisibleTo(this); }
bool ClipPlayerCard::showsAudioButton() const { return m_media->mode() == ClipMediaArea::Mode::audioButton; }
bool ClipPlayerCard::showsSpinner() const { return m_media->mode() == ClipMediaArea::Mode::spinner; }
QString ClipPlayerCard::elapsedText() const { return m_elapsed->text(); }
QString ClipPlayerCard::thanksText() const { return m_thanks->isVisibleTo(this) ? m_thanks->text() : QString(); }
