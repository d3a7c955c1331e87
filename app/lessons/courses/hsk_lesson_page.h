#pragma once

#include "lessons/courses/hsk_lesson_page_state.h"
#include "ui/kit/app_bar.h"

#include <QJsonObject>
#include <QMap>
#include <QPointer>
#include <QString>

class QScrollArea;
class QVBoxLayout;

// One lesson of the Chinese course in the book's order: title, practice entry or lock note,
// objectives, new words by text, dialogues with pinyin and translation switches, grammar, tips
// and the book's exercises; neighbour buttons move to lessons 1 … 15 of the course in place.
class HskLessonPage : public TitledPage {
    Q_OBJECT
public:
    HskLessonPage(int lessonNumber, int course, QString level, QWidget *parent = nullptr);
    int lessonNumber() const { return m_lessonNumber; }
    int course() const { return m_course; }
    QString level() const { return m_level; }
    HskLessonPageState *state() const { return m_state; }
    // What the page shows now.
    QWidget *content() const { return m_content; }
    // Replaces this page by the lesson of that number (same course and level).
    void moveToLesson(int lessonNumber);

    static constexpr int lastLesson = 15;

private:
    void rebuild();
    QWidget *buildLesson(const QJsonObject &lesson);
    QWidget *buildExercise(int index, const QJsonObject &exercise);

    int m_lessonNumber;
    int m_course;
    QString m_level;
    HskLessonPageState *m_state;
    QVBoxLayout *m_box;
    QWidget *m_content = nullptr;
    QScrollArea *m_scroll = nullptr;
    // The interactive exercises keep their answers across redraws of the page.
    QMap<int, QPointer<QWidget>> m_exercises;
    QMap<int, QJsonObject> m_exerciseMaps;
};
