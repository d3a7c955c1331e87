/*
 * Builds the form with which a teacher adds a homework to a course, and sends it. The page state
 * holds the inputs; the controls write into it, and its changed signal makes the page rebuild from
 * those values. A homework is plain, carries a training quiz or is linked to an exam, and turning
 * one of the last two on turns the other off. Replies with subcategories, exams or tasks are
 * dropped when the choice behind them has changed meanwhile. Saving goes from refusal() through
 * createBody() to the post, and a confirmed creation closes the page.
 */
#include "teacher/homework_create_page.h"

#include "api/api_client.h"
#include "teacher/dash_controls.h"
#include "ui/kit/app_button.h"
#include "ui/kit/cards.h"
#include "ui/kit/flow_layout.h"
#include "ui/kit/overlays.h"
#include "ui/texts/text_lookup.h"
#include "ui/theme/palette.h"
#include "teacher/question_picker_page.h"
#include "ui/kit/elements.h"
#include "ui/kit/error_views.h"
#include "ui/kit/kit_style.h"
#include "ui/values/json_values.h"

#include <QHBoxLayout>
#include <QJsonArray>
#include <QVBoxLayout>

namespace {

// The order is that of the chips. Each value is sent as the homework's skill and also ends the
// text key hw_skill_, so a new one needs a text there and, to offer exams, a branch in
// examSourceFor().
const QStringList kSkills {QStringLiteral("general"), QStringLiteral("sprechen"), QStringLiteral("schreiben"),
    QStringLiteral("lesen"), QStringLiteral("hoeren")};
const QStringList kLevels {QStringLiteral("A1"), QStringLiteral("A2"), QStringLiteral("B1"), QStringLiteral("B2"),
    QStringLiteral("C1")};

// Where the exams of one skill come from: the action and query that list them, and the action that
// gives one exam's tasks by its id.
struct ExamSource {
    QString listAction;
    ApiQuery listQuery;
    QString detailAction;
};

// The skill decides which exam actions are asked. "general" has no exams and gives nullopt, on
// which toggleExam() and setExam() stop without a request; the page does not offer the exam switch
// for it either.
std::optional<ExamSource> examSourceFor(const QString &skill)
{
    const QString osd = QStringLiteral("osd");
    if (skill == QLatin1String("sprechen"))
        return ExamSource {QStringLiteral("sprechen_exams"), {{QStringLiteral("family"), osd}}, QStringLiteral("sprechen_exam_detail")};
    if (skill == QLatin1String("schreiben"))
        return ExamSource {QStringLiteral("writing_exams"), {{QStringLiteral("family"), osd}}, QStringLiteral("writing_exam_detail")};
    if (skill == QLatin1String("lesen"))
        return ExamSource {QStringLiteral("lesen_quizzes"),
            {{QStringLiteral("family"), osd}, {QStringLiteral("section"), QStringLiteral("lesen")}}, QStringLiteral("lesen_quiz_detail")};
    if (skill == QLatin1String("hoeren"))
        return ExamSource {QStringLiteral("listening_exams"), {}, QStringLiteral("listening_exam_detail")};
    return std::nullopt;
}

// The trimmed text as a whole number, else the default.
qint64 numberOr(const QString &text, qint64 fallback)
{
    // toLongLong fails for an empty text, for "12a" and for a number too large for 64 bits, and
    // each of these gives the fallback. Digits are made Latin first, so a 60 typed in Persian
    // digits reads as 60.
    bool ok = false;
    const qint64 n = toLatinDigits(text.trimmed()).toLongLong(&ok);
    return ok ? n : fallback;
}

// Keeps the order of the ids; an empty list becomes an empty array, not null.
QJsonArray idArray(const QList<qint64> &ids)
{
    QJsonArray out;
    for (qint64 id : ids)
        out.append(id);
    return out;
}

// A labelled one-line number field.
QWidget *numberField(const QString &labelKey, QString *target, const char *name)
{
    // The target is written at each edit without a changed signal, so typing does not rebuild the
    // form around the cursor. It points into the page state, which therefore has to outlive the
    // field.
    auto *box = new QWidget;
    auto *col = new QVBoxLayout(box);
    col->setContentsMargins(0, 0, 0, 0);
    col->setSpacing(4);
    col->addWidget(captionText(trWeb(labelKey)));
    // Shown in the UI's digits; what is typed is read back with either kind of digit.
    auto *field = new DashTextField(localizeDigits(*target), QString(), 1, [target](const QString &t) { *target = t; },
        {.numeric = true, .leftToRight = true});
    field->setObjectName(QString::fromLatin1(name));
    col->addWidget(field);
    return box;
}

QWidget *borderedPanel(QWidget *inner, const char *name)
{
    auto *panel = new AppCard(inner, QMargins(12, 12, 12, 12), 16);
    panel->setColor(appPalette().surfaceAlt);
    panel->setBorderColor(appPalette().border);
    panel->setObjectName(QString::fromLatin1(name));
    return panel;
}

} // namespace

HomeworkCreatePageState::HomeworkCreatePageState(QJsonObject course_, QObject *parent)
    : DashState(parent), course(std::move(course_))
{
}

