/*
 * Turns a submission's JSON into a review card where a teacher reads what a learner handed in and
 * sends feedback on it. Plain functions first sort the feedback and cut the submission into a
 * ReviewPlan, then buildReview makes the widgets from that plan. SubmissionLoader fetches the
 * submission through its state, rebuilds on the state's changed signal and gives the builder a
 * reload callback, which is passed on to the feedback forms so that the submission can be fetched
 * again. The speaking and writing pages differ in the list they ask for, the plan function and the
 * text keys.
 */
#include "teacher/submission_review_pages.h"

#include "api/api_client.h"
#include "core/ui_language_state.h"
#include "exams/exams_pages.h"
#include "teacher/dash_controls.h"
#include "ui/kit/cards.h"
#include "ui/kit/elements.h"
#include "ui/kit/error_views.h"
#include "ui/kit/kit_style.h"
#include "ui/learning/quiz_controls/recording_chip.h"
#include "ui/texts/text_lookup.h"
#include "ui/theme/palette.h"
#include "ui/values/exam_text.h"
#include "ui/values/json_values.h"
#include "ui/values/server_time.h"

#include <QFrame>
#include <QHBoxLayout>
#include <QLabel>
#include <QVBoxLayout>

// ---------------------------------------------------------------- rules

std::optional<qint64> reviewTaskId(const QJsonValue &value)
{
    // An unreadable value comes out of asInt as 0, so one comparison covers that case and a real
    // 0.
    const qint64 id = asInt(value);
    if (id == 0)
        return std::nullopt;
    return id;
}

namespace {

// The key a feedback record is grouped under.
std::optional<qint64> feedbackTaskKey(const QJsonObject &feedback)
{
    // A present but unreadable task_id gives the key 0, not none, which keeps such a record apart
    // from feedback that has no task_id. reviewTaskId folds 0 into none, so the two readings are
    // not interchangeable.
    const QJsonValue v = feedback.value(QStringLiteral("task_id"));
    if (v.isUndefined() || v.isNull())
        return std::nullopt;
    return asInt(v);
}

// Keeps the records whose key belongs to no section, in server order. The comparison is between
// optionals, so none equals none: once one section without a task id is in shown, feedback without
// task_id counts as placed.
QList<QJsonObject> generalFeedback(const QList<QJsonObject> &feedback, const QList<std::optional<qint64>> &shown)
{
    QList<QJsonObject> out;
    for (const QJsonObject &f : feedback)
        if (!shown.contains(feedbackTaskKey(f)))
            out << f;
    return out;
}

// The plan for a submission that cannot be cut into tasks. It has one section even when there is
// no feedback, because the section is what brings the form onto the card. Here general stays
// empty, since the section already holds every record.
ReviewPlan untasked(const QList<QJsonObject> &feedback)
{
    ReviewPlan plan;
    ReviewSection section;
    section.previous = feedback;
    plan.sections << section;
    return plan;
}

} // namespace

FeedbackGroups groupFeedbackByTask(const QList<QJsonObject> &feedback)
{
    FeedbackGroups groups;
    // QMap's operator[] creates an empty list for a new key, so the first record of a task needs
    // no special case.
    for (const QJsonObject &f : feedback)
        groups[feedbackTaskKey(f)] << f;
    return groups;
}

