/*
 * Shows a sheet of levels and returns the one picked. showLevelPickerSheet puts a LevelPickerSheet
 * in a modal overlay and waits; the sheet's picked signal finishes the overlay with the level.
 * Without a confirm label a tap on a row picks at once; with one, taps only move the selection and
 * the button picks it. Rows measure and paint themselves, and grow with their description together
 * with the press frame around them. Measuring and painting share fonts, line breaking and widths,
 * which have to be changed together.
 */
#include "ui/kit/level_picker_sheet.h"
#include "ui/kit/look_changes.h"

#include "ui/kit/app_button.h"
#include "ui/kit/cards.h"
#include "ui/kit/kit_style.h"
#include "ui/kit/levels.h"
#include "ui/kit/overlays.h"
#include "ui/kit/press_controls.h"
#include "ui/texts/text_lookup.h"
#include "ui/theme/palette.h"

#include <QPainter>
#include <QPainterPath>
#include <QPointer>
#include <QScrollArea>
#include <QTextLayout>
#include <QVBoxLayout>
#include <QVariantAnimation>
#include <cmath>
#include <memory>

namespace {
// The least height of a row: the 48 of the badge plus 24. Rows and their frames start at it, and
// the scroll area's limits are counted in it.
constexpr int kRowH = 48 + 24;
}

// m_mix is how far the colours have gone from unselected (0) to selected (1). It starts at its end
// value, so a row that opens selected does not fade in.
LevelPickerRow::LevelPickerRow(QString level, LearnLang language, bool selected, QWidget *parent)
    : QWidget(parent), m_level(std::move(level)), m_language(language), m_selected(selected), m_mix(selected ? 1 : 0)
{
    setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
    setFixedHeight(kRowH);
    setAccessibleName(displayName());
    m_anim = new QVariantAnimation(this);
    m_anim->setDuration(180);
    connect(m_anim, &QVariantAnimation::valueChanged, this, [this](const QVariant &v) {
        m_mix = v.toReal();
        update();
    });
}

QString LevelPickerRow::displayName() const { return hskLevelName(m_level, m_language); }

QSize LevelPickerRow::sizeHint() const { return QSize(360, kRowH); }

void LevelPickerRow::setSelected(bool selected)
{
    if (selected == m_selected)
        return;
    // Changes at once, so the check mark switches on the next paint while the fill and border fade
    // over 180 ms.
    m_selected = selected;
    m_anim->stop();
    if (kit::animationsOff()) {
        m_mix = selected ? 1 : 0;
        update();
        return;
    }
    // Starts from the mix now shown, so a row switched back midway doesn't jump: at 0.4 it runs
    // from 0.4 to 0.
    m_anim->setStartValue(m_mix);
    m_anim->setEndValue(selected ? 1.0 : 0.0);
    m_anim->start();
}

namespace {
// Used by heightFor and paintEvent alike, so the measured height matches what is drawn.
QFont rowNameFont() { return kit::font(15.5, 900); }
QFont rowDescriptionFont() { return kit::font(12.5); }
// Border and padding around the row's content: 1 + 14 at the sides, 1 + 12 above and below.
constexpr int kRowPadX = 15;
constexpr int kRowPadY = 13;
} // namespace

// Breaks the description into at most two lines for the given width. Both heightFor and paintEvent
// call it and must pass the same width, or a row could be sized for one line and painted with two.
QStringList LevelPickerRow::descriptionLines(qreal textW) const
{
    const QFont df = rowDescriptionFont();
    const QFontMetricsF dfm(df);
    const QString desc = textFor(QStringLiteral("level_desc_") + m_level);
    QStringList lines;
    QTextLayout layout(desc, df);
    QTextOption opt;
    opt.setTextDirection(layoutDirection());
    opt.setWrapMode(QTextOption::WordWrap);
    layout.setTextOption(opt);
    layout.beginLayout();
    while (lines.size() < 2) {
        QTextLine line = layout.createLine();
        if (!line.isValid())
            break;
        // The width is what lays the line out, so its start and length are read only after this.
        line.setLineWidth(textW);
        // The second line takes all the text that is left, not just what fits, so that elidedText
        // can show by an ellipsis that something was cut.
        if (lines.size() == 1)
            lines << dfm.elidedText(desc.mid(line.textStart()).simplified(), Qt::ElideRight, textW);
        else
            lines << desc.mid(line.textStart(), line.textLength()).trimmed();
    }
    layout.endLayout();
    return lines;
}

