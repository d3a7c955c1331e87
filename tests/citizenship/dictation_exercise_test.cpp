// The dictation exercise as a learner types, and the text correction dialog against the fake server.
#include "ui/learning/clip_player/clip_controls.h"
#include "ui/learning/clip_player/clip_exercise_parts.h"
#include "ui/learning/clip_player/dictation_exercise.h"
#include "ui/learning/clip_player/suggest_correction_dialog.h"
#include "clip_fixture.h"
#include "support/qv_test.h"
#include "ui/kit/app_button.h"
#include "ui/texts/text_lookup.h"

#include <QApplication>
#include <QClipboard>
#include <memory>
#include <QMimeData>
#include <QPlainTextEdit>

using namespace cliptest;

// Runs the dictation exercise and the correction dialog as real widgets in a ClipFixture window.
// Text goes into the answer box, and the tests then read back the colours, the hint, the score bar
// and the learned button, which all follow from the same comparison. The helper Exercise builds
// the view and collects its verdicts; the helper Suggest opens the dialog and records how it ends.
// Verdicts and the dialog's replies arrive through the event loop, so those checks retry instead
// of looking once.
class DictationExerciseTest : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void beforeTyping_data();
    void beforeTyping();
    void thresholdDecidesLearned_data();
    void thresholdDecidesLearned();
    void wordBeingTypedStaysUncoloured();
    void leftOutWordShowsTheYellowHint();
    void lineBreaksAreDropped();
    void translationChip_data();
    void translationChip();
    void userVideoHasNoCorrectionOrReport();
    void doublePressReportsOnce();
    void emptyReferenceNeverPasses();
    void suggestion_data();
    void suggestion();
    void suggestionFailureAllowsAnotherTry();
    void sendingCannotBeDismissed();
    void fieldRefusesPastTheLimit();
    void sentCorrectionChangesTheChip();
};

namespace {

// Builds one exercise in the fixture's window and keeps the verdicts it hands over in "done", in
// order. The callback holds a pointer to this object, so it must not be copied or moved while the
// view may still report.
struct Exercise {
    explicit Exercise(ClipFixture &f, const QString &script = QStringLiteral("Ich bin müde."), double threshold = 0.75,
        bool userVideo = false, QJsonObject extra = {})
    {
        QJsonObject c = clip(5, script);
        // The extra values replace fields of the same name in the clip, so a test can change a
        // single one, such as prompt_fa.
        for (auto it = extra.begin(); it != extra.end(); ++it)
            c.insert(it.key(), it.value());
        view = f.put(new DictationExercise(c, threshold, [this](bool learned) { done << learned; }, nullptr, userVideo));
    }
    // Replaces the whole answer. The text is walked by QChar, so it should hold only characters
    // that fit into one.
    void type(const QString &text)
    {
        view->answerBox()->setFocus();
        view->answerBox()->clear();
        // Character by character, as typing would (QTest types only ASCII).
        for (const QChar c : text)
            view->answerBox()->insertPlainText(QString(c));
    }
    // c correct, w wrong, m misplaced, - none: the colours of the answer box.
    QString colours() const
    {
        QString out;
        // Asks the controller for the marks again, from the current text, and does not read them
        // from the drawn box; wordBeingTypedStaysUncoloured() checks the drawing itself.
        for (const auto &m : DictationTextController::colouredMarks(view->referenceText(), view->answerBox()->toPlainText()))
            out += !m ? QLatin1Char('-') : *m == DictationMark::correct ? QLatin1Char('c') : *m == DictationMark::wrong ? QLatin1Char('w') : QLatin1Char('m');
        return out;
    }
    bool learnedEnabled() const { return view->buttons()->learnedButton()->isEnabled(); }
    DictationExercise *view;
    QList<bool> done;
};

} // namespace

// Spaces alone count as nothing typed: the first hint stays, no score is shown and the clip cannot
// be marked as learned.
void DictationExerciseTest::beforeTyping_data()
{
    QTest::addColumn<QString>("typed");
    QTest::newRow("nothing") << QString();
    QTest::newRow("only spaces") << QStringLiteral("   ");
}

