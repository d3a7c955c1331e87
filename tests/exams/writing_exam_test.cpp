// The writing exam: the text handed in (marker lines, form answers, word counts), handing in
// online, offline and after a lost connection, the failures, and the question before leaving.
#include "exam_fixture.h"
#include "exams/exam_catalog.h"
#include "exams/exam_hub.h"
#include "exams/exam_start_card.h"
#include "exams/writing_exam.h"
#include "support/qv_test.h"
#include "ui/kit/app_button.h"
#include "ui/kit/future_loader.h"
#include "ui/kit/overlays.h"
#include "ui/theme/palette.h"

#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QScrollArea>

using namespace examtest;

namespace {

// Builds the exam detail the fake server or a view gets: task 1 is a form with a text, a date and
// a radio field, task 2 an email reply with a starter and min_words 80. Tests reach the tasks and
// cards by index 0 and 1, so their order here matters.
QJsonObject writingDetail(const QJsonObject &extra = {})
{
    QJsonObject d { { "id", 17 }, { "title_de", "Schreiben A1 – Test 1" }, { "title_en", "Writing A1 – test 1" },
        { "level", "A1" },
        { "tasks",
            QJsonArray {
                QJsonObject { { "id", 101 }, { "task_number", 1 }, { "title_de", "Formular" }, { "task_type", "form_fill" },
                    { "content",
                        QJsonObject { { "scenario_de", "Sie melden sich für einen Kurs an." },
                            { "form_title", "Anmeldung" },
                            { "fields",
                                QJsonArray { QJsonObject { { "key", "name" }, { "label_de", "Name" }, { "type", "text" } },
                                    QJsonObject { { "key", "born" }, { "label_de", "Geburtsdatum" }, { "type", "date" } },
                                    QJsonObject { { "key", "member" }, { "label_de", "Mitglied" }, { "type", "radio" },
                                        { "options", QJsonArray { "Ja", "Nein" } } } } } } } },
                QJsonObject { { "id", 102 }, { "task_number", 2 }, { "title_de", "E-Mail" }, { "task_type", "email_reply" },
                    { "content",
                        QJsonObject { { "received_email",
                                          QJsonObject { { "from", "anna@example.org" }, { "subject", "Besuch" },
                                              { "body", "Hallo, kommst du am Samstag?" } } },
                            { "questions", QJsonArray { QJsonObject { { "question_de", "Wann kommst du?" } }, "x" } },
                            { "reply_starter", "Liebe Anna," }, { "min_words", 80 } } } },
            } } };
    // Runs last, and insert replaces an existing key, so extra can add active_submission_id as
    // well as override a default. The merge is top level: a "tasks" key in extra would replace the
    // whole array.
    for (auto it = extra.begin(); it != extra.end(); ++it)
        d.insert(it.key(), it.value());
    return d;
}

// Joins n words with single spaces, so the expected count is exactly n; words(0) gives an empty
// string.
QString words(int n)
{
    QStringList w;
    for (int i = 0; i < n; ++i)
        w << "Wort";
    return w.join(' ');
}

} // namespace

// Qt Test runs a slot once per row of the slot with the same name plus _data. Tests that need a
// window or a server build their own ExamFixture, so no answers or outbox items carry over between
// rows.
class WritingExamTest : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void countWords_data();
    void countWords();
    void untouchedTasks();
    void formAnswer();
    void emailReplyAndCounter_data();
    void emailReplyAndCounter();
    void handIn_data();
    void handIn();
    void serverErrorKeepsButton();
    void leaveAsksFirst();
    void courseTermAsksBeforeLeaving();
};

void WritingExamTest::countWords_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<int>("count");
    // Runs of blanks act as one separator and blanks at the edges add nothing: a, b and c give 3,
    // where a plain split at each space would also yield empty pieces.
    QTest::newRow("spaces and a line break") << " a  b\nc " << 3;
    QTest::newRow("blanks") << "   \n\t " << 0;
    QTest::newRow("empty") << "" << 0;
    QTest::newRow("one word") << "Hallo" << 1;
}

void WritingExamTest::countWords()
{
    QFETCH(QString, text);
    QFETCH(int, count);
    // The leading :: is needed: inside the class the plain name finds this slot, which takes no
    // arguments and hides the free function.
    QCOMPARE(::countWords(text), count);
}

