#include "duels/duels_pages.h"

#include <QLocale>

DuoLobbyPage::DuoLobbyPage(QWidget *parent)
    : StandInPage("بازی دونفره", "Duo game", "Duo-Spiel", parent)
{
    setObjectName(QStringLiteral("duoLobbyPage"));
}
