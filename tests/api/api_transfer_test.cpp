/*
 * Drives the client's file transfers against a local fake server: downloads into a target file,
 * multipart uploads through the helper functions, and raw chunks through postBytes. Each test
 * opens a Fixture, which starts the server, points the shared ApiClient at it and clears the
 * session state. Replies are set up before the call, run and runVoid turn a thrown failure into a
 * value to inspect, and what reached the server is read back from its request log. Together the
 * tests fix which failures are an ApiError with a status, which are an ApiRequestFailure, and
 * which requests may be sent twice.
 */
#include "api/api_client.h"
#include "api/api_error.h"
#include "api/api_uploads.h"
#include "api_test_util.h"
#include "support/multipart_form.h"
#include "support/qv_test.h"

#include <QDir>
#include <QFile>
#include <QRegularExpression>
#include <QTemporaryDir>

using namespace apitest;
using qvtest::FormPart;
using qvtest::parseForm;
using qvtest::textFields;
using TextFields = qvtest::TextFields;

namespace {


QList<FormPart> fileParts(const QList<FormPart> &parts)
{
    QList<FormPart> out;
    for (const auto &p : parts) {
        if (!p.fileName.isEmpty())
            out << p;
    }
    return out;
}

// Gives an empty array for a file that cannot be opened, the same as for an empty file, so callers
// compare with content that is not empty.
QByteArray readAll(const QString &path)
{
    QFile f(path);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

// Creates the file, or cuts an existing one to nothing before writing. It does not create folders,
// so a path in a new subfolder needs mkpath first.
void writeFile(const QString &path, const QByteArray &bytes)
{
    QFile f(path);
    f.open(QIODevice::WriteOnly);
    f.write(bytes);
}

} // namespace

class ApiTransferTest : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void downloadReplacesTheTarget();
    void failedDownloadLeavesTargetAndNoPartFile_data();
    void failedDownloadLeavesTargetAndNoPartFile();
    void downloadRenameFailureKeepsTarget();
    void downloadSendsNoTokenAndOnlyWebAddresses();
    void multipartFields_data();
    void multipartFields();
    void uploadFailures_data();
    void uploadFailures();
    void uploadAnswered401EndsTheSession();
    void uploadGoesOutOncePerAttempt_data();
    void uploadGoesOutOncePerAttempt();
    void postBytesSendsTheRawBody();
};

void ApiTransferTest::downloadReplacesTheTarget()
{
    Fixture f;
    QVERIFY(f.started);
    const QByteArray content(200000, 'v');
    f.server.onPath(QStringLiteral("/media/v.mp4"), [&](const auto &) { return Reply::raw(content, 200, "video/mp4"); });
    const QString target = f.support.filePath(QStringLiteral("v.mp4"));
    writeFile(target, "old");
    QList<std::pair<qint64, qint64>> progress;
    const auto out = runVoid(ApiClient::instance().download(f.server.rootUrl() + QStringLiteral("/media/v.mp4"), target,
                                                            [&](qint64 got, qint64 total) { progress.append({got, total}); }));
    QVERIFY(!out.error);
    QCOMPARE(readAll(target), content);
    QVERIFY(!QFile::exists(target + QStringLiteral(".part")));
    QVERIFY(!progress.isEmpty());
    // The last report must state the full size on both sides, here 200000 of 200000; the number of
    // earlier reports is left open.
    QCOMPARE(progress.last(), (std::pair<qint64, qint64>(content.size(), content.size())));
}

void ApiTransferTest::failedDownloadLeavesTargetAndNoPartFile_data()
{
    QTest::addColumn<Reply>("reply");
    QTest::addColumn<int>("status");
    QTest::addColumn<QString>("code");
    // Status 0 marks a failure without a usable HTTP answer. That includes a 200 whose body is cut
    // short or empty, so a success status alone does not make a download good.
    QTest::newRow("short body") << Reply::shortBody() << 0 << QString();
    QTest::newRow("empty body") << Reply::emptyBody(200) << 0 << QString();
    QTest::newRow("dropped") << Reply::drop() << 0 << QString();
    // The HTTP status is kept and the error carries a code, which the translation tables can turn
    // into a more specific text.
    QTest::newRow("not found") << Reply::fail(QStringLiteral("x"), 404) << 404 << QStringLiteral("user_video_download_failed");
    // The answer is held for 3000 ms, ten times the 300 ms limits the test sets, so the client
    // gives up first.
    QTest::newRow("silent") << Reply::ok().delayed(3000) << 0 << QString();
}

