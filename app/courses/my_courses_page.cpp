/*
 * Shows the learner's enrolled courses, and for teachers also the courses they teach, and runs the
 * actions on them: open, leave, export to the calendar, browse the catalogue. The page's loader
 * calls load() on the state and myCoursesContent() builds the rows from the map it returns. Row
 * taps go back to the state, whose coroutines push pages or call the server and then reload the
 * same loader. The ids in m_leaving are shared between the state and the leave buttons, which the
 * page refreshes on changed(). Teaching courses are not opened in the app but on the web site.
 */
#include "courses/my_courses_page.h"

#include "api/api_client.h"
#include "api/api_errors.h"
#include "core/clock.h"
#include "core/platform/url_launcher.h"
#include "courses/course_calendar.h"
#include "courses/course_pieces.h"
#include "courses/courses_pages.h"
#include "state/app_state.h"
#include "ui/kit/app_bar.h"
#include "ui/kit/app_button.h"
#include "ui/kit/cards.h"
#include "ui/kit/elements.h"
#include "ui/kit/future_loader.h"
#include "ui/kit/kit_style.h"
#include "ui/kit/overlays.h"
#include "ui/learning/course_home/course_badges.h"
#include "ui/texts/text_lookup.h"
#include "ui/theme/palette.h"
#include "ui/values/digits.h"
#include "ui/values/json_values.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QPainter>
#include <QUrl>
#include <QVBoxLayout>
#include <exception>

// Joins a site path to the base address. Trailing slashes are cut from the base, so the path has
// to bring its own leading slash: a base ending in "//" and "/teacher/courses" meet with exactly
// one slash between them.
QString webSiteUrl(const QString &path)
{
    QString base = ApiClient::instance().siteBaseUrl();
    // A loop rather than a single cut, because the base may end in several slashes. An empty base
    // ends it at once and leaves the path alone.
    while (base.endsWith(QLatin1Char('/')))
        base.chop(1);
    return base + path;
}

void openTeacherCoursesOnWeb(QWidget *context)
{
    // A QCoro task starts running at the call and carries on after its handle is destroyed, so the
    // link opens although nothing waits for run.
    auto run = openLinkExternally(context, webSiteUrl(QStringLiteral("/teacher/courses")));
}

void openTeacherCourseOnWeb(QWidget *context, qint64 courseId)
{
    // The id is filled into the path as a decimal number: course 42 gives "/teacher/courses/42".
    auto run = openLinkExternally(context, webSiteUrl(QStringLiteral("/teacher/courses/%1").arg(courseId)));
}

// The context is parent and push target in one, so this state is deleted with the page it serves.
MyCoursesPageState::MyCoursesPageState(QWidget *context)
    : QObject(context)
    , m_context(context)
{ }

// Touches no member, before or after the wait, so it may finish after the page has closed. A
// failed request leaves as an exception for the loader that runs it.
QCoro::Task<QJsonObject> MyCoursesPageState::load()
{
    const QJsonValue data = co_await ApiClient::instance().get(QStringLiteral("my_courses"));
    co_return asJsonMap(data);
}

QCoro::Task<void> MyCoursesPageState::openCourse(QJsonObject entry)
{
    // The page may be closed while the course page is on top. The guarded pointer is checked
    // before m_loader is read, since the members are gone with the state.
    QPointer<MyCoursesPageState> self(this);
    co_await pushPage(m_context, new MyCourseDetailPage(asInt(entry.value(QStringLiteral("course_id")))));
    if (self && self->m_loader)
        self->m_loader->reload();
}

QCoro::Task<void> MyCoursesPageState::openCatalogue()
{
    // The learner may have joined a course in the catalogue, so the list is fetched again on
    // return, under the same check as in openCourse().
    QPointer<MyCoursesPageState> self(this);
    co_await pushPage(m_context, new CourseListPage);
    if (self && self->m_loader)
        self->m_loader->reload();
}

