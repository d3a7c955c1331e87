// The word-flip screen: get-ready, the board with its bars, the praise and the result.
#include "games/flip_game_page.h"

#include "state/app_state.h"
#include "core/clock.h"
#include "core/user_profile.h"
#include "core/detached_task.h"
#include "games/game_widgets.h"
#include "games/word_game_views.h"
#include "ui/kit/card_perspective.h"
#include "ui/kit/kit_style.h"
#include "ui/kit/overlays.h"
#include "ui/kit/press_controls.h"
#include "ui/painters/arcade.h"
#include "ui/texts/text_lookup.h"
#include "ui/theme/palette.h"
#include "ui/values/digits.h"
#include "ui/values/json_values.h"

#include <QEasingCurve>
#include <QElapsedTimer>
#include <QHBoxLayout>
#include <QLabel>
#include <QLinearGradient>
#include <QMouseEvent>
#include <QPainter>
#include <QPainterPath>
#include <QGuiApplication>
#include <QPixmapCache>
#include <QVBoxLayout>
#include <algorithm>
#include <cmath>

namespace {

// Both heightForWidth() and cellRect() use these measures, so the height asked for and the cells
// drawn agree. At a width of 420 a cell is (420 - 20 - 30) / 4 = 92.5 wide and 92.5 / 0.8 =
// 115.625 high.
constexpr int kColumns = 4;
constexpr qreal kGap = 10;
constexpr qreal kPad = 10;
constexpr qreal kCellRatio = 0.8; // width over height

// The second control point lies at 1.275, above the end value of 1, so the curve runs past its
// target and then settles back on it. Callers that can't take a value above 1 have to clamp it.
QEasingCurve flipEasing()
{
    QEasingCurve c(QEasingCurve::BezierSpline);
    c.addCubicBezierSegment(QPointF(0.175, 0.885), QPointF(0.32, 1.275), QPointF(1, 1));
    return c;
}

// A value moving toward a target over a duration, read at a time.
struct Motion {
    qreal from = 0, to = 0;
    qint64 start = 0;
    // at() divides by this, so it must never be 0; an instant change uses 1 ms instead.
    int duration = 1;
    bool eased = false;
    qreal at(qint64 now) const
    {
        const qreal t = std::clamp(qreal(now - start) / duration, 0.0, 1.0);
        // Returning the target itself ends the motion on the exact value, with no rounding left
        // over from the curve.
        if (t >= 1)
            return to;
        static const QEasingCurve curve = flipEasing();
        const qreal k = eased ? curve.valueForProgress(t) : t;
        return from + (to - from) * k;
    }
    // A motion whose two ends are equal counts as finished whatever its start time, so a resting
    // card never keeps the frame timer alive.
    bool running(qint64 now) const { return now - start < duration && from != to; }
    void aim(qreal target, qint64 now, int ms, bool easedCurve)
    {
        // sync() aims at every state change, mostly at the target already set. Without this return
        // each such call would restart a motion that is under way.
        if (target == to)
            return;
        // Must run before the other fields change, because at() reads them. A card turned back
        // halfway then starts from where it stands instead of jumping to an end.
        from = at(now);
        to = target;
        start = now;
        duration = ms;
        eased = easedCurve;
    }
};

// The pen is blur / 6 + 1 wide while the outlines lie blur / 6 apart, so neighbouring strokes
// overlap and leave no gaps. With blur 18 and spread 1 they sit 4 to 19 outside the box; a
// negative spread pulls them inwards.
void glow(QPainter &p, const QRectF &box, qreal radius, const QColor &colour, qreal blur, qreal spread)
{
    // A soft halo: a few widening rounded outlines of falling opacity.
    p.save();
    p.setBrush(Qt::NoBrush);
    const int steps = 6;
    for (int i = steps; i >= 1; --i) {
        const qreal grow = spread + blur * i / steps;
        QColor c = colour;
        // The outermost outline gets a sixth of the innermost one's opacity, which itself is 0.22
        // of the colour's own alpha.
        c.setAlphaF(colour.alphaF() * 0.22 * (1.0 - qreal(i - 1) / steps));
        p.setPen(QPen(c, blur / steps + 1));
        p.drawRoundedRect(box.adjusted(-grow, -grow, grow, grow), radius + grow, radius + grow);
    }
    // Gives the caller its pen and brush back; the top bar relies on this to draw its fill without
    // an outline right after the halo.
    p.restore();
}

} // namespace

// --- The board ---

