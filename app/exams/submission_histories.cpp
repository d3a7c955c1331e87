/*
 * Lists a learner's past speaking and writing submissions with the teacher's feedback on them. A
 * page passes an API action and a skill string to one shared loader, which fetches the records and
 * builds a card for each. Before drawing, the card turns the JSON into blocks: speaking takes one
 * per recording, writing cuts the answer text at its task markers. Feedback is matched to the
 * blocks by task, and what matches none is kept in a remainder shown at the bottom. The skill
 * string selects the branch, the text keys and part of the object names, so it has to agree with
 * the action.
 */
#include "exams/submission_histories.h"

#include "api/api_client.h"
#include "exams/exam_audio.h"
#include "exams/exam_page_parts.h"
#include "ui/values/exam_text.h"
#include "ui/values/localized_field.h"
#include "core/ui_language_state.h"
#include "ui/kit/app_button.h"
#include "ui/kit/cards.h"
#include "ui/kit/elements.h"
#include "ui/kit/future_loader.h"
#include "ui/kit/kit_style.h"
#include "ui/texts/text_lookup.h"
#include "ui/theme/palette.h"
#include "ui/values/json_values.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QScrollArea>
#include <QSet>
#include <QVBoxLayout>

// ---------------------------------------------------------------- splitting

const QRegularExpression &writingMarkerPattern()
{
    // Static, so the expression is built once and later calls share it. At least one space is
    // needed between the word and the digits, while the spaces next to the dashes are optional:
    // "---Aufgabe 2---" matches, "--- Aufgabe2 ---" does not. Group 1 holds the digits that
    // taskNumberOfMarker reads.
    static const QRegularExpression re(QStringLiteral("---\\s*Aufgabe\\s+(\\d+)\\s*---"));
    return re;
}

qint64 taskNumberOfMarker(const QRegularExpressionMatch &match)
{
    // The pattern admits digits alone, so the number is never negative; toLongLong gives 0 if they
    // overflow 64 bits.
    return match.captured(1).toLongLong();
}

// Cuts the answer into one part per marker, in text order; a repeated number gives a second part.
// Without markers the list is empty, which writingSubmissionBlocks takes as the sign to show the
// answer whole. Text ahead of the first marker belongs to no part.
QList<WritingAnswerPart> splitWritingAnswer(const QString &answer)
{
    // The markers are collected first because a part ends where the following marker starts, which
    // is not known while standing on its own marker.
    QList<QRegularExpressionMatch> markers;
    auto it = writingMarkerPattern().globalMatch(answer);
    while (it.hasNext())
        markers << it.next();
    QList<WritingAnswerPart> parts;
    for (qsizetype i = 0; i < markers.size(); ++i) {
        // For "--- Aufgabe 1 ---\nHallo\n--- Aufgabe 2 ---\nTag" the first marker ends at 17 and
        // the second starts at 24, so part 1 is the 7 characters between, trimmed to "Hallo". The
        // last part runs to the end of the answer.
        const qsizetype from = markers[i].capturedEnd(0);
        const qsizetype to = i + 1 < markers.size() ? markers[i + 1].capturedStart(0) : answer.size();
        parts << WritingAnswerPart { taskNumberOfMarker(markers[i]), answer.mid(from, to - from).trimmed() };
    }
    return parts;
}

// ---------------------------------------------------------------- blocks

namespace {

// Feedback records by a key (task_id or task_number), -1 when the record has none.
QList<QJsonObject> feedbackOf(const QJsonObject &submission)
{
    return asMapItems(submission.value(QStringLiteral("feedback")));
}

// Keeps the records in their given order. The key is task_id for speaking and task_number for
// writing.
QList<QJsonObject> feedbackFor(const QList<QJsonObject> &feedback, const char *key, qint64 value)
{
    QList<QJsonObject> out;
    for (const QJsonObject &f : feedback) {
        if (asInt(f.value(QLatin1String(key)), -1) == value)
            out << f;
    }
    return out;
}

// The complement of feedbackFor over all shown tasks: given the same key and the set of values
// used for blocks, the two together cover the whole list. A record without the key counts as -1
// and so ends up here unless -1 was itself shown.
QList<QJsonObject> feedbackOutside(const QList<QJsonObject> &feedback, const char *key, const QSet<qint64> &shown)
{
    QList<QJsonObject> out;
    for (const QJsonObject &f : feedback) {
        if (!shown.contains(asInt(f.value(QLatin1String(key)), -1)))
            out << f;
    }
    return out;
}

} // namespace

