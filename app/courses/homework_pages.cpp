/*
 * Loads one homework of a course, works out which action it asks for, and runs that action: a
 * quiz, an exam or an open answer. Both pages read the homework as plain JSON through
 * loadCourseHomework, and homeworkFacts turns it into the flags that the builders branch on. A
 * page hands its state object to the builders, whose buttons start coroutines on that state; the
 * state emits changed and the page redraws or re-enables its controls. The coroutines can outlive
 * the page, so after an await they check a guard or a QPointer before going on. After a quiz or
 * exam the homework is loaded again, so the counts and results come from the server.
 */
#include "courses/homework_pages.h"

#include "api/api_client.h"
#include "api/api_error.h"
#include "api/api_errors.h"
#include "api/api_uploads.h"
#include "core/platform/audio_recorder.h"
#include "core/recording_files.h"
#include "core/ui_language_state.h"
#include "courses/course_pieces.h"
#include "courses/courses_pages.h"
#include "db/question.h"
#include "exams/exams_pages.h"
#include "quiz/quiz_pages.h"
#include "ui/kit/app_button.h"
#include "ui/kit/cards.h"
#include "ui/kit/elements.h"
#include "ui/kit/future_loader.h"
#include "ui/kit/kit_style.h"
#include "ui/kit/overlays.h"
#include "ui/learning/quiz_controls/recording_chip.h"
#include "ui/texts/text_lookup.h"
#include "ui/theme/palette.h"
#include "ui/values/digits.h"
#include "ui/values/json_values.h"

#include <QHBoxLayout>
#include <QJsonArray>
#include <QLabel>
#include <QPlainTextEdit>
#include <QVBoxLayout>
#include <exception>

namespace {

// QJsonObject::value gives Undefined for a missing key and Null for an explicit null; both count
// as no value here. A 0, false or empty text does count, so a best score of 0 percent is still a
// score.
bool hasValue(const QJsonObject &map, const char *key)
{
    const QJsonValue v = map.value(QString::fromLatin1(key));
    return !v.isUndefined() && !v.isNull();
}

// Does nothing when the page is in no PageStack.
void closeOwnPage(QWidget *page)
{
    if (PageStack *stack = PageStack::of(page))
        stack->closePage(page);
}

} // namespace

// Fetches the course's homework list and picks the first entry with this id. When none matches,
// the result is an empty object, not an error, and both content builders show their not-found
// panel for it.
QCoro::Task<QJsonObject> loadCourseHomework(qint64 courseId, qint64 homeworkId)
{
    const QJsonValue data = co_await ApiClient::instance().get(
        QStringLiteral("homework_list"), ApiQuery { { QStringLiteral("course_id"), courseId } });
    for (const QJsonObject &item : asMapList(data))
        if (asInt(item.value(QStringLiteral("id"))) == homeworkId)
            co_return item;
    co_return QJsonObject();
}

// The one place where the homework's raw fields become decisions. The order matters: canAttempt,
// examType and quizTaken are set before the flags derived from them.
HomeworkFacts homeworkFacts(const QJsonObject &homework)
{
    HomeworkFacts f;
    f.hasQuiz = hasValue(homework, "quiz");
    f.hasExam = hasValue(homework, "exam");
    const QString skill = asText(homework.value(QStringLiteral("skill")));
    // The skill uses "schreiben" where the exam type below uses "writing", so the two texts can't
    // be compared with each other. An attached exam takes the place of the open answer.
    f.openAnswer = (skill == QLatin1String("sprechen") || skill == QLatin1String("schreiben")) && !f.hasExam;
    // Only an explicit false forbids another attempt. A missing or null my_can_attempt leaves it
    // allowed.
    f.canAttempt = homework.value(QStringLiteral("my_can_attempt")) != QJsonValue(false);
    const QJsonObject exam = asJsonMapOrEmpty(homework.value(QStringLiteral("exam")));
    f.examType = asText(exam.value(QStringLiteral("exam_type")));
    f.autoGradedExam = f.hasExam && (f.examType == QLatin1String("lesen") || f.examType == QLatin1String("listening"));
    f.quizTaken = f.hasQuiz && asInt(homework.value(QStringLiteral("my_attempts_used"))) > 0;
    f.quizExhausted = f.quizTaken && !f.canAttempt;
    if (f.hasExam) {
        if (f.autoGradedExam) {
            // For the auto-graded types a score, even 0, is the sign of a finished exam.
            f.examDone = hasValue(homework, "my_best_score_percent");
        } else {
            // The other exam types are done once the status is neither empty nor "paid"; with
            // "paid" the start button still offers a first attempt.
            const QString status = asText(homework.value(QStringLiteral("my_exam_status")));
            f.examDone = !status.isEmpty() && status != QLatin1String("paid");
        }
    }
    // Blocked needs both a finished exam and no attempt left. An unfinished exam is not blocked,
    // even when my_can_attempt is false.
    f.examBlocked = f.examDone && !f.canAttempt;
    const QString own = uiLang() == Lang::de ? QStringLiteral("title_de")
        : uiLang() == Lang::en               ? QStringLiteral("title_en")
                                             : QStringLiteral("title_fa");
    // The title in the UI language wins; a blank one falls back to German, then English, then
    // Persian. With an English UI, title_en "  " and title_de "Test", the result is "Test". It
    // stays empty when all three are blank.
    f.examTitle = asText(exam.value(own)).trimmed();
    if (f.examTitle.isEmpty()) {
        for (const char *k : { "title_de", "title_en", "title_fa" }) {
            const QString title = asText(exam.value(QString::fromLatin1(k))).trimmed();
            if (!title.isEmpty()) {
                f.examTitle = title;
                break;
            }
        }
    }
    return f;
}

