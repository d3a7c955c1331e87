#pragma once

#include "ui/kit/app_bar.h"

#include <QString>
#include <functional>
#include <optional>

// The teacher-led courses of the learner: the catalogue and a course's detail with enrolment, the
// learner's own courses, one course's homework and announcements, a homework with its quiz, exam or
// open answer, the review of a finished quiz, and the teachers with their profiles.

class CourseListPageState;
class CourseDetailPageState;
class MyCoursesPageState;
class MyCourseDetailPageState;
class HomeworkDetailPageState;
class HomeworkAnswerPageState;
class LoaderView;

// A course page: the app bar, hidden inside the main shell's tabs or a titled page, over the body.
class CoursePage : public TitledPage {
    Q_OBJECT
public:
    CoursePage(const QString &titleKey, QWidget *body, QWidget *parent = nullptr);
    LoaderView *loader() const { return m_loader; }

protected:
    void showEvent(QShowEvent *) override;
    // Puts the page's content in place of the one before (which is deleted later).
    void setBody(QWidget *content);
    LoaderView *m_loader = nullptr;

private:
    QWidget *m_content = nullptr;
};

// The catalogue of teacher-led courses, filtered by level.
class CourseListPage : public CoursePage {
    Q_OBJECT
public:
    explicit CourseListPage(QWidget *parent = nullptr);
    CourseListPageState *state() const { return m_state; }

private:
    CourseListPageState *m_state;
};

// One course of the catalogue with the learner's action on it: enrol or join the waiting list,
// cancel a request, leave, or open the course.
class CourseDetailPage : public CoursePage {
    Q_OBJECT
public:
    explicit CourseDetailPage(qint64 courseId, QWidget *parent = nullptr);
    qint64 courseId() const { return m_courseId; }
    CourseDetailPageState *state() const { return m_state; }

private:
    qint64 m_courseId;
    CourseDetailPageState *m_state;
};

// The learner's courses (and a teacher's own, which link to the web site).
class MyCoursesPage : public CoursePage {
    Q_OBJECT
public:
    explicit MyCoursesPage(QWidget *parent = nullptr);
    MyCoursesPageState *state() const { return m_state; }

private:
    MyCoursesPageState *m_state;
};

// One course the learner joined or asked to join: the announcements and homework once accepted.
class MyCourseDetailPage : public CoursePage {
    Q_OBJECT
public:
    explicit MyCourseDetailPage(qint64 courseId, QWidget *parent = nullptr);
    qint64 courseId() const { return m_courseId; }
    MyCourseDetailPageState *state() const { return m_state; }

private:
    qint64 m_courseId;
    MyCourseDetailPageState *m_state;
};

// One homework with the action its kind asks for: a quiz, a mock exam or an open answer.
class HomeworkDetailPage : public CoursePage {
    Q_OBJECT
public:
    HomeworkDetailPage(qint64 courseId, qint64 homeworkId, QWidget *parent = nullptr);
    qint64 courseId() const { return m_courseId; }
    qint64 homeworkId() const { return m_homeworkId; }
    HomeworkDetailPageState *state() const { return m_state; }

private:
    qint64 m_courseId, m_homeworkId;
    HomeworkDetailPageState *m_state;
};

// The learner's open answer to a homework, in text, voice or both, with the teacher's feedback.
class HomeworkAnswerPage : public CoursePage {
    Q_OBJECT
public:
    HomeworkAnswerPage(qint64 courseId, qint64 homeworkId, QWidget *parent = nullptr);
    qint64 courseId() const { return m_courseId; }
    qint64 homeworkId() const { return m_homeworkId; }
    HomeworkAnswerPageState *state() const { return m_state; }

private:
    qint64 m_courseId, m_homeworkId;
    HomeworkAnswerPageState *m_state;
};

// A finished homework quiz, answer by answer.
class CourseQuizReviewPage : public CoursePage {
    Q_OBJECT
public:
    explicit CourseQuizReviewPage(qint64 homeworkId, QWidget *parent = nullptr);
    qint64 homeworkId() const { return m_homeworkId; }

private:
    qint64 m_homeworkId;
};

// The app's teachers.
class TeachersPage : public CoursePage {
    Q_OBJECT
public:
    explicit TeachersPage(QWidget *parent = nullptr);
};

// One teacher's public profile with their active courses.
class TeacherProfilePage : public CoursePage {
    Q_OBJECT
public:
    explicit TeacherProfilePage(int teacherId, QWidget *parent = nullptr);
    int teacherId() const { return m_teacherId; }

private:
    int m_teacherId;
};