int LevelPickerRow::heightFor(int width) const
{
    // Takes off the padding, the badge with its gap of 14, and the mark with its gap of 10. At
    // width 360 that is 360 − 30 − 48 − 14 − 24 − 10 = 234, the same as textW in paintEvent.
    const qreal textW = width - 2 * kRowPadX - 48 - 14 - 24 - 10;
    const qreal lines = descriptionLines(textW).size();
    const qreal block = QFontMetricsF(rowNameFont()).height() + 2 + QFontMetricsF(rowDescriptionFont()).height() * 1.2 * lines;
    // The block is rounded up so the last line isn't clipped. A block of 50.3 gives 51 + 26 = 77,
    // while one of 40 gives 66 and stays at kRowH, 72.
    return qMax(kRowH, int(std::ceil(block)) + 2 * kRowPadY);
}

void LevelPickerRow::resizeEvent(QResizeEvent *)
{
    // A description on two lines makes the row taller (and the press frame around it).
    const int h = heightFor(width());
    // Ends the recursion: setFixedHeight below can bring another resize event, which finds the
    // height already right.
    if (h == height())
        return;
    setFixedHeight(h);
    // The frame has a fixed height of its own and would not follow the row. Only a parent marked
    // with the property is resized, so a row placed elsewhere leaves its container alone.
    if (parentWidget() && parentWidget()->height() != h && parentWidget()->property("qvLevelRowFrame").toBool())
        parentWidget()->setFixedHeight(h);
}

void LevelPickerRow::paintEvent(QPaintEvent *)
{
    QPainter p(this);
    p.setRenderHint(QPainter::Antialiasing);
    const Palette &pal = appPalette();
    const QColor c = levelColor(m_level);
    // The tint is composited onto the surface first, so the fade runs between two finished fill
    // colours.
    const QColor selFill = kit::blend(kit::alpha(c, pal.isDark ? 0.16 : 0.12), pal.surface);
    const QRectF box = QRectF(rect()).adjusted(1, 1, -1, -1);
    QPainterPath path;
    path.addRoundedRect(box, 20, 20);
    p.fillPath(path, mixColours(pal.surface, selFill, m_mix));
    p.strokePath(path, QPen(mixColours(pal.borderStrong, c, m_mix), 2));

    const bool rtl = layoutDirection() == Qt::RightToLeft;
    const QRectF inner = box.adjusted(14, 12, -14, -12);
    // Gives a rect of w × h, centred vertically, at an offset from the side where reading starts.
    // With inner 330 wide, the text (offset 62, width 234) begins 62 from the left, or 330 − 62 −
    // 234 = 34 from it in right to left.
    auto place = [&](qreal startOffset, qreal w, qreal h) {
        const qreal x = rtl ? inner.right() - startOffset - w : inner.left() + startOffset;
        return QRectF(x, inner.center().y() - h / 2, w, h);
    };
    const QString name = displayName();
    // Badge.
    const QRectF badge = place(0, 48, 48);
    QPainterPath bp;
    bp.addRoundedRect(badge, 16, 16);
    p.fillPath(bp, c);
    QFont bf = kit::font(16, 900);
    if (QFontMetricsF(bf).horizontalAdvance(name) > 44)
        bf = kit::font(11, 900); // "HSK 6" fits the badge at a smaller size
    p.setFont(bf);
    p.setPen(QColor(0xFF06202E));
    p.drawText(badge, Qt::AlignCenter, name);
    // Check mark or empty circle.
    const QRectF mark = place(inner.width() - 24, 24, 24);
    if (m_selected) {
        p.setPen(Qt::NoPen);
        p.setBrush(c);
        p.drawEllipse(mark.adjusted(2, 2, -2, -2));
        kit::paintIcon(p, mark.adjusted(5, 5, -5, -5), QStringLiteral("check"), QColor(0xFF06202E));
    } else {
        p.setPen(QPen(pal.borderStrong, 2));
        p.setBrush(Qt::NoBrush);
        p.drawEllipse(mark.adjusted(3, 3, -3, -3));
    }
    // Name and description.
    const qreal textW = inner.width() - 48 - 14 - 24 - 10;
    const QFont nf = rowNameFont();
    const QFontMetricsF nfm(nf), dfm(rowDescriptionFont());
    const QStringList lines = descriptionLines(textW);
    const qreal dlh = dfm.height() * 1.2;
    // The same sum as in heightFor, less its rounding and padding; place() then centres name and
    // description as one block.
    const qreal blockH = nfm.height() + 2 + dlh * lines.size();
    const QRectF text = place(48 + 14, textW, blockH);
    const int align = (rtl ? Qt::AlignRight : Qt::AlignLeft) | Qt::AlignVCenter | Qt::TextSingleLine;
    p.setFont(nf);
    p.setPen(pal.text);
    p.drawText(QRectF(text.left(), text.top(), text.width(), nfm.height()), align, name);
    p.setFont(rowDescriptionFont());
    p.setPen(pal.textMuted);
    for (int i = 0; i < lines.size(); ++i)
        p.drawText(QRectF(text.left(), text.top() + nfm.height() + 2 + i * dlh, text.width(), dlh), align, lines[i]);
}

