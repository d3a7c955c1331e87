/*
 * Lets the user set the narrator's speed with a slider and a button that opens it over the window.
 * The slider works in whole steps, which are turned into speeds and handed to TtsService at once,
 * so there is nothing to confirm or undo. The speed is read from the service when a chooser is
 * built.
 */
#include "account/narrator_speed_dialog.h"

#include "ui/kit/app_bar.h"
#include "ui/kit/app_button.h"
#include "ui/kit/cards.h"
#include "ui/kit/kit_style.h"
#include "ui/kit/overlays.h"
#include "ui/speech/tts_service.h"
#include "ui/texts/text_lookup.h"
#include "ui/theme/palette.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QSlider>
#include <QVBoxLayout>
#include <algorithm>
#include <cmath>

namespace {

// The three values belong together: 0.4 + 22 × 0.05 = 1.5, the upper end that the label beside the
// slider names.
constexpr double kNarratorSpeedMin = 0.4;
constexpr double kNarratorSpeedStep = 0.05;
constexpr int kNarratorSpeedSteps = 22;

// Rounds to the nearest step, since the division is seldom exact in binary: 1.0 gives 0.6 / 0.05,
// close to 12, and so step 12. Speeds outside the range land on an end: 2.0 would be step 32 and
// becomes 22.
int narratorSpeedPosition(double speed)
{
    return std::clamp(int(std::lround((speed - kNarratorSpeedMin) / kNarratorSpeedStep)), 0, kNarratorSpeedSteps);
}

} // namespace

QString narratorSpeedText(double speed)
{
    // With two decimals there is a dot in the text, so the loop stops there at the latest: "1.50"
    // becomes "1.5", and "1.00" becomes "1." and then "1".
    QString s = QString::number(speed, 'f', 2);
    while (s.endsWith(QLatin1Char('0')))
        s.chop(1);
    if (s.endsWith(QLatin1Char('.')))
        s.chop(1);
    return s + QStringLiteral("×");
}

NarratorSpeedChooser::NarratorSpeedChooser(QWidget *parent)
    : QWidget(parent)
    , m_slider(new QSlider(Qt::Horizontal, this))
    , m_value(kit::label(QString(), 18, 800, appPalette().text, this))
{
    // Keeps the slow end on the left in right-to-left languages too, so slider and end labels
    // match.
    setLayoutDirection(Qt::LeftToRight);
    auto *col = new QVBoxLayout(this);
    col->setContentsMargins(0, 0, 0, 0);
    col->setSpacing(12);
    auto *title = kit::label(textFor(QStringLiteral("w_narrator_speed_title")), 15, 800, appPalette().text, this);
    title->setAlignment(Qt::AlignHCenter);
    col->addWidget(title);
    m_value->setAlignment(Qt::AlignHCenter);
    m_value->setObjectName(QStringLiteral("speedValue"));
    col->addWidget(m_value);
    auto *row = new QHBoxLayout;
    row->addWidget(kit::label(QStringLiteral("0.4×"), 12, 600, appPalette().textMuted, this));
    m_slider->setRange(0, kNarratorSpeedSteps);
    // Set before valueChanged is connected, so opening the chooser does not write a speed back.
    m_slider->setValue(narratorSpeedPosition(TtsService::instance().speed()));
    row->addWidget(m_slider, 1);
    row->addWidget(kit::label(QStringLiteral("1.5×"), 12, 600, appPalette().textMuted, this));
    col->addLayout(row);
    auto *normal = new AppButton(
        QStringLiteral("1×"), [this] { m_slider->setValue(narratorSpeedPosition(1.0)); }, BtnKind::secondary, this);
    normal->setObjectName(QStringLiteral("speedNormal"));
    normal->setSmall(true);
    col->addWidget(normal, 0, Qt::AlignHCenter);
    connect(m_slider, &QSlider::valueChanged, this,
        [this](int pos) { apply(kNarratorSpeedMin + pos * kNarratorSpeedStep); });
    // Shows the slider's step, not the stored value: a stored 0.43 sits at step 1 and reads 0.45×.
    m_value->setText(narratorSpeedText(kNarratorSpeedMin + m_slider->value() * kNarratorSpeedStep));
}

QString NarratorSpeedChooser::valueText() const
{
    return m_value->text();
}

void NarratorSpeedChooser::apply(double speed)
{
    // Removes the binary remainder of the step sum, so that the service gets the two-decimal value
    // that is displayed.
    speed = std::round(speed * 100.0) / 100.0;
    TtsService::instance().setSpeed(speed);
    m_value->setText(narratorSpeedText(speed));
}

NarratorSpeedDialog::NarratorSpeedDialog(int iconSize, QWidget *parent)
    : QWidget(parent)
    , m_button(new IconButton(
          QStringLiteral("speed"), textFor(QStringLiteral("w_narrator_speed_title")), [this] { openChooser(); }, this,
          iconSize + 14))
{
    auto *box = new QHBoxLayout(this);
    box->setContentsMargins(0, 0, 0, 0);
    box->addWidget(m_button);
    m_button->setIconColor(appPalette().textMuted);
}

void NarratorSpeedDialog::openChooser()
{
    QWidget *host = window();
    if (!host)
        return;
    auto *overlay = new ModalOverlay(host, new NarratorSpeedChooser, ModalOverlay::Placement::centre, 360);
    auto running = runModal(overlay);
}
