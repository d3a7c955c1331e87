/*
 * Shows the writing pad and passes mouse, pen and touch input to a HanziWritingState, which holds
 * the progress. Cells send positions in cell pixels to the state, the state emits changed, and the
 * pad's rebuild then refreshes labels, cells and chips from it. Cells keep only their spinner and
 * paint cache of their own; the rest of what they draw is read from the state on each paint. A
 * cell's index is also its character's index in the state and its position in the pad's cell list.
 */
#include "ui/learning/hanzi_writing/hanzi_writing_pad.h"

#include "core/ui_language_state.h"
#include "ui/learning/hanzi_writing/hanzi_pad_painter.h"
#include "ui/learning/quiz_controls/quiz_controls.h"
#include "ui/kit/cards.h"
#include "ui/kit/flow_layout.h"
#include "ui/kit/kit_style.h"
#include "ui/texts/text_lookup.h"
#include "ui/theme/palette.h"
#include "ui/values/digits.h"

#include <QEvent>
#include <QHBoxLayout>
#include <QLabel>
#include <QMouseEvent>
#include <QPainter>
#include <QPainterPath>
#include <QTabletEvent>
#include <QTimer>
#include <QTouchEvent>
#include <QVBoxLayout>

namespace {

// One character cell: draws through HanziPadPainter and feeds pointer input to the state.
class HanziPadCell : public QWidget {
public:
    HanziPadCell(HanziWritingState *state, int index, QWidget *parent)
        : QWidget(parent)
        , m_state(state)
        , m_index(index)
    {
        setAttribute(Qt::WA_AcceptTouchEvents);
        // Pen moves arrive even while the pen hovers, so tabletEvent has to filter them.
        setAttribute(Qt::WA_TabletTracking);
        setObjectName(QStringLiteral("hanziPadCell"));
        m_spin = new QTimer(this);
        m_spin->setInterval(50);
        connect(m_spin, &QTimer::timeout, this, [this] {
            // 30 degrees every 50 ms makes a full turn in 12 ticks, or 600 ms.
            m_spinAngle = (m_spinAngle + 30) % 360;
            update();
        });
    }

    void setSide(int side)
    {
        setFixedSize(side, side);
        update();
    }

    void refresh()
    {
        const bool loading = m_state->progress().at(m_index).loading();
        // This runs on every state change, and starting an active timer again would reset its
        // interval and delay the next tick, hence the isActive test. With animations off the arc
        // is drawn but stands still.
        if (loading && !kit::animationsOff() && !m_spin->isActive())
            m_spin->start();
        else if (!loading)
            m_spin->stop();
        update();
    }

protected:
    void paintEvent(QPaintEvent *) override
    {
        const Palette &pal = appPalette();
        const double side = width();
        const HanziCharProgress &progress = m_state->progress().at(m_index);
        const bool locked = m_state->isLocked();
        const bool current = m_index == m_state->currentIndex();
        QPainter p(this);
        p.setRenderHint(QPainter::Antialiasing);
        // Characters still to come are dimmed. The opacity is set before save(), so it also holds
        // for the border drawn after restore().
        if (!locked && m_index > m_state->currentIndex())
            p.setOpacity(0.55);
        QPainterPath frame;
        frame.addRoundedRect(QRectF(rect()).adjusted(0.5, 0.5, -0.5, -0.5), 16, 16);
        p.fillPath(frame, pal.isDark ? QColor(0x0B, 0x13, 0x17) : pal.surfaceAlt);
        p.save();
        p.setClipPath(frame);
        if (progress.loading()) {
            const QRectF spinner(side / 2 - 11, side / 2 - 11, 22, 22);
            p.setPen(QPen(pal.accent, 2, Qt::SolidLine, Qt::RoundCap));
            // Qt counts arc angles in sixteenths of a degree, counter-clockwise; the negative
            // start turns the three-quarter arc clockwise.
            p.drawArc(spinner.adjusted(1, 1, -1, -1), -m_spinAngle * 16, 270 * 16);
        } else {
            HanziPadPainter::Input in;
            in.side = side;
            // Points into the state's record, which is enough because the painter is built and
            // used up within this paint.
            in.data = progress.data ? &*progress.data : nullptr;
            in.outlines = progress.data ? &progress.outlines : nullptr;
            // When the answer is shown before a character has loaded, its nextStroke is set to 0.
            // If the data arrives later, done makes the cell show all strokes regardless.
            in.writtenCount = progress.done && progress.data ? int(progress.data->strokeCount()) : progress.nextStroke;
            // A revealed pad has no written strokes, so its unfinished characters show their
            // outline even with the outline switched off.
            in.showOutline = m_state->outlineOn() || (locked && !progress.done);
            in.locked = locked;
            in.errorFlash = current && m_state->errorFlash();
            in.hintStroke = m_state->hintStroke(m_index);
            // The state has one line in progress for the whole pad; it belongs to the current
            // cell.
            if (current)
                in.points = m_state->drawnPoints();
            if (m_state->animatedIndex() == m_index)
                in.animation = m_state->animationValue();
            in.writtenColour = pal.text;
            in.inkColour = pal.accent;
            in.hintColour = pal.gold;
            in.errorColour = pal.wrong;
            in.guideColour = kit::alpha(pal.textMuted, 0.35);
            in.cache = &m_padCache;
            HanziPadPainter(std::move(in)).paint(p, QRectF(rect()));
        }
        // Drops the rounded clip before the border is drawn, since the clip would cut away the
        // outer half of the pen.
        p.restore();
        p.setPen(QPen(current && !locked ? kit::alpha(pal.accent, 0.5) : pal.border, 1));
        p.setBrush(Qt::NoBrush);
        p.drawPath(frame);
    }

