// The listening exam editor against the fake server: the list, the question and pair forms,
// the six actions with their follow-ups, and the loads that must not edit an old copy.
#include "support/qv_test.h"
#include "teacher/listening_editor_page.h"
#include "teacher/listening_try_page.h"
#include "teacher/dash_controls.h"
#include "teacher/mock_exams_fixture.h"
#include "ui/kit/app_button.h"
#include "ui/kit/cards.h"
#include "ui/kit/error_views.h"
#include "ui/texts/text_lookup.h"

#include <QLabel>

using namespace teachertest;
using namespace mocktest;

namespace {

// Each test opens the editor for exam 40 on a fake server, waits for the list, and then drives the
// page either through its widgets or by calling its state directly. Results are checked in three
// places: the fields of the state, the widgets on screen and the requests the server recorded. The
// list request is counted throughout: one after opening, and a second one shows that an action was
// followed by a reload. A test registers the reply for an action before it starts that action, and
// a later registration for the same name takes the place of the earlier one.
struct EditorEnv : TeacherEnv {
    explicit EditorEnv(const QJsonObject &data = listeningData(sampleQuestions(), samplePairs()),
        const QString &role = QStringLiteral("teacher"))
        : TeacherEnv(role)
    {
        // The reply is registered before the page exists, because the page starts its first load
        // without being asked by the test.
        api.server.on(QStringLiteral("listening_admin_questions"), Reply::ok(data));
        page = push(new ListeningEditorPage(40));
    }
    ListeningEditorPageState *state() const { return page->state(); }
    // Waits for the data only. The widgets may follow later, so tests that look for cards or forms
    // still wait for them with a QTRY macro.
    void waitLoaded() { QTRY_VERIFY(state()->data.has_value()); }
    QWidget *named(const QString &name) const { return shown(page, name); }
    AppButton *button(QWidget *within, const QString &name) const { return shown<AppButton>(within, name); }
    // Counts list requests from the whole window, not just from the editor: the try page asks for
    // the same list and raises this number too.
    int loads() const { return api.server.count(QStringLiteral("listening_admin_questions")); }
    // A question or pair in the server's list by its place.
    QJsonObject questionAt(int i) const { return state()->questions().at(i); }
    ListeningEditorPage *page = nullptr;
};

// The texts count from 1 while indexes count from 0: optionList(3) gives "Antwort 1" to "Antwort
// 3", so a correct index of 1 means "Antwort 2".
QJsonArray optionList(int n)
{
    QJsonArray out;
    for (int i = 1; i <= n; ++i)
        out.append(QStringLiteral("Antwort %1").arg(i));
    return out;
}

} // namespace

// Qt Test pairs slots by name: a slot ending in _data fills a table, and the slot without the
// ending runs once for each row, reading the columns with QFETCH. Both names and the column names
// must stay in step.
class ListeningEditorTest : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void emptyExam();
    void captionCountsQuestionsAndPairs();
    void screenOrderAndMarks();
    void editFillsForm_data();
    void editFillsForm();
    void savedOptions_data();
    void savedOptions();
    void validation_data();
    void validation();
    void createBodyAndClear();
    void cancelKeepsAddTexts();
    void pairActions_data();
    void pairActions();
    void oneSidedPairRefused_data();
    void oneSidedPairRefused();
    void deletesAskFirst_data();
    void deletesAskFirst();
    void successWithoutDataCloses();
    void failedActionKeepsForm();
    void failedReloadKeepsList();
    void cachedFirstLoadIsOffline();
    void cachedReloadKeepsShown();
    void busyBlocksOnlySaves();
    void formsOpenTogether();
    void closedPageDropsReplies();
    void tryButtonOpensTryPage();
    void learnerSeesNotice();
};

void ListeningEditorTest::emptyExam()
{
    EditorEnv env(listeningData({}, {}));
    env.waitLoaded();
    QTRY_VERIFY(env.named(QStringLiteral("listeningEmpty")));
    QVERIFY(env.named(QStringLiteral("addQuestionButton")));
    QCOMPARE(shown<QLabel>(env.page, QStringLiteral("listeningCount"))->text(),
        QStringLiteral("0 ") + trWeb(QStringLiteral("admin_listening_question_count_suffix")));
    QCOMPARE(env.page->appBar()->title(), QStringLiteral("Hören B1: Am Bahnhof"));
    // Pairs that are not a list count as none.
    EditorEnv odd(listeningData({}, QStringLiteral("none")));
    // Here the pairs arrive as a string instead of an array. The page must still finish loading
    // and show the empty notice.
    odd.waitLoaded();
    QTRY_VERIFY(odd.named(QStringLiteral("listeningEmpty")));
}

