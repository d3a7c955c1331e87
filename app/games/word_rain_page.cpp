// The word-rain round screen: get ready, the playing area and the result view.
#include "games/word_rain_page.h"

#include "core/detached_task.h"
#include "games/game_widgets.h"
#include "games/word_game_views.h"
#include "ui/kit/content_mark.h"
#include "ui/kit/kit_style.h"
#include "ui/kit/overlays.h"
#include "ui/kit/press_controls.h"
#include "ui/painters/arcade.h"
#include "ui/texts/text_lookup.h"
#include "ui/theme/palette.h"
#include "ui/values/digits.h"
#include "ui/values/json_values.h"

#include <QFontMetrics>
#include <QMouseEvent>
#include <QPainter>
#include <QPainterPath>
#include <QTimer>
#include <QVBoxLayout>
#include <algorithm>
#include <cmath>

namespace {

// Logical pixels. fieldRect() subtracts the bar, the pad and the info line from the height; the
// answer buttons and the info line then hang below the field, so a change here moves all of them.
constexpr qreal kBarHeight = 56;
constexpr qreal kPadHeight = 132;
constexpr qreal kInfoHeight = 64;
constexpr qreal kMaxWidth = 480;

QColor rainRose()
{
    return QColor(0xFB7185);
}

void paintHeart(QPainter &p, const QRectF &r, const QColor &colour)
{
    QPainterPath path;
    const qreal w = r.width(), h = r.height();
    path.moveTo(r.left() + w / 2, r.top() + h * 0.9);
    path.cubicTo(r.left() - w * 0.05, r.top() + h * 0.5, r.left() + w * 0.15, r.top() - h * 0.05, r.left() + w / 2, r.top() + h * 0.28);
    path.cubicTo(r.right() - w * 0.15, r.top() - h * 0.05, r.right() + w * 0.05, r.top() + h * 0.5, r.left() + w / 2, r.top() + h * 0.9);
    p.setPen(Qt::NoPen);
    p.setBrush(colour);
    p.drawPath(path);
}

} // namespace

// --- Board ---

RainBoard::RainBoard(WordRainPageState *state, std::function<void()> onClose, QWidget *parent)
    : QWidget(parent)
    , m_state(state)
    , m_onClose(std::move(onClose))
{
    setObjectName(QStringLiteral("rainBoard"));
    // The falling words are the word pack's, as written; the score is localized where it is drawn.
    kit::markContent(this);
    // Qt no longer clears the background, so paintEvent() has to cover the whole widget; the
    // backdrop image does that.
    setAttribute(Qt::WA_OpaquePaintEvent);
    m_start = GameButton::green(textFor(QStringLiteral("rain_tap_start")), [state] { state->beginPlay(); });
    m_start->setParent(this);
    m_start->setObjectName(QStringLiteral("rainStart"));
    connect(m_state, &WordRainPageState::changed, this, [this] {
        m_start->setVisible(m_state->phase() == QLatin1String("ready"));
        update();
    });
    // The connection above reacts to later changes; the phase at construction has to be applied
    // once by hand.
    m_start->setVisible(m_state->phase() == QLatin1String("ready"));
}

QRectF RainBoard::fieldRect() const
{
    const qreal w = std::min<qreal>(width(), kMaxWidth);
    const qreal left = (width() - w) / 2;
    // For a widget of 400 by 700 this is x 12, y 60, width 376 and height 432, ending at 492.
    // Below a height of 348 the field stays at 80 and the parts under it no longer move up with
    // the lower edge.
    return QRectF(left + 12, kBarHeight + 4, w - 24, std::max<qreal>(80, height() - kBarHeight - kPadHeight - kInfoHeight - 16));
}

QRectF RainBoard::closeRect() const
{
    const qreal w = std::min<qreal>(width(), kMaxWidth);
    return QRectF((width() - w) / 2 + 12, 10, 36, 36);
}

