#pragma once

#include <QWidget>

// The home's ranking cards. Until the rankings land each is an empty card of its final name; the
// home places them where they belong.

class HomeRankingCard : public QWidget {
    Q_OBJECT
public:
    explicit HomeRankingCard(QWidget *parent = nullptr);
};

class HomeTopTeachersCard : public QWidget {
    Q_OBJECT
public:
    explicit HomeTopTeachersCard(QWidget *parent = nullptr);
};

class HomeLeaderboardCard : public QWidget {
    Q_OBJECT
public:
    explicit HomeLeaderboardCard(QWidget *parent = nullptr);
};
