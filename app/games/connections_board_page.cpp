// The Connections board: deal, selection, guesses, the reveal and the result.
#include "games/connections_board_page.h"

#include "api/api_errors.h"
#include "core/detached_task.h"
#include "core/ui_language_state.h"
#include "games/game_delays.h"
#include "games/game_widgets.h"
#include "games/word_game_views.h"
#include "games/word_games_engine.h"
#include "ui/kit/cards.h"
#include "ui/kit/kit_style.h"
#include "ui/kit/overlays.h"
#include "ui/kit/press_controls.h"
#include "ui/painters/arcade.h"
#include "ui/texts/text_lookup.h"
#include "ui/theme/palette.h"
#include "ui/values/digits.h"
#include "ui/values/json_values.h"

#include <QGridLayout>
#include <QHBoxLayout>
#include <QJsonArray>
#include <QLabel>
#include <QLinearGradient>
#include <QMouseEvent>
#include <QPainter>
#include <QPainterPath>
#include <QRandomGenerator>
#include <QTimer>
#include <QVBoxLayout>
#include <QVariantAnimation>
#include <algorithm>
#include <cmath>
#include <random>

namespace {

// The number of mistakes a round allows when the deal's answer gives no positive max_mistakes.
constexpr int kDeviceMistakes = 4;

// The vocab_id is the tile's identity throughout: it keys m_tiles, fills m_order and m_selected,
// and is what a guess sends.
qint64 tileId(const QJsonObject &tile)
{
    return asInt(tile.value(QStringLiteral("vocab_id")));
}

bool isTrue(const QJsonValue &v)
{
    // Only a JSON boolean true counts; a number 1 or the text "true" reads as false, and so does a
    // missing field.
    return v.isBool() && v.toBool();
}

// One tile of the grid: pale with dark text, or raised and green with a check when selected.
class ConnectionsTile : public QWidget {
public:
    // A tile keeps no state that changes: its look is fixed here, and a new selection is shown by
    // building new tiles in buildBoard().
    ConnectionsTile(QJsonObject tile, bool selected, bool meanings, std::function<void()> onTap, QWidget *parent = nullptr)
        : QWidget(parent)
        , m_tile(std::move(tile))
        , m_selected(selected)
        , m_meanings(meanings)
        , m_onTap(std::move(onTap))
    {
        setObjectName(QStringLiteral("connTile_%1").arg(tileId(m_tile)));
        // The taller size makes room for the translation line; sizeHint() has to use the same two
        // heights.
        setMinimumHeight(meanings ? 84 : 70);
        setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Preferred);
        setCursor(Qt::PointingHandCursor);
    }
    QSize sizeHint() const override { return QSize(104, m_meanings ? 84 : 70); }

protected:
    void mouseReleaseEvent(QMouseEvent *e) override
    {
        // The release counts only inside the tile, so sliding off before letting go cancels the
        // tap. The tap leads through changed() to rebuild(), which replaces the board holding this
        // tile, so nothing may touch the tile after m_onTap().
        if (rect().contains(e->position().toPoint()) && m_onTap)
            m_onTap();
    }
    void paintEvent(QPaintEvent *) override
    {
        QPainter p(this);
        p.setRenderHint(QPainter::Antialiasing);
        // Both states give a face 4 px shorter than the widget: at height 70 it spans 3 to 69 when
        // unselected and 0 to 66 when selected. Selecting therefore lifts the tile by 3 px without
        // resizing it.
        const QRectF box = QRectF(rect()).adjusted(1, m_selected ? 0 : 3, -1, m_selected ? -4 : -1);
        p.setPen(Qt::NoPen);
        p.setBrush(m_selected ? QColor(0x15803D) : QColor(0xB7C8BE));
        p.drawRoundedRect(box.translated(0, 3), 12, 12);
        p.setBrush(m_selected ? QColor(0x22C55E) : QColor(0xF0FDF4));
        p.drawRoundedRect(box, 12, 12);
        const QString word = asText(m_tile.value(QStringLiteral("word")));
        const QString sub = asText(m_tile.value(QStringLiteral("sub")));
        const QString tr = m_meanings ? asText(m_tile.value(QStringLiteral("tr"))) : QString();
        const QColor ink = m_selected ? QColor(Qt::white) : QColor(0x14301F);
        QTextOption ltr(Qt::AlignCenter);
        ltr.setTextDirection(Qt::LeftToRight);
        // Long compound words may have no blank to break at, so a break inside the word is allowed
        // rather than running over the edge.
        ltr.setWrapMode(QTextOption::WrapAtWordBoundaryOrAnywhere);
        const QFont wordFont = kit::font(connectionsTileFontSize(word), 800);
        // The height is shared out by weight: 1 for the word, 0.8 for each further line present.
        // With both sub and tr a face of 80 px is divided by 2.6, which gives the word about 31 px
        // and each small line about 25; a word alone gets the whole face.
        const qreal lines = 1 + (sub.isEmpty() ? 0 : 0.8) + (tr.isEmpty() ? 0 : 0.8);
        const qreal wordH = box.height() / lines;
        p.setFont(wordFont);
        p.setPen(ink);
        p.drawText(QRectF(box.left() + 4, box.top(), box.width() - 8, wordH), word, ltr);
        qreal y = box.top() + wordH;
        const qreal lineH = box.height() * 0.8 / lines;
        if (!sub.isEmpty()) {
            p.setFont(kit::font(9.5, 600));
            p.setPen(kit::alpha(ink, 0.75));
            // The 6 px shift pulls the small line up towards the word; y itself stays unshifted so
            // that the next line is counted from the true edge.
            p.drawText(QRectF(box.left() + 4, y - 6, box.width() - 8, lineH), sub, ltr);
            y += lineH;
        }
        if (!tr.isEmpty()) {
            p.setFont(kit::font(10, 600));
            p.setPen(kit::alpha(ink, 0.8));
            QTextOption own(Qt::AlignCenter);
            own.setTextDirection(parentWidget() ? parentWidget()->layoutDirection() : Qt::LeftToRight);
            // The translation is cut with an ellipsis to the width of its box.
            p.drawText(QRectF(box.left() + 4, y - 6, box.width() - 8, lineH), QFontMetrics(p.font()).elidedText(tr, Qt::ElideRight, int(box.width() - 8)), own);
        }
        if (m_selected) {
            const QRectF badge(box.right() - 18, box.top() + 4, 14, 14);
            p.setPen(Qt::NoPen);
            p.setBrush(Qt::white);
            p.drawEllipse(badge);
            kit::paintIcon(p, badge.adjusted(2, 2, -2, -2), QStringLiteral("check"), QColor(0x15803D));
        }
    }

private:
    QJsonObject m_tile;
    bool m_selected, m_meanings;
    std::function<void()> m_onTap;
};

