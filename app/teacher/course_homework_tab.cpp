/*
 * Shows a course's homework to its teacher and lets them add, edit and delete it, with a folding
 * analytics section below. The state object holds the list, the texts of the one open edit form,
 * the busy keys and the analytics; the tab draws from it and redraws whenever it emits changed().
 * A tap calls a coroutine of the state, which talks to the server, checks after the wait that its
 * answer still counts, changes the state and emits. A successful save or delete does not patch the
 * list but starts load() again, so the cards follow the server's answer.
 */
#include "teacher/course_homework_tab.h"

#include "api/api_client.h"
#include "teacher/dash_controls.h"
#include "teacher/homework_create_page.h"
#include "teacher/open_review_button.h"
#include "ui/kit/app_bar.h"
#include "ui/kit/avatars.h"
#include "ui/kit/app_button.h"
#include "ui/kit/cards.h"
#include "ui/kit/elements.h"
#include "ui/kit/error_views.h"
#include "ui/kit/flow_layout.h"
#include "ui/kit/height_memo_layout.h"
#include "ui/kit/kept_rows.h"
#include "ui/kit/kit_style.h"
#include "ui/kit/overlays.h"
#include "ui/learning/course_home/course_badges.h"
#include "ui/texts/text_lookup.h"
#include "ui/theme/palette.h"
#include "ui/values/json_values.h"
#include "ui/values/score_band.h"
#include "ui/values/server_time.h"

#include <QFrame>
#include <QGraphicsOpacityEffect>
#include <QHBoxLayout>
#include <QLabel>
#include <QMouseEvent>
#include <QScrollArea>
#include <QTimer>
#include <QVBoxLayout>

namespace {

// A card lists a page of its students' results: a course of hundreds built every row of every card.
constexpr int kHomeworkResultsPage = 40;

QString skillOf(const QJsonObject &item) { return asText(item.value(QStringLiteral("skill"))); }

// The key must be present and not null. What it holds is not looked at, so an empty object counts
// as a quiz too.
bool isQuiz(const QJsonObject &item)
{
    return item.contains(QStringLiteral("quiz")) && !item.value(QStringLiteral("quiz")).isNull();
}

// The exam map of a mock-exam homework; anything that is not a map is no exam.
std::optional<QJsonObject> examOf(const QJsonObject &item)
{
    // A missing key reads as undefined here and takes the same way out as null or a text.
    const QJsonValue exam = item.value(QStringLiteral("exam"));
    if (!exam.isObject())
        return std::nullopt;
    return exam.toObject();
}

// A percentage the server may leave out: a number, or a text holding one.
std::optional<double> percentOf(const QJsonValue &value)
{
    // A missing score must stay apart from a score of 0, hence the optional. The number 72.5 and
    // the text " 72.5 " both give 72.5, while null, an empty text or a word gives nothing.
    if (value.isDouble())
        return value.toDouble();
    if (value.isString()) {
        bool ok = false;
        const double d = value.toString().trimmed().toDouble(&ok);
        if (ok)
            return d;
    }
    return std::nullopt;
}

// A thin rule in the middle of a band of the given height.
QWidget *dividerBand(int height)
{
    auto *band = new QWidget;
    auto *col = new QVBoxLayout(band);
    // The two margins and the 1 px line add up to the full height even when it cannot be halved
    // evenly: for 20 the margins are 9 above and 10 below.
    col->setContentsMargins(0, (height - 1) / 2, 0, height - 1 - (height - 1) / 2);
    auto *line = new QFrame;
    line->setFixedHeight(1);
    line->setStyleSheet(QStringLiteral("background:%1;").arg(appPalette().border.name()));
    col->addWidget(line);
    return band;
}


} // namespace

// The band lookup takes a fraction while the server's scores are percentages, so 85 is passed on
// as 0.85.
QColor scoreColor(double percent) { return scoreBandColour(percent / 100.0); }

// Turns the server's due text into a local date for the card. "2030-05-03" is shown as that very
// day; a text with a time is parsed, moved to the reader's zone and cut to its date, so a moment
// late in the evening can show as the next day further east. A text that cannot be read gives an
// empty string, and buildCard() then leaves the due line out.
QString homeworkDueDateText(const QString &dueAt)
{
    const QString text = dueAt.trimmed();
    // A day alone is the day the teacher set, whatever the zone of the one who reads it.
    const QDate day = QDate::fromString(text, QStringLiteral("yyyy-MM-dd"));
    if (text.size() == 10 && day.isValid())
        return localDateText(day);
    const std::optional<QDateTime> moment = parseServerDateTime(text);
    if (!moment)
        return QString();
    return localDateText(moment->toLocalTime().date());
}

// ---------------------------------------------------------------- state

CourseHomeworkTabState::CourseHomeworkTabState(QJsonObject course_, QObject *parent)
    : DashState(parent), course(std::move(course_))
{
}

// Fetches the homework list and replaces the held one. When a reload fails, the old list stays,
// and rebuild() goes on showing it because it looks at the error only while there is no list.
QCoro::Task<void> CourseHomeworkTabState::load()
{
    if (!isTeacher() || isClosed())
        co_return;
    // The state can be deleted while the request is under way, so after the wait its members are
    // reached through this guarded pointer. The generation and the load number are taken before
    // the wait, to be compared with the current ones after it.
    QPointer<CourseHomeworkTabState> self(this);
    const quint64 generation = generationNow();
    const quint64 number = m_loads.next();
    try {
        const QJsonValue data = co_await ApiClient::instance().get(QStringLiteral("homework_list"),
            {{QStringLiteral("course_id"), courseIdOf(course)}});
        const QList<QJsonObject> list = asMapList(data);
        // With two loads under way the older answer is dropped even if it arrives last, so it
        // cannot put an outdated list over a newer one.
        if (!self || !self->isLive(generation) || !self->m_loads.isLatest(number))
            co_return;
        self->homework = list;
        self->error = nullptr;
    } catch (...) {
        // A failure passes the same test as an answer: the error of an overtaken load must not be
        // stored beside the result of the newer one.
        if (!self || !self->isLive(generation) || !self->m_loads.isLatest(number))
            co_return;
        self->error = std::current_exception();
    }
    Q_EMIT self->changed();
}

