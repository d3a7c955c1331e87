/*
 * Lists a teacher's courses under an active and an archived filter, with a form for a new course
 * that opens in place. The state holds the loaded list, the filter and the form's texts; its
 * changed() signal leads the page to lay out its rows from that state. Rows are kept by key from
 * one pass to the next, so unchanged course cards survive a rebuild, while the form is built anew
 * from the stored texts. Creating a course, returning from a course's page and refreshing all end
 * in the same load, whose newest reply alone is applied.
 */
#include "teacher/teacher_courses_page.h"

#include "api/api_client.h"
#include "teacher/dash_controls.h"
#include "teacher/teacher_course_page.h"
#include "ui/kit/app_button.h"
#include "ui/learning/course_home/course_badges.h"
#include "ui/kit/cards.h"
#include "ui/kit/elements.h"
#include "ui/kit/error_views.h"
#include "ui/kit/flow_layout.h"
#include "ui/kit/kit_style.h"
#include "ui/kit/overlays.h"
#include "ui/texts/text_lookup.h"
#include "ui/theme/palette.h"
#include "ui/ui_language.h"
#include "ui/values/digits.h"
#include "ui/values/json_values.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QShortcut>
#include <QVBoxLayout>
#include <utility>

// ---------------------------------------------------------------- state

TeacherCoursesPageState::TeacherCoursesPageState(QObject *parent) : DashState(parent) {}

// An exact comparison: a course with some other status is in neither filter's count. Before the
// first answer there is no list and the result is empty.
QList<QJsonObject> TeacherCoursesPageState::coursesWithStatus(const QString &status) const
{
    QList<QJsonObject> out;
    if (courses)
        for (const QJsonObject &course : *courses)
            if (course.value(QStringLiteral("status")).toString() == status)
                out << course;
    return out;
}

// Turns the form into the request's fields. Texts are trimmed here and not while typing, so the
// user's spaces stay in the fields until sending. An empty capacity and an unset start are left
// out of the body.
QJsonObject TeacherCoursesPageState::createBody() const
{
    QJsonObject body {{QStringLiteral("title"), title.trimmed()},
        {QStringLiteral("description"), description.trimmed()},
        {QStringLiteral("level"), levelChoice},
        {QStringLiteral("format"), formatChoice},
        {QStringLiteral("price_info"), price.trimmed()},
        {QStringLiteral("schedule_text"), schedule.trimmed()},
        {QStringLiteral("recurrence"), recurrenceChoice}};
    // The server judges the capacity as typed, in Latin digits whichever digits were typed.
    if (!capacity.trimmed().isEmpty())
        body.insert(QStringLiteral("capacity"), toLatinDigits(capacity.trimmed()));
    bool whole = false;
    // Persian digits, as the Persian field shows them, are the same minutes.
    const int minutes = toLatinDigits(duration.trimmed()).toInt(&whole);
    // Text that is not a whole number falls back to 60 minutes. "90" and "۹۰" both give 90, while
    // an empty field or "1.5" fails the conversion and gives 60.
    body.insert(QStringLiteral("duration_minutes"), whole ? minutes : 60);
    if (startAt)
        body.insert(QStringLiteral("start_at"), serverDateTimeText(*startAt));
    return body;
}

void TeacherCoursesPageState::toggleForm()
{
    formOpen = !formOpen;
    Q_EMIT changed();
}

void TeacherCoursesPageState::setFilter(const QString &value)
{
    // No load is needed: the whole list is already held, and the filter merely picks from it.
    filter = value;
    Q_EMIT changed();
}

void TeacherCoursesPageState::setStartAt(const std::optional<QDateTime> &start)
{
    // Unlike the text fields, which write into the state silently, this signals a change and so
    // has the form built again.
    startAt = start;
    Q_EMIT changed();
}

