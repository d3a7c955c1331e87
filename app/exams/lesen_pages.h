#pragma once

#include "ui/learning/quiz_controls/exam_controls.h"

#include <QCoroTask>
#include <QJsonObject>
#include <QString>
#include <QWidget>
#include <functional>

class LoaderView;
class QVBoxLayout;

// The reading exam opened by its id: lesen_quiz_detail in the exam page frame, shown as the
// exam. It loads also without a connection, so a downloaded exam opens from the response cache;
// a detail from the cache offers the start card even when it names an open attempt.
class LesenQuizPage : public ExamPageFrame {
    Q_OBJECT
public:
    explicit LesenQuizPage(qint64 examId, QWidget *parent = nullptr);
    qint64 examId() const { return m_examId; }
    LoaderView *loader() const { return m_loader; }

private:
    qint64 m_examId;
    LoaderView *m_loader = nullptr;
};

// A graded reading attempt again: lesen_review by the attempt's id, shown in review.
class LesenReviewPage : public ExamPageFrame {
    Q_OBJECT
public:
    explicit LesenReviewPage(qint64 attemptId, QWidget *parent = nullptr);
    qint64 attemptId() const { return m_attemptId; }
    LoaderView *loader() const { return m_loader; }

private:
    qint64 m_attemptId;
    LoaderView *m_loader = nullptr;
};

// The exam of one term of a course's mock exams, inside the course page: loads the detail action
// with the exam id and shows what the builder makes of it; while loading a short line, on a
// failure the error line with a retry.
class ExamTermCard : public QWidget {
    Q_OBJECT
public:
    using Builder = std::function<QWidget *(const QJsonObject &detail, bool fromCache)>;
    ExamTermCard(QString action, qint64 examId, Builder builder, QWidget *parent = nullptr);

    enum class Showing { loading, content, error };
    Showing showing() const { return m_showing; }
    QWidget *current() const { return m_current; }
    QCoro::Task<void> load();

    // The builder of a reading term: the exam embedded.
    static Builder lesenBuilder();

private:
    void display(Showing showing, QWidget *widget);
    void showLoading();
    void showError();

    QString m_action;
    qint64 m_examId;
    Builder m_builder;
    Showing m_showing = Showing::loading;
    int m_run = 0;
    QVBoxLayout *m_layout = nullptr;
    QWidget *m_current = nullptr;
};
