// The homework form's quiz and exam panels and the question-bank picker against the fake server.
#include "support/qv_test.h"
#include "teacher/dash_controls.h"
#include "teacher/homework_create_page.h"
#include "teacher/question_picker_page.h"
#include "teacher/teacher_fixture.h"
#include "ui/kit/app_button.h"
#include "ui/kit/cards.h"
#include "ui/kit/error_views.h"
#include "ui/texts/text_lookup.h"

#include <QLabel>

using namespace teachertest;

namespace {

// A question as the bank sends it, answered three times and half of them right. Keys in extra
// replace the defaults of the same name: {"total_answered", 0} turns the 3 into 0 and leaves the
// rest.
QJsonObject question(int id, const QString &prompt = QStringLiteral("Frage"), QJsonObject extra = {})
{
    QJsonObject q {{"id", id}, {"prompt_de", prompt}, {"total_answered", 3}, {"percent_correct", 50}, {"percent_wrong", 50}};
    for (auto it = extra.begin(); it != extra.end(); ++it)
        q.insert(it.key(), it.value());
    return q;
}

// Gives count questions with consecutive ids, so tests can tell pages apart by number:
// questionsFrom(31, 3) holds 31, 32 and 33.
QJsonArray questionsFrom(int first, int count)
{
    QJsonArray out;
    for (int i = 0; i < count; ++i)
        out.append(question(first + i));
    return out;
}

// The homework form for course 12, open on the page stack, with answers for saving and for the
// quiz categories. Exam lists and the question bank are left to the tests, which register them
// before the step that asks for them.
struct FormEnv : TeacherEnv {
    FormEnv()
    {
        api.server.on("homework_create", Reply::ok(QJsonObject {{"id", 9}}));
        api.server.on("categories", Reply::ok(QJsonArray {QJsonObject {{"id", 5}, {"name_fa", "گرامر"}, {"name_en", "Grammar"}}}));
        // The empty list is still an answer: quizOnWithCategory() waits until the list has a
        // value, not until it has entries.
        api.server.on("subcategories", Reply::ok(QJsonArray()));
        // A blank page lies underneath, so the form is not the bottom of the stack.
        stack->push(new QWidget);
        page = new HomeworkCreatePage(courseMap(12));
        stack->push(page);
        // The state belongs to the page and is driven directly by most tests, so they check the
        // form's rules without going through its input fields.
        s = page->state();
        s->title = QStringLiteral("Grammatik");
    }
    // Saves and gives the body sent, or an empty map when the form refused (toast in refusal).
    QJsonObject save(QString *refusal = nullptr)
    {
        // Counting from here, and not from zero, lets a test call save() more than once and still
        // wait for its own request.
        const int before = api.server.count("homework_create");
        auto saving = s->save();
        // The refusal is read straight after the call, with no turn of the event loop, so the form
        // has to decide on it before save() first waits for anything.
        if (!s->refusal().isEmpty()) {
            if (refusal)
                *refusal = s->refusal();
            return {};
        }
        // QTRY_COMPARE leaves with a plain return when it fails, which a function returning a
        // QJsonObject cannot contain. The lambda gives it a void function to leave. The failure is
        // recorded, and the code after the lambda still runs.
        [&] { QTRY_COMPARE(api.server.count("homework_create"), before + 1); }();
        return api.server.last("homework_create").json();
    }
    // The order matters: the categories have to be there before 5 can be chosen, and the
    // subcategories belong to that choice. Waiting for both leaves no request of this setup open
    // when the test goes on.
    void quizOnWithCategory()
    {
        auto toggling = s->toggleQuiz();
        QTRY_VERIFY(s->categoryList.has_value());
        auto choosing = s->setCategory(5);
        QTRY_VERIFY(s->subcategoryList.has_value());
    }
    HomeworkCreatePage *page = nullptr;
    HomeworkCreatePageState *s = nullptr;
};

// Takes out the invisible marks U+2066 and U+2069, which isolate a left-to-right run inside other
// text. With them a string can look the same and still compare unequal.
QString plain(QString text)
{
    text.remove(QChar(0x2066));
    text.remove(QChar(0x2069));
    return text;
}

} // namespace

