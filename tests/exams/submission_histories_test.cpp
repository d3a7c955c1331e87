// The submission histories: the marker split of written answers, the teacher feedback heading and
// where each feedback record is shown, and the two pages over the fake server.
#include "exam_fixture.h"
#include "exams/exam_audio.h"
#include "exams/submission_histories.h"
#include "support/qv_test.h"
#include "ui/kit/cards.h"
#include "ui/kit/future_loader.h"
#include "ui/texts/text_lookup.h"
#include "ui/values/server_time.h"

#include <QLabel>

using namespace examtest;

Q_DECLARE_METATYPE(QList<WritingAnswerPart>)

namespace {

// Flattens the list to one string such as "2:A|3:B", so number, text and order are compared at
// once and a failure prints the whole list. No parts give an empty string.
QString parts(const QList<WritingAnswerPart> &list)
{
    QStringList out;
    for (const WritingAnswerPart &p : list)
        out << QStringLiteral("%1:%2").arg(p.taskNumber).arg(p.text);
    return out.join(QLatin1Char('|'));
}

// The feedback text serves as the name of a record, so tests can state which records landed where,
// and in which order.
QStringList feedbackIds(const QList<QJsonObject> &records)
{
    QStringList out;
    for (const QJsonObject &r : records)
        out << r.value("feedback_text").toString();
    return out;
}

} // namespace

// The split, heading and placement tests call the functions directly with JSON or text. pagesLoad
// then runs the same kind of data through the fake server and the finished pages.
class SubmissionHistoriesTest : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void splitAnswer_data();
    void splitAnswer();
    void feedbackHeading_data();
    void feedbackHeading();
    void speakingPlacement();
    void writingPlacement_data();
    void writingPlacement();
    void pagesLoad_data();
    void pagesLoad();
};

void SubmissionHistoriesTest::splitAnswer_data()
{
    QTest::addColumn<QString>("answer");
    QTest::addColumn<QString>("expected");
    // Text before the first marker is dropped, so "Hallo!" is not in the result, and the line
    // breaks around each part are trimmed.
    QTest::newRow("greeting, then two tasks")
        << "Hallo!\n--- Aufgabe 1 ---\nName: Anna\n\n--- Aufgabe 2 ---\nLiebe Grüße" << "1:Name: Anna|2:Liebe Grüße";
    // Spaces between the hyphens and the word may be missing, and there may be more than one
    // before the number.
    QTest::newRow("tight and loose markers") << "---Aufgabe 2---\nA\n--- Aufgabe  3 ---\nB" << "2:A|3:B";
    QTest::newRow("lower case and without hyphens are text")
        << "--- Aufgabe 1 ---\nx --- aufgabe 2 --- y Aufgabe 3 z" << "1:x --- aufgabe 2 --- y Aufgabe 3 z";
    // A task left blank keeps its place as an empty part instead of disappearing or swallowing the
    // next marker.
    QTest::newRow("two markers in a row") << "--- Aufgabe 1 ---\n--- Aufgabe 2 ---\nText" << "1:|2:Text";
    // No marker gives no parts, not one part without a number. writingSubmissionBlocks then hands
    // the text on as wholeAnswer.
    QTest::newRow("no markers") << "Just a text" << "";
    QTest::newRow("empty") << "" << "";
}

void SubmissionHistoriesTest::splitAnswer()
{
    QFETCH(QString, answer);
    QFETCH(QString, expected);
    QCOMPARE(parts(splitWritingAnswer(answer)), expected);
}

void SubmissionHistoriesTest::feedbackHeading_data()
{
    QTest::addColumn<QJsonObject>("record");
    QTest::addColumn<QString>("heading");
    QTest::addColumn<bool>("text");
    QTest::addColumn<bool>("audio");
    // A placeholder, which feedbackHeading() replaces with the real label once its fixture exists.
    const QString label = "{label}";
    QTest::newRow("named, text and audio")
        << QJsonObject { { "reviewer_name", "Frau Berger" }, { "created_at", "2024-05-01 12:30:00" },
               { "feedback_text", "Gut gemacht" }, { "feedback_audio_url", "/fb/1.m4a" } }
        << label + " · Frau Berger · 2024-05-01" << true << true;
    // An empty name takes its separator with it, so the label is followed directly by the date.
    QTest::newRow("empty reviewer name")
        << QJsonObject { { "reviewer_name", "" }, { "created_at", "2024-05-01 12:30:00" }, { "feedback_text", "Ok" } }
        << label + " · 2024-05-01" << true << false;
    // A record without any content still gets its heading.
    QTest::newRow("neither text nor audio")
        << QJsonObject { { "reviewer_name", "Tom" }, { "created_at", "2024-05-02" } } << label + " · Tom · 2024-05-02"
        << false << false;
}

