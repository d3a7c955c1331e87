/*
 * Shows one race game from loading to its result and keeps the widgets in step with the page's
 * state object. Its changed signal runs rebuild, which derives a mode from the error, the game,
 * its kind and the result. A new mode replaces the whole body, a new revision in the same mode
 * updates what lies inside it, and otherwise only the clock text is refreshed. The Connections
 * board is updated in place with the help of a memory the page owns, while the pairs board is
 * built anew. Taps on tiles and cards go to the state and change no widget directly.
 */
#include "duels/duels_pages.h"

#include "core/app_lifecycle.h"
#include "core/detached_task.h"
#include "duels/match_layout.h"
#include "duels/match_stores.h"
#include "duels/race_board_parts.h"
#include "duels/race_game_state.h"
#include "duels/race_rain.h"
#include "duels/race_word_guess.h"
#include "duels/race_word_search.h"
#include "ui/kit/drop_widget.h"
#include "ui/kit/cards.h"
#include "ui/kit/kit_style.h"
#include "ui/kit/look_changes.h"
#include "ui/kit/elements.h"
#include "ui/kit/error_views.h"
#include "ui/kit/flow_layout.h"
#include "ui/kit/overlays.h"
#include "ui/kit/press_controls.h"
#include "ui/learning/quiz_controls/word_game_look.h"
#include "ui/painters/arcade.h"
#include "ui/texts/text_lookup.h"
#include "ui/theme/palette.h"
#include "ui/values/digits.h"
#include "ui/values/json_values.h"

#include <QGridLayout>
#include <QHBoxLayout>
#include <QJsonArray>
#include <QLabel>
#include <QPainter>
#include <QPointer>
#include <QProgressBar>
#include <QScrollArea>
#include <QTimer>
#include <QVBoxLayout>

namespace {

// A column at most 480 wide, centred on the page.
QWidget *raceColumn(QWidget *&column)
{
    auto *host = new QWidget;
    auto *outer = new QHBoxLayout(host);
    outer->setContentsMargins(16, 6, 16, 16);
    outer->addStretch(1);
    column = new QWidget;
    column->setMaximumWidth(480);
    column->setMinimumWidth(300);
    // The stretch of 100 against 1 on either side gives the column nearly all the width until it
    // reaches its maximum; the sides share the rest. A page 1032 wide has 1000 inside the margins,
    // so the column takes 480 and each side 260.
    outer->addWidget(column, 100);
    outer->addStretch(1);
    return host;
}

QLabel *raceHeaderLine(const QString &kind)
{
    const RaceGameKind info = raceGameKindInfo(kind);
    // The game's name is Latin inside the learner's language: isolated so it keeps its place.
    QLabel *header = kit::label(isolatedName(info.title) + QStringLiteral(" · ") + textFor(QStringLiteral("match_race_tag")), 15,
        900, appPalette().text);
    header->setObjectName(QStringLiteral("raceHeader"));
    header->setAlignment(Qt::AlignCenter);
    header->setWordWrap(true);
    return header;
}

// The group's words joined as the solved card shows them.
QString raceGroupWords(const QJsonObject &group)
{
    QStringList words;
    for (const QJsonValue &w : group.value(QStringLiteral("words")).toArray())
        words << asText(w.toObject().value(QStringLiteral("word")));
    return words.join(QStringLiteral(" · "));
}

// The sign and the message key of a result by failed, outcome and kind.
struct RaceVerdict {
    QString sign;
    QString key;
};
RaceVerdict raceVerdict(const RaceResult &r, const QString &kind)
{
    // Tested before the outcome, so a failed round shows its failure message whatever the outcome
    // says.
    if (r.failed)
        return {QStringLiteral("🏁"), kind == QLatin1String("connections") ? QStringLiteral("match_race_failed")
                                                                            : QStringLiteral("match_race_lost_round")};
    if (r.outcome == QLatin1String("won"))
        return {QStringLiteral("🏆"), QStringLiteral("match_race_won")};
    const bool rain = kind == QLatin1String("rain");
    if (r.outcome == QLatin1String("lost"))
        return {QStringLiteral("🏁"), rain ? QStringLiteral("match_race_lost_score") : QStringLiteral("match_race_lost")};
    // An outcome that is neither won nor lost, an empty one included, reads as still waiting for
    // the opponent. The rain game has its own key because it is decided by score and not by time.
    return {QStringLiteral("⏱️"), rain ? QStringLiteral("match_race_waiting_score") : QStringLiteral("match_race_waiting")};
}

// A board of the race screen: a column whose top row holds the race time pill at its start; the
// board adds its own figures at the end of that row.
QVBoxLayout *raceBoardColumn(QWidget *board, const QString &name, double raceTime, QHBoxLayout *&top)
{
    board->setObjectName(name);
    auto *col = new QVBoxLayout(board);
    col->setContentsMargins(0, 0, 0, 0);
    col->setSpacing(10);
    top = new QHBoxLayout;
    QLabel *time = darkPillLabel(raceTimeText(raceTime));
    // refreshClock looks the pill up by this name; under another name its time would stand still
    // between rebuilds.
    time->setObjectName(QStringLiteral("raceTimePill"));
    top->addWidget(time);
    top->addStretch();
    col->addLayout(top);
    return col;
}

} // namespace

