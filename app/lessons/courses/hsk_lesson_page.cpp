/*
 * Builds the lesson page from the JSON record held by its state object and redraws it as a whole
 * when the state or the UI language changes. rebuild() picks the error, loading or lesson view,
 * buildLesson() collects the sections as a flat list of widgets, and buildExercise() puts one
 * exercise into a card. Chips and buttons do not alter widgets themselves: they change the state,
 * whose changed signal leads back to rebuild(). Two things are carried across a redraw by hand:
 * the scroll offset and the exercise widgets with the answers given so far.
 */
#include "lessons/courses/hsk_lesson_page.h"

#include "core/ui_language_state.h"
#include "ui/learning/course_home/course_texts.h"
#include "ui/learning/course_home/course_widgets.h"
#include "lessons/courses/hsk_exercises.h"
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
#include <QJsonArray>
#include <QLabel>
#include <QScrollArea>
#include <QScrollBar>
#include <QTimer>
#include <QVBoxLayout>

namespace {

// Asked anew at each build instead of being stored, so a language switch takes effect with the
// next rebuild().
bool hskUiPersian()
{
    return UiLanguageState::instance().lang() == Lang::fa;
}

// The UI-language title: Persian for a Persian UI, English for every other.
QString hskUiTitle(const QJsonObject &record)
{
    // A title missing in the chosen language is not replaced by the other one; buildLesson()
    // leaves the line out when the text is empty.
    return asText(record.value(hskUiPersian() ? QStringLiteral("title_fa") : QStringLiteral("title_en")));
}

// Each word row has a layout of its own, so only equal fixed widths line the columns up from row
// to row. AlignAbsolute is needed because Qt otherwise mirrors AlignLeft in a right-to-left
// widget.
QLabel *hskFixedColumn(const QString &text, int width, qreal size, int weight, const QColor &color)
{
    QLabel *l = courseLabel(text, size, weight, color, true);
    // The columns of a word row run left to right in every UI language.
    l->setAlignment(Qt::AlignLeft | Qt::AlignAbsolute | Qt::AlignVCenter);
    l->setFixedWidth(width);
    return l;
}

QWidget *hskGroupHeading(const QString &text)
{
    QLabel *l = kit::label(text, 13, 800, QColor::fromRgba(hskCourseRed));
    auto *box = new QWidget;
    auto *col = new QVBoxLayout(box);
    col->setContentsMargins(0, 8, 0, 2);
    col->addWidget(l);
    box->setProperty("hskGroup", text);
    return box;
}

QWidget *hskWordRow(const QJsonObject &word)
{
    const Palette &pal = appPalette();
    const QString hanzi = asText(word.value(QStringLiteral("hanzi")));
    // The text is captured by value, because a tap comes long after the JSON object passed in is
    // gone.
    auto *row = new CourseTapArea([hanzi] { speakCourseText(hanzi); });
    // Under a right-to-left UI the layout would otherwise mirror and put the Chinese word on the
    // right.
    row->setLayoutDirection(Qt::LeftToRight);
    row->setProperty("hskWord", hanzi);
    auto *h = new QHBoxLayout(row);
    h->setContentsMargins(0, 4, 0, 4);
    h->setSpacing(8);
    h->addWidget(hskFixedColumn(hanzi, 92, 17, 800, pal.text));
    h->addWidget(hskFixedColumn(asText(word.value(QStringLiteral("pinyin"))), 86, 13, 600, pal.accent));
    // The column is left out, not left blank, when there is no value. With widths 92, 86 and 44
    // and a spacing of 8, the meaning starts at 246 with this column and at 194 without it.
    const QString pos = asText(word.value(QStringLiteral("pos")));
    if (!pos.isEmpty())
        h->addWidget(hskFixedColumn(pos, 44, 12, 500, pal.textMuted));
    // A Persian UI takes the Persian meaning and falls back to English when that is empty; other
    // UI languages start from the empty string and so go straight to English.
    QString meaning = hskUiPersian() ? asText(word.value(QStringLiteral("translation_fa"))) : QString();
    if (meaning.isEmpty())
        meaning = asText(word.value(QStringLiteral("meaning_en")));
    QLabel *m = courseUiLabel(meaning, 13.5, 500, pal.textSecondary);
    m->setObjectName(QStringLiteral("hskMeaning"));
    // The stretch gives the meaning all the width left over, which pushes the icon to the right
    // edge.
    h->addWidget(m, 1);
    h->addWidget(new IconView(QStringLiteral("volume"), pal.textMuted, 18));
    return row;
}

// Lines switched off are not created at all, so a change of either switch needs a new build of the
// page. A tap anywhere on the area speaks the Chinese text, also when it lands on the pinyin or
// the translation.
QWidget *hskDialogueLine(const QJsonObject &line, bool showPinyin, bool showTranslation)
{
    const Palette &pal = appPalette();
    const QString zh = asText(line.value(QStringLiteral("zh")));
    auto *area = new CourseTapArea([zh] { speakCourseText(zh); });
    area->setProperty("hskLine", zh);
    auto *col = new QVBoxLayout(area);
    col->setContentsMargins(0, 6, 0, 6);
    col->setSpacing(2);
    const QString speaker = asText(line.value(QStringLiteral("speaker")));
    if (!speaker.isEmpty())
        col->addWidget(courseLabel(speaker, 11.5, 800, pal.textMuted, true));
    col->addWidget(courseLabel(zh, 19, 600, pal.text, true));
    if (showPinyin) {
        QLabel *py = courseLabel(asText(line.value(QStringLiteral("pinyin"))), 13, 500, pal.accent, true);
        py->setProperty("hskPinyin", true);
        col->addWidget(py);
    }
    if (showTranslation) {
        const QString tr = asText(line.value(hskUiPersian() ? QStringLiteral("fa") : QStringLiteral("en")));
        QLabel *t = courseUiLabel(tr, 13, 500, pal.textSecondary);
        t->setProperty("hskTranslation", true);
        col->addWidget(t);
    }
    return area;
}

// Words grouped by the text that introduces them, in order of first occurrence.
QList<QPair<int, QList<QJsonObject>>> hskWordGroups(const QList<QJsonObject> &words)
{
    // A list of pairs keeps the order of arrival, where a map would sort by number. Words with
    // text numbers 2, 1, 2 give the group 2 with two words, then the group 1 with one.
    QList<QPair<int, QList<QJsonObject>>> groups;
    for (const QJsonObject &w : words) {
        const int text = int(asInt(w.value(QStringLiteral("text_no"))));
        auto it = std::find_if(groups.begin(), groups.end(), [text](const auto &g) { return g.first == text; });
        if (it == groups.end())
            groups.append({ text, { w } });
        else
            it->second.append(w);
    }
    return groups;
}

} // namespace

