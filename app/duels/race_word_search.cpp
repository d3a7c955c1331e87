/*
 * Runs the board where words are found in a letter grid by tapping their two ends: a state object
 * keeps the grid, words, placements and mistakes, and a page draws them. The first tap sets an
 * anchor; a second one in a straight line with it is sent to the server, which says whether it is
 * a word. A hit adds a placement that colours its cells, and a miss flashes the tapped line for a
 * moment. The page is redrawn whole on the state's changed signal. Cells are matched through one
 * text key, "row:col", which the colours, the flash and the tiles share.
 */
#include "duels/race_word_search.h"

#include "api/api_errors.h"
#include "core/detached_task.h"
#include "duels/race_board_parts.h"
#include "duels/race_protocol.h"
#include "state/app_state.h"
#include "ui/kit/cards.h"
#include "ui/kit/press_controls.h"
#include "ui/learning/quiz_controls/game_delays.h"
#include "ui/learning/quiz_controls/word_game_look.h"
#include "ui/texts/text_lookup.h"
#include "ui/theme/palette.h"
#include "ui/values/digits.h"
#include "ui/values/json_values.h"

#include <QGridLayout>
#include <QHBoxLayout>
#include <QJsonArray>
#include <QLabel>
#include <QVBoxLayout>
#include <algorithm>

namespace {

// Cell fills: slate for words revealed at the end, plain for untouched cells, then the anchor and
// a wrong line; navy is the ink on the fills that are no word colour. Built from six hex digits,
// the colours are fully opaque.
const QColor kSearchSlate(0x94A3B8);
const QColor kSearchPlain(0xEEF0F7);
const QColor kSearchAnchor(0xFDE047);
const QColor kSearchFlash(0xFECACA);
const QColor kSearchNavy(0x111936);

// Gives 1, 0 or -1 by the sign of v: the step cellsBetween() takes along one axis.
int raceSign(int v)
{
    return (v > 0) - (v < 0);
}

} // namespace

// The longer of the two distances is the number of steps, and the signs give the direction. From
// (2,5) to (4,3) the distances are 2 and -2, so n is 2 and the cells are (2,5), (3,4), (4,3).
std::optional<QList<RaceCell>> cellsBetween(RaceCell first, RaceCell last)
{
    const int dr = last.row - first.row;
    const int dc = last.col - first.col;
    const int n = qMax(qAbs(dr), qAbs(dc));
    if (n == 0)
        return std::nullopt;
    // If both axes change they must change equally. From (0,0) to (1,2) the distances are 1 and 2,
    // so there is no line.
    if (dr != 0 && dc != 0 && qAbs(dr) != qAbs(dc))
        return std::nullopt;
    QList<RaceCell> cells;
    // Runs up to and including n, which gives n + 1 cells and so takes in the last one.
    for (int k = 0; k <= n; ++k)
        cells << RaceCell {first.row + raceSign(dr) * k, first.col + raceSign(dc) * k};
    return cells;
}

QColor raceWordColour(qint64 index)
{
    static const QColor colours[8] = {QColor(0xF59E0B), QColor(0x22C55E), QColor(0x3B82F6), QColor(0xEC4899),
        QColor(0x8B5CF6), QColor(0x14B8A6), QColor(0xEF4444), QColor(0x84CC16)};
    // In C++ the remainder of a negative number is negative or zero, so 8 is added and the
    // remainder taken again: -1 gives -1, then 7, the last colour. A plain index % 8 would read
    // before the array.
    return colours[((index % 8) + 8) % 8];
}

