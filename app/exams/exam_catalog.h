#pragma once

#include "ui/learning/quiz_controls/exam_controls.h"
#include "ui/kit/overlays.h"

#include <QColor>
#include <QJsonObject>
#include <QList>
#include <QString>
#include <QWidget>
#include <functional>

class LoaderView;
class SprechenExamView;
class WritingExamView;

// The records of a list whose level (as text) is the level, in the server's order.
QList<QJsonObject> examItemsOfLevel(const QList<QJsonObject> &items, const QString &level);
// A listening record's number of parts: a number's integer part, a numeric text, else 0 (also
// below zero or beyond 2^53 - 1).
qint64 examTaskCount(const QJsonValue &value);

// The exams of one skill at the learner's current level, each marked done or in progress, with
// the link to the exam history and the count of the exams done.
class ExamCatalogView : public QWidget {
    Q_OBJECT
public:
    ExamCatalogView(QList<QJsonObject> items, QString icon, QColor color, QString kind,
        std::function<void(qint64 examId)> onOpen, QString family, QWidget *parent = nullptr);

    // "done/total" as shown, empty when the level has no items.
    QString doneText() const { return m_doneText; }
    int shownItems() const { return m_shown; }

private:
    QString m_doneText;
    int m_shown = 0;
};

// The catalog pages of the four skills: the exam list of the family (and section) in the exam
// page frame; an exam opens in its loader page and the list loads again when it closes.
class LesenListPage : public ExamPageFrame {
    Q_OBJECT
public:
    LesenListPage(QString family, QString section, QWidget *parent = nullptr);
    LoaderView *loader() const { return m_loader; }

private:
    LoaderView *m_loader;
};

class ListeningListPage : public ExamPageFrame {
    Q_OBJECT
public:
    explicit ListeningListPage(QWidget *parent = nullptr);
    LoaderView *loader() const { return m_loader; }

private:
    LoaderView *m_loader;
};

class SprechenListPage : public ExamPageFrame {
    Q_OBJECT
public:
    explicit SprechenListPage(QString family, QWidget *parent = nullptr);
    LoaderView *loader() const { return m_loader; }

private:
    LoaderView *m_loader;
};

class WritingListPage : public ExamPageFrame {
    Q_OBJECT
public:
    explicit WritingListPage(QString family, QWidget *parent = nullptr);
    LoaderView *loader() const { return m_loader; }

private:
    LoaderView *m_loader;
};

// The speaking exam opened by its id (sprechen_exam_detail, also from the response cache).
class SprechenExamPage : public ExamPageFrame {
    Q_OBJECT
public:
    explicit SprechenExamPage(qint64 examId, QWidget *parent = nullptr);
    qint64 examId() const { return m_examId; }
    LoaderView *loader() const { return m_loader; }
    SprechenExamView *view() const;

private:
    qint64 m_examId;
    LoaderView *m_loader;
};

// The writing exam opened by its id (writing_exam_detail). Leaving with typed answers that were
// not handed in asks first.
class WritingExamPage : public ExamPageFrame, public BackActionPage {
    Q_OBJECT
public:
    explicit WritingExamPage(qint64 examId, QWidget *parent = nullptr);
    qint64 examId() const { return m_examId; }
    LoaderView *loader() const { return m_loader; }
    WritingExamView *view() const;
    void backRequested() override;

private:
    qint64 m_examId;
    LoaderView *m_loader;
};
