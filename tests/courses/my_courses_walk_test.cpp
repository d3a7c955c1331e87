// A signed-in learner on a real X display with the main shell, against the fake server: My courses
// from the side navigation, the catalogue from its empty list, a course enrolled, the course
// page, its homework quiz answered to the end, an open answer written, recorded and sent, and the
// course added to the calendar. Run by CTest on a virtual display (my_courses_walk); skipped
// elsewhere. Screens: build/screens/my_courses_walk_*_en.png.
#include "courses/courses_pages.h"
#include "courses/homework_pages.h"
#include "courses_fixture.h"
#include "quiz/quiz_page_bars.h"
#include "quiz/quiz_pages.h"
#include "quiz/quiz_page_state.h"
#include "shell/main_shell.h"
#include "shell/side_nav.h"
#include "support/fixtures/course_routes.h"
#include "support/qv_test.h"
#include "support/walk_window.h"
#include "support/widget_steps.h"
#include "ui/kit/app_button.h"
#include "ui/kit/cards.h"
#include "ui/learning/quiz_controls/quiz_controls.h"
#include "ui/kit/press_controls.h"

#include <QAbstractButton>
#include <QPlainTextEdit>
#include <QScrollArea>
#include <QUrl>
#include <memory>

using namespace coursetest;

namespace {

// The visible controls of that name under root.
int visibleCount(QWidget *root, const QString &name)
{
    int n = 0;
    for (QWidget *w : root->findChildren<QWidget *>(name))
        n += w->isVisible() ? 1 : 0;
    return n;
}

// Taps the first visible homework row whose title is title.
void tapHomeworkRow(QWidget *root, const QString &title)
{
    QWidget *row = nullptr;
    QTRY_VERIFY([&] {
        for (QWidget *r : root->findChildren<QWidget *>(QStringLiteral("homeworkRow"))) {
            auto *label = r->findChild<ClampedText *>(QStringLiteral("homeworkRowTitle"));
            if (r->isVisible() && label && label->text() == title)
                row = r;
        }
        return row != nullptr;
    }());
    for (QWidget *p = row->parentWidget(); p; p = p->parentWidget())
        if (auto *area = qobject_cast<QScrollArea *>(p))
            area->ensureWidgetVisible(row, 0, 40);
    qvtest::settleEventsAndLayouts();
    qvtest::tap(row);
}

// Answers the quiz's current question with the right tile and moves on.
void answerRight(QuizPage *quiz)
{
    QuizPageState *state = quiz->state();
    QTRY_VERIFY(state->current().has_value());
    const std::optional<Question> q = state->current();
    const QString right = q->options.value(q->correctIndex);
    OptionTile *tile = nullptr;
    QTRY_VERIFY([&] {
        for (OptionTile *t : quiz->findChildren<OptionTile *>())
            if (t->isVisible() && t->text() == right)
                tile = t;
        return tile != nullptr;
    }());
    auto *card = tile->findChild<TapCard *>();
    QTest::mouseClick(card, Qt::LeftButton, {}, card->rect().center());
    QTRY_VERIFY(state->check());
}

} // namespace

class MyCoursesWalkTest : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void learnerEnrolsAndDoesTheHomework();
};

