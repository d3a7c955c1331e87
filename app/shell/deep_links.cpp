/*
 * Turns links and tapped notifications into pages on the app's Navigator and keeps what arrives
 * too early. A link goes from routeLink to openDeepLink, which splits it into segments and then
 * pushes a page, shows the report dialog or parks the link for openPendingDeepLink. A notification
 * payload goes through openNotificationPayload to pageForNotification, or waits for
 * markNotificationTapsReady. Both slots live in one LinkState and hold a single entry, so a newer
 * arrival replaces the waiting one.
 */
#include "shell/deep_links.h"

#include "account/account_pages.h"
#include "api/api_client.h"
#include "core/platform/deep_link_source.h"
#include "courses/courses_pages.h"
#include "duels/duels_pages.h"
#include "exams/exams_pages.h"
#include "home/home_pages.h"
#include "pet_screens/pet_screens_pages.h"
#include "social/social_pages.h"
#include "state/app_state.h"
#include "ui/kit/navigator.h"
#include "ui/kit/report_dialog.h"
#include "vocab/vocab_pages.h"

#include <QPointer>
#include <QSet>
#include <QUrlQuery>
#include <algorithm>
#include <limits>

#include <engine/channel_names.h>

namespace {

struct LinkState {
    // Lives as long as the subscription to later links; null until start ran.
    QPointer<QObject> subscription;
    std::function<bool()> signedIn;
    std::optional<QUrl> pendingLink;
    bool tapsReady = false;
    std::optional<QString> pendingPayload;
};

LinkState &links()
{
    static LinkState state;
    return state;
}

bool signedIn()
{
    // An unset test counts as signed out, so links that come before the gate has set it are parked
    // rather than opened.
    const auto &test = links().signedIn;
    return test && test();
}

// A decimal integer of 1 or more in ASCII digits only: no sign, no space, no other digits.
std::optional<qint64> positiveId(const QString &text)
{
    // The digits are checked first because toLongLong alone would accept a sign and surrounding
    // spaces. "007" gives 7, while "+5", "0" and a number too large for 64 bits give none.
    if (text.isEmpty() || !std::all_of(text.begin(), text.end(), [](QChar c) { return c >= u'0' && c <= u'9'; }))
        return std::nullopt;
    bool ok = false;
    const qint64 value = text.toLongLong(&ok);
    if (!ok || value < 1)
        return std::nullopt;
    return value;
}

QString queryValue(const QUrl &uri, const QString &key)
{
    return QUrlQuery(uri).queryItemValue(key, QUrl::FullyDecoded);
}

// A report link: the single segment report-question with a numeric id.
std::optional<qint64> reportQuestionId(const QStringList &segments, const QUrl &uri)
{
    if (segments != QStringList { QStringLiteral("report-question") })
        return std::nullopt;
    return positiveId(queryValue(uri, QStringLiteral("id")));
}

bool opensWhenSignedOut(const QStringList &segments)
{
    // These two work through the token in the link, and someone resetting a password cannot be
    // expected to sign in first.
    return !segments.isEmpty()
        && (segments.first() == QLatin1String("reset") || segments.first() == QLatin1String("verify"));
}

void routeLink(const QString &text)
{
    // Strict parsing refuses malformed text instead of repairing it; such a link is dropped
    // without a trace.
    const QUrl uri(text, QUrl::StrictMode);
    if (uri.isValid())
        openDeepLink(uri);
}

} // namespace

QCoro::Task<void> DeepLinks::start()
{
    LinkState &state = links();
    if (state.subscription)
        co_return;
    // Marks the start at once, so a second call while the first waits does nothing.
    state.subscription = new QObject;
    // reset() may delete the marker during the wait, and another start may then put its own in the
    // state. This copy follows only the marker of this call.
    QPointer<QObject> subscription = state.subscription;
    try {
        const std::optional<QString> initial = co_await DeepLinkSource::initialLink();
        if (initial)
            routeLink(*initial);
    } catch (...) {
        // The platform could not tell; later links still come.
    }
    if (!subscription)
        co_return; // reset while waiting
    DeepLinkSource::onLink(subscription, [](const QString &link) { routeLink(link); });
}

bool DeepLinks::started()
{
    // True as soon as start has made its marker, which is before the first link has been answered.
    return !links().subscription.isNull();
}

void DeepLinks::reset()
{
    LinkState &state = links();
    // A QPointer does not own its object, so overwriting the state alone would leave the marker
    // alive and its subscription running.
    delete state.subscription.data();
    state = LinkState();
}