// Reads the game record, with the words already found in it, so a game in progress opens with its
// coloured cells.
RaceWordSearchPageState::RaceWordSearchPageState(QJsonObject game, int matchId, OnResult onResult, QWidget *screen, QObject *parent)
    : RaceBoardState(matchId, std::move(onResult), false, screen, parent)
{
    const QJsonArray rows = game.value(QStringLiteral("grid")).toArray();
    // The side is the record's size, held to the rows the grid holds, so no cell lies past its end.
    m_size = int(std::clamp<qint64>(asInt(game.value(QStringLiteral("size"))), 0, 40));
    for (const QJsonValue &row : rows) {
        QStringList cells;
        // A cell that is not a string goes through asText(), so each cell keeps its place in the
        // row and the columns do not shift.
        for (const QJsonValue &cell : row.toArray())
            cells << (cell.isString() ? cell.toString() : asText(cell));
        m_grid << cells;
    }
    // With a size of 0 the number of rows is used instead, again at most 40. This has to come
    // after the loop that fills m_grid.
    if (m_size == 0)
        m_size = int(qMin<qsizetype>(m_grid.size(), 40));
    m_words = asMapList(game.value(QStringLiteral("words")));
    m_found = asMapList(game.value(QStringLiteral("found")));
    m_mistakes = asInt(game.value(QStringLiteral("mistakes")));
}

// Gives an empty string outside the grid. The column is checked against its own row, so rows of
// unequal length are allowed and a short one shows blank tiles at its end.
QString RaceWordSearchPageState::letter(int row, int col) const
{
    if (row < 0 || row >= m_grid.size() || col < 0 || col >= m_grid.at(row).size())
        return QString();
    return m_grid.at(row).at(col);
}

// Walks each placement from its start cell: r 2, c 3, dr 0, dc 1 and len 3 colour "2:3", "2:4" and
// "2:5".
QHash<QString, QColor> RaceWordSearchPageState::cellColours() const
{
    QHash<QString, QColor> colours;
    auto paint = [&](const QList<QJsonObject> &placements, bool revealed) {
        for (const QJsonObject &p : placements) {
            const qint64 r = asInt(p.value(QStringLiteral("r"))), c = asInt(p.value(QStringLiteral("c")));
            const qint64 dr = std::clamp<qint64>(asInt(p.value(QStringLiteral("dr"))), -1, 1);
            const qint64 dc = std::clamp<qint64>(asInt(p.value(QStringLiteral("dc"))), -1, 1);
            // The length is held to the side of the grid, so a wrong number in a record cannot
            // make the loop below run long. Cells past the edge may still get a key, but the page
            // does not look those up.
            const qint64 len = std::clamp<qint64>(asInt(p.value(QStringLiteral("len"))), 0, m_size);
            const QColor colour = revealed ? kSearchSlate : raceWordColour(asInt(p.value(QStringLiteral("i"))));
            // The key must have the same form as RaceCell::text(), because the page looks colours
            // up by that text. insert() replaces an earlier colour, so the last placement over a
            // shared cell wins.
            for (qint64 k = 0; k < len; ++k)
                colours.insert(QString::number(r + k * dr) + QLatin1Char(':') + QString::number(c + k * dc), colour);
        }
    };
    paint(m_found, false);
    paint(m_reveal, true);
    return colours;
}

// Both loops run to the end so that the last match stays, with reveal after found. When nothing
// matches, *revealed is not written, so a caller must set it beforehand.
std::optional<QJsonObject> RaceWordSearchPageState::placementOf(qint64 index, bool *revealed) const
{
    std::optional<QJsonObject> last;
    for (const QJsonObject &p : m_found)
        if (asInt(p.value(QStringLiteral("i"))) == index) {
            last = p;
            if (revealed)
                *revealed = false;
        }
    for (const QJsonObject &p : m_reveal)
        if (asInt(p.value(QStringLiteral("i"))) == index) {
            last = p;
            if (revealed)
                *revealed = true;
        }
    return last;
}