// Widgets are made without a parent and get one when a layout or the scroll area takes them in. A
// current level that is not in the list leaves no row selected.
LevelPickerSheet::LevelPickerSheet(QStringList levels, QString current, LearnLang language, std::optional<QString> title,
                                   std::optional<QString> confirmLabel, QWidget *parent)
    : QWidget(parent), m_selected(std::move(current)), m_hasConfirm(confirmLabel.has_value())
{
    const Palette &pal = appPalette();
    auto *col = new QVBoxLayout(this);
    col->setContentsMargins(0, 0, 0, 0);
    col->setSpacing(0);
    const QString titleText = title.value_or(textFor(QStringLiteral("level_picker_current")));
    auto *t = new ClampedText(titleText, kit::spacedFont(kit::font(19, 900), -0.2, titleText), pal.text, 2);
    t->setObjectName(QStringLiteral("title"));
    col->addWidget(t);
    col->addSpacing(14);
    auto *list = new QWidget;
    list->setAutoFillBackground(false);
    auto *rows = new QVBoxLayout(list);
    rows->setContentsMargins(0, 0, 0, 0);
    rows->setSpacing(10);
    for (const QString &level : levels) {
        auto *row = new LevelPickerRow(level, language, level == m_selected);
        m_rows << row;
        auto *press = new PressScale(row, [this, level] { tapped(level); });
        // The frame starts at the least height; the property lets the row's resizeEvent make it
        // taller.
        press->setFixedHeight(kRowH);
        press->setProperty("qvLevelRowFrame", true);
        rows->addWidget(press);
    }
    rows->addSpacing(10);
    auto *scroll = new QScrollArea;
    scroll->setObjectName(QStringLiteral("rows"));
    scroll->setFrameShape(QFrame::NoFrame);
    scroll->setWidgetResizable(true);
    scroll->setWidget(list);
    // The rows sit on the sheet's own surface: setWidget turns the list's fill on, with the
    // window colour (white outside the app's palette), which framed the rows.
    list->setAutoFillBackground(false);
    scroll->viewport()->setAutoFillBackground(false);
    scroll->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    // As tall as the rows, scrolling only when the window has less room.
    scroll->setMinimumHeight(qMin<int>(int(levels.size()), 2) * (kRowH + 10));
    // Keeps the list from stretching in a tall sheet: four levels give 4 × 82 + 10 = 338.
    scroll->setMaximumHeight(int(levels.size()) * (kRowH + 10) + 10);
    col->addWidget(scroll, 1);
    if (confirmLabel) {
        col->addSpacing(6);
        // Reads m_selected when pressed, so confirming without a tap reports the level the sheet
        // opened with.
        auto *button = new AppButton(*confirmLabel, [this] { Q_EMIT picked(m_selected); }, BtnKind::primary);
        button->setObjectName(QStringLiteral("confirm"));
        button->setExpand(true);
        m_confirm = button;
        col->addWidget(button);
    }
}

void LevelPickerSheet::tapped(const QString &level)
{
    // With no button to confirm, the tap is the answer and the selection shown doesn't change.
    if (!m_hasConfirm) {
        Q_EMIT picked(level);
        return;
    }
    m_selected = level;
    // Every row is told, and those whose state stays the same return early, so only the old and
    // the new selection animate.
    for (LevelPickerRow *row : m_rows)
        row->setSelected(row->level() == level);
}

// The strings and the list are taken by value, so they live in the coroutine while it waits.
// context is used only before the wait and may be gone by the time it resumes.
QCoro::Task<std::optional<QString>> showLevelPickerSheet(QWidget *context, QStringList levels, QString current,
                                                        LearnLang language, std::optional<QString> title,
                                                        std::optional<QString> confirmLabel)
{
    if (!context || !context->window())
        co_return std::nullopt;
    auto *sheet = new LevelPickerSheet(levels, current, language, title, confirmLabel);
    auto *overlay = new ModalOverlay(context->window(), sheet, ModalOverlay::Placement::bottom, 640,
                                     QMargins(18, 18, 18, 18));
    overlay->setObjectName(QStringLiteral("qvLevelPicker"));
    QPointer<ModalOverlay> guard(overlay);
    // With the overlay as context the connection ends when it is destroyed, and the guard keeps
    // the lambda from using a dead pointer.
    QObject::connect(sheet, &LevelPickerSheet::picked, overlay, [guard](const QString &level) {
        if (guard)
            guard->finish(level);
    });
    const QVariant result = co_await runModal(overlay);
    // An invalid result is passed on as no choice. A picked level makes a valid variant, even as
    // an empty string.
    if (!result.isValid())
        co_return std::nullopt;
    co_return result.toString();
}
