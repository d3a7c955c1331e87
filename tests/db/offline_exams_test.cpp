/*
 * Runs the exam download against a fake API server and checks what ends up in the local store, in
 * the audio folder and in the progress callbacks. The download tests script replies by action name
 * or path, run the download to its end through the fixture, then ask the OfflineExams singleton
 * for counts, file paths and the time of the last download. That singleton outlives a single test,
 * so the fixture resets it on both sides. The remaining tests cover reloading from disk, folder
 * permissions and how a media path becomes a full URL.
 */
#include "core/app_paths.h"
#include "core/pref_store.h"
#include "state/offline_exams.h"
#include "support/qv_test.h"
#include "sync_fixture.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QJsonArray>

using namespace synctest;

namespace {

struct ExamsFixture : ServerDb {
    ExamsFixture()
    {
        OfflineExams::resetInstance();
        // An action without a scripted reply answers with an empty array, so a test scripts only
        // the answers it is about.
        server.setDefault(Reply::ok(QJsonArray{}));
    }
    // This body runs before ServerDb is torn down, so the singleton goes while the base part of
    // the fixture still exists.
    ~ExamsFixture() { OfflineExams::resetInstance(); }
    Outcome<bool> download(QList<QPair<int, int>> *steps = nullptr)
    {
        // The list is passed as a parameter and not captured: a coroutine keeps its parameters in
        // its own frame, while captures live in the lambda object. The pointer may be null;
        // otherwise the list must outlive the run.
        auto task = [](QList<QPair<int, int>> *s) -> QCoro::Task<bool> {
            std::function<void(int, int)> progress = [s](int d, int t) {
                if (s)
                    s->append({d, t});
            };
            co_await OfflineExams::instance().download(std::move(progress));
            co_return true;
        };
        return run(task(steps));
    }
};

// The parent folder has to exist already, since QFile creates no directories. Callers get the path
// from audioDir() first.
void touchFile(const QString &path)
{
    QFile f(path);
    f.open(QIODevice::WriteOnly);
    f.write("x");
}

} // namespace

class OfflineExamsTest : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void emptyAnswerFetchesTheFiveLists();
    void countsOnlyStoredExams();
    void audioFilesAndTheirNames();
    void unreachableServerEndsTheDownload();
    void loadSkipsPartialAndForeignFiles();
    void audioFolderIsPrivate();
    void mediaUrlOrigins_data();
    void mediaUrlOrigins();
};

void OfflineExamsTest::emptyAnswerFetchesTheFiveLists()
{
    ExamsFixture f;
    QVERIFY(f.started);
    f.server.on(QStringLiteral("offline_exams"), Reply::ok(QJsonObject{}));
    QList<QPair<int, int>> steps;
    // An empty offer is a valid answer: the five lists are still fetched, and the download time is
    // set although no exam was stored.
    QVERIFY(!f.download(&steps).failed());
    for (const char *action : {"lesen_quizzes", "listening_exams", "writing_exams", "sprechen_exams", "placement"})
        QCOMPARE(f.server.count(QString::fromLatin1(action)), 1);
    QCOMPARE(steps.size(), 5);
    QCOMPARE(steps.last(), qMakePair(5, 5));
    QCOMPARE(OfflineExams::instance().examCount(), 0);
    QVERIFY(OfflineExams::instance().lastDownloadAt());
}

// Mixes good, missing, duplicate and forbidden answers in one download. None of the refusals may
// fail the whole run; they only lower the count.
void OfflineExamsTest::countsOnlyStoredExams()
{
    ExamsFixture f;
    QVERIFY(f.started);
    f.server.on(QStringLiteral("offline_exams"),
                Reply::ok(QJsonObject{{"lesen_ids", QJsonArray{1, 2}}, {"listening_ids", QJsonArray{3}}, {"families", QJsonArray{"goethe"}}}));
    // Reading exam 2 answers 404, so of the ids 1 and 2 only the first is stored.
    f.server.on(QStringLiteral("lesen_quiz_detail"), [](const qvtest::FakeApiServer::Request &r) {
        return r.queryValue(QStringLiteral("id")) == QLatin1String("2") ? Reply::fail(QStringLiteral("gone"), 404) : Reply::ok();
    });
    f.server.on(QStringLiteral("listening_exam_detail"), Reply::ok());
    // Id 8 is listed twice and one entry has a null id, which leaves one detail request and one
    // stored writing exam.
    f.server.on(QStringLiteral("writing_exams"), Reply::ok(QJsonArray{QJsonObject{{"id", 8}}, QJsonObject{{"id", 8}}, QJsonObject{{"id", QJsonValue()}}}));
    f.server.on(QStringLiteral("writing_exam_detail"), Reply::ok());
    f.server.on(QStringLiteral("sprechen_exams"), Reply::fail(QStringLiteral("no"), 403));
    QList<QPair<int, int>> steps;
    QVERIFY(!f.download(&steps).failed());
    QCOMPARE(OfflineExams::instance().examCount(), 3); // reading 1, listening 3, writing 8
    QCOMPARE(f.server.count(QStringLiteral("writing_exam_detail")), 1);
    // Without a family this list is fetched once, as the previous test shows; the single family
    // here brings it to 4.
    QCOMPARE(f.server.count(QStringLiteral("lesen_quizzes")), 4);
    // The writing detail request is not part of the total: 10 + 2 + 1 = 13.
    QCOMPARE(steps.last(), qMakePair(13, 13)); // 10 lists, 2 reading and 1 listening detail
    const auto sections = f.server.requests(QStringLiteral("lesen_quizzes"));
    // Index 2 relies on the order in which the download sends its section and family requests.
    QCOMPARE(sections[2].queryValue(QStringLiteral("section")), QStringLiteral("lesen"));
    QCOMPARE(sections[2].queryValue(QStringLiteral("family")), QStringLiteral("goethe"));
}

