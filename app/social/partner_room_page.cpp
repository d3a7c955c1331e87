/*
 * Shows one speaking-partner room and keeps it current. A LoaderView runs loadRoomStep(), whose
 * returned step stores the record in the state object; the state's changed() signal makes
 * PartnerRoomBody::sync() rebuild the view if something visible differs. Button clicks start
 * coroutines on the state, which ask for confirmation, post to the server and mostly run inside
 * runBusy(), so that the buttons go dead meanwhile. After each wait the coroutines check that the
 * state, the page and the user's session are still the ones they began with. A timer repeats the
 * load as long as the state lives.
 */
#include "social/partner_room_page.h"

#include "api/api_client.h"
#include "api/api_error.h"
#include "api/api_errors.h"
#include "core/detached_task.h"
#include "social/partner_chat.h"
#include "social/partner_dialogs.h"
#include "social/partner_topic_card.h"
#include "social/social_pages.h"
#include "state/app_state.h"
#include "ui/kit/app_button.h"
#include "ui/kit/avatars.h"
#include "ui/kit/cards.h"
#include "ui/kit/elements.h"
#include "ui/kit/flow_layout.h"
#include "ui/kit/future_loader.h"
#include "ui/kit/kit_style.h"
#include "ui/kit/overlays.h"
#include "ui/texts/text_lookup.h"
#include "ui/theme/palette.h"
#include "ui/values/json_values.h"

#include <QCheckBox>
#include <QCoroSignal>
#include <QHBoxLayout>
#include <QJsonDocument>
#include <QLabel>
#include <QPainter>
#include <QScrollArea>
#include <QTimer>
#include <QVBoxLayout>

namespace {

// Forces plain text because QLabel would otherwise guess the format and could render a name that
// contains markup.
QLabel *plainLabel(const QString &text, qreal size, int weight, const QColor &colour, bool wrap = true)
{
    auto *label = kit::label(text, size, weight, colour);
    label->setTextFormat(Qt::PlainText);
    label->setWordWrap(wrap);
    return label;
}

// The empty seat: a thin muted circle with a bold "?".
class WaitingSeat : public QWidget {
public:
    explicit WaitingSeat(int side) : m_side(side) { setFixedSize(side, side); }

protected:
    void paintEvent(QPaintEvent *) override
    {
        const Palette &pal = appPalette();
        QPainter p(this);
        p.setRenderHint(QPainter::Antialiasing);
        p.setPen(QPen(pal.textMuted, 1.2));
        p.setBrush(Qt::NoBrush);
        p.drawEllipse(QRectF(rect()).adjusted(1, 1, -1, -1));
        p.setPen(pal.textMuted);
        // The letter scales with the circle: a side of 48 gives a size of about 17.
        p.setFont(kit::font(m_side * 0.36, 800));
        p.drawText(rect(), Qt::AlignCenter, QStringLiteral("?"));
    }

private:
    int m_side;
};

// A small turning ring while the room waits; still when animations are off.
class WaitSpinner : public QWidget {
public:
    WaitSpinner()
    {
        setObjectName(QStringLiteral("roomWaitSpinner"));
        setFixedSize(28, 28);
        // 12 degrees every 40 ms make a full turn in 30 steps, or 1.2 seconds.
        m_timer.setInterval(40);
        QObject::connect(&m_timer, &QTimer::timeout, this, [this] {
            m_angle = (m_angle + 12) % 360;
            update();
        });
    }

protected:
    // The timer runs only between show and hide, so a hidden spinner causes no repaints.
    void showEvent(QShowEvent *) override
    {
        if (!kit::animationsOff())
            m_timer.start();
    }
    void hideEvent(QHideEvent *) override { m_timer.stop(); }
    void paintEvent(QPaintEvent *) override
    {
        const QColor colour = appPalette().accent;
        QPainter p(this);
        p.setRenderHint(QPainter::Antialiasing);
        const QRectF box = QRectF(rect()).adjusted(3, 3, -3, -3);
        p.setPen(QPen(kit::alpha(colour, 0.2), 3));
        p.drawEllipse(box);
        p.setPen(QPen(colour, 3, Qt::SolidLine, Qt::RoundCap));
        // Qt counts arc angles in sixteenths of a degree, counterclockwise from three o'clock. 90
        // puts the start at the top, subtracting m_angle turns it clockwise, and the negative span
        // draws 100 degrees clockwise from there.
        p.drawArc(box, (90 - m_angle) * 16, -100 * 16);
    }

private:
    QTimer m_timer;
    int m_angle = 0;
};

QWidget *centred(QWidget *w)
{
    auto *box = new QWidget;
    auto *row = new QHBoxLayout(box);
    row->setContentsMargins(0, 0, 0, 0);
    row->addStretch();
    row->addWidget(w);
    row->addStretch();
    return box;
}

} // namespace

