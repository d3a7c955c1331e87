/*
 * Builds the exam hub, the page of one exam family, and the course mock exams with their units.
 * The hub and the osd family page are menus: their cards hold functions that create the target
 * page on a tap. Other families get a course page, which requests four exam lists at once, filters
 * them by the learner's level and joins them by position into units. That page keeps the units,
 * the chosen term and the selected unit as its state; changing the term or the selection updates
 * that state and redraws the body from it, without a new request.
 */
#include "exams/exam_hub.h"

#include "api/api_client.h"
#include "state/app_state.h"
#include "core/ui_language_state.h"
#include "exams/exam_catalog.h"
#include "exams/exam_history_page.h"
#include "exams/exam_page_parts.h"
#include "ui/values/exam_text.h"
#include "exams/lesen_exam_view.h"
#include "exams/lesen_pages.h"
#include "ui/values/localized_field.h"
#include "exams/vocab_exam_page.h"
#include "exams/writing_exam.h"
#include "home/home_pages.h"
#include "ui/kit/app_button.h"
#include "ui/kit/cards.h"
#include "ui/kit/elements.h"
#include "ui/kit/future_loader.h"
#include "ui/kit/kit_style.h"
#include "ui/kit/menu_rows.h"
#include "ui/kit/small_controls.h"
#include "ui/texts/text_lookup.h"
#include "ui/theme/palette.h"
#include "ui/values/json_values.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QScrollArea>
#include <QVBoxLayout>

namespace {

// Keys for this helper are looked up by examText, those for hubText by textFor. Both take plain
// literals, so the row tables below can store keys as const char pointers.
QString hubExamText(const char *key)
{
    return examText(QLatin1String(key));
}

QString hubText(const char *key)
{
    return textFor(QLatin1String(key));
}

QLabel *sectionTitle(const QString &text)
{
    QLabel *l = kit::label(text, 15, 900, appPalette().text);
    l->setContentsMargins(0, 8, 0, 0);
    return l;
}

// A wide card: icon badge, title over subtitle, forward arrow.
QWidget *wideCard(const QString &icon, const QColor &color, const QString &title, const QString &subtitle,
    std::function<void()> onTap, const QString &name)
{
    // An empty subtitle adds no label, so the title stands alone beside the badge. The object name
    // goes on the tappable wrapper that is returned, not on the inner card.
    const Palette &pal = appPalette();
    auto *inner = new QWidget;
    auto *row = new QHBoxLayout(inner);
    row->setContentsMargins(0, 0, 0, 0);
    row->setSpacing(12);
    row->addWidget(new IconBadge(icon, color, 44), 0, Qt::AlignVCenter);
    auto *texts = new QVBoxLayout;
    texts->setSpacing(2);
    texts->addWidget(examStartLabel(title, 15, 800, pal.text));
    if (!subtitle.isEmpty())
        texts->addWidget(examStartLabel(subtitle, 12.5, 500, pal.textMuted));
    row->addLayout(texts, 1);
    row->addWidget(new IconView(QStringLiteral("chevron_right"), pal.textMuted, 22, true), 0, Qt::AlignVCenter);
    QWidget *card = tappableCard(new AppCard(inner, QMargins(14, 12, 14, 12), 16), std::move(onTap));
    card->setObjectName(name);
    return card;
}

// Wraps a page factory into a tap handler. make runs anew on each tap, so every visit gets a fresh
// page and building the menu creates none. If context is gone by then, neither the factory nor the
// push runs. The optional after is handed on to pushThen.
template <typename Make> std::function<void()> opener(QPointer<QWidget> context, Make make, std::function<void()> after = {})
{
    return [context, make, after] {
        if (context)
            auto run = pushThen(context, make(), after);
    };
}

} // namespace

// ---------------------------------------------------------------- ExamHubPage

