// The watch page: which sentence is current and shown, the sentence buttons and loops on the fake
// player, the switches, and the load from the copy or the server with its failures.
#include "api/api_test_util.h"
#include "state/app_state.h"
#include "core/platform/video_player.h"
#include "db/local_db.h"
#include "support/fake_plugins.h"
#include "support/qv_test.h"
#include "ui/texts/text_lookup.h"
#include "ui/kit/app_bar.h"
#include "ui/kit/error_views.h"
#include "ui/kit/overlays.h"
#include "videos/video_watch_page.h"
#include "videos/videos_pages.h"

#include <QDir>
#include <QFile>
#include <QJsonArray>
#include <QJsonDocument>
#include <QLabel>
#include <QUrl>

using namespace apitest;

namespace watchtest {

// The sentence index equals the id, and the video id 5 matches the page state that the fixture
// creates.
UserVideoClip clipOf(qint64 id, qint64 start, qint64 end, const QString &script = QStringLiteral("Guten Tag"))
{
    UserVideoClip c;
    c.id = id;
    c.videoId = 5;
    c.idx = id;
    c.startMs = start;
    c.endMs = end;
    c.scriptDe = script;
    return c;
}

// Three sentences: 200–2000, 4000–6000 (a gap of 2 s), 6100–8000.
QList<UserVideoClip> threeClips()
{
    // Tests of the free functions expect list positions, tests of the loop expect ids: position 0
    // is id 1, position 1 is id 2, position 2 is id 3.
    return {clipOf(1, 200, 2000), clipOf(2, 4000, 6000, QStringLiteral("Das ist neu, ja")), clipOf(3, 6100, 8000)};
}

// The keys are lower case without punctuation, while the tests ask for "Neu", "Tag!" and "neu,". A
// lookup only succeeds if the word is brought into that form first.
VideoWords newWords()
{
    VideoWords w;
    w.supported = true;
    w.words.insert(QStringLiteral("neu"), QStringLiteral("new"));
    w.words.insert(QStringLiteral("tag"), QStringLiteral("learning"));
    return w;
}

// An empty full leaves out full_url and keeps the sentence's own video_url, which gives the case
// of sentences without an address for the whole video.
QJsonObject serverClip(int id, int start, int end, const QString &full = QStringLiteral("https://cdn.example/v5.mp4"))
{
    QJsonObject c {{QStringLiteral("id"), id}, {QStringLiteral("video_id"), 5}, {QStringLiteral("idx"), id},
                   {QStringLiteral("start_ms"), start}, {QStringLiteral("end_ms"), end},
                   {QStringLiteral("script_de"), QStringLiteral("Satz %1").arg(id)},
                   {QStringLiteral("video_url"), QStringLiteral("https://cdn.example/c%1.mp4").arg(id)}};
    if (!full.isEmpty())
        c.insert(QStringLiteral("full_url"), full);
    return c;
}

Reply clipsReply(const QJsonArray &clips) { return Reply::ok(QJsonObject {{QStringLiteral("clips"), clips}}); }

// Creates the folders and a one-byte file. The fake player does not decode it, so only its
// existence and its place matter.
void touchFile(const QString &path)
{
    QDir().mkpath(QFileInfo(path).absolutePath());
    QFile f(path);
    f.open(QIODevice::WriteOnly);
    f.write("x");
}

struct WatchFixture : Fixture {
    // Starts each test with fresh singletons, a token and default answers for words and sentences.
    // A test may put its own answers in place before it loads the page.
    WatchFixture()
    {
        LocalDb::resetInstance();
        AppState::resetInstance();
        ApiClient::instance().setToken(QStringLiteral("tok"));
        // "satz" is marked new because the server's sentences read "Satz 1", "Satz 2" and so on.
        server.on(QStringLiteral("user_video_words"),
                  Reply::ok(QJsonObject {{QStringLiteral("supported"), true},
                                         {QStringLiteral("words"), QJsonObject {{QStringLiteral("satz"), QStringLiteral("new")}}}}));
        // Sent as 2, 1, 3 so that a page which keeps the server's order can be told from one that
        // sorts.
        server.on(QStringLiteral("user_video_clips"),
                  clipsReply({serverClip(2, 4000, 6000), serverClip(1, 200, 2000), serverClip(3, 6100, 8000)}));
    }
    ~WatchFixture()
    {
        // The state has to go while the fake platform still exists. This body runs before the
        // members are destroyed, and the QPointer is null if the state was already deleted, which
        // makes the delete a no-op.
        delete state;
        AppState::resetInstance();
    }
    // A state loaded to the end (player made and playing).
    VideoWatchPageState *loaded()
    {
        state = new VideoWatchPageState(5);
        auto loading = state->load();
        // Also returns when the load failed, so a test has to check player or error before it goes
        // on. Waiting for the player alone would run the failure tests into the 5 s limit.
        if (!QTest::qWaitFor([this] { return state->player || state->error; }, 5000))
            QTest::qFail("the page neither made its player nor failed", __FILE__, __LINE__);
        return state;
    }
    // The id in the first setSource call, which events must carry to reach the page's player. 0
    // means that no source has been set.
    int playerId() const
    {
        for (const auto &c : platform.videoCalls())
            if (c.method == QLatin1String("setSource"))
                return c.id;
        return 0;
    }
    // Reports a position as the platform would and waits until the player has taken it in, because
    // the event arrives through the event loop. It needs a state with a player. The sentence logic
    // has seen the report only after this returns.
    void moveTo(qint64 ms, const QString &playing = QStringLiteral("playing"))
    {
        platform.emitVideoEvent(playerId(), playing, QVariantMap {{QStringLiteral("position"), ms}, {QStringLiteral("duration"), 9000}});
        QTRY_COMPARE(state->player->position(), ms);
    }
    // The target of each jump the platform was asked for, in call order. Jumps the page skipped do
    // not appear, so the list's length counts the loop's returns.
    QList<qint64> seeks() const
    {
        QList<qint64> out;
        for (const auto &c : platform.videoCalls())
            if (c.method == QLatin1String("seek"))
                out << c.args.value(QStringLiteral("position")).toLongLong();
        return out;
    }

