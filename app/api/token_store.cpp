/*
 * Keeps the session token in the secure store and bounds each call to that store by a time limit.
 * A call runs detached in runInto, which records its outcome in a shared CallState, while limited
 * waits for that record or for the limit to pass. When the secure store yields no token, the read
 * falls back to a copy in the preferences and moves it over; write and clear drop such a copy too.
 * Failures of the secure store are logged and become return values, not exceptions.
 */
#include "api/token_store.h"

#include "core/bounded_wait.h"
#include "core/platform/secure_storage.h"
#include "core/pref_store.h"

#include <QCoroSignal>
#include <QObject>
#include <engine/messenger.h>
#include <memory>

namespace {

// The outcome of one secure-store call, shared with the call that may outlive its limit.
class CallState : public QObject {
    Q_OBJECT
public:
    bool finished = false;
    bool ok = false;
    std::optional<QString> value;
    QString error;

Q_SIGNALS:
    void done();
};

struct SecureCallOutcome {
    bool ok = false;
    std::optional<QString> value;
    QString error;
};

// Turns an exception into an error text, since nobody awaits this coroutine and could catch it.
// The shared pointer is taken by value, so it lives in the coroutine frame and keeps the state
// valid after the waiting side has given up.
QCoro::Task<void> runInto(QCoro::Task<std::optional<QString>> task, std::shared_ptr<CallState> state)
{
    try {
        state->value = co_await task;
        state->ok = true;
    } catch (const engine::ChannelError &e) {
        state->error = e.code + QStringLiteral(": ") + e.message;
    } catch (const std::exception &e) {
        state->error = QString::fromUtf8(e.what());
    } catch (...) {
        state->error = QStringLiteral("unknown failure");
    }
    // Set before the signal, so that a waiter woken by done finds the outcome complete.
    state->finished = true;
    Q_EMIT state->done();
}

// Waits for a secure-store call at most `limit`; a call that does not answer in time counts
// as failed and finishes on its own later.
QCoro::Task<SecureCallOutcome> limited(QCoro::Task<std::optional<QString>> task, std::chrono::milliseconds limit)
{
    auto state = std::make_shared<CallState>();
    {
        // The coroutine starts at once, and dropping its Task does not cancel it. A call that
        // answers without suspending has already emitted done by now, which is why finished is
        // checked before waiting for the signal.
        auto detached = runInto(std::move(task), state);
    }
    if (!state->finished) {
        const bool signalled = co_await signalWithin(state.get(), &CallState::done, limit);
        if (!signalled && !state->finished)
            co_return SecureCallOutcome { false, std::nullopt,
                QStringLiteral("no answer within %1 ms").arg(limit.count()) };
    }
    co_return SecureCallOutcome{state->ok, state->value, state->error};
}

// Gives a call without a result the type that limited takes; ok tells of success and the value
// stays empty.
QCoro::Task<std::optional<QString>> secureWrite(QString key, QString value)
{
    co_await SecureStorage::write(key, value);
    co_return std::nullopt;
}

QCoro::Task<std::optional<QString>> secureRemove(QString key)
{
    co_await SecureStorage::remove(key);
    co_return std::nullopt;
}

// An error text fit for the log: a plugin that echoes its input must not put the token there.
QString withoutSecret(QString text, const QString &secret)
{
    if (!secret.isEmpty())
        text.replace(secret, QStringLiteral("***"));
    return text;
}

void removeLegacyCopy()
{
    PrefStore &prefs = PrefStore::instance();
    if (prefs.contains(TokenStore::key()))
        prefs.remove(TokenStore::key());
}

} // namespace

TokenStore &TokenStore::instance()
{
    static TokenStore store;
    return store;
}

QCoro::Task<std::optional<QString>> TokenStore::read()
{
    const SecureCallOutcome secure = co_await limited(SecureStorage::read(key()), m_limit);
    if (secure.ok && secure.value && !secure.value->isEmpty())
        co_return secure.value;
    if (!secure.ok)
        qWarning("TokenStore.read: the secure store failed (%s)", qPrintable(secure.error));

    const std::optional<QString> legacy = PrefStore::instance().getString(key());
    if (!legacy || legacy->isEmpty()) {
        // Reached also when the preference exists but holds an empty text, which is then dropped.
        removeLegacyCopy();
        co_return std::nullopt;
    }
    const SecureCallOutcome moved = co_await limited(secureWrite(key(), *legacy), m_limit);
    if (!moved.ok) {
        qWarning("TokenStore.read: the token could not be moved to the secure store (%s); it is kept for this run only",
                 qPrintable(withoutSecret(moved.error, *legacy)));
    }
    // Never left in the preferences in clear, whether or not the move worked.
    removeLegacyCopy();
    co_return legacy;
}

QCoro::Task<bool> TokenStore::write(QString token)
{
    const SecureCallOutcome written = co_await limited(secureWrite(key(), token), m_limit);
    // Done even when the write failed; an older token left in the preferences would come back at
    // the next read.
    removeLegacyCopy();
    if (!written.ok) {
        qWarning("TokenStore.write: the secure store did not take the token (%s); the session lasts for this run only",
                 qPrintable(withoutSecret(written.error, token)));
        co_return false;
    }
    co_return true;
}

QCoro::Task<void> TokenStore::clear()
{
    const SecureCallOutcome removed = co_await limited(secureRemove(key()), m_limit);
    if (!removed.ok)
        qWarning("TokenStore.clear: the secure store failed (%s)", qPrintable(removed.error));
    // Without this, the next read would take the old copy for a valid token and restore the
    // session.
    removeLegacyCopy();
}

#include "token_store.moc"