void ListeningEditorTest::captionCountsQuestionsAndPairs()
{
    EditorEnv env;
    env.waitLoaded();
    // The caption adds both kinds: 2 questions and 3 pairs make 5. The cards are counted
    // separately below, so a wrong sum and a missing card fail at different lines.
    QTRY_COMPARE(shown<QLabel>(env.page, QStringLiteral("listeningCount"))->text(),
        QStringLiteral("5 ") + trWeb(QStringLiteral("admin_listening_question_count_suffix")));
    QCOMPARE(shownAll(env.page, QStringLiteral("pairCard")).size(), 3);
    QCOMPARE(shownAll(env.page, QStringLiteral("questionCard")).size(), 2);
    QVERIFY(!env.named(QStringLiteral("listeningEmpty")));
}

void ListeningEditorTest::screenOrderAndMarks()
{
    EditorEnv env;
    env.waitLoaded();
    QTRY_VERIFY(env.named(QStringLiteral("questionCard")));
    QWidget *first = shownAll(env.page, QStringLiteral("questionCard")).first();
    // The correct option (index 2) is the one marked.
    const QList<QWidget *> correct = shownAll(first, QStringLiteral("optionCorrect"));
    QCOMPARE(correct.size(), 1);
    QCOMPARE(correct.first()->findChild<QLabel *>()->text(), QStringLiteral("Nach München"));
    QCOMPARE(shownAll(first, QStringLiteral("option")).size(), 3);
    // Plain text format makes the label show characters such as angle brackets as they are. With
    // automatic detection a prompt containing tags could be rendered as rich text.
    QCOMPARE(shown<QLabel>(first, QStringLiteral("questionPrompt"))->textFormat(), Qt::PlainText);
    QVERIFY(shown<QLabel>(first, QStringLiteral("questionExplanation")));
    // Pairs come first, in the server's order.
    const QList<QWidget *> pairs = shownAll(env.page, QStringLiteral("pairCard"));
    QCOMPARE(shown<QLabel>(pairs.at(1), QStringLiteral("pairLeft"))->text(), QStringLiteral("die Fahrkarte"));
    // Positions of widgets are relative to their own parents, so both cards are mapped to the page
    // before their heights are compared.
    QVERIFY(pairs.first()->mapTo(env.page, QPoint()).y() < first->mapTo(env.page, QPoint()).y());
}

// The edit form has four fixed slots. Fewer options leave empty slots, options past the fourth go
// to a separate extra list, and the correct index counts through both. A question without a
// correct index falls back to 0, as does the one with no options.
void ListeningEditorTest::editFillsForm_data()
{
    QTest::addColumn<QJsonObject>("question");
    QTest::addColumn<QStringList>("slotTexts");
    QTest::addColumn<QStringList>("extras");
    QTest::addColumn<int>("correct");
    QTest::newRow("three options") << question(5, "P", optionList(3), 1) << QStringList {"Antwort 1", "Antwort 2", "Antwort 3", ""}
                                   << QStringList {} << 1;
    QTest::newRow("six options") << question(5, "P", optionList(6), 3)
                                 << QStringList {"Antwort 1", "Antwort 2", "Antwort 3", "Antwort 4"}
                                 << QStringList {"Antwort 5", "Antwort 6"} << 3;
    // Index 5 lies past the four slots and means the second extra, "Antwort 6". The index must
    // stay 5 and not be cut down to the last slot.
    QTest::newRow("sixth correct") << question(5, "P", optionList(6), 5)
                                   << QStringList {"Antwort 1", "Antwort 2", "Antwort 3", "Antwort 4"}
                                   << QStringList {"Antwort 5", "Antwort 6"} << 5;
    QTest::newRow("no correct_index") << question(5, "P", optionList(4), QJsonValue::Undefined)
                                      << QStringList {"Antwort 1", "Antwort 2", "Antwort 3", "Antwort 4"} << QStringList {} << 0;
    QTest::newRow("no options") << question(5, "P", {}, 0) << QStringList {"", "", "", ""} << QStringList {} << 0;
}

