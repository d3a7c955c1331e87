/*
 * Lets a teacher list, add, edit and delete the reading tasks of one speaking exam. The state
 * object holds the loaded exam data, the typed text of both forms and the flags for what is open
 * or being saved; the page holds no data of its own and rebuilds its widgets from the state
 * whenever changed is emitted. Creating, updating and deleting post an action first and then load
 * the whole list again, so rows show what the server returned rather than a local edit. Every wait
 * for an answer or a dialog is followed by a check that the state still exists and is live.
 */
#include "teacher/speaking_tasks_page.h"

#include "api/api_client.h"
#include "core/recording_files.h"
#include "teacher/dash_controls.h"
#include "teacher/mock_exam_parts.h"
#include "teacher/speaking_try_page.h"
#include "ui/kit/app_bar.h"
#include "ui/kit/app_button.h"
#include "ui/kit/cards.h"
#include "ui/kit/elements.h"
#include "ui/kit/error_views.h"
#include "ui/kit/kit_style.h"
#include "ui/kit/overlays.h"
#include "ui/texts/text_lookup.h"
#include "ui/theme/palette.h"
#include "ui/values/json_values.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QVBoxLayout>

namespace speakingtask {

QString shownTitle(const QJsonObject &task)
{
    const QString reading = asText(task.value(QStringLiteral("reading_title_de")));
    return reading.isEmpty() ? asText(task.value(QStringLiteral("title_de"))) : reading;
}

std::optional<qint64> timeLimit(const QJsonObject &task)
{
    // A missing key and an explicit null both give none, while a stored 0 comes back as 0. The try
    // page hands this result to its recorder unchanged, so the two cases stay distinct there.
    if (!task.contains(QStringLiteral("time_limit_seconds")) || task.value(QStringLiteral("time_limit_seconds")).isNull())
        return std::nullopt;
    return asInt(task.value(QStringLiteral("time_limit_seconds")));
}

} // namespace speakingtask

// ---------------------------------------------------------------- state

SpeakingTasksPageState::SpeakingTasksPageState(qint64 examId, QObject *parent) : DashState(parent), m_examId(examId) {}

QJsonObject SpeakingTasksPageState::exam() const
{
    return data ? asJsonMapOrEmpty(data->value(QStringLiteral("exam"))) : QJsonObject();
}

QList<QJsonObject> SpeakingTasksPageState::tasks() const
{
    return data ? asMapItems(data->value(QStringLiteral("tasks"))) : QList<QJsonObject>();
}

int SpeakingTasksPageState::secondsValue(const QString &typed)
{
    // "60" gives 60, and so does the same number in Persian digits, because the digits are turned
    // into Latin ones before parsing. An empty field, "abc" or "1:30" fails to parse and gives 90.
    // A typed 0 is a valid number and stays 0.
    bool whole = false;
    const int value = toLatinDigits(typed.trimmed()).toInt(&whole);
    return whole ? value : 90;
}

