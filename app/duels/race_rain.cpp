/*
 * Runs the rain race as a state object on a 16 ms ticker, with widgets that draw whatever that
 * state says. Each tick reads the race clock, starts or lands the current word, and submits once
 * the time or the words run out. Taps and landed words both go through answer(), which records,
 * scores and moves to the next word. State changes are announced by changed(), on which the page
 * refreshes its labels and buttons and asks the bar and the sky to repaint. Submitting stops the
 * ticker; after a failure, retrySubmit() restarts it and the next tick submits again.
 */
#include "duels/race_rain.h"

#include "api/api_errors.h"
#include "core/app_lifecycle.h"
#include "core/detached_task.h"
#include "state/app_state.h"
#include "ui/kit/cards.h"
#include "ui/kit/kit_style.h"
#include "ui/kit/press_controls.h"
#include "ui/learning/quiz_controls/game_delays.h"
#include "ui/learning/quiz_controls/word_game_look.h"
#include "ui/texts/text_lookup.h"
#include "ui/theme/palette.h"
#include "ui/ui_language.h"
#include "ui/values/digits.h"
#include "ui/values/json_values.h"

#include <QHBoxLayout>
#include <QJsonArray>
#include <QLabel>
#include <QMouseEvent>
#include <QPainter>
#include <QPainterPath>
#include <QPushButton>
#include <QTimer>
#include <QVBoxLayout>
#include <cmath>

namespace {

// Shared by the bar, the pills and the sky. kRainHurry colours the last five seconds and also the
// frame and the correction after a wrong answer, so a change to it shows in all of these places.
const QColor kRainHurry(0xEF4444);
const QColor kRainIndigo(0x6366F1);
const QColor kRainStreak(0xF97316);
const QColor kRainRight(0x22C55E);


} // namespace

// ---------------------------------------------------------------- state

RaceRainPageState::RaceRainPageState(QJsonObject game, int matchId, OnResult onResult, QWidget *screen, QObject *parent)
    : QObject(parent)
    , m_game(std::move(game))
    , m_matchId(matchId)
    , m_onResult(std::move(onResult))
    , m_screen(screen)
    , m_generation(AppState::instance().generation())
{
    m_items = asMapList(m_game.value(QStringLiteral("items")));
    // Options carry only ids, so their labels are looked up here. An id that belongs to no item of
    // this game gives an empty label.
    for (const QJsonObject &item : std::as_const(m_items))
        m_translations.insert(asInt(item.value(QStringLiteral("vocab_id"))), asText(item.value(QStringLiteral("tr"))));
    // Negative figures become 0. For the duration this also keeps the upper limit given to
    // qBound() in remaining() from falling below its lower limit of 0.
    m_fallMs = qMax<qint64>(0, asInt(m_game.value(QStringLiteral("fall_ms"))));
    m_elapsedMs = qMax<qint64>(0, asInt(m_game.value(QStringLiteral("elapsed_ms"))));
    m_durationMs = qMax<qint64>(0, asInt(m_game.value(QStringLiteral("duration_ms"))));
    m_ticker.setTimerType(Qt::PreciseTimer);
    m_ticker.setInterval(16);
    connect(&m_ticker, &QTimer::timeout, this, &RaceRainPageState::tick);
    // Nothing in the state stops this watch again, so race time passes even while the ticker is
    // off.
    m_stopwatch.start();
    // The page marks the state as hidden right after creating it, so there the ticks begin with
    // the first show event.
    startTicker();
}

RaceRainPageState::~RaceRainPageState()
{
    close();
}

bool RaceRainPageState::live() const
{
    // Besides close(), a change of the app state's generation since construction also ends the
    // state's life. Methods that change the race and continuations that run later check this
    // first.
    return !m_closed && AppState::instance().isCurrent(m_generation);
}

void RaceRainPageState::startTicker()
{
    // Looks only at the driver, the visibility and the closed flag. Whether the race is finished
    // or has failed is for the caller to check, as the two setters do, or to reset first, as
    // retrySubmit() does.
    if (m_driverEnabled && m_shown && !m_closed)
        m_ticker.start();
}

void RaceRainPageState::setFrameDriverEnabled(bool enabled)
{
    m_driverEnabled = enabled;
    if (!enabled)
        m_ticker.stop();
    else if (!m_finished && !m_error)
        startTicker();
}