void ApiTransferTest::failedDownloadLeavesTargetAndNoPartFile()
{
    QFETCH(Reply, reply);
    QFETCH(int, status);
    QFETCH(QString, code);
    Fixture f;
    QVERIFY(f.started);
    // Shortened so that the silent row fails quickly; the Fixture's destructor puts the default
    // limits back.
    ApiClient::Limits limits;
    limits.downloadHeaders = ApiClient::Ms(300);
    limits.downloadChunk = ApiClient::Ms(300);
    ApiClient::instance().setLimits(limits);
    f.server.onPath(QStringLiteral("/media/a.mp3"), [&](const auto &) { return reply; });
    const QString target = f.support.filePath(QStringLiteral("a.mp3"));
    writeFile(target, "previous");
    const auto out = runVoid(ApiClient::instance().download(f.server.rootUrl() + QStringLiteral("/media/a.mp3"), target));
    const auto err = apiErrorOf(out.error);
    QVERIFY(err);
    QCOMPARE(err->status, status);
    QCOMPARE(err->code.value_or(QString()), code);
    // The server's own text "x" must not reach the user; the generic text stands in its place.
    if (status != 0)
        QCOMPARE(err->message, apitext::generic());
    // A failed download must not touch the target, so the bytes written before the call are still
    // there and the partial file beside it is gone.
    QCOMPARE(readAll(target), QByteArray("previous"));
    QVERIFY(!QFile::exists(target + QStringLiteral(".part")));
}

void ApiTransferTest::downloadRenameFailureKeepsTarget()
{
    Fixture f;
    QVERIFY(f.started);
    f.server.onPath(QStringLiteral("/media/a.bin"), [](const auto &) { return Reply::raw("new bytes"); });
    // A folder in the target's place: the finished file cannot be renamed over it.
    const QString target = f.support.filePath(QStringLiteral("a.bin"));
    // The inner folder keeps the target from being an empty directory, and it would be lost if the
    // target were deleted to make room.
    QVERIFY(QDir().mkpath(target + QStringLiteral("/keep")));
    const auto out = runVoid(ApiClient::instance().download(f.server.rootUrl() + QStringLiteral("/media/a.bin"), target));
    // The server answered in full and the step that failed is local, so the expected type is
    // ApiRequestFailure.
    QVERIFY(failedWith<ApiRequestFailure>(out.error));
    QVERIFY(QDir(target + QStringLiteral("/keep")).exists());
    QVERIFY(!QFile::exists(target + QStringLiteral(".part")));
}

void ApiTransferTest::downloadSendsNoTokenAndOnlyWebAddresses()
{
    Fixture f;
    QVERIFY(f.started);
    // A token has to be set, or its absence from the request would prove nothing.
    ApiClient::instance().setToken(QStringLiteral("secret"));
    f.server.onPath(QStringLiteral("/media/a.bin"), [](const auto &) { return Reply::raw("x"); });
    const QString target = f.support.filePath(QStringLiteral("a.bin"));
    QVERIFY(!runVoid(ApiClient::instance().download(f.server.rootUrl() + QStringLiteral("/media/a.bin"), target)).error);
    const auto sent = f.server.requests().last();
    QVERIFY(!sent.headers.contains("authorization"));
    // Downloads do not carry the query parameters, such as _p and _v, that API calls add.
    QVERIFY(sent.query.isEmpty());

    const QString local = f.support.filePath(QStringLiteral("local.txt"));
    writeFile(local, "private");
    // The file exists and holds text, so the failure must come from the file address itself. The
    // target name ends in "2" because the first download already filled the other one.
    const auto out = runVoid(ApiClient::instance().download(QUrl::fromLocalFile(local).toString(), target + QStringLiteral("2")));
    QVERIFY(failedWith<ApiRequestFailure>(out.error));
    QVERIFY(!QFile::exists(target + QStringLiteral("2")));
}

