#pragma once

#include "ui/kit/stand_in_page.h"

#include <QString>
#include <functional>
#include <optional>

// Pages of this part of the app that are still stand-ins: each has its final name and arguments,
// and later releases fill in their bodies.

class TrainingHubPage : public StandInPage {
    Q_OBJECT
public:
    explicit TrainingHubPage(QWidget *parent = nullptr);
};

class ReviewPage : public StandInPage {
    Q_OBJECT
public:
    explicit ReviewPage(int initialTab = 0, QWidget *parent = nullptr);
    int initialTab() const { return m_initialTab; }

private:
    int m_initialTab;
};

class SrsQueuePage : public StandInPage {
    Q_OBJECT
public:
    explicit SrsQueuePage(QWidget *parent = nullptr);
};

class QuizSource;

// One question session of any source; the page owns the source for its whole life.
class QuizPage : public StandInPage {
    Q_OBJECT
public:
    explicit QuizPage(QuizSource *source, QWidget *parent = nullptr);
    QuizSource *source() const { return m_source; }

private:
    QuizSource *m_source;
};