// The card grid: 4 columns, cells 0.8 as wide as high, 10 apart, left to right in every UI
// language; each card turns and shakes on its own, the praise rises over the grid.
class FlipBoard : public QWidget {
public:
    explicit FlipBoard(FlipGamePageState *state, QWidget *parent = nullptr)
        : QWidget(parent)
        , m_state(state)
    {
        setObjectName(QStringLiteral("flipBoard"));
        setLayoutDirection(Qt::LeftToRight);
        setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Preferred);
        // Has to start before sync() below, since every motion takes its start time from this
        // clock.
        m_clock.start();
        m_frame.setTimerType(Qt::PreciseTimer);
        m_frame.setInterval(16);
        // The repaint is requested before the test, so the tick that finds everything finished
        // still paints the cards at their final places.
        connect(&m_frame, &QTimer::timeout, this, [this] {
            update();
            if (!animating())
                m_frame.stop();
        });
        sync(true);
    }
    bool hasHeightForWidth() const override { return true; }
    int heightForWidth(int w) const override
    {
        // Rounds up to whole rows: 10 cards give (10 + 3) / 4 = 3 rows, and no cards give 0 rows,
        // which leaves just the padding.
        const int rows = int((m_state->cards().size() + kColumns - 1) / kColumns);
        const qreal cellW = (w - 2 * kPad - (kColumns - 1) * kGap) / kColumns;
        return int(std::ceil(2 * kPad + rows * cellW / kCellRatio + std::max(0, rows - 1) * kGap));
    }
    QSize sizeHint() const override { return QSize(420, heightForWidth(420)); }

    // Painting, hit testing and FlipGamePage::cardCentre() all use this rectangle, in board
    // coordinates. Card 5 falls in column 1, row 1, which on a board 420 wide puts its corner at
    // 112.5, 135.625.
    QRectF cellRect(int i) const
    {
        const qreal cellW = (width() - 2 * kPad - (kColumns - 1) * kGap) / kColumns;
        const qreal cellH = cellW / kCellRatio;
        return QRectF(kPad + (i % kColumns) * (cellW + kGap), kPad + (i / kColumns) * (cellH + kGap), cellW, cellH);
    }
    // The turn of card i: 0 back, 1 face.
    qreal turnOf(int i) const { return i < m_turn.size() ? m_turn[i].at(now()) : 0; }

    // Takes the state's cards: a card that should change side starts turning, a card in the
    // wrong pair starts shaking; a new board starts at its targets.
    void sync(bool fresh = false)
    {
        const qint64 t = now();
        const int n = int(m_state->cards().size());
        // The deal count is compared as well as the size, because a new deal with the same number
        // of cards would otherwise turn the old cards over into the new ones.
        const bool newBoard = fresh || n != m_turn.size() || m_deal != m_state->dealCount();
        m_deal = m_state->dealCount();
        if (newBoard) {
            m_turn = QList<Motion>(n);
            m_shake = QList<Motion>(n);
            for (int i = 0; i < n; ++i) {
                const qreal v = m_state->showsFace(i) ? 1 : 0;
                // With both ends on the target, the aim() below finds nothing to do, so a new
                // board appears without turning.
                m_turn[i].from = m_turn[i].to = v;
            }
        }
        const bool off = kit::animationsOff();
        for (int i = 0; i < n; ++i) {
            const qreal face = m_state->showsFace(i) ? 1 : 0;
            const qreal wrong = m_state->wrong().contains(i) ? 1 : 0;
            // The loop covers new and old boards alike. 1 ms stands for no animation because a
            // duration of 0 would make at() divide by zero.
            m_turn[i].aim(face, t, off ? 1 : 560, true);
            // The shake runs evenly from 0 to 1, and shakeOffset() is zero at both of those ends,
            // so a card rests in its cell before and after.
            m_shake[i].aim(wrong, t, off ? 1 : 400, false);
            if (off) {
                // Pulling the start onto the target also ends a motion that was already under way
                // when animations were switched off.
                m_turn[i].from = face;
                m_shake[i].from = wrong;
            }
        }
        // The cards fade out while the phase is "between" and fade back in once it changes. A new
        // board does not reset this motion, so its cards come in with the fade.
        const qreal fade = m_state->phase() == QLatin1String("between") ? 0 : 1;
        m_fade.aim(fade, t, off ? 1 : 400, false);
        if (off)
            m_fade.from = fade;
        // The number in the pair identifies the praise. Its time is set only when that number
        // changes, so other state changes during the same praise don't start it again.
        if (m_state->praise() && m_state->praise()->first != m_praiseId) {
            m_praiseId = m_state->praise()->first;
            m_praiseAt = t;
        }
        if (animating() && !off)
            m_frame.start();
        // A deal with another number of rows changes heightForWidth(), and the layout asks for it
        // again only after this call.
        updateGeometry();
        update();
    }

