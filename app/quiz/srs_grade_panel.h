#pragma once

#include "quiz/quiz_source.h"

#include <QList>
#include <QObject>
#include <QWidget>

class QuizPageState;

// Four grade buttons in place of the Next button after a verdict; one tap grades and moves on.
class SrsGradePanel : public QWidget {
    Q_OBJECT
public:
    explicit SrsGradePanel(QuizPageState *state, QWidget *parent = nullptr);

private:
    QuizPageState *m_state;
};

// How many questions come back tomorrow and within the week.
class SessionSummaryState : public QObject {
    Q_OBJECT
public:
    explicit SessionSummaryState(bool isLocal, QObject *parent = nullptr);
    QCoro::Task<void> loadCounts();
    int tomorrow() const { return m_tomorrow; }
    int week() const { return m_week; }

Q_SIGNALS:
    void changed();

private:
    bool m_isLocal;
    int m_tomorrow = 0;
    int m_week = 0;
};

// The result page's card of the grades given in a session.
class SessionSummary : public QWidget {
    Q_OBJECT
public:
    SessionSummary(const QList<QuizAnswer> &answers, bool isLocal, QWidget *parent = nullptr);
};
