// The status panel of the waiting and invitation states: its parts, the accent by default, and
// outside names shown as text.
#include "support/qv_test.h"
#include "ui/kit/app_button.h"
#include "ui/kit/elements.h"
#include "ui/kit/status_panel.h"
#include "ui/theme/palette.h"

class StatusPanelTest : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void parts();
};

void StatusPanelTest::parts()
{
    // Made without a parent. The panel takes it in as a child and so also deletes it; the test
    // must not.
    auto *button = new AppButton(QStringLiteral("Accept"), [] {});
    StatusPanel panel(QStringLiteral("hourglass_empty"), std::nullopt, QStringLiteral("Waiting"),
                      QStringLiteral("<b>Reza</b> was invited"), button);
    // No colour was given, so the panel falls back to the accent of the current palette.
    QCOMPARE(panel.color(), appPalette().accent);
    QCOMPARE(panel.action(), button);
    QCOMPARE(button->parentWidget() != nullptr, true);
    QVERIFY(panel.isAncestorOf(button));
    auto *subtitle = panel.findChild<ClampedText *>(QStringLiteral("statusSubtitle"));
    QVERIFY(subtitle);
    // The tags stay in the text as they are, since a name from outside must not be able to format
    // the panel.
    QCOMPARE(subtitle->text(), QStringLiteral("<b>Reza</b> was invited"));
    // The opposite case: a given colour wins, and an empty subtitle makes no label.
    StatusPanel bare(QStringLiteral("check_circle"), appPalette().success, QStringLiteral("Done"), QString());
    QCOMPARE(bare.color(), appPalette().success);
    QVERIFY(!bare.findChild<ClampedText *>(QStringLiteral("statusSubtitle")));
    QVERIFY(!bare.action());
}

QV_TEST(StatusPanelTest)
#include "status_panel_test.moc"
