/*
 * Runs the quiz sources against a scripted server and checks four things: the JSON they send, the
 * verdicts they read back, the outcome they report, and what is kept for later when the connection
 * fails. Apart from the pure parsing test, a test builds a BackEndFixture first, scripts replies
 * with server.on, awaits a source's task and then reads the recorded request. The fixture resets
 * the shared singletons, so outbox items and the signed-in user do not carry over between rows.
 * Slots ending in _data supply the rows that the slot of the same name fetches.
 */
#include "core/pref_store.h"
#include "db/sync_fixture.h"
#include "quiz/quiz_back_ends.h"
#include "quiz/server_srs_grade.h"
#include "state/app_state.h"
#include "state/offline_sync.h"
#include "state/outbox.h"
#include "support/qv_test.h"
#include "support/task_wait.h"
#include "ui/ui_language.h"

#include <QJsonArray>
#include <memory>

using namespace synctest;

namespace {

// Adds a signed-in user, fixed sample data and a source factory to ServerDb. Tests check started
// before they script the server.
struct BackEndFixture : ServerDb {
    BackEndFixture()
    {
        // The resets come before the user is set, so that the user lands in the new AppState and
        // not in the one being discarded.
        AppState::resetInstance();
        OfflineSync::resetInstance();
        Outbox::resetInstance();
        // Titles are compared as English text, such as "Daily challenge", so the language has to
        // be fixed.
        setUiLanguageCode(QStringLiteral("en"));
        // The id 7 reappears as the owner "u:7" of queued outbox items.
        AppState::instance().setSignedInUser(QJsonObject { { "id", 7 }, { "level", "A1" }, { "learn_lang", "de" } });
    }
    ~BackEndFixture()
    {
        // Undoes the constructor's resets in reverse order. This body runs before the ServerDb
        // destructor, so the singletons are reset while the base is still alive.
        Outbox::resetInstance();
        OfflineSync::resetInstance();
        AppState::resetInstance();
    }
    // Option 1 is the right one for any id, and the explanation carries the id: question(31)
    // explains itself as "fa-31". Tests rely on both to tell a local check from a server verdict.
    static Question question(qint64 id, const QString &type = QStringLiteral("choice"))
    {
        Question q;
        q.id = id;
        q.qType = type;
        q.options = QStringList { "a", "b", "c" };
        q.correctIndex = 1;
        q.explanationFa = QStringLiteral("fa-%1").arg(id);
        return q;
    }
    // The caller states the verdict; it is not worked out from chosen and correctIndex. A typed
    // answer passes -1 as chosen together with a text.
    static QuizAnswer answer(const Question &q, int chosen, bool correct, std::optional<QString> text = std::nullopt)
    {
        QuizAnswer a;
        a.question = q;
        a.chosen = chosen;
        a.text = std::move(text);
        a.check.correct = correct;
        return a;
    }
    // Any kind other than "solo" or "daily" gives the homework source. Only solo heeds
    // withSession. The numbers 4 and 12 and the level "A2" are looked for again in the submitted
    // bodies as category_id, homework_id and level.
    static std::unique_ptr<QuizSource> make(const QString &kind, bool withSession = true)
    {
        const QList<Question> qs { question(1), question(2) };
        if (kind == QLatin1String("solo"))
            return std::make_unique<SessionQuizSource>(QStringLiteral("T"), qs,
                withSession ? std::optional<QString>(QStringLiteral("s9")) : std::nullopt, 4, QStringLiteral("A2"));
        if (kind == QLatin1String("daily"))
            return std::make_unique<DailyQuizSource>(qs, QStringLiteral("s9"));
        return std::make_unique<HomeworkQuizSource>(qs, QStringLiteral("H"), 12, QStringLiteral("s9"));
    }
    // Gives the status of an ApiError. The result is nullopt both for no error and for an
    // exception of another type, so compare with a status to prove a particular failure.
    static std::optional<int> statusOfError(const std::exception_ptr &error)
    {
        try {
            // Rethrowing a null exception_ptr is undefined behaviour, so success has to skip the
            // rethrow.
            if (error)
                std::rethrow_exception(error);
        } catch (const ApiError &e) {
            return e.status;
        } catch (...) { }
        return std::nullopt;
    }
};

// Awaits the task, drops its result and hands back what it threw, or null if it finished normally.
// The pointer keeps the exception alive after the handler ends, so statusOfError can examine it
// later.
template <class T> std::exception_ptr failureOf(QCoro::Task<T> task)
{
    try {
        qvtest::awaitTask(std::move(task));
    } catch (...) {
        return std::current_exception();
    }
    return nullptr;
}

} // namespace

