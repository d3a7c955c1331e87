#include "videos/teacher_clips_page.h"

#include "ui/texts/text_lookup.h"

#include <QWidget>

TeacherClipsPage::TeacherClipsPage(QWidget *parent)
    : TitledPage(textFor(QStringLiteral("tclips_title")), new QWidget, parent)
{
    setObjectName(QStringLiteral("teacherClipsPage"));
}
