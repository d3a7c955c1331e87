/*
 * Plays one recording from a chip that shows an icon, a label and a play or stop hint. A click
 * runs RecordingChipState::toggle(), which owns the player and the playing flag; changed makes the
 * chip redraw itself and failed makes it show a toast. The chip keeps no playing state of its own
 * and asks the state object while painting. Sizes and fonts are shared between sizeHint() and
 * paintEvent(), so a change to the layout has to be made in both.
 */
#include "ui/learning/quiz_controls/recording_chip.h"

#include "core/platform/audio_player.h"
#include "state/offline_exams.h"
#include "ui/kit/kit_style.h"
#include "ui/kit/overlays.h"
#include "ui/texts/text_lookup.h"
#include "ui/theme/palette.h"

#include <QFontMetrics>
#include <QPainter>
#include <QPainterPath>
#include <exception>

namespace {

constexpr int kChipIconSide = 34;
constexpr int kChipPadding = 12;
constexpr int kChipGap = 10;

QFont chipLabelFont()
{
    return kit::font(13, 700);
}

QFont chipHintFont()
{
    return kit::font(10.5, 400);
}

} // namespace

// A local path wins over the address, which is only converted when there is no local copy.
RecordingChipState::RecordingChipState(QString url, QString localPath, QObject *parent)
    : QObject(parent)
    , m_source(!localPath.isEmpty() ? localPath : webMediaUrl(url))
{ }

// Emits only on a real change, so the paths that end playback may all call it without extra
// repaints.
void RecordingChipState::setPlaying(bool playing)
{
    if (m_playing == playing)
        return;
    m_playing = playing;
    Q_EMIT changed();
}

QCoro::Task<void> RecordingChipState::toggle()
{
    if (!canPlay())
        co_return;
    // The chip and this state can be deleted during a wait, so the handler below goes through this
    // guard and not through this.
    QPointer<RecordingChipState> self(this);
    // The player is created on the first playable tap and then reused. It is a child of this
    // object and its signals are connected once.
    if (!m_player) {
        m_player = new AudioPlayer(this);
        connect(m_player, &AudioPlayer::completed, this, [this] { setPlaying(false); });
        connect(m_player, &AudioPlayer::errorOccurred, this, [this] {
            setPlaying(false);
            Q_EMIT failed();
        });
    }
    QPointer<AudioPlayer> player = m_player;
    try {
        if (m_playing) {
            // The flag is cleared before waiting for the stop, so the chip reacts at once.
            setPlaying(false);
            co_await player->stop();
            co_return;
        }
        // Set before the source has loaded, so a second tap during loading takes the stop branch
        // and does not start it again.
        setPlaying(true);
        co_await player->playSource(m_source);
    } catch (const std::exception &) {
        if (self) {
            self->setPlaying(false);
            Q_EMIT self->failed();
        }
    }
}

RecordingChip::RecordingChip(QString url, QString localPath, QString label, QWidget *parent)
    : QAbstractButton(parent)
    , m_state(new RecordingChipState(std::move(url), std::move(localPath), this))
    , m_label(std::move(label))
{
    setObjectName(QStringLiteral("recordingChip"));
    setCursor(Qt::PointingHandCursor);
    setFocusPolicy(Qt::StrongFocus);
    setAccessibleName(m_label);
    // A disabled button emits no clicked, so a chip without a playable source never reaches
    // toggle().
    setEnabled(m_state->canPlay());
    setSizePolicy(QSizePolicy::Maximum, QSizePolicy::Fixed);
    connect(this, &QAbstractButton::clicked, this, [this] { auto run = m_state->toggle(); });
    connect(m_state, &RecordingChipState::changed, this, [this] {
        updateGeometry();
        update();
    });
    // A recording that cannot be loaded or played says so; the chip is ready for another try.
    connect(m_state, &RecordingChipState::failed, this,
        [this] { showToast(this, textFor(QStringLiteral("exam_audio_error")), true); });
}

