/*
 * Holds the pet home's controls: the sky behind the room, emoji buttons, the room bar, the ball
 * throw, and the need bars with their chips and detail sheet. PetNeedsPanel ties the need widgets
 * together: update() takes a new PetState, moves the bars, works out what changed and floats a
 * chip for each change, while openSheet() shows the same state in full. The animated widgets keep
 * a progress number that their QVariantAnimation drives, and paintEvent() draws from it. Actions
 * leave through callbacks given at construction, so these controls do not change the pet
 * themselves.
 */
#include "pet_screens/pet_home_controls.h"

#include "core/detached_task.h"
#include "pet/pet_pages.h"
#include "pet_screens/pet_game_common.h"
#include "pet_screens/pet_home_state.h"
#include "ui/kit/app_button.h"
#include "ui/kit/cards.h"
#include "ui/kit/elements.h"
#include "ui/kit/flow_layout.h"
#include "ui/kit/kit_style.h"
#include "ui/kit/overlays.h"
#include "ui/kit/press_controls.h"
#include "ui/learning/pet_drawing/pet_avatar_state.h"
#include "ui/texts/text_lookup.h"
#include "ui/theme/palette.h"
#include "ui/values/digits.h"

#include <QDrag>
#include <QEasingCurve>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QMimeData>
#include <QMouseEvent>
#include <QPainter>
#include <QPainterPath>
#include <QPushButton>
#include <QSet>
#include <QScrollArea>
#include <QVBoxLayout>
#include <QVariantAnimation>
#include <cmath>

namespace {

// One cubic segment from (0, 0) to (1, 1) with its handles at (0, 0) and (0.58, 1): quick at
// first, then slowing into the end value.
QEasingCurve easeOutCurve()
{
    QEasingCurve c(QEasingCurve::BezierSpline);
    c.addCubicBezierSegment(QPointF(0, 0), QPointF(0.58, 1), QPointF(1, 1));
    return c;
}

QColor rgba(quint32 argb)
{
    // The top byte is the opacity, and fromRgba() keeps it; the QColor constructor taking the same
    // number would drop it, making 0xEB064E3B fully opaque.
    return QColor::fromRgba(argb);
}

} // namespace

// ---------------------------------------------------------------- sky

PetSky::PetSky(QWidget *parent)
    : QWidget(parent)
{
    setObjectName(QStringLiteral("petSky"));
    // Qt does not clear the background for an opaque widget, so the painter has to cover the whole
    // rectangle on each paint.
    setAttribute(Qt::WA_OpaquePaintEvent);
    setAttribute(Qt::WA_TransparentForMouseEvents);
    setLayoutDirection(Qt::LeftToRight);
    m_anim = new QVariantAnimation(this);
    m_anim->setStartValue(0.0);
    m_anim->setEndValue(1.0);
    m_anim->setDuration(int(kDayMs));
    connect(m_anim, &QVariantAnimation::valueChanged, this, [this] { QWidget::update(); });
    // Reacts to the setting being turned on while the sky runs. Turning it off again does not
    // restart the sky, because m_stopped stays set.
    connect(&kit::MotionSettings::instance(), &kit::MotionSettings::changed, this, [this] {
        if (kit::reducedMotion())
            stopForReducedMotion();
    });
}

void PetSky::setInputs(const QString &theme, const QDateTime &clock, const std::optional<QString> &weather, bool lightsOut)
{
    const PetScene next = petScene(theme, clock, weather);
    // Both painters get the same moment of the day, so shouldRepaint() sees just the change of
    // scene or lights; the passing of time repaints through the animation instead.
    const PetSkyPainter old(m_scene.time, m_scene.weather, m_lightsOut, value() * 86400);
    const PetSkyPainter now(next.time, next.weather, lightsOut, value() * 86400);
    m_scene = next;
    m_lightsOut = lightsOut;
    if (now.shouldRepaint(old)) {
        ++m_inputRepaints;
        QWidget::update();
    }
}

bool PetSky::isRunning() const
{
    return m_anim->state() == QAbstractAnimation::Running;
}

double PetSky::value() const
{
    // Before the animation has produced a value the day counts as at its start. Callers multiply
    // the fraction by 86400 to get seconds, so 0.5 becomes 43200.
    return m_anim->currentValue().isValid() ? m_anim->currentValue().toDouble() : 0.0;
}

PetSkyPainter PetSky::painter() const
{
    return PetSkyPainter(m_scene.time, m_scene.weather, m_lightsOut, value() * 86400);
}

void PetSky::stopForReducedMotion()
{
    m_stopped = true;
    m_anim->pause();
}

void PetSky::showEvent(QShowEvent *)
{
    // Test runs and skies already stopped for reduced motion keep a still picture, which
    // paintEvent() draws from the current value.
    if (PetAvatarState::isTestRun() || m_stopped)
        return;
    if (kit::reducedMotion()) {
        m_stopped = true;
        return;
    }
    // A sky paused by hideEvent() goes on from where it was. Only an animation still at time 0 is
    // started, so one that has run to its end is not replayed when the page is shown again.
    if (m_anim->state() == QAbstractAnimation::Paused)
        m_anim->resume();
    else if (m_anim->state() == QAbstractAnimation::Stopped && m_anim->currentTime() == 0)
        m_anim->start();
}

void PetSky::hideEvent(QHideEvent *)
{
    if (m_anim->state() == QAbstractAnimation::Running)
        m_anim->pause();
}

void PetSky::paintEvent(QPaintEvent *)
{
    ++m_paints;
    QPainter p(this);
    painter().paintFrame(p, rect());
}

// ---------------------------------------------------------------- pop effect