// A solved (or revealed) group in its colour.
QWidget *groupCard(const QJsonObject &group, bool meanings)
{
    const ConnectionsGroupColour c = ConnectionsGroupColour::of(asText(group.value(QStringLiteral("color"))));
    class Card : public QWidget {
    public:
        explicit Card(ConnectionsGroupColour colour)
            : m_c(colour)
        {
        }

    protected:
        void paintEvent(QPaintEvent *) override
        {
            QPainter p(this);
            p.setRenderHint(QPainter::Antialiasing);
            // The bottom 3 px are left free for the shadow, which is the same shape moved down by
            // 3.
            const QRectF box = QRectF(rect()).adjusted(0, 0, 0, -3);
            p.setPen(Qt::NoPen);
            p.setBrush(m_c.shadow);
            p.drawRoundedRect(box.translated(0, 3), 14, 14);
            QLinearGradient g(box.topLeft(), box.bottomRight());
            g.setColorAt(0, m_c.face);
            g.setColorAt(1, m_c.side);
            p.setBrush(g);
            p.drawRoundedRect(box, 14, 14);
        }

    private:
        ConnectionsGroupColour m_c;
    };
    auto *card = new Card(c);
    card->setObjectName(QStringLiteral("connGroup"));
    auto *col = new QVBoxLayout(card);
    col->setContentsMargins(12, 10, 12, 12);
    col->setSpacing(3);
    QLabel *label = kit::label(asText(group.value(QStringLiteral("label"))).toUpper(), 13, 900, c.text);
    // Plain text keeps characters such as "<" or "&" in the group's texts from being read as
    // markup; the two lines below do the same.
    label->setTextFormat(Qt::PlainText);
    label->setAlignment(Qt::AlignCenter);
    col->addWidget(label);
    QStringList words, trs;
    for (const QJsonObject &w : asMapList(group.value(QStringLiteral("words")))) {
        words << asText(w.value(QStringLiteral("word")));
        trs << asText(w.value(QStringLiteral("tr")));
    }
    QLabel *wordLine = kit::label(words.join(QStringLiteral(" · ")), 12.5, 700, c.text);
    wordLine->setTextFormat(Qt::PlainText);
    // The learned words read left to right even in a right-to-left UI; the translation line below
    // keeps the direction it inherits.
    wordLine->setLayoutDirection(Qt::LeftToRight);
    wordLine->setAlignment(Qt::AlignCenter);
    wordLine->setWordWrap(true);
    col->addWidget(wordLine);
    if (meanings) {
        QLabel *trLine = kit::label(trs.join(QStringLiteral(" · ")), 11.5, 600, kit::alpha(c.text, 0.8));
        trLine->setObjectName(QStringLiteral("connGroupMeanings"));
        trLine->setTextFormat(Qt::PlainText);
        trLine->setAlignment(Qt::AlignCenter);
        trLine->setWordWrap(true);
        col->addWidget(trLine);
    }
    return card;
}

} // namespace