// Files are named after the listening id, not after the name in the URL.
void OfflineExamsTest::audioFilesAndTheirNames()
{
    ExamsFixture f;
    QVERIFY(f.started);
    // One entry per case: an extension that is not kept (M4A), one that is (ogg), a 404, an entry
    // without a URL, and one whose file is already on disk.
    f.server.on(QStringLiteral("offline_exams"),
                Reply::ok(QJsonObject{{"audio", QJsonArray{QJsonObject{{"listening_id", 1}, {"url", "media/a.M4A"}},
                                                          QJsonObject{{"listening_id", 2}, {"url", "assets/b.ogg"}},
                                                          QJsonObject{{"listening_id", 3}, {"url", "/media/gone.mp3"}},
                                                          QJsonObject{{"listening_id", 4}},
                                                          QJsonObject{{"listening_id", 5}, {"url", "/media/kept.wav"}}}}}));
    f.server.onPath(QStringLiteral("/media/a.M4A"), [](const auto &) { return Reply::raw("AAA", 200, "audio/mp4"); });
    f.server.onPath(QStringLiteral("/assets/b.ogg"), [](const auto &) { return Reply::raw("BBB", 200, "audio/ogg"); });
    f.server.onPath(QStringLiteral("/media/gone.mp3"), [](const auto &) { return Reply::raw("x", 404); });
    const QString dir = OfflineExams::instance().audioDir();
    QCOMPARE(dir, AppPaths::supportDir() + QStringLiteral("/exam_audio"));
    touchFile(dir + QStringLiteral("/5.wav"));
    QVERIFY(!f.download().failed());
    OfflineExams &exams = OfflineExams::instance();
    // media/a.M4A is stored as 1.mp3, whereas b.ogg keeps its extension and becomes 2.ogg.
    QCOMPARE(exams.audioFileFor(1), std::optional<QString>(dir + QStringLiteral("/1.mp3")));
    QCOMPARE(exams.audioFileFor(2), std::optional<QString>(dir + QStringLiteral("/2.ogg")));
    QVERIFY(!exams.audioFileFor(3));
    QVERIFY(!exams.audioFileFor(4));
    QCOMPARE(exams.audioFileFor(5), std::optional<QString>(dir + QStringLiteral("/5.wav")));
    // Ids 1, 2 and 5 have a file; 3 got a 404 and 4 had no URL.
    QCOMPARE(exams.audioCount(), 3);

    exams.clear();
    // Checks the path taken earlier, so that no further audioDir() call comes between clear() and
    // this test.
    QVERIFY(!QDir(dir).exists());
    QCOMPARE(exams.audioCount(), 0);
    QVERIFY(!exams.lastDownloadAt());
}