void RaceRainPageState::setShown(bool shown)
{
    m_shown = shown;
    // A finished race or one with a failed submission stays still when shown again, so coming back
    // to the screen does not resubmit by itself.
    if (!shown)
        m_ticker.stop();
    else if (!m_finished && !m_error)
        startTicker();
}

void RaceRainPageState::close()
{
    // Closing is final: nothing sets this flag back to false.
    m_closed = true;
    m_ticker.stop();
}

std::optional<QJsonObject> RaceRainPageState::currentItem() const
{
    if (m_index < 0 || m_index >= m_items.size())
        return std::nullopt;
    return m_items.at(m_index);
}

double RaceRainPageState::now() const
{
    // A game reopened with elapsed_ms 10000 starts at 10000, which means the countdown is over and
    // 7000 ms of play time are already used.
    return double(m_stopwatch.elapsedMs() + m_elapsedMs);
}

bool RaceRainPageState::countdown() const
{
    // At exactly 3000 the countdown is over.
    return now() - countdownMs < 0 && !m_finished;
}

double RaceRainPageState::remaining() const
{
    // With a duration of 60000, a clock of 13000 leaves 50000. During the countdown the raw figure
    // is larger than the duration (62000 at a clock of 1000), and the upper bound holds it at
    // 60000.
    return qBound(0.0, double(m_durationMs) + countdownMs - now(), double(m_durationMs));
}

bool RaceRainPageState::playing() const
{
    // The clock is a sum of whole milliseconds, so at least 1 left here is the same limit as the
    // test for more than 0 in tick().
    return !m_finished && !countdown() && m_index < m_items.size() && remaining() >= 1;
}

bool RaceRainPageState::hurry() const
{
    // Stays true at 0, after the time has run out. A race of 5000 ms or less is in a hurry from
    // the end of the countdown.
    return !countdown() && remaining() <= 5000;
}

double RaceRainPageState::fallProgress() const
{
    if (!m_fallStart)
        return 0;
    // A fall time of 0 lands the word at once.
    if (m_fallMs <= 0)
        return 1;
    // A word that started at 3000 with a fall time of 4000 is a quarter of the way down at 4000.
    return qBound(0.0, (now() - *m_fallStart) / double(m_fallMs), 1.0);
}

int RaceRainPageState::countdownSeconds() const
{
    // Rounding up shows 3 from 0 to 999, 2 from 1000 to 1999, 1 from 2000 to 2999, and 0 at 3000.
    return qMax(0, int(std::ceil((countdownMs - now()) / 1000.0)));
}

void RaceRainPageState::tick()
{
    if (!live() || m_finished || m_error)
        return;
    const double clock = now();
    const double rawRemaining = double(m_durationMs) - (clock - countdownMs);
    // A word's fall is timed from the first tick that finds it current, not from the end of the
    // previous word. One tick lands at most one word. After a long time hidden, the first tick may
    // therefore land the word that was falling, and the next word starts fresh on a later tick.
    if (clock - countdownMs >= 0 && rawRemaining > 0 && m_index < m_items.size()) {
        if (!m_fallStart)
            m_fallStart = clock;
        else if (clock - *m_fallStart >= double(m_fallMs))
            answer(std::nullopt);
    }
    // The index is read again after the landing above, so when the last word lands the answers go
    // out in the same tick. After a tap on the last word it is the next tick that submits. A game
    // without items submits an empty list as soon as the countdown has passed.
    if (clock - countdownMs <= 0)
        rebuild();
    else if (rawRemaining <= 0 || m_index >= m_items.size())
        startDetached(submitAnswers());
    else
        rebuild();
}