const QList<WordGameMode> &connectionsModeStyles()
{
    // Built once on first use and kept for the whole run, so the returned reference stays valid.
    static const QList<WordGameMode> styles {
        { QStringLiteral("daily"), QColor(0xFBBF24), QColor(0xB45309), QColor(0x7C2D12), QStringLiteral("local_fire_department") },
        { QStringLiteral("free"), QColor(0x34D399), QColor(0x047857), QColor(0x064E3B), QStringLiteral("category") },
    };
    return styles;
}

WordGameMode connectionsModeStyle(const QString &mode)
{
    return wordGameModeOf(connectionsModeStyles(), mode, 1);
}

qreal connectionsTileFontSize(const QString &word)
{
    // Longer words get smaller type so that they fit the tile: "Haus" (4) gets 17, "Fahrrad" (7)
    // gets 14, "Krankenhaus" (11) gets 12 and "Geschwindigkeit" (15) gets 10.
    const qsizetype n = word.size();
    return n <= 6 ? 17 : n <= 9 ? 14 : n <= 14 ? 12 : 10;
}

QString connectionsGuessKey(QList<qint64> ids)
{
    // Sorting the copy makes the key independent of the order of tapping: 12, 3, 40, 7 and 7, 40,
    // 3, 12 both give "3,7,12,40".
    std::sort(ids.begin(), ids.end());
    QStringList parts;
    for (qint64 id : ids)
        parts << QString::number(id);
    return parts.join(QLatin1Char(','));
}

// --- State ---

ConnectionsBoardPageState::ConnectionsBoardPageState(QString mode, QString level, QWidget *screen, QObject *parent)
    : QObject(parent)
    , m_mode(std::move(mode))
    , m_level(std::move(level))
    , m_screen(screen)
{
}

QList<QJsonObject> ConnectionsBoardPageState::missedWords() const
{
    // Flattens the revealed groups into one list of words. It stays empty after a won round, since
    // m_revealed is filled only by the reveal of a failed one.
    QList<QJsonObject> words;
    for (const QJsonObject &g : m_revealed)
        words << asMapList(g.value(QStringLiteral("words")));
    return words;
}

void ConnectionsBoardPageState::closeBoard()
{
    // closeRequested is connected to the page's closeScreen(), which calls close() again, and the
    // page's destructor does so once more; close() must therefore bear repeated calls.
    close();
    Q_EMIT closeRequested();
}

QCoro::Task<void> ConnectionsBoardPageState::deal()
{
    // Set before the first wait, so that a second show of the page finds the round started and
    // does not deal again.
    m_started = true;
    // The new number makes replies and timers of the round before outdated: they compare the
    // number they noted with m_round and stop.
    const quint64 round = ++m_round;
    m_phase = QStringLiteral("loading");
    // What belongs to one round is emptied before the request goes out; m_meanings is left alone,
    // so the learner's choice to see translations carries over to the next round.
    m_order.clear();
    m_selected.clear();
    m_solved.clear();
    m_revealed.clear();
    m_tried.clear();
    m_mistakes = m_shownStars = 0;
    m_done = false;
    m_result.reset();
    Q_EMIT changed();
    // The page, and this state with it, can be destroyed while the request is running; the guarded
    // pointer is how the coroutine notices.
    QPointer<ConnectionsBoardPageState> self(this);
    const QJsonObject body { { QStringLiteral("action"), QStringLiteral("deal") }, { QStringLiteral("mode"), m_mode },
        { QStringLiteral("level"), m_level }, { QStringLiteral("ui"), uiLanguageCode() } };
    QJsonObject answer;
    std::exception_ptr failure;
    try {
        answer = co_await WordGamesEngine::instance().request(QStringLiteral("connections"), body);
    } catch (...) {
        // The failure is only stored here, so that the check below comes before either outcome is
        // handled and a closed page shows no error.
        failure = std::current_exception();
    }
    // The order matters: self has to be tested first, because live() and m_round belong to an
    // object that may be gone.
    if (!self || !live() || round != m_round)
        co_return;
    if (failure) {
        showApiError(m_screen, failure);
        closeBoard();
        co_return;
    }
    const QList<QJsonObject> tiles = asMapList(answer.value(QStringLiteral("tiles")));
    // The grid needs four groups of four; with fewer than 16 tiles the round cannot be played, so
    // the page says so and closes.
    if (tiles.size() < 16) {
        showToast(m_screen, textFor(QStringLiteral("conn_not_enough")), true);
        closeBoard();
        co_return;
    }
    m_runId = asInt(answer.value(QStringLiteral("run_id")));
    const qint64 max = asInt(answer.value(QStringLiteral("max_mistakes")));
    // The limit is kept between 1 and 20, as the board draws one dot for each mistake allowed: 0
    // becomes 4, 6 stays 6, and 50 becomes 20.
    m_maxMistakes = max > 0 ? int(std::min<qint64>(max, 20)) : kDeviceMistakes;
    m_tiles.clear();
    // m_dealt keeps the complete deal for the result page, while m_order loses the ids of each
    // group that is solved or revealed.
    m_dealt = tiles;
    for (const QJsonObject &t : tiles) {
        m_tiles.insert(tileId(t), t);
        m_order << tileId(t);
    }
    m_phase = QStringLiteral("playing");
    Q_EMIT changed();
}

