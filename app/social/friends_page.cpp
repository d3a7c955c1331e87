/*
 * Draws the friends page from FriendsPageState: a referral card, a user search, the friend
 * requests and the friend list. Taps call coroutines on the state; it emits changed, and the page
 * gathers those signals into one rebuildNow on a later turn of the event loop. That picks the
 * error, loading or content view. The content is kept between rebuilds, and only its two hosts are
 * refilled: the search area is made anew, while showLists reuses rows whose key has not changed. A
 * language change throws the content and the kept rows away.
 */
#include "social/social_pages.h"

#include "core/detached_task.h"
#include "core/ui_language_state.h"
#include "social/friends_page_state.h"
#include "social/friends_parts.h"
#include "state/app_state.h"
#include "ui/kit/app_button.h"
#include "ui/kit/cards.h"
#include "ui/kit/elements.h"
#include "ui/kit/error_views.h"
#include "ui/kit/kept_rows.h"
#include "ui/kit/kit_style.h"
#include "ui/painters/arcade.h"
#include "ui/texts/text_lookup.h"
#include "ui/theme/palette.h"
#include "ui/values/digits.h"
#include "ui/values/json_values.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QTimer>
#include <QVBoxLayout>

namespace {

// Both the first size of each list and the step of its button: 120 friends show as 50, then 100,
// then 120.
constexpr int kFriendsPageRows = 50;

QWidget *friendsColumn(QList<QWidget *> items, int spacing)
{
    auto *box = new QWidget;
    auto *l = new QVBoxLayout(box);
    l->setContentsMargins(0, 0, 0, 0);
    l->setSpacing(spacing);
    for (QWidget *w : items)
        if (w)
            l->addWidget(w);
    return box;
}

// The host needs a layout. Old children are hidden first because deleteLater leaves them alive
// until the event loop runs, and they would be seen beside the new child.
void friendsReplaceChild(QWidget *host, QWidget *child)
{
    auto *l = host->layout();
    while (QLayoutItem *item = l->takeAt(0)) {
        if (QWidget *w = item->widget()) {
            w->hide();
            w->deleteLater();
        }
        delete item;
    }
    if (child) {
        l->addWidget(child);
        child->show();
    }
}

QWidget *friendsHost()
{
    auto *host = new QWidget;
    auto *l = new QVBoxLayout(host);
    l->setContentsMargins(0, 0, 0, 0);
    return host;
}

QLabel *friendsMuted(const QString &text)
{
    auto *label = kit::label(text, 13, 500, appPalette().textMuted);
    label->setWordWrap(true);
    return label;
}

} // namespace

FriendsPage::FriendsPage(QWidget *parent)
    : TitledPage(textFor(QStringLiteral("w_nav_friends")), new QWidget, parent),
      m_listRows(std::make_unique<kit::KeptRows>()), m_requestRows(std::make_unique<kit::KeptRows>()),
      m_friendRows(std::make_unique<kit::KeptRows>()), m_friendsShown(kFriendsPageRows), m_requestsShown(kFriendsPageRows)
{
    setObjectName(QStringLiteral("friendsPage"));
    auto *host = new QVBoxLayout(body());
    host->setContentsMargins(0, 0, 0, 0);
    m_state = new FriendsPageState(this);
    auto *refresh = new IconButton(QStringLiteral("refresh"), textFor(QStringLiteral("a11y_refresh")), [this] {
        startDetached(m_state->load(false));
    });
    refresh->setObjectName(QStringLiteral("friendsRefresh"));
    appBar()->addAction(refresh);
    connect(m_state, &FriendsPageState::changed, this, [this] {
        // Further signals before the timer fires are covered by the rebuild already due. A direct
        // rebuildNow clears the mark, so the timer then finds nothing to do.
        if (m_pending)
            return;
        m_pending = true;
        QTimer::singleShot(0, this, [this] {
            if (m_pending)
                rebuildNow();
        });
    });
    // The page follows the UI language: everything is built anew, the query kept in the state.
    connect(&UiLanguageState::instance(), &UiLanguageState::changed, this, [this] {
        appBar()->setTitle(textFor(QStringLiteral("w_nav_friends")));
        if (m_content) {
            // rebuildNow would otherwise compare against, and hide, a view that is about to be
            // deleted. If an error or loading view is on show instead, m_shown stays and is
            // replaced as usual.
            if (m_shown == m_content)
                m_shown = nullptr;
            m_content->hide();
            m_content->deleteLater();
            m_content = nullptr;
        }
        // Keys such as friendsTitle do not name the language, so a kept row would come back with
        // its old text.
        m_listRows->clear();
        m_requestRows->clear();
        m_friendRows->clear();
        rebuildNow();
    });
    rebuildNow();
}

