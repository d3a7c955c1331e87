/*
 * Answers the puzzle routes from puzzles and leaderboard rows held in memory. The constructor
 * registers the handlers, and a test fills in the data before or between requests. Game state is
 * not stored: stateFor works it out afresh from a puzzle and a string of letters, so the state,
 * guess, history and overview routes agree with each other. Only a guess from a signed-in learner
 * changes anything, by lengthening the string in m_member.
 */
#include "support/fake_word_of_day.h"

#include <algorithm>

namespace qvtest {

namespace {

// Folds a letter for comparison, so "a" and "A" are the same guess. ß is left alone because
// toUpper would turn it into the two letters "SS", which no single character of a word could
// match.
QString fakeWotdNormal(const QString &letter)
{
    return letter == QString::fromUtf8("ß") ? letter : letter.toUpper();
}

} // namespace

FakeWordOfDay::FakeWordOfDay(FakeApiServer &server)
    : m_server(server)
{
    install();
}

void FakeWordOfDay::addPuzzle(const Puzzle &puzzle)
{
    m_puzzles << puzzle;
}

// The pointer leads into m_puzzles, so use it before the next addPuzzle, which may move the
// elements. An unknown id gives null.
FakeWordOfDay::Puzzle *FakeWordOfDay::puzzle(int id)
{
    for (Puzzle &p : m_puzzles)
        if (p.id == id)
            return &p;
    return nullptr;
}

// With no puzzle marked as today's, the first one added stands in; null means there are no puzzles
// at all.
const FakeWordOfDay::Puzzle *FakeWordOfDay::today() const
{
    for (const Puzzle &p : m_puzzles)
        if (p.isToday)
            return &p;
    return m_puzzles.isEmpty() ? nullptr : &m_puzzles.first();
}

// Any bearer token counts as signed in, and its value is not looked at. All such requests
// therefore share the one record in m_member.
bool FakeWordOfDay::signedIn(const FakeApiServer::Request &request) const
{
    return request.header("Authorization").startsWith("Bearer ");
}

QJsonObject FakeWordOfDay::stateFor(const Puzzle &puzzle, const QString &letters) const
{
    // Repeated letters collapse here, in order of first guess, so a wrong letter sent twice counts
    // as one mistake.
    QStringList guessed;
    for (const QChar c : letters) {
        const QString l = fakeWotdNormal(QString(c));
        if (!guessed.contains(l))
            guessed << l;
    }
    // One entry per character, null while hidden. For the word "Maus" and the letters "mxm",
    // guessed is M, X, the pattern is "M", null, null, null, and fehler_count is 1 for the X.
    QJsonArray pattern;
    int revealed = 0;
    for (const QChar c : puzzle.word) {
        const QString l = fakeWotdNormal(QString(c));
        if (guessed.contains(l)) {
            pattern.append(QString(c));
            ++revealed;
        } else {
            pattern.append(QJsonValue());
        }
    }
    QJsonArray entries;
    int wrong = 0;
    for (const QString &l : guessed) {
        bool right = false;
        for (const QChar c : puzzle.word)
            right = right || fakeWotdNormal(QString(c)) == l;
        wrong += right ? 0 : 1;
        entries.append(QJsonObject { { "letter", l }, { "correct", right } });
    }
    // Without the second test an empty word would count as solved, since 0 of 0 characters are
    // revealed.
    const bool solved = revealed == puzzle.word.size() && !puzzle.word.isEmpty();
    QJsonObject state { { "puzzle_id", puzzle.id }, { "is_today", puzzle.isToday }, { "solved", solved },
        { "reveal_pattern", pattern }, { "guessed_letters", entries }, { "fehler_count", wrong },
        { "lang", puzzle.lang } };
    if (!puzzle.hint.isEmpty())
        state.insert("hint", puzzle.hint);
    if (solved)
        state.insert("solve_seconds", puzzle.solveSeconds);
    // The solution stays null while today's puzzle is open; a past puzzle shows it even when
    // unsolved.
    state.insert("reveal", solved || !puzzle.isToday ? QJsonValue(puzzle.reveal) : QJsonValue());
    return state;
}

QJsonObject FakeWordOfDay::leaderRow(int userId, const QString &name, int mistakes, int seconds, bool me)
{
    return QJsonObject { { "user_id", QString::number(userId) }, { "name", name }, { "avatar", "default" },
        { "fehler_count", mistakes }, { "solve_seconds", seconds }, { "is_me", me } };
}

// The handlers capture this, so the object must stay alive and in place while the server can still
// call them.
void FakeWordOfDay::install()
{
    using Reply = FakeApiServer::Reply;
    m_server.on(QStringLiteral("word_of_day_state"), [this](const FakeApiServer::Request &r) {
        const QString id = r.queryValue(QStringLiteral("id"));
        const Puzzle *p = id.isEmpty() ? today() : puzzle(id.toInt());
        if (!p)
            return Reply::fail(QStringLiteral("not found"), 404);
        const QString letters = signedIn(r) ? m_member.value(p->id) : r.queryValue(QStringLiteral("gl"));
        return Reply::ok(QJsonObject { { "state", stateFor(*p, letters) } });
    });
    m_server.on(QStringLiteral("word_of_day_guess"), [this](const FakeApiServer::Request &r) {
        const QJsonObject body = r.json();
        Puzzle *p = puzzle(body.value("puzzle_id").toInt());
        // Past puzzles can be viewed through the state route but take no guesses.
        if (!p || !p->isToday)
            return Reply::fail(QStringLiteral("not playable"), 400);
        const QString letter = body.value("letter").toString();
        QString letters;
        if (signedIn(r)) {
            letters = m_member.value(p->id) + letter;
            m_member[p->id] = letters;
        } else {
            // Nothing is stored for a guest: the next request has to bring the earlier letters
            // again.
            letters = body.value("prev").toString() + letter;
        }
        return Reply::ok(QJsonObject { { "state", stateFor(*p, letters) } });
    });
    m_server.on(QStringLiteral("word_of_day_leaderboard"), [this](const FakeApiServer::Request &r) {
        // Sorting works on a copy, so m_rows keeps its order for later requests. The stable sort
        // leaves rows with equal times in that order too.
        QList<QJsonObject> rows = m_rows;
        if (r.queryValue(QStringLiteral("sort")) == QLatin1String("time"))
            std::stable_sort(rows.begin(), rows.end(), [](const QJsonObject &a, const QJsonObject &b) {
                return a.value("solve_seconds").toInt() < b.value("solve_seconds").toInt();
            });
        QJsonArray out;
        for (const QJsonObject &row : rows)
            out.append(row);
        return Reply::ok(QJsonObject { { "rows", out } });
    });
    m_server.on(QStringLiteral("word_of_day_history"), [this](const FakeApiServer::Request &r) {
        QJsonArray items;
        for (const Puzzle &p : m_puzzles) {
            // Without a sign-in the letters are empty, so my_solved is false for each puzzle and
            // only past ones carry their reveal.
            const QString letters = signedIn(r) ? m_member.value(p.id) : QString();
            const QJsonObject state = stateFor(p, letters);
            items.append(QJsonObject { { "id", p.id }, { "is_today", p.isToday },
                { "my_solved", state.value("solved").toBool() }, { "word_length", int(p.word.size()) },
                { "solved_count", p.solvedCount }, { "reveal", state.value("reveal") } });
        }
        return Reply::ok(QJsonObject { { "items", items } });
    });
    m_server.on(QStringLiteral("word_of_day"), [this](const FakeApiServer::Request &r) {
        const Puzzle *p = today();
        // Having no puzzle is a successful answer with a null puzzle here, whereas the state route
        // answers 404.
        if (!p)
            return Reply::ok(QJsonObject { { "puzzle", QJsonValue() } });
        const QString letters = signedIn(r) ? m_member.value(p->id) : QString();
        const QJsonObject state = stateFor(*p, letters);
        return Reply::ok(QJsonObject { { "puzzle",
            QJsonObject {
                { "id", p->id }, { "solved_count", p->solvedCount }, { "word_length", int(p->word.size()) },
                { "reveal", state.value("reveal") } } } });
    });
}

} // namespace qvtest
