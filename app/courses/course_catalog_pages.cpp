/*
 * Builds the course catalogue and the page of a single course. Each page has a state object that
 * makes the API calls and a loader that joins the state's load to a function building widgets from
 * the reply. In the catalogue, a tapped level goes into the state, whose signal makes the page
 * replace its loader. On the detail page, enrolling and leaving share one busy flag: success hands
 * the clearing to a reload, failure clears it directly. A page can be gone before a reply arrives,
 * so the actions check their guards after each wait.
 */
#include "courses/course_catalog_pages.h"

#include "api/api_client.h"
#include "api/api_errors.h"
#include "core/ui_language_state.h"
#include "courses/course_pieces.h"
#include "courses/courses_pages.h"
#include "ui/kit/app_button.h"
#include "ui/kit/avatars.h"
#include "ui/kit/cards.h"
#include "ui/kit/content_mark.h"
#include "ui/kit/elements.h"
#include "ui/kit/feature_views.h"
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
#include <QVBoxLayout>
#include <exception>

// ---------------------------------------------------------------- catalogue

CourseListPageState::CourseListPageState(QObject *parent)
    : QObject(parent)
{ }

// The level is stored before the signal, because the page's handler builds a loader that reads it
// back. Choosing the current level again returns early and fetches nothing.
void CourseListPageState::setLevel(const QString &level)
{
    if (level == m_level)
        return;
    m_level = level;
    Q_EMIT levelChanged();
}

// "all" exists only on this side: the request then carries no level at all. The level is read
// before the wait, so a later change does not alter a request already sent.
QCoro::Task<QList<QJsonObject>> CourseListPageState::load()
{
    ApiQuery query;
    if (m_level != QLatin1String("all"))
        query.append({ QStringLiteral("level"), m_level });
    const QJsonValue data = co_await ApiClient::instance().get(QStringLiteral("courses"), query);
    co_return asMapList(data);
}

namespace {

// Joins one state to a new loader. The level tabs are part of what build makes from a reply, so
// they are created anew with every list and take their selection from the state, which outlasts
// the loader.
LoaderView *catalogueLoader(CourseListPageState *state)
{
    std::function<QCoro::Task<QList<QJsonObject>>()> load = [state] { return state->load(); };
    std::function<QWidget *(const QList<QJsonObject> &, std::function<void()>)> build
        = [state](const QList<QJsonObject> &courses, std::function<void()>) -> QWidget * {
        QList<QWidget *> items;
        QList<PillTabBar::Item> pills { { QStringLiteral("all"), textFor(QStringLiteral("course_all")) } };
        // The same text serves as the value sent to the server and as the label; only the first
        // pill has a translated one.
        for (const char *level : { "A1", "A2", "B1", "B2", "C1" })
            pills.append({ QString::fromLatin1(level), QString::fromLatin1(level) });
        // The tab callback may be called when the state is gone; the QPointer is null by then and
        // the tap does nothing.
        QPointer<CourseListPageState> guard(state);
        auto *tabs = new PillTabBar(pills, state->level(), [guard](const QString &level) {
            if (guard)
                guard->setLevel(level);
        });
        tabs->setObjectName(QStringLiteral("courseLevelTabs"));
        // Added before the test for an empty list, so a level without courses still lets the user
        // pick another.
        items << tabs;
        if (courses.isEmpty()) {
            auto *panel = new MessagePanel(QStringLiteral("menu_book"), textFor(QStringLiteral("course_none")));
            panel->setObjectName(QStringLiteral("courseNonePanel"));
            items << panel;
        }
        for (const QJsonObject &course : courses)
            items << new CourseCard(course, true);
        return coursePageList(items, 12, true);
    };
    return makeAsyncLoader<QList<QJsonObject>>(std::move(load), std::move(build));
}

} // namespace

