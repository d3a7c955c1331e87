// Practice of own video clips against the fake server: the queue, the offline copy standing in,
// thresholds, the done reports (and their queue when the server cannot take them), clip edits
// and the summary.
#include "api/api_test_util.h"
#include "state/outbox.h"
#include "state/app_state.h"
#include "db/local_db.h"
#include "support/fake_plugins.h"
#include "support/qv_test.h"
#include "ui/texts/text_lookup.h"
#include "ui/kit/overlays.h"
#include "ui/theme/palette.h"
#include "videos/video_clip_practice_page.h"
#include "videos/videos_pages.h"

#include <QDir>
#include <QFile>
#include <QJsonArray>
#include <QJsonDocument>
#include <QPlainTextEdit>

using namespace apitest;

namespace practicetest {

// Everything except the level and the whole-video link is derived from id: id 2 gives idx 2, 2000
// to 2900 ms, "Satz 2" and c2.mp4. The tests rely on this when they compare ids and texts. The
// doubted word "Satz" occurs in each generated script, so a clip starts with a doubt list that a
// script edit can clear.
QJsonObject clipJson(int id, const QString &level = QStringLiteral("B2"), int video = 5)
{
    return QJsonObject {{QStringLiteral("id"), id}, {QStringLiteral("video_id"), video}, {QStringLiteral("idx"), id},
                        {QStringLiteral("level"), level}, {QStringLiteral("start_ms"), id * 1000},
                        {QStringLiteral("end_ms"), id * 1000 + 900},
                        {QStringLiteral("script_de"), QStringLiteral("Satz %1").arg(id)},
                        {QStringLiteral("script_en"), QStringLiteral("Sentence %1").arg(id)},
                        {QStringLiteral("script_fa"), QStringLiteral("جمله %1").arg(id)},
                        {QStringLiteral("doubt"), QJsonArray {QStringLiteral("Satz")}},
                        {QStringLiteral("video_url"), QStringLiteral("https://cdn.example/c%1.mp4").arg(id)},
                        {QStringLiteral("full_url"), QStringLiteral("https://cdn.example/v%1.mp4").arg(video)}};
}

// Ids run from 1 to count, so each clip in a reply is distinct. A count of 0 gives an empty array,
// which is still a successful answer and not an error. The reply is fixed in advance and doesn't
// look at the level or language in the request.
Reply clipsOf(int count, const QString &level = QStringLiteral("B2"))
{
    QJsonArray clips;
    for (int i = 1; i <= count; ++i)
        clips.append(clipJson(i, level));
    return Reply::ok(QJsonObject {{QStringLiteral("clips"), clips}});
}

// Opening a QFile for writing does not create missing folders, so the parent path is made first.
// One byte is enough, because the tests look at the path and never play the content.
void makeFile(const QString &path)
{
    QDir().mkpath(QFileInfo(path).absolutePath());
    QFile f(path);
    f.open(QIODevice::WriteOnly);
    f.write("x");
}

// A copy of video 5 with two clips and their files, without the whole video.
void writeCopy()
{
    const QString dir = myVideosDir();
    QJsonArray clips;
    for (int id : {1, 2}) {
        makeFile(dir + QStringLiteral("/5/%1.mp4").arg(id));
        QJsonObject c = clipJson(id);
        // With neither a link to the whole video nor a local file of it, a practice that asks for
        // the whole video has to make do with the clip files.
        c.remove(QStringLiteral("full_url"));
        // The path must match the file made above, as the clip's playable address is later built
        // from this field.
        c.insert(QStringLiteral("file"), dir + QStringLiteral("/5/%1.mp4").arg(id));
        clips.append(c);
    }
    // The index is keyed by the video id as text, so video 5 sits under "5". Saving replaces what
    // the test's index holds, and the page state and loadOfflineClips(5, ...) read it back from
    // there.
    saveOfflineIndex({{QStringLiteral("5"),
                       QJsonObject {{QStringLiteral("video"), QJsonObject {{QStringLiteral("id"), 5}}},
                                    {QStringLiteral("clips"), clips}}}});
}

// The base Fixture is built before this constructor body and destroyed after this destructor body,
// so the fake server is there for the whole life of the page state.
struct PracticeFixture : Fixture {
    PracticeFixture()
    {
        // These singletons outlive a single test, and each data row builds a new fixture. Without
        // the resets a report queued in one row would still be counted in the next.
        LocalDb::resetInstance();
        AppState::resetInstance();
        Outbox::resetInstance();
        ApiClient::instance().setToken(QStringLiteral("tok"));
        // These are the defaults. A test that needs another answer calls server.on again for the
        // same endpoint, and the later reply takes the place of the earlier one.
        server.on(QStringLiteral("user_video_clips"), clipsOf(3));
        server.on(QStringLiteral("user_video_clip_done"), Reply::ok());
        server.on(QStringLiteral("user_video_clip_update"), Reply::ok());
    }
    ~PracticeFixture()
    {
        // The state goes first, while the singletons and the server still exist. Tests that build
        // a whole page never call make(), so the pointer is null there and the delete does
        // nothing.
        delete state;
        Outbox::resetInstance();
        AppState::resetInstance();
    }
    // Waits for the load to end, so callers can read the clips, index and key at once. Anything
    // that should influence the load, such as a replaced reply, an offline copy or a changed base
    // URL, must be set up before this call. The fixture keeps ownership of the returned state, and
    // because it holds one pointer, a test should call this once.
    VideoClipPracticePageState *make(std::optional<QString> level, std::optional<qint64> videoId, bool wholeVideo = false,
                                     bool dictation = false)
    {
        state = new VideoClipPracticePageState(std::move(level), videoId, QStringLiteral("de"), wholeVideo,
                                               QStringLiteral("video"), dictation);
        // The callbacks are set before load() so that messages raised while loading are recorded
        // too. An error toast gets a leading "!", which lets a test compare the text and the kind
        // of toast in one string.
        state->toast = [this](const QString &t, bool error) { toasts << (error ? QStringLiteral("!") : QString()) + t; };
        state->apiError = [this](const std::exception_ptr &) { errors += 1; };
        runVoid(state->load());
        return state;
    }
    QList<QJsonObject> queued() const { return Outbox::instance().load(); }