// The Connections board is kept between changes and updated in place: a selection repaints one
// tile, a solved group adds one card and takes four tiles away. A tile's selection changes over
// 120 ms.
struct RaceGamePage::TileMemory {
    // Looks are noted under the tile's id and not its widget, so they outlast a tile that is built
    // again.
    LookChanges<RaceTapTile::Look> changes { 120 };
    // Becomes null when the board is deleted, which makes rebuild create a new one. The plain
    // pointers below belong to this board and mean nothing without it.
    QPointer<QWidget> board;
    QVBoxLayout *column = nullptr;
    RaceAllowanceDots *dots = nullptr;
    QList<RaceTapTile *> cards;
    // One key for each entry of cards, in the same order; the two lists grow and empty together.
    QStringList cardKeys;
    QWidget *panel = nullptr;
    QGridLayout *grid = nullptr;
    QHash<qint64, RaceSquareTile *> tiles;
    // The ids in the order the grid was last laid out. Emptying it asks for a new layout, even
    // when the ids themselves are unchanged.
    QList<qint64> order;
    QLabel *feedback = nullptr;
    QWidget *controls = nullptr;
    QWidget *deselect = nullptr;
    QWidget *submit = nullptr;
};

RaceGamePage::RaceGamePage(int matchId, QWidget *parent)
    : QWidget(parent)
    , m_tileMemory(std::make_unique<TileMemory>())
    , m_matchId(matchId)
    , m_state(new RaceGamePageState(matchId, this, this))
{
    setObjectName(QStringLiteral("raceGamePage"));
    // A tint for an unknown kind; rebuild puts a new backdrop in its place whenever the mode
    // changes.
    m_backdrop = new ArcadeBackground(raceGameKindInfo(QString()).color, this);
    m_layout = new QVBoxLayout(this);
    m_layout->setContentsMargins(0, 0, 0, 0);
    m_layout->setSpacing(0);
    m_bar = new AppBar(QString());
    m_bar->setTransparent(true);
    m_layout->addWidget(m_bar);
    connect(m_state, &RaceGamePageState::changed, this, &RaceGamePage::rebuild);
    // In the background the clock's redraws pause; the race time itself keeps running.
    connect(&AppLifecycle::instance(), &AppLifecycle::changed, m_state, [this](AppLifecycle::State state) {
        // Both conditions count: when the app comes back to the front while this page is hidden,
        // the clock's redraws stay paused.
        m_state->setShown(state != AppLifecycle::State::paused && isVisible());
    });
    rebuild();
}

RaceGamePage::~RaceGamePage()
{
    // closeScreen closes the state too; this covers a page that goes by another route, such as
    // together with its parent.
    m_state->close();
}

void RaceGamePage::closeScreen()
{
    m_state->close();
    // Without a stack around the page only the state is closed, and the page itself stays.
    if (PageStack *stack = PageStack::of(this))
        stack->closePage(this);
}

void RaceGamePage::showEvent(QShowEvent *event)
{
    QWidget::showEvent(event);
    m_state->setShown(true);
    // The page is shown again each time the user returns to it, but the game is started once.
    if (m_state->started())
        return;
    // The first start waits for the first frame.
    QPointer<RaceGamePage> self(this);
    QTimer::singleShot(0, this, [self] {
        // Tested again because hiding and showing the page before the timer fires queues a second
        // one.
        if (self && !self->m_state->started())
            startDetached(self->m_state->start());
    });
}

