/*
 * Turns a failure into text for the current UI language and passes it to whichever toast is
 * installed. loadJson() fills two tables of translations; localizeServerError() searches them, by
 * code before by text, and both errorText() and showApiError() reach it when the failure is an
 * ApiError. Other failures get one generic text, from the installed provider or built in. While
 * the tables are empty every lookup misses, so the message is shown as it came.
 */
#include "api/api_errors.h"

#include "api/api_client.h"
#include "api/api_error.h"
#include "core/app_paths.h"

#include <QFile>
#include <QJsonDocument>
#include <QJsonObject>

namespace {

struct Tables {
    QJsonObject byText;
    QJsonObject byCode;
};

Tables &tables()
{
    static Tables t;
    return t;
}

ErrorToastPresenter &presenter()
{
    static ErrorToastPresenter p;
    return p;
}

// Built on the first call, so a toast installed while static objects are still being set up finds
// its slot ready.
ErrorToastPresenter &fallbackPresenter()
{
    static ErrorToastPresenter p;
    return p;
}

void showWithoutPresenter(QWidget *context, const QString &text)
{
    if (const auto &f = fallbackPresenter())
        f(context, text);
    else
        qWarning("error: %s", qPrintable(text));
}

std::function<QString()> &genericProvider()
{
    static std::function<QString()> p;
    return p;
}

// A missing name yields an undefined value, which is no object, so an absent entry, one of another
// shape and one without the language all come back as nullopt and the caller tries its next
// source.
std::optional<QString> entryText(const QJsonObject &table, const QString &name, const QString &key)
{
    const QJsonValue entry = table.value(name);
    if (!entry.isObject())
        return std::nullopt;
    const QJsonValue text = entry.toObject().value(key);
    if (!text.isString())
        return std::nullopt;
    return text.toString();
}

QString builtInGenericText()
{
    const QString lang = ApiClient::instance().uiLanguage();
    if (lang == QLatin1String("fa"))
        return apitext::generic();
    if (lang == QLatin1String("de"))
        return QStringLiteral("Etwas ist schiefgelaufen. Bitte versuche es erneut.");
    return QStringLiteral("Something went wrong. Please try again.");
}

QString genericErrorText()
{
    if (const auto &p = genericProvider()) {
        const QString text = p();
        // An empty answer from the provider counts as none.
        if (!text.isEmpty())
            return text;
    }
    return builtInGenericText();
}

} // namespace

QCoro::Task<void> ApiErrors::load()
{
    QFile file(AppPaths::assetPath(QStringLiteral("api_errors.json")));
    if (!file.open(QIODevice::ReadOnly)) {
        qWarning("ApiErrors.load: %s", qPrintable(file.errorString()));
        co_return;
    }
    loadJson(file.readAll());
}

void ApiErrors::loadJson(const QByteArray &json)
{
    QJsonParseError err{};
    const QJsonDocument doc = QJsonDocument::fromJson(json, &err);
    if (err.error != QJsonParseError::NoError || !doc.isObject()) {
        qWarning("ApiErrors.load: the error texts are not a JSON object");
        return;
    }
    const QJsonObject root = doc.object();
    // The text table is replaced before the code table, so a bad "code" member keeps a good
    // "msg" member.
    const QJsonValue msg = root.value(QStringLiteral("msg"));
    // An absent member empties its table, one of another type leaves it alone: {"code": {}} clears
    // both tables, while {"msg": 5, "code": {}} changes neither, as the return also skips the
    // code.
    if (msg.isUndefined())
        tables().byText = {};
    else if (msg.isObject())
        tables().byText = msg.toObject();
    else
        return;
    const QJsonValue code = root.value(QStringLiteral("code"));
    if (code.isUndefined())
        tables().byCode = {};
    else if (code.isObject())
        tables().byCode = code.toObject();
}

void ApiErrors::reset() { tables() = {}; }

std::optional<QString> ApiErrors::byCode(const QString &code, const QString &key)
{
    return entryText(tables().byCode, code, key);
}

std::optional<QString> ApiErrors::byText(const QString &message, const QString &key)
{
    return entryText(tables().byText, message, key);
}

QString localizeServerError(const QString &message, const QString &uiLanguage, const std::optional<QString> &code)
{
    if (uiLanguage == QLatin1String("fa"))
        return message;
    // Overlay languages (zh, ar, hi) are laid over English and read the English texts.
    const bool english = uiLanguage == QLatin1String("en") || uiLanguage == QLatin1String("zh")
        || uiLanguage == QLatin1String("ar") || uiLanguage == QLatin1String("hi");
    const QString key = english ? QStringLiteral("en") : QStringLiteral("de");
    // An entry without this language falls through to the text lookup. For "zh" the order is the
    // code's "en", the text's "en", then the message itself.
    if (code && !code->isEmpty()) {
        if (auto t = ApiErrors::byCode(*code, key))
            return *t;
    }
    if (auto t = ApiErrors::byText(message, key))
        return *t;
    return message;
}

QString errorText(const ApiError &error)
{
    return error.messageFor(ApiClient::instance().uiLanguage());
}

QString errorText(const std::exception_ptr &error)
{
    // Rethrowing a null pointer is undefined behaviour, so it is answered before the try.
    if (!error)
        return genericErrorText();
    try {
        std::rethrow_exception(error);
    } catch (const ApiError &e) {
        return errorText(e);
    } catch (...) {
        return genericErrorText();
    }
}

void showApiError(QWidget *context, const ApiError &error)
{
    if (error.handled)
        return;
    const QString text = errorText(error);
    if (const auto &p = presenter())
        p(context, text);
    else
        showWithoutPresenter(context, text);
}

void showApiError(QWidget *context, const std::exception_ptr &error)
{
    try {
        if (error)
            std::rethrow_exception(error);
    } catch (const ApiError &e) {
        // The other overload makes the handled check; without the return a handled error would
        // still raise the generic toast below.
        showApiError(context, e);
        return;
    } catch (...) {
    }
    // Reached with a null pointer or with a failure that is no ApiError.
    const QString text = genericErrorText();
    if (const auto &p = presenter())
        p(context, text);
    else
        showWithoutPresenter(context, text);
}

// An empty function uninstalls: the code above tests each slot before calling it and moves on to
// the next source.
void setErrorToastPresenter(ErrorToastPresenter p) { presenter() = std::move(p); }
void setFallbackErrorToast(ErrorToastPresenter f) { fallbackPresenter() = std::move(f); }
void setGenericErrorTextProvider(std::function<QString()> provider) { genericProvider() = std::move(provider); }