void ApiTransferTest::multipartFields_data()
{
    // op selects the case of the switch in multipartFields; adding a row for another helper means
    // adding a case there.
    QTest::addColumn<int>("op");
    QTest::addColumn<QString>("endpoint");
    QTest::addColumn<TextFields>("fields");
    QTest::addColumn<QString>("fileField"); // empty: no file part
    QTest::addColumn<QString>("fileName");
    QTest::addColumn<bool>("withTz");
    QTest::newRow("chat voice note, upper-case extension")
        << 0 << QStringLiteral("chat_send_audio") << TextFields{{"to_user_id", "42"}} << QStringLiteral("audio") << QStringLiteral("voice.m4a") << true;
    // Whether the extension is in upper case or missing, the server is expected to see the same
    // lower-case name, voice.m4a.
    QTest::newRow("chat voice note, no extension")
        << 1 << QStringLiteral("chat_send_audio") << TextFields{{"to_user_id", "42"}} << QStringLiteral("audio") << QStringLiteral("voice.m4a") << true;
    // A message of nothing but spaces is dropped, so ticket_id is the only field expected.
    QTest::newRow("support image, blank message")
        << 2 << QStringLiteral("support_ticket_reply_image") << TextFields{{"ticket_id", "7"}} << QStringLiteral("image") << QStringLiteral("photo.png") << true;
    QTest::newRow("support image with message")
        << 3 << QStringLiteral("support_ticket_reply_image") << TextFields{{"ticket_id", "7"}, {"message", "سلام"}} << QStringLiteral("image")
        << QStringLiteral("photo.png") << true;
    QTest::newRow("feedback text only")
        << 4 << QStringLiteral("homework_open_feedback") << TextFields{{"submission_id", "5"}, {"feedback_text", "خوب"}}
        << QString() << QString() << false;
    QTest::newRow("feedback with recording")
        << 5 << QStringLiteral("sprechen_feedback") << TextFields{{"submission_id", "5"}} << QStringLiteral("feedback_audio") << QStringLiteral("feedback.m4a")
        << false;
    // The empty transcript is still sent as a field, unlike the blank support message.
    QTest::newRow("speaking task") << 6 << QStringLiteral("sprechen_submit_task")
                                   << TextFields{{"submission_id", "1"}, {"task_id", "2"}, {"transcript", ""}}
                                   << QStringLiteral("audio") << QStringLiteral("sprechen.m4a") << true;
    QTest::newRow("file under its own name") << 7 << QStringLiteral("shadow_transcribe") << TextFields{{"language", "de"}}
                                             << QStringLiteral("audio") << QStringLiteral("take \"1\".wav") << false;
    QTest::newRow("outbox replay") << 8 << QStringLiteral("homework_open_submit") << TextFields{{"homework_id", "3"}} << QStringLiteral("audio")
                                   << QStringLiteral("take \"1\".wav") << true;
}

