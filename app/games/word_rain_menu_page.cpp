// The word-rain menu page.
#include "games/game_widgets.h"
#include "games/games_pages.h"
#include "games/word_game_menu_state.h"
#include "games/word_game_views.h"
#include "games/word_rain_page.h"
#include "ui/kit/error_views.h"
#include "ui/painters/arcade.h"
#include "ui/texts/text_lookup.h"
#include "ui/theme/palette.h"
#include "core/ui_language_state.h"
#include "ui/ui_language.h"

#include <QPainter>
#include <QTimer>
#include <QVBoxLayout>

namespace {

// The word-game page colour behind the arcade backdrop.
class GamePageBackdrop : public QWidget {
public:
    using QWidget::QWidget;

protected:
    // Reads the theme at each paint, so no stored colour has to be updated when the brightness
    // changes.
    void paintEvent(QPaintEvent *) override
    {
        QPainter p(this);
        p.fillRect(rect(), wgBackgroundColor(themeBrightness()));
    }
};

} // namespace

WordRainMenuPage::WordRainMenuPage(QWidget *parent)
    : QWidget(parent)
    , m_state(new WordRainMenuPageState(this, this))
{
    setObjectName(QStringLiteral("wordRainMenuPage"));
    auto *lay = new QVBoxLayout(this);
    lay->setContentsMargins(0, 0, 0, 0);
    connect(m_state, &WordGameMenuState::changed, this, &WordRainMenuPage::rebuild);
    // Before the lobby has been loaded this shows the loading view.
    rebuild();
}

void WordRainMenuPage::showEvent(QShowEvent *event)
{
    QWidget::showEvent(event);
    if (m_loaded)
        return;
    // The lobby is fetched at the first show only; coming back to the page keeps what the state
    // holds.
    m_loaded = true;
    QPointer<WordRainMenuPageState> state(m_state);
    QTimer::singleShot(0, m_state, [state] {
        if (state)
            games::startTask(state->loadLobby());
    });
}

void WordRainMenuPage::rebuild()
{
    // The new backdrop must be in m_body before the next lines, which hang the arcade layer and
    // the layout on it.
    games::replaceBody(layout(), m_body, new GamePageBackdrop);
    // Created before the other children and left out of the layout, so it lies beneath them in
    // Qt's stacking order.
    new ArcadeBackground(QColor(0x3B82F6), m_body);
    auto *col = new QVBoxLayout(m_body);
    col->setContentsMargins(0, 0, 0, 0);
    QPointer<WordRainMenuPageState> st(m_state);
    // An error comes first, so the error view is shown even if the state still holds an earlier
    // lobby.
    if (m_state->error()) {
        col->addWidget(new ErrorView(m_state->error(), [st] {
            if (st)
                games::startTask(st->retry());
        }));
        return;
    }
    if (!m_state->lobby()) {
        col->addWidget(new LoadingView);
        return;
    }
    const QList<WordGameMode> &styles = rainModeStyles();
    WordGameLobbyArgs args;
    args.title = textFor(QStringLiteral("rain_title"));
    args.subtitle = textFor(QStringLiteral("rain_subtitle"));
    args.level = m_state->level();
    args.lobby = *m_state->lobby();
    args.onLevelChanged = [st](const QString &level) {
        if (st)
            games::startTask(st->setLevel(level));
    };
    // Entry 0 is the daily mode and entries 1 and 2 go into the list below, so rainModeStyles()
    // has to hold at least three entries, in that order.
    args.daily = styles.at(0);
    args.dailyTitle = textFor(QStringLiteral("rain_daily_title"));
    args.dailyText = textFor(QStringLiteral("rain_daily_sub"));
    args.dailyDoneText = textFor(QStringLiteral("rain_daily_done"));
    args.decoration = [] { return new RainHeaderArt; };
    args.bannerColours = { QColor(0x2563EB), QColor(0x7C3AED), QColor(0xBE185D) };
    args.bannerShadow = QColor(0x1E3A8A);
    const Lang lang = uiLang();
    for (int i = 1; i < 3; ++i) {
        const WordGameMode &m = styles.at(i);
        // The id picks both texts: for "reverse" they are "rain_mode_reverse_sub" and
        // "rain_mode_reverse".
        args.modes << WordGameModeEntry { m, lookupText(lang, QStringLiteral("rain_mode_%1_sub").arg(m.id)),
            lookupText(lang, QStringLiteral("rain_mode_") + m.id) };
    }
    args.onPlay = [st](const QString &mode) {
        if (st)
            games::startTask(st->openGame(mode));
    };
    args.onLeaderboard = [st](const QString &mode) {
        if (st)
            st->openLeaderboard(mode);
    };
    col->addWidget(new WordGameLobbyCard(args));
}