void ListeningEditorTest::editFillsForm()
{
    QFETCH(QJsonObject, question);
    QFETCH(QStringList, slotTexts);
    QFETCH(QStringList, extras);
    QFETCH(int, correct);
    EditorEnv env(listeningData({question}));
    env.waitLoaded();
    env.state()->startEditQuestion(env.questionAt(0));
    QTRY_VERIFY(env.named(QStringLiteral("editQuestionForm")));
    const ListeningQuestionForm &form = env.state()->editQuestion;
    QCOMPARE(QStringList(form.options.begin(), form.options.end()), slotTexts);
    QCOMPARE(form.extraOptions, extras);
    QCOMPARE(form.correctIndex, correct);
    // The question in edit is remembered by its id, here 5, and not by its place in the list.
    QCOMPARE(env.state()->questionInEdit, std::optional<qint64>(5));
    QWidget *view = env.named(QStringLiteral("editQuestionForm"));
    // Each marker is compared with the expected state, so wrongly set marks fail as well as
    // missing ones. In the row with the sixth option correct, none of the four slots may be
    // marked.
    for (int i = 0; i < 4; ++i)
        QCOMPARE(shown(view, QStringLiteral("optionMarker%1").arg(i))->property("correct").toBool(), i == correct);
    // Extras are numbered from 0 on screen but follow the four slots in the index: extraOption1 is
    // option 1 + 4 = 5.
    for (int i = 0; i < int(extras.size()); ++i)
        QCOMPARE(shown(view, QStringLiteral("extraOption%1").arg(i))->property("correct").toBool(), i + 4 == correct);
}

// Saving must not lose options that have no slot of their own: six options go in and six come out,
// with the correct index unchanged even when it points at the sixth.
void ListeningEditorTest::savedOptions_data()
{
    QTest::addColumn<int>("count");
    QTest::addColumn<int>("correct");
    QTest::addColumn<int>("sentCorrect");
    QTest::addColumn<int>("sentCount");
    QTest::newRow("four") << 4 << 2 << 2 << 4;
    QTest::newRow("six keep five and six") << 6 << 1 << 1 << 6;
    QTest::newRow("six with the sixth correct") << 6 << 5 << 5 << 6;
}

void ListeningEditorTest::savedOptions()
{
    QFETCH(int, count);
    QFETCH(int, correct);
    QFETCH(int, sentCorrect);
    QFETCH(int, sentCount);
    EditorEnv env(listeningData({question(8, "Wie spät ist es?", optionList(count), correct)}));
    env.waitLoaded();
    env.api.server.on(QStringLiteral("listening_question_update"), Reply::ok(QJsonObject {{"id", 8}}));
    env.state()->startEditQuestion(env.questionAt(0));
    // The spaces on both sides are there to show that the prompt is trimmed before it is sent.
    env.state()->editQuestion.prompt = QStringLiteral("  Wie spät ist es jetzt?  ");
    // The checks below read the results at once, without waiting, so they depend on the action
    // having run to its end here.
    apitest::runVoid(env.state()->updateQuestion());
    QCOMPARE(env.api.server.count(QStringLiteral("listening_question_update")), 1);
    const QJsonObject body = env.api.server.last(QStringLiteral("listening_question_update")).json();
    QCOMPARE(body.value("id").toInt(), 8);
    QCOMPARE(body.value("prompt_de").toString(), QStringLiteral("Wie spät ist es jetzt?"));
    QCOMPARE(body.value("options").toArray(), optionList(sentCount));
    QCOMPARE(body.value("correct_index").toInt(), sentCorrect);
    // An update names the question by its id alone, so the exam id stays out of the body. The
    // explanation key is absent here instead of being sent as an empty text.
    QVERIFY(!body.contains("explanation_fa"));
    QVERIFY(!body.contains("listening_id"));
    QVERIFY(!env.state()->questionInEdit);
    QCOMPARE(toastText(&env.window), trWeb(QStringLiteral("teacher_mock_exams_question_updated_toast")));
}

// Text made only of spaces counts as blank, for the prompt and for options alike. The last row
// shows that a new question needs all four slots filled; three are not enough.
void ListeningEditorTest::validation_data()
{
    QTest::addColumn<QString>("prompt");
    QTest::addColumn<QStringList>("options");
    QTest::addColumn<QString>("toast");
    QTest::newRow("blank prompt") << "   " << QStringList {"a", "b", "c", "d"} << "admin_listening_prompt_required_toast";
    QTest::newRow("blank option") << "Frage" << QStringList {"a", "  ", "c", "d"} << "admin_listening_options_required_toast";
    QTest::newRow("empty fourth") << "Frage" << QStringList {"a", "b", "c", ""} << "admin_listening_options_required_toast";
}

