#pragma once

// Small helpers the platform plugins share: installing a plugin object's handler on its
// channel and reading call arguments.

#include <engine/channel_names.h>
#include <engine/messenger.h>

#include <QPointer>
#include <QString>
#include <QVariant>
#include <memory>

// The plugin library's entry, looked up by name when the runner loads the library on the
// plugin's first call: qv_register_<name>_plugin(registrar), <name> as in kPluginOrder.
#define QV_PLUGIN_ENTRY(name, registerFunction)                                                    \
    extern "C" Q_DECL_EXPORT void qv_register_##name##_plugin(engine::PluginRegistrar *registrar) \
    {                                                                                              \
        registerFunction(registrar);                                                               \
    }

namespace engine {
class PluginRegistrar;
}

namespace qvplugin {

inline QString str(const char *latin1) { return QString::fromLatin1(latin1); }

// Routes the channel's calls to plugin->handle(call, result) for as long as the plugin lives;
// after that the calls fail instead of reaching a dangling object.
template <class Plugin>
void installHandler(engine::Messenger *messenger, const char *channel, Plugin *plugin)
{
    QPointer<Plugin> guard(plugin);
    messenger->setMethodHandler(str(channel), [guard](const engine::MethodCall &call,
                                                      std::shared_ptr<engine::MethodResult> result) {
        if (!guard) {
            result->error(str(engine::channels::kFailed), QStringLiteral("the plugin has shut down"));
            return;
        }
        guard->handle(call, std::move(result));
    });
}

inline void invalidArguments(const std::shared_ptr<engine::MethodResult> &result, const QString &message)
{
    result->error(str(engine::channels::kInvalidArguments), message);
}

inline QString argText(const engine::MethodCall &call, const char *key)
{
    return call.args().value(str(key)).toString();
}

} // namespace qvplugin
