// The shadowing exercise with the recorder faked (scripted level readings) and the transcription
// on the fake server: takes, silence, scoring, the files of takes, the offline note and the script.
#include "ui/learning/clip_player/clip_controls.h"
#include "ui/learning/clip_player/clip_exercise_parts.h"
#include "citizenship/clip_fixture.h"
#include "core/app_paths.h"
#include "state/client_error.h"
#include "support/qv_test.h"
#include "support/reply_watch.h"
#include "api/api_client.h"
#include "ui/kit/app_button.h"
#include "ui/kit/elements.h"
#include "ui/texts/text_lookup.h"
#include "ui/learning/clip_player/shadowing_exercise.h"
#include "ui/learning/word_views/word_popup.h"
#include "state/zh_lexicon.h"

#include <QDir>
#include <QFileInfo>

using namespace cliptest;
using namespace std::chrono_literals;

// Each test builds a ClipFixture, which brings the fake platform and server, and puts one or more
// exercises on it through Shadow. A take runs from the tap through the recorder start, the level
// readings and the stop to the upload, and its outcome is read from the exercise's state and view.
// Consent, the stop limit and the once-per-run flags are static in the exercise's state, so init
// sets them anew before each test.
class ShadowingExerciseTest : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void init();
    void cleanup();

    void firstTakeAsksForTheMicrophoneOnce();
    void declinedNoticeRecordsNothing();
    void noPermission();
    void takeIsSentAndScored();
    void takeStopsByItself();
    void tapWhileCheckingOrStartingIsIgnored();
    void silence_data();
    void silence();
    void silentReportsOncePerRun();
    void transcriptionFailure();
    void stopWithoutFile();
    void newTakeClearsTheVerdict();
    void replacedTakeIsDeleted();
    void closingWhileRecordingLeavesNothing();
    void learnedWhileRecording();
    void closingDuringTranscription();
    void offlineNoteFollowsTheAppState();
    void levelReadingKeepsTheWordPopup();
    void scriptCardRule();
    void toggles();
    void scriptColours();
    void wordTaps();
    void chineseScript();
    void noScript();
};

namespace {

// One exercise on the fixture, with the steps the tests share. The fixture is held by reference
// and has to outlive it.
struct Shadow {
    explicit Shadow(ClipFixture &f, QJsonObject c = clip(9, QStringLiteral("Ich bin hier")), bool userVideo = false)
        : fixture(f)
    {
        view = f.put(new ShadowingExercise(c, 0.65, [this](bool learned) { done << learned; }, userVideo));
    }
    ShadowingExerciseState *s() const { return view->state(); }
    void transcribe(const QString &text)
    {
        fixture.server.on(QStringLiteral("shadow_transcribe"), Reply::ok(QJsonObject{{"text", text}}));
    }
    void tap() { view->state()->onRecordTap(); }
    // Gives false when no recording begins within 3 seconds, as when a notice or an error stands
    // in the way.
    bool record()
    {
        tap();
        return QTest::qWaitFor([this] { return s()->recording; }, 3000);
    }
    // Waits until the take is neither recording, being checked nor starting. A take that ended in
    // an error passes too, so callers check the outcome themselves.
    bool stopAndWait()
    {
        tap();
        return QTest::qWaitFor([this] { return !s()->recording && !s()->checking && !s()->isStarting(); }, 5000);
    }
    // Counts the start calls that reached the recorder plugin, which tells a tap that was ignored
    // from one that began a take.
    int starts() const { return int(fixture.platform.calls().count(QStringLiteral("quorivelta/audio_recorder start"))); }
    // The path the recorder was told to write to, known while the take is still running.
    QString path() const { return fixture.platform.lastRecordingArgs().value(QStringLiteral("path")).toString(); }
    ClipFixture &fixture;
    // Some tests delete the view themselves; the pointer then turns null instead of dangling.
    QPointer<ShadowingExercise> view;
    // Holds each verdict the exercise reports, in order, so a doubled report would show as a
    // second entry.
    QList<bool> done;
};

// The client error reports the fake server received.
QStringList reportsOf(ClipFixture &f)
{
    QStringList out;
    for (const auto &r : f.server.requests(QStringLiteral("client_error")))
        out << r.json().value(QStringLiteral("message")).toString();
    return out;
}

// Writes an alignment as one letter for each word: c for correct, w for wrong, m for the remaining
// mark, a missing word. "ich bin" heard for "Ich bin hier" gives "ccm". No alignment gives an
// empty string.
QString marks(const std::optional<QList<AlignedWord>> &words)
{
    QString out;
    for (const AlignedWord &w : words.value_or(QList<AlignedWord>()))
        out += w.mark == WordMark::correct ? QLatin1Char('c') : w.mark == WordMark::wrong ? QLatin1Char('w') : QLatin1Char('m');
    return out;
}

} // namespace

