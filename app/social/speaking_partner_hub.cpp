/*
 * Shows the speaking-partner hub and carries out what the learner taps there. The page creates a
 * state object and an async loader; the loader calls loadHub(), which folds several requests into
 * one JSON object, and speakingPartnerHubBody() turns that object into a lock panel or a HubBody.
 * Taps go back to the state, which posts the request, pushes the room page and then reloads the
 * hub through the waiter that the page installed. The chosen level, the accepted rules and the
 * busy flag live in the state, so they outlast a body. Each change emits changed(), and the body
 * builds itself again from the same data.
 */
#include "social/speaking_partner_hub.h"

#include "api/api_client.h"
#include "api/api_error.h"
#include "api/api_errors.h"
#include "core/detached_task.h"
#include "core/ui_language_state.h"
#include "social/partner_records.h"
#include "social/partner_room_page.h"
#include "social/social_pages.h"
#include "social/speaking_rules.h"
#include "state/app_state.h"
#include "ui/kit/app_button.h"
#include "ui/kit/avatars.h"
#include "ui/kit/cards.h"
#include "ui/kit/elements.h"
#include "ui/kit/future_loader.h"
#include "ui/kit/kit_style.h"
#include "ui/kit/levels.h"
#include "ui/kit/overlays.h"
#include "ui/texts/text_lookup.h"
#include "ui/theme/palette.h"
#include "ui/values/digits.h"
#include "ui/values/json_values.h"

#include <QCoroSignal>
#include <QHBoxLayout>
#include <QJsonArray>
#include <QLabel>
#include <QPainter>
#include <QScrollArea>
#include <QScrollBar>
#include <QTimer>
#include <QVBoxLayout>