void ListeningEditorTest::validation()
{
    QFETCH(QString, prompt);
    QFETCH(QStringList, options);
    QFETCH(QString, toast);
    EditorEnv env;
    env.waitLoaded();
    env.state()->setAddMode(QStringLiteral("choice"));
    // This is a reference to the form inside the state, so writing to it changes what the save
    // reads.
    ListeningQuestionForm &form = env.state()->newQuestion;
    form.prompt = prompt;
    for (int i = 0; i < 4; ++i)
        form.options[size_t(i)] = options.at(i);
    QWidget *save = nullptr;
    // The assignment sits inside the condition because QTRY_VERIFY evaluates it again on each try:
    // save is set as soon as the button exists. The extra parentheses mark the assignment as
    // intended.
    QTRY_VERIFY((save = shown(env.named(QStringLiteral("newQuestionForm")), QStringLiteral("formSave"))));
    click(save);
    QTRY_COMPARE(toastText(&env.window), trWeb(toast));
    // A refused form sends nothing and stays open, so the typed texts are still there to correct.
    QCOMPARE(env.api.server.count(QStringLiteral("listening_question_create")), 0);
    QCOMPARE(env.state()->addMode, std::optional<QString>(QStringLiteral("choice")));
}

void ListeningEditorTest::createBodyAndClear()
{
    EditorEnv env;
    env.waitLoaded();
    env.api.server.on(QStringLiteral("listening_question_create"), Reply::ok(QJsonObject {{"id", 99}}));
    env.state()->setAddMode(QStringLiteral("choice"));
    ListeningQuestionForm &form = env.state()->newQuestion;
    form.prompt = QStringLiteral("Wer spricht?");
    form.options = {QStringLiteral(" Ein Mann "), QStringLiteral("Eine Frau"), QStringLiteral("Ein Kind"), QStringLiteral("Niemand")};
    form.explanation = QStringLiteral("  یک زن صحبت می‌کند  ");
    // Moves the mark from the first option to the second, "Eine Frau". A value other than 0 is
    // needed here, since the check after saving expects the index to be back at 0.
    env.state()->setCorrect(form, 1);
    apitest::runVoid(env.state()->createQuestion());
    const QJsonObject body = env.api.server.last(QStringLiteral("listening_question_create")).json();
    QCOMPARE(body.value("listening_id").toInt(), 40);
    QCOMPARE(body.value("options").toArray(), (QJsonArray {"Ein Mann", "Eine Frau", "Ein Kind", "Niemand"}));
    QCOMPARE(body.value("correct_index").toInt(), 1);
    QCOMPARE(body.value("explanation_fa").toString(), QStringLiteral("یک زن صحبت می‌کند"));
    // A teacher's own request carries no teacher_id in its query.
    QVERIFY(!env.api.server.last(QStringLiteral("listening_question_create")).query.hasQueryItem("teacher_id"));
    // Done: a reload, the form emptied and the add card closed.
    QCOMPARE(env.loads(), 2);
    // The reference taken before saving still points at the state's form, so this sees the form
    // being emptied in place.
    QVERIFY(form.prompt.isEmpty() && form.options[0].isEmpty() && form.correctIndex == 0);
    QVERIFY(!env.state()->addMode);
    QCOMPARE(toastText(&env.window), trWeb(QStringLiteral("admin_listening_question_added_toast")));
}

