#pragma once

#include "ui/kit/app_bar.h"

#include <QAbstractButton>
#include <QColor>
#include <QList>
#include <QString>
#include <QWidget>
#include <functional>

class QGridLayout;

// One shortcut of the dark home: a gradient square with the icon over the label; a tap pushes
// the page the builder makes.
class HomeFeatureTile : public QAbstractButton {
    Q_OBJECT
public:
    HomeFeatureTile(std::function<QWidget *()> makePage, QColor first, QColor second, QString icon, QString label,
        QWidget *parent = nullptr);
    QString label() const { return text(); }
    QString icon() const { return m_icon; }
    QSize sizeHint() const override;
    bool hasHeightForWidth() const override { return true; }
    int heightForWidth(int w) const override;

protected:
    void paintEvent(QPaintEvent *) override;

private:
    std::function<QWidget *()> m_makePage;
    QColor m_first, m_second;
    QString m_icon;
};

// The dark home's grid of shortcut tiles, filtered by the learned language and by sign-in, two
// to a row; an odd last tile keeps half the width beside an empty cell.
class HomeFeatureTiles : public QWidget {
    Q_OBJECT
public:
    explicit HomeFeatureTiles(std::function<void(int)> openFromHome, QWidget *parent = nullptr);
    QList<HomeFeatureTile *> tiles() const { return m_tiles; }
    // The numbers (1 to 8) of the tiles shown, in order.
    QList<int> tileNumbers() const { return m_numbers; }

private:
    QList<HomeFeatureTile *> m_tiles;
    QList<int> m_numbers;
};

// One game of the games hub: gradient tile, title (with the badge in capitals), subtitle and a
// chevron, in a card tinted with the first colour.
class GameHubCard : public QWidget {
    Q_OBJECT
public:
    GameHubCard(std::function<void()> onTap, QColor first, QColor second, QString icon, QString title, QString subtitle,
        QString badge = QString(), QWidget *parent = nullptr);
    QString title() const { return m_title; }
    // The badge as shown ("" without one).
    QString badge() const { return m_badge; }

protected:
    void paintEvent(QPaintEvent *) override;
    void mouseReleaseEvent(QMouseEvent *) override;

private:
    std::function<void()> m_onTap;
    QColor m_first;
    QString m_title, m_badge;
};

// The seven games in one list.
class GamesHubPage : public TitledPage {
    Q_OBJECT
public:
    explicit GamesHubPage(QWidget *parent = nullptr);
    QList<GameHubCard *> cards() const { return m_cards; }

private:
    QList<GameHubCard *> m_cards;
};

// Two to a row, equal widths; an odd last one stands beside an empty cell.
void placeTwoByTwo(QGridLayout *grid, const QList<QWidget *> &items);