// Fetches the course list for the first display, a refresh, a return from a course and a created
// course. These can overlap, so the reply is dropped unless this is still the newest load.
QCoro::Task<void> TeacherCoursesPageState::load()
{
    if (!isTeacher() || isClosed())
        co_return;
    QPointer<TeacherCoursesPageState> self(this);
    const quint64 generation = generationNow();
    const quint64 number = m_loads.next();
    // An optional list, because an empty list is a valid answer: it leads to the "no courses"
    // panel, while an unset one means the request failed.
    std::optional<QList<QJsonObject>> list;
    std::exception_ptr failure;
    try {
        const QJsonValue data = co_await ApiClient::instance().get(QStringLiteral("my_courses"));
        list = asMapList(asJsonMapOrEmpty(data).value(QStringLiteral("as_teacher")));
    } catch (...) {
        failure = std::current_exception();
    }
    if (!self || !self->isLive(generation) || !self->m_loads.isLatest(number))
        co_return;
    if (list) {
        self->courses = list;
        self->loadError = nullptr;
    } else {
        // The courses already loaded stay, so a failed refresh does not take the list away; the
        // error view appears when there is none.
        self->loadError = failure;
    }
    Q_EMIT self->changed();
}

// Checks the title, sends the form and, on success, empties it and loads the list again, which is
// how the new course gets onto the page.
QCoro::Task<void> TeacherCoursesPageState::create()
{
    if (!isTeacher() || isClosed() || createBusy)
        co_return;
    // Counted after trimming: "ab " has two characters left and is refused with a toast, before
    // anything is marked busy.
    if (title.trimmed().size() < 3) {
        if (context())
            showToast(context(), trWeb(QStringLiteral("teacher_dash_toast_enter_course_title")), true);
        co_return;
    }
    QPointer<TeacherCoursesPageState> self(this);
    const quint64 generation = generationNow();
    // Set before the wait and announced, so the button shows its loading state and a second press
    // ends at the check above instead of creating the course twice.
    createBusy = true;
    Q_EMIT changed();
    // Taken before the wait and captured by value, so typing that goes on during the request does
    // not alter what is sent.
    const QJsonObject body = createBody();
    const ActionResult result = co_await runWithToast(QPointer<QWidget>(context()), [body]() {
        return ApiClient::instance().post(QStringLiteral("course_create"), body);
    }, QStringLiteral("teacher_dash_toast_course_created"));
    if (!self || !self->isLive(generation))
        co_return;
    // Freed on success and on failure alike, otherwise the form could not be sent again.
    self->createBusy = false;
    // Level, format, duration and recurrence keep their values for the next course. After a
    // failure nothing is cleared and the form stays open, so the teacher can correct it and send
    // again.
    if (result) {
        self->title.clear();
        self->description.clear();
        self->capacity.clear();
        self->price.clear();
        self->schedule.clear();
        self->startAt.reset();
        self->formOpen = false;
    }
    // Signalled before the reload, so the form closes right away and does not wait for the list.
    Q_EMIT self->changed();
    if (result)
        co_await self->load();
}

// ---------------------------------------------------------------- page

TeacherCoursesPage::TeacherCoursesPage(QWidget *parent) : DashPage(parent), m_state(new TeacherCoursesPageState(this))
{
    setObjectName(QStringLiteral("teacherCoursesPage"));
    m_state->setContext(this);
    connect(m_state, &DashState::changed, this, &DashPage::rebuild);
    auto *refreshButton = new IconButton(QStringLiteral("refresh"), textFor(QStringLiteral("retry")), [this] { refresh(); });
    refreshButton->setObjectName(QStringLiteral("coursesRefresh"));
    appBar()->addAction(refreshButton);
    m_refresh = refreshButton;
    // The platform's refresh key, F5 on most desktops, does the same as the button.
    auto *shortcut = new QShortcut(QKeySequence::Refresh, this);
    connect(shortcut, &QShortcut::activated, this, &TeacherCoursesPage::refresh);
}

TeacherCoursesPage::~TeacherCoursesPage() { m_state->close(); }

QString TeacherCoursesPage::pageTitle() const { return trWeb(QStringLiteral("teacher_dash_my_courses_heading")); }

void TeacherCoursesPage::startLoads() { auto loading = m_state->load(); }

