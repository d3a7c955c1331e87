// Screenshots of the course screens in Persian, English and German, dark and light: the catalogue,
// the course page in each action state, my courses, a course with its homework, homework detail for
// each kind, the answer page with a recording and feedback, the quiz review and the teachers.
#include "courses/courses_pages.h"
#include "courses/homework_pages.h"
#include "courses_fixture.h"
#include "shell/app_theme.h"
#include "support/qv_test.h"
#include "support/test_env.h"
#include "support/widget_steps.h"
#include "ui/kit/app_button.h"
#include "ui/theme/palette.h"
#include "ui/ui_language.h"

#include <QScrollArea>
#include <QScrollBar>

using namespace coursetest;

namespace {

// The bio exists in the three languages of the run, so each picture can show its own. The same
// record serves the course, the teacher list and the profile.
QJsonObject shotTeacher()
{
    return QJsonObject { { "id", 3 }, { "name", "Anna Berger" }, { "lang", "de" }, { "overall_rating", 92 },
        { "bio_fa", "معلم آلمانی با ده سال تجربه در آموزش آنلاین." },
        { "bio_en", "German teacher with ten years online." },
        { "bio_de", "Deutschlehrerin mit zehn Jahren Erfahrung online." }, { "telegram", "@anna_b" },
        { "whatsapp", "+49 151 234" }, { "course_count", 2 } };
}

// 12 places with 9 enrolled leave 3 free, and there is no my_status, so the bare course is open
// for enrolment. Keys in extra replace these values.
QJsonObject shotCourse(const QJsonObject &extra = {})
{
    QJsonObject c { { "id", 5 }, { "title", "Deutsch A2 – Alltag und Beruf" }, { "lang", "de" }, { "level", "A2" },
        { "format", "group" }, { "capacity", 12 }, { "enrolled_count", 9 }, { "duration_minutes", 90 },
        { "recurrence", "weekly" }, { "schedule_text", "Mo + Mi 18:00" }, { "price_info", "1.200.000 تومان" },
        { "homework_count", 6 }, { "session_count", 14 },
        { "description", "Sprechen, Hören und Schreiben für den Alltag." }, { "teacher_name", "Anna Berger" },
        { "teacher", shotTeacher() } };
    for (auto it = extra.begin(); it != extra.end(); ++it)
        c.insert(it.key(), it.value());
    return c;
}

// One homework of each kind: id 1 carries a quiz object, id 2 an exam object and id 3 neither,
// just a submission already reviewed. The test opens the detail pages by these ids, so they have
// to stay in step.
QJsonArray shotHomework()
{
    return QJsonArray {
        QJsonObject { { "id", 1 }, { "title", "Quiz: Modalverben" }, { "skill", "grammatik" },
            { "due_at", "2024-05-10 23:59:00" },
            { "quiz", QJsonObject { { "question_count", 10 }, { "pass_percent", 60 }, { "max_attempts", 1 } } },
            { "my_attempts_used", 1 }, { "my_can_attempt", false }, { "my_best_score_percent", 72 },
            { "my_passed", false } },
        QJsonObject { { "id", 2 }, { "title", "Lesen A2 – Modellsatz 1" }, { "skill", "lesen" },
            { "exam",
                QJsonObject { { "exam_type", "lesen" }, { "title_de", "Lesen A2" }, { "title_fa", "خواندن A2" },
                    { "title_en", "Reading A2" }, { "level", "A2" }, { "task_count", 3 }, { "max_attempts", 2 } } },
            { "my_best_score_percent", 80 } },
        QJsonObject { { "id", 3 }, { "title", "Sprich über deine Familie" }, { "skill", "sprechen" },
            { "due_at", "2024-05-12" }, { "description", "Nimm eine Minute auf: Wer ist in deiner Familie?" },
            { "my_open_submission",
                QJsonObject { { "status", "reviewed" }, { "text_answer", "Ich habe zwei Brüder." },
                    { "audio_url", "/uploads/a.m4a" }, { "feedback_text", "Sehr gut! Achte auf die Endungen." },
                    { "feedback_audio_url", "/uploads/fb.m4a" } } } },
    };
}

} // namespace

