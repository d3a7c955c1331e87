#include "duels/duels_pages.h"

#include <QLocale>

PlayHubPage::PlayHubPage(QWidget *parent)
    : StandInPage("بازی", "Play", "Spielen", parent)
{
    setObjectName(QStringLiteral("playHubPage"));
}

RaceGamePage::RaceGamePage(int matchId, QWidget *parent)
    : StandInPage("مسابقه‌ی سرعت", "Race round", "Wettrennen", parent), m_matchId(matchId)
{
    setObjectName(QStringLiteral("raceGamePage"));
    setDetail(QString::number(m_matchId));
}

DuoLobbyPage::DuoLobbyPage(QWidget *parent)
    : StandInPage("بازی دونفره", "Duo game", "Duo-Spiel", parent)
{
    setObjectName(QStringLiteral("duoLobbyPage"));
}
