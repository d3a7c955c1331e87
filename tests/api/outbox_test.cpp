/*
 * Runs the Outbox against a fake API server and checks which requests leave, in what order, and
 * what the stored queue holds afterwards. The usual path is an OutboxFixture with a fresh Outbox,
 * then the server's answers, then items put in through add or straight into the preference store,
 * then a flush. Helpers build the items and read the queue back, through load or from the raw
 * preference text. Exam items carry their own progress marks, so several tests look at where a
 * replay picks up after a failure or a kill.
 */
#include "api_test_util.h"
#include "core/app_paths.h"
#include "core/pref_store.h"
#include "state/client_error.h"
#include "state/outbox.h"
#include "support/qv_test.h"

#include <QDir>
#include <QFile>
#include <QJsonArray>
#include <QJsonDocument>
#include <QRegularExpression>

using namespace apitest;

namespace {

QJsonObject postItem(const QString &endpoint)
{
    QJsonObject body;
    body.insert(QStringLiteral("name"), endpoint);
    return QJsonObject { { QStringLiteral("kind"), QStringLiteral("post") }, { QStringLiteral("endpoint"), endpoint },
        { QStringLiteral("body"), body } };
}

// Reads through load(), so stored elements that are no objects do not appear here; storedElements
// shows those. An item without an endpoint of its own, such as an exam, is listed by its kind.
QStringList queued()
{
    QStringList out;
    for (const QJsonObject &item : Outbox::instance().load())
        out << (item.contains(QStringLiteral("endpoint")) ? item.value(QStringLiteral("endpoint")).toString()
                                                          : item.value(QStringLiteral("kind")).toString());
    return out;
}

// Tests read and write this key past the Outbox, so it must stay equal to the key the Outbox
// itself uses. Otherwise a prepared queue would never be seen by a flush.
const QString kOutboxKey = QStringLiteral("qv_outbox_v1");

// The stored list as it is: each object by its kind, anything else as its JSON text.
QStringList storedElements()
{
    QStringList out;
    const auto text = PrefStore::instance().getString(kOutboxKey);
    // A missing key or a text that does not parse ends as an empty array, so the result is then an
    // empty list and not a failure.
    for (const QJsonValue &v : QJsonDocument::fromJson(text.value_or(QString()).toUtf8()).array()) {
        // A bare value is wrapped in a list to be written as JSON, and the two brackets are cut
        // off again: 7 becomes [7] and then 7. A text keeps its quotes, so "x" cannot be mistaken
        // for an item's kind.
        if (v.isObject())
            out << v.toObject().value(QStringLiteral("kind")).toString();
        else
            out << QString::fromUtf8(QJsonDocument(QJsonArray { v }).toJson(QJsonDocument::Compact)).mid(1).chopped(1);
    }
    return out;
}

// An empty queue gives an empty object, so callers can look up a key directly and get its default.
// It is also called from server handlers in the middle of a flush.
QJsonObject storedFirst()
{
    const QList<QJsonObject> items = Outbox::instance().load();
    return items.isEmpty() ? QJsonObject() : items.first();
}

// From here on every write of the preference file fails, even for root: a folder takes its
// name. The store keeps what it was given in memory; the next write after the end stores it.
struct PrefWriteBlocker {
    explicit PrefWriteBlocker(const QString &supportDir)
        : path(supportDir + QStringLiteral("/preferences.json"))
    {
        // The file has to go first, since mkdir fails while something of that name exists. The
        // result is kept in blocked, which tests verify before they rely on failing writes.
        QFile::remove(path);
        blocked = QDir().mkdir(path);
    }
    // rmdir frees the name for the next write. The file removed at the start is not put back, so
    // until that write there is no preference file on disk.
    ~PrefWriteBlocker() { QDir().rmdir(path); }
    QString path;
    bool blocked = false;
};

// One queued exam of each type, as the exam screens queue it: its attempt-opening call answers
// with the id 77, its detail tells which attempt is open.
struct QueuedExam {
    QJsonObject item;
    QString payAction;
    QString detailAction;
    QString handInAction;
    QString idKey; // the placeholder the hand-in carries, empty when it carries none
};

// The types differ in what a replay has to handle: lesen has one hand-in with payment_id,
// listening two without an id, writing a text and sprechen a recording, both with submission_id
// and a pay call of their own. A type that matches no branch keeps detailAction empty, which
// callers have to check.
QueuedExam queuedExam(const QString &type)
{
    QueuedExam e;
    QJsonArray steps;
    QJsonObject item { { QStringLiteral("kind"), QStringLiteral("exam") }, { QStringLiteral("exam_type"), type },
        { QStringLiteral("exam_id"), 5 } };
    // Stands for the types whose item names no pay_endpoint. The branch for writing and sprechen
    // replaces it and puts the same name into the item, so the expected action and the queued one
    // agree.
    e.payAction = QStringLiteral("exam_pay");
    if (type == QLatin1String("lesen")) {
        e.detailAction = QStringLiteral("lesen_quiz_detail");
        e.handInAction = QStringLiteral("lesen_submit");
        e.idKey = QStringLiteral("payment_id");
        // The 0 under idKey is the placeholder. By the time the step reaches the server it must
        // have become the id of the attempt, for example 77 after a fresh pay call.
        steps.append(QJsonObject { { QStringLiteral("endpoint"), e.handInAction },
            { QStringLiteral("body"), QJsonObject { { e.idKey, 0 }, { QStringLiteral("tasks"), QJsonArray() } } } });
    } else if (type == QLatin1String("listening")) {
        e.detailAction = QStringLiteral("listening_exam_detail");
        e.handInAction = QStringLiteral("listening_submit");
        // Two tasks make two steps on the same endpoint, so a full replay counts 2 hand-ins. The
        // bodies hold no placeholder, so idKey stays empty and there is no id to compare.
        for (int task : { 1, 2 })
            steps.append(QJsonObject { { QStringLiteral("endpoint"), e.handInAction },
                { QStringLiteral("body"),
                    QJsonObject {
                        { QStringLiteral("listening_id"), task }, { QStringLiteral("answers"), QJsonArray() } } } });
    } else if (type == QLatin1String("writing") || type == QLatin1String("sprechen")) {
        const bool writing = type == QLatin1String("writing");
        e.payAction = writing ? QStringLiteral("writing_pay") : QStringLiteral("sprechen_pay");
        e.detailAction = writing ? QStringLiteral("writing_exam_detail") : QStringLiteral("sprechen_exam_detail");
        e.handInAction = writing ? QStringLiteral("writing_submit") : QStringLiteral("sprechen_submit_task");
        e.idKey = QStringLiteral("submission_id");
        item.insert(QStringLiteral("pay_endpoint"), e.payAction);
        item.insert(QStringLiteral("pay_body"), QJsonObject { { QStringLiteral("topic_id"), 5 } });
        // Writing sends a JSON body with the number 0 as placeholder. A recording travels as an
        // upload whose fields are texts, so there the placeholder is the text "0", and both forms
        // have to be filled.
        if (writing)
            steps.append(QJsonObject { { QStringLiteral("endpoint"), e.handInAction },
                { QStringLiteral("body"),
                    QJsonObject { { e.idKey, 0 }, { QStringLiteral("text_answer"), QStringLiteral("x") } } } });
        else
            steps.append(QJsonObject { { QStringLiteral("upload"), true },
                { QStringLiteral("endpoint"), e.handInAction }, { QStringLiteral("file"), QStringLiteral("/x/a.m4a") },
                { QStringLiteral("field"), QStringLiteral("audio") },
                { QStringLiteral("fields"),
                    QJsonObject {
                        { e.idKey, QStringLiteral("0") }, { QStringLiteral("task_id"), QStringLiteral("1") } } } });
    } else {
        // A type without a detail of its own.
        e.handInAction = type + QStringLiteral("_submit");
        // For vocab this gives the action vocab_submit, opened by exam_pay. With no detail to ask,
        // a replay cannot find out whether an attempt is open.
        e.idKey = QStringLiteral("payment_id");
        steps.append(QJsonObject { { QStringLiteral("endpoint"), e.handInAction },
            { QStringLiteral("body"), QJsonObject { { e.idKey, 0 } } } });
    }
    item.insert(QStringLiteral("steps"), steps);
    e.item = item;
    return e;
}

// A fresh Outbox owned by a user the test switches between.
struct OutboxFixture : Fixture {
    OutboxFixture()
    {
        // The Outbox is a singleton, so an earlier test's instance would otherwise carry over. The
        // Fixture base is already constructed at this point. The destructor resets once more
        // because the owner lambda captures this fixture and must not be called after it is gone.
        Outbox::resetInstance();
        resetClientErrorReports();
        Outbox::instance().setOwnerSource([this] { return owner; });
    }
    ~OutboxFixture() { Outbox::resetInstance(); }
    QString owner = QStringLiteral("u:1");
};

} // namespace