    // A QPointer turns null if the state is destroyed elsewhere, so the destructor cannot delete
    // it a second time.
    QPointer<VideoClipPracticePageState> state;
    QStringList toasts;
    int errors = 0;
};

} // namespace practicetest

using namespace practicetest;

// Qt Test runs a slot once for each row of the slot with the same name plus "_data". Each test
// function builds its own fixture, so rows do not share state.
class VideoClipPracticeTest : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void queue_data();
    void queue();
    void wholeVideoOfflineUsesClipFiles();
    void threshold_data();
    void threshold();
    void summaryAndReports();
    void doneReportWhenServerCannotTakeIt_data();
    void doneReportWhenServerCannotTakeIt();
    void emptyScriptSendsNothing();
    void onlyEnglishChanged();
    void scriptChangedClearsPersianAndDoubt();
    void toastAfterTheServerAnswered();
    void doubtBoxTokens_data();
    void doubtBoxTokens();
    void emptyQueueShowsPanel();
};

void VideoClipPracticeTest::queue_data()
{
    QTest::addColumn<int>("available");
    QTest::addColumn<int>("queued");
    // A practice round holds at most ten clips: 25 available are cut to 10, while 4 are all used.
    QTest::newRow("25 give 10") << 25 << 10;
    QTest::newRow("4 give 4") << 4 << 4;
}

void VideoClipPracticeTest::queue()
{
    QFETCH(int, available);
    QFETCH(int, queued);
    PracticeFixture f;
    QVERIFY(f.started);
    // This has to replace the default three clips before make(), which loads straight away.
    f.server.on(QStringLiteral("user_video_clips"), clipsOf(available));
    VideoClipPracticePageState *s = f.make(QStringLiteral("B2"), std::nullopt);
    QVERIFY(!s->error);
    QCOMPARE(s->clips->size(), queued);
    // A set drops duplicates, so an equal size proves that no clip was drawn twice. If one of the
    // ten were repeated, the set would hold only nine ids.
    QSet<qint64> ids;
    for (const UserVideoClip &c : *s->clips)
        ids.insert(c.id);
    QCOMPARE(ids.size(), queued);
    const auto request = f.server.last(QStringLiteral("user_video_clips"));
    QCOMPARE(request.queryValue(QStringLiteral("level")), QStringLiteral("B2"));
    QCOMPARE(request.queryValue(QStringLiteral("lang")), QStringLiteral("de"));
    // The position counts from 0, but the exercise key is already 1 after the first load. The key
    // goes up whenever the exercise has to be rebuilt.
    QCOMPARE(s->index, 0);
    QCOMPARE(s->exerciseKey, 1);
}