namespace {

QWidget *examHubBody()
{
    const Palette &pal = appPalette();
    QVBoxLayout *col = nullptr;
    QScrollArea *scroll = examScrollColumn(&col, QStringLiteral("examHubScroll"));
    // The scroll area is the context of the hub's tap handlers, because the page around it does
    // not exist yet: this body is built as an argument for the base class constructor.
    QPointer<QWidget> ctx(scroll);
    col->addWidget(new PageHeader(hubExamText("exam_hub_title"), hubExamText("exam_hub_sub")));

    auto *noteInner = new QWidget;
    auto *noteRow = new QHBoxLayout(noteInner);
    noteRow->setContentsMargins(0, 0, 0, 0);
    noteRow->setSpacing(10);
    noteRow->addWidget(new IconView(QStringLiteral("wifi_off"), examOpenColor(), 22), 0, Qt::AlignTop);
    noteRow->addWidget(examPlainLabel(hubExamText("exam_hub_offline"), 13, 600, pal.textSecondary), 1);
    auto *note = new AppCard(noteInner, QMargins(14, 12, 14, 12), 14);
    note->setObjectName(QStringLiteral("examHubOffline"));
    note->setColor(kit::blend(kit::alpha(examOpenColor(), 0.10), pal.surface));
    note->setBorderColor(kit::alpha(examOpenColor(), 0.35));
    col->addWidget(note);
    // The visibility is set after the note is in the column, since showing a widget that has no
    // parent would open it as a window of its own.
    note->setVisible(!AppState::instance().online());
    QPointer<QWidget> notePtr(note);
    // The note is the receiver of the connection, so Qt drops the connection when the note is
    // destroyed. The handler reads online() again on each change, whatever part of the state
    // changed.
    QObject::connect(&AppState::instance(), &AppState::changed, note, [notePtr] {
        if (notePtr)
            notePtr->setVisible(!AppState::instance().online());
    });

    col->addWidget(sectionTitle(hubExamText("exam_hub_families")));
    col->addWidget(wideCard(QStringLiteral("military_tech"), QColor(0xFB, 0xBF, 0x24), hubExamText("exam_family_osd"),
        hubExamText("exam_family_osd_sub"), opener(ctx, [] { return new ExamFamilyPage(QStringLiteral("osd")); }),
        QStringLiteral("examFamilyOsd")));
    col->addWidget(wideCard(QStringLiteral("auto_stories"), QColor(0xA7, 0x8B, 0xFA), hubExamText("exam_family_netzwerk_a1"),
        hubExamText("exam_family_netzwerk_sub"), opener(ctx, [] { return new ExamFamilyPage(QStringLiteral("netzwerk_a1")); }),
        QStringLiteral("examFamilyNetzwerk")));

    col->addWidget(sectionTitle(hubExamText("exam_hub_skills")));
    // The text pointers refer to string literals, which live as long as the program, so the rows
    // may be copied freely.
    struct Skill {
        ExamSkill skill;
        const char *title, *sub, *name;
        std::function<QWidget *()> make;
    };
    // The order here is the order of the tiles. The reading, writing and speaking tiles lead to
    // the osd family; the listening page takes no family at all.
    const QList<Skill> skills {
        { ExamSkill::lesen, "exam_lesen_title", "exam_lesen_hub", "examSkillLesen",
            [] { return new LesenListPage(QStringLiteral("osd"), QStringLiteral("lesen")); } },
        { ExamSkill::listening, "exam_listening_title", "exam_listening_hub", "examSkillListening",
            [] { return new ListeningListPage; } },
        { ExamSkill::writing, "exam_writing_title", "exam_writing_hub", "examSkillWriting",
            [] { return new WritingListPage(QStringLiteral("osd")); } },
        { ExamSkill::sprechen, "exam_sprechen_title", "exam_sprechen_hub", "examSkillSprechen",
            [] { return new SprechenListPage(QStringLiteral("osd")); } },
    };
    QList<QWidget *> tiles;
    for (const Skill &s : skills) {
        // The tile gets a copy of s.make through opener, so it does not depend on this local list
        // after the function returns.
        auto *tile = new GridTileCard(examSkillIcon(s.skill), hubExamText(s.title), hubExamText(s.sub), examSkillColor(s.skill),
            opener(ctx, s.make));
        tile->setObjectName(QLatin1String(s.name));
        tiles << tile;
    }
    col->addWidget(new TileGrid(tiles, 2, 4));

    col->addWidget(sectionTitle(hubExamText("exam_hub_more")));
    auto *history = new MenuRow(QStringLiteral("history"), QColor(0xFB, 0x71, 0x85), hubExamText("exam_history_title"),
        hubExamText("exam_history_hub"), opener(ctx, [] { return new ExamHistoryPage; }));
    history->setObjectName(QStringLiteral("examHubHistory"));
    auto *readiness = new MenuRow(QStringLiteral("track_changes"), pal.success, hubExamText("exam_readiness_title"),
        hubExamText("exam_readiness_hub"), opener(ctx, [] { return new ExamReadinessPage; }));
    readiness->setObjectName(QStringLiteral("examHubReadiness"));
    auto *vocab = new MenuRow(QStringLiteral("school"), pal.accent, hubExamText("exam_vocab_title"), hubExamText("exam_vocab_hub"),
        opener(ctx, [] { return new VocabExamPage; }));
    vocab->setObjectName(QStringLiteral("examHubVocab"));
    col->addWidget(new MenuRowCard({ history, readiness, vocab }));
    col->addStretch(1);
    return scroll;
}

} // namespace

