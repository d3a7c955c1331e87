// The chunked upload of a 256 MiB file to the fake server, run in a child process so its peak
// resident memory growth is its own (aim: under three chunks), and the two offline readers that
// run on the UI thread at every library reload, over 50 copies of 200 clips (aim: under 16 ms).
#include "api/api_client.h"
#include "core/app_paths.h"
#include "db/local_db.h"
#include "support/fake_api_server.h"
#include "videos/user_video.h"
#include "videos/user_video_clip.h"
#include "videos/video_upload.h"

#include <QCoreApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QJsonArray>
#include <QProcess>
#include <QTemporaryDir>
#include <QCoroTask>
#include <cstdio>

namespace {

// Reads the peak resident size of this process in kB from Linux's /proc. That peak never falls, so
// the difference of two readings shows only how far it rose past the earlier one. Where the file
// or the line is missing the result is 0, and a growth worked out from two such readings is 0 as
// well.
qint64 peakKb()
{
    QFile f(QStringLiteral("/proc/self/status"));
    if (!f.open(QIODevice::ReadOnly))
        return 0;
    // From "VmHWM:   51200 kB", mid(6) cuts the label, trimmed the padding and split the unit,
    // which leaves 51200.
    for (const QByteArray &line : f.readAll().split('\n'))
        if (line.startsWith("VmHWM:"))
            return line.mid(6).trimmed().split(' ').first().toLongLong();
    return 0;
}

// The uploading half of the bench, run in the process that main starts with --child. Its result, 0
// for a finished upload and 1 for a failed one, becomes that process's exit code.
int child(const QString &base, const QString &file)
{
    ApiClient::instance().setBaseUrl(base);
    ApiClient::instance().setToken(QStringLiteral("bench"));
    // Read after the client is set up, so that what start-up already used stays out of the growth.
    const qint64 before = peakKb();
    QElapsedTimer t;
    t.start();
    VideoUploadArgs args;
    args.file = file;
    bool ok = false;
    // A failure is swallowed here and shows only as ok staying false, which prints FAILED and
    // returns 1. The coroutine holds references to these locals, so this function must not return
    // before it ends.
    auto run = [&]() -> QCoro::Task<void> {
        try {
            co_await uploadVideoFile(args);
            ok = true;
        } catch (...) {
        }
    };
    // Runs an event loop until the upload is over; the network replies it awaits arrive through
    // that loop.
    QCoro::waitFor(run());
    const qint64 ms = t.elapsed();
    const qint64 growth = peakKb() - before;
    // The growth is in kB: 10240 prints as 10.0 MiB and, at 4096 kB a chunk, as 2.50 chunks.
    std::printf("upload 256 MiB: %s in %lld ms, peak resident growth %.1f MiB (%.2f chunks of 4 MiB)\n",
                ok ? "done" : "FAILED", static_cast<long long>(ms), growth / 1024.0, growth / 4096.0);
    return ok ? 0 : 1;
}

// Writes the copies and their index under the given folder, then times both readers on them.
void readers(const QString &support)
{
    AppPaths::setSupportDir(support);
    const QString dir = myVideosDir();
    QDir().mkpath(dir);
    QMap<QString, QJsonObject> index;
    for (int v = 1; v <= 50; ++v) {
        QDir().mkpath(dir + QStringLiteral("/%1").arg(v));
        QJsonArray clips;
        for (int c = 0; c < 200; ++c) {
            const QString path = dir + QStringLiteral("/%1/%2.mp4").arg(v).arg(c);
            // Each clip gets a real one-byte file at the path its entry names, matching its bytes
            // value of 1. The QFile closes at the end of each pass, so the 10,000 files are never
            // open together.
            QFile f(path);
            f.open(QIODevice::WriteOnly);
            f.write("x");
            // The ids stay unique because c is below 1000: clip 7 of video 3 gets 3007.
            clips.append(QJsonObject {{QStringLiteral("id"), v * 1000 + c}, {QStringLiteral("video_id"), v}, {QStringLiteral("idx"), c},
                                      {QStringLiteral("level"), QStringLiteral("B1")}, {QStringLiteral("lang"), QStringLiteral("de")},
                                      {QStringLiteral("script_de"), QStringLiteral("Das ist ein ganz normaler Satz Nummer %1.").arg(c)},
                                      {QStringLiteral("file"), path}, {QStringLiteral("bytes"), 1}});
        }
        index.insert(QString::number(v), QJsonObject {{QStringLiteral("video"), QJsonObject {{QStringLiteral("id"), v}, {QStringLiteral("status"), QStringLiteral("ready")}}},
                                                      {QStringLiteral("clips"), clips}});
    }
    saveOfflineIndex(index);
    // Each round prints its own line, so the cost of a first read can be told from that of the
    // later ones.
    for (int round = 0; round < 3; ++round) {
        QElapsedTimer t;
        t.start();
        const auto infos = readOfflineCopyInfos();
        const qint64 a = t.nsecsElapsed();
        t.restart();
        const auto set = loadOfflineClips(std::nullopt, std::nullopt, QStringLiteral("de"));
        const qint64 b = t.nsecsElapsed();
        std::printf("readOfflineCopyInfos (%d copies): %.2f ms; loadOfflineClips (%d clips counted): %.2f ms\n",
                    int(infos.size()), a / 1e6, set.levels.value(QStringLiteral("B1")), b / 1e6);
    }
}

} // namespace

