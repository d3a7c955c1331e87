/*
 * Draws and assembles the parts of a live quiz page: option tiles, header with time bar, question
 * card, board, podium and the scrolling frame around them. The frame's column is filled by
 * setParts, which drops the former widgets, while showProgress empties it and shows a spinner
 * instead. The poll state reaches the frame by its countdownChanged signal, which touches the time
 * bar alone, and the frame tells it in return when the page is shown or hidden. Tiles, bar and
 * podium blocks leave their drawing to painter classes that need just a QPainter and a rectangle.
 */
#include "teacher/live_views.h"

#include "teacher/live_poll_state.h"

#include "core/ui_language_state.h"
#include "ui/kit/avatars.h"
#include "ui/kit/cards.h"
#include "ui/kit/kit_style.h"
#include "ui/kit/motion.h"
#include "ui/kit/press_controls.h"
#include "ui/learning/quiz_controls/word_game_look.h"
#include "ui/painters/arcade.h"
#include "ui/texts/text_lookup.h"
#include "ui/theme/palette.h"
#include "ui/values/digits.h"
#include "ui/values/json_values.h"

#include <QGraphicsDropShadowEffect>
#include <QGridLayout>
#include <QHideEvent>
#include <QShowEvent>
#include <QHBoxLayout>
#include <QLabel>
#include <QMouseEvent>
#include <QPainter>
#include <QPainterPath>
#include <QScrollArea>
#include <QScrollBar>
#include <QTextLayout>
#include <QVBoxLayout>
#include <QVariantAnimation>
#include <cmath>

namespace {

// Width of the content itself; the frame adds 32 for its two side margins of 16, so the column
// widget may grow to 512.
constexpr int liveColumnWidth = 480;

// A centred turning arc: the page's progress indicator. It stands still in test runs.
class LiveSpinner : public QWidget {
public:
    explicit LiveSpinner(QWidget *parent = nullptr)
        : QWidget(parent)
    {
        setObjectName(QStringLiteral("liveProgress"));
        setFixedSize(44, 44);
        if (!kit::animationsOff()) {
            auto *anim = new QVariantAnimation(this);
            anim->setStartValue(0.0);
            // 0 and 360 degrees draw the same arc, so the endless loop has no visible jump. The
            // animation is a child of the spinner and ends with it.
            anim->setEndValue(360.0);
            anim->setDuration(900);
            anim->setLoopCount(-1);
            connect(anim, &QVariantAnimation::valueChanged, this, [this](const QVariant &v) {
                m_angle = v.toDouble();
                update();
            });
            anim->start();
        }
    }

protected:
    void paintEvent(QPaintEvent *) override
    {
        QPainter p(this);
        p.setRenderHint(QPainter::Antialiasing);
        // The 4 pixel pen reaches 2 pixels outside the ellipse, so the inset keeps the whole
        // stroke within the widget.
        const QRectF box = QRectF(rect()).adjusted(4, 4, -4, -4);
        p.setPen(QPen(kit::alpha(liveInk(), 0.15), 4));
        p.drawEllipse(box);
        p.setPen(QPen(liveViolet(), 4, Qt::SolidLine, Qt::RoundCap));
        // Qt counts arcs in sixteenths of a degree, anticlockwise from three o'clock. Starting at
        // 90 - m_angle puts angle 0 at the top and turns it clockwise: at m_angle 90 the arc
        // starts at three o'clock. The negative span of 100 degrees runs clockwise too.
        p.drawArc(box, int((90 - m_angle) * 16), -100 * 16);
    }

private:
    qreal m_angle = 0;
};

// The radius comes from the width alone, so the box has to be square, as the tile painter passes
// it. The shapes fill it by different shares: in a box of 40, r is 20, the diamond spans 40, the
// circle 36 and the square 32.
void liveSymbolPaint(QPainter &p, LiveOptionStyle::Symbol symbol, const QRectF &box, const QColor &colour)
{
    p.setPen(Qt::NoPen);
    p.setBrush(colour);
    const QPointF c = box.center();
    const qreal r = box.width() / 2;
    switch (symbol) {
    case LiveOptionStyle::Symbol::triangle: {
        QPolygonF tri { QPointF(c.x(), c.y() - r), QPointF(c.x() + r * 0.95, c.y() + r * 0.75),
            QPointF(c.x() - r * 0.95, c.y() + r * 0.75) };
        p.drawPolygon(tri);
        break;
    }
    case LiveOptionStyle::Symbol::diamond: {
        QPolygonF d { QPointF(c.x(), c.y() - r), QPointF(c.x() + r, c.y()), QPointF(c.x(), c.y() + r),
            QPointF(c.x() - r, c.y()) };
        p.drawPolygon(d);
        break;
    }
    case LiveOptionStyle::Symbol::circle:
        p.drawEllipse(c, r * 0.9, r * 0.9);
        break;
    case LiveOptionStyle::Symbol::square:
        p.drawRoundedRect(QRectF(c.x() - r * 0.8, c.y() - r * 0.8, r * 1.6, r * 1.6), 2, 2);
        break;
    }
}

// Up to maxLines lines of text wrapped to a width, the last cut with an ellipsis.
QStringList liveWrapLines(const QString &text, const QFont &font, qreal width, int maxLines)
{
    QStringList lines;
    QTextLayout layout(text, font);
    QTextOption option(Qt::AlignHCenter);
    option.setWrapMode(QTextOption::WrapAtWordBoundaryOrAnywhere);
    layout.setTextOption(option);
    // QTextLayout hands out lines just between beginLayout and endLayout, and each line needs its
    // width set before its start and length can be relied on.
    layout.beginLayout();
    int start = 0;
    while (true) {
        QTextLine line = layout.createLine();
        if (!line.isValid())
            break;
        line.setLineWidth(width);
        // One line short of the limit, the whole remaining text goes into this last line and is
        // elided if it is too wide. With maxLines 3 the third line takes everything after the
        // second. The limit must be at least 1: with 0 the test would compare with -1 and never
        // stop the loop.
        if (lines.size() == maxLines - 1) {
            const QFontMetricsF fm(font);
            lines << fm.elidedText(text.mid(line.textStart()), Qt::ElideRight, width);
            start = int(text.size());
            break;
        }
        // The length of a wrapped line includes the space it broke at; left in, that space would
        // push the centred text off its middle.
        lines << text.mid(line.textStart(), line.textLength()).trimmed();
        start = line.textStart() + line.textLength();
    }
    layout.endLayout();
    Q_UNUSED(start);
    return lines;
}

} // namespace