void ShadowingExerciseTest::init()
{
    ShadowingExerciseState::resetRunFlagsForTest();
    // Most tests are not about the notice, so consent is there from the start; the two that are
    // take it away themselves.
    ShadowingExerciseState::micConsentGiven = true;
    ShadowingExerciseState::setAutoStopLimit(25000ms);
    resetZhLexicon();
}

// Runs after a failed test as well, so a shortened limit never outlasts the test that set it.
void ShadowingExerciseTest::cleanup() { ShadowingExerciseState::setAutoStopLimit(25000ms); }

void ShadowingExerciseTest::firstTakeAsksForTheMicrophoneOnce()
{
    ShadowingExerciseState::micConsentGiven = false;
    ClipFixture f;
    f.signIn();
    Shadow a(f);
    a.tap();
    QTRY_VERIFY(f.overlay());
    QVERIFY(f.answerDialog(QStringLiteral("confirm")));
    QTRY_VERIFY(a.s()->recording);
    QVERIFY(a.stopAndWait());
    // A second exercise shows that consent belongs to the run and not to one exercise.
    Shadow b(f, clip(10, QStringLiteral("Noch ein Satz")));
    b.tap();
    QTRY_VERIFY(b.s()->recording);
    // Looked at once recording is on, because the notice would have come before that.
    QVERIFY(!f.overlay());
}

void ShadowingExerciseTest::declinedNoticeRecordsNothing()
{
    ShadowingExerciseState::micConsentGiven = false;
    ClipFixture f;
    Shadow e(f);
    e.tap();
    QTRY_VERIFY(f.overlay());
    QVERIFY(f.answerDialog(QStringLiteral("cancel")));
    // The start is still pending while the notice is open; declining must end it, or later taps
    // would be ignored.
    QTRY_VERIFY(!e.s()->isStarting());
    QCOMPARE(e.starts(), 0);
    QVERIFY(!e.s()->message && !e.s()->micErrorKey);
    // A refusal is not remembered: the next tap asks again.
    e.tap();
    QTRY_VERIFY(f.overlay());
}

// A missing microphone ends with the same message as a denied one, and before the recorder is
// started. Consent is already given by init, so no notice comes first.
void ShadowingExerciseTest::noPermission()
{
    ClipFixture f;
    f.platform.setMicrophonePresent(false);
    Shadow e(f);
    e.tap();
    QTRY_COMPARE(e.s()->micErrorKey.value_or(QString()), QStringLiteral("einb_err_denied"));
    QCOMPARE(e.view->errorBoxText(), textFor(QStringLiteral("einb_err_denied")));
    QCOMPARE(e.starts(), 0);
}