ExamHubPage::ExamHubPage(QWidget *parent)
    : ExamPageFrame(examText(QStringLiteral("exam_hub_title")), examHubBody(), parent)
{
    setObjectName(QStringLiteral("examHubPage"));
    // The note was created in examHubBody, which can't reach the members, so it is found by its
    // object name. Renaming it there without changing this line would leave m_offline null.
    m_offline = findChild<QWidget *>(QStringLiteral("examHubOffline"));
}

// ---------------------------------------------------------------- ExamFamilyPage

namespace {

// Every family other than osd gets the netzwerk_a1 title, matching familyBody, which sends every
// other family to the course page.
QString familyTitle(const QString &family)
{
    return textFor(family == QLatin1String("osd") ? QStringLiteral("w_mock_family_osd")
                                                  : QStringLiteral("w_mock_family_netzwerk_a1"));
}

QWidget *familyBody(const QString &family)
{
    // The course page brings its own loader, header and scroll area, so it is returned as the
    // whole body.
    if (family != QLatin1String("osd"))
        return new CourseMockHubPage(family, familyTitle(family));
    const Palette &pal = appPalette();
    QVBoxLayout *col = nullptr;
    QScrollArea *scroll = examScrollColumn(&col, QStringLiteral("examFamilyScroll"));
    QPointer<QWidget> ctx(scroll);
    col->addWidget(new PageHeader(familyTitle(family), hubText("w_mock_hub_subtitle")));
    struct Row {
        ExamSkill skill;
        const char *label, *name;
        std::function<QWidget *()> make;
    };
    // These factories capture the family by value, because they run on a tap, long after the
    // reference parameter has ended. Listening again needs no family.
    const QList<Row> rows {
        { ExamSkill::listening, "w_home_skill_listening", "familyListening", [] { return new ListeningListPage; } },
        { ExamSkill::lesen, "w_home_skill_reading", "familyReading",
            [family] { return new LesenListPage(family, QStringLiteral("lesen")); } },
        { ExamSkill::sprechen, "w_home_skill_speaking", "familySpeaking", [family] { return new SprechenListPage(family); } },
        { ExamSkill::writing, "w_home_skill_writing", "familyWriting", [family] { return new WritingListPage(family); } },
    };
    for (const Row &r : rows) {
        auto *inner = new QWidget;
        auto *row = new QHBoxLayout(inner);
        row->setContentsMargins(0, 0, 0, 0);
        row->setSpacing(12);
        row->addWidget(new IconView(examSkillIcon(r.skill), pal.accent, 24), 0, Qt::AlignVCenter);
        row->addWidget(kit::label(hubText(r.label), 15, 800, pal.text), 1);
        row->addWidget(new IconView(QStringLiteral("chevron_right"), pal.textMuted, 22, true), 0, Qt::AlignVCenter);
        QWidget *card = tappableCard(new AppCard(inner, QMargins(16, 14, 16, 14), 16), opener(ctx, r.make));
        card->setObjectName(QLatin1String(r.name));
        col->addWidget(card);
    }
    col->addStretch(1);
    return scroll;
}

} // namespace

