#pragma once

class QUrl;

// Whether an address uses a scheme of the web, http or https (QUrl keeps schemes in lower case).
// Photos, media, downloads and probes load only such addresses, and links from the server or
// other users open only with them or mailto, so that text from outside can never point the app
// at a local file or another program. Each caller adds what it needs on top: a valid address,
// a host.
bool hasWebScheme(const QUrl &url);
