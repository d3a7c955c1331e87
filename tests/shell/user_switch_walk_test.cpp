// One computer, several people, on a real X display against the fake server: learner A signs in
// from the top bar, opens every tab, the play hub's lists, a chat thread, the pet home and her
// courses, and signs out in the settings; the guest's screens show nothing of hers. Learner B
// signs in: his lists come at once and none of A's; then A again. A teacher who signs out and
// another teacher who signs in sees only their own courses. Each account has a server of its own
// (as a real server answers each token with its user's data). Run by CTest on a virtual display
// (user_switch_walk); skipped elsewhere.
#include "account/account_pages.h"
#include "account/auth_page.h"
#include "core/core_fixture.h"
#include "courses/courses_pages.h"
#include "duels/duels_pages.h"
#include "duels/play_hub_page_state.h"
#include "pet/pet_store.h"
#include "pet_screens/pet_screens_pages.h"
#include "shell/main_shell.h"
#include "social/chat_hub_page.h"
#include "social/chat_list_view.h"
#include "social/chat_page.h"
#include "support/fixtures/chat_routes.h"
#include "support/fixtures/course_routes.h"
#include "support/fixtures/pet_routes.h"
#include "support/fixtures/play_routes.h"
#include "support/fixtures/teacher_routes.h"
#include "support/qv_test.h"
#include "support/walk_window.h"
#include "support/widget_steps.h"
#include "teacher/teacher_course_page.h"
#include "teacher/teacher_courses_page.h"
#include "ui/kit/press_controls.h"
#include "ui/theme/palette.h"

#include <QAbstractButton>
#include <QGuiApplication>
#include <QJsonArray>
#include <QLabel>
#include <QLineEdit>
#include <memory>

namespace {

using Reply = qvtest::FakeApiServer::Reply;
const QString kServerHook = QStringLiteral("walk: the signed-in account's server");

// One account: its record, what only it has (the texts its screens show) and its server.
struct Account {
    qint64 id = 0;
    QString email;
    QString name;
    bool teacher = false;
    // Texts only this account's screens may show: names of its people, its messages, its courses.
    QStringList own;
    std::unique_ptr<qvtest::FakeApiServer> server = std::make_unique<qvtest::FakeApiServer>();
    std::unique_ptr<qvtest::PlayRoutes> play;
    std::unique_ptr<qvtest::ChatRoutes> chat;
    std::unique_ptr<qvtest::LearnerCourseRoutes> courses;
    std::unique_ptr<qvtest::TeacherCourseRoutes> teaching;
    std::unique_ptr<qvtest::PetRoutes> pet;

