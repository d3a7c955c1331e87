/*
 * Builds the Duo lobby screen from the data held by DuoLobbyPageState. The state emits changed,
 * rebuild reads the list and makes a new column of widgets, and taps go back into the state as
 * detached coroutines whose own changed signals bring the next rebuild. Rows keep nothing of the
 * lobby but the ids caught in their callbacks, so none has to be updated in place. The state, the
 * scroll area and the leaderboard panel outlive a rebuild. The context must be set and the signal
 * connected before the state is opened.
 */
#include "duels/duels_pages.h"

#include "duels/duo_leaderboard_page.h"
#include "duels/duo_lobby_state.h"
#include "duels/duo_scroll_body.h"
#include "duels/duo_tutorial_page.h"

#include "duels/duo_rules.h"
#include "api/api_client.h"
#include "state/app_state.h"
#include "core/detached_task.h"
#include "ui/kit/avatars.h"
#include "ui/kit/cards.h"
#include "ui/kit/error_views.h"
#include "ui/kit/kit_style.h"
#include "ui/kit/level_chip_bar.h"
#include "ui/kit/levels.h"
#include "ui/kit/press_controls.h"
#include "ui/painters/arcade.h"
#include "ui/texts/text_lookup.h"
#include "ui/theme/palette.h"
#include "ui/ui_language.h"
#include "ui/values/json_values.h"

#include <QGraphicsOpacityEffect>
#include <QHBoxLayout>
#include <QLabel>
#include <QMouseEvent>
#include <QPainter>
#include <QScrollArea>
#include <QScrollBar>
#include <QTimer>
#include <QVBoxLayout>

namespace {

// QColor takes a plain RGB number as opaque and ignores the alpha byte, so 0x4F8CFF needs no
// leading FF.
const QColor kDuoLobbyBlue(0x4F8CFF);
const QColor kDuoLobbyPurple(0xA855F7);
// The dark blue of the room join button's soft shadow, under its lighter blue face and side.
const QColor kDuoJoinShadow(0x1E3A8A);

// The upper-casing happens after the lookup, on the translated text; a script without letter case
// comes through unchanged.
QLabel *duoLobbyHeading(const QString &key, const QString &name)
{
    QLabel *l = kit::label(textFor(key).toUpper(), 11.5, 900, appPalette().textMuted);
    l->setObjectName(name);
    return l;
}

// The user id is set only when it is above 0, so a missing or unusable id leaves args.userId at
// its default instead of passing on a 0.
QWidget *duoLobbyAvatar(const QJsonObject &user, int size)
{
    FramedAvatarArgs args;
    args.size = size;
    args.avatarKey = duoOptText(user, QStringLiteral("avatar"));
    args.frameCode = duoOptText(user, QStringLiteral("frame"));
    args.photoUrl = duoOptText(user, QStringLiteral("photo_thumb_url"));
    if (const qint64 id = asInt(user.value(QStringLiteral("id"))); id > 0)
        args.userId = id;
    return makeFramedAvatar(args);
}

// The fill goes into the style sheet through QColor::name(), which gives "#rrggbb": kDuoLobbyBlue
// becomes "background: #4f8cff". An alpha value in the fill would be lost on the way.
QLabel *duoLobbyPill(const QString &text, const QColor &fill, const QString &name)
{
    QLabel *l = kit::label(text, 11.5, 800, Qt::white);
    l->setObjectName(name);
    l->setContentsMargins(10, 4, 10, 4);
    l->setStyleSheet(QStringLiteral("background: %1; border-radius: 10px;").arg(fill.name()));
    return l;
}

// A rounded row card, tappable when given a callback, with an optional coloured border.
class DuoLobbyRowCard : public QWidget {
public:
    // An empty callback makes a plain row: it gets no hand cursor and ignores clicks. No border
    // colour means the palette's thin border.
    DuoLobbyRowCard(std::function<void()> onTap, std::optional<QColor> border)
        : m_onTap(std::move(onTap))
        , m_border(border)
    {
        if (m_onTap)
            setCursor(Qt::PointingHandCursor);
    }

protected:
    // The rectangle is drawn 0.8 inside the widget because the pen is centred on the outline. With
    // the 1.6 wide coloured border on a 100 wide row, the outline runs from 0.8 to 99.2 and the
    // stroke covers exactly 0 to 100; without the inset its outer half would be cut off.
    void paintEvent(QPaintEvent *) override
    {
        QPainter p(this);
        p.setRenderHint(QPainter::Antialiasing);
        const Palette &pal = appPalette();
        p.setPen(m_border ? QPen(*m_border, 1.6) : QPen(pal.border, 1));
        p.setBrush(pal.surface);
        p.drawRoundedRect(QRectF(rect()).adjusted(0.8, 0.8, -0.8, -0.8), 16, 16);
    }
    // The tap counts on release and only inside the row, so a press that is dragged off the card
    // before letting go does nothing.
    void mouseReleaseEvent(QMouseEvent *e) override
    {
        if (e->button() == Qt::LeftButton && m_onTap && rect().contains(e->position().toPoint()))
            m_onTap();
    }

private:
    std::function<void()> m_onTap;
    std::optional<QColor> m_border;
};

// The layout installs itself on the card it is given, so the card must not have a layout yet.
QHBoxLayout *duoLobbyRowLayout(QWidget *card)
{
    auto *r = new QHBoxLayout(card);
    r->setContentsMargins(12, 10, 12, 10);
    r->setSpacing(10);
    return r;
}

// Returns a layout without a parent: the caller has to add it to the row's layout, which then owns
// it and gives its labels their parent widget.
QVBoxLayout *duoLobbyMiddle(const QString &title, const QString &sub, const QColor &subColour)
{
    const Palette &pal = appPalette();
    auto *col = new QVBoxLayout;
    col->setSpacing(2);
    QFont f;
    f.setPointSizeF(13);
    f.setBold(true);
    auto *name = new ClampedText(title, f, pal.text, 2);
    name->setObjectName(QStringLiteral("duoRowTitle"));
    col->addWidget(name);
    // Level names are Latin: isolated, so they stay on the row's reading side.
    QLabel *s = kit::label(isolated(sub), 11.5, 700, subColour);
    s->setObjectName(QStringLiteral("duoRowLevel"));
    // The level comes from the server's reply; plain text keeps QLabel from reading markup in it.
    s->setTextFormat(Qt::PlainText);
    col->addWidget(s);
    return col;
}

} // namespace