// Opens the create page and waits until it closes. The list is loaded again only when the page
// hands back the boolean true; closing it without a result, or with a value of another type,
// leaves the list as it is.
QCoro::Task<void> CourseHomeworkTabState::addHomework()
{
    if (!isTeacher() || isClosed() || !context())
        co_return;
    QPointer<CourseHomeworkTabState> self(this);
    const quint64 generation = generationNow();
    const std::optional<QVariant> result = co_await pushPage(context(), new HomeworkCreatePage(course));
    if (!self || !self->isLive(generation))
        co_return;
    if (result && result->typeId() == QMetaType::Bool && result->toBool())
        auto reloading = self->load();
}

// Copies the homework into the form fields of the state, which buildForm() shows and saveEdit()
// sends. There is one set of fields, so starting on a second homework replaces what was typed for
// the first.
void CourseHomeworkTabState::startEdit(const QJsonObject &item)
{
    title = asText(item.value(QStringLiteral("title")));
    description = asText(item.value(QStringLiteral("description")));
    const QString due = asText(item.value(QStringLiteral("due_at")));
    // The date field works with a day alone, so a longer text is cut to its first ten characters:
    // "2030-05-03T18:00:00" becomes "2030-05-03". Anything shorter leaves the day empty.
    dueDate = due.size() >= 10 ? due.left(10) : QString();
    const QString visible = asText(item.value(QStringLiteral("visible_at")));
    visibleFrom = std::nullopt;
    if (!visible.isEmpty())
        if (const std::optional<QDateTime> at = parseServerDateTime(visible))
            visibleFrom = at->toLocalTime();
    // These flags remember what the homework had before editing. saveEdit() needs them to tell a
    // field the teacher has cleared, which must be sent, from one that was empty all along.
    m_hadDescription = !description.trimmed().isEmpty();
    m_hadDueDate = !dueDate.isEmpty();
    m_hadVisibleFrom = visibleFrom.has_value();
    // Setting the id is what opens the form, and the signal comes last because rebuild() reads all
    // the fields above when it builds the form.
    editId = asInt(item.value(QStringLiteral("id")));
    Q_EMIT changed();
}

// Closes the form without sending anything. The typed texts stay in the fields, but startEdit()
// overwrites them all before a form is shown again.
void CourseHomeworkTabState::cancelEdit()
{
    editId = std::nullopt;
    Q_EMIT changed();
}

// Sends the open form as an update. On success the form closes and the list is loaded again; on
// failure the form stays open with what was typed, so the teacher can try once more.
QCoro::Task<void> CourseHomeworkTabState::saveEdit()
{
    if (!editId || !isTeacher() || isClosed())
        co_return;
    // The id is copied now because editId may be emptied or point to another homework by the time
    // the answer comes.
    const qint64 id = *editId;
    const QString busyKey = QStringLiteral("edit") + QString::number(id);
    // A second press while the first save runs ends here, so the same edit is not posted twice.
    if (busyKeys.contains(busyKey))
        co_return;
    const QString trimmedTitle = title.trimmed();
    // The length is measured after trimming: "ab  " counts as 2 and is refused with a toast before
    // anything becomes busy.
    if (trimmedTitle.size() < 3) {
        showToast(context(), trWeb(QStringLiteral("teacher_dash_toast_enter_homework_title")), true);
        co_return;
    }
    QJsonObject body {{QStringLiteral("homework_id"), id}, {QStringLiteral("title"), trimmedTitle}};
    const QString trimmedDescription = description.trimmed();
    // An empty description is sent only when there was one before, which clears it. If it was
    // blank and still is, the key is left out of the request. The due date below follows the same
    // rule.
    if (!trimmedDescription.isEmpty() || m_hadDescription)
        body.insert(QStringLiteral("description"), trimmedDescription);
    if (!dueDate.isEmpty() || m_hadDueDate)
        body.insert(QStringLiteral("due_at"), dueDate);
    // The publishing time is cleared with an explicit null, unlike the description and due date,
    // which are cleared with an empty text. With no time before and none now, the key is not sent.
    if (visibleFrom)
        body.insert(QStringLiteral("visible_at"), serverDateTimeText(*visibleFrom));
    else if (m_hadVisibleFrom)
        body.insert(QStringLiteral("visible_at"), QJsonValue::Null);
    QPointer<CourseHomeworkTabState> self(this);
    const quint64 generation = generationNow();
    busyKeys.insert(busyKey);
    Q_EMIT changed();
    const ApiQuery query {{QStringLiteral("teacher_id"), currentUserId()}};
    // The body and query go into the lambda as copies, so the request does not depend on this
    // state still being there when it is made.
    const ActionResult result = co_await runWithToast(QPointer<QWidget>(context()), [body, query]() {
        return ApiClient::instance().post(QStringLiteral("homework_update"), body, query);
    }, QStringLiteral("teacher_dash_hw_edit_saved_toast"));
    if (!self || !self->isLive(generation))
        co_return;
    self->busyKeys.remove(busyKey);
    // Only the form this save belongs to is closed. If the teacher has cancelled and opened
    // homework 8 while 7 was being saved, editId is 8 and that form stays.
    if (result.ok && self->editId == id)
        self->editId = std::nullopt;
    // The emit comes before the reload so that the form closes and the button stops loading at
    // once, not only when the new list arrives.
    Q_EMIT self->changed();
    if (result.ok)
        auto reloading = self->load();
}

