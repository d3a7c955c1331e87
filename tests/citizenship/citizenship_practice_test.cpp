// Topic practice from the citizenship home: from the downloaded pack without a request, online
// when the pack lacks the topic, through the topic sheet, without a category, with no questions,
// and the status reloaded after an online practice only.
#include "citizenship/citizenship_home_page.h"
#include "citizenship/citizenship_practice.h"
#include "citizenship/citizenship_sheets.h"
#include "citizenship_fixture.h"
#include "db/local_db.h"
#include "quiz/practice_quiz_source.h"
#include "quiz/quiz_back_ends.h"
#include "ui/learning/quiz_controls/quiz_controls.h"
#include "quiz/quiz_page_state.h"
#include "quiz/quiz_pages.h"
#include "support/qv_test.h"
#include "support/task_wait.h"
#include "ui/kit/sign_in_gates.h"
#include "db/content_repository.h"

using namespace einbtest;

namespace {

// Used both in the server's status reply and for the local category row. The two must agree, or
// the downloaded questions would not be found under the category the page is told about.
constexpr qint64 kCategory = 31;

// An undefined value leaves the key out of the reply altogether, which is how a test gets a home
// page without a citizenship category.
QJsonObject practiceStatus(QJsonValue categoryId = kCategory)
{
    QJsonObject s { { "results", QJsonArray() } };
    if (!categoryId.isUndefined())
        s.insert("category_id", categoryId);
    return s;
}

QJsonArray serverQuestions(int n)
{
    // Ids run from 501 to 500 + n, well apart from those of the local pack, which begin at 9000.
    QJsonArray out;
    for (int i = 1; i <= n; ++i)
        out.append(QJsonObject { { "id", 500 + i }, { "level", "B1" }, { "q_type", "choice" },
            { "prompt_de", QStringLiteral("Frage %1").arg(i) }, { "options", QJsonArray { "a", "b", "c", "d" } },
            { "correct_index", 1 } });
    return out;
}

// The B1 pack with the citizenship category: n questions of the topic "Geschichte".
void addCitizenshipPack(int n, const QString &level = QStringLiteral("B1"))
{
    // The category row is written before the questions that refer to it. The pack row replaces one
    // already there for the level, while categories and questions are plain inserts with fixed
    // ids, so this is meant to be called once per database.
    LocalDb &db = LocalDb::instance();
    db.execute(QStringLiteral("INSERT INTO categories (id, slug, name_fa, name_de, name_en, sort) VALUES (?, ?, ?, ?, ?, 1)"),
        { kCategory, QStringLiteral("einbuergerung"), QStringLiteral("آزمون شهروندی"), QStringLiteral("Einbürgerung"),
            QStringLiteral("Citizenship") });
    db.execute(QStringLiteral("INSERT OR REPLACE INTO packs (level, version, count) VALUES (?, '1', ?)"), { level, n });
    // With n = 14 the ids are 9000 to 9013. The options are stored as JSON text, and index 1 is
    // the right answer, which the guest test relies on.
    for (int i = 0; i < n; ++i)
        db.execute(QStringLiteral("INSERT INTO questions (id, level, category_id, subcategory, q_type, prompt_de, options, "
                                  "correct_index) VALUES (?, ?, ?, 'Geschichte', 'choice', ?, '[\"a\",\"b\",\"c\"]', 1)"),
            { 9000 + i, level, kCategory, QStringLiteral("Frage %1").arg(i) });
}

// Prepares the sign-in and the status reply but does not open the page, so a test can first fill
// the database and register further replies. A page opened earlier would load without them.
struct PracticeEnv : EinbFixture {
    explicit PracticeEnv(const QJsonObject &homeStatus = practiceStatus(), bool signedIn = true)
        : EinbFixture(QStringLiteral("en"))
    {
        if (signedIn)
            signIn("B1");
        server.on("einb_mock_history", Reply::ok(homeStatus));
    }
    void open()
    {
        page = push(new CitizenshipHomePage);
        QTRY_COMPARE(page->shownPhase(), QStringLiteral("loaded"));
        QTRY_VERIFY(!page->rebuildPending());
        // Connected after loading has finished, so wasBusy tells of practice requests and not of
        // the first load. It stays true once set, which lets a test see a busy spell that is
        // already over. The page is the context object, so the connection ends with it.
        QObject::connect(page->state(), &CitizenshipHomeState::changed, page, [this] { wasBusy = wasBusy || page->state()->busy(); });
    }
    AppButton *button(const QString &name) const { return qvtest::shown<AppButton>(page, name); }
    // Null while the page on top is not a quiz, so it serves as the condition in waits and as
    // proof that no round was opened.
    QuizPage *quiz() const { return qobject_cast<QuizPage *>(navigator->top()); }
    // Takes the quiz off the navigator directly, without going through the quiz's own close
    // button, and returns when the home page is on top again.
    void closeQuiz()
    {
        QuizPage *q = quiz();
        QVERIFY(q);
        QVERIFY(navigator->remove(q));
        QTRY_COMPARE(navigator->top(), page);
    }
    CitizenshipHomePage *page = nullptr;
    bool wasBusy = false;
};

} // namespace