// Cancel closes the add card but keeps what was typed, for the question and for the pair
// separately. Only the successful save in createBodyAndClear empties a form.
void ListeningEditorTest::cancelKeepsAddTexts()
{
    EditorEnv env;
    env.waitLoaded();
    QWidget *add = nullptr;
    QTRY_VERIFY((add = env.named(QStringLiteral("addQuestionButton"))));
    click(add);
    QTRY_VERIFY(env.named(QStringLiteral("newQuestionForm")));
    auto *prompt = shown<DashTextField>(env.named(QStringLiteral("newQuestionForm")), QStringLiteral("promptField"));
    prompt->setFocus();
    // Typing goes through the real field, which proves that the widget writes into the state. The
    // pair text further down is set in the state instead, and its field is read after reopening,
    // which proves the other direction.
    QTest::keyClicks(prompt, QStringLiteral("Was kauft sie?"));
    QCOMPARE(env.state()->newQuestion.prompt, QStringLiteral("Was kauft sie?"));
    // Switch to matching and type there; both sets stay.
    click(env.named(QStringLiteral("typeMatching")));
    QTRY_VERIFY(env.named(QStringLiteral("newPairForm")));
    env.state()->newPairLeft = QStringLiteral("der Zug");
    click(shown(env.named(QStringLiteral("newPairForm")), QStringLiteral("formCancel")));
    QTRY_VERIFY(env.named(QStringLiteral("addQuestionButton")));
    click(env.named(QStringLiteral("addQuestionButton")));
    // The card was cancelled on matching, yet the add button opens it on the question form again.
    // The test therefore has to switch to matching once more to see the pair text.
    QTRY_VERIFY(env.named(QStringLiteral("newQuestionForm")));
    QCOMPARE(shown<DashTextField>(env.named(QStringLiteral("newQuestionForm")), QStringLiteral("promptField"))->text(),
        QStringLiteral("Was kauft sie?"));
    click(env.named(QStringLiteral("typeMatching")));
    QTRY_VERIFY(env.named(QStringLiteral("newPairForm")));
    QCOMPARE(shown<DashTextField>(env.named(QStringLiteral("newPairForm")), QStringLiteral("pairLeftField"))->text(),
        QStringLiteral("der Zug"));
}

void ListeningEditorTest::pairActions_data()
{
    QTest::addColumn<bool>("create");
    QTest::newRow("create") << true;
    QTest::newRow("update") << false;
}

// Create and update share the trimming, the reload and the closing of the form. They differ in the
// body: an update sends the pair's number, a create has none to send.
void ListeningEditorTest::pairActions()
{
    QFETCH(bool, create);
    EditorEnv env;
    env.waitLoaded();
    const QString action = create ? QStringLiteral("listening_matching_pair_create") : QStringLiteral("listening_matching_pair_update");
    env.api.server.on(action, Reply::ok(QJsonObject {{"number", 4}}));
    ListeningEditorPageState *s = env.state();
    if (create) {
        s->setAddMode(QStringLiteral("matching"));
        s->newPairLeft = QStringLiteral(" das Gleis ");
        s->newPairRight = QStringLiteral(" track ");
        apitest::runVoid(s->createPair());
    } else {
        // The second pair in the list, at index 1, carries number 2, which is the number expected
        // in the body below.
        s->startEditPair(s->pairs().at(1));
        QCOMPARE(s->editPairLeft, QStringLiteral("die Fahrkarte"));
        s->editPairLeft = QStringLiteral(" das Gleis ");
        s->editPairRight = QStringLiteral(" track ");
        apitest::runVoid(s->updatePair());
    }
    const QJsonObject body = env.api.server.last(action).json();
    QCOMPARE(body.value("listening_id").toInt(), 40);
    QCOMPARE(body.value("left_text").toString(), QStringLiteral("das Gleis"));
    QCOMPARE(body.value("right_text").toString(), QStringLiteral("track"));
    QCOMPARE(body.contains("number"), !create);
    if (!create)
        QCOMPARE(body.value("number").toInt(), 2);
    QCOMPARE(env.loads(), 2);
    // Both are checked in either case, since the form that was never opened must not be open
    // afterwards.
    QVERIFY(!s->addMode && !s->pairInEdit);
    if (create)
        QVERIFY(s->newPairLeft.isEmpty() && s->newPairRight.isEmpty());
    QCOMPARE(toastText(&env.window),
        trWeb(create ? QStringLiteral("admin_listening_question_added_toast") : QStringLiteral("teacher_mock_exams_question_updated_toast")));
}

// A pair needs text on both sides. The first row has only spaces on the right, which count as
// empty just like the empty texts in the other rows.
void ListeningEditorTest::oneSidedPairRefused_data()
{
    QTest::addColumn<bool>("create");
    QTest::addColumn<QString>("left");
    QTest::addColumn<QString>("right");
    QTest::newRow("new, left only") << true << "der Zug" << "  ";
    QTest::newRow("new, right only") << true << "" << "train";
    QTest::newRow("edit, left only") << false << "der Zug" << "";
}