void DictationExerciseTest::beforeTyping()
{
    QFETCH(QString, typed);
    ClipFixture f;
    Exercise e(f);
    e.type(typed);
    QCOMPARE(e.view->hintText(), textFor(QStringLiteral("einb_dict_hint")));
    QVERIFY(!e.view->scoreBar()->isVisible());
    QVERIFY(!e.learnedEnabled());
}

// Reaching the threshold is enough: three of four words are 75 percent and pass at 0.75. The space
// at the end finishes the last word. A lone dash is already an answer, so the score bar shows 0
// percent instead of staying hidden as it does for spaces.
void DictationExerciseTest::thresholdDecidesLearned_data()
{
    QTest::addColumn<QString>("typed");
    QTest::addColumn<int>("percent");
    QTest::addColumn<bool>("passed");
    QTest::newRow("three of four") << "eins zwei drei " << 75 << true;
    QTest::newRow("two of four") << "eins zwei " << 50 << false;
    QTest::newRow("only a dash") << "-" << 0 << false;
}

void DictationExerciseTest::thresholdDecidesLearned()
{
    QFETCH(QString, typed);
    QFETCH(int, percent);
    QFETCH(bool, passed);
    ClipFixture f;
    Exercise e(f, QStringLiteral("eins zwei drei vier"), 0.75);
    e.type(typed);
    QVERIFY(e.view->scoreBar()->isVisible());
    QCOMPARE(e.view->scoreBar()->percent(), percent);
    QCOMPARE(e.view->scoreBar()->passed(), passed);
    QCOMPARE(e.learnedEnabled(), passed);
}

// An unfinished last word gets no colour, so a learner does not see it marked as wrong halfway
// through. "müd" is left open and the score is 2 of 3, or 67 percent; the space that follows
// finishes the word and turns it wrong.
void DictationExerciseTest::wordBeingTypedStaysUncoloured()
{
    ClipFixture f;
    Exercise e(f);
    e.type(QStringLiteral("Ich bin müd"));
    QCOMPARE(e.colours(), QStringLiteral("cc-"));
    QCOMPARE(e.view->scoreBar()->percent(), 67);
    QTest::keyClicks(e.view->answerBox(), QStringLiteral(" "));
    QCOMPARE(e.colours(), QStringLiteral("ccw"));
    // The box draws what the comparison says: the first word in the success colour.
    const QTextLayout *layout = e.view->answerBox()->document()->firstBlock().layout();
    QVERIFY(!layout->formats().isEmpty());
    QCOMPARE(layout->formats().first().format.foreground().color(), appPalette().success);
}

// Leaving out "bin" makes "heute" a word of the sentence in the wrong place. It turns yellow, the
// hint explains the colour, and only "Ich" counts as correct.
void DictationExerciseTest::leftOutWordShowsTheYellowHint()
{
    ClipFixture f;
    Exercise e(f, QStringLiteral("Ich bin heute müde"));
    e.type(QStringLiteral("Ich heute "));
    QCOMPARE(e.colours(), QStringLiteral("cm"));
    QCOMPARE(e.view->hintText(), textFor(QStringLiteral("einb_dict_yellow")));
    QCOMPARE(e.view->view().full.correct, 1);
}

// The box holds a single line. Return does nothing, and pasted line breaks are removed without a
// space in their place, so " bin\r\nmüde\n" after "Ich" gives "Ich binmüde".
void DictationExerciseTest::lineBreaksAreDropped()
{
    ClipFixture f;
    Exercise e(f);
    e.type(QStringLiteral("Ich"));
    QTest::keyClick(e.view->answerBox(), Qt::Key_Return);
    QCOMPARE(e.view->answerBox()->toPlainText(), QStringLiteral("Ich"));
    auto *mime = new QMimeData;
    mime->setText(QStringLiteral(" bin\r\nmüde\n"));
    // The clipboard takes ownership of the data, so it is not deleted here.
    QApplication::clipboard()->setMimeData(mime);
    e.view->answerBox()->moveCursor(QTextCursor::End);
    e.view->answerBox()->paste();
    QCOMPARE(e.view->answerBox()->toPlainText(), QStringLiteral("Ich binmüde"));
}

