/*
 * Lets a teacher add, change and delete the questions and matching pairs of one listening exam.
 * The page keeps no form text of its own: buildContent draws from ListeningEditorPageState, whose
 * changed signal is wired to rebuild, and the input fields write what is typed straight into the
 * state's forms. Creates, updates and deletes all go through runAction, which posts and then
 * reloads the exam, so the cards show the server's copy and not a local guess. These requests are
 * coroutines, so the state may be gone when one resumes; they check a QPointer before touching it
 * again.
 */
#include "teacher/listening_editor_page.h"

#include "api/api_client.h"
#include "teacher/dash_controls.h"
#include "teacher/listening_try_page.h"
#include "teacher/mock_exam_parts.h"
#include "ui/kit/app_bar.h"
#include "ui/kit/app_button.h"
#include "ui/kit/cards.h"
#include "ui/kit/elements.h"
#include "ui/kit/error_views.h"
#include "ui/kit/flow_layout.h"
#include "ui/kit/kit_style.h"
#include "ui/kit/overlays.h"
#include "ui/texts/text_lookup.h"
#include "ui/theme/palette.h"
#include "ui/values/json_values.h"

#include <QHBoxLayout>
#include <QJsonArray>
#include <QLabel>
#include <QMouseEvent>
#include <QPainter>
#include <QVBoxLayout>

namespace {

// The round mark of a pair's number or an option slot: Latin digits, or a check when correct.
class SlotMarker : public QWidget {
public:
    // An empty onTap makes the marker display only: it gets no hand cursor and ignores clicks.
    // Pair numbers and the options after the fourth are drawn that way.
    SlotMarker(const QString &text, bool correct, std::function<void()> onTap, int side)
        : m_text(text), m_correct(correct), m_onTap(std::move(onTap))
    {
        setFixedSize(side, side);
        if (m_onTap)
            setCursor(Qt::PointingHandCursor);
    }

protected:
    void paintEvent(QPaintEvent *) override
    {
        const Palette &pal = appPalette();
        QPainter p(this);
        p.setRenderHint(QPainter::Antialiasing);
        // One pixel is taken off each edge so the 1.5 wide outline, half of which falls outside
        // the ellipse, isn't clipped. With side 30 the circle is 28 across and the check icon
        // inside it 16.
        const QRectF r = QRectF(rect()).adjusted(1, 1, -1, -1);
        p.setPen(QPen(m_correct ? kit::alpha(pal.success, 0.6) : pal.border, 1.5));
        p.setBrush(m_correct ? kit::alpha(pal.success, 0.15) : QColor(Qt::transparent));
        p.drawEllipse(r);
        // The check takes the place of the number, so m_text isn't drawn for a correct slot.
        if (m_correct) {
            kit::paintIcon(p, r.adjusted(6, 6, -6, -6), QStringLiteral("check"), pal.success);
            return;
        }
        p.setPen(pal.textMuted);
        p.setFont(kit::font(11, 700));
        p.drawText(r, Qt::AlignCenter, m_text);
    }
    void mouseReleaseEvent(QMouseEvent *e) override
    {
        // Acts on release and only while the pointer is still inside, so a press can be called off
        // by dragging away before letting go.
        if (m_onTap && rect().contains(e->position().toPoint()))
            m_onTap();
    }

private:
    QString m_text;
    bool m_correct;
    std::function<void()> m_onTap;
};

// A small rounded box of an option: success-marked when correct.
QWidget *optionBox(const QString &text, bool correct)
{
    const Palette &pal = appPalette();
    auto *label = germanLabel(text, 12, correct ? 700 : 500, correct ? pal.success : pal.textSecondary);
    auto *box = new AppCard(label, QMargins(10, 6, 10, 6), 10);
    box->setColor(correct ? kit::blend(kit::alpha(pal.success, 0.10), pal.surface) : pal.surface);
    box->setBorderColor(correct ? kit::alpha(pal.success, 0.35) : pal.border);
    // The object name tells the two looks apart on a question card. questionFormView overwrites it
    // with a numbered name for the options it shows read-only.
    box->setObjectName(correct ? QStringLiteral("optionCorrect") : QStringLiteral("option"));
    return box;
}

// Builds the edit and delete buttons of both the pair and the question cards. tipKey is a text key
// looked up here, not the finished text; name becomes the object name.
QWidget *iconAction(const QString &icon, const QString &tipKey, const QColor &color, std::function<void()> onTap,
    const QString &name)
{
    auto *button = new IconButton(icon, textFor(tipKey), std::move(onTap));
    button->setIconColor(color);
    button->setObjectName(name);
    return button;
}

} // namespace