    qvtest::FakePlatform platform;
    // Stays null in tests that build a state on the stack or leave it to a page. The fixture
    // deletes only what is set here.
    QPointer<VideoWatchPageState> state;
};

} // namespace watchtest

using namespace watchtest;

// Rows come from the _data slot of the same name. Tests of the free functions need no server or
// player, while the others build a WatchFixture of their own and drive the player by reported
// positions.
class VideoWatchPageTest : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void currentClip_data();
    void currentClip();
    void cue_data();
    void cue();
    void translation_data();
    void translation();
    void wordStyle_data();
    void wordStyle();
    void mediaSource_data();
    void mediaSource();
    void loadsFromServerSorted();
    void buttons_data();
    void buttons();
    void loopCycle();
    void loopThreeThenNext();
    void loopOffStopsAtOnce();
    void loopStepsAtTheReport();
    void loopMeetsTheEndBetweenReports_data();
    void loopMeetsTheEndBetweenReports();
    void positionSteps();
    void switchesWritePreferences();
    void storedPreferences();
    void copyWithoutWholeVideoLoadsFromServer();
    void copyWithWholeVideoPlaysLocally();
    void loadFailures_data();
    void loadFailures();
    void closedDuringInitialisation();
    void failingWordsHideChipAndLegend();
    void pageShowsCueAndHidden();
};

// A sentence becomes current 300 ms before its start and stays so until the next one does. The
// second starts at 4000, so 3700 already belongs to it and 3699 still to the first. After the last
// sentence's end at 8000 that one stays current.
void VideoWatchPageTest::currentClip_data()
{
    QTest::addColumn<qint64>("position");
    QTest::addColumn<int>("expected"); // -1: none
    QTest::newRow("at 0 the first clip at 200 is current") << qint64(0) << 0;
    QTest::newRow("in the gap the first stays") << qint64(3000) << 0;
    QTest::newRow("300 ms before the second") << qint64(3700) << 1;
    QTest::newRow("just before that") << qint64(3699) << 0;
    QTest::newRow("last") << qint64(9000) << 2;
}

void VideoWatchPageTest::currentClip()
{
    QFETCH(qint64, position);
    QFETCH(int, expected);
    const std::optional<int> got = currentClipAt(threeClips(), position);
    QCOMPARE(got.value_or(-1), expected);
    // A sentence starting at 500 is current from 200 on, so at 100 there is none, not even the
    // first.
    QList<UserVideoClip> late = {clipOf(1, 500, 900)};
    QVERIFY(!currentClipAt(late, 100));
}

// Positions are measured against the first sentence, 200 to 2000. "always" reaches 300 ms past the
// end, so 2300 shows it and 2301 does not. "after" opens 150 ms before the end, at 1850, and holds
// through the gap until the next sentence becomes current at 3700.
void VideoWatchPageTest::cue_data()
{
    QTest::addColumn<int>("mode");
    QTest::addColumn<qint64>("position");
    QTest::addColumn<bool>("playing");
    QTest::addColumn<int>("expected");
    const int always = int(SubtitleMode::always), paused = int(SubtitleMode::paused), after = int(SubtitleMode::after),
              newOnly = int(SubtitleMode::newOnly);
    QTest::newRow("always in the sentence") << always << qint64(1000) << true << 0;
    QTest::newRow("always 300 after the end") << always << qint64(2300) << true << 0;
    QTest::newRow("always 301 after the end") << always << qint64(2301) << true << -1;
    QTest::newRow("always in the gap") << always << qint64(3000) << true << -1;
    QTest::newRow("after: before the end") << after << qint64(1849) << true << -1;
    QTest::newRow("after: 150 before the end") << after << qint64(1850) << true << 0;
    QTest::newRow("after: in the gap") << after << qint64(3600) << true << 0;
    QTest::newRow("after: next clip current") << after << qint64(3700) << true << -1;
    QTest::newRow("paused while playing") << paused << qint64(1000) << true << -1;
    QTest::newRow("paused, paused") << paused << qint64(1000) << false << 0;
    // Pausing does not widen the reach: 3000 is more than 300 ms past the end, so nothing is shown
    // here either.
    QTest::newRow("paused, out of reach") << paused << qint64(3000) << false << -1;
    // "Tag" in this sentence is only being learned, and that does not count as new.
    QTest::newRow("new only: no new word") << newOnly << qint64(1000) << true << -1;
    // The word stands before a comma in "Das ist neu, ja" and still has to be found under "neu".
    QTest::newRow("new only: 'neu,' is new") << newOnly << qint64(4500) << true << 1;
}

