// The level clip practice against the fake server: the request, guest limits, thresholds, the
// result, the report of the set (and the Outbox when it cannot be sent), and offline sets.
#include "state/outbox.h"
#include "ui/learning/clip_player/clip_controls.h"
#include "ui/learning/clip_player/clip_exercise_parts.h"
#include "citizenship/clip_practice_page.h"
#include "ui/learning/clip_player/dictation_exercise.h"
#include "citizenship/level_clips_page.h"
#include "clip_fixture.h"
#include "core/pref_store.h"
#include "db/content_repository.h"
#include "db/local_db.h"
#include "state/pack_manager.h"
#include "support/qv_test.h"
#include "support/reply_watch.h"
#include "api/api_client.h"
#include "ui/kit/cards.h"
#include "ui/kit/elements.h"
#include "ui/kit/error_views.h"
#include "ui/texts/text_lookup.h"
#include "ui/learning/clip_player/shadowing_exercise.h"

#include <QDir>
#include <QFile>
#include <QSlider>

using namespace cliptest;
using namespace std::chrono_literals;

// Follows a set of clips from its request to its report by scripting the server's answers, opening
// a page and then reading the page state, the widgets, the recorded requests and the local stores.
// A page starts loading by itself when opened, so answers, stored preferences and guest counters
// must be in place first. Registering an endpoint again changes what later requests get, which is
// how a slot moves from a lost connection to a working one. Verdicts mostly go straight to the
// page state, so the rules of a set are tested without typing or video.
class LevelClipsTest : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void init();
    // Qt Test pairs a slot with the one of the same name ending in _data and runs it once per row,
    // so the two must be renamed together.
    void requestFields_data();
    void requestFields();
    void guestLimit();
    void guestLimitFromServer();
    void levelAndThreshold();
    void storedThresholdPerMode();
    void sliderStoresItsValue();
    void resultColours_data();
    void resultColours();
    void submission_data();
    void submission();
    void failedSubmission_data();
    void failedSubmission();
    void noSubmissionForGuestsOrOffline();
    void olderLoadIsDropped();
    void offlineSet();
    void offlineWithoutFilesShowsTheError();
    void emptyAnswerShowsNoClips();
    void exerciseSurvivesAThresholdChange();
    void standInsAreTheRealPages();
};

namespace {

// Ids count up from 100 and sentences from 1: setOf(3) gives 100, 101 and 102 with "Satz 1" to
// "Satz 3". The report test relies on these ids, and the overlapping loads are told apart by the
// session name.
QJsonObject setOf(int n, const QString &session = QStringLiteral("S1"))
{
    QJsonArray clips;
    for (int i = 0; i < n; ++i)
        clips.append(clip(100 + i, QStringLiteral("Satz %1").arg(i + 1)));
    return QJsonObject{{"questions", clips}, {"session_id", session}};
}

// Returns while the page is still loading, so callers wait with playing() or for an error before
// they look at the result. By default the level is A1 and there is no topic.
ClipPracticePage *open(ClipFixture &f, bool dictation, std::optional<QString> level = QStringLiteral("A1"),
    std::optional<QString> topic = std::nullopt)
{
    auto *page = f.put(new ClipPracticePage(dictation, level, topic));
    return page;
}

// Runs the event loop for up to five seconds and returns false on a time-out instead of failing,
// so the call belongs inside QVERIFY. It returns at once when the page is already playing.
bool playing(ClipPracticePage *page)
{
    return QTest::qWaitFor([page] { return page->state()->phase() == ClipSessionPhase::playing; }, 5000);
}

// Ends clips in order without their widgets. The list needs one verdict for each clip in the set,
// or the set does not reach its result.
void finishAll(ClipPracticePage *page, QList<bool> verdicts)
{
    for (bool v : verdicts)
        page->state()->onClipDone(v);
}

// The row names a file path in either case; withFile = false leaves a row whose file is gone. The
// bytes column holds 4, the length of the text written, and the file is closed before the row is
// inserted.
void addLocalClip(qint64 id, const QString &level, bool withFile)
{
    const QString dir = PackManager::instance().clipDir();
    QDir().mkpath(dir);
    const QString file = dir + QStringLiteral("/%1.mp4").arg(id);
    if (withFile) {
        QFile f(file);
        f.open(QIODevice::WriteOnly);
        f.write("clip");
    }
    LocalDb::instance().execute(QStringLiteral("INSERT INTO clips (id, level, prompt_de, prompt_fa, prompt_en, video_url, "
                                               "contributor_name, file, bytes) VALUES (?, ?, ?, '', '', '', '', ?, 4)"),
        {id, level, QStringLiteral("Lokaler Satz %1").arg(id), file});
}

} // namespace