void WritingExamTest::untouchedTasks()
{
    const QList<QJsonObject> tasks { QJsonObject { { "id", 1 }, { "task_number", 1 } },
        QJsonObject { { "id", 2 }, { "task_number", 2 } } };
    // A task without an answer keeps its marker line. Each part is marker, line break, answer, and
    // the parts are joined by a blank line, hence three line breaks in a row after the empty first
    // answer.
    QCOMPARE(composeWritingText(tasks, {}), QStringLiteral("--- Aufgabe 1 ---\n\n\n--- Aufgabe 2 ---\n"));
    QCOMPARE(composeWritingAnswer(tasks[1], { { 2, "Text" } }), QStringLiteral("--- Aufgabe 2 ---\nText"));
}

void WritingExamTest::formAnswer()
{
    const QList<QJsonObject> fields { QJsonObject { { "key", "name" }, { "label_de", "Name" } },
        QJsonObject { { "key", "member" }, { "label_de", "Mitglied" }, { "type", "radio" } } };
    // One "label: value" line per field, in field order. The missing name still gives its line,
    // with the space after the colon kept.
    QCOMPARE(formAnswerText(fields, { { "member", "Ja" } }), QStringLiteral("Name: \nMitglied: Ja"));
    // The same through the card: a radio tap and an empty text field.
    ExamFixture f;
    // The card's callback writes here by reference. It receives the whole composed answer after a
    // change, not just the field that changed.
    QString last;
    auto *card = f.put(new WritingTaskCard(writingDetail().value("tasks").toArray()[0].toObject(), false,
        [&last](const QString &answer) { last = answer; }));
    QCOMPARE(card->formField("born")->placeholderText(), QStringLiteral("TT.MM.JJJJ"));
    card->chooseOption("member", "Ja");
    QCOMPARE(last, QStringLiteral("Name: \nGeburtsdatum: \nMitglied: Ja"));
    // No such calendar day exists, yet the text arrives unchanged: the date field neither checks
    // nor reformats what is typed.
    card->formField("born")->setText("31.02.2000");
    QCOMPARE(last, QStringLiteral("Name: \nGeburtsdatum: 31.02.2000\nMitglied: Ja"));
}

void WritingExamTest::emailReplyAndCounter_data()
{
    QTest::addColumn<int>("count");
    QTest::addColumn<bool>("success");
    // The rows sit on both sides of min_words 80 to pin the limit as inclusive: 79 stays muted, 80
    // already has the success colour.
    QTest::newRow("79 of 80") << 79 << false;
    QTest::newRow("80 of 80") << 80 << true;
}

void WritingExamTest::emailReplyAndCounter()
{
    QFETCH(int, count);
    QFETCH(bool, success);
    ExamFixture f(QStringLiteral("fa"));
    QString last;
    auto *card = f.put(new WritingTaskCard(writingDetail().value("tasks").toArray()[1].toObject(), false,
        [&last](const QString &answer) { last = answer; }));
    card->answerField()->setPlainText(words(count));
    // The starter is not counted: with 80 typed words the counter says 80, although the answer
    // handed on also holds "Liebe Anna,".
    QCOMPARE(card->wordCount(), count);
    QCOMPARE(last, "Liebe Anna,\n" + words(count));
    // Read from the label's palette, so the counter has to be coloured through WindowText; a
    // colour set by a style sheet would not show up here.
    const QColor shown = card->counter()->palette().color(QPalette::WindowText);
    QCOMPARE(shown, success ? appPalette().success : appPalette().textMuted);
    QCOMPARE(writingCounterColor(count, 80), shown);
    // Counts in Persian digits inside the Persian screen.
    QVERIFY(card->counter()->text().startsWith(count == 80 ? QStringLiteral("۸۰ / ۸۰") : QStringLiteral("۷۹ / ۸۰")));
    // Without min_words the count stands against 0, in the success colour.
    QCOMPARE(writingCounterColor(0, 0), appPalette().success);
}

// attempt is the id given to the view, with -1 for an attempt the server does not know. That row
// must queue although the server is up, since there is no server attempt to hand the text to.
void WritingExamTest::handIn_data()
{
    QTest::addColumn<qint64>("attempt");
    QTest::addColumn<bool>("serverDown");
    QTest::addColumn<bool>("queued");
    QTest::newRow("online") << qint64(17) << false << false;
    QTest::newRow("attempt opened offline") << qint64(-1) << false << true;
    QTest::newRow("connection lost at attempt 17") << qint64(17) << true << true;
}

