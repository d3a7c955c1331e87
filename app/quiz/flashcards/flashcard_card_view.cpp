/*
 * Shows one flashcard by switching between live face widgets and a painted picture of them. At
 * rest, place() puts the face on show inside the card; during a turn, drag or spring-back both
 * faces go off view and paintFrame() draws a cached snapshot through the transforms. m_turn,
 * m_offset and m_dragging decide which mode holds, so they have to be set before place() and
 * update() are called. Mouse moves feed dragTo(), and letting go runs release() or passes a tap to
 * the review state.
 */
#include "quiz/flashcards/flashcard_card_view.h"

#include "ui/kit/card_perspective.h"

#include "quiz/flashcards/flashcard_review_state.h"
#include "ui/values/flashcard_rules.h"
#include "ui/kit/kit_style.h"
#include "ui/texts/text_lookup.h"
#include "ui/theme/palette.h"

#include <QMouseEvent>
#include <QPainter>
#include <QPainterPath>
#include <QVariantAnimation>
#include <algorithm>
#include <cmath>

namespace {

constexpr int kCardMinHeight = 230;
// place(), heightForWidth(), faceSnapshot() and paintFrame() all use this same inset. If one of
// them differed, the content would jump when a snapshot replaces the live face.
constexpr int kCardPadding = 24;
constexpr qreal kCardRadius = 24;
constexpr int kCardTurnMs = 300;
constexpr int kCardSpringMs = 180;

// The pill grows with its text and keeps 12 from the card's edge: on a card 480 wide, a text 40
// wide gives a pill 62 wide that starts at 406 when atStart is false.
void flashcardBadge(
    QPainter &p, const QString &text, const QColor &colour, qreal opacity, const QRectF &card, bool atStart)
{
    if (opacity <= 0)
        return;
    const QFont f = kit::font(12, 800);
    const QFontMetricsF fm(f);
    const QSizeF size(fm.horizontalAdvance(text) + 22, fm.height() + 10);
    const qreal x = atStart ? card.left() + 12 : card.right() - 12 - size.width();
    const QRectF r(QPointF(x, card.top() + 12), size);
    p.save();
    p.setOpacity(opacity);
    p.setPen(QPen(kit::alpha(colour, 0.6), 1.5));
    p.setBrush(kit::alpha(colour, 0.18));
    p.drawRoundedRect(r, r.height() / 2, r.height() / 2);
    p.setPen(colour);
    p.setFont(f);
    p.drawText(r, Qt::AlignCenter, text);
    p.restore();
}

// Draws the card over the whole page while it reaches beyond its own rect.
class FlashcardCardLayer : public QWidget {
public:
    // Lies over the whole host but lets mouse events through, so a drag goes on reaching the card
    // below. The filter on the host keeps both the same size.
    FlashcardCardLayer(FlashcardCardView *card, QWidget *host)
        : QWidget(host)
        , m_card(card)
    {
        setAttribute(Qt::WA_TransparentForMouseEvents);
        setAttribute(Qt::WA_NoSystemBackground);
        setGeometry(host->rect());
        host->installEventFilter(this);
    }

protected:
    bool eventFilter(QObject *watched, QEvent *e) override
    {
        if (watched == parentWidget() && e->type() == QEvent::Resize)
            setGeometry(parentWidget()->rect());
        return false;
    }
    void paintEvent(QPaintEvent *) override
    {
        if (!m_card || !m_card->isVisible())
            return;
        QPainter p(this);
        // Moves the origin to the card's place in the host, so paintFrame() can go on using the
        // card's own coordinates.
        p.translate(m_card->mapTo(parentWidget(), QPoint(0, 0)));
        m_card->paintFrame(p);
    }

private:
    QPointer<FlashcardCardView> m_card;
};

} // namespace

// At t = 0.25 the angle is 45°. At t = 0.75 it is 135° less 180°, so -45°, and the back swings in
// from the other side unmirrored.
QTransform flashcardTurnTransform(qreal t, const QSizeF &size)
{
    qreal angle = std::clamp(t, 0.0, 1.0) * M_PI;
    if (flashcardShowsBack(t))
        angle -= M_PI;
    return applyCardPerspective(angle, size);
}

// Qt applies the leftmost factor first: centre to origin, tilt, then back to the centre plus the
// offset. An offset of 120 tilts by 0.05 radians, about 3°.
QTransform flashcardSwipeTransform(qreal offset, const QSizeF &size)
{
    const qreal cx = size.width() / 2;
    const qreal cy = size.height() / 2;
    QTransform r;
    r.rotateRadians(offset / 2400.0);
    return QTransform::fromTranslate(-cx, -cy) * r * QTransform::fromTranslate(cx + offset, cy);
}

