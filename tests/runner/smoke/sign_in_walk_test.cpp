// A guest signs up and in with the real program and app library on a virtual X display, against
// the fake server: the sign-in page from the top bar, the registration, the confirmation link
// handed to the running program by a second start (as a mail link opens it), the verification
// page, the sign-in, and the shell with the user. Driven through the X server: clicks at the
// places the program's trace gives, and typing on the keyboard.
#include "../program_run.h"
#include "support/fake_api_server.h"
#include "support/test_paths.h"
#include "virtual_display.h"

#include <algorithm>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QRegularExpression>

namespace {

using namespace runnertest;
using Reply = qvtest::FakeApiServer::Reply;

constexpr int kWalkStepMs = 40000;

QJsonObject walkUser()
{
    return QJsonObject { { QStringLiteral("id"), 41 }, { QStringLiteral("name"), QStringLiteral("Sara") },
        { QStringLiteral("email"), QStringLiteral("sara@example.com") },
        { QStringLiteral("learn_lang"), QStringLiteral("de") }, { QStringLiteral("learn_lang_chosen"), true },
        { QStringLiteral("onboarded"), true }, { QStringLiteral("tour_seen"), true },
        { QStringLiteral("level"), QStringLiteral("A2") } };
}

// A guest who chose German and whose device already has its first-run setup behind it, in English.
void writeWalkPreset(const ProgramFolder &folder, const QJsonObject &more = {})
{
    QDir().mkpath(folder.supportFolder());
    const auto value = [](const char *type, const QJsonValue &v) {
        return QJsonObject { { QStringLiteral("t"), QLatin1String(type) }, { QStringLiteral("v"), v } };
    };
    const QJsonObject values { { QStringLiteral("qv_lang"), value("string", QStringLiteral("en")) },
        { QStringLiteral("guest_learn_lang"), value("string", QStringLiteral("de")) },
        { QStringLiteral("setup_done_device"), value("bool", true) } };
    QJsonObject all = values;
    for (auto it = more.begin(); it != more.end(); ++it)
        all.insert(it.key(), value("string", it.value()));
    QFile f(folder.supportFolder() + QStringLiteral("/preferences.json"));
    QVERIFY(f.open(QIODevice::WriteOnly));
    f.write(
        QJsonDocument(QJsonObject { { QStringLiteral("version"), 1 }, { QStringLiteral("values"), all } }).toJson());
}

// What a known learner's sign-in asks of the server, answered for the given user record.
void serveSignIn(qvtest::FakeApiServer &server, const QJsonObject &user)
{
    server.on(QStringLiteral("app_version"), Reply::ok(QJsonObject { { "latest_code", 1 }, { "min_code", 0 } }));
    server.on(QStringLiteral("lang_levels"), Reply::ok(QJsonObject { { "de", QJsonArray { "A1", "A2", "B1" } } }));
    server.on(QStringLiteral("email_check"), Reply::ok(QJsonObject { { "exists", true } }));
    server.on(QStringLiteral("login"),
        Reply::ok(QJsonObject { { QStringLiteral("token"), QStringLiteral("walk-session") }, { QStringLiteral("user"), user } }));
    server.on(QStringLiteral("me"), Reply::ok(user));
}

} // namespace

class SignInWalkTest : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void initTestCase();
    void guestRegistersConfirmsAndSignsIn();
    void learnerOpensTheCitizenshipTest();
    void learnerOpensSettingsAndProgress();

private:
    // The learner signs in from the top bar with the walk user's address and password.
    void signIn(Run &run, unsigned long window);
    // The program's window once it shows the shell; 0 when it does not in time.
    unsigned long shellWindow(Run &run);
    // The program runs on the virtual display against the fake server, as outside a test run.
    void useDisplayAndServer(ProgramFolder &folder, const qvtest::FakeApiServer &server);
    // Waits until the trace has the line after the given offset; gives where it starts, or -1.
    qsizetype waitForLine(Run &run, const QByteArray &line, qsizetype from = 0);
    // The control's last traced place in the window, once it is shown and has held still.
    std::optional<QRect> placeOf(Run &run, const QByteArray &name);
    void clickControl(Run &run, unsigned long window, const QByteArray &name);
    void saveScreen(unsigned long window, const QString &name);

    std::unique_ptr<VirtualDisplay> m_display;
};

void SignInWalkTest::initTestCase()
{
    m_display = std::make_unique<VirtualDisplay>();
    QVERIFY2(m_display->start(), "Xvfb (package xvfb) with the XTEST extension is needed");
}