// Makes one section per recording. With recordings for task 5 and for no task, and feedback on 5,
// on 9 and on none, the first section gets the feedback on 5, the second gets the one without a
// task, and the feedback on 9 goes to general.
ReviewPlan speakingReviewPlan(const QJsonObject &submission)
{
    const QList<QJsonObject> feedback = asMapList(submission.value(QStringLiteral("feedback")));
    const QList<QJsonObject> recordings = asMapList(submission.value(QStringLiteral("recordings")));
    if (recordings.isEmpty())
        return untasked(feedback);
    const FeedbackGroups groups = groupFeedbackByTask(feedback);
    ReviewPlan plan;
    plan.hasTasks = true;
    QList<std::optional<qint64>> shown;
    for (const QJsonObject &rec : recordings) {
        ReviewSection s;
        s.taskNumber = asInt(rec.value(QStringLiteral("task_number")));
        // Must go through reviewTaskId, so that a recording without a usable id has the key none
        // and picks up the feedback without task_id. Feedback keyed 0 therefore matches no
        // recording and ends up in general.
        s.taskId = reviewTaskId(rec.value(QStringLiteral("task_id")));
        s.briefTitle = asText(rec.value(QStringLiteral("task_title_de")));
        s.briefInstructions = asText(rec.value(QStringLiteral("task_instructions_fa")));
        s.audioUrl = asText(rec.value(QStringLiteral("audio_url")));
        s.transcript = asText(rec.value(QStringLiteral("transcript")));
        // A task without feedback gives an empty list. Two recordings with the same id both show
        // that id's feedback, because the group is copied and not taken out.
        s.previous = groups.value(s.taskId);
        shown << s.taskId;
        plan.sections << s;
    }
    // Has to follow the loop: before shown is complete, feedback of later recordings would count
    // as general too.
    plan.general = generalFeedback(feedback, shown);
    return plan;
}

// Cuts the answer into parts and finds each part's task by number. With parts 1 and 3 and tasks 1
// (id 11) and 2 (id 12), part 1 gets id 11 and its brief, part 3 gets neither brief nor id and so
// shows the feedback without task_id, and feedback on 12 goes to general.
ReviewPlan writingReviewPlan(const QJsonObject &submission)
{
    const QList<QJsonObject> feedback = asMapList(submission.value(QStringLiteral("feedback")));
    const QString answer = asText(submission.value(QStringLiteral("text_answer")));
    const QList<WritingAnswerPart> parts = answer.isEmpty() ? QList<WritingAnswerPart>() : splitWritingAnswer(answer);
    // Covers both an empty answer and one that yields no parts. In the first case wholeAnswer
    // stays empty and buildReview draws no answer box.
    if (parts.isEmpty()) {
        ReviewPlan plan = untasked(feedback);
        plan.wholeAnswer = answer;
        return plan;
    }
    const QList<QJsonObject> tasks = asMapList(submission.value(QStringLiteral("tasks")));
    const FeedbackGroups groups = groupFeedbackByTask(feedback);
    ReviewPlan plan;
    plan.hasTasks = true;
    QList<std::optional<qint64>> shown;
    for (const WritingAnswerPart &part : parts) {
        ReviewSection s;
        s.taskNumber = part.taskNumber;
        s.text = part.text;
        for (const QJsonObject &task : tasks) {
            // The first task with the number wins, because the loop breaks after it. Without a
            // match, taskId stays none and both brief texts stay empty.
            if (asInt(task.value(QStringLiteral("task_number"))) != part.taskNumber)
                continue;
            // Read with asInt and not reviewTaskId, so an id of 0 remains a value here: the
            // section then matches feedback keyed 0, not feedback without task_id.
            // TaskFeedbackSection leaves a 0 out of what it sends.
            s.taskId = asInt(task.value(QStringLiteral("task_id")));
            s.briefTitle = asText(task.value(QStringLiteral("title_de")));
            s.briefInstructions = asText(task.value(QStringLiteral("instructions_fa")));
            break;
        }
        s.previous = groups.value(s.taskId);
        shown << s.taskId;
        plan.sections << s;
    }
    plan.general = generalFeedback(feedback, shown);
    return plan;
}

TaskSectionKeys TaskSectionKeys::speaking()
{
    // Filled by position, in the field order of TaskSectionKeys and, in the inner braces, of
    // FeedbackFormKeys. The values are all strings, so swapping two still compiles and shows up
    // only as a wrong text or a wrong request. The first value is the action handed to the form,
    // not a text key.
    return {QStringLiteral("sprechen_feedback"), QStringLiteral("sprechen_already_reviewed_note"),
        QStringLiteral("sprechen_task_feedback_title"),
        {QStringLiteral("sprechen_feedback_placeholder"), QStringLiteral("sprechen_send_feedback"),
            QStringLiteral("sprechen_feedback_required_error"), QStringLiteral("sprechen_feedback_submitted"),
            QStringLiteral("sprechen_record_audio"), QStringLiteral("sprechen_seconds_label")}};
}

