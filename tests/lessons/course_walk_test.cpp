// A signed-in learner of Chinese on a real X display against the fake server: the HSK course
// list, lesson 1, its gap-fill filled by clicks and checked, the lesson's practice from the
// Chinese starter pack, back to the lesson (loaded again) and to the list (loaded again).
// Run by CTest on a virtual display (course_walk); skipped elsewhere.
#include "api/api_client.h"
#include "state/app_state.h"
#include "state/client_error.h"
#include "db/content_repository.h"
#include "db/local_db.h"
#include "db/pack_import.h"
#include "ui/learning/course_home/course_texts.h"
#include "ui/learning/course_home/course_widgets.h"
#include "lessons/courses/hsk_course_page.h"
#include "lessons/courses/hsk_exercises.h"
#include "lessons/courses/hsk_lesson_page.h"
#include "quiz/quiz_page_state.h"
#include "quiz/quiz_pages.h"
#include "shell/app_theme.h"
#include "support/fake_api_server.h"
#include "support/qv_test.h"
#include "support/test_env.h"
#include "support/test_paths.h"
#include "support/widget_steps.h"
#include "ui/kit/navigator.h"
#include "ui/kit/overlays.h"
#include "ui/theme/palette.h"
#include "ui/ui_language.h"

#include <QFileInfo>
#include <QGuiApplication>
#include <QJsonArray>
#include <QScrollArea>
#include <QTest>
#include <QVBoxLayout>

using Reply = qvtest::FakeApiServer::Reply;

namespace {

// Answer to the course list request. Lesson 1 is unlocked and lesson 2 is not, so the walk has one
// card it can open and one that shows the locked look.
QJsonObject walkLessonList()
{
    return { { "logged_in", true }, { "level", "A1" },
        { "lessons",
            QJsonArray {
                QJsonObject { { "lesson", 1 }, { "title_zh", QString::fromUtf16(u"你好") }, { "title_en", "Hello" },
                    { "word_count", 3 }, { "question_count", 12 }, { "mastered", 2 }, { "unlocked", true } },
                QJsonObject { { "lesson", 2 }, { "title_zh", QString::fromUtf16(u"谢谢你") },
                    { "title_en", "Thank you" }, { "word_count", 4 }, { "question_count", 10 }, { "mastered", 0 },
                    { "unlocked", false } } } } };
}

// Answer to each lesson request. The category_id of 201 has to exist in the Chinese starter pack,
// because the lesson's practice draws its questions from that category on the device; the word
// list and exercises come from this reply alone.
QJsonObject walkLesson()
{
    // The two blanks are numbered from zero across the items: blank 0 expects 你 and blank 1
    // expects 好. The bank holds one word more than there are blanks, so 再见 is left over when both
    // are filled correctly.
    const QJsonObject fill { { "type", "fill" }, { "bank", QJsonArray { "你", "好", "再见" } },
        { "items",
            QJsonArray {
                QJsonObject { { "text", QString::fromUtf16(u"____好！") }, { "answers", QJsonArray { "你" } } },
                QJsonObject { { "text", QString::fromUtf16(u"老师____！") }, { "answers", QJsonArray { "好" } } } } } };
    return { { "title_zh", QString::fromUtf16(u"你好") }, { "title_en", "Hello" }, { "question_count", 12 },
        { "mastered", 2 }, { "unlocked", true }, { "category_id", 201 },
        { "subcategory", QString::fromUtf16(u"سلام و خداحافظی") },
        { "words",
            QJsonArray { QJsonObject { { "text_no", 1 }, { "hanzi", QString::fromUtf16(u"你") }, { "pinyin", "nǐ" },
                { "meaning_en", "you" } } } },
        { "exercises",
            QJsonArray { QJsonObject { { "kind", "choose words to fill the blanks" }, { "interactive", fill } } } } };
}

// Finds the first visible descendant of type T whose property equals the value, or null when there
// is none. The root itself is not examined, and the visibility test passes over widgets on pages
// that are covered or hidden.
template <typename T> T *walkProperty(QWidget *root, const char *property, const QVariant &value)
{
    for (T *w : root->findChildren<T *>())
        if (w->isVisible() && w->property(property) == value)
            return w;
    return nullptr;
}

} // namespace

class CourseWalkTest : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void learnerOfChineseTakesLessonOne();

private:
    // Saves a numbered picture of the whole window. It reads m_window without a check, so the test
    // body must set that pointer before the first call.
    void snap(const QString &step);
    // Borrowed, not owned: it points to a window on the stack of the test body and is valid only
    // while that body runs.
    QWidget *m_window = nullptr;
    int m_shot = 0;
};