void RaceGamePage::hideEvent(QHideEvent *event)
{
    QWidget::hideEvent(event);
    m_state->setShown(false);
}

void RaceGamePage::paintEvent(QPaintEvent *)
{
    QPainter p(this);
    p.fillRect(rect(), wgBackgroundColor(themeBrightness()));
}

void RaceGamePage::refreshClock()
{
    const QString text = raceTimeText(m_state->raceTime());
    // The Connections and pairs boards carry the pill as a named child, while a RaceBoardPage
    // keeps its own and refreshes it below. With no board, as during loading, neither applies.
    if (auto *pill = m_board ? m_board->findChild<QLabel *>(QStringLiteral("raceTimePill")) : nullptr)
        pill->setText(text);
    if (auto *board = qobject_cast<RaceBoardPage *>(m_board))
        board->refreshTime();
}

void RaceGamePage::rebuild()
{
    // The order of the tests decides: an error hides a game that is already there, and a missing
    // game means loading. The rain game has a mode of its own only until its result arrives; then
    // it becomes "board:rain", whose column holds the header and the result but no board.
    const QString kind = m_state->kind();
    QString mode;
    if (m_state->error())
        mode = QStringLiteral("error");
    else if (!m_state->game())
        mode = QStringLiteral("loading");
    else if (kind == QLatin1String("rain") && !m_state->result())
        mode = QStringLiteral("rain");
    else
        mode = QStringLiteral("board:") + kind;

    // The clock's ticks take this short way. A change in the state that should be drawn therefore
    // has to come with a new revision or a new mode, or only the time on screen moves.
    if (mode == m_shownMode && m_state->revision() == m_shownRevision) {
        refreshClock();
        return;
    }
    const bool sameMode = mode == m_shownMode;
    m_shownMode = mode;
    m_shownRevision = m_state->revision();

    if (!sameMode) {
        const QColor tint = raceGameKindInfo(kind).color;
        delete m_backdrop;
        m_backdrop = new ArcadeBackground(tint, this);
        // A new child is placed above its siblings and, on a page already visible, starts hidden.
        // It is sent below the bar and the body first, then shown.
        m_backdrop->lower();
        m_backdrop->show();
        if (m_body) {
            m_layout->removeWidget(m_body);
            // Deleted later and not at once, because the signal may come from a button inside this
            // body, such as the retry of the error view.
            m_body->hide();
            m_body->deleteLater();
        }
        // All four point into the body that is going away. With m_board null, the code further
        // down builds a new board instead of updating or replacing the old one.
        m_body = nullptr;
        m_board = nullptr;
        m_result = nullptr;
        m_scrollColumn = nullptr;
        // The callbacks below hold this guarded pointer, as they may be called after the state is
        // gone.
        QPointer<RaceGamePageState> state(m_state);
        if (mode == QLatin1String("error")) {
            m_body = new ErrorView(m_state->error(), [state] {
                if (state)
                    startDetached(state->retry());
            });
        } else if (mode == QLatin1String("loading")) {
            m_body = new LoadingView;
        } else if (mode == QLatin1String("rain")) {
            QWidget *column = nullptr;
            m_body = raceColumn(column);
            auto *col = new QVBoxLayout(column);
            col->setContentsMargins(0, 0, 0, 0);
            col->setSpacing(10);
            col->addWidget(raceHeaderLine(kind));
            auto *rain = new RaceRainPage(*m_state->game(), m_matchId,
                [state](QJsonObject result) {
                    if (state)
                        finishRaceWithResult(*state, result);
                },
                [this] { closeScreen(); });
            m_board = rain;
            col->addWidget(rain, 1);
        } else {
            QWidget *column = nullptr;
            QWidget *host = raceColumn(column);
            auto *col = new QVBoxLayout(column);
            col->setContentsMargins(0, 0, 0, 0);
            col->setSpacing(14);
            col->addWidget(raceHeaderLine(kind));
            // Kept because later calls insert by position: the header is at 0, the board at 1 and
            // the result below it, with the stretch staying last.
            m_scrollColumn = col;
            auto *scroll = new QScrollArea;
            scroll->setObjectName(QStringLiteral("raceScroll"));
            scroll->setWidgetResizable(true);
            scroll->setFrameShape(QFrame::NoFrame);
            scroll->setWidget(host);
            scroll->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
            scroll->setAutoFillBackground(false);
            scroll->viewport()->setAutoFillBackground(false);
            host->setAutoFillBackground(false);
            scroll->setStyleSheet(QStringLiteral("QScrollArea{background:transparent;}"));
            m_body = scroll;
            auto onResult = [state](QJsonObject result) {
                if (state)
                    finishRaceWithResult(*state, result);
            };
            // Reads 0 once the state is gone, so a board that outlives it for a moment can still
            // ask.
            auto raceTime = [state] { return state ? state->raceTime() : 0.0; };
            // These two boards are made once for the mode and receive the game and a way to report
            // the result; later revisions of the page's state do not rebuild them. For the other
            // kinds m_board stays null here, and Connections and pairs are filled in below.
            if (kind == QLatin1String("search"))
                m_board = new RaceWordSearchPage(*m_state->game(), m_matchId, raceTime, onResult);
            else if (kind == QLatin1String("wod"))
                m_board = new RaceWordGuessPage(*m_state->game(), m_matchId, raceTime, onResult);
            if (m_board)
                col->addWidget(m_board);
            col->addStretch();
        }
        m_layout->addWidget(m_body, 1);
    }

    // The other modes are complete at this point and have no scroll column to insert into.
    if (!mode.startsWith(QLatin1String("board:")))
        return;
    QVBoxLayout *col = m_scrollColumn;
    // The Connections and pairs boards are drawn from the state: rebuilt on every change.
    if (kind == QLatin1String("connections") && m_board && m_board == m_tileMemory->board) {
        // The board on screen is the one the memory describes, so it is changed in place. After a
        // change of mode m_board is null and the next branch builds a new one.
        updateConnections();
    } else if (kind == QLatin1String("flip") || kind == QLatin1String("connections")) {
        QWidget *next = kind == QLatin1String("flip") ? buildPairs() : buildConnections();
        if (m_board) {
            // Takes over the old board's position, so the header above and a result below stay
            // where they are.
            col->replaceWidget(m_board, next);
            m_board->hide();
            m_board->deleteLater();
        } else {
            col->insertWidget(1, next);
        }
        m_board = next;
    }
    // Built once for a body: m_result is cleared only when the mode changes, so later revisions
    // leave the card alone.
    if (m_state->result() && !m_result) {
        m_result = buildResult();
        // After a rain game no board stands between the header and the result, so the result moves
        // up to position 1.
        col->insertWidget(kind == QLatin1String("rain") ? 1 : 2, m_result);
    }
}

