// The library against the fake server: the four uses for guests and learners, the poll, the
// stored tab, the level and its topics, failed loads with the offline copies, numbered reloads,
// the card actions and the usage meter.
#include "api/api_test_util.h"
#include "state/app_state.h"
#include "support/qv_test.h"
#include "ui/values/digits.h"
#include "ui/kit/elements.h"
#include "ui/kit/error_views.h"
#include "ui/kit/overlays.h"
#include "videos/my_videos_page_state.h"
#include "videos/user_video_clip.h"
#include "videos/video_card.h"
#include "videos/videos_pages.h"

#include <QDir>
#include <QFile>
#include <QJsonArray>
#include <QJsonDocument>
#include <QLabel>

using namespace apitest;

namespace {

// The title is made from the id, so id 2 gives "Clip 2"; size and clip count are the same for each
// item. The kind defaults to "video", so tests that open the music page and look at their items'
// cards or order pass "music" themselves.
QJsonObject videoItem(int id, const QString &status, const QString &kind = QStringLiteral("video"))
{
    return QJsonObject {{QStringLiteral("id"), id}, {QStringLiteral("title"), QStringLiteral("Clip %1").arg(id)},
                        {QStringLiteral("status"), status}, {QStringLiteral("kind"), kind},
                        {QStringLiteral("size_bytes"), 5000000}, {QStringLiteral("clips"), 4}};
}

// The usage figures are fixed and don't follow the videos passed in: 2 active and 10485760 bytes,
// which is 10 * 1024 * 1024, even for an empty array. The usage meter test relies on that 2.
QJsonObject listData(const QJsonArray &videos, const QJsonObject &limits = {})
{
    QJsonObject l = limits;
    // An empty limits object means "use the defaults", so a test can't send empty limits through
    // this helper. To describe an account without allowance it has to pass explicit zeros.
    if (l.isEmpty())
        l = QJsonObject {{QStringLiteral("videos"), 10}, {QStringLiteral("total_mb"), 1000}, {QStringLiteral("file_mb"), 500},
                         {QStringLiteral("minutes"), 30}};
    return QJsonObject {{QStringLiteral("limits"), l},
                        {QStringLiteral("usage"), QJsonObject {{QStringLiteral("active"), 2}, {QStringLiteral("bytes"), 10485760}}},
                        {QStringLiteral("videos"), videos}};
}

// One more round trip to the server: an answer released before it has been handled by then.
// Every answer on its way, a released held one included, has reached the page.
void roundTrip(qvtest::FakeApiServer &server)
{
    // A QVERIFY that fails in a helper records the failure but returns only from the helper; the
    // calling test goes on with its next line.
    QVERIFY(server.waitDelivered());
}

// A single topic whose count is the caller's choice. The count works as a mark: a test that gives
// each answer its own number can tell from the state's first topic which answer was kept.
QJsonArray topicList(int count)
{
    return QJsonArray {QJsonObject {{QStringLiteral("name"), QStringLiteral("خرید")}, {QStringLiteral("name_de"), QStringLiteral("Einkaufen")},
                                    {QStringLiteral("count"), count}, {QStringLiteral("correct"), 1}, {QStringLiteral("incorrect"), 1}}};
}

// Sets up a learner or a guest with default answers for the library's endpoints, and holds the one
// page under test. Tests that need other answers register them after construction and before
// open(), so that the page's first fetches already meet them.
struct LibraryFixture : Fixture {
    explicit LibraryFixture(bool signedIn = true)
    {
        // The app state is shared by the whole process and carries the current level, so it is
        // reset here and again in the destructor. Otherwise a level chosen in one test would
        // decide which topics the next one loads.
        AppState::resetInstance();
        // The interval is static as well. 40 ms lets a test see several ticks quickly; the
        // destructor puts back 20000 ms for whatever runs afterwards.
        MyVideosPageState::setPollInterval(std::chrono::milliseconds(40));
        if (signedIn)
            ApiClient::instance().setToken(QStringLiteral("tok"));
        server.on(QStringLiteral("user_videos_list"), Reply::ok(listData({videoItem(1, QStringLiteral("ready"))})));
        server.on(QStringLiteral("user_video_clips"),
                  Reply::ok(QJsonObject {{QStringLiteral("levels"), QJsonObject {{QStringLiteral("A1"), 3}}}}));
        server.on(QStringLiteral("user_video_words"), Reply::ok(QJsonObject {{QStringLiteral("videos"), QJsonObject()}}));
        server.on(QStringLiteral("subcategories"), Reply::ok(topicList(4)));
        stack.resize(900, 900);
    }
    ~LibraryFixture()
    {
        MyVideosPageState::setPollInterval(std::chrono::milliseconds(20000));
        // The page goes first, while the stack it was pushed on and the server still exist and
        // before the app state is reset. The pointer is a QPointer, so if a test has already
        // deleted the page it is null here and the delete does nothing.
        delete page;
        AppState::resetInstance();
    }
    // Call it once per fixture: the member remembers only the latest page, and the destructor
    // deletes only that one.
    MyVideosPage *open(const QString &kind, bool dictation = false)
    {
        page = new MyVideosPage(kind, dictation);
        // Both callbacks are set before the page is pushed and before the event loop runs again,
        // so messages caused by server answers land in the fixture's records. They capture the
        // fixture, which therefore has to outlive the page.
        page->state()->toast = [this](const QString &t) { toasts << t; };
        page->state()->apiError = [this](const std::exception_ptr &) { errors += 1; };
        stack.push(page);
        return page;
    }
    // Valid only between open() and the deletion of the page, since it goes through the page
    // pointer without a check.
    MyVideosPageState *state() const { return page->state(); }
    // Searches all descendants by object name and by type, and gives null when nothing matches.
    // The tests use that null as "not shown"; a widget of the right name but another type than W
    // also comes back as null.
    template <typename W = QWidget> W *named(const QString &name) const { return page->findChild<W *>(name); }