void VideoClipPracticeTest::wholeVideoOfflineUsesClipFiles()
{
    PracticeFixture f;
    writeCopy();
    // No server and nothing cached.
    ApiClient::instance().setBaseUrl(QStringLiteral("http://127.0.0.1:1/api"));
    VideoClipPracticePageState *s = f.make(std::nullopt, 5, true);
    QVERIFY(!s->error);
    QCOMPARE(s->clips->size(), 2);
    // The whole video is asked for, but the copy has only clip files, so the map must point to a
    // local file. The start time has to go as well: clip 1 begins at 1000 ms in the whole video,
    // while its own file begins at its first sentence.
    const QJsonObject map = s->clips->first().toExerciseMap(true);
    QVERIFY(map.value(QStringLiteral("video_url")).toString().startsWith(QStringLiteral("file:")));
    QVERIFY(!map.contains(QStringLiteral("start_ms")));
}

void VideoClipPracticeTest::threshold_data()
{
    QTest::addColumn<QString>("stored");
    QTest::addColumn<double>("expected");
    QTest::newRow("0.9") << "0.9" << 0.9;
    // A value above the allowed range is not cut down to the limit. It is dropped, and the default
    // for the clip's level is used, just as for text that is not a number.
    QTest::newRow("0.97 is too high") << "0.97" << 0.8;
    QTest::newRow("abc") << "abc" << 0.8;
}

void VideoClipPracticeTest::threshold()
{
    QFETCH(QString, stored);
    QFETCH(double, expected);
    PracticeFixture f;
    // The preference must be fully written before the state is made and reads it, hence the
    // blocking wait.
    QCoro::waitFor(writePrefString(QStringLiteral("qv_shadowing_threshold"), stored));
    VideoClipPracticePageState *s = f.make(std::nullopt, 5);
    // Awaited here explicitly so that the comparison below cannot run before the stored value has
    // arrived.
    QCoro::waitFor(s->readThreshold());
    // The expected fallback of 0.8 holds for level B2, so the level is checked first.
    QCOMPARE(s->currentClip()->level, QStringLiteral("B2"));
    QCOMPARE(s->passThreshold(), expected);
    // The default depends on the level alone: it stays 0.75 for C2 even in the row where 0.9 is
    // stored.
    QCOMPARE(userClipThreshold(QStringLiteral("C2")), 0.75);
}

void VideoClipPracticeTest::summaryAndReports()
{
    PracticeFixture f;
    PageStack stack;
    stack.resize(800, 900);
    // The real page is used here because the summary card and its figures are widgets. The last
    // argument turns on dictation, which is what the reports must name as their mode.
    auto *page = new VideoClipPracticePage(std::nullopt, 5, QStringLiteral("de"), false, QStringLiteral("video"), true);
    stack.push(page);
    stack.show();
    QTRY_VERIFY(page->exercise());
    VideoClipPracticePageState *s = page->state();
    QCOMPARE(s->clips->size(), 3);
    s->clipFinished(true);
    // The page swaps in the next exercise through the event loop. Waiting for a key that starts
    // with "2-" shows that the second exercise has really replaced the first.
    QTRY_VERIFY(page->exercise() && page->exercise()->property("qvKey").toString().startsWith(QStringLiteral("2-")));
    // The last two clips are finished without waiting in between. The state must count them at
    // once, so finished is true right after the third call.
    s->clipFinished(false);
    s->clipFinished(true);
    QVERIFY(s->finished);
    QTRY_VERIFY(page->findChild<QWidget *>(QStringLiteral("summaryCard")));
    auto *card = page->findChild<QWidget *>(QStringLiteral("summaryCard"));
    // Two clips learned out of three is enough for the success colour.
    QCOMPARE(card->property("qvColour").value<QColor>(), appPalette().success);
    QCOMPARE(page->findChild<QLabel *>(QStringLiteral("summaryFigures"))->text(), QStringLiteral("۲ از ۳"));
    // The reports travel in the background and do not hold up the summary, so their number is
    // polled.
    QTRY_COMPARE(f.server.count(QStringLiteral("user_video_clip_done")), 3);
    const auto reports = f.server.requests(QStringLiteral("user_video_clip_done"));
    QList<bool> learned;
    for (const auto &r : reports) {
        learned << r.json().value(QStringLiteral("learned")).toBool();
        QCOMPARE(r.json().value(QStringLiteral("mode")).toString(), QStringLiteral("dictation"));
    }
    // The reports are sent independently and may arrive in a different order from the clips.
    // Sorting puts false before true, so the comparison checks the counts only; the ids below are
    // compared as a set for the same reason.
    std::sort(learned.begin(), learned.end());
    QCOMPARE(learned, (QList<bool> {false, true, true}));
    QSet<qint64> ids;
    for (const auto &r : reports)
        ids.insert(r.json().value(QStringLiteral("clip_id")).toInteger());
    QCOMPARE(ids, (QSet<qint64> {1, 2, 3}));
    delete page;
}