CourseListPage::CourseListPage(QWidget *parent)
    : CoursePage(QStringLiteral("course_title"), nullptr, parent)
    , m_state(new CourseListPageState(this))
{
    setObjectName(QStringLiteral("courseListPage"));
    m_loader = catalogueLoader(m_state);
    setBody(m_loader);
    // A new filter discards the old list: a new loader shows the spinner and loads again.
    connect(m_state, &CourseListPageState::levelChanged, this, [this] {
        // setLevel has stored the new level by now, so this loader both requests it and marks its
        // tab.
        m_loader = catalogueLoader(m_state);
        setBody(m_loader);
    });
}

// ---------------------------------------------------------------- detail

CourseAction courseActionOf(const QJsonObject &course)
{
    // Tested first, so a teacher is not offered enrolment in their own course whatever my_status
    // says. A missing or non-boolean is_mine counts as false.
    if (course.value(QStringLiteral("is_mine")).toBool())
        return CourseAction::mine;
    const QString status = asText(course.value(QStringLiteral("my_status")));
    // A request that is pending or waitlisted counts as enrolled so that it can be withdrawn. Any
    // other status, an empty one included, leads back to enrolment.
    if (status == QLatin1String("accepted") || status == QLatin1String("pending")
        || status == QLatin1String("waitlisted"))
        return CourseAction::enrolled;
    return CourseAction::enrol;
}

// The widget is used twice: as the parent, which ends the state together with the page, and as the
// place where toasts, errors and the leave question appear.
CourseDetailPageState::CourseDetailPageState(qint64 courseId, QWidget *context)
    : QObject(context)
    , m_courseId(courseId)
    , m_context(context)
{ }

// Signals only a real change, so listeners may treat each signal as a switch between idle and
// busy.
void CourseDetailPageState::setBusy(bool busy)
{
    if (m_busy == busy)
        return;
    m_busy = busy;
    Q_EMIT changed();
}

// Busy is cleared in the callback given to reloadThen, not on return from here, so the buttons
// stay locked while the old course is still shown. The pointer covers a state deleted before the
// callback runs.
void CourseDetailPageState::reloadAndClear()
{
    QPointer<CourseDetailPageState> self(this);
    reloadThen(m_loader, this, [self] {
        if (self)
            self->setBusy(false);
    });
}

QCoro::Task<QJsonObject> CourseDetailPageState::load()
{
    const QJsonValue data = co_await ApiClient::instance().get(
        QStringLiteral("course_detail"), ApiQuery { { QStringLiteral("course_id"), m_courseId } });
    co_return asJsonMap(data);
}

// Busy is set before the first wait, so a second tap during the request returns at the top and
// sends nothing. After the request there are two ways out: success leaves busy to reloadAndClear,
// and an exception falls through to the last lines.
QCoro::Task<void> CourseDetailPageState::enrol()
{
    if (m_busy)
        co_return;
    // Both are made before the wait, while this object surely exists. guard decides whether the
    // outcome is still acted on; self tells only whether the object is still there to be reset.
    const CourseReplyGuard guard(this);
    QPointer<CourseDetailPageState> self(this);
    setBusy(true);
    try {
        const QJsonValue data = co_await ApiClient::instance().post(
            QStringLiteral("course_enroll"), QJsonObject { { QStringLiteral("course_id"), m_courseId } });
        if (!guard.holds())
            co_return;
        // Only a JSON true counts: a 1 or the text "true" gives the ordinary enrolment message.
        const bool waitlisted
            = data.isObject() && data.toObject().value(QStringLiteral("waitlisted")) == QJsonValue(true);
        showToast(
            m_context, textFor(waitlisted ? QStringLiteral("course_waitlist_ok") : QStringLiteral("course_enroll_ok")));
        // The return right after this matters: falling through would clear busy before the reload
        // has finished.
        reloadAndClear();
        co_return;
    } catch (...) {
        // The exception is picked up inside the handler, since std::current_exception is null once
        // it has ended.
        if (guard.holds())
            showApiError(m_context, std::current_exception());
    }
    // Reached only after a failure. The object may have been deleted during the wait, so self is
    // tested before any member is used.
    if (self)
        self->setBusy(false);
}