    PageStack stack;
    QPointer<MyVideosPage> page;
    QStringList toasts;
    int errors = 0;
};

} // namespace

// Qt Test runs each private slot as a test, except that a slot ending in _data supplies the rows
// for its namesake. Each row calls the test function anew and so gets its own fixture.
class MyVideosPageTest : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void guestUses_data();
    void guestUses();
    void pollOnlyWhileSomethingWaits_data();
    void pollOnlyWhileSomethingWaits();
    void storedTab_data();
    void storedTab();
    void levelWhileOldTopicsLoad();
    void sameLevelAgain();
    void failedFirstLoadShowsOfflineCopies();
    void failedReloadKeepsTheList();
    void olderReloadLoses();
    void cardActions_data();
    void cardActions();
    void meterWithoutAllowance();
};

void MyVideosPageTest::guestUses_data()
{
    QTest::addColumn<QString>("kind");
    QTest::addColumn<bool>("dictation");
    QTest::addColumn<bool>("levelBar");
    QTest::addColumn<bool>("publicPart");
    QTest::newRow("music") << "music" << false << false << false;
    QTest::newRow("podcast") << "podcast" << false << false << false;
    QTest::newRow("shadowing") << "video" << false << true << true;
    QTest::newRow("dictation") << "video" << true << true << true;
}

// Opens the page without a token. Shadowing and dictation offer a guest the level bar and the
// public topics; music and podcast offer neither. Tabs, upload and the learner's topic results
// must be missing in all four, and the private list must never be requested.
void MyVideosPageTest::guestUses()
{
    QFETCH(QString, kind);
    QFETCH(bool, dictation);
    QFETCH(bool, levelBar);
    QFETCH(bool, publicPart);
    LibraryFixture f(false);
    QVERIFY(f.started);
    f.open(kind, dictation);
    if (publicPart)
        QTRY_VERIFY(f.named(QStringLiteral("myvid_topic")));
    // The cast to bool compares presence with the expected column, so one line checks both "shown"
    // and "not shown".
    QCOMPARE(bool(f.named(QStringLiteral("myvid_level_bar"))), levelBar);
    QCOMPARE(bool(f.named(QStringLiteral("myvid_public"))), publicPart);
    QVERIFY(!f.named(QStringLiteral("myvid_tabs")));
    QVERIFY(!f.named(QStringLiteral("myvid_upload")));
    QVERIFY(!f.named(QStringLiteral("myvid_topics_result")));
    QCOMPARE(f.server.count(QStringLiteral("user_videos_list")), 0);
}

