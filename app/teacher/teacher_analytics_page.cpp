/*
 * Loads a teacher's student analytics and shows them as a list of cards under a course and a level
 * filter. A filter choice is stored in the state, announced through changed() and followed by a
 * new load; the reply replaces the kept data and changed() makes the page rebuild. listRows() then
 * walks the state and hands keyed rows to the row keeper, so a row is built again when the values
 * in its key differ. Replies may arrive out of order, so a load takes a number and a generation
 * before it waits and checks both before it writes anything.
 */
#include "teacher/teacher_analytics_page.h"

#include "api/api_client.h"
#include "teacher/dash_controls.h"
#include "teacher/teacher_tool_parts.h"
#include "ui/kit/avatars.h"
#include "ui/kit/cards.h"
#include "ui/kit/elements.h"
#include "ui/kit/error_views.h"
#include "ui/kit/height_memo_layout.h"
#include "ui/kit/kit_style.h"
#include "ui/learning/course_home/course_badges.h"
#include "ui/texts/text_lookup.h"
#include "ui/theme/palette.h"
#include "ui/values/json_values.h"

#include <QHBoxLayout>
#include <QJsonArray>
#include <QLabel>
#include <QVBoxLayout>
#include <cmath>

// ---------------------------------------------------------------- state

TeacherAnalyticsPageState::TeacherAnalyticsPageState(QObject *parent)
    : DashState(parent)
{ }

// Read from the kept reply at each call, so the list follows data with nothing to keep in step.
// Before the first reply it is empty, which is why listRows() tests data first: an empty list
// alone can't tell "still loading" from "no students".
QList<QJsonObject> TeacherAnalyticsPageState::students() const
{
    return data ? asMapList(data->value(QStringLiteral("students"))) : QList<QJsonObject>();
}

QList<QJsonObject> TeacherAnalyticsPageState::aspects() const
{
    return data ? asMapList(data->value(QStringLiteral("avg_aspects"))) : QList<QJsonObject>();
}

// Started by reload(), by both filter setters and by the error view's retry, so several may be
// under way at once. The filters are read before the wait; a choice made meanwhile starts its own
// load, and that one's number makes this reply outdated.
QCoro::Task<void> TeacherAnalyticsPageState::load()
{
    if (!isTeacher() || isClosed())
        co_return;
    // The state can be destroyed while the request is out, and the coroutine resumes all the same.
    // After the co_await members are therefore reached through this guarded pointer and not
    // through this.
    QPointer<TeacherAnalyticsPageState> self(this);
    const quint64 generation = generationNow();
    const quint64 number = m_loads.next();
    // The empty filters go as empty fields: the server reads an absent field as "all" too.
    const ApiQuery query { { QStringLiteral("course_id"), courseFilter }, { QStringLiteral("level"), levelFilter },
        { QStringLiteral("teacher_id"), currentUserId() } };
    // One of these two is set once the try block is over: reply on an answer, failure on an
    // exception. The work on them waits until after the catch block, so success and failure pass
    // the same check for an outdated load.
    std::optional<QJsonObject> reply;
    std::exception_ptr failure;
    try {
        reply = asJsonMapOrEmpty(co_await ApiClient::instance().get(QStringLiteral("teacher_analytics"), query));
    } catch (...) {
        failure = std::current_exception();
    }
    // The order matters: self has to be tested before it is dereferenced. Example: loads 4 and 5
    // overlap and 5 answers first; when 4 comes back, isLatest(4) is false and it leaves without
    // touching data, error or the page.
    if (!self || !self->isLive(generation) || !self->m_loads.isLatest(number))
        co_return;
    if (reply) {
        self->data = reply;
        // With a course chosen, the list already held stays. Example: courses 1, 2 and 3 are
        // listed and 2 is chosen; even if the reply names just course 2, the dropdown still offers
        // all three. Going back to the empty filter takes the list from the reply again.
        if (self->courseList.isEmpty() || self->courseFilter.isEmpty())
            self->courseList = asMapList(reply->value(QStringLiteral("courses")));
        self->error = nullptr;
    } else {
        // data is left alone here, so after a failed reload the page goes on showing the earlier
        // figures; the error view needs an error and no data.
        self->error = failure;
    }
    Q_EMIT self->changed();
}