// The two skills that take no training quiz. For them refusal() and createBody() ignore quizOn,
// and an exam is sent without a pass percent.
bool HomeworkCreatePageState::isOpenSkill() const
{
    return skillChoice == QLatin1String("sprechen") || skillChoice == QLatin1String("schreiben");
}

// The whole list is loaded once and filtered here, so changing the level needs no request. With
// exams at A1, B1 and B1 and the level B1, two come back; while the list is still missing, none
// do.
QList<QJsonObject> HomeworkCreatePageState::examsAtLevel() const
{
    QList<QJsonObject> out;
    if (examList)
        for (const QJsonObject &exam : *examList)
            if (asText(exam.value(QStringLiteral("level"))) == examLevel)
                out << exam;
    return out;
}

// Drops the chosen exam with what hangs on it, but leaves the signal to the caller. A task reply
// still on its way fails the examId check in setExam().
void HomeworkCreatePageState::detachExam()
{
    examOn = false;
    examId = std::nullopt;
    taskList = std::nullopt;
    taskIds.clear();
    // Makes a pending exam list out of date without sending anything: if that request had number
    // 5, the counter now stands at 6 and isLatest(5) is false.
    m_examLists.next();
}

// An exam belongs to the list of one skill, so a real change of skill drops it, while pressing the
// chosen chip again keeps it. quizOn is left alone: a quiz switched on under "lesen" is ignored
// under "sprechen" and is back on returning to "lesen".
void HomeworkCreatePageState::setSkill(const QString &skill)
{
    if (skill != skillChoice)
        detachExam();
    skillChoice = skill;
    Q_EMIT changed();
}

// Switches the quiz part and loads the categories at first need. A loaded list is kept for later;
// after a failure there is none, so switching off and on again asks once more.
QCoro::Task<void> HomeworkCreatePageState::toggleQuiz()
{
    quizOn = !quizOn;
    detachExam();
    Q_EMIT changed();
    if (!quizOn || categoryList || isClosed())
        co_return;
    // Takes back the error of an earlier try, so the panel shows the loading view during this one.
    categoriesFailed = false;
    QPointer<HomeworkCreatePageState> self(this);
    const quint64 generation = generationNow();
    try {
        const QJsonValue data = co_await ApiClient::instance().get(QStringLiteral("categories"));
        // Parsed into a local before the check, since the state may have gone while the request
        // ran.
        const QList<QJsonObject> list = asMapList(data);
        if (!self || !self->isLive(generation))
            co_return;
        self->categoryList = list;
        Q_EMIT self->changed();
    } catch (...) {
        // Off and on again during a request can leave two running. If one has already brought the
        // list, the failure of the other is not shown.
        if (self && self->isLive(generation) && !self->categoryList) {
            self->categoriesFailed = true;
            Q_EMIT self->changed();
        }
    }
}

// Subcategories and picked questions belong to one category, so both are cleared before the new
// subcategories are asked for. nullopt means that no category is chosen, and then nothing is
// requested.
QCoro::Task<void> HomeworkCreatePageState::setCategory(std::optional<qint64> categoryId)
{
    quizCategoryId = categoryId;
    quizSubcategory.clear();
    questionIds.clear();
    Q_EMIT changed();
    co_await loadSubcategories();
}

// Subcategories are asked for by category and level together, so a new level clears the same
// things as a new category.
QCoro::Task<void> HomeworkCreatePageState::setQuizLevel(const QString &level)
{
    quizLevel = level;
    quizSubcategory.clear();
    questionIds.clear();
    Q_EMIT changed();
    co_await loadSubcategories();
}

// The picker is opened with this type, so questions picked under another one are dropped; the
// subcategory does not depend on it and stays.
void HomeworkCreatePageState::setQuizType(const QString &type)
{
    quizType = type;
    questionIds.clear();
    Q_EMIT changed();
}

void HomeworkCreatePageState::setSubcategory(const QString &name)
{
    quizSubcategory = name;
    questionIds.clear();
    Q_EMIT changed();
}

// The picked questions stay when the mode goes to random, so going back to manual finds them
// again; createBody() sends them in manual mode only.
void HomeworkCreatePageState::setSelectionMode(const QString &mode)
{
    selectionMode = mode;
    Q_EMIT changed();
}

// The old list goes first, so the dropdown does not offer subcategories of another category or
// level while the request runs.
QCoro::Task<void> HomeworkCreatePageState::loadSubcategories()
{
    subcategoryList = std::nullopt;
    if (!quizCategoryId || isClosed()) {
        Q_EMIT changed();
        co_return;
    }
    QPointer<HomeworkCreatePageState> self(this);
    const quint64 generation = generationNow();
    // Copies of what is asked for, to compare with the choice when the reply comes. If category 4
    // was asked at A1 and the level is B1 by then, the A1 reply is dropped and the B1 request
    // fills the list.
    const qint64 categoryId = *quizCategoryId;
    const QString level = quizLevel;
    Q_EMIT changed();
    QList<QJsonObject> list;
    try {
        const QJsonValue data = co_await ApiClient::instance().get(QStringLiteral("subcategories"),
            {{QStringLiteral("category_id"), categoryId}, {QStringLiteral("level"), level}});
        list = asMapList(data);
    } catch (...) {
        // A failure counts as an empty list: the dropdown then offers just its "all" entry, and
        // the homework can still be saved without a subcategory.
        list.clear();
    }
    // Only for the category and level still chosen.
    if (!self || !self->isLive(generation) || self->quizCategoryId != categoryId || self->quizLevel != level)
        co_return;
    self->subcategoryList = list;
    Q_EMIT self->changed();
}

