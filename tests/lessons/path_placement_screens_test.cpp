/*
 * Feeds canned JSON to a fake API server, drives the real pages through their state objects and
 * saves a picture at each stage. The screens* builders make the replies, ScreensFixture sets
 * theme, language and direction for one run, and both test slots run once for "fa" and once for
 * "en". The steps depend on order: a reply is registered before the page that asks for it is
 * built, and each picture waits until a named widget or state has appeared. Most pictures are not
 * compared with anything, so a failure here comes from a wait that runs out.
 */
#include "state/app_state.h"
#include "core/ui_language_state.h"
#include "lessons/path/learning_path_page.h"
#include "lessons/path/learning_path_page_state.h"
#include "lessons/path/path_exams_tab.h"
#include "lessons/placement/placement_page.h"
#include "lessons/placement/placement_page_state.h"
#include "lessons/placement/placement_result_view.h"
#include "ui/learning/quiz_controls/quiz_controls.h"
#include "quiz/result_fixture.h"
#include "support/qv_test.h"
#include "support/test_env.h"
#include "support/widget_steps.h"
#include "ui/kit/app_button.h"
#include "ui/kit/elements.h"
#include "ui/theme/palette.h"
#include "ui/ui_language.h"

#include <QFileInfo>
#include <QGuiApplication>
#include <QJsonArray>
#include <QLineEdit>
#include <QScrollArea>
#include <QScrollBar>

using namespace resulttest;
using Reply = qvtest::FakeApiServer::Reply;

