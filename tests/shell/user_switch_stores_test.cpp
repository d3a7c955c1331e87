// The stores that outlive their pages hold nothing of the previous user once the signed-in user
// changed (a sign-in, a sign-out, a 401 that ends the session, another account), and the pages
// that hold a user's data over the shell close.
#include "core/core_fixture.h"
#include "courses/courses_pages.h"
#include "duels/duels_pages.h"
#include "duels/match_stores.h"
#include "exams/exam_start_card.h"
#include "games/games_pages.h"
#include "home/home_pages.h"
#include "pet_screens/pet_screens_pages.h"
#include "shell/shell_fixture.h"
#include "social/chat_page.h"
#include "social/social_pages.h"
#include "teacher/teacher_courses_page.h"
#include "games/games_fixture.h"
#include "games/word_games_engine.h"
#include "pet/pet_store.h"
#include "support/qv_test.h"

#include <QFile>
#include <QJsonDocument>
#include <QPointer>
#include <QTest>
#include <functional>

namespace {

// Token and name are built from the id, so accounts never share them: id 7 gives "t7" and "User
// 7".
QJsonObject signInAnswer(qint64 id)
{
    return QJsonObject { { QStringLiteral("token"), QStringLiteral("t%1").arg(id) },
        { QStringLiteral("user"),
            QJsonObject { { QStringLiteral("id"), id }, { QStringLiteral("name"), QStringLiteral("User %1").arg(id) },
                { QStringLiteral("learn_lang"), QStringLiteral("de") }, { QStringLiteral("learn_lang_chosen"), true } } } };
}

// Runs the login to its end, so the caller can look at the stores right after a true return.
bool signIn(qint64 id)
{
    return apitest::runVoid(AppState::instance().onLoggedIn(signInAnswer(id))).done;
}

// Fills a store with what the user signed in now would leave there; false when the store holds
// nothing for such a user (a guest has no pet).
bool fill(const QString &store, coretest::Fixture &f)
{
    if (store == QLatin1String("match stores")) {
        // One entry goes into each of the three containers. holdsAnything() wants all three empty,
        // so a reset that misses one of them is caught.
        matchRoundProgress().insert(matchRoundKey(3, 0), 2);
        matchSeenRounds().insert(matchRoundKey(3, 0));
        matchDeadlines().insert(matchRoundKey(3, 0) + QStringLiteral(":9"), 1234);
        return true;
    }
    if (store == QLatin1String("pet store")) {
        PetStore &pet = PetStore::instance();
        // The store has to take over the app's current user first; the id checked next is what
        // tells a guest from a user.
        pet.followAppUser();
        if (pet.userId() < 1)
            return false;
        pet.publish(PetState(QJsonObject { { QStringLiteral("name"), QStringLiteral("Bello") },
            { QStringLiteral("hunger"), 40 } }));
        return true;
    }
    if (store == QLatin1String("word games")) {
        // A Connections round dealt on the device while the server is busy.
        WordGamesEngine &engine = WordGamesEngine::instance();
        // The A1 and en in the key are the same level and ui that the request below sends.
        QFile file(engine.packFilePath(QStringLiteral("de|A1|en")));
        if (!file.open(QIODevice::WriteOnly))
            return false;
        file.write(QJsonDocument(gamestest::themedPack({ { "t1", "a" }, { "t2", "b" }, { "t3", "c" }, { "t4", "d" } }))
                       .toJson());
        // Closing writes the buffered bytes out, so the whole pack is on disk before the engine is
        // asked for a round.
        file.close();
        f.server.on(QStringLiteral("connections"), coretest::Reply::fail(QStringLiteral("busy"), 503));
        const QJsonObject params { { QStringLiteral("action"), QStringLiteral("deal") },
            { QStringLiteral("level"), QStringLiteral("A1") }, { QStringLiteral("ui"), QStringLiteral("en") } };
        // The server answers 503 here, so a request that does not fail means the engine dealt the
        // round from the pack and now holds it.
        return !apitest::run(engine.request(QStringLiteral("connections"), params)).failed();
    }
    // An unknown store name fails the test at its fill check.
    return false;
}

// True as soon as one part of the store is left over, so a half-done reset still counts as holding
// data.
bool holdsAnything(const QString &store)
{
    if (store == QLatin1String("match stores"))
        return !matchRoundProgress().isEmpty() || !matchSeenRounds().isEmpty() || !matchDeadlines().isEmpty();
    if (store == QLatin1String("pet store")) {
        const PetStore &pet = PetStore::instance();
        return pet.state().has_value() || pet.summary().has_value();
    }
    if (store == QLatin1String("word games")) {
        const WordGamesEngine &engine = WordGamesEngine::instance();
        return engine.hasConnectionsRound() || engine.isOfflineRun(QStringLiteral("connections"));
    }
    // An unknown name counts as still holding data, so a mistyped store cannot pass the final
    // check.
    return true;
}

} // namespace