// Puts the form back to its starting state, with the first option marked correct.
// startEditQuestion relies on this too, because it appends to extraOptions and may fill fewer than
// four fields.
void ListeningQuestionForm::clear()
{
    prompt.clear();
    for (QString &option : options)
        option.clear();
    extraOptions.clear();
    explanation.clear();
    correctIndex = 0;
}

// ---------------------------------------------------------------- state

ListeningEditorPageState::ListeningEditorPageState(qint64 examId, QObject *parent) : DashState(parent), m_examId(examId)
{
}

// This and the two getters below give an empty result until the first load has succeeded, so
// callers needn't test data themselves. They read from data on every call and store nothing, so
// they can't fall behind a reload.
QJsonObject ListeningEditorPageState::item() const { return data ? listeningexam::item(*data) : QJsonObject(); }

QList<QJsonObject> ListeningEditorPageState::questions() const
{
    return data ? listeningexam::questions(*data) : QList<QJsonObject>();
}

QList<QJsonObject> ListeningEditorPageState::pairs() const
{
    return data ? listeningexam::pairs(*data) : QList<QJsonObject>();
}

QCoro::Task<void> ListeningEditorPageState::load()
{
    if (!isTeacher() || isClosed())
        co_return;
    // The page, and this state with it, can be destroyed while the request runs. Past the
    // co_await, members are reached through self, and only after it has been tested.
    QPointer<ListeningEditorPageState> self(this);
    const quint64 generation = generationNow();
    // Numbers this load so that overlapping ones can be told apart. If load 1 is still waiting
    // when load 2 starts, the late answer of load 1 fails isLatest and can't overwrite the newer
    // data.
    const quint64 number = m_loads.next();
    const ExamFetch got = co_await fetchExamData(
        QStringLiteral("listening_admin_questions"), QStringLiteral("listening_id"), m_examId, true);
    if (!self || !self->isLive(generation) || !self->m_loads.isLatest(number))
        co_return;
    if (got.data) {
        self->data = got.data;
        // A success also clears the error of an earlier failed load. The failure branch sets error
        // alone and leaves data as it was.
        self->error = nullptr;
    } else {
        self->error = got.failure;
    }
    Q_EMIT self->changed();
}

// The parameters are taken by value because the coroutine goes on after its caller's temporaries
// are gone; the posting lambda copies action and body for the same reason.
QCoro::Task<bool> ListeningEditorPageState::runAction(QString action, QJsonObject body, QString successKey)
{
    if (!isTeacher() || isClosed())
        co_return false;
    QPointer<ListeningEditorPageState> self(this);
    const quint64 generation = generationNow();
    // Announced before the post so that the save buttons are rebuilt in their loading state. The
    // create and update methods also test busy, so a second press during the post sends nothing.
    busy = true;
    Q_EMIT changed();
    const ActionResult result = co_await runWithToast(QPointer<QWidget>(context()), [action, body]() {
        return ApiClient::instance().post(action, body);
    }, successKey);
    if (!self || !self->isLive(generation))
        co_return false;
    // busy covers the post alone: it drops here, before the reload, and does so for a failed
    // action as well, so the teacher can try again.
    self->busy = false;
    Q_EMIT self->changed();
    // A confirmed change counts as done also when the server sent no data with it.
    if (!result)
        co_return false;
    // The reload's own outcome isn't part of the result: true means that the action was confirmed
    // and the state still exists, even if the exam couldn't be fetched again. The page may close
    // during this wait, hence the test of self below.
    co_await self->load();
    co_return bool(self);
}

bool ListeningEditorPageState::validateQuestion(const ListeningQuestionForm &form)
{
    // Holds the text key of the toast, and stays empty while the form is valid. A blank prompt is
    // reported first and the options aren't looked at then; several blank options still give one
    // toast. extraOptions aren't checked, since the form offers no way to edit them.
    QString reason;
    if (form.prompt.trimmed().isEmpty())
        reason = QStringLiteral("admin_listening_prompt_required_toast");
    else
        for (const QString &option : form.options)
            if (option.trimmed().isEmpty())
                reason = QStringLiteral("admin_listening_options_required_toast");
    if (reason.isEmpty())
        return true;
    // Without a context widget there is nowhere to show the toast, but the form is refused all the
    // same.
    if (context())
        showToast(context(), trWeb(reason), true);
    return false;
}