qsizetype SignInWalkTest::waitForLine(Run &run, const QByteArray &line, qsizetype from)
{
    qsizetype at = -1;
    [[maybe_unused]] const bool found = QTest::qWaitFor(
        [&] {
            at = run.err().indexOf(line, from);
            return at >= 0;
        },
        kWalkStepMs);
    if (at < 0)
        qWarning("no \"%s\" in:\n%s", line.constData(), run.err().constData());
    return at;
}

std::optional<QRect> SignInWalkTest::placeOf(Run &run, const QByteArray &name)
{
    const QRegularExpression re(
        QStringLiteral("^app: control %1 (gone|(-?\\d+) (-?\\d+) (\\d+) (\\d+))$").arg(QString::fromLatin1(name)),
        QRegularExpression::MultilineOption);
    std::optional<QRect> place;
    // Shown, and at the same place through two of the program's own "controls looked" marks since
    // it was asked for (a third of a second each of its event loop): no animation moving it, no
    // rebuild under way, and what was done just before (a scroll, a click) has been seen. The
    // program's looks count, not this side's clock: under load it may stall in mid-slide.
    const QLatin1String looked("app: controls looked");
    const qsizetype asked = QString::fromUtf8(run.err()).size();
    const bool settled = QTest::qWaitFor(
        [&] {
            const QString text = QString::fromUtf8(run.err());
            place.reset();
            qsizetype changed = -1;
            for (auto it = re.globalMatch(text); it.hasNext();) {
                const auto m = it.next();
                changed = m.capturedEnd();
                if (m.captured(1) == QLatin1String("gone"))
                    place.reset();
                else
                    place = QRect(
                        m.captured(2).toInt(), m.captured(3).toInt(), m.captured(4).toInt(), m.captured(5).toInt());
            }
            if (!place)
                return false;
            const qsizetype first = text.indexOf(looked, std::max(changed, asked));
            return first >= 0 && text.indexOf(looked, first + looked.size()) >= 0;
        },
        kWalkStepMs);
    // A place seen only once may be in mid-slide: a click there could miss.
    if (!settled) {
        qWarning("no settled place of %s in:\n%s", name.constData(), run.err().constData());
        return std::nullopt;
    }
    return place;
}

void SignInWalkTest::clickControl(Run &run, unsigned long window, const QByteArray &name)
{
    std::optional<QRect> place = placeOf(run, name);
    QVERIFY2(place, name.constData());
    const QRect placed = m_display->x().geometry(window);
    // Below the window's edge: the user scrolls the page down until it is in reach.
    for (int tries = 0; tries < 20 && place && place->bottom() >= placed.height(); ++tries) {
        m_display->x().scroll(placed.topLeft() + QPoint(placed.width() / 2, placed.height() / 2), 3);
        place = placeOf(run, name);
    }
    QVERIFY2(place && place->bottom() < placed.height(), name.constData());
    m_display->x().click(placed.topLeft() + place->center());
}

void SignInWalkTest::saveScreen(unsigned long window, const QString &name)
{
    const QImage image = m_display->x().steadyGrab(window);
    QVERIFY(!image.isNull());
    QDir().mkpath(qvtest::buildPath("screens"));
    QVERIFY(image.save(qvtest::buildPath("screens/") + name + QStringLiteral(".png")));
}

