/*
 * Draws the play hub from PlayHubPageState: each changed() asks the body slot for a build, and
 * build() returns an error view, a loading view or the list of sections. The list is put together
 * from keyed items, so a widget is reused as long as its key stays the same, and a key must
 * therefore hold everything its widget shows. Taps go back to the state object as detached tasks
 * or push another page over the hub. How many rows are unfolded and the looks of the animated
 * controls live in the page, since single widgets may be replaced at any refresh.
 */
#include "duels/duels_pages.h"

#include "state/app_state.h"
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

#include <QHBoxLayout>
#include <QLabel>
#include <QPointer>
#include <QTimer>
#include <QVBoxLayout>

namespace {

// Match rows a section lists at first, and how many more each "Show more" adds: a learner with
// hundreds of running matches would otherwise wait for hundreds of rows on every refresh.
constexpr int kHubRowsPage = 30;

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
    return ReusedWidgets::lookKey() + section + QLatin1Char('/') + matchSince(m, Clock::now()).key() + QLatin1Char('/')
        + ReusedWidgets::jsonKey(m);
}

// "Show more (n)" under a section that lists a page of its rows.
QWidget *hubShowMore(qsizetype more, const QString &name, std::function<void()> onTap)
{
    AppButton *button = showMoreButton(more, std::move(onTap), BtnKind::ghost);
    button->setObjectName(name);
    return button;
}

void pushFromHub(QPointer<QWidget> context, std::function<QWidget *()> make)
{
    // The page is only made while the context still exists. The coroutine lambda captures nothing
    // and takes its values as parameters, because parameters are copied into the coroutine's
    // frame, while captures would die with the temporary lambda at the first suspension.
    if (context)
        startDetached([](QPointer<QWidget> c, QWidget *page) -> QCoro::Task<void> { co_await pushPage(c, page); }(context, make()));
}

} // namespace

// The looks the hub's controls change between, remembered across its rebuilds.
struct PlayHubLooks {
    LookChanges<HubSegmentLook> periods {kHubPeriodChangeMs};
    RoomJoinChanges joins {kRoomJoinChangeMs};
};

// The order matters: build() reads m_state, and the slot has to exist before changed() can be
// connected to it. The state's constructor already starts a load, before that connection is made,
// so the rebuildNow() at the end is what shows anything the load has set by then. The refresh
// button may be made before m_state because its lambda reads the member only when tapped.
PlayHubPage::PlayHubPage(QWidget *parent)
    : TitledPage(textFor(QStringLiteral("match_title")), new QWidget, parent), m_looks(std::make_unique<PlayHubLooks>())
    , m_mineShown(kHubRowsPage)
    , m_theirsShown(kHubRowsPage)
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

// Defaulted here and not earlier because the unique_ptr needs the complete PlayHubLooks to delete
// it.
PlayHubPage::~PlayHubPage() = default;

