#include "lessons/lessons_pages.h"

#include <QLocale>

GrammarPage::GrammarPage(QWidget *parent)
    : StandInPage("دستور زبان", "Grammar", "Grammatik", parent)
{
    setObjectName(QStringLiteral("grammarPage"));
}

HskCoursePage::HskCoursePage(QWidget *parent)
    : StandInPage("دوره HSK", "HSK course", "HSK-Kurs", parent)
{
    setObjectName(QStringLiteral("hskCoursePage"));
}

CourseLessonsPage::CourseLessonsPage(QString course, QWidget *parent)
    : StandInPage("درس‌های دوره", "Course lessons", "Kurslektionen", parent)
    , m_course(std::move(course))
{
    setObjectName(QStringLiteral("courseLessonsPage"));
    QStringList detail;
    if (const QString part = m_course; !part.isEmpty())
        detail << part;
    setDetail(detail.join(QStringLiteral(" · ")));
}

TurkishGuidePage::TurkishGuidePage(QWidget *parent)
    : StandInPage("راهنمای الفبای ترکی", "Turkish alphabet guide", "Türkisches Alphabet", parent)
{
    setObjectName(QStringLiteral("turkishGuidePage"));
}

StoriesPage::StoriesPage(QWidget *parent)
    : StandInPage("داستان‌ها", "Stories", "Geschichten", parent)
{
    setObjectName(QStringLiteral("storiesPage"));
}