void RaceRainPageState::answer(std::optional<qint64> option)
{
    if (!live() || m_index >= m_items.size() || m_finished)
        return;
    const double clock = now();
    // The time can run out between two ticks; an answer arriving in that gap is not counted.
    if (clock - countdownMs >= double(m_durationMs))
        return;
    if (option) {
        // Taps in quick succession are dropped, not queued; a landed word never is.
        if (clock - m_lastTap < tapGapMs)
            return;
        m_lastTap = clock;
    }
    const QJsonObject item = m_items.at(m_index);
    const qint64 id = asInt(item.value(QStringLiteral("vocab_id")));
    // An option is the vocab_id of the word it translates, so the right one equals the item's own
    // id. A landed word has no option and counts as a miss.
    const bool right = option && *option == id;
    // A landed word is recorded too, with a null option, so the list holds one entry for every
    // word passed, in the order they fell.
    m_answers << QJsonObject {{QStringLiteral("id"), id}, {QStringLiteral("opt"), option ? QJsonValue(*option) : QJsonValue(QJsonValue::Null)}};
    if (right) {
        // Points depend on the streak before this answer, so they are added before the increment.
        // The first right answer gives 10 and the second 12, and from the eleventh in a row on
        // each gives 30.
        m_score += pointsFor(m_streak);
        ++m_streak;
        hapticFeedback(HapticKind::success);
        m_feedback.reset();
    } else {
        m_streak = 0;
        hapticFeedback(HapticKind::miss);
        m_feedback = asText(item.value(QStringLiteral("word"))) + QStringLiteral(" = ") + m_translations.value(id);
    }
    m_flash = right ? QStringLiteral("ok") : QStringLiteral("bad");
    // The index moves only after the item has been read for the score and the correction. Clearing
    // the fall start puts the next word at the top until a tick starts its fall.
    ++m_index;
    m_fallStart.reset();
    rebuild();
    QPointer<RaceRainPageState> self(this);
    // Taps count only when 520 ms apart, so the flash of one is normally gone before the next
    // one's begins.
    games::afterDelay(this, 280, [self] {
        if (!self || !self->live())
            return;
        self->m_flash.reset();
        self->rebuild();
    });
    if (!right) {
        // The correction stays longer than the flash to leave time to read it. A right answer
        // given meanwhile removes it at once.
        games::afterDelay(this, 1100, [self] {
            if (!self || !self->live())
                return;
            self->m_feedback.reset();
            self->rebuild();
        });
    }
}

QCoro::Task<void> RaceRainPageState::submitAnswers()
{
    if (m_finished || !live())
        co_return;
    // Set before the request is awaited, so that ticks, taps and a second call are turned away
    // while it is under way.
    m_finished = true;
    m_error = nullptr;
    m_ticker.stop();
    // Repaints once with the finished flag set, which brings up the waiting spinner, since no
    // further tick will do it.
    rebuild();
    QJsonArray answers;
    for (const QJsonObject &a : std::as_const(m_answers))
        answers.append(a);
    // The state can be destroyed during the await. Everything after it goes through this pointer
    // instead of the bare members.
    QPointer<RaceRainPageState> self(this);
    std::exception_ptr failure;
    QJsonObject reply;
    try {
        reply = co_await postRaceAction(m_matchId, QStringLiteral("answers"), QJsonObject {{QStringLiteral("answers"), answers}}, false);
    } catch (...) {
        // The exception is kept and handled below, so that one check for a live state covers both
        // a reply and a failure.
        failure = std::current_exception();
    }
    if (!self || !self->live())
        co_return;
    if (failure) {
        if (self->m_screen)
            showApiError(self->m_screen, failure);
        // m_finished stays true alongside the error. The race therefore takes no answers and runs
        // no ticks until retrySubmit() clears both.
        self->m_error = failure;
        self->rebuild();
        co_return;
    }
    QJsonObject result = asJsonMap(reply.value(QStringLiteral("result")));
    // The server judges the answers; the local score stands in only where it gave none.
    if (!result.contains(QStringLiteral("score")))
        result.insert(QStringLiteral("score"), self->m_score);
    // Reached only with a reply and a live state, so a closed screen gets no result.
    if (self->m_onResult)
        self->m_onResult(result);
}

void RaceRainPageState::retrySubmit()
{
    if (!m_error || m_closed)
        return;
    // Nothing is sent from here. The condition that ended the race still holds, since the clock
    // and the index never go back, so the next tick submits the same answers again. If the screen
    // is hidden now, that happens once it is shown.
    m_finished = false;
    m_error = nullptr;
    rebuild();
    startTicker();
}

// ---------------------------------------------------------------- pieces of the board

// The 6 high time bar with rounded ends.
class RaceRainBar : public QWidget {
public:
    explicit RaceRainBar(RaceRainPageState *state, QWidget *parent = nullptr)
        : QWidget(parent)
        , m_state(state)
    {
        setFixedHeight(6);
    }

protected:
    void paintEvent(QPaintEvent *) override
    {
        QPainter p(this);
        p.setRenderHint(QPainter::Antialiasing);
        const QRectF r = rect();
        p.setPen(Qt::NoPen);
        p.setBrush(kit::alpha(appPalette().text, 0.12));
        p.drawRoundedRect(r, 3, 3);
        // The bar stays full during the countdown and is empty for a duration of 0, which also
        // avoids dividing by it. With 50000 of 60000 ms left it fills five sixths of the width.
        const qint64 duration = m_state->durationMs();
        const double share
            = m_state->countdown() ? 1.0 : (duration > 0 ? qBound(0.0, m_state->remaining() / double(duration), 1.0) : 0.0);
        if (share <= 0)
            return;
        QRectF fill = r;
        fill.setWidth(r.width() * share);
        // In a right-to-left layout the fill keeps to the right edge, so the bar empties in
        // reading direction.
        if (layoutDirection() == Qt::RightToLeft)
            fill.moveRight(r.right());
        p.setBrush(m_state->hurry() ? kRainHurry : kRainIndigo);
        p.drawRoundedRect(fill, 3, 3);
    }

private:
    RaceRainPageState *m_state;
};

