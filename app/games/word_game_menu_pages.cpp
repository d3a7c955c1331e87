// The word-game menus: word rain and Connections.
#include "games/game_widgets.h"
#include "core/detached_task.h"
#include "games/games_pages.h"
#include "games/word_game_menu_state.h"
#include "games/word_game_views.h"
#include "games/connections_board_page.h"
#include "games/flip_game_page.h"
#include "state/app_state.h"
#include "core/user_profile.h"
#include "games/word_rain_page.h"
#include "games/word_search_page.h"
#include "ui/kit/kit_style.h"
#include "ui/kit/press_controls.h"
#include "ui/values/digits.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QLinearGradient>
#include "ui/kit/app_bar.h"
#include "ui/kit/error_views.h"
#include "ui/painters/arcade.h"
#include "ui/texts/text_lookup.h"
#include "ui/theme/palette.h"
#include "core/ui_language_state.h"
#include "ui/ui_language.h"

#include <QPainter>
#include <QVariantAnimation>
#include <QScrollArea>
#include <QScrollBar>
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
    // The backdrop is a plain child outside the layout, created before the bar and the content. Qt
    // stacks later siblings on top, so it stays behind them.
    new ArcadeBackground(glow, body);
    auto *col = new QVBoxLayout(body);
    col->setContentsMargins(0, 0, 0, 0);
    col->setSpacing(0);
    // The way back over the backdrop, in every state of the menu.
    auto *bar = new AppBar(QString());
    bar->setTransparent(true);
    col->addWidget(bar);
    // The callbacks below can be called after the state is gone, so they hold a guarded pointer
    // and do nothing once it is null.
    QPointer<WordGameMenuState> st(state);
    // The error is tested first, so a failed reload replaces a lobby that is already there. The
    // loading view is left for the time with neither.
    if (state->error()) {
        col->addWidget(new ErrorView(state->error(), [st] {
            if (st)
                startDetached(st->retry());
        }));
    } else if (!state->lobby()) {
        col->addWidget(new LoadingView);
    } else {
        // The page's builder runs only in this branch, so it may count on a lobby. Level, lobby
        // and level callback are filled in afterwards for all menus alike and overwrite what the
        // builder put there.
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
        // The box leaves room at the bottom for the darker plate of a selected tile: in a tile 86
        // px high the box ends at 82, and the plate, the same shape moved down by 3, ends at 85.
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
        // Squares are 4 px with a gap of 2, so the step is 6 and the last gap is taken off. A size
        // of 10 gives n = 5 and a width of 5 * 6 - 2 = 28. The division rounds an odd size down.
        const int n = m_size / 2;
        const qreal w = n * 6 - 2;
        // The grid begins at y = 13 and the label's band at 82 - 26 = 56. Up to n = 7 the grid
        // ends at 13 + 40 = 53 and stays clear of the label; n = 8 would reach 59.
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
    // Spaced capitals; Arabic-script letters stay joined.
    title->setFont(kit::spacedFont(title->font(), 1.8, title->text()));
    col->addWidget(title);
    auto *row = new QHBoxLayout;
    row->setSpacing(8);
    QPointer<WordSearchMenuPageState> st(state);
    // The tiles get their selected state when built and never change it. A tap goes to selectSize,
    // whose changed signal makes the page build the menu, and with it this row, again.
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

// Eight small card faces, fanned, beside the flip lobby's daily text.
class FlipDailyCards : public QWidget {
public:
    FlipDailyCards() { setFixedSize(92, 84); }

protected:
    void paintEvent(QPaintEvent *) override
    {
        QPainter p(this);
        p.setRenderHint(QPainter::Antialiasing);
        for (int i = 0; i < 8; ++i) {
            // Two rows of four: card 5 has r = 1 and c = 1. Before it is turned, the last card
            // ends at x = 4 + 66 + 18 = 88 and y = 6 + 38 + 30 = 74, inside the fixed 92 by 84.
            const int r = i / 4, c = i % 4;
            const QRectF card(4 + c * 22, 6 + r * 38, 18, 30);
            p.save();
            // Moving to the card's centre and back makes it turn about its own middle. The columns
            // get -9, -3, 3 and 9 degrees; save and restore keep one card's turn from adding to
            // the next.
            p.translate(card.center());
            p.rotate((c - 1.5) * 6);
            p.translate(-card.center());
            p.setPen(Qt::NoPen);
            p.setBrush(QColor(0, 0, 0, 60));
            p.drawRoundedRect(card.translated(0, 2), 5, 5);
            p.setBrush(i % 3 == 1 ? QColor(0xBFDBFE) : (i % 3 == 2 ? QColor(0xE9D5FF) : QColor(Qt::white)));
            p.drawRoundedRect(card, 5, 5);
            p.restore();
        }
    }
};

// A board-size chip of the flip lobby: a miniature board of 2n tiles, four to a row, over the
// size's label; the chosen one in sky blue.
class FlipSizeChip : public QWidget {
public:
    FlipSizeChip(int size, bool selected)
        : m_size(size)
        , m_selected(selected)
    {
        setObjectName(QStringLiteral("flipSize_%1").arg(size));
        setFixedHeight(92);
        setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
    }
    QSize sizeHint() const override { return QSize(72, 92); }
    QSize minimumSizeHint() const override { return QSize(52, 92); }

protected:
    void paintEvent(QPaintEvent *) override
    {
        QPainter p(this);
        p.setRenderHint(QPainter::Antialiasing);
        const bool light = isLightTheme();
        const QRectF box = QRectF(rect()).adjusted(1, 1, -1, -1);
        if (m_selected) {
            p.setBrush(QColor(56, 189, 248, light ? 40 : 56));
            p.setPen(QPen(QColor(0x38BDF8), 2));
        } else {
            p.setBrush(light ? QColor(Qt::white) : QColor(255, 255, 255, 15));
            p.setPen(QPen(light ? QColor(0xDDD9F3) : QColor(255, 255, 255, 31), 1));
        }
        p.drawRoundedRect(box, 14, 14);
        // Adding 3 before dividing rounds the rows up: size 6 gives 12 tiles in 3 rows, size 7
        // gives 14 tiles in 17 / 4 = 4 rows.
        const int tiles = 2 * m_size, rows = (tiles + 3) / 4;
        const qreal tw = 7, th = 5.5, gap = 2;
        // The block is 4 * 7 + 3 * 2 = 34 px wide and centred. Vertically it is centred in the
        // room of six rows of 7.5 px, so 3 rows start 3 * 7.5 / 2 = 11.25 px lower than 6 rows do.
        // More than six rows would start above that room.
        const QPointF origin(box.center().x() - (4 * tw + 3 * gap) / 2, box.top() + 10 + (6 - rows) * (th + gap) / 2);
        p.setPen(Qt::NoPen);
        p.setBrush(m_selected ? QColor(0x38BDF8) : (light ? QColor(0xC7D2FE) : QColor(255, 255, 255, 90)));
        for (int i = 0; i < tiles; ++i)
            p.drawRoundedRect(QRectF(origin.x() + (i % 4) * (tw + gap), origin.y() + (i / 4) * (th + gap), tw, th), 1.5, 1.5);
        p.setFont(kit::font(11, 800));
        p.setPen(m_selected ? (light ? QColor(0x0369A1) : QColor(0xBAE6FD)) : (light ? QColor(0x1F1B4D) : QColor(255, 255, 255, 210)));
        p.drawText(QRectF(box.left() + 2, box.bottom() - 26, box.width() - 4, 22), Qt::AlignCenter,
            QFontMetrics(p.font()).elidedText(textFor(QStringLiteral("flip_size_%1").arg(m_size)), Qt::ElideRight, int(box.width()) - 4));
    }

private:
    int m_size;
    bool m_selected;
};

// One card back of the strip: MascotTile, dimmed with a lock when locked; the chosen one with a
// white border, an amber glow and a green check, grown to 1.08 over 150 ms.
class FlipBackChoice : public QWidget {
public:
    // Every rebuild creates new tiles, so a tile cannot remember its own past: wasSelected tells
    // it how the previous build showed it.
    FlipBackChoice(int index, bool locked, bool selected, bool wasSelected)
        : m_index(index)
        , m_locked(locked)
        , m_selected(selected)
        , m_scale(selected ? 1.08 : 1.0)
    {
        setObjectName(QStringLiteral("flipBack_%1").arg(index));
        setFixedSize(sizeHint());
        setProperty("locked", locked);
        setProperty("selected", selected);
        // The tile moves only when its selection differs from the previous build. m_scale, which
        // already holds the final size, is then set back to the old one, so the first paint starts
        // there; with animations off the final size stands.
        if (selected != wasSelected && !kit::animationsOff()) {
            m_scale = wasSelected ? 1.08 : 1.0;
            auto *anim = new QVariantAnimation(this);
            anim->setDuration(150);
            anim->setStartValue(m_scale);
            anim->setEndValue(selected ? 1.08 : 1.0);
            connect(anim, &QVariantAnimation::valueChanged, this, [this](const QVariant &v) {
                m_scale = v.toReal();
                update();
            });
            // The animation deletes itself when done; as a child of the tile it also goes with it
            // if a rebuild comes within the 150 ms.
            anim->start(QAbstractAnimation::DeleteWhenStopped);
        }
    }

    QSize sizeHint() const override { return QSize(104, 128); }
    QSize minimumSizeHint() const override { return sizeHint(); }

protected:
    void paintEvent(QPaintEvent *) override
    {
        QPainter p(this);
        p.setRenderHint(QPainter::Antialiasing);
        p.setRenderHint(QPainter::SmoothPixmapTransform);
        const QRectF cell(4, 4, width() - 8, height() - 8);
        // Scaling about the cell's centre spreads the growth evenly to all sides. Glow, border,
        // badge and lock are painted under the same transform and grow with the tile.
        p.translate(cell.center());
        p.scale(m_scale, m_scale);
        p.translate(-cell.center());
        if (m_selected) {
            // Four outlines from the outside in: i = 4 lies 6 px out with alpha 40, i = 1 lies 1.5
            // px out with alpha 70, so the glow fades outwards. It is painted before the tile and
            // so stays behind it.
            for (int i = 4; i >= 1; --i) {
                p.setPen(QPen(QColor(251, 191, 36, 40 + 10 * (4 - i)), 2));
                p.setBrush(Qt::NoBrush);
                p.drawRoundedRect(cell.adjusted(-i * 1.5, -i * 1.5, i * 1.5, i * 1.5), 16, 16);
            }
        }
        const QString lang = learnLangCode(AppState::instance().currentLearnLang());
        p.drawPixmap(cell.topLeft(), games::mascotTilePixmap(m_index, lang, cell.size().toSize(), m_locked, devicePixelRatioF()));
        if (m_selected) {
            p.setPen(QPen(Qt::white, 2.5));
            p.setBrush(Qt::NoBrush);
            p.drawRoundedRect(MascotTile::boxIn(cell), 14, 14);
            const QRectF badge(cell.right() - 14, cell.top() - 4, 20, 20);
            p.setPen(Qt::NoPen);
            p.setBrush(QColor(0x22C55E));
            p.drawEllipse(badge);
            kit::paintIcon(p, badge.adjusted(4, 4, -4, -4), QStringLiteral("check"), Qt::white);
        }
        // flipSizesAndBacks never passes locked and selected together, so the lock and the check
        // do not meet on one tile.
        if (m_locked) {
            const QRectF lock(cell.center().x() - 15, cell.center().y() - 15, 30, 30);
            p.setPen(Qt::NoPen);
            p.setBrush(QColor(0, 0, 0, 150));
            p.drawEllipse(lock);
            kit::paintIcon(p, lock.adjusted(7, 7, -7, -7), QStringLiteral("lock"), Qt::white);
        }
    }

private:
    int m_index;
    bool m_locked, m_selected;
    qreal m_scale;
};

// Spaced capitals for a lobby heading; Arabic-script letters stay joined.
QLabel *lobbyHeading(const QString &key)
{
    QLabel *title = kit::label(textFor(key).toUpper(), 11, 800, lightThemeTone(QColor(255, 255, 255, 178)));
    title->setFont(kit::spacedFont(title->font(), 1.8, title->text()));
    return title;
}

// The flip lobby's part under the modes: the size chips and the card backs.
QWidget *flipSizesAndBacks(FlipLobbyPageState *state, int shownBack)
{
    auto *box = new QWidget;
    box->setObjectName(QStringLiteral("flipSizesAndBacks"));
    auto *col = new QVBoxLayout(box);
    col->setContentsMargins(0, 4, 0, 0);
    col->setSpacing(8);
    QPointer<FlipLobbyPageState> st(state);
    col->addWidget(lobbyHeading(QStringLiteral("flip_size_title")));
    auto *sizes = new QWidget;
    auto *row = new QHBoxLayout(sizes);
    row->setContentsMargins(0, 0, 0, 0);
    row->setSpacing(8);
    for (int size : FlipLobbyPageState::sizes()) {
        auto *tap = new PressScale(new FlipSizeChip(size, size == state->size()), [st, size] {
            if (st)
                st->selectSize(size);
        });
        tap->setObjectName(QStringLiteral("flipSizeTap_%1").arg(size));
        row->addWidget(tap, 1);
    }
    col->addWidget(sizes);
    col->addSpacing(6);
    col->addWidget(lobbyHeading(QStringLiteral("flip_backs_title")));
    auto *backs = new QWidget;
    auto *strip = new QHBoxLayout(backs);
    strip->setContentsMargins(0, 0, 0, 0);
    strip->setSpacing(2);
    const int unlocked = state->unlockedBacks();
    // The ids 0 to 5 match the range FlipLobbyPageState clamps back_id to, and the 6 that
    // unlockedBacks can reach at most. Another back needs all three changed.
    for (int i = 0; i < 6; ++i) {
        // Backs unlock in order: with two unlocked, ids 0 and 1 are open and 2 to 5 are locked. A
        // locked one goes into the strip without a PressScale, so it has no tap handler.
        const bool locked = i >= unlocked;
        // A chosen id that is still locked marks no tile. The last argument compares with the
        // previous build's choice, which lets the old and the new tile animate.
        auto *choice = new FlipBackChoice(i, locked, !locked && i == state->back(), i == shownBack);
        if (locked) {
            strip->addWidget(choice);
            continue;
        }
        auto *tap = new PressScale(choice, [st, i] {
            if (st)
                startDetached(st->chooseBack(i));
        });
        tap->setObjectName(QStringLiteral("flipBackTap_%1").arg(i));
        strip->addWidget(tap);
    }
    strip->addStretch(1);
    // Six tiles of 104 px with gaps of 2 need about 634 px, so the strip has its own scroll area
    // and may scroll sideways. The fixed height of 140 holds the 128 px tiles.
    auto *scroll = new QScrollArea;
    scroll->setFrameShape(QFrame::NoFrame);
    scroll->setWidgetResizable(true);
    scroll->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    scroll->setWidget(backs);
    scroll->setFixedHeight(140);
    col->addWidget(games::seeThrough(scroll));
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
    // The daily game comes as its own argument, apart from these modes. The text keys are made
    // from the mode's id, so a new mode needs its texts: an id x under rain uses rain_mode_x and
    // rain_mode_x_sub.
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
    // The pages' rebuild fetches this layout with layout(), so the frame has to be made before the
    // first rebuild.
    auto *lay = new QVBoxLayout(page);
    lay->setContentsMargins(0, 0, 0, 0);
    QObject::connect(state, &WordGameMenuState::changed, page, [page] { page->rebuildMenu(); });
}

// How far the menu's list is scrolled, and the same place on the list built after a change (a
// size or card back chosen far down must not send the learner back to the top).
int scrolledTo(QWidget *body)
{
    // findChild comes to a widget before its descendants, so a list is found before a scroll area
    // nested in it, such as the strip of card backs. No body, as on the first build, or a body
    // without a scroll area counts as 0.
    auto *area = body ? body->findChild<QScrollArea *>() : nullptr;
    return area ? area->verticalScrollBar()->value() : 0;
}

void scrollTo(QWidget *body, int y)
{
    auto *area = body && y > 0 ? body->findChild<QScrollArea *>() : nullptr;
    if (!area)
        return;
    // setValue clamps to the bar's present range. If the list is not laid out yet and the range is
    // still 0 to 0, a y of 600 becomes 0, so the same value is set again from the event loop.
    area->verticalScrollBar()->setValue(y);
    // The new list has its height once laid out.
    QPointer<QScrollArea> kept(area);
    QTimer::singleShot(0, area, [kept, y] {
        if (kept)
            kept->verticalScrollBar()->setValue(y);
    });
}

// The menu's lobby loads once its first frame is drawn.
void loadAfterFirstFrame(WordGameMenuState *state, bool &loaded)
{
    // showEvent comes each time the page is shown. The flag, a reference to the page's own
    // m_loaded, limits this load to the first time; later loads come from the state, after a game,
    // a new level or a retry.
    if (loaded)
        return;
    loaded = true;
    QPointer<WordGameMenuState> st(state);
    // The zero timer fires only once showEvent has returned to the event loop, so the load does
    // not begin in the middle of showing the page.
    QTimer::singleShot(0, state, [st] {
        if (st)
            startDetached(st->loadLobby());
    });
}

} // namespace