void WritingExamTest::handIn()
{
    QFETCH(qint64, attempt);
    QFETCH(bool, serverDown);
    QFETCH(bool, queued);
    ExamFixture f;
    QVERIFY(f.started);
    f.signIn();
    // A dropped connection leads to the outbox, unlike the 500 answer in serverErrorKeepsButton.
    // The reply has to be set before the click sends the request.
    f.server.on("writing_submit", serverDown ? Reply::drop() : Reply::ok());
    auto *view = f.put(new WritingExamView(writingDetail(), false));
    // The detail used here has no active_submission_id, so the attempt comes from this call alone.
    view->setAttemptId(attempt);
    view->taskCards()[0]->formField("name")->setText("Anna");
    view->taskCards()[1]->answerField()->setPlainText("Ich komme gern.");
    // Untouched form fields still give their lines, and the starter stands ahead of the typed
    // reply on a line of its own.
    const QString text = QStringLiteral("--- Aufgabe 1 ---\nName: Anna\nGeburtsdatum: \nMitglied: \n\n"
                                        "--- Aufgabe 2 ---\nLiebe Anna,\nIch komme gern.");
    QCOMPARE(view->composedText(), text);
    QVERIFY(view->hasUnsentAnswers());
    view->submitButton()->click();
    // The answer arrives through the event loop, so both states are polled. The outbox and the
    // server's requests are read after that, once handing in has ended.
    QTRY_VERIFY(view->submitted());
    QTRY_VERIFY(!view->submitting());
    // Queued text counts as sent too, so the question before leaving has no reason to appear in
    // any of the three rows.
    QVERIFY(!view->hasUnsentAnswers());
    QVERIFY(view->findChild<QWidget *>("writingSubmittedCard"));
    // The cards stay with the answers as typed and cannot be edited.
    QVERIFY(view->taskCards()[1]->answerField()->isReadOnly());
    QCOMPARE(view->taskCards()[1]->answerField()->toPlainText(), QStringLiteral("Ich komme gern."));
    QVERIFY(view->taskCards()[0]->formField("name")->isReadOnly());
    const QList<QJsonObject> items = f.outbox();
    QCOMPARE(items.size(), queued ? 1 : 0);
    if (!queued) {
        // Whole objects are compared, so an extra or missing key in the request fails as well as a
        // wrong value.
        QCOMPARE(f.server.last("writing_submit").json(),
            (QJsonObject { { "submission_id", 17 }, { "text_answer", text } }));
        return;
    }
    // The lost connection must have reached the server at least once before queueing, while
    // attempt -1 must go to the outbox without any request.
    QCOMPARE(f.server.count("writing_submit") > 0, serverDown);
    const QJsonObject item = items.first();
    const QJsonObject step = item.value("steps").toArray().first().toObject();
    QCOMPARE(step.value("endpoint").toString(), QStringLiteral("writing_submit"));
    // The body holds submission_id 0 in both queued rows, even when attempt 17 is known; the known
    // id sits on the item itself.
    QCOMPARE(step.value("body").toObject(), (QJsonObject { { "submission_id", 0 }, { "text_answer", text } }));
    if (attempt > 0) {
        // Handed to the open attempt: no second submission.
        QCOMPARE(item.value("attempt_id").toInt(), 17);
        QVERIFY(!item.contains("pay_endpoint"));
    } else {
        QVERIFY(!item.contains("attempt_id"));
        // Without an attempt the item carries the request that opens one. Its topic_id 17 is the
        // id of the exam detail, as the attempt here is -1.
        QCOMPARE(item.value("pay_endpoint").toString(), QStringLiteral("writing_pay"));
        QCOMPARE(item.value("pay_body").toObject(), (QJsonObject { { "topic_id", 17 } }));
    }
    QVERIFY(f.toasts().join('\n').contains("Saved without internet"));
}

// A 500 is an answer, not a lost connection: nothing is queued, the text stays editable and
// unsent, and the button allows another try.
void WritingExamTest::serverErrorKeepsButton()
{
    ExamFixture f;
    f.signIn();
    f.server.on("writing_submit", Reply::fail("Fehler", 500));
    auto *view = f.put(new WritingExamView(writingDetail({ { "active_submission_id", 17 } }), false));
    view->taskCards()[1]->answerField()->setPlainText("Text");
    view->submitButton()->click();
    // Waiting for the request first gives the next check its meaning: submitting() being false
    // then says the answer was handled, not that nothing had begun.
    QTRY_COMPARE(f.server.count("writing_submit"), 1);
    QTRY_VERIFY(!view->submitting());
    QVERIFY(!view->submitted());
    QVERIFY(view->submitButton() && view->submitButton()->isEnabled());
    QVERIFY(!view->taskCards()[1]->answerField()->isReadOnly());
    QVERIFY(f.outbox().isEmpty());
    QVERIFY(view->hasUnsentAnswers());
}