// The state object is a child of the page: it is destroyed with it, and startLessonPractice()
// finds its screen through parent(). An empty level becomes A1.
HskLessonPage::HskLessonPage(int lessonNumber, int course, QString level, QWidget *parent)
    : TitledPage(lessonTitle(hskCourseLook(), lessonNumber), new QWidget, parent)
    , m_lessonNumber(lessonNumber)
    , m_course(course)
    , m_level(level.isEmpty() ? QStringLiteral("A1") : std::move(level))
    , m_state(new HskLessonPageState(lessonNumber, course, this))
{
    setObjectName(QStringLiteral("hskLessonPage"));
    // The member is passed on because the level parameter has already been moved from.
    m_state->setLevel(m_level);
    m_box = new QVBoxLayout(body());
    m_box->setContentsMargins(0, 0, 0, 0);
    connect(m_state, &HskLessonPageState::changed, this, &HskLessonPage::rebuild);
    appStateOf(this, [this] { rebuild(); });
    connect(&UiLanguageState::instance(), &UiLanguageState::changed, this, &HskLessonPage::rebuild);
    // Neither an error nor a lesson is held yet, so this first pass shows the loading view.
    rebuild();
    // The coroutine runs at once up to its first wait and goes on after this handle is dropped. It
    // catches its own request failures, so nobody has to await it here.
    auto first = m_state->load();
}

