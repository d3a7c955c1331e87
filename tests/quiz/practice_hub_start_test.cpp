/*
 * Checks how an online round for a topic is started and how the progress of a topic is reset. The
 * start tests script the reply to "questions" and follow the task to one of its ends: a quiz page,
 * a sign-in prompt, a toast or a sheet offering other modes. The reset tests put answers into the
 * offline queue and check that these reach the server before the reset does, and that local
 * progress is deleted only when the reset succeeds. Evidence comes from the fake server's request
 * log, the toasts, the open overlays and the local tables.
 */
#include "quiz/practice/hub_page_state.h"
#include "quiz/practice/topic_practice_start.h"
#include "quiz/quiz_pages.h"
#include "result_fixture.h"
#include "support/qv_test.h"
#include "support/widget_steps.h"
#include "ui/kit/app_button.h"
#include "ui/kit/sign_in_gates.h"
#include "ui/texts/text_lookup.h"

#include <QJsonArray>

using namespace resulttest;
using Reply = qvtest::FakeApiServer::Reply;
using Request = qvtest::FakeApiServer::Request;

namespace {

PracticeCategory hubStartTopic()
{
    PracticeCategory c;
    c.id = 3;
    c.slug = QStringLiteral("verbs");
    c.nameFa = QStringLiteral("فعل‌ها");
    c.nameDe = QStringLiteral("Verben");
    c.nameEn = QStringLiteral("Verbs");
    return c;
}

// A reply without questions, whose scope says how many the topic has in each mode. These counts
// decide whether the start can offer another mode or has to give up.
QJsonObject hubStartScope(int fresh, int wrong, int correct)
{
    return QJsonObject { { "questions", QJsonArray() },
        { "scope", QJsonObject { { "new", fresh }, { "wrong", wrong }, { "correct", correct } } } };
}

QJsonObject hubStartQuestion(int id)
{
    return QJsonObject { { "id", id }, { "q_type", "choice" }, { "prompt_de", QStringLiteral("Frage %1").arg(id) },
        { "options", QJsonArray { "a", "b" } }, { "correct_index", 1 } };
}

// Null when nothing is open, so callers can poll it until an overlay appears or use it to prove
// that none did.
ModalOverlay *hubStartOverlay(ResultFixture &f)
{
    const QList<ModalOverlay *> open = ModalOverlay::openOn(f.stack.window());
    return open.isEmpty() ? nullptr : open.first();
}

// A queue row of one answer: closed (waiting to be sent) or of a round still open.
void hubStartQueueRow(bool closed)
{
    OfflineSync &sync = OfflineSync::instance();
    const QString id = sync.openQueueEntry(QStringLiteral("quiz"), 3, QStringLiteral("A1"));
    // Both kinds of row carry the same single answer, so the cases differ in nothing but whether
    // the entry was closed.
    sync.appendAnswer(id, QJsonObject { { "question_id", 1 }, { "chosen", 1 } });
    if (closed)
        sync.closeQueueEntry(id);
}

// Acknowledges every row it is sent.
Reply hubStartAcknowledge(const Request &request)
{
    // A row counts as accepted when its client_id comes back in the results. The ids are echoed
    // from the request because the queue creates them and the test does not know them.
    QJsonArray results;
    for (const QJsonValue &b : request.json().value(QStringLiteral("batches")).toArray())
        results.append(QJsonObject { { "client_id", b.toObject().value(QStringLiteral("client_id")) } });
    return Reply::ok(QJsonObject { { "results", results } });
}

// Keeps the order in which the requests arrived, which is what the reset tests compare. Other
// actions, such as pending_grades, are left out so they can't disturb that comparison.
QStringList hubStartActions(const ResultFixture &f)
{
    QStringList out;
    for (const Request &r : f.server.requests())
        if (r.action == QLatin1String("offline_sync") || r.action == QLatin1String("practice_reset"))
            out << r.action;
    return out;
}

// Adds up both tables: one mastered question and one mistake give 2, and a complete reset gives 0.
int hubStartLocalProgress()
{
    return int(LocalDb::instance().select(QStringLiteral("SELECT question_id FROM mastered")).size()
        + LocalDb::instance().select(QStringLiteral("SELECT question_id FROM mistakes")).size());
}

} // namespace

class PracticeHubStartTest : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void questionsQuery_data();
    void questionsQuery();
    void limitReached_data();
    void limitReached();
    void emptyListWithZeroScope();
    void unreadableQuestionFailsTheStart();
    void emptyListOffersTheOtherModes();
    void resetAfterTheFlush_data();
    void resetAfterTheFlush();
    void resetNeedsTheNetwork();
};

