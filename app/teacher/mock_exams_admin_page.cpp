/*
 * Lets a teacher pick a level, then an exam family, and lists the exams of that pair with an
 * editor behind each card. A choice replaces the list state and emits changed, which rebuilds the
 * whole page content; the list state's own changed signal redraws only the list inside it. First
 * loads, retries and the refresh after an editor closes all go through the same load(), which
 * drops replies that are no longer wanted. Shutdown runs from the outside in: the page closes the
 * admin state, which closes its list before itself.
 */
#include "teacher/mock_exams_admin_page.h"

#include "api/api_client.h"
#include "teacher/dash_controls.h"
#include "teacher/listening_editor_page.h"
#include "teacher/speaking_tasks_page.h"
#include "ui/kit/app_button.h"
#include "ui/kit/cards.h"
#include "ui/kit/elements.h"
#include "ui/kit/error_views.h"
#include "ui/kit/flow_layout.h"
#include "ui/kit/kit_style.h"
#include "ui/kit/overlays.h"
#include "ui/learning/course_home/course_badges.h"
#include "ui/texts/text_lookup.h"
#include "ui/theme/palette.h"
#include "ui/values/json_values.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QVBoxLayout>

const QList<MockFamily> &mockFamilies()
{
    // Built once on first use and kept until the program ends, so the pointers mockFamily returns
    // into it stay valid. An empty action means no list is loaded, and an empty opener means no
    // editor can be opened.
    static const QList<MockFamily> families {
        {QStringLiteral("hoeren"), QStringLiteral("Hören"), QStringLiteral("headphones"), QColor(0x22, 0xD3, 0xEE),
            QStringLiteral("listening_admin_list"),
            [](qint64 id) { return static_cast<QWidget *>(new ListeningEditorPage(id)); }},
        {QStringLiteral("lesen"), QStringLiteral("Lesen"), QStringLiteral("menu_book"), QColor(0x22, 0xC5, 0x5E), {}, {}},
        {QStringLiteral("sprechen"), QStringLiteral("Sprechen"), QStringLiteral("mic"), QColor(0x8B, 0x5C, 0xF6),
            QStringLiteral("sprechen_admin_list"),
            [](qint64 id) { return static_cast<QWidget *>(new SpeakingTasksPage(id)); }},
        {QStringLiteral("schreiben"), QStringLiteral("Schreiben"), QStringLiteral("edit"), QColor(0xF5, 0x9E, 0x0B), {}, {}},
    };
    return families;
}

// Gives null for an unknown key, so test the result before using it.
const MockFamily *mockFamily(const QString &key)
{
    for (const MockFamily &f : mockFamilies())
        if (f.key == key)
            return &f;
    return nullptr;
}

// ---------------------------------------------------------------- family list

MockFamilyPageState::MockFamilyPageState(QString action, QString level, QObject *parent)
    : DashState(parent), m_action(std::move(action)), m_level(std::move(level))
{
}

// The presence of question_count decides, not its value: with question_count 0 and task_count 5
// the result is 0.
qint64 MockFamilyPageState::countOf(const QJsonObject &exam)
{
    const QJsonValue count = exam.contains(QStringLiteral("question_count")) ? exam.value(QStringLiteral("question_count"))
                                                                             : exam.value(QStringLiteral("task_count"));
    return asInt(count);
}

QCoro::Task<void> MockFamilyPageState::load()
{
    if (!isTeacher() || isClosed())
        co_return;
    // The state can be deleted while the request is out, so after the await its members are
    // reached only through this guarded pointer.
    QPointer<MockFamilyPageState> self(this);
    const quint64 generation = generationNow();
    // Taken before the request so each reply can be matched to its load. If load 2 starts while
    // load 1 is waiting, the reply to 1 is dropped whenever it arrives.
    const quint64 number = m_loads.next();
    std::optional<QList<QJsonObject>> list;
    std::exception_ptr failure;
    try {
        const QJsonValue data = co_await ApiClient::instance().get(m_action, {{QStringLiteral("level"), m_level}});
        list = asMapList(data);
    } catch (...) {
        failure = std::current_exception();
    }
    // The null test has to come first, since the other two read the object. A dropped reply
    // changes no field and emits nothing.
    if (!self || !self->isLive(generation) || !self->m_loads.isLatest(number))
        co_return;
    if (list) {
        self->rows = list;
        self->loadError = nullptr;
    } else {
        // rows is left alone, so after a failed reload both rows and loadError can be set; rebuild
        // relies on this to keep showing the cards.
        self->loadError = failure;
    }
    Q_EMIT self->changed();
}