class UserSwitchStoresTest : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void init();
    void cleanup();
    void storeHoldsNothingOfThePreviousUser_data();
    void storeHoldsNothingOfThePreviousUser();
    void pageOverTheShellCloses_data();
    void pageOverTheShellCloses();
};

// These stores live for the whole process, and Qt Test calls this before each data row, so no row
// starts with what an earlier one left.
void UserSwitchStoresTest::init()
{
    clearMatchStores();
    PetStore::resetInstance();
    WordGamesEngine::resetInstance();
}

// Runs after each row, also a failed one. The API client is shared as well, so its token is
// dropped along with the stores.
void UserSwitchStoresTest::cleanup()
{
    init();
    ApiClient::instance().setToken(std::nullopt);
}

void UserSwitchStoresTest::storeHoldsNothingOfThePreviousUser_data()
{
    QTest::addColumn<QString>("store");
    QTest::addColumn<qint64>("before"); // 0: a guest
    QTest::addColumn<QString>("step");
    const struct {
        const char *name;
        qint64 before;
        const char *step;
    } switches[] = {
        { "a guest signs in", 0, "signIn" },
        { "the user signs out", 7, "signOut" },
        { "a 401 ends the session", 7, "401" },
        { "another account signs in", 7, "signIn" },
    };
    // Three stores times four switches, less the one skipped pair, give eleven rows, named like
    // "pet store: the user signs out".
    for (const char *store : { "match stores", "pet store", "word games" }) {
        for (const auto &s : switches) {
            // A guest has no pet to leave behind.
            if (QByteArray(store) == "pet store" && s.before == 0)
                continue;
            QTest::newRow((QByteArray(store) + ": " + s.name).constData())
                << QString::fromLatin1(store) << s.before << QString::fromLatin1(s.step);
        }
    }
}

void UserSwitchStoresTest::storeHoldsNothingOfThePreviousUser()
{
    QFETCH(QString, store);
    QFETCH(qint64, before);
    QFETCH(QString, step);
    coretest::Fixture f;
    QVERIFY(f.started);
    QVERIFY(f.initState());
    // With 0 no sign-in happens and the stores are filled as a guest.
    if (before > 0)
        QVERIFY(signIn(before));
    QVERIFY(fill(store, f));
    // Without this, a store that was never filled would pass the final check.
    QVERIFY(holdsAnything(store));
    // The store follows the app state's one rule for a user switch, not a guess of its own.
    QVERIFY2(AppState::userSwitchResets().contains(store), qPrintable(AppState::userSwitchResets().join(", ")));

    if (step == QLatin1String("signIn")) {
        // The next id is a different account in either case: a guest becomes user 1, user 7
        // becomes user 8.
        QVERIFY(signIn(before + 1));
    } else if (step == QLatin1String("signOut")) {
        AppState::instance().logoutToGuest();
    } else {
        // The session ends through an ordinary request that gets a 401, with no call to sign out;
        // the user must be gone once that request has failed.
        f.server.on(QStringLiteral("me"), coretest::Reply::withStatus(401));
        QVERIFY(apitest::run(ApiClient::instance().get(QStringLiteral("me"))).failed());
        QVERIFY(!AppState::instance().user());
    }
    // Checked without waiting, so the store must already be empty when the switch has returned.
    QVERIFY(!holdsAnything(store));
}