DuoLobbyPage::DuoLobbyPage(QWidget *parent)
    : QWidget(parent)
    , m_state(new DuoLobbyPageState(this))
{
    setObjectName(QStringLiteral("duoLobbyPage"));
    // Opening a game and asking a guest to sign in both need this widget, and the state skips them
    // without it, so it is set before anything can be tapped.
    m_state->setContext(this);
    auto *backdrop = new ArcadeBackground(kDuoLobbyPurple, this);
    backdrop->lower();
    m_layout = new QVBoxLayout(this);
    m_layout->setContentsMargins(0, 0, 0, 0);
    m_layout->setSpacing(0);
    auto *bar = new AppBar(QString());
    bar->setTransparent(true);
    m_layout->addWidget(bar);
    // The connection has to stand before open(): for a guest the first refresh finishes without
    // waiting and emits changed while open() is still running. The rebuild in between puts up the
    // loading view, as there is no list yet.
    connect(m_state, &DuoLobbyPageState::changed, this, &DuoLobbyPage::rebuild);
    rebuild();
    m_state->open();
}

// The state is a child and is destroyed only later, by the base class. Closing it first stops the
// poll and makes a reply that arrives late drop out instead of reaching rebuild.
DuoLobbyPage::~DuoLobbyPage()
{
    m_state->close();
}

// Show events come again whenever the page is shown anew. The flag is set before the stored mark
// is read, so one page object offers the tutorial by itself at most once.
void DuoLobbyPage::showEvent(QShowEvent *event)
{
    QWidget::showEvent(event);
    if (m_tutorialChecked)
        return;
    m_tutorialChecked = true;
    if (!readDuoTutorialSeen()) {
        QPointer<DuoLobbyPage> self(this);
        // The zero timer lets the show event finish before another page is pushed. By then the
        // lobby may be hidden or gone, hence the check inside; the timer itself is dropped with
        // its context object.
        QTimer::singleShot(0, this, [self] {
            if (self && self->isVisible())
                startDetached(showDuoTutorial(self));
        });
    }
}