class HomeworkFormTest : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void randomQuizDefaults_data();
    void randomQuizDefaults();
    void manualQuiz();
    void choicesEmptyIds_data();
    void choicesEmptyIds();
    void chooseBeforeCategory();
    void examAndQuizExclusive();
    void examBodies_data();
    void examBodies();
    void examWithoutTasksRefused();
    void skillChangeDetachesExam();
    void quizUnderOpenSkillSaves();
    void failedCategoriesRetryOnToggle();
};

void HomeworkFormTest::randomQuizDefaults_data()
{
    QTest::addColumn<bool>("unlimited");
    QTest::newRow("limited") << false;
    QTest::newRow("unlimited") << true;
}

void HomeworkFormTest::randomQuizDefaults()
{
    QFETCH(bool, unlimited);
    FormEnv env;
    env.quizOnWithCategory();
    // Three kinds of unusable input: text that is not a number, an empty pass percent and empty
    // attempts. They should fall back to 10, 60 and 1.
    env.s->questionCount = QStringLiteral("abc");
    env.s->passPercent.clear();
    env.s->maxAttempts.clear();
    env.s->unlimitedAttempts = unlimited;
    const QJsonObject body = env.save();
    QCOMPARE(body.value("quiz_question_count"), QJsonValue(10));
    QCOMPARE(body.value("quiz_pass_percent"), QJsonValue(60));
    // Unlimited is expressed by leaving the key out, not by sending 0 or a large number.
    QCOMPARE(body.contains("quiz_max_attempts"), !unlimited);
    if (!unlimited)
        QCOMPARE(body.value("quiz_max_attempts"), QJsonValue(1));
    QCOMPARE(body.value("quiz_category_id"), QJsonValue(5));
    // The test never sets a level, so A1 is what the form starts with.
    QCOMPARE(body.value("quiz_level").toString(), QStringLiteral("A1"));
    // A random quiz names no questions, and choices that were not made are left out instead of
    // being sent empty.
    QVERIFY(!body.contains("quiz_question_ids"));
    QVERIFY(!body.contains("quiz_subcategory"));
    QVERIFY(!body.contains("quiz_q_type"));
    QCOMPARE(body.value("quiz_allow_retry_after_pass"), QJsonValue(false));
}

void HomeworkFormTest::manualQuiz()
{
    FormEnv env;
    env.quizOnWithCategory();
    env.s->setSelectionMode(QStringLiteral("manual"));
    QString refused;
    // An empty body means the form refused. The refusal is a text key, while the toast below shows
    // the text that belongs to it.
    QVERIFY(env.save(&refused).isEmpty());
    QCOMPARE(refused, QStringLiteral("teacher_dash_toast_select_questions"));
    QTRY_COMPARE(toastText(&env.window), trWeb("teacher_dash_toast_select_questions"));
    // The check holds the form to refusing before it sends, so the server never sees a manual quiz
    // without questions.
    QCOMPARE(env.api.server.count("homework_create"), 0);
    // The picker's order is sent as it came.
    env.api.server.on("question_bank_browse", Reply::ok(QJsonObject {{"total", 3}, {"questions", questionsFrom(31, 3)}}));
    auto choosing = env.s->chooseQuestions();
    QuestionPickerPage *picker = nullptr;
    // Opening the picker is not immediate. The cast gives null as long as another page is on top,
    // so the condition turns true only once the picker is there.
    QTRY_VERIFY((picker = qobject_cast<QuestionPickerPage *>(env.stack->currentWidget())));
    QTRY_COMPARE(picker->state()->questionList.size(), 3);
    // Ticked against the order of the list, 33 before 31. A result sorted by id or by position
    // would read 31, 33 and fail.
    picker->state()->toggleSelected(33);
    picker->state()->toggleSelected(31);
    picker->confirm();
    QTRY_COMPARE(env.s->questionIds, (QList<qint64> {33, 31}));
    const QJsonObject body = env.save();
    QCOMPARE(body.value("quiz_question_ids").toArray(), (QJsonArray {33, 31}));
    // The number of questions follows from the ids, so the count that a random quiz sends must not
    // appear beside them.
    QVERIFY(!body.contains("quiz_question_count"));
}

void HomeworkFormTest::choicesEmptyIds_data()
{
    QTest::addColumn<QString>("change");
    QTest::newRow("category") << "category";
    QTest::newRow("level") << "level";
    QTest::newRow("subcategory") << "subcategory";
    QTest::newRow("type") << "type";
}