// Pictures of the learning path, its exams tab and the placement test in Persian and English,
// under <build>/screens/.
namespace {

// Builds one topic from its index alone, so the same index gives the same row in each run. The six
// names repeat: index 45 gives 45 % 6 = 3, which is Drinks, category id 104 and the fourth colour.
// The index must not be negative, because the remainder is used directly as an array subscript.
QJsonObject screensTopic(int index)
{
    // Topics the shipped art knows (category id and German name).
    static const char *names[][3] = { { "احوال‌پرسی", "Greetings", "Begrüßung" },
        { "اعداد", "Numbers", "Zahlen" }, { "اعضای خانواده", "Family members", "Familienmitglieder" },
        { "نوشیدنی‌ها", "Drinks", "Getränke" }, { "در فروشگاه", "In the shop", "Im Geschäft" },
        { "پرسیدن مسیر", "Asking the way", "Nach dem Weg fragen" } };
    // The static table holds UTF-8 bytes, hence the fromUtf8 calls below. Crowns follow the
    // position: below 45 an odd index gets 2 and an even one 3, index 45 gets 1 and later ones 0.
    // This split has to stay in step with current_index in screensUnits.
    const auto &n = names[index % 6];
    return QJsonObject { { "index", index }, { "level", "A1" }, { "category_id", 101 + index % 6 },
        { "subcategory", QString::fromUtf8(n[0]) }, { "subcategory_en", QString::fromUtf8(n[1]) },
        { "subcategory_de", QString::fromUtf8(n[2]) }, { "category_name_fa", "واژگان" },
        { "color", QStringList { "#22C55E", "#3B82F6", "#F59E0B", "#EC4899", "#8B5CF6", "#14B8A6" }.at(index % 6) },
        { "crowns", index < 45 ? 3 - index % 2 : (index == 45 ? 1 : 0) } };
}

// Makes the reply for the path page: fifty A1 topics with the learner at number 45, so finished,
// current and untouched topics all occur. B2 and C1 have a total of 0, which puts levels without
// content in the picture too.
QJsonObject screensUnits()
{
    // Counting starts at 1, so the first topic is index 1 (Numbers) and Greetings first comes at
    // index 6.
    QJsonArray items;
    for (int i = 1; i <= 50; ++i)
        items << screensTopic(i);
    return QJsonObject { { "current_level", "A1" }, { "current_index", 45 },
        { "levels",
            QJsonArray { QJsonObject { { "level", "A1" }, { "total", 480 }, { "mastered", 312 } },
                QJsonObject { { "level", "A2" }, { "total", 420 }, { "mastered", 40 } },
                QJsonObject { { "level", "B1" }, { "total", 390 }, { "mastered", 0 } },
                QJsonObject { { "level", "B2" }, { "total", 0 }, { "mastered", 0 } },
                QJsonObject { { "level", "C1" }, { "total", 0 }, { "mastered", 0 } } } },
        { "items", items } };
}

// Builds a full placement result. The two breakdowns describe the same test: the levels add up to
// 8+6+3+2+1 = 20 right of 40, and the aspects to 9+8+3 = 20 of 15+10+15 = 40. Change one side and
// the other has to follow.
QJsonObject screensRecord()
{
    // The percentage is rounded to the nearest whole number in integer arithmetic, halves going
    // up: 3 of 8 is (600 + 8) / 16 = 38, while 6 of 8 is 1208 / 16 = 75. The total must not be 0,
    // since it is the divisor.
    const auto stat = [](const char *level, int c, int t, bool passed) {
        return QJsonObject { { "level", level }, { "correct", c }, { "total", t }, { "pct", (200 * c + t) / (2 * t) },
            { "passed", passed } };
    };
    // Same rounding as in stat: 8 of 10 is 1610 / 20 = 80. The label simply repeats the aspect
    // key.
    const auto aspect = [](const char *a, int c, int t) {
        return QJsonObject { { "aspect", a }, { "label", a }, { "correct", c }, { "total", t },
            { "pct", (200 * c + t) / (2 * t) } };
    };
    // One question for each outcome: answered right, answered wrong and skipped.
    QJsonArray review;
    review << QJsonObject { { "question_id", 1 }, { "level", "A1" }, { "aspect", "structure" },
        { "prompt_de", "She ___ a teacher." }, { "prompt_en", "She ___ a teacher." }, { "prompt_fa", "او معلم ___." },
        { "options", QJsonArray { "is", "are", "am", "be" } }, { "your_choice", 0 }, { "correct_index", 0 },
        { "is_correct", true }, { "skipped", false },
        { "explanation_fa", "با she فعل be به شکل is می‌آید." },
        { "explanation_en", "With she the verb be is is." }, { "explanation_de", "Bei „she“ lautet „be“: is." } };
    review << QJsonObject { { "question_id", 2 }, { "level", "A2" }, { "aspect", "vocab" },
        { "prompt_de", "You can borrow books from a ___." }, { "prompt_en", "You can borrow books from a ___." },
        { "prompt_fa", "از ___ می‌توان کتاب امانت گرفت." },
        { "options", QJsonArray { "library", "bakery", "pharmacy", "garage" } }, { "your_choice", 2 },
        { "correct_index", 0 }, { "is_correct", false }, { "skipped", false },
        { "explanation_fa", "library (کتابخانه) کتاب امانت می‌دهد." },
        { "explanation_en", "A library lends books." }, { "explanation_de", "Eine „library“ verleiht Bücher." } };
    // A skipped question carries -1 as your_choice, which is no index into the options, together
    // with skipped set to true. It has a prompt in prompt_de only, so the review is also drawn for
    // a question without translated prompts.
    review << QJsonObject { { "question_id", 3 }, { "level", "B1" }, { "aspect", "reading" },
        { "prompt_de", "The museum will be closed for renovation until June. Where can visitors see paintings now?" },
        { "options", QJsonArray { "in the city library", "in the museum", "online only", "nowhere" } },
        { "your_choice", -1 }, { "correct_index", 0 }, { "is_correct", false }, { "skipped", true },
        { "explanation_fa", "متن می‌گوید: «a selection of paintings can be seen in the city library»" },
        { "explanation_en", "The text says: “a selection of paintings can be seen in the city library”" },
        { "explanation_de", "Im Text steht: „a selection of paintings can be seen in the city library“" } };
    return QJsonObject { { "lang", "en" }, { "level", "B1" },
        { "level_stats",
            QJsonArray { stat("A1", 8, 8, true), stat("A2", 6, 8, true), stat("B1", 3, 8, false),
                stat("B2", 2, 8, false), stat("C1", 1, 8, false) } },
        { "aspect_stats", QJsonArray { aspect("structure", 9, 15), aspect("vocab", 8, 10), aspect("reading", 3, 15) } },
        { "exam_estimate", QJsonObject { { "ielts", "4.0 - 5.0" }, { "toefl", "42 - 71" } } },
        { "questions", review } };
}

// Two questions are needed: after the first is answered there must be another one to draw. The
// first has its prompt in three languages, the second in German only.
QJsonObject screensQuestions()
{
    QJsonArray list;
    list << QJsonObject { { "id", 11 }, { "level", "A1" }, { "q_type", "choice" },
        { "prompt_de", "Ich ___ aus Berlin." }, { "prompt_en", "I ___ from Berlin." },
        { "prompt_fa", "من اهل برلین ___." }, { "options", QJsonArray { "komme", "kommst", "kommt", "kommen" } } };
    list << QJsonObject { { "id", 12 }, { "level", "A2" }, { "q_type", "choice" },
        { "prompt_de", "Gestern ___ ich ins Kino gegangen." },
        { "options", QJsonArray { "bin", "habe", "war", "hatte" } } };
    return QJsonObject { { "questions", list } };
}

// Sets up process-wide state on top of ResultFixture. Build it before any page, and use a new one
// for each language or scenario so that nothing carries over.
struct ScreensFixture : ResultFixture {
    explicit ScreensFixture(const QString &lang)
    {
        // The base is complete when this body runs. The language goes to two places, the UI and
        // the API client, and both must get the same code.
        setThemeBrightness(ThemeBrightness::light);
        applyUiLanguageCode(lang);
        ApiClient::instance().setUiLanguage(lang);
        // As the app root does: pages are built in the direction of the UI language.
        QGuiApplication::setLayoutDirection(lang == QLatin1String("fa") ? Qt::RightToLeft : Qt::LeftToRight);
    }
    // Runs also when a failed check leaves the test early, so the next test starts left to right
    // and with a reset language. Widgets held by the base, such as those in f.stack, are still
    // alive here, because base members are destroyed after this body.
    ~ScreensFixture()
    {
        QGuiApplication::setLayoutDirection(Qt::LeftToRight);
        UiLanguageState::instance().resetForTest();
    }
};

// Returns what saveScreenshot gives back, which the first picture in path() uses as a file path to
// check that a file was written. The name is read as Latin-1, so keep it to plain ASCII.
QString screensShot(QWidget *w, const char *name, const QString &lang, QSize size)
{
    return qvtest::saveScreenshot(w, QString::fromLatin1(name), lang, size);
}

// Brings the target near the top of the scroll area that contains it. If no visible area holds the
// target, nothing moves.
void screensScroll(QWidget *root, QWidget *target)
{
    // The first area whose content is an ancestor of the target wins.
    for (QScrollArea *s : root->findChildren<QScrollArea *>())
        if (s->isVisible() && s->widget() && s->widget()->isAncestorOf(target)) {
            // The position is taken within the scrolled content, so it does not depend on how far
            // the area is scrolled already. A target at y = 900 scrolls to 884, leaving a 16 pixel
            // gap above; at y = 10 the result is -6, which the scroll bar limits to its minimum.
            s->verticalScrollBar()->setValue(target->mapTo(s->widget(), QPoint(0, 0)).y() - 16);
            return;
        }
}

} // namespace