void ApiTransferTest::multipartFields()
{
    QFETCH(int, op);
    QFETCH(QString, endpoint);
    QFETCH(TextFields, fields);
    QFETCH(QString, fileField);
    QFETCH(QString, fileName);
    QFETCH(bool, withTz);
    Fixture f;
    QVERIFY(f.started);
    ApiClient &api = ApiClient::instance();
    api.setToken(QStringLiteral("tok"));
    api.setTimeZone(QStringLiteral("Asia/Tehran"));
    api.setLearnLang(QStringLiteral("de"));
    f.server.on(endpoint, Reply::ok(QJsonObject{{QStringLiteral("id"), 1}}));
    // The length is given because the array begins with a zero byte, at which a C string would
    // end: two bytes, nine letters and the final 0xFF make 12.
    const QByteArray audio("\x00\x01recording\xff", 12);
    // The dot in the folder name matters for the file without an extension: taking everything
    // after the last dot of the whole path would yield "dir/note".
    QDir().mkpath(f.support.filePath(QStringLiteral("rec.dir")));
    const QString upper = f.support.filePath(QStringLiteral("rec.dir/Note.M4A"));
    const QString bare = f.support.filePath(QStringLiteral("rec.dir/note"));
    const QString quoted = f.support.filePath(QStringLiteral("take \"1\".wav"));
    for (const QString &p : {upper, bare, quoted})
        writeFile(p, audio);

    // Used by cases 4 to 8, where the caller passes the fields. Cases 0 to 3 get theirs from the
    // helper's arguments, such as 42 becoming to_user_id.
    ApiFields given;
    for (auto it = fields.begin(); it != fields.end(); ++it)
        given.append({it.key(), it.value()});
    std::exception_ptr error;
    auto check = [&](auto outcome) { error = outcome.error; };
    switch (op) {
    case 0: check(run(apiSendChatAudio(42, upper))); break;
    case 1: check(run(apiSendChatAudio(42, bare))); break;
    case 2: check(runVoid(apiUploadSupportImage(7, audio, QStringLiteral("png"), QStringLiteral("   ")))); break;
    case 3: check(runVoid(apiUploadSupportImage(7, audio, QStringLiteral("png"), QStringLiteral(" سلام ")))); break;
    case 4: check(run(apiUploadFeedback(endpoint, given, QStringLiteral("feedback_audio"), std::nullopt))); break;
    case 5: check(run(apiUploadFeedback(endpoint, given, QStringLiteral("feedback_audio"), upper))); break;
    case 6: check(run(apiUploadMultipart(endpoint, given, upper, QStringLiteral("audio"), QStringLiteral("sprechen.m4a")))); break;
    case 7: check(run(apiUploadFile(endpoint, given, QStringLiteral("audio"), quoted))); break;
    case 8: check(run(uploadOutboxFile(endpoint, quoted, QStringLiteral("audio"), given))); break;
    }
    QVERIFY(!error);

    const auto req = f.server.last(endpoint);
    QCOMPARE(req.method, QByteArray("POST"));
    QCOMPARE(req.header("authorization"), QByteArray("Bearer tok"));
    QCOMPARE(req.header("accept"), QByteArray("application/json"));
    QCOMPARE(req.queryValue(QStringLiteral("_p")), QStringLiteral("windows"));
    QVERIFY(req.query.hasQueryItem(QStringLiteral("_v")));
    QCOMPARE(req.query.hasQueryItem(QStringLiteral("_tz")), withTz);
    // A learning language was set above, so a missing _l shows that multipart uploads leave it
    // out, whereas postBytes sends it.
    for (const char *never : {"_l", "_ui", "_g"})
        QVERIFY(!req.query.hasQueryItem(QString::fromLatin1(never)));

    const auto parts = parseForm(req);
    QCOMPARE(textFields(parts), fields);
    const auto files = fileParts(parts);
    if (fileField.isEmpty()) {
        QVERIFY(files.isEmpty());
        return;
    }
    QCOMPARE(files.size(), 1);
    QCOMPARE(files[0].name, fileField);
    // A quote in a file name is escaped so it cannot end the header.
    QCOMPARE(files[0].fileName, QString(fileName).replace(QStringLiteral("\""), QStringLiteral("%22")));
    QCOMPARE(files[0].contentType, QByteArray("application/octet-stream"));
    QCOMPARE(files[0].body, audio);
}

void ApiTransferTest::uploadFailures_data()
{
    QTest::addColumn<int>("op"); // 0 apiUploadMultipart, 1 apiUploadFile
    QTest::addColumn<Reply>("reply");
    QTest::addColumn<bool>("missingFile");
    QTest::addColumn<int>("status"); // -1: not an ApiError
    QTest::newRow("multipart, missing file") << 0 << Reply::ok() << true << -1;
    QTest::newRow("file, missing file") << 1 << Reply::ok() << true << -1;
    QTest::newRow("multipart, dropped") << 0 << Reply::drop() << false << 0;
    QTest::newRow("file, dropped") << 1 << Reply::drop() << false << 0;
    QTest::newRow("multipart, silent") << 0 << Reply::ok().delayed(3000) << false << 0;
    QTest::newRow("file, silent") << 1 << Reply::ok().delayed(3000) << false << 0;
    // The HTTP status is 200 but the body holds bytes that are not valid UTF-8. apiUploadMultipart
    // reports that as an ApiError with status 0, while apiUploadFile accepts it in the next row.
    QTest::newRow("multipart, body not UTF-8") << 0 << Reply::raw("{\"success\":true,\"data\":\"\xff\xfe\"}") << false << 0;
    QTest::newRow("file, body not UTF-8 is read leniently")
        << 1 << Reply::raw("{\"success\":true,\"data\":\"\xff\xfe\"}") << false << 200;
    QTest::newRow("multipart, refused") << 0 << Reply::fail(QStringLiteral("نه"), 422) << false << 422;
}

