#pragma once

#include "ui/kit/app_bar.h"

#include <QCoroTask>
#include <QJsonObject>
#include <QObject>
#include <QPointer>
#include <exception>
#include <optional>

class QVBoxLayout;

// The lesson list of one HSK course (1 … 3) from GET hsk_lessons. Of overlapping loads only the
// newest one's answer is applied, so a list of the previous course never shows under the new one.
class HskCoursePageState : public QObject {
    Q_OBJECT
public:
    explicit HskCoursePageState(QObject *parent = nullptr);
    int course() const { return m_course; }
    const std::optional<QJsonObject> &data() const { return m_data; }
    std::exception_ptr error() const { return m_error; }
    // Another course clears the list and loads it; the shown course changes nothing.
    void setCourse(int course);
    QCoro::Task<void> load();

Q_SIGNALS:
    void changed();

private:
    int m_course = 1;
    std::optional<QJsonObject> m_data;
    std::exception_ptr m_error;
    quint64 m_load = 0;
};

class HskCoursePage : public TitledPage {
    Q_OBJECT
public:
    explicit HskCoursePage(QWidget *parent = nullptr);
    HskCoursePageState *state() const { return m_state; }
    QWidget *content() const { return m_content; }
    // Opens a lesson; the list loads again once the lesson page (or the last of its neighbour
    // moves) has gone.
    void openLesson(int lessonNumber);

private:
    void rebuild();
    QWidget *buildList(const QJsonObject &data);

    HskCoursePageState *m_state;
    QVBoxLayout *m_box;
    QWidget *m_content = nullptr;
};