// The new page has a state of its own: its pinyin and translation switches start switched on, and
// exercise answers do not move along.
void HskLessonPage::moveToLesson(int lessonNumber)
{
    // Valid numbers are 1 to 15; a call with 0 or 16 changes nothing.
    if (lessonNumber < 1 || lessonNumber > lastLesson)
        return;
    replacePageWith(this, new HskLessonPage(lessonNumber, m_course, m_level));
}

// The order matters: read the scroll offset, build the new content, swap it in, then restore the
// offset. Building before the swap lets buildExercise() move kept exercises into the new tree
// while the old one still exists; as children of the old content they would be destroyed together
// with it.
void HskLessonPage::rebuild()
{
    appBar()->setTitle(lessonTitle(hskCourseLook(), m_lessonNumber));
    const int scrolled = m_scroll ? m_scroll->verticalScrollBar()->value() : 0;
    // The pointer leads into the content about to be replaced, and only buildLesson() sets it
    // again. Left in place, it would dangle after a switch to the error or loading view and be
    // read by the next rebuild().
    m_scroll = nullptr;
    QWidget *next;
    // The error is tested first, so a failed reload hides a lesson that is still held. A retry
    // clears the error at once, and that lesson is back on screen while the request runs.
    if (m_state->error()) {
        next = new ErrorView(m_state->error(), [this] { auto retry = m_state->load(); });
    } else if (!m_state->lessonData()) {
        next = new LoadingView;
    } else {
        next = buildLesson(*m_state->lessonData());
    }
    swapCourseContent(m_box, m_content, next);
    restoreCourseScroll(this, m_scroll, scrolled);
}

