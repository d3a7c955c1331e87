#include "duels/duels_pages.h"

#include <QLocale>

PlayHubPage::PlayHubPage(QWidget *parent)
    : StandInPage("بازی", "Play", "Spielen", parent)
{
    setObjectName(QStringLiteral("playHubPage"));
}

DuoLobbyPage::DuoLobbyPage(QWidget *parent)
    : StandInPage("بازی دونفره", "Duo game", "Duo-Spiel", parent)
{
    setObjectName(QStringLiteral("duoLobbyPage"));
}
