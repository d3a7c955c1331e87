/*
 * Fetches a ranking for one game, mode, size and level and shows it in a sheet at the bottom of
 * the window. The state object does the loading and emits changed() twice per current request:
 * once with no board, once with the result. The page redraws itself on each signal, as a loading
 * bar, an empty text or a list of rows. What differs between games comes in through the args, so
 * the flip sheet at the end only fills them in.
 */
#include "games/word_game_leaderboard_page.h"

#include "api/api_client.h"
#include "core/detached_task.h"
#include "games/flip_game_page.h"
#include "games/game_widgets.h"
#include "games/word_game_views.h"
#include "ui/kit/content_mark.h"
#include "ui/kit/enclosing_overlay.h"
#include "ui/kit/avatars.h"
#include "ui/kit/cards.h"
#include "ui/kit/kit_style.h"
#include "ui/kit/overlays.h"
#include "ui/kit/press_controls.h"
#include "ui/learning/quiz_controls/word_game_look.h"
#include "ui/texts/text_lookup.h"
#include "ui/theme/palette.h"
#include "ui/values/digits.h"
#include "ui/values/json_values.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QPointer>
#include <QProgressBar>
#include <QScrollArea>
#include <QVBoxLayout>
#include <algorithm>

WordGameLeaderboardPageState::WordGameLeaderboardPageState(WordGameLeaderboardArgs args, QObject *parent)
    : QObject(parent)
    , m_args(std::move(args))
{
}

// The second size is preferred: 4, 6, 8 opens at 6, a lone 4 opens at 4, and an empty list gives
// 0.
int WordGameLeaderboardPageState::openingSize(const QList<int> &sizes)
{
    if (sizes.size() >= 2)
        return sizes[1];
    return sizes.isEmpty() ? 0 : sizes.first();
}

// Without a choice of sizes the request still needs one, and fixedSize supplies it.
int WordGameLeaderboardPageState::openingSize(const WordGameLeaderboardArgs &args)
{
    return args.sizes.isEmpty() ? args.fixedSize : openingSize(args.sizes);
}

QCoro::Task<void> WordGameLeaderboardPageState::load()
{
    QPointer<WordGameLeaderboardPageState> self(this);
    // Numbers the requests so that only the newest may write the board. If size 8 is tapped while
    // request 1 is under way, request 2 starts, and the answer to 1 is dropped whenever it
    // arrives.
    const quint64 request = ++m_request;
    // An empty optional means loading. Clearing it before the signal replaces the old size's rows
    // with the bar straight away.
    m_board.reset();
    Q_EMIT changed();
    const ApiQuery query { { QStringLiteral("action"), QStringLiteral("board") }, { QStringLiteral("mode"), m_args.mode },
        { QStringLiteral("size"), m_size }, { QStringLiteral("level"), m_args.level } };
    QJsonObject board;
    try {
        board = asJsonMapOrEmpty(co_await ApiClient::instance().get(m_args.game, query));
    } catch (...) {
        // A failed request looks like a board with no rows. A value has to be set either way, or
        // the loading bar would never go.
        board = QJsonObject { { QStringLiteral("rows"), QJsonArray() } };
    }
    // A closed sheet, or an answer for a size chosen before the last one, changes nothing.
    if (!self || m_closed || request != m_request)
        co_return;
    m_board = board;
    Q_EMIT changed();
}

// Choosing the size already shown loads it again, which works as a refresh.
QCoro::Task<void> WordGameLeaderboardPageState::selectSize(int size)
{
    m_size = size;
    co_await load();
}

WordGameLeaderboardPage::WordGameLeaderboardPage(WordGameLeaderboardArgs args, QWidget *parent)
    : QWidget(parent)
    , m_state(new WordGameLeaderboardPageState(std::move(args), this))
{
    setObjectName(QStringLiteral("wordGameLeaderboardPage"));
    m_layout = new QVBoxLayout(this);
    m_layout->setContentsMargins(0, 0, 0, 0);
    // Connected before the first selectSize(), because load() emits before it waits for the
    // server.
    connect(m_state, &WordGameLeaderboardPageState::changed, this, &WordGameLeaderboardPage::rebuild);
    rebuild();
    // The size is picked before the first load, so the first request already asks for it.
    startDetached(m_state->selectSize(WordGameLeaderboardPageState::openingSize(m_state->args())));
}

WordGameLeaderboardPage::~WordGameLeaderboardPage()
{
    // The state is a child object, deleted only after this body has run, so the pointer is still
    // valid here.
    m_state->close();
}

void WordGameLeaderboardPage::openSheet(QWidget *context, WordGameLeaderboardArgs args)
{
    // Checked before the page is made, since its constructor already sends a request.
    if (!context || !context->window())
        return;
    openSheet(context, new WordGameLeaderboardPage(std::move(args)));
}

