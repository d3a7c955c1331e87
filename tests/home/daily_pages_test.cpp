// The daily pages against the fake server: the daily challenge's intro, start, result and
// failures; the evening pill's server text, own line and load-failed note; the morning question.
#include "api/api_error.h"
#include "home/daily_practice_page.h"
#include "home/home_rules.h"
#include "home/night_pill_card.h"
#include "home/protein_question_page.h"
#include "home_fixture.h"
#include "quiz/quiz_back_ends.h"
#include "quiz/quiz_page_state.h"
#include "quiz/quiz_pages.h"
#include "support/qv_test.h"
#include "ui/kit/app_button.h"
#include "core/clock.h"
#include "support/task_wait.h"
#include "ui/kit/error_views.h"
#include "ui/texts/text_lookup.h"
#include "ui/values/json_values.h"

#include <QPointer>

#include <QJsonArray>

using namespace hometest;

namespace {

// One choice question in the server's JSON form: three options, with index 1 ("b") correct. The id
// also goes into the prompt, so dailyQuestion(4) reads "Frage 4", and tests that check a sent
// question_id get back the id they passed in.
QJsonObject dailyQuestion(int id)
{
    return QJsonObject { { "id", id }, { "q_type", "choice" }, { "prompt_de", QStringLiteral("Frage %1").arg(id) },
        { "options", QJsonArray { "a", "b", "c" } }, { "correct_index", 1 } };
}

// Ids run from 1 to n without gaps. With n = 0 the loop does not run and the result is an empty
// array.
QJsonArray dailyQuestions(int n)
{
    QJsonArray out;
    for (int i = 1; i <= n; ++i)
        out << dailyQuestion(i);
    return out;
}

// A template because it needs nothing from a page but a shownView() method. Any view other than
// "loading" counts as settled, the error and offline views included, so a test still has to
// compare the view after waiting.
template <typename Page>
bool settled(Page *page)
{
    return page->shownView() != QLatin1String("loading");
}

} // namespace

// Qt Test runs each private slot as a test. A slot ending in _data fills the table for the slot of
// the same name, which then runs once per row. Each test builds its own HomeFixture, sets the fake
// server's answers before it opens a page, and waits with the QTRY macros because answers arrive
// through the event loop.
class DailyPagesTest : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void dailyIntro_data();
    void dailyIntro();
    void dailyResult_data();
    void dailyResult();
    void dailySourceSendsTheSession();
    void dailyWithoutSessionOnlyReloads();
    void dailyQuizClosedReloadsThenSyncs();
    void dailyOfflineAndCached_data();
    void dailyOfflineAndCached();
    void dailyClosedWhileLoading();
    void nightPill_data();
    void nightPill();
    void nightPillRoutes();
    void morningQuestion_data();
    void morningQuestion();
    void morningRetry();
    void morningCachedIsOffline();
};

// In the resume column -1 means that no resume line is expected. Any other value is the number put
// into the line's text.
void DailyPagesTest::dailyIntro_data()
{
    QTest::addColumn<QJsonObject>("answer");
    QTest::addColumn<QString>("questionsTile");
    QTest::addColumn<int>("resume");
    QTest::addColumn<bool>("startEnabled");
    // The total wins over the length of the list: the tile shows 10, and 10 - 7 = 3 questions
    // count as already answered.
    QTest::newRow("total 10 with 7 questions")
        << QJsonObject { { "questions", dailyQuestions(7) }, { "total", 10 }, { "session_id", "s1" }, { "streak", 4 } }
        << "10" << 3 << true;
    // Without a total the tile falls back to the number of questions, 5, and there is nothing to
    // work out a resume count from.
    QTest::newRow("no total") << QJsonObject { { "questions", dailyQuestions(5) }, { "session_id", "s1" } } << "5" << -1
                              << true;
    // An empty list leaves 10 - 0 = 10 answered, so the resume line says 10 and there is nothing
    // left to start.
    QTest::newRow("no questions") << QJsonObject { { "questions", QJsonArray() }, { "total", 10 }, { "session_id", "s1" } }
                                  << "10" << 10 << false;
}

