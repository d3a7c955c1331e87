/*
 * Lets a teacher manage the students of one course: find and add a student, answer join requests,
 * see the waitlist, and follow or remove accepted members. The state object sends the requests and
 * keeps their answers, and the tab only draws: a tap calls a state coroutine, which changes the
 * state and emits changed(), and that runs rebuild(). Since a coroutine can outlast the tab or be
 * overtaken by a newer call, it checks that the state still lives, and for loads and searches that
 * it is still the latest, before it stores an answer. A confirmed change reloads the roster and
 * then tells the course page.
 */
#include "teacher/course_roster_tab.h"

#include "api/api_client.h"
#include "teacher/dash_controls.h"
#include "ui/kit/app_bar.h"
#include "ui/kit/app_button.h"
#include "ui/learning/course_home/course_badges.h"
#include "ui/kit/avatars.h"
#include "ui/kit/cards.h"
#include "ui/kit/elements.h"
#include "ui/kit/error_views.h"
#include "ui/kit/flow_layout.h"
#include "ui/kit/height_memo_layout.h"
#include "ui/kit/kit_style.h"
#include "ui/kit/overlays.h"
#include "ui/texts/text_lookup.h"
#include "ui/theme/palette.h"
#include "ui/values/digits.h"
#include "ui/values/json_values.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QTimer>
#include <QVBoxLayout>

namespace {

// Counted from the last keystroke, since searchChanged() restarts the timer on each one.
constexpr int kRosterSearchDelayMs = 300;
// Rows each list of the roster shows at first, and how many more each "Show more" adds: a course
// of thousands would otherwise make and key every row on each refresh.
constexpr int kRosterRowsPage = 50;

// A status that is missing or not a string reads as an empty string, which puts the entry in none
// of the lists that rebuild() draws.
QString rosterStatusOf(const QJsonObject &entry) { return entry.value(QStringLiteral("status")).toString(); }

} // namespace

// ---------------------------------------------------------------- state

CourseRosterTabState::CourseRosterTabState(QJsonObject course_, CourseChanged onChange, QObject *parent)
    : DashState(parent), course(std::move(course_)), m_onChange(std::move(onChange)), m_searchTimer(new QTimer(this))
{
    // One pause in typing gives one search; a repeating timer would send the same search again
    // every 300 ms.
    m_searchTimer->setSingleShot(true);
    m_searchTimer->setInterval(kRosterSearchDelayMs);
    // The task is dropped as the lambda ends, but the coroutine runs on by itself. That is why
    // search() guards its own use of the state.
    connect(m_searchTimer, &QTimer::timeout, this, [this] { auto searching = search(m_timedText); });
}

CourseRosterTabState::~CourseRosterTabState() { m_searchTimer->stop(); }

// The timer goes first, so that a search still waiting out its delay does not start on a closed
// state.
void CourseRosterTabState::close()
{
    m_searchTimer->stop();
    DashState::close();
}

// Keeps the roster's order, and gives an empty list while no roster has been loaded.
QList<QJsonObject> CourseRosterTabState::entriesWithStatus(const QString &status) const
{
    QList<QJsonObject> out;
    if (roster)
        for (const QJsonObject &entry : *roster)
            if (rosterStatusOf(entry) == status)
                out << entry;
    return out;
}

// Joins the grade book to the roster by student id. If a student has two rows the later one wins,
// because insert() replaces; without a grade book the index is empty.
QHash<qint64, QJsonObject> CourseRosterTabState::gradebookIndex() const
{
    QHash<qint64, QJsonObject> index;
    if (!gradebook)
        return index;
    for (const QJsonObject &row : asMapItems(gradebook->value(QStringLiteral("students"))))
        index.insert(asInt(row.value(QStringLiteral("student_id"))), row);
    return index;
}

// True only during the typing delay; once the request has been sent it is false, even though no
// answer has come yet.
bool CourseRosterTabState::searchPending() const { return m_searchTimer->isActive(); }

