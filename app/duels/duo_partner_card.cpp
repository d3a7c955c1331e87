/*
 * Draws a card with the games waiting for the player's move and the open rooms to join, and
 * carries out the taps on them. DuoPartnerCard builds its rows from the two lists it was given,
 * while DuoPartnerCardState opens games, runs one join at a time and emits changed when the join
 * mark changes, which makes the card rebuild. When a game page closes or a join fails, the owner
 * hears of it through the onChanged callback. The coroutines may outlive the card, so what they
 * need after a long wait is copied first.
 */
#include "duels/duo_partner_card.h"

#include "duels/duo_game_page.h"

#include "duels/duo_rules.h"
#include "api/api_client.h"
#include "api/api_errors.h"
#include "state/app_state.h"
#include "core/detached_task.h"
#include "ui/kit/avatars.h"
#include "ui/kit/cards.h"
#include "ui/kit/overlays.h"
#include "ui/kit/sign_in_gates.h"
#include "ui/kit/small_controls.h"
#include "ui/kit/spinner.h"
#include "ui/texts/text_lookup.h"
#include "ui/theme/palette.h"
#include "ui/ui_language.h"
#include "ui/values/json_values.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QMouseEvent>
#include <QPainter>
#include <QVBoxLayout>

namespace {

const QColor kDuoCardBlue(0x4F8CFF);
const QColor kDuoCardRose(0xF472B6);

// An id of 0 or below is passed on as no id at all, which also covers an entry without a usable
// one.
QWidget *duoCardAvatar(const QJsonObject &user)
{
    const qint64 id = asInt(user.value(QStringLiteral("id")));
    return new UserAvatar(asText(user.value(QStringLiteral("name"))), duoOptText(user, QStringLiteral("photo_thumb_url")), 38, std::nullopt,
        duoOptText(user, QStringLiteral("avatar")), duoOptText(user, QStringLiteral("frame")), id > 0 ? std::optional<qint64>(id) : std::nullopt);
}

// A row tinted blue; the rows of one's own games more strongly. Tappable when given a callback.
class DuoCardRow : public QWidget {
public:
    // With an empty callback the row gets no hand cursor and ignores clicks; room rows are made
    // this way because only their pill can be tapped.
    DuoCardRow(bool strong, std::function<void()> onTap)
        : m_strong(strong)
        , m_onTap(std::move(onTap))
    {
        if (m_onTap)
            setCursor(Qt::PointingHandCursor);
    }

protected:
    // Fill and edge are the same blue at different strengths: 0.16 and 0.6 for the player's own
    // games, 0.07 and 0.3 for rooms. The 0.6 inset is half the 1.2 pen, so the stroke ends at the
    // widget's edge instead of being cut off there.
    void paintEvent(QPaintEvent *) override
    {
        QPainter p(this);
        p.setRenderHint(QPainter::Antialiasing);
        QColor fill = kDuoCardBlue, edge = kDuoCardBlue;
        fill.setAlphaF(m_strong ? 0.16 : 0.07);
        edge.setAlphaF(m_strong ? 0.6 : 0.3);
        p.setPen(QPen(edge, 1.2));
        p.setBrush(fill);
        p.drawRoundedRect(QRectF(rect()).adjusted(0.6, 0.6, -0.6, -0.6), 14, 14);
    }
    // Letting go outside the row cancels the tap.
    void mouseReleaseEvent(QMouseEvent *e) override
    {
        if (e->button() == Qt::LeftButton && m_onTap && rect().contains(e->position().toPoint()))
            m_onTap();
    }

private:
    bool m_strong;
    std::function<void()> m_onTap;
};

// The join pill: a blue-to-rose gradient with the text, or a turning white ring while its join runs.
class DuoJoinPill : public QWidget {
public:
    // joining concerns this pill's own room, blocked any room. While room 7 is being joined, its
    // pill is both and shows the ring; the pill of room 9 is only blocked and keeps its text, but
    // takes no taps.
    DuoJoinPill(bool joining, bool blocked, std::function<void()> onTap)
        : m_joining(joining)
        , m_onTap(std::move(onTap))
    {
        setFixedSize(86, 32);
        setEnabled(!blocked);
        if (m_joining)
            Spinner::centredOn(this, Qt::white, 18, 2.2)->setObjectName(QStringLiteral("duoJoinSpinner"));
        setCursor(Qt::PointingHandCursor);
        m_text = lookupText(uiLang(), QStringLiteral("duo_join"));
        // The pill paints its text itself, so without this name a screen reader would have nothing
        // to read, least of all while the ring replaces the text.
        setAccessibleName(m_text);
    }
    bool isJoining() const { return m_joining; }

protected:
    void paintEvent(QPaintEvent *) override
    {
        QPainter p(this);
        p.setRenderHint(QPainter::Antialiasing);
        QLinearGradient g(0, 0, width(), 0);
        g.setColorAt(0, kDuoCardBlue);
        g.setColorAt(1, kDuoCardRose);
        p.setPen(Qt::NoPen);
        p.setBrush(g);
        p.drawRoundedRect(QRectF(rect()), 16, 16);
        // The ring is a child widget drawn over this one; painting the text as well would put it
        // behind the ring.
        if (m_joining)
            return;
        QFont f = font();
        f.setPointSizeF(11);
        f.setBold(true);
        p.setFont(f);
        p.setPen(Qt::white);
        p.drawText(rect(), Qt::AlignCenter, m_text);
    }
    void mouseReleaseEvent(QMouseEvent *e) override
    {
        if (e->button() == Qt::LeftButton && isEnabled() && m_onTap && rect().contains(e->position().toPoint()))
            m_onTap();
    }

private:
    bool m_joining;
    QString m_text;
    std::function<void()> m_onTap;
};

} // namespace

