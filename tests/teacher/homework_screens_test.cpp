// Screenshots (build/screens/tdash_hw_* and tdash_att_*) in Persian, English and German, dark and
// light: the homework tab with quiz and exam cards and an edit form, the analytics with a chosen
// student, the homework form's quiz and exam panels, the question picker with a revealed answer,
// the attendance tab with an expanded session, a roll-call student and the done screen.
#include "support/qv_test.h"
#include "teacher/attendance_tab.h"
#include "teacher/course_homework_tab.h"
#include "teacher/homework_create_page.h"
#include "teacher/question_picker_page.h"
#include "teacher/roll_call_page.h"
#include "teacher/teacher_fixture.h"
#include "ui/theme/palette.h"

#include <QScrollArea>
#include <QScrollBar>

using namespace teachertest;

namespace {

// Starts from the two fields shared by every entry here and copies extra over them.
// QJsonObject::insert replaces an existing key, so extra could also override the id or name.
// Homework results, analytics and attendance all use it, which keeps student 41 the same person
// throughout the pictures.
QJsonObject student(int id, const char *name, const QJsonObject &extra = {})
{
    QJsonObject s {{"student_id", id}, {"name", name}};
    for (auto it = extra.begin(); it != extra.end(); ++it)
        s.insert(it.key(), it.value());
    return s;
}

// Covers three looks of the homework card. Item 1 is a quiz with a pass, a fail and a student with
// 0 attempts and no score. Item 2 is a hidden speaking exam whose students are reviewed, submitted
// and without a status. Item 3 has no due date, results, quiz or exam. The order matters, because
// screens() opens the edit form for index 1.
QJsonArray screenHomework()
{
    return {QJsonObject {{"id", 1}, {"title", "Artikel und Nomen"}, {"skill", "general"}, {"quiz", QJsonObject()},
                {"due_at", "2026-03-10"}, {"description", "۲۰ سؤال از فصل ۲؛ حداقل ۶۰٪ برای قبولی."},
                {"created_at", "2026-02-27 10:00:00"},
                {"student_results", QJsonArray {student(41, "سارا احمدی", {{"attempts_used", 2}, {"best_score_percent", 85}, {"passed", true}}),
                                        student(42, "Reza Karimi", {{"attempts_used", 1}, {"best_score_percent", 40}, {"passed", false}}),
                                        student(43, "مینا رحیمی", {{"attempts_used", 0}})}}},
        QJsonObject {{"id", 2}, {"title", "Sprechen Teil 1"}, {"skill", "sprechen"}, {"is_visible", false},
            {"exam", QJsonObject {{"exam_type", "sprechen"}, {"task_count", 3}}}, {"due_at", "2026-03-12 20:00:00"},
            {"created_at", "2026-02-28 18:00:00"},
            {"student_results", QJsonArray {student(41, "سارا احمدی", {{"status", "reviewed"}}),
                                    student(42, "Reza Karimi", {{"status", "submitted"}}), student(43, "مینا رحیمی")}}},
        QJsonObject {{"id", 3}, {"title", "Ein Brief an Freunde"}, {"skill", "schreiben"}, {"created_at", "2026-03-01 08:00:00"}}};
}

// Student 41 is the only one with an average, topics and homework scores, so that is the id
// screens() selects. Students 42 and 43 carry nothing but a name. The two homework averages, 71
// and 38, lie far apart so that their bars differ clearly.
QJsonObject screenAnalytics()
{
    auto topic = [](const char *fa, const char *en, double avg) {
        return QJsonObject {{"name", fa}, {"name_en", en}, {"name_de", en}, {"avg_score_percent", avg}};
    };
    return {{"homeworks", QJsonArray {QJsonObject {{"title", "Artikel und Nomen"}, {"passed_count", 5}, {"attempted_count", 7}, {"avg_score_percent", 71}},
                              QJsonObject {{"title", "Perfekt"}, {"passed_count", 1}, {"attempted_count", 6}, {"avg_score_percent", 38}}}},
        {"by_category", QJsonArray {topic("گرامر", "Grammar", 66), topic("واژگان", "Vocabulary", 88)}},
        {"students", QJsonArray {student(41, "سارا احمدی", {{"overall_avg_score_percent", 86},
                                                    {"by_category", QJsonArray {topic("گرامر", "Grammar", 80)}},
                                                    {"by_homework", QJsonArray {QJsonObject {{"title", "Perfekt"}, {"best_score_percent", 90}, {"passed", true}}}}}),
                         student(42, "Reza Karimi"), student(43, "مینا رحیمی")}}};
}

// Adds a theme, a background and a reading direction to the teacher fixture. The base constructor
// runs first, so the window already exists when the body changes it.
struct ShotEnv : TeacherEnv {
    ShotEnv(const QString &lang, bool light) : TeacherEnv(QStringLiteral("teacher"), lang)
    {
        // Comes before appPalette() is read below, so the background belongs to the chosen theme
        // and not to the one used before.
        setThemeBrightness(light ? ThemeBrightness::light : ThemeBrightness::dark);
        QPalette pal = window.palette();
        pal.setColor(QPalette::Window, appPalette().background);
        window.setPalette(pal);
        // Makes Qt fill the window with the palette's Window colour before painting, so gaps
        // between widgets take the theme's background.
        window.setAutoFillBackground(true);
        window.setLayoutDirection(lang == QLatin1String("fa") ? Qt::RightToLeft : Qt::LeftToRight);
    }
    // Puts back dark whatever was set before, so a light shot does not colour the next environment
    // or test.
    ~ShotEnv() { setThemeBrightness(ThemeBrightness::dark); }
    // Builds the picture name from the prefix, the name and the theme: "hw_tab" becomes
    // "tdash_hw_tab" in dark and "tdash_hw_tab_light" in light. The language is handed on
    // separately.
    void shot(const QString &name, const QString &lang, bool light, QSize size = QSize(760, 1100))
    {
        // Widgets given to deleteLater() stay in the tree until this event reaches them, and
        // processEvents() alone need not deliver it. Deleting them first also lets the next line
        // handle the layout requests this causes.
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        QCoreApplication::processEvents();
        qvtest::saveScreenshot(&window, QStringLiteral("tdash_") + name + (light ? QStringLiteral("_light") : QString()), lang, size);
    }
};

// A tab shown alone in a scrolling page, as the course page holds it.
QWidget *scrolled(QWidget *tab)
{
    auto *scroll = new QScrollArea;
    // Lets the page follow the width of the viewport; otherwise it would keep its own size
    // whatever size the shot asks for.
    scroll->setWidgetResizable(true);
    scroll->setFrameShape(QFrame::NoFrame);
    auto *box = new QWidget;
    auto *col = new QVBoxLayout(box);
    col->setContentsMargins(20, 20, 20, 20);
    col->addWidget(tab);
    // Takes up the spare height, so a short tab stays at the top and is not stretched over the
    // page.
    col->addStretch(1);
    // Called once the layout is in place, as QScrollArea expects. The scroll area now owns box,
    // and box owns the tab, so the caller's tab pointer is good only while the scroll area lives.
    scroll->setWidget(box);
    return scroll;
}

} // namespace