PetPopEffect::PetPopEffect(QWidget *child, double rise, int durationMs, std::function<void()> onDone, QWidget *parent)
    : QWidget(parent), m_child(child), m_rise(rise), m_onDone(std::move(onDone))
{
    setAttribute(Qt::WA_TransparentForMouseEvents);
    // The child is owned by the effect but stays hidden: it is rendered once into m_face, and the
    // animation then moves and scales that picture instead of laying the child out on each frame.
    child->setParent(this);
    child->adjustSize();
    child->hide();
    // Drawn onto a clear picture: a child made without a parent counts as opaque, and its grab
    // would leave the corners around its round shapes unpainted black.
    const qreal dpr = child->devicePixelRatioF();
    m_face = QPixmap(child->size() * dpr);
    m_face.setDevicePixelRatio(dpr);
    m_face.fill(Qt::transparent);
    child->render(&m_face, QPoint(), QRegion(), QWidget::DrawChildren);
    const QSize s = child->sizeHint();
    // Leaves room for the rise above the child plus a margin. A child 22 high with a rise of 30
    // gives a height of 22 + 30 + 12 = 64.
    setFixedSize(s.width() + 8, s.height() + int(std::ceil(rise)) + 12);
    m_anim = new QVariantAnimation(this);
    m_anim->setStartValue(0.0);
    m_anim->setEndValue(1.0);
    m_anim->setDuration(durationMs);
    connect(m_anim, &QVariantAnimation::valueChanged, this, [this](const QVariant &v) { setValue(v.toDouble()); });
    // onDone is how the owner learns that the pop is over; the effect does not remove itself.
    connect(m_anim, &QVariantAnimation::finished, this, [this] {
        if (m_onDone)
            m_onDone();
    });
    m_anim->start();
}

void PetPopEffect::setValue(double v)
{
    m_value = std::clamp(v, 0.0, 1.0);
    update();
}

QSize PetPopEffect::sizeHint() const
{
    return size();
}

void PetPopEffect::paintEvent(QPaintEvent *)
{
    const PetPopFrame f = frame();
    if (f.opacity <= 0)
        return;
    QPainter p(this);
    p.setRenderHint(QPainter::SmoothPixmapTransform);
    p.setOpacity(f.opacity);
    const qreal dpr = m_face.devicePixelRatio();
    const QSizeF face(m_face.width() / dpr, m_face.height() / dpr);
    // Its place is at the bottom of the box, the rise above it.
    const QPointF centre(width() / 2.0, height() - 6 - face.height() / 2 + f.dy);
    p.translate(centre);
    p.scale(f.scale, f.scale);
    p.drawPixmap(QPointF(-face.width() / 2, -face.height() / 2), m_face);
}

// ---------------------------------------------------------------- emoji button

PetEmojiButton::PetEmojiButton(QString emoji, std::optional<QString> label, std::optional<QString> dragData, bool bob,
    std::function<void()> onTap, QWidget *parent)
    : QWidget(parent), m_emoji(std::move(emoji)), m_label(std::move(label)), m_dragData(std::move(dragData)), m_bob(false),
      m_onTap(std::move(onTap))
{
    setObjectName(QStringLiteral("petEmojiButton"));
    setCursor(Qt::PointingHandCursor);
    setFixedSize(sizeHint());
    if (m_label) {
        setToolTip(*m_label);
        setAccessibleName(*m_label);
    }
    m_anim = new QVariantAnimation(this);
    m_anim->setStartValue(0.0);
    m_anim->setEndValue(1.0);
    m_anim->setDuration(1000);
    m_anim->setLoopCount(-1);
    connect(m_anim, &QVariantAnimation::valueChanged, this, [this] { update(); });
    // m_bob starts out false and is set here, after the animation exists, because setBob() reads
    // the animation's state.
    setBob(bob);
}

void PetEmojiButton::setBob(bool bob)
{
    m_bob = bob;
    // With animations off m_bob is still recorded, but the timer stays idle and the emoji rests at
    // the offset of its current value.
    if (bob && m_anim->state() != QAbstractAnimation::Running && !kit::animationsOff())
        m_anim->start();
    else if (!bob && m_anim->state() == QAbstractAnimation::Running)
        m_anim->pause();
    update();
}

bool PetEmojiButton::isBobRunning() const
{
    return m_anim->state() == QAbstractAnimation::Running;
}

void PetEmojiButton::setBobValue(double v)
{
    // The remainder wraps the end of the loop to its beginning: 0.25 becomes 250 ms, while 1.0
    // becomes 1000 and then 0.
    m_anim->setCurrentTime(int(std::round(std::clamp(v, 0.0, 1.0) * 1000)) % 1000);
    update();
}

double PetEmojiButton::bobOffset(double v)
{
    // Each half of the loop is stretched to 0..1 for its own ease: v = 0.25 takes petEaseOut(0.5)
    // for the way up, v = 0.75 takes 1 - petEaseIn(0.5) for the way down. The result is scaled to
    // 10 pixels.
    const double e = v < 0.5 ? petEaseOut(2 * v) : 1 - petEaseIn(2 * (v - 0.5));
    return 10 * e;
}

double PetEmojiButton::offset() const
{
    if (!m_bob)
        return 0;
    const QVariant v = m_anim->currentValue();
    return bobOffset(v.isValid() ? v.toDouble() : 0);
}

QPixmap PetEmojiButton::dragImage() const
{
    const qreal dpr = devicePixelRatioF();
    // The dragged picture is 1.35 times the button's 44 pixel box, so 59.4 rounds up to 60; the
    // font grows by the same factor.
    const int side = int(std::ceil(44 * 1.35));
    QPixmap pm(QSize(side, side) * dpr);
    pm.setDevicePixelRatio(dpr);
    pm.fill(Qt::transparent);
    QPainter p(&pm);
    p.setFont(petEmojiFont(30 * 1.35));
    p.drawText(QRectF(0, 0, side, side), Qt::AlignCenter, m_emoji);
    return pm;
}

void PetEmojiButton::click()
{
    hapticFeedback(HapticKind::light);
    if (m_onTap)
        m_onTap();
}

