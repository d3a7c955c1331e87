#include "social/user_profile_state.h"

#include "api/api_client.h"
#include "api/api_errors.h"
#include "duels/duels_pages.h"
#include "social/chat_sheets.h"
#include "state/app_state.h"
#include "ui/kit/overlays.h"
#include "ui/texts/text_lookup.h"
#include "ui/values/digits.h"
#include "ui/values/json_values.h"
#include "ui/values/server_time.h"

#include <QDateTime>
#include <QTimeZone>
#include <stdexcept>

namespace {


} // namespace

bool isOwnProfile(const QJsonObject &user, int pageUserId)
{
    if (asText(user.value(QStringLiteral("relation"))) == QLatin1String("self"))
        return true;
    const auto &me = AppState::instance().user();
    return me && me->id() == pageUserId;
}

ProfileRelationAction profileRelationAction(const QJsonObject &user, bool self)
{
    if (self || asFlag(user.value(QStringLiteral("is_blocked_by_me"))))
        return ProfileRelationAction::none;
    const QString relation = asText(user.value(QStringLiteral("relation")));
    if (relation == QLatin1String("friend") && asInt(user.value(QStringLiteral("active_match_id"))) > 0)
        return ProfileRelationAction::continueMatch;
    if (relation == QLatin1String("friend") && !asFlag(user.value(QStringLiteral("is_teacher"))))
        return ProfileRelationAction::challenge;
    if (relation == QLatin1String("incoming"))
        return ProfileRelationAction::acceptRequest;
    if (relation == QLatin1String("outgoing"))
        return ProfileRelationAction::requestSent;
    if (relation == QLatin1String("none"))
        return ProfileRelationAction::addFriend;
    return ProfileRelationAction::none;
}

QString formatMatchTime(const QString &createdAt)
{
    QString iso = createdAt;
    const int blank = int(iso.indexOf(QLatin1Char(' ')));
    if (blank >= 0)
        iso[blank] = QLatin1Char('T');
    QDateTime t = QDateTime::fromString(iso, Qt::ISODateWithMs);
    if (!t.isValid())
        t = QDateTime::fromString(iso, Qt::ISODate);
    if (!t.isValid())
        return createdAt;
    // The fields as written: a designator is read as UTC, no conversion to another zone.
    if (t.timeSpec() != Qt::LocalTime)
        t = t.toUTC();
    const QDate d = t.date();
    const QString time = twoDigits(t.time().hour()) + QLatin1Char(':') + twoDigits(t.time().minute());
    const bool persian = uiLang() == Lang::fa;
    if (!persian && ApiClient::instance().timeZone() != QLatin1String("Asia/Tehran"))
        return QString::number(d.year()) + QLatin1Char('-') + twoDigits(d.month()) + QLatin1Char('-') + twoDigits(d.day())
            + QStringLiteral("  ") + time;
    const auto j = gregorianToJalali(d.year(), d.month(), d.day());
    const QString text = QString::number(j[0]) + QLatin1Char('/') + twoDigits(j[1]) + QLatin1Char('/') + twoDigits(j[2])
        + QStringLiteral("  ") + time;
    return persian ? toPersianDigits(text) : text;
}

UserProfilePageState::UserProfilePageState(int userId, QWidget *page)
    : QObject(page), m_userId(userId), m_page(page), m_generation(AppState::instance().generation())
{
}

bool UserProfilePageState::shown() const
{
    return m_page && AppState::instance().isCurrent(m_generation);
}

QJsonObject UserProfilePageState::user() const
{
    return data ? asJsonMapOrEmpty(data->value(QStringLiteral("user"))) : QJsonObject();
}

bool UserProfilePageState::isSelf() const
{
    return isOwnProfile(user(), m_userId);
}

QCoro::Task<void> UserProfilePageState::load()
{
    QPointer<UserProfilePageState> self(this);
    loadError = nullptr;
    Q_EMIT changed();
    const quint64 seq = m_order.next();
    try {
        const QJsonObject answer = asJsonMapOrEmpty(
            co_await ApiClient::instance().get(QStringLiteral("friend_profile"), {{QStringLiteral("user_id"), m_userId}}));
        // Everything the page shows hangs on the user map.
        if (!answer.value(QStringLiteral("user")).isObject())
            throw std::runtime_error("friend_profile answer without a user");
        if (!self || !self->shown() || !self->m_order.take(seq))
            co_return;
        self->data = answer;
        Q_EMIT self->changed();
    } catch (...) {
        if (self && self->shown() && self->m_order.take(seq)) {
            self->loadError = std::current_exception();
            Q_EMIT self->changed();
        }
    }
}

