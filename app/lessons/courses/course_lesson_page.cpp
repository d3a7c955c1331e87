/*
 * Loads one course lesson and shows it as a scrolling page of text, grammar, tip and word
 * sections. The state object fetches the lesson and holds the result, the error and the
 * translation switch; it reports a change through one signal, and the page answers by building its
 * content anew. Changes of the app state or of the interface language lead to the same rebuild, so
 * the widgets hold no data that must outlive it. Moving to another lesson replaces the page
 * instead of reusing its state.
 */
#include "lessons/courses/course_lesson_page.h"

#include "api/api_client.h"
#include "state/app_state.h"
#include "core/ui_language_state.h"
#include "ui/learning/course_home/course_texts.h"
#include "ui/learning/course_home/course_widgets.h"
#include "ui/values/quiz_text_rules.h"
#include "ui/app_state_scope.h"
#include "ui/kit/cards.h"
#include "ui/kit/elements.h"
#include "ui/kit/error_views.h"
#include "ui/kit/kit_style.h"
#include "ui/kit/navigator.h"
#include "ui/theme/palette.h"
#include "ui/values/digits.h"
#include "ui/values/json_values.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QScrollArea>
#include <QScrollBar>
#include <QTimer>
#include <QVBoxLayout>
#include <stdexcept>

namespace {

// The code doubles as a JSON key: whole for maps such as a tip, and as a suffix for fields such as
// title_ and meaning_.
QString courseUiCode()
{
    return langName(UiLanguageState::instance().lang());
}

QString courseUiTitleOf(const QJsonObject &record)
{
    return asText(record.value(QStringLiteral("title_") + courseUiCode()));
}

// Reads a map keyed by language code. A value that is not an object is treated as an empty map, so
// it is looked up like one lacking the language.
QString courseMapText(const QJsonValue &value)
{
    return asText(value.toObject().value(courseUiCode()));
}

} // namespace

// Prefers the title in the course's own language and falls back to title_tr. For the course "de"
// it tries title_de first.
QString courseLearnedTitle(const QJsonObject &lesson, const QString &course)
{
    const QString own = asText(lesson.value(QStringLiteral("title_") + course));
    return own.isEmpty() ? asText(lesson.value(QStringLiteral("title_tr"))) : own;
}

CourseLessonPageState::CourseLessonPageState(int lessonNumber, QString level, QString course, QObject *parent)
    : QObject(parent)
    , m_lessonNumber(lessonNumber)
    , m_level(std::move(level))
    , m_course(std::move(course))
{ }

// The early return matters because every changed signal rebuilds the whole page.
void CourseLessonPageState::setShowTranslation(bool on)
{
    if (on == m_showTranslation)
        return;
    m_showTranslation = on;
    Q_EMIT changed();
}

// Several loads may overlap, from the first load, a retry or a finished practice. Each takes the
// next number and only the latest may store its answer: if load 1 answers after load 2 has
// started, 1 no longer equals m_load and its result or failure is dropped.
QCoro::Task<void> CourseLessonPageState::load()
{
    // The object may be destroyed while the request is pending, and the coroutine still resumes;
    // the guarded pointer then reads as null.
    QPointer<CourseLessonPageState> self(this);
    const quint64 load = ++m_load;
    const quint64 generation = AppState::instance().generation();
    // Clearing the error before the request lets the page leave its error view at once. m_lesson
    // is kept, so a reload goes on showing the earlier lesson, while a first load shows the
    // loading view.
    m_error = nullptr;
    Q_EMIT changed();
    std::optional<QJsonObject> lesson;
    // The failure is held locally, because it may be written to the state only after the checks
    // below. An answer that is not an object throws into the same path as a failed request.
    std::exception_ptr failure;
    try {
        const ApiQuery query { { QStringLiteral("lesson"), QString::number(m_lessonNumber) },
            { QStringLiteral("level"), m_level } };
        const QJsonValue data = co_await ApiClient::instance().get(m_course + QStringLiteral("_lesson"), query);
        if (!data.isObject())
            throw std::runtime_error("course lesson: the answer is not a lesson");
        lesson = data.toObject();
    } catch (...) {
        failure = std::current_exception();
    }
    // self must be tested first: m_load is a member and cannot be read once the object is gone.
    // The app state's generation also has to be the one seen at the start.
    if (!self || load != m_load || !AppState::instance().isCurrent(generation))
        co_return;
    if (failure)
        m_error = failure;
    else
        m_lesson = std::move(lesson);
    Q_EMIT changed();
}

