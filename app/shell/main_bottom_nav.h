#pragma once

#include <QAbstractButton>
#include <QHash>
#include <QList>
#include <QPair>
#include <QString>
#include <QStringList>
#include <QWidget>
#include <functional>

class IconView;

// One item of the bottom bar: its icon over its label; the current one is highlighted. It is a
// checkable button, so assistive tools read its label and whether it is selected.
class MainBottomNavItem : public QAbstractButton {
    Q_OBJECT
public:
    MainBottomNavItem(QString icon, QString label, bool selected, QWidget *parent = nullptr);
    QString iconName() const { return m_icon; }
    QString label() const { return text(); }
    // The label as drawn: at most two lines, the second cut with an ellipsis.
    QStringList labelLines() const;
    bool isSelected() const { return isChecked(); }
    void setSelected(bool selected);
    // A small control over the top end corner of the icon (the item takes it over).
    void setBadge(QWidget *badge);
    QWidget *badge() const { return m_badge; }
    QSize sizeHint() const override;
    QSize minimumSizeHint() const override;

protected:
    void paintEvent(QPaintEvent *) override;
    void resizeEvent(QResizeEvent *) override;
    void nextCheckState() override { }

private:
    void restyle();
    void placeBadge();
    QRect iconRect() const;
    QFont labelFont() const;
    QString m_icon;
    IconView *m_iconView = nullptr;
    QWidget *m_badge = nullptr;
};

// The main shell's bottom bar (identity key mainNav): items of equal width, the current one
// highlighted; every tap calls onTap with the item's index, also on the current item.
class MainBottomNav : public QWidget {
    Q_OBJECT
public:
    using Item = QPair<QString, QString>; // icon, label
    MainBottomNav(QList<Item> items, int current, std::function<void(int)> onTap, QHash<int, QWidget *> badges = {},
        QWidget *parent = nullptr);

    void setItems(const QList<Item> &items);
    void setCurrent(int index);
    int current() const { return m_current; }
    QList<MainBottomNavItem *> items() const { return m_items; }
    MainBottomNavItem *item(int index) const { return m_items.value(index); }

protected:
    void paintEvent(QPaintEvent *) override;

private:
    void tapped(int index);
    QList<MainBottomNavItem *> m_items;
    int m_current;
    std::function<void(int)> m_onTap;
};