// Takes over the page, which is why it is deleted when there is no window to show it in.
void WordGameLeaderboardPage::openSheet(QWidget *context, WordGameLeaderboardPage *page)
{
    if (!context || !context->window()) {
        delete page;
        return;
    }
    auto *overlay = new ModalOverlay(context->window(), page, ModalOverlay::Placement::bottom, 560, QMargins(18, 16, 18, 16));
    // Keeps the sheet inside its window: a height of 800 allows 640. The width below asks for 520,
    // or less in a narrow window: 500 wide gives 440.
    page->setMaximumHeight(int(context->window()->height() * 0.85) - 40);
    page->setMinimumWidth(std::min(520, context->window()->width() - 60));
    // The overlay is a parameter, not a capture: parameters are copied into the coroutine, while
    // captures would die with the temporary lambda at the first suspension.
    startDetached([](ModalOverlay *o) -> QCoro::Task<void> { co_await runModal(o); }(overlay));
}

void WordGameLeaderboardPage::rebuild()
{
    // The rest of the method builds on m_body, so the new widget has to be in place first.
    games::replaceBody(m_layout, m_body, new QWidget);
    auto *col = new QVBoxLayout(m_body);
    col->setContentsMargins(0, 0, 0, 0);
    col->setSpacing(10);
    const WordGameLeaderboardArgs &a = m_state->args();
    const Palette &pal = appPalette();

    auto *head = new QHBoxLayout;
    head->setSpacing(8);
    head->addWidget(new GameIcon(a.icon, a.colour, 22));
    QLabel *title = kit::label(a.title, 16, 900, pal.text);
    title->setTextFormat(Qt::PlainText);
    head->addWidget(title, 1);
    auto *closeBox = new GameIcon(QStringLiteral("close"), pal.textMuted, 22);
    auto *close = new PressScale(closeBox, [this] {
        // Looked up at the tap, because the page is first built before any overlay holds it.
        // Outside an overlay the button does nothing.
        if (ModalOverlay *overlay = kit::enclosingOverlay(parentWidget()))
            overlay->finish();
    });
    close->setObjectName(QStringLiteral("wgBoardClose"));
    head->addWidget(close);
    col->addLayout(head);

    if (!a.sizes.isEmpty()) {
        auto *chips = new QHBoxLayout;
        chips->setSpacing(8);
        for (int size : a.sizes) {
            // The label function is optional; if it is missing or returns nothing, the chip shows
            // the plain number.
            QString text = a.sizeLabel ? a.sizeLabel(size) : QString();
            if (text.isEmpty())
                text = localizeDigits(size);
            const bool on = size == m_state->size();
            QLabel *chip = kit::label(text, 12.5, 800, on ? a.colour : pal.textMuted);
            chip->setTextFormat(Qt::PlainText);
            chip->setAlignment(Qt::AlignCenter);
            chip->setContentsMargins(12, 5, 12, 5);
            // The colours are written with their alpha part, otherwise the 0.1 tint of the chosen
            // chip would come out solid.
            chip->setStyleSheet(QStringLiteral("QLabel{border:1.5px solid %1;border-radius:14px;background:%2;}")
                                    .arg((on ? a.colour : pal.border).name(QColor::HexArgb),
                                        (on ? kit::alpha(a.colour, 0.1) : QColor(Qt::transparent)).name(QColor::HexArgb)));
            // The tap leads through load() back to rebuild(), so the highlight moves to the new
            // chip before the answer arrives.
            auto *tap = new PressScale(chip, [state = m_state, size] { startDetached(state->selectSize(size)); });
            tap->setObjectName(QStringLiteral("wgBoardSize_%1").arg(size));
            chips->addWidget(tap);
        }
        chips->addStretch(1);
        col->addLayout(chips);
    }

    const std::optional<QJsonObject> &board = m_state->board();
    if (!board) {
        auto *busy = new QProgressBar;
        busy->setObjectName(QStringLiteral("wgBoardLoading"));
        // Equal limits of 0 make Qt draw a busy bar without a percentage.
        busy->setRange(0, 0);
        busy->setTextVisible(false);
        busy->setFixedSize(120, 6);
        col->addSpacing(30);
        col->addWidget(busy, 0, Qt::AlignCenter);
        col->addSpacing(30);
        return;
    }
    const QList<QJsonObject> rows = asMapList(board->value(QStringLiteral("rows")));
    if (rows.isEmpty()) {
        QLabel *empty = kit::label(textFor(a.emptyKey), 14, 600, pal.textMuted);
        empty->setWordWrap(true);
        empty->setObjectName(QStringLiteral("wgBoardEmpty"));
        empty->setAlignment(Qt::AlignCenter);
        col->addSpacing(24);
        col->addWidget(empty);
        col->addSpacing(24);
        return;
    }
    auto *list = new QWidget;
    auto *listCol = new QVBoxLayout(list);
    listCol->setContentsMargins(0, 0, 0, 0);
    listCol->setSpacing(6);
    for (const QJsonObject &row : rows)
        listCol->addWidget(buildRow(row));
    // Takes up spare height, so that a short list stays at the top instead of spreading out.
    listCol->addStretch(1);
    auto *scroll = new QScrollArea;
    scroll->setFrameShape(QFrame::NoFrame);
    scroll->setWidgetResizable(true);
    scroll->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    scroll->setWidget(list);
    scroll->setStyleSheet(QStringLiteral("QScrollArea{background:transparent;} QScrollArea > QWidget > QWidget{background:transparent;}"));
    // Reserves 54 pixels a row up to 420: three rows ask for 162, eight would need 432 and get
    // 420, and the rest scrolls.
    scroll->setMinimumHeight(std::min<int>(int(rows.size()) * 54, 420));
    col->addWidget(scroll, 1);
}

