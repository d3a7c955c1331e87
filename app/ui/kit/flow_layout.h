#pragma once

#include <QLayout>
#include <QList>

// A row of widgets that wraps onto further rows, each row centred or started at the leading
// edge. With leftToRight set, rows run left to right whatever the UI direction (charts, pads).
class FlowLayout : public QLayout {
public:
    explicit FlowLayout(QWidget *parent = nullptr, int hSpacing = 8, int vSpacing = 8);
    ~FlowLayout() override;

    void setCentered(bool on)
    {
        m_centered = on;
        invalidate();
    }
    void setLeftToRight(bool on)
    {
        m_leftToRight = on;
        invalidate();
    }
    // Items of a row start at its top instead of sitting in its middle.
    void setTopAligned(bool on)
    {
        m_topAligned = on;
        invalidate();
    }

    void addItem(QLayoutItem *item) override;
    int count() const override { return int(m_items.size()); }
    QLayoutItem *itemAt(int index) const override { return m_items.value(index); }
    QLayoutItem *takeAt(int index) override;
    Qt::Orientations expandingDirections() const override { return {}; }
    bool hasHeightForWidth() const override { return true; }
    int heightForWidth(int width) const override;
    QSize minimumSize() const override;
    QSize sizeHint() const override;
    void setGeometry(const QRect &rect) override;

    // Removes and deletes every item and its widget.
    void clear();

private:
    int arrange(const QRect &rect, bool apply) const;

    QList<QLayoutItem *> m_items;
    int m_hSpacing;
    int m_vSpacing;
    bool m_centered = false;
    bool m_leftToRight = false;
    bool m_topAligned = false;
};
