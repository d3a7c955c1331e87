/*
 * Drives the placement page against a scripted fake API server and checks what it shows, what it
 * sends and what stays in the outbox. Each test picks a signed-in user or a guest, sets the
 * server's replies and only then opens the page, because opening sets off the first request. The
 * fixture's helpers walk through the guest question, the intro and the options, and wait at each
 * step since replies arrive through the event loop. The user, the online flag and the outbox are
 * process-wide, so every test sets up what it depends on.
 */
#include "state/outbox.h"
#include "state/app_state.h"
#include "core/pref_store.h"
#include "lessons/placement/placement_page.h"
#include "lessons/placement/placement_page_state.h"
#include "lessons/placement/placement_result_view.h"
#include "pet_screens/pet_screens_pages.h"
#include "ui/learning/quiz_controls/quiz_controls.h"
#include "quiz/result_fixture.h"
#include "support/qv_test.h"
#include "support/widget_steps.h"
#include "ui/kit/app_button.h"
#include "ui/kit/elements.h"
#include "ui/kit/error_views.h"
#include "ui/kit/sign_in_gates.h"
#include "ui/speech/pet_praise_bubble.h"
#include "ui/texts/text_lookup.h"
#include "ui/learning/word_views/tappable_text.h"

#include <QJsonArray>

using namespace resulttest;
using Reply = qvtest::FakeApiServer::Reply;

namespace {

// The fields hold no correct_index, so a run on these questions cannot be graded on the client and
// its answers have to be sent. An empty prompt falls back to the id: 101 gives "Frage 101" and
// "Question 101".
QJsonObject serverQuestion(qint64 id, const QString &prompt = QString())
{
    return QJsonObject { { "id", id }, { "level", "A1" }, { "q_type", "choice" },
        { "prompt_de", prompt.isEmpty() ? QStringLiteral("Frage %1").arg(id) : prompt },
        { "prompt_en", QStringLiteral("Question %1").arg(id) }, { "prompt_fa", QStringLiteral("سؤال %1").arg(id) },
        { "options", QJsonArray { "a", "b", "c", "d" } } };
}

// Ids start at 101, so questionsAnswer(2) holds 101 and 102. The checks on submitted answers and
// on the shown translation count on these numbers.
QJsonObject questionsAnswer(int n)
{
    QJsonArray list;
    for (int i = 1; i <= n; ++i)
        list << serverQuestion(100 + i);
    return QJsonObject { { "questions", list } };
}

// Serves both as the reply to a submitted run and as the stored result inside a history. Its level
// A2 differs from the A1 that signInWith() gives the user.
QJsonObject gradedRecord()
{
    return QJsonObject { { "lang", "de" }, { "level", "A2" },
        { "level_stats",
            QJsonArray { QJsonObject {
                { "level", "A1" }, { "correct", 1 }, { "total", 2 }, { "pct", 50 }, { "passed", false } } } },
        { "aspect_stats", QJsonArray {} }, { "questions", QJsonArray {} } };
}

QJsonObject attempt(qint64 id, int no, const QString &level)
{
    return QJsonObject { { "id", id }, { "attempt_no", no }, { "level", level } };
}

// shown becomes attempt_id, which names the attempt that the result belongs to. The outer level is
// B1 while gradedRecord() says A2, so a test can tell which of the two the page displayed.
QJsonObject placementHistory(const QJsonArray &attempts, qint64 shown, bool canRetake, bool withResult = true)
{
    QJsonObject h { { "attempts", attempts }, { "can_retake", canRetake }, { "attempt_id", shown },
        { "taken_at", "2026-03-05 12:00:00" }, { "level", "B1" } };
    // Without a result the key is still present and holds null. Both branches are made QJsonValue
    // because the conditional needs one common type.
    h.insert("result", withResult ? QJsonValue(gradedRecord()) : QJsonValue(QJsonValue::Null));
    return h;
}

// Outbox is a singleton, so it is reset on both ends. Otherwise an entry queued by one test would
// be counted by the next one that expects an empty or one-item queue.
struct PlacementFixture : ResultFixture {
    PlacementFixture() { Outbox::resetInstance(); }
    ~PlacementFixture() { Outbox::resetInstance(); }
    // placementTaken decides the page's first request for this German learner: true leads to
    // placement_result, false to placement. The id 7 comes back later as the outbox owner "u:7".
    void signInWith(bool placementTaken)
    {
        ApiClient::instance().setToken(QStringLiteral("tok"));
        AppState::instance().setUserAndNotify(QJsonObject {
            { "id", 7 }, { "level", "A1" }, { "learn_lang", "de" }, { "placement_taken", placementTaken } });
    }
    PlacementPage *open()
    {
        page = new PlacementPage;
        stack.push(page);
        return page;
    }
    // Null once the page is destroyed, since page is a QPointer. The tests dereference the result
    // directly, so they call this only while a page is open.
    PlacementPageState *state() const { return page ? page->state() : nullptr; }
    // Answers the guest-or-sign-in question with "guest".
    bool continueAsGuest()
    {
        // The button is searched from the window and not from the page, so it is found wherever
        // the question is laid out. The lambda stores the pointer as it tests it, so the button is
        // ready to click when the wait ends.
        AppButton *guest = nullptr;
        if (!QTest::qWaitFor([&] { return (guest = stack.window()->findChild<AppButton *>(QStringLiteral("guest"))); }))
            return false;
        guest->click();
        return true;
    }
    // Looks the tile up afresh on each call, so no pointer is kept across a change of question.
    // Null means that the page is gone or the tile is not on screen.
    OptionTile *option(int i) const
    {
        return page ? qvtest::shown<OptionTile>(page, QStringLiteral("placementOption_%1").arg(i)) : nullptr;
    }
    // Taps an option once the current screen shows it.
    bool tapOption(int i)
    {
        // False covers two cases: the tile did not appear before the wait ran out, or it appeared
        // and refused the tap.
        OptionTile *tile = nullptr;
        return QTest::qWaitFor([&] { return (tile = option(i)); }) && tile->tap();
    }
    // Starts the run from the intro.
    bool startRun()
    {
        // Needs an open page whose intro is coming up; a guest has to pass continueAsGuest()
        // first. It returns once option 0 is shown, so a caller may check the first question right
        // away.
        AppButton *start = nullptr;
        if (!QTest::qWaitFor([&] { return (start = page->findChild<AppButton *>(QStringLiteral("placementStart"))); }))
            return false;
        start->click();
        return QTest::qWaitFor([&] { return bool(option(0)); });
    }
    QList<QJsonObject> outboxItems() { return Outbox::instance().load(); }
    QPointer<PlacementPage> page;
};

} // namespace

