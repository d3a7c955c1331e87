/*
 * Shows one reading exam and takes it from start through answering to hand-in, score or offline
 * queue. LesenExamViewState holds the answers, the attempt and the outcome, and emits changed()
 * after a change; LesenExamView answers that signal by building its whole column anew from the
 * state. The LesenTaskCard widgets in the column are snapshots: a tap goes through a callback into
 * the state's answer(), and the next rebuild shows it. submit() posts the answers or, when
 * offline, passes them to the Outbox through queueOffline(). Both are coroutines, so after a wait
 * they check whether the state object still exists.
 */
#include "exams/lesen_exam_view.h"

#include "api/api_client.h"
#include "api/api_error.h"
#include "state/outbox.h"
#include "state/app_state.h"
#include "ui/learning/quiz_controls/exam_controls.h"
#include "exams/exam_start_card.h"
#include "ui/values/exam_text.h"
#include "ui/values/localized_field.h"
#include "ui/kit/app_button.h"
#include "ui/kit/cards.h"
#include "ui/kit/content_mark.h"
#include "ui/kit/elements.h"
#include "ui/kit/flow_layout.h"
#include "ui/kit/kit_style.h"
#include "ui/kit/overlays.h"
#include "ui/texts/text_lookup.h"
#include "ui/theme/palette.h"
#include "ui/values/json_values.h"
#include "ui/learning/word_views/tappable_text.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QScrollArea>
#include <QScrollBar>
#include <QVBoxLayout>

namespace {

bool lesenFlag(const QJsonValue &v)
{
    // Compares type and value: just a JSON true counts, while 1, the text "true" and a missing
    // field all give false.
    return v == QJsonValue(true);
}

// The form in which an answer, an option and a result's values are compared.
enum class LesenValueKind { text, boolean, index };

// Brings two values to one text form, so that a tile's option can be compared with a stored answer
// or a result field even if their JSON types differ. For boolean, a JSON true and the text "true"
// both become "true".
QString lesenNormalized(const QJsonValue &v, LesenValueKind kind)
{
    switch (kind) {
    case LesenValueKind::text:
        return asText(v);
    case LesenValueKind::boolean:
        return v.isBool() ? (v.toBool() ? QStringLiteral("true") : QStringLiteral("false")) : asText(v);
    case LesenValueKind::index:
        break;
    }
    // The fallback -1 is no option's position, since options count from 0. A question without a
    // chosen index therefore marks no tile as the learner's choice.
    return QString::number(asInt(v, -1));
}

// One rule for every tile: before grading picked when the stored answer is this option; with a
// result correct for the right value, wrong for the learner's other choice, else none.
AnswerTileState lesenTileState(const std::optional<QJsonObject> &result, const char *rightField,
    const char *chosenField, const QJsonValue &option, const std::optional<QJsonValue> &stored, LesenValueKind kind)
{
    const QString mine = lesenNormalized(option, kind);
    // An item without a result still shows the learner's stored choice as picked; without a stored
    // answer no tile is marked.
    if (!result)
        return stored && lesenNormalized(*stored, kind) == mine ? AnswerTileState::picked : AnswerTileState::none;
    // The right value is tested before the chosen one, otherwise a correct choice would be marked
    // wrong. With right "b" and chosen "a", tile b is correct, tile a is wrong and tile c gets no
    // mark.
    if (lesenNormalized(result->value(QLatin1String(rightField)), kind) == mine)
        return AnswerTileState::correct;
    if (lesenNormalized(result->value(QLatin1String(chosenField)), kind) == mine)
        return AnswerTileState::wrong;
    return AnswerTileState::none;
}

QLabel *lesenText(const QString &text, qreal size, int weight, const QColor &color)
{
    QLabel *l = kit::label(text, size, weight, color);
    l->setWordWrap(true);
    return l;
}

} // namespace

// ---------------------------------------------------------------- LesenExamViewState

LesenExamViewState::LesenExamViewState(QJsonObject detail, bool review, bool fromCache, QObject *parent)
    : QObject(parent)
    , m_detail(std::move(detail))
    , m_review(review)
{
    m_tasks = asMapItems(m_detail.value(QStringLiteral("tasks")));
    // A review takes its score and results from the detail and gets no attempt, which keeps it
    // locked. Otherwise the detail may bring an open attempt, and its owner is noted now because
    // another learner may be signed in by the time of the hand-in.
    if (m_review) {
        m_results = parseLesenResults(m_detail.value(QStringLiteral("results")));
        m_correct = int(asInt(m_detail.value(QStringLiteral("correct"))));
        m_total = int(asInt(m_detail.value(QStringLiteral("total"))));
    } else {
        m_attemptId = initialAttemptId(m_detail, false, fromCache);
        if (m_attemptId)
            m_owner = Outbox::instance().currentOwner();
    }
}

