// Keeping a video on the device against the fake server (progress, reuse, cleanup, failures,
// writes that keep what others saved meanwhile), the subtitle upload, and the wipe of the copies
// when another user signs in.
#include "api/api_test_util.h"
#include "db/local_db.h"
#include "state/app_state.h"
#include "support/fake_plugins.h"
#include "support/qv_test.h"
#include "ui/texts/text_lookup.h"
#include "ui/values/digits.h"
#include "videos/my_videos_page_state.h"
#include "videos/offline_copy.h"
#include "videos/subtitle_upload.h"
#include "videos/user_video_clip.h"

#include <QDir>
#include <QFile>
#include <QJsonArray>
#include <QJsonDocument>

using namespace apitest;

namespace copytest {

// Runs the offline download and the subtitle upload against a fake server and checks what ends up
// on disk, in the index and in the messages to the user. The copy tests set the clip list through
// CopyFixture, start a download directly or through MyVideosPageState, and read back the index
// entry "5" and the clip folder of the same name. The subtitle tests queue a file with the fake
// platform and let the page state pick and send it. Tests of overlapping work hold a server answer
// back, act while the request is pending, and then release it.
UserVideo videoFive()
{
    UserVideo v;
    v.id = 5;
    v.title = QStringLiteral("Talk");
    v.status = QStringLiteral("ready");
    // Deliberately different from the 800 bytes the fixture serves, so a copy size taken from the
    // record instead of the stored files would show.
    v.sizeBytes = 1000;
    return v;
}

QString clipDir() { return QDir(myVideosDir()).filePath(QStringLiteral("5")); }
QString clipFile(int id) { return QDir(clipDir()).filePath(QStringLiteral("%1.mp4").arg(id)); }

// Creates the parent folders first, because QFile::open() does not. The default content is 3 bytes
// long, which is the size the tests enter in the index for such files.
void putFile(const QString &path, const QByteArray &bytes = "old")
{
    QDir().mkpath(QFileInfo(path).absolutePath());
    QFile f(path);
    f.open(QIODevice::WriteOnly | QIODevice::Truncate);
    f.write(bytes);
}

// Keeps the stored order, so comparing with a list of ids checks the order of the clips too.
QJsonArray storedIds(const QJsonObject &entry)
{
    QJsonArray ids;
    for (const QJsonValue &c : entry.value(QStringLiteral("clips")).toArray())
        ids.append(c.toObject().value(QStringLiteral("id")));
    return ids;
}

// Five clips of 100 bytes and a whole video of 400 are served, while the list names four clips at
// first. A full copy is therefore 4 * 100 + 400 = 800 bytes. The singletons are reset before use
// so that nothing carries over from the test before.
struct CopyFixture : Fixture {
    CopyFixture()
    {
        LocalDb::resetInstance();
        AppState::resetInstance();
        ApiClient::instance().setToken(QStringLiteral("tok"));
        for (int id = 1; id <= 5; ++id)
            server.onPath(QStringLiteral("/media/c%1.mp4").arg(id), [id](const qvtest::FakeApiServer::Request &) {
                // Each clip has its own fill byte, '1' to '5', so their contents differ while
                // their sizes are equal.
                return Reply::raw(QByteArray(100, char('0' + id)), 200, "video/mp4");
            });
        server.onPath(QStringLiteral("/media/full.mp4"),
                      [](const qvtest::FakeApiServer::Request &) { return Reply::raw(QByteArray(400, 'F'), 200, "video/mp4"); });
        setClips(4, true);
    }
    ~CopyFixture() { AppState::resetInstance(); }
    // Times follow from the id: clip 2 runs from 2000 to 2900 ms with the text "Satz 2". The whole
    // video's address is the same on each clip that carries it.
    QJsonObject clip(int id, bool full) const
    {
        QJsonObject c {{QStringLiteral("id"), id}, {QStringLiteral("video_id"), 5}, {QStringLiteral("idx"), id},
                       {QStringLiteral("start_ms"), id * 1000}, {QStringLiteral("end_ms"), id * 1000 + 900},
                       {QStringLiteral("script_de"), QStringLiteral("Satz %1").arg(id)},
                       {QStringLiteral("video_url"), server.rootUrl() + QStringLiteral("/media/c%1.mp4").arg(id)}};
        if (full)
            c.insert(QStringLiteral("full_url"), server.rootUrl() + QStringLiteral("/media/full.mp4"));
        return c;
    }
    // Replaces the previous answer, so a test can shorten or lengthen the list between two
    // downloads.
    void setClips(int count, bool full)
    {
        QJsonArray clips;
        for (int id = 1; id <= count; ++id)
            clips.append(clip(id, full));
        server.on(QStringLiteral("user_video_clips"), Reply::ok(QJsonObject {{QStringLiteral("clips"), clips}}));
    }
    // Counts the requests for media files and leaves out the API calls, which also happen when all
    // files are reused.
    int mediaRequests() const
    {
        int n = 0;
        for (const auto &r : server.requests())
            if (r.path.startsWith(QStringLiteral("/media/")))
                ++n;
        return n;
    }
    // Waits for the download to end and returns its outcome, with the error inside rather than
    // thrown. Progress is cleared first, so the list belongs to the latest run.
    VoidOutcome download()
    {
        progress.clear();
        return runVoid(downloadOfflineCopy(videoFive(), [this](double p) { progress << p; }));
    }
    // An empty object when the index has no entry for the video.
    QJsonObject entry() const { return readOfflineIndex().value(QStringLiteral("5")); }