void VideoClipPracticeTest::doneReportWhenServerCannotTakeIt_data()
{
    QTest::addColumn<QString>("failure");
    QTest::addColumn<int>("queued");
    QTest::newRow("no connection") << "offline" << 1;
    QTest::newRow("time-out") << "timeout" << 1;
    QTest::newRow("server trouble") << "500" << 1;
    // A refusal is a final answer, and sending the same report again would not change it, so
    // nothing is queued. The other three rows are failures that may pass, so the report is kept.
    QTest::newRow("refused") << "404" << 0;
}

void VideoClipPracticeTest::doneReportWhenServerCannotTakeIt()
{
    QFETCH(QString, failure);
    QFETCH(int, queued);
    PracticeFixture f;
    VideoClipPracticePageState *s = f.make(std::nullopt, 5);
    // Taken while the queue is in its starting state. A report carries its owner along, so it can
    // be matched with the learner who is current when it is sent.
    const QString owner = Outbox::instance().currentOwner();
    if (failure == QLatin1String("offline")) {
        ApiClient::instance().setBaseUrl(QStringLiteral("http://127.0.0.1:1/api"));
    } else if (failure == QLatin1String("timeout")) {
        // The reply comes after 3000 ms but the client waits only 250 ms for a POST, so the client
        // gives up first and the request counts as failed.
        f.server.on(QStringLiteral("user_video_clip_done"), Reply::ok().delayed(3000));
        ApiClient::Limits limits;
        limits.post = ApiClient::Ms(250);
        ApiClient::instance().setLimits(limits);
    } else {
        // The row's text doubles as the HTTP status: "500" becomes 500 and "404" becomes 404.
        f.server.on(QStringLiteral("user_video_clip_done"), Reply::fail(QStringLiteral("no"), failure.toInt()));
    }
    // The two flags are learned and dictation, so true and false must show up in the queued body
    // as learned = true and mode "shadow".
    runVoid(postClipDone(s->clips->first().id, true, false, owner));
    const QList<QJsonObject> items = f.queued();
    QCOMPARE(items.size(), queued);
    if (queued) {
        QCOMPARE(items.first().value(QStringLiteral("endpoint")).toString(), QStringLiteral("user_video_clip_done"));
        QCOMPARE(items.first().value(QStringLiteral("owner")).toString(), owner);
        const QJsonObject body = items.first().value(QStringLiteral("body")).toObject();
        QCOMPARE(body.value(QStringLiteral("clip_id")).toInteger(), 1);
        QCOMPARE(body.value(QStringLiteral("learned")).toBool(), true);
        QCOMPARE(body.value(QStringLiteral("mode")).toString(), QStringLiteral("shadow"));
    }
    // A report of another learner is neither sent nor queued.
    runVoid(postClipDone(1, true, false, QStringLiteral("u:someone-else")));
    // The failure set up above still applies. In the first three rows a report that was sent would
    // also have been queued and made the count 2, so an unchanged count of 1 covers both.
    QCOMPARE(f.queued().size(), queued);
}

