// The upload sheet with the fake picker and player against the fake server: the file list, the
// language and level rules, continuing an upload, runs with failures, cancelling, and the sheet
// that cannot be dismissed while it uploads.
#include "api/api_test_util.h"
#include "support/fake_plugins.h"
#include "support/qv_test.h"
#include "ui/kit/overlays.h"
#include "videos/video_upload_dialog.h"

#include <QFile>
#include <QTemporaryDir>

using namespace apitest;
using SheetRequest = qvtest::FakeApiServer::Request;

namespace {

// Shortens the waits of the upload code and gives the three upload endpoints working replies, so a
// test has to set up only what should go differently.
struct SheetFixture : Fixture {
    SheetFixture()
    {
        // The test files are not real videos, so their duration cannot be read. With the limit of
        // 6000 ms that the destructor puts back, each picked file could hold up the test for
        // seconds.
        setMediaProbeLimit(std::chrono::milliseconds(30));
        VideoUploadTiming timing;
        // Waits are counted in this unit, so one millisecond makes them pass almost at once.
        timing.waitUnit = std::chrono::milliseconds(1);
        setVideoUploadTiming(timing);
        ApiClient::instance().setToken(QStringLiteral("tok"));
        // The id is raised before it is used: starting from 40, the first upload gets 41 and the
        // second 42. cancelThenStartSkipsFinishedFiles depends on these numbers.
        server.on(QStringLiteral("user_video_init"), [this](const SheetRequest &) {
            return Reply::ok(QJsonObject {{QStringLiteral("id"), ++nextId}});
        });
        server.on(QStringLiteral("user_video_chunk"), [this](const SheetRequest &r) {
            // The hook runs before the reply is returned, so a test can read the progress or
            // cancel while the chunk is still unanswered.
            if (onChunk)
                onChunk(r);
            // The answer is the total received so far, not the size of this chunk: offset 4194304
            // plus a body of 1805696 bytes gives 6000000.
            return Reply::ok(QJsonObject {{QStringLiteral("received"),
                                           r.queryValue(QStringLiteral("offset")).toLongLong() + r.body.size()}});
        });
        server.on(QStringLiteral("user_video_finish"), Reply::ok(QJsonObject {{QStringLiteral("id"), 1}}));
    }
    ~SheetFixture()
    {
        // Both settings are global, so they have to be put back or they would apply to later tests
        // as well.
        setMediaProbeLimit(std::chrono::milliseconds(6000));
        setVideoUploadTiming({});
        // Deleted here while the fake platform and the temporary folder still exist, as members
        // are destroyed only after this body. In the test that opens the sheet through its own
        // function the pointer is null and nothing happens.
        delete dialog;
    }
    // The file is written at its full size, because the sheet compares real sizes. A subfolder
    // allows two files with the same name.
    QString file(const QString &name, qint64 size, const QString &sub = QString())
    {
        QDir().mkpath(dir.filePath(sub));
        const QString path = sub.isEmpty() ? dir.filePath(name) : dir.filePath(sub + QLatin1Char('/') + name);
        QFile f(path);
        f.open(QIODevice::WriteOnly);
        f.write(QByteArray(size, 'v'));
        return path;
    }
    VideoUploadDialog *make(const QString &learnLang = QStringLiteral("de"), std::optional<UserVideo> resume = std::nullopt)
    {
        UserVideoLimits limits;
        limits.fileMb = 500;
        limits.minutes = 30;
        dialog = new VideoUploadDialog(QStringLiteral("video"), learnLang, limits, resume);
        return dialog;
    }
    void pick(const QStringList &paths)
    {
        // The fake picker answers with what has been queued, so the paths must be in place before
        // the sheet asks for files.
        platform.enqueueOpenFilesResult(paths);
        QCoro::waitFor(dialog->addPickedFiles());
    }
    // Keeps the order in which the requests arrived, so first() and last() stand for the first and
    // the latest upload.
    QList<QJsonObject> inits() const
    {
        QList<QJsonObject> out;
        for (const SheetRequest &r : server.requests(QStringLiteral("user_video_init")))
            out << r.json();
        return out;
    }

    qvtest::FakePlatform platform;
    QTemporaryDir dir;
    QPointer<VideoUploadDialog> dialog;
    int nextId = 40;
    std::function<void(const SheetRequest &)> onChunk;
};

} // namespace

