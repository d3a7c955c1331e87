#include "duels/duels_pages.h"

#include <QLocale>

PlayHubPage::PlayHubPage(QWidget *parent)
    : StandInPage("بازی", "Play", "Spielen", parent)
{
    setObjectName(QStringLiteral("playHubPage"));
}

MatchPage::MatchPage(int matchId, QWidget *parent)
    : StandInPage("مسابقه", "Match", "Match", parent), m_matchId(matchId)
{
    setObjectName(QStringLiteral("matchPage"));
    QStringList detail;
    if (const QString part = QString::number(m_matchId); !part.isEmpty())
        detail << part;
    setDetail(detail.join(QStringLiteral(" · ")));
}

DuoLobbyPage::DuoLobbyPage(QWidget *parent)
    : StandInPage("بازی دونفره", "Duo game", "Duo-Spiel", parent)
{
    setObjectName(QStringLiteral("duoLobbyPage"));
}