TaskSectionKeys TaskSectionKeys::writing()
{
    // The same positions as in speaking(); a field added to either struct needs its value in both
    // functions.
    return {QStringLiteral("writing_feedback"), QStringLiteral("writing_already_reviewed_note"),
        QStringLiteral("writing_task_feedback_title"),
        {QStringLiteral("writing_feedback_placeholder"), QStringLiteral("writing_send_feedback_btn"),
            QStringLiteral("writing_review_empty_feedback_toast"), QStringLiteral("writing_review_feedback_submitted_toast"),
            QStringLiteral("writing_record_audio"), QStringLiteral("writing_seconds_unit")}};
}

// ---------------------------------------------------------------- parts

namespace {

QFrame *divider()
{
    // Made without a parent; the layout it is added to hands it to that layout's widget. The
    // colour is read from the palette once, when the line is built.
    auto *line = new QFrame;
    line->setFixedHeight(1);
    line->setStyleSheet(QStringLiteral("background:%1;").arg(appPalette().border.name()));
    return line;
}

// "✓ " and the note, then one box per earlier feedback.
void addReviewedNote(QVBoxLayout *col, const QString &noteKey, const QList<QJsonObject> &feedback)
{
    auto *note = kit::label(QStringLiteral("✓ ") + trWeb(noteKey), 12.5, 800, appPalette().success);
    note->setWordWrap(true);
    note->setObjectName(QStringLiteral("reviewedNote"));
    col->addWidget(note);
    for (const QJsonObject &f : feedback)
        col->addWidget(new FeedbackBox(f));
}

// Text written by the learner (a transcript, an answer), left to right in a tinted box.
QWidget *learnerTextBox(const QString &text, const char *objectName)
{
    const Palette &pal = appPalette();
    auto *label = new QLabel(text);
    // Plain text shows what the learner typed character by character; with QLabel's automatic
    // format, an answer containing tags could be rendered as rich text.
    label->setTextFormat(Qt::PlainText);
    label->setWordWrap(true);
    label->setFont(kit::font(13.5, 500));
    label->setLayoutDirection(Qt::LeftToRight);
    // AlignAbsolute keeps left as left, where Qt would otherwise mirror it in a right-to-left
    // layout.
    label->setAlignment(Qt::AlignLeft | Qt::AlignAbsolute | Qt::AlignTop);
    label->setTextInteractionFlags(Qt::TextSelectableByMouse);
    QPalette p = label->palette();
    p.setColor(QPalette::WindowText, pal.text);
    label->setPalette(p);
    label->setObjectName(QString::fromLatin1(objectName));
    auto *box = new AppCard(label, QMargins(12, 10, 12, 10), 12);
    box->setColor(kit::alpha(pal.textMuted, 0.08)).setBorderColor(kit::alpha(pal.textMuted, 0.18));
    return box;
}

QLabel *taskLabel(qint64 number)
{
    auto *label = kit::label(examTaskLabel(number), 14, 800, appPalette().text);
    label->setObjectName(QStringLiteral("reviewTaskLabel"));
    alignToReadingStart(label);
    return label;
}

} // namespace

TaskFeedbackSection::TaskFeedbackSection(const TaskSectionKeys &keys, qint64 submissionId,
    std::optional<qint64> taskId, const QList<QJsonObject> &previous, std::function<void()> onDone, QWidget *parent)
    : QWidget(parent)
{
    setObjectName(QStringLiteral("taskFeedbackSection"));
    auto *col = new QVBoxLayout(this);
    col->setContentsMargins(0, 4, 0, 0);
    col->setSpacing(8);
    // The reviewed note stands for existing feedback, so without any the section starts at its
    // title.
    if (!previous.isEmpty())
        addReviewedNote(col, keys.reviewedNote, previous);
    auto *title = kit::label(trWeb(keys.title), 11.5, 800, appPalette().textMuted);
    title->setObjectName(QStringLiteral("sectionTitle"));
    col->addWidget(title);
    ApiFields fields {{QStringLiteral("submission_id"), QString::number(submissionId)}};
    // Without the field, the request names just the submission. This is the case for an unmatched
    // answer part, a recording without an id and the single section of an untasked plan.
    if (taskId && *taskId != 0)
        fields.append({QStringLiteral("task_id"), QString::number(*taskId)});
    m_form = new FeedbackForm(keys.action, fields, keys.form, std::move(onDone));
    col->addWidget(m_form);
}