void setDeepLinkSignedInTest(std::function<bool()> test)
{
    links().signedIn = std::move(test);
}

std::optional<QStringList> deepLinkSegments(const QUrl &uri)
{
    if (!uri.isValid() || uri.isRelative())
        return std::nullopt;
    const QString scheme = uri.scheme().toLower();
    QStringList segments;
    if (scheme == QLatin1String(engine::channels::deep_links::kScheme)) {
        // quorivelta://reset?token=x: the first segment is where a web address has its host.
        if (!uri.host().isEmpty())
            segments << uri.host(QUrl::FullyDecoded);
    } else if (scheme == QLatin1String("https")) {
        // Web links count only when the configured site is itself https. Port 443 stands in for a
        // missing port, so an address with an explicit :443 equals one without, and any other port
        // must match exactly.
        const QUrl site(ApiClient::instance().siteBaseUrl());
        if (site.scheme().toLower() != QLatin1String("https") || site.host().isEmpty())
            return std::nullopt;
        if (uri.host().compare(site.host(), Qt::CaseInsensitive) != 0 || uri.port(443) != site.port(443))
            return std::nullopt;
    } else {
        return std::nullopt;
    }
    // The path is split while still encoded and each part decoded afterwards, so an encoded slash
    // stays inside its segment: /u/a%2Fb/ gives "u" and "a/b". Empty parts from leading, doubled
    // or trailing slashes are dropped.
    const QStringList raw = uri.path(QUrl::FullyEncoded).split(QLatin1Char('/'), Qt::SkipEmptyParts);
    for (const QString &part : raw)
        segments << QUrl::fromPercentEncoding(part.toUtf8());
    return segments;
}

namespace {

using PageFactory = std::function<QWidget *()>;

// What a link opens, without building it yet (a page may start loading when it is built).
PageFactory linkPageFactory(const QStringList &segments, const QUrl &uri)
{
    if (segments.isEmpty())
        return {};
    const QString &first = segments.first();
    if (first == QLatin1String("reset") || first == QLatin1String("verify")) {
        const QString token = queryValue(uri, QStringLiteral("token"));
        if (token.isEmpty())
            return {};
        if (first == QLatin1String("reset"))
            return [token] { return new ResetPasswordPage(token); };
        return [token] { return new VerifyEmailPage(token); };
    }
    if (first == QLatin1String("u")) {
        const std::optional<qint64> id = segments.size() >= 2 ? positiveId(segments.at(1)) : std::nullopt;
        // The page takes an int, so an id above 2147483647 is refused here instead of being cut by
        // the conversion below.
        if (!id || *id > std::numeric_limits<int>::max())
            return {};
        return [id = int(*id)] { return new UserProfilePage(id); };
    }
    if (first == QLatin1String("friends"))
        return [] { return new FriendsPage; };
    if (first == QLatin1String("match"))
        return [] { return new PlayHubPage; };
    if (first == QLatin1String("word-of-day"))
        return [] { return new WordOfDayPage; };
    if (first == QLatin1String("flashcards"))
        return [] { return new PersonalWordsPage; };
    if (first == QLatin1String("daily"))
        return [] { return new DailyPracticePage; };
    if (first == QLatin1String("support"))
        return [] { return new SupportTicketsPage(false); };
    return {};
}

} // namespace

QWidget *deepLinkPage(const QUrl &uri)
{
    const std::optional<QStringList> segments = deepLinkSegments(uri);
    if (!segments)
        return nullptr;
    // A report link gives null here, since it opens a dialog and has no page factory.
    const PageFactory factory = linkPageFactory(*segments, uri);
    return factory ? factory() : nullptr;
}

void openDeepLink(const QUrl &uri)
{
    const std::optional<QStringList> segments = deepLinkSegments(uri);
    if (!segments)
        return;
    const std::optional<qint64> reportId = reportQuestionId(*segments, uri);
    const PageFactory factory = reportId ? PageFactory() : linkPageFactory(*segments, uri);
    // Links that lead nowhere stop here, before the parking below, so they never push a useful
    // waiting link out of the slot.
    if (!reportId && !factory)
        return;
    Navigator *nav = navigatorKey();
    if (nav && (signedIn() || opensWhenSignedOut(*segments))) {
        if (factory) {
            nav->push(factory());
            return;
        }
        QWidget *overlayContext = nav->window();
        if (!overlayContext)
            return;
        showReportDialog(overlayContext, *reportId);
        return;
    }
    links().pendingLink = uri;
}