    QJsonObject record() const
    {
        return QJsonObject { { "id", id }, { "name", name }, { "email", email }, { "learn_lang", "de" },
            { "learn_lang_chosen", true }, { "onboarded", true }, { "tour_seen", true }, { "level", "A2" },
            { "role", teacher ? "teacher" : "student" } };
    }
};

QString serverTimeAgo(qint64 secs)
{
    return QDateTime::currentDateTime().addSecs(-secs).toOffsetFromUtc(12600).toString(
        QStringLiteral("yyyy-MM-dd HH:mm:ss"));
}

QJsonObject finished(int id, const char *outcome)
{
    return QJsonObject { { "id", id }, { "outcome", outcome }, { "created_at", serverTimeAgo(3600 * id) },
        { "opponent_name", "Someone" } };
}

// A learner: one running duel, a week of outcomes, a chat thread, a pet and (when enrolled) a course.
void setUpLearner(Account &a, const QString &opponent, const QString &partner, const QString &message,
    const QStringList &outcomes, bool enrolled, const QString &petName)
{
    a.play = std::make_unique<qvtest::PlayRoutes>();
    a.play->data().activeMatches = QJsonArray { QJsonObject { { "id", 3 }, { "your_turn", true },
        { "opponent_id", a.id + 100 }, { "opponent_name", opponent }, { "total_rounds", 6 }, { "current_round", 1 },
        { "my_score", 4 }, { "opp_score", 2 }, { "lang", "de" }, { "level", "A2" } } };
    a.play->data().online = 12;
    int n = 0;
    for (const QString &o : outcomes)
        a.play->data().finished.append(finished(++n, qPrintable(o)));
    a.play->install(*a.server);
    a.chat = std::make_unique<qvtest::ChatRoutes>(int(a.id), [] { return QDateTime::currentDateTime(); });
    a.chat->addThread(QJsonObject { { "id", int(a.id) + 200 }, { "name", partner } },
        QJsonArray { qvtest::chatMessage(1, int(a.id) + 200, message, serverTimeAgo(600)) });
    a.chat->install(*a.server);
    a.server->on(QStringLiteral("support_tickets"), Reply::ok(QJsonArray {}));
    a.courses = std::make_unique<qvtest::LearnerCourseRoutes>();
    a.courses->data().enrolled = enrolled;
    a.courses->install(*a.server);
    a.pet = std::make_unique<qvtest::PetRoutes>(QJsonObject { { "name", petName } });
    a.pet->install(*a.server);
    a.own = QStringList { a.name, opponent, partner, message, petName };
    if (enrolled)
        a.own << QStringLiteral("Deutsch A2 – Alltag und Beruf");
}

void setUpTeacher(Account &t, int courseId, const QString &title)
{
    t.teacher = true;
    t.teaching = std::make_unique<qvtest::TeacherCourseRoutes>();
    t.teaching->data().courses = QJsonArray { qvtest::teacherCourse(courseId, QStringLiteral("active"),
        QJsonObject { { "title", title } }) };
    t.teaching->install(*t.server);
    t.own = QStringList { t.name, title };
}

// Every text the window shows now: labels, buttons, fields and the names given to accessibility.
QStringList shownTexts(QWidget *window)
{
    QStringList out;
    for (QWidget *w : window->findChildren<QWidget *>()) {
        if (!w->isVisible())
            continue;
        if (auto *l = qobject_cast<QLabel *>(w))
            out << l->text();
        else if (auto *b = qobject_cast<QAbstractButton *>(w))
            out << b->text();
        else if (auto *e = qobject_cast<QLineEdit *>(w))
            out << e->text();
        if (!w->accessibleName().isEmpty())
            out << w->accessibleName();
    }
    return out;
}

// The first of the texts that the window shows, empty when it shows none of them.
QString firstShown(QWidget *window, const QStringList &texts)
{
    const QString all = shownTexts(window).join(QLatin1Char('\n'));
    for (const QString &t : texts)
        if (all.contains(t))
            return t;
    return QString();
}

bool showsAll(QWidget *window, const QStringList &texts)
{
    const QString all = shownTexts(window).join(QLatin1Char('\n'));
    for (const QString &t : texts)
        if (!all.contains(t))
            return false;
    return true;
}

} // namespace

class UserSwitchWalkTest : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void accountsShareTheComputer();

private:
    void signIn(const Account &a);
    void signOut();
    // Opens each of the five tabs and checks that none shows any of the texts.
    void visitTabsShowingNoneOf(const QStringList &foreign);
    void openLearnerScreens(const Account &a);
    void openTeacherCourses(const Account &t);

    qvtest::WalkWindow *m_walk = nullptr;
    MainShell *m_shell = nullptr;
    qvtest::FakeApiServer *m_guestServer = nullptr;
};

