// The word-search play screen: the grid, the word chips, the last find, rules and the result.
#include "games/word_search_page.h"

#include "state/app_state.h"
#include "core/detached_task.h"
#include "games/game_widgets.h"
#include "games/word_game_views.h"
#include "ui/kit/cards.h"
#include "ui/kit/flow_layout.h"
#include "ui/kit/kit_style.h"
#include "ui/kit/overlays.h"
#include "ui/kit/press_controls.h"
#include "ui/painters/arcade.h"
#include "ui/texts/text_lookup.h"
#include "ui/theme/palette.h"
#include "ui/values/digits.h"
#include "ui/ui_language.h"
#include "ui/values/json_values.h"

#include <QGraphicsOpacityEffect>
#include <QHBoxLayout>
#include <QLabel>
#include <QLinearGradient>
#include <QMouseEvent>
#include <QPainter>
#include <QTimer>
#include <QVBoxLayout>
#include <QVariantAnimation>
#include <algorithm>
#include <cmath>

namespace {

// Draws the word-search play screen and passes pointer and button input on to a
// WordSearchPageState, which holds the game itself. On the state's changed signal the page picks a
// body by phase: a get-ready view, the play body built anew from the state's current values, or a
// result view that is kept and updated. Two narrower signals bypass that: pathChanged repaints the
// grid and clockChanged moves the time bar. The game is started from showEvent rather than the
// constructor, and leaving the screen closes the state before the page is taken off its stack.
QLabel *plain(const QString &text, qreal size, int weight, const QColor &colour)
{
    QLabel *l = kit::label(text, size, weight, colour);
    // QLabel's default format guesses whether a string is rich text; fixing it to plain text shows
    // dealt words and translations literally even if they contain tag-like characters.
    l->setTextFormat(Qt::PlainText);
    return l;
}

// The progress bar of the top bar: found words, or the time left in time mode.
class SearchProgress : public QWidget {
public:
    SearchProgress(qreal fraction, QColor accent, bool urgent)
        : m_fraction(std::clamp(fraction, 0.0, 1.0))
        , m_accent(accent)
        , m_urgent(urgent)
    {
        setObjectName(QStringLiteral("wsProgress"));
        setFixedHeight(16);
        setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
    }
    void setFraction(qreal fraction, bool urgent)
    {
        fraction = std::clamp(fraction, 0.0, 1.0);
        // An unchanged value asks for no repaint, which keeps repeated clock signals cheap.
        if (fraction == m_fraction && urgent == m_urgent)
            return;
        m_fraction = fraction;
        m_urgent = urgent;
        update();
    }
    qreal fraction() const { return m_fraction; }

protected:
    void paintEvent(QPaintEvent *) override
    {
        QPainter p(this);
        p.setRenderHint(QPainter::Antialiasing);
        p.setPen(Qt::NoPen);
        p.setBrush(QColor(0, 0, 0, 70));
        const QRectF track = QRectF(rect());
        // The radius of 8 is half the fixed height of 16, so the ends are full half circles.
        p.drawRoundedRect(track, 8, 8);
        if (m_fraction <= 0)
            return;
        QRectF fill = track;
        // On a 200 px track a fraction of 0.25 gives a 50 px fill starting at 0; in a
        // right-to-left layout moveRight then shifts it, width unchanged, to start at 150.
        fill.setWidth(track.width() * m_fraction);
        // The bar runs from where reading starts: from the right in Persian.
        if (layoutDirection() == Qt::RightToLeft)
            fill.moveRight(track.right());
        QLinearGradient g(fill.topLeft(), fill.bottomLeft());
        g.setColorAt(0, m_urgent ? QColor(0xFDA4AF) : m_accent);
        g.setColorAt(1, m_urgent ? QColor(0xE11D48) : kit::alpha(m_accent, 0.8));
        p.setBrush(g);
        p.drawRoundedRect(fill, 8, 8);
    }

private:
    qreal m_fraction;
    QColor m_accent;
    bool m_urgent;
};

// A square 40 × 40 button with an icon.
QWidget *squareButton(const QString &name, const QString &icon, const QColor &colour, std::function<void()> onTap)
{
    auto *box = new QWidget;
    box->setObjectName(QStringLiteral("wsSquare"));
    box->setFixedSize(40, 40);
    // The id selector confines the background and radius to this box; a bare declaration would
    // also apply to the icon inside it.
    box->setStyleSheet(QStringLiteral("#wsSquare{background:rgba(127,127,127,60);border-radius:12px;}"));
    auto *lay = new QVBoxLayout(box);
    // Margins of 8 on each side of the 40 px box leave exactly the 24 px the icon is made for.
    lay->setContentsMargins(8, 8, 8, 8);
    lay->addWidget(new GameIcon(icon, colour, 24));
    auto *tap = new PressScale(box, std::move(onTap));
    // The caller's name goes on the outer press wrapper that is returned, while the inner box
    // keeps the one shared name its style sheet selects.
    tap->setObjectName(name);
    return tap;
}

} // namespace