// Fetches the roster and then the grade book, and emits changed() after each, so the lists can be
// drawn before the grades arrive. A failed roster request does not stop the grade book request.
QCoro::Task<void> CourseRosterTabState::load()
{
    if (!isTeacher() || isClosed())
        co_return;
    QPointer<CourseRosterTabState> self(this);
    const quint64 generation = generationNow();
    // One number covers both requests. If a second load starts while the first is waiting,
    // whatever the first still receives is dropped, even if it arrives last.
    const quint64 number = m_loads.next();
    const ApiQuery query {{QStringLiteral("course_id"), courseIdOf(course)}, {QStringLiteral("teacher_id"), currentUserId()}};
    try {
        const QJsonValue data = co_await ApiClient::instance().get(QStringLiteral("course_roster"), query);
        const QList<QJsonObject> list = asMapList(data);
        if (!self || !self->isLive(generation) || !self->m_loads.isLatest(number))
            co_return;
        self->roster = list;
        self->rosterError = nullptr;
    } catch (...) {
        // The failure of an overtaken load must not put an error over what a newer load has
        // brought.
        if (!self || !self->isLive(generation) || !self->m_loads.isLatest(number))
            co_return;
        // A failed refresh keeps the roster already on screen; the error is stored only when there
        // is nothing to show in its place.
        if (!self->roster)
            self->rosterError = std::current_exception();
    }
    // Emitted after success and failure alike, since the loading view has to give way to either
    // the lists or the error.
    Q_EMIT self->changed();
    try {
        const QJsonValue data = co_await ApiClient::instance().get(QStringLiteral("course_gradebook"), query);
        if (!self || !self->isLive(generation) || !self->m_loads.isLatest(number))
            co_return;
        // An answer that is not an object leaves the earlier grade book in place.
        if (data.isObject()) {
            self->gradebook = data.toObject();
            Q_EMIT self->changed();
        }
    } catch (...) {
        // Without a grade book every member reads "no sessions yet".
    }
}

// Length is measured without outer spaces: " a " counts as 1 and clears the results at once, while
// "al" counts as 2 and starts the delay. Until the new answer arrives the earlier results are left
// untouched.
void CourseRosterTabState::searchChanged(const QString &text)
{
    searchText = text;
    m_searchTimer->stop();
    if (text.trimmed().size() >= 2) {
        // Kept with its spaces; search() trims the text when it builds the query.
        m_timedText = text;
        m_searchTimer->start();
        return;
    }
    // A search still on its way must not bring its results back.
    m_searches.next();
    results.clear();
    Q_EMIT changed();
}

QCoro::Task<void> CourseRosterTabState::search(QString text)
{
    if (!isTeacher() || isClosed())
        co_return;
    QPointer<CourseRosterTabState> self(this);
    const quint64 generation = generationNow();
    // Drawn from the same counter that searchChanged() advances when the text gets too short, so
    // either a newer search or a cleared field makes this answer stale.
    const quint64 number = m_searches.next();
    QList<QJsonObject> found;
    try {
        const QJsonValue data = co_await ApiClient::instance().get(QStringLiteral("course_student_search"),
            {{QStringLiteral("course_id"), courseIdOf(course)}, {QStringLiteral("q"), text.trimmed()},
                {QStringLiteral("teacher_id"), currentUserId()}});
        found = asMapList(data);
    } catch (...) {
        // A failed search ends as an empty result list and replaces the earlier results, with no
        // error kept.
        found.clear();
    }
    if (!self || !self->isLive(generation) || !self->m_searches.isLatest(number))
        co_return;
    self->results = found;
    Q_EMIT self->changed();
}

// The common path of respond(), removeStudent() and addStudent(): marks the row busy, posts, and
// unmarks it. It returns true only if the post succeeded and the state is still live, so false
// tells the caller to skip its follow-up, not that the server refused.
QCoro::Task<bool> CourseRosterTabState::runChange(QString action, QJsonObject body, QString successKey, QString busyKey)
{
    QPointer<CourseRosterTabState> self(this);
    const quint64 generation = generationNow();
    const ApiQuery query {{QStringLiteral("teacher_id"), currentUserId()}};
    // Announced before the request goes out, so that the row is redrawn with its buttons disabled
    // while the answer is awaited. An empty key means the caller keeps its own mark.
    if (!busyKey.isEmpty()) {
        busyKeys.insert(busyKey);
        Q_EMIT changed();
    }
    const ActionResult result = co_await runWithToast(QPointer<QWidget>(context()), [action, body, query]() {
        return ApiClient::instance().post(action, body, query);
    }, successKey);
    if (!self || !self->isLive(generation))
        co_return false;
    // Cleared after a failure too, so the teacher can try again.
    if (!busyKey.isEmpty()) {
        self->busyKeys.remove(busyKey);
        Q_EMIT self->changed();
    }
    co_return result.ok;
}