// Makes one block per recording, in the order received. Feedback is matched on task_id, while
// task_number serves just for the label. Two recordings of one task both carry that task's
// feedback.
SubmissionBlocks sprechenSubmissionBlocks(const QJsonObject &submission)
{
    SubmissionBlocks out;
    const QList<QJsonObject> feedback = feedbackOf(submission);
    QSet<qint64> shown;
    for (const QJsonObject &rec : asMapItems(submission.value(QStringLiteral("recordings")))) {
        const qint64 taskId = asInt(rec.value(QStringLiteral("task_id")));
        shown.insert(taskId);
        SubmissionBlock block;
        block.taskNumber = asInt(rec.value(QStringLiteral("task_number")));
        block.audioUrl = asText(rec.value(QStringLiteral("audio_url")));
        block.feedback = feedbackFor(feedback, "task_id", taskId);
        out.blocks << block;
    }
    out.remaining = feedbackOutside(feedback, "task_id", shown);
    return out;
}

// Matches on task_number, since the markers in the text carry numbers and no ids. With markers 1
// and 2 and feedback for 2 and 3, the first record goes to block 2 and the second to the
// remainder. An empty or unmarked answer gives no blocks, so all its feedback stays in the
// remainder.
SubmissionBlocks writingSubmissionBlocks(const QJsonObject &submission)
{
    SubmissionBlocks out;
    const QList<QJsonObject> feedback = feedbackOf(submission);
    const QString answer = asText(submission.value(QStringLiteral("text_answer")));
    QSet<qint64> shown;
    if (!answer.isEmpty()) {
        const QList<WritingAnswerPart> parts = splitWritingAnswer(answer);
        if (parts.isEmpty())
            out.wholeAnswer = answer;
        for (const WritingAnswerPart &part : parts) {
            shown.insert(part.taskNumber);
            SubmissionBlock block;
            block.taskNumber = part.taskNumber;
            block.text = part.text;
            block.feedback = feedbackFor(feedback, "task_number", part.taskNumber);
            out.blocks << block;
        }
    }
    out.remaining = feedbackOutside(feedback, "task_number", shown);
    return out;
}

// ---------------------------------------------------------------- feedback

QString teacherFeedbackHeading(const QJsonObject &record)
{
    QString line = textFor(QStringLiteral("w_writing_teacher_feedback_label"));
    const QString reviewer = asText(record.value(QStringLiteral("reviewer_name")));
    // The separator is added together with the name, so a record without a reviewer reads "label ·
    // date" with no gap.
    if (!reviewer.isEmpty())
        line += QStringLiteral(" · ") + reviewer;
    line += QStringLiteral(" · ") + shownDate(record.value(QStringLiteral("created_at")));
    return line;
}

// Text and audio are independent: a record may show both, one or just the heading, and m_text and
// m_audio record which were built.
TeacherFeedbackView::TeacherFeedbackView(const QJsonObject &record, QWidget *parent)
    : QWidget(parent)
    , m_heading(teacherFeedbackHeading(record))
{
    setObjectName(QStringLiteral("teacherFeedback"));
    const Palette &pal = appPalette();
    auto *inner = new QWidget;
    auto *col = new QVBoxLayout(inner);
    col->setContentsMargins(0, 0, 0, 0);
    col->setSpacing(8);
    auto *head = new QHBoxLayout;
    head->setSpacing(6);
    head->addWidget(new IconView(QStringLiteral("school"), pal.success, 18), 0, Qt::AlignTop);
    QLabel *headLabel = examPlainLabel(m_heading, 13, 800, pal.success);
    headLabel->setObjectName(QStringLiteral("feedbackHeading"));
    head->addWidget(headLabel, 1);
    col->addLayout(head);
    const QString text = asText(record.value(QStringLiteral("feedback_text")));
    if (!text.isEmpty()) {
        m_text = true;
        QLabel *body = examPlainLabel(text, 13.5, 500, pal.text);
        body->setObjectName(QStringLiteral("feedbackText"));
        col->addWidget(body);
    }
    const QString audio = asText(record.value(QStringLiteral("feedback_audio_url")));
    if (!audio.isEmpty()) {
        m_audio = true;
        col->addWidget(new ExamAudioButton(audio, std::nullopt, examText(QStringLiteral("exam_play_feedback"))), 0,
            Qt::AlignLeading);
    }
    auto *card = new AppCard(inner, QMargins(12, 10, 12, 10), 12);
    card->setColor(kit::blend(kit::alpha(pal.success, 0.07), pal.surface));
    card->setBorderColor(kit::alpha(pal.success, 0.30));
    auto *lay = new QVBoxLayout(this);
    lay->setContentsMargins(0, 0, 0, 0);
    lay->addWidget(card);
}