// Runs on each changed signal. Until the first list arrives it only puts up the loading view,
// once; after that it builds a complete new body and swaps it into the scroll area that stays.
void DuoLobbyPage::rebuild()
{
    const Palette &pal = appPalette();
    if (!m_state->lobbyList) {
        if (!m_loading) {
            m_loading = new LoadingView;
            m_layout->addWidget(m_loading, 1);
        }
        return;
    }
    // After the first list m_loading is already null, and deleting null does nothing.
    delete m_loading;
    m_loading = nullptr;
    if (!m_scroll) {
        m_scroll = makeDuoScroll(QStringLiteral("duoLobbyScroll"));
        m_layout->addWidget(m_scroll, 1);
        // The panel loads once and lives as long as the lobby.
        m_leaderboard = new DuoLeaderboardPage(this);
    }
    // Takes the panel out of the old body before that is swapped out. As a child of the old column
    // it would be destroyed with it, and its loaded boards too.
    m_leaderboard->setParent(this);
    const bool lbShown = m_leaderboard->state()->duoStats.has_value();

    const QJsonObject list = *m_state->lobbyList;
    const bool active = m_state->hasActiveGame();
    QWidget *column = nullptr;
    QWidget *host = makeDuoColumnHost(column, QStringLiteral("duoLobbyBody"), 16);
    auto *col = new QVBoxLayout(column);
    col->setContentsMargins(0, 0, 0, 0);
    col->setSpacing(10);
    col->addWidget(buildHeader());
    if (active)
        col->addWidget(buildActiveCard(asInt(list.value(QStringLiteral("active_id")))));
    // With a game already active the create card stays in place but is dimmed and disabled, so the
    // column keeps its shape.
    col->addWidget(buildCreateCard(active));
    const QList<QJsonObject> mine = duoMapList(list.value(QStringLiteral("mine")));
    // Without games of one's own the whole section goes, heading included, while the open rooms
    // heading below always stays and gets a line of text when there are none.
    if (!mine.isEmpty()) {
        col->addWidget(duoLobbyHeading(QStringLiteral("duo_my_games"), QStringLiteral("duoMyGamesHeading")));
        for (const QJsonObject &g : mine)
            col->addWidget(buildGameRow(g));
    }
    col->addWidget(duoLobbyHeading(QStringLiteral("duo_open_rooms"), QStringLiteral("duoOpenRoomsHeading")));
    const QList<QJsonObject> open = duoMapList(list.value(QStringLiteral("open")));
    if (open.isEmpty()) {
        QLabel *none = kit::label(textFor(QStringLiteral("duo_no_open")), 12.5, 500, pal.textMuted);
        none->setObjectName(QStringLiteral("duoNoOpen"));
        none->setWordWrap(true);
        col->addWidget(none);
    }
    // Joining is blocked while a create or any join runs, and also while a game is active. With
    // room 7 being joined, the buttons of rooms 7 and 9 are both off.
    for (const QJsonObject &room : open)
        col->addWidget(buildRoomRow(room, m_state->isBusy() || active));
    col->addWidget(m_leaderboard);
    // setParent hides a widget, so the visibility must be set anew after each move, even when the
    // panel was showing before.
    m_leaderboard->setVisible(lbShown);
    col->addStretch(1);

    swapDuoScrollBody(m_scroll, host);
}

