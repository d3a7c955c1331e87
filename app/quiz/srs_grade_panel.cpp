#include "quiz/srs_grade_panel.h"

// Placeholder bodies; the grading panel and the summary replace them.

SrsGradePanel::SrsGradePanel(QuizPageState *state, QWidget *parent)
    : QWidget(parent)
    , m_state(state)
{ }

SessionSummaryState::SessionSummaryState(bool isLocal, QObject *parent)
    : QObject(parent)
    , m_isLocal(isLocal)
{ }

QCoro::Task<void> SessionSummaryState::loadCounts()
{
    co_return;
}

SessionSummary::SessionSummary(const QList<QuizAnswer> &, bool, QWidget *parent)
    : QWidget(parent)
{ }
