/*
 * Fetches three lists of learner work, merges them into one sorted queue and shows it as cards
 * that open the matching page. The state holds the raw lists and items() derives the entries from
 * them, so a switch of scope or tab needs no request. Its setters and load() emit changed(), on
 * which the page rebuilds its content. A tapped card goes through open(), which waits for the
 * pushed page to close and then loads again, so that a finished review shows its new status. A
 * load notes the generation and its own number before waiting and drops its replies if either has
 * gone stale.
 */
#include "teacher/review_queue_page.h"

#include "api/api_client.h"
#include "teacher/dash_controls.h"
#include "teacher/submission_review_pages.h"
#include "teacher/teacher_course_page.h"
#include "ui/kit/app_button.h"
#include "ui/kit/cards.h"
#include "ui/kit/elements.h"
#include "ui/kit/error_views.h"
#include "ui/kit/flow_layout.h"
#include "ui/kit/kit_style.h"
#include "ui/kit/overlays.h"
#include "ui/kit/press_controls.h"
#include "ui/texts/text_lookup.h"
#include "ui/theme/palette.h"
#include "ui/values/json_values.h"
#include "ui/values/server_time.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QShortcut>
#include <QVBoxLayout>
#include <algorithm>

// ---------------------------------------------------------------- rules

QString laterTimestamp(const QString &a, const QString &b) { return QString::compare(a, b) >= 0 ? a : b; }

namespace {

// Turns the status into a number so that the comparator can settle the group before it looks at
// dates. Statuses outside the two named ones share rank 2 and are ordered among themselves by date
// alone.
int statusRank(const QString &status)
{
    if (status == QLatin1String("submitted"))
        return 0;
    if (status == QLatin1String("reviewed"))
        return 1;
    return 2;
}

// The outcome of one request: fetchList() fills either the list or the error. Carrying a failure
// as a value lets load() wait for all three requests before it decides what to apply.
struct ListLoad {
    std::optional<QList<QJsonObject>> list;
    std::exception_ptr error;
};

// The action is taken by value because a coroutine keeps its parameters in its own frame; a
// reference to the caller's temporary string would dangle after the first suspension.
QCoro::Task<ListLoad> fetchList(QString action)
{
    ListLoad out;
    try {
        out.list = asMapList(co_await ApiClient::instance().get(action));
    } catch (...) {
        // The exception is kept rather than passed on: thrown out of the first await in load(), it
        // would end that coroutine before the other two replies were looked at.
        out.error = std::current_exception();
    }
    co_return out;
}

} // namespace

// A submitted entry beats a reviewed one whatever their dates, since rank 0 is less than rank 1.
// Two entries with equal rank and equal date give false both ways round, which std::stable_sort
// requires of its comparator.
bool reviewQueueBefore(const ReviewQueueItem &a, const ReviewQueueItem &b)
{
    const int ra = statusRank(a.status);
    const int rb = statusRank(b.status);
    if (ra != rb)
        return ra < rb;
    return QString::compare(a.date.value_or(QString()), b.date.value_or(QString())) > 0;
}

// ---------------------------------------------------------------- state

ReviewQueuePageState::ReviewQueuePageState(QObject *parent) : DashState(parent) {}

// Applies the replies all or none: if one of the three requests fails, the lists held before stay
// as they are, so the queue never mixes fresh and old lists.
QCoro::Task<void> ReviewQueuePageState::load()
{
    if (!isTeacher() || isClosed())
        co_return;
    // The state can be destroyed while the requests run, so after the awaits members are reached
    // through this guarded pointer and not through this.
    QPointer<ReviewQueuePageState> self(this);
    const quint64 generation = generationNow();
    const quint64 number = m_loads.next();
    // Clearing the old error before announcing the change lets a retry from the error view switch
    // to the loading view while nothing has been loaded yet.
    error = nullptr;
    Q_EMIT changed();
    // All three are under way before the first is awaited.
    auto speakingLoad = fetchList(QStringLiteral("sprechen_submissions"));
    auto writingLoad = fetchList(QStringLiteral("writing_submissions"));
    auto openLoad = fetchList(QStringLiteral("homework_open_review_queue"));
    // Awaiting one after another costs no extra time: the requests already run side by side, so
    // the whole wait is about that of the slowest.
    const ListLoad s = co_await std::move(speakingLoad);
    const ListLoad w = co_await std::move(writingLoad);
    const ListLoad o = co_await std::move(openLoad);
    // The pointer is tested first because the other two tests go through it. A later load makes
    // this number outdated, and the late replies then change neither the lists nor the error.
    if (!self || !self->isLive(generation) || !self->m_loads.isLatest(number))
        co_return;
    if (s.error || w.error || o.error) {
        // With several failures the first in the order speaking, writing, open answers is kept, as
        // the page shows a single error.
        self->error = s.error ? s.error : w.error ? w.error : o.error;
    } else {
        self->speaking = s.list;
        self->writing = w.list;
        self->openQueue = o.list;
    }
    Q_EMIT self->changed();
}