void ConnectionsBoardPageState::toggleTile(qint64 id)
{
    // Taps are dropped while a guess is being checked, because submitGuess() reads m_selected
    // again after the reply to take the solved tiles off the grid.
    if (m_busy || m_done || !live())
        return;
    hapticFeedback(HapticKind::selection);
    // A second tap takes a tile back. With four chosen, a fifth tile is refused until one is
    // released, and nothing is redrawn.
    if (m_selected.contains(id))
        m_selected.removeAll(id);
    else if (m_selected.size() < 4)
        m_selected << id;
    else
        return;
    Q_EMIT changed();
}

void ConnectionsBoardPageState::shuffle()
{
    std::mt19937 random(QRandomGenerator::global()->generate());
    // Only the order of the ids changes; the selection is held by id and so stays on the same
    // words.
    std::shuffle(m_order.begin(), m_order.end(), random);
    hapticFeedback(HapticKind::selection);
    Q_EMIT changed();
}

void ConnectionsBoardPageState::deselect()
{
    m_selected.clear();
    Q_EMIT changed();
}

void ConnectionsBoardPageState::toggleMeanings()
{
    m_meanings = !m_meanings;
    Q_EMIT changed();
}

void ConnectionsBoardPageState::flash(const QString &text)
{
    m_message = text;
    Q_EMIT changed();
    // The timer clears the message only if the same text is still showing; a different one flashed
    // in the meantime stays until its own 1500 ms are over.
    games::afterDelay(this, 1500, [this, text] {
        if (!live() || m_message != text)
            return;
        m_message.reset();
        Q_EMIT changed();
    });
}

void ConnectionsBoardPageState::removeFromOrder(const QList<qint64> &ids)
{
    // Keeps the remaining tiles in their order, so the grid closes up without being shuffled; ids
    // that are not in m_order have no effect.
    m_order.erase(std::remove_if(m_order.begin(), m_order.end(), [&ids](qint64 id) { return ids.contains(id); }), m_order.end());
}

