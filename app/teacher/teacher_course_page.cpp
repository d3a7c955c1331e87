/*
 * Shows one course of a teacher: a header with badges and counters, a tab bar and the chosen tab.
 * The state fetches the teacher's course list, picks the course by its id and announces the result
 * through changed(), on which the page rebuilds. The page builds a new header and tab bar around
 * the tab widget, which it keeps as long as the tab's name stays the same. Two of the tabs receive
 * a callback that runs the same load, so a change made in them comes back as a fresh course
 * object.
 */
#include "teacher/teacher_course_page.h"

#include "api/api_client.h"
#include "teacher/attendance_tab.h"
#include "teacher/course_homework_tab.h"
#include "teacher/course_overview_tab.h"
#include "teacher/course_roster_tab.h"
#include "ui/kit/cards.h"
#include "ui/learning/course_home/course_badges.h"
#include "ui/kit/elements.h"
#include "ui/kit/error_views.h"
#include "ui/kit/flow_layout.h"
#include "ui/kit/kit_style.h"
#include "ui/texts/text_lookup.h"
#include "ui/theme/palette.h"
#include "ui/values/json_values.h"

#include <QVBoxLayout>

// ---------------------------------------------------------------- state

TeacherCoursePageState::TeacherCoursePageState(qint64 courseId, QString initialTab, QObject *parent)
    : DashState(parent), tab(std::move(initialTab)), m_courseId(courseId)
{
}

// Gets the whole my_courses list and searches it for this page's id. Generation, number and id are
// taken before the wait, because the state may be gone or a newer load may have started when the
// answer arrives.
QCoro::Task<void> TeacherCoursePageState::load()
{
    if (!isTeacher() || isClosed())
        co_return;
    QPointer<TeacherCoursePageState> self(this);
    const quint64 generation = generationNow();
    const quint64 number = m_loads.next();
    const qint64 id = m_courseId;
    std::optional<QJsonObject> found;
    // Tells an answer without the course from no answer at all; found is empty in both cases. The
    // first means "not found", the second is an error.
    bool answered = false;
    std::exception_ptr failure;
    try {
        const QJsonValue data = co_await ApiClient::instance().get(QStringLiteral("my_courses"));
        for (const QJsonObject &course : asMapList(asJsonMapOrEmpty(data).value(QStringLiteral("as_teacher"))))
            if (courseIdOf(course) == id) {
                found = course;
                break;
            }
        answered = true;
    } catch (...) {
        failure = std::current_exception();
    }
    if (!self || !self->isLive(generation) || !self->m_loads.isLatest(number))
        co_return;
    if (answered) {
        // An answered load decides everything: if the course has left the list, the one shown
        // before is dropped too and notFound takes its place. A failed load changes just the
        // error.
        self->course = found;
        self->notFound = !found;
        self->error = nullptr;
    } else {
        self->error = failure;
    }
    Q_EMIT self->changed();
}

void TeacherCoursePageState::setTab(const QString &value)
{
    tab = value;
    Q_EMIT changed();
}

QString TeacherCoursePageState::rosterLabel() const
{
    QString label = trWeb(QStringLiteral("teacher_course_tab_roster"));
    // Before the course is loaded the count is 0 and the label stays bare. With 3 pending it ends
    // in " (3)", in the digits of the interface language.
    const qint64 pending = course ? asInt(course->value(QStringLiteral("pending_count"))) : 0;
    if (pending >= 1)
        label += QStringLiteral(" (") + localizeDigits(pending) + QLatin1Char(')');
    return label;
}

// ---------------------------------------------------------------- page

namespace {

// The tabs' change callback; the state may be gone by the time it runs.
QCoro::Task<void> reloadCourse(QPointer<TeacherCoursePageState> state)
{
    if (state)
        co_await state->load();
}

} // namespace

TeacherCoursePage::TeacherCoursePage(qint64 courseId, QString initialTab, QWidget *parent)
    : DashPage(parent), m_state(new TeacherCoursePageState(courseId, std::move(initialTab), this))
{
    setObjectName(QStringLiteral("teacherCoursePage"));
    m_state->setContext(this);
    connect(m_state, &DashState::changed, this, &DashPage::rebuild);
}

TeacherCoursePage::~TeacherCoursePage() { m_state->close(); }

QString TeacherCoursePage::pageTitle() const
{
    // The general heading stands in while there is no course: during the first load, after an
    // error without data and when the id was not found.
    if (!m_state->course)
        return trWeb(QStringLiteral("teacher_dash_my_courses_heading"));
    return asText(m_state->course->value(QStringLiteral("title")));
}

void TeacherCoursePage::startLoads() { auto loading = m_state->load(); }