void CourseWalkTest::snap(const QString &step)
{
    // Lets pending layout and paint events run first, so the picture shows the state the preceding
    // checks waited for.
    QCoreApplication::processEvents();
    // The counter goes up before it is used and is padded to two digits, so the first picture is
    // course_walk_01_hsk1_list and the files sort in the order of the walk.
    qvtest::saveScreenshot(m_window,
        QStringLiteral("course_walk_%1_%2").arg(++m_shot, 2, 10, QLatin1Char('0')).arg(step), QStringLiteral("en"),
        m_window->size());
}

void CourseWalkTest::learnerOfChineseTakesLessonOne()
{
    // The skip comes before any shared state is touched, so nothing needs to be undone on other
    // platforms.
    if (QGuiApplication::platformName() != QLatin1String("xcb"))
        QSKIP("runs on a virtual X display (CTest course_walk)");
    // Declared first so that it is destroyed last, after the window and the fake server.
    qvtest::TempSupportDir dir;
    qvtest::FakeApiServer server;
    QVERIFY(server.start());
    // No other reply is registered later in the walk. A reload therefore brings the same content
    // and can be recognised only by the request count.
    server.on(QStringLiteral("hsk_lessons"), Reply::ok(walkLessonList()));
    server.on(QStringLiteral("hsk_lesson"), Reply::ok(walkLesson()));
    ApiClient &api = ApiClient::instance();
    api.setLimits({});
    api.setBaseUrl(server.baseUrl());
    api.setSiteBaseUrl(server.rootUrl());
    api.setToken(QStringLiteral("tok"));
    api.setGuestId(QString());
    resetClientErrorReports();

    // A signed-in learner of Chinese in the English interface, the Chinese starter pack on the device.
    AppState::resetInstance();
    // The learning language and level match the rest of the setup: the zh database opened below
    // and the A1 part of the pack imported into it.
    AppState::instance().setSignedInUser(
        QJsonObject { { "id", 7 }, { "name", "Lin" }, { "learn_lang", "zh" }, { "level", "A1" } });
    applyUiLanguageCode(QStringLiteral("en"));
    setThemeBrightness(ThemeBrightness::light);
    installKitToastPresenter();
    ContentRepository::resetInstance();
    LocalDb::resetInstance();
    // Blocks until the database is open, since the import that follows needs its file path.
    QCoro::waitFor(LocalDb::instance().open(QStringLiteral("zh")));
    const QString pack = qvtest::sourcePath("assets/starter/zh.json");
    // The result is an optional error text: empty means the import worked, and otherwise the text
    // becomes the message of the failed check.
    const auto imported
        = importPackFile(LocalDb::instance().filePath(), pack, QStringLiteral("A1"), QFileInfo(pack).size());
    QVERIFY2(!imported, qPrintable(imported.value_or(QString())));
    // Confirms that the pack really has the category named in walkLesson(), so a changed pack
    // fails here and not later as a practice without questions.
    QVERIFY(ContentRepository::instance().categoryById(201));

    const AppTheme theme = buildAppTheme();
    // The palette belongs to the whole application, which is why the end of the test puts a
    // default one back.
    QGuiApplication::setPalette(theme.palette);
    QWidget window;
    m_window = &window;
    window.setPalette(theme.palette);
    window.setAutoFillBackground(true);
    window.setStyleSheet(theme.styleSheet);
    auto *layout = new QVBoxLayout(&window);
    layout->setContentsMargins(0, 0, 0, 0);
    auto *navigator = new Navigator(&window);
    layout->addWidget(navigator);
    // An empty first page lies under the course list, so popToFirst() at the end can remove the
    // list as well.
    navigator->setHome(new QWidget);
    // Makes this navigator the one found through the global key. The key has to be cleared before
    // the window, which owns the navigator, goes out of scope.
    setNavigatorKey(navigator);
    window.resize(1000, 820);
    window.show();
    QVERIFY(QTest::qWaitForWindowExposed(&window));

    // The menu pushes the course list; HSK 1 shows.
    auto *list = new HskCoursePage;
    navigator->push(list);
    // The reply arrives through the event loop, so the check is repeated while events run instead
    // of being made once.
    QTRY_VERIFY(list->state()->data());
    QCOMPARE(list->appBar()->title(), QStringLiteral("HSK 1 course"));
    snap(QStringLiteral("hsk1_list"));

    QWidget *card = walkProperty<QWidget>(list->content(), "lessonCard", 1);
    QVERIFY(card);
    qvtest::tap(card);
    HskLessonPage *lesson = nullptr;
    // The assignment sits inside the retried condition, so the lookup is made again on each try
    // until the page is on show. Its data arrives separately and is waited for next.
    QTRY_VERIFY((lesson = qvtest::shown<HskLessonPage>(&window)));
    QTRY_VERIFY(lesson->state()->lessonData());
    // Fixes the starting count at one, which gives the later count of two its meaning: exactly one
    // reload on return.
    QCOMPARE(server.count(QStringLiteral("hsk_lesson")), 1);
    snap(QStringLiteral("lesson1"));

    // The gap-fill: the second blank first, then the first empty one takes the next word.
    auto *fill = qvtest::shown<HskFillExercise>(lesson);
    QVERIFY(fill);
    auto *scroll = qvtest::shown<QScrollArea>(lesson);
    QVERIFY(scroll);
    // The clicks below need the exercise inside the visible part of the scroll area; the 120 is
    // extra vertical room around it.
    scroll->ensureWidgetVisible(fill, 0, 120);
    QWidget *secondBlank = walkProperty<QWidget>(fill, "fillBlank", 1);
    QVERIFY(secondBlank);
    qvtest::tap(secondBlank);
    // The selection must have taken effect before a bank word is tapped, because the word goes
    // into the selected blank. Here 好 lands in blank 1 while blank 0 is still empty.
    QTRY_VERIFY(fill->state().selectedBlank == std::optional<int>(1));
    qvtest::tap(walkProperty<QWidget>(fill, "bankWord", QString::fromUtf16(u"好")));
    QTRY_VERIFY(fill->state().placed.value(1) == std::optional<QString>(QString::fromUtf16(u"好")));
    // No blank is tapped before this word, so 你 has to find blank 0 by itself, which completes the
    // exercise.
    qvtest::tap(walkProperty<QWidget>(fill, "bankWord", QString::fromUtf16(u"你")));
    QTRY_VERIFY(fill->state().allFilled());
    QWidget *check = nullptr;
    // The null test comes first in the condition, so isEnabled() is called only on a button that
    // was found.
    QTRY_VERIFY((check = qvtest::shown<QWidget>(fill, QStringLiteral("fillCheck"))) && check->isEnabled());
    qvtest::tap(check);
    QTRY_VERIFY(fill->state().marked);
    // Both placed words equal the expected answers, 你 in blank 0 and 好 in blank 1, hence 2 of 2.
    QTRY_COMPARE(qvtest::shown<QLabel>(fill, QStringLiteral("exerciseScore"))->text(),
        QStringLiteral("2 of 2 correct · Perfect! All correct."));
    snap(QStringLiteral("gap_fill_checked"));

    // The lesson's practice runs from the starter pack on the device.
    QWidget *practice = qvtest::shown<QWidget>(lesson, QStringLiteral("lessonPracticeButton"));
    QVERIFY(practice);
    qvtest::tap(practice);
    QuizPage *quiz = nullptr;
    QTRY_VERIFY((quiz = qvtest::shown<QuizPage>(&window)));
    QTRY_VERIFY(quiz->state()->loaded());
    QVERIFY(!quiz->state()->questions().isEmpty());
    // Shows that the category from the lesson reply reached the quiz.
    QCOMPARE(quiz->state()->questions().first().categoryId, 201);
    snap(QStringLiteral("practice_question"));

    // The learner leaves the round before answering (nothing to confirm then); the lesson page is
    // back and loads its progress again.
    QWidget *close = qvtest::shown<QWidget>(quiz, QStringLiteral("quizClose"));
    QVERIFY(close);
    qvtest::tap(close);
    // Compares pointers: the very same page object must return, not a new one built for the same
    // lesson.
    QTRY_COMPARE(qvtest::shown<HskLessonPage>(&window), lesson);
    QTRY_COMPARE(server.count(QStringLiteral("hsk_lesson")), 2);
    QTRY_VERIFY(!qvtest::shown<QuizPage>(&window));
    // The exercise kept its answers through the reload.
    QVERIFY(qvtest::shown<HskFillExercise>(lesson)->state().marked);
    snap(QStringLiteral("lesson_reloaded"));

    // Back to the list, which loads again.
    const int listLoads = server.count(QStringLiteral("hsk_lessons"));
    // The count was taken just before this call, so the check asks for one more load whatever
    // number came before.
    navigator->pop();
    QTRY_COMPARE(server.count(QStringLiteral("hsk_lessons")), listLoads + 1);
    QTRY_COMPARE(qvtest::shown<HskCoursePage>(&window), list);
    snap(QStringLiteral("list_again"));

    // Cleared while the navigator still exists, so the global key is not left pointing to a
    // destroyed widget.
    setNavigatorKey(nullptr);
    QGuiApplication::setPalette(QPalette());
    // The pages are popped while the client, repository and database they work with are still in
    // place; the shared objects are reset only afterwards.
    navigator->popToFirst();
    ApiClient::instance().clearCache();
    ApiClient::instance().setToken(std::nullopt);
    ContentRepository::resetInstance();
    LocalDb::resetInstance();
    AppState::resetInstance();
}

QV_TEST(CourseWalkTest)
#include "course_walk_test.moc"
