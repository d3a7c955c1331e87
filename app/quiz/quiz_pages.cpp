#include "quiz/quiz_pages.h"

#include "quiz/quiz_source.h"

#include <QLocale>

TrainingHubPage::TrainingHubPage(QWidget *parent)
    : StandInPage("تمرین", "Training", "Training", parent)
{
    setObjectName(QStringLiteral("trainingHubPage"));
}

ReviewPage::ReviewPage(int initialTab, QWidget *parent)
    : StandInPage("مرور", "Review", "Wiederholung", parent)
    , m_initialTab(initialTab)
{
    setObjectName(QStringLiteral("reviewPage"));
    QStringList detail;
    if (const QString part = QString::number(m_initialTab); !part.isEmpty())
        detail << part;
    setDetail(detail.join(QStringLiteral(" · ")));
}

SrsQueuePage::SrsQueuePage(QWidget *parent)
    : StandInPage("صف مرور", "Review queue", "Wiederholungsliste", parent)
{
    setObjectName(QStringLiteral("srsQueuePage"));
}

QuizPage::QuizPage(QuizSource *source, QWidget *parent)
    : StandInPage("آزمونک", "Quiz", "Quiz", parent)
    , m_source(source)
{
    setObjectName(QStringLiteral("quizPage"));
    if (m_source) {
        m_source->setParent(this);
        setDetail(m_source->title());
    }
}
