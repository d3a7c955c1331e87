#include "core/platform/secure_storage.h"

#include "core/platform/platform.h"

#include <engine/channel_names.h>
#include <engine/messenger.h>

namespace keystore = engine::channels::secure_storage;

QCoro::Task<std::optional<QString>> SecureStorage::read(QString key)
{
    QVariantMap args;
    args.insert(QString::fromLatin1("key"), key);
    const QVariant v = co_await Platform::messenger()->invokeMethod(QString::fromLatin1(keystore::kChannel),
                                                                    QString::fromLatin1(keystore::kRead), args);
    if (!v.isValid() || v.isNull())
        co_return std::nullopt;
    co_return v.toString();
}

QCoro::Task<void> SecureStorage::write(QString key, QString value)
{
    QVariantMap args;
    args.insert(QString::fromLatin1("key"), key);
    args.insert(QString::fromLatin1("value"), value);
    co_await Platform::messenger()->invokeMethod(QString::fromLatin1(keystore::kChannel), QString::fromLatin1(keystore::kWrite), args);
}

QCoro::Task<void> SecureStorage::remove(QString key)
{
    QVariantMap args;
    args.insert(QString::fromLatin1("key"), key);
    co_await Platform::messenger()->invokeMethod(QString::fromLatin1(keystore::kChannel), QString::fromLatin1(keystore::kDelete), args);
}
