// The pronunciation check with the recorder faked and the transcription on the fake server.
#include "api/api_test_util.h"
#include "core/app_paths.h"
#include "core/platform/audio_recorder.h"
#include "kit_support.h"
#include "support/fake_plugins.h"
#include "support/qv_test.h"
#include "ui/speech/pronunciation_check.h"

#include <QDir>
#include <QFileInfo>
#include <QJsonObject>
#include <QLabel>
#include <engine/channel_names.h>
#include <memory>

using namespace std::chrono_literals;
using Reply = qvtest::FakeApiServer::Reply;

// Tests the text functions with tables and the control itself through CheckFixture, from the tap
// to the upload, the verdict and the removal of the recording.
class SpeechPronunciationTest : public QObject {
    Q_OBJECT
private Q_SLOTS:
    // Runs before each test function and data row, so that a test may change these settings
    // freely.
    void init();
    // Also runs after a failed test, which may have stopped before the end of its own code.
    void cleanup();

    void target_data();
    void target();
    void compare_data();
    void compare();

    void checksARecording();
    void showsWhatWasWrong();
    void explainsTheMicrophoneOncePerRun();
    void declinedExplanationRecordsNothing();
    void refusedMicrophone();
    void emptyTranscription();
    void uploadFailure();
    void stopsByItselfAfterTheLimit();
    void secondTapWhileCheckingDoesNothing();
    void closedDuringUploadLeavesNoFile();
    void closedWhileRecordingCancelsIt();
    void emptyTargetShowsNothing();
};

namespace {

// Writes the marks as one letter a word, so a row can state them as text: "wie geht dir" against
// "Wie geht es dir" gives "c c m c".
QString marksOf(const QList<AlignedWord> &words)
{
    QStringList out;
    for (const AlignedWord &w : words)
        out << (w.mark == WordMark::correct ? QStringLiteral("c")
                : w.mark == WordMark::wrong ? QStringLiteral("w")
                                            : QStringLiteral("m"));
    return out.join(QLatin1Char(' '));
}

QStringList textsOf(const QList<AlignedWord> &words)
{
    QStringList out;
    for (const AlignedWord &w : words)
        out << w.text;
    return out;
}

// A window with a check in it, the fake platform and the fake server.
struct CheckFixture {
    explicit CheckFixture(
        const QString &text = QStringLiteral("Guten Morgen!"), const QString &language = QStringLiteral("de"))
    {
        // A failed QVERIFY in a constructor would not stop the test, so the outcome is kept for
        // the test to check.
        started = server.start();
        // Must follow start(), which is when the server has an address to give.
        ApiClient::instance().setBaseUrl(server.baseUrl());
        // The callback holds the fixture's address and adds one entry to results for each verdict.
        check = new PronunciationCheck(
            text, language, false, [this](bool passed) { results << passed; }, host.w());
        check->resize(360, 200);
        // The tests ask labels for isVisible(), which is true only when the widgets around them
        // are shown as well.
        check->show();
    }
    // The control goes first, while the fake recorder still answers.
    ~CheckFixture() { delete check.data(); }
    // Call it before the tap that stops the recording, as that tap leads to the upload.
    void transcribe(const QString &text)
    {
        server.on(QStringLiteral("shadow_transcribe"), Reply::ok(QJsonObject { { QStringLiteral("text"), text } }));
    }
    // Goes through the button as a user does. check->tap() calls the control directly and so also
    // works where the button is disabled or absent.
    void tap() { kittest::click(check->findChild<QWidget *>(QStringLiteral("pronButton"))); }
    // Confirms the microphone explanation when it is open.
    bool confirm()
    {
        // The explanation opens some time after the tap, so this waits up to three seconds and
        // returns false if none appears.
        if (!QTest::qWaitFor([this] { return host.overlay() != nullptr; }, 3000))
            return false;
        kittest::click(kittest::child<QWidget>(host.overlay(), QStringLiteral("confirm")));
        return true;
    }
    // Stays known after the recording has ended, so a test can check that the file is gone. Empty
    // when nothing was recorded.
    QString recordingPath() const { return platform.lastRecordingArgs().value(QStringLiteral("path")).toString(); }
    // Counts starts of the recorder itself, which shows whether a tap had an effect beyond the
    // control's own state.
    int starts() const { return int(platform.calls().count(QStringLiteral("quorivelta/audio_recorder start"))); }
    QLabel *label(const char *name) const { return check->findChild<QLabel *>(QString::fromLatin1(name)); }
    // Records and checks once, the explanation already accepted.
    void recordAndCheck()
    {
        tap();
        QTRY_VERIFY(check->isRecording());
        tap();
        // Waits for both flags, so that neither a running recording nor a pending upload counts as
        // finished.
        QTRY_VERIFY(!check->isBusy() && !check->isRecording());
    }