void HomeworkFormTest::choicesEmptyIds()
{
    QFETCH(QString, change);
    FormEnv env;
    env.quizOnWithCategory();
    env.s->setSelectionMode(QStringLiteral("manual"));
    // Set directly, without the picker, because what matters here is whether the ids survive the
    // change.
    env.s->questionIds = {1, 2};
    // Each of these four choices decides which questions the picker offers, so ids picked under
    // the old choice may no longer fit and have to go.
    if (change == QLatin1String("category"))
        auto changing = env.s->setCategory(std::nullopt);
    else if (change == QLatin1String("level"))
        auto changing = env.s->setQuizLevel(QStringLiteral("B1"));
    else if (change == QLatin1String("subcategory"))
        env.s->setSubcategory(QStringLiteral("Artikel"));
    else
        env.s->setQuizType(QStringLiteral("fill"));
    // Read without waiting: the ids are emptied within the call, so a save straight after cannot
    // carry the old ones.
    QVERIFY(env.s->questionIds.isEmpty());
    auto *choose = env.page->findChild<AppButton *>("chooseQuestions");
    QTRY_VERIFY((choose = env.page->findChild<AppButton *>("chooseQuestions")));
    // The button shows its plain choosing text again, as it does when nothing has been picked.
    QCOMPARE(choose->shownText(), trWeb("teacher_dash_hw_choose_questions_button"));
}

void HomeworkFormTest::chooseBeforeCategory()
{
    FormEnv env;
    auto toggling = env.s->toggleQuiz();
    QTRY_VERIFY(env.s->categoryList.has_value());
    env.s->setSelectionMode(QStringLiteral("manual"));
    // The quiz is on and manual but has no category, and the picker cannot ask for questions
    // without one.
    auto choosing = env.s->chooseQuestions();
    QTRY_COMPARE(toastText(&env.window), trWeb("teacher_dash_toast_select_training_category"));
    // The toast alone would not prove the refusal, so the form must still be on top and no
    // question request sent.
    QCOMPARE(env.stack->currentWidget(), static_cast<QWidget *>(env.page));
    QCOMPARE(env.api.server.count("question_bank_browse"), 0);
}

void HomeworkFormTest::examAndQuizExclusive()
{
    FormEnv env;
    env.api.server.on("lesen_quizzes", Reply::ok(QJsonArray {QJsonObject {{"id", 8}, {"level", "A1"}, {"question_count", 4}}}));
    env.api.server.on("lesen_quiz_detail", Reply::ok(QJsonObject {{"tasks", QJsonArray {QJsonObject {{"id", 81}, {"task_number", 1}}}}}));
    env.s->setSkill(QStringLiteral("lesen"));
    env.quizOnWithCategory();
    env.s->questionCount = QStringLiteral("15");
    // Attaching an exam switches the quiz off within the call itself. The check below comes before
    // the exam list has loaded.
    auto attaching = env.s->toggleExam();
    QVERIFY(!env.s->quizOn);
    QTRY_VERIFY(env.s->examList.has_value());
    // The list is asked for by exam family as well as by section, and the section is the skill
    // chosen above.
    QCOMPARE(env.api.server.last("lesen_quizzes").queryValue("family"), QStringLiteral("osd"));
    QCOMPARE(env.api.server.last("lesen_quizzes").queryValue("section"), QStringLiteral("lesen"));
    auto choosing = env.s->setExam(8);
    QTRY_VERIFY(env.s->taskList.has_value());
    // The task came without a title, so its label is built from task_number: 1 gives "Aufgabe 1".
    QCOMPARE(env.s->taskList->first().label, QStringLiteral("Aufgabe 1"));
    env.s->toggleTask(81);
    // The way back is not symmetrical. Turning the quiz on drops the exam with its id and tasks,
    // while the quiz settings made before the exam, category 5 and 15 questions, are still there.
    auto quizAgain = env.s->toggleQuiz();
    QVERIFY(env.s->quizOn);
    QVERIFY(!env.s->examOn);
    QVERIFY(!env.s->examId);
    QVERIFY(env.s->taskIds.isEmpty());
    QCOMPARE(env.s->quizCategoryId, std::optional<qint64>(5));
    QCOMPARE(env.s->questionCount, QStringLiteral("15"));
}