// Qt Test runs the private slots in declaration order. As the class is declared in a .cpp file,
// its moc output has to be included at the end of that file.
class QuizBackEndsTest : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void answerBodies_data();
    void answerBodies();
    void serverVerdict_data();
    void serverVerdict();
    void writeCheckSendsStrokes();
    void sessionFinish_data();
    void sessionFinish();
    void dailyAndHomeworkFinish();
    void vocabExamResults_data();
    void vocabExamResults();
    void localSourcesNeverCallTheServer();
    void previousSrsFromTheServer_data();
    void previousSrsFromTheServer();
    void cachedPreviousSrsIsNone();
    void gradeWithoutConnectionWaits_data();
    void gradeWithoutConnectionWaits();
    void flags();
};

// A null text marks a row that picks an option; any other text marks a typed answer.
void QuizBackEndsTest::answerBodies_data()
{
    QTest::addColumn<QString>("kind");
    QTest::addColumn<bool>("withSession");
    QTest::addColumn<QString>("text");
    QTest::newRow("solo chosen") << "solo" << true << QString();
    QTest::newRow("solo without session") << "solo" << false << QString();
    QTest::newRow("solo typed") << "solo" << true << "der Hund";
    QTest::newRow("daily chosen") << "daily" << true << QString();
    QTest::newRow("homework typed") << "homework" << true << "ich bin";
}

void QuizBackEndsTest::answerBodies()
{
    QFETCH(QString, kind);
    QFETCH(bool, withSession);
    QFETCH(QString, text);
    BackEndFixture f;
    QVERIFY(f.started);
    // The reply is the same for every row; the rows differ only in the request they should
    // produce.
    f.server.on("quiz_answer", Reply::ok(QJsonObject { { "correct", true }, { "correct_index", 1 } }));
    auto source = f.make(kind, withSession);
    const Question q = f.question(1);
    const std::optional<QString> typed = text.isNull() ? std::nullopt : std::optional<QString>(text);
    // Option 2 is wrong by the question's own correctIndex of 1, yet the check must come back
    // correct, which shows that the server's verdict counts. The -1 of a typed answer must not
    // reach the body, as the test for "chosen" below confirms.
    const AnswerCheck check = qvtest::awaitTask(source->checkAnswer(q, typed ? -1 : 2, typed));
    QVERIFY(check.correct);
    const QJsonObject body = f.server.last("quiz_answer").json();
    QCOMPARE(body.value("context").toString(), kind);
    QCOMPARE(body.contains("session_id"), withSession);
    QCOMPARE(body.value("question_id").toInteger(), qint64(1));
    QCOMPARE(body.contains("chosen"), !typed.has_value());
    QCOMPARE(body.contains("text"), typed.has_value());
    if (typed)
        QCOMPARE(body.value("text").toString(), text);
    else
        QCOMPARE(body.value("chosen").toInt(), 2);
}

// The lenient flag changes how correct_index is read, not how correct is read: text "3" gives 3
// when lenient and -1 otherwise, while the number 1 for correct stays wrong even when lenient.
void QuizBackEndsTest::serverVerdict_data()
{
    QTest::addColumn<QJsonObject>("answer");
    QTest::addColumn<bool>("lenient");
    QTest::addColumn<bool>("correct");
    QTest::addColumn<int>("index");
    QTest::newRow("true with index") << QJsonObject { { "correct", true }, { "correct_index", 2 } } << false << true
                                     << 2;
    // Only a JSON boolean true counts as correct; the index is still read from an answer whose
    // verdict has the wrong type.
    QTest::newRow("text true is wrong") << QJsonObject { { "correct", "true" }, { "correct_index", 2 } } << false
                                        << false << 2;
    QTest::newRow("one is wrong") << QJsonObject { { "correct", 1 } } << true << false << -1;
    QTest::newRow("no index") << QJsonObject { { "correct", false } } << false << false << -1;
    QTest::newRow("numeric text, session") << QJsonObject { { "correct_index", "3" } } << true << false << 3;
    // An index no int holds is no index (it wrapped to 2, or to whatever the cast gave).
    QTest::newRow("index 2^32 + 2") << QJsonObject { { "correct_index", 4294967298.0 } } << false << false << -1;
    QTest::newRow("index 2^32 + 2, session") << QJsonObject { { "correct_index", 4294967298.0 } } << true << false << -1;
    QTest::newRow("index 1e300") << QJsonObject { { "correct_index", 1e300 } } << false << false << -1;
    QTest::newRow("numeric text, daily") << QJsonObject { { "correct_index", "3" } } << false << false << -1;
}