// Returns a new page without a parent, or null for a type it doesn't know. Callers must handle the
// null before pushing the page.
QWidget *homeworkExamPage(const QString &examType, qint64 examId)
{
    if (examType == QLatin1String("sprechen"))
        return new SprechenExamPage(examId);
    if (examType == QLatin1String("writing"))
        return new WritingExamPage(examId);
    if (examType == QLatin1String("lesen"))
        return new LesenQuizPage(examId);
    if (examType == QLatin1String("listening"))
        return new ListeningExamPage(examId);
    return nullptr;
}

// The result page for a finished exam, or null when there is none to open. The sprechen and
// writing types open a history page that takes no attempt id; the others need my_last_payment_id,
// which serves as the attempt id of the review.
QWidget *homeworkExamResultPage(const QJsonObject &homework)
{
    const HomeworkFacts f = homeworkFacts(homework);
    if (f.examType == QLatin1String("sprechen"))
        return new SprechenHistoryPage;
    if (f.examType == QLatin1String("writing"))
        return new WritingHistoryPage;
    if (!hasValue(homework, "my_last_payment_id"))
        return nullptr;
    const qint64 attempt = asInt(homework.value(QStringLiteral("my_last_payment_id")));
    if (f.examType == QLatin1String("lesen"))
        return new LesenReviewPage(attempt);
    // Any type other than the three tested above ends here too, provided it has a payment id.
    return new ListeningReviewPage(attempt);
}

// ---------------------------------------------------------------- detail state

HomeworkDetailPageState::HomeworkDetailPageState(qint64 courseId, qint64 homeworkId, QWidget *context)
    : QObject(context)
    , m_courseId(courseId)
    , m_homeworkId(homeworkId)
    , m_context(context)
{ }

// Emits only on a real change, so setting the same value twice doesn't touch the buttons again.
void HomeworkDetailPageState::setBusy(bool busy)
{
    if (m_busy == busy)
        return;
    m_busy = busy;
    Q_EMIT changed();
}

// Loads the homework again and leaves the clearing of busy to the callback given to reloadThen.
// Callers therefore return right after it and don't clear busy themselves. The QPointer covers the
// state being deleted before the callback runs.
void HomeworkDetailPageState::reloadAndClear()
{
    QPointer<HomeworkDetailPageState> self(this);
    reloadThen(m_loader, this, [self] {
        if (self)
            self->setBusy(false);
    });
}

// Not a coroutine itself: the ids are passed by value into loadCourseHomework, so the running task
// doesn't read this object and can outlast it.
QCoro::Task<QJsonObject> HomeworkDetailPageState::load()
{
    return loadCourseHomework(m_courseId, m_homeworkId);
}

// Opens a quiz session on the server and then takes one of three ways: submit an empty session,
// show the quiz, or tell the learner it is empty. The homework comes by value because the
// coroutine still needs its title after the awaits, when the caller's copy may be gone.
QCoro::Task<void> HomeworkDetailPageState::startQuiz(QJsonObject homework)
{
    if (m_busy)
        co_return;
    // Both are made before the first await, while this object surely exists. After an await no
    // member may be read until one of them has been checked.
    const CourseReplyGuard guard(this);
    QPointer<HomeworkDetailPageState> self(this);
    setBusy(true);
    try {
        // getReply is used here because its reply also tells whether it came from the cache.
        const ApiReply reply = co_await ApiClient::instance().getReply(QStringLiteral("homework_quiz_start"),
            ApiQuery { { QStringLiteral("homework_id"), m_homeworkId }, { QStringLiteral("v"), 2 } });
        // A session must be live: an old one from the cache would start and fail at every answer.
        if (reply.fromCache)
            throw ApiError::noConnection();
        const QJsonObject data = asJsonMap(reply.data);
        QList<Question> questions;
        for (const QJsonObject &map : asMapList(data.value(QStringLiteral("questions"))))
            questions << Question::fromJson(map);
        const QJsonValue session = data.value(QStringLiteral("session_id"));
        // A missing or null session_id is allowed and becomes an empty text, which leads to the
        // empty-quiz toast. Any other type, such as a number, throws and is shown as an error by
        // the catch below.
        if (!session.isUndefined() && !session.isNull() && !session.isString())
            throw JsonTypeError("session_id is not a text");
        const QString sessionId = session.toString();
        const qint64 total = asInt(data.value(QStringLiteral("total")));
        if (!guard.holds())
            co_return;
        // A session with no questions but a total of at least 1 is submitted with no answers. With
        // session "s1", no questions and total 5 this branch runs; with total 0 both branches are
        // skipped and the toast appears.
        if (!sessionId.isEmpty() && questions.isEmpty() && total >= 1) {
            // Nothing to answer here: close the session so the attempt counts.
            co_await ApiClient::instance().post(QStringLiteral("homework_quiz_submit"),
                QJsonObject { { QStringLiteral("homework_id"), m_homeworkId },
                    { QStringLiteral("session_id"), sessionId }, { QStringLiteral("answers"), QJsonArray() } });
            if (!guard.holds())
                co_return;
            reloadAndClear();
            co_return;
        }
        if (!sessionId.isEmpty() && !questions.isEmpty()) {
            auto *source = new HomeworkQuizSource(
                questions, asText(homework.value(QStringLiteral("title"))), m_homeworkId, sessionId);
            // Busy stays set during this await, so a second tap on the start button can't open
            // another session. The reload afterwards brings the new attempt count.
            co_await pushPage(m_context, new QuizPage(source));
            if (!guard.holds())
                co_return;
            reloadAndClear();
            co_return;
        }
        showToast(m_context, courseT("course_quiz_empty"), true);
    } catch (...) {
        if (guard.holds())
            showApiError(m_context, std::current_exception());
    }
    // Reached after the toast or a caught error. The paths that reload have already returned, as
    // their callback clears busy.
    if (self)
        self->setBusy(false);
}