void ApiTransferTest::uploadFailures()
{
    QFETCH(int, op);
    QFETCH(Reply, reply);
    QFETCH(bool, missingFile);
    QFETCH(int, status);
    Fixture f;
    QVERIFY(f.started);
    ApiClient::Limits limits;
    limits.uploadScale = 0.003; // 120 s -> 360 ms, 90 s -> 270 ms
    ApiClient::instance().setLimits(limits);
    f.server.on(QStringLiteral("up"), reply);
    const QString path = f.support.filePath(QStringLiteral("a.m4a"));
    if (!missingFile)
        writeFile(path, "audio");
    std::exception_ptr error;
    if (op == 0)
        error = run(apiUploadMultipart(QStringLiteral("up"), {}, path, QStringLiteral("audio"), QStringLiteral("a.m4a"))).error;
    else
        error = run(apiUploadFile(QStringLiteral("up"), {}, QStringLiteral("audio"), path)).error;
    if (status == 200) {
        QVERIFY(!error);
        return;
    }
    const auto err = apiErrorOf(error);
    if (status < 0) {
        QVERIFY(failedWith<ApiRequestFailure>(error));
        QCOMPARE(f.server.count(QStringLiteral("up")), 0);
        return;
    }
    QVERIFY(err);
    QCOMPARE(err->status, status);
    // Uploads are never repeated by the client (only the network library's own resend).
    QVERIFY(f.server.count(QStringLiteral("up")) <= serverHitsPerDroppedRequest());
}

void ApiTransferTest::uploadGoesOutOncePerAttempt_data()
{
    // For ops 0, 1, 6 and 7 the helper picks the endpoint itself, so the name in the row has to
    // match it, or the counts below stay at zero.
    QTest::addColumn<int>("op");
    QTest::addColumn<QString>("endpoint");
    QTest::newRow("chat voice note") << 0 << QStringLiteral("chat_send_audio");
    QTest::newRow("support ticket image") << 1 << QStringLiteral("support_ticket_reply_image");
    QTest::newRow("teacher's feedback recording") << 2 << QStringLiteral("sprechen_feedback");
    QTest::newRow("speaking exam task") << 3 << QStringLiteral("sprechen_submit_task");
    QTest::newRow("pronunciation check") << 4 << QStringLiteral("shadow_transcribe");
    QTest::newRow("outbox replay") << 5 << QStringLiteral("teacher_clip_upload");
    QTest::newRow("homework answer") << 6 << QStringLiteral("homework_open_submit");
    QTest::newRow("profile photo") << 7 << QStringLiteral("photo_upload");
}