// One test slot, run for each language and theme. The checks written in it wait for data to arrive
// before a picture is taken; none of them judges the picture.
class HomeworkScreensTest : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void screens_data();
    void screens();
};

// Gives six rows, a dark and a light one for each language, named for example "fa" and "fa light".
void HomeworkScreensTest::screens_data()
{
    QTest::addColumn<QString>("lang");
    QTest::addColumn<bool>("light");
    for (const char *lang : {"fa", "en", "de"}) {
        QTest::newRow(lang) << QString::fromLatin1(lang) << false;
        QTest::newRow((QByteArray(lang) + " light").constData()) << QString::fromLatin1(lang) << true;
    }
}

// Each block has its own environment and closes before the next opens, so server answers, window
// and theme start afresh for every screen.
void HomeworkScreensTest::screens()
{
    QFETCH(QString, lang);
    QFETCH(bool, light);
    {
        ShotEnv env(lang, light);
        // The answers are set before the tab exists, because the tab loads its list without being
        // told to.
        env.api.server.on("homework_list", Reply::ok(screenHomework()));
        env.api.server.on("course_homework_analytics", Reply::ok(screenAnalytics()));
        auto *tab = new CourseHomeworkTab(courseMap(12));
        env.stack->push(scrolled(tab));
        QTRY_VERIFY(tab->state()->homework.has_value());
        env.shot(QStringLiteral("hw_tab"), lang, light, QSize(760, 1500));
        // Index 1 is the hidden speaking exam, which has both a due date and a time to fill the
        // form with.
        tab->state()->startEdit(tab->state()->homework->at(1));
        env.shot(QStringLiteral("hw_edit"), lang, light, QSize(760, 1300));
        // Brings the ordinary card back, so the analytics picture does not contain an open form.
        tab->state()->cancelEdit();
        auto opening = tab->state()->toggleAnalytics();
        QTRY_VERIFY(tab->state()->analytics.has_value());
        // Needs the analytics to be there, hence the wait above.
        tab->state()->selectStudent(41);
        auto *scroll = env.stack->currentWidget()->findChild<QScrollArea *>();
        // Lets the newly added student details be laid out, so the scroll bar's maximum read next
        // includes them.
        QCoreApplication::processEvents();
        if (QScrollArea *outer = qobject_cast<QScrollArea *>(env.stack->currentWidget()))
            outer->verticalScrollBar()->setValue(outer->verticalScrollBar()->maximum());
        Q_UNUSED(scroll);
        env.shot(QStringLiteral("hw_analytics"), lang, light, QSize(760, 1100));
    }
    {
        ShotEnv env(lang, light);
        env.api.server.on("categories", Reply::ok(QJsonArray {QJsonObject {{"id", 5}, {"name_fa", "گرامر"}, {"name_en", "Grammar"}, {"name_de", "Grammatik"}}}));
        env.api.server.on("subcategories", Reply::ok(QJsonArray {QJsonObject {{"name", "آرتیکل"}, {"name_en", "Articles"}, {"name_de", "Artikel"}, {"count", 42}}}));
        env.api.server.on("lesen_quizzes", Reply::ok(QJsonArray {QJsonObject {{"id", 8}, {"level", "A1"}, {"title_fa", "خواندن ۱"}, {"title_en", "Reading 1"}, {"title_de", "Lesen 1"}, {"question_count", 12}}}));
        // Task 82 has an empty title_de, so the panel also has to draw a task without a title.
        env.api.server.on("lesen_quiz_detail", Reply::ok(QJsonObject {{"tasks", QJsonArray {
            QJsonObject {{"id", 81}, {"task_number", 1}, {"title_de", "Anzeigen"}}, QJsonObject {{"id", 82}, {"task_number", 2}, {"title_de", ""}}}}}));
        auto *page = new HomeworkCreatePage(courseMap(12));
        env.stack->push(page);
        HomeworkCreatePageState *s = page->state();
        s->title = QStringLiteral("Wortschatz Kapitel 2");
        s->dueDate = QStringLiteral("2026-03-15");
        // Goes with the lesen answers set up above, from which the exam panel is filled later.
        s->setSkill(QStringLiteral("lesen"));
        env.shot(QStringLiteral("hw_create"), lang, light, QSize(760, 1100));
        // From here each step waits for the list that the next one picks from: categories before
        // category 5, exams before exam 8, tasks before task 81.
        auto quiz = s->toggleQuiz();
        QTRY_VERIFY(s->categoryList.has_value());
        auto category = s->setCategory(5);
        QTRY_VERIFY(s->subcategoryList.has_value());
        s->setSelectionMode(QStringLiteral("manual"));
        s->questionIds = {11, 12, 13};
        // questionIds was assigned directly, which tells nobody, so the signal is sent by hand to
        // make the page show the three chosen questions.
        Q_EMIT s->changed();
        env.shot(QStringLiteral("hw_create_quiz"), lang, light, QSize(760, 1500));
        auto exam = s->toggleExam();
        QTRY_VERIFY(s->examList.has_value());
        auto chosen = s->setExam(8);
        QTRY_VERIFY(s->taskList.has_value());
        s->toggleTask(81);
        env.shot(QStringLiteral("hw_create_exam"), lang, light, QSize(760, 1500));
    }
    {
        ShotEnv env(lang, light);
        // The percentages are the same for every question, even for question 12 with 0 answers;
        // extra adds what sets the kinds apart.
        auto question = [](int id, const char *prompt, int answered, QJsonObject extra) {
            QJsonObject q {{"id", id}, {"prompt_de", prompt}, {"total_answered", answered}, {"percent_correct", 64}, {"percent_wrong", 36}};
            for (auto it = extra.begin(); it != extra.end(); ++it)
                q.insert(it.key(), it.value());
            return q;
        };
        // Claims 45 questions but delivers three, so more exist than are listed. They cover three
        // kinds: options with a correct index, a written answer with the alternatives "bin|war",
        // and an ordering task with neither.
        env.api.server.on("question_bank_browse", Reply::ok(QJsonObject {{"total", 45}, {"questions", QJsonArray {
            question(11, "Der, die oder das: ___ Tisch", 120, {{"subcategory", "Artikel"}, {"options", QJsonArray {"der", "die", "das"}}, {"correct_index", 0}}),
            question(12, "Ich ___ gestern ins Kino gegangen.", 0, {{"accept_answer", "bin|war"}}),
            question(13, "Satz ordnen: gehe / ich / heute / nach Hause", 8, {{"q_type", "order"}})}}}));
        auto *page = new QuestionPickerPage(5, QStringLiteral("A1"), QString(), QString(), {11});
        env.stack->push(page);
        QTRY_COMPARE(page->state()->questionList.size(), 3);
        // Reveals one choice question and one written answer, and leaves question 13 closed for
        // comparison.
        page->state()->toggleRevealed(11);
        page->state()->toggleRevealed(12);
        env.shot(QStringLiteral("hw_picker"), lang, light, QSize(760, 1300));
    }
    {
        ShotEnv env(lang, light);
        // Session 1 has a time and a note, session 2 only a date, so both forms of the row are
        // drawn.
        env.api.server.on("attendance_session_list", Reply::ok(QJsonArray {
            QJsonObject {{"id", 1}, {"session_date", "2026-02-27 18:00:00"}, {"note", "فصل ۳: زمان گذشته"}, {"present_count", 2}, {"absent_count", 1}},
            QJsonObject {{"id", 2}, {"session_date", "2026-02-20"}, {"present_count", 3}, {"absent_count", 0}}}));
        // One student for each state: present with points, absent, and not marked yet, where both
        // status and record_id are null.
        env.api.server.on("attendance_roster", Reply::ok(QJsonArray {
            student(41, "سارا احمدی", {{"status", "present"}, {"points", 5}, {"record_id", 501}}),
            student(42, "Reza Karimi", {{"status", "absent"}, {"points", 0}, {"record_id", 502}}),
            student(43, "مینا رحیمی", {{"status", QJsonValue::Null}, {"points", 0}, {"record_id", QJsonValue::Null}})}));
        auto *tab = new AttendanceTab(courseMap(12));
        env.stack->push(scrolled(tab));
        QTRY_VERIFY(tab->state()->sessions.has_value());
        auto expanding = tab->state()->toggleSession(1);
        QTRY_VERIFY(tab->state()->expandedRoster.has_value());
        env.shot(QStringLiteral("att_tab"), lang, light, QSize(760, 1100));
    }
    {
        ShotEnv env(lang, light);
        // Two students are enough: the first mark leads to the second student, the second mark
        // ends the roll call.
        env.api.server.on("attendance_roster", Reply::ok(QJsonArray {
            student(41, "سارا احمدی", {{"level", "A2"}}), student(42, "Reza Karimi", {{"level", "B1"}})}));
        env.api.server.on("attendance_mark", Reply::ok(QJsonObject {{"ok", true}}));
        auto *page = new RollCallPage(33, QStringLiteral("Deutsch A2 Abendkurs"));
        env.stack->push(page);
        QTRY_VERIFY(page->state()->roster.has_value());
        auto first = page->state()->mark(QStringLiteral("present"));
        // The position moves from 0 to 1 after the first mark, so the picture shows Reza Karimi
        // and not the student just marked.
        QTRY_COMPARE(page->state()->position, 1);
        env.shot(QStringLiteral("att_rollcall"), lang, light, QSize(760, 1000));
        auto second = page->state()->mark(QStringLiteral("absent"));
        QTRY_VERIFY(page->state()->isDone());
        env.shot(QStringLiteral("att_rollcall_done"), lang, light, QSize(760, 900));
    }
}

// The class has Q_OBJECT inside a .cpp file, so the moc output must be included after its
// declaration.
QV_TEST(HomeworkScreensTest)
#include "homework_screens_test.moc"
