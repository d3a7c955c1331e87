// The chunked upload against the fake server over real HTTP: the init body, the chunks and their
// bytes, the server's count leading, the retry rule, cancelling, continuing, and the bounds on
// what the server answers.
#include "api/api_test_util.h"
#include "support/qv_test.h"
#include "videos/video_upload.h"

#include <QFile>
#include <QJsonObject>
#include <QTemporaryDir>

using namespace apitest;
using Request = qvtest::FakeApiServer::Request;

namespace {

// Chunk size the tests expect when the init reply names no usable one. A 10,000,000-byte file then
// goes up as 4,194,304 + 4,194,304 + 1,611,392 bytes.
constexpr qint64 kMiB4 = 4194304;

// Test content whose bytes depend on their position, so a chunk stored at the wrong place shows up
// in a comparison. With i * 31 alone the bytes would repeat every 256, and a chunk shifted by 1
// MiB or 4 MiB would look right. The i / 997 term stretches the period to 997 * 256 = 255,232
// bytes, and neither chunk size is a multiple of that.
QByteArray pattern(qint64 size)
{
    // The buffer starts with undefined bytes, which is fine only because the loop writes each
    // index. Size 0 gives an empty array.
    QByteArray bytes(size, Qt::Uninitialized);
    for (qint64 i = 0; i < size; ++i)
        bytes[i] = char((i * 31 + i / 997) & 0xff);
    return bytes;
}

// A server that keeps what it is sent at the offset it expects, and answers its count.
struct UploadServer : Fixture {
    // The handlers capture this and read initReply, finishReply and onChunk when a request
    // arrives, so a test may change those after construction as long as it does so before the
    // request. The object must stay where it was built.
    UploadServer()
    {
        // One millisecond per unit lets the longest expected series, 1 + 2 + 4 + 8 + 16 units,
        // pass in a moment. onWait notes the units of each wait, which is what the tests compare.
        timing.waitUnit = std::chrono::milliseconds(1);
        timing.onWait = [this](int s) { waits << s; };
        setVideoUploadTiming(timing);
        server.on(QStringLiteral("user_video_init"), [this](const Request &) { return Reply::ok(initReply); });
        // Only a body whose offset equals the bytes already held is appended. A repeated or
        // skipped offset leaves stored as it is, and the count in the answer tells the client
        // where to go on.
        server.on(QStringLiteral("user_video_chunk"), [this](const Request &r) {
            if (r.queryValue(QStringLiteral("offset")).toLongLong() == stored.size())
                stored += r.body;
            // The hook runs after the bytes were appended. It can therefore cut stored back to
            // play a server that lost data, or refuse a chunk whose bytes are already counted.
            if (onChunk)
                return onChunk(r);
            return Reply::ok(QJsonObject {{QStringLiteral("received"), stored.size()}});
        });
        server.on(QStringLiteral("user_video_finish"), [this](const Request &) { return Reply::ok(finishReply); });
    }
    // The timing is shared by all uploads in the process and its onWait points into this object,
    // so it has to be replaced before the object is gone.
    ~UploadServer() { setVideoUploadTiming({}); }

    // Writes a patterned file into the temporary folder and leaves the same bytes in content for
    // later comparison. A second call replaces content, so it describes the latest file only.
    QString makeFile(qint64 size, const QString &name = QStringLiteral("clip.mp4"))
    {
        const QString path = dir.filePath(name);
        QFile f(path);
        f.open(QIODevice::WriteOnly);
        content = pattern(size);
        f.write(content);
        return path;
    }

    // The progress callback writes into this fixture, so an upload started with these arguments
    // must end before the fixture does. Fields not set here keep the defaults of VideoUploadArgs.
    VideoUploadArgs args(const QString &path)
    {
        VideoUploadArgs a;
        a.file = path;
        a.progress = [this](double p) { progress << p; };
        return a;
    }