QWidget *makeEmptySeat(int side)
{
    return new WaitingSeat(side);
}

// The name is passed apart from the member because the caller may show a substitute for a blank
// one.
QWidget *makePartnerTile(const PartnerRoomMember &member, const QString &shownName, const QColor &colour)
{
    const Palette &pal = appPalette();
    auto *tile = new QWidget;
    tile->setObjectName(QStringLiteral("partnerTile"));
    auto *col = new QVBoxLayout(tile);
    col->setContentsMargins(0, 0, 0, 0);
    col->setSpacing(6);
    // An empty photo address is passed as none, and userId() gives none for ids of 0 or below.
    col->addWidget(centred(new PersonAvatar(shownName,
        member.photoUrl.isEmpty() ? std::nullopt : std::optional<QString>(member.photoUrl), 48, colour, member.avatar,
        member.frame, member.userId())));
    auto *name = plainLabel(shownName, 14, 700, pal.text, false);
    name->setObjectName(QStringLiteral("partnerTileName"));
    name->setAlignment(Qt::AlignCenter);
    // The ignored width keeps a long name from widening its tile, so the two tiles can stay equal
    // halves of the card.
    name->setSizePolicy(QSizePolicy::Ignored, QSizePolicy::Preferred);
    col->addWidget(name);
    auto *pills = new QWidget;
    auto *pl = new QHBoxLayout(pills);
    pl->setContentsMargins(0, 0, 0, 0);
    pl->setSpacing(4);
    pl->addStretch();
    if (!member.level.isEmpty())
        pl->addWidget(new LevelBadge(member.level));
    if (member.rating)
        pl->addWidget(new StatPill(partnerRatingText(*member.rating), pal.gold));
    pl->addStretch();
    col->addWidget(pills);
    return tile;
}

// ---------------------------------------------------------------- state

SpeakingPartnerRoomPageState::SpeakingPartnerRoomPageState(int roomId, QWidget *page)
    : QObject(page), m_roomId(roomId), m_page(page), m_generation(AppState::instance().generation()),
      m_refreshTimer(new QTimer(this))
{
    // Runs in the background too, for as long as the page exists.
    m_refreshTimer->setInterval(kRefreshMs);
    connect(m_refreshTimer, &QTimer::timeout, this, &SpeakingPartnerRoomPageState::tick);
    m_refreshTimer->start();
}

// The test to make after a wait, before touching the page: the page must still exist and the
// session must be the one it was opened in. Behind a QPointer check, since this object can be gone
// as well.
bool SpeakingPartnerRoomPageState::shown() const
{
    return m_page && AppState::instance().isCurrent(m_generation);
}

// Does nothing until the loader's build step has handed over m_reload, and skips a turn while a
// load is running, so slow answers don't pile up.
void SpeakingPartnerRoomPageState::tick()
{
    if (!m_reload || (m_loader && m_loader->isRunning()))
        return;
    m_reload();
}

