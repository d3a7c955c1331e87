#include "teacher/course_homework_tab.h"

#include "ui/texts/text_lookup.h"

#include <QLabel>
#include <QVBoxLayout>

namespace {

void addTabComingCaption(QWidget *tab, const QString &text)
{
    auto *col = new QVBoxLayout(tab);
    col->setContentsMargins(0, 8, 0, 8);
    auto *caption = captionText(text);
    caption->setObjectName(QStringLiteral("tabComing"));
    caption->setAlignment(Qt::AlignCenter);
    col->addWidget(caption);
}

} // namespace

CourseHomeworkTab::CourseHomeworkTab(const QJsonObject &course, QWidget *parent) : CourseTab(course, parent)
{
    setObjectName(QStringLiteral("courseHomeworkTab"));
    addTabComingCaption(this, uiText("تکلیف‌های این دوره در نسخه‌ی بعدی اینجا می‌آیند.",
        "This course's homework comes here in a later version.",
        "Die Hausaufgaben dieses Kurses kommen in einer späteren Version hierher."));
}

AttendanceTab::AttendanceTab(const QJsonObject &course, QWidget *parent) : CourseTab(course, parent)
{
    setObjectName(QStringLiteral("attendanceTab"));
    addTabComingCaption(this, uiText("حضور و غیاب این دوره در نسخه‌ی بعدی اینجا می‌آید.",
        "Attendance for this course comes here in a later version.",
        "Die Anwesenheit dieses Kurses kommt in einer späteren Version hierher."));
}