class OutboxTest : public QObject {
    Q_OBJECT
private Q_SLOTS:
    // Qt Test runs a slot ending in _data before the test of the same name, and then that test
    // once for each row. The two names must therefore change together.
    void firstItemFailure_data();
    void firstItemFailure();
    void examReplayContinuesTheAttempt();
    void examWithoutPayEndpointOpensExamPay();
    void concurrentFlushReturnsZero();
    void itemsWaitForTheirOwnUser();
    void unknownKindStaysAndIsReportedOnce();
    void storedElementsThatAreNoItems_data();
    void storedElementsThatAreNoItems();
    void itemsOfTheEarlierFormatFlush_data();
    void itemsOfTheEarlierFormatFlush();
    void examReplayAfterAKill_data();
    void examReplayAfterAKill();
    void progressIsStoredBeforeEachRequest();
    void addReportsAFailedWrite();
    void flushStopsAtAFailedWrite_data();
    void flushStopsAtAFailedWrite();
    void queuedRecordingsDeleted_data();
    void queuedRecordingsDeleted();
    void attemptKeyOpensTheAttemptOnce();
};

// Each row varies the answer to a_post, while b_post would succeed. The column sent is used twice,
// as the result of flush and as the number of b_post requests. A kept a_post stops the run, which
// gives 0 and 0; a refused one is dropped without being counted and lets b_post through, which
// gives 1 and 1.
void OutboxTest::firstItemFailure_data()
{
    QTest::addColumn<Reply>("first");
    QTest::addColumn<bool>("timeout");
    QTest::addColumn<int>("sent");
    QTest::addColumn<QStringList>("left");
    QTest::addColumn<int>("reports");
    const QStringList both { QStringLiteral("a_post"), QStringLiteral("b_post") };
    QTest::newRow("server error keeps and stops")
        << Reply::fail(QStringLiteral("boom"), 500) << false << 0 << both << 0;
    // The reply comes after 3000 ms, while the test cuts the post limit to 300 ms for this row, so
    // the client gives up long before the answer.
    QTest::newRow("time-out keeps") << Reply::ok().delayed(3000) << true << 0 << both << 0;
    QTest::newRow("unreachable keeps") << Reply::drop() << false << 0 << both << 0;
    QTest::newRow("401 keeps for after sign-in")
        << Reply::fail(QStringLiteral("login"), 401) << false << 0 << both << 0;
    QTest::newRow("refused is dropped with a report")
        << Reply::fail(QStringLiteral("invalid"), 422) << false << 1 << QStringList() << 1;
}

void OutboxTest::firstItemFailure()
{
    QFETCH(Reply, first);
    QFETCH(bool, timeout);
    QFETCH(int, sent);
    QFETCH(QStringList, left);
    QFETCH(int, reports);
    OutboxFixture f;
    QVERIFY(f.started);
    if (timeout) {
        ApiClient::Limits limits;
        limits.post = std::chrono::milliseconds(300);
        ApiClient::instance().setLimits(limits);
    }
    f.server.on(QStringLiteral("a_post"), first);
    f.server.on(QStringLiteral("b_post"), Reply::ok());
    Outbox &outbox = Outbox::instance();
    QCoro::waitFor(outbox.add(postItem(QStringLiteral("a_post"))));
    QCoro::waitFor(outbox.add(postItem(QStringLiteral("b_post"))));
    QCOMPARE(outbox.count(), 2);
    // Only the difference is compared below, so a report made before this point does not count
    // against the row.
    const int before = clientErrorReportCount();

    // A request that fails must not come out of flush as an error: even in the failing rows the
    // result has a value, and the trouble shows only in the count and the queue.
    const auto result = run(outbox.flush());
    QVERIFY(!result.error);
    QCOMPARE(*result.value, sent);
    QCOMPARE(queued(), left);
    QCOMPARE(outbox.count(), int(left.size()));
    QCOMPARE(clientErrorReportCount() - before, reports);
    QCOMPARE(f.server.count(QStringLiteral("b_post")), sent);
    // This matters most after an early stop. If the mark stayed set, later flushes would take the
    // run for a busy one and return 0, as in concurrentFlushReturnsZero.
    QVERIFY(!outbox.flushing());
}