void PetEmojiButton::paintEvent(QPaintEvent *)
{
    QPainter p(this);
    p.setRenderHint(QPainter::Antialiasing);
    if (m_dragging)
        p.setOpacity(0.35);
    // The offset is subtracted because y grows downwards, so a positive bob lifts the emoji inside
    // the unmoved widget.
    const QRectF box(QPointF((width() - 44) / 2.0, (height() - 44) / 2.0 - offset()), QSizeF(44, 44));
    if (m_pressed) {
        p.setPen(Qt::NoPen);
        p.setBrush(QColor(255, 255, 255, 40));
        p.drawEllipse(box.center(), 26, 26);
    }
    p.setFont(petEmojiFont(30));
    // A first pass in faint black, 2 pixels lower, lies behind the emoji; glyphs that carry their
    // own colours may show just the pen's opacity.
    p.setPen(QColor(0, 0, 0, 89));
    p.drawText(box.translated(0, 2), Qt::AlignCenter, m_emoji);
    p.setPen(Qt::black);
    p.drawText(box, Qt::AlignCenter, m_emoji);
}

void PetEmojiButton::mousePressEvent(QMouseEvent *e)
{
    if (e->button() != Qt::LeftButton)
        return;
    m_pressed = true;
    m_pressAt = e->position().toPoint();
    update();
}

void PetEmojiButton::mouseMoveEvent(QMouseEvent *e)
{
    if (!m_pressed || !m_dragData)
        return;
    // Small movements still count as a tap. The distance is the sum of both axes: a move of (4, 3)
    // gives 7 and waits, (5, 3) gives 8 and starts the drag.
    if ((e->position().toPoint() - m_pressAt).manhattanLength() < 8)
        return;
    // Cleared before the drag begins, so a release that reaches the button afterwards is not taken
    // as a tap as well.
    m_pressed = false;
    m_dragging = true;
    update();
    auto *drag = new QDrag(this);
    auto *mime = new QMimeData;
    mime->setText(*m_dragData);
    drag->setMimeData(mime);
    const QPixmap image = dragImage();
    drag->setPixmap(image);
    drag->setHotSpot(QPoint(int(image.width() / image.devicePixelRatio() / 2), int(image.height() / image.devicePixelRatio() / 2)));
    // exec() runs its own event loop until the drop, and the button may be deleted meanwhile, for
    // instance when the drop rebuilds the page. Members are touched afterwards only if the pointer
    // still holds.
    QPointer<PetEmojiButton> self = this;
    drag->exec(Qt::CopyAction);
    if (self) {
        m_dragging = false;
        update();
    }
}

void PetEmojiButton::mouseReleaseEvent(QMouseEvent *e)
{
    // Read before m_pressed is cleared. A tap needs a left press that did not turn into a drag and
    // a release inside the button; sliding off and letting go cancels it.
    const bool tap = m_pressed && rect().contains(e->position().toPoint());
    m_pressed = false;
    update();
    if (tap)
        click();
}

// ---------------------------------------------------------------- need bar

PetNeedBar::PetNeedBar(QString key, double value, bool showPercent, QWidget *parent)
    : QWidget(parent), m_key(std::move(key)), m_value(value), m_showPercent(showPercent), m_fill(petNeedFill(value, 4))
{
    setObjectName(QStringLiteral("petNeedBar_") + m_key);
    setMinimumHeight(18);
    m_anim = new QVariantAnimation(this);
    m_anim->setDuration(700);
    m_anim->setEasingCurve(easeOutCurve());
    connect(m_anim, &QVariantAnimation::valueChanged, this, [this](const QVariant &v) {
        m_fill = v.toDouble();
        update();
    });
    setToolTip(textFor(QStringLiteral("pet_need_") + m_key) + QStringLiteral(": ") + percentText());
}

void PetNeedBar::setValue(double value)
{
    if (value == m_value)
        return;
    m_value = value;
    setToolTip(textFor(QStringLiteral("pet_need_") + m_key) + QStringLiteral(": ") + percentText());
    const double target = petNeedFill(value, 4);
    if (kit::animationsOff()) {
        m_fill = target;
        update();
        return;
    }
    // The new run starts from the length on screen, not from the old target. If a bar on its way
    // from 0.2 to 0.8 is at 0.5 when the value changes, it moves on from 0.5 without a jump.
    m_anim->stop();
    m_anim->setStartValue(m_fill);
    m_anim->setEndValue(target);
    m_anim->start();
}

QColor PetNeedBar::colour() const
{
    // The limit is tested on the unrounded value: 34.6 takes the low colour although its label
    // reads 35, and 35.0 takes the need's own colour.
    return rgba(m_value < 35 ? kPetNeedLowColour : petNeedColour(m_key));
}

QString PetNeedBar::percentText() const
{
    // The leading :: picks the free function; without it the name would find this member, which
    // takes no argument.
    return ::percentText(QVariant(qint64(std::round(m_value))));
}

QRectF PetNeedBar::fillRect() const
{
    // Must agree with the track in paintEvent(). For a width of 200 with the percentage shown, the
    // track is 200 - 22 - 36 - 2 = 140 wide; a fill of 0.5 covers x 22 to 92, or 108 to 178 in a
    // right-to-left layout.
    const double percentWidth = m_showPercent ? 36 : 0;
    const double x0 = 22;
    const double trackWidth = std::max(0.0, width() - x0 - percentWidth - 2);
    const double h = 6;
    const double y = (height() - h) / 2;
    const double w = trackWidth * m_fill;
    if (layoutDirection() == Qt::RightToLeft)
        return QRectF(width() - x0 - w, y, w, h);
    return QRectF(x0, y, w, h);
}

