#pragma once

#include <QByteArray>
#include <QCoroTask>
#include <QString>
#include <exception>
#include <functional>
#include <optional>

class QWidget;
class ApiError;

// Translations of the server's (and the client's own) Persian error texts, from
// assets/api_errors.json: {"msg": {<Persian text>: {"en": ..., "de": ...}},
// "code": {<error code>: {"en": ..., "de": ...}}}. Both tables are empty until load().
class ApiErrors {
public:
    // Reads the asset; never fails. A damaged asset leaves the tables as far as they got.
    static QCoro::Task<void> load();
    // The same from JSON text (tests, tools).
    static void loadJson(const QByteArray &json);
    static void reset();

    // The translation of an entry for a language key ("en" or "de"), if any.
    static std::optional<QString> byCode(const QString &code, const QString &key);
    static std::optional<QString> byText(const QString &message, const QString &key);
};

// The server's message for a UI language: unchanged for Persian, else the English or German
// entry by code first, then by the whole text, else the message as it came.
QString localizeServerError(const QString &message, const QString &uiLanguage,
                            const std::optional<QString> &code = std::nullopt);

// The user text of any failure: an ApiError in the current UI language, anything else (a
// time-out, a file error) the generic error text.
QString errorText(const std::exception_ptr &error);
QString errorText(const ApiError &error);

// Shows a failure as an error toast, unless it is an ApiError a session callback already
// handled. Call it from a catch block: showApiError(this, std::current_exception()).
void showApiError(QWidget *context, const std::exception_ptr &error);
void showApiError(QWidget *context, const ApiError &error);

// Seams for the shared controls: how an error toast is shown and where the generic error
// text comes from. Until they are installed a minimal toast and built-in texts are used.
using ErrorToastPresenter = std::function<void(QWidget *context, const QString &text)>;
void setErrorToastPresenter(ErrorToastPresenter presenter);
void setGenericErrorTextProvider(std::function<QString()> provider);
// The minimal toast used while no presenter is installed. A service cannot draw one, so the kit
// installs its own (ui/kit/fallback_toast) as the app library loads; without any the text only
// goes to the log.
void setFallbackErrorToast(ErrorToastPresenter fallback);
