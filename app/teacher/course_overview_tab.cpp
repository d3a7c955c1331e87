/*
 * Shows a course as either a read-only card or an edit form, with a folding announcements panel
 * below it. Two state objects hold the data and drafts and run the requests; their widgets rebuild
 * from them whenever changed() is emitted, so a rebuild loses nothing that is kept in the state.
 * Button callbacks call the state, which sets its running flag, emits changed(), awaits the server
 * and emits again. After an await, the state checks that it still exists and is live before
 * touching a member. A successful course update ends by awaiting the owner's callback, and fresh
 * course data comes back in through setCourse().
 */
#include "teacher/course_overview_tab.h"

#include "api/api_client.h"
#include "teacher/dash_controls.h"
#include "ui/kit/app_bar.h"
#include "ui/kit/app_button.h"
#include "ui/kit/cards.h"
#include "ui/kit/elements.h"
#include "ui/kit/error_views.h"
#include "ui/kit/flow_layout.h"
#include "ui/kit/kit_style.h"
#include "ui/kit/overlays.h"
#include "ui/texts/text_lookup.h"
#include "ui/theme/palette.h"
#include "ui/values/json_values.h"
#include "ui/values/server_time.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QMouseEvent>
#include <QVBoxLayout>

namespace {

// The match is exact, so a course whose status is missing, not a string or spelled differently
// counts as inactive and is offered activation.
bool courseIsActive(const QJsonObject &course)
{
    return course.value(QStringLiteral("status")).toString() == QLatin1String("active");
}

// A row of two equal buttons, 10 apart.
QWidget *overviewButtonPair(QWidget *a, QWidget *b)
{
    // Both widgets get stretch 1 and so share the width; the layout also makes them children of
    // the row, which deletes them with itself. buildForm() uses it for a pair of text fields too.
    auto *row = new QWidget;
    auto *box = new QHBoxLayout(row);
    box->setContentsMargins(0, 0, 0, 0);
    box->setSpacing(10);
    box->addWidget(a, 1);
    box->addWidget(b, 1);
    return row;
}

// The tappable header of the folding panel.
class AnnouncementsHeader : public QWidget {
public:
    // The open flag only picks the arrow at construction. The header has no way to change it
    // later, because the panel builds a new header on each rebuild.
    AnnouncementsHeader(bool open, std::function<void()> onTap) : m_onTap(std::move(onTap))
    {
        setObjectName(QStringLiteral("announcementsHeader"));
        setCursor(Qt::PointingHandCursor);
        const Palette &pal = appPalette();
        auto *row = new QHBoxLayout(this);
        row->setContentsMargins(0, 0, 0, 0);
        row->setSpacing(6);
        row->addWidget(new IconView(QStringLiteral("campaign"), pal.textMuted, 16));
        row->addWidget(kit::label(trWeb(QStringLiteral("teacher_dash_announcements_heading")), 12.5, 800, pal.textMuted), 1);
        row->addWidget(new IconView(open ? QStringLiteral("expand_less") : QStringLiteral("expand_more"), pal.textMuted, 20));
    }

protected:
    void mouseReleaseEvent(QMouseEvent *e) override
    {
        // Qt sends the release to the widget that was pressed even when the pointer has left it,
        // so the rect test lets the user cancel a tap by dragging away. The null test matters
        // because calling an empty std::function throws.
        if (e->button() == Qt::LeftButton && rect().contains(e->position().toPoint()) && m_onTap)
            m_onTap();
    }

private:
    std::function<void()> m_onTap;
};

} // namespace

// ---------------------------------------------------------------- overview state

CourseOverviewTabState::CourseOverviewTabState(QJsonObject course_, CourseChanged onChange, QObject *parent)
    : DashState(parent), course(std::move(course_)), m_onChange(std::move(onChange))
{
}

// Copies the course into the draft fields, overwriting whatever an earlier, cancelled edit left
// there. The form edits only these drafts, so the course stays as it was until new data arrives.
void CourseOverviewTabState::startEdit()
{
    title = asText(course.value(QStringLiteral("title")));
    description = asText(course.value(QStringLiteral("description")));
    price = asText(course.value(QStringLiteral("price_info")));
    schedule = asText(course.value(QStringLiteral("schedule_text")));
    capacity = asText(course.value(QStringLiteral("capacity")));
    editing = true;
    Q_EMIT changed();
}

