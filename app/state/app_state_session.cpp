// Sign-in, session start, sign-out and the level choice of the app state.
#include "state/app_state.h"
#include "state/early_store_open.h"

#include "api/api_client.h"
#include "api/api_error.h"
#include "api/token_store.h"
#include "core/pref_store.h"
#include "db/local_db.h"
#include "state/client_error.h"

#include <QJsonDocument>
#include <QPointer>
#include <stdexcept>

namespace {

const QString kLastUserId = QStringLiteral("qv_last_user_id");
const QString kPendingLangKey = QStringLiteral("qv_learn_lang_pending");
const QString kUserKey = QStringLiteral("qv_user");
const QString kLevelKey = QStringLiteral("qv_current_level");

std::optional<qint64> lastUserId()
{
    const PrefStore &p = PrefStore::instance();
    if (p.typeOf(kLastUserId) != std::optional<PrefStore::Type>(PrefStore::Type::Int))
        return std::nullopt;
    return p.getInt(kLastUserId);
}

} // namespace

QCoro::Task<void> AppState::login(QString email, QString password)
{
    QJsonObject body;
    body.insert(QStringLiteral("email"), email);
    body.insert(QStringLiteral("password"), password);
    QPointer<AppState> self(this);
    const quint64 generation = m_generation;
    const QJsonValue answer = co_await ApiClient::instance().post(QStringLiteral("login"), body);
    // Another sign-in or sign-out, or another state, took over while the answer was on its way.
    if (!self || !self->isCurrent(generation))
        throw std::runtime_error("the session changed while signing in");
    co_await onLoggedIn(answer.toObject());
}

QCoro::Task<void> AppState::onLoggedIn(QJsonObject answer)
{
    const QJsonObject user = answer.value(QLatin1String("user")).toObject();
    const QJsonValue tokenValue = answer.value(QLatin1String("token"));
    if (!tokenValue.isString() || tokenValue.toString().isEmpty() || user.isEmpty())
        throw std::runtime_error("the sign-in answer has no token or no user");
    const QString token = tokenValue.toString();
    const qint64 userId = UserProfile(user).id();

    // A different user on this device: every language file loses the previous user's rows
    // before anything of the new session can read or send them.
    const std::optional<qint64> last = lastUserId();
    if (last && *last != userId)
        LocalDb::instance().wipeUserData();

    // What a failure puts back, so no request ever carries a token without its user.
    ApiClient &api = ApiClient::instance();
    const std::optional<QString> previousToken = api.token();
    const std::optional<UserProfile> previousUser = m_user;
    const std::optional<QString> previousUserText = PrefStore::instance().getString(kUserKey);
    bool tokenWritten = false;
    QPointer<AppState> self(this);
    const quint64 generation = m_generation;
    // After a wait: the state is gone or someone else signed in or out meanwhile. That newer
    // change owns the session now; this one only takes its token out of the store again.
    const auto overtaken = [&] { return !self || !self->isCurrent(generation); };
    const auto stepBack = [&]() -> QCoro::Task<void> {
        if (tokenWritten && ApiClient::instance().token() != std::optional<QString>(token)) {
            const std::optional<QString> now = ApiClient::instance().token();
            if (now && !now->isEmpty())
                co_await TokenStore::instance().write(*now);
            else
                co_await TokenStore::instance().clear();
        }
    };

    api.setToken(token);
    try {
        // A starter pack still going in would land after its removal.
        co_await starterContentSettled();
        if (m_hooks.dropStarterPacks)
            co_await m_hooks.dropStarterPacks();
        if (overtaken())
            throw std::runtime_error("the session changed while signing in");
        tokenWritten = co_await TokenStore::instance().write(token);
        if (overtaken()) {
            co_await stepBack();
            throw std::runtime_error("the session changed while signing in");
        }
        if (!PrefStore::instance().setInt(kLastUserId, userId))
            throw std::runtime_error("the signed-in user cannot be stored");
        setSignedInUser(user);
    } catch (...) {
        if (overtaken())
            throw;
        api.setToken(previousToken);
        m_user = previousUser;
        if (previousUserText)
            PrefStore::instance().setString(kUserKey, *previousUserText);
        else
            PrefStore::instance().remove(kUserKey);
        if (m_user)
            setLearnLangEverywhere(learnLangCode(m_user->learnLang()));
        else
            setLearnLangEverywhere(learnLangCode(m_guestLearnLang.value_or(LearnLang::de)));
        if (tokenWritten) {
            if (previousToken && !previousToken->isEmpty()) {
                auto restoring = TokenStore::instance().write(*previousToken);
            } else {
                auto clearing = TokenStore::instance().clear();
            }
        }
        throw;
    }

    m_online = true;
    refreshCounters();
    notify();
    auto session = startSession();
}

QCoro::Task<void> AppState::startSession()
{
    QPointer<AppState> self(this);
    {
        auto levels = loadLangLevels();
    }
    if (const auto pending = PrefStore::instance().getString(kPendingLangKey); pending && !pending->isEmpty()) {
        auto push = pushLearnLang(learnLangFromCode(*pending));
    }
    const quint64 generation = m_generation;
    try {
        const ApiReply reply = co_await ApiClient::instance().getReply(QStringLiteral("me"));
        if (!self)
            co_return;
        // A sign-out, another user or another learned language while the request ran must not
        // bring the record asked for back.
        if (reply.data.isObject() && isCurrent(generation) && m_user && ApiClient::instance().hasToken()) {
            setSignedInUser(reply.data.toObject());
            m_online = true;
        }
    } catch (const ApiError &e) {
        if (!self)
            co_return;
        if (e.status == 0)
            m_online = false;
    } catch (...) {
        co_return;
    }
    notify();

    if (m_hooks.syncAwait) {
        try {
            co_await m_hooks.syncAwait();
        } catch (...) {
        }
    } else if (m_hooks.syncQuietly) {
        m_hooks.syncQuietly();
    }
    if (!self)
        co_return;

    if (m_online && m_hooks.hasAnyPack && m_hooks.hasAnyPack() && m_hooks.checkVersions) {
        try {
            const QStringList outdated = co_await m_hooks.checkVersions();
            if (!self)
                co_return;
            m_outdatedLevels = outdated;
            notify();
        } catch (...) {
        }
    }
}

QCoro::Task<bool> AppState::logout(bool force)
{
    const auto pending = [this] { return m_hooks.pendingAnswers ? m_hooks.pendingAnswers() : 0; };
    if (pending() > 0 && !force) {
        QPointer<AppState> self(this);
        const quint64 generation = m_generation;
        if (m_hooks.flushQueue) {
            try {
                co_await m_hooks.flushQueue();
            } catch (...) {
            }
        }
        // Signing out now would end a session that began during the flush.
        if (!self || !self->isCurrent(generation))
            co_return false;
        if (pending() > 0)
            co_return false;
    }
    {
        // Built now, so the request still carries the token that the next step drops.
        auto request = [](ApiClient &api) -> QCoro::Task<void> {
            try {
                co_await api.post(QStringLiteral("logout"));
            } catch (...) {
            }
        }(ApiClient::instance());
    }
    logoutToGuest();
    co_return true;
}

void AppState::setCurrentLevel(const QString &level)
{
    const LearnLang lang = currentLearnLang();
    if (level == currentLevel() && m_levelByLang.contains(lang))
        return;
    m_levelByLang.insert(lang, level);
    if (m_prefs) {
        const QString key = lang == LearnLang::de ? kLevelKey : kLevelKey + QLatin1Char('_') + learnLangCode(lang);
        m_prefs->setString(key, level);
    }
    notify();
}