class CitizenshipPracticeTest : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void offlineFromTheDownloadedPack();
    void guestOfflineRoundCountsAgainstTheDay_data();
    void guestOfflineRoundCountsAgainstTheDay();
    void topicWithoutLocalQuestionsGoesOnline();
    void topicSheetFirstRowIsAllTopics();
    void topicSheetIgnoresSecondTap();
    void withoutCategoryPracticeIsUnavailable();
    void emptyAnswerOpensNothing();
    void failedRequestClearsBusy();
    void leavingAnsweredOnlinePracticeReloadsStatus();
};

void CitizenshipPracticeTest::offlineFromTheDownloadedPack()
{
    PracticeEnv env;
    QVERIFY(env.started);
    // Fourteen questions are more than one round needs, so the expected 10 shows the size of the
    // round and not the size of the pack.
    addCitizenshipPack(14);
    env.open();
    // Drops the requests made while opening the page. The zero counts further down therefore cover
    // the practice alone, including the status request that the first load had already made once.
    env.server.clearLog();
    env.button("einbPracticeStart")->click();
    QTRY_VERIFY(env.quiz());
    auto *source = qobject_cast<PracticeQuizSource *>(env.quiz()->source());
    QVERIFY(source);
    QCOMPARE(source->questionList().size(), 10);
    QCOMPARE(source->kind(), QStringLiteral("quiz"));
    QCOMPARE(source->categoryId(), std::optional<qint64>(kCategory));
    QCOMPARE(source->level(), std::optional<QString>(QStringLiteral("B1")));
    QVERIFY(!source->offersNextRound());
    QCOMPARE(source->title(), textFor(QStringLiteral("einb_practice_title")));
    QCOMPARE(env.server.count("questions"), 0);
    // The round came from the database, so the page had no reason to show itself as busy.
    QVERIFY(!env.wasBusy);
    // An offline round does not reload the status.
    env.closeQuiz();
    QVERIFY(env.server.waitDelivered());
    QCOMPARE(env.server.count("einb_mock_history"), 0);
}

void CitizenshipPracticeTest::guestOfflineRoundCountsAgainstTheDay_data()
{
    QTest::addColumn<int>("usedBefore");
    QTest::addColumn<int>("questions"); // 0: the sign-in prompt instead of a round
    // The rows follow from 30 practice questions a day for a guest: with 25 used, 5 remain and the
    // round shrinks from 10 to 5; with 30 used there is no round.
    QTest::newRow("fresh day") << 0 << 10;
    QTest::newRow("five left") << 25 << 5;
    QTest::newRow("none left") << 30 << 0;
}