void SubmissionHistoriesTest::feedbackHeading()
{
    QFETCH(QJsonObject, record);
    QFETCH(QString, heading);
    QFETCH(bool, text);
    QFETCH(bool, audio);
    ExamFixture f;
    heading.replace("{label}", textFor("w_writing_teacher_feedback_label"));
    // The date as the learner's calendar shows it.
    const qsizetype at = heading.lastIndexOf(QStringLiteral(" · ")) + 3;
    heading = heading.left(at) + localDateTimeText(heading.mid(at));
    QCOMPARE(teacherFeedbackHeading(record), heading);
    auto *view = f.put(new TeacherFeedbackView(record));
    QCOMPARE(view->heading(), heading);
    QCOMPARE(view->showsText(), text);
    QCOMPARE(view->showsAudio(), audio);
    // The audio button must not exist at all without a recording; showsAudio() alone would not
    // prove that.
    QCOMPARE(bool(view->findChild<ExamAudioButton *>()), audio);
    // The heading contains a reviewer name from the server, which must not be read as markup.
    QCOMPARE(view->findChild<QLabel *>("feedbackHeading")->textFormat(), Qt::PlainText);
}

void SubmissionHistoriesTest::speakingPlacement()
{
    // The string "junk" and the number 7 stand where objects are expected. Both have to be
    // skipped, so three entries in recordings give two blocks.
    const QJsonObject sub { { "recordings",
                                QJsonArray { QJsonObject { { "task_id", 11 }, { "task_number", 1 }, { "audio_url", "/a/11.m4a" } },
                                    QJsonObject { { "task_id", 12 }, { "task_number", 2 }, { "audio_url", "" } }, "junk" } },
        { "feedback",
            QJsonArray { QJsonObject { { "task_id", 12 }, { "feedback_text", "on 12" } },
                QJsonObject { { "feedback_text", "on none" } }, 7 } } };
    const SubmissionBlocks blocks = sprechenSubmissionBlocks(sub);
    QCOMPARE(blocks.blocks.size(), 2);
    // The feedback is matched by task_id and not by position: the first record belongs to task 12
    // and lands in the second block, leaving the first one empty.
    QVERIFY(blocks.blocks[0].feedback.isEmpty());
    QCOMPARE(blocks.blocks[0].audioUrl, QStringLiteral("/a/11.m4a"));
    // The recording with the empty audio_url keeps its block, otherwise this feedback would have
    // no place under its task.
    QCOMPARE(feedbackIds(blocks.blocks[1].feedback), QStringList { "on 12" });
    QCOMPARE(blocks.blocks[1].taskNumber, 2);
    // Feedback that names no task is kept in the remaining list instead of being dropped.
    QCOMPARE(feedbackIds(blocks.remaining), QStringList { "on none" });
}

void SubmissionHistoriesTest::writingPlacement_data()
{
    QTest::addColumn<QString>("answer");
    QTest::addColumn<int>("blocks");
    QTest::addColumn<QStringList>("underFirst");
    QTest::addColumn<QStringList>("after");
    QTest::addColumn<QString>("whole");
    // Feedback for task 2 finds no block and moves to the end, before the record without a number,
    // as in the input. The whole answer stays empty because the text is already shown in its
    // block.
    QTest::newRow("task 2 feedback for an answer with task 1 only")
        << "--- Aufgabe 1 ---\nText" << 1 << QStringList { "on 1" } << QStringList { "on 2", "on none" } << "";
    QTest::newRow("no markers: all feedback after the whole answer")
        << "Ein Text" << 0 << QStringList() << QStringList { "on 1", "on 2", "on none" } << "Ein Text";
}

void SubmissionHistoriesTest::writingPlacement()
{
    QFETCH(QString, answer);
    QFETCH(int, blocks);
    QFETCH(QStringList, underFirst);
    QFETCH(QStringList, after);
    QFETCH(QString, whole);
    const QJsonObject sub { { "text_answer", answer },
        { "feedback",
            QJsonArray { QJsonObject { { "task_number", 1 }, { "feedback_text", "on 1" } },
                QJsonObject { { "task_number", 2 }, { "feedback_text", "on 2" } },
                QJsonObject { { "feedback_text", "on none" } } } } };
    const SubmissionBlocks b = writingSubmissionBlocks(sub);
    QCOMPARE(b.blocks.size(), blocks);
    // The row without markers has no blocks, so index 0 must not be read there.
    if (blocks > 0)
        QCOMPARE(feedbackIds(b.blocks[0].feedback), underFirst);
    QCOMPARE(feedbackIds(b.remaining), after);
    QCOMPARE(b.wholeAnswer, whole);
}