// The order matters: the base class is initialized before the members, so familyTitle and
// familyBody read the family before it is moved into m_family.
ExamFamilyPage::ExamFamilyPage(QString family, QWidget *parent)
    : ExamPageFrame(familyTitle(family), familyBody(family), parent)
    , m_family(std::move(family))
{
    setObjectName(QStringLiteral("examFamilyPage"));
}

// A course unit can show a WritingExamView inside this page, so going back is left to
// leaveWritingPage instead of closing the page directly.
void ExamFamilyPage::backRequested()
{
    auto run = leaveWritingPage(this);
}

// ---------------------------------------------------------------- course units

QJsonObject CourseExamUnit::firstExam() const
{
    // The order sets which exam speaks for the unit: lesen, then grammar, schreiben, sprechen. A
    // unit with just grammar and sprechen is described by its grammar exam; one without exams
    // gives an empty object.
    for (const auto *exam : { &lesen, &grammar, &schreiben, &sprechen }) {
        if (*exam)
            return **exam;
    }
    return {};
}

// The records carry no unit number that is used here; equal positions in the four lists form a
// unit. A gap or a different order in one list therefore shifts its exams to other units.
QList<CourseExamUnit> buildCourseUnits(const CourseExamLists &lists)
{
    // The longest list sets the number of units. With 3 lesen, 2 grammar, 3 schreiben and 1
    // sprechen exams there are three units, and the last one has lesen and schreiben alone.
    const qsizetype count = std::max({ lists.lesen.size(), lists.grammar.size(), lists.schreiben.size(),
        lists.sprechen.size() });
    auto at = [](const QList<QJsonObject> &list, qsizetype i) -> std::optional<QJsonObject> {
        if (i < list.size())
            return list[i];
        return std::nullopt;
    };
    QList<CourseExamUnit> units;
    for (qsizetype i = 0; i < count; ++i) {
        CourseExamUnit unit;
        // Counts from 0 and serves as the unit's identity in selectUnit and in the term cards.
        unit.index = int(i);
        unit.lesen = at(lists.lesen, i);
        unit.grammar = at(lists.grammar, i);
        unit.schreiben = at(lists.schreiben, i);
        unit.sprechen = at(lists.sprechen, i);
        if (!unit.lesen && !unit.grammar && !unit.schreiben && !unit.sprechen)
            continue;
        const QJsonObject first = unit.firstExam();
        // The term is not a field of its own but read from the first exam's descriptions. Both
        // languages are joined and lowered, so a German "Abschlusstest" contains "abschluss" and
        // marks the unit as final. The space keeps the end of one text from forming a word with
        // the start of the other.
        const QString descriptions = (asText(first.value(QStringLiteral("description_en"))) + QLatin1Char(' ')
            + asText(first.value(QStringLiteral("description_de"))))
                                         .toLower();
        unit.final = descriptions.contains(QLatin1String("final")) || descriptions.contains(QLatin1String("abschluss"));
        unit.title = asText(first.value(QStringLiteral("title_de")));
        units << unit;
    }
    return units;
}

// ---------------------------------------------------------------- CourseMockHubPage