QWidget *RaceGamePage::buildConnections()
{
    const Palette &pal = appPalette();
    TileMemory &m = *m_tileMemory;
    auto *board = new QWidget;
    QHBoxLayout *top = nullptr;
    m.board = board;
    m.column = raceBoardColumn(board, QStringLiteral("raceConnections"), m_state->raceTime(), top);
    top->addWidget(kit::label(textFor(QStringLiteral("match_race_mistakes")), 12, 700, pal.textSecondary));
    // Starts without dots; updateConnections at the end sets the real counts.
    m.dots = new RaceAllowanceDots(0, 0);
    top->addWidget(m.dots);
    // What the memory still points to belongs to an earlier board. It is forgotten before
    // updateConnections runs, which would otherwise take those widgets for parts of this one. The
    // noted looks are kept.
    m.cards.clear();
    m.cardKeys.clear();
    m.panel = nullptr;
    m.grid = nullptr;
    m.tiles.clear();
    m.order.clear();
    m.feedback = nullptr;
    m.controls = nullptr;
    m.deselect = nullptr;
    m.submit = nullptr;
    updateConnections();
    return board;
}

void RaceGamePage::updateConnections()
{
    const Palette &pal = appPalette();
    const ThemeBrightness b = themeBrightness();
    TileMemory &m = *m_tileMemory;
    const int total = int(m_state->maxMistakes());
    // With 4 mistakes allowed and 1 made, 3 dots stay filled; more mistakes than allowed still
    // give 0.
    m.dots->setCounts(total, int(qMax<qint64>(0, total - m_state->mistakes())));

    // The solved groups: new ones join below the others; a list that changed otherwise is built
    // again.
    const QList<QJsonObject> solved = m_state->solvedGroups();
    QStringList keys;
    // The key holds all the card shows, so a group whose label or words changed counts as another
    // one. The line breaks keep the parts apart.
    for (const QJsonObject &group : solved)
        keys << asText(group.value(QStringLiteral("color"))) + QLatin1Char('\n') + asText(group.value(QStringLiteral("label")))
                + QLatin1Char('\n') + raceGroupWords(group);
    // The cards on screen have to match the start of the new list. With two cards, the first two
    // new keys are compared; a shorter list yields fewer keys and differs as well. On a difference
    // all cards are dropped and built again below.
    if (keys.mid(0, m.cardKeys.size()) != m.cardKeys) {
        for (RaceTapTile *card : std::as_const(m.cards))
            kit::dropWidget(card);
        m.cards.clear();
        m.cardKeys.clear();
    }
    // Starts behind the cards already there: with two cards and three groups only the third is
    // built.
    for (qsizetype g = m.cards.size(); g < solved.size(); ++g) {
        const QJsonObject &group = solved.at(g);
        const ConnectionsGroupColour colour = ConnectionsGroupColour::of(asText(group.value(QStringLiteral("color"))));
        RaceTapTile::Look look;
        look.fill = colour.face;
        look.fillBottom = colour.side;
        look.shadow = colour.shadow;
        look.ink = colour.text;
        look.radius = 14;
        look.textSize = 13;
        look.textWeight = 900;
        look.subSize = 12;
        auto *card = new RaceTapTile(QStringLiteral("race-group-") + QString::number(g), asText(group.value(QStringLiteral("label"))),
            raceGroupWords(group), look, {});
        card->setFixedHeight(66);
        card->setTappable(false);
        // Position 0 is the top row, so the card for index 2 goes to 3, directly below the other
        // cards, and pushes the grid down.
        m.column->insertWidget(int(1 + g), card);
        m.cards.append(card);
        m.cardKeys.append(keys.at(g));
    }

    // The grid and its buttons go once no tile is left or a result is there, whichever comes
    // first.
    const bool playing = !m_state->gridIds().isEmpty() && !m_state->result();
    if (playing && !m.panel) {
        m.panel = new QWidget;
        m.panel->setObjectName(QStringLiteral("raceConnectionsGrid"));
        // Keeps the tiles in the same places when the screen reads from right to left.
        m.panel->setLayoutDirection(Qt::LeftToRight);
        m.panel->setAttribute(Qt::WA_StyledBackground);
        // The object name limits the rule to the panel, so the tiles inside take no background
        // from it.
        m.panel->setStyleSheet(QStringLiteral("QWidget#raceConnectionsGrid{background:%1;border-radius:18px;}")
                                   .arg(b == ThemeBrightness::dark ? QStringLiteral("rgba(0,0,0,70)") : QStringLiteral("#2E2A5A")));
        m.grid = new QGridLayout(m.panel);
        m.grid->setContentsMargins(10, 10, 10, 10);
        m.grid->setSpacing(8);
        m.column->insertWidget(int(1 + m.cards.size()), m.panel);
    } else if (!playing && m.panel) {
        // The tiles are children of the panel and go with it, so their pointers are forgotten here
        // too.
        kit::dropWidget(m.panel);
        m.panel = nullptr;
        m.grid = nullptr;
        m.tiles.clear();
        m.order.clear();
    }
    if (playing) {
        const QList<qint64> ids = m_state->gridIds();
        // Takes away the tiles the state no longer lists, such as those of a solved group. Erasing
        // yields the next position, so the iterator is advanced only past a tile that stays.
        for (auto it = m.tiles.begin(); it != m.tiles.end();) {
            if (ids.contains(it.key())) {
                ++it;
                continue;
            }
            m.grid->removeWidget(it.value());
            kit::dropWidget(it.value());
            it = m.tiles.erase(it);
        }
        for (qint64 id : ids) {
            const QJsonObject tile = m_state->tilesById().value(id);
            const QString word = asText(tile.value(QStringLiteral("word")));
            const bool selected = m_state->selected().contains(id);
            RaceTapTile::Look look;
            look.fill = selected ? QColor(0x22C55E) : QColor(0xF8FAFC);
            look.ink = selected ? QColor(Qt::white) : QColor(0x111936);
            look.radius = 12;
            // A word of 9 characters is drawn at 12.5, one of 10 at 10.5, to leave long words more
            // room in the square.
            look.textSize = word.size() < 10 ? 12.5 : 10.5;
            look.textWeight = 900;
            look.maxLines = 3;
            look.lift = selected ? 2 : 0;
            RaceSquareTile *cell = m.tiles.value(id);
            // A tile's texts are fixed when it is built, so another word under the same id needs a
            // new tile. The emptied order makes sure the new one gets its place in the grid.
            if (cell && (cell->text() != word || cell->sub() != asText(tile.value(QStringLiteral("sub"))))) {
                m.grid->removeWidget(cell);
                kit::dropWidget(cell);
                cell = nullptr;
                m.order.clear();
            }
            const bool fresh = !cell;
            bool changed = false;
            if (!cell) {
                cell = new RaceSquareTile(QStringLiteral("race-tile-") + QString::number(id), word,
                    asText(tile.value(QStringLiteral("sub"))), look, [this, id] { m_state->toggleTile(id); });
                cell->setHint(QSize(100, 100));
                cell->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Preferred);
                m.tiles.insert(id, cell);
                m.order.clear();
            } else if (!(cell->look() == look)) {
                // Ends a fade still running; where one is due, setChange below starts the next.
                cell->setLook(look);
                changed = true;
            }
            // Noted on every pass, for an unchanged tile as well. A fade is attached only to a
            // tile that is new or has just received another look, and only if the two noted looks
            // differ; an ordinary update of the board leaves the other tiles as they are.
            const auto change = m.changes.note(QString::number(id), look);
            if ((fresh || changed) && !(change.from == change.to)) {
                // Points into the page's memory, which is cleared field by field for a new board
                // but not replaced, so the tile can go on asking for its progress.
                const LookChanges<RaceTapTile::Look> *changes = &m.changes;
                cell->setChange(change.from, [changes, change] { return changes->progress(change); });
            }
        }
        // Runs after a shuffle, a solved group or a replaced tile. All tiles leave the layout
        // before any is added, as a tile must not be held in two cells; they remain children of
        // the panel meanwhile. Index 5 lands in row 1, column 1, and once four of 16 tiles are
        // gone the other 12 close up into three rows.
        if (m.order != ids) {
            for (RaceSquareTile *cell : std::as_const(m.tiles))
                m.grid->removeWidget(cell);
            for (qsizetype k = 0; k < ids.size(); ++k)
                m.grid->addWidget(m.tiles.value(ids.at(k)), int(k / 4), int(k % 4));
            m.order = ids;
        }
    }

    const std::optional<QString> feedback = m_state->feedback();
    if (feedback && !m.feedback) {
        m.feedback = kit::label(*feedback, 14, 900, wgAccentColor(b));
        m.feedback->setObjectName(QStringLiteral("raceFeedback"));
        m.feedback->setAlignment(Qt::AlignCenter);
        // Goes below the grid and above the buttons: with two cards and the panel, that is
        // position 4.
        m.column->insertWidget(int(1 + m.cards.size() + (m.panel ? 1 : 0)), m.feedback);
    } else if (feedback) {
        m.feedback->setText(*feedback);
    } else if (m.feedback) {
        kit::dropWidget(m.feedback);
        m.feedback = nullptr;
    }

    if (playing && !m.controls) {
        m.controls = new QWidget;
        auto *controls = new QVBoxLayout(m.controls);
        controls->setContentsMargins(0, 0, 0, 0);
        // The hint and the buttons share one widget, so they can be dropped together; the column's
        // spacing is repeated inside it to keep the gaps equal.
        controls->setSpacing(m.column->spacing());
        QLabel *hint = kit::label(textFor(QStringLiteral("match_race_pick")), 12.5, 600, pal.textSecondary);
        hint->setAlignment(Qt::AlignCenter);
        hint->setWordWrap(true);
        controls->addWidget(hint);
        auto *buttons = new QHBoxLayout;
        buttons->setSpacing(8);
        auto *shuffle = GameButton::slate(textFor(QStringLiteral("match_race_shuffle")), [this] { m_state->shuffle(); }, true);
        shuffle->setObjectName(QStringLiteral("raceShuffle"));
        auto *deselect = GameButton::slate(textFor(QStringLiteral("match_race_deselect")), [this] { m_state->deselect(); }, true);
        deselect->setObjectName(QStringLiteral("raceDeselect"));
        auto *submit = GameButton::green(textFor(QStringLiteral("match_race_submit")),
            [this] { startDetached(m_state->guess()); }, true, true);
        submit->setObjectName(QStringLiteral("raceSubmit"));
        buttons->addWidget(shuffle, 1);
        buttons->addWidget(deselect, 1);
        buttons->addWidget(submit, 1);
        controls->addLayout(buttons);
        m.deselect = deselect;
        m.submit = submit;
        // Added at the end; feedback that appears later is inserted above it by position.
        m.column->addWidget(m.controls);
    } else if (!playing && m.controls) {
        kit::dropWidget(m.controls);
        m.controls = nullptr;
        m.deselect = nullptr;
        m.submit = nullptr;
    }
    if (m.controls) {
        m.deselect->setEnabled(!m_state->selected().isEmpty());
        // A guess takes exactly four tiles, and a second one has to wait until the first is
        // answered.
        m.submit->setEnabled(m_state->selected().size() == 4 && !m_state->guessBusy());
    }
}