void OutboxTest::examReplayContinuesTheAttempt()
{
    OutboxFixture f;
    QVERIFY(f.started);
    // An enqueued reply serves a single call, and the one set with on answers afterwards. So
    // exam_finish fails with 503 in the first flush and succeeds in the second. exam_pay gets one
    // reply only, as a second call would already be a mistake.
    f.server.enqueue(QStringLiteral("exam_pay"), Reply::ok(QJsonObject { { QStringLiteral("payment_id"), 77 } }));
    f.server.on(QStringLiteral("lesen_submit"), Reply::ok());
    f.server.enqueue(QStringLiteral("exam_finish"), Reply::fail(QStringLiteral("later"), 503));
    f.server.on(QStringLiteral("exam_finish"), Reply::ok());
    QList<ApiFields> uploads;
    // The replaced uploader takes over the recording step, so /x/a.m4a need not exist and the
    // server never sees speak_upload. It holds uploads by reference, so that list must be alive
    // while a flush runs.
    Outbox::instance().setUploader([&uploads](QString, QString, QString, ApiFields fields) -> QCoro::Task<QJsonObject> {
        uploads << fields;
        co_return QJsonObject();
    });

    // The three steps cover the three forms of an id: null in a body, 0 in upload fields and none
    // at all. The first two are placeholders to be filled.
    const QJsonArray steps {
        QJsonObject { { QStringLiteral("endpoint"), QStringLiteral("lesen_submit") },
            { QStringLiteral("body"),
                QJsonObject { { QStringLiteral("submission_id"), QJsonValue::Null },
                    { QStringLiteral("answers"), QJsonArray { 1, 2 } } } } },
        QJsonObject { { QStringLiteral("upload"), true },
            { QStringLiteral("endpoint"), QStringLiteral("speak_upload") },
            { QStringLiteral("file"), QStringLiteral("/x/a.m4a") },
            { QStringLiteral("field"), QStringLiteral("audio") },
            { QStringLiteral("fields"), QJsonObject { { QStringLiteral("submission_id"), 0 } } } },
        QJsonObject { { QStringLiteral("endpoint"), QStringLiteral("exam_finish") },
            { QStringLiteral("body"), QJsonObject { { QStringLiteral("note"), QStringLiteral("x") } } } },
    };
    const QJsonObject exam { { QStringLiteral("kind"), QStringLiteral("exam") },
        { QStringLiteral("exam_type"), QStringLiteral("lesen") }, { QStringLiteral("exam_id"), 5 },
        { QStringLiteral("steps"), steps } };
    QCoro::waitFor(Outbox::instance().add(exam));

    // This run opens attempt 77, sends the hand-in and the recording, and stops at exam_finish.
    // The exam is not finished, so the result is 0, but the item now stores its attempt_id. The
    // second run needs only the third step.
    auto first = run(Outbox::instance().flush());
    QCOMPARE(*first.value, 0);
    QCOMPARE(Outbox::instance().count(), 1);
    QCOMPARE(Outbox::instance().load().first().value(QStringLiteral("attempt_id")).toInt(), 77);

    auto second = run(Outbox::instance().flush());
    QCOMPARE(*second.value, 1);
    QCOMPARE(Outbox::instance().count(), 0);
    // One attempt, and the steps before the failure were not sent again.
    QCOMPARE(f.server.count(QStringLiteral("exam_pay")), 1);
    QCOMPARE(f.server.count(QStringLiteral("lesen_submit")), 1);
    QCOMPARE(uploads.size(), 1);
    QCOMPARE(f.server.count(QStringLiteral("exam_finish")), 2);
    // The pay call answered with payment_id, but the placeholder here is named submission_id. The
    // id goes in whatever the two names are.
    QCOMPARE(f.server.last(QStringLiteral("lesen_submit")).json().value(QStringLiteral("submission_id")).toInt(), 77);
    QCOMPARE(uploads.first().first().second.toString(), QStringLiteral("77"));
    // A body without a placeholder goes unchanged.
    QCOMPARE(f.server.last(QStringLiteral("exam_finish")).json(),
        QJsonObject({ { QStringLiteral("note"), QStringLiteral("x") } }));
}

// First an exam with pay_endpoint and pay_body, both used exactly as queued. Then the same exam
// without them, which must fall back to exam_pay with a body made of exam_type and exam_id. The
// first one is flushed out before the second is added, so each result of 1 belongs to one exam.
void OutboxTest::examWithoutPayEndpointOpensExamPay()
{
    OutboxFixture f;
    QVERIFY(f.started);
    f.server.on(QStringLiteral("sprechen_pay"), Reply::ok(QJsonObject { { QStringLiteral("submission_id"), 9 } }));
    f.server.on(QStringLiteral("sprechen_done"), Reply::ok());
    const QJsonObject exam { { QStringLiteral("kind"), QStringLiteral("exam") },
        { QStringLiteral("exam_type"), QStringLiteral("sprechen") }, { QStringLiteral("exam_id"), 3 },
        { QStringLiteral("pay_endpoint"), QStringLiteral("sprechen_pay") },
        { QStringLiteral("pay_body"), QJsonObject { { QStringLiteral("x"), 1 } } },
        { QStringLiteral("steps"),
            QJsonArray { QJsonObject { { QStringLiteral("endpoint"), QStringLiteral("sprechen_done") },
                { QStringLiteral("body"), QJsonObject { { QStringLiteral("payment_id"), 0 } } } } } } };
    QCoro::waitFor(Outbox::instance().add(exam));
    QCOMPARE(*run(Outbox::instance().flush()).value, 1);
    QCOMPARE(f.server.last(QStringLiteral("sprechen_pay")).json(), QJsonObject({ { QStringLiteral("x"), 1 } }));
    // The mixed names the other way round: the answer held submission_id 9, and the step asks for
    // payment_id.
    QCOMPARE(f.server.last(QStringLiteral("sprechen_done")).json().value(QStringLiteral("payment_id")).toInt(), 9);

    f.server.on(QStringLiteral("exam_pay"), Reply::ok(QJsonObject { { QStringLiteral("payment_id"), 4 } }));
    QJsonObject plain = exam;
    plain.remove(QStringLiteral("pay_endpoint"));
    plain.remove(QStringLiteral("pay_body"));
    QCoro::waitFor(Outbox::instance().add(plain));
    QCOMPARE(*run(Outbox::instance().flush()).value, 1);
    QCOMPARE(f.server.last(QStringLiteral("exam_pay")).json(),
        QJsonObject({ { QStringLiteral("exam_type"), QStringLiteral("sprechen") }, { QStringLiteral("exam_id"), 3 } }));
}

void OutboxTest::concurrentFlushReturnsZero()
{
    OutboxFixture f;
    QVERIFY(f.started);
    // The delay keeps the first flush waiting for its answer long enough for the second call to
    // meet it.
    f.server.on(QStringLiteral("a_post"), Reply::ok().delayed(200));
    QCoro::waitFor(Outbox::instance().add(postItem(QStringLiteral("a_post"))));
    int firstResult = -1;
    auto body = [&]() -> QCoro::Task<void> { firstResult = co_await Outbox::instance().flush(); };
    auto firstRun = body(); // the closure outlives its coroutine
    // A QCoro task starts running when it is called, so body has already gone as far as waiting
    // inside flush, and the mark is set before anything is awaited here.
    QVERIFY(Outbox::instance().flushing());
    // The second call neither waits for the first nor sends anything. The single a_post request
    // counted at the end shows that the item did not go out twice.
    QCOMPARE(*run(Outbox::instance().flush()).value, 0);
    QCoro::waitFor(std::move(firstRun));
    QCOMPARE(firstResult, 1);
    QCOMPARE(f.server.count(QStringLiteral("a_post")), 1);
}