FlashcardCardView::FlashcardCardView(FlashcardReviewPageState *state, QWidget *front, QWidget *back, QWidget *parent)
    : QWidget(parent)
    , m_state(state)
    , m_front(front)
    , m_back(back)
    , m_turnAnim(new QVariantAnimation(this))
    , m_springAnim(new QVariantAnimation(this))
{
    setObjectName(QStringLiteral("flashcard"));
    setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Preferred);
    m_front->setParent(this);
    m_back->setParent(this);
    // The turn comes from the state, so a view rebuilt for a card already turned starts on its
    // back.
    m_turn = state ? state->card().turn : 0;
    m_turnAnim->setDuration(kCardTurnMs);
    m_turnAnim->setEasingCurve(QEasingCurve::InOutCubic);
    connect(
        m_turnAnim, &QVariantAnimation::valueChanged, this, [this](const QVariant &v) { showTurnFrame(v.toReal()); });
    m_springAnim->setDuration(kCardSpringMs);
    m_springAnim->setEasingCurve(QEasingCurve::OutBack);
    connect(m_springAnim, &QVariantAnimation::valueChanged, this, [this](const QVariant &v) {
        m_offset = v.toReal();
        update();
    });
    // The offset has to be 0 before place(), or snapshotMode() would still hold and the live face
    // would stay off view.
    connect(m_springAnim, &QVariantAnimation::finished, this, [this] {
        m_offset = 0;
        place();
        update();
    });
    place();
}

// True while a picture stands in for the live face. A drag counts even at offset 0, so crossing
// the start point does not bring the live face back mid-drag.
bool FlashcardCardView::snapshotMode() const
{
    return (m_turn > 0 && m_turn < 1) || m_offset != 0 || m_dragging;
}

bool FlashcardCardView::isAnimating() const
{
    return m_turnAnim->state() == QAbstractAnimation::Running || m_springAnim->state() == QAbstractAnimation::Running;
}

void FlashcardCardView::place()
{
    const QRect inner = rect().adjusted(kCardPadding, kCardPadding, -kCardPadding, -kCardPadding);
    // A face not on show stays laid out, outside the card, so a picture of it can be taken.
    const QRect away = inner.translated(-100000, 0);
    const bool snap = snapshotMode();
    const bool back = flashcardShowsBack(m_turn);
    m_front->setGeometry(!snap && !back ? inner : away);
    m_back->setGeometry(!snap && back ? inner : away);
    m_front->setVisible(true);
    m_back->setVisible(true);
}

// Follows the face on show. At width 480 the face gets 432; a face 150 high needs 198 and is
// raised to 230, one 300 high gives 348.
int FlashcardCardView::heightForWidth(int w) const
{
    QWidget *face = flashcardShowsBack(m_turn) ? m_back : m_front;
    const int inner = qMax(0, w - 2 * kCardPadding);
    const int h = face->hasHeightForWidth() ? face->heightForWidth(inner) : face->sizeHint().height();
    return qMax(kCardMinHeight, h + 2 * kCardPadding);
}

QSize FlashcardCardView::sizeHint() const
{
    return QSize(480, heightForWidth(480));
}

QSize FlashcardCardView::minimumSizeHint() const
{
    return QSize(200, kCardMinHeight);
}

void FlashcardCardView::resizeEvent(QResizeEvent *)
{
    m_frontShot = QPixmap();
    m_backShot = QPixmap();
    place();
}

// Takes the picture when first asked for and keeps it until a resize, a new turn or a new drag
// clears it. The size is at least 1 by 1, so a card smaller than its padding still yields a valid
// pixmap.
QPixmap FlashcardCardView::faceSnapshot(bool backFace)
{
    QPixmap &shot = backFace ? m_backShot : m_frontShot;
    if (shot.isNull()) {
        QWidget *face = backFace ? m_back : m_front;
        face->resize(qMax(1, width() - 2 * kCardPadding), qMax(1, height() - 2 * kCardPadding));
        // The face alone on a clear ground: the card's own surface is drawn beneath it.
        const qreal dpr = devicePixelRatioF();
        shot = QPixmap(face->size() * dpr);
        shot.setDevicePixelRatio(dpr);
        shot.fill(Qt::transparent);
        face->render(&shot, QPoint(), QRegion(), QWidget::DrawChildren);
    }
    return shot;
}

void FlashcardCardView::animateTurn(bool forward)
{
    m_turnAnim->stop();
    const qreal target = forward ? 1.0 : 0.0;
    if (kit::animationsOff()) {
        showTurnFrame(target);
        return;
    }
    m_frontShot = QPixmap();
    m_backShot = QPixmap();
    // Starts from the present turn, so a turn reversed at 0.4 runs on from 0.4 without a jump.
    m_turnAnim->setStartValue(m_turn);
    m_turnAnim->setEndValue(target);
    m_turnAnim->start();
}

void FlashcardCardView::showTurnFrame(qreal t)
{
    const bool wasBack = flashcardShowsBack(m_turn);
    m_turn = std::clamp(t, 0.0, 1.0);
    if (m_state)
        m_state->setTurn(m_turn);
    // The height depends on the face on show, so the layout is told when the turn crosses the
    // half-way point.
    if (wasBack != flashcardShowsBack(m_turn))
        updateGeometry();
    place();
    update();
}