// Opens the picker with the current filters and selection, then waits for its page to close.
// Without a category there is nothing to pick from, so that is refused with a toast first.
QCoro::Task<void> HomeworkCreatePageState::chooseQuestions()
{
    if (!quizCategoryId) {
        showToast(context(), trWeb(QStringLiteral("teacher_dash_toast_select_training_category")), true);
        co_return;
    }
    if (!context())
        co_return;
    QPointer<HomeworkCreatePageState> self(this);
    const quint64 generation = generationNow();
    const std::optional<QVariant> result = co_await pushPage(context(),
        new QuestionPickerPage(*quizCategoryId, quizLevel, quizSubcategory, quizType, questionIds));
    // Leaving the picker without a result keeps the earlier selection. A valid result replaces it
    // whole, so an empty list clears it.
    if (!self || !self->isLive(generation) || !result || !result->isValid())
        co_return;
    QList<qint64> ids;
    for (const QVariant &id : result->toList())
        ids << id.toLongLong();
    self->questionIds = ids;
    Q_EMIT self->changed();
}

// Switching off only detaches the exam. Switching on turns the quiz off and loads the exams of the
// current skill anew each time.
QCoro::Task<void> HomeworkCreatePageState::toggleExam()
{
    if (examOn) {
        detachExam();
        Q_EMIT changed();
        co_return;
    }
    const std::optional<ExamSource> source = examSourceFor(skillChoice);
    if (!source)
        co_return;
    examOn = true;
    quizOn = false;
    // The old list may be that of another skill. Without one the panel shows its loading view
    // until the reply comes.
    examList = std::nullopt;
    Q_EMIT changed();
    QPointer<HomeworkCreatePageState> self(this);
    const quint64 generation = generationNow();
    // The number tells apart requests that live through the same switch. If one gets 5, switching
    // off moves the counter to 6 and switching on again to 7, so the reply to 5 is dropped even
    // though examOn is true again.
    const quint64 number = m_examLists.next();
    QList<QJsonObject> list;
    try {
        const QJsonValue data = co_await ApiClient::instance().get(source->listAction, source->listQuery);
        list = asMapList(data);
    } catch (...) {
        // An empty list ends the loading view; the dropdown then holds its placeholder alone.
        list.clear();
    }
    if (!self || !self->isLive(generation) || !self->m_examLists.isLatest(number))
        co_return;
    self->examList = list;
    Q_EMIT self->changed();
}

// The dropdown lists exams of one level, so the chosen exam would no longer be among its entries;
// it goes together with its tasks. The loaded list is kept and filtered again.
void HomeworkCreatePageState::setExamLevel(const QString &level)
{
    examLevel = level;
    examId = std::nullopt;
    taskList = std::nullopt;
    taskIds.clear();
    Q_EMIT changed();
}

// Chooses an exam and loads its tasks. The earlier ticks go at once, because task ids of one exam
// mean nothing in another. nullopt comes from the placeholder entry and ends here without a
// request.
QCoro::Task<void> HomeworkCreatePageState::setExam(std::optional<qint64> id)
{
    examId = id;
    taskList = std::nullopt;
    taskIds.clear();
    Q_EMIT changed();
    const std::optional<ExamSource> source = examSourceFor(skillChoice);
    if (!id || !source || isClosed())
        co_return;
    QPointer<HomeworkCreatePageState> self(this);
    const quint64 generation = generationNow();
    // Read before the request. The loop below runs ahead of the check that the state still exists,
    // so it may use locals only.
    const bool listening = skillChoice == QLatin1String("hoeren");
    QList<HomeworkTaskEntry> entries;
    try {
        const QJsonValue data = co_await ApiClient::instance().get(source->detailAction, {{QStringLiteral("id"), *id}});
        for (const QJsonObject &task : asMapItems(asJsonMapOrEmpty(data).value(QStringLiteral("tasks")))) {
            HomeworkTaskEntry entry;
            // Listening tasks carry their id and name as listening_id and title, the other skills
            // as id and title_de. This id is what a tick stores and the homework sends.
            entry.id = asInt(task.value(listening ? QStringLiteral("listening_id") : QStringLiteral("id")));
            entry.number = asInt(task.value(QStringLiteral("task_number")));
            entry.label = asText(task.value(listening ? QStringLiteral("title") : QStringLiteral("title_de")));
            // A task without a title is named by its number, so task_number 3 gives "Aufgabe 3".
            if (entry.label.isEmpty())
                entry.label = QStringLiteral("Aufgabe ") + asText(task.value(QStringLiteral("task_number")));
            entries << entry;
        }
    } catch (...) {
        entries.clear();
    }
    // Drops the tasks of an exam that is no longer chosen: if exam 12 was asked for and then exam
    // 15, the reply for 12 finds examId at 15.
    if (!self || !self->isLive(generation) || self->examId != id)
        co_return;
    self->taskList = entries;
    Q_EMIT self->changed();
}