void SignInWalkTest::guestRegistersConfirmsAndSignsIn()
{
    qvtest::FakeApiServer server;
    QVERIFY(server.start());
    server.setDefault(Reply::ok(QJsonArray {}));
    server.on(QStringLiteral("app_version"), Reply::ok(QJsonObject { { "latest_code", 1 }, { "min_code", 0 } }));
    server.on(QStringLiteral("lang_levels"), Reply::ok(QJsonObject { { "de", QJsonArray { "A1", "A2" } } }));
    server.on(QStringLiteral("email_check"), Reply::ok(QJsonObject { { "exists", false } }));
    server.on(QStringLiteral("register"), Reply::ok());
    server.on(QStringLiteral("verify"), Reply::ok(QJsonObject {}));
    server.on(QStringLiteral("login"),
        Reply::ok(QJsonObject {
            { QStringLiteral("token"), QStringLiteral("walk-session") }, { QStringLiteral("user"), walkUser() } }));
    server.on(QStringLiteral("me"), Reply::ok(walkUser()));

    ProgramFolder folder(qvtest::buildPath(QV_REAL_APP));
    QVERIFY(folder.ready());
    useDisplayAndServer(folder, server);
    writeWalkPreset(folder);

    Run run(folder, {});
    const unsigned long window = shellWindow(run);
    QVERIFY(window != 0);

    // 1. The guest opens the sign-in page from the top bar and gives a new address.
    clickControl(run, window, "loginButton");
    QVERIFY(waitForLine(run, "app: sign-in step email") >= 0);
    clickControl(run, window, "authEmail");
    m_display->x().type("sara@example.com\n");
    qsizetype at = waitForLine(run, "app: sign-in step register");
    QVERIFY(at >= 0);
    QCOMPARE(server.last(QStringLiteral("email_check")).json().value(QLatin1String("email")).toString(),
        QStringLiteral("sara@example.com"));

    // 2. Registration: a name and a password, then the check-your-mail card.
    clickControl(run, window, "authName");
    m_display->x().type("Sara");
    clickControl(run, window, "authPassword");
    m_display->x().type("secret12");
    saveScreen(window, QStringLiteral("walk_signin_01_register"));
    clickControl(run, window, "authSubmit");
    at = waitForLine(run, "app: sign-in step checkEmail", at);
    QVERIFY(at >= 0);
    const QJsonObject registered = server.last(QStringLiteral("register")).json();
    QCOMPARE(registered.value(QLatin1String("email")).toString(), QStringLiteral("sara@example.com"));
    QCOMPARE(registered.value(QLatin1String("name")).toString(), QStringLiteral("Sara"));
    QCOMPARE(registered.value(QLatin1String("password")).toString(), QStringLiteral("secret12"));
    QCOMPARE(registered.value(QLatin1String("lang")).toString(), QStringLiteral("en"));
    QVERIFY(placeOf(run, "authBackToLogin"));
    saveScreen(window, QStringLiteral("walk_signin_02_check_email"));

    // 3. The confirmation mail's link: a second start hands it to the running program and ends.
    {
        Run link(folder, { QStringLiteral("quorivelta://verify?token=walk-confirm-token") });
        QVERIFY(link.waitForExit(kWalkStepMs));
        QCOMPARE(link.exitCode(), 0);
    }
    QVERIFY(waitForLine(run, "app: verify page verified", at) >= 0);
    QCOMPARE(server.count(QStringLiteral("verify")), 1);
    QCOMPARE(server.last(QStringLiteral("verify")).json().value(QLatin1String("token")).toString(),
        QStringLiteral("walk-confirm-token"));
    saveScreen(window, QStringLiteral("walk_signin_03_verified"));
    // The tokens never reach the trace.
    QVERIFY(!run.err().contains("walk-confirm-token"));

    // 4. Back to the sign-in page, and in: the password of the registration is still in its field.
    clickControl(run, window, "verifyGoToLogin");
    QVERIFY(placeOf(run, "authBackToLogin"));
    clickControl(run, window, "authBackToLogin");
    at = waitForLine(run, "app: sign-in step login", at);
    QVERIFY(at >= 0);
    QVERIFY(placeOf(run, "authPassword"));
    saveScreen(window, QStringLiteral("walk_signin_04_login"));
    clickControl(run, window, "authSubmit");
    QVERIFY(waitForLine(run, "app: sign-in closed", at) >= 0);
    QCOMPARE(server.last(QStringLiteral("login")).json(),
        QJsonObject({ { QStringLiteral("email"), QStringLiteral("sara@example.com") },
            { QStringLiteral("password"), QStringLiteral("secret12") } }));

    // 5. The shell shows the user: the bell in the top bar, the user's card in the side navigation.
    QVERIFY(placeOf(run, "bellButton"));
    saveScreen(window, QStringLiteral("walk_signin_05_shell_signed_in"));
    clickControl(run, window, "menuButton");
    QVERIFY(placeOf(run, "userCard"));
    saveScreen(window, QStringLiteral("walk_signin_06_side_nav_user"));
    QVERIFY(!run.err().contains("secret12"));
    QVERIFY(!run.err().contains("walk-session"));

    m_display->x().askToClose(window);
    QVERIFY2(run.waitForExit(20000), run.err().constData());
    QCOMPARE(run.exitCode(), 0);
}