// An item belongs to the user who was current when it was added: a_post to u:1 and b_post to u:2.
// Changing f.owner later does not move it.
void OutboxTest::itemsWaitForTheirOwnUser()
{
    OutboxFixture f;
    QVERIFY(f.started);
    f.server.on(QStringLiteral("a_post"), Reply::ok());
    f.server.on(QStringLiteral("b_post"), Reply::ok());
    QCoro::waitFor(Outbox::instance().add(postItem(QStringLiteral("a_post"))));
    f.owner = QStringLiteral("u:2");
    QCoro::waitFor(Outbox::instance().add(postItem(QStringLiteral("b_post"))));

    // a_post stands first but belongs to u:1. It is passed over without a request and without
    // stopping the run, so the 1 is b_post.
    QCOMPARE(*run(Outbox::instance().flush()).value, 1);
    QCOMPARE(f.server.count(QStringLiteral("a_post")), 0);
    QCOMPARE(queued(), QStringList { QStringLiteral("a_post") });

    // A guest is an owner of its own too and gets nothing of what u:1 left. Only when u:1 is back
    // does a_post go out.
    f.owner = QStringLiteral("g:guest-x");
    QCOMPARE(*run(Outbox::instance().flush()).value, 0);
    f.owner = QStringLiteral("u:1");
    QCOMPARE(*run(Outbox::instance().flush()).value, 1);
    QCOMPARE(f.server.count(QStringLiteral("a_post")), 1);
    QCOMPARE(Outbox::instance().count(), 0);
}

// An unknown kind must not block the items behind it: the first flush passes over hologram and
// sends b_post, the second finds nothing to send. Both runs meet the item, but the counter goes up
// only once.
void OutboxTest::unknownKindStaysAndIsReportedOnce()
{
    OutboxFixture f;
    QVERIFY(f.started);
    f.server.on(QStringLiteral("b_post"), Reply::ok());
    QCoro::waitFor(Outbox::instance().add(QJsonObject { { QStringLiteral("kind"), QStringLiteral("hologram") } }));
    QCoro::waitFor(Outbox::instance().add(postItem(QStringLiteral("b_post"))));
    const int before = clientErrorReportCount();
    QCOMPARE(*run(Outbox::instance().flush()).value, 1);
    QCOMPARE(*run(Outbox::instance().flush()).value, 0);
    QCOMPARE(clientErrorReportCount() - before, 1);
    QCOMPARE(queued(), QStringList { QStringLiteral("hologram") });
}

// The column stored is the raw preference text, loaded is what the Outbox makes of it, and
// keptAfterFlush is what the raw text still holds once the items are sent. In the second row load
// gives only a_post, while "x", [2] and null survive in their order.
void OutboxTest::storedElementsThatAreNoItems_data()
{
    QTest::addColumn<QString>("stored");
    QTest::addColumn<QStringList>("loaded");
    QTest::addColumn<bool>("warned");
    QTest::addColumn<QStringList>("keptAfterFlush");
    const QString a = QStringLiteral("{\"kind\": \"post\", \"endpoint\": \"a_post\", \"body\": {}}");
    QTest::newRow("a number before an item")
        << "[1, " + a + "]" << QStringList { "a_post" } << true << QStringList { "1" };
    QTest::newRow("text, list and null") << "[\"x\", [2], " + a + ", null]" << QStringList { "a_post" } << true
                                         << QStringList { "\"x\"", "[2]", "null" };
    QTest::newRow("an unknown kind and a number")
        << "[{\"kind\": \"hologram\"}, 7, " + a + "]" << QStringList { "hologram", "a_post" } << true
        << QStringList { "hologram", "7" };
    // The text does not parse, so the queue starts from nothing. The b_post added by the test is
    // sent, nothing is left over, and no warning may appear.
    QTest::newRow("no list at all is an empty queue") << "{" << QStringList() << false << QStringList();
}

void OutboxTest::storedElementsThatAreNoItems()
{
    QFETCH(QString, stored);
    QFETCH(QStringList, loaded);
    QFETCH(bool, warned);
    QFETCH(QStringList, keptAfterFlush);
    OutboxFixture f;
    QVERIFY(f.started);
    f.server.on(QStringLiteral("a_post"), Reply::ok());
    f.server.on(QStringLiteral("b_post"), Reply::ok());
    QVERIFY(PrefStore::instance().setString(kOutboxKey, stored));
    const QRegularExpression warning(QStringLiteral("^outbox: .* no item objects"));
    // ignoreMessage absorbs one matching warning and fails the test if none comes, while
    // failOnWarning fails it on a further one. Together they mean exactly one warning in rows with
    // warned set and none in the others.
    if (warned)
        QTest::ignoreMessage(QtWarningMsg, warning);
    QTest::failOnWarning(warning); // a second report of the same elements

    QCOMPARE(queued(), loaded);
    QCOMPARE(Outbox::instance().count(), int(loaded.size()));
    // Neither an add nor a flush drops them; only the sent items leave.
    QVERIFY(QCoro::waitFor(Outbox::instance().add(postItem(QStringLiteral("b_post")))));
    // The test adds b_post itself, so the result is 2 where the row holds an a_post and 1 where it
    // does not. The elements that are no items are never counted.
    QCOMPARE(*run(Outbox::instance().flush()).value, int(loaded.contains(QStringLiteral("a_post"))) + 1);
    QCOMPARE(f.server.count(QStringLiteral("a_post")), int(loaded.contains(QStringLiteral("a_post"))));
    QCOMPARE(storedElements(), keptAfterFlush);
}

void OutboxTest::itemsOfTheEarlierFormatFlush_data()
{
    // The column requests is the complete list of actions in order, not just a minimum, so an
    // additional pay or detail call fails the row.
    QTest::addColumn<QString>("stored");
    QTest::addColumn<QStringList>("requests");
    const QString steps = QStringLiteral("[{\"endpoint\": \"lesen_submit\", \"body\": {\"payment_id\": 0}},"
                                         " {\"endpoint\": \"exam_finish\", \"body\": {\"payment_id\": 0}}]");
    QTest::newRow("post without uid or owner")
        << "[{\"kind\": \"post\", \"endpoint\": \"a_post\", \"body\": {}, \"at\": \"2025-01-01T10:00:00\"}]"
        << QStringList { "a_post" };
    QTest::newRow("exam not started") << "[{\"kind\": \"exam\", \"exam_type\": \"lesen\", \"exam_id\": 5, \"steps\": "
            + steps + ", \"owner\": \"u:1\", \"uid\": \"e1\"}]"
                                      << QStringList { "exam_pay", "lesen_submit", "exam_finish" };
    // With steps_done 1 the replay begins at the second step and uses the stored attempt 41. It
    // neither pays nor sends lesen_submit again.
    QTest::newRow("exam with its attempt and one step done")
        << "[{\"kind\": \"exam\", \"exam_type\": \"lesen\", \"exam_id\": 5, \"steps\": " + steps
            + ", \"owner\": \"u:1\", \"uid\": \"e1\", \"attempt_id\": 41, \"steps_done\": 1}]"
        << QStringList { "exam_finish" };
}

