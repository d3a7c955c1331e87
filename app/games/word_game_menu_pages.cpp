// The word-game menus: word rain and Connections.
#include "games/game_widgets.h"
#include "core/detached_task.h"
#include "games/games_pages.h"
#include "games/word_game_menu_state.h"
#include "games/word_game_views.h"
#include "games/connections_board_page.h"
#include "games/word_rain_page.h"
#include "games/word_search_page.h"
#include "ui/kit/kit_style.h"
#include "ui/kit/press_controls.h"
#include "ui/values/digits.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QLinearGradient>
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
                startDetached(st->retry());
        }));
    } else if (!state->lobby()) {
        col->addWidget(new LoadingView);
    } else {
        WordGameLobbyArgs args = lobbyArgs();
        args.level = state->level();
        args.lobby = *state->lobby();
        args.onLevelChanged = [st](const QString &level) {
            if (st)
                startDetached(st->setLevel(level));
        };
        col->addWidget(new WordGameLobbyCard(args));
    }
    return body;
}

// A size tile: a miniature grid of (n/2) × (n/2) squares above the size's label.
class SizeTile : public QWidget {
public:
    SizeTile(int size, bool selected)
        : m_size(size)
        , m_selected(selected)
    {
        setObjectName(QStringLiteral("wsSize_%1").arg(size));
        setFixedHeight(86);
        setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
    }
    QSize sizeHint() const override { return QSize(96, 86); }
    QSize minimumSizeHint() const override { return QSize(64, 86); }

protected:
    void paintEvent(QPaintEvent *) override
    {
        QPainter p(this);
        p.setRenderHint(QPainter::Antialiasing);
        const bool light = isLightTheme();
        const QRectF box = QRectF(rect()).adjusted(1, 1, -1, -4);
        if (m_selected) {
            p.setPen(Qt::NoPen);
            p.setBrush(QColor(0x134E4A));
            p.drawRoundedRect(box.translated(0, 3), 14, 14);
            QLinearGradient g(box.topLeft(), box.bottomLeft());
            g.setColorAt(0, QColor(0x2DD4BF));
            g.setColorAt(1, QColor(0x0D9488));
            p.setBrush(g);
            p.setPen(QPen(QColor(0x99F6E4), 2));
        } else {
            p.setBrush(light ? QColor(Qt::white) : QColor(255, 255, 255, 15));
            p.setPen(QPen(light ? QColor(0xDDD9F3) : QColor(255, 255, 255, 31), 1.5));
        }
        p.drawRoundedRect(box, 14, 14);
        const int n = m_size / 2;
        const qreal w = n * 6 - 2;
        const QPointF origin(box.center().x() - w / 2, box.top() + 12);
        p.setPen(Qt::NoPen);
        p.setBrush(m_selected ? QColor(255, 255, 255, 220) : (light ? QColor(0x99F6E4) : QColor(255, 255, 255, 90)));
        for (int r = 0; r < n; ++r)
            for (int c = 0; c < n; ++c)
                p.drawRoundedRect(QRectF(origin.x() + c * 6, origin.y() + r * 6, 4, 4), 1, 1);
        p.setFont(kit::font(11.5, 800));
        p.setPen(m_selected ? QColor(Qt::white) : (light ? QColor(0x1F1B4D) : QColor(255, 255, 255, 210)));
        p.drawText(QRectF(box.left(), box.bottom() - 26, box.width(), 20), Qt::AlignCenter,
            textFor(QStringLiteral("search_size_%1").arg(m_size)));
    }

private:
    int m_size;
    bool m_selected;
};

// The grid-size picker under the word-search modes.
QWidget *sizePicker(WordSearchMenuPageState *state)
{
    auto *box = new QWidget;
    box->setObjectName(QStringLiteral("wsSizePicker"));
    auto *col = new QVBoxLayout(box);
    col->setContentsMargins(0, 4, 0, 0);
    col->setSpacing(8);
    QLabel *title = kit::label(textFor(QStringLiteral("search_size_title")).toUpper(), 11, 800, lightThemeTone(QColor(255, 255, 255, 178)));
    // Spaced capitals; Persian letters must stay joined.
    if (uiLang() != Lang::fa) {
        QFont f = title->font();
        f.setLetterSpacing(QFont::AbsoluteSpacing, 1.8);
        title->setFont(f);
    }
    col->addWidget(title);
    auto *row = new QHBoxLayout;
    row->setSpacing(8);
    QPointer<WordSearchMenuPageState> st(state);
    for (int size : WordSearchMenuPageState::sizes()) {
        auto *tap = new PressScale(new SizeTile(size, size == state->selectedSize()), [st, size] {
            if (st)
                st->selectSize(size);
        });
        tap->setObjectName(QStringLiteral("wsSizeTap_%1").arg(size));
        row->addWidget(tap, 1);
    }
    col->addLayout(row);
    return box;
}