// Reads the room id before the wait and no member after it, so the object may go away while the
// request runs.
QCoro::Task<QJsonObject> SpeakingPartnerRoomPageState::loadRoom()
{
    const int roomId = m_roomId;
    try {
        const QJsonValue answer = co_await ApiClient::instance().get(
            QStringLiteral("sprechen_partner_state"), ApiQuery { { QStringLiteral("room_id"), roomId } });
        co_return asJsonMapOrEmpty(answer);
    } catch (const ApiError &error) {
        // Only a 403 becomes a normal result, the locked record below; other errors go on to
        // whoever awaits the load.
        if (error.status != 403)
            throw;
    }
    co_return QJsonObject { { "locked", true } };
}

void SpeakingPartnerRoomPageState::applyRecord(const QJsonObject &record)
{
    // A load begun for another user's session is not this page's any more.
    if (!AppState::instance().isCurrent(m_generation))
        return;
    m_record = record;
    Q_EMIT changed();
}

// Starts a reload and completes when it has settled, so that a caller can hold its busy or
// override state until then.
QCoro::Task<void> SpeakingPartnerRoomPageState::reloadAndWait()
{
    QPointer<LoaderView> loader = m_loader;
    if (!loader)
        co_return;
    loader->reload();
    // Waits only while the load is still running: if it had settled inside reload(), the signal
    // would already be past and the wait could last until some later load.
    if (loader && loader->isRunning())
        co_await qCoro(loader.data(), &LoaderView::settled);
}

// Runs an action with the room marked busy, shows its error as a toast and clears the mark. It
// does not refuse a second action itself; that is done by the empty button functions in
// buildView() and by the check in reportPartner(). The action is taken by value so that it lives
// in this coroutine's frame for the whole wait.
QCoro::Task<void> SpeakingPartnerRoomPageState::runBusy(std::function<QCoro::Task<void>()> action)
{
    QPointer<SpeakingPartnerRoomPageState> self(this);
    m_busy = true;
    // Makes sync() rebuild the buttons at once, without their functions, before the action begins.
    Q_EMIT changed();
    try {
        co_await action();
    } catch (...) {
        if (self && self->shown())
            showToast(self->m_page, errorText(std::current_exception()), true);
    }
    // An action that ends early, for example after a declined question, also arrives here, so the
    // buttons come back to life.
    if (!self || !self->shown())
        co_return;
    self->m_busy = false;
    Q_EMIT self->changed();
}

QCoro::Task<void> SpeakingPartnerRoomPageState::closeRoom(PartnerRoom room)
{
    return runBusy([this, room]() { return closeSteps(room); });
}

// Closes in a fixed order: rating, confirmation, request, leaving the page. A refusal or dismissal
// at one step ends the whole sequence. An error from the request leaves through runBusy(), and the
// page stays open.
QCoro::Task<void> SpeakingPartnerRoomPageState::closeSteps(PartnerRoom room)
{
    QPointer<SpeakingPartnerRoomPageState> self(this);
    const bool open = room.isOpen();
    // An open room still waits for a partner, so there is no conversation to rate. In other rooms
    // the rating is a condition for closing, unless the record or this page already has one.
    if (!open && !room.ratingSubmitted && !m_ratedHere) {
        const bool rated = co_await PartnerRatingDialog::run(m_page, m_roomId);
        if (!rated || !self || !self->shown())
            co_return;
        // Remembered here because the room copy may predate the rating: declining the confirmation
        // and pressing close again must not ask for the stars twice.
        self->m_ratedHere = true;
    }
    const bool yes = co_await confirmDialog(self->m_page,
        textFor(open ? QStringLiteral("course_sp_cancel") : QStringLiteral("course_sp_close")),
        textFor(open ? QStringLiteral("course_sp_cancel_ask") : QStringLiteral("course_sp_close_ask")), true);
    if (!yes || !self || !self->shown())
        co_return;
    const int roomId = self->m_roomId;
    co_await ApiClient::instance().post(QStringLiteral("sprechen_partner_close"), QJsonObject { { "room_id", roomId } });
    if (!self || !self->shown())
        co_return;
    if (PageStack *stack = PageStack::of(self->m_page))
        stack->closePage(self->m_page);
}