QWidget *DuoLobbyPage::buildHeader()
{
    const Palette &pal = appPalette();
    auto *w = new QWidget;
    auto *r = new QHBoxLayout(w);
    r->setContentsMargins(0, 0, 0, 0);
    r->setSpacing(12);
    auto *mascot = new ReactionMascot(QuoriReaction::calm);
    mascot->setFixedSize(84, 84);
    r->addWidget(mascot);
    auto *col = new QVBoxLayout;
    col->setSpacing(4);
    col->addWidget(new ArcadeTitle(QStringLiteral("Quori Duo"), 26));
    QLabel *sub = kit::label(textFor(QStringLiteral("duo_subtitle")), 12.5, 600, pal.textSecondary);
    sub->setWordWrap(true);
    col->addWidget(sub);
    // This link opens the tutorial whether or not it has been seen; the check for that is made
    // only in showEvent.
    auto *link = new AppButton(textFor(QStringLiteral("duo_tut_open")), [this] { startDetached(showDuoTutorial(this)); }, BtnKind::secondary);
    link->setObjectName(QStringLiteral("duoTutLink"));
    link->setIconName(QStringLiteral("help_circle"));
    link->setSmall(true);
    col->addWidget(link, 0, Qt::AlignLeading);
    r->addLayout(col, 1);
    return w;
}

// The id is copied into the callback, so a tap opens the game this card was built for, whatever
// list has arrived since.
QWidget *DuoLobbyPage::buildActiveCard(qint64 activeId)
{
    const Palette &pal = appPalette();
    auto *card = new DuoLobbyRowCard([this, activeId] { startDetached(m_state->openGame(activeId)); }, kDuoLobbyBlue);
    card->setObjectName(QStringLiteral("duoActiveCard"));
    auto *r = duoLobbyRowLayout(card);
    r->addWidget(new IconBadge(QStringLiteral("sports_kabaddi"), kDuoLobbyBlue, 40));
    auto *col = new QVBoxLayout;
    col->setSpacing(2);
    QLabel *t = kit::label(textFor(QStringLiteral("duo_active_title")), 13.5, 800, pal.text);
    t->setWordWrap(true);
    col->addWidget(t);
    QLabel *d = kit::label(textFor(QStringLiteral("duo_active_desc")), 11.5, 500, pal.textSecondary);
    d->setWordWrap(true);
    col->addWidget(d);
    r->addLayout(col, 1);
    r->addWidget(duoLobbyPill(textFor(QStringLiteral("duo_continue")), kDuoLobbyBlue, QStringLiteral("duoContinuePill")));
    return card;
}

// Holds the level chips and the create button. The chips start from the state's chosen level, so
// the choice survives a rebuild although the chip bar itself is new each time.
QWidget *DuoLobbyPage::buildCreateCard(bool dimmed)
{
    auto *inner = new QWidget;
    auto *col = new QVBoxLayout(inner);
    col->setContentsMargins(0, 0, 0, 0);
    col->setSpacing(10);
    col->addWidget(duoLobbyHeading(QStringLiteral("duo_level"), QStringLiteral("duoLevelHeading")));
    const AppState &app = AppState::instance();
    const LearnLang lang = app.currentLearnLang();
    auto *chips = new LevelChipBar(app.allowedLevels(lang), m_state->chosenLevel, learnLangCode(lang),
        [this](const QString &level) { m_state->chooseLevel(level); }, true);
    chips->setObjectName(QStringLiteral("duoLevelChips"));
    col->addWidget(chips);
    GameButton *create = GameButton::green(textFor(QStringLiteral("duo_create")), [this] { startDetached(m_state->create()); }, true);
    create->setObjectName(QStringLiteral("duoCreate"));
    // isBusy covers a running join as well as a create, so the two cannot be started side by side
    // from here.
    create->setEnabled(!m_state->isBusy());
    col->addWidget(create);
    auto *card = new AppCard(inner, QMargins(14, 14, 14, 14));
    card->setObjectName(QStringLiteral("duoCreateCard"));
    if (dimmed) {
        // The opacity effect changes only the look and still lets clicks through; disabling the
        // card is what stops the chips and the button, because Qt disables the children with it.
        // The card owns the effect.
        auto *fade = new QGraphicsOpacityEffect(card);
        fade->setOpacity(0.45);
        card->setGraphicsEffect(fade);
        card->setEnabled(false);
    }
    return card;
}