namespace {

const QColor kViolet(0x8B, 0x5C, 0xF6);
const QColor kGold(0xF5, 0xC4, 0x51);
const QColor kGoldTitle(0xFB, 0xD8, 0x70);
// Dark ink for what is drawn on a gold fill: the text of JoinPill and the icon of GoldBadge.
const QColor kGoldInk(0x3A, 0x2A, 0x05);

// PlainText matters because names and topics come from the server: QLabel's automatic format would
// render a name such as "<b>Ann</b>" as bold markup instead of showing the characters.
QLabel *plain(const QString &text, qreal size, int weight, const QColor &colour, bool wrap = true)
{
    auto *label = kit::label(text, size, weight, colour);
    label->setTextFormat(Qt::PlainText);
    label->setWordWrap(wrap);
    return label;
}

// Lays the widgets out side by side and skips null entries, so a caller can pass the result of
// ratingPill() without testing it. An item marked by grow() gets stretch 1. The trailing stretch
// has factor 0, so it takes the spare width only when no item grows.
QWidget *row(QList<QWidget *> items, int spacing = 8, bool stretchLast = false)
{
    auto *box = new QWidget;
    auto *l = new QHBoxLayout(box);
    l->setContentsMargins(0, 0, 0, 0);
    l->setSpacing(spacing);
    for (int i = 0; i < items.size(); ++i)
        if (items[i])
            l->addWidget(items[i], (stretchLast && i == items.size() - 1) || items[i]->property("grow").toBool() ? 1 : 0);
    if (!stretchLast)
        l->addStretch();
    return box;
}

// The mark is a dynamic property that row() reads while it adds the widget, so grow() has to be
// applied before the widget is handed to row(); setting it later changes nothing.
QWidget *grow(QWidget *w)
{
    w->setProperty("grow", true);
    return w;
}

// Turns an empty string into "no value", so avatarOf() passes a missing photo as absent and not as
// an empty address.
std::optional<QString> nonEmpty(const QString &s)
{
    return s.isEmpty() ? std::nullopt : std::optional<QString>(s);
}

QWidget *avatarOf(const PartnerRoomMember &m, int size)
{
    return new PersonAvatar(m.name, nonEmpty(m.photoUrl), size, std::nullopt, m.avatar, m.frame, m.userId());
}

// Null when the member has no rating. row() drops the null, but other layouts must test for it, as
// activity() does.
QWidget *ratingPill(const PartnerRoomMember &m)
{
    if (!m.rating)
        return nullptr;
    return new StatPill(partnerRatingText(*m.rating), appPalette().gold);
}

// The dark gold card of the open rooms.
class GoldCard : public QWidget {
public:
    explicit GoldCard(QWidget *child)
    {
        setObjectName(QStringLiteral("hubGoldRooms"));
        auto *l = new QVBoxLayout(this);
        l->setContentsMargins(16, 16, 16, 16);
        l->addWidget(child);
    }

protected:
    void paintEvent(QPaintEvent *) override
    {
        QPainter p(this);
        p.setRenderHint(QPainter::Antialiasing);
        QLinearGradient g(rect().topLeft(), rect().bottomRight());
        g.setColorAt(0, QColor(0x2A, 0x20, 0x0A));
        g.setColorAt(0.5, QColor(0x17, 0x13, 0x0A));
        g.setColorAt(1, QColor(0x2B, 0x21, 0x09));
        p.setBrush(g);
        p.setPen(QPen(kit::alpha(kGold, 0.6), 1.2));
        // The pen is 1.2 wide and centred on the outline, so half of it, 0.6, would fall outside
        // the widget and be clipped without this inset.
        p.drawRoundedRect(QRectF(rect()).adjusted(0.6, 0.6, -0.6, -0.6), 20, 20);
    }
};

// A round badge with the award icon on the gold gradient.
class GoldBadge : public QWidget {
public:
    GoldBadge() { setFixedSize(34, 34); }

protected:
    void paintEvent(QPaintEvent *) override
    {
        QPainter p(this);
        p.setRenderHint(QPainter::Antialiasing);
        QLinearGradient g(0, 0, width(), height());
        g.setColorAt(0, QColor(0xFD, 0xE6, 0x8A));
        g.setColorAt(1, QColor(0xD9, 0x9A, 0x1E));
        p.setPen(Qt::NoPen);
        p.setBrush(g);
        p.drawRoundedRect(QRectF(rect()), 10, 10);
        // The 20 px icon starts at 7, which leaves 7 on the far side as well: 7 + 20 + 7 = 34, the
        // fixed size.
        kit::paintIcon(p, QRectF(7, 7, 20, 20), QStringLiteral("military_tech"), kGoldInk);
    }
};

// A small filled pill on gold that joins a room.
class JoinPill : public QAbstractButton {
public:
    // An empty callback makes a disabled pill, painted at half opacity. openRooms() relies on this
    // to block joining while another room action is running.
    JoinPill(const QString &text, std::function<void()> onTap) : m_onTap(std::move(onTap))
    {
        setText(text);
        setObjectName(QStringLiteral("hubJoin"));
        setEnabled(bool(m_onTap));
        setCursor(Qt::PointingHandCursor);
        connect(this, &QAbstractButton::clicked, this, [this] {
            if (m_onTap)
                m_onTap();
        });
    }
    QSize sizeHint() const override
    {
        // Leaves 14 px on each side of the text, so a 40 px label gives a pill of 68 by 32. The
        // font must match the one set in paintEvent(), or the text would no longer fit the
        // measured width.
        return QSize(QFontMetrics(kit::font(13, 800)).horizontalAdvance(text()) + 28, 32);
    }

protected:
    void paintEvent(QPaintEvent *) override
    {
        QPainter p(this);
        p.setRenderHint(QPainter::Antialiasing);
        p.setOpacity(isEnabled() ? 1.0 : 0.5);
        p.setPen(Qt::NoPen);
        p.setBrush(kGold);
        p.drawRoundedRect(QRectF(rect()), height() / 2.0, height() / 2.0);
        p.setPen(kGoldInk);
        p.setFont(kit::font(13, 800));
        p.drawText(rect(), Qt::AlignCenter, text());
    }

private:
    std::function<void()> m_onTap;
};

// Amber for "open" and green for "active"; "closed" and any unknown status share the grey.
QColor activityStatusColour(const QString &status)
{
    if (status == QLatin1String("open"))
        return QColor(0xFB, 0xBF, 0x24);
    if (status == QLatin1String("active"))
        return QColor(0x58, 0xCC, 0x02);
    return QColor(0x6B, 0x6B, 0x78);
}

// Reads the title under a key made from the interface language. A missing or blank title, and so
// also an empty topic object, falls back to the "no theme" text.
QString topicLabel(const QJsonObject &topic)
{
    const QString title = asText(topic.value(QStringLiteral("subcategory_") + langName(uiLang()))).trimmed();
    return title.isEmpty() ? textFor(QStringLiteral("w_history_sprechen_partner_no_theme")) : title;
}

// The body of one loaded answer; rebuilt (after the current event) whenever the state changes.
class HubBody : public QWidget {
public:
    // The layout and the scroll area must exist before rebuild() runs, because it uses both at
    // once. The first call is direct, so the body is already filled when the constructor returns.
    HubBody(QJsonObject data, SpeakingPartnerHubPageState *state, std::function<void()> reload)
        : m_data(std::move(data)), m_state(state), m_reload(std::move(reload))
    {
        setObjectName(QStringLiteral("hubBody"));
        auto *outer = new QVBoxLayout(this);
        outer->setContentsMargins(0, 0, 0, 0);
        auto *column = new QWidget;
        column->setMaximumWidth(760);
        m_column = new QVBoxLayout(column);
        m_column->setContentsMargins(0, 0, 0, 0);
        m_column->setSpacing(14);
        m_scroll = centredScrollColumn(column, 16, 12, 16, 32);
        outer->addWidget(m_scroll);
        // Several of the taps that emit changed() come from widgets that rebuild() throws away,
        // such as the level chips. Queuing the call lets the click handler finish before its
        // widget is discarded.
        connect(state, &SpeakingPartnerHubPageState::changed, this, &HubBody::rebuild, Qt::QueuedConnection);
        rebuild();
    }

private:
    void rebuild();
    QWidget *yourRoomBanner(qint64 roomId);
    QWidget *openRooms(const QList<QJsonObject> &rooms);
    QWidget *activity(const QJsonObject &activity);
    QWidget *levelHero();
    QWidget *findButton();
    QWidget *history(const QList<QJsonObject> &rooms);

