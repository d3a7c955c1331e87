#pragma once

#include <QJsonObject>
#include <QString>
#include <exception>

class ApiError;

// Results of word games scored on the device: stars only, 0 points, no best, no streak, no board.
struct OfflineGameScorer {
    // {stars, points 0, new_best false, streak {current 0, best 0}, board {rows [], my_rank null,
    // my_stars null}}.
    static QJsonObject baseResult(int stars);
    // The stars of a finish body by the game's endpoint and mode (at least 1). A count that is
    // present but no number throws JsonTypeError.
    static int stars(const QString &game, const QJsonObject &body);
    static QJsonObject scoreFinish(const QString &game, const QJsonObject &body);
    // The score a queued play reports: rain its score, search found (time) or 100000 - 150 x hints,
    // other games matched.
    static qint64 queueScore(const QString &game, const QJsonObject &body);
};

// How many words a word-search grid of this size hides (6, 8, 10, 12; any other size as 8): the
// device deal hides that many, and a finish within 9 s a word of it earns the third star.
int searchGridWords(int size);

// Failures after which a word game falls back to the device or keeps a queued entry: no
// connection, 502, 503, 504, and a request that ran out of time.
bool isTransientGameError(const ApiError &error);
bool isTransientGameError(const std::exception_ptr &error);
// Whether the server refused a queued entry for good: a 4xx other than 401, 408 and 429.
bool isRefusedGameError(const std::exception_ptr &error);