const std::array<LiveOptionStyle, 4> &liveOptionStyles()
{
    // Built on the first call and kept until the program ends, so the references handed out stay
    // valid. The position in the array is the option's index: 0 is the red triangle, 3 the green
    // square.
    static const std::array<LiveOptionStyle, 4> styles { {
        { QStringLiteral("red"), LiveOptionStyle::Symbol::triangle, QColor(0xF87171), QColor(0xDC2626),
            QColor(0x7F1D1D) },
        { QStringLiteral("blue"), LiveOptionStyle::Symbol::diamond, QColor(0x60A5FA), QColor(0x2563EB),
            QColor(0x1E3A8A) },
        { QStringLiteral("yellow"), LiveOptionStyle::Symbol::circle, QColor(0xFBBF24), QColor(0xD97706),
            QColor(0x78350F) },
        { QStringLiteral("green"), LiveOptionStyle::Symbol::square, QColor(0x4ADE80), QColor(0x16A34A),
            QColor(0x14532D) },
    } };
    return styles;
}

const LiveOptionStyle &liveOptionStyle(int index)
{
    // The remainder of a negative number is negative in C++, hence the second step: -1 gives -1,
    // then 3, then 3, and 5 gives 1. No index can leave the array.
    return liveOptionStyles()[std::size_t(((index % 4) + 4) % 4)];
}

// The three tones repeat those of the blue entry in liveOptionStyles; the two places are not
// linked, so a change of shade has to be made in both.
GameButton *liveBlueButton(const QString &label, std::function<void()> onTap, bool expand)
{
    return new GameButton(label, std::move(onTap), QColor(0x60A5FA), QColor(0x2563EB), QColor(0x1E3A8A), false,
        expand);
}

// The theme is read at the call. Code that asks while painting, as the spinner does, follows a
// theme change at its next repaint; a colour passed on to a label is the tone of that moment.
QColor liveInk(qreal opacity)
{
    const QColor ink = kit::alpha(Qt::white, opacity);
    return isLightTheme() ? lightThemeTone(ink) : ink;
}

QLabel *liveLabel(const QString &text, qreal size, int weight, const QColor &colour, Qt::Alignment align)
{
    QLabel *l = kit::label(text, size, weight, colour);
    l->setWordWrap(true);
    l->setAlignment(align);
    return l;
}

// Equal stretches on both sides keep the child in the middle. The layout makes the child belong to
// the box, which is returned without a parent, so the caller has to place it in a layout or delete
// it.
QWidget *liveCentred(QWidget *child)
{
    auto *box = new QWidget;
    auto *h = new QHBoxLayout(box);
    h->setContentsMargins(0, 0, 0, 0);
    h->addStretch(1);
    h->addWidget(child);
    h->addStretch(1);
    return box;
}

QWidget *liveBobbingMascot(int height)
{
    auto *mascot = new ReactionMascot(QuoriReaction::calm);
    // The mascot is 14 smaller than the strip, twice the 7 given to the motion: a height of 100
    // makes a mascot of 86. The height therefore has to be above 14.
    mascot->setFixedSize(height - 14, height - 14);
    auto *bob = new BobbingMotion(mascot, 7);
    bob->setFixedHeight(height);
    return liveCentred(bob);
}

QLabel *liveCapsLabel(const QString &key, qreal size, qreal spacing, const QColor &colour, Qt::Alignment align)
{
    // Capitals and spread letters suit the Latin scripts only: Persian letters must stay joined.
    const bool latin = uiLang() != Lang::fa;
    QLabel *label = liveLabel(latin ? textFor(key).toUpper() : textFor(key), size, 900, colour, align);
    label->setFont(kit::spacedFont(label->font(), spacing, label->text()));
    return label;
}

QWidget *liveCard(QWidget *content, QMargins padding)
{
    return new WordGameCard(content, liveViolet(), padding);
}

// ---- option tiles ----

QRectF LiveOptionTilePainter::cardIn(const QRectF &rect)
{
    // The shadow is the same card drawn 5 lower, so the bottom gives up 5 + 2 where the other
    // sides give up 2. A deeper shadow needs a larger value here, or it is cut off at the tile's
    // edge.
    return rect.adjusted(2, 2, -2, -7);
}