QString SpeakingTasksPageState::timeLine(const QJsonObject &task)
{
    const std::optional<qint64> limit = speakingtask::timeLimit(task);
    // No limit, 0 and negative values all give an empty line, which taskRow takes as a sign to
    // leave the label out. A limit of 90 reads 1:30 after the label.
    if (!limit || *limit <= 0)
        return {};
    // The value is capped at 1,000,000,000 before the cast, because a 64-bit number from the
    // server may not fit into int.
    return trWeb(QStringLiteral("teacher_mock_exams_recording_time_label")) + QStringLiteral(": ")
        + localizeDigits(formatMinSec(int(qMin<qint64>(*limit, 1'000'000'000))));
}

QCoro::Task<void> SpeakingTasksPageState::load()
{
    if (!isTeacher() || isClosed())
        co_return;
    // The state can be destroyed while the request is under way, so after the wait it is reached
    // only through this guarded pointer. The generation and the load number are taken before the
    // wait, to be compared afterwards.
    QPointer<SpeakingTasksPageState> self(this);
    const quint64 generation = generationNow();
    const quint64 number = m_loads.next();
    const ExamFetch got
        = co_await fetchExamData(QStringLiteral("sprechen_admin_tasks"), QStringLiteral("exam_id"), m_examId, true);
    // Loads can overlap, for example a retry and the reload after a save. If load 1 answers after
    // load 2 was started, its number is no longer the latest and its answer is dropped, so older
    // data can't replace newer data.
    if (!self || !self->isLive(generation) || !self->m_loads.isLatest(number))
        co_return;
    if (got.data) {
        self->data = got.data;
        self->loadError = nullptr;
    } else {
        // Only the error is set here; data keeps its last good value, so an exam that was already
        // loaded still has its tasks after a failed reload.
        self->loadError = got.failure;
    }
    Q_EMIT self->changed();
}

void SpeakingTasksPageState::setAdding(bool open)
{
    // The typed text is left alone, so a new-task form that is cancelled and opened again still
    // shows what was entered. Only a stored task clears it, in createTask.
    adding = open;
    Q_EMIT changed();
}

void SpeakingTasksPageState::startEdit(const QJsonObject &task)
{
    // The form starts from reading_title_de itself, not from the title the row shows. A task that
    // is listed under its title_de therefore opens with an empty title field, and saveTask refuses
    // it until a title is typed.
    editTitle = asText(task.value(QStringLiteral("reading_title_de")));
    editText = asText(task.value(QStringLiteral("reading_text_de")));
    editSeconds = task.contains(QStringLiteral("time_limit_seconds"))
        ? asText(task.value(QStringLiteral("time_limit_seconds")))
        : QStringLiteral("90");
    // One id is held, so one task is edited at a time: starting on another task overwrites the
    // three edit fields. The changed signal then makes buildContent put the form in place of that
    // task's row.
    editingTaskId = asInt(task.value(QStringLiteral("id")));
    Q_EMIT changed();
}

void SpeakingTasksPageState::cancelEdit()
{
    editingTaskId.reset();
    Q_EMIT changed();
}

// Shared by createTask and updateTask, which differ in the action, the fixed id field and the
// toast. The strings are taken by value because the coroutine outlives the call and the form
// fields they come from can change during the wait. True means the server accepted the post, even
// if the reload after it fails.
QCoro::Task<bool> SpeakingTasksPageState::saveTask(
    QString action, QJsonObject fixed, QString title, QString text, QString seconds, QString successKey)
{
    // The saving flag covers both forms, so a second press, or a save from the other form, is
    // refused until the running post has finished.
    if (!isTeacher() || isClosed() || saving)
        co_return false;
    if (title.trimmed().isEmpty() || text.trimmed().isEmpty()) {
        if (context())
            showToast(context(), trWeb(QStringLiteral("teacher_mock_exams_reading_required_toast")), true);
        co_return false;
    }
    QPointer<SpeakingTasksPageState> self(this);
    const quint64 generation = generationNow();
    saving = true;
    // Rebuilds the page so that the save button shows its loading look. The forms are built again
    // from the state's strings, which is why this doesn't lose typed text.
    Q_EMIT changed();
    QJsonObject body = fixed;
    body.insert(QStringLiteral("reading_title_de"), title.trimmed());
    body.insert(QStringLiteral("reading_text_de"), text.trimmed());
    body.insert(QStringLiteral("time_limit_seconds"), secondsValue(seconds));
    // The request lambda owns copies of the action and body, so it doesn't depend on this
    // coroutine's locals. The context goes in as a guarded pointer because the page may be gone
    // before the toast is due.
    const ActionResult result = co_await runWithToast(QPointer<QWidget>(context()), [action, body]() {
        return ApiClient::instance().post(action, body);
    }, successKey);
    if (!self || !self->isLive(generation))
        co_return false;
    // Cleared before the result is looked at, so that a failed post also frees the button. The
    // form stays open with its text, ready for another try.
    self->saving = false;
    Q_EMIT self->changed();
    if (!result)
        co_return false;
    // The caller closes its form only after this returns, so the fresh list is normally in place
    // by the time the row replaces the form.
    co_await self->load();
    co_return true;
}

QCoro::Task<void> SpeakingTasksPageState::createTask()
{
    QPointer<SpeakingTasksPageState> self(this);
    const bool stored = co_await saveTask(QStringLiteral("sprechen_task_create"),
        QJsonObject {{QStringLiteral("exam_id"), m_examId}}, newTitle, newText, newSeconds,
        QStringLiteral("teacher_mock_exams_task_added_toast"));
    // The state is checked again although the post succeeded, since it may have been destroyed
    // during the reload inside saveTask.
    if (!stored || !self)
        co_return;
    self->newTitle.clear();
    self->newText.clear();
    self->newSeconds = QStringLiteral("90");
    self->adding = false;
    Q_EMIT self->changed();
}

QCoro::Task<void> SpeakingTasksPageState::updateTask()
{
    if (!editingTaskId)
        co_return;
    QPointer<SpeakingTasksPageState> self(this);
    const bool stored = co_await saveTask(QStringLiteral("sprechen_task_update"),
        QJsonObject {{QStringLiteral("id"), *editingTaskId}}, editTitle, editText, editSeconds,
        QStringLiteral("teacher_mock_exams_question_updated_toast"));
    if (!stored || !self)
        co_return;
    // The reload has already emitted changed while the form was still open, so a second signal is
    // needed to turn the form back into a row.
    self->editingTaskId.reset();
    Q_EMIT self->changed();
}

QCoro::Task<void> SpeakingTasksPageState::deleteTask(qint64 id)
{
    // A context is required here because the confirmation dialog needs a parent widget.
    if (!isTeacher() || isClosed() || !context())
        co_return;
    QPointer<SpeakingTasksPageState> self(this);
    const quint64 generation = generationNow();
    const bool confirmed = co_await confirmDialog(
        context(), QString(), trWeb(QStringLiteral("teacher_mock_exams_task_delete_confirm")), true);
    // The dialog can stay open for any length of time, so the page may have closed meanwhile;
    // nothing is posted then. The context is also read anew below instead of being kept from
    // before the wait.
    if (!confirmed || !self || !self->isLive(generation))
        co_return;
    const ActionResult result = co_await runWithToast(QPointer<QWidget>(self->context()), [id]() {
        return ApiClient::instance().post(QStringLiteral("sprechen_task_delete"), QJsonObject {{QStringLiteral("id"), id}});
    });
    if (result && self && self->isLive(generation))
        co_await self->load();
}

// ---------------------------------------------------------------- page

SpeakingTasksPage::SpeakingTasksPage(qint64 examId, QWidget *parent)
    : DashPage(parent), m_state(new SpeakingTasksPageState(examId, this))
{
    setObjectName(QStringLiteral("speakingTasksPage"));
    m_state->setContext(this);
    // This is the one link from state to view: whoever changes a field that buildContent reads
    // must emit changed, or the page keeps showing the old value.
    connect(m_state, &DashState::changed, this, &DashPage::rebuild);
}

// The state is a child object and is deleted later, by the base class destructor. Closing it here
// comes first, while the page is still whole.
SpeakingTasksPage::~SpeakingTasksPage() { m_state->close(); }

QString SpeakingTasksPage::pageTitle() const
{
    if (!m_state->data)
        return trWeb(QStringLiteral("teacher_mock_exams_heading"));
    return asText(m_state->exam().value(QStringLiteral("title")));
}

// The coroutine starts at once and runs to its first wait. The task object is dropped when this
// returns, but the coroutine carries on and reports through changed.
void SpeakingTasksPage::startLoads() { auto loading = m_state->load(); }

QWidget *SpeakingTasksPage::buildContent()
{
    SpeakingTasksPageState *s = m_state;
    // A non-null result is the view to show instead of the list, and the lambda is its way to load
    // again. Below this point data is present.
    if (QWidget *pending = pendingView(s->data.has_value(), s->loadError, [s] { auto again = s->load(); },
            QStringLiteral("speakingTasks")))
        return pending;
    const QJsonObject exam = s->exam();
    const QList<QJsonObject> tasks = s->tasks();
    QList<QWidget *> items;
    items << examHeading(asText(exam.value(QStringLiteral("title"))), asText(exam.value(QStringLiteral("level"))));
    auto *caption = captionText(localizeDigits(tasks.size()) + QLatin1Char(' ')
        + trWeb(QStringLiteral("admin_listening_question_count_suffix")));
    caption->setObjectName(QStringLiteral("speakingTasksCount"));
    items << caption;
    const qint64 examId = s->examId();
    items << secondaryIconButton(trWeb(QStringLiteral("teacher_mock_exams_try_as_student")), QStringLiteral("play_circle"),
        [this, examId] { auto opening = pushPage(this, new SpeakingTryPage(examId)); }, QStringLiteral("speakingTryButton"));

    QWidget *addInner = nullptr;
    // The same card holds either the add button or the new-task form. The form gets pointers to
    // the state's fields, so each rebuild restores what was typed.
    if (!s->adding) {
        auto *add = new AppButton(trWeb(QStringLiteral("teacher_mock_exams_add_task")), [s] { s->setAdding(true); },
            BtnKind::primary);
        add->setIconName(QStringLiteral("add"));
        add->setExpand(true);
        add->setObjectName(QStringLiteral("addTaskButton"));
        addInner = add;
    } else {
        addInner = taskFormView(&s->newTitle, &s->newText, &s->newSeconds, trWeb(QStringLiteral("teacher_mock_exams_add_task")),
            [s] { auto saving = s->createTask(); }, [s] { s->setAdding(false); }, QStringLiteral("newTaskForm"));
    }
    auto *addCard = new AppCard(addInner, QMargins(14, 14, 14, 14), 18);
    addCard->setObjectName(QStringLiteral("addTaskCard"));
    items << addCard;

    if (tasks.isEmpty()) {
        auto *empty = new MessagePanel(QStringLiteral("mic_off"), trWeb(QStringLiteral("admin_listening_empty_questions_title")));
        empty->setObjectName(QStringLiteral("speakingTasksEmpty"));
        items << empty;
    }
    for (const QJsonObject &task : tasks) {
        const qint64 id = asInt(task.value(QStringLiteral("id")));
        // The task being edited is drawn as a form in its own place in the list. If its id is no
        // longer among the tasks after a reload, no edit form is drawn.
        if (s->editingTaskId && *s->editingTaskId == id) {
            auto *form = taskFormView(&s->editTitle, &s->editText, &s->editSeconds, textFor(QStringLiteral("save")),
                [s] { auto saving = s->updateTask(); }, [s] { s->cancelEdit(); }, QStringLiteral("editTaskForm"));
            auto *card = new AppCard(form, QMargins(14, 14, 14, 14), 18);
            card->setObjectName(QStringLiteral("taskCard"));
            items << card;
        } else {
            items << taskRow(task);
        }
    }
    auto *column = dashColumn(items);
    column->setObjectName(QStringLiteral("speakingTasksList"));
    return column;
}

// The three pointers are kept by the field callbacks, which write each change straight through
// them. They must point to members of the state, never to locals, because the callbacks run long
// after this method has returned.
QWidget *SpeakingTasksPage::taskFormView(QString *title, QString *text, QString *seconds, const QString &saveLabel,
    std::function<void()> save, std::function<void()> cancel, const QString &name)
{
    auto *form = new QWidget;
    form->setObjectName(name);
    auto *col = new QVBoxLayout(form);
    col->setContentsMargins(0, 0, 0, 0);
    col->setSpacing(10);
    auto *titleField = new DashTextField(*title, trWeb(QStringLiteral("teacher_mock_exams_reading_title_placeholder")), 1,
        [title](const QString &t) { *title = t; }, {.leftToRight = true});
    titleField->setObjectName(QStringLiteral("taskTitleField"));
    col->addWidget(titleField);
    auto *textField = new DashTextField(*text, trWeb(QStringLiteral("teacher_mock_exams_reading_text_placeholder")), 8,
        [text](const QString &t) { *text = t; }, {.leftToRight = true});
    textField->setObjectName(QStringLiteral("taskTextField"));
    col->addWidget(textField);
    auto *secondsRow = new QHBoxLayout;
    secondsRow->setSpacing(10);
    // Shown in the UI's digits; whatever digits are typed are read by their value.
    auto *secondsField = new DashTextField(localizeDigits(*seconds), QString(), 1, [seconds](const QString &t) { *seconds = t; },
        {.numeric = true});
    secondsField->setObjectName(QStringLiteral("taskSecondsField"));
    secondsField->setFixedWidth(90);
    secondsRow->addWidget(secondsField);
    secondsRow->addWidget(captionText(trWeb(QStringLiteral("teacher_mock_exams_time_limit_suffix"))), 1);
    col->addLayout(secondsRow);
    auto *cancelButton = new AppButton(textFor(QStringLiteral("cancel")), std::move(cancel), BtnKind::secondary);
    cancelButton->setObjectName(QStringLiteral("taskCancel"));
    cancelButton->setExpand(true);
    auto *saveButton = new AppButton(saveLabel, std::move(save), BtnKind::primary);
    saveButton->setObjectName(QStringLiteral("taskSave"));
    saveButton->setExpand(true);
    // Both forms read the same flag, so if both are open, both save buttons show as loading during
    // one save.
    saveButton->setLoading(m_state->saving);
    col->addWidget(equalPair(cancelButton, saveButton));
    return form;
}

QWidget *SpeakingTasksPage::taskRow(const QJsonObject &task)
{
    const Palette &pal = appPalette();
    auto *inner = new QWidget;
    auto *row = new QHBoxLayout(inner);
    row->setContentsMargins(0, 0, 0, 0);
    row->setSpacing(8);
    auto *textCol = new QVBoxLayout;
    textCol->setSpacing(4);
    auto *title = germanLabel(speakingtask::shownTitle(task), 14, 800, pal.text);
    title->setObjectName(QStringLiteral("taskTitle"));
    textCol->addWidget(title);
    const QString reading = asText(task.value(QStringLiteral("reading_text_de")));
    if (!reading.isEmpty()) {
        auto *text = new ClampedText(reading, kit::font(12), pal.textMuted, 4, 1.3, Qt::AlignLeft);
        text->setLayoutDirection(Qt::LeftToRight);
        text->setObjectName(QStringLiteral("taskText"));
        textCol->addWidget(text);
    }
    const QString timeLine = SpeakingTasksPageState::timeLine(task);
    if (!timeLine.isEmpty()) {
        auto *time = kit::label(timeLine, 11, 700, speakingViolet());
        time->setObjectName(QStringLiteral("taskTime"));
        alignToReadingStart(time);
        textCol->addWidget(time);
    }
    row->addLayout(textCol, 1);
    SpeakingTasksPageState *s = m_state;
    // The lambda holds its own copy of the task, since the list it came from is a local of
    // buildContent and is gone by the time the button is pressed.
    auto *edit = new IconButton(QStringLiteral("edit"), textFor(QStringLiteral("am_edit")), [s, task] { s->startEdit(task); });
    edit->setIconColor(pal.accent);
    edit->setObjectName(QStringLiteral("taskEdit"));
    const qint64 id = asInt(task.value(QStringLiteral("id")));
    auto *remove = new IconButton(QStringLiteral("delete"), textFor(QStringLiteral("am_delete")),
        [s, id] { auto deleting = s->deleteTask(id); });
    remove->setIconColor(pal.wrong);
    remove->setObjectName(QStringLiteral("taskDelete"));
    row->addWidget(edit, 0, Qt::AlignTop);
    row->addWidget(remove, 0, Qt::AlignTop);
    auto *card = new AppCard(inner, QMargins(14, 12, 10, 12), 18);
    card->setObjectName(QStringLiteral("taskCard"));
    card->setProperty("taskId", id);
    return card;
}