// Builds the fields that create and update share; the caller adds the exam's or the question's id.
// The extra options must follow the four fields in their old order because correct_index counts
// through the joined list: with five options, correct_index 4 means extraOptions[0].
QJsonObject ListeningEditorPageState::questionBody(const ListeningQuestionForm &form)
{
    QJsonArray options;
    for (const QString &option : form.options)
        options.append(option.trimmed());
    for (const QString &extra : form.extraOptions)
        options.append(extra.trimmed());
    QJsonObject body {{QStringLiteral("prompt_de"), form.prompt.trimmed()}, {QStringLiteral("options"), options},
        {QStringLiteral("correct_index"), form.correctIndex}};
    const QString explanation = form.explanation.trimmed();
    if (!explanation.isEmpty())
        body.insert(QStringLiteral("explanation_fa"), explanation);
    return body;
}

// Sends the add form and closes it only after the server has confirmed. When the action fails, the
// typed text and the open form stay, so nothing has to be entered again.
QCoro::Task<void> ListeningEditorPageState::createQuestion()
{
    // busy is tested first, so a press during a running action gives no validation toast either.
    if (busy || !validateQuestion(newQuestion))
        co_return;
    QPointer<ListeningEditorPageState> self(this);
    QJsonObject body = questionBody(newQuestion);
    body.insert(QStringLiteral("listening_id"), m_examId);
    const bool done = co_await runAction(
        QStringLiteral("listening_question_create"), body, QStringLiteral("admin_listening_question_added_toast"));
    if (!done || !self)
        co_return;
    // runAction has already signalled changed after its reload, at a moment when the form was
    // still filled and open. Clearing it therefore needs another signal, or the old form would
    // stay on screen.
    self->newQuestion.clear();
    self->addMode.reset();
    Q_EMIT self->changed();
}

// Saves the question whose card is in edit mode. questionInEdit serves both as the switch that
// shows the form and as the id sent, so without it there is nothing to save.
QCoro::Task<void> ListeningEditorPageState::updateQuestion()
{
    if (busy || !questionInEdit || !validateQuestion(editQuestion))
        co_return;
    QPointer<ListeningEditorPageState> self(this);
    QJsonObject body = questionBody(editQuestion);
    body.insert(QStringLiteral("id"), *questionInEdit);
    const bool done = co_await runAction(
        QStringLiteral("listening_question_update"), body, QStringLiteral("teacher_mock_exams_question_updated_toast"));
    if (!done || !self)
        co_return;
    // Resetting the id turns the card back into its plain view. editQuestion can keep its old
    // text, because startEditQuestion clears it before the next use.
    self->questionInEdit.reset();
    Q_EMIT self->changed();
}

// Shared by both deletes. Gives true only if the teacher agreed and the page is still open, since
// it may have closed while the dialog was waiting for an answer.
QCoro::Task<bool> ListeningEditorPageState::confirmDelete()
{
    if (!isTeacher() || isClosed() || !context())
        co_return false;
    QPointer<ListeningEditorPageState> self(this);
    const quint64 generation = generationNow();
    const bool confirmed = co_await confirmDialog(
        context(), QString(), trWeb(QStringLiteral("admin_listening_question_delete_confirm")), true);
    // self is tested before isLive is called through it; the order of these operands matters.
    co_return confirmed && self && self->isLive(generation);
}

QCoro::Task<void> ListeningEditorPageState::deleteQuestion(qint64 id)
{
    QPointer<ListeningEditorPageState> self(this);
    // confirmDelete checks its own copy of the pointer; this one is checked again before it is
    // used to post. No success key is passed, so runAction gets its empty default.
    if (!co_await confirmDelete() || !self)
        co_return;
    co_await self->runAction(QStringLiteral("listening_question_delete"), QJsonObject {{QStringLiteral("id"), id}});
}

