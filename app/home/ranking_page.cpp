/*
 * Loads a ranking of people from the server and shows it as a podium, paged rows and chips for
 * scope, tab and sort. The state object holds the selection, the rows, the last error and the ids
 * with a friend request running; after a change it emits changed(), and the page answers by
 * building a whole new body from that state. Controls never alter the page directly: their
 * callbacks go back to the state. A new scope, tab or sort drops the rows and fetches again, while
 * turning a page only redraws the rows already held.
 */
#include "home/ranking_page.h"

#include "api/api_client.h"
#include "api/api_errors.h"
#include "home/ranking_controls.h"
#include "home/ranking_rules.h"
#include "state/app_state.h"
#include "ui/kit/cards.h"
#include "ui/kit/elements.h"
#include "ui/kit/error_views.h"
#include "ui/kit/kit_style.h"
#include "ui/kit/levels.h"
#include "ui/kit/overlays.h"
#include "ui/texts/text_lookup.h"
#include "ui/theme/palette.h"
#include "ui/values/digits.h"
#include "ui/values/json_values.h"

#include <QFrame>
#include <QHBoxLayout>
#include <QLabel>
#include <QPointer>
#include <QScrollArea>
#include <QVBoxLayout>

// ---- RankingPageState ----

RankingPageState::RankingPageState(QObject *parent)
    : QObject(parent)
    , m_scope(learnLangCode(readAppState().currentLearnLang()))
{
}

// The scope "all" names no single language, so German stands in wherever a widget needs one
// LearnLang.
LearnLang RankingPageState::pageLearnLang() const
{
    return m_scope == QLatin1String("all") ? LearnLang::de : learnLangFromCode(m_scope);
}

// Scope "all" offers a fixed A1 to C1, a single language only the levels the app state allows. One
// level or none gives an empty list, since there would be nothing to choose between.
QStringList RankingPageState::levelTabs() const
{
    const QStringList levels = m_scope == QLatin1String("all")
        ? QStringList { QStringLiteral("A1"), QStringLiteral("A2"), QStringLiteral("B1"), QStringLiteral("B2"),
              QStringLiteral("C1") }
        : readAppState().allowedLevels(pageLearnLang());
    return levels.size() > 1 ? levels : QStringList();
}

QList<std::pair<QString, QVariant>> RankingPageState::query() const
{
    // The friends tab is sent as a scope of its own and carries no level; the language scope
    // travels as lang.
    if (m_tab == QLatin1String("friends"))
        return { { QStringLiteral("scope"), QStringLiteral("friends") }, { QStringLiteral("sort"), m_sort },
            { QStringLiteral("lang"), m_scope } };
    QList<std::pair<QString, QVariant>> q;
    // The level is left out for the tab "all". With tab "B1", sort "streak" and scope "all" the
    // query is level=B1, sort=streak, lang=all.
    if (m_tab != QLatin1String("all"))
        q.append({ QStringLiteral("level"), m_tab });
    q.append({ QStringLiteral("sort"), m_sort });
    q.append({ QStringLiteral("lang"), m_scope });
    return q;
}

bool RankingPageState::isMe(const QJsonObject &entry)
{
    // The server's flag decides first. Without it the ids are compared, and an entry without an
    // id, or no current user, counts as somebody else.
    if (entry.value(QStringLiteral("is_me")).toBool(false))
        return true;
    const auto &user = readAppState().user();
    const auto id = userIdOf(entry);
    return user && id && *id == user->id();
}

QCoro::Task<void> RankingPageState::load()
{
    // Each load takes the next number. If load 4 starts while load 3 is waiting, the reply to 3
    // finds m_generation at 4 and is dropped, so a slow answer can't overwrite the newer
    // selection.
    const int generation = ++m_generation;
    // Only the error is cleared here. Rows already held stay on screen during a refresh; restart()
    // is what empties them.
    m_error = nullptr;
    Q_EMIT changed();
    QPointer<RankingPageState> self(this);
    const auto q = query();
    std::exception_ptr failure;
    QJsonValue data;
    const QString action = QStringLiteral("ranking");
    try {
        data = co_await ApiClient::instance().get(action, q);
    } catch (...) {
        // The exception is kept instead of handled here, so that a failed reply passes the same
        // check below as a good one.
        failure = std::current_exception();
    }
    // The pointer is tested first because the state may have been destroyed during the wait; from
    // here on members are reached through self only.
    if (!self || generation != self->m_generation)
        co_return;
    // A failure leaves the earlier rows in place, but rebuild() looks at the error first and shows
    // that instead.
    if (failure)
        self->m_error = failure;
    else
        self->m_rows = entryMapsOf(data);
    Q_EMIT self->changed();
}

