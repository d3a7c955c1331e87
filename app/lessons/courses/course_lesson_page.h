#pragma once

#include "lessons/courses/hsk_lesson_page_state.h"
#include "ui/kit/app_bar.h"

#include <QCoroTask>
#include <QJsonObject>
#include <QObject>
#include <QPointer>
#include <QString>
#include <exception>
#include <optional>

// A lesson's title in the course's own language ("title_en" in the English course, "title_tr" in
// the Turkish one); title_tr when the record has no title of that language.
QString courseLearnedTitle(const QJsonObject &lesson, const QString &course);

class QScrollArea;
class QVBoxLayout;

// One lesson of the English or Turkish course (GET <course>_lesson by lesson and level), the
// translation switch of its texts and its practice. Of overlapping loads only the newest applies.
class CourseLessonPageState : public QObject {
    Q_OBJECT
public:
    CourseLessonPageState(int lessonNumber, QString level, QString course, QObject *parent = nullptr);
    const std::optional<QJsonObject> &lessonData() const { return m_lesson; }
    std::exception_ptr error() const { return m_error; }
    bool showTranslation() const { return m_showTranslation; }
    void setShowTranslation(bool on);
    QCoro::Task<void> load();
    // As on the Chinese lesson page, with this course's texts.
    QCoro::Task<void> startLessonPractice();
    void setPracticeStarterForTest(HskLessonPageState::PracticeStarter starter) { m_starter = std::move(starter); }

Q_SIGNALS:
    void changed();

private:
    int m_lessonNumber;
    QString m_level, m_course;
    std::optional<QJsonObject> m_lesson;
    std::exception_ptr m_error;
    bool m_showTranslation = true;
    quint64 m_load = 0;
    HskLessonPageState::PracticeStarter m_starter;
};

class CourseLessonPage : public TitledPage {
    Q_OBJECT
public:
    CourseLessonPage(int lessonNumber, QString level, QString course, QWidget *parent = nullptr);
    int lessonNumber() const { return m_lessonNumber; }
    QString level() const { return m_level; }
    QString course() const { return m_course; }
    CourseLessonPageState *state() const { return m_state; }
    QWidget *content() const { return m_content; }
    void moveToLesson(int lessonNumber);

private:
    void rebuild();
    QWidget *buildLesson(const QJsonObject &lesson);

    int m_lessonNumber;
    QString m_level, m_course;
    CourseLessonPageState *m_state;
    QVBoxLayout *m_box;
    QWidget *m_content = nullptr;
    QScrollArea *m_scroll = nullptr;
};