    // Fixed for the life of this body: rebuild() reads it again after a state change without a
    // request, and a fresh answer gets a new HubBody.
    QJsonObject m_data;
    SpeakingPartnerHubPageState *m_state;
    std::function<void()> m_reload;
    QVBoxLayout *m_column;
    QScrollArea *m_scroll;
};

// Empties the column and fills it again from m_data and the current state. Sections without
// content are left out, while the activity section is there every time and shows its own empty
// text.
void HubBody::rebuild()
{
    const int scrolled = m_scroll->verticalScrollBar()->value();
    // takeAt() hands the layout item over to the caller, so it is deleted here; the final stretch
    // is an item without a widget. Old widgets remain children until deleteLater() takes effect,
    // so they are hidden first to keep them from showing among the new ones.
    while (QLayoutItem *item = m_column->takeAt(0)) {
        if (QWidget *w = item->widget()) {
            w->hide();
            w->deleteLater();
        }
        delete item;
    }
    const qint64 myRoom = asInt(m_data.value(QStringLiteral("my_room_id")));
    m_column->addWidget(new SectionHeader(textFor(QStringLiteral("w_sprechen_partner_hub_title")),
        textFor(QStringLiteral("w_sprechen_partner_hub_subtitle"))));
    // A positive id means the learner already has a room. The banner then leads to it, and the
    // level choice, the rules and the find button further down are left out.
    if (myRoom > 0)
        m_column->addWidget(yourRoomBanner(myRoom));
    const QList<QJsonObject> rooms = asMapItems(m_data.value(QStringLiteral("rooms")));
    if (!rooms.isEmpty())
        m_column->addWidget(openRooms(rooms));
    m_column->addWidget(activity(asJsonMapOrEmpty(m_data.value(QStringLiteral("activity")))));
    if (myRoom <= 0) {
        m_column->addWidget(levelHero());
        // Ticking the rules changes the state, which emits changed(), and the rebuild that follows
        // gives findButton() its callback.
        m_column->addWidget(new SpeakingRulesCard(m_state->rulesAccepted(),
            [state = QPointer<SpeakingPartnerHubPageState>(m_state)](bool on) {
                if (state)
                    state->setRulesAccepted(on);
            }));
        m_column->addWidget(findButton());
    }
    // The key occurs twice on purpose: loadHub() stores the whole answer about the learner's rooms
    // under "recent", and the list inside that answer has the same name.
    const QList<QJsonObject> recent
        = asMapItems(asJsonMapOrEmpty(m_data.value(QStringLiteral("recent"))).value(QStringLiteral("recent")));
    if (!recent.isEmpty())
        m_column->addWidget(history(recent));
    m_column->addStretch();
    // The scroll range is not yet updated for the new widgets here, so the old position is
    // restored one event-loop turn later. If the column became shorter, the scroll bar clamps the
    // value. With this as context, the timer is dropped if the body is destroyed first.
    QTimer::singleShot(0, this, [this, scrolled] { m_scroll->verticalScrollBar()->setValue(scrolled); });
}

QWidget *HubBody::yourRoomBanner(qint64 roomId)
{
    const Palette &pal = appPalette();
    auto state = QPointer<SpeakingPartnerHubPageState>(m_state);
    auto reload = m_reload;
    // The callback holds the state through a QPointer and a copy of reload, not this body, because
    // the detached task can still be running when a reload replaces the body.
    auto *go = new AppButton(textFor(QStringLiteral("w_sprechen_partner_go_to_room")), [state, roomId, reload] {
        if (state)
            startDetached(state->openRoom(roomId, reload));
    });
    go->setSmall(true);
    go->setObjectName(QStringLiteral("hubGoToRoom"));
    auto *content = row({ new IconBadge(QStringLiteral("call"), kViolet, 36),
                            grow(plain(textFor(QStringLiteral("w_sprechen_partner_your_room_banner")), 14, 700, pal.text)),
                            go },
        10, false);
    auto *card = new AppCard(content);
    card->setBorderColor(kit::alpha(kViolet, 0.6));
    card->setObjectName(QStringLiteral("hubYourRoom"));
    return card;
}

// Builds one line per open room: the creator's avatar, the name above the level and rating, and a
// join pill. All pills share the state's busy flag, so starting one join disables every pill at
// the next rebuild.
QWidget *HubBody::openRooms(const QList<QJsonObject> &rooms)
{
    auto *inner = new QWidget;
    auto *col = new QVBoxLayout(inner);
    col->setContentsMargins(0, 0, 0, 0);
    col->setSpacing(10);
    auto *titles = new QWidget;
    auto *tl = new QVBoxLayout(titles);
    tl->setContentsMargins(0, 0, 0, 0);
    tl->setSpacing(4);
    tl->addWidget(plain(textFor(QStringLiteral("w_sprechen_partner_gold_title")), 16, 800, kGoldTitle));
    tl->addWidget(row({ new IconView(QStringLiteral("videocam"), kGold, 16),
        grow(plain(textFor(QStringLiteral("w_sprechen_partner_gold_subtitle")), 12, 500, kit::alpha(kGoldTitle, 0.8))) }, 6));
    auto *count = new StatPill(localizeDigits(int(rooms.size())), kGold);
    count->setObjectName(QStringLiteral("hubGoldCount"));
    col->addWidget(row({ new GoldBadge, grow(titles), count }, 10));
    auto state = QPointer<SpeakingPartnerHubPageState>(m_state);
    auto reload = m_reload;
    for (const QJsonObject &room : rooms) {
        const PartnerRoomMember creator = PartnerRoomMember::from(room.value(QStringLiteral("creator")));
        const qint64 roomId = asInt(room.value(QStringLiteral("id")));
        auto *name = plain(creator.name, 14, 700, QColor(0xFF, 0xF4, 0xD6));
        name->setObjectName(QStringLiteral("hubRoomCreator"));
        name->setAlignment(readingStart());
        auto *meta = row({ new LevelBadge(asText(room.value(QStringLiteral("level")))), ratingPill(creator),
                             new IconView(QStringLiteral("mic"), kGold, 14),
                             plain(QStringLiteral("SPRECHEN PARTNER"), 10.5, 800, kGold, false) },
            6);
        meta->setLayoutDirection(layoutDirection());
        auto *texts = new QWidget;
        auto *tx = new QVBoxLayout(texts);
        tx->setContentsMargins(0, 0, 0, 0);
        tx->setSpacing(4);
        tx->addWidget(name);
        tx->addWidget(meta);
        // Stays empty while an action is running, which disables the pill. runRoomAction() emits
        // changed() when it ends on a page still shown, and the rebuild then supplies the callback
        // again.
        std::function<void()> join;
        if (!m_state->isBusy())
            join = [state, roomId, reload] {
                if (!state)
                    return;
                // The last argument is false, so joining posts no acceptance of the rules first;
                // findButton() passes true.
                startDetached(state->runRoomAction(
                    [roomId]() { return ApiClient::instance().post(QStringLiteral("sprechen_partner_join"), QJsonObject { { "room_id", roomId } }); },
                    reload, false));
            };
        auto *line = row({ avatarOf(creator, 40), grow(texts), new JoinPill(textFor(QStringLiteral("w_sprechen_partner_join_button")), join) }, 10);
        line->setObjectName(QStringLiteral("hubOpenRoom"));
        col->addWidget(line);
    }
    return new GoldCard(inner);
}

QWidget *HubBody::activity(const QJsonObject &activity)
{
    const Palette &pal = appPalette();
    auto *box = new QWidget;
    box->setObjectName(QStringLiteral("hubActivity"));
    auto *col = new QVBoxLayout(box);
    col->setContentsMargins(0, 0, 0, 0);
    col->setSpacing(10);
    col->addWidget(row({ new IconView(QStringLiteral("mic"), pal.accent, 20),
        grow(plain(textFor(QStringLiteral("w_history_sprechen_partner_activity_title")), 15, 800, pal.text)) }, 8));
    // Makes one number card. The name becomes the object name of the number label, which tells the
    // two cards apart.
    const auto statBox = [&pal](qint64 value, const QColor &colour, const QString &label, const char *name) {
        auto *inner = new QWidget;
        auto *l = new QVBoxLayout(inner);
        l->setContentsMargins(0, 0, 0, 0);
        l->setSpacing(2);
        auto *number = plain(localizeDigits(value), 22, 800, colour, false);
        number->setObjectName(QLatin1String(name));
        number->setAlignment(Qt::AlignCenter);
        l->addWidget(number);
        auto *caption = plain(label, 12, 500, pal.textMuted);
        caption->setAlignment(Qt::AlignCenter);
        l->addWidget(caption);
        return static_cast<QWidget *>(new AppCard(inner, QMargins(12, 12, 12, 12)));
    };
    auto *stats = new QWidget;
    auto *sl = new QHBoxLayout(stats);
    sl->setContentsMargins(0, 0, 0, 0);
    sl->setSpacing(10);
    // Negative counts are raised to zero, so an answer of -3 shows as 0.
    sl->addWidget(statBox(qMax<qint64>(0, asInt(activity.value(QStringLiteral("ongoing")))), QColor(0xFB, 0xBF, 0x24),
                      textFor(QStringLiteral("w_sprechen_partner_my_history_ongoing")), "hubOngoing"), 1);
    sl->addWidget(statBox(qMax<qint64>(0, asInt(activity.value(QStringLiteral("closed")))), QColor(0x6B, 0x6B, 0x78),
                      textFor(QStringLiteral("w_sprechen_partner_my_history_closed")), "hubEnded"), 1);
    col->addWidget(stats);
    const QList<QJsonObject> rooms = asMapItems(activity.value(QStringLiteral("recent_rooms")));
    // Without recent rooms the section ends with a short text in place of the list card; the two
    // counts above stay visible.
    if (rooms.isEmpty()) {
        auto *empty = plain(textFor(QStringLiteral("w_history_sprechen_partner_activity_empty")), 13, 400, pal.textMuted);
        empty->setObjectName(QStringLiteral("hubActivityEmpty"));
        col->addWidget(empty);
        return box;
    }
    auto *list = new QWidget;
    auto *ll = new QVBoxLayout(list);
    ll->setContentsMargins(0, 0, 0, 0);
    ll->setSpacing(12);
    for (const QJsonObject &room : rooms) {
        const PartnerRoomMember p1 = PartnerRoomMember::from(room.value(QStringLiteral("p1")));
        const PartnerRoomMember p2 = PartnerRoomMember::from(room.value(QStringLiteral("p2")));
        auto *entry = new QWidget;
        entry->setObjectName(QStringLiteral("hubActivityRoom"));
        auto *el = new QVBoxLayout(entry);
        el->setContentsMargins(0, 0, 0, 0);
        el->setSpacing(6);
        // Each name sits against its own avatar: p1's towards the end, p2's towards the start.
        const auto side = [](const PartnerRoomMember &m, const QString &name, bool towardsEnd) {
            auto *w = new QWidget;
            auto *outer = new QHBoxLayout(w);
            outer->setContentsMargins(0, 0, 0, 0);
            auto *names = new QVBoxLayout;
            names->setSpacing(2);
            auto *n = plain(name, 13, 700, appPalette().text);
            n->setAlignment(towardsEnd ? readingEnd() : readingStart());
            names->addWidget(n);
            if (QWidget *pill = ratingPill(m))
                names->addWidget(pill, 0, towardsEnd ? Qt::AlignTrailing : Qt::AlignLeading);
            if (towardsEnd)
                outer->addStretch();
            outer->addLayout(names);
            if (!towardsEnd)
                outer->addStretch();
            return w;
        };
        auto *first = new QHBoxLayout;
        first->setSpacing(8);
        // Both name blocks have stretch 1, so they share the spare width equally and the pair of
        // avatars stays near the middle however different the names are.
        first->addWidget(side(p1, p1.name, true), 1);
        first->addWidget(avatarOf(p1, 36));
        // A room whose second person has not come yet shows an empty seat, and the waiting label
        // stands where the name would be.
        first->addWidget(p2.isEmpty ? makeEmptySeat(36) : avatarOf(p2, 36));
        first->addWidget(side(p2, p2.isEmpty ? textFor(QStringLiteral("w_sprechen_partner_waiting_label")) : p2.name,
                             false),
            1);
        el->addLayout(first);
        const QString status = asText(room.value(QStringLiteral("status")));
        auto *topic = plain(topicLabel(asJsonMapOrEmpty(room.value(QStringLiteral("topic")))), 12, 500, pal.textMuted);
        topic->setObjectName(QStringLiteral("hubActivityTopic"));
        // The text key is built from the status, for example "w_admin_video_calls_sp_status_open",
        // so a new status value needs a text of its own under that prefix.
        auto *statusText
            = plain(textFor(QStringLiteral("w_admin_video_calls_sp_status_") + status), 12, 700, activityStatusColour(status), false);
        statusText->setObjectName(QStringLiteral("hubActivityStatus"));
        el->addWidget(row({ grow(topic), new LevelBadge(asText(room.value(QStringLiteral("level")))), statusText }, 8));
        ll->addWidget(entry);
    }
    col->addWidget(new AppCard(list));
    return box;
}

// Shows the introduction and the level chips. A tap on a chip only changes the state; the
// highlight moves because the rebuild that follows creates the chips again with another one
// selected.
QWidget *HubBody::levelHero()
{
    const Palette &pal = appPalette();
    auto *inner = new QWidget;
    auto *col = new QVBoxLayout(inner);
    col->setContentsMargins(0, 0, 0, 0);
    col->setSpacing(10);
    auto *badge = new IconBadge(QStringLiteral("mic"), kViolet, 48);
    col->addWidget(badge, 0, Qt::AlignHCenter);
    auto *title = plain(textFor(QStringLiteral("w_sprechen_partner_hero_title")), 17, 800, pal.text);
    title->setAlignment(Qt::AlignCenter);
    col->addWidget(title);
    auto *desc = plain(textFor(QStringLiteral("w_sprechen_partner_hero_desc")), 13, 400, pal.textMuted);
    desc->setAlignment(Qt::AlignCenter);
    col->addWidget(desc);
    auto *chips = new QWidget;
    auto *cl = new QHBoxLayout(chips);
    cl->setContentsMargins(0, 0, 0, 0);
    cl->setSpacing(8);
    // Levels run in the reading direction, A1 first, as in the catalogue.
    auto state = QPointer<SpeakingPartnerHubPageState>(m_state);
    // These must stay the same levels as in initialLevel(): a start level without a chip here
    // would leave none highlighted.
    for (const QString level : { "A1", "A2", "B1", "B2", "C1" }) {
        const bool selected = m_state->level() == level;
        auto *chip = new LevelTag(level, selected, selected ? std::optional<QColor>(levelColorWarm(level)) : std::nullopt,
            [state, level] {
                if (state)
                    state->setLevel(level);
            });
        chip->setObjectName(QStringLiteral("hubLevel_") + level);
        // Exposes the selection as a property of the chip, next to its object name, so it can be
        // read from outside without looking at colours.
        chip->setProperty("selected", selected);
        cl->addWidget(chip, 1);
    }
    col->addWidget(chips);
    auto *card = makeTintCard(inner, QMargins(18, 18, 18, 18), kViolet);
    card->setObjectName(QStringLiteral("hubHero"));
    return card;
}

// The callback exists only when no action is running and the rules are accepted. Both conditions
// live in the state, and changing either emits changed(), so the button is built again with the
// right callback.
QWidget *HubBody::findButton()
{
    auto state = QPointer<SpeakingPartnerHubPageState>(m_state);
    auto reload = m_reload;
    std::function<void()> find;
    if (!m_state->isBusy() && m_state->rulesAccepted())
        find = [state, reload] {
            if (!state)
                return;
            // The level is read at the tap, not when the button is built, so a level picked just
            // before a queued rebuild still counts.
            const QString level = state->level();
            // True makes runRoomAction() post the acceptance of the rules before the search
            // itself.
            startDetached(state->runRoomAction(
                [level]() { return ApiClient::instance().post(QStringLiteral("sprechen_partner_find"), QJsonObject { { "level", level } }); },
                reload, true));
        };
    auto *button = new AppButton(textFor(QStringLiteral("w_sprechen_partner_find_button")), find);
    button->setIconName(QStringLiteral("radar")).setLoading(m_state->isBusy()).setExpand(true);
    button->setObjectName(QStringLiteral("hubFind"));
    return button;
}

// Lists the learner's own rooms. Rooms that are not closed open on a tap; closed ones are shown
// for reference only.
QWidget *HubBody::history(const QList<QJsonObject> &rooms)
{
    const Palette &pal = appPalette();
    auto *box = new QWidget;
    box->setObjectName(QStringLiteral("hubHistory"));
    auto *col = new QVBoxLayout(box);
    col->setContentsMargins(0, 0, 0, 0);
    col->setSpacing(8);
    col->addWidget(new SectionHeader(textFor(QStringLiteral("course_sp_history"))));
    auto state = QPointer<SpeakingPartnerHubPageState>(m_state);
    auto reload = m_reload;
    for (const QJsonObject &room : rooms) {
        const PartnerRoomMember partner = PartnerRoomMember::from(room.value(QStringLiteral("partner")));
        const QString status = asText(room.value(QStringLiteral("status")));
        const QString level = asText(room.value(QStringLiteral("level")));
        auto *name = plain(partner.isEmpty ? textFor(QStringLiteral("course_sp_waiting_label")) : partner.name, 14, 700,
            pal.text, false);
        // With an Ignored width the layout disregards the text's own width, so a long unwrapped
        // name is cut off instead of pushing the pills out of the row. grow() then gives the name
        // the space that is left.
        name->setSizePolicy(QSizePolicy::Ignored, QSizePolicy::Preferred);
        name->setAlignment(readingStart());
        // Stays null for a room without a level or with "all", and row() skips it.
        QWidget *levelPill = nullptr;
        if (!level.isEmpty() && level != QLatin1String("all"))
            levelPill = new StatPill(level, pal.levelShade(level));
        // Open is the starting choice, so a status other than "active" or "closed" is shown as
        // open and, by the check further down, can also be tapped.
        QString statusKey = QStringLiteral("course_sp_st_open");
        QColor statusColour = pal.gold;
        if (status == QLatin1String("active")) {
            statusKey = QStringLiteral("course_sp_st_active");
            statusColour = pal.success;
        } else if (status == QLatin1String("closed")) {
            statusKey = QStringLiteral("course_sp_st_closed");
            statusColour = pal.textMuted;
        }
        auto *statusPill = new StatPill(textFor(statusKey), statusColour);
        statusPill->setObjectName(QStringLiteral("hubHistoryStatus"));
        auto *content = row({ avatarOf(partner, 34), grow(name), ratingPill(partner), levelPill, statusPill }, 8);
        auto *card = new AppCard(content, QMargins(12, 10, 12, 10));
        const qint64 roomId = asInt(room.value(QStringLiteral("id")));
        std::function<void()> open;
        if (status != QLatin1String("closed"))
            open = [state, roomId, reload] {
                if (state)
                    startDetached(state->openRoom(roomId, reload));
            };
        QWidget *entry = tappableCard(card, open);
        entry->setObjectName(QStringLiteral("hubHistoryRoom"));
        entry->setProperty("tappable", bool(open));
        col->addWidget(entry);
    }
    return box;
}

} // namespace

