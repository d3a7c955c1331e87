#pragma once

#include <QCoroTask>
#include <QJsonObject>
#include <QObject>
#include <QString>
#include <optional>

class LoaderView;
class QWidget;

// The homework_list item of a course whose id is the homework's; an empty map when there is none.
QCoro::Task<QJsonObject> loadCourseHomework(qint64 courseId, qint64 homeworkId);

// What a homework record says about its kind and the learner's progress.
struct HomeworkFacts {
    bool hasQuiz = false;
    bool hasExam = false;
    bool openAnswer = false; // speaking or writing, answered on the answer page
    bool canAttempt = true;
    bool autoGradedExam = false; // reading or listening: graded by the server
    bool quizTaken = false;
    bool quizExhausted = false;
    bool examDone = false;
    bool examBlocked = false;
    QString examType;
    QString examTitle;
};
HomeworkFacts homeworkFacts(const QJsonObject &homework);

// The page an exam homework opens for an exam type and id; none for a type the app does not know.
QWidget *homeworkExamPage(const QString &examType, qint64 examId);
// The result page of a finished exam homework; none when there is nothing to open.
QWidget *homeworkExamResultPage(const QJsonObject &homework);

class HomeworkDetailPageState : public QObject {
    Q_OBJECT
public:
    HomeworkDetailPageState(qint64 courseId, qint64 homeworkId, QWidget *context);
    void setLoader(LoaderView *loader) { m_loader = loader; }

    QCoro::Task<QJsonObject> load();
    // Starts a live quiz session (a cached start counts as no connection) and opens the quiz.
    QCoro::Task<void> startQuiz(QJsonObject homework);
    // Asks first when the exam was done; the server starts an attempt and names the exam to open.
    QCoro::Task<void> startExam(bool examDone);
    QCoro::Task<void> openAnswerPage();
    bool isBusy() const { return m_busy; }

Q_SIGNALS:
    void changed();

private:
    void setBusy(bool busy);
    void reloadAndClear();
    qint64 m_courseId, m_homeworkId;
    QWidget *m_context;
    LoaderView *m_loader = nullptr;
    bool m_busy = false;
};

// The open answer: its text, the recording and the send. A recording lives in the app's own folder
// and is deleted once sent, when discarded or replaced, and when the page closes (a running one is
// cancelled).
class HomeworkAnswerPageState : public QObject {
    Q_OBJECT
public:
    HomeworkAnswerPageState(qint64 courseId, qint64 homeworkId, QWidget *context);
    ~HomeworkAnswerPageState() override;

    QCoro::Task<QJsonObject> load();
    // Puts the text sent before into the field, once, before the learner types.
    void prefillOnce(const QString &text);
    bool isPrefilled() const { return m_prefilled; }
    QString text() const { return m_text; }
    void setText(const QString &text) { m_text = text; }

    QCoro::Task<void> toggleRecording();
    // Discards the finished recording.
    void deleteRecording();
    QCoro::Task<void> submit();

    bool isBusy() const { return m_busy; }
    bool isRecording() const { return m_recording; }
    std::optional<QString> recordedPath() const { return m_recordedPath; }

Q_SIGNALS:
    void changed();

private:
    void discardFile();
    qint64 m_courseId, m_homeworkId;
    QWidget *m_context;
    QString m_text;
    bool m_prefilled = false;
    bool m_busy = false;
    bool m_recording = false;
    bool m_starting = false;
    std::optional<QString> m_recordedPath;
};
