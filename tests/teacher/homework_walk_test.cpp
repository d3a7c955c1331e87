// A signed-in teacher on a real X display with the main shell, against the fake server: the
// course list, a course's page, a homework with three hand-picked questions set on the homework
// form, the homework on the homework tab, a roll call of three students and its counts on the
// attendance tab. Run by CTest on a virtual display (homework_walk); skipped elsewhere. Screens:
// build/screens/homework_walk_*_en.png.
#include "shell/main_shell.h"
#include "support/fixtures/teacher_routes.h"
#include "support/qv_test.h"
#include "support/walk_window.h"
#include "support/widget_steps.h"
#include "teacher/attendance_tab.h"
#include "teacher/course_homework_tab.h"
#include "teacher/dash_controls.h"
#include "teacher/homework_create_page.h"
#include "teacher/question_picker_page.h"
#include "teacher/roll_call_page.h"
#include "teacher/teacher_course_page.h"
#include "teacher/teacher_courses_page.h"
#include "teacher/teacher_fixture.h"
#include "ui/kit/app_button.h"
#include "ui/kit/elements.h"
#include "ui/kit/press_controls.h"

#include <QAbstractButton>
#include <QComboBox>
#include <QScrollArea>
#include <memory>

using namespace teachertest;

namespace {

// Taps the pill of the course page's tab bar that has that value.
void tapCourseTab(QWidget *root, int index)
{
    // QVERIFY and QTRY_VERIFY return from the function they stand in, which is why this helper
    // returns void and hands nothing back.
    PillTabBar *tabs = nullptr;
    // QTRY_VERIFY evaluates its expression again until it holds or times out, so the assignment
    // inside leaves tabs at the widget found by the last try.
    QTRY_VERIFY((tabs = qvtest::shown<PillTabBar>(root, QStringLiteral("courseTabs"))));
    // Goes through all ancestors instead of stopping at the first scroll area, so the bar also
    // comes into view where scroll areas are nested. 40 is the vertical margin kept around it.
    for (QWidget *p = tabs->parentWidget(); p; p = p->parentWidget())
        if (auto *area = qobject_cast<QScrollArea *>(p))
            area->ensureWidgetVisible(tabs, 0, 40);
    qvtest::settleEventsAndLayouts();
    // Read only after the layouts have settled, as scrolling may move things. The rectangles are
    // used in the bar's own coordinates, which is what mouseClick expects; index counts from 0.
    const QList<QRectF> rects = tabs->pillRects();
    QVERIFY(index < rects.size());
    QTest::mouseClick(tabs, Qt::LeftButton, {}, rects.at(index).center().toPoint());
}

// Picks the item with that data in a shown combo box, as a user does with the keyboard.
void pickInDropdown(QWidget *root, const QString &name, const QString &value)
{
    QComboBox *box = nullptr;
    QTRY_VERIFY((box = qvtest::shown<QComboBox>(root, name)));
    // findData looks once and gives -1 if no item holds the value, so a caller has to wait for the
    // items to be loaded first.
    const int index = box->findData(value);
    QVERIFY(index >= 0);
    box->setFocus();
    // setCurrentIndex alone does not emit activated, which Qt keeps for a choice made by the user.
    // It is emitted by hand so that code listening to that signal runs too.
    box->setCurrentIndex(index);
    Q_EMIT box->activated(index);
}

} // namespace

class HomeworkWalkTest : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void teacherSetsHomeworkAndTakesRollCall();
};