void ReviewQueuePageState::setScope(const QString &value)
{
    scope = value;
    // The limit falls back to the first 50 entries; otherwise a limit raised for one list would
    // carry over and build just as many cards for the next.
    shownLimit = kPageSize;
    Q_EMIT changed();
}

void ReviewQueuePageState::setTab(const QString &value)
{
    tab = value;
    shownLimit = kPageSize;
    Q_EMIT changed();
}

// Raises the limit from 50 to 100, then 150 and so on. It may pass the number of entries, because
// the page cuts the list with mid(), which stops at the end.
void ReviewQueuePageState::showMore()
{
    shownLimit += kPageSize;
    Q_EMIT changed();
}

// Submissions are filtered by tab and by whether they carry a course title, while open answers
// join in the courses scope alone. Lists not loaded yet add nothing, so the call is valid at any
// time.
QList<ReviewQueueItem> ReviewQueuePageState::items() const
{
    QList<ReviewQueueItem> out;
    const bool courses = scope == QLatin1String("courses");
    auto addSubmissions = [&](const std::optional<QList<QJsonObject>> &list, const QString &kind,
                              ReviewQueueItem::Target target) {
        if (!list || kind != tab)
            return;
        for (const QJsonObject &sub : *list) {
            // One comparison serves both scopes. In "courses" an empty title gives true == true
            // and is skipped; in "mock" a filled title gives false == false and is skipped.
            if (asText(sub.value(QStringLiteral("course_title"))).isEmpty() == courses)
                continue;
            ReviewQueueItem item;
            item.person = asText(sub.value(QStringLiteral("user_name")));
            item.title = localizedTitle(sub);
            item.kind = kind;
            // Any status other than "reviewed" is folded into "submitted", so such a submission
            // sorts with the waiting work.
            const bool reviewed = sub.value(QStringLiteral("status")).toString() == QLatin1String("reviewed");
            item.status = reviewed ? QStringLiteral("reviewed") : QStringLiteral("submitted");
            if (reviewed) {
                // A reviewed submission is dated by its newest feedback, found by keeping the
                // later stamp at each step. Without feedback the date stays unset, which sorts it
                // last among the reviewed ones.
                for (const QJsonObject &f : asMapList(sub.value(QStringLiteral("feedback")))) {
                    const QString at = asText(f.value(QStringLiteral("created_at")));
                    item.date = item.date ? laterTimestamp(*item.date, at) : at;
                }
            } else {
                item.date = asText(sub.value(QStringLiteral("submitted_at")));
            }
            if (courses) {
                item.courseTitle = asText(sub.value(QStringLiteral("course_title")));
                item.homeworkTitle = asText(sub.value(QStringLiteral("homework_title")));
            }
            item.target = target;
            item.targetId = asInt(sub.value(QStringLiteral("id")));
            out << item;
        }
    };
    addSubmissions(speaking, QStringLiteral("sprechen"), ReviewQueueItem::Target::speakingReview);
    addSubmissions(writing, QStringLiteral("schreiben"), ReviewQueueItem::Target::writingReview);
    if (courses && openQueue) {
        for (const QJsonObject &answer : *openQueue) {
            if (asText(answer.value(QStringLiteral("skill"))) != tab)
                continue;
            ReviewQueueItem item;
            item.person = asText(answer.value(QStringLiteral("user_name")));
            item.title = trWeb(tab == QLatin1String("sprechen") ? QStringLiteral("teacher_hw_review_tab_sprechen")
                                                                : QStringLiteral("teacher_hw_review_tab_schreiben"));
            item.kind = tab;
            // An open answer's status is passed on unchanged, unlike that of a submission, so it
            // can end up in the last rank.
            item.status = asText(answer.value(QStringLiteral("status")));
            item.date = asText(answer.value(QStringLiteral("submitted_at")));
            item.homeworkTitle = asText(answer.value(QStringLiteral("homework_title")));
            item.courseTitle = asText(answer.value(QStringLiteral("course_title")));
            item.target = ReviewQueueItem::Target::courseHomework;
            // The course's id is stored, not the answer's, since the tap opens the course page.
            // Several entries can therefore share one targetId.
            item.targetId = asInt(answer.value(QStringLiteral("course_id")));
            out << item;
        }
    }
    // Being stable, the sort keeps entries with the same status and date in the order they were
    // added: submissions before open answers, and within each the order of the reply.
    std::stable_sort(out.begin(), out.end(), reviewQueueBefore);
    return out;
}

