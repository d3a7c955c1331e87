// The word snake's screen: clue, slotBox, pills, the board with its overlays, pad, result, boards.
#include "games/games_pages.h"

#include "api/api_errors.h"
#include "core/clock.h"
#include "core/detached_task.h"
#include "core/ui_language_state.h"
#include "games/game_widgets.h"
#include "games/snake_board_painter.h"
#include "games/snake_game_state.h"
#include "games/word_game_views.h"
#include "ui/kit/app_button.h"
#include "ui/kit/cards.h"
#include "ui/kit/error_views.h"
#include "ui/kit/flow_layout.h"
#include "ui/kit/kit_style.h"
#include "ui/kit/look_changes.h"
#include "ui/kit/navigator.h"
#include "ui/kit/overlays.h"
#include "ui/kit/press_controls.h"
#include "ui/texts/text_lookup.h"
#include "ui/theme/palette.h"
#include "ui/ui_language.h"
#include "ui/values/digits.h"
#include "ui/values/json_values.h"

#include <QElapsedTimer>
#include <QHBoxLayout>
#include <QLabel>
#include <QMouseEvent>
#include <QPainter>
#include <QScrollArea>
#include <QTimer>
#include <QVBoxLayout>
#include <algorithm>
#include <cmath>

// The board: redrawn from a new painter on every frame of a 16 ms precise timer while shown.
class SnakeBoardView : public QWidget {
public:
    // The cell size is fixed for the life of the view, so a cell of 18 on a 20 by 20 puzzle gives
    // 360 by 360 pixels for good. A different cell size needs a new view, which the page makes by
    // rebuilding its body.
    explicit SnakeBoardView(SnakeGamePageState *state, int cell, QWidget *parent = nullptr)
        : QWidget(parent)
        , m_state(state)
        , m_cell(cell)
    {
        setObjectName(QStringLiteral("snakeBoard"));
        // The overlays are laid out inside this widget and inherit its direction, so the speed
        // tiles keep their order from left to right in a right-to-left language too.
        setLayoutDirection(Qt::LeftToRight);
        setFixedSize(cell * state->width(), cell * state->height());
        m_frame.setTimerType(Qt::PreciseTimer);
        m_frame.setInterval(16);
        // QWidget has several update() overloads; qOverload<>() picks the one without arguments,
        // as the plain name would be ambiguous to connect.
        connect(&m_frame, &QTimer::timeout, this, qOverload<>(&QWidget::update));
    }
    bool framesRunning() const { return m_frame.isActive(); }
    // Takes a fresh snapshot of the state on each call, so the view holds no copy of the run that
    // could grow stale between frames.
    SnakeBoardPainter painter() const
    {
        SnakeBoardPainter::Input in;
        in.cell = m_cell;
        in.width = m_state->width();
        in.height = m_state->height();
        in.tokens = m_state->tokens();
        in.eaten = m_state->eaten();
        in.snake = m_state->body();
        in.previous = m_state->previousBody();
        in.heading = m_state->heading();
        in.letters = m_state->letters();
        in.eatenCount = m_state->collected();
        in.playing = m_state->phase() == QLatin1String("playing");
        in.lastMove = m_state->lastStepTime();
        in.stepMs = m_state->stepMs();
        // Must come from the same clock as lastStepTime(), which the state sets from
        // Clock::nowMs(). Their difference is the age of the last step: 60 ms into a 150 ms step
        // is 40 percent of the way. The state's monotonic stopwatch is a different scale and must
        // not be mixed in here.
        in.now = Clock::nowMs();
        return SnakeBoardPainter(in);
    }

protected:
    // The timer runs only between show and hide, so a board that is covered by another page or
    // already replaced asks for no more repaints.
    void showEvent(QShowEvent *) override { m_frame.start(); }
    void hideEvent(QHideEvent *) override { m_frame.stop(); }
    // Draws the board, then a dark veil that depends on the phase. Child widgets are painted after
    // their parent, so the speed panel and the countdown digit lie on top of the veil, while
    // "playing" and "solved" get none.
    void paintEvent(QPaintEvent *) override
    {
        QPainter p(this);
        painter().paint(p, rect());
        const QString phase = m_state->phase();
        if (phase == QLatin1String("failed") || phase == QLatin1String("ready")) {
            // The failed board lies under a heavier veil, standing in for the blur.
            p.fillRect(rect(), QColor(6, 8, 20, phase == QLatin1String("failed") ? 200 : 160));
        } else if (phase == QLatin1String("countdown")) {
            // An alpha of 90 out of 255 covers about a third, so the learner can already study the
            // board during the countdown; the ready veil at 160 covers nearly two thirds.
            p.fillRect(rect(), QColor(6, 8, 20, 90));
        }
    }

private:
    // Borrowed from the page and only read here; changes to the run go through the state's own
    // methods.
    SnakeGamePageState *m_state;
    int m_cell;
    QTimer m_frame;
};