// Works like createQuestion, but checks its two texts itself, as validateQuestion only knows the
// question form.
QCoro::Task<void> ListeningEditorPageState::createPair()
{
    if (busy)
        co_return;
    // Trimmed once, so the text that is checked is also the text that is sent; a side made of
    // spaces alone counts as blank.
    const QString left = newPairLeft.trimmed();
    const QString right = newPairRight.trimmed();
    if (left.isEmpty() || right.isEmpty()) {
        if (context())
            showToast(context(), trWeb(QStringLiteral("teacher_mock_exams_matching_both_required_toast")), true);
        co_return;
    }
    QPointer<ListeningEditorPageState> self(this);
    const bool done = co_await runAction(QStringLiteral("listening_matching_pair_create"),
        QJsonObject {{QStringLiteral("listening_id"), m_examId}, {QStringLiteral("left_text"), left},
            {QStringLiteral("right_text"), right}},
        QStringLiteral("admin_listening_question_added_toast"));
    if (!done || !self)
        co_return;
    // Both sides are emptied only after a confirmed create, so the next pair starts from blank
    // fields. The question form is a separate field and keeps whatever was typed there.
    self->newPairLeft.clear();
    self->newPairRight.clear();
    self->addMode.reset();
    Q_EMIT self->changed();
}

QCoro::Task<void> ListeningEditorPageState::updatePair()
{
    if (busy || !pairInEdit)
        co_return;
    const QString left = editPairLeft.trimmed();
    const QString right = editPairRight.trimmed();
    if (left.isEmpty() || right.isEmpty()) {
        if (context())
            showToast(context(), trWeb(QStringLiteral("teacher_mock_exams_matching_both_required_toast")), true);
        co_return;
    }
    QPointer<ListeningEditorPageState> self(this);
    // A pair has no id of its own in these requests: it is addressed by the exam's id together
    // with its number, unlike a question, for which the id alone is sent.
    const bool done = co_await runAction(QStringLiteral("listening_matching_pair_update"),
        QJsonObject {{QStringLiteral("listening_id"), m_examId}, {QStringLiteral("number"), *pairInEdit},
            {QStringLiteral("left_text"), left}, {QStringLiteral("right_text"), right}},
        QStringLiteral("teacher_mock_exams_question_updated_toast"));
    if (!done || !self)
        co_return;
    self->pairInEdit.reset();
    Q_EMIT self->changed();
}

// number is the pair's number as the server gave it, not its position in the list. It is taken by
// value, so it outlives the wait for the dialog.
QCoro::Task<void> ListeningEditorPageState::deletePair(qint64 number)
{
    QPointer<ListeningEditorPageState> self(this);
    if (!co_await confirmDelete() || !self)
        co_return;
    co_await self->runAction(QStringLiteral("listening_matching_pair_delete"),
        QJsonObject {{QStringLiteral("listening_id"), self->m_examId}, {QStringLiteral("number"), number}});
}

// Copies a question into the edit form and opens that form on its card. There is one edit form for
// all questions, so starting on another one replaces unsaved text; the add form and the pair forms
// aren't touched.
void ListeningEditorPageState::startEditQuestion(const QJsonObject &question)
{
    editQuestion.clear();
    editQuestion.prompt = asText(question.value(QStringLiteral("prompt_de")));
    const QStringList options = listeningexam::options(question);
    // Splits the list between the editable fields and the rest. Six options put indexes 0 to 3
    // into the fields and indexes 4 and 5 into extraOptions; with two options the last two fields
    // stay blank and must be filled before validateQuestion lets the form through.
    for (int i = 0; i < int(options.size()); ++i) {
        if (i < 4)
            editQuestion.options[size_t(i)] = options.at(i);
        else
            editQuestion.extraOptions << options.at(i);
    }
    editQuestion.explanation = asText(question.value(QStringLiteral("explanation_fa")));
    // Kept as the server has it, also past the options listed: a save sends it back unchanged.
    editQuestion.correctIndex = int(asWhole(question.value(QStringLiteral("correct_index")), wholeIntRange).value_or(0));
    // Set once the form is filled, just before the signal, so the rebuilt card finds the complete
    // form.
    questionInEdit = asInt(question.value(QStringLiteral("id")));
    Q_EMIT changed();
}

// The pair counterpart of startEditQuestion. Both texts are overwritten, so no clearing is needed
// first, and pairInEdit remembers the number that updatePair sends.
void ListeningEditorPageState::startEditPair(const QJsonObject &pair)
{
    editPairLeft = asText(pair.value(QStringLiteral("left_text")));
    editPairRight = asText(pair.value(QStringLiteral("right_text")));
    pairInEdit = asInt(pair.value(QStringLiteral("number")));
    Q_EMIT changed();
}

// nullopt closes the add form. Only the mode changes: text typed into either add form stays in the
// state and is there again when that form is reopened.
void ListeningEditorPageState::setAddMode(const std::optional<QString> &mode)
{
    addMode = mode;
    Q_EMIT changed();
}