void PetNeedBar::paintEvent(QPaintEvent *)
{
    QPainter p(this);
    p.setRenderHint(QPainter::Antialiasing);
    const bool rtl = layoutDirection() == Qt::RightToLeft;
    const QColor c = colour();
    const QRectF icon = rtl ? QRectF(width() - 18, (height() - 16) / 2.0, 16, 16) : QRectF(0, (height() - 16) / 2.0, 16, 16);
    kit::paintMaterialIcon(p, icon, petNeedIcon(m_key), c);
    const double percentWidth = m_showPercent ? 36 : 0;
    // The floor at 0 keeps a very narrow bar from getting a track of negative width.
    const double trackWidth = std::max(0.0, width() - 22 - percentWidth - 2);
    const QRectF track = rtl ? QRectF(width() - 22 - trackWidth, (height() - 6) / 2.0, trackWidth, 6)
                             : QRectF(22, (height() - 6) / 2.0, trackWidth, 6);
    p.setPen(Qt::NoPen);
    p.setBrush(QColor(255, 255, 255, 46));
    p.drawRoundedRect(track, 3, 3);
    p.setBrush(c);
    p.drawRoundedRect(fillRect(), 3, 3);
    if (m_showPercent) {
        p.setPen(Qt::white);
        p.setFont(kit::font(10, 800));
        const QRectF text = rtl ? QRectF(0, 0, percentWidth, height()) : QRectF(width() - percentWidth, 0, percentWidth, height());
        p.drawText(text, Qt::AlignCenter, percentText());
    }
}

// ---------------------------------------------------------------- need chip

PetNeedChip::PetNeedChip(QString key, int delta, bool emojiForm, QWidget *parent)
    : QWidget(parent), m_key(std::move(key)), m_delta(delta), m_emoji(emojiForm)
{
    setLayoutDirection(Qt::LeftToRight);
    setAttribute(Qt::WA_TransparentForMouseEvents);
    setFixedSize(sizeHint());
}

QSize PetNeedChip::sizeHint() const
{
    // Must be the same font as in paintEvent(), since the fixed size is measured from it. The 8,
    // 16 and 4 are the left margin, the icon and the gap, which put the text at x 28; 10 more
    // follow it.
    QFont f = kit::font(11, 900);
    const int textWidth = QFontMetrics(f).horizontalAdvance(text());
    return QSize(8 + 16 + 4 + textWidth + 10, 22);
}

void PetNeedChip::paintEvent(QPaintEvent *)
{
    QPainter p(this);
    p.setRenderHint(QPainter::Antialiasing);
    const bool gain = isGain();
    p.setPen(QPen(rgba(gain ? 0xFF34D399 : 0xFFFB7185), 1));
    p.setBrush(rgba(gain ? 0xEB064E3B : 0xEB7F1D1D));
    // Moved in by half a pixel so the 1 pixel outline falls inside the widget and its edge is not
    // cut off.
    const QRectF r = QRectF(rect()).adjusted(0.5, 0.5, -0.5, -0.5);
    p.drawRoundedRect(r, r.height() / 2, r.height() / 2);
    const QRectF icon(8, (height() - 16) / 2.0, 16, 16);
    if (m_emoji) {
        p.setFont(petEmojiFont(13));
        p.setPen(Qt::black);
        p.drawText(icon, Qt::AlignCenter, petNeedEmoji(m_key));
    } else {
        kit::paintMaterialIcon(p, icon, petNeedIcon(m_key), rgba(petNeedColour(m_key)));
    }
    QFont f = kit::font(11, 900);
    p.setFont(f);
    p.setPen(rgba(gain ? 0xFFA7F3D0 : 0xFFFECDD3));
    p.drawText(QRectF(28, 0, width() - 30, height()), Qt::AlignVCenter | Qt::AlignLeft, text());
}

// ---------------------------------------------------------------- room bar

namespace {

// One round room button. m_light runs from 0 (dark, another room) to 1 (light, the current room)
// and sets both the fill and the shadow. A click is only reported; the highlight changes when
// PetRoomBar calls setCurrent().
class PetRoomButton : public QWidget {
public:
    PetRoomButton(QString room, QString emoji, std::function<void()> onTap, QWidget *parent)
        : QWidget(parent), m_room(std::move(room)), m_emoji(std::move(emoji)), m_onTap(std::move(onTap))
    {
        setObjectName(QStringLiteral("petRoom_") + m_room);
        setFixedSize(44, 44);
        setCursor(Qt::PointingHandCursor);
        setToolTip(textFor(QStringLiteral("pet_room_") + m_room));
        setAccessibleName(toolTip());
        m_anim = new QVariantAnimation(this);
        m_anim->setDuration(200);
        connect(m_anim, &QVariantAnimation::valueChanged, this, [this](const QVariant &v) {
            m_light = v.toDouble();
            update();
        });
    }
    void setCurrent(bool current, bool animate)
    {
        const double target = current ? 1 : 0;
        if (!animate || kit::animationsOff()) {
            m_anim->stop();
            m_light = target;
            update();
            return;
        }
        // Starts from the present shade, so switching rooms quickly fades back from where the
        // button is.
        m_anim->stop();
        m_anim->setStartValue(m_light);
        m_anim->setEndValue(target);
        m_anim->start();
    }
    void click()
    {
        hapticFeedback(HapticKind::selection);
        if (m_onTap)
            m_onTap();
    }

protected:
    void paintEvent(QPaintEvent *) override
    {
        QPainter p(this);
        p.setRenderHint(QPainter::Antialiasing);
        const QColor dark(0, 0, 0, 64), light(255, 255, 255, 217);
        QColor fill;
        // Mixes each channel, opacity included, by m_light: at 0.5 the alpha lies halfway between
        // 64 and 217.
        fill.setRgbF(dark.redF() + (light.redF() - dark.redF()) * m_light, dark.greenF() + (light.greenF() - dark.greenF()) * m_light,
            dark.blueF() + (light.blueF() - dark.blueF()) * m_light, dark.alphaF() + (light.alphaF() - dark.alphaF()) * m_light);
        const QRectF r = QRectF(rect()).adjusted(3, 2, -3, -4);
        if (m_light > 0.01) {
            p.setPen(Qt::NoPen);
            p.setBrush(QColor(0, 0, 0, int(60 * m_light)));
            p.drawEllipse(r.translated(0, 2));
        }
        p.setPen(Qt::NoPen);
        p.setBrush(fill);
        p.drawEllipse(r);
        p.setFont(petEmojiFont(21));
        p.setPen(Qt::black);
        p.drawText(r, Qt::AlignCenter, m_emoji);
    }
    void mouseReleaseEvent(QMouseEvent *e) override
    {
        if (rect().contains(e->position().toPoint()))
            click();
    }

private:
    QString m_room, m_emoji;
    std::function<void()> m_onTap;
    QVariantAnimation *m_anim;
    double m_light = 0;
};

} // namespace