// --- Logo ---

WordSearchLogo::WordSearchLogo(QWidget *parent)
    : QWidget(parent)
{
    setObjectName(QStringLiteral("wordSearchLogo"));
    setFixedSize(112, 112);
    // Lets clicks on the logo reach whatever lies beneath it.
    setAttribute(Qt::WA_TransparentForMouseEvents);
}

void WordSearchLogo::paintEvent(QPaintEvent *)
{
    QPainter p(this);
    p.setRenderHint(QPainter::Antialiasing);
    const QString text = letters();
    for (int i = 0; i < 16; ++i) {
        // Tiles are 24 px on a 28 px pitch, so four fill the fixed 112 px with a 4 px gap after
        // each. For i = 6 the column is 2 and the row 1, which puts the tile at (56, 28), in the
        // gold row, with the letter E.
        const QRectF tile((i % 4) * 28.0, (i / 4) * 28.0, 24, 24);
        const bool gold = i / 4 == 1;
        p.setPen(Qt::NoPen);
        p.setBrush(gold ? QColor(0xB45309) : QColor(0x7DD3FC));
        // The same shape 2 px lower is painted first, so just its bottom edge shows below the
        // tile; the last row ends at 84 + 24 + 2 = 110, still inside the widget.
        p.drawRoundedRect(tile.translated(0, 2), 6, 6);
        QLinearGradient g(tile.topLeft(), tile.bottomLeft());
        g.setColorAt(0, gold ? QColor(0xFDE047) : QColor(Qt::white));
        g.setColorAt(1, gold ? QColor(0xF59E0B) : QColor(0xDBEAFE));
        p.setBrush(g);
        p.drawRoundedRect(tile, 6, 6);
        QFont f = kit::font(8.5, 900);
        // A pixel size replaces the size given to kit::font, so the letters fit the fixed 24 px
        // tiles whatever the screen's DPI.
        f.setPixelSize(11);
        p.setFont(f);
        p.setPen(gold ? QColor(0x7C2D12) : QColor(0x111936));
        p.drawText(tile, Qt::AlignCenter, text.mid(i, 1));
    }
}

// --- Grid ---

WordSearchGrid::WordSearchGrid(WordSearchPageState *state, QWidget *parent)
    : QWidget(parent)
    , m_state(state)
{
    setObjectName(QStringLiteral("wordSearchGrid"));
    setLayoutDirection(Qt::LeftToRight);
    setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Expanding);
    setMinimumSize(240, 240);
    // QWidget::update is overloaded, and qOverload<> selects the version without arguments that a
    // signal without arguments can call.
    connect(state, &WordSearchPageState::pathChanged, this, qOverload<>(&QWidget::update));
    // Remembers the wrong flag as of the previous changed signal, so the shake starts when the
    // flag turns from false to true and not again on further signals while it stays true. It lives
    // on the heap because two lambdas share it beyond this constructor.
    bool *wasWrong = new bool(false);
    connect(state, &WordSearchPageState::changed, this, [this, wasWrong] {
        if (m_state->wrong() && !*wasWrong && !kit::animationsOff()) {
            auto *anim = new QVariantAnimation(this);
            anim->setStartValue(1.0);
            anim->setEndValue(0.0);
            anim->setDuration(350);
            connect(anim, &QVariantAnimation::valueChanged, this, [this](const QVariant &v) {
                const qreal t = v.toReal();
                // As t falls from 1 to 0 the sine runs through three full swings while the
                // amplitude shrinks from 6 px. At t = 0.75 the offset is 4.5 × sin(4.5π) = 4.5 px,
                // and at both ends the sine is 0, so the board starts and stops at its resting
                // place.
                m_shake = 6 * t * std::sin(6 * M_PI * t);
                update();
            });
            anim->start(QAbstractAnimation::DeleteWhenStopped);
        }
        *wasWrong = m_state->wrong();
        update();
    });
    // Frees the flag together with the grid. The connection has no receiver object, so it stays in
    // force until the sender itself emits destroyed.
    connect(this, &QObject::destroyed, [wasWrong] { delete wasWrong; });
}