namespace {

// A pad button that acts the moment it is pressed.
class PadButton : public QWidget {
public:
    // Takes the direction it stands for and a callback that may be empty. The same callback can be
    // handed to several buttons, because each passes its own direction to it.
    PadButton(SnakeDirection d, std::function<void(SnakeDirection)> onPress)
        : m_dir(d)
        , m_onPress(std::move(onPress))
    {
        // Indexed by the enum's value, so the order here and in the arrows table of paintEvent
        // must match the order of SnakeDirection. A direction inserted in the enum has to be added
        // at the same place in both.
        static const char *names[] = { "up", "down", "left", "right" };
        setObjectName(QStringLiteral("snakePad_") + QLatin1String(names[int(d)]));
        setToolTip(textFor(QStringLiteral("snake_") + QLatin1String(names[int(d)])));
        setFixedSize(64, 56);
        setCursor(Qt::PointingHandCursor);
    }

protected:
    // Acts on the press and not on the release, since a turn counts only if it arrives before the
    // next step. The base class is not called: it would ignore the event and let it travel on to
    // the widgets behind the pad.
    void mousePressEvent(QMouseEvent *) override
    {
        hapticFeedback(HapticKind::selection);
        if (m_onPress)
            m_onPress(m_dir);
    }
    void paintEvent(QPaintEvent *) override
    {
        QPainter p(this);
        p.setRenderHint(QPainter::Antialiasing);
        const ThemeBrightness b = themeBrightness();
        // Inset by one pixel because the 1.5 px pen reaches 0.75 px beyond the path and would
        // otherwise be cut off at the widget's edge.
        const QRectF box = QRectF(rect()).adjusted(1, 1, -1, -1);
        p.setPen(QPen(wgBorderColor(b, QColor(255, 255, 255, 40)), 1.5));
        p.setBrush(wgCardColor(b, QColor(255, 255, 255, 18)));
        p.drawRoundedRect(box, 16, 16);
        static const char *arrows[] = { "arrow_upward", "arrow_downward", "arrow_back", "arrow_forward" };
        const QColor ink = isLightTheme() ? QColor(0x1F1B4D) : QColor(Qt::white);
        // Half of the 26 px icon is 13, which centres it on the box. The device pixel ratio is
        // passed along so that the pixmap can be made for the screen's real resolution.
        p.drawPixmap(QPointF(box.center().x() - 13, box.center().y() - 13),
            gameIconPixmap(QString::fromLatin1(arrows[int(m_dir)]), ink, 26, devicePixelRatioF()));
    }

private:
    SnakeDirection m_dir;
    std::function<void(SnakeDirection)> m_onPress;
};

// Fixes the label to plain text. QLabel otherwise guesses the format, and a text from the server
// such as "<b>x" would be read as markup instead of being shown as written.
QLabel *plain(const QString &text, qreal size, int weight, const QColor &colour)
{
    QLabel *l = kit::label(text, size, weight, colour);
    l->setTextFormat(Qt::PlainText);
    return l;
}

QString timeText(qint64 ms)
{
    return gameTimeLabel(ms, QStringLiteral("snake_seconds_suffix"));
}

// Builds one small rounded card with an optional icon before the text. With an empty icon name the
// icon is left out and its colour is not used, as the tries pill does.
QWidget *pill(const QString &icon, const QColor &iconColour, const QString &text)
{
    const ThemeBrightness b = themeBrightness();
    auto *box = new QWidget;
    auto *row = new QHBoxLayout(box);
    row->setContentsMargins(0, 0, 0, 0);
    row->setSpacing(6);
    if (!icon.isEmpty())
        row->addWidget(new GameIcon(icon, iconColour, 16));
    row->addWidget(plain(text, 12.5, 800, appPalette().text));
    auto *card = new AppCard(box, QMargins(12, 6, 12, 6), 14);
    card->setColor(wgCardColor(b, QColor(255, 255, 255, 14))).setBorderColor(wgBorderColor(b, QColor(255, 255, 255, 36)));
    return card;
}

// Builds the overlay for the "ready" and "failed" phases: the reason of the failure if there is
// one, a title, and one tile for each speed. Pressing a tile starts a run at once, so there is no
// separate start button.
QWidget *speedPanel(SnakeGamePageState *s)
{
    auto *panel = new QWidget;
    panel->setObjectName(QStringLiteral("snakeSpeedPanel"));
    auto *col = new QVBoxLayout(panel);
    col->setContentsMargins(16, 16, 16, 16);
    col->setSpacing(10);
    col->addStretch(1);
    const bool failed = s->phase() == QLatin1String("failed");
    // The message is set by a failure and cleared by resetRun(), so a first visit shows no reason
    // above the title.
    if (!s->message().isEmpty()) {
        QLabel *reason = plain(s->message(), 15, 900, QColor(0xFDA4AF));
        reason->setObjectName(QStringLiteral("snakeFailReason"));
        reason->setAlignment(Qt::AlignCenter);
        reason->setWordWrap(true);
        col->addWidget(reason);
    }
    QLabel *title = plain(textFor(failed ? QStringLiteral("snake_try_again") : QStringLiteral("snake_speed_title")), 16, 900, Qt::white);
    title->setAlignment(Qt::AlignCenter);
    col->addWidget(title);
    auto *tiles = new QHBoxLayout;
    tiles->setSpacing(8);
    // A press leads through startRun() to changed(), and so to a rebuild that replaces this very
    // panel. The handlers therefore hold only the state, weakly, and a copy of the speed, and no
    // widget of the panel.
    QPointer<SnakeGamePageState> st(s);
    for (const SnakeSpeed &speed : s->speeds()) {
        const SnakeSpeedLook look = snakeSpeedLook(speed.id);
        auto *tile = new QWidget;
        tile->setObjectName(QStringLiteral("snakeSpeedTile"));
        const bool chosen = speed.id == s->speedId();
        // The id selector keeps the border and the fill on the tile itself; a bare rule would also
        // reach the labels inside it. HexArgb is needed because the default name() drops the
        // alpha. The chosen speed gets 2 px in full colour, the others 1 px at 35 percent.
        tile->setStyleSheet(QStringLiteral("#snakeSpeedTile{background:%1;border:%2px solid %3;border-radius:14px;}")
                                .arg(kit::alpha(look.colour, 0.18).name(QColor::HexArgb))
                                .arg(chosen ? 2 : 1)
                                .arg(kit::alpha(look.colour, chosen ? 1.0 : 0.35).name(QColor::HexArgb)));
        auto *tl = new QVBoxLayout(tile);
        tl->setContentsMargins(8, 10, 8, 10);
        tl->setSpacing(4);
        tl->addWidget(new GameIcon(look.icon, look.colour, 26), 0, Qt::AlignHCenter);
        QLabel *label = plain(textFor(QStringLiteral("snake_speed_%1").arg(speed.id)), 12.5, 800, look.colour);
        label->setAlignment(Qt::AlignCenter);
        tl->addWidget(label);
        // The tile passes on both the id and the step time, so the run uses the time the server
        // gave for that speed and not a table kept here.
        auto *tap = new PressScale(tile, [st, speed] {
            if (st)
                st->startRun(speed.id, speed.stepMs);
        });
        tap->setObjectName(QStringLiteral("snakeSpeed_%1").arg(speed.id));
        tiles->addWidget(tap, 1);
    }
    col->addLayout(tiles);
    col->addStretch(1);
    return panel;
}

// Builds the card shown in the "solved" phase. It first appears with the local time and count,
// right after the last letter; the rebuild that follows the server's reply fills in rank, badge
// and points from the new "my" object. The page is needed only for the home button.
QWidget *resultCard(SnakeGamePageState *s, QWidget *page)
{
    auto *box = new QWidget;
    auto *col = new QVBoxLayout(box);
    col->setContentsMargins(0, 0, 0, 0);
    col->setSpacing(8);
    const ThemeBrightness b = themeBrightness();
    QLabel *trophy = plain(QStringLiteral("🏆"), 30, 400, appPalette().text);
    trophy->setAlignment(Qt::AlignCenter);
    col->addWidget(trophy);
    QLabel *title = plain(textFor(QStringLiteral("snake_solved_title")), 20, 900, appPalette().text);
    title->setAlignment(Qt::AlignCenter);
    col->addWidget(title);
    auto *figures = new QHBoxLayout;
    // Adds one column of value over label. Each has the same stretch, so two or three figures
    // share the width evenly. It captures by reference and must not outlive this function.
    const auto figure = [&](const QString &value, const QString &label, const QColor &colour, const char *name) {
        auto *f = new QVBoxLayout;
        f->setSpacing(2);
        QLabel *v = plain(value, 18, 900, colour);
        v->setObjectName(QLatin1String(name));
        v->setAlignment(Qt::AlignCenter);
        QLabel *l = plain(label, 11.5, 700, appPalette().textMuted);
        l->setAlignment(Qt::AlignCenter);
        f->addWidget(v);
        f->addWidget(l);
        figures->addLayout(f, 1);
    };
    // resultMs() prefers the time stored by the server and falls back to the local stopwatch, so
    // the figure may change once the reply is in.
    figure(timeText(s->resultMs()), textFor(QStringLiteral("snake_time")), wgAccentColor(b), "snakeResultTime");
    figure(localizeDigits(s->attempts()), textFor(QStringLiteral("snake_tries")), QColor(0xF43F5E), "snakeResultTries");
    // An empty object stands in when there is no record, so the lookups below find nothing and
    // leave their parts out.
    const QJsonObject my = s->my().value_or(QJsonObject());
    // The rank follows the chosen leaderboard: "rank_tries" when sorted by tries, "rank"
    // otherwise. Switching the sort emits changed(), which rebuilds this card with the other
    // number.
    const QJsonValue rank = my.value(s->boardSort() == QLatin1String("tries") ? QStringLiteral("rank_tries") : QStringLiteral("rank"));
    if (!rank.isUndefined() && !rank.isNull())
        figure(QStringLiteral("#") + localizeDigits(asInt(rank)), textFor(QStringLiteral("snake_rank")), QColor(0xFBBF24), "snakeResultRank");
    col->addLayout(figures);
    if (my.value(QStringLiteral("flawless")).toBool(false))
        col->addWidget(resultPill(QStringLiteral("✨ ") + textFor(QStringLiteral("snake_flawless_badge")), QColor(0xFDE047), QColor(0x713F12)),
            0, Qt::AlignHCenter);
    if (asInt(my.value(QStringLiteral("points"))) > 0) {
        QLabel *pts = plain(textFor(QStringLiteral("snake_points_earned"), { { QStringLiteral("n"), localizeDigits(asInt(my.value(QStringLiteral("points")))) } }),
            13, 800, QColor(0x22C55E));
        pts->setAlignment(Qt::AlignCenter);
        col->addWidget(pts);
    }
    // Set when the solve was queued instead of sent; it tells the learner that the result has not
    // reached the server yet.
    if (s->pending()) {
        QLabel *pending = resultPill(textFor(QStringLiteral("wg_pending_sync")), kit::alpha(wgAccentColor(b), 0.14), wgAccentColor(b));
        pending->setObjectName(QStringLiteral("snakePending"));
        col->addWidget(pending, 0, Qt::AlignHCenter);
    }
    // The page is held weakly because the handler goes on to remove it from its stack.
    QPointer<QWidget> guard(page);
    auto *home = new AppButton(textFor(QStringLiteral("snake_home")), [guard] {
        if (!guard)
            return;
        // Inside a Navigator the button goes back to the first page, past whatever lies between.
        // In any other page stack it closes just this page.
        if (auto *nav = qobject_cast<Navigator *>(PageStack::of(guard)))
            nav->popToFirst();
        else if (PageStack *stack = PageStack::of(guard))
            stack->closePage(guard);
    }, BtnKind::secondary);
    home->setIconName(QStringLiteral("home"));
    col->addWidget(home);
    auto *card = new AppCard(box, QMargins(16, 14, 16, 14), 18);
    card->setObjectName(QStringLiteral("snakeResultCard"));
    card->setBorderColor(QColor(0xFBBF24));
    return card;
}

// Builds one leaderboard line from a server row. The row runs from left to right in every
// language, so rank, name, tries and time keep their columns.
QWidget *boardRow(const QJsonObject &row)
{
    auto *box = new QWidget;
    box->setLayoutDirection(Qt::LeftToRight);
    auto *h = new QHBoxLayout(box);
    h->setContentsMargins(0, 0, 0, 0);
    h->setSpacing(10);
    QLabel *rank = plain(localizeDigits(asInt(row.value(QStringLiteral("rank")))), 14, 900, wgAccentColor(themeBrightness()));
    // A minimum width lets the avatars and names line up below each other for ranks 9 and 10
    // alike.
    rank->setMinimumWidth(26);
    h->addWidget(rank);
    h->addWidget(boardRowAvatar(row, 30));
    // The name takes the stretch and is elided, so a long one gives way instead of pushing tries
    // and time out of the card.
    auto *name = new games::ElidedLabel(asText(row.value(QStringLiteral("name"))), 13.5, 800, appPalette().text);
    name->setObjectName(QStringLiteral("snakeRowName"));
    h->addWidget(name, 1);
    h->addWidget(plain(localizeDigits(asInt(row.value(QStringLiteral("attempts")))) + QLatin1Char(' ') + textFor(QStringLiteral("snake_tries")),
        12, 700, appPalette().textMuted));
    h->addWidget(plain(timeText(asInt(row.value(QStringLiteral("solve_ms")))), 12.5, 900, QColor(0x38BDF8)));
    auto *card = new AppCard(box, QMargins(10, 6, 12, 6), 12);
    card->setObjectName(QStringLiteral("snakeRow"));
    // The learner's own row is picked out by an accent border.
    if (row.value(QStringLiteral("is_me")).toBool(false))
        card->setBorderColor(appPalette().accent);
    return card;
}

} // namespace

