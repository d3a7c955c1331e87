#pragma once

#include <QColor>
#include <QString>
#include <QWidget>
#include <optional>

// An icon centred in a round tint of its colour (16 %): the mark of a verdict, the head of a
// status panel.
class IconCircle : public QWidget {
    Q_OBJECT
public:
    IconCircle(QString icon, QColor color, int side, int iconSide, QWidget *parent = nullptr);
    QString iconName() const { return m_icon; }

protected:
    void paintEvent(QPaintEvent *) override;

private:
    QString m_icon;
    QColor m_color;
    int m_iconSide;
};

// The panel of a screen's state between its content: waiting for someone, a step done, an
// invitation. A card tinted with the colour (the accent when none) holding, centred, the icon in a
// 64-point tinted circle, the title, the muted subtitle and the action (any widget: a button, a
// column of buttons) below them. Title and subtitle are shown as plain text, so server names
// filled into them stay text. The panel keeps no state; screens build it again on each rebuild.
class StatusPanel : public QWidget {
    Q_OBJECT
public:
    StatusPanel(QString icon, std::optional<QColor> color, QString title, QString subtitle, QWidget *action = nullptr,
                QWidget *parent = nullptr);
    QString iconName() const { return m_icon; }
    QColor color() const { return m_color; }
    QString title() const { return m_title; }
    QString subtitle() const { return m_subtitle; }
    QWidget *action() const { return m_action; }

private:
    QString m_icon;
    QColor m_color;
    QString m_title;
    QString m_subtitle;
    QWidget *m_action;
};