void CourseOverviewTabState::cancelEdit()
{
    // The drafts are left as they are, since startEdit() refills them. A save already running is
    // not stopped, and busy stays set until it ends.
    editing = false;
    Q_EMIT changed();
}

// Sends the drafts as a course_update. It does not write them into course: after a success the
// view is back but still reads the old course until setCourse() delivers the new one.
QCoro::Task<void> CourseOverviewTabState::save()
{
    // busy is shared with toggleActive(), so a save and a status change of the same course cannot
    // overlap.
    if (!isTeacher() || isClosed() || busy)
        co_return;
    // The length is taken after trimming: "  ab " counts as 2 and is refused with a toast, while
    // "abc" goes through. Nothing has been marked busy yet, so returning here needs no cleanup.
    if (title.trimmed().size() < 3) {
        if (context())
            showToast(context(), trWeb(QStringLiteral("teacher_dash_toast_enter_course_title")), true);
        co_return;
    }
    // The tab can be destroyed while the request runs. The guarded pointer then turns null, and it
    // must be tested before isLive(), which is a call on the object itself.
    QPointer<CourseOverviewTabState> self(this);
    const quint64 generation = generationNow();
    QJsonObject body {{QStringLiteral("course_id"), courseIdOf(course)},
        {QStringLiteral("title"), title.trimmed()},
        {QStringLiteral("description"), description.trimmed()},
        {QStringLiteral("price_info"), price.trimmed()},
        {QStringLiteral("schedule_text"), schedule.trimmed()}};
    // The other fields are sent even when empty, but a blank capacity is left out of the body.
    // When present it is sent as text, not as a number.
    if (!capacity.trimmed().isEmpty())
        body.insert(QStringLiteral("capacity"), capacity.trimmed());
    const ApiQuery query {{QStringLiteral("teacher_id"), currentUserId()}};
    // Set before the await, so that a second click arriving before the reply stops at the guard
    // above; the signal redraws the button as loading.
    busy = true;
    Q_EMIT changed();
    const ActionResult result = co_await runWithToast(QPointer<QWidget>(context()), [body, query]() {
        return ApiClient::instance().post(QStringLiteral("course_update"), body, query);
    }, QStringLiteral("teacher_dash_toast_course_updated"));
    if (!self || !self->isLive(generation))
        co_return;
    self->busy = false;
    // A failed save leaves the form open with the drafts in it, so the user can try again without
    // retyping.
    if (result)
        self->editing = false;
    Q_EMIT self->changed();
    // Comes last, after the form has closed and busy is cleared, and nothing in the state is
    // touched once this await returns.
    if (result && self->m_onChange)
        co_await self->m_onChange();
}

QCoro::Task<void> CourseOverviewTabState::toggleActive()
{
    if (!isTeacher() || isClosed() || busy)
        co_return;
    QPointer<CourseOverviewTabState> self(this);
    const quint64 generation = generationNow();
    // Read once before the await, so the request and its toast agree even if course is replaced
    // meanwhile. An active course sends archive = true with the deactivated toast; any other
    // status sends archive = false with the activated one.
    const bool active = courseIsActive(course);
    const QJsonObject body {{QStringLiteral("course_id"), courseIdOf(course)}, {QStringLiteral("archive"), active}};
    const ApiQuery query {{QStringLiteral("teacher_id"), currentUserId()}};
    busy = true;
    Q_EMIT changed();
    const ActionResult result = co_await runWithToast(QPointer<QWidget>(context()), [body, query]() {
        return ApiClient::instance().post(QStringLiteral("course_update"), body, query);
    }, active ? QStringLiteral("teacher_dash_toast_course_deactivated") : QStringLiteral("teacher_dash_toast_course_activated"));
    if (!self || !self->isLive(generation))
        co_return;
    self->busy = false;
    Q_EMIT self->changed();
    if (result && self->m_onChange)
        co_await self->m_onChange();
}