void PracticeHubStartTest::questionsQuery_data()
{
    QTest::addColumn<QString>("ui");
    QTest::addColumn<QVariant>("subcategory"); // invalid: none
    QTest::addColumn<QString>("mode");
    QTest::newRow("whole topic, en") << "en" << QVariant() << "new";
    // The subtopic holds a space and non-Latin letters, so it also tests the encoding of the
    // query.
    QTest::newRow("a subtopic, fa, wrong ones") << "fa" << QVariant(QStringLiteral("حروف تعریف")) << "wrong";
    QTest::newRow("de, right ones") << "de" << QVariant(QStringLiteral("s")) << "correct";
}

void PracticeHubStartTest::questionsQuery()
{
    QFETCH(QString, ui);
    QFETCH(QVariant, subcategory);
    QFETCH(QString, mode);
    ResultFixture f;
    QVERIFY(f.started);
    f.signIn();
    // The language is sent along with the request, so it has to be set before the start.
    setUiLanguageCode(ui);
    f.server.on(QStringLiteral("questions"),
        Reply::ok(QJsonObject {
            { "questions", QJsonArray { hubStartQuestion(41), hubStartQuestion(42) } }, { "session_id", "s-9" } }));
    std::optional<QString> sub;
    if (subcategory.isValid())
        sub = subcategory.toString();
    // The task is kept instead of awaited, because the test has to inspect the quiz page and close
    // it before it waits for the task to end.
    auto run
        = startOnlineTopicPractice(&f.stack, hubStartTopic(), QStringLiteral("A2"), sub, QStringLiteral("T"), mode);
    QTRY_VERIFY(qobject_cast<QuizPage *>(f.stack.currentWidget()));
    const Request asked = f.server.last(QStringLiteral("questions"));
    QCOMPARE(asked.queryValue(QStringLiteral("level")), QStringLiteral("A2"));
    QCOMPARE(asked.queryValue(QStringLiteral("category")), QStringLiteral("3"));
    QCOMPARE(asked.queryValue(QStringLiteral("count")), QStringLiteral("10"));
    // For a whole topic the parameter has to be absent, not merely empty.
    QCOMPARE(asked.query.hasQueryItem(QStringLiteral("subcategory")), bool(sub));
    // QUrlQuery does not read a plus sign as a space, so one is turned back into a space before
    // comparing.
    if (sub)
        QCOMPARE(asked.queryValue(QStringLiteral("subcategory")).replace(QLatin1Char('+'), QLatin1Char(' ')), *sub);
    QCOMPARE(asked.queryValue(QStringLiteral("lang")), ui);
    QCOMPARE(asked.queryValue(QStringLiteral("mode")), mode);
    QCOMPARE(asked.queryValue(QStringLiteral("v")), QStringLiteral("2"));
    auto *quiz = qobject_cast<QuizPage *>(f.stack.currentWidget());
    QCOMPARE(quiz->source()->title(), QStringLiteral("T"));
    // The resume topic is stored once questions arrived.
    const std::optional<QJsonObject> last = loadLastTopic();
    QVERIFY(last);
    QCOMPARE(last->value("cat").toInt(), 3);
    QCOMPARE(last->value("level").toString(), QStringLiteral("A2"));
    // A missing key would give an undefined value, for which isNull() is false. A whole topic must
    // therefore be stored with an explicit null.
    QCOMPARE(last->value("sub").isNull(), !sub);
    f.stack.closePage(quiz);
    QTRY_VERIFY(run.isReady());
}

// The same refusal is shown in two ways: a guest is asked to sign in, while a signed-in user reads
// the message the server sent.
void PracticeHubStartTest::limitReached_data()
{
    QTest::addColumn<bool>("signedIn");
    QTest::newRow("guest: the sign-in prompt") << false;
    QTest::newRow("signed in: the server's words") << true;
}

void PracticeHubStartTest::limitReached()
{
    QFETCH(bool, signedIn);
    ResultFixture f;
    QVERIFY(f.started);
    if (signedIn)
        f.signIn();
    f.server.on(QStringLiteral("questions"),
        Reply::fail(QStringLiteral("Heute ist Schluss"), 403, QStringLiteral("limit_reached")));
    auto run = startOnlineTopicPractice(&f.stack, hubStartTopic(), QStringLiteral("A1"), std::nullopt, "T");
    if (signedIn) {
        QTRY_VERIFY(run.isReady());
        QCOMPARE(f.toasts(), QStringList { "Heute ist Schluss" });
        QVERIFY(!loginPromptShowing());
    } else {
        // For a guest the prompt is closed by the test first, and only then is the task expected
        // to end.
        QTRY_VERIFY(loginPromptShowing());
        ModalOverlay *prompt = hubStartOverlay(f);
        QVERIFY(prompt);
        prompt->finish();
        QTRY_VERIFY(run.isReady());
    }
    // A refused start must leave no trace in either case: no quiz page and no topic to resume.
    QVERIFY(!qobject_cast<QuizPage *>(f.stack.currentWidget()));
    QVERIFY(!loadLastTopic());
}

