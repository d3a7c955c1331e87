/*
 * Shows a course's attendance sessions to its teacher, with one session at a time expanded into a
 * roster that can be marked. The tab only draws: taps call coroutines of AttendanceTabState, which
 * talk to the server, change the state and emit changed(), and that rebuilds the whole body. After
 * a wait, these coroutines check that the state still exists and is live before they touch it.
 * Points fields are the exception to the redrawing: they hold unsent typing, so they are carried
 * from one body to the next by key.
 */
#include "teacher/attendance_tab.h"

#include "api/api_client.h"
#include "api/api_errors.h"
#include "core/clock.h"
#include "teacher/dash_controls.h"
#include "teacher/roll_call_page.h"
#include "ui/kit/app_bar.h"
#include "ui/kit/app_button.h"
#include "ui/kit/avatars.h"
#include "ui/kit/cards.h"
#include "ui/kit/error_views.h"
#include "ui/kit/kit_style.h"
#include "ui/kit/overlays.h"
#include "ui/texts/text_lookup.h"
#include "ui/theme/palette.h"
#include "ui/values/json_values.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QMouseEvent>
#include <QPainter>
#include <QTextDocument>
#include <QTimer>
#include <QVBoxLayout>

namespace {

constexpr int kPointsDelayMs = 500;

// A date with a time of 19 characters is cut to its first 10, the day; shorter text passes
// unchanged.
QString sessionDateText(const QJsonObject &session)
{
    const QString date = asText(session.value(QStringLiteral("session_date")));
    return date.size() < 10 ? date : date.left(10);
}


// A round status toggle: filled at 18 % of its colour when selected, else bordered and muted.
class StatusToggle : public QAbstractButton {
public:
    StatusToggle(QString icon, QColor color, bool selected, QString tooltip, std::function<void()> onTap)
        : m_icon(std::move(icon)), m_color(std::move(color)), m_selected(selected)
    {
        setFixedSize(32, 32);
        setCursor(Qt::PointingHandCursor);
        setToolTip(tooltip);
        setAccessibleName(tooltip);
        // The selection is fixed at construction. A tap only calls onTap, and the look changes
        // when the roster row is built again, so a mark the server refused leaves the toggle as it
        // was.
        setCheckable(false);
        connect(this, &QAbstractButton::clicked, this, [onTap = std::move(onTap)] { onTap(); });
    }
    bool isSelected() const { return m_selected; }

protected:
    void paintEvent(QPaintEvent *) override
    {
        const Palette &pal = appPalette();
        QPainter p(this);
        p.setRenderHint(QPainter::Antialiasing);
        // The circle is drawn 30 wide inside the 32 of the widget: the 1.5 pen reaches 0.75 beyond
        // its path and would be clipped at the edge without the inset.
        const QRectF r = QRectF(rect()).adjusted(1, 1, -1, -1);
        p.setPen(QPen(m_selected ? m_color : pal.border, 1.5));
        p.setBrush(m_selected ? kit::alpha(m_color, 0.18) : QColor(Qt::transparent));
        p.drawEllipse(r);
        const QRectF iconRect(r.center().x() - 8, r.center().y() - 8, 16, 16);
        kit::paintIcon(p, iconRect, m_icon, m_selected ? m_color : pal.textMuted);
        // A disabled toggle keeps its colours under a half-transparent disc of the surface colour,
        // so it still shows which status is selected.
        if (!isEnabled()) {
            p.setPen(Qt::NoPen);
            p.setBrush(kit::alpha(pal.surface, 0.5));
            p.drawEllipse(r);
        }
    }

private:
    QString m_icon;
    QColor m_color;
    bool m_selected;
};

} // namespace

// ---------------------------------------------------------------- points field

AttendancePointsField::AttendancePointsField(QString key, qint64 points, bool enabled, const QString &tooltip,
    std::function<void(qint64)> onChanged, QWidget *parent)
    : QWidget(parent), m_key(std::move(key)), m_onChanged(std::move(onChanged)), m_timer(new QTimer(this))
{
    setObjectName(QStringLiteral("pointsField"));
    m_timer->setSingleShot(true);
    m_timer->setInterval(kPointsDelayMs);
    connect(m_timer, &QTimer::timeout, this, &AttendancePointsField::flush);
    auto *box = new QVBoxLayout(this);
    box->setContentsMargins(0, 0, 0, 0);
    // Zero points are shown as an empty text over a localized 0 as placeholder; flush() turns an
    // empty text back into 0.
    m_field = new DashTextField(points == 0 ? QString() : localizeDigits(points), localizeDigits(0), 1,
        [this](const QString &) { edited(); }, {.numeric = true, .leftToRight = true});
    // The default option is read, changed and written back, so that its other settings stay as the
    // field made them.
    QTextOption centred = m_field->document()->defaultTextOption();
    centred.setAlignment(Qt::AlignCenter);
    m_field->document()->setDefaultTextOption(centred);
    m_field->setFont(kit::font(12));
    m_field->setToolTip(tooltip);
    m_field->setEnabled(enabled);
    box->addWidget(m_field);
    setFixedWidth(52);
    setEnabled(enabled);
}