QList<QRectF> RainBoard::answerRects() const
{
    const QRectF f = fieldRect();
    const qreal top = f.bottom() + 10;
    const qreal gap = 10;
    // Continuing the 400 by 700 example: two columns of 183 and two rows of 56, the rows starting
    // at 502 and 568.
    const qreal bw = (f.width() - gap) / 2;
    const qreal bh = (kPadHeight - 10 - gap) / 2;
    QList<QRectF> rects;
    for (int i = 0; i < 4; ++i)
        rects << QRectF(f.left() + (i % 2) * (bw + gap), top + (i / 2) * (bh + gap), bw, bh);
    return rects;
}

QList<qint64> RainBoard::optionIds() const
{
    QList<qint64> ids;
    // The buttons belong to the target drop; without a target there are no ids, and the pad takes
    // no answers.
    if (const RainDrop *t = m_state->target()) {
        const QJsonValue opts = t->item.value(QStringLiteral("opts"));
        for (const QJsonValue &v : opts.toArray())
            ids << asInt(v);
    }
    // answerRects() has four entries and mouseReleaseEvent() indexes them by position in this
    // list, so it must not be longer.
    return ids.mid(0, 4);
}

QString RainBoard::optionLabel(qint64 id) const
{
    const QJsonObject item = m_state->itemsById().value(id);
    // The opposite side of what the drops show: in reverse mode the translation falls and the word
    // is chosen.
    return asText(item.value(m_state->mode() == QLatin1String("reverse") ? QStringLiteral("word") : QStringLiteral("tr")));
}

void RainBoard::resizeEvent(QResizeEvent *)
{
    placeStart();
}

void RainBoard::placeStart()
{
    const QSize hint = m_start->sizeHint();
    const QRectF f = fieldRect();
    m_start->setGeometry(QRect(QPoint(int(f.center().x() - hint.width() / 2.0 - 30), int(f.center().y() - hint.height() / 2.0)),
        QSize(hint.width() + 60, hint.height())));
}

void RainBoard::mouseReleaseEvent(QMouseEvent *event)
{
    const QPointF pos = event->position();
    // The close button is tested before the answers and works in each phase. After the callback
    // the board is left untouched, as the page may be closing.
    if (closeRect().contains(pos)) {
        if (m_onClose)
            m_onClose();
        return;
    }
    const QList<qint64> ids = optionIds();
    const QList<QRectF> rects = answerRects();
    for (int i = 0; i < int(ids.size()); ++i) {
        if (rects[i].contains(pos)) {
            // Leave at once: the answer may bring a new target, for which ids no longer holds.
            m_state->answer(ids[i]);
            return;
        }
    }
}