// ---------------------------------------------------------------- page

ReviewQueuePage::ReviewQueuePage(QWidget *parent) : DashPage(parent), m_state(new ReviewQueuePageState(this))
{
    setObjectName(QStringLiteral("reviewQueuePage"));
    m_state->setContext(this);
    connect(m_state, &DashState::changed, this, &DashPage::rebuild);
    auto *refreshButton = new IconButton(QStringLiteral("refresh"), textFor(QStringLiteral("retry")), [this] { refresh(); });
    refreshButton->setObjectName(QStringLiteral("queueRefresh"));
    appBar()->addAction(refreshButton);
    m_refresh = refreshButton;
    auto *shortcut = new QShortcut(QKeySequence::Refresh, this);
    connect(shortcut, &QShortcut::activated, this, &ReviewQueuePage::refresh);
}

// The state is a child of the page and is deleted later, by the QObject base, so it still exists
// here and can be told that the page is going away.
ReviewQueuePage::~ReviewQueuePage() { m_state->close(); }

QString ReviewQueuePage::pageTitle() const { return trWeb(QStringLiteral("teacher_homeworks_page_title")); }

void ReviewQueuePage::startLoads() { auto loading = m_state->load(); }

// The button sits in the app bar, outside the content that is rebuilt, so its visibility has to be
// brought in line with the role here.
void ReviewQueuePage::gateShown(bool teacher)
{
    if (m_refresh)
        m_refresh->setVisible(teacher);
}

// The shortcut calls this without going through the button, so hiding the button is not enough and
// the role is tested again.
void ReviewQueuePage::refresh()
{
    if (isTeacher())
        auto loading = m_state->load();
}

// Takes the item by value: the card whose callback started this may be deleted by a rebuild while
// the opened page is still up.
QCoro::Task<void> ReviewQueuePage::open(ReviewQueueItem item)
{
    // The switch has a case for each Target; a new target needs one too, or pushPage() would be
    // handed a null page.
    QWidget *page = nullptr;
    switch (item.target) {
    case ReviewQueueItem::Target::speakingReview:
        page = new SpeakingReviewPage(item.targetId);
        break;
    case ReviewQueueItem::Target::writingReview:
        page = new WritingReviewPage(item.targetId);
        break;
    case ReviewQueueItem::Target::courseHomework:
        page = new TeacherCoursePage(item.targetId, QStringLiteral("homework"));
        break;
    }
    QPointer<ReviewQueuePage> self(this);
    co_await pushPage(this, page);
    if (self)
        co_await self->m_state->load();
}

QWidget *ReviewQueuePage::buildContent()
{
    const ReviewQueuePageState &s = *m_state;
    // The three lists are set together, so speaking stands for all of them. Once they have loaded,
    // a failed refresh leaves the queue on screen instead of replacing it with the error view.
    if (s.error && !s.speaking) {
        auto *view = new ErrorView(s.error, [this] { auto again = m_state->load(); });
        view->setObjectName(QStringLiteral("queueError"));
        return view;
    }
    if (!s.loaded()) {
        auto *loading = new LoadingView(textFor(QStringLiteral("loading")));
        loading->setObjectName(QStringLiteral("queueLoading"));
        return loading;
    }
    QList<QWidget *> widgets;
    widgets << captionText(trWeb(QStringLiteral("teacher_homeworks_page_subtitle")));
    auto *bars = new QWidget;
    auto *barCol = new QVBoxLayout(bars);
    barCol->setContentsMargins(0, 12, 0, 12);
    barCol->setSpacing(10);
    auto *scopes = new PillTabBar({{QStringLiteral("mock"), trWeb(QStringLiteral("teacher_hw_scope_mock"))},
                                      {QStringLiteral("courses"), trWeb(QStringLiteral("teacher_hw_scope_courses"))}},
        s.scope, [this](const QString &v) { m_state->setScope(v); });
    scopes->setObjectName(QStringLiteral("queueScopes"));
    barCol->addWidget(scopes);
    auto *tabs = new PillTabBar(
        {{QStringLiteral("sprechen"), trWeb(QStringLiteral("teacher_hw_review_tab_sprechen"))},
            {QStringLiteral("schreiben"), trWeb(QStringLiteral("teacher_hw_review_tab_schreiben"))}},
        s.tab, [this](const QString &v) { m_state->setTab(v); });
    tabs->setObjectName(QStringLiteral("queueTabs"));
    barCol->addWidget(tabs);
    widgets << bars;
    // Fetched once and reused below, because items() filters and sorts afresh at each call.
    const QList<ReviewQueueItem> items = s.items();
    const bool speakingTab = s.tab == QLatin1String("sprechen");
    if (items.isEmpty()) {
        // The courses scope has one title for both tabs; in the mock scope the title depends on
        // the skill.
        const QString titleKey = s.scope == QLatin1String("courses") ? QStringLiteral("teacher_hw_courses_empty_title")
            : speakingTab                                          ? QStringLiteral("sprechen_review_empty_title")
                                                                   : QStringLiteral("writing_no_exams");
        auto *empty = new MessagePanel(speakingTab ? QStringLiteral("mic") : QStringLiteral("edit"), trWeb(titleKey));
        empty->setObjectName(QStringLiteral("queueEmpty"));
        widgets << empty;
    }
    // With 120 entries and a limit of 50 this builds 50 cards and the button follows; after two
    // presses the limit is 150, all 120 are built and the button is gone.
    for (const ReviewQueueItem &item : items.mid(0, s.shownLimit))
        widgets << buildCard(item);
    if (items.size() > s.shownLimit) {
        auto *more = new AppButton(trWeb(QStringLiteral("teacher_hw_picker_load_more")), [this] { m_state->showMore(); },
            BtnKind::secondary);
        more->setObjectName(QStringLiteral("queueShowMore"));
        auto *row = new QWidget;
        auto *box = new QHBoxLayout(row);
        box->setContentsMargins(0, 12, 0, 0);
        box->addStretch(1);
        box->addWidget(more);
        box->addStretch(1);
        widgets << row;
    }
    auto *column = dashColumn(widgets);
    column->setObjectName(QStringLiteral("queueList"));
    return column;
}

