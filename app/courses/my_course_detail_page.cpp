/*
 * Shows one course of the learner as a column of cards, with its homework and announcements once
 * the enrolment is accepted. The page gives an async loader two closures: one runs load() on the
 * state object, the other passes the resulting map to courseContent(), which builds the widgets. A
 * tap on a homework row goes back to the state, which pushes the homework page and reloads the
 * loader after it closes. The state is a child of the page, so code that resumes after a wait has
 * to check that it still exists.
 */
#include "courses/my_course_detail_page.h"

#include "api/api_client.h"
#include "courses/course_pieces.h"
#include "courses/courses_pages.h"
#include "ui/kit/cards.h"
#include "ui/kit/elements.h"
#include "ui/kit/future_loader.h"
#include "ui/kit/kit_style.h"
#include "ui/kit/overlays.h"
#include "ui/texts/text_lookup.h"
#include "ui/theme/palette.h"
#include "ui/values/json_values.h"

#include <QHBoxLayout>
#include <QJsonArray>
#include <QLabel>
#include <QVBoxLayout>
#include <exception>

// The context widget is both the QObject parent, which deletes this state along with the page, and
// the widget handed to pushPage().
MyCourseDetailPageState::MyCourseDetailPageState(qint64 courseId, QWidget *context)
    : QObject(context)
    , m_courseId(courseId)
    , m_context(context)
{ }

// Finds the course by searching the learner's whole my_courses list, then asks for homework and
// announcements one after the other. A failed my_courses or homework_list request leaves as an
// exception, which keeps it distinct from a course that is not in the list: that one returns an
// empty map.
QCoro::Task<QJsonObject> MyCourseDetailPageState::load()
{
    // The page (and this state) may close while a request is out: after the first wait only
    // locals are used.
    const qint64 courseId = m_courseId;
    ApiClient &api = ApiClient::instance();
    const QJsonValue mineData = co_await api.get(QStringLiteral("my_courses"));
    const QJsonObject mine = asJsonMap(mineData);
    QJsonObject course;
    bool found = false;
    // The first entry with the id wins. With ids 3, 7, 9 and courseId 7, the loop copies the
    // second entry and stops.
    for (const QJsonObject &entry : asMapItems(mine.value(QStringLiteral("as_student")))) {
        if (asInt(entry.value(QStringLiteral("course_id"))) == courseId) {
            course = entry;
            found = true;
            break;
        }
    }
    QJsonObject result;
    if (!found)
        co_return result;
    result.insert(QStringLiteral("course"), course);
    QJsonArray homework, announcements;
    // Any other status, such as pending or waitlisted, skips both requests, so load() then costs a
    // single call and the two lists stay empty.
    if (asText(course.value(QStringLiteral("status"))) == QLatin1String("accepted")) {
        const ApiQuery query { { QStringLiteral("course_id"), courseId } };
        // This request stands outside the try below on purpose of the result: without homework the
        // load as a whole fails, while missing announcements are tolerated.
        const QJsonValue homeworkData = co_await api.get(QStringLiteral("homework_list"), query);
        for (const QJsonObject &item : asMapList(homeworkData))
            homework.append(item);
        try {
            const QJsonValue announcementData = co_await api.get(QStringLiteral("course_announcements"), query);
            for (const QJsonObject &item : asMapList(announcementData))
                announcements.append(item);
        } catch (const std::exception &) {
            // The course and its homework show without the announcements.
            announcements = QJsonArray();
        }
    }
    // Both keys are written even when the lists are empty, so a map that has a course also has its
    // two lists.
    result.insert(QStringLiteral("homework"), homework);
    result.insert(QStringLiteral("announcements"), announcements);
    co_return result;
}

QCoro::Task<void> MyCourseDetailPageState::openHomework(QJsonObject homework)
{
    // The state can be deleted with its page while the homework page is open. The QPointer turns
    // null in that case and the reload is skipped; testing the raw this pointer could not detect
    // it.
    QPointer<MyCourseDetailPageState> self(this);
    co_await pushPage(m_context, new HomeworkDetailPage(m_courseId, asInt(homework.value(QStringLiteral("id")))));
    if (self && self->m_loader)
        self->m_loader->reload();
}