// ---------------------------------------------------------------- pages

namespace {

// The action is taken by value because the coroutine suspends at co_await; a reference could
// outlive the caller's string by the time it resumes.
QCoro::Task<QList<QJsonObject>> historyLoad(QString action)
{
    const ApiReply reply = co_await ApiClient::instance().getReply(action, ApiQuery {});
    co_return asMapItems(reply.data);
}

QWidget *answerBox(const QString &text)
{
    const Palette &pal = appPalette();
    QLabel *label = examPlainLabel(text, 13.5, 500, pal.text);
    label->setObjectName(QStringLiteral("writingAnswerText"));
    label->setTextInteractionFlags(Qt::TextSelectableByMouse);
    auto *card = new AppCard(new LtrBlock(label), QMargins(12, 10, 12, 10), 12);
    card->setColor(kit::blend(examFaintFill(), pal.surface));
    card->setBorderColor(Qt::transparent);
    return card;
}

// Stacks title, status, date and blocks, then the unsplit answer and the unmatched feedback. Any
// skill other than "sprechen" is handled as writing.
QWidget *submissionCard(const QJsonObject &sub, const QString &skill)
{
    const Palette &pal = appPalette();
    auto *inner = new QWidget;
    auto *col = new QVBoxLayout(inner);
    col->setContentsMargins(0, 0, 0, 0);
    col->setSpacing(8);

    auto *titleRow = new QHBoxLayout;
    titleRow->setSpacing(8);
    auto *titles = new QVBoxLayout;
    titles->setSpacing(2);
    QLabel *title = examStartLabel(localizedField(sub, uiLanguageCode()), 15, 800, pal.text);
    title->setObjectName(QStringLiteral("submissionTitle"));
    titles->addWidget(title);
    const QString de = asText(sub.value(QStringLiteral("title_de")));
    // The German title is a second line for learners using another language; in a German interface
    // it would just repeat the title.
    if (uiLanguageCode() != QLatin1String("de") && !de.isEmpty()) {
        QLabel *german = examPlainLabel(de, 12.5, 500, pal.textMuted);
        german->setObjectName(QStringLiteral("submissionTitleDe"));
        titles->addWidget(new LtrBlock(german));
    }
    titleRow->addLayout(titles, 1);
    const QString status = asText(sub.value(QStringLiteral("status")));
    // The key is put together from skill and status: status S of a writing submission looks up
    // "w_writing_status_S". A new status therefore needs its own text for both skills.
    auto *pill = new StatPill(textFor(QStringLiteral("w_") + skill + QStringLiteral("_status_") + status),
        examStatusColor(status));
    pill->setObjectName(QStringLiteral("submissionStatus"));
    titleRow->addWidget(pill, 0, Qt::AlignTop);
    col->addLayout(titleRow);
    // Tests for the key, not its value, so a null date still reaches shownDate.
    if (sub.contains(QStringLiteral("submitted_at"))) {
        QLabel *date = examPlainLabel(shownDate(sub.value(QStringLiteral("submitted_at"))), 12, 500, pal.textMuted);
        date->setObjectName(QStringLiteral("submissionDate"));
        col->addWidget(date);
    }

    const bool speaking = skill == QLatin1String("sprechen");
    const SubmissionBlocks blocks = speaking ? sprechenSubmissionBlocks(sub) : writingSubmissionBlocks(sub);
    // The task label appears even when the block has no audio or text, so the feedback below it
    // still has its heading.
    for (const SubmissionBlock &block : blocks.blocks) {
        QLabel *label = kit::label(examTaskLabel(block.taskNumber), 12, 800, pal.textMuted);
        label->setObjectName(QStringLiteral("submissionTaskLabel"));
        col->addWidget(label);
        if (speaking && !block.audioUrl.isEmpty())
            col->addWidget(new ExamAudioButton(block.audioUrl), 0, Qt::AlignLeading);
        if (!speaking && !block.text.isEmpty())
            col->addWidget(answerBox(block.text));
        for (const QJsonObject &f : block.feedback)
            col->addWidget(new TeacherFeedbackView(f));
    }
    if (!blocks.wholeAnswer.isEmpty())
        col->addWidget(answerBox(blocks.wholeAnswer));
    for (const QJsonObject &f : blocks.remaining)
        col->addWidget(new TeacherFeedbackView(f));

    auto *card = new AppCard(inner, QMargins(16, 14, 16, 14), 18);
    card->setObjectName(QStringLiteral("submissionCard"));
    return card;
}

// Both lambdas capture their strings by copy, because they are stored in std::function objects
// that can run after this call has returned and its reference parameters are gone.
LoaderView *historyLoader(const QString &action, const QString &skill)
{
    std::function<QCoro::Task<QList<QJsonObject>>()> load = [action] { return historyLoad(action); };
    std::function<QWidget *(const QList<QJsonObject> &, std::function<void()>)> build
        = [skill](const QList<QJsonObject> &items, std::function<void()>) -> QWidget * {
        QVBoxLayout *col = nullptr;
        QScrollArea *scroll = examScrollColumn(&col, skill + QStringLiteral("HistoryScroll"));
        const bool speaking = skill == QLatin1String("sprechen");
        col->addWidget(new PageHeader(textFor(QStringLiteral("w_") + skill + QStringLiteral("_history_title"))));
        if (items.isEmpty()) {
            // A QPointer turns null when the scroll area is destroyed, so a late click does
            // nothing instead of using a dead widget.
            QPointer<QScrollArea> self(scroll);
            auto *back = new AppButton(textFor(QStringLiteral("w_") + skill + QStringLiteral("_start_cta")), [self] {
                if (self)
                    examCloseEnclosingPage(self);
            });
            back->setObjectName(QStringLiteral("historyStartCta"));
            auto *panel = new MessagePanel(speaking ? QStringLiteral("mic") : QStringLiteral("edit_note"),
                textFor(QStringLiteral("w_") + skill + QStringLiteral("_history_empty_title")), QString(), back);
            panel->setObjectName(QStringLiteral("historyEmpty"));
            col->addWidget(panel);
        }
        for (const QJsonObject &sub : items)
            col->addWidget(submissionCard(sub, skill));
        // The stretch takes the spare height, keeping a short list at the top.
        col->addStretch(1);
        return scroll;
    };
    return makeAsyncLoader<QList<QJsonObject>>(std::move(load), std::move(build));
}

} // namespace

// The loader is created as an argument to the base constructor, before the page itself exists, so
// it is fetched back through body() afterwards. The cast leaves m_loader null if the body is not a
// LoaderView.
SprechenHistoryPage::SprechenHistoryPage(QWidget *parent)
    : ExamPageFrame(examText(QStringLiteral("exam_sprechen_history")),
        historyLoader(QStringLiteral("sprechen_my_submissions"), QStringLiteral("sprechen")), parent)
{
    setObjectName(QStringLiteral("sprechenHistoryPage"));
    m_loader = qobject_cast<LoaderView *>(body());
}

// Differs from the speaking page in its strings alone: "writing" sends the records through the
// marker splitting and prefixes the text keys.
WritingHistoryPage::WritingHistoryPage(QWidget *parent)
    : ExamPageFrame(examText(QStringLiteral("exam_writing_history")),
        historyLoader(QStringLiteral("writing_my_submissions"), QStringLiteral("writing")), parent)
{
    setObjectName(QStringLiteral("writingHistoryPage"));
    m_loader = qobject_cast<LoaderView *>(body());
}
