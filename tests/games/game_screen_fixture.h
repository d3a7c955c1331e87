#pragma once

// What the word-game screen tests share: delayed steps on a hand-moved clock, haptic cues
// recorded, and rain deals of the fake server.

#include "engine_fixture.h"
#include "games/game_delays.h"
#include "shell/app_theme.h"
#include "ui/kit/press_controls.h"
#include "ui/theme/palette.h"

#include <QApplication>
#include <QGuiApplication>

#include <QJsonArray>
#include <QList>
#include <algorithm>
#include <functional>

namespace gamestest {

// Delayed steps run when the test moves the time past them, in order of their due time.
struct FakeDelays {
    struct Step {
        qint64 due;
        std::function<void()> run;
    };
    FakeDelays()
    {
        games::setDelayScheduler([this](QObject *, int ms, std::function<void()> step) {
            steps.append({ now + ms, std::move(step) });
        });
    }
    ~FakeDelays() { games::setDelayScheduler({}); }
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
    qint64 now = 0;
    QList<Step> steps;
};

struct HapticLog {
    HapticLog()
    {
        setHapticHandler([this](HapticKind k) { kinds << k; });
    }
    ~HapticLog() { setHapticHandler({}); }
    int count(HapticKind k) const { return int(kinds.count(k)); }
    QList<HapticKind> kinds;
};

// n rain items with ids from first on; each item's options are itself and the next three.
inline QJsonArray rainItems(int first, int n)
{
    QJsonArray items;
    for (int k = 0; k < n; ++k) {
        const int id = first + k;
        QJsonArray opts;
        for (int j = 0; j < 4; ++j)
            opts.append(first + (k + j) % n);
        items.append(QJsonObject { { "vocab_id", id }, { "word", QStringLiteral("das Wort%1").arg(id) }, { "sub", "" },
            { "tr", QStringLiteral("word %1").arg(id) }, { "example", "" }, { "opts", opts } });
    }
    return items;
}

inline QJsonObject rainDeal(int first, int n, bool withNumbers = true)
{
    QJsonObject deal { { "mode", "classic" }, { "round", 1 }, { "items", rainItems(first, n) } };
    if (withNumbers) {
        deal.insert("hearts", 3);
        deal.insert("speed", QJsonObject { { "start_ms", 9000 }, { "min_ms", 3000 }, { "step_ms", 160 } });
    }
    return deal;
}

// The languages and themes the game screens are pictured in.
struct ScreenLook {
    QString lang;
    ThemeBrightness brightness;
    QString suffix;
};

inline QList<ScreenLook> screenLooks(const QStringList &langs = { QStringLiteral("fa"), QStringLiteral("en"), QStringLiteral("de") })
{
    QList<ScreenLook> looks;
    for (const QString &lang : langs) {
        looks.append({ lang, ThemeBrightness::light, QString() });
        looks.append({ lang, ThemeBrightness::dark, QStringLiteral("_dark") });
    }
    return looks;
}

// Takes the app's theme for the current brightness, as the app root does: the application's
// palette (labels without a colour of their own take it) and the panel's background and style.
inline void takeAppTheme(QWidget &panel)
{
    const AppTheme theme = buildAppTheme();
    QGuiApplication::setPalette(theme.palette);
    panel.setPalette(theme.palette);
    panel.setAutoFillBackground(true);
    panel.setStyleSheet(theme.styleSheet);
}

// Puts the UI language, theme and direction of a look in place; the destructor puts back what
// was there.
struct LookScope {
    LookScope()
        : brightness(themeBrightness())
        , palette(QGuiApplication::palette())
    {
    }
    ~LookScope()
    {
        setThemeBrightness(brightness);
        QGuiApplication::setPalette(palette);
        QApplication::setLayoutDirection(Qt::LeftToRight);
        setUiLanguageCode(QStringLiteral("en"));
    }
    void apply(const ScreenLook &look)
    {
        setUiLanguageCode(look.lang);
        setThemeBrightness(look.brightness);
        QApplication::setLayoutDirection(look.lang == QLatin1String("fa") ? Qt::RightToLeft : Qt::LeftToRight);
    }
    ThemeBrightness brightness;
    QPalette palette;
};

} // namespace gamestest