namespace {

// One of the four requests; its failure is kept, not thrown, so that all four are awaited.
struct CourseListResult {
    // Stays empty when the request fails.
    QList<QJsonObject> items;
    // Null after a successful request.
    std::exception_ptr failure;
};

// The parameters are taken by value, so they live in the coroutine's frame while the request is
// pending; references to the caller's temporaries would dangle after the first suspension.
QCoro::Task<CourseListResult> courseList(QString action, ApiQuery query)
{
    CourseListResult out;
    try {
        const ApiReply reply = co_await ApiClient::instance().getReply(action, query);
        out.items = asMapItems(reply.data);
    } catch (...) {
        out.failure = std::current_exception();
    }
    co_return out;
}

// Gives either all four lists or an exception, not a partial result: units joined from incomplete
// lists would look as if exams did not exist.
QCoro::Task<CourseExamLists> courseLoad(QString family)
{
    // Read once before any waiting, so all four lists are filtered by the same level even if the
    // learner's level changes during the requests.
    const QString level = AppState::instance().currentLevel();
    // All four are under way before the first is awaited.
    QCoro::Task<CourseListResult> lesen = courseList(QStringLiteral("lesen_quizzes"),
        ApiQuery { { QStringLiteral("family"), family }, { QStringLiteral("section"), QStringLiteral("lesen") } });
    QCoro::Task<CourseListResult> grammar = courseList(QStringLiteral("lesen_quizzes"),
        ApiQuery { { QStringLiteral("family"), family }, { QStringLiteral("section"), QStringLiteral("grammar") } });
    QCoro::Task<CourseListResult> writing
        = courseList(QStringLiteral("writing_exams"), ApiQuery { { QStringLiteral("family"), family } });
    QCoro::Task<CourseListResult> speaking
        = courseList(QStringLiteral("sprechen_exams"), ApiQuery { { QStringLiteral("family"), family } });
    CourseExamLists lists;
    std::exception_ptr failure;
    // The tasks are awaited in a fixed order, whichever finishes first. A failed one contributes
    // an empty list and the others are still awaited.
    CourseListResult one = co_await std::move(lesen);
    failure = one.failure;
    lists.lesen = examItemsOfLevel(one.items, level);
    one = co_await std::move(grammar);
    // Keeps the earliest failure in the order of awaiting: if grammar and speaking both fail, the
    // error of grammar is the one thrown below.
    failure = failure ? failure : one.failure;
    lists.grammar = examItemsOfLevel(one.items, level);
    one = co_await std::move(writing);
    failure = failure ? failure : one.failure;
    lists.schreiben = examItemsOfLevel(one.items, level);
    one = co_await std::move(speaking);
    failure = failure ? failure : one.failure;
    lists.sprechen = examItemsOfLevel(one.items, level);
    if (failure)
        std::rethrow_exception(failure);
    co_return lists;
}

} // namespace

CourseMockHubPage::CourseMockHubPage(QString family, QString title, QWidget *parent)
    : QWidget(parent)
    , m_family(std::move(family))
    , m_title(std::move(title))
{
    setObjectName(QStringLiteral("courseMockHub"));
    auto *lay = new QVBoxLayout(this);
    lay->setContentsMargins(0, 0, 0, 0);
    QPointer<CourseMockHubPage> self(this);
    // The loader keeps this function for later reloads, so it captures a copy of the family
    // instead of the page.
    std::function<QCoro::Task<CourseExamLists>()> load = [family = m_family] { return courseLoad(family); };
    std::function<QWidget *(const CourseExamLists &, std::function<void()>)> build
        = [self](const CourseExamLists &lists, std::function<void()>) -> QWidget * {
        // A load can finish after the page is gone; the builder must still return a widget, so it
        // gives an empty one.
        if (!self)
            return new QWidget;
        return self->buildBody(lists);
    };
    m_loader = makeAsyncLoader<CourseExamLists>(std::move(load), std::move(build));
    lay->addWidget(m_loader);
}

// Runs after each successful load. The units are replaced, but m_final and m_selected stay, so a
// reload redraws the term or unit the learner was looking at.
QWidget *CourseMockHubPage::buildBody(const CourseExamLists &lists)
{
    m_units = buildCourseUnits(lists);
    auto *holder = new QWidget;
    m_bodyHost = new QVBoxLayout(holder);
    m_bodyHost->setContentsMargins(0, 0, 0, 0);
    showBody();
    return holder;
}

// Switching the term also drops the selection, so the list of the new term is shown and not a unit
// of the old one.
void CourseMockHubPage::setFinalTerm(bool final)
{
    m_final = final;
    m_selected.reset();
    showBody();
}

// No value returns to the unit list. m_final is left alone, so the learner lands in the term they
// came from.
void CourseMockHubPage::selectUnit(std::optional<int> index)
{
    m_selected = index;
    showBody();
}

