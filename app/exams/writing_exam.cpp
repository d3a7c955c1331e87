/*
 * Shows a writing exam as one card per task, gathers the answers and hands them in as a single
 * text. Cards report changes through a callback into the view's m_answers, and composeWritingText
 * joins those under marker lines that splitWritingAnswer can cut apart again. The view is in one
 * of three states: no attempt, with locked cards and a start card; an open attempt, with editable
 * cards and a submit button; or submitted, locked again. rebuildTop draws the area above the cards
 * from that state, so it must run after a change. A hand-in goes to the server or, when offline,
 * to the outbox.
 */
#include "exams/writing_exam.h"

#include "api/api_client.h"
#include "api/api_error.h"
#include "state/outbox.h"
#include "state/app_state.h"
#include "core/ui_language_state.h"
#include "ui/learning/quiz_controls/exam_controls.h"
#include "exams/exam_page_parts.h"
#include "exams/exam_start_card.h"
#include "exams/exam_submission.h"
#include "ui/values/exam_text.h"
#include "ui/values/localized_field.h"
#include "exams/submission_histories.h"
#include "ui/kit/app_button.h"
#include "ui/kit/cards.h"
#include "ui/kit/flow_layout.h"
#include "ui/kit/kit_style.h"
#include "ui/kit/navigator.h"
#include "ui/kit/overlays.h"
#include "ui/texts/text_lookup.h"
#include "ui/theme/palette.h"
#include "ui/values/digits.h"
#include "ui/values/json_values.h"

#include <QFontMetrics>
#include <QHBoxLayout>
#include <QJsonArray>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QRegularExpression>
#include <QScrollArea>
#include <QVBoxLayout>

namespace {

const QColor kWritingColor(0xF4, 0x72, 0xB6);


QWidget *borderedBox(QWidget *child)
{
    const Palette &pal = appPalette();
    auto *card = new AppCard(child, QMargins(12, 10, 12, 10), 12);
    card->setColor(pal.surfaceAlt);
    card->setBorderColor(pal.border);
    return card;
}

} // namespace

// Words are runs between white space, so punctuation standing alone counts: "  Guten   Tag !"
// gives 3. Blank text returns early with 0.
int countWords(const QString &text)
{
    static const QRegularExpression space(QStringLiteral("\\s+"));
    const QString trimmed = text.trimmed();
    if (trimmed.isEmpty())
        return 0;
    return int(trimmed.split(space, Qt::SkipEmptyParts).size());
}

// One line per form field in the order of the task, radio choices included. A field without a
// value still gets its line, so for the labels Name and Ort with only Ort filled in, the result is
// "Name: " followed by "Ort: Bonn".
QString formAnswerText(const QList<QJsonObject> &fields, const QHash<QString, QString> &values)
{
    QStringList lines;
    for (const QJsonObject &field : fields)
        lines << asText(field.value(QStringLiteral("label_de"))) + QStringLiteral(": ")
                + values.value(asText(field.value(QStringLiteral("key"))));
    return lines.join(QLatin1Char('\n'));
}

// The marker carries task_number, while the answer is looked up by the task's id: a task with id
// 41 and number 2 answered "Hallo" gives "--- Aufgabe 2 ---" and "Hallo" on the next line. The
// wording must stay in step with writingMarkerPattern(). arg() runs on the marker before the
// answer is appended, so a "%1" typed by the learner stays as it is.
QString composeWritingAnswer(const QJsonObject &task, const QHash<qint64, QString> &answers)
{
    return QStringLiteral("--- Aufgabe %1 ---\n").arg(asInt(task.value(QStringLiteral("task_number"))))
        + answers.value(asInt(task.value(QStringLiteral("id"))));
}

// A task without an answer keeps its marker with nothing below it, so its place in the text is not
// lost. The blank line between parts is trimmed away when the text is split.
QString composeWritingText(const QList<QJsonObject> &tasks, const QHash<qint64, QString> &answers)
{
    QStringList parts;
    for (const QJsonObject &task : tasks)
        parts << composeWritingAnswer(task, answers);
    return parts.join(QStringLiteral("\n\n"));
}

QColor writingCounterColor(int count, int minWords)
{
    // Reaching the minimum is enough: with minWords 30, a count of 29 is muted and 30 is shown in
    // the success colour. The colour is a hint; submit() does not check the length.
    return count < minWords ? appPalette().textMuted : appPalette().success;
}