void ListeningEditorTest::oneSidedPairRefused()
{
    QFETCH(bool, create);
    QFETCH(QString, left);
    QFETCH(QString, right);
    EditorEnv env;
    env.waitLoaded();
    ListeningEditorPageState *s = env.state();
    if (create) {
        s->newPairLeft = left;
        s->newPairRight = right;
        apitest::runVoid(s->createPair());
    } else {
        s->startEditPair(s->pairs().first());
        s->editPairLeft = left;
        s->editPairRight = right;
        apitest::runVoid(s->updatePair());
        // The refused edit stays open. The create rows have no such check because they call the
        // save without opening the add card.
        QVERIFY(s->pairInEdit);
    }
    QCOMPARE(toastText(&env.window), trWeb(QStringLiteral("teacher_mock_exams_matching_both_required_toast")));
    // The sum covers both actions, so a refused pair must not slip out under the other name
    // either.
    QCOMPARE(env.api.server.count(QStringLiteral("listening_matching_pair_create"))
            + env.api.server.count(QStringLiteral("listening_matching_pair_update")),
        0);
}

void ListeningEditorTest::deletesAskFirst_data()
{
    QTest::addColumn<bool>("pair");
    QTest::addColumn<bool>("confirm");
    QTest::newRow("question, confirmed") << false << true;
    QTest::newRow("question, cancelled") << false << false;
    QTest::newRow("pair, confirmed") << true << true;
    QTest::newRow("pair, cancelled") << true << false;
}

void ListeningEditorTest::deletesAskFirst()
{
    QFETCH(bool, pair);
    QFETCH(bool, confirm);
    EditorEnv env;
    env.waitLoaded();
    const QString action = pair ? QStringLiteral("listening_matching_pair_delete") : QStringLiteral("listening_question_delete");
    QWidget *card = nullptr;
    QTRY_VERIFY(!shownAll(env.page, pair ? QStringLiteral("pairCard") : QStringLiteral("questionCard")).isEmpty());
    // Taking the last card makes the expected ids distinct from the first one's: the question has
    // id 32 and the pair number 3.
    card = shownAll(env.page, pair ? QStringLiteral("pairCard") : QStringLiteral("questionCard")).last();
    click(shown(card, pair ? QStringLiteral("pairDelete") : QStringLiteral("questionDelete")));
    answerConfirm(env.window, confirm);
    if (!confirm) {
        // Waits until the dialog has closed before counting, so that the zero is read after the
        // answer was handled and not while the question was still open.
        QTRY_VERIFY(ModalOverlay::openOn(&env.window).isEmpty());
        QCOMPARE(env.api.server.count(action), 0);
        return;
    }
    QTRY_COMPARE(env.api.server.count(action), 1);
    const QJsonObject body = env.api.server.last(action).json();
    if (pair) {
        // A pair is found by its number within the exam, so its delete needs both values. A
        // question is deleted by its id.
        QCOMPARE(body.value("number").toInt(), 3);
        QCOMPARE(body.value("listening_id").toInt(), 40);
    } else {
        QCOMPARE(body.value("id").toInt(), 32);
    }
    QTRY_COMPARE(env.loads(), 2);
}

// The reply says success but has no data. That must count as a finished save: the form closes and
// the list reloads as usual.
void ListeningEditorTest::successWithoutDataCloses()
{
    EditorEnv env;
    env.waitLoaded();
    env.api.server.on(QStringLiteral("listening_question_update"), Reply::json(QJsonObject {{"success", true}}));
    env.state()->startEditQuestion(env.questionAt(0));
    apitest::runVoid(env.state()->updateQuestion());
    QVERIFY(!env.state()->questionInEdit);
    QCOMPARE(env.loads(), 2);
    QTRY_VERIFY(!env.named(QStringLiteral("editQuestionForm")));
}

// After a server error the question with id 31 stays in edit, the busy mark is released so that
// saving can be tried again, and the list is not reloaded.
void ListeningEditorTest::failedActionKeepsForm()
{
    EditorEnv env;
    env.waitLoaded();
    env.api.server.on(QStringLiteral("listening_question_update"), Reply::fail(QStringLiteral("Nein"), 500));
    env.state()->startEditQuestion(env.questionAt(0));
    apitest::runVoid(env.state()->updateQuestion());
    QCOMPARE(env.state()->questionInEdit, std::optional<qint64>(31));
    QVERIFY(!env.state()->busy);
    QCOMPARE(env.loads(), 1);
    QVERIFY(!toastText(&env.window).isEmpty());
}

