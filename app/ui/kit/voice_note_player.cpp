/*
 * Plays a chat voice note from its web address and shows its state, position and length. The round
 * button calls toggle(), which creates the player on first use; the player's signals update the
 * state's fields, and each changed() makes the control read them again in sync(). A process-wide
 * slot holds the state that last started, and toggle() stops that one before taking the slot. Both
 * destructors go through dispose(), which hands the player to a coroutine that stops and then
 * deletes it.
 */
#include "ui/kit/voice_note_player.h"

#include "core/platform/audio_player.h"
#include "ui/kit/elements.h"
#include "ui/kit/kit_style.h"
#include "ui/kit/overlays.h"
#include "ui/kit/round_icon_button.h"
#include "ui/texts/text_lookup.h"
#include "ui/theme/palette.h"
#include "ui/values/digits.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QUrl>
#include <QVBoxLayout>

namespace {

// A QPointer, so the slot empties itself if the state it holds is destroyed.
QPointer<VoiceNotePlayerState> &activeSlot()
{
    static QPointer<VoiceNotePlayerState> active;
    return active;
}

// Notes come from other users: only the web's own schemes may reach the player.
bool isWebAddress(const QString &url)
{
    const QUrl u(url);
    const QString scheme = u.scheme().toLower();
    return u.isValid() && !u.host().isEmpty() && (scheme == QLatin1String("http") || scheme == QLatin1String("https"));
}

} // namespace

VoiceNotePlayerState *activeVoiceNotePlayer() { return activeSlot().data(); }

VoiceNotePlayerState::VoiceNotePlayerState(QString url, QWidget *view)
    : QObject(view), m_url(std::move(url)), m_view(view)
{
}

VoiceNotePlayerState::~VoiceNotePlayerState() { dispose(); }

qreal VoiceNotePlayerState::progress() const
{
    // Covers the time before the player reports a length and avoids dividing by zero; the bound
    // below holds the bar at full if the position runs past the duration.
    if (m_duration <= 0)
        return 0;
    return qBound<qreal>(0, qreal(m_position) / qreal(m_duration), 1);
}

QString VoiceNotePlayerState::statusText() const
{
    if (m_duration <= 0)
        return chatText(QStringLiteral("chat_voice"));
    return localizeDigits(clockText(m_position) + QStringLiteral(" / ") + clockText(m_duration));
}

// 65000 ms is 65 seconds and gives "1:05"; negative input gives "0:00". Minutes do not roll over
// into hours, so 3725000 ms gives "62:05".
QString VoiceNotePlayerState::clockText(qint64 ms)
{
    const qint64 secs = qMax<qint64>(0, ms) / 1000;
    return QStringLiteral("%1:%2").arg(secs / 60).arg(secs % 60, 2, 10, QLatin1Char('0'));
}

// Runs once, right after the player is created. The connections are kept so that dispose() can cut
// them before it stops the player.
void VoiceNotePlayerState::subscribe()
{
    m_subscriptions << connect(m_player, &MediaPlayerBase::stateChanged, this, [this](MediaPlayerBase::State state) {
        if (!onScreen())
            return;
        // Any state other than Playing shows the play icon; completion also rewinds the clock to
        // zero.
        m_playing = state == MediaPlayerBase::State::Playing;
        if (state == MediaPlayerBase::State::Completed)
            m_position = 0;
        Q_EMIT changed();
    });
    m_subscriptions << connect(m_player, &MediaPlayerBase::durationChanged, this, [this](qint64 ms) {
        if (!onScreen())
            return;
        m_duration = qMax<qint64>(0, ms);
        Q_EMIT changed();
    });
    m_subscriptions << connect(m_player, &MediaPlayerBase::positionChanged, this, [this](qint64 ms) {
        if (!onScreen())
            return;
        m_position = qMax<qint64>(0, ms);
        Q_EMIT changed();
    });
}

QCoro::Task<void> VoiceNotePlayerState::toggle()
{
    // The control may be destroyed during any of the waits below, so self is tested before members
    // are used again.
    QPointer<VoiceNotePlayerState> self(this);
    try {
        // toggle() does not change m_playing itself; the flag follows the player's stateChanged
        // signal.
        if (m_playing) {
            if (m_player)
                co_await m_player->pause();
            co_return;
        }
        // The throw lands in the catch below, which shows the same toast as a playback error.
        if (!isWebAddress(m_url))
            throw std::runtime_error("not a web address");
        // The other note is stopped before the slot is taken, so two notes do not sound together.
        // A note that already holds the slot skips this and simply resumes.
        QPointer<VoiceNotePlayerState> before = activeSlot();
        if (before && before != this)
            co_await before->stopForOther();
        if (!self)
            co_return;
        activeSlot() = this;
        if (!m_player) {
            m_player = new AudioPlayer(this);
            // Subscribed before playSource() so that signals sent while the source loads are not
            // missed.
            subscribe();
            co_await m_player->playSource(m_url);
        } else {
            co_await m_player->play();
        }
    } catch (...) {
        if (self && self->onScreen())
            showToast(self->m_view, chatText(QStringLiteral("chat_play_failed")), true);
    }
}