// Ids are kept in the order they were ticked, and sent so. Ticking 7 and 3, then 7 off and on
// again, gives 3, 7.
void HomeworkCreatePageState::toggleTask(qint64 taskId)
{
    if (taskIds.contains(taskId))
        taskIds.removeAll(taskId);
    else
        taskIds.append(taskId);
    Q_EMIT changed();
}

// Gives the text key of the first thing that stops a save, or an empty string when the homework
// can be sent. The order follows the form, so the teacher is told of one gap at a time.
QString HomeworkCreatePageState::refusal() const
{
    // Spaces around the title do not count: " ab " has two characters left and is refused, "abc"
    // passes.
    if (title.trimmed().size() < 3)
        return QStringLiteral("teacher_dash_toast_enter_homework_title");
    // A linked exam is judged on its own and returns before the quiz checks.
    if (examOn) {
        if (!examId)
            return QStringLiteral("teacher_dash_hw_exam_select_exam_error");
        if (taskIds.isEmpty())
            return QStringLiteral("teacher_dash_hw_exam_select_tasks_error");
        return QString();
    }
    if (quizOn && !isOpenSkill()) {
        if (!quizCategoryId)
            return QStringLiteral("teacher_dash_toast_select_training_category");
        // Random mode needs no questions here, since createBody() sends a count instead.
        if (selectionMode == QLatin1String("manual") && questionIds.isEmpty())
            return QStringLiteral("teacher_dash_toast_select_questions");
    }
    return QString();
}

// Turns the inputs into the request body. Empty optional inputs leave their key out instead of
// sending an empty value. save() calls it after refusal() has passed.
QJsonObject HomeworkCreatePageState::createBody() const
{
    QJsonObject body;
    body.insert(QStringLiteral("course_id"), courseIdOf(course));
    body.insert(QStringLiteral("title"), title.trimmed());
    if (!description.trimmed().isEmpty())
        body.insert(QStringLiteral("description"), description.trimmed());
    body.insert(QStringLiteral("skill"), skillChoice);
    if (!dueDate.isEmpty())
        body.insert(QStringLiteral("due_at"), dueDate);
    // The moment is sent as the server's wall-clock time, so 10:00 UTC goes out as 13:30.
    if (visibleAt)
        body.insert(QStringLiteral("visible_at"), serverDateTimeText(*visibleAt));
    body.insert(QStringLiteral("notify_email"), notifyEmail);
    // An empty or unreadable field is not refused; it falls back to 60 percent and one attempt.
    const qint64 pass = numberOr(passPercent, 60);
    const qint64 attempts = numberOr(maxAttempts, 1);
    if (examOn && examId) {
        body.insert(QStringLiteral("exam_id"), *examId);
        body.insert(QStringLiteral("exam_task_ids"), idArray(taskIds));
        // Unlimited attempts are told by leaving the key out; no special number stands for them.
        if (!unlimitedAttempts)
            body.insert(QStringLiteral("quiz_max_attempts"), attempts);
        body.insert(QStringLiteral("quiz_allow_retry_after_pass"), allowRetry);
        // A pass percent goes only with the reading and listening exams, the same cases in which
        // the exam panel shows its field.
        if (skillChoice == QLatin1String("lesen") || skillChoice == QLatin1String("hoeren"))
            body.insert(QStringLiteral("quiz_pass_percent"), pass);
        return body;
    }
    // A quiz still switched on under an open skill ends here as a plain homework. The category
    // check also protects the dereference below.
    if (!quizOn || isOpenSkill() || !quizCategoryId)
        return body;
    body.insert(QStringLiteral("quiz_category_id"), *quizCategoryId);
    body.insert(QStringLiteral("quiz_level"), quizLevel);
    if (!quizSubcategory.trimmed().isEmpty())
        body.insert(QStringLiteral("quiz_subcategory"), quizSubcategory.trimmed());
    // The empty type is the dropdown's "any type" entry and is sent as no key.
    if (!quizType.isEmpty())
        body.insert(QStringLiteral("quiz_q_type"), quizType);
    body.insert(QStringLiteral("quiz_pass_percent"), pass);
    if (!unlimitedAttempts)
        body.insert(QStringLiteral("quiz_max_attempts"), attempts);
    body.insert(QStringLiteral("quiz_allow_retry_after_pass"), allowRetry);
    // Either the picked ids or a count is sent, never both. A count that does not read as a number
    // becomes 10.
    if (selectionMode == QLatin1String("manual"))
        body.insert(QStringLiteral("quiz_question_ids"), idArray(questionIds));
    else
        body.insert(QStringLiteral("quiz_question_count"), numberOr(questionCount, 10));
    return body;
}