// ---------------------------------------------------------------- announcements state

CourseAnnouncementsPanelState::CourseAnnouncementsPanelState(qint64 courseId, QObject *parent)
    : DashState(parent), m_courseId(courseId)
{
}

// The signal goes out before the fetch, so the panel unfolds at once. The task handle is dropped
// on return, but a QCoro coroutine runs on without it.
void CourseAnnouncementsPanelState::toggleOpen()
{
    open = !open;
    Q_EMIT changed();
    // A list never fetched, or whose fetch failed, is fetched on unfolding.
    if (open && !announcements && !loading)
        auto loadingTask = load();
}

void CourseAnnouncementsPanelState::setNotifyEmail(bool on)
{
    notifyEmail = on;
    Q_EMIT changed();
}

// Fetches the list and may overlap with itself, as when send() reloads while the fetch from
// unfolding is still running. Each call takes a number, and only the reply to the newest one is
// applied.
QCoro::Task<void> CourseAnnouncementsPanelState::load()
{
    if (!isTeacher() || isClosed())
        co_return;
    QPointer<CourseAnnouncementsPanelState> self(this);
    const quint64 generation = generationNow();
    const quint64 number = m_loads.next();
    loading = true;
    // Clearing the failure before the signal lets a repeated first fetch show the loading view in
    // place of the old error caption.
    loadFailed = false;
    Q_EMIT changed();
    // Stays unset if the request or the conversion throws. That keeps a failure apart from a
    // successful reply with no announcements, which is a set but empty list.
    std::optional<QList<QJsonObject>> list;
    try {
        const QJsonValue data = co_await ApiClient::instance().get(
            QStringLiteral("course_announcements"), {{QStringLiteral("course_id"), m_courseId}});
        list = asMapList(data);
    } catch (...) {
    }
    // An outdated reply leaves loading alone as well, because the flag now belongs to the newer
    // call, which clears it when it ends.
    if (!self || !self->isLive(generation) || !self->m_loads.isLatest(number))
        co_return;
    self->loading = false;
    if (list)
        self->announcements = list;
    else
        self->loadFailed = true;
    Q_EMIT self->changed();
}

QCoro::Task<void> CourseAnnouncementsPanelState::send()
{
    if (!isTeacher() || isClosed() || busy)
        co_return;
    const QString text = message.trimmed();
    // Counted on the trimmed text, which is also what gets sent: " ok " has 2 characters and is
    // refused.
    if (text.size() < 3) {
        if (context())
            showToast(context(), trWeb(QStringLiteral("teacher_dash_announcement_toast_write")), true);
        co_return;
    }
    QPointer<CourseAnnouncementsPanelState> self(this);
    const quint64 generation = generationNow();
    const QJsonObject body {{QStringLiteral("course_id"), m_courseId}, {QStringLiteral("message"), text},
        {QStringLiteral("notify_email"), notifyEmail}};
    const ApiQuery query {{QStringLiteral("teacher_id"), currentUserId()}};
    busy = true;
    Q_EMIT changed();
    const ActionResult result = co_await runWithToast(QPointer<QWidget>(context()), [body, query]() {
        return ApiClient::instance().post(QStringLiteral("course_announcement_create"), body, query);
    }, QStringLiteral("teacher_dash_announcement_toast_sent"));
    if (!self || !self->isLive(generation))
        co_return;
    self->busy = false;
    // The draft is cleared only on success, and before the signal, so the rebuilt field comes up
    // empty; after a failure the text is still there to send again.
    if (result)
        self->message.clear();
    Q_EMIT self->changed();
    // The new announcement is not added locally; it appears once the reloaded list arrives. busy
    // is already false by then, so the send button does not wait for the reload.
    if (result)
        co_await self->load();
}

// ---------------------------------------------------------------- announcements panel