QCoro::Task<void> CourseDetailPageState::leave()
{
    if (m_busy)
        co_return;
    const CourseReplyGuard guard(this);
    QPointer<CourseDetailPageState> self(this);
    // Busy is not yet set while the question is open, so declining leaves nothing to undo.
    const bool confirmed = co_await confirmLeaveCourse(m_context);
    // Another action may have started while the question was open, so busy is tested again. The
    // order counts: self is dereferenced only after guard.holds() has passed.
    if (!confirmed || !guard.holds() || self->m_busy)
        co_return;
    setBusy(true);
    try {
        co_await ApiClient::instance().post(
            QStringLiteral("course_leave"), QJsonObject { { QStringLiteral("course_id"), m_courseId } });
        if (!guard.holds())
            co_return;
        showToast(m_context, textFor(QStringLiteral("course_leave_ok")));
        // The reload brings the new my_status, from which detailActionArea chooses the action
        // afresh.
        reloadAndClear();
        co_return;
    } catch (...) {
        if (guard.holds())
            showApiError(m_context, std::current_exception());
    }
    if (self)
        self->setBusy(false);
}

namespace {

// A middle dot reads as the Persian zero next to Persian digits; Persian separates with its comma.
QString spotsSeparator()
{
    return uiLang() == Lang::fa ? QStringLiteral("، ") : QStringLiteral(" · ");
}

// Gives one widget for the user's relation to the course: a note for its teacher, a status pill
// with buttons for an enrolled user, else a wide enrol button. It reads the course as loaded, so a
// changed status shows only after a reload.
QWidget *detailActionArea(const QJsonObject &course, qint64 courseId, CourseDetailPageState *state)
{
    const Palette &pal = appPalette();
    QPointer<CourseDetailPageState> guard(state);
    switch (courseActionOf(course)) {
    case CourseAction::mine: {
        QLabel *note = courseLine(courseT("w_course_detail_is_mine_note"), 12, 700, pal.gold);
        note->setObjectName(QStringLiteral("courseIsMineNote"));
        return note;
    }
    case CourseAction::enrolled: {
        const QString status = asText(course.value(QStringLiteral("my_status")));
        QList<QWidget *> row;
        // The text key is built from the status, so each status that courseActionOf counts as
        // enrolled needs a text under this prefix.
        auto *pill = new StatPill(
            textFor(QStringLiteral("w_teacher_profile_status_") + status), courseStatusColor(pal, status));
        pill->setObjectName(QStringLiteral("courseStatusPill"));
        row << pill;
        // The state's parent is the page it was made for, and new pages are pushed from there.
        QWidget *context = state->parent() ? qobject_cast<QWidget *>(state->parent()) : nullptr;
        // Only an accepted student gets the way into the course; a pending or waitlisted one sees
        // the status and can withdraw.
        if (status == QLatin1String("accepted")) {
            auto *open = new AppButton(courseT("course_open_my"), [context, courseId] {
                if (context)
                    auto run = pushPage(context, new MyCourseDetailPage(courseId));
            });
            open->setSmall(true).setIconName(QStringLiteral("menu_book"));
            open->setObjectName(QStringLiteral("courseOpenMine"));
            row << open;
        }
        // Leaving and withdrawing are the same call to leave(), which asks for confirmation first;
        // only the wording follows the status.
        auto *leave = new AppButton(
            status == QLatin1String("accepted") ? courseT("w_teacher_profile_leave_button")
                                                : courseT("w_teacher_profile_cancel_request_button"),
            [guard] {
                if (guard)
                    auto run = guard->leave();
            },
            BtnKind::ghost);
        leave->setSmall(true);
        // A button built while an action is running starts disabled, and the page's handler for
        // changed enables it later.
        leave->setEnabled(!state->isBusy());
        leave->setObjectName(QStringLiteral("courseLeaveButton"));
        row << leave;
        return courseFlowRow(row, 8);
    }
    case CourseAction::enrol:
        break;
    }
    // A full course can still be applied for. The call is the same enrol(), and the server's
    // reply, not this label, decides whether the toast speaks of a waiting list.
    auto *enrol = new AppButton(courseIsFull(course) ? courseT("w_teacher_profile_join_waitlist_button")
                                                     : courseT("w_teacher_profile_enroll_button"),
        [guard] {
            if (guard)
                auto run = guard->enrol();
        });
    enrol->setIconName(QStringLiteral("how_to_reg"));
    enrol->setExpand(true);
    enrol->setLoading(state->isBusy());
    enrol->setEnabled(!state->isBusy());
    // The page finds this button by its object name to update it while busy, so a new name must be
    // changed there too. The same holds for courseLeaveButton.
    enrol->setObjectName(QStringLiteral("courseEnrolButton"));
    return enrol;
}

QWidget *activityTile(const QString &icon, qint64 value, const QString &caption)
{
    const Palette &pal = appPalette();
    auto *inner = new QWidget;
    auto *col = new QVBoxLayout(inner);
    col->setContentsMargins(0, 0, 0, 0);
    col->setSpacing(2);
    col->addWidget(new IconView(icon, pal.accent, 20), 0, Qt::AlignHCenter);
    col->addWidget(kit::label(localizeDigits(value), 18, 900, pal.text), 0, Qt::AlignHCenter);
    QLabel *label = kit::label(caption, 10.5, 500, pal.textMuted);
    label->setAlignment(Qt::AlignCenter);
    // Three of these tiles share one row, so a long caption has to wrap instead of widening its
    // tile.
    label->setWordWrap(true);
    col->addWidget(label);
    return new AppCard(inner, QMargins(10, 12, 10, 12), 16);
}

QWidget *teacherCard(const QJsonObject &course, QWidget *context)
{
    const Palette &pal = appPalette();
    const QJsonObject teacher = asJsonMapOrEmpty(course.value(QStringLiteral("teacher")));
    const qint64 teacherId = asInt(teacher.value(QStringLiteral("id")));
    auto *inner = new QWidget;
    auto *row = new QHBoxLayout(inner);
    row->setContentsMargins(0, 0, 0, 0);
    row->setSpacing(12);
    const QString photo = asText(teacher.value(QStringLiteral("photo_thumb_url")));
    // An empty photo address and an id of 0 both mean that there is none, and are passed on as an
    // absent value.
    row->addWidget(new PersonAvatar(asText(teacher.value(QStringLiteral("name"))),
                       photo.isEmpty() ? std::nullopt : std::optional<QString>(photo), 52, std::nullopt, std::nullopt,
                       std::nullopt, teacherId ? std::optional<qint64>(teacherId) : std::nullopt),
        0, Qt::AlignTop);
    auto *col = new QVBoxLayout;
    col->setSpacing(6);
    auto *name = new ClampedText(asText(teacher.value(QStringLiteral("name"))), kit::font(15, 800), pal.text, 1);
    name->setObjectName(QStringLiteral("courseTeacherName"));
    col->addWidget(name);
    // The teacher's own language comes first; the course's fills in when the teacher record has
    // none.
    QString lang = asText(teacher.value(QStringLiteral("lang")));
    if (lang.isEmpty())
        lang = asText(course.value(QStringLiteral("lang")));
    col->addWidget(
        courseFlowRow({ ratingPill(teacher.value(QStringLiteral("overall_rating"))), new LearnLangChip(lang) }));
    // Added only when there is text, so a teacher without a bio leaves no empty row.
    const QString bio = teacherBio(teacher);
    if (!bio.isEmpty())
        col->addWidget(new ClampedText(bio, kit::font(12.5, 500), pal.textSecondary, 2));
    // Only a label: the tap is taken by the card as a whole.
    col->addWidget(
        kit::label(courseT("w_course_detail_view_teacher_profile") + QStringLiteral(" ←"), 12.5, 700, pal.accent));
    row->addLayout(col, 1);
    // Opening a profile needs a living page to push from; once it is gone, a tap does nothing.
    QPointer<QWidget> ctx(context);
    return tappableCard(new AppCard(inner, QMargins(14, 14, 14, 14), 18), [ctx, teacherId] {
        if (ctx)
            auto run = pushPage(ctx, new TeacherProfilePage(int(teacherId)));
    });
}

// Collects the sections from top to bottom out of a single reply, so that the counts, the pills
// and the action describe the same moment. The page is passed along only as the starting point for
// navigation.
QWidget *detailContent(const QJsonObject &course, qint64 courseId, CourseDetailPageState *state, QWidget *page)
{
    const Palette &pal = appPalette();
    QList<QWidget *> items;
    const qint64 teacherId
        = asInt(asJsonMapOrEmpty(course.value(QStringLiteral("teacher"))).value(QStringLiteral("id")));
    QPointer<QWidget> ctx(page);
    // Pushes the teacher's profile instead of returning to the previous page, so it leads there
    // even when the course was opened from the catalogue.
    items << courseBackLink(courseT("w_course_detail_back_link"), [ctx, teacherId] {
        if (ctx)
            auto run = pushPage(ctx, new TeacherProfilePage(int(teacherId)));
    });

    // The course card with its action.
    auto *card = new QWidget;
    auto *col = new QVBoxLayout(card);
    col->setContentsMargins(0, 0, 0, 0);
    col->setSpacing(10);
    auto *title = new ClampedText(asText(course.value(QStringLiteral("title"))), kit::font(19, 900), pal.text);
    title->setObjectName(QStringLiteral("courseDetailTitle"));
    col->addWidget(title);
    QList<QWidget *> chips;
    chips << levelBadge(asText(course.value(QStringLiteral("level"))));
    // Any format other than "private", a missing one included, is shown as a group course.
    const bool isPrivate = asText(course.value(QStringLiteral("format"))) == QLatin1String("private");
    chips << new StatPill(
        isPrivate ? courseT("w_teacher_profile_format_private") : courseT("w_teacher_profile_format_group"),
        isPrivate ? pal.accent2 : pal.accent);
    // detailActionArea asks the same function for its button text, so this pill and the waiting
    // list wording appear together.
    if (courseIsFull(course)) {
        auto *full = new StatPill(courseT("w_teacher_profile_course_full_badge"), pal.danger2);
        full->setObjectName(QStringLiteral("courseFullPill"));
        chips << full;
    }
    col->addWidget(courseFlowRow(chips));
    const QString description = asText(course.value(QStringLiteral("description"))).trimmed();
    if (!description.isEmpty())
        col->addWidget(courseLine(description, 13, 500, pal.textSecondary));
    col->addWidget(detailActionArea(course, courseId, state));
    items << new AppCard(card, QMargins(16, 16, 16, 16), 20);

    // Details.
    items << courseHeading(QStringLiteral("grid_view"), courseT("w_course_detail_details_heading"));
    QList<QWidget *> tiles;
    const QString schedule = asText(course.value(QStringLiteral("schedule_text"))).trimmed();
    if (!schedule.isEmpty())
        tiles << new CourseInfoTile(
            QStringLiteral("calendar_today"), courseT("w_course_detail_schedule_label"), schedule);
    // The text key below is put together from this value, so an empty one would look up a key with
    // nothing after its prefix.
    QString recurrence = asText(course.value(QStringLiteral("recurrence")));
    if (recurrence.isEmpty())
        recurrence = QStringLiteral("none");
    tiles << new CourseInfoTile(QStringLiteral("schedule"), courseT("w_course_detail_duration_label"),
        localizeDigits(asInt(course.value(QStringLiteral("duration_minutes")))) + QLatin1Char(' ')
            + courseT("w_teacher_profile_duration_suffix") + QStringLiteral(" — ")
            + textFor(QStringLiteral("w_teacher_profile_recur_") + recurrence));
    // Either number may be absent. With 8 enrolled, a capacity of 10 and 2 spots left, the text
    // holds "8 / 10", the people word, the separator and "2" with its own suffix; with neither,
    // only the 8 and the people word remain.
    const std::optional<qint64> capacity = courseCapacity(course);
    const std::optional<qint64> spots = courseSpotsLeft(course);
    QString places = localizeDigits(asInt(course.value(QStringLiteral("enrolled_count"))));
    if (capacity)
        places += QStringLiteral(" / ") + localizeDigits(*capacity);
    places += QLatin1Char(' ') + courseT("w_teacher_profile_people_suffix");
    // Zero spots or fewer add nothing to the text.
    if (spots && *spots >= 1)
        places += spotsSeparator() + localizeDigits(*spots) + QLatin1Char(' ')
            + courseT("w_teacher_profile_spots_left_suffix");
    auto *capacityTile
        = new CourseInfoTile(QStringLiteral("people"), courseT("w_course_detail_capacity_label"), places);
    capacityTile->setObjectName(QStringLiteral("courseCapacityTile"));
    // The whole line is repeated for assistive tools, which then read the count, the capacity and
    // the free spots together.
    capacityTile->setAccessibleDescription(places);
    tiles << capacityTile;
    // Without a price text the tile is left out altogether.
    const QString price = coursePriceText(asText(course.value(QStringLiteral("price_info"))));
    if (!price.isEmpty()) {
        auto *priceTile = new CourseInfoTile(
            QStringLiteral("payments"), courseT("w_course_detail_price_label"), price, pal.gold);
        // The teacher's own words and figures.
        kit::markContent(priceTile->findChild<QLabel *>(QStringLiteral("value")));
        tiles << priceTile;
    }
    // Made last because the number of tiles varies: duration and capacity are always there,
    // schedule and price only when they have text, so it holds two to four.
    items << new TwoColumnGrid(tiles);

    // Activity.
    items << courseHeading(QStringLiteral("menu_book"), courseT("w_course_detail_activity_heading"));
    auto *activity = new QWidget;
    auto *act = new QHBoxLayout(activity);
    act->setContentsMargins(0, 0, 0, 0);
    act->setSpacing(10);
    // The equal stretch of 1 gives the three tiles the same share of the width, whatever their
    // captions.
    act->addWidget(activityTile(QStringLiteral("people"), asInt(course.value(QStringLiteral("enrolled_count"))),
                       courseT("w_course_detail_enrolled_count_suffix")),
        1);
    act->addWidget(activityTile(QStringLiteral("assignment"), asInt(course.value(QStringLiteral("homework_count"))),
                       courseT("w_course_detail_homework_count_suffix")),
        1);
    act->addWidget(activityTile(QStringLiteral("event"), asInt(course.value(QStringLiteral("session_count"))),
                       courseT("w_course_detail_session_count_suffix")),
        1);
    items << activity;

    items << courseHeading(QString(), courseT("w_course_detail_teacher_heading"));
    items << teacherCard(course, page);
    return coursePageList(items, 10, true);
}

} // namespace

