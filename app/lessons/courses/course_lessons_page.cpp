/*
 * Fetches the lesson list of one course level and turns it into a page of cards, level chips and,
 * in the Turkish course, a link to the guide. The state object owns level, answer and error and
 * signals the start of a load and its accepted end through changed(). The page keeps no copy of
 * them and builds its content anew on that signal and on a change of the interface language. Taps
 * go back to the state, as another level or a retry, or push a lesson page whose closing starts a
 * new load.
 */
#include "lessons/courses/course_lessons_page.h"

#include "api/api_client.h"
#include "state/app_state.h"
#include "core/ui_language_state.h"
#include "lessons/courses/course_lesson_page.h"
#include "ui/learning/course_home/course_texts.h"
#include "ui/learning/course_home/course_widgets.h"
#include "lessons/courses/turkish_guide_page.h"
#include "ui/app_state_scope.h"
#include "ui/kit/elements.h"
#include "ui/kit/error_views.h"
#include "ui/kit/flow_layout.h"
#include "ui/kit/kit_style.h"
#include "ui/kit/overlays.h"
#include "ui/theme/palette.h"
#include "ui/values/json_values.h"

#include <QJsonArray>
#include <QLabel>
#include <QVBoxLayout>
#include <stdexcept>

CourseLessonsPageState::CourseLessonsPageState(QString course, QObject *parent)
    : QObject(parent)
    , m_course(std::move(course))
{ }

void CourseLessonsPageState::setLevel(const QString &level)
{
    if (level == m_level)
        return;
    m_level = level;
    // The old list has to go before load(), which emits changed() ahead of its first wait: with
    // m_data empty the page then shows the loading view, not the previous level's lessons.
    m_data.reset();
    // A QCoro task starts at once and runs on after its Task object is destroyed, so run need not
    // be kept.
    auto run = load();
}

QCoro::Task<void> CourseLessonsPageState::load()
{
    QPointer<CourseLessonsPageState> self(this);
    // If A1 is loading as number 1 and a tap on A2 starts number 2, the answer to 1 finds m_load
    // at 2 and is dropped, whichever arrives first.
    const quint64 load = ++m_load;
    const quint64 generation = AppState::instance().generation();
    // m_data is left alone here, so a refresh after a lesson keeps the old list on screen until
    // the answer comes.
    m_error = nullptr;
    Q_EMIT changed();
    std::optional<QJsonObject> data;
    std::exception_ptr failure;
    try {
        const ApiQuery query { { QStringLiteral("level"), m_level } };
        data = co_await fetchLessonList(m_course + QStringLiteral("_lessons"), query);
    } catch (...) {
        // The error is held back until the check below, so the failure of an outdated load is
        // dropped just like its answer.
        failure = std::current_exception();
    }
    // self is tested first: m_load is a member and must not be read if the object was destroyed
    // during the wait.
    if (!self || load != m_load || !AppState::instance().isCurrent(generation))
        co_return;
    if (failure)
        m_error = failure;
    else
        m_data = std::move(data);
    Q_EMIT changed();
}

CourseLessonsPage::CourseLessonsPage(QString course, QWidget *parent)
    : TitledPage(QString(), new QWidget, parent)
    , m_course(std::move(course))
    , m_state(new CourseLessonsPageState(m_course, this))
{
    setObjectName(QStringLiteral("courseLessonsPage"));
    m_box = new QVBoxLayout(body());
    m_box->setContentsMargins(0, 0, 0, 0);
    // Connected before load() runs, since that emits changed() while still inside this
    // constructor. rebuild() in turn needs m_box to be set.
    connect(m_state, &CourseLessonsPageState::changed, this, &CourseLessonsPage::rebuild);
    appStateOf(this, [this] { rebuild(); });
    connect(&UiLanguageState::instance(), &UiLanguageState::changed, this, &CourseLessonsPage::rebuild);
    rebuild();
    auto first = m_state->load();
}

