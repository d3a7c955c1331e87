/*
 * Builds the More page, alone or pushed onto a Stage's navigator, then reads its rows, activates
 * them and looks at what lands on top of the stack. Rows are addressed by index in several tests,
 * so the title list, the tint checks and the table of page classes have to change together. The
 * tests create a fixture and initialise the app state first, because the page and the Stage are
 * built on top of them. A method ending in _data fills a table, and its namesake runs once per
 * table row.
 */
#include "home/home_pages.h"
#include "shell/menus_support.h"
#include "shell/more_page.h"
#include "support/qv_test.h"
#include "support/test_env.h"
#include "ui/kit/elements.h"
#include "ui/kit/menu_rows.h"
#include "ui/theme/palette.h"
#include "videos/videos_pages.h"

#include <QScrollArea>
#include <QScrollBar>

using menutest::Stage;

// The More page: the same fixed rows for everyone, each opening its page, and back returning to
// the list as it was.
class MorePageTest : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void sameRowsForEveryone_data();
    void sameRowsForEveryone();
    void rowsOpenTheirPages_data();
    void rowsOpenTheirPages();
    void videoRowsDifferInDictation_data();
    void videoRowsDifferInDictation();
    void backKeepsTheListWhereItWas();
    void followsTheUiLanguage();
    void screenshots();
};

void MorePageTest::sameRowsForEveryone_data()
{
    QTest::addColumn<bool>("signedIn");
    QTest::addColumn<QString>("lang");
    QTest::newRow("guest de") << false << "de";
    QTest::newRow("guest zh") << false << "zh";
    QTest::newRow("signed in en") << true << "en";
    QTest::newRow("signed in tr") << true << "tr";
}

void MorePageTest::sameRowsForEveryone()
{
    QFETCH(bool, signedIn);
    QFETCH(QString, lang);
    coretest::Fixture f;
    QVERIFY(f.initState());
    // The learned language arrives by two routes: inside the user object after signing in, or
    // through setLearnLang() for a guest, which can report an error.
    if (signedIn)
        menutest::signIn(lang);
    else
        QVERIFY(menutest::learnAsGuest(*learnLangFromCodeStrict(lang)));
    MorePage page;
    QCOMPARE(page.appBar()->title(), textFor("more_title"));
    const QList<MenuRow *> rows = page.menuRows();
    QCOMPARE(rows.size(), qsizetype(14));
    QStringList titles;
    // Compares the text keys, not the translated titles, so the order is checked whatever UI
    // language is active.
    for (MenuRow *r : rows)
        titles << r->property("titleKey").toString();
    QCOMPARE(titles, QStringList({"more_play_t", "course_sp_title", "more_exams_t", "more_ready_t", "more_hist_t",
                                  "more_einb_t", "more_shadow_t", "more_dict_t", "course_title", "more_my_t",
                                  "more_teach_t", "more_cust_t", "more_focus_t", "more_tg_t"}));
    QCOMPARE(rows.at(1)->subtitle(), textFor("course_sp_sub"));
    // findChildren() searches the whole widget tree, so a header or card nested anywhere in the
    // page changes these counts.
    QCOMPARE(page.findChildren<SectionHeader *>().size(), qsizetype(4));
    QCOMPARE(page.findChildren<MenuRowCard *>().size(), qsizetype(4));
    const Palette &pal = appPalette();
    // The indexes follow the title list above: 3 is more_ready_t, 5 is more_einb_t, 12 is
    // more_focus_t and 1 is course_sp_title.
    QCOMPARE(rows.at(3)->tint(), std::optional<QColor>(pal.success));
    QCOMPARE(rows.at(5)->tint(), std::optional<QColor>(pal.gold));
    QCOMPARE(rows.at(12)->tint(), std::optional<QColor>(pal.streak));
    QCOMPARE(rows.at(1)->tint(), std::optional<QColor>(pal.accent2));
    QVERIFY(!rows.at(4)->tint()); // the default tint (accent)
}

void MorePageTest::rowsOpenTheirPages_data()
{
    QTest::addColumn<int>("row");
    QTest::addColumn<QString>("pageClass");
    // Entry i is the page expected from row i. Rows 6 and 7 share a class;
    // videoRowsDifferInDictation() tells them apart.
    const char *classes[] = {"PlayHubPage",        "SpeakingPartnerHubPage", "ExamHubPage",   "ExamReadinessPage",
                             "ExamHistoryPage",    "CitizenshipHomePage",    "MyVideosPage",  "MyVideosPage",
                             "CourseListPage",     "MyCoursesPage",          "TeachersPage",  "CustomizeProfilePage",
                             "FocusPage",          "TelegramSettingsPage"};
    // The bound has to match the length of the array, which is not checked here; a larger one
    // would read past its end.
    for (int i = 0; i < 14; ++i)
        QTest::addRow("%d %s", i, classes[i]) << i << classes[i];
}