// Asks for confirmation, posts course_leave and reloads the list. While this runs the course id
// sits in m_leaving, which blocks a second request for the same course and keeps its button
// disabled; other courses can still be left at the same time.
QCoro::Task<void> MyCoursesPageState::leaveCourse(QJsonObject entry)
{
    const qint64 courseId = asInt(entry.value(QStringLiteral("course_id")));
    // Returns before the dialog opens when a leave for this course is already on its way.
    if (m_leaving.contains(courseId))
        co_return;
    const CourseReplyGuard guard(this);
    QPointer<MyCoursesPageState> self(this);
    const bool confirmed = co_await confirmLeaveCourse(m_context);
    // The id is tested again because it is not inserted until after the dialog. If two dialogs for
    // the same course were opened, the first one confirmed inserts the id and the second stops
    // here.
    if (!confirmed || !guard.holds() || self->m_leaving.contains(courseId))
        co_return;
    // The insert comes before the signal, because the page answers changed() by asking isLeaving()
    // for the course of each button.
    m_leaving.insert(courseId);
    Q_EMIT changed();
    try {
        co_await ApiClient::instance().post(
            QStringLiteral("course_leave"), QJsonObject { { QStringLiteral("course_id"), courseId } });
        if (!guard.holds())
            co_return;
        showToast(m_context, textFor(QStringLiteral("course_leave_ok")));
        // On success the id is not removed here but in the callback given to reloadThen().
        // Removing it right after the reply would enable the button again on a row whose course
        // has already been left.
        reloadThen(m_loader, this, [self, courseId] {
            if (!self)
                return;
            self->m_leaving.remove(courseId);
            Q_EMIT self->changed();
        });
        // Skips the cleanup at the end, which belongs to the failure path; the callback above does
        // that work after a success.
        co_return;
    } catch (...) {
        if (guard.holds())
            showApiError(m_context, std::current_exception());
    }
    // Reached after a failed request. Only the existence of the state matters here, not the reply
    // guard, so the id is released and the learner can try again even if the error itself was not
    // shown.
    if (self) {
        self->m_leaving.remove(courseId);
        Q_EMIT self->changed();
    }
}

// Builds a calendar event from the entry, writes it to a file and asks the system to open that
// file. An entry that yields no event ends the export silently.
QCoro::Task<void> MyCoursesPageState::exportCourseToCalendar(QJsonObject entry)
{
    const std::optional<CourseCalendarEvent> event = courseCalendarEvent(entry);
    if (!event)
        co_return;
    const CourseReplyGuard guard(this);
    bool opened = false;
    try {
        // Building the text, writing the file and opening it share one try, so a failure in any of
        // them leads to the same message as a launcher that returns false.
        const QString text = courseCalendarText(*event, textFor(QStringLiteral("w_mycourses_teacher_prefix")),
            QUrl(ApiClient::instance().siteBaseUrl()).host(), Clock::now());
        const QString path = writeCourseCalendarFile(courseCalendarFileName(event->title), text);
        opened = co_await UrlLauncher::openLocalFile(path);
    } catch (const std::exception &) {
        opened = false;
    }
    // The toast needs the page, so the guard is asked after the wait. A successful opening shows
    // nothing here.
    if (!opened && guard.holds())
        showToast(m_context, textFor(QStringLiteral("course_web_only")), true);
}

namespace {

// A round outlined button with one icon and a tooltip.
class RoundIconAction : public QAbstractButton {
public:
    // The button has no text, so the tooltip doubles as the accessible name; without it a screen
    // reader would have nothing to announce.
    RoundIconAction(QString icon, std::function<void()> onTap, QString tooltip)
        : m_icon(std::move(icon))
    {
        setFixedSize(36, 36);
        setToolTip(tooltip);
        setAccessibleName(tooltip);
        setCursor(Qt::PointingHandCursor);
        setFocusPolicy(Qt::StrongFocus);
        connect(this, &QAbstractButton::clicked, this, [onTap = std::move(onTap)] {
            if (onTap)
                onTap();
        });
    }

protected:
    // QAbstractButton draws nothing itself, so the whole look is painted here. The outline takes
    // the accent colour when the button has keyboard focus, and a disabled button is painted at 40
    // percent opacity.
    void paintEvent(QPaintEvent *) override
    {
        const Palette &pal = appPalette();
        QPainter p(this);
        p.setRenderHint(QPainter::Antialiasing);
        if (!isEnabled())
            p.setOpacity(0.4);
        p.setPen(QPen(hasFocus() ? pal.accent : pal.border, 1.2));
        p.setBrush(Qt::NoBrush);
        // The circle is inset by one pixel because the pen is 1.2 wide and centred on the line:
        // 0.6 falls outside it, which still fits in the widget.
        p.drawEllipse(QRectF(rect()).adjusted(1, 1, -1, -1));
        // The 16-pixel icon starts at 10, which centres it in the fixed 36-pixel button (10 + 16 +
        // 10). A change of the button size has to change these numbers too.
        kit::paintIcon(p, QRectF(10, 10, 16, 16), m_icon, pal.textSecondary);
    }

private:
    QString m_icon;
};

} // namespace