// Starts an exam attempt and shows the page for it. examDone is the value from when the button was
// built; it decides whether the learner must first confirm a retake.
QCoro::Task<void> HomeworkDetailPageState::startExam(bool examDone)
{
    if (m_busy)
        co_return;
    const CourseReplyGuard guard(this);
    QPointer<HomeworkDetailPageState> self(this);
    if (examDone) {
        const bool again = co_await confirmDialog(m_context, courseT("w_exam_retake_confirm_title"),
            courseT("w_exam_retake_confirm_subtitle"), false, courseT("w_exam_retake_confirm_button"));
        // The dialog is awaited before busy is set, so another start may have begun meanwhile;
        // that is why m_busy is tested a second time. The order of the tests matters: self is
        // dereferenced only once the guard is known to hold.
        if (!again || !guard.holds() || self->m_busy)
            co_return;
    }
    setBusy(true);
    try {
        const QJsonValue data = co_await ApiClient::instance().post(
            QStringLiteral("homework_exam_start"), QJsonObject { { QStringLiteral("homework_id"), m_homeworkId } });
        const QJsonObject map = asJsonMapOrEmpty(data);
        // The id and type are taken from the reply to the start call, not from the homework loaded
        // earlier.
        const qint64 examId = asInt(map.value(QStringLiteral("exam_id")));
        const QString examType = asText(map.value(QStringLiteral("exam_type")));
        if (!guard.holds())
            co_return;
        QWidget *page = homeworkExamPage(examType, examId);
        // An exam type that homeworkExamPage doesn't know gives null, and pushing that must be
        // avoided.
        if (!page) {
            // The server opened an attempt the app cannot show: say so, and show its state.
            showApiError(m_context, ApiError(apitext::generic(), 200));
            reloadAndClear();
            co_return;
        }
        co_await pushPage(m_context, page);
        if (!guard.holds())
            co_return;
        reloadAndClear();
        co_return;
    } catch (...) {
        if (guard.holds())
            showApiError(m_context, std::current_exception());
    }
    // Only the error path comes here; the successful one and the unknown type clear busy through
    // the reload.
    if (self)
        self->setBusy(false);
}

// Shows the answer page and then reloads, so that a submission made there changes the button and
// the status pill. It doesn't use busy, since nothing is sent from here. The loader is tested
// because the state exists before setLoader is called.
QCoro::Task<void> HomeworkDetailPageState::openAnswerPage()
{
    QPointer<HomeworkDetailPageState> self(this);
    co_await pushPage(m_context, new HomeworkAnswerPage(m_courseId, m_homeworkId));
    if (self && self->m_loader)
        self->m_loader->reload();
}

// ---------------------------------------------------------------- detail page