class PathPlacementScreensTest : public QObject {
    Q_OBJECT
private Q_SLOTS:
    // Qt Test takes a slot ending in _data as a data provider, so this one is not run as a test.
    // It finds the provider by the test's own name, which is why path_data and placement_data
    // exist just to forward here.
    void langs_data();
    void path();
    void path_data() { langs_data(); }
    void placement();
    void placement_data() { langs_data(); }
};

void PathPlacementScreensTest::langs_data()
{
    // The column name must match the name in QFETCH. The plain literals below are stored as
    // QString, the type of the column.
    QTest::addColumn<QString>("lang");
    QTest::newRow("fa") << "fa";
    QTest::newRow("en") << "en";
}

void PathPlacementScreensTest::path()
{
    // One long visit: load online, show the path offline, search in it, then go online again for
    // the exams tab. The later parts reuse the page built for the offline part.
    QFETCH(QString, lang);
    ScreensFixture f(lang);
    f.signIn();
    f.server.on("units", Reply::ok(screensUnits()));
    {
        // The first visit online stores the path; it is what the offline visit shows.
        auto *page = new LearningPathPage;
        PageBackground host(page);
        host.resize(760, 900);
        host.show();
        // The block may end only after the data has arrived; otherwise the offline page would have
        // no stored path to show.
        QTRY_VERIFY(page->state()->data());
    }
    // From here a units request fails with 503, so what the second page shows cannot be a fresh
    // reply. The failing reply and the offline flag are both set before that page is built.
    f.server.on("units", Reply::fail(QStringLiteral("busy"), 503));
    AppState::instance().setOnline(false);
    auto *page = new LearningPathPage;
    PageBackground host(page);
    host.resize(760, 1300);
    host.show();
    // Data is tested first, so fromCache is asked only once there is something to ask about.
    QTRY_VERIFY(page->state()->data() && page->state()->fromCache());
    QTRY_VERIFY(qvtest::shown(page, QStringLiteral("pathPackCard")));
    QTRY_VERIFY(qvtest::shown(page, QStringLiteral("pathStartHere")));
    // The only picture whose file is checked for existence.
    QVERIFY(QFileInfo::exists(screensShot(&host, "path_topics_offline", lang, QSize(760, 1300))));
    screensScroll(page, qvtest::shown(page, QStringLiteral("pathPager")));
    screensShot(&host, "path_pager", lang, QSize(760, 1300));

    // The text fits the topic names of the language in use: "fam" is in "Family members" and the
    // Persian word in its Persian name. Nine of the fifty topics have that name: 2, 8, 14 and so
    // on up to 50.
    page->searchField()->edit()->setText(
        lang == QLatin1String("fa") ? QStringLiteral("خانواده") : QStringLiteral("fam"));
    QTRY_VERIFY(page->state()->searchResults());
    QTRY_VERIFY(qvtest::shown(page, QStringLiteral("pathResultCount")));
    screensShot(&host, "path_search", lang, QSize(760, 900));

    // The exams are asked for while online, so the flag and the reply come before the tab is
    // selected. One exam is marked as completed before and the other is not. The units reply stays
    // at 503.
    AppState::instance().setOnline(true);
    f.server.on("listening_exams",
        Reply::ok(QJsonArray { QJsonObject { { "id", 1 }, { "level", "A1" }, { "title_fa", "آزمون شنیداری ۱" },
                                   { "title_en", "Listening test 1" }, { "has_completed_before", true } },
            QJsonObject { { "id", 2 }, { "level", "A1" }, { "title_fa", "آزمون شنیداری ۲" },
                { "title_en", "Listening test 2" } } }));
    page->searchField()->edit()->clear();
    page->state()->selectTab(LearningPathPageState::Tab::exams);
    // The wait evaluates the assignment again until the tab exists, and tab then keeps the pointer
    // that was found.
    PathExamsTab *tab = nullptr;
    QTRY_VERIFY((tab = page->findChild<PathExamsTab *>()));
    screensShot(&host, "path_exams_families", lang, QSize(760, 700));
    tab->state()->chooseFamily(QStringLiteral("osd"));
    auto run = tab->state()->chooseSkill(QStringLiteral("listening"));
    // Waits for an entry of the list, so the picture is not taken while the exams are still on
    // their way.
    QTRY_VERIFY(qvtest::shown(tab, QStringLiteral("examsEntry_2")));
    screensShot(&host, "path_exams_list", lang, QSize(760, 800));
}