// Qt Test calls init() before each test and each data row. The consent flag is static, so setting
// it here keeps shadowing pages from depending on which test ran earlier.
void LevelClipsTest::init() { ShadowingExerciseState::micConsentGiven = true; }

// The language set and the language sent are separate columns because they differ for some rows:
// zh and ar are both sent as en, while fa and de go out unchanged.
void LevelClipsTest::requestFields_data()
{
    QTest::addColumn<QString>("lang");
    QTest::addColumn<QString>("topic");
    QTest::addColumn<QString>("sentLang");
    QTest::newRow("english, no topic") << "en" << "" << "en";
    QTest::newRow("persian with topic") << "fa" << "Alltag" << "fa";
    QTest::newRow("chinese overlay as en") << "zh" << "" << "en";
    QTest::newRow("arabic overlay as en") << "ar" << "" << "en";
    QTest::newRow("german") << "de" << "" << "de";
}

void LevelClipsTest::requestFields()
{
    QFETCH(QString, lang);
    QFETCH(QString, topic);
    QFETCH(QString, sentLang);
    ClipFixture f(lang);
    f.signIn();
    f.server.on(QStringLiteral("questions"), Reply::ok(setOf(3)));
    // An empty topic in the row becomes no topic at all, and the request must then leave out
    // subcategory instead of sending it empty.
    auto *page = open(f, true, QStringLiteral("B1"), topic.isEmpty() ? std::nullopt : std::optional<QString>(topic));
    QVERIFY(playing(page));
    const auto r = f.server.requests(QStringLiteral("questions")).first();
    // The request carries category 18 even though this is a dictation page; the report of a
    // dictation set is expected under 10, so the two numbers must not be merged.
    QCOMPARE(r.queryValue("category"), QStringLiteral("18"));
    QCOMPARE(r.queryValue("count"), QStringLiteral("3"));
    QCOMPARE(r.queryValue("level"), QStringLiteral("B1"));
    QCOMPARE(r.queryValue("v"), QStringLiteral("2"));
    QCOMPARE(r.queryValue("lang"), sentLang);
    QCOMPARE(r.query.hasQueryItem("subcategory"), !topic.isEmpty());
    if (!topic.isEmpty())
        QCOMPARE(r.queryValue("subcategory"), topic);
    // For a signed-in user the guest counter is not even created, which is more than it being
    // zero.
    QVERIFY(!LocalDb::instance().getMeta(QStringLiteral("guest_clips_used")));
}

void LevelClipsTest::guestLimit()
{
    ClipFixture f;
    // The day comes from the repository, not from the system date, so the stored counter is sure
    // to belong to the day the page compares it with.
    const QString today = ContentRepository::instance().practiceDay();
    LocalDb::instance().setMeta(QStringLiteral("guest_clips_day"), today);
    LocalDb::instance().setMeta(QStringLiteral("guest_clips_used"), QStringLiteral("2"));
    f.server.on(QStringLiteral("questions"), Reply::ok(setOf(1)));
    auto *page = open(f, true);
    QVERIFY(playing(page));
    // Two of three clips are used, so the page asks for 3 - 2 = 1, and the counter then rises to
    // 3.
    QCOMPARE(f.server.requests(QStringLiteral("questions")).first().queryValue("count"), QStringLiteral("1"));
    QCOMPARE(LocalDb::instance().getMeta(QStringLiteral("guest_clips_used")).value_or(QString()), QStringLiteral("3"));
    auto *second = open(f, true);
    QTRY_VERIFY(second->state()->phase() == ClipSessionPhase::error);
    auto *panel = second->findChild<MessagePanel *>(QStringLiteral("guestLimitPanel"));
    QVERIFY(panel);
    QCOMPARE(panel->title(), textFor(QStringLiteral("limit_title")));
    QCOMPARE(panel->body(), textFor(QStringLiteral("guest_clips_limit")));
    // Still one request: with nothing left, the second page shows the limit without asking the
    // server.
    QCOMPARE(f.server.requests(QStringLiteral("questions")).size(), 1);
    // The next practice day the guest has three again.
    LocalDb::instance().setMeta(QStringLiteral("guest_clips_day"), QStringLiteral("2000-01-01"));
    f.server.on(QStringLiteral("questions"), Reply::ok(setOf(3)));
    auto *third = open(f, true);
    QVERIFY(playing(third));
    QCOMPARE(f.server.requests(QStringLiteral("questions")).last().queryValue("count"), QStringLiteral("3"));
}