MockFamilyPage::MockFamilyPage(const MockFamily &family, MockFamilyPageState *state, QWidget *parent)
    : QWidget(parent), m_family(family), m_state(state)
{
    setObjectName(QStringLiteral("mockFamilyPage"));
    auto *box = new QVBoxLayout(this);
    box->setContentsMargins(0, 8, 0, 0);
    connect(state, &DashState::changed, this, &MockFamilyPage::rebuild);
    // Draws at once because the state may already hold rows or an error, for which no further
    // signal would come.
    rebuild();
}

QCoro::Task<void> MockFamilyPage::openExam(qint64 examId)
{
    if (!m_family.opener)
        co_return;
    // The admin page may rebuild and delete this widget while the editor is open, so only this
    // local pointer, and no member, is used after the await.
    QPointer<MockFamilyPageState> state(m_state);
    co_await pushPage(this, m_family.opener(examId));
    // Still the chosen family and level: show what the editor changed.
    if (state && !state->isClosed())
        co_await state->load();
}

// Replaces the whole body from the current state. The order of the branches matters: an error is
// shown only while there are no rows, then loading, then the empty panel, then the cards.
void MockFamilyPage::rebuild()
{
    // On the first call the pointer is null and the delete does nothing.
    delete m_body.data();
    auto *body = new QWidget;
    auto *col = new QVBoxLayout(body);
    col->setContentsMargins(0, 0, 0, 0);
    col->setSpacing(10);
    const Palette &pal = appPalette();
    MockFamilyPageState *s = m_state.data();
    if (!s) {
    } else if (s->loadError && !s->rows) {
        // The retry holds its own guarded pointer, so pressing it after the state is gone does
        // nothing.
        auto *view = new ErrorView(s->loadError, [s = QPointer<MockFamilyPageState>(s)] {
            if (s)
                auto again = s->load();
        });
        view->setObjectName(QStringLiteral("mockExamsError"));
        col->addWidget(view);
    } else if (!s->rows) {
        auto *loading = new LoadingView(textFor(QStringLiteral("loading")));
        loading->setObjectName(QStringLiteral("mockExamsLoading"));
        col->addWidget(loading);
    } else if (s->rows->isEmpty()) {
        auto *empty = new MessagePanel(QStringLiteral("inbox"), trWeb(QStringLiteral("teacher_mock_exams_none_title")));
        empty->setObjectName(QStringLiteral("mockExamsNone"));
        col->addWidget(empty);
    } else {
        for (const QJsonObject &exam : *s->rows) {
            const qint64 id = asInt(exam.value(QStringLiteral("id")));
            auto *title = new QWidget;
            auto *flow = new FlowLayout(title, 8, 6);
            flow->setContentsMargins(0, 0, 0, 0);
            auto *name = kit::label(asText(exam.value(QStringLiteral("title"))), 14, 800, pal.text);
            name->setTextFormat(Qt::PlainText);
            name->setObjectName(QStringLiteral("mockExamTitle"));
            alignToReadingStart(name);
            flow->addWidget(name);
            if (QWidget *badge = levelBadge(asText(exam.value(QStringLiteral("level")))))
                flow->addWidget(badge);
            auto *count = kit::label(localizeDigits(MockFamilyPageState::countOf(exam)) + QLatin1Char(' ')
                    + trWeb(QStringLiteral("teacher_mock_exams_task_count_suffix")),
                12, 500, pal.textMuted);
            count->setObjectName(QStringLiteral("mockExamCount"));
            // The id is captured by value because the loop's exam reference refers into rows,
            // which a later load replaces.
            auto *card = new HubLinkCard(m_family.icon, m_family.color, title, {count}, [this, id] {
                auto opening = openExam(id);
            });
            card->setObjectName(QStringLiteral("mockExamCard"));
            card->setProperty("examId", id);
            col->addWidget(card);
        }
    }
    layout()->addWidget(body);
    // Remembered so the next rebuild can remove exactly this widget.
    m_body = body;
}

// ---------------------------------------------------------------- admin page state

MockExamsAdminPageState::MockExamsAdminPageState(QObject *parent) : DashState(parent) {}

MockExamsAdminPageState::~MockExamsAdminPageState() { dropList(); }

// Retires the current list, if there is one. It is closed at once but deleted only when control
// returns to the event loop, so widgets still showing it keep a valid pointer until they are
// rebuilt.
void MockExamsAdminPageState::dropList()
{
    if (MockFamilyPageState *old = m_list.data()) {
        old->close();
        old->deleteLater();
    }
    // Cleared by hand because the old object still exists for a moment; familyList() must already
    // report none.
    m_list.clear();
}