void WritingExamTest::leaveAsksFirst()
{
    ExamFixture f;
    QVERIFY(f.started);
    f.signIn();
    f.server.on("writing_exam_detail", Reply::ok(writingDetail({ { "active_submission_id", 17 } })));
    // Declared after the fixture, so it is destroyed first. In the other order the widget owning
    // the layout could delete this local object as its child.
    PageStack stack;
    f.layout->addWidget(&stack);
    stack.show();
    // Gives back() a page below the exam to return to.
    stack.push(new QWidget);
    auto *page = new WritingExamPage(17);
    stack.push(page);
    // The page fetches the detail itself, and view() is null until that answer has arrived.
    QTRY_VERIFY(page->view());
    // Turns null when the stack deletes the page, so the checks below can tell a kept page from a
    // deleted one without touching a dangling pointer.
    QPointer<WritingExamPage> alive(page);
    // Nothing typed: leaves at once.
    page->view()->taskCards()[1]->answerField()->setPlainText("Mein Text");
    stack.back();
    QTRY_VERIFY(!ModalOverlay::openOn(&f.window).isEmpty());
    QVERIFY(f.answerDialog("cancel"));
    QTRY_VERIFY(ModalOverlay::openOn(&f.window).isEmpty());
    QVERIFY(alive);
    QCOMPARE(stack.currentWidget(), page);
    stack.back();
    QTRY_VERIFY(!ModalOverlay::openOn(&f.window).isEmpty());
    QVERIFY(f.answerDialog("confirm"));
    QTRY_VERIFY(!alive);
    f.layout->removeWidget(&stack);
}

// The same question with the writing view nested inside a course page: back() on the outer page
// has to notice unsent answers several widgets further down.
void WritingExamTest::courseTermAsksBeforeLeaving()
{
    ExamFixture f;
    QVERIFY(f.started);
    f.signIn();
    // The other two lists stay empty, so the one writing exam is all the server offers and unit 0
    // leads to it.
    f.server.on("lesen_quizzes", Reply::ok(QJsonArray {}));
    f.server.on("sprechen_exams", Reply::ok(QJsonArray {}));
    f.server.on("writing_exams", Reply::ok(QJsonArray { QJsonObject { { "id", 17 }, { "level", "A1" }, { "title_de", "Test" } } }));
    f.server.on("writing_exam_detail", Reply::ok(writingDetail({ { "active_submission_id", 17 } })));
    PageStack stack;
    f.layout->addWidget(&stack);
    stack.show();
    stack.push(new QWidget);
    auto *page = new ExamFamilyPage("netzwerk_a1");
    stack.push(page);
    CourseMockHubPage *course = nullptr;
    // The macro evaluates its expression again until it holds, so the search repeats while the
    // page loads. The pointer test must come first, because units() cannot be called on null.
    QTRY_VERIFY((course = page->findChild<CourseMockHubPage *>()) && !course->units().isEmpty());
    course->selectUnit(0);
    WritingExamView *view = nullptr;
    QTRY_VERIFY((view = page->findChild<WritingExamView *>()));
    QVERIFY(view->embedded());
    // An embedded view must not build a scroll area of its own.
    QVERIFY(!view->findChild<QScrollArea *>());
    view->taskCards()[1]->answerField()->setPlainText("Angefangen");
    QPointer<ExamFamilyPage> alive(page);
    stack.back();
    QTRY_VERIFY(!ModalOverlay::openOn(&f.window).isEmpty());
    QVERIFY(f.answerDialog("cancel"));
    QTRY_VERIFY(ModalOverlay::openOn(&f.window).isEmpty());
    QVERIFY(alive);
    stack.back();
    QTRY_VERIFY(!ModalOverlay::openOn(&f.window).isEmpty());
    QVERIFY(f.answerDialog("confirm"));
    // Polled, because the page may be deleted later from the event loop rather than inside the
    // dialog's answer.
    QTRY_VERIFY(!alive);
    f.layout->removeWidget(&stack);
}

// The Q_OBJECT class is defined in a .cpp file, so the generated .moc has to be included here,
// after the class.
QV_TEST(WritingExamTest)
#include "writing_exam_test.moc"