void DailyPagesTest::dailyIntro()
{
    QFETCH(QJsonObject, answer);
    QFETCH(QString, questionsTile);
    QFETCH(int, resume);
    QFETCH(bool, startEnabled);
    HomeFixture f;
    f.signIn();
    f.server.on("daily", Reply::ok(answer));
    auto *page = f.open(new DailyPracticePage);
    // The page loads through the event loop, so the view is only meaningful once it has left
    // "loading".
    QTRY_VERIFY(settled(page));
    QCOMPARE(page->shownView(), QStringLiteral("intro"));
    // The request has to carry v=2 in its query string.
    QCOMPARE(f.server.last("daily").queryValue("v"), QStringLiteral("2"));
    QCOMPARE(page->findChild<QWidget *>(QStringLiteral("dailyQuestionsTile"))->accessibleName(), questionsTile);
    // The -1 of the table turns into an empty string here, so the row without a total checks that
    // the line is absent and not that it says 0 or -1.
    QCOMPARE(plain(page->resumeText()), resume < 0 ? QString() : plain(textFor("daily_resume", { { "n", resume } })));
    QCOMPARE(page->startButton()->isEnabled(), startEnabled);
    if (!startEnabled)
        return;
    // The start runs the open questions in the quiz page, with the session.
    QTest::mouseClick(page->startButton(), Qt::LeftButton);
    // The quiz page may open some time after the click. The cast gives null while another page is
    // on top, so the check repeats until the type fits.
    QTRY_VERIFY(qobject_cast<QuizPage *>(f.navigator->top()));
    auto *quiz = qobject_cast<QuizPage *>(f.navigator->top());
    // The quiz gets just the questions of the answer: 7 in the first row, although its total is
    // 10.
    QTRY_COMPARE(quiz->state()->questions().size(), asMapItems(answer.value("questions")).size());
    QCOMPARE(quiz->state()->source()->title(), textFor("home_daily"));
}

// An empty score marks a row where the intro is expected in place of the result; its colour is
// then not looked at.
void DailyPagesTest::dailyResult_data()
{
    QTest::addColumn<QJsonObject>("answer");
    QTest::addColumn<QString>("score");
    QTest::addColumn<QColor>("colour");
    // 17 of 20 is 85 percent and expects the colour 0x58CC02. QColor built from such a number is
    // opaque, so the alpha is part of the comparison too.
    QTest::newRow("17 of 20") << QJsonObject { { "done", true }, { "streak", 5 },
        { "result", QJsonObject { { "correct", 17 }, { "total", 20 }, { "points", 40 } } } }
                              << "17 of 20" << QColor(0x58CC02);
    // A finished day without a result object still shows the result view, with zeros. The total of
    // 0 must give the colour 0xFB7185.
    QTest::newRow("no result") << QJsonObject { { "done", true }, { "streak", 2 } } << "0 of 0" << QColor(0xFB7185);
    // The text "yes" is not the JSON value true, so the day does not count as done and its one
    // question leads to the intro.
    QTest::newRow("done only when true") << QJsonObject { { "done", "yes" }, { "questions", dailyQuestions(1) } } << ""
                                         << QColor();
}

void DailyPagesTest::dailyResult()
{
    QFETCH(QJsonObject, answer);
    QFETCH(QString, score);
    QFETCH(QColor, colour);
    HomeFixture f;
    f.signIn();
    f.server.on("daily", Reply::ok(answer));
    auto *page = f.open(new DailyPracticePage);
    QTRY_VERIFY(settled(page));
    if (score.isEmpty()) {
        QCOMPARE(page->shownView(), QStringLiteral("intro"));
        return;
    }
    QCOMPARE(page->shownView(), QStringLiteral("result"));
    QCOMPARE(page->scoreText(), score);
    QCOMPARE(page->scoreColour(), colour);
    QCOMPARE(page->findChild<QWidget *>(QStringLiteral("dailyScore"))->layoutDirection(), Qt::LeftToRight);
    // The home button closes the page.
    QTest::mouseClick(page->findChild<AppButton *>(QStringLiteral("dailyHome")), Qt::LeftButton);
    // Closing is waited for, and the depth of 1 shows that only the page beneath the daily page is
    // left.
    QTRY_COMPARE(f.navigator->depth(), 1);
}