// The state is made first because both loader functions use it. Unlike the catalogue, this page
// keeps one loader for its whole life and reloads through it.
CourseDetailPage::CourseDetailPage(qint64 courseId, QWidget *parent)
    : CoursePage(QStringLiteral("course_title"), nullptr, parent)
    , m_courseId(courseId)
    , m_state(new CourseDetailPageState(courseId, this))
{
    setObjectName(QStringLiteral("courseDetailPage"));
    std::function<QCoro::Task<QJsonObject>()> load = [state = m_state] { return state->load(); };
    std::function<QWidget *(const QJsonObject &, std::function<void()>)> build
        = [this](const QJsonObject &course, std::function<void()>) -> QWidget * {
        return detailContent(course, m_courseId, m_state, this);
    };
    m_loader = makeAsyncLoader<QJsonObject>(std::move(load), std::move(build));
    // reloadAndClear works on this loader, so the state must have it before an action can succeed.
    m_state->setLoader(m_loader);
    setBody(m_loader);
    // busy only changes the action buttons' looks.
    connect(m_state, &CourseDetailPageState::changed, this, [this] {
        // The buttons are looked up by name at every change, because each reply builds new ones
        // and a stored pointer would be left pointing at a deleted button. When none is shown, as
        // for the course's own teacher, nothing happens.
        for (auto *button : findChildren<AppButton *>()) {
            const QString name = button->objectName();
            if (name == QLatin1String("courseEnrolButton") || name == QLatin1String("courseLeaveButton")) {
                button->setEnabled(!m_state->isBusy());
                // Only the enrol button shows the loading look; the leave button is merely
                // disabled.
                if (name == QLatin1String("courseEnrolButton"))
                    button->setLoading(m_state->isBusy());
            }
        }
    });
}