QWidget *RaceGamePage::buildPairs()
{
    const Palette &pal = appPalette();
    auto *board = new QWidget;
    QHBoxLayout *top = nullptr;
    QVBoxLayout *col = raceBoardColumn(board, QStringLiteral("racePairs"), m_state->raceTime(), top);
    QLabel *moves = darkPillLabel(textFor(QStringLiteral("match_race_moves")) + QStringLiteral(": ") + localizeDigits(m_state->moves()));
    moves->setObjectName(QStringLiteral("raceMoves"));
    top->addWidget(moves);

    // The cards carry only a pair's id and their side; the texts are looked up here by that id.
    QHash<qint64, QJsonObject> pairs;
    for (const QJsonObject &p : m_state->pairs())
        pairs.insert(asInt(p.value(QStringLiteral("pid"))), p);
    auto *panel = new QWidget;
    panel->setObjectName(QStringLiteral("racePairsGrid"));
    panel->setLayoutDirection(Qt::LeftToRight);
    auto *grid = new QGridLayout(panel);
    grid->setContentsMargins(0, 0, 0, 0);
    grid->setSpacing(8);
    const QList<QJsonObject> cards = m_state->cards();
    for (int i = 0; i < cards.size(); ++i) {
        const qint64 pid = asInt(cards.at(i).value(QStringLiteral("pid")));
        const QJsonObject pair = pairs.value(pid);
        const bool up = m_state->cardFaceUp(i);
        // Both cards of a pair share the id, so they turn green together.
        const bool matched = m_state->matchedPairs().contains(pid);
        const bool wordSide = asText(cards.at(i).value(QStringLiteral("side"))) == QLatin1String("w");
        RaceTapTile::Look look;
        look.radius = 12;
        look.maxLines = 3;
        look.textWeight = 900;
        // A card lying face down gets no text of its own, which also keeps the word out of the
        // accessible name the tile takes from its text.
        QString text = QStringLiteral("?");
        QString sub;
        if (up) {
            // The word side shows the word with its second line, the other side only the
            // translation.
            text = asText(pair.value(wordSide ? QStringLiteral("word") : QStringLiteral("tr")));
            sub = wordSide ? asText(pair.value(QStringLiteral("sub"))) : QString();
            look.fill = matched ? QColor(0x22C55E) : QColor(0xF8FAFC);
            look.ink = matched ? QColor(Qt::white) : QColor(0x111936);
            look.textSize = text.size() < 10 ? 12.5 : 10.5;
        } else {
            look.fill = QColor(0x8B5CF6);
            look.fillBottom = QColor(0x6D28D9);
            look.ink = QColor(Qt::white);
            look.textSize = 22;
        }
        // Upright cards: three wide for four high.
        class UprightTile : public RaceTapTile {
        public:
            using RaceTapTile::RaceTapTile;
            bool hasHeightForWidth() const override { return true; }
            // A card 90 wide becomes 120 high, the same shape as the hint below.
            int heightForWidth(int w) const override { return w * 4 / 3; }
        };
        // The tap passes the card's index and not the pair's id, which two cards have in common.
        auto *card = new UprightTile(QStringLiteral("race-card-") + QString::number(i), text, sub, look, [this, i] { m_state->tapCard(i); });
        card->setHint(QSize(90, 120));
        card->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Preferred);
        // The whole board is locked while the finish is being sent, after it failed and once a
        // result is there; the next rebuild makes new cards and decides again.
        card->setTappable(!m_state->finishBusy() && !m_state->finishFailed() && !m_state->result());
        grid->addWidget(card, i / 4, i % 4);
    }
    col->addWidget(panel);
    if (m_state->finishBusy()) {
        auto *spinner = new QProgressBar;
        spinner->setObjectName(QStringLiteral("racePairsSaving"));
        // An empty range makes the bar show ongoing activity without a percentage.
        spinner->setRange(0, 0);
        spinner->setTextVisible(false);
        spinner->setFixedSize(120, 6);
        col->addWidget(spinner, 0, Qt::AlignHCenter);
    }
    if (m_state->finishFailed()) {
        // The completed board stays; the finish is sent again with the same moves.
        const QColor ink = pal.text;
        auto *overlay = new QWidget;
        overlay->setObjectName(QStringLiteral("raceSaveError"));
        auto *ov = new QVBoxLayout(overlay);
        ov->setSpacing(8);
        ov->addWidget(new GameIcon(QStringLiteral("cloud_off"), ink, 40), 0, Qt::AlignHCenter);
        QLabel *message = kit::label(textFor(QStringLiteral("wg_saved_error")), 14, 700, ink);
        message->setWordWrap(true);
        message->setAlignment(Qt::AlignCenter);
        ov->addWidget(message);
        auto *retry = GameButton::green(textFor(QStringLiteral("retry")), [this] { startDetached(m_state->retryFinish()); }, false, true);
        retry->setObjectName(QStringLiteral("raceRetry"));
        ov->addWidget(retry, 0, Qt::AlignHCenter);
        auto *back = GameButton::slate(textFor(QStringLiteral("live_back")), [this] { closeScreen(); }, true);
        back->setObjectName(QStringLiteral("raceBack"));
        ov->addWidget(back, 0, Qt::AlignHCenter);
        col->addWidget(new WordGameCard(overlay, QColor(0xEF4444)));
    }
    return board;
}