// Gives true only when the server confirmed the homework. A refused form, a running save, a user
// who is not a teacher, a failed request and a closed page all give false.
QCoro::Task<bool> HomeworkCreatePageState::save()
{
    if (saving || !isTeacher() || isClosed())
        co_return false;
    const QString refused = refusal();
    if (!refused.isEmpty()) {
        showToast(context(), trWeb(refused), true);
        co_return false;
    }
    QPointer<HomeworkCreatePageState> self(this);
    const quint64 generation = generationNow();
    // Built before the request and captured by value, so edits made while it runs do not reach it
    // and the action does not depend on the state still being there.
    const QJsonObject body = createBody();
    const ApiQuery query {{QStringLiteral("teacher_id"), currentUserId()}};
    // Set before the first suspension, so a second press returns at the guard above; the signal
    // shows the loading state on the button.
    saving = true;
    Q_EMIT changed();
    const ActionResult result = co_await runWithToast(QPointer<QWidget>(context()), [body, query]() {
        return ApiClient::instance().post(QStringLiteral("homework_create"), body, query);
    }, QStringLiteral("teacher_dash_toast_homework_added"));
    if (!self || !self->isLive(generation))
        co_return false;
    // A confirmed creation closes the form even without data, so a second press cannot add a
    // second homework.
    if (!result.ok) {
        // After a failure the button works again and the inputs are as they were, ready for
        // another try.
        self->saving = false;
        Q_EMIT self->changed();
    }
    co_return result.ok;
}
HomeworkCreatePage::HomeworkCreatePage(const QJsonObject &course, QWidget *parent)
    : DashPage(parent), m_state(new HomeworkCreatePageState(course, this))
{
    setObjectName(QStringLiteral("homeworkCreatePage"));
    m_state->setContext(this);
    // Each changed signal rebuilds the page from the state, so whatever must survive a rebuild has
    // to be kept in the state and not in a widget.
    connect(m_state, &DashState::changed, this, &DashPage::rebuild);
    // Called here and not left to the base constructor, where pageTitle() and buildContent() of
    // this class could not be reached yet. m_state has to be set by now.
    rebuild();
}

// Closes the state while it still exists as a child of the page, so requests still waiting find it
// closed and change nothing.
HomeworkCreatePage::~HomeworkCreatePage() { m_state->close(); }

QString HomeworkCreatePage::pageTitle() const { return trWeb(QStringLiteral("teacher_dash_add_homework_button")); }

// Leaves the page open when the save was refused or failed. The page can go during the wait, so
// the guarded pointer is checked before the stack is looked up.
QCoro::Task<void> HomeworkCreatePage::saveAndClose()
{
    QPointer<HomeworkCreatePage> self(this);
    const bool created = co_await m_state->save();
    if (!self || !created)
        co_return;
    if (PageStack *stack = PageStack::of(self))
        stack->closePage(self, true);
}

// Builds the whole form from the state. The two text fields store what is typed without a signal,
// while the chips, date fields and check rows emit changed, because other parts of the form depend
// on them or have to be drawn again.
QWidget *HomeworkCreatePage::buildContent()
{
    HomeworkCreatePageState *s = m_state;
    auto *form = new QWidget;
    auto *col = new QVBoxLayout(form);
    col->setContentsMargins(0, 0, 0, 0);
    col->setSpacing(10);
    auto *title = new DashTextField(s->title, trWeb(QStringLiteral("teacher_dash_homework_title_placeholder")), 1,
        [s](const QString &t) { s->title = t; });
    title->setObjectName(QStringLiteral("createTitleField"));
    col->addWidget(title);
    auto *description = new DashTextField(s->description,
        trWeb(QStringLiteral("teacher_dash_homework_description_placeholder")), 2,
        [s](const QString &t) { s->description = t; });
    description->setObjectName(QStringLiteral("createDescriptionField"));
    col->addWidget(description);
    col->addWidget(captionText(trWeb(QStringLiteral("teacher_dash_hw_skill_label"))));
    auto *chips = new QWidget;
    auto *flow = new FlowLayout(chips, 6, 6);
    flow->setContentsMargins(0, 0, 0, 0);
    for (const QString &skill : kSkills) {
        auto *chip = new DashChoiceChip(trWeb(QStringLiteral("hw_skill_") + skill), s->skillChoice == skill,
            [s, skill] { s->setSkill(skill); });
        chip->setObjectName(QStringLiteral("skillChip_") + skill);
        flow->addWidget(chip);
    }
    col->addWidget(chips);
    auto *due = new DashDateField(trWeb(QStringLiteral("teacher_dash_due_prefix")), s->dueDate,
        [s](const QString &day) {
            s->dueDate = day;
            Q_EMIT s->changed();
        },
        true);
    due->setObjectName(QStringLiteral("createDueField"));
    col->addWidget(due);
    auto *visible = new DashDateTimeField(trWeb(QStringLiteral("teacher_dash_hw_visible_at_label")), s->visibleAt,
        [s](const std::optional<QDateTime> &at) {
            s->visibleAt = at;
            Q_EMIT s->changed();
        });
    visible->setObjectName(QStringLiteral("createVisibleField"));
    col->addWidget(visible);
    // The hint appears only with a time set; the field's changed signal brings it in or takes it
    // away.
    if (s->visibleAt)
        col->addWidget(captionText(trWeb(QStringLiteral("teacher_dash_hw_visible_at_hint"))));
    auto *notify = new DashCheckRow(s->notifyEmail, trWeb(QStringLiteral("teacher_dash_homework_notify_email_label")),
        [s](bool on) {
            s->notifyEmail = on;
            Q_EMIT s->changed();
        },
        QStringLiteral("mail"));
    notify->setObjectName(QStringLiteral("createNotifyRow"));
    col->addWidget(notify);
    const Palette &pal = appPalette();
    // "general" has no exam source, so the switch would do nothing there.
    if (s->skillChoice != QLatin1String("general")) {
        auto *examSwitch = new AppButton(trWeb(s->examOn ? QStringLiteral("teacher_dash_hw_exam_remove") : QStringLiteral("teacher_dash_hw_exam_link")),
            [s] { auto toggling = s->toggleExam(); }, BtnKind::ghost);
        examSwitch->setIconName(QStringLiteral("play_circle")).setSmall(true);
        examSwitch->setObjectName(QStringLiteral("examSwitch"));
        col->addWidget(examSwitch, 0, Qt::AlignLeading);
    }
    // One of three parts follows: the exam panel, the note for open skills, or the quiz switch
    // with its panel. With an exam linked the quiz switch is not shown, so the exam has to be
    // removed first.
    if (s->examOn) {
        col->addWidget(buildExamPanel());
    } else if (s->isOpenSkill()) {
        auto *note = new ClampedText(trWeb(QStringLiteral("teacher_dash_hw_open_note")), kit::font(12, 500), pal.text);
        auto *box = new AppCard(note, QMargins(12, 10, 12, 10), 14);
        box->setColor(kit::alpha(pal.gold, 0.14));
        box->setObjectName(QStringLiteral("openNote"));
        col->addWidget(box);
    } else {
        auto *quizSwitch = new AppButton(trWeb(s->quizOn ? QStringLiteral("teacher_dash_hw_quiz_remove") : QStringLiteral("teacher_dash_hw_quiz_link")),
            [s] { auto toggling = s->toggleQuiz(); }, BtnKind::ghost);
        quizSwitch->setIconName(QStringLiteral("fitness_center")).setSmall(true);
        quizSwitch->setObjectName(QStringLiteral("quizSwitch"));
        col->addWidget(quizSwitch, 0, Qt::AlignLeading);
        if (s->quizOn)
            col->addWidget(buildQuizPanel());
    }
    // Goes through the page and not straight to the state's save(), because closing after a
    // success is the page's task.
    auto *add = new AppButton(trWeb(QStringLiteral("teacher_dash_add_button")),
        [this] { auto saving = saveAndClose(); }, BtnKind::primary);
    add->setLoading(s->saving).setExpand(true);
    add->setObjectName(QStringLiteral("createAdd"));
    col->addWidget(add);
    auto *card = new AppCard(form, QMargins(16, 16, 16, 16), 20);
    auto *courseTitle = captionText(asText(s->course.value(QStringLiteral("title"))));
    courseTitle->setObjectName(QStringLiteral("createCourseTitle"));
    // The title may be in another script than the UI, and without this its own direction would
    // choose the side.
    alignToReadingStart(courseTitle);
    return dashColumn({courseTitle, card});
}