void MyVideosPageTest::pollOnlyWhileSomethingWaits_data()
{
    QTest::addColumn<QString>("status");
    QTest::addColumn<QString>("kind");
    QTest::addColumn<bool>("polls");
    QTest::newRow("a queued song keeps the video page polling") << "queued" << "music" << true;
    QTest::newRow("processing") << "processing" << "video" << true;
    QTest::newRow("all ready") << "ready" << "video" << false;
    QTest::newRow("uploading is not waited for") << "uploading" << "video" << false;
}

// The list always holds a ready video plus one whose status and kind vary by row, so the decision
// to poll has to come from the whole list and not from its first entry or from the page's own
// kind.
void MyVideosPageTest::pollOnlyWhileSomethingWaits()
{
    QFETCH(QString, status);
    QFETCH(QString, kind);
    QFETCH(bool, polls);
    LibraryFixture f;
    QVERIFY(f.started);
    f.server.on(QStringLiteral("user_videos_list"),
                Reply::ok(listData({videoItem(1, QStringLiteral("ready")), videoItem(2, status, kind)})));
    // A guest opening does not poll the list; a learner's one waits on its fetches, then on ticks.
    f.open(QStringLiteral("video"));
    QTRY_VERIFY(f.state()->list);
    // Waiting for the words request as well lets the opening fetches go out before requests are
    // counted.
    QTRY_VERIFY(f.server.count(QStringLiteral("user_video_words")) >= 1);
    if (polls) {
        // One request is the opening load, so three mean at least two ticks have fetched: polling
        // goes on after its first round.
        QTRY_VERIFY(f.server.count(QStringLiteral("user_videos_list")) >= 3);
    } else {
        // Ten poll periods go by on the topics of other levels, asked one after another.
        for (const char *level : {"A2", "B1", "A1", "A2", "B1"}) {
            // Each level differs from the one before it, because choosing the current level again
            // sends no request and there would be nothing to wait for.
            f.state()->selectLevel(QString::fromLatin1(level));
            QTRY_COMPARE(f.state()->topicsLevel.value_or(QString()), QString::fromLatin1(level));
        }
        // Only the opening load may have asked for the list.
        QCOMPARE(f.server.count(QStringLiteral("user_videos_list")), 1);
    }
    // Holds for all rows, the quiet ones too: the poll stays active and a tick simply doesn't
    // fetch when nothing is waiting.
    QVERIFY(f.state()->pollActive());
    // Taken before the delete, since state() can't be called afterwards. The state has to die with
    // its page, or its poll would go on without one.
    QPointer<MyVideosPageState> state(f.state());
    delete f.page;
    QVERIFY(!state);
}

// Shadowing and dictation remember their tab under separate keys. The third row stores "mine"
// under the shadowing key and opens dictation, which must ignore it and fall back to "public".
void MyVideosPageTest::storedTab_data()
{
    QTest::addColumn<bool>("dictation");
    QTest::addColumn<QString>("key");
    QTest::addColumn<QString>("stored");
    QTest::addColumn<QString>("tab");
    QTest::newRow("shadowing mine") << false << "qv_myvid_tab" << "mine" << "mine";
    QTest::newRow("dictation mine") << true << "qv_hoeren_tab" << "mine" << "mine";
    QTest::newRow("other key stays public") << true << "qv_myvid_tab" << "mine" << "public";
    QTest::newRow("public") << false << "qv_myvid_tab" << "public" << "public";
}

void MyVideosPageTest::storedTab()
{
    QFETCH(bool, dictation);
    QFETCH(QString, key);
    QFETCH(QString, stored);
    QFETCH(QString, tab);
    LibraryFixture f;
    QVERIFY(f.started);
    // The preference has to be written in full before the page opens and reads it; waitFor runs
    // the event loop until the write is done.
    QCoro::waitFor(writePrefString(key, stored));
    f.open(QStringLiteral("video"), dictation);
    QTRY_VERIFY(f.state()->list);
    QCOMPARE(f.state()->tab, tab);
    QCOMPARE(bool(f.named(QStringLiteral("myvid_upload"))), tab == QLatin1String("mine"));
    f.state()->setTab(QStringLiteral("public"));
    // Switching from "mine" stores "public" under the page's own key. When the tab is "public"
    // already, nothing is written: the last row still finds its stored value, and the third finds
    // its dictation key empty. That row also relies on preferences not surviving from the second
    // row, which left "public" under the same key.
    QCOMPARE(QCoro::waitFor(readPrefString(dictation ? QStringLiteral("qv_hoeren_tab") : QStringLiteral("qv_myvid_tab")))
                 .value_or(QString()),
             tab == QLatin1String("mine") ? QStringLiteral("public") : (key == QLatin1String("qv_myvid_tab") && !dictation ? stored : QString()));
}