void LevelClipsTest::guestLimitFromServer()
{
    ClipFixture f;
    f.server.on(QStringLiteral("questions"), Reply::fail(QStringLiteral("limit"), 403, QStringLiteral("guest_limit_reached")));
    // A playable local clip is stored on purpose: the server's refusal must show the limit and not
    // fall back to files as a lost connection does.
    addLocalClip(1, QStringLiteral("A1"), true);
    auto *page = open(f, true);
    QTRY_VERIFY(page->state()->phase() == ClipSessionPhase::error);
    QVERIFY(page->findChild<MessagePanel *>(QStringLiteral("guestLimitPanel")));
}

void LevelClipsTest::levelAndThreshold()
{
    ClipFixture f;
    f.signIn();
    // The level must be in the user data before the page is made, since the page is given none and
    // takes B2 from there, together with that level's threshold of 0.8.
    AppState::instance().setUserAndNotify(QJsonObject{{"id", 7}, {"level", "B2"}, {"learn_lang", "de"}});
    f.server.on(QStringLiteral("questions"), Reply::ok(setOf(3)));
    auto *page = f.put(new ListeningClipsPage());
    QVERIFY(playing(page));
    QCOMPARE(page->state()->level(), QStringLiteral("B2"));
    QCOMPARE(page->state()->threshold(), 0.8);
    QVERIFY(page->difficultyChip()->label().endsWith(QStringLiteral("80%")));
}

void LevelClipsTest::storedThresholdPerMode()
{
    ClipFixture f;
    f.signIn();
    // Each mode has its own key, and the values are stored as text. 0.9 is accepted for dictation;
    // 0.97 is outside the range, so shadowing keeps the 0.65 of level A1.
    PrefStore::instance().setString(QStringLiteral("qv_dictation_threshold"), QStringLiteral("0.9"));
    PrefStore::instance().setString(QStringLiteral("qv_shadowing_threshold"), QStringLiteral("0.97"));
    f.server.on(QStringLiteral("questions"), Reply::ok(setOf(3)));
    auto *dictation = open(f, true);
    QVERIFY(playing(dictation));
    QTRY_COMPARE(dictation->state()->threshold(), 0.9);
    QTRY_VERIFY(dictation->difficultyChip()->label().endsWith(QStringLiteral("90%")));
    auto *shadowing = open(f, false);
    QVERIFY(playing(shadowing));
    // The stored threshold is read as the page opens; one out of range leaves the level's own.
    QCOMPARE(shadowing->state()->threshold(), 0.65);
}

void LevelClipsTest::sliderStoresItsValue()
{
    ClipFixture f;
    f.signIn();
    f.server.on(QStringLiteral("questions"), Reply::ok(setOf(3)));
    auto *page = open(f, false);
    QVERIFY(playing(page));
    qvtest::tap(page->difficultyChip());
    QTRY_VERIFY(f.overlay());
    auto *slider = f.overlay()->findChild<QSlider *>(QStringLiteral("thresholdSlider"));
    QVERIFY(slider);
    QCOMPARE(slider->maximum(), 9);
    // The slider counts whole positions from 0 to 9, and position 0 means 0.5. A shadowing page at
    // A1 starts at 0.65, so this is a real change; QSlider sends no signal when the value stays
    // the same.
    slider->setValue(0);
    QCOMPARE(page->state()->threshold(), 0.5);
    // The page state has the new value at once, while the stored text is waited for.
    QTRY_COMPARE(PrefStore::instance().getString(QStringLiteral("qv_shadowing_threshold")).value_or(QString()), QStringLiteral("0.5"));
    QCOMPARE(f.overlay()->findChild<QLabel *>(QStringLiteral("thresholdPercent"))->text(), QStringLiteral("50%"));
    QVERIFY(page->difficultyChip()->label().endsWith(QStringLiteral("50%")));
}