// The attempts part shared by both panels. The quiz panel passes false for the pass percent, since
// it places that field itself; the exam panel passes both flags by the skill.
QWidget *HomeworkCreatePage::buildAttempts(bool withPassPercent, bool withRetry)
{
    HomeworkCreatePageState *s = m_state;
    auto *box = new QWidget;
    auto *col = new QVBoxLayout(box);
    col->setContentsMargins(0, 0, 0, 0);
    col->setSpacing(8);
    if (withPassPercent)
        col->addWidget(numberField(QStringLiteral("teacher_dash_hw_quiz_pass_percent_label"), &s->passPercent, "passPercentField"));
    auto *unlimited = new DashCheckRow(s->unlimitedAttempts, trWeb(QStringLiteral("teacher_dash_hw_quiz_unlimited_attempts_label")),
        [s](bool on) {
            s->unlimitedAttempts = on;
            Q_EMIT s->changed();
        });
    unlimited->setObjectName(QStringLiteral("unlimitedAttemptsRow"));
    col->addWidget(unlimited);
    // Shown under the same condition under which createBody() sends the number. The typed value
    // stays in the state while the field is away.
    if (!s->unlimitedAttempts)
        col->addWidget(numberField(QStringLiteral("teacher_dash_hw_quiz_max_attempts_label"), &s->maxAttempts, "maxAttemptsField"));
    auto *retry = new DashCheckRow(s->allowRetry, trWeb(QStringLiteral("teacher_dash_hw_quiz_allow_retry_label")),
        [s](bool on) {
            s->allowRetry = on;
            Q_EMIT s->changed();
        });
    retry->setObjectName(QStringLiteral("allowRetryRow"));
    col->addWidget(retry);
    // Comes after addWidget, which gives the row its parent: showing a widget that has none would
    // open it as a window of its own.
    retry->setVisible(withRetry);
    return box;
}