void QuizBackEndsTest::serverVerdict()
{
    QFETCH(QJsonObject, answer);
    QFETCH(bool, lenient);
    QFETCH(bool, correct);
    QFETCH(int, index);
    // Added to every row, so the text and the explanation must survive even when the verdict or
    // the index is unusable.
    answer.insert("correct_text", "Hund");
    answer.insert("explanation_de", "weil");
    const AnswerCheck check = answerCheckFromServer(answer, lenient);
    QCOMPARE(check.correct, correct);
    QCOMPARE(check.correctIndex, index);
    QCOMPARE(check.correctText, std::optional<QString>("Hund"));
    QCOMPARE(check.explanationDe, std::optional<QString>("weil"));
    // A field the server leaves out stays an empty optional.
    QVERIFY(!check.explanationFa);
}

void QuizBackEndsTest::writeCheckSendsStrokes()
{
    BackEndFixture f;
    QVERIFY(f.started);
    f.server.on("write_check", Reply::ok(QJsonObject { { "correct", true } }));
    auto source = f.make("homework");
    // Two characters: the first has strokes of three and two numbers, the second a single stroke
    // of one number. The uneven sizes would reveal a lost or merged level of nesting.
    const WritingStrokes strokes { { { 1, 2, 3 }, { 4, 5 } }, { { 6 } } };
    const AnswerCheck check = qvtest::awaitTask(source->checkWriting(f.question(3, "write"), false, strokes));
    QVERIFY(check.correct); // the server's verdict, not the pad's
    // The reply has no index and the question's own is 1, so this 0 is set by the writing check
    // itself.
    QCOMPARE(check.correctIndex, 0);
    // The reply has no explanation either; this one comes from the question.
    QCOMPARE(check.explanationFa, std::optional<QString>("fa-3"));
    const QJsonObject body = f.server.last("write_check").json();
    QCOMPARE(body.value("context").toString(), QStringLiteral("homework"));
    QCOMPARE(body.value("session_id").toString(), QStringLiteral("s9"));
    // The explicit QJsonValue keeps a level of nesting. Braces around a lone QJsonArray can be
    // taken as a copy of it, which would give [6] where [[6]] is meant.
    QCOMPARE(body.value("chars").toArray(),
        (QJsonArray { QJsonArray { QJsonArray { 1, 2, 3 }, QJsonArray { 4, 5 } }, QJsonArray { QJsonValue(QJsonArray { 6 }) } }));
}

// A points value of -1 stands for no points at all. A dropped connection, a 500 and a time-out all
// queue the submission, while a 400 is an answer from the server and is thrown to the caller.
void QuizBackEndsTest::sessionFinish_data()
{
    QTest::addColumn<QString>("mode");
    QTest::addColumn<bool>("throws");
    QTest::addColumn<bool>("queued");
    QTest::addColumn<int>("points");
    QTest::newRow("ok") << "ok" << false << false << 15;
    // For solo, a successful reply without points counts as 0 points, not as unknown.
    QTest::newRow("no points in answer") << "empty" << false << false << 0;
    QTest::newRow("no connection") << "drop" << false << true << -1;
    QTest::newRow("server fault") << "500" << false << true << -1;
    QTest::newRow("time-out") << "slow" << false << true << -1;
    QTest::newRow("refused") << "400" << true << false << -1;
}

