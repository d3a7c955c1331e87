#include "quiz/quiz_pages.h"

#include <QLocale>

TrainingHubPage::TrainingHubPage(QWidget *parent)
    : StandInPage("تمرین", "Training", "Training", parent)
{
    setObjectName(QStringLiteral("trainingHubPage"));
}

ReviewPage::ReviewPage(int initialTab, QWidget *parent)
    : StandInPage("مرور", "Review", "Wiederholung", parent), m_initialTab(initialTab)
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

QuizPage::QuizPage(QString title, int questionCount, QWidget *parent)
    : StandInPage("آزمونک", "Quiz", "Quiz", parent), m_title(std::move(title)), m_questionCount(questionCount)
{
    setObjectName(QStringLiteral("quizPage"));
    QStringList detail;
    if (const QString part = m_title; !part.isEmpty())
        detail << part;
    if (const QString part = QString::number(m_questionCount); !part.isEmpty())
        detail << part;
    setDetail(detail.join(QStringLiteral(" · ")));
}