// Handles both taps of a selection. m_anchor tells them apart: empty means this is the first
// letter, set means this tap closes the pair.
QCoro::Task<void> RaceWordSearchPageState::onCellTap(int row, int col)
{
    if (m_busy || m_finished || !live())
        co_return;
    hapticFeedback(HapticKind::selection);
    const RaceCell tapped {row, col};
    if (!m_anchor) {
        m_anchor = tapped;
        rebuild();
        co_return;
    }
    const std::optional<QList<RaceCell>> line = cellsBetween(*m_anchor, tapped);
    // A tap out of line with the anchor is no mistake and sends nothing; it becomes the new
    // anchor. With the anchor at (0,0), a tap on (1,2) moves it there. Tapping the anchor itself
    // also lands here and leaves it in place.
    if (!line) {
        m_anchor = tapped;
        rebuild();
        co_return;
    }
    // The start cell is copied before the anchor is cleared, since the request needs it. Clearing
    // before the wait means that the next pair starts afresh, even when no reply comes.
    const RaceCell from = *m_anchor;
    m_anchor.reset();
    QPointer<RaceWordSearchPageState> self(this);
    const std::optional<QJsonObject> reply = co_await request(QStringLiteral("find"),
        QJsonObject {{QStringLiteral("r1"), from.row}, {QStringLiteral("c1"), from.col}, {QStringLiteral("r2"), row},
            {QStringLiteral("c2"), col}},
        false);
    // The object may have been deleted or closed during the wait, so this check comes before
    // members are touched again.
    if (!self || !self->live())
        co_return;
    if (reply) {
        self->m_mistakes = asInt(reply->value(QStringLiteral("mistakes")));
        const QJsonValue word = reply->value(QStringLiteral("word"));
        // A hit needs both the correct flag and a word object; without a placement to draw, the
        // reply is treated as a miss. The mistake count above is the server's own and is not added
        // up here.
        if (reply->value(QStringLiteral("correct")).toBool(false) && word.isObject()) {
            hapticFeedback(HapticKind::success);
            self->m_found << word.toObject();
        } else {
            hapticFeedback(HapticKind::miss);
            // Cells of an earlier miss are dropped first, so that only the latest wrong line is
            // lit.
            self->m_flash.clear();
            for (const RaceCell &cell : *line)
                self->m_flash.insert(cell.text());
            // Each miss gets its own number, so an old timer cannot end a newer flash. If miss 4
            // is followed by miss 5 before its delay is over, timer 4 finds 5 in m_flashSerial and
            // leaves the new cells lit.
            const quint64 serial = ++self->m_flashSerial;
            // The lambda keeps its own copies of self and serial, because this coroutine may have
            // ended before it runs.
            games::afterDelay(self, 600, [self, serial] {
                if (!self || !self->live() || serial != self->m_flashSerial)
                    return;
                self->m_flash.clear();
                self->rebuild();
            });
        }
        self->rebuild();
        if (reply->value(QStringLiteral("done")).toBool(false))
            self->finishFromReply(*reply);
    }
    // finishFromReply() hands the result to outside code, which may close or delete this object,
    // so it is checked again before the request is ended.
    if (self && self->live())
        self->endRequest();
}

// Ends the game from a reply. The placements to reveal, the finished flag and the cleared anchor
// are all set before the redraw, which then shows the remaining words in slate and no yellow cell.
// A flash still running is left to its own timer.
void RaceWordSearchPageState::finishFromReply(const QJsonObject &reply)
{
    m_reveal = asMapList(reply.value(QStringLiteral("reveal")));
    m_finished = true;
    m_anchor.reset();
    rebuild();
    handOnResult(reply);
}

// ---------------------------------------------------------------- page

RaceWordSearchPage::RaceWordSearchPage(QJsonObject game, int matchId, std::function<double()> raceTime,
                                       RaceWordSearchPageState::OnResult onResult, QWidget *parent)
    : RaceBoardPage(std::move(raceTime), parent)
    , m_state(new RaceWordSearchPageState(std::move(game), matchId, std::move(onResult), this, this))
{
    setObjectName(QStringLiteral("raceWordSearchPage"));
    connect(m_state, &RaceWordSearchPageState::changed, this, &RaceWordSearchPage::rebuild);
    rebuild();
}

// Closes the state while it still exists, as child objects are deleted after this body; a reply or
// flash timer that comes later then does nothing.
RaceWordSearchPage::~RaceWordSearchPage()
{
    m_state->close();
}