// One slot's look: its fill, its outline and whether its letter shows.
struct SnakeSlotLook {
    QColor fill;
    QColor outline;
    bool lettered = false;
    // The defaulted comparison covers all the fields, so a field added to the look takes part in
    // it without further code.
    bool operator==(const SnakeSlotLook &) const = default;
};

// In milliseconds. This can be longer than a step of the snake, and the body is rebuilt at each
// step, which is why the changes are kept outside the slot labels.
constexpr int kSnakeSlotChangeMs = 250;

struct SnakeGamePage::SlotMemory {
    // The word the remembered changes belong to; buildGame() compares it with the state's letters
    // to notice a new puzzle.
    QStringList letters;
    // Owned by the page and not by the labels, because a rebuild throws the labels away. A slot
    // that turns gold at one step can go on with its change in the label built for the next.
    LookChanges<SnakeSlotLook> changes { kSnakeSlotChangeMs };
};

namespace {

// A letter slot drawn part of the way through its change of look.
class SnakeSlotLabel : public QLabel {
public:
    // Takes the change by value but keeps a reference to the page's LookChanges, which has to stay
    // in place for as long as the label can paint.
    SnakeSlotLabel(const QString &letter, LookChanges<SnakeSlotLook>::Change change, const LookChanges<SnakeSlotLook> &changes)
        : QLabel(letter)
        , m_change(change)
        , m_changes(changes)
    {
        // Repaints until the progress reaches 1, so a slot whose change is over causes no further
        // work.
        repaintUntilSettled(this, [this] { return progress() >= 1.0; });
    }