// One answer button: the option's translation, 68 high; empty and faded without an option or
// while not playing.
class RaceRainOption : public QWidget {
public:
    explicit RaceRainOption(std::function<void(qint64)> onTap, QWidget *parent = nullptr)
        : QWidget(parent)
        , m_onTap(std::move(onTap))
    {
        setFixedHeight(68);
        setCursor(Qt::PointingHandCursor);
    }
    void setOption(std::optional<qint64> id, const QString &label, bool active)
    {
        // The name follows the option's id, for example rain-opt-42, and is empty when the button
        // has no option.
        const QString name = id ? QStringLiteral("rain-opt-") + QString::number(*id) : QString();
        if (name != objectName())
            setObjectName(name);
        // This is called for each button on every refresh, so unchanged values return here without
        // a repaint.
        if (id == m_id && label == m_label && active == m_active)
            return;
        m_id = id;
        m_label = label;
        m_active = active;
        setEnabled(active);
        update();
    }
    QString label() const { return m_label; }

protected:
    void paintEvent(QPaintEvent *) override
    {
        QPainter p(this);
        p.setRenderHint(QPainter::Antialiasing);
        const ThemeBrightness b = themeBrightness();
        // The inset of 1 keeps the whole 2 wide border inside the widget.
        const QRectF r = QRectF(rect()).adjusted(1, 1, -1, -1);
        p.setOpacity(m_active ? 1.0 : 0.45);
        p.setPen(QPen(wgBorderColor(b, QColor(255, 255, 255, 40)), 2));
        p.setBrush(wgCardColor(b, QColor(255, 255, 255, 22)));
        p.drawRoundedRect(r, 16, 16);
        if (!m_active || m_label.isEmpty())
            return;
        QFont f = font();
        f.setPointSizeF(16);
        f.setWeight(QFont::Black);
        p.setFont(f);
        p.setPen(appPalette().text);
        p.drawText(r.adjusted(10, 4, -10, -4), Qt::AlignCenter | Qt::TextWordWrap, m_label);
    }
    void mouseReleaseEvent(QMouseEvent *event) override
    {
        // The tap counts on release, and letting go outside the button cancels it. The id is
        // passed by value, which matters because the call refreshes the page at once and can give
        // this button the next word's id before it returns.
        if (m_active && m_id && rect().contains(event->position().toPoint()) && m_onTap)
            m_onTap(*m_id);
    }

private:
    std::function<void(qint64)> m_onTap;
    std::optional<qint64> m_id;
    QString m_label;
    bool m_active = false;
};

namespace {

// A pill of the header: an icon and a bold figure on the word-game card look.
QWidget *rainFigurePill(const QString &icon, const QColor &colour, QLabel *&figure)
{
    auto *inner = new QWidget;
    auto *row = new QHBoxLayout(inner);
    row->setContentsMargins(0, 0, 0, 0);
    row->setSpacing(6);
    row->addWidget(new GameIcon(icon, colour, 18));
    // The label is handed back through the reference parameter so that refresh() can set its text
    // and colour directly.
    figure = kit::label(QString(), 14, 800, colour);
    row->addWidget(figure);
    return new WordGameCard(inner, colour, QMargins(12, 6, 12, 6));
}

} // namespace

// ---------------------------------------------------------------- sky

RaceRainSky::RaceRainSky(RaceRainPageState *state, QWidget *parent)
    : QWidget(parent)
    , m_state(state)
    , m_spinFrames(new QTimer(this))
{
    setObjectName(QStringLiteral("rainSky"));
    setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Expanding);
    m_spinFrames->setObjectName(QStringLiteral("rainSpinFrames"));
    m_spinFrames->setInterval(33);
    connect(m_spinFrames, &QTimer::timeout, this, qOverload<>(&QWidget::update));
    // The spinner's angle comes from this clock and not from a count of frames, so late frames do
    // not slow it down.
    m_spinClock.start();
}