// Expects the object built by loadHub(). When "locked" is set the other keys are absent, so this
// test has to come before a HubBody is made.
QWidget *speakingPartnerHubBody(const QJsonObject &data, SpeakingPartnerHubPageState *state, std::function<void()> reload)
{
    if (data.value(QStringLiteral("locked")).toBool()) {
        auto *panel = new MessagePanel(QStringLiteral("lock"), textFor(QStringLiteral("course_sp_locked_title")),
            textFor(QStringLiteral("course_sp_locked_sub")));
        panel->setObjectName(QStringLiteral("hubLocked"));
        return panel;
    }
    return new HubBody(data, state, std::move(reload));
}

// ---------------------------------------------------------------- state

SpeakingPartnerHubPageState::SpeakingPartnerHubPageState(QWidget *page)
    : QObject(page), m_page(page), m_generation(AppState::instance().generation())
{
    // The level is preset once from the user; after that only setLevel() changes it, so reloading
    // the hub keeps the learner's choice.
    m_level = initialLevel();
}

// Tells whether results may still reach the screen: the page must exist and AppState must still be
// in the generation noted in the constructor. The coroutines ask again after their waits, since
// either can change meanwhile.
bool SpeakingPartnerHubPageState::shown() const
{
    return m_page && AppState::instance().isCurrent(m_generation);
}

