/*
 * Tests the root widget and what it gives the whole app: text scale, locale, reading direction,
 * theme, the login route and the painted language flags. Scale, theme and flag colours are checked
 * as plain functions or on rendered pixels. The remaining tests build an AppRoot over the shared
 * AppState, change the state and look at what the root, its navigator and its subscribers make of
 * it. An AppRoot needs a state prepared by initState() first.
 */
#include "account/auth_page.h"
#include "core/core_fixture.h"
#include "shell/app_root.h"
#include "shell/app_theme.h"
#include "shell/start_gate.h"
#include "support/qv_test.h"
#include "support/test_env.h"
#include "ui/kit/cards.h"
#include "ui/learn_lang_flag.h"

#include <QGuiApplication>
#include <QImage>
#include <QScopeGuard>
#include <QPainter>

namespace {

// The default size is five times the 40 by 28 of the flag widget, so the proportions are the same
// and sample points lie further from the edges of shapes.
QImage paintFlag(const QString &code, QSize size = QSize(200, 140))
{
    QImage img(size, QImage::Format_ARGB32);
    img.fill(Qt::transparent);
    QPainter p(&img);
    LearnLangFlagPainter(code).paint(p, QRectF(QPointF(0, 0), QSizeF(size)));
    return img;
}

// Each channel may differ by up to 7, which leaves room for smoothed edges: 0xDE against 0xE5
// still passes, 0xDE against 0xE6 does not.
bool near(QColor a, QColor b) { return qAbs(a.red() - b.red()) < 8 && qAbs(a.green() - b.green()) < 8 && qAbs(a.blue() - b.blue()) < 8; }

} // namespace

class RootTest : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void fontStepFactors_data();
    void fontStepFactors();
    void textScaleClamp_data();
    void textScaleClamp();
    void localesAndDirection_data();
    void localesAndDirection();
    void rootRebuildsOnStateChange();
    void loginRouteOnly();
    void theme();
    void themeKeepsTheColoursOfLabels();
    void flags_data();
    void flags();
    void flagRepaintRule();
    void screenshots();
};

void RootTest::fontStepFactors_data()
{
    QTest::addColumn<int>("step");
    QTest::addColumn<double>("factor");
    QTest::newRow("1") << 1 << 0.84;
    QTest::newRow("2") << 2 << 0.92;
    QTest::newRow("3") << 3 << 1.0;
    QTest::newRow("4") << 4 << 1.13;
    QTest::newRow("5") << 5 << 1.28;
    // Steps outside 1 to 5 fall back to the neutral 1.0 and not to the nearest step, so 6 does not
    // give 1.28.
    QTest::newRow("0") << 0 << 1.0;
    QTest::newRow("6") << 6 << 1.0;
}

void RootTest::fontStepFactors()
{
    QFETCH(int, step);
    QFETCH(double, factor);
    QCOMPARE(fontStepFactor(step), factor);
}

void RootTest::textScaleClamp_data()
{
    QTest::addColumn<double>("platform");
    QTest::addColumn<int>("step");
    QTest::addColumn<double>("scale");
    // The platform's scale is limited to 0.9 and 1.35 before the step is applied: 2.0 with step 5
    // gives 1.35 * 1.28 = 1.728. The product itself has no limit, as 1.2 with step 4 gives 1.356,
    // which is above 1.35.
    QTest::newRow("2.0 step 5") << 2.0 << 5 << 1.35 * 1.28;
    QTest::newRow("0.5 step 1") << 0.5 << 1 << 0.9 * 0.84;
    QTest::newRow("1.0 step 3") << 1.0 << 3 << 1.0;
    QTest::newRow("1.2 step 4") << 1.2 << 4 << 1.2 * 1.13;
}

void RootTest::textScaleClamp()
{
    QFETCH(double, platform);
    QFETCH(int, step);
    QFETCH(double, scale);
    QCOMPARE(textScaleFor(platform, step), scale);
}