// Page and rows must be reset before load(), which runs at once up to its first suspension and
// emits changed() on the way; the page then already finds no rows and shows the loading view.
void RankingPageState::restart()
{
    m_page = 0;
    m_rows.reset();
    auto loading = load();
}

void RankingPageState::selectScope(const QString &scope)
{
    if (scope == m_scope)
        return;
    m_scope = scope;
    // The level tabs depend on the scope, so the old tab might not exist in the new one.
    m_tab = QStringLiteral("all");
    restart();
}

void RankingPageState::selectTab(const QString &tab)
{
    if (tab == m_tab)
        return;
    m_tab = tab;
    restart();
}

void RankingPageState::selectSort(const QString &sort)
{
    if (sort == m_sort)
        return;
    m_sort = sort;
    restart();
}

void RankingPageState::setPage(int page)
{
    // Only the lower bound is enforced here; the page drawn is the one rankPaging() reports as
    // shown. Nothing is fetched.
    m_page = std::max(0, page);
    Q_EMIT changed();
}

QCoro::Task<void> RankingPageState::addFriend(qint64 userId)
{
    // An id below 1 is no person, and an id already in m_adding has a request running, so a second
    // tap sends nothing.
    if (userId < 1 || m_adding.contains(userId))
        co_return;
    m_adding.insert(userId);
    Q_EMIT changed();
    QPointer<RankingPageState> self(this);
    std::exception_ptr failure;
    const QString action = QStringLiteral("friend_add");
    const QJsonObject body { { QStringLiteral("to_user_id"), userId } };
    try {
        co_await ApiClient::instance().post(action, body);
    } catch (...) {
        failure = std::current_exception();
    }
    if (!self)
        co_return;
    // Only this request's row leaves its busy state; another request may still run.
    self->m_adding.remove(userId);
    if (failure) {
        Q_EMIT self->toast(errorText(failure), true);
    } else {
        // The rows may have been dropped or replaced during the request, so the entry is looked up
        // by id in the current list. Setting its relation locally shows the pending mark without
        // another load.
        if (self->m_rows)
            for (QJsonObject &entry : *self->m_rows)
                if (userIdOf(entry) == userId)
                    entry.insert(QStringLiteral("relation"), QStringLiteral("pending"));
        Q_EMIT self->toast(textFor(QStringLiteral("w_friends_toast_request_sent")), false);
    }
    Q_EMIT self->changed();
}

// ---- RankingPage ----

namespace {

// Puts a strip into a sideways scroll area 12 pixels higher than the strip's size hint: a hint of
// 32 gives 44. The strip must be filled before the call, because the height is measured once.
QWidget *hScroll(QWidget *strip, const QString &name)
{
    auto *scroll = new QScrollArea;
    scroll->setObjectName(name);
    scroll->setFrameShape(QFrame::NoFrame);
    scroll->setWidgetResizable(true);
    scroll->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    scroll->setWidget(strip);
    scroll->setFixedHeight(strip->sizeHint().height() + 12);
    scroll->viewport()->setAutoFillBackground(false);
    // Must follow setWidget(), which turns the strip's background filling on.
    strip->setAutoFillBackground(false);
    return scroll;
}

// The key is the sort value sent to the server and also selects the metric's colour and icon; the
// label is a text key.
struct SortChoice {
    const char *key;
    const char *label;
};
const SortChoice kSorts[] = { { "points", "w_home_stat_points" }, { "streak", "w_ranking_sort_streak" },
    { "rating", "w_ranking_sort_rating" }, { "league", "w_ranking_sort_league" } };

} // namespace

RankingPage::RankingPage(QWidget *parent)
    : TitledPage(textFor(QStringLiteral("rank_title")), new QWidget, parent)
    , m_state(new RankingPageState(this))
{
    setObjectName(QStringLiteral("rankingPage"));
    // Refresh calls load() rather than restart(), so the page number and the visible rows survive
    // it.
    m_refresh = new IconButton(QStringLiteral("refresh"), textFor(QStringLiteral("a11y_refresh")), [this] {
        auto loading = m_state->load();
    });
    m_refresh->setObjectName(QStringLiteral("rankRefresh"));
    appBar()->addAction(m_refresh);
    m_host = new QVBoxLayout(body());
    m_host->setContentsMargins(0, 0, 0, 0);
    // Connected before load() below, whose first changed() is emitted during the call itself.
    connect(m_state, &RankingPageState::changed, this, &RankingPage::rebuild);
    connect(m_state, &RankingPageState::toast, this, [this](const QString &text, bool error) {
        showToast(this, text, error);
    });
    rebuild();
    auto loading = m_state->load();
}