void ShadowingExerciseTest::takeIsSentAndScored()
{
    ClipFixture f;
    f.signIn();
    Shadow e(f, [] {
        QJsonObject c = clip(9, QStringLiteral("Ich bin hier"));
        c.insert("lang", "de");
        return c;
    }());
    e.transcribe(QStringLiteral("ich bin"));
    QVERIFY(e.record());
    QCOMPARE(e.view->statusText(), textFor(QStringLiteral("einb_listening")));
    const QVariantMap args = f.platform.lastRecordingArgs();
    QCOMPARE(args.value("encoder").toString(), QStringLiteral("wav"));
    QCOMPARE(args.value("sampleRate").toInt(), 16000);
    QCOMPARE(args.value("numChannels").toInt(), 1);
    QCOMPARE(args.value("bitRate").toInt(), 128000);
    // The take belongs in the app's private folder, and its name carries the clip's id, here 9.
    const QFileInfo take(e.path());
    QCOMPARE(take.absolutePath(), QFileInfo(AppPaths::privateTempDir()).absoluteFilePath());
    QVERIFY(take.fileName().startsWith(QStringLiteral("qv_shadow_9_")));
    QVERIFY(take.fileName().endsWith(QStringLiteral(".wav")));
    // Masks the folder's rights with read access for group and others; nothing may remain, since
    // recordings of a voice lie there.
    QCOMPARE(QFileInfo(AppPaths::privateTempDir()).permissions() & (QFile::ReadOther | QFile::ReadGroup), QFile::Permissions());
    QVERIFY(e.stopAndWait());
    const auto requests = f.server.requests(QStringLiteral("shadow_transcribe"));
    QCOMPARE(requests.size(), 1);
    // The language goes along as a form field of the upload, taken from the clip's "lang".
    QVERIFY(requests.first().body.contains("name=\"language\"\r\n\r\nde"));
    QVERIFY(requests.first().body.contains("name=\"audio\""));
    QCOMPARE(marks(e.s()->alignment), QStringLiteral("ccm"));
    // Two of three words are right: 66.7 is rounded to 67, and that is enough to pass.
    QCOMPARE(e.s()->percent.value_or(-1), 67);
    QCOMPARE(e.s()->passed.value_or(false), true);
    QCOMPARE(e.view->recordButton()->face(), ShadowRecordButton::Face::check);
    QCOMPARE(e.view->statusText(), textFor(QStringLiteral("einb_retry_or_next")));
    QVERIFY(e.view->scoreBar()->isVisible());
    QVERIFY(e.view->playMineChip()->isVisible());
}

void ShadowingExerciseTest::takeStopsByItself()
{
    // No second tap follows in this test, so the one upload shows that a take ended by the limit
    // is sent and scored like one ended by hand.
    ShadowingExerciseState::setAutoStopLimit(60ms);
    ClipFixture f;
    f.signIn();
    Shadow e(f);
    e.transcribe(QStringLiteral("ich bin hier"));
    QVERIFY(e.record());
    QTRY_VERIFY(!e.s()->recording);
    QTRY_COMPARE(e.s()->percent.value_or(-1), 100);
    QCOMPARE(f.server.requests(QStringLiteral("shadow_transcribe")).size(), 1);
}

void ShadowingExerciseTest::tapWhileCheckingOrStartingIsIgnored()
{
    ClipFixture f;
    f.signIn();
    Shadow e(f);
    // Holding the answer back keeps the exercise in its checking phase until the test lets go; a
    // quick answer could end it before the tap that has to be ignored.
    f.server.on(QStringLiteral("shadow_transcribe"), Reply::ok(QJsonObject{{"text", "ich"}}).heldBack());
    e.tap();
    // No events run between these two taps, so the second surely meets a take that has not begun
    // yet.
    e.tap(); // while the take starts
    QTRY_VERIFY(e.s()->recording);
    QCOMPARE(e.starts(), 1);
    e.tap();
    QTRY_VERIFY(e.s()->checking);
    e.tap(); // while checking
    // The upload has to reach the server before its held answer can be let go.
    QTRY_COMPARE(f.server.requests(QStringLiteral("shadow_transcribe")).size(), 1);
    // Still one start after four taps: the second and the last did nothing, and the third only
    // stopped the take.
    QCOMPARE(e.starts(), 1);
    QCOMPARE(e.view->statusText(), textFor(QStringLiteral("einb_checking")));
    f.server.releaseHeld();
    QTRY_VERIFY(!e.s()->checking);
}

