/*
 * Lets the user set the narrator's speed from an icon button that opens a small panel floating
 * over the window. The button works out the popup's corner from its own place in the window, shows
 * the popup and waits for its closed signal. Inside, the slider and the "1×" button write only to
 * AppState, and the panel updates its slider and label from AppState on each changed signal. One
 * flag in the popup makes closed fire a single time, whether the popup is closed or destroyed.
 */
#include "ui/values/digits.h"
#include "ui/learning/course_home/narrator_speed_dialog.h"

#include "state/app_state.h"
#include "ui/learning/course_home/course_widgets.h"
#include "ui/kit/app_bar.h"
#include "ui/kit/app_button.h"
#include "ui/kit/cards.h"
#include "ui/kit/kit_style.h"
#include "ui/texts/text_lookup.h"
#include "ui/theme/palette.h"

#include <QCoroSignal>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QMouseEvent>
#include <QPainter>
#include <QPointer>
#include <QSlider>
#include <QVBoxLayout>
#include <algorithm>
#include <cmath>

namespace {

// The three values belong together: 0.4 + 22 × 0.05 = 1.5, the top speed that follow clamps to and
// the right-hand label shows.
constexpr double kNarratorSpeedMin = 0.4;
constexpr double kNarratorSpeedStep = 0.05;
constexpr int kNarratorSpeedSteps = 22;
// Below and above the button; the popup's height as the placement counts it.
constexpr int kPopupGap = 8;
constexpr int kPopupHeight = 120;
constexpr int kPopupEdge = 8;

// Rounds rather than truncates because the division is inexact: 1.0 gives about 0.6 / 0.05 = 12,
// which could come out just under 12 and drop to 11. Speeds outside the range land on the nearest
// end.
int narratorSpeedPosition(double speed)
{
    return std::clamp(int(std::lround((speed - kNarratorSpeedMin) / kNarratorSpeedStep)), 0, kNarratorSpeedSteps);
}

// The popup's dark card (#14151E, radius 16) with a soft shadow.
class SpeedCard : public QWidget {
public:
    explicit SpeedCard(QWidget *parent) : QWidget(parent) { setObjectName(QStringLiteral("speedCard")); }

protected:
    void paintEvent(QPaintEvent *) override
    {
        QPainter p(this);
        p.setRenderHint(QPainter::Antialiasing);
        // The uneven inset is the room for the shadow. The widest pass, i = 4, grows by 4 and
        // shifts down by 2, so it reaches 4 left and right, 2 up and 6 down, just to the widget's
        // edge.
        const QRectF r = QRectF(rect()).adjusted(4, 2, -4, -6);
        for (int i = 1; i <= 4; ++i) {
            p.setPen(Qt::NoPen);
            p.setBrush(QColor(0, 0, 0, 18));
            p.drawRoundedRect(r.adjusted(-i, -i + 2, i, i + 2), 16 + i, 16 + i);
        }
        p.setBrush(QColor(0x14, 0x15, 0x1E));
        p.drawRoundedRect(r, 16, 16);
    }
};

} // namespace

QString narratorSpeedText(double speed)
{
    // Two decimals guarantee a point in the text, so stripping zeros stops there: 1.00 becomes
    // "1." and then "1", 0.50 becomes "0.5", and 0.85 stays.
    QString s = QString::number(speed, 'f', 2);
    while (s.endsWith(QLatin1Char('0')))
        s.chop(1);
    if (s.endsWith(QLatin1Char('.')))
        s.chop(1);
    return s + QStringLiteral("×");
}

// ---------------------------------------------------------------- chooser

NarratorSpeedChooser::NarratorSpeedChooser(QWidget *parent)
    : QWidget(parent)
    , m_slider(new QSlider(Qt::Horizontal, this))
    , m_value(kit::label(QString(), 15, 900, Qt::white, this))
{
    setObjectName(QStringLiteral("narratorSpeedPanel"));
    // Slow to fast, left to right in every reading direction.
    setLayoutDirection(Qt::LeftToRight);
    auto *col = new QVBoxLayout(this);
    col->setContentsMargins(0, 0, 0, 0);
    col->setSpacing(6);
    m_slider->setObjectName(QStringLiteral("speedSlider"));
    m_slider->setRange(0, kNarratorSpeedSteps);
    m_slider->setAccessibleName(textFor(QStringLiteral("w_narrator_speed_title")));
    col->addWidget(m_slider);
    auto *row = new QHBoxLayout;
    row->setContentsMargins(2, 0, 2, 0);
    row->addWidget(kit::label(localizeNumberText(QStringLiteral("0.4×")), 11.5, 600, QColor(255, 255, 255, 150), this));
    row->addStretch();
    m_value->setObjectName(QStringLiteral("speedValue"));
    m_value->setAlignment(Qt::AlignHCenter);
    row->addWidget(m_value);
    row->addStretch();
    row->addWidget(kit::label(localizeNumberText(QStringLiteral("1.5×")), 11.5, 600, QColor(255, 255, 255, 150), this));
    col->addLayout(row);
    auto *normal = new CourseTextButton(
        localizeNumberText(QStringLiteral("1×")), QString(), Qt::white, [] { AppState::instance().setNarratorSpeed(1.0); });
    normal->setObjectName(QStringLiteral("speedNormal"));
    normal->setLayoutDirection(Qt::LeftToRight);
    col->addWidget(normal, 0, Qt::AlignHCenter);
    // Connected after setRange, so building the slider cannot write a speed. Position 12 gives 0.4
    // + 12 × 0.05 = 1.0.
    connect(m_slider, &QSlider::valueChanged, this, [](int pos) {
        AppState::instance().setNarratorSpeed(kNarratorSpeedMin + pos * kNarratorSpeedStep);
    });
    connect(&AppState::instance(), &AppState::changed, this, &NarratorSpeedChooser::follow);
    follow();
}