class VideoUploadDialogTest : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void twoFilesHideTheTitle();
    void sameFileOnce();
    void levelRules_data();
    void levelRules();
    void continuing();
    void runWithALimitFailure();
    void allFailing();
    void cancelThenStartSkipsFinishedFiles();
    void notDismissableWhileUploading();
};

void VideoUploadDialogTest::twoFilesHideTheTitle()
{
    SheetFixture f;
    QVERIFY(f.started);
    f.make();
    f.dialog->chooseLanguage(QStringLiteral("de"));
    f.pick({f.file(QStringLiteral("a.mp4"), 1000)});
    QVERIFY(f.dialog->titleShown());
    // The title is typed while only one file is listed. The second file hides the field, and the
    // typed text must then be left out of the requests too, since it cannot fit both videos.
    f.dialog->setTitleText(QStringLiteral("Hallo"));
    f.pick({f.file(QStringLiteral("b.mp4"), 2000)});
    QVERIFY(!f.dialog->titleShown());
    // A duration the player cannot read leaves it out.
    QVERIFY(!f.dialog->files().first().duration);
    // Reading a duration uses a player for a while. The count must return to 0, or picking files
    // would leave players behind.
    QTRY_COMPARE(f.platform.liveVideoPlayers(), 0);
    QCoro::waitFor(f.dialog->startUpload());
    QCOMPARE(f.dialog->phase(), UploadPhase::done);
    QCOMPARE(f.inits().size(), 2);
    for (const QJsonObject &body : f.inits()) {
        QVERIFY(!body.contains(QStringLiteral("title")));
        QVERIFY(!body.contains(QStringLiteral("duration")));
        QVERIFY(!body.contains(QStringLiteral("level")));
    }
    QVERIFY(f.dialog->changedFlag());
}

void VideoUploadDialogTest::sameFileOnce()
{
    SheetFixture f;
    QVERIFY(f.started);
    f.make();
    const QString a = f.file(QStringLiteral("a.mp4"), 1000);
    // The same path is given twice within one pick and once more in a second pick, so both ways of
    // adding a duplicate are covered.
    f.pick({a, a});
    f.pick({a});
    QCOMPARE(f.dialog->files().size(), 1);
    // The same file name in another folder and with another size is a different file, so the name
    // alone must not decide.
    f.pick({f.file(QStringLiteral("a.mp4"), 1001, QStringLiteral("other"))});
    QCOMPARE(f.dialog->files().size(), 2);
}

void VideoUploadDialogTest::levelRules_data()
{
    QTest::addColumn<QString>("lang");
    QTest::addColumn<bool>("withoutLevel");
    // Only German may be sent without a level. The other rows stay blocked until a level is
    // chosen.
    QTest::newRow("German may stay automatic") << "de" << true;
    QTest::newRow("Chinese needs a level") << "zh" << false;
    QTest::newRow("English needs a level") << "en" << false;
    QTest::newRow("Turkish needs a level") << "tr" << false;
}

void VideoUploadDialogTest::levelRules()
{
    QFETCH(QString, lang);
    QFETCH(bool, withoutLevel);
    SheetFixture f;
    QVERIFY(f.started);
    f.make(lang);
    f.pick({f.file(QStringLiteral("a.mp4"), 1000)});
    QVERIFY(!f.dialog->canStartUpload()); // no language yet
    f.dialog->chooseLanguage(lang);
    QCOMPARE(f.dialog->canStartUpload(), withoutLevel);
    // With a level chosen the upload may start in each language, German included, and the level
    // must then be part of the request.
    f.dialog->chooseLevel(QStringLiteral("B1"));
    QVERIFY(f.dialog->canStartUpload());
    QCoro::waitFor(f.dialog->startUpload());
    QCOMPARE(f.inits().first().value(QStringLiteral("level")).toString(), QStringLiteral("B1"));
    QCOMPARE(f.inits().first().value(QStringLiteral("lang")).toString(), lang);
}