    QTemporaryDir dir;
    QByteArray content;
    // What the fake server has accepted so far. A test that starts past offset 0 must fill it
    // first, or the first chunk's offset will not match and its bytes are left out.
    QByteArray stored;
    // Carries neither chunk_size nor received, so by default an upload starts at 0 with 4 MiB
    // chunks.
    QJsonObject initReply {{QStringLiteral("id"), 41}};
    QJsonObject finishReply {{QStringLiteral("id"), 41}, {QStringLiteral("position"), 3}};
    // Replaces the answer to a chunk but not the storing of it. While it is empty, the handler
    // answers the stored count.
    std::function<Reply(const Request &)> onChunk;
    VideoUploadTiming timing;
    QList<int> waits;
    QList<double> progress;
};

// The offsets asked for, one per chunk request, so a repeated chunk appears once per attempt.
// Tests with a local variable of the same name have to call it as ::offsets.
QList<qint64> offsets(const qvtest::FakeApiServer &server)
{
    QList<qint64> out;
    for (const Request &r : server.requests(QStringLiteral("user_video_chunk")))
        out << r.queryValue(QStringLiteral("offset")).toLongLong();
    return out;
}

// The result is optional because an upload can also fail with something other than an ApiError,
// such as a cancel.
std::optional<ApiError> errorOf(const Outcome<VideoUploadResult> &o)
{
    return apiErrorOf(o.error);
}

} // namespace

// Qt Test runs each slot once per row of the _data slot with the same name. Every test slot builds
// its own UploadServer, so stored bytes, waits and progress do not carry over from one row to the
// next.
class VideoUploadTest : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void initBody_data();
    void initBody();
    void initNumbers_data();
    void initNumbers();
    void chunksAndProgress();
    void serverCountLeads_data();
    void serverCountLeads();
    void retry_data();
    void retry();
    void cancel_data();
    void cancel();
    void resume_data();
    void resume();
    void fileAndCallFailures_data();
    void fileAndCallFailures();
    void serverSizesAreBounded_data();
    void serverSizesAreBounded();
};

// The key lists are in alphabetical order because QJsonObject::keys() returns them sorted. They
// also prove absence: the first row has no "kind" and no "level", the second no "duration" and no
// "title", as an empty title is left out.
void VideoUploadTest::initBody_data()
{
    QTest::addColumn<QString>("kind");
    QTest::addColumn<QVariant>("level");
    QTest::addColumn<QVariant>("duration");
    QTest::addColumn<QString>("title");
    QTest::addColumn<QStringList>("keys");
    QTest::newRow("video, German, with title")
        << "video" << QVariant() << QVariant(83.4) << "Hallo"
        << QStringList {"duration", "lang", "name", "size", "split", "title"};
    QTest::newRow("music, B1, empty title") << "music" << QVariant("B1") << QVariant() << ""
                                            << QStringList {"kind", "lang", "level", "name", "size", "split"};
}

void VideoUploadTest::initBody()
{
    QFETCH(QString, kind);
    QFETCH(QVariant, level);
    QFETCH(QVariant, duration);
    QFETCH(QString, title);
    QFETCH(QStringList, keys);
    UploadServer s;
    QVERIFY(s.started);
    const QString path = s.dir.filePath(QStringLiteral("big.mp4"));
    {
        QFile f(path);
        QVERIFY(f.open(QIODevice::WriteOnly));
        // Gives the file its length without writing content, as only the size reaches the init
        // body. The surrounding block closes the file before the upload opens it.
        QVERIFY(f.resize(10000000));
    }
    // Nothing goes up: the first chunk fails with a refusal.
    s.onChunk = [](const Request &) { return Reply::fail(QStringLiteral("no"), 404); };
    VideoUploadArgs a = s.args(path);
    a.kind = kind;
    // An invalid QVariant leaves the optional field unset, which is a different case from setting
    // it to an empty text or 0.
    if (level.isValid())
        a.level = level.toString();
    if (duration.isValid())
        a.duration = duration.toDouble();
    a.title = title;
    // The outcome is dropped on purpose: the 404 makes the upload fail, and only the init request
    // sent before it matters.
    run(uploadVideoFile(a));
    // Keys and values, not their order: a JSON object keeps none.
    const QJsonObject body = s.server.last(QStringLiteral("user_video_init")).json();
    QCOMPARE(body.keys(), keys);
    QCOMPARE(body.value(QStringLiteral("name")).toString(), QStringLiteral("big.mp4"));
    QCOMPARE(body.value(QStringLiteral("size")).toDouble(), 10000000.0);
    QCOMPARE(body.value(QStringLiteral("lang")).toString(), QStringLiteral("de"));
    QCOMPARE(body.value(QStringLiteral("split")).toBool(), true);
    if (duration.isValid())
        QCOMPARE(body.value(QStringLiteral("duration")).toDouble(), 83.4);
    if (!title.isEmpty())
        QCOMPARE(body.value(QStringLiteral("title")).toString(), title);
    if (level.isValid())
        QCOMPARE(body.value(QStringLiteral("level")).toString(), level.toString());
    // For "video" the key list compared above already shows that no kind was sent.
    if (kind != QLatin1String("video"))
        QCOMPARE(body.value(QStringLiteral("kind")).toString(), kind);
}