void VideoWatchPageTest::cue()
{
    QFETCH(int, mode);
    QFETCH(qint64, position);
    QFETCH(bool, playing);
    QFETCH(int, expected);
    const std::optional<int> got = findCue(threeClips(), SubtitleMode(mode), position, playing, newWords());
    QCOMPARE(got.value_or(-1), expected);
}

// Texts are trimmed, and one of blanks only counts as missing. The language that comes first
// depends on the persian flag, with the other as the fallback in both directions.
void VideoWatchPageTest::translation_data()
{
    QTest::addColumn<QVariant>("fa");
    QTest::addColumn<QVariant>("en");
    QTest::addColumn<bool>("persian");
    QTest::addColumn<QVariant>("expected");
    QTest::newRow("Persian first") << QVariant(QStringLiteral(" روز ")) << QVariant(QStringLiteral("day")) << true
                                   << QVariant(QStringLiteral("روز"));
    QTest::newRow("empty Persian falls back to English") << QVariant(QStringLiteral("  ")) << QVariant(QStringLiteral("day"))
                                                          << true << QVariant(QStringLiteral("day"));
    QTest::newRow("English first elsewhere") << QVariant(QStringLiteral("روز")) << QVariant(QStringLiteral("day")) << false
                                             << QVariant(QStringLiteral("day"));
    QTest::newRow("English missing") << QVariant(QStringLiteral("روز")) << QVariant() << false << QVariant(QStringLiteral("روز"));
    // The two sides differ on purpose: QVariant() leaves the Persian text unset, while
    // QVariant(QString()) is valid and sets the English one to an empty text. Both must count as
    // no translation.
    QTest::newRow("none") << QVariant() << QVariant(QString()) << true << QVariant();
}

void VideoWatchPageTest::translation()
{
    QFETCH(QVariant, fa);
    QFETCH(QVariant, en);
    QFETCH(bool, persian);
    QFETCH(QVariant, expected);
    UserVideoClip c = clipOf(1, 0, 1000);
    if (fa.isValid())
        c.scriptFa = fa.toString();
    if (en.isValid())
        c.scriptEn = en.toString();
    const std::optional<QString> got = clipTranslation(c, persian);
    QCOMPARE(got.has_value(), expected.isValid());
    if (got)
        QCOMPARE(*got, expected.toString());
}

// A doubtful word is marked even with highlighting off, while the colours for new and learning
// words depend on the switch. An empty colour stands for no result, in which case the caller keeps
// its base style.
void VideoWatchPageTest::wordStyle_data()
{
    QTest::addColumn<QString>("word");
    QTest::addColumn<bool>("highlight");
    QTest::addColumn<QString>("colour"); // empty: the base style
    QTest::addColumn<bool>("wavy");
    QTest::newRow("doubt") << "Straße," << true << "#fb923c" << true;
    QTest::newRow("doubt with highlight off") << "straße" << false << "#fb923c" << true;
    QTest::newRow("new") << "Neu" << true << "#38bdf8" << false;
    QTest::newRow("learning") << "Tag!" << true << "#fbbf24" << false;
    QTest::newRow("new, highlight off") << "neu" << false << "" << false;
    QTest::newRow("unknown") << "Haus" << true << "" << false;
}

void VideoWatchPageTest::wordStyle()
{
    QFETCH(QString, word);
    QFETCH(bool, highlight);
    QFETCH(QString, colour);
    QFETCH(bool, wavy);
    UserVideoClip c = clipOf(1, 0, 1000);
    // The doubt list holds "Straße" while the rows ask for "Straße," and "straße", so the
    // comparison must ignore case and punctuation.
    c.doubt = {QStringLiteral("Straße")};
    const TappableStyle base {QFont(), QColor(Qt::white)};
    const std::optional<TappableStyle> got = watchWordStyle(word, base, c, newWords(), highlight);
    QCOMPARE(got.has_value(), !colour.isEmpty());
    if (!got)
        return;
    QCOMPARE(got->color.name(), colour);
    QCOMPARE(got->wavyUnderline.has_value(), wavy);
    // The underline colour is 60% opaque. Rounding to whole percent absorbs the small loss from
    // storing alpha as an integer.
    if (wavy)
        QCOMPARE(qRound(got->wavyUnderline->alphaF() * 100), 60);
}