QWidget *TeacherCoursePage::buildContent()
{
    const TeacherCoursePageState &s = *m_state;
    // Checked before notFound on purpose: if a course was not found and the retry then fails, both
    // are set, and the error view with its retry button is the one shown. With a course at hand a
    // failed reload passes through to the normal page.
    if (s.error && !s.course) {
        auto *view = new ErrorView(s.error, [this] { auto again = m_state->load(); });
        view->setObjectName(QStringLiteral("courseError"));
        return view;
    }
    if (s.notFound) {
        auto *panel = new MessagePanel(QStringLiteral("inbox"), trWeb(QStringLiteral("teacher_course_not_found_title")));
        panel->setObjectName(QStringLiteral("courseNotFound"));
        return panel;
    }
    if (!s.course) {
        auto *loading = new LoadingView(textFor(QStringLiteral("loading")));
        loading->setObjectName(QStringLiteral("courseLoading"));
        return loading;
    }
    const QJsonObject &course = *s.course;
    QList<QWidget *> items;
    items << buildHeader(course);
    auto *tabs = new PillTabBar({{QStringLiteral("overview"), trWeb(QStringLiteral("teacher_course_tab_overview"))},
                                    {QStringLiteral("roster"), s.rosterLabel()},
                                    {QStringLiteral("homework"), trWeb(QStringLiteral("teacher_course_tab_homework"))},
                                    {QStringLiteral("attendance"), trWeb(QStringLiteral("teacher_course_tab_attendance"))}},
        s.tab, [this](const QString &value) { m_state->setTab(value); });
    tabs->setObjectName(QStringLiteral("courseTabs"));
    auto *tabRow = new QWidget;
    auto *tabBox = new QVBoxLayout(tabRow);
    tabBox->setContentsMargins(0, 14, 0, 14);
    tabBox->addWidget(tabs);
    items << tabRow;
    // tabFor() gives null for a name it does not know; the page then consists of the header and
    // the tab bar.
    if (CourseTab *tab = tabFor(course))
        items << tab;
    auto *column = dashColumn(items);
    column->setObjectName(QStringLiteral("courseColumn"));
    return column;
}

QWidget *TeacherCoursePage::buildHeader(const QJsonObject &course)
{
    const Palette &pal = appPalette();
    auto *header = new QWidget;
    header->setObjectName(QStringLiteral("courseHeader"));
    auto *col = new QVBoxLayout(header);
    col->setContentsMargins(0, 0, 0, 0);
    col->setSpacing(12);
    auto *badges = new QWidget;
    auto *flow = new FlowLayout(badges, 8, 6);
    flow->setContentsMargins(0, 0, 0, 0);
    flow->setCentered(true);
    if (QWidget *badge = levelBadge(asText(course.value(QStringLiteral("level")))))
        flow->addWidget(badge);
    // Two-way choices with a default: a format other than "private", or none, reads as group, and
    // a status other than "active" gets the muted inactive pill.
    const bool isPrivate = course.value(QStringLiteral("format")).toString() == QLatin1String("private");
    flow->addWidget(kit::label(
        trWeb(isPrivate ? QStringLiteral("teacher_dash_format_private") : QStringLiteral("teacher_dash_format_group")), 12,
        500, pal.textMuted));
    const bool active = course.value(QStringLiteral("status")).toString() == QLatin1String("active");
    auto *state = new StatPill(trWeb(active ? QStringLiteral("teacher_dash_courses_filter_active")
                                            : QStringLiteral("teacher_dash_inactive_badge")),
        active ? pal.success : pal.textMuted);
    state->setObjectName(QStringLiteral("courseStatePill"));
    flow->addWidget(state);
    col->addWidget(badges);
    auto *accepted = new StatTile(QStringLiteral("group"), localizeDigits(asInt(course.value(QStringLiteral("accepted_count")))),
        trWeb(QStringLiteral("teacher_course_stat_accepted")), pal.success);
    accepted->setObjectName(QStringLiteral("courseAcceptedTile"));
    auto *pending = new StatTile(QStringLiteral("group_add"), localizeDigits(asInt(course.value(QStringLiteral("pending_count")))),
        trWeb(QStringLiteral("teacher_course_stat_pending")), pal.gold);
    pending->setObjectName(QStringLiteral("coursePendingTile"));
    col->addWidget(new TwoColumnGrid({accepted, pending}));
    return header;
}

CourseTab *TeacherCoursePage::tabFor(const QJsonObject &course)
{
    const QString name = m_state->tab;
    // A reload keeps the shown tab and its state; another tab starts afresh.
    if (m_tab && m_tabName == name) {
        m_tab->setCourse(course);
        return m_tab;
    }
    if (m_tab)
        m_tab->deleteLater();
    m_tab = nullptr;
    m_tabName = name;
    // The callback holds a guarded pointer and not the page, so a tab that calls it late finds a
    // null state and reloadCourse() does nothing.
    QPointer<TeacherCoursePageState> state(m_state);
    auto reload = [state] { return reloadCourse(state); };
    if (name == QLatin1String("overview"))
        m_tab = new CourseOverviewTab(course, reload);
    else if (name == QLatin1String("roster"))
        m_tab = new CourseRosterTab(course, reload);
    else if (name == QLatin1String("homework"))
        m_tab = new CourseHomeworkTab(course);
    else if (name == QLatin1String("attendance"))
        m_tab = new AttendanceTab(course);
    return m_tab;
}
