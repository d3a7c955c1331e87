/*
 * Provides the hand-painted controls of the clip player: pill-shaped chips that run a stored
 * callback, and a score bar with a line of text below it. Each chip measures its label in
 * sizeHint() with the font that paintEvent() draws it in, so paddings and font have to change in
 * both together. Setters store the new values first and then refresh what is shown.
 */
#include "ui/learning/clip_player/clip_controls.h"

#include "ui/learning/clip_player/clip_media.h"
#include "ui/kit/elements.h"
#include "ui/kit/kit_style.h"
#include "ui/texts/text_lookup.h"
#include "ui/theme/palette.h"

#include <QKeyEvent>
#include <QLabel>
#include <QMouseEvent>
#include <QPainter>
#include <QPainterPath>
#include <QVBoxLayout>
#include <cmath>

namespace {

constexpr int kChipHeight = 34;
constexpr int kChipIcon = 18;

QFont chipFont() { return kit::font(13, 700); }

} // namespace

QColor clipAccent() { return QColor::fromRgb(kClipAccentRgb); }

// The 'g' format drops trailing zeros, so 1.0 comes out as "1" and gets its ".0" back, giving
// "1.0×"; 0.75 already has a point and becomes "0.75×".
QString speedLabel(double speed)
{
    QString text = QString::number(speed, 'g', 6);
    if (!text.contains(QLatin1Char('.')))
        text += QStringLiteral(".0");
    return text + QChar(0x00D7);
}

ClipActionChip::ClipActionChip(
    QString icon, QString label, std::optional<QColor> color, std::function<void()> onTap, QWidget *parent)
    : QWidget(parent)
{
    // Reachable with the Tab key, while a mouse click does not move the focus here.
    setFocusPolicy(Qt::TabFocus);
    set(std::move(icon), std::move(label), color, std::move(onTap));
}

void ClipActionChip::set(QString icon, QString label, std::optional<QColor> color, std::function<void()> onTap)
{
    m_icon = std::move(icon);
    m_label = std::move(label);
    m_color = color;
    m_onTap = std::move(onTap);
    // An empty callback makes the chip inert: it shows the plain arrow, and the mouse and key
    // handlers test m_onTap before acting.
    setCursor(m_onTap ? Qt::PointingHandCursor : Qt::ArrowCursor);
    setAccessibleName(m_label);
    // A new label can change the preferred width, so the layout has to be told as well as the
    // paint.
    updateGeometry();
    update();
}

// Resolved on each call and not stored, so a chip without its own colour takes the palette's muted
// text colour at the time it is painted.
QColor ClipActionChip::color() const { return m_color.value_or(appPalette().textMuted); }

QSize ClipActionChip::sizeHint() const
{
    const QFontMetrics fm(chipFont());
    // Left padding, icon, gap, text and right padding: a label 40 wide gives 12 + 18 + 6 + 40 + 14
    // = 90.
    return QSize(12 + kChipIcon + 6 + fm.horizontalAdvance(m_label) + 14, kChipHeight);
}

void ClipActionChip::paintEvent(QPaintEvent *)
{
    QPainter p(this);
    p.setRenderHint(QPainter::Antialiasing);
    const QColor c = color();
    QPainterPath path;
    // The half-pixel inset puts the one-pixel outline on pixel centres, so it stays sharp and
    // inside the widget.
    const QRectF box = QRectF(rect()).adjusted(0.5, 0.5, -0.5, -0.5);
    path.addRoundedRect(box, box.height() / 2, box.height() / 2);
    p.fillPath(path, kit::alpha(c, 0.12));
    p.setPen(QPen(kit::alpha(c, 0.35), 1));
    p.drawPath(path);
    // The mirroring is done by hand. At width 90 in a right-to-left layout the icon starts at 60
    // and the text box runs from 8 to 54, keeping the same gap of 6; left to right the icon starts
    // at 12 and the text at 36.
    const bool rtl = layoutDirection() == Qt::RightToLeft;
    const qreal iconX = rtl ? width() - 12 - kChipIcon : 12;
    kit::paintMaterialIcon(p, QRectF(iconX, (height() - kChipIcon) / 2.0, kChipIcon, kChipIcon), m_icon, c);
    p.setPen(c);
    p.setFont(chipFont());
    const QRectF textBox = rtl ? QRectF(8, 0, width() - 26 - kChipIcon, height())
                               : QRectF(12 + kChipIcon + 6, 0, width() - 26 - kChipIcon, height());
    p.drawText(textBox, Qt::AlignVCenter | (rtl ? Qt::AlignRight : Qt::AlignLeft), m_label);
}