namespace {

// A small line of text under the action. The name, when given, becomes the object name by which
// the label can be found.
QLabel *homeworkNote(const QString &text, const QColor &color, int weight = 500, const char *name = nullptr)
{
    QLabel *label = courseLine(text, 12.5, weight, color);
    if (name)
        label->setObjectName(QString::fromLatin1(name));
    return label;
}

QWidget *doneLabel()
{
    const Palette &pal = appPalette();
    auto *w = new QWidget;
    w->setObjectName(QStringLiteral("homeworkDone"));
    auto *row = new QHBoxLayout(w);
    row->setContentsMargins(0, 0, 0, 0);
    row->setSpacing(6);
    row->addWidget(new IconView(QStringLiteral("check_circle"), pal.success, 18));
    row->addWidget(kit::label(courseT("w_mycourse_hw_done_label"), 13, 800, pal.success), 1);
    return w;
}

// Takes the quiz or the exam map, whichever the homework has. Exactly one allowed attempt gives
// the text for a single used try; any other max_attempts gives the general one.
QString attemptsNotice(const QJsonObject &kindMap)
{
    return asInt(kindMap.value(QStringLiteral("max_attempts"))) == 1 ? courseT("w_mycourse_hw_detail_one_try_used")
                                                                     : courseT("w_mycourse_hw_detail_no_more_attempts");
}

// Builds the button from the busy flag of that moment, so one built during a running start appears
// loading. The changed handler in HomeworkDetailPage updates it later, finding it by its object
// name.
AppButton *startButton(bool redo, bool busy, bool blocked, std::function<void()> onTap)
{
    auto *button
        = new AppButton(redo ? courseT("w_mycourse_hw_redo_button") : courseT("w_mycourse_hw_detail_answer_now"),
            std::move(onTap), redo ? BtnKind::ghost : BtnKind::primary);
    button->setIconName(redo ? QStringLiteral("replay") : QStringLiteral("play_arrow"));
    button->setExpand(true);
    button->setLoading(busy);
    button->setEnabled(!busy && !blocked);
    // Kept on the button because the changed handler has no homework at hand. Without it, the end
    // of a busy phase would enable a button whose attempts are used up.
    button->setProperty("blocked", blocked);
    button->setObjectName(QStringLiteral("homeworkStartButton"));
    return button;
}

// The first button takes the free width and the ones after it keep their own size, so the start
// button stays the main one.
QWidget *buttonRow(QList<QWidget *> buttons)
{
    auto *w = new QWidget;
    auto *row = new QHBoxLayout(w);
    row->setContentsMargins(0, 0, 0, 0);
    row->setSpacing(10);
    for (int i = 0; i < buttons.size(); ++i)
        row->addWidget(buttons[i], i == 0 ? 1 : 0);
    return w;
}

// Builds the action for exactly one kind, tested in the order quiz, exam, open answer. A homework
// with both a quiz and an exam shows only the quiz. The lambdas hold QPointers, since a click may
// come when the state or page is already gone.
QWidget *actionArea(const QJsonObject &homework, HomeworkDetailPageState *state, QWidget *page)
{
    const Palette &pal = appPalette();
    const HomeworkFacts f = homeworkFacts(homework);
    QPointer<HomeworkDetailPageState> guard(state);
    QPointer<QWidget> ctx(page);
    auto *area = new QWidget;
    area->setObjectName(QStringLiteral("homeworkActionArea"));
    auto *col = new QVBoxLayout(area);
    col->setContentsMargins(0, 0, 0, 0);
    col->setSpacing(10);
    const qint64 homeworkId = asInt(homework.value(QStringLiteral("id")));
    if (f.hasQuiz) {
        const QJsonObject quiz = asJsonMapOrEmpty(homework.value(QStringLiteral("quiz")));
        if (f.quizTaken)
            col->addWidget(doneLabel());
        // With attempts left the learner sees the retry note; once they are used up, the notice
        // replaces it and the start button is blocked.
        if (f.quizExhausted)
            col->addWidget(homeworkNote(attemptsNotice(quiz), pal.danger2, 700, "homeworkAttemptsNotice"));
        else
            col->addWidget(homeworkNote(courseT("w_mycourse_hw_detail_retry_note"), pal.textMuted));
        QList<QWidget *> buttons;
        // The task isn't awaited: the click handler returns at the first suspension and startQuiz
        // goes on from the event loop. Its errors are handled inside, as nobody here would receive
        // them.
        buttons << startButton(f.quizTaken, state->isBusy(), f.quizExhausted, [guard, homework] {
            if (guard)
                auto run = guard->startQuiz(homework);
        });
        if (f.quizTaken) {
            auto *result = new AppButton(courseT("w_mycourse_hw_view_result_button"), [ctx, homeworkId] {
                if (ctx)
                    auto run = pushPage(ctx, new CourseQuizReviewPage(homeworkId));
            });
            result->setIconName(QStringLiteral("checklist"));
            result->setObjectName(QStringLiteral("homeworkResultButton"));
            buttons << result;
        }
        col->addWidget(buttonRow(buttons));
        return area;
    }
    if (f.hasExam) {
        const QJsonObject exam = asJsonMapOrEmpty(homework.value(QStringLiteral("exam")));
        // The score is shown whenever it exists, also while more attempts are allowed.
        if (f.autoGradedExam && hasValue(homework, "my_best_score_percent"))
            col->addWidget(homeworkNote(
                textFor(QStringLiteral("course_hw_best"),
                    { { QStringLiteral("p"),
                        localizeDigits(asInt(homework.value(QStringLiteral("my_best_score_percent")))) } }),
                pal.success, 800, "homeworkBest"));
        if (f.examDone)
            col->addWidget(doneLabel());
        col->addWidget(homeworkNote(courseT("w_mycourse_hw_detail_exam_note"), pal.textMuted));
        if (!f.examDone)
            col->addWidget(homeworkNote(f.autoGradedExam ? courseT("w_mycourse_hw_detail_retry_note")
                                                         : courseT("w_mycourse_hw_detail_retry_note_open"),
                pal.textMuted));
        if (f.examBlocked)
            col->addWidget(homeworkNote(attemptsNotice(exam), pal.danger2, 700, "homeworkAttemptsNotice"));
        QList<QWidget *> buttons;
        // Copied into the lambda so that startExam asks for confirmation exactly when the button
        // was labelled as a retake.
        const bool done = f.examDone;
        buttons << startButton(done, state->isBusy(), f.examBlocked, [guard, done] {
            if (guard)
                auto run = guard->startExam(done);
        });
        // The result is offered only when no attempt is left, and only when homeworkExamResultPage
        // can build a page. A blocked "lesen" exam with a score of 80 but no my_last_payment_id
        // gets the done label and the notice, but no result button.
        const bool resultShown = f.examBlocked
            && (f.examType == QLatin1String("sprechen") || f.examType == QLatin1String("writing")
                || hasValue(homework, "my_last_payment_id"));
        if (resultShown) {
            auto *result = new AppButton(courseT("w_mycourse_hw_view_result_button"), [ctx, homework] {
                if (!ctx)
                    return;
                if (QWidget *resultPage = homeworkExamResultPage(homework))
                    auto run = pushPage(ctx, resultPage);
            });
            result->setIconName(QStringLiteral("checklist"));
            result->setObjectName(QStringLiteral("homeworkResultButton"));
            buttons << result;
        }
        col->addWidget(buttonRow(buttons));
        return area;
    }
    if (f.openAnswer) {
        // Any earlier submission turns the button into a second try. This button has its own
        // object name, so the busy handler of the page leaves it alone.
        const bool again = !asJsonMapOrEmpty(homework.value(QStringLiteral("my_open_submission"))).isEmpty();
        auto *button = new AppButton(
            again ? courseT("w_mycourse_hw_answer_try_again_button") : courseT("w_mycourse_hw_detail_answer_now"),
            [guard] {
                if (guard)
                    auto run = guard->openAnswerPage();
            });
        button->setIconName(again ? QStringLiteral("replay") : QStringLiteral("edit"));
        button->setExpand(true);
        button->setObjectName(QStringLiteral("homeworkAnswerButton"));
        col->addWidget(button);
        return area;
    }
    // Reached when there is no quiz, no exam and no open answer to give.
    col->addWidget(
        homeworkNote(courseT("w_mycourse_hw_detail_no_answer_needed"), pal.textMuted, 500, "homeworkNoAnswerNeeded"));
    return area;
}

// Builds the whole body anew from one loaded homework; each reload brings a fresh one. The state
// is only read here, and passed on to actionArea.
QWidget *homeworkDetailContent(const QJsonObject &homework, HomeworkDetailPageState *state, QWidget *page)
{
    const Palette &pal = appPalette();
    QList<QWidget *> items;
    QPointer<QWidget> ctx(page);
    // loadCourseHomework signals an unknown id with an empty object, so this must come before any
    // field is read.
    if (homework.isEmpty()) {
        auto *panel = new MessagePanel(QStringLiteral("inbox"), courseT("w_mycourse_hw_detail_not_found"));
        panel->setObjectName(QStringLiteral("homeworkNotFound"));
        return coursePageList({ panel }, 10, true);
    }
    const HomeworkFacts f = homeworkFacts(homework);
    items << courseBackLink(courseT("w_mycourse_hw_detail_back_link"), [ctx] {
        if (ctx)
            closeOwnPage(ctx);
    });
    items << new PageHeading(asText(homework.value(QStringLiteral("title"))));

    auto *card = new QWidget;
    auto *col = new QVBoxLayout(card);
    col->setContentsMargins(0, 0, 0, 0);
    col->setSpacing(8);
    QList<QWidget *> chips;
    chips << courseSkillPill(asText(homework.value(QStringLiteral("skill"))));
    const QJsonObject exam = asJsonMapOrEmpty(homework.value(QStringLiteral("exam")));
    if (f.hasExam)
        chips << new StatPill(courseT("w_teacher_dash_hw_exam_badge") + QStringLiteral(" · ")
                + localizeDigits(asInt(exam.value(QStringLiteral("task_count")))) + QLatin1Char(' ')
                + courseT("w_mycourse_hw_detail_tasks_suffix"),
            pal.accent);
    chips << homeworkStatusPill(homework);
    col->addWidget(courseFlowRow(chips));
    const QString description = asText(homework.value(QStringLiteral("description"))).trimmed();
    if (!description.isEmpty())
        col->addWidget(courseLine(description, 13, 500, pal.textSecondary));
    // The level is appended only when there is one: "Test" with level "B1" gives "Test · B1",
    // without a level just "Test".
    if (f.hasExam && !f.examTitle.isEmpty()) {
        const QString level = asText(exam.value(QStringLiteral("level")));
        col->addWidget(homeworkNote(f.examTitle + (level.isEmpty() ? QString() : QStringLiteral(" · ") + level),
            pal.textMuted, 500, "homeworkExamTitle"));
    }
    const QString due = asText(homework.value(QStringLiteral("due_at")));
    if (!due.isEmpty())
        col->addWidget(
            homeworkNote(courseT("w_mycourses_due_prefix") + QLatin1Char(' ') + isolated(courseDateText(due)), pal.gold,
                600, "homeworkDue"));
    if (f.hasQuiz) {
        const QJsonObject quiz = asJsonMapOrEmpty(homework.value(QStringLiteral("quiz")));
        col->addWidget(
            homeworkNote(textFor(QStringLiteral("course_quiz_info"),
                             { { QStringLiteral("n"), asInt(quiz.value(QStringLiteral("question_count"))) },
                                 { QStringLiteral("p"), asInt(quiz.value(QStringLiteral("pass_percent"))) } }),
                pal.textSecondary));
    }
    // Shown from the first used attempt on, so a fresh quiz has no line saying 0.
    if (f.quizTaken)
        col->addWidget(
            homeworkNote(textFor(QStringLiteral("course_hw_attempts"),
                             { { QStringLiteral("n"), asInt(homework.value(QStringLiteral("my_attempts_used"))) } }),
                pal.textSecondary, 500, "homeworkAttempts"));
    items << new AppCard(card, QMargins(16, 14, 16, 14), 18);
    items << actionArea(homework, state, page);
    return coursePageList(items, 12, true);
}

} // namespace