void FlashcardCardView::dragTo(qreal offset)
{
    m_springAnim->stop();
    m_dragging = true;
    m_offset = offset;
    if (m_state)
        m_state->setDragOffset(offset, true);
    place();
    update();
}

void FlashcardCardView::release()
{
    const qreal from = m_offset;
    m_dragging = false;
    // With nothing to spring back, the live face returns at once. Otherwise the offset stays
    // non-zero and the snapshot remains until the animation finishes.
    if (kit::animationsOff() || from == 0) {
        m_offset = 0;
        place();
        update();
    } else {
        m_springAnim->setStartValue(from);
        m_springAnim->setEndValue(0.0);
        m_springAnim->start();
    }
    // Grading may replace this card; it runs after the release has been handled.
    if (QPointer<FlashcardReviewPageState> state = m_state)
        state->endDrag();
}

void FlashcardCardView::paintFrame(QPainter &p)
{
    const Palette &pal = appPalette();
    const QSizeF size = QSizeF(this->size());
    const QRectF box(QPointF(0, 0), size);
    p.setRenderHint(QPainter::Antialiasing);
    p.setRenderHint(QPainter::SmoothPixmapTransform);
    const QTransform swipe = flashcardSwipeTransform(m_offset, size);
    const bool snap = snapshotMode();
    const QTransform turn = snap ? flashcardTurnTransform(m_turn, size) : QTransform();
    p.save();
    // Combined with the painter's transform rather than replacing it, which keeps the layer's
    // shift to the card's position. The turn applies first, then the swipe.
    p.setTransform(turn * swipe, true);
    QPainterPath path;
    path.addRoundedRect(box.adjusted(1, 1, -1, -1), kCardRadius, kCardRadius);
    p.fillPath(path, pal.surface);
    p.strokePath(path, QPen(pal.isDark ? pal.borderStrong : pal.border, 1.5));
    if (snap) {
        const QPixmap shot = faceSnapshot(flashcardShowsBack(m_turn));
        p.drawPixmap(QPointF(kCardPadding, kCardPadding), shot);
    }
    if (m_offset != 0) {
        QColor tint = swipeTintColor(m_offset);
        tint.setAlphaF(swipeTintOpacity(m_offset));
        p.fillPath(path, tint);
    }
    flashcardBadge(
        p, textFor(QStringLiteral("card_swipe_again")), QColor(0xFB7185), swipeAgainBadgeOpacity(m_offset), box, true);
    flashcardBadge(
        p, textFor(QStringLiteral("card_swipe_good")), QColor(0x34D399), swipeGoodBadgeOpacity(m_offset), box, false);
    p.restore();
}

void FlashcardCardView::setLayerHost(QWidget *host)
{
    m_layerHost = host;
}

bool FlashcardCardView::drawsOnLayer() const
{
    return m_layerHost && snapshotMode();
}

// Runs from paintEvent(), so an update() of the card also repaints the layer. The layer is made
// when first needed, then hidden and shown again; it belongs to the host and is deleted when the
// card goes.
void FlashcardCardView::refreshLayer()
{
    if (!m_layerHost)
        return;
    if (!m_layer && snapshotMode()) {
        m_layer = new FlashcardCardLayer(this, m_layerHost);
        connect(this, &QObject::destroyed, m_layer, &QObject::deleteLater);
    }
    if (!m_layer)
        return;
    m_layer->setVisible(snapshotMode());
    if (snapshotMode()) {
        m_layer->raise();
        m_layer->update();
    }
}

void FlashcardCardView::paintEvent(QPaintEvent *)
{
    refreshLayer();
    if (drawsOnLayer())
        return;
    QPainter p(this);
    paintFrame(p);
}

void FlashcardCardView::mousePressEvent(QMouseEvent *e)
{
    if (e->button() != Qt::LeftButton)
        return;
    m_pressed = true;
    m_pressAt = e->position().toPoint();
}

void FlashcardCardView::mouseMoveEvent(QMouseEvent *e)
{
    if (!m_pressed || !m_state || !m_state->mayGrade())
        return;
    const qreal dx = e->position().x() - m_pressAt.x();
    // A sideways move of 5 still counts as a tap, one of 6 starts a drag. Once dragging, smaller
    // offsets are followed too.
    if (!m_dragging && std::abs(dx) < 6)
        return;
    if (!m_dragging) {
        m_frontShot = QPixmap();
        m_backShot = QPixmap();
    }
    dragTo(dx);
}

void FlashcardCardView::mouseReleaseEvent(QMouseEvent *e)
{
    if (e->button() != Qt::LeftButton || !m_pressed)
        return;
    m_pressed = false;
    if (m_dragging) {
        release();
        return;
    }
    if (m_state)
        m_state->tapCard();
}
