#include "lessons/lessons_pages.h"

#include <QLocale>

StoriesPage::StoriesPage(QWidget *parent)
    : StandInPage("داستان‌ها", "Stories", "Geschichten", parent)
{
    setObjectName(QStringLiteral("storiesPage"));
}