// Enrollment 12 gets the key "r12". rebuild() looks up the same string to disable both buttons of
// the row, and a second tap returns here while the first answer is pending. The removal key would
// be "rm12", so the two never collide.
QCoro::Task<void> CourseRosterTabState::respond(qint64 enrollmentId, bool accept)
{
    const QString key = QStringLiteral("r") + QString::number(enrollmentId);
    if (!isTeacher() || isClosed() || busyKeys.contains(key))
        co_return;
    QPointer<CourseRosterTabState> self(this);
    const bool done = co_await runChange(QStringLiteral("course_respond"),
        {{QStringLiteral("enrollment_id"), enrollmentId}, {QStringLiteral("accept"), accept}},
        accept ? QStringLiteral("teacher_dash_toast_student_accepted") : QStringLiteral("teacher_dash_toast_request_rejected"),
        key);
    if (!self || !done)
        co_return;
    // Both reloads are started and not awaited: they run on after this coroutine ends, and the
    // roster's does not wait for the page's.
    auto reloading = self->load();
    // Calling an empty std::function would throw, hence the test.
    if (self->m_onChange)
        auto pageReload = self->m_onChange();
}

// Asks for confirmation before anything is marked busy, so cancelling leaves the row exactly as it
// was.
QCoro::Task<void> CourseRosterTabState::removeStudent(qint64 enrollmentId)
{
    const QString key = QStringLiteral("rm") + QString::number(enrollmentId);
    if (!isTeacher() || isClosed() || busyKeys.contains(key))
        co_return;
    QPointer<CourseRosterTabState> self(this);
    const quint64 generation = generationNow();
    const bool confirmed = co_await confirmDialog(context(), trWeb(QStringLiteral("teacher_dash_remove_student_aria")),
        trWeb(QStringLiteral("teacher_dash_remove_student_confirm")), true);
    // The dialog can stay open for a long time, so the state is checked again before anything is
    // posted.
    if (!confirmed || !self || !self->isLive(generation))
        co_return;
    const bool done = co_await self->runChange(QStringLiteral("course_remove_student"),
        {{QStringLiteral("enrollment_id"), enrollmentId}}, QStringLiteral("teacher_dash_toast_student_removed"), key);
    if (!self || !done)
        co_return;
    auto reloading = self->load();
    if (self->m_onChange)
        auto pageReload = self->m_onChange();
}

// Works by student id, because a student found by search may have no enrollment yet. For the same
// reason the busy mark is kept in addingIds and not under an enrollment key.
QCoro::Task<void> CourseRosterTabState::addStudent(qint64 studentId)
{
    if (!isTeacher() || isClosed() || addingIds.contains(studentId))
        co_return;
    QPointer<CourseRosterTabState> self(this);
    addingIds.insert(studentId);
    Q_EMIT changed();
    const bool done = co_await runChange(QStringLiteral("course_add_student"),
        {{QStringLiteral("course_id"), courseIdOf(course)}, {QStringLiteral("student_id"), studentId}},
        QStringLiteral("teacher_dash_toast_student_added"), QString());
    if (!self)
        co_return;
    // Removed whether or not the post succeeded; otherwise the button would stay in its loading
    // look after a failure.
    self->addingIds.remove(studentId);
    // Patches the search result in place, so the row changes from the add button to the accepted
    // pill without a new search. If another search has replaced the results meanwhile and the
    // student is not among them, nothing matches and nothing changes.
    if (done)
        for (QJsonObject &result : self->results)
            if (asInt(result.value(QStringLiteral("id"))) == studentId)
                result.insert(QStringLiteral("enroll_status"), QStringLiteral("accepted"));
    // Comes after both edits, so a single rebuild shows the cleared mark and the new status
    // together.
    Q_EMIT self->changed();
    if (!done)
        co_return;
    auto reloading = self->load();
    if (self->m_onChange)
        auto pageReload = self->m_onChange();
}

// ---------------------------------------------------------------- tab