    QList<double> progress;
};

} // namespace copytest

using namespace copytest;

class OfflineCopyTest : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void fourClipsAndWholeVideo();
    void againFetchesNothing();
    void clipsNoLongerListedLoseTheirFiles();
    void withoutWholeVideo();
    void shortBodyKeepsWhatIsOnTheDevice();
    void noClipsChangesNothing();
    void cachedClipSetFails();
    void editAndOtherEntrySavedMeanwhileSurvive();
    void storedFileOutsideTheFolderIsKept();
    void libraryRunsOneAtATime();
    void libraryClosedMidDownload();
    void anotherUsersSignInRemovesCopies();
    void damagedIndexSizes();
};

// The complete case: the clips and the whole video are fetched, and the index holds absolute file
// paths and sizes. The number 0.5 is exact in binary, so contains() can look for it without a
// tolerance.
void OfflineCopyTest::fourClipsAndWholeVideo()
{
    CopyFixture f;
    QVERIFY(f.started);
    const VoidOutcome out = f.download();
    QVERIFY(out.done);
    QVERIFY(f.progress.contains(0.5));
    QCOMPARE(f.progress.last(), 1.0);
    for (double p : f.progress)
        QVERIFY(p >= 0 && p <= 1);
    // After the fourth clip, exactly half.
    QCOMPARE(f.progress.at(f.progress.indexOf(0.5)), 0.5);
    const QJsonObject e = f.entry();
    QCOMPARE(storedIds(e), (QJsonArray {1, 2, 3, 4}));
    QCOMPARE(e.value(QStringLiteral("full_file")).toString(), QDir(clipDir()).filePath(QStringLiteral("full.mp4")));
    // videoFive() sets no clip count; the 4 has to come from the fetched list.
    QCOMPARE(e.value(QStringLiteral("video")).toObject().value(QStringLiteral("clips")).toInt(), 4);
    const QJsonObject first = e.value(QStringLiteral("clips")).toArray().first().toObject();
    QCOMPARE(first.value(QStringLiteral("file")).toString(), clipFile(1));
    QCOMPARE(first.value(QStringLiteral("bytes")).toInteger(), 100);
    QCOMPARE(readOfflineCopyInfos().value(5).bytes, 800);
    QVERIFY(readOfflineCopyInfos().value(5).hasFullFile);
}

// The first run makes 5 media requests, four clips and the whole video, and the second adds none.
// The new title must still arrive, so the entry is rewritten even when no file is fetched.
void OfflineCopyTest::againFetchesNothing()
{
    CopyFixture f;
    QVERIFY(f.download().done);
    const int fetched = f.mediaRequests();
    QCOMPARE(fetched, 5);
    UserVideo renamed = videoFive();
    renamed.title = QStringLiteral("Renamed");
    f.progress.clear();
    QVERIFY(runVoid(downloadOfflineCopy(renamed, [&f](double p) { f.progress << p; })).done);
    QCOMPARE(f.mediaRequests(), fetched);
    QCOMPARE(f.entry().value(QStringLiteral("video")).toObject().value(QStringLiteral("title")).toString(),
             QStringLiteral("Renamed"));
    QCOMPARE(f.progress.last(), 1.0);
}