// The slot itself compares no pictures; what it checks is that pages finish loading and the
// recorder reaches each state in time.
class CourseScreensTest : public QObject {
    Q_OBJECT
private Q_SLOTS:
    // Expected texts of the tables are looked up in English, as the fixtures show them.
    void initTestCase() { setUiLanguageCode(QStringLiteral("en")); }
    void shots_data();
    void shots();
};

// Three languages times two brightness values give 6 rows, each of which runs the whole tour of
// screens.
void CourseScreensTest::shots_data()
{
    QTest::addColumn<QString>("lang");
    QTest::addColumn<bool>("dark");
    for (const char *lang : { "fa", "en", "de" }) {
        QTest::newRow(qPrintable(QStringLiteral("%1 dark").arg(lang))) << QString::fromLatin1(lang) << true;
        QTest::newRow(qPrintable(QStringLiteral("%1 light").arg(lang))) << QString::fromLatin1(lang) << false;
    }
}

void CourseScreensTest::shots()
{
    QFETCH(QString, lang);
    QFETCH(bool, dark);
    // buildAppTheme takes no brightness, so the global setting has to be in place before it and
    // before any page is built.
    setThemeBrightness(dark ? ThemeBrightness::dark : ThemeBrightness::light);
    {
        // The fixture switches the interface to lang and its destructor goes back to English; the
        // block makes it end before the brightness is reset.
        CoursesFixture f(lang);
        f.signIn(7, "teacher");
        const AppTheme theme = buildAppTheme();
        f.window.setPalette(theme.palette);
        f.window.setStyleSheet(theme.styleSheet);
        f.window.setAutoFillBackground(true);
        f.layout->setContentsMargins(0, 0, 0, 0);
        // Persian reads from right to left; the child widgets take the direction from the window.
        f.window.setLayoutDirection(lang == "fa" ? Qt::RightToLeft : Qt::LeftToRight);
        const QSize size(820, 1000);
        const QString suffix = dark ? QStringLiteral("_dark") : QStringLiteral("_light");
        // Takes one picture and then removes the page again, so the stack is back at its base for
        // the next screen and the page must not be used after the call.
        auto shot = [&](QWidget *page, const QString &name) {
            // Lets pending layout and paint events run first, so the picture shows the settled
            // page.
            QCoreApplication::processEvents();
            for (QScrollArea *area : page->findChildren<QScrollArea *>())
                area->verticalScrollBar()->setValue(0);
            qvtest::saveScreenshot(&f.window, QStringLiteral("course_") + name + suffix, lang, size);
            f.stack->pop();
            // Deferred deletions wait for the event loop to return, which does not happen within
            // this slot, so they are sent by hand before the next page opens.
            QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        };

        // The three cards cover three cases: 3 places left and already accepted, 1 of 1 taken and
        // so full, and a null capacity, which means no limit.
        f.server.on("courses",
            Reply::ok(QJsonArray { shotCourse({ { "my_status", "accepted" } }),
                shotCourse({ { "id", 6 }, { "title", "Deutsch B1 privat" }, { "level", "B1" }, { "format", "private" },
                    { "capacity", 1 }, { "enrolled_count", 1 } }),
                shotCourse({ { "id", 7 }, { "title", "Prüfungstraining ÖSD B2" }, { "level", "B2" },
                    { "capacity", QJsonValue() } }) }));
        shot(f.open(new CourseListPage), "catalogue");

        // Each state is the base course with a small change; a capacity of 9 equals the 9 enrolled
        // and makes it full.
        const QList<std::pair<QString, QJsonObject>> states { { "detail_enrol", {} },
            { "detail_full", { { "capacity", 9 } } }, { "detail_accepted", { { "my_status", "accepted" } } },
            { "detail_pending", { { "my_status", "pending" } } }, { "detail_mine", { { "is_mine", true } } } };
        for (const auto &[name, extra] : states) {
            f.server.on("course_detail", Reply::ok(shotCourse(extra)));
            shot(f.open(new CourseDetailPage(5)), name);
        }

        QJsonObject accepted { { "course_id", 5 }, { "title", "Deutsch A2 – Alltag und Beruf" }, { "lang", "de" },
            { "level", "A2" }, { "status", "accepted" }, { "teacher_name", "Anna Berger" },
            { "schedule_text", "Mo + Mi 18:00" }, { "start_at", "2024-05-06 18:00" },
            { "description", "Sprechen, Hören und Schreiben für den Alltag." } };
        // The two lists have different shapes: a student's entry has course_id and status, a
        // teacher's has id and the counts of accepted and pending learners.
        f.server.on("my_courses",
            Reply::ok(QJsonObject {
                { "as_student",
                    QJsonArray { accepted,
                        QJsonObject { { "course_id", 6 }, { "title", "Deutsch B1 privat" }, { "lang", "de" },
                            { "level", "B1" }, { "status", "waitlisted" }, { "teacher_name", "Jonas" } } } },
                { "as_teacher",
                    QJsonArray { QJsonObject { { "id", 9 }, { "title", "Mein Abendkurs A1" }, { "level", "A1" },
                        { "accepted_count", 7 }, { "pending_count", 2 } } } } }));
        shot(f.open(new MyCoursesPage), "my_courses");

        // This list is the one reply registered for homework, so the course page, the three detail
        // pages and the answer page all open on it.
        f.server.on("homework_list", Reply::ok(shotHomework()));
        f.server.on("course_announcements",
            Reply::ok(QJsonArray {
                QJsonObject { { "message", "Am Montag fällt der Kurs aus. Wir holen ihn am Freitag nach." },
                    { "created_at", "2024-05-01 10:00:00" } } }));
        shot(f.open(new MyCourseDetailPage(5)), "course_page");
        shot(f.open(new HomeworkDetailPage(5, 1)), "homework_quiz");
        shot(f.open(new HomeworkDetailPage(5, 2)), "homework_exam");
        shot(f.open(new HomeworkDetailPage(5, 3)), "homework_open");

        // One button both starts and stops the recorder, so the second tap has to wait until
        // recording has begun, and the picture until the finished file has a path.
        auto *answer = f.open(new HomeworkAnswerPage(5, 3));
        qvtest::tap(qvtest::shown<AppButton>(answer, "recordButton"));
        QTRY_VERIFY(answer->state()->isRecording());
        qvtest::tap(qvtest::shown<AppButton>(answer, "recordButton"));
        QTRY_VERIFY(answer->state()->recordedPath().has_value());
        shot(answer, "answer");

        // Question 1 is answered wrongly, index 1 musst instead of 0 muss, and question 2 is
        // skipped, so the review shows both outcomes.
        f.server.on("homework_quiz_result",
            Reply::ok(QJsonObject {
                { "questions",
                    QJsonArray { QJsonObject { { "id", 1 }, { "prompt_de", "Ich ___ heute arbeiten." },
                                     { "options", QJsonArray { "muss", "musst", "müssen" } }, { "correct_index", 0 },
                                     { "explanation_fa", "با «ich» فعل «muss» می‌آید." },
                                     { "explanation_en", "With ich the verb is muss." },
                                     { "explanation_de", "Mit ich heißt es muss." } },
                        QJsonObject { { "id", 2 }, { "q_type", "fill" }, { "prompt_de", "Das ist ___ Haus." },
                            { "accept_answer", "das|ein" } } } },
                { "answers",
                    QJsonArray { QJsonObject { { "question_id", 1 }, { "chosen", 1 } },
                        QJsonObject { { "question_id", 2 }, { "skipped", true } } } } }));
        shot(f.open(new CourseQuizReviewPage(1)), "quiz_review");

        // The second teacher has no bio, rating or contacts, so the list is also pictured with a
        // sparse entry.
        f.server.on("teachers",
            Reply::ok(QJsonArray {
                shotTeacher(), QJsonObject { { "id", 4 }, { "name", "Jonas Weber" }, { "lang", "de" } } }));
        shot(f.open(new TeachersPage), "teachers");
        f.server.on("teacher_profile",
            Reply::ok(QJsonObject { { "teacher", shotTeacher() }, { "courses", QJsonArray { shotCourse() } } }));
        shot(f.open(new TeacherProfilePage(3)), "teacher_profile");
    }
    // The brightness is global and would carry over to later tests; it is restored once the
    // fixture and its window are gone.
    setThemeBrightness(ThemeBrightness::light);
}

QV_TEST(CourseScreensTest)
#include "course_screens_test.moc"