// The timer and the text field are children, which Qt deletes only after this body has run, so
// flush() can still use both. An idle timer means there is nothing unsent.
AttendancePointsField::~AttendancePointsField()
{
    // The row went away with an edit still waiting: send it now rather than lose it.
    if (m_timer->isActive())
        flush();
}

// The key joins student and record: student 12 without a record gives pts12-null, and with record
// 40 pts12-40. A new or deleted record therefore gets a fresh field with the row's points, while a
// plain redraw finds the old field again.
QString AttendancePointsField::keyFor(const QJsonObject &row)
{
    const QJsonValue record = row.value(QStringLiteral("record_id"));
    const QString recordText = (record.isNull() || record.isUndefined()) ? QStringLiteral("null") : asText(record);
    return QStringLiteral("pts") + QString::number(asInt(row.value(QStringLiteral("student_id")))) + QLatin1Char('-')
        + recordText;
}

bool AttendancePointsField::isPending() const { return m_timer->isActive(); }

// Each edit restarts the wait, so only a pause sends. With edits at 0 ms and 300 ms there is one
// flush(), at about 800 ms, carrying the final text.
void AttendancePointsField::edited()
{
    m_timer->stop();
    m_timer->start();
}

void AttendancePointsField::flush()
{
    // Stopping the timer first ends the pending state, so an edit sent from here is not sent again
    // by the destructor.
    m_timer->stop();
    bool ok = false;
    // Digits are turned into Latin ones before parsing. Text that is no whole number, an empty one
    // included, is reported as 0.
    const qint64 value = toLatinDigits(m_field->text().trimmed()).toLongLong(&ok);
    if (m_onChanged)
        m_onChanged(ok ? value : 0);
}

// ---------------------------------------------------------------- state

AttendanceTabState::AttendanceTabState(QJsonObject course_, QObject *parent)
    : DashState(parent), course(std::move(course_)), sessionDate(formatIsoDate(Clock::now().toLocalTime().date()))
{
    // A replaceable function, so takeAttendance() does not depend on how the page is opened.
    // Without a context widget it does nothing and returns at once.
    openRollCall = [this](qint64 sessionId, QString title) -> QCoro::Task<void> {
        QPointer<QWidget> where(context());
        if (where)
            co_await pushPage(where, new RollCallPage(sessionId, title));
    };
}

// Fetches the session list. Several loads can overlap, since mark(), createSession() and others
// start one too, so each takes a number and only the newest may store its answer.
QCoro::Task<void> AttendanceTabState::load()
{
    if (!isTeacher() || isClosed())
        co_return;
    // The tab may close and destroy this object during the wait. From the first co_await on,
    // members are reached through self, and only after it was tested.
    QPointer<AttendanceTabState> self(this);
    const quint64 generation = generationNow();
    const quint64 number = m_loads.next();
    try {
        const QJsonValue data = co_await ApiClient::instance().get(QStringLiteral("attendance_session_list"),
            {{QStringLiteral("course_id"), courseIdOf(course)}, {QStringLiteral("teacher_id"), currentUserId()}});
        const QList<QJsonObject> list = asMapList(data);
        if (!self || !self->isLive(generation) || !self->m_loads.isLatest(number))
            co_return;
        self->sessions = list;
        self->sessionsError = nullptr;
    } catch (...) {
        if (!self || !self->isLive(generation) || !self->m_loads.isLatest(number))
            co_return;
        // A failed reload leaves the list already on screen alone. The error is kept only when
        // there is no list to show.
        if (self->sessions)
            co_return;
        self->sessionsError = std::current_exception();
    }
    Q_EMIT self->changed();
}

