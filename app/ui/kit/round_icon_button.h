#pragma once

#include <QAbstractButton>
#include <QColor>
#include <QString>
#include <functional>

// A round icon-only button, plain or filled with the accent, whose tooltip is also its accessible
// name. Disabled it is drawn faint and takes no taps. The send icon of a filled button points
// the way the text runs.
class RoundIconButton : public QAbstractButton {
    Q_OBJECT
public:
    RoundIconButton(QString icon, QColor color, bool filled, QString tip, std::function<void()> onTap,
                    QWidget *parent = nullptr, int side = 40);
    QString iconName() const { return m_icon; }
    void setIconName(const QString &icon);
    void setTip(const QString &tip);
    QSize sizeHint() const override { return {m_side, m_side}; }

protected:
    void paintEvent(QPaintEvent *) override;

private:
    QString m_icon;
    QColor m_color;
    bool m_filled;
    int m_side;
};