// Drops the edit without a request. The card is drawn from data again, which the typed changes
// never reached.
void ListeningEditorPageState::cancelQuestionEdit()
{
    questionInEdit.reset();
    Q_EMIT changed();
}

void ListeningEditorPageState::cancelPairEdit()
{
    pairInEdit.reset();
    Q_EMIT changed();
}

// Unlike typing into a field, a new correct option has to signal changed, because the markers of
// the old and the new option must both be drawn again. The typed text survives the rebuild since
// it is already in the form.
void ListeningEditorPageState::setCorrect(ListeningQuestionForm &form, int index)
{
    form.correctIndex = index;
    Q_EMIT changed();
}

// ---------------------------------------------------------------- page

ListeningEditorPage::ListeningEditorPage(qint64 examId, QWidget *parent)
    : DashPage(parent), m_state(new ListeningEditorPageState(examId, this))
{
    setObjectName(QStringLiteral("listeningEditorPage"));
    // The state needs a widget for its toasts and dialogs. It is also a child of the page, so Qt
    // deletes it along with the page.
    m_state->setContext(this);
    connect(m_state, &DashState::changed, this, &DashPage::rebuild);
}

// Closes the state while it still exists: child objects are deleted later, in the base class
// destructor. Requests still waiting then find it closed and change nothing.
ListeningEditorPage::~ListeningEditorPage() { m_state->close(); }

// The exam's own title is known only after a load, so a general heading stands in until then.
QString ListeningEditorPage::pageTitle() const
{
    if (!m_state->data)
        return trWeb(QStringLiteral("teacher_mock_exams_heading"));
    return asText(m_state->item().value(QStringLiteral("title")));
}

// A QCoro task starts running at once, and letting the returned Task go out of scope doesn't
// cancel it.
void ListeningEditorPage::startLoads() { auto loading = m_state->load(); }

QWidget *ListeningEditorPage::buildContent()
{
    ListeningEditorPageState *s = m_state;
    // A view returned here replaces the whole content, so everything below can count on data being
    // there. The callback lets that view start the load again.
    if (QWidget *pending = pendingView(s->data.has_value(), s->error, [s] { auto again = s->load(); },
            QStringLiteral("listeningEditor")))
        return pending;
    const QJsonObject item = s->item();
    const QList<QJsonObject> questions = s->questions();
    const QList<QJsonObject> pairs = s->pairs();
    QList<QWidget *> items;
    items << examHeading(asText(item.value(QStringLiteral("title"))), asText(item.value(QStringLiteral("level"))));
    // One total for both kinds: three questions and five pairs show as 8.
    auto *caption = captionText(localizeDigits(questions.size() + pairs.size()) + QLatin1Char(' ')
        + trWeb(QStringLiteral("admin_listening_question_count_suffix")));
    caption->setObjectName(QStringLiteral("listeningCount"));
    items << caption;
    if (QWidget *audio = examAudioChip(item))
        items << audio;
    const qint64 examId = s->examId();
    // The try page gets only the exam's id and loads the exam by itself, so text that is typed
    // here but not saved doesn't appear there.
    items << secondaryIconButton(trWeb(QStringLiteral("teacher_mock_exams_try_as_student")), QStringLiteral("play_arrow"),
        [this, examId] { auto opening = pushPage(this, new ListeningTryPage(examId)); },
        QStringLiteral("listeningTryButton"));
    items << addCard();
    // Pairs come before questions. The empty panel further down needs both lists to be empty, so
    // an exam made of pairs alone doesn't get it.
    for (const QJsonObject &pair : pairs)
        items << pairCard(pair);
    if (!questions.isEmpty() || !pairs.isEmpty()) {
        for (const QJsonObject &question : questions)
            items << questionCard(question);
    } else {
        auto *empty = new MessagePanel(QStringLiteral("help"), trWeb(QStringLiteral("admin_listening_empty_questions_title")));
        empty->setObjectName(QStringLiteral("listeningEmpty"));
        items << empty;
    }
    auto *column = dashColumn(items);
    column->setObjectName(QStringLiteral("listeningEditorList"));
    return column;
}