    // Members are destroyed in reverse order, so the window would outlive both fakes and take the
    // control with it last. That is why the destructor deletes the control before any of them
    // goes.
    kittest::Host host { QSize(480, 400) };
    qvtest::FakePlatform platform;
    qvtest::FakeApiServer server;
    bool started = false;
    // Becomes null when a test deletes the control itself, and the delete in the destructor then
    // does nothing.
    QPointer<PronunciationCheck> check;
    QList<bool> results;
};

} // namespace

void SpeechPronunciationTest::init()
{
    // Most tests start with the explanation already given; those about the explanation take this
    // back first.
    PronunciationCheck::setMicrophoneExplainedForTest(true);
    // Long enough not to step in while a test taps twice; the test of the limit shortens it.
    PronunciationCheck::setAutoStopLimit(8000ms);
}

void SpeechPronunciationTest::cleanup()
{
    PronunciationCheck::setMicrophoneExplainedForTest(false);
    PronunciationCheck::setAutoStopLimit(8000ms);
}

void SpeechPronunciationTest::target_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<QString>("target");
    QTest::newRow("plain") << "Guten Morgen!"
                           << "Guten Morgen!";
    // Only the first alternative is kept and its note dropped: the slash ends it at "der Bus".
    QTest::newRow("alternatives and a note") << "der Bus / die Busse (Plural)"
                                             << "der Bus";
    // A semicolon separates as well. What is left, "sich freuen (auf)", then loses the note and
    // the space before it.
    QTest::newRow("semicolon, note in the first")
        << "sich freuen (auf);  sich ärgern" << QString::fromUtf8("sich freuen");
    // Taking out "(sehr)" leaves a run of spaces, which must shrink to one.
    QTest::newRow("note in the middle") << "Ich bin (sehr)   müde" << QString::fromUtf8("Ich bin müde");
    // Nothing is left to say, and the control then shows nothing, as the last test checks.
    QTest::newRow("only a note") << "(Plural)"
                                 << "";
}

void SpeechPronunciationTest::target()
{
    QFETCH(QString, text);
    QFETCH(QString, target);
    QCOMPARE(pronunciationTarget(text), target);
}

