/*
 * Checks how OfflineSync moves data between the local database and the server: queued answers and
 * pending grades go up, the progress state comes down. Tests write queue rows either directly or
 * through the queue calls, script the fake server's replies, run one flush or pull to its end and
 * then compare the requests sent with the rows left. The rule behind most checks is that local
 * data goes only once the server has settled it, and that a failed pull changes nothing. Each test
 * builds its own SyncFixture, which replaces the OfflineSync instance and supplies a fixed clock
 * and a switchable owner.
 */
#include "core/pref_store.h"
#include "db/sql_values.h"
#include "state/offline_sync.h"
#include "support/qv_test.h"
#include "sync_fixture.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QRegularExpression>

using namespace synctest;

namespace {

// The JSON text of n answers with question ids from 1 to n, as the answers column stores it. Only
// the length matters to the batch tests, since batches are limited by answers and not by rows.
QString answersText(int n)
{
    QJsonArray list;
    for (int i = 0; i < n; ++i)
        list.append(QJsonObject{{QStringLiteral("question_id"), i + 1}, {QStringLiteral("chosen"), 0}});
    return QString::fromUtf8(QJsonDocument(list).toJson(QJsonDocument::Compact));
}

// Writes a queue row past OfflineSync, so a test can choose its id, times and ready flag, and even
// store broken JSON. With ready at 1 a flush may send the row at once; with 0 it still counts as
// an entry being filled. An empty updated takes the created time.
void insertRow(const QString &id, const QString &answers, const QString &created, int ready = 1,
               const QString &updated = QString())
{
    LocalDb::instance().execute(QStringLiteral("INSERT INTO queue (client_id, kind, category_id, level, answers, "
                                               "created_at, updated_at, ready) VALUES (?, 'quiz', 3, 'A1', ?, ?, ?, ?)"),
                                {id, answers, created, updated.isEmpty() ? created : updated, ready});
}

// Sorted by id, so comparisons do not depend on the order of insertion.
QStringList rowIds()
{
    QStringList out;
    for (const QVariantMap &r : LocalDb::instance().select(QStringLiteral("SELECT client_id FROM queue ORDER BY client_id")))
        out << r.value(QStringLiteral("client_id")).toString();
    return out;
}

// Acknowledges every row of a batch except those named.
qvtest::FakeApiServer::Handler acknowledgeAllBut(QStringList keep = {})
{
    // keep is captured by value because the server calls the handler long after this function has
    // returned. An id in keep is left out of results, which is how the server says that it did not
    // take that row: for r1 and r2 with r2 kept, results names r1 alone.
    return [keep](const qvtest::FakeApiServer::Request &request) {
        QJsonArray results;
        for (const QJsonValue &b : request.json().value(QStringLiteral("batches")).toArray()) {
            const QString id = b.toObject().value(QStringLiteral("client_id")).toString();
            if (!keep.contains(id))
                results.append(QJsonObject{{QStringLiteral("client_id"), id}});
        }
        return Reply::ok(QJsonObject{{QStringLiteral("results"), results}});
    };
}

QStringList pendingGradeQuestions()
{
    // Lists the question ids in stored order, which is also the order of sending, and for every
    // owner, not just the current one. Going through a variant gives the same text whether the id
    // was stored as a number or as a string.
    QStringList out;
    for (const QJsonObject &g : readPendingGrades(PrefStore::instance()))
        out << g.value(QStringLiteral("q")).toVariant().toString();
    return out;
}

// The members are built before the constructor body runs, so the clock is already at 10:00 when
// the new OfflineSync is set up. The rows inserted by the tests are stamped shortly after 09:00 on
// the same day.
struct SyncFixture : ServerDb {
    SyncFixture()
    {
        OfflineSync::resetInstance();
        // The owner is read at each call, so assigning to owner in a test acts like a change of
        // user. The lambda points into this fixture, which is why the destructor resets
        // OfflineSync before the members go.
        OfflineSync::instance().setOwnerSource([this] { return owner; });
    }
    ~SyncFixture() { OfflineSync::resetInstance(); }
    qvtest::FakeClock clock{QDateTime(QDate(2026, 3, 1), QTime(10, 0), Qt::LocalTime)};
    QString owner = QStringLiteral("u:1");
};

} // namespace