// Does nothing until a lesson is loaded. The parent is the page, which serves as the screen for
// the practice. A run that returns true is followed by a fresh load, provided this object still
// exists after the wait; false leaves the shown lesson as it is.
QCoro::Task<void> CourseLessonPageState::startLessonPractice()
{
    if (!m_lesson)
        co_return;
    QPointer<CourseLessonPageState> self(this);
    auto *screen = qobject_cast<QWidget *>(parent());
    const bool ran = co_await runLessonPractice(screen, *m_lesson, m_level, lessonTitle(trCourseLook(), m_lessonNumber),
        courseText(QStringLiteral("needPack")), m_starter);
    if (ran && self)
        co_await load();
}

// An empty level becomes A1 here, so the state and later pages receive the settled value. The
// state is built from m_level and m_course because the parameters have been moved from by then;
// since members initialise in declaration order, both must be declared before m_state.
CourseLessonPage::CourseLessonPage(int lessonNumber, QString level, QString course, QWidget *parent)
    : TitledPage(lessonTitle(trCourseLook(), lessonNumber), new QWidget, parent)
    , m_lessonNumber(lessonNumber)
    , m_level(level.isEmpty() ? QStringLiteral("A1") : std::move(level))
    , m_course(std::move(course))
    , m_state(new CourseLessonPageState(lessonNumber, m_level, m_course, this))
{
    setObjectName(QStringLiteral("courseLessonPage"));
    m_box = new QVBoxLayout(body());
    m_box->setContentsMargins(0, 0, 0, 0);
    connect(m_state, &CourseLessonPageState::changed, this, &CourseLessonPage::rebuild);
    appStateOf(this, [this] { rebuild(); });
    connect(&UiLanguageState::instance(), &UiLanguageState::changed, this, &CourseLessonPage::rebuild);
    // Needs m_box, which receives the content. The connections are already in place, so the signal
    // that load() emits before its first wait reaches the page.
    rebuild();
    // The coroutine starts at once and keeps running after its task handle is dropped; its outcome
    // arrives through the changed signal.
    auto first = m_state->load();
}

// Numbers below 1 are ignored. The new page gets the same level and course but starts with its own
// state, so it loads afresh and the translation switch returns to its initial value.
void CourseLessonPage::moveToLesson(int lessonNumber)
{
    if (lessonNumber < 1)
        return;
    replacePageWith(this, new CourseLessonPage(lessonNumber, m_level, m_course));
}

// The scroll offset must be read before the old content is replaced. Only buildLesson sets
// m_scroll again, so under the loading or error view it stays null and the next rebuild starts
// from offset 0. When one lesson view follows another, as after switching translations, the offset
// carries over.
void CourseLessonPage::rebuild()
{
    appBar()->setTitle(lessonTitle(trCourseLook(), m_lessonNumber));
    const int scrolled = m_scroll ? m_scroll->verticalScrollBar()->value() : 0;
    m_scroll = nullptr;
    QWidget *next;
    // The error comes first because a failed reload leaves the earlier lesson in place; testing
    // the data first would hide the failure.
    if (m_state->error())
        next = new ErrorView(m_state->error(), [this] { auto retry = m_state->load(); });
    else if (!m_state->lessonData())
        next = new LoadingView;
    else
        next = buildLesson(*m_state->lessonData());
    swapCourseContent(m_box, m_content, next);
    restoreCourseScroll(this, m_scroll, scrolled);
}

