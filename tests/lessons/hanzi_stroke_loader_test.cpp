/*
 * Runs the stroke loader against a local fake server and a temporary support folder. The tests
 * follow the order in which it looks for a character: shipped asset, stored file, then download,
 * with a memory cache in front. ApiClient, the cache and the time limit are shared by the whole
 * process, so init sets them up and cleanup puts them back around each test. The fake server's
 * request log shows whether the network was used.
 */
#include "api/api_client.h"
#include "core/app_paths.h"
#include "ui/learning/hanzi_writing/hanzi_stroke_loader.h"
#include "support/fake_api_server.h"
#include "support/qv_test.h"
#include "support/test_env.h"

#include <QCoroTask>
#include <QDir>
#include <QFile>

using qvtest::FakeApiServer;

namespace {

// 丂 (U+4E02) is not shipped, so it goes past the assets.
constexpr char32_t loaderUnshipped = U'\u4e02';
// One stroke, where the shipped character used below has four, so the stroke count tells the two
// sources apart.
const QByteArray loaderUsableBody = R"({"strokes": ["M 0 0 L 100 0 L 100 100 Z"], "medians": [[[10, 10], [90, 90]]]})";

} // namespace

class HanziStrokeLoaderTest : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void init();
    void cleanup();
    void assetSendsNoRequest();
    void storedFileReadWithoutRequest();
    void downloadStoredAndReadNextTime();
    void unusableBodyNotStored_data();
    void unusableBodyNotStored();
    void timeoutGivesNoneAndRetries();

private:
    std::unique_ptr<qvtest::TempSupportDir> m_support;
    std::unique_ptr<FakeApiServer> m_server;
    // Site address and token as they were before the test; ApiClient is a single shared instance,
    // so cleanup has to hand them back.
    QString m_oldSite;
    std::optional<QString> m_oldToken;
    // Must follow the loader's own naming: the folder "hanzi" and the hex key of loaderUnshipped.
    QString storedPath() const { return QDir(m_support->path()).filePath(QStringLiteral("hanzi/4e02.json")); }
};

void HanziStrokeLoaderTest::init()
{
    m_support = std::make_unique<qvtest::TempSupportDir>();
    m_server = std::make_unique<FakeApiServer>();
    QVERIFY(m_server->start());
    m_oldSite = ApiClient::instance().siteBaseUrl();
    m_oldToken = ApiClient::instance().token();
    ApiClient::instance().setSiteBaseUrl(m_server->rootUrl());
    // Set on purpose, so that the download test can show that the token is not sent along.
    ApiClient::instance().setToken(QStringLiteral("secret-token"));
    // The cache outlives a test; a character loaded earlier would otherwise be answered from
    // memory.
    clearHanziStrokeCacheForTest();
}

void HanziStrokeLoaderTest::cleanup()
{
    ApiClient::instance().setSiteBaseUrl(m_oldSite);
    ApiClient::instance().setToken(m_oldToken);
    // Needed even though one test alone shortens the limit: a failed check there returns early and
    // would leave 150 ms for the tests that follow.
    setHanziDownloadTimeoutForTest(std::chrono::milliseconds(12000));
    clearHanziStrokeCacheForTest();
    m_server.reset();
    m_support.reset();
}

void HanziStrokeLoaderTest::assetSendsNoRequest()
{
    const auto data = QCoro::waitFor(loadHanziStrokeData(U'中'));
    QVERIFY(data.has_value());
    QCOMPARE(data->strokeCount(), 4);
    QVERIFY(m_server->requests().isEmpty());
}

void HanziStrokeLoaderTest::storedFileReadWithoutRequest()
{
    QVERIFY(QDir().mkpath(QFileInfo(storedPath()).path()));
    QFile file(storedPath());
    QVERIFY(file.open(QIODevice::WriteOnly));
    file.write(loaderUsableBody);
    // Closing flushes the buffered bytes, so the loader finds the complete file.
    file.close();
    const auto data = QCoro::waitFor(loadHanziStrokeData(loaderUnshipped));
    QVERIFY(data.has_value());
    QCOMPARE(data->strokeCount(), 1);
    QVERIFY(m_server->requests().isEmpty());
}

