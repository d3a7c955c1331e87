#pragma once

#include <QWidget>

// The section of an open speaking or writing homework card that unfolds the students' open
// answers for review. For now it is the folded header under a divider; the answers list comes
// with the review screens.
class OpenReviewButton : public QWidget {
    Q_OBJECT
public:
    explicit OpenReviewButton(qint64 homeworkId, QWidget *parent = nullptr);
    qint64 homeworkId() const { return m_homeworkId; }

private:
    qint64 m_homeworkId;
};
