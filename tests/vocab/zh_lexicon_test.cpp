/*
 * Checks how loadZhLexicon() builds the set of Chinese words from the local vocabulary, a cached
 * row and the server's list, and when it asks the server at all. Each test sets up the local
 * database and the fake server's reply, awaits the load, then compares the set and counts the
 * requests. A finished set is kept and handed to later callers through keptZhLexicon(), while a
 * load that found nothing keeps nothing. The database has to be switched to Chinese before words
 * or cache rows are written, because they go into the file of the current language.
 */
#include "lookup_fixture.h"
#include "support/qv_test.h"
#include "support/task_wait.h"

using namespace lookuptest;

namespace {

// Writes a cache row in the shape the loader reads: "t" is the time of storing, with milliseconds,
// and "words" the list. The time is a parameter so that a test can choose the row's age.
void zhCacheRow(const QDateTime &at, const QStringList &words)
{
    LocalDb::instance().cachePut(QStringLiteral("zh_lexicon"),
        compactJson(
            QJsonObject { { "t", at.toString(Qt::ISODateWithMs) }, { "words", QJsonArray::fromStringList(words) } }));
}

void zhUseChineseDb()
{
    qvtest::awaitTask(LocalDb::instance().switchLanguage(QStringLiteral("zh")));
}

} // namespace

class ZhLexiconTest : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void cacheRowByAge_data();
    void cacheRowByAge();
    void germanLearnerGetsTheServerList();
    void offlineAndEmptyTriesAgain();
    void offlineKeepsTheLocalWords();
    void twoCallersOneRequest();
};

// The two ages lie on either side of one day: a row of 23 hours is used without a request, one of
// 25 hours costs exactly one.
void ZhLexiconTest::cacheRowByAge_data()
{
    QTest::addColumn<int>("hours");
    QTest::addColumn<int>("requests");
    QTest::newRow("23 hours old: used") << 23 << 0;
    QTest::newRow("25 hours old: refreshed") << 25 << 1;
}

void ZhLexiconTest::cacheRowByAge()
{
    QFETCH(int, hours);
    QFETCH(int, requests);
    LookupFixture f;
    // The clock is faked so that the row's age is exact and the time stored after a refresh can be
    // compared to the millisecond.
    qvtest::FakeClock clock(QDateTime(QDate(2026, 3, 2), QTime(12, 0), Qt::LocalTime));
    zhUseChineseDb();
    // Each source has a word of its own: 学校 is local, 老师 cached and 朋友 from the server. The words
    // found in the set therefore tell which sources were used.
    f.vocab(1, QStringLiteral("学校"));
    zhCacheRow(clock.now().addSecs(-hours * 3600), { "老师" });
    // The number 3 in the list checks that an entry that is no string is turned into the text "3"
    // and not dropped.
    f.server.on(QStringLiteral("zh_lexicon"), Reply::ok(QJsonObject { { "words", QJsonArray { "朋友", 3 } } }));
    const auto lexicon = qvtest::awaitTask(loadZhLexicon());
    QVERIFY(lexicon);
    QCOMPARE(f.server.count(QStringLiteral("zh_lexicon")), requests);
    QVERIFY(lexicon->contains(QStringLiteral("学校")));
    if (requests == 0) {
        QVERIFY(lexicon->contains(QStringLiteral("老师")));
    } else {
        QVERIFY(lexicon->contains(QStringLiteral("朋友")) && lexicon->contains(QStringLiteral("3")));
        // The server's list replaces the old row instead of being added to it, so the cached word
        // must be gone.
        QVERIFY(!lexicon->contains(QStringLiteral("老师")));
        const QJsonObject row
            = QJsonDocument::fromJson(LocalDb::instance().cacheGet(QStringLiteral("zh_lexicon"))->toUtf8()).object();
        QCOMPARE(QDateTime::fromString(row.value(QStringLiteral("t")).toString(), Qt::ISODateWithMs), clock.now());
        // The row holds the server's words alone, already as strings. The local 学校 is merged into
        // the set but not written back.
        QCOMPARE(row.value(QStringLiteral("words")).toArray(), (QJsonArray { "朋友", "3" }));
    }
    // Kept: no second build, and every later call gets the whole set.
    QCOMPARE(keptZhLexicon(), lexicon);
    QCOMPARE(qvtest::awaitTask(loadZhLexicon()), lexicon);
    QCOMPARE(qvtest::awaitTask(loadZhLexicon()), lexicon);
    QCOMPARE(keptZhLexicon(), lexicon);
    QCOMPARE(f.server.count(QStringLiteral("zh_lexicon")), requests);
}