// Shows either the single add button or the open form, depending on addMode. The button always
// opens the form as a choice question; the chips then switch the type.
QWidget *ListeningEditorPage::addCard()
{
    ListeningEditorPageState *s = m_state;
    QWidget *inner = nullptr;
    if (!s->addMode) {
        auto *add = new AppButton(trWeb(QStringLiteral("admin_listening_detail_add_question")),
            [s] { s->setAddMode(QStringLiteral("choice")); }, BtnKind::primary);
        add->setIconName(QStringLiteral("add"));
        add->setExpand(true);
        add->setObjectName(QStringLiteral("addQuestionButton"));
        inner = add;
    } else {
        inner = new QWidget;
        auto *col = new QVBoxLayout(inner);
        col->setContentsMargins(0, 0, 0, 0);
        col->setSpacing(10);
        col->addWidget(new SectionHeading(trWeb(QStringLiteral("teacher_mock_exams_pick_type_heading"))));
        // Only "choice" is compared, so any other mode shows the pair form.
        const bool choice = *s->addMode == QLatin1String("choice");
        auto *choiceChip = new DashChoiceChip(trWeb(QStringLiteral("teacher_mock_exams_type_choice")), choice,
            [s] { s->setAddMode(QStringLiteral("choice")); });
        choiceChip->setObjectName(QStringLiteral("typeChoice"));
        auto *matchingChip = new DashChoiceChip(trWeb(QStringLiteral("teacher_mock_exams_type_matching")), !choice,
            [s] { s->setAddMode(QStringLiteral("matching")); });
        matchingChip->setObjectName(QStringLiteral("typeMatching"));
        auto *chips = new QHBoxLayout;
        chips->setSpacing(8);
        chips->addWidget(choiceChip);
        chips->addWidget(matchingChip);
        chips->addStretch();
        col->addLayout(chips);
        const QString label = trWeb(QStringLiteral("admin_listening_detail_add_question"));
        auto cancel = [s] { s->setAddMode(std::nullopt); };
        // The forms get pointers into the state, not copies, so typed text outlives the widgets,
        // which are built anew on each rebuild.
        if (choice)
            col->addWidget(questionFormView(&s->newQuestion, label, [s] { auto saving = s->createQuestion(); }, cancel,
                QStringLiteral("newQuestionForm")));
        else
            col->addWidget(pairFormView(&s->newPairLeft, &s->newPairRight, label, [s] { auto saving = s->createPair(); },
                cancel, QStringLiteral("newPairForm")));
    }
    auto *card = new AppCard(inner, QMargins(14, 14, 14, 14), 18);
    card->setObjectName(QStringLiteral("addCard"));
    return card;
}

QWidget *ListeningEditorPage::formButtons(const QString &saveLabel, std::function<void()> save, std::function<void()> cancel)
{
    auto *cancelButton = new AppButton(textFor(QStringLiteral("cancel")), std::move(cancel), BtnKind::secondary);
    cancelButton->setObjectName(QStringLiteral("formCancel"));
    cancelButton->setExpand(true);
    auto *saveButton = new AppButton(saveLabel, std::move(save), BtnKind::primary);
    saveButton->setObjectName(QStringLiteral("formSave"));
    saveButton->setExpand(true);
    // busy belongs to the whole state, so while any action is posting, each open form shows its
    // save button as loading, not just the form that started it.
    saveButton->setLoading(m_state->busy);
    return equalPair(cancelButton, saveButton);
}