// The chip shows only if there is a translation to read in the interface language. German is the
// language of the clip itself, so it has none. Persian needs a prompt_fa that is more than spaces.
// Chinese falls back to prompt_en and so does not care that prompt_fa is empty.
void DictationExerciseTest::translationChip_data()
{
    QTest::addColumn<QString>("lang");
    QTest::addColumn<QString>("fa");
    QTest::addColumn<bool>("chip");
    QTest::newRow("english") << "en" << "ترجمه" << true;
    QTest::newRow("german") << "de" << "ترجمه" << false;
    QTest::newRow("persian, empty prompt_fa") << "fa" << "  " << false;
    QTest::newRow("persian") << "fa" << "ترجمه" << true;
    QTest::newRow("chinese overlay reads prompt_en") << "zh" << "" << true;
}

void DictationExerciseTest::translationChip()
{
    QFETCH(QString, lang);
    QFETCH(QString, fa);
    QFETCH(bool, chip);
    ClipFixture f(lang);
    Exercise e(f, QStringLiteral("Ich bin müde."), 0.75, false, QJsonObject{{"prompt_fa", fa}});
    QCOMPARE(e.view->chips()->translationChip()->isVisible(), chip);
    if (chip) {
        qvtest::tap(e.view->chips()->translationChip());
        qvtest::tap(e.view->chips()->scriptChip());
        QVERIFY(e.view->showsTranslation());
        QVERIFY(e.view->showsScript()); // the two are independent here
    }
}

// Correcting the text and reporting belong to the level clips; the same exercise on a user's video
// hides both chips.
void DictationExerciseTest::userVideoHasNoCorrectionOrReport()
{
    ClipFixture f;
    Exercise level(f);
    QVERIFY(level.view->chips()->suggestChip()->isVisible());
    QVERIFY(level.view->chips()->reportChip()->isVisible());
    Exercise user(f, QStringLiteral("Ich bin müde."), 0.75, true);
    QVERIFY(!user.view->chips()->suggestChip()->isVisible());
    QVERIFY(!user.view->chips()->reportChip()->isVisible());
}

// The three clicks come one after another before the event loop gets a turn, so the first verdict
// is still waiting when the others arrive. It must win, and neither the second press nor the
// opposite button may add another.
void DictationExerciseTest::doublePressReportsOnce()
{
    ClipFixture f;
    Exercise e(f);
    e.type(QStringLiteral("Ich bin müde "));
    QVERIFY(e.learnedEnabled());
    e.view->buttons()->learnedButton()->click();
    e.view->buttons()->learnedButton()->click();
    e.view->buttons()->couldNotButton()->click();
    QTRY_COMPARE(e.done, QList<bool>{true});
    // The verdict is handed on through the event queue: anything queued after it has run now.
    QCoreApplication::processEvents();
    QCOMPARE(e.done.size(), 1);
}

// A clip without a sentence can never be learned, as its score stays 0. The other button still
// works, so the learner is not stuck on it.
void DictationExerciseTest::emptyReferenceNeverPasses()
{
    ClipFixture f;
    Exercise e(f, QString());
    e.type(QStringLiteral("hallo "));
    QCOMPARE(e.colours(), QStringLiteral("w"));
    QCOMPARE(e.view->scoreBar()->percent(), 0);
    QVERIFY(!e.learnedEnabled());
    e.view->buttons()->couldNotButton()->click();
    QTRY_COMPARE(e.done, QList<bool>{false});
}