QRectF WordSearchGrid::square() const
{
    const qreal side = std::min(width(), height());
    // The largest centred square: a 500 × 420 widget gives a side of 420 starting at x = 40, y =
    // 0. Painting and pointer handling both use it, so they must keep agreeing on it.
    return QRectF((width() - side) / 2.0, (height() - side) / 2.0, side, side);
}

void WordSearchGrid::paintEvent(QPaintEvent *)
{
    QPainter p(this);
    p.setRenderHint(QPainter::Antialiasing);
    // The shake moves what is painted and nothing else; the mouse handlers take the unshifted
    // square, so the cell under the pointer does not swing along.
    const QRectF sq = square().translated(m_shake, 0);
    // At least 1, because the cell side is a division by n.
    const int n = std::max(1, m_state->size());
    const qreal s = sq.width() / n;
    const QHash<SearchCell, int> found = m_state->foundCellColours();
    // Copied into a set because each tile asks whether it is on the path.
    QSet<SearchCell> onPath;
    for (const SearchCell &c : m_state->path())
        onPath.insert(c);
    const std::optional<SearchCell> hint = m_state->hintCell();
    const bool zh = AppState::instance().currentLearnLang() == LearnLang::zh;
    QFont font = kit::font(10, 900);
    // The letter size follows the cell: at 40 px a cell gets 20 px letters, or 24 px for zh. The
    // floor of 6 keeps the size valid when cells become tiny, as setPixelSize needs a positive
    // value.
    font.setPixelSize(std::max(6, int((zh ? 0.62 : 0.52) * s)));
    p.setFont(font);
    const QList<QColor> &palette = foundWordPalette();
    const QList<QStringList> &cells = m_state->cells();
    // Bounded by the nominal size and by the rows actually held, so an empty board or a short row
    // paints fewer tiles instead of indexing past the end.
    for (int r = 0; r < n && r < cells.size(); ++r) {
        for (int c = 0; c < n && c < cells[r].size(); ++c) {
            // The height gives up half a pixel more than the width: the tile ends 2 px above the
            // cell's lower edge, and the shadow, drawn 2 px lower, ends exactly on it.
            const QRectF tile(sq.left() + c * s + 1.5, sq.top() + r * s + 1.5, s - 3, s - 3.5);
            const SearchCell cell { r, c };
            QColor top(Qt::white), bottom(0xDBEAFE), shadow(0x7DD3FC), ink(0x111936);
            // Found is tested before the path, so a swipe crossing a found word leaves that word's
            // colours in place.
            if (found.contains(cell)) {
                // The modulo starts the palette over when there are more finds than colours: with
                // ten colours, index 10 takes the first again.
                const QColor col = palette.at(found.value(cell) % palette.size());
                top = col;
                bottom = kit::alpha(col, 0.8);
                shadow = kit::alpha(col, 0.55);
                ink = Qt::white;
            } else if (onPath.contains(cell)) {
                top = QColor(0x14B8A6);
                bottom = QColor(0x0F766E);
                shadow = QColor(0x134E4A);
                ink = Qt::white;
            }
            const qreal radius = 0.22 * s;
            // The previous tile left the text pen set; without this reset the glow and the shadow
            // would get an outline.
            p.setPen(Qt::NoPen);
            if (hint && *hint == cell) {
                p.setBrush(QColor(253, 224, 71, 110));
                // The hint's glow reaches 4 px beyond the tile and must be painted before it, or
                // it would tint the letter's background.
                p.drawRoundedRect(tile.adjusted(-4, -4, 4, 4), radius + 4, radius + 4);
            }
            p.setBrush(shadow);
            p.drawRoundedRect(tile.translated(0, 2), radius, radius);
            QLinearGradient g(tile.topLeft(), tile.bottomLeft());
            g.setColorAt(0, top);
            g.setColorAt(1, bottom);
            p.setBrush(g);
            if (hint && *hint == cell)
                p.setPen(QPen(QColor(0xFDE047), 3));
            p.drawRoundedRect(tile, radius, radius);
            p.setPen(ink);
            p.drawText(tile, Qt::AlignCenter, cells[r][c]);
        }
    }
}