// Uses the user's level when it is one of the five offered. No user, or a level outside the list
// such as "C2", gives "A1".
QString SpeakingPartnerHubPageState::initialLevel()
{
    static const QStringList levels { "A1", "A2", "B1", "B2", "C1" };
    const auto &user = AppState::instance().user();
    if (user && levels.contains(user->level()))
        return user->level();
    return QStringLiteral("A1");
}

// Setting the same level again emits nothing, which spares a rebuild of the whole body. No reload
// is needed either, because loadHub() asks for rooms of all levels.
void SpeakingPartnerHubPageState::setLevel(const QString &level)
{
    if (m_level == level)
        return;
    m_level = level;
    Q_EMIT changed();
}

void SpeakingPartnerHubPageState::setRulesAccepted(bool accepted)
{
    if (m_rulesAccepted == accepted)
        return;
    m_rulesAccepted = accepted;
    Q_EMIT changed();
}

// Sends the four requests one after another. The learner's room and the room list are required,
// while the history and the activity may fail without spoiling the page. It reads no member, so
// the state may disappear during a wait; code that uses one after a co_await would need a guard
// like the one in runRoomAction().
QCoro::Task<QJsonObject> SpeakingPartnerHubPageState::loadHub()
{
    QJsonValue myRoom;
    QJsonValue rooms;
    try {
        myRoom = co_await ApiClient::instance().get(QStringLiteral("sprechen_partner_my_room"));
        rooms = co_await ApiClient::instance().get(
            QStringLiteral("sprechen_partner_list"), ApiQuery { { QStringLiteral("level"), QStringLiteral("all") } });
    } catch (const ApiError &error) {
        // Status 403 from either required request becomes a normal answer with "locked" set, which
        // leads to the lock panel. Other errors go on to whoever awaits this task.
        if (error.status != 403)
            throw;
        co_return QJsonObject { { "locked", true } };
    }
    QJsonObject recent;
    // A failure leaves the object empty, so rebuild() finds no rooms in it and omits the history
    // section.
    try {
        recent = asJsonMapOrEmpty(co_await ApiClient::instance().get(QStringLiteral("sprechen_partner_my_rooms")));
    } catch (...) {
    }
    QJsonObject activity;
    // A failure here leaves the activity section with its empty text instead of a list.
    try {
        activity = asJsonMapOrEmpty(co_await ApiClient::instance().get(QStringLiteral("sprechen_partner_recent_public")));
    } catch (...) {
    }
    QJsonArray list;
    for (const QJsonObject &room : asMapItems(rooms))
        list.append(room);
    co_return QJsonObject { { "locked", false }, { "my_room_id", asJsonMapOrEmpty(myRoom).value(QStringLiteral("room_id")) },
        { "rooms", list }, { "recent", recent }, { "activity", activity } };
}