QWidget *submissionHeader(const QJsonObject &submission, const QString &roleLabelKey)
{
    const Palette &pal = appPalette();
    auto *box = new QWidget;
    box->setObjectName(QStringLiteral("submissionHeader"));
    auto *col = new QVBoxLayout(box);
    col->setContentsMargins(0, 0, 0, 0);
    col->setSpacing(6);
    auto *title = kit::label(
        nameFirstLine(asText(submission.value(QStringLiteral("user_name"))), QStringLiteral(" — "), localizedTitle(submission)),
        17, 800, pal.text);
    title->setWordWrap(true);
    title->setObjectName(QStringLiteral("reviewTitle"));
    col->addWidget(title);
    const QString titleDe = asText(submission.value(QStringLiteral("title_de")));
    // The second title line appears only under another UI language and when there is a German
    // title to show.
    if (uiLanguageCode() != QLatin1String("de") && !titleDe.isEmpty()) {
        QLabel *de = captionText(titleDe);
        de->setObjectName(QStringLiteral("reviewGermanTitle"));
        alignToReadingStart(de);
        col->addWidget(de);
    }
    const QString homework = asText(submission.value(QStringLiteral("homework_title")));
    if (!homework.isEmpty()) {
        auto *from = kit::label(trWeb(QStringLiteral("review_from_homework_prefix")) + QLatin1Char(' ')
                + asText(submission.value(QStringLiteral("course_title"))) + QStringLiteral(" · ") + homework,
            12.5, 700, pal.accent);
        from->setWordWrap(true);
        from->setObjectName(QStringLiteral("reviewHomework"));
        col->addWidget(from);
    }
    auto *roleRow = new QHBoxLayout;
    roleRow->setSpacing(6);
    roleRow->addWidget(new IconView(QStringLiteral("school"), pal.textMuted, 16));
    QString role = trWeb(roleLabelKey);
    const QString when = timeAgoText(submission.value(QStringLiteral("submitted_at")));
    // The separator is added together with the time, so a submission without a readable time shows
    // the role alone.
    if (!when.isEmpty())
        role += QStringLiteral(" · ") + when;
    QLabel *roleLabel = captionText(role);
    roleLabel->setObjectName(QStringLiteral("reviewRole"));
    roleRow->addWidget(roleLabel, 1);
    col->addLayout(roleRow);
    return box;
}

QWidget *taskBriefBox(const QString &titleDe, const QString &instructionsFa)
{
    // Callers must check for null before adding the result to a layout, as buildReview does.
    if (titleDe.isEmpty() && instructionsFa.isEmpty())
        return nullptr;
    const Palette &pal = appPalette();
    auto *inner = new QWidget;
    auto *col = new QVBoxLayout(inner);
    col->setContentsMargins(0, 0, 0, 0);
    col->setSpacing(4);
    if (!titleDe.isEmpty()) {
        auto *title = kit::label(titleDe, 13, 800, pal.accent);
        title->setWordWrap(true);
        title->setLayoutDirection(Qt::LeftToRight);
        title->setAlignment(Qt::AlignLeft | Qt::AlignAbsolute);
        title->setObjectName(QStringLiteral("briefTitle"));
        col->addWidget(title);
    }
    if (!instructionsFa.isEmpty()) {
        QLabel *text = captionText(instructionsFa);
        text->setObjectName(QStringLiteral("briefInstructions"));
        col->addWidget(text);
    }
    auto *card = new AppCard(inner, QMargins(12, 10, 12, 10), 12);
    card->setColor(kit::alpha(pal.accent, 0.08)).setBorderColor(kit::alpha(pal.accent, 0.22));
    card->setObjectName(QStringLiteral("taskBrief"));
    return card;
}