void CitizenshipPracticeTest::guestOfflineRoundCountsAgainstTheDay()
{
    QFETCH(int, usedBefore);
    QFETCH(int, questions);
    PracticeEnv env(practiceStatus(), false);
    QVERIFY(env.started);
    // A guest counts as A1: the round comes from an A1 pack with the citizenship category.
    addCitizenshipPack(14, QStringLiteral("A1"));
    ContentRepository &repo = ContentRepository::instance();
    // The count is stored together with the day the repository itself reports, so that it is taken
    // as today's use and not as that of an earlier day.
    LocalDb::instance().setMeta(QStringLiteral("local_used_day"), repo.practiceDay());
    LocalDb::instance().setMeta(QStringLiteral("local_used"), QString::number(usedBefore));
    // Pushed by hand instead of through open(), so wasBusy is not tracked in this test.
    env.page = env.push(new CitizenshipHomePage);
    env.server.clearLog();
    auto run = startCitizenshipPractice(env.page->state());
    // With nothing left the guest is asked to sign in. The prompt is closed and the test ends
    // here, because the checks below need a quiz.
    if (questions == 0) {
        QTRY_VERIFY(loginPromptShowing());
        QVERIFY(!env.quiz());
        if (ModalOverlay *prompt = env.topOverlay())
            prompt->finish();
        // An exhausted day must not be dodged by fetching questions online instead.
        QCOMPARE(env.server.count("questions"), 0);
        return;
    }
    QTRY_VERIFY(env.quiz());
    auto *source = qobject_cast<PracticeQuizSource *>(env.quiz()->source());
    QVERIFY(source);
    QCOMPARE(source->questionList().size(), questions);
    // Each answer of the round is one of the day's practice.
    const Question first = source->questionList().first();
    // Option 1 is right in the local pack. The single answer raises the day's count by one, from 0
    // to 1 or from 25 to 26; opening the round has not used up anything by itself.
    const AnswerCheck check = qvtest::awaitTask(source->checkAnswer(first, 1, std::nullopt));
    QVERIFY(check.correct);
    QCOMPARE(repo.practiceUsedToday(), usedBefore + 1);
}

void CitizenshipPracticeTest::topicWithoutLocalQuestionsGoesOnline()
{
    PracticeEnv env;
    // The pack holds four questions of "Geschichte" and none of "Politik", so the category is
    // there but the topic asked for is not.
    addCitizenshipPack(4);
    env.server.on("questions", Reply::ok(QJsonObject { { "session_id", 77 }, { "questions", serverQuestions(3) } }));
    env.open();
    env.server.clearLog();
    const std::optional<QString> topic = QStringLiteral("Politik");
    // Started with the topic directly, which leaves the topic sheet out of this test.
    auto run = startCitizenshipPractice(env.page->state(), topic);
    QTRY_VERIFY(env.quiz());
    QCOMPARE(env.server.count("questions"), 1);
    const auto request = env.server.last("questions");
    QCOMPARE(request.queryValue("subcategory"), QStringLiteral("Politik"));
    QCOMPARE(request.queryValue("category"), QStringLiteral("31"));
    QCOMPARE(request.queryValue("level"), QStringLiteral("B1"));
    // Ten questions are asked for although the reply holds three; a shorter round is accepted and
    // still opens.
    QCOMPARE(request.queryValue("count"), QStringLiteral("10"));
    QCOMPARE(request.queryValue("lang"), QStringLiteral("en"));
    QCOMPARE(request.queryValue("v"), QStringLiteral("2"));
    // A different source type from the offline round, which uses PracticeQuizSource.
    QVERIFY(qobject_cast<SessionQuizSource *>(env.quiz()->source()));
    // Busy was on during the request and is off again now that the quiz is open.
    QVERIFY(env.wasBusy);
    QVERIFY(!env.page->state()->busy());
    // The online round reloads the status once the quiz closes.
    QCOMPARE(env.server.count("einb_mock_history"), 0);
    env.closeQuiz();
    QTRY_COMPARE(env.server.count("einb_mock_history"), 1);
}

