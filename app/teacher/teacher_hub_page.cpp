/*
 * Loads a teacher's courses and two side values into a state object and draws the hub from it. A
 * load starts from a refresh, from the error view's retry or after a tile's page closes, and runs
 * its three requests one after another, emitting changed as results arrive. Each changed signal
 * rebuilds the page, so buildContent reads only the state and never waits for the network. The
 * course figures are computed from the held list on every read, which keeps them in step with it.
 */
#include "teacher/teacher_hub_page.h"

#include "api/api_client.h"
#include "state/app_state.h"
#include "teacher/live_host_page.h"
#include "teacher/mock_exams_admin_page.h"
#include "teacher/partner_rooms_page.h"
#include "teacher/review_queue_page.h"
#include "teacher/suggest_question_page.h"
#include "teacher/teacher_analytics_page.h"
#include "teacher/teacher_courses_page.h"
#include "teacher/teacher_profile_editor_page.h"
#include "teacher/teacher_tool_parts.h"
#include "ui/kit/cards.h"
#include "ui/kit/elements.h"
#include "ui/kit/error_views.h"
#include "ui/kit/kit_style.h"
#include "ui/kit/overlays.h"
#include "ui/kit/press_controls.h"
#include "ui/texts/count_nouns.h"
#include "ui/texts/text_lookup.h"
#include "ui/theme/palette.h"
#include "ui/values/json_values.h"
#include "ui/values/user_display_name.h"
#include "videos/videos_pages.h"

#include <QHBoxLayout>
#include <QJsonArray>
#include <QLabel>
#include <QVBoxLayout>

// ---------------------------------------------------------------- state

TeacherHubPageState::TeacherHubPageState(QObject *parent)
    : DashState(parent)
{ }

namespace {

// The match is exact and case-sensitive; a course with a missing or non-text status counts as not
// active, since toString() then gives an empty string.
bool isActive(const QJsonObject &course)
{
    return course.value(QStringLiteral("status")).toString() == QLatin1String("active");
}

// The hub's noun after the number of active courses, singular for one.
QString activeCoursesNoun(int n)
{
    return nounForCount(n, QStringLiteral("w_teacher_hub_courses_count_suffix"), "active course", "aktiver Kurs");
}

} // namespace

// Gives 0 both before the first good load and for an empty list; buildContent tells the two apart
// by testing courses itself.
int TeacherHubPageState::activeCourseCount() const
{
    int n = 0;
    if (courses)
        for (const QJsonObject &course : *courses)
            n += isActive(course) ? 1 : 0;
    return n;
}

// Sums in 64 bits and caps at the largest int, so huge counts cannot wrap. A negative count adds
// nothing. With an active course of 12 accepted and an archived one of 5, the result is 12.
int TeacherHubPageState::acceptedStudents() const
{
    qint64 n = 0;
    if (courses)
        for (const QJsonObject &course : *courses)
            if (isActive(course))
                n += qMax<qint64>(0, asInt(course.value(QStringLiteral("accepted_count"))));
    return int(qMin<qint64>(n, std::numeric_limits<int>::max()));
}

// Unlike acceptedStudents, this does not test the status: 2 requests on an active course and 3 on
// an archived one give 5, so the figure can be above zero with no active course.
int TeacherHubPageState::pendingRequests() const
{
    qint64 n = 0;
    if (courses)
        for (const QJsonObject &course : *courses)
            n += qMax<qint64>(0, asInt(course.value(QStringLiteral("pending_count"))));
    return int(qMin<qint64>(n, std::numeric_limits<int>::max()));
}

QCoro::Task<void> TeacherHubPageState::load()
{
    // Returning here leaves the error and the figures untouched and emits nothing.
    if (!isTeacher() || isClosed())
        co_return;
    // The page, and this state with it, may be deleted while a reply is awaited, so everything
    // after the first co_await goes through self, not this.
    QPointer<TeacherHubPageState> self(this);
    const quint64 generation = generationNow();
    const quint64 number = m_loads.next();
    // Must be asked after every co_await before touching the state; self is tested first because
    // the other two checks dereference it. If load 7 is still waiting when load 8 starts, the
    // reply to 7 fails isLatest and is dropped.
    auto current
        = [self, generation, number] { return self && self->isLive(generation) && self->m_loads.isLatest(number); };
    // Clearing the error before the request lets a retry swap the error view for the loading view;
    // with a list already held, the figures stay on screen.
    error = nullptr;
    Q_EMIT changed();
    try {
        const QJsonValue data = co_await ApiClient::instance().get(QStringLiteral("my_courses"));
        if (!current())
            co_return;
        self->courses = asMapList(asJsonMapOrEmpty(data).value(QStringLiteral("as_teacher")));
        // Emitted before the other two requests, so the course figures appear without waiting for
        // them.
        Q_EMIT self->changed();
    } catch (...) {
        // A failure of an outdated load is dropped too; otherwise it could set an error over the
        // result of a newer one.
        if (!current())
            co_return;
        self->error = std::current_exception();
        Q_EMIT self->changed();
        co_return;
    }
    // Has its own try so that a failure here still lets the exam request run.
    try {
        const QJsonObject counts
            = asJsonMapOrEmpty(co_await ApiClient::instance().get(QStringLiteral("teacher_pending_count")));
        if (!current())
            co_return;
        // The sum is built in a local and stored once. Counts of 2, -1 and 3 give 5, as the
        // negative one is raised to 0.
        qint64 sum = 0;
        for (const char *key : { "sprechen", "writing", "homework_open" })
            sum += qMax<qint64>(0, asInt(counts.value(QLatin1String(key))));
        self->pendingReviews = int(qMin<qint64>(sum, std::numeric_limits<int>::max()));
    } catch (...) {
        // The figure keeps its last value.
    }
    // Needed again because the catch above also ends here, possibly with the state gone or a newer
    // load running.
    if (!current())
        co_return;
    try {
        const QJsonValue exams = co_await ApiClient::instance().get(QStringLiteral("listening_admin_list"));
        if (!current())
            co_return;
        // An empty array, or a reply that is no array, hides the tile; only a failed request
        // leaves the flag alone.
        self->mockExamsAvailable = exams.isArray() && !exams.toArray().isEmpty();
    } catch (...) {
        // The tile keeps its last state.
    }
    if (!current())
        co_return;
    Q_EMIT self->changed();
}