class PlacementPageTest : public QObject {
    Q_OBJECT
private Q_SLOTS:
    // Qt Test calls history_data() first and then runs history() once for each row. The pairing is
    // by name, so both have to be renamed together.
    void history_data();
    void history();
    void retakeStartsWithTheIntro();
    void failingAttemptChipKeepsTheResult();
    void otherLanguageAsksForAttempts();
    void gradedOnlineRun();
    void serverErrorOnTheLastAnswerTakesItBack();
    void unreachableSignedInQueuesTheAnswers();
    void unreachableGuestQueuesNothing();
    void guestOfflineRunsTheShippedSet();
    void guestWithOnlyACachedRunGetsTheShippedSet();
    void emptyQuestionListIsAnError();
    void questionScreen();
    void promptSize_data();
    void promptSize();
};

// Chips need more than one attempt and a saved result. The last row has two attempts like the
// second, yet expects no chips because its result is null.
void PlacementPageTest::history_data()
{
    QTest::addColumn<QJsonArray>("attempts");
    QTest::addColumn<bool>("withResult");
    QTest::addColumn<bool>("canRetake");
    QTest::addColumn<bool>("chips");
    QTest::newRow("one attempt: no chips") << QJsonArray { attempt(1, 1, "A2") } << true << false << false;
    QTest::newRow("two attempts: chips") << QJsonArray { attempt(1, 1, "A2"), attempt(2, 2, "B1") } << true << true
                                         << true;
    QTest::newRow("no saved result: panel, retake, no chips")
        << QJsonArray { attempt(1, 1, "A2"), attempt(2, 2, "B1") } << false << true << false;
}