void SpeechPronunciationTest::compare_data()
{
    QTest::addColumn<QString>("target");
    QTest::addColumn<QString>("heard");
    QTest::addColumn<QString>("language");
    QTest::addColumn<QString>("marks");
    QTest::addColumn<QStringList>("shown");
    QTest::addColumn<bool>("passed");
    // Punctuation is ignored in the comparison but kept in the words shown, so the expected text
    // is still "Morgen!".
    QTest::newRow("case and ! do not count") << "Guten Morgen!"
                                             << "guten morgen"
                                             << "de"
                                             << "c c" << QStringList { "Guten", "Morgen!" } << true;
    // ß and ss count as the same, since a transcription may use either spelling.
    QTest::newRow("sharp s") << QString::fromUtf8("Die Straße.") << "die strasse"
                             << "de"
                             << "c c" << QStringList { "Die", QString::fromUtf8("Straße.") } << true;
    QTest::newRow("a word said wrong") << "Ich habe Hunger"
                                       << "ich hatte hunger"
                                       << "de"
                                       << "c w c" << QStringList { "Ich", "habe", "Hunger" } << false;
    // The words are aligned, not compared by position: "es" is marked missing and "dir" still
    // matches. By position, "es" would have met "dir" and been wrong.
    QTest::newRow("a word left out") << "Wie geht es dir"
                                     << "wie geht dir"
                                     << "de"
                                     << "c c m c" << QStringList { "Wie", "geht", "es", "dir" } << false;
    // A dash standing alone is dropped from the shown words too, unlike a mark attached to a word.
    QTest::newRow("a dash is no word") << "Ja - gerne"
                                       << "ja gerne"
                                       << "de"
                                       << "c c" << QStringList { "Ja", "gerne" } << true;
    // Chinese is compared character by character, as it has no spaces between words.
    QTest::newRow("Chinese, third character missing")
        << QString::fromUtf8("你好吗") << QString::fromUtf8("你好") << "zh"
        << "c c m" << QStringList { QString::fromUtf8("你"), QString::fromUtf8("好"), QString::fromUtf8("吗") }
        << false;
    // The Latin "xie" is skipped instead of counting as a wrong word, and the ！ is not shown,
    // unlike the one in "Morgen!".
    QTest::newRow("Chinese, punctuation and Latin ignored")
        << QString::fromUtf8("谢谢！") << QString::fromUtf8("xie 谢谢。") << "zh"
        << "c c" << QStringList { QString::fromUtf8("谢"), QString::fromUtf8("谢") } << true;
    QTest::newRow("Turkish") << QString::fromUtf8("Günaydın!") << QString::fromUtf8("günaydın") << "tr"
                             << "c" << QStringList { QString::fromUtf8("Günaydın!") } << true;
}

void SpeechPronunciationTest::compare()
{
    QFETCH(QString, target);
    QFETCH(QString, heard);
    QFETCH(QString, language);
    QFETCH(QString, marks);
    QFETCH(QStringList, shown);
    QFETCH(bool, passed);
    const auto results = comparePronunciation(target, heard, language);
    // The result is optional, so it has to be checked before the lines below read it.
    QVERIFY(results.has_value());
    QCOMPARE(marksOf(*results), marks);
    QCOMPARE(textsOf(*results), shown);
    QCOMPARE(pronunciationPassed(*results), passed);
}

void SpeechPronunciationTest::checksARecording()
{
    CheckFixture f;
    QVERIFY(f.started);
    f.transcribe(QStringLiteral("guten morgen"));
    QCOMPARE(f.check->buttonText(), textFor(QStringLiteral("pron_cta")));
    f.tap();
    QTRY_VERIFY(f.check->isRecording());
    // Asks the fake recorder as well, because the control's own flag alone would not prove that a
    // recording runs.
    QVERIFY(f.platform.isRecording());
    QCOMPARE(f.check->buttonText(), textFor(QStringLiteral("pron_stop")));

    // WAV, mono, 16 kHz, in the app's own folder.
    const QVariantMap args = f.platform.lastRecordingArgs();
    QCOMPARE(args.value(QStringLiteral("encoder")).toString(), QStringLiteral("wav"));
    QCOMPARE(args.value(QStringLiteral("numChannels")).toInt(), 1);
    QCOMPARE(args.value(QStringLiteral("sampleRate")).toInt(), 16000);
    QCOMPARE(args.value(QStringLiteral("bitRate")).toInt(), 128000);
    const QFileInfo file(f.recordingPath());
    // Both sides are made absolute so that the same folder compares equal however it was written.
    QCOMPARE(file.absolutePath(), QFileInfo(AppPaths::privateTempDir()).absoluteFilePath());
    QVERIFY(file.fileName().startsWith(QLatin1String("qv_pron_")));
    QVERIFY(file.fileName().endsWith(QLatin1String(".wav")));

    f.tap();
    QTRY_VERIFY(!f.check->isBusy() && !f.check->isRecording());
    QCOMPARE(f.server.count(QStringLiteral("shadow_transcribe")), 1);
    const auto request = f.server.last(QStringLiteral("shadow_transcribe"));
    // In a multipart body an empty line separates a field's header from its value. The line end
    // after "de" makes sure that the value is exactly that.
    QVERIFY(request.body.contains("name=\"language\"\r\n\r\nde\r\n"));
    QVERIFY(request.body.contains("name=\"audio\"; filename=\"" + file.fileName().toUtf8() + "\""));
    // Shows that the content of the recording was sent, not just its file name.
    QVERIFY(request.body.contains("fake recording"));

    QVERIFY(f.check->results().has_value());
    QCOMPARE(marksOf(*f.check->results()), QStringLiteral("c c"));
    // One entry: the callback ran once, with a pass.
    QCOMPARE(f.results, QList<bool> { true });
    QVERIFY(f.label("pronVerdict")->isVisible());
    QCOMPARE(f.label("pronVerdict")->text(), textFor(QStringLiteral("pron_pass")));
    QVERIFY(!f.label("pronHeard")->isVisible());
    QVERIFY(!f.label("pronMessage")->isVisible());
    // The recording is gone with the check.
    QVERIFY(!QFileInfo::exists(file.filePath()));
}

