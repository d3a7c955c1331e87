/*
 * Fills one widget with a navigator and keeps the app-wide look in step with the app state. The
 * constructor registers the navigator, its login route and the analytics hooks, then runs buildApp
 * once by hand; from then on AppState::changed runs it again. Each pass derives locale, direction,
 * theme and text scale afresh from the state and applies them to the running application as well
 * as to this widget. Pages are not recreated by a pass.
 */
#include "shell/app_root.h"

#include "account/account_pages.h"
#include "shell/account_links.h"
#include "shell/app_gate.h"
#include "shell/app_theme.h"
#include "shell/guided_tour.h"
#include "state/analytics_tracker.h"
#include "state/app_state.h"
#include "ui/app_fonts.h"
#include "ui/kit/navigator.h"

#include <QApplication>
#include <QLabel>
#include <QLibraryInfo>
#include <QTranslator>
#include <QVBoxLayout>

RootHomePage::RootHomePage(QWidget *parent) : QWidget(parent)
{
    setObjectName(QStringLiteral("rootHomePage"));
    auto *layout = new QVBoxLayout(this);
    layout->addStretch();
    auto *title = new QLabel(AppRoot::title(), this);
    title->setTextFormat(Qt::PlainText);
    title->setAlignment(Qt::AlignCenter);
    QFont f = font();
    f.setPointSizeF(f.pointSizeF() * 1.6);
    f.setWeight(QFont::Black);
    title->setFont(f);
    auto *name = new QLabel(QStringLiteral("RootHomePage"), this);
    name->setTextFormat(Qt::PlainText);
    name->setAlignment(Qt::AlignCenter);
    name->setObjectName(QStringLiteral("rootHomePageName"));
    layout->addWidget(title);
    layout->addWidget(name);
    layout->addStretch();
}

QStringList AppRoot::supportedLocales()
{
    return {QStringLiteral("fa"), QStringLiteral("en"), QStringLiteral("de"), QStringLiteral("zh"),
            QStringLiteral("ar"), QStringLiteral("hi")};
}

QLocale AppRoot::localeFor(const QString &code)
{
    if (code == QLatin1String("fa"))
        return QLocale(QLocale::Persian, QLocale::Iran);
    if (code == QLatin1String("de"))
        return QLocale(QLocale::German, QLocale::Germany);
    if (code == QLatin1String("zh"))
        return QLocale(QLocale::Chinese, QLocale::China);
    if (code == QLatin1String("ar"))
        return QLocale(QLocale::Arabic);
    if (code == QLatin1String("hi"))
        return QLocale(QLocale::Hindi, QLocale::India);
    // Also the answer for "en" and for unknown codes, so a caller gets a usable locale for
    // whatever is stored.
    return QLocale(QLocale::English, QLocale::UnitedStates);
}

Qt::LayoutDirection AppRoot::directionFor(const QString &code)
{
    return (code == QLatin1String("fa") || code == QLatin1String("ar")) ? Qt::RightToLeft : Qt::LeftToRight;
}

AppRoot::AppRoot(AppState &state, QWidget *parent) : AppStateScope(state, parent)
{
    setObjectName(QStringLiteral("appRoot"));
    setWindowTitle(title());
    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    m_navigator = new Navigator(this);
    layout->addWidget(m_navigator);
    setNavigatorKey(m_navigator);
    // The factory captures nothing, so it does not depend on this object's lifetime. Unknown route
    // names yield nullptr.
    Navigator::setRouteFactory([](const QString &route) -> QWidget * {
        if (route == QLatin1String("/login"))
            return new LoginPage;
        return nullptr;
    });
    bindAccountShellLinks();
    AnalyticsTracker &tracker = AnalyticsTracker::instance();
    // Connected before setHome, so anything the navigator emits while it receives its home page
    // already reaches the tracker.
    connect(m_navigator, &Navigator::pushed, &tracker,
            [&tracker](QWidget *page, const QString &name) { tracker.onRoutePushed(page, name); });
    connect(m_navigator, &Navigator::popped, &tracker,
            [&tracker](QWidget *page, const QString &name) { tracker.onRoutePopped(page, name); });
    connect(&state, &AppState::changed, this, &AppRoot::buildApp);
    // The signal reports only later changes, so the first pass is made directly. It comes before
    // AppGate is created, whose widgets then start with the right locale, palette and direction.
    buildApp();
    // The home page is built once: it follows the app state itself and keeps its pages alive.
    m_navigator->setHome(new AppGate);
    m_tour = new TourHost(m_navigator, this);
}

AppRoot::~AppRoot()
{
    // The translator is a child of this object: it is only uninstalled here, and QObject's
    // destructor deletes it.
    if (m_translator)
        QCoreApplication::removeTranslator(m_translator);
}

void AppRoot::loadToolkitTranslations(const QLocale &locale)
{
    // A failed load leaves m_translator null, so the next pass tries again even though the locale
    // is unchanged.
    if (m_locale == locale && m_translator)
        return;
    if (m_translator) {
        QCoreApplication::removeTranslator(m_translator);
        delete m_translator;
        m_translator = nullptr;
    }
    auto *translator = new QTranslator(this);
    if (translator->load(locale, QStringLiteral("qtbase"), QStringLiteral("_"),
                         QLibraryInfo::path(QLibraryInfo::TranslationsPath))) {
        QCoreApplication::installTranslator(translator);
        m_translator = translator;
    } else {
        delete translator;
    }
}

void AppRoot::buildApp()
{
    ++m_builds;
    const AppState &st = state();
    const QString code = st.uiLangCode();

    // Locale and reading direction; the toolkit's own controls follow both.
    const QLocale locale = localeFor(code);
    // Must run before m_locale is assigned, because it compares the new locale with the old one.
    // On a switch from "de" to "fa" the reverse order would find them equal and keep the German
    // translator.
    loadToolkitTranslations(locale);
    m_locale = locale;
    QLocale::setDefault(locale);
    setLocale(locale);
    const Qt::LayoutDirection direction = directionFor(code);
    if (auto *app = qobject_cast<QGuiApplication *>(QCoreApplication::instance()))
        app->setLayoutDirection(direction);
    setLayoutDirection(direction);

    // Theme.
    const AppTheme theme = buildAppTheme();
    setAutoFillBackground(true);
    // The application's palette too: under a style sheet a widget's own palette is not passed on
    // to its children, so labels without a colour of their own take the application's.
    QGuiApplication::setPalette(theme.palette);
    setPalette(theme.palette);
    setStyleSheet(theme.styleSheet);

    // Text scale: the platform's clamped, times the font step.
    m_textScale = textScaleFor(platformTextScale(), st.fontStep());
    // With a platform scale of 1.5 and font step 5 the scale is 1.35 * 1.28 = 1.728, giving about
    // 25 points; at scale 1.0 and step 3 it stays 14.5.
    QFont f = AppFonts::font(14.5 * m_textScale);
    setFont(f);
}
