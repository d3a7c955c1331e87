#pragma once

#include "ui/learning/quiz_controls/exam_controls.h"

#include <QCoroTask>
#include <QJsonObject>
#include <QObject>
#include <QPointer>
#include <QString>

class LoaderView;

// What the vocabulary exam page asks for and how often it has asked: the level flag and the
// counter raised each time an exam ends, which together make the page load a fresh exam.
class VocabExamPageState : public QObject {
    Q_OBJECT
public:
    explicit VocabExamPageState(QObject *parent = nullptr);

    bool allLevels() const { return m_allLevels; }
    int reloadCounter() const { return m_reloads; }
    // The level read when the page was built.
    QString level() const { return m_level; }
    // The level query: the level code, or "all".
    QString levelQuery() const;
    void setAllLevels(bool all);
    // Starts the exam of a loaded answer in the quiz page over context; when that page closes
    // (finished or left) and the page is still shown, the counter is raised.
    QCoro::Task<void> start(QPointer<QWidget> context, QJsonObject answer);
    void bumpReload();

Q_SIGNALS:
    // The flag or the counter changed: load again.
    void keyChanged();

private:
    bool m_allLevels = false;
    int m_reloads = 0;
    QString m_level;
};

// The start page of the vocabulary exam: how many questions of how many learned words, of the
// current level or of all levels, and the start into the quiz page; with no questions the note
// that not enough words have been learned yet. An answer from the response cache is not a live
// exam: the page shows the online-only view instead.
class VocabExamPage : public ExamPageFrame {
    Q_OBJECT
public:
    explicit VocabExamPage(QWidget *parent = nullptr);
    VocabExamPageState *state() const { return m_state; }
    LoaderView *loader() const { return m_loader; }

private:
    VocabExamPageState *m_state;
    LoaderView *m_loader = nullptr;
};