// Defined here, where kit::KeptRows is a complete type, as the unique_ptr members need that to
// delete what they hold.
FriendsPage::~FriendsPage() = default;

void FriendsPage::rebuildNow()
{
    m_pending = false;
    FriendsPageState *st = m_state;
    QWidget *next = nullptr;
    // The error is tested before the data, so a failed reload shows the ErrorView even when an
    // older list is still held.
    if (st->loadError) {
        next = new ErrorView(st->loadError, [st] { startDetached(st->load(false)); });
    } else if (!st->data) {
        next = new LoadingView;
    } else {
        if (!m_content) {
            // Built once: the search field keeps its text and focus while the lists change.
            m_search = new SearchField(textFor(QStringLiteral("w_friends_search_placeholder")),
                                       [st](const QString &text) { st->onQueryChanged(text); });
            m_search->setObjectName(QStringLiteral("friendsSearch"));
            m_search->edit()->setText(st->query);
            m_searchHost = friendsHost();
            m_listsHost = friendsColumn({}, 10);
            auto *heading = new PageHeading(textFor(QStringLiteral("w_nav_friends")), textFor(QStringLiteral("w_friends_subtitle")));
            QWidget *referral = referralCard();
            m_content = new PageList({heading, referral, m_search, m_searchHost, m_listsHost}, 760, QMargins(16, 8, 16, 32), 12, true);
            m_content->setObjectName(QStringLiteral("friendsList"));
        }
        friendsReplaceChild(m_searchHost, searchArea());
        // The same limit as in onQueryChanged. A query of one letter and a space trims to 1 and
        // starts no search, and without this line the area would claim that no user was found.
        m_searchHost->setVisible(st->query.trimmed().size() >= 2);
        showLists();
        next = m_content;
    }
    if (next != m_shown) {
        // Error and loading views are built per rebuild and thrown away; m_content is only hidden,
        // so it can return with its search text and rows intact.
        if (m_shown && m_shown != m_content) {
            m_shown->hide();
            m_shown->deleteLater();
        } else if (m_shown) {
            m_shown->hide();
        }
        if (next->parentWidget() != body())
            body()->layout()->addWidget(next);
        next->show();
        m_shown = next;
    }
}

QWidget *FriendsPage::referralCard()
{
    const QString link = FriendsPageState::referralLink();
    if (link.isEmpty()) {
        // The page list takes a widget in this place, so no link means an empty one of no height.
        auto *none = new QWidget;
        none->setFixedHeight(0);
        return none;
    }
    FriendsPageState *st = m_state;
    return makeReferralCard(link, [st] { startDetached(st->shareReferralLink()); }, [st] { startDetached(st->copyReferralLink()); });
}

QWidget *FriendsPage::searchArea()
{
    FriendsPageState *st = m_state;
    QWidget *content = nullptr;
    if (st->searching) {
        content = friendsMuted(textFor(QStringLiteral("w_friends_searching")));
        content->setObjectName(QStringLiteral("friendsSearching"));
    } else if (st->results && !st->results->isEmpty()) {
        QList<QWidget *> rows;
        for (const QJsonObject &u : *st->results) {
            const qint64 id = asInt(u.value(QStringLiteral("id")));
            rows << searchResultRow(u, st->isBusy(FriendsPageState::RowKind::searchResult, id),
                                    [st, id] { startDetached(st->sendFriendRequest(id)); },
                                    [st, id] { startDetached(st->openProfile(id)); });
        }
        content = friendsColumn(rows, 4);
    } else {
        content = friendsMuted(textFor(QStringLiteral("w_friends_no_user_found")));
        content->setObjectName(QStringLiteral("friendsNoUser"));
    }
    return new AppCard(content, QMargins(10, 10, 10, 10), 18);
}

// The box is handed back through the reference because the rows inside it are filled by a separate
// KeptRows, on each rebuild that shows the card.
QWidget *FriendsPage::rowsCard(QPointer<QWidget> &box)
{
    box = friendsColumn({}, 4);
    return new AppCard(box, QMargins(10, 10, 10, 10), 18);
}