// The context widget is also the parent, so the state is destroyed with it at the latest.
DuoPartnerCardState::DuoPartnerCardState(std::function<void()> onChanged, QWidget *context)
    : QObject(context)
    , m_onChanged(std::move(onChanged))
    , m_context(context)
{
}

DuoPartnerCardState::~DuoPartnerCardState()
{
    close();
}

// Besides an open state and a current generation this asks for the context, because the callers go
// on to show an error or push a page on it.
bool DuoPartnerCardState::alive(quint64 generation) const
{
    return !m_closed && m_context && AppState::instance().isCurrent(generation);
}

// The game is taken by value: the coroutine keeps its own copy while the page is open, when the
// row it came from may be long gone.
QCoro::Task<void> DuoPartnerCardState::openGame(QJsonObject game)
{
    if (m_closed || !m_context)
        co_return;
    QPointer<DuoPartnerCardState> self(this);
    // The callback is kept aside: the hub may drop this card while the game is open.
    const std::function<void()> onChanged = m_onChanged;
    co_await pushPage(m_context, new DuoGamePage(int(asInt(game.value(QStringLiteral("id"))))));
    // Runs even if the card has gone meanwhile, and therefore uses only the local copy and no
    // member.
    if (onChanged)
        onChanged();
}

// Joins a room and opens its game. A guest is asked to sign in and the join ends there; after
// signing in the player has to tap again.
QCoro::Task<void> DuoPartnerCardState::join(qint64 roomId)
{
    // joiningId is both the lock and the mark for the ring: while it holds a room, a tap on any
    // room returns here.
    if (m_closed || joiningId || !m_context)
        co_return;
    if (!ApiClient::instance().hasToken()) {
        co_await showLoginPrompt(m_context);
        co_return;
    }
    QPointer<DuoPartnerCardState> self(this);
    const quint64 generation = AppState::instance().generation();
    joiningId = roomId;
    Q_EMIT changed();
    bool ok = false;
    try {
        co_await ApiClient::instance().post(QStringLiteral("duo"), QJsonObject {{QStringLiteral("action"), QStringLiteral("join")}, {QStringLiteral("id"), roomId}});
        ok = true;
    } catch (...) {
        if (!self || !alive(generation))
            co_return;
        // The mark is cleared before the error is shown, so the pills can be used again as soon as
        // the message is up.
        joiningId.reset();
        Q_EMIT changed();
        showApiError(m_context, std::current_exception());
    }
    if (!self || !alive(generation))
        co_return;
    const std::function<void()> onChanged = m_onChanged;
    // The owner is told after a failure too, and only here, once the handler has been left and the
    // state is known to be still in use.
    if (!ok) {
        if (onChanged)
            onChanged();
        co_return;
    }
    // Cleared before the game page goes on top; otherwise the card below would keep its ring, with
    // all pills blocked, for as long as the game is open.
    joiningId.reset();
    Q_EMIT changed();
    co_await pushPage(m_context, new DuoGamePage(int(roomId)));
    if (onChanged)
        onChanged();
}

// The lists are taken once, here, and rebuild reads them again each time; the state's signal
// stands only for a changed join mark, not for new rooms.
DuoPartnerCard::DuoPartnerCard(QList<QJsonObject> openRooms, QList<QJsonObject> myTurn, std::function<void()> onChanged, QWidget *parent)
    : QWidget(parent)
    , m_openRooms(std::move(openRooms))
    , m_myTurn(std::move(myTurn))
    , m_state(new DuoPartnerCardState(std::move(onChanged), this))
{
    setObjectName(QStringLiteral("duoPartnerCard"));
    auto *col = new QVBoxLayout(this);
    col->setContentsMargins(14, 14, 14, 14);
    col->setSpacing(8);
    connect(m_state, &DuoPartnerCardState::changed, this, &DuoPartnerCard::rebuild);
    rebuild();
}

// Closed here because the child state is destroyed only later, in the base class destructor; from
// now on a waiting join finds it closed and stops.
DuoPartnerCard::~DuoPartnerCard()
{
    m_state->close();
}