void RaceRainSky::hideEvent(QHideEvent *event)
{
    // Otherwise the timer is stopped only while painting, and a hidden widget is not painted. If
    // the spinner is still due, the first paint after showing starts it again.
    m_spinFrames->stop();
    QWidget::hideEvent(event);
}

QRectF RaceRainSky::wordRect() const
{
    if (!m_state->playing() || !m_state->currentItem())
        return {};
    const qreal w = width(), h = height();
    const QJsonObject item = *m_state->currentItem();
    QFont f = font();
    f.setPointSizeF(22);
    f.setWeight(QFont::Black);
    // Measured at size 22 even when a second line makes the painted word smaller, so the width
    // does not depend on that line.
    const qreal textWidth = QFontMetricsF(f).horizontalAdvance(asText(item.value(QStringLiteral("word"))));
    // The card is 36 wider than its text and at least 120, but leaves 32 of the sky free. In a sky
    // 300 wide, a text of 50 gets a card of 120 and a text of 300 one of 268.
    const qreal cardWidth = qMin(qMax(120.0, textWidth + 36), qMax(40.0, w - 32));
    // The fall ends 6 above the 28 high ground, with the card's own 56 taken off. A sky 390 high
    // leaves 300 to travel, so halfway down the top is at 150. A sky that is too low gives 0
    // instead of a negative path.
    const qreal top = m_state->fallProgress() * qMax(0.0, h - 56 - 28 - 6);
    return QRectF((w - cardWidth) / 2, top, cardWidth, 56);
}