// The state gets the page twice: as the screen it opens games and sheets over, and as the parent
// that deletes it. rebuild is called by hand because no changed signal has come yet; with no lobby
// requested so far, it shows the loading view.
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
    // The place has to be read before replaceBody swaps the old body out.
    const int scrolled = scrolledTo(m_body);
    games::replaceBody(layout(), m_body, menuBody(m_state, QColor(0x3B82F6), [st] {
        // The first style becomes the daily banner and the rest the mode entries, so the order of
        // rainModeStyles matters and the list must not be empty.
        const QList<WordGameMode> &styles = rainModeStyles();
        WordGameLobbyArgs args = lobbyArgsFor(st, QStringLiteral("rain"), styles.at(0), styles.mid(1));
        args.decoration = [] { return new RainHeaderArt; };
        args.bannerColours = { QColor(0x2563EB), QColor(0x7C3AED), QColor(0xBE185D) };
        args.bannerShadow = QColor(0x1E3A8A);
        return args;
    }));
    scrollTo(m_body, scrolled);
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
    const int scrolled = scrolledTo(m_body);
    // Daily and free are picked by id here, so no list order matters. The text prefix is conn,
    // while requests name the game connections.
    games::replaceBody(layout(), m_body, menuBody(m_state, QColor(0x34D399), [st] {
        WordGameLobbyArgs args = lobbyArgsFor(st, QStringLiteral("conn"), connectionsModeStyle(QStringLiteral("daily")),
            { connectionsModeStyle(QStringLiteral("free")) });
        args.decoration = [] { return new ConnectionsColourBars; };
        args.bannerColours = { QColor(0x059669), QColor(0x0D9488), QColor(0x2563EB) };
        args.bannerShadow = QColor(0x064E3B);
        return args;
    }));
    scrollTo(m_body, scrolled);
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
    const int scrolled = scrolledTo(m_body);
    games::replaceBody(layout(), m_body, menuBody(m_state, QColor(0x14B8A6), [st] {
        WordGameLobbyArgs args = lobbyArgsFor(st, QStringLiteral("search"), wordSearchModeStyle(QStringLiteral("daily")),
            { wordSearchModeStyle(QStringLiteral("classic")), wordSearchModeStyle(QStringLiteral("time")) });
        args.decoration = [] { return new WordSearchLogo; };
        args.bannerColours = { QColor(0x0D9488), QColor(0x0284C7), QColor(0x4F46E5) };
        args.bannerShadow = QColor(0x134E4A);
        // The picker is made when this is called and reads the selected size at that moment;
        // without a state there is none.
        args.extra = [st]() -> QWidget * { return st ? sizePicker(st) : nullptr; };
        return args;
    }));
    scrollTo(m_body, scrolled);
}