void LiveOptionTilePainter::paint(QPainter &p, const QRectF &rect) const
{
    const LiveOptionStyle &style = liveOptionStyle(m_look.index);
    const QRectF card = cardIn(rect);
    constexpr qreal radius = 18;
    p.save();
    p.setRenderHint(QPainter::Antialiasing);
    // Multiplied rather than set, so that a fade already on the painter is kept. The restore at
    // the end brings the old value back.
    p.setOpacity(p.opacity() * m_look.opacity);
    if (m_look.glow) {
        // A soft white halo in a few widening rings (a cheap stand-in for a blur of 22).
        for (int i = 4; i >= 1; --i) {
            // The widest ring comes first: ring 4 is 10 wide with alpha 28, ring 1 is 2.5 wide
            // with alpha 56. Where they overlap they add up, so the halo is strongest at the card
            // and fades outwards.
            p.setPen(QPen(QColor(255, 255, 255, 170 / (i + 2)), i * 2.5));
            p.setBrush(Qt::NoBrush);
            p.drawRoundedRect(card.adjusted(-i * 0.5, -i * 0.5, i * 0.5, i * 0.5), radius + i, radius + i);
        }
    }
    p.setPen(Qt::NoPen);
    p.setBrush(style.shadow);
    p.drawRoundedRect(card.translated(0, 5), radius, radius);
    QLinearGradient g(card.topLeft(), card.bottomLeft());
    g.setColorAt(0, style.light);
    g.setColorAt(1, style.main);
    p.setBrush(g);
    // Half of the 2 pixel border lies outside the drawn rectangle; the inset of 1 below brings its
    // outer edge back onto the card's edge.
    p.setPen(QPen(m_look.border, 2));
    p.drawRoundedRect(card.adjusted(1, 1, -1, -1), radius, radius);

    // Symbol above the text, the pair centred; the count bar (host) at the bottom.
    const QFont textFont = kit::font(m_look.textPt, 900);
    const QFontMetricsF fm(textFont);
    const qreal inner = card.width() - 24;
    // A very narrow tile could make the inner width zero or negative, so the wrapping gets at
    // least 10 to work with.
    const QStringList lines = liveWrapLines(m_look.text, textFont, std::max<qreal>(10, inner), 3);
    const qreal lineH = fm.height() * 1.1;
    const qreal symbol = m_look.symbolPt * 1.2;
    const qreal countH = m_look.showCount ? 26 : 0;
    const qreal blockH = symbol + 6 + lines.size() * lineH;
    // The count strip is taken off the height first, so the symbol and text are centred in what is
    // left above it. A card 120 high with counts and a block of 70 starts (120 - 26 - 70) / 2 = 12
    // below the top.
    qreal y = card.top() + (card.height() - countH - blockH) / 2;
    liveSymbolPaint(p, style.symbol, QRectF(card.center().x() - symbol / 2, y, symbol, symbol),
        QColor(255, 255, 255, 200));
    y += symbol + 6;
    p.setFont(textFont);
    p.setPen(Qt::white);
    for (const QString &line : lines) {
        p.drawText(QRectF(card.left() + 12, y, inner, lineH), Qt::AlignCenter, line);
        y += lineH;
    }
    if (m_look.showCount) {
        // The 60 taken off the width is 14 on the left, a gap of 6, the 36 wide count text and 4
        // on the right. These numbers hang together with the text rectangle drawn after the bar.
        const QRectF track(card.left() + 14, card.bottom() - 20, card.width() - 60, 7);
        p.setPen(Qt::NoPen);
        p.setBrush(QColor(0, 0, 0, 90));
        p.drawRoundedRect(track, 3.5, 3.5);
        // The caller's share is not relied on to be in range: above 1 the white fill would run
        // over the count text.
        const qreal share = std::clamp<qreal>(m_look.countShare, 0, 1);
        if (share > 0) {
            p.setBrush(Qt::white);
            p.drawRoundedRect(QRectF(track.left(), track.top(), track.width() * share, track.height()), 3.5, 3.5);
        }
        p.setFont(kit::font(12, 900));
        p.setPen(Qt::white);
        p.drawText(QRectF(track.right() + 6, track.center().y() - 10, 36, 20), Qt::AlignCenter, m_look.countText);
    }
    if (m_look.mine) {
        // The tick badge is painted last, so it lies over the card and its text. With radius 10
        // and its centre 16 from the corner's edges, it stays 6 inside them.
        const QPointF c(card.right() - 16, card.top() + 16);
        p.setPen(Qt::NoPen);
        p.setBrush(Qt::white);
        p.drawEllipse(c, 10, 10);
        QPainterPath tick;
        tick.moveTo(c.x() - 4.5, c.y());
        tick.lineTo(c.x() - 1, c.y() + 3.5);
        tick.lineTo(c.x() + 5, c.y() - 3.5);
        p.setPen(QPen(QColor(0x1F2937), 2.2, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin));
        p.setBrush(Qt::NoBrush);
        p.drawPath(tick);
    }
    p.restore();
}

// An empty onTap makes a tile that is just shown: it keeps the plain cursor and ignores taps. A
// ratio of 0 or less falls back to 1.45, which also keeps heightForWidth from dividing by zero.
LiveOptionTile::LiveOptionTile(LiveOptionTileLook look, qreal ratio, std::function<void()> onTap, QWidget *parent)
    : QWidget(parent)
    , m_painter(std::move(look))
    , m_ratio(ratio > 0 ? ratio : 1.45)
    , m_onTap(std::move(onTap))
{
    // The look has been moved into the painter by now, so it must be read from there; the
    // parameter no longer holds its text.
    setObjectName(QStringLiteral("liveOption%1").arg(m_painter.look().index));
    setAccessibleName(m_painter.look().text);
    QSizePolicy policy(QSizePolicy::Preferred, QSizePolicy::Preferred);
    // Layouts ask for heightForWidth when the size policy says so; without this flag the tile
    // would lose its shape as the column width changes.
    policy.setHeightForWidth(true);
    setSizePolicy(policy);
    if (m_onTap)
        setCursor(Qt::PointingHandCursor);
}