QString NarratorSpeedChooser::valueText() const
{
    return m_value->text();
}

void NarratorSpeedChooser::follow()
{
    const double speed = std::clamp(AppState::instance().narratorSpeed(), 0.4, 1.5);
    // While the user drags, the thumb is left alone so that an update from the state does not pull
    // it away; the label below still follows.
    if (!m_slider->isSliderDown() && m_slider->value() != narratorSpeedPosition(speed)) {
        // Without the blocker, setValue would send the rounded position back as a new speed: 0.97
        // sits at position 11, which would overwrite it with 0.95.
        const QSignalBlocker block(m_slider);
        m_slider->setValue(narratorSpeedPosition(speed));
    }
    m_value->setText(localizeNumberText(narratorSpeedText(speed)));
}

// ---------------------------------------------------------------- popup

NarratorSpeedPopup::NarratorSpeedPopup(QWidget *window, QPoint topLeft)
    : QWidget(window)
    , m_card(new SpeedCard(this))
    , m_chooser(NarratorSpeedDialog::panel())
{
    setObjectName(QStringLiteral("narratorSpeedPopup"));
    setFocusPolicy(Qt::StrongFocus);
    // Covers the whole window, so that a press anywhere outside the card arrives here and can
    // close the popup.
    setGeometry(window->rect());
    window->installEventFilter(this);
    auto *box = new QVBoxLayout(m_card);
    box->setContentsMargins(18, 14, 18, 14);
    box->addWidget(m_chooser);
    m_chooser->setParent(m_card);
    m_card->setFixedWidth(kWidth);
    m_card->adjustSize();
    m_card->move(topLeft);
}

NarratorSpeedPopup::~NarratorSpeedPopup()
{
    // Reached with the flag unset when the window is destroyed while the popup is open; emitting
    // here still ends the wait in open.
    if (!m_done) {
        m_done = true;
        Q_EMIT closed();
    }
}

void NarratorSpeedPopup::close()
{
    if (m_done)
        return;
    // Set before anything else, so a second call during hide or a closed handler does nothing and
    // the destructor stays silent. Deletion is deferred because close runs inside the popup's own
    // event handlers.
    m_done = true;
    hide();
    Q_EMIT closed();
    deleteLater();
}

void NarratorSpeedPopup::mousePressEvent(QMouseEvent *e)
{
    // The card is a direct child, so its geometry and the event position share coordinates.
    // Presses that the card's contents ignore also bubble up to here and must not close it.
    if (!m_card->geometry().contains(e->position().toPoint()))
        close();
}

void NarratorSpeedPopup::keyPressEvent(QKeyEvent *e)
{
    if (e->key() == Qt::Key_Escape || e->key() == Qt::Key_Back)
        close();
    else
        QWidget::keyPressEvent(e);
}

bool NarratorSpeedPopup::eventFilter(QObject *watched, QEvent *event)
{
    // The button it belongs to moves with the window's layout: a resized window closes it.
    if (watched == parentWidget() && event->type() == QEvent::Resize)
        close();
    // The resize is only observed; passing it to the base lets the window handle it as usual.
    return QWidget::eventFilter(watched, event);
}

// ---------------------------------------------------------------- button

NarratorSpeedDialog::NarratorSpeedDialog(int iconSize, QWidget *parent)
    : QWidget(parent)
    , m_button(new IconButton(
          QStringLiteral("speed"), textFor(QStringLiteral("w_narrator_speed_title")),
          [this] { auto opening = open(); }, this, iconSize + 8))
{
    setObjectName(QStringLiteral("narratorSpeedButton"));
    auto *box = new QHBoxLayout(this);
    box->setContentsMargins(0, 0, 0, 0);
    box->addWidget(m_button);
    m_button->setIconColor(appPalette().accent);
}

NarratorSpeedChooser *NarratorSpeedDialog::panel()
{
    // Has no parent; the caller owns it until a layout or parent takes it.
    return new NarratorSpeedChooser;
}

QPoint NarratorSpeedDialog::popupPlace(const QRect &button, const QSize &window)
{
    const int half = NarratorSpeedPopup::kWidth / 2;
    // In a window 360 wide the largest left is 360 - 230 - 8 = 122. A button at x 300, 30 wide,
    // asks for 300 + 15 - 115 = 200 and gets 122.
    const int maxLeft = window.width() - NarratorSpeedPopup::kWidth - kPopupEdge;
    int left = button.x() + button.width() / 2 - half;
    // A window narrower than the popup and both margins keeps the popup 8 from the left edge.
    left = maxLeft < kPopupEdge ? kPopupEdge : std::clamp(left, kPopupEdge, maxLeft);
    // With a button at y 600, 40 high, in a window 700 high, top is 648; 648 + 120 exceeds 700, so
    // the popup goes to 600 - 120 = 480.
    int top = button.y() + button.height() + kPopupGap;
    if (window.height() < top + kPopupHeight)
        top = button.y() - kPopupHeight;
    return { left, top };
}

QCoro::Task<void> NarratorSpeedDialog::open()
{
    QWidget *host = window();
    if (!host || !isVisible())
        co_return;
    const QRect at(m_button->mapTo(host, QPoint()), m_button->size());
    auto *popup = new NarratorSpeedPopup(host, popupPlace(at, host->size()));
    QPointer<NarratorSpeedPopup> guard(popup);
    popup->show();
    popup->raise();
    popup->setFocus();
    // Nothing of this object is used after the wait, so the button may be gone by the time the
    // popup closes.
    co_await qCoro(popup, &NarratorSpeedPopup::closed);
}
