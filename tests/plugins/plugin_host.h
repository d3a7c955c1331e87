#pragma once

// A bare engine to register real plugins on, and a way to call a channel and wait for its
// answer with a time limit.

#include <QDir>
#include <QStringList>
#include <QTest>
#include <QVariant>
#include <engine/engine.h>
#include <engine/messenger.h>
#include <memory>
#include <optional>

namespace plugintest {

// No app library: the engine will not run an app, but its channels, arguments and plugin
// registrars are all there.
inline engine::EngineProject projectWith(const QStringList &arguments)
{
    engine::EngineProject project;
    for (const QString &a : arguments)
        project.entryArguments.push_back(a.toStdString());
    return project;
}

struct Host {
    explicit Host(const QStringList &arguments = {}) : engine(projectWith(arguments), QDir::tempPath()) {}
    engine::Messenger *messenger() { return engine.messenger(); }
    engine::PluginRegistrar *registrar(const char *name) { return engine.registrarForPlugin(QString::fromLatin1(name)); }
    engine::Engine engine;
};

struct Outcome {
    bool answered = false;
    bool ok = false;
    QVariant value;
    QString code;
    QString message;
};

// Calls through the callback form and waits (processing events) for at most timeoutMs.
inline Outcome callAndWait(engine::Messenger *messenger, const char *channel, const char *method,
                           const QVariant &arguments = {}, int timeoutMs = 5000)
{
    auto out = std::make_shared<Outcome>();
    messenger->invokeMethod(
        QString::fromLatin1(channel), QString::fromLatin1(method), arguments,
        [out](const QVariant &v) {
            out->answered = true;
            out->ok = true;
            out->value = v;
        },
        [out](const engine::ChannelError &e) {
            out->answered = true;
            out->code = e.code;
            out->message = e.message;
        });
    static_cast<void>(QTest::qWaitFor([out] { return out->answered; }, timeoutMs));
    return *out;
}

inline QVariantMap args(std::initializer_list<std::pair<QString, QVariant>> pairs)
{
    QVariantMap m;
    for (const auto &p : pairs)
        m.insert(p.first, p.second);
    return m;
}

} // namespace plugintest