// The list shrinks from five clips to four. Clip 5 then loses both its file and its index entry,
// while clip 4 stays.
void OfflineCopyTest::clipsNoLongerListedLoseTheirFiles()
{
    CopyFixture f;
    f.setClips(5, false);
    QVERIFY(f.download().done);
    QVERIFY(QFile::exists(clipFile(5)));
    f.setClips(4, false);
    QVERIFY(f.download().done);
    QVERIFY(!QFile::exists(clipFile(5)));
    QVERIFY(QFile::exists(clipFile(4)));
    QCOMPARE(storedIds(f.entry()), (QJsonArray {1, 2, 3, 4}));
}

// Without full_url the key full_file is absent from the entry, and the clips alone make up the
// progress: 0.5 after the first of two, then 1.0.
void OfflineCopyTest::withoutWholeVideo()
{
    CopyFixture f;
    f.setClips(2, false);
    QVERIFY(f.download().done);
    QVERIFY(!f.entry().contains(QStringLiteral("full_file")));
    QCOMPARE(f.progress.last(), 1.0);
    QVERIFY(f.progress.contains(0.5));
}

// Clip 1 arrives and clip 2 breaks off. The entry must then list 1 together with 3 and 4 from the
// earlier copy, so a failed run adds to the index and does not drop what was there.
void OfflineCopyTest::shortBodyKeepsWhatIsOnTheDevice()
{
    CopyFixture f;
    // An earlier copy holds clips 3 and 4.
    putFile(clipFile(3));
    putFile(clipFile(4));
    UserVideoClip three = UserVideoClip::fromJson(f.clip(3, false));
    UserVideoClip four = UserVideoClip::fromJson(f.clip(4, false));
    writeOfflineEntry(readOfflineIndex(), videoFive(),
                      QJsonArray {offlineClipObject(three, clipFile(3), 3), offlineClipObject(four, clipFile(4), 3)},
                      std::nullopt);
    // The body ends before its announced length, which has to count as a failure and not as a
    // small file.
    f.server.onPath(QStringLiteral("/media/c2.mp4"),
                    [](const qvtest::FakeApiServer::Request &) { return Reply::shortBody(QJsonObject {{QStringLiteral("x"), 1}}); });
    // Goes through the page state to check its side as well: one error message, the running id
    // cleared and the offline list refreshed.
    MyVideosPageState state(QStringLiteral("video"), false);
    QStringList errors;
    state.errorToast = [&errors](const QString &t) { errors << t; };
    runVoid(state.downloadVideo(videoFive()));
    QCOMPARE(errors, QStringList {textFor(QStringLiteral("myvid_dl_failed"))});
    QVERIFY(!state.downloadingId);
    // Neither the partial file nor one under the final name may remain, since a later run could
    // take it for a finished clip.
    QVERIFY(!QFile::exists(clipFile(2) + QStringLiteral(".part")));
    QVERIFY(!QFile::exists(clipFile(2)));
    QCOMPARE(storedIds(f.entry()), (QJsonArray {1, 3, 4}));
    QVERIFY(state.offlineInfos.contains(5));
}

// The server answers successfully but with an empty list. That is reported as an error of its own
// before the folder or the index is created.
void OfflineCopyTest::noClipsChangesNothing()
{
    CopyFixture f;
    f.setClips(0, false);
    const VoidOutcome out = f.download();
    QCOMPARE(apiErrorOf(out.error)->code, std::optional<QString>(QStringLiteral("user_video_no_clips")));
    QVERIFY(!QFileInfo::exists(clipDir()));
    QVERIFY(!QFileInfo::exists(offlineIndexFile()));
}

void OfflineCopyTest::cachedClipSetFails()
{
    CopyFixture f;
    f.setClips(5, false);
    QVERIFY(f.download().done);
    // The server is gone; the client would answer from its cache, which is no fresh list.
    ApiClient::instance().setBaseUrl(QStringLiteral("http://127.0.0.1:1/api"));
    const VoidOutcome out = f.download();
    // Status 0 stands for no HTTP answer at all. Treating the cached list as current could delete
    // files on old information, so the download fails and leaves all five clips in place.
    QCOMPARE(apiErrorOf(out.error)->status, 0);
    for (int id = 1; id <= 5; ++id)
        QVERIFY(QFile::exists(clipFile(id)));
    QCOMPARE(storedIds(f.entry()).size(), 5);
}