QCoro::Task<void> UserProfilePageState::runAction(std::function<QCoro::Task<void>()> action, std::optional<QString> toast)
{
    QPointer<UserProfilePageState> self(this);
    busy = true;
    Q_EMIT changed();
    bool ok = false;
    try {
        co_await action();
        ok = true;
    } catch (...) {
        if (self && self->shown())
            showToast(self->m_page, errorText(std::current_exception()), true);
    }
    if (ok && self && self->shown()) {
        if (toast)
            showToast(self->m_page, *toast);
        co_await self->load();
    }
    if (self && self->shown()) {
        self->busy = false;
        Q_EMIT self->changed();
    }
}

QCoro::Task<void> UserProfilePageState::post(QString action, QJsonObject body)
{
    co_await ApiClient::instance().post(action, body);
}

QCoro::Task<void> UserProfilePageState::onMenuSelected(QString value)
{
    QPointer<UserProfilePageState> self(this);
    const QJsonObject body {{QStringLiteral("user_id"), m_userId}};
    if (value == QLatin1String("report")) {
        co_await reportUser();
    } else if (value == QLatin1String("block")) {
        if (asFlag(user().value(QStringLiteral("is_blocked_by_me")))) {
            co_await runAction([this, body] { return post(QStringLiteral("unblock_user"), body); });
            co_return;
        }
        const bool sure = co_await confirmDialog(m_page, textFor(QStringLiteral("fr_block")), textFor(QStringLiteral("fr_block_ask")),
                                                 true, textFor(QStringLiteral("ok")));
        if (sure && self && self->shown())
            co_await self->runAction([self, body] { return self->post(QStringLiteral("block_user"), body); });
    }
}

QCoro::Task<void> UserProfilePageState::reportUser()
{
    QPointer<UserProfilePageState> self(this);
    const std::optional<QString> reason
        = co_await askChatReportReason(m_page, textFor(QStringLiteral("fr_report")), textFor(QStringLiteral("fr_report_why")));
    if (!reason || reason->trimmed().isEmpty() || !self || !self->shown())
        co_return;
    const QJsonObject body {{QStringLiteral("user_id"), m_userId}, {QStringLiteral("reason"), reason->trimmed()}};
    co_await self->runAction([self, body] { return self->post(QStringLiteral("report_user"), body); },
                             textFor(QStringLiteral("fr_reported")));
}

QCoro::Task<void> UserProfilePageState::relationTapped()
{
    const QJsonObject u = user();
    switch (profileRelationAction(u, isSelf())) {
    case ProfileRelationAction::continueMatch:
        co_await openMatch(asInt(u.value(QStringLiteral("active_match_id"))));
        break;
    case ProfileRelationAction::challenge: {
        const QString code = asText(u.value(QStringLiteral("learn_lang")));
        co_await challengeFriend(m_page, m_userId, code.isEmpty() ? std::nullopt : std::optional<LearnLang>(learnLangFromCode(code)));
        break;
    }
    case ProfileRelationAction::acceptRequest: {
        const QJsonObject body {{QStringLiteral("request_id"), u.value(QStringLiteral("incoming_request_id"))}, {QStringLiteral("accept"), true}};
        co_await runAction([this, body] { return post(QStringLiteral("friend_respond"), body); },
                           textFor(QStringLiteral("w_profile_toast_friend_added")));
        break;
    }
    case ProfileRelationAction::addFriend: {
        const QJsonObject body {{QStringLiteral("to_user_id"), m_userId}};
        co_await runAction([this, body] { return post(QStringLiteral("friend_add"), body); },
                           textFor(QStringLiteral("w_profile_toast_friend_request_sent")));
        break;
    }
    case ProfileRelationAction::requestSent:
    case ProfileRelationAction::none:
        break;
    }
}

QCoro::Task<void> UserProfilePageState::openMatch(qint64 matchId)
{
    if (matchId > 0 && shown())
        co_await pushPage(m_page, new MatchPage(int(matchId)));
}
