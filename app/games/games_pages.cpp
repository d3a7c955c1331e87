#include "games/games_pages.h"

#include <QLocale>

FlipLobbyPage::FlipLobbyPage(QWidget *parent)
    : StandInPage("کارت‌های جفت", "Word flip", "Wortpaare", parent)
{
    setObjectName(QStringLiteral("flipLobbyPage"));
}

SnakeGamePage::SnakeGamePage(std::optional<int> puzzleId, bool secondFlag, QWidget *parent)
    : StandInPage("مار واژه", "Word snake", "Wortschlange", parent)
    , m_puzzleId(puzzleId)
    , m_secondFlag(secondFlag)
{
    setObjectName(QStringLiteral("snakeGamePage"));
    // A puzzle id of 0 counts as given and is shown too.
    if (m_puzzleId)
        setDetail(QString::number(*m_puzzleId));
}