QWidget *RaceGamePage::buildResult()
{
    const Palette &pal = appPalette();
    const QString kind = m_state->kind();
    // rebuild calls this only with a result present; the empty object merely satisfies the
    // optional.
    const RaceResult r = RaceResult::from(m_state->result().value_or(QJsonObject {}));
    const RaceVerdict verdict = raceVerdict(r, kind);
    auto *inner = new QWidget;
    auto *col = new QVBoxLayout(inner);
    col->setContentsMargins(0, 0, 0, 0);
    col->setSpacing(10);
    QLabel *sign = kit::label(verdict.sign, 40, 400, pal.text);
    sign->setObjectName(QStringLiteral("raceResultSign"));
    sign->setAlignment(Qt::AlignCenter);
    col->addWidget(sign);
    QLabel *message = kit::label(textFor(verdict.key), 16, 900, pal.text);
    message->setObjectName(QStringLiteral("raceResultMessage"));
    // Keeps the message key on the label, so the verdict can be read without comparing translated
    // text.
    message->setProperty("textKey", verdict.key);
    message->setAlignment(Qt::AlignCenter);
    message->setWordWrap(true);
    col->addWidget(message);
    auto *pills = new QWidget;
    auto *flow = new FlowLayout(pills, 8, 8);
    flow->setCentered(true);
    const QColor fill = kit::alpha(raceGameKindInfo(kind).color, 0.18);
    // The first pill shows what the game is decided by: the score for rain, the time for the other
    // kinds. The mistakes follow for every kind.
    const QString first = kind == QLatin1String("rain")
        ? textFor(QStringLiteral("match_race_score")) + QStringLiteral(": ") + localizeDigits(r.score)
        : textFor(QStringLiteral("match_race_time")) + QStringLiteral(": ") + gameTimeLabel(r.ms);
    QLabel *figure = resultPill(first, fill, pal.text);
    figure->setObjectName(QStringLiteral("raceResultFigure"));
    flow->addWidget(figure);
    QLabel *mistakes = resultPill(
        textFor(QStringLiteral("match_race_mistakes")) + QStringLiteral(": ") + localizeDigits(r.mistakes), fill, pal.text);
    mistakes->setObjectName(QStringLiteral("raceResultMistakes"));
    flow->addWidget(mistakes);
    col->addWidget(pills);
    auto *back = GameButton::green(textFor(QStringLiteral("match_race_back")), [this] { closeScreen(); }, true);
    back->setObjectName(QStringLiteral("raceResultBack"));
    col->addWidget(back);
    auto *card = new WordGameCard(inner, raceGameKindInfo(kind).color);
    card->setObjectName(QStringLiteral("raceResult"));
    return card;
}