// Used for both adding and editing; form, save and cancel decide which. form must point into the
// state, because the callbacks below keep the pointer for as long as the widgets live.
QWidget *ListeningEditorPage::questionFormView(ListeningQuestionForm *form, const QString &saveLabel,
    std::function<void()> save, std::function<void()> cancel, const QString &name)
{
    ListeningEditorPageState *s = m_state;
    auto *view = new QWidget;
    view->setObjectName(name);
    auto *col = new QVBoxLayout(view);
    col->setContentsMargins(0, 0, 0, 0);
    col->setSpacing(10);
    // Typing writes to the form without signalling changed, so the page isn't rebuilt under the
    // cursor at every key.
    auto *prompt = new DashTextField(form->prompt, trWeb(QStringLiteral("admin_listening_prompt_placeholder")), 2,
        [form](const QString &t) { form->prompt = t; }, {.leftToRight = true});
    prompt->setObjectName(QStringLiteral("promptField"));
    col->addWidget(prompt);
    for (int i = 0; i < 4; ++i) {
        auto *row = new QHBoxLayout;
        row->setSpacing(8);
        // Shown numbers start at 1 while stored indexes start at 0: a tap on the marker reading 3
        // sets correctIndex to 2.
        auto *marker = new SlotMarker(localizeDigits(i + 1), form->correctIndex == i,
            [s, form, i] { s->setCorrect(*form, i); }, 30);
        marker->setToolTip(textFor(QStringLiteral("w_admin_listening_option_correct_title")));
        marker->setObjectName(QStringLiteral("optionMarker%1").arg(i));
        marker->setProperty("correct", form->correctIndex == i);
        row->addWidget(marker);
        auto *field = new DashTextField(form->options[size_t(i)],
            textFor(QStringLiteral("w_admin_listening_option_label")) + QLatin1Char(' ') + localizeDigits(i + 1), 1,
            [form, i](const QString &t) { form->options[size_t(i)] = t; }, {.leftToRight = true});
        field->setObjectName(QStringLiteral("optionField%1").arg(i));
        row->addWidget(field, 1);
        col->addLayout(row);
    }
    // Options after the fourth, kept as they are.
    for (int i = 0; i < int(form->extraOptions.size()); ++i) {
        // Extra options go on counting after the four fields: extraOptions[1] has index 5 and
        // shows the number 6. Their markers get no callback, but choosing one of the first four
        // still moves the correct mark away from them.
        const bool correct = form->correctIndex == i + 4;
        auto *row = new QHBoxLayout;
        row->setSpacing(8);
        row->addWidget(new SlotMarker(localizeDigits(i + 5), correct, nullptr, 30));
        auto *box = optionBox(form->extraOptions.at(i), correct);
        box->setObjectName(QStringLiteral("extraOption%1").arg(i));
        box->setProperty("correct", correct);
        row->addWidget(box, 1);
        col->addLayout(row);
    }
    // Optional, so validateQuestion doesn't ask for it. It isn't forced to run left to right as
    // the prompt and option fields are.
    auto *explanation = new DashTextField(form->explanation, trWeb(QStringLiteral("admin_listening_explanation_placeholder")),
        1, [form](const QString &t) { form->explanation = t; });
    explanation->setObjectName(QStringLiteral("explanationField"));
    col->addWidget(explanation);
    col->addWidget(formButtons(saveLabel, std::move(save), std::move(cancel)));
    return view;
}

// left and right point into the state, to the add texts or the edit texts depending on the caller,
// and must live as long as the fields that write through them.
QWidget *ListeningEditorPage::pairFormView(QString *left, QString *right, const QString &saveLabel,
    std::function<void()> save, std::function<void()> cancel, const QString &name)
{
    auto *view = new QWidget;
    view->setObjectName(name);
    auto *col = new QVBoxLayout(view);
    col->setContentsMargins(0, 0, 0, 0);
    col->setSpacing(10);
    auto *leftField = new DashTextField(*left, trWeb(QStringLiteral("teacher_mock_exams_matching_left_placeholder")), 1,
        [left](const QString &t) { *left = t; }, {.leftToRight = true});
    leftField->setObjectName(QStringLiteral("pairLeftField"));
    col->addWidget(leftField);
    auto *rightField = new DashTextField(*right, trWeb(QStringLiteral("teacher_mock_exams_matching_right_placeholder")), 1,
        [right](const QString &t) { *right = t; }, {.leftToRight = true});
    rightField->setObjectName(QStringLiteral("pairRightField"));
    col->addWidget(rightField);
    col->addWidget(formButtons(saveLabel, std::move(save), std::move(cancel)));
    return view;
}

