#pragma once

#include <QWidget>
#include <functional>

// A selectable tile of the profile customisation page: one avatar or frame. The page builds the
// child (picture and label) and decides what a tap does; a tap runs for locked tiles too.
class CustomizeItemTile : public QWidget {
    Q_OBJECT
public:
    // 54 wide gives a square tile (avatars); any other width takes the child's height.
    CustomizeItemTile(
        bool selected, bool locked, std::function<void()> onTap, QWidget *child, int width, QWidget *parent = nullptr);

    bool isSelected() const { return m_selected; }
    // Selects or clears the tile in place; fill and border change over 200 ms.
    void setSelected(bool selected);
    // 0 unselected … 1 selected, as drawn now.
    qreal selectedProgress() const { return m_progress; }
    bool isLocked() const { return m_locked; }
    // Where the lock icon is drawn (empty when unlocked): the reading-end top corner.
    QRectF lockRect() const;

protected:
    void paintEvent(QPaintEvent *event) override;
    void mousePressEvent(QMouseEvent *event) override;
    void mouseReleaseEvent(QMouseEvent *event) override;

private:
    bool m_selected;
    bool m_locked;
    bool m_pressed = false;
    std::function<void()> m_onTap;
    qreal m_progress;
    class QVariantAnimation *m_anim = nullptr;
};