CourseAnnouncementsPanel::CourseAnnouncementsPanel(qint64 courseId, QWidget *parent)
    : QWidget(parent), m_state(new CourseAnnouncementsPanelState(courseId, this))
{
    // The context must be set before the state can show toasts. The first rebuild() is called by
    // hand because no changed() has been emitted yet.
    setObjectName(QStringLiteral("announcementsPanel"));
    m_state->setContext(this);
    m_box = new QVBoxLayout(this);
    m_box->setContentsMargins(0, 0, 0, 0);
    connect(m_state, &DashState::changed, this, &CourseAnnouncementsPanel::rebuild);
    rebuild();
}

// The state is a child of the panel and is deleted later, by the QObject base destructor, so it is
// still valid to close here.
CourseAnnouncementsPanel::~CourseAnnouncementsPanel() { m_state->close(); }

void CourseAnnouncementsPanel::rebuild()
{
    // A rebuild often starts inside a click handler of the old content, such as the header's tap,
    // so deleting it directly would destroy a widget whose code is still running. Hiding it first
    // takes it out of the layout until the deferred deletion happens.
    if (m_content) {
        m_content->hide();
        m_content->deleteLater();
    }
    const Palette &pal = appPalette();
    CourseAnnouncementsPanelState *s = m_state;
    auto *inner = new QWidget;
    auto *col = new QVBoxLayout(inner);
    col->setContentsMargins(0, 0, 0, 0);
    col->setSpacing(0);
    col->addWidget(new AnnouncementsHeader(s->open, [s] { s->toggleOpen(); }));
    if (s->open) {
        col->addSpacing(10);
        // Typing writes straight to the state without emitting changed(). A signal here would
        // replace the field, and with it the cursor, on each edit. The stored text refills the
        // field when something else causes a rebuild, such as the email checkbox.
        auto *field = new DashTextField(s->message, trWeb(QStringLiteral("teacher_dash_announcement_placeholder")), 2,
            [s](const QString &t) { s->message = t; });
        field->setObjectName(QStringLiteral("announcementField"));
        col->addWidget(field);
        col->addSpacing(4);
        auto *mail = new DashCheckRow(s->notifyEmail, trWeb(QStringLiteral("teacher_dash_homework_notify_email_label")),
            [s](bool on) { s->setNotifyEmail(on); }, QStringLiteral("mail"));
        mail->setObjectName(QStringLiteral("announcementEmail"));
        col->addWidget(mail);
        col->addSpacing(6);
        auto *send = new AppButton(trWeb(QStringLiteral("teacher_dash_announcement_send_button")),
            [s] { auto sending = s->send(); }, BtnKind::primary);
        send->setObjectName(QStringLiteral("announcementSend"));
        send->setSmall(true).setExpand(true).setLoading(s->busy);
        col->addWidget(send);
        col->addSpacing(10);
        // Failure is tested first because the list is also unset after a failed first fetch; in
        // the opposite order the loading view would stay up for good.
        if (s->loadFailed) {
            auto *failed = captionText(uiText("فهرست اعلان‌ها بار نشد. برای تلاش دوباره، پنل را ببند و باز کن.",
                "The announcements could not be loaded. Fold and unfold the panel to try again.",
                "Die Ankündigungen konnten nicht geladen werden. Klappe das Feld zu und wieder auf, um es erneut zu versuchen."),
                pal.wrong);
            failed->setObjectName(QStringLiteral("announcementsFailed"));
            col->addWidget(failed);
        } else if (!s->announcements) {
            auto *loading = new LoadingView(textFor(QStringLiteral("loading")));
            loading->setObjectName(QStringLiteral("announcementsLoading"));
            loading->setFixedHeight(48);
            col->addWidget(loading);
        } else if (s->announcements->isEmpty()) {
            auto *empty = captionText(trWeb(QStringLiteral("teacher_dash_announcement_empty")));
            empty->setObjectName(QStringLiteral("announcementsEmpty"));
            col->addWidget(empty);
        } else {
            for (const QJsonObject &a : *s->announcements) {
                auto *boxInner = new QWidget;
                auto *boxCol = new QVBoxLayout(boxInner);
                boxCol->setContentsMargins(0, 0, 0, 0);
                boxCol->setSpacing(2);
                auto *text = new ClampedText(asText(a.value(QStringLiteral("message"))), kit::font(13, 500), pal.text, 0, 1.5);
                text->setObjectName(QStringLiteral("announcementText"));
                boxCol->addWidget(text);
                boxCol->addWidget(captionText(timeAgoText(a.value(QStringLiteral("created_at")))));
                auto *box = new AppCard(boxInner, QMargins(10, 10, 10, 10), 14);
                box->setColor(pal.surfaceAlt);
                box->setObjectName(QStringLiteral("announcement"));
                col->addWidget(box);
                col->addSpacing(6);
            }
        }
    }
    auto *card = new AppCard(inner, QMargins(14, 14, 14, 14), 22);
    m_content = card;
    m_box->addWidget(card);
    card->show();
}