namespace {

// A review in one card: the header, then each task with what was handed in and its feedback.
QWidget *buildReview(const QJsonObject &submission, const ReviewPlan &plan, const TaskSectionKeys &keys,
    const QString &roleLabelKey, std::function<void()> reload)
{
    const qint64 submissionId = asInt(submission.value(QStringLiteral("id")));
    auto *inner = new QWidget;
    auto *col = new QVBoxLayout(inner);
    col->setContentsMargins(0, 0, 0, 0);
    col->setSpacing(10);
    col->addWidget(submissionHeader(submission, roleLabelKey));
    // Only writingReviewPlan fills wholeAnswer, and only when it found no parts, so the answer
    // never appears both whole and cut.
    if (!plan.wholeAnswer.isEmpty()) {
        col->addWidget(divider());
        col->addWidget(learnerTextBox(plan.wholeAnswer, "reviewAnswer"));
    }
    for (const ReviewSection &s : plan.sections) {
        col->addWidget(divider());
        // An untasked section has no task number or material, so it adds just the divider and the
        // feedback form with any earlier feedback.
        if (plan.hasTasks) {
            col->addWidget(taskLabel(s.taskNumber));
            if (QWidget *brief = taskBriefBox(s.briefTitle, s.briefInstructions))
                col->addWidget(brief);
            if (!s.audioUrl.isEmpty()) {
                auto *chip = new RecordingChip(s.audioUrl, QString(), examTaskLabel(s.taskNumber));
                chip->setObjectName(QStringLiteral("reviewRecording"));
                col->addWidget(chip, 0, Qt::AlignLeading);
            }
            if (!s.transcript.isEmpty())
                col->addWidget(learnerTextBox(s.transcript, "reviewTranscript"));
            if (!s.text.isEmpty())
                col->addWidget(learnerTextBox(s.text, "reviewAnswer"));
        }
        // The callback is copied, not moved, because each section's form needs its own; a move
        // would leave the later sections with an empty one.
        col->addWidget(new TaskFeedbackSection(keys, submissionId, s.taskId, s.previous, reload));
    }
    if (plan.hasTasks && !plan.general.isEmpty()) {
        col->addWidget(divider());
        auto *general = new QWidget;
        general->setObjectName(QStringLiteral("generalFeedback"));
        auto *generalCol = new QVBoxLayout(general);
        generalCol->setContentsMargins(0, 0, 0, 0);
        generalCol->setSpacing(8);
        addReviewedNote(generalCol, keys.reviewedNote, plan.general);
        col->addWidget(general);
    }
    auto *card = new AppCard(inner, QMargins(16, 16, 16, 16), 22);
    card->setObjectName(QStringLiteral("reviewCard"));
    return card;
}

} // namespace

// ---------------------------------------------------------------- loader

SubmissionLoaderState::SubmissionLoaderState(QString action, qint64 id, QObject *parent)
    : DashState(parent), m_action(std::move(action)), m_id(id)
{
}

QCoro::Task<void> SubmissionLoaderState::load()
{
    // Returning here emits nothing, so the page goes on showing what it had, which on a first load
    // is the loading view.
    if (!isTeacher() || isClosed())
        co_return;
    // The page, and this state with it, can be destroyed while the request is under way. After the
    // wait, members are reached through self, and only once self has been tested.
    QPointer<SubmissionLoaderState> self(this);
    const quint64 generation = generationNow();
    const quint64 number = m_loads.next();
    std::optional<QList<QJsonObject>> list;
    std::exception_ptr failure;
    try {
        const QJsonValue data = co_await ApiClient::instance().get(m_action, {{QStringLiteral("id"), m_id}});
        list = asMapList(data);
    } catch (...) {
        failure = std::current_exception();
    }
    // One check for success and failure alike, which is why the exception is stored and not
    // handled in the catch. With two loads running, number 1 finishing after number 2 was issued
    // is dropped, even if it is the one that succeeded.
    if (!self || !self->isLive(generation) || !self->m_loads.isLatest(number))
        co_return;
    if (list) {
        // An empty reply also clears a submission shown before, so a reload that finds nothing
        // leads to the not-found panel.
        self->submission = list->isEmpty() ? std::nullopt : std::optional<QJsonObject>(list->first());
        self->notFound = list->isEmpty();
        self->error = nullptr;
    } else {
        // The submission stays as it was, and buildContent prefers it to the error, so a failed
        // reload does not take the card away.
        self->error = failure;
    }
    Q_EMIT self->changed();
}