void PlacementPageTest::history()
{
    QFETCH(QJsonArray, attempts);
    QFETCH(bool, withResult);
    QFETCH(bool, canRetake);
    QFETCH(bool, chips);
    PlacementFixture f;
    QVERIFY(f.started);
    f.signInWith(true);
    f.server.on("placement_result", Reply::ok(placementHistory(attempts, 2, canRetake, withResult)));
    f.open();
    // Only this line waits. The widget checks below look once, so the page has to be built by the
    // time historyAnswer() is set.
    QTRY_VERIFY(f.state()->historyAnswer());
    // A German learner's record tells that the test was taken: one request, for the latest result.
    QCOMPARE(f.server.count("placement_result"), 1);
    QVERIFY(!f.server.last("placement_result").query.hasQueryItem("attempt"));
    // The questions are not fetched in advance, even when a retake is on offer.
    QCOMPARE(f.server.count("placement"), 0);
    QCOMPARE(bool(f.page->findChild<QWidget *>(QStringLiteral("placementAttempts"))), chips);
    QCOMPARE(bool(f.page->findChild<QWidget *>(QStringLiteral("placementRetakeCard"))), canRetake);
    QCOMPARE(bool(f.page->findChild<PlacementResultView *>()), withResult);
    // With a null result there is no graded record to read a level from, so the B1 in the title
    // comes from the outer level of the history.
    if (!withResult) {
        auto *panel = f.page->findChild<MessagePanel *>(QStringLiteral("placementNoReview"));
        QVERIFY(panel);
        QCOMPARE(panel->title(), textFor(QStringLiteral("w_placement_result_title")) + QStringLiteral(" B1"));
    }
    // The chip is named after the attempt's id. Its accessible name joins attempt number and
    // level, so attempt(2, 2, "B1") ends in " 2 · B1".
    if (chips) {
        auto *shown = f.page->findChild<LevelTag *>(QStringLiteral("placementAttempt_2"));
        QVERIFY(shown);
        QCOMPARE(
            shown->accessibleName(), textFor(QStringLiteral("w_placement_attempt_label")) + QStringLiteral(" 2 · B1"));
    }
}

// A retake goes through the intro like a first run. Both replies are set before opening because
// the click on the retake button sets off the second request.
void PlacementPageTest::retakeStartsWithTheIntro()
{
    PlacementFixture f;
    f.signInWith(true);
    f.server.on("placement_result", Reply::ok(placementHistory({ attempt(1, 1, "A2") }, 1, true)));
    f.server.on("placement", Reply::ok(questionsAnswer(2)));
    f.open();
    AppButton *retake = nullptr;
    QTRY_VERIFY((retake = f.page->findChild<AppButton *>(QStringLiteral("placementRetake"))));
    retake->click();
    QTRY_VERIFY(f.page->findChild<AppButton *>(QStringLiteral("placementStart")));
    QVERIFY(f.state()->retaking());
    // Checked without waiting: the start button may appear only after the questions have been
    // loaded.
    QCOMPARE(f.state()->questions()->size(), 2);
    QCOMPARE(f.server.count("placement"), 1);
}

void PlacementPageTest::failingAttemptChipKeepsTheResult()
{
    PlacementFixture f;
    f.signInWith(true);
    // A queued reply is used up before the standing one. The first request therefore gets the
    // history, and the request made by the chip gets the 500.
    f.server.enqueue(
        "placement_result", Reply::ok(placementHistory({ attempt(1, 1, "A2"), attempt(2, 2, "B1") }, 2, false)));
    f.server.on("placement_result", Reply::fail(QStringLiteral("Kaputt"), 500));
    f.open();
    LevelTag *older = nullptr;
    QTRY_VERIFY((older = f.page->findChild<LevelTag *>(QStringLiteral("placementAttempt_1"))));
    // The counter runs on for the whole process, so only its growth during this test is compared.
    const int reportsBefore = clientErrorReportCount();
    qvtest::tap(older);
    // This proves that the request reached the server, not that the page has handled the reply.
    // The toast is therefore waited for separately.
    QTRY_COMPARE(f.server.count("placement_result"), 2);
    QCOMPARE(f.server.last("placement_result").queryValue("attempt"), QStringLiteral("1"));
    // The failure is shown and reported; the result on screen stays.
    QTRY_VERIFY(!f.toasts().isEmpty());
    QCOMPARE(clientErrorReportCount() - reportsBefore, 1);
    // Still attempt 2: the failed request for attempt 1 must not replace the answer held by the
    // state.
    QCOMPARE(f.state()->historyAnswer()->value("attempt_id").toInt(), 2);
    QVERIFY(f.page->findChild<PlacementResultView *>());
}