protected:
    // The tap is tested against the resting cell, so a turning or shaking card keeps its full hit
    // area. A press in the gaps does nothing, and whether a tap counts is left to the state.
    void mousePressEvent(QMouseEvent *e) override
    {
        for (int i = 0; i < m_state->cards().size(); ++i) {
            if (cellRect(i).contains(e->position())) {
                m_state->onCardTap(i);
                return;
            }
        }
    }

    void paintEvent(QPaintEvent *) override
    {
        QPainter p(this);
        p.setRenderHint(QPainter::Antialiasing);
        p.setRenderHint(QPainter::SmoothPixmapTransform);
        const bool light = isLightTheme();
        // The half pixel inset keeps the rounded panel's antialiased edge inside the widget.
        const QRectF panel = QRectF(rect()).adjusted(0.5, 0.5, -0.5, -0.5);
        p.setPen(Qt::NoPen);
        p.setBrush(light ? QColor(0xE7E5F2) : QColor(255, 255, 255, 16));
        p.drawRoundedRect(panel, 20, 20);
        const qint64 t = now();
        // The fade covers the cards alone: the panel is painted before it and the praise after the
        // restore, so both keep their own opacity while the cards vanish.
        p.save();
        p.setOpacity(std::clamp(m_fade.at(t), 0.0, 1.0));
        for (int i = 0; i < m_state->cards().size(); ++i)
            paintCard(p, i, t);
        p.restore();
        paintPraise(p, t, light);
    }