// At most one session is expanded. Tapping the expanded one collapses it; tapping another replaces
// it and drops the old roster, since the rows of one session must not appear under the next.
QCoro::Task<void> AttendanceTabState::toggleSession(qint64 sessionId)
{
    if (expandedSessionId == sessionId) {
        expandedSessionId = std::nullopt;
        expandedRoster = std::nullopt;
        rosterFailed = false;
        // Retires a roster request still under way: its late answer finds a newer number and is
        // dropped.
        m_rosterLoads.next();
        Q_EMIT changed();
        co_return;
    }
    expandedSessionId = sessionId;
    expandedRoster = std::nullopt;
    rosterFailed = false;
    // Emitted before the request, so the card opens at once. An unset roster without the failed
    // flag is drawn as loading.
    Q_EMIT changed();
    co_await loadRoster(sessionId);
}

// Fetches the roster of the expanded session. An answer is used only if the state is live, no
// newer roster request has begun and the same session is still expanded.
QCoro::Task<void> AttendanceTabState::loadRoster(qint64 sessionId)
{
    if (!isTeacher() || isClosed())
        co_return;
    QPointer<AttendanceTabState> self(this);
    const quint64 generation = generationNow();
    const quint64 number = m_rosterLoads.next();
    try {
        const QJsonValue data = co_await ApiClient::instance().get(QStringLiteral("attendance_roster"),
            {{QStringLiteral("session_id"), sessionId}, {QStringLiteral("teacher_id"), currentUserId()}});
        const QList<QJsonObject> list = asMapList(data);
        if (!self || !self->isLive(generation) || !self->m_rosterLoads.isLatest(number)
            || self->expandedSessionId != sessionId)
            co_return;
        self->expandedRoster = list;
        self->rosterFailed = false;
    } catch (...) {
        if (!self || !self->isLive(generation) || !self->m_rosterLoads.isLatest(number)
            || self->expandedSessionId != sessionId)
            co_return;
        // When a roster that is already shown is fetched again, as after a roll call, a failure
        // keeps the old rows.
        if (self->expandedRoster)
            co_return;
        self->rosterFailed = true;
    }
    Q_EMIT self->changed();
}

// Creates a session for the date and note typed in the form. The busy key is inserted before the
// first wait, so a second tap meanwhile returns at the top.
QCoro::Task<void> AttendanceTabState::createSession()
{
    const QString key = QStringLiteral("session");
    if (!isTeacher() || isClosed() || busyKeys.contains(key))
        co_return;
    QPointer<AttendanceTabState> self(this);
    const quint64 generation = generationNow();
    QJsonObject body {{QStringLiteral("course_id"), courseIdOf(course)}, {QStringLiteral("session_date"), sessionDate}};
    if (!note.trimmed().isEmpty())
        body.insert(QStringLiteral("note"), note.trimmed());
    const ApiQuery query {{QStringLiteral("teacher_id"), currentUserId()}};
    busyKeys.insert(key);
    Q_EMIT changed();
    const ActionResult result = co_await runWithToast(QPointer<QWidget>(context()), [body, query]() {
        return ApiClient::instance().post(QStringLiteral("attendance_session_create"), body, query);
    }, QStringLiteral("teacher_dash_attendance_toast_session_created"));
    if (!self || !self->isLive(generation))
        co_return;
    self->busyKeys.remove(key);
    // The note is cleared only on success; after a failure the teacher finds the typed text still
    // there for another attempt.
    if (result.ok)
        self->note.clear();
    // Emitted before the reload, so the button stops showing its loading state without waiting for
    // the new list.
    Q_EMIT self->changed();
    if (result.ok)
        co_await self->load();
}

QCoro::Task<void> AttendanceTabState::deleteSession(qint64 sessionId)
{
    // The key holds the session id, as in delsess12, so deleting one session does not block
    // another. buildSessionCard() forms the same key to disable the delete button.
    const QString key = QStringLiteral("delsess") + QString::number(sessionId);
    if (!isTeacher() || isClosed() || busyKeys.contains(key))
        co_return;
    QPointer<AttendanceTabState> self(this);
    const quint64 generation = generationNow();
    const bool confirmed = co_await confirmDialog(context(),
        trWeb(QStringLiteral("teacher_dash_attendance_delete_session_aria")),
        trWeb(QStringLiteral("teacher_dash_attendance_delete_session_confirm")), true);
    // The checks are repeated because time passed while the dialog was open: the tab may have
    // closed, or a deletion of the same session may have begun.
    if (!confirmed || !self || !self->isLive(generation) || self->busyKeys.contains(key))
        co_return;
    const ApiQuery query {{QStringLiteral("teacher_id"), currentUserId()}};
    const QJsonObject body {{QStringLiteral("session_id"), sessionId}};
    self->busyKeys.insert(key);
    Q_EMIT self->changed();
    const ActionResult result = co_await runWithToast(QPointer<QWidget>(self->context()), [body, query]() {
        return ApiClient::instance().post(QStringLiteral("attendance_session_delete"), body, query);
    }, QStringLiteral("teacher_dash_attendance_toast_session_deleted"));
    if (!self || !self->isLive(generation))
        co_return;
    self->busyKeys.remove(key);
    // The deleted session may have been collapsed meanwhile, or another expanded, whose roster
    // must stay. If it is still the open one, its roster goes and any request for it is retired.
    if (result.ok && self->expandedSessionId == sessionId) {
        self->expandedSessionId = std::nullopt;
        self->expandedRoster = std::nullopt;
        self->m_rosterLoads.next();
    }
    Q_EMIT self->changed();
    if (result.ok)
        co_await self->load();
}

