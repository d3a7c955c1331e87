#pragma once

// The one place the typed wrappers turn into channel calls; app code uses the wrappers.

#include <QCoroTask>
#include <QVariant>

namespace platform_detail {

// Resumes with the plugin's answer; throws engine::ChannelError.
QCoro::Task<QVariant> call(const char *channel, const char *method, QVariant arguments = {});
// For destructors and other places that cannot wait: failures are dropped.
void callAndForget(const char *channel, const char *method, const QVariant &arguments = {});

} // namespace platform_detail