int main(int argc, char **argv)
{
    QCoreApplication app(argc, argv);
    const QStringList args = app.arguments();
    // The same executable plays both parts. The four arguments are the program's name, --child,
    // the server's address and the file.
    if (args.size() == 4 && args.at(1) == QLatin1String("--child"))
        return child(args.at(2), args.at(3));

    QTemporaryDir tmp;
    readers(tmp.filePath(QStringLiteral("support")));

    const QString file = tmp.filePath(QStringLiteral("big.mp4"));
    {
        QFile f(file);
        f.open(QIODevice::WriteOnly);
        // Sets the length without writing the content from here. The block around it closes the
        // file before the child opens it.
        f.resize(qint64(256) * 1024 * 1024);
    }
    qvtest::FakeApiServer server;
    // Returns 2, to tell a server that did not start from an upload that failed, which gives 1.
    if (!server.start())
        return 2;
    using Reply = qvtest::FakeApiServer::Reply;
    server.on(QStringLiteral("user_video_init"), Reply::ok(QJsonObject {{QStringLiteral("id"), 1}}));
    // Answers with the end of the chunk just sent: 4 MiB at offset 8388608 gives 12582912. The
    // handler itself keeps none of the bytes.
    server.on(QStringLiteral("user_video_chunk"), [](const qvtest::FakeApiServer::Request &r) {
        const qint64 received = r.queryValue(QStringLiteral("offset")).toLongLong() + r.body.size();
        return Reply::ok(QJsonObject {{QStringLiteral("received"), received}});
    });
    server.on(QStringLiteral("user_video_finish"), Reply::ok(QJsonObject {{QStringLiteral("id"), 1}}));
    QProcess proc;
    // Lets the line the child prints appear in this program's own output.
    proc.setProcessChannelMode(QProcess::ForwardedChannels);
    proc.start(QCoreApplication::applicationFilePath(), {QStringLiteral("--child"), server.baseUrl(), file});
    // The server answers from this process's event loop while the child uploads.
    while (proc.state() != QProcess::NotRunning) {
        QCoreApplication::processEvents(QEventLoop::AllEvents, 50);
        // Emptied on every pass, so that the log of requests does not build up over the whole
        // upload.
        server.clearLog();
        // Waits 1 ms at most, so that the loop soon returns to serving the child's requests.
        proc.waitForFinished(1);
    }
    return proc.exitCode();
}