void HanziStrokeLoaderTest::downloadStoredAndReadNextTime()
{
    m_server->onPath(QStringLiteral("/hanzi-data/4e02.json"),
        [](const FakeApiServer::Request &) { return FakeApiServer::Reply::raw(loaderUsableBody); });
    const auto data = QCoro::waitFor(loadHanziStrokeData(loaderUnshipped));
    QVERIFY(data.has_value());
    QCOMPARE(m_server->requests().size(), 1);
    const FakeApiServer::Request sent = m_server->requests().first();
    QCOMPARE(sent.method, QByteArray("GET"));
    // Stroke data is fetched without credentials: no authorization header, no query, and no token
    // inside a cookie.
    QVERIFY(sent.header("authorization").isEmpty());
    QVERIFY(sent.query.isEmpty());
    QVERIFY(!QString::fromUtf8(sent.header("cookie")).contains("secret-token"));
    QFile stored(storedPath());
    QVERIFY(stored.open(QIODevice::ReadOnly));
    QCOMPARE(stored.readAll(), loaderUsableBody);

    // The next start: nothing in memory, the stored file answers.
    clearHanziStrokeCacheForTest();
    // The handler is still in place and would answer a second request, so the emptied log is what
    // proves that the stored file was used.
    m_server->clearLog();
    QVERIFY(QCoro::waitFor(loadHanziStrokeData(loaderUnshipped)).has_value());
    QVERIFY(m_server->requests().isEmpty());
}

void HanziStrokeLoaderTest::unusableBodyNotStored_data()
{
    QTest::addColumn<QByteArray>("body");
    QTest::addColumn<int>("status");
    QTest::newRow("not stroke data") << QByteArray(R"({"strokes": []})") << 200;
    QTest::newRow("empty median") << QByteArray(R"({"strokes": ["M 0 0 Z"], "medians": [[]]})") << 200;
    // The byte 0xFF never occurs in UTF-8; the lists around it are well formed, so the encoding is
    // the reason for refusal.
    QTest::newRow("not UTF-8") << QByteArray("{\"strokes\": [\"M \xff\"], \"medians\": [[[1, 2]]]}") << 200;
    // Here the body would decode, so the status alone has to refuse it.
    QTest::newRow("404 with usable body") << loaderUsableBody << 404;
}

void HanziStrokeLoaderTest::unusableBodyNotStored()
{
    QFETCH(QByteArray, body);
    QFETCH(int, status);
    m_server->onPath(QStringLiteral("/hanzi-data/4e02.json"),
        [body, status](const FakeApiServer::Request &) { return FakeApiServer::Reply::raw(body, status); });
    QVERIFY(!QCoro::waitFor(loadHanziStrokeData(loaderUnshipped)).has_value());
    // A bad body on disk would be found again at the next start, ahead of any new download.
    QVERIFY(!QFile::exists(storedPath()));
}

void HanziStrokeLoaderTest::timeoutGivesNoneAndRetries()
{
    setHanziDownloadTimeoutForTest(std::chrono::milliseconds(150));
    int calls = 0;
    m_server->onPath(QStringLiteral("/hanzi-data/4e02.json"), [&calls](const FakeApiServer::Request &) {
        ++calls;
        // Only the first request is held back, past the 150 ms limit; the second gets its answer
        // at once.
        return calls == 1 ? FakeApiServer::Reply::raw(loaderUsableBody).heldBack()
                          : FakeApiServer::Reply::raw(loaderUsableBody);
    });
    QVERIFY(!QCoro::waitFor(loadHanziStrokeData(loaderUnshipped)).has_value());
    QVERIFY(!QFile::exists(storedPath()));
    // A miss is not cached: the next pad asks again and gets it (with the usual limit, which a
    // loaded machine's answer may need).
    setHanziDownloadTimeoutForTest(std::chrono::milliseconds(12000));
    QVERIFY(QCoro::waitFor(loadHanziStrokeData(loaderUnshipped)).has_value());
    // Two requests show that the second load went to the server again and was not served by a late
    // first reply.
    QCOMPARE(calls, 2);
    m_server->releaseHeld();
}

QV_TEST(HanziStrokeLoaderTest)
#include "hanzi_stroke_loader_test.moc"
