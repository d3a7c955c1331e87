/*
 * Runs the pet's question flow against a fake server and a local German database: a question is
 * fetched, or built from a downloaded pack, and its token then decides who grades the answer. A
 * token made on the device starts with "offline:" and is kept in offlineAnswers(), where answer()
 * finds it; a server token goes out in a pet_answer request. QuestionFixture resets the shared
 * content and database singletons around a test, so packs and questions are added after it is
 * built. Grading on the device also changes the pet, its action queue and the mastered or mistakes
 * table.
 */
#include "db/content_repository.h"
#include "db/local_db.h"

#include "pet_fixture.h"
#include "support/qv_test.h"
#include <SQLiteCpp/SQLiteCpp.h>

#include <QSignalSpy>

using namespace pettest;

namespace {

// The fixture with the German database open and the server answering no pet_question.
class QuestionFixture : public Fixture {
public:
    // Both singletons are reset before the open, so the test starts on new instances. The open is
    // waited for, since the helpers below write to the database at once. With pet_question
    // dropped, a test is offline until it registers another reply.
    QuestionFixture()
    {
        ContentRepository::resetInstance();
        LocalDb::resetInstance();
        QCoro::waitFor(LocalDb::instance().open(QStringLiteral("de")));
        server.on("pet_question", Reply::drop());
    }
    // Runs before the base Fixture is destroyed, so the singletons go while the fixture's own
    // members still exist.
    ~QuestionFixture()
    {
        ContentRepository::resetInstance();
        LocalDb::resetInstance();
    }
    // The count stays 0 even when questions follow; the offline tests ask from such packs all the
    // same.
    void addPack(const QString &level)
    {
        LocalDb::instance().execute(
            QStringLiteral("INSERT OR REPLACE INTO packs (level, version, count) VALUES (?, '1', 0)"), { level });
    }
    // Each row has the correct index 2, which is "das" in the default options. The three
    // explanations differ so that a test can tell which language was picked, the hint is written
    // in Persian alone, and the prompts carry the id: id 4 gives "Frage 4".
    void addQuestion(qint64 id, const QString &level, const QString &type = QStringLiteral("choice"),
        const QString &options = QStringLiteral(R"(["der","die","das"])"))
    {
        LocalDb::instance().execute(
            QStringLiteral("INSERT INTO questions (id, level, category_id, q_type, prompt_de, prompt_en, prompt_fa, "
                           "options, correct_index, expl_fa, expl_en, expl_de, hint_fa) "
                           "VALUES (?, ?, 3, ?, ?, ?, ?, ?, 2, 'چون', 'Because', 'Weil', 'راهنما')"),
            { id, level, type, QStringLiteral("Frage %1").arg(id), QStringLiteral("Question %1").arg(id),
                QStringLiteral("پرسش %1").arg(id), options });
    }
    // Reads the first column of the first row, so it suits queries that always give one, such as
    // COUNT(*); SQLiteCpp throws when there is no row.
    qint64 rows(const char *sql) { return LocalDb::instance().db().execAndGet(sql).getInt64(); }
};

// Gives -1 when no API error is found, which keeps such a case apart from status 0, the one the
// tests expect when the server could not be reached.
int statusOf(const std::exception_ptr &error)
{
    const auto e = apitest::apiErrorOf(error);
    return e ? e->status : -1;
}

} // namespace

// The pet's questions: asked live, built from a downloaded pack without a connection, and graded
// on the server or on the device.
class PetQuestionTest : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void onlineQuestion();
    void noPackNoConnection();
    void levelOfTheOfflineQuestion_data();
    void levelOfTheOfflineQuestion();
    void onlyTypedOrSingleOptionQuestions();
    void offlineQuestionKeys_data();
    void offlineQuestionKeys();
    void cachedQuestionIsAskedOffline();
    void serverErrorIsNoOfflineCase();
    void onlineAnswerPublishesOnlyAPet_data();
    void onlineAnswerPublishesOnlyAPet();
    void offlineAnswer_data();
    void offlineAnswer();
    void unknownOfflineToken();
    void titles_data();
    void titles();
};