// With 0 in all three modes there is nothing to offer, so a toast takes the place of the sheet.
void PracticeHubStartTest::emptyListWithZeroScope()
{
    ResultFixture f;
    QVERIFY(f.started);
    f.signIn();
    f.server.on(QStringLiteral("questions"), Reply::ok(hubStartScope(0, 0, 0)));
    auto run = startOnlineTopicPractice(&f.stack, hubStartTopic(), QStringLiteral("A1"), std::nullopt, "T");
    QTRY_VERIFY(run.isReady());
    QCOMPARE(f.toasts(), QStringList { textFor("quiz_none_left") });
    QVERIFY(!hubStartOverlay(f));
    QVERIFY(!loadLastTopic());
}

// Question 41 is readable on its own. A start that merely skipped the broken entry would open a
// round with one question, which the checks below rule out.
void PracticeHubStartTest::unreadableQuestionFailsTheStart()
{
    ResultFixture f;
    QVERIFY(f.started);
    f.signIn();
    // The second question has no id.
    f.server.on(QStringLiteral("questions"),
        Reply::ok(QJsonObject {
            { "questions", QJsonArray { hubStartQuestion(41), QJsonObject { { "q_type", "choice" } } } } }));
    auto run = startOnlineTopicPractice(&f.stack, hubStartTopic(), QStringLiteral("A1"), std::nullopt, "T");
    QTRY_VERIFY(run.isReady());
    // Said, and no round of half the questions, no resume topic.
    QCOMPARE(f.toasts().size(), 1);
    QVERIFY(!qobject_cast<QuizPage *>(f.stack.currentWidget()));
    QVERIFY(!loadLastTopic());
}

void PracticeHubStartTest::emptyListOffersTheOtherModes()
{
    ResultFixture f;
    QVERIFY(f.started);
    f.signIn();
    // No new questions, 3 wrong and 5 right ones: the sheet has to offer the wrong ones although
    // the requested mode is empty.
    f.server.enqueue(QStringLiteral("questions"), Reply::ok(hubStartScope(0, 3, 5)));
    // Zeros for the second request let the follow-up start end by itself; other counts could open
    // another sheet and keep the task waiting.
    f.server.enqueue(QStringLiteral("questions"), Reply::ok(hubStartScope(0, 0, 0)));
    auto run = startOnlineTopicPractice(&f.stack, hubStartTopic(), QStringLiteral("A1"), std::nullopt, "T");
    QTRY_VERIFY(hubStartOverlay(f));
    ModalOverlay *sheet = hubStartOverlay(f);
    // Reset, the wrong ones with their count, cancel; nothing for the right ones.
    QVERIFY(sheet->findChild<AppButton *>(QStringLiteral("practiceStart_reset")));
    auto *wrong = sheet->findChild<AppButton *>(QStringLiteral("practiceStart_wrong"));
    QVERIFY(wrong);
    QVERIFY(wrong->shownText().endsWith(QStringLiteral(" (3)")));
    QVERIFY(!sheet->findChild<AppButton *>(QStringLiteral("practiceStart_correct")));
    QVERIFY(sheet->findChild<AppButton *>(QStringLiteral("practiceStart_cancel")));
    // The choice continues within the same task: the tap leads to a second request with mode
    // "wrong", and only then is the run over.
    qvtest::tap(wrong);
    QTRY_VERIFY(run.isReady());
    const QList<Request> asked = f.server.requests(QStringLiteral("questions"));
    QCOMPARE(asked.size(), 2);
    QCOMPARE(asked.last().queryValue(QStringLiteral("mode")), QStringLiteral("wrong"));
}

// The expected actions are listed in order. A reset is sent only when nothing is waiting or when
// each waiting answer was acknowledged; in the other cases the list ends without practice_reset.
void PracticeHubStartTest::resetAfterTheFlush_data()
{
    QTest::addColumn<QString>("queue"); // none, ready, open
    QTest::addColumn<QString>("sync"); // ok, fail, keep, running
    QTest::addColumn<bool>("reset");
    QTest::addColumn<QStringList>("actions");
    QTest::newRow("nothing waiting: reset at once") << "none"
                                                    << "ok" << true << QStringList { "practice_reset" };
    QTest::newRow("answers waiting: sent first, then the reset")
        << "ready"
        << "ok" << true << QStringList { "offline_sync", "practice_reset" };
    QTest::newRow("the flush fails: no reset") << "ready"
                                               << "fail" << false << QStringList { "offline_sync" };
    // The request succeeds, but its results name no row, so the answer still waits on the device.
    // Success of the call alone is not enough for a reset.
    QTest::newRow("the server keeps the row: no reset") << "ready"
                                                        << "keep" << false << QStringList { "offline_sync" };
    // The server would acknowledge whatever it got, yet nothing is sent: an answer of an open
    // round already blocks the reset.
    QTest::newRow("a round still open: no reset") << "open"
                                                  << "ok" << false << QStringList();
    // The single offline_sync belongs to the flush started by the test. The reset neither sends a
    // second one nor waits for the first.
    QTest::newRow("a flush already running: no reset") << "ready"
                                                       << "running" << false << QStringList { "offline_sync" };
}