// Runs one find or join at a time: it marks the state busy, posts the acceptance if asked, sends
// the request and opens the room named in the answer. The parameters are taken by value so that
// they live in the coroutine across its waits.
QCoro::Task<void> SpeakingPartnerHubPageState::runRoomAction(
    Request request, std::function<void()> reload, bool acceptRules)
{
    // The buttons lose their callbacks only at the queued rebuild, so a second tap can arrive
    // before that; it ends here without sending anything.
    if (m_busy)
        co_return;
    // The page, and this object with it, can be destroyed during any co_await. After each wait the
    // members are reached through this pointer, once it has been tested.
    QPointer<SpeakingPartnerHubPageState> self(this);
    m_busy = true;
    Q_EMIT changed();
    try {
        // This has to succeed before the request is sent; if it throws, control goes to the catch
        // block and no room is searched for.
        if (acceptRules)
            co_await ApiClient::instance().post(QStringLiteral("sprechen_partner_accept_rules"));
        // If the learner left during the first post, the room request is not sent at all.
        if (!self || !self->shown())
            co_return;
        const QJsonValue answer = co_await request();
        const qint64 roomId = asInt(asJsonMapOrEmpty(answer).value(QStringLiteral("room_id")));
        // An answer with room_id 12 opens room 12, and one without a positive id opens nothing.
        // The state stays busy until openRoom() has finished, the reload of the hub included.
        if (self && self->shown() && roomId > 0)
            co_await self->openRoom(roomId, reload);
    } catch (...) {
        // errorText() gets the exception being handled, so it has to be called inside this catch
        // block. After the message the code goes on below and clears the busy flag, so the learner
        // can try again.
        if (self && self->shown())
            showToast(self->m_page, errorText(std::current_exception()), true);
    }
    if (!self || !self->shown())
        co_return;
    self->m_busy = false;
    Q_EMIT self->changed();
}