// ---------------------------------------------------------------- overview tab

CourseOverviewTab::CourseOverviewTab(const QJsonObject &course, CourseChanged onChange, QWidget *parent)
    : CourseTab(course, parent), m_state(new CourseOverviewTabState(course, std::move(onChange), this))
{
    setObjectName(QStringLiteral("courseOverviewTab"));
    m_state->setContext(this);
    auto *col = new QVBoxLayout(this);
    col->setContentsMargins(0, 0, 0, 0);
    col->setSpacing(14);
    // The card has a layout of its own, so a replaced card lands above the panel again instead of
    // being appended below it. The panel is not part of rebuild(), and so keeps its draft and fold
    // state when the card changes.
    m_cardBox = new QVBoxLayout;
    m_cardBox->setContentsMargins(0, 0, 0, 0);
    col->addLayout(m_cardBox);
    m_panel = new CourseAnnouncementsPanel(courseIdOf(course));
    col->addWidget(m_panel);
    connect(m_state, &DashState::changed, this, &CourseOverviewTab::rebuild);
    rebuild();
}

CourseOverviewTab::~CourseOverviewTab() { m_state->close(); }

void CourseOverviewTab::setCourse(const QJsonObject &course)
{
    CourseTab::setCourse(course);
    // The card is built from the state's own copy, so that must be replaced too. Assigning it
    // emits nothing, hence the direct rebuild(). An open form stays open with its drafts, since
    // those are separate from course.
    m_state->course = course;
    rebuild();
}

void CourseOverviewTab::rebuild()
{
    // Same deferred removal as in the panel: the edit, cancel and save buttons sit in the card
    // that their own click replaces.
    if (m_card) {
        m_card->hide();
        m_card->deleteLater();
    }
    QWidget *inner = m_state->editing ? buildForm() : buildView();
    auto *card = new AppCard(inner, QMargins(16, 16, 16, 16), 22);
    card->setObjectName(QStringLiteral("courseOverviewCard"));
    m_card = card;
    m_cardBox->addWidget(card);
    card->show();
}