// Qt Test runs the private slots in order of declaration. A slot ending in _data fills the table
// for the test of the same name, which then runs once per row, each time with a fresh fixture.
class OfflineSyncTest : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void batchesHoldAtMost350Answers_data();
    void batchesHoldAtMost350Answers();
    void onlyListedRowsAreDeleted();
    void malformedRowIsSkippedAndReported();
    void oldRowsByTheHour();
    void failedBatchEndsTheFlush();
    void concurrentFlushReturnsNone();
    void pendingGrades_data();
    void pendingGrades();
    void pendingGradesWaitForTheirUser();
    void pullReplacesProgressTables();
    void pullFailureKeepsOldRows_data();
    void pullFailureKeepsOldRows();
    void pullSkippedWhileAnswersWait();
    void answersAppendAndTakeBack();
};

void OfflineSyncTest::batchesHoldAtMost350Answers_data()
{
    QTest::addColumn<QList<int>>("rows");
    QTest::addColumn<QList<int>>("batchSizes"); // rows per batch
    // 200 and 200 make 400, over the limit, so the first row goes alone; 200 and 100 make 300 and
    // share the second batch.
    QTest::newRow("200/200/100") << QList<int>{200, 200, 100} << QList<int>{1, 2};
    // A row is never split: one that is over the limit by itself still goes out, in a batch of its
    // own.
    QTest::newRow("one row of 400 goes alone") << QList<int>{400} << QList<int>{1};
    // The large row can join neither neighbour: 100 + 400 and 400 + 10 are both above 350.
    QTest::newRow("100/400/10") << QList<int>{100, 400, 10} << QList<int>{1, 1, 1};
    // 150 + 200 is exactly 350, so the limit is inclusive.
    QTest::newRow("350 fits") << QList<int>{150, 200} << QList<int>{2};
}

void OfflineSyncTest::batchesHoldAtMost350Answers()
{
    QFETCH(QList<int>, rows);
    QFETCH(QList<int>, batchSizes);
    SyncFixture f;
    QVERIFY(f.started);
    // The minute in the created time rises with i, which fixes the order of sending. The pattern
    // has room for one digit, so keep a data row to at most ten queue rows.
    for (int i = 0; i < rows.size(); ++i)
        insertRow(QStringLiteral("row-%1").arg(i), answersText(rows[i]), QStringLiteral("2026-03-01T09:0%1:00.000").arg(i));
    f.server.on(QStringLiteral("offline_sync"), acknowledgeAllBut());
    const auto out = run(OfflineSync::instance().flushQueue());
    QVERIFY(!out.failed());
    // Two layers: the outer value says that the coroutine returned, the inner one that this call
    // really flushed. A flush that finds another one running returns an empty inner value.
    QVERIFY(out.value && *out.value);
    const auto posts = f.server.requests(QStringLiteral("offline_sync"));
    QCOMPARE(posts.size(), batchSizes.size());
    // next runs on across batches, so the loop proves that rows keep their order and that none is
    // sent twice. For 200/200/100 the first batch holds row-0, the second row-1 and row-2.
    int next = 0;
    for (int b = 0; b < posts.size(); ++b) {
        const QJsonArray batch = posts[b].json().value(QStringLiteral("batches")).toArray();
        QCOMPARE(batch.size(), batchSizes[b]);
        for (const QJsonValue &e : batch) {
            const QJsonObject entry = e.toObject();
            QCOMPARE(entry.value(QStringLiteral("client_id")).toString(), QStringLiteral("row-%1").arg(next));
            QCOMPARE(entry.value(QStringLiteral("answers")).toArray().size(), rows[next]);
            QCOMPARE(entry.value(QStringLiteral("lang")).toString(), QStringLiteral("de"));
            QCOMPARE(entry.value(QStringLiteral("category_id")).toInt(), 3);
            ++next;
        }
    }
    QVERIFY(rowIds().isEmpty());
}