// Drives the quiz source directly, without a page, and reads what it posted from the fake server.
// awaitTask holds the test until each asynchronous call has its result.
void DailyPagesTest::dailySourceSendsTheSession()
{
    HomeFixture f;
    f.signIn();
    f.server.on("quiz_answer", Reply::ok(QJsonObject { { "correct", true }, { "correct_index", 1 } }));
    f.server.on("daily_submit", Reply::ok(QJsonObject { { "correct", 1 }, { "total", 2 }, { "points", 20 } }));
    const Question q = Question::fromJson(dailyQuestion(4));
    DailyQuizSource source({ q }, QStringLiteral("s7"), textFor("home_daily"));
    // An answer by choice: index 1 and no text.
    const AnswerCheck check = qvtest::awaitTask(source.checkAnswer(q, 1, std::nullopt));
    QVERIFY(check.correct);
    // The whole body is compared, so an extra or missing key fails as well as a wrong value. The 4
    // is the id given to dailyQuestion above.
    QCOMPARE(f.server.last("quiz_answer").json(),
        (QJsonObject { { "context", "daily" }, { "session_id", "s7" }, { "question_id", 4 }, { "chosen", 1 } }));
    (void)qvtest::awaitTask(source.checkAnswer(q, -1, QStringLiteral("bellt")));
    // A typed answer is passed with -1 as its index. The text is sent, and the key "chosen" must
    // be left out altogether, as a -1 on the wire would look like a choice.
    QCOMPARE(f.server.last("quiz_answer").json().value("text").toString(), QStringLiteral("bellt"));
    QVERIFY(!f.server.last("quiz_answer").json().contains("chosen"));
    // Finishing with no answers still sends the "answers" key, as an empty array. The outcome of 1
    // of 2 with 20 points can therefore only come from the server's reply.
    const QuizOutcome outcome = qvtest::awaitTask(source.finish({}));
    QCOMPARE(f.server.last("daily_submit").json(),
        (QJsonObject { { "session_id", "s7" }, { "answers", QJsonArray() } }));
    QCOMPARE(outcome.correct, 1);
    QCOMPARE(outcome.total, 2);
    QCOMPARE(outcome.points, std::optional<int>(20));
}

// The answer holds questions but no session_id. The start button works, yet it asks for the day
// again and opens no quiz.
void DailyPagesTest::dailyWithoutSessionOnlyReloads()
{
    HomeFixture f;
    f.signIn();
    f.server.on("daily", Reply::ok(QJsonObject { { "questions", dailyQuestions(3) } }));
    auto *page = f.open(new DailyPracticePage);
    QTRY_VERIFY(settled(page));
    QTest::mouseClick(page->startButton(), Qt::LeftButton);
    // The count has to be waited for first: right after the click the old intro may still be
    // showing, and settled() would pass at once without any reload. Two requests are the first
    // load and the reload.
    QTRY_COMPARE(f.server.count("daily"), 2);
    QTRY_VERIFY(settled(page));
    QCOMPARE(f.navigator->top(), page);
}