QWidget *CourseOverviewTab::buildView()
{
    const Palette &pal = appPalette();
    CourseOverviewTabState *s = m_state;
    // This reference is only for use while building. The button callbacks capture the state
    // pointer instead, so they act on whatever course is current when clicked.
    const QJsonObject &course = s->course;
    auto *view = new QWidget;
    auto *col = new QVBoxLayout(view);
    col->setContentsMargins(0, 0, 0, 0);
    col->setSpacing(0);
    const QString description = asText(course.value(QStringLiteral("description")));
    if (!description.isEmpty()) {
        auto *text = new ClampedText(description, kit::font(13.5, 500), pal.textSecondary, 0, 1.6);
        text->setObjectName(QStringLiteral("courseDescription"));
        col->addWidget(text);
    }
    col->addSpacing(8);
    auto *captions = new QWidget;
    auto *flow = new FlowLayout(captions, 14, 4);
    flow->setContentsMargins(0, 0, 0, 0);
    const QString schedule = asText(course.value(QStringLiteral("schedule_text")));
    if (!schedule.isEmpty())
        flow->addWidget(captionText(schedule));
    const QString price = asText(course.value(QStringLiteral("price_info")));
    if (!price.isEmpty())
        flow->addWidget(captionText(price, pal.gold));
    const QJsonValue capacity = course.value(QStringLiteral("capacity"));
    // A missing key reads as undefined and an explicit null as null, so both are tested. A
    // capacity of 0 is still shown; 25 gives the label followed by ": 25" in localized digits.
    if (!capacity.isUndefined() && !capacity.isNull()) {
        auto *cap = captionText(trWeb(QStringLiteral("course_detail_capacity_label")) + QStringLiteral(": ")
            + localizeDigits(asInt(capacity)));
        cap->setObjectName(QStringLiteral("courseCapacity"));
        flow->addWidget(cap);
    }
    col->addWidget(captions);
    col->addSpacing(14);
    auto *edit = new AppButton(trWeb(QStringLiteral("teacher_dash_edit_course_heading")), [s] { s->startEdit(); },
        BtnKind::secondary);
    edit->setIconName(QStringLiteral("edit")).setSmall(true).setExpand(true);
    edit->setObjectName(QStringLiteral("courseEdit"));
    const bool active = courseIsActive(course);
    // Label, icon and colour name the action, not the present status: an active course gets the
    // danger button that deactivates it.
    auto *toggle = new AppButton(trWeb(active ? QStringLiteral("teacher_dash_deactivate_course_aria")
                                              : QStringLiteral("teacher_dash_activate_course_aria")),
        [s] { auto toggling = s->toggleActive(); }, active ? BtnKind::danger : BtnKind::success);
    toggle->setIconName(active ? QStringLiteral("power_settings_new") : QStringLiteral("play_arrow"))
        .setSmall(true)
        .setExpand(true)
        .setLoading(s->busy);
    toggle->setObjectName(QStringLiteral("courseToggleActive"));
    col->addWidget(overviewButtonPair(edit, toggle));
    return view;
}

QWidget *CourseOverviewTab::buildForm()
{
    CourseOverviewTabState *s = m_state;
    auto *form = new QWidget;
    auto *col = new QVBoxLayout(form);
    col->setContentsMargins(0, 0, 0, 0);
    col->setSpacing(10);
    // Builds a field that starts with the draft text and writes edits back through target. The
    // pointer must lead into the state, which outlives the form, and not to a local variable. No
    // signal is emitted, so typing does not rebuild the form.
    auto field = [](const QString &text, const QString &hintKey, int lines, QString *target, const char *name,
                     DashTextField::Options options = {}) {
        auto *f = new DashTextField(text, trWeb(hintKey), lines, [target](const QString &t) { *target = t; }, options);
        f->setObjectName(QString::fromLatin1(name));
        return f;
    };
    col->addWidget(field(s->title, QStringLiteral("teacher_dash_course_title_placeholder"), 1, &s->title, "editTitleField"));
    col->addWidget(field(s->description, QStringLiteral("teacher_dash_description_placeholder"), 2, &s->description,
        "editDescriptionField"));
    col->addWidget(overviewButtonPair(field(s->capacity, QStringLiteral("teacher_dash_capacity_placeholder"), 1, &s->capacity,
                                  "editCapacityField", {.numeric = true}),
        field(s->schedule, QStringLiteral("teacher_dash_schedule_placeholder_short"), 1, &s->schedule, "editScheduleField")));
    col->addWidget(field(s->price, QStringLiteral("teacher_dash_price_placeholder_short"), 1, &s->price, "editPriceField"));
    col->addSpacing(4);
    auto *cancel = new AppButton(textFor(QStringLiteral("cancel")), [s] { s->cancelEdit(); }, BtnKind::secondary);
    cancel->setSmall(true).setExpand(true);
    cancel->setObjectName(QStringLiteral("editCancel"));
    auto *save = new AppButton(textFor(QStringLiteral("save")), [s] { auto saving = s->save(); }, BtnKind::primary);
    // A save emits changed() as it starts, which rebuilds this form from the drafts; that is how
    // the button comes to show as loading.
    save->setSmall(true).setExpand(true).setLoading(s->busy);
    save->setObjectName(QStringLiteral("editSave"));
    col->addWidget(overviewButtonPair(cancel, save));
    return form;
}