void TeacherCoursesPage::gateShown(bool teacher)
{
    if (m_refresh)
        m_refresh->setVisible(teacher);
}

void TeacherCoursesPage::refresh()
{
    // The role is tested here as well as in gateShown(): hiding the button does not switch off the
    // shortcut, which calls this method directly.
    if (isTeacher())
        auto loading = m_state->load();
}

// Waits for the pushed course page to finish and then loads the list again, since requests
// accepted there change the counts on the cards. The guard is needed because this page may be
// destroyed during that wait.
QCoro::Task<void> TeacherCoursesPage::openCourse(qint64 courseId)
{
    QPointer<TeacherCoursesPage> self(this);
    co_await pushPage(this, new TeacherCoursePage(courseId, QStringLiteral("overview")));
    if (self)
        co_await self->m_state->load();
}

// Builds the content from scratch: an error view, a loading view or the list. The list case works
// together with updateContent(), which may already have prepared the rows.
QWidget *TeacherCoursesPage::buildContent()
{
    const TeacherCoursesPageState &s = *m_state;
    m_list = nullptr;
    // Read and cleared in one step, ahead of the early returns, so the flag counts for this one
    // build and cannot linger to make a later build skip listItems().
    const bool itemsReady = std::exchange(m_itemsReady, false);
    if (s.loadError && !s.courses) {
        auto *view = new ErrorView(s.loadError, [this] { auto again = m_state->load(); });
        view->setObjectName(QStringLiteral("coursesError"));
        return view;
    }
    if (!s.courses) {
        auto *loading = new LoadingView(textFor(QStringLiteral("loading")));
        loading->setObjectName(QStringLiteral("coursesLoading"));
        return loading;
    }
    // A new list, with the cards of unchanged courses moved into it rather than built again.
    if (!itemsReady)
        listItems();
    // The cast gives m_list its concrete type. That pointer is also the sign for updateContent()
    // that a list is on screen; it was reset at the top, so the error and loading views leave it
    // null.
    auto *column = qobject_cast<PageList *>(dashColumn(m_rows.shown()));
    column->setObjectName(QStringLiteral("coursesList"));
    m_list = column;
    return column;
}

// Returns true when the content on screen can stay and false when buildContent() has to run.
// Without a shown list or without courses there is nothing to compare, so it asks for a build.
bool TeacherCoursesPage::updateContent()
{
    if (!m_list || !m_state->courses)
        return false;
    // Nothing changed: the list stays as it is. Anything else lays the list out anew as its first
    // build does, so the page looks the same whichever way it got there.
    if (!listItems())
        return true;
    // The rows have just been laid out by listItems(), so buildContent() is told to use them as
    // they are rather than run a second pass.
    m_itemsReady = true;
    return false;
}

