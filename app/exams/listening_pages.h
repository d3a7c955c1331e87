#pragma once

#include "ui/learning/quiz_controls/exam_controls.h"

#include <QtGlobal>

class ListeningExamView;
class LoaderView;

// A listening exam opened by its id: the detail (listening_exam_detail), shown in the exam view.
// A detail kept in the response cache opens without a connection too (a downloaded exam).
class ListeningExamPage : public ExamPageFrame {
    Q_OBJECT
public:
    explicit ListeningExamPage(qint64 examId, QWidget *parent = nullptr);
    qint64 examId() const { return m_examId; }
    LoaderView *loader() const { return m_loader; }
    // The exam once loaded, else null.
    ListeningExamView *view() const;

private:
    qint64 m_examId;
    LoaderView *m_loader;
};

// A graded listening attempt again (listening_review), opened from the history by its attempt id.
class ListeningReviewPage : public ExamPageFrame {
    Q_OBJECT
public:
    explicit ListeningReviewPage(qint64 attemptId, QWidget *parent = nullptr);
    qint64 attemptId() const { return m_attemptId; }
    LoaderView *loader() const { return m_loader; }
    ListeningExamView *view() const;

private:
    qint64 m_attemptId;
    LoaderView *m_loader;
};