void HomeworkFormTest::examBodies_data()
{
    QTest::addColumn<QString>("skill");
    QTest::addColumn<QString>("listAction");
    QTest::addColumn<QString>("detailAction");
    QTest::addColumn<QString>("idKey");
    QTest::addColumn<bool>("passPercent");
    // Listening tasks are sent by their listening_id, the speaking ones by their plain id.
    QTest::newRow("listening by listening_id") << "hoeren" << "listening_exams" << "listening_exam_detail" << "listening_id" << true;
    QTest::newRow("speaking: no pass percent") << "sprechen" << "sprechen_exams" << "sprechen_exam_detail" << "id" << false;
}

void HomeworkFormTest::examBodies()
{
    QFETCH(QString, skill);
    QFETCH(QString, listAction);
    QFETCH(QString, detailAction);
    QFETCH(QString, idKey);
    QFETCH(bool, passPercent);
    FormEnv env;
    // Three exams, but just one at the form's level A1: number 9 is B1, and number 10 has no level
    // and must not slip through.
    env.api.server.on(listAction, Reply::ok(QJsonArray {QJsonObject {{"id", 8}, {"level", "A1"}, {"task_count", 2}},
                                      QJsonObject {{"id", 9}, {"level", "B1"}}, QJsonObject {{"id", 10}}}));
    // The tasks carry both kinds of id with different values, so a body built from the wrong key
    // shows at once: 1 in place of 101.
    env.api.server.on(detailAction, Reply::ok(QJsonObject {{"tasks", QJsonArray {
        QJsonObject {{"id", 1}, {"listening_id", 101}, {"task_number", 1}, {"title", "Teil eins"}, {"title_de", "Teil 1"}},
        QJsonObject {{"id", 2}, {"listening_id", 102}, {"task_number", 2}}}}}));
    env.s->setSkill(skill);
    auto attaching = env.s->toggleExam();
    QTRY_VERIFY(env.s->examList.has_value());
    QCOMPARE(env.s->examsAtLevel().size(), 1);
    auto choosing = env.s->setExam(8);
    QTRY_VERIFY(env.s->taskList.has_value());
    // The exam itself is asked for by its own id in both rows. The listening_id matters for the
    // tasks alone.
    QCOMPARE(env.api.server.last(detailAction).queryValue("id"), QStringLiteral("8"));
    // The second task is ticked first, and the body has to keep that order: 102, 101 for listening
    // and 2, 1 for speaking.
    env.s->toggleTask(env.s->taskList->at(1).id);
    env.s->toggleTask(env.s->taskList->at(0).id);
    env.s->allowRetry = true;
    const QJsonObject body = env.save();
    const qint64 first = idKey == QLatin1String("listening_id") ? 101 : 1;
    const qint64 second = idKey == QLatin1String("listening_id") ? 102 : 2;
    QCOMPARE(body.value("exam_id"), QJsonValue(8));
    QCOMPARE(body.value("exam_task_ids").toArray(), (QJsonArray {second, first}));
    // Speaking has no pass percent to send, so the key is missing altogether rather than 0.
    QCOMPARE(body.contains("quiz_pass_percent"), passPercent);
    QCOMPARE(body.value("quiz_allow_retry_after_pass"), QJsonValue(true));
    // The attempts were not touched, so the default of 1 is sent for an exam as it is for a quiz.
    QCOMPARE(body.value("quiz_max_attempts"), QJsonValue(1));
    QVERIFY(!body.contains("quiz_category_id"));
}