// Runs one pass of the row keeper, from begin() to finish(), and returns what finish() gives: no
// value if the rows are the same as in the pass before. The rows have to be added in display
// order.
std::optional<QList<QWidget *>> TeacherCoursesPage::listItems()
{
    const TeacherCoursesPageState &s = *m_state;
    kit::KeptRows &rows = m_rows;
    rows.begin();
    rows.add(rows.row(QByteArrayLiteral("subtitle"), [] { return captionText(trWeb(QStringLiteral("teacher_hub_courses_subtitle"))); }));
    rows.add(rows.row(QByteArrayLiteral("newCourse"), [this] {
        auto *newButton = new AppButton(trWeb(QStringLiteral("teacher_dash_new_course_button")),
            [this] { m_state->toggleForm(); }, BtnKind::primary);
        newButton->setIconName(QStringLiteral("add"));
        newButton->setObjectName(QStringLiteral("newCourseButton"));
        auto *buttonRow = new QWidget;
        auto *buttonBox = new QHBoxLayout(buttonRow);
        buttonBox->setContentsMargins(0, 10, 0, 10);
        buttonBox->addWidget(newButton);
        buttonBox->addStretch();
        return buttonRow;
    }));
    // The form shows what is typed and whether it is sending: built anew like before.
    if (s.formOpen)
        rows.add(buildForm());
    // Both counts come from the whole list and not from the filtered one, so the tab that is not
    // selected shows its number too.
    const int active = int(s.coursesWithStatus(QStringLiteral("active")).size());
    const int archived = int(s.coursesWithStatus(QStringLiteral("archived")).size());
    // The counts and the filter are in the key because the tab labels and the selection depend on
    // them. Archiving one course turns 5 and 2 into 4 and 3, which gives a new key and so a new
    // tab bar.
    rows.add(rows.row(kit::rowKey({QStringLiteral("filters"), s.filter, active, archived}), [this, &s, active, archived] {
        auto countLabel = [](const QString &key, int n) {
            return trWeb(key) + QStringLiteral(" (") + localizeDigits(n) + QLatin1Char(')');
        };
        auto *filters = new PillTabBar(
            {{QStringLiteral("active"), countLabel(QStringLiteral("teacher_dash_courses_filter_active"), active)},
                {QStringLiteral("archived"), countLabel(QStringLiteral("teacher_dash_courses_filter_archived"), archived)}},
            s.filter, [this](const QString &value) { m_state->setFilter(value); });
        filters->setObjectName(QStringLiteral("courseFilters"));
        auto *filterRow = new QWidget;
        auto *filterBox = new QVBoxLayout(filterRow);
        filterBox->setContentsMargins(0, 12, 0, 12);
        filterBox->addWidget(filters);
        return filterRow;
    }));
    const QList<QJsonObject> shown = s.shownCourses();
    // The panel is left out while the form is open, so a teacher entering a first course sees just
    // the form.
    if (shown.isEmpty() && !s.formOpen) {
        const bool activeFilter = s.filter == QLatin1String("active");
        // The two filters have different texts, so the flag belongs in the key; without it the
        // panel of one filter could be reused for the other.
        rows.add(rows.row(kit::rowKey({QStringLiteral("empty"), activeFilter}), [activeFilter] {
            auto *empty = new MessagePanel(QStringLiteral("menu_book"),
                trWeb(activeFilter ? QStringLiteral("teacher_dash_no_courses_title")
                                   : QStringLiteral("teacher_dash_no_archived_courses_title")),
                activeFilter ? trWeb(QStringLiteral("teacher_dash_no_courses_subtitle")) : QString());
            empty->setObjectName(QStringLiteral("coursesEmpty"));
            return empty;
        }));
    }
    // The whole course object is the key: when a pending count goes from 2 to 3, that card is
    // built again and the others are kept.
    for (const QJsonObject &course : shown)
        rows.add(rows.row(kit::rowKey({QStringLiteral("course"), course}), [this, &course] { return buildCourseCard(course); }));
    return rows.finish();
}