void ClipActionChip::mouseReleaseEvent(QMouseEvent *e)
{
    // A press that is dragged off the chip and released outside does not count as a tap.
    if (e->button() == Qt::LeftButton && rect().contains(e->position().toPoint()) && m_onTap) {
        auto tap = m_onTap; // the tap may rebuild the chip
        tap();
    }
}

void ClipActionChip::keyPressEvent(QKeyEvent *e)
{
    if ((e->key() == Qt::Key_Space || e->key() == Qt::Key_Return) && m_onTap) {
        auto tap = m_onTap;
        tap();
        return;
    }
    // Unhandled keys, and all keys on an inert chip, go to the base class so that parents can
    // still receive them.
    QWidget::keyPressEvent(e);
}

SpeedChoiceChip::SpeedChoiceChip(QString label, bool selected, std::function<void()> onTap, QWidget *parent)
    : QWidget(parent)
    , m_label(std::move(label))
    , m_selected(selected)
    , m_onTap(std::move(onTap))
{
    setCursor(Qt::PointingHandCursor);
    setAccessibleName(m_label);
}

void SpeedChoiceChip::setSelected(bool selected)
{
    if (m_selected == selected)
        return;
    m_selected = selected;
    update();
}

QSize SpeedChoiceChip::sizeHint() const
{
    const QFontMetrics fm(chipFont());
    // The label is drawn centred, so the extra 24 gives 12 of padding on each side.
    return QSize(fm.horizontalAdvance(m_label) + 24, 30);
}

void SpeedChoiceChip::paintEvent(QPaintEvent *)
{
    QPainter p(this);
    p.setRenderHint(QPainter::Antialiasing);
    const Palette &pal = appPalette();
    const QColor accent = clipAccent();
    QPainterPath path;
    const QRectF box = QRectF(rect()).adjusted(0.5, 0.5, -0.5, -0.5);
    path.addRoundedRect(box, box.height() / 2, box.height() / 2);
    p.fillPath(path, m_selected ? kit::alpha(accent, 0.18) : (pal.isDark ? QColor(255, 255, 255, 10) : QColor(0, 0, 0, 8)));
    p.setPen(QPen(m_selected ? accent : pal.border, m_selected ? 1.5 : 1));
    p.drawPath(path);
    p.setPen(m_selected ? accent : pal.textMuted);
    p.setFont(chipFont());
    // "0.75×" reads left to right in every language.
    p.setLayoutDirection(Qt::LeftToRight);
    p.drawText(rect(), Qt::AlignCenter, m_label);
}

void SpeedChoiceChip::mouseReleaseEvent(QMouseEvent *e)
{
    if (e->button() == Qt::LeftButton && rect().contains(e->position().toPoint()) && m_onTap) {
        // The copy keeps the running function alive if the callback replaces or destroys this
        // chip; no member may be used after the call.
        auto tap = m_onTap;
        tap();
    }
}

MatchScoreBar::MatchScoreBar(int percent, double threshold, bool passed, QWidget *parent)
    : QWidget(parent)
{
    auto *col = new QVBoxLayout(this);
    col->setContentsMargins(0, 0, 0, 0);
    col->setSpacing(6);
    // The bar and label start with placeholder values; both must exist before set() fills them.
    m_bar = new ProgressBar(0, std::nullopt, 10, this);
    m_label = kit::label(QString(), 13, 500, appPalette().textMuted, this);
    m_label->setAlignment(Qt::AlignCenter);
    col->addWidget(m_bar);
    col->addWidget(m_label);
    set(percent, threshold, passed);
}

void MatchScoreBar::set(int percent, double threshold, bool passed)
{
    // Clamped so the bar's fraction stays within 0 to 1: 130 is stored and shown as 100.
    m_percent = qBound(0, percent, 100);
    m_threshold = threshold;
    m_passed = passed;
    const Palette &pal = appPalette();
    m_bar->setValue(m_percent / 100.0);
    // The colour follows the caller's passed flag alone; percent is not compared with threshold
    // here.
    m_bar->setColor(passed ? pal.success : pal.accent);
    // text() reads m_percent and m_threshold, so they have to be stored before this call.
    m_label->setText(text());
}

QString MatchScoreBar::text() const
{
    // The threshold is a fraction and is rounded, not truncated: 0.57 * 100 falls just below 57 in
    // floating point and would otherwise show as 56.
    return textFor(QStringLiteral("einb_match"),
        {{QStringLiteral("p"), m_percent}, {QStringLiteral("need"), int(std::floor(m_threshold * 100 + 0.5))}});
}