void RankingPage::placeBar()
{
    bool wrapped = false;
    // The walk starts at the parent because this page is a TitledPage itself. Inside another one,
    // or within a bar scope, its own bar is hidden.
    for (QWidget *w = parentWidget(); w && !wrapped; w = w->parentWidget())
        wrapped = qobject_cast<TitledPage *>(w) != nullptr;
    setAppBarVisible(!wrapped && !kit::insideBarScope(this));
}

void RankingPage::showEvent(QShowEvent *e)
{
    // Checked again on showing: a ParentChange event reaches only the widget that was moved, so a
    // change further up the tree would go unnoticed.
    placeBar();
    TitledPage::showEvent(e);
}

bool RankingPage::event(QEvent *e)
{
    if (e->type() == QEvent::ParentChange)
        placeBar();
    return TitledPage::event(e);
}

QWidget *RankingPage::buildChoices()
{
    const Palette &pal = appPalette();
    auto *box = new QWidget;
    auto *col = new QVBoxLayout(box);
    col->setContentsMargins(0, 0, 0, 0);
    col->setSpacing(10);
    // The callbacks hold a guarded pointer because a replaced body is detached from the page and
    // can briefly outlive it together with the state.
    QPointer<RankingPageState> state(m_state);
    col->addWidget(new RankScopeSelector(m_state->scope(), [state](const QString &scope) {
        if (state)
            state->selectScope(scope);
    }));

    auto *tabs = new QWidget;
    auto *tabRow = new QHBoxLayout(tabs);
    tabRow->setContentsMargins(0, 0, 0, 0);
    tabRow->setSpacing(8);
    QList<std::pair<QString, QString>> tabChoices { { QStringLiteral("friends"), textFor(QStringLiteral("w_nav_friends")) },
        { QStringLiteral("all"), textFor(QStringLiteral("w_ranking_tab_all")) } };
    const bool hsk = m_state->pageLearnLang() == LearnLang::zh && m_state->scope() != QLatin1String("all");
    // Chinese levels are labelled with their HSK name, but the key stays the plain level, as it
    // goes into the query.
    for (const QString &level : m_state->levelTabs())
        tabChoices.append({ level, hsk ? hskLevelName(level, LearnLang::zh) : level });
    for (const auto &[key, lbl] : tabChoices) {
        auto *chip = new RankChip(lbl, pal.accent, key == m_state->tab(), [state, key = key] {
            if (state)
                state->selectTab(key);
        });
        chip->setObjectName(QStringLiteral("tab_") + key);
        tabRow->addWidget(chip);
    }
    tabRow->addStretch(1);
    col->addWidget(hScroll(tabs, QStringLiteral("rankTabs")));

    auto *sorts = new QWidget;
    sorts->setObjectName(QStringLiteral("rankSorts"));
    auto *sortRow = new QHBoxLayout(sorts);
    sortRow->setContentsMargins(0, 0, 0, 0);
    sortRow->setSpacing(6);
    for (const SortChoice &s : kSorts) {
        const QString key = QString::fromLatin1(s.key);
        const RankMetric metric = rankMetricFor(key);
        auto *chip = new RankChip(textFor(QString::fromLatin1(s.label)), metric.color, key == m_state->sort(),
            [state, key] {
                if (state)
                    state->selectSort(key);
            },
            metric.icon);
        chip->setObjectName(QStringLiteral("sort_") + key);
        chip->setMinimumWidth(40);
        // With the width hint ignored and equal stretch, the chips share the row evenly whatever
        // their label lengths: 338 pixels less three gaps of 6 leaves 80 for each of the four.
        chip->setSizePolicy(QSizePolicy::Ignored, QSizePolicy::Fixed);
        sortRow->addWidget(chip, 1);
    }
    col->addWidget(sorts);
    return box;
}

