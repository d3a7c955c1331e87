#include "support/qv_test.h"
#include "support/test_env.h"
#include "ui/app_fonts.h"
#include "ui/texts/text_lookup.h"
#include "ui/texts/text_tables.h"
#include "ui/ui_language.h"

#include <QFile>
#include <QImage>
#include <QLabel>
#include <QVBoxLayout>

// Renders a few looked-up rows per UI language so the shaping (joined, right-to-left Persian,
// Persian digits, no missing glyphs) can be checked by eye in build/screens.
class TextScreenshotTest : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void rowsRenderInEachLanguage_data();
    void rowsRenderInEachLanguage();
};

void TextScreenshotTest::rowsRenderInEachLanguage_data()
{
    QTest::addColumn<QString>("lang");
    QTest::newRow("fa") << "fa";
    QTest::newRow("en") << "en";
    QTest::newRow("de") << "de";
    // The overlays, for their scripts' glyphs (rows they lack show in English).
    QTest::newRow("zh") << "zh";
    QTest::newRow("ar") << "ar";
    QTest::newRow("hi") << "hi";
}

void TextScreenshotTest::rowsRenderInEachLanguage()
{
    QFETCH(QString, lang);
    texttables::setSourceForTest({});
    UiLanguageState::instance().resetForTest();
    applyUiLanguageCode(lang);

    QWidget page;
    auto *layout = new QVBoxLayout(&page);
    const QStringList keys = {QStringLiteral("wf_form_hint"), QStringLiteral("ex_hint2"), QStringLiteral("wf_konj1"),
        QStringLiteral("wf_irregular"), QStringLiteral("home_hero_pre"), QStringLiteral("loading"),
        QStringLiteral("n_questions"), QStringLiteral("match_waiting_for_you")};
    // A Latin name inside Persian goes in isolates (FSI ... PDI) so it cannot turn the line left to right.
    const TextArgs args = {{QStringLiteral("n"), 1234}, {QStringLiteral("name"), QStringLiteral("\u2068Sara\u2069")}};
    for (const QString &key : keys) {
        auto *label = new QLabel(textFor(key, args), &page);
        label->setTextFormat(Qt::PlainText);
        label->setWordWrap(true);
        label->setFont(AppFonts::font(16));
        layout->addWidget(label);
    }
    layout->addStretch();
    const QString path = qvtest::saveScreenshot(&page, QStringLiteral("text_rows"), lang, QSize(900, 560));
    const QImage image(path);
    QVERIFY(!image.isNull());
    UiLanguageState::instance().resetForTest();
}

QV_TEST(TextScreenshotTest)
#include "text_screenshot_test.moc"