void PlayHubPage::showEvent(QShowEvent *e)
{
    // Decided at each show, as the page can be placed in a bar scope after it was constructed.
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

void PlayHubPage::dropOldList()
{
    // Another language or theme keeps nothing of the old list: it goes now, before the new one is
    // made. Left for later, each of its thousands of widgets would be freed with the new list's
    // events queued, and each freeing searches that queue.
    m_rows.clear();
    // build() relies on m_list reading null after this: that is what sends it on to make a new
    // PageList instead of filling the old one.
    delete m_list.data();
}

// Gives the slot the widget for the current state. The items are collected from top to bottom, so
// the order of the blocks below is the order on screen, and a section with nothing to show adds
// neither a header nor a gap.
QWidget *PlayHubPage::build()
{
    PlayHubPageState *st = m_state;
    const Palette &pal = appPalette();
    // The error view is for a hub that has never had matches. When a later reload fails,
    // activeMatches still holds the earlier answer and the list stays on screen.
    if (st->loadError && !st->activeMatches) {
        // The list and the kept rows are let go together, so the next build that has matches
        // starts with a new list and new rows.
        m_list.clear();
        m_rows.clear();
        return new ErrorView(st->loadError, [st] { startDetached(st->load(false)); });
    }
    if (!st->activeMatches) {
        m_list.clear();
        m_rows.clear();
        return new LoadingView(textFor(QStringLiteral("loading")));
    }

    // The callbacks below can run long after this build, so those that need the page hold it
    // through this guarded pointer.
    QPointer<PlayHubPage> self(this);
    const QString look = ReusedWidgets::lookKey();
    if (m_list && m_listLook != look)
        dropOldList();
    QList<QWidget *> items;
    // Every item is kept under a key that holds all it shows, so a refresh makes only what changed.
    const auto keep = [&](const QString &key, const std::function<QWidget *()> &make) {
        items << m_rows.take(look + key, make);
    };
    const auto gap = [&](int height) {
        // The position in the list is part of the key, because two gaps of the same height would
        // otherwise share one key and so one widget. A 12-pixel gap added as the fourth item gets
        // gap/3/12.
        keep(QStringLiteral("gap/%1/%2").arg(items.size()).arg(height), [height] { return hubGap(height); });
    };
    if (!st->duoOpenRooms.isEmpty() || !st->duoMyTurn.isEmpty()) {
        QString key = QStringLiteral("duo");
        for (const QJsonObject &r : st->duoOpenRooms)
            key += QLatin1Char('/') + ReusedWidgets::jsonKey(r);
        // The marker separates the two lists, so an entry that moves from the open rooms to the
        // learner's own games changes the key even when its JSON is the same.
        key += QStringLiteral("/mine");
        for (const QJsonObject &g : st->duoMyTurn)
            key += QLatin1Char('/') + ReusedWidgets::jsonKey(g);
        keep(key, [st] { return new DuoPartnerCard(st->duoOpenRooms, st->duoMyTurn, [st] { startDetached(st->load(true)); }); });
        gap(12);
    }
    if (!st->openRooms.isEmpty()) {
        const int count = int(st->openRooms.size());
        keep(QStringLiteral("roomsHeader/%1").arg(count), [&pal, count] {
            return hubSectionHeader(QStringLiteral("meeting_room"), textFor(QStringLiteral("w_play_open_rooms_title")), count, pal.accent2);
        });
        // The room being joined is part of the key, so the list is made anew when a join starts or
        // ends; -1 stands for no join.
        QString roomsKey = QStringLiteral("rooms/") + QString::number(st->joiningRoomId.value_or(-1));
        for (const QJsonObject &r : st->openRooms)
            roomsKey += QLatin1Char('/') + ReusedWidgets::jsonKey(r);
        gap(8);
        // Owned by the page and not by the list, so a list made under a new key can carry on from
        // the look of the one before.
        RoomJoinChanges *joinChanges = &m_looks->joins;
        keep(roomsKey, [st, joinChanges] {
            return new OpenRoomsList(st->openRooms, st->joiningRoomId, [st](qint64 id) { startDetached(st->joinRoom(id)); }, joinChanges);
        });
        gap(12);
    }
    // Without an allowed level for the learning language the start card is still listed, but it is
    // told that no match can be started, and a message panel goes above it.
    const bool canPlay = !AppState::instance().allowedLevels(AppState::instance().currentLearnLang()).isEmpty();
    if (!canPlay) {
        keep(QStringLiteral("noContent"), [] {
            auto *panel = new MessagePanel(QStringLiteral("hourglass_empty"), textFor(QStringLiteral("learnlang_empty_title")),
                                           textFor(QStringLiteral("learnlang_empty_sub")));
            panel->setObjectName(QStringLiteral("hubNoContent"));
            return panel;
        });
        gap(12);
    }
    // The online count is written as a dash while unknown, which keeps it apart from a known 0. A
    // key ending in /0/1/- means no search running, playing possible, count unknown.
    const QString startKey = QStringLiteral("start/%1/%2/%3/%4/%5")
                                 .arg(st->level, learnLangCode(AppState::instance().currentLearnLang()))
                                 .arg(int(st->finding))
                                 .arg(int(canPlay))
                                 .arg(st->onlineCount ? QString::number(*st->onlineCount) : QStringLiteral("-"));
    keep(startKey, [st, canPlay, self] {
        return new PlayStartCard(
            st->level, st->finding, canPlay, st->onlineCount, [st] { startDetached(st->findOpponent()); },
            [st] { startDetached(st->pickLevel()); },
            [self] { pushFromHub(self.data(), [] { return new ActivityHistoryPage(QStringLiteral("match")); }); });
    });
    gap(12);

    // A fixed key is enough here: the tiles depend only on the language and the theme, and keep()
    // puts the look in front of every key.
    keep(QStringLiteral("tiles"), [&pal, self] {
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
        return tiles;
    });

    const int weekGoal = matchWeekGoal();
    // matchWeekGoal() gives 5 when nothing is stored, so the card also appears for a learner
    // without matches. It is left out only when there are no stats, no counted results and a goal
    // of 0 or less.
    if (!st->matchStats.isEmpty() || st->winCount + st->lossCount + st->drawCount > 0 || weekGoal > 0) {
        MatchStats stats = st->matchStats;
        // Without the server's statistics the counts from the history fill in under the single
        // period week: 3 wins and 1 loss become win 3, draw 0, loss 1. This works on a copy, so
        // the state keeps its empty map and takes the server's numbers once they arrive.
        if (stats.isEmpty())
            stats.insert(QStringLiteral("week"), {{QStringLiteral("win"), st->winCount},
                                                  {QStringLiteral("draw"), st->drawCount},
                                                  {QStringLiteral("loss"), st->lossCount}});
        // A selected period without numbers is shown as week. The selection itself is not changed,
        // so it applies again when its numbers are there.
        const QString period = stats.contains(st->selectedPeriod) ? st->selectedPeriod : QStringLiteral("week");
        // Holds the period, the goal and each count. With only week filled, 3 wins, 1 loss and a
        // goal of 5, it reads record/week/5/week.draw=0/week.loss=1/week.win=3.
        QString recordKey = QStringLiteral("record/%1/%2").arg(period).arg(weekGoal);
        for (auto it = stats.cbegin(); it != stats.cend(); ++it)
            for (auto c = it->cbegin(); c != it->cend(); ++c)
                recordKey += QStringLiteral("/%1.%2=%3").arg(it.key(), c.key()).arg(c.value());
        gap(12);
        LookChanges<HubSegmentLook> *periodChanges = &m_looks->periods;
        keep(recordKey, [st, stats, period, weekGoal, periodChanges] {
            return new MatchRecordCard(stats, period, [st](const QString &p) { st->setPeriod(p); }, weekGoal, periodChanges);
        });
    }

    gap(12);
    keep(QStringLiteral("boardTile"), [&pal, self] {
        QWidget *board = hubActionTile(QStringLiteral("sports_esports"), textFor(QStringLiteral("play_active_matches_title")), pal.accent, [self] {
            pushFromHub(self.data(), [] { return new ActiveMatchesPage; });
        });
        board->setObjectName(QStringLiteral("hubBoardTile"));
        return board;
    });

    const QList<QJsonObject> mine = st->yourTurn();
    if (!mine.isEmpty()) {
        gap(8);
        const int count = int(mine.size());
        keep(QStringLiteral("mineHeader/%1").arg(count), [&pal, count] {
            return hubSectionHeader(QStringLiteral("bolt"), textFor(QStringLiteral("match_your_turn_title")), count, pal.danger2);
        });
        // With 75 matches the first build lists 30 and offers 45 more; one tap raises the limit to
        // 60 and leaves 15. The limit is kept across refreshes, so rows the learner unfolded stay
        // open.
        const qsizetype mineShown = std::min<qsizetype>(m_mineShown, mine.size());
        for (qsizetype i = 0; i < mineShown; ++i) {
            const QJsonObject &m = mine[i];
            const qint64 id = asInt(m.value(QStringLiteral("id")));
            gap(8);
            // Calls take() directly because matchRowKey() already begins with the look. The make
            // function holds m by reference and so must run inside take(), whereas the tap handler
            // copies the id, since it runs after the local list is gone.
            items << m_rows.take(matchRowKey(QStringLiteral("mine"), m), [st, id, &m] {
                auto *row = new ActiveMatchRow(m, [st, id] { startDetached(st->openMatch(id)); });
                row->setObjectName(QStringLiteral("hubYourTurnRow"));
                return row;
            });
        }
        if (mine.size() > mineShown) {
            gap(8);
            keep(QStringLiteral("mineMore/%1/%2").arg(mine.size()).arg(mineShown), [self, more = mine.size() - mineShown] {
                return hubShowMore(more, QStringLiteral("hubYourTurnMore"), [self] {
                    if (self) {
                        // The limit belongs to the page, so no changed() comes from the state and
                        // the build has to be requested here.
                        self->m_mineShown += kHubRowsPage;
                        self->m_slot->schedule();
                    }
                });
            });
        }
    }
    const QList<QJsonObject> theirs = st->theirTurn();
    if (!theirs.isEmpty()) {
        gap(8);
        const int count = int(theirs.size());
        keep(QStringLiteral("theirsHeader/%1").arg(count), [&pal, count] {
            return hubSectionHeader(QStringLiteral("hourglass_empty"), textFor(QStringLiteral("match_their_turn_title")), count, pal.textMuted);
        });
        // Folding the section also resets its paging, so opening it again starts with 30 rows and
        // not with all that were unfolded before.
        if (!st->showAllTheirTurn)
            m_theirsShown = kHubRowsPage;
        // Folded, the section lists at most 3 rows; unfolded, at most m_theirsShown. Of 50 matches
        // that is 3, then 30, and after one "Show more" all 50, because the limit of 60 is cut to
        // the size.
        const qsizetype shownCount = std::min<qsizetype>(st->showAllTheirTurn ? m_theirsShown : 3, theirs.size());
        for (qsizetype i = 0; i < shownCount; ++i) {
            const QJsonObject &m = theirs[i];
            const qint64 id = asInt(m.value(QStringLiteral("id")));
            // Stays empty when the match has no opponent_id or a null one: there is nobody to
            // nudge yet.
            std::function<void()> nudge;
            if (m.contains(QStringLiteral("opponent_id")) && !m.value(QStringLiteral("opponent_id")).isNull())
                nudge = [st, id] { startDetached(st->nudge(id)); };
            gap(8);
            items << m_rows.take(matchRowKey(QStringLiteral("theirs"), m), [st, id, &m, &nudge] {
                auto *row = new ActiveMatchRow(m, [st, id] { startDetached(st->openMatch(id)); }, nudge);
                row->setObjectName(QStringLiteral("hubTheirTurnRow"));
                return row;
            });
        }
        if (st->showAllTheirTurn && theirs.size() > shownCount) {
            gap(8);
            keep(QStringLiteral("theirsMore/%1/%2").arg(theirs.size()).arg(shownCount), [self, more = theirs.size() - shownCount] {
                return hubShowMore(more, QStringLiteral("hubTheirTurnMore"), [self] {
                    if (self) {
                        self->m_theirsShown += kHubRowsPage;
                        self->m_slot->schedule();
                    }
                });
            });
        }
        // Up to 3 matches are all visible when folded, so the switch would change nothing. The
        // number in its label is the total, not the count of hidden rows.
        if (theirs.size() > 3) {
            const QString label = st->showAllTheirTurn
                ? textFor(QStringLiteral("w_play_ongoing_show_less"))
                : textFor(QStringLiteral("w_play_ongoing_show_all")) + QStringLiteral(" (") + localizeDigits(theirs.size()) + QLatin1Char(')');
            gap(8);
            keep(QStringLiteral("showAll/") + label, [st, label] {
                auto *more = new AppButton(label, [st] { st->toggleShowAll(); }, BtnKind::ghost);
                more->setObjectName(QStringLiteral("hubShowAll"));
                return more;
            });
        }
    }
    // Closes this build's round of take() calls, so a new section has to be added above this line.
    m_rows.finish();
    // The list stays from one refresh to the next: what did not change is neither made nor laid
    // out again, and the learner keeps their place in it. Another language or theme makes all
    // anew, the list's offline banner too (the old list went before the build).
    m_listLook = look;
    // Returning the same PageList is what keeps the scroll position; a new one is made only for
    // the first list, after an error or loading view, or after dropOldList().
    if (m_list) {
        m_list->setItems(items);
        return m_list;
    }
    m_list = new PageList(items, 760, QMargins(16, 8, 16, 32), 0, true);
    m_list->setObjectName(QStringLiteral("hubList"));
    return m_list;
}