// ---------------------------------------------------------------- WritingTaskCard

QString WritingTaskCard::instruction(const QString &taskType)
{
    if (taskType == QLatin1String("form_fill"))
        return QStringLiteral("Bitte füllen Sie das Formular aus.");
    if (taskType == QLatin1String("email_reply"))
        return QStringLiteral("Antworten Sie auf die E-Mail.");
    return QStringLiteral("Schreiben Sie einen kurzen Text.");
}

// Builds the card top down: heading, task hint, scenario, then the part for its type. Members are
// initialised in the order the class declares them, so m_task has to be declared ahead of m_taskId
// and m_type, which read it.
WritingTaskCard::WritingTaskCard(QJsonObject task, bool locked, OnChanged onChanged, QWidget *parent)
    : QWidget(parent)
    , m_task(std::move(task))
    , m_taskId(asInt(m_task.value(QStringLiteral("id"))))
    , m_type(asText(m_task.value(QStringLiteral("task_type"))))
    , m_locked(locked)
    , m_onChanged(std::move(onChanged))
{
    setObjectName(QStringLiteral("writingTaskCard"));
    const Palette &pal = appPalette();
    auto *inner = new QWidget;
    auto *col = new QVBoxLayout(inner);
    col->setContentsMargins(0, 0, 0, 0);
    col->setSpacing(10);
    col->addWidget(new TaskHeading(int(asInt(m_task.value(QStringLiteral("task_number")))),
        asText(m_task.value(QStringLiteral("title_de"))), instruction(m_type), kWritingColor));
    col->addWidget(hint(QStringLiteral("task"), examFlag(m_task.value(QStringLiteral("has_task_hint")))), 0,
        Qt::AlignLeading);
    const QJsonObject content = asJsonMapOrEmpty(m_task.value(QStringLiteral("content")));
    auto *body = new QWidget;
    auto *bodyCol = new QVBoxLayout(body);
    bodyCol->setContentsMargins(0, 0, 0, 0);
    bodyCol->setSpacing(8);
    const QString scenario = asText(content.value(QStringLiteral("scenario_de")));
    if (!scenario.isEmpty())
        bodyCol->addWidget(examPlainLabel(scenario, 13.5, 500, pal.textSecondary));
    bodyCol->addWidget(hint(QStringLiteral("scenario_hint_fa"), examFlag(content.value(QStringLiteral("scenario_hint_fa")))));
    if (m_type == QLatin1String("form_fill"))
        addForm(bodyCol, content);
    else if (m_type == QLatin1String("email_reply"))
        addEmailReply(bodyCol, content);
    else
        addShortText(bodyCol, content);
    col->addWidget(new LtrBlock(body));
    auto *lay = new QVBoxLayout(this);
    lay->setContentsMargins(0, 0, 0, 0);
    lay->addWidget(new AppCard(inner, QMargins(16, 16, 16, 16), 18));
}

// Creates a hint label and records it in m_hints, where setLocked() finds it later; a label left
// out of that list would keep its old lock state. The path tells the hint apart within the task,
// such as "questions[0].hint_fa".
QWidget *WritingTaskCard::hint(const QString &path, bool present) const
{
    auto *label = new TaskHintLabel(QStringLiteral("writing"), m_taskId, path, present, m_locked);
    const_cast<WritingTaskCard *>(this)->m_hints << label;
    return label;
}

int WritingTaskCard::minWords() const
{
    return int(asInt(asJsonMapOrEmpty(m_task.value(QStringLiteral("content"))).value(QStringLiteral("min_words"))));
}

// Forms are rebuilt from m_values, free text comes from the editor. For an email reply the starter
// is put in front, so the result is not empty even when nothing has been typed; hasUnsentAnswers()
// therefore looks at the editor instead.
QString WritingTaskCard::answer() const
{
    if (m_type == QLatin1String("form_fill"))
        return formAnswerText(asMapItems(asJsonMapOrEmpty(m_task.value(QStringLiteral("content"))).value(QStringLiteral("fields"))), m_values);
    const QString typed = m_answer ? m_answer->toPlainText() : QString();
    if (m_type == QLatin1String("email_reply"))
        return asText(asJsonMapOrEmpty(m_task.value(QStringLiteral("content"))).value(QStringLiteral("reply_starter")))
            + QLatin1Char('\n') + typed;
    return typed;
}