// Draws everything anew from the state: header, grid, hint, word list and the button to give up.
void RaceWordSearchPage::rebuild()
{
    QVBoxLayout *col = newBody();
    const Palette &pal = appPalette();
    const ThemeBrightness b = themeBrightness();

    auto *header = new QHBoxLayout;
    header->addWidget(timePill(QStringLiteral("searchTimePill")));
    header->addStretch();
    // With 2 of 6 words found and 1 mistake the pill holds 2/6 and then 1, each after its own text
    // and with digits in the form localizeDigits() gives.
    const QString progress = textFor(QStringLiteral("match_race_found")) + QStringLiteral(": ")
        + localizeDigits(m_state->found().size()) + QStringLiteral("/") + localizeDigits(m_state->words().size())
        + QStringLiteral(" · ") + textFor(QStringLiteral("match_race_mistakes")) + QStringLiteral(": ")
        + localizeDigits(m_state->mistakes());
    QLabel *progressPill = darkPillLabel(progress);
    progressPill->setObjectName(QStringLiteral("searchProgressPill"));
    header->addWidget(progressPill);
    col->addLayout(header);

    // The grid reads left to right whatever the screen's direction.
    auto *gridHost = new QWidget;
    gridHost->setObjectName(QStringLiteral("searchGrid"));
    gridHost->setLayoutDirection(Qt::LeftToRight);
    gridHost->setAttribute(Qt::WA_StyledBackground);
    // The selector names this one widget, so the background and corners are not passed on to the
    // tiles inside. HexArgb keeps the colour's alpha, which the default form of name() would drop.
    gridHost->setStyleSheet(QStringLiteral("QWidget#searchGrid{background:%1;border-radius:16px;}")
                                .arg(wgCardColor(b, QColor(255, 255, 255, 34)).name(QColor::HexArgb)));
    auto *grid = new QGridLayout(gridHost);
    grid->setContentsMargins(8, 8, 8, 8);
    grid->setSpacing(4);
    // Fetched once before the loops, since each call builds the whole map again; the side can be
    // 40, which makes 1600 cells.
    const QHash<QString, QColor> colours = m_state->cellColours();
    const int n = m_state->size();
    for (int r = 0; r < n; ++r) {
        for (int c = 0; c < n; ++c) {
            const RaceCell cell {r, c};
            const QString key = cell.text();
            RaceTapTile::Look look;
            look.radius = 7;
            // A side of 8 still gets size 15; from 9 on the letters shrink to 12.
            look.textSize = n > 8 ? 12 : 15;
            look.textWeight = 800;
            bool onColour = false;
            // The order is the priority: a wrong line covers the anchor, and the anchor covers a
            // word's colour. A cell of a found word therefore still reacts visibly, and gets its
            // colour back afterwards.
            if (m_state->flashCells().contains(key)) {
                look.fill = kSearchFlash;
            } else if (m_state->anchor() && *m_state->anchor() == cell) {
                look.fill = kSearchAnchor;
            } else if (colours.contains(key)) {
                look.fill = colours.value(key);
                onColour = true;
            } else {
                look.fill = kSearchPlain;
            }
            look.ink = onColour ? QColor(Qt::white) : kSearchNavy;
            // Row and column are captured by value, so each tile reports its own cell.
            auto *tile = new RaceSquareTile(QStringLiteral("search-cell-") + key, m_state->letter(r, c), QString(), look,
                [this, r, c] { startDetached(m_state->onCellTap(r, c)); });
            tile->setHint(QSize(34, 34));
            tile->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Preferred);
            tile->setTappable(!m_state->busy() && !m_state->finished());
            grid->addWidget(tile, r, c);
        }
    }
    col->addWidget(gridHost);

    if (!m_state->finished()) {
        // The board takes two taps (first letter, last letter), not a drag.
        QLabel *hint = kit::label(uiText("روی حرف اول و بعد روی حرف آخر یک واژه بزن", "Tap the first letter of a word, then its last letter",
                                      "Tippe auf den ersten Buchstaben eines Worts, dann auf den letzten"),
            12.5, 600, pal.textSecondary);
        hint->setObjectName(QStringLiteral("raceSearchHint"));
        hint->setAlignment(Qt::AlignCenter);
        hint->setWordWrap(true);
        col->addWidget(hint);
    }

    auto *list = new QWidget;
    list->setObjectName(QStringLiteral("searchWords"));
    // The list reads left to right like the grid it belongs to.
    list->setLayoutDirection(Qt::LeftToRight);
    auto *words = new QGridLayout(list);
    words->setContentsMargins(0, 0, 0, 0);
    words->setSpacing(8);
    int k = 0;
    for (const QJsonObject &w : m_state->words()) {
        const qint64 index = asInt(w.value(QStringLiteral("i")));
        // Must start as false, because placementOf() leaves it alone for a word without a
        // placement.
        bool revealed = false;
        const std::optional<QJsonObject> placement = m_state->placementOf(index, &revealed);
        auto *tile = new QWidget;
        tile->setObjectName(QStringLiteral("search-word-") + QString::number(index));
        auto *tileCol = new QVBoxLayout(tile);
        // A placed word has a left margin of 10 instead of 13, as its tile also gets the 4px
        // coloured edge set below.
        tileCol->setContentsMargins(placement ? 10 : 13, 6, 10, 6);
        tileCol->setSpacing(2);
        QLabel *clue = kit::label(asText(w.value(QStringLiteral("tr"))), 12, 700, pal.text);
        clue->setObjectName(QStringLiteral("clue"));
        clue->setMinimumWidth(10);
        // The label's own width is ignored, so a long clue cannot widen its column; the minimum
        // set above keeps it from shrinking to nothing.
        clue->setSizePolicy(QSizePolicy::Ignored, QSizePolicy::Preferred);
        tileCol->addWidget(clue);
        QString shape;
        if (placement) {
            shape = asText(placement->value(QStringLiteral("word")));
        } else {
            QStringList blanks;
            // A word not yet placed shows one underscore per letter: a length of 4 gives "_ _ _
            // _". A negative length gives none, and more than 40 are not drawn.
            for (qint64 j = 0; j < std::clamp<qint64>(asInt(w.value(QStringLiteral("len"))), 0, 40); ++j)
                blanks << QStringLiteral("_");
            shape = blanks.join(QLatin1Char(' '));
        }
        QLabel *word = kit::label(shape, 12.5, 800, placement ? pal.text : pal.textMuted);
        word->setObjectName(QStringLiteral("word"));
        word->setLayoutDirection(Qt::LeftToRight);
        word->setAlignment(Qt::AlignLeft | Qt::AlignVCenter);
        tileCol->addWidget(word);
        const QColor edge = placement ? (revealed ? kSearchSlate : raceWordColour(index)) : QColor(Qt::transparent);
        // The border on the tile's left side, in the word's colour.
        tile->setLayoutDirection(Qt::LeftToRight);
        // The selector is built from the object name, so the name must be set before this line.
        // Without a placement the edge is 0px wide and transparent.
        tile->setStyleSheet(QStringLiteral("QWidget#%1{background:%2;border-radius:10px;border-left:%3px solid %4;}")
                                .arg(tile->objectName(), wgCardColor(b, QColor(255, 255, 255, 20)).name(QColor::HexArgb),
                                    placement ? QStringLiteral("4") : QStringLiteral("0"), edge.name(QColor::HexArgb)));
        tile->setAttribute(Qt::WA_StyledBackground);
        // The tile is forced left to right for its edge, so the clue is given the page's own
        // direction back; otherwise a clue in a right-to-left language would inherit the wrong
        // one.
        clue->setLayoutDirection(layoutDirection());
        // Two tiles to a row: the fourth word has k 3 and goes to row 1, column 1.
        words->addWidget(tile, k / 2, k % 2);
        ++k;
    }
    col->addWidget(list);

    // A finished game has nothing to give up, so the button is left out; during a request it is
    // shown but disabled.
    if (!m_state->finished()) {
        auto *giveUp = new RaceGiveUpButton([this] { startDetached(m_state->giveUp()); });
        giveUp->setEnabled(!m_state->busy());
        col->addWidget(giveUp, 0, Qt::AlignHCenter);
    }
}