// The file is 3,145,718 bytes. With 1 MiB chunks it needs offsets 0, 1,048,576 and 2,097,152,
// while one 4 MiB chunk covers it, hence the single offset 0 in the fallback rows.
void VideoUploadTest::initNumbers_data()
{
    QTest::addColumn<QJsonValue>("id");
    QTest::addColumn<QJsonValue>("chunk");
    QTest::addColumn<QJsonValue>("received");
    QTest::addColumn<QList<qint64>>("offsets");
    const qint64 m = 1048576;
    QTest::newRow("text numbers") << QJsonValue("41") << QJsonValue("1048576") << QJsonValue("0")
                                  << QList<qint64> {0, m, 2 * m};
    // A default QJsonValue is null, so this reply carries both keys with null values. They count
    // as 4 MiB and 0.
    QTest::newRow("missing size is 4 MiB") << QJsonValue(41) << QJsonValue() << QJsonValue() << QList<qint64> {0};
    QTest::newRow("abc is 4 MiB") << QJsonValue(41) << QJsonValue("abc") << QJsonValue("x") << QList<qint64> {0};
    QTest::newRow("received as text") << QJsonValue("41") << QJsonValue(m) << QJsonValue(QString::number(m))
                                      << QList<qint64> {m, 2 * m};
}

void VideoUploadTest::initNumbers()
{
    QFETCH(QJsonValue, id);
    QFETCH(QJsonValue, chunk);
    QFETCH(QJsonValue, received);
    QFETCH(QList<qint64>, offsets);
    UploadServer s;
    QVERIFY(s.started);
    // Ten bytes short of 3 MiB, so the last of three 1 MiB chunks is a short one of 1,048,566
    // bytes.
    const QString path = s.makeFile(3 * 1048576 - 10);
    s.initReply = QJsonObject {{QStringLiteral("id"), id}};
    if (!chunk.isUndefined())
        s.initReply.insert(QStringLiteral("chunk_size"), chunk);
    if (!received.isUndefined()) {
        s.initReply.insert(QStringLiteral("received"), received);
        // The server must really hold the bytes it claims. With stored empty, a first chunk at
        // 1,048,576 would not be appended and the count would come back as 0, sending the upload
        // to the start. The "x" row holds nothing, since that text counts as 0.
        if (received.toString() != QLatin1String("x"))
            s.stored = s.content.left(received.isString() ? received.toString().toLongLong() : received.toInteger());
    }
    const auto out = run(uploadVideoFile(s.args(path)));
    QVERIFY(!out.failed());
    QCOMPARE(::offsets(s.server), offsets);
    // The id goes out as 41 whether init gave it as a number or as text.
    for (const Request &r : s.server.requests(QStringLiteral("user_video_chunk")))
        QCOMPARE(r.queryValue(QStringLiteral("id")), QStringLiteral("41"));
    QCOMPARE(s.server.last(QStringLiteral("user_video_finish")).json().value(QStringLiteral("id")).toInt(), 41);
}

void VideoUploadTest::chunksAndProgress()
{
    UploadServer s;
    QVERIFY(s.started);
    const qint64 size = 10000000;
    const QString path = s.makeFile(size);
    // Without "position" in the finish reply the result's position has to stay empty, which is
    // checked below.
    s.finishReply = QJsonObject {{QStringLiteral("id"), 41}};
    const auto out = run(uploadVideoFile(s.args(path)));
    QVERIFY(!out.failed());
    QCOMPARE(::offsets(s.server), (QList<qint64> {0, kMiB4, 2 * kMiB4}));
    const auto chunks = s.server.requests(QStringLiteral("user_video_chunk"));
    for (const Request &r : chunks) {
        QCOMPARE(r.header("content-type"), QByteArray("application/octet-stream"));
        const qint64 at = r.queryValue(QStringLiteral("offset")).toLongLong();
        // The last chunk starts at 8,388,608 and must hold just the remaining 1,611,392 bytes.
        QVERIFY(r.body == s.content.mid(at, std::min(kMiB4, size - at)));
    }
    QVERIFY(s.stored == s.content);
    // One report per chunk, 0.4194304, 0.8388608 and 1.0, then a further 1.0 that belongs to the
    // finish. An upload without chunks still makes that last report.
    QCOMPARE(s.progress, (QList<double> {double(kMiB4) / size, double(2 * kMiB4) / size, 1.0, 1.0}));
    QCOMPARE(out.value->id, 41);
    QVERIFY(!out.value->position);
    QCOMPARE(openVideoUploadFiles(), 0);
}