// Each input starts from the state and writes back to it when changed. That is what lets the form
// be thrown away and rebuilt, for example when sending starts, without losing what was typed.
QWidget *TeacherCoursesPage::buildForm()
{
    TeacherCoursesPageState *s = m_state;
    auto *form = new QWidget;
    auto *col = new QVBoxLayout(form);
    col->setContentsMargins(0, 0, 0, 0);
    col->setSpacing(10);
    col->addWidget(new SectionHeading(trWeb(QStringLiteral("teacher_dash_new_course_button")), QStringLiteral("add")));
    // The callback captures the target pointer by value, since it runs long after this helper has
    // returned. The target is a member of the state and not of the form.
    auto field = [](const QString &text, const QString &hintKey, int lines, QString *target, const char *name,
                     DashTextField::Options options = {}) {
        auto *f = new DashTextField(text, trWeb(hintKey), lines, [target](const QString &t) { *target = t; }, options);
        f->setObjectName(QString::fromLatin1(name));
        return f;
    };
    auto pair = [col](QWidget *a, QWidget *b) {
        auto *row = new QHBoxLayout;
        row->setSpacing(10);
        row->addWidget(a, 1);
        row->addWidget(b, 1);
        col->addLayout(row);
    };
    col->addWidget(field(s->title, QStringLiteral("teacher_dash_course_title_placeholder"), 1, &s->title, "courseTitleField"));
    col->addWidget(field(s->description, QStringLiteral("teacher_dash_description_placeholder"), 2, &s->description,
        "courseDescriptionField"));
    // "all" is a real value here and goes to the server as the level; it is not an empty choice.
    QList<DashDropdown::Item> levels {{QStringLiteral("all"), trWeb(QStringLiteral("teacher_dash_all_levels"))}};
    for (const char *level : {"A1", "A2", "B1", "B2", "C1"})
        levels << DashDropdown::Item(QString::fromLatin1(level), QString::fromLatin1(level));
    auto *level = new DashDropdown(levels, s->levelChoice, [s](const QString &v) { s->levelChoice = v; });
    level->setObjectName(QStringLiteral("courseLevelChoice"));
    auto *format = new DashDropdown({{QStringLiteral("group"), trWeb(QStringLiteral("teacher_dash_format_group"))},
                                        {QStringLiteral("private"), trWeb(QStringLiteral("teacher_dash_format_private"))}},
        s->formatChoice, [s](const QString &v) { s->formatChoice = v; });
    format->setObjectName(QStringLiteral("courseFormatChoice"));
    pair(level, format);
    pair(field(s->capacity, QStringLiteral("teacher_dash_capacity_placeholder"), 1, &s->capacity, "courseCapacityField",
             {.numeric = true}),
        field(uiLang() == Lang::fa ? toPersianDigits(s->duration) : s->duration,
            QStringLiteral("teacher_dash_duration_placeholder"), 1, &s->duration, "courseDurationField",
            {.numeric = true}));
    col->addWidget(field(s->schedule, QStringLiteral("teacher_dash_schedule_placeholder_example"), 1, &s->schedule,
        "courseScheduleField"));
    // Choosing a date goes through setStartAt() and so rebuilds the form; the two dropdown choices
    // above and the texts are already in the state by then.
    auto *start = new DashDateTimeField(trWeb(QStringLiteral("teacher_dash_schedule_placeholder_short")), s->startAt,
        [s](const std::optional<QDateTime> &v) { s->setStartAt(v); });
    start->setObjectName(QStringLiteral("courseStartField"));
    auto *recurrence = new DashDropdown(
        {{QStringLiteral("none"), trWeb(QStringLiteral("teacher_dash_recurrence_once"))},
            {QStringLiteral("weekly"), trWeb(QStringLiteral("teacher_dash_recurrence_weekly"))},
            {QStringLiteral("biweekly"), trWeb(QStringLiteral("teacher_dash_recurrence_biweekly"))}},
        s->recurrenceChoice, [s](const QString &v) { s->recurrenceChoice = v; });
    recurrence->setObjectName(QStringLiteral("courseRecurrenceChoice"));
    pair(start, recurrence);
    col->addWidget(field(s->price, QStringLiteral("teacher_dash_price_placeholder_example"), 1, &s->price, "coursePriceField"));
    auto *create = new AppButton(trWeb(QStringLiteral("teacher_dash_create_course_button")),
        [s] { auto creating = s->create(); }, BtnKind::primary);
    create->setObjectName(QStringLiteral("createCourseButton"));
    // The form is built again when createBusy changes, so setting this once at build time is
    // enough to follow it.
    create->setLoading(s->createBusy);
    create->setExpand(true);
    col->addWidget(create);
    auto *card = new AppCard(form, QMargins(16, 16, 16, 16), 22);
    card->setObjectName(QStringLiteral("courseForm"));
    return card;
}