// The user is set by hand because signInWith() fixes the learning language to German. The
// placement_taken flag is true here, and the page must ask the server all the same.
void PlacementPageTest::otherLanguageAsksForAttempts()
{
    PlacementFixture f;
    ApiClient::instance().setToken(QStringLiteral("tok"));
    AppState::instance().setUserAndNotify(
        QJsonObject { { "id", 7 }, { "level", "A1" }, { "learn_lang", "en" }, { "placement_taken", true } });
    // Guards the setup. With German still current the page would trust the flag, and the checks
    // below would test another path.
    QCOMPARE(AppState::instance().currentLearnLang(), LearnLang::en);
    // No attempt listed: the record's flag does not count for English, the run starts.
    f.server.on("placement_result", Reply::ok(QJsonObject { { "attempts", QJsonArray {} } }));
    f.server.on("placement", Reply::ok(questionsAnswer(1)));
    f.open();
    QTRY_VERIFY(f.page->findChild<AppButton *>(QStringLiteral("placementStart")));
    // Compared with an optional holding false, so a state that never settled the question would
    // fail as well.
    QCOMPARE(f.state()->takenBefore(), std::optional<bool>(false));
    QCOMPARE(f.server.count("placement_result"), 1);
    QCOMPARE(f.page->findChild<QLabel *>(QStringLiteral("placementIntroTitle"))->text(),
        textFor(QStringLiteral("w_placement_intro_title_en")));
}

// Follows a whole run for a signed-in learner: one tapped answer, one skipped, a single
// submission, then the result and a sync.
void PlacementPageTest::gradedOnlineRun()
{
    PlacementFixture f;
    f.signInWith(false);
    f.server.on("placement", Reply::ok(questionsAnswer(2)));
    f.server.on("placement_submit", Reply::ok(gradedRecord()));
    f.open();
    QVERIFY(f.startRun());
    QCOMPARE(f.page->findChild<StatPill *>(QStringLiteral("placementCounter"))->text(), QStringLiteral("1 of 2"));
    // The counter names the current question while the bar counts finished ones. Of two questions
    // that gives "1 of 2" with 0.0, then "2 of 2" with 0.5.
    QCOMPARE(f.page->findChild<QuizProgressBar *>()->fraction(), 0.0);
    // A signed-in learner has the pet and the word card beside the progress.
    QVERIFY(f.page->findChild<PetAnswerBuddy *>());
    QVERIFY(f.page->findChild<PetPraiseBubble *>()->isNeutral());
    QVERIFY(f.tapOption(2));
    QTRY_COMPARE(f.page->findChild<StatPill *>(QStringLiteral("placementCounter"))->text(), QStringLiteral("2 of 2"));
    QCOMPARE(f.page->findChild<QuizProgressBar *>()->fraction(), 0.5);
    QCOMPARE(f.page->findChild<PetAnswerBuddy *>()->answerCount(), 1);
    // No sync has started so far, so the one found at the end must come from finishing the run.
    QVERIFY(!AppState::instance().lastSyncStart());
    // Skipping the last question ends the run just as tapping an option does.
    f.page->findChild<AppButton *>(QStringLiteral("placementSkip"))->click();
    QTRY_VERIFY(f.page->findChild<PlacementResultView *>());
    // All answers travel in one request. A tapped option is sent as its zero-based index without a
    // skipped key, and a skipped question as chosen -1 with skipped true. Whole objects are
    // compared, so an extra key would fail.
    const QJsonArray sent = f.server.last("placement_submit").json().value("answers").toArray();
    QCOMPARE(sent.size(), 2);
    QCOMPARE(sent.at(0).toObject(), (QJsonObject { { "question_id", 101 }, { "chosen", 2 } }));
    QCOMPARE(sent.at(1).toObject(), (QJsonObject { { "question_id", 102 }, { "chosen", -1 }, { "skipped", true } }));
    // The pack offer belongs to a run just finished; the quiet sync brings the graded level.
    QVERIFY(f.page->findChild<AppButton *>(QStringLiteral("placementDownload")));
    // Waited for on its own, as the sync need not have started when the result view appears.
    QTRY_VERIFY(AppState::instance().lastSyncStart());
    QVERIFY(f.outboxItems().isEmpty());
}