void ListeningEditorTest::failedReloadKeepsList()
{
    EditorEnv env;
    env.waitLoaded();
    env.api.server.on(QStringLiteral("listening_question_delete"), Reply::ok(QJsonObject {}));
    // Replaces the list reply after the first load, so the delete succeeds and only the reload
    // after it fails.
    env.api.server.on(QStringLiteral("listening_admin_questions"), Reply::fail(QStringLiteral("Kaputt"), 500));
    apitest::run(env.state()->runAction(QStringLiteral("listening_question_delete"), {{"id", 31}}));
    QCOMPARE(env.loads(), 2);
    QVERIFY(env.state()->error);
    // Both cards stay, including the one for question 31 whose delete just succeeded, because the
    // failed reload leaves the previous list in place. The error is kept in the state, but the
    // error view does not take over the page.
    QTRY_COMPARE(shownAll(env.page, QStringLiteral("questionCard")).size(), 2);
    QVERIFY(!shown<ErrorView>(env.page, {}));
}

void ListeningEditorTest::cachedFirstLoadIsOffline()
{
    {
        // The first editor loads normally so that the client has a copy of the list. The second
        // one shares that client and must report an error with no data, since editing needs the
        // current list.
        EditorEnv first;
        first.waitLoaded();
        first.api.server.on(QStringLiteral("listening_admin_questions"), Reply::drop());
        // A fresh editor while the server cannot be reached: the client has an old copy only.
        auto *page = first.push(new ListeningEditorPage(40));
        QTRY_VERIFY(page->state()->error);
        QVERIFY(!page->state()->data);
        ErrorView *view = nullptr;
        QTRY_VERIFY((view = shown<ErrorView>(page, {})));
        QCOMPARE(view->shown(), ErrorView::Shown::onlineOnly);
    }
}

void ListeningEditorTest::cachedReloadKeepsShown()
{
    EditorEnv env;
    env.waitLoaded();
    env.api.server.on(QStringLiteral("listening_admin_questions"),
        Reply::ok(listeningData({question(77, "Neu", optionList(4))})));
    // A first reload changes the list from the sample to the single question 77. The failed one
    // after it must then leave 77 shown, so falling back to the sample questions would be noticed.
    apitest::runVoid(env.state()->load());
    QCOMPARE(env.state()->questions().size(), 1);
    env.api.server.on(QStringLiteral("listening_admin_questions"), Reply::drop());
    // Unreachable now: the client would answer with its copy; the list shown stays as it is.
    apitest::runVoid(env.state()->load());
    QVERIFY(env.state()->error);
    QCOMPARE(env.state()->questions().size(), 1);
    QCOMPARE(env.state()->questions().first().value("id").toInt(), 77);
}

void ListeningEditorTest::busyBlocksOnlySaves()
{
    EditorEnv env;
    env.waitLoaded();
    // The held reply keeps the request open, which keeps the state busy for as long as the checks
    // need.
    env.api.server.on(QStringLiteral("listening_matching_pair_update"), Reply::ok(QJsonObject {{"number", 1}}).heldBack());
    ListeningEditorPageState *s = env.state();
    s->setAddMode(QStringLiteral("choice"));
    s->startEditQuestion(env.questionAt(1));
    s->startEditPair(s->pairs().first());
    // Only started here, not run to its end: the reply comes no sooner than releaseHeld below.
    auto saving = s->updatePair();
    QTRY_VERIFY(s->busy);
    QTRY_COMPARE(env.api.server.count(QStringLiteral("listening_matching_pair_update")), 1);
    // One running save disables the save buttons of all three open forms, including the two it
    // does not belong to. Cancelling, opening an edit and trying the exam stay possible.
    for (const char *form : {"newQuestionForm", "editQuestionForm", "editPairForm"}) {
        QWidget *view = nullptr;
        QTRY_VERIFY((view = env.named(QString::fromLatin1(form))));
        QVERIFY2(!shown<AppButton>(view, QStringLiteral("formSave"))->isEnabled(), form);
        QVERIFY2(shown<AppButton>(view, QStringLiteral("formCancel"))->isEnabled(), form);
    }
    QVERIFY(shown(env.page, QStringLiteral("pairEdit"))->isEnabled());
    QVERIFY(shown(env.page, QStringLiteral("listeningTryButton"))->isEnabled());
    // A second save while one runs sends nothing.
    apitest::runVoid(s->updateQuestion());
    QCOMPARE(env.api.server.count(QStringLiteral("listening_question_update")), 0);
    env.api.server.releaseHeld();
    QTRY_VERIFY(!s->busy && !s->pairInEdit);
}