CourseRosterTab::CourseRosterTab(const QJsonObject &course, CourseChanged onChange, QWidget *parent)
    : CourseTab(course, parent), m_state(new CourseRosterTabState(course, std::move(onChange), this))
    , m_requestsShown(kRosterRowsPage), m_waitingShown(kRosterRowsPage), m_membersShown(kRosterRowsPage)
{
    setObjectName(QStringLiteral("courseRosterTab"));
    // Toasts and the confirmation dialog are raised with this widget as their context, so it is
    // set before any action can run.
    m_state->setContext(this);
    auto *col = new QVBoxLayout(this);
    col->setContentsMargins(0, 0, 0, 0);
    col->setSpacing(0);
    // The search field stays while the rest rebuilds, so typing keeps its place.
    m_top = new QWidget;
    auto *topCol = new QVBoxLayout(m_top);
    topCol->setContentsMargins(0, 0, 0, 0);
    topCol->setSpacing(0);
    topCol->addWidget(new SectionHeading(trWeb(QStringLiteral("teacher_dash_add_student_heading")), QStringLiteral("person_add")));
    // The callbacks hold this plain pointer; the state is a child of the tab and is deleted with
    // it.
    CourseRosterTabState *s = m_state;
    m_search = new DashTextField(QString(), trWeb(QStringLiteral("teacher_dash_add_student_placeholder")), 1,
        [s](const QString &text) { s->searchChanged(text); });
    m_search->setObjectName(QStringLiteral("rosterSearch"));
    topCol->addWidget(m_search);
    col->addWidget(m_top);
    m_bodyBox = new QVBoxLayout;
    m_bodyBox->setContentsMargins(0, 0, 0, 0);
    col->addLayout(m_bodyBox);
    // Connected before load() starts, so that its first signal is not missed. The rebuild() in
    // between puts up the loading view.
    connect(m_state, &DashState::changed, this, &CourseRosterTab::rebuild);
    rebuild();
    auto loading = m_state->load();
}

// The state is a child and is deleted only after this body, so it is closed here to keep a late
// answer from reaching a tab that is being torn down.
CourseRosterTab::~CourseRosterTab() { m_state->close(); }

// Only swaps the data: nothing is reloaded or redrawn here, and the next request takes its course
// id from the new object.
void CourseRosterTab::setCourse(const QJsonObject &course)
{
    CourseTab::setCourse(course);
    m_state->course = course;
}

// The row shared by search results, requests and the waitlist; accepted members use
// gradebookRow(). The trailing widget may be null, and the name is set as the card's object name.
QWidget *CourseRosterTab::personRow(const QJsonObject &entry, QWidget *trailing, const char *name)
{
    const Palette &pal = appPalette();
    auto *inner = new QWidget;
    auto *row = new kit::HeightMemoHBoxLayout(inner);
    row->setContentsMargins(0, 0, 0, 0);
    row->setSpacing(8);
    auto *label = new ClampedText(asText(entry.value(QStringLiteral("name"))), kit::font(13, 700), pal.text, 2);
    label->setObjectName(QStringLiteral("personName"));
    row->addWidget(label, 1);
    // A null badge is left out, and the name takes the room.
    if (QWidget *badge = levelBadge(asText(entry.value(QStringLiteral("level")))))
        row->addWidget(badge);
    if (trailing)
        row->addWidget(trailing);
    auto *box = new AppCard(inner, QMargins(12, 8, 12, 8), 16);
    box->setColor(pal.surfaceAlt);
    box->setObjectName(QString::fromLatin1(name));
    return box;
}