// "<support>" stands for the local database's folder. Web addresses pass with http or https only,
// and a local file passes only inside the folder of copies.
void VideoWatchPageTest::mediaSource_data()
{
    QTest::addColumn<QString>("address"); // "<copies>" stands for the my_videos folder
    QTest::addColumn<bool>("allowed");
    QTest::newRow("https") << "https://cdn.example/v.mp4" << true;
    QTest::newRow("http") << "http://cdn.example/v.mp4" << true;
    QTest::newRow("ftp") << "ftp://cdn.example/v.mp4" << false;
    QTest::newRow("javascript") << "javascript:alert(1)" << false;
    QTest::newRow("a copy") << "<copies>/5/full.mp4" << true;
    QTest::newRow("outside the copies") << "<support>/elsewhere/full.mp4" << false;
    // The text begins with the allowed folder and still leads out of it, so comparing the
    // beginning of the path is not enough.
    QTest::newRow("out through ..") << "<copies>/../elsewhere/full.mp4" << false;
    QTest::newRow("a plain path") << "/etc/passwd" << false;
}

void VideoWatchPageTest::mediaSource()
{
    QFETCH(QString, address);
    QFETCH(bool, allowed);
    qvtest::TempSupportDir support;
    // The database object is dropped after the temporary folder is set up, so that the next
    // instance() call is made with that folder in place.
    LocalDb::resetInstance();
    // Both files exist, so a refusal can only come from where a file lies and not from its
    // absence.
    touchFile(myVideosDir() + QStringLiteral("/5/full.mp4"));
    touchFile(LocalDb::instance().folder() + QStringLiteral("/elsewhere/full.mp4"));
    // Only rows with a placeholder become file addresses. "/etc/passwd" goes in as it is, without
    // a scheme.
    if (address.startsWith(QLatin1Char('<'))) {
        address.replace(QStringLiteral("<copies>"), myVideosDir());
        address.replace(QStringLiteral("<support>"), LocalDb::instance().folder());
        address = QStringLiteral("file://") + address;
    }
    QCOMPARE(watchMediaSource(address).has_value(), allowed);
    LocalDb::resetInstance();
}

void VideoWatchPageTest::loadsFromServerSorted()
{
    WatchFixture f;
    QVERIFY(f.started);
    VideoWatchPageState *s = f.loaded();
    QVERIFY(!s->error);
    QVERIFY(s->player);
    QList<qint64> ids;
    for (const UserVideoClip &c : *s->clips)
        ids << c.id;
    QCOMPARE(ids, (QList<qint64> {1, 2, 3}));
    const auto calls = f.platform.videoCalls();
    bool sourceSet = false, asked50 = false, played = false;
    for (const auto &c : calls) {
        // The source must be the address of the whole video, v5.mp4, and not a sentence's own
        // c1.mp4, because one player runs through all sentences.
        if (c.method == QLatin1String("setSource"))
            sourceSet = c.args.value(QStringLiteral("url")).toString() == QLatin1String("https://cdn.example/v5.mp4");
        if (c.method == QLatin1String("setPositionInterval"))
            asked50 = c.args.value(QStringLiteral("interval")).toInt() == 50;
        if (c.method == QLatin1String("play"))
            played = true;
    }
    QVERIFY(sourceSet);
    QTRY_VERIFY(asked50);
    QTRY_VERIFY(played);
    // The words come with a request of their own and may arrive after the player is made, so they
    // are waited for separately.
    QTRY_VERIFY(s->words.supported);
    QCOMPARE(f.server.last(QStringLiteral("user_video_words")).queryValue(QStringLiteral("video_id")), QStringLiteral("5"));
}

// "previous" looks at how far the current sentence has run: 1,200 ms into the second it goes to
// the first, at 2,000 ms it restarts the second. The first has nothing before it and restarts. At
// 3800 the second is already current, so "next" leads to the third at 6100.
void VideoWatchPageTest::buttons_data()
{
    QTest::addColumn<QString>("button");
    QTest::addColumn<qint64>("position");
    QTest::addColumn<qint64>("seek"); // -1: no seek
    // Second clip starts at 4000.
    QTest::newRow("previous 1.2 s into the second") << "previous" << qint64(5200) << qint64(200);
    QTest::newRow("previous 2 s into the second") << "previous" << qint64(6000) << qint64(4000);
    QTest::newRow("previous 1 s into the first") << "previous" << qint64(1200) << qint64(200);
    QTest::newRow("replay") << "replay" << qint64(5000) << qint64(4000);
    QTest::newRow("next 200 ms before a start") << "next" << qint64(3800) << qint64(6100);
    QTest::newRow("next on the last clip") << "next" << qint64(7000) << qint64(-1);
}

void VideoWatchPageTest::buttons()
{
    QFETCH(QString, button);
    QFETCH(qint64, position);
    QFETCH(qint64, seek);
    WatchFixture f;
    VideoWatchPageState *s = f.loaded();
    QVERIFY(s->player);
    f.moveTo(position);
    QCOMPARE(s->positionMs, position);
    if (button == QLatin1String("previous"))
        s->previous();
    else if (button == QLatin1String("replay"))
        s->replay();
    else
        s->next();
    if (seek < 0) {
        QCOMPARE(s->positionMs, position);
        QTRY_VERIFY(f.playerId() > 0);
        QVERIFY(f.seeks().isEmpty());
        return;
    }
    // positionMs takes the target at once, before the player reports it, so the page does not show
    // the old sentence meanwhile. The platform hears of the jump a little later, hence the waiting
    // comparison.
    QCOMPARE(s->positionMs, seek);
    QTRY_COMPARE(f.seeks(), QList<qint64> {seek});
}