// Gives code outside the unnamed namespace access to the button, as a plain QAbstractButton. The
// caller gets it without a parent and has to place it in a layout or give it one.
QAbstractButton *roundIconAction(const QString &icon, std::function<void()> onTap, const QString &tooltip)
{
    return new RoundIconAction(icon, std::move(onTap), tooltip);
}

namespace {

// Builds one enrolled course: badge, text column and a column of actions. The closures copy the
// entry and hold the state through a guarded pointer, so they stay valid apart from the map the
// row was built from.
QWidget *learnerRow(const QJsonObject &entry, MyCoursesPageState *state)
{
    const Palette &pal = appPalette();
    QPointer<MyCoursesPageState> guard(state);
    const qint64 courseId = asInt(entry.value(QStringLiteral("course_id")));
    const QString status = asText(entry.value(QStringLiteral("status")));
    auto *inner = new QWidget;
    auto *row = new QHBoxLayout(inner);
    row->setContentsMargins(0, 0, 0, 0);
    row->setSpacing(12);
    row->addWidget(new IconBadge(QStringLiteral("menu_book"), pal.accent, 44), 0, Qt::AlignTop);
    auto *col = new QVBoxLayout;
    col->setSpacing(6);
    auto *title = new ClampedText(asText(entry.value(QStringLiteral("title"))), kit::font(15.5, 800), pal.text, 2);
    title->setObjectName(QStringLiteral("myCourseTitle"));
    col->addWidget(title);
    auto *statusPill = new StatPill(courseStatusText(status), courseStatusColor(pal, status));
    statusPill->setObjectName(QStringLiteral("courseStatusPill"));
    col->addWidget(courseFlowRow({ new LearnLangChip(asText(entry.value(QStringLiteral("lang")))),
        levelBadge(asText(entry.value(QStringLiteral("level")))), statusPill }));
    col->addWidget(courseLine(
        courseT("w_mycourses_teacher_prefix") + QLatin1Char(' ') + asText(entry.value(QStringLiteral("teacher_name"))),
        12, 500, pal.textMuted));
    const QString schedule = asText(entry.value(QStringLiteral("schedule_text")));
    if (!schedule.isEmpty())
        col->addWidget(courseLine(schedule, 12, 500, pal.textSecondary));
    row->addLayout(col, 1);
    auto *actions = new QVBoxLayout;
    actions->setSpacing(8);
    // The calendar button needs both an accepted enrolment and a start time. An accepted course
    // without start_at, or a pending one with it, gets only the leave button.
    if (status == QLatin1String("accepted") && !asText(entry.value(QStringLiteral("start_at"))).isEmpty()) {
        QAbstractButton *calendar = roundIconAction(
            QStringLiteral("event"),
            [guard, entry] {
                if (guard)
                    auto run = guard->exportCourseToCalendar(entry);
            },
            courseT("w_mycourses_add_to_calendar"));
        calendar->setObjectName(QStringLiteral("myCourseCalendar"));
        actions->addWidget(calendar);
    }
    QAbstractButton *leave = roundIconAction(
        QStringLiteral("logout"),
        [guard, entry] {
            if (guard)
                auto run = guard->leaveCourse(entry);
        },
        courseT("w_mycourses_leave_aria"));
    // The page finds the leave buttons by this name, so it must match the name used in the
    // MyCoursesPage constructor.
    leave->setObjectName(QStringLiteral("myCourseLeave"));
    // Rows can be rebuilt while a leave request is still out, so the new button takes its state
    // from m_leaving instead of starting enabled.
    leave->setEnabled(!state->isLeaving(courseId));
    // Ties the button to its course. The page reads this property back when it refreshes the
    // buttons; without it the value would read as 0 and match no real row.
    leave->setProperty("courseId", courseId);
    actions->addWidget(leave);
    actions->addStretch(1);
    row->addLayout(actions);
    auto *card = tappableCard(new AppCard(inner, QMargins(14, 14, 14, 14), 18), [guard, entry] {
        if (guard)
            auto run = guard->openCourse(entry);
    });
    card->setObjectName(QStringLiteral("myCourseRow"));
    return card;
}

// Builds one taught course. Its id is in the field "id", unlike the learner's entries, which use
// "course_id". The row takes only a widget and no state, because a tap opens the web site and
// nothing has to be reloaded afterwards.
QWidget *teachingRow(const QJsonObject &entry, QWidget *context)
{
    const Palette &pal = appPalette();
    const QColor lime = QColor::fromRgba(0xFFA3E635);
    const qint64 id = asInt(entry.value(QStringLiteral("id")));
    auto *inner = new QWidget;
    auto *row = new QHBoxLayout(inner);
    row->setContentsMargins(0, 0, 0, 0);
    row->setSpacing(12);
    row->addWidget(new IconBadge(QStringLiteral("menu_book"), lime, 44), 0, Qt::AlignTop);
    auto *col = new QVBoxLayout;
    col->setSpacing(6);
    col->addWidget(new ClampedText(asText(entry.value(QStringLiteral("title"))), kit::font(15, 800), pal.text, 2));
    QList<QWidget *> pills { levelBadge(asText(entry.value(QStringLiteral("level")))) };
    if (asText(entry.value(QStringLiteral("status"))) == QLatin1String("archived"))
        pills << new StatPill(courseT("w_mycourses_archived_badge"), pal.textMuted);
    col->addWidget(courseFlowRow(pills));
    const qint64 accepted = asInt(entry.value(QStringLiteral("accepted_count")));
    const qint64 pending = asInt(entry.value(QStringLiteral("pending_count")));
    QList<QWidget *> counts;
    counts << new IconView(QStringLiteral("groups"), pal.textMuted, 16);
    QLabel *acceptedLine
        = courseLine(localizeDigits(accepted) + QLatin1Char(' ') + courseT("w_mycourses_accepted_count_suffix"), 12,
            600, pal.textMuted);
    acceptedLine->setObjectName(QStringLiteral("teachingAccepted"));
    counts << acceptedLine;
    // The accepted count is shown even at zero, the pending one only when somebody is waiting: 12
    // accepted and 0 pending gives a single count.
    if (pending > 0) {
        QLabel *pendingLine
            = courseLine(localizeDigits(pending) + QLatin1Char(' ') + courseT("w_mycourses_pending_count_suffix"), 12,
                700, pal.gold);
        pendingLine->setObjectName(QStringLiteral("teachingPending"));
        counts << pendingLine;
    }
    col->addWidget(courseFlowRow(counts, 8));
    row->addLayout(col, 1);
    row->addWidget(new IconView(QStringLiteral("chevron_right"), pal.textMuted, 20, true), 0, Qt::AlignVCenter);
    QPointer<QWidget> ctx(context);
    auto *card = tappableCard(new AppCard(inner, QMargins(14, 14, 14, 14), 18), [ctx, id] {
        if (ctx)
            openTeacherCourseOnWeb(ctx, id);
    });
    card->setObjectName(QStringLiteral("teachingRow"));
    return card;
}

QAbstractButton *courseTextLink(const QString &text, std::function<void()> onTap)
{
    auto *button = new AppButton(text, std::move(onTap), BtnKind::ghost);
    button->setSmall(true);
    return button;
}

} // namespace