namespace {

// Opens the correction dialog for question 42 and remembers how it ended. The tests first wait for
// the overlay, then use its field and buttons, and then wait for finished().
struct Suggest {
    explicit Suggest(ClipFixture &f) : fixture(f)
    {
        context = f.put(new QWidget);
        running = f.overlay() == nullptr;
        // The dialog may outlive this object (a test that ends with it open): its end goes to a
        // shared outcome, never to a Suggest that is gone.
        auto task = [](QWidget *context, std::shared_ptr<Outcome> out) -> QCoro::Task<void> {
            out->result = co_await showSuggestCorrectionDialog(context, QStringLiteral("Ich bin müde."), 42);
            out->finished = true;
        };
        // Nothing awaits the task. A QCoro task starts at once and goes on without its handle, so
        // the end is seen only through the outcome.
        task(context, outcome);
    }
    struct Outcome {
        bool finished = false;
        bool result = false;
    };
    bool finished() const { return outcome->finished; }
    bool result() const { return outcome->result; }
    // This and button() look inside the open overlay, so they may be called only while there is
    // one.
    QPlainTextEdit *field() const { return fixture.overlay()->findChild<QPlainTextEdit *>(QStringLiteral("suggestField")); }
    AppButton *button(const char *name) const { return fixture.overlay()->findChild<AppButton *>(QString::fromLatin1(name)); }
    ClipFixture &fixture;
    QWidget *context;
    bool running = false;
    // Initialised here, so it exists before the constructor's body hands it to the task.
    std::shared_ptr<Outcome> outcome = std::make_shared<Outcome>();
};

} // namespace

// The text is compared and sent without the spaces around it, and it needs at least three
// characters: "ab" is refused, "abc" goes out.
void DictationExerciseTest::suggestion_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<bool>("sent");
    QTest::newRow("unchanged") << "Ich bin müde." << false;
    QTest::newRow("only spaces differ") << "  Ich bin müde.  " << false;
    QTest::newRow("two characters") << "ab" << false;
    QTest::newRow("three characters") << "abc" << true;
    QTest::newRow("a real correction") << "  Ich bin so müde. " << true;
}

void DictationExerciseTest::suggestion()
{
    QFETCH(QString, text);
    QFETCH(bool, sent);
    ClipFixture f;
    f.signIn();
    f.server.on(QStringLiteral("clip_text_suggest"), Reply::ok());
    Suggest s(f);
    QTRY_VERIFY(f.overlay());
    s.field()->setPlainText(text);
    s.button("send")->click();
    if (!sent) {
        // A refused text gives a message but leaves the dialog open, and no request reaches the
        // server. A text that is too short gets the same message as an unchanged one.
        QTRY_VERIFY(f.toasts().contains(textFor(QStringLiteral("einb_suggest_unchanged"))));
        QVERIFY(f.overlay());
        QVERIFY(f.server.requests(QStringLiteral("clip_text_suggest")).isEmpty());
        return;
    }
    QTRY_VERIFY(s.finished());
    QVERIFY(s.result());
    QVERIFY(!f.overlay());
    const auto requests = f.server.requests(QStringLiteral("clip_text_suggest"));
    QCOMPARE(requests.size(), 1);
    QCOMPARE(requests.first().json().value(QStringLiteral("question_id")).toInt(), 42);
    // The table's text has spaces at both ends; the server must receive it without them.
    QCOMPARE(requests.first().json().value(QStringLiteral("text")).toString(), text.trimmed());
    QVERIFY(f.toasts().contains(textFor(QStringLiteral("einb_suggest_done"))));
}