    qreal progress() const { return m_changes.progress(m_change); }

protected:
    // Paints box and letter by itself, without QLabel's own painting, so that outline, fill and
    // ink can all be mixed at the same progress.
    void paintEvent(QPaintEvent *) override
    {
        const qreal t = progress();
        const SnakeSlotLook &from = m_change.from;
        const SnakeSlotLook &to = m_change.to;
        QPainter p(this);
        p.setRenderHint(QPainter::Antialiasing);
        p.setPen(QPen(mixColours(from.outline, to.outline, t), 2));
        p.setBrush(mixColours(from.fill, to.fill, t));
        p.drawRoundedRect(QRectF(rect()).adjusted(1, 1, -1, -1), 10, 10);
        if (text().isEmpty())
            return;
        QColor ink(0xFBBF24);
        // A letter fades in together with its box: at a progress of 0.3 a newly filled slot has
        // ink at 30 percent. If the slot was lettered before the change too, the ink stays at full
        // strength.
        ink.setAlphaF(float(from.lettered == to.lettered ? 1.0 : to.lettered ? t : 1.0 - t));
        p.setPen(ink);
        p.setFont(font());
        p.drawText(rect(), Qt::AlignCenter, text());
    }

private:
    LookChanges<SnakeSlotLook>::Change m_change;
    const LookChanges<SnakeSlotLook> &m_changes;
};

} // namespace