void CitizenshipPracticeTest::topicSheetFirstRowIsAllTopics()
{
    PracticeEnv env;
    // The replies vary on purpose: one count is text and the other a number, and the second topic
    // has an empty English name. Its row falls back to the name field, while the first shows
    // "History" although both have one.
    const QJsonArray topics { QJsonObject { { "name", "تاریخ" }, { "name_en", "History" }, { "count", "12" } },
        QJsonObject { { "name", "سیاست" }, { "name_en", "" }, { "count", 30 } } };
    env.server.on("subcategories", Reply::ok(topics));
    // Here the questions come as a bare array, without the object and session id that other tests
    // send, and the round must open all the same.
    env.server.on("questions", Reply::ok(serverQuestions(10)));
    env.open();
    env.button("einbTopicButton")->click();
    ModalOverlay *sheet = nullptr;
    // The assignment sits inside the wait, and the name is read just when an overlay exists, so
    // polling before the sheet opens does no harm.
    QTRY_VERIFY((sheet = env.topOverlay()) && sheet->objectName() == QLatin1String("einbTopicSheet"));
    const auto request = env.server.last("subcategories");
    QCOMPARE(request.queryValue("category_id"), QStringLiteral("31"));
    QCOMPARE(request.queryValue("level"), QStringLiteral("B1"));
    const QList<CitizenshipSheetRow *> rows = sheet->findChildren<CitizenshipSheetRow *>();
    // Two topics and the row for all topics in front of them.
    QCOMPARE(rows.size(), 3);
    QCOMPARE(rows[0]->title(), textFor(QStringLiteral("einb_all_topics")));
    QCOMPARE(rows[1]->title(), QStringLiteral("History"));
    QCOMPARE(rows[1]->trailing(), QStringLiteral("12"));
    QCOMPARE(rows[2]->title(), QStringLiteral("سیاست"));
    // The card may take up at most three quarters of the window height, however long the list of
    // topics is.
    QVERIFY(sheet->card()->maximumHeight() <= env.window.height() * 3 / 4);
    rows[0]->click();
    QTRY_VERIFY(env.quiz());
    // All topics means that the parameter is left out, not that it is sent empty.
    QVERIFY(!env.server.last("questions").query.hasQueryItem(QStringLiteral("subcategory")));
}

void CitizenshipPracticeTest::topicSheetIgnoresSecondTap()
{
    PracticeEnv env;
    // The held reply keeps the first request open, so both later attempts fall into the time
    // before any sheet is on show.
    env.server.on("subcategories", Reply::ok(QJsonArray { QJsonObject { { "name", "تاریخ" } } }).heldBack());
    env.open();
    env.button("einbTopicButton")->click();
    QTRY_COMPARE(env.server.count("subcategories"), 1);
    // Once by calling the function and once by the button: neither may send a second request while
    // the first is pending.
    auto second = pickTopic(env.page->state());
    env.button("einbTopicButton")->click();
    QVERIFY(env.server.waitDelivered());
    QCOMPARE(env.server.count("subcategories"), 1);
    QCOMPARE(env.server.releaseHeld(), 1);
    QTRY_VERIFY(env.topOverlay());
    // One sheet after the reply is released; a second attempt that had merely been delayed would
    // show up here as another overlay.
    QCOMPARE(env.window.findChildren<ModalOverlay *>().size(), 1);
}