QWidget *CourseRosterTab::gradebookRow(const QJsonObject &member, const QHash<qint64, QJsonObject> &index)
{
    const Palette &pal = appPalette();
    CourseRosterTabState *s = m_state;
    const qint64 studentId = asInt(member.value(QStringLiteral("student_id")));
    // A student without a grade-book row gets an empty object, so the lookups below find nothing.
    const QJsonObject row = index.value(studentId);
    auto *inner = new QWidget;
    auto *box = new kit::HeightMemoHBoxLayout(inner);
    box->setContentsMargins(0, 0, 0, 0);
    box->setSpacing(10);
    QJsonObject person = member;
    // The grade book decides the photo. If its row has no such key the value is undefined, and
    // inserting an undefined value removes the key from the copy.
    person.insert(QStringLiteral("photo_thumb_url"), row.value(QStringLiteral("photo_thumb_url")));
    // The avatar is replaced only by a real value, so a null or missing one leaves the roster's
    // own avatar in use.
    if (row.contains(QStringLiteral("avatar")) && !row.value(QStringLiteral("avatar")).isNull())
        person.insert(QStringLiteral("avatar"), row.value(QStringLiteral("avatar")));
    box->addWidget(avatarFromMap(person, 34));
    auto *col = new QVBoxLayout;
    col->setSpacing(2);
    auto *name = new ClampedText(asText(member.value(QStringLiteral("name"))), kit::font(13, 700), pal.text, 1);
    name->setObjectName(QStringLiteral("personName"));
    col->addWidget(name);
    auto *captions = new QWidget;
    auto *flow = new FlowLayout(captions, 10, 2);
    flow->setContentsMargins(0, 0, 0, 0);
    // The conditional makes a temporary, and binding it to a const reference keeps it alive to the
    // end of the function.
    const QJsonObject &book = s->gradebook ? *s->gradebook : QJsonObject();
    const qint64 sessions = asInt(book.value(QStringLiteral("total_sessions")));
    QLabel *attendance = nullptr;
    // With no sessions held a rate would mean nothing, so text stands in for it. With
    // total_sessions 8 and rate_percent 75, the caption shows 75 as a percentage.
    if (!s->gradebook || sessions < 1) {
        attendance = captionText(trWeb(QStringLiteral("teacher_dash_gradebook_no_sessions")));
    } else {
        const qint64 rate = asInt(row.value(QStringLiteral("attendance")).toObject().value(QStringLiteral("rate_percent")));
        attendance = captionText(
            percentText(rate) + QLatin1Char(' ') + trWeb(QStringLiteral("teacher_dash_gradebook_attendance_suffix")));
    }
    attendance->setObjectName(QStringLiteral("gradebookAttendance"));
    flow->addWidget(attendance);
    const qint64 quizzes = asInt(book.value(QStringLiteral("total_quiz_homeworks")));
    // Left out altogether when the course has no quiz homework. With passed_count 3 and a total of
    // 5, the caption is built from 3 of 5.
    if (s->gradebook && quizzes > 0) {
        const qint64 passed = asInt(row.value(QStringLiteral("homework")).toObject().value(QStringLiteral("passed_count")));
        auto *homework = captionText(countOfTotal(passed, quizzes) + QLatin1Char(' ')
            + trWeb(QStringLiteral("teacher_dash_gradebook_homework_passed_suffix")));
        homework->setObjectName(QStringLiteral("gradebookHomework"));
        flow->addWidget(homework);
    }
    col->addWidget(captions);
    box->addLayout(col, 1);
    const qint64 enrollmentId = asInt(member.value(QStringLiteral("enrollment_id")));
    auto *remove = new IconButton(QStringLiteral("person_remove"), trWeb(QStringLiteral("teacher_dash_remove_student_aria")),
        [s, enrollmentId] { auto removing = s->removeStudent(enrollmentId); }, nullptr, 34);
    remove->setIconColor(pal.textMuted);
    remove->setObjectName(QStringLiteral("removeMember"));
    // The same "rm" key that removeStudent() uses, so the button is off while the removal is on
    // its way.
    remove->setEnabled(!s->busyKeys.contains(QStringLiteral("rm") + QString::number(enrollmentId)));
    box->addWidget(remove);
    auto *card = new AppCard(inner, QMargins(10, 10, 10, 10), 16);
    card->setColor(pal.surfaceAlt);
    card->setObjectName(QStringLiteral("gradebookRow"));
    return card;
}

