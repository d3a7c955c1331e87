#include "duels/duels_pages.h"

#include "core/app_state.h"
#include "core/clock.h"
#include "core/detached_task.h"
#include "core/ui_language_state.h"
#include "ui/kit/body_slot.h"
#include "duels/duo_partner_card.h"
#include "duels/play_hub_page_state.h"
#include "duels/play_hub_parts.h"
#include "home/home_pages.h"
#include "social/social_pages.h"
#include "ui/kit/app_button.h"
#include "ui/kit/cards.h"
#include "ui/kit/elements.h"
#include "ui/kit/error_views.h"
#include "ui/kit/kit_style.h"
#include "ui/kit/overlays.h"
#include "ui/kit/sign_in_gates.h"
#include "ui/texts/text_lookup.h"
#include "ui/theme/palette.h"
#include "ui/values/digits.h"
#include "ui/values/json_values.h"
#include "ui/values/server_time.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QPointer>
#include <QTimer>
#include <QVBoxLayout>

namespace {

QWidget *hubGap(int height)
{
    auto *w = new QWidget;
    w->setFixedHeight(height);
    return w;
}

// The icon, the bold title and the count pill of a hub section, in the section's colour.
QWidget *hubSectionHeader(const QString &icon, const QString &title, int count, const QColor &colour, QWidget *trailing = nullptr)
{
    auto *row = new QWidget;
    auto *l = new QHBoxLayout(row);
    l->setContentsMargins(2, 0, 2, 0);
    l->setSpacing(8);
    l->addWidget(new IconView(icon, colour, 15));
    l->addWidget(kit::label(title, 14, 700, appPalette().text));
    auto *pill = new StatPill(localizeDigits(count), colour);
    pill->setObjectName(QStringLiteral("hubSectionCount"));
    l->addWidget(pill);
    l->addStretch();
    if (trailing)
        l->addWidget(trailing);
    return row;
}

// A tile of the action row: the icon in a 40-pixel badge over the label.
QWidget *hubActionTile(const QString &icon, const QString &label, const QColor &colour, std::function<void()> onTap)
{
    auto *content = new QWidget;
    auto *col = new QVBoxLayout(content);
    col->setContentsMargins(0, 0, 0, 0);
    col->setSpacing(8);
    col->addWidget(new IconBadge(icon, colour, 40), 0, Qt::AlignHCenter);
    auto *text = kit::label(label, 12, 700, appPalette().text);
    text->setAlignment(Qt::AlignCenter);
    text->setWordWrap(true);
    col->addWidget(text);
    return tappableCard(new AppCard(content, QMargins(10, 14, 10, 12), 18), std::move(onTap));
}

// A match row shows the time since the last move and, once stale, its nudge: both are in the key.
QString matchRowKey(const QString &section, const QJsonObject &m)
{
    return ReusedWidgets::lookKey() + section + QLatin1Char('/') + (isMatchStale(m, Clock::now()) ? QLatin1Char('s') : QLatin1Char('f'))
        + timeAgoText(m.value(QStringLiteral("updated_at"))) + QLatin1Char('/') + ReusedWidgets::jsonKey(m);
}

void pushFromHub(QPointer<QWidget> context, std::function<QWidget *()> make)
{
    if (context)
        startDetached([](QPointer<QWidget> c, QWidget *page) -> QCoro::Task<void> { co_await pushPage(c, page); }(context, make()));
}

} // namespace

PlayHubPage::PlayHubPage(QWidget *parent) : TitledPage(textFor(QStringLiteral("match_title")), new QWidget, parent)
{
    setObjectName(QStringLiteral("playHubPage"));
    auto *refresh = new IconButton(QStringLiteral("refresh"), textFor(QStringLiteral("a11y_refresh")), [this] {
        startDetached(m_state->load(false));
    });
    refresh->setObjectName(QStringLiteral("hubRefresh"));
    appBar()->addAction(refresh);
    m_state = new PlayHubPageState(this);
    m_slot = new BodySlot(body(), [this] { return build(); });
    connect(m_state, &PlayHubPageState::changed, m_slot, &BodySlot::schedule);
    // The page follows the UI language: its texts and digits are built anew.
    connect(&UiLanguageState::instance(), &UiLanguageState::changed, this, [this] {
        appBar()->setTitle(textFor(QStringLiteral("match_title")));
        m_slot->schedule();
    });
    rebuildNow();
}