// The base gets no body at first: the loader's callbacks need m_state, which is constructed only
// after the base class. The state is a child of the page and is deleted with it.
HomeworkDetailPage::HomeworkDetailPage(qint64 courseId, qint64 homeworkId, QWidget *parent)
    : CoursePage(QStringLiteral("w_homework_quiz_page_title"), nullptr, parent)
    , m_courseId(courseId)
    , m_homeworkId(homeworkId)
    , m_state(new HomeworkDetailPageState(courseId, homeworkId, this))
{
    setObjectName(QStringLiteral("homeworkDetailPage"));
    std::function<QCoro::Task<QJsonObject>()> load = [state = m_state] { return state->load(); };
    std::function<QWidget *(const QJsonObject &, std::function<void()>)> build
        = [this](const QJsonObject &homework, std::function<void()>) -> QWidget * {
        return homeworkDetailContent(homework, m_state, this);
    };
    m_loader = makeAsyncLoader<QJsonObject>(std::move(load), std::move(build));
    // Needed before the first action ends: reloadAndClear and openAnswerPage reload through this
    // pointer.
    m_state->setLoader(m_loader);
    setBody(m_loader);
    // Busy changes adjust the existing button instead of rebuilding the content. The buttons are
    // looked up at each signal because a reload replaces them, so a stored pointer would go stale.
    connect(m_state, &HomeworkDetailPageState::changed, this, [this] {
        for (auto *button : findChildren<AppButton *>(QStringLiteral("homeworkStartButton"))) {
            button->setLoading(m_state->isBusy());
            button->setEnabled(!m_state->isBusy() && !button->property("blocked").toBool());
        }
    });
}