int LiveOptionTile::heightForWidth(int w) const
{
    // Width over ratio: at 1.45 a tile 200 wide is 137.9 high, rounded to 138.
    return int(std::lround(w / m_ratio));
}

QSize LiveOptionTile::sizeHint() const
{
    return { 200, heightForWidth(200) };
}

// The callback may make the page rebuild its column and drop this very tile. That works because
// clearColumn puts off the deletion, so the tile still exists when the call returns.
void LiveOptionTile::tap()
{
    if (m_onTap)
        m_onTap();
}

void LiveOptionTile::paintEvent(QPaintEvent *)
{
    QPainter p(this);
    m_painter.paint(p, rect());
}

void LiveOptionTile::mouseReleaseEvent(QMouseEvent *e)
{
    // A press that slides off the tile and is released outside it does not count as a tap.
    if (e->button() == Qt::LeftButton && rect().contains(e->position().toPoint()))
        tap();
}

QWidget *liveOptionsGrid(const QList<LiveOptionTile *> &tiles)
{
    auto *grid = new QWidget;
    grid->setObjectName(QStringLiteral("liveOptions"));
    auto *g = new QGridLayout(grid);
    g->setContentsMargins(0, 0, 0, 0);
    g->setHorizontalSpacing(10);
    g->setVerticalSpacing(10);
    for (int i = 0; i < tiles.size(); ++i)
        g->addWidget(tiles.at(i), i / 2, i % 2);
    // Equal stretches let both columns grow alike, so a long text in one does not take width from
    // the other. Tiles fill row by row: index 3 lands in row 1, column 1.
    g->setColumnStretch(0, 1);
    g->setColumnStretch(1, 1);
    return grid;
}

QStringList liveOptionTexts(const QJsonObject &question)
{
    QStringList texts;
    const QJsonValue options = question.value(QStringLiteral("options"));
    // A question without an options array gives an empty list. Otherwise nothing is skipped, so a
    // text's position remains the option's index, on which its colour and symbol depend.
    if (!options.isArray())
        return texts;
    for (const QJsonValue &o : options.toArray())
        texts << asText(o);
    return texts;
}

// ---- page frame ----

LivePageFrame::LivePageFrame(QWidget *parent)
    : TitledPage(QString(), new QWidget, parent)
{
    m_backdrop = new ArcadeBackground(liveViolet(), this);
    // A new child lies on top of its older siblings, so without this the backdrop would cover the
    // title bar and body that TitledPage made before it.
    m_backdrop->lower();
    appBar()->setTransparent(true);
    auto *box = new QVBoxLayout(body());
    box->setContentsMargins(0, 0, 0, 0);
    m_column = new QWidget;
    m_column->setObjectName(QStringLiteral("liveColumn"));
    m_column->setMaximumWidth(liveColumnWidth + 32);
    m_columnBox = new QVBoxLayout(m_column);
    m_columnBox->setContentsMargins(16, 8, 16, 32);
    m_columnBox->setSpacing(14);
    auto *outer = new QWidget;
    auto *row = new QHBoxLayout(outer);
    row->setContentsMargins(0, 0, 0, 0);
    row->addStretch(1);
    // With a stretch of 100 against 1 on each side, the column takes nearly all of a narrow page,
    // about 400 of 408. Once it reaches its maximum width, the side stretches share the rest and
    // keep it centred.
    row->addWidget(m_column, 100);
    row->addStretch(1);
    m_scroll = new QScrollArea;
    m_scroll->setObjectName(QStringLiteral("liveScroll"));
    m_scroll->setWidgetResizable(true);
    m_scroll->setFrameShape(QFrame::NoFrame);
    m_scroll->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    // The scroll area lies above the backdrop, so it and the widget inside it have to be
    // transparent for the backdrop to be seen.
    m_scroll->setStyleSheet(QStringLiteral("QScrollArea, QScrollArea > QWidget > QWidget { background: transparent; }"));
    m_scroll->setWidget(outer);
    box->addWidget(m_scroll);
    // This view is a direct child of the page and belongs to no layout, so its geometry has to be
    // set by hand, in showProgress and paintEvent.
    m_progressView = new QWidget(this);
    auto *pbox = new QVBoxLayout(m_progressView);
    pbox->addStretch(1);
    pbox->addWidget(new LiveSpinner, 0, Qt::AlignCenter);
    pbox->addStretch(1);
    m_progressView->hide();
}

// Call this before the page is first shown and before questionHeader builds a bar: the shown flag
// is passed on just from the show and hide events, and a new bar takes its first share from this
// state.
void LivePageFrame::followPollState(LivePollState *state)
{
    m_pollState = state;
    connect(state, &LivePollState::countdownChanged, this, &LivePageFrame::repaintCountdown);
}

// A countdown step changes the bar in place and leaves the other parts standing, so the scroll
// position and a tap in progress are not disturbed. Before the first question there is no bar and
// nothing happens.
void LivePageFrame::repaintCountdown()
{
    if (m_timeBar && m_pollState)
        m_timeBar->setShare(m_pollState->barShare(), m_pollState->barUrgent());
}

void LivePageFrame::showEvent(QShowEvent *e)
{
    TitledPage::showEvent(e);
    // Restoring a minimised window comes through here too; the flag was left true in that case, so
    // it is set to the value it already had.
    if (m_pollState)
        m_pollState->setShown(true);
}

void LivePageFrame::hideEvent(QHideEvent *e)
{
    TitledPage::hideEvent(e);
    // A minimised window keeps polling; a page behind another page does not.
    if (m_pollState && !e->spontaneous())
        m_pollState->setShown(false);
}