QString RecordingChip::hint() const
{
    return textFor(m_state->isPlaying() ? QStringLiteral("course_rec_stopplay") : QStringLiteral("course_rec_play"));
}

// Measures both hints, not just the current one, so the width stays the same when playback starts
// or stops. With 100 as the widest text the chip is 24 + 34 + 10 + 100 + 4 = 172 wide; its height
// is at least 34 + 24 - 8 = 50.
QSize RecordingChip::sizeHint() const
{
    const int text = qMax(QFontMetrics(chipLabelFont()).horizontalAdvance(m_label),
        qMax(QFontMetrics(chipHintFont()).horizontalAdvance(textFor(QStringLiteral("course_rec_play"))),
            QFontMetrics(chipHintFont()).horizontalAdvance(textFor(QStringLiteral("course_rec_stopplay")))));
    const int height
        = QFontMetrics(chipLabelFont()).height() + QFontMetrics(chipHintFont()).height() + 2 * kChipPadding;
    return QSize(
        2 * kChipPadding + kChipIconSide + kChipGap + text + 4, qMax(height, kChipIconSide + 2 * kChipPadding - 8));
}

// Leaves 60 for text, 128 in all; paintEvent shortens longer text with an ellipsis.
QSize RecordingChip::minimumSizeHint() const
{
    return QSize(2 * kChipPadding + kChipIconSide + kChipGap + 60, sizeHint().height());
}

void RecordingChip::paintEvent(QPaintEvent *)
{
    const Palette &pal = appPalette();
    QPainter p(this);
    p.setRenderHint(QPainter::Antialiasing);
    if (!isEnabled())
        p.setOpacity(0.45);
    QPainterPath box;
    // The inset is a little more than half of the 1.2 pen, so the outline is not clipped at the
    // edges.
    box.addRoundedRect(QRectF(rect()).adjusted(0.75, 0.75, -0.75, -0.75), 14, 14);
    p.fillPath(box, pal.isDark ? kit::alpha(pal.accent, 0.10) : pal.surfaceAlt);
    p.strokePath(box, QPen(hasFocus() ? pal.accent : pal.border, 1.2));

    const bool rtl = layoutDirection() == Qt::RightToLeft;
    // Mirrored by hand, since a painted icon does not follow the layout direction. At a width of
    // 200 the icon starts at 12, or at 154 from right to left; the text is 132 wide and starts at
    // 56 or 12, which keeps the gap of 10 either way.
    const int iconX = rtl ? width() - kChipPadding - kChipIconSide : kChipPadding;
    const QRectF icon(iconX, (height() - kChipIconSide) / 2.0, kChipIconSide, kChipIconSide);
    kit::paintIcon(
        p, icon, m_state->isPlaying() ? QStringLiteral("stop_circle") : QStringLiteral("play_circle"), pal.accent);

    const int textLeft = rtl ? kChipPadding : kChipPadding + kChipIconSide + kChipGap;
    const int textWidth = width() - 2 * kChipPadding - kChipIconSide - kChipGap;
    const Qt::Alignment side = (rtl ? Qt::AlignRight : Qt::AlignLeft) | Qt::AlignVCenter;
    const QFontMetrics lm(chipLabelFont()), hm(chipHintFont());
    // Centres the two lines as one block; the hint starts right below the label's line height.
    const int top = (height() - lm.height() - hm.height()) / 2;
    p.setFont(chipLabelFont());
    p.setPen(pal.text);
    p.drawText(QRect(textLeft, top, textWidth, lm.height()), side, lm.elidedText(m_label, Qt::ElideRight, textWidth));
    p.setFont(chipHintFont());
    p.setPen(pal.textMuted);
    p.drawText(QRect(textLeft, top + lm.height(), textWidth, hm.height()), side,
        hm.elidedText(hint(), Qt::ElideRight, textWidth));
}