// A B1 learner signs in and opens the citizenship test from the side navigation: the home with the
// stored federal state and a past exam, then a mock exam started, one question answered by a click
// and the next one shown; the window's close ends the program cleanly.
void SignInWalkTest::useDisplayAndServer(ProgramFolder &folder, const qvtest::FakeApiServer &server)
{
    folder.setEnvironment(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("xcb"));
    folder.setEnvironment(QStringLiteral("DISPLAY"), QString::fromLatin1(m_display->name()));
    folder.setEnvironment(QStringLiteral("DBUS_SESSION_BUS_ADDRESS"),
        QStringLiteral("unix:path=") + folder.path("runtime") + QStringLiteral("/no-bus"));
    folder.setEnvironment(QStringLiteral("QV_API_BASE"), server.baseUrl());
    folder.removeEnvironment(QStringLiteral("QV_TEST_RUN"));
}

unsigned long SignInWalkTest::shellWindow(Run &run)
{
    if (waitForLine(run, "app: start screen shell") < 0)
        return 0;
    unsigned long window = 0;
    // 0 when the window did not show within the step's limit; the callers fail on it.
    if (!QTest::qWaitFor([&] { return (window = m_display->x().findWindow("Quorivelta")) != 0; }, kWalkStepMs))
        return 0;
    return window;
}

void SignInWalkTest::signIn(Run &run, unsigned long window)
{
    clickControl(run, window, "loginButton");
    QVERIFY(waitForLine(run, "app: sign-in step email") >= 0);
    clickControl(run, window, "authEmail");
    m_display->x().type("sara@example.com\n");
    const qsizetype at = waitForLine(run, "app: sign-in step login");
    QVERIFY(at >= 0);
    clickControl(run, window, "authPassword");
    m_display->x().type("secret12");
    clickControl(run, window, "authSubmit");
    QVERIFY(waitForLine(run, "app: sign-in closed", at) >= 0);
    QVERIFY(placeOf(run, "bellButton"));
}

void SignInWalkTest::learnerOpensTheCitizenshipTest()
{
    qvtest::FakeApiServer server;
    QVERIFY(server.start());
    server.setDefault(Reply::ok(QJsonArray {}));
    QJsonObject user = walkUser();
    user.insert(QStringLiteral("level"), QStringLiteral("B1"));
    serveSignIn(server, user);
    server.on(QStringLiteral("einb_mock_history"),
        Reply::ok(QJsonObject { { "category_id", 31 },
            { "results",
                QJsonArray { QJsonObject { { "state", "Bayern" }, { "created_at", "2026-03-14 18:42:10" },
                    { "level", "B1" }, { "correct", 29 }, { "total", 33 }, { "passed", true } } } } }));
    QJsonArray questions;
    for (int i = 1; i <= 33; ++i)
        questions.append(QJsonObject { { "id", i }, { "einb_num", i },
            { "prompt_de", QStringLiteral("Was gehört zur Demokratie in Deutschland? (%1)").arg(i) },
            { "prompt_en", QStringLiteral("What belongs to democracy in Germany? (%1)").arg(i) },
            { "options", QJsonArray { "freie Wahlen", "ein König", "eine Partei", "keine Gerichte" } } });
    server.on(QStringLiteral("einb_mock_start"),
        Reply::ok(QJsonObject { { "session_id", "walk-exam" }, { "time_limit_sec", 3600 }, { "questions", questions } }));

    ProgramFolder folder(qvtest::buildPath(QV_REAL_APP));
    QVERIFY(folder.ready());
    useDisplayAndServer(folder, server);
    writeWalkPreset(folder, QJsonObject { { QStringLiteral("qv_einb_state"), QStringLiteral("Bayern") } });

    Run run(folder, {});
    const unsigned long window = shellWindow(run);
    QVERIFY(window != 0);

    signIn(run, window);
    if (QTest::currentTestFailed())
        return;

    // The side navigation's exams section, its citizenship entry.
    clickControl(run, window, "menuButton");
    QVERIFY(placeOf(run, "userCard"));
    clickControl(run, window, "header_menu_sec_exams");
    // The opened section runs down behind the drawer's fixed rows: the learner scrolls it up.
    const std::optional<QRect> header = placeOf(run, "header_menu_sec_exams");
    QVERIFY(header);
    m_display->x().scroll(m_display->x().geometry(window).topLeft() + header->center(), 5);
    clickControl(run, window, "entry_wn_einb_nav");
    QVERIFY(placeOf(run, "einbMockStart"));
    QVERIFY(QTest::qWaitFor([&] { return server.count(QStringLiteral("einb_mock_history")) == 1; }, kWalkStepMs));
    saveScreen(window, QStringLiteral("walk_citizenship_01_home"));

    clickControl(run, window, "einbMockStart");
    QVERIFY(placeOf(run, "examOption_1"));
    QCOMPARE(server.last(QStringLiteral("einb_mock_start")).queryValue(QStringLiteral("state")), QStringLiteral("Bayern"));
    QCOMPARE(server.last(QStringLiteral("einb_mock_start")).queryValue(QStringLiteral("level")), QStringLiteral("B1"));
    clickControl(run, window, "examOption_1");
    saveScreen(window, QStringLiteral("walk_citizenship_02_exam_answered"));
    clickControl(run, window, "examNext");
    QVERIFY(placeOf(run, "examOption_0"));
    saveScreen(window, QStringLiteral("walk_citizenship_03_exam_next"));
    QCOMPARE(server.count(QStringLiteral("einb_mock_submit")), 0);

    m_display->x().askToClose(window);
    QVERIFY2(run.waitForExit(20000), run.err().constData());
    QCOMPARE(run.exitCode(), 0);
    QVERIFY(!run.err().contains("walk-session"));
}