// The rows sit on both sides of the limit: a peak of -52.1 counts as silent, -52.0 does not.
// Without a reading nothing is known about the loudness, so an empty transcript gives the plain
// message and no microphone error. An empty errorKey or message means that it must stay unset.
void ShadowingExerciseTest::silence_data()
{
    QTest::addColumn<QList<double>>("readings");
    QTest::addColumn<QString>("transcript");
    QTest::addColumn<QString>("errorKey");
    QTest::addColumn<QString>("message");
    QTest::newRow("-52.1 silent and empty") << QList<double>{-70, -52.1} << "" << "einb_err_silent" << "";
    QTest::newRow("-52.0 not silent") << QList<double>{-52.0} << "" << "" << "einb_check_empty";
    QTest::newRow("no reading") << QList<double>{} << "" << "" << "einb_check_empty";
}

void ShadowingExerciseTest::silence()
{
    QFETCH(QList<double>, readings);
    QFETCH(QString, transcript);
    QFETCH(QString, errorKey);
    QFETCH(QString, message);
    ClipFixture f;
    f.signIn();
    Shadow e(f);
    e.transcribe(transcript);
    QVERIFY(e.record());
    for (double r : readings)
        f.platform.emitRecorderLevel(r);
    // Readings arrive through the event loop. Stopping before the peak has settled could end the
    // take without them.
    if (!readings.isEmpty())
        QTRY_COMPARE(e.s()->peakDb, *std::max_element(readings.begin(), readings.end()));
    QVERIFY(e.stopAndWait());
    QCOMPARE(e.s()->micErrorKey.value_or(QString()), errorKey);
    QCOMPARE(e.s()->message.value_or(QString()), message.isEmpty() ? QString() : textFor(message));
}

// Four takes in one run: -61 is silent and reported, -65 is silent but not reported again, -20
// with a transcript reports the recovery, and -70 adds nothing. That leaves one report of each
// kind.
void ShadowingExerciseTest::silentReportsOncePerRun()
{
    ClipFixture f;
    f.signIn();
    Shadow e(f);
    // A failed check inside leaves only this lambda; the test is marked as failed but goes on with
    // the next take.
    auto silentTake = [&](const QString &transcript, double level) {
        e.transcribe(transcript);
        QVERIFY(e.record());
        f.platform.emitRecorderLevel(level);
        QTRY_VERIFY(e.s()->gotLevel);
        QVERIFY(e.stopAndWait());
    };
    silentTake(QString(), -61);
    silentTake(QString(), -65);
    QCOMPARE(e.s()->micErrorKey.value_or(QString()), QStringLiteral("einb_err_silent"));
    // Reports travel to the server on their own, after the take has ended, so the first look has
    // to wait.
    QTRY_COMPARE(reportsOf(f).filter(QStringLiteral("silent microphone take")).size(), 1);
    QStringList reports = reportsOf(f);
    QCOMPARE(reports.filter(QStringLiteral("silent microphone take")).size(), 1);
    // The peak names the take that was reported: -61 is the first one, not the -65 that followed.
    QVERIFY(reports.filter(QStringLiteral("silent microphone take")).first().contains(QStringLiteral("(peak -61 dB)")));
    silentTake(QStringLiteral("ich bin hier"), -20);
    silentTake(QString(), -70);
    QTRY_COMPARE(reportsOf(f).filter(QStringLiteral("recovered after a silent take")).size(), 1);
    reports = reportsOf(f);
    QCOMPARE(reports.filter(QStringLiteral("recovered after a silent take")).size(), 1);
    QCOMPARE(reports.filter(QStringLiteral("silent microphone take")).size(), 1);
}

