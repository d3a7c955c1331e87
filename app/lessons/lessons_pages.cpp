#include "lessons/lessons_pages.h"

#include <QLocale>

LearningPathPage::LearningPathPage(QWidget *parent)
    : StandInPage("مسیر یادگیری", "Learning path", "Lernpfad", parent)
{
    setObjectName(QStringLiteral("learningPathPage"));
}

PlacementPage::PlacementPage(QWidget *parent)
    : StandInPage("آزمون تعیین سطح", "Placement test", "Einstufungstest", parent)
{
    setObjectName(QStringLiteral("placementPage"));
}

GrammarPage::GrammarPage(QWidget *parent)
    : StandInPage("دستور زبان", "Grammar", "Grammatik", parent)
{
    setObjectName(QStringLiteral("grammarPage"));
}

StoriesPage::StoriesPage(QWidget *parent)
    : StandInPage("داستان‌ها", "Stories", "Geschichten", parent)
{
    setObjectName(QStringLiteral("storiesPage"));
}