void QuizBackEndsTest::sessionFinish()
{
    QFETCH(QString, mode);
    QFETCH(bool, throws);
    QFETCH(bool, queued);
    QFETCH(int, points);
    BackEndFixture f;
    QVERIFY(f.started);
    if (mode == "ok")
        f.server.on("solo_submit", Reply::ok(QJsonObject { { "points", 15 }, { "streak", 3 } }));
    else if (mode == "empty")
        f.server.on("solo_submit", Reply::ok(QJsonObject {}));
    else if (mode == "drop")
        f.server.on("solo_submit", Reply::drop());
    else if (mode == "500")
        f.server.on("solo_submit", Reply::fail("boom", 500));
    else if (mode == "slow") {
        // The reply is held back, so a short limit makes the client time out after 300 ms and
        // keeps this row quick.
        ApiClient::Limits limits;
        limits.post = std::chrono::milliseconds(300);
        ApiClient::instance().setLimits(limits);
        f.server.on("solo_submit", Reply::ok().heldBack());
    } else
        f.server.on("solo_submit", Reply::fail("nein", 400));
    // Built without a session, so the body must have no session_id and must carry the answers
    // themselves.
    auto source = f.make("solo", false);
    const Question q1 = f.question(1);
    const Question q2 = f.question(2, "fill");
    // One picked and one typed answer: the first is sent with "chosen", the second with "text"
    // only.
    const QList<QuizAnswer> answers { f.answer(q1, 1, true), f.answer(q2, -1, false, QStringLiteral("Katze")) };
    QuizOutcome outcome;
    std::exception_ptr error;
    // failureOf would drop the result, and the rows that do not throw need the outcome.
    try {
        outcome = qvtest::awaitTask(source->finish(answers));
    } catch (...) {
        error = std::current_exception();
    }
    QCOMPARE(bool(error), throws);
    // Checked for failing rows too, since the server records the request even when it drops,
    // refuses or holds back the reply.
    const QJsonObject body = f.server.last("solo_submit").json();
    QCOMPARE(body.value("level").toString(), QStringLiteral("A2"));
    QCOMPARE(body.value("category_id").toInt(), 4);
    QVERIFY(!body.contains("session_id"));
    QCOMPARE(body.value("answers").toArray(),
        (QJsonArray { QJsonObject { { "question_id", 1 }, { "chosen", 1 } },
            QJsonObject { { "question_id", 2 }, { "text", "Katze" } } }));
    const QList<QJsonObject> items = Outbox::instance().load();
    QCOMPARE(items.size(), queued ? 1 : 0);
    // After a throw the outcome was never assigned, so there is nothing more to compare.
    if (throws) {
        QCOMPARE(f.statusOfError(error), std::optional<int>(400));
        return;
    }
    // No reply here contains counts, so 1 of 2 comes from the answers' own verdicts.
    QCOMPARE(outcome.correct, 1);
    QCOMPARE(outcome.total, 2);
    QCOMPARE(outcome.queued, queued);
    QCOMPARE(outcome.points, points < 0 ? std::nullopt : std::optional<int>(points));
    // The queued item must hold exactly the body that was sent, so that a later replay submits the
    // same answers for the same user.
    if (queued) {
        QVERIFY(!outcome.streak);
        QCOMPARE(items.first().value("kind").toString(), QStringLiteral("post"));
        QCOMPARE(items.first().value("endpoint").toString(), QStringLiteral("solo_submit"));
        QCOMPARE(items.first().value("owner").toString(), QStringLiteral("u:7"));
        QCOMPARE(items.first().value("body").toObject(), body);
    }
}