void RainBoard::paintEvent(QPaintEvent *)
{
    QPainter p(this);
    p.setRenderHint(QPainter::Antialiasing);
    const ThemeBrightness b = themeBrightness();
    const bool light = b == ThemeBrightness::light;
    const Palette &pal = appPalette();
    const WordGameMode style = rainModeStyle(m_state->mode());
    const bool reverse = m_state->mode() == QLatin1String("reverse");
    // The backdrop stays the same from frame to frame: drawn once per size and theme.
    const QString backdropKey = QStringLiteral("%1|%2|%3").arg(width()).arg(height()).arg(int(light)) + m_state->mode();
    if (m_backdropKey != backdropKey || m_backdrop.isNull()) {
        // The image is sized in device pixels but painted in logical ones, so it stays sharp on
        // scaled screens.
        m_backdrop = QImage(size() * devicePixelRatioF(), QImage::Format_ARGB32_Premultiplied);
        m_backdrop.setDevicePixelRatio(devicePixelRatioF());
        QPainter bp(&m_backdrop);
        bp.setRenderHint(QPainter::Antialiasing);
        bp.fillRect(rect(), wgBackgroundColor(b));
        ArcadeBackgroundPainter(style.face, light).paint(bp, QRectF(rect()));
        m_backdropKey = backdropKey;
    }
    p.drawImage(QPointF(0, 0), m_backdrop);
    const double clock = m_state->clock();
    const QColor ink = light ? QColor(0x1F1B4D) : QColor(Qt::white);

    // Top bar: close, score, hearts.
    const QRectF close = closeRect();
    p.setPen(Qt::NoPen);
    p.setBrush(wgCardColor(b, QColor(255, 255, 255, 20)));
    p.drawEllipse(close);
    p.drawPixmap(close.adjusted(8, 8, -8, -8).topLeft(), gameIconPixmap(QStringLiteral("close"), ink, 20, devicePixelRatioF()));
    const QRectF f = fieldRect();
    const QRectF scoreBox(f.center().x() - 70, 8, 140, 42);
    p.setBrush(kit::alpha(Qt::black, light ? 0.08 : 0.26));
    p.drawRoundedRect(scoreBox, 14, 14);
    p.setPen(light ? pal.textMuted : QColor(255, 255, 255, 170));
    p.setFont(kit::font(9, 800));
    p.drawText(scoreBox.adjusted(0, 3, 0, -22), Qt::AlignCenter, textFor(QStringLiteral("rain_score")).toUpper());
    p.setPen(wgAccentColor(b));
    p.setFont(kit::font(15, 900));
    p.drawText(scoreBox.adjusted(0, 16, 0, 0), Qt::AlignCenter, localizeDigits(m_state->score()));
    // Counted from the right: with two hearts left, the leftmost of the three is faint.
    for (int i = 0; i < 3; ++i) {
        const QRectF heart(f.right() - 26 - i * 26, 16, 22, 22);
        paintHeart(p, heart, i < m_state->hearts() ? rainRose() : kit::alpha(rainRose(), 0.22));
    }

    // The field and its drops.
    p.setPen(Qt::NoPen);
    p.setBrush(wgCardColor(b, QColor(255, 255, 255, 10)));
    p.drawRoundedRect(f, 18, 18);
    p.save();
    // Cuts off what leaves the field, such as the burst of a correct drop at its edge, until the
    // restore() below.
    p.setClipRect(f);
    const RainDrop *target = m_state->target();
    const QFont bigFont = kit::font(16, 900), smallFont = kit::font(12.5, 900), subFont = kit::font(10, 600);
    for (const RainDrop &d : m_state->drops()) {
        const QString text = asText(d.item.value(reverse ? QStringLiteral("tr") : QStringLiteral("word")));
        const QString sub = reverse ? QString() : asText(d.item.value(QStringLiteral("sub")));
        const QFont font = text.size() > 14 ? smallFont : bigFont;
        // Text width plus 36, held between 120 and 260: a text of 50 gets 120, one of 150 gets
        // 186, one of 300 gets 260 and is elided to 244 further down.
        const qreal cw = std::min<qreal>(260, std::max<qreal>(120, QFontMetrics(font).horizontalAdvance(text) + 36));
        const qreal ch = 58;
        // 64 is the card height plus 6, so at progress 1 the card stops just above the lower edge.
        // Likewise x from 0 to 1 spans the width the card leaves free.
        const qreal top = f.top() + d.progress(clock) * (f.height() - 64);
        const qreal left = f.left() + d.x * (f.width() - cw);
        QRectF card(left, top, cw, ch);
        qreal opacity = 1;
        QColor fill = reverse ? QColor(0x7C3AED) : QColor(0x2563EB);
        if (d.state == QLatin1String("ok")) {
            // Goes from 0 to 1 over the last 450 milliseconds before lingerEnd. With 225 left, t
            // is 0.5: the card is drawn at 1.2 times its size and half transparent.
            const double t = std::clamp(1.0 - (d.lingerEnd - clock) / 450.0, 0.0, 1.0);
            const qreal s = 1 + 0.4 * t;
            card = QRectF(card.center().x() - cw * s / 2, card.center().y() - ch * s / 2, cw * s, ch * s);
            opacity = 1 - t;
            fill = QColor(0x22C55E);
        } else if (d.state == QLatin1String("bad")) {
            fill = QColor(0xEF4444);
        }
        p.setOpacity(opacity);
        // Compares addresses, so the loop has to take the drops by reference; a copy would never
        // equal the target.
        if (&d == target) {
            p.setBrush(QColor(255, 255, 255, 90));
            p.drawRoundedRect(card.adjusted(-4, -4, 4, 4), 18, 18);
        }
        p.setBrush(fill);
        p.drawRoundedRect(card, 14, 14);
        p.setPen(Qt::white);
        p.setFont(font);
        QTextOption opt(Qt::AlignCenter);
        // The learned word reads left to right whatever the UI language.
        opt.setTextDirection(reverse ? layoutDirection() : Qt::LeftToRight);
        const QRectF textRect = sub.isEmpty() ? card : card.adjusted(8, 4, -8, -16);
        p.drawText(textRect, QFontMetrics(font).elidedText(text, Qt::ElideRight, int(card.width() - 16)), opt);
        if (!sub.isEmpty()) {
            p.setFont(subFont);
            p.setPen(QColor(255, 255, 255, 200));
            p.drawText(card.adjusted(8, ch * 0.55, -8, -2), sub, opt);
        }
        // The combo badge below sets neither pen nor opacity before its first shape, so the last
        // card's values must not remain.
        p.setPen(Qt::NoPen);
        p.setOpacity(1);
    }
    if (m_state->combo() > 1) {
        const QString badge = QStringLiteral("×") + localizeDigits(m_state->combo());
        p.setFont(kit::font(13, 900));
        const qreal bw = QFontMetrics(p.font()).horizontalAdvance(badge) + 40;
        const QRectF box(f.right() - bw - 10, f.top() + 10, bw, 30);
        p.setBrush(QColor(0xF97316));
        p.drawRoundedRect(box, 15, 15);
        p.drawPixmap(QPointF(box.left() + 6, box.top() + 5),
            gameIconPixmap(QStringLiteral("local_fire_department"), QColor(0xFDE047), 20, devicePixelRatioF()));
        p.setPen(Qt::white);
        QTextOption ltr(Qt::AlignCenter);
        ltr.setTextDirection(Qt::LeftToRight);
        p.drawText(box.adjusted(24, 0, -6, 0), badge, ltr);
        p.setPen(Qt::NoPen);
    }
    if (m_state->praise()) {
        // Seconds since the praise began; outside the first second nothing is drawn, even if the
        // state still holds the text.
        const double t = (clock - m_state->praiseAt()) / 1000.0;
        if (t >= 0 && t < 1) {
            qreal scale = 1, opacity = 1;
            // Three stretches: up to 0.22 it grows from 0.4 to 1.18 and fades in, up to 0.65 it
            // settles at 1, then it fades out. At 0.11 the scale is 0.79 and the opacity 0.5; at
            // 0.825 the scale is 1 and the opacity 0.5.
            if (t < 0.22) {
                scale = 0.4 + (1.18 - 0.4) * (t / 0.22);
                opacity = t / 0.22;
            } else if (t < 0.65) {
                scale = 1.18 - 0.18 * ((t - 0.22) / 0.43);
            } else {
                opacity = 1 - (t - 0.65) / 0.35;
            }
            const qreal rise = 50 * t;
            p.save();
            p.setOpacity(std::clamp(opacity, 0.0, 1.0));
            // The origin moves to the title's centre before the scaling, so the title grows about
            // its own middle.
            p.translate(f.center().x(), f.center().y() - f.height() * 0.15 - rise);
            p.scale(scale, scale);
            QFont pf = kit::font(30, 900);
            pf.setItalic(true);
            p.setFont(pf);
            const QString text = *m_state->praise();
            const QRectF tr(-f.width() / 2, -30, f.width(), 60);
            ArcadeTitle::paintTitle(p, tr, Qt::AlignCenter, text, light);
            p.restore();
        }
    }
    if (m_state->phase() == QLatin1String("ready")) {
        p.setBrush(QColor(0, 0, 0, light ? 40 : 110));
        p.drawRoundedRect(f, 18, 18);
    }
    // Lifts the clip; the answer buttons lie below the field and would otherwise be cut away.
    p.restore();

    // Answer buttons.
    const QList<qint64> ids = optionIds();
    const QList<QRectF> rects = answerRects();
    const bool playing = m_state->phase() == QLatin1String("playing");
    for (int i = 0; i < 4; ++i) {
        const QRectF r = rects[i];
        const bool has = i < ids.size();
        // The order guards the accesses: ids[i] is read only when the entry exists, and target may
        // be null.
        const bool wrong = has && target && target->wrong.contains(ids[i]);
        p.setOpacity(wrong ? 0.6 : 1);
        p.setPen(Qt::NoPen);
        p.setBrush(QColor(0x1E293B));
        p.drawRoundedRect(r.translated(0, 4), 14, 14);
        // Red marks an option in the target's wrong set; the other options are indigo during play
        // and grey in the other phases.
        p.setBrush(wrong ? QColor(0xEF4444) : (has && playing ? QColor(0x4F46E5) : QColor(0x64748B)));
        p.drawRoundedRect(r, 14, 14);
        p.setPen(Qt::white);
        if (!has) {
            p.setOpacity(0.35);
            p.setFont(kit::font(18, 900));
            p.drawText(r, Qt::AlignCenter, QStringLiteral("·"));
        } else {
            const QString label = optionLabel(ids[i]);
            const QFont font = kit::font(label.size() > 16 ? 11.5 : 14, 800);
            p.setFont(font);
            QTextOption opt(Qt::AlignCenter);
            opt.setWrapMode(QTextOption::WordWrap);
            // The reverse of the drops: in reverse mode the learned word is on the buttons and has
            // to read left to right.
            opt.setTextDirection(reverse ? Qt::LeftToRight : layoutDirection());
            p.drawText(r.adjusted(8, 2, -8, -2), label, opt);
        }
        p.setOpacity(1);
    }

    // Info line.
    const QRectF info(f.left(), rects.last().bottom() + 8, f.width(), kInfoHeight - 8);
    p.setPen(light ? pal.textMuted : QColor(255, 255, 255, 190));
    QTextOption opt(Qt::AlignCenter);
    opt.setWrapMode(QTextOption::WordWrap);
    opt.setTextDirection(layoutDirection());
    if (const auto &last = m_state->lastItem()) {
        p.setFont(kit::font(13, 800));
        p.setPen(ink);
        // U+2066 and U+2069 isolate the word as left-to-right, so the equals sign and a
        // right-to-left translation do not rearrange it.
        const QString line = QStringLiteral("\u2066") + asText(last->value(QStringLiteral("word"))) + QStringLiteral("\u2069 = ")
            + asText(last->value(QStringLiteral("tr")));
        p.drawText(info.adjusted(0, 0, 0, -info.height() / 2), line, opt);
        const QString example = asText(last->value(QStringLiteral("example")));
        if (!example.isEmpty()) {
            p.setFont(kit::font(11, 500));
            p.setPen(light ? pal.textMuted : QColor(255, 255, 255, 170));
            QTextOption ltr(Qt::AlignCenter);
            ltr.setTextDirection(Qt::LeftToRight);
            p.drawText(info.adjusted(0, info.height() / 2, 0, 0), example, ltr);
        }
    } else {
        p.setFont(kit::font(12.5, 600));
        p.drawText(info, textFor(QStringLiteral("rain_subtitle")), opt);
    }
}