// ---------------------------------------------------------------- answer state

HomeworkAnswerPageState::HomeworkAnswerPageState(qint64 courseId, qint64 homeworkId, QWidget *context)
    : QObject(context)
    , m_courseId(courseId)
    , m_homeworkId(homeworkId)
    , m_context(context)
{ }

// m_starting counts as well, because the permission check or the start may still be awaited. If
// the start completes after this destructor, toggleRecording sees the missing state and cancels
// again.
HomeworkAnswerPageState::~HomeworkAnswerPageState()
{
    // A recording still running ends with the page and is never sent; nothing stays behind.
    if (m_recording || m_starting)
        auto run = AudioRecorder::cancel();
    discardFile();
}

QCoro::Task<QJsonObject> HomeworkAnswerPageState::load()
{
    return loadCourseHomework(m_courseId, m_homeworkId);
}

// The content builder calls this on every build, but only the first call has an effect. A later
// load thus can't overwrite what the learner has typed. An empty text uses up the one call too.
void HomeworkAnswerPageState::prefillOnce(const QString &text)
{
    if (m_prefilled)
        return;
    m_prefilled = true;
    m_text = text;
}

// Can be called at any time and does nothing without a recording. The path is forgotten even when
// the file can't be removed, so it is neither sent nor offered again. It emits nothing, which lets
// the destructor use it; callers that need a redraw emit changed themselves.
void HomeworkAnswerPageState::discardFile()
{
    if (!m_recordedPath)
        return;
    try {
        deleteFileSync(*m_recordedPath);
    } catch (const std::exception &) {
        // A file that cannot be removed now stays in the app's own folder, which nobody else reads.
    }
    m_recordedPath.reset();
}

void HomeworkAnswerPageState::deleteRecording()
{
    discardFile();
    Q_EMIT changed();
}

// One button for both directions: it stops a running recording, otherwise it asks for permission
// and starts one. m_starting spans both awaits of the start, so a second tap in that time returns
// at once.
QCoro::Task<void> HomeworkAnswerPageState::toggleRecording()
{
    if (m_busy || m_starting)
        co_return;
    const CourseReplyGuard guard(this);
    QPointer<HomeworkAnswerPageState> self(this);
    try {
        if (m_recording) {
            const std::optional<QString> path = co_await AudioRecorder::stop();
            // The page was closed while the recorder was stopping. The destructor couldn't know
            // this path, so the file is deleted here or it would stay behind.
            if (!self) {
                if (path)
                    deleteFileSync(*path);
                co_return;
            }
            m_recording = false;
            // stop may give no path; then there is simply no recording, and the controls show only
            // the record and send buttons, plus the chip of an earlier answer if there is one.
            m_recordedPath = path;
            Q_EMIT changed();
            co_return;
        }
        m_starting = true;
        const bool allowed = co_await AudioRecorder::hasPermission();
        if (!self)
            co_return;
        if (!allowed) {
            m_starting = false;
            if (guard.holds())
                showToast(m_context, courseT("course_rec_denied"), true);
            co_return;
        }
        // The homework id goes into the name prefix: for homework 42 it is "hw_42_".
        const QString path = AudioRecorder::newRecordingPath(QStringLiteral("hw_%1_").arg(m_homeworkId));
        co_await AudioRecorder::start(path);
        // The recorder started for a page that has gone, so it is stopped again without keeping
        // anything.
        if (!self) {
            auto run = AudioRecorder::cancel();
            co_return;
        }
        // Only from here on is the start certain. The earlier recording is dropped after this
        // point, so a refused permission or a failed start leaves it ready to be sent.
        m_starting = false;
        // A new recording replaces the one before.
        discardFile();
        m_recording = true;
        Q_EMIT changed();
    } catch (...) {
        if (!self)
            co_return;
        // The error may come from stopping or from starting, so both flags are reset; otherwise
        // the button would stay stuck in one of the two.
        m_starting = false;
        m_recording = false;
        Q_EMIT changed();
        if (guard.holds())
            showApiError(m_context, std::current_exception());
    }
}

// Sends text, a recording or both. It refuses while a recording runs, since the file's path is
// known only after the stop.
QCoro::Task<void> HomeworkAnswerPageState::submit()
{
    if (m_busy || m_recording)
        co_return;
    // Text of nothing but spaces counts as empty: "  " without a recording gives the toast, and
    // with one the recording goes out with an empty text. m_text itself isn't changed, so the
    // field keeps what was typed.
    const QString text = m_text.trimmed();
    if (text.isEmpty() && !m_recordedPath) {
        showToast(m_context, courseT("w_mycourses_hw_open_toast_required"), true);
        co_return;
    }
    const CourseReplyGuard guard(this);
    QPointer<HomeworkAnswerPageState> self(this);
    m_busy = true;
    Q_EMIT changed();
    try {
        co_await apiUploadHomeworkAnswer(m_homeworkId, text, m_recordedPath);
        // When the state has gone, its destructor has already discarded the file, and there is no
        // page left to tell.
        if (!self)
            co_return;
        // Sent: the recording is the server's now.
        discardFile();
        if (!guard.holds())
            co_return;
        showToast(m_context, courseT("w_mycourses_hw_open_toast_submitted"));
        // Busy is left set on success, so the same answer can't be sent a second time while the
        // page closes.
        closeOwnPage(m_context);
        co_return;
    } catch (...) {
        if (guard.holds())
            showApiError(m_context, std::current_exception());
    }
    // Reached after a failure. The text and the recording are untouched, so the learner can send
    // them again.
    if (self) {
        self->m_busy = false;
        Q_EMIT self->changed();
    }
}