PetRoomBar::PetRoomBar(QString room, std::function<void(QString)> onRoom, QWidget *parent)
    : QWidget(parent), m_room(std::move(room)), m_onRoom(std::move(onRoom))
{
    setObjectName(QStringLiteral("petRoomBar"));
    setAccessibleName(textFor(QStringLiteral("pet_rooms")));
    auto *row = new QHBoxLayout(this);
    row->setContentsMargins(0, 0, 0, 0);
    row->setSpacing(8);
    row->addStretch();
    for (const auto &[name, emoji] : petRooms()) {
        // A copy for the callback, which is called long after the loop variable is gone.
        const QString r = name;
        auto *b = new PetRoomButton(name, emoji, [this, r] {
            if (m_onRoom)
                m_onRoom(r);
        }, this);
        // Set without a fade, so the bar opens with its current room already lit.
        b->setCurrent(name == m_room, false);
        row->addWidget(b);
        m_buttons << b;
    }
    row->addStretch();
}

void PetRoomBar::setRoom(const QString &room)
{
    if (room == m_room)
        return;
    // Does not call m_onRoom, so the owner can set the room in answer to a click without causing
    // another callback.
    m_room = room;
    // Buttons are matched by the object name built in their constructor, so the "petRoom_" prefix
    // must be the same in both places. An unknown room leaves them all dark.
    for (QWidget *w : std::as_const(m_buttons))
        static_cast<PetRoomButton *>(w)->setCurrent(w->objectName() == QStringLiteral("petRoom_") + room, true);
}

// ---------------------------------------------------------------- ball

PetBallThrow::PetBallThrow(double size, double targetPercent, QWidget *parent)
    : QWidget(parent), m_size(size), m_target(targetPercent)
{
    setObjectName(QStringLiteral("petBallThrow"));
    setAttribute(Qt::WA_TransparentForMouseEvents);
    m_anim = new QVariantAnimation(this);
    m_anim->setStartValue(0.0);
    m_anim->setEndValue(1.0);
    m_anim->setDuration(900);
    m_anim->setEasingCurve(easeOutCurve());
    connect(m_anim, &QVariantAnimation::valueChanged, this, [this](const QVariant &v) {
        m_t = v.toDouble();
        update();
    });
    // Progress 1 has opacity 0, so with animations off the ball is not drawn at all.
    if (kit::animationsOff())
        m_t = 1;
    else
        m_anim->start();
}

PetBallThrow::Pose PetBallThrow::poseAt(double t, double s, double p)
{
    Pose pose;
    // Runs evenly from 0.9 sizes left of the centre to the target. With s = 200 and p = 10, dx is
    // -180 at t = 0, -80 at t = 0.5 and 20 at t = 1.
    pose.dx = -0.9 * s + (p / 100 * s + 0.9 * s) * t;
    // Climbs for the first half, then falls part of the way back. With s = 200, h goes from 0 to
    // -110 at t = 0.5 and to -36 at t = 1; the 0.12 s taken off next makes dy -24, -134 and -60.
    const double h = t < 0.5 ? -0.55 * s * 2 * t : -0.55 * s + 0.37 * s * (2 * t - 1);
    pose.dy = h - 0.12 * s;
    // Solid until the middle of the throw, then fading evenly: 0.5 at t = 0.75 and 0 at the end.
    pose.opacity = std::clamp(t < 0.5 ? 1.0 : 1 - (2 * t - 1), 0.0, 1.0);
    // In radians, one and a half turns over the throw; paintEvent() converts it to degrees for
    // QPainter.
    pose.turn = 3 * M_PI * t;
    return pose;
}

void PetBallThrow::paintEvent(QPaintEvent *)
{
    const Pose pose = poseAt(m_t, m_size, m_target);
    if (pose.opacity <= 0)
        return;
    QPainter p(this);
    p.setOpacity(pose.opacity);
    // Anchored at the bottom centre of the pet's stage.
    p.translate(width() / 2.0 + pose.dx, height() / 2.0 + m_size / 2 + pose.dy);
    p.rotate(pose.turn * 180 / M_PI);
    p.setFont(petEmojiFont(30));
    p.drawText(QRectF(-22, -22, 44, 44), Qt::AlignCenter, QStringLiteral("⚽"));
}

// ---------------------------------------------------------------- needs sheet

bool PetNeedsSheet::showsFeelings(const PetState &pet)
{
    // These conditions repeat the ones given to add() in the constructor. Keep the two in step, or
    // the sheet gets an empty feelings row or leaves a feeling out.
    return pet.tiredness() > 0.45 || pet.isCranky() || pet.isGroggy() || pet.isAsleep() || pet.dirt() > 0.5;
}

namespace {

QWidget *colourChip(const QString &text, const QColor &colour, QWidget *parent)
{
    auto *l = kit::label(text, 11, 800, Qt::white, parent);
    QColor bg = colour;
    bg.setAlphaF(0.25);
    // The HexArgb form carries the quarter opacity into the style sheet; the default name() would
    // leave the alpha out.
    l->setStyleSheet(QStringLiteral("background:%1; border-radius:9px; padding:2px 8px;").arg(bg.name(QColor::HexArgb)));
    return l;
}

// A still version of the need bar's line: the sheet shows one moment of the pet, so the fill is
// fixed at construction and nothing animates.
class NeedFillLine : public QWidget {
public:
    NeedFillLine(double fill, QColor colour, QWidget *parent)
        : QWidget(parent), m_fill(fill), m_colour(colour)
    {
        setFixedHeight(6);
    }

protected:
    void paintEvent(QPaintEvent *) override
    {
        QPainter p(this);
        p.setRenderHint(QPainter::Antialiasing);
        p.setPen(Qt::NoPen);
        p.setBrush(QColor(255, 255, 255, 30));
        p.drawRoundedRect(rect(), 3, 3);
        p.setBrush(m_colour);
        const double w = width() * m_fill;
        const QRectF r = layoutDirection() == Qt::RightToLeft ? QRectF(width() - w, 0, w, height()) : QRectF(0, 0, w, height());
        p.drawRoundedRect(r, 3, 3);
    }

private:
    double m_fill;
    QColor m_colour;
};

QString roundedPercent(double value)
{
    return percentText(QVariant(qint64(std::round(value))));
}

} // namespace

