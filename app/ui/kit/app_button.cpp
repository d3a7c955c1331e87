/*
 * Draws a button whose label may take two lines and tells layouts how much room it needs. The size
 * methods and paintEvent start from the same shown text, label font and Metrics, so a change to
 * padding, icon gap or line height in one has to be made in the others. Measured widths are
 * cached, since layouts ask for them often. Whether the button is enabled follows from two things,
 * the callback and the loading flag, and refreshEnabled brings it up to date when either changes.
 */
#include "ui/kit/app_button.h"

#include "ui/kit/kit_style.h"
#include "ui/texts/text_lookup.h"
#include "ui/theme/palette.h"
#include "ui/values/digits.h"

#include <QEvent>
#include <QPainter>
#include <cmath>
#include <QPainterPath>
#include <QTextLayout>

AppButton::AppButton(QString label, std::function<void()> onPressed, BtnKind kind, QWidget *parent)
    : QAbstractButton(parent), m_label(std::move(label)), m_kind(kind)
{
    setText(m_label);
    setAccessibleName(m_label);
    setSizePolicy(QSizePolicy::Maximum, QSizePolicy::Fixed);
    // The callback is copied before it runs, because it may call setOnPressed on this button and
    // so replace the function object that is still executing.
    connect(this, &QAbstractButton::clicked, this, [this] {
        if (m_onPressed && !m_loading) {
            auto cb = m_onPressed;
            cb();
        }
    });
    setOnPressed(std::move(onPressed));
}

void AppButton::setOnPressed(std::function<void()> onPressed)
{
    m_onPressed = std::move(onPressed);
    refreshEnabled();
}

AppButton &AppButton::setIconName(const QString &icon) { m_icon = icon; updateGeometry(); update(); return *this; }
// Loading swaps the label for "…" and drops the icon, so the wanted size changes along with the
// enabled state.
AppButton &AppButton::setLoading(bool loading) { m_loading = loading; refreshEnabled(); updateGeometry(); update(); return *this; }
AppButton &AppButton::setSmall(bool small) { m_small = small; updateGeometry(); update(); return *this; }
AppButton &AppButton::setIconAfter(bool after) { m_iconAfter = after; update(); return *this; }

AppButton &AppButton::setExpand(bool expand)
{
    m_expand = expand;
    // Maximum makes the size hint the widest the button will grow; Expanding lets it fill the row.
    setSizePolicy(expand ? QSizePolicy::Expanding : QSizePolicy::Maximum, QSizePolicy::Fixed);
    return *this;
}

void AppButton::refreshEnabled()
{
    // This overrides a direct setEnabled call the next time the callback or the loading flag is
    // set, so switch a button off by passing an empty callback.
    const bool on = m_onPressed && !m_loading;
    setEnabled(on);
    if (on)
        setCursor(Qt::PointingHandCursor);
    else
        unsetCursor();
}

QString AppButton::shownText() const { return m_loading ? QStringLiteral("…") : m_label; }

QFont AppButton::labelFont() const { return kit::font(m_small ? 13 : 15, 800); }

namespace {
// The narrowest text width at which a label shows whole words on at most two lines.
qreal twoLineWidth(const QString &text, const QFont &font)
{
    const QFontMetricsF fm(font);
    const QStringList words = text.split(QLatin1Char(' '), Qt::SkipEmptyParts);
    qreal best = fm.horizontalAdvance(text);
    // Tries every gap between words as the line break and keeps the one whose wider line is
    // narrowest. With words 30, 50 and 40 wide and spaces of 5, one line takes 130, a break after
    // the first word 95 and after the second 85, so the result is 85. A single word keeps its full
    // width.
    for (qsizetype k = 1; k < words.size(); ++k) {
        const qreal first = fm.horizontalAdvance(words.mid(0, k).join(QLatin1Char(' ')));
        const qreal second = fm.horizontalAdvance(words.mid(k).join(QLatin1Char(' ')));
        best = qMin(best, qMax(first, second));
    }
    return best;
}
} // namespace

const AppButton::TextMeasure &AppButton::measure() const
{
    const QString text = shownText();
    const QFont font = labelFont();
    // Text and font are the cache key, so setLoading and setSmall need not clear anything. A new
    // entry starts with twoLine at -1, and it replaces the old one in place: a reference from an
    // earlier call then shows the new values.
    if (!m_measure || m_measure->text != text || m_measure->font != font)
        m_measure = TextMeasure {text, font, QFontMetricsF(font).horizontalAdvance(text), QFontMetrics(font).height()};
    return *m_measure;
}

qreal AppButton::twoLineAdvance() const
{
    const TextMeasure &measured = measure();
    // Negative means not yet worked out. Trying all the breaks costs more than one measurement, so
    // it waits until a minimum size is asked for.
    if (measured.twoLine < 0)
        measured.twoLine = twoLineWidth(measured.text, measured.font);
    return measured.twoLine;
}