void ZhLexiconTest::germanLearnerGetsTheServerList()
{
    LookupFixture f;
    f.vocab(1, QStringLiteral("Haus"));
    f.server.on(QStringLiteral("zh_lexicon"), Reply::ok(QJsonObject { { "words", QJsonArray { "你好" } } }));
    const auto lexicon = qvtest::awaitTask(loadZhLexicon());
    // Compared as a whole set, so the German "Haus" from the vocabulary must not slip into the
    // Chinese words.
    QCOMPARE(lexicon, std::optional<ZhLexicon>(ZhLexicon { QStringLiteral("你好") }));
    QVERIFY(LocalDb::instance().cacheGet(QStringLiteral("zh_lexicon"))); // in the German file
}

void ZhLexiconTest::offlineAndEmptyTriesAgain()
{
    LookupFixture f;
    f.server.on(QStringLiteral("zh_lexicon"), Reply::drop());
    // With no local words, no cache row and no reply, the result is empty rather than an empty
    // set. Keeping an empty set would stop every later attempt.
    QVERIFY(!qvtest::awaitTask(loadZhLexicon()));
    QVERIFY(!keptZhLexicon());
    f.server.on(QStringLiteral("zh_lexicon"), Reply::ok(QJsonObject { { "words", QJsonArray { "你好" } } }));
    QVERIFY(qvtest::awaitTask(loadZhLexicon()));
    // At least 2, because a dropped request may be sent more than once before the load gives up.
    QVERIFY(f.server.count(QStringLiteral("zh_lexicon")) >= 2);
}

void ZhLexiconTest::offlineKeepsTheLocalWords()
{
    LookupFixture f;
    zhUseChineseDb();
    f.vocab(1, QStringLiteral("学校"));
    // A vocabulary row with an empty word must not become an entry; the exact comparison below
    // would show it.
    f.vocab(2, QString());
    f.server.on(QStringLiteral("zh_lexicon"), Reply::drop());
    const auto lexicon = qvtest::awaitTask(loadZhLexicon());
    QCOMPARE(lexicon, std::optional<ZhLexicon>(ZhLexicon { QStringLiteral("学校") }));
    // The count is remembered instead of expected to be 1, since only a further request matters.
    // The set built from local words is kept even though the server failed.
    const int asked = f.server.count(QStringLiteral("zh_lexicon"));
    qvtest::awaitTask(loadZhLexicon());
    QCOMPARE(f.server.count(QStringLiteral("zh_lexicon")), asked);
}

void ZhLexiconTest::twoCallersOneRequest()
{
    LookupFixture f;
    // Holding the reply back keeps the first build open, so the other two calls arrive while it is
    // still running.
    f.server.on(QStringLiteral("zh_lexicon"), Reply::ok(QJsonObject { { "words", QJsonArray { "你好" } } }).heldBack());
    std::optional<ZhLexicon> first, second, third;
    // The captures live in the lambda object and not in the coroutine, so the lambdas must be
    // named variables that last until all three are done.
    auto a = [&first]() -> QCoro::Task<void> { first = co_await loadZhLexicon(); };
    auto b = [&second]() -> QCoro::Task<void> { second = co_await loadZhLexicon(); };
    auto c = [&third]() -> QCoro::Task<void> { third = co_await loadZhLexicon(); };
    auto ta = a();
    auto tb = b();
    auto tc = c();
    QTRY_COMPARE(f.server.count(QStringLiteral("zh_lexicon")), 1);
    // Releasing returns how many replies were held; 1 shows that the three callers shared a single
    // request.
    QCOMPARE(f.server.releaseHeld(), 1);
    QTRY_VERIFY(first && second && third);
    // Both waiters of the build get the whole set, not what the first one left of it.
    QCOMPARE(*second, *first);
    QCOMPARE(*third, *first);
    QCOMPARE(*first, ZhLexicon { QStringLiteral("你好") });
    QCOMPARE(f.server.count(QStringLiteral("zh_lexicon")), 1);
}

QV_TEST(ZhLexiconTest)
#include "zh_lexicon_test.moc"