// All rows use a 6,000,000-byte file. In the first, 1,000,000 + 4,194,304 = 5,194,304 is the third
// offset and the last chunk has 805,696 bytes. In the second, the count stands still twice at
// 4,194,304 and then falls to 100, from where two more chunks complete the file. In the third, the
// fourth answer without progress ends the upload.
void VideoUploadTest::serverCountLeads_data()
{
    QTest::addColumn<QString>("mode");
    QTest::addColumn<QList<qint64>>("offsets");
    QTest::addColumn<bool>("incomplete");
    QTest::newRow("server keeps 1,000,000 bytes") << "keep" << QList<qint64> {0, 1000000, 1000000 + kMiB4} << false;
    QTest::newRow("smaller count restarts there, stall count reset")
        << "back" << QList<qint64> {0, kMiB4, kMiB4, kMiB4, 100, 100 + kMiB4} << false;
    QTest::newRow("chunk size 0: four empty chunks") << "zero" << QList<qint64> {0, 0, 0, 0} << true;
}

void VideoUploadTest::serverCountLeads()
{
    QFETCH(QString, mode);
    QFETCH(QList<qint64>, offsets);
    QFETCH(bool, incomplete);
    UploadServer s;
    QVERIFY(s.started);
    const QString path = s.makeFile(6000000);
    int n = 0;
    if (mode == QLatin1String("keep")) {
        s.onChunk = [&](const Request &r) {
            // The handler has already appended 4,194,304 bytes, so the cut makes the server look
            // as if it had kept only part of the first chunk.
            if (n++ == 0)
                s.stored = s.stored.left(1000000);
            Q_UNUSED(r);
            return Reply::ok(QJsonObject {{QStringLiteral("received"), s.stored.size()}});
        };
    } else if (mode == QLatin1String("back")) {
        // The second chunk is not kept twice, then the server reports only 100 bytes.
        s.onChunk = [&](const Request &) {
            ++n;
            // Chunks 2 and 3 are appended by the handler and taken away again here, so the client
            // sees the same count twice and repeats the offset.
            if (n == 2 || n == 3) {
                s.stored = s.stored.left(kMiB4);
            } else if (n == 4) {
                s.stored = s.stored.left(100);
            }
            return Reply::ok(QJsonObject {{QStringLiteral("received"), s.stored.size()}});
        };
    } else {
        // 0 is a proper number and is used as given, unlike a null or "abc", which fall back to 4
        // MiB.
        s.initReply.insert(QStringLiteral("chunk_size"), 0);
    }
    const auto out = run(uploadVideoFile(s.args(path)));
    QCOMPARE(::offsets(s.server), offsets);
    if (incomplete) {
        const auto e = errorOf(out);
        QVERIFY(e);
        QCOMPARE(e->code.value_or(QString()), QStringLiteral("user_video_incomplete"));
        QCOMPARE(e->message, QStringLiteral("آپلود کامل نشده است. دوباره تلاش کنید."));
        // Status 0 shows that the client made this error itself, as the server answered each
        // request with success.
        QCOMPARE(e->status, 0);
        QCOMPARE(s.server.count(QStringLiteral("user_video_finish")), 0);
        for (const Request &r : s.server.requests(QStringLiteral("user_video_chunk")))
            QVERIFY(r.body.isEmpty());
    } else {
        QVERIFY(!out.failed());
        QVERIFY(s.stored == s.content);
    }
    QCOMPARE(openVideoUploadFiles(), 0);
}