QColor AppButton::fillColor() const
{
    const Palette &p = appPalette();
    switch (m_kind) {
    case BtnKind::primary: return p.isDark ? p.accent : QColor(0xFF71F1D4);
    case BtnKind::secondary: return p.isDark ? p.surface : QColor(0xFFEBF8F6);
    case BtnKind::ghost: return Qt::transparent;
    case BtnKind::danger: return p.wrongTint;
    case BtnKind::success: return p.success;
    case BtnKind::signup: return QColor(0xFFDC2626);
    }
    return p.accent;
}

QColor AppButton::foregroundColor() const
{
    const Palette &p = appPalette();
    switch (m_kind) {
    case BtnKind::primary: return p.isDark ? p.onAccent : QColor(0xFF3A3189);
    case BtnKind::secondary: return p.isDark ? p.text : QColor(0xFF2E8C78);
    case BtnKind::ghost: return p.text;
    case BtnKind::danger: return p.wrong;
    case BtnKind::success:
    case BtnKind::signup: return Qt::white;
    }
    return p.text;
}

namespace {
struct Metrics {
    int padH, padV, minH, iconSize;
};
} // namespace

// The icon is slightly larger when it stands alone without a label.
static Metrics metricsFor(bool small, bool iconOnly)
{
    return small ? Metrics{14, 8, 40, iconOnly ? 17 : 16} : Metrics{20, 12, 48, iconOnly ? 20 : 19};
}

QSize AppButton::sizeHint() const
{
    const TextMeasure &measured = measure();
    const QString &text = measured.text;
    const bool showIcon = !m_icon.isEmpty() && !m_loading;
    const Metrics m = metricsFor(m_small, text.isEmpty());
    // The 3 spare pixels more than cover the 1.3 that paintEvent's inset box takes from the width,
    // so a button at its hinted size keeps its label on one line. A normal button with an icon and
    // a text 80.4 wide asks for 40 + 81 + 3 + 19 + 8 = 151.
    int w = 2 * m.padH + (text.isEmpty() ? 0 : int(std::ceil(measured.advance)) + 3);
    if (showIcon)
        w += m.iconSize + (text.isEmpty() ? 0 : 8);
    if (text.isEmpty() && showIcon)
        w = qMax(w, m.minH);
    return QSize(w, qMax(m.minH, int(measured.height * 1.25) + 2 * m.padV));
}


// Never so narrow that a word breaks inside or the label is cut after its second line.
QSize AppButton::minimumSizeHint() const
{
    const QString &text = measure().text;
    const Metrics m = metricsFor(m_small, text.isEmpty());
    int w = 2 * m.padH + (text.isEmpty() ? 0 : int(std::ceil(twoLineAdvance())) + 3);
    if (!m_icon.isEmpty() && !m_loading)
        w += m.iconSize + (text.isEmpty() ? 0 : 8);
    // The width is kept at 48 plus padding or more, but not above the size hint: a normal button
    // without an icon and with a text 30 wide has a hint of 73, so its minimum is 73 and not 88.
    return QSize(qMin(sizeHint().width(), qMax(w, 2 * m.padH + 48)), m.minH);
}

int AppButton::heightForWidth(int w) const
{
    const TextMeasure &measured = measure();
    const QString &text = measured.text;
    const Metrics m = metricsFor(m_small, text.isEmpty());
    int textW = w - 2 * m.padH;
    if (!m_icon.isEmpty() && !m_loading && !text.isEmpty())
        textW -= m.iconSize + 8;
    // The one pixel of tolerance matches the test in paintEvent. In a normal button with a line
    // height of 20, one line gives 25 + 24 = 49 and two give 50 + 24 = 74; longer labels are cut,
    // so there is no third line to count.
    const int lines = measured.advance > textW + 1.0 ? 2 : 1;
    return qMax(m.minH, int(lines * measured.height * 1.25) + 2 * m.padV);
}

void AppButton::changeEvent(QEvent *e)
{
    if (e->type() == QEvent::LayoutDirectionChange || e->type() == QEvent::EnabledChange)
        update();
    QAbstractButton::changeEvent(e);
}