FlipLobbyPage::FlipLobbyPage(QWidget *parent)
    : QWidget(parent)
    , m_state(new FlipLobbyPageState(this, this))
{
    frameMenuPage(this, m_state, "flipLobbyPage");
    rebuild();
}

void FlipLobbyPage::showEvent(QShowEvent *event)
{
    QWidget::showEvent(event);
    loadAfterFirstFrame(m_state, m_loaded);
}

void FlipLobbyPage::rebuild()
{
    QPointer<FlipLobbyPageState> st(m_state);
    // The previous build's back is copied before m_shownBack is overwritten. If 2 was shown and 4
    // is now chosen, tile 2 shrinks and tile 4 grows; at the next rebuild, after a new size for
    // example, both values are 4 and nothing moves.
    const int shownBack = m_shownBack;
    // Without a lobby no tiles are built, so the last shown back is kept. A chosen back that is
    // not unlocked is stored as -1, which matches no tile.
    if (m_state->lobby())
        m_shownBack = m_state->back() < m_state->unlockedBacks() ? m_state->back() : -1;
    const int scrolled = scrolledTo(m_body);
    games::replaceBody(layout(), m_body, menuBody(m_state, QColor(0x8B5CF6), [st, shownBack] {
        const QList<WordGameMode> &styles = flipModeStyles();
        WordGameLobbyArgs args = lobbyArgsFor(st, QStringLiteral("flip"), styles.at(0), styles.mid(1));
        args.bannerColours = { QColor(0xF59E0B), QColor(0xEA580C), QColor(0xBE185D) };
        args.bannerShadow = QColor(0x7C2D12);
        args.modesPerRow = 2;
        args.watermarkTop = true;
        args.subtitleLines = 2;
        args.playKey = QStringLiteral("flip_play");
        args.notEnoughKey = QStringLiteral("flip_not_enough");
        args.decoration = [] { return new FlipDailyCards; };
        args.extra = [st, shownBack]() -> QWidget * { return st ? flipSizesAndBacks(st, shownBack) : nullptr; };
        return args;
    }));
    scrollTo(m_body, scrolled);
}
