/*
 * Mirrors one platform player in a QObject. The constructor subscribes to events and requests a
 * player; settleCreation() later wakes the commands parked in waitForPlayer(), and send() adds the
 * id before passing a command on. Reports return through onEvent(), which checks the id, updates
 * the stored values and emits signals. This object can be deleted during a wait or a signal, so
 * those points use a QPointer or local copies.
 */
#include "core/platform/media_player_base.h"

#include "core/platform/channel_call.h"
#include "core/platform/notice.h"
#include "core/platform/platform.h"

#include <QCoroSignal>
#include <QPointer>
#include <string_view>
#include <engine/channel_names.h>
#include <engine/messenger.h>

// The two player channels share their method names, so one base serves both.
static_assert(std::string_view(engine::channels::audio_player::kCreate) == engine::channels::video_player::kCreate);
static_assert(std::string_view(engine::channels::audio_player::kSetSource) == engine::channels::video_player::kSetSource);
static_assert(std::string_view(engine::channels::audio_player::kDispose) == engine::channels::video_player::kDispose);

namespace {

// Accepts a map holding "id" or a bare number. A missing or non-numeric id becomes 0, which counts
// as no player.
int idOf(const QVariant &answer)
{
    if (answer.typeId() == QMetaType::QVariantMap)
        return answer.toMap().value(QStringLiteral("id")).toInt();
    return answer.toInt();
}

// A report without a state, or with an unknown one, keeps the fallback, so a mere position update
// does not disturb the current state.
MediaPlayerBase::State stateFrom(const QString &name, MediaPlayerBase::State fallback)
{
    using State = MediaPlayerBase::State;
    if (name == QLatin1String("playing"))
        return State::Playing;
    if (name == QLatin1String("paused"))
        return State::Paused;
    if (name == QLatin1String("stopped"))
        return State::Stopped;
    if (name == QLatin1String("completed"))
        return State::Completed;
    if (name == QLatin1String("error"))
        return State::Error;
    return fallback;
}

engine::ChannelError released()
{
    return engine::ChannelError(QString::fromLatin1(engine::channels::kFailed), QStringLiteral("the player was released"));
}

} // namespace

MediaPlayerBase::MediaPlayerBase(const char *channel, const char *events, void (*discard)(const QVariant &),
                                 QObject *parent)
    : QObject(parent), m_channel(channel)
{
    engine::Messenger *messenger = Platform::messenger();
    // Reports that arrive before the id is known are dropped by onEvent().
    messenger->subscribe(QString::fromLatin1(events), this, [this](const QVariant &event) { onEvent(event); });
    QPointer<MediaPlayerBase> guard(this);
    const QString channelName = QString::fromLatin1(channel);
    // The answer may come after the messenger is gone, so the callback holds it through a guarded
    // pointer as well.
    QPointer<engine::Messenger> via(messenger);
    messenger->invokeMethod(
        channelName, QString::fromLatin1(engine::channels::audio_player::kCreate), QVariant(),
        [guard, via, channelName, discard](const QVariant &answer) {
            if (!guard) {
                // Released before the platform answered: give the new player straight back.
                QVariantMap args;
                args.insert(QStringLiteral("id"), idOf(answer));
                if (via)
                    via->invokeMethod(channelName, QString::fromLatin1(engine::channels::audio_player::kDispose), args,
                                      nullptr, nullptr);
                if (discard)
                    discard(answer);
                return;
            }
            // The id must be stored first, because settleCreation() wakes commands that read it.
            guard->adoptCreation(answer);
            guard->settleCreation();
        },
        [guard](const engine::ChannelError &error) {
            if (!guard)
                return;
            // Kept so that commands, whether waiting now or issued later, throw the reason the
            // creation failed.
            guard->m_createErrorCode = error.code;
            guard->m_createError = error.message;
            guard->settleCreation();
        });
}

MediaPlayerBase::~MediaPlayerBase()
{
    // Without an id there is nothing to dispose of here; if the answer is still on its way, the
    // creation callback gives the player back.
    if (m_id > 0) {
        QVariantMap args;
        args.insert(QStringLiteral("id"), m_id);
        platform_detail::callAndForget(m_channel, engine::channels::audio_player::kDispose, args);
    }
    // Commands waiting for the platform player end with an error instead of waiting forever.
    for (const auto &notice : std::as_const(m_creationWaits)) {
        if (notice)
            notice->fire(0);
    }
}

void MediaPlayerBase::settleCreation()
{
    // Cleared before anyone is woken, so a command issued by a resumed one does not queue for a
    // creation that is already over. The list is moved out for a similar reason: nothing can alter
    // it while it is walked.
    m_creating = false;
    for (const auto &notice : std::exchange(m_creationWaits, {})) {
        if (notice)
            notice->fire(1);
    }
    Q_EMIT creationSettled();
}

