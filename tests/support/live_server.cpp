/*
 * Runs quiz sessions in memory and answers the app's requests about them. Tests drive a session
 * directly through the public methods, while the app reaches the same ones through handle, so both
 * sides change the same Session objects. A session goes from lobby to question and reveal, back to
 * question for each further question, and ends in done. Nothing moves by itself: the clock only
 * limits answers, and a phase changes only on a command. What the app sees is built by record at
 * the moment of the request.
 */
#include "support/live_server.h"

#include "core/clock.h"

#include <algorithm>

namespace qvtest {

namespace {

using Reply = FakeApiServer::Reply;

// The strings are UTF-8 bytes and must go through QString::fromUtf8. An empty sub or example means
// the word has none.
struct WordRow {
    const char *word;
    const char *sub;
    const char *options[4];
    int correct;
    const char *example;
};

// Word → meaning, the right meaning at different places.
const WordRow liveWords[] = {
    { "der Apfel", "der Ap·fel", { "apple", "pear", "bread", "milk" }, 0, "Ich esse einen Apfel." },
    { "das Haus", "", { "tree", "house", "street", "car" }, 1, "Das Haus ist groß." },
    { "die Katze", "die Kat·ze", { "dog", "bird", "cat", "fish" }, 2, "" },
    { "laufen", "", { "to sleep", "to eat", "to read", "to run" }, 3, "Wir laufen jeden Morgen." },
    { "der Bahnhof", "der Bahn·hof", { "airport", "train station", "harbour", "bus stop" }, 1,
        "Der Bahnhof ist nicht weit." },
    { "schön", "", { "beautiful", "ugly", "loud", "cold" }, 0, "Das Wetter ist schön." },
};

QJsonObject liveErrorBody(const QString &code)
{
    return QJsonObject { { "success", false }, { "message", "live: " + code }, { "code", code } };
}

} // namespace

// The route captures this, so the object must stay alive and in place while the server can still
// call it.
LiveServer::LiveServer(FakeApiServer &server, qint64 appUserId, QString appName)
    : m_server(server)
    , m_appUser(appUserId)
    , m_appName(std::move(appName))
{
    m_server.on(QStringLiteral("live"), [this](const FakeApiServer::Request &r) { return handle(r); });
}

QList<LiveServer::Question> LiveServer::scriptedQuestions(int count)
{
    QList<Question> out;
    const int rows = int(std::size(liveWords));
    for (int i = 0; i < count; ++i) {
        // Starts over when the table runs out: with six rows, the seventh question (i = 6) is row
        // 0 again.
        const WordRow &w = liveWords[i % rows];
        Question q;
        q.prompt = QString::fromUtf8(w.word);
        q.sub = QString::fromUtf8(w.sub);
        for (const char *o : w.options)
            q.options << QString::fromUtf8(o);
        q.correct = w.correct;
        q.example = QString::fromUtf8(w.example);
        out << q;
    }
    return out;
}

// Shared by the scripted host and the app's create action. At least one question is made even for
// a count of 0 or less, so questions.at(q) is valid in every phase. A given code is taken as it
// is; otherwise the next number in the counter is used.
qint64 LiveServer::newSession(int count, int secs, const QString &code)
{
    Session s;
    s.id = m_nextSession++;
    s.code = code.isEmpty() ? QString::number(m_nextCode++) : code;
    s.secs = secs;
    s.questions = scriptedQuestions(std::max(1, count));
    m_sessions.insert(s.id, s);
    return s.id;
}

qint64 LiveServer::hostSession(int count, int secs, const QString &code)
{
    return newSession(count, secs, code);
}

LiveServer::Session *LiveServer::session(qint64 id)
{
    auto it = m_sessions.find(id);
    return it == m_sessions.end() ? nullptr : &it.value();
}

LiveServer::Session *LiveServer::sessionByCode(const QString &code)
{
    // Finished and forgotten sessions no longer match, so their codes lead nowhere. A session
    // already under way still does, which allows joining late.
    for (auto &s : m_sessions)
        if (s.code == code && !s.ended && s.phase != QLatin1String("done"))
            return &s;
    return nullptr;
}

// The map runs in ascending id order and ids only grow, so the last match is the newest.
LiveServer::Session *LiveServer::appHostedSession()
{
    Session *last = nullptr;
    for (auto &s : m_sessions)
        if (s.hostIsApp)
            last = &s;
    return last;
}

qint64 LiveServer::addPlayer(qint64 sessionId, const QString &name, const QString &avatar)
{
    Session *s = session(sessionId);
    if (!s)
        return 0;
    Player p;
    p.id = m_nextPlayer++;
    p.name = name;
    p.avatar = avatar;
    s->players << p;
    return p.id;
}

// Stops at 0 once time is up. With secs 15 and 4000 ms gone, 11000 is left.
qint64 LiveServer::leftMs(const Session &s) const
{
    return std::max<qint64>(0, qint64(s.secs) * 1000 - (Clock::monotonicMs() - s.questionStartMs));
}

// An answer outside the question phase, after the time or beyond a player's first is dropped
// silently. The handler for the app makes the same checks beforehand to be able to report "late".
void LiveServer::playerAnswers(qint64 sessionId, qint64 playerId, int opt)
{
    Session *s = session(sessionId);
    if (!s || s->phase != QLatin1String("question") || s->answers[s->q].contains(playerId))
        return;
    const qint64 left = leftMs(*s);
    if (left <= 0)
        return;
    // With 12000 of 15000 ms left, a right answer earns 500 + 500 * 12000 / 15000 = 900 points.
    // The check that left is above 0 comes first, so an expired question earns nothing.
    Answer a;
    a.opt = opt;
    a.correct = opt == s->questions.at(s->q).correct;
    // Right answers earn 500 and up to 500 more for speed.
    a.points = a.correct ? int(500 + (500 * left) / (qint64(s->secs) * 1000)) : 0;
    s->answers[s->q].insert(playerId, a);
    for (Player &p : s->players)
        if (p.id == playerId) {
            p.score += a.points;
            p.correctN += a.correct ? 1 : 0;
        }
}

// Works only from the lobby, so a second start cannot reset a running quiz.
void LiveServer::start(qint64 sessionId)
{
    if (Session *s = session(sessionId); s && s->phase == QLatin1String("lobby")) {
        s->phase = QStringLiteral("question");
        s->q = 0;
        s->questionStartMs = Clock::monotonicMs();
    }
}

// Needed even after the time has run out: until then the phase stays "question" with left_ms at 0.
void LiveServer::reveal(qint64 sessionId)
{
    if (Session *s = session(sessionId); s && s->phase == QLatin1String("question"))
        s->phase = QStringLiteral("reveal");
}

void LiveServer::next(qint64 sessionId)
{
    Session *s = session(sessionId);
    if (!s || s->phase != QLatin1String("reveal"))
        return;
    // After the last question q stays where it is: with three questions and q at 2, 3 >= 3 ends
    // the quiz.
    if (s->q + 1 >= s->questions.size()) {
        s->phase = QStringLiteral("done");
        return;
    }
    ++s->q;
    s->phase = QStringLiteral("question");
    s->questionStartMs = Clock::monotonicMs();
}

// Ends the quiz from any phase. The session can still be read by id and shows its final ranking,
// unlike after forget.
void LiveServer::end(qint64 sessionId)
{
    if (Session *s = session(sessionId))
        s->phase = QStringLiteral("done");
}

void LiveServer::forget(qint64 sessionId)
{
    if (Session *s = session(sessionId))
        s->ended = true;
}

// An unknown id gives an empty object. A viewer of 0 matches no player under the default ids, so
// the host gets neither "me" nor "my_answer".
QJsonObject LiveServer::record(qint64 sessionId, qint64 viewer)
{
    Session *s = session(sessionId);
    if (!s)
        return {};
    QJsonObject r { { "phase", s->phase }, { "code", s->code }, { "players", int(s->players.size()) },
        { "q", s->q }, { "qcount", int(s->questions.size()) }, { "secs", s->secs } };
    QJsonArray joined;
    for (const Player &p : s->players)
        joined.append(QJsonObject { { "id", p.id }, { "name", p.name }, { "avatar", p.avatar }, { "frame", p.frame },
            { "photo_thumb_url", "" } });
    r.insert("joined", joined);
    if (s->phase == QLatin1String("question") || s->phase == QLatin1String("reveal")) {
        const Question &q = s->questions.at(s->q);
        QJsonObject question { { "prompt", q.prompt }, { "options", QJsonArray::fromStringList(q.options) } };
        if (!q.sub.isEmpty())
            question.insert("sub", q.sub);
        r.insert("question", question);
        // value() gives an empty map when nobody has answered yet, without adding an entry to the
        // session.
        const QMap<qint64, Answer> answers = s->answers.value(s->q);
        r.insert("answered", int(answers.size()));
        // The right option, the distribution and the example are held back until the reveal;
        // during the question only the remaining time is given.
        if (s->phase == QLatin1String("question")) {
            r.insert("left_ms", leftMs(*s));
        } else {
            r.insert("correct", q.correct);
            QJsonArray dist;
            // Counts answers per option, zeros included: answers 1, 1 and 3 over four options give
            // [0, 2, 0, 1].
            for (int i = 0; i < q.options.size(); ++i)
                dist.append(int(std::count_if(answers.begin(), answers.end(), [i](const Answer &a) { return a.opt == i; })));
            r.insert("dist", dist);
            if (!q.example.isEmpty())
                r.insert("example", q.example);
        }
        if (answers.contains(viewer)) {
            const Answer a = answers.value(viewer);
            r.insert("my_answer", QJsonObject { { "opt", a.opt }, { "correct", a.correct }, { "points", a.points } });
        }
    }
    // The ranking: by score, then by who joined first.
    QList<Player> ranked = s->players;
    std::stable_sort(ranked.begin(), ranked.end(), [](const Player &a, const Player &b) { return a.score > b.score; });
    QJsonArray board;
    // Ranks are plain positions, so equal scores do not share one: 900, 900 and 0 are ranked 1, 2
    // and 3.
    for (int i = 0; i < ranked.size(); ++i) {
        const Player &p = ranked.at(i);
        board.append(QJsonObject { { "rank", i + 1 }, { "is_me", p.id == viewer }, { "id", p.id }, { "name", p.name },
            { "avatar", p.avatar }, { "frame", p.frame }, { "photo_thumb_url", "" }, { "score", p.score } });
        if (p.id == viewer)
            r.insert("me", QJsonObject { { "rank", i + 1 }, { "score", p.score }, { "correct_n", p.correctN } });
    }
    r.insert("board", board);
    r.insert("total", int(ranked.size()));
    return r;
}

Reply LiveServer::reply(const Reply &r) const
{
    return delayMs > 0 ? r.delayed(delayMs) : r;
}

// The order of the checks decides which error the app sees. active, create and join come first
// because they need no session id; the rest require a known session, then membership or hosting,
// and only then is the action looked at.
Reply LiveServer::handle(const FakeApiServer::Request &request)
{
    const bool get = request.method == "GET";
    const QJsonObject body = get ? QJsonObject() : request.json();
    const QString action = get ? request.queryValue("action") : body.value("action").toString();
    const qint64 id = get ? request.queryValue("id").toLongLong() : qint64(body.value("id").toDouble());

    if (action == QLatin1String("active")) {
        for (const Session &s : m_sessions)
            if (s.hostIsApp && !s.ended && s.phase != QLatin1String("done"))
                return reply(Reply::ok(QJsonObject { { "id", s.id } }));
        return reply(Reply::ok(QJsonObject()));
    }
    if (action == QLatin1String("create")) {
        const qint64 sid = newSession(body.value("count").toInt(12), body.value("secs").toInt(15), QString());
        Session *s = session(sid);
        s->hostIsApp = true;
        s->created = body;
        if (nextReplyId) {
            // The exchange clears nextReplyId, so the override serves one reply. The session
            // exists under its real id all the same.
            const qint64 given = *std::exchange(nextReplyId, std::nullopt);
            return reply(Reply::ok(given > 0 ? QJsonObject { { "id", given } } : QJsonObject()));
        }
        return reply(Reply::ok(QJsonObject { { "id", sid } }));
    }
    if (action == QLatin1String("join")) {
        Session *s = sessionByCode(body.value("code").toString());
        if (!s)
            return reply(Reply::json(liveErrorBody("not_found"), 404));
        bool already = false;
        // Joining again succeeds without adding the app a second time, so its score survives.
        for (const Player &p : s->players)
            already = already || p.id == m_appUser;
        if (!already) {
            Player p;
            p.id = m_appUser;
            p.name = m_appName;
            s->players << p;
        }
        if (nextReplyId) {
            const qint64 given = *std::exchange(nextReplyId, std::nullopt);
            return reply(Reply::ok(given > 0 ? QJsonObject { { "id", given } } : QJsonObject()));
        }
        return reply(Reply::ok(QJsonObject { { "id", s->id } }));
    }

    Session *s = session(id);
    if (!s || s->ended)
        return reply(Reply::json(liveErrorBody("not_found"), 404));
    bool joined = false;
    for (const Player &p : s->players)
        joined = joined || p.id == m_appUser;
    const qint64 viewer = s->hostIsApp ? 0 : m_appUser;
    if (!s->hostIsApp && !joined)
        return reply(Reply::json(liveErrorBody("not_joined"), 403));

    if (action == QLatin1String("state")) {
        // Comes before reply(), so a dropped request is not delayed by delayMs.
        if (dropStates)
            return Reply::drop();
        Reply r = reply(Reply::ok(record(s->id, viewer)));
        return holdStates ? r.heldBack() : r;
    }
    if (action == QLatin1String("answer")) {
        // A missing opt becomes -1, which equals no option: it is recorded as a wrong answer and
        // appears in "answered" but not in "dist".
        const int opt = body.value("opt").toInt(-1);
        if (s->phase != QLatin1String("question") || leftMs(*s) <= 0 || s->answers[s->q].contains(m_appUser))
            return reply(Reply::json(liveErrorBody("late"), 409));
        playerAnswers(s->id, m_appUser, opt);
        return reply(Reply::ok(QJsonObject()));
    }
    // From here on only the host may act. A joined player sending an unknown action therefore gets
    // not_host, not bad_action.
    if (!s->hostIsApp)
        return reply(Reply::json(liveErrorBody("not_host"), 403));
    if (action == QLatin1String("start"))
        start(s->id);
    else if (action == QLatin1String("reveal"))
        reveal(s->id);
    else if (action == QLatin1String("next"))
        next(s->id);
    else if (action == QLatin1String("end"))
        end(s->id);
    else
        return reply(Reply::json(liveErrorBody("bad_action"), 400));
    // A command that does not fit the phase changes nothing but still succeeds, with the unchanged
    // record as its answer.
    return reply(Reply::ok(record(s->id, viewer)));
}

} // namespace qvtest