void VideoUploadDialogTest::continuing()
{
    SheetFixture f;
    QVERIFY(f.started);
    UserVideo record;
    record.id = 77;
    record.lang = QStringLiteral("en");
    record.sizeBytes = 6000000;
    record.received = 4194304;
    record.status = QStringLiteral("uploading");
    // The learner's language is German but the record was begun in English. The record wins, and
    // the later attempt to choose German must have no effect.
    f.make(QStringLiteral("de"), record);
    QCOMPARE(f.dialog->language().value_or(QString()), QStringLiteral("en"));
    f.dialog->chooseLanguage(QStringLiteral("de"));
    QCOMPARE(f.dialog->language().value_or(QString()), QStringLiteral("en"));
    QVERIFY(!f.dialog->titleShown());
    // Only a file of exactly the recorded 6000000 bytes can be the one that was begun. One of 5000
    // bytes is turned away, since its data would not fit what the server already has.
    f.pick({f.file(QStringLiteral("wrong.mp4"), 5000)});
    QVERIFY(f.dialog->files().isEmpty());
    f.pick({f.file(QStringLiteral("right.mp4"), 6000000)});
    QCOMPARE(f.dialog->files().size(), 1);
    QVERIFY(f.dialog->canStartUpload());
    // A value of -1 means that no chunk has been seen, so only the progress at the first chunk is
    // kept.
    double firstFraction = -1;
    f.onChunk = [&](const SheetRequest &) {
        if (firstFraction < 0)
            firstFraction = f.dialog->fileFraction();
    };
    QCoro::waitFor(f.dialog->startUpload());
    // The record already has id 77, so a new upload must not be opened.
    QCOMPARE(f.server.count(QStringLiteral("user_video_init")), 0);
    const auto chunks = f.server.requests(QStringLiteral("user_video_chunk"));
    // The remaining 6000000 - 4194304 = 1805696 bytes go out in one chunk that starts where the
    // server stopped.
    QCOMPARE(chunks.size(), 1);
    QCOMPARE(chunks.first().queryValue(QStringLiteral("offset")), QStringLiteral("4194304"));
    QCOMPARE(chunks.first().queryValue(QStringLiteral("id")), QStringLiteral("77"));
    // The bar starts at the part already received, about 0.70, and not at 0.
    QCOMPARE(firstFraction, 4194304.0 / 6000000.0);
    QCOMPARE(f.dialog->phase(), UploadPhase::done);
}

void VideoUploadDialogTest::runWithALimitFailure()
{
    SheetFixture f;
    QVERIFY(f.started);
    f.make();
    f.dialog->chooseLanguage(QStringLiteral("de"));
    f.pick({f.file(QStringLiteral("a.mp4"), 100), f.file(QStringLiteral("b.mp4"), 200), f.file(QStringLiteral("c.mp4"), 300)});
    // Queued replies are used up one by one in order: a.mp4 gets id 1 and b.mp4 gets the refusal.
    f.server.enqueue(QStringLiteral("user_video_init"), Reply::ok(QJsonObject {{QStringLiteral("id"), 1}}));
    f.server.enqueue(QStringLiteral("user_video_init"),
                     Reply::fail(QStringLiteral("سهمیه‌ی این ماه پر است"), 403, QStringLiteral("user_video_month_full")));
    QCoro::waitFor(f.dialog->startUpload());
    // One finished file is enough for the run to end as done, even though another failed.
    QCOMPARE(f.dialog->phase(), UploadPhase::done);
    QCOMPARE(f.dialog->uploadedCount(), 1);
    QCOMPARE(f.dialog->failures().size(), 1);
    QCOMPARE(f.dialog->failures().first().second, QStringLiteral("b.mp4"));
    // A full monthly quota would refuse each further file as well, so the run stops there. The
    // count is 2 and not 3 because c.mp4 was never announced, and it is not listed as a failure
    // either.
    QCOMPARE(f.server.count(QStringLiteral("user_video_init")), 2);
    QVERIFY(f.dialog->findChild<QWidget *>(QStringLiteral("myvid_done_view")));
}

void VideoUploadDialogTest::allFailing()
{
    SheetFixture f;
    QVERIFY(f.started);
    f.make();
    f.dialog->chooseLanguage(QStringLiteral("de"));
    f.pick({f.file(QStringLiteral("a.mp4"), 100), f.file(QStringLiteral("b.mp4"), 200)});
    // Unlike the full quota, this refusal does not end the run, so the second file is tried too.
    // With two failures and no file uploaded, the phase is error.
    f.server.on(QStringLiteral("user_video_init"), Reply::fail(QStringLiteral("خطا"), 422));
    QCoro::waitFor(f.dialog->startUpload());
    QCOMPARE(f.dialog->phase(), UploadPhase::error);
    QCOMPARE(f.dialog->failures().size(), 2);
    QVERIFY(f.dialog->errorText());
    QCOMPARE(f.server.count(QStringLiteral("user_video_init")), 2);
}

