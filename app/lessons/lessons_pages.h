#pragma once

#include "lessons/path/learning_path_page.h"
#include "lessons/pinyin/pinyin_chart_page.h"
#include "lessons/placement/placement_page.h"
#include "ui/kit/stand_in_page.h"

#include <QString>
#include <functional>
#include <optional>

// Pages of this part of the app that are still stand-ins: each has its final name and arguments,
// and later releases fill in their bodies.

class GrammarPage : public StandInPage {
    Q_OBJECT
public:
    explicit GrammarPage(QWidget *parent = nullptr);
};

class HskCoursePage : public StandInPage {
    Q_OBJECT
public:
    explicit HskCoursePage(QWidget *parent = nullptr);
};

class CourseLessonsPage : public StandInPage {
    Q_OBJECT
public:
    CourseLessonsPage(QString course, QWidget *parent = nullptr);
    QString course() const { return m_course; }

private:
    QString m_course;
};

class TurkishGuidePage : public StandInPage {
    Q_OBJECT
public:
    explicit TurkishGuidePage(QWidget *parent = nullptr);
};

class StoriesPage : public StandInPage {
    Q_OBJECT
public:
    explicit StoriesPage(QWidget *parent = nullptr);
};