QCoro::Task<void> ConnectionsBoardPageState::submitGuess()
{
    // The submit button has no action in some of these cases, but the check is repeated here since
    // the state may have changed since the button was built.
    if (m_selected.size() != 4 || m_busy || m_done || !live())
        co_return;
    const QString key = connectionsGuessKey(m_selected);
    // m_tried holds the wrong guesses of this round, so repeating one shows a message and sends no
    // request.
    if (m_tried.contains(key)) {
        flash(textFor(QStringLiteral("conn_already_tried")));
        co_return;
    }
    // Set and announced before the wait, so that the board is rebuilt with a submit button that
    // does nothing and a second guess cannot start.
    m_busy = true;
    Q_EMIT changed();
    QJsonArray ids;
    for (qint64 id : std::as_const(m_selected))
        ids.append(id);
    const QJsonObject body { { QStringLiteral("action"), QStringLiteral("guess") }, { QStringLiteral("run_id"), m_runId },
        { QStringLiteral("ids"), ids } };
    QPointer<ConnectionsBoardPageState> self(this);
    // Noted now and compared after the wait and in the timers below, so that a late answer cannot
    // change a newer round.
    const quint64 round = m_round;
    QJsonObject answer;
    std::exception_ptr failure;
    try {
        answer = co_await WordGamesEngine::instance().submit(QStringLiteral("connections"), body);
    } catch (...) {
        failure = std::current_exception();
    }
    if (!self || !live() || round != m_round)
        co_return;
    m_busy = false;
    // On a failed request the selection stays and the guess is not put into m_tried, so the
    // learner can send the same four again.
    if (failure) {
        showApiError(m_screen, failure);
        Q_EMIT changed();
        co_return;
    }
    // The count is taken over from the answer and not added up here, so the dots follow what the
    // answer says.
    m_mistakes = int(asInt(answer.value(QStringLiteral("mistakes"))));
    const QJsonObject group = asJsonMap(answer.value(QStringLiteral("group")));
    // The group is needed to draw the solved card, so an answer without one takes the other branch
    // even when it says correct.
    if (isTrue(answer.value(QStringLiteral("correct"))) && !group.isEmpty()) {
        hapticFeedback(HapticKind::success);
        m_solved << group;
        removeFromOrder(m_selected);
        m_selected.clear();
    } else {
        // After a miss the four tiles stay selected, which lets the learner swap a single one and
        // try again.
        m_tried.insert(key);
        hapticFeedback(HapticKind::miss);
        m_shaking = true;
        // The flag is held for 450 ms, a little longer than the 400 ms shake; rebuild() starts the
        // shake when the flag turns from false to true.
        games::afterDelay(this, 450, [this] {
            if (!live())
                return;
            m_shaking = false;
            Q_EMIT changed();
        });
        if (isTrue(answer.value(QStringLiteral("one_away"))))
            flash(textFor(QStringLiteral("conn_one_away")));
    }
    // The round ends either way here, with all groups found or with the mistakes used up; failed
    // tells the two apart.
    if (isTrue(answer.value(QStringLiteral("done")))) {
        m_done = true;
        const bool failed = isTrue(answer.value(QStringLiteral("failed")));
        const QList<QJsonObject> reveal = failed ? asMapList(answer.value(QStringLiteral("reveal"))) : QList<QJsonObject>();
        if (failed) {
            m_selected.clear();
            for (qsizetype d = 0; d < reveal.size(); ++d) {
                const QJsonObject g = reveal[d];
                // The groups appear one after another: four of them at 500, 1150, 1800 and 2450
                // ms. The group is captured by value because the list is gone by then.
                games::afterDelay(this, int(500 + 650 * d), [this, g, round] {
                    if (!live() || round != m_round)
                        return;
                    QList<qint64> words;
                    for (const QJsonObject &w : asMapList(g.value(QStringLiteral("words"))))
                        words << tileId(w);
                    // A revealed group goes into both lists: m_solved has it drawn as a card, and
                    // m_revealed makes its words count as missed.
                    m_solved << g;
                    m_revealed << g;
                    removeFromOrder(words);
                    Q_EMIT changed();
                });
            }
        }
        m_result = answer;
        // The result waits for the last reveal: with four groups it comes at 4000 ms, 1550 ms
        // after the last card. A won round needs only 1100 ms.
        const int endMs = failed ? int(650 * reveal.size() + 1400) : 1100;
        games::afterDelay(this, endMs, [this, round] {
            if (!live() || round != m_round)
                return;
            m_phase = QStringLiteral("done");
            Q_EMIT changed();
            hapticFeedback(HapticKind::vibrate);
            // The stars are limited to 0 to 3 and lit one by one: two of them light up 880 and
            // 1260 ms after the result appears.
            const int stars = m_result ? int(std::clamp<qint64>(asInt(m_result->value(QStringLiteral("stars"))), 0, 3)) : 0;
            for (int k = 1; k <= stars; ++k) {
                games::afterDelay(this, 500 + 380 * k, [this, k, round] {
                    if (!live() || round != m_round)
                        return;
                    hapticFeedback(HapticKind::success);
                    m_shownStars = k;
                    Q_EMIT changed();
                });
            }
        });
    }
    Q_EMIT changed();
}

// --- Page ---