void CitizenshipPracticeTest::withoutCategoryPracticeIsUnavailable()
{
    PracticeEnv env(practiceStatus(QJsonValue(QJsonValue::Undefined)));
    env.open();
    QVERIFY(!env.button("einbPracticeStart")->isEnabled());
    // The disabled button is one barrier, and this call goes round it to show that the function
    // refuses as well and tells the learner why.
    auto start = startCitizenshipPractice(env.page->state());
    QTRY_VERIFY(env.toasts().contains(textFor(QStringLiteral("einb_practice_unavailable"))));
    for (Toast *t : env.window.findChildren<Toast *>())
        QVERIFY(t->isError());
    // The topic sheet needs the category too, so this must end without a request for topics.
    auto topic = pickTopic(env.page->state());
    QVERIFY(env.server.waitDelivered());
    QCOMPARE(env.server.count("questions"), 0);
    QCOMPARE(env.server.count("subcategories"), 0);
}

void CitizenshipPracticeTest::emptyAnswerOpensNothing()
{
    PracticeEnv env;
    // The one entry is text and not an object, so no usable question is left. No pack was added,
    // which is why the practice goes online at all.
    env.server.on("questions", Reply::ok(QJsonObject { { "questions", QJsonArray { "x" } } }));
    env.open();
    env.button("einbPracticeStart")->click();
    QTRY_VERIFY(env.toasts().contains(textFor(QStringLiteral("quiz_none_left"))));
    QCOMPARE(env.navigator->top(), env.page);
    QVERIFY(!env.page->state()->busy());
    QVERIFY(env.server.waitDelivered());
    // The log was not cleared, so the one request is the load from opening the page; a practice
    // that never opened a quiz must not reload the status.
    QCOMPARE(env.server.count("einb_mock_history"), 1);
}

void CitizenshipPracticeTest::failedRequestClearsBusy()
{
    PracticeEnv env;
    env.server.on("questions", Reply::drop());
    env.open();
    env.button("einbPracticeStart")->click();
    // A lower bound, so that a repeated attempt after the dropped connection would not fail the
    // test.
    QTRY_VERIFY(env.server.count("questions") >= 1);
    QTRY_VERIFY(!env.toasts().isEmpty());
    // Were busy to stay on after a failure, the page would remain stuck in that state with no quiz
    // to return from.
    QTRY_VERIFY(!env.page->state()->busy());
    QCOMPARE(env.navigator->top(), env.page);
}

void CitizenshipPracticeTest::leavingAnsweredOnlinePracticeReloadsStatus()
{
    PracticeEnv env;
    env.server.on("questions", Reply::ok(QJsonObject { { "session_id", "s9" }, { "questions", serverQuestions(10) } }));
    env.server.on("quiz_answer", Reply::ok(QJsonObject { { "correct", true }, { "correct_index", 1 } }));
    env.open();
    env.button("einbPracticeStart")->click();
    QTRY_VERIFY(env.quiz());
    QuizPage *quiz = env.quiz();
    OptionTile *option = nullptr;
    // The quiz page is there before its options may be, so the first visible tile is waited for.
    QTRY_VERIFY((option = qvtest::shown<OptionTile>(quiz)));
    QVERIFY(option->tap());
    // The answer has to be checked by the server before leaving, or the quiz would be closed with
    // nothing answered yet.
    QTRY_VERIFY(quiz->state()->check());
    // Taken just before leaving, so exactly one more load can be expected whatever came earlier.
    const int loads = env.server.count("einb_mock_history");
    // Unlike closeQuiz(), this takes the learner's way out: after an answer the close button asks
    // first, and the reload follows once the quiz is gone.
    qvtest::tap(quiz->findChild<QWidget *>(QStringLiteral("quizClose")));
    QTRY_VERIFY(env.topOverlay());
    QVERIFY(env.answerDialog("confirm"));
    QTRY_COMPARE(env.navigator->top(), env.page);
    QTRY_COMPARE(env.server.count("einb_mock_history"), loads + 1);
    // Lets the home page finish the rebuild that the reload may set off before the fixture is torn
    // down.
    QTRY_VERIFY(!env.page->rebuildPending());
}

QV_TEST(CitizenshipPracticeTest)
#include "citizenship_practice_test.moc"