void OfflineSyncTest::onlyListedRowsAreDeleted()
{
    SyncFixture f;
    QVERIFY(f.started);
    insertRow(QStringLiteral("r1"), answersText(2), QStringLiteral("2026-03-01T09:00:00.000"));
    insertRow(QStringLiteral("r2"), answersText(2), QStringLiteral("2026-03-01T09:01:00.000"));
    f.server.on(QStringLiteral("offline_sync"), acknowledgeAllBut({QStringLiteral("r2")}));
    QVERIFY(!run(OfflineSync::instance().flushQueue()).failed());
    // The request as a whole succeeded, yet r2 stays because results did not name it. Its two
    // answers therefore still count as pending.
    QCOMPARE(rowIds(), QStringList{QStringLiteral("r2")});
    QCOMPARE(OfflineSync::instance().pendingAnswerCount(), 2);
}

void OfflineSyncTest::malformedRowIsSkippedAndReported()
{
    SyncFixture f;
    QVERIFY(f.started);
    // The text breaks off inside the first object, so it cannot be parsed. The row comes before
    // the good one to show that it does not hold up the rows behind it.
    insertRow(QStringLiteral("bad"), QStringLiteral("[{\"question_id\": 1,"), QStringLiteral("2026-03-01T09:00:00.000"));
    insertRow(QStringLiteral("good"), answersText(3), QStringLiteral("2026-03-01T09:01:00.000"));
    f.server.on(QStringLiteral("offline_sync"), acknowledgeAllBut());
    const int before = clientErrorReportCount();
    QVERIFY(!run(OfflineSync::instance().flushQueue()).failed());
    QCOMPARE(clientErrorReportCount() - before, 1);
    // The bad row is kept rather than deleted, but it adds nothing to the pending count, as no
    // answers can be read from it.
    QCOMPARE(rowIds(), QStringList{QStringLiteral("bad")});
    QCOMPARE(OfflineSync::instance().pendingAnswerCount(), 0);
    // Reported once a run, not at every flush.
    QVERIFY(!run(OfflineSync::instance().flushQueue()).failed());
    QCOMPARE(clientErrorReportCount() - before, 1);
}

void OfflineSyncTest::oldRowsByTheHour()
{
    SyncFixture f;
    QVERIFY(f.started);
    OfflineSync &sync = OfflineSync::instance();
    // Two entries that are opened and never closed: one without answers, one with a single answer.
    // Neither is ready, so only their age can release them.
    const QString empty = sync.openQueueEntry(QStringLiteral("quiz"));
    const QString open = sync.openQueueEntry(QStringLiteral("srs"), std::nullopt, QStringLiteral("A2"));
    sync.appendAnswer(open, QJsonObject{{QStringLiteral("question_id"), 5}, {QStringLiteral("text"), QStringLiteral("x")}});
    f.server.on(QStringLiteral("offline_sync"), acknowledgeAllBut());

    QVERIFY(!run(sync.flushQueue()).failed());
    // At the time of opening a flush sends nothing and leaves both rows, since either could still
    // be in use.
    QCOMPARE(f.server.count(QStringLiteral("offline_sync")), 0);
    QCOMPARE(rowIds().size(), 2);

    // One second more than an hour. Now the entry with an answer is sent although it was never
    // closed, and the empty one is removed as well.
    f.clock.advanceSecs(3601);
    QVERIFY(!run(sync.flushQueue()).failed());
    QCOMPARE(f.server.count(QStringLiteral("offline_sync")), 1);
    const QJsonObject entry = f.server.last(QStringLiteral("offline_sync")).json().value(QStringLiteral("batches")).toArray().first().toObject();
    QCOMPARE(entry.value(QStringLiteral("client_id")).toString(), open);
    QCOMPARE(entry.value(QStringLiteral("level")).toString(), QStringLiteral("A2"));
    // The entry was opened without a category, and the key is left out altogether, not sent as
    // null.
    QVERIFY(!entry.contains(QStringLiteral("category_id")));
    QVERIFY(rowIds().isEmpty());
    Q_UNUSED(empty);
}

