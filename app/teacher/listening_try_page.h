#pragma once

#include "teacher/dash_kit.h"

#include <QColor>
#include <QJsonObject>
#include <QList>
#include <QMap>
#include <QPair>
#include <exception>
#include <optional>

// A listening exam taken as a learner would, scored on the device from the editor's answer
// keys. An exam with matching pairs is tried as a matching exam only. Every row and question has
// its own answer, kept under its place in the list (ids may repeat or be missing).
class ListeningTryPageState : public DashState {
    Q_OBJECT
public:
    explicit ListeningTryPageState(qint64 examId, QObject *parent = nullptr);
    qint64 examId() const { return m_examId; }

    std::optional<QJsonObject> data;
    std::exception_ptr error;
    QMap<int, QString> matchingAnswers; // row → chosen right_key
    QMap<int, int> choiceAnswers;       // question → chosen option
    std::optional<QPair<int, int>> result; // correct, total

    QList<QJsonObject> questions() const;
    QList<QJsonObject> pairs() const;
    bool matchingMode() const { return !pairs().isEmpty(); }
    bool allAnswered() const;

    QCoro::Task<void> load();
    // Stores an answer while there is no result.
    void chooseMatching(int row, const QString &key);
    void chooseOption(int question, int option);
    void finish();
    void reset();
    // The colour of an answer: accent when chosen before scoring; after it success when correct,
    // wrong when chosen; none otherwise.
    std::optional<QColor> answerColor(bool correct, bool chosen) const;

private:
    qint64 m_examId;
};

class ListeningTryPage : public DashPage {
    Q_OBJECT
public:
    explicit ListeningTryPage(qint64 examId, QWidget *parent = nullptr);
    ~ListeningTryPage() override;
    ListeningTryPageState *state() const { return m_state; }

protected:
    QString pageTitle() const override;
    QWidget *buildContent() override;
    void startLoads() override;

private:
    QWidget *answerBox(const QString &text, bool correct, bool chosen, std::function<void()> onTap, const QString &name);
    ListeningTryPageState *m_state;
};