void PathPlacementScreensTest::placement()
{
    // Three separate scenes, each in its own block with its own fixture: taking the test,
    // returning after earlier attempts, and a result for a learner of English.
    QFETCH(QString, lang);
    {
        ScreensFixture f(lang);
        f.signIn();
        f.server.on("placement", Reply::ok(screensQuestions()));
        auto *page = new PlacementPage;
        f.stack.push(page);
        f.stack.resize(720, 900);
        QTRY_VERIFY(qvtest::shown(page, QStringLiteral("placementStart")));
        screensShot(&f.stack, "placement_intro", lang, QSize(720, 800));
        page->state()->start();
        QTRY_VERIFY(qvtest::shown<OptionTile>(page, QStringLiteral("placementOption_0")));
        screensShot(&f.stack, "placement_question", lang, QSize(720, 800));
        // A tap on an option is enough to move on; there is no confirming step. The index counts
        // from 0, so 1 is the second question, and the option is waited for again because the new
        // question has to be on screen before the picture.
        QVERIFY(qvtest::shown<OptionTile>(page, QStringLiteral("placementOption_0"))->tap());
        QTRY_COMPARE(page->state()->currentIndex(), 1);
        QTRY_VERIFY(qvtest::shown<OptionTile>(page, QStringLiteral("placementOption_0")));
        screensShot(&f.stack, "placement_question_2", lang, QSize(720, 800));
    }
    {
        ScreensFixture f(lang);
        // The user is set by hand in place of signIn, because this scene needs placement_taken to
        // be true.
        ApiClient::instance().setToken(QStringLiteral("tok"));
        AppState::instance().setUserAndNotify(
            QJsonObject { { "id", 7 }, { "level", "B1" }, { "learn_lang", "de" }, { "placement_taken", true } });
        // screensRecord returns a new object each time, so this change stays local. Inserting
        // under an existing key replaces the bands with an explicit JSON null, and the key itself
        // remains.
        QJsonObject record = screensRecord();
        record.insert("exam_estimate", QJsonValue::Null);
        // Attempt 9 is the later of the two, and attempt_id, level and result all describe that
        // one.
        f.server.on("placement_result",
            Reply::ok(
                QJsonObject { { "attempts",
                                  QJsonArray { QJsonObject { { "id", 5 }, { "attempt_no", 1 }, { "level", "A2" } },
                                      QJsonObject { { "id", 9 }, { "attempt_no", 2 }, { "level", "B1" } } } },
                    { "can_retake", true }, { "attempt_id", 9 }, { "taken_at", "2026-11-02 09:30:00" },
                    { "level", "B1" }, { "result", record } }));
        auto *page = new PlacementPage;
        f.stack.push(page);
        f.stack.resize(720, 1000);
        QTRY_VERIFY(qvtest::shown(page, QStringLiteral("placementAttempts")));
        screensShot(&f.stack, "placement_history", lang, QSize(720, 1000));
    }
    {
        // An English learner's result with the exam bands and the open review.
        ScreensFixture f(lang);
        ApiClient::instance().setToken(QStringLiteral("tok"));
        AppState::instance().setUserAndNotify(QJsonObject { { "id", 7 }, { "level", "B1" }, { "learn_lang", "en" } });
        // No server reply is needed here: the record and the review controls go straight into the
        // view, with the review already open.
        PlacementReviewControls controls;
        controls.expanded = true;
        controls.translationsShown = { 2 };
        auto *view = new PlacementResultView(screensRecord(), std::nullopt, true, controls);
        PageBackground host(new PageList({ view }, 680, QMargins(16, 12, 16, 32)));
        host.resize(720, 2600);
        host.show();
        // The view gets its full height only after layout. Waiting for more than 1500 pixels keeps
        // a half laid out result from being saved, and the host is 2600 high to give the long
        // review room.
        QTRY_VERIFY(view->height() > 1500);
        screensShot(&host, "placement_result_en", lang, QSize(720, 2600));
    }
}

// The class with Q_OBJECT is defined in this .cpp, so the .moc include below must stay and keep
// the name of the source file.
QV_TEST(PathPlacementScreensTest)
#include "path_placement_screens_test.moc"
