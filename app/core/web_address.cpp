/*
 * Compares the parsed scheme exactly, so an empty URL fails.
 */
#include "core/web_address.h"

#include <QUrl>

bool hasWebScheme(const QUrl &url)
{
    const QString scheme = url.scheme();
    return scheme == QLatin1String("http") || scheme == QLatin1String("https");
}