void OfflineSyncTest::failedBatchEndsTheFlush()
{
    SyncFixture f;
    QVERIFY(f.started);
    // 300 + 300 is above 350, so the rows go out as two requests and the second can fail by
    // itself.
    insertRow(QStringLiteral("r1"), answersText(300), QStringLiteral("2026-03-01T09:00:00.000"));
    insertRow(QStringLiteral("r2"), answersText(300), QStringLiteral("2026-03-01T09:01:00.000"));
    // Queued replies are used up in order: the first request is acknowledged for r1, the second
    // gets the 500.
    f.server.enqueue(QStringLiteral("offline_sync"), Reply::ok(QJsonObject{{QStringLiteral("results"),
                                                                            QJsonArray{QJsonObject{{QStringLiteral("client_id"), QStringLiteral("r1")}}}}}));
    f.server.enqueue(QStringLiteral("offline_sync"), Reply::fail(QStringLiteral("down"), 500));
    const auto out = run(OfflineSync::instance().flushQueue());
    // The caller sees the error of the failed batch, but r1 stays deleted: each batch is settled
    // by itself, so a later flush does not send r1 again.
    QCOMPARE(statusOf(out.error), std::optional<int>(500));
    QCOMPARE(rowIds(), QStringList{QStringLiteral("r2")});
    // The busy mark must be cleared on failure too, or every later flush would take this one for
    // still running and return none.
    QVERIFY(!OfflineSync::instance().busy());
}

void OfflineSyncTest::concurrentFlushReturnsNone()
{
    SyncFixture f;
    QVERIFY(f.started);
    insertRow(QStringLiteral("r1"), answersText(1), QStringLiteral("2026-03-01T09:00:00.000"));
    // The delay of 200 ms keeps the first flush waiting for its answer while the second one is
    // tried.
    f.server.on(QStringLiteral("offline_sync"), [](const qvtest::FakeApiServer::Request &r) {
        return acknowledgeAllBut()(r).delayed(200);
    });
    std::optional<QJsonObject> first;
    auto body = [&]() -> QCoro::Task<void> { first = co_await OfflineSync::instance().flushQueue(); };
    auto firstRun = body(); // the closure outlives its coroutine
    // A QCoro task starts running when it is called, up to its first real wait, so the flush is
    // already busy here without the event loop having turned.
    QVERIFY(OfflineSync::instance().busy());
    const auto second = run(OfflineSync::instance().flushQueue());
    QVERIFY(!second.failed());
    // The second call neither fails nor waits for the first: it returns an empty value at once.
    QVERIFY(!*second.value);
    // The first flush has to finish before the test ends, because its coroutine writes to the
    // local variable first.
    QCoro::waitFor(std::move(firstRun));
    QVERIFY(first);
    QCOMPARE(f.server.count(QStringLiteral("offline_sync")), 1);
}

void OfflineSyncTest::pendingGrades_data()
{
    // second is the reply to the first grade sent, which belongs to question 2. kept lists what
    // must remain of questions 2 and 3; the test adds question 1 itself.
    QTest::addColumn<Reply>("second");
    QTest::addColumn<bool>("timeout");
    QTest::addColumn<QStringList>("kept");
    QTest::addColumn<int>("reports");
    QTest::newRow("unreachable keeps it and the rest") << Reply::drop() << false << QStringList{"2", "3"} << 0;
    QTest::newRow("time-out keeps") << Reply::ok().delayed(3000) << true << QStringList{"2", "3"} << 0;
    QTest::newRow("server error keeps") << Reply::fail(QStringLiteral("x"), 502) << false << QStringList{"2", "3"} << 0;
    // A 401 is about the login and not about the grade, so the grade is kept, unlike with the 422
    // below.
    QTest::newRow("401 keeps") << Reply::fail(QStringLiteral("x"), 401) << false << QStringList{"2", "3"} << 0;
    // The server has judged the grade itself, and sending it again would bring the same answer. It
    // is dropped with one report, and the flush goes on with the others.
    QTest::newRow("refused is dropped") << Reply::fail(QStringLiteral("x"), 422) << false << QStringList() << 1;
}

