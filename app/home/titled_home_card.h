#pragma once

#include <QColor>
#include <QString>
#include <QWidget>
#include <functional>

class QLabel;

// A card of the home tab's hero area: a rounded card (radius 22) with the title above the
// content on the start side and a fixed drawing (110 × 96) on the end side; a tap anywhere runs
// onTap. Its colours are the fixed light ones of the home tab's hero cards.
class TitledHomeCard : public QWidget {
    Q_OBJECT
public:
    TitledHomeCard(QString title, QWidget *content, std::function<void()> onTap, QWidget *parent = nullptr);
    QString title() const { return m_title; }
    QWidget *content() const { return m_content; }

protected:
    void paintEvent(QPaintEvent *) override;
    void mouseReleaseEvent(QMouseEvent *) override;

private:
    QString m_title;
    QWidget *m_content;
    QWidget *m_art;
    std::function<void()> m_onTap;
};

// A line of the home tab saying when the data shown was last fetched: a history icon and
// cache_updated with the given time (12, muted).
class HomeOptionalCard : public QWidget {
    Q_OBJECT
public:
    explicit HomeOptionalCard(QString when, QWidget *parent = nullptr);
    QString text() const;

private:
    QLabel *m_label;
};