// Just the builder of the current phase is called, so no widgets are made for the others. Any
// phase other than lobby or done, even an empty or unknown one, is shown as a question, and the
// returned name says which branch was taken.
QString LivePageFrame::showPhase(
    const QString &phase, const PartsBuilder &lobby, const PartsBuilder &done, const PartsBuilder &question)
{
    if (phase == live::lobby) {
        setParts(lobby());
        return QStringLiteral("lobby");
    }
    if (phase == live::done) {
        setParts(done());
        return QStringLiteral("done");
    }
    setParts(question());
    return QStringLiteral("question");
}

QWidget *LivePageFrame::questionHeader(const QJsonObject &record)
{
    auto *row = new QWidget;
    auto *h = new QHBoxLayout(row);
    h->setContentsMargins(0, 0, 0, 0);
    h->setSpacing(10);
    // The record counts questions from zero, the pill from one: q 2 with qcount 10 reads as
    // question 3 of 10.
    auto *pill = new LivePill(textFor(QStringLiteral("live_question_n"),
        { { QStringLiteral("n"), asInt(record.value(QStringLiteral("q"))) + 1 },
            { QStringLiteral("total"), asInt(record.value(QStringLiteral("qcount"))) } }));
    pill->setObjectName(QStringLiteral("liveQuestionPill"));
    h->addWidget(pill);
    auto *bar = new LiveTimeBar;
    // The new bar starts at the current share; otherwise it would show its initial state until the
    // next countdownChanged.
    if (m_pollState)
        bar->setShare(m_pollState->barShare(), m_pollState->barUrgent());
    // From here on the countdown goes to this bar. A header built earlier no longer gets updates,
    // so one header at a time is live.
    m_timeBar = bar;
    h->addWidget(bar, 1);
    return row;
}

void LivePageFrame::clearColumn()
{
    while (QLayoutItem *item = m_columnBox->takeAt(0)) {
        if (QWidget *w = item->widget()) {
            // Out of the tree at once (a tap on it may still be running), deleted later.
            w->hide();
            w->setParent(nullptr);
            w->deleteLater();
        }
        // takeAt gives up the layout item, which the caller must delete; the widget is not freed
        // with it. The stretch at the column's end has no widget, so this is all there is to free
        // for it.
        delete item;
    }
}

// The column takes ownership of the parts, and the next setParts or showProgress deletes them.
// Callers must pass newly built widgets each time and not hold on to old ones.
void LivePageFrame::setParts(const QList<QWidget *> &parts)
{
    m_progress = false;
    m_progressView->hide();
    appBar()->show();
    m_backdrop->show();
    m_scroll->show();
    // Read before the column is emptied, since the shrinking content would pull the scroll bar
    // back towards 0. Without it each rebuild could throw the reader to the top.
    const int scrollY = m_scroll->verticalScrollBar()->value();
    clearColumn();
    for (QWidget *part : parts) {
        m_columnBox->addWidget(part);
        // Shown now rather than on the layout's next pass, so the view is whole at once.
        part->show();
    }
    // The stretch takes up spare height so that the parts stay together at the top. It is an item
    // of the column like the others, so clearColumn removes it and it has to be added each time.
    m_columnBox->addStretch(1);
    m_column->adjustSize();
    // The scroll bar limits the value to its own range, so shorter new content ends at its bottom
    // at most. The column is sized first, so that the position is restored after the new parts
    // have been measured.
    m_scroll->verticalScrollBar()->setValue(scrollY);
}

void LivePageFrame::showProgress()
{
    // The old parts go first, so nothing outdated can reappear; the bar, backdrop and scroll area
    // stay hidden until setParts shows them again.
    clearColumn();
    m_progress = true;
    appBar()->hide();
    m_backdrop->hide();
    m_scroll->hide();
    m_progressView->setGeometry(rect());
    m_progressView->show();
    m_progressView->raise();
    update();
}

void LivePageFrame::paintEvent(QPaintEvent *)
{
    QPainter p(this);
    p.fillRect(rect(), wgBackgroundColor(themeBrightness()));
    // A larger or smaller page is repainted, and here the progress view catches up with its size.
    // The comparison avoids setting the same geometry on every paint.
    if (m_progress && m_progressView->geometry() != rect())
        m_progressView->setGeometry(rect());
}

// ---- pill, time bar, question card ----

LivePill::LivePill(QString text, QWidget *parent)
    : QWidget(parent)
    , m_text(std::move(text))
{
    setAccessibleName(m_text);
    // Maximum lets the pill be no wider than its hint, so in the header row the spare width goes
    // to the time bar.
    setSizePolicy(QSizePolicy::Maximum, QSizePolicy::Fixed);
}

QSize LivePill::sizeHint() const
{
    // Must be the font that paintEvent uses, or the text would not fit its pill. The extra 24 and
    // 12 leave 12 at each end and 6 above and below.
    const QFontMetrics fm(kit::font(12, 700));
    return { fm.horizontalAdvance(m_text) + 24, fm.height() + 12 };
}

void LivePill::paintEvent(QPaintEvent *)
{
    QPainter p(this);
    p.setRenderHint(QPainter::Antialiasing);
    const QRectF r = QRectF(rect());
    p.setPen(Qt::NoPen);
    // On the light page a 26 % black pill leaves white text too faint to read: darker there.
    p.setBrush(QColor(0, 0, 0, isLightTheme() ? 140 : 66));
    p.drawRoundedRect(r, r.height() / 2, r.height() / 2);
    p.setFont(kit::font(12, 700));
    p.setPen(Qt::white);
    p.drawText(r, Qt::AlignCenter, m_text);
}