SubmissionLoader::SubmissionLoader(QString action, qint64 id, SubmissionBuilder builder, QWidget *parent)
    : DashPage(parent), m_state(new SubmissionLoaderState(std::move(action), id, this)), m_builder(std::move(builder))
{
    setObjectName(QStringLiteral("submissionReviewPage"));
    m_state->setContext(this);
    connect(m_state, &DashState::changed, this, &DashPage::rebuild);
}

// The state is a child of the page and is deleted later, by the base destructor. Closing it first
// makes a load() called in between return at once.
SubmissionLoader::~SubmissionLoader() { m_state->close(); }

QString SubmissionLoader::pageTitle() const { return trWeb(QStringLiteral("teacher_hw_review_back_to_list")); }

// A QCoro task starts at the call and keeps running when its handle is destroyed, so the local
// variable does not cut the load short.
void SubmissionLoader::startLoads() { auto loading = m_state->load(); }

QWidget *SubmissionLoader::buildContent()
{
    const SubmissionLoaderState &s = *m_state;
    // The order of these checks matters: an error counts only while there is no submission, but it
    // does come before an earlier not-found result.
    if (s.error && !s.submission) {
        auto *view = new ErrorView(s.error, [this] { auto again = m_state->load(); });
        view->setObjectName(QStringLiteral("reviewError"));
        return view;
    }
    if (s.submission) {
        // The callback is kept by the feedback forms and may be called after a request of theirs,
        // so it holds a guarded pointer and does nothing once the state is gone.
        QPointer<SubmissionLoaderState> state(m_state);
        auto reload = [state] {
            if (state)
                auto again = state->load();
        };
        return dashColumn({m_builder(this, *s.submission, reload)});
    }
    if (s.notFound) {
        auto *panel = new MessagePanel(QStringLiteral("inbox"), trWeb(QStringLiteral("teacher_course_not_found_title")));
        panel->setObjectName(QStringLiteral("reviewNotFound"));
        return panel;
    }
    auto *loading = new LoadingView(textFor(QStringLiteral("loading")));
    loading->setObjectName(QStringLiteral("reviewLoading"));
    return loading;
}

SpeakingReviewPage::SpeakingReviewPage(qint64 submissionId, QWidget *parent)
    : SubmissionLoader(QStringLiteral("sprechen_submissions"), submissionId,
        [](SubmissionLoader *, const QJsonObject &submission, std::function<void()> reload) {
            return buildReview(submission, speakingReviewPlan(submission), TaskSectionKeys::speaking(),
                QStringLiteral("sprechen_teacher_label"), std::move(reload));
        },
        parent)
{
    // Runs after the base constructor and so replaces the general object name set there.
    setObjectName(QStringLiteral("speakingReviewPage"));
}

WritingReviewPage::WritingReviewPage(qint64 submissionId, QWidget *parent)
    : SubmissionLoader(QStringLiteral("writing_submissions"), submissionId,
        [](SubmissionLoader *, const QJsonObject &submission, std::function<void()> reload) {
            return buildReview(submission, writingReviewPlan(submission), TaskSectionKeys::writing(),
                QStringLiteral("writing_teacher_label"), std::move(reload));
        },
        parent)
{
    setObjectName(QStringLiteral("writingReviewPage"));
}
