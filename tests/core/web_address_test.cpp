/*
 * Checks, from a table of addresses, that http and https pass and other or missing schemes do not.
 */
#include "core/web_address.h"
#include "support/qv_test.h"

#include <QUrl>

// The one scheme check behind photos, media, downloads, probes and links.
class WebAddressTest : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void webScheme_data();
    void webScheme();
};

void WebAddressTest::webScheme_data()
{
    QTest::addColumn<QString>("address");
    QTest::addColumn<bool>("web");
    const auto row = [](const char *name, const char *address, bool web) {
        QTest::newRow(name) << QString::fromUtf8(address) << web;
    };
    row("https", "https://quorivelta.example/a.png", true);
    row("http with a port", "http://127.0.0.1:8080/x", true);
    // Schemes ignore case, and QUrl stores them in lower case.
    row("upper-case scheme", "HTTPS://Example.org/", true);
    // Passing says nothing about the host: this address has none, so callers that need one must
    // check it themselves.
    row("no host: the caller's check", "http:no-host", true);
    row("ftp", "ftp://example.org/f", false);
    row("local file", "file:///etc/passwd", false);
    row("script", "javascript:alert(1)", false);
    row("data", "data:image/png;base64,AAAA", false);
    row("mail: links add it themselves", "mailto:a@quorivelta.example", false);
    // QUrl finds no scheme in this row or the two after it, so they are refused like a foreign
    // scheme.
    row("scheme-relative", "//example.org/x", false);
    row("path", "/photos/a.png", false);
    row("empty", "", false);
}

void WebAddressTest::webScheme()
{
    QFETCH(QString, address);
    QFETCH(bool, web);
    QCOMPARE(hasWebScheme(QUrl(address)), web);
}

QV_TEST(WebAddressTest)
#include "web_address_test.moc"