qint64 LesenExamViewState::examId() const
{
    return asInt(m_detail.value(QStringLiteral("id")));
}

// Called when the start card has opened an attempt. A negative id stands for one started offline
// and unlocks the tasks just as a server id does. The owner is taken at this moment and not at the
// hand-in, so that a queued exam stays with the learner who began it.
void LesenExamViewState::setAttemptId(qint64 id)
{
    m_attemptId = id;
    m_owner = Outbox::instance().currentOwner();
    Q_EMIT changed();
}

// Gives no value before grading and a map afterwards. If the results name task 7 alone, task 8
// gets an empty map once the exam is graded, but nullopt before that.
std::optional<ExamTaskResults> LesenExamViewState::resultsFor(qint64 taskId) const
{
    const auto it = m_results.constFind(taskId);
    if (it == m_results.constEnd()) {
        // A graded exam marks every task, also one the answer left out.
        if (graded())
            return ExamTaskResults();
        return std::nullopt;
    }
    return *it;
}

bool LesenExamViewState::isLocked() const
{
    // Tests whether an attempt exists, not whether its id is positive, so an exam started offline
    // with id -1 can be answered.
    return m_review || !m_attemptId || graded() || m_queued;
}

void LesenExamViewState::answer(qint64 taskId, const QString &itemKey, const QJsonValue &value)
{
    // Checked here as well as in the card, because a card is a snapshot and its callback may fire
    // after the state has been locked.
    if (isLocked())
        return;
    // The first answer of a task creates its entry in the hash. A later choice for the same item
    // replaces the earlier one, so the number of answers equals the number of different items
    // answered.
    m_answers[taskId].set(itemKey, value);
    Q_EMIT changed();
}

// Counts the items of the list that the card draws for this task type. Any type other than
// matching and yesno is counted by its questions, and a task with an empty or missing list has 0
// items.
int LesenExamViewState::itemCount(const QJsonObject &task)
{
    const QJsonObject content = asJsonMapOrEmpty(task.value(QStringLiteral("content")));
    const QString type = asText(task.value(QStringLiteral("task_type")));
    if (type == QLatin1String("matching"))
        return int(asMapItems(content.value(QStringLiteral("situations"))).size());
    if (type == QLatin1String("yesno"))
        return int(asMapItems(content.value(QStringLiteral("items"))).size());
    return int(asMapItems(content.value(QStringLiteral("questions"))).size());
}

bool LesenExamViewState::taskFullyAnswered(const QJsonObject &task) const
{
    // Compares counts, not keys, which works because one item holds one answer. With 5 items,
    // answering 4 of them and changing one twice still gives 4, so the task stays incomplete. A
    // task with 0 items is complete from the start.
    return answersFor(asInt(task.value(QStringLiteral("id")))).size() >= itemCount(task);
}

bool LesenExamViewState::fullyAnswered() const
{
    for (const QJsonObject &task : m_tasks)
        if (!taskFullyAnswered(task))
            return false;
    return true;
}

bool LesenExamViewState::offersStart() const
{
    // Excludes showsSubmit(): this needs the attempt to be absent, the other needs it to be
    // present, so the start card and the submit button never appear together.
    return !m_review && !graded() && !m_queued && !m_attemptId;
}

bool LesenExamViewState::showsSubmit() const
{
    // Does not ask for m_queued, because queueOffline() drops the attempt when it sets that flag.
    // Code that queues in another way must drop the attempt too.
    return !m_review && !graded() && m_attemptId.has_value();
}

bool LesenExamViewState::canSubmit() const
{
    return showsSubmit() && fullyAnswered() && !m_submitting;
}

QJsonArray LesenExamViewState::taskEntries() const
{
    return lesenTaskEntries(m_tasks, m_answers);
}

