#include "duels/duels_pages.h"

#include <QLocale>

PlayHubPage::PlayHubPage(QWidget *parent)
    : StandInPage("بازی", "Play", "Spielen", parent)
{
    setObjectName(QStringLiteral("playHubPage"));
}
