// Screenshots of the library and the upload sheet (build/screens/myvid_*.png) in Persian,
// English and German, dark and light: the four uses, cards in every state, the usage meter, the
// sheet while uploading, continuing and done with a failure.
#include "api/api_test_util.h"
#include "state/app_state.h"
#include "support/fake_plugins.h"
#include "support/qv_test.h"
#include "ui/kit/overlays.h"
#include "ui/theme/palette.h"
#include "videos/my_videos_page_state.h"
#include "videos/screen_window.h"
#include "videos/video_upload_dialog.h"
#include "videos/videos_pages.h"

#include <QGuiApplication>
#include <QJsonArray>
#include <QTemporaryDir>
#include <QVBoxLayout>

using namespace apitest;

namespace {

// Renders pages and sheets against a fake API server and saves a picture of each stage. For each
// language and theme row, screens() registers the server's answers, pushes a page into the
// fixture's window, waits until the page state holds the loaded data, and then takes the shot. The
// upload sheet follows in one shared fixture, where answers are replaced between stages so that
// the upload can be stopped, resumed and completed. Answers have to be registered before the
// request that needs them, and picked files queued before the sheet asks for them.
QJsonObject screenVideo(int id, const char *status, const char *title, QJsonObject extra = {})
{
    extra.insert(QStringLiteral("id"), id);
    extra.insert(QStringLiteral("status"), QString::fromLatin1(status));
    extra.insert(QStringLiteral("title"), QString::fromUtf8(title));
    extra.insert(QStringLiteral("kind"), extra.value(QStringLiteral("kind")).toString(QStringLiteral("video")));
    // A size given by the caller wins over this default. The uploading card depends on that:
    // 8000000 received of its own 20000000 bytes is 40 percent.
    if (!extra.contains(QStringLiteral("size_bytes")))
        extra.insert(QStringLiteral("size_bytes"), 48234567);
    return extra;
}

// One record for each of five statuses. The order matters: screens() expands the card at index 3,
// and the word statistics are keyed to id 14, which is that same ready video. Its parts add up to
// its clips, 5 + 2 + 5 = 12.
QJsonArray screenVideos(const QString &kind)
{
    // Puts the kind into the extras, so screenVideo() finds it there and does not fall back to
    // "video".
    auto k = [&kind](QJsonObject o) {
        o.insert(QStringLiteral("kind"), kind);
        return o;
    };
    return QJsonArray {
        screenVideo(11, "uploading", "Tagesschau — Ausschnitt", k({{"size_bytes", 20000000}, {"received", 8000000}})),
        screenVideo(12, "queued", "Interview mit Anna", k({{"position", 3}, {"duration_sec", 245}})),
        screenVideo(13, "processing", "", k({{"duration_sec", 95}})),
        screenVideo(14, "ready", "Ein Tag in Berlin", k({{"duration_sec", 3725}, {"clips", 12}, {"level", "B1"},
                                                      {"parts", QJsonObject {{"learned", 5}, {"not_learned", 2}, {"new", 5}}}})),
        screenVideo(15, "failed", "Kaputte Datei", k({{"error", "Die Datei hat keine Tonspur."}})),
    };
}

struct ScreenFixture : Fixture {
    explicit ScreenFixture(const QString &lang, bool light)
    {
        videoscreens::openScreenWindow(window, stack, lang, light, QSize(760, 1400));
        server.on(QStringLiteral("user_video_clips"),
                  Reply::ok(QJsonObject {{QStringLiteral("levels"), QJsonObject {{QStringLiteral("A1"), 7}, {QStringLiteral("B1"), 12}}}}));
        // The key is the video id as a string and has to match the ready record in screenVideos().
        server.on(QStringLiteral("user_video_words"),
                  Reply::ok(QJsonObject {{QStringLiteral("videos"), QJsonObject {{QStringLiteral("14"), QJsonObject {{QStringLiteral("known_percent"), 72.4}, {QStringLiteral("new"), 18}}}}}}));
        server.on(QStringLiteral("subcategories"),
                  Reply::ok(QJsonArray {QJsonObject {{"name", "خرید"}, {"name_en", "Shopping"}, {"name_de", "Einkaufen"}, {"count", 12}, {"correct", 5}, {"incorrect", 2}},
                                        QJsonObject {{"name", "سفر"}, {"name_en", "Travel"}, {"name_de", "Reisen"}, {"count", 8}, {"correct", 0}, {"incorrect", 0}}}));
    }
    // Runs before the members are destroyed, so the window is closed while the stack still exists.
    // The stack is declared after the window and therefore goes first; a QWidget deletes the
    // children it still has, which must not happen to a member.
    ~ScreenFixture()
    {
        videoscreens::closeScreenWindow(window);
    }
    QWidget window;
    PageStack stack;
};

} // namespace