void UserSwitchWalkTest::signIn(const Account &a)
{
    QWidget *win = &m_walk->window;
    qvtest::reachAndTapNamed(m_shell, QStringLiteral("loginButton"));
    QLineEdit *email = nullptr;
    QTRY_VERIFY((email = qvtest::shown<QLineEdit>(win, QStringLiteral("authEmail"))));
    email->setFocus();
    QTest::keyClicks(email, a.email);
    QTest::keyClick(email, Qt::Key_Return);
    QLineEdit *password = nullptr;
    QTRY_VERIFY((password = qvtest::shown<QLineEdit>(win, QStringLiteral("authPassword"))));
    password->setFocus();
    QTest::keyClicks(password, QStringLiteral("geheim123"));
    m_walk->snap(QStringLiteral("sign_in_") + QString::number(a.id));
    qvtest::reachAndTapNamed(win, QStringLiteral("authSubmit"));
    QTRY_VERIFY(AppState::instance().user() && AppState::instance().user()->id() == a.id);
    // The sign-in page closed over the shell: the user starts from the tabs.
    QTRY_COMPARE(m_walk->navigator->depth(), 1);
}

void UserSwitchWalkTest::signOut()
{
    auto opening = pushPage(m_shell, new SettingsPage);
    qvtest::reachAndTapNamed(&m_walk->window, QStringLiteral("rowLogout"));
    QTRY_VERIFY(!AppState::instance().user());
    QTRY_COMPARE(m_walk->navigator->depth(), 1);
}

void UserSwitchWalkTest::visitTabsShowingNoneOf(const QStringList &foreign)
{
    for (int tab = 0; tab < MainShellState::kTabCount; ++tab) {
        m_shell->state()->selectTab(tab);
        qvtest::settleEventsAndLayouts();
        const QString leaked = firstShown(&m_walk->window, foreign);
        QVERIFY2(leaked.isEmpty(), qPrintable(QStringLiteral("tab %1 shows %2").arg(tab).arg(leaked)));
    }
    // The play hub's figures are the new user's own (or none), not the last one's.
    auto *hub = qobject_cast<PlayHubPage *>(m_shell->tabPage(1));
    QVERIFY(hub);
    if (!AppState::instance().user()) {
        QCOMPARE(hub->state()->winCount + hub->state()->drawCount + hub->state()->lossCount, 0);
        QVERIFY(hub->state()->matchStats.isEmpty());
        QVERIFY(hub->state()->activeMatches.value_or(QList<QJsonObject>()).isEmpty());
    }
    const std::optional<UserProfile> &user = AppState::instance().user();
    QVERIFY(!PetStore::instance().state() || (user && PetStore::instance().userId() == user->id()));
}

void UserSwitchWalkTest::openLearnerScreens(const Account &a)
{
    QWidget *win = &m_walk->window;
    const auto name = [&a](int i) { return a.own.at(i); };
    // The play hub's lists come at once (its 6-second refresh is off in this walk).
    m_shell->state()->selectTab(1);
    QTRY_VERIFY2(showsAll(win, { name(1) }), qPrintable(shownTexts(win).join(" | ")));
    auto *hub = qobject_cast<PlayHubPage *>(m_shell->tabPage(1));
    QVERIFY(hub);
    QTRY_COMPARE(hub->state()->winCount + hub->state()->drawCount + hub->state()->lossCount,
        int(a.play->data().finished.size()));
    m_walk->snap(QStringLiteral("play_") + QString::number(a.id));
    for (int tab : { 0, 2, 3 }) {
        m_shell->state()->selectTab(tab);
        QTRY_VERIFY(m_shell->currentPage() && m_shell->currentPage()->isVisible());
    }

    // The chat tab and the thread.
    m_shell->state()->selectTab(4);
    ChatHubPage *chats = nullptr;
    QTRY_VERIFY((chats = qvtest::shown<ChatHubPage>(win)));
    QTRY_COMPARE(chats->chatList()->rows().size(), 1);
    QTRY_VERIFY(showsAll(win, { name(2) }));
    qvtest::clickInView(chats->chatList()->rows().at(0));
    ChatPage *thread = nullptr;
    QTRY_VERIFY((thread = qvtest::shown<ChatPage>(win)));
    QTRY_VERIFY(showsAll(win, { name(3) }));
    m_walk->snap(QStringLiteral("chat_") + QString::number(a.id));
    m_walk->navigator->back();
    QTRY_COMPARE(m_walk->navigator->depth(), 1);

    // The pet home and My courses, over the shell.
    m_shell->state()->selectTab(0);
    auto petOpening = pushPage(m_shell, new PetHomePage);
    QTRY_VERIFY(PetStore::instance().state() && PetStore::instance().userId() == a.id);
    m_walk->navigator->back();
    QTRY_COMPARE(m_walk->navigator->depth(), 1);
    auto coursesOpening = pushPage(m_shell, new MyCoursesPage);
    QTRY_VERIFY(qvtest::shown<MyCoursesPage>(win));
    if (a.courses->data().enrolled)
        QTRY_VERIFY(showsAll(win, { a.own.last() }));
    m_walk->snap(QStringLiteral("my_courses_") + QString::number(a.id));
    // Left open: the sign-out closes it.
}