// A download takes time, and the index can change meanwhile. The test holds the download at clip
// 3, edits clip 1 and adds entry 9, then lets it finish. Both changes survive only if the final
// write starts from the index as it is then, not from a copy read at the beginning.
void OfflineCopyTest::editAndOtherEntrySavedMeanwhileSurvive()
{
    CopyFixture f;
    f.setClips(3, false);
    QVERIFY(f.download().done);
    // Clip 3's file is gone: the next download fetches it, and is held there.
    QFile::remove(clipFile(3));
    f.server.onPath(QStringLiteral("/media/c3.mp4"), [](const qvtest::FakeApiServer::Request &) {
        return Reply::raw(QByteArray(100, '3'), 200, "video/mp4").heldBack();
    });
    // The first download has already asked for c3.mp4. Without clearing the log, the wait below
    // would find that old request and go on too early.
    f.server.clearLog();
    bool finished = false;
    // The flag is passed as a parameter because a coroutine copies its parameters into its frame,
    // whereas captures stay in the lambda object. Errors are swallowed so that the flag is set in
    // either case.
    auto wrap = [](bool *flag) -> QCoro::Task<void> {
        try {
            co_await downloadOfflineCopy(videoFive(), {});
        } catch (...) {
        }
        *flag = true;
    };
    auto running = wrap(&finished);
    QTRY_VERIFY(f.server.requests().size() > 0 && [&] {
        for (const auto &r : f.server.requests())
            if (r.path == QLatin1String("/media/c3.mp4"))
                return true;
        return false;
    }());
    updateOfflineClip(1, QStringLiteral("B1"), QStringLiteral("Satz eins neu"), QStringLiteral("one"), std::nullopt);
    QMap<QString, QJsonObject> index = readOfflineIndex();
    index.insert(QStringLiteral("9"), QJsonObject {{QStringLiteral("video"), QJsonObject {{QStringLiteral("id"), 9}}},
                                                  {QStringLiteral("clips"), QJsonArray()}});
    saveOfflineIndex(index);
    // The count of 1 confirms that the download was still waiting when the two changes were saved.
    QCOMPARE(f.server.releaseHeld(), 1);
    QTRY_VERIFY(finished);
    const QMap<QString, QJsonObject> after = readOfflineIndex();
    QVERIFY(after.contains(QStringLiteral("9")));
    const QJsonObject first = after.value(QStringLiteral("5")).value(QStringLiteral("clips")).toArray().first().toObject();
    // The server still sends "Satz 1" for this clip, so the local edit must win over the fetched
    // text.
    QCOMPARE(first.value(QStringLiteral("script_de")).toString(), QStringLiteral("Satz eins neu"));
    QCOMPARE(first.value(QStringLiteral("level")).toString(), QStringLiteral("B1"));
    QCOMPARE(storedIds(after.value(QStringLiteral("5"))), (QJsonArray {1, 2, 3}));
}

// Clip 9 is no longer listed, so it leaves the index. Its file lies outside the video's folder and
// must not be deleted, unlike the dropped clip file inside the folder in the test above.
void OfflineCopyTest::storedFileOutsideTheFolderIsKept()
{
    CopyFixture f;
    const QString outside = f.support.filePath(QStringLiteral("mine/keep.mp4"));
    putFile(outside);
    UserVideoClip nine = UserVideoClip::fromJson(f.clip(4, false));
    nine.id = 9;
    writeOfflineEntry(readOfflineIndex(), videoFive(), QJsonArray {QJsonValue(offlineClipObject(nine, outside, 3))}, std::nullopt);
    f.setClips(2, false);
    QVERIFY(f.download().done);
    QVERIFY(QFile::exists(outside));
    QCOMPARE(storedIds(f.entry()), (QJsonArray {1, 2}));
}