class MyVideosScreensTest : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void screens_data();
    void screens();
};

// German has a dark row and no light one. The string literals are stored as QString by QTest,
// which matches the type of the lang column.
void MyVideosScreensTest::screens_data()
{
    QTest::addColumn<QString>("lang");
    QTest::addColumn<bool>("light");
    QTest::newRow("fa") << "fa" << false;
    QTest::newRow("en") << "en" << false;
    QTest::newRow("de") << "de" << false;
    QTest::newRow("fa light") << "fa" << true;
    QTest::newRow("en light") << "en" << true;
}

void MyVideosScreensTest::screens()
{
    QFETCH(QString, lang);
    QFETCH(bool, light);
    // The light rows pass the same names and languages to saveScreenshot() as the dark ones, so
    // this suffix is what tells them apart.
    const QString suffix = light ? QStringLiteral("_light") : QString();
    const QSize tall(760, 1400);
    struct UseCase {
        QString name;
        QString kind;
        bool dictation;
        bool signedIn;
    };
    const QList<UseCase> uses {{QStringLiteral("myvid_shadowing_guest"), QStringLiteral("video"), false, false},
                               {QStringLiteral("myvid_dictation_public"), QStringLiteral("video"), true, true},
                               {QStringLiteral("myvid_shadowing_mine"), QStringLiteral("video"), false, true},
                               {QStringLiteral("myvid_music"), QStringLiteral("music"), false, true},
                               {QStringLiteral("myvid_podcast_empty"), QStringLiteral("podcast"), false, true}};
    // A new fixture for each use keeps the window, the page and the server's answers of one use
    // out of the next.
    for (const UseCase &use : uses) {
        ScreenFixture f(lang, light);
        QVERIFY(f.started);
        if (use.signedIn)
            ApiClient::instance().setToken(QStringLiteral("tok"));
        const QJsonArray videos = use.kind == QLatin1String("podcast") ? QJsonArray() : screenVideos(use.kind);
        // Music gets a monthly limit of 4 with 2 used; the other kinds send 0 there.
        f.server.on(QStringLiteral("user_videos_list"),
                    Reply::ok(QJsonObject {{QStringLiteral("limits"), QJsonObject {{"videos", 10}, {"per_month", use.kind == QLatin1String("music") ? 4 : 0}, {"total_mb", 2048}, {"file_mb", 500}, {"minutes", 30}}},
                                           {QStringLiteral("usage"), QJsonObject {{"active", 5}, {"month", 2}, {"bytes", 187654321}}},
                                           {QStringLiteral("videos"), videos}}));
        auto *page = new MyVideosPage(use.kind, use.dictation);
        f.stack.push(page);
        if (use.name == QLatin1String("myvid_shadowing_mine"))
            page->state()->setTab(QStringLiteral("mine"));
        if (use.signedIn && use.kind == QLatin1String("video") && use.name != QLatin1String("myvid_shadowing_mine"))
            QVERIFY(QTest::qWaitFor([page] { return page->state()->topicsLevel.has_value(); }, 15000));
        // With an empty podcast list the word statistics may stay empty, so the kind check accepts
        // that wait even when it times out. The check is evaluated after the wait, not instead of
        // it. A guest has no list to wait for and waits for the topics.
        if (use.signedIn)
            QVERIFY(QTest::qWaitFor([page] { return page->state()->list.has_value() && !page->state()->wordStats.isEmpty(); }, 15000)
                    || use.kind == QLatin1String("podcast"));
        else
            QVERIFY(QTest::qWaitFor([page] { return page->state()->topicsLevel.has_value(); }, 15000));
        // Index 3 is the ready video. The wait above has already established that the list has a
        // value.
        if (use.name == QLatin1String("myvid_shadowing_mine"))
            page->state()->toggleExpanded(page->state()->list->videos.at(3));
        qvtest::saveScreenshot(&f.window, use.name + suffix, lang, tall);
    }
    // The sheet: uploading, continuing, done with a failure.
    {
        ScreenFixture f(lang, light);
        QVERIFY(f.started);
        qvtest::FakePlatform platform;
        QTemporaryDir dir;
        // Resizing gives the file its length without any media content, which is enough for sizes
        // and offsets.
        auto makeFile = [&dir](const QString &name, qint64 size) {
            QFile file(dir.filePath(name));
            file.open(QIODevice::WriteOnly);
            file.resize(size);
            return dir.filePath(name);
        };
        // These files hold nothing a probe could read, so a short limit keeps each attempt brief.
        // The setting outlives the fixture, hence the 6000 at the end.
        setMediaProbeLimit(std::chrono::milliseconds(20));
        f.server.on(QStringLiteral("user_video_init"), Reply::ok(QJsonObject {{QStringLiteral("id"), 5}}));
        // Holding the answer back freezes the sheet in mid-upload for its picture.
        f.server.on(QStringLiteral("user_video_chunk"), Reply::ok(QJsonObject {{QStringLiteral("received"), 4194304}}).heldBack());
        UserVideoLimits limits;
        limits.fileMb = 500;
        limits.minutes = 30;
        auto *host = new QWidget;
        f.stack.push(host);
        // Takes the first overlay on the window, so an earlier sheet has to be finished before the
        // next one is opened.
        auto open = [&](std::optional<UserVideo> resume) -> VideoUploadDialog * {
            showUploadSheet(host, limits, resume, QStringLiteral("de"), QStringLiteral("video"));
            return ModalOverlay::openOn(&f.window).first()->findChild<VideoUploadDialog *>();
        };
        VideoUploadDialog *sheet = open(std::nullopt);
        platform.enqueueOpenFilesResult({makeFile(QStringLiteral("Berlin_Tag_1.mp4"), 9000000), makeFile(QStringLiteral("Interview.mov"), 3000000)});
        QCoro::waitFor(sheet->addPickedFiles());
        sheet->chooseLanguage(QStringLiteral("de"));
        qvtest::saveScreenshot(&f.window, QStringLiteral("myvid_sheet_form") + suffix, lang, tall);
        // Not awaited: the upload cannot end while its chunk answer is held. The request count
        // below shows that the chunk has reached the server.
        sheet->startUpload();
        QVERIFY(QTest::qWaitFor([&] { return f.server.count(QStringLiteral("user_video_chunk")) == 1; }, 15000));
        qvtest::saveScreenshot(&f.window, QStringLiteral("myvid_sheet_uploading") + suffix, lang, tall);
        // Cancel comes before the release, so the late answer meets an upload that is already
        // cancelled. The handler is replaced first so that a further chunk would not be held as
        // well.
        sheet->cancel();
        f.server.on(QStringLiteral("user_video_chunk"), Reply::ok(QJsonObject {{QStringLiteral("received"), 4194304}}));
        f.server.releaseHeld();
        QVERIFY(QTest::qWaitFor([&] { return sheet->phase() == UploadPhase::idle; }, 15000));
        ModalOverlay::openOn(&f.window).first()->finish();

        // The size equals that of Berlin_Tag_1.mp4, written for the first sheet and picked again
        // here. With 4194304 bytes received, 4805696 remain.
        UserVideo record;
        record.id = 11;
        record.lang = QStringLiteral("de");
        record.sizeBytes = 9000000;
        record.received = 4194304;
        record.status = QStringLiteral("uploading");
        sheet = open(record);
        platform.enqueueOpenFilesResult({dir.filePath(QStringLiteral("Berlin_Tag_1.mp4"))});
        QCoro::waitFor(sheet->addPickedFiles());
        qvtest::saveScreenshot(&f.window, QStringLiteral("myvid_sheet_continue") + suffix, lang, tall);
        ModalOverlay::openOn(&f.window).first()->finish();

        // Confirms whatever arrives: a body of 1000 bytes at offset 0 is answered with 1000.
        f.server.on(QStringLiteral("user_video_chunk"), [](const qvtest::FakeApiServer::Request &r) {
            return Reply::ok(QJsonObject {{QStringLiteral("received"), r.queryValue(QStringLiteral("offset")).toLongLong() + r.body.size()}});
        });
        f.server.on(QStringLiteral("user_video_finish"), Reply::ok(QJsonObject {{QStringLiteral("id"), 5}}));
        // Queued answers are used in order: the first file gets id 6, the second is refused with
        // 403.
        f.server.enqueue(QStringLiteral("user_video_init"), Reply::ok(QJsonObject {{QStringLiteral("id"), 6}}));
        f.server.enqueue(QStringLiteral("user_video_init"),
                         Reply::fail(QStringLiteral("سهمیه‌ی ویدیوی این ماه پر شده است."), 403, QStringLiteral("user_video_month_full")));
        sheet = open(std::nullopt);
        platform.enqueueOpenFilesResult({makeFile(QStringLiteral("a_small.mp4"), 1000), makeFile(QStringLiteral("b_second.mp4"), 2000),
                                         makeFile(QStringLiteral("c_third.mp4"), 3000)});
        QCoro::waitFor(sheet->addPickedFiles());
        sheet->chooseLanguage(QStringLiteral("de"));
        // Can be awaited now, since no chunk is held. The phase is done although one file was
        // refused.
        QCoro::waitFor(sheet->startUpload());
        QCOMPARE(sheet->phase(), UploadPhase::done);
        qvtest::saveScreenshot(&f.window, QStringLiteral("myvid_sheet_done") + suffix, lang, tall);
        setMediaProbeLimit(std::chrono::milliseconds(6000));
    }
}

QV_TEST(MyVideosScreensTest)
#include "my_videos_screens_test.moc"