// One of the player's own games. An empty partner map means nobody has joined yet: a group badge
// replaces the avatar and a waiting text the name.
QWidget *DuoLobbyPage::buildGameRow(const QJsonObject &game)
{
    const Palette &pal = appPalette();
    const qint64 id = asInt(game.value(QStringLiteral("id")));
    // Only a real JSON true counts; a missing value, null or the number 1 leaves it the partner's
    // turn.
    const bool myTurn = game.value(QStringLiteral("my_turn")).isBool() && game.value(QStringLiteral("my_turn")).toBool();
    const QJsonObject partner = asJsonMapOrEmpty(game.value(QStringLiteral("partner")));
    const QString phase = asText(game.value(QStringLiteral("phase")));
    auto *card = new DuoLobbyRowCard([this, id] { startDetached(m_state->openGame(id)); }, myTurn ? std::optional<QColor>(kDuoLobbyBlue) : std::nullopt);
    card->setObjectName(QStringLiteral("duoGameRow"));
    auto *r = duoLobbyRowLayout(card);
    if (!partner.isEmpty()) {
        r->addWidget(duoLobbyAvatar(partner, 40));
    } else {
        auto *placeholder = new IconBadge(QStringLiteral("group"), pal.textMuted, 40);
        placeholder->setObjectName(QStringLiteral("duoNoPartner"));
        r->addWidget(placeholder);
    }
    const QString name = partner.isEmpty() ? textFor(QStringLiteral("duo_waiting_partner")) : asText(partner.value(QStringLiteral("name")));
    r->addLayout(duoLobbyMiddle(name, asText(game.value(QStringLiteral("level"))), pal.textSecondary), 1);
    QWidget *trail = nullptr;
    // The order of these cases matters, as a finished game outranks the turn: phase "won" with
    // my_turn true shows the trophy and not the turn pill, though the blue border still follows
    // my_turn.
    if (phase == QLatin1String("won")) {
        trail = kit::label(QStringLiteral("🏆"), 20, 400, pal.text);
    } else if (phase == QLatin1String("lost")) {
        trail = new IconView(QStringLiteral("close"), pal.wrong, 22);
    } else if (myTurn) {
        trail = duoLobbyPill(textFor(QStringLiteral("duo_your_turn")), kDuoLobbyPurple, QString());
    } else {
        QLabel *l = kit::label(textFor(phase == QLatin1String("waiting") ? QStringLiteral("duo_waiting_partner") : QStringLiteral("duo_their_turn")),
            11.5, 700, pal.textMuted);
        l->setMaximumWidth(130);
        l->setWordWrap(true);
        trail = l;
    }
    // Set after the branches so that each kind of mark is found under the same name; it replaces
    // the empty name given to the pill.
    trail->setObjectName(QStringLiteral("duoGameMark"));
    r->addWidget(trail);
    return card;
}

// The row itself takes no tap, only its button does.
QWidget *DuoLobbyPage::buildRoomRow(const QJsonObject &room, bool joinBlocked)
{
    const qint64 id = asInt(room.value(QStringLiteral("id")));
    const QJsonObject by = asJsonMapOrEmpty(room.value(QStringLiteral("by")));
    auto *card = new DuoLobbyRowCard({}, std::nullopt);
    card->setObjectName(QStringLiteral("duoRoomRow"));
    auto *r = duoLobbyRowLayout(card);
    // Without a known host the avatar is left out and the text moves to the edge of the row.
    if (!by.isEmpty())
        r->addWidget(duoLobbyAvatar(by, 40));
    const QString level = hskLevelName(asText(room.value(QStringLiteral("level"))), AppState::instance().currentLearnLang());
    r->addLayout(duoLobbyMiddle(textFor(QStringLiteral("duo_by"), {{QStringLiteral("name"), asText(by.value(QStringLiteral("name")))}}), level,
                     readableInk(kDuoLobbyBlue, themeBrightness())),
        1);
    auto *join = new GameButton(textFor(QStringLiteral("duo_join")), [this, id] { startDetached(m_state->join(id)); }, QColor(0x60A5FA),
        QColor(0x60A5FA), QColor(0x2563EB), kDuoJoinShadow, true, false);
    join->setObjectName(QStringLiteral("duoJoin"));
    join->setEnabled(!joinBlocked);
    r->addWidget(join);
    return card;
}