// Hands the exam in and ends in one of four ways: graded, queued, failed with the attempt kept for
// another try, or left without a message because the page or the learner has changed. It does not
// check that all items are answered; the view does that by giving the button no action until
// canSubmit() holds.
QCoro::Task<void> LesenExamViewState::submit()
{
    if (m_submitting || !showsSubmit())
        co_return;
    // Set before the first wait, so a second press during the request returns at the guard above.
    // The signal then redraws the button with its submitting text.
    m_submitting = true;
    Q_EMIT changed();
    const QJsonArray entries = taskEntries();
    const qint64 attempt = *m_attemptId;
    // A negative id was given offline and is unknown to the server, so no request is tried.
    // queueOffline() clears m_submitting itself, which is why this path can simply return.
    if (attempt < 0) {
        co_await queueOffline(entries);
        co_return;
    }
    // The page can be closed while the request runs. Everything needed after the wait is therefore
    // copied into locals first, and members are touched only once self has been checked.
    QPointer<LesenExamViewState> self(this);
    const qint64 examId = this->examId();
    const QString owner = m_owner;
    // Remembered so that after the wait it can be told whether the signed-in learner is still the
    // same.
    const quint64 generation = readAppState().generation();
    const QJsonObject body { { QStringLiteral("payment_id"), attempt }, { QStringLiteral("tasks"), entries } };
    // C++ allows no co_await inside a catch block, so the handlers only record what happened and
    // the reaction follows after them.
    std::exception_ptr failure;
    bool offline = false;
    QJsonObject answer;
    try {
        answer = (co_await ApiClient::instance().post(QStringLiteral("lesen_submit"), body)).toObject();
    } catch (const ApiError &e) {
        offline = e.isOffline();
        failure = std::current_exception();
    } catch (...) {
        failure = std::current_exception();
    }
    // Comes before the checks for a closed page and a changed learner, because the answers must
    // reach the queue in both cases. The owner noted earlier keeps them with the right learner.
    if (offline) {
        if (self) {
            co_await self->queueOffline(entries);
        } else {
            // The page is gone, but the answers were given: they still go into the queue.
            const QJsonArray steps { examPostStep(QStringLiteral("lesen_submit"),
                QJsonObject { { QStringLiteral("payment_id"), 0 }, { QStringLiteral("tasks"), entries } }) };
            // The attempt travels beside the steps, whose payment_id of 0 is filled in at the
            // replay. For attempt 42 the item carries attempt_id 42, and the step is then sent
            // with payment_id 42.
            co_await submitExamLater(
                Outbox::instance(), examId, QStringLiteral("lesen"), steps, std::nullopt, std::nullopt, attempt, owner);
        }
        co_return;
    }
    if (!self)
        co_return;
    // Stands before the failure check, so an error from the earlier learner's request is not shown
    // to the new one either.
    if (!readAppState().isCurrent(generation)) {
        // Another learner signed in meanwhile: the result is not theirs to see on this page.
        m_submitting = false;
        Q_EMIT changed();
        co_return;
    }
    if (failure) {
        // The attempt and the answers stay as they are, so after the message the submit button is
        // active again and the learner can retry.
        showExamError(m_errorContext, failure);
    } else {
        m_correct = int(asInt(answer.value(QStringLiteral("correct"))));
        m_total = int(asInt(answer.value(QStringLiteral("total"))));
        m_results = parseLesenResults(answer.value(QStringLiteral("results")));
        m_attemptId.reset();
    }
    // Cleared before the signal, because the view reads the state while changed() is being emitted
    // and would otherwise draw the button as still submitting.
    m_submitting = false;
    Q_EMIT changed();
}

// Stores the hand-in for the next synchronisation and locks the page. The entries are taken by
// value, so the coroutine has its own copy while it waits.
QCoro::Task<void> LesenExamViewState::queueOffline(QJsonArray entries)
{
    QPointer<LesenExamViewState> self(this);
    // The 0 is a placeholder: the replay puts in the id of the attempt, either the known one or
    // the one it opens first.
    const QJsonArray steps { examPostStep(QStringLiteral("lesen_submit"),
        QJsonObject { { QStringLiteral("payment_id"), 0 }, { QStringLiteral("tasks"), entries } }) };
    // A known attempt goes with the item, so the replay hands in to it instead of opening another.
    std::optional<qint64> attempt;
    // An id such as -1 means nothing to the server and is left out, so the replay opens an attempt
    // before it sends the step. An id of 42 is passed on and used as it is.
    if (m_attemptId && *m_attemptId > 0)
        attempt = *m_attemptId;
    const bool stored = co_await submitExamLater(
        Outbox::instance(), examId(), QStringLiteral("lesen"), steps, std::nullopt, std::nullopt, attempt, m_owner);
    if (!self)
        co_return;
    // Not written to disk, the exam waits in memory for this run only: the page must not say it
    // was saved. It stays locked, so it is not handed in twice.
    m_queueStored = stored;
    if (!stored)
        showToast(m_errorContext, textFor(QStringLiteral("error_generic")), true);
    // Set whether or not the item was stored, and together with dropping the attempt before the
    // signal. With the attempt gone but this flag unset, the rebuilt page would offer the start
    // card again.
    m_queued = true;
    m_attemptId.reset();
    m_submitting = false;
    Q_EMIT changed();
}