// The order matters: the first colour belongs to the end where the fill starts, the second to its
// moving end, and the second also tints the glow.
std::array<QColor, 2> LiveTimeBarPainter::fillColours() const
{
    if (m_urgent)
        return { QColor(0xFDA4AF), QColor(0xE11D48) };
    return { QColor(0xA78BFA), kit::alpha(QColor(0xA78BFA), 0.8) };
}

QRectF LiveTimeBarPainter::fillRect(const QRectF &track) const
{
    // The fill starts at the reading side. On a track from 0 to 200, a share of 0.25 covers 0 to
    // 50, or 150 to 200 from right to left.
    const qreal w = track.width() * m_share;
    return m_rtl ? QRectF(track.right() - w, track.top(), w, track.height())
                 : QRectF(track.left(), track.top(), w, track.height());
}

void LiveTimeBarPainter::paint(QPainter &p, const QRectF &rect) const
{
    p.save();
    p.setRenderHint(QPainter::Antialiasing);
    const QRectF track = rect.adjusted(0.5, 0.5, -0.5, -0.5);
    const qreal r = track.height() / 2;
    p.setPen(QPen(QColor(255, 255, 255, 30), 1));
    p.setBrush(QColor(0, 0, 0, 97));
    p.drawRoundedRect(track, r, r);
    // At a share of 0 the glow has to be skipped as well: being 1.5 wider on each side, it would
    // still leave a mark 3 wide.
    if (m_share > 0) {
        const QRectF fill = fillRect(track.adjusted(2, 2, -2, -2));
        const auto colours = fillColours();
        // The soft glow: the fill's main colour, wider and faint.
        p.setPen(Qt::NoPen);
        p.setBrush(kit::alpha(colours[1], 0.35));
        p.drawRoundedRect(fill.adjusted(-1.5, -1.5, 1.5, 1.5), r, r);
        QLinearGradient g(fill.topLeft(), fill.topRight());
        // The gradient itself runs from left to right in both directions of reading, so the stops
        // are swapped to keep the first colour at the end where the fill starts.
        g.setColorAt(m_rtl ? 1 : 0, colours[0]);
        g.setColorAt(m_rtl ? 0 : 1, colours[1]);
        p.setBrush(g);
        p.drawRoundedRect(fill, fill.height() / 2, fill.height() / 2);
    }
    p.restore();
}

LiveTimeBar::LiveTimeBar(QWidget *parent)
    : QWidget(parent)
{
    setObjectName(QStringLiteral("liveTimeBar"));
    setFixedHeight(16);
    setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
}

void LiveTimeBar::setShare(double share, bool urgent)
{
    // Clamped before the comparison, so 1.2 after 1.0 counts as unchanged. Calls that change
    // nothing end there and cost no repaint.
    share = std::clamp(share, 0.0, 1.0);
    if (share == m_share && urgent == m_urgent)
        return;
    m_share = share;
    m_urgent = urgent;
    update();
}

void LiveTimeBar::paintEvent(QPaintEvent *)
{
    QPainter p(this);
    // The direction is read at each paint and not stored, so the bar follows the layout direction
    // it has at that time.
    LiveTimeBarPainter(m_share, m_urgent, layoutDirection() == Qt::RightToLeft).paint(p, rect());
}

LiveQuestionCard::LiveQuestionCard(const QJsonObject &question, QWidget *parent)
    : QWidget(parent)
    , m_prompt(asText(question.value(QStringLiteral("prompt"))))
    , m_sub(asText(question.value(QStringLiteral("sub"))))
{
    setObjectName(QStringLiteral("liveQuestionCard"));
    auto *box = new QVBoxLayout(this);
    box->setContentsMargins(18, 22, 18, 22);
    box->setSpacing(6);
    // Dark ink goes with the white card of the light theme, white ink with the translucent card.
    // paintEvent makes the matching choice for the ground, so the two have to be changed together.
    const QColor ink = isLightTheme() ? QColor(0x1F1B4D) : QColor(Qt::white);
    auto *prompt = new ClampedText(m_prompt, kit::font(30, 900), ink, 0, 1.15, Qt::AlignHCenter);
    prompt->setObjectName(QStringLiteral("livePrompt"));
    box->addWidget(prompt);
    if (!m_sub.isEmpty()) {
        auto *sub = new ClampedText(m_sub, kit::font(14, 700), kit::alpha(ink, 0.6), 0, 1.0, Qt::AlignHCenter);
        sub->setObjectName(QStringLiteral("liveSub"));
        // The second line is laid out from left to right even when the page around it runs the
        // other way.
        sub->setLayoutDirection(Qt::LeftToRight);
        box->addWidget(sub);
    }
}

void LiveQuestionCard::paintEvent(QPaintEvent *)
{
    QPainter p(this);
    p.setRenderHint(QPainter::Antialiasing);
    // The bottom inset of 5 is the usual 2 plus the 3 by which the shadow is moved down.
    const QRectF card = QRectF(rect()).adjusted(2, 2, -2, -5);
    p.setPen(Qt::NoPen);
    p.setBrush(QColor(0, 0, 0, 40));
    p.drawRoundedRect(card.translated(0, 3), 26, 26);
    if (isLightTheme()) {
        p.setBrush(Qt::white);
        p.setPen(QPen(QColor(0xE4E1F0), 1));
    } else {
        QLinearGradient g(card.topLeft(), card.bottomRight());
        g.setColorAt(0, QColor(255, 255, 255, 41));
        g.setColorAt(1, QColor(255, 255, 255, 13));
        p.setBrush(g);
        p.setPen(QPen(QColor(255, 255, 255, 46), 1));
    }
    p.drawRoundedRect(card, 26, 26);
}

