#include "home/home_ranking_cards.h"

HomeRankingCard::HomeRankingCard(QWidget *parent)
    : QWidget(parent)
{
    setObjectName(QStringLiteral("homeRankingCard"));
}

HomeTopTeachersCard::HomeTopTeachersCard(QWidget *parent)
    : QWidget(parent)
{
    setObjectName(QStringLiteral("homeTopTeachersCard"));
}

HomeLeaderboardCard::HomeLeaderboardCard(QWidget *parent)
    : QWidget(parent)
{
    setObjectName(QStringLiteral("homeLeaderboardCard"));
}