// The page owns the state as its QObject parent and also passes itself as the state's screen.
// Everything that can change lives in the state or in m_slotMemory, so the body can be thrown away
// and built again at any time.
SnakeGamePage::SnakeGamePage(std::optional<int> puzzleId, bool secondFlag, QWidget *parent)
    : QWidget(parent)
    , m_puzzleId(puzzleId)
    , m_secondFlag(secondFlag)
    , m_state(new SnakeGamePageState(puzzleId, this, this))
    , m_slotMemory(std::make_unique<SlotMemory>())
{
    setObjectName(QStringLiteral("snakeGamePage"));
    m_layout = new QVBoxLayout(this);
    m_layout->setContentsMargins(0, 0, 0, 0);
    m_layout->setSpacing(0);
    // The top bar: back and the title.
    auto *bar = new QWidget;
    auto *row = new QHBoxLayout(bar);
    row->setContentsMargins(12, 8, 12, 4);
    row->setSpacing(8);
    const QColor ink = isLightTheme() ? QColor(0x1F1B4D) : QColor(Qt::white);
    // The back arrow points against the reading direction, so a right-to-left layout needs the
    // forward glyph.
    auto *back = new PressScale(new GameIcon(layoutDirection() == Qt::RightToLeft ? QStringLiteral("arrow_forward") : QStringLiteral("arrow_back"), ink, 24),
        [this] {
            if (PageStack *stack = PageStack::of(this))
                stack->closePage(this);
        });
    back->setObjectName(QStringLiteral("snakeBack"));
    row->addWidget(back);
    row->addWidget(plain(textFor(QStringLiteral("snake_title")), 17, 900, ink), 1);
    m_layout->addWidget(bar);
    // Connected before the load starts, so that no changed() of the loading is missed.
    connect(m_state, &SnakeGamePageState::changed, this, &SnakeGamePage::rebuild);
    // Fills the body once by hand, since the state emits nothing until its first answer or
    // failure.
    rebuild();
    // The puzzle loads as the screen opens.
    startDetached(m_state->loadPuzzle());
}