// Lays the sheet out once from the given pet: a block per need, the feelings if there are any, the
// bond, and the tips with their buttons. Nothing here follows later changes, so a new state needs
// a new sheet. The callbacks are copied into the button handlers, because the parameters are gone
// by the time of a click.
PetNeedsSheet::PetNeedsSheet(const PetState &pet, std::function<void(QString)> onAction, std::function<void()> close, QWidget *parent)
    : QWidget(parent)
{
    setObjectName(QStringLiteral("petNeedsSheet"));
    setAutoFillBackground(true);
    QPalette pal = palette();
    pal.setColor(QPalette::Window, QColor(10, 11, 20, 242));
    setPalette(pal);
    auto *outer = new QVBoxLayout(this);
    outer->setContentsMargins(16, 14, 16, 10);
    outer->setSpacing(8);
    auto *scroll = new QScrollArea(this);
    scroll->setWidgetResizable(true);
    scroll->setFrameShape(QFrame::NoFrame);
    scroll->setStyleSheet(QStringLiteral("background:transparent;"));
    auto *body = new QWidget;
    auto *col = new QVBoxLayout(body);
    col->setContentsMargins(0, 0, 0, 0);
    col->setSpacing(10);
    auto *title = kit::label(textFor(QStringLiteral("pet_needs_title")), 16, 900, Qt::white, body);
    col->addWidget(title);

    for (const QString &key : petNeedKeys()) {
        const double value = pet.need(key);
        const QString status = petNeedStatus(value);
        // The chip has three shades by status, while the line below it changes colour just for
        // "low" and otherwise keeps the need's own colour.
        const QColor statusColour = rgba(status == QLatin1String("low") ? 0xFFFB7185 : status == QLatin1String("ok") ? 0xFFFBBF24 : 0xFF34D399);
        auto *block = new QWidget(body);
        block->setObjectName(QStringLiteral("petNeedBlock_") + key);
        auto *bc = new QVBoxLayout(block);
        bc->setContentsMargins(0, 0, 0, 0);
        bc->setSpacing(4);
        auto *row = new QHBoxLayout;
        row->setSpacing(6);
        auto *icon = new IconView(petNeedIcon(key), rgba(petNeedColour(key)), 16, false, block);
        row->addWidget(icon);
        row->addWidget(kit::label(textFor(QStringLiteral("pet_need_") + key), 12.5, 800, Qt::white, block));
        row->addWidget(colourChip(textFor(QStringLiteral("pet_status_") + status), statusColour, block));
        row->addStretch();
        row->addWidget(kit::label(roundedPercent(value), 12, 900, Qt::white, block));
        bc->addLayout(row);
        bc->addWidget(new NeedFillLine(petNeedFill(value, 3), status == QLatin1String("low") ? rgba(kPetNeedLowColour) : rgba(petNeedColour(key)), block));
        auto *how = kit::label(textFor(QStringLiteral("pet_how_") + key), 11, 500, QColor(255, 255, 255, 170), block);
        how->setWordWrap(true);
        bc->addWidget(how);
        col->addWidget(block);
    }

    if (showsFeelings(pet)) {
        auto *feel = new QWidget(body);
        feel->setObjectName(QStringLiteral("petFeelings"));
        auto *flow = new FlowLayout(feel, 6, 6);
        flow->setContentsMargins(0, 0, 0, 0);
        // Adds a chip only when its condition holds. The text key doubles as the object name, so a
        // chip can be found by the feeling it shows.
        const auto add = [&](bool when, const char *key, quint32 colour) {
            if (when) {
                QWidget *chip = colourChip(textFor(QString::fromLatin1(key)), rgba(colour), feel);
                chip->setObjectName(QString::fromLatin1(key));
                flow->addWidget(chip);
            }
        };
        add(pet.isAsleep(), "pet_feel_asleep", 0xFF3F51B5);
        add(pet.tiredness() > 0.45, "pet_feel_tired", 0xFF3F51B5);
        add(pet.isCranky(), "pet_feel_cranky", 0xFFE91E63);
        add(pet.isGroggy(), "pet_feel_groggy", 0xFFFFC107);
        add(pet.dirt() > 0.5, "pet_feel_dirty", 0xFF795548);
        col->addWidget(feel);
    }
    col->addWidget(kit::label(textFor(QStringLiteral("pet_feel_bond"), { { QStringLiteral("n"), qint64(std::round(pet.bond())) } }), 11.5,
        700, QColor(255, 255, 255, 200), body));

    auto *tips = new QWidget(body);
    tips->setObjectName(QStringLiteral("petTips"));
    tips->setStyleSheet(QStringLiteral("#petTips{background:rgba(255,255,255,18); border-radius:14px;}"));
    auto *tc = new QVBoxLayout(tips);
    tc->setContentsMargins(12, 10, 12, 10);
    tc->setSpacing(8);
    auto *head = new QHBoxLayout;
    head->addWidget(new IconView(QStringLiteral("auto_awesome"), rgba(0xFFFBBF24), 16, false, tips));
    head->addWidget(kit::label(textFor(QStringLiteral("pet_tips_title")), 12.5, 900, Qt::white, tips));
    head->addStretch();
    tc->addLayout(head);
    const QList<PetTip> list = petTips(pet);
    const QString foodName = textFor(QStringLiteral("pet_food_") + pet.wantedFood());
    for (const PetTip &tip : list) {
        auto *row = new QHBoxLayout;
        row->setSpacing(8);
        auto *dot = new QWidget(tips);
        dot->setFixedSize(8, 8);
        dot->setStyleSheet(QStringLiteral("background:%1; border-radius:4px;").arg(tip.urgent ? "#FB7185" : "#FBBF24"));
        row->addWidget(dot, 0, Qt::AlignVCenter);
        QString text = textFor(tip.key);
        // With no wanted food the placeholder is removed, so the text looked up for a bare
        // "pet_food_" key does not end up in the tip. Texts without the placeholder pass through
        // unchanged.
        text.replace(QStringLiteral("{food}"), pet.wantedFood().isEmpty() ? QString() : foodName);
        auto *label = kit::label(text, 11.5, tip.urgent ? 800 : 500, tip.urgent ? QColor(Qt::white) : QColor(255, 255, 255, 190), tips);
        label->setWordWrap(true);
        label->setObjectName(tip.key);
        row->addWidget(label, 1);
        // Tips without an action show as text alone, with no button.
        if (const std::optional<QString> action = petTipAction(tip.key)) {
            const QString a = *action;
            auto *button = new QPushButton(textFor(QStringLiteral("pet_do_") + a), tips);
            button->setObjectName(QStringLiteral("petTipDo_") + a);
            button->setCursor(Qt::PointingHandCursor);
            button->setStyleSheet(QStringLiteral("QPushButton{background:#00F0FF; color:#0A0B14; border:none; border-radius:10px; padding:4px 10px; font-weight:800;}"));
            connect(button, &QPushButton::clicked, button, [close, onAction, a] {
                // The sheet goes first, so a sheet the action opens lies over the page.
                if (close)
                    close();
                if (onAction)
                    onAction(a);
            });
            row->addWidget(button, 0, Qt::AlignVCenter);
        }
        tc->addLayout(row);
    }
    if (list.isEmpty())
        tc->addWidget(kit::label(textFor(QStringLiteral("pet_tips_none")), 11.5, 500, QColor(255, 255, 255, 190), tips));
    col->addWidget(tips);
    col->addStretch();
    // The scroll area takes ownership of body, which was made without a parent. It is handed over
    // once its layout is filled.
    scroll->setWidget(body);
    outer->addWidget(scroll, 1);

    // Added to the outer layout, not to the scrolled body, so the way to close the sheet stays in
    // view however long the tips are.
    auto *footer = new QPushButton(textFor(QStringLiteral("pet_needs_less")) + QStringLiteral("  ⌃"), this);
    footer->setObjectName(QStringLiteral("petNeedsLess"));
    footer->setFlat(true);
    footer->setStyleSheet(QStringLiteral("QPushButton{color:rgba(255,255,255,200); border:none; font-weight:800; padding:6px;}"));
    connect(footer, &QPushButton::clicked, footer, [close] {
        if (close)
            close();
    });
    outer->addWidget(footer);
}