namespace {

// Builds one homework card: title and markers on the left, then the optional status pill and a
// chevron. The skill pill is always there; the exam badge and the due line join it only when the
// record has them.
QWidget *homeworkRow(const QJsonObject &homework, MyCourseDetailPageState *state)
{
    const Palette &pal = appPalette();
    auto *inner = new QWidget;
    auto *row = new QHBoxLayout(inner);
    row->setContentsMargins(0, 0, 0, 0);
    row->setSpacing(10);
    auto *col = new QVBoxLayout;
    col->setSpacing(6);
    auto *title = new ClampedText(asText(homework.value(QStringLiteral("title"))), kit::font(14.5, 800), pal.text, 2);
    title->setObjectName(QStringLiteral("homeworkRowTitle"));
    col->addWidget(title);
    QList<QWidget *> markers;
    markers << courseSkillPill(asText(homework.value(QStringLiteral("skill"))));
    // A missing key reads as undefined and an explicit JSON null as null, and both mean no exam.
    // Any other value, even an empty object, shows the badge.
    const QJsonValue exam = homework.value(QStringLiteral("exam"));
    if (!exam.isUndefined() && !exam.isNull())
        markers << new StatPill(courseT("w_teacher_dash_hw_exam_badge"), pal.accent);
    const QString due = asText(homework.value(QStringLiteral("due_at")));
    if (!due.isEmpty()) {
        QLabel *dueLine = courseLine(
            courseT("w_mycourses_due_prefix") + QLatin1Char(' ') + isolated(courseDateText(due)), 12, 600, pal.gold);
        dueLine->setObjectName(QStringLiteral("homeworkDue"));
        markers << dueLine;
    }
    col->addWidget(courseFlowRow(markers));
    row->addLayout(col, 1);
    // A null pill means there is no status to show, and the row then goes straight from the text
    // to the chevron.
    if (StatPill *pill = homeworkStatusPill(homework))
        row->addWidget(pill, 0, Qt::AlignVCenter);
    row->addWidget(new IconView(QStringLiteral("chevron_right"), pal.textMuted, 20, true), 0, Qt::AlignVCenter);
    // The card holds its own copy of the homework record and only a guarded pointer to the state,
    // so a tap never depends on the map this row was built from and does nothing once the state is
    // gone.
    QPointer<MyCourseDetailPageState> guard(state);
    auto *card = tappableCard(new AppCard(inner, QMargins(14, 12, 14, 12), 16), [guard, homework] {
        if (guard)
            auto run = guard->openHomework(homework);
    });
    card->setObjectName(QStringLiteral("homeworkRow"));
    return card;
}

// Turns the map from load() into the page's widgets. The back link comes first and is present in
// both outcomes, so the learner can leave the not-found view too.
QWidget *courseContent(const QJsonObject &data, MyCourseDetailPageState *state, QWidget *page)
{
    const Palette &pal = appPalette();
    QList<QWidget *> items;
    QPointer<QWidget> ctx(page);
    items << courseBackLink(courseT("w_mycourse_back_link"), [ctx] {
        if (PageStack *stack = ctx ? PageStack::of(ctx) : nullptr)
            stack->closePage(ctx);
    });
    // A missing course key is how load() reports that the learner has no such course; the test is
    // on the key, not on the lists.
    if (!data.contains(QStringLiteral("course"))) {
        auto *panel = new MessagePanel(QStringLiteral("inbox"), courseT("w_mycourse_not_found_title"));
        panel->setObjectName(QStringLiteral("myCourseNotFound"));
        items << panel;
        return coursePageList(items, 10, false);
    }
    const QJsonObject course = data.value(QStringLiteral("course")).toObject();
    // The level "all" is replaced by an empty string, so the heading names a level only when the
    // course has a specific one, for example "B1".
    const QString level = asText(course.value(QStringLiteral("level")));
    items << new PageHeading(
        asText(course.value(QStringLiteral("title"))), level == QLatin1String("all") ? QString() : level);

    auto *info = new QWidget;
    auto *col = new QVBoxLayout(info);
    col->setContentsMargins(0, 0, 0, 0);
    col->setSpacing(8);
    col->addWidget(courseLine(
        courseT("w_mycourses_teacher_prefix") + QLatin1Char(' ') + asText(course.value(QStringLiteral("teacher_name"))),
        12.5, 600, pal.textMuted));
    const QString schedule = asText(course.value(QStringLiteral("schedule_text")));
    if (!schedule.isEmpty())
        col->addWidget(courseLine(schedule, 12.5, 500, pal.text));
    // Trimming comes before the test, so a description made only of spaces or line breaks adds no
    // line to the card.
    const QString description = asText(course.value(QStringLiteral("description"))).trimmed();
    if (!description.isEmpty())
        col->addWidget(courseLine(description, 13, 500, pal.textSecondary));
    // Only the two waiting states get a note. An accepted course shows its content below instead,
    // and any other status ends with the plain info card.
    const QString status = asText(course.value(QStringLiteral("status")));
    if (status == QLatin1String("pending"))
        col->addWidget(courseLine(courseT("w_mycourse_pending_note"), 12.5, 700, pal.gold));
    else if (status == QLatin1String("waitlisted"))
        col->addWidget(courseLine(courseT("w_mycourse_waitlisted_note"), 12.5, 700, pal.accent2));
    items << new AppCard(info, QMargins(16, 14, 16, 14), 18);

    if (status == QLatin1String("accepted")) {
        const QList<QJsonObject> announcements = asMapItems(data.value(QStringLiteral("announcements")));
        // The announcements heading is left out when the list is empty, which is also what a
        // failed announcements request looks like here. The trainings heading below stays and gets
        // a line of its own for the empty case.
        if (!announcements.isEmpty()) {
            items << courseHeading(QStringLiteral("campaign"), courseT("w_mycourse_announcements_heading"));
            for (const QJsonObject &a : announcements) {
                auto *box = new QWidget;
                auto *v = new QVBoxLayout(box);
                v->setContentsMargins(0, 0, 0, 0);
                v->setSpacing(6);
                v->addWidget(courseLine(asText(a.value(QStringLiteral("message"))), 13, 500, pal.text));
                QLabel *date = courseLine(
                    isolated(courseDateText(a.value(QStringLiteral("created_at")))), 11.5, 500, pal.textMuted);
                date->setObjectName(QStringLiteral("announcementDate"));
                v->addWidget(date);
                auto *card = new AppCard(box, QMargins(14, 12, 14, 12), 16);
                card->setObjectName(QStringLiteral("announcementCard"));
                items << card;
            }
        }
        items << courseHeading(QStringLiteral("assignment"), courseT("w_mycourse_trainings_heading"));
        const QList<QJsonObject> homework = asMapItems(data.value(QStringLiteral("homework")));
        for (const QJsonObject &hw : homework)
            items << homeworkRow(hw, state);
        if (homework.isEmpty()) {
            QLabel *empty = courseLine(courseT("w_mycourse_trainings_empty"), 13, 500, pal.textMuted);
            empty->setObjectName(QStringLiteral("trainingsEmpty"));
            items << empty;
        }
    }
    return coursePageList(items, 10, false);
}

} // namespace

MyCourseDetailPage::MyCourseDetailPage(qint64 courseId, QWidget *parent)
    : CoursePage(QStringLiteral("course_my_title"), nullptr, parent)
    , m_courseId(courseId)
    , m_state(new MyCourseDetailPageState(courseId, this))
{
    setObjectName(QStringLiteral("myCourseDetailPage"));
    // This lambda is a plain function that returns the task of the member coroutine, so its
    // capture does not have to outlive the wait.
    std::function<QCoro::Task<QJsonObject>()> load = [state = m_state] { return state->load(); };
    std::function<QWidget *(const QJsonObject &, std::function<void()>)> build
        = [this](const QJsonObject &data, std::function<void()>) -> QWidget * {
        return courseContent(data, m_state, this);
    };
    m_loader = makeAsyncLoader<QJsonObject>(std::move(load), std::move(build));
    // openHomework() reloads through this pointer and skips the reload while it is null, so it is
    // set before the loader becomes the page body.
    m_state->setLoader(m_loader);
    setBody(m_loader);
}