using PageMaker = std::function<QWidget *()>;
// Needed for a std::function to be a test data column and to be fetched back in the test.
Q_DECLARE_METATYPE(PageMaker)

void UserSwitchStoresTest::pageOverTheShellCloses_data()
{
    QTest::addColumn<PageMaker>("make");
    QTest::addColumn<QString>("step");
    QTest::addColumn<bool>("stays");
    // The rows carry factories, not widgets: a page is built only inside its own test run, once
    // the shell exists and the first user is signed in.
    const QList<std::pair<const char *, PageMaker>> pages {
        { "the play hub", [] { return new PlayHubPage; } },
        { "a match", [] { return new MatchPage(3); } },
        { "the Duo lobby", [] { return new DuoLobbyPage; } },
        { "a chat thread", [] { return new ChatPage(9, QStringLiteral("Reza")); } },
        { "friends", [] { return new FriendsPage; } },
        { "a word game", [] { return new WordRainMenuPage; } },
        { "the pet home", [] { return new PetHomePage; } },
        { "my courses", [] { return new MyCoursesPage; } },
        { "a teacher's courses", [] { return new TeacherCoursesPage; } },
        { "the ranking", [] { return new RankingPage; } },
    };
    for (const auto &[name, make] : pages)
        for (const char *step : { "sign-out", "another account", "a guest signs in" })
            QTest::newRow((QByteArray(name) + ", " + step).constData()) << make << QString::fromLatin1(step) << false;
    // An exam's start card turns a guest's sign-in note into the user's start button by itself.
    const PageMaker exam = [] {
        // The card sits in a plain widget that owns it, so it is a child of the pushed page and
        // not the page itself.
        auto *page = new QWidget;
        new ExamStartCard(QStringLiteral("lesen_start"), QJsonObject {}, [](qint64) {}, false, page);
        return page;
    };
    // The one row whose page stays open; the same card closes on the other two steps.
    QTest::newRow("an exam, a guest signs in") << exam << QStringLiteral("a guest signs in") << true;
    QTest::newRow("an exam, sign-out") << exam << QStringLiteral("sign-out") << false;
    QTest::newRow("an exam, another account") << exam << QStringLiteral("another account") << false;
}

void UserSwitchStoresTest::pageOverTheShellCloses()
{
    QFETCH(PageMaker, make);
    QFETCH(QString, step);
    QFETCH(bool, stays);
    shelltest::ShellEnv env;
    QVERIFY(env.ok);
    // Whatever a page asks for while it opens gets an empty object, unless a route of its own is
    // set.
    env.f.server.setDefault(coretest::Reply::ok(QJsonObject {}));
    const bool guestFirst = step == QLatin1String("a guest signs in");
    if (!guestFirst)
        env.signIn();
    // The QPointer turns null when the widget is deleted, which is how the test later sees that
    // the page is really gone.
    QPointer<QWidget> page = make();
    env.nav.push(page);
    // The shell is the first level and the page the second.
    QCOMPARE(env.nav.depth(), 2);
    if (step == QLatin1String("sign-out")) {
        env.state().logoutToGuest();
    } else {
        QJsonObject other = shelltest::userRecord();
        // A guest signs in as user 7; a user already signed in is replaced by user 8.
        other.insert(QStringLiteral("id"), guestFirst ? 7 : 8);
        env.signIn(other);
    }
    // The page must have left the stack by the time the switch returns. The widget itself may be
    // deleted later, so that is checked only after the pending deletes are flushed.
    QCOMPARE(env.nav.depth(), stays ? 2 : 1);
    shelltest::flushDeletes();
    QCOMPARE(page.isNull(), !stays);
    // Takes down the page that stayed, so only the shell is left on the stack when the environment
    // is destroyed.
    while (env.nav.canPop())
        env.nav.pop();
}

QV_TEST(UserSwitchStoresTest)
#include "user_switch_stores_test.moc"