void VideoClipPracticeTest::emptyScriptSendsNothing()
{
    PracticeFixture f;
    VideoClipPracticePageState *s = f.make(std::nullopt, 5);
    // The script is only blanks, which counts as empty although the text is not. The other fields
    // differ from the clip, so the missing request comes from the script check and not from a lack
    // of changes.
    ClipEditAnswer a {true, QStringLiteral("   "), QStringLiteral("x"), QString(), false, QStringLiteral("A1")};
    runVoid(s->saveEdit(*s->currentClip(), a));
    QCOMPARE(f.server.count(QStringLiteral("user_video_clip_update")), 0);
    QCOMPARE(f.toasts, QStringList {QStringLiteral("!") + textFor(QStringLiteral("myvid_clip_text_empty"))});
    // Cancel sends nothing either.
    a.save = false;
    // The script is valid now, so the save flag alone holds the request back.
    a.script = QStringLiteral("Neu");
    runVoid(s->saveEdit(*s->currentClip(), a));
    QCOMPARE(f.server.count(QStringLiteral("user_video_clip_update")), 0);
}

void VideoClipPracticeTest::onlyEnglishChanged()
{
    PracticeFixture f;
    writeCopy();
    VideoClipPracticePageState *s = f.make(std::nullopt, 5);
    // With a saved copy of the video present, the clips come from disk even though the server
    // could answer. The copy therefore has to be written before make().
    QCOMPARE(f.server.count(QStringLiteral("user_video_clips")), 0); // from the copy
    // Taken by value, because saveEdit changes the clip held by the state and the checks below
    // need the old texts.
    const UserVideoClip clip = *s->currentClip();
    const int key = s->exerciseKey;
    // The blanks around the English text must be trimmed before it is sent and stored. The German
    // script is unchanged and the flag after the Persian text is false, so that text must be
    // neither sent nor kept.
    ClipEditAnswer a {true, clip.scriptDe, QStringLiteral(" New English "), QStringLiteral("ignored"), false, QStringLiteral("C1")};
    runVoid(s->saveEdit(clip, a));
    const QJsonObject body = f.server.last(QStringLiteral("user_video_clip_update")).json();
    QCOMPARE(body.value(QStringLiteral("script_en")).toString(), QStringLiteral("New English"));
    QVERIFY(!body.contains(QStringLiteral("script_fa")));
    QCOMPARE(body.value(QStringLiteral("level")).toString(), QStringLiteral("C1"));
    QCOMPARE(body.value(QStringLiteral("id")).toInteger(), clip.id);
    const UserVideoClip after = *s->currentClip();
    QCOMPARE(after.scriptEn, std::optional<QString>(QStringLiteral("New English")));
    QCOMPARE(after.scriptFa, clip.scriptFa);
    QCOMPARE(after.doubt, clip.doubt);
    // The key goes up by one although the position stays the same. That makes the page rebuild the
    // exercise with the edited text.
    QCOMPARE(s->exerciseKey, key + 1);
    // Read back from the saved index, as an edit has to reach the copy on disk as well as the clip
    // in memory. Otherwise the old text would return with the next practice from the copy.
    const UserVideoClip stored = loadOfflineClips(5, std::nullopt, std::nullopt).clips.first();
    QCOMPARE(stored.scriptEn, std::optional<QString>(QStringLiteral("New English")));
    QCOMPARE(stored.scriptFa, clip.scriptFa);
    QCOMPARE(stored.doubt, clip.doubt);
    QCOMPARE(stored.level, QStringLiteral("C1"));
}

