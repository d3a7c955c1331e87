// Screenshots (build/screens/tdash_review_*) in Persian, English and German, dark and light: the
// review queue in both scopes and tabs, a speaking review with two tasks and earlier feedback, a
// writing review cut into tasks, an open homework's unfolded answers with a form and a reviewed
// card, and the feedback recorder while it records.
#include "review_fixture.h"
#include "support/qv_test.h"
#include "support/screen_checks.h"
#include "teacher/open_review_button.h"
#include "core/recording_take.h"
#include "teacher/dash_controls.h"
#include "teacher/review_queue_page.h"
#include "teacher/submission_review_pages.h"
#include "ui/theme/palette.h"

#include <QScrollArea>

using namespace teachertest;

namespace {

// Shows the review pages with canned replies and saves a picture of each state; the checks only
// make sure that a page has loaded, or is recording, before its picture is taken. The environment
// sets brightness, palette and layout direction once for its window, and each group of pictures
// gets a new one, so no replies or pages carry over. Replies are always set before the page that
// asks for them is shown. Since the brightness is shared by the whole program, it is put back to
// dark when an environment goes away.
struct ReviewShotEnv : ReviewEnv {
    // The brightness comes first because appPalette() is read right after it for the window's
    // background. Only Persian is laid out from right to left.
    ReviewShotEnv(const QString &lang, bool light) : ReviewEnv(lang)
    {
        setThemeBrightness(light ? ThemeBrightness::light : ThemeBrightness::dark);
        QPalette pal = window.palette();
        pal.setColor(QPalette::Window, appPalette().background);
        window.setPalette(pal);
        window.setAutoFillBackground(true);
        window.setLayoutDirection(lang == QLatin1String("fa") ? Qt::RightToLeft : Qt::LeftToRight);
    }
    // Runs as well when a failed check returns early from the test, so a light row cannot change
    // the pictures after it.
    ~ReviewShotEnv() { setThemeBrightness(ThemeBrightness::dark); }
    // The light version differs in the file name only: "queue_mock_sprechen" becomes
    // "tdash_review_queue_mock_sprechen_light", while dark has no suffix. The language is handed
    // over separately.
    void shot(const QString &name, const QString &lang, bool light, QSize size = QSize(760, 1100))
    {
        // Switching a tab or filling a list leaves layout work pending; without this the picture
        // could catch the page half built.
        qvtest::settleEventsAndLayouts();
        qvtest::saveScreenshot(
            &window, QStringLiteral("tdash_review_") + name + (light ? QStringLiteral("_light") : QString()), lang, size);
    }
};

// As in the queue, an empty course also empties the homework title and makes the entry mock work.
QJsonObject shotSubmission(int id, const char *name, const char *course, const char *status, const char *at,
    const QJsonArray &feedback = {})
{
    return {{"id", id}, {"user_name", name}, {"title_fa", "آزمون آزمایشی B1"}, {"title_en", "Mock exam B1"},
        {"title_de", "Modelltest B1"}, {"course_title", course}, {"homework_title", *course ? "تکلیف هفته‌ی ۳" : ""},
        {"status", status}, {"submitted_at", at}, {"feedback", feedback}};
}

// Pass QJsonValue::Undefined as taskId for feedback that belongs to no single task; the key is
// then left out altogether. Without an audio address the feedback has text only.
QJsonObject shotFeedback(QJsonValue taskId, const char *text, const char *audio = "")
{
    QJsonObject f {{"reviewer_name", "Frau Weber"}, {"created_at", "2026-02-28 18:30:00"}, {"feedback_text", text},
        {"feedback_audio_url", audio}};
    if (!taskId.isUndefined())
        f.insert("task_id", taskId);
    return f;
}

// Gives each scope and tab something to show: courses has three speaking entries and one in
// writing, mock has one of each. Call it before the page is pushed.
void routeQueue(qvtest::FakeApiServer &server)
{
    server.on("sprechen_submissions",
        Reply::ok(QJsonArray {shotSubmission(1, "سارا احمدی", "", "submitted", "2026-03-01 08:10:00"),
            shotSubmission(2, "Reza Karimi", "Deutsch A2 Abendkurs", "submitted", "2026-02-28 21:00:00"),
            shotSubmission(3, "مینا رحیمی", "Deutsch A2 Abendkurs", "reviewed", "2026-02-25 10:00:00",
                {shotFeedback(5, "تلفظ عالی بود.")})}));
    server.on("writing_submissions",
        Reply::ok(QJsonArray {shotSubmission(11, "نیکا مرادی", "", "submitted", "2026-02-27 09:00:00"),
            shotSubmission(12, "Omid Rahimi", "Deutsch B1", "reviewed", "2026-02-20 09:00:00",
                {shotFeedback(8, "Gut strukturiert.")})}));
    // This speaking answer belongs to a course, so it joins the courses list between the waiting
    // submission and the reviewed one.
    server.on("homework_open_review_queue",
        Reply::ok(QJsonArray {QJsonObject {{"user_name", "تارا صادقی"}, {"skill", "sprechen"}, {"status", "submitted"},
            {"submitted_at", "2026-02-28 12:00:00"}, {"homework_title", "Über mich"}, {"course_title", "Deutsch A2 Abendkurs"},
            {"course_id", 12}}}));
}

// The id 41 must match the one the review page is opened with. Feedback exists for task 5 only, so
// the picture shows one task with earlier feedback and one without.
QJsonObject shotSpeaking()
{
    auto rec = [](int number, int id, const char *title, const char *fa, const char *transcript) {
        return QJsonObject {{"task_number", number}, {"task_id", id}, {"task_title_de", title}, {"task_instructions_fa", fa},
            {"audio_url", "https://cdn.example.org/rec.m4a"}, {"transcript", transcript}};
    };
    return {{"id", 41}, {"user_name", "سارا احمدی"}, {"title_fa", "آزمون صحبت کردن B1"}, {"title_en", "Speaking B1"},
        {"title_de", "Sprechen B1"}, {"homework_title", "تکلیف هفته‌ی ۳"}, {"course_title", "Deutsch A2 Abendkurs"},
        {"submitted_at", "2026-02-28 20:00:00"},
        {"recordings", QJsonArray {rec(1, 5, "Sich vorstellen", "خودت را در یک دقیقه معرفی کن.",
                                       "Ich heiße Sara, ich komme aus Teheran und wohne seit zwei Jahren in Köln."),
                           rec(2, 6, "Ein Bild beschreiben", "تصویر را توصیف کن.", "Auf dem Bild sehe ich einen Markt.")}},
        {"feedback", QJsonArray {shotFeedback(5, "تلفظ خوب بود؛ روی «ü» بیشتر کار کن.", "https://cdn.example.org/f.m4a")}}};
}

// Opened by its id, 31. The answer is one text whose "--- Aufgabe 1 ---" and "--- Aufgabe 2 ---"
// lines carry the same numbers as the tasks, so it can be cut into one part for each.
QJsonObject shotWriting()
{
    auto task = [](int number, int id, const char *title, const char *fa) {
        return QJsonObject {{"task_number", number}, {"task_id", id}, {"title_de", title}, {"instructions_fa", fa}};
    };
    // The first feedback names task 8, which is Aufgabe 1; the second names none and so covers the
    // case of a remark on the whole work.
    return {{"id", 31}, {"user_name", "Reza Karimi"}, {"title_fa", "آزمون نوشتن B1"}, {"title_en", "Writing B1"},
        {"title_de", "Schreiben B1"}, {"submitted_at", "2026-02-27 09:00:00"},
        {"text_answer", "--- Aufgabe 1 ---\nLiebe Anna,\nvielen Dank für deine Einladung. Leider kann ich am Samstag nicht kommen.\n\n"
                        "--- Aufgabe 2 ---\nSehr geehrte Damen und Herren,\nich interessiere mich für den Sprachkurs."},
        {"tasks", QJsonArray {task(1, 8, "Eine E-Mail an eine Freundin", "به دوستت ایمیل بنویس و دعوتش را رد کن."),
                      task(2, 9, "Eine formelle Anfrage", "یک درخواست رسمی بنویس.")}},
        {"feedback", QJsonArray {shotFeedback(8, "Schöne Anrede, aber der Schluss fehlt."),
                         shotFeedback(QJsonValue::Undefined, "در کل خوب بود.")}}};
}

// A widget shown alone in a scrolling page, as the course page holds its tab.
QWidget *reviewScrolled(QWidget *content)
{
    auto *scroll = new QScrollArea;
    // Lets the inner box follow the width of the view; otherwise it would keep its own preferred
    // size and the cards would not fill the page.
    scroll->setWidgetResizable(true);
    scroll->setFrameShape(QFrame::NoFrame);
    auto *box = new QWidget;
    auto *col = new QVBoxLayout(box);
    col->setContentsMargins(20, 20, 20, 20);
    col->addWidget(content);
    // Takes up the spare height, so the content stays at the top instead of being stretched.
    col->addStretch(1);
    // The scroll area takes ownership of the box, and with it of the content. The box needs its
    // layout before this call, or its widgets may not show.
    scroll->setWidget(box);
    return scroll;
}

} // namespace