// ---------------------------------------------------------------- LesenTaskCard

QString LesenTaskCard::instruction(const QString &taskType)
{
    // The instructions are in German whatever the interface language is. A type that is neither
    // matching nor yesno gets the multiple choice wording.
    if (taskType == QLatin1String("matching"))
        return QStringLiteral("Finden Sie zu jeder Situation die passende Anzeige.");
    if (taskType == QLatin1String("yesno"))
        return QStringLiteral("Kreuzen Sie Ja oder Nein an.");
    return QStringLiteral("Wählen Sie die richtige Antwort.");
}

// Draws one task as it stands at this moment; nothing in the card updates later, the view replaces
// it. The id is read from m_task because the parameter has been moved from, so m_task must stay
// declared before m_taskId.
LesenTaskCard::LesenTaskCard(QJsonObject task, ExamAnswers answers, std::optional<ExamTaskResults> results, bool locked,
    OnAnswer onAnswer, QWidget *parent)
    : QWidget(parent)
    , m_task(std::move(task))
    , m_taskId(asInt(m_task.value(QStringLiteral("id"))))
    , m_answers(std::move(answers))
    , m_results(std::move(results))
    , m_locked(locked)
    , m_onAnswer(std::move(onAnswer))
{
    setObjectName(QStringLiteral("lesenTaskCard"));
    const QString type = asText(m_task.value(QStringLiteral("task_type")));
    auto *inner = new QWidget;
    auto *col = new QVBoxLayout(inner);
    col->setContentsMargins(0, 0, 0, 0);
    col->setSpacing(10);
    col->addWidget(new TaskHeading(int(asInt(m_task.value(QStringLiteral("task_number")))),
        asText(m_task.value(QStringLiteral("title_de"))), instruction(type), examSkillColor(ExamSkill::lesen)));
    col->addWidget(hint(QStringLiteral("task"), lesenFlag(m_task.value(QStringLiteral("has_task_hint"))), m_locked));
    const QJsonObject content = asJsonMapOrEmpty(m_task.value(QStringLiteral("content")));
    // A task of any other type shows just its heading and the task hint, with no empty body below
    // them.
    if (type == QLatin1String("matching") || type == QLatin1String("yesno")
        || type == QLatin1String("multiple_choice")) {
        auto *bodyWidget = new QWidget;
        auto *body = new QVBoxLayout(bodyWidget);
        body->setContentsMargins(0, 0, 0, 0);
        body->setSpacing(10);
        if (type == QLatin1String("matching"))
            addMatching(body, content);
        else if (type == QLatin1String("yesno"))
            addYesNo(body, content);
        else
            addChoice(body, content);
        col->addWidget(new LtrBlock(bodyWidget));
    }
    auto *lay = new QVBoxLayout(this);
    lay->setContentsMargins(0, 0, 0, 0);
    lay->addWidget(new AppCard(inner, QMargins(16, 16, 16, 16), 18));
}

// Decides about the hint of a single item. During the exam nothing is locked; before the start
// everything is. After grading the card is locked, yet an item with a result has its hint open,
// while an item the results leave out stays locked.
bool LesenTaskCard::itemLocked(const QString &itemKey) const
{
    return m_locked && !(m_results && m_results->contains(itemKey));
}

QWidget *LesenTaskCard::hint(const QString &path, bool present, bool locked)
{
    return new TaskHintLabel(QStringLiteral("lesen"), m_taskId, path, present, locked);
}