SnakeGamePage::~SnakeGamePage()
{
    // Closes the state before the child widgets are destroyed, so that a delayed step or a late
    // reply finds it closed. The state itself goes later, as a child of the page, and its
    // destructor calls dispose() again, which does no harm.
    m_state->dispose();
}

void SnakeGamePage::showEvent(QShowEvent *event)
{
    QWidget::showEvent(event);
}

// A rebuild is costly, so it is done only when the cell size really changes. With 20 columns,
// widths of 388 and 400 both give a cell of 18 and keep the body, while 408 gives 19 and rebuilds.
// The run is not disturbed, as it lives in the state.
void SnakeGamePage::resizeEvent(QResizeEvent *event)
{
    QWidget::resizeEvent(event);
    // The board's cell follows the width; rebuild when it would change.
    if (m_state->answer() && !m_state->locked()
        && snakeBoardSize(width(), m_state->width(), m_state->height()).cell != snakeBoardSize(m_builtWidth, m_state->width(), m_state->height()).cell)
        rebuild();
}

void SnakeGamePage::paintEvent(QPaintEvent *)
{
    QPainter p(this);
    p.fillRect(rect(), wgBackgroundColor(themeBrightness()));
}

// Runs on each changed(), so also after each step of the snake, and builds the whole body anew.
// The tests go in order: not loaded, failed, locked, playable. The game is built last because it
// needs the map, which a locked answer need not have.
void SnakeGamePage::rebuild()
{
    // The old board goes away with the old body. Only buildGame() sets a new one, so in the other
    // cases the pointer stays null instead of pointing at a replaced widget.
    m_board = nullptr;
    QWidget *next = nullptr;
    const Palette &pal = appPalette();
    if (!m_state->loaded()) {
        next = new LoadingView;
    } else if (m_state->error()) {
        QPointer<SnakeGamePageState> st(m_state);
        // retry() emits changed() before it first waits, which already replaces this error view
        // while its handler is running; the handler therefore touches nothing but the state.
        next = new ErrorView(m_state->error(), [st] {
            if (st)
                startDetached(st->retry());
        });
        next->setObjectName(QStringLiteral("snakeError"));
    } else if (m_state->locked()) {
        QLabel *text = plain(textFor(QStringLiteral("snake_locked")), 15, 700, pal.textMuted);
        text->setObjectName(QStringLiteral("snakeLocked"));
        text->setAlignment(Qt::AlignCenter);
        text->setWordWrap(true);
        text->setContentsMargins(24, 24, 24, 24);
        next = text;
    } else {
        next = buildGame();
    }
    games::replaceBody(m_layout, m_body, next);
}

