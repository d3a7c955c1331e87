/*
 * Loads the lessons of the chosen HSK course and shows them as cards under a row of course chips.
 * A chip tap changes the course in the state object, which drops its list, requests the new one
 * and emits changed(); the page answers by replacing its whole content with an error, loading or
 * list view. A card tap pushes the lesson page, and the list is requested again once that has
 * closed, so progress made there can show up.
 */
#include "lessons/courses/hsk_course_page.h"

#include "api/api_client.h"
#include "state/app_state.h"
#include "core/ui_language_state.h"
#include "ui/learning/course_home/course_texts.h"
#include "ui/learning/course_home/course_widgets.h"
#include "lessons/courses/hsk_lesson_page.h"
#include "ui/app_state_scope.h"
#include "ui/kit/elements.h"
#include "ui/kit/error_views.h"
#include "ui/kit/kit_style.h"
#include "ui/kit/overlays.h"
#include "ui/theme/palette.h"
#include "ui/values/json_values.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QVBoxLayout>
#include <stdexcept>

HskCoursePageState::HskCoursePageState(QObject *parent)
    : QObject(parent)
{ }

void HskCoursePageState::setCourse(int course)
{
    if (course == m_course)
        return;
    // Set before load(), which reads m_course for its query during the part that runs at once.
    m_course = course;
    // Without this the cards of the old course would stay under the new course's title while the
    // request runs.
    m_data.reset();
    auto run = load();
}

QCoro::Task<void> HskCoursePageState::load()
{
    QPointer<HskCoursePageState> self(this);
    // Number of this call, kept in the coroutine frame while m_load moves on. Going from course 1
    // to 2 and back to 1 makes three loads, and just the third may write its result.
    const quint64 load = ++m_load;
    const quint64 generation = AppState::instance().generation();
    m_error = nullptr;
    Q_EMIT changed();
    // The result waits in locals until it is known to be current; the members keep their values
    // during the request.
    std::optional<QJsonObject> data;
    std::exception_ptr failure;
    try {
        const ApiQuery query { { QStringLiteral("course"), QString::number(m_course) } };
        data = co_await fetchLessonList(QStringLiteral("hsk_lessons"), query);
    } catch (...) {
        failure = std::current_exception();
    }
    // Covers three cases after the wait: the object is gone, a newer load has begun, or the app
    // state has moved to another generation. The order matters, as m_load can be read only while
    // the object lives.
    if (!self || load != m_load || !AppState::instance().isCurrent(generation))
        co_return;
    if (failure)
        m_error = failure;
    else
        m_data = std::move(data);
    Q_EMIT changed();
}

HskCoursePage::HskCoursePage(QWidget *parent)
    : TitledPage(hskText(QStringLiteral("title")), new QWidget, parent)
    , m_state(new HskCoursePageState(this))
{
    setObjectName(QStringLiteral("hskCoursePage"));
    m_box = new QVBoxLayout(body());
    m_box->setContentsMargins(0, 0, 0, 0);
    connect(m_state, &HskCoursePageState::changed, this, &HskCoursePage::rebuild);
    appStateOf(this, [this] { rebuild(); });
    connect(&UiLanguageState::instance(), &UiLanguageState::changed, this, &HskCoursePage::rebuild);
    // Shows the loading view first; load() then emits changed() and the page is built a second
    // time before the constructor ends.
    rebuild();
    auto first = m_state->load();
}

void HskCoursePage::openLesson(int lessonNumber)
{
    // The default stands in for a missing level, and the isEmpty() test below catches one that is
    // present but blank.
    const QString level
        = asText(m_state->data().value_or(QJsonObject()).value(QStringLiteral("level")), QStringLiteral("A1"));
    QPointer<HskCoursePage> self(this);
    auto *page = new HskLessonPage(lessonNumber, m_state->course(), level.isEmpty() ? QStringLiteral("A1") : level);
    // The lambda object dies with this statement, so the coroutine gets its values as parameters,
    // which its frame keeps. The QPointer tells after the wait whether the list page still exists.
    auto run = [](QPointer<HskCoursePage> self, QWidget *page) -> QCoro::Task<void> {
        // The wait ends when the last page of a chain of neighbour moves closes.
        co_await pushPage(self, page);
        if (self)
            co_await self->m_state->load();
    }(self, page);
}

void HskCoursePage::rebuild()
{
    // The title text carries the digit 1 as its course number: for course 2 each 1 in it becomes
    // 2, for course 1 it stays as it is.
    appBar()->setTitle(hskText(QStringLiteral("title")).replace(QLatin1Char('1'), QString::number(m_state->course())));
    QWidget *next;
    if (m_state->error())
        next = new ErrorView(m_state->error(), [this] { auto retry = m_state->load(); });
    else if (!m_state->data())
        next = new LoadingView;
    else
        next = buildList(*m_state->data());
    swapCourseContent(m_box, m_content, next);
}

QWidget *HskCoursePage::buildList(const QJsonObject &data)
{
    const Palette &pal = appPalette();
    QList<QWidget *> items;
    auto *chips = new QWidget;
    auto *row = new QHBoxLayout(chips);
    row->setContentsMargins(0, 0, 0, 6);
    row->setSpacing(8);
    for (int course = 1; course <= 3; ++course) {
        // The chips do not depend on the answer's content, but they are part of the list view and
        // so absent while it loads or shows an error.
        auto *chip = new LevelTag(QStringLiteral("HSK %1").arg(course), course == m_state->course(), std::nullopt,
            [this, course] { m_state->setCourse(course); });
        chip->setObjectName(QStringLiteral("hskCourseChip%1").arg(course));
        row->addWidget(chip);
    }
    row->addStretch();
    items << chips;
    items << courseLabel(hskText(QStringLiteral("subtitle")), 13.5, 500, pal.textMuted);
    const bool loggedIn = data.value(QStringLiteral("logged_in")).toBool(false);
    if (loggedIn) {
        QLabel *rule = courseLabel(hskText(QStringLiteral("rule")), 12, 500, pal.textMuted);
        rule->setProperty("courseRole", QStringLiteral("lessonRule"));
        items << rule;
    }
    const QList<QJsonObject> lessons = asMapList(data.value(QStringLiteral("lessons")));
    if (lessons.isEmpty()) {
        QLabel *empty = courseLabel(hskText(QStringLiteral("empty")), 13.5, 500, pal.textMuted);
        empty->setProperty("courseRole", QStringLiteral("lessonEmpty"));
        items << empty;
    }
    const int threshold = lessonCompleteThreshold(data);
    const std::optional<int> next = nextLessonNumber(lessons, threshold);
    const bool fa = UiLanguageState::instance().lang() == Lang::fa;
    for (const QJsonObject &l : lessons) {
        LessonCardData card;
        card.lesson = l;
        card.learnedTitle = asText(l.value(QStringLiteral("title_zh")));
        // Persian has its own titles; the other interface languages all get the English one.
        card.uiTitle = asText(l.value(fa ? QStringLiteral("title_fa") : QStringLiteral("title_en")));
        card.loggedIn = loggedIn;
        const int number = int(asInt(l.value(QStringLiteral("lesson"))));
        card.isNext = loggedIn && next && *next == number;
        card.threshold = threshold;
        // The number is captured by value, as the loop variables are gone when the card is tapped.
        card.onTap = [this, number] { openLesson(number); };
        items << lessonListCard(card, hskCourseLook());
    }
    return new PageList(items, 900, QMargins(16, 8, 16, 32), 10, true);
}