// Shows title, language, level, counts, schedule and price, leaving out the parts that have no
// value. It reads nothing but the course object and the palette, so the object is enough as the
// row's key.
QWidget *TeacherCoursesPage::buildCourseCard(const QJsonObject &course)
{
    const Palette &pal = appPalette();
    // Copied out because the click handler outlives the reference to the course.
    const qint64 id = courseIdOf(course);
    auto *title = new QWidget;
    auto *titleFlow = new FlowLayout(title, 8, 6);
    titleFlow->setContentsMargins(0, 0, 0, 0);
    auto *name = kit::label(asText(course.value(QStringLiteral("title"))), 14, 800, pal.text);
    name->setObjectName(QStringLiteral("courseTitle"));
    titleFlow->addWidget(name);
    titleFlow->addWidget(new LearnLangChip(asText(course.value(QStringLiteral("lang")))));
    // levelBadge() can give null for a level, and then no badge is added.
    if (QWidget *badge = levelBadge(asText(course.value(QStringLiteral("level")))))
        titleFlow->addWidget(badge);
    if (course.value(QStringLiteral("status")).toString() == QLatin1String("archived")) {
        auto *pill = new StatPill(trWeb(QStringLiteral("teacher_dash_inactive_badge")), pal.textMuted);
        pill->setObjectName(QStringLiteral("courseInactive"));
        titleFlow->addWidget(pill);
    }
    const qint64 capacity = asInt(course.value(QStringLiteral("capacity")));
    const qint64 accepted = asInt(course.value(QStringLiteral("accepted_count")));
    const qint64 pending = asInt(course.value(QStringLiteral("pending_count")));
    QList<QWidget *> details;
    auto *counts = new QWidget;
    auto *countFlow = new FlowLayout(counts, 10, 4);
    countFlow->setContentsMargins(0, 0, 0, 0);
    const bool isPrivate = course.value(QStringLiteral("format")).toString() == QLatin1String("private");
    countFlow->addWidget(kit::label(
        trWeb(isPrivate ? QStringLiteral("teacher_dash_format_private") : QStringLiteral("teacher_dash_format_group")), 12,
        500, pal.textMuted));
    QString acceptedText = localizeDigits(accepted);
    // With 7 accepted and a capacity of 10 the text starts with "7/10"; with a capacity below 1 it
    // is just "7", and the bar further down is left out too.
    if (capacity >= 1)
        acceptedText += QLatin1Char('/') + localizeDigits(capacity);
    auto *acceptedLabel = kit::label(acceptedText + QLatin1Char(' ') + trWeb(QStringLiteral("teacher_dash_accepted_suffix")),
        12, 500, pal.textMuted);
    acceptedLabel->setObjectName(QStringLiteral("courseAccepted"));
    countFlow->addWidget(acceptedLabel);
    if (pending > 0) {
        auto *pendingLabel = kit::label(
            localizeDigits(pending) + QLatin1Char(' ') + trWeb(QStringLiteral("teacher_dash_pending_suffix")), 12, 800, pal.gold);
        pendingLabel->setObjectName(QStringLiteral("coursePending"));
        countFlow->addWidget(pendingLabel);
    }
    details << counts;
    const QString schedule = asText(course.value(QStringLiteral("schedule_text")));
    if (!schedule.isEmpty())
        details << kit::label(schedule, 12, 500, pal.textMuted);
    const QString price = asText(course.value(QStringLiteral("price_info")));
    if (!price.isEmpty())
        details << kit::label(price, 12, 600, pal.gold);
    // The test also keeps the division below from dividing by zero.
    if (capacity >= 1) {
        // Both numbers become floating point first, since 7 / 10 in integers would be 0. The
        // result is held between 0 and 1: 7 of 10 fills 0.7 of the bar, and 12 of 10 gives a full
        // bar, which changes colour from 1 on.
        const qreal fill = qBound<qreal>(0, qreal(accepted) / qreal(capacity), 1);
        auto *bar = new ProgressBar(fill, fill >= 1 ? pal.wrong : pal.accent, 6);
        bar->setObjectName(QStringLiteral("courseBar"));
        bar->setFixedWidth(160);
        details << bar;
    }
    auto *card = new HubLinkCard(QStringLiteral("menu_book"), pal.accent, title, details, [this, id] {
        auto opening = openCourse(id);
    });
    card->setObjectName(QStringLiteral("courseCard"));
    // All cards share one object name, so the id is attached as a property to tell them apart.
    card->setProperty("courseId", id);
    return card;
}
