#pragma once

#include <QCoroTask>
#include <QHash>
#include <QObject>
#include <QString>
#include <QVariant>
#include <exception>
#include <functional>
#include <memory>

namespace engine {

// A failed channel call: the plugin's error, or "not_implemented" for an unknown channel or
// method, so a caller never waits on a call nobody answers.
struct ChannelError : std::exception {
    ChannelError(QString c, QString m, QVariant d = {})
        : code(std::move(c)), message(std::move(m)), details(std::move(d)), m_what(message.toStdString()) {}
    const char *what() const noexcept override { return m_what.c_str(); }
    QString code;
    QString message;
    QVariant details;

private:
    std::string m_what;
};

inline constexpr const char *kNotImplemented = "not_implemented";

struct MethodCall {
    QString method;
    QVariant arguments;
    QVariantMap args() const { return arguments.toMap(); }
};

// The answer to one call. Answer once; later answers are ignored. A result dropped without
// an answer fails the call with "no_reply".
class MethodResult {
public:
    virtual ~MethodResult() = default;
    virtual void success(const QVariant &value = {}) = 0;
    virtual void error(const QString &code, const QString &message, const QVariant &details = {}) = 0;
    void notImplemented();
};

using MethodHandler = std::function<void(const MethodCall &, std::shared_ptr<MethodResult>)>;

// Named message channels between the app and the platform plugins. Calls answer
// asynchronously on the UI thread; event streams carry platform events to listeners.
class Messenger : public QObject {
    Q_OBJECT
public:
    explicit Messenger(QObject *parent = nullptr);
    ~Messenger() override;

    void setMethodHandler(const QString &channel, MethodHandler handler);
    bool hasHandler(const QString &channel) const;
    // The channel's handler, empty when none is set.
    MethodHandler methodHandler(const QString &channel) const { return m_handlers.value(channel); }

    // Resumes on the UI thread with the plugin's value; throws ChannelError.
    QCoro::Task<QVariant> invokeMethod(QString channel, QString method, QVariant arguments = {});
    // Callback form for code that cannot be a coroutine.
    void invokeMethod(const QString &channel, const QString &method, const QVariant &arguments,
                      std::function<void(QVariant)> onSuccess, std::function<void(ChannelError)> onError);

    // Event streams: a plugin publishes, listeners subscribe by channel name.
    void publishEvent(const QString &channel, const QVariant &event);
    QMetaObject::Connection subscribe(const QString &channel, QObject *context,
                                      std::function<void(const QVariant &)> listener);

Q_SIGNALS:
    void eventPublished(const QString &channel, const QVariant &event);

private:
    QHash<QString, MethodHandler> m_handlers;
};

} // namespace engine