void OutboxTest::itemsOfTheEarlierFormatFlush()
{
    QFETCH(QString, stored);
    QFETCH(QStringList, requests);
    OutboxFixture f;
    QVERIFY(f.started);
    for (const QString &action :
        { QStringLiteral("a_post"), QStringLiteral("lesen_submit"), QStringLiteral("exam_finish") })
        f.server.on(action, Reply::ok());
    f.server.on(QStringLiteral("exam_pay"), Reply::ok(QJsonObject { { QStringLiteral("payment_id"), 77 } }));
    // These items carry no pay_sent or step_sending mark, so there is no doubt to settle with the
    // detail. If it were asked all the same, the call would turn up in seen.
    f.server.on(QStringLiteral("lesen_quiz_detail"), Reply::fail(QStringLiteral("not asked"), 500));
    QVERIFY(PrefStore::instance().setString(kOutboxKey, stored));

    QCOMPARE(*run(Outbox::instance().flush()).value, 1);
    QStringList seen;
    for (const auto &r : f.server.requests())
        seen << r.action;
    QCOMPARE(seen, requests);
    // Picks out the exam rows; the post row has no id to check. The expected id is 77 if exam_pay
    // was called in this run, otherwise the 41 that the item already carried.
    if (requests.contains(QStringLiteral("lesen_submit")) || requests.first() == QLatin1String("exam_finish")) {
        const int id = requests.contains(QStringLiteral("exam_pay")) ? 77 : 41;
        QCOMPARE(f.server.last(QStringLiteral("exam_finish")).json().value(QStringLiteral("payment_id")).toInt(), id);
    }
    QCOMPARE(Outbox::instance().count(), 0);
}

// Each row gives the marks a killed run left in the item, the server's detail answer, and the
// calls the replay should make. Id 41 is an attempt that was already open, 77 one that this run
// pays for. In details and handInId a -1 means that the value is not checked. The column left is 1
// when the item has to stay queued.
void OutboxTest::examReplayAfterAKill_data()
{
    QTest::addColumn<QString>("type");
    QTest::addColumn<QJsonObject>("progress");
    QTest::addColumn<Reply>("detail");
    QTest::addColumn<bool>("cachedOnly");
    QTest::addColumn<int>("pays");
    QTest::addColumn<int>("details");
    QTest::addColumn<int>("handIns");
    QTest::addColumn<int>("handInId");
    QTest::addColumn<int>("left");

    const QJsonObject paySent { { "pay_sent", true } };
    // step_sending 0 with steps_done 0 says that the first step was on its way and no answer was
    // noted. A real flush writes the same pair, as progressIsStoredBeforeEachRequest checks.
    const QJsonObject handInSending { { "pay_sent", true }, { "attempt_id", 41 }, { "steps_done", 0 },
        { "step_sending", 0 } };
    const Reply none = Reply::ok(QJsonObject { { "id", 5 } });
    const Reply openPayment = Reply::ok(QJsonObject { { "id", 5 }, { "active_payment_id", 41 } });
    const Reply openSubmission = Reply::ok(QJsonObject { { "id", 5 }, { "active_submission_id", 41 } });
    // Used in rows that expect 0 detail calls, so that a call made by mistake gets no usable
    // answer.
    const Reply notAsked = Reply::fail(QStringLiteral("not asked"), 500);

    // The attempt-opening call was sent and its answer lost.
    QTest::newRow("reading: the open attempt goes on")
        << "lesen" << paySent << openPayment << false << 0 << 1 << 1 << 41 << 0;
    // The detail names no active attempt, so there is nothing to continue. The replay pays, gets
    // 77 and hands in with that id.
    QTest::newRow("reading: none open, pays") << "lesen" << paySent << none << false << 1 << 1 << 1 << 77 << 0;
    QTest::newRow("listening: the open attempt goes on")
        << "listening" << paySent << openPayment << false << 0 << 1 << 2 << -1 << 0;
    QTest::newRow("writing: the open attempt goes on")
        << "writing" << paySent << openSubmission << false << 0 << 1 << 1 << 41 << 0;
    QTest::newRow("speaking: the open attempt goes on, id as text")
        << "sprechen" << paySent << Reply::ok(QJsonObject { { "active_submission_id", "41" } }) << false << 0 << 1 << 1
        << 41 << 0;
    QTest::newRow("a type without a detail pays again")
        << "vocab" << paySent << notAsked << false << 1 << 0 << 1 << 77 << 0;
    // A refusal is still an answer, and the replay goes on by paying. A dropped connection leaves
    // open whether an attempt is running, so the next two rows expect no pay call, no hand-in and
    // the item kept.
    QTest::newRow("detail refused: pays again")
        << "lesen" << paySent << Reply::fail(QStringLiteral("gone"), 404) << false << 1 << 1 << 1 << 77 << 0;
    QTest::newRow("detail unreachable: kept, nothing paid")
        << "lesen" << paySent << Reply::drop() << false << 0 << -1 << 0 << -1 << 1;
    // The cached detail names attempt 41, but it was fetched before the loss of contact. A replay
    // that trusted it would hand in here, and this row expects 0 hand-ins.
    QTest::newRow("detail only from the cache: kept, nothing paid")
        << "lesen" << paySent << Reply::drop() << true << 0 << -1 << 0 << -1 << 1;
    QTest::newRow("pay not sent: pays without asking")
        << "lesen" << QJsonObject() << notAsked << false << 1 << 0 << 1 << 77 << 0;
    // The hand-in was on its way.
    QTest::newRow("reading: the hand-in arrived")
        << "lesen" << handInSending << none << false << 0 << 1 << 0 << -1 << 0;
    // An attempt that is still open means the hand-in did not get through, so it is sent again
    // with 41. In the row before, no attempt is open any more: the hand-in had arrived, and the
    // item is finished without sending it.
    QTest::newRow("reading: the hand-in was lost")
        << "lesen" << handInSending << openPayment << false << 0 << 1 << 1 << 41 << 0;
    QTest::newRow("writing: the hand-in arrived")
        << "writing" << handInSending << none << false << 0 << 1 << 0 << -1 << 0;
    // No detail is asked for listening and sprechen; the step that was on its way simply goes out
    // again. For listening that makes 2 hand-ins, the repeated first task and then the second.
    QTest::newRow("listening: the task is sent again")
        << "listening" << handInSending << notAsked << false << 0 << 0 << 2 << -1 << 0;
    QTest::newRow("speaking: the recording is sent again")
        << "sprechen" << handInSending << notAsked << false << 0 << 0 << 1 << 41 << 0;
}

