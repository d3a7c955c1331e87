/*
 * Routes a call by channel name to its handler and brings the answer back through a one-shot reply
 * object. The handler gets a shared ReplyResult; answering it, or dropping its last reference,
 * fills a PendingReply, whose zero timer then emits finished(). The callback form connects to that
 * signal and the coroutine form awaits it. Events take a separate path: one signal carries them
 * for all channels, and each subscription filters by name.
 */
#include "messenger.h"

#include <QCoroSignal>
#include <QPointer>
#include <QTimer>

namespace engine {

void MethodResult::notImplemented()
{
    error(QString::fromLatin1(kNotImplemented), QStringLiteral("not implemented"));
}

namespace {

// Carries one call's outcome back to the caller, always through the event loop so a plugin
// that answers at once still completes the call asynchronously.
class PendingReply : public QObject {
    Q_OBJECT
public:
    bool ok = false;
    QVariant value;
    ChannelError failure{QString(), QString()};

    void finishLater(bool success, QVariant v, ChannelError e)
    {
        ok = success;
        value = std::move(v);
        failure = std::move(e);
        // The outcome is stored now but announced on a later turn of the loop, so the coroutine
        // can start awaiting even when the handler answers inside the call.
        QTimer::singleShot(0, this, [this] { Q_EMIT finished(); });
    }

Q_SIGNALS:
    void finished();
};

class ReplyResult final : public MethodResult {
public:
    explicit ReplyResult(std::function<void(bool, QVariant, ChannelError)> done) : m_done(std::move(done)) {}
    ~ReplyResult() override
    {
        // Still set only if neither success() nor error() ran, so an answered call does not also
        // report no_reply.
        if (m_done)
            m_done(false, {}, ChannelError(QStringLiteral("no_reply"), QStringLiteral("the plugin gave no answer")));
    }
    void success(const QVariant &value) override
    {
        // Emptying m_done before the call makes the first answer win: after success(1), a later
        // error() finds it null and does nothing.
        if (auto d = std::exchange(m_done, nullptr))
            d(true, value, ChannelError({}, {}));
    }
    void error(const QString &code, const QString &message, const QVariant &details) override
    {
        if (auto d = std::exchange(m_done, nullptr))
            d(false, {}, ChannelError(code, message, details));
    }

private:
    std::function<void(bool, QVariant, ChannelError)> m_done;
};

} // namespace

Messenger::Messenger(QObject *parent) : QObject(parent) {}
Messenger::~Messenger() = default;

void Messenger::setMethodHandler(const QString &channel, MethodHandler handler)
{
    if (handler)
        m_handlers.insert(channel, std::move(handler));
    else
        m_handlers.remove(channel);
}

bool Messenger::hasHandler(const QString &channel) const { return m_handlers.contains(channel); }

void Messenger::invokeMethod(const QString &channel, const QString &method, const QVariant &arguments,
                             std::function<void(QVariant)> onSuccess, std::function<void(ChannelError)> onError)
{
    auto *pending = new PendingReply;
    // The reply object lives in the messenger's thread, so both callbacks run there whichever
    // thread made the call.
    pending->moveToThread(thread());
    QObject::connect(pending, &PendingReply::finished, pending, [pending, onSuccess, onError] {
        if (pending->ok) {
            if (onSuccess)
                onSuccess(pending->value);
        } else if (onError) {
            onError(pending->failure);
        }
        pending->deleteLater();
    });
    // The reply object is held weakly: an answer that arrives after its deletion is dropped.
    QPointer<PendingReply> guard(pending);
    auto done = [guard](bool ok, QVariant v, ChannelError e) {
        if (guard)
            guard->finishLater(ok, std::move(v), std::move(e));
    };
    const auto it = m_handlers.constFind(channel);
    if (it == m_handlers.constEnd()) {
        done(false, {}, ChannelError(QString::fromLatin1(kNotImplemented),
                                     QStringLiteral("no plugin answers on channel %1").arg(channel)));
        return;
    }
    // The copy keeps the callable alive if the handler replaces or removes its own channel while
    // it runs.
    auto handler = it.value();
    handler(MethodCall{method, arguments}, std::make_shared<ReplyResult>(std::move(done)));
}

QCoro::Task<QVariant> Messenger::invokeMethod(QString channel, QString method, QVariant arguments)
{
    auto *pending = new PendingReply;
    QPointer<PendingReply> guard(pending);
    auto done = [guard](bool ok, QVariant v, ChannelError e) {
        if (guard)
            guard->finishLater(ok, std::move(v), std::move(e));
    };
    const auto it = m_handlers.constFind(channel);
    if (it == m_handlers.constEnd()) {
        done(false, {}, ChannelError(QString::fromLatin1(kNotImplemented),
                                     QStringLiteral("no plugin answers on channel %1").arg(channel)));
    } else {
        auto handler = it.value();
        handler(MethodCall{method, arguments}, std::make_shared<ReplyResult>(std::move(done)));
    }
    co_await qCoro(pending, &PendingReply::finished);
    // Frees the reply object on both the throw and the return; each copies its value out first.
    std::unique_ptr<PendingReply> owned(pending);
    if (!owned->ok)
        throw owned->failure;
    co_return owned->value;
}

void Messenger::publishEvent(const QString &channel, const QVariant &event)
{
    Q_EMIT eventPublished(channel, event);
}

QMetaObject::Connection Messenger::subscribe(const QString &channel, QObject *context,
                                             std::function<void(const QVariant &)> listener)
{
    // Passing context ties the connection to it: the listener is disconnected when that object is
    // destroyed.
    return connect(this, &Messenger::eventPublished, context,
                   [channel, listener = std::move(listener)](const QString &ch, const QVariant &ev) {
                       if (ch == channel)
                           listener(ev);
                   });
}

} // namespace engine

#include "messenger.moc"