// Asks the server for a session, opens the roll call on the id it returns, and refreshes the tab
// once openRollCall has finished.
QCoro::Task<void> AttendanceTabState::takeAttendance()
{
    const QString key = QStringLiteral("rollcall-start");
    if (!isTeacher() || isClosed() || busyKeys.contains(key))
        co_return;
    QPointer<AttendanceTabState> self(this);
    const quint64 generation = generationNow();
    // Today's session, whatever the date field shows.
    const QJsonObject body {{QStringLiteral("course_id"), courseIdOf(course)},
        {QStringLiteral("session_date"), formatIsoDate(Clock::now().toLocalTime().date())}};
    const ApiQuery query {{QStringLiteral("teacher_id"), currentUserId()}};
    busyKeys.insert(key);
    Q_EMIT changed();
    std::optional<qint64> sessionId;
    try {
        const QJsonValue data = co_await ApiClient::instance().post(QStringLiteral("attendance_session_create"), body, query);
        // Only a positive id counts. Without one sessionId stays empty, and the method ends after
        // clearing the busy key without opening a page.
        const qint64 id = asInt(asJsonMapOrEmpty(data).value(QStringLiteral("id")));
        if (id > 0)
            sessionId = id;
    } catch (...) {
        // No return here: a failure must also pass the lines below, which remove the busy key and
        // give the button back.
        if (self && self->isLive(generation))
            showApiError(self->context(), std::current_exception());
    }
    if (!self || !self->isLive(generation))
        co_return;
    self->busyKeys.remove(key);
    Q_EMIT self->changed();
    if (!sessionId)
        co_return;
    const QString title = asText(self->course.value(QStringLiteral("title")));
    // The local copy keeps the function object alive while its coroutine runs. A coroutine lambda
    // reads its captures from that object, which would go with the state if the tab were closed
    // meanwhile.
    auto open = self->openRollCall;
    if (open)
        co_await open(*sessionId, title);
    if (!self || !self->isLive(generation))
        co_return;
    // Not awaited, so the list and the roster are fetched side by side. A QCoro task starts when
    // it is called and runs on after its handle is dropped; the tap handlers of the tab rely on
    // the same.
    auto reloading = self->load();
    if (self->expandedSessionId == *sessionId)
        co_await self->loadRoster(*sessionId);
}

// Returns a copy, so the caller's row stays valid when the roster is replaced or cleared.
std::optional<QJsonObject> AttendanceTabState::rosterRow(qint64 studentId) const
{
    if (expandedRoster)
        for (const QJsonObject &row : *expandedRoster)
            if (asInt(row.value(QStringLiteral("student_id"))) == studentId)
                return row;
    return std::nullopt;
}

// Overwrites only the named fields of the student's row, so name and avatar data stay. It does not
// emit changed(); the caller does that after it.
void AttendanceTabState::updateRow(qint64 sessionId, qint64 studentId, const QJsonObject &changes)
{
    // An answer for a session that is no longer the expanded one must not touch this roster.
    if (expandedSessionId != sessionId || !expandedRoster)
        return;
    for (QJsonObject &row : *expandedRoster) {
        if (asInt(row.value(QStringLiteral("student_id"))) != studentId)
            continue;
        for (auto it = changes.begin(); it != changes.end(); ++it)
            row.insert(it.key(), it.value());
        break;
    }
}