// The button goes from off to "inf" to "3" and back to off. Switching on takes the sentence under
// the position, at 4500 the one with id 2. Endless mode keeps the count at 0, and off clears both
// target and timer.
void VideoWatchPageTest::loopCycle()
{
    WatchFixture f;
    VideoWatchPageState *s = f.loaded();
    f.moveTo(4500);
    QCOMPARE(s->loopMode, QStringLiteral("off"));
    s->cycleLoop();
    QCOMPARE(s->loopMode, QStringLiteral("inf"));
    QVERIFY(s->loopTimerActive());
    QCOMPARE(s->loopClip->id, 2);
    QCOMPARE(s->loopCount, 0);
    s->cycleLoop();
    QCOMPARE(s->loopMode, QStringLiteral("3"));
    QCOMPARE(s->loopCount, 3);
    s->cycleLoop();
    QCOMPARE(s->loopMode, QStringLiteral("off"));
    QVERIFY(!s->loopClip);
    QVERIFY(!s->loopTimerActive());
}

void VideoWatchPageTest::loopThreeThenNext()
{
    WatchFixture f;
    VideoWatchPageState *s = f.loaded();
    f.moveTo(300);
    s->cycleLoop();
    s->cycleLoop(); // "3"
    QCOMPARE(s->loopMode, QStringLiteral("3"));
    QCOMPARE(s->loopClip->id, 1);
    // Three plays of the first sentence: two seeks back to its start. (The loop's own timer may
    // tick in between; a tick at the same position does the same.)
    for (int play = 0; play < 2; ++play) {
        f.moveTo(2000);
        s->loopTick();
        s->loopTick(); // no second seek before the player reports the new position
        QTRY_COMPARE(f.seeks().size(), play + 1);
        QCOMPARE(f.seeks().last(), 200);
        f.moveTo(250);
        s->loopTick();
    }
    // The third end uses up the count, so no jump follows. At 2000 the second sentence is not
    // current yet, as that begins at 3700, and the loop is left without a target.
    f.moveTo(2000);
    s->loopTick();
    QVERIFY(!s->loopClip);
    // Still under the same sentence (a pause follows it): not taken again.
    f.moveTo(2500);
    s->loopTick();
    QVERIFY(!s->loopClip);
    QCOMPARE(f.seeks().size(), 2);
    // The next sentence becomes the target, for three plays.
    f.moveTo(3800);
    s->loopTick();
    QVERIFY(s->loopClip);
    QCOMPARE(s->loopClip->id, 2);
    QCOMPARE(s->loopCount, 3);
    // With the sentence after it right behind: its third end hands over to that one.
    for (int play = 0; play < 2; ++play) {
        f.moveTo(6000);
        s->loopTick();
        QTRY_COMPARE(f.seeks().size(), 3 + play);
        f.moveTo(4050);
        s->loopTick();
    }
    f.moveTo(6000);
    s->loopTick();
    // A second tick at the same position must not count as another play: the new target keeps its
    // full count of 3.
    s->loopTick();
    QVERIFY(s->loopClip);
    QCOMPARE(s->loopClip->id, 3);
    QCOMPARE(s->loopCount, 3);
    // Two jumps for the first sentence and two for the second; handing over causes none.
    QCOMPARE(f.seeks().size(), 4);
}

void VideoWatchPageTest::loopStepsAtTheReport()
{
    WatchFixture f;
    VideoWatchPageState *s = f.loaded();
    f.moveTo(300);
    s->cycleLoop();
    s->cycleLoop(); // "3": the first sentence, 200..2000
    QCOMPARE(s->loopCount, 3);
    // Read when the report that passes the sentence's end has been taken in (the state hears
    // the player first); before it, no tick of the loop's timer can see the end.
    std::optional<int> countAtReport;
    QObject::connect(s->player, &MediaPlayerBase::changed, s, [&] {
        // Keeps the value of the first report at or past 2000 only, so a later signal cannot
        // overwrite it.
        if (s->player->position() >= 2000 && !countAtReport)
            countAtReport = s->loopCount;
    });
    f.moveTo(2000);
    // The count went from 3 to 2 within the report itself, which a step taken by the timer could
    // not guarantee.
    QCOMPARE(countAtReport, std::optional<int>(2));
    QTRY_COMPARE(f.seeks(), QList<qint64> {200});
}

// The jump back is timed only when the end is near and the video is running. With 100 ms left the
// timer is armed, with 500 ms left another report will come first, and a paused video does not
// reach the end by itself.
void VideoWatchPageTest::loopMeetsTheEndBetweenReports_data()
{
    QTest::addColumn<qint64>("position"); // the last report; the sentence ends at 2000
    QTest::addColumn<QString>("playing");
    QTest::addColumn<bool>("armed");
    QTest::newRow("100 ms before the end") << qint64(1900) << QStringLiteral("playing") << true;
    QTest::newRow("500 ms before: a later report meets it") << qint64(1500) << QStringLiteral("playing") << false;
    QTest::newRow("paused just before it") << qint64(1900) << QStringLiteral("paused") << false;
}