// The two queued answers are used in order: the open set for the first load, the finished day for
// the reload after the quiz is closed.
void DailyPagesTest::dailyQuizClosedReloadsThenSyncs()
{
    HomeFixture f;
    f.signIn();
    f.server.enqueue("daily", Reply::ok(QJsonObject { { "questions", dailyQuestions(2) }, { "session_id", "s9" } }));
    f.server.enqueue("daily", Reply::ok(QJsonObject { { "done", true },
                                  { "result", QJsonObject { { "correct", 2 }, { "total", 2 } } } }));
    auto *page = f.open(new DailyPracticePage);
    QTRY_VERIFY(settled(page));
    // Checked before the quiz opens, so that the sync start seen at the end can only stem from
    // what follows.
    QVERIFY(!AppState::instance().lastSyncStart());
    QTest::mouseClick(page->startButton(), Qt::LeftButton);
    QTRY_VERIFY(qobject_cast<QuizPage *>(f.navigator->top()));
    // Opening the quiz alone asks for nothing new; the second request must come from closing it.
    QCOMPARE(f.server.count("daily"), 1);
    // The quiz is left without answering anything. Closing it is enough to trigger the reload.
    f.navigator->pop();
    QTRY_COMPARE(page->shownView(), QStringLiteral("result"));
    QCOMPARE(f.server.count("daily"), 2);
    QTRY_VERIFY(AppState::instance().lastSyncStart());
}

// Both rows expect the same offline view; the flag only decides whether an earlier answer is in
// the cache.
void DailyPagesTest::dailyOfflineAndCached_data()
{
    QTest::addColumn<bool>("cached");
    QTest::newRow("no connection") << false;
    QTest::newRow("yesterday's set from the cache") << true;
}

void DailyPagesTest::dailyOfflineAndCached()
{
    QFETCH(bool, cached);
    HomeFixture f;
    f.signIn();
    if (cached) {
        // A first answer fills the response cache; then the server is out of reach.
        f.server.on("daily", Reply::ok(QJsonObject { { "questions", dailyQuestions(2) }, { "session_id", "old" } }));
        auto *first = f.open(new DailyPracticePage);
        // The first page must have its answer before it is closed, or there would be no stored set
        // to test against.
        QTRY_VERIFY(settled(first));
        f.navigator->pop();
    }
    // This replaces the good answer registered above for the same name, so it has to come after
    // the first page has loaded.
    f.server.on("daily", Reply::drop());
    auto *page = f.open(new DailyPracticePage);
    QTRY_VERIFY(settled(page));
    // A stored set is not offered for play: the page shows the offline view even though it could
    // have read the questions of session "old". Without an intro there is no start button either,
    // hence the null check below.
    QCOMPARE(page->shownView(), QStringLiteral("offline"));
    QVERIFY(page->findChild<OnlineOnlyView *>());
    QVERIFY(!page->startButton());
}

// Closes the page while its request is under way, then lets the failure arrive when nobody is
// waiting for it.
void DailyPagesTest::dailyClosedWhileLoading()
{
    HomeFixture f;
    f.signIn();
    f.server.on("daily", Reply::fail(QStringLiteral("down"), 500).heldBack());
    auto *page = f.open(new DailyPracticePage);
    // A QPointer turns null when its object is destroyed, which makes the end of the state visible
    // without touching a dead pointer.
    QPointer<DailyPracticePageState> state(page->state());
    // The request must have reached the server before the page closes, otherwise there would be no
    // held answer to release.
    QTRY_COMPARE(f.server.count("daily"), 1);
    f.navigator->pop();
    // Objects given to deleteLater() go only when their DeferredDelete event is handled. Sending
    // those events here destroys the closed page now, before the answer is released.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    QVERIFY(!state);
    QCOMPARE(f.server.releaseHeld(), 1);
    // The held answer arrives; the app state is not told of it.
    QVERIFY(f.server.waitDelivered());
    QVERIFY(AppState::instance().online());
    // The same failure on an open page may be reported to the user; for a closed one no toast may
    // appear.
    QVERIFY(f.toasts().isEmpty());
}