void WritingTaskCard::changed()
{
    if (m_onChanged)
        m_onChanged(answer());
}

// Switches the card between editable and read-only without losing input: text fields stay and
// change their flag, while radio tiles and hints are rebuilt because they take the lock at
// construction.
void WritingTaskCard::setLocked(bool locked)
{
    if (m_locked == locked)
        return;
    m_locked = locked;
    for (QLineEdit *edit : std::as_const(m_lineEdits))
        edit->setReadOnly(locked);
    if (m_answer)
        m_answer->setReadOnly(locked);
    for (auto it = m_radioHosts.constBegin(); it != m_radioHosts.constEnd(); ++it)
        refreshRadios(it.key());
    // The hints follow the lock: rebuilt in place.
    for (const QPointer<QWidget> &h : std::as_const(m_hints)) {
        auto *old = qobject_cast<TaskHintLabel *>(h.data());
        if (!old || !old->parentWidget() || !old->parentWidget()->layout())
            continue;
        QLayout *host = old->parentWidget()->layout();
        const int at = host->indexOf(old);
        auto *box = qobject_cast<QBoxLayout *>(host);
        if (!box || at < 0)
            continue;
        auto *fresh = new TaskHintLabel(old->examType(), old->taskId(), old->itemPath(), old->hasHint(), locked);
        // Position and alignment are read before the old label leaves the layout; afterwards they
        // could not be recovered. A hint at index 1 is replaced by one at index 1, so the order of
        // the card stays the same.
        const Qt::Alignment align = box->itemAt(at)->alignment();
        box->removeWidget(old);
        old->hide();
        old->deleteLater();
        box->insertWidget(at, fresh, 0, align);
        m_hints.replace(m_hints.indexOf(h), fresh);
    }
}

// Stores the choice, then redraws the tiles so the earlier pick loses its mark, and last reports
// the new answer. m_values must be set first because both later steps read it.
void WritingTaskCard::chooseOption(const QString &key, const QString &option)
{
    if (m_locked)
        return;
    m_values.insert(key, option);
    refreshRadios(key);
    changed();
}

void WritingTaskCard::refreshRadios(const QString &key)
{
    QVBoxLayout *host = m_radioHosts.value(key);
    if (!host)
        return;
    examClearLayout(host);
    QStringList options;
    for (const QJsonObject &field : asMapItems(asJsonMapOrEmpty(m_task.value(QStringLiteral("content"))).value(QStringLiteral("fields")))) {
        if (asText(field.value(QStringLiteral("key"))) == key)
            options = examTextList(field.value(QStringLiteral("options")));
    }
    auto *tiles = new QWidget;
    auto *flow = new FlowLayout(tiles, 8, 8);
    flow->setLeftToRight(true);
    flow->setContentsMargins(0, 0, 0, 0);
    for (const QString &option : options) {
        std::function<void()> tap;
        if (!m_locked)
            tap = [this, key, option] { chooseOption(key, option); };
        // value() returns an empty string for a field not yet answered, so contains() keeps an
        // empty option from looking picked.
        auto *tile = new AnswerTile(option,
            m_values.value(key) == option && m_values.contains(key) ? AnswerTileState::picked : AnswerTileState::none, tap);
        tile->setObjectName(QStringLiteral("writingOption"));
        flow->addWidget(tile);
    }
    host->addWidget(tiles);
}