// --- Page ---

WordRainPage::WordRainPage(QString mode, QString level, QWidget *parent)
    : QWidget(parent)
    , m_state(new WordRainPageState(std::move(mode), std::move(level), this, this))
{
    setObjectName(QStringLiteral("wordRainPage"));
    auto *lay = new QVBoxLayout(this);
    lay->setContentsMargins(0, 0, 0, 0);
    connect(m_state, &WordRainPageState::changed, this, &WordRainPage::rebuild);
    connect(m_state, &WordRainPageState::closeRequested, this, &WordRainPage::closeScreen);
    rebuild();
}

WordRainPage::~WordRainPage()
{
    // The state is a child and still alive here, as children are deleted after this body.
    // closeScreen() may already have called close(), so it has to bear a second call.
    m_state->close();
}

void WordRainPage::closeScreen()
{
    m_state->close();
    if (PageStack *stack = PageStack::of(this))
        stack->closePage(this);
}

void WordRainPage::showEvent(QShowEvent *event)
{
    QWidget::showEvent(event);
    // Pairs with hideEvent(): the round is paused while the page is not shown.
    m_state->setPaused(false);
    if (!m_state->started()) {
        QPointer<WordRainPage> self(this);
        // The first deal starts once the first frame is on screen.
        QTimer::singleShot(0, this, [self] {
            // Asked again, because hiding and showing the page quickly can queue two of these
            // calls before the first one runs.
            if (self && !self->m_state->started())
                startDetached(self->m_state->start());
        });
    }
}