void ApiTransferTest::uploadGoesOutOncePerAttempt()
{
    QFETCH(int, op);
    QFETCH(QString, endpoint);
    Fixture f;
    QVERIFY(f.started);
    // The connection closes after the server read the whole body: it may have acted on it.
    f.server.enqueue(endpoint, Reply::drop());
    // The queued drop is used up by the first request; this standing reply answers what follows.
    f.server.on(endpoint, Reply::ok(QJsonObject{{QStringLiteral("id"), 1}}));
    const QByteArray bytes("\x00\x01recording\xff", 12);
    const QString path = f.support.filePath(QStringLiteral("take.m4a"));
    writeFile(path, bytes);
    // Makes the whole call anew each time, so the two attempts share nothing but the input bytes
    // and the file.
    const auto send = [&]() -> std::exception_ptr {
        const ApiFields fields{{QStringLiteral("submission_id"), 5}};
        switch (op) {
        case 0: return run(apiSendChatAudio(42, path)).error;
        case 1: return runVoid(apiUploadSupportImage(7, bytes, QStringLiteral("png"), QString())).error;
        case 2: return run(apiUploadFeedback(endpoint, fields, QStringLiteral("feedback_audio"), path)).error;
        case 3: return run(apiUploadMultipart(endpoint, fields, path, QStringLiteral("audio"), QStringLiteral("a.m4a"))).error;
        case 4: return run(apiUploadFile(endpoint, fields, QStringLiteral("audio"), path)).error;
        case 5: return run(uploadOutboxFile(endpoint, path, QStringLiteral("video"), fields)).error;
        case 6: return run(apiUploadHomeworkAnswer(3, QStringLiteral("Antwort"), path)).error;
        default: return run(apiUploadProfilePhoto(bytes)).error;
        }
    };
    // A silent resend would reach the ok reply and the call would succeed, so an error here
    // already shows that the request went out once.
    QVERIFY(send());
    QCOMPARE(f.server.count(endpoint), 1);
    // The next attempt is one request again, with the whole file.
    QVERIFY(!send());
    QCOMPARE(f.server.count(endpoint), 2);
    const QList<FormPart> files = fileParts(parseForm(f.server.last(endpoint)));
    QCOMPARE(files.size(), 1);
    // An attempt that continued from where the first read stopped would send fewer than these 12
    // bytes.
    QCOMPARE(files[0].body, bytes);
}

void ApiTransferTest::uploadAnswered401EndsTheSession()
{
    Fixture f;
    QVERIFY(f.started);
    ApiClient &api = ApiClient::instance();
    api.setToken(QStringLiteral("tok"));
    int expired = 0;
    api.setOnSessionExpired([&] {
        ++expired;
        ApiClient::instance().setToken(std::nullopt);
    });
    f.server.on(QStringLiteral("chat_send_audio"), Reply::fail(QStringLiteral("x"), 401));
    const QString path = f.support.filePath(QStringLiteral("a.m4a"));
    writeFile(path, "audio");
    const auto err = apiErrorOf(run(apiSendChatAudio(1, path)).error);
    QVERIFY(err);
    // The caller still gets the 401 as an ApiError; the session callback comes in addition to it.
    QCOMPARE(err->status, 401);
    QCOMPARE(expired, 1);
    QVERIFY(!api.hasToken());
}

void ApiTransferTest::postBytesSendsTheRawBody()
{
    Fixture f;
    QVERIFY(f.started);
    ApiClient &api = ApiClient::instance();
    api.setToken(QStringLiteral("tok"));
    api.setLearnLang(QStringLiteral("de"));
    // Unlike the form uploads above, postBytes repeats a request whose answer was cut short, so
    // two requests are expected for one call.
    f.server.enqueue(QStringLiteral("user_video_chunk"), Reply::shortBody());
    f.server.on(QStringLiteral("user_video_chunk"), Reply::ok(QJsonObject{{QStringLiteral("received"), 4}}));
    const QByteArray chunk("\x00\x01\x02\x03", 4);
    const ApiQuery query{{QStringLiteral("id"), 9}, {QStringLiteral("offset"), 0}};
    const auto out = run(api.postBytes(QStringLiteral("user_video_chunk"), chunk, query));
    QVERIFY(!out.error);
    QCOMPARE(out.value->toObject().value(QStringLiteral("received")), QJsonValue(4));
    QCOMPARE(f.server.count(QStringLiteral("user_video_chunk")), 2); // the broken first send is repeated
    // This is the repeated request, so the checks below also show that the repeat carries the full
    // body, query and token.
    const auto req = f.server.last(QStringLiteral("user_video_chunk"));
    QCOMPARE(req.body, chunk);
    QCOMPARE(req.header("content-type"), QByteArray("application/octet-stream"));
    // An offset of 0 must be sent as "0" and not be left out as an empty value.
    QCOMPARE(req.queryValue(QStringLiteral("offset")), QStringLiteral("0"));
    QCOMPARE(req.queryValue(QStringLiteral("_l")), QStringLiteral("de"));
    QCOMPARE(req.header("authorization"), QByteArray("Bearer tok"));
}

// The class with Q_OBJECT is declared in a .cpp file, so its moc output has to be included here at
// the end.
QV_TEST(ApiTransferTest)
#include "api_transfer_test.moc"