void VideoWatchPageTest::loopMeetsTheEndBetweenReports()
{
    QFETCH(qint64, position);
    QFETCH(QString, playing);
    QFETCH(bool, armed);
    WatchFixture f;
    VideoWatchPageState *s = f.loaded();
    f.moveTo(300);
    s->cycleLoop(); // "inf": the first sentence, 200..2000
    f.moveTo(position, playing);
    QCOMPARE(s->loopEndArmed(), armed);
    if (armed) {
        // The jump back comes at the end itself, with no report past it.
        QTRY_COMPARE(f.seeks(), QList<qint64> {200});
        // The fake player moves only by reported events, so it still stands at 1900. This proves
        // that the timer and not a position past 2000 caused the jump.
        QCOMPARE(s->player->position(), position);
        // A user's own jump meanwhile takes the timer's place.
        f.moveTo(1950);
        QVERIFY(!s->loopEndArmed()); // the seek back is not yet reported
        // The report of 250 settles the jump, after which 1900 can arm the timer for the next
        // round.
        f.moveTo(250);
        f.moveTo(1900);
        QVERIFY(s->loopEndArmed());
        // The timer must not outlive a jump by the user, or it would pull the video back to the
        // old sentence.
        s->next();
        QVERIFY(!s->loopEndArmed());
    } else {
        QVERIFY(f.seeks().isEmpty());
    }
}

void VideoWatchPageTest::loopOffStopsAtOnce()
{
    WatchFixture f;
    VideoWatchPageState *s = f.loaded();
    f.moveTo(4100);
    s->cycleLoop();
    QVERIFY(s->loopTimerActive());
    // Two more steps lead through "3" to off. The tick at 6000, the end of the former target, must
    // then do nothing.
    s->cycleLoop();
    s->cycleLoop();
    QVERIFY(!s->loopTimerActive());
    f.moveTo(6000);
    s->loopTick();
    QVERIFY(f.seeks().isEmpty());
}

// The page takes over a position only when it is at least 150 ms from the last one taken, in
// either direction. From 0, 149 is ignored and 150 is taken; from 150, 10 is only 140 away and is
// ignored, while 0 is 150 away and is taken.
void VideoWatchPageTest::positionSteps()
{
    WatchFixture f;
    VideoWatchPageState *s = f.loaded();
    f.moveTo(100);
    QCOMPARE(s->positionMs, 0);
    f.moveTo(149);
    QCOMPARE(s->positionMs, 0);
    f.moveTo(150);
    QCOMPARE(s->positionMs, 150);
    f.moveTo(10);
    QCOMPARE(s->positionMs, 150);
    f.moveTo(0);
    QCOMPARE(s->positionMs, 0);
}

void VideoWatchPageTest::switchesWritePreferences()
{
    WatchFixture f;
    // The state is used without load(), so there is no player. The setters have to work and store
    // their values all the same.
    VideoWatchPageState s(5);
    s.setShowSource(false);
    s.setShowTranslation(true);
    s.setHighlight(false);
    s.setSubtitleMode(SubtitleMode::newOnly);
    // Switches are stored as "0" or "1" and the mode by its name, the same forms readPreferences()
    // takes back.
    QCOMPARE(QCoro::waitFor(readPrefString(QStringLiteral("qv_myvid_sub_src"))), std::optional<QString>(QStringLiteral("0")));
    QCOMPARE(QCoro::waitFor(readPrefString(QStringLiteral("qv_myvid_sub_tr"))), std::optional<QString>(QStringLiteral("1")));
    QCOMPARE(QCoro::waitFor(readPrefString(QStringLiteral("qv_myvid_hl"))), std::optional<QString>(QStringLiteral("0")));
    QCOMPARE(QCoro::waitFor(readPrefString(QStringLiteral("qv_myvid_sub_mode"))), std::optional<QString>(QStringLiteral("newOnly")));
}

void VideoWatchPageTest::storedPreferences()
{
    WatchFixture f;
    QCoro::waitFor(writePrefString(QStringLiteral("qv_myvid_sub_src"), QStringLiteral("0")));
    // Neither "0" nor "1", to show that such a value leaves highlighting on. Nothing is stored for
    // the translation switch, which must come out on as well.
    QCoro::waitFor(writePrefString(QStringLiteral("qv_myvid_hl"), QStringLiteral("yes")));
    QCoro::waitFor(writePrefString(QStringLiteral("qv_myvid_sub_mode"), QStringLiteral("after")));
    VideoWatchPageState s(5);
    QCoro::waitFor(s.readPreferences());
    QVERIFY(!s.showSource);
    QVERIFY(s.showTranslation);
    QVERIFY(s.highlight);
    QCOMPARE(s.subtitleMode, SubtitleMode::after);
    // The mode was "after" until now, so the second reading also shows that an unknown name leads
    // back to "always" instead of keeping the earlier mode.
    QCoro::waitFor(writePrefString(QStringLiteral("qv_myvid_sub_mode"), QStringLiteral("sometimes")));
    QCoro::waitFor(s.readPreferences());
    QCOMPARE(s.subtitleMode, SubtitleMode::always);
}