void MorePageTest::rowsOpenTheirPages()
{
    QFETCH(int, row);
    QFETCH(QString, pageClass);
    coretest::Fixture f;
    QVERIFY(f.initState());
    Stage stage;
    auto *page = new MorePage;
    stage.nav->push(page);
    page->menuRows().at(row)->activate();
    // Three levels: the stage's home, the More page and the page just opened.
    QCOMPARE(stage.nav->depth(), 3);
    // The meta-object knows a class by name only if it has Q_OBJECT; without the macro a page
    // would report its base class.
    QCOMPARE(QString(stage.nav->top()->metaObject()->className()), pageClass);
    if (pageClass == "FocusPage")
        QVERIFY(!qobject_cast<FocusPage *>(stage.nav->top())->embedded());
    // Each tap makes a new page.
    QWidget *first = stage.nav->top();
    page->menuRows().at(row)->activate();
    QVERIFY(stage.nav->top() != first);
}

void MorePageTest::videoRowsDifferInDictation_data()
{
    QTest::addColumn<QString>("titleKey");
    QTest::addColumn<bool>("dictation");
    QTest::newRow("shadowing") << "more_shadow_t" << false;
    QTest::newRow("dictation") << "more_dict_t" << true;
}

void MorePageTest::videoRowsDifferInDictation()
{
    QFETCH(QString, titleKey);
    QFETCH(bool, dictation);
    coretest::Fixture f;
    QVERIFY(f.initState());
    Stage stage;
    auto *page = new MorePage;
    stage.nav->push(page);
    stage.show();
    // Sends a real click to the middle of the row instead of calling activate(), so the window
    // must be shown and laid out beforehand.
    for (MenuRow *r : page->menuRows())
        if (r->property("titleKey").toString() == titleKey)
            QTest::mouseClick(r, Qt::LeftButton, {}, QPoint(r->width() / 2, r->height() / 2));
    auto *videos = qobject_cast<MyVideosPage *>(stage.nav->top());
    QVERIFY(videos);
    QCOMPARE(videos->kind(), QStringLiteral("video"));
    QCOMPARE(videos->dictation(), dictation);
    QVERIFY(stage.nav->pop());
    QCOMPARE(stage.nav->top(), page);
}

void MorePageTest::backKeepsTheListWhereItWas()
{
    coretest::Fixture f;
    QVERIFY(f.initState());
    Stage stage;
    // Smaller than the 900 by 700 the Stage starts with, so that the fourteen rows overflow and
    // there is something to scroll.
    stage.window.resize(500, 360);
    auto *page = new MorePage;
    stage.nav->push(page);
    stage.show();
    QScrollBar *bar = page->scrollArea()->verticalScrollBar();
    // The scroll range is known only after layout, hence the wait before a position is chosen.
    QTRY_VERIFY(bar->maximum() > 100);
    // Stops 10 short of the end, so a jump to the top or to the very bottom would both be noticed.
    bar->setValue(bar->maximum() - 10);
    const int at = bar->value();
    // A QPointer turns null when its object is deleted, so the check after the pop shows that the
    // row was not rebuilt.
    QPointer<MenuRow> last = page->menuRows().last();
    last->activate();
    QVERIFY(stage.nav->top() != page);
    // A notification of the app state while the page is covered changes nothing either.
    AppState::instance().setFontStep(4);
    QVERIFY(stage.nav->pop());
    QCOMPARE(stage.nav->top(), page);
    QVERIFY(last);
    QCOMPARE(bar->value(), at);
}

void MorePageTest::followsTheUiLanguage()
{
    coretest::Fixture f;
    QVERIFY(f.initState());
    MorePage page;
    // The switch comes after the page is built, so the checks below cover an update of existing
    // widgets, not just their creation.
    setUiLanguageCode("de");
    QCOMPARE(page.appBar()->title(), QStringLiteral("Mehr"));
    QCOMPARE(page.menuRows().first()->title(), textFor("more_play_t"));
    QCOMPARE(page.menuRows().size(), qsizetype(14));
}

void MorePageTest::screenshots()
{
    coretest::Fixture f;
    QVERIFY(f.initState());
    for (const char *lang : {"fa", "en"}) {
        setUiLanguageCode(lang);
        // Created inside the loop so that the page is built in the language just set, and the
        // navigator key is cleared before the next round.
        Stage stage;
        stage.nav->push(new MorePage);
        stage.show();
        // Checks that an image was written, not what it looks like.
        QVERIFY(QFile::exists(qvtest::saveScreenshot(&stage.window, "more_page", lang, QSize(700, 1100))));
    }
}

QV_TEST(MorePageTest)
#include "more_page_test.moc"