void QuizBackEndsTest::dailyAndHomeworkFinish()
{
    BackEndFixture f;
    QVERIFY(f.started);
    const QList<QuizAnswer> answers { f.answer(f.question(1), 1, true), f.answer(f.question(2), 0, false),
        f.answer(f.question(3), 1, true) };
    // With an empty reply the counts fall back to the answers, 2 of 3. Points stay unset here,
    // unlike the 0 that solo reports.
    f.server.on("daily_submit", Reply::ok(QJsonObject {}));
    QuizOutcome daily = qvtest::awaitTask(f.make("daily")->finish(answers));
    QCOMPARE(daily.correct, 2);
    QCOMPARE(daily.total, 3);
    QVERIFY(!daily.points && !daily.streak && !daily.queued);
    // Three answers went into finish, yet the array is sent empty; the session id is what
    // identifies the round.
    QCOMPARE(
        f.server.last("daily_submit").json(), (QJsonObject { { "session_id", "s9" }, { "answers", QJsonArray() } }));
    // Scripting the endpoint again replaces the earlier reply. Three answers cannot yield 5 of 6,
    // so these counts must be the server's.
    f.server.on(
        "daily_submit", Reply::ok(QJsonObject { { "correct", 5 }, { "total", 6 }, { "points", 40 }, { "streak", 2 } }));
    daily = qvtest::awaitTask(f.make("daily")->finish(answers));
    QCOMPARE(daily.correct, 5);
    QCOMPARE(daily.total, 6);
    QCOMPARE(daily.points, std::optional<int>(40));
    QCOMPARE(daily.streak, std::optional<int>(2));

    // The fallback works field by field: correct is the server's 1, though two answers were right,
    // and total is the local 3.
    f.server.on("homework_quiz_submit", Reply::ok(QJsonObject { { "correct", 1 } }));
    const QuizOutcome homework = qvtest::awaitTask(f.make("homework")->finish(answers));
    QCOMPARE(homework.correct, 1);
    QCOMPARE(homework.total, 3);
    QVERIFY(!homework.points && !homework.streak);
    QCOMPARE(f.server.last("homework_quiz_submit").json(),
        (QJsonObject { { "homework_id", 12 }, { "session_id", "s9" }, { "answers", QJsonArray() } }));
    // Daily and homework submissions are not kept: a failure reaches the page.
    f.server.on("daily_submit", Reply::drop());
    // A dropped connection surfaces as an ApiError with status 0.
    QCOMPARE(f.statusOfError(failureOf(f.make("daily")->finish(answers))), std::optional<int>(0));
    QCOMPARE(Outbox::instance().load().size(), 0);
}

void QuizBackEndsTest::vocabExamResults_data()
{
    QTest::addColumn<int>("answerCount");
    QTest::addColumn<bool>("offline");
    QTest::newRow("two answers") << 2 << false;
    QTest::newRow("none") << 0 << false;
    QTest::newRow("offline") << 2 << true;
}

// The exam checks answers locally and posts only the results at the end; unlike daily and
// homework, it queues them when the connection drops.
void QuizBackEndsTest::vocabExamResults()
{
    QFETCH(int, answerCount);
    QFETCH(bool, offline);
    BackEndFixture f;
    QVERIFY(f.started);
    // The points arrive as text, and "8" must still be read as 8.
    f.server.on("vocab_exam_submit", offline ? Reply::drop() : Reply::ok(QJsonObject { { "points", "8" } }));
    VocabExamSource source({ f.question(31), f.question(32) });
    QCOMPARE(source.title(), QStringLiteral("Vocabulary exam"));
    const AnswerCheck check = qvtest::awaitTask(source.checkAnswer(f.question(31), 1, std::nullopt));
    QVERIFY(check.correct);
    // This source puts the question's explanationFa into explanationDe, whereas
    // SingleQuestionSource returns it as explanationFa.
    QCOMPARE(check.explanationDe, std::optional<QString>("fa-31"));
    QList<QuizAnswer> answers { f.answer(f.question(31), 1, true), f.answer(f.question(32), 0, false) };
    // With a count of 0 the list is empty, and an empty results array is still posted.
    answers = answers.mid(0, answerCount);
    const QuizOutcome outcome = qvtest::awaitTask(source.finish(answers));
    QJsonArray expected;
    for (const QuizAnswer &a : answers)
        expected.append(QJsonObject { { "vocab_id", a.question.id }, { "correct", a.check.correct } });
    QCOMPARE(f.server.last("vocab_exam_submit").json(), (QJsonObject { { "results", expected } }));
    // The first answer is right and the second wrong, so the count is 1 with both and 0 with none.
    QCOMPARE(outcome.correct, answerCount > 0 ? 1 : 0);
    QCOMPARE(outcome.points, offline ? std::nullopt : std::optional<int>(8));
    QCOMPARE(outcome.queued, offline);
    QCOMPARE(Outbox::instance().load().size(), offline ? 1 : 0);
}

