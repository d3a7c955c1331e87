#pragma once

#include <QCoroTask>
#include <QJsonObject>
#include <QString>
#include <QWidget>
#include <exception>
#include <functional>

class AppButton;
class QVBoxLayout;

// Shows a failed server call of an exam control as an error toast (unless a session callback has
// already told the user).
void showExamError(QWidget *context, const std::exception_ptr &error);

// Opens an attempt of an exam part. A guest sees a note asking to sign in (the card follows the
// app state, so it turns into the start button once a user signs in); a signed-in learner
// presses start, confirms a retake when the exam was finished before, and the card posts the
// attempt-opening action with its body. onStarted receives the server's attempt id (payment_id,
// else submission_id), or -1 when the server could not be reached. An answer without a positive
// id is a failed start: the generic error toast, nothing handed over. Other failures are shown
// with showExamError; the card stays and can be pressed again.
class ExamStartCard : public QWidget {
    Q_OBJECT
public:
    ExamStartCard(QString action, QJsonObject body, std::function<void(qint64)> onStarted, bool completedBefore,
        QWidget *parent = nullptr);

    QCoro::Task<void> start();
    bool busy() const { return m_busy; }
    // The start button, or null while a guest sees the sign-in note.
    AppButton *startButton() const { return m_button; }

private:
    void rebuild();

    QString m_action;
    QJsonObject m_body;
    std::function<void(qint64)> m_onStarted;
    bool m_completedBefore;
    bool m_busy = false;
    bool m_signedIn = false;
    bool m_built = false;
    QVBoxLayout *m_content = nullptr;
    AppButton *m_button = nullptr;
};

// The hint link under a task or an item of one: with no hint it takes no room; otherwise a
// tappable light-bulb row that, while the attempt is open, fetches the hint of its item path
// (exam_reveal_hint) and shows it in place. Locked, a tap shows the locked toast of the exam type.
class TaskHintLabel : public QWidget {
    Q_OBJECT
public:
    TaskHintLabel(
        QString examType, qint64 taskId, QString itemPath, bool hasHint, bool locked, QWidget *parent = nullptr);

    QCoro::Task<void> reveal();

    QString examType() const { return m_examType; }
    qint64 taskId() const { return m_taskId; }
    QString itemPath() const { return m_itemPath; }
    bool hasHint() const { return m_hasHint; }
    bool isLocked() const { return m_locked; }
    bool busy() const { return m_busy; }
    bool isRevealed() const { return m_revealed; }
    QString revealedText() const { return m_hint; }

    // "w_<type>_hint_label" and the locked toast's key ("w_sprechen_hint_locked_error" for speaking).
    static QString labelKey(const QString &examType);
    static QString lockedKey(const QString &examType);

    QSize sizeHint() const override;

protected:
    void mousePressEvent(QMouseEvent *event) override;
    void mouseReleaseEvent(QMouseEvent *event) override;

private:
    void rebuild();

    QString m_examType;
    qint64 m_taskId;
    QString m_itemPath;
    bool m_hasHint;
    bool m_locked;
    bool m_busy = false;
    bool m_revealed = false;
    QString m_hint;
    QVBoxLayout *m_layout = nullptr;
    QWidget *m_current = nullptr;
};