void RaceRainSky::paintEvent(QPaintEvent *)
{
    QPainter p(this);
    p.setRenderHint(QPainter::Antialiasing);
    const bool dark = themeBrightness() == ThemeBrightness::dark;
    // Leaves room for half of the widest frame pen, which is 3.
    const QRectF r = QRectF(rect()).adjusted(1.5, 1.5, -1.5, -1.5);
    QPainterPath clip;
    clip.addRoundedRect(r, 22, 22);
    QLinearGradient sky(r.topLeft(), r.bottomLeft());
    sky.setColorAt(0, dark ? QColor(0x0B1035) : QColor(0xDBEAFE));
    sky.setColorAt(1, dark ? QColor(0x1E1B4B) : QColor(0xBFDBFE));
    p.fillPath(clip, sky);
    // The clip holds the decoration, the ground and the word inside the rounded corners until the
    // matching restore.
    p.save();
    p.setClipPath(clip);
    // Still decoration: three clouds and six drops.
    p.setPen(Qt::NoPen);
    p.setBrush(dark ? QColor(255, 255, 255, 22) : QColor(255, 255, 255, 170));
    // Positions are fractions of the sky, so the decoration spreads with its size while the shapes
    // keep theirs.
    const QPointF clouds[] = {{0.18, 0.14}, {0.74, 0.10}, {0.52, 0.30}};
    for (const QPointF &c : clouds) {
        const QPointF at(r.left() + c.x() * r.width(), r.top() + c.y() * r.height());
        p.drawEllipse(at, 34, 14);
        p.drawEllipse(at + QPointF(-18, 4), 20, 12);
        p.drawEllipse(at + QPointF(20, 3), 22, 11);
    }
    p.setBrush(dark ? QColor(129, 140, 248, 70) : QColor(96, 165, 250, 110));
    const QPointF drops[] = {{0.10, 0.42}, {0.30, 0.60}, {0.86, 0.38}, {0.66, 0.55}, {0.42, 0.72}, {0.92, 0.70}};
    for (const QPointF &d : drops)
        p.drawRoundedRect(QRectF(r.left() + d.x() * r.width(), r.top() + d.y() * r.height(), 3, 12), 1.5, 1.5);
    // The ground.
    p.setBrush(dark ? QColor(0x312E81) : QColor(0x86EFAC));
    p.drawRect(QRectF(r.left(), r.bottom() - 28, r.width(), 28));

    const QRectF word = wordRect();
    if (!word.isEmpty()) {
        // A word rectangle that is not empty implies a current item, so the optional can be read
        // without a check.
        const QJsonObject item = *m_state->currentItem();
        const QString text = asText(item.value(QStringLiteral("word")));
        const QString sub = asText(item.value(QStringLiteral("sub")));
        p.setBrush(dark ? QColor(0x312E81) : QColor(Qt::white));
        p.setPen(QPen(kRainIndigo, 2));
        // The sky rectangle starts at 1.5, so this shift comes to 0 and the card lies exactly
        // where wordRect() puts it, as the text below assumes.
        p.drawRoundedRect(word.translated(r.left() - 1.5, r.top() - 1.5), 14, 14);
        // Words of the learned language read left to right whatever the screen's direction.
        p.setLayoutDirection(Qt::LeftToRight);
        QFont f = font();
        f.setPointSizeF(sub.isEmpty() ? 22 : 17);
        f.setWeight(QFont::Black);
        p.setFont(f);
        p.setPen(dark ? QColor(Qt::white) : QColor(0x111936));
        // With a second line, 18 are kept free at the bottom and the word is centred in what
        // remains.
        QRectF textRect = word.adjusted(10, 2, -10, sub.isEmpty() ? -2 : -18);
        const QFontMetricsF fm(f);
        p.drawText(textRect, Qt::AlignCenter | Qt::TextSingleLine, fm.elidedText(text, Qt::ElideRight, textRect.width()));
        if (!sub.isEmpty()) {
            QFont sf = font();
            sf.setPointSizeF(10);
            p.setFont(sf);
            p.drawText(QRectF(word.left() + 10, word.bottom() - 20, word.width() - 20, 16), Qt::AlignCenter | Qt::TextSingleLine,
                QFontMetricsF(sf).elidedText(sub, Qt::ElideRight, word.width() - 20));
        }
        p.setLayoutDirection(layoutDirection());
    }

    const QColor ink = dark ? QColor(Qt::white) : QColor(0x1E1B4B);
    if (m_state->countdown()) {
        QFont f = font();
        f.setPointSizeF(18);
        f.setWeight(QFont::Black);
        p.setFont(f);
        p.setPen(ink);
        // Centred on the open sky, without the strip of ground.
        const QRectF centre = r.adjusted(0, 0, 0, -28);
        p.drawText(QRectF(centre.left(), centre.center().y() - 80, centre.width(), 36), Qt::AlignCenter,
            textFor(QStringLiteral("match_race_rain_ready")));
        f.setPointSizeF(64);
        p.setFont(f);
        p.drawText(QRectF(centre.left(), centre.center().y() - 40, centre.width(), 100), Qt::AlignCenter,
            localizeDigits(m_state->countdownSeconds()));
    }
    // Covers the request under way and also the short time between the last answer or the end of
    // play and the tick that submits. After a failure the overlay takes the spinner's place.
    const bool waiting = !m_state->countdown() && !m_state->error() && (m_state->finished() || !m_state->playing());
    // The spinner's own frames run only while it shows.
    if (waiting && !m_spinFrames->isActive())
        m_spinFrames->start();
    else if (!waiting && m_spinFrames->isActive())
        m_spinFrames->stop();
    if (waiting) {
        // The waiting spinner: a ring with a turning arc.
        const QPointF c = r.adjusted(0, 0, 0, -28).center();
        p.setBrush(Qt::NoBrush);
        p.setPen(QPen(kit::alpha(ink, 0.2), 4));
        p.drawEllipse(c, 18, 18);
        p.setPen(QPen(kRainIndigo, 4, Qt::SolidLine, Qt::RoundCap));
        // At 0.36 degrees per millisecond the arc turns once a second. Qt counts in sixteenths of
        // a degree, so 250 ms give 90 degrees or 1440. Positive angles run anticlockwise, and the
        // minus sign below makes the arc turn clockwise.
        const int start = int(std::fmod(double(m_spinClock.elapsed()) * 0.36, 360.0) * 16);
        p.drawArc(QRectF(c.x() - 18, c.y() - 18, 36, 36), -start, 100 * 16);
    }

    if (m_state->feedback()) {
        QFont f = font();
        f.setPointSizeF(13);
        f.setWeight(QFont::Bold);
        p.setFont(f);
        const QString text = *m_state->feedback();
        // The pill grows with its text but stays at least 24 narrower than the sky; a longer text
        // is elided.
        const qreal tw = qMin(QFontMetricsF(f).horizontalAdvance(text) + 32, r.width() - 24);
        const QRectF pill((r.width() - tw) / 2 + r.left(), r.top() + 10, tw, 32);
        p.setPen(Qt::NoPen);
        QColor red = kRainHurry;
        red.setAlphaF(0.92);
        p.setBrush(red);
        p.drawRoundedRect(pill, 16, 16);
        p.setPen(Qt::white);
        // Fixed so that the word stays in front of the equals sign on a right-to-left screen too.
        p.setLayoutDirection(Qt::LeftToRight);
        p.drawText(pill.adjusted(10, 0, -10, 0), Qt::AlignCenter,
            QFontMetricsF(f).elidedText(text, Qt::ElideRight, pill.width() - 20));
        p.setLayoutDirection(layoutDirection());
    }
    // The clip has to go before the frame is drawn, because it would cut off the outer half of the
    // line.
    p.restore();

    // The frame: green after a right answer, red after a wrong one.
    const std::optional<QString> flash = m_state->flash();
    const QColor frame = !flash ? wgBorderColor(themeBrightness(), QColor(255, 255, 255, 40))
                                : (*flash == QLatin1String("ok") ? kRainRight : kRainHurry);
    p.setBrush(Qt::NoBrush);
    p.setPen(QPen(frame, flash ? 3 : 2));
    p.drawRoundedRect(r, 22, 22);
}