void TeacherAnalyticsPageState::chooseCourse(const QString &courseId)
{
    courseFilter = courseId;
    // Sent before the load so the filter row shows the new choice at once; the figures below stay
    // those of the earlier filter until the reply comes.
    Q_EMIT changed();
    // A QCoro task starts running when it is called and goes on after its Task object is gone, so
    // letting this local go out of scope does not cancel the load.
    auto loading = load();
}

void TeacherAnalyticsPageState::chooseLevel(const QString &level)
{
    levelFilter = level;
    Q_EMIT changed();
    auto loading = load();
}

// ---------------------------------------------------------------- page

TeacherAnalyticsPage::TeacherAnalyticsPage(QWidget *parent)
    : KeptListPage(QStringLiteral("analyticsRefresh"), "analyticsList", parent)
    , m_state(new TeacherAnalyticsPageState(this))
{
    setObjectName(QStringLiteral("teacherAnalyticsPage"));
    m_state->setContext(this);
    connect(m_state, &DashState::changed, this, &DashPage::rebuild);
}

TeacherAnalyticsPage::~TeacherAnalyticsPage()
{
    // The state is a child object and outlives this destructor's body, so it is closed here first;
    // load() refuses to start on a closed state.
    m_state->close();
}

QString TeacherAnalyticsPage::pageTitle() const
{
    return trWeb(QStringLiteral("teacher_dash_analytics_title"));
}

void TeacherAnalyticsPage::reload()
{
    auto loading = m_state->load();
}

// Called for each pass over the list, so it must give the complete set of rows in display order.
// Rows with a key may be reused from the pass before; the error and loading views are added
// without one and are new each time.
void TeacherAnalyticsPage::listRows(kit::KeptRows &rows)
{
    const TeacherAnalyticsPageState &s = *m_state;
    rows.add(rows.row(QByteArrayLiteral("caption"),
        [] { return captionText(trWeb(QStringLiteral("teacher_hub_analytics_subtitle"))); }));
    // The course list is turned into a JSON array so that it can be part of the row key below.
    QJsonArray courses;
    for (const QJsonObject &course : s.courseList)
        courses.append(course);
    // The key holds everything buildFilters() reads from the state: the courses and both choices.
    // A value used there but missing from the key would leave an old dropdown on screen when that
    // value changes.
    rows.add(rows.row(kit::rowKey({ QStringLiteral("filters"), courses, s.courseFilter, s.levelFilter }),
        [this] { return buildFilters(); }));

    // The cases go from least to most data: failed with nothing to show, still waiting, answered
    // without students, answered with students. An error with data present falls through to the
    // last two.
    if (s.error && !s.data) {
        auto *view = new ErrorView(s.error, [this] { auto again = m_state->load(); });
        view->setObjectName(QStringLiteral("analyticsError"));
        rows.add(view);
    } else if (!s.data) {
        auto *loading = new LoadingView(textFor(QStringLiteral("loading")));
        loading->setObjectName(QStringLiteral("analyticsLoading"));
        rows.add(loading);
    } else if (const QList<QJsonObject> students = s.students(); students.isEmpty()) {
        rows.add(rows.row(QByteArrayLiteral("noStudents"), [] {
            auto *empty = new MessagePanel(QStringLiteral("group"), trWeb(QStringLiteral("teacher_dash_no_students")));
            empty->setObjectName(QStringLiteral("analyticsNoStudents"));
            return empty;
        }));
    } else {
        // The reply's order is taken as the ranking; nothing is sorted here, so the first student
        // is the top one.
        const QJsonObject &top = students.first();
        rows.add(rows.row(kit::rowKey({ QStringLiteral("top"), top }), [this, &top] { return buildTopCard(top); }));
        const QList<QJsonObject> aspects = s.aspects();
        rows.add(rows.row(kit::rowKey({ QStringLiteral("topics"), s.data->value(QStringLiteral("avg_aspects")) }),
            [this, &aspects] { return buildTopicsCard(aspects); }));
        // The ranking is a card with its own set of kept rows: begin() opens the pass, the caption
        // and students are added in order, and apply() ends it. The rows have to be added between
        // those two calls.
        rows.add(m_ranking.begin(rows, QByteArrayLiteral("ranking"), "analyticsRankingCard", 10));
        kit::KeptRows &ranking = m_ranking.rows();
        ranking.add(ranking.row(QByteArrayLiteral("caption"),
            [] { return captionText(trWeb(QStringLiteral("teacher_dash_student_ranking_subtitle"))); }));
        // A row is kept by its student and only told its new place: one student more at the top
        // moves every row down without building any again.
        int position = 0;
        for (const QJsonObject &student : students) {
            // The whole student object is the key, so a changed rating or name builds that one row
            // anew. The position is left out of the key and written into the label afterwards.
            QWidget *row = ranking.row(kit::rowKey({ student }), [this, &student] { return buildRankingRow(student); });
            if (auto *place = row->findChild<QLabel *>(QStringLiteral("rankingPosition")))
                place->setText(localizeDigits(++position));
            ranking.add(row);
        }
        m_ranking.apply();
    }
}