void CourseLessonsPage::openLesson(int lessonNumber)
{
    // The level is taken from the answer on screen, not from the state's requested level; with no
    // answer, or none named in it, the lesson opens as A1.
    QString level = asText(m_state->data().value_or(QJsonObject()).value(QStringLiteral("level")));
    if (level.isEmpty())
        level = QStringLiteral("A1");
    QPointer<CourseLessonsPage> self(this);
    auto *page = new CourseLessonPage(lessonNumber, level, m_course);
    // Page and pointer are passed as arguments because those are copied into the coroutine frame.
    // Captures would live in the lambda object, which is gone after this statement while the
    // coroutine still waits.
    auto run = [](QPointer<CourseLessonsPage> self, QWidget *page) -> QCoro::Task<void> {
        // The wait ends when the last page of a chain of neighbour moves closes.
        co_await pushPage(self, page);
        if (self)
            co_await self->m_state->load();
    }(self, page);
}

void CourseLessonsPage::openGuide()
{
    auto run = pushPage(this, new TurkishGuidePage);
}

void CourseLessonsPage::rebuild()
{
    const bool english = m_course == QLatin1String("en");
    appBar()->setTitle(courseText(english ? QStringLiteral("courseTitleEn") : QStringLiteral("courseTitle")));
    QWidget *next;
    // Tested before the data: after a failed refresh both are set, and the error with its retry
    // takes the place of the old list.
    if (m_state->error())
        next = new ErrorView(m_state->error(), [this] { auto retry = m_state->load(); });
    else if (!m_state->data())
        next = new LoadingView;
    else
        next = buildList(*m_state->data());
    swapCourseContent(m_box, m_content, next);
}

QWidget *CourseLessonsPage::buildList(const QJsonObject &data)
{
    const Palette &pal = appPalette();
    const bool english = m_course == QLatin1String("en");
    QList<QWidget *> items;
    items << courseLabel(
        courseText(english ? QStringLiteral("subtitleEn") : QStringLiteral("subtitle")), 13.5, 500, pal.textMuted);
    const bool loggedIn = data.value(QStringLiteral("logged_in")).toBool(false);
    if (loggedIn) {
        QLabel *rule = courseLabel(courseText(QStringLiteral("rule")), 12, 500, pal.textMuted);
        rule->setProperty("courseRole", QStringLiteral("lessonRule"));
        items << rule;
    }
    {
        auto *chips = new QWidget;
        chips->setProperty("courseRole", QStringLiteral("courseLevelChips"));
        auto *flow = new FlowLayout(chips, 8, 4);
        for (const QJsonValue &v : data.value(QStringLiteral("levels")).toArray()) {
            const QString level = asText(v);
            if (level.isEmpty())
                continue;
            auto *chip = new LevelTag(
                level, level == m_state->level(), std::nullopt, [this, level] { m_state->setLevel(level); });
            chip->setProperty("courseLevelChip", level);
            flow->addWidget(chip);
        }
        if (m_course == QLatin1String("tr")) {
            auto *guide = new CourseTextButton(
                courseText(QStringLiteral("guideLink")), QStringLiteral("abc"), pal.accent, [this] { openGuide(); });
            guide->setObjectName(QStringLiteral("courseGuideLink"));
            flow->addWidget(guide);
        }
        items << chips;
    }
    const QList<QJsonObject> lessons = asMapList(data.value(QStringLiteral("lessons")));
    if (lessons.isEmpty()) {
        QLabel *empty = courseLabel(courseText(QStringLiteral("empty")), 13.5, 500, pal.textMuted);
        empty->setProperty("courseRole", QStringLiteral("lessonEmpty"));
        items << empty;
    }
    const int threshold = lessonCompleteThreshold(data);
    const std::optional<int> next = nextLessonNumber(lessons, threshold);
    const QString uiKey = QStringLiteral("title_") + langName(UiLanguageState::instance().lang());
    for (const QJsonObject &l : lessons) {
        LessonCardData card;
        card.lesson = l;
        card.learnedTitle = courseLearnedTitle(l, m_course);
        const QString uiTitle = asText(l.value(uiKey));
        // Equal titles, as when the interface runs in the course's own language, would print the
        // same text twice, so the second is left empty.
        card.uiTitle = uiTitle != card.learnedTitle ? uiTitle : QString();
        card.loggedIn = loggedIn;
        const int number = int(asInt(l.value(QStringLiteral("lesson"))));
        // The next lesson is marked just for a logged-in user; next is empty when no lesson
        // qualifies.
        card.isNext = loggedIn && next && *next == number;
        card.threshold = threshold;
        card.onTap = [this, number] { openLesson(number); };
        items << lessonListCard(card, trCourseLook());
    }
    return new PageList(items, 900, QMargins(16, 8, 16, 32), 10, true);
}