// Stores a status for one student of the expanded session. The request carries status and points
// together, so the row's points go along: a student present with 5 points who is marked absent is
// sent as absent with 5.
QCoro::Task<void> AttendanceTabState::mark(qint64 studentId, QString status)
{
    if (!expandedSessionId || !isTeacher() || isClosed())
        co_return;
    const std::optional<QJsonObject> row = rosterRow(studentId);
    if (!row)
        co_return;
    QPointer<AttendanceTabState> self(this);
    const quint64 generation = generationNow();
    // Remembered now because the teacher may expand another session before the answer comes;
    // updateRow() compares it with the one expanded then.
    const qint64 sessionId = *expandedSessionId;
    const QJsonObject body {{QStringLiteral("session_id"), sessionId}, {QStringLiteral("student_id"), studentId},
        {QStringLiteral("status"), status}, {QStringLiteral("points"), asInt(row->value(QStringLiteral("points")))}};
    try {
        const QJsonValue data = co_await ApiClient::instance().post(
            QStringLiteral("attendance_mark"), body, {{QStringLiteral("teacher_id"), currentUserId()}});
        if (!self || !self->isLive(generation))
            co_return;
        const QJsonObject stored = asJsonMapOrEmpty(data);
        // The row takes the values the server answered with. The record id matters most: it brings
        // the reset button and changes the key of the points field, as from pts12-null to
        // pts12-40.
        self->updateRow(sessionId, studentId,
            {{QStringLiteral("status"), stored.value(QStringLiteral("status"))},
                {QStringLiteral("points"), stored.value(QStringLiteral("points"))},
                {QStringLiteral("record_id"), stored.value(QStringLiteral("record_id"))}});
    } catch (...) {
        if (self && self->isLive(generation))
            showApiError(self->context(), std::current_exception());
        co_return;
    }
    Q_EMIT self->changed();
    // The roster row is already up to date; this fetches the list again for the present and absent
    // counts in the session headers.
    co_await self->load();
}

// Called by a points field after its delay or from its destructor. An unmarked student has no
// status to send with the points, so nothing is posted.
QCoro::Task<void> AttendanceTabState::changePoints(qint64 sessionId, qint64 studentId, QString status, qint64 points)
{
    // Sent even when the row has gone meanwhile (another session expanded): the edit is kept.
    if (!isTeacher() || status.isEmpty())
        co_return;
    QPointer<AttendanceTabState> self(this);
    const quint64 generation = generationNow();
    const QJsonObject body {{QStringLiteral("session_id"), sessionId}, {QStringLiteral("student_id"), studentId},
        {QStringLiteral("status"), status}, {QStringLiteral("points"), points}};
    try {
        co_await ApiClient::instance().post(
            QStringLiteral("attendance_mark"), body, {{QStringLiteral("teacher_id"), currentUserId()}});
    } catch (...) {
        if (self && self->isLive(generation))
            showApiError(self->context(), std::current_exception());
        co_return;
    }
    if (!self || !self->isLive(generation))
        co_return;
    // Redrawing after this does not overwrite newer typing: the record id is unchanged, so the
    // field is found by its key and keeps its text. The session list is not fetched again, as its
    // cards show no points total.
    self->updateRow(sessionId, studentId, {{QStringLiteral("points"), points}});
    Q_EMIT self->changed();
}

// Deletes the student's attendance record, which makes the row unmarked again.
QCoro::Task<void> AttendanceTabState::resetStudent(qint64 studentId)
{
    if (!expandedSessionId || !isTeacher() || isClosed())
        co_return;
    const std::optional<QJsonObject> row = rosterRow(studentId);
    if (!row)
        co_return;
    QPointer<AttendanceTabState> self(this);
    const quint64 generation = generationNow();
    const qint64 sessionId = *expandedSessionId;
    const QJsonObject body {{QStringLiteral("record_id"), asInt(row->value(QStringLiteral("record_id")))}};
    try {
        co_await ApiClient::instance().post(
            QStringLiteral("attendance_record_delete"), body, {{QStringLiteral("teacher_id"), currentUserId()}});
    } catch (...) {
        if (self && self->isLive(generation))
            showApiError(self->context(), std::current_exception());
        co_return;
    }
    if (!self || !self->isLive(generation))
        co_return;
    // Mirrors the deletion without fetching the roster again. The null status disables the points
    // field, and the null record id removes the reset button and gives the row a new field showing
    // no points.
    self->updateRow(sessionId, studentId,
        {{QStringLiteral("status"), QJsonValue::Null}, {QStringLiteral("points"), 0},
            {QStringLiteral("record_id"), QJsonValue::Null}});
    Q_EMIT self->changed();
    co_await self->load();
}

// ---------------------------------------------------------------- tab

AttendanceTab::AttendanceTab(const QJsonObject &course, QWidget *parent)
    : CourseTab(course, parent), m_state(new AttendanceTabState(course, this))
{
    setObjectName(QStringLiteral("attendanceTab"));
    // The state is no widget; its toasts, dialogs and pages are attached to this one.
    m_state->setContext(this);
    m_box = new QVBoxLayout(this);
    m_box->setContentsMargins(0, 0, 0, 0);
    m_box->setSpacing(0);
    connect(m_state, &DashState::changed, this, &AttendanceTab::rebuild);
    // Draws the form and the loading view first, since no sessions are set yet. The answer to
    // load() then redraws through changed().
    rebuild();
    auto loading = m_state->load();
}