// Asks for confirmation, deletes the homework and loads the list again. The card stays in place
// until the new list arrives; nothing is taken out of the held list here.
QCoro::Task<void> CourseHomeworkTabState::deleteHomework(qint64 id)
{
    const QString busyKey = QStringLiteral("del") + QString::number(id);
    if (!isTeacher() || isClosed() || busyKeys.contains(busyKey))
        co_return;
    QPointer<CourseHomeworkTabState> self(this);
    const quint64 generation = generationNow();
    const bool confirmed = co_await confirmDialog(context(), trWeb(QStringLiteral("teacher_dash_hw_delete_aria")),
        trWeb(QStringLiteral("teacher_dash_hw_delete_confirm")), true);
    // The busy key is tested a second time because it is set only after the confirmation: another
    // delete of the same homework may have started while this dialog was open. The state may also
    // have gone away in that time.
    if (!confirmed || !self || !self->isLive(generation) || self->busyKeys.contains(busyKey))
        co_return;
    self->busyKeys.insert(busyKey);
    Q_EMIT self->changed();
    const ApiQuery query {{QStringLiteral("teacher_id"), currentUserId()}};
    const QJsonObject body {{QStringLiteral("homework_id"), id}};
    const ActionResult result = co_await runWithToast(QPointer<QWidget>(self->context()), [body, query]() {
        return ApiClient::instance().post(QStringLiteral("homework_delete"), body, query);
    }, QStringLiteral("teacher_dash_hw_delete_toast"));
    if (!self || !self->isLive(generation))
        co_return;
    self->busyKeys.remove(busyKey);
    // The deleted homework may have its edit form open; the id is dropped so that no form stays
    // tied to it.
    if (result.ok && self->editId == id)
        self->editId = std::nullopt;
    Q_EMIT self->changed();
    if (result.ok)
        auto reloading = self->load();
}

// The fold changes and is drawn before any request, so the section opens at once with its loading
// view. Analytics are fetched on the first unfolding and then kept; later unfoldings show the held
// data. Nothing is read from the state after the wait, so no check is needed there.
QCoro::Task<void> CourseHomeworkTabState::toggleAnalytics()
{
    analyticsOpen = !analyticsOpen;
    Q_EMIT changed();
    if (analyticsOpen && !analytics)
        co_await fetchAnalytics();
}

// Loads the course's analytics. It has a load counter of its own, so a reload of the homework list
// does not make a running analytics request outdated, or the other way round.
QCoro::Task<void> CourseHomeworkTabState::fetchAnalytics()
{
    if (!isTeacher() || isClosed())
        co_return;
    QPointer<CourseHomeworkTabState> self(this);
    const quint64 generation = generationNow();
    const quint64 number = m_analyticsLoads.next();
    // The earlier failure is cleared and drawn before the request, so that on a new try the error
    // text gives way to the loading view.
    analyticsFailed = false;
    Q_EMIT changed();
    try {
        const QJsonValue data = co_await ApiClient::instance().get(QStringLiteral("course_homework_analytics"),
            {{QStringLiteral("course_id"), courseIdOf(course)}, {QStringLiteral("teacher_id"), currentUserId()}});
        if (!self || !self->isLive(generation) || !self->m_analyticsLoads.isLatest(number))
            co_return;
        // An answer that is not an object becomes an empty one. It then counts as loaded and is
        // shown as "no data"; left unset, the section would go on showing its loading view.
        self->analytics = data.isObject() ? data.toObject() : QJsonObject();
    } catch (...) {
        if (!self || !self->isLive(generation) || !self->m_analyticsLoads.isLatest(number))
            co_return;
        self->analyticsFailed = true;
    }
    Q_EMIT self->changed();
}

// A tap on the student already selected clears the selection, which closes the details. No request
// is made: the details come from the analytics already held.
void CourseHomeworkTabState::selectStudent(qint64 studentId)
{
    if (selectedStudentId == studentId)
        selectedStudentId = std::nullopt;
    else
        selectedStudentId = studentId;
    Q_EMIT changed();
}

// Looks the selected id up in the current analytics on each call, so the details follow the held
// data. An id that is not in the list gives nothing, and buildAnalytics() then leaves the details
// out.
std::optional<QJsonObject> CourseHomeworkTabState::selectedStudent() const
{
    if (!analytics || !selectedStudentId)
        return std::nullopt;
    for (const QJsonObject &student : asMapItems(analytics->value(QStringLiteral("students"))))
        if (asInt(student.value(QStringLiteral("student_id"))) == *selectedStudentId)
            return student;
    return std::nullopt;
}

// ---------------------------------------------------------------- tab

CourseHomeworkTab::CourseHomeworkTab(const QJsonObject &course, QWidget *parent)
    : CourseTab(course, parent), m_state(new CourseHomeworkTabState(course, this))
{
    setObjectName(QStringLiteral("courseHomeworkTab"));
    // The dialogs, toasts and pages of the state open over this widget, and addHomework() does
    // nothing without it, so it is set before any button exists.
    m_state->setContext(this);
    m_box = new QVBoxLayout(this);
    m_box->setContentsMargins(0, 0, 0, 0);
    m_box->setSpacing(0);
    connect(m_state, &DashState::changed, this, &CourseHomeworkTab::rebuild);
    // The first drawing comes before the load, with neither list nor error yet, and so shows the
    // loading view.
    rebuild();
    auto loading = m_state->load();
}

// The state is a child of the tab and is deleted after this body has run. Closing it first lets a
// coroutine still waiting for an answer see that the state is finished.
CourseHomeworkTab::~CourseHomeworkTab() { m_state->close(); }

// Passes the new course to both holders. Nothing is loaded or redrawn here; the next request reads
// its course id from the new map.
void CourseHomeworkTab::setCourse(const QJsonObject &course)
{
    CourseTab::setCourse(course);
    m_state->course = course;
}