    void mousePressEvent(QMouseEvent *e) override
    {
        e->accept();
        if (e->button() == Qt::LeftButton && m_state->acceptsInput(m_index))
            m_state->pointerDown(e->position());
    }
    void mouseMoveEvent(QMouseEvent *e) override
    {
        e->accept();
        // No index check is needed: the state ignores moves unless an accepted press has started a
        // line.
        if (e->buttons() & Qt::LeftButton)
            m_state->pointerMove(e->position());
    }
    void mouseReleaseEvent(QMouseEvent *e) override
    {
        e->accept();
        // Tests the index rather than acceptsInput, because endStroke must also clear the line
        // when the state no longer takes input. The cell's width is the side used to convert
        // pixels to data units.
        if (e->button() == Qt::LeftButton && m_index == m_state->currentIndex())
            m_state->endStroke(width());
    }
    void tabletEvent(QTabletEvent *e) override
    {
        // Qt turns an ignored tablet event into a mouse event, so accepting it keeps one pen
        // stroke from being fed in twice.
        e->accept();
        switch (e->type()) {
        case QEvent::TabletPress:
            if (m_state->acceptsInput(m_index))
                m_state->pointerDown(e->position());
            break;
        case QEvent::TabletMove:
            // Skips hovering moves: the pen must be pressed or report pressure.
            if (e->buttons() & Qt::LeftButton || e->pressure() > 0)
                m_state->pointerMove(e->position());
            break;
        case QEvent::TabletRelease:
            if (m_index == m_state->currentIndex())
                m_state->endStroke(width());
            break;
        default:
            break;
        }
    }
    bool event(QEvent *e) override
    {
        switch (e->type()) {
        case QEvent::TouchBegin:
        case QEvent::TouchUpdate:
        case QEvent::TouchEnd:
        case QEvent::TouchCancel: {
            auto *touch = static_cast<QTouchEvent *>(e);
            // A widget must accept TouchBegin to receive the updates and the end that follow, so
            // the cell accepts it even when it takes no input.
            e->accept();
            // A cancel may come without points and must still get through, to end the line in
            // progress.
            if (touch->points().isEmpty() && e->type() != QEvent::TouchCancel)
                return true;
            // Only the first touch point writes; further fingers are ignored.
            const QPointF at = touch->points().isEmpty() ? QPointF() : touch->points().first().position();
            if (e->type() == QEvent::TouchBegin && m_state->acceptsInput(m_index))
                m_state->pointerDown(at);
            else if (e->type() == QEvent::TouchUpdate)
                m_state->pointerMove(at);
            else if (e->type() != QEvent::TouchBegin && m_index == m_state->currentIndex())
                m_state->endStroke(width());
            return true;
        }
        default:
            return QWidget::event(e);
        }
    }

private:
    // Borrowed: the pad owns the state as a child object.
    HanziWritingState *m_state;
    int m_index;
    QTimer *m_spin;
    int m_spinAngle = 0;
    HanziPadCache m_padCache;
};

} // namespace

