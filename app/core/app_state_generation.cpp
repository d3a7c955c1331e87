// The app state's generation: which signed-in user and learned language a reply was asked for.
#include "core/app_state.h"

#include <utility>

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
}

void AppState::notify()
{
    followGeneration();
    if (m_unannounced)
        Q_EMIT generationChanged(m_generation, std::exchange(m_unannounced, Switches()));
    Q_EMIT changed();
}