void PlacementPageTest::serverErrorOnTheLastAnswerTakesItBack()
{
    PlacementFixture f;
    f.signInWith(false);
    f.server.on("placement", Reply::ok(questionsAnswer(2)));
    // The held reply freezes the page in its sending state until releaseHeld(), which gives the
    // checks in between a stable moment to look at.
    f.server.enqueue("placement_submit", Reply::fail(QStringLiteral("Kaputt"), 500).heldBack());
    f.open();
    QVERIFY(f.startRun());
    QVERIFY(f.tapOption(0));
    // Index 1 is the last of two questions, so the next tap submits the run.
    QTRY_COMPARE(f.state()->currentIndex(), 1);
    QVERIFY(f.tapOption(1));
    // While sending, the tiles take no taps and the chosen one waits.
    QTRY_VERIFY(f.state()->busy());
    // option(1) is tested before it is used because a lookup may find no tile at that moment.
    QTRY_VERIFY(f.option(1) && f.option(1)->state() == OptionTileState::Pending);
    QVERIFY(!f.option(0)->isTappable());
    QVERIFY(!f.page->findChild<AppButton *>(QStringLiteral("placementSkip"))->isEnabled());
    // The request has to arrive before the release. Released too early, there would be nothing
    // held and the count on the next line would be 0.
    QTRY_COMPARE(f.server.count("placement_submit"), 1);
    QCOMPARE(f.server.releaseHeld(), 1);
    QTRY_VERIFY(!f.state()->busy());
    // Two answers had been given. The second is dropped again while the index stays at 1, so the
    // same question can be answered once more.
    QCOMPARE(f.state()->answers().size(), 1);
    QCOMPARE(f.state()->currentIndex(), 1);
    QTRY_VERIFY(f.option(1) && f.option(1)->isTappable());
    QCOMPARE(f.option(1)->state(), OptionTileState::Idle);
    QVERIFY(!f.toasts().isEmpty());
    QVERIFY(!f.state()->result());
    // Sent again, it is graded.
    f.server.on("placement_submit", Reply::ok(gradedRecord()));
    QVERIFY(f.tapOption(1));
    QTRY_VERIFY(f.state()->result());
    // Two and not three: the answer taken back does not remain beside its replacement.
    QCOMPARE(f.server.last("placement_submit").json().value("answers").toArray().size(), 2);
}

// A single question makes the first tap the last one, so the submission follows at once.
void PlacementPageTest::unreachableSignedInQueuesTheAnswers()
{
    PlacementFixture f;
    f.signInWith(false);
    f.server.on("placement", Reply::ok(questionsAnswer(1)));
    // A dropped connection brings no answer at all, unlike the 500 in the test above. Here the run
    // counts as finished and is queued, while there the last answer is taken back.
    f.server.on("placement_submit", Reply::drop());
    f.open();
    QVERIFY(f.startRun());
    QVERIFY(f.tapOption(3));
    QTRY_VERIFY(f.state()->queuedOffline());
    auto *panel = f.page->findChild<MessagePanel *>(QStringLiteral("placementQueued"));
    QVERIFY(panel);
    QCOMPARE(panel->title(), QStringLiteral("Test finished"));
    QCOMPARE(panel->body(),
        QStringLiteral("Saved without internet. It is graded as soon as you are online, and your level is updated."));
    // The queued entry holds what is needed to post it later: the endpoint, the same body as an
    // online submission and the owner built from user id 7.
    const QList<QJsonObject> items = f.outboxItems();
    QCOMPARE(items.size(), 1);
    QCOMPARE(items.first().value("kind").toString(), QStringLiteral("post"));
    QCOMPARE(items.first().value("endpoint").toString(), QStringLiteral("placement_submit"));
    QCOMPARE(items.first().value("owner").toString(), QStringLiteral("u:7"));
    QCOMPARE(items.first().value("body").toObject().value("answers").toArray(),
        (QJsonArray { QJsonObject { { "question_id", 101 }, { "chosen", 3 } } }));
    // Only the presence of the key is checked, since its value is not fixed by the test.
    QVERIFY(items.first().contains("at"));
    // Queueing is not presented as an error, so no toast appears.
    QVERIFY(f.toasts().isEmpty());
}

