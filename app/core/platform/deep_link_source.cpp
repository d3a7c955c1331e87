/*
 * Delivers links by two routes: initialLink() asks the platform once for the start link, and
 * onLink() subscribes to the later ones. Both trim whitespace and drop what is then empty, so a
 * caller never receives a blank link.
 */
#include "core/platform/deep_link_source.h"

#include "core/platform/channel_call.h"
#include "core/platform/platform.h"

#include <engine/channel_names.h>
#include <engine/messenger.h>

namespace links = engine::channels::deep_links;

QCoro::Task<std::optional<QString>> DeepLinkSource::initialLink()
{
    const QVariant v = co_await platform_detail::call(links::kChannel, links::kGetInitialLink);
    // A null answer converts to an empty string, so it ends as nullopt just like a blank link.
    const QString link = v.toString().trimmed();
    if (link.isEmpty())
        co_return std::nullopt;
    co_return link;
}

QMetaObject::Connection DeepLinkSource::onLink(QObject *context, std::function<void(QString)> listener)
{
    return Platform::messenger()->subscribe(QString::fromLatin1(links::kEvents), context,
                                            [listener = std::move(listener)](const QVariant &event) {
                                                const QString link = event.toString().trimmed();
                                                if (!link.isEmpty())
                                                    listener(link);
                                            });
}
