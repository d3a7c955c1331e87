/*
 * Takes a photo from the picker to the server in one coroutine: pick as JPEG, check the size,
 * upload, refresh the user. A failed pick, size check or upload ends the run with an error toast,
 * while a failed refresh still counts as success.
 */
#include "account/profile_photo.h"

#include "api/api_error.h"
#include "api/api_uploads.h"
#include "core/platform/image_picker.h"
#include "state/app_state.h"
#include "ui/kit/overlays.h"
#include "ui/texts/text_lookup.h"
#include "ui/ui_language.h"

namespace {
// The largest photo the server takes.
constexpr qsizetype kMaxPhotoBytes = 8 * 1024 * 1024;
} // namespace

QCoro::Task<void> changeProfilePhoto(QPointer<QWidget> context)
{
    // Looked up before the first suspension, so these texts keep the language the run began in.
    const QString updated = miscText(QStringLiteral("misc_photo_updated"));
    const QString failed = miscText(QStringLiteral("misc_photo_failed"));
    const QString tooBig = miscText(QStringLiteral("misc_photo_too_big"));
    const auto toast = [&context](const QString &text, bool error) {
        // The context may be destroyed while the coroutine waits, so it is tested at each toast.
        if (context)
            showToast(context, text, error);
    };

    std::optional<QByteArray> bytes;
    bool pickerFailed = false;
    try {
        ImagePicker::Request request;
        request.maxSide = 1280;
        request.quality = 88;
        request.output = ImagePicker::Output::Jpeg;
        bytes = co_await ImagePicker::pick(request);
    } catch (...) {
        pickerFailed = true;
    }
    if (pickerFailed) {
        toast(failed, true);
        co_return;
    }
    if (!bytes)
        co_return;
    // Exactly 8388608 bytes still pass; one more is refused before anything is sent.
    if (bytes->size() > kMaxPhotoBytes) {
        toast(tooBig, true);
        co_return;
    }

    std::optional<QString> failure;
    try {
        co_await apiUploadProfilePhoto(std::move(*bytes));
    } catch (const ApiError &e) {
        failure = e.messageFor(uiLanguageCode());
    } catch (...) {
        failure = failed;
    }
    if (failure) {
        // An ApiError without a message gets the general text instead of an empty toast.
        toast(failure->isEmpty() ? failed : *failure, true);
        co_return;
    }
    try {
        co_await AppState::instance().refreshMe();
    } catch (...) {
        // The photo is stored; the new address arrives with the next reload of the user.
    }
    toast(updated, false);
}
