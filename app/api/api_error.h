#pragma once

#include <QJsonObject>
#include <QString>
#include <exception>
#include <optional>
#include <string>

// The client's own failure texts. They are Persian like the server's messages; English and
// German users read them through the error-text table (localizeServerError).
namespace apitext {
// The server cannot be reached (status 0).
QString noConnection();
// The answer body is not JSON.
QString invalidAnswer();
// An error answer without a message.
QString generic();
} // namespace apitext

// A failure reported by the server, or status 0 when the server cannot be reached.
class ApiError : public std::exception {
public:
    ApiError(QString message, int status, std::optional<QString> code = std::nullopt,
             std::optional<QJsonObject> data = std::nullopt);

    // Status 0 with the no-connection text.
    static ApiError noConnection();

    QString message;
    int status = 0;
    std::optional<QString> code;
    std::optional<QJsonObject> data;
    // Set once a callback (session end, sign-in prompt) has told the user; showApiError then
    // stays silent.
    bool handled = false;

    bool isOffline() const { return status == 0; }
    // Whether a queued offline item waits for a later try after this failure: the server could
    // not be reached, the user is signed out, or the server had trouble of its own. Any other
    // answer refused the item.
    bool keepsQueuedItem() const { return status == 0 || status == 401 || status >= 500; }
    // "ApiError(<status>, <code>, <message>)"
    QString toString() const;
    // The message for a UI language code (fa, en, de or an overlay code).
    QString messageFor(const QString &uiLanguage) const;

    const char *what() const noexcept override;

private:
    mutable std::string m_what;
};

// A first attempt that ran out of time. It is not repeated and is no ApiError: screens show
// it with the generic error text.
class ApiTimeout : public std::exception {
public:
    explicit ApiTimeout(QString action) : action(std::move(action)) {}
    QString action;
    const char *what() const noexcept override { return "request timed out"; }
};

// Any other failure of a request that is no ApiError: an address the client cannot send to,
// a file that cannot be read or written, an answer of the wrong kind.
class ApiRequestFailure : public std::exception {
public:
    enum class Kind { Network, File, UnexpectedData };
    ApiRequestFailure(Kind kind, QString detail) : kind(kind), detail(std::move(detail)), m_what(this->detail.toStdString()) {}
    Kind kind;
    QString detail;
    const char *what() const noexcept override { return m_what.c_str(); }

private:
    std::string m_what;
};