private:
    // Milliseconds since the board was built. Motion starts and the praise time are all on this
    // clock, so they can be compared directly.
    qint64 now() const { return m_clock.elapsed(); }
    // Decides whether the frame timer runs. The 1000 ms for the praise must match the span
    // paintPraise() divides by, or the praise would freeze before its end.
    bool animating() const
    {
        const qint64 t = now();
        if (m_fade.running(t) || (m_state->praise() && t - m_praiseAt < 1000))
            return true;
        for (const Motion &m : m_turn)
            if (m.running(t))
                return true;
        for (const Motion &m : m_shake)
            if (m.running(t))
                return true;
        return false;
    }

    QPixmap backPixmap(const QSize &size) const
    {
        return games::mascotTilePixmap(m_state->back(), learnLangCode(AppState::instance().currentLearnLang()), size, false,
            devicePixelRatioF());
    }

    // Needs an entry for i in both motion lists, which sync() sizes to the state's cards.
    void paintCard(QPainter &p, int i, qint64 t)
    {
        const QRectF cell = cellRect(i);
        // The easing overshoots 1, which would turn the card past its flat face; the clamp holds
        // it flat for that stretch.
        const qreal v = std::clamp(m_turn[i].at(t), 0.0, 1.0);
        const qreal w = std::clamp(m_shake[i].at(t), 0.0, 1.0);
        const qreal shift = FlipGamePage::shakeOffset(w);
        // The sides swap at the halfway point, where the card is edge on and the change can't be
        // seen. The back is then at π/2 and the face at -π/2; at v = 0.75 the face stands at -π/4,
        // and at v = 1 it lies flat.
        const bool face = v >= 0.5;
        // The face is itself turned by π, so it reads the right way round once past the middle.
        const qreal angle = M_PI * v - (face ? M_PI : 0);
        p.save();
        p.translate(cell.left() + shift, cell.top());
        // The translation comes first and the perspective is combined with it, so the turn happens
        // in the cell's own coordinates, starting at 0, 0.
        p.setTransform(applyCardPerspective(angle, cell.size()), true);
        // Faces take the box the backs draw their tile in, so both sides are one size.
        const QRectF box = MascotTile::boxIn(QRectF(QPointF(0, 0), cell.size()));
        if (face)
            paintFace(p, i, box);
        else
            p.drawPixmap(QPointF(0, 0), backPixmap(cell.size().toSize()));
        p.restore();
    }

    void paintFace(QPainter &p, int i, const QRectF &box)
    {
        const FlipCard &card = m_state->cards()[i];
        const QJsonObject pair = m_state->pairOf(card);
        const bool matched = m_state->matched().contains(card.pairId);
        const bool wrong = m_state->wrong().contains(i);
        QColor border(0xC084FC), top(0xFFFFFF), bottom(0xE9D5FF), shadow(0x7E22CE);
        // A matched pair takes green on both sides, ahead of the blue of the word side. The purple
        // defaults remain for an unmatched translation.
        if (matched) {
            border = QColor(0x22C55E);
            top = QColor(0xF0FDF4);
            bottom = QColor(0x86EFAC);
            shadow = QColor(0x15803D);
        } else if (card.wordSide) {
            border = QColor(0x60A5FA);
            bottom = QColor(0xBFDBFE);
            shadow = QColor(0x2563EB);
        }
        // Narrow cards get a smaller corner: a box 60 wide has a radius of 15, and from 72 upwards
        // it stays 18.
        const qreal radius = std::min<qreal>(18, box.width() / 4);
        if (wrong)
            glow(p, box, radius, QColor(0xF43F5E), 18, 1);
        else if (matched)
            glow(p, box, radius, QColor(34, 197, 94, 102), 18, -2);
        p.setPen(Qt::NoPen);
        // Drawn 6 lower and before the body, which then covers all but a strip along the bottom
        // edge.
        p.setBrush(shadow);
        p.drawRoundedRect(box.translated(0, 6), radius, radius);
        QLinearGradient g(box.topLeft(), box.bottomLeft());
        g.setColorAt(0, top);
        g.setColorAt(1, bottom);
        p.setBrush(g);
        p.setPen(QPen(border, 2));
        p.drawRoundedRect(box.adjusted(1, 1, -1, -1), radius, radius);
        QLinearGradient gloss(box.topLeft(), QPointF(box.left(), box.top() + 24));
        gloss.setColorAt(0, QColor(255, 255, 255, 178));
        gloss.setColorAt(1, QColor(255, 255, 255, 0));
        p.setPen(Qt::NoPen);
        p.setBrush(gloss);
        // The gloss is a plain rectangle 24 high, so without this clip its square corners would
        // show outside the card's rounded ones.
        QPainterPath clip;
        clip.addRoundedRect(box.adjusted(2, 2, -2, -2), radius - 1, radius - 1);
        p.save();
        p.setClipPath(clip);
        p.drawRect(QRectF(box.left(), box.top(), box.width(), 24));
        p.restore();

        const QString text = asText(pair.value(card.wordSide ? QStringLiteral("word") : QStringLiteral("tr")));
        const QString sub = card.wordSide ? asText(pair.value(QStringLiteral("sub"))) : QString();
        const QRectF inner = box.adjusted(6, 6, -6, -6);
        // Smaller type before a word is broken inside ("enginee / r"); only a word too long even
        // at the smallest size is cut where it must.
        qreal size = flipCardFontSize(text);
        QFont f = kit::font(size, 900);
        // Split at spaces because a line can wrap there; the longest single word alone decides
        // whether the type must shrink.
        const QStringList words = text.split(QLatin1Char(' '), Qt::SkipEmptyParts);
        const auto widestWord = [&words](const QFont &font) {
            const QFontMetricsF m(font);
            qreal widest = 0;
            for (const QString &w : words)
                widest = std::max(widest, m.horizontalAdvance(w));
            return widest;
        };
        // The font is rebuilt at each step because widestWord() measures that very font. Starting
        // at 14, the loop takes at most 6 steps down to 8.
        while (size > 8 && widestWord(f) > inner.width()) {
            size -= 1;
            f = kit::font(size, 900);
        }
        const QFontMetricsF fm(f);
        // The second line's height and a gap of 2 are set aside first, so that word and second
        // line are centred together as one block.
        const qreal subH = sub.isEmpty() ? 0 : QFontMetricsF(kit::font(10, 700)).height() + 2;
        QTextOption opt(Qt::AlignCenter);
        // Breaking inside a word is allowed only if the loop stopped at the smallest size with a
        // word still too wide.
        opt.setWrapMode(widestWord(f) > inner.width() ? QTextOption::WrapAtWordBoundaryOrAnywhere : QTextOption::WordWrap);
        opt.setTextDirection(card.wordSide ? Qt::LeftToRight
                                           : (QGuiApplication::layoutDirection() == Qt::RightToLeft ? Qt::RightToLeft : Qt::LeftToRight));
        p.setFont(f);
        p.setPen(QColor(0x111936));
        // The text gets four lines at most, or fewer if the card is lower. With 90 inside, 18 for
        // the second line and a line spacing of 20, that is min(72, 80) = 72.
        const qreal textH = std::min(inner.height() - subH, fm.lineSpacing() * 4);
        const QRectF textBox(inner.left(), inner.center().y() - (textH + subH) / 2, inner.width(), textH);
        p.save();
        // Text beyond the four lines is cut off here instead of running over the second line; the
        // margin of 2 spares glyphs that reach slightly past the box.
        p.setClipRect(textBox.adjusted(-2, -2, 2, 2));
        p.drawText(textBox, text, opt);
        p.restore();
        if (!sub.isEmpty()) {
            p.setFont(kit::font(10, 700));
            p.setPen(QColor(0x475569));
            QTextOption ltr(Qt::AlignCenter);
            ltr.setTextDirection(Qt::LeftToRight);
            p.drawText(QRectF(inner.left(), textBox.bottom(), inner.width(), subH), sub, ltr);
        }
        if (matched) {
            const QRectF badge(box.right() - 24, box.bottom() - 24, 18, 18);
            p.setPen(Qt::NoPen);
            p.setBrush(QColor(0x16A34A));
            p.drawEllipse(badge);
            kit::paintIcon(p, badge.adjusted(3, 3, -3, -3), QStringLiteral("check"), Qt::white);
        }
    }

    void paintPraise(QPainter &p, qint64 t, bool light)
    {
        if (!m_state->praise())
            return;
        // Without motion the praise stands at its full size until the next one.
        const qreal v = kit::animationsOff() ? 0.4 : qreal(t - m_praiseAt) / 1000.0;
        if (v < 0 || v >= 1)
            return;
        const FlipGamePage::PraiseLook look = FlipGamePage::praiseLook(v);
        p.save();
        p.setOpacity(look.opacity);
        // The origin moves to the board's centre before scaling, and the text box is laid around
        // that origin, so the praise grows from its middle.
        p.translate(width() / 2.0, height() / 2.0 - look.rise);
        p.scale(look.scale, look.scale);
        QFont f = kit::font(40, 900);
        f.setItalic(true);
        p.setFont(f);
        const QRectF box(-width() / 2.0, -40, width(), 80);
        ArcadeTitle::paintTitle(p, box, Qt::AlignCenter, m_state->praise()->second, light);
        p.restore();
    }

    FlipGamePageState *m_state;
    QElapsedTimer m_clock;
    QTimer m_frame;
    QList<Motion> m_turn;
    QList<Motion> m_shake;
    // Starts fully visible, so the first aim at 1 changes nothing and the first board does not
    // fade in.
    Motion m_fade { 1, 1, 0, 1, false };
    int m_deal = -1;
    int m_praiseId = 0;
    // Far enough in the past that no praise counts as running before the first one is seen.
    qint64 m_praiseAt = -100000;
};