QWidget *ReviewQueuePage::buildCard(const ReviewQueueItem &item)
{
    const Palette &pal = appPalette();
    auto *title = new QWidget;
    auto *flow = new FlowLayout(title, 6, 2);
    flow->setContentsMargins(0, 0, 0, 0);
    auto *person = kit::label(item.person, 14, 800, pal.text);
    person->setObjectName(QStringLiteral("queuePerson"));
    flow->addWidget(person);
    auto *what = kit::label(QStringLiteral("— ") + item.title, 14, 500, pal.text);
    what->setObjectName(QStringLiteral("queueTitle"));
    flow->addWidget(what);
    QList<QWidget *> details;
    const QString homework = item.homeworkTitle.value_or(QString());
    // The homework title decides whether the line appears at all: a course title alone shows
    // nothing, and a homework without a course title is shown by itself.
    if (!homework.isEmpty()) {
        const QString course = item.courseTitle.value_or(QString());
        auto *origin = new ClampedText(course.isEmpty() ? homework : course + QStringLiteral(" · ") + homework,
            kit::font(11.5, 500), pal.textMuted, 2);
        origin->setObjectName(QStringLiteral("queueOrigin"));
        details << origin;
    }
    auto *statusRow = new QWidget;
    auto *statusLine = new QHBoxLayout(statusRow);
    statusLine->setContentsMargins(0, 4, 0, 0);
    statusLine->setSpacing(8);
    // Just "reviewed" counts as done, so an open answer with an unlisted status is shown as
    // waiting although it sorts after the reviewed ones.
    const bool reviewed = item.status == QLatin1String("reviewed");
    auto *pill = new StatPill(textFor(reviewed ? QStringLiteral("w_teacher_hw_review_status_done")
                                               : QStringLiteral("w_teacher_hw_review_status_waiting")),
        reviewed ? pal.success : pal.gold);
    pill->setObjectName(QStringLiteral("queueStatus"));
    statusLine->addWidget(pill);
    const QString date = item.date.value_or(QString());
    if (!date.isEmpty()) {
        QLabel *when = captionText(timeAgoText(date));
        when->setObjectName(QStringLiteral("queueWhen"));
        statusLine->addWidget(when);
    }
    statusLine->addStretch(1);
    details << statusRow;
    // The callback holds its own copy of the item, because the reference points into a list that
    // is gone once buildContent() returns.
    auto *card = new HubLinkCard(item.kind == QLatin1String("sprechen") ? QStringLiteral("mic") : QStringLiteral("edit"),
        item.kind == QLatin1String("sprechen") ? pal.accent : pal.gold, title, details,
        [this, item] { auto opening = open(item); });
    card->setObjectName(QStringLiteral("queueCard"));
    card->setProperty("targetId", item.targetId);
    // The tappable face answers to the card's name too, so that a tap by name lands on it.
    if (auto *face = card->findChild<PressScale *>())
        face->setObjectName(QStringLiteral("queueCardFace"));
    return card;
}