void HomeworkWalkTest::teacherSetsHomeworkAndTakesRollCall()
{
    // The platform is checked before anything is built, so on another platform the test ends here
    // with no window or server set up.
    if (QGuiApplication::platformName() != QLatin1String("xcb"))
        QSKIP("runs on a virtual X display (CTest homework_walk)");
    // The walk has a window of its own, so the fixture's window is hidden. The fixture's server
    // stays in use: it gets the routes and its request counts are checked below.
    TeacherEnv env;
    env.window.hide();
    qvtest::TeacherCourseRoutes courses;
    courses.install(env.api.server);
    qvtest::WalkWindow walk(QStringLiteral("homework_walk"), QSize(1000, 900));
    QVERIFY(walk.exposed);
    QWidget *win = &walk.window;
    auto shown = [win](const QString &name) { return qvtest::shown<QWidget>(win, name); };

    // The course list, then the course.
    auto *list = new TeacherCoursesPage;
    // The result is kept in a variable so that it lives until the end of the test.
    auto opening = pushPage(walk.navigator->home(), list);
    QTRY_VERIFY(qvtest::shown<TeacherCoursesPage>(win));
    QTRY_COMPARE(list->findChildren<QWidget *>(QStringLiteral("courseCard")).size(), 1);
    walk.snap(QStringLiteral("courses"));
    QWidget *card = list->findChild<QWidget *>(QStringLiteral("courseCard"));
    QVERIFY(card);
    qvtest::tap(card->findChild<PressScale *>());
    TeacherCoursePage *page = nullptr;
    QTRY_VERIFY((page = qvtest::shown<TeacherCoursePage>(win)));

    // The homework tab and its form.
    tapCourseTab(win, 2);
    CourseHomeworkTab *homeworkTab = nullptr;
    QTRY_VERIFY((homeworkTab = qvtest::shown<CourseHomeworkTab>(win)));
    // The first homework_list reply must be in before a homework is added; the count of 2 further
    // down is this load plus the one after creating.
    QTRY_VERIFY(homeworkTab->state()->homework.has_value());
    qvtest::reachAndTapNamed(win, QStringLiteral("addHomework"));
    HomeworkCreatePage *form = nullptr;
    QTRY_VERIFY((form = qvtest::shown<HomeworkCreatePage>(win)));
    qvtest::reachAndTapNamed(win, QStringLiteral("createTitleField"));
    QTest::keyClicks(shown(QStringLiteral("createTitleField")), QStringLiteral("Artikel der die das"));
    qvtest::reachAndTapNamed(win, QStringLiteral("quizSwitch"));
    // The categories must have arrived before the pick, since pickInDropdown waits for the box but
    // not for its items.
    QTRY_VERIFY(form->state()->categoryList.has_value());
    pickInDropdown(win, QStringLiteral("categoryDropdown"), QStringLiteral("5"));
    QTRY_VERIFY(form->state()->subcategoryList.has_value());
    qvtest::reachAndTapNamed(win, QStringLiteral("modeManual"));
    qvtest::reachAndTapNamed(win, QStringLiteral("chooseQuestions"));
    QuestionPickerPage *picker = nullptr;
    QTRY_VERIFY((picker = qvtest::shown<QuestionPickerPage>(win)));
    QTRY_COMPARE(picker->state()->questionList.size(), 4);
    // The ids are deliberately out of ascending order: the later checks expect 33, 31, 34, so a
    // list sorted to 31, 33, 34 would fail.
    for (int id : {33, 31, 34}) {
        QWidget *target = nullptr;
        // The cards are looked up again for each id, so no card pointer is carried over a change
        // of the selection. Hidden cards are also found by findChildren and have to be left out.
        for (QWidget *c : picker->findChildren<QWidget *>(QStringLiteral("pickerCard")))
            if (c->isVisible() && c->property("questionId").toLongLong() == id)
                target = c;
        QVERIFY(target);
        QWidget *tick = target->findChild<QWidget *>(QStringLiteral("pickerTick"));
        for (QWidget *p = tick->parentWidget(); p; p = p->parentWidget())
            if (auto *area = qobject_cast<QScrollArea *>(p))
                area->ensureWidgetVisible(tick, 0, 40);
        qvtest::settleEventsAndLayouts();
        // Waiting for exactly one more selected id shows that this tap was taken as a selection
        // before the next card is searched.
        const int before = int(picker->state()->selectedIds.size());
        qvtest::tap(tick);
        QTRY_COMPARE(int(picker->state()->selectedIds.size()), before + 1);
        qvtest::settleEventsAndLayouts();
    }
    walk.snap(QStringLiteral("picker"));
    qvtest::reachAndTapNamed(win, QStringLiteral("pickerConfirm"));
    // The list stands in parentheses because the preprocessor would otherwise split the macro's
    // arguments at the commas inside the braces.
    QTRY_COMPARE(form->state()->questionIds, (QList<qint64> {33, 31, 34}));
    qvtest::settleEventsAndLayouts();
    walk.snap(QStringLiteral("form"));
    qvtest::reachAndTapNamed(win, QStringLiteral("createAdd"));
    QTRY_COMPARE(env.api.server.count(QStringLiteral("homework_create")), 1);
    QCOMPARE(env.api.server.last(QStringLiteral("homework_create")).json().value("quiz_question_ids").toArray(),
        (QJsonArray {33, 31, 34}));
    QTRY_VERIFY(qvtest::shown<CourseHomeworkTab>(win));
    QTRY_COMPARE(env.api.server.count(QStringLiteral("homework_list")), 2);
    // The optional is tested before its size is read, since the check is repeated while the list
    // may still be loading.
    QTRY_VERIFY(homeworkTab->state()->homework && homeworkTab->state()->homework->size() == 1);
    qvtest::settleEventsAndLayouts();
    walk.snap(QStringLiteral("homework_tab"));

    // The attendance tab and a roll call of three students.
    tapCourseTab(win, 3);
    AttendanceTab *attendance = nullptr;
    QTRY_VERIFY((attendance = qvtest::shown<AttendanceTab>(win)));
    QTRY_VERIFY(attendance->state()->sessions.has_value());
    qvtest::reachAndTapNamed(win, QStringLiteral("takeAttendance"));
    RollCallPage *roll = nullptr;
    QTRY_VERIFY((roll = qvtest::shown<RollCallPage>(win)));
    QTRY_VERIFY(roll->state()->roster.has_value());
    // The position goes from 0 to 3, one step per answer. Two present and one absent give the
    // counts 2 and 1 checked on the attendance tab.
    for (const char *answer : {"rollCallPresent", "rollCallAbsent", "rollCallPresent"}) {
        const int before = roll->state()->position;
        if (before == 0)
            walk.snap(QStringLiteral("rollcall"));
        qvtest::reachAndTapNamed(win, QString::fromLatin1(answer));
        QTRY_COMPARE(roll->state()->position, before + 1);
    }
    QTRY_VERIFY(shown(QStringLiteral("rollCallDone")));
    walk.snap(QStringLiteral("rollcall_done"));
    qvtest::reachAndTapNamed(win, QStringLiteral("rollCallClose"));
    QTRY_VERIFY(qvtest::shown<AttendanceTab>(win));
    // The order of the conditions matters: first() may be called only on a list that is there and
    // not empty.
    QTRY_VERIFY(attendance->state()->sessions && !attendance->state()->sessions->isEmpty()
        && attendance->state()->sessions->first().value("present_count").toInt() == 2);
    qvtest::settleEventsAndLayouts();
    QLabel *present = nullptr;
    QTRY_VERIFY((present = qvtest::shown<QLabel>(win, QStringLiteral("sessionPresent"))));
    // The space after the digit belongs to the check: without it a count of 20 would pass as 2.
    QTRY_VERIFY(present->text().startsWith(QStringLiteral("2 ")));
    QTRY_VERIFY(qvtest::shown<QLabel>(win, QStringLiteral("sessionAbsent"))->text().startsWith(QStringLiteral("1 ")));
    walk.snap(QStringLiteral("attendance"));
}

// The class with Q_OBJECT is declared in a .cpp file, so its moc output has to be included here,
// after the class.
QV_TEST(HomeworkWalkTest)
#include "homework_walk_test.moc"