QCoro::Task<void> SpeakingPartnerRoomPageState::renewCallLink()
{
    return runBusy([this]() { return renewSteps(); });
}

// The link is replaced only after confirmation. An error from the request ends up as a toast in
// runBusy().
QCoro::Task<void> SpeakingPartnerRoomPageState::renewSteps()
{
    QPointer<SpeakingPartnerRoomPageState> self(this);
    const bool yes = co_await confirmDialog(m_page, textFor(QStringLiteral("course_sp_renew")),
        textFor(QStringLiteral("course_sp_renew_ask")));
    if (!yes || !self || !self->shown())
        co_return;
    const int roomId = self->m_roomId;
    co_await ApiClient::instance().post(QStringLiteral("sprechen_partner_renew_call"), QJsonObject { { "room_id", roomId } });
    if (!self || !self->shown())
        co_return;
    showToast(self->m_page, textFor(QStringLiteral("course_sp_renew_ok")));
    // Waiting for the reload keeps the room busy until the record has been fetched again, so the
    // buttons don't come back next to the old link.
    co_await self->reloadAndWait();
}

QCoro::Task<void> SpeakingPartnerRoomPageState::reportPartner(PartnerRoomMember partner)
{
    // Without a real id there is nobody the server could look at.
    if (partner.id <= 0 || m_busy || m_reported)
        co_return;
    QPointer<SpeakingPartnerRoomPageState> self(this);
    // The reason is asked for before runBusy(), so the room is busy only during the request,
    // unlike closeSteps(), whose dialogs run inside it.
    const std::optional<QString> reason = co_await PartnerReportDialog::ask(m_page);
    if (!reason || !self || !self->shown())
        co_return;
    const qint64 userId = partner.id;
    co_await self->runBusy([self, userId, text = *reason]() { return self->sendReport(userId, text); });
}

QCoro::Task<void> SpeakingPartnerRoomPageState::sendReport(qint64 userId, QString reason)
{
    QPointer<SpeakingPartnerRoomPageState> self(this);
    const QJsonObject body { { "user_id", userId }, { "reason", reason }, { "context", "sprechen_partner" },
        { "room_id", m_roomId } };
    co_await ApiClient::instance().post(QStringLiteral("report_user"), body);
    if (!self || !self->shown())
        co_return;
    // Set only after the server took the report, so a failed one can be tried again. From then on
    // reportPartner() returns early and reportButton() shows the done text without a function.
    self->m_reported = true;
    Q_EMIT self->changed();
    showToast(self->m_page, textFor(QStringLiteral("fr_reported")));
}

// Keeps the chosen value as an override while the request and the following reload run. It works
// without runBusy(), so the other buttons stay usable.
QCoro::Task<void> SpeakingPartnerRoomPageState::setNotifyEmail(bool enabled)
{
    QPointer<SpeakingPartnerRoomPageState> self(this);
    m_notifyOverride = enabled;
    Q_EMIT changed();
    const int roomId = m_roomId;
    try {
        co_await ApiClient::instance().post(
            QStringLiteral("sprechen_partner_set_notify_email"), QJsonObject { { "room_id", roomId }, { "enabled", enabled } });
        // The reload has to come before the override is dropped, otherwise the switch could jump
        // back to the old record for a moment.
        if (self && self->shown())
            co_await self->reloadAndWait();
    } catch (...) {
        if (self && self->shown())
            showToast(self->m_page, errorText(std::current_exception()), true);
    }
    if (!self || !self->shown())
        co_return;
    // Also reached after a failure, in which case the record decides again what the switch shows.
    self->m_notifyOverride.reset();
    Q_EMIT self->changed();
}