// Unlike a 404 on one exam, a lost connection ends the run with an error. The earlier download's
// time and exam must survive it.
void OfflineExamsTest::unreachableServerEndsTheDownload()
{
    ExamsFixture f;
    QVERIFY(f.started);
    f.server.on(QStringLiteral("offline_exams"), Reply::ok(QJsonObject{{"lesen_ids", QJsonArray{1}}}));
    QVERIFY(!f.download().failed());
    const auto at = OfflineExams::instance().lastDownloadAt();
    QVERIFY(at);
    f.server.on(QStringLiteral("offline_exams"), Reply::ok(QJsonObject{{"lesen_ids", QJsonArray{1, 2}}}));
    f.server.on(QStringLiteral("lesen_quiz_detail"), Reply::drop());
    const auto out = f.download();
    // Status 0 means that no HTTP answer arrived. It differs from the empty optional further down,
    // where the answer arrived but its content was unusable.
    QCOMPARE(statusOf(out.error), std::optional<int>(0));
    QCOMPARE(OfflineExams::instance().lastDownloadAt(), at);
    QCOMPARE(OfflineExams::instance().examCount(), 1);

    f.server.on(QStringLiteral("offline_exams"), Reply::ok(QJsonObject{{"lesen_ids", QJsonArray{"x"}}}));
    const auto malformed = f.download();
    QVERIFY(malformed.failed());
    QVERIFY(!statusOf(malformed.error));
}

// Of the four entries only 12.mp3 counts: the others are an unfinished .part file, a name that is
// not an id, and a directory.
void OfflineExamsTest::loadSkipsPartialAndForeignFiles()
{
    ExamsFixture f;
    const QString dir = OfflineExams::instance().audioDir();
    touchFile(dir + QStringLiteral("/12.mp3"));
    touchFile(dir + QStringLiteral("/13.mp3.part"));
    touchFile(dir + QStringLiteral("/intro.mp3"));
    QDir().mkpath(dir + QStringLiteral("/14"));
    // Dropping the instance forces load() to rebuild its list from the folder, as after a restart.
    OfflineExams::resetInstance();
    QCoro::waitFor(OfflineExams::load());
    QCOMPARE(OfflineExams::instance().audioCount(), 1);
    QCOMPARE(OfflineExams::instance().audioFileFor(12), std::optional<QString>(dir + QStringLiteral("/12.mp3")));
}

void OfflineExamsTest::audioFolderIsPrivate()
{
    ExamsFixture f;
    const QString dir = OfflineExams::instance().audioDir();
    const QFileDevice::Permissions others = QFile::ReadGroup | QFile::WriteGroup | QFile::ExeGroup | QFile::ReadOther
        | QFile::WriteOther | QFile::ExeOther;
    QCOMPARE(QFileInfo(dir).permissions() & others, QFileDevice::Permissions());
    // The owner's execute bit is what allows entering a directory, so the folder must stay usable
    // while group and others get nothing.
    QVERIFY(QFileInfo(dir).permissions().testFlag(QFile::ExeOwner));
}

void OfflineExamsTest::mediaUrlOrigins_data()
{
    QTest::addColumn<QString>("input");
    QTest::addColumn<QString>("expected");
    QTest::newRow("empty") << "" << "";
    QTest::newRow("absolute") << "https://cdn.x.org/a.mp3" << "https://cdn.x.org/a.mp3";
    QTest::newRow("server path") << "uploads/a.MP3" << "https://api.x.org:8443/uploads/a.MP3";
    QTest::newRow("site assets") << "assets/a.ogg" << "https://site.x.org/assets/a.ogg";
    QTest::newRow("site assets with slash") << "/assets/a.ogg" << "https://site.x.org/assets/a.ogg";
    // The path starts with the letters "http" but has no scheme, so testing for that prefix alone
    // would wrongly leave it unchanged.
    QTest::newRow("http-like path is relative") << "httpdocs/a.mp3"
                                                << "https://api.x.org:8443/httpdocs/a.mp3";
    QTest::newRow("https unchanged") << "https://x/a.mp3"
                                     << "https://x/a.mp3";
    QTest::newRow("http unchanged") << "http://x.org/a.mp3"
                                    << "http://x.org/a.mp3";
    QTest::newRow("other scheme is a path") << "ftp://x.org/a.mp3"
                                            << "https://api.x.org:8443/ftp://x.org/a.mp3";
}

void OfflineExamsTest::mediaUrlOrigins()
{
    QFETCH(QString, input);
    QFETCH(QString, expected);
    ApiClient &api = ApiClient::instance();
    const QString base = api.baseUrl(), site = api.siteBaseUrl();
    // Both bases carry a path (/v1/api and /app) that must not show up in the result: only scheme,
    // host and port are used.
    api.setBaseUrl(QStringLiteral("https://api.x.org:8443/v1/api"));
    api.setSiteBaseUrl(QStringLiteral("https://site.x.org/app"));
    const QString got = mediaUrl(input);
    // The bases are restored before the comparison because a failing QCOMPARE returns at once and
    // would leave the shared client changed for the next rows.
    api.setBaseUrl(base);
    api.setSiteBaseUrl(site);
    QCOMPARE(got, expected);
}

QV_TEST(OfflineExamsTest)
#include "offline_exams_test.moc"