// Lays out the playable screen from top to bottom and returns it inside a scroll area. It reads
// the run from the state and leaves behind only m_builtWidth, m_board and the slot memory.
QWidget *SnakeGamePage::buildGame()
{
    SnakeGamePageState *s = m_state;
    // Remembered so that resizeEvent() can tell which cell size this body was built for.
    m_builtWidth = width();
    // 268 less the 28 px of side margins is 240, the smallest board width snakeBoardSize() works
    // with, so a page that has no real width yet still gets a usable board.
    const SnakeBoardSize size = snakeBoardSize(std::max(width(), 268), s->width(), s->height());
    const Palette &pal = appPalette();
    const ThemeBrightness b = themeBrightness();
    auto *content = new QWidget;
    auto *col = new QVBoxLayout(content);
    col->setContentsMargins(14, 8, 14, 24);
    col->setSpacing(12);

    // The hint is empty when the meaning has no text in any language that is tried; then the card
    // is left out altogether.
    const QString hint = snakeHintText(s->meaning(), uiLanguageCode());
    if (!hint.isEmpty()) {
        QLabel *clue = plain(QStringLiteral("💡 ") + hint, 14, 800, wgAccentColor(b));
        clue->setObjectName(QStringLiteral("snakeClue"));
        clue->setAlignment(Qt::AlignCenter);
        clue->setWordWrap(true);
        auto *card = new AppCard(clue, QMargins(14, 10, 14, 10), 14);
        card->setColor(wgCardColor(b, QColor(255, 255, 255, 14))).setBorderColor(wgBorderColor(b, QColor(255, 255, 255, 36)));
        col->addWidget(card);
    }
    if (s->streak() > 0) {
        auto *streak = new QHBoxLayout;
        streak->addStretch(1);
        streak->addWidget(new GameIcon(QStringLiteral("local_fire_department"), QColor(0xFB923C), 18));
        streak->addWidget(plain(textFor(QStringLiteral("snake_streak_label"), { { QStringLiteral("n"), localizeDigits(s->streak()) } }), 13, 800,
            QColor(0xFB923C)));
        streak->addStretch(1);
        col->addLayout(streak);
    }

    // The letter slotBox, left to right in every language.
    auto *slotBox = new QWidget;
    slotBox->setObjectName(QStringLiteral("snakeSlots"));
    slotBox->setLayoutDirection(Qt::LeftToRight);
    auto *flow = new FlowLayout(slotBox, 6, 6);
    flow->setCentered(true);
    SlotMemory &memory = *m_slotMemory;
    if (memory.letters != s->letters()) {
        // A new word starts without changes to show.
        memory.letters = s->letters();
        memory.changes.clear();
    }
    for (int i = 0; i < s->letters().size(); ++i) {
        const bool eaten = i < s->collected() && s->phase() != QLatin1String("solved");
        const SnakeSlotLook look { eaten ? QColor(251, 191, 36, 46) : wgCardColor(b, QColor(255, 255, 255, 14)),
            eaten ? QColor(0xFBBF24) : (i == s->collected() ? pal.accent : wgBorderColor(b, QColor(255, 255, 255, 46))),
            eaten };
        // The look is noted under the slot's index, which ties this label to the one that stood in
        // the same place before the rebuild. A slot whose letter is still to come gets an empty
        // text, so the word is not given away.
        auto *slot = new SnakeSlotLabel(eaten ? s->letters()[i] : QString(), memory.changes.note(QString::number(i), look), memory.changes);
        slot->setFont(kit::font(16, 900));
        slot->setObjectName(QStringLiteral("snakeSlot_%1").arg(i));
        slot->setAlignment(Qt::AlignCenter);
        slot->setFixedSize(34, 40);
        flow->addWidget(slot);
    }
    col->addWidget(slotBox);

    auto *pills = new QHBoxLayout;
    pills->setSpacing(8);
    // The elapsed time moves on only when the snake takes a step, so this pill advances in steps
    // and not evenly.
    pills->addWidget(pill(QStringLiteral("timer"), wgAccentColor(b), timeText(s->elapsed())));
    // In the "ready" phase no run has been started, so there is no speed to name yet.
    if (s->phase() != QLatin1String("ready")) {
        const SnakeSpeedLook look = snakeSpeedLook(s->speedId());
        pills->addStretch(1);
        pills->addWidget(pill(look.icon, look.colour, textFor(QStringLiteral("snake_speed_%1").arg(s->speedId()))));
    }
    pills->addStretch(1);
    pills->addWidget(pill(QString(), QColor(), textFor(QStringLiteral("snake_tries")) + QStringLiteral(": ") + localizeDigits(s->attempts())));
    col->addLayout(pills);

    // The board in its glowing frame, with the phase's overlay.
    auto *frame = new QWidget;
    frame->setObjectName(QStringLiteral("snakeFrame"));
    frame->setStyleSheet(QStringLiteral("#snakeFrame{border:2px solid rgba(136,202,236,150);border-radius:10px;background:#0C1020;}"));
    auto *fl = new QVBoxLayout(frame);
    fl->setContentsMargins(4, 4, 4, 4);
    // A new view at each step does not make the snake jump: the painter works from the time of the
    // last step, which the state keeps, so the new view takes up the movement where the old one
    // left it.
    m_board = new SnakeBoardView(s, size.cell);
    fl->addWidget(m_board);
    const QString phase = s->phase();
    if (phase == QLatin1String("ready") || phase == QLatin1String("failed")) {
        // The overlay is a layout on the board itself, so it covers the painted cells. The board's
        // fixed size holds, and the panel has to fit into it.
        auto *overlay = new QVBoxLayout(m_board);
        overlay->setContentsMargins(0, 0, 0, 0);
        overlay->addWidget(speedPanel(s));
    } else if (phase == QLatin1String("countdown")) {
        auto *overlay = new QVBoxLayout(m_board);
        QLabel *n = plain(localizeDigits(s->countdown()), 64, 900, QColor(0xFBBF24));
        n->setObjectName(QStringLiteral("snakeCountdown"));
        n->setAlignment(Qt::AlignCenter);
        overlay->addWidget(n);
    }
    auto *boardRowBox = new QHBoxLayout;
    boardRowBox->addStretch(1);
    boardRowBox->addWidget(frame);
    boardRowBox->addStretch(1);
    col->addLayout(boardRowBox);

    if (phase == QLatin1String("solved")) {
        // Once solved, the result takes the place of the pad, as there is nothing left to steer.
        col->addWidget(resultCard(s, this));
    } else {
        QPointer<SnakeGamePageState> st(s);
        // One handler serves all four buttons. The pad is also shown in the "ready" and "failed"
        // phases, where steer() simply ignores the press.
        const auto press = [st](SnakeDirection d) {
            if (st)
                st->steer(d);
        };
        auto *pad = new QWidget;
        pad->setObjectName(QStringLiteral("snakePad"));
        // Without this a right-to-left language would swap the two side buttons, and the left
        // arrow would stand on the right.
        pad->setLayoutDirection(Qt::LeftToRight);
        auto *pl = new QVBoxLayout(pad);
        pl->setContentsMargins(0, 0, 0, 0);
        pl->setSpacing(6);
        pl->addWidget(new PadButton(SnakeDirection::up, press), 0, Qt::AlignHCenter);
        auto *mid = new QHBoxLayout;
        // The gap is a little wider than the 64 px up and down buttons, which sit centred above
        // and below it, so the four form a cross.
        mid->setSpacing(70);
        mid->addStretch(1);
        mid->addWidget(new PadButton(SnakeDirection::left, press));
        mid->addWidget(new PadButton(SnakeDirection::right, press));
        mid->addStretch(1);
        pl->addLayout(mid);
        pl->addWidget(new PadButton(SnakeDirection::down, press), 0, Qt::AlignHCenter);
        col->addWidget(pad);
    }

    // The day's leaderboards.
    auto *head = new QHBoxLayout;
    head->setSpacing(8);
    head->addWidget(plain(textFor(QStringLiteral("snake_board")).toUpper(), 12, 900, pal.textMuted), 1);
    // These strings serve three ends: the value for setBoardSort(), the ending of the text key and
    // the ending of the object name. They must stay the two values that the state knows.
    for (const QString &sort : { QStringLiteral("time"), QStringLiteral("tries") }) {
        const bool on = s->boardSort() == sort;
        QLabel *chip = plain(textFor(QStringLiteral("snake_sort_") + sort), 12, 800, on ? pal.onAccent : pal.textMuted);
        chip->setContentsMargins(12, 5, 12, 5);
        chip->setStyleSheet(QStringLiteral("QLabel{background:%1;border:1.5px solid %2;border-radius:13px;}")
                                .arg((on ? pal.accent : QColor(Qt::transparent)).name(QColor::HexArgb), (on ? pal.accent : pal.border).name(QColor::HexArgb)));
        QPointer<SnakeGamePageState> st(s);
        auto *tap = new PressScale(chip, [st, sort] {
            if (st)
                st->setBoardSort(sort);
        });
        tap->setObjectName(QStringLiteral("snakeSort_") + sort);
        head->addWidget(tap);
    }
    col->addLayout(head);
    const QList<QJsonObject> &rows = s->shownRows();
    if (rows.isEmpty()) {
        QLabel *empty = plain(textFor(QStringLiteral("snake_board_empty")), 13, 600, pal.textMuted);
        empty->setObjectName(QStringLiteral("snakeBoardEmpty"));
        empty->setAlignment(Qt::AlignCenter);
        empty->setWordWrap(true);
        col->addWidget(empty);
    } else {
        // Shows ten rows at most, even if the server sent more.
        for (qsizetype i = 0; i < std::min<qsizetype>(10, rows.size()); ++i)
            col->addWidget(boardRow(rows[i]));
    }
    col->addStretch(1);

    auto *column = new QWidget;
    // Usually 560 px, but a board can be wider: 60 columns at the smallest cell of 12 make 720 px,
    // and the column then grows to 760 so as not to squeeze it.
    column->setMaximumWidth(std::max(560, size.width + 40));
    auto *outer = new QHBoxLayout(column);
    outer->setContentsMargins(0, 0, 0, 0);
    outer->addWidget(content);
    auto *holder = new QWidget;
    auto *hl = new QHBoxLayout(holder);
    hl->setContentsMargins(0, 0, 0, 0);
    hl->addStretch(1);
    // With 100 parts against 1 on each side, the column takes nearly all the width until it meets
    // its maximum; the rest then falls evenly to both sides and centres it.
    hl->addWidget(column, 100);
    hl->addStretch(1);
    auto *scroll = new QScrollArea;
    scroll->setFrameShape(QFrame::NoFrame);
    // Lets the holder follow the width of the view, without which the centring above would have no
    // effect.
    scroll->setWidgetResizable(true);
    scroll->setWidget(holder);
    return games::seeThrough(scroll);
}