// When the server fails, the learner gets a message and no score, and the status asks for a new
// recording, so the exercise can go on.
void ShadowingExerciseTest::transcriptionFailure()
{
    ClipFixture f;
    f.signIn();
    Shadow e(f);
    f.server.on(QStringLiteral("shadow_transcribe"), Reply::fail(QStringLiteral("busy"), 503));
    QVERIFY(e.record());
    QVERIFY(e.stopAndWait());
    QVERIFY(e.s()->message.has_value());
    QVERIFY(!e.s()->percent);
    QCOMPARE(e.view->statusText(), textFor(QStringLiteral("einb_tap_record")));
}

void ShadowingExerciseTest::stopWithoutFile()
{
    ClipFixture f;
    f.signIn();
    Shadow e(f);
    QVERIFY(e.record());
    // Set once recording is on, so that it meets the stop of this very take.
    f.platform.setNextStopWithoutFile(true);
    QVERIFY(e.stopAndWait());
    QCOMPARE(e.s()->micErrorKey.value_or(QString()), QStringLiteral("einb_err_other"));
    // Without a file there is nothing to send, so the server must not be asked at all.
    QVERIFY(f.server.requests(QStringLiteral("shadow_transcribe")).isEmpty());
}

void ShadowingExerciseTest::newTakeClearsTheVerdict()
{
    ClipFixture f;
    f.signIn();
    Shadow e(f);
    e.transcribe(QStringLiteral("ich bin"));
    QVERIFY(e.record());
    QVERIFY(e.stopAndWait());
    // The verdict is optional, so this only asks that there is one, passed or not.
    QVERIFY(e.s()->passed);
    QVERIFY(e.record());
    // Checked while the second take is still recording: the old result goes when a take begins,
    // not when the new one is scored.
    QVERIFY(!e.s()->passed && !e.s()->percent && !e.s()->alignment && !e.s()->micErrorKey && !e.s()->message);
    QVERIFY(!e.view->playMineChip()->isVisible());
    QVERIFY(e.view->levelBar()->isVisible());
    QVERIFY(e.stopAndWait());
    QVERIFY(e.view->playMineChip()->isVisible());
    qvtest::tap(e.view->playMineChip());
    // Takes the last source given to an audio player, which after the tap has to be the learner's
    // own take.
    auto sourceOf = [&f] {
        QString url;
        for (const Call &c : f.platform.audioCalls())
            if (c.method == QLatin1String("setSource"))
                url = c.args.value("url").toString();
        return url;
    };
    QTRY_COMPARE(sourceOf(), e.s()->takePath.value_or(QString()));
}

// Follows the files of two takes. The first stays on disk while the second is being recorded and
// goes once that one is finished, so a take to listen to is not lost early. The second goes with
// the view.
void ShadowingExerciseTest::replacedTakeIsDeleted()
{
    ClipFixture f;
    f.signIn();
    Shadow e(f);
    e.transcribe(QStringLiteral("ich"));
    QVERIFY(e.record());
    QVERIFY(e.stopAndWait());
    const QString first = e.s()->takePath.value_or(QString());
    QVERIFY(QFileInfo::exists(first));
    QVERIFY(e.record());
    QVERIFY(QFileInfo::exists(first)); // until the newer take exists
    QVERIFY(e.stopAndWait());
    const QString second = e.s()->takePath.value_or(QString());
    QVERIFY(second != first);
    QVERIFY(!QFileInfo::exists(first));
    QVERIFY(QFileInfo::exists(second));
    delete e.view.data();
    QVERIFY(!QFileInfo::exists(second));
}

void ShadowingExerciseTest::closingWhileRecordingLeavesNothing()
{
    ClipFixture f;
    f.signIn();
    Shadow e(f);
    QVERIFY(e.record());
    const QString path = e.path();
    delete e.view.data();
    // The recorder is stopped after the view has gone, so this waits; the files are looked at only
    // then, since a running recorder could still hold one.
    QTRY_VERIFY(!f.platform.isRecording());
    QVERIFY(!QFileInfo::exists(path));
    QVERIFY(QDir(AppPaths::privateTempDir()).entryList(QDir::Files).filter(QStringLiteral("qv_shadow_")).isEmpty());
}