// --- The top bar: progress with its star marks, hearts and the streak's flame ---

class FlipTopBar : public QWidget {
public:
    // Holds no timer and no copies of the figures: each paint reads the state afresh, and the
    // page's rebuild() asks for the repaint.
    explicit FlipTopBar(FlipGamePageState *state, QWidget *parent = nullptr)
        : QWidget(parent)
        , m_state(state)
    {
        setObjectName(QStringLiteral("flipTopBar"));
        setMinimumHeight(40);
        setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
    }
    QSize sizeHint() const override { return QSize(300, 40); }

protected:
    void paintEvent(QPaintEvent *) override
    {
        QPainter p(this);
        p.setRenderHint(QPainter::Antialiasing);
        const bool light = isLightTheme();
        const bool time = m_state->mode() == QLatin1String("time");
        const bool marathon = m_state->mode() == QLatin1String("marathon");
        const int flame = flipFlameSize(m_state->streak());
        // Hearts belong to marathon alone; in the other modes 0 skips the row and leaves its room
        // to the bar.
        const int hearts = marathon ? m_state->mistakeBudget() : 0;
        // Trailing figures first, so the bar takes what is left (left to right in every language).
        qreal right = width();
        if (flame > 0) {
            right -= flame;
            p.drawPixmap(QPointF(right, (height() - flame) / 2.0),
                gameIconPixmap(QStringLiteral("local_fire_department"), QColor(0xFB923C), flame, devicePixelRatioF()));
            right -= 6;
        }
        if (hearts > 0) {
            // Runs from the last heart to the first because the row is laid from the right. Lost
            // hearts therefore go dim from the right: with 3 allowed and 2 left, only k = 2 is
            // dim.
            for (int k = hearts - 1; k >= 0; --k) {
                right -= 17;
                const QColor c = k < m_state->heartsLeft() ? QColor(0xFB7185) : lightThemeTone(QColor(255, 255, 255, 61));
                p.drawPixmap(QPointF(right, (height() - 16) / 2.0), gameIconPixmap(QStringLiteral("favorite"), c, 16, devicePixelRatioF()));
            }
            right -= 6;
        }
        // Takes what the figures leave: at a width of 300 with a flame of 24 and three hearts, 300
        // - 30 - 57 = 213. It is never narrower than 40.
        const QRectF bar(0, height() - 16 - 4, std::max<qreal>(40, right), 16);
        p.setPen(Qt::NoPen);
        p.setBrush(light ? QColor(0xD9D6E8) : QColor(0, 0, 0, 90));
        p.drawRoundedRect(bar, 8, 8);
        const double fill = m_state->progress();
        const QColor mode = flipModeColour(m_state->mode());
        QColor a = mode, b = mode, halo = mode;
        b.setAlphaF(0.8);
        halo.setAlphaF(0.5);
        // In time mode the bar turns red once less than a quarter is left.
        if (time && fill < 0.25) {
            a = QColor(0xFDA4AF);
            b = QColor(0xE11D48);
            halo = QColor(244, 63, 94, 128);
        }
        if (fill > 0) {
            // Any progress above zero is drawn at least as wide as the bar is high, so the rounded
            // ends keep their shape: 0.02 of a 200 wide bar would be 4 but is drawn as 16.
            const QRectF f(bar.left(), bar.top(), std::max<qreal>(bar.height(), bar.width() * fill), bar.height());
            glow(p, f, 8, halo, 8, 0);
            QLinearGradient g(f.topLeft(), f.bottomLeft());
            g.setColorAt(0, a);
            g.setColorAt(1, b);
            p.setBrush(g);
            p.drawRoundedRect(f, 8, 8);
        }
        if (!time) {
            QFont sf = kit::font(13, 400);
            p.setFont(sf);
            for (int k = 1; k <= 3; ++k) {
                const qreal point = k / 3.0;
                // The first two stars are centred on the thirds of the bar, while the last is
                // moved in so that it ends with the bar and stays clear of the hearts and flame.
                // On 213 they start at 61, 132 and 193.
                const qreal x = k < 3 ? bar.width() * point - 10 : bar.width() - 20;
                // The small allowance lets a fill that equals a third except for rounding still
                // light its star.
                const bool lit = fill >= point - 0.001;
                p.setOpacity(lit ? 1 : 0.35);
                const QRectF star(x, bar.top() - 8 - 10, 20, 20);
                if (lit)
                    glow(p, star.adjusted(4, 4, -4, -4), 8, QColor(251, 191, 36, 160), 6, 0);
                p.setPen(Qt::NoPen);
                p.setBrush(QColor(0xFBBF24));
                p.drawPath(wgStarPath(star.center(), 9));
            }
            p.setOpacity(1);
        }
    }

private:
    FlipGamePageState *m_state;
};