void HomeworkFormTest::examWithoutTasksRefused()
{
    FormEnv env;
    env.api.server.on("writing_exams", Reply::ok(QJsonArray {QJsonObject {{"id", 8}, {"level", "A1"}}}));
    // An exam with no tasks can be chosen but never completed, which leads to the second refusal.
    env.api.server.on("writing_exam_detail", Reply::ok(QJsonObject {{"tasks", QJsonArray()}}));
    env.s->setSkill(QStringLiteral("schreiben"));
    auto attaching = env.s->toggleExam();
    QTRY_VERIFY(env.s->examList.has_value());
    QString refused;
    // The two refusals come one after the other: first no exam is chosen, then the exam has no
    // task ticked. They have different texts, so the teacher learns which step is missing.
    QVERIFY(env.save(&refused).isEmpty());
    QCOMPARE(refused, QStringLiteral("teacher_dash_hw_exam_select_exam_error"));
    auto choosing = env.s->setExam(8);
    QTRY_VERIFY(env.s->taskList.has_value());
    // The panel says that the exam is empty, so the refusal that follows does not come as a
    // surprise.
    QTRY_VERIFY(env.page->findChild<QLabel *>("examNoTasks"));
    QVERIFY(env.save(&refused).isEmpty());
    QCOMPARE(refused, QStringLiteral("teacher_dash_hw_exam_select_tasks_error"));
    QCOMPARE(env.api.server.count("homework_create"), 0);
}

void HomeworkFormTest::skillChangeDetachesExam()
{
    FormEnv env;
    env.api.server.on("lesen_quizzes", Reply::ok(QJsonArray {QJsonObject {{"id", 8}, {"level", "A1"}}}));
    env.api.server.on("lesen_quiz_detail", Reply::ok(QJsonObject {{"tasks", QJsonArray {QJsonObject {{"id", 81}, {"task_number", 1}}}}}));
    env.s->setSkill(QStringLiteral("lesen"));
    auto attaching = env.s->toggleExam();
    QTRY_VERIFY(env.s->examList.has_value());
    auto choosing = env.s->setExam(8);
    QTRY_VERIFY(env.s->taskList.has_value());
    env.s->toggleTask(81);
    // The chosen exam belongs to the reading list, so it cannot stay attached under another skill.
    env.s->setSkill(QStringLiteral("hoeren"));
    QVERIFY(!env.s->examOn);
    QVERIFY(!env.s->examId);
    QVERIFY(env.s->taskIds.isEmpty());
    // With the exam gone the form saves as plain homework. Leftover exam state would either be
    // sent along or cause a refusal.
    const QJsonObject body = env.save();
    QVERIFY(!body.contains("exam_id"));
    QCOMPARE(body.value("skill").toString(), QStringLiteral("hoeren"));
}

void HomeworkFormTest::quizUnderOpenSkillSaves()
{
    FormEnv env;
    env.s->setSkill(QStringLiteral("lesen"));
    auto toggling = env.s->toggleQuiz();
    QVERIFY(env.s->quizOn);
    // No category was chosen, which a quiz would need. Under a skill that shows no quiz panel,
    // this unfinished quiz must not block the save.
    env.s->setSkill(QStringLiteral("sprechen"));
    // The old panel may be waiting for its deferred deletion, and until that runs findChild()
    // could still return it. This delivers the pending deletions at once.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    QVERIFY(!env.page->findChild<QWidget *>("quizPanel"));
    QVERIFY(env.page->findChild<QWidget *>("openNote"));
    const QJsonObject body = env.save();
    // QJsonObject gives its keys in sorted order, so the expected list is alphabetical. Comparing
    // the whole list catches any quiz key that slips in.
    QCOMPARE(body.keys(), (QStringList {"course_id", "notify_email", "skill", "title"}));
    // Back under lesen the quiz is there again, as it was.
    env.s->setSkill(QStringLiteral("lesen"));
    QVERIFY(env.s->quizOn);
}

void HomeworkFormTest::failedCategoriesRetryOnToggle()
{
    FormEnv env;
    // The queued failure is used up by the first request, and later ones get the standing answer
    // from FormEnv again.
    env.api.server.enqueue("categories", Reply::fail("down", 500));
    auto toggling = env.s->toggleQuiz();
    QTRY_VERIFY(env.s->categoriesFailed);
    QTRY_VERIFY(env.page->findChild<QLabel *>("categoriesFailed"));
    // The teacher's way to retry: off and on again. Two requests in total mean that switching off
    // asks for nothing and switching on asks once.
    auto off = env.s->toggleQuiz();
    auto on = env.s->toggleQuiz();
    QTRY_VERIFY(env.s->categoryList.has_value());
    QCOMPARE(env.api.server.count("categories"), 2);
    QVERIFY(!env.s->categoriesFailed);
}

// ---------------------------------------------------------------- picker