// Builds the line above an item's tiles. Matching passes the situation's label as lead, the other
// two types pass an empty one and get no lead label.
QWidget *LesenTaskCard::prompt(const QString &lead, const QString &text, const QString &itemKey)
{
    const Palette &pal = appPalette();
    auto *row = new QWidget;
    auto *lay = new QHBoxLayout(row);
    lay->setContentsMargins(0, 0, 0, 0);
    lay->setSpacing(6);
    if (!lead.isEmpty()) {
        // The item's label as the German exam names it ("1", "a").
        QLabel *leadLabel = kit::label(lead, 14, 800, pal.accent);
        kit::markContent(leadLabel);
        lay->addWidget(leadLabel, 0, Qt::AlignTop);
    }
    auto *words = new TappableText(text, kit::font(14, 700), pal.text);
    words->setObjectName(QStringLiteral("lesenPrompt"));
    lay->addWidget(words, 1);
    // The mark appears once the item has a result, so before grading the row holds only the words.
    if (m_results && m_results->contains(itemKey)) {
        const bool right = lesenFlag(m_results->value(itemKey).value(QStringLiteral("is_correct")));
        auto *icon = new IconView(
            right ? QStringLiteral("check_circle") : QStringLiteral("cancel"), right ? pal.success : pal.wrong, 20);
        icon->setObjectName(right ? QStringLiteral("resultRight") : QStringLiteral("resultWrong"));
        lay->addWidget(icon, 0, Qt::AlignTop);
    }
    return row;
}

// Lists all texts first and then the situations, each with one tile per text. The answer is the
// text's key, stored under the situation's label, so choosing a text for one situation does not
// remove it from the others.
void LesenTaskCard::addMatching(QVBoxLayout *body, const QJsonObject &content)
{
    const Palette &pal = appPalette();
    const QList<QJsonObject> texts = asMapItems(content.value(QStringLiteral("texts")));
    for (int i = 0; i < texts.size(); ++i) {
        const QJsonObject &text = texts[i];
        auto *box = new QWidget;
        auto *boxCol = new QVBoxLayout(box);
        boxCol->setContentsMargins(0, 0, 0, 0);
        boxCol->setSpacing(6);
        boxCol->addWidget(lesenText(asText(text.value(QStringLiteral("key"))) + QStringLiteral("  ")
                + asText(text.value(QStringLiteral("label"))),
            13.5, 800, pal.text));
        boxCol->addWidget(lesenText(asText(text.value(QStringLiteral("content"))), 13.5, 400, pal.textSecondary));
        // The path names the hint by its position, "texts[0].hint_fa" for the first text. The
        // hint_fa field itself is read as a flag that says whether there is one.
        boxCol->addWidget(hint(
            QStringLiteral("texts[%1].hint_fa").arg(i), lesenFlag(text.value(QStringLiteral("hint_fa"))), m_locked));
        auto *card = new AppCard(box, QMargins(12, 10, 12, 10), 12);
        card->setColor(pal.surfaceAlt);
        card->setBorderColor(pal.border);
        body->addWidget(card);
    }
    const QList<QJsonObject> situations = asMapItems(content.value(QStringLiteral("situations")));
    for (int i = 0; i < situations.size(); ++i) {
        const QJsonObject &situation = situations[i];
        const QString label = asText(situation.value(QStringLiteral("label")));
        body->addSpacing(4);
        body->addWidget(
            prompt(label + QStringLiteral("  "), asText(situation.value(QStringLiteral("prompt_de"))), label));
        auto *tiles = new QWidget;
        auto *flow = new FlowLayout(tiles, 8, 8);
        // Keeps the keys in the order of the texts from left to right, also when the interface
        // runs right to left.
        flow->setLeftToRight(true);
        flow->setContentsMargins(0, 0, 0, 0);
        const std::optional<QJsonObject> result
            = m_results && m_results->contains(label) ? std::optional(m_results->value(label)) : std::nullopt;
        for (const QJsonObject &text : texts) {
            const QString key = asText(text.value(QStringLiteral("key")));
            std::function<void()> tap;
            // A locked card leaves the function empty, so its tiles have no action. Otherwise the
            // lambda holds copies of the callback, label and key and does not depend on the card.
            if (!m_locked && m_onAnswer)
                tap = [onAnswer = m_onAnswer, label, key] { onAnswer(label, key); };
            auto *tile = new AnswerTile(key,
                lesenTileState(result, "correct_key", "chosen_key", key, m_answers.value(label), LesenValueKind::text),
                tap);
            tile->setObjectName(QStringLiteral("lesenTile"));
            flow->addWidget(tile);
        }
        body->addWidget(tiles);
        body->addWidget(hint(QStringLiteral("situations[%1].hint_fa").arg(i),
            lesenFlag(situation.value(QStringLiteral("hint_fa"))), itemLocked(label)));
    }
}