// --- The memorize pill and the bar that empties in 2 s ---

class FlipMemorize : public QWidget {
public:
    explicit FlipMemorize(QColor colour, QWidget *parent = nullptr)
        : QWidget(parent)
        , m_colour(colour)
    {
        setObjectName(QStringLiteral("flipMemorize"));
        setFixedHeight(52);
        // The countdown runs from the moment the widget is built. The timer below only repaints
        // and has no part in the timing.
        m_clock.start();
        if (!kit::animationsOff()) {
            auto *t = new QTimer(this);
            t->setTimerType(Qt::PreciseTimer);
            t->setInterval(16);
            connect(t, &QTimer::timeout, this, [this, t] {
                update();
                if (m_clock.elapsed() > 2000)
                    t->stop();
            });
            t->start();
        }
    }
    // The bar's share left: 1 at the preview's start, 0 after 2 s.
    qreal barLeft() const { return kit::animationsOff() ? 0.6 : std::clamp(1.0 - m_clock.elapsed() / 2000.0, 0.0, 1.0); }

protected:
    void paintEvent(QPaintEvent *) override
    {
        QPainter p(this);
        p.setRenderHint(QPainter::Antialiasing);
        const QString text = textFor(QStringLiteral("flip_memorize")).toUpper();
        const QFont f = kit::spacedFont(kit::font(12, 900), 2, text);
        p.setFont(f);
        // Measured with the spaced font, since the letter spacing widens the text; the extra 28
        // leaves 14 on each side, the radius of the pill's ends.
        const qreal tw = QFontMetricsF(f).horizontalAdvance(text) + 28;
        const QRectF pill((width() - tw) / 2, 0, tw, 28);
        p.setPen(Qt::NoPen);
        p.setBrush(kit::alpha(m_colour, 0.9));
        p.drawRoundedRect(pill, 14, 14);
        p.setPen(QColor(0x111936));
        p.drawText(pill, Qt::AlignCenter, text);
        const QRectF track((width() - 220) / 2.0, 38, 220, 7);
        p.setPen(Qt::NoPen);
        p.setBrush(QColor(0, 0, 0, 90));
        p.drawRoundedRect(track, 3.5, 3.5);
        p.setBrush(m_colour);
        p.drawRoundedRect(QRectF(track.left(), track.top(), track.width() * barLeft(), track.height()), 3.5, 3.5);
    }

private:
    QColor m_colour;
    QElapsedTimer m_clock;
};

// --- The page ---

FlipGamePage::FlipGamePage(QString mode, QString level, int size, int back, QWidget *parent)
    : QWidget(parent)
    , m_state(new FlipGamePageState(std::move(mode), std::move(level), size, back, this, this))
{
    setObjectName(QStringLiteral("flipGamePage"));
    new ArcadeBackground(flipModeColour(m_state->mode()), this);
    m_layout = new QVBoxLayout(this);
    m_layout->setContentsMargins(0, 0, 0, 0);
    // Every change of the state comes through rebuild(), which compares it with what is on screen.
    connect(m_state, &FlipGamePageState::changed, this, &FlipGamePage::rebuild);
    connect(m_state, &FlipGamePageState::closeRequested, this, &FlipGamePage::closeScreen);
    // Puts a first body on screen without waiting for a signal from the state.
    rebuild();
}

FlipGamePage::~FlipGamePage()
{
    // Covers a page deleted without closeScreen(). After a normal close this is the second call,
    // so close() has to bear being repeated.
    m_state->close();
}

// The input is held to 0..1, but the result is not: it rises above 1 before it ends there.
qreal FlipGamePage::flipCurve(qreal t)
{
    static const QEasingCurve curve = flipEasing();
    return curve.valueForProgress(std::clamp(t, 0.0, 1.0));
}

qreal FlipGamePage::shakeOffset(qreal w)
{
    if (w <= 0)
        return 0;
    // Three full swings whose reach shrinks from 6 to 0: at w = 1/12 the sine is 1 and the shift
    // is 6 · 11/12 = 5.5.
    return std::sin(6 * M_PI * w) * 6 * (1 - w);
}