// Topics for A1 are requested first but answered last. The counts tell the answers apart: 9 for
// A1, 5 for any other level.
void MyVideosPageTest::levelWhileOldTopicsLoad()
{
    LibraryFixture f;
    QVERIFY(f.started);
    f.server.on(QStringLiteral("subcategories"), [](const qvtest::FakeApiServer::Request &r) {
        const bool old = r.queryValue(QStringLiteral("level")) == QLatin1String("A1");
        const Reply reply = Reply::ok(topicList(old ? 9 : 5));
        return old ? reply.heldBack() : reply;
    });
    // Set before open(), because the page takes its starting level from the app state.
    AppState::instance().setCurrentLevel(QStringLiteral("A1"));
    f.open(QStringLiteral("video"));
    QCOMPARE(f.state()->level, QStringLiteral("A1"));
    f.state()->selectLevel(QStringLiteral("A2"));
    QTRY_COMPARE(f.state()->topicsLevel.value_or(QString()), QStringLiteral("A2"));
    // Both requests must have reached the server before the release; otherwise there might be no
    // held answer yet to let go.
    QTRY_COMPARE(f.server.count(QStringLiteral("subcategories")), 2);
    // The late answer for A1 arrives and is dropped.
    QCOMPARE(f.server.releaseHeld(), 1);
    // Without this wait the checks below could pass simply because the A1 answer had not reached
    // the page yet.
    roundTrip(f.server);
    QCOMPARE(f.state()->topicsLevel.value_or(QString()), QStringLiteral("A2"));
    QCOMPARE(f.state()->topics->first().n, 5);
    // Choosing a level on the page also changes it for the whole app.
    QCOMPARE(AppState::instance().currentLevel(), QStringLiteral("A2"));
}

// Choosing the level already shown must neither fetch again nor clear the topics on screen.
void MyVideosPageTest::sameLevelAgain()
{
    LibraryFixture f;
    QVERIFY(f.started);
    f.open(QStringLiteral("video"));
    QTRY_VERIFY(f.state()->topicsLevel);
    const QString level = f.state()->level;
    f.state()->selectLevel(level);
    QCOMPARE(f.server.count(QStringLiteral("subcategories")), 1);
    QVERIFY(f.state()->topics);
    QCOMPARE(AppState::instance().currentLevel(), level);
}

void MyVideosPageTest::failedFirstLoadShowsOfflineCopies()
{
    LibraryFixture f;
    QVERIFY(f.started);
    f.server.on(QStringLiteral("user_videos_list"), Reply::fail(QStringLiteral("boom"), 500));
    // Two copies, of a song and of a video: both are listed on the podcast page.
    QDir().mkpath(myVideosDir());
    const QJsonObject index {
        {QStringLiteral("3"), QJsonObject {{QStringLiteral("video"), QJsonObject {{QStringLiteral("id"), 3}, {QStringLiteral("status"), QStringLiteral("ready")}}}}},
        {QStringLiteral("8"), QJsonObject {{QStringLiteral("video"), QJsonObject {{QStringLiteral("id"), 8}, {QStringLiteral("status"), QStringLiteral("ready")}}}}},
    };
    // The index is keyed by the video id as text. Entries with only an id and a status are enough
    // for a card.
    saveOfflineIndex({{QStringLiteral("3"), index.value(QStringLiteral("3")).toObject()},
                      {QStringLiteral("8"), index.value(QStringLiteral("8")).toObject()}});
    f.open(QStringLiteral("podcast"));
    QTRY_VERIFY(f.state()->error);
    QTRY_VERIFY(f.named<ErrorView>(QStringLiteral("myvid_error")));
    QVERIFY(f.named(QStringLiteral("videoCard_8")));
    QVERIFY(f.named(QStringLiteral("videoCard_3")));
    // Offline cards have no menu.
    QVERIFY(!f.named(QStringLiteral("videoCard_8"))->findChild<QWidget *>(QStringLiteral("myvid_menu")));
    // The copies were saved as 3, then 8, and are listed the other way round, so the order comes
    // from the page and not from the index.
    QCOMPARE(f.state()->offlineVideos.first().id, 8);
}

