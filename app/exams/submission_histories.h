#pragma once

#include "ui/learning/quiz_controls/exam_controls.h"

#include <QJsonObject>
#include <QList>
#include <QRegularExpressionMatch>
#include <QString>

class LoaderView;

// One task of a written answer: the number of its marker line and the text up to the next one.
struct WritingAnswerPart {
    qint64 taskNumber = 0;
    QString text;
    bool operator==(const WritingAnswerPart &o) const { return taskNumber == o.taskNumber && text == o.text; }
};

// The marker line the writing exam puts before each task's answer: "--- Aufgabe <n> ---" with
// any white space inside; the word must be written "Aufgabe".
const QRegularExpression &writingMarkerPattern();
// The task number of a marker match (its first group).
qint64 taskNumberOfMarker(const QRegularExpressionMatch &match);
// One part per marker, in order, each text trimmed; text before the first marker belongs to no
// task. An answer without markers gives no parts. The teacher's review splits with this too.
QList<WritingAnswerPart> splitWritingAnswer(const QString &answer);

// What a submission card shows under its title: one block per recording (speaking) or answer part
// (writing) with the teacher feedback on that task, then the feedback on no shown task.
struct SubmissionBlock {
    qint64 taskNumber = 0;
    QString audioUrl; // speaking
    QString text;     // writing
    QList<QJsonObject> feedback;
};
struct SubmissionBlocks {
    QList<SubmissionBlock> blocks;
    // A written answer without marker lines, shown whole.
    QString wholeAnswer;
    QList<QJsonObject> remaining;
};
SubmissionBlocks sprechenSubmissionBlocks(const QJsonObject &submission);
SubmissionBlocks writingSubmissionBlocks(const QJsonObject &submission);

// The heading line of one teacher's feedback: the label, then " · " and the reviewer when named,
// then " · " and the date.
QString teacherFeedbackHeading(const QJsonObject &record);

// One teacher's feedback on a speaking or writing submission: heading, text and spoken feedback.
class TeacherFeedbackView : public QWidget {
    Q_OBJECT
public:
    explicit TeacherFeedbackView(const QJsonObject &record, QWidget *parent = nullptr);
    QString heading() const { return m_heading; }
    bool showsText() const { return m_text; }
    bool showsAudio() const { return m_audio; }

private:
    QString m_heading;
    bool m_text = false;
    bool m_audio = false;
};

// The learner's speaking submissions with their status, recordings per task and feedback.
class SprechenHistoryPage : public ExamPageFrame {
    Q_OBJECT
public:
    explicit SprechenHistoryPage(QWidget *parent = nullptr);
    LoaderView *loader() const { return m_loader; }

private:
    LoaderView *m_loader;
};

// The learner's writing submissions with their status, answers per task and feedback.
class WritingHistoryPage : public ExamPageFrame {
    Q_OBJECT
public:
    explicit WritingHistoryPage(QWidget *parent = nullptr);
    LoaderView *loader() const { return m_loader; }

private:
    LoaderView *m_loader;
};
