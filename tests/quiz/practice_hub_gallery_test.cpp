/*
 * Renders the practice hub and the sheets and pages opened from it to image files, in three
 * languages and partly in the dark theme, and checks that the hub's search row follows a language
 * switch. Rows either feed the hub five topics from a fake server or take it offline with an
 * imported starter pack and some recorded answers. Theme, language and online state are shared, so
 * each test sets what it needs before it builds the page.
 */
#include "db/pack_import.h"
#include "quiz/practice/hub_page.h"
#include "quiz/practice/practice_category_views.h"
#include "quiz/practice/topic_filter_sheet.h"
#include "quiz/practice/topic_practice_start.h"
#include "quiz/practice/topic_subcategories_page.h"
#include "result_fixture.h"
#include "support/qv_test.h"
#include "support/test_env.h"
#include "support/test_paths.h"
#include "ui/kit/app_button.h"
#include "ui/kit/elements.h"
#include "ui/texts/text_lookup.h"
#include "ui/theme/palette.h"
#include "ui/ui_language.h"

#include <QFileInfo>
#include <QImage>
#include <QJsonArray>

using namespace resulttest;
using Reply = qvtest::FakeApiServer::Reply;

namespace {

// The German starter pack as a new guest has it, with a few answers so the counts show.
bool hubGalleryStarterPack()
{
    const QString pack = qvtest::sourcePath("assets/starter/de.json");
    // The result is set only on failure and then holds the message, so a true value here means
    // that the import went wrong.
    const auto failed
        = importPackFile(LocalDb::instance().filePath(), pack, QStringLiteral("A1"), QFileInfo(pack).size());
    if (failed) {
        qWarning("%s", qPrintable(*failed));
        return false;
    }
    LocalDb &db = LocalDb::instance();
    // The fixed order makes the same 40 questions come back each time, which keeps the counts in
    // the pictures stable.
    const QList<QVariantMap> ids
        = db.select(QStringLiteral("SELECT id FROM questions WHERE level = 'A1' ORDER BY category_id, id LIMIT 40"));
    // Every third question becomes a mistake and the remaining even ones count as mastered, so
    // none is in both tables. With 40 ids, indexes 0, 3, 6 and so on give 14 mistakes, 2, 4, 8, 10
    // and so on give 13 mastered, and 13 stay unanswered.
    for (int i = 0; i < ids.size(); ++i) {
        const QVariant id = ids.at(i).value(QStringLiteral("id"));
        if (i % 3 == 0)
            db.execute(
                QStringLiteral("INSERT INTO mistakes (question_id, chosen, source) VALUES (?, 0, 'solo')"), { id });
        else if (i % 2 == 0)
            db.execute(QStringLiteral("INSERT INTO mastered (question_id) VALUES (?)"), { id });
    }
    return true;
}

QJsonObject hubGalleryServerTopic(int id, const char *slug, const char *fa, const char *en, const char *de, int count,
    int correct, int incorrect, const char *color)
{
    // The names hold Persian letters and umlauts, so they are decoded as UTF-8 explicitly.
    return QJsonObject { { "id", id }, { "slug", slug }, { "name_fa", QString::fromUtf8(fa) },
        { "name_en", QString::fromUtf8(en) }, { "name_de", QString::fromUtf8(de) }, { "count", count },
        { "correct", correct }, { "incorrect", incorrect }, { "color", color } };
}

QString hubGalleryShot(QWidget *root, const QString &name, const QString &lang, QSize size)
{
    // The direction is set on the root by hand, and child widgets without a direction of their own
    // inherit it.
    root->setLayoutDirection(lang == QLatin1String("fa") ? Qt::RightToLeft : Qt::LeftToRight);
    QPalette bg = root->palette();
    // The background is read from the current palette, so the theme must be chosen before this
    // call.
    bg.setColor(QPalette::Window, appPalette().background);
    root->setPalette(bg);
    root->setAutoFillBackground(true);
    root->resize(size);
    // Resizing only queues layout work. Delivering those requests first, then the other pending
    // events, keeps the picture from showing the old geometry.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::LayoutRequest);
    QCoreApplication::processEvents();
    return qvtest::saveScreenshot(root, name, lang, size);
}

} // namespace

class PracticeHubGalleryTest : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void cleanup();
    void screens_data();
    void screens();
    void searchRowFollowsLanguage();
};

// Qt Test calls this after each data row, a failed one included, so a dark or Persian row cannot
// colour the next.
void PracticeHubGalleryTest::cleanup()
{
    setThemeBrightness(ThemeBrightness::light);
    setUiLanguageCode(QStringLiteral("en"));
}

// The search row outlives the hub's builds: its placeholder and filter button follow a switch of the
// UI language at once.
void PracticeHubGalleryTest::searchRowFollowsLanguage()
{
    ResultFixture f;
    QVERIFY(f.started);
    setUiLanguageCode(QStringLiteral("en"));
    // Being offline makes the hub build from the local pack, which is why the import comes before
    // the page is created.
    AppState::instance().setOnline(false);
    QVERIFY(hubGalleryStarterPack());
    auto *hub = new TrainingHubPage;
    f.stack.push(hub);
    QCOMPARE(int(hub->view()), int(HubView::main));
    QVERIFY(hub->filterButton());
    QCOMPARE(hub->filterButton()->text(), QStringLiteral("Filter"));
    QCOMPARE(hub->searchField()->edit()->placeholderText(), QStringLiteral("Search topics…"));
    setUiLanguageCode(QStringLiteral("fa"));
    // The hub may be rebuilding while this polls, so a button that is absent for a moment reads as
    // empty text and the wait goes on.
    QTRY_COMPARE(hub->filterButton() ? hub->filterButton()->text() : QString(), textFor(QStringLiteral("train_filter_btn")));
    QCOMPARE(hub->searchField()->edit()->placeholderText(), textFor(QStringLiteral("train_search")));
    // Guards against a lookup that falls back to English: the comparisons above would then agree
    // with each other without any switch.
    QVERIFY(hub->filterButton()->text() != QStringLiteral("Filter"));
}