// The dose column names the view: "message" for a line of text, "failed" for the load-failed note.
// The message "own" is a marker, not a text: the test works out the expected line itself.
void DailyPagesTest::nightPill_data()
{
    QTest::addColumn<QString>("ui");
    QTest::addColumn<QJsonObject>("answer");
    QTest::addColumn<bool>("fails");
    QTest::addColumn<QString>("dose");
    QTest::addColumn<QString>("message");
    // The markup is expected back character for character, not as bold text.
    QTest::newRow("server text") << "de" << QJsonObject { { "night", QJsonObject { { "de", "<b>Gute Nacht</b>" } } } }
                                 << false << "message" << "<b>Gute Nacht</b>";
    // There is no fallback to another language: with the interface in German, an English text
    // alone counts as failed.
    QTest::newRow("only en under de") << "de" << QJsonObject { { "night", QJsonObject { { "en", "Night" } } } } << false
                                      << "failed" << "";
    // The request succeeds here, but "night" is a string and not a map, so the card shows the
    // failure note.
    QTest::newRow("no night map") << "en" << QJsonObject { { "night", "x" } } << false << "failed" << "";
    // A failed request is treated more kindly than an unusable answer: the card shows its own line
    // and not the note.
    QTest::newRow("failed request") << "en" << QJsonObject() << true << "message" << "own";
}

void DailyPagesTest::nightPill()
{
    QFETCH(QString, ui);
    QFETCH(QJsonObject, answer);
    QFETCH(bool, fails);
    QFETCH(QString, dose);
    QFETCH(QString, message);
    HomeFixture f;
    // The streak of 1 returns as the last argument of nightPillMessage below; the two must stay
    // equal.
    f.signIn({ { "streak_count", 1 } });
    // Set before the card is opened, so that the card is built and its text chosen in this
    // language.
    setUiLanguageCode(ui);
    f.server.on("pills_today", fails ? Reply::fail(QStringLiteral("down"), 500) : Reply::ok(answer));
    auto *page = f.open(new NightPillCard);
    QTRY_VERIFY(page->shownDose() != QLatin1String("loading"));
    QCOMPARE(page->shownDose(), dose);
    if (dose != QLatin1String("message")) {
        QVERIFY(page->findChild<QLabel *>(QStringLiteral("nightPillError")));
        return;
    }
    auto *label = page->findChild<QLabel *>(QStringLiteral("nightPillMessage"));
    // Plain text format keeps the label from reading the server's tags as formatting.
    QCOMPARE(label->textFormat(), Qt::PlainText);
    if (message == QLatin1String("own"))
        QCOMPARE(label->text(), nightPillMessage(Lang::en, localDayIndex(Clock::now()), 1));
    else
        QCOMPARE(label->text(), message);
}

// Each pair holds a button's object name and the class expected on top after the click. The class
// is compared by name through the meta object, so the target types need not be known here.
void DailyPagesTest::nightPillRoutes()
{
    HomeFixture f;
    f.signIn();
    // The first route opens the daily page, which sends its own request and needs an answer ready.
    f.server.on("daily", Reply::ok(QJsonObject { { "questions", dailyQuestions(1) }, { "session_id", "s" } }));
    auto *page = f.open(new NightPillCard);
    const QList<QPair<const char *, const char *>> routes { { "nightDaily", "DailyPracticePage" },
        { "nightReview", "MistakesPage" }, { "nightSrs", "VocabHubPage" } };
    for (const auto &r : routes) {
        QTest::mouseClick(page->findChild<AppButton *>(QLatin1String(r.first)), Qt::LeftButton);
        QTRY_COMPARE(QString::fromLatin1(f.navigator->top()->metaObject()->className()), QLatin1String(r.second));
        f.navigator->pop();
        // The next button can be clicked only when the card is on top again, so the return is
        // waited for.
        QTRY_COMPARE(f.navigator->top(), page);
    }
}