// The reply has no lang and mixes option types: the question must read as German, though "en" was
// asked for, and the number 3 and the null must become "3" and "" so that the option indexes stay
// in place.
void PetQuestionTest::onlineQuestion()
{
    QuestionFixture f;
    f.server.on("pet_question",
        Reply::ok(QJsonObject { { "kind", "word" }, { "token", "srv-1" }, { "word", "Haus" },
            { "options", QJsonArray { "house", 3, QJsonValue() } } }));
    const auto out = run(PetService::askQuestion("en", true));
    QVERIFY(!out.failed());
    QCOMPARE(out.value->token(), QStringLiteral("srv-1"));
    QVERIFY(!out.value->isLesson());
    QCOMPARE(out.value->lang(), QStringLiteral("de"));
    QCOMPARE(out.value->optionTexts(), (QStringList { "house", "3", "" }));
    // The indexes just outside the range 0 to 2 give an empty text instead of failing.
    QCOMPARE(out.value->optionText(-1), QString());
    QCOMPARE(out.value->optionText(3), QString());
    QCOMPARE(f.server.last("pet_question").queryValue("mode"), QStringLiteral("word"));
    QCOMPARE(f.server.last("pet_question").queryValue("lang"), QStringLiteral("en"));
}

void PetQuestionTest::noPackNoConnection()
{
    QuestionFixture f;
    // The table of offline answers is reached through a static call and may hold tokens of earlier
    // tests, so its size is compared with the one before, not with 0.
    const qsizetype before = PetService::offlineAnswers().size();
    const auto out = run(PetService::askQuestion("fa"));
    QCOMPARE(statusOf(out.error), 0);
    QCOMPARE(PetService::offlineAnswers().size(), before);
}

void PetQuestionTest::levelOfTheOfflineQuestion_data()
{
    QTest::addColumn<QString>("held");
    QTest::addColumn<qint64>("question");
    QTest::newRow("held level downloaded") << "B1" << qint64(2);
    QTest::newRow("held level not downloaded: the lowest") << "C1" << qint64(1);
}

// B1 is added before A2, so the second case cannot pass by taking the first pack added: with C1
// held and not downloaded, question 1 of A2 must come.
void PetQuestionTest::levelOfTheOfflineQuestion()
{
    QFETCH(QString, held);
    QFETCH(qint64, question);
    QuestionFixture f;
    f.addPack("B1");
    f.addPack("A2");
    f.addQuestion(1, "A2");
    f.addQuestion(2, "B1");
    f.store().setLevel(held);
    const auto out = run(PetService::askQuestion("en"));
    QVERIFY(!out.failed());
    // The colon after the id ends the match, so id 1 would not pass for 10.
    QVERIFY(out.value->token().startsWith(QStringLiteral("offline:%1:").arg(question)));
    QVERIFY(isOfflinePetToken(out.value->token()));
    QCOMPARE(out.value->prompt(), QStringLiteral("Frage %1").arg(question));
    QVERIFY(PetService::offlineAnswers().contains(out.value->token()));
}

// The pack is there, but none of its questions can be asked: two are of other types and the choice
// has a single option. The result is the same status 0 as without a pack.
void PetQuestionTest::onlyTypedOrSingleOptionQuestions()
{
    QuestionFixture f;
    f.addPack("A1");
    f.addQuestion(1, "A1", "fill");
    f.addQuestion(2, "A1", "order");
    f.addQuestion(3, "A1", "choice", R"(["nur"])");
    QVERIFY(!PetService::offlineQuestion("en"));
    QCOMPARE(statusOf(run(PetService::askQuestion("en")).error), 0);
}

void PetQuestionTest::offlineQuestionKeys_data()
{
    QTest::addColumn<QString>("lang");
    QTest::addColumn<QJsonValue>("promptUi");
    QTest::addColumn<QJsonValue>("hint");
    // An explicit null, which QJsonValue keeps apart from the Undefined of a missing key.
    const QJsonValue none(QJsonValue::Null);
    QTest::newRow("fa") << "fa" << QJsonValue("پرسش 4") << QJsonValue("راهنما");
    QTest::newRow("de") << "de" << none << none;
    QTest::newRow("en") << "en" << QJsonValue("Question 4") << none;
}

