#pragma once

// Shared by the Duo tests: a signed-in learner (id 42) learning German, the fake server answering
// duo by its sub-action, the clocks stretched so the tests tick them by hand, the tutorial marked
// seen unless a test wants it, the haptic cues recorded, and game records to start from.

#include "api/api_test_util.h"
#include "core/detached_task.h"
#include "core/pref_store.h"
#include "duels/duels_pages.h"
#include "duels/duo_game_page.h"
#include "duels/duo_game_state.h"
#include "duels/duo_lobby_state.h"
#include "state/app_state.h"
#include "ui/kit/overlays.h"
#include "ui/kit/press_controls.h"
#include "ui/ui_language.h"
#include "ui/values/json_values.h"

#include <QClipboard>
#include <QGuiApplication>

#include <QJsonArray>
#include <QPointer>
#include <QTest>
#include <functional>

namespace duotest {

using apitest::Reply;
using Request = qvtest::FakeApiServer::Request;

inline void duoSettle()
{
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    QCoreApplication::processEvents();
}

struct DuoHaptics {
    DuoHaptics() { setHapticHandler([this](HapticKind k) { kinds << k; }); }
    ~DuoHaptics() { setHapticHandler({}); }
    QList<HapticKind> kinds;
};

// 25 German words; word 3 has 13 letters, word 0 has 7.
inline QJsonArray duoWords()
{
    static const char *words[] = {"Fenster", "Haus", "Baum", "Kühlschranken", "Meer", "Kalender", "Apfel", "Brot", "Stuhl",
        "Tisch", "Lampe", "Vogel", "Katze", "Hund", "Buch", "Zug", "Auto", "Blume", "Sonne", "Mond", "Stern", "Wolke", "Regen",
        "Schnee", "Berg"};
    static const char *fa[] = {"پنجره", "خانه", "درخت", "یخچال‌ها", "دریا", "تقویم", "سیب", "نان", "صندلی", "میز", "چراغ", "پرنده",
        "گربه", "سگ", "کتاب", "قطار", "ماشین", "گل", "خورشید", "ماه", "ستاره", "ابر", "باران", "برف", "کوه"};
    static const char *en[] = {"window", "house", "tree", "fridges", "sea", "calendar", "apple", "bread", "chair", "table", "lamp", "bird",
        "cat", "dog", "book", "train", "car", "flower", "sun", "moon", "star", "cloud", "rain", "snow", "mountain"};
    QJsonArray out;
    for (int i = 0; i < 25; ++i) {
        QJsonObject w {{"w", words[i]}, {"fa", QString::fromUtf8(fa[i])}, {"en", en[i]}};
        if (i % 3 == 0)
            w.insert("a", "der");
        out.append(w);
    }
    return out;
}

// A standard game of player 1 (this user) in the guessing turn: own agents at 0–6, own bomb at 7.
inline QJsonObject duoState(const QString &phase = "guess", int me = 1)
{
    QString key(25, 'n');
    for (int i = 0; i < 7; ++i)
        key[i] = 'g';
    key[7] = 'x';
    return QJsonObject {{"id", 77}, {"phase", phase}, {"me", me}, {"giver", me == 1 ? 2 : 1}, {"my_turn_to_clue", false},
        {"my_turn_to_guess", phase == "guess"}, {"partner", QJsonObject {{"id", 9}, {"name", "Reza"}, {"avatar", "fox"}}},
        {"words", duoWords()}, {"found", QString(25, '0')}, {"my_key", key}, {"partner_key", QJsonValue::Null},
        {"my_neutral", QString(25, '0')}, {"partner_neutral", QString(25, '0')},
        {"clue", QJsonObject {{"word", "Wetter"}, {"num", 2}}}, {"guesses_left", 3}, {"guessed_now", 0}, {"clue_max", 9},
        {"agents_found", 0}, {"agents_total", 14}, {"tokens_left", 9}, {"deadline_in", 600}, {"elapsed", 65},
        {"chat", QJsonArray {}}, {"chat_locked", false}, {"log", QJsonArray {}}};
}

inline QString setChar(QString text, int index, QChar c)
{
    text[index] = c;
    return text;
}

struct DuoFixture : apitest::Fixture {
    explicit DuoFixture(const QString &ui = "en", bool tutorialSeen = true)
    {
        AppState::resetInstance();
        ApiClient::instance().setToken(QStringLiteral("tok"));
        AppState::instance().setUserAndNotify(QJsonObject {{"id", 42}, {"name", "Sara"}, {"level", "A2"}, {"learn_lang", "de"}});
        setUiLanguageCode(ui);
        installKitToastPresenter();
        if (tutorialSeen)
            PrefStore::instance().setBool(QStringLiteral("duo_tut_seen"), true);
        // The tests tick the clocks and poll by hand.
        DuoGamePageState::setIntervals(std::chrono::hours(1), std::chrono::hours(1));
        DuoLobbyPageState::setPollInterval(std::chrono::hours(1));
        server.on("duo", [this](const Request &r) {
            const QString action = r.method == "GET" ? r.queryValue("action") : r.json().value("action").toString();
            if (!replies.contains(action))
                return Reply::fail("unknown", 400);
            return replies.value(action)(r);
        });
        stack.resize(560, 1000);
        stack.show();
    }
    ~DuoFixture()
    {
        // A test's handlers may hold its own locals, gone by now, while a poll of the page is
        // still in flight; the settling below would answer it with them.
        replies.clear();
        while (stack.canPop())
            stack.pop();
        duoSettle();
        DuoGamePageState::setIntervals(std::chrono::milliseconds(2500), std::chrono::milliseconds(1000));
        DuoLobbyPageState::setPollInterval(std::chrono::milliseconds(5000));
        AppState::resetInstance();
        setUiLanguageCode("en");
    }
    void on(const QString &action, const Reply &reply)
    {
        replies.insert(action, [reply](const Request &) { return reply; });
    }
    void on(const QString &action, std::function<Reply(const Request &)> handler) { replies.insert(action, std::move(handler)); }
    QList<Request> requests(const QString &action) const
    {
        QList<Request> out;
        for (const Request &r : server.requests("duo"))
            if ((r.method == "GET" ? r.queryValue("action") : r.json().value("action").toString()) == action)
                out << r;
        return out;
    }
    int count(const QString &action) const { return int(requests(action).size()); }
    // Opens the game page and waits for its first state.
    DuoGamePage *open(const QJsonObject &state, int gameId = 77)
    {
        on("state", Reply::ok(state));
        game = new DuoGamePage(gameId);
        stack.push(game);
        if (!QTest::qWaitFor([this] { return game->state()->hasState(); }))
            QTest::qFail("the game's state did not load", __FILE__, __LINE__);
        duoSettle();
        return game;
    }
    DuoGamePageState *st() const { return game->state(); }
    // Takes a reply as the poll would and waits for it.
    void poll(const QJsonObject &state)
    {
        on("state", Reply::ok(state));
        const int before = count("state");
        QCoro::waitFor(st()->load());
        QTRY_VERIFY(count("state") > before);
        duoSettle();
    }
    template <typename W = QWidget> W *named(const QString &name) const { return game->findChild<W *>(name); }

    DuoHaptics haptics;
    PageStack stack {new QWidget};
    QPointer<DuoGamePage> game;
    QHash<QString, std::function<Reply(const Request &)>> replies;
};

} // namespace duotest