// ---------------------------------------------------------------- page

RaceRainPage::RaceRainPage(QJsonObject game, int matchId, RaceRainPageState::OnResult onResult, std::function<void()> onBack,
                           QWidget *parent)
    : QWidget(parent)
    , m_state(new RaceRainPageState(std::move(game), matchId, std::move(onResult), this, this))
    , m_onBack(std::move(onBack))
{
    setObjectName(QStringLiteral("raceRainPage"));
    // Frames are drawn from the first show on.
    m_state->setShown(false);
    auto *col = new QVBoxLayout(this);
    col->setContentsMargins(0, 0, 0, 0);
    col->setSpacing(10);

    m_pills = new QWidget;
    auto *pills = new QHBoxLayout(m_pills);
    pills->setContentsMargins(0, 0, 0, 0);
    pills->setSpacing(8);
    pills->addStretch();
    QWidget *timer = rainFigurePill(QStringLiteral("timer"), appPalette().text, m_timer);
    timer->setObjectName(QStringLiteral("rainTimerPill"));
    pills->addWidget(timer);
    m_streakPill = rainFigurePill(QStringLiteral("local_fire_department"), kRainStreak, m_streak);
    m_streakPill->setObjectName(QStringLiteral("rainStreakPill"));
    pills->addWidget(m_streakPill);
    QWidget *score = rainFigurePill(QStringLiteral("star"), wgAccentColor(themeBrightness()), m_score);
    score->setObjectName(QStringLiteral("rainScorePill"));
    pills->addWidget(score);
    pills->addStretch();
    col->addWidget(m_pills);

    m_bar = new RaceRainBar(m_state);
    col->addWidget(m_bar);

    m_sky = new RaceRainSky(m_state);
    // The stretch gives the sky the height left over by the other rows.
    col->addWidget(m_sky, 1);
    // The overlay of a failed submission, over the sky.
    m_overlay = new QWidget(m_sky);
    m_overlay->setObjectName(QStringLiteral("rainSaveError"));
    auto *skyLayout = new QVBoxLayout(m_sky);
    skyLayout->addStretch();
    // The stretches above and below keep the overlay in the middle of the sky at any height.
    skyLayout->addWidget(m_overlay, 0, Qt::AlignCenter);
    skyLayout->addStretch();
    auto *ov = new QVBoxLayout(m_overlay);
    ov->setSpacing(10);
    const bool dark = themeBrightness() == ThemeBrightness::dark;
    const QColor ink = dark ? QColor(Qt::white) : QColor(0x1E1B4B);
    ov->addWidget(new GameIcon(QStringLiteral("cloud_off"), ink, 44), 0, Qt::AlignHCenter);
    QLabel *message = kit::label(textFor(QStringLiteral("wg_saved_error")), 14, 700, ink);
    message->setWordWrap(true);
    message->setAlignment(Qt::AlignCenter);
    // A wrapped line inside a centred overlay gets no height for its width from the layout.
    message->setFixedWidth(300);
    message->setFixedHeight(message->heightForWidth(300));
    ov->addWidget(message, 0, Qt::AlignHCenter);
    // The overlay goes away through the state: retrySubmit() clears the error, and the refresh it
    // triggers hides it.
    auto *retry = GameButton::green(textFor(QStringLiteral("retry")), [this] { m_state->retrySubmit(); }, false, true);
    retry->setObjectName(QStringLiteral("rainRetry"));
    ov->addWidget(retry, 0, Qt::AlignHCenter);
    auto *back = new QPushButton(textFor(QStringLiteral("live_back")));
    back->setObjectName(QStringLiteral("rainBack"));
    back->setFlat(true);
    back->setCursor(Qt::PointingHandCursor);
    back->setStyleSheet(QStringLiteral("QPushButton{border:none;background:transparent;padding:6px 12px;color:%1;font-weight:700;font-size:14pt;}")
                            .arg(ink.name()));
    connect(back, &QPushButton::clicked, this, [this] {
        if (m_onBack)
            m_onBack();
    });
    ov->addWidget(back, 0, Qt::AlignHCenter);

    QLabel *hint = kit::label(textFor(QStringLiteral("match_race_rain_tap")), 12.5, 600, appPalette().textSecondary);
    hint->setAlignment(Qt::AlignCenter);
    hint->setWordWrap(true);
    col->addWidget(hint);

    for (int rowIndex = 0; rowIndex < 2; ++rowIndex) {
        auto *row = new QHBoxLayout;
        row->setSpacing(10);
        for (int k = 0; k < 2; ++k) {
            auto *option = new RaceRainOption([this](qint64 id) { m_state->answer(id); });
            // Appended row by row, so index 2 is the first button of the second row. refresh()
            // gives the button at each index the option at the same place in opts.
            m_options << option;
            row->addWidget(option, 1);
        }
        col->addLayout(row);
    }
    connect(m_state, &RaceRainPageState::changed, this, &RaceRainPage::refresh);
    // In the background no frames are drawn; the race clock keeps running.
    connect(&AppLifecycle::instance(), &AppLifecycle::changed, m_state, [this](AppLifecycle::State state) {
        // Coming back to the foreground restarts the frames only if this page is visible;
        // otherwise its next show event does.
        m_state->setShown(state != AppLifecycle::State::paused && isVisible());
    });
    // Fills the labels and buttons before any tick has run.
    refresh();
}