void PlacementPageTest::unreachableGuestQueuesNothing()
{
    PlacementFixture f;
    // Set explicitly because an offline guest gets the shipped questions and would never reach
    // placement_submit.
    AppState::instance().setOnline(true);
    f.server.on("placement", Reply::ok(questionsAnswer(2)));
    f.server.on("placement_submit", Reply::drop());
    f.open();
    QVERIFY(f.continueAsGuest());
    QVERIFY(f.startRun());
    QVERIFY(!f.page->findChild<PetAnswerBuddy *>());
    QVERIFY(f.tapOption(0));
    QTRY_COMPARE(f.state()->currentIndex(), 1);
    QVERIFY(f.tapOption(0));
    // At least one, so that a client which tries again after a dropped connection still passes.
    QTRY_VERIFY(f.server.count("placement_submit") >= 1);
    QTRY_VERIFY(!f.state()->busy());
    // Only a signed-in user's queue is ever sent: nothing is queued, the error is shown and the
    // last question waits to be answered again.
    QVERIFY(f.outboxItems().isEmpty());
    QVERIFY(!f.state()->queuedOffline());
    QVERIFY(!f.toasts().isEmpty());
    QCOMPARE(f.state()->answers().size(), 1);
    QTRY_VERIFY(f.option(0) && f.option(0)->isTappable());
    QCOMPARE(f.state()->currentIndex(), 1);
}

// No replies are scripted, and the request counts at the end prove that none were needed:
// questions and grading both come from the app itself.
void PlacementPageTest::guestOfflineRunsTheShippedSet()
{
    PlacementFixture f;
    AppState::instance().setOnline(false);
    f.open();
    QVERIFY(f.continueAsGuest());
    QVERIFY(f.startRun());
    QVERIFY(f.state()->localSet());
    // The German run has seven questions on each of five levels, which makes 35.
    QCOMPARE(f.state()->questions()->size(), 35);
    // Left to right whatever the UI language; the translation on the lowest levels.
    auto *prompt = f.page->findChild<TappableText *>(QStringLiteral("placementPrompt"));
    QVERIFY(prompt);
    QCOMPARE(prompt->layoutDirection(), Qt::LeftToRight);
    QVERIFY(f.page->findChild<QLabel *>(QStringLiteral("placementPromptTranslation")));
    // Waiting for the index before each tap keeps a tap from landing on a tile of the previous
    // question. The tap at index 34 ends the run.
    for (int i = 0; i < 35; ++i) {
        QTRY_COMPARE(f.state()->currentIndex(), i);
        QVERIFY(f.tapOption(0));
    }
    QTRY_VERIFY(f.state()->result());
    QVERIFY(f.page->findChild<PlacementResultView *>());
    QCOMPARE(f.state()->result()->value("lang").toString(), QStringLiteral("de"));
    QCOMPARE(f.state()->result()->value("questions").toArray().size(), 35);
    QCOMPARE(f.server.count("placement"), 0);
    QCOMPARE(f.server.count("placement_submit"), 0);
    QVERIFY(f.outboxItems().isEmpty());
}

void PlacementPageTest::guestWithOnlyACachedRunGetsTheShippedSet()
{
    PlacementFixture f;
    AppState::instance().setOnline(true);
    // A first visit online leaves the server's questions in the response cache.
    f.server.on("placement", Reply::ok(questionsAnswer(2)));
    f.open();
    QVERIFY(f.continueAsGuest());
    QTRY_VERIFY(f.state()->questions());
    QCOMPARE(f.state()->questions()->size(), 2);
    QVERIFY(!f.state()->localSet());
    // The pointer turns null only when the page is destroyed. Waiting for that keeps the first
    // page's state out of the checks on the second visit.
    f.stack.closePage(f.page);
    QTRY_VERIFY(!f.page);
    // Now the server is out of reach but the app still thinks it is online: the cached answer
    // would start a run that can never be sent.
    f.server.on("placement", Reply::drop());
    f.open();
    QVERIFY(f.continueAsGuest());
    QTRY_VERIFY(f.state()->localSet());
    // The size tells the sources apart: the cached answer had 2 questions, the shipped German run
    // has 35.
    QCOMPARE(f.state()->questions()->size(), 35);
    QVERIFY(!f.state()->error());
}