QCoro::Task<void> SpeakingPartnerRoomPageState::openChat(PartnerRoom room)
{
    if (!m_page)
        co_return;
    // The learner's own id comes from the signed-in record, never from the room's copy of it.
    const qint64 me = AppState::instance().user() ? AppState::instance().user()->id() : 0;
    // The partner map comes from the record as it is now, while the name comes from the room copy
    // the button was built with.
    co_await SpeakingPartnerChat::open(m_page, m_roomId, me, room.partner.name,
        asJsonMapOrEmpty(m_record.value(QStringLiteral("partner"))));
}

// ---------------------------------------------------------------- body

PartnerRoomBody::PartnerRoomBody(SpeakingPartnerRoomPageState *state, QWidget *parent)
    : QWidget(parent), m_state(state)
{
    setObjectName(QStringLiteral("partnerRoomBody"));
    auto *outer = new QVBoxLayout(this);
    outer->setContentsMargins(0, 0, 0, 0);
    auto *column = new QWidget;
    column->setMaximumWidth(760);
    m_column = new QVBoxLayout(column);
    m_column->setContentsMargins(0, 0, 0, 0);
    m_column->setSpacing(12);
    outer->addWidget(centredScrollColumn(column, 16, 12, 16, 32));
    connect(state, &SpeakingPartnerRoomPageState::changed, this, &PartnerRoomBody::sync);
    sync();
}

// Rebuilds the view only when something it shows has changed. Most timed reloads bring the same
// record, and rebuilding for them would replace the widgets under the user's pointer for nothing.
void PartnerRoomBody::sync()
{
    QJsonObject shape = m_state->record();
    // take() removes the topic from the copy only. Topic changes go to the living card through
    // setTopic() and must not cause a rebuild by themselves.
    const QJsonObject topic = asJsonMapOrEmpty(shape.take(QStringLiteral("topic")));
    const PartnerRoom room = PartnerRoom::from(m_state->record());
    // The page's own flags join the comparison under names with an underscore. _hasTopic is among
    // them so that a topic that appears or disappears does cause a rebuild, though its content
    // does not.
    shape.insert(QStringLiteral("_busy"), m_state->isBusy());
    shape.insert(QStringLiteral("_reported"), m_state->isReported());
    shape.insert(QStringLiteral("_notify"), m_state->notifyShown());
    shape.insert(QStringLiteral("_hasTopic"), !topic.isEmpty());
    // QJsonObject keeps its keys sorted, so equal records give equal bytes whatever order the
    // server sent them in.
    const QByteArray signature = QJsonDocument(shape).toJson(QJsonDocument::Compact);
    if (m_topic)
        m_topic->setTopic(topic);
    if (signature == m_signature && m_content)
        return;
    m_signature = signature;
    m_view = room.view();
    // The topic card outlives the rebuild while the joined view stays.
    if (m_topic && (m_view != PartnerRoom::View::joined || topic.isEmpty())) {
        m_topic->deleteLater();
        m_topic = nullptr;
    }
    // Moves the card out of the old view, which would otherwise take it along when it is deleted.
    if (m_topic)
        m_topic->setParent(this);
    if (m_content) {
        m_column->removeWidget(m_content);
        m_content->hide();
        // The old view may hold the very button whose click led here through runBusy(), so it must
        // not be deleted before that click handler has returned.
        m_content->deleteLater();
    }
    m_content = buildView(room);
    m_column->addWidget(m_content);
    // Each rebuild adds a stretch. The second one gives old stretch, view, new stretch, and the
    // loop below removes the first. It runs backwards so that taking an item does not shift the
    // ones still to be visited.
    m_column->addStretch();
    // Only one stretch at the end.
    for (int i = m_column->count() - 2; i >= 0; --i)
        if (m_column->itemAt(i)->spacerItem())
            delete m_column->takeAt(i);
}