QWidget *TeacherAnalyticsPage::buildFilters()
{
    const TeacherAnalyticsPageState &s = *m_state;
    QList<DashDropdown::Item> courseItems { { QString(), trWeb(QStringLiteral("teacher_dash_all_courses")) } };
    for (const QJsonObject &course : s.courseList)
        courseItems << DashDropdown::Item(
            asText(course.value(QStringLiteral("id"))), asText(course.value(QStringLiteral("title"))));
    auto *course
        = new DashDropdown(courseItems, s.courseFilter, [this](const QString &v) { m_state->chooseCourse(v); });
    course->setObjectName(QStringLiteral("analyticsCourseFilter"));
    QList<DashDropdown::Item> levelItems { { QString(), trWeb(QStringLiteral("teacher_dash_all_levels")) } };
    for (const char *level : { "A1", "A2", "B1", "B2", "C1" })
        levelItems << DashDropdown::Item(QString::fromLatin1(level), QString::fromLatin1(level));
    auto *level = new DashDropdown(levelItems, s.levelFilter, [this](const QString &v) { m_state->chooseLevel(v); });
    level->setObjectName(QStringLiteral("analyticsLevelFilter"));
    auto *filters = equalPair(course, level);
    filters->setContentsMargins(0, 10, 0, 12);
    return filters;
}

namespace {

StatPill *ratingPill(const QJsonObject &student)
{
    auto *pill
        = new StatPill(localizeDigits(asInt(student.value(QStringLiteral("overall_rating")))), appPalette().accent);
    pill->setObjectName(QStringLiteral("studentRating"));
    return pill;
}

} // namespace

QWidget *TeacherAnalyticsPage::buildTopCard(const QJsonObject &student)
{
    const Palette &pal = appPalette();
    auto *inner = new QWidget;
    auto *row = new QHBoxLayout(inner);
    row->setContentsMargins(0, 0, 0, 0);
    row->setSpacing(12);
    row->addWidget(new IconView(QStringLiteral("emoji_events"), pal.gold, 28));
    row->addWidget(avatarFromMap(student, 38, QStringLiteral("id")));
    auto *names = new QVBoxLayout;
    names->setSpacing(2);
    auto *name = serverText(asText(student.value(QStringLiteral("name"))), 14, 800, pal.text, 2);
    name->setObjectName(QStringLiteral("topStudentName"));
    names->addWidget(name);
    names->addWidget(captionText(trWeb(QStringLiteral("teacher_dash_student_ranking_subtitle"))));
    row->addLayout(names, 1);
    row->addWidget(ratingPill(student));
    return cardWithGap(inner, "analyticsTopCard");
}

