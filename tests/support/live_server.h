#pragma once

// The live action of the fake server: a simulator of live class quizzes. Sessions have six-digit
// codes, scripted players and a scripted host beside the app, the four phases, a clock per
// question on Clock::monotonicMs (so a test's fake monotonic source drives it), answers with
// scoring, the ranking, and the codes not_found, not_joined and late. Every request the app sends
// is in the server's log as usual.

#include "support/fake_api_server.h"

#include <QJsonArray>
#include <QJsonObject>
#include <QList>
#include <QMap>
#include <QString>
#include <optional>

namespace qvtest {

class LiveServer {
public:
    struct Question {
        QString prompt;
        QString sub; // empty: left out of the record
        QStringList options;
        int correct = 0;
        QString example; // empty: left out of the record
    };
    struct Player {
        qint64 id = 0;
        QString name;
        QString avatar;
        QString frame;
        int score = 0;
        int correctN = 0;
    };
    struct Answer {
        int opt = 0;
        bool correct = false;
        int points = 0;
    };
    struct Session {
        qint64 id = 0;
        QString code;
        QString phase = QStringLiteral("lobby");
        bool hostIsApp = false;
        int q = 0;
        int secs = 15;
        qint64 questionStartMs = 0;
        QList<Question> questions;
        QList<Player> players; // in the order they joined
        QMap<int, QMap<qint64, Answer>> answers; // question → player → answer
        QJsonObject created; // the create body the app sent
        bool ended = false; // gone: not_found for every request
    };

    // Installs the "live" route on the server. The app is the user appUserId.
    explicit LiveServer(FakeApiServer &server, qint64 appUserId = 7, QString appName = QStringLiteral("Sara"));

    // Delay of every reply, in milliseconds.
    int delayMs = 0;
    // While set, state replies are kept back until the server's releaseHeld().
    bool holdStates = false;
    // While set, state requests are answered as if the server could not be reached.
    bool dropStates = false;
    // An id the next create or join answers with (0 and below: no id at all).
    std::optional<qint64> nextReplyId;

    // The scripted host: a session in the lobby with count questions of secs seconds.
    qint64 hostSession(int count = 3, int secs = 15, const QString &code = QString());
    // A scripted player joins; gives the player's id.
    qint64 addPlayer(qint64 sessionId, const QString &name, const QString &avatar = QString());
    // A scripted player answers the current question.
    void playerAnswers(qint64 sessionId, qint64 playerId, int opt);
    // The scripted host's commands (also what the app's commands run).
    void start(qint64 sessionId);
    void reveal(qint64 sessionId);
    void next(qint64 sessionId);
    void end(qint64 sessionId);
    // The session is gone: every request about it answers not_found.
    void forget(qint64 sessionId);

    Session *session(qint64 id);
    Session *sessionByCode(const QString &code);
    // The last session the app created.
    Session *appHostedSession();
    // The state record of a session as a viewer (a player id, or 0 for the host) sees it.
    QJsonObject record(qint64 sessionId, qint64 viewer);
    qint64 appUserId() const { return m_appUser; }

    // The questions every session asks: German words with their meanings, four options each.
    static QList<Question> scriptedQuestions(int count);

private:
    FakeApiServer::Reply handle(const FakeApiServer::Request &request);
    FakeApiServer::Reply reply(const FakeApiServer::Reply &r) const;
    qint64 newSession(int count, int secs, const QString &code);
    qint64 leftMs(const Session &s) const;

    FakeApiServer &m_server;
    qint64 m_appUser;
    QString m_appName;
    QMap<qint64, Session> m_sessions;
    qint64 m_nextSession = 501;
    qint64 m_nextPlayer = 9001;
    int m_nextCode = 482913;
};

} // namespace qvtest