HanziWritingPad::HanziWritingPad(const QString &text, bool lenient, bool revealed,
    HanziWritingState::OnComplete onComplete, QWidget *parent, HanziWritingState::Loader loader)
    : QWidget(parent)
{
    setObjectName(QStringLiteral("hanziWritingPad"));
    // Built before the state so that loads finishing at once find the cells.
    auto *column = new QVBoxLayout(this);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(10);
    m_instructions = new QLabel(this);
    m_instructions->setAlignment(Qt::AlignCenter);
    m_instructions->setWordWrap(true);
    column->addWidget(m_instructions);
    auto *cellBox = new QWidget(this);
    m_cellRow = new FlowLayout(cellBox, 8, 8);
    m_cellRow->setCentered(true);
    m_cellRow->setLeftToRight(true);
    column->addWidget(cellBox);
    m_counter = new QLabel(this);
    m_counter->setAlignment(Qt::AlignCenter);
    column->addWidget(m_counter);
    m_loadError = new QLabel(this);
    m_loadError->setAlignment(Qt::AlignCenter);
    m_loadError->setWordWrap(true);
    column->addWidget(m_loadError);
    auto *chipBox = new QWidget(this);
    m_chipRow = new FlowLayout(chipBox, 8, 6);
    m_chipRow->setCentered(true);
    column->addWidget(chipBox);

    m_state = new HanziWritingState(text, lenient, revealed, std::move(onComplete), std::move(loader), this);
    // The cells must be added in index order, since the loop index ties each one to its character.
    for (int i = 0; i < m_state->characters().size(); ++i) {
        auto *cell = new HanziPadCell(m_state, i, cellBox);
        m_cellRow->addWidget(cell);
        m_cells << cell;
    }
    connect(m_state, &HanziWritingState::changed, this, &HanziWritingPad::rebuild);
    // The chip signature holds no text, so a language change alone would leave the old labels in
    // place; clearing it forces new chips.
    connect(&UiLanguageState::instance(), &UiLanguageState::changed, this, [this] {
        m_chipSignature.clear();
        rebuild();
    });
    updateCellSize();
    // Loads that finish at once emit changed inside the state's constructor, before the connection
    // above exists. This call picks up their result.
    rebuild();
}

// Sizes the cells from the window's width, not the pad's. A pad that is its own window uses its
// own width, and a width of 0 falls back to 1000.
void HanziWritingPad::updateCellSize()
{
    const QWidget *win = window();
    const int width = win && win != this ? win->width() : std::max(this->width(), 0);
    const int side = padCellSize(width > 0 ? width : 1000, int(m_state->characters().size()));
    // The cell's real width is tested too, because on the first call the computed side may equal
    // the initial 220 while no cell has been sized yet. Stopping here when nothing changed also
    // ends the round of layout and resize events that setSide can cause.
    if (side == m_cellSize && !m_cells.isEmpty() && m_cells.first()->width() == side)
        return;
    m_cellSize = side;
    for (QWidget *cell : m_cells)
        static_cast<HanziPadCell *>(cell)->setSide(side);
}

void HanziWritingPad::resizeEvent(QResizeEvent *event)
{
    QWidget::resizeEvent(event);
    updateCellSize();
}