void openPendingDeepLink()
{
    std::optional<QUrl> pending;
    // The slot is emptied before the link is opened, because openDeepLink parks it again when
    // nobody is signed in yet. Clearing it afterwards would lose that link.
    std::swap(pending, links().pendingLink);
    if (pending)
        openDeepLink(*pending);
}

std::optional<QUrl> pendingDeepLink()
{
    return links().pendingLink;
}

void openNotificationPayload(const QString &payload)
{
    LinkState &state = links();
    Navigator *nav = navigatorKey();
    if (!nav || !state.tapsReady) {
        state.pendingPayload = payload;
        return;
    }
    // A payload is either a bare type or "n:type:reference". "n:your_turn:7" gives your_turn with
    // 7; "pet" gives pet with 0. A reference that is missing or no number becomes 0, which
    // pageForNotification treats as none.
    QString type = payload;
    int refId = 0;
    if (payload.startsWith(QLatin1String("n:"))) {
        const QStringList pieces = payload.split(QLatin1Char(':'));
        type = pieces.size() >= 2 ? pieces.at(1) : QString();
        if (pieces.size() >= 3) {
            bool ok = false;
            const int id = pieces.at(2).toInt(&ok);
            refId = ok ? id : 0;
        }
    }
    nav->push(pageForNotification(nav, type, refId));
}

QCoro::Task<void> markNotificationTapsReady()
{
    LinkState &state = links();
    // Set before the waiting tap is opened; otherwise openNotificationPayload would put it
    // straight back into the slot.
    state.tapsReady = true;
    std::optional<QString> pending;
    std::swap(pending, state.pendingPayload);
    if (pending)
        openNotificationPayload(*pending);
    co_return;
}

bool notificationTapsReady()
{
    return links().tapsReady;
}

std::optional<QString> pendingNotificationPayload()
{
    return links().pendingPayload;
}

QWidget *pageForNotification(QWidget *context, const QString &type, int refId)
{
    Q_UNUSED(context);
    // Types that lead to one particular item fall back to their list or hub page when the
    // reference is below 1.
    const bool withRef = refId >= 1;
    static const QSet<QString> matchTypes { QStringLiteral("challenge"), QStringLiteral("match_found"),
        QStringLiteral("your_turn"), QStringLiteral("match_chat_message") };
    static const QSet<QString> courseTypes { QStringLiteral("course_request"),
        QStringLiteral("homework_open_submission"), QStringLiteral("course_response"), QStringLiteral("homework"),
        QStringLiteral("homework_open_review") };
    static const QSet<QString> partnerTypes { QStringLiteral("sprechen_partner_chat_message"),
        QStringLiteral("sprechen_partner") };
    if (type == QLatin1String("friend_request"))
        return new FriendsPage;
    // The cast gives both arms of the conditional a common type, as two different page classes
    // have none by themselves.
    if (matchTypes.contains(type))
        return withRef ? static_cast<QWidget *>(new MatchPage(refId)) : new PlayHubPage;
    if (courseTypes.contains(type))
        return new MyCoursesPage;
    if (type == QLatin1String("support_reply"))
        return withRef ? static_cast<QWidget *>(new SupportTicketPage(refId)) : new SupportTicketsPage(false);
    if (type == QLatin1String("chat_message")) {
        // A single chat is opened only while a user is loaded; otherwise the hub stands in.
        if (withRef && readAppState().user().has_value())
            return new ChatPage(refId, QString());
        return new ChatHubPage;
    }
    if (partnerTypes.contains(type))
        return withRef ? static_cast<QWidget *>(new SpeakingPartnerRoomPage(refId)) : new SpeakingPartnerHubPage;
    if (type == QLatin1String("sprechen_review"))
        return new SprechenHistoryPage;
    if (type == QLatin1String("writing_review"))
        return new WritingHistoryPage;
    if (type == QLatin1String("pet"))
        return new PetHomePage;
    if (type == QLatin1String("srs"))
        return new WordsHubPage;
    if (type == QLatin1String("night_pill"))
        return new NightPillCard;
    if (type == QLatin1String("protein"))
        return new ProteinQuestionPage;
    // Unknown and empty types end here, which keeps the result non-null for callers that push it
    // directly.
    return new ProgressPage;
}