void OfflineSyncTest::pendingGrades()
{
    QFETCH(Reply, second);
    QFETCH(bool, timeout);
    QFETCH(QStringList, kept);
    QFETCH(int, reports);
    SyncFixture f;
    QVERIFY(f.started);
    if (timeout) {
        ApiClient::Limits limits;
        // 300 ms against a reply delayed by 3000 ms, so the request surely runs out of time.
        limits.post = std::chrono::milliseconds(300);
        ApiClient::instance().setLimits(limits);
    }
    addPendingGrade(1, QStringLiteral("good"));
    addPendingGrade(2, QStringLiteral("hard"));
    addPendingGrade(3, QStringLiteral("easy"));
    addPendingGrade(1, QStringLiteral("again")); // replaces the first grade of question 1
    // Grading a question again removes its old entry and appends the new one, so question 1 moves
    // from the front to the end and question 2 is sent first.
    QCOMPARE(pendingGradeQuestions(), (QStringList{"2", "3", "1"}));
    // A dropped connection is tried again below the client and by its retry: every try fails.
    for (int i = 0; i < (second.fault == Reply::Fault::Drop ? 4 : 1); ++i)
        f.server.enqueue(QStringLiteral("srs_grade"), second);
    // Any grade after the scripted one would be accepted. That question 3 is still there in the
    // keeping cases thus shows that the flush stopped at the first failure instead of trying the
    // rest.
    f.server.on(QStringLiteral("srs_grade"), Reply::ok());
    const int before = clientErrorReportCount();
    // Stopping early is not an error for the caller: the flush returns normally in every data row,
    // with the leftover grades waiting for the next one.
    QVERIFY(!run(OfflineSync::instance().flushPendingGrades()).failed());
    QStringList expected = kept;
    if (!kept.isEmpty())
        expected << QStringLiteral("1");
    QCOMPARE(pendingGradeQuestions(), expected);
    QCOMPARE(clientErrorReportCount() - before, reports);
    // Once the last grade has gone the key itself is removed, not left behind with an empty list.
    QCOMPARE(PrefStore::instance().contains(QStringLiteral("qv_pending_grades")), !expected.isEmpty());
}

void OfflineSyncTest::pendingGradesWaitForTheirUser()
{
    SyncFixture f;
    QVERIFY(f.started);
    f.server.on(QStringLiteral("srs_grade"), Reply::ok());
    addPendingGrade(1, QStringLiteral("good"));
    // From here on grades are stored under u:2, while the one from u:1 stays in the same list.
    f.owner = QStringLiteral("u:2");
    addPendingGrade(2, QStringLiteral("good"));
    addPendingGrade(1, QStringLiteral("hard")); // the other user's grade of the same question stays
    QVERIFY(!run(OfflineSync::instance().flushPendingGrades()).failed());
    // Only the two grades of u:2 went out. What is left is u:1's grade of question 1, which must
    // not be sent under another user's login.
    QCOMPARE(pendingGradeQuestions(), QStringList{"1"});
    QCOMPARE(f.server.count(QStringLiteral("srs_grade")), 2);
    QCOMPARE(f.server.last(QStringLiteral("srs_grade")).json().value(QStringLiteral("grade")).toString(), QStringLiteral("hard"));
    f.owner = QStringLiteral("u:1");
    QVERIFY(!run(OfflineSync::instance().flushPendingGrades()).failed());
    QVERIFY(pendingGradeQuestions().isEmpty());
    // The value is still "good": the "hard" given by the other user did not replace it, so a grade
    // is identified by owner and question together.
    QCOMPARE(f.server.last(QStringLiteral("srs_grade")).json().value(QStringLiteral("grade")).toString(), QStringLiteral("good"));
}