void UserSwitchWalkTest::openTeacherCourses(const Account &t)
{
    QWidget *win = &m_walk->window;
    auto opening = pushPage(m_shell, new TeacherCoursesPage);
    TeacherCoursesPage *list = nullptr;
    QTRY_VERIFY((list = qvtest::shown<TeacherCoursesPage>(win)));
    QTRY_COMPARE(list->findChildren<QWidget *>(QStringLiteral("courseCard")).size(), 1);
    QTRY_VERIFY(showsAll(win, { t.own.at(1) }));
    QWidget *card = list->findChildren<QWidget *>(QStringLiteral("courseCard")).value(0);
    QVERIFY(card && card->findChild<PressScale *>());
    qvtest::clickInView(card->findChild<PressScale *>());
    QTRY_VERIFY(qvtest::shown<TeacherCoursePage>(win));
    QTRY_VERIFY(showsAll(win, { t.own.at(1) }));
    m_walk->snap(QStringLiteral("teacher_course_") + QString::number(t.id));
}

void UserSwitchWalkTest::accountsShareTheComputer()
{
    if (QGuiApplication::platformName() != QLatin1String("xcb"))
        QSKIP("runs on a virtual X display (CTest user_switch_walk)");
    setThemeBrightness(ThemeBrightness::light);
    coretest::Fixture f;
    QVERIFY(f.started);
    QVERIFY(f.initState());
    m_guestServer = &f.server;
    const QJsonArray all { "A1", "A2", "B1", "B2", "C1" };
    AppState::instance().applyLangLevels(QJsonObject { { "de", all }, { "zh", all }, { "en", all }, { "tr", all } });
    PlayHubPageState::setRefreshInterval(std::chrono::hours(1));

    Account a;
    a.id = 7;
    a.email = QStringLiteral("arezoo@example.com");
    a.name = QStringLiteral("Arezoo Tehrani");
    setUpLearner(a, QStringLiteral("Reza Moradi"), QStringLiteral("Leyla Karimi"), QStringLiteral("Kaffee um drei?"),
        { "win", "win", "draw", "loss" }, true, QStringLiteral("Pishi"));
    Account b;
    b.id = 8;
    b.email = QStringLiteral("bahram@example.com");
    b.name = QStringLiteral("Bahram Nouri");
    setUpLearner(b, QStringLiteral("Jonas Weber"), QStringLiteral("Marta Vogel"), QStringLiteral("Bis morgen im Kurs"),
        { "win", "loss", "loss" }, false, QStringLiteral("Bolbol"));
    Account t1;
    t1.id = 21;
    t1.email = QStringLiteral("tahmineh@example.com");
    t1.name = QStringLiteral("Tahmineh Rad");
    setUpTeacher(t1, 12, QStringLiteral("Abendkurs Nord"));
    Account t2;
    t2.id = 22;
    t2.email = QStringLiteral("torben@example.com");
    t2.name = QStringLiteral("Torben Falk");
    setUpTeacher(t2, 14, QStringLiteral("Morgenkurs Süd"));
    Account *accounts[] = { &a, &b, &t1, &t2 };
    for (Account *acc : accounts) {
        QVERIFY(acc->server->start());
        acc->server->setDefault(Reply::ok(QJsonObject {}));
        acc->server->on(QStringLiteral("me"), Reply::ok(acc->record()));
    }

    // The guest's server: the sign-in, and nothing of anybody.
    f.server.setDefault(Reply::ok(QJsonObject {}));
    f.server.on(QStringLiteral("email_check"), Reply::ok(QJsonObject { { "exists", true } }));
    f.server.on(QStringLiteral("login"), [&accounts](const qvtest::FakeApiServer::Request &r) {
        const QString email = r.json().value(QLatin1String("email")).toString();
        for (Account *acc : accounts)
            if (acc->email == email)
                return Reply::ok(QJsonObject { { "token", QStringLiteral("token-%1").arg(acc->id) }, { "user", acc->record() } });
        return Reply::fail(QStringLiteral("wrong"), 401);
    });
    const QString guestBase = f.server.baseUrl();
    // Whatever ends the walk, the next test gets the app's own refresh and no server switching.
    struct Restore {
        ~Restore()
        {
            AppState::addUserSwitchReset(kServerHook, [] {});
            PlayHubPageState::setRefreshInterval(std::chrono::milliseconds(6000));
            Navigator::setRouteFactory({});
        }
    } restore;
    // The top bar's sign-in opens the sign-in page, as the app root has it.
    Navigator::setRouteFactory([](const QString &route) -> QWidget * {
        return route == QLatin1String("/login") ? new LoginPage : nullptr;
    });
    AppState::addUserSwitchReset(kServerHook, [&accounts, guestBase] {
        const std::optional<UserProfile> &user = AppState::instance().user();
        QString base = guestBase;
        for (Account *acc : accounts)
            if (user && user->id() == acc->id)
                base = acc->server->baseUrl();
        ApiClient::instance().setBaseUrl(base);
    });

    qvtest::WalkWindow walk(QStringLiteral("user_switch_walk"), QSize(1100, 880));
    QVERIFY(walk.exposed);
    m_walk = &walk;
    QTRY_VERIFY((m_shell = qobject_cast<MainShell *>(walk.navigator->home())));

    // A, then the guest.
    signIn(a);
    if (QTest::currentTestFailed())
        return;
    openLearnerScreens(a);
    if (QTest::currentTestFailed())
        return;
    signOut();
    visitTabsShowingNoneOf(a.own);
    walk.snap(QStringLiteral("guest_after_a"));

    // B: his lists at once, nothing of A's.
    signIn(b);
    openLearnerScreens(b);
    if (QTest::currentTestFailed())
        return;
    walk.navigator->back();
    QTRY_COMPARE(walk.navigator->depth(), 1);
    visitTabsShowingNoneOf(a.own);
    signOut();
    visitTabsShowingNoneOf(b.own);

    // A again: hers, nothing of B's.
    signIn(a);
    if (QTest::currentTestFailed())
        return;
    openLearnerScreens(a);
    if (QTest::currentTestFailed())
        return;
    walk.navigator->back();
    QTRY_COMPARE(walk.navigator->depth(), 1);
    visitTabsShowingNoneOf(b.own);
    signOut();

    // Teacher T1, then T2: only T2's courses.
    signIn(t1);
    openTeacherCourses(t1);
    if (QTest::currentTestFailed())
        return;
    signOut();
    visitTabsShowingNoneOf(t1.own);
    signIn(t2);
    openTeacherCourses(t2);
    const QString leaked = firstShown(&walk.window, t1.own);
    QVERIFY2(leaked.isEmpty(), qPrintable(leaked));
    visitTabsShowingNoneOf(t1.own);
    signOut();
    m_walk = nullptr;
}

QV_TEST(UserSwitchWalkTest)
#include "user_switch_walk_test.moc"
