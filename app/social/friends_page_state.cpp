/*
 * Holds the data behind the friends page and runs its server calls: loading, searching, requests,
 * challenges and the referral link. After a wait the code checks that the object still exists, and
 * before it shows a result that shown() holds; then it changes the fields and emits changed, from
 * which the page redraws. Lists are reloaded by a repeating timer and after some actions, while
 * searches wait for a pause in typing. Answers can arrive late, so loads carry a sequence number
 * and searches compare their text with the current query.
 */
#include "social/friends_page_state.h"

#include "api/api_client.h"
#include "api/api_errors.h"
#include "core/detached_task.h"
#include "duels/duels_pages.h"
#include "social/social_pages.h"
#include "state/app_state.h"
#include "ui/kit/overlays.h"
#include "ui/texts/text_lookup.h"
#include "ui/values/json_values.h"

#include <QClipboard>
#include <QGuiApplication>
#include <QTimer>

namespace {

std::chrono::milliseconds g_friendsInterval {30000};
FriendsPageState::ShareFunction g_share;

QCoro::Task<ShareSheet::Outcome> platformShare(QString text)
{
    co_return co_await ShareSheet::share(text, QStringLiteral("Quorivelta"));
}

} // namespace

void FriendsPageState::setShareFunction(ShareFunction share)
{
    g_share = std::move(share);
}

void FriendsPageState::setRefreshInterval(std::chrono::milliseconds interval)
{
    // Read once, when a state is built: a page already open keeps its interval.
    g_friendsInterval = interval;
}

FriendsPageState::FriendsPageState(QWidget *page)
    : QObject(page), m_page(page), m_generation(AppState::instance().generation()), m_refresh(new QTimer(this)),
      m_debounce(new QTimer(this))
{
    // onQueryChanged restarts this timer, so the search runs 350 ms after the last change to the
    // text.
    m_debounce->setSingleShot(true);
    m_debounce->setInterval(350);
    connect(m_debounce, &QTimer::timeout, this, [this] { startDetached(runSearch()); });
    connect(m_refresh, &QTimer::timeout, this, &FriendsPageState::tick);
    startDetached(load(false));
    m_refresh->start(int(g_friendsInterval.count()));
}

FriendsPageState::~FriendsPageState()
{
    dispose();
}

void FriendsPageState::dispose()
{
    m_refresh->stop();
    m_debounce->stop();
}

bool FriendsPageState::shown() const
{
    return m_page && AppState::instance().isCurrent(m_generation);
}

bool FriendsPageState::isRefreshing() const
{
    return m_refresh->isActive();
}

bool FriendsPageState::searchPending() const
{
    return m_debounce->isActive();
}

QList<QJsonObject> FriendsPageState::friends() const
{
    return data ? asMapItems(data->value(QStringLiteral("friends"))) : QList<QJsonObject>();
}

QList<QJsonObject> FriendsPageState::requests() const
{
    return data ? asMapItems(data->value(QStringLiteral("requests"))) : QList<QJsonObject>();
}

void FriendsPageState::setBusy(std::optional<Busy> b)
{
    busy = b;
    Q_EMIT changed();
}

QCoro::Task<void> FriendsPageState::load(bool silent)
{
    QPointer<FriendsPageState> self(this);
    if (!silent) {
        loadError = nullptr;
        Q_EMIT changed();
    }
    const quint64 seq = m_order.next();
    ++m_loads;
    try {
        const QJsonValue answer = co_await ApiClient::instance().get(QStringLiteral("friends"));
        if (self)
            --self->m_loads;
        if (!self || !self->shown() || !self->m_order.take(seq))
            co_return;
        self->data = asJsonMapOrEmpty(answer);
        Q_EMIT self->changed();
    } catch (...) {
        if (self)
            --self->m_loads;
        // A silent load fails unseen and keeps the old data. silent is tested before take, so such
        // a failure never hands in its number.
        if (self && self->shown() && !silent && self->m_order.take(seq)) {
            self->loadError = std::current_exception();
            Q_EMIT self->changed();
        }
    }
}

void FriendsPageState::tick()
{
    // With an error on show, a silent load would bring data but leave loadError set, and the page
    // would go on showing the error.
    if (shown() && !loadError)
        startDetached(load(true));
}

void FriendsPageState::onQueryChanged(const QString &text)
{
    query = text;
    m_debounce->stop();
    results.reset();
    if (text.trimmed().size() >= 2) {
        m_searchText = text.trimmed();
        searching = true;
        m_debounce->start();
    } else {
        searching = false;
    }
    Q_EMIT changed();
}

QCoro::Task<void> FriendsPageState::runSearch()
{
    QPointer<FriendsPageState> self(this);
    // A copy, as m_searchText may change during the wait. If the query is "anna" when the answer
    // for "ann" arrives, it is dropped, and searching stays set for the later search; a trailing
    // space makes no difference.
    const QString asked = m_searchText;
    ++m_searches;
    try {
        const QJsonValue answer = co_await ApiClient::instance().get(QStringLiteral("search_users"), {{QStringLiteral("q"), asked}});
        if (self)
            --self->m_searches;
        if (!self || !self->shown() || self->query.trimmed() != asked)
            co_return;
        self->results = asMapItems(answer);
        self->searching = false;
        Q_EMIT self->changed();
    } catch (...) {
        if (self)
            --self->m_searches;
        if (!self || !self->shown() || self->query.trimmed() != asked)
            co_return;
        self->searching = false;
        Q_EMIT self->changed();
        showToast(self->m_page, errorText(std::current_exception()), true);
    }
}