QWidget *TeacherAnalyticsPage::buildTopicsCard(const QList<QJsonObject> &aspects)
{
    const Palette &pal = appPalette();
    auto *inner = new QWidget;
    auto *col = new QVBoxLayout(inner);
    col->setContentsMargins(0, 0, 0, 0);
    col->setSpacing(12);
    col->addWidget(captionText(trWeb(QStringLiteral("teacher_dash_avg_ability_by_topic"))));
    for (const QJsonObject &aspect : aspects) {
        // A topic without a number gets a dash and an empty bar. With 84.9 the text is 84 and the
        // bar fills to 0.849; with 120 the text is 120, but the bar is held at 1.0.
        const std::optional<double> rating = numberOrNone(aspect.value(QStringLiteral("avg_rating")));
        const QColor band = PercentBar::bandColor(rating);
        auto *block = new QWidget;
        block->setObjectName(QStringLiteral("topicBlock"));
        auto *blockCol = new QVBoxLayout(block);
        blockCol->setContentsMargins(0, 0, 0, 0);
        blockCol->setSpacing(6);
        auto *top = new QHBoxLayout;
        top->setSpacing(8);
        top->addWidget(serverText(asText(aspect.value(QStringLiteral("name_fa"))), 13, 700, pal.text, 2), 1);
        // Cut off, as the percentage bars do, so 84.9 never reads as the next band's 85.
        auto *value
            = kit::label(rating ? localizeDigits(qint64(std::trunc(*rating))) : QStringLiteral("—"), 13, 800, band);
        value->setObjectName(QStringLiteral("topicValue"));
        top->addWidget(value);
        blockCol->addLayout(top);
        auto *bar = new ProgressBar(rating ? qBound(0.0, *rating / 100.0, 1.0) : 0.0, band, 6);
        bar->setObjectName(QStringLiteral("topicBar"));
        blockCol->addWidget(bar);
        col->addWidget(block);
    }
    return cardWithGap(inner, "analyticsTopicsCard");
}

QWidget *TeacherAnalyticsPage::buildRankingRow(const QJsonObject &student)
{
    const Palette &pal = appPalette();
    auto *rowWidget = new QWidget;
    rowWidget->setObjectName(QStringLiteral("rankingRow"));
    auto *row = new kit::HeightMemoHBoxLayout(rowWidget);
    row->setContentsMargins(0, 0, 0, 0);
    row->setSpacing(10);
    // Built without text: the place depends on the whole list, so listRows() finds this label by
    // its object name and fills it on each pass. Renaming it here alone would leave the places
    // blank.
    auto *place = kit::label(QString(), 13, 800, pal.textMuted);
    place->setObjectName(QStringLiteral("rankingPosition"));
    // A fixed width keeps the avatars and names in one line down the card, whether the place has
    // one digit or two.
    place->setFixedWidth(26);
    place->setAlignment(Qt::AlignCenter);
    row->addWidget(place);
    row->addWidget(avatarFromMap(student, 36, QStringLiteral("id")));
    auto *names = new QVBoxLayout;
    names->setSpacing(3);
    auto *name = serverText(asText(student.value(QStringLiteral("name"))), 13.5, 700, pal.text, 2);
    name->setObjectName(QStringLiteral("rankingName"));
    names->addWidget(name);
    if (StatPill *badge = levelBadge(asText(student.value(QStringLiteral("level"))))) {
        auto *badgeRow = new QHBoxLayout;
        badgeRow->addWidget(badge);
        badgeRow->addStretch();
        names->addLayout(badgeRow);
    }
    row->addLayout(names, 1);
    row->addWidget(ratingPill(student));
    return rowWidget;
}
