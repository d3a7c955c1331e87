/*
 * Draws the bottom bar with its tab buttons and hands taps to a callback. A tap leaves the bar's
 * current index as it is; setCurrent moves the index and passes the new state to the items, and an
 * item that changes there rebuilds its icon and label. The bar owns the badges it is given: they
 * sit on the items and move to the new item of the same index when the items are replaced.
 */
#include "core/main_bottom_nav.h"

#include "ui/kit/cards.h"
#include "ui/kit/kit_style.h"
#include "ui/theme/palette.h"

#include <QHBoxLayout>
#include <QPainter>
#include <QPainterPath>
#include <QVBoxLayout>

namespace {
constexpr int kIconSide = 22;
constexpr qreal kLabelSize = 11.5;

// Desktop builds have no haptic engine; the feedback of a tab switch is a no-op here.
void tabSwitchFeedback() {}
} // namespace

MainBottomNavItem::MainBottomNavItem(QString icon, QString label, bool selected, QWidget *parent)
    : QAbstractButton(parent), m_icon(std::move(icon))
{
    setCheckable(true);
    setChecked(selected);
    setText(label);
    setAccessibleName(label);
    setCursor(Qt::PointingHandCursor);
    setFocusPolicy(Qt::NoFocus);
    // The label's width is ignored, so the equal stretch factors in the bar decide the width and a
    // long label does not widen its tab.
    setSizePolicy(QSizePolicy::Ignored, QSizePolicy::Preferred);
    auto *col = new QVBoxLayout(this);
    col->setContentsMargins(2, 7, 2, 6);
    col->setSpacing(3);
    // On this first call there are no old views to replace, so the column receives the new ones
    // just below.
    restyle();
    col->addWidget(m_iconView, 0, Qt::AlignHCenter);
    col->addWidget(m_text);
}

// Colour and font weight depend on the checked state, so both views are built anew. They take the
// old views' places in the column before those are deleted, which keeps the order of icon and
// label.
void MainBottomNavItem::restyle()
{
    const Palette &pal = appPalette();
    const QColor colour = isChecked() ? pal.accent : pal.textMuted;
    auto *col = qobject_cast<QVBoxLayout *>(layout());
    auto *icon = new IconView(m_icon, colour, kIconSide, false, this);
    // Lets a press on the icon reach the button itself; the label and the badge are set the same
    // way.
    icon->setAttribute(Qt::WA_TransparentForMouseEvents);
    auto *text = new ClampedText(this->text(), kit::font(kLabelSize, isChecked() ? 800 : 600), colour, 2, 1.0,
                                 Qt::AlignHCenter, this);
    text->setAttribute(Qt::WA_TransparentForMouseEvents);
    text->setObjectName(QStringLiteral("navLabel"));
    if (m_iconView) {
        col->replaceWidget(m_iconView, icon);
        col->replaceWidget(m_text, text);
        delete m_iconView;
        delete m_text;
    }
    m_iconView = icon;
    m_text = text;
    // Shown now, not on the next turn of the event loop, so a rebuilt bar is never blank.
    icon->show();
    text->show();
    // New children are stacked on top, so the badge has to be raised above them again.
    if (m_badge)
        m_badge->raise();
}

void MainBottomNavItem::setSelected(bool selected)
{
    if (selected == isChecked())
        return;
    setChecked(selected);
    restyle();
    update();
}

// Takes ownership of the badge and deletes the previous one; null just removes it. Do not pass the
// badge already set, because it is deleted first.
void MainBottomNavItem::setBadge(QWidget *badge)
{
    delete m_badge;
    m_badge = badge;
    if (m_badge) {
        m_badge->setParent(this);
        m_badge->setAttribute(Qt::WA_TransparentForMouseEvents);
        m_badge->show();
        m_badge->raise();
        placeBadge();
    }
}

void MainBottomNavItem::placeBadge()
{
    if (!m_badge || !m_iconView)
        return;
    m_badge->adjustSize();
    const QRect icon = m_iconView->geometry();
    // Centres the badge on the icon's outer edge, mirrored for right-to-left. An icon 22 wide at
    // left 20 has right() 41, so a badge 16 wide goes to x = 41 - 8 = 33; one 12 high starts 4
    // above the icon.
    const int x = isRightToLeft() ? icon.left() - m_badge->width() / 2 : icon.right() - m_badge->width() / 2;
    m_badge->move(x, icon.top() - m_badge->height() / 3);
}