void WordSearchGrid::mousePressEvent(QMouseEvent *e)
{
    const QRectF sq = square();
    // The position is made relative to the square and sent with its side, so the state needs no
    // widget geometry. A press in the margin beside the square gives coordinates below 0 or beyond
    // the side.
    m_state->onSwipeStart(e->position() - sq.topLeft(), sq.width());
}

void WordSearchGrid::mouseMoveEvent(QMouseEvent *e)
{
    const QRectF sq = square();
    // Mouse tracking is left off, so moves arrive while a button is held. Qt keeps sending them to
    // the pressed widget even when the pointer leaves it.
    m_state->onSwipeUpdate(e->position() - sq.topLeft(), sq.width());
}

void WordSearchGrid::mouseReleaseEvent(QMouseEvent *)
{
    // Also reached when the button is let go outside the grid, so a drag that runs off the board
    // still ends the swipe.
    m_state->onSwipeEnd();
}

// --- Page ---

WordSearchPage::WordSearchPage(QString mode, QString level, int size, QWidget *parent)
    : QWidget(parent)
    , m_state(new WordSearchPageState(std::move(mode), std::move(level), size, this, this))
{
    setObjectName(QStringLiteral("wordSearchPage"));
    new ArcadeBackground(wordSearchModeStyle(m_state->mode()).face, this);
    m_layout = new QVBoxLayout(this);
    m_layout->setContentsMargins(0, 0, 0, 0);
    connect(m_state, &WordSearchPageState::changed, this, &WordSearchPage::rebuild);
    connect(m_state, &WordSearchPageState::closeRequested, this, &WordSearchPage::closeScreen);
    connect(m_state, &WordSearchPageState::clockChanged, this, [this] {
        // The cast holds because buildPlay stores nothing but a SearchProgress or null here. The
        // QPointer clears itself when the bar is deleted with its body, so a late clock signal
        // does nothing.
        if (auto *bar = static_cast<SearchProgress *>(m_progress.data()))
            bar->setFraction(m_state->timeFraction(), m_state->timeFraction() < 0.25);
    });
    // The state begins in "loading" while m_shown is still empty, so this first call puts up the
    // get-ready view before any deal is asked for.
    rebuild();
}

WordSearchPage::~WordSearchPage()
{
    // A page left through closeScreen and destroyed afterwards calls close() twice, so that method
    // has to tolerate a repeated call.
    m_state->close();
}

void WordSearchPage::closeScreen()
{
    m_state->close();
    // Without an enclosing stack the game is still closed, and the page simply stays where it is.
    if (PageStack *stack = PageStack::of(this))
        stack->closePage(this);
}

void WordSearchPage::showEvent(QShowEvent *event)
{
    QWidget::showEvent(event);
    auto *state = m_state;
    // Qt sends a show event each time the page becomes visible, so started() is handed over along
    // with start() to tell a game already begun from a new one.
    games::startAfterFirstFrame(this, [state] { return state->started(); }, [state] { return state->start(); });
}

void WordSearchPage::paintEvent(QPaintEvent *)
{
    QPainter p(this);
    p.fillRect(rect(), wgBackgroundColor(themeBrightness()));
}