// Three stretches that meet without a jump: growing from 0.4 to 1.18 while fading in, settling to
// 1 by v = 0.65, then fading out at that size. At v = 0.11 the scale is 0.79, the opacity 0.5 and
// the rise 6.6.
FlipGamePage::PraiseLook FlipGamePage::praiseLook(qreal v)
{
    qreal scale = 1, opacity = 1;
    if (v < 0.22) {
        scale = 0.4 + 0.78 * v / 0.22;
        opacity = v / 0.22;
    } else if (v < 0.65) {
        scale = 1.18 - 0.18 * (v - 0.22) / 0.43;
    } else {
        opacity = 1 - (v - 0.65) / 0.35;
    }
    return { scale, std::clamp(opacity, 0.0, 1.0), 60 * v };
}

void FlipGamePage::closeScreen()
{
    // The state is closed before the page leaves its stack. A page that stands in no stack has its
    // state closed but stays where it is.
    m_state->close();
    if (PageStack *stack = PageStack::of(this))
        stack->closePage(this);
}

// Null while the loading or result body is shown.
QWidget *FlipGamePage::boardWidget() const
{
    return m_board;
}

QPoint FlipGamePage::cardCentre(int index) const
{
    // The point is in the board's coordinates, not the page's. Without a board it is 0, 0, so
    // check boardWidget() first.
    return m_board ? m_board->cellRect(index).center().toPoint() : QPoint();
}

void FlipGamePage::showEvent(QShowEvent *event)
{
    QWidget::showEvent(event);
    auto *state = m_state;
    // A page can be shown more than once; the first function tells whether the round has already
    // begun, the second starts it.
    games::startAfterFirstFrame(this, [state] { return state->begun(); }, [state] { return state->start(); });
}

void FlipGamePage::paintEvent(QPaintEvent *)
{
    QPainter p(this);
    p.fillRect(rect(), wgBackgroundColor(themeBrightness()));
}

// Chooses between three bodies, result, get-ready and play, and keeps the name of the current one
// in m_shown, so a change within the same body only updates its widgets.
void FlipGamePage::rebuild()
{
    const QString phase = m_state->phase();
    const QColor colour = flipModeColour(m_state->mode());
    if (phase == QLatin1String("saving") || phase == QLatin1String("done")) {
        // These point into the play body that is about to be replaced, and boardWidget() and
        // cardCentre() read m_board at any time, so they are cleared first.
        m_board = nullptr;
        m_top = nullptr;
        if (m_shown != QLatin1String("result")) {
            m_shown = QStringLiteral("result");
            games::replaceBody(m_layout, m_body, buildResult());
        }
        // m_resultView is set here: buildResult() has just stored it, or m_shown is still
        // "result", which no other branch leaves standing when it clears the pointer. The result
        // may arrive after the view, so it is passed on at each change.
        m_resultView->setResult(m_state->result());
        m_resultView->setShownStars(m_state->shownStars());
        return;
    }
    m_resultView = nullptr;
    if (phase == QLatin1String("loading")) {
        m_board = nullptr;
        m_top = nullptr;
        if (m_shown != phase) {
            m_shown = phase;
            games::replaceBody(m_layout, m_body, new WordGameGetReady(colour));
        }
        return;
    }
    // The playing phases share one view: rebuild it only when the board's rows change.
    if (m_shown != QLatin1String("play") || !m_board) {
        // Reached when coming from another body. Later deals in the same view keep these widgets,
        // and the board's sync() takes over the new cards.
        m_shown = QStringLiteral("play");
        games::replaceBody(m_layout, m_body, buildPlay());
    }
    // On a board built just above, this finds every target already set and starts nothing.
    m_board->sync();
    m_top->update();
    m_memorize->setVisible(phase == QLatin1String("preview"));
    const auto &last = m_state->lastMatch();
    // The last matched pair takes precedence over the hints for the phase, which show only while
    // there is none.
    if (last) {
        // The word keeps its left-to-right order inside a Persian line.
        m_info->setText(QChar(0x2066) + asText(last->value(QStringLiteral("word"))) + QChar(0x2069) + QStringLiteral(" = ")
            + asText(last->value(QStringLiteral("tr"))));
        m_infoSub->setText(asText(last->value(QStringLiteral("example"))));
    } else {
        m_info->setText(phase == QLatin1String("ready")     ? textFor(QStringLiteral("flip_tap_start"))
                : phase == QLatin1String("preview") ? textFor(QStringLiteral("flip_memorize"))
                                                    : QString());
        m_infoSub->clear();
    }
    // An empty example hides its label, so the line above is centred without a blank one beneath
    // it.
    m_infoSub->setVisible(!m_infoSub->text().isEmpty());
}