void VideoClipPracticeTest::scriptChangedClearsPersianAndDoubt()
{
    PracticeFixture f;
    writeCopy();
    VideoClipPracticePageState *s = f.make(std::nullopt, 5);
    const UserVideoClip clip = *s->currentClip();
    ClipEditAnswer a {true, QStringLiteral("Ganz neu"), clip.scriptEn.value_or(QString()), QString(), false, clip.level};
    runVoid(s->saveEdit(clip, a));
    // The request calls the new text "script", while the clip itself keeps it as script_de.
    QCOMPARE(f.server.last(QStringLiteral("user_video_clip_update")).json().value(QStringLiteral("script")).toString(),
             QStringLiteral("Ganz neu"));
    // The Persian text translated the old sentence, and the doubted word "Satz" does not occur in
    // "Ganz neu". Both must therefore go, in memory and in the saved copy.
    QVERIFY(!s->currentClip()->scriptFa);
    QVERIFY(s->currentClip()->doubt.isEmpty());
    const UserVideoClip stored = loadOfflineClips(5, std::nullopt, std::nullopt).clips.first();
    QCOMPARE(stored.scriptDe, QStringLiteral("Ganz neu"));
    QVERIFY(!stored.scriptFa);
    QVERIFY(stored.doubt.isEmpty());
}

void VideoClipPracticeTest::toastAfterTheServerAnswered()
{
    PracticeFixture f;
    VideoClipPracticePageState *s = f.make(std::nullopt, 5);
    f.server.on(QStringLiteral("user_video_clip_update"), Reply::ok().heldBack());
    const UserVideoClip clip = *s->currentClip();
    ClipEditAnswer a {true, clip.scriptDe, QStringLiteral("E"), QString(), false, clip.level};
    // The task is started but not awaited, since its reply is held back and waiting here would
    // never end. It uses the event loop that QTRY_COMPARE runs.
    auto saving = s->saveEdit(clip, a);
    QTRY_COMPARE(f.server.count(QStringLiteral("user_video_clip_update")), 1);
    // The request has arrived but is unanswered, so a toast at this point would announce a save
    // that might still fail.
    QVERIFY(f.toasts.isEmpty());
    f.server.releaseHeld();
    QTRY_COMPARE(f.toasts, QStringList {textFor(QStringLiteral("myvid_clip_saved"))});
    // A failure shows the error and keeps the clip.
    f.server.on(QStringLiteral("user_video_clip_update"), Reply::fail(QStringLiteral("no"), 400));
    a.scriptEn = QStringLiteral("F");
    runVoid(s->saveEdit(*s->currentClip(), a));
    QCOMPARE(f.errors, 1);
    // "E" was saved by the first edit. The refused "F" must not replace it in memory.
    QCOMPARE(s->currentClip()->scriptEn, std::optional<QString>(QStringLiteral("E")));
}

void VideoClipPracticeTest::doubtBoxTokens_data()
{
    QTest::addColumn<QString>("script");
    QTest::addColumn<QStringList>("tokens");
    // A run of blanks is one token of its own: two spaces stay together as "  " and are not cut to
    // one.
    QTest::newRow("words and blanks") << "Ich  bin" << QStringList {"Ich", "  ", "bin"};
    // Chinese text has no blanks between words, so each character becomes a token that can be
    // marked by itself.
    QTest::newRow("CJK without blanks") << "你好" << QStringList {"你", "好"};
    QTest::newRow("CJK with blanks") << "你 好" << QStringList {"你", " ", "好"};
}

void VideoClipPracticeTest::doubtBoxTokens()
{
    QFETCH(QString, script);
    QFETCH(QStringList, tokens);
    // The leading :: is required, because inside the class the plain name means the test slot and
    // hides the function under test.
    QCOMPARE(::doubtBoxTokens(script), tokens);
    // Joining the tokens must give back the exact script, so no character, blanks included, may be
    // lost or changed.
    QCOMPARE(::doubtBoxTokens(script).join(QString()), script);
}

void VideoClipPracticeTest::emptyQueueShowsPanel()
{
    PracticeFixture f;
    // An empty list is a valid answer. The page has to show its own panel for it, rather than an
    // exercise without a clip.
    f.server.on(QStringLiteral("user_video_clips"), clipsOf(0));
    PageStack stack;
    stack.resize(800, 900);
    auto *page = new VideoClipPracticePage(QStringLiteral("A1"), std::nullopt, QStringLiteral("de"), false,
                                           QStringLiteral("video"), false);
    stack.push(page);
    stack.show();
    QTRY_VERIFY(page->findChild<QWidget *>(QStringLiteral("practiceEmpty")));
    delete page;
}

// The moc include that follows is needed because a class with Q_OBJECT is defined in this .cpp and
// not in a header.
QV_TEST(VideoClipPracticeTest)
#include "video_clip_practice_test.moc"