// Describes the whole column again from the state, from top to bottom, and lets the kept rows
// decide what is really built. It runs on each changed() signal, so the order of the add() and
// addGap() calls here is the order on the screen.
void CourseHomeworkTab::rebuild()
{
    CourseHomeworkTabState *s = m_state;
    // The body and its column are made once and reused. Replacing them would throw away the kept
    // rows, which live in that column.
    if (!m_body) {
        m_body = new QWidget;
        m_column = new QVBoxLayout(m_body);
        m_column->setContentsMargins(0, 0, 0, 0);
        m_column->setSpacing(0);
        m_box->addWidget(m_body);
    }
    // A refresh builds only the cards whose homework or marks changed; the rest stay as they are.
    kit::KeptRows &rows = m_rows;
    rows.begin();
    rows.add(rows.row(QByteArrayLiteral("add"), [s] {
        auto *add = new AppButton(trWeb(QStringLiteral("teacher_dash_add_homework_button")),
            [s] { auto adding = s->addHomework(); }, BtnKind::primary);
        add->setIconName(QStringLiteral("add")).setExpand(true);
        add->setObjectName(QStringLiteral("addHomework"));
        return add;
    }));
    rows.addGap(14);
    // The list is tested before the error: once a list has been loaded, a failed refresh does not
    // replace the cards with the error view.
    if (!s->homework) {
        if (s->error) {
            auto *error = new ErrorView(s->error, [s] { auto again = s->load(); });
            error->setObjectName(QStringLiteral("homeworkError"));
            rows.add(error);
        } else {
            auto *loading = new LoadingView(textFor(QStringLiteral("loading")));
            loading->setObjectName(QStringLiteral("homeworkLoading"));
            rows.add(loading);
        }
    } else {
        // Collects the numbers for this drawing only, so that ids no longer in the list drop out
        // when it replaces m_cardVersions below.
        QHash<qint64, std::pair<QJsonObject, quint64>> versions;
        for (const QJsonObject &item : *s->homework) {
            const qint64 id = asInt(item.value(QStringLiteral("id")));
            // The same homework (a shared copy compares at once) keeps its number.
            std::pair<QJsonObject, quint64> version = m_cardVersions.value(id);
            // An id not seen before looks up as an empty object with number 0. The contains() test
            // makes sure that even an empty item gets a number of its own instead of matching that
            // default. If a homework with number 4 comes back with one more result, it takes the
            // next free number, its key changes and its card is built anew.
            if (version.first != item || !m_cardVersions.contains(id))
                version = {item, ++m_nextCardVersion};
            versions.insert(id, version);
            // The edit form shows what is typed: it is built anew like before.
            if (s->editId == id)
                rows.add(buildForm(item));
            else
                rows.add(rows.row(kit::rowKey({QStringLiteral("card"), id, QString::number(version.second),
                                      s->isBusy(QStringLiteral("del"), id), resultsShown(id)}),
                    [this, &item] { return buildCard(item); }));
            // The gap follows each homework, whether it is shown as a card or as the form.
            rows.addGap(10);
        }
        m_cardVersions = versions;
    }
    rows.addGap(10);
    rows.add(rows.row(kit::rowKey({QStringLiteral("analyticsHeader"), s->analyticsOpen}), [this] { return buildAnalyticsHeader(); }));
    if (s->analyticsOpen) {
        rows.addGap(10);
        // The key of the analytics row holds all that buildAnalytics() reads from the state: the
        // data, the failure and the selected student. Whatever else it comes to read must go into
        // this key, or the old section stays on the screen. The same holds for the card key above.
        const QJsonValue chosen = s->selectedStudentId ? QJsonValue(*s->selectedStudentId) : QJsonValue();
        rows.add(rows.row(kit::rowKey({QStringLiteral("analytics"), s->analytics ? QJsonValue(*s->analytics) : QJsonValue(),
                              s->analyticsFailed, chosen}),
            [this] { return buildAnalytics(); }));
    }
    rows.apply(m_column);
    m_body->show();
}

// Lays out avatar, name and a trailing widget, which the row's layout takes over, for both kinds
// of result list. The name takes the free width, so the trailing part sits at the right edge.
// Callers give the row a more exact object name afterwards.
QWidget *CourseHomeworkTab::studentRow(const QJsonObject &result, QWidget *trailing)
{
    const Palette &pal = appPalette();
    auto *rowWidget = new QWidget;
    rowWidget->setObjectName(QStringLiteral("studentResult"));
    auto *row = new QHBoxLayout(rowWidget);
    row->setContentsMargins(0, 6, 0, 0);
    row->setSpacing(8);
    row->addWidget(avatarFromMap(result, 24));
    QString name = asText(result.value(QStringLiteral("name")));
    // Results may carry the name under either key; "name" wins when both are filled.
    if (name.isEmpty())
        name = asText(result.value(QStringLiteral("user_name")));
    auto *label = new ClampedText(name, kit::font(12, 500), pal.text, 2);
    label->setObjectName(QStringLiteral("studentName"));
    row->addWidget(label, 1);
    row->addWidget(trailing);
    return rowWidget;
}

