/*
 * Lays out a row of level chips and paints each one, with its look fixed when it is built. The bar
 * wraps every chip in a PressScale that carries the tap callback, while the chip itself only
 * measures and paints. A tap reports the level and leaves the chips as they are, so showing a new
 * selection takes a newly built bar.
 */
#include "ui/kit/level_chip_bar.h"

#include "ui/kit/kit_style.h"
#include "ui/kit/levels.h"
#include "ui/kit/press_controls.h"
#include "ui/theme/palette.h"

#include <QHBoxLayout>
#include <QPainter>
#include <QPainterPath>

LevelChip::LevelChip(QString level, QString learnLang, int position, bool selected, bool compact, QWidget *parent)
    : QWidget(parent), m_level(std::move(level)), m_learnLang(std::move(learnLang)), m_position(position),
      m_selected(selected), m_compact(compact)
{
    setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
    setAccessibleName(labelText());
}

QString LevelChip::labelText() const { return hskLevelName(m_level, m_learnLang); }

QSize LevelChip::sizeHint() const
{
    // Must be the same font as in paintEvent, or the width would not fit the label. The 20 extra
    // pixels are the room beside the text.
    const QFontMetrics fm(kit::font(m_compact ? 13.5 : 16, 900));
    return QSize(fm.horizontalAdvance(labelText()) + 20, m_compact ? 44 : 54);
}

void LevelChip::paintEvent(QPaintEvent *)
{
    QPainter p(this);
    p.setRenderHint(QPainter::Antialiasing);
    const Palette &pal = appPalette();
    const QColor lc = levelColor(m_level);
    const QColor ink(0xFF06202E);
    const QColor idle = pal.isDark ? QColor(0xFF3A3A43) : QColor(0xFFE3E2ED);
    const qreal r = m_compact ? 14 : 18;
    // The border is 2 wide and centred on the path, so an inset of 1 keeps its outer half inside
    // the widget.
    const QRectF box = QRectF(rect()).adjusted(1, 1, -1, -1);
    QPainterPath path;
    path.addRoundedRect(box, r, r);
    p.fillPath(path, m_selected ? lc : pal.surface);
    // The selected border is the level's colour darkened: black at 64 of 255 over it leaves about
    // three quarters of each channel.
    p.strokePath(path, QPen(m_selected ? kit::blend(QColor(0, 0, 0, 64), lc) : idle, 2));

    const QFont f = kit::font(m_compact ? 13.5 : 16, 900);
    const QFontMetrics fm(f);
    p.setFont(f);
    p.setPen(m_selected ? ink : pal.textSecondary);
    if (m_compact) {
        p.drawText(box, Qt::AlignCenter, labelText());
        return;
    }
    // The label's height, a gap of 5 and dots 5 high, centred in the box as one block.
    const qreal blockH = fm.height() + 5 + 5;
    const qreal top = box.center().y() - blockH / 2;
    p.drawText(QRectF(box.left(), top, box.width(), fm.height()), Qt::AlignCenter, labelText());
    // Dots fill in reading order, so Persian fills them from the right.
    const qreal dotsW = 5 * 8.0;
    const bool rtl = layoutDirection() == Qt::RightToLeft;
    // Each dot has a slot of 8 and is 5 wide; the 1.5 centres it in its slot, and so the row of 40
    // in the box.
    qreal x = box.center().x() - dotsW / 2 + 1.5;
    const qreal y = top + fm.height() + 5;
    p.setPen(Qt::NoPen);
    for (int j = 1; j <= 5; ++j) {
        const bool filled = j <= filledDots();
        const QColor c = filled ? (m_selected ? ink : lc) : (m_selected ? kit::alpha(ink, 0.2) : idle);
        p.setBrush(c);
        // At position 1 two dots are filled: slots 0 and 1 from the left, or slots 4 and 3 in
        // right to left.
        const int slot = rtl ? 5 - j : j - 1;
        p.drawEllipse(QRectF(x + slot * 8.0, y, 5, 5));
    }
}

LevelChipBar::LevelChipBar(QStringList levels, QString current, QString learnLang,
                           std::function<void(const QString &)> onSelect, bool compact, QWidget *parent)
    : QWidget(parent)
{
    auto *row = new QHBoxLayout(this);
    row->setContentsMargins(0, 0, 0, compact ? 6 : 8);
    row->setSpacing(compact ? 6 : 8);
    for (int i = 0; i < levels.size(); ++i) {
        const QString level = levels[i];
        // A current level that is not in the list leaves every chip unselected.
        const bool selected = level == current;
        auto *chip = new LevelChip(level, learnLang, i, selected, compact);
        m_chips << chip;
        // The callback holds its own copies, since it runs long after the constructor has
        // returned. A tap on the selected chip, or with no onSelect given, does nothing.
        auto *press = new PressScale(chip, [onSelect, level, selected] {
            if (!selected && onSelect)
                onSelect(level);
        });
        // With the equal stretch below, this gives the chips equal shares of the row whatever the
        // length of their labels.
        press->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
        row->addWidget(press, 1);
    }
}