void OutboxTest::examReplayAfterAKill()
{
    QFETCH(QString, type);
    QFETCH(QJsonObject, progress);
    QFETCH(Reply, detail);
    QFETCH(bool, cachedOnly);
    QFETCH(int, pays);
    QFETCH(int, details);
    QFETCH(int, handIns);
    QFETCH(int, handInId);
    QFETCH(int, left);
    OutboxFixture f;
    QVERIFY(f.started);
    const QueuedExam exam = queuedExam(type);
    // The name under which the pay call answers. It cannot be taken from exam.idKey, which is
    // empty for listening although its attempt has an id as well.
    const QString idKey
        = type == QLatin1String("lesen") || type == QLatin1String("listening") || type == QLatin1String("vocab")
        ? QStringLiteral("payment_id")
        : QStringLiteral("submission_id");
    f.server.on(exam.payAction, Reply::ok(QJsonObject { { idKey, 77 } }));
    f.server.on(exam.handInAction, Reply::ok());
    QList<ApiFields> uploads;
    Outbox::instance().setUploader([&uploads](QString, QString, QString, ApiFields fields) -> QCoro::Task<QJsonObject> {
        uploads << fields;
        co_return QJsonObject();
    });
    if (cachedOnly) {
        // An earlier visit of the exam left its detail in the response cache.
        f.server.on(exam.detailAction, Reply::ok(QJsonObject { { "active_payment_id", 41 } }));
        QVERIFY(!run(ApiClient::instance().get(exam.detailAction, { { QStringLiteral("id"), 5 } })).failed());
        // The request that filled the cache must not count among those of the flush. The detail
        // answer set next replaces the working one, so from then on only the cache knows 41.
        f.server.clearLog();
    }
    // vocab has no detail action, so the reply in its row is not installed anywhere.
    if (!exam.detailAction.isEmpty())
        f.server.on(exam.detailAction, detail);
    QJsonObject item = exam.item;
    // The marks are laid over the item as the exam screen would have queued it, which gives the
    // state in the store at the moment of the kill.
    for (auto it = progress.begin(); it != progress.end(); ++it)
        item.insert(it.key(), it.value());
    // The item goes into the store past add, so it gets its owner and uid here by hand.
    item.insert(QStringLiteral("owner"), f.owner);
    item.insert(QStringLiteral("uid"), QStringLiteral("exam-1"));
    QVERIFY(
        PrefStore::instance().setString(kOutboxKey, QString::fromUtf8(QJsonDocument(QJsonArray { item }).toJson())));

    const auto result = run(Outbox::instance().flush());
    QVERIFY(!result.error);
    // There is a single item, so the result is 1 when it is finished and 0 when it is kept. A
    // hand-in that had already arrived counts as finished too, though nothing was sent for it.
    QCOMPARE(*result.value, 1 - left);
    QCOMPARE(f.server.count(exam.payAction), pays);
    if (details >= 0)
        QCOMPARE(f.server.count(exam.detailAction), details);
    if (details > 0)
        QCOMPARE(f.server.last(exam.detailAction).queryValue(QStringLiteral("id")), QStringLiteral("5"));
    const bool upload = type == QLatin1String("sprechen");
    // A sprechen hand-in ends in the replaced uploader and never reaches the server, so it is
    // counted in uploads.
    QCOMPARE(upload ? int(uploads.size()) : f.server.count(exam.handInAction), handIns);
    if (handInId >= 0) {
        // For an upload the id is read from the first field. That relies on QJsonObject keeping
        // its keys sorted, which puts submission_id before task_id.
        const QString sent = upload
            ? uploads.last().first().second.toString()
            : QString::number(f.server.last(exam.handInAction).json().value(exam.idKey).toInt());
        QCOMPARE(sent, QString::number(handInId));
    }
    QCOMPARE(Outbox::instance().count(), left);
    // A kept item must still say that the pay call went out. Without the mark the next replay
    // would pay without asking, as in the row with empty progress.
    if (left)
        QVERIFY(storedFirst().value(QStringLiteral("pay_sent")).toBool());
}

void OutboxTest::progressIsStoredBeforeEachRequest()
{
    OutboxFixture f;
    QVERIFY(f.started);
    // What the stored queue held when each request reached the server: a run killed at that
    // moment starts from it.
    QMap<QString, QJsonObject> storedAtRequest;
    // Makes a handler for one action that records the stored queue before it answers. The inner
    // lambda copies action and reply because it runs long after this call has returned;
    // storedAtRequest is shared by reference so that the handlers fill one map.
    auto snapshot = [&storedAtRequest](const QString &action, const Reply &reply) {
        return [&storedAtRequest, action, reply](const qvtest::FakeApiServer::Request &) {
            // The first stored item is the right one each time: the exam during its pay call and
            // hand-in, and a_post after the exam has left the queue.
            storedAtRequest.insert(action, storedFirst());
            return reply;
        };
    };
    f.server.on(QStringLiteral("exam_pay"),
        snapshot(QStringLiteral("exam_pay"), Reply::ok(QJsonObject { { "payment_id", 77 } })));
    f.server.on(QStringLiteral("lesen_submit"), snapshot(QStringLiteral("lesen_submit"), Reply::ok()));
    f.server.on(QStringLiteral("a_post"), snapshot(QStringLiteral("a_post"), Reply::ok()));
    QVERIFY(QCoro::waitFor(Outbox::instance().add(queuedExam(QStringLiteral("lesen")).item)));
    QVERIFY(QCoro::waitFor(Outbox::instance().add(postItem(QStringLiteral("a_post")))));

    QCOMPARE(*run(Outbox::instance().flush()).value, 2);
    // The mark is there but no id yet. This is the state that examReplayAfterAKill starts from as
    // paySent, where the detail has to settle whether an attempt was opened.
    const QJsonObject atPay = storedAtRequest.value(QStringLiteral("exam_pay"));
    QVERIFY(atPay.value(QStringLiteral("pay_sent")).toBool());
    QVERIFY(!atPay.contains(QStringLiteral("attempt_id")));
    const QJsonObject atHandIn = storedAtRequest.value(QStringLiteral("lesen_submit"));
    QCOMPARE(atHandIn.value(QStringLiteral("attempt_id")).toInt(), 77);
    // The default of -1 tells a missing mark from a stored 0; a plain toInt would give 0 for both
    // and the check would prove nothing.
    QCOMPARE(atHandIn.value(QStringLiteral("step_sending")).toInt(-1), 0);
    QCOMPARE(atHandIn.value(QStringLiteral("steps_done")).toInt(-1), 0);
    // A post item is removed only after its answer.
    QCOMPARE(storedAtRequest.value(QStringLiteral("a_post")).value(QStringLiteral("endpoint")).toString(),
        QStringLiteral("a_post"));
    QCOMPARE(Outbox::instance().count(), 0);
}