// Builds the card of one homework: title with pills, due date, description and age, then the
// students' results where the kind of homework has them. What it draws must depend only on the
// item and on the values in the card key of rebuild(), since an unchanged key keeps the old card.
QWidget *CourseHomeworkTab::buildCard(const QJsonObject &item)
{
    const qint64 id = asInt(item.value(QStringLiteral("id")));
    if (m_state->editId == id)
        return buildForm(item);
    const Palette &pal = appPalette();
    CourseHomeworkTabState *s = m_state;
    auto *inner = new QWidget;
    auto *col = new kit::HeightMemoVBoxLayout(inner);
    col->setContentsMargins(0, 0, 0, 0);
    col->setSpacing(4);

    auto *top = new QHBoxLayout;
    top->setSpacing(4);
    auto *group = new QWidget;
    auto *flow = new FlowLayout(group, 6, 4);
    flow->setContentsMargins(0, 0, 0, 0);
    auto *title = kit::label(asText(item.value(QStringLiteral("title"))), 13.5, 800, pal.text);
    // The title is typed text. Without this a QLabel would guess the format and could read a title
    // with tags in it as rich text.
    title->setTextFormat(Qt::PlainText);
    title->setObjectName(QStringLiteral("homeworkTitle"));
    flow->addWidget(title);
    const QString skill = skillOf(item);
    // A blank skill and the general one tell the teacher nothing, so they get no pill.
    if (!skill.trimmed().isEmpty() && homeworkSkillName(skill) != QLatin1String("general")) {
        auto *pill = new StatPill(homeworkSkillText(skill), pal.accent2);
        pill->setObjectName(QStringLiteral("skillPill"));
        flow->addWidget(pill);
    }
    if (isQuiz(item)) {
        auto *pill = new StatPill(trWeb(QStringLiteral("teacher_dash_hw_quiz_badge")), pal.accent2);
        pill->setObjectName(QStringLiteral("quizPill"));
        flow->addWidget(pill);
    }
    const std::optional<QJsonObject> exam = examOf(item);
    if (exam) {
        auto *pill = new StatPill(trWeb(QStringLiteral("teacher_dash_hw_exam_badge")) + QStringLiteral(" · ")
                + localizeDigits(asInt(exam->value(QStringLiteral("task_count")))),
            pal.accent);
        pill->setObjectName(QStringLiteral("examPill"));
        flow->addWidget(pill);
    }
    const QJsonValue visible = item.value(QStringLiteral("is_visible"));
    // Only an explicit false marks the homework as scheduled. A missing or null value gives no
    // pill.
    if (visible.isBool() && !visible.toBool()) {
        auto *pill = new StatPill(trWeb(QStringLiteral("teacher_dash_hw_scheduled_badge")), pal.gold);
        pill->setObjectName(QStringLiteral("scheduledPill"));
        flow->addWidget(pill);
    }
    top->addWidget(group, 1);
    auto *edit = new IconButton(QStringLiteral("edit"), trWeb(QStringLiteral("teacher_dash_hw_edit_aria")),
        [s, item] { s->startEdit(item); }, nullptr, 30);
    edit->setIconColor(pal.textMuted);
    edit->setObjectName(QStringLiteral("editHomework"));
    top->addWidget(edit, 0, Qt::AlignTop);
    auto *remove = new IconButton(QStringLiteral("delete"), trWeb(QStringLiteral("teacher_dash_hw_delete_aria")),
        [s, id] { auto deleting = s->deleteHomework(id); }, nullptr, 30);
    remove->setIconColor(pal.textMuted);
    remove->setObjectName(QStringLiteral("deleteHomework"));
    // The busy mark is part of the card key, so the card is built again when a delete starts and
    // when it ends, which switches this button off and on.
    remove->setEnabled(!s->isBusy(QStringLiteral("del"), id));
    top->addWidget(remove, 0, Qt::AlignTop);
    col->addLayout(top);

    if (const QString dueText = homeworkDueDateText(asText(item.value(QStringLiteral("due_at")))); !dueText.isEmpty()) {
        auto *due = captionText(trWeb(QStringLiteral("teacher_dash_due_prefix")) + QLatin1Char(' ') + dueText, pal.gold);
        due->setObjectName(QStringLiteral("homeworkDue"));
        col->addWidget(due);
    }
    const QString description = asText(item.value(QStringLiteral("description")));
    if (!description.isEmpty()) {
        auto *text = new ClampedText(description, kit::font(12, 400), pal.textMuted, 0, 1.45);
        text->setObjectName(QStringLiteral("homeworkDescription"));
        col->addWidget(text);
    }
    auto *created = captionText(timeAgoText(item.value(QStringLiteral("created_at"))));
    created->setObjectName(QStringLiteral("homeworkCreated"));
    col->addWidget(created);

    // The review button is for plain speaking and writing homework. With an exam the button is
    // left out, and the state of each student's review is listed below instead.
    if ((skill == QLatin1String("sprechen") || skill == QLatin1String("schreiben")) && !exam)
        col->addWidget(new OpenReviewButton(id));

    const QJsonValue resultsValue = item.value(QStringLiteral("student_results"));
    // An empty list and no list are different: with an empty one a quiz card says that there are
    // no students, without one the whole results part is left out.
    const bool hasResults = resultsValue.isArray();
    const QList<QJsonObject> allResults = asMapItems(resultsValue);
    // Only the first part of the results gets widgets, while the full count goes to
    // addResultsRow(). Of 95 results the first 40 are built and the button offers the other 55.
    const QList<QJsonObject> results = allResults.mid(0, resultsShown(id));
    const QString examType = exam ? asText(exam->value(QStringLiteral("exam_type"))) : QString();
    // The exam types compared here and below are fixed words of the server, some German and some
    // English, and differ from the skill words above: "writing" here, "schreiben" there. Another
    // type gets no results from its exam.
    if (exam && hasResults && (examType == QLatin1String("sprechen") || examType == QLatin1String("writing"))) {
        col->addWidget(dividerBand(20));
        auto *hint = captionText(trWeb(QStringLiteral("teacher_dash_hw_exam_review_hint")));
        hint->setObjectName(QStringLiteral("examReviewHint"));
        col->addWidget(hint);
        for (const QJsonObject &result : results) {
            const QString status = asText(result.value(QStringLiteral("status")));
            QWidget *trailing = nullptr;
            // A status other than these two, a missing one included, is shown as not submitted, so
            // each row has a trailing widget.
            if (status == QLatin1String("reviewed"))
                trailing = new StatPill(trWeb(QStringLiteral("teacher_dash_hw_review_reviewed_badge")), pal.success);
            else if (status == QLatin1String("submitted"))
                trailing = new StatPill(trWeb(QStringLiteral("teacher_dash_hw_review_submitted_badge")), pal.gold);
            else
                trailing = captionText(trWeb(QStringLiteral("teacher_dash_hw_review_not_submitted")));
            trailing->setObjectName(QStringLiteral("reviewState"));
            QWidget *row = studentRow(result, trailing);
            row->setObjectName(QStringLiteral("examReviewRow"));
            col->addWidget(row);
        }
        addResultsRow(col, id, allResults.size());
    }
    // This part covers what is scored by points: quizzes and the reading and listening exams. It
    // is tested apart from the review part, not as its alternative.
    if (hasResults && (isQuiz(item) || examType == QLatin1String("lesen") || examType == QLatin1String("listening"))) {
        col->addWidget(dividerBand(20));
        if (results.isEmpty()) {
            auto *none = captionText(trWeb(QStringLiteral("teacher_dash_hw_quiz_no_students")));
            none->setObjectName(QStringLiteral("quizNoStudents"));
            col->addWidget(none);
        }
        for (const QJsonObject &result : results) {
            auto *trailing = new QWidget;
            auto *row = new QHBoxLayout(trailing);
            row->setContentsMargins(0, 0, 0, 0);
            row->setSpacing(6);
            auto *attempts = captionText(localizeDigits(asInt(result.value(QStringLiteral("attempts_used")))) + QStringLiteral("×"));
            attempts->setObjectName(QStringLiteral("attemptsUsed"));
            row->addWidget(attempts);
            const QJsonValue best = result.value(QStringLiteral("best_score_percent"));
            // No score means that the student has not tried yet. A best score of 0 is a real
            // result and gets a pill, so the value is tested for being there and not for being
            // zero.
            if (best.isNull() || best.isUndefined()) {
                auto *none = captionText(trWeb(QStringLiteral("teacher_dash_hw_quiz_not_attempted")));
                none->setObjectName(QStringLiteral("notAttempted"));
                row->addWidget(none);
            } else {
                // Whether the student passed is taken from the server and not worked out from the
                // percentage. A missing value counts as failed.
                const bool passed = result.value(QStringLiteral("passed")).toBool();
                auto *pill = new StatPill(percentText(asInt(best)) + QLatin1Char(' ')
                        + trWeb(passed ? QStringLiteral("teacher_dash_hw_quiz_passed") : QStringLiteral("teacher_dash_hw_quiz_failed")),
                    passed ? pal.success : pal.wrong);
                pill->setObjectName(QStringLiteral("bestScore"));
                row->addWidget(pill);
            }
            QWidget *line = studentRow(result, trailing);
            line->setObjectName(QStringLiteral("quizResultRow"));
            col->addWidget(line);
        }
        addResultsRow(col, id, allResults.size());
    }
    auto *card = new AppCard(inner, QMargins(14, 14, 14, 14), 20);
    card->setObjectName(QStringLiteral("homeworkCard"));
    card->setProperty("homeworkId", id);
    return card;
}