void SpeechPronunciationTest::showsWhatWasWrong()
{
    CheckFixture f(QStringLiteral("Ich habe Hunger"));
    QVERIFY(f.started);
    // The spaces around the text must be gone from the label checked below.
    f.transcribe(QStringLiteral("  Ich hatte Hunger "));
    f.recordAndCheck();
    QCOMPARE(marksOf(*f.check->results()), QStringLiteral("c w c"));
    QCOMPARE(f.results, QList<bool> { false });
    QCOMPARE(f.label("pronVerdict")->text(), textFor(QStringLiteral("pron_retry")));
    QVERIFY(f.label("pronHeard")->isVisible());
    // U+200E is an invisible left-to-right mark. One on each side of the label keeps the colon and
    // the German sentence in order even when the label is Persian.
    QCOMPARE(f.label("pronHeard")->text(),
        QChar(0x200E) + textFor(QStringLiteral("pron_heard")) + QChar(0x200E) + QStringLiteral(": Ich hatte Hunger"));
    // The heard text comes from the server, so any markup in it must appear as written and not be
    // interpreted.
    QCOMPARE(f.label("pronHeard")->textFormat(), Qt::PlainText);

    // A new recording clears the last result.
    f.tap();
    QTRY_VERIFY(f.check->isRecording());
    // The old result goes when the recording starts, not when the next answer arrives.
    QVERIFY(!f.check->results().has_value());
    QVERIFY(!f.label("pronVerdict")->isVisible());
}

void SpeechPronunciationTest::explainsTheMicrophoneOncePerRun()
{
    // Takes back what init() set, before the control exists.
    PronunciationCheck::setMicrophoneExplainedForTest(false);
    CheckFixture f;
    QVERIFY(f.started);
    f.transcribe(QStringLiteral("guten morgen"));
    f.tap();
    QVERIFY(f.confirm());
    QTRY_VERIFY(f.check->isRecording());
    QVERIFY(PronunciationCheck::microphoneExplained());
    f.tap();
    QTRY_VERIFY(!f.check->isBusy() && !f.check->isRecording());

    // Another control in the same run records at once.
    auto *other = new PronunciationCheck(QStringLiteral("Hallo"), QStringLiteral("de"), true, {}, f.host.w());
    other->show();
    // f.tap() would press the first control's button, so the second one's is looked up here.
    kittest::click(other->findChild<QWidget *>(QStringLiteral("pronButton")));
    QTRY_VERIFY(other->isRecording());
    QVERIFY(f.host.overlay() == nullptr);
    // One start for each control; the second needed no dialog.
    QCOMPARE(f.starts(), 2);
    delete other;
    // Deleting the second control ends its recording, and the test waits for that before the
    // fixture is torn down.
    QTRY_VERIFY(!f.platform.isRecording());
}

