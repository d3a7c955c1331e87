#pragma once

#include "ui/learning/quiz_controls/exam_controls.h"
#include "ui/kit/overlays.h"

#include <QJsonObject>
#include <QList>
#include <QString>
#include <QWidget>
#include <optional>

class LoaderView;
class QVBoxLayout;

// The way into the mock exams: the exam families, the four skills, and the history, readiness
// and vocabulary exam rows. Offline it says that exams need a connection.
class ExamHubPage : public ExamPageFrame {
    Q_OBJECT
public:
    explicit ExamHubPage(QWidget *parent = nullptr);
    QWidget *offlineNote() const { return m_offline; }

private:
    QWidget *m_offline = nullptr;
};

// One family of exams: "osd" skill by skill; any other family (the course's exams) as the course
// exam page. A course exam page that holds typed writing answers asks before it is left.
class ExamFamilyPage : public ExamPageFrame, public BackActionPage {
    Q_OBJECT
public:
    explicit ExamFamilyPage(QString family, QWidget *parent = nullptr);
    QString family() const { return m_family; }
    void backRequested() override;

private:
    QString m_family;
};

// The n-th exams of the four sections of a course family: one unit of its midterm or final term.
struct CourseExamUnit {
    int index = 0;
    bool final = false;
    QString title;
    std::optional<QJsonObject> lesen, grammar, schreiben, sprechen;
    // The first of the unit's exams (reading, grammar, writing, speaking).
    QJsonObject firstExam() const;
};

// The four lists of a course family, already reduced to the learner's level.
struct CourseExamLists {
    QList<QJsonObject> lesen, grammar, schreiben, sprechen;
};
// One unit per index up to the longest list; a unit is a final-term one when its first exam's
// descriptions (English, then German) say "final" or "abschluss".
QList<CourseExamUnit> buildCourseUnits(const CourseExamLists &lists);

// The course exam page: the midterm and final pills over the units of the chosen term, or one
// unit with its exams. Loads its four lists at once; loads them again after a speaking exam.
class CourseMockHubPage : public QWidget {
    Q_OBJECT
public:
    CourseMockHubPage(QString family, QString title, QWidget *parent = nullptr);

    LoaderView *loader() const { return m_loader; }
    bool finalTerm() const { return m_final; }
    std::optional<int> selectedUnit() const { return m_selected; }
    void setFinalTerm(bool final);
    void selectUnit(std::optional<int> index);
    QList<CourseExamUnit> units() const { return m_units; }

private:
    QWidget *buildBody(const CourseExamLists &lists);
    void showBody();

    QString m_family;
    QString m_title;
    bool m_final = false;
    std::optional<int> m_selected;
    QList<CourseExamUnit> m_units;
    LoaderView *m_loader = nullptr;
    QVBoxLayout *m_bodyHost = nullptr;
    QPointer<QWidget> m_body;
};
