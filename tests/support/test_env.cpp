#include "support/test_env.h"

#include "core/app_paths.h"
#include "core/clock.h"
#include "core/pref_store.h"
#include "shell/app_theme.h"
#include "support/screen_checks.h"
#include "support/test_paths.h"
#include "ui/app_fonts.h"

#include <QApplication>
#include <QGuiApplication>
#include <QPalette>
#include <QDir>
#include <QWidget>

namespace qvtest {

void prepareProcess()
{
    AppPaths::setAssetsDir(qvtest::sourcePath("assets"));
    AppFonts::load();
}

TempSupportDir::TempSupportDir()
{
    AppPaths::setSupportDir(m_dir.path());
    PrefStore::resetInstance();
}

TempSupportDir::~TempSupportDir()
{
    PrefStore::resetInstance();
    AppPaths::setSupportDir(QString());
}

FakeClock::FakeClock(QDateTime start) : m_now(std::move(start))
{
    Clock::setSource([this] { return m_now; });
}

FakeClock::~FakeClock() { Clock::setSource({}); }

QString saveScreenshot(QWidget *widget, const QString &name, const QString &lang, QSize size)
{
    const Qt::LayoutDirection before = widget->layoutDirection();
    // Persian and Arabic read right to left, as the app root sets them.
    const bool rtl = lang == QLatin1String("fa") || lang == QLatin1String("ar");
    widget->setLayoutDirection(rtl ? Qt::RightToLeft : Qt::LeftToRight);
    widget->resize(size);
    widget->ensurePolished();
    if (auto *l = widget->layout())
        l->activate();
    // A screen built on its own lacks the theme the app root gives every screen (palette and style
    // sheet of the standard controls): lend it for the picture, as the app shows it.
    const bool lendTheme = widget->styleSheet().isEmpty() && qApp->styleSheet().isEmpty();
    const QPalette appPaletteBefore = QGuiApplication::palette();
    if (lendTheme) {
        const AppTheme theme = buildAppTheme();
        QGuiApplication::setPalette(theme.palette);
        widget->setStyleSheet(theme.styleSheet);
        if (auto *l = widget->layout())
            l->activate();
    }
    // Layouts nested in the screen (a scroll area's content, a list that was just filled) settle
    // through posted requests, each of which may post the next: the picture shows them settled,
    // as the frame a user sees does.
    for (int i = 0; i < 8; ++i)
        QCoreApplication::sendPostedEvents(nullptr, QEvent::LayoutRequest);
    const QString dir = qvtest::buildPath("screens");
    QDir().mkpath(dir);
    const QString path = dir + QLatin1Char('/') + name + QLatin1Char('_') + lang + QStringLiteral(".png");
    widget->grab().save(path);
    checkScreen(widget, name, lang);
    if (lendTheme) {
        widget->setStyleSheet(QString());
        QGuiApplication::setPalette(appPaletteBefore);
    }
    widget->setLayoutDirection(before);
    return path;
}

} // namespace qvtest