// ---------------------------------------------------------------- needs panel

PetNeedsPanel::PetNeedsPanel(std::function<void(QString)> onAction, std::function<void(QList<PetNeedDelta>)> onChanges, QWidget *parent)
    : QWidget(parent), m_onAction(std::move(onAction)), m_onChanges(std::move(onChanges)), m_pet(PetState::defaults())
{
    setObjectName(QStringLiteral("petNeedsPanel"));
    auto *col = new QVBoxLayout(this);
    col->setContentsMargins(0, 0, 0, 0);
    col->setSpacing(6);
    // layoutChips() picks a chip's side from the need's place in petNeedKeys(), even on the left
    // and odd on the right. A change to these rows has to keep to that order, or chips float over
    // the wrong half.
    const QList<QStringList> rows { { "learn", "fun" }, { "food", "rest" }, { "clean", "mood" } };
    for (const QStringList &keys : rows) {
        auto *row = new QHBoxLayout;
        row->setSpacing(12);
        for (const QString &key : keys) {
            // The bars start from PetState::defaults(); the first update() moves them to the real
            // values. Only "mood" shows its percentage.
            auto *bar = new PetNeedBar(key, m_pet.need(key), key == QLatin1String("mood"), this);
            m_bars.insert(key, bar);
            row->addWidget(bar, 1);
        }
        col->addLayout(row);
    }
    m_more = new QWidget(this);
    m_more->setObjectName(QStringLiteral("petNeedsMore"));
    m_more->setCursor(Qt::PointingHandCursor);
    auto *mr = new QHBoxLayout(m_more);
    mr->setContentsMargins(6, 2, 6, 2);
    mr->setSpacing(4);
    mr->addStretch();
    m_dot = new QWidget(m_more);
    m_dot->setObjectName(QStringLiteral("petUrgentDot"));
    m_dot->setFixedSize(6, 6);
    m_dot->setStyleSheet(QStringLiteral("background:#FB7185; border-radius:3px;"));
    mr->addWidget(m_dot);
    mr->addWidget(kit::label(textFor(QStringLiteral("pet_needs_more")), 10.5, 900, QColor(255, 255, 255, 204), m_more));
    mr->addWidget(new IconView(QStringLiteral("expand_more"), QColor(255, 255, 255, 204), 14, false, m_more));
    mr->addStretch();
    auto *tap = new PressScale(m_more, [this] { openSheet(); }, this);
    col->addWidget(tap);
    m_more->hide();
    m_dot->hide();
}

