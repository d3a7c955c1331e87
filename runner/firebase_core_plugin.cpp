/*
 * Answers two calls on the core channel from a list of app records, and keeps a separate list of
 * announced libraries. Initialising an app appends a record or returns the one already held under
 * that name; initialising the core returns the records so far. The app list belongs to one
 * registration, while the library list is shared by the whole process.
 */
#include "firebase_core_plugin.h"

#include <QStringList>
#include <QVariantMap>
#include <engine/channel_names.h>
#include <engine/engine.h>

namespace {

namespace fc = engine::channels::firebase_core;

const QString kDefaultAppName = QStringLiteral("[DEFAULT]");

// Built on first use, so a call during static initialisation still finds a valid list.
QStringList &registeredLibraries()
{
    static QStringList libraries;
    return libraries;
}

QVariantMap appMap(const QString &name, const QVariantMap &options)
{
    return {{QStringLiteral("name"), name},
            {QStringLiteral("options"), options},
            {QStringLiteral("pluginConstants"), QVariantMap{}}};
}

} // namespace

void registerFirebaseCorePlugin(engine::PluginRegistrar *registrar)
{
    // The apps initialised in this engine, in order; initializeCore reports them.
    auto apps = std::make_shared<QList<QVariantMap>>();
    // The handler's captured pointer keeps the list alive after this function returns; registering
    // again starts with an empty one.
    registrar->messenger()->setMethodHandler(
        QString::fromLatin1(fc::kChannel),
        [apps](const engine::MethodCall &call, std::shared_ptr<engine::MethodResult> result) {
            if (call.method == QLatin1String(fc::kInitializeCore)) {
                QVariantList list;
                for (const QVariantMap &app : *apps)
                    list << app;
                result->success(list);
                return;
            }
            if (call.method == QLatin1String(fc::kInitializeApp)) {
                const QVariantMap args = call.args();
                const QVariant options = args.value(QStringLiteral("options"));
                // Absent options pass and become an empty map below; a string, for example, is
                // refused before anything is recorded.
                if (options.isValid() && options.typeId() != QMetaType::QVariantMap) {
                    result->error(QStringLiteral("invalid_arguments"), QStringLiteral("options must be a map"));
                    return;
                }
                QString name = args.value(QStringLiteral("name")).toString();
                // A missing, null or empty name all end up here, so they share one record.
                if (name.isEmpty())
                    name = kDefaultAppName;
                for (const QVariantMap &app : *apps) {
                    if (app.value(QStringLiteral("name")).toString() == name) {
                        result->success(app); // initialising twice keeps the first options
                        return;
                    }
                }
                const QVariantMap app = appMap(name, options.toMap());
                apps->append(app);
                result->success(app);
                return;
            }
            result->notImplemented();
        });
}

extern "C" {

void firebase_core_register_with_registrar(engine::PluginRegistrar *registrar)
{
    registerFirebaseCorePlugin(registrar);
}

int firebase_core_register_library(const char *name, const char *version)
{
    // A null name adds nothing and just reads the count.
    if (!name)
        return int(registeredLibraries().size());
    // Repeats are not merged: announcing "a" with a null version twice stores "a/" twice and
    // returns 1, then 2.
    registeredLibraries() << QString::fromUtf8(name) + QLatin1Char('/') + QString::fromUtf8(version ? version : "");
    return int(registeredLibraries().size());
}

} // extern "C"
