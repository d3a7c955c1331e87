#pragma once

#include "teacher/dash_kit.h"

#include <QJsonObject>
#include <QList>
#include <QWidget>
#include <optional>

class QVBoxLayout;

// The answers of one open homework for the review button: loaded on the first unfolding and
// after every feedback sent from one of its cards. A failed load leaves the list unloaded with
// its failure noted, so that folding and unfolding again retries; only the newest load's reply
// is applied.
class OpenReviewButtonState : public DashState {
    Q_OBJECT
public:
    explicit OpenReviewButtonState(qint64 homeworkId, QObject *parent = nullptr);
    bool expanded = false;
    std::optional<QList<QJsonObject>> submissions;
    bool failed = false;

    // Folds or unfolds; unfolding an unloaded list loads it.
    void toggle();
    QCoro::Task<void> load();

private:
    qint64 m_homeworkId;
    RequestCounter m_loads;
};

// The section of an open speaking or writing homework card that unfolds the learners' answers,
// one OpenSubmissionCard each.
class OpenReviewButton : public QWidget {
    Q_OBJECT
public:
    explicit OpenReviewButton(qint64 homeworkId, QWidget *parent = nullptr);
    ~OpenReviewButton() override;
    qint64 homeworkId() const { return m_homeworkId; }
    OpenReviewButtonState *state() const { return m_state; }
    QWidget *header() const { return m_header; }

private:
    void rebuildList();
    qint64 m_homeworkId;
    OpenReviewButtonState *m_state;
    QWidget *m_header;
    class IconView *m_chevron;
    QVBoxLayout *m_list;
};