RaceRainPage::~RaceRainPage()
{
    // Child objects are deleted only later, in the base class destructor. Closing the state first
    // makes a reply or a delayed clear arriving from here on do nothing.
    m_state->close();
}

void RaceRainPage::showEvent(QShowEvent *event)
{
    QWidget::showEvent(event);
    m_state->setShown(true);
}

void RaceRainPage::hideEvent(QHideEvent *event)
{
    QWidget::hideEvent(event);
    // Only the ticker stops. The word keeps its start time, so its fall goes on against the clock
    // while hidden.
    m_state->setShown(false);
}

void RaceRainPage::refresh()
{
    const QString suffix = textFor(QStringLiteral("wg_seconds_suffix"));
    // Rounded up, so 1 ms left still shows 1 and 0 appears only when the time is over.
    const int secondsLeft = int(std::ceil(m_state->remaining() / 1000.0));
    // The narrow no-break space keeps the figure and its unit on one line.
    m_timer->setText(localizeDigits(secondsLeft) + QChar(0x202F) + suffix);
    QPalette pal = m_timer->palette();
    const QColor timerColour = m_state->hurry() ? kRainHurry : appPalette().text;
    // Setting a palette causes a style change and a repaint, so with a refresh on every tick it is
    // done only when the colour really changes.
    if (pal.color(QPalette::WindowText) != timerColour) {
        pal.setColor(QPalette::WindowText, timerColour);
        m_timer->setPalette(pal);
    }
    // Shown from the second right answer in a row.
    m_streakPill->setVisible(m_state->streak() > 1);
    m_streak->setText(isolated(QStringLiteral("×") + localizeDigits(m_state->streak())));
    m_score->setText(localizeDigits(m_state->score()));
    m_overlay->setVisible(bool(m_state->error()));

    const bool playing = m_state->playing();
    const std::optional<QJsonObject> item = m_state->currentItem();
    const QJsonArray opts = item ? item->value(QStringLiteral("opts")).toArray() : QJsonArray {};
    for (int k = 0; k < m_options.size(); ++k) {
        // Outside play, or when the item has fewer options than there are buttons, a button is
        // emptied and disabled, so it cannot send an old id.
        if (!playing || k >= opts.size()) {
            m_options.at(k)->setOption(std::nullopt, QString(), false);
            continue;
        }
        const qint64 id = asInt(opts.at(k));
        m_options.at(k)->setOption(id, m_state->translationOf(id), true);
    }
    // Both read the state only when they paint, so they have to be asked for a repaint after each
    // change.
    m_bar->update();
    m_sky->update();
}