// The first download is held at its clip list. The second call, for video 6, has to return at once
// without a request of its own and without taking over downloadingId.
void OfflineCopyTest::libraryRunsOneAtATime()
{
    CopyFixture f;
    f.server.on(QStringLiteral("user_video_clips"), [&f](const qvtest::FakeApiServer::Request &) {
        return Reply::ok(QJsonObject {{QStringLiteral("clips"), QJsonArray {QJsonValue(f.clip(1, false))}}}).heldBack();
    });
    MyVideosPageState state(QStringLiteral("video"), false);
    QStringList toasts;
    state.toast = [&toasts](const QString &t) { toasts << t; };
    auto first = state.downloadVideo(videoFive());
    // Checked right after the call, with no event loop in between: the id must be set before the
    // coroutine first suspends, or a second call could slip in.
    QCOMPARE(state.downloadingId, std::optional<qint64>(5));
    UserVideo other = videoFive();
    other.id = 6;
    runVoid(state.downloadVideo(other));
    QCOMPARE(state.downloadingId, std::optional<qint64>(5));
    // Wait until the request has arrived; releasing earlier would find nothing to release.
    QTRY_COMPARE(f.server.count(QStringLiteral("user_video_clips")), 1);
    f.server.releaseHeld();
    QTRY_VERIFY(!state.downloadingId);
    QCOMPARE(toasts, QStringList {textFor(QStringLiteral("myvid_dl_done"))});
    QCOMPARE(state.downloadProgress, 1.0);
    QCOMPARE(f.server.count(QStringLiteral("user_video_clips")), 1);
}

// The page state is deleted while its download is suspended at clip 2. The coroutine must not
// touch the deleted object when it resumes, yet clips 2 to 4 and the whole video still have to be
// stored.
void OfflineCopyTest::libraryClosedMidDownload()
{
    CopyFixture f;
    f.server.onPath(QStringLiteral("/media/c2.mp4"), [](const qvtest::FakeApiServer::Request &) {
        return Reply::raw(QByteArray(100, '2'), 200, "video/mp4").heldBack();
    });
    auto *state = new MyVideosPageState(QStringLiteral("video"), false);
    int toasts = 0;
    state->toast = [&toasts](const QString &) { toasts += 1; };
    auto running = state->downloadVideo(videoFive());
    QTRY_VERIFY([&f] {
        for (const auto &r : f.server.requests())
            if (r.path == QLatin1String("/media/c2.mp4"))
                return true;
        return false;
    }());
    // close() comes before the delete, so the page state can detach from the running work while it
    // still exists.
    state->close();
    delete state;
    QCOMPARE(f.server.releaseHeld(), 1);
    // The copy is finished without the library; nothing reaches the closed one.
    QTRY_VERIFY(f.entry().contains(QStringLiteral("full_file")));
    QCOMPARE(storedIds(f.entry()), (QJsonArray {1, 2, 3, 4}));
    QCOMPARE(toasts, 0);
}

// Wiping the user data has to take the whole folder along, not just database rows; otherwise the
// next user would find the copies.
void OfflineCopyTest::anotherUsersSignInRemovesCopies()
{
    CopyFixture f;
    QVERIFY(f.download().done);
    QVERIFY(QFileInfo::exists(myVideosDir()));
    LocalDb::instance().wipeUserData();
    QVERIFY(!QFileInfo::exists(myVideosDir()));
    QVERIFY(readOfflineVideos().isEmpty());
}

// --- subtitles ---

namespace subtitletest {

// Besides the subtitle answer, the list, clip and word answers are needed because the library
// reloads after an upload. Normal and error messages go into one list, the latter marked with "!",
// so a single comparison checks their text, kind and order.
struct SubtitleFixture : Fixture {
    SubtitleFixture()
    {
        AppState::resetInstance();
        ApiClient::instance().setToken(QStringLiteral("tok"));
        server.on(QStringLiteral("user_videos_list"), Reply::ok(QJsonObject {{QStringLiteral("videos"), QJsonArray()}}));
        server.on(QStringLiteral("user_video_clips"), Reply::ok(QJsonObject()));
        server.on(QStringLiteral("user_video_words"), Reply::ok(QJsonObject()));
        server.on(QStringLiteral("user_video_subtitle"),
                  Reply::ok(QJsonObject {{QStringLiteral("status"), QStringLiteral("applied")},
                                         {QStringLiteral("clips_changed"), 3}, {QStringLiteral("clips_total"), 7}}));
        state = std::make_unique<MyVideosPageState>(QStringLiteral("video"), false);
        state->toast = [this](const QString &t) { toasts << t; };
        state->errorToast = [this](const QString &t) { toasts << QStringLiteral("!") + t; };
        state->apiError = [this](const std::exception_ptr &) { errors += 1; };
    }
    // The page state goes first, while the AppState it was created with still exists. Left to
    // member destruction, it would be destroyed after the reset.
    ~SubtitleFixture()
    {
        state.reset();
        AppState::resetInstance();
    }
    // Writes the bytes in binary mode and returns the full path, ready to be queued as the user's
    // choice.
    QString file(const QString &name, const QByteArray &bytes)
    {
        const QString path = support.filePath(name);
        QFile f(path);
        f.open(QIODevice::WriteOnly | QIODevice::Truncate);
        f.write(bytes);
        return path;
    }