// Runs on each changed() signal and lists the whole body anew between begin() and apply().
// Whatever a row's builder reads must also be part of its key, or a kept row goes on showing the
// old value.
void CourseRosterTab::rebuild()
{
    const Palette &pal = appPalette();
    CourseRosterTabState *s = m_state;
    if (!m_body) {
        m_body = new QWidget;
        m_column = new QVBoxLayout(m_body);
        m_column->setContentsMargins(0, 0, 0, 0);
        m_column->setSpacing(6);
        m_bodyBox->addWidget(m_body);
    }
    // A refresh builds only the rows whose entry or marks changed; the rest stay as they are.
    kit::KeptRows &rows = m_rows;
    rows.begin(m_column->spacing());
    // "Show more (n)" under a list that shows a page of its rows; a tap shows a page more.
    const auto showMore = [this, &rows](const char *name, qsizetype left, int *shown) {
        // The count is part of the key, so the button is remade when it changes: with 120 requests
        // and 50 shown the key ends in "/70", and after a tap in "/20". The shown pointer must
        // lead to a member of the tab, because the tap comes long after this call.
        rows.add(rows.row(QByteArray(name) + '/' + QByteArray::number(left), [this, name, left, shown] {
            auto *more = showMoreButton(left, [this, shown] {
                *shown += kRosterRowsPage;
                // Put off to the next turn of the event loop, because rebuilding can remove the
                // very button whose tap is being handled.
                QTimer::singleShot(0, this, &CourseRosterTab::rebuild);
            });
            more->setObjectName(QString::fromLatin1(name));
            return more;
        }));
    };
    if (!s->roster) {
        // Until a roster has arrived the search field is hidden too, and the body holds only the
        // error with its retry or the loading view.
        m_top->hide();
        if (s->rosterError) {
            auto *error = new ErrorView(s->rosterError, [s] { auto again = s->load(); });
            error->setObjectName(QStringLiteral("rosterError"));
            rows.add(error);
        } else {
            auto *loading = new LoadingView(textFor(QStringLiteral("loading")));
            loading->setObjectName(QStringLiteral("rosterLoading"));
            rows.add(loading);
        }
        rows.apply(m_column);
        m_body->show();
        return;
    }
    m_top->show();
    if (s->showsResults()) {
        for (const QJsonObject &result : s->results) {
            const qint64 id = asInt(result.value(QStringLiteral("id")));
            const bool adding = s->addingIds.contains(id);
            // Both things that change the row are in the key: the adding mark, and the
            // enroll_status inside the result that addStudent() patches. The builder refers to the
            // loop's entry and so is good only for this pass, while the tap handler copies the id
            // because it runs later.
            rows.add(rows.row(kit::rowKey({QStringLiteral("result"), result, adding}), [this, s, &pal, &result, id, adding] {
                QWidget *trailing = nullptr;
                if (result.value(QStringLiteral("enroll_status")).toString() == QLatin1String("accepted")) {
                    auto *pill = new StatPill(textFor(QStringLiteral("w_teacher_profile_status_accepted")), pal.success);
                    pill->setObjectName(QStringLiteral("resultAccepted"));
                    trailing = pill;
                } else {
                    auto *add = new AppButton(textFor(QStringLiteral("w_teacher_dash_add_student_button")),
                        [s, id] { auto adding = s->addStudent(id); }, BtnKind::primary);
                    add->setSmall(true).setLoading(adding);
                    add->setObjectName(QStringLiteral("resultAdd"));
                    trailing = add;
                }
                return personRow(result, trailing, "searchResult");
            }));
        }
    }
    rows.addGap(16);
    // One pass sorts the roster into its three lists, each in the roster's order.
    QList<QJsonObject> requests;
    QList<QJsonObject> waiting;
    QList<QJsonObject> members;
    // An entry with any other status appears in no list.
    for (const QJsonObject &entry : *s->roster) {
        const QString status = rosterStatusOf(entry);
        if (status == QLatin1String("pending"))
            requests << entry;
        else if (status == QLatin1String("waitlisted"))
            waiting << entry;
        else if (status == QLatin1String("accepted"))
            members << entry;
    }
    if (!requests.isEmpty()) {
        rows.add(rows.row(QByteArrayLiteral("requestsHeading"), [] {
            return new SectionHeading(trWeb(QStringLiteral("teacher_dash_requests_members_heading")), QStringLiteral("inbox"));
        }));
        // mid() stops at the end of the list, so a list shorter than the page is shown whole.
        for (const QJsonObject &request : requests.mid(0, m_requestsShown)) {
            const qint64 enrollmentId = asInt(request.value(QStringLiteral("enrollment_id")));
            // The key respond() sets; it turns off accept and reject together, so one request
            // cannot be given two answers at once.
            const bool busy = s->busyKeys.contains(QStringLiteral("r") + QString::number(enrollmentId));
            rows.add(rows.row(kit::rowKey({QStringLiteral("request"), request, busy}), [this, s, &pal, &request, enrollmentId, busy] {
                auto *buttons = new QWidget;
                auto *row = new QHBoxLayout(buttons);
                row->setContentsMargins(0, 0, 0, 0);
                row->setSpacing(2);
                auto *accept = new IconButton(QStringLiteral("check_circle"), textFor(QStringLiteral("ok")),
                    [s, enrollmentId] { auto answering = s->respond(enrollmentId, true); }, nullptr, 34);
                accept->setIconColor(pal.success);
                accept->setObjectName(QStringLiteral("requestAccept"));
                accept->setEnabled(!busy);
                auto *reject = new IconButton(QStringLiteral("cancel"), textFor(QStringLiteral("cancel")),
                    [s, enrollmentId] { auto answering = s->respond(enrollmentId, false); }, nullptr, 34);
                reject->setIconColor(pal.wrong);
                reject->setObjectName(QStringLiteral("requestReject"));
                reject->setEnabled(!busy);
                row->addWidget(accept);
                row->addWidget(reject);
                return personRow(request, buttons, "requestRow");
            }));
        }
        // With 120 requests and 50 shown, 70 are left for the button; with exactly 50 there is
        // none. The shown count is kept across refreshes, so an opened list stays open.
        if (requests.size() > m_requestsShown)
            showMore("requestsShowMore", requests.size() - m_requestsShown, &m_requestsShown);
        rows.addGap(12);
    }
    if (!waiting.isEmpty()) {
        rows.add(rows.row(QByteArrayLiteral("waitlistHeading"), [] {
            return new SectionHeading(trWeb(QStringLiteral("teacher_dash_waitlist_heading")), QStringLiteral("hourglass_empty"));
        }));
        // These rows have no buttons, so the entry alone makes up the key.
        for (const QJsonObject &entry : waiting.mid(0, m_waitingShown))
            rows.add(rows.row(kit::rowKey({QStringLiteral("waiting"), entry}), [this, &pal, &entry] {
                return personRow(entry,
                    new StatPill(textFor(QStringLiteral("w_teacher_profile_status_waitlisted")), pal.accent2), "waitlistRow");
            }));
        if (waiting.size() > m_waitingShown)
            showMore("waitlistShowMore", waiting.size() - m_waitingShown, &m_waitingShown);
        rows.addGap(12);
    }
    // Unlike the two headings above, this one is drawn even when its list is empty, with a line
    // saying so beneath it.
    rows.add(rows.row(QByteArrayLiteral("gradebookHeading"), [] {
        return new SectionHeading(trWeb(QStringLiteral("teacher_dash_gradebook_heading")), QStringLiteral("grading"));
    }));
    if (members.isEmpty())
        rows.add(rows.row(QByteArrayLiteral("gradebookEmpty"), [] {
            auto *none = captionText(trWeb(QStringLiteral("teacher_dash_gradebook_no_students")));
            none->setObjectName(QStringLiteral("gradebookEmpty"));
            return none;
        }));
    // The grade book's rows by student, read again only when another grade book came.
    if (s->gradebook != m_indexedBook) {
        // The books are compared by content, so a reload that brings an equal one keeps the index.
        m_indexedBook = s->gradebook;
        m_gradebookIndex = s->gradebookIndex();
    }
    const QHash<qint64, QJsonObject> &index = m_gradebookIndex;
    // What every grade-book row reads besides its own entry.
    const QJsonValue book = s->gradebook
        ? QJsonValue(QJsonObject {{QStringLiteral("total_sessions"), s->gradebook->value(QStringLiteral("total_sessions"))},
              {QStringLiteral("total_quiz_homeworks"), s->gradebook->value(QStringLiteral("total_quiz_homeworks"))}})
        : QJsonValue();
    for (const QJsonObject &member : members.mid(0, m_membersShown)) {
        const qint64 studentId = asInt(member.value(QStringLiteral("student_id")));
        const qint64 enrollmentId = asInt(member.value(QStringLiteral("enrollment_id")));
        const bool removing = s->busyKeys.contains(QStringLiteral("rm") + QString::number(enrollmentId));
        // The key holds this student's grades and the two course totals, not the whole book. If
        // one student's attendance changes, only that row is remade; if total_sessions goes from 7
        // to 8, every shown member row is.
        rows.add(rows.row(kit::rowKey({QStringLiteral("member"), member, index.value(studentId), book, removing}),
            [this, &member, &index] { return gradebookRow(member, index); }));
    }
    if (members.size() > m_membersShown)
        showMore("gradebookShowMore", members.size() - m_membersShown, &m_membersShown);
    rows.apply(m_column);
    m_body->show();
}