QCoro::Task<void> FriendsPageState::sendFriendRequest(qint64 userId)
{
    QPointer<FriendsPageState> self(this);
    setBusy(Busy {RowKind::searchResult, userId});
    try {
        co_await ApiClient::instance().post(QStringLiteral("friend_add"), {{QStringLiteral("to_user_id"), userId}});
        if (self && self->shown()) {
            // The query may have changed during the wait, which clears results. Otherwise the row
            // is marked pending here, without a new search.
            if (self->results)
                for (QJsonObject &user : *self->results)
                    if (asInt(user.value(QStringLiteral("id"))) == userId)
                        user.insert(QStringLiteral("relation"), QStringLiteral("pending"));
            Q_EMIT self->changed();
            showToast(self->m_page, textFor(QStringLiteral("w_friends_toast_request_sent")));
        }
    } catch (...) {
        if (self && self->shown())
            showToast(self->m_page, errorText(std::current_exception()), true);
    }
    if (self && self->shown())
        self->setBusy(std::nullopt);
}

QCoro::Task<void> FriendsPageState::respondToRequest(qint64 requestId, bool accept)
{
    QPointer<FriendsPageState> self(this);
    setBusy(Busy {RowKind::request, requestId});
    const QString toast = textFor(accept ? QStringLiteral("w_friends_toast_friend_added") : QStringLiteral("w_friends_toast_request_rejected"));
    bool posted = false;
    try {
        co_await ApiClient::instance().post(QStringLiteral("friend_respond"),
                                            {{QStringLiteral("request_id"), requestId}, {QStringLiteral("accept"), accept}});
        posted = true;
    } catch (...) {
        if (self && self->shown())
            showToast(self->m_page, errorText(std::current_exception()), true);
    }
    // The reload comes first, so the new lists are in place before the toast and before the row
    // stops being busy. It sits outside the catch, where co_await is not allowed. load handles its
    // own request errors, so the toast follows even when the reload fails.
    if (posted && self) {
        co_await self->load(true);
        if (self && self->shown())
            showToast(self->m_page, toast);
    }
    if (self && self->shown())
        self->setBusy(std::nullopt);
}

QCoro::Task<void> FriendsPageState::openProfile(qint64 userId)
{
    QPointer<FriendsPageState> self(this);
    if (!shown())
        co_return;
    co_await pushPage(m_page, new UserProfilePage(int(userId)));
    // Reloads right after the wait on the profile instead of leaving it to the next tick, but only
    // while this page still counts as shown.
    if (self && self->shown())
        co_await self->load(true);
}

QCoro::Task<void> FriendsPageState::continueMatch(qint64 matchId)
{
    if (shown())
        co_await pushPage(m_page, new MatchPage(int(matchId)));
}

QCoro::Task<void> FriendsPageState::challengeFromRow(qint64 friendId, std::optional<QString> learnLang)
{
    QPointer<FriendsPageState> self(this);
    setBusy(Busy {RowKind::friendRow, friendId});
    const std::optional<LearnLang> lang = learnLang ? std::optional<LearnLang>(learnLangFromCode(learnLang)) : std::nullopt;
    co_await challengeFriend(m_page, int(friendId), lang);
    if (self && self->shown())
        self->setBusy(std::nullopt);
}

QString FriendsPageState::referralLink()
{
    const auto &user = AppState::instance().user();
    if (!user || !ApiClient::instance().token())
        return QString();
    // A user with id 42 gets a link ending in /register?ref=42. No user or no token gives an empty
    // string, and the page then leaves out the card.
    return ApiClient::instance().siteBaseUrl() + QStringLiteral("/register?ref=") + QString::number(user->id());
}

QString FriendsPageState::referralShareText()
{
    return textFor(QStringLiteral("w_friends_referral_share_text")) + QLatin1Char(' ') + referralLink();
}

QCoro::Task<void> FriendsPageState::shareReferralLink()
{
    QPointer<FriendsPageState> self(this);
    bool failed = false;
    try {
        // g_share is looked up at each share, so a function set later counts for open pages too,
        // and an unset one falls back to platformShare.
        const ShareSheet::Outcome outcome = co_await (g_share ? g_share : platformShare)(referralShareText());
        if (outcome == ShareSheet::Outcome::CopiedToClipboard && self && self->shown())
            showToast(self->m_page, textFor(QStringLiteral("w_friends_referral_copied")));
    } catch (...) {
        // Only noted here, since a catch handler cannot contain co_await; the link is then copied
        // below instead.
        failed = true;
    }
    if (failed && self)
        co_await self->copyReferralLink();
}

QCoro::Task<void> FriendsPageState::copyReferralLink()
{
    // Nothing is awaited, so the link is on the clipboard before the call returns, even when the
    // page is no longer shown and the toast is left out.
    QGuiApplication::clipboard()->setText(referralLink());
    if (shown())
        showToast(m_page, textFor(QStringLiteral("w_friends_referral_copied")));
    co_return;
}
