#pragma once

#include "ui/kit/app_bar.h"

#include <QCoroTask>
#include <QJsonObject>
#include <QObject>
#include <QPointer>
#include <QString>
#include <exception>
#include <optional>

class QVBoxLayout;

// The lesson list of one level of the English ("en") or Turkish ("tr") course from GET
// <course>_lessons. Of overlapping loads only the newest one's answer is applied.
class CourseLessonsPageState : public QObject {
    Q_OBJECT
public:
    explicit CourseLessonsPageState(QString course, QObject *parent = nullptr);
    QString course() const { return m_course; }
    QString level() const { return m_level; }
    const std::optional<QJsonObject> &data() const { return m_data; }
    std::exception_ptr error() const { return m_error; }
    // Another level clears the list and loads it; the shown level changes nothing.
    void setLevel(const QString &level);
    QCoro::Task<void> load();

Q_SIGNALS:
    void changed();

private:
    QString m_course;
    QString m_level = QStringLiteral("A1");
    std::optional<QJsonObject> m_data;
    std::exception_ptr m_error;
    quint64 m_load = 0;
};

class CourseLessonsPage : public TitledPage {
    Q_OBJECT
public:
    CourseLessonsPage(QString course, QWidget *parent = nullptr);
    QString course() const { return m_course; }
    CourseLessonsPageState *state() const { return m_state; }
    QWidget *content() const { return m_content; }
    // Opens a lesson; the list loads again once the lesson page (or the last of its neighbour
    // moves) has gone.
    void openLesson(int lessonNumber);
    void openGuide();

private:
    void rebuild();
    QWidget *buildList(const QJsonObject &data);

    QString m_course;
    CourseLessonsPageState *m_state;
    QVBoxLayout *m_box;
    QWidget *m_content = nullptr;
};