void MockExamsAdminPageState::close()
{
    dropList();
    DashState::close();
}

// Choosing the level already chosen also clears the family and its list.
void MockExamsAdminPageState::chooseLevel(const QString &value)
{
    level = value;
    family.reset();
    dropList();
    // Emitted last, because the page rebuilds from level, family and list together and must not
    // see a half-made change.
    Q_EMIT changed();
}

void MockExamsAdminPageState::chooseFamily(const QString &value)
{
    // The level is dereferenced below, so a family without a level is refused.
    if (!level || isClosed())
        return;
    family = value;
    // Choosing the same family again also discards its list and loads a new one.
    dropList();
    const MockFamily *f = mockFamily(value);
    // For lesen and schreiben the action is empty, so the family is stored but there is no list,
    // which buildContent shows as the empty panel.
    if (f && !f->action.isEmpty()) {
        m_list = new MockFamilyPageState(f->action, *level, this);
        // A QCoro task starts running at once and goes on after its handle is destroyed, so the
        // unused variable does not cancel the load.
        auto loading = m_list->load();
    }
    Q_EMIT changed();
}

// ---------------------------------------------------------------- admin page

MockExamsAdminPage::MockExamsAdminPage(QWidget *parent) : DashPage(parent), m_state(new MockExamsAdminPageState(this))
{
    setObjectName(QStringLiteral("mockExamsAdminPage"));
    m_state->setContext(this);
    connect(m_state, &DashState::changed, this, &DashPage::rebuild);
}

// Runs before Qt deletes the child objects, so the state still exists here and is closed ahead of
// its own destruction.
MockExamsAdminPage::~MockExamsAdminPage() { m_state->close(); }

void MockExamsAdminPage::startLoads()
{
    // Reloads into the existing list state, so rows already shown stay until the new reply is
    // applied.
    if (MockFamilyPageState *list = m_state->familyList())
        auto loading = list->load();
}

QString MockExamsAdminPage::pageTitle() const { return trWeb(QStringLiteral("teacher_mock_exams_heading")); }

QWidget *MockExamsAdminPage::buildContent()
{
    const MockExamsAdminPageState &s = *m_state;
    QList<QWidget *> items;
    items << captionText(trWeb(QStringLiteral("teacher_mock_exams_subtitle")));

    auto *levels = new QWidget;
    levels->setObjectName(QStringLiteral("mockLevels"));
    auto *levelRow = new QHBoxLayout(levels);
    levelRow->setContentsMargins(0, 12, 0, 12);
    levelRow->setSpacing(8);
    for (const char *code : {"A1", "A2", "B1", "B2", "C1"}) {
        const QString level = QString::fromLatin1(code);
        // An optional without a value equals no text, so before the first choice no button is
        // marked as chosen.
        const bool chosen = s.level == level;
        auto *button = new AppButton(level, [this, level] { m_state->chooseLevel(level); },
            chosen ? BtnKind::primary : BtnKind::secondary);
        button->setExpand(true);
        button->setObjectName(QStringLiteral("mockLevel_") + level);
        button->setProperty("chosen", chosen);
        levelRow->addWidget(button, 1);
    }
    items << levels;

    if (s.level) {
        QList<QWidget *> buttons;
        for (const MockFamily &f : mockFamilies()) {
            const bool chosen = s.family == f.key;
            const QString key = f.key;
            auto *button = new AppButton(f.label, [this, key] { m_state->chooseFamily(key); },
                chosen ? BtnKind::primary : BtnKind::secondary);
            button->setIconName(f.icon);
            button->setExpand(true);
            button->setObjectName(QStringLiteral("mockFamily_") + f.key);
            button->setProperty("chosen", chosen);
            buttons << button;
        }
        auto *grid = new TwoColumnGrid(buttons);
        grid->setObjectName(QStringLiteral("mockFamilies"));
        items << grid;
    }

    // The family can only be set after a level, and a new level clears it, so this part disappears
    // until a family is chosen again.
    if (s.level && s.family) {
        if (MockFamilyPageState *list = s.familyList()) {
            // Dereferencing the lookup relies on chooseFamily, which creates a list only for a key
            // that mockFamily has found.
            items << new MockFamilyPage(*mockFamily(*s.family), list);
        } else {
            auto *none = new MessagePanel(QStringLiteral("inbox"), trWeb(QStringLiteral("teacher_mock_exams_none_title")));
            none->setObjectName(QStringLiteral("mockExamsNone"));
            items << none;
        }
    }
    auto *column = dashColumn(items);
    column->setObjectName(QStringLiteral("mockExamsList"));
    return column;
}