// The add card, one pair edit and one question edit may be open at the same time. Within one kind
// there is a single edit, so starting a second question edit reuses the form and drops the unsaved
// prompt.
void ListeningEditorTest::formsOpenTogether()
{
    EditorEnv env;
    env.waitLoaded();
    ListeningEditorPageState *s = env.state();
    s->setAddMode(QStringLiteral("matching"));
    s->startEditPair(s->pairs().at(2));
    s->startEditQuestion(env.questionAt(0));
    QTRY_VERIFY(env.named(QStringLiteral("newPairForm")));
    QVERIFY(env.named(QStringLiteral("editPairForm")));
    QVERIFY(env.named(QStringLiteral("editQuestionForm")));
    // Another question's edit replaces the first one's, unsaved.
    s->editQuestion.prompt = QStringLiteral("ungespeichert");
    s->startEditQuestion(env.questionAt(1));
    QCOMPARE(s->editQuestion.prompt, QStringLiteral("Wann fährt er ab?"));
    QCOMPARE(shownAll(env.page, QStringLiteral("editQuestionForm")).size(), 1);
}

void ListeningEditorTest::closedPageDropsReplies()
{
    EditorEnv env;
    env.waitLoaded();
    env.api.server.on(QStringLiteral("listening_question_update"), Reply::ok(QJsonObject {{"id", 31}}).heldBack());
    // A QPointer turns null when its object is deleted, which lets the test confirm below that the
    // state went away with the page.
    QPointer<ListeningEditorPageState> s = env.state();
    s->startEditQuestion(env.questionAt(0));
    auto saving = s->updateQuestion();
    QTRY_COMPARE(env.api.server.count(QStringLiteral("listening_question_update")), 1);
    env.stack->removeWidget(env.page);
    delete env.page;
    QVERIFY(!s);
    // The one held reply arrives after the page is gone. The pending action must still finish,
    // without touching the deleted state and without starting a reload.
    QCOMPARE(env.api.server.releaseHeld(), 1);
    // Nothing reloads for a page that is gone.
    QTRY_VERIFY(saving.isReady());
    QCOMPARE(env.loads(), 1);
}

void ListeningEditorTest::tryButtonOpensTryPage()
{
    EditorEnv env;
    env.waitLoaded();
    QWidget *tryRow = nullptr;
    QTRY_VERIFY((tryRow = env.named(QStringLiteral("listeningTryButton"))));
    click(tryRow);
    ListeningTryPage *tryPage = nullptr;
    QTRY_VERIFY((tryPage = qobject_cast<ListeningTryPage *>(env.stack->currentWidget())));
    QCOMPARE(tryPage->state()->examId(), 40);
    QTRY_VERIFY(tryPage->state()->data);
    // The second request comes from the try page, which loads the list for itself. Going back must
    // leave the count at 2, so the editor keeps the list it already had.
    QCOMPARE(env.loads(), 2);
    env.stack->pop();
    QTRY_COMPARE(env.stack->currentWidget(), env.page);
    // Nothing loads again on the way back.
    QCOMPARE(env.loads(), 2);
}

void ListeningEditorTest::learnerSeesNotice()
{
    EditorEnv env(listeningData(sampleQuestions()), QStringLiteral("student"));
    QTRY_VERIFY(env.named(QStringLiteral("notTeacherNotice")));
    // Calls the state directly, past the notice. The role must be checked there too, because
    // hiding the buttons alone would not stop these two calls. No request at all is allowed, not
    // even the load on opening.
    apitest::runVoid(env.state()->load());
    apitest::run(env.state()->runAction(QStringLiteral("listening_question_delete"), {{"id", 1}}));
    QCOMPARE(env.api.server.requests().size(), 0);
}

// The class with Q_OBJECT is declared in this source file and not in a header, so the generated
// moc code has to be included after it.
QV_TEST(ListeningEditorTest)
#include "listening_editor_test.moc"