void MediaPlayerBase::adoptCreation(const QVariant &answer) { m_id = idOf(answer); }

QCoro::Task<int> MediaPlayerBase::waitForPlayer()
{
    QPointer<MediaPlayerBase> self(this);
    if (m_creating) {
        // The coroutine owns the notice and the list has just a guarded pointer, so a waiter
        // destroyed early leaves a null entry, which is skipped when firing.
        auto notice = std::make_unique<platform_detail::Notice>();
        m_creationWaits << notice.get();
        co_await qCoro(notice.get(), &platform_detail::Notice::fired);
    }
    // The wait may have outlived the player, so members are read only after this check.
    if (!self)
        throw released();
    // Valid ids are positive. An answer without one has no stored error, so the command then fails
    // with kFailed and "no player".
    if (m_id <= 0)
        throw engine::ChannelError(m_createErrorCode.isEmpty() ? QString::fromLatin1(engine::channels::kFailed)
                                                               : m_createErrorCode,
                                   m_createError.isEmpty() ? QStringLiteral("no player") : m_createError);
    co_return int(m_id);
}

QCoro::Task<void> MediaPlayerBase::send(const char *method, QVariantMap args)
{
    // Copied before the wait, since the object may be gone once the platform player is ready and
    // the coroutine resumes.
    const char *channel = m_channel;
    const int id = co_await waitForPlayer();
    args.insert(QStringLiteral("id"), id);
    co_await platform_detail::call(channel, method, args);
}

QCoro::Task<void> MediaPlayerBase::setSource(QString source)
{
    QVariantMap args;
    args.insert(QStringLiteral("url"), source);
    co_await send(engine::channels::audio_player::kSetSource, args);
}

QCoro::Task<void> MediaPlayerBase::play() { co_await send(engine::channels::audio_player::kPlay); }
QCoro::Task<void> MediaPlayerBase::pause() { co_await send(engine::channels::audio_player::kPause); }
QCoro::Task<void> MediaPlayerBase::stop() { co_await send(engine::channels::audio_player::kStop); }

QCoro::Task<void> MediaPlayerBase::seek(qint64 positionMs)
{
    QVariantMap args;
    args.insert(QStringLiteral("position"), positionMs);
    co_await send(engine::channels::audio_player::kSeek, args);
}

QCoro::Task<void> MediaPlayerBase::setVolume(double volume)
{
    QVariantMap args;
    args.insert(QStringLiteral("volume"), volume);
    co_await send(engine::channels::audio_player::kSetVolume, args);
}

QCoro::Task<void> MediaPlayerBase::setRate(double rate)
{
    QVariantMap args;
    args.insert(QStringLiteral("rate"), rate);
    co_await send(engine::channels::audio_player::kSetRate, args);
}

void MediaPlayerBase::readEvent(const QVariantMap &) {}

void MediaPlayerBase::onEvent(const QVariant &event)
{
    const QVariantMap e = event.toMap();
    // The id check drops reports meant for other players on the same event channel.
    if (m_id <= 0 || e.value(QStringLiteral("id")).toInt() != m_id)
        return;
    const State state = stateFrom(e.value(QStringLiteral("state")).toString(), m_state);
    // A key absent from the report falls back to the stored value, so a partial report leaves the
    // rest unchanged.
    const qint64 position = e.value(QStringLiteral("position"), m_position).toLongLong();
    const qint64 duration = e.value(QStringLiteral("duration"), m_duration).toLongLong();
    m_ready = e.value(QStringLiteral("ready"), m_ready).toBool();
    if (state == State::Error)
        m_error = e.value(QStringLiteral("error")).toString();
    // Subclasses see the report before the new state, position and duration are stored and before
    // any signal goes out.
    readEvent(e);

    const bool stateMoved = state != m_state;
    m_state = state;
    const bool positionMoved = position != m_position;
    // Compared after clamping: a reported duration of -1 counts as 0, so with 0 stored it raises
    // no signal. The fields are stored before the first signal, so a listener to stateChanged()
    // already reads the new position and duration.
    const bool durationMoved = qMax<qint64>(0, duration) != m_duration;
    m_position = position;
    m_duration = qMax<qint64>(0, duration);
    // A listener may release the player from any of these signals.
    QPointer<MediaPlayerBase> self(this);
    // completed() and errorOccurred() are tied to a change of state, so a repeated "completed"
    // report does not emit them again.
    if (stateMoved) {
        Q_EMIT stateChanged(state);
        if (self && state == State::Completed)
            Q_EMIT completed();
        else if (self && state == State::Error)
            Q_EMIT errorOccurred(m_error);
    }
    if (self && positionMoved)
        Q_EMIT positionChanged(m_position);
    if (self && durationMoved)
        Q_EMIT durationChanged(m_duration);
    if (self)
        Q_EMIT changed();
}