void SpeechPronunciationTest::declinedExplanationRecordsNothing()
{
    PronunciationCheck::setMicrophoneExplainedForTest(false);
    CheckFixture f;
    f.tap();
    QTRY_VERIFY(f.host.overlay() != nullptr);
    kittest::click(kittest::child<QWidget>(f.host.overlay(), QStringLiteral("cancel")));
    QTRY_VERIFY(f.host.overlay() == nullptr);
    // Declining ends before the recorder is touched, and it is not remembered as an accepted
    // explanation.
    QCOMPARE(f.starts(), 0);
    QVERIFY(!f.check->isRecording());
    QVERIFY(!PronunciationCheck::microphoneExplained());
    // The next tap asks again (once the declined start has wound up; a tap before that is ignored).
    QTRY_VERIFY((f.tap(), f.host.overlay() != nullptr));
    QVERIFY(f.confirm());
    QTRY_VERIFY(f.check->isRecording());
}

void SpeechPronunciationTest::refusedMicrophone()
{
    CheckFixture f;
    // Set before the tap, which is when the control finds out that it cannot record.
    f.platform.setMicrophonePresent(false);
    f.tap();
    QTRY_COMPARE(f.check->message(), std::optional<QString>(textFor(QStringLiteral("einb_err_denied"))));
    QVERIFY(!f.check->isRecording());
    // The refusal comes before the recorder is started, so there is no file to remove either.
    QCOMPARE(f.starts(), 0);
    QVERIFY(f.label("pronMessage")->isVisible());
}

void SpeechPronunciationTest::emptyTranscription()
{
    CheckFixture f;
    QVERIFY(f.started);
    // Only white space counts as nothing heard: the user gets a message, there is no verdict and
    // the callback does not run.
    f.transcribe(QStringLiteral(" \t "));
    f.recordAndCheck();
    QCOMPARE(f.check->message(), std::optional<QString>(textFor(QStringLiteral("einb_check_empty"))));
    QVERIFY(!f.check->results().has_value());
    QVERIFY(f.results.isEmpty());
    QVERIFY(!QFileInfo::exists(f.recordingPath()));
}

void SpeechPronunciationTest::uploadFailure()
{
    CheckFixture f;
    QVERIFY(f.started);
    // The connection ends without an answer. The test asks for some message and leaves the wording
    // open.
    f.server.on(QStringLiteral("shadow_transcribe"), Reply::drop());
    f.recordAndCheck();
    QVERIFY(f.check->message().has_value());
    QVERIFY(!f.check->message()->isEmpty());
    QVERIFY(!f.check->results().has_value());
    QVERIFY(f.results.isEmpty());
    QVERIFY(!QFileInfo::exists(f.recordingPath()));
    // Idle again: the next tap records.
    f.tap();
    QTRY_VERIFY(f.check->isRecording());
}

void SpeechPronunciationTest::stopsByItselfAfterTheLimit()
{
    // Must be set before the tap. A much shorter limit could end the recording before the wait
    // below has seen it running.
    PronunciationCheck::setAutoStopLimit(150ms);
    CheckFixture f;
    QVERIFY(f.started);
    f.transcribe(QStringLiteral("guten morgen"));
    f.tap();
    QTRY_VERIFY(f.check->isRecording());
    // Nobody taps again: the limit stops the recording and checks it.
    QTRY_COMPARE(f.server.count(QStringLiteral("shadow_transcribe")), 1);
    // The server counts the request before the control has handled the answer, so the result needs
    // a wait of its own.
    QTRY_VERIFY(f.check->results().has_value());
    QVERIFY(!f.platform.isRecording());
    QCOMPARE(f.results, QList<bool> { true });
}