void VideoUploadTest::retry_data()
{
    QTest::addColumn<QList<Reply>>("replies"); // the first chunk's answers before the default
    QTest::addColumn<bool>("timeout");
    QTest::addColumn<int>("drops"); // dropped client attempts before the replies
    QTest::addColumn<QList<int>>("waits");
    QTest::addColumn<int>("firstChunkTries"); // -1: not counted (drops)
    QTest::addColumn<int>("status"); // -1: succeeds
    const Reply bad = Reply::fail(QStringLiteral("bad gateway"), 502);
    QTest::newRow("502, 502, 200") << QList<Reply> {bad, bad} << false << 0 << QList<int> {1, 2} << 3 << -1;
    // Seven refusals are queued but six are used: the first try and one after each of the five
    // waits. The spare one keeps a seventh try from succeeding unnoticed.
    QTest::newRow("502 always") << QList<Reply> {bad, bad, bad, bad, bad, bad, bad} << false << 0
                                << QList<int> {1, 2, 4, 8, 16} << 6 << 502;
    // Two drops cost a single wait, so the first try used up both below the upload's own retry
    // rule. The number of requests is left unchecked here.
    QTest::newRow("a drop, repeated below, then retried") << QList<Reply>() << false << 2 << QList<int> {1} << -1
                                                          << -1;
    // The answer takes 2,000 ms against a limit of 300 ms for the request, so the first try times
    // out and the second gets the normal answer.
    QTest::newRow("a time-out is retried") << QList<Reply> {Reply::ok().delayed(2000)} << true << 0 << QList<int> {1} << 2 << -1;
    // A 4xx answer is final: no wait, no second try, and its status reaches the caller.
    QTest::newRow("404 once") << QList<Reply> {Reply::fail(QStringLiteral("gone"), 404)} << false << 0 << QList<int>()
                              << 1 << 404;
    QTest::newRow("413 once") << QList<Reply> {Reply::fail(QStringLiteral("big"), 413)} << false << 0 << QList<int>()
                              << 1 << 413;
}

void VideoUploadTest::retry()
{
    QFETCH(QList<Reply>, replies);
    QFETCH(bool, timeout);
    QFETCH(int, drops);
    QFETCH(QList<int>, waits);
    QFETCH(int, firstChunkTries);
    QFETCH(int, status);
    UploadServer s;
    QVERIFY(s.started);
    if (timeout) {
        ApiClient::Limits limits;
        limits.postBytes = std::chrono::milliseconds(300);
        ApiClient::instance().setLimits(limits);
    }
    // 1,000 bytes fit in one chunk, so the number of chunk requests equals the number of tries.
    const QString path = s.makeFile(1000);
    // A POST reaches the server once per attempt: the network library does not send it again.
    for (int i = 0; i < drops; ++i)
        s.server.enqueue(QStringLiteral("user_video_chunk"), Reply::drop());
    for (const Reply &r : replies)
        s.server.enqueue(QStringLiteral("user_video_chunk"), r);
    const auto out = run(uploadVideoFile(s.args(path)));
    QCOMPARE(s.waits, waits);
    if (firstChunkTries >= 0)
        QCOMPARE(s.server.count(QStringLiteral("user_video_chunk")), firstChunkTries);
    if (status < 0) {
        QVERIFY(!out.failed());
        QCOMPARE(s.server.count(QStringLiteral("user_video_finish")), 1);
    } else {
        const auto e = errorOf(out);
        QVERIFY(e);
        QCOMPARE(e->status, status);
        QCOMPARE(s.server.count(QStringLiteral("user_video_finish")), 0);
    }
    QCOMPARE(openVideoUploadFiles(), 0);
}

// The 10,000,000-byte file has three chunks. In the "last" row all bytes have gone up when the
// cancel comes, and the finish must still not be sent.
void VideoUploadTest::cancel_data()
{
    QTest::addColumn<QString>("when");
    QTest::addColumn<int>("chunks");
    QTest::newRow("during a chunk") << "chunk" << 1;
    QTest::newRow("during the last chunk") << "last" << 3;
    QTest::newRow("during a wait") << "wait" << 1;
}