// No replies are scripted: the question, the check, the missing SRS state and the outcome must all
// come from the source itself.
void QuizBackEndsTest::localSourcesNeverCallTheServer()
{
    BackEndFixture f;
    QVERIFY(f.started);
    SingleQuestionSource single(f.question(5), QStringLiteral("One"));
    const QList<Question> qs = qvtest::awaitTask(single.questions());
    QCOMPARE(qs.size(), 1);
    QCOMPARE(qs.first().id, qint64(5));
    QVERIFY(!qvtest::awaitTask(single.checkAnswer(qs.first(), 0, std::nullopt)).correct);
    const AnswerCheck right = qvtest::awaitTask(single.checkAnswer(qs.first(), 1, std::nullopt));
    QVERIFY(right.correct);
    QCOMPARE(right.explanationFa, std::optional<QString>("fa-5"));
    QVERIFY(!qvtest::awaitTask(single.previousSrs(qs.first())));
    const QuizOutcome outcome = qvtest::awaitTask(single.finish({ f.answer(qs.first(), 1, true) }));
    QCOMPARE(outcome.correct, 1);
    QCOMPARE(outcome.total, 1);
    QVERIFY(!outcome.queued && !outcome.points);
    // Checked last, so it covers every call above, including finish.
    QVERIFY(f.server.requests().isEmpty());
}

// Fractions of a day are cut off, 6.7 to 6. An empty prev object still counts as found and takes
// the defaults 0, 2.5 and 0; a prev that is missing or not an object means no previous state. The
// numbers in rows with found set to false are not compared.
void QuizBackEndsTest::previousSrsFromTheServer_data()
{
    QTest::addColumn<QJsonValue>("answer");
    QTest::addColumn<bool>("found");
    QTest::addColumn<int>("interval");
    QTest::addColumn<double>("ease");
    QTest::addColumn<int>("reps");
    QTest::addColumn<bool>("lastCorrect");
    QTest::newRow("full") << QJsonValue(QJsonObject {
        { "prev", QJsonObject { { "interval_days", 6.7 }, { "ease", 2.3 }, { "reps", 3 } } }, { "last_result", 1 } })
                          << true << 6 << 2.3 << 3 << true;
    QTest::newRow("empty prev") << QJsonValue(QJsonObject { { "prev", QJsonObject {} }, { "last_result", 0 } }) << true
                                << 0 << 2.5 << 0 << false;
    QTest::newRow("no prev") << QJsonValue(QJsonObject { { "last_result", 1 } }) << false << 0 << 0.0 << 0 << false;
    QTest::newRow("prev not a map") << QJsonValue(QJsonObject { { "prev", 3 } }) << false << 0 << 0.0 << 0 << false;
    QTest::newRow("not a map") << QJsonValue(QJsonArray {}) << false << 0 << 0.0 << 0 << false;
}

void QuizBackEndsTest::previousSrsFromTheServer()
{
    QFETCH(QJsonValue, answer);
    QFETCH(bool, found);
    QFETCH(int, interval);
    QFETCH(double, ease);
    QFETCH(int, reps);
    QFETCH(bool, lastCorrect);
    BackEndFixture f;
    QVERIFY(f.started);
    f.server.on("srs_grade", Reply::ok(answer));
    const std::optional<PreviousSrs> prev = qvtest::awaitTask(serverPreviousSrs(44));
    QCOMPARE(f.server.last("srs_grade").method, QByteArray("GET"));
    QCOMPARE(f.server.last("srs_grade").queryValue("question_id"), QStringLiteral("44"));
    QCOMPARE(prev.has_value(), found);
    if (!found)
        return;
    // QCOMPARE wants both sides to have the same type, hence the casts from the int columns.
    QCOMPARE(prev->state.interval_days, qint64(interval));
    QCOMPARE(prev->state.ease, ease);
    QCOMPARE(prev->state.reps, qint64(reps));
    QCOMPARE(prev->lastCorrect, lastCorrect);
}

