/*
 * Shows the running matches as a board that refreshes itself. A timer in the state object starts
 * load, which hands its answer to applyList; the changed signal then schedules a rebuild through
 * the body slot. There build either patches the list already on screen or makes a new body for the
 * error, loading, empty or filled case. Rows are looked up by look and match data, so a match that
 * did not change keeps its widget and the list its scroll position.
 */
#include "duels/active_matches_state.h"
#include "duels/duels_pages.h"

#include "api/api_client.h"
#include "state/app_state.h"
#include "core/detached_task.h"
#include "core/ui_language_state.h"
#include "ui/kit/body_slot.h"
#include "core/user_profile.h"
#include "ui/kit/app_button.h"
#include "ui/kit/avatars.h"
#include "ui/kit/cards.h"
#include "ui/kit/drop_widget.h"
#include "ui/kit/elements.h"
#include "ui/kit/error_views.h"
#include "ui/kit/kit_style.h"
#include "ui/kit/levels.h"
#include "ui/texts/text_lookup.h"
#include "ui/theme/palette.h"
#include "ui/values/digits.h"
#include "ui/values/json_values.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QSet>
#include <QTimer>
#include <QVBoxLayout>

namespace {

// Read once, when a page state starts its timer: a new interval reaches only the pages opened
// after it was set.
std::chrono::milliseconds g_boardInterval {8000};

// Rows the board lists at first, and how many more each "Show more" adds: hundreds of rows would
// take seconds to build on every refresh.
constexpr int kBoardRowsPage = 50;


// One player's side: name and avatar, the whole turned towards the row's centre.
QWidget *boardPlayerSide(const QJsonObject &player, bool first)
{
    auto *side = new QWidget;
    auto *l = new QHBoxLayout(side);
    l->setContentsMargins(0, 0, 0, 0);
    l->setSpacing(8);
    auto *name = kit::label(asText(player.value(QStringLiteral("name"))), 13, 700, appPalette().text);
    // A name with tags in it is shown letter for letter instead of being rendered as rich text.
    name->setTextFormat(Qt::PlainText);
    name->setObjectName(first ? QStringLiteral("boardP1Name") : QStringLiteral("boardP2Name"));
    // With the Ignored policy the layout leaves the name's text width out of its sums, so a long
    // name does not widen its side or push the scores off the middle.
    name->setMinimumWidth(10);
    name->setSizePolicy(QSizePolicy::Ignored, QSizePolicy::Preferred);
    // Each name leans towards its avatar, which stands on the inner side, next to the scores.
    name->setAlignment((first ? Qt::AlignTrailing : Qt::AlignLeading) | Qt::AlignVCenter);
    QWidget *avatar = makeFramedAvatar({asTextOrNone(player.value(QStringLiteral("avatar"))),
                                        asTextOrNone(player.value(QStringLiteral("frame"))),
                                        asTextOrNone(player.value(QStringLiteral("photo_thumb_url"))), 36, userIdOf(player)});
    if (first) {
        l->addWidget(name, 1);
        l->addWidget(avatar);
    } else {
        l->addWidget(avatar);
        l->addWidget(name, 1);
    }
    return side;
}

} // namespace

// One running match of the board: player one, the scores with level and round, player two.
QWidget *activeMatchBoardRow(const QJsonObject &match)
{
    const Palette &pal = appPalette();
    const QJsonObject p1 = asJsonMapOrEmpty(match.value(QStringLiteral("p1")));
    const QJsonObject p2 = asJsonMapOrEmpty(match.value(QStringLiteral("p2")));
    const qint64 s1 = asInt(p1.value(QStringLiteral("score")));
    const qint64 s2 = asInt(p2.value(QStringLiteral("score")));
    const std::optional<QString> langCode = asTextOrNone(match.value(QStringLiteral("lang")));
    // The language only decides how the level is named; a match that brings none falls back to the
    // one being learned.
    const LearnLang lang = langCode ? learnLangFromCode(langCode) : AppState::instance().currentLearnLang();

    auto *row = new QWidget;
    row->setObjectName(QStringLiteral("boardRow"));
    auto *l = new QHBoxLayout(row);
    l->setContentsMargins(0, 6, 0, 6);
    l->setSpacing(10);
    auto *centre = new QWidget;
    auto *cl = new QVBoxLayout(centre);
    cl->setContentsMargins(0, 0, 0, 0);
    cl->setSpacing(2);
    auto *scores = new QWidget;
    // The score line reads like the row: player one's score stands on player one's side.
    auto *sl = new QHBoxLayout(scores);
    sl->setContentsMargins(0, 0, 0, 0);
    sl->setSpacing(0);
    // Only a strict lead gets the success colour: at 3 to 3 the test fails for both players and
    // both scores stay secondary.
    auto scoreLabel = [&](qint64 mine, qint64 other, const QString &name) {
        auto *label = kit::label(localizeDigits(mine), 15, 800, mine > other ? pal.success : pal.textSecondary);
        label->setObjectName(name);
        return label;
    };
    sl->addWidget(scoreLabel(s1, s2, QStringLiteral("boardScore1")));
    sl->addWidget(kit::label(QStringLiteral("  —  "), 13, 400, pal.textMuted));
    sl->addWidget(scoreLabel(s2, s1, QStringLiteral("boardScore2")));
    cl->addWidget(scores, 0, Qt::AlignHCenter);
    // The round counts from zero in the answer and from one on screen: current_round 2 of
    // total_rounds 7 reads 3/7.
    auto *detail = kit::label(hskLevelName(asText(match.value(QStringLiteral("level"))), lang) + QStringLiteral("  ")
                                  + localizeDigits(asInt(match.value(QStringLiteral("current_round"))) + 1) + QLatin1Char('/')
                                  + localizeDigits(asInt(match.value(QStringLiteral("total_rounds")))),
                              11.5, 600, pal.textMuted);
    detail->setObjectName(QStringLiteral("boardDetail"));
    cl->addWidget(detail, 0, Qt::AlignHCenter);
    // Both sides have stretch 1 and the centre none, so the sides share the remaining width and
    // the scores of all rows line up.
    l->addWidget(boardPlayerSide(p1, true), 1);
    l->addWidget(centre);
    l->addWidget(boardPlayerSide(p2, false), 1);
    return row;
}