class QuestionPickerTest : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void firstRequest();
    void earlierIdsReturnedInOrder();
    void untickAllDisablesConfirm();
    void pagesKeepTickOrder();
    void loadMoreUntilTotal();
    void neverAnswered();
    void previews_data();
    void previews();
    void slowReplyOfOldSortDropped();
    void failedFirstLoadRetries();
};

namespace {

// The picker for category 5 at level A2, open over a blank page. The initial ids are those the
// form had already chosen. The question answers are registered by the test.
struct PickerEnv : TeacherEnv {
    explicit PickerEnv(QList<qint64> initial = {}, QString subcategory = {}, QString type = {})
    {
        stack->push(new QWidget);
        page = new QuestionPickerPage(5, QStringLiteral("A2"), subcategory, type, initial);
        stack->push(page);
    }
    // Runs the closing action and gives what the page handed back. No value means that it closed
    // without a result, as cancel() does. A confirmed list arrives as a value.
    std::optional<QVariant> closeAndWait(std::function<void()> closing)
    {
        std::optional<QVariant> result;
        bool closed = false;
        // Connected before the action runs, because the page may close within that very call and
        // the signal would be missed.
        QObject::connect(stack, &PageStack::pageClosed, stack, [&](QWidget *, const QVariant &r) {
            closed = true;
            if (r.isValid())
                result = r;
        });
        closing();
        // Wrapped for the same reason as in FormEnv::save(): the macro's plain return does not fit
        // a function with a result.
        [&] { QTRY_VERIFY(closed); }();
        return result;
    }
    QuestionPickerPage *page = nullptr;
};

} // namespace

void QuestionPickerTest::firstRequest()
{
    TeacherEnv env;
    env.api.server.on("question_bank_browse", Reply::ok(QJsonObject {{"total", 0}, {"questions", QJsonArray()}}));
    auto *page = new QuestionPickerPage(5, QStringLiteral("A2"), QString(), QString(), {7});
    env.stack->push(page);
    QTRY_VERIFY(page->findChild<MessagePanel *>("pickerEmpty"));
    const auto request = env.api.server.last("question_bank_browse");
    // The empty subcategory and type are left out of the query, so the server does not take them
    // for a filter on an empty value.
    QCOMPARE(request.query.toString(QUrl::FullyDecoded).contains("subcategory"), false);
    QCOMPARE(request.query.hasQueryItem("q_type"), false);
    QCOMPARE(request.queryValue("sort"), QStringLiteral("most_answered"));
    QCOMPARE(request.queryValue("page"), QStringLiteral("1"));
    QCOMPARE(request.queryValue("category_id"), QStringLiteral("5"));
    QCOMPARE(request.queryValue("level"), QStringLiteral("A2"));
    // The bar stays with the ids passed in.
    QCOMPARE(page->findChild<QLabel *>("pickerCount")->text(), "1 " + trWeb("teacher_hw_picker_selected_suffix"));
}

void QuestionPickerTest::earlierIdsReturnedInOrder()
{
    PickerEnv env({9, 4, 12});
    // The bank returns question 4 alone. Ids 9 and 12 are not in the loaded list and must survive
    // anyway, because confirming would otherwise silently drop earlier choices.
    env.api.server.on("question_bank_browse", Reply::ok(QJsonObject {{"total", 1}, {"questions", questionsFrom(4, 1)}}));
    QTRY_COMPARE(env.page->state()->questionList.size(), 1);
    QCOMPARE(env.page->findChild<QLabel *>("pickerCount")->text(), "3 " + trWeb("teacher_hw_picker_selected_suffix"));
    const auto result = env.closeAndWait([&] { env.page->confirm(); });
    QVERIFY(result);
    // The order is the one passed in, neither sorted nor with the visible question moved to the
    // front.
    QCOMPARE(result->toList(), (QVariantList {9LL, 4LL, 12LL}));
}

void QuestionPickerTest::untickAllDisablesConfirm()
{
    PickerEnv env({4});
    env.api.server.on("question_bank_browse", Reply::ok(QJsonObject {{"total", 1}, {"questions", questionsFrom(4, 1)}}));
    QTRY_COMPARE(env.page->state()->questionList.size(), 1);
    // Question 4 is the only one listed and starts ticked, so this click takes the last id away.
    click(env.page->findChild<QWidget *>("pickerTick"));
    QTRY_VERIFY(env.page->state()->selectedIds.isEmpty());
    QTRY_VERIFY(!env.page->findChild<AppButton *>("pickerConfirm")->isEnabled());
    const auto result = env.closeAndWait([&] { env.page->cancel(); });
    // Cancelling must give no value at all. An empty list would read as a choice of no questions
    // and could wipe the form's ids.
    QVERIFY(!result);
}