void CourseMockHubPage::showBody()
{
    // Without a host layout there is nothing to draw into; the state set by the callers is kept
    // and buildBody draws it.
    if (!m_bodyHost)
        return;
    examClearLayout(m_bodyHost);
    const Palette &pal = appPalette();
    QVBoxLayout *col = nullptr;
    QScrollArea *scroll = examScrollColumn(&col, QStringLiteral("courseScroll"));
    QPointer<CourseMockHubPage> self(this);
    const CourseExamUnit *unit = nullptr;
    // The selection is stored as an index and looked up on each redraw, because reloading replaces
    // m_units. If the new lists have no such unit, unit stays null and the list appears. The
    // pointer is used within this call alone.
    for (const CourseExamUnit &u : m_units) {
        if (m_selected && u.index == *m_selected)
            unit = &u;
    }
    if (!unit) {
        auto *historyLink = new AppButton(
            hubText("w_lesen_history"),
            [self] {
                if (self)
                    auto run = pushThen(self, new ExamHistoryPage);
            },
            BtnKind::ghost);
        historyLink->setObjectName(QStringLiteral("courseHistory"));
        historyLink->setIconName(QStringLiteral("history")).setSmall(true);
        col->addWidget(new PageHeader(m_title, hubText("w_mock_hub_subtitle_flat"), historyLink));
        // The tab bar works with text values, so the flag travels as "false" and "true" and is
        // turned back into a bool in the handler.
        auto *pills = new PillTabBar(
            { { QStringLiteral("false"), hubText("w_mock_term_midterm") }, { QStringLiteral("true"), hubText("w_mock_term_final") } },
            m_final ? QStringLiteral("true") : QStringLiteral("false"), [self](const QString &value) {
                if (self)
                    self->setFinalTerm(value == QLatin1String("true"));
            });
        pills->setObjectName(QStringLiteral("courseTerms"));
        col->addWidget(pills);
        // Counts the units of the chosen term, so that a term without any shows the empty panel
        // even when the other term has units.
        int shown = 0;
        for (const CourseExamUnit &u : m_units) {
            if (u.final != m_final)
                continue;
            ++shown;
            auto *inner = new QWidget;
            auto *row = new QHBoxLayout(inner);
            row->setContentsMargins(0, 0, 0, 0);
            row->setSpacing(12);
            row->addWidget(new IconView(QStringLiteral("assignment"), pal.accent, 24), 0, Qt::AlignVCenter);
            auto *texts = new QVBoxLayout;
            texts->setSpacing(2);
            texts->addWidget(examStartLabel(u.title, 15, 800, pal.text));
            texts->addWidget(new ClampedText(localizedField(u.firstExam(), uiLanguageCode(), QStringLiteral("description")),
                kit::font(12.5, 500), pal.textMuted, 1));
            row->addLayout(texts, 1);
            row->addWidget(new IconView(QStringLiteral("chevron_right"), pal.textMuted, 22, true), 0, Qt::AlignVCenter);
            // Copied out because the tap comes later, when u may refer to a unit that a reload has
            // replaced.
            const int index = u.index;
            QWidget *card = tappableCard(new AppCard(inner, QMargins(14, 12, 14, 12), 16), [self, index] {
                if (self)
                    self->selectUnit(index);
            });
            card->setObjectName(QStringLiteral("courseUnit"));
            col->addWidget(card);
        }
        if (shown == 0) {
            auto *panel = new MessagePanel(
                QStringLiteral("assignment"), hubText("w_mock_term_empty_title"), hubText("w_mock_term_empty_subtitle"));
            panel->setObjectName(QStringLiteral("courseEmpty"));
            col->addWidget(panel);
        }
    } else {
        auto *backInner = new QWidget;
        auto *backRow = new QHBoxLayout(backInner);
        backRow->setContentsMargins(0, 0, 0, 0);
        backRow->setSpacing(8);
        backRow->addWidget(new IconView(QStringLiteral("arrow_back"), pal.accent, 20, true));
        // The label names the term of the unit itself rather than the chosen tab.
        backRow->addWidget(kit::label(hubText(unit->final ? "w_mock_term_final" : "w_mock_term_midterm"), 14, 800, pal.accent));
        backRow->addStretch(1);
        QWidget *back = tappableCard(new AppCard(backInner, QMargins(10, 8, 10, 8), 12), [self] {
            if (self)
                self->selectUnit(std::nullopt);
        });
        back->setObjectName(QStringLiteral("courseBack"));
        col->addWidget(back);
        const int index = unit->index;
        struct Section {
            const std::optional<QJsonObject> *exam;
            const char *action, *word;
            ExamTermCard::Builder builder;
        };
        // Reading and grammar share the detail action and the builder, since both come from
        // lesen_quizzes and differ by section. Speaking is not in this table: it opens as a page
        // of its own below.
        const QList<Section> sections {
            { &unit->lesen, "lesen_quiz_detail", "lesen", ExamTermCard::lesenBuilder() },
            { &unit->grammar, "lesen_quiz_detail", "grammar", ExamTermCard::lesenBuilder() },
            { &unit->schreiben, "writing_exam_detail", "schreiben",
                [](const QJsonObject &detail, bool fromCache) -> QWidget * {
                    return new WritingExamView(detail, true, fromCache);
                } },
        };
        for (const Section &s : sections) {
            if (!*s.exam)
                continue;
            // Each card gets the action and the id to fetch its exam's detail. For the third
            // unit's grammar exam, the identity set below is "2-grammar", as the index counts from
            // 0.
            auto *term = new ExamTermCard(QLatin1String(s.action), asInt((*s.exam)->value(QStringLiteral("id"))), s.builder);
            // The identity keeps a card from ever showing another unit's exam.
            term->setProperty("termIdentity", QStringLiteral("%1-%2").arg(index).arg(QLatin1String(s.word)));
            col->addWidget(term);
        }
        if (unit->sprechen) {
            const QJsonObject exam = *unit->sprechen;
            auto *inner = new QWidget;
            auto *row = new QHBoxLayout(inner);
            row->setContentsMargins(0, 0, 0, 0);
            row->setSpacing(12);
            row->addWidget(new IconBadge(examSkillIcon(ExamSkill::sprechen), examSkillColor(ExamSkill::sprechen), 44), 0,
                Qt::AlignTop);
            auto *texts = new QVBoxLayout;
            texts->setSpacing(3);
            texts->addWidget(examStartLabel(localizedField(exam, uiLanguageCode()), 15, 800, pal.text));
            texts->addWidget(examStartLabel(hubText("w_mock_term_speaking_cta"), 12.5, 600, pal.accent));
            const QString description = localizedField(exam, uiLanguageCode(), QStringLiteral("description"));
            if (!description.isEmpty())
                texts->addWidget(examStartLabel(description, 12.5, 500, pal.textMuted));
            // A completed exam shows the done pill even if has_active_payment is also set. Just a
            // JSON true counts; a number 1 or the text "true" gives no pill.
            if (exam.value(QStringLiteral("has_completed_before")) == QJsonValue(true)) {
                auto *pill = new StatPill(hubExamText("exam_done"), pal.success, QStringLiteral("check"));
                pill->setObjectName(QStringLiteral("courseSpeakingDone"));
                texts->addWidget(pill, 0, Qt::AlignLeading);
            } else if (exam.value(QStringLiteral("has_active_payment")) == QJsonValue(true)) {
                auto *pill = new StatPill(hubExamText("exam_in_progress"), examOpenColor());
                pill->setObjectName(QStringLiteral("courseSpeakingOpen"));
                texts->addWidget(pill, 0, Qt::AlignLeading);
            }
            row->addLayout(texts, 1);
            row->addWidget(new IconView(QStringLiteral("chevron_right"), pal.textMuted, 22, true), 0, Qt::AlignVCenter);
            const qint64 id = asInt(exam.value(QStringLiteral("id")));
            QWidget *card = tappableCard(new AppCard(inner, QMargins(14, 12, 14, 12), 16), [self, id] {
                if (self)
                    auto run = pushThen(self, new SprechenExamPage(id), [self] {
                        if (self && self->m_loader)
                            self->m_loader->reload();
                    });
            });
            card->setObjectName(QStringLiteral("courseSpeaking"));
            col->addWidget(card);
        }
    }
    col->addStretch(1);
    m_bodyHost->addWidget(scroll);
}
