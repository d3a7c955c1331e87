#include "vocab/vocab_pages.h"

#include <QLocale>

WordOfDayPage::WordOfDayPage(std::optional<int> puzzleId, QWidget *parent)
    : StandInPage("واژهٔ روز", "Word of the day", "Wort des Tages", parent), m_puzzleId(puzzleId)
{
    setObjectName(QStringLiteral("wordOfDayPage"));
    QStringList detail;
    if (const QString part = (m_puzzleId ? QString::number(*m_puzzleId) : QString()); !part.isEmpty())
        detail << part;
    setDetail(detail.join(QStringLiteral(" · ")));
}