namespace {

// A complete answer to a state request, with gaps on purpose: there is no mastered list, the srs
// row stops after its date, an ease is null and the examples hold a stray number. The test reads
// the stored defaults off these gaps.
QJsonObject stateAnswer()
{
    QJsonArray extra;
    QJsonArray q{900, 3, QJsonValue::Null, QStringLiteral("choice"), QStringLiteral("Neu?"), QJsonValue::Null,
                 QJsonValue::Null, QJsonArray{QStringLiteral("a"), QStringLiteral("b")}, QJsonValue::Null,
                 QJsonArray{QStringLiteral("x"), QStringLiteral("y")}, 1};
    // The row is filled up to 22 values because index 21 must exist before it is assigned. That
    // last place carries the level, which rows in a state answer need since they may come from
    // different levels.
    while (q.size() < 22)
        q.append(QJsonValue::Null);
    q[21] = QStringLiteral("A1");
    extra.append(q);
    // A second extra question with id 10, the id that seedOldProgress() gives to a pack's
    // question, and with another prompt so that an overwrite would show.
    QJsonArray packOwned = q;
    packOwned[0] = 10;
    packOwned[4] = QStringLiteral("from server");
    extra.append(packOwned);
    // Lists with a single row wrap it in QJsonValue: a brace list holding just one QJsonArray may
    // be taken as a copy of that array, which would lose one level of nesting.
    return QJsonObject{
        {QStringLiteral("mistakes"), QJsonArray{QJsonValue(QJsonArray{7, 2, QStringLiteral("solo"), QStringLiteral("2026-02-01")})}},
        {QStringLiteral("srs"), QJsonArray{QJsonValue(QJsonArray{7, QStringLiteral("2026-03-05")})}},
        {QStringLiteral("vocab_progress"), QJsonArray{QJsonValue(QJsonArray{3, 2, QStringLiteral("2026-03-02"), 4, 2.1, 3})}},
        {QStringLiteral("personal_vocab"),
         QJsonArray{QJsonObject{{QStringLiteral("id"), 5}, {QStringLiteral("word_de"), QStringLiteral("Haus")},
                                {QStringLiteral("reviewed"), true}, {QStringLiteral("ease"), QJsonValue::Null},
                                {QStringLiteral("examples"), QJsonArray{QJsonObject{{QStringLiteral("example_de"), QStringLiteral("Das Haus")}}, 3}}}}},
        {QStringLiteral("extra_questions"), extra},
        {QStringLiteral("practice"), QJsonObject{{QStringLiteral("cap"), 40}}},
        {QStringLiteral("today"), QStringLiteral("2026-03-01")},
        {QStringLiteral("srs_new_per_day"), 15},
    };
}

// Old rows in each state that a pull must treat differently: progress that is to be replaced,
// question 10 owned by a pack (extra 0) and question 11 left by an earlier pull (extra 1).
void seedOldProgress()
{
    LocalDb &db = LocalDb::instance();
    db.execute(QStringLiteral("INSERT INTO mistakes (question_id, chosen, source, updated_at) VALUES (1, 0, 'solo', 'x')"));
    db.execute(QStringLiteral("INSERT INTO mastered (question_id) VALUES (2)"));
    db.execute(QStringLiteral("INSERT INTO srs (question_id, due_at) VALUES (1, '2026-01-01')"));
    db.execute(QStringLiteral("INSERT INTO questions (id, level, category_id, q_type, prompt_de, options, correct_index, "
                              "extra) VALUES (10, 'A1', 3, 'choice', 'from pack', '[]', 0, 0)"));
    db.execute(QStringLiteral("INSERT INTO questions (id, level, category_id, q_type, prompt_de, options, correct_index, "
                              "extra) VALUES (11, 'A1', 3, 'choice', 'old extra', '[]', 0, 1)"));
    db.setMeta(QStringLiteral("clock_max"), QStringLiteral("123"));
}

// The query has to name its result n. An empty result or a missing n reads as 0, so a misspelt
// alias would look like an empty table.
qint64 countOf(const char *sql) { return LocalDb::instance().select(QString::fromLatin1(sql)).value(0).value(QStringLiteral("n")).toLongLong(); }

} // namespace