// After a failed request the dialog stays open and the send button comes back, so the learner can
// try again without typing the text anew.
void DictationExerciseTest::suggestionFailureAllowsAnotherTry()
{
    ClipFixture f;
    f.signIn();
    f.server.on(QStringLiteral("clip_text_suggest"), Reply::fail(QStringLiteral("nope"), 500));
    Suggest s(f);
    QTRY_VERIFY(f.overlay());
    s.field()->setPlainText(QStringLiteral("Ich bin so müde."));
    s.button("send")->click();
    // Waiting for the request first makes sure the button is checked after sending began, and not
    // in its state before.
    QTRY_COMPARE(f.server.requests(QStringLiteral("clip_text_suggest")).size(), 1);
    QTRY_VERIFY(s.button("send")->isEnabled());
    QVERIFY(f.overlay());
    // The new reply takes the place of the failing one for the second try, which makes two
    // requests in all.
    f.server.on(QStringLiteral("clip_text_suggest"), Reply::ok());
    s.button("send")->click();
    QTRY_VERIFY(s.finished());
    QVERIFY(s.result());
    QCOMPARE(f.server.requests(QStringLiteral("clip_text_suggest")).size(), 2);
}

void DictationExerciseTest::sendingCannotBeDismissed()
{
    ClipFixture f;
    f.signIn();
    // The held reply freezes the dialog in the middle of sending, so the checks below do not race
    // against the answer.
    f.server.on(QStringLiteral("clip_text_suggest"), Reply::ok().heldBack());
    Suggest s(f);
    QTRY_VERIFY(f.overlay());
    s.field()->setPlainText(QStringLiteral("Ich bin so müde."));
    s.button("send")->click();
    QTRY_COMPARE(f.server.requests(QStringLiteral("clip_text_suggest")).size(), 1);
    ModalOverlay *o = f.overlay();
    QVERIFY(!o->isDismissable());
    QVERIFY(!s.button("cancel")->isEnabled());
    // Escape and a click near the corner of the overlay, outside the dialog, are the usual ways to
    // close it. Neither may work while the request is on its way, or its result would have nowhere
    // to go.
    QTest::keyClick(o, Qt::Key_Escape);
    QTest::mouseClick(o, Qt::LeftButton, {}, QPoint(2, 2));
    QVERIFY(f.overlay() == o);
    f.server.releaseHeld();
    QTRY_VERIFY(s.finished());
    QVERIFY(s.result());
    // The attempts to close it must not have sent the correction again.
    QCOMPARE(f.server.requests(QStringLiteral("clip_text_suggest")).size(), 1);
}

// The field is filled exactly to the limit, so the two typed letters are the first that do not
// fit, and the length must not change. Nothing is sent, so no sign-in is needed, and cancelling
// ends the dialog with false.
void DictationExerciseTest::fieldRefusesPastTheLimit()
{
    ClipFixture f;
    Suggest s(f);
    QTRY_VERIFY(f.overlay());
    s.field()->setPlainText(QString(kSuggestionMaxChars, QLatin1Char('a')));
    s.field()->moveCursor(QTextCursor::End);
    QTest::keyClicks(s.field(), QStringLiteral("bc"));
    QCOMPARE(s.field()->toPlainText().size(), kSuggestionMaxChars);
    s.button("cancel")->click();
    QTRY_VERIFY(s.finished());
    QVERIFY(!s.result());
}

// Opens the dialog from the exercise's own chip and not through Suggest, since the point is what
// the exercise does with the result: the chip says that the correction was sent and takes no more
// taps, so it cannot be sent twice.
void DictationExerciseTest::sentCorrectionChangesTheChip()
{
    ClipFixture f;
    f.signIn();
    f.server.on(QStringLiteral("clip_text_suggest"), Reply::ok());
    Exercise e(f);
    qvtest::tap(e.view->chips()->suggestChip());
    QTRY_VERIFY(f.overlay());
    f.overlay()->findChild<QPlainTextEdit *>(QStringLiteral("suggestField"))->setPlainText(QStringLiteral("Ich bin so müde."));
    f.overlay()->findChild<AppButton *>(QStringLiteral("send"))->click();
    QTRY_VERIFY(e.view->suggestionSent());
    QCOMPARE(e.view->chips()->suggestChip()->label(), textFor(QStringLiteral("einb_suggest_sent")));
    QVERIFY(!e.view->chips()->suggestChip()->isTappable());
}

QV_TEST(DictationExerciseTest)
#include "dictation_exercise_test.moc"