// The learned button works in the middle of a take and reports once. The exercise does not remove
// itself, so the test deletes it in the caller's place.
void ShadowingExerciseTest::learnedWhileRecording()
{
    ClipFixture f;
    f.signIn();
    Shadow e(f);
    QVERIFY(e.record());
    e.view->buttons()->learnedButton()->click();
    QTRY_COMPARE(e.done, QList<bool>{true});
    // The caller replaces the exercise: nothing of the take stays.
    delete e.view.data();
    QTRY_VERIFY(!f.platform.isRecording());
    QVERIFY(QDir(AppPaths::privateTempDir()).entryList(QDir::Files).filter(QStringLiteral("qv_shadow_")).isEmpty());
}

void ShadowingExerciseTest::closingDuringTranscription()
{
    ClipFixture f;
    f.signIn();
    Shadow e(f);
    f.server.on(QStringLiteral("shadow_transcribe"), Reply::ok(QJsonObject{{"text", "ich"}}).heldBack());
    QVERIFY(e.record());
    e.tap();
    QTRY_VERIFY(e.s()->checking);
    // The upload is at the server, held there, before the view goes.
    QTRY_COMPARE(f.server.count(QStringLiteral("shadow_transcribe")), 1);
    const QString path = e.s()->takePath.value_or(QString());
    // Set up before the view is deleted, so the end of the request is seen even if the deletion
    // itself cuts it off.
    qvtest::ReplyWatch replies(ApiClient::instance().network());
    delete e.view.data();
    QVERIFY(!QFileInfo::exists(path));
    // Whether the request was dropped with the view or its answer arrives now, nothing may
    // touch the view that is gone.
    f.server.releaseHeld();
    // Once the request has ended, whichever way, no late answer can follow; a handler still
    // reaching for the view would have run by now.
    QTRY_COMPARE(replies.finished(QStringLiteral("shadow_transcribe")), 1);
}

// Going offline swaps the record button for the note, but the other buttons stay, so the learner
// can still finish the clip. The score of 67 is there again when the connection returns.
void ShadowingExerciseTest::offlineNoteFollowsTheAppState()
{
    ClipFixture f;
    f.signIn();
    Shadow e(f);
    e.transcribe(QStringLiteral("ich bin"));
    QVERIFY(e.record());
    QVERIFY(e.stopAndWait());
    AppState::instance().setOnline(false);
    QTRY_VERIFY(e.view->offlineNote()->isVisible());
    QVERIFY(!e.view->recordButton()->isVisible());
    QVERIFY(e.view->buttons()->isVisible());
    AppState::instance().setOnline(true);
    QTRY_VERIFY(e.view->recordButton()->isVisible());
    QVERIFY(!e.view->offlineNote()->isVisible());
    QCOMPARE(e.s()->percent.value_or(-1), 67);
}

// Readings keep coming during a take and may only move the level bar. If they rebuilt the script,
// the word the popup belongs to would be replaced under it.
void ShadowingExerciseTest::levelReadingKeepsTheWordPopup()
{
    ClipFixture f;
    f.signIn();
    Shadow e(f);
    e.view->toggleScript();
    QTRY_VERIFY(!e.view->scriptPieces().isEmpty());
    QVERIFY(e.record());
    auto *word = qobject_cast<ScriptWord *>(e.view->scriptPieces().first());
    QVERIFY(word);
    word->tap();
    QTRY_VERIFY(openWordPopup());
    QWidget *popup = openWordPopup();
    f.platform.emitRecorderLevel(-20);
    QTRY_VERIFY(e.view->levelBar()->value() > 0.6);
    // Compared as pointers: the same popup and the same word widget, not new ones that look alike.
    QCOMPARE(openWordPopup(), popup);
    QCOMPARE(wordPopupOwner(), e.view.data());
    QVERIFY(e.view->scriptPieces().first() == word);
    hideWordPopup();
}