void HanziWritingPad::changeEvent(QEvent *event)
{
    QWidget::changeEvent(event);
    if (event->type() == QEvent::PaletteChange) {
        // Chips are rebuilt on a palette change although their signature is the same, so that they
        // are created under the new colours.
        m_chipSignature.clear();
        rebuild();
    }
}

// Runs on each changed signal, which includes kept pointer moves and animation frames, so work
// added here must stay cheap.
void HanziWritingPad::rebuild()
{
    const Palette &pal = appPalette();
    m_instructions->setText(textFor(QStringLiteral("write_instructions")));
    m_instructions->setFont(kit::font(10));
    m_instructions->setStyleSheet(QStringLiteral("color: %1").arg(pal.textMuted.name()));
    const qsizetype count = m_state->characters().size();
    // One character needs no counter, and a locked pad has no current character to count.
    m_counter->setVisible(count >= 2 && !m_state->isLocked());
    m_counter->setText(textFor(QStringLiteral("write_character")) + u' ' + countOfTotal(m_state->currentIndex() + 1, count));
    m_counter->setStyleSheet(QStringLiteral("color: %1").arg(pal.textSecondary.name()));
    m_loadError->setVisible(m_state->anyLoadFailed());
    m_loadError->setText(textFor(QStringLiteral("write_load_error")));
    m_loadError->setStyleSheet(QStringLiteral("color: %1").arg(pal.wrong.name()));
    for (QWidget *cell : m_cells)
        static_cast<HanziPadCell *>(cell)->refresh();
    rebuildChips();
}

// Replaces the chips only when something they show has changed; otherwise they would be recreated
// on each pointer move.
void HanziWritingPad::rebuildChips()
{
    const bool locked = m_state->isLocked();
    // The tools appear once every character has loaded, and stay hidden if one of them failed.
    const bool tools = !locked && !m_state->anyLoading() && !m_state->anyLoadFailed();
    // For example "2|0|1|0" means two mistakes, not locked, tools shown, outline off. Any new
    // value that affects a chip must be added here, or the chip will go stale.
    const QString signature
        = QStringLiteral("%1|%2|%3|%4").arg(m_state->totalMistakes()).arg(locked).arg(tools).arg(m_state->outlineOn());
    if (signature == m_chipSignature)
        return;
    m_chipSignature = signature;
    m_chipRow->clear();
    QWidget *box = m_chipRow->parentWidget();
    const auto chip = [box](const QString &icon, const QString &text, bool highlighted, std::function<void()> onTap) {
        auto *c = new ActionChip(icon, text, std::move(onTap), highlighted, box);
        c->setObjectName(QStringLiteral("hanziPadChip"));
        c->setProperty("chipText", text);
        return c;
    };
    // The mistake count stays visible on a locked pad and has no tap action.
    m_chipRow->addWidget(chip(QStringLiteral("lightbulb"),
        textFor(QStringLiteral("write_mistakes")) + QStringLiteral(": ") + localizeDigits(m_state->totalMistakes()),
        false, {}));
    if (tools) {
        m_chipRow->addWidget(
            chip(m_state->outlineOn() ? QStringLiteral("visibility_off") : QStringLiteral("visibility"),
                textFor(QStringLiteral("write_outline")), false, [this] { m_state->toggleOutline(); }));
        m_chipRow->addWidget(chip(QStringLiteral("play_arrow"), textFor(QStringLiteral("write_order")), false,
            [this] { m_state->playStrokeOrder(); }));
        m_chipRow->addWidget(chip(QStringLiteral("refresh"), textFor(QStringLiteral("write_restart")), false,
            [this] { m_state->restartCharacter(); }));
    }
    // Offered even while loading or after a failed load: a character without data takes no
    // strokes, so this is then the way to finish the pad.
    if (!locked) {
        m_chipRow->addWidget(chip(QStringLiteral("flag"), textFor(QStringLiteral("write_show_answer")), true,
            [this] { m_state->showAnswer(); }));
    }
}