void ActiveMatchesPageState::setRefreshInterval(std::chrono::milliseconds interval)
{
    g_boardInterval = interval;
}

// The generation is captured once, here. The first load starts at once, so the board does not stay
// empty for a whole interval before its first request.
ActiveMatchesPageState::ActiveMatchesPageState(QWidget *page)
    : QObject(page), m_page(page), m_generation(AppState::instance().generation()), m_timer(new QTimer(this))
{
    connect(m_timer, &QTimer::timeout, this, &ActiveMatchesPageState::tick);
    startDetached(load());
    m_timer->start(int(g_boardInterval.count()));
}

// True while the page exists and the app state is still at the generation the page was opened in;
// load drops its outcome otherwise.
bool ActiveMatchesPageState::shown() const
{
    return m_page && AppState::instance().isCurrent(m_generation);
}

bool ActiveMatchesPageState::isRefreshing() const
{
    return m_timer->isActive();
}

// A tick that meets a running load is skipped, not queued. With ticks every 8 s and a load of 10
// s, the tick at 8 s does nothing and the one at 16 s sends the next request.
void ActiveMatchesPageState::tick()
{
    if (!isLoading())
        startDetached(load());
}

// An error on screen always lets the answer through, so the list can replace the error view. A
// first answer without matches counts as a change too, because matches holds no value before it
// and an empty list after it.
void ActiveMatchesPageState::applyList(const QJsonObject &answer)
{
    const QList<QJsonObject> next = asMapItems(answer.value(QStringLiteral("matches")));
    const qint64 total = asInt(answer.value(QStringLiteral("finished_total")));
    // A refresh that brings what is shown already changes nothing on screen.
    if (!error && matches == next && finishedTotal == total)
        return;
    matches = next;
    finishedTotal = total;
    error = nullptr;
    Q_EMIT changed();
}

QCoro::Task<void> ActiveMatchesPageState::load()
{
    // The page may be closed while the request runs and takes this object with it, so after the
    // wait every access goes through the guarded pointer, and only once it is known not to be
    // null.
    QPointer<ActiveMatchesPageState> self(this);
    // The number is taken before the request goes out, so it gives the order of asking, not the
    // order in which answers arrive.
    const quint64 seq = m_order.next();
    ++m_loading;
    try {
        const QJsonValue answer = co_await ApiClient::instance().get(QStringLiteral("all_active_matches"),
                                                                     {{QStringLiteral("limit"), QStringLiteral("100")}});
        if (!self)
            co_return;
        // Lowered before the test for shown: an answer that is dropped must still end the load, or
        // isLoading would stay true and each later tick would be skipped.
        --self->m_loading;
        if (self->shown() && self->m_order.take(seq))
            self->applyList(asJsonMapOrEmpty(answer));
    } catch (...) {
        if (!self)
            co_return;
        --self->m_loading;
        // A failure is shown only while there is no list; later ones leave the last list on screen
        // for the next tick to renew. The list is tested before the order, so a failed refresh
        // never reaches m_order.
        if (self->shown() && !self->matches && self->m_order.take(seq)) {
            self->error = std::current_exception();
            Q_EMIT self->changed();
        }
    }
}

