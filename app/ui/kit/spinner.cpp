/*
 * Shows a ring whose arc position comes from a clock shared by all spinners, not from counted
 * frames: the timer just asks for repaints, and paintEvent reads angle() afresh. followMotion
 * decides whether the timer runs, and it is called when the widget is shown and when the motion
 * setting changes. A spinner placed by centredOn is kept in the middle of its host by an event
 * filter.
 */
#include "ui/kit/spinner.h"

#include "ui/kit/chat_send_button.h"
#include "ui/kit/kit_style.h"

#include <QElapsedTimer>
#include <QEvent>
#include <QPainter>
#include <cmath>

namespace {

constexpr int kSpinnerTurnMs = 1000;
constexpr int kSpinnerFrameMs = 33;

// The clock starts at the first call and is never restarted, so later spinners join a turn already
// under way.
const QElapsedTimer &spinnerTurnClock()
{
    static const QElapsedTimer clock = [] {
        QElapsedTimer c;
        c.start();
        return c;
    }();
    return clock;
}

// Keeps a spinner centred on the widget it sits on as that widget changes size.
class SpinnerCentring : public QObject {
public:
    // Being a child of the spinner, this object and its filter go away with it. place() runs at
    // once because the host may already have its final size and send no resize.
    SpinnerCentring(Spinner *spinner, QWidget *host) : QObject(spinner), m_spinner(spinner)
    {
        host->installEventFilter(this);
        place(host);
    }

protected:
    bool eventFilter(QObject *watched, QEvent *e) override
    {
        if (e->type() == QEvent::Resize || e->type() == QEvent::Show)
            place(static_cast<QWidget *>(watched));
        // Returning false lets the host handle its own resize and show events as usual.
        return false;
    }

private:
    void place(QWidget *host)
    {
        QRect r = m_spinner->rect();
        r.moveCenter(host->rect().center());
        m_spinner->move(r.topLeft());
    }
    Spinner *m_spinner;
};

} // namespace

Spinner::Spinner(QColor colour, int side, qreal stroke, QWidget *parent)
    : QWidget(parent), m_colour(std::move(colour)), m_stroke(stroke)
{
    setObjectName(QStringLiteral("spinner"));
    setFixedSize(side, side);
    setAttribute(Qt::WA_TransparentForMouseEvents);
    m_frames.setInterval(kSpinnerFrameMs);
    connect(&m_frames, &QTimer::timeout, this, qOverload<>(&QWidget::update));
    connect(&kit::MotionSettings::instance(), &kit::MotionSettings::changed, this, [this] {
        followMotion();
        update();
    });
    spinnerTurnClock();
}

qreal Spinner::angle() const
{
    if (kit::animationsOff())
        return 90;
    // Clockwise, as a clock's hand turns.
    const qreal turned = qreal(spinnerTurnClock().elapsed() % kSpinnerTurnMs) / kSpinnerTurnMs * 360.0;
    // At 250 ms turned is 90, so 90 - 90 + 360 = 360 wraps to 0, three o'clock. At 750 ms it is
    // 270, giving 180, nine o'clock. Adding 360 keeps the operand positive, since fmod would keep
    // a minus sign.
    return std::fmod(90.0 - turned + 360.0, 360.0);
}

Spinner *Spinner::centredOn(QWidget *host, QColor colour, int side, qreal stroke)
{
    auto *spinner = new Spinner(std::move(colour), side, stroke, host);
    new SpinnerCentring(spinner, host);
    spinner->show();
    return spinner;
}

void Spinner::followMotion()
{
    if (isVisible() && !kit::animationsOff())
        m_frames.start();
    else
        m_frames.stop();
}

void Spinner::showEvent(QShowEvent *)
{
    followMotion();
}

void Spinner::hideEvent(QHideEvent *)
{
    m_frames.stop();
}

void Spinner::paintEvent(QPaintEvent *)
{
    QPainter p(this);
    p.setRenderHint(QPainter::Antialiasing);
    // Half the stroke is left free at the edge: side 20 and stroke 2.5 give a radius of 8.75.
    const qreal radius = (std::min(width(), height()) - m_stroke) / 2.0;
    paintBusyRing(p, QRectF(rect()).center(), radius, m_colour, m_stroke, angle());
}