void MyCoursesWalkTest::learnerEnrolsAndDoesTheHomework()
{
    if (QGuiApplication::platformName() != QLatin1String("xcb"))
        QSKIP("runs on a virtual X display (CTest my_courses_walk)");
    CoursesFixture f;
    f.window.hide();
    f.server.setDefault(Reply::ok());
    f.signIn();
    qvtest::LearnerCourseRoutes courses;
    courses.install(f.server);
    qvtest::WalkWindow walk(QStringLiteral("my_courses_walk"), QSize(1000, 900));
    QVERIFY(walk.exposed);
    QWidget *win = &walk.window;
    auto shown = [win](const QString &name) { return qvtest::shown<QWidget>(win, name); };

    // My courses from the side navigation: nothing yet, so the way to the catalogue.
    auto *shell = qobject_cast<MainShell *>(walk.navigator->home());
    QVERIFY(shell);
    shell->openDrawer();
    QTRY_VERIFY(shell->drawer());
    const QString entry = QStringLiteral("entry_wn_home_feature_my_courses");
    // The account section, opened if it is folded.
    if (!qvtest::shown<QAbstractButton>(shell->drawer(), entry))
        qvtest::reachAndTapNamed(shell->drawer(), QStringLiteral("header_wn_sidenav_section_account"));
    QAbstractButton *row = nullptr;
    QTRY_VERIFY((row = qvtest::shown<QAbstractButton>(shell->drawer(), entry)));
    for (QWidget *p = row->parentWidget(); p; p = p->parentWidget())
        if (auto *area = qobject_cast<QScrollArea *>(p))
            area->ensureWidgetVisible(row, 0, 40);
    qvtest::settleEventsAndLayouts();
    walk.snap(QStringLiteral("drawer"));
    qvtest::tap(row);
    MyCoursesPage *mine = nullptr;
    QTRY_VERIFY((mine = qvtest::shown<MyCoursesPage>(win)));
    QTRY_VERIFY(shown(QStringLiteral("myCoursesEmpty")));
    walk.snap(QStringLiteral("my_courses_empty"));

    // The catalogue, the course, the enrolment.
    qvtest::reachAndTapNamed(win, QStringLiteral("myCoursesEmptyButton"));
    QTRY_VERIFY(qvtest::shown<CourseListPage>(win));
    QTRY_COMPARE(visibleCount(win, QStringLiteral("courseCard")), 1);
    walk.snap(QStringLiteral("catalogue"));
    QWidget *card = shown(QStringLiteral("courseCard"));
    QVERIFY(card && card->findChild<PressScale *>());
    qvtest::tap(card->findChild<PressScale *>());
    QTRY_VERIFY(qvtest::shown<CourseDetailPage>(win));
    QTRY_VERIFY(shown(QStringLiteral("courseEnrolButton")));
    walk.snap(QStringLiteral("course_detail"));
    qvtest::reachAndTapNamed(win, QStringLiteral("courseEnrolButton"));
    QTRY_COMPARE(f.server.count("course_enroll"), 1);
    QCOMPARE(f.server.last("course_enroll").json().value("course_id").toInt(), 5);
    QTRY_VERIFY(shown(QStringLiteral("courseOpenMine")));
    walk.snap(QStringLiteral("enrolled"));

    // The course page with its two homework tasks.
    qvtest::reachAndTapNamed(win, QStringLiteral("courseOpenMine"));
    QTRY_VERIFY(qvtest::shown<MyCourseDetailPage>(win));
    QTRY_COMPARE(visibleCount(win, QStringLiteral("homeworkRow")), 2);
    walk.snap(QStringLiteral("course_page"));

    // The homework quiz, answered to the end.
    tapHomeworkRow(win, QStringLiteral("Quiz: Modalverben"));
    HomeworkDetailPage *detail = nullptr;
    QTRY_VERIFY((detail = qvtest::shown<HomeworkDetailPage>(win)));
    qvtest::reachAndTapNamed(win, QStringLiteral("homeworkStartButton"));
    QuizPage *quiz = nullptr;
    QTRY_VERIFY((quiz = qvtest::shown<QuizPage>(win)));
    walk.snap(QStringLiteral("quiz"));
    for (int n = 0; n < 2 && f.server.count("homework_quiz_submit") == 0; ++n) {
        answerRight(quiz);
        if (n == 0)
            walk.snap(QStringLiteral("quiz_answered"));
        QTRY_VERIFY(quiz->bottomBar()->button() && quiz->bottomBar()->button()->isEnabled());
        qvtest::tap(quiz->bottomBar()->button());
        QTRY_VERIFY(f.server.count("homework_quiz_submit") > 0 || quiz->state()->index() > n);
    }
    QTRY_COMPARE(f.server.count("homework_quiz_submit"), 1);
    const QJsonObject sent = f.server.last("homework_quiz_submit").json();
    QCOMPARE(sent.value("session_id").toString(), QStringLiteral("walk-1"));
    QCOMPARE(f.server.count("quiz_answer"), 2);
    QCOMPARE(f.server.last("quiz_answer").json().value("session_id").toString(), QStringLiteral("walk-1"));
    qvtest::settleEventsAndLayouts();
    walk.snap(QStringLiteral("quiz_result"));
    // Back on the homework page, which shows the attempt once the quiz is closed.
    while (walk.navigator->top() != detail && walk.navigator->pop())
        qvtest::settleEventsAndLayouts();
    QTRY_VERIFY(shown(QStringLiteral("homeworkDone")));
    walk.snap(QStringLiteral("quiz_done"));

    // The open answer: written, recorded, sent.
    QVERIFY(walk.navigator->pop());
    qvtest::settleEventsAndLayouts();
    tapHomeworkRow(win, QStringLiteral("Sprich über deine Familie"));
    QTRY_VERIFY(qvtest::shown<HomeworkDetailPage>(win));
    qvtest::reachAndTapNamed(win, QStringLiteral("homeworkAnswerButton"));
    HomeworkAnswerPage *answer = nullptr;
    QTRY_VERIFY((answer = qvtest::shown<HomeworkAnswerPage>(win)));
    QPointer<HomeworkAnswerPage> answerAlive(answer);
    QPlainTextEdit *field = nullptr;
    QTRY_VERIFY((field = qvtest::shown<QPlainTextEdit>(win, QStringLiteral("answerField"))));
    field->setFocus();
    QTest::keyClicks(field, QStringLiteral("Ich habe zwei Schwestern."));
    qvtest::reachAndTapNamed(win, QStringLiteral("recordButton"));
    QTRY_VERIFY(answer->state()->isRecording());
    walk.snap(QStringLiteral("recording"));
    qvtest::reachAndTapNamed(win, QStringLiteral("recordButton"));
    QTRY_VERIFY(answer->state()->recordedPath().has_value());
    walk.snap(QStringLiteral("answer"));
    qvtest::reachAndTapNamed(win, QStringLiteral("sendAnswerButton"));
    QTRY_COMPARE(f.server.count("homework_open_submit"), 1);
    QTRY_VERIFY(!answerAlive);
    QTRY_VERIFY(shown(QStringLiteral("homeworkDetailPage")));
    qvtest::settleEventsAndLayouts();
    walk.snap(QStringLiteral("answer_sent"));

    // Back to My courses, which lists the course now, and into the calendar.
    while (walk.navigator->top() != mine && walk.navigator->pop())
        qvtest::settleEventsAndLayouts();
    QTRY_COMPARE(visibleCount(win, QStringLiteral("myCourseRow")), 1);
    walk.snap(QStringLiteral("my_courses"));
    qvtest::reachAndTapNamed(win, QStringLiteral("myCourseCalendar"));
    QTRY_COMPARE(f.platform.launchedUrls().size(), 1);
    const QString file = QUrl(f.platform.launchedUrls().first()).toLocalFile();
    QVERIFY2(file.endsWith(QStringLiteral(".ics")) && QFile::exists(file), qPrintable(file));
    walk.snap(QStringLiteral("calendar"));
}

QV_TEST(MyCoursesWalkTest)
#include "my_courses_walk_test.moc"