// The card stays hidden until the script is asked for or a take has something to show on it. A
// lone "?" holds no word, so all three words are missing and the card stays away; "ich war" brings
// it up without a tap on the script chip.
void ShadowingExerciseTest::scriptCardRule()
{
    ClipFixture f;
    f.signIn();
    Shadow e(f);
    QVERIFY(!e.view->scriptCard()->isVisible());
    e.transcribe(QStringLiteral("?")); // heard, but no word
    QVERIFY(e.record());
    QVERIFY(e.stopAndWait());
    QCOMPARE(marks(e.s()->alignment), QStringLiteral("mmm"));
    QVERIFY(!e.view->scriptCard()->isVisible());
    e.transcribe(QStringLiteral("ich war"));
    QVERIFY(e.record());
    QVERIFY(e.stopAndWait());
    QVERIFY(e.view->scriptCard()->isVisible());
}

void ShadowingExerciseTest::toggles()
{
    ClipFixture f;
    Shadow e(f);
    QVERIFY(e.view->chips()->translationChip()->isVisible());
    // Script and translation shut each other out: whichever was switched on last is shown, and the
    // other goes.
    e.view->toggleScript();
    e.view->toggleTranslation();
    QVERIFY(e.s()->translationShown && !e.s()->scriptVisible);
    e.view->toggleScript();
    QVERIFY(e.s()->scriptVisible && !e.s()->translationShown);
    QVERIFY(e.view->chips()->suggestChip()->isVisible());
    // A learner's own video offers neither suggesting nor reporting, unlike the clip above.
    Shadow user(f, clip(3, QStringLiteral("Hallo")), true);
    QVERIFY(!user.view->chips()->suggestChip()->isVisible());
    QVERIFY(!user.view->chips()->reportChip()->isVisible());
    ClipFixture german(QStringLiteral("de"));
    Shadow de(german);
    QVERIFY(!de.view->chips()->translationChip()->isVisible());
}

void ShadowingExerciseTest::scriptColours()
{
    ClipFixture f;
    f.signIn();
    QJsonObject c = clip(9, QStringLiteral("Der Bahnhof ist nah"));
    // The doubtful word is written in capitals and with a comma, and still has to match "Bahnhof"
    // in the script.
    c.insert("doubt", QJsonArray{"BAHNHOF,"});
    Shadow e(f, c);
    e.view->toggleScript();
    QList<QWidget *> pieces = e.view->scriptPieces();
    QCOMPARE(pieces.size(), 4);
    // Fetches the pieces on each call, because scoring may replace the widgets and an older list
    // would then point to deleted ones.
    auto word = [&](int i) { return qobject_cast<ScriptWord *>(e.view->scriptPieces().at(i)); };
    QCOMPARE(word(1)->color(), QColor(251, 146, 60));
    QCOMPARE(word(1)->underline(), 2);
    QCOMPARE(word(0)->color(), appPalette().text);
    e.transcribe(QStringLiteral("der bahnhof war"));
    QVERIFY(e.record());
    QVERIFY(e.stopAndWait());
    // "der" and "bahnhof" match. The one word "war" stands against the two left over, "ist nah":
    // the first counts as missing and the second as wrong, which gives "ccmw" and the two colours
    // checked below.
    QCOMPARE(marks(e.s()->alignment), QStringLiteral("ccmw"));
    QTRY_COMPARE(word(1)->color(), appPalette().success);
    QCOMPARE(word(1)->underline(), 0); // no longer doubtful once scored
    QCOMPARE(word(2)->color(), appPalette().warning);
    QCOMPARE(word(2)->underline(), 1);
    QCOMPARE(word(3)->color(), appPalette().wrong);
    QCOMPARE(word(3)->underline(), 1);
}