void WritingTaskCard::addForm(QVBoxLayout *col, const QJsonObject &content)
{
    const Palette &pal = appPalette();
    auto *box = new QWidget;
    auto *boxCol = new QVBoxLayout(box);
    boxCol->setContentsMargins(0, 0, 0, 0);
    boxCol->setSpacing(8);
    boxCol->addWidget(examPlainLabel(asText(content.value(QStringLiteral("form_title"))), 14, 800, pal.accent));
    boxCol->addWidget(hint(QStringLiteral("form_title_hint_fa"), examFlag(content.value(QStringLiteral("form_title_hint_fa")))));
    for (const QJsonObject &field : asMapItems(content.value(QStringLiteral("fields")))) {
        const QString key = asText(field.value(QStringLiteral("key")));
        const QString type = asText(field.value(QStringLiteral("type")));
        boxCol->addWidget(examPlainLabel(asText(field.value(QStringLiteral("label_de"))), 13, 800, pal.text));
        if (type == QLatin1String("radio")) {
            auto *host = new QVBoxLayout;
            host->setContentsMargins(0, 0, 0, 0);
            boxCol->addLayout(host);
            // The host is registered before the first refreshRadios() call, which looks it up and
            // would otherwise draw no tiles.
            m_radioHosts.insert(key, host);
            refreshRadios(key);
            continue;
        }
        auto *edit = new QLineEdit;
        edit->setObjectName(QStringLiteral("writingFormField"));
        edit->setFont(kit::font(14, 500));
        edit->setLayoutDirection(Qt::LeftToRight);
        edit->setReadOnly(m_locked);
        if (type == QLatin1String("date")) {
            edit->setPlaceholderText(QStringLiteral("TT.MM.JJJJ"));
            edit->setInputMethodHints(Qt::ImhPreferNumbers);
        }
        connect(edit, &QLineEdit::textChanged, this, [this, key](const QString &text) {
            m_values.insert(key, text);
            changed();
        });
        m_lineEdits.insert(key, edit);
        boxCol->addWidget(edit);
    }
    col->addWidget(borderedBox(box));
}

QWidget *WritingTaskCard::messageBox(const QJsonObject &message) const
{
    const Palette &pal = appPalette();
    auto *box = new QWidget;
    auto *boxCol = new QVBoxLayout(box);
    boxCol->setContentsMargins(0, 0, 0, 0);
    boxCol->setSpacing(4);
    boxCol->addWidget(examPlainLabel(asText(message.value(QStringLiteral("from"))), 12, 500, pal.textMuted));
    boxCol->addWidget(examPlainLabel(asText(message.value(QStringLiteral("subject"))), 14, 800, pal.accent));
    boxCol->addWidget(examPlainLabel(asText(message.value(QStringLiteral("body"))), 13.5, 400, pal.text));
    return borderedBox(box);
}

// The starter is shown as a label above the editor and is not part of its text, so it adds nothing
// to the word count; answer() puts it in front again.
void WritingTaskCard::addAnswerField(QVBoxLayout *col, const std::optional<QString> &starter)
{
    const Palette &pal = appPalette();
    auto *box = new QWidget;
    auto *boxCol = new QVBoxLayout(box);
    boxCol->setContentsMargins(0, 0, 0, 0);
    boxCol->setSpacing(6);
    if (starter)
        boxCol->addWidget(examPlainLabel(*starter, 13.5, 500, pal.textMuted));
    m_answer = new QPlainTextEdit;
    m_answer->setObjectName(QStringLiteral("writingAnswer"));
    m_answer->setFont(kit::font(14, 500));
    m_answer->setLayoutDirection(Qt::LeftToRight);
    m_answer->setFrameShape(QFrame::NoFrame);
    m_answer->setReadOnly(m_locked);
    m_answer->setTabChangesFocus(true);
    const int line = QFontMetrics(m_answer->font()).lineSpacing();
    // Room for about 6 to 14 lines: at a line spacing of 20 the editor is between 132 and 292
    // pixels high and scrolls beyond that.
    m_answer->setMinimumHeight(line * 6 + 12);
    m_answer->setMaximumHeight(line * 14 + 12);
    connect(m_answer, &QPlainTextEdit::textChanged, this, [this] {
        m_wordCount = countWords(m_answer->toPlainText());
        if (m_counter) {
            m_counter->setText(localizeDigits(m_wordCount) + QStringLiteral(" / ") + localizeDigits(minWords())
                + QStringLiteral(" Wörter"));
            QPalette p = m_counter->palette();
            p.setColor(QPalette::WindowText, writingCounterColor(m_wordCount, minWords()));
            m_counter->setPalette(p);
        }
        changed();
    });
    boxCol->addWidget(m_answer);
    col->addWidget(borderedBox(box));
    m_counter = kit::label(localizeDigits(0) + QStringLiteral(" / ") + localizeDigits(minWords())
            + QStringLiteral(" Wörter"),
        12.5, 700, writingCounterColor(0, minWords()));
    m_counter->setObjectName(QStringLiteral("writingCounter"));
    col->addWidget(m_counter, 0, Qt::AlignTrailing);
}