    qvtest::FakePlatform platform;
    std::unique_ptr<MyVideosPageState> state;
    QStringList toasts;
    int errors = 0;
};

} // namespace subtitletest

using namespace subtitletest;

class SubtitleUploadTest : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void names_data();
    void names();
    void sentUnchanged();
    void refusedBeforeSending_data();
    void refusedBeforeSending();
    void answers_data();
    void answers();
    void oneAtATime();
};

// Case does not matter, but the last suffix decides: "talk.srt.txt" is refused. A bare "srt" has
// no suffix and is refused too.
void SubtitleUploadTest::names_data()
{
    QTest::addColumn<QString>("name");
    QTest::addColumn<bool>("accepted");
    QTest::newRow("Talk.SRT") << "Talk.SRT" << true;
    QTest::newRow("talk.vtt") << "talk.vtt" << true;
    QTest::newRow("talk.srt.txt") << "talk.srt.txt" << false;
    QTest::newRow("talk.ass") << "talk.ass" << false;
    QTest::newRow("srt") << "srt" << false;
}

void SubtitleUploadTest::names()
{
    QFETCH(QString, name);
    QFETCH(bool, accepted);
    QCOMPARE(isSubtitleFileName(name), accepted);
}

void SubtitleUploadTest::sentUnchanged()
{
    SubtitleFixture f;
    QVERIFY(f.started);
    // The CRLF line ends and the two-byte UTF-8 character would reveal any conversion of line ends
    // or text encoding on the way to the server.
    const QByteArray bytes("1\r\n00:00:01,000 --> 00:00:02,000\r\nHallo \xC3\xA4\r\n");
    f.platform.enqueueOpenFilesResult({f.file(QStringLiteral("Talk.SRT"), bytes)});
    UserVideo v = videoFive();
    runVoid(f.state->uploadSubtitle(v));
    QCOMPARE(f.server.count(QStringLiteral("user_video_subtitle")), 1);
    const auto request = f.server.last(QStringLiteral("user_video_subtitle"));
    QCOMPARE(request.body, bytes);
    QCOMPARE(request.queryValue(QStringLiteral("name")), QStringLiteral("Talk.SRT"));
    QCOMPARE(request.queryValue(QStringLiteral("id")), QStringLiteral("5"));
    QCOMPARE(f.platform.fileRequests().size(), 1);
    // The file picker is opened without a filter, so files of other types can be chosen and the
    // name check has to happen after the pick.
    QVERIFY(f.platform.fileRequests().first().value(QStringLiteral("filters")).toStringList().isEmpty());
    QVERIFY(!f.state->subtitleUploadId);
    // The library reloads to show the new state.
    QTRY_VERIFY(f.server.count(QStringLiteral("user_videos_list")) >= 1);
}

// Two rows fail by name at a harmless 10 bytes. The third has an accepted name and fails by its
// size, 20 * 1024 * 1024 = 20971520 bytes.
void SubtitleUploadTest::refusedBeforeSending_data()
{
    QTest::addColumn<QString>("name");
    QTest::addColumn<qint64>("size");
    QTest::newRow("talk.srt.txt") << "talk.srt.txt" << qint64(10);
    QTest::newRow("talk.ass") << "talk.ass" << qint64(10);
    QTest::newRow("20 MiB .srt") << "big.srt" << qint64(20) * 1024 * 1024;
}

void SubtitleUploadTest::refusedBeforeSending()
{
    QFETCH(QString, name);
    QFETCH(qint64, size);
    SubtitleFixture f;
    const QString path = f.file(name, QByteArray());
    {
        QFile file(path);
        QVERIFY(file.open(QIODevice::ReadWrite));
        QVERIFY(file.resize(size)); // sparse: nothing is written
    }
    f.platform.enqueueOpenFilesResult({path});
    runVoid(f.state->uploadSubtitle(videoFive()));
    // The refusal happens on the device: no request is sent, one error message appears, and the
    // upload id is clear again for the next attempt.
    QCOMPARE(f.server.count(QStringLiteral("user_video_subtitle")), 0);
    QCOMPARE(f.toasts, QStringList {QStringLiteral("!") + textFor(QStringLiteral("myvid_sub_bad_type"))});
    QVERIFY(!f.state->subtitleUploadId);
}

