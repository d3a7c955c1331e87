#pragma once

#include <QCoroTask>
#include <QString>
#include <optional>

// The platform's secure store (the session token). Failures throw engine::ChannelError; the
// code engine::channels::secure_storage::kUnavailable means no secret service answers.
class SecureStorage {
public:
    static QCoro::Task<std::optional<QString>> read(QString key);
    static QCoro::Task<void> write(QString key, QString value);
    static QCoro::Task<void> remove(QString key);
};