void OfflineSyncTest::pullReplacesProgressTables()
{
    SyncFixture f;
    QVERIFY(f.started);
    seedOldProgress();
    f.server.on(QStringLiteral("offline_state"), Reply::ok(stateAnswer()));
    const auto out = run(OfflineSync::instance().pullState({QStringLiteral("A1"), QStringLiteral("B1")}));
    QVERIFY(!out.failed());
    QVERIFY(*out.value);
    const auto request = f.server.last(QStringLiteral("offline_state"));
    QCOMPARE(request.queryValue(QStringLiteral("levels")), QStringLiteral("A1,B1"));
    QCOMPARE(request.queryValue(QStringLiteral("lang")), QStringLiteral("de"));

    LocalDb &db = LocalDb::instance();
    // The old row for question 1 is gone and the server's row for question 7 is the only one: the
    // table is replaced, not merged.
    QCOMPARE(countOf("SELECT COUNT(*) AS n FROM mistakes WHERE question_id = 7"), 1);
    QCOMPARE(countOf("SELECT COUNT(*) AS n FROM mistakes"), 1);
    QCOMPARE(countOf("SELECT COUNT(*) AS n FROM mastered"), 0); // absent list empties the table
    const QVariantMap srs = db.select(QStringLiteral("SELECT * FROM srs")).value(0);
    QCOMPARE(srs.value(QStringLiteral("question_id")).toInt(), 7);
    // The server's srs row had only an id and a date, so the interval becomes 0 and the ease 2.5.
    QCOMPARE(srs.value(QStringLiteral("interval_days")).toInt(), 0);
    QCOMPARE(srs.value(QStringLiteral("ease")).toDouble(), 2.5);
    const QVariantMap vp = db.select(QStringLiteral("SELECT * FROM vocab_progress")).value(0);
    QCOMPARE(vp.value(QStringLiteral("ease")).toDouble(), 2.1);
    QVERIFY(vp.value(QStringLiteral("first_seen_on")).isNull());
    const QVariantMap pv = db.select(QStringLiteral("SELECT * FROM personal_vocab")).value(0);
    QCOMPARE(pv.value(QStringLiteral("reviewed")).toInt(), 1);
    // The ease was sent as null, which gives the same default as a missing one.
    QCOMPARE(pv.value(QStringLiteral("ease")).toDouble(), 2.5);
    // An example object becomes a list of three fields with null for those not sent, and the stray
    // 3 is left out.
    QCOMPARE(pv.value(QStringLiteral("examples")).toString(), QStringLiteral("[[\"Das Haus\",null,null]]"));
    // Extra questions: the old ones go, a pack's row is never replaced.
    QCOMPARE(db.select(QStringLiteral("SELECT prompt_de FROM questions WHERE id = 10")).value(0).value(QStringLiteral("prompt_de")).toString(),
             QStringLiteral("from pack"));
    QCOMPARE(countOf("SELECT COUNT(*) AS n FROM questions WHERE id = 11"), 0);
    const QVariantMap extra = db.select(QStringLiteral("SELECT * FROM questions WHERE id = 900")).value(0);
    QCOMPARE(extra.value(QStringLiteral("extra")).toInt(), 1);
    // Options are stored as compact JSON text. The list at index 7 of the row lands in options,
    // the null at 8 in options_en and the list at 9 in options_de.
    QCOMPARE(extra.value(QStringLiteral("options")).toString(), QStringLiteral("[\"a\",\"b\"]"));
    QVERIFY(extra.value(QStringLiteral("options_en")).isNull());
    QCOMPARE(extra.value(QStringLiteral("options_de")).toString(), QStringLiteral("[\"x\",\"y\"]"));
    QCOMPARE(db.getMeta(QStringLiteral("practice_cap")), std::optional<QString>(QStringLiteral("40")));
    // The server sent only the cap; the count of used practice starts again at 0 for the day given
    // as today.
    QCOMPARE(db.getMeta(QStringLiteral("practice_used")), std::optional<QString>(QStringLiteral("0")));
    QCOMPARE(db.getMeta(QStringLiteral("practice_day")), std::optional<QString>(QStringLiteral("2026-03-01")));
    QCOMPARE(db.getMeta(QStringLiteral("srs_new_per_day")), std::optional<QString>(QStringLiteral("15")));
    // A successful pull also drops the stored clock mark, which seedOldProgress() had set to 123.
    QVERIFY(!db.getMeta(QStringLiteral("clock_max")));
}

void OfflineSyncTest::pullFailureKeepsOldRows_data()
{
    QTest::addColumn<Reply>("reply");
    QTest::addColumn<bool>("unreachable");
    QTest::newRow("connection lost mid-answer") << Reply::shortBody(stateAnswer()) << true;
    // The answer is still valid JSON with status 200, so the request succeeds and the failure
    // comes only while storing. This is the case that needs the rollback.
    QJsonObject bad = stateAnswer();
    bad.insert(QStringLiteral("today"), 20260301); // fails at the last step, after every table was written
    QTest::newRow("unusable answer") << Reply::ok(bad) << false;
}