void LesenTaskCard::addYesNo(QVBoxLayout *body, const QJsonObject &content)
{
    const Palette &pal = appPalette();
    const QList<QJsonObject> items = asMapItems(content.value(QStringLiteral("items")));
    const QJsonArray contextHints = content.value(QStringLiteral("context_hints_fa")).toArray();
    // Counts the context boxes drawn so far, starting at -1 so that the first one becomes block 0.
    // The context hints are numbered by box and not by item.
    int block = -1;
    QString previous;
    for (int i = 0; i < items.size(); ++i) {
        const QJsonObject &item = items[i];
        const QString context = asText(item.value(QStringLiteral("context_de")));
        // Neighbouring items with the same context share one box. Contexts A, A, B give blocks 0
        // and 1, while A, B, A give 0, 1 and 2, since just the previous item is compared. The test
        // for i == 0 makes the first box appear even when its context is empty, as previous starts
        // out empty too.
        if (i == 0 || context != previous) {
            ++block;
            auto *box = new QWidget;
            auto *boxCol = new QVBoxLayout(box);
            boxCol->setContentsMargins(0, 0, 0, 0);
            boxCol->setSpacing(6);
            QLabel *text = lesenText(context, 13.5, 400, pal.textSecondary);
            text->setObjectName(QStringLiteral("lesenContext"));
            boxCol->addWidget(text);
            boxCol->addWidget(hint(QStringLiteral("context_hints_fa[%1]").arg(block),
                block < contextHints.size() && lesenFlag(contextHints.at(block)), m_locked));
            auto *card = new AppCard(box, QMargins(12, 10, 12, 10), 12);
            card->setColor(pal.surfaceAlt);
            card->setBorderColor(pal.border);
            body->addWidget(card);
        }
        previous = context;
        // Items have no label here, so the index in decimal is the key, the same form
        // lesenItemKey() gives for results of this type.
        const QString key = QString::number(i);
        body->addWidget(prompt(QString(), asText(item.value(QStringLiteral("question_de"))), key));
        const std::optional<QJsonObject> result
            = m_results && m_results->contains(key) ? std::optional(m_results->value(key)) : std::nullopt;
        auto *row = new QWidget;
        auto *rowLay = new QHBoxLayout(row);
        rowLay->setContentsMargins(0, 0, 0, 0);
        rowLay->setSpacing(8);
        for (const bool yes : { true, false }) {
            std::function<void()> tap;
            if (!m_locked && m_onAnswer)
                tap = [onAnswer = m_onAnswer, key, yes] { onAnswer(key, yes); };
            // The option is a JSON boolean, and the boolean comparison also matches a result that
            // carries it as the text "true" or "false".
            auto *tile = new AnswerTile(yes ? QStringLiteral("Ja") : QStringLiteral("Nein"),
                lesenTileState(result, "correct", "chosen", yes, m_answers.value(key), LesenValueKind::boolean), tap);
            tile->setObjectName(QStringLiteral("lesenTile"));
            tile->setMinimumWidth(96);
            rowLay->addWidget(tile);
        }
        rowLay->addStretch(1);
        body->addWidget(row);
        body->addWidget(hint(QStringLiteral("items[%1].hint_fa").arg(i),
            lesenFlag(item.value(QStringLiteral("hint_fa"))), itemLocked(key)));
    }
}

