#pragma once

#include "support/fake_api_server.h"

#include <QHash>
#include <QJsonArray>
#include <QJsonObject>
#include <QList>
#include <QString>
#include <QStringList>

namespace qvtest {

// The word-of-the-day puzzles as the server plays them, on a FakeApiServer: word_of_day_state,
// word_of_day_guess, word_of_day_leaderboard, word_of_day_history and word_of_day. A signed-in
// learner's letters are kept here; a guest's come with each request (gl, prev).
class FakeWordOfDay {
public:
    struct Puzzle {
        int id = 0;
        QString word;
        QString lang = QStringLiteral("de");
        bool isToday = true;
        QString hint;
        QJsonObject reveal;
        int solvedCount = 0;
        // The server's solving time once solved.
        int solveSeconds = 42;
    };

    explicit FakeWordOfDay(FakeApiServer &server);
    // The first puzzle added is today's unless told otherwise.
    void addPuzzle(const Puzzle &puzzle);
    Puzzle *puzzle(int id);
    // Rows of the leaderboard in fehler order; "time" answers them by solve_seconds.
    void setLeaderboard(const QList<QJsonObject> &rows) { m_rows = rows; }
    // Letters a signed-in learner guessed before (the server's record).
    void setMemberLetters(int id, const QString &letters) { m_member[id] = letters; }
    QString memberLetters(int id) const { return m_member.value(id); }

    // The state the server answers for a puzzle and the letters guessed so far.
    QJsonObject stateFor(const Puzzle &puzzle, const QString &letters) const;
    static QJsonObject leaderRow(int userId, const QString &name, int mistakes, int seconds, bool me = false);

private:
    void install();
    const Puzzle *today() const;
    bool signedIn(const FakeApiServer::Request &request) const;

    FakeApiServer &m_server;
    QList<Puzzle> m_puzzles;
    QList<QJsonObject> m_rows;
    QHash<int, QString> m_member;
};

} // namespace qvtest