AttendanceTab::~AttendanceTab()
{
    // The fields send what is pending while the state can still send it.
    for (const QPointer<AttendancePointsField> &field : std::as_const(m_fields))
        delete field.data();
    m_fields.clear();
    // By now each flushed edit has started its request. What follows the answer finds the state
    // closed or gone and touches nothing.
    m_state->close();
}

// Neither fetches nor redraws; requests made from now on read the course id from the new object.
void AttendanceTab::setCourse(const QJsonObject &course)
{
    CourseTab::setCourse(course);
    m_state->course = course;
}

QList<AttendancePointsField *> AttendanceTab::pointsFields() const
{
    QList<AttendancePointsField *> out;
    for (const QPointer<AttendancePointsField> &field : m_fields)
        if (field)
            out << field.data();
    return out;
}

// Builds a new body from the state. The points fields wait in m_unused meanwhile; buildRosterRow()
// moves those it needs back to m_fields, and the rest are deleted at the end.
void AttendanceTab::rebuild()
{
    // Take the points fields out of the old body: those whose key stays are placed again.
    m_unused = m_fields;
    m_fields.clear();
    // Without a parent the fields survive the old body, which would otherwise delete them as its
    // children.
    for (const QPointer<AttendancePointsField> &field : std::as_const(m_unused))
        if (field)
            field->setParent(nullptr);
    if (m_body) {
        // Hidden now but deleted later, because this may run inside a tap on one of its widgets:
        // toggleSession() emits changed() straight from the header's handler.
        m_body->hide();
        m_body->deleteLater();
    }
    const Palette &pal = appPalette();
    AttendanceTabState *s = m_state;
    auto *body = new QWidget;
    auto *col = new QVBoxLayout(body);
    col->setContentsMargins(0, 0, 0, 0);
    col->setSpacing(10);
    m_body = body;

    auto *headingRow = new QHBoxLayout;
    headingRow->setSpacing(8);
    headingRow->addWidget(kit::label(trWeb(QStringLiteral("teacher_dash_attendance_heading")), 12.5, 800, pal.textMuted), 1);
    auto *take = new AppButton(trWeb(QStringLiteral("teacher_dash_attendance_take_button")),
        [s] { auto taking = s->takeAttendance(); }, BtnKind::primary);
    // The button is new after every redraw, so its loading look comes from busyKeys and not from
    // the widget.
    take->setIconName(QStringLiteral("play_arrow")).setSmall(true).setLoading(s->busyKeys.contains(QStringLiteral("rollcall-start")));
    take->setObjectName(QStringLiteral("takeAttendance"));
    headingRow->addWidget(take);
    col->addLayout(headingRow);

    auto *date = new DashDateField(trWeb(QStringLiteral("teacher_dash_attendance_new_session_button")), s->sessionDate,
        [s](const QString &day) {
            // An emptied date is ignored, so sessionDate keeps its last day and createSession()
            // has one to send.
            if (day.isEmpty())
                return;
            s->sessionDate = day;
            Q_EMIT s->changed();
        });
    date->setObjectName(QStringLiteral("sessionDateField"));
    col->addWidget(date);
    // Typing only stores the note. Emitting changed() here would replace the field under the
    // cursor at each key.
    auto *note = new DashTextField(s->note, trWeb(QStringLiteral("teacher_dash_attendance_note_placeholder")), 1,
        [s](const QString &t) { s->note = t; });
    note->setObjectName(QStringLiteral("sessionNoteField"));
    col->addWidget(note);
    auto *create = new AppButton(trWeb(QStringLiteral("teacher_dash_attendance_new_session_button")),
        [s] { auto creating = s->createSession(); }, BtnKind::secondary);
    create->setExpand(true).setLoading(s->busyKeys.contains(QStringLiteral("session")));
    create->setObjectName(QStringLiteral("newSession"));
    col->addWidget(create);

    // The list is tested before the error, so the error view appears only when nothing was ever
    // loaded. An empty list is an answer and gets its own text.
    if (!s->sessions) {
        if (s->sessionsError) {
            auto *error = new ErrorView(s->sessionsError, [s] { auto again = s->load(); });
            error->setObjectName(QStringLiteral("sessionsError"));
            col->addWidget(error);
        } else {
            auto *loading = new LoadingView(textFor(QStringLiteral("loading")));
            loading->setObjectName(QStringLiteral("sessionsLoading"));
            col->addWidget(loading);
        }
    } else if (s->sessions->isEmpty()) {
        auto *none = captionText(trWeb(QStringLiteral("teacher_dash_attendance_no_sessions")));
        none->setObjectName(QStringLiteral("noSessions"));
        col->addWidget(none);
    } else {
        for (const QJsonObject &session : *s->sessions)
            col->addWidget(buildSessionCard(session));
    }
    m_box->addWidget(body);
    body->show();
    // Fields whose row went (or whose record changed) send what is pending as they go.
    const auto gone = m_unused;
    // The deletes run over the local copy, because a field's destructor can call into the state,
    // and a rebuild() set off from there would replace m_unused in the middle of the loop.
    m_unused.clear();
    for (const QPointer<AttendancePointsField> &field : gone)
        delete field.data();
}