// Objectives, grammar, tips and exercises lose their heading too when they are empty, while the
// headings for new words and dialogues are always added. The order of the list is the order on the
// page.
QWidget *HskLessonPage::buildLesson(const QJsonObject &lesson)
{
    const Palette &pal = appPalette();
    QList<QWidget *> items;

    auto *titleBox = new QWidget;
    auto *tcol = new QVBoxLayout(titleBox);
    tcol->setContentsMargins(0, 4, 0, 0);
    tcol->setSpacing(2);
    QLabel *zh = courseLabel(asText(lesson.value(QStringLiteral("title_zh"))), 24, 900, pal.text, true);
    zh->setObjectName(QStringLiteral("hskLessonTitle"));
    tcol->addWidget(zh);
    const QString uiTitle = hskUiTitle(lesson);
    if (!uiTitle.isEmpty()) {
        QLabel *ui = courseLabel(uiTitle, 14, 500, pal.textMuted);
        ui->setObjectName(QStringLiteral("hskLessonUiTitle"));
        tcol->addWidget(ui);
    }
    items << titleBox;

    // A null result means there is nothing to show for practice, and the list must not receive it.
    if (QWidget *practice
        = lessonPracticeBlock(lesson, hskCourseLook(), [this] { auto run = m_state->startLessonPractice(); }))
        items << practice;

    const QString objectives = asText(lesson.value(QStringLiteral("objectives_en")));
    if (!objectives.isEmpty()) {
        items << courseSectionHeading(hskText(QStringLiteral("objectives")));
        QLabel *o = courseLabel(objectives, 13.5, 500, pal.textSecondary, true);
        o->setProperty("courseRole", QStringLiteral("hskObjectives"));
        items << o;
    }

    items << courseSectionHeading(hskText(QStringLiteral("newWords")));
    for (const auto &group : hskWordGroups(asMapList(lesson.value(QStringLiteral("words"))))) {
        items << hskGroupHeading(hskText(QStringLiteral("text")) + QLatin1Char(' ') + localizeDigits(group.first));
        for (const QJsonObject &w : group.second)
            items << hskWordRow(w);
    }

    items << courseSectionHeading(hskText(QStringLiteral("dialogues")));
    {
        auto *chips = new QWidget;
        auto *row = new QHBoxLayout(chips);
        row->setContentsMargins(0, 0, 0, 4);
        row->setSpacing(8);
        // The chip does not switch its own look. A tap flips the flag in the state, the resulting
        // redraw creates a new chip, and that one reads the new value.
        auto *pinyin = new LevelTag(hskText(QStringLiteral("pinyin")), m_state->showPinyin(), std::nullopt,
            [this] { m_state->setShowPinyin(!m_state->showPinyin()); });
        pinyin->setObjectName(QStringLiteral("hskPinyinChip"));
        auto *translation = new LevelTag(hskText(QStringLiteral("translation")), m_state->showTranslation(),
            std::nullopt, [this] { m_state->setShowTranslation(!m_state->showTranslation()); });
        translation->setObjectName(QStringLiteral("hskTranslationChip"));
        row->addWidget(pinyin);
        row->addWidget(translation);
        row->addStretch();
        items << chips;
    }
    for (const QJsonObject &dialogue : asMapList(lesson.value(QStringLiteral("dialogues")))) {
        items << hskGroupHeading(hskText(QStringLiteral("text")) + QLatin1Char(' ')
            + localizeDigits(asInt(dialogue.value(QStringLiteral("text")))));
        for (const QJsonObject &line : asMapList(dialogue.value(QStringLiteral("lines"))))
            items << hskDialogueLine(line, m_state->showPinyin(), m_state->showTranslation());
    }

    const QList<QJsonObject> grammar = asMapList(lesson.value(QStringLiteral("grammar")));
    if (!grammar.isEmpty()) {
        items << courseSectionHeading(hskText(QStringLiteral("grammar")));
        for (const QJsonObject &note : grammar) {
            auto *inner = new QWidget;
            auto *col = new QVBoxLayout(inner);
            col->setContentsMargins(0, 0, 0, 0);
            col->setSpacing(6);
            col->addWidget(courseLabel(asText(note.value(QStringLiteral("title"))), 14.5, 800, pal.text, true));
            col->addWidget(courseLabel(asText(note.value(QStringLiteral("body"))), 13.5, 500, pal.textSecondary, true));
            auto *card = new AppCard(inner, QMargins(14, 12, 14, 12), 16);
            card->setProperty("hskGrammar", true);
            items << card;
        }
    }

    const QList<QJsonObject> tips = asMapList(lesson.value(QStringLiteral("tips")));
    if (!tips.isEmpty()) {
        items << courseSectionHeading(hskText(QStringLiteral("tips")));
        // The lighter tone is for the dark theme, the darker one for the light theme.
        const QColor amber = pal.isDark ? QColor(0xFFFDE68A) : QColor(0xFF9A5B0B);
        for (const QJsonObject &tip : tips) {
            auto *inner = new QWidget;
            auto *col = new QVBoxLayout(inner);
            col->setContentsMargins(0, 0, 0, 0);
            col->setSpacing(6);
            col->addWidget(courseLabel(asText(tip.value(QStringLiteral("about"))), 14, 800, amber, true));
            col->addWidget(courseLabel(asText(tip.value(QStringLiteral("tip"))), 13.5, 500, pal.textSecondary, true));
            items << new AppCard(inner, QMargins(14, 12, 14, 12), 16);
        }
    }

    const QList<QJsonObject> exercises = asMapList(lesson.value(QStringLiteral("exercises")));
    if (!exercises.isEmpty()) {
        items << courseSectionHeading(hskText(QStringLiteral("exercises")));
        QLabel *note = courseLabel(hskText(QStringLiteral("exNote")), 12.5, 500, pal.textMuted);
        items << note;
        // The position in the list is the key under which buildExercise() keeps the widget and its
        // answers.
        for (int i = 0; i < exercises.size(); ++i)
            items << buildExercise(i, exercises[i]);
    }

    items << lessonNeighbourRow(m_lessonNumber, lastLesson, hskCourseLook(), [this](int n) { moveToLesson(n); });

    auto *list = new PageList(items, 900, QMargins(16, 8, 16, 32), 8, true);
    // Remembered so that the next rebuild() can read how far the user has scrolled.
    m_scroll = list->scrollArea();
    return list;
}

