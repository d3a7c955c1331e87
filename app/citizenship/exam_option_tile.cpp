/*
 * Draws one answer option as a row of letter, text and optional note inside a rounded,
 * state-coloured box. The state is fixed at construction: the constructor colours the labels from
 * it, and paintEvent() derives fill and border from the same stateColor(). Whether a tap action
 * was given decides both the kind of text widget and whether the mouse handlers react. A tap
 * counts when press and release both land on the tile.
 */
#include "citizenship/exam_option_tile.h"

#include "ui/kit/cards.h"
#include "ui/kit/kit_style.h"
#include "ui/theme/palette.h"
#include "ui/learning/word_views/tappable_text.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QMouseEvent>
#include <QPainter>
#include <QPainterPath>

ExamOptionTile::ExamOptionTile(int position, QString text, ExamOptionState state, std::function<void()> onTap,
    bool compact, std::optional<QString> note, QWidget *parent)
    : QWidget(parent)
    , m_position(position)
    , m_text(std::move(text))
    , m_state(state)
    , m_onTap(std::move(onTap))
    , m_compact(compact)
    , m_note(std::move(note))
{
    setObjectName(QStringLiteral("examOptionTile"));
    // Option rows read left to right in every UI language: the options are German.
    setLayoutDirection(Qt::LeftToRight);
    // Hover makes Qt repaint the tile when the pointer enters or leaves, which the tint in
    // paintEvent() relies on.
    setAttribute(Qt::WA_Hover);
    if (m_onTap)
        setCursor(Qt::PointingHandCursor);
    const Palette &pal = appPalette();
    const std::optional<QColor> colour = stateColor(m_state);
    const qreal size = m_compact ? 14 : 16;
    auto *row = new QHBoxLayout(this);
    row->setContentsMargins(14, m_compact ? 8 : 12, 14, m_compact ? 8 : 12);
    row->setSpacing(12);
    auto *letterLabel = kit::label(letter(), size, 900, colour.value_or(pal.textMuted));
    letterLabel->setObjectName(QStringLiteral("examOptionLetter"));
    // Reserving the width of a W keeps the option texts aligned below each other, whether the
    // letter is a narrow or a wide one.
    letterLabel->setMinimumWidth(QFontMetrics(letterLabel->font()).horizontalAdvance(QStringLiteral("W")));
    letterLabel->setAttribute(Qt::WA_TransparentForMouseEvents);
    row->addWidget(letterLabel, 0, Qt::AlignTop);
    const QColor textColour = colour.value_or(pal.text);
    QWidget *body = nullptr;
    if (m_onTap) {
        auto *label = kit::label(m_text, size, 600, textColour);
        label->setWordWrap(true);
        // The labels let the mouse through so that press and release reach the tile itself.
        label->setAttribute(Qt::WA_TransparentForMouseEvents);
        QSizePolicy grow(QSizePolicy::Expanding, QSizePolicy::Preferred);
        // Wrapped text needs more height as the row narrows; the policy makes the layout ask for
        // it.
        grow.setHeightForWidth(true);
        label->setSizePolicy(grow);
        body = label;
    } else {
        // Without a tap action the text widget keeps its mouse events, so single words can be
        // looked up, as German.
        TappableTextOptions options;
        options.lookupLanguage = QStringLiteral("de");
        body = new TappableText(m_text, kit::font(size, 600), textColour, options);
    }
    body->setObjectName(QStringLiteral("examOptionText"));
    row->addWidget(body, 1);
    if (m_note) {
        auto *noteLabel = kit::label(QStringLiteral("(") + *m_note + QStringLiteral(")"), size - 2, 700,
            colour.value_or(pal.textMuted));
        noteLabel->setObjectName(QStringLiteral("examOptionNote"));
        noteLabel->setLayoutDirection(layoutDirection());
        noteLabel->setAttribute(Qt::WA_TransparentForMouseEvents);
        row->addWidget(noteLabel, 0, Qt::AlignVCenter);
    }
    setAccessibleName(letter() + QStringLiteral(". ") + m_text);
}

// Position 0 gives A (65) and position 3 gives D (68).
QString ExamOptionTile::letter() const { return QString(QChar(65 + m_position)); }

std::optional<QColor> ExamOptionTile::stateColor(ExamOptionState state)
{
    const Palette &pal = appPalette();
    switch (state) {
    case ExamOptionState::idle:
        return std::nullopt;
    case ExamOptionState::chosen:
        return citizenshipAmber();
    case ExamOptionState::right:
        return pal.success;
    case ExamOptionState::wrong:
        return pal.wrong;
    }
    return std::nullopt;
}

QColor ExamOptionTile::fillColor() const
{
    // Idle has no colour of its own and falls through to a faint neutral tint: 0.03 of 255 rounds
    // to an alpha of 8.
    if (const auto c = stateColor(m_state))
        return kit::alpha(*c, 0.12);
    const Palette &pal = appPalette();
    return pal.isDark ? QColor(255, 255, 255, qRound(0.03 * 255)) : QColor(0x0F, 0x17, 0x2A, qRound(0.03 * 255));
}

QColor ExamOptionTile::borderColor() const
{
    if (const auto c = stateColor(m_state))
        return kit::alpha(*c, 0.70);
    return appPalette().border;
}

void ExamOptionTile::paintEvent(QPaintEvent *)
{
    QPainter p(this);
    p.setRenderHint(QPainter::Antialiasing);
    QPainterPath path;
    // The inset is half the 1.5 pen width, so the border is drawn wholly inside the widget and not
    // cut off at its edges.
    const QRectF box = QRectF(rect()).adjusted(0.75, 0.75, -0.75, -0.75);
    path.addRoundedRect(box, m_compact ? 12 : 16, m_compact ? 12 : 16);
    QColor fill = fillColor();
    // Only an idle tile shows the hover and press tint; a chosen, right or wrong one keeps its
    // state colour under the pointer.
    if (m_onTap && (m_pressed || underMouse()) && m_state == ExamOptionState::idle)
        fill = kit::alpha(citizenshipAmber(), 0.06);
    p.fillPath(path, fill);
    p.strokePath(path, QPen(borderColor(), 1.5));
}

void ExamOptionTile::mousePressEvent(QMouseEvent *e)
{
    // An inert tile, or another button, gets the default QWidget handling, which passes the event
    // on to the parent.
    if (!m_onTap || e->button() != Qt::LeftButton) {
        QWidget::mousePressEvent(e);
        return;
    }
    m_pressed = true;
    update();
    e->accept();
}

void ExamOptionTile::mouseReleaseEvent(QMouseEvent *e)
{
    if (!m_onTap || e->button() != Qt::LeftButton) {
        QWidget::mouseReleaseEvent(e);
        return;
    }
    const bool inside = rect().contains(e->position().toPoint());
    // The flag is read before it is cleared: a release without a press on this tile, or one
    // dragged outside it, runs no action.
    const bool wasPressed = m_pressed;
    m_pressed = false;
    update();
    e->accept();
    if (inside && wasPressed) {
        // The handler may rebuild the screen and delete this tile: call a copy, last.
        auto handler = m_onTap;
        handler();
    }
}
