/*
 * Seeded draws advance one 32-bit state, so equal seeds and equal call order give equal numbers.
 */
#include "games/game_random.h"

#include "core/clock.h"

#include <QRandomGenerator>

quint32 fnv1a32(const QString &text)
{
    quint32 h = 2166136261u;
    for (const QChar c : text) {
        h ^= quint32(c.unicode());
        h *= 16777619u;
    }
    return h == 0 ? 1u : h;
}

GameRandom::GameRandom(const std::optional<QString> &seed)
{
    if (seed) {
        m_seeded = true;
        // An xorshift state of zero would stay zero; the set low bit rules that out.
        m_state = fnv1a32(*seed) | 1u;
    }
}

int GameRandom::draw(int n)
{
    // With n of 0 or less the result is 0.
    const quint32 bound = quint32(qMax(n, 1));
    if (!m_seeded)
        return int(QRandomGenerator::global()->bounded(bound));
    quint32 s = m_state;
    s ^= s << 13;
    s ^= s >> 17;
    s ^= s << 5;
    m_state = s;
    return int(s % bound);
}

QString todayKey(const QDateTime &now)
{
    return now.toLocalTime().date().toString(QStringLiteral("yyyy-MM-dd"));
}

QString todayKey()
{
    return todayKey(Clock::now());
}