// ---------------------------------------------------------------- page

TeacherHubPage::TeacherHubPage(QWidget *parent)
    : RefreshingDashPage(QStringLiteral("hubRefresh"), parent)
    , m_state(new TeacherHubPageState(this))
{
    setObjectName(QStringLiteral("teacherHubPage"));
    m_state->setContext(this);
    connect(m_state, &DashState::changed, this, &DashPage::rebuild);
}

TeacherHubPage::~TeacherHubPage()
{
    // The state is a child of the page and is deleted later, by the base class destructor, so the
    // pointer is still valid here.
    m_state->close();
}

QString TeacherHubPage::pageTitle() const
{
    return trWeb(QStringLiteral("teacher_dash_page_title"));
}

void TeacherHubPage::reload()
{
    // Dropping the task does not cancel it: the coroutine runs on by itself, and load() catches
    // its request failures, so nobody has to await it.
    auto loading = m_state->load();
}

// Takes make by value so that the coroutine frame owns its copy. The page is built only when the
// tile is tapped, not when the hub is drawn.
QCoro::Task<void> TeacherHubPage::openTile(std::function<QWidget *()> make)
{
    QPointer<TeacherHubPage> self(this);
    co_await pushPage(this, make());
    // The hub itself may have been destroyed or closed while the other page was on top.
    if (self && !self->m_state->isClosed())
        co_await self->m_state->load();
}

QWidget *TeacherHubPage::buildContent()
{
    const TeacherHubPageState &s = *m_state;
    const Palette &pal = appPalette();
    // Must come before the loading check: after a failed first load there is no list either, and
    // the loading view would hide the error and its retry.
    if (s.error && !s.courses) {
        auto *view = new ErrorView(s.error, [this] { auto again = m_state->load(); });
        view->setObjectName(QStringLiteral("hubError"));
        return view;
    }
    if (!s.courses) {
        auto *loading = new LoadingView(textFor(QStringLiteral("loading")));
        loading->setObjectName(QStringLiteral("hubLoading"));
        return loading;
    }
    QList<QWidget *> items;
    const std::optional<UserProfile> &user = AppState::instance().user();
    const QString teachLang = user ? asText(user->map().value(QStringLiteral("teach_lang"))) : QString();
    // With no user or no teaching language the row is left out altogether.
    if (!teachLang.isEmpty()) {
        auto *row = new QWidget;
        auto *box = new QHBoxLayout(row);
        box->setContentsMargins(0, 0, 0, 8);
        auto *chip = new LearnLangChip(teachLang);
        chip->setObjectName(QStringLiteral("hubTeachLang"));
        box->addWidget(chip);
        box->addStretch();
        items << row;
    }
    auto *heading = kit::label(trWeb(QStringLiteral("teacher_dash_page_title")) + QStringLiteral(" — ")
            + (user ? userDisplayName(*user) : QString()),
        20, 900, pal.text);
    heading->setWordWrap(true);
    heading->setObjectName(QStringLiteral("hubHeading"));
    items << heading;
    auto *caption = captionText(trWeb(QStringLiteral("teacher_dash_page_subtitle")));
    caption->setContentsMargins(0, 2, 0, 12);
    items << caption;
    auto figure = [](const char *icon, int value, const QString &label, const QColor &color, const char *name) {
        auto *tile = new StatTile(QLatin1String(icon), localizeDigits(value), label, color);
        tile->setObjectName(QLatin1String(name));
        return static_cast<QWidget *>(tile);
    };
    auto *figures = new TwoColumnGrid({ figure("layers", s.activeCourseCount(), activeCoursesNoun(s.activeCourseCount()),
                                            pal.accent, "hubActiveCourses"),
        figure("how_to_reg", s.acceptedStudents(), trWeb(QStringLiteral("teacher_dash_accepted_suffix")), pal.success,
            "hubAcceptedStudents"),
        figure("schedule", s.pendingRequests(), trWeb(QStringLiteral("teacher_dash_pending_suffix")), pal.gold,
            "hubPendingRequests"),
        figure("assignment", s.pendingReviews, trWeb(QStringLiteral("teacher_hw_review_status_waiting")), pal.streak,
            "hubPendingReviews") });
    figures->setContentsMargins(0, 0, 0, 14);
    items << figures << buildTiles();
    auto *column = dashColumn(items);
    column->setObjectName(QStringLiteral("hubList"));
    return column;
}