void SpeechPronunciationTest::secondTapWhileCheckingDoesNothing()
{
    CheckFixture f;
    QVERIFY(f.started);
    // Holding the answer back keeps the control busy until releaseHeld(), so the extra tap surely
    // falls into the checking state.
    f.server.on(QStringLiteral("shadow_transcribe"),
        Reply::ok(QJsonObject { { QStringLiteral("text"), QStringLiteral("guten morgen") } }).heldBack());
    f.tap();
    QTRY_VERIFY(f.check->isRecording());
    f.tap();
    QTRY_VERIFY(f.check->isBusy());
    QCOMPARE(f.check->buttonText(), textFor(QStringLiteral("pron_checking")));
    QVERIFY(!f.check->findChild<QWidget *>(QStringLiteral("pronButton"))->isEnabled());
    // The disabled button would swallow a click, so this calls the control directly to test its
    // own guard.
    f.check->tap();
    QCOMPARE(f.starts(), 1);
    QVERIFY(!f.check->isRecording());
    // The request must have arrived before it can be released; releaseHeld() returns how many
    // were.
    QTRY_COMPARE(f.server.count(QStringLiteral("shadow_transcribe")), 1);
    QCOMPARE(f.server.releaseHeld(), 1);
    QTRY_VERIFY(!f.check->isBusy());
    // Still one: the tap made while checking was ignored, not saved up for later.
    QCOMPARE(f.server.count(QStringLiteral("shadow_transcribe")), 1);
}

void SpeechPronunciationTest::closedDuringUploadLeavesNoFile()
{
    CheckFixture f;
    QVERIFY(f.started);
    f.server.on(QStringLiteral("shadow_transcribe"),
        Reply::ok(QJsonObject { { QStringLiteral("text"), QStringLiteral("guten morgen") } }).heldBack());
    f.tap();
    QTRY_VERIFY(f.check->isRecording());
    f.tap();
    QTRY_COMPARE(f.server.count(QStringLiteral("shadow_transcribe")), 1);
    // Read before the control goes, to look for the file afterwards.
    const QString path = f.recordingPath();
    QVERIFY(QFileInfo::exists(path));
    // The control goes while its upload waits for the answer. The file must still be removed and
    // the callback must stay silent.
    delete f.check.data();
    QCOMPARE(f.server.releaseHeld(), 1);
    QTRY_VERIFY(!QFileInfo::exists(path));
    QVERIFY(f.results.isEmpty());
}

void SpeechPronunciationTest::closedWhileRecordingCancelsIt()
{
    CheckFixture f;
    f.tap();
    // Waits for the recorder itself, so that there is a recording to cancel.
    QTRY_VERIFY(f.platform.isRecording());
    const QString path = f.recordingPath();
    delete f.check.data();
    QTRY_VERIFY(!f.platform.isRecording());
    // Cancelled, not stopped: the recording is thrown away and nothing is uploaded.
    QVERIFY(f.platform.calls().contains(QStringLiteral("quorivelta/audio_recorder cancel")));
    QVERIFY(!QFileInfo::exists(path));
    QCOMPARE(f.server.count(QStringLiteral("shadow_transcribe")), 0);
    // Looks at the whole folder, so a file left under another name would be found too. This needs
    // the other tests to clean up after themselves.
    QVERIFY(QDir(AppPaths::privateTempDir()).entryList(QDir::Files).isEmpty());
}

void SpeechPronunciationTest::emptyTargetShowsNothing()
{
    CheckFixture f(QStringLiteral(" (Plural) "));
    QCOMPARE(f.check->targetText(), QString());
    QVERIFY(f.check->findChild<QWidget *>(QStringLiteral("pronButton")) == nullptr);
    // The fixture asked for a height of 200, so the control must hold itself at zero.
    QCOMPARE(f.check->height(), 0);
    // There is no button to press, so the control is called directly. The empty call list shows
    // that it did not ask the platform for anything.
    f.check->tap();
    QCOMPARE(f.platform.calls(), QStringList());
}

QV_TEST(SpeechPronunciationTest)
#include "speech_pronunciation_test.moc"