// A failing stop is swallowed here, otherwise it would surface in the other note's toggle() and
// keep that note from starting. The duration is kept, so the clock goes back to "0:00 / 1:05" and
// not to the plain voice label.
QCoro::Task<void> VoiceNotePlayerState::stopForOther()
{
    QPointer<VoiceNotePlayerState> self(this);
    if (m_player) {
        try {
            co_await m_player->stop();
        } catch (...) {
        }
    }
    if (!self || !onScreen())
        co_return;
    m_playing = false;
    m_position = 0;
    Q_EMIT changed();
}

void VoiceNotePlayerState::dispose()
{
    // The control's destructor calls this first and the state's own destructor calls it again; the
    // second call must do nothing.
    if (m_disposed)
        return;
    m_disposed = true;
    for (const auto &c : std::as_const(m_subscriptions))
        disconnect(c);
    m_subscriptions.clear();
    if (activeSlot() == this)
        activeSlot() = nullptr;
    if (!m_player)
        return;
    // The player outlives this control until its stop has settled, then goes.
    AudioPlayer *player = m_player;
    m_player = nullptr;
    // As a child of this object the player would be deleted along with it, before the stop could
    // finish.
    player->setParent(nullptr);
    // The player is passed as a parameter, not captured: parameters are copied into the coroutine
    // frame, whereas captures would end with the lambda object while the coroutine is still
    // suspended.
    auto release = [](AudioPlayer *p) -> QCoro::Task<void> {
        QPointer<AudioPlayer> guard(p);
        try {
            co_await p->stop();
        } catch (...) {
        }
        if (guard)
            guard->deleteLater();
    };
    release(player);
}

// ---------------------------------------------------------------- the control

VoiceNotePlayer::VoiceNotePlayer(QString url, QWidget *parent)
    : QWidget(parent), m_state(new VoiceNotePlayerState(std::move(url), this))
{
    setObjectName(QStringLiteral("voiceNotePlayer"));
    setFixedWidth(210);
    const Palette &pal = appPalette();
    auto *row = new QHBoxLayout(this);
    row->setContentsMargins(0, 0, 0, 0);
    row->setSpacing(10);
    // The task handle is dropped at once; a QCoro task starts immediately and runs on without it.
    auto *button = new RoundIconButton(QStringLiteral("play_arrow"), pal.onAccent, true, chatText(QStringLiteral("chat_play")),
                                       [this] { auto run = m_state->toggle(); }, this, 38);
    button->setObjectName(QStringLiteral("voicePlay"));
    row->addWidget(button);
    auto *col = new QVBoxLayout;
    col->setSpacing(5);
    m_bar = new ProgressBar(0, std::nullopt, 6, this);
    // The bar runs with the time, left to right, whatever the UI direction.
    m_bar->setLayoutDirection(Qt::LeftToRight);
    col->addStretch(1);
    col->addWidget(m_bar);
    m_status = kit::label(QString(), 11.5, 500, pal.textMuted, this);
    m_status->setObjectName(QStringLiteral("voiceStatus"));
    col->addWidget(m_status);
    col->addStretch(1);
    row->addLayout(col, 1);
    m_playButton = button;
    connect(m_state, &VoiceNotePlayerState::changed, this, &VoiceNotePlayer::sync);
    // Fills the icon, bar and empty label before the first signal arrives.
    sync();
}

VoiceNotePlayer::~VoiceNotePlayer() { m_state->dispose(); }

QString VoiceNotePlayer::statusText() const { return m_status->text(); }

void VoiceNotePlayer::sync()
{
    const bool playing = m_state->isPlaying();
    m_playButton->setIconName(playing ? QStringLiteral("pause") : QStringLiteral("play_arrow"));
    m_playButton->setTip(chatText(playing ? QStringLiteral("chat_pause") : QStringLiteral("chat_play")));
    m_bar->setValue(m_state->progress());
    m_status->setText(m_state->statusText());
}