ConnectionsBoardPage::ConnectionsBoardPage(QString mode, QString level, QWidget *parent)
    : QWidget(parent)
    , m_state(new ConnectionsBoardPageState(std::move(mode), std::move(level), this, this))
{
    setObjectName(QStringLiteral("connectionsBoardPage"));
    // The background and the message pill are children of the page outside its layout, so the
    // layout neither places nor sizes them.
    new ArcadeBackground(connectionsModeStyle(m_state->mode()).face, this);
    m_layout = new QVBoxLayout(this);
    m_layout->setContentsMargins(0, 0, 0, 0);
    m_pill = new GameMessagePill(this);
    // The pill lies over the middle of the board, so clicks have to pass through it to the tiles
    // below.
    m_pill->setAttribute(Qt::WA_TransparentForMouseEvents);
    // Every change of the state arrives through this one signal, and rebuild() works out from the
    // state what has to be shown.
    connect(m_state, &ConnectionsBoardPageState::changed, this, &ConnectionsBoardPage::rebuild);
    connect(m_state, &ConnectionsBoardPageState::closeRequested, this, &ConnectionsBoardPage::closeScreen);
    rebuild();
}

ConnectionsBoardPage::~ConnectionsBoardPage()
{
    // m_state is a child of the page and is deleted only after this body has run, so it can still
    // be told to close.
    m_state->close();
}

qreal ConnectionsBoardPage::shakeOffset(qreal t)
{
    // As t falls from 1 to 0 the offset makes three full swings that die away, starting and ending
    // at 0; at t = 0.75 it is 6 * 0.75 * 1 = 4.5 px.
    return 6 * t * std::sin(6 * M_PI * t);
}

void ConnectionsBoardPage::closeScreen()
{
    m_state->close();
    if (PageStack *stack = PageStack::of(this))
        stack->closePage(this);
}

void ConnectionsBoardPage::showEvent(QShowEvent *event)
{
    QWidget::showEvent(event);
    // A page can be shown more than once, for instance after being hidden; only the first show
    // deals.
    if (m_state->started())
        return;
    QPointer<ConnectionsBoardPage> self(this);
    // The deal waits for the next turn of the event loop, after the show has been handled.
    // started() is asked again there, since two shows could each have queued a call.
    QTimer::singleShot(0, this, [self] {
        if (self && !self->m_state->started())
            startDetached(self->m_state->deal());
    });
}

void ConnectionsBoardPage::paintEvent(QPaintEvent *)
{
    QPainter p(this);
    p.fillRect(rect(), wgBackgroundColor(themeBrightness()));
}

void ConnectionsBoardPage::resizeEvent(QResizeEvent *)
{
    // rebuild() calls this with a null event to centre the pill again after its text has changed,
    // so the event must not be read.
    const QSize hint = m_pill->sizeHint();
    m_pill->setGeometry((width() - hint.width()) / 2, height() / 2 - hint.height() / 2, hint.width(), hint.height());
}

void ConnectionsBoardPage::rebuild()
{
    const QString phase = m_state->phase();
    const WordGameMode style = connectionsModeStyle(m_state->mode());
    const QString message = m_state->message().value_or(QString());
    m_pill->setMessage(message);
    resizeEvent(nullptr);
    if (phase == QLatin1String("done")) {
        // The result view is built once on entering this phase; later signals, such as the one for
        // each star, only pass on the new number of stars.
        if (m_shown != phase) {
            m_shown = phase;
            const QJsonObject answer = m_state->result().value_or(QJsonObject());
            WordGameResultArgs args;
            args.accent = style.face;
            // The answer is kept whole, so a device round's result shows pending only when it says so.
            args.result = answer;
            args.title = textFor(isTrue(answer.value(QStringLiteral("failed"))) ? QStringLiteral("conn_failed_title")
                                                                                  : QStringLiteral("conn_done_title"));
            args.shownStars = m_state->shownStars();
            args.daily = m_state->mode() == QLatin1String("daily");
            // The answer is captured by value, because the local variable is gone if the view
            // calls this later.
            args.stats = [answer]() -> QList<QWidget *> {
                QList<QWidget *> out { darkPillLabel(textFor(QStringLiteral("conn_stat_mistakes")) + QStringLiteral(": ")
                    + localizeDigits(asInt(answer.value(QStringLiteral("mistakes"))))) };
                if (answer.contains(QStringLiteral("ms")))
                    out << darkPillLabel(textFor(QStringLiteral("conn_stat_time")) + QStringLiteral(": ")
                        + gameTimeLabel(asInt(answer.value(QStringLiteral("ms")))));
                return out;
            };
            // The missed words are read once, here; the timers in submitGuess() have put every
            // revealed group in place before this phase begins.
            args.missedWords = m_state->missedWords();
            args.allWords = m_state->dealtTiles();
            args.onLobby = [this] { closeScreen(); };
            // Playing again reuses the same state object: deal() sets the phase back to loading,
            // and rebuild() then replaces the result view.
            args.onPlayAgain = [this] { startDetached(m_state->deal()); };
            m_resultView = new WordGameResultView(args);
            games::replaceBody(m_layout, m_body, m_resultView);
        }
        m_resultView->setShownStars(m_state->shownStars());
        return;
    }
    m_resultView = nullptr;
    if (phase == QLatin1String("loading")) {
        if (m_shown != phase) {
            m_shown = phase;
            // The grid goes away with the old board, so the pointer is cleared before the body is
            // replaced.
            m_grid = nullptr;
            games::replaceBody(m_layout, m_body, new WordGameGetReady(QColor(0x34D399)));
        }
        return;
    }
    m_shown = phase;
    // While playing, the whole board is built anew on each change; it can be thrown away because
    // everything it shows is held by the state.
    games::replaceBody(m_layout, m_body, buildBoard());
    // The new body would otherwise lie above the pill and hide the message.
    m_pill->raise();
    // The shake starts only on the first rebuild that finds the flag set; m_wasShaking keeps
    // further rebuilds within the same 450 ms from starting it again.
    if (m_state->shaking() && !m_wasShaking && m_grid && !kit::animationsOff()) {
        QPointer<QWidget> grid(m_grid);
        auto *anim = new QVariantAnimation(m_grid);
        anim->setStartValue(1.0);
        anim->setEndValue(0.0);
        anim->setDuration(400);
        const QPoint home = m_grid->pos();
        connect(anim, &QVariantAnimation::valueChanged, m_grid, [grid](const QVariant &v) {
            // What the left margin gains the right one loses, so the grid moves without changing
            // width: an offset of 4 gives 10 and 2. The offset stays within 6 px, so neither
            // margin goes below 0.
            if (grid)
                grid->setContentsMargins(int(std::round(shakeOffset(v.toReal()))) + 6, 6, 6 - int(std::round(shakeOffset(v.toReal()))), 6);
        });
        Q_UNUSED(home);
        anim->start(QAbstractAnimation::DeleteWhenStopped);
    }
    m_wasShaking = m_state->shaking();
}