QWidget *TeacherHubPage::buildTiles()
{
    const TeacherHubPageState &s = *m_state;
    const Palette &pal = appPalette();
    QList<QWidget *> tiles;
    // The helper takes tiles by reference as it is used only within this function, while the tap
    // handler copies make because it runs long after the function has returned. The order of the
    // calls below is the order in the grid.
    auto tile = [this, &tiles](const char *name, const char *icon, const QString &title, const QString &subtitle,
                    const QColor &color, int badge, std::function<QWidget *()> make) {
        auto *card = new GridTileCard(
            QLatin1String(icon), title, subtitle, color, [this, make] { auto opening = openTile(make); },
            badge > 0 ? badge : 0);
        // The name goes on the part that takes the tap, so a tap on the named control opens it.
        card->setObjectName(QStringLiteral("hubTile"));
        if (auto *press = card->findChild<PressScale *>())
            press->setObjectName(QLatin1String(name));
        tiles << card;
    };
    const int active = s.activeCourseCount();
    tile("hubProfileLink", "person", trWeb(QStringLiteral("teacher_dash_profile_heading")),
        trWeb(QStringLiteral("teacher_hub_profile_subtitle")), pal.accent2, 0,
        [] { return static_cast<QWidget *>(new TeacherProfileEditorPage); });
    // With 3 active courses the subtitle is the number and its noun; with none it is a fixed text.
    // The badge counts requests of every course, so it can show beside that fixed text.
    tile("hubCoursesLink", "menu_book", trWeb(QStringLiteral("teacher_dash_my_courses_heading")),
        active > 0
            ? localizeDigits(active) + QLatin1Char(' ') + activeCoursesNoun(active)
            : trWeb(QStringLiteral("teacher_hub_courses_subtitle")),
        pal.accent, s.pendingRequests(), [] { return static_cast<QWidget *>(new TeacherCoursesPage); });
    tile("hubReviewsLink", "rate_review", trWeb(QStringLiteral("nav_teacher_homeworks")),
        trWeb(QStringLiteral("teacher_hub_homeworks_subtitle")), pal.success, s.pendingReviews,
        [] { return static_cast<QWidget *>(new ReviewQueuePage); });
    // Absent until a load has found at least one exam; the tiles after it then move along by one
    // place.
    if (s.mockExamsAvailable)
        tile("hubMockExamsLink", "headphones", trWeb(QStringLiteral("teacher_mock_exams_heading")),
            trWeb(QStringLiteral("teacher_hub_mock_exams_subtitle")), pal.accent2, 0,
            [] { return static_cast<QWidget *>(new MockExamsAdminPage); });
    tile("hubSuggestLink", "lightbulb", trWeb(QStringLiteral("teacher_dash_suggest_question_heading")),
        trWeb(QStringLiteral("teacher_hub_questions_subtitle")), pal.gold, 0,
        [] { return static_cast<QWidget *>(new SuggestQuestionPage); });
    tile("hubClipsLink", "movie", trWeb(QStringLiteral("tclips_title")), trWeb(QStringLiteral("tclips_hub_subtitle")),
        pal.wrong, 0, [] { return static_cast<QWidget *>(new TeacherClipsPage); });
    tile("hubLiveQuizLink", "podcasts", textFor(QStringLiteral("live_host_title")),
        textFor(QStringLiteral("live_host_hub_sub")), pal.streak, 0,
        [] { return static_cast<QWidget *>(new LiveHostPage); });
    tile("hubAnalyticsLink", "insights", trWeb(QStringLiteral("teacher_dash_analytics_title")),
        trWeb(QStringLiteral("teacher_hub_analytics_subtitle")), pal.accentAlt, 0,
        [] { return static_cast<QWidget *>(new TeacherAnalyticsPage); });
    tile("hubRoomsLink", "forum", trWeb(QStringLiteral("teacher_sp_rooms_title")),
        trWeb(QStringLiteral("teacher_hub_sp_rooms_subtitle")), pal.warning, 0,
        [] { return static_cast<QWidget *>(new PartnerRoomsPage); });
    auto *grid = new TwoColumnGrid(tiles);
    grid->setObjectName(QStringLiteral("hubTiles"));
    return grid;
}
