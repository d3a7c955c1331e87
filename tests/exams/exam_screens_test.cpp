// Screenshots of the mock exams in Persian, English and German: the hub (online and offline), the
// ÖSD family, the course exam page, a catalog, the speaking exam in each recorder state and done,
// the writing exam, both submission histories, the exam history and the vocabulary exam.
#include "exams/exam_catalog.h"
#include "exams/exam_history_page.h"
#include "exams/exam_hub.h"
#include "exams/submission_histories.h"
#include "exams/vocab_exam_page.h"
#include "exams/writing_exam.h"
#include "shell/app_theme.h"
#include "sprechen_fixture.h"
#include "support/qv_test.h"
#include "support/task_wait.h"
#include "support/test_env.h"
#include "ui/kit/future_loader.h"

#include <QPlainTextEdit>
#include <QLineEdit>
#include <QScrollArea>
#include <QScrollBar>

using namespace examtest;
using namespace sprechentest;

namespace {

// Three A1 records show one state each: the first is completed, the second is open and the third
// is untouched. The B1 record at the end is there to be left out for an A1 learner.
QJsonArray catalog()
{
    QJsonArray out;
    const char *titles[] = { "Modellsatz 1", "Modellsatz 2", "Modellsatz 3" };
    for (int i = 0; i < 3; ++i)
        out.append(QJsonObject { { "id", 40 + i }, { "level", "A1" }, { "title_de", QStringLiteral("Schreiben A1 – %1").arg(titles[i]) },
            { "title_en", QStringLiteral("Writing A1 – model set %1").arg(i + 1) },
            { "title_fa", QStringLiteral("نوشتن A1 – نمونه‌ی %1").arg(i + 1) },
            { "description_en", "Form, e-mail and a short message" }, { "description_fa", "فرم، ایمیل و یک پیام کوتاه" },
            { "description_de", "Formular, E-Mail und eine kurze Nachricht" }, { "has_completed_before", i == 0 },
            { "has_active_payment", i == 1 } });
    out.append(QJsonObject { { "id", 50 }, { "level", "B1" }, { "title_de", "Andere Stufe" } });
    return out;
}

// One exam with two kinds of task: a form with a text, a date and a radio field, and an e-mail to
// be answered. shots() fills in the form through the keys "name" and "course" and picks the option
// "Abend", so these must stay in step with the code there.
QJsonObject writingShotDetail()
{
    return QJsonObject { { "id", 41 }, { "title_de", "Schreiben A1 – Modellsatz 1" }, { "title_en", "Writing A1 – model set 1" },
        { "title_fa", "نوشتن A1 – نمونه‌ی ۱" }, { "level", "A1" }, { "active_submission_id", 17 },
        { "tasks",
            QJsonArray {
                QJsonObject { { "id", 101 }, { "task_number", 1 }, { "title_de", "Anmeldung zum Deutschkurs" },
                    { "task_type", "form_fill" }, { "has_task_hint", true },
                    { "content",
                        QJsonObject { { "scenario_de", "Sie möchten einen Deutschkurs besuchen. Füllen Sie das Formular aus." },
                            { "form_title", "Anmeldeformular" }, { "form_title_hint_fa", true },
                            { "fields",
                                QJsonArray { QJsonObject { { "key", "name" }, { "label_de", "Name, Vorname" }, { "type", "text" } },
                                    QJsonObject { { "key", "born" }, { "label_de", "Geburtsdatum" }, { "type", "date" } },
                                    QJsonObject { { "key", "course" }, { "label_de", "Kurszeit" }, { "type", "radio" },
                                        { "options", QJsonArray { "Vormittag", "Nachmittag", "Abend" } } } } } } } },
                QJsonObject { { "id", 102 }, { "task_number", 2 }, { "title_de", "Antwort an Anna" }, { "task_type", "email_reply" },
                    { "content",
                        QJsonObject { { "received_email",
                                          QJsonObject { { "from", "anna.berger@example.org" }, { "subject", "Besuch am Samstag" },
                                              { "body", "Hallo! Ich komme am Samstag nach Wien. Hast du Zeit? Wo treffen wir uns?" } } },
                            { "questions",
                                QJsonArray { QJsonObject { { "question_de", "Haben Sie am Samstag Zeit?" }, { "hint_fa", true } },
                                    QJsonObject { { "question_de", "Wo treffen Sie sich?" } } } },
                            { "reply_starter", "Liebe Anna," }, { "min_words", 30 } } } },
            } } };
}

// The same record serves both histories and only the titles depend on the flag; it carries a
// written answer as well as recordings. The feedback belongs to task 12, so task 11 is a recording
// without any feedback.
QJsonObject submission(bool speaking)
{
    return QJsonObject { { "title_de", speaking ? "Sprechen A1 – Modellsatz 1" : "Schreiben A1 – Modellsatz 1" },
        { "title_en", speaking ? "Speaking A1 – model set 1" : "Writing A1 – model set 1" },
        { "title_fa", speaking ? "صحبت A1 – نمونه‌ی ۱" : "نوشتن A1 – نمونه‌ی ۱" }, { "status", "reviewed" },
        { "submitted_at", "2024-03-09 08:15:00" },
        { "text_answer", "--- Aufgabe 1 ---\nName, Vorname: Rahimi, Sara\nKurszeit: Abend\n\n--- Aufgabe 2 ---\nLiebe Anna,\nja, am Samstag habe ich Zeit." },
        { "recordings",
            QJsonArray { QJsonObject { { "task_id", 11 }, { "task_number", 1 }, { "audio_url", "/r/11.m4a" } },
                QJsonObject { { "task_id", 12 }, { "task_number", 2 }, { "audio_url", "/r/12.m4a" } } } },
        { "feedback",
            QJsonArray { QJsonObject { { "task_id", 12 }, { "task_number", 2 }, { "reviewer_name", "Frau Berger" },
                { "created_at", "2024-03-10 10:00:00" }, { "feedback_text", "Sehr gut! Achte auf die Wortstellung im Nebensatz." },
                { "feedback_audio_url", "/fb/1.m4a" } } } } };
}

} // namespace