void VideoUploadDialogTest::cancelThenStartSkipsFinishedFiles()
{
    SheetFixture f;
    QVERIFY(f.started);
    f.make();
    f.dialog->chooseLanguage(QStringLiteral("de"));
    const QString a = f.file(QStringLiteral("a.mp4"), 100);
    const QString b = f.file(QStringLiteral("b.mp4"), 9000000);
    f.pick({a, b});
    // The second file's first chunk is where the learner cancels.
    f.onChunk = [&](const SheetRequest &r) {
        // Id 42 belongs to b.mp4, as a.mp4 was given 41. The cancel therefore comes after the
        // first file has finished and in the middle of the second.
        if (r.queryValue(QStringLiteral("id")) == QLatin1String("42"))
            f.dialog->cancel();
    };
    QCoro::waitFor(f.dialog->startUpload());
    QCOMPARE(f.dialog->phase(), UploadPhase::idle);
    QCOMPARE(f.server.count(QStringLiteral("user_video_finish")), 1);
    QVERIFY(f.dialog->files().first().uploaded);
    QVERIFY(!f.dialog->files().last().uploaded);
    // Starting again sends only the file that did not finish.
    f.onChunk = {};
    QCoro::waitFor(f.dialog->startUpload());
    QCOMPARE(f.dialog->phase(), UploadPhase::done);
    // One request for a.mp4 and two for b.mp4. The cancelled file is announced again from the
    // beginning, while the finished one is skipped.
    QCOMPARE(f.server.count(QStringLiteral("user_video_init")), 3);
    QCOMPARE(f.inits().last().value(QStringLiteral("name")).toString(), QStringLiteral("b.mp4"));
}

void VideoUploadDialogTest::notDismissableWhileUploading()
{
    SheetFixture f;
    QVERIFY(f.started);
    QWidget window;
    window.resize(800, 800);
    window.show();
    UserVideoLimits limits;
    bool finished = false;
    bool result = false;
    // The lambda is a coroutine that captures by reference, so the closure and the locals must
    // live until it has ended. It is therefore a named variable, and the test waits for finished
    // before it returns.
    auto open = [&]() -> QCoro::Task<void> {
        result = co_await showUploadSheet(&window, limits, std::nullopt, QStringLiteral("de"), QStringLiteral("video"));
        finished = true;
    };
    // Runs up to the point where the sheet waits for its result. The overlay is open by then,
    // which is why it can be looked up directly afterwards.
    open();
    QList<ModalOverlay *> overlays = ModalOverlay::openOn(&window);
    QCOMPARE(overlays.size(), 1);
    auto *sheet = overlays.first()->findChild<VideoUploadDialog *>();
    QVERIFY(sheet);
    f.platform.enqueueOpenFilesResult({f.file(QStringLiteral("a.mp4"), 100)});
    QCoro::waitFor(sheet->addPickedFiles());
    sheet->chooseLanguage(QStringLiteral("de"));
    // Holding back the last answer keeps the sheet in the uploading phase for as long as the
    // checks below need.
    f.server.on(QStringLiteral("user_video_finish"), Reply::ok().heldBack());
    // Not awaited, because it cannot end before the held reply is released.
    sheet->startUpload();
    QTRY_COMPARE(f.server.count(QStringLiteral("user_video_finish")), 1);
    QCOMPARE(sheet->phase(), UploadPhase::uploading);
    QTest::keyClick(overlays.first(), Qt::Key_Escape);
    // The point (5, 5) is in the corner of the 800 by 800 window, on the backdrop and outside the
    // sheet.
    QTest::mouseClick(overlays.first(), Qt::LeftButton, {}, QPoint(5, 5));
    QVERIFY(!finished);
    QCOMPARE(ModalOverlay::openOn(&window).size(), 1);
    // The return value is the number of replies let go, so 1 confirms that the finish request was
    // really the one waiting.
    QCOMPARE(f.server.releaseHeld(), 1);
    QTRY_COMPARE(sheet->phase(), UploadPhase::done);
    // Now the backdrop closes it, with the changed flag.
    QTest::keyClick(overlays.first(), Qt::Key_Escape);
    QTRY_VERIFY(finished);
    // The sheet returns true because a video was uploaded, which tells the caller that the list
    // has changed.
    QVERIFY(result);
}

QV_TEST(VideoUploadDialogTest)
#include "video_upload_dialog_test.moc"