// A homework whose button was not tapped has no entry and shows one page. The entries are kept by
// id, so a card opened further stays so after a refresh.
int CourseHomeworkTab::resultsShown(qint64 homeworkId) const
{
    return m_resultsShown.value(homeworkId, kHomeworkResultsPage);
}

// "Show more (n)" under a card's results when some are not shown; a tap shows a page more.
void CourseHomeworkTab::addResultsRow(QVBoxLayout *col, qint64 homeworkId, qsizetype total)
{
    const int shown = resultsShown(homeworkId);
    // This also covers an empty list and the last page: after 40 and 80, a third page gives 120,
    // which is more than 95, and the button is gone.
    if (total <= shown)
        return;
    auto *more = showMoreButton(total - shown, [this, homeworkId] {
        // The new count is part of the card key, so the rebuild that follows makes this card anew
        // and keeps the others.
        m_resultsShown.insert(homeworkId, resultsShown(homeworkId) + kHomeworkResultsPage);
        // Not from inside the button's own press: the card with the button is built anew.
        QTimer::singleShot(0, this, &CourseHomeworkTab::rebuild);
    }, BtnKind::ghost);
    more->setObjectName(QStringLiteral("resultsShowMore"));
    col->addWidget(more);
}

// Builds the edit form from the texts in the state; the item gives only the id. That way a rebuild
// in the middle of typing, such as after a list reload, shows what was typed and not the stored
// homework.
QWidget *CourseHomeworkTab::buildForm(const QJsonObject &item)
{
    CourseHomeworkTabState *s = m_state;
    const qint64 id = asInt(item.value(QStringLiteral("id")));
    auto *inner = new QWidget;
    auto *col = new QVBoxLayout(inner);
    col->setContentsMargins(0, 0, 0, 0);
    col->setSpacing(0);
    // The text is stored on each edit but no changed() is emitted, since that would build the form
    // anew under the cursor. The description field works the same way.
    auto *title = new DashTextField(s->title, trWeb(QStringLiteral("teacher_dash_homework_title_placeholder")), 1,
        [s](const QString &t) { s->title = t; });
    title->setObjectName(QStringLiteral("editTitleField"));
    col->addWidget(title);
    col->addSpacing(10);
    auto *description = new DashTextField(s->description, trWeb(QStringLiteral("teacher_dash_description_placeholder")), 2,
        [s](const QString &t) { s->description = t; });
    description->setObjectName(QStringLiteral("editDescriptionField"));
    col->addWidget(description);
    col->addSpacing(10);
    // A chosen day does emit, unlike typed text, so the form is built again with the new date. The
    // publishing time below does the same.
    auto *due = new DashDateField(trWeb(QStringLiteral("teacher_dash_due_prefix")), s->dueDate,
        [s](const QString &day) {
            s->dueDate = day;
            Q_EMIT s->changed();
        },
        true);
    due->setObjectName(QStringLiteral("editDueField"));
    col->addWidget(due);
    col->addSpacing(10);
    auto *visible = new DashDateTimeField(trWeb(QStringLiteral("teacher_dash_hw_visible_at_label")), s->visibleFrom,
        [s](const std::optional<QDateTime> &at) {
            s->visibleFrom = at;
            Q_EMIT s->changed();
        });
    visible->setObjectName(QStringLiteral("editVisibleField"));
    col->addWidget(visible);
    col->addSpacing(12);
    auto *cancel = new AppButton(textFor(QStringLiteral("cancel")), [s] { s->cancelEdit(); }, BtnKind::secondary);
    cancel->setSmall(true).setExpand(true);
    cancel->setObjectName(QStringLiteral("editCancel"));
    auto *save = new AppButton(textFor(QStringLiteral("save")), [s] { auto saving = s->saveEdit(); }, BtnKind::primary);
    // The loading look follows the busy key that saveEdit() sets and clears, each time with a
    // signal that rebuilds the form.
    save->setSmall(true).setExpand(true).setLoading(s->isBusy(QStringLiteral("edit"), id));
    save->setObjectName(QStringLiteral("editSave"));
    col->addWidget(equalPair(cancel, save));
    auto *card = new AppCard(inner, QMargins(14, 14, 14, 14), 20);
    card->setObjectName(QStringLiteral("homeworkEditCard"));
    card->setProperty("homeworkId", id);
    return card;
}