void PetQuestionTest::offlineQuestionKeys()
{
    QFETCH(QString, lang);
    QFETCH(QJsonValue, promptUi);
    QFETCH(QJsonValue, hint);
    QuestionFixture f;
    f.addPack("A1");
    f.addQuestion(4, "A1");
    const std::optional<PetQuestion> q = PetService::offlineQuestion(lang);
    QVERIFY(q);
    QCOMPARE(q->keys(), (QStringList { "kind", "token", "lang", "word", "prompt", "prompt_ui", "options", "hint" }));
    QCOMPARE(q->kind(), QStringLiteral("lesson"));
    QCOMPARE(q->lang(), QStringLiteral("de"));
    QCOMPARE(q->word(), QString());
    QCOMPARE(q->map().value("prompt_ui"), promptUi);
    QCOMPARE(q->map().value("hint"), hint);
    QCOMPARE(q->optionTexts(), (QStringList { "der", "die", "das" }));
    // The last part is the fixture clock in milliseconds times 1000, so the token can be foretold:
    // a clock at 5000 ms gives offline:4:5000000.
    QCOMPARE(q->token(), QStringLiteral("offline:4:%1").arg(f.clock.now().toMSecsSinceEpoch() * 1000));
    // QJsonObject sorts its keys, which would put "hint" first; the text has to follow the order
    // of keys() instead.
    QVERIFY(q->toJsonText().startsWith("{\"kind\":\"lesson\",\"token\":\"offline:4:"));
}

// While the server is away, the response cache would hand back an old question whose token the
// server no longer grades: the pet asks from the pack instead.
void PetQuestionTest::cachedQuestionIsAskedOffline()
{
    QuestionFixture f;
    f.server.on(
        "pet_question", Reply::ok(QJsonObject { { "token", "srv-old" }, { "options", QJsonArray { "a", "b" } } }));
    // Asked once while the server answers, so that there is a reply to cache; the later calls use
    // the same language and thus make the same request.
    QCOMPARE(run(PetService::askQuestion("en")).value->token(), QStringLiteral("srv-old"));
    f.server.on("pet_question", Reply::drop());

    const auto withoutPack = run(PetService::askQuestion("en"));
    QCOMPARE(statusOf(withoutPack.error), 0);

    f.addPack("A1");
    f.addQuestion(5, "A1");
    const auto withPack = run(PetService::askQuestion("en"));
    QVERIFY(!withPack.failed());
    QVERIFY(withPack.value->token().startsWith(QStringLiteral("offline:5:")));
}

// Question 5 could be asked from the pack, yet a server that answers with 500 was reached: the
// error is passed on and no offline token is made.
void PetQuestionTest::serverErrorIsNoOfflineCase()
{
    QuestionFixture f;
    f.addPack("A1");
    f.addQuestion(5, "A1");
    f.server.on("pet_question", Reply::fail("boom", 500));
    const qsizetype before = PetService::offlineAnswers().size();
    QCOMPARE(statusOf(run(PetService::askQuestion("en")).error), 500);
    QCOMPARE(PetService::offlineAnswers().size(), before);
}

void PetQuestionTest::onlineAnswerPublishesOnlyAPet_data()
{
    QTest::addColumn<bool>("withPet");
    QTest::newRow("answer without pet") << false;
    QTest::newRow("answer with pet") << true;
}

void PetQuestionTest::onlineAnswerPublishesOnlyAPet()
{
    QFETCH(bool, withPet);
    QuestionFixture f;
    f.store().setUserId(7);
    QJsonObject answer { { "correct", true }, { "correct_index", 2 },
        { "crown", QJsonObject { { "gained", true }, { "after", 3 } } } };
    if (withPet)
        answer.insert("pet", named("Answered"));
    f.server.on("pet_answer", Reply::ok(answer));
    // Created after setUserId(), so that a signal from signing in is not counted.
    QSignalSpy states(&f.store(), &PetStore::stateChanged);
    const auto out = run(PetService::answer("srv-1", 2, "fa"));
    QVERIFY(!out.failed());
    QVERIFY(out.value->correct());
    QCOMPARE(out.value->crown()->after, 3);
    QVERIFY(out.value->crown()->gained);
    QCOMPARE(
        f.server.last("pet_answer").json(), (QJsonObject { { "token", "srv-1" }, { "choice", 2 }, { "lang", "fa" } }));
    // The crown in the reply does not count as a change of the pet: without a "pet" key nothing is
    // published and the store stays empty.
    QCOMPARE(states.count(), withPet ? 1 : 0);
    QCOMPARE(bool(f.store().state()), withPet);
}