// A single test walks through all the screens and runs once per language. Each page is deleted
// before the next is put in, so the window's layout holds one page at a time and no earlier page
// gets into a later picture.
class ExamScreensTest : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void shots_data();
    void shots();
};

void ExamScreensTest::shots_data()
{
    QTest::addColumn<QString>("lang");
    // The language code is both the row name and the row's only value, so one language can be run
    // alone by naming its row.
    for (const char *lang : { "fa", "en", "de" })
        QTest::newRow(lang) << QString::fromLatin1(lang);
}

void ExamScreensTest::shots()
{
    QFETCH(QString, lang);
    SprechenFixture f(lang);
    QVERIFY(f.started);
    f.signIn();
    // The theme is applied to the window before any page is added, so pages inherit its palette
    // and style sheet as its children. Filling the background and removing the layout margins lets
    // a page cover the whole picture.
    const AppTheme theme = buildAppTheme();
    f.window.setPalette(theme.palette);
    f.window.setStyleSheet(theme.styleSheet);
    f.window.setAutoFillBackground(true);
    f.layout->setContentsMargins(0, 0, 0, 0);
    // The direction the app root gives every page before it is built.
    f.window.setLayoutDirection(lang == "fa" ? Qt::RightToLeft : Qt::LeftToRight);
    const QSize size(900, 1000);
    auto shot = [&](QWidget *w, const QString &name) {
        // Pending events run first so that the layout settles before the scroll bars are moved.
        // Each scroll area then goes back to the top, which is why the pictures of scrolled
        // content below do not use this helper. The widget passed in serves only to find the
        // scroll areas; the picture is of the whole window.
        QCoreApplication::processEvents();
        for (QScrollArea *area : w->findChildren<QScrollArea *>())
            area->verticalScrollBar()->setValue(0);
        qvtest::saveScreenshot(&f.window, name, lang, size);
    };

    auto *hub = f.put(new ExamHubPage);
    shot(hub, "exam_hub");
    // The note reacts to the app state and may appear with a delay, so the picture waits until it
    // is visible. Going online again afterwards keeps the offline state out of the pages that
    // follow.
    AppState::instance().setOnline(false);
    QTRY_VERIFY(!hub->offlineNote()->isHidden());
    shot(hub, "exam_hub_offline");
    AppState::instance().setOnline(true);
    delete hub;

    auto *family = f.put(new ExamFamilyPage("osd"));
    shot(family, "exam_family_osd");
    delete family;

    QJsonArray lesen, grammar, speaking;
    // The lists match by position and give three course units. The reading titles cover four
    // lessons each, "Lektion 1–4", "5–8" and "9–12", and only the last unit has the final term.
    for (int i = 0; i < 3; ++i) {
        const bool fin = i == 2;
        lesen.append(QJsonObject { { "id", 60 + i }, { "level", "A1" }, { "title_de", QStringLiteral("Lektion %1–%2").arg(i * 4 + 1).arg(i * 4 + 4) },
            { "description_en", fin ? "Final test" : "Midterm test" }, { "description_de", fin ? "Abschlusstest" : "Zwischentest" },
            { "description_fa", fin ? "آزمون پایانی" : "آزمون میان‌ترم" } });
        grammar.append(QJsonObject { { "id", 70 + i }, { "level", "A1" }, { "title_de", "Grammatik" } });
        speaking.append(QJsonObject { { "id", 80 + i }, { "level", "A1" }, { "title_de", "Sprechen" },
            { "title_en", "Speaking" }, { "title_fa", "صحبت" }, { "has_completed_before", i == 0 } });
    }
    // Reading and grammar share this endpoint, so the handler picks the list by the section in the
    // query. It holds its own copies of both arrays, since it is called later, whenever a request
    // arrives.
    f.server.on("lesen_quizzes", [lesen, grammar](const qvtest::FakeApiServer::Request &r) {
        return Reply::ok(r.queryValue("section") == "grammar" ? grammar : lesen);
    });
    // The three A1 records of the catalog supply the writing exams of the three units; the B1
    // record belongs to another level and adds no fourth unit.
    f.server.on("writing_exams", Reply::ok(catalog()));
    f.server.on("sprechen_exams", Reply::ok(speaking));
    // The detail answers must be registered before selectUnit(0), because opening the unit is what
    // loads the exams.
    f.server.on("lesen_quiz_detail", Reply::ok(QJsonObject { { "id", 60 }, { "level", "A1" }, { "title_de", "Lektion 1–4" },
        { "tasks", QJsonArray {} } }));
    f.server.on("writing_exam_detail", Reply::ok(writingShotDetail()));
    auto *course = f.put(new ExamFamilyPage("netzwerk_a1"));
    // The family page for a course contains the course hub as a child. The hub has to finish
    // loading first, or the picture would show the loader and there would be no unit to select.
    auto *courseHub = course->findChild<CourseMockHubPage *>();
    QTRY_COMPARE(courseHub->loader()->showing(), LoaderView::Showing::content);
    shot(course, "exam_course_units");
    courseHub->selectUnit(0);
    // The writing exam view appears only once the unit is open and its detail has arrived, so it
    // serves as the signal that the picture can be taken.
    QTRY_VERIFY(course->findChild<WritingExamView *>());
    shot(course, "exam_course_unit");
    delete course;

    auto *list = f.put(new WritingListPage("osd"));
    QTRY_VERIFY(list->findChild<QWidget *>("catalogItem"));
    shot(list, "exam_catalog");
    delete list;

    // The speaking exam: idle, recording, recorded, a submitted mark, then done.
    auto *speak = f.put(new SprechenExamView(sprechenDetail({ { "active_submission_id", 31 } })));
    speak->taskCards()[0]->toggleTopic(1);
    shot(speak, "exam_speaking_idle");
    SprechenRecorder *rec = speak->recorderFor(11);
    // start() and stop() are asynchronous tasks; each is awaited so that the recorder has really
    // changed state before the next step or picture.
    qvtest::awaitTask(rec->start());
    // The ticks are called directly, so the recorder advances by fourteen steps without the test
    // having to wait for them in real time.
    for (int i = 0; i < 14; ++i)
        rec->tick();
    shot(speak, "exam_speaking_recording");
    qvtest::awaitTask(rec->stop());
    shot(speak, "exam_speaking_recorded");
    // With false the task is marked as submitted while the exam stays open; the call for task 12
    // further down passes true and brings the exam to its finished state.
    speak->onTaskSubmitted(11, false);
    shot(speak, "exam_speaking_submitted");
    auto *summary = speak->recorderFor(14);
    qvtest::awaitTask(summary->start());
    for (int i = 0; i < 30; ++i)
        summary->tick();
    QScrollArea *area = speak->findChild<QScrollArea *>();
    // The first round of events settles the layout, so that the scroll position is computed from
    // final sizes; the second lets the scrolling take effect before the picture. shot() would jump
    // back to the top and lose the summary recorder.
    QCoreApplication::processEvents();
    area->ensureWidgetVisible(summary);
    QCoreApplication::processEvents();
    qvtest::saveScreenshot(&f.window, "exam_speaking_summary", lang, size);
    // The recording is stopped before the exam is marked as done, so no recorder is still running
    // when the view changes and is later deleted.
    qvtest::awaitTask(summary->stop());
    speak->onTaskSubmitted(12, true);
    shot(speak, "exam_speaking_done");
    delete speak;

    auto *write = f.put(new WritingExamView(writingShotDetail(), false));
    // Fills two of the three form fields and leaves the date empty, so the picture shows answered
    // and unanswered fields side by side.
    write->taskCards()[0]->formField("name")->setText("Rahimi, Sara");
    write->taskCards()[0]->chooseOption("course", "Abend");
    shot(write, "exam_writing_form");
    // The text has 20 words and the task asks for at least 30, so the counter that is scrolled
    // into view below is pictured with the minimum not yet reached.
    write->taskCards()[1]->answerField()->setPlainText(
        "ja, am Samstag habe ich Zeit. Wir treffen uns um drei Uhr am Bahnhof. Dann gehen wir zusammen ins Café.");
    QCoreApplication::processEvents();
    write->findChild<QScrollArea *>()->ensureWidgetVisible(write->taskCards()[1]->counter());
    QCoreApplication::processEvents();
    qvtest::saveScreenshot(&f.window, "exam_writing_email", lang, size);
    // The reply has to be in place before submit() sends its request. Awaiting the task ensures
    // that the picture shows the exam after the answer has been handled.
    f.server.on("writing_submit", Reply::ok());
    qvtest::awaitTask(write->submit());
    shot(write, "exam_writing_submitted");
    delete write;

    // Both histories get a list with one record. Each page then waits for its submission card,
    // since the list arrives only after the page has been built.
    f.server.on("sprechen_my_submissions", Reply::ok(QJsonArray { submission(true) }));
    f.server.on("writing_my_submissions", Reply::ok(QJsonArray { submission(false) }));
    auto *sh = f.put(new SprechenHistoryPage);
    QTRY_VERIFY(sh->findChild<QWidget *>("submissionCard"));
    shot(sh, "exam_speaking_history");
    delete sh;
    auto *wh = f.put(new WritingHistoryPage);
    QTRY_VERIFY(wh->findChild<QWidget *>("submissionCard"));
    shot(wh, "exam_writing_history");
    delete wh;

    // The four entries cover different layouts: a score with a link, a status with a link, a
    // status without a link, and a score whose entry has only a German title and a date without a
    // time.
    f.server.on("exam_history_all",
        Reply::ok(QJsonArray {
            QJsonObject { { "type", "lesen" }, { "exam_title", "خواندن A1 – نمونه‌ی ۱" }, { "exam_title_en", "Reading A1 – model set 1" },
                { "exam_title_de", "Lesen A1 – Modellsatz 1" }, { "score", QJsonObject { { "correct", 7 }, { "total", 10 } } },
                { "date", "2024-03-09 08:15:00" }, { "link", "/lesen/review/42" } },
            QJsonObject { { "type", "writing" }, { "exam_title", "نوشتن A1 – نمونه‌ی ۱" }, { "exam_title_en", "Writing A1 – model set 1" },
                { "exam_title_de", "Schreiben A1 – Modellsatz 1" }, { "status", "submitted" }, { "date", "2024-03-10 09:00:00" },
                { "link", "/writing/history" } },
            QJsonObject { { "type", "sprechen" }, { "exam_title", "صحبت A1 – نمونه‌ی ۱" }, { "exam_title_en", "Speaking A1 – model set 1" },
                { "exam_title_de", "Sprechen A1 – Modellsatz 1" }, { "status", "reviewed" }, { "date", "2024-03-11 17:45:00" } },
            QJsonObject { { "type", "listening" }, { "exam_title_de", "Hören A1 – Modellsatz 2" },
                { "score", QJsonObject { { "correct", 12 }, { "total", 15 } } }, { "date", "2024-03-12" } } }));
    auto *history = f.put(new ExamHistoryPage);
    QTRY_VERIFY(history->findChild<ExamHistoryEntryCard *>());
    shot(history, "exam_history");
    delete history;

    // The exam is not started here, so the questions need no options or answers; only their
    // number, 20, matters for the start panel.
    QJsonArray questions;
    for (int i = 0; i < 20; ++i)
        questions.append(QJsonObject { { "id", i + 1 }, { "question", "Haus" } });
    f.server.on("vocab_exam", Reply::ok(QJsonObject { { "questions", questions }, { "learned_count", 150 } }));
    auto *vocab = f.put(new VocabExamPage);
    QTRY_VERIFY(vocab->findChild<QWidget *>("vocabExamStart"));
    shot(vocab, "exam_vocab");
    // The page keeps what it has loaded, so changing the reply alone would show nothing new.
    // Switching to all levels sends another request, which now returns no questions and brings up
    // the panel for too few learned words.
    f.server.on("vocab_exam", Reply::ok(QJsonObject { { "questions", QJsonArray {} }, { "learned_count", 12 } }));
    vocab->state()->setAllLevels(true);
    QTRY_VERIFY(vocab->findChild<QWidget *>("vocabExamNotEnough"));
    shot(vocab, "exam_vocab_not_enough");
    delete vocab;
}

QV_TEST(ExamScreensTest)
#include "exam_screens_test.moc"