// Makes the whole content anew under one widget, so that deleting m_content takes every earlier
// row with it. Games waiting for a move come first, then the open rooms.
void DuoPartnerCard::rebuild()
{
    const Palette &pal = appPalette();
    delete m_content;
    m_content = new QWidget;
    auto *col = new QVBoxLayout(m_content);
    col->setContentsMargins(0, 0, 0, 0);
    col->setSpacing(8);
    auto *head = new QHBoxLayout;
    head->setSpacing(10);
    head->addWidget(new IconBadge(QStringLiteral("sports_kabaddi"), kDuoCardBlue, 36));
    auto *titles = new QVBoxLayout;
    titles->setSpacing(1);
    // A Latin name in a Persian card: isolated, so it keeps the card's side.
    titles->addWidget(kit::label(isolated(textFor(QStringLiteral("duo_title"))), 14, 900, pal.text));
    QLabel *desc = kit::label(textFor(QStringLiteral("duo_card_desc")), 11.5, 500, pal.textSecondary);
    desc->setWordWrap(true);
    titles->addWidget(desc);
    head->addLayout(titles, 1);
    col->addLayout(head);
    QFont nameFont;
    nameFont.setPointSizeF(12.5);
    nameFont.setBold(true);
    // as_const keeps the loop from detaching the shared list, which would copy it just to read it.
    for (const QJsonObject &game : std::as_const(m_myTurn)) {
        const QJsonObject partner = asJsonMapOrEmpty(game.value(QStringLiteral("partner")));
        // The callback holds its own copy of the game, as the loop variable ends with this pass.
        auto *row = new DuoCardRow(true, [this, game] { startDetached(m_state->openGame(game)); });
        row->setObjectName(QStringLiteral("duoCardGame"));
        auto *r = new QHBoxLayout(row);
        r->setContentsMargins(10, 8, 10, 8);
        r->setSpacing(10);
        r->addWidget(duoCardAvatar(partner));
        r->addWidget(new ClampedText(asText(partner.value(QStringLiteral("name"))), nameFont, pal.text, 2), 1);
        QLabel *turn = kit::label(lookupText(uiLang(), QStringLiteral("duo_your_turn")), 11, 800, Qt::white);
        turn->setContentsMargins(10, 4, 10, 4);
        turn->setStyleSheet(QStringLiteral("background: %1; border-radius: 10px;").arg(kDuoCardBlue.name()));
        r->addWidget(turn);
        col->addWidget(row);
    }
    for (const QJsonObject &room : std::as_const(m_openRooms)) {
        const qint64 id = asInt(room.value(QStringLiteral("id")));
        const QJsonObject by = asJsonMapOrEmpty(room.value(QStringLiteral("by")));
        auto *row = new DuoCardRow(false, {});
        row->setObjectName(QStringLiteral("duoCardRoom"));
        auto *r = new QHBoxLayout(row);
        r->setContentsMargins(10, 8, 10, 8);
        r->setSpacing(10);
        r->addWidget(duoCardAvatar(by));
        auto *mid = new QVBoxLayout;
        mid->setSpacing(1);
        mid->addWidget(new ClampedText(lookupText(uiLang(), QStringLiteral("duo_by"), {{QStringLiteral("name"), asText(by.value(QStringLiteral("name")))}}),
            nameFont, pal.text, 2));
        QLabel *level = kit::label(isolated(asText(room.value(QStringLiteral("level")))), 11.5, 800, readableInk(kDuoCardBlue, themeBrightness()));
        // Keeps QLabel from taking markup out of a level text sent by the server.
        level->setTextFormat(Qt::PlainText);
        mid->addWidget(level);
        r->addLayout(mid, 1);
        // An empty optional equals no id, so without a running join each pill gets false twice and
        // is open to taps. With joiningId 7, room 7 gets true and true, room 9 false and true.
        auto *pill = new DuoJoinPill(m_state->joiningId == id, m_state->joiningId.has_value(), [this, id] { startDetached(m_state->join(id)); });
        pill->setObjectName(QStringLiteral("duoCardJoin"));
        r->addWidget(pill);
        col->addWidget(row);
    }
    layout()->addWidget(m_content);
}

// Painted in two passes over the same rounded shape. The opaque surface comes first, because the
// gradient is only 0.12 to 0.10 strong and would otherwise let the page behind show through. The
// border is drawn in the second pass alone, so its half-transparent blue is laid down once.
void DuoPartnerCard::paintEvent(QPaintEvent *)
{
    QPainter p(this);
    p.setRenderHint(QPainter::Antialiasing);
    const Palette &pal = appPalette();
    const QRectF r = QRectF(rect()).adjusted(0.8, 0.8, -0.8, -0.8);
    p.setPen(Qt::NoPen);
    p.setBrush(pal.surface);
    p.drawRoundedRect(r, 20, 20);
    // Runs from corner to corner, so the blue fades into the rose diagonally at any card size.
    QLinearGradient g(r.topLeft(), r.bottomRight());
    QColor a = kDuoCardBlue, b = kDuoCardRose;
    a.setAlphaF(0.12);
    b.setAlphaF(0.10);
    g.setColorAt(0, a);
    g.setColorAt(1, b);
    QColor edge = kDuoCardBlue;
    edge.setAlphaF(0.45);
    p.setPen(QPen(edge, 1.2));
    p.setBrush(g);
    p.drawRoundedRect(r, 20, 20);
}