void PetQuestionTest::offlineAnswer_data()
{
    QTest::addColumn<int>("choice");
    QTest::addColumn<QString>("lang");
    QTest::addColumn<bool>("correct");
    QTest::addColumn<QString>("explanation");
    QTest::newRow("right, in Persian") << 2 << "fa" << true << "چون";
    QTest::newRow("wrong, in German") << 0 << "de" << false << "Weil";
    QTest::newRow("wrong, in English") << 1 << "en" << false << "Because";
}

void PetQuestionTest::offlineAnswer()
{
    QFETCH(int, choice);
    QFETCH(QString, lang);
    QFETCH(bool, correct);
    QFETCH(QString, explanation);
    QuestionFixture f;
    f.store().setUserId(7);
    f.addPack("A1");
    f.addQuestion(6, "A1");
    // Making the question also registers its token, which answer() needs to grade without a
    // request.
    const std::optional<PetQuestion> q = PetService::offlineQuestion(lang);
    QVERIFY(q);
    const auto out = run(PetService::answer(q->token(), choice, lang));
    QVERIFY(!out.failed());
    QCOMPARE(out.value->correct(), correct);
    QCOMPARE(out.value->correctIndex(), 2);
    QCOMPARE(out.value->explanation(), std::optional<QString>(explanation));
    QVERIFY(!out.value->crown());
    // No pet was published before, so the effect falls on the pet the service starts with; a right
    // answer leaves learn 2.5 points higher than a wrong one.
    QCOMPARE(PetState(out.value->pet()).need("learn"), correct ? 64.0 : 61.5);
    QCOMPARE(f.store().state()->need("learn"), correct ? 64.0 : 61.5);
    QCOMPARE(f.queuedActions(7), QStringList { "learn" });
    QCOMPARE(PetService::loadQueue(7).first().value("args").toObject(), (QJsonObject { { "correct", correct } }));
    // The answer is recorded in exactly one of the two tables: choice 2 gives one mastered row and
    // no mistake, choice 0 the reverse.
    QCOMPARE(f.rows("SELECT COUNT(*) FROM mastered WHERE question_id = 6"), correct ? 1 : 0);
    QCOMPARE(f.rows("SELECT COUNT(*) FROM mistakes WHERE question_id = 6"), correct ? 0 : 1);
    QVERIFY(f.server.requests().isEmpty());
}

// The token has the offline form but was never handed out. It must fail on the device, with no
// learn action queued and nothing sent to the server.
void PetQuestionTest::unknownOfflineToken()
{
    QuestionFixture f;
    f.store().setUserId(7);
    QCOMPARE(statusOf(run(PetService::answer("offline:99:1", 0, "en")).error), 0);
    QVERIFY(f.queuedActions(7).isEmpty());
    QVERIFY(f.server.requests().isEmpty());
}

// The order of choice is the asked language, then English, then whatever is left: "de" with
// Persian alone gives the Persian title. An empty text counts as missing.
void PetQuestionTest::titles_data()
{
    QTest::addColumn<QJsonValue>("value");
    QTest::addColumn<QString>("code");
    QTest::addColumn<QString>("picked");
    const QJsonObject all { { "fa", "فعل" }, { "en", "Verbs" }, { "de", "Verben" } };
    QTest::newRow("fa") << QJsonValue(all) << "fa"
                        << "فعل";
    QTest::newRow("de") << QJsonValue(all) << "de"
                        << "Verben";
    QTest::newRow("other code reads English") << QJsonValue(all) << "zh"
                                              << "Verbs";
    QTest::newRow("empty fa falls back to en") << QJsonValue(QJsonObject { { "fa", "" }, { "en", "Verbs" } }) << "fa"
                                               << "Verbs";
    QTest::newRow("only fa") << QJsonValue(QJsonObject { { "fa", "فعل" } }) << "de"
                             << "فعل";
    QTest::newRow("nothing") << QJsonValue(QJsonObject()) << "en"
                             << "";
}

void PetQuestionTest::titles()
{
    QFETCH(QJsonValue, value);
    QFETCH(QString, code);
    QFETCH(QString, picked);
    // The result is dereferenced unchecked, so the values in the table must be objects; even an
    // empty one makes a title, whose pick is "". A bare string makes none.
    QCOMPARE(PetTitle::fromJson(value)->pick(code), picked);
    QVERIFY(!PetTitle::fromJson(QJsonValue("Verbs")));
}

QV_TEST(PetQuestionTest)
#include "pet_question_test.moc"