void LesenTaskCard::addChoice(QVBoxLayout *body, const QJsonObject &content)
{
    const Palette &pal = appPalette();
    const QString passage = asText(content.value(QStringLiteral("passage_de")));
    // Without a passage the whole box is left out, its title and hint included, and the questions
    // follow directly.
    if (!passage.isEmpty()) {
        auto *box = new QWidget;
        auto *boxCol = new QVBoxLayout(box);
        boxCol->setContentsMargins(0, 0, 0, 0);
        boxCol->setSpacing(6);
        const QString title = asText(content.value(QStringLiteral("passage_title_de")));
        if (!title.isEmpty())
            boxCol->addWidget(lesenText(title, 14, 800, pal.accent));
        QLabel *text = lesenText(passage, 13.5, 400, pal.text);
        text->setObjectName(QStringLiteral("lesenPassage"));
        boxCol->addWidget(text);
        boxCol->addWidget(hint(
            QStringLiteral("passage_hint_fa"), lesenFlag(content.value(QStringLiteral("passage_hint_fa"))), m_locked));
        auto *card = new AppCard(box, QMargins(14, 12, 14, 12), 12);
        card->setColor(kit::blend(kit::alpha(pal.accent, 0.06), pal.surface));
        card->setBorderColor(kit::alpha(pal.accent, 0.2));
        body->addWidget(card);
    }
    const QList<QJsonObject> questions = asMapItems(content.value(QStringLiteral("questions")));
    for (int i = 0; i < questions.size(); ++i) {
        const QJsonObject &question = questions[i];
        const QString key = QString::number(i);
        body->addSpacing(4);
        body->addWidget(prompt(QString(), asText(question.value(QStringLiteral("prompt_de"))), key));
        const std::optional<QJsonObject> result
            = m_results && m_results->contains(key) ? std::optional(m_results->value(key)) : std::nullopt;
        const QJsonArray options = question.value(QStringLiteral("options")).toArray();
        // The answer is the position of the option and not its text, so options must be shown in
        // the order received. With correct_index 2 and chosen_index 0, the third tile is marked
        // correct and the first one wrong.
        for (int o = 0; o < options.size(); ++o) {
            std::function<void()> tap;
            if (!m_locked && m_onAnswer)
                tap = [onAnswer = m_onAnswer, key, o] { onAnswer(key, o); };
            auto *tile = new AnswerTile(asText(options.at(o)),
                lesenTileState(result, "correct_index", "chosen_index", o, m_answers.value(key), LesenValueKind::index),
                tap, true);
            tile->setObjectName(QStringLiteral("lesenTile"));
            body->addWidget(tile);
        }
        body->addWidget(hint(QStringLiteral("questions[%1].hint_fa").arg(i),
            lesenFlag(question.value(QStringLiteral("hint_fa"))), itemLocked(key)));
    }
}

// ---------------------------------------------------------------- LesenExamView

LesenExamView::LesenExamView(QJsonObject detail, bool review, bool embedded, bool fromCache, QWidget *parent)
    : QWidget(parent)
    , m_state(new LesenExamViewState(std::move(detail), review, fromCache, this))
    , m_embedded(embedded)
{
    setObjectName(QStringLiteral("lesenExamView"));
    // Gives the state a widget to attach its error messages to. The state is a child of this view
    // and so does not outlive it.
    m_state->setErrorContext(this);
    auto *outer = new QVBoxLayout(this);
    outer->setContentsMargins(0, 0, 0, 0);
    // An embedded view puts the column straight into its own layout and leaves scrolling to its
    // surroundings. A page of its own gets a scroll area, and m_scroll is tested later to tell
    // whether there is one.
    if (m_embedded) {
        m_host = new QVBoxLayout;
        m_host->setContentsMargins(0, 0, 0, 0);
        outer->addLayout(m_host);
    } else {
        auto *page = new QWidget;
        page->setAutoFillBackground(false);
        auto *centre = new QHBoxLayout(page);
        centre->setContentsMargins(16, 12, 16, 32);
        m_host = new QVBoxLayout;
        m_host->setContentsMargins(0, 0, 0, 0);
        centre->addStretch(0);
        centre->addLayout(m_host, 1);
        centre->addStretch(0);
        m_scroll = new QScrollArea;
        m_scroll->setObjectName(QStringLiteral("lesenScroll"));
        m_scroll->setWidgetResizable(true);
        m_scroll->setFrameShape(QFrame::NoFrame);
        m_scroll->viewport()->setAutoFillBackground(false);
        m_scroll->setWidget(page);
        outer->addWidget(m_scroll);
    }
    // The state emits nothing from its constructor that could be received here, so the first
    // column has to be built by a direct call.
    connect(m_state, &LesenExamViewState::changed, this, &LesenExamView::rebuild);
    rebuild();
}