// The error view is for a page with nothing to show. Once a list has loaded, a failed reload
// records the error but leaves the list and the usage meter in place.
void MyVideosPageTest::failedReloadKeepsTheList()
{
    LibraryFixture f;
    QVERIFY(f.started);
    f.open(QStringLiteral("music"));
    QTRY_VERIFY(f.state()->list);
    // Changed only after the first load has succeeded, so that just the reload below meets the
    // 503.
    f.server.on(QStringLiteral("user_videos_list"), Reply::fail(QStringLiteral("boom"), 503));
    QCoro::waitFor(f.state()->reload());
    QVERIFY(f.state()->error);
    QVERIFY(f.state()->list);
    QVERIFY(!f.named(QStringLiteral("myvid_error")));
    QVERIFY(f.named(QStringLiteral("myvid_usage")));
}

void MyVideosPageTest::olderReloadLoses()
{
    LibraryFixture f;
    QVERIFY(f.started);
    f.open(QStringLiteral("music"));
    QTRY_VERIFY(f.state()->list);
    // The first reload's answer comes late and holds an older list.
    f.server.enqueue(QStringLiteral("user_videos_list"),
                     Reply::ok(listData({videoItem(1, QStringLiteral("ready"), QStringLiteral("music"))})).heldBack());
    f.server.enqueue(QStringLiteral("user_videos_list"),
                     Reply::ok(listData({videoItem(2, QStringLiteral("ready"), QStringLiteral("music"))})));
    // A QCoro task starts running when it is called, and dropping the returned task doesn't cancel
    // it. Not waiting here is needed, as the answer is held back and a wait would not end.
    f.state()->reload();
    // Counts the opening load plus the first reload. Queued answers are handed out in order, so
    // the first reload must have taken the held one before the second is sent; otherwise the two
    // could swap answers.
    QTRY_COMPARE(f.server.count(QStringLiteral("user_videos_list")), 2);
    QCoro::waitFor(f.state()->reload());
    QCOMPARE(f.state()->list->videos.first().id, 2);
    QCOMPARE(f.server.releaseHeld(), 1);
    roundTrip(f.server);
    // Video 2 came with the newer reload and must still be there after the older answer with video
    // 1 has arrived.
    QCOMPARE(f.state()->list->videos.first().id, 2);
}

void MyVideosPageTest::cardActions_data()
{
    QTest::addColumn<QString>("action");
    QTest::addColumn<QString>("endpoint");
    QTest::addColumn<bool>("fails");
    QTest::newRow("rename") << "rename" << "user_video_rename" << false;
    QTest::newRow("rename refused") << "rename" << "user_video_rename" << true;
    QTest::newRow("level to auto") << "level" << "user_video_level" << false;
    QTest::newRow("delete removes the copy") << "delete" << "user_video_delete" << false;
    QTest::newRow("delete refused keeps the copy") << "delete" << "user_video_delete" << true;
}