// Missing counts are shown as 0 of 0 and do not turn a successful answer into an error. The status
// "pending" has its own text without numbers.
void SubtitleUploadTest::answers_data()
{
    QTest::addColumn<QJsonObject>("answer");
    QTest::addColumn<QString>("toast");
    QTest::newRow("applied with counts") << QJsonObject {{QStringLiteral("status"), QStringLiteral("applied")},
                                                         {QStringLiteral("clips_changed"), 3}, {QStringLiteral("clips_total"), 7}}
                                         << textFor(QStringLiteral("myvid_sub_done_applied"),
                                                    {{QStringLiteral("n"), localizeDigits(3)}, {QStringLiteral("m"), localizeDigits(7)}});
    QTest::newRow("applied without counts") << QJsonObject {{QStringLiteral("status"), QStringLiteral("applied")}}
                                            << textFor(QStringLiteral("myvid_sub_done_applied"),
                                                       {{QStringLiteral("n"), localizeDigits(0)}, {QStringLiteral("m"), localizeDigits(0)}});
    QTest::newRow("waiting") << QJsonObject {{QStringLiteral("status"), QStringLiteral("pending")}}
                             << textFor(QStringLiteral("myvid_sub_done_waiting"));
}

void SubtitleUploadTest::answers()
{
    QFETCH(QJsonObject, answer);
    QFETCH(QString, toast);
    SubtitleFixture f;
    // Takes the place of the fixture's standing answer, which reports 3 of 7 clips.
    f.server.on(QStringLiteral("user_video_subtitle"), Reply::ok(answer));
    f.platform.enqueueOpenFilesResult({f.file(QStringLiteral("a.vtt"), "WEBVTT\n")});
    runVoid(f.state->uploadSubtitle(videoFive()));
    QCOMPARE(f.toasts, QStringList {toast});
    QCOMPARE(f.errors, 0);
}

// Two files are queued, but the second call must return before opening the picker. One file
// request and one upload in total prove that the second choice was not used.
void SubtitleUploadTest::oneAtATime()
{
    SubtitleFixture f;
    f.server.on(QStringLiteral("user_video_subtitle"), Reply::ok(QJsonObject()).heldBack());
    f.platform.enqueueOpenFilesResult({f.file(QStringLiteral("a.srt"), "1\n")});
    f.platform.enqueueOpenFilesResult({f.file(QStringLiteral("b.srt"), "2\n")});
    auto first = f.state->uploadSubtitle(videoFive());
    QCOMPARE(f.state->subtitleUploadId, std::optional<qint64>(5));
    runVoid(f.state->uploadSubtitle(videoFive()));
    QTRY_COMPARE(f.server.count(QStringLiteral("user_video_subtitle")), 1);
    QCOMPARE(f.platform.fileRequests().size(), 1);
    f.server.releaseHeld();
    QTRY_VERIFY(!f.state->subtitleUploadId);
    QCOMPARE(f.server.count(QStringLiteral("user_video_subtitle")), 1);
}

// All four entries count as clips, but their sizes are filtered: 1e300 and -5 give 0, 100 counts,
// and the string "50" is read as a number, which makes 150. Video 6 comes to 0, as 1e19 is above
// the qint64 maximum of about 9.2e18. Converting such a double to an integer is undefined in C++,
// so the range has to be checked before the conversion.
void OfflineCopyTest::damagedIndexSizes()
{
    CopyFixture f;
    // A damaged index.json: sizes no file can have count as nothing, the others still add up.
    saveOfflineIndex({{QStringLiteral("5"),
                       QJsonDocument::fromJson(R"({"clips":[{"bytes":1e300},{"bytes":100},{"bytes":-5},{"bytes":"50"}]})")
                           .object()},
                      {QStringLiteral("6"), QJsonDocument::fromJson(R"({"clips":[{"bytes":-1e300},{"bytes":1e19}]})").object()}});
    const QMap<qint64, OfflineCopyInfo> infos = readOfflineCopyInfos();
    QCOMPARE(infos.value(5).clipCount, 4);
    QCOMPARE(infos.value(5).bytes, 150);
    QCOMPARE(infos.value(6).bytes, 0);
}

// Both classes with Q_OBJECT are defined in this .cpp, so the moc output is included after them
// and covers the two together.
QV_TEST(OfflineCopyTest)
QV_TEST(SubtitleUploadTest)
#include "offline_copy_test.moc"
