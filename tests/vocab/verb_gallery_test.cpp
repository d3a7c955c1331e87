// Pictures of the verb hub and of a verb page in one and two columns, in Persian, English and
// German, with the shipped verb table (written to <build>/screens).
#include "support/qv_test.h"
#include "support/task_wait.h"
#include "ui/kit/small_controls.h"
#include "ui/theme/palette.h"
#include "verb_fixture.h"

#include <QImage>

using namespace verbtest;

namespace {

// Each data row names a screen, a UI language and a brightness. The test builds the verb fixture,
// swaps its small table for the shipped one, opens the hub or the page of "anziehen", and hands
// the whole page stack to the shot helper, which lays it out and saves it. The table must be
// swapped before a page is created, since the page loads its verbs from there. Theme and language
// are process-wide and go back to light and English after each row.
QString verbGalleryShot(QWidget *page, const QString &name, const QString &lang, QSize size)
{
    page->setLayoutDirection(lang == QLatin1String("fa") ? Qt::RightToLeft : Qt::LeftToRight);
    QPalette bg = page->palette();
    bg.setColor(QPalette::Window, appPalette().background);
    page->setPalette(bg);
    page->setAutoFillBackground(true);
    page->resize(size);
    // Layout requests are only posted by the resize; they are delivered here so that the picture
    // and the later column check see the final geometry.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::LayoutRequest);
    QCoreApplication::processEvents();
    return qvtest::saveScreenshot(page, name, lang, size);
}

} // namespace

class VerbGalleryTest : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void cleanup();
    void screens_data();
    void screens();
};

void VerbGalleryTest::cleanup()
{
    setThemeBrightness(ThemeBrightness::light);
    setUiLanguageCode(QStringLiteral("en"));
}

void VerbGalleryTest::screens_data()
{
    QTest::addColumn<QString>("screen");
    QTest::addColumn<QString>("lang");
    QTest::addColumn<bool>("dark");
    for (const char *screen : { "hub", "page_one_column", "page_two_columns" })
        for (const char *lang : { "fa", "en", "de" })
            QTest::addRow("%s %s", screen, lang) << QString::fromLatin1(screen) << QString::fromLatin1(lang) << false;
    // Two dark samples join the nine light rows, eleven in all.
    QTest::addRow("hub en dark") << "hub"
                                 << "en" << true;
    QTest::addRow("page_two_columns fa dark") << "page_two_columns"
                                              << "fa" << true;
}

void VerbGalleryTest::screens()
{
    QFETCH(QString, screen);
    QFETCH(QString, lang);
    QFETCH(bool, dark);
    VerbScreens f;
    setThemeBrightness(dark ? ThemeBrightness::dark : ThemeBrightness::light);
    // The shipped table, not the small one.
    resetLoadedVerbs();
    // Replaces the temporary folder that the fixture set in its constructor.
    AppPaths::setAssetsDir(qvtest::sourcePath("assets"));
    f.word(1, QStringLiteral("sein"), 3);
    f.word(2, QStringLiteral("haben"), 2);
    // The vocabulary word carries "sich", while the table's infinitive looked up below is plain
    // "anziehen".
    f.word(3, QStringLiteral("sich anziehen"), 1);
    f.word(4, QStringLiteral("werden"), 0);
    setUiLanguageCode(lang);
    QWidget *page = nullptr;
    QSize size(900, 1100);
    if (screen == QLatin1String("hub")) {
        VerbHubPage *hub = f.openHub();
        // More than 250 cards can't come from the five-verb table, so this also proves that the
        // shipped one was read.
        QTRY_VERIFY(hub->cardTitles().size() > 250);
        page = hub;
    } else {
        const QList<VerbEntry> verbs = qvtest::awaitTask(loadVerbs());
        VerbEntry verb;
        for (const VerbEntry &v : verbs)
            if (v.value(QStringLiteral("inf")).toString() == QLatin1String("anziehen"))
                verb = v;
        // Stays empty if no entry has that infinitive.
        QVERIFY(!verb.isEmpty());
        f.stack.push(new VerbDetailPage(verb));
        page = f.stack.currentWidget();
        if (screen == QLatin1String("page_one_column"))
            size = QSize(480, 1400);
        else
            size = QSize(900, 1500);
    }
    QCoreApplication::processEvents();
    const QString path = verbGalleryShot(
        &f.stack, QStringLiteral("verbs_") + screen + (dark ? QStringLiteral("_dark") : QString()), lang, size);
    QVERIFY(!QImage(path).isNull());
    // The cast gives null for the hub, which has no column check.
    if (auto *detail = qobject_cast<VerbDetailPage *>(page))
        QCOMPARE(detail->grid()->columns(), screen == QLatin1String("page_one_column") ? 1 : 2);
}

QV_TEST(VerbGalleryTest)
#include "verb_gallery_test.moc"