// The rows sit close around the limits: two thirds right is a success, exactly half is a warning
// and one third is wrong. Half must therefore not count as success, nor as wrong.
void LevelClipsTest::resultColours_data()
{
    QTest::addColumn<QList<bool>>("verdicts");
    QTest::addColumn<QString>("colour");
    QTest::addColumn<QString>("feedback");
    QTest::newRow("2 of 3") << QList<bool>{true, false, true} << "success" << "einb_feedback_great";
    QTest::newRow("1 of 2") << QList<bool>{true, false} << "warning" << "einb_feedback_good";
    QTest::newRow("1 of 3") << QList<bool>{false, true, false} << "wrong" << "einb_feedback_retry";
}

void LevelClipsTest::resultColours()
{
    QFETCH(QList<bool>, verdicts);
    QFETCH(QString, colour);
    QFETCH(QString, feedback);
    ClipFixture f;
    f.signIn();
    // The set is as long as the list of verdicts, so the last verdict is also the one that ends
    // the set.
    f.server.on(QStringLiteral("questions"), Reply::ok(setOf(int(verdicts.size()))));
    f.server.on(QStringLiteral("solo_submit"), Reply::ok(QJsonObject{{"points", 12}, {"streak", 1}}));
    auto *page = open(f, true);
    QVERIFY(playing(page));
    finishAll(page, verdicts);
    QTRY_VERIFY(page->findChild<QWidget *>(QStringLiteral("doneCard")));
    const Palette &pal = appPalette();
    // A name other than success or warning is taken as wrong, so a misspelt colour in a row would
    // be compared with that one.
    const QColor expected = colour == "success" ? pal.success : colour == "warning" ? pal.warning : pal.wrong;
    QCOMPARE(page->findChild<QWidget *>(QStringLiteral("doneCard"))->property("qvColour").value<QColor>(), expected);
    QCOMPARE(page->findChild<QLabel *>(QStringLiteral("feedback"))->text(), textFor(feedback));
}

// The same set is reported under a different category for each mode, and this is the only value
// that changes between the rows.
void LevelClipsTest::submission_data()
{
    QTest::addColumn<bool>("dictation");
    QTest::addColumn<int>("category");
    QTest::newRow("dictation") << true << 10;
    QTest::newRow("shadowing") << false << 18;
}

void LevelClipsTest::submission()
{
    QFETCH(bool, dictation);
    QFETCH(int, category);
    ClipFixture f;
    f.signIn();
    f.server.on(QStringLiteral("questions"), Reply::ok(setOf(3)));
    // The answer to the report is held back so that the result can be seen before the points are
    // known: it shows +0 and no streak until releaseHeld() lets the answer through.
    f.server.on(QStringLiteral("solo_submit"), Reply::ok(QJsonObject{{"points", 15}, {"streak", 4}}).heldBack());
    auto *page = open(f, dictation);
    QVERIFY(playing(page));
    finishAll(page, {true, false, true});
    QTRY_VERIFY(page->findChild<StatPill *>(QStringLiteral("pointsPill")));
    QCOMPARE(page->findChild<StatPill *>(QStringLiteral("pointsPill"))->text(), QStringLiteral("+0 ") + textFor(QStringLiteral("einb_points")));
    QVERIFY(!page->findChild<StatPill *>(QStringLiteral("streakPill")));
    QTRY_COMPARE(f.server.requests(QStringLiteral("solo_submit")).size(), 1);
    const QJsonObject body = f.server.requests(QStringLiteral("solo_submit")).first().json();
    QCOMPARE(body.value("category_id").toInt(), category);
    QCOMPARE(body.value("session_id").toString(), QStringLiteral("S1"));
    QCOMPARE(body.value("level").toString(), QStringLiteral("A1"));
    const QJsonArray answers = body.value("answers").toArray();
    QCOMPARE(answers.size(), 3);
    // Answers keep the order of the clips, with ids 100 to 102. A learned clip is sent as chosen 0
    // and a missed one as 1, so the verdicts true, false begin as 0, 1.
    QCOMPARE(answers.at(0).toObject().value("question_id").toInt(), 100);
    QCOMPARE(answers.at(0).toObject().value("chosen").toInt(), 0);
    QCOMPARE(answers.at(1).toObject().value("chosen").toInt(), 1);
    QCOMPARE(answers.at(2).toObject().value("question_id").toInt(), 102);
    f.server.releaseHeld();
    QTRY_VERIFY(page->findChild<StatPill *>(QStringLiteral("streakPill")));
    QCOMPARE(page->findChild<StatPill *>(QStringLiteral("pointsPill"))->text(), QStringLiteral("+15 ") + textFor(QStringLiteral("einb_points")));
}

