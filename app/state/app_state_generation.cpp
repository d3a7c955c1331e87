// The app state's generation: which signed-in user and learned language a reply was asked for.
#include "state/app_state.h"

#include <QList>
#include <utility>

namespace {

struct UserSwitchReset {
    QString store;
    std::function<void()> reset;
};

QList<UserSwitchReset> &userSwitchResetList()
{
    static QList<UserSwitchReset> resets;
    return resets;
}

} // namespace

quint64 AppState::nextGeneration()
{
    // Process-wide, so a page holding a number of a replaced state never matches the new one.
    static quint64 last = 0;
    return ++last;
}

void AppState::followGeneration()
{
    const std::optional<qint64> user = m_user ? std::optional<qint64>(m_user->id()) : std::nullopt;
    const LearnLang lang = currentLearnLang();
    Switches switches;
    if (user != m_generationUser)
        switches |= Switch::user;
    if (lang != m_generationLearnLang)
        switches |= Switch::learnLang;
    if (!switches)
        return;
    m_generationUser = user;
    m_generationLearnLang = lang;
    m_generation = nextGeneration();
    m_lastSwitch = switches;
    m_unannounced |= switches;
    if (switches.testFlag(Switch::user)) {
        // A copy: a reset may register another store.
        const QList<UserSwitchReset> resets = userSwitchResetList();
        for (const UserSwitchReset &r : resets)
            r.reset();
    }
}

QString AppState::userKey() const
{
    return m_user ? QString::number(m_user->id()) : QStringLiteral("guest");
}

void AppState::addUserSwitchReset(const QString &store, std::function<void()> reset)
{
    QList<UserSwitchReset> &resets = userSwitchResetList();
    for (UserSwitchReset &r : resets) {
        if (r.store == store) {
            r.reset = std::move(reset);
            return;
        }
    }
    resets.append({ store, std::move(reset) });
}

QStringList AppState::userSwitchResets()
{
    QStringList names;
    for (const UserSwitchReset &r : userSwitchResetList())
        names.append(r.store);
    return names;
}

void AppState::notify()
{
    followGeneration();
    if (m_unannounced)
        Q_EMIT generationChanged(m_generation, std::exchange(m_unannounced, Switches()));
    Q_EMIT changed();
}