// ---- board and podium ----

QString liveNumberText(const QJsonValue &value)
{
    return localizeDigits(QVariant::fromValue(asInt(value)));
}

QString liveRankText(const QJsonValue &rank)
{
    const qint64 r = asInt(rank);
    // The range is tested first because medalFor answers bronze for anything but 1 and 2. Ranks
    // such as 0 or 4 are written as numbers, and a huge value never reaches the narrowing cast.
    if (r >= 1 && r <= 3)
        return LivePodiumBlockPainter::medalFor(int(r));
    return liveNumberText(rank);
}

FramedAvatarArgs liveAvatarArgs(const QJsonObject &person, int size)
{
    auto optText = [&](const char *key) -> std::optional<QString> {
        const QJsonValue v = person.value(QLatin1String(key));
        // A missing field and a null one both become no value, which keeps them apart from a field
        // that is present but holds an empty text.
        if (v.isUndefined() || v.isNull())
            return std::nullopt;
        return asText(v);
    };
    FramedAvatarArgs args;
    args.avatarKey = optText("avatar");
    args.frameCode = optText("frame");
    args.photoUrl = optText("photo_thumb_url");
    args.size = size;
    args.userId = userIdOf(person);
    return args;
}

namespace {

class LiveBoardRow : public QWidget {
public:
    LiveBoardRow(const QJsonObject &row, QWidget *parent = nullptr)
        : QWidget(parent)
        , m_own(row.value(QStringLiteral("is_me")).toBool())
    {
        setObjectName(QStringLiteral("liveBoardRow"));
        auto *h = new QHBoxLayout(this);
        h->setContentsMargins(10, 6, 10, 6);
        h->setSpacing(8);
        auto *rank = kit::label(liveRankText(row.value(QStringLiteral("rank"))), 14, 900, liveInk());
        rank->setObjectName(QStringLiteral("liveRank"));
        // The fixed width lines up the avatars and names of all rows, whether a rank is a medal or
        // a number.
        rank->setFixedWidth(26);
        rank->setAlignment(Qt::AlignCenter);
        h->addWidget(rank);
        h->addWidget(makeFramedAvatar(liveAvatarArgs(row, 28)));
        auto *name = new ClampedText(asText(row.value(QStringLiteral("name"))), kit::font(13, 700), liveInk(), 1);
        name->setObjectName(QStringLiteral("liveName"));
        h->addWidget(name, 1);
        auto *score = kit::label(liveNumberText(row.value(QStringLiteral("score"))), 14, 900,
            isLightTheme() ? QColor(0x0369A1) : QColor(0x7DD3FC));
        score->setObjectName(QStringLiteral("liveScore"));
        h->addWidget(score);
    }
    bool own() const { return m_own; }

protected:
    void paintEvent(QPaintEvent *) override
    {
        QPainter p(this);
        p.setRenderHint(QPainter::Antialiasing);
        const QRectF r = QRectF(rect()).adjusted(1, 1, -1, -1);
        if (m_own) {
            p.setPen(QPen(kit::alpha(QColor(0xFBBF24), 0.53), 2));
            p.setBrush(kit::alpha(QColor(0xFBBF24), 0.14));
        } else {
            p.setPen(Qt::NoPen);
            p.setBrush(isLightTheme() ? QColor(0xECEAF6) : QColor(0, 0, 0, 51));
        }
        p.drawRoundedRect(r, 12, 12);
    }

private:
    bool m_own;
};

} // namespace

// A limit of 0 or less keeps every row; a limit beyond the end keeps what there is, so 3 rows with
// a limit of 5 stay 3. The kept rows are stored, so the row numbers taken by rankText and isOwnRow
// match the rows on screen.
LiveBoardList::LiveBoardList(const QList<QJsonObject> &rows, int limit, QWidget *parent)
    : QWidget(parent)
    , m_rows(limit > 0 ? rows.mid(0, limit) : rows)
{
    setObjectName(QStringLiteral("liveBoard"));
    auto *v = new QVBoxLayout(this);
    v->setContentsMargins(0, 0, 0, 0);
    v->setSpacing(5);
    for (const QJsonObject &row : m_rows)
        v->addWidget(new LiveBoardRow(row));
}

QString LiveBoardList::rankText(int row) const
{
    // The rank comes from the record and not from the position, so two rows may show the same one.
    // A row number outside the list gives an empty text.
    return row >= 0 && row < m_rows.size() ? liveRankText(m_rows.at(row).value(QStringLiteral("rank"))) : QString();
}

bool LiveBoardList::isOwnRow(int row) const
{
    return row >= 0 && row < m_rows.size() && m_rows.at(row).value(QStringLiteral("is_me")).toBool();
}

int LivePodiumBlockPainter::heightFor(int place)
{
    // Any place other than 1 or 2 gets the lowest block, just as medalFor gives it bronze.
    return place == 1 ? 120 : place == 2 ? 86 : 64;
}

QString LivePodiumBlockPainter::medalFor(int place)
{
    return place == 1 ? QStringLiteral("🥇") : place == 2 ? QStringLiteral("🥈") : QStringLiteral("🥉");
}