// What decides is whether the server gave a final answer: a lost connection, a time-out or a 503
// keeps the report for later, while a 422 drops it.
void LevelClipsTest::failedSubmission_data()
{
    QTest::addColumn<int>("fault"); // 0 drop, 1 time-out, else a status
    QTest::addColumn<bool>("queued");
    QTest::newRow("no connection") << 0 << true;
    QTest::newRow("time-out") << 1 << true;
    QTest::newRow("503") << 503 << true;
    QTest::newRow("422 refused") << 422 << false;
}

void LevelClipsTest::failedSubmission()
{
    QFETCH(int, fault);
    QFETCH(bool, queued);
    ClipFixture f;
    // The user id is given explicitly because the queued item must name its owner, here "u:7".
    f.signIn(7);
    f.server.on(QStringLiteral("questions"), Reply::ok(setOf(1)));
    if (fault == 0) {
        f.server.on(QStringLiteral("solo_submit"), Reply::drop());
    } else if (fault == 1) {
        ApiClient::Limits limits;
        // The client gives up after 150 ms while the answer takes 2000 ms, so the time-out is
        // certain. Only the limit for posts is shortened.
        limits.post = 150ms;
        ApiClient::instance().setLimits(limits);
        f.server.on(QStringLiteral("solo_submit"), Reply::ok().delayed(2000));
    } else {
        f.server.on(QStringLiteral("solo_submit"), Reply::fail(QStringLiteral("no"), fault));
    }
    auto *page = open(f, true);
    QVERIFY(playing(page));
    // The watch must exist before the set ends, because that is when the report is sent and its
    // reply has to be counted.
    qvtest::ReplyWatch replies(ApiClient::instance().network());
    finishAll(page, {true});
    if (queued) {
        QTRY_VERIFY(page->state()->queued());
        QTRY_VERIFY(page->findChild<QLabel *>(QStringLiteral("queuedNote")));
        const QList<QJsonObject> items = Outbox::instance().load();
        QCOMPARE(items.size(), 1);
        QCOMPARE(items.first().value("owner").toString(), QStringLiteral("u:7"));
        QCOMPARE(items.first().value("endpoint").toString(), QStringLiteral("solo_submit"));
        const QJsonObject body = items.first().value("body").toObject();
        QCOMPARE(body.value("answers").toArray().size(), 1);
        // On a loaded machine a request cut off by its short time limit may never reach the
        // server; one that did carried the queued body.
        const auto seen = f.server.requests(QStringLiteral("solo_submit"));
        QVERIFY(seen.size() <= 1);
        if (!seen.isEmpty())
            QCOMPARE(body, seen.first().json());
    } else {
        // The refusal has arrived and been handled.
        QTRY_COMPARE(replies.finished(QStringLiteral("solo_submit")), 1);
        // Without the wait above, these checks could pass merely because the report was still on
        // its way.
        QVERIFY(!page->state()->queued());
        QVERIFY(Outbox::instance().load().isEmpty());
        QVERIFY(page->findChild<StatPill *>(QStringLiteral("pointsPill")));
    }
}