void PracticeHubGalleryTest::screens_data()
{
    QTest::addColumn<QString>("screen");
    QTest::addColumn<QString>("lang");
    QTest::addColumn<bool>("dark");
    // Five screens in three languages give 15 light rows; the two dark ones below bring the total
    // to 17.
    for (const char *screen : { "hub_local", "hub_server_guest", "filter_sheet", "start_sheet", "subtopics" })
        for (const char *lang : { "fa", "en", "de" })
            QTest::addRow("%s %s", screen, lang) << QString::fromLatin1(screen) << QString::fromLatin1(lang) << false;
    QTest::addRow("hub_local fa dark") << "hub_local"
                                       << "fa" << true;
    QTest::addRow("subtopics en dark") << "subtopics"
                                       << "en" << true;
}

void PracticeHubGalleryTest::screens()
{
    QFETCH(QString, screen);
    QFETCH(QString, lang);
    QFETCH(bool, dark);
    ResultFixture f;
    QVERIFY(f.started);
    setUiLanguageCode(lang);
    setThemeBrightness(dark ? ThemeBrightness::dark : ThemeBrightness::light);
    // The server list is shown whole, down to the guests' locked section.
    const QSize size(900, screen == QLatin1String("hub_server_guest") ? 1900 : 1300);
    f.stack.resize(size);
    if (screen == QLatin1String("hub_server_guest")) {
        // The reply is registered before the page exists, so the hub's first request already finds
        // it.
        f.server.on(QStringLiteral("categories"),
            Reply::ok(QJsonArray {
                hubGalleryServerTopic(1, "articles", "حروف تعریف", "Articles", "Artikel", 120, 40, 12, "#3B82F6"),
                hubGalleryServerTopic(2, "verbs", "فعل‌ها", "Verbs", "Verben", 90, 10, 9, "#F59E0B"),
                hubGalleryServerTopic(
                    3, "prepositions", "حروف اضافه", "Prepositions", "Präpositionen", 75, 0, 0, "#10B981"),
                hubGalleryServerTopic(4, "uhrzeit", "ساعت", "Telling the time", "Uhrzeit", 40, 40, 0, "#8B5CF6"),
                hubGalleryServerTopic(9, "einbuergerung", "آزمون شهروندی", "Citizenship test", "Einbürgerungstest", 300,
                    0, 0, "#EF4444") }));
        auto *hub = new TrainingHubPage;
        f.stack.push(hub);
        // The topics arrive through the event loop, so this branch waits, while the offline branch
        // below expects the main view right after the push.
        QTRY_COMPARE(int(hub->view()), int(HubView::main));
        QTRY_COMPARE(hub->topicCards().size(), 5);
    } else {
        AppState::instance().setOnline(false);
        QVERIFY(hubGalleryStarterPack());
        f.setLocalUsed(7);
        auto *hub = new TrainingHubPage;
        f.stack.push(hub);
        QCOMPARE(int(hub->view()), int(HubView::main));
        QVERIFY(!hub->topicCards().isEmpty());
        if (screen == QLatin1String("filter_sheet")) {
            // The hub's own state is changed first and then handed to the sheet, so both show the
            // same filter and sort order. The callback ignores whatever it gets, since nothing is
            // picked here.
            hub->state()->filter = QStringLiteral("started");
            hub->state()->sort = QStringLiteral("needs");
            QVERIFY(openTopicFilterSheet(
                hub, false, hub->state()->filter, [](auto &&...) {}, hub->state()->sort));
        } else if (screen == QLatin1String("start_sheet")) {
            auto sheet = showPracticeStartSheet(hub, QStringLiteral("new"), PracticeModeCounts { 5, 0, 3 });
            Q_UNUSED(sheet);
        } else if (screen == QLatin1String("subtopics")) {
            // The topic with the most subtopics.
            PracticeCategory best = hub->topicCards().first()->topic();
            // Starting at -1 lets even a topic with no subtopics win the first round. Ties keep
            // the earlier card: counts of 0, 3 and 3 select the second one.
            int most = -1;
            for (const TopicCard *card : hub->topicCards()) {
                const int n = int(ContentRepository::instance()
                                      .subcategoryStats(card->topic().id, QStringLiteral("A1"), uiLanguageCode())
                                      .size());
                if (n > most) {
                    most = n;
                    best = card->topic();
                }
            }
            // The page goes on top of the hub in the same stack, so the shot of the stack shows
            // this page.
            f.stack.push(new TopicSubcategoriesPage(best, QStringLiteral("A1")));
        }
    }
    QCoreApplication::processEvents();
    // A dark row gives, for example, "practice_hub_subtopics_dark"; the language is passed
    // separately.
    const QString name = QStringLiteral("practice_hub_") + screen + (dark ? QStringLiteral("_dark") : QString());
    const QString path = hubGalleryShot(&f.stack, name, lang, size);
    // Loading the file again proves that it was written and can be decoded. The pixels are not
    // compared with a reference, so the look has to be judged by eye.
    QVERIFY(!QImage(path).isNull());
    // Open sheets are finished while the fixture and its stack still exist.
    for (ModalOverlay *o : ModalOverlay::openOn(f.stack.window()))
        o->finish();
}

QV_TEST(PracticeHubGalleryTest)
#include "practice_hub_gallery_test.moc"