// The copy holds one sentence file and no "full_file". The page plays the whole video, so it
// cannot use this copy and has to ask the server, which gives three sentences instead of the
// copy's one.
void VideoWatchPageTest::copyWithoutWholeVideoLoadsFromServer()
{
    WatchFixture f;
    const QString dir = myVideosDir();
    touchFile(dir + QStringLiteral("/5/1.mp4"));
    QJsonObject index {{QStringLiteral("5"),
                        QJsonObject {{QStringLiteral("video"), QJsonObject()},
                                     {QStringLiteral("clips"),
                                      QJsonArray {QJsonObject {{QStringLiteral("id"), 1}, {QStringLiteral("video_id"), 5},
                                                               {QStringLiteral("file"), dir + QStringLiteral("/5/1.mp4")}}}}}}};
    saveOfflineIndex({{QStringLiteral("5"), index.value(QStringLiteral("5")).toObject()}});
    VideoWatchPageState *s = f.loaded();
    QVERIFY(s->player);
    QCOMPARE(f.server.count(QStringLiteral("user_video_clips")), 1);
    QCOMPARE(s->clips->size(), 3);
}

// With the whole video among the copies the page must not ask for the sentences at all. The files
// have to exist on disk, not just in the index, for the path comparison at the end.
void VideoWatchPageTest::copyWithWholeVideoPlaysLocally()
{
    WatchFixture f;
    const QString dir = myVideosDir();
    touchFile(dir + QStringLiteral("/5/1.mp4"));
    touchFile(dir + QStringLiteral("/5/full.mp4"));
    QJsonObject entry {{QStringLiteral("video"), QJsonObject()}, {QStringLiteral("full_file"), dir + QStringLiteral("/5/full.mp4")},
                       {QStringLiteral("clips"),
                        QJsonArray {QJsonObject {{QStringLiteral("id"), 1}, {QStringLiteral("video_id"), 5},
                                                 {QStringLiteral("start_ms"), 0}, {QStringLiteral("end_ms"), 900},
                                                 {QStringLiteral("file"), dir + QStringLiteral("/5/1.mp4")}}}}};
    saveOfflineIndex({{QStringLiteral("5"), entry}});
    VideoWatchPageState *s = f.loaded();
    QVERIFY(s->player);
    QCOMPARE(f.server.count(QStringLiteral("user_video_clips")), 0);
    QString url;
    for (const auto &c : f.platform.videoCalls())
        if (c.method == QLatin1String("setSource"))
            url = c.args.value(QStringLiteral("url")).toString();
    // canonicalFilePath() resolves links and "..", so two spellings of one path compare equal. It
    // is empty for a file that does not exist.
    QCOMPARE(QFileInfo(url).canonicalFilePath(), QFileInfo(dir + QStringLiteral("/5/full.mp4")).canonicalFilePath());
}

// No sentences, or sentences without a whole-video address, mean that there is nothing to play
// here and show the online-only view. An address that exists but is refused shows as a failure.
void VideoWatchPageTest::loadFailures_data()
{
    QTest::addColumn<QString>("answer");
    QTest::addColumn<int>("shown"); // ErrorView::Shown
    QTest::newRow("no clip") << "none" << int(ErrorView::Shown::onlineOnly);
    QTest::newRow("no address") << "noFull" << int(ErrorView::Shown::onlineOnly);
    QTest::newRow("an ftp address") << "ftp" << int(ErrorView::Shown::failure);
    QTest::newRow("a file outside the copies") << "file" << int(ErrorView::Shown::failure);
}

void VideoWatchPageTest::loadFailures()
{
    QFETCH(QString, answer);
    QFETCH(int, shown);
    WatchFixture f;
    if (answer == QLatin1String("none"))
        f.server.on(QStringLiteral("user_video_clips"), clipsReply({}));
    else if (answer == QLatin1String("noFull"))
        f.server.on(QStringLiteral("user_video_clips"), clipsReply({serverClip(1, 0, 900, QString())}));
    else if (answer == QLatin1String("ftp"))
        f.server.on(QStringLiteral("user_video_clips"), clipsReply({serverClip(1, 0, 900, QStringLiteral("ftp://cdn.example/v.mp4"))}));
    else {
        // The file is really there, so the error comes from its place outside the copies and not
        // from a missing file.
        touchFile(f.support.filePath(QStringLiteral("other/v.mp4")));
        f.server.on(QStringLiteral("user_video_clips"),
                    clipsReply({serverClip(1, 0, 900, QUrl::fromLocalFile(f.support.filePath(QStringLiteral("other/v.mp4"))).toString())}));
    }
    VideoWatchPageState *s = f.loaded();
    QVERIFY(s->error);
    QVERIFY(!s->player);
    QCOMPARE(int(ErrorView::shownFor(s->error)), shown);
    if (answer == QLatin1String("none"))
        QCOMPARE(apiErrorOf(s->error)->code, std::optional<QString>(QStringLiteral("user_video_no_clips")));
    // Nothing was played.
    for (const auto &c : f.platform.videoCalls())
        QVERIFY(c.method != QLatin1String("setSource"));
}

