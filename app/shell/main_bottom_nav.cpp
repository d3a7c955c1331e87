#include "shell/main_bottom_nav.h"

#include "ui/kit/cards.h"
#include "ui/kit/kit_style.h"
#include "ui/theme/palette.h"

#include <QHBoxLayout>
#include <QPainter>
#include <QPainterPath>
#include <QTextLayout>
#include <QVBoxLayout>

namespace {
constexpr int kIconSide = 22;
constexpr qreal kLabelSize = 11.5;
constexpr qreal kLabelFloor = 9;
constexpr int kTop = 8;
constexpr int kIconLabelGap = 3;
constexpr int kBottom = 6;
constexpr int kSide = 3;

// Desktop builds have no haptic engine; the feedback of a tab switch is a no-op here.
void tabSwitchFeedback()
{ }
} // namespace

MainBottomNavItem::MainBottomNavItem(QString icon, QString label, bool selected, QWidget *parent)
    : QAbstractButton(parent)
    , m_icon(std::move(icon))
{
    setCheckable(true);
    setChecked(selected);
    setText(label);
    setAccessibleName(label);
    setCursor(Qt::PointingHandCursor);
    setFocusPolicy(Qt::NoFocus);
    setSizePolicy(QSizePolicy::Ignored, QSizePolicy::Preferred);
    restyle();
}

void MainBottomNavItem::restyle()
{
    const Palette &pal = appPalette();
    delete m_iconView;
    m_iconView = new IconView(m_icon, isChecked() ? pal.accent : pal.textMuted, kIconSide, false, this);
    m_iconView->setAttribute(Qt::WA_TransparentForMouseEvents);
    m_iconView->setGeometry(iconRect());
    // Shown now, not on the next turn of the event loop, so a rebuilt bar is never blank.
    m_iconView->show();
    if (m_badge)
        m_badge->raise();
}

QRect MainBottomNavItem::iconRect() const
{
    return QRect((width() - kIconSide) / 2, kTop, kIconSide, kIconSide);
}

QFont MainBottomNavItem::labelFont() const
{
    // The label keeps whole words: a word wider than the item gets a smaller type, down to a floor.
    const int avail = qMax(10, width() - 2 * kSide);
    qreal size = kLabelSize;
    QFont f = kit::font(size, isChecked() ? 800 : 600);
    int widest = 0;
    for (const QString &word : text().split(QLatin1Char(' '), Qt::SkipEmptyParts))
        widest = qMax(widest, QFontMetrics(f).horizontalAdvance(word));
    while (widest > avail && size > kLabelFloor) {
        size -= 0.5;
        f = kit::font(size, isChecked() ? 800 : 600);
        widest = 0;
        for (const QString &word : text().split(QLatin1Char(' '), Qt::SkipEmptyParts))
            widest = qMax(widest, QFontMetrics(f).horizontalAdvance(word));
    }
    return f;
}

QStringList MainBottomNavItem::labelLines() const
{
    const QFont f = labelFont();
    const QFontMetricsF fm(f);
    const qreal avail = qMax(10, width() - 2 * kSide);
    QTextLayout layout(text(), f);
    QTextOption option;
    option.setWrapMode(QTextOption::WrapAtWordBoundaryOrAnywhere);
    layout.setTextOption(option);
    layout.beginLayout();
    QStringList lines;
    int consumed = 0;
    while (true) {
        QTextLine line = layout.createLine();
        if (!line.isValid())
            break;
        line.setLineWidth(avail);
        if (lines.size() == 1) {
            // The second line takes the rest, cut with an ellipsis.
            lines << fm.elidedText(text().mid(consumed).trimmed(), Qt::ElideRight, avail);
            break;
        }
        lines << text().mid(line.textStart(), line.textLength()).trimmed();
        consumed = line.textStart() + line.textLength();
    }
    layout.endLayout();
    return lines;
}

void MainBottomNavItem::setSelected(bool selected)
{
    if (selected == isChecked())
        return;
    setChecked(selected);
    restyle();
    update();
}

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
    if (!m_badge)
        return;
    m_badge->adjustSize();
    const QRect icon = iconRect();
    const int x = isRightToLeft() ? icon.left() - m_badge->width() / 2 : icon.right() - m_badge->width() / 2;
    m_badge->move(x, icon.top() - m_badge->height() / 3);
}

void MainBottomNavItem::resizeEvent(QResizeEvent *e)
{
    QAbstractButton::resizeEvent(e);
    if (m_iconView)
        m_iconView->setGeometry(iconRect());
    placeBadge();
}

QSize MainBottomNavItem::sizeHint() const
{
    const QFontMetrics fm(kit::font(kLabelSize, 800));
    return QSize(64, kTop + kIconSide + kIconLabelGap + 2 * fm.height() + kBottom);
}

QSize MainBottomNavItem::minimumSizeHint() const
{
    return QSize(40, sizeHint().height());
}

void MainBottomNavItem::paintEvent(QPaintEvent *)
{
    QPainter p(this);
    p.setRenderHint(QPainter::Antialiasing);
    const Palette &pal = appPalette();
    if (isChecked()) {
        QPainterPath path;
        path.addRoundedRect(QRectF(rect()).adjusted(3, 3, -3, -3), 16, 16);
        p.fillPath(path, kit::alpha(pal.accent, pal.isDark ? 0.16 : 0.12));
    }
    const QFont f = labelFont();
    p.setFont(f);
    p.setPen(isChecked() ? pal.accent : pal.textMuted);
    const QFontMetrics fm(f);
    int y = kTop + kIconSide + kIconLabelGap;
    for (const QString &line : labelLines()) {
        p.drawText(QRect(kSide, y, width() - 2 * kSide, fm.height()), Qt::AlignHCenter | Qt::AlignTop, line);
        y += fm.height();
    }
}

MainBottomNav::MainBottomNav(
    QList<Item> items, int current, std::function<void(int)> onTap, QHash<int, QWidget *> badges, QWidget *parent)
    : QWidget(parent)
    , m_current(current)
    , m_onTap(std::move(onTap))
{
    setObjectName(QStringLiteral("mainNav"));
    auto *row = new QHBoxLayout(this);
    row->setContentsMargins(6, 4, 6, 4);
    row->setSpacing(2);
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
        if (QWidget *b = badges.take(i))
            button->setBadge(b);
    }
    qDeleteAll(badges);
}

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
    if (m_onTap)
        m_onTap(index);
}

void MainBottomNav::paintEvent(QPaintEvent *)
{
    QPainter p(this);
    p.setRenderHint(QPainter::Antialiasing);
    const Palette &pal = appPalette();
    QPainterPath path;
    path.addRoundedRect(QRectF(rect()).adjusted(0.5, 0.5, -0.5, -0.5), 22, 22);
    p.fillPath(path, pal.surface);
    p.setPen(QPen(pal.border, 1));
    p.drawPath(path);
}