void RootTest::localesAndDirection_data()
{
    QTest::addColumn<QString>("code");
    QTest::addColumn<int>("language");
    QTest::addColumn<bool>("rtl");
    QTest::newRow("fa") << "fa" << int(QLocale::Persian) << true;
    QTest::newRow("en") << "en" << int(QLocale::English) << false;
    QTest::newRow("de") << "de" << int(QLocale::German) << false;
    QTest::newRow("zh") << "zh" << int(QLocale::Chinese) << false;
    QTest::newRow("ar") << "ar" << int(QLocale::Arabic) << true;
    QTest::newRow("hi") << "hi" << int(QLocale::Hindi) << false;
}

void RootTest::localesAndDirection()
{
    QFETCH(QString, code);
    QFETCH(int, language);
    QFETCH(bool, rtl);
    coretest::Fixture f;
    QVERIFY(f.initState());
    AppRoot root(AppState::instance());
    // The count is taken after construction, so the comparison below sees just the rebuild caused
    // by the language change, which must be exactly one. The row for English makes no claim about
    // it.
    const int builds = root.buildCount();
    setUiLanguage(code);
    if (code != QLatin1String("en"))
        QCOMPARE(root.buildCount(), builds + 1);
    QCOMPARE(AppState::instance().uiLangCode(), code);
    QCOMPARE(int(root.appLocale().language()), language);
    QCOMPARE(root.layoutDirection(), rtl ? Qt::RightToLeft : Qt::LeftToRight);
    // The toolkit's own controls inside the root read the same way.
    QCOMPARE(root.navigator()->home()->layoutDirection(), rtl ? Qt::RightToLeft : Qt::LeftToRight);
    QCOMPARE(AppRoot::supportedLocales().join(QLatin1Char(',')), QStringLiteral("fa,en,de,zh,ar,hi"));
    // The application's direction outlives this root, so it is put back for the tests that follow.
    QGuiApplication::setLayoutDirection(Qt::LeftToRight);
}

void RootTest::rootRebuildsOnStateChange()
{
    coretest::Fixture f;
    QVERIFY(f.initState());
    AppState &s = AppState::instance();
    AppRoot root(s);
    QCOMPARE(root.windowTitle(), QStringLiteral("Quorivelta"));
    // A QPointer turns null when its widget is deleted, so the later comparison cannot match a new
    // page that happens to get the old address.
    QPointer<QWidget> firstHome = root.navigator()->home();
    // The home page is the app gate with the start gate inside.
    QVERIFY(root.navigator()->home()->findChild<StartGate *>());
    // The font is measured before the step changes, as the expected size is relative to it: 10
    // points would become 12.8, and 0.2 either way is accepted.
    const double before = root.font().pointSizeF();
    s.setFontStep(5);
    QCOMPARE(root.textScale(), 1.28);
    QVERIFY(qAbs(root.font().pointSizeF() - before * 1.28) < 0.2);
    // The home page lives on: the gate follows the state itself and keeps its pages.
    QCOMPARE(root.navigator()->home(), firstHome.data());
    // Subscribed screens hear the same notification.
    QWidget screen(&root);
    int heard = 0;
    // Comparing addresses proves that the subscriber gets the one shared state and not a copy.
    // Subscribing must not call the callback by itself, since one change later has to give a count
    // of exactly 1.
    QCOMPARE(&appStateOf(&screen, [&heard] { ++heard; }), &s);
    s.setFontStep(2);
    QCOMPARE(heard, 1);
    QCOMPARE(&readAppState(), &s);
}

