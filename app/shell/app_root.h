#pragma once

#include "ui/app_state_scope.h"

#include <QLocale>
#include <QWidget>

class AppState;
class Navigator;
class QTranslator;

// A plain page naming the app; the app gate shows it until its content is ready.
class RootHomePage : public QWidget {
    Q_OBJECT
public:
    explicit RootHomePage(QWidget *parent = nullptr);
};

// What the boot shows once every stage ran: the scope, the navigator with its home page and
// the "/login" route, the theme, the locale with its reading direction and the text scale.
// It rebuilds on every notification of the app state.
class AppRoot : public AppStateScope {
    Q_OBJECT
public:
    explicit AppRoot(AppState &state, QWidget *parent = nullptr);
    ~AppRoot() override;

    // Applies the theme, locale, direction and text scale.
    void buildApp();

    Navigator *navigator() const { return m_navigator; }
    int buildCount() const { return m_builds; }
    QLocale appLocale() const { return m_locale; }
    double textScale() const { return m_textScale; }

    static QString title() { return QStringLiteral("Quorivelta"); }
    // The locale of a UI language code (fa, en, de, or the overlays zh, ar, hi).
    static QLocale localeFor(const QString &uiLangCode);
    static Qt::LayoutDirection directionFor(const QString &uiLangCode);
    static QStringList supportedLocales();

private:
    void loadToolkitTranslations(const QLocale &locale);

    Navigator *m_navigator = nullptr;
    QWidget *m_tour = nullptr;
    QTranslator *m_translator = nullptr;
    QLocale m_locale;
    double m_textScale = 1.0;
    int m_builds = 0;
};