void VideoWatchPageTest::closedDuringInitialisation()
{
    WatchFixture f;
    f.server.on(QStringLiteral("user_video_clips"),
                clipsReply({serverClip(1, 0, 900)}).heldBack());
    auto *s = new VideoWatchPageState(5);
    // Handed to the fixture so that its destructor deletes the state even if a check below ends
    // the test early.
    f.state = s;
    auto loading = s->load();
    // The close must come while the answer is outstanding. Without this wait it could come before
    // the request was made, and no answer would be held back.
    QTRY_COMPARE(f.server.count(QStringLiteral("user_video_clips")), 1);
    s->close();
    QCOMPARE(f.server.releaseHeld(), 1);
    // The answer arrives after the close: no player is made, or the one made is let go.
    QVERIFY(f.server.waitDelivered());
    QTRY_COMPARE(f.platform.liveVideoPlayers(), 0);
    QVERIFY(!s->player);
    // The late answer must be dropped and not stored, since the state has already been closed.
    QVERIFY(!s->clips);
}

void VideoWatchPageTest::failingWordsHideChipAndLegend()
{
    WatchFixture f;
    f.server.on(QStringLiteral("user_video_words"), Reply::fail(QStringLiteral("no"), 500));
    PageStack stack;
    stack.resize(800, 900);
    auto *page = new VideoWatchPage(5, QStringLiteral("<b>Talk</b>"));
    // The title is the user's own text. As plain text, "<b>Talk</b>" appears with its tags instead
    // of in bold.
    QCOMPARE(page->appBar()->titleLabel()->textFormat(), Qt::PlainText);
    stack.push(page);
    stack.show();
    QTRY_VERIFY(page->state()->player);
    QTRY_COMPARE(f.server.count(QStringLiteral("user_video_words")), 1);
    // The source switch shows that the row of switches has been built. Only then does the missing
    // highlight switch below mean that it was left out.
    QTRY_VERIFY(page->findChild<QWidget *>(QStringLiteral("watchSwitchSource")));
    QVERIFY(!page->state()->words.supported);
    QVERIFY(!page->findChild<QWidget *>(QStringLiteral("watchSwitchHighlight")));
    auto *legend = page->findChild<QLabel *>(QStringLiteral("watchLegend"));
    QVERIFY(legend);
    // The legend stays in the page and is only hidden. isHidden() looks at the label's own setting
    // and does not depend on whether the window is on screen.
    QVERIFY(legend->isHidden());
    // Deleting the page must release its state and the player with it, which the count of live
    // players shows.
    delete page;
    QTRY_COMPARE(f.platform.liveVideoPlayers(), 0);
}

void VideoWatchPageTest::pageShowsCueAndHidden()
{
    WatchFixture f;
    PageStack stack;
    stack.resize(800, 900);
    auto *page = new VideoWatchPage(5, QString());
    // An empty title falls back to a fixed text.
    QCOMPARE(page->appBar()->title(), textFor(QStringLiteral("myvid_watch_free_on")));
    stack.push(page);
    stack.show();
    QTRY_VERIFY(page->state()->player);
    QTRY_VERIFY(page->state()->words.supported);
    f.state = nullptr;
    // At 0 the first sentence at 200 ms is shown.
    QTRY_VERIFY(page->findChild<TappableText *>(QStringLiteral("watchSubtitleText")));
    QCOMPARE(page->findChild<TappableText *>(QStringLiteral("watchSubtitleText"))->sourceText(), QStringLiteral("Satz 1"));
    QVERIFY(page->findChild<QWidget *>(QStringLiteral("watchSwitchHighlight")));
    // Paused mode while playing: hidden.
    page->state()->setSubtitleMode(SubtitleMode::paused);
    const int id = [&] {
        for (const auto &c : f.platform.videoCalls())
            if (c.method == QLatin1String("setSource"))
                return c.id;
        return 0;
    }();
    // 500 lies within the first sentence, so the text is hidden by the mode and not because no
    // sentence is due.
    f.platform.emitVideoEvent(id, QStringLiteral("playing"), QVariantMap {{QStringLiteral("position"), 500}});
    QTRY_VERIFY(page->findChild<QLabel *>(QStringLiteral("watchSubtitleHidden")));
    // In the gap with "always": the none text.
    page->state()->setSubtitleMode(SubtitleMode::always);
    // 600 ms past the first sentence's end and beyond the 300 ms reach, while the second is not
    // current before 3700. No sentence is due, which has a label of its own, different from the
    // hidden one.
    f.platform.emitVideoEvent(id, QStringLiteral("playing"), QVariantMap {{QStringLiteral("position"), 2600}});
    QTRY_VERIFY(page->findChild<QLabel *>(QStringLiteral("watchSubtitleNone")));
    delete page;
    QTRY_COMPARE(f.platform.liveVideoPlayers(), 0);
}

QV_TEST(VideoWatchPageTest)
#include "video_watch_page_test.moc"