// Runs one card action from request to result. A success gives one toast and a fresh list; a
// refusal gives one error, no toast, and leaves the offline copy alone.
void MyVideosPageTest::cardActions()
{
    QFETCH(QString, action);
    QFETCH(QString, endpoint);
    QFETCH(bool, fails);
    LibraryFixture f;
    QVERIFY(f.started);
    f.server.on(QStringLiteral("user_videos_list"), Reply::ok(listData({videoItem(1, QStringLiteral("ready"), QStringLiteral("music"))})));
    // The server answers only when the test lets it: no toast before.
    f.server.on(endpoint, (fails ? Reply::fail(QStringLiteral("nein"), 422) : Reply::ok()).heldBack());
    // The folder and the index entry together make up the offline copy of video 1; both are
    // checked after a delete.
    QDir().mkpath(myVideosDir() + QStringLiteral("/1"));
    saveOfflineIndex({{QStringLiteral("1"), QJsonObject {{QStringLiteral("video"), QJsonObject {{QStringLiteral("id"), 1}}}}}});
    f.open(QStringLiteral("music"));
    QTRY_VERIFY(f.state()->list);
    // Coroutines stand in for the dialogs and answer at once. The blanks around the title are
    // deliberate: "  Neu  " must reach the server as "Neu".
    f.state()->askTitle = [](UserVideo) -> QCoro::Task<std::optional<QString>> { co_return QStringLiteral("  Neu  "); };
    f.state()->askDelete = [](UserVideo) -> QCoro::Task<bool> { co_return true; };
    // A copy, not a reference: a successful action reloads the list, which would replace the
    // element referred to.
    const UserVideo video = f.state()->list->videos.first();
    if (action == QLatin1String("rename"))
        f.state()->renameVideo(video);
    else if (action == QLatin1String("level"))
        f.state()->changeLevel(video, QStringLiteral("auto"));
    else
        f.state()->confirmDelete(video);
    // The request has to be at the server before the toast check means anything, and before there
    // is an answer to release.
    QTRY_COMPARE(f.server.count(endpoint), 1);
    QVERIFY(f.toasts.isEmpty());
    // Noted before the release, so that any list request beyond this number is the reload that
    // follows success.
    const int lists = f.server.count(QStringLiteral("user_videos_list"));
    QCOMPARE(f.server.releaseHeld(), 1);
    if (fails) {
        QTRY_COMPARE(f.errors, 1);
        QVERIFY(f.toasts.isEmpty());
    } else {
        QTRY_COMPARE(f.toasts.size(), 1);
        QTRY_VERIFY(f.server.count(QStringLiteral("user_videos_list")) > lists);
    }
    const QJsonObject body = f.server.last(endpoint).json();
    QCOMPARE(body.value(QStringLiteral("id")).toInt(), 1);
    if (action == QLatin1String("rename"))
        QCOMPARE(body.value(QStringLiteral("title")).toString(), QStringLiteral("Neu"));
    // "auto" goes out as an explicit null. The key must be present, so leaving the level out of
    // the body doesn't pass.
    if (action == QLatin1String("level"))
        QVERIFY(body.contains(QStringLiteral("level")) && body.value(QStringLiteral("level")).isNull());
    if (action == QLatin1String("delete")) {
        // The column serves as the expected value too: index entry and folder are still there
        // exactly when the server refused the delete.
        QCOMPARE(readOfflineIndex().contains(QStringLiteral("1")), fails);
        QCOMPARE(QDir(myVideosDir() + QStringLiteral("/1")).exists(), fails);
    }
}

// With totals of zero the bars have nothing to divide by. 2 of 0 videos and 10485760 bytes of 0 MB
// must both give a bar at 0.0, while the label still shows the real count.
void MyVideosPageTest::meterWithoutAllowance()
{
    LibraryFixture f;
    QVERIFY(f.started);
    f.server.on(QStringLiteral("user_videos_list"),
                Reply::ok(listData({}, QJsonObject {{QStringLiteral("per_month"), 0}, {QStringLiteral("videos"), 0},
                                                    {QStringLiteral("total_mb"), 0}})));
    // Set before the page is built, so that the label and the countOfTotal() text it is compared
    // with are made in the same language.
    setUiLanguageCode(QStringLiteral("en"));
    f.open(QStringLiteral("music"));
    QTRY_VERIFY(f.named(QStringLiteral("myvid_usage")));
    QCOMPARE(f.named<QLabel>(QStringLiteral("myvid_usage_first_value"))->text(), countOfTotal(2, 0));
    QCOMPARE(f.named<ProgressBar>(QStringLiteral("myvid_usage_first_bar"))->value(), 0.0);
    QCOMPARE(f.named<ProgressBar>(QStringLiteral("myvid_usage_storage_bar"))->value(), 0.0);
    // The list is empty as well, so the meter and the empty notice have to appear together.
    QVERIFY(f.named(QStringLiteral("myvid_empty")));
}

// The moc include after this line is needed because the Q_OBJECT class is declared in a .cpp and
// not in a header.
QV_TEST(MyVideosPageTest)
#include "my_videos_page_test.moc"
