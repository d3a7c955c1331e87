#pragma once

#include <QCoroTask>
#include <QString>
#include <chrono>
#include <optional>

// The session token between runs, in the platform's secure store under qv_token. Older
// installations kept it in the preferences; such a copy is moved to the secure store and
// removed from the preferences at the next read. The token is never written to the
// preferences, and never logged.
class TokenStore {
public:
    static TokenStore &instance();

    static QString key() { return QStringLiteral("qv_token"); }

    // The stored token, or nothing. A secure store that fails or does not answer within the
    // limit counts as holding none.
    QCoro::Task<std::optional<QString>> read();
    // False when the secure store did not take the token: the session then lasts only for
    // this run.
    QCoro::Task<bool> write(QString token);
    // Removes the token from both stores; failures of the secure store are ignored.
    QCoro::Task<void> clear();

    // How long one secure-store call may take (8 s).
    std::chrono::milliseconds limit() const { return m_limit; }
    void setLimit(std::chrono::milliseconds limit) { m_limit = limit; }

private:
    TokenStore() = default;
    std::chrono::milliseconds m_limit{8000};
};