// Heading with a link to the web site, then one row per taught course. An empty list gets a card
// in place of the rows, and that card opens the same web page as the link.
QWidget *teachingSection(const QList<QJsonObject> &courses, QWidget *context)
{
    const Palette &pal = appPalette();
    auto *section = new QWidget;
    section->setObjectName(QStringLiteral("teachingSection"));
    auto *col = new QVBoxLayout(section);
    col->setContentsMargins(0, 0, 0, 0);
    col->setSpacing(10);
    auto *head = new QHBoxLayout;
    head->addWidget(new IconView(QStringLiteral("school"), pal.accent, 18));
    head->addWidget(kit::label(courseT("w_mycourses_teaching_heading"), 14, 800, pal.text), 1);
    QPointer<QWidget> ctx(context);
    head->addWidget(courseTextLink(courseT("w_teacher_dash_my_courses_heading"), [ctx] {
        if (ctx)
            openTeacherCoursesOnWeb(ctx);
    }));
    col->addLayout(head);
    for (const QJsonObject &entry : courses)
        col->addWidget(teachingRow(entry, context));
    if (courses.isEmpty()) {
        auto *inner = new QWidget;
        auto *row = new QHBoxLayout(inner);
        row->setContentsMargins(0, 0, 0, 0);
        row->setSpacing(12);
        row->addWidget(new IconBadge(QStringLiteral("school"), QColor::fromRgba(0xFFA3E635), 44));
        row->addWidget(courseLine(courseT("w_mycourses_no_teaching_courses"), 13, 500, pal.textMuted), 1);
        col->addWidget(tappableCard(new AppCard(inner, QMargins(14, 14, 14, 14), 18), [ctx] {
            if (ctx)
                openTeacherCoursesOnWeb(ctx);
        }));
    }
    return section;
}