QWidget *ListeningEditorPage::pairCard(const QJsonObject &pair)
{
    ListeningEditorPageState *s = m_state;
    const Palette &pal = appPalette();
    const qint64 number = asInt(pair.value(QStringLiteral("number")));
    QWidget *inner = nullptr;
    // Only the card whose number matches turns into the form; the others stay as they are and can
    // still be switched to.
    if (s->pairInEdit && *s->pairInEdit == number) {
        inner = pairFormView(&s->editPairLeft, &s->editPairRight, textFor(QStringLiteral("save")),
            [s] { auto saving = s->updatePair(); }, [s] { s->cancelPairEdit(); }, QStringLiteral("editPairForm"));
    } else {
        inner = new QWidget;
        auto *row = new QHBoxLayout(inner);
        row->setContentsMargins(0, 0, 0, 0);
        row->setSpacing(10);
        auto *texts = new QWidget;
        // Fixes number and texts to left-to-right order, whatever the page's direction is. The
        // outer row isn't fixed, so the buttons keep following the page.
        texts->setLayoutDirection(Qt::LeftToRight);
        auto *textRow = new QHBoxLayout(texts);
        textRow->setContentsMargins(0, 0, 0, 0);
        textRow->setSpacing(10);
        auto *marker = new SlotMarker(localizeDigits(number), false, nullptr, 28);
        marker->setObjectName(QStringLiteral("pairNumber"));
        textRow->addWidget(marker, 0, Qt::AlignTop);
        auto *col = new QVBoxLayout;
        col->setSpacing(2);
        auto *left = germanLabel(asText(pair.value(QStringLiteral("left_text"))), 13.5, 800, pal.text);
        left->setObjectName(QStringLiteral("pairLeft"));
        col->addWidget(left);
        auto *right = germanLabel(asText(pair.value(QStringLiteral("right_text"))), 12.5, 600, pal.success);
        right->setObjectName(QStringLiteral("pairRight"));
        col->addWidget(right);
        textRow->addLayout(col, 1);
        row->addWidget(texts, 1);
        // The lambda holds its own copy of pair, since the reference is gone once the page has
        // been built.
        row->addWidget(iconAction(QStringLiteral("edit"), QStringLiteral("am_edit"), pal.accent,
                           [s, pair] { s->startEditPair(pair); }, QStringLiteral("pairEdit")),
            0, Qt::AlignTop);
        row->addWidget(iconAction(QStringLiteral("delete"), QStringLiteral("am_delete"), pal.wrong,
                           [s, number] { auto deleting = s->deletePair(number); }, QStringLiteral("pairDelete")),
            0, Qt::AlignTop);
    }
    auto *card = new AppCard(inner, QMargins(14, 12, 10, 12), 18);
    card->setObjectName(QStringLiteral("pairCard"));
    card->setProperty("pairNumber", number);
    return card;
}

QWidget *ListeningEditorPage::questionCard(const QJsonObject &question)
{
    ListeningEditorPageState *s = m_state;
    const Palette &pal = appPalette();
    const qint64 id = asInt(question.value(QStringLiteral("id")));
    QWidget *inner = nullptr;
    // Compares ids, not positions, so the form stays on the same question when a reload changes
    // the order of the list.
    if (s->questionInEdit && *s->questionInEdit == id) {
        inner = questionFormView(&s->editQuestion, textFor(QStringLiteral("save")), [s] { auto saving = s->updateQuestion(); },
            [s] { s->cancelQuestionEdit(); }, QStringLiteral("editQuestionForm"));
    } else {
        inner = new QWidget;
        auto *col = new QVBoxLayout(inner);
        col->setContentsMargins(0, 0, 0, 0);
        col->setSpacing(8);
        auto *head = new QHBoxLayout;
        head->setSpacing(8);
        auto *prompt = germanLabel(asText(question.value(QStringLiteral("prompt_de"))), 14, 800, pal.text);
        prompt->setObjectName(QStringLiteral("questionPrompt"));
        head->addWidget(prompt, 1);
        head->addWidget(iconAction(QStringLiteral("edit"), QStringLiteral("am_edit"), pal.accent,
                            [s, question] { s->startEditQuestion(question); }, QStringLiteral("questionEdit")),
            0, Qt::AlignTop);
        head->addWidget(iconAction(QStringLiteral("delete"), QStringLiteral("am_delete"), pal.wrong,
                            [s, id] { auto deleting = s->deleteQuestion(id); }, QStringLiteral("questionDelete")),
            0, Qt::AlignTop);
        col->addLayout(head);
        auto *boxes = new QWidget;
        boxes->setLayoutDirection(Qt::LeftToRight);
        auto *flow = new FlowLayout(boxes, 6, 6);
        flow->setContentsMargins(0, 0, 0, 0);
        const QStringList options = listeningexam::options(question);
        // Index into the full option list, the ones after the fourth included: 2 marks the third
        // box. An index beyond the list marks none.
        const qint64 correct = asInt(question.value(QStringLiteral("correct_index")));
        for (int i = 0; i < int(options.size()); ++i)
            flow->addWidget(optionBox(options.at(i), i == correct));
        col->addWidget(boxes);
        const QString explanation = asText(question.value(QStringLiteral("explanation_fa")));
        // A question without an explanation gets no label, so no empty line is left under its
        // options.
        if (!explanation.isEmpty()) {
            auto *note = captionText(explanation);
            note->setObjectName(QStringLiteral("questionExplanation"));
            col->addWidget(note);
        }
    }
    auto *card = new AppCard(inner, QMargins(14, 12, 10, 12), 18);
    card->setObjectName(QStringLiteral("questionCard"));
    card->setProperty("questionId", id);
    return card;
}
