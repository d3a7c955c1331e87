// A signed-in teacher on a real X display with the main shell, against the fake server: the
// review queue from the dashboard's link, a writing submission, a written comment on task 1 and a
// recorded one on task 2, back to the queue, which shows the work as reviewed. Run by CTest on a
// virtual display (review_walk); skipped elsewhere. Screens: build/screens/review_walk_*_en.png.
#include "core/recording_take.h"
#include "shell/main_shell.h"
#include "shell/side_nav.h"
#include "support/fake_plugins.h"
#include "support/multipart_form.h"
#include "support/qv_test.h"
#include "support/walk_window.h"
#include "support/widget_steps.h"
#include "teacher/feedback_form.h"
#include "teacher/review_queue_page.h"
#include "teacher/submission_review_pages.h"
#include "teacher/teacher_fixture.h"
#include "ui/kit/app_button.h"
#include "ui/kit/elements.h"
#include "ui/texts/text_lookup.h"
#include "teacher/dash_controls.h"

#include <QAbstractButton>
#include <QFile>
#include <memory>

using namespace teachertest;

namespace {

// What the fake server keeps between the walk's requests: one writing submission and the
// feedback sent on it.
struct ReviewWalkData {
    // Entries in the order they were sent. The submission's status is derived from this list, so
    // there is no separate flag to keep in step.
    QJsonArray feedback;
    QStringList audioParts;
    // Built anew for each request, so a reload shows the feedback sent so far. One entry is enough
    // to turn the status to "reviewed", even while the second task has none. The two "--- Aufgabe
    // N ---" headings in the answer match task numbers 1 and 2, and the walk expects one visible
    // section for each.
    QJsonObject submission() const
    {
        return {{"id", 31}, {"user_name", "Sara Ahmadi"}, {"title_fa", "آزمون نوشتن B1"}, {"title_en", "Writing B1"},
            {"title_de", "Schreiben B1"}, {"course_title", "Deutsch A2 Abendkurs"}, {"homework_title", "Ein Brief"},
            {"submitted_at", "2026-03-01 08:00:00"}, {"status", feedback.isEmpty() ? "submitted" : "reviewed"},
            {"text_answer", "--- Aufgabe 1 ---\nLiebe Anna, danke für die Einladung.\n\n--- Aufgabe 2 ---\nSehr geehrte Damen und Herren,"},
            {"tasks", QJsonArray {QJsonObject {{"task_number", 1}, {"task_id", 8}, {"title_de", "E-Mail"}},
                          QJsonObject {{"task_number", 2}, {"task_id", 9}, {"title_de", "Anfrage"}}}},
            {"feedback", feedback}};
    }
};

// Both lambdas copy the shared pointer, so the data lives as long as the handlers do, while the
// test reads the same object through its own copy.
void scriptReviewWalk(qvtest::FakeApiServer &server, std::shared_ptr<ReviewWalkData> data)
{
    using Request = qvtest::FakeApiServer::Request;
    server.on(QStringLiteral("sprechen_submissions"), Reply::ok(QJsonArray()));
    server.on(QStringLiteral("homework_open_review_queue"), Reply::ok(QJsonArray()));
    // A callable and not a fixed reply: the list has to be worked out at request time, or the
    // queue would go on showing "submitted" after the feedback.
    server.on(QStringLiteral("writing_submissions"), [data](const Request &) { return Reply::ok(QJsonArray {data->submission()}); });
    server.on(QStringLiteral("writing_feedback"), [data](const Request &r) {
        const QList<qvtest::FormPart> parts = qvtest::parseForm(r);
        const qvtest::TextFields fields = qvtest::textFields(parts);
        QJsonObject f {{"task_id", fields.value("task_id").toInt()}, {"reviewer_name", "Frau Weber"},
            {"created_at", "2026-03-01 10:00:00"}, {"feedback_text", fields.value("feedback_text")}};
        // The audio address is added just for a form that carries a recording, so the written
        // comment comes back without one.
        for (const auto &p : parts)
            if (p.name == QLatin1String("feedback_audio")) {
                data->audioParts << p.fileName;
                f.insert("feedback_audio_url", "https://cdn.example.org/fb.m4a");
            }
        data->feedback.append(f);
        // The size is read after the append, which gives the ids 1 and 2.
        return Reply::ok(QJsonObject {{"id", data->feedback.size()}});
    });
}

// Counts visible sections alone and gives null when the index is out of range, so a QTRY_VERIFY
// can poll it while the page is still loading. The walk looks a section up again for each step
// instead of keeping a pointer across a send.
TaskFeedbackSection *sectionOf(QWidget *page, int index)
{
    QList<TaskFeedbackSection *> shown;
    for (auto *s : page->findChildren<TaskFeedbackSection *>())
        if (s->isVisible())
            shown << s;
    return shown.value(index);
}

} // namespace

class ReviewWalkTest : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void teacherReviewsWriting();
};