void QuizBackEndsTest::cachedPreviousSrsIsNone()
{
    BackEndFixture f;
    QVERIFY(f.started);
    const QJsonObject answer { { "prev", QJsonObject { { "interval_days", 2 }, { "ease", 2.5 }, { "reps", 1 } } },
        { "last_result", 1 } };
    f.server.on("srs_grade", Reply::ok(answer));
    // This first call must succeed, so that there is an earlier answer a cache could return in the
    // next one.
    QVERIFY(qvtest::awaitTask(serverPreviousSrs(44)));
    // Offline, the client would answer from its cache: an old state, not this answer's.
    f.server.on("srs_grade", Reply::drop());
    QVERIFY(!qvtest::awaitTask(serverPreviousSrs(44)));
    // Shows that the second call reached the server too. The lower bound leaves room for a
    // repeated attempt.
    QVERIFY(f.server.count("srs_grade") >= 2);
}

// A status of -1 means that no error is expected. Unlike a solo submission, a grade that meets a
// 500 is not kept: the error goes to the caller. Only a lost connection or a time-out leaves a
// pending grade.
void QuizBackEndsTest::gradeWithoutConnectionWaits_data()
{
    QTest::addColumn<QString>("mode");
    QTest::addColumn<int>("pending");
    QTest::addColumn<int>("status");
    QTest::newRow("sent") << "ok" << 0 << -1;
    QTest::newRow("no connection") << "drop" << 1 << -1;
    QTest::newRow("time-out") << "slow" << 1 << -1;
    QTest::newRow("signed out") << "401" << 0 << 401;
    QTest::newRow("server fault") << "500" << 0 << 500;
}

// Modes other than the three named ones are HTTP status codes and are converted with toInt.
void QuizBackEndsTest::gradeWithoutConnectionWaits()
{
    QFETCH(QString, mode);
    QFETCH(int, pending);
    QFETCH(int, status);
    BackEndFixture f;
    QVERIFY(f.started);
    // Clears the handler, so the 401 row tests only the thrown error and the pending list.
    ApiClient::instance().setOnSessionExpired({});
    if (mode == "ok")
        f.server.on("srs_grade", Reply::ok());
    else if (mode == "drop")
        f.server.on("srs_grade", Reply::drop());
    else if (mode == "slow") {
        ApiClient::Limits limits;
        limits.post = std::chrono::milliseconds(300);
        ApiClient::instance().setLimits(limits);
        f.server.on("srs_grade", Reply::ok().heldBack());
    } else
        f.server.on("srs_grade", Reply::fail("x", mode.toInt()));
    auto source = f.make("daily");
    // A grade that is kept for later must not throw, so the caller sees the same result as for one
    // that was sent.
    const std::exception_ptr error = failureOf(source->gradeSrs(f.question(8), QStringLiteral("hard")));
    QCOMPARE(f.statusOfError(error), status < 0 ? std::nullopt : std::optional<int>(status));
    const QJsonObject body = f.server.last("srs_grade").json();
    QCOMPARE(body, (QJsonObject { { "question_id", 8 }, { "grade", "hard" } }));
    // Twice offline: one entry per question.
    if (pending)
        QVERIFY(!failureOf(source->gradeSrs(f.question(8), QStringLiteral("easy"))));
    // The later grade replaces the earlier one for question 8: after "hard" and then "easy" a
    // single entry with "easy" remains.
    const QList<QJsonObject> list = readPendingGrades(PrefStore::instance());
    QCOMPARE(list.size(), pending);
    if (pending)
        QCOMPARE(list.first().value("g").toString(), QStringLiteral("easy"));
}

// Pins the properties that set the server-backed sources apart: only daily is timed, and none of
// the three is local or offers another round.
void QuizBackEndsTest::flags()
{
    BackEndFixture f;
    QVERIFY(f.started);
    QVERIFY(f.make("daily")->timed());
    QVERIFY(!f.make("solo")->timed());
    QVERIFY(!f.make("homework")->timed());
    QCOMPARE(f.make("daily")->title(), QStringLiteral("Daily challenge"));
    for (const QString kind : { "solo", "daily", "homework" }) {
        auto source = f.make(kind);
        QVERIFY(!source->againRound());
        QVERIFY(!source->isLocal());
        QVERIFY(!source->offersNextRound());
        QVERIFY(!source->pinyinHelp());
    }
}

QV_TEST(QuizBackEndsTest)
#include "quiz_back_ends_test.moc"