QWidget *RankingPage::buildLoaded(const QList<QJsonObject> &rows)
{
    const Palette &pal = appPalette();
    QList<QWidget *> items;
    items << new SectionHeader(textFor(QStringLiteral("w_nav_ranking")), textFor(QStringLiteral("w_home_leaderboard_title")));
    items << buildChoices();
    // The choices are already in the list, so an empty ranking can still be left by picking
    // another scope, tab or sort.
    if (rows.isEmpty()) {
        auto *panel = new MessagePanel(QStringLiteral("groups"), textFor(QStringLiteral("w_ranking_empty_title")),
            textFor(QStringLiteral("w_ranking_empty_subtitle")));
        panel->setObjectName(QStringLiteral("rankEmpty"));
        items << panel;
        return new PageList(items, 760, QMargins(16, 8, 16, 32), 12, true);
    }
    // The podium takes the first three of all rows, or fewer if there are fewer, and stays the
    // same on every page.
    items << new LeaderboardPodium(rows.mid(0, 3), m_state->sort(), m_state->pageLearnLang());
    const RankPaging paging = rankPaging(rows.size(), m_state->page());
    if (paging.end > paging.first) {
        auto *list = new QWidget;
        auto *col = new QVBoxLayout(list);
        col->setContentsMargins(0, 0, 0, 0);
        col->setSpacing(0);
        QPointer<RankingPageState> state(m_state);
        for (int i = paging.first; i < paging.end; ++i) {
            const QJsonObject &entry = rows.at(i);
            // A missing id becomes 0, which addFriend() refuses and which is therefore never
            // marked as being added.
            const qint64 id = userIdOf(entry).value_or(0);
            if (i > paging.first) {
                auto *line = new QFrame;
                line->setFixedHeight(1);
                line->setStyleSheet(QStringLiteral("background:%1;").arg(pal.border.name()));
                col->addWidget(line);
            }
            col->addWidget(new LeaderboardRow(entry, m_state->sort(), RankingPageState::isMe(entry),
                m_state->isAdding(id),
                [state, id] {
                    if (state)
                        auto adding = state->addFriend(id);
                },
                m_state->pageLearnLang()));
        }
        auto *card = new AppCard(list, QMargins(4, 4, 4, 4), 18);
        card->setObjectName(QStringLiteral("rankRows"));
        items << card;
    }
    if (paging.pages > 1) {
        auto *pager = new QWidget;
        pager->setObjectName(QStringLiteral("rankPager"));
        // Page numbers read left to right in every language.
        pager->setLayoutDirection(Qt::LeftToRight);
        auto *row = new QHBoxLayout(pager);
        row->setContentsMargins(0, 0, 0, 0);
        QPointer<RankingPageState> state(m_state);
        // Pages count from 0 and are shown from 1. With 3 pages and p = 0 the label gets 1 and 3,
        // "previous" is disabled, and "next" works until p reaches 2.
        const int p = paging.shown;
        auto *prev = new IconButton(QStringLiteral("chevron_left"), QString(), [state, p] {
            if (state)
                state->setPage(p - 1);
        });
        prev->setObjectName(QStringLiteral("rankPrev"));
        prev->setEnabled(p >= 1);
        auto *next = new IconButton(QStringLiteral("chevron_right"), QString(), [state, p] {
            if (state)
                state->setPage(p + 1);
        });
        next->setObjectName(QStringLiteral("rankNext"));
        next->setEnabled(p < paging.pages - 1);
        auto *label = kit::label(countOfTotal(p + 1, paging.pages), 15, 800,
            pal.text);
        label->setObjectName(QStringLiteral("rankPageLabel"));
        label->setTextFormat(Qt::PlainText);
        row->addStretch(1);
        row->addWidget(prev);
        row->addWidget(label);
        row->addWidget(next);
        row->addStretch(1);
        items << pager;
    }
    return new PageList(items, 760, QMargins(16, 8, 16, 32), 12, true);
}

// Swaps in a body for the current state: an error wins over everything, unset rows mean still
// loading, and an empty list counts as loaded.
void RankingPage::rebuild()
{
    QWidget *next = nullptr;
    if (m_state->error()) {
        QPointer<RankingPageState> state(m_state);
        next = new ErrorView(m_state->error(), [state] {
            if (state)
                auto loading = state->load();
        });
    } else if (!m_state->rows()) {
        next = new QWidget;
        auto *col = new QVBoxLayout(next);
        col->setContentsMargins(16, 8, 16, 0);
        col->addWidget(buildChoices());
        col->addWidget(new LoadingView, 1);
    } else {
        next = buildLoaded(*m_state->rows());
    }
    // A body that already has an object name keeps it.
    next->setObjectName(next->objectName().isEmpty() ? QStringLiteral("rankBody") : next->objectName());
    if (m_current) {
        m_host->removeWidget(m_current);
        // Out of the tree at once: the old body's controls must not be found or drawn again.
        m_current->hide();
        m_current->setParent(nullptr);
        // Deletion waits for the event loop, because the tap that led here may come from a chip or
        // button inside the old body whose handler is still running.
        m_current->deleteLater();
    }
    m_current = next;
    m_host->addWidget(next);
}