QWidget *HomeworkCreatePage::buildQuizPanel()
{
    HomeworkCreatePageState *s = m_state;
    auto *inner = new QWidget;
    auto *col = new QVBoxLayout(inner);
    col->setContentsMargins(0, 0, 0, 0);
    col->setSpacing(10);
    // No list with the failure flag means an error, no list without it means still loading. The
    // rest of the panel is built in either case.
    if (!s->categoryList && s->categoriesFailed) {
        auto *failed = captionText(trWeb(QStringLiteral("common_error")), appPalette().wrong);
        failed->setObjectName(QStringLiteral("categoriesFailed"));
        col->addWidget(failed);
    } else if (!s->categoryList) {
        auto *loading = new LoadingView(textFor(QStringLiteral("loading")));
        loading->setObjectName(QStringLiteral("categoriesLoading"));
        col->addWidget(loading);
    } else {
        // The first entry has an empty value and stands for no category; the callback turns it
        // back into nullopt. Ids travel as decimal text, so 17 is "17" here and 17 again in
        // setCategory().
        QList<DashDropdown::Item> items {{QString(), trWeb(QStringLiteral("teacher_dash_hw_quiz_category_placeholder"))}};
        for (const QJsonObject &category : *s->categoryList)
            items.append({QString::number(asInt(category.value(QStringLiteral("id")))), localizedName(category)});
        auto *categories = new DashDropdown(items,
            s->quizCategoryId ? QString::number(*s->quizCategoryId) : QString(),
            [s](const QString &value) {
                auto setting = s->setCategory(value.isEmpty() ? std::nullopt : std::optional<qint64>(value.toLongLong()));
            },
            trWeb(QStringLiteral("teacher_dash_hw_quiz_category_placeholder")));
        categories->setObjectName(QStringLiteral("categoryDropdown"));
        col->addWidget(categories);
    }
    QList<DashDropdown::Item> levels;
    for (const QString &level : kLevels)
        levels.append({level, level});
    auto *level = new DashDropdown(levels, s->quizLevel, [s](const QString &value) { auto setting = s->setQuizLevel(value); });
    level->setObjectName(QStringLiteral("quizLevelDropdown"));
    const QList<DashDropdown::Item> types {{QString(), trWeb(QStringLiteral("teacher_dash_hw_quiz_any_type"))},
        {QStringLiteral("choice"), trWeb(QStringLiteral("teacher_dash_qtype_choice"))},
        {QStringLiteral("fill"), trWeb(QStringLiteral("teacher_dash_qtype_fill"))},
        {QStringLiteral("audio"), trWeb(QStringLiteral("teacher_dash_hw_quiz_type_audio"))},
        {QStringLiteral("dictation"), trWeb(QStringLiteral("teacher_dash_hw_quiz_type_dictation"))},
        {QStringLiteral("order"), trWeb(QStringLiteral("teacher_dash_hw_quiz_type_order"))},
        {QStringLiteral("speak"), trWeb(QStringLiteral("teacher_dash_hw_quiz_type_speak"))}};
    auto *type = new DashDropdown(types, s->quizType, [s](const QString &value) { s->setQuizType(value); });
    type->setObjectName(QStringLiteral("quizTypeDropdown"));
    col->addWidget(equalPair(level, type));
    // The first entry stands for all subcategories and is there even before the list has come. The
    // others carry the plain name as value, which is what the homework sends, and show the
    // localized name with the count, as in "Verben (12)".
    QList<DashDropdown::Item> subs {{QString(), trWeb(QStringLiteral("teacher_dash_hw_quiz_subcategory_all"))}};
    if (s->subcategoryList)
        for (const QJsonObject &sub : *s->subcategoryList)
            subs.append({asText(sub.value(QStringLiteral("name"))),
                localizedName(sub, QStringLiteral("name")) + QStringLiteral(" (")
                    + localizeDigits(asInt(sub.value(QStringLiteral("count")))) + QLatin1Char(')')});
    auto *sub = new DashDropdown(subs, s->quizSubcategory, [s](const QString &value) { s->setSubcategory(value); });
    sub->setObjectName(QStringLiteral("subcategoryDropdown"));
    col->addWidget(sub);
    col->addWidget(captionText(trWeb(QStringLiteral("teacher_dash_hw_selection_mode_label"))));
    // Whatever is not "manual" counts as random, the same test createBody() makes.
    const bool manual = s->selectionMode == QLatin1String("manual");
    auto *random = new DashChoiceChip(trWeb(QStringLiteral("teacher_dash_hw_selection_random")), !manual,
        [s] { s->setSelectionMode(QStringLiteral("random")); });
    random->setObjectName(QStringLiteral("modeRandom"));
    auto *byHand = new DashChoiceChip(trWeb(QStringLiteral("teacher_dash_hw_selection_manual")), manual,
        [s] { s->setSelectionMode(QStringLiteral("manual")); });
    byHand->setObjectName(QStringLiteral("modeManual"));
    auto *modes = new QWidget;
    auto *modeRow = new QHBoxLayout(modes);
    modeRow->setContentsMargins(0, 0, 0, 0);
    modeRow->setSpacing(8);
    modeRow->addWidget(random);
    modeRow->addWidget(byHand);
    modeRow->addStretch(1);
    col->addWidget(modes);
    // The pass percent field appears in both branches but is built once per panel: beside the
    // question count in random mode, below the picker button in manual mode.
    if (!manual) {
        col->addWidget(equalPair(
            numberField(QStringLiteral("teacher_dash_hw_quiz_question_count_label"), &s->questionCount, "questionCountField"),
            numberField(QStringLiteral("teacher_dash_hw_quiz_pass_percent_label"), &s->passPercent, "passPercentField")));
    } else {
        // With five questions picked the button offers to edit the selection and names the five in
        // brackets; with none it asks to choose.
        const QString label = s->questionIds.isEmpty()
            ? trWeb(QStringLiteral("teacher_dash_hw_choose_questions_button"))
            : trWeb(QStringLiteral("teacher_dash_hw_edit_selection_button")) + QStringLiteral(" (")
                + localizeDigits(int(s->questionIds.size())) + QLatin1Char(' ')
                + trWeb(QStringLiteral("teacher_dash_hw_questions_selected_suffix")) + QLatin1Char(')');
        auto *choose = new AppButton(label, [s] { auto choosing = s->chooseQuestions(); }, BtnKind::secondary);
        choose->setIconName(QStringLiteral("checklist")).setExpand(true);
        choose->setObjectName(QStringLiteral("chooseQuestions"));
        col->addWidget(choose);
        col->addWidget(numberField(QStringLiteral("teacher_dash_hw_quiz_pass_percent_label"), &s->passPercent, "passPercentField"));
    }
    QWidget *attempts = buildAttempts(false, true);
    col->addWidget(attempts);
    return borderedPanel(inner, "quizPanel");
}