void PlacementPageTest::emptyQuestionListIsAnError()
{
    PlacementFixture f;
    f.signInWith(false);
    // The request succeeds but its list is empty, which must count as a failure and not as a run
    // of zero questions. The queued reply serves only the first request, so the retry gets one
    // question.
    f.server.enqueue("placement", Reply::ok(QJsonObject { { "questions", QJsonArray {} } }));
    f.server.on("placement", Reply::ok(questionsAnswer(1)));
    f.open();
    QTRY_VERIFY(f.state()->error());
    auto *view = f.page->findChild<ErrorView *>();
    QVERIFY(view);
    QCOMPARE(view->shown(), ErrorView::Shown::failure);
    QVERIFY(!f.state()->questions());
    AppButton *retry = f.page->findChild<AppButton *>(QStringLiteral("retry"));
    QVERIFY(retry);
    retry->click();
    QTRY_VERIFY(f.page->findChild<AppButton *>(QStringLiteral("placementStart")));
}

void PlacementPageTest::questionScreen()
{
    PlacementFixture f;
    f.signInWith(false);
    f.server.on("placement", Reply::ok(questionsAnswer(3)));
    f.open();
    QVERIFY(f.startRun());
    // The plain bar gives way to the run's own bar.
    QVERIFY(qvtest::shown(f.page, QStringLiteral("placementQuestionBar")));
    // With the interface in English the line under the German prompt shows prompt_en.
    QCOMPARE(f.page->findChild<QLabel *>(QStringLiteral("placementPromptTranslation"))->text(),
        QStringLiteral("Question 101"));
    setUiLanguageCode(QStringLiteral("de"));
    QTRY_VERIFY(qvtest::shown(f.page, QStringLiteral("placementPrompt")));
    // Uses shown() and not findChild(), because what matters is whether the label is visible. In a
    // German interface a translation of a German prompt would add nothing.
    QVERIFY(!qvtest::shown(f.page, QStringLiteral("placementPromptTranslation")));
    // The language is process-wide, and other tests compare English texts such as "1 of 2", so it
    // is set back.
    setUiLanguageCode(QStringLiteral("en"));
    // Closing keeps nothing; the next visit starts with the intro.
    f.page->findChild<QWidget *>(QStringLiteral("placementClose"))->setFocus();
    qobject_cast<QAbstractButton *>(f.page->findChild<QWidget *>(QStringLiteral("placementClose")))->click();
    // The page has to be gone before the next one opens, otherwise the empty answers below could
    // not be tied to a fresh state.
    QTRY_VERIFY(!f.page);
    f.open();
    QTRY_VERIFY(f.page->findChild<AppButton *>(QStringLiteral("placementStart")));
    QVERIFY(f.state()->answers().isEmpty());
}

// The two rows sit on either side of the limit: 140 characters still get the large size, 141 do
// not.
void PlacementPageTest::promptSize_data()
{
    QTest::addColumn<int>("length");
    QTest::addColumn<bool>("large");
    QTest::newRow("140") << 140 << true;
    QTest::newRow("141") << 141 << false;
}

void PlacementPageTest::promptSize()
{
    QFETCH(int, length);
    QFETCH(bool, large);
    // Called on the class without a page. The exact sizes stay free to change as long as 20 points
    // lies between them.
    QCOMPARE(PlacementPage::promptPointSize(QString(length, QLatin1Char('x'))) > 20, large);
}

// The moc include that follows is needed because a Q_OBJECT class defined in a .cpp file gets its
// meta-object code that way. Without it the test would not link.
QV_TEST(PlacementPageTest)
#include "placement_page_test.moc"