// The guest set is finished before signing in. The second set then has a signed-in user, so being
// offline is the only reason left for sending nothing.
void LevelClipsTest::noSubmissionForGuestsOrOffline()
{
    ClipFixture f;
    f.server.on(QStringLiteral("questions"), Reply::ok(setOf(1)));
    auto *guest = open(f, true);
    QVERIFY(playing(guest));
    finishAll(guest, {true});
    QTRY_VERIFY(guest->state()->phase() == ClipSessionPhase::done);
    f.signIn();
    // Dropping the request makes the page turn to the local clip, which is stored before the page
    // opens.
    f.server.on(QStringLiteral("questions"), Reply::drop());
    addLocalClip(5, QStringLiteral("A1"), true);
    auto *offline = open(f, true);
    QVERIFY(playing(offline));
    QVERIFY(offline->state()->offline());
    finishAll(offline, {true});
    QTRY_VERIFY(offline->state()->phase() == ClipSessionPhase::done);
    // Whether to report is decided as the set ends: an offline set sends nothing.
    QVERIFY(f.server.requests(QStringLiteral("solo_submit")).isEmpty());
    QVERIFY(Outbox::instance().load().isEmpty());
    QCOMPARE(offline->findChild<StatPill *>(QStringLiteral("pointsPill"))->text(), QStringLiteral("+0 ") + textFor(QStringLiteral("einb_points")));
    // Again, with the server back: a server set that is reported.
    f.server.on(QStringLiteral("questions"), Reply::ok(setOf(1)));
    f.server.on(QStringLiteral("solo_submit"), Reply::ok(QJsonObject{{"points", 3}}));
    offline->findChild<AppButton *>(QStringLiteral("again"))->click();
    QVERIFY(playing(offline));
    QVERIFY(!offline->state()->offline());
    QCOMPARE(offline->state()->againCount(), 1);
    finishAll(offline, {true});
    // The count covers the whole slot, so one request means that only the last of the three sets
    // was reported.
    QTRY_COMPARE(f.server.requests(QStringLiteral("solo_submit")).size(), 1);
}

// Two loads of one page overlap, and the first is answered last. One clip is already used, which
// leaves 3 - 1 = 2, the size of both sets.
void LevelClipsTest::olderLoadIsDropped()
{
    ClipFixture f;
    const QString today = ContentRepository::instance().practiceDay();
    LocalDb::instance().setMeta(QStringLiteral("guest_clips_day"), today);
    LocalDb::instance().setMeta(QStringLiteral("guest_clips_used"), QStringLiteral("1"));
    f.server.on(QStringLiteral("questions"), Reply::ok(setOf(2, QStringLiteral("OLD"))).heldBack());
    qvtest::ReplyWatch replies(ApiClient::instance().network());
    auto *page = open(f, true);
    // The first request must have reached the server before the answer is replaced; otherwise it
    // could be given the NEW set.
    QTRY_COMPARE(f.server.heldCount(), 1);
    f.server.on(QStringLiteral("questions"), Reply::ok(setOf(2, QStringLiteral("NEW"))));
    auto retry = page->state()->loadClips();
    QVERIFY(playing(page));
    QCOMPARE(page->state()->sessionId().value_or(QString()), QStringLiteral("NEW"));
    // The older answer arrives after the newer one and is dropped.
    QCOMPARE(f.server.releaseHeld(), 1);
    QVERIFY(f.server.waitDelivered());
    // Both replies must have finished before the session is checked again, or the test would pass
    // without the late answer ever arriving.
    QCOMPARE(replies.finished(QStringLiteral("questions")), 2);
    QCOMPARE(page->state()->sessionId().value_or(QString()), QStringLiteral("NEW"));
    // The guest's clips counted once.
    QCOMPARE(LocalDb::instance().getMeta(QStringLiteral("guest_clips_used")).value_or(QString()), QStringLiteral("3"));
}