void MainBottomNavItem::resizeEvent(QResizeEvent *e)
{
    QAbstractButton::resizeEvent(e);
    // The layout runs now, so the icon has its new geometry before the badge is placed by it.
    if (layout())
        layout()->activate();
    placeBadge();
}

QSize MainBottomNavItem::sizeHint() const
{
    // Measured with the heavier weight of a selected tab, so the hint does not change with the
    // selection.
    const QFontMetrics fm(kit::font(kLabelSize, 800));
    // The column's margins and spacing plus the icon and two label lines: a font height of 15
    // gives 7 + 22 + 3 + 30 + 6 = 68. Keep it in step with the constructor.
    return QSize(64, 7 + kIconSide + 3 + 2 * fm.height() + 6);
}

QSize MainBottomNavItem::minimumSizeHint() const { return QSize(40, sizeHint().height()); }

void MainBottomNavItem::paintEvent(QPaintEvent *)
{
    if (!isChecked())
        return;
    QPainter p(this);
    p.setRenderHint(QPainter::Antialiasing);
    const Palette &pal = appPalette();
    QPainterPath path;
    path.addRoundedRect(QRectF(rect()).adjusted(3, 3, -3, -3), 16, 16);
    p.fillPath(path, kit::alpha(pal.accent, pal.isDark ? 0.16 : 0.12));
}

MainBottomNav::MainBottomNav(QList<Item> items, int current, std::function<void(int)> onTap,
                             QHash<int, QWidget *> badges, QWidget *parent)
    : QWidget(parent), m_current(current), m_onTap(std::move(onTap))
{
    setObjectName(QStringLiteral("mainNav"));
    auto *row = new QHBoxLayout(this);
    row->setContentsMargins(6, 4, 6, 4);
    row->setSpacing(2);
    // The items must exist before the badges can be put on them.
    setItems(items);
    for (auto it = badges.cbegin(); it != badges.cend(); ++it) {
        if (auto *target = item(it.key()))
            target->setBadge(it.value());
        else
            delete it.value();
    }
}

void MainBottomNav::setItems(const QList<Item> &items)
{
    // Badges stay with their index across a relabelling.
    QHash<int, QWidget *> badges;
    for (int i = 0; i < m_items.size(); ++i) {
        if (QWidget *b = m_items[i]->badge()) {
            // Detached first, or the badge would be destroyed together with its old button.
            b->setParent(nullptr);
            badges.insert(i, b);
        }
    }
    qDeleteAll(m_items);
    m_items.clear();
    auto *row = qobject_cast<QHBoxLayout *>(layout());
    for (int i = 0; i < items.size(); ++i) {
        auto *button = new MainBottomNavItem(items[i].first, items[i].second, i == m_current, this);
        button->setObjectName(QStringLiteral("nav") + QString::number(i));
        connect(button, &QAbstractButton::clicked, this, [this, i] { tapped(i); });
        row->addWidget(button, 1);
        button->show();
        m_items.append(button);
        // take removes the badge from the hash, so what is left after the loop has no item.
        if (QWidget *b = badges.take(i))
            button->setBadge(b);
    }
    // Going from five items to four deletes the badge of index 4.
    qDeleteAll(badges);
}

// An index outside the list leaves no item selected.
void MainBottomNav::setCurrent(int index)
{
    m_current = index;
    for (int i = 0; i < m_items.size(); ++i)
        m_items[i]->setSelected(i == index);
}

void MainBottomNav::tapped(int index)
{
    if (index != m_current)
        tabSwitchFeedback();
    // Called for a tap on the current tab too, so the owner can react to it.
    if (m_onTap)
        m_onTap(index);
}

void MainBottomNav::paintEvent(QPaintEvent *)
{
    QPainter p(this);
    p.setRenderHint(QPainter::Antialiasing);
    const Palette &pal = appPalette();
    QPainterPath path;
    // The half-pixel inset keeps the one-pixel border whole inside the widget's edge.
    path.addRoundedRect(QRectF(rect()).adjusted(0.5, 0.5, -0.5, -0.5), 22, 22);
    p.fillPath(path, pal.surface);
    p.setPen(QPen(pal.border, 1));
    p.drawPath(path);
}
