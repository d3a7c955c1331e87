#pragma once

// Shared by the race tests: a signed-in learner (id 5), the fake server answering match_game by
// its sub-action, one hand-moved time for the race stopwatch and the delayed steps, the haptic
// cues recorded, and game records of every kind.

#include "api/api_test_util.h"
#include "core/clock.h"
#include "duels/duels_pages.h"
#include "duels/race_game_state.h"
#include "state/app_state.h"
#include "ui/kit/overlays.h"
#include "ui/kit/press_controls.h"
#include "ui/learning/quiz_controls/game_delays.h"
#include "ui/ui_language.h"

#include <QJsonArray>
#include <QPointer>
#include <QTest>
#include <algorithm>
#include <functional>

namespace racetest {

using apitest::Reply;
using Request = qvtest::FakeApiServer::Request;

// One time for the race stopwatch (the monotonic clock) and the delayed steps: steps run when the
// test moves the time past them, in the order they are due.
struct RaceTime {
    struct Step {
        qint64 due;
        std::function<void()> run;
    };
    RaceTime()
    {
        Clock::setMonotonicSource([this] { return base + now; });
        games::setDelayScheduler([this](QObject *, int ms, std::function<void()> step) { steps.append({now + ms, std::move(step)}); });
    }
    ~RaceTime()
    {
        games::setDelayScheduler({});
        Clock::setMonotonicSource({});
    }
    // Moves the time on by ms; gives the due times of the steps that ran.
    QList<qint64> advance(qint64 ms)
    {
        const qint64 until = now + ms;
        QList<qint64> ran;
        for (;;) {
            auto it = std::min_element(steps.begin(), steps.end(), [](const Step &a, const Step &b) { return a.due < b.due; });
            if (it == steps.end() || it->due > until)
                break;
            const Step step = *it;
            steps.erase(it);
            now = step.due;
            ran << step.due;
            step.run();
        }
        now = until;
        return ran;
    }
    qint64 base = 1000000;
    qint64 now = 0;
    QList<Step> steps;
};

// Lets deferred deletes and layouts of a rebuild run.
inline void settle()
{
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    QCoreApplication::processEvents();
}

struct HapticLog {
    HapticLog() { setHapticHandler([this](HapticKind k) { kinds << k; }); }
    ~HapticLog() { setHapticHandler({}); }
    int count(HapticKind k) const { return int(kinds.count(k)); }
    QList<HapticKind> kinds;
};

inline QJsonObject tile(int id, const QString &word, const QString &sub = QString())
{
    QJsonObject t {{"vocab_id", id}, {"word", word}};
    if (!sub.isEmpty())
        t.insert("sub", sub);
    return t;
}

inline QJsonObject group(const QString &label, const QString &color, const QList<int> &ids)
{
    QJsonArray words;
    for (int id : ids)
        words.append(QJsonObject {{"vocab_id", id}, {"word", QStringLiteral("Wort%1").arg(id)}});
    return QJsonObject {{"label", label}, {"color", color}, {"words", words}};
}

// Sixteen tiles, ids 1–16; groups of four in id order.
inline QJsonObject connectionsGame(const QJsonArray &solved = {}, int mistakes = 0, QJsonValue game = "connections")
{
    QJsonArray tiles;
    for (int id = 1; id <= 16; ++id)
        tiles.append(tile(id, QStringLiteral("Wort%1").arg(id), id == 1 ? QStringLiteral("der") : QString()));
    QJsonObject g {{"elapsed_ms", 1500}, {"tiles", tiles}, {"solved_groups", solved}, {"mistakes", mistakes}, {"max_mistakes", 4}};
    if (!game.isUndefined())
        g.insert("game", game);
    return g;
}

// Four pairs: cards in the order pid 1w, 2w, 1t, 2t, 3w, 4w, 3t, 4t.
inline QJsonObject pairsGame()
{
    QJsonArray pairs, cards;
    const char *words[] = {"der Hund", "die Katze", "das Haus", "der Baum"};
    const char *trs[] = {"dog", "cat", "house", "tree"};
    for (int p = 1; p <= 4; ++p)
        pairs.append(QJsonObject {{"pid", p}, {"word", words[p - 1]}, {"tr", trs[p - 1]}});
    for (int half : {0, 2})
        for (const char *side : {"w", "t"})
            for (int p = half + 1; p <= half + 2; ++p)
                cards.append(QJsonObject {{"pid", p}, {"side", side}});
    return QJsonObject {{"game", "flip"}, {"elapsed_ms", 0}, {"pairs", pairs}, {"cards", cards}};
}

// n rain words with ids from 101; each offers itself first and three others.
inline QJsonObject rainGame(int elapsedMs, int durationMs, int n = 5, int fallMs = 4000)
{
    QJsonArray items;
    for (int k = 0; k < n; ++k) {
        const int id = 101 + k;
        QJsonArray opts {id};
        for (int j = 1; j < 4; ++j)
            opts.append(101 + (k + j) % qMax(n, 4));
        items.append(QJsonObject {{"vocab_id", QString::number(id)}, {"word", QStringLiteral("Wort%1").arg(id)},
            {"tr", QStringLiteral("word %1").arg(id)}, {"opts", opts}});
    }
    return QJsonObject {{"game", "rain"}, {"elapsed_ms", elapsedMs}, {"duration_ms", durationMs}, {"fall_ms", fallMs}, {"items", items}};
}

// A 5 × 5 grid with two words.
inline QJsonObject searchGame(const QJsonArray &found = {})
{
    QJsonArray grid;
    const char *rows[] = {"HUNDX", "AKATZ", "UQWER", "SMAUS", "BAUMY"};
    for (const char *row : rows) {
        QJsonArray cells;
        for (int c = 0; c < 5; ++c)
            cells.append(QString(QLatin1Char(row[c])));
        grid.append(cells);
    }
    QJsonArray words {QJsonObject {{"i", 0}, {"tr", "dog"}, {"len", 4}}, QJsonObject {{"i", 1}, {"tr", "house"}, {"len", 4}}};
    return QJsonObject {{"game", "search"}, {"elapsed_ms", 0}, {"size", 5}, {"grid", grid}, {"words", words}, {"found", found}, {"mistakes", 0}};
}

inline QJsonObject placement(int i, int r, int c, int dr, int dc, int len, const QString &word)
{
    return QJsonObject {{"i", i}, {"r", r}, {"c", c}, {"dr", dr}, {"dc", dc}, {"len", len}, {"word", word}};
}

inline QJsonObject guessGame(const QString &lang, int maxMistakes = 6, int mistakes = 0)
{
    return QJsonObject {{"game", "wod"}, {"elapsed_ms", 0}, {"lang", lang}, {"clue", "the dog"}, {"max_mistakes", maxMistakes},
        {"mistakes", mistakes}, {"pattern", QJsonArray {QJsonValue::Null, QJsonValue::Null, QJsonValue::Null, QJsonValue::Null}},
        {"guessed", QJsonArray {}}};
}

struct RaceFixture : apitest::Fixture {
    explicit RaceFixture(const QString &ui = "en")
    {
        AppState::resetInstance();
        ApiClient::instance().setToken(QStringLiteral("tok"));
        AppState::instance().setUserAndNotify(QJsonObject {{"id", 5}, {"name", "Sara"}, {"level", "A1"}, {"learn_lang", "de"}});
        setUiLanguageCode(ui);
        // The tests move the clock; the 250 ms timer would only add rebuilds.
        RaceGamePageState::setTickInterval(3600000);
        server.on("match_game", [this](const Request &r) {
            const QString action = r.method == "GET" ? r.queryValue("action") : r.json().value("action").toString();
            if (!replies.contains(action))
                return Reply::fail("unknown", 400);
            return replies.value(action)(r);
        });
        stack.resize(520, 900);
        // Shown, so the race screen starts after its first frame as it does in the app.
        stack.show();
    }
    ~RaceFixture()
    {
        delete page;
        RaceGamePageState::setTickInterval(250);
        AppState::resetInstance();
    }
    void on(const QString &action, const Reply &reply)
    {
        replies.insert(action, [reply](const Request &) { return reply; });
    }
    void on(const QString &action, std::function<Reply(const Request &)> handler) { replies.insert(action, std::move(handler)); }
    // The bodies the server got for a sub-action.
    QList<QJsonObject> sent(const QString &action) const
    {
        QList<QJsonObject> bodies;
        for (const Request &r : server.requests("match_game"))
            if (r.method == "POST" && r.json().value("action").toString() == action)
                bodies << r.json();
        return bodies;
    }
    int starts() const
    {
        int n = 0;
        for (const Request &r : server.requests("match_game"))
            n += r.method == "GET" && r.queryValue("action") == QLatin1String("start");
        return n;
    }
    // Opens the race page and waits for its start to be applied.
    RaceGamePage *open(const QJsonObject &game, int matchId = 7)
    {
        on("start", Reply::ok(game));
        page = new RaceGamePage(matchId);
        stack.push(page);
        if (!QTest::qWaitFor([this] { return page->state()->game().has_value() || page->state()->error(); }))
            QTest::qFail("the race did not start", __FILE__, __LINE__);
        return page;
    }
    RaceGamePageState *st() const { return page->state(); }
    template <typename W = QWidget> W *named(const QString &name) const { return page->findChild<W *>(name); }
    // Waits until the requests of a sub-action reach n and the state is not busy any more.
    bool waitSent(const QString &action, int n)
    {
        return QTest::qWaitFor([&] { return sent(action).size() >= n; });
    }

    RaceTime time;
    HapticLog haptics;
    PageStack stack {new QWidget};
    QPointer<RaceGamePage> page;
    QHash<QString, std::function<Reply(const Request &)>> replies;
};

} // namespace racetest