void ShadowingExerciseTest::wordTaps()
{
    ClipFixture f;
    f.signIn();
    // The dots make a fourth piece that holds no word, for the tap that must do nothing.
    Shadow e(f, clip(9, QStringLiteral("Ich bin hier …")));
    e.transcribe(QStringLiteral("ich war"));
    QVERIFY(e.record());
    QVERIFY(e.stopAndWait());
    e.view->toggleScript();
    QTRY_COMPARE(e.view->scriptPieces().size(), 4);
    auto word = [&](int i) { return qobject_cast<ScriptWord *>(e.view->scriptPieces().at(i)); };
    // Speech is counted from here, so anything spoken earlier does not matter.
    const int spokenBefore = int(f.platform.spoken().size());
    word(0)->tap(); // right: popup, no speech
    QTRY_VERIFY(openWordPopup());
    hideWordPopup();
    word(3)->tap(); // punctuation only: nothing (decided with the tap)
    QVERIFY(!openWordPopup());
    word(1)->tap(); // wrong: spoken and looked up
    QTRY_VERIFY(openWordPopup());
    // Speech goes out in the order of the taps: the one word spoken is the wrong one.
    QTRY_COMPARE(int(f.platform.spoken().size()), spokenBefore + 1);
    QCOMPARE(f.platform.spoken().last().text, QStringLiteral("bin"));
    hideWordPopup();
}

// Without a word list the script falls into single characters with their pinyin, and these can't
// be tapped. With one, a known phrase becomes a single cell that can.
void ShadowingExerciseTest::chineseScript()
{
    ClipFixture f;
    f.signIn();
    Shadow e(f, clip(11, QStringLiteral("我爱你。")));
    e.view->toggleScript();
    QList<QWidget *> pieces = e.view->scriptPieces();
    QCOMPARE(pieces.size(), 4); // three cells and the full stop
    auto *cell = qobject_cast<PinyinCell *>(pieces.first());
    QVERIFY(cell);
    QVERIFY(!cell->isTappable());
    QVERIFY(!cell->pinyin().isEmpty());
    // With the word set a known phrase is one underlined, tappable cell.
    e.s()->lexicon = QSet<QString>{QStringLiteral("我爱")};
    e.transcribe(QStringLiteral("我爱"));
    QVERIFY(e.record());
    QVERIFY(e.stopAndWait());
    // Fetched again because the phrase has taken the place of two single cells.
    pieces = e.view->scriptPieces();
    auto *phrase = qobject_cast<PinyinCell *>(pieces.first());
    QVERIFY(phrase);
    QCOMPARE(phrase->characters(), QStringLiteral("我爱"));
    QVERIFY(phrase->isUnderlined());
    QVERIFY(phrase->isTappable());
    QCOMPARE(phrase->color(), appPalette().success);
    // The take held only the phrase, so the character after it is missing and gets the warning
    // colour, as a missing word does in a German script.
    auto *ni = qobject_cast<PinyinCell *>(pieces.at(1));
    QCOMPARE(ni->color(), appPalette().warning);
    // Hidden script, no take: nothing Chinese drawn.
    Shadow hidden(f, clip(12, QStringLiteral("我爱你")));
    QVERIFY(!hidden.view->scriptCard()->isVisible());
}

void ShadowingExerciseTest::noScript()
{
    ClipFixture f;
    f.signIn();
    Shadow e(f, clip(13, QString()));
    QVERIFY(!e.view->chips()->scriptChip()->isVisible());
    e.transcribe(QStringLiteral("hallo"));
    QVERIFY(e.record());
    QVERIFY(e.stopAndWait());
    // With no words to compare, the score is a plain 0 and not left unset, and the take still ends
    // normally.
    QCOMPARE(e.s()->percent.value_or(-1), 0);
    QVERIFY(!e.view->scriptCard()->isVisible());
}

QV_TEST(ShadowingExerciseTest)
#include "shadowing_exercise_test.moc"