ActiveMatchesPage::ActiveMatchesPage(QWidget *parent)
    : TitledPage(textFor(QStringLiteral("play_active_matches_title")), new QWidget, parent), m_boardShown(kBoardRowsPage)
{
    setObjectName(QStringLiteral("activeMatchesPage"));
    m_state = new ActiveMatchesPageState(this);
    // The builder reads m_state, so the state is made first. The first build comes at the end of
    // the constructor, when the signals are connected.
    m_slot = new BodySlot(body(), [this] { return build(); });
    connect(m_state, &ActiveMatchesPageState::changed, m_slot, &BodySlot::schedule);
    // The title stands in the app bar, outside the slot's body, so a rebuild would not translate
    // it.
    connect(&UiLanguageState::instance(), &UiLanguageState::changed, this, [this] {
        appBar()->setTitle(textFor(QStringLiteral("play_active_matches_title")));
        m_slot->schedule();
    });
    rebuildNow();
}

void ActiveMatchesPage::rebuildNow()
{
    m_slot->rebuildNow();
}

int ActiveMatchesPage::buildCount() const
{
    return m_slot->builds();
}

// The total is written into the pill when it is made, which is why build makes a new head when
// finishedTotal changes.
QWidget *ActiveMatchesPage::boardHead() const
{
    const Palette &pal = appPalette();
    auto *head = new QWidget;
    auto *hl = new QHBoxLayout(head);
    hl->setContentsMargins(0, 0, 0, 0);
    auto *sub = kit::label(textFor(QStringLiteral("play_active_matches_subtitle")), 12.5, 500, pal.textSecondary);
    sub->setWordWrap(true);
    hl->addWidget(sub, 1);
    auto *pill = new StatPill(textFor(QStringLiteral("play_finished_matches_label")) + QLatin1Char(' ') + localizeDigits(m_state->finishedTotal),
                              pal.accent);
    pill->setObjectName(QStringLiteral("boardFinishedPill"));
    hl->addWidget(pill);
    return head;
}

// Each press raises the row limit by one page and rebuilds. Refreshes do not lower it again, so a
// list the user has opened further stays that long.
QWidget *ActiveMatchesPage::boardMore(qsizetype left)
{
    auto *more = showMoreButton(left, [this] {
        m_boardShown += kBoardRowsPage;
        m_slot->schedule();
    });
    more->setObjectName(QStringLiteral("boardShowMore"));
    return more;
}