// A playable exercise gets an interactive widget, which is used again as long as its map stays the
// same; anything else is shown as plain text. The card around it is new on each redraw.
QWidget *HskLessonPage::buildExercise(int index, const QJsonObject &exercise)
{
    const Palette &pal = appPalette();
    auto *inner = new QWidget;
    auto *col = new QVBoxLayout(inner);
    col->setContentsMargins(0, 0, 0, 0);
    col->setSpacing(10);
    const QString kind = asText(exercise.value(QStringLiteral("kind")));
    const QString kindKey = QStringLiteral("kind:") + kind;
    // Getting the key back unchanged means there is no text for this kind, and the raw kind is
    // shown. For a kind "abc" the key is "kind:abc", and the label then reads "abc".
    const QString kindText = hskText(kindKey);
    QLabel *kindLabel = courseLabel(kindText == kindKey ? kind : kindText, 14, 800, QColor::fromRgba(courseGreen));
    kindLabel->setObjectName(QStringLiteral("hskExerciseKind"));
    col->addWidget(kindLabel);

    const QJsonValue interactiveValue = exercise.value(QStringLiteral("interactive"));
    const QJsonObject interactive = interactiveValue.toObject();
    QWidget *body = nullptr;
    if (interactiveValue.isObject() && hskExerciseIsPlayable(interactive)) {
        // The QPointer reads null when the widget was destroyed along with earlier content, or
        // when this index is new. The exercise then starts without answers.
        QPointer<QWidget> kept = m_exercises.value(index);
        // The whole map is compared, because a reload may bring a different exercise at the same
        // index, and old answers would not belong to it.
        if (kept && m_exerciseMaps.value(index) == interactive) {
            body = kept;
            // The pinyin switch may have changed since this widget was built. Of the three kinds
            // only the model answers take it; a new one gets it through its constructor.
            if (auto *model = qobject_cast<HskModelExercise *>(body))
                model->setShowPinyin(m_state->showPinyin());
        } else {
            // The outdated widget still sits in the old content, so its deletion is left to the
            // event loop.
            if (kept)
                kept->deleteLater();
            const QString type = asText(interactive.value(QStringLiteral("type")));
            if (type == QLatin1String("choice"))
                body = new HskChoiceExercise(interactive);
            else if (type == QLatin1String("fill"))
                body = new HskFillExercise(interactive);
            else
                body = new HskModelExercise(interactive, m_state->showPinyin());
            m_exercises.insert(index, body);
            m_exerciseMaps.insert(index, interactive);
        }
    } else {
        // The bar separates lines in the plain text: "a|b" is shown on two lines.
        QString text = asText(exercise.value(QStringLiteral("body")));
        text.replace(QLatin1Char('|'), QLatin1Char('\n'));
        QLabel *l = courseLabel(text, 13.5, 500, pal.textSecondary, true);
        l->setObjectName(QStringLiteral("hskExerciseBody"));
        body = l;
    }
    // Adding a kept widget to this layout also takes it out of the old content, so it outlives the
    // swap in rebuild().
    col->addWidget(body);
    // A kept exercise was hidden when it left the old content.
    body->show();
    auto *card = new AppCard(inner, QMargins(14, 12, 14, 14), 16);
    card->setProperty("hskExercise", index);
    return card;
}