QWidget *WordGameLeaderboardPage::buildRow(const QJsonObject &row) const
{
    const WordGameLeaderboardArgs &a = m_state->args();
    const Palette &pal = appPalette();
    const ThemeBrightness b = themeBrightness();
    // A missing or non-boolean flag counts as another learner's row.
    const bool me = row.value(QStringLiteral("is_me")).toBool(false);
    auto *card = new QWidget;
    card->setObjectName(QStringLiteral("wgLeaderRow"));
    // Ranks, stars and figures read the same in every UI language.
    card->setLayoutDirection(Qt::LeftToRight);
    const QColor fill = me ? kit::alpha(QColor(0xFBBF24), 0.10) : wgCardColor(b, QColor(255, 255, 255, 10));
    // The selector must match the object name set above; it keeps the fill and round corners off
    // the labels inside the row.
    card->setStyleSheet(QStringLiteral("#wgLeaderRow{background:%1;border-radius:12px;}").arg(fill.name(QColor::HexArgb)));
    auto *h = new QHBoxLayout(card);
    h->setContentsMargins(10, 6, 12, 6);
    h->setSpacing(10);
    QLabel *rank = kit::label(WordGameResultView::rankText(asInt(row.value(QStringLiteral("rank")))), 14, 900, wgAccentColor(b));
    rank->setObjectName(QStringLiteral("wgLeaderRank"));
    rank->setTextFormat(Qt::PlainText);
    rank->setMinimumWidth(30);
    rank->setAlignment(Qt::AlignCenter);
    h->addWidget(rank);
    h->addWidget(boardRowAvatar(row, 32));
    auto *name = new games::ElidedLabel(asText(row.value(QStringLiteral("name"))), 13.5, 800, pal.text);
    name->setObjectName(QStringLiteral("wgLeaderName"));
    kit::markContent(name); // a learner's name, as long as it is: elided to its row
    name->setMinimumWidth(90);
    h->addWidget(name, 1);
    // Clamped while still 64 bits wide, then narrowed: 5 becomes 3 and -1 becomes 0.
    h->addWidget(starRow(int(std::clamp<qint64>(asInt(row.value(QStringLiteral("stars"))), 0, 3)), 12));
    QLabel *value = kit::label(a.valueLabel ? a.valueLabel(row) : QString(), 13.5, 900, a.colour);
    value->setObjectName(QStringLiteral("wgLeaderValue"));
    value->setTextFormat(Qt::PlainText);
    h->addWidget(value);
    return card;
}

// argsFor() runs before the base class is built, so it may use nothing but its arguments. The
// object name set here replaces the one from the base constructor.
FlipLeaderboardSheet::FlipLeaderboardSheet(QString mode, QString level, QWidget *parent)
    : WordGameLeaderboardPage(argsFor(mode, level), parent)
{
    setObjectName(QStringLiteral("flipLeaderboardSheet"));
}

// A matched count wins whenever it is present, even as 0; only a missing or null one falls back to
// the time. A row with matched 7 and ms 42000 shows 7.
QString FlipLeaderboardSheet::scoreText(const QJsonObject &row)
{
    const QJsonValue matched = row.value(QStringLiteral("matched"));
    if (!matched.isUndefined() && !matched.isNull())
        return localizeDigits(asInt(matched));
    return gameTimeLabel(asInt(row.value(QStringLiteral("ms"))), QStringLiteral("flip_seconds_suffix"));
}

WordGameLeaderboardArgs FlipLeaderboardSheet::argsFor(const QString &mode, const QString &level)
{
    const WordGameMode style = flipModeStyle(mode);
    WordGameLeaderboardArgs args;
    args.game = QStringLiteral("flip");
    args.mode = mode;
    args.level = level;
    args.title = textFor(QStringLiteral("flip_mode_") + mode);
    args.valueLabel = &FlipLeaderboardSheet::scoreText;
    args.colour = flipModeColour(mode);
    args.icon = style.icon;
    // Modes other than these two leave the sizes empty: no chips are drawn and the board is
    // requested for fixedSize, 6. Classic and blind open at 6 as well, as their second entry.
    if (mode == QLatin1String("classic"))
        args.sizes = { 4, 6, 8, 10, 12 };
    else if (mode == QLatin1String("blind"))
        args.sizes = { 4, 6, 8 };
    args.fixedSize = 6;
    // Size 8 looks up flip_size_8; if that text is empty, the chip falls back to the number.
    args.sizeLabel = [](int size) { return textFor(QStringLiteral("flip_size_%1").arg(size)); };
    args.emptyKey = QStringLiteral("flip_board_empty");
    return args;
}
