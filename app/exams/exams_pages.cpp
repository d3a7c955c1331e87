/*
 * Builds the exam pages that so far consist of a StandInPage with a Persian, an English and a
 * German title. Each constructor passes its titles to that base and then sets an object name by
 * which the widget can be found. The pages for one exam also keep the exam id and show it as their
 * detail line, and the family page does the same with its family text.
 */
#include "exams/exams_pages.h"

#include <QLocale>

SprechenHistoryPage::SprechenHistoryPage(QWidget *parent)
    : StandInPage("سابقهٔ صحبت", "Speaking history", "Sprechen-Verlauf", parent)
{
    setObjectName(QStringLiteral("sprechenHistoryPage"));
}

WritingHistoryPage::WritingHistoryPage(QWidget *parent)
    : StandInPage("سابقهٔ نوشتن", "Writing history", "Schreiben-Verlauf", parent)
{
    setObjectName(QStringLiteral("writingHistoryPage"));
}

ExamHubPage::ExamHubPage(QWidget *parent)
    : StandInPage("آزمون‌های آزمایشی", "Mock exams", "Modellprüfungen", parent)
{
    setObjectName(QStringLiteral("examHubPage"));
}

ExamHistoryPage::ExamHistoryPage(QWidget *parent)
    : StandInPage("سابقهٔ آزمون‌ها", "Exam history", "Prüfungsverlauf", parent)
{
    setObjectName(QStringLiteral("examHistoryPage"));
}

ExamFamilyPage::ExamFamilyPage(QString family, QWidget *parent)
    : StandInPage("آزمون", "Exam", "Prüfung", parent), m_family(std::move(family))
{
    setObjectName(QStringLiteral("examFamilyPage"));
    QStringList detail;
    // Reads the member, because the family parameter has been moved from by now. An empty family
    // adds nothing, so the detail is then set to an empty text.
    if (const QString part = m_family; !part.isEmpty())
        detail << part;
    setDetail(detail.join(QStringLiteral(" · ")));
}

WritingExamPage::WritingExamPage(qint64 examId, QWidget *parent)
    : StandInPage("آزمون نوشتن", "Writing exam", "Schreibprüfung", parent)
    , m_examId(examId)
{
    setObjectName(QStringLiteral("writingExamPage"));
    setDetail(QString::number(m_examId));
}

SprechenExamPage::SprechenExamPage(qint64 examId, QWidget *parent)
    : StandInPage("آزمون صحبت", "Speaking exam", "Sprechprüfung", parent)
    , m_examId(examId)
{
    setObjectName(QStringLiteral("sprechenExamPage"));
    setDetail(QString::number(m_examId));
}

VocabExamPage::VocabExamPage(QWidget *parent)
    : StandInPage("آزمون واژگان", "Vocabulary exam", "Wortschatztest", parent)
{
    setObjectName(QStringLiteral("vocabExamPage"));
}
