/*
 * Opens the grammar list, one topic's page and its practice sheet once per interface language and
 * saves a picture at each stage. A fixture sets the theme, language and layout direction and
 * imports the pack before a widget is made, then puts direction and language back when it is
 * destroyed. The topic picked from the loaded catalogue decides the seeded progress rows as well
 * as the card, page and sheet shown. Two of the pictures are checked to exist on disk; the others
 * are written without a check.
 */
#include "core/ui_language_state.h"
#include "db/pack_import.h"
#include "lessons/grammar/grammar_page.h"
#include "lessons/grammar/grammar_page_state.h"
#include "lessons/grammar/grammar_practice.h"
#include "lessons/grammar/grammar_topic_page.h"
#include "support/qv_test.h"
#include "support/test_env.h"
#include "support/test_paths.h"
#include "support/widget_steps.h"
#include "ui/kit/elements.h"
#include "ui/theme/palette.h"

#include "grammar_fixture.h"

#include <QFileInfo>
#include <QGuiApplication>
#include <QScrollArea>
#include <QScrollBar>

using namespace grammartest;

// Pictures of the grammar topics under <build>/screens/: the list with an open card and its table,
// a topic's page and the practice sheet, in Persian and English (the sheet in German too). They
// show the shipped catalogue over the German starter pack.
namespace {

struct GrammarScreensFixture : GrammarFixture {
    explicit GrammarScreensFixture(const QString &lang)
    {
        setThemeBrightness(ThemeBrightness::light);
        applyUiLanguageCode(lang);
        // Layout direction belongs to the whole application and is set here apart from the
        // language, so the destructor has to set it back for the tests that follow.
        QGuiApplication::setLayoutDirection(lang == QLatin1String("fa") ? Qt::RightToLeft : Qt::LeftToRight);
        // The shipped catalogue when there is one.
        if (QFileInfo::exists(qvtest::sourcePath("assets/grammar.json")))
            setGrammarCatalogueFile(QString());
        const QString pack = qvtest::sourcePath("assets/starter/de.json");
        // The import returns an optional error, so an empty result means success. The flag carries
        // that to the test body, where QVERIFY can fail the running slot.
        imported = !importPackFile(LocalDb::instance().filePath(), pack, QStringLiteral("A1"), QFileInfo(pack).size());
    }
    ~GrammarScreensFixture()
    {
        QGuiApplication::setLayoutDirection(Qt::LeftToRight);
        UiLanguageState::instance().resetForTest();
    }
    bool imported = false;
};

// The first A1 topic with a table whose practice can start here.
QJsonObject grammarScreensTopic(const GrammarCatalogue &topics)
{
    // All three conditions must hold: a topic with tables but no startable practice would leave
    // the practice button check further down to fail.
    for (const QJsonObject &t : topics)
        if (t.value("level").toString() == QLatin1String("A1") && !t.value("tables").toArray().isEmpty()
            && lookupGrammarCategory(t, nullptr).available)
            return t;
    // With no match the first topic stands in; value(0) on an empty list gives an empty object
    // instead of asserting.
    return topics.value(0);
}

// Brings target near the top of the visible scroll area that contains it; without such an area
// nothing moves.
void grammarScreensScrollTo(QWidget *root, QWidget *target)
{
    // The ancestor test picks the right area among nested or unrelated ones, and mapTo() needs it:
    // it maps only to a parent of the target.
    for (QScrollArea *s : root->findChildren<QScrollArea *>())
        if (s->isVisible() && s->widget() && s->widget()->isAncestorOf(target)) {
            // Leaves 16 pixels above the target. A target 900 pixels down the content scrolls to
            // 884; one at 10 asks for -6, which the scroll bar clamps to its minimum.
            s->verticalScrollBar()->setValue(target->mapTo(s->widget(), QPoint(0, 0)).y() - 16);
            return;
        }
}

} // namespace

class GrammarScreensTest : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void screens_data();
    void screens();
};

void GrammarScreensTest::screens_data()
{
    QTest::addColumn<QString>("lang");
    QTest::newRow("fa") << "fa";
    QTest::newRow("en") << "en";
    QTest::newRow("de") << "de";
}