// Takes a new state. The bars follow it in any case, but chips appear only while tracking: the
// first tracked state is just the baseline, and each later one is compared with the state before
// it.
void PetNeedsPanel::update(const PetState &pet, bool tracking)
{
    m_pet = pet;
    for (auto it = m_bars.begin(); it != m_bars.end(); ++it)
        it.value()->setValue(pet.need(it.key()));
    const bool wasTracking = m_tracking;
    m_tracking = tracking;
    m_more->parentWidget()->setVisible(tracking);
    // m_more was hidden explicitly in the constructor, so showing its parent alone would not bring
    // it back; both are switched together.
    m_more->setVisible(tracking);
    bool urgent = false;
    for (const PetTip &t : petTips(pet))
        urgent = urgent || t.urgent;
    m_dot->setVisible(tracking && urgent);
    if (!tracking) {
        // Forgetting the last state means that changes made while tracking is off do not burst out
        // as chips when it comes on again.
        m_last.reset();
        return;
    }
    if (!wasTracking && !m_last) {
        m_last = pet;
        return;
    }
    const QList<PetNeedDelta> deltas = needDeltas(m_last, pet);
    // Stored even when no delta is reported, so the next comparison starts from this state.
    m_last = pet;
    if (deltas.isEmpty())
        return;
    // Handed on after the page's rebuild, never inside it.
    QPointer<PetNeedsPanel> self = this;
    QMetaObject::invokeMethod(this, [self, deltas] {
        if (self && self->m_onChanges)
            self->m_onChanges(deltas);
    }, Qt::QueuedConnection);
    for (const PetNeedDelta &d : deltas) {
        // Each chip gets its own id, so two chips for the same need can float at once and end
        // separately.
        ++m_idCounter;
        m_floating.append({ m_idCounter, d.key, d.delta });
    }
    // The oldest go first: 7 chips and 4 new ones make 11, so 2 are dropped, and layoutChips()
    // then deletes their widgets.
    while (m_floating.size() > 9)
        m_floating.removeFirst();
    layoutChips();
}

bool PetNeedsPanel::hasUrgentDot() const
{
    // isHidden() reports the dot's own setting, so the answer holds even while the page around it
    // is not on screen.
    return m_tracking && !m_dot->isHidden();
}

bool PetNeedsPanel::showsMoreRow() const
{
    return m_tracking && !m_more->isHidden();
}

PetNeedBar *PetNeedsPanel::bar(const QString &key) const
{
    return m_bars.value(key);
}

void PetNeedsPanel::removeFloating(int id)
{
    m_floating.erase(std::remove_if(m_floating.begin(), m_floating.end(), [id](const Floating &f) { return f.id == id; }),
        m_floating.end());
    // This runs from the chip's own finished handler, so the chip is deleted later and not under
    // its running signal. An id that is already gone yields a null pointer and nothing happens.
    if (QPointer<PetPopEffect> chip = m_chips.take(id))
        chip->deleteLater();
}

void PetNeedsPanel::layoutChips()
{
    // Making a chip draws it once, which can deliver this panel's pending resize: no second pass.
    if (m_layingOut)
        return;
    m_layingOut = true;
    // Chips that left the list go; new ones start their pop.
    QSet<int> ids;
    for (const Floating &f : std::as_const(m_floating))
        ids.insert(f.id);
    for (auto it = m_chips.begin(); it != m_chips.end();) {
        if (!ids.contains(it.key())) {
            if (it.value())
                it.value()->deleteLater();
            it = m_chips.erase(it);
        } else
            ++it;
    }
    const double w = width();
    for (const Floating &f : std::as_const(m_floating)) {
        QPointer<PetPopEffect> &chip = m_chips[f.id];
        // Made once per id. Later passes, such as one after a resize, only move the chip, so its
        // pop is not restarted.
        if (!chip) {
            const int id = f.id;
            QPointer<PetNeedsPanel> self = this;
            chip = new PetPopEffect(new PetNeedChip(f.key, f.delta, false), 30, 2400, [self, id] {
                if (self)
                    self->removeFloating(id);
            }, this);
            chip->show();
            chip->raise();
        }
        const int index = int(petNeedKeys().indexOf(f.key));
        const bool left = index % 2 == 0;
        // In a panel 300 wide the left column starts at 54 and the right at 204. Right to left,
        // the place is mirrored with the chip's width: a chip 60 wide goes from 54 to 300 - 54 -
        // 60 = 186.
        double x = (left ? 0.18 : 0.68) * w;
        if (layoutDirection() == Qt::RightToLeft)
            x = w - x - chip->width();
        // The chip's place is its bar's row; the rise goes above it.
        const PetNeedBar *bar = m_bars.value(f.key);
        // Without a bar the row is estimated at 18 pixels each: index 3 is in the second row, so
        // its bottom is 36.
        const int rowBottom = bar ? bar->geometry().bottom() : 18 * (index / 2 + 1);
        // The box ends 8 pixels below the bar's bottom. Since the effect keeps 6 pixels free under
        // its face, the face rests about 2 pixels below it before rising.
        chip->move(int(x), rowBottom - chip->height() + 8);
    }
    m_layingOut = false;
}

void PetNeedsPanel::resizeEvent(QResizeEvent *)
{
    layoutChips();
}

void PetNeedsPanel::openSheet()
{
    // The state and the callback are copied, so the sheet shows the pet as it was at the tap.
    const PetState pet = m_pet;
    const auto onAction = m_onAction;
    QWidget *host = window();
    if (!host)
        return;
    auto *content = new QWidget;
    auto *overlay = new ModalOverlay(host, content, ModalOverlay::Placement::bottom, 720, QMargins(0, 0, 0, 0));
    // The sheet's close callback can be called after the overlay has gone; the guarded pointer
    // then turns it into nothing.
    QPointer<ModalOverlay> guard = overlay;
    auto *sheet = new PetNeedsSheet(pet, onAction, [guard] {
        if (guard)
            guard->finish();
    }, content);
    auto *col = new QVBoxLayout(content);
    col->setContentsMargins(0, 0, 0, 0);
    col->addWidget(sheet);
    overlay->card()->setMaximumHeight(int(host->height() * 0.78));
    overlay->card()->setMinimumWidth(std::min(720, host->width() - 24));
    // Limited by the same 0.78 share as the maximum, so the minimum cannot exceed it. A host 800
    // high allows 520 to 624; one 600 high fixes both at 468.
    overlay->card()->setMinimumHeight(std::min(int(host->height() * 0.78), 520));
    // The overlay is passed as a parameter, not captured: a coroutine copies its parameters into
    // its frame, while the captures of this temporary lambda would be gone once it is suspended.
    startDetached([](ModalOverlay *o) -> QCoro::Task<void> { co_await runModal(o); }(overlay));
}