// Every rebuild runs the same cycle on a KeptRows: begin, then row and add for each item in
// display order, then apply on the layout. The outer list holds titles, cards and buttons; the
// rows inside the two cards have cycles of their own.
void FriendsPage::showLists()
{
    FriendsPageState *st = m_state;
    const Palette &pal = appPalette();
    // Each row's key holds all it shows and all its taps need (the record and the busy mark).
    kit::KeptRows &list = *m_listRows;
    list.begin(10);
    // "Show more" under a list shown a page at a time: a page more of it per tap.
    const auto addShowMore = [this, &list](const QString &name, qsizetype left, int &shownCount) {
        // The count left is part of the key, so going from 70 to 20 makes a button with the new
        // number. The tap keeps a reference to shownCount, which has to be a member of the page: a
        // local would be gone by then.
        list.add(list.row(kit::rowKey({name, left}), [this, name, left, &shownCount] {
            auto *more = showMoreButton(left, [this, &shownCount] {
                shownCount += kFriendsPageRows;
                rebuildNow();
            });
            more->setObjectName(name);
            return more;
        }));
    };
    const QList<QJsonObject> requests = st->requests();
    if (!requests.isEmpty()) {
        const qsizetype count = requests.size();
        list.add(list.row(kit::rowKey({QStringLiteral("requestsTitle"), count}), [&] {
            auto *pill = new StatPill(localizeDigits(count), pal.wrong);
            pill->setObjectName(QStringLiteral("friendsRequestCount"));
            return new SectionHeader(textFor(QStringLiteral("w_friends_requests_title")), {}, pill);
        }));
        // This must come before m_requestsBox is used below: on the first pass the builder is what
        // sets it. While the card is kept, the pointer still leads to its column.
        QWidget *card = list.row(QByteArrayLiteral("requestsCard"), [this] { return rowsCard(m_requestsBox); });
        kit::KeptRows &rows = *m_requestRows;
        rows.begin(4);
        const int shown = qMin(int(requests.size()), m_requestsShown);
        for (const QJsonObject &r : requests.mid(0, shown)) {
            const qint64 id = asInt(r.value(QStringLiteral("id")));
            const bool busy = st->isBusy(FriendsPageState::RowKind::request, id);
            rows.add(rows.row(kit::rowKey({QStringLiteral("request"), r, busy}), [&] {
                // The request's own id is needed to answer it, the sender's id to open the
                // profile.
                const qint64 from = asInt(r.value(QStringLiteral("from_user_id")));
                return requestRow(r, busy, [st, id](bool accept) { startDetached(st->respondToRequest(id, accept)); },
                                  [st, from] { startDetached(st->openProfile(from)); });
            }));
        }
        rows.apply(qobject_cast<QBoxLayout *>(m_requestsBox->layout()));
        list.add(card);
        if (requests.size() > shown)
            addShowMore(QStringLiteral("requestsShowMore"), requests.size() - shown, m_requestsShown);
    }
    list.add(list.row(QByteArrayLiteral("friendsTitle"), [] { return new SectionHeader(textFor(QStringLiteral("w_friends_list_title"))); }));
    const QList<QJsonObject> friends = st->friends();
    if (friends.isEmpty()) {
        list.add(list.row(QByteArrayLiteral("friendsEmpty"), [] {
            auto *panel = new MessagePanel(QStringLiteral("group_add"), textFor(QStringLiteral("w_friends_empty_title")),
                                           textFor(QStringLiteral("w_friends_empty_subtitle")));
            panel->setObjectName(QStringLiteral("friendsEmpty"));
            return panel;
        }));
    } else {
        QWidget *card = list.row(QByteArrayLiteral("friendsCard"), [this] { return rowsCard(m_friendsBox); });
        kit::KeptRows &rows = *m_friendRows;
        rows.begin(4);
        // A page of rows at a time: a learner with a thousand friends would wait for a thousand
        // rows on every refresh.
        const int shown = qMin(int(friends.size()), m_friendsShown);
        for (const QJsonObject &f : friends.mid(0, shown)) {
            const qint64 id = asInt(f.value(QStringLiteral("id")));
            const bool busy = st->isBusy(FriendsPageState::RowKind::friendRow, id);
            // When one friend turns busy only that key changes, so the other rows can stay as they
            // are. The builder's captures by reference serve this pass only; the tap handlers copy
            // what they need.
            rows.add(rows.row(kit::rowKey({QStringLiteral("friend"), f, busy}), [&] {
                const qint64 matchId = asInt(f.value(QStringLiteral("active_match_id")));
                const QString lang = asText(f.value(QStringLiteral("learn_lang")));
                const std::optional<QString> learnLang = lang.isEmpty() ? std::nullopt : std::optional<QString>(lang);
                return friendRow(f, busy, [st, matchId] { startDetached(st->continueMatch(matchId)); },
                                 [st, id, learnLang] { startDetached(st->challengeFromRow(id, learnLang)); },
                                 [st, id] { startDetached(st->openProfile(id)); });
            }));
        }
        rows.apply(qobject_cast<QBoxLayout *>(m_friendsBox->layout()));
        list.add(card);
        if (friends.size() > shown)
            addShowMore(QStringLiteral("friendsShowMore"), friends.size() - shown, m_friendsShown);
    }
    list.apply(qobject_cast<QBoxLayout *>(m_listsHost->layout()));
}