void OfflineSyncTest::pullFailureKeepsOldRows()
{
    QFETCH(Reply, reply);
    QFETCH(bool, unreachable);
    SyncFixture f;
    QVERIFY(f.started);
    seedOldProgress();
    f.server.on(QStringLiteral("offline_state"), reply);
    const auto out = run(OfflineSync::instance().pullState({QStringLiteral("A1")}));
    QVERIFY(out.failed());
    // A lost connection is reported as status 0. For the unusable answer the test asks only that
    // the pull fails.
    if (unreachable)
        QCOMPARE(statusOf(out.error), std::optional<int>(0));
    // Old rows present and question 900 absent together show that everything was undone, not just
    // the step that failed.
    QCOMPARE(countOf("SELECT COUNT(*) AS n FROM mistakes WHERE question_id = 1"), 1);
    QCOMPARE(countOf("SELECT COUNT(*) AS n FROM mastered"), 1);
    QCOMPARE(countOf("SELECT COUNT(*) AS n FROM questions WHERE id = 11"), 1);
    QCOMPARE(countOf("SELECT COUNT(*) AS n FROM questions WHERE id = 900"), 0);
    QCOMPARE(LocalDb::instance().getMeta(QStringLiteral("clock_max")), std::optional<QString>(QStringLiteral("123")));
    // The connection is usable again (no transaction left open).
    LocalDb::instance().execute(QStringLiteral("BEGIN"));
    LocalDb::instance().execute(QStringLiteral("COMMIT"));
}

void OfflineSyncTest::pullSkippedWhileAnswersWait()
{
    SyncFixture f;
    QVERIFY(f.started);
    f.server.on(QStringLiteral("offline_state"), Reply::ok(stateAnswer()));
    // ready is 0 here: even an entry that is still open blocks the pull. The server does not know
    // this answer yet, so its state would replace local progress with an older one.
    insertRow(QStringLiteral("r1"), answersText(1), QStringLiteral("2026-03-01T09:00:00.000"), 0);
    const auto out = run(OfflineSync::instance().pullState({QStringLiteral("A1")}));
    QVERIFY(!out.failed());
    // A skipped pull is no failure; it returns false, and no request is made.
    QVERIFY(!*out.value);
    QCOMPARE(f.server.count(QStringLiteral("offline_state")), 0);
}

void OfflineSyncTest::answersAppendAndTakeBack()
{
    SyncFixture f;
    OfflineSync &sync = OfflineSync::instance();
    const QString id = sync.openQueueEntry(QStringLiteral("vocab"));
    // The id is a lower-case version 4 UUID without braces; the 4 at the start of the third group
    // is the version digit.
    QVERIFY(QRegularExpression(QStringLiteral("^[0-9a-f]{8}-[0-9a-f]{4}-4[0-9a-f]{3}-[0-9a-f]{4}-[0-9a-f]{12}$")).match(id).hasMatch());
    // There is nothing to take back from an entry without answers, so the result is false, as it
    // is below for an id that does not exist.
    QVERIFY(!sync.removeLastAnswer(id));
    sync.appendAnswer(id, QJsonObject{{QStringLiteral("vocab_id"), 1}});
    sync.appendAnswer(id, QJsonObject{{QStringLiteral("vocab_id"), 2}});
    QCOMPARE(sync.pendingAnswerCount(), 2);
    QVERIFY(sync.removeLastAnswer(id));
    QCOMPARE(sync.pendingAnswerCount(), 1);
    QVERIFY(!sync.removeLastAnswer(QStringLiteral("unknown")));
    // Without a token the next append is ignored even though the entry exists, so the count stays
    // at 1.
    ApiClient::instance().setToken(std::nullopt); // a guest records nothing
    sync.appendAnswer(id, QJsonObject{{QStringLiteral("vocab_id"), 3}});
    QCOMPARE(sync.pendingAnswerCount(), 1);
    sync.closeQueueEntry(id);
    QCOMPARE(rowIds(), QStringList{id});
    const QString emptyRow = sync.openQueueEntry(QStringLiteral("quiz"));
    // Closing an entry without answers leaves no row behind, while the one closed above keeps its
    // row for the next flush.
    sync.closeQueueEntry(emptyRow);
    QCOMPARE(rowIds(), QStringList{id});
}

// The class with Q_OBJECT is defined in this .cpp, so the moc output has to be included after it;
// without it the meta-object would be missing at link time.
QV_TEST(OfflineSyncTest)
#include "offline_sync_test.moc"