// The arrow is the one part that changes, which is why the row's key in rebuild() holds nothing
// but the open flag.
QWidget *CourseHomeworkTab::buildAnalyticsHeader()
{
    const Palette &pal = appPalette();
    CourseHomeworkTabState *s = m_state;
    auto *header = new TapRow([s] { auto toggling = s->toggleAnalytics(); });
    header->setObjectName(QStringLiteral("analyticsHeader"));
    auto *row = new QHBoxLayout(header);
    row->setContentsMargins(0, 4, 0, 4);
    row->setSpacing(6);
    auto *icon = new IconView(QStringLiteral("bar_chart"), pal.textMuted, 16);
    icon->setFixedSize(16, 16);
    row->addWidget(icon);
    row->addWidget(kit::label(trWeb(QStringLiteral("teacher_dash_hw_analytics_heading")), 12.5, 800, pal.textMuted), 1);
    auto *fold = new IconView(s->analyticsOpen ? QStringLiteral("expand_less") : QStringLiteral("expand_more"), pal.textMuted, 20);
    fold->setFixedSize(20, 20);
    row->addWidget(fold);
    return header;
}

// Builds the open section in steps and returns early at the first one with nothing more to show:
// not loaded, no homework, no students, no student selected. What was added before that point
// stays visible.
QWidget *CourseHomeworkTab::buildAnalytics()
{
    const Palette &pal = appPalette();
    CourseHomeworkTabState *s = m_state;
    auto *section = new QWidget;
    section->setObjectName(QStringLiteral("analyticsSection"));
    auto *col = new QVBoxLayout(section);
    col->setContentsMargins(0, 0, 0, 0);
    col->setSpacing(0);
    if (!s->analytics) {
        if (s->analyticsFailed) {
            // Folding and unfolding the section asks again.
            auto *failed = captionText(trWeb(QStringLiteral("common_error")));
            failed->setObjectName(QStringLiteral("analyticsFailed"));
            col->addWidget(failed);
        } else {
            auto *loading = new LoadingView(textFor(QStringLiteral("loading")));
            loading->setObjectName(QStringLiteral("analyticsLoading"));
            col->addWidget(loading);
        }
        return section;
    }
    const QJsonObject &data = *s->analytics;
    const QList<QJsonObject> homeworks = asMapItems(data.value(QStringLiteral("homeworks")));
    // Without homework the topics and students are not shown either, even if the answer holds
    // some.
    if (homeworks.isEmpty()) {
        auto *none = captionText(trWeb(QStringLiteral("teacher_dash_hw_analytics_no_data")));
        none->setObjectName(QStringLiteral("analyticsNoData"));
        col->addWidget(none);
        return section;
    }
    col->addWidget(new SectionHeading(trWeb(QStringLiteral("teacher_dash_hw_analytics_by_homework"))));
    for (const QJsonObject &hw : homeworks) {
        auto *label = new QWidget;
        auto *row = new QHBoxLayout(label);
        row->setContentsMargins(0, 0, 0, 0);
        row->setSpacing(8);
        row->addWidget(new ClampedText(asText(hw.value(QStringLiteral("title"))), kit::font(12.5, 700), pal.text, 2), 1);
        // Reads like "3/5 passed": those who passed out of those who tried, not out of the whole
        // course.
        auto *counts = captionText(localizeDigits(asInt(hw.value(QStringLiteral("passed_count")))) + QLatin1Char('/')
            + localizeDigits(asInt(hw.value(QStringLiteral("attempted_count")))) + QLatin1Char(' ')
            + trWeb(QStringLiteral("teacher_dash_hw_quiz_passed")));
        counts->setObjectName(QStringLiteral("analyticsPassed"));
        row->addWidget(counts);
        // The average may be missing, and the bar is given that as an empty value and not as 0.
        auto *bar = new PercentBar(label, percentOf(hw.value(QStringLiteral("avg_score_percent"))), 6);
        bar->setObjectName(QStringLiteral("analyticsHomeworkBar"));
        col->addWidget(bar);
        col->addSpacing(10);
    }
    const QList<QJsonObject> topics = asMapItems(data.value(QStringLiteral("by_category")));
    if (!topics.isEmpty()) {
        col->addSpacing(6);
        col->addWidget(new SectionHeading(trWeb(QStringLiteral("teacher_dash_hw_analytics_by_topic"))));
        for (const QJsonObject &topic : topics) {
            auto *bar = new PercentBar(new ClampedText(localizedName(topic, QStringLiteral("name")), kit::font(12.5, 700), pal.text, 2),
                percentOf(topic.value(QStringLiteral("avg_score_percent"))), 6);
            bar->setObjectName(QStringLiteral("analyticsTopicBar"));
            col->addWidget(bar);
            col->addSpacing(10);
        }
    }
    // The student part is a strip of tiles to pick from, with the details of the picked one below
    // it.
    const QList<QJsonObject> students = asMapItems(data.value(QStringLiteral("students")));
    if (students.isEmpty())
        return section;
    col->addSpacing(6);
    col->addWidget(new SectionHeading(trWeb(QStringLiteral("teacher_dash_hw_analytics_by_student"))));
    auto *strip = new QWidget;
    auto *stripRow = new QHBoxLayout(strip);
    stripRow->setContentsMargins(0, 0, 0, 0);
    stripRow->setSpacing(0);
    for (const QJsonObject &student : students) {
        const qint64 studentId = asInt(student.value(QStringLiteral("student_id")));
        auto *tile = new TapRow([s, studentId] { s->selectStudent(studentId); });
        tile->setObjectName(QStringLiteral("analyticsStudent"));
        tile->setProperty("studentId", studentId);
        auto *tileCol = new QVBoxLayout(tile);
        tileCol->setContentsMargins(6, 0, 6, 0);
        tileCol->setSpacing(3);
        tileCol->addWidget(avatarFromMap(student, 38), 0, Qt::AlignHCenter);
        auto *name = new ClampedText(asText(student.value(QStringLiteral("name"))), kit::font(9.5, 500), pal.textMuted, 2);
        name->setFixedWidth(56);
        tileCol->addWidget(name, 0, Qt::AlignHCenter);
        const bool selected = s->selectedStudentId == studentId;
        tile->setProperty("selected", selected);
        auto *fade = new QGraphicsOpacityEffect(tile);
        // The selected tile is drawn in full and the others at half strength. With no selection
        // all of them are at half.
        fade->setOpacity(selected ? 1.0 : 0.5);
        tile->setGraphicsEffect(fade);
        stripRow->addWidget(tile);
    }
    // Takes up the spare width, so that a few tiles stand together at the left. It works because
    // the scroll area below lets the strip grow to its own width.
    stripRow->addStretch(1);
    auto *scroll = new QScrollArea;
    scroll->setObjectName(QStringLiteral("analyticsStrip"));
    scroll->setWidget(strip);
    scroll->setWidgetResizable(true);
    scroll->setFrameShape(QFrame::NoFrame);
    scroll->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    scroll->setFixedHeight(70 + 12);
    scroll->setStyleSheet(QStringLiteral("QScrollArea{background:transparent;} QScrollArea > QWidget > QWidget{background:transparent;}"));
    col->addWidget(scroll);

    // The selection can name a student the analytics do not hold. The strip then stays without
    // details.
    const std::optional<QJsonObject> chosen = s->selectedStudent();
    if (!chosen)
        return section;
    auto *details = new QWidget;
    auto *dcol = new QVBoxLayout(details);
    dcol->setContentsMargins(0, 0, 0, 0);
    dcol->setSpacing(0);
    const std::optional<double> overall = percentOf(chosen->value(QStringLiteral("overall_avg_score_percent")));
    if (overall) {
        auto *row = new QHBoxLayout;
        row->setSpacing(8);
        row->addWidget(captionText(trWeb(QStringLiteral("teacher_dash_hw_analytics_overall_avg"))), 1);
        // The text drops the fraction while the colour is picked from the exact value: 79.6 is
        // written as 79 but coloured as 79.6.
        auto *value = kit::label(percentText(qint64(*overall)), 13, 900, scoreColor(*overall));
        value->setObjectName(QStringLiteral("overallAverage"));
        row->addWidget(value);
        dcol->addLayout(row);
    }
    for (const QJsonObject &topic : asMapItems(chosen->value(QStringLiteral("by_category")))) {
        dcol->addSpacing(8);
        auto *bar = new PercentBar(new ClampedText(localizedName(topic, QStringLiteral("name")), kit::font(12, 700), pal.text, 2),
            percentOf(topic.value(QStringLiteral("avg_score_percent"))), 4);
        bar->setObjectName(QStringLiteral("studentTopicBar"));
        dcol->addWidget(bar);
    }
    dcol->addSpacing(8);
    auto *pills = new QWidget;
    auto *flow = new FlowLayout(pills, 6, 6);
    flow->setContentsMargins(0, 0, 0, 0);
    for (const QJsonObject &hw : asMapItems(chosen->value(QStringLiteral("by_homework")))) {
        // As on the cards, the pass mark comes from the server and a missing one is coloured as
        // failed.
        const bool passed = hw.value(QStringLiteral("passed")).toBool();
        auto *pill = new StatPill(asText(hw.value(QStringLiteral("title"))) + QStringLiteral(": ")
                + percentText(asInt(hw.value(QStringLiteral("best_score_percent")))),
            passed ? pal.success : pal.wrong);
        pill->setObjectName(QStringLiteral("studentHomeworkPill"));
        flow->addWidget(pill);
    }
    dcol->addWidget(pills);
    auto *box = new AppCard(details, QMargins(12, 12, 12, 12), 16);
    box->setColor(pal.surfaceAlt);
    box->setObjectName(QStringLiteral("studentDetails"));
    col->addSpacing(8);
    col->addWidget(box);
    return section;
}