void WordRainPage::hideEvent(QHideEvent *event)
{
    QWidget::hideEvent(event);
    m_state->setPaused(true);
}

void WordRainPage::rebuild()
{
    const QString phase = m_state->phase();
    // Phases map to three views: "saving" and "done" to the result, "loading" to the get-ready
    // view, and the rest, such as "ready" and "playing", to the board.
    const bool result = phase == QLatin1String("saving") || phase == QLatin1String("done");
    const QString kind = result ? QStringLiteral("result") : (phase == QLatin1String("loading") ? phase : QStringLiteral("board"));
    const WordGameMode style = rainModeStyle(m_state->mode());
    // The view is replaced only when its kind changes, so the board keeps its backdrop across the
    // changed signals of a round, and the result view lives on from "saving" to "done".
    if (kind != m_shownPhase) {
        QWidget *next = nullptr;
        // Cleared first, since the old view is about to be replaced and m_result is tested again
        // at the end.
        m_board = nullptr;
        m_result = nullptr;
        m_shownPhase = kind;
        if (kind == QLatin1String("loading")) {
            next = new WordGameGetReady(style.face);
        } else if (kind == QLatin1String("board")) {
            m_board = new RainBoard(m_state, [this] { closeScreen(); });
            next = m_board;
        } else {
            WordGameResultArgs args;
            args.accent = style.face;
            args.daily = m_state->mode() == QLatin1String("daily");
            args.onLobby = [this] { closeScreen(); };
            args.onPlayAgain = [this] { startDetached(m_state->start()); };
            QPointer<WordRainPageState> st(m_state);
            // Called by the result view; it reads the numbers at that moment, not when the
            // arguments are built.
            args.stats = [st]() -> QList<QWidget *> {
                if (!st)
                    return {};
                const auto pill = [](const char *key, int n) {
                    return darkPillLabel(textFor(QLatin1String(key)) + QStringLiteral(": ") + localizeDigits(n));
                };
                return { pill("rain_score", st->score()), pill("rain_correct", st->correct()), pill("rain_best_combo", st->bestCombo()) };
            };
            // Taken once, when the result view is built; later changes bring it just the result
            // and the stars, so the word lists have to be final when the phase leaves the board.
            args.missedWords = m_state->missedWords();
            args.allWords = m_state->roundWords();
            args.title = textFor(m_state->finishReason() == QLatin1String("done") ? QStringLiteral("rain_all_done")
                                                                                 : QStringLiteral("rain_game_over"));
            args.shownStars = m_state->shownStars();
            m_result = new WordGameResultView(args);
            next = m_result;
        }
        games::replaceBody(layout(), m_current, next);
    }
    if (m_result) {
        // While "saving" the view stands without a result; it is handed over once the state is
        // done.
        if (phase == QLatin1String("done")) {
            // A finish that failed shows the empty result.
            m_result->setResult(m_state->result().value_or(QJsonObject { { QStringLiteral("stars"), 0 } }));
        }
        m_result->setShownStars(m_state->shownStars());
    }
}