// Copies the partner into the click function, so the report concerns the person shown when the
// button was built. An empty function stands in while the room is busy or the partner is already
// reported.
QWidget *PartnerRoomBody::reportButton(const PartnerRoom &room)
{
    auto *state = m_state;
    const PartnerRoomMember partner = room.partner;
    auto *button = new AppButton(
        textFor(state->isReported() ? QStringLiteral("course_sp_report_done") : QStringLiteral("course_sp_report")),
        (state->isBusy() || state->isReported()) ? std::function<void()>()
                                                 : [state, partner] { startDetached(state->reportPartner(partner)); },
        BtnKind::ghost);
    button->setIconName(QStringLiteral("flag")).setExpand(true);
    button->setObjectName(QStringLiteral("roomReport"));
    return button;
}

// Builds a complete new view for the room. Locked and closed rooms return early with a message
// panel; waiting and joined rooms share the people card at the top and the close button at the
// bottom.
QWidget *PartnerRoomBody::buildView(const PartnerRoom &room)
{
    const Palette &pal = appPalette();
    auto *state = m_state;
    auto *view = new QWidget;
    auto *col = new QVBoxLayout(view);
    col->setContentsMargins(0, 0, 0, 0);
    col->setSpacing(12);
    // Climbs to the page at click time, because the view has no parent yet while it is being
    // built.
    const auto pagePop = [view] {
        QWidget *page = view;
        while (page && !qobject_cast<SpeakingPartnerRoomPage *>(page))
            page = page->parentWidget();
        if (PageStack *stack = page ? PageStack::of(page) : nullptr)
            stack->closePage(page);
    };

    if (room.view() == PartnerRoom::View::locked) {
        view->setObjectName(QStringLiteral("roomLocked"));
        col->addWidget(new MessagePanel(QStringLiteral("lock"), textFor(QStringLiteral("course_sp_locked_title")),
            textFor(QStringLiteral("course_sp_locked_sub"))));
        return view;
    }
    if (room.view() == PartnerRoom::View::closed) {
        view->setObjectName(QStringLiteral("roomClosed"));
        auto *actions = new QWidget;
        auto *al = new QVBoxLayout(actions);
        al->setContentsMargins(0, 0, 0, 0);
        al->setSpacing(8);
        // Reporting stays possible after the room has closed, but needs a partner with a real id,
        // as in reportPartner().
        if (!room.partner.isEmpty && room.partner.id > 0)
            al->addWidget(reportButton(room));
        auto *back = new AppButton(textFor(QStringLiteral("course_sp_back")), pagePop, BtnKind::primary);
        back->setObjectName(QStringLiteral("roomBack"));
        back->setExpand(true);
        al->addWidget(back);
        col->addWidget(new MessagePanel(QStringLiteral("meeting_room"), textFor(QStringLiteral("course_sp_closed_title")),
            textFor(QStringLiteral("course_sp_closed_sub")), actions));
        return view;
    }

    // People card: the learner, a dash, the partner or the empty seat; equal halves.
    auto *people = new QWidget;
    auto *pr = new QHBoxLayout(people);
    pr->setContentsMargins(0, 0, 0, 0);
    // A name of blanks alone counts as missing and is replaced by the text for the learner.
    const QString youName = room.you.name.trimmed().isEmpty() ? textFor(QStringLiteral("course_sp_you")) : room.you.name;
    auto *youTile = makePartnerTile(room.you, youName, pal.accent);
    youTile->setObjectName(QStringLiteral("roomYou"));
    // The stretch of 1 here and on the partner's side, with the dash at 0, gives both sides the
    // same share of the width.
    pr->addWidget(youTile, 1);
    pr->addWidget(new IconView(QStringLiteral("remove"), pal.textMuted, 22));
    if (!room.partner.isEmpty) {
        auto *partnerTile = makePartnerTile(room.partner, room.partner.name, pal.accent2);
        partnerTile->setObjectName(QStringLiteral("roomPartner"));
        pr->addWidget(partnerTile, 1);
    } else {
        auto *seat = new QWidget;
        seat->setObjectName(QStringLiteral("roomSeat"));
        auto *sl = new QVBoxLayout(seat);
        sl->setContentsMargins(0, 0, 0, 0);
        sl->setSpacing(6);
        sl->addWidget(centred(new WaitingSeat(48)));
        auto *w = plainLabel(textFor(QStringLiteral("course_sp_waiting_label")), 13, 600, pal.textMuted);
        w->setAlignment(Qt::AlignCenter);
        sl->addWidget(w);
        pr->addWidget(seat, 1);
    }
    col->addWidget(new AppCard(people));

    if (room.view() == PartnerRoom::View::waiting) {
        view->setObjectName(QStringLiteral("roomWaiting"));
        auto *wait = new QWidget;
        auto *wl = new QVBoxLayout(wait);
        wl->setContentsMargins(0, 0, 0, 0);
        wl->setSpacing(8);
        wl->addWidget(centred(new WaitSpinner));
        auto *t = plainLabel(textFor(QStringLiteral("course_sp_wait_title")), 15, 800, pal.text);
        t->setAlignment(Qt::AlignCenter);
        wl->addWidget(t);
        auto *s = plainLabel(textFor(QStringLiteral("course_sp_wait_sub")), 13, 400, pal.textSecondary);
        s->setAlignment(Qt::AlignCenter);
        wl->addWidget(s);
        col->addWidget(new AppCard(wait));
        auto *notice = plainLabel(textFor(QStringLiteral("course_sp_wait_notice")), 13, 600, pal.gold);
        notice->setAlignment(Qt::AlignCenter);
        col->addWidget(new AppCard(notice));
        // The switch for e-mail notices is offered only to the person who created the room.
        if (room.isCreator) {
            auto *row = new QWidget;
            auto *rl = new QHBoxLayout(row);
            rl->setContentsMargins(0, 0, 0, 0);
            rl->setSpacing(10);
            rl->addWidget(new IconView(QStringLiteral("mail"), pal.textSecondary, 20));
            rl->addWidget(plainLabel(textFor(QStringLiteral("course_sp_notify")), 13.5, 500, pal.text), 1);
            auto *toggle = new QCheckBox;
            toggle->setObjectName(QStringLiteral("roomNotify"));
            // Set before the signal is connected, so building the view does not send the setting
            // back to the server.
            toggle->setChecked(state->notifyShown());
            toggle->setCursor(Qt::PointingHandCursor);
            // Queued because setNotifyEmail() emits changed(), which can rebuild the view and
            // discard this very checkbox; its own signal handling has to be over by then.
            QObject::connect(toggle, &QCheckBox::toggled, state, [state](bool on) {
                startDetached(state->setNotifyEmail(on));
            }, Qt::QueuedConnection);
            rl->addWidget(toggle);
            col->addWidget(new AppCard(row));
        }
    } else {
        view->setObjectName(QStringLiteral("roomJoined"));
        auto *joined = new QWidget;
        auto *jl = new QVBoxLayout(joined);
        jl->setContentsMargins(0, 0, 0, 0);
        jl->setSpacing(10);
        auto *title = plainLabel(textFor(QStringLiteral("course_sp_joined")), 16, 800, pal.success);
        title->setAlignment(Qt::AlignCenter);
        jl->addWidget(title);
        if (!room.meetUrl.isEmpty()) {
            // The guard lets the click function skip the call if the view is gone.
            QPointer<QWidget> context(view);
            const QString url = room.meetUrl;
            auto *call = new AppButton(textFor(QStringLiteral("course_sp_join_call")), [context, url] {
                if (context)
                    startDetached(openLinkExternally(context, url));
            });
            call->setIconName(QStringLiteral("videocam")).setExpand(true);
            call->setObjectName(QStringLiteral("roomJoinCall"));
            jl->addWidget(call);
            auto *note = plainLabel(textFor(QStringLiteral("course_sp_meet_note")), 11.5, 400, pal.textMuted);
            note->setObjectName(QStringLiteral("roomMeetNote"));
            note->setAlignment(Qt::AlignCenter);
            jl->addWidget(note);
        }
        QString chatLabel = textFor(QStringLiteral("course_sp_chat_open"));
        // With 3 unread messages " (3)" is appended; with 0 the label stays bare.
        if (room.unreadChatCount >= 1)
            chatLabel += QStringLiteral(" (") + QString::number(room.unreadChatCount) + QStringLiteral(")");
        auto *chat = new AppButton(chatLabel, [state, room] { startDetached(state->openChat(room)); }, BtnKind::ghost);
        chat->setIconName(QStringLiteral("chat")).setExpand(true);
        chat->setObjectName(QStringLiteral("roomChat"));
        jl->addWidget(chat);
        if (room.partner.id > 0)
            jl->addWidget(reportButton(room));
        // Like closing, renewing has no function while another action runs, so a click then does
        // nothing.
        auto *renew = new AppButton(textFor(QStringLiteral("course_sp_renew")),
            state->isBusy() ? std::function<void()>() : [state] { startDetached(state->renewCallLink()); },
            BtnKind::ghost);
        renew->setSmall(true).setIconName(QStringLiteral("refresh"));
        renew->setObjectName(QStringLiteral("roomRenew"));
        jl->addWidget(renew);
        col->addWidget(new AppCard(joined));
        if (!room.topic.isEmpty()) {
            // A card kept by sync() is used again and has already received the current topic
            // there; a new one is made only when none is left.
            if (!m_topic)
                m_topic = new PartnerTopicCard(room.topic);
            col->addWidget(m_topic);
            // Needed for a kept card, since setParent() in sync() has hidden it.
            m_topic->show();
        }
    }

    // One button for both views: an open room is cancelled, a joined one closed. The copied room
    // tells closeSteps() which of the two applies.
    auto *close = new AppButton(textFor(room.isOpen() ? QStringLiteral("course_sp_cancel") : QStringLiteral("course_sp_close")),
        state->isBusy() ? std::function<void()>() : [state, room] { startDetached(state->closeRoom(room)); },
        BtnKind::ghost);
    close->setIconName(QStringLiteral("meeting_room")).setExpand(true);
    close->setObjectName(QStringLiteral("roomClose"));
    col->addWidget(close);
    return view;
}