void PracticeHubStartTest::resetAfterTheFlush()
{
    QFETCH(QString, queue);
    QFETCH(QString, sync);
    QFETCH(bool, reset);
    QFETCH(QStringList, actions);
    ResultFixture f;
    QVERIFY(f.started);
    f.signIn();
    f.storeQuestion(1);
    f.storeQuestion(2);
    // One question in each progress table, so a reset that cleared only one of them would leave 1
    // instead of 0.
    LocalDb::instance().execute(QStringLiteral("INSERT INTO mastered (question_id) VALUES (1)"));
    LocalDb::instance().execute(
        QStringLiteral("INSERT INTO mistakes (question_id, chosen, source) VALUES (2, 0, 'solo')"));
    if (queue != QLatin1String("none"))
        hubStartQueueRow(queue == QLatin1String("ready"));
    if (sync == QLatin1String("fail"))
        f.server.on(QStringLiteral("offline_sync"), Reply::fail(QStringLiteral("kaputt"), 500));
    else if (sync == QLatin1String("keep"))
        f.server.on(QStringLiteral("offline_sync"), Reply::ok(QJsonObject { { "results", QJsonArray() } }));
    else if (sync == QLatin1String("running"))
        f.server.on(QStringLiteral("offline_sync"), Reply::ok(QJsonObject { { "results", QJsonArray() } }).heldBack());
    else
        f.server.on(QStringLiteral("offline_sync"), hubStartAcknowledge);
    f.server.on(QStringLiteral("practice_reset"), Reply::ok());
    f.server.on(QStringLiteral("pending_grades"), Reply::ok());
    // Filled only in the "running" case; the task has to stay alive until its held reply is
    // released at the end.
    std::optional<QCoro::Task<std::optional<QJsonObject>>> running;
    if (sync == QLatin1String("running")) {
        running = OfflineSync::instance().flushQueue();
        // The flush must be in flight before the reset is called, otherwise the reset would meet
        // an idle queue and the case would test something else.
        QTRY_COMPARE(f.server.count(QStringLiteral("offline_sync")), 1);
    }
    auto done = resetTopicProgress(&f.stack, QStringLiteral("A1"), hubStartTopic(), std::nullopt);
    // Polling first puts a time limit on the wait; waitFor then only collects the result of a
    // finished task.
    QTRY_VERIFY(done.isReady());
    QCOMPARE(QCoro::waitFor(std::move(done)), reset);
    QCOMPARE(hubStartActions(f), actions);
    // The device's progress goes only with the server's.
    QCOMPARE(hubStartLocalProgress(), reset ? 0 : 2);
    if (reset) {
        const QJsonObject body = f.server.last(QStringLiteral("practice_reset")).json();
        QCOMPARE(body.value("category_id").toInt(), 3);
        QCOMPARE(body.value("level").toString(), QStringLiteral("A1"));
        // A reset of the whole topic leaves the key out altogether.
        QVERIFY(!body.contains("subcategory"));
    } else {
        QVERIFY(!f.toasts().isEmpty());
    }
    // The held flush is released and awaited here, so it ends while the fixture and its server
    // still exist.
    if (running) {
        f.server.releaseHeld();
        QCoro::waitFor(std::move(*running));
    }
}

// Offline the reset gives up before any request, the flush included. The mastered question stays,
// so the device does not run ahead of the server.
void PracticeHubStartTest::resetNeedsTheNetwork()
{
    ResultFixture f;
    QVERIFY(f.started);
    f.signIn();
    f.storeQuestion(1);
    LocalDb::instance().execute(QStringLiteral("INSERT INTO mastered (question_id) VALUES (1)"));
    AppState::instance().setOnline(false);
    auto done = resetTopicProgress(&f.stack, QStringLiteral("A1"), hubStartTopic(), QStringLiteral("s"));
    QCOMPARE(QCoro::waitFor(std::move(done)), false);
    QCOMPARE(f.toasts(), QStringList { textFor("practice_reset_needs_net") });
    QCOMPARE(f.server.requests().size(), 0);
    QCOMPARE(hubStartLocalProgress(), 1);
}

QV_TEST(PracticeHubStartTest)
#include "practice_hub_start_test.moc"