namespace {

// Lays the page out from top to bottom: header, teaching section, enrolled courses or the empty
// panel. The page is needed for opening links, the state for the actions of the learner's rows.
QWidget *myCoursesContent(const QJsonObject &data, MyCoursesPageState *state, QWidget *page)
{
    const Palette &pal = appPalette();
    QList<QWidget *> items;
    QPointer<QWidget> ctx(page);
    QPointer<MyCoursesPageState> guard(state);
    // Shared by the header link and the button of the empty panel, so both return to a reloaded
    // list.
    const auto openCatalogue = [guard] {
        if (guard)
            auto run = guard->openCatalogue();
    };
    auto *header = new QWidget;
    auto *headRow = new QHBoxLayout(header);
    headRow->setContentsMargins(0, 0, 0, 0);
    auto *titles = new QVBoxLayout;
    titles->setSpacing(2);
    titles->addWidget(kit::label(courseT("w_mycourses_title"), 20, 900, pal.text));
    QLabel *subtitle = courseLine(courseT("w_mycourses_subtitle"), 12.5, 500, pal.textMuted);
    titles->addWidget(subtitle);
    headRow->addLayout(titles, 1);
    QAbstractButton *catalogueLink = courseTextLink(courseT("w_mycourses_view_teachers_link"), openCatalogue);
    catalogueLink->setObjectName(QStringLiteral("myCoursesCatalogueLink"));
    headRow->addWidget(catalogueLink, 0, Qt::AlignTop);
    items << header;

    const std::optional<UserProfile> &user = AppState::instance().user();
    // The section depends on the role of the signed-in user, not on the data: a teacher without
    // courses still sees it with its empty card, and with no user it is left out.
    if (user && user->role() == QLatin1String("teacher"))
        items << teachingSection(asMapItems(data.value(QStringLiteral("as_teacher"))), page);

    const QList<QJsonObject> learner = asMapItems(data.value(QStringLiteral("as_student")));
    for (const QJsonObject &entry : learner)
        items << learnerRow(entry, state);
    // Judged by the enrolled courses alone, so a teacher who is enrolled nowhere sees this panel
    // below the teaching section.
    if (learner.isEmpty()) {
        auto *button = new AppButton(courseT("w_mycourses_view_teachers_button"), openCatalogue);
        button->setObjectName(QStringLiteral("myCoursesEmptyButton"));
        auto *panel = new MessagePanel(QStringLiteral("school"), courseT("w_mycourses_empty_title"), {}, button);
        panel->setObjectName(QStringLiteral("myCoursesEmpty"));
        items << panel;
    }
    return coursePageList(items, 12, false);
}

} // namespace

MyCoursesPage::MyCoursesPage(QWidget *parent)
    : CoursePage(QStringLiteral("course_my_title"), nullptr, parent)
    , m_state(new MyCoursesPageState(this))
{
    setObjectName(QStringLiteral("myCoursesPage"));
    std::function<QCoro::Task<QJsonObject>()> load = [state = m_state] { return state->load(); };
    std::function<QWidget *(const QJsonObject &, std::function<void()>)> build
        = [this](const QJsonObject &data, std::function<void()>) -> QWidget * {
        return myCoursesContent(data, m_state, this);
    };
    m_loader = makeAsyncLoader<QJsonObject>(std::move(load), std::move(build));
    // The state reloads through this pointer after a page closes or a course is left, so it is set
    // before the loader is shown.
    m_state->setLoader(m_loader);
    setBody(m_loader);
    // Switches the existing buttons on or off without rebuilding the rows. They are looked up anew
    // on each signal, because a reload replaces the row widgets and stored pointers would go
    // stale.
    connect(m_state, &MyCoursesPageState::changed, this, [this] {
        for (QAbstractButton *button : findChildren<QAbstractButton *>(QStringLiteral("myCourseLeave")))
            button->setEnabled(!m_state->isLeaving(button->property("courseId").toLongLong()));
    });
}