// Collects the sections from top to bottom and hands them to one list. Texts, grammar and tips
// bring their heading only when they have entries, while the words heading appears even for an
// empty list.
QWidget *CourseLessonPage::buildLesson(const QJsonObject &lesson)
{
    const Palette &pal = appPalette();
    const QString u = courseUiCode();
    QList<QWidget *> items;

    auto *titleBox = new QWidget;
    auto *tcol = new QVBoxLayout(titleBox);
    tcol->setContentsMargins(0, 4, 0, 0);
    tcol->setSpacing(2);
    const QString learned = courseLearnedTitle(lesson, m_course);
    QLabel *title = courseLabel(learned, 22, 900, pal.text, true);
    title->setObjectName(QStringLiteral("courseLessonTitle"));
    tcol->addWidget(title);
    const QString uiTitle = courseUiTitleOf(lesson);
    // When the interface language is also the course language both titles come from the same
    // field, so the second line is left out instead of repeating the first.
    if (!uiTitle.isEmpty() && uiTitle != learned) {
        QLabel *ui = courseUiLabel(uiTitle, 14, 500, pal.textMuted);
        ui->setObjectName(QStringLiteral("courseLessonUiTitle"));
        tcol->addWidget(ui);
    }
    items << titleBox;

    // A null block means there is no practice to offer, and nothing is added.
    if (QWidget *practice
        = lessonPracticeBlock(lesson, trCourseLook(), [this] { auto run = m_state->startLessonPractice(); }))
        items << practice;

    const QString objectives = asText(lesson.value(QStringLiteral("objectives_en")));
    // The objectives are read from an English field alone, so they appear only under an English
    // interface.
    if (!objectives.isEmpty() && UiLanguageState::instance().lang() == Lang::en) {
        items << courseSectionHeading(courseText(QStringLiteral("objectives")));
        QLabel *o = courseLabel(objectives, 13.5, 500, pal.textSecondary, true);
        o->setProperty("courseRole", QStringLiteral("courseObjectives"));
        items << o;
    }

    const QList<QJsonObject> texts = asMapList(lesson.value(QStringLiteral("texts")));
    if (!texts.isEmpty()) {
        items << courseSectionHeading(courseText(QStringLiteral("texts")));
        // One chip switches the translations of all texts, so a single text translated into the
        // interface language is enough to show it. Its tap flips the flag in the state, and the
        // rebuild that follows draws chip and translations from that same flag.
        const bool anyTranslation = std::any_of(
            texts.begin(), texts.end(), [&u](const QJsonObject &t) { return !asText(t.value(u)).isEmpty(); });
        if (anyTranslation) {
            auto *chips = new QWidget;
            auto *row = new QHBoxLayout(chips);
            row->setContentsMargins(0, 0, 0, 4);
            auto *chip = new LevelTag(courseText(QStringLiteral("translation")), m_state->showTranslation(),
                std::nullopt, [this] { m_state->setShowTranslation(!m_state->showTranslation()); });
            chip->setObjectName(QStringLiteral("courseTranslationChip"));
            row->addWidget(chip);
            row->addStretch();
            items << chips;
        }
        for (const QJsonObject &t : texts) {
            const QString tr = asText(t.value(QStringLiteral("tr")));
            QString spoken = tr;
            // The spoken copy runs on over line breaks, while the label keeps them. The
            // two-character break has to go first: replacing the line feed alone would turn
            // "A\r\nB" into "A", a stray carriage return, a space and "B".
            spoken.replace(QStringLiteral("\r\n"), QStringLiteral(" ")).replace(QLatin1Char('\n'), QLatin1Char(' '));
            auto *area = new CourseTapArea([spoken] { speakCourseText(spoken); });
            area->setProperty("courseText", tr);
            auto *col = new QVBoxLayout(area);
            col->setContentsMargins(0, 0, 0, 0);
            col->setSpacing(6);
            auto *line = new QHBoxLayout;
            line->setContentsMargins(0, 0, 0, 0);
            QLabel *text = courseLabel(tr, 15, 600, pal.text, true);
            // Qt mirrors AlignLeft in a right-to-left layout; AlignAbsolute keeps the text on the
            // physical left.
            text->setAlignment(Qt::AlignLeft | Qt::AlignAbsolute | Qt::AlignVCenter);
            line->addWidget(text, 1);
            line->addWidget(new IconView(QStringLiteral("volume"), pal.textMuted, 18), 0, Qt::AlignTop);
            auto *lineBox = new QWidget;
            // Only this line is fixed left to right. The translation is added to the outer column,
            // so it still follows the interface direction.
            lineBox->setLayoutDirection(Qt::LeftToRight);
            lineBox->setLayout(line);
            col->addWidget(lineBox);
            const QString translation = asText(t.value(u));
            if (m_state->showTranslation() && !translation.isEmpty()) {
                QLabel *l = courseUiLabel(translation, 13.5, 500, pal.textSecondary);
                l->setProperty("courseTranslation", true);
                col->addWidget(l);
            }
            items << new AppCard(area, QMargins(14, 12, 14, 12), 16);
        }
    }

    const QList<QJsonObject> grammar = asMapList(lesson.value(QStringLiteral("grammar")));
    if (!grammar.isEmpty()) {
        items << courseSectionHeading(courseText(QStringLiteral("grammar")));
        for (const QJsonObject &note : grammar) {
            auto *inner = new QWidget;
            auto *col = new QVBoxLayout(inner);
            col->setContentsMargins(0, 0, 0, 0);
            col->setSpacing(6);
            QLabel *t = courseUiLabel(
                isolateLatinRuns(courseMapText(note.value(QStringLiteral("title")))), 14.5, 800, pal.text);
            t->setObjectName(QStringLiteral("courseGrammarTitle"));
            col->addWidget(t);
            QLabel *b = courseUiLabel(
                isolateLatinRuns(courseMapText(note.value(QStringLiteral("body")))), 13.5, 500, pal.textSecondary);
            b->setObjectName(QStringLiteral("courseGrammarBody"));
            col->addWidget(b);
            for (const QJsonObject &ex : asMapList(note.value(QStringLiteral("examples")))) {
                const QString tr = asText(ex.value(QStringLiteral("tr")));
                // The sentence is captured by value, since the tap comes long after this loop's
                // variables are gone.
                auto *area = new CourseTapArea([tr] { speakCourseText(tr); });
                // Fixes the order icon, sentence, gloss from the left, even under a right-to-left
                // interface.
                area->setLayoutDirection(Qt::LeftToRight);
                area->setProperty("courseExample", tr);
                auto *row = new QHBoxLayout(area);
                row->setContentsMargins(0, 2, 0, 2);
                row->setSpacing(8);
                row->addWidget(new IconView(QStringLiteral("volume"), pal.accent, 16), 0, Qt::AlignTop);
                QLabel *example = courseLabel(tr, 13.5, 800, pal.text, true);
                // The sentence stays on one line at its natural width, and the gloss takes the
                // remaining space through its stretch factor.
                example->setWordWrap(false);
                example->setObjectName(QStringLiteral("courseExampleText"));
                row->addWidget(example);
                QLabel *gloss = courseLabel(
                    QStringLiteral("  — ") + asText(ex.value(QStringLiteral("en"))), 13, 500, pal.textMuted, true);
                gloss->setAlignment(Qt::AlignLeft | Qt::AlignAbsolute | Qt::AlignVCenter);
                row->addWidget(gloss, 1);
                col->addWidget(area);
            }
            items << new AppCard(inner, QMargins(14, 12, 14, 12), 16);
        }
    }

    const QList<QJsonObject> tips = asMapList(lesson.value(QStringLiteral("tips")));
    if (!tips.isEmpty()) {
        items << courseSectionHeading(courseText(QStringLiteral("tips")));
        for (const QJsonObject &tip : tips)
            items << new AppCard(
                courseUiLabel(asText(tip.value(u)), 13.5, 500, pal.textSecondary), QMargins(14, 12, 14, 12), 16);
    }

    const QList<QJsonObject> words = asMapList(lesson.value(QStringLiteral("words")));
    QWidget *wordsHeading = courseSectionHeading(courseText(QStringLiteral("newWords")) + QStringLiteral(" (")
        + localizeDigits(words.size()) + QLatin1Char(')'));
    wordsHeading->setProperty("courseRole", QStringLiteral("courseWordsHeading"));
    items << wordsHeading;
    for (const QJsonObject &w : words) {
        const QString word = asText(w.value(QStringLiteral("word")));
        auto *row = new CourseTapArea([word] { speakCourseText(word); });
        row->setLayoutDirection(Qt::LeftToRight);
        row->setProperty("courseWord", word);
        auto *h = new QHBoxLayout(row);
        h->setContentsMargins(0, 4, 0, 4);
        h->setSpacing(8);
        QLabel *wl = courseLabel(word, 15, 800, pal.text, true);
        wl->setAlignment(Qt::AlignLeft | Qt::AlignAbsolute | Qt::AlignVCenter);
        // Each word row has its own layout, so fixed widths are what line the columns up. With the
        // spacing of 8, every meaning starts at 108 + 8 + 92 + 8 = 216 from the row's left edge.
        wl->setFixedWidth(108);
        h->addWidget(wl);
        QLabel *pl = courseLabel(asText(w.value(QStringLiteral("pronunciation"))), 12.5, 600, pal.accent, true);
        pl->setAlignment(Qt::AlignLeft | Qt::AlignAbsolute | Qt::AlignVCenter);
        pl->setFixedWidth(92);
        h->addWidget(pl);
        QString meaning = asText(w.value(QStringLiteral("meaning_") + u));
        // A word with no meaning in the interface language shows the English one, so the column is
        // blank only if both are empty.
        if (meaning.isEmpty())
            meaning = asText(w.value(QStringLiteral("meaning_en")));
        QLabel *m = courseUiLabel(meaning, 13.5, 500, pal.textSecondary);
        m->setObjectName(QStringLiteral("courseMeaning"));
        h->addWidget(m, 1);
        h->addWidget(new IconView(QStringLiteral("volume"), pal.textMuted, 18));
        items << row;
    }

    // The lesson count comes with the lesson itself, so the neighbour row always reflects the
    // loaded answer.
    const int total = int(asInt(lesson.value(QStringLiteral("total_lessons"))));
    items << lessonNeighbourRow(m_lessonNumber, total, trCourseLook(), [this](int n) { moveToLesson(n); });

    auto *list = new PageList(items, 900, QMargins(16, 8, 16, 32), 8, true);
    // Must be set before returning, because rebuild() restores the scroll offset on it right after
    // the swap.
    m_scroll = list->scrollArea();
    return list;
}