void VideoUploadTest::cancel()
{
    QFETCH(QString, when);
    QFETCH(int, chunks);
    UploadServer s;
    QVERIFY(s.started);
    const QString path = s.makeFile(10000000);
    VideoUploadArgs a = s.args(path);
    // Taken from the arguments before the upload starts, so that the hooks can set the flag the
    // running upload looks at.
    const UploadCancelTokenPtr token = a.cancel;
    int n = 0;
    s.onChunk = [&](const Request &) {
        ++n;
        // The flag is set before the answer leaves, so the upload has to look at it after a chunk
        // as well as before the next one.
        if (when == QLatin1String("chunk") || (when == QLatin1String("last") && n == 3))
            token->cancelled = true;
        if (when == QLatin1String("wait"))
            return Reply::fail(QStringLiteral("busy"), 503);
        return Reply::ok(QJsonObject {{QStringLiteral("received"), s.stored.size()}});
    };
    // Replaces the recorder with a hook that cancels. In the "wait" row the 503 leads to a wait,
    // the hook cancels it, and no second try may follow.
    s.timing.onWait = [&](int) { token->cancelled = true; };
    setVideoUploadTiming(s.timing);
    const auto out = run(uploadVideoFile(a));
    QVERIFY(failedWith<UploadCancelled>(out.error));
    QCOMPARE(s.server.count(QStringLiteral("user_video_chunk")), chunks);
    QCOMPARE(s.server.count(QStringLiteral("user_video_finish")), 0);
    QCOMPARE(openVideoUploadFiles(), 0);
}

// Resuming at 4,194,304 leaves one chunk of 1,805,696 bytes, so 1.0 is reported for it and again
// for the finish. With nothing left to send only the finish reports.
void VideoUploadTest::resume_data()
{
    QTest::addColumn<qint64>("size");
    QTest::addColumn<qint64>("received");
    QTest::addColumn<QList<qint64>>("offsets");
    QTest::addColumn<QList<double>>("progress");
    QTest::newRow("from 4,194,304") << qint64(6000000) << kMiB4 << QList<qint64> {kMiB4} << QList<double> {1.0, 1.0};
    QTest::newRow("at the size: finish only") << qint64(6000000) << qint64(6000000) << QList<qint64>() << QList<double> {1.0};
    QTest::newRow("an empty file") << qint64(0) << qint64(0) << QList<qint64>() << QList<double> {1.0};
}

void VideoUploadTest::resume()
{
    QFETCH(qint64, size);
    QFETCH(qint64, received);
    QFETCH(QList<qint64>, offsets);
    QFETCH(QList<double>, progress);
    UploadServer s;
    QVERIFY(s.started);
    const QString path = s.makeFile(size);
    s.stored = s.content.left(received);
    VideoUploadArgs a = s.args(path);
    // The empty file takes the normal way through init, while the other rows continue upload 41
    // and must not ask for a new one.
    if (size > 0) {
        a.resumeId = 41;
        a.resumeReceived = received;
    }
    const auto out = run(uploadVideoFile(a));
    QVERIFY(!out.failed());
    QCOMPARE(s.server.count(QStringLiteral("user_video_init")), size > 0 ? 0 : 1);
    QCOMPARE(::offsets(s.server), offsets);
    QCOMPARE(s.progress, progress);
    QCOMPARE(s.server.count(QStringLiteral("user_video_finish")), 1);
    QCOMPARE(out.value->position.value_or(-1), 3);
}

// The counts include each request: a failing finish makes 3 (init, one chunk, finish), a chunk
// answer that is not JSON makes 2. A file that cannot be read is noticed before init, so it makes
// none.
void VideoUploadTest::fileAndCallFailures_data()
{
    QTest::addColumn<QString>("mode");
    QTest::addColumn<int>("requests");
    QTest::newRow("missing file: no request") << "missing" << 0;
    QTest::newRow("a folder: no request") << "folder" << 0;
    QTest::newRow("failing init: no chunk") << "init" << 1;
    QTest::newRow("failing finish") << "finish" << 3;
    QTest::newRow("not an ApiError at once") << "other" << 2;
}