// The lobby card's texts of a game by its text prefix (rain, conn, search): title, subtitle, the
// daily banner's three texts and each mode's title and subtitle; play and trophy go to the state.
template <class State>
WordGameLobbyArgs lobbyArgsFor(QPointer<State> st, const QString &prefix, const WordGameMode &daily, const QList<WordGameMode> &modes)
{
    WordGameLobbyArgs args;
    args.title = textFor(prefix + QStringLiteral("_title"));
    args.subtitle = textFor(prefix + QStringLiteral("_subtitle"));
    args.daily = daily;
    args.dailyTitle = textFor(prefix + QStringLiteral("_daily_title"));
    args.dailyText = textFor(prefix + QStringLiteral("_daily_sub"));
    args.dailyDoneText = textFor(prefix + QStringLiteral("_daily_done"));
    const Lang lang = uiLang();
    for (const WordGameMode &m : modes) {
        const QString key = prefix + QStringLiteral("_mode_") + m.id;
        args.modes << WordGameModeEntry { m, lookupText(lang, key + QStringLiteral("_sub")), lookupText(lang, key) };
    }
    args.onPlay = [st](const QString &mode) {
        if (st)
            startDetached(st->openGame(mode));
    };
    args.onLeaderboard = [st](const QString &mode) {
        if (st)
            st->openLeaderboard(mode);
    };
    return args;
}

// A menu page's frame: no margins, rebuilt on every change of its state.
template <class Page, class State> void frameMenuPage(Page *page, State *state, const char *objectName)
{
    page->setObjectName(QLatin1String(objectName));
    auto *lay = new QVBoxLayout(page);
    lay->setContentsMargins(0, 0, 0, 0);
    QObject::connect(state, &WordGameMenuState::changed, page, [page] { page->rebuildMenu(); });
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
            startDetached(st->loadLobby());
    });
}

} // namespace

WordRainMenuPage::WordRainMenuPage(QWidget *parent)
    : QWidget(parent)
    , m_state(new WordRainMenuPageState(this, this))
{
    frameMenuPage(this, m_state, "wordRainMenuPage");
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
        WordGameLobbyArgs args = lobbyArgsFor(st, QStringLiteral("rain"), styles.at(0), styles.mid(1));
        args.decoration = [] { return new RainHeaderArt; };
        args.bannerColours = { QColor(0x2563EB), QColor(0x7C3AED), QColor(0xBE185D) };
        args.bannerShadow = QColor(0x1E3A8A);
        return args;
    }));
}

ConnectionsHubPage::ConnectionsHubPage(QWidget *parent)
    : QWidget(parent)
    , m_state(new ConnectionsHubPageState(this, this))
{
    frameMenuPage(this, m_state, "connectionsHubPage");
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
        WordGameLobbyArgs args = lobbyArgsFor(st, QStringLiteral("conn"), connectionsModeStyle(QStringLiteral("daily")),
            { connectionsModeStyle(QStringLiteral("free")) });
        args.decoration = [] { return new ConnectionsColourBars; };
        args.bannerColours = { QColor(0x059669), QColor(0x0D9488), QColor(0x2563EB) };
        args.bannerShadow = QColor(0x064E3B);
        return args;
    }));
}

WordSearchMenuPage::WordSearchMenuPage(QWidget *parent)
    : QWidget(parent)
    , m_state(new WordSearchMenuPageState(this, this))
{
    frameMenuPage(this, m_state, "wordSearchMenuPage");
    rebuild();
}

void WordSearchMenuPage::showEvent(QShowEvent *event)
{
    QWidget::showEvent(event);
    loadAfterFirstFrame(m_state, m_loaded);
}

void WordSearchMenuPage::rebuild()
{
    QPointer<WordSearchMenuPageState> st(m_state);
    games::replaceBody(layout(), m_body, menuBody(m_state, QColor(0x14B8A6), [st] {
        WordGameLobbyArgs args = lobbyArgsFor(st, QStringLiteral("search"), wordSearchModeStyle(QStringLiteral("daily")),
            { wordSearchModeStyle(QStringLiteral("classic")), wordSearchModeStyle(QStringLiteral("time")) });
        args.decoration = [] { return new WordSearchLogo; };
        args.bannerColours = { QColor(0x0D9488), QColor(0x0284C7), QColor(0x4F46E5) };
        args.bannerShadow = QColor(0x134E4A);
        args.extra = [st]() -> QWidget * { return st ? sizePicker(st) : nullptr; };
        return args;
    }));
}