QWidget *AttendanceTab::buildSessionCard(const QJsonObject &session)
{
    const Palette &pal = appPalette();
    AttendanceTabState *s = m_state;
    const qint64 id = asInt(session.value(QStringLiteral("id")));
    // Comparing an empty optional with a number gives false, so no card is expanded when none is
    // chosen.
    const bool expanded = s->expandedSessionId == id;
    auto *inner = new QWidget;
    auto *col = new QVBoxLayout(inner);
    col->setContentsMargins(0, 0, 0, 0);
    col->setSpacing(6);
    auto *header = new TapRow([s, id] { auto toggling = s->toggleSession(id); });
    header->setObjectName(QStringLiteral("sessionHeader"));
    auto *row = new QHBoxLayout(header);
    row->setContentsMargins(0, 0, 0, 0);
    row->setSpacing(10);
    auto *dateCol = new QVBoxLayout;
    dateCol->setSpacing(2);
    auto *date = kit::label(localizeDigits(sessionDateText(session)), 13.5, 800, pal.text);
    date->setObjectName(QStringLiteral("sessionDate"));
    alignToReadingStart(date);
    dateCol->addWidget(date);
    const QString noteText = asText(session.value(QStringLiteral("note")));
    if (!noteText.isEmpty()) {
        auto *note = captionText(noteText);
        note->setObjectName(QStringLiteral("sessionNote"));
        dateCol->addWidget(note);
    }
    row->addLayout(dateCol, 1);
    auto *present = kit::label(localizeDigits(asInt(session.value(QStringLiteral("present_count")))) + QLatin1Char(' ')
            + trWeb(QStringLiteral("teacher_dash_attendance_present_short")),
        12, 700, pal.success);
    present->setObjectName(QStringLiteral("sessionPresent"));
    row->addWidget(present);
    auto *absent = kit::label(localizeDigits(asInt(session.value(QStringLiteral("absent_count")))) + QLatin1Char(' ')
            + trWeb(QStringLiteral("teacher_dash_attendance_absent_short")),
        12, 700, pal.wrong);
    absent->setObjectName(QStringLiteral("sessionAbsent"));
    row->addWidget(absent);
    auto *remove = new IconButton(QStringLiteral("delete_outline"),
        trWeb(QStringLiteral("teacher_dash_attendance_delete_session_aria")),
        [s, id] { auto deleting = s->deleteSession(id); }, nullptr, 32);
    remove->setIconColor(pal.textMuted);
    remove->setObjectName(QStringLiteral("deleteSession"));
    remove->setEnabled(!s->busyKeys.contains(QStringLiteral("delsess") + QString::number(id)));
    row->addWidget(remove);
    auto *fold = new IconView(expanded ? QStringLiteral("expand_less") : QStringLiteral("expand_more"), pal.textMuted, 20);
    fold->setFixedSize(20, 20);
    row->addWidget(fold);
    col->addWidget(header);

    if (expanded) {
        // An unset roster means failed or still loading, told apart by rosterFailed; an empty one
        // means the server listed no students.
        if (!s->expandedRoster) {
            if (s->rosterFailed) {
                // Collapsing and expanding the session asks again.
                auto *failed = captionText(trWeb(QStringLiteral("common_error")), pal.wrong);
                failed->setObjectName(QStringLiteral("rosterFailed"));
                col->addWidget(failed);
            } else {
                auto *loading = new LoadingView(textFor(QStringLiteral("loading")));
                loading->setObjectName(QStringLiteral("rosterLoading"));
                col->addWidget(loading);
            }
        } else if (s->expandedRoster->isEmpty()) {
            auto *none = captionText(trWeb(QStringLiteral("teacher_dash_attendance_rollcall_no_students")));
            none->setObjectName(QStringLiteral("rosterEmpty"));
            col->addWidget(none);
        } else {
            for (const QJsonObject &student : *s->expandedRoster)
                col->addWidget(buildRosterRow(id, student));
        }
    }
    auto *card = new AppCard(inner, QMargins(14, 12, 14, 12), 18);
    card->setObjectName(QStringLiteral("sessionCard"));
    card->setProperty("sessionId", id);
    return card;
}