void QuestionPickerTest::pagesKeepTickOrder()
{
    PickerEnv env;
    env.api.server.enqueue("question_bank_browse", Reply::ok(QJsonObject {{"total", 40}, {"questions", questionsFrom(1, 20)}}));
    env.api.server.enqueue("question_bank_browse", Reply::ok(QJsonObject {{"total", 40}, {"questions", questionsFrom(21, 20)}}));
    QTRY_COMPARE(env.page->state()->questionList.size(), 20);
    // This gives 5, which lies on the first page with its ids 1 to 20.
    env.page->state()->toggleSelected(25 - 20); // a page-1 question
    // The next page is appended, 20 and 20 making 40, and the tick made before has to outlive
    // that.
    auto more = env.page->state()->loadMore();
    QTRY_COMPARE(env.page->state()->questionList.size(), 40);
    env.page->state()->toggleSelected(30);
    const auto result = env.closeAndWait([&] { env.page->confirm(); });
    // The ids come back in the order they were ticked, across both pages.
    QCOMPARE(result->toList(), (QVariantList {5LL, 30LL}));
}

void QuestionPickerTest::loadMoreUntilTotal()
{
    PickerEnv env;
    env.api.server.enqueue("question_bank_browse", Reply::ok(QJsonObject {{"total", 45}, {"questions", questionsFrom(1, 20)}}));
    env.api.server.enqueue("question_bank_browse", Reply::ok(QJsonObject {{"total", 45}, {"questions", questionsFrom(21, 20)}}));
    env.api.server.enqueue("question_bank_browse", Reply::ok(QJsonObject {{"total", 45}, {"questions", questionsFrom(41, 5)}}));
    QTRY_COMPARE(env.page->state()->questionList.size(), 20);
    // The list grows from 20 to 40 to 45. The last page is a short one of 5, and reaching the
    // total is what ends the loading.
    for (int loaded : {40, 45}) {
        AppButton *more = nullptr;
        // The button is looked up afresh in each round and has to be enabled, so a click is not
        // lost while a page is still loading.
        QTRY_VERIFY((more = env.page->findChild<AppButton *>("pickerLoadMore")) && more->isEnabled());
        click(more);
        QTRY_COMPARE(env.page->state()->questionList.size(), loaded);
    }
    QCOMPARE(env.api.server.last("question_bank_browse").queryValue("page"), QStringLiteral("3"));
    // With 45 of 45 loaded the button is removed, not just disabled.
    QTRY_VERIFY(!env.page->findChild<AppButton *>("pickerLoadMore"));
}

void QuestionPickerTest::neverAnswered()
{
    PickerEnv env;
    env.api.server.on("question_bank_browse",
        Reply::ok(QJsonObject {{"total", 1}, {"questions", QJsonArray {question(1, "Frage", {{"total_answered", 0}})}}}));
    // With no answers yet the percentages mean nothing, so a note takes the place of the
    // statistics and the two never appear together.
    QTRY_VERIFY(env.page->findChild<QLabel *>("pickerNeverAnswered"));
    QVERIFY(!env.page->findChild<QLabel *>("pickerStats"));
}

void QuestionPickerTest::previews_data()
{
    QTest::addColumn<QJsonObject>("extra");
    QTest::addColumn<QStringList>("lines");
    // The index of the line marked as correct, or -1 when no line is.
    QTest::addColumn<int>("correct");
    const QString label = QStringLiteral("LABEL ");
    // For an ordering question the prompt itself is the solved sentence, so it is shown as the
    // answer.
    QTest::newRow("order") << QJsonObject {{"q_type", "order"}} << QStringList {"LABEL Satz"} << 0;
    // Accepted answers are stored in one string with bars between them: "bin|war" is shown as "bin
    // / war".
    QTest::newRow("accept answers") << QJsonObject {{"accept_answer", "bin|war"}} << QStringList {"LABEL bin / war"} << 0;
    // Without a correct_index there is nothing to mark, and the preview stays empty rather than
    // listing options with no answer.
    QTest::newRow("options without correct_index") << QJsonObject {{"options", QJsonArray {"a", "b"}}} << QStringList() << -1;
    // The number 3 among the options has to come out as the text "3", and index 1 marks "die".
    QTest::newRow("options") << QJsonObject {{"options", QJsonArray {"der", "die", 3}}, {"correct_index", 1}}
                             << QStringList {"der", "die", "3"} << 1;
}