void WordSearchPage::showRules()
{
    auto *content = new QWidget;
    content->setObjectName(QStringLiteral("wsRules"));
    auto *col = new QVBoxLayout(content);
    col->setContentsMargins(0, 0, 0, 0);
    col->setSpacing(12);
    const Palette &pal = appPalette();
    col->addWidget(plain(textFor(QStringLiteral("search_rules")), 18, 900, pal.text), 0, Qt::AlignHCenter);
    struct Row {
        const char *icon;
        QColor colour;
        const char *key;
    };
    // One row per rule: the colour is used in full for the icon and at 0.18 for the tile behind
    // it, and the key is looked up in the UI texts. A further rule needs just a row here and its
    // text.
    const Row rows[] = { { "search", QColor(0x5EEAD4), "search_rules_goal" }, { "swap_horiz", QColor(0x60A5FA), "search_rules_dirs" },
        { "block", QColor(0xFB7185), "search_rules_nodiag" }, { "swipe", QColor(0xC084FC), "search_rules_swipe" },
        { "lightbulb", QColor(0xFDE047), "search_rules_hint" } };
    for (const Row &row : rows) {
        auto *line = new QHBoxLayout;
        line->setSpacing(10);
        auto *tile = new QWidget;
        tile->setObjectName(QStringLiteral("wsRuleIcon"));
        tile->setFixedSize(36, 36);
        // HexArgb writes the alpha into the colour string; the default name() drops it and the
        // tile would come out opaque.
        tile->setStyleSheet(QStringLiteral("#wsRuleIcon{background:%1;border-radius:10px;}").arg(kit::alpha(row.colour, 0.18).name(QColor::HexArgb)));
        auto *tl = new QVBoxLayout(tile);
        tl->setContentsMargins(7, 7, 7, 7);
        tl->addWidget(new GameIcon(QLatin1String(row.icon), row.colour, 22));
        line->addWidget(tile, 0, Qt::AlignTop);
        QLabel *text = plain(textFor(QLatin1String(row.key)), 13, 600, pal.text);
        text->setWordWrap(true);
        line->addWidget(text, 1);
        col->addLayout(line);
    }
    // The overlay is placed on the whole window, so it covers more than this page where the page
    // fills just part of it.
    QWidget *host = window();
    auto *overlay = new ModalOverlay(host, content);
    // The button comes after the overlay because its handler needs the overlay's pointer; it is
    // then added to the content the overlay already holds.
    auto *ok = GameButton::green(textFor(QStringLiteral("ok")), [overlay] { overlay->finish(); }, true);
    ok->setObjectName(QStringLiteral("wsRulesOk"));
    col->addWidget(ok);
    // The overlay is passed as a parameter and not captured: parameters are copied into the
    // coroutine's frame, while captures live in the lambda object, a temporary that is gone once
    // this statement ends.
    startDetached([](ModalOverlay *o) -> QCoro::Task<void> { co_await runModal(o); }(overlay));
}

void WordSearchPage::rebuild()
{
    const QString phase = m_state->phase();
    const WordGameMode style = wordSearchModeStyle(m_state->mode());
    if (phase == QLatin1String("saving") || phase == QLatin1String("done")) {
        // "saving" and "done" share one view, built on the first of them to arrive. Later signals
        // skip this block and just update that view below.
        if (m_shown != QLatin1String("result")) {
            m_shown = QStringLiteral("result");
            // The grid belongs to the body about to be replaced, so the pointer is dropped first
            // and grid() gives null from here on.
            m_grid = nullptr;
            WordGameResultArgs args;
            args.accent = style.face;
            args.title = textFor(m_state->finishReason() == QLatin1String("time") ? QStringLiteral("wg_time_up") : QStringLiteral("wg_done_title"));
            args.shownStars = m_state->shownStars();
            args.daily = m_state->mode() == QLatin1String("daily");
            // The statistics are built by a function the view may call later, so it guards against
            // a state that is gone by then. Each call makes new labels.
            QPointer<WordSearchPageState> st(m_state);
            args.stats = [st]() -> QList<QWidget *> {
                if (!st)
                    return {};
                QList<QWidget *> out { darkPillLabel(textFor(QStringLiteral("search_words")) + QStringLiteral(": ") + localizeDigits(st->foundCount())) };
                // Time mode shows the word count alone, since its length is set by the limit; the
                // other modes add the elapsed time and, if any were used, the hints.
                if (st->mode() != QLatin1String("time")) {
                    out << darkPillLabel(textFor(QStringLiteral("search_time")) + QStringLiteral(": ") + gameTimeLabel(st->elapsed()));
                    if (st->hintsUsed() > 0)
                        out << darkPillLabel(textFor(QStringLiteral("search_hints_used")) + QStringLiteral(": ") + localizeDigits(st->hintsUsed()));
                }
                return out;
            };
            args.missedWords = m_state->missedWords();
            // Takes the first 40 words in deal order, or all of them when there are fewer.
            args.allWords = m_state->dealtWords().mid(0, 40);
            args.onLobby = [this] { closeScreen(); };
            args.onPlayAgain = [this] { startDetached(m_state->start()); };
            m_resultView = new WordGameResultView(args);
            games::replaceBody(m_layout, m_body, m_resultView);
        }
        // While saving there is no result to show yet. If one is missing even when done, the view
        // gets an object with 0 stars.
        if (phase == QLatin1String("done"))
            m_resultView->setResult(m_state->result().value_or(QJsonObject { { QStringLiteral("stars"), 0 } }));
        // Outside the guard above on purpose of the running count: each changed signal passes on
        // the current number of stars.
        m_resultView->setShownStars(m_state->shownStars());
        return;
    }
    // Cleared before any other body goes in, because the old result view leaves with the body it
    // formed.
    m_resultView = nullptr;
    if (phase == QLatin1String("loading")) {
        // Further signals during loading keep the get-ready view already on screen.
        if (m_shown != phase) {
            m_shown = phase;
            m_grid = nullptr;
            games::replaceBody(m_layout, m_body, new WordGameGetReady(style.face));
        }
        return;
    }
    // Each other phase, "between" included, gets a new body on each changed signal. Storing the
    // phase also makes the next finish differ from "result", so a second game gets its own result
    // view. A swipe must not come through here: it would replace the grid under the pointer in
    // mid-drag.
    m_shown = phase;
    games::replaceBody(m_layout, m_body, buildPlay());
}