QWidget *AttendanceTab::buildRosterRow(qint64 sessionId, const QJsonObject &student)
{
    const Palette &pal = appPalette();
    AttendanceTabState *s = m_state;
    const qint64 studentId = asInt(student.value(QStringLiteral("student_id")));
    const QString status = asText(student.value(QStringLiteral("status")));
    const QJsonValue statusValue = student.value(QStringLiteral("status"));
    // A null or missing status means not marked yet. Points can be edited only on a marked row,
    // since changePoints() sends nothing without a status.
    const bool marked = !(statusValue.isNull() || statusValue.isUndefined());
    auto *rowWidget = new QWidget;
    rowWidget->setObjectName(QStringLiteral("rosterRow"));
    rowWidget->setProperty("studentId", studentId);
    auto *row = new QHBoxLayout(rowWidget);
    row->setContentsMargins(0, 4, 0, 4);
    row->setSpacing(8);
    row->addWidget(avatarFromMap(student, 28));
    auto *name = new ClampedText(asText(student.value(QStringLiteral("name"))), kit::font(12.5, 700), pal.text, 2);
    name->setObjectName(QStringLiteral("rosterName"));
    row->addWidget(name, 1);
    // Each toggle is selected only by its own exact status, so an unmarked student, or one with
    // some other status, shows both unselected.
    auto *absent = new StatusToggle(QStringLiteral("person_off"), pal.wrong, status == QLatin1String("absent"),
        trWeb(QStringLiteral("teacher_dash_attendance_absent_button")),
        [s, studentId] { auto marking = s->mark(studentId, QStringLiteral("absent")); });
    absent->setObjectName(QStringLiteral("markAbsent"));
    absent->setProperty("selected", status == QLatin1String("absent"));
    row->addWidget(absent);
    auto *present = new StatusToggle(QStringLiteral("check"), pal.success, status == QLatin1String("present"),
        trWeb(QStringLiteral("teacher_dash_attendance_present_button")),
        [s, studentId] { auto marking = s->mark(studentId, QStringLiteral("present")); });
    present->setObjectName(QStringLiteral("markPresent"));
    present->setProperty("selected", status == QLatin1String("present"));
    row->addWidget(present);
    const QString key = AttendancePointsField::keyFor(student);
    QPointer<AttendanceTabState> state(s);
    // Holds the session, student and status of this row by value, so a late edit is still sent for
    // the right one. The state is guarded because the field may call this from its destructor.
    auto onChanged = [state, sessionId, studentId, status](qint64 points) {
        if (state)
            auto storing = state->changePoints(sessionId, studentId, status, points);
    };
    // Taking the field out of m_unused is what saves it from deletion at the end of rebuild(). An
    // unknown key gives null, and a new field is made.
    AttendancePointsField *field = m_unused.take(key).data();
    if (!field) {
        field = new AttendancePointsField(key, asInt(student.value(QStringLiteral("points"))), marked,
            trWeb(QStringLiteral("teacher_dash_attendance_points_label")), onChanged);
    } else {
        // The same record: the field keeps its text and a pending edit, with the row's status now.
        field->setOnChanged(onChanged);
        field->setEnabled(marked);
        // In Qt a child that was itself disabled stays so when its parent is enabled, so the inner
        // field is set as well.
        field->field()->setEnabled(marked);
    }
    // Registered for both new and reused fields, so that the next rebuild() and the destructor
    // find them.
    m_fields.insert(key, field);
    row->addWidget(field);
    const QJsonValue record = student.value(QStringLiteral("record_id"));
    // Only a row with a record can be reset, because resetStudent() sends that record id.
    if (!record.isNull() && !record.isUndefined()) {
        auto *reset = new IconButton(QStringLiteral("delete_outline"), trWeb(QStringLiteral("teacher_dash_attendance_reset_aria")),
            [s, studentId] { auto resetting = s->resetStudent(studentId); }, nullptr, 32);
        reset->setIconColor(pal.textMuted);
        reset->setObjectName(QStringLiteral("resetStudent"));
        row->addWidget(reset);
    }
    return rowWidget;
}