void SignInWalkTest::learnerOpensSettingsAndProgress()
{
    qvtest::FakeApiServer server;
    QVERIFY(server.start());
    server.setDefault(Reply::ok(QJsonArray {}));
    QJsonObject user = walkUser();
    user.insert(QStringLiteral("streak_count"), 4);
    user.insert(QStringLiteral("points"), 320);
    serveSignIn(server, user);
    server.on(QStringLiteral("review_prefs"), Reply::ok(QJsonObject { { "srs_on", true }, { "srs_hour", 18 } }));
    server.on(QStringLiteral("progress"),
        Reply::ok(QJsonDocument::fromJson(R"({"level":"A2","wins":3,"overall_rating":48,"points":320,
            "rating_explainer":{"level":"A2","band_floor":40,"band_ceil":60,"rating":48,"next_level":"B1",
                                "correct_needed_for_next_level":20},
            "timeline":[{"day":"2026-12-14","points":10},{"day":"2026-12-15","points":25}],
            "aspect_ratings":[{"category_id":1,"name_fa":"واژه","attempts":30,"rating":72}]})")
                      .object()));
    server.on(QStringLiteral("history"), Reply::ok(QJsonObject { { "solo", QJsonArray {} } }));

    ProgramFolder folder(qvtest::buildPath(QV_REAL_APP));
    QVERIFY(folder.ready());
    useDisplayAndServer(folder, server);
    writeWalkPreset(folder);

    Run run(folder, {});
    const unsigned long window = shellWindow(run);
    QVERIFY(window != 0);
    signIn(run, window);
    if (QTest::currentTestFailed())
        return;

    // The settings from the side navigation: the page with the signed-in user's sections.
    clickControl(run, window, "menuButton");
    QVERIFY(placeOf(run, "userCard"));
    clickControl(run, window, "row_wn_nav_settings");
    const bool settingsShown = placeOf(run, "rowProgress").has_value();
    if (!settingsShown)
        saveScreen(window, QStringLiteral("walk_settings_00_not_shown"));
    QVERIFY(settingsShown);
    QVERIFY(QTest::qWaitFor([&] { return server.count(QStringLiteral("review_prefs")) >= 1; }, kWalkStepMs));
    saveScreen(window, QStringLiteral("walk_settings_01_page"));

    // Its progress row opens the progress report, which asks for the report and the history (the
    // play tab, loaded for the signed-in learner, has asked for its match history already).
    const int historyBefore = server.count(QStringLiteral("history"));
    clickControl(run, window, "rowProgress");
    QVERIFY(QTest::qWaitFor(
        [&] {
            return server.count(QStringLiteral("progress")) == 1
                && server.count(QStringLiteral("history")) > historyBefore;
        },
        kWalkStepMs));
    QVERIFY(waitForLine(run, "app: control rowProgress gone") >= 0);
    QVERIFY(placeOf(run, "ratingExplainer"));
    saveScreen(window, QStringLiteral("walk_settings_02_progress"));

    m_display->x().askToClose(window);
    QVERIFY2(run.waitForExit(20000), run.err().constData());
    QCOMPARE(run.exitCode(), 0);
    QVERIFY(!run.err().contains("walk-session"));
}

QV_TEST(SignInWalkTest)
#include "sign_in_walk_test.moc"