// The pct column holds the finished text of the pill; an empty string means that no pill may
// exist.
void DailyPagesTest::morningQuestion_data()
{
    QTest::addColumn<QJsonObject>("answer");
    QTest::addColumn<QString>("shown");
    QTest::addColumn<QString>("pct");
    QTest::newRow("question null") << QJsonObject { { "question", QJsonValue::Null } } << "none" << "";
    // The share is cut, not rounded: 72.9 shows as 72 and not as 73.
    QTest::newRow("pct 72.9") << QJsonObject { { "question", dailyQuestion(5) }, { "pct", 72.9 } } << "question"
                              << plain(textFor("prot_pct", { { "pct", 72 } }));
    QTest::newRow("no pct") << QJsonObject { { "question", dailyQuestion(5) } } << "question" << "";
    // A share no int holds (or none a share can be) shows no pill instead of a wrapped number.
    QTest::newRow("pct 1e300") << QJsonObject { { "question", dailyQuestion(5) }, { "pct", 1e300 } } << "question" << "";
    // 2^32 cut to 32 bits would be 0, which looks like a valid share. The range must be checked
    // before the number becomes an int.
    QTest::newRow("pct 2^32") << QJsonObject { { "question", dailyQuestion(5) }, { "pct", 4294967296.0 } }
                              << "question" << "";
    QTest::newRow("pct -5") << QJsonObject { { "question", dailyQuestion(5) }, { "pct", -5 } } << "question" << "";
    // 100 is still a valid share, so the upper bound is inclusive.
    QTest::newRow("pct 100") << QJsonObject { { "question", dailyQuestion(5) }, { "pct", 100 } } << "question"
                             << plain(textFor("prot_pct", { { "pct", 100 } }));
}

void DailyPagesTest::morningQuestion()
{
    QFETCH(QJsonObject, answer);
    QFETCH(QString, shown);
    QFETCH(QString, pct);
    HomeFixture f;
    f.signIn();
    f.server.on("protein_question", Reply::ok(answer));
    auto *page = f.open(new ProteinQuestionPage);
    QTRY_VERIFY(settled(page));
    QCOMPARE(page->shownView(), shown);
    QCOMPARE(plain(page->pctText()), pct);
    // The pill widget must exist exactly when there is text for it, so an empty pill would fail
    // too.
    QCOMPARE(bool(page->findChild<QWidget *>(QStringLiteral("proteinPct"))), !pct.isEmpty());
    if (shown != QLatin1String("question"))
        return;
    QCOMPARE(page->appBar()->title(), morningTitle(Lang::en));
    QTest::mouseClick(page->goButton(), Qt::LeftButton);
    QTRY_VERIFY(qobject_cast<QuizPage *>(f.navigator->top()));
}

// The queued answers make the first load fail and the second succeed, so the question can only
// appear through the retry.
void DailyPagesTest::morningRetry()
{
    HomeFixture f;
    f.signIn();
    f.server.enqueue("protein_question", Reply::fail(QStringLiteral("down"), 500));
    f.server.enqueue("protein_question", Reply::ok(QJsonObject { { "question", dailyQuestion(3) } }));
    auto *page = f.open(new ProteinQuestionPage);
    QTRY_COMPARE(page->shownView(), QStringLiteral("error"));
    // Found by type alone, so this relies on the retry button being the only AppButton on the page
    // in its error view.
    auto *retry = page->findChild<AppButton *>();
    QVERIFY(retry);
    QTest::mouseClick(retry, Qt::LeftButton);
    QTRY_COMPARE(page->shownView(), QStringLiteral("question"));
    // The state must drop the old error after a good load, not merely show another view over it.
    QVERIFY(!page->state()->error());
}

void DailyPagesTest::morningCachedIsOffline()
{
    HomeFixture f;
    f.signIn();
    f.server.on("protein_question", Reply::ok(QJsonObject { { "question", dailyQuestion(3) } }));
    auto *first = f.open(new ProteinQuestionPage);
    // Waits for the question itself and not just for a settled page, as only a good answer can
    // serve as the stored one.
    QTRY_COMPARE(first->shownView(), QStringLiteral("question"));
    f.navigator->pop();
    f.server.on("protein_question", Reply::drop());
    auto *page = f.open(new ProteinQuestionPage);
    QTRY_VERIFY(settled(page));
    // As on the daily page, a stored question does not stand in for a live one.
    QCOMPARE(page->shownView(), QStringLiteral("offline"));
    QVERIFY(page->findChild<OnlineOnlyView *>());
}

// The class with Q_OBJECT is defined in a .cpp, so its generated moc code has to be included
// below; without it the class has no meta object and does not link.
QV_TEST(DailyPagesTest)
#include "daily_pages_test.moc"