void RootTest::loginRouteOnly()
{
    coretest::Fixture f;
    QVERIFY(f.initState());
    AppRoot root(AppState::instance());
    QCOMPARE(navigatorKey(), root.navigator());
    // The login page is the one to be reached by name; for another name pushNamed returns false.
    QVERIFY(!navigatorKey()->pushNamed(QStringLiteral("/settings")));
    QVERIFY(navigatorKey()->pushNamed(QStringLiteral("/login")));
    QVERIFY(qobject_cast<LoginPage *>(root.navigator()->top()));
    QCOMPARE(root.navigator()->routeNameOf(root.navigator()->top()), QStringLiteral("/login"));
    // The route, and the "start" that the app gate records after the first frame.
    QTRY_COMPARE(AnalyticsTracker::instance().events().size(), qsizetype(2));
    // The comparison yields 0 or 1, so the sum is the number of events recorded for the login
    // route. The total of two alone would not show which events they are.
    int routes = 0;
    for (const QJsonObject &e : AnalyticsTracker::instance().events())
        routes += e.value(QLatin1String("s")).toString() == QLatin1String("/login");
    QCOMPARE(routes, 1);
    // A rebuild keeps the pushed page.
    AppState::instance().setFontStep(4);
    QVERIFY(qobject_cast<LoginPage *>(root.navigator()->top()));
}

void RootTest::theme()
{
    const AppTheme t = buildAppTheme();
    QCOMPARE(t.fontFamily, QStringLiteral("Vazirmatn"));
    QCOMPARE(t.background, QColor(0xF2, 0xF1, 0xF6));
    QCOMPARE(t.primary, QColor(0x3A, 0x31, 0x89));
    QCOMPARE(t.secondary, QColor(0x1F, 0x72, 0x63));
    QCOMPARE(t.error, QColor(0xC4, 0x27, 0x1E));
    QCOMPARE(t.outline, QColor(0xE3, 0xE2, 0xED));
    // The palette has to follow the theme's own background, otherwise plain widgets would be
    // filled with a different colour from the rest.
    QCOMPARE(t.palette.color(QPalette::Window), t.background);
}

// Screens colour their labels (a verdict in green, a note in the muted grey); the app's theme
// gives a colour only to labels that have none of their own.
void RootTest::themeKeepsTheColoursOfLabels()
{
    const AppTheme t = buildAppTheme();
    const QPalette before = QGuiApplication::palette();
    QGuiApplication::setPalette(t.palette);
    // The guard gives the application its palette back on each way out, also when a check below
    // fails and returns early.
    const auto restore = qScopeGuard([&] { QGuiApplication::setPalette(before); });
    QWidget screen;
    screen.setPalette(t.palette);
    screen.setStyleSheet(t.styleSheet);
    // Full block characters fill their cells, so the pixel in the middle of the label is pure text
    // colour and can be compared exactly.
    QLabel *own = kit::label(QStringLiteral("██████"), 30, 900, QColor(0x1E, 0x9A, 0x86), &screen);
    auto *plain = new QLabel(QStringLiteral("██████"), &screen);
    // The second label moves down so that the two do not cover each other. After adjustSize() each
    // label is as large as its text, which puts the centre of its geometry on the ink.
    plain->move(0, 60);
    screen.resize(300, 120);
    own->adjustSize();
    plain->adjustSize();
    const QImage image = screen.grab().toImage();
    const auto inkOf = [&](QLabel *label) {
        const QRect r = label->geometry();
        return image.pixelColor(r.center());
    };
    QCOMPARE(inkOf(own).rgb(), QColor(0x1E, 0x9A, 0x86).rgb());
    QCOMPARE(inkOf(plain).rgb(), t.primary.rgb());
}