// Pushes the room page, waits for pushPage() to finish and then refreshes the hub, since the visit
// may have changed the rooms. The banner and the history call it directly, without setting the
// busy flag.
QCoro::Task<void> SpeakingPartnerHubPageState::openRoom(qint64 roomId, std::function<void()> reload)
{
    QPointer<SpeakingPartnerHubPageState> self(this);
    if (!m_page || roomId <= 0)
        co_return;
    co_await pushPage(m_page, new SpeakingPartnerRoomPage(int(roomId)));
    if (!self || !self->shown())
        co_return;
    // The waiter is preferred because it can be awaited: this task then ends only when the loader
    // has settled. The plain reload callback merely starts a reload and serves when no waiter is
    // set.
    if (self->m_reloadWaiter) {
        co_await self->m_reloadWaiter();
    } else if (reload) {
        reload();
    }
}

// ---------------------------------------------------------------- page

SpeakingPartnerHubPage::SpeakingPartnerHubPage(QWidget *parent)
    : TitledPage(textFor(QStringLiteral("course_sp_title")), new QWidget, parent)
{
    setObjectName(QStringLiteral("speakingPartnerHubPage"));
    // The page is the parent, so Qt deletes the state together with it. It has to be created
    // before the loader, whose two callbacks use it.
    m_state = new SpeakingPartnerHubPageState(this);
    QPointer<SpeakingPartnerHubPageState> state(m_state);
    std::function<QCoro::Task<QJsonObject>()> load = [state]() -> QCoro::Task<QJsonObject> {
        return state->loadHub();
    };
    std::function<QWidget *(const QJsonObject &, std::function<void()>)> build
        = [state](const QJsonObject &data, std::function<void()> reload) -> QWidget * {
        return speakingPartnerHubBody(data, state, std::move(reload));
    };
    m_loader = makeAsyncLoader<QJsonObject>(std::move(load), std::move(build));
    QPointer<LoaderView> loader(m_loader);
    // Installed only now because it needs the finished loader. The loader is held weakly, since
    // the state keeps this function for as long as it lives.
    m_state->setReloadWaiter([loader]() -> QCoro::Task<void> {
        // The inner lambda is the coroutine and takes the loader as a parameter, which is copied
        // into the coroutine. A capture would live in the lambda object instead and could be gone
        // after the first wait.
        return [](QPointer<LoaderView> l) -> QCoro::Task<void> {
            if (!l)
                co_return;
            l->reload();
            // Waits only while a load is running: if reload() has already settled, the signal has
            // passed and waiting for it would not end. The pointer is tested again because
            // reload() may have led to the loader's removal.
            if (l && l->isRunning())
                co_await qCoro(l.data(), &LoaderView::settled);
        }(loader);
    });
    auto *box = new QVBoxLayout(body());
    box->setContentsMargins(0, 0, 0, 0);
    box->addWidget(m_loader);
}