void PlayHubPage::showEvent(QShowEvent *e)
{
    setAppBarVisible(!kit::insideBarScope(this));
    TitledPage::showEvent(e);
}

void PlayHubPage::rebuildNow()
{
    m_slot->rebuildNow();
}

int PlayHubPage::buildCount() const
{
    return m_slot->builds();
}

QWidget *PlayHubPage::build()
{
    PlayHubPageState *st = m_state;
    const Palette &pal = appPalette();
    if (st->loadError && !st->activeMatches)
        return new ErrorView(st->loadError, [st] { startDetached(st->load(false)); });
    if (!st->activeMatches)
        return new LoadingView(textFor(QStringLiteral("loading")));

    QPointer<PlayHubPage> self(this);
    QList<QWidget *> items;
    if (!st->duoOpenRooms.isEmpty() || !st->duoMyTurn.isEmpty()) {
        items << new DuoPartnerCard(st->duoOpenRooms, st->duoMyTurn, [st] { startDetached(st->load(true)); }) << hubGap(12);
    }
    if (!st->openRooms.isEmpty()) {
        items << hubSectionHeader(QStringLiteral("meeting_room"), textFor(QStringLiteral("w_play_open_rooms_title")),
                               int(st->openRooms.size()), pal.accent2);
        QString roomsKey = ReusedWidgets::lookKey() + QStringLiteral("rooms/") + QString::number(st->joiningRoomId.value_or(-1));
        for (const QJsonObject &r : st->openRooms)
            roomsKey += QLatin1Char('/') + ReusedWidgets::jsonKey(r);
        items << hubGap(8)
              << m_rows.take(roomsKey, [st] {
                     return new OpenRoomsList(st->openRooms, st->joiningRoomId, [st](qint64 id) { startDetached(st->joinRoom(id)); });
                 })
              << hubGap(12);
    }
    const bool canPlay = !AppState::instance().allowedLevels(AppState::instance().currentLearnLang()).isEmpty();
    if (!canPlay) {
        auto *panel = new MessagePanel(QStringLiteral("hourglass_empty"), textFor(QStringLiteral("learnlang_empty_title")),
                                       textFor(QStringLiteral("learnlang_empty_sub")));
        panel->setObjectName(QStringLiteral("hubNoContent"));
        items << panel << hubGap(12);
    }
    items << new PlayStartCard(
        st->level, st->finding, canPlay, st->onlineCount, [st] { startDetached(st->findOpponent()); },
        [st] { startDetached(st->pickLevel()); },
        [self] { pushFromHub(self.data(), [] { return new ActivityHistoryPage(QStringLiteral("match")); }); });
    items << hubGap(12);

    auto *tiles = new QWidget;
    tiles->setObjectName(QStringLiteral("hubTiles"));
    auto *tl = new QHBoxLayout(tiles);
    tl->setContentsMargins(0, 0, 0, 0);
    tl->setSpacing(10);
    QWidget *friends = hubActionTile(QStringLiteral("people"), textFor(QStringLiteral("w_play_manage_friends")), pal.accent, [self] {
        pushFromHub(self.data(), [] { return new FriendsPage; });
    });
    friends->setObjectName(QStringLiteral("hubFriendsTile"));
    QWidget *ranking = hubActionTile(QStringLiteral("emoji_events"), textFor(QStringLiteral("w_home_leaderboard_cta")), pal.gold, [self] {
        pushFromHub(self.data(), [] { return new RankingPage; });
    });
    ranking->setObjectName(QStringLiteral("hubRankingTile"));
    QWidget *invite = hubActionTile(QStringLiteral("person_add"), textFor(QStringLiteral("match_invite")), pal.accent2, [self] {
        startDetached(shareInviteLink(QPointer<QWidget>(self.data())));
    });
    invite->setObjectName(QStringLiteral("hubInviteTile"));
    tl->addWidget(friends, 1);
    tl->addWidget(ranking, 1);
    tl->addWidget(invite, 1);
    items << tiles;

    const int weekGoal = matchWeekGoal();
    if (!st->matchStats.isEmpty() || st->winCount + st->lossCount + st->drawCount > 0 || weekGoal > 0) {
        MatchStats stats = st->matchStats;
        if (stats.isEmpty())
            stats.insert(QStringLiteral("week"), {{QStringLiteral("win"), st->winCount},
                                                  {QStringLiteral("draw"), st->drawCount},
                                                  {QStringLiteral("loss"), st->lossCount}});
        const QString period = stats.contains(st->selectedPeriod) ? st->selectedPeriod : QStringLiteral("week");
        items << hubGap(12) << new MatchRecordCard(stats, period, [st](const QString &p) { st->setPeriod(p); }, weekGoal);
    }

    items << hubGap(12);
    QWidget *board = hubActionTile(QStringLiteral("sports_esports"), textFor(QStringLiteral("play_active_matches_title")), pal.accent, [self] {
        pushFromHub(self.data(), [] { return new ActiveMatchesPage; });
    });
    board->setObjectName(QStringLiteral("hubBoardTile"));
    items << board;

    const QList<QJsonObject> mine = st->yourTurn();
    if (!mine.isEmpty()) {
        items << hubGap(8)
              << hubSectionHeader(QStringLiteral("bolt"), textFor(QStringLiteral("match_your_turn_title")), int(mine.size()), pal.danger2);
        for (const QJsonObject &m : mine) {
            const qint64 id = asInt(m.value(QStringLiteral("id")));
            items << hubGap(8) << m_rows.take(matchRowKey(QStringLiteral("mine"), m), [st, id, &m] {
                auto *row = new ActiveMatchRow(m, [st, id] { startDetached(st->openMatch(id)); });
                row->setObjectName(QStringLiteral("hubYourTurnRow"));
                return row;
            });
        }
    }
    const QList<QJsonObject> theirs = st->theirTurn();
    if (!theirs.isEmpty()) {
        items << hubGap(8)
              << hubSectionHeader(QStringLiteral("hourglass_empty"), textFor(QStringLiteral("match_their_turn_title")),
                               int(theirs.size()), pal.textMuted);
        const qsizetype shownCount = st->showAllTheirTurn ? theirs.size() : std::min<qsizetype>(3, theirs.size());
        for (qsizetype i = 0; i < shownCount; ++i) {
            const QJsonObject &m = theirs[i];
            const qint64 id = asInt(m.value(QStringLiteral("id")));
            std::function<void()> nudge;
            if (m.contains(QStringLiteral("opponent_id")) && !m.value(QStringLiteral("opponent_id")).isNull())
                nudge = [st, id] { startDetached(st->nudge(id)); };
            items << hubGap(8) << m_rows.take(matchRowKey(QStringLiteral("theirs"), m), [st, id, &m, &nudge] {
                auto *row = new ActiveMatchRow(m, [st, id] { startDetached(st->openMatch(id)); }, nudge);
                row->setObjectName(QStringLiteral("hubTheirTurnRow"));
                return row;
            });
        }
        if (theirs.size() > 3) {
            const QString label = st->showAllTheirTurn
                ? textFor(QStringLiteral("w_play_ongoing_show_less"))
                : textFor(QStringLiteral("w_play_ongoing_show_all")) + QStringLiteral(" (") + localizeDigits(theirs.size()) + QLatin1Char(')');
            auto *more = new AppButton(label, [st] { st->toggleShowAll(); }, BtnKind::ghost);
            more->setObjectName(QStringLiteral("hubShowAll"));
            items << hubGap(8) << more;
        }
    }
    m_rows.finish();
    auto *list = new PageList(items, 760, QMargins(16, 8, 16, 32), 0, true);
    list->setObjectName(QStringLiteral("hubList"));
    return list;
}