void RootTest::flags_data()
{
    QTest::addColumn<QString>("code");
    QTest::addColumn<QPointF>("at"); // fraction of width and height
    QTest::addColumn<QColor>("colour");
    QTest::newRow("de top") << "de" << QPointF(0.5, 0.15) << QColor(Qt::black);
    QTest::newRow("de middle") << "de" << QPointF(0.5, 0.5) << QColor(0xDD, 0x00, 0x00);
    QTest::newRow("de bottom") << "de" << QPointF(0.5, 0.85) << QColor(0xFF, 0xCE, 0x00);
    QTest::newRow("zh field") << "zh" << QPointF(0.8, 0.8) << QColor(0xDE, 0x29, 0x10);
    QTest::newRow("zh big star") << "zh" << QPointF(0.17, 0.27) << QColor(0xFF, 0xDE, 0x00);
    QTest::newRow("tr field") << "tr" << QPointF(0.85, 0.2) << QColor(0xE3, 0x0A, 0x17);
    // The crescent is sampled on its left side: 0.25 * 0.3 * 140 / 200 * 3 is 0.1575, and 0.4
    // minus that is 0.2425 of the width. On the 200 by 140 image this is pixel 48, 70.
    QTest::newRow("tr crescent") << "tr" << QPointF(0.4 - 0.25 * 0.3 * 140 / 200.0 * 3, 0.5) << QColor(Qt::white);
    QTest::newRow("tr small disc") << "tr" << QPointF(0.58, 0.5) << QColor(Qt::white);
    QTest::newRow("en field") << "en" << QPointF(0.25, 0.12) << QColor(0x01, 0x21, 0x69);
    QTest::newRow("en cross") << "en" << QPointF(0.5, 0.5) << QColor(0xC8, 0x10, 0x2E);
    QTest::newRow("en cross white") << "en" << QPointF(0.25, 0.635) << QColor(Qt::white);
    // A code without a flag of its own gets the English one: same point and same blue as in the
    // row for the English field.
    QTest::newRow("fr is English") << "fr" << QPointF(0.25, 0.12) << QColor(0x01, 0x21, 0x69);
}

void RootTest::flags()
{
    QFETCH(QString, code);
    QFETCH(QPointF, at);
    QFETCH(QColor, colour);
    const QImage img = paintFlag(code);
    // Fractions turn into pixels by cutting off the rest: 0.5 and 0.5 give 100 and 70. They must
    // stay below 1, as 1.0 would lie just outside the image.
    const QColor got = img.pixelColor(int(at.x() * img.width()), int(at.y() * img.height()));
    QVERIFY2(near(got, colour), qPrintable(got.name() + QStringLiteral(" != ") + colour.name()));
}

void RootTest::flagRepaintRule()
{
    // Only a different code asks for a new painting. Two painters for German are equal in this
    // respect even though they are separate objects.
    QVERIFY(!LearnLangFlagPainter(QStringLiteral("de")).shouldRepaint(LearnLangFlagPainter(QStringLiteral("de"))));
    QVERIFY(LearnLangFlagPainter(QStringLiteral("zh")).shouldRepaint(LearnLangFlagPainter(QStringLiteral("de"))));
    LearnLangFlag flag(QStringLiteral("tr"));
    QCOMPARE(flag.size(), QSize(40, 28));
    QCOMPARE(flag.code(), QStringLiteral("tr"));
}

void RootTest::screenshots()
{
    coretest::Fixture f;
    QVERIFY(f.initState());
    for (const QString &lang : {QStringLiteral("fa"), QStringLiteral("en"), QStringLiteral("de")}) {
        setUiLanguage(lang);
        // The page is created after the language is set, so its texts are built in that language
        // from the start.
        LoginPage screen;
        // This page stands outside an AppRoot, so palette and style sheet are handed to it
        // directly for the image to show the app's colours.
        screen.setPalette(buildAppTheme().palette);
        screen.setStyleSheet(buildAppTheme().styleSheet);
        screen.setAutoFillBackground(true);
        screen.form()->state()->setMode(AuthMode::login);
        qvtest::saveScreenshot(&screen, QStringLiteral("sign_in"), lang, QSize(900, 700));
        QWidget flags;
        auto *row = new QHBoxLayout(&flags);
        for (const QString &code : {QStringLiteral("de"), QStringLiteral("zh"), QStringLiteral("en"), QStringLiteral("tr")})
            row->addWidget(new LearnLangFlag(code));
        // Four flags of 40 by 28 take 160 of the 220 pixels in width and 28 of the 48 in height;
        // the rest is for the layout's margins and gaps.
        qvtest::saveScreenshot(&flags, QStringLiteral("learn_lang_flags"), lang, QSize(220, 48));
    }
}

QV_TEST(RootTest)
#include "root_test.moc"