void SubmissionHistoriesTest::pagesLoad_data()
{
    QTest::addColumn<bool>("speaking");
    QTest::addColumn<QString>("lang");
    QTest::newRow("speaking, en") << true << "en";
    QTest::newRow("writing, de") << false << "de";
    QTest::newRow("writing, fa") << false << "fa";
}

void SubmissionHistoriesTest::pagesLoad()
{
    QFETCH(bool, speaking);
    QFETCH(QString, lang);
    ExamFixture f(lang);
    QVERIFY(f.started);
    f.signIn();
    // One submission serves both pages: it has a marked text and a recording, and its feedback
    // carries both task_id and task_number, so it finds its block either way.
    const QJsonObject sub { { "title_de", "Brief an Anna" }, { "title_en", "Letter to Anna" }, { "title_fa", "نامه" },
        { "status", "reviewed" }, { "submitted_at", "2024-03-09 08:15:00" },
        { "text_answer", "--- Aufgabe 1 ---\nLiebe Anna" },
        { "recordings", QJsonArray { QJsonObject { { "task_id", 3 }, { "task_number", 1 }, { "audio_url", "/r.m4a" } } } },
        { "feedback",
            QJsonArray { QJsonObject { { "task_id", 3 }, { "task_number", 1 }, { "feedback_text", "<b>Gut</b>" },
                { "reviewer_name", "Frau Berger" }, { "created_at", "2024-03-10" } } } } };
    // Set before the page is created, because the page loads its list without being asked.
    f.server.on(speaking ? "sprechen_my_submissions" : "writing_my_submissions", Reply::ok(QJsonArray { sub }));
    // The cast gives both branches of the conditional a common type; two unrelated page pointers
    // would not compile.
    QWidget *page = speaking ? static_cast<QWidget *>(new SprechenHistoryPage) : new WritingHistoryPage;
    f.put(page);
    auto *loader = page->findChild<LoaderView *>();
    // The cards come from the server's reply, so the checks below need the loader to show its
    // content first.
    QTRY_COMPARE(loader->showing(), LoaderView::Showing::content);
    QTRY_VERIFY(page->findChild<QWidget *>("submissionCard"));
    auto *title = page->findChild<QLabel *>("submissionTitle");
    QCOMPARE(title->text(), lang == "de" ? QStringLiteral("Brief an Anna")
                                         : (lang == "fa" ? QStringLiteral("نامه") : QStringLiteral("Letter to Anna")));
    // The German title under it, except in a German UI.
    QCOMPARE(bool(page->findChild<QLabel *>("submissionTitleDe")), lang != "de");
    QCOMPARE(page->findChild<QLabel *>("submissionDate")->text(), localDateText(QDate(2024, 3, 9)));
    auto *pill = page->findChild<StatPill *>("submissionStatus");
    // The status "reviewed" uses the colour for finished exams.
    QCOMPARE(pill->color(), examDoneColor());
    // Teacher text stays plain text.
    QCOMPARE(page->findChild<QLabel *>("feedbackText")->text(), QStringLiteral("<b>Gut</b>"));
    // text() returns the tags in either format, so the format is what shows that they are
    // displayed as typed and not as bold text.
    QCOMPARE(page->findChild<QLabel *>("feedbackText")->textFormat(), Qt::PlainText);
    // "Aufgabe" stays German in every language of the table, while the number follows the UI and
    // has a Persian digit in the "fa" row.
    QCOMPARE(page->findChild<QLabel *>("submissionTaskLabel")->text(),
        lang == "fa" ? QStringLiteral("Aufgabe ۱") : QStringLiteral("Aufgabe 1"));
    if (!speaking)
        QCOMPARE(page->findChild<QLabel *>("writingAnswerText")->text(), QStringLiteral("Liebe Anna"));
    // Empty: the panel with the start button, which closes the page.
    f.server.on(speaking ? "sprechen_my_submissions" : "writing_my_submissions", Reply::ok(QJsonArray {}));
    // Reloads the same page, so the test also covers a change from a filled list to an empty one.
    loader->reload();
    QTRY_VERIFY(page->findChild<MessagePanel *>("historyEmpty"));
}

QV_TEST(SubmissionHistoriesTest)
#include "submission_histories_test.moc"
