#include "secure_storage/secure_storage_plugin.h"

#include "common/plugin_support.h"

#include <QObject>
#include <QTimer>
#include <engine/engine.h>
#include <qt6keychain/keychain.h>

namespace ch = engine::channels::secure_storage;
using qvplugin::str;

namespace {

const QString kService = QStringLiteral("Quorivelta");

// A session bus without a running keyring may try to start one and leave the call hanging
// for the bus's own 25 s; the app should learn sooner that the store is not there.
constexpr int kTimeLimitMs = 8000;

void answerUnavailable(const std::shared_ptr<engine::MethodResult> &result, const QString &why)
{
    result->error(str(ch::kUnavailable),
                  QStringLiteral("The secure store is not available: no keyring (secret service) answered. %1").arg(why));
}

// The keyring via qtkeychain, nothing else. The insecure fallback stays off: without a
// keyring the caller hears "unavailable" and the token is never written to a plain file.
class SecureStoragePlugin : public QObject {
public:
    using QObject::QObject;

    void handle(const engine::MethodCall &call, std::shared_ptr<engine::MethodResult> result)
    {
        enum class Op { Read, Write, Delete } op;
        if (call.method == QLatin1String(ch::kRead))
            op = Op::Read;
        else if (call.method == QLatin1String(ch::kWrite))
            op = Op::Write;
        else if (call.method == QLatin1String(ch::kDelete))
            op = Op::Delete;
        else {
            result->notImplemented();
            return;
        }
        const QString key = qvplugin::argText(call, "key");
        if (key.isEmpty()) {
            qvplugin::invalidArguments(result, QStringLiteral("no key"));
            return;
        }

        QKeychain::Job *job = nullptr;
        if (op == Op::Read) {
            job = new QKeychain::ReadPasswordJob(kService);
        } else if (op == Op::Write) {
            auto *write = new QKeychain::WritePasswordJob(kService);
            write->setTextData(qvplugin::argText(call, "value"));
            job = write;
        } else {
            job = new QKeychain::DeletePasswordJob(kService);
        }
        job->setAutoDelete(true);
        job->setInsecureFallback(false);
        job->setKey(key);
        connect(job, &QKeychain::Job::finished, this, [op, result](QKeychain::Job *done) {
            switch (done->error()) {
            case QKeychain::NoError:
                if (op == Op::Read)
                    result->success(static_cast<QKeychain::ReadPasswordJob *>(done)->textData());
                else
                    result->success();
                return;
            case QKeychain::EntryNotFound:
                if (op == Op::Write)
                    result->error(str(engine::channels::kFailed), done->errorString());
                else
                    result->success(); // an absent key reads as null, and deleting it is done
                return;
            case QKeychain::AccessDenied:
            case QKeychain::AccessDeniedByUser:
                result->error(str(ch::kAccessDenied), QStringLiteral("The keyring refused access: %1").arg(done->errorString()));
                return;
            case QKeychain::NoBackendAvailable:
            case QKeychain::NotImplemented:
            case QKeychain::OtherError:
                answerUnavailable(result, done->errorString());
                return;
            default:
                result->error(str(engine::channels::kFailed), done->errorString());
                return;
            }
        });
        // The first answer counts; a late one from the job is ignored.
        QTimer::singleShot(kTimeLimitMs, this, [result] {
            answerUnavailable(result, QStringLiteral("The keyring did not answer in time."));
        });
        job->start();
    }
};

} // namespace

void registerSecureStoragePlugin(engine::PluginRegistrar *registrar)
{
    qvplugin::installHandler(registrar->messenger(), ch::kChannel, new SecureStoragePlugin(registrar->messenger()));
}

QV_PLUGIN_ENTRY(secure_storage, registerSecureStoragePlugin)