void AppButton::paintEvent(QPaintEvent *)
{
    QPainter p(this);
    p.setRenderHint(QPainter::Antialiasing);
    if (!isEnabled())
        p.setOpacity(0.5);
    const Palette &pal = appPalette();
    // The inset is half the 1.3 border width: a stroke lies centred on its path, so its outer half
    // would otherwise fall outside the widget and be clipped.
    const QRectF box = QRectF(rect()).adjusted(0.65, 0.65, -0.65, -0.65);
    QPainterPath shape;
    shape.addRoundedRect(box, 12, 12);
    p.fillPath(shape, fillColor());
    if (m_kind == BtnKind::secondary && pal.isDark)
        p.strokePath(shape, QPen(QColor(0xFF3A3A43), 1.3));
    else if (m_kind == BtnKind::danger)
        p.strokePath(shape, QPen(kit::alpha(pal.wrong, 0.4), 1.3));
    const QColor fg = foregroundColor();
    // Tinted with the text colour over the fill, so one rule suits all kinds, including the ghost
    // button, whose fill is transparent.
    if (isDown() || underMouse())
        p.fillPath(shape, kit::alpha(fg, isDown() ? 0.12 : 0.08));
    if (hasFocus() && focusPolicy() != Qt::NoFocus)
        p.strokePath(shape, QPen(kit::alpha(fg, 0.5), 1.5));

    const QString text = shownText();
    const bool showIcon = !m_icon.isEmpty() && !m_loading;
    const Metrics m = metricsFor(m_small, text.isEmpty());
    const QRectF content = box.adjusted(m.padH, m.padV / 2.0, -m.padH, -m.padV / 2.0);
    if (text.isEmpty()) {
        if (showIcon) {
            QRectF ir(0, 0, m.iconSize, m.iconSize);
            ir.moveCenter(box.center());
            kit::paintIcon(p, ir, m_icon, fg, layoutDirection());
        }
        return;
    }
    const QFont f = labelFont();
    const QFontMetrics fm(f);
    qreal textW = content.width() - (showIcon ? m.iconSize + 8 : 0);
    // Up to two lines, the second ending in an ellipsis when the label is still too long.
    QStringList lines;
    // Shaped Persian runs can measure a pixel wider in a text layout than in the metrics the
    // size hint used: a label that fits on one line stays on one line.
    if (QFontMetricsF(f).horizontalAdvance(text) <= textW + 1.0)
        lines << text;
    else {
        QTextLayout layout(text, f);
        QTextOption opt(Qt::AlignCenter);
        opt.setWrapMode(QTextOption::WrapAtWordBoundaryOrAnywhere);
        opt.setTextDirection(layoutDirection());
        layout.setTextOption(opt);
        layout.beginLayout();
        while (lines.size() < 2) {
            QTextLine line = layout.createLine();
            if (!line.isValid())
                break;
            // The width has to be set before the line's start and length are read, as it decides
            // where the line ends.
            line.setLineWidth(textW);
            // The second line takes everything from its start to the end of the label, not just
            // what wrapped onto it. Text that would have gone on a third line is thus elided
            // rather than silently lost.
            if (lines.size() == 1)
                lines << fm.elidedText(text.mid(line.textStart()), Qt::ElideRight, int(textW));
            else
                lines << text.mid(line.textStart(), line.textLength()).trimmed();
        }
        layout.endLayout();
    }
    // Icon and text are centred together as one block, as wide as the widest line plus the icon
    // and its gap of 8.
    qreal usedW = 0;
    for (const QString &l : lines)
        usedW = qMax<qreal>(usedW, fm.horizontalAdvance(l));
    const qreal lineH = fm.height() * 1.25;
    const qreal blockW = usedW + (showIcon ? m.iconSize + 8 : 0);
    const qreal blockH = lineH * lines.size();
    QRectF block(0, 0, blockW, blockH);
    block.moveCenter(box.center());
    // Setting m_iconAfter swaps the sides: the icon then goes right in a left-to-right layout and
    // left in a right-to-left one.
    const bool rtl = layoutDirection() == Qt::RightToLeft;
    // The icon comes first in reading order: on the left in English, on the right in Persian.
    const bool iconOnLeft = (m_iconAfter == rtl);
    QRectF textRect = block;
    if (showIcon) {
        QRectF ir(0, 0, m.iconSize, m.iconSize);
        ir.moveCenter(QPointF(iconOnLeft ? block.left() + m.iconSize / 2.0 : block.right() - m.iconSize / 2.0,
                              block.center().y()));
        kit::paintIcon(p, ir, m_icon, fg, layoutDirection());
        textRect = iconOnLeft ? block.adjusted(m.iconSize + 8, 0, 0, 0) : block.adjusted(0, 0, -(m.iconSize + 8), 0);
    }
    p.setFont(f);
    p.setPen(fg);
    for (int i = 0; i < lines.size(); ++i) {
        const QRectF lr(textRect.left(), textRect.top() + i * lineH, textRect.width(), lineH);
        // TextDontClip lets glyphs that run slightly past the measured width show in full.
        p.drawText(lr, Qt::AlignCenter | Qt::TextSingleLine | Qt::TextDontClip, lines[i]);
    }
}

AppButton *showMoreButton(qsizetype left, std::function<void()> onPressed, BtnKind kind)
{
    // The button has no parent yet, so the caller has to place it in a layout or give it one. With
    // 12 rows left the label ends in "(12)", written in the digits localizeDigits returns.
    auto *more = new AppButton(textFor(QStringLiteral("qr_more")) + QStringLiteral(" (") + localizeDigits(left) + QLatin1Char(')'),
                               std::move(onPressed), kind);
    more->setIconName(QStringLiteral("expand_more"));
    return more;
}
