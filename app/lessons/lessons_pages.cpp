#include "lessons/lessons_pages.h"

#include <QLocale>

GrammarPage::GrammarPage(QWidget *parent)
    : StandInPage("دستور زبان", "Grammar", "Grammatik", parent)
{
    setObjectName(QStringLiteral("grammarPage"));
}
