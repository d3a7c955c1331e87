// The word-game menus: word rain and Connections.
#include "games/game_widgets.h"
#include "games/games_pages.h"
#include "games/word_game_menu_state.h"
#include "games/word_game_views.h"
#include "games/connections_board_page.h"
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
    void paintEvent(QPaintEvent *) override
    {
        QPainter p(this);
        p.fillRect(rect(), wgBackgroundColor(themeBrightness()));
    }
};

// The menu's body for its state: the error view, the loading view or the lobby card.
QWidget *menuBody(WordGameMenuState *state, const QColor &glow, const std::function<WordGameLobbyArgs()> &lobbyArgs)
{
    auto *body = new GamePageBackdrop;
    new ArcadeBackground(glow, body);
    auto *col = new QVBoxLayout(body);
    col->setContentsMargins(0, 0, 0, 0);
    QPointer<WordGameMenuState> st(state);
    if (state->error()) {
        col->addWidget(new ErrorView(state->error(), [st] {
            if (st)
                games::startTask(st->retry());
        }));
    } else if (!state->lobby()) {
        col->addWidget(new LoadingView);
    } else {
        WordGameLobbyArgs args = lobbyArgs();
        args.level = state->level();
        args.lobby = *state->lobby();
        args.onLevelChanged = [st](const QString &level) {
            if (st)
                games::startTask(st->setLevel(level));
        };
        col->addWidget(new WordGameLobbyCard(args));
    }
    return body;
}

// The menu's lobby loads once its first frame is drawn.
void loadAfterFirstFrame(WordGameMenuState *state, bool &loaded)
{
    if (loaded)
        return;
    loaded = true;
    QPointer<WordGameMenuState> st(state);
    QTimer::singleShot(0, state, [st] {
        if (st)
            games::startTask(st->loadLobby());
    });
}

} // namespace

WordRainMenuPage::WordRainMenuPage(QWidget *parent)
    : QWidget(parent)
    , m_state(new WordRainMenuPageState(this, this))
{
    setObjectName(QStringLiteral("wordRainMenuPage"));
    auto *lay = new QVBoxLayout(this);
    lay->setContentsMargins(0, 0, 0, 0);
    connect(m_state, &WordGameMenuState::changed, this, &WordRainMenuPage::rebuild);
    rebuild();
}

void WordRainMenuPage::showEvent(QShowEvent *event)
{
    QWidget::showEvent(event);
    loadAfterFirstFrame(m_state, m_loaded);
}

void WordRainMenuPage::rebuild()
{
    QPointer<WordRainMenuPageState> st(m_state);
    games::replaceBody(layout(), m_body, menuBody(m_state, QColor(0x3B82F6), [st] {
        const QList<WordGameMode> &styles = rainModeStyles();
        WordGameLobbyArgs args;
        args.title = textFor(QStringLiteral("rain_title"));
        args.subtitle = textFor(QStringLiteral("rain_subtitle"));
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
        return args;
    }));
}

ConnectionsHubPage::ConnectionsHubPage(QWidget *parent)
    : QWidget(parent)
    , m_state(new ConnectionsHubPageState(this, this))
{
    setObjectName(QStringLiteral("connectionsHubPage"));
    auto *lay = new QVBoxLayout(this);
    lay->setContentsMargins(0, 0, 0, 0);
    connect(m_state, &WordGameMenuState::changed, this, &ConnectionsHubPage::rebuild);
    rebuild();
}

void ConnectionsHubPage::showEvent(QShowEvent *event)
{
    QWidget::showEvent(event);
    loadAfterFirstFrame(m_state, m_loaded);
}

void ConnectionsHubPage::rebuild()
{
    QPointer<ConnectionsHubPageState> st(m_state);
    games::replaceBody(layout(), m_body, menuBody(m_state, QColor(0x34D399), [st] {
        WordGameLobbyArgs args;
        args.title = textFor(QStringLiteral("conn_title"));
        args.subtitle = textFor(QStringLiteral("conn_subtitle"));
        args.daily = connectionsModeStyle(QStringLiteral("daily"));
        args.dailyTitle = textFor(QStringLiteral("conn_daily_title"));
        args.dailyText = textFor(QStringLiteral("conn_daily_sub"));
        args.dailyDoneText = textFor(QStringLiteral("conn_daily_done"));
        args.decoration = [] { return new ConnectionsColourBars; };
        args.bannerColours = { QColor(0x059669), QColor(0x0D9488), QColor(0x2563EB) };
        args.bannerShadow = QColor(0x064E3B);
        args.modes << WordGameModeEntry { connectionsModeStyle(QStringLiteral("free")), textFor(QStringLiteral("conn_mode_free_sub")),
            textFor(QStringLiteral("conn_mode_free")) };
        args.onPlay = [st](const QString &mode) {
            if (st)
                games::startTask(st->openGame(mode));
        };
        args.onLeaderboard = [st](const QString &mode) {
            if (st)
                st->openLeaderboard(mode);
        };
        return args;
    }));
}