void OutboxTest::addReportsAFailedWrite()
{
    OutboxFixture f;
    Outbox &outbox = Outbox::instance();
    // An optional lets the test lift the block halfway: reset runs the destructor, and the add
    // that follows can write again.
    std::optional<PrefWriteBlocker> blocker(std::in_place, f.support.path());
    QVERIFY(blocker->blocked);
    QVERIFY(!QCoro::waitFor(outbox.add(postItem(QStringLiteral("a_post")))));
    // Kept for this run, and stored by the next write that works.
    QCOMPARE(queued(), QStringList { QStringLiteral("a_post") });
    QCOMPARE(outbox.count(), 1);
    blocker.reset();
    QVERIFY(QCoro::waitFor(outbox.add(postItem(QStringLiteral("b_post")))));
    // A second store reads the file itself. The singleton would answer from memory and could not
    // show that anything reached the disk.
    PrefStore fromDisk(f.support.filePath(QStringLiteral("preferences.json")));
    QVERIFY(fromDisk.load());
    const QJsonArray list
        = QJsonDocument::fromJson(fromDisk.getString(kOutboxKey).value_or(QString()).toUtf8()).array();
    // The write for b_post took a_post along, although the add of a_post had returned false.
    QCOMPARE(list.size(), 2);
    QCOMPARE(list.at(0).toObject().value(QStringLiteral("endpoint")).toString(), QStringLiteral("a_post"));
}

// firstRequests counts the calls of firstAction, and sent is the result of flush. In each row
// b_post waits behind the first item and must not be requested.
void OutboxTest::flushStopsAtAFailedWrite_data()
{
    QTest::addColumn<QJsonObject>("first");
    QTest::addColumn<QString>("firstAction");
    QTest::addColumn<int>("firstRequests");
    QTest::addColumn<int>("sent");
    QJsonObject started = queuedExam(QStringLiteral("lesen")).item;
    // With an attempt_id in place the replay skips the pay call, so the first mark it has to store
    // is the one for the step. That separates this row from the one for the pay mark.
    started.insert(QStringLiteral("attempt_id"), 41);
    started.insert(QStringLiteral("steps_done"), 0);
    // The first is sent but its removal cannot be stored: the second must wait.
    QTest::newRow("a removal") << postItem(QStringLiteral("a_post")) << "a_post" << 1 << 1;
    // Nothing is sent whose progress mark cannot be stored first.
    QTest::newRow("the pay mark") << queuedExam(QStringLiteral("lesen")).item << "exam_pay" << 0 << 0;
    QTest::newRow("the step mark") << started << "lesen_submit" << 0 << 0;
}

void OutboxTest::flushStopsAtAFailedWrite()
{
    QFETCH(QJsonObject, first);
    QFETCH(QString, firstAction);
    QFETCH(int, firstRequests);
    QFETCH(int, sent);
    OutboxFixture f;
    QVERIFY(f.started);
    for (const QString &action : { QStringLiteral("a_post"), QStringLiteral("b_post"), QStringLiteral("lesen_submit") })
        f.server.on(action, Reply::ok());
    f.server.on(QStringLiteral("exam_pay"), Reply::ok(QJsonObject { { "payment_id", 77 } }));
    Outbox &outbox = Outbox::instance();
    QVERIFY(QCoro::waitFor(outbox.add(first)));
    QVERIFY(QCoro::waitFor(outbox.add(postItem(QStringLiteral("b_post")))));
    // The block starts only after both adds are on disk. Set earlier, it would make the adds fail
    // and the flush would not be what is tested.
    PrefWriteBlocker blocker(f.support.path());
    QVERIFY(blocker.blocked);
    const int before = clientErrorReportCount();
    // The message is required as well as tolerated: Qt Test fails the test if it does not appear.
    QTest::ignoreMessage(
        QtWarningMsg, QRegularExpression(QStringLiteral("QVERROR outbox: the queue could not be saved")));

    const auto result = run(outbox.flush());
    QVERIFY(!result.error);
    // In the row for the removal the result is still 1, because the server accepted a_post before
    // the write failed. In the other two rows the run ends before a first request.
    QCOMPARE(*result.value, sent);
    QCOMPARE(f.server.count(firstAction), firstRequests);
    QCOMPARE(f.server.count(QStringLiteral("b_post")), 0);
    QCOMPARE(clientErrorReportCount() - before, 1);
    QVERIFY(!outbox.flushing());
}

namespace {

// The content does not matter, as the tests look only at whether the file is still there after a
// flush. mkpath also succeeds when the folder already exists.
QString writeRecording(const QString &dir, const QString &name)
{
    QDir().mkpath(dir);
    const QString path = dir + QLatin1Char('/') + name;
    QFile f(path);
    f.open(QIODevice::WriteOnly);
    f.write("recording");
    f.close();
    return path;
}

// One exam with a single recording step, so several calls with the same key give several items
// that share one attempt. The submission_id of "0" is the placeholder.
QJsonObject speakingItem(const QString &file, const QString &key, const QString &task)
{
    const QJsonArray steps { QJsonObject { { QStringLiteral("upload"), true },
        { QStringLiteral("endpoint"), QStringLiteral("sprechen_submit_task") }, { QStringLiteral("file"), file },
        { QStringLiteral("field"), QStringLiteral("audio") },
        { QStringLiteral("fields"),
            QJsonObject { { QStringLiteral("submission_id"), QStringLiteral("0") }, { QStringLiteral("task_id"), task } } } } };
    QJsonObject item { { QStringLiteral("kind"), QStringLiteral("exam") }, { QStringLiteral("exam_type"), QStringLiteral("sprechen") },
        { QStringLiteral("exam_id"), 9 }, { QStringLiteral("steps"), steps },
        { QStringLiteral("pay_endpoint"), QStringLiteral("sprechen_pay") },
        { QStringLiteral("pay_body"), QJsonObject { { QStringLiteral("topic_id"), 9 } } } };
    // An empty key is left out altogether, so the item looks like one that was queued without any
    // attempt_key.
    if (!key.isEmpty())
        item.insert(QStringLiteral("attempt_key"), key);
    return item;
}

// The submission_id and task_id fields of each upload the server saw.
QStringList uploadedTasks(const qvtest::FakeApiServer &server)
{
    QStringList out;
    for (const auto &r : server.requests(QStringLiteral("sprechen_submit_task"))) {
        const QString body = QString::fromUtf8(r.body);
        // In a multipart body the value follows its header after an empty line and ends at the
        // next carriage return. A part with submission_id 55 and one with task_id 11 are joined to
        // 55:11, in the order in which the body holds them.
        static const QRegularExpression field(QStringLiteral("name=\"(submission_id|task_id)\"\r\n\r\n([^\r]*)"));
        QStringList parts;
        auto it = field.globalMatch(body);
        while (it.hasNext())
            parts << it.next().captured(2);
        out << parts.join(QLatin1Char(':'));
    }
    return out;
}

} // namespace