void WritingTaskCard::addEmailReply(QVBoxLayout *col, const QJsonObject &content)
{
    const Palette &pal = appPalette();
    col->addWidget(messageBox(asJsonMapOrEmpty(content.value(QStringLiteral("received_email")))));
    col->addWidget(hint(QStringLiteral("email_hint_fa"), examFlag(content.value(QStringLiteral("email_hint_fa")))));
    col->addWidget(examPlainLabel(QStringLiteral("Beantworten Sie:"), 13.5, 800, pal.text));
    const QList<QJsonObject> questions = asMapItems(content.value(QStringLiteral("questions")));
    for (int j = 0; j < questions.size(); ++j) {
        col->addWidget(examPlainLabel(QStringLiteral("• ") + asText(questions[j].value(QStringLiteral("question_de"))),
            13.5, 500, pal.textSecondary));
        col->addWidget(hint(QStringLiteral("questions[%1].hint_fa").arg(j), examFlag(questions[j].value(QStringLiteral("hint_fa")))));
    }
    addAnswerField(col, asText(content.value(QStringLiteral("reply_starter"))));
}

void WritingTaskCard::addShortText(QVBoxLayout *col, const QJsonObject &content)
{
    const Palette &pal = appPalette();
    if (content.value(QStringLiteral("reference_message")).isObject())
        col->addWidget(messageBox(content.value(QStringLiteral("reference_message")).toObject()));
    const QStringList points = examTextList(content.value(QStringLiteral("leitpunkte_de")));
    if (!points.isEmpty()) {
        col->addWidget(examPlainLabel(QStringLiteral("Punkte:"), 13.5, 800, pal.text));
        for (const QString &point : points)
            col->addWidget(examPlainLabel(QStringLiteral("• ") + point, 13.5, 500, pal.textSecondary));
    }
    const QString recipient = asText(content.value(QStringLiteral("recipient_note_de")));
    if (!recipient.isEmpty())
        col->addWidget(examPlainLabel(recipient, 13, 600, examHintColor()));
    // No starter here: answer() returns the typed text alone for this type, and the two must
    // agree.
    addAnswerField(col, std::nullopt);
    const QString closing = asText(content.value(QStringLiteral("closing_note_de")));
    if (!closing.isEmpty())
        col->addWidget(examPlainLabel(closing, 12, 500, pal.textMuted));
}

// ---------------------------------------------------------------- WritingExamView

WritingExamView::WritingExamView(QJsonObject detail, bool embedded, bool fromCache, QWidget *parent)
    : QWidget(parent)
    , m_detail(std::move(detail))
    , m_embedded(embedded)
{
    setObjectName(QStringLiteral("writingExamView"));
    m_tasks = asMapItems(m_detail.value(QStringLiteral("tasks")));
    m_attemptId = initialAttemptId(m_detail, false, fromCache, QStringLiteral("active_submission_id"));
    // The account signed in when the attempt is resumed here is kept as its owner, so a hand-in
    // queued later goes under the name of the one who wrote it.
    if (m_attemptId)
        m_owner = Outbox::instance().currentOwner();
    auto *outer = new QVBoxLayout(this);
    outer->setContentsMargins(0, 0, 0, 0);
    QVBoxLayout *column = nullptr;
    if (m_embedded) {
        column = new QVBoxLayout;
        column->setContentsMargins(0, 0, 0, 0);
        column->setSpacing(12);
        outer->addLayout(column);
    } else {
        outer->addWidget(examScrollColumn(&column, QStringLiteral("writingScroll")));
    }
    column->addWidget(new PageHeader(localizedField(m_detail, uiLanguageCode()),
        textFor(QStringLiteral("w_writing_level_prefix")) + QLatin1Char(' ')
            + asText(m_detail.value(QStringLiteral("level")))));
    // A layout of its own, so rebuildTop() can clear and refill it without touching the cards and
    // what has been typed in them.
    m_top = new QVBoxLayout;
    m_top->setContentsMargins(0, 0, 0, 0);
    column->addLayout(m_top);
    for (const QJsonObject &task : m_tasks) {
        const qint64 taskId = asInt(task.value(QStringLiteral("id")));
        // Cards start locked without an attempt. The callback stores the latest full answer under
        // the task id, the same key composeWritingAnswer() looks up; an untouched card leaves no
        // entry.
        auto *card = new WritingTaskCard(task, !m_attemptId, [this, taskId](const QString &answer) {
            m_answers.insert(taskId, answer);
        });
        m_cards << card;
        column->addWidget(card);
    }
    if (!m_embedded)
        column->addStretch(1);
    rebuildTop();
}

