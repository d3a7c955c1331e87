#pragma once

#include <QJsonObject>
#include <QWidget>
#include <functional>

class FeedbackForm;

// One learner's answer to an open homework: the learner and the status, then (once handed in)
// the text and the recording, and either the stored feedback (reviewed) or the feedback form for
// homework_open_feedback. onDone runs after a sent feedback: the list reloads.
class OpenSubmissionCard : public QWidget {
    Q_OBJECT
public:
    OpenSubmissionCard(const QJsonObject &submission, std::function<void()> onDone, QWidget *parent = nullptr);
    // The form; null for a reviewed answer or one not handed in.
    FeedbackForm *form() const { return m_form; }

private:
    FeedbackForm *m_form = nullptr;
};