// The same status answers both uploads. A recording is deleted when two things hold: its item is
// finished, whether by 200 or by the refusal 400, and the file lies in the Outbox's own folder. A
// 500 keeps the item, which still needs its file.
void OutboxTest::queuedRecordingsDeleted_data()
{
    QTest::addColumn<int>("status");
    QTest::addColumn<bool>("insideOutboxFolder");
    QTest::addColumn<bool>("deleted");
    QTest::newRow("sent") << 200 << true << true;
    QTest::newRow("refused") << 400 << true << true;
    QTest::newRow("kept on a server error") << 500 << true << false;
    QTest::newRow("sent, but not the Outbox's file") << 200 << false << false;
    QTest::newRow("refused, not the Outbox's file") << 400 << false << false;
}

void OutboxTest::queuedRecordingsDeleted()
{
    QFETCH(int, status);
    QFETCH(bool, insideOutboxFolder);
    QFETCH(bool, deleted);
    OutboxFixture f;
    QVERIFY(f.started);
    // The mask covers the group and other bits of QFile's permissions, so the recordings folder
    // may be open to its owner alone.
    QCOMPARE(QFileInfo(Outbox::audioDir()).permissions() & 0x0077, QFile::Permissions());
    const QString dir = insideOutboxFolder ? Outbox::audioDir() : AppPaths::supportDir() + QStringLiteral("/elsewhere");
    const QString exam = writeRecording(dir, QStringLiteral("sprechen_1_1.m4a"));
    const QString plain = writeRecording(dir, QStringLiteral("plain.m4a"));
    // No uploader is replaced in this test, so the recordings go to the fake server, and their
    // files have to exist on disk.
    f.server.on(QStringLiteral("sprechen_pay"), Reply::ok(QJsonObject { { QStringLiteral("submission_id"), 55 } }));
    f.server.on(QStringLiteral("sprechen_submit_task"),
        status == 200 ? Reply::ok() : Reply::fail(QStringLiteral("no"), status));
    f.server.on(QStringLiteral("speak_upload"), status == 200 ? Reply::ok() : Reply::fail(QStringLiteral("no"), status));
    QCoro::waitFor(Outbox::instance().add(speakingItem(exam, QString(), QStringLiteral("1"))));
    QCoro::waitFor(Outbox::instance().add(QJsonObject { { QStringLiteral("kind"), QStringLiteral("upload") },
        { QStringLiteral("endpoint"), QStringLiteral("speak_upload") }, { QStringLiteral("file"), plain },
        { QStringLiteral("field"), QStringLiteral("audio") }, { QStringLiteral("fields"), QJsonObject() } }));
    run(Outbox::instance().flush());
    // Shows that the upload was really tried. Without this, a file that is still there could just
    // be one the flush never touched.
    QCOMPARE(f.server.count(QStringLiteral("sprechen_submit_task")) > 0, true);
    QCOMPARE(QFile::exists(exam), !deleted);
    // After a 500 the exam is still queued, so an empty queue and the fate of the second file are
    // checked in the other rows only.
    if (status != 500) {
        QCOMPARE(Outbox::instance().count(), 0);
        QCOMPARE(QFile::exists(plain), !deleted);
    }
    // A link out of the folder is not followed into a file elsewhere.
    const QString outside = writeRecording(AppPaths::supportDir() + QStringLiteral("/elsewhere"), QStringLiteral("x.m4a"));
    const QString link = Outbox::audioDir() + QStringLiteral("/link.m4a");
    QFile::link(outside, link);
    QVERIFY(!Outbox::isQueuedAudioFile(link));
    // The text of this path begins with the recordings folder, but the two dots lead out of it.
    // Comparing the start of the path would accept it, so the check has to work on the resolved
    // path.
    QVERIFY(!Outbox::isQueuedAudioFile(Outbox::audioDir() + QStringLiteral("/../elsewhere/x.m4a")));
}

void OutboxTest::attemptKeyOpensTheAttemptOnce()
{
    OutboxFixture f;
    QVERIFY(f.started);
    // The first pay call gets 55 and later ones get 66. A 66 in an upload of u:1 would therefore
    // reveal a second attempt for the same key.
    f.server.enqueue(QStringLiteral("sprechen_pay"), Reply::ok(QJsonObject { { QStringLiteral("submission_id"), 55 } }));
    f.server.on(QStringLiteral("sprechen_pay"), Reply::ok(QJsonObject { { QStringLiteral("submission_id"), 66 } }));
    f.server.on(QStringLiteral("sprechen_submit_task"), Reply::ok());
    QList<qint64> resolved;
    QObject::connect(&Outbox::instance(), &Outbox::attemptKeyResolved,
        [&resolved](const QString &, const QString &, qint64 id) { resolved << id; });
    const QString dir = Outbox::audioDir();
    QCoro::waitFor(Outbox::instance().add(speakingItem(writeRecording(dir, "a.m4a"), "K", "11")));
    QCoro::waitFor(Outbox::instance().add(speakingItem(writeRecording(dir, "b.m4a"), "K", "12")));
    QCOMPARE(*run(Outbox::instance().flush()).value, 2);
    QCOMPARE(f.server.count(QStringLiteral("sprechen_pay")), 1);
    QCOMPARE(uploadedTasks(f.server), (QStringList { "55:11", "55:12" }));
    // One signal for two items: the first opened the attempt, and the second took the id already
    // known for K without a pay call.
    QCOMPARE(resolved, QList<qint64> { 55 });
    QCOMPARE(Outbox::instance().attemptForKey(QStringLiteral("u:1"), QStringLiteral("K")), std::optional<qint64>(55));
    // A later item of the key goes to the same submission; another user's key is not theirs.
    QCoro::waitFor(Outbox::instance().add(speakingItem(writeRecording(dir, "c.m4a"), "K", "13")));
    run(Outbox::instance().flush());
    // The queue was empty before this item came, so the tie between K and 55 outlives the items
    // that created it.
    QCOMPARE(f.server.count(QStringLiteral("sprechen_pay")), 1);
    QCOMPARE(uploadedTasks(f.server).last(), QStringLiteral("55:13"));
    f.owner = QStringLiteral("u:2");
    // Attempts are kept by owner and key together. The same K has no attempt under u:2, so the
    // next flush pays a second time and its recording goes to 66.
    QVERIFY(!Outbox::instance().attemptForKey(QStringLiteral("u:2"), QStringLiteral("K")));
    QCoro::waitFor(Outbox::instance().add(speakingItem(writeRecording(dir, "d.m4a"), "K", "14")));
    run(Outbox::instance().flush());
    QCOMPARE(f.server.count(QStringLiteral("sprechen_pay")), 2);
    QCOMPARE(uploadedTasks(f.server).last(), QStringLiteral("66:14"));
    // All four recordings have been sent, so none may be left behind in the folder.
    QVERIFY(QDir(dir).entryList(QDir::Files).isEmpty());
}

QV_TEST(OutboxTest)
#include "outbox_test.moc"