qint64 WritingExamView::examId() const
{
    return asInt(m_detail.value(QStringLiteral("id")));
}

// Cards with an editor count as typed in when the text is more than white space. A form has no
// editor, so an entry in m_answers stands for it, and that appears with the first change of a
// field.
bool WritingExamView::hasUnsentAnswers() const
{
    if (m_submitted)
        return false;
    for (const WritingTaskCard *card : m_cards) {
        const bool typed = card->answerField() ? !card->answerField()->toPlainText().trimmed().isEmpty()
                                               : m_answers.contains(card->taskId());
        if (typed)
            return true;
    }
    return false;
}

QString WritingExamView::composedText() const
{
    return composeWritingText(m_tasks, m_answers);
}

// Called once the start card has opened an attempt. The owner is taken at the same moment, the
// cards are unlocked, and rebuildTop() comes last to put the submit button where the start card
// was.
void WritingExamView::setAttemptId(qint64 attemptId)
{
    m_attemptId = attemptId;
    m_owner = Outbox::instance().currentOwner();
    for (WritingTaskCard *card : m_cards)
        card->setLocked(false);
    rebuildTop();
}

// Refills the area above the cards for the present state. Submitted is tested before the missing
// attempt and the running request, so the success card wins as soon as m_submitted is set, even
// with m_submitting still true.
void WritingExamView::rebuildTop()
{
    examClearLayout(m_top);
    m_submit = nullptr;
    const Palette &pal = appPalette();
    QPointer<WritingExamView> self(this);
    if (m_submitted) {
        auto *inner = new QWidget;
        auto *col = new QVBoxLayout(inner);
        col->setSpacing(8);
        auto *row = new QHBoxLayout;
        row->addWidget(new IconView(QStringLiteral("check_circle"), pal.success, 28), 0, Qt::AlignTop);
        auto *texts = new QVBoxLayout;
        texts->addWidget(examPlainLabel(textFor(QStringLiteral("w_writing_submitted_title")), 16, 900, pal.success));
        texts->addWidget(examPlainLabel(textFor(QStringLiteral("w_writing_submitted_subtitle")), 13, 500, pal.textMuted));
        row->addLayout(texts, 1);
        col->addLayout(row);
        auto *history = examReplacingButton(
            this, textFor(QStringLiteral("w_writing_history_link")), [] { return new WritingHistoryPage; });
        history->setObjectName(QStringLiteral("writingViewHistory"));
        col->addWidget(history, 0, Qt::AlignLeading);
        AppCard *card = examSuccessCard(inner, QMargins(16, 16, 16, 16));
        card->setObjectName(QStringLiteral("writingSubmittedCard"));
        m_top->addWidget(card);
        return;
    }
    if (!m_attemptId) {
        m_top->addWidget(new ExamStartCard(
            QStringLiteral("writing_pay"), QJsonObject { { QStringLiteral("topic_id"), examId() } },
            [self](qint64 id) {
                if (self)
                    self->setAttemptId(id);
            },
            m_detail.value(QStringLiteral("has_completed_before")) == QJsonValue(true)));
        return;
    }
    std::function<void()> onPress;
    // No handler while a request runs, which keeps the button from sending the same text twice;
    // submit() has its own test too.
    if (!m_submitting)
        onPress = [self] {
            if (self)
                auto run = self->submit();
        };
    m_submit = new AppButton(
        textFor(m_submitting ? QStringLiteral("w_writing_submitting") : QStringLiteral("w_writing_submit_final_btn")),
        onPress);
    m_submit->setObjectName(QStringLiteral("writingSubmit"));
    m_submit->setIconName(QStringLiteral("send")).setExpand(true);
    m_submit->setLoading(m_submitting);
    m_top->addWidget(m_submit);
}