void LivePodiumBlockPainter::paint(QPainter &p, const QRectF &rect) const
{
    p.save();
    p.setRenderHint(QPainter::Antialiasing);
    QPainterPath path;
    const qreal r = 12;
    // The outline goes up the left side, across the top and down the right. The two curves round
    // the upper corners by 12, while the lower ones stay square for the block to stand on its
    // base.
    path.moveTo(rect.bottomLeft());
    path.lineTo(rect.left(), rect.top() + r);
    path.quadTo(rect.topLeft(), QPointF(rect.left() + r, rect.top()));
    path.lineTo(rect.right() - r, rect.top());
    path.quadTo(rect.topRight(), QPointF(rect.right(), rect.top() + r));
    path.lineTo(rect.bottomRight());
    path.closeSubpath();
    QLinearGradient g(rect.topLeft(), rect.bottomLeft());
    g.setColorAt(0, QColor(255, 255, 255, m_place == 1 ? 80 : 56));
    g.setColorAt(1, QColor(255, 255, 255, 20));
    p.setBrush(g);
    p.setPen(QPen(QColor(255, 255, 255, 70), 1));
    p.drawPath(path);
    QFont medal = kit::font(26);
    p.setFont(medal);
    p.setPen(Qt::white);
    p.drawText(QRectF(rect.left(), rect.top() + 8, rect.width(), 40), Qt::AlignHCenter | Qt::AlignTop, medalFor(m_place));
    p.restore();
}

namespace {

class LivePodiumBlock : public QWidget {
public:
    explicit LivePodiumBlock(int place)
        : m_painter(place)
    {
        setFixedHeight(LivePodiumBlockPainter::heightFor(place));
        setMinimumWidth(70);
    }

protected:
    void paintEvent(QPaintEvent *) override
    {
        QPainter p(this);
        m_painter.paint(p, rect());
    }

private:
    LivePodiumBlockPainter m_painter;
};

} // namespace

LivePodium::LivePodium(const QList<QJsonObject> &rows, QWidget *parent)
    : QWidget(parent)
{
    setObjectName(QStringLiteral("livePodium"));
    // Fixed from left to right so that second place stands left of the winner in every language.
    // Each column below takes back the direction of the interface for its own contents.
    setLayoutDirection(Qt::LeftToRight);
    auto *h = new QHBoxLayout(this);
    h->setContentsMargins(0, 0, 0, 0);
    h->setSpacing(8);
    h->addStretch(1);
    // This is the order on screen, with the winner in the middle. The rows are taken by position,
    // so they must come sorted best first; their rank field is not looked at. With two rows the
    // places shown are 2 and 1.
    for (const int place : { 2, 1, 3 }) {
        if (place > rows.size())
            continue;
        const QJsonObject &row = rows.at(place - 1);
        m_places << place;
        auto *col = new QWidget;
        col->setLayoutDirection(uiLang() == Lang::fa ? Qt::RightToLeft : Qt::LeftToRight);
        auto *v = new QVBoxLayout(col);
        v->setContentsMargins(0, 0, 0, 0);
        v->setSpacing(3);
        // The stretch pushes the contents down to the block, and the bottom alignment given when
        // the column is added stands all blocks on one line, so their heights can be compared.
        v->addStretch(1);
        v->addWidget(makeFramedAvatar(liveAvatarArgs(row, place == 1 ? 52 : 42)), 0, Qt::AlignHCenter);
        // White in both themes, unlike the names on the board, because liveGameOverCard sets the
        // podium on its violet ground.
        auto *name = new ClampedText(asText(row.value(QStringLiteral("name"))), kit::font(12, 700), Qt::white, 1,
            1.0, Qt::AlignHCenter);
        v->addWidget(name);
        auto *score = kit::label(liveNumberText(row.value(QStringLiteral("score"))), 11, 700, kit::alpha(Qt::white, 0.8));
        score->setAlignment(Qt::AlignCenter);
        v->addWidget(score);
        v->addWidget(new LivePodiumBlock(place));
        col->setFixedWidth(96);
        h->addWidget(col, 0, Qt::AlignBottom);
    }
    h->addStretch(1);
}

namespace {

class LiveGameOverCard : public QWidget {
public:
    LiveGameOverCard()
    {
        setObjectName(QStringLiteral("liveGameOver"));
    }

protected:
    void paintEvent(QPaintEvent *) override
    {
        QPainter p(this);
        p.setRenderHint(QPainter::Antialiasing);
        QLinearGradient g(rect().topLeft(), rect().bottomRight());
        g.setColorAt(0, QColor(0x8B5CF6));
        g.setColorAt(1, QColor(0x4C1D95));
        p.setPen(Qt::NoPen);
        p.setBrush(g);
        p.drawRoundedRect(QRectF(rect()), 28, 28);
    }
};

} // namespace

// The board goes to the podium and so has to be sorted best first. The card takes ownership of
// extra, which may be null, and is itself returned without a parent for the caller to place.
QWidget *liveGameOverCard(const QList<QJsonObject> &board, QWidget *extra)
{
    auto *card = new LiveGameOverCard;
    auto *v = new QVBoxLayout(card);
    v->setContentsMargins(16, 18, 16, 18);
    v->setSpacing(12);
    auto *title = new QLabel(textFor(QStringLiteral("live_game_over")));
    // Plain text keeps QLabel from guessing the format, so characters that look like markup are
    // shown as they are.
    title->setTextFormat(Qt::PlainText);
    title->setFont(kit::font(26, 900));
    title->setAlignment(Qt::AlignCenter);
    title->setStyleSheet(QStringLiteral("color: white;"));
    auto *shadow = new QGraphicsDropShadowEffect(title);
    shadow->setOffset(0, 2);
    shadow->setBlurRadius(6);
    shadow->setColor(QColor(0, 0, 0, 110));
    // The label takes ownership of the effect; a widget holds one effect at a time, so setting
    // another would delete this shadow.
    title->setGraphicsEffect(shadow);
    v->addWidget(title);
    v->addWidget(new LivePodium(board));
    if (extra)
        v->addWidget(extra);
    return card;
}