QWidget *ConnectionsBoardPage::buildBoard()
{
    auto *page = new QWidget;
    auto *outer = new QHBoxLayout(page);
    outer->setContentsMargins(16, 12, 16, 16);
    outer->addStretch(1);
    auto *column = new QWidget;
    column->setMaximumWidth(480);
    // The 32 are the two side margins of 16. A page 400 wide gives a column of 368, one of 300
    // still gives 320, and from 512 on it stays at 480.
    column->setMinimumWidth(std::min(480, std::max(320, width() - 32)));
    // The large stretch gives the column nearly all the width until it reaches its maximum; beyond
    // that the two outer stretches centre it.
    outer->addWidget(column, 100);
    outer->addStretch(1);
    auto *col = new QVBoxLayout(column);
    col->setContentsMargins(0, 0, 0, 0);
    col->setSpacing(12);
    const ThemeBrightness b = themeBrightness();
    const bool light = b == ThemeBrightness::light;
    const QColor ink = light ? QColor(0x1F1B4D) : QColor(Qt::white);
    // The button and tile actions capture this pointer; the state belongs to the page and so
    // outlives each board built here.
    ConnectionsBoardPageState *s = m_state;

    // Top row: close, mistakes, translations.
    auto *top = new QHBoxLayout;
    top->setSpacing(10);
    auto *close = new PressScale(new GameIcon(QStringLiteral("close"), ink, 24), [this] { closeScreen(); });
    close->setObjectName(QStringLiteral("connClose"));
    top->addWidget(close);
    auto *mistakesBox = new QWidget;
    auto *mRow = new QHBoxLayout(mistakesBox);
    mRow->setContentsMargins(0, 0, 0, 0);
    mRow->setSpacing(6);
    QLabel *mLabel = kit::label(textFor(QStringLiteral("conn_mistakes_left")).toUpper(), 11, 800, light ? QColor(0x6B6790) : QColor(255, 255, 255, 190));
    mRow->addWidget(mLabel);
    // Never below 0, even if the answer reports more mistakes than allowed. With 4 allowed and 1
    // made, three dots are filled and the last is a ring.
    const int left = std::max(0, s->maxMistakes() - s->mistakes());
    for (int i = 0; i < s->maxMistakes(); ++i) {
        auto *dot = new QWidget;
        // The object name is also the selector in the style sheet below, so the two have to be
        // changed together.
        dot->setObjectName(i < left ? QStringLiteral("connDotLeft") : QStringLiteral("connDotUsed"));
        dot->setFixedSize(12, 12);
        dot->setStyleSheet(i < left ? QStringLiteral("#connDotLeft{background:#FB7185;border-radius:6px;}")
                                    : QStringLiteral("#connDotUsed{border:2px solid #FB7185;border-radius:6px;}"));
        mRow->addWidget(dot);
    }
    mRow->addStretch(1);
    top->addWidget(new WordGameCard(mistakesBox, QColor(0xFB7185), QMargins(12, 8, 12, 8)), 1);
    auto *meaningBox = new QWidget;
    meaningBox->setObjectName(QStringLiteral("connMeaningsBox"));
    meaningBox->setFixedSize(40, 40);
    meaningBox->setStyleSheet(s->meaningsShown() ? QStringLiteral("#connMeaningsBox{background:#22C55E;border-radius:12px;}")
                                                 : QStringLiteral("#connMeaningsBox{background:rgba(127,127,127,60);border-radius:12px;}"));
    auto *mb = new QVBoxLayout(meaningBox);
    mb->setContentsMargins(8, 8, 8, 8);
    mb->addWidget(new GameIcon(QStringLiteral("translate"), s->meaningsShown() ? QColor(Qt::white) : ink, 24));
    auto *meanings = new PressScale(meaningBox, [s] { s->toggleMeanings(); });
    meanings->setObjectName(QStringLiteral("connMeanings"));
    top->addWidget(meanings);
    col->addLayout(top);

    // Solved groups stand above the grid in the order they were found or revealed.
    for (const QJsonObject &g : s->solved())
        col->addWidget(groupCard(g, s->meaningsShown()));

    m_grid = nullptr;
    // Once all groups are solved no ids remain, and the empty panel is left out.
    if (!s->order().isEmpty()) {
        auto *panel = new QWidget;
        panel->setObjectName(QStringLiteral("connGrid"));
        panel->setStyleSheet(QStringLiteral("#connGrid{background:%1;border-radius:16px;}")
                                 .arg(softSurfaceColor(b, QColor(255, 255, 255, 14)).name(QColor::HexArgb)));
        // The grid runs left to right in every UI language.
        panel->setLayoutDirection(Qt::LeftToRight);
        auto *grid = new QGridLayout(panel);
        grid->setContentsMargins(6, 6, 6, 6);
        grid->setSpacing(8);
        int i = 0;
        for (qint64 id : s->order()) {
            // The position follows from the index: number 5 lands in row 1, column 1. With one
            // group solved the 12 remaining tiles fill three rows.
            grid->addWidget(new ConnectionsTile(s->tiles().value(id), s->selected().contains(id), s->meaningsShown(),
                                [s, id] { s->toggleTile(id); }),
                i / 4, i % 4);
            ++i;
        }
        m_grid = panel;
        col->addWidget(panel);
    }

    // The hint and buttons disappear as soon as the round is decided, while the cards are still
    // being revealed and before the result is shown.
    if (!s->done()) {
        QLabel *hint = kit::label(textFor(QStringLiteral("conn_pick_four")), 12.5, 600, light ? QColor(0x6B6790) : QColor(255, 255, 255, 190));
        hint->setAlignment(Qt::AlignCenter);
        col->addWidget(hint);
        auto *buttons = new QHBoxLayout;
        buttons->setSpacing(8);
        auto *shuffle = GameButton::slate(textFor(QStringLiteral("conn_shuffle")), [s] { s->shuffle(); }, true);
        shuffle->setObjectName(QStringLiteral("connShuffle"));
        buttons->addWidget(shuffle, 1);
        std::function<void()> deselectTap;
        // With nothing selected the function stays empty, so the button has no action to run; the
        // submit button below works the same way.
        if (!s->selected().isEmpty())
            deselectTap = [s] { s->deselect(); };
        auto *deselect = GameButton::slate(textFor(QStringLiteral("conn_deselect")), deselectTap, true);
        deselect->setObjectName(QStringLiteral("connDeselect"));
        buttons->addWidget(deselect, 1);
        std::function<void()> submitTap;
        // These match the first checks in submitGuess(); each change of selection or m_busy
        // rebuilds the board and so decides this anew.
        if (s->selected().size() == 4 && !s->busy())
            submitTap = [s] { startDetached(s->submitGuess()); };
        auto *submit = GameButton::green(textFor(QStringLiteral("conn_submit")), submitTap, true, true);
        submit->setObjectName(QStringLiteral("connSubmit"));
        buttons->addWidget(submit, 1);
        col->addLayout(buttons);
    }
    // Takes up the spare height, so the board stays at the top as the grid shrinks.
    col->addStretch(1);
    return page;
}