// Grows step by step: levels and loading view, then the exams, then the tasks of the chosen exam,
// then the attempts once a task is ticked.
QWidget *HomeworkCreatePage::buildExamPanel()
{
    HomeworkCreatePageState *s = m_state;
    auto *inner = new QWidget;
    auto *col = new QVBoxLayout(inner);
    col->setContentsMargins(0, 0, 0, 0);
    col->setSpacing(10);
    auto *levels = new LevelChipRow(s->examLevel, [s](const QString &level) { s->setExamLevel(level); });
    levels->setObjectName(QStringLiteral("examLevels"));
    col->addWidget(levels);
    if (!s->examList) {
        auto *loading = new LoadingView(textFor(QStringLiteral("loading")));
        loading->setObjectName(QStringLiteral("examsLoading"));
        col->addWidget(loading);
        return borderedPanel(inner, "examPanel");
    }
    QList<DashDropdown::Item> items {{QString(), trWeb(QStringLiteral("teacher_dash_hw_exam_select_placeholder"))}};
    for (const QJsonObject &exam : s->examsAtLevel()) {
        // The task count stands in only where question_count is null or missing: no question_count
        // and 4 tasks show as (4), while a question_count of 0 shows as (0).
        const QJsonValue questions = exam.value(QStringLiteral("question_count"));
        const qint64 count = asInt((questions.isNull() || questions.isUndefined()) ? exam.value(QStringLiteral("task_count")) : questions);
        items.append({QString::number(asInt(exam.value(QStringLiteral("id")))),
            localizedName(exam, QStringLiteral("title_fa"), QStringLiteral("title_en"), QStringLiteral("title_de"))
                + QStringLiteral(" (") + localizeDigits(count) + QLatin1Char(')')});
    }
    auto *exams = new DashDropdown(items, s->examId ? QString::number(*s->examId) : QString(),
        [s](const QString &value) {
            auto setting = s->setExam(value.isEmpty() ? std::nullopt : std::optional<qint64>(value.toLongLong()));
        },
        trWeb(QStringLiteral("teacher_dash_hw_exam_select_placeholder")));
    exams->setObjectName(QStringLiteral("examDropdown"));
    col->addWidget(exams);
    if (s->examId) {
        // No list means the tasks are still loading. An empty one means the exam has none or the
        // request failed, and both show the same caption.
        if (!s->taskList) {
            auto *loading = new LoadingView(textFor(QStringLiteral("loading")));
            loading->setObjectName(QStringLiteral("tasksLoading"));
            col->addWidget(loading);
        } else if (s->taskList->isEmpty()) {
            auto *none = captionText(trWeb(QStringLiteral("teacher_dash_hw_exam_no_tasks")));
            none->setObjectName(QStringLiteral("examNoTasks"));
            col->addWidget(none);
        } else {
            col->addWidget(captionText(trWeb(QStringLiteral("teacher_dash_hw_exam_pick_tasks_label"))));
            for (const HomeworkTaskEntry &task : *s->taskList) {
                // Copied for the click handler, which runs long after this loop, when the loop's
                // reference is no longer valid.
                const qint64 id = task.id;
                // The task names are German: isolated so a Persian screen keeps its direction.
                auto *row = new DashCheckRow(s->taskIds.contains(id),
                    QStringLiteral("\u2068Aufgabe ") + QString::number(task.number) + QStringLiteral(" — ") + task.label
                        + QStringLiteral("\u2069"),
                    [s, id](bool) { s->toggleTask(id); });
                row->setObjectName(QStringLiteral("taskRow"));
                // The rows share one object name, so this property is what tells them apart.
                row->setProperty("taskId", id);
                col->addWidget(row);
            }
        }
    }
    // Ticking the first task brings the attempts in, and removing the last tick takes them away.
    // For an open skill both flags are false, which leaves the unlimited row and the number of
    // attempts.
    if (!s->taskIds.isEmpty())
        col->addWidget(buildAttempts(!s->isOpenSkill(), !s->isOpenSkill()));
    return borderedPanel(inner, "examPanel");
}