// Three rows, one usable clip: id 2 has no file and id 3 is of another level, so only id 1
// remains.
void LevelClipsTest::offlineSet()
{
    ClipFixture f;
    f.signIn();
    f.server.on(QStringLiteral("questions"), Reply::drop());
    addLocalClip(1, QStringLiteral("A1"), true);
    addLocalClip(2, QStringLiteral("A1"), false); // its file was deleted
    addLocalClip(3, QStringLiteral("A2"), true);
    auto *page = open(f, true);
    QVERIFY(playing(page));
    QVERIFY(page->state()->offline());
    QCOMPARE(page->state()->clips().size(), 1);
    QCOMPARE(page->state()->clips().first().value("id").toInt(), 1);
    // The row's own video_url is empty, so the address is made from the stored file. An offline
    // set has no session from the server either.
    QVERIFY(page->state()->clips().first().value("video_url").toString().startsWith(QStringLiteral("file:")));
    QVERIFY(!page->state()->sessionId());
}

// A row alone is not enough: with its file gone there is nothing to play, and the failed request
// is shown as an error, not as an empty set.
void LevelClipsTest::offlineWithoutFilesShowsTheError()
{
    ClipFixture f;
    f.signIn();
    f.server.on(QStringLiteral("questions"), Reply::drop());
    addLocalClip(2, QStringLiteral("A1"), false);
    auto *page = open(f, true);
    QTRY_VERIFY(page->state()->phase() == ClipSessionPhase::error);
    QVERIFY(page->findChild<ErrorView *>(QStringLiteral("clipsErrorView")));
}

void LevelClipsTest::emptyAnswerShowsNoClips()
{
    ClipFixture f;
    f.signIn();
    // An empty array is a successful answer without clips, so it leads to its own panel with a
    // retry button and not to the error view.
    f.server.on(QStringLiteral("questions"), Reply::ok(QJsonArray()));
    auto *page = open(f, false);
    QTRY_VERIFY(page->findChild<MessagePanel *>(QStringLiteral("noClipsPanel")));
    f.server.on(QStringLiteral("questions"), Reply::ok(setOf(1)));
    page->findChild<AppButton *>(QStringLiteral("retry"))->click();
    QVERIFY(playing(page));
}

void LevelClipsTest::exerciseSurvivesAThresholdChange()
{
    ClipFixture f;
    f.signIn();
    // Two clips are needed, because the slot ends by moving on to the second exercise.
    f.server.on(QStringLiteral("questions"), Reply::ok(setOf(2)));
    auto *page = open(f, true);
    QVERIFY(playing(page));
    QTRY_VERIFY(page->exercise());
    auto *exercise = qobject_cast<DictationExercise *>(page->exercise());
    QVERIFY(exercise);
    exercise->answerBox()->insertPlainText(QStringLiteral("Satz"));
    // QPointer turns null when the object is deleted, so it can show later that the old exercise
    // is really gone.
    QPointer<DictationExercise> kept(exercise);
    page->state()->setThreshold(0.9, false);
    // The new threshold must reach the existing exercise. Building a new one would lose the text
    // the learner has already typed.
    QCOMPARE(page->exercise(), exercise);
    QCOMPARE(exercise->threshold(), 0.9);
    QCOMPARE(exercise->answerBox()->toPlainText(), QStringLiteral("Satz"));
    exercise->buttons()->couldNotButton()->click();
    QTRY_COMPARE(page->state()->index(), 1);
    QTRY_VERIFY(page->exercise() && page->exercise() != exercise);
    // The old exercise may be deleted only after control returns to the event loop, so this is
    // waited for.
    QTRY_VERIFY(!kept);
}

// The pages are made on the stack and never opened through the fixture, since only what their
// constructors pass on is checked: the mode of each and the topic.
void LevelClipsTest::standInsAreTheRealPages()
{
    ListeningClipsPage listening;
    QVERIFY(listening.state()->dictation());
    ShadowingClipsPage shadowing(QStringLiteral("B1"), QStringLiteral("Alltag"));
    QVERIFY(!shadowing.state()->dictation());
    QCOMPARE(shadowing.state()->topic().value_or(QString()), QStringLiteral("Alltag"));
}

QV_TEST(LevelClipsTest)
#include "level_clips_test.moc"