// Also sets the members for the bar, the pill, the board and the two info labels, which rebuild()
// uses straight afterwards; all of them belong to the returned page.
QWidget *FlipGamePage::buildPlay()
{
    auto *page = new QWidget;
    auto *outer = new QHBoxLayout(page);
    outer->setContentsMargins(16, 12, 16, 16);
    outer->addStretch(1);
    auto *column = new QWidget;
    column->setMaximumWidth(480);
    // Uses the page's width at the time of building, less the side margins of 16 each: 360 gives
    // 328, 800 gives 480, and below 352 it stays at 320.
    column->setMinimumWidth(std::min(480, std::max(320, width() - 32)));
    // The weight of 100 against 1 on each side lets the column grow to its 480 before the margins
    // take a real share.
    outer->addWidget(column, 100);
    outer->addStretch(1);
    auto *col = new QVBoxLayout(column);
    col->setContentsMargins(0, 0, 0, 0);
    col->setSpacing(12);
    const bool light = isLightTheme();
    const QColor ink = light ? QColor(0x1F1B4D) : QColor(Qt::white);

    auto *top = new QHBoxLayout;
    top->setSpacing(10);
    auto *closeBox = new QWidget;
    closeBox->setFixedSize(40, 40);
    auto *cl = new QVBoxLayout(closeBox);
    cl->setContentsMargins(8, 8, 8, 8);
    cl->addWidget(new GameIcon(QStringLiteral("close"), ink, 24));
    auto *close = new PressScale(closeBox, [this] { closeScreen(); });
    close->setObjectName(QStringLiteral("flipClose"));
    // The bar runs left to right in every language, as the board does.
    auto *bar = new QWidget;
    bar->setLayoutDirection(Qt::LeftToRight);
    auto *barRow = new QHBoxLayout(bar);
    barRow->setContentsMargins(0, 0, 0, 0);
    barRow->setSpacing(10);
    barRow->addWidget(close);
    m_top = new FlipTopBar(m_state);
    barRow->addWidget(m_top, 1);
    top->addWidget(bar, 1);
    col->addLayout(top);

    m_memorize = new FlipMemorize(flipModeColour(m_state->mode()));
    // Its place stays when the preview ends, so the board does not move under the first tap.
    QSizePolicy keepPlace = m_memorize->sizePolicy();
    keepPlace.setRetainSizeWhenHidden(true);
    m_memorize->setSizePolicy(keepPlace);
    col->addWidget(m_memorize);

    m_board = new FlipBoard(m_state);
    col->addWidget(m_board);

    auto *info = new QWidget;
    info->setObjectName(QStringLiteral("flipInfo"));
    info->setMinimumHeight(58);
    auto *il = new QVBoxLayout(info);
    il->setContentsMargins(8, 4, 8, 4);
    il->setSpacing(2);
    // Left empty here; rebuild() fills both labels from the phase or the last match.
    m_info = kit::label(QString(), 14, 900, ink);
    m_info->setObjectName(QStringLiteral("flipInfoText"));
    m_info->setAlignment(Qt::AlignCenter);
    m_info->setWordWrap(true);
    m_infoSub = kit::label(QString(), 11, 600, kit::alpha(ink, 0.7));
    m_infoSub->setAlignment(Qt::AlignCenter);
    m_infoSub->setWordWrap(true);
    il->addWidget(m_info);
    il->addWidget(m_infoSub);
    col->addWidget(info);
    // Takes the spare height, so the widgets above stay together at the top.
    col->addStretch(1);
    return page;
}

QWidget *FlipGamePage::buildResult()
{
    WordGameResultArgs args;
    args.accent = flipModeColour(m_state->mode());
    const QString reason = m_state->endReason();
    // Only these two reasons have titles of their own; any other value, an empty one included,
    // gets the title of a finished round.
    args.title = textFor(reason == QLatin1String("mistakes") ? QStringLiteral("flip_out_of_mistakes")
            : reason == QLatin1String("time")                ? QStringLiteral("flip_time_up")
                                                             : QStringLiteral("flip_done_title"));
    args.shownStars = m_state->shownStars();
    args.daily = m_state->mode() == QLatin1String("daily");
    // The stats function is kept by the result view and may be called later, so it holds a guarded
    // pointer and returns no labels once the state is gone.
    QPointer<FlipGamePageState> st(m_state);
    args.stats = [st]() -> QList<QWidget *> {
        if (!st)
            return {};
        QList<QWidget *> out { darkPillLabel(textFor(QStringLiteral("flip_pairs")) + QStringLiteral(": ") + localizeDigits(st->matchedCount())),
            darkPillLabel(textFor(QStringLiteral("flip_moves")) + QStringLiteral(": ") + localizeDigits(st->moves())) };
        return out;
    };
    args.missedWords = m_state->struggled();
    // At most the first 40 pairs are listed; a shorter deal is passed whole.
    args.allWords = m_state->dealtPairs().mid(0, 40);
    args.onLobby = [this] { closeScreen(); };
    // Starts a new round on the same state without waiting for it; its phase changes then bring
    // the page back through rebuild().
    args.onPlayAgain = [this] { startDetached(m_state->start()); };
    m_resultView = new WordGameResultView(args);
    return m_resultView;
}
