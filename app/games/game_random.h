#pragma once

#include <QList>
#include <QString>
#include <optional>

// The random source of the word-game deals. Seeded from a text it is the same on every device:
// the state starts as the 32-bit FNV-1a hash of the text's UTF-16 units (0 becomes 1) with its
// lowest bit set, and each draw steps it as xorshift32 and returns the state modulo max(n, 1).
// Unseeded it draws from the platform's generator.

// FNV-1a over UTF-16 code units, one unit per step; a final 0 becomes 1.
quint32 fnv1a32(const QString &text);

class GameRandom {
public:
    // Seeded from a text, or unseeded (nullopt).
    explicit GameRandom(const std::optional<QString> &seed = std::nullopt);

    // An integer in [0, max(n, 1)).
    int draw(int n);
    int operator()(int n) { return draw(n); }

    bool isSeeded() const { return m_seeded; }
    // The current state of a seeded source.
    quint32 state() const { return m_state; }

private:
    bool m_seeded = false;
    quint32 m_state = 1;
};

inline GameRandom gameRandom(const std::optional<QString> &seed = std::nullopt)
{
    return GameRandom(seed);
}

// A shuffled copy: from the last index down to 1, element i swaps with element random(i + 1).
template <class T> QList<T> seededShuffle(GameRandom &random, QList<T> list)
{
    for (qsizetype i = list.size() - 1; i >= 1; --i) {
        const qsizetype j = random.draw(int(i + 1));
        if (j != i)
            list.swapItemsAt(i, j);
    }
    return list;
}

#include <QDateTime>

// The local date of a moment as YYYY-MM-DD; by default of Clock's now.
QString todayKey(const QDateTime &now);
QString todayKey();