void ReviewWalkTest::teacherReviewsWriting()
{
    if (QGuiApplication::platformName() != QLatin1String("xcb"))
        QSKIP("runs on a virtual X display (CTest review_walk)");
    TeacherEnv env;
    env.window.hide();
    // Declared before the walk window and so destroyed after it: the fake recorder outlives the
    // pages that use it.
    qvtest::FakePlatform platform;
    auto data = std::make_shared<ReviewWalkData>();
    scriptReviewWalk(env.api.server, data);
    qvtest::WalkWindow walk(QStringLiteral("review_walk"), QSize(1000, 900));
    QVERIFY(walk.exposed);
    QWidget *win = &walk.window;

    // The dashboard from the side navigation, then the queue from its link.
    auto *shell = qobject_cast<MainShell *>(walk.navigator->home());
    QVERIFY(shell);
    shell->openDrawer();
    QAbstractButton *teacherRow = nullptr;
    // The assignment sits inside the condition because QTRY_VERIFY evaluates it repeatedly until
    // the drawer and its row are there.
    QTRY_VERIFY(shell->drawer()
        && (teacherRow = shell->drawer()->findChild<QAbstractButton *>(QStringLiteral("row_w_teacher_dash_page_title"))));
    qvtest::tap(teacherRow);
    qvtest::reachAndTapNamed(win, QStringLiteral("hubReviewsLink"));
    ReviewQueuePage *queue = nullptr;
    QTRY_VERIFY((queue = qvtest::shown<ReviewQueuePage>(win)));
    QTRY_VERIFY(queue->state()->loaded());
    auto *tabs = qvtest::shown<PillTabBar>(queue, QStringLiteral("queueTabs"));
    QVERIFY(tabs);
    // The index of the writing pill depends on the layout direction: 0 from right to left,
    // otherwise 1. The click goes to the middle of that rectangle, and the tab name checked next
    // proves that the right pill was hit.
    const int writingPill = tabs->layoutDirection() == Qt::RightToLeft ? 0 : 1;
    QTest::mouseClick(tabs, Qt::LeftButton, {}, tabs->pillRects().at(writingPill).center().toPoint());
    QTRY_COMPARE(queue->state()->tab, QStringLiteral("schreiben"));
    QTRY_VERIFY(qvtest::shown<QWidget>(queue, QStringLiteral("queueCardFace")));
    walk.snap(QStringLiteral("queue"));

    // The submission, cut into its two tasks.
    qvtest::reachAndTapNamed(queue, QStringLiteral("queueCardFace"));
    WritingReviewPage *review = nullptr;
    QTRY_VERIFY((review = qvtest::shown<WritingReviewPage>(win)));
    // Index 1 exists once two sections are visible, so this wait covers the first section as well.
    QTRY_VERIFY(sectionOf(review, 1));
    walk.snap(QStringLiteral("review"));

    // A written comment on task 1.
    QWidget *field = sectionOf(review, 0)->form()->field();
    qvtest::reachAndTapNamed(sectionOf(review, 0), QStringLiteral("feedbackField"));
    QTest::keyClicks(field, QStringLiteral("Gute Anrede, aber der Schluss fehlt."));
    qvtest::reachAndTapNamed(sectionOf(review, 0), QStringLiteral("feedbackSend"));
    // First the server must have the entry, then the page must show it. The request arriving does
    // not yet mean that the page has drawn the answer.
    QTRY_COMPARE(data->feedback.size(), 1);
    QTRY_VERIFY(sectionOf(review, 0) && sectionOf(review, 0)->findChild<FeedbackBox *>());
    walk.snap(QStringLiteral("task1_sent"));

    // A recorded comment on task 2.
    qvtest::reachAndTapNamed(sectionOf(review, 1), QStringLiteral("feedbackRecordButton"));
    QTRY_VERIFY(platform.isRecording());
    // One tick by hand, so the walk need not wait for the take's own timer before the picture.
    sectionOf(review, 1)->form()->recorder()->state()->take()->tick();
    walk.snap(QStringLiteral("task2_recording"));
    // The button that started the recording also stops it; the path is set once the stop has gone
    // through.
    qvtest::reachAndTapNamed(sectionOf(review, 1), QStringLiteral("feedbackRecordButton"));
    QTRY_VERIFY(sectionOf(review, 1)->form()->state()->audioPath.has_value());
    // Copied before sending, because the check after the send needs the path of a file that should
    // be gone by then.
    const QString file = *sectionOf(review, 1)->form()->state()->audioPath;
    qvtest::reachAndTapNamed(sectionOf(review, 1), QStringLiteral("feedbackSend"));
    QTRY_COMPARE(data->feedback.size(), 2);
    // One name after two sends: the written comment on task 1 carried no audio part.
    QCOMPARE(data->audioParts, QStringList {"feedback.m4a"});
    QTRY_VERIFY(sectionOf(review, 1) && sectionOf(review, 1)->findChild<FeedbackBox *>());
    // Checked without waiting, so the local recording has to be removed by the time the sent
    // feedback is on the page.
    QVERIFY(!QFile::exists(file));
    walk.snap(QStringLiteral("task2_sent"));

    // Back: the queue loads again and shows the work as reviewed.
    qvtest::reachAndTapNamed(review, QStringLiteral("appBarBack"));
    // Compares pointers: going back must show the same queue page, not a newly built one.
    QTRY_VERIFY(qvtest::shown<ReviewQueuePage>(win) == queue);
    // value(0) gives a default item while the list is empty, so polling during the reload does not
    // run out of range.
    QTRY_COMPARE(queue->state()->items().value(0).status, QStringLiteral("reviewed"));
    QTRY_VERIFY(qvtest::shown<StatPill>(queue, QStringLiteral("queueStatus"))
        && qvtest::shown<StatPill>(queue, QStringLiteral("queueStatus"))->text()
            == textFor(QStringLiteral("w_teacher_hw_review_status_done")));
    walk.snap(QStringLiteral("queue_reviewed"));
}

QV_TEST(ReviewWalkTest)
#include "review_walk_test.moc"