void LesenExamView::rebuild()
{
    // A score or the offline notice that has just appeared sits at the top: show it there.
    const bool outcome = m_state->graded() || m_state->queued();
    // Keeps the reader's place over a rebuild. At position 480 a tapped answer rebuilds and
    // returns to 480; when the score or notice first appears the position becomes 0, and later
    // rebuilds keep the position again.
    const int scrolled = m_scroll && !(outcome && !m_showedOutcome) ? m_scroll->verticalScrollBar()->value() : 0;
    m_showedOutcome = outcome;
    if (m_content) {
        // Out of the tree at once (a tapped tile is still in its click), deleted later.
        m_host->removeWidget(m_content);
        m_content->hide();
        m_content->setParent(nullptr);
        m_content->deleteLater();
    }
    // The old button belongs to the column that is about to be deleted, and a new one is made only
    // if the state still shows it.
    m_submit = nullptr;
    m_content = new QWidget;
    m_content->setObjectName(QStringLiteral("lesenColumn"));
    if (!m_embedded)
        m_content->setMaximumWidth(760);
    auto *column = new QVBoxLayout(m_content);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(14);
    const Palette &pal = appPalette();
    const LesenExamViewState &s = *m_state;
    const QJsonObject &detail = s.detail();

    QString subtitle = textFor(QStringLiteral("w_lesen_level_prefix")) + QLatin1Char(' ')
        + asText(detail.value(QStringLiteral("level")));
    if (s.review())
        subtitle += QStringLiteral(" - ") + textFor(QStringLiteral("w_lesen_review_subtitle_suffix"));
    column->addWidget(new PageHeader(localizedField(detail, uiLanguageCode()), subtitle));

    if (s.graded()) {
        // The date in an isolate: after Persian words its digits and dashes would run right to left.
        const QString line = s.review() ? textFor(QStringLiteral("w_lesen_submitted_prefix")) + QLatin1Char(' ')
                + QChar(0x2066) + shownDate(detail.value(QStringLiteral("submitted_at"))) + QChar(0x2069)
                                        : textFor(QStringLiteral("w_lesen_result_submitted"));
        // A missing score is shown as 0 instead of reading an empty optional.
        column->addWidget(new ScoreCard(s.correct().value_or(0), s.total().value_or(0), line));
    }
    // If the item could not be stored, the learner has had an error message instead, and this note
    // would promise a later hand-in wrongly.
    if (s.queued() && s.queueStored()) {
        auto *note = new InfoNote(examOfflineNotice());
        note->setObjectName(QStringLiteral("examOfflineNotice"));
        column->addWidget(note);
    }
    if (s.offersStart()) {
        // The callback may come after the view and its state are gone, for instance when the start
        // is answered late, so it holds a guarded pointer and not this.
        QPointer<LesenExamViewState> state(m_state);
        column->addWidget(new ExamStartCard(
            QStringLiteral("exam_pay"),
            QJsonObject {
                { QStringLiteral("exam_type"), QStringLiteral("lesen") }, { QStringLiteral("exam_id"), s.examId() } },
            [state](qint64 id) {
                if (state)
                    state->setAttemptId(id);
            },
            detail.value(QStringLiteral("has_completed_before")) == QJsonValue(true)));
    }
    for (const QJsonObject &task : s.tasks()) {
        const qint64 taskId = asInt(task.value(QStringLiteral("id")));
        QPointer<LesenExamViewState> state(m_state);
        // The card gets copies of the answers and results. The callback adds the task id, which
        // lets the card report just an item key and a value.
        column->addWidget(new LesenTaskCard(task, s.answersFor(taskId), s.resultsFor(taskId), s.isLocked(),
            [state, taskId](const QString &key, const QJsonValue &value) {
                if (state)
                    state->answer(taskId, key, value);
            }));
    }
    if (s.showsSubmit()) {
        QPointer<LesenExamViewState> state(m_state);
        std::function<void()> onPress;
        // An incomplete or running hand-in leaves the action empty, so the button is shown but
        // does nothing.
        if (s.canSubmit())
            onPress = [state] {
                // A QCoro task starts at once and runs on when its Task object goes out of scope,
                // so the result of submit() need not be kept.
                if (state)
                    auto run = state->submit();
            };
        m_submit = new AppButton(
            textFor(s.submitting() ? QStringLiteral("w_lesen_submitting") : QStringLiteral("w_lesen_submit_finish")),
            onPress);
        m_submit->setObjectName(QStringLiteral("lesenSubmit"));
        m_submit->setIconName(QStringLiteral("send")).setExpand(true);
        column->addWidget(m_submit);
        if (!s.fullyAnswered()) {
            QLabel *note = lesenText(examText(QStringLiteral("exam_answer_all")), 12.5, 500, pal.textMuted);
            note->setObjectName(QStringLiteral("examAnswerAll"));
            note->setAlignment(Qt::AlignCenter);
            column->addWidget(note);
        }
    }
    column->addStretch(1);
    m_host->addWidget(m_content);
    m_content->show();
    if (m_scroll) {
        // The page must take its new height first. A scroll bar limits a value to its current
        // range, so restoring the position before that could cut it short.
        m_scroll->widget()->adjustSize();
        m_scroll->verticalScrollBar()->setValue(scrolled);
    }
}