// ---------------------------------------------------------------- page

namespace {
// One load of the room; its result lands only through the returned step, which the loader runs
// for its latest run alone.
QCoro::Task<std::function<void()>> loadRoomStep(QPointer<SpeakingPartnerRoomPageState> state)
{
    // An empty step means that there is nothing left to store.
    if (!state)
        co_return std::function<void()>();
    const QJsonObject record = co_await state->loadRoom();
    // The state is checked again when the step runs, since the page may have closed after the load
    // finished.
    co_return [state, record] {
        if (state)
            state->applyRecord(record);
    };
}
} // namespace

SpeakingPartnerRoomPage::SpeakingPartnerRoomPage(int roomId, QWidget *parent)
    : TitledPage(textFor(QStringLiteral("course_sp_room_title")), new QWidget, parent), m_roomId(roomId)
{
    setObjectName(QStringLiteral("speakingPartnerRoomPage"));
    // The state is a child of the page and has to exist before the loader, whose functions capture
    // a guarded pointer to it.
    m_state = new SpeakingPartnerRoomPageState(roomId, this);
    QPointer<SpeakingPartnerRoomPageState> state(m_state);
    LoaderView::Run run = [state] { return loadRoomStep(state); };
    // Besides creating the body, this hands the loader's reload function to the state; until then
    // the refresh timer has nothing to call.
    LoaderView::Build build = [state](std::function<void()> reload) -> QWidget * {
        state->setReload(std::move(reload));
        return new PartnerRoomBody(state);
    };
    m_loader = new LoaderView(false, std::move(run), std::move(build));
    m_loader->setQuietReloads(true);
    m_loader->setKeepContent(true);
    // Gives the state the loader it needs for skipping ticks during a load and for waiting in
    // reloadAndWait().
    m_state->setLoader(m_loader);
    auto *box = new QVBoxLayout(body());
    box->setContentsMargins(0, 0, 0, 0);
    box->addWidget(m_loader);
}
