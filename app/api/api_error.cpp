/*
 * Supplies the client's Persian failure texts and gives an ApiError two readings: toString() with
 * status and code, and messageFor() in a UI language through the error tables.
 */
#include "api/api_error.h"

#include "api/api_errors.h"

namespace apitext {

QString noConnection()
{
    return QStringLiteral("ارتباط با سرور برقرار نشد. اتصال اینترنت را بررسی کنید.");
}

QString invalidAnswer() { return QStringLiteral("پاسخ نامعتبر از سرور دریافت شد."); }

QString generic() { return QStringLiteral("خطایی رخ داد. دوباره تلاش کنید."); }

} // namespace apitext

ApiError::ApiError(QString message, int status, std::optional<QString> code, std::optional<QJsonObject> data)
    : message(std::move(message)), status(status), code(std::move(code)), data(std::move(data))
{
}

ApiError ApiError::noConnection() { return ApiError(apitext::noConnection(), 0); }

QString ApiError::toString() const
{
    // A single arg() call fills the three places at once, so a "%1" inside the message stays as it
    // is.
    return QStringLiteral("ApiError(%1, %2, %3)")
        .arg(QString::number(status), code ? *code : QStringLiteral("null"), message);
}

QString ApiError::messageFor(const QString &uiLanguage) const
{
    return localizeServerError(message, uiLanguage, code);
}

const char *ApiError::what() const noexcept
{
    // Built once and kept in the object, so the returned pointer outlives this call.
    if (m_what.empty())
        m_what = toString().toStdString();
    return m_what.c_str();
}