// Hands the composed text in. The order of the checks after the request matters: first whether the
// view still exists, then offline, which queues under the stored owner, then a change of account,
// and last success or error.
QCoro::Task<void> WritingExamView::submit()
{
    if (m_submitting || m_submitted || !m_attemptId)
        co_return;
    QPointer<WritingExamView> self(this);
    m_submitting = true;
    rebuildTop();
    const QString text = composedText();
    // A negative id stands for an attempt opened offline; there is no server attempt to post to,
    // so the text goes straight to the queue.
    if (*m_attemptId < 0) {
        co_await queueLater(text);
        if (self) {
            m_submitting = false;
            rebuildTop();
        }
        co_return;
    }
    const QJsonObject body { { QStringLiteral("submission_id"), *m_attemptId }, { QStringLiteral("text_answer"), text } };
    // Taken before the request so that isCurrent() can tell afterwards whether the signed-in
    // learner has changed in between.
    const quint64 generation = readAppState().generation();
    std::exception_ptr failure;
    bool offline = false;
    try {
        co_await ApiClient::instance().post(QStringLiteral("writing_submit"), body);
    } catch (const ApiError &e) {
        // co_await is not allowed inside a catch block, so the handlers just record what happened
        // and the queueing follows after them.
        offline = e.isOffline();
        failure = std::current_exception();
    } catch (...) {
        failure = std::current_exception();
    }
    if (!self)
        co_return;
    if (offline) {
        // Queued under the writer's own name, whoever is signed in now.
        co_await queueLater(text);
        if (!self)
            co_return;
    } else if (!readAppState().isCurrent(generation)) {
        // Another learner signed in meanwhile: this page no longer speaks for the one who wrote.
        m_submitting = false;
        rebuildTop();
        co_return;
    } else if (!failure) {
        m_submitted = true;
    } else {
        showExamError(this, failure);
    }
    m_submitting = false;
    // Submitted cards are locked; after an error they stay editable with their text, so the
    // hand-in can be tried again.
    for (WritingTaskCard *card : m_cards)
        card->setLocked(m_submitted || !m_attemptId);
    rebuildTop();
}

// Stores the hand-in for sending later and marks the exam as submitted. It leaves m_submitting
// alone; submit() resets that when this returns.
QCoro::Task<void> WritingExamView::queueLater(QString text)
{
    QPointer<WritingExamView> self(this);
    // The submission id is written as 0 here; the server's id travels separately in attempt, or
    // does not exist yet.
    const QJsonArray steps { examPostStep(QStringLiteral("writing_submit"),
        QJsonObject { { QStringLiteral("submission_id"), 0 }, { QStringLiteral("text_answer"), text } }) };
    // With the attempt open on the server the replay hands in to it; only an attempt opened
    // offline is opened by the replay.
    std::optional<qint64> attempt;
    std::optional<QJsonObject> payBody;
    std::optional<QString> payEndpoint;
    // With id 57, attempt holds 57 and both pay values stay empty; with id -3, attempt is empty
    // and the pay step with topic_id goes along so that a server attempt can be opened.
    if (m_attemptId && *m_attemptId > 0) {
        attempt = *m_attemptId;
    } else {
        payBody = QJsonObject { { QStringLiteral("topic_id"), examId() } };
        payEndpoint = QStringLiteral("writing_pay");
    }
    const bool stored = co_await submitExamLater(
        Outbox::instance(), examId(), QStringLiteral("writing"), steps, payBody, payEndpoint, attempt, m_owner);
    if (!self)
        co_return;
    // Queued either way (in memory at least), so it is locked against a second hand-in; the
    // offline toast only when the queue reached the disk.
    m_submitted = true;
    for (WritingTaskCard *card : m_cards)
        card->setLocked(true);
    showToast(this, stored ? examSavedOfflineToast() : textFor(QStringLiteral("error_generic")), !stored);
    rebuildTop();
}

// ---------------------------------------------------------------- leaving

QCoro::Task<void> leaveWritingPage(QPointer<QWidget> page)
{
    if (!page)
        co_return;
    bool unsent = false;
    // Looks at writing views at any depth below the page, since a view can be embedded in a larger
    // one. One unsent answer is enough to ask; after a hand-in, sent or queued, a view reports
    // none.
    for (WritingExamView *view : page->findChildren<WritingExamView *>())
        unsent = unsent || view->hasUnsentAnswers();
    if (unsent) {
        const bool leave = co_await confirmDialog(page, textFor(QStringLiteral("einb_leave_title")),
            textFor(QStringLiteral("einb_leave_body")), true, textFor(QStringLiteral("einb_leave")));
        // The page can be gone by the time the dialog is answered, so it is tested again along
        // with the answer.
        if (!leave || !page)
            co_return;
    }
    if (auto *stack = PageStack::of(page))
        stack->closePage(page);
}