void VideoUploadTest::fileAndCallFailures()
{
    QFETCH(QString, mode);
    QFETCH(int, requests);
    UploadServer s;
    QVERIFY(s.started);
    QString path = s.makeFile(1000);
    if (mode == QLatin1String("missing"))
        path = s.dir.filePath(QStringLiteral("nothing.mp4"));
    if (mode == QLatin1String("folder"))
        path = s.dir.path();
    if (mode == QLatin1String("init"))
        s.server.on(QStringLiteral("user_video_init"), Reply::fail(QStringLiteral("full"), 403, QStringLiteral("user_video_month_full")));
    if (mode == QLatin1String("finish"))
        s.server.on(QStringLiteral("user_video_finish"), Reply::fail(QStringLiteral("broken"), 500));
    if (mode == QLatin1String("other"))
        // An answer that is not JSON fails as no ApiError of status 0 or 5xx: no retry.
        s.server.on(QStringLiteral("user_video_chunk"), Reply::html(200));
    const auto out = run(uploadVideoFile(s.args(path)));
    QVERIFY(out.failed());
    QCOMPARE(int(s.server.requests().size()), requests);
    if (mode == QLatin1String("missing") || mode == QLatin1String("folder"))
        QVERIFY(failedWith<ApiRequestFailure>(out.error));
    if (mode == QLatin1String("init"))
        QCOMPARE(errorOf(out)->code.value_or(QString()), QStringLiteral("user_video_month_full"));
    // Even the 500 from the finish causes no wait. The retry rule covers chunks only.
    QVERIFY(s.waits.isEmpty());
    QCOMPARE(openVideoUploadFiles(), 0);
}

// 64 MiB is 67,108,864 bytes, so the 70,000,000-byte file needs a second chunk of 2,891,136 bytes.
// A count of -1 or 70,000,001 lies outside the file and ends the upload before a chunk is sent.
void VideoUploadTest::serverSizesAreBounded_data()
{
    QTest::addColumn<QJsonValue>("chunk");
    QTest::addColumn<QJsonValue>("received");
    QTest::addColumn<QList<qint64>>("offsets");
    QTest::addColumn<bool>("incomplete");
    QTest::newRow("chunk_size -5 counts as 0") << QJsonValue(-5) << QJsonValue(0) << QList<qint64> {0, 0, 0, 0} << true;
    QTest::newRow("chunk_size 1 GiB is held to 64 MiB")
        << QJsonValue(1073741824.0) << QJsonValue(0) << QList<qint64> {0, 64 * 1048576} << false;
    QTest::newRow("received -1") << QJsonValue(kMiB4) << QJsonValue(-1) << QList<qint64>() << true;
    QTest::newRow("received size + 1") << QJsonValue(kMiB4) << QJsonValue(70000001) << QList<qint64>() << true;
}

void VideoUploadTest::serverSizesAreBounded()
{
    QFETCH(QJsonValue, chunk);
    QFETCH(QJsonValue, received);
    QFETCH(QList<qint64>, offsets);
    QFETCH(bool, incomplete);
    UploadServer s;
    QVERIFY(s.started);
    // Has to be larger than 64 MiB, or the upper bound on the chunk size would make no difference
    // to the offsets.
    const QString path = s.makeFile(70000000);
    s.initReply.insert(QStringLiteral("chunk_size"), chunk);
    s.initReply.insert(QStringLiteral("received"), received);
    const auto out = run(uploadVideoFile(s.args(path)));
    QCOMPARE(::offsets(s.server), offsets);
    for (const Request &r : s.server.requests(QStringLiteral("user_video_chunk")))
        QVERIFY(r.body.size() <= 64 * 1048576);
    if (incomplete) {
        QCOMPARE(errorOf(out)->code.value_or(QString()), QStringLiteral("user_video_incomplete"));
        QCOMPARE(s.server.count(QStringLiteral("user_video_finish")), 0);
    } else {
        QVERIFY(!out.failed());
        QVERIFY(s.stored == s.content);
    }
    // A reply's count past the file fails the same way.
    if (!incomplete) {
        // When t goes it resets the shared timing, which is harmless here because the upload on s
        // has already ended.
        UploadServer t;
        const QString small = t.makeFile(1000);
        t.onChunk = [](const Request &) { return Reply::ok(QJsonObject {{QStringLiteral("received"), 1001}}); };
        const auto past = run(uploadVideoFile(t.args(small)));
        QCOMPARE(errorOf(past)->code.value_or(QString()), QStringLiteral("user_video_incomplete"));
        QCOMPARE(t.server.count(QStringLiteral("user_video_finish")), 0);
    }
    // The file has to be closed on the early exits too, not only after a finish.
    QCOMPARE(openVideoUploadFiles(), 0);
}

QV_TEST(VideoUploadTest)
#include "video_upload_test.moc"