// Builds the play body from the state as it stands and returns it without a parent; rebuild passes
// it straight on to be placed in the layout. It also resets m_grid and m_progress to the new
// widgets, so calling it without showing the result would leave them pointing at the wrong ones.
QWidget *WordSearchPage::buildPlay()
{
    WordSearchPageState *s = m_state;
    const WordGameMode style = wordSearchModeStyle(s->mode());
    const ThemeBrightness b = themeBrightness();
    const bool light = b == ThemeBrightness::light;
    const QColor ink = light ? QColor(0x1F1B4D) : QColor(Qt::white);
    auto *page = new QWidget;
    auto *outer = new QHBoxLayout(page);
    outer->setContentsMargins(16, 10, 16, 12);
    outer->addStretch(1);
    auto *column = new QWidget;
    column->setMaximumWidth(480);
    // The page width less the two 16 px margins, held between 300 and 480: 400 gives 368, 1000
    // gives 480 and 320 gives 300. It is worked out when the body is built and not on a resize.
    column->setMinimumWidth(std::min(480, std::max(300, width() - 32)));
    // The weight of 100 against 1 on each side gives the column nearly all the width until it
    // reaches 480; the stretches then share the rest and centre it.
    outer->addWidget(column, 100);
    outer->addStretch(1);
    auto *col = new QVBoxLayout(column);
    col->setContentsMargins(0, 0, 0, 0);
    col->setSpacing(10);

    auto *top = new QHBoxLayout;
    top->setSpacing(8);
    top->addWidget(squareButton(QStringLiteral("wsClose"), QStringLiteral("close"), ink, [this] { closeScreen(); }));
    const bool timed = s->mode() == QLatin1String("time");
    // Without words the share is 0 instead of a division by zero. The cast keeps the fraction: 3
    // of 12 found gives 0.25, where integers would give 0.
    const qreal fraction = timed ? s->timeFraction() : (s->words().isEmpty() ? 0.0 : qreal(s->found().size()) / s->words().size());
    auto *progress = new SearchProgress(fraction, style.face, timed && s->timeFraction() < 0.25);
    // Left null outside time mode, so the clock handler cannot overwrite a bar that shows found
    // words; that bar gets its new value when the body is rebuilt.
    m_progress = timed ? progress : nullptr;
    top->addWidget(progress, 1);
    top->addWidget(squareButton(QStringLiteral("wsRules"), QStringLiteral("help_circle"), ink, [this] { showRules(); }));
    top->addWidget(squareButton(QStringLiteral("wsHint"), QStringLiteral("lightbulb"), QColor(0xFDE047), [s] { s->useHint(); }));
    col->addLayout(top);

    m_grid = new WordSearchGrid(s);
    auto *gridBox = new QWidget;
    auto *gl = new QVBoxLayout(gridBox);
    gl->setContentsMargins(0, 0, 0, 0);
    gl->addWidget(m_grid);
    auto *gridCard = new WordGameCard(gridBox, style.face, QMargins(10, 10, 10, 10));
    if (s->phase() == QLatin1String("between")) {
        // The finished board fades while the next one is on its way.
        auto *fade = new QGraphicsOpacityEffect(gridCard);
        // With animations off the board is hidden at once instead of fading.
        fade->setOpacity(kit::animationsOff() ? 0.0 : 1.0);
        gridCard->setGraphicsEffect(fade);
        if (!kit::animationsOff()) {
            auto *anim = new QVariantAnimation(gridCard);
            anim->setStartValue(1.0);
            anim->setEndValue(0.0);
            anim->setDuration(400);
            // The effect is the receiver, so the connection ends with it and no value reaches a
            // deleted effect.
            connect(anim, &QVariantAnimation::valueChanged, fade, [fade](const QVariant &v) { fade->setOpacity(v.toReal()); });
            anim->start(QAbstractAnimation::DeleteWhenStopped);
        }
    }
    col->addWidget(gridCard, 1);

    auto *chipsBox = new QWidget;
    auto *chips = new FlowLayout(chipsBox, 6, 6);
    const QList<QColor> &palette = foundWordPalette();
    for (const QJsonObject &w : s->words()) {
        const qint64 id = asInt(w.value(QStringLiteral("vocab_id")));
        // Looked up by iterator because the stored value is a colour index and 0 is a valid one; a
        // default of 0 could not tell a missing word from the first find. found() returns a
        // reference, so both iterators belong to the same map.
        const auto it = s->found().constFind(id);
        QLabel *chip;
        if (it != s->found().cend()) {
            chip = plain(QStringLiteral("✓ ") + asText(w.value(QStringLiteral("word"))), 12, 800, Qt::white);
            chip->setLayoutDirection(Qt::LeftToRight);
            // Indexes the palette with the same modulo as the grid's tiles.
            chip->setStyleSheet(QStringLiteral("QLabel{background:%1;border-radius:12px;}").arg(palette.at(*it % palette.size()).name()));
        } else {
            // One dot per letter, at most 10: a length of 12 shows 10 dots, and a negative one
            // shows none.
            const int dots = int(std::clamp<qint64>(asInt(w.value(QStringLiteral("len"))), 0, 10));
            const QColor dotColour = light ? lightThemeTone(QColor(255, 255, 255, 110)) : QColor(255, 255, 255, 150);
            // An open word shows its translation and its length, never the word itself, which is
            // what the player has to find.
            chip = plain(asText(w.value(QStringLiteral("tr"))) + QStringLiteral("  ") + QString(dots, QChar(0x2022)), 12, 700, ink);
            chip->setStyleSheet(QStringLiteral("QLabel{background:%1;border-radius:12px;}")
                                    .arg(wgCardColor(b, QColor(255, 255, 255, 26)).name(QColor::HexArgb)));
            Q_UNUSED(dotColour);
        }
        chip->setObjectName(QStringLiteral("wsChip"));
        chip->setContentsMargins(10, 5, 10, 5);
        chip->setMaximumWidth(220);
        chip->setWordWrap(true);
        chips->addWidget(chip);
    }
    col->addWidget(new WordGameCard(chipsBox, style.face, QMargins(10, 8, 10, 8)));

    auto *last = new QWidget;
    last->setObjectName(QStringLiteral("wsLastFound"));
    // The grid card takes all spare height, so reserving 54 px here keeps the board from changing
    // size when a one-line note gives way to a short find.
    last->setMinimumHeight(54);
    auto *ll = new QVBoxLayout(last);
    ll->setContentsMargins(0, 0, 0, 0);
    ll->setSpacing(2);
    // Binds to the state's own optional without copying it, and is true once there is a last find;
    // until then the note below is shown.
    if (const auto &w = s->lastFound()) {
        QString line = isolated(asText(w->value(QStringLiteral("word")))) + QStringLiteral(" = ") + asText(w->value(QStringLiteral("tr")));
        const QString sub = asText(w->value(QStringLiteral("sub")));
        if (!sub.isEmpty())
            line += QStringLiteral("  ") + sub;
        QLabel *main = plain(line, 14, 800, ink);
        main->setAlignment(Qt::AlignCenter);
        ll->addWidget(main);
        const QString example = asText(w->value(QStringLiteral("example")));
        if (!example.isEmpty()) {
            QLabel *ex = plain(example, 11.5, 500, light ? QColor(0x6B6790) : QColor(255, 255, 255, 170));
            ex->setAlignment(Qt::AlignCenter);
            ex->setWordWrap(true);
            ll->addWidget(ex);
        }
    } else {
        QLabel *note = plain(textFor(QStringLiteral("search_hint_note")), 12.5, 600, light ? QColor(0x6B6790) : QColor(255, 255, 255, 170));
        note->setAlignment(Qt::AlignCenter);
        ll->addWidget(note);
    }
    col->addWidget(last);
    return page;
}