void GrammarScreensTest::screens()
{
    QFETCH(QString, lang);
    // Declared ahead of the hosts below, so it is destroyed after them and the language and
    // direction hold while they exist.
    GrammarScreensFixture f(lang);
    QVERIFY(f.imported);
    const GrammarCatalogue topics = qvtest::awaitTask(loadGrammarCatalogue());
    QVERIFY(!topics.isEmpty());
    const QJsonObject topic = grammarScreensTopic(topics);
    const QString id = grammarTopicId(topic);
    // One topic marked learned, some progress on the practised one.
    ContentRepository::instance().setGrammarLearned(grammarTopicId(topics.value(1)), true);
    const QString sub = topic.value("subcategory").toString();
    // Takes the lowest four question ids as mastered, and the next statement the highest two as
    // mistakes. With ids 1 to 10 that is 1 to 4, and 10 and 9; the two sets stay apart from six
    // questions up. OR IGNORE leaves rows already there alone.
    LocalDb::instance().execute(QStringLiteral("INSERT OR IGNORE INTO mastered (question_id) SELECT id FROM questions "
                                               "WHERE level = 'A1' AND subcategory = ? ORDER BY id LIMIT 4"),
        { sub });
    LocalDb::instance().execute(
        QStringLiteral("INSERT OR IGNORE INTO mistakes (question_id, chosen) SELECT id, 0 FROM "
                       "questions WHERE level = 'A1' AND subcategory = ? ORDER BY id DESC LIMIT 2"),
        { sub });

    // German skips the list and the topic picture but still opens the topic's page, since the
    // sheet is reached through its practice button.
    const bool pictured = lang != QLatin1String("de");
    if (pictured) {
        auto *page = new GrammarPage;
        PageBackground host(page);
        host.resize(760, 1400);
        host.show();
        // Topics arrive asynchronously; the card for the id can be looked up once they are there.
        QTRY_VERIFY(page->state()->topics());
        page->state()->toggleExpanded(id);
        GrammarTopicCard *card = page->cardFor(id);
        QVERIFY(card && card->body());
        QTRY_VERIFY(card->findChild<GrammarFormsTable *>() && card->findChild<GrammarFormsTable *>()->isVisible());
        // Laid out: the list has taken the opened card's height.
        QTRY_VERIFY(card->body()->toggle()->learnedButton()->height() > 0);
        QVERIFY(
            QFileInfo::exists(qvtest::saveScreenshot(&host, QStringLiteral("grammar_list"), lang, QSize(760, 1400))));
        // Further down: the open card's examples, its learned toggle and practice button.
        grammarScreensScrollTo(page, card->body()->toggle());
        qvtest::saveScreenshot(&host, QStringLiteral("grammar_list_toggle"), lang, QSize(760, 900));
        // Undoes the scrolling above, so that the filtered list is pictured from its top.
        page->findChild<QScrollArea *>()->verticalScrollBar()->setValue(0);
        // The list filtered to one level.
        page->state()->setLevelFilter(QStringLiteral("A1"));
        qvtest::saveScreenshot(&host, QStringLiteral("grammar_list_a1"), lang, QSize(760, 1000));
    }
    {
        auto *topicPage = new GrammarTopicPage(topic);
        PageBackground host(topicPage);
        host.resize(760, 1500);
        host.show();
        QTRY_VERIFY(topicPage->topicBody() && topicPage->topicBody()->isVisible());
        if (pictured)
            qvtest::saveScreenshot(&host, QStringLiteral("grammar_topic"), lang, QSize(760, 1500));

        // The sheet over the topic's page.
        QVERIFY(topicPage->topicBody()->practiceButton());
        QVERIFY(topicPage->topicBody()->practiceButton()->isEnabled());
        qvtest::tap(topicPage->topicBody()->practiceButton());
        GrammarPracticeSheet *sheet = nullptr;
        // The assignment sits inside the macro so that the search is repeated until the sheet
        // shows, and sheet then holds the one found.
        QTRY_VERIFY((sheet = qvtest::shown<GrammarPracticeSheet>(&host)));
        QTRY_VERIFY(qvtest::shown(sheet, QStringLiteral("grammarSheetProgress")));
        QVERIFY(
            QFileInfo::exists(qvtest::saveScreenshot(&host, QStringLiteral("grammar_sheet"), lang, QSize(760, 1000))));
        qvtest::tap(qvtest::shown(sheet, QStringLiteral("grammarCount_30")));
        qvtest::saveScreenshot(&host, QStringLiteral("grammar_sheet_30"), lang, QSize(560, 900));
        ModalOverlay::openOn(&host).value(0)->finish();
    }
}

QV_TEST(GrammarScreensTest)
#include "grammar_screens_test.moc"