void QuestionPickerTest::previews()
{
    QFETCH(QJsonObject, extra);
    QFETCH(QStringList, lines);
    QFETCH(int, correct);
    TeacherEnv env;
    const QList<AnswerPreviewLine> preview = answerPreview(question(1, QStringLiteral("Satz"), extra));
    QStringList texts;
    int right = -1;
    for (int i = 0; i < preview.size(); ++i) {
        // The translated label is replaced by a fixed word, so the table above does not depend on
        // the wording of the UI text.
        texts << plain(preview.at(i).text).replace(trWeb("teacher_hw_picker_correct_answer_label") + ' ', "LABEL ");
        if (preview.at(i).correct)
            right = i;
    }
    QCOMPARE(texts, lines);
    QCOMPARE(right, correct);
}

void QuestionPickerTest::slowReplyOfOldSortDropped()
{
    PickerEnv env;
    // Three cases: page 2 of the first sort is held back with ids from 100, page 1 of that sort
    // has ids from 1, and another sort has ids from 200. The first id in the list therefore tells
    // which reply filled it.
    env.api.server.on("question_bank_browse", [](const qvtest::FakeApiServer::Request &r) {
        if (r.queryValue("sort") == QLatin1String("most_answered") && r.queryValue("page") == QLatin1String("2"))
            return Reply::ok(QJsonObject {{"total", 40}, {"questions", questionsFrom(100, 20)}}).heldBack();
        if (r.queryValue("sort") == QLatin1String("most_answered"))
            return Reply::ok(QJsonObject {{"total", 40}, {"questions", questionsFrom(1, 20)}});
        return Reply::ok(QJsonObject {{"total", 40}, {"questions", questionsFrom(200, 20)}});
    });
    QTRY_COMPARE(env.page->state()->questionList.size(), 20);
    auto more = env.page->state()->loadMore();
    // The request for page 2 must have reached the server before the sort changes, or there would
    // be no late reply to drop.
    QTRY_COMPARE(env.api.server.count("question_bank_browse"), 2);
    auto sorting = env.page->state()->setSort(QStringLiteral("most_wrong"));
    QTRY_COMPARE(env.page->state()->questionList.first().value("id"), QJsonValue(200));
    // Exactly one reply was waiting, which proves that the old page 2 is really delivered now,
    // after the new sort is in place.
    QCOMPARE(env.api.server.releaseHeld(), 1);
    // Only when the old load has run to its end do the checks below mean something. Had its reply
    // been taken, the list would hold 40 questions, with 100 to 119 at the end.
    QTRY_VERIFY(more.isReady());
    QCOMPARE(env.page->state()->questionList.size(), 20);
    QCOMPARE(env.page->state()->questionList.first().value("id"), QJsonValue(200));
    // The page number must stay with the new sort as well, or the next load would skip its page 2.
    QCOMPARE(env.page->state()->currentPage, 1);
}

void QuestionPickerTest::failedFirstLoadRetries()
{
    PickerEnv env;
    // The first load uses up the queued failure, and the second one gets the standing answer
    // registered below.
    env.api.server.enqueue("question_bank_browse", Reply::fail("down", 500));
    env.api.server.on("question_bank_browse", Reply::ok(QJsonObject {{"total", 1}, {"questions", questionsFrom(1, 1)}}));
    QTRY_VERIFY(env.page->findChild<ErrorView *>("pickerError"));
    // Asks for the first page again on the same picker, so a failed start can be recovered without
    // closing and reopening it.
    auto again = env.page->state()->loadPage(1, false);
    QTRY_COMPARE(env.page->state()->questionList.size(), 1);
}

QV_TEST(HomeworkFormTest)
QV_TEST(QuestionPickerTest)
#include "homework_form_test.moc"
