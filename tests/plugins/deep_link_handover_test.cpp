// A later start that hands its link over while the first one is still starting: the app has not
// asked for its start link yet and nobody listens to the link events.
#include "deep_links/deep_links_plugin.h"
#include "plugin_host.h"
#include "support/qv_test.h"

#include <engine/channel_names.h>

namespace links = engine::channels::deep_links;
using plugintest::callAndWait;

class DeepLinkHandOverTest : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void init() { qputenv("QV_SITE_BASE", "https://quorivelta.example"); }
    void cleanup() { qunsetenv("QV_SITE_BASE"); }
    void handOverBeforeTheAppAskedBecomesTheStartLink();
    void handOverAfterTheAppAskedIsOnlyAnEvent();
};

void DeepLinkHandOverTest::handOverBeforeTheAppAskedBecomesTheStartLink()
{
    plugintest::Host host({ QStringLiteral("quorivelta://daily") });
    registerDeepLinksPlugin(host.registrar("deep_links"));
    deepLinksForwardArguments(host.messenger(), { QStringLiteral("quorivelta://u/1") });
    deepLinksForwardArguments(host.messenger(), { QStringLiteral("--flag"), QStringLiteral("quorivelta://friends") });
    deepLinksForwardArguments(host.messenger(), { QStringLiteral("https://elsewhere.example/u/2") });
    const auto out = callAndWait(host.messenger(), links::kChannel, links::kGetInitialLink);
    QVERIFY(out.ok);
    QCOMPARE(out.value.toString(), QStringLiteral("quorivelta://friends"));
}

void DeepLinkHandOverTest::handOverAfterTheAppAskedIsOnlyAnEvent()
{
    plugintest::Host host({ QStringLiteral("quorivelta://daily") });
    registerDeepLinksPlugin(host.registrar("deep_links"));
    QCOMPARE(callAndWait(host.messenger(), links::kChannel, links::kGetInitialLink).value.toString(),
        QStringLiteral("quorivelta://daily"));
    QStringList heard;
    host.messenger()->subscribe(
        QString::fromLatin1(links::kEvents), this, [&](const QVariant &v) { heard << v.toString(); });
    deepLinksForwardArguments(host.messenger(), { QStringLiteral("quorivelta://friends") });
    QCOMPARE(heard, QStringList { QStringLiteral("quorivelta://friends") });
    // Asking again (the app never does) still gives the link the program was started with.
    QCOMPARE(callAndWait(host.messenger(), links::kChannel, links::kGetInitialLink).value.toString(),
        QStringLiteral("quorivelta://daily"));
}

QV_TEST(DeepLinkHandOverTest)
#include "deep_link_handover_test.moc"