class ReviewScreensTest : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void screens_data();
    void screens();
};

// Three languages in two brightnesses give six rows, such as "fa" and "fa light".
void ReviewScreensTest::screens_data()
{
    QTest::addColumn<QString>("lang");
    QTest::addColumn<bool>("light");
    for (const char *lang : {"fa", "en", "de"}) {
        QTest::newRow(lang) << QString::fromLatin1(lang) << false;
        // The joined name exists only until the end of this statement, which is enough because
        // newRow keeps a copy.
        QTest::newRow((QByteArray(lang) + " light").constData()) << QString::fromLatin1(lang) << true;
    }
}

// Each row saves eight pictures. A check that fails ends the row there, so the pictures after it
// are not written.
void ReviewScreensTest::screens()
{
    QFETCH(QString, lang);
    QFETCH(bool, light);
    {
        ReviewShotEnv env(lang, light);
        routeQueue(env.api.server);
        auto *page = env.push(new ReviewQueuePage);
        QTRY_VERIFY(page->state()->loaded());
        // The page starts on courses and speaking, so the first picture needs no switch. The three
        // after it change one setting at a time on the lists already loaded.
        env.shot(QStringLiteral("queue_courses_sprechen"), lang, light, QSize(760, 900));
        page->state()->setTab(QStringLiteral("schreiben"));
        env.shot(QStringLiteral("queue_courses_schreiben"), lang, light, QSize(760, 900));
        page->state()->setScope(QStringLiteral("mock"));
        env.shot(QStringLiteral("queue_mock_schreiben"), lang, light, QSize(760, 900));
        page->state()->setTab(QStringLiteral("sprechen"));
        env.shot(QStringLiteral("queue_mock_sprechen"), lang, light, QSize(760, 900));
    }
    {
        ReviewShotEnv env(lang, light);
        env.api.server.on("sprechen_submissions", Reply::ok(QJsonArray {shotSpeaking()}));
        auto *page = env.push(new SpeakingReviewPage(41));
        QTRY_VERIFY(page->state()->submission);
        env.shot(QStringLiteral("speaking"), lang, light, QSize(760, 1700));
    }
    {
        ReviewShotEnv env(lang, light);
        env.api.server.on("writing_submissions", Reply::ok(QJsonArray {shotWriting()}));
        auto *page = env.push(new WritingReviewPage(31));
        QTRY_VERIFY(page->state()->submission);
        env.shot(QStringLiteral("writing"), lang, light, QSize(760, 1700));
    }
    {
        ReviewShotEnv env(lang, light);
        // The three students cover the three states of a card: submitted with a form to fill in,
        // reviewed with its feedback, and pending with no answer yet.
        env.api.server.on("homework_open_review_list",
            Reply::ok(QJsonArray {QJsonObject {{"name", "سارا احمدی"}, {"student_id", 41}, {"status", "submitted"},
                                      {"submission_id", 90}, {"text_answer", "Ich heiße Sara und ich lerne seit einem Jahr Deutsch."},
                                      {"audio_url", "https://cdn.example.org/a.m4a"}},
                QJsonObject {{"name", "Reza Karimi"}, {"student_id", 42}, {"status", "reviewed"}, {"submission_id", 91},
                    {"text_answer", "Mein Hobby ist Fußball."}, {"feedback_text", "خیلی خوب! جمله‌ی دوم را کامل‌تر کن."}},
                QJsonObject {{"name", "مینا رحیمی"}, {"student_id", 43}, {"status", "pending"}}}));
        auto *button = new OpenReviewButton(6);
        env.stack->push(reviewScrolled(button));
        // Unfolding is what fetches the answers, so the reply has to be set by now; the picture
        // then waits until they are there.
        button->state()->toggle();
        QTRY_VERIFY(button->state()->submissions);
        env.shot(QStringLiteral("open_homework"), lang, light, QSize(760, 1200));
        // The first card's recorder while it records.
        auto *form = button->findChild<FeedbackForm *>();
        QVERIFY(form);
        // Text is entered before recording, so the picture shows a written comment and a running
        // recording together.
        form->field()->setPlainText(QStringLiteral("تلفظ «ch» را تمرین کن."));
        // Starts through the fake recorder and waits up to five seconds, so the picture is never
        // taken of an idle recorder.
        QVERIFY(startRecording(form));
        // The ticks are made by hand, so the take moves on at once and the picture does not have
        // to wait for real time to pass.
        for (int i = 0; i < 12; ++i)
            form->recorder()->state()->take()->tick();
        env.shot(QStringLiteral("recording"), lang, light, QSize(760, 1200));
    }
}

QV_TEST(ReviewScreensTest)
#include "review_screens_test.moc"