// Returns the very list widget already on screen when it could be patched, otherwise a new body.
QWidget *ActiveMatchesPage::build()
{
    ActiveMatchesPageState *st = m_state;
    // A row shows its match in the UI language and the theme (and, for a match without a
    // language, in the learned one): all of it is in the key.
    const QString look = ReusedWidgets::lookKey() + learnLangCode(AppState::instance().currentLearnLang()) + QLatin1Char('/');
    // An error, a missing first answer and an empty list all count as not listed, and none of them
    // can use the patching branch.
    const bool listed = !st->error && st->matches && !st->matches->isEmpty();
    if (!listed || look != m_listLook) {
        // Another language or theme keeps none of the rows: the old list goes now, before the new
        // one is made (freed later, each of its widgets would search the new list's queued events).
        if (look != m_listLook) {
            // The row store is emptied before the list is deleted, so that no later take can be
            // answered with a row that went with the list.
            m_rows.clear();
            delete m_list.data();
        }
        // With these pointers cleared the patching branch is passed over and a new body is made.
        // The -1 equals no real count of remaining rows.
        m_list.clear();
        m_rowsBox.clear();
        m_head.clear();
        m_more.clear();
        m_moreLeft = -1;
    }
    // Only the first m_boardShown matches get a row. With 70 matches and a limit of 50, shown
    // holds 50 and left is 20, the number handed to the button.
    const QList<QJsonObject> shown = listed ? st->matches->mid(0, m_boardShown) : QList<QJsonObject>();
    const qsizetype left = listed ? st->matches->size() - shown.size() : 0;
    m_listLook = look;
    // All four parts must still exist: the rows are swapped inside the box, and the gap and the
    // card go back into the list as they are.
    if (listed && m_list && m_rowsBox && m_gap && m_card) {
        // A refresh that changed rows: the list stays, with its scroll position; the rows are put
        // in the answer's order, unchanged ones as they are.
        auto *rl = static_cast<QVBoxLayout *>(m_rowsBox->layout());
        // The key joins the look with the match's data, so a new score or round asks for a new row
        // while an equal match finds its old one.
        QList<QWidget *> order;
        order.reserve(shown.size());
        for (const QJsonObject &m : shown)
            order << m_rows.take(look + ReusedWidgets::jsonKey(m), [&m] { return activeMatchBoardRow(m); });
        const QSet<QWidget *> placed(order.cbegin(), order.cend());
        QList<QWidget *> before;
        for (int i = 0; i < rl->count(); ++i)
            before << rl->itemAt(i)->widget();
        // A refresh that changed some rows and kept the others where they were swaps those rows
        // alone: the rest stay in the box untouched, with nothing queued or laid out for them.
        bool inPlace = before.size() == order.size();
        // Say the box holds A, B, C. The order A, X, C with a new X passes, since B is no longer
        // wanted. The order A, C, X fails at the second place, because C already stands elsewhere
        // in the box, and the rows are laid out again.
        for (qsizetype i = 0; inPlace && i < order.size(); ++i)
            inPlace = order[i] == before[i] || (order[i]->parentWidget() != m_rowsBox && !placed.contains(before[i]));
        if (inPlace) {
            for (qsizetype i = 0; i < order.size(); ++i) {
                if (order[i] == before[i])
                    continue;
                // The layout hands back the old layout item, which is the caller's to delete. The
                // old row itself remains a child of the box until the sweep below.
                delete rl->replaceWidget(before[i], order[i]);
                order[i]->show();
            }
        } else {
            // Deletes the layout items only: the row widgets stay children of the box, to be added
            // again or swept out.
            while (QLayoutItem *entry = rl->takeAt(0))
                delete entry;
            for (QWidget *row : std::as_const(order)) {
                // Must be read before addWidget, which makes the box the parent of every row.
                const bool fresh = row->parentWidget() != m_rowsBox;
                rl->addWidget(row);
                if (fresh)
                    row->show();
            }
        }
        // The rows of matches that ended (or changed) leave the box.
        for (QWidget *child : m_rowsBox->findChildren<QWidget *>(QString(), Qt::FindDirectChildrenOnly))
            if (!placed.contains(child))
                kit::dropWidget(child);
        m_rows.finish();
        const bool newHead = m_headTotal != st->finishedTotal || !m_head;
        // The outer list is touched only when the head or the number of remaining rows changed;
        // row changes stay inside the card.
        if (newHead || left != m_moreLeft) {
            QWidget *head = newHead ? boardHead() : m_head.data();
            QList<QWidget *> items {head, m_gap.data(), m_card.data()};
            // An unchanged count keeps its button, another count gets a new one, and zero gets
            // none. The check after it covers a button that should be there but no longer exists.
            QWidget *more = left == m_moreLeft ? m_more.data() : (left > 0 ? boardMore(left) : nullptr);
            if (left > 0 && !more)
                more = boardMore(left);
            if (more)
                items << more;
            m_list->setItems(items);
            m_head = head;
            m_headTotal = st->finishedTotal;
            m_more = more;
            m_moreLeft = left;
        }
        return m_list;
    }
    QWidget *next = nullptr;
    if (st->error) {
        // Retry loads at once instead of waiting for the timer; the error stays in view until an
        // answer has been applied.
        next = new ErrorView(st->error, [st] { startDetached(st->load()); });
    } else if (!st->matches) {
        next = new LoadingView;
    } else {
        QWidget *head = boardHead();
        QList<QWidget *> items {head};
        auto *spacer = new QWidget;
        spacer->setFixedHeight(12);
        items << spacer;
        if (st->matches->isEmpty()) {
            auto *panel = new MessagePanel(QStringLiteral("sports_esports"), textFor(QStringLiteral("play_active_matches_empty_title")),
                                           textFor(QStringLiteral("play_active_matches_empty_sub")));
            panel->setObjectName(QStringLiteral("boardEmpty"));
            items << panel;
        } else {
            auto *rows = new QWidget;
            auto *rl = new QVBoxLayout(rows);
            rl->setContentsMargins(0, 0, 0, 0);
            rl->setSpacing(4);
            for (const QJsonObject &m : shown)
                rl->addWidget(m_rows.take(look + ReusedWidgets::jsonKey(m), [&m] { return activeMatchBoardRow(m); }));
            auto *card = new AppCard(rows, QMargins(14, 8, 14, 8), 18);
            card->setObjectName(QStringLiteral("boardCard"));
            items << card;
            m_more = left > 0 ? boardMore(left) : nullptr;
            m_moreLeft = left;
            if (m_more)
                items << m_more.data();
            // Remembered for the next build, which patches these widgets instead of making them
            // again.
            m_rowsBox = rows;
            m_gap = spacer;
            m_card = card;
        }
        auto *list = new PageList(items, 560, QMargins(16, 12, 16, 32));
        // The box is set only when there are rows, so the list of an empty board is not remembered
        // and the next build starts afresh.
        if (m_rowsBox) {
            m_list = list;
            m_head = head;
            m_headTotal = st->finishedTotal;
        }
        next = list;
    }
    m_rows.finish();
    return next;
}