// ---------------------------------------------------------------- answer page

namespace {

// The part of the answer page that follows the recording and the send.
QWidget *answerControls(const QJsonObject &homework, HomeworkAnswerPageState *state)
{
    const Palette &pal = appPalette();
    QPointer<HomeworkAnswerPageState> guard(state);
    const QJsonObject submission = asJsonMapOrEmpty(homework.value(QStringLiteral("my_open_submission")));
    auto *w = new QWidget;
    auto *col = new QVBoxLayout(w);
    col->setContentsMargins(0, 0, 0, 0);
    col->setSpacing(10);
    const QString earlier = asText(submission.value(QStringLiteral("audio_url")));
    // The recording sent earlier gives way as soon as a new one is running or ready, so that at
    // most one of the two chips is on screen.
    if (!earlier.isEmpty() && !state->recordedPath() && !state->isRecording()) {
        auto *chip = new RecordingChip(earlier, QString(), courseT("course_rec_prev"));
        chip->setObjectName(QStringLiteral("previousRecordingChip"));
        col->addWidget(chip, 0, Qt::AlignLeading);
    }
    // The new recording plays from its local file, hence the path in the second argument, where
    // the earlier one has its URL in the first.
    if (state->recordedPath() && !state->isRecording()) {
        auto *chip = new RecordingChip(QString(), *state->recordedPath(), courseT("course_rec_ready"));
        chip->setObjectName(QStringLiteral("newRecordingChip"));
        col->addWidget(chip, 0, Qt::AlignLeading);
        auto *remove = new AppButton(
            courseT("course_rec_delete"),
            [guard] {
                if (guard)
                    guard->deleteRecording();
            },
            BtnKind::ghost);
        remove->setSmall(true).setIconName(QStringLiteral("delete"));
        remove->setObjectName(QStringLiteral("deleteRecordingButton"));
        col->addWidget(remove, 0, Qt::AlignLeading);
    }
    const bool recording = state->isRecording();
    auto *record = new AppButton(
        recording ? courseT("course_rec_stop") : courseT("course_rec_start"),
        [guard] {
            if (guard)
                auto run = guard->toggleRecording();
        },
        recording ? BtnKind::danger : BtnKind::secondary);
    record->setIconName(recording ? QStringLiteral("stop") : QStringLiteral("mic"));
    record->setExpand(true);
    record->setEnabled(!state->isBusy());
    record->setObjectName(QStringLiteral("recordButton"));
    col->addWidget(record);
    auto *send = new AppButton(courseT("w_mycourses_hw_open_submit_button"), [guard] {
        if (guard)
            auto run = guard->submit();
    });
    send->setIconName(QStringLiteral("send"));
    send->setExpand(true);
    send->setLoading(state->isBusy());
    // Matches the tests at the top of submit: neither during an upload nor while recording.
    send->setEnabled(!state->isBusy() && !recording);
    send->setObjectName(QStringLiteral("sendAnswerButton"));
    col->addWidget(send);
    Q_UNUSED(pal);
    return w;
}

// Builds the answer page's body: heading, feedback if any, the text field and, below it, the
// controls that are redrawn. Text typed into the field is kept in the state, which submit reads;
// the field itself is never asked.
QWidget *answerContent(const QJsonObject &homework, HomeworkAnswerPageState *state, QWidget *page)
{
    const Palette &pal = appPalette();
    if (homework.isEmpty()) {
        auto *panel = new MessagePanel(QStringLiteral("inbox"), courseT("course_hw_not_found"));
        panel->setObjectName(QStringLiteral("homeworkNotFound"));
        return coursePageList({ panel }, 10, false);
    }
    const QJsonObject submission = asJsonMapOrEmpty(homework.value(QStringLiteral("my_open_submission")));
    // Must run before the field is filled from state->text() below, or an earlier answer wouldn't
    // appear in it.
    state->prefillOnce(asText(submission.value(QStringLiteral("text_answer"))));
    QList<QWidget *> items;
    QPointer<QWidget> ctx(page);
    items << courseBackLink(courseT("w_mycourse_hw_answer_back_link"), [ctx] {
        if (ctx)
            closeOwnPage(ctx);
    });
    items << new PageHeading(
        courseT("w_mycourse_hw_answer_page_title"), asText(homework.value(QStringLiteral("title"))));
    const QString description = asText(homework.value(QStringLiteral("description"))).trimmed();
    if (!description.isEmpty())
        items << courseLine(description, 13, 500, pal.textSecondary);

    const QString feedbackText = asText(submission.value(QStringLiteral("feedback_text"))).trimmed();
    const QString feedbackAudio = asText(submission.value(QStringLiteral("feedback_audio_url")));
    // Both conditions are needed: a reviewed submission without text or audio would give an empty
    // card, and feedback on one not yet reviewed stays hidden.
    if (asText(submission.value(QStringLiteral("status"))) == QLatin1String("reviewed")
        && (!feedbackText.isEmpty() || !feedbackAudio.isEmpty())) {
        auto *box = new QWidget;
        auto *col = new QVBoxLayout(box);
        col->setContentsMargins(0, 0, 0, 0);
        col->setSpacing(8);
        col->addWidget(
            new StatPill(courseT("w_teacher_dash_hw_review_reviewed_badge"), pal.success), 0, Qt::AlignLeading);
        col->addWidget(kit::label(courseT("w_mycourses_hw_open_feedback_heading"), 13, 800, pal.success));
        if (!feedbackText.isEmpty()) {
            QLabel *line = courseLine(feedbackText, 13, 500, pal.text);
            line->setObjectName(QStringLiteral("feedbackText"));
            col->addWidget(line);
        }
        if (!feedbackAudio.isEmpty()) {
            auto *chip = new RecordingChip(feedbackAudio, QString(), courseT("course_rec_teacher"));
            chip->setObjectName(QStringLiteral("feedbackChip"));
            col->addWidget(chip, 0, Qt::AlignLeading);
        }
        auto *card = new AppCard(box, QMargins(14, 14, 14, 14), 16);
        card->setBorderColor(kit::alpha(pal.success, 0.4));
        card->setObjectName(QStringLiteral("feedbackCard"));
        items << card;
    }
    if (!submission.isEmpty()) {
        QLabel *resubmit = courseLine(courseT("w_mycourse_hw_answer_resubmit_note"), 12, 500, pal.textMuted);
        resubmit->setObjectName(QStringLiteral("resubmitNote"));
        items << resubmit;
    }
    // The field stands outside the redrawn holder, so starting or stopping a recording leaves its
    // text, cursor and focus alone.
    auto *field = new QPlainTextEdit;
    field->setObjectName(QStringLiteral("answerField"));
    field->setPlaceholderText(courseT("w_mycourses_hw_open_answer_placeholder"));
    field->setPlainText(state->text());
    field->setFont(kit::font(13.5));
    field->setStyleSheet(
        QStringLiteral("QPlainTextEdit { background: %1; color: %2; border: 1.5px solid %3; border-radius: 14px;"
                       " padding: 8px; }")
            .arg(pal.surface.name(), pal.text.name(), pal.border.name()));
    // The field takes between 4 and 12 lines plus 16 pixels. With a line spacing of 20 that is 96
    // to 256 pixels; longer text scrolls inside it.
    const int line = field->fontMetrics().lineSpacing();
    field->setMinimumHeight(line * 4 + 16);
    field->setMaximumHeight(line * 12 + 16);
    QPointer<HomeworkAnswerPageState> guard(state);
    // Connected after setPlainText, so filling the field isn't reported back as typing.
    QObject::connect(field, &QPlainTextEdit::textChanged, field, [guard, field] {
        if (guard)
            guard->setText(field->toPlainText());
    });
    items << field;

    // The recording and send controls are drawn again whenever the state changes.
    auto *holder = new QWidget;
    auto *holderBox = new QVBoxLayout(holder);
    holderBox->setContentsMargins(0, 0, 0, 0);
    QPointer<QWidget> current = answerControls(homework, state);
    holderBox->addWidget(current);
    // The holder is the context object, so the connection ends when this content is replaced,
    // although the state lives on. The homework is captured by value for the same long life.
    QObject::connect(state, &HomeworkAnswerPageState::changed, holder, [holder, holderBox, homework, guard] {
        if (!guard)
            return;
        // Only direct children are listed, as the deeper ones are deleted with their parents.
        for (QWidget *old : holder->findChildren<QWidget *>(QString(), Qt::FindDirectChildrenOnly)) {
            holderBox->removeWidget(old);
            old->hide();
            // Deleted later and not at once: the signal may come from a click on one of these very
            // buttons, whose handler is still running. Hiding it first keeps old and new controls
            // from showing together.
            old->deleteLater();
        }
        QWidget *next = answerControls(homework, guard);
        holderBox->addWidget(next);
        // The holder is usually on screen by now, so the new child is shown explicitly.
        next->show();
        // The controls grow and shrink with the recording; the scrolling column takes the new height.
        for (QWidget *w = holder; w; w = w->parentWidget()) {
            if (w->layout())
                w->layout()->invalidate();
            // Each ancestor is told in turn, since a size hint cached at any level would hold the
            // old height.
            w->updateGeometry();
        }
    });
    items << holder;
    return coursePageList(items, 12, false);
}

} // namespace

// As on the detail page, the body is set last because the loader's callbacks use m_state. Nothing
// is connected to changed here: the controls built by answerContent follow the state themselves.
HomeworkAnswerPage::HomeworkAnswerPage(qint64 courseId, qint64 homeworkId, QWidget *parent)
    : CoursePage(QStringLiteral("w_mycourse_hw_answer_page_title"), nullptr, parent)
    , m_courseId(courseId)
    , m_homeworkId(homeworkId)
    , m_state(new HomeworkAnswerPageState(courseId, homeworkId, this))
{
    setObjectName(QStringLiteral("homeworkAnswerPage"));
    std::function<QCoro::Task<QJsonObject>()> load = [state = m_state] { return state->load(); };
    std::function<QWidget *(const QJsonObject &, std::function<void()>)> build
        = [this](const QJsonObject &homework, std::function<void()>) -> QWidget * {
        return answerContent(homework, m_state, this);
    };
    m_loader = makeAsyncLoader<QJsonObject>(std::move(load), std::move(build));
    setBody(m_loader);
}
